#include "en3d/Frame.h"

#include "en3d/Math3D.h"
#include "en3d/VecMath.h"

Frame::Frame(void* data, Callback cb)
{
    reset();
    callback = cb;
    user_data = data;
}

void Frame::reset()
{
    parent = previous_sibling = next_sibling = first_child = last_child = nullptr;
    callback = nullptr;
    user_data = nullptr;
    inherit_mode = inherit_world;
    local = matrix_identity();
    world = local;
    carried = world;
    dirty = 0;
}

void Frame::set_parent(Frame* p)
{
    if (p == parent) {
        return;
    }
    if (parent) {
        if (previous_sibling) {
            previous_sibling->next_sibling = next_sibling;
        } else {
            parent->first_child = next_sibling;
        }
        if (next_sibling) {
            next_sibling->previous_sibling = previous_sibling;
        } else {
            parent->last_child = previous_sibling;
        }
        parent = previous_sibling = next_sibling = nullptr;
    }
    if (p) {
        parent = p;
        previous_sibling = p->last_child;
        next_sibling = nullptr;
        if (p->last_child) {
            p->last_child->next_sibling = this;
        } else {
            p->first_child = this;
        }
        p->last_child = this;
    }
}

void Frame::set_callback(void* data, Callback cb)
{
    user_data = data;
    callback = cb;
}

bool Frame::update(bool check_parents)
{
    if (parent && check_parents && parent->update(true)) {
        dirty = 1;
    }
    if (!dirty) {
        return false;
    }
    if (!parent) {
        world = local;
        carried = matrix_identity();
    } else {
        const Frame& p = *parent;
        switch (inherit_mode) {
        case inherit_world:
            if (p.inherit_mode == inherit_follow) {
                // The parent did not move itself by its local: do it here,
                // with the translation scaled by what it carries.
                D3DMATRIX m = local;
                m._41 *= p.carried._11;
                m._42 *= p.carried._22;
                m._43 *= p.carried._33;
                vecmath::matrix_multiply(m, p.local, m);
                vecmath::matrix_multiply(world, m, p.world);
                carried = p.local;
            } else {
                vecmath::matrix_multiply(world, local, p.world);
                carried = matrix_identity();
            }
            break;
        case inherit_follow:
            world = p.world;
            carried = p.carried;
            break;
        case inherit_carried:
            vecmath::matrix_multiply(world, local, p.world);
            carried = p.carried;
            break;
        default:
            break;
        }
    }
    if (callback) {
        callback(user_data);
    }
    for (Frame* c = first_child; c; c = c->next_sibling) {
        c->dirty = 1;
    }
    dirty = 0;
    return true;
}

bool Frame::update_tree()
{
    bool any = update(false);
    for (Frame* c = first_child; c; c = c->next_sibling) {
        any = c->update_tree() || any;
    }
    return any;
}
