/*
 * Keeps a physics-unit copy of one actor's position and angles beside the ground found under it,
 * and owns the list such bodies live in. A world step pulls the actor in with read_actor and
 * pushes changes out with apply_to_actor, which compares against the snapshot of that read, so the
 * two belong together in that order. Commands and pushes only fill timed records in the current
 * state. The list deletes its bodies itself, and a world's active list must let go of a body
 * before that. The functions at the end are plain maths helpers.
 */
#include "enfx/PhysicsBody.h"

#include "en/services/PathServices.h"
#include "en3d/Actor.h"
#include "en3d/Math3D.h"
#include "enfx/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

bool differs(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return a.x != b.x || a.y != b.y || a.z != b.z;
}

void clear_command(PhysicsCommand& c)
{
    c = PhysicsCommand{{0.0f, 0.0f, 0.0f}, 0, 0.0f, 0, 0};
}

// The end is added in unsigned arithmetic, which wraps where a signed sum would overflow. Start
// 1000 with duration 250 stores 250.0 and end 1250.
void set_command(PhysicsCommand& c, const D3DVECTOR& v, int32_t start, uint32_t duration)
{
    c.vector = v;
    c.start = start;
    c.duration = static_cast<float>(duration);
    c.end = static_cast<int32_t>(static_cast<uint32_t>(start) + duration);
    c.flag = 0;
}

D3DVECTOR scaled(const D3DVECTOR& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

} // namespace

D3DVECTOR actor_shape_size(const Actor& actor)
{
    const float* f = actor.shape;
    switch (actor.shape_kind) {
    case 1:
        return {f[3], f[3], f[3]};
    case 2:
        // Takes the larger reach from the origin on each axis, not half the distance between the
        // corners: x from -10 to 14 gives 14.
        return {std::max(std::fabs(f[0]), std::fabs(f[3])),
                std::max(std::fabs(f[1]), std::fabs(f[4])),
                std::max(std::fabs(f[2]), std::fabs(f[5]))};
    case 3:
        // The first two axes share f[3] and the third takes half of f[4], so 80 there gives 40.
        return {f[3], f[3], f[4] / 2};
    default:
        return {0.0f, 0.0f, 0.0f};
    }
}

// ---- PhysicsBody

void PhysicsBody::setup(PhysicsWorld& w, Actor* a, int32_t owner, const D3DVECTOR& s, int16_t k,
                        int16_t place)
{
    world = &w;
    actor = a;
    owner_value = owner;
    // Size and kind must be set before the ground search below, since ground_radius and level read
    // them.
    size = s;
    kind = k;
    contact = 0;
    tag_flag = 0;
    // Zeroing the slot does not take the body out of the world's active list, so an awake body has
    // to be laid to rest before it is set up again, as reset_body does.
    active_slot = 0;
    init_state(previous);
    init_state(current);
    read_actor();

    if (place) {
        PathServices& path = path_services();
        const int32_t slot_count = path.navmesh_slot_count();
        if (slot_count > 0) {
            // The state holds physics units, while the search and the height it returns are in
            // world units. Start and end are the same point because nothing moves here.
            const D3DVECTOR p = scaled(current.position, physics_world_from_body);
            D3DVECTOR normal;
            path.navmesh_locate(path.navmesh_slots(), slot_count, normal, current.ground_height,
                                current.ground_mesh, current.ground_triangle, level(), p, p,
                                ground_radius(), 1);
        }
        if (kind == 3 || kind == 4 || kind == 5 || kind == 18) {
            current.ground_flag = 0;
        }
    }
    previous = current;
}

float PhysicsBody::ground_radius() const
{
    // With x = 30 and y = 24, kind 9 gets 30, kind 6 gets 10 and kind 0 gets 0.
    const float r = std::max(size.x, size.y);
    switch (kind) {
    case 9:
    case 10:
    case 11:
    case 14:
    case 15:
    case 17:
        return r;
    case 6:
    case 7:
        return r / 3;
    default:
        return 0.0f;
    }
}

