// Path services over small test meshes, for the physics tests: each mesh
// is a grid of square cells, each cut along its diagonal into two
// triangles, with a planar surface z = z0 + gx x + gy y (mesh coordinates),
// block states, region labels and the neighbour links across the edges.
// The slot table holds the slots the test adds. The calls are logged by
// name ("find_at", "locate", ...); install() puts the services in place and
// the destructor puts the null ones back.
#pragma once

#include "en/services/PathServices.h"
#include "en3d/Math3D.h"
#include "en3d/VecMath.h"
#include "enfx/PhysicsBody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Answers the physics code's ground queries from tilted grids whose results can be worked out by
// hand. A TestNavMesh holds the geometry and travels as an opaque NavMesh pointer inside the
// slots; FlatMeshPathServices casts it back and computes the answers from it. Triangle numbers
// start at 1 and 0 means none, so block and region are indexed by number - 1. Slots shift a mesh
// in x and y only, and heights are the same in mesh and world coordinates. A test adds meshes,
// then slots over them, then calls install().
class TestNavMesh
{
public:
    int32_t cols = 0, rows = 0, cell = 0;
    float z0 = 0.0f, gx = 0.0f, gy = 0.0f;
    std::vector<int32_t> block;  // by triangle number - 1
    std::vector<int32_t> region; // -1 for blocked ones
    int label_calls = 0;

    // The size of region is read from block, which works because block is declared first and so is
    // built first. A 2 x 2 grid gets 8 entries in both, with no triangle blocked.
    TestNavMesh(int32_t c, int32_t r, int32_t size, float z, float slope_x, float slope_y)
        : cols(c), rows(r), cell(size), z0(z), gx(slope_x), gy(slope_y),
          block(static_cast<size_t>(2 * c * r), 0), region(block.size(), 0)
    {}

    // The result is only a disguised address: it must go back through of() before use and must
    // never be read as a real NavMesh.
    NavMesh* handle() { return reinterpret_cast<NavMesh*>(this); }
    static TestNavMesh* of(NavMesh* m) { return reinterpret_cast<TestNavMesh*>(m); }

