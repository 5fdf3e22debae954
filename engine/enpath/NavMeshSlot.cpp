/*
 * Keeps the placed meshes packed at the front of one fixed array and turns world positions into a
 * mesh, a triangle and a surface height. The look-ups scan the table they are handed and shift
 * coordinates by a slot's offsets before asking its mesh. For a mover, locate calls locate_nearest
 * when forced or unplaced; that walks the current mesh along the straight move, falls back on
 * find_at, and locate then reads height and normal on the resulting triangle. Slots point at
 * meshes without owning them, so a mesh has to leave the table before it is deleted.
 */
#include "enpath/NavMeshSlot.h"

#include "en3d/Math3D.h"
#include "enfx/PhysicsBody.h"
#include "enpath/NavMesh.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

NavMeshSlot slot_table[navmesh_slot_capacity];
int32_t slot_count = 0;

// Compared with what vector_slope answers, where a larger value means more level ground: walkable
// accepts grid surfaces from here upward, and locate straightens normals above it.
constexpr float steep_slope = 0.472f;
// A surface this little above the point may be taken over the one below.
constexpr float step_up = 20.0f;

bool same_pair(const NavMeshSlot& s, const NavMesh* first, const NavMesh* second)
{
    return s.first == first && s.second == second;
}

// Ground a mover can stand on. vector_slope answers almost 0 for a normal
// with no horizontal part, yet that is the most level ground there is.
bool walkable(const NavTriangle* t, const D3DVECTOR& normal)
{
    // Steepness is a matter for grid surfaces alone; a triangle with its own plane can be stood on
    // at any tilt.
    if (t->surface != NavTriangle::surface_grid)
        return true;
    if (normal.x == 0.0f && normal.y == 0.0f)
        return normal.z > 0.0f;
    return vector_slope(normal) >= steep_slope;
}

D3DVECTOR normal_at_local(const NavMesh* mesh, const NavTriangle* t, float x, float y)
{
    // Preset to straight up because the answer of normal_at is not looked at here; the callers
    // need a usable normal either way.
    D3DVECTOR n{0.0f, 0.0f, 1.0f};
    mesh->normal_at(t, n, clamp_to_int(x), clamp_to_int(y));
    return n;
}

D3DVECTOR transform_point(const D3DVECTOR& p, const D3DMATRIX& m)
{
    return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
            p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
            p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

D3DVECTOR transform_direction(const D3DVECTOR& p, const D3DMATRIX& m)
{
    // Row vector times matrix as in transform_point, but without the fourth row, so moving the box
    // does not turn its axes.
    return {p.x * m._11 + p.y * m._21 + p.z * m._31, p.x * m._12 + p.y * m._22 + p.z * m._32,
            p.x * m._13 + p.y * m._23 + p.z * m._33};
}

bool is_identity(const D3DMATRIX& m)
{
    // The comparison is exact. A matrix that is off by rounding counts as a real placement and
    // takes the oriented path in next_triangle_in_box.
    const D3DMATRIX id = matrix_identity();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m.m[r][c] != id.m[r][c])
                return false;
    return true;
}

float length(const D3DVECTOR& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// The box of a placed matrix: three slabs from P0 along the matrix's axes.
struct OrientedBox
{
    D3DXPLANE planes[3];
    float lo[3], hi[3];

    OrientedBox(const D3DVECTOR& box_min, const D3DVECTOR& box_max, const D3DMATRIX& m)
    {
        // Each slab starts at P0, where the distance is 0, and ends at the distance d of P1. With
        // the identity and corners (0, 0, 0) and (4, 2, 3) the slabs are 0..4, 0..2 and 0..3. If
        // P1 lies behind a plane, d is negative and becomes the lower bound instead, hence the
        // minimum and maximum with 0.
        const D3DVECTOR p0 = transform_point(box_min, m);
        const D3DVECTOR p1 = transform_point(box_max, m);
        const D3DVECTOR axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int k = 0; k < 3; ++k) {
            plane_from_point_normal(planes[k], p0, transform_direction(axes[k], m));
            const float d = plane_distance(planes[k], p1);
            lo[k] = std::fmin(0.0f, d);
            hi[k] = std::fmax(0.0f, d);
        }
    }
    bool holds(const D3DVECTOR& p) const
    {
        for (int k = 0; k < 3; ++k) {
            const float d = plane_distance(planes[k], p);
            if (d < lo[k] || d > hi[k])
                return false;
        }
        return true;
    }
};

// A corner in the slot's local x and y with the triangle's surface height.
D3DVECTOR corner_local(const NavTriangle* t, const NavPoint* c)
{
    const auto x = static_cast<float>(c->x), y = static_cast<float>(c->y);
    // On a grid surface the height comes from the grid and the corner's own z is ignored; a plane
    // surface passes through its corners, so z is used as stored.
    const float z =
        t->surface == NavTriangle::surface_grid ? t->height_at(x, y) : static_cast<float>(c->z);
    return {x, y, z};
}

} // namespace