void PhysicsBody::init_state(PhysicsBodyState& s) const
{
    // The position is saved around the memset, which zeroes all the rest, ground mesh and triangle
    // included. Start values other than zero have to be written after it.
    const D3DVECTOR keep = s.position;
    std::memset(&s, 0, sizeof s);
    s.position = keep;
    s.orientation[0] = 1.0f;
    s.ground_flag = 1;
    const D3DMATRIX identity = matrix_identity();
    world_inertia(inertia_diagonal, identity, s.inertia);
    world_inverse_inertia(inertia_diagonal, identity, s.inverse_inertia);
    clear_command(s.command_a);
    clear_command(s.push);
    clear_command(s.command_b);
}

void PhysicsBody::read_actor()
{
    if (!actor) {
        return;
    }
    D3DVECTOR p;
    actor->get_position(p);
    current.position = scaled(p, physics_body_from_world);
    actor->get_angles(current.angles[0], current.angles[1], current.angles[2]);
    // These copies are the baseline for apply_to_actor. They are taken after the conversion, so an
    // untouched position compares exactly equal there.
    read_position_ = current.position;
    std::memcpy(read_angles_, current.angles, sizeof read_angles_);
}

void PhysicsBody::apply_to_actor()
{
    if (!actor) {
        return;
    }
    // Only what the solver changed goes back: converting an untouched
    // position there and back would make actors drift.
    if (differs(current.position, read_position_)) {
        actor->set_position(scaled(current.position, physics_world_from_body));
    }
    // Angles go out only while the world still holds this very body at its index; a body outside
    // the list can move its actor but not turn it.
    if (!world || world->get_body(index) != this) {
        return;
    }
    const float* a = current.angles;
    if (a[0] != read_angles_[0] || a[1] != read_angles_[1] || a[2] != read_angles_[2]) {
        actor->set_angles(a[0], a[1], a[2]);
    }
}

D3DVECTOR& PhysicsBody::position(D3DVECTOR& out) const
{
    out = scaled(current.position, physics_world_from_body);
    return out;
}

void PhysicsBody::set_command_a(const D3DVECTOR& v, int32_t start, uint32_t duration)
{
    set_command(current.command_a, v, start, duration);
    // After either setter only one of command_a and command_b holds a command. The push record is
    // separate and survives both.
    clear_command(current.command_b);
}

void PhysicsBody::set_command_b(const D3DVECTOR& v, int32_t start, uint32_t duration)
{
    set_command(current.command_b, v, start, duration);
    clear_command(current.command_a);
}

void PhysicsBody::push(const D3DVECTOR& v, int32_t start, uint32_t duration)
{
    // A new push replaces the last one. Waking a body that is already awake leaves its place in
    // the active list as it is.
    set_command(current.push, v, start, duration);
    if (world) {
        world->set_body_active(index, 1);
    }
}

D3DVECTOR& PhysicsBody::centre_offset(D3DVECTOR& out) const
{
    out = {0.0f, 0.0f, size.z / 2};
    return out;
}

void PhysicsBody::set_tag(int16_t flag, int32_t a, int32_t b)
{
    tag_flag = flag;
    tag_a = a;
    tag_b = b;
}

namespace {

// Element (i, j) sums d[k] * r[i][k] * r[j][k], so an identity r puts d on the diagonal. out is
// overwritten before r is read and must not be the same matrix; its fourth row and column stay
// those of the identity.
D3DMATRIX& rotated_diagonal(const float d[3], const D3DMATRIX& r, D3DMATRIX& out)
{
    out = matrix_identity();
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 3; ++k) {
                sum += d[k] * r.m[i][k] * r.m[j][k];
            }
            out.m[i][j] = sum;
        }
    }
    return out;
}

} // namespace

D3DMATRIX& PhysicsBody::world_inertia(const D3DVECTOR& d, const D3DMATRIX& r, D3DMATRIX& out)
{
    const float diag[3] = {d.x, d.y, d.z};
    return rotated_diagonal(diag, r, out);
}

