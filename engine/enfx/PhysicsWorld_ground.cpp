// The physics world on its navigation meshes: ground under a point, moves
// along the ground and the block marks of mesh triangles.
#include "enfx/PhysicsWorld.h"

#include "en/services/PathServices.h"
#include "en3d/Actor.h"

#include <vector>

namespace {

// The first slot that holds the mesh; none when it is not registered.
const NavMeshSlot* slot_of(const NavMeshSlot* slots, int32_t count, const NavMesh* mesh)
{
    for (int32_t i = 0; i < count; ++i) {
        if (slots[i].first == mesh || slots[i].second == mesh) {
            return &slots[i];
        }
    }
    return nullptr;
}

// For these kinds ground_at uses a threshold of 0, so a normal with any upward part is replaced by
// straight up.
bool flattens_every_slope(int32_t kind)
{
    switch (kind) {
    case 9:
    case 10:
    case 11:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 19:
        return true;
    default:
        return false;
    }
}

constexpr D3DVECTOR up{0.0f, 0.0f, 1.0f};

} // namespace

void PhysicsWorld::ground_at(D3DVECTOR& normal, float& height, NavMesh* mesh, int32_t triangle,
                             float x, float y, int32_t kind) const
{
    normal = up;
    PathServices& path = path_services();
    // A null mesh, triangle 0 and a mesh found in no slot all end in the same off-mesh answer:
    // normal up and a fixed height.
    const NavMeshSlot* slot =
        mesh && triangle ? slot_of(path.navmesh_slots(), path.navmesh_slot_count(), mesh) : nullptr;
    if (!slot) {
        height = off_mesh_low_ground ? off_mesh_low_height : 0.0f;
        return;
    }
    // The mesh has its own origin, given by the slot's offsets: world x 1050 in a slot at 1000 is
    // 50 on the mesh.
    const float lx = x - slot->x_offset_f;
    const float ly = y - slot->y_offset_f;
    height = path.navmesh_height_at(mesh, triangle, lx, ly);
    path.navmesh_normal_at(mesh, triangle, normal, static_cast<int32_t>(lx),
                           static_cast<int32_t>(ly));
    // The slope value grows as ground gets flatter. Normal (0.6, 0, 0.8) gives 1.33, above 0.472,
    // and becomes up. Normal (0.95, 0, 0.3) gives about 0.32 and stays as it is, except for the
    // flattening kinds.
    const float threshold = flattens_every_slope(kind) ? 0.0f : flat_slope;
    if (vector_slope(normal) > threshold) {
        normal = up;
    }
}

void PhysicsWorld::ground_normal_at(D3DVECTOR& normal, NavMesh* mesh, int32_t triangle, float x,
                                    float y) const
{
    normal = up;
    PathServices& path = path_services();
    const NavMeshSlot* slot =
        mesh && triangle ? slot_of(path.navmesh_slots(), path.navmesh_slot_count(), mesh) : nullptr;
    if (!slot) {
        return;
    }
    // Unlike ground_at, this applies no flattening, so callers get the real tilt. The mesh
    // coordinates are cut to whole numbers for the call.
    path.navmesh_normal_at(mesh, triangle, normal, static_cast<int32_t>(x - slot->x_offset_f),
                           static_cast<int32_t>(y - slot->y_offset_f));
}

int16_t PhysicsWorld::locate_nearest(NavMesh*& mesh, int32_t& triangle, int16_t level,
                                     const D3DVECTOR& from, const D3DVECTOR& to,
                                     int32_t value) const
{
    // mesh and triangle are passed by reference and may come back changed, so callers that must
    // keep their old ground on failure hand in copies, as move_body does.
    PathServices& path = path_services();
    return path.navmesh_locate_nearest(path.navmesh_slots(), path.navmesh_slot_count(), mesh,
                                       triangle, level, from, to, static_cast<float>(value));
}

