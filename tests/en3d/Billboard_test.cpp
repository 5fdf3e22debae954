// Billboards on the null device: the quad made at creation, turning towards
// the camera, pull and follow, screen projection with its offset limits and
// the scene's sorted list, glyph and sprite quads.
#include "en3d/Billboard.h"

#include "NullSys3DFixture.h"
#include "en/DisplayModes.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VecMath.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// A camera 100 units behind the origin looking along +x, 640 x 480.
struct ViewCamera
{
    Camera c;
    explicit ViewCamera(Scene* scene = nullptr)
    {
        c.create_frame();
        c.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
        c.set_render_list(scene);
    }
    void look(float heading, float pitch, const D3DVECTOR& focus = {0, 0, 0})
    {
        CameraView v = CameraView::defaults();
        v.heading = heading;
        v.pitch = pitch;
        v.focus = focus;
        c.copy_view(v);
    }
};

D3DVECTOR row(const D3DMATRIX& m, int r)
{
    return {m.m[r][0], m.m[r][1], m.m[r][2]};
}

float length(const D3DVECTOR& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

float dot(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void expect_near(const D3DVECTOR& v, float x, float y, float z, float eps = 1e-3f)
{
    EXPECT_NEAR(v.x, x, eps);
    EXPECT_NEAR(v.y, y, eps);
    EXPECT_NEAR(v.z, z, eps);
}

PlaneVertex4* vertices(Billboard& b)
{
    return static_cast<PlaneVertex4*>(b.get_plane()->vertex_array(4));
}

// A world billboard with nothing displaced and no texture.
Billboard* world(int16_t mode, float w = 4, float h = 2, float pull = 0,
                 const D3DVECTOR& follow = {0, 0, 0}, const D3DVECTOR& at = {0, 0, 0})
{
    auto* b = new Billboard;
    b->init(at.x, at.y, at.z, w, h, nullptr, mode, 0xFFFFFFFF, 0, pull, follow.x, follow.y,
            follow.z, 27, 0x10012, 1);
    return b;
}

class BillboardTest : public NullSys3DTest
{
protected:
    RecordingServices services;

    void TearDown() override
    {
        for (Texture* t : made)
            texture_mgr.release(t);
        made.clear();
        NullSys3DTest::TearDown();
    }

    // A ready texture of that size, known to the manager by name.
    Texture* texture(const char* name, int w, int h)
    {
        TextureBasic* t = texture_mgr.create_basic();
        EXPECT_TRUE(t->create(w, h, 1, 11, D3DPOOL_MANAGED));
        t->set_name(name);
        made.push_back(t);
        return t;
    }

    std::vector<Texture*> made;
};

TEST_F(BillboardTest, InitMakesOneQuadWithItsMaterialAndRunsOnce)
{
    struct Case
    {
        int16_t mode;
        uint32_t screen_flag;
        D3DVECTOR corner0, corner1;
        int32_t kind;
    };
    const Case cases[] = {
        {0, 0, {0, -0.5f, 0.5f}, {0, -0.5f, -0.5f}, Billboard::kind_world},
        {3, 0x100, {0, -0.5f, 0.5f}, {0, -0.5f, -0.5f}, Billboard::kind_world}, // low byte 0
        {1, 1, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, Billboard::kind_screen},
    };
    Texture* t = texture("sun", 8, 8);
    const int32_t refs = t->refs;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        Billboard b;
        b.init(1, 2, 3, 4, 5, "sun", k.mode, 0x11223344, k.screen_flag, 0, 0, 0, 0, 27, 0x10012, 1);
        ASSERT_TRUE(b.initialised);
        Plane* p = b.get_plane();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->frame_mode, k.kind);
        EXPECT_EQ(b.is_screen(), k.kind == Billboard::kind_screen);
        ASSERT_EQ(p->vertex_count, 4);
        ASSERT_EQ(p->primitive_count, 2);
        ASSERT_EQ(p->material_count, 1);
        expect_near(vertices(b)[0].pos, k.corner0.x, k.corner0.y, k.corner0.z);
        expect_near(vertices(b)[1].pos, k.corner1.x, k.corner1.y, k.corner1.z);
        EXPECT_EQ(vertices(b)[0].color, 0x11443322u); // red and blue swapped
        EXPECT_FLOAT_EQ(vertices(b)[1].v, 1.0f);
        EXPECT_FLOAT_EQ(vertices(b)[2].u, 1.0f);
        EXPECT_EQ(p->indices[1].a, 2);
        EXPECT_EQ(p->indices[1].c, 3);
        EXPECT_EQ(p->materials[0].textures[0], t);
        EXPECT_EQ(p->materials[0].blend_mode, 27);
        EXPECT_EQ(p->materials[0].shading_kind, 0x10012);
        EXPECT_EQ(p->materials[0].pass, 1);
        EXPECT_EQ(t->refs, refs + 1); // the material's; the loader's went back

        b.init(9, 9, 9, 9, 9, nullptr, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_EQ(b.get_plane(), p);
        expect_near(b.position, 1, 2, 3);
    }
    EXPECT_EQ(t->refs, refs);

    Billboard missing;
    missing.init(0, 0, 0, 1, 1, "no such texture", 0, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    ASSERT_NE(missing.get_plane(), nullptr);
    EXPECT_EQ(missing.get_plane()->materials[0].textures[0], nullptr);
}

TEST_F(BillboardTest, FreePlaneKeepsAHandedOnPlane)
{
    Billboard* b = world(0);
    Plane* p = b->get_plane();
    b->free_plane(true);
    EXPECT_FALSE(b->initialised);
    EXPECT_EQ(b->get_plane(), nullptr);
    delete b; // must not touch the plane handed on
    EXPECT_EQ(p->vertex_count, 4);
    delete p;
}

TEST_F(BillboardTest, AModeZeroBillboardFacesTheCameraWithItsSize)
{
    ViewCamera cam;
    cam.look(0, 0);
    std::unique_ptr<Billboard> b(world(0, 4, 2));
    b->draw(&cam.c);
    const D3DMATRIX& m = b->get_plane()->frames[0].local;
    // Corners (0, +-0.5, +-0.5) become a 4 wide, 2 high quad at the origin.
    D3DVECTOR lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < 4; ++i) {
        D3DVECTOR c;
        vecmath::point_transform(c, vertices(*b)[i].pos, m);
        lo = {std::fmin(lo.x, c.x), std::fmin(lo.y, c.y), std::fmin(lo.z, c.z)};
        hi = {std::fmax(hi.x, c.x), std::fmax(hi.y, c.y), std::fmax(hi.z, c.z)};
    }
    EXPECT_NEAR(hi.x - lo.x, 0.0f, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, 4.0f, 1e-3f);
    EXPECT_NEAR(hi.z - lo.z, 2.0f, 1e-3f);
    // Its normal (local x) points back at the eye at x = -100.
    const D3DVECTOR n = row(m, 0);
    EXPECT_NEAR(dot(n, {-1, 0, 0}) / length(n), 1.0f, 1e-4f);
}

TEST_F(BillboardTest, AModeThreeBillboardStaysUprightAndTurnsOnlyAboutZ)
{
    ViewCamera cam;
    std::unique_ptr<Billboard> b(world(3, 4, 2));
    for (float pitch : {0.0f, 0.6f, -0.9f}) {
        for (float heading : {0.0f, 1.0f, -2.5f}) {
            SCOPED_TRACE(testing::Message() << pitch << " " << heading);
            cam.look(heading, pitch);
            b->draw(&cam.c);
            const D3DMATRIX& m = b->get_plane()->frames[0].local;
            expect_near(row(m, 2), 0, 0, 2); // local z stays up, the height long
            const D3DVECTOR n = row(m, 0);
            EXPECT_NEAR(n.z, 0.0f, 1e-5f);
            const D3DVECTOR eye = cam.c.get_position();
            const D3DVECTOR flat{eye.x, eye.y, 0};
            EXPECT_NEAR(dot(n, flat) / (length(n) * length(flat)), 1.0f, 1e-4f);
        }
    }
}

TEST_F(BillboardTest, PullAndFollowDisplaceTheDrawnPosition)
{
    ViewCamera cam;
    cam.look(0, 0);
    struct Case
    {
        float pull;
        D3DVECTOR follow, at, want;
    };
    const Case cases[] = {
        {10, {0, 0, 0}, {0, 0, 0}, {-10, 0, 0}}, // 10 towards the eye at -100
        {0, {1, 1, 1}, {5, 6, 7}, {-95, 6, 7}},  // a fixed offset from the eye
        {0, {1, 1, 0}, {5, 6, 7}, {-95, 6, 7}},  // keeps its height
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.pull);
        std::unique_ptr<Billboard> b(world(0, 4, 2, k.pull, k.follow, k.at));
        b->draw(&cam.c);
        const D3DMATRIX& m = b->get_plane()->frames[0].local;
        expect_near(row(m, 3), k.want.x, k.want.y, k.want.z);
        expect_near(b->camera_offset(&cam.c), k.want.x, k.want.y, k.want.z);
    }

    // With follow factors 1 the billboard moves with the camera.
    std::unique_ptr<Billboard> sky(world(0, 4, 2, 0, {1, 1, 1}, {5, 6, 7}));
    for (const D3DVECTOR& focus : {D3DVECTOR{30, -40, 0}, D3DVECTOR{-500, 20, 60}}) {
        cam.look(0.4f, 0.2f, focus);
        const D3DVECTOR at = sky->camera_offset(&cam.c);
        const D3DVECTOR e = cam.c.get_position();
        expect_near({at.x - e.x, at.y - e.y, at.z - e.z}, 5, 6, 7);
    }
}

