// A navigation-mesh member: loaded, its heights, normals and regions asked
// for, its triangle queries and walks run from every triangle, and saved
// back.
#include "FuzzSupport.h"

#include "enpath/NavMesh.h"
#include "enpath/NavMeshSlot.h"
#include "ilib/Filemem.h"

// Loads one mesh from the input and runs its queries with points taken from the mesh's own
// corners, so that they start on real geometry whatever the file holds. Heights and normals come
// first, then the region labels, then the queries on the mesh alone and through a slot table.
// Results are not checked; a mesh that fails to load ends the input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::guarded([&] {
        NavMesh mesh;
        Filemem in;
        in.attach_memory(data, static_cast<int32_t>(size), 0, 0);
        if (!mesh.load(in))
            return;
        // Triangle numbers start at 1, so the last one equals the count.
        for (int32_t i = 1; i <= mesh.triangle_count(); ++i) {
            const NavTriangle* t = mesh.triangle(i);
            const NavPoint* c = t->corner(1);
            mesh.height_at(i, static_cast<float>(c->x), static_cast<float>(c->y));
            D3DVECTOR n;
            mesh.normal_at(t, n, c->x, c->y);
        }
        mesh.label_regions();

        // Queries from each triangle's first corner toward the next ones,
        // and walks across the whole mesh, in and out of a slot.
        const float box[6] = {-1e6f, -1e6f, -1e6f, 1e6f, 1e6f, 1e6f};
        // Emptied first, so that this mesh is the only one added to the shared table.
        navmesh_slots::clear_table();
        navmesh_slots::add(&mesh, nullptr, 0, 0, box);
        const NavMeshSlot* table = navmesh_slots::table();
        // Many queries run per triangle, so only the first 64 are taken, which bounds the time one
        // input costs.
        for (int32_t i = 1; i <= mesh.triangle_count() && i <= 64; ++i) {
            NavTriangle* t = mesh.triangle(i);
            const NavPoint* a = t->corner(1);
            const NavPoint* b = t->corner(2);
            const float x = static_cast<float>(a->x), y = static_cast<float>(a->y);
            const float z = static_cast<float>(a->z);
            mesh.triangle_at(x, y, 0);
            mesh.triangle_at(x, y, 50);
            int32_t above = 0, below = 0;
            float ah = 0, bh = 0;
            mesh.find_triangle_near(x, y, z, 30, above, ah, below, bh, 1);
            mesh.nearest_triangle(a->x, a->y);
            mesh.nearest_triangle_within(b->x, b->y, 1000);
            int32_t next = 0, ex = 0, ey = 0;
            mesh.segment_exit(next, ex, ey, i, a->x, a->y, b->x, b->y);
            D3DVECTOR exit{};
            // The goal is the corner mirrored through the origin: from (100, 50) the walk heads
            // for (-100, -50), usually far outside the starting triangle.
            mesh.segment_exit_3d(next, exit, i, {x, y, z}, {-x, -y, z});
            float tx = -x, ty = -y, tz = z;
            mesh.walk_probe(x, y, z, tx, ty, tz, 10, i);
            // Set anew for each triangle; locate below gets whatever these two hold after
            // locate_nearest.
            NavMesh* on = &mesh;
            int32_t number = i;
            NavMesh::locate_nearest(table, 1, on, number, 0, {x, y, z}, {-x, -y, z}, 0);
            D3DVECTOR normal{};
            float height = 0;
            NavMesh::locate(table, 1, normal, height, on, number, 0, {x, y, z}, {y, x, z}, 0, 0);
            FloatVec2 w0{}, w1{};
            t->clearance_wall(x, y, static_cast<float>(b->x), static_cast<float>(b->y), w0, w1, 40,
                              0);
            int32_t found = 0;
            mesh.find_at_depth(found, i, x, y, 0, 0, 3);
        }
        const NavMeshSlot* slot = nullptr;
        int32_t triangle = 0;
        // The null slot and triangle 0 start the search, and the same two variables go into each
        // further call. The body is empty because the condition does the work, at most 256 times.
        for (int n = 0; n < 256 && navmesh_slots::next_triangle_in_box(
                                       table, 1, {-1e5f, -1e5f, -1e5f}, {1e5f, 1e5f, 1e5f}, nullptr,
                                       0, slot, triangle, 0);
             ++n) {
        }
        // The slot was given the address of a local mesh, so it is dropped before that mesh goes.
        navmesh_slots::clear_table();
    });
    return 0;
}
