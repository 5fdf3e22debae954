#include "en3d/Frame.h"

#include "d3dx9/D3DX9Math.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr float tol = 1e-5f;

D3DMATRIX translation(float x, float y, float z)
{
    D3DXMATRIX m;
    return *D3DXMatrixTranslation(&m, x, y, z);
}

D3DMATRIX scaling(float s)
{
    D3DXMATRIX m;
    return *D3DXMatrixScaling(&m, s, s, s);
}

D3DMATRIX rotation_z_90()
{
    D3DXMATRIX m;
    return *D3DXMatrixRotationZ(&m, 3.14159265f / 2);
}

D3DMATRIX identity()
{
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

D3DMATRIX mul(const D3DMATRIX& a, const D3DMATRIX& b)
{
    return D3DXMATRIX(a) * D3DXMATRIX(b);
}

void expect_mat(const D3DMATRIX& got, const D3DMATRIX& want)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(got.m[i][j], want.m[i][j], tol) << "element _" << i + 1 << j + 1;
        }
    }
}

std::vector<Frame*> children(const Frame& f)
{
    std::vector<Frame*> out;
    for (Frame* c = f.first_child; c; c = c->next_sibling) {
        out.push_back(c);
    }
    // The backward links must tell the same story.
    std::vector<Frame*> back;
    for (Frame* c = f.last_child; c; c = c->previous_sibling) {
        back.insert(back.begin(), c);
    }
    EXPECT_EQ(out, back);
    for (Frame* c : out) {
        EXPECT_EQ(c->parent, &f);
    }
    return out;
}

void set_local(Frame& f, const D3DMATRIX& m)
{
    f.local = m;
    f.dirty = 1;
}

TEST(Frame, FreshFrameIsCleanIdentity)
{
    int data = 0;
    auto cb = [](void* p) { ++*static_cast<int*>(p); };
    Frame f(&data, cb);
    EXPECT_EQ(f.user_data, &data);
    EXPECT_EQ(f.callback, +cb);
    EXPECT_EQ(f.inherit_mode, 0);
    EXPECT_EQ(f.dirty, 0u);
    EXPECT_EQ(f.parent, nullptr);
    EXPECT_EQ(f.first_child, nullptr);
    f.local = translation(1, 2, 3); // changed but not marked
    EXPECT_FALSE(f.update(true));
    expect_mat(f.world, identity());
    EXPECT_EQ(data, 0);
    f.dirty = 1;
    EXPECT_TRUE(f.update(true));
    expect_mat(f.world, translation(1, 2, 3));
    expect_mat(f.carried, identity());
    EXPECT_EQ(data, 1);
    EXPECT_EQ(f.dirty, 0u);
}

TEST(Frame, ChildListKeepsInsertionOrder)
{
    Frame p, q, a, b, c;
    a.set_parent(&p);
    b.set_parent(&p);
    c.set_parent(&p);
    EXPECT_EQ(children(p), (std::vector<Frame*>{&a, &b, &c}));
    a.set_parent(&p); // the same parent: nothing moves
    EXPECT_EQ(children(p), (std::vector<Frame*>{&a, &b, &c}));

    b.set_parent(&q); // from the middle
    EXPECT_EQ(children(p), (std::vector<Frame*>{&a, &c}));
    a.set_parent(&q); // from the front, appended at the end
    EXPECT_EQ(children(q), (std::vector<Frame*>{&b, &a}));
    EXPECT_EQ(children(p), (std::vector<Frame*>{&c}));
    c.detach(); // the last one
    EXPECT_TRUE(children(p).empty());
    EXPECT_EQ(p.first_child, nullptr);
    EXPECT_EQ(p.last_child, nullptr);
    EXPECT_EQ(c.parent, nullptr);
    EXPECT_EQ(c.next_sibling, nullptr);
    EXPECT_EQ(c.previous_sibling, nullptr);

    // A detached frame keeps its own children.
    c.set_parent(&b);
    b.detach();
    EXPECT_EQ(children(q), (std::vector<Frame*>{&a}));
    EXPECT_EQ(children(b), (std::vector<Frame*>{&c}));
    EXPECT_EQ(c.dirty, 0u); // re-parenting does not mark
}

TEST(Frame, ParentChainOnDemand)
{
    Frame root, child;
    child.set_parent(&root);
    set_local(child, translation(0, 0, 1));
    child.update(true);
    expect_mat(child.world, translation(0, 0, 1));

    // The parent moves; update(false) still uses its old world matrix.
    set_local(root, translation(10, 0, 0));
    child.dirty = 1;
    EXPECT_TRUE(child.update(false));
    expect_mat(child.world, translation(0, 0, 1));
    EXPECT_EQ(root.dirty, 1u);

    // update(true) refreshes the chain first and then the child, even when
    // the child itself was clean.
    EXPECT_TRUE(child.update(true));
    expect_mat(root.world, translation(10, 0, 0));
    expect_mat(child.world, translation(10, 0, 1));
    EXPECT_FALSE(child.update(true));
}