// A screen billboard at p with its frame's projection given by the camera.
Billboard* screen_at(const D3DVECTOR& p)
{
    auto* b = new Billboard;
    b->init(p.x, p.y, p.z, 10, 10, nullptr, 0, 0xFFFFFFFF, 1, 0, 0, 0, 0, 15, 0, 1);
    return b;
}

TEST_F(BillboardTest, ScreenBillboardsProjectFromTheCentreAndKeepTheirOffsetLimits)
{
    Scene scene;
    ViewCamera cam(&scene);
    cam.look(0, 0);
    display_modes.select(0); // 640 x 480
    ASSERT_EQ(display_modes.current().width, 640);

    std::unique_ptr<Billboard> b(screen_at({0, 0, 0}));
    b->draw(&cam.c);
    EXPECT_FLOAT_EQ(b->screen_x, 0.0f); // the focus is the screen's centre
    EXPECT_FLOAT_EQ(b->screen_y, 0.0f);
    EXPECT_GT(b->screen_depth, 0.0f);
    EXPECT_LT(b->screen_depth, 1.0f);
    // Higher in the world is up on the screen: a smaller y.
    b->set_position(0, 0, 10, &cam.c);
    EXPECT_LT(b->screen_y, 0.0f);
    const D3DMATRIX& f = b->get_plane()->frames[0].local;
    EXPECT_FLOAT_EQ(f._41, b->screen_x);
    EXPECT_FLOAT_EQ(f._42, b->screen_y);
    EXPECT_FLOAT_EQ(f._43, b->screen_depth);

    // The reference point below it: the distance is held to 40 by the first
    // limit, raised to at least 70 by the second.
    b->set_position(0, 0, 0, &cam.c);
    b->reference = {0, 0, -30};
    b->largest_offset = 40;
    b->largest_offset_on = 1;
    b->draw(&cam.c);
    ASSERT_GT(b->reference_screen_y, 40.0f);
    EXPECT_FLOAT_EQ(b->screen_y, b->reference_screen_y - 40.0f);
    b->largest_offset_on = 0;
    b->smallest_offset = 400;
    b->smallest_offset_on = 1;
    b->draw(&cam.c);
    EXPECT_FLOAT_EQ(b->screen_y, b->reference_screen_y - 400.0f);
    b->smallest_offset_on = 0;
    b->draw(&cam.c);
    EXPECT_FLOAT_EQ(b->screen_y, 0.0f);
    scene.billboard_draw_list.clear();
}