namespace navmesh_slots {

void construct_table()
{
    std::memset(slot_table, 0, sizeof slot_table);
    slot_count = 0;
}

void init_table()
{
    clear_table();
}

void free_table()
{
    clear_table();
}

void clear_table()
{
    // The old entries stay in the array, but nothing reads past the count, and add overwrites them
    // one by one through place.
    slot_count = 0;
}

const NavMeshSlot* table()
{
    return slot_count ? slot_table : nullptr;
}

int32_t count()
{
    return slot_count;
}

int add(NavMesh* first, NavMesh* second, int32_t x_offset, int32_t y_offset, const float box[6])
{
    // Looked up before the capacity test, so a pair already present answers 1 even when the table
    // is full. The slot then keeps its first offsets and box; the new ones are dropped.
    for (int32_t i = 0; i < slot_count; ++i)
        if (same_pair(slot_table[i], first, second))
            return 1;
    if (slot_count >= navmesh_slot_capacity) {
        std::fprintf(stderr,
                     "NavMeshSlot: the table holds %d slots already; the meshes at (%d, %d) "
                     "are not placed\n",
                     navmesh_slot_capacity, x_offset, y_offset);
        return 0;
    }
    slot_table[slot_count++].place(first, second, x_offset, y_offset, {box[0], box[1], box[2]},
                                   {box[3], box[4], box[5]});
    return 1;
}

void remove(NavMesh* first, NavMesh* second)
{
    for (int32_t i = slot_count - 1; i >= 0; --i) {
        if (!same_pair(slot_table[i], first, second))
            continue;
        // Closes the gap so that the slots stay packed: removing index 2 of 5 moves 5 - 2 - 1 = 2
        // slots down. Slot pointers handed out earlier for this place or later ones then name a
        // different slot or none.
        std::memmove(&slot_table[i], &slot_table[i + 1],
                     sizeof(NavMeshSlot) * static_cast<size_t>(slot_count - i - 1));
        --slot_count;
        return;
    }
}

const NavMeshSlot* slot_of(const NavMeshSlot* slots, int32_t count, const NavMesh* mesh)
{
    // A slot may lack one of its meshes, and without this test a null mesh would match that empty
    // place.
    if (!mesh)
        return nullptr;
    for (int32_t i = 0; i < count; ++i)
        if (slots[i].first == mesh || slots[i].second == mesh)
            return &slots[i];
    return nullptr;
}

int find_at(const NavMeshSlot* slots, int32_t count, float x, float y, float z, float radius,
            int16_t selector, const NavMeshSlot*& slot, int32_t& triangle, uint8_t include_blocked)
{
    const NavMeshSlot *below_slot = nullptr, *above_slot = nullptr;
    int32_t below = 0, above = 0;
    float below_h = 0.0f, above_h = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const NavMeshSlot& s = slots[i];
        if (x < s.box_min.x || x > s.box_max.x || y < s.box_min.y || y > s.box_max.y)
            continue;
        // A slot whose box ends at or under the best surface below can offer neither a higher one
        // below the point nor one above it. The next test is its mirror image for the surface
        // above. Both rely on the box enclosing the heights of the slot's meshes.
        if (below && !(s.box_max.z > below_h))
            continue;
        if (above && !(s.box_min.z < above_h))
            continue;
        NavMesh* mesh = s.mesh(selector);
        if (!mesh)
            continue;
        int32_t a = 0, b = 0;
        float ah = 0.0f, bh = 0.0f;
        mesh->find_triangle_near(x - s.x_offset_f, y - s.y_offset_f, z, radius, a, ah, b, bh,
                                 include_blocked);
        if (b && (!below || bh > below_h)) {
            below = b;
            below_h = bh;
            below_slot = &s;
        }
        if (a && (!above || ah < above_h)) {
            above = a;
            above_h = ah;
            above_slot = &s;
        }
    }
    // With z 100, a surface at 105 wins over one at 90, being 5 away against 10, but loses to one
    // at 98. A surface at 125 loses to any below, as 25 is not under step_up. With nothing below,
    // the one above is taken at whatever height.
    const bool take_above =
        above && (!below || (above_h - z < step_up && above_h - z < z - below_h));
    if (take_above) {
        slot = above_slot;
        triangle = above;
        return 1;
    }
    if (below) {
        slot = below_slot;
        triangle = below;
        return 1;
    }
    slot = nullptr;
    triangle = 0;
    return 0;
}