D3DMATRIX& PhysicsBody::world_inverse_inertia(const D3DVECTOR& d, const D3DMATRIX& r,
                                              D3DMATRIX& out)
{
    // A body without inertia on an axis has nothing to invert there.
    const float inv[3] = {d.x != 0.0f ? 1.0f / d.x : 0.0f, d.y != 0.0f ? 1.0f / d.y : 0.0f,
                          d.z != 0.0f ? 1.0f / d.z : 0.0f};
    return rotated_diagonal(inv, r, out);
}

D3DVECTOR& PhysicsBody::box_inertia(float mass, const D3DVECTOR& edges, D3DVECTOR& out)
{
    // Edges become physics units first. Mass 12 with edges 46.1, 92.2 and 138.3 gives a, b, c = 1,
    // 2, 3 and f = 1, hence (13, 10, 5).
    const float a = edges.x / physics_world_from_body;
    const float b = edges.y / physics_world_from_body;
    const float c = edges.z / physics_world_from_body;
    const float f = mass / 12;
    out = {(b * b + c * c) * f, (a * a + c * c) * f, (a * a + b * b) * f};
    return out;
}

// ---- PhysicsBodyList

PhysicsBodyList::PhysicsBodyList() : list_(sizeof(PhysicsBody*), 20, 0) {}

PhysicsBodyList::~PhysicsBodyList()
{
    clear();
}

int32_t PhysicsBodyList::add(PhysicsWorld& world, Actor* actor, int32_t owner_value,
                             const D3DVECTOR& size, int16_t kind, int16_t place)
{
    auto* body = new PhysicsBody;
    body->setup(world, actor, owner_value, size, kind, place);
    // The list hands out the index, so setup has already run with index at 0 and must not depend
    // on it.
    body->index = list_.add(&body);
    return body->index;
}

PhysicsBody* PhysicsBodyList::get(int32_t index) const
{
    if (index < 1) {
        return nullptr;
    }
    void* e = list_.element(index);
    return e ? *static_cast<PhysicsBody**>(e) : nullptr;
}

void PhysicsBodyList::remove(int32_t index)
{
    PhysicsBody* body = get(index);
    if (!body) {
        return;
    }
    // Only this list is updated. The world's active list may still hold the pointer, which is why
    // remove_body takes the body out of it first.
    body->release();
    delete body;
    list_.remove(index);
}

void PhysicsBodyList::clear()
{
    for (int32_t i = list_.count(); i >= 1; --i) {
        remove(i);
    }
    list_.clear(0);
}

// ---- free functions

int16_t solve_quadratic(float& r1, float& r2, float a, float b, float c)
{
    if (a == 0.0f) {
        return 0;
    }
    const float disc = b * b - 4 * a * c;
    const float inv = 1.0f / (2 * a);
    if (disc == 0.0f) {
        r2 = -b * inv;
        r1 = r2;
        return 1;
    }
    // Without a real root r1 and r2 keep what the caller had in them.
    if (disc < 0.0f) {
        return 0;
    }
    const float s = std::sqrt(disc);
    // For a = 1, b = -3, c = 2 the discriminant is 1, giving r1 = 2 and r2 = 1. A negative a turns
    // inv negative, and r1 is then the smaller root.
    r1 = (s - b) * inv;
    r2 = (-b - s) * inv;
    return 2;
}

D3DXQUATERNION& quaternion_from_rotation_vector(D3DXQUATERNION& q, const D3DVECTOR& v)
{
    const float dot = v.x * v.x + v.y * v.y + v.z * v.z;
    if (dot == 0.0f) {
        return q;
    }
    const float l = std::sqrt(dot);
    // The length serves as the angle and the unit vector as the axis: (0, 0, 1.5) is a turn by 1.5
    // about z.
    return quaternion_from_axis_angle(q, {v.x / l, v.y / l, v.z / l}, l);
}

float vector_slope(const D3DVECTOR& v)
{
    if (v.x == 0.0f && v.y == 0.0f) {
        return std::bit_cast<float>(uint32_t{0x0012F1B0});
    }
    // The vector (3, 4, 10) has horizontal length 5 and gives 2. For a ground normal, a larger
    // result means flatter ground.
    const double h = std::sqrt(double(v.x) * v.x + double(v.y) * v.y);
    return static_cast<float>(v.z / h);
}