TEST_F(BillboardTest, TheSceneSortsQueuedScreenBillboardsAndForgetsDeletedOnes)
{
    Scene scene;
    ViewCamera cam(&scene);
    cam.look(0, 0);
    Billboard* near = screen_at({-50, 0, 0});
    Billboard* far = screen_at({50, 0, 0});
    Billboard* behind = screen_at({-200, 0, 0});
    Billboard* flat = world(0);
    for (Billboard* b : {near, far, behind, flat})
        scene.add_billboard(b);
    for (Billboard* b : {near, far, behind, flat})
        b->draw(&cam.c);
    // Far first; the one behind the eye is not queued, nor a world billboard.
    ASSERT_EQ(scene.billboard_draw_list.size(), 2u);
    EXPECT_EQ(scene.billboard_draw_list[0], far);
    EXPECT_EQ(scene.billboard_draw_list[1], near);

    scene.remove_billboard(far);
    delete far;
    ASSERT_EQ(scene.billboards.size(), 3u);
    ASSERT_EQ(scene.billboard_draw_list.size(), 1u);
    EXPECT_EQ(scene.billboard_draw_list[0], near);

    // Drawing the pass empties the queue; releasing deletes the rest.
    scene.draw_billboards(&cam.c);
    EXPECT_TRUE(scene.billboard_draw_list.empty());
    near->draw(&cam.c);
    scene.free_billboards();
    EXPECT_TRUE(scene.billboards.empty());
    EXPECT_TRUE(scene.billboard_draw_list.empty());
}