    int32_t triangle_count() const { return 2 * cols * rows; }
    bool valid(int32_t t) const { return t >= 1 && t <= triangle_count(); }
    float height(float x, float y) const { return z0 + gx * x + gy * y; }
    D3DVECTOR normal() const
    {
        // The plane z = z0 + gx x + gy y has the upward vector (-gx, -gy, 1), the same for the
        // whole mesh. With gx = 0.75 and gy = 0 its length is 1.25 and the normal is (-0.6, 0,
        // 0.8).
        D3DVECTOR n{-gx, -gy, 1.0f};
        const float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        return {n.x / l, n.y / l, n.z / l};
    }
    // Cell (i, j) holds triangle 2 (j cols + i) + 1 below its diagonal and
    // the next one above it.
    int32_t triangle_of(int32_t i, int32_t j, bool upper) const
    {
        // With 3 columns, cell (1, 2) has index 7, so its lower triangle is 15 and its upper one
        // 16.
        return 2 * (j * cols + i) + (upper ? 2 : 1);
    }
    // The triangle holding (x, y); the one below the diagonal on a tie.
    int32_t holding(float x, float y) const
    {
        const float u = x / static_cast<float>(cell), v = y / static_cast<float>(cell);
        // Written as a negated test so that NaN coordinates are turned away too. The far borders
        // count as inside.
        if (!(u >= 0.0f && v >= 0.0f && u <= static_cast<float>(cols) &&
              v <= static_cast<float>(rows))) {
            return 0;
        }
        // A point on the far border would fall into a column that does not exist: with 4 columns
        // of 100, x = 400 gives u = 4, brought back to column 3.
        const int32_t i = std::min(static_cast<int32_t>(u), cols - 1);
        const int32_t j = std::min(static_cast<int32_t>(v), rows - 1);
        // The diagonal runs from the cell's low corner to its high one, so comparing the fractions
        // within the cell decides. In a cell of 100, (30, 70) is above it and (70, 30) below.
        return triangle_of(i, j, v - static_cast<float>(j) > u - static_cast<float>(i));
    }
    // Counterclockwise corners seen from above.
    void corners(int32_t t, int32_t x[3], int32_t y[3]) const
    {
        // Undoes triangle_of: with 3 columns, triangle 15 gives c = 7, column 1, row 2. The order
        // of the corners below fixes the edge numbers that neighbour() and segment_exit() use, so
        // the three must change together.
        const int32_t c = (t - 1) / 2;
        const int32_t x0 = (c % cols) * cell, y0 = (c / cols) * cell;
        const int32_t x1 = x0 + cell, y1 = y0 + cell;
        if ((t - 1) % 2 == 0) {
            x[0] = x0, y[0] = y0, x[1] = x1, y[1] = y0, x[2] = x1, y[2] = y1;
        } else {
            x[0] = x0, y[0] = y0, x[1] = x1, y[1] = y1, x[2] = x0, y[2] = y1;
        }
    }
    // The triangle across edge e (0..2, from corner e to e + 1); 0 at a border.
    int32_t neighbour(int32_t t, int e) const
    {
        // A lower triangle has edge 0 at the bottom, 1 at the right and 2 on the diagonal; an
        // upper one has 0 on the diagonal, 1 at the top and 2 at the left. Blocked neighbours are
        // returned as well, so callers check for them.
        const int32_t c = (t - 1) / 2, i = c % cols, j = c / cols;
        if ((t - 1) % 2 == 0) {
            switch (e) {
            case 0:
                return j > 0 ? triangle_of(i, j - 1, true) : 0;
            case 1:
                return i + 1 < cols ? triangle_of(i + 1, j, true) : 0;
            default:
                return t + 1;
            }
        }
        switch (e) {
        case 0:
            return t - 1;
        case 1:
            return j + 1 < rows ? triangle_of(i, j + 1, false) : 0;
        default:
            return i > 0 ? triangle_of(i - 1, j, false) : 0;
        }
    }
    // The number must be a valid one, since 0 would wrap round to a huge index. States other than
    // navmesh_blocked count as passable.
    bool blocked(int32_t t) const { return block[static_cast<size_t>(t - 1)] == navmesh_blocked; }
};

// The public methods log their own name first and then work on the meshes. Where one of them uses
// another, record is switched off around the inner call, so the log shows only what the code under
// test asked for.
class FlatMeshPathServices final : public PathServices
{
public:
    std::vector<std::string> calls;
    bool record = true;
    // Held by pointer so that a mesh keeps its address as more are added; slots and the references
    // from add_mesh depend on that.
    std::vector<std::unique_ptr<TestNavMesh>> meshes;
    std::vector<NavMeshSlot> slots;

    // Reserving up front keeps slot pointers and the references from add_slot valid until
    // navmesh_slot_capacity is passed.
    FlatMeshPathServices() { slots.reserve(navmesh_slot_capacity); }
    ~FlatMeshPathServices() override { install_path_services(nullptr); }
    FlatMeshPathServices(const FlatMeshPathServices&) = delete;
    FlatMeshPathServices& operator=(const FlatMeshPathServices&) = delete;

    void install() { install_path_services(this); }