int16_t PhysicsWorld::check_pass_through(NavMesh*& mesh, int32_t& triangle, int16_t level,
                                         const D3DVECTOR& from, const D3DVECTOR& to) const
{
    // Answers 1 without testing when the check is switched off, as init leaves it, when there is
    // no mesh, or when the move has no length.
    if (pass_through_check_off || !mesh || (from.x == to.x && from.y == to.y && from.z == to.z)) {
        return 1;
    }
    PathServices& path = path_services();
    // Stays -1 when no start triangle is known, which then counts as a failed move below.
    int answer = -1;
    int32_t neighbour = 0, exit_x = 0, exit_y = 0;
    if (triangle) {
        answer = path.navmesh_segment_exit(
            mesh, neighbour, exit_x, exit_y, triangle, static_cast<int32_t>(from.x),
            static_cast<int32_t>(from.y), static_cast<int32_t>(to.x), static_cast<int32_t>(to.y));
    }
    if (answer == 0) {
        return 1;
    }
    // An answer other than 0 or 1 means the position on the mesh is lost, so the triangle is
    // cleared for the caller as well.
    if (answer != 1) {
        triangle = 0;
        return 0;
    }
    if (neighbour) {
        triangle = neighbour;
        return 1;
    }
    // Off the mesh over a border edge: another slot's mesh may go on there.
    // The exit point is in this mesh's coordinates; each mesh has its own.
    const NavMeshSlot* slots = path.navmesh_slots();
    const int32_t count = path.navmesh_slot_count();
    const NavMeshSlot* own = slot_of(slots, count, mesh);
    // Goes through world coordinates to reach the next mesh: exit x 200 in a slot at 1000 is world
    // 1200, which is 0 in a neighbouring slot at 1200.
    const float wx = static_cast<float>(exit_x) + (own ? own->x_offset_f : 0.0f);
    const float wy = static_cast<float>(exit_y) + (own ? own->y_offset_f : 0.0f);
    for (int32_t i = 0; i < count; ++i) {
        const NavMeshSlot& s = slots[i];
        if (&s == own) {
            continue;
        }
        NavMesh* other = s.mesh(level);
        if (!other) {
            continue;
        }
        const int32_t t = path.navmesh_triangle_at(other, wx - s.x_offset_f, wy - s.y_offset_f, 0);
        if (t) {
            mesh = other;
            triangle = t;
            return 1;
        }
    }
    // No other mesh goes on at the exit point. mesh and triangle still name the ground the move
    // started from.
    return 0;
}

int16_t PhysicsWorld::move_body(Actor* actor, PhysicsBody* body, const D3DVECTOR& from,
                                D3DVECTOR& to)
{
    PathServices& path = path_services();
    const int32_t count = path.navmesh_slot_count();
    // Without mesh data or a body there is no ground to follow: the actor goes straight to the
    // target, and to.z keeps the caller's value.
    if (count == 0 || !body) {
        if (actor) {
            actor->set_position(to);
            return 1;
        }
        return 2;
    }
    PhysicsBodyState& s = body->current;
    // Works on copies, so both blocked exits below leave the body's ground, the actor and the
    // target untouched.
    NavMesh* mesh = s.ground_mesh;
    int32_t triangle = s.ground_triangle;
    const int16_t level = body->level();
    if (!locate_nearest(mesh, triangle, level, from, to, 0)) {
        return 0;
    }
    D3DVECTOR normal = up;
    float height = s.ground_height;
    path.navmesh_locate(path.navmesh_slots(), count, normal, height, mesh, triangle, level, from,
                        to, 0.0f, 0);
    if (!mesh || !triangle) {
        return 0;
    }
    // Only the current state takes the new ground; previous is left alone. The body's position is
    // not written here either, as read_actor fetches it from the actor in a later step.
    s.ground_height = height;
    s.ground_mesh = mesh;
    s.ground_triangle = triangle;
    to.z = height;
    s.ground_point[0] = static_cast<int32_t>(to.x);
    s.ground_point[1] = static_cast<int32_t>(to.y);
    s.ground_point[2] = static_cast<int32_t>(to.z);
    if (actor) {
        actor->set_position(to);
        return 1;
    }
    // The body's ground and to.z have been updated all the same; 2 only tells that no actor was
    // moved.
    return 2;
}

void PhysicsWorld::settle_body(int32_t index)
{
    PhysicsBody* body = bodies.get(index);
    if (!body || !body->actor) {
        return;
    }
    PathServices& path = path_services();
    D3DVECTOR p;
    body->actor->get_position(p);
    const int16_t level = body->level();
    const NavMeshSlot* slot = nullptr;
    int32_t triangle = 0;
    // When no triangle is found at the actor's position, the body keeps its earlier ground in both
    // states.
    if (!path.navmesh_slot_find_at(path.navmesh_slots(), path.navmesh_slot_count(), p.x, p.y, p.z,
                                   0.0f, level, slot, triangle, 0) ||
        !slot || !triangle) {
        return;
    }
    NavMesh* mesh = slot->mesh(level);
    // The triangle's height is in mesh coordinates, as ground_at reads it.
    const float height =
        path.navmesh_height_at(mesh, triangle, p.x - slot->x_offset_f, p.y - slot->y_offset_f);
    PhysicsBodyState& s = body->current;
    s.ground_mesh = mesh;
    s.ground_triangle = triangle;
    s.ground_height = height;
    // Set only when the actor is strictly above the ground: z 12 over height 10 gives 1, while z
    // 10 gives 0.
    s.ground_flag = p.z > height ? 1 : 0;
    // Commits the whole current state, not just the ground fields, so pending commands and
    // velocities are copied too.
    body->previous = s;
}