TEST_F(BillboardTest, GlyphQuadsShareTheFirstMaterialAndMapTheirTexels)
{
    Texture* font = texture("font", 64, 32);
    std::unique_ptr<Billboard> b(world(0));
    Billboard::Quad q{10, 2, 19, 9, 0xFF0000FF, font, 16, 8, 31, 15, 0, 1};
    const int m = b->add_first_glyph(q);
    ASSERT_EQ(m, 1);
    Plane* p = b->get_plane();
    ASSERT_EQ(p->material_count, 2);
    EXPECT_EQ(p->materials[1].textures[0], font);
    EXPECT_EQ(p->materials[1].pass, 1);
    EXPECT_EQ(p->materials[1].blend_mode, 15);
    EXPECT_EQ(p->materials[1].shading_kind, 0x20001);
    ASSERT_EQ(p->vertex_count, 8);
    const PlaneVertex4* v = vertices(*b) + 4;
    // A world billboard's glyphs stand in its yz plane, y downwards negated.
    expect_near(v[0].pos, 0, 10, -2);
    expect_near(v[2].pos, 0, 19, -9);
    EXPECT_EQ(v[0].color, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].v, 0.5f);
    ASSERT_EQ(p->primitive_count, 4);
    EXPECT_EQ(p->primitive_materials[2], 1);
    EXPECT_EQ(p->indices[2].a, 4);
    EXPECT_EQ(p->indices[2].b, 7);
    EXPECT_EQ(p->indices[2].c, 5);
    EXPECT_EQ(p->indices[3].c, 6);

    // A further glyph: the material given, rotated pairs, -1 the whole texture.
    Billboard::Quad r{20, 0, 29, 9, 0xFFFFFFFF, font, -1, -1, -1, -1, 1, int16_t(m)};
    b->add_glyph(r);
    EXPECT_EQ(p->material_count, 2);
    ASSERT_EQ(p->vertex_count, 12);
    v = vertices(*b) + 8;
    EXPECT_FLOAT_EQ(v[0].u, 1.0f); // corner 0 takes pair 1
    EXPECT_FLOAT_EQ(v[0].v, 0.0f);
    EXPECT_FLOAT_EQ(v[3].u, 0.0f); // corner 3 takes pair 0
    EXPECT_FLOAT_EQ(v[3].v, 0.0f);
    EXPECT_EQ(p->primitive_materials[5], 1);

    // A material the plane does not have adds nothing.
    r.blend_kind = 7;
    b->add_glyph(r);
    EXPECT_EQ(p->vertex_count, 12);

    // Screen glyphs lie in the xy plane, half a pixel out.
    std::unique_ptr<Billboard> s(screen_at({0, 0, 0}));
    Billboard::Quad g{10, 2, 19, 9, 0xFFFFFFFF, font, -1, -1, -1, -1, 0, 0};
    ASSERT_EQ(s->add_first_glyph(g), 1);
    EXPECT_EQ(s->get_plane()->materials[1].shading_kind, 0x20000);
    expect_near(vertices(*s)[4].pos, 9.5f, 1.5f, 0);
    expect_near(vertices(*s)[6].pos, 19.5f, 9.5f, 0);
}