TEST(Frame, WorldFollowsAChangeOfParent)
{
    Frame a, b, child, grandchild;
    set_local(a, translation(1, 0, 0));
    set_local(b, rotation_z_90());
    set_local(child, translation(0, 2, 0));
    set_local(grandchild, translation(0, 0, 3));
    child.set_parent(&a);
    grandchild.set_parent(&child);
    a.update_tree();
    b.update_tree();
    expect_mat(grandchild.world, translation(1, 2, 3));

    child.set_parent(&b);
    child.dirty = 1;
    EXPECT_TRUE(b.update_tree());
    // (0, 2, 0) turned a quarter about z is (-2, 0, 0).
    expect_mat(child.world, mul(translation(0, 2, 0), rotation_z_90()));
    expect_mat(grandchild.world, mul(translation(0, 0, 3), child.world));
    const D3DXVECTOR3 origin(0, 0, 0);
    D3DXVECTOR3 p;
    const D3DXMATRIX gw(grandchild.world);
    D3DXVec3TransformCoord(&p, &origin, &gw);
    EXPECT_NEAR(p.x, -2, tol);
    EXPECT_NEAR(p.y, 0, tol);
    EXPECT_NEAR(p.z, 3, tol);
}

TEST(Frame, InheritModes)
{
    // r (root) > a (mode 1, scales by 2) > b (mode 0) > c (mode 1) > d (mode 0),
    // and e (mode 2) under b.
    Frame r, a, b, c, d, e;
    a.set_parent(&r);
    b.set_parent(&a);
    c.set_parent(&b);
    d.set_parent(&c);
    e.set_parent(&b);
    a.inherit_mode = 1;
    c.inherit_mode = 1;
    e.inherit_mode = 2;
    set_local(r, translation(100, 0, 0));
    set_local(a, scaling(2));
    set_local(b, translation(1, 2, 3));
    set_local(c, translation(50, 50, 50)); // a mode-1 frame does not move by its local
    set_local(d, translation(1, 1, 1));
    set_local(e, translation(0, 0, 7));
    EXPECT_TRUE(r.update_tree());

    expect_mat(a.world, r.world); // follows its parent exactly
    expect_mat(a.carried, identity());
    // Under a mode-1 parent: the parent's local applies here, the
    // translation scaled by the parent's carried diagonal (identity here).
    expect_mat(b.world, mul(mul(scaling(2), translation(1, 2, 3)), r.world));
    expect_mat(b.carried, scaling(2));
    expect_mat(c.world, b.world);
    expect_mat(c.carried, scaling(2));
    // Now the carried diagonal is 2: d's translation doubles before c's local applies.
    expect_mat(d.world, mul(mul(translation(50, 50, 50), translation(2, 2, 2)), c.world));
    expect_mat(d.carried, translation(50, 50, 50));
    // Mode 2: an ordinary product, and the parent's carried matrix is kept.
    expect_mat(e.world, mul(translation(0, 0, 7), b.world));
    expect_mat(e.carried, scaling(2));

    // An unknown mode keeps its matrices but still counts as recomputed.
    Frame odd;
    odd.set_parent(&r);
    odd.inherit_mode = 7;
    odd.world = translation(9, 9, 9);
    odd.dirty = 1;
    EXPECT_TRUE(odd.update(false));
    expect_mat(odd.world, translation(9, 9, 9));
}

struct Probe
{
    Frame* frame;
    std::string name;
    std::vector<std::string>* log;
    D3DMATRIX world_seen;
    bool child_dirty_seen;
};

void probe_callback(void* p)
{
    Probe& probe = *static_cast<Probe*>(p);
    probe.log->push_back(probe.name);
    probe.world_seen = probe.frame->world;
    probe.child_dirty_seen = probe.frame->first_child && probe.frame->first_child->dirty;
}

TEST(Frame, CallbackRunsOnceAfterWorldBeforeChildrenAreMarked)
{
    std::vector<std::string> log;
    Frame root, first, second, deep;
    Probe pr{&root, "root", &log, {}, false}, p1{&first, "first", &log, {}, false},
        p2{&second, "second", &log, {}, false}, pd{&deep, "deep", &log, {}, false};
    root.set_callback(&pr, probe_callback);
    first.set_callback(&p1, probe_callback);
    second.set_callback(&p2, probe_callback);
    deep.set_callback(&pd, probe_callback);
    first.set_parent(&root);
    second.set_parent(&root);
    deep.set_parent(&first);

    set_local(root, translation(5, 0, 0));
    EXPECT_TRUE(root.update_tree());
    EXPECT_EQ(log, (std::vector<std::string>{"root", "first", "deep", "second"}));
    expect_mat(pr.world_seen, translation(5, 0, 0));
    EXPECT_FALSE(pr.child_dirty_seen);
    EXPECT_FALSE(root.update_tree()); // all clean now
    EXPECT_EQ(log.size(), 4u);

    // Only a deep descendant changes: the tree still reports a recomputation.
    log.clear();
    set_local(deep, translation(0, 1, 0));
    EXPECT_TRUE(root.update_tree());
    EXPECT_EQ(log, (std::vector<std::string>{"deep"}));
    expect_mat(deep.world, translation(5, 1, 0));
}

TEST(Frame, ResetLeavesOtherFramesAlone)
{
    Frame parent, f, child;
    f.set_parent(&parent);
    child.set_parent(&f);
    int data = 0;
    f.set_callback(&data, [](void*) {});
    f.inherit_mode = 2;
    set_local(f, translation(1, 1, 1));
    f.update(false);
    f.reset();
    EXPECT_EQ(f.parent, nullptr);
    EXPECT_EQ(f.first_child, nullptr);
    EXPECT_EQ(f.callback, nullptr);
    EXPECT_EQ(f.user_data, nullptr);
    EXPECT_EQ(f.inherit_mode, 0);
    EXPECT_EQ(f.dirty, 0u);
    expect_mat(f.local, identity());
    expect_mat(f.world, identity());
    // Still pointing at it: reusing a frame is the owner's affair.
    EXPECT_EQ(parent.first_child, &f);
    EXPECT_EQ(child.parent, &f);
}

} // namespace