int nearest(const NavMeshSlot* slots, int32_t count, float x, float y, float z, float,
            int16_t selector, const NavMeshSlot*& slot, int32_t& triangle)
{
    slot = nullptr;
    triangle = 0;
    const float p[3] = {x, y, z};
    auto box_distance = [&](const NavMeshSlot& s) {
        const float lo[3] = {s.box_min.x, s.box_min.y, s.box_min.z};
        const float hi[3] = {s.box_max.x, s.box_max.y, s.box_max.z};
        return box_distance_sq_3d(p, lo, hi);
    };
    // The slot with the nearest box goes first because it is likely to give a small distance, and
    // that distance then rules out other slots by their boxes alone. Box distances count z, edge
    // distances x and y only.
    int32_t closest = -1;
    float closest_d = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        const float d = box_distance(slots[i]);
        if (closest < 0 || d < closest_d) {
            closest = i;
            closest_d = d;
        }
    }
    if (closest < 0)
        return 0;
    // Without a triangle in the nearest box every other slot is in reach.
    float best = 3.0e38f;
    auto try_slot = [&](const NavMeshSlot& s, bool bounded) {
        NavMesh* mesh = s.mesh(selector);
        if (!mesh)
            return;
        const float lx = x - s.x_offset_f, ly = y - s.y_offset_f;
        // The bounded query wants distances below a whole number, so 1 is added: with best 12 the
        // bound is 13, a triangle at 12 still comes back, and the float comparison below decides.
        // The sum is made in double because a large float would swallow the 1.
        const int32_t n =
            bounded ? mesh->nearest_triangle_within(clamp_to_int(lx), clamp_to_int(ly),
                                                    clamp_to_int(static_cast<double>(best) + 1.0))
                    : mesh->nearest_triangle(clamp_to_int(lx), clamp_to_int(ly));
        const NavTriangle* t = mesh->triangle(n);
        if (!t)
            return;
        const float e = t->edge_distance_sq(lx, ly);
        if (!slot || e < best) {
            slot = &s;
            triangle = n;
            best = e;
        }
    };
    try_slot(slots[closest], false);
    for (int32_t i = 0; i < count; ++i)
        if (i != closest && !(box_distance(slots[i]) > best))
            try_slot(slots[i], true);
    return slot ? 1 : 0;
}

int next_triangle_in_box(const NavMeshSlot* slots, int32_t count, const D3DVECTOR& box_min,
                         const D3DVECTOR& box_max, const D3DMATRIX* matrix, int16_t selector,
                         const NavMeshSlot*& slot, int32_t& triangle, uint8_t mode)
{
    int32_t first_slot = 0;
    int32_t first_triangle = 1;
    // The caller's slot and triangle are the cursor: no slot starts at the first triangle,
    // otherwise the search resumes one past the last answer. A slot pointer from another table
    // ends it at once. At the end both are left as they were, so a caller that starts over has to
    // clear the slot.
    if (slot) {
        if (slot < slots || slot >= slots + count)
            return 0;
        first_slot = static_cast<int32_t>(slot - slots);
        first_triangle = triangle + 1;
    }
    const bool oriented = matrix && !is_identity(*matrix);
    Box3 coarse{box_min, box_max};
    if (oriented) {
        const float r = std::fmax(length(box_min), length(box_max));
        const float tx = matrix->_41, ty = matrix->_42, tz = matrix->_43;
        coarse = {{tx - r, ty - r, tz + box_min.z}, {tx + r, ty + r, tz + box_max.z}};
    }
    // Built in both cases to keep it constant, but asked only when the box is oriented; the plain
    // path uses the shifted box below.
    const OrientedBox placed = oriented ? OrientedBox(box_min, box_max, *matrix)
                                        : OrientedBox(box_min, box_max, matrix_identity());
    for (int32_t i = first_slot; i < count; ++i) {
        const NavMeshSlot& s = slots[i];
        NavMesh* mesh = s.mesh(selector);
        const int32_t from = i == first_slot ? first_triangle : 1;
        if (!mesh || !boxes_overlap(Box3{s.box_min, s.box_max}, coarse))
            continue;
        // Shifting the box once saves shifting each corner: with an x offset of 1000, a box from
        // 1010 to 1020 becomes 10 to 20 in the mesh's coordinates.
        const Box3 local{{box_min.x - s.x_offset_f, box_min.y - s.y_offset_f, box_min.z},
                         {box_max.x - s.x_offset_f, box_max.y - s.y_offset_f, box_max.z}};
        for (int32_t n = from; n <= mesh->triangle_count(); ++n) {
            const NavTriangle* t = mesh->triangle(n);
            int32_t inside = 0;
            for (int32_t c = 0; c < t->corner_count; ++c) {
                D3DVECTOR p = corner_local(t, t->corners[c]);
                bool in = false;
                if (oriented) {
                    p.x += static_cast<float>(s.x_offset);
                    p.y += static_cast<float>(s.y_offset);
                    in = placed.holds(p);
                } else {
                    in = box_contains(local, p);
                }
                inside += in ? 1 : 0;
            }
            // Corners alone decide, so a triangle that spans the box without a corner in it is
            // passed over, and blocked triangles are reported like open ones. The corner count is
            // tested as well because in mode 1 a triangle without corners would match with 0 equal
            // to 0.
            const bool qualifies = mode == 1 ? inside == t->corner_count : inside > 0;
            if (qualifies && t->corner_count > 0) {
                slot = &s;
                triangle = n;
                return 1;
            }
        }
    }
    return 0;
}

} // namespace navmesh_slots