TEST_F(BillboardTest, GlyphsWaitForTheirTexture)
{
    TextureBasic* loading = texture_mgr.create_basic(); // no image yet
    made.push_back(loading);
    std::unique_ptr<Billboard> b(world(0));
    Billboard::Quad q{0, 0, 9, 9, 0xFFFFFFFF, loading, -1, -1, -1, -1, 0, 0};
    EXPECT_EQ(b->add_first_glyph(q), -1);
    q.blend_kind = 0;
    b->add_glyph(q);
    Plane* p = b->get_plane();
    EXPECT_EQ(p->material_count, 1);
    EXPECT_EQ(p->vertex_count, 4);
    EXPECT_EQ(p->primitive_count, 2);
}

TEST_F(BillboardTest, SpritesTakeTheirRectangleRotationAndSizeFromTheSpriteSet)
{
    texture("sprites", 64, 64);
    Ui2dSprite s{};
    std::strcpy(s.name, "icon");
    std::strcpy(s.texture, "sprites");
    s.left = 8;
    s.top = 16;
    s.right = 39;  // 32 wide
    s.bottom = 31; // 16 high
    s.flag = 1;
    services.ui2d.sprites.push_back(s);

    std::unique_ptr<Billboard> b(screen_at({0, 0, 0}));
    ASSERT_EQ(b->add_sprite(100, 50, "icon", Ui2dSpriteSet::interface, 0xFFFFFFFF, 0, -1, -1, -1,
                            -1, 0, -32768, -32768),
              1);
    Plane* p = b->get_plane();
    ASSERT_EQ(p->material_count, 2);
    EXPECT_TRUE(p->materials[1].options & 0x100);
    EXPECT_EQ(p->materials[1].shading_kind, 0x20000);
    // One quarter turn: 16 wide and 32 high.
    const PlaneVertex4* v = vertices(*b) + 4;
    EXPECT_FLOAT_EQ(v[2].pos.x - v[0].pos.x, 16.0f);
    EXPECT_FLOAT_EQ(v[2].pos.y - v[0].pos.y, 32.0f);
    EXPECT_FLOAT_EQ(v[0].u, 40.0f / 64.0f); // corner 0 takes pair 1: right u, top v
    EXPECT_FLOAT_EQ(v[0].v, 16.0f / 64.0f);

    // A part of the sprite, turned back, into the given rectangle.
    ASSERT_EQ(b->add_sprite(0, 0, "icon", Ui2dSpriteSet::interface, 0xFFFFFFFF, 1, 4, 2, 11, 9, 3,
                            30, 40),
              1);
    v = vertices(*b) + 8;
    EXPECT_FLOAT_EQ(v[0].u, 12.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[0].v, 18.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[2].u, 20.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[2].v, 26.0f / 64.0f);
    expect_near(v[2].pos, 30.5f, 40.5f, 0);

    // Missing names, sprites and textures add nothing.
    s.texture[0] = 'x';
    std::strcpy(s.name, "lost");
    services.ui2d.sprites.push_back(s);
    const int before = p->vertex_count;
    for (const char* name : {"", "nothing", "lost"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(b->add_sprite(0, 0, name, Ui2dSpriteSet::interface, 0, 0, -1, -1, -1, -1, 0,
                                -32768, -32768),
                  0);
    }
    EXPECT_EQ(b->add_sprite(0, 0, nullptr, Ui2dSpriteSet::interface, 0, 0, -1, -1, -1, -1, 0,
                            -32768, -32768),
              0);
    EXPECT_EQ(p->vertex_count, before);
    EXPECT_EQ(p->material_count, 3);
}

} // namespace