int32_t PhysicsWorld::mark_ground_at(float x, float y, float z, int32_t level, int8_t mark,
                                     NavMesh*& out_mesh)
{
    out_mesh = nullptr;
    PathServices& path = path_services();
    const NavMeshSlot* slots = path.navmesh_slots();
    const int32_t count = path.navmesh_slot_count();
    // Blocked triangles must be found too, or they could not be freed again.
    auto find = [&](int16_t on, const NavMeshSlot*& slot, int32_t& triangle) {
        return path.navmesh_slot_find_at(slots, count, x, y, z, 0.0f, on, slot, triangle, 1) &&
               slot && triangle;
    };
    // Region labels depend on which triangles are blocked, so the mesh is labelled again right
    // after its state changes.
    auto write = [&](NavMesh* mesh, int32_t triangle) {
        path.navmesh_set_block_state(mesh, triangle, mark);
        path.navmesh_label_regions(mesh);
    };
    if (level == -1) {
        const NavMeshSlot* slot0 = nullptr;
        const NavMeshSlot* slot1 = nullptr;
        int32_t t0 = 0, t1 = 0;
        // Both levels are looked up before either is written, so the first mark cannot influence
        // the second search.
        const bool on0 = find(0, slot0, t0);
        const bool on1 = find(1, slot1, t1);
        if (on1) {
            write(slot1->mesh(1), t1);
        }
        if (on0) {
            write(slot0->mesh(0), t0);
        }
        // Only one triangle can be returned. When both levels were marked, the caller gets level
        // 1's, and level 0's only if level 1 had none.
        if (on1) {
            out_mesh = slot1->mesh(1);
            return t1;
        }
        if (on0) {
            out_mesh = slot0->mesh(0);
            return t0;
        }
        return 0;
    }
    const auto on = static_cast<int16_t>(level);
    const NavMeshSlot* slot = nullptr;
    int32_t triangle = 0;
    if (!find(on, slot, triangle)) {
        return 0;
    }
    out_mesh = slot->mesh(on);
    write(out_mesh, triangle);
    return triangle;
}

int32_t PhysicsWorld::mark_ground_in_box(const Box3& box, const D3DMATRIX* matrix, int32_t level,
                                         int8_t mark, uint8_t option)
{
    PathServices& path = path_services();
    const NavMeshSlot* slots = path.navmesh_slots();
    const int32_t count = path.navmesh_slot_count();
    // Changes are collected first and written after the whole search, so a refusal needs no
    // undoing and the search runs over unchanged marks.
    struct Change
    {
        NavMesh* mesh;
        int32_t triangle;
    };
    std::vector<Change> changes;
    // Level -1 covers 0 to 1; another value gives a range of just that level.
    const int16_t first_level = level == -1 ? 0 : static_cast<int16_t>(level);
    const int16_t last_level = level == -1 ? 1 : static_cast<int16_t>(level);
    bool refused = false;
    for (int16_t on = first_level; on <= last_level; ++on) {
        const NavMeshSlot* slot = nullptr;
        int32_t triangle = 0;
        // slot and triangle are the search's cursor, carried from one call to the next, so the
        // loop body must not alter them. They start afresh for each level.
        while (path.navmesh_slot_next_triangle_in_box(slots, count, box.min, box.max, matrix, on,
                                                      slot, triangle, 1, option)) {
            NavMesh* mesh = slot ? slot->mesh(on) : nullptr;
            if (!mesh) {
                continue;
            }
            const bool blocked = path.navmesh_block_state(mesh, triangle) == navmesh_blocked;
            // Skips triangles already in the wanted state. A mark other than navmesh_blocked
            // counts as freeing, so only blocked triangles are of interest then.
            if (mark == navmesh_blocked ? blocked : !blocked) {
                continue;
            }
            if (mark == navmesh_blocked) {
                bool stood_on = false;
                // Looks at sleeping bodies as well as awake ones, since a resting body still
                // stands on its triangle. Freed indices come back null and are passed over.
                for (int32_t i = bodies.count(); i >= 1 && !stood_on; --i) {
                    const PhysicsBody* b = bodies.get(i);
                    stood_on = b && b->level() == on && b->current.ground_triangle == triangle &&
                               b->current.ground_mesh == mesh;
                }
                if (stood_on) {
                    refused = true;
                    // Leaves only the search of this level; refused stays set, so nothing is
                    // written whatever the other level yields.
                    break;
                }
            }
            changes.push_back({mesh, triangle});
        }
    }
    if (refused) {
        return 0;
    }
    for (const Change& c : changes) {
        path.navmesh_set_block_state(c.mesh, c.triangle, mark);
    }
    for (int32_t i = count - 1; i >= 0; --i) {
        NavMesh* low = slots[i].mesh(0);
        NavMesh* high = slots[i].mesh(1);
        if (level == -1 || level == 0) {
            if (low) {
                path.navmesh_label_regions(low);
            }
        }
        // With both levels asked for, a mesh that serves as both low and high has already been
        // labelled above and is not done twice.
        if ((level == -1 && high != low) || (level != -1 && level != 0)) {
            if (high) {
                path.navmesh_label_regions(high);
            }
        }
    }
    // Also the answer when no triangle needed changing; 0 is kept for a refusal.
    return 1;
}