    TestNavMesh& add_mesh(int32_t cols, int32_t rows, int32_t cell, float z0 = 0.0f,
                          float gx = 0.0f, float gy = 0.0f)
    {
        meshes.push_back(std::make_unique<TestNavMesh>(cols, rows, cell, z0, gx, gy));
        return *meshes.back();
    }
    // A slot whose box is the meshes' footprint at the offset, reaching 100
    // below and above their surfaces.
    NavMeshSlot& add_slot(TestNavMesh* first, TestNavMesh* second, int32_t x_offset = 0,
                          int32_t y_offset = 0)
    {
        // At least one mesh must be given. With two, the first alone sets the footprint, so both
        // should cover the same area.
        const TestNavMesh* m = first ? first : second;
        const float w = static_cast<float>(m->cols * m->cell);
        const float h = static_cast<float>(m->rows * m->cell);
        float lo = 1e30f, hi = -1e30f;
        for (const TestNavMesh* k : {first, second}) {
            if (!k) {
                continue;
            }
            // A plane has its lowest and highest points at the corners of a rectangle, so four
            // heights are enough. With z0 = 10, gx = 0.5, gy = 0 and a width of 200 they span 10
            // to 110, and the box reaches from -90 to 210.
            for (float z : {k->height(0, 0), k->height(w, 0), k->height(0, h), k->height(w, h)}) {
                lo = std::min(lo, z);
                hi = std::max(hi, z);
            }
        }
        const auto fx = static_cast<float>(x_offset), fy = static_cast<float>(y_offset);
        return add_slot(first, second, x_offset, y_offset,
                        Box3{{fx, fy, lo - 100.0f}, {fx + w, fy + h, hi + 100.0f}});
    }
    NavMeshSlot& add_slot(TestNavMesh* first, TestNavMesh* second, int32_t x_offset,
                          int32_t y_offset, const Box3& box)
    {
        // The offsets are stored as integers and as floats: the box search adds the integer pair,
        // while the point searches subtract the float pair.
        slots.push_back(NavMeshSlot{first ? first->handle() : nullptr,
                                    second ? second->handle() : nullptr, x_offset, y_offset,
                                    static_cast<float>(x_offset), static_cast<float>(y_offset),
                                    0.0f, box.min, box.max});
        return slots.back();
    }
    size_t count_of(const std::string& call) const
    {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

    // ---- PathServices
    void navmesh_init_table() override { log("init_table"); }
    void navmesh_free_table() override { log("free_table"); }
    // An empty vector with reserved room may still have a non-null data(), so null is returned
    // explicitly to go with the count of 0.
    const NavMeshSlot* navmesh_slots() override { return slots.empty() ? nullptr : slots.data(); }
    int32_t navmesh_slot_count() override { return static_cast<int32_t>(slots.size()); }

    // Goes through the slots over (x, y), keeping the highest surface at or below z and the lowest
    // one above it, then picks between the two. Returns 1 with slot and triangle set, or 0 with
    // both cleared.
    int navmesh_slot_find_at(const NavMeshSlot* table, int32_t count, float x, float y, float z,
                             float radius, int16_t level, const NavMeshSlot*& slot,
                             int32_t& triangle, uint8_t include_blocked) override
    {
        log("find_at");
        const NavMeshSlot *below_slot = nullptr, *above_slot = nullptr;
        int32_t below = 0, above = 0;
        float below_h = 0.0f, above_h = 0.0f;
        for (int32_t i = 0; i < count; ++i) {
            const NavMeshSlot& s = table[i];
            if (x < s.box_min.x || x > s.box_max.x || y < s.box_min.y || y > s.box_max.y) {
                continue;
            }
            // Skips a slot that cannot improve on either candidate: one whose top is not over the
            // best surface below, or whose bottom is not under the best one above. This relies on
            // the box enclosing the mesh's surface.
            if ((below && !(s.box_max.z > below_h)) || (above && !(s.box_min.z < above_h))) {
                continue;
            }
            NavMesh* m = s.mesh(level);
            if (!m) {
                continue;
            }
            int32_t a = 0, b = 0;
            float ah = 0.0f, bh = 0.0f;
            near(*TestNavMesh::of(m), x - s.x_offset_f, y - s.y_offset_f, z, a, ah, b, bh,
                 include_blocked);
            // The strict comparisons here and for the surface above let the earlier slot win when
            // heights are equal.
            if (b && (!below || bh > below_h)) {
                below = b, below_h = bh, below_slot = &s;
            }
            if (a && (!above || ah < above_h)) {
                above = a, above_h = ah, above_slot = &s;
            }
        }
        (void)radius;
        // Ground overhead wins only without ground below, or when it is less than 20 up and
        // nearer. For z = 100 with surfaces at 70 and 115 the upper one is taken (15 against 30);
        // at 125 it would lose to the lower one.
        if (above && (!below || (above_h - z < 20.0f && above_h - z < z - below_h))) {
            slot = above_slot, triangle = above;
            return 1;
        }
        if (below) {
            slot = below_slot, triangle = below;
            return 1;
        }
        slot = nullptr, triangle = 0;
        return 0;
    }

    // Works as an iterator whose position is slot and triangle: start with a null slot, then pass
    // both back unchanged to get the next match. On a 0 return they keep their old values.
    int navmesh_slot_next_triangle_in_box(const NavMeshSlot* table, int32_t count,
                                          const D3DVECTOR& box_min, const D3DVECTOR& box_max,
                                          const D3DMATRIX* matrix, int16_t level,
                                          const NavMeshSlot*& slot, int32_t& triangle, uint8_t mode,
                                          uint8_t) override
    {
        log("next_triangle_in_box");
        int32_t first = 0, after = 0;
        if (slot) {
            // The slot must point into this same table, as its index is found by pointer
            // difference; an index outside the count ends the search.
            first = static_cast<int32_t>(slot - table);
            if (first < 0 || first >= count) {
                return 0;
            }
            after = triangle;
        }
        // A placing matrix takes the corners into the box's own frame.
        D3DMATRIX into = matrix_identity();
        const D3DMATRIX identity = matrix_identity();
        // Without a matrix, with the identity, or when matrix_inverse returns false, the corners
        // are compared in world coordinates as they are.
        const bool placed = matrix && std::memcmp(matrix, &identity, sizeof identity) != 0 &&
                            vecmath::matrix_inverse(into, *matrix);
        const Box3 box{box_min, box_max};
        // Clearing after on each advance makes later slots start at triangle 1; only the first one
        // resumes behind the last match.
        for (int32_t i = first; i < count; ++i, after = 0) {
            const NavMeshSlot& s = table[i];
            NavMesh* h = s.mesh(level);
            if (!h) {
                continue;
            }
            const TestNavMesh& m = *TestNavMesh::of(h);
            for (int32_t t = after + 1; t <= m.triangle_count(); ++t) {
                int32_t cx[3], cy[3];
                m.corners(t, cx, cy);
                int inside = 0;
                for (int k = 0; k < 3; ++k) {
                    const auto lx = static_cast<float>(cx[k]), ly = static_cast<float>(cy[k]);
                    D3DVECTOR p{lx + static_cast<float>(s.x_offset),
                                ly + static_cast<float>(s.y_offset), m.height(lx, ly)};
                    if (placed) {
                        vecmath::point_transform(p, into);
                    }
                    inside += box_contains(box, p) ? 1 : 0;
                }
                // Only corners are tested: a nonzero mode wants all three inside, otherwise one is
                // enough. If just (0, 0) of the corners (0, 0), (100, 0) and (100, 100) lies in
                // the box, the triangle matches with mode 0 and not with mode 1.
                if (mode ? inside == 3 : inside > 0) {
                    slot = &s, triangle = t;
                    return 1;
                }
            }
        }
        return 0;
    }

    void navmesh_locate(const NavMeshSlot* table, int32_t count, D3DVECTOR& normal, float& height,
                        NavMesh*& mesh, int32_t& triangle, int16_t level, const D3DVECTOR& from,
                        const D3DVECTOR& to, float radius, uint8_t fresh) override
    {
        log("locate");
        // Without a fresh search the given triangle is kept as it is, even if the target no longer
        // lies over it.
        if (fresh || !mesh || !triangle) {
            const bool was = record;
            record = false;
            // The result can be ignored: on failure mesh and triangle stay as they came. A failed
            // move therefore still reads the old mesh's plane, and a failed search from nothing
            // ends in the branch that clears the outputs.
            navmesh_locate_nearest(table, count, mesh, triangle, level, from, to, radius);
            record = was;
        }
        const NavMeshSlot* s = mesh && triangle ? slot_of(table, count, mesh) : nullptr;
        if (!s) {
            mesh = nullptr, triangle = 0, height = 0.0f, normal = {0.0f, 0.0f, 1.0f};
            return;
        }
        const TestNavMesh& m = *TestNavMesh::of(mesh);
        height = m.height(to.x - s->x_offset_f, to.y - s->y_offset_f);
        normal = m.normal();
        // Beyond this limit the normal is reported as straight up, while the height still follows
        // the tilted plane.
        if (vector_slope(normal) > 0.472f) {
            normal = {0.0f, 0.0f, 1.0f};
        }
    }

    // Tries a straight walk inside the current slot first, and only then looks for ground at the
    // target in the whole table. Returns 1 when mesh and triangle were set, 0 when they were left
    // alone.
    int16_t navmesh_locate_nearest(const NavMeshSlot* table, int32_t count, NavMesh*& mesh,
                                   int32_t& triangle, int16_t level, const D3DVECTOR& from,
                                   const D3DVECTOR& to, float radius) override
    {
        log("locate_nearest");
        const bool given = triangle != 0;
        const NavMeshSlot* own = mesh && given ? slot_of(table, count, mesh) : nullptr;
        // The level chooses the mesh, which may be the slot's other one. The triangle number only
        // has to exist there, because the walk goes by coordinates.
        if (own && own->mesh(level)) {
            const TestNavMesh& m = *TestNavMesh::of(own->mesh(level));
            const int32_t reached =
                walk(m, triangle, from.x - own->x_offset_f, from.y - own->y_offset_f,
                     to.x - own->x_offset_f, to.y - own->y_offset_f);
            if (reached) {
                triangle = reached;
                mesh = own->mesh(level);
                return 1;
            }
        }
        const NavMeshSlot* found = nullptr;
        int32_t t = 0;
        const bool was = record;
        record = false;
        const int at =
            navmesh_slot_find_at(table, count, to.x, to.y, to.z, radius, level, found, t, 0);
        record = was;
        // Once the walk has failed, a hit in the same slot means the target is cut off by a
        // blocked triangle or a gap, so it is refused. A hit in another slot is accepted.
        if (!at || (given && found == own)) {
            return 0;
        }
        triangle = t;
        mesh = found->mesh(level);
        return 1;
    }

    float navmesh_height_at(NavMesh* mesh, int32_t, float x, float y) override
    {
        log("height_at");
        // The whole mesh is one plane, so the triangle is not needed, and points outside the grid
        // get the plane's continuation.
        return TestNavMesh::of(mesh)->height(x, y);
    }
    int navmesh_normal_at(NavMesh* mesh, int32_t, D3DVECTOR& normal, int32_t, int32_t) override
    {
        log("normal_at");
        normal = TestNavMesh::of(mesh)->normal();
        return 1;
    }
    int32_t navmesh_triangle_at(NavMesh* mesh, float x, float y, float) override
    {
        log("triangle_at");
        const TestNavMesh& m = *TestNavMesh::of(mesh);
        const int32_t t = m.holding(x, y);
        return t && !m.blocked(t) ? t : 0;
    }
    int navmesh_segment_exit(NavMesh* mesh, int32_t& neighbour, int32_t& exit_x, int32_t& exit_y,
                             int32_t triangle, int32_t x0, int32_t y0, int32_t x1,
                             int32_t y1) override
    {
        log("segment_exit");
        return segment_exit(*TestNavMesh::of(mesh), neighbour, exit_x, exit_y, triangle, x0, y0, x1,
                            y1);
    }
    void navmesh_label_regions(NavMesh* mesh) override
    {
        log("label_regions");
        TestNavMesh& m = *TestNavMesh::of(mesh);
        ++m.label_calls;
        // Here -1 means both blocked and not yet reached; what still has it after the fill is
        // blocked.
        std::fill(m.region.begin(), m.region.end(), -1);
        int32_t label = 0;
        std::vector<int32_t> open;
        // Counting down gives label 0 to the region of the highest free triangle. In a 3 x 1 grid
        // with the middle cell blocked, triangles 5 and 6 get 0, 1 and 2 get 1, and 3 and 4 keep
        // -1.
        for (int32_t t = m.triangle_count(); t >= 1; --t) {
            if (m.blocked(t) || m.region[static_cast<size_t>(t - 1)] != -1) {
                continue;
            }
            open.assign(1, t);
            m.region[static_cast<size_t>(t - 1)] = label;
            while (!open.empty()) {
                const int32_t c = open.back();
                open.pop_back();
                for (int e = 0; e < 3; ++e) {
                    const int32_t n = m.neighbour(c, e);
                    if (n && !m.blocked(n) && m.region[static_cast<size_t>(n - 1)] == -1) {
                        // Labelling before the push keeps a triangle from entering the stack
                        // twice. Regions join across edges only, not where corners touch.
                        m.region[static_cast<size_t>(n - 1)] = label;
                        open.push_back(n);
                    }
                }
            }
            ++label;
        }
    }
    void navmesh_find_triangle_near(NavMesh* mesh, float x, float y, float z, float, int32_t& above,
                                    float& above_height, int32_t& below, float& below_height,
                                    uint8_t include_blocked) override
    {
        log("find_triangle_near");
        near(*TestNavMesh::of(mesh), x, y, z, above, above_height, below, below_height,
             include_blocked);
    }
    int32_t navmesh_block_state(NavMesh* mesh, int32_t triangle) override
    {
        log("block_state");
        const TestNavMesh& m = *TestNavMesh::of(mesh);
        return m.valid(triangle) ? m.block[static_cast<size_t>(triangle - 1)] : 0;
    }
    // Region labels do not follow a change of state until navmesh_label_regions runs again.
    // Numbers outside the mesh are ignored.
    void navmesh_set_block_state(NavMesh* mesh, int32_t triangle, int32_t state) override
    {
        log("set_block_state");
        TestNavMesh& m = *TestNavMesh::of(mesh);
        if (m.valid(triangle)) {
            m.block[static_cast<size_t>(triangle - 1)] = state;
        }
    }

private:
    void log(const char* call)
    {
        if (record) {
            calls.emplace_back(call);
        }
    }

    static const NavMeshSlot* slot_of(const NavMeshSlot* table, int32_t count, const NavMesh* mesh)
    {
        // A mesh used by two slots resolves to the earlier one, and so to that slot's offset.
        for (int32_t i = 0; i < count; ++i) {
            if (table[i].first == mesh || table[i].second == mesh) {
                return &table[i];
            }
        }
        return nullptr;
    }

    static void near(const TestNavMesh& m, float x, float y, float z, int32_t& above,
                     float& above_height, int32_t& below, float& below_height,
                     uint8_t include_blocked)
    {
        above = below = 0;
        above_height = below_height = 0.0f;
        const int32_t t = m.holding(x, y);
        if (!t || (!include_blocked && m.blocked(t))) {
            return;
        }
        const float h = m.height(x, y);
        // A surface exactly at z counts as below. At most one of the two results is set, since a
        // mesh has a single surface at any point.
        if (h <= z) {
            below = t, below_height = h;
        } else {
            above = t, above_height = h;
        }
    }

    // The triangle at the end of the straight move from the given one, or 0
    // when the move leaves the mesh or crosses a blocked triangle.
    static int32_t walk(const TestNavMesh& m, int32_t from_triangle, float x0, float y0, float x1,
                        float y1)
    {
        if (!m.valid(from_triangle)) {
            return 0;
        }
        const float step = static_cast<float>(m.cell) / 8.0f;
        const float len = std::hypot(x1 - x0, y1 - y0);
        // Samples the move about every eighth of a cell: with cells of 80, a move of 100 is
        // checked at 10 points. A move of no length still checks its target once.
        const int n = std::max(1, static_cast<int>(len / step));
        int32_t t = from_triangle;
        // Starting at 1 leaves out the start point, so a body standing in a blocked triangle can
        // still walk out of it.
        for (int k = 1; k <= n; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(n);
            t = m.holding(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f);
            if (!t || m.blocked(t)) {
                return 0;
            }
        }
        return t;
    }

    // Cuts the segment's line with the three edges and returns 1 when it leaves through an edge, 0
    // when it ends inside or its line misses the triangle, and 2 when the triangle lies wholly
    // behind or beyond it or the number is invalid. The exit point is written only with 1, but
    // neighbour may be set with the other results too.
    static int segment_exit(const TestNavMesh& m, int32_t& neighbour, int32_t& exit_x,
                            int32_t& exit_y, int32_t triangle, int32_t x0, int32_t y0, int32_t x1,
                            int32_t y1)
    {
        neighbour = 0;
        if (!m.valid(triangle)) {
            return 2;
        }
        int32_t cx[3], cy[3];
        m.corners(triangle, cx, cy);
        double t_enter = 1e10, t_exit = -1e10;
        for (int e = 0; e < 3; ++e) {
            const int64_t ax = cx[e], ay = cy[e], bx = cx[(e + 1) % 3], by = cy[(e + 1) % 3];
            // The crossing lies at q / p along the segment and r / p along the edge. From (50, 20)
            // to (150, 20) against the edge (100, 0) to (100, 100), after the sign change, p =
            // 10000, q = 5000 and r = 2000, so the segment leaves halfway, at (100, 20).
            int64_t p = (int64_t(y1) - y0) * (bx - ax) - (int64_t(x1) - x0) * (by - ay);
            int64_t q = (ay - y0) * (bx - ax) - (ax - x0) * (by - ay);
            int64_t r = (int64_t(x1) - x0) * (ay - y0) - (int64_t(y1) - y0) * (ax - x0);
            if (p < 0) {
                p = -p, q = -q, r = -r;
            }
            // Parallel edges, and crossings beyond either end of the edge, do not count. A segment
            // of no length makes p zero for all three edges and ends with 0.
            if (p == 0 || r < 0 || r > p) {
                continue;
            }
            const double t = static_cast<double>(q) / static_cast<double>(p);
            // The corners run counterclockwise, so the inside is to the left of each edge and a
            // negative cross product means entering. It is computed again because p may have
            // changed sign.
            if ((int64_t(x1) - x0) * (by - ay) - (int64_t(y1) - y0) * (bx - ax) < 0) {
                t_enter = t;
            } else {
                t_exit = t;
                // At a corner two edges can be left at once; a border edge does not wipe out the
                // neighbour found across the other.
                if (const int32_t n = m.neighbour(triangle, e)) {
                    neighbour = n;
                }
            }
        }
        if (t_exit < t_enter) {
            return 0;
        }
        if (t_exit < 0 || t_enter > 1) {
            return 2;
        }
        if (t_exit > 1) {
            return 0;
        }
        // The offset from the start is cut toward zero: 7.6 becomes 7 and -7.6 becomes -7.
        exit_x =
            x0 + static_cast<int32_t>(static_cast<float>(x1 - x0) * static_cast<float>(t_exit));
        exit_y =
            y0 + static_cast<int32_t>(static_cast<float>(y1 - y0) * static_cast<float>(t_exit));
        return 1;
    }
};