int NavMesh::locate_nearest(const NavMeshSlot* slots, int32_t count, NavMesh*& mesh,
                            int32_t& number, int16_t selector, const D3DVECTOR& start,
                            const D3DVECTOR& target, float radius)
{
    // Remembers whether the mover was placed on entry; the refusal further down applies to placed
    // movers only, so a first placement may land anywhere.
    const bool given = number != 0;
    const NavMeshSlot* own = nullptr;
    if (mesh && number) {
        own = navmesh_slots::slot_of(slots, count, mesh);
        NavMesh* m = own ? own->mesh(selector) : nullptr;
        if (m && m->triangle(number)) {
            const D3DVECTOR from{start.x - own->x_offset_f, start.y - own->y_offset_f, start.z};
            const D3DVECTOR to{target.x - own->x_offset_f, target.y - own->y_offset_f, target.z};
            int32_t current = number, next = 0;
            D3DVECTOR exit{};
            int answer = m->segment_exit_3d(next, exit, current, from, to);
            // Rounding at a vertex can hand a walk back and forth; no
            // straight walk crosses more triangles than the mesh has.
            for (int32_t steps = 0; answer == 1 && steps < m->triangle_count(); ++steps) {
                const NavTriangle* nb = m->triangle(next);
                // No neighbour means a border of the mesh. A triangle blocked just for movers with
                // some width stops the walk when the radius is above 0. Leaving the loop here
                // keeps the answer at 1, which sends the move to the table look-up.
                if (!nb || nb->block_state == NavTriangle::blocked ||
                    (radius > 0.0f && nb->block_state == NavTriangle::blocked_with_clearance))
                    break;
                current = next;
                answer = m->segment_exit_3d(next, exit, current, from, to);
            }
            if (answer == 0) {
                const NavTriangle* t = m->triangle(current);
                if (walkable(t, normal_at_local(m, t, to.x, to.y))) {
                    number = current;
                    mesh = m;
                    return 1;
                }
            }
        }
    }
    const NavMeshSlot* found = nullptr;
    int32_t n = 0;
    if (!navmesh_slots::find_at(slots, count, target.x, target.y, target.z, radius, selector, found,
                                n, 0))
        return 0;
    // Within one slot a move must be reachable along the straight segment.
    if (given && own && found == own)
        return 0;
    // find_at takes triangles only from slots that have a mesh for this selector, so the mesh is
    // there.
    NavMesh* m = found->mesh(selector);
    const NavTriangle* t = m->triangle(n);
    if (!walkable(
            t, normal_at_local(m, t, target.x - found->x_offset_f, target.y - found->y_offset_f)))
        return 0;
    number = n;
    mesh = m;
    return 1;
}

void NavMesh::locate(const NavMeshSlot* slots, int32_t count, D3DVECTOR& normal, float& height,
                     NavMesh*& mesh, int32_t& number, int16_t selector, const D3DVECTOR& start,
                     const D3DVECTOR& target, float radius, uint8_t force)
{
    // The answer is not needed: a refusal leaves mesh and number alone, and the surface is then
    // read on the old triangle at the new target.
    if (force || !mesh || number == 0)
        locate_nearest(slots, count, mesh, number, selector, start, target, radius);
    const NavMeshSlot* slot = navmesh_slots::slot_of(slots, count, mesh);
    const NavTriangle* t = slot && number ? mesh->triangle(number) : nullptr;
    if (t) {
        const float lx = target.x - static_cast<float>(slot->x_offset);
        const float ly = target.y - static_cast<float>(slot->y_offset);
        height = mesh->height_at(number, lx, ly);
        normal = normal_at_local(mesh, t, lx, ly);
        // Ground about as level as a mover may stand on gets an exactly upright normal; steeper
        // ground keeps its own.
        if (vector_slope(normal) > steep_slope)
            normal = {0.0f, 0.0f, 1.0f};
        return;
    }
    // Also reached when the mesh has left the table since the last call, so a stale pointer is
    // dropped here without being followed.
    mesh = nullptr;
    number = 0;
    height = 0.0f;
    normal = {0.0f, 0.0f, 1.0f};
}
