/*
 * Holds a navigation mesh of points and linked triangles, with an optional height grid whose cells
 * may carry finer subgrids. Loading empties the mesh, reads the member in a fixed order of
 * headers, points, triangles, links and grids, then labels the connected regions; a failed read
 * empties it again. Saving writes the same order, so the reader and writer must change together.
 * Points, triangles and edges are numbered from 1, with 0 standing for none, and height and normal
 * queries use the grid or the triangle's own plane.
 */
#include "enpath/NavMesh.h"

#include "d3dx9/D3DX9Math.h"
#include "enpath/BlockArray.h"
#include "enpath/MeshGeometry.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"
#include "ilib/Plasma.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t header_bytes = 128;
constexpr int32_t big_block = 2048;

// Reads a member without passing its end: every read is checked against
// the bytes left, and the first short one spoils the whole read.
class MemberReader
{
public:
    // Only the bytes from the current position onwards count as left.
    explicit MemberReader(Filemem& in) : in_(in), left_(int64_t{in.size()} - in.tell()) {}

    bool ok() const { return ok_; }
    int64_t left() const { return left_; }
    // Checks without consuming. Once a check has failed every later one fails too, so callers may
    // read several values and test ok() once; the failed reads return 0 and do not move the
    // position.
    bool need(int64_t bytes)
    {
        if (bytes < 0 || bytes > left_)
            ok_ = false;
        return ok_;
    }
    int32_t i32()
    {
        if (!need(4))
            return 0;
        left_ -= 4;
        return in_.read_int();
    }
    int16_t i16()
    {
        if (!need(2))
            return 0;
        left_ -= 2;
        return in_.read_short();
    }
    bool skip(int64_t bytes)
    {
        if (!need(bytes))
            return false;
        left_ -= bytes;
        in_.seek(static_cast<int32_t>(bytes), 1);
        return true;
    }
    // A count of records of a size, all within the member.
    int32_t count(int64_t record_bytes)
    {
        const int32_t n = i32();
        // The product is taken in 64 bits, and a count the remaining bytes cannot hold is refused
        // before anything is allocated for it. With 100 bytes left, a count of 9 records of 12
        // bytes fails because it needs 108.
        if (n < 0 || !need(static_cast<int64_t>(n) * record_bytes))
            ok_ = false;
        return ok_ ? n : 0;
    }
    void fail() { ok_ = false; }

private:
    Filemem& in_;
    int64_t left_;
    bool ok_ = true;
};

BlockArray* ordered(uint32_t size, int32_t per_block)
{
    auto* a = new BlockArray;
    a->init_ordered(size, per_block);
    return a;
}

// Counterpart of ordered(). It clears the caller's pointer, so dropping twice does nothing the
// second time.
void drop(BlockArray*& a)
{
    if (!a)
        return;
    a->free_ordered();
    delete a;
    a = nullptr;
}

// The most points of a grid whose heights the file does not hold.
constexpr int64_t flat_grid_points_max = 2048 * 2048;

// Grid sizes a height grid can hold: at least one cell, int16 extents.
bool grid_size_ok(int32_t points_across, int32_t points_down)
{
    return points_across >= 2 && points_down >= 2 && points_across <= 32767 && points_down <= 32767;
}

// Corner differences of a member's coordinates may not fit 32 bits.
float diff(int32_t a, int32_t b)
{
    return static_cast<float>(static_cast<int64_t>(a) - b);
}

void put32(std::vector<uint8_t>& out, int32_t v)
{
    // Shifting an unsigned value writes the low byte first on any host: 258 becomes 2, 1, 0, 0.
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void put16(std::vector<uint8_t>& out, int16_t v)
{
    const uint16_t u = static_cast<uint16_t>(v);
    out.push_back(static_cast<uint8_t>(u));
    out.push_back(static_cast<uint8_t>(u >> 8));
}

} // namespace

// Needs at least one corner, and a triangle that holds no arrays yet, since new ones are allocated
// without releasing old ones. The corner pointers refer to points the mesh keeps. The box holds
// the minimums in 0 to 2 and the maximums in 3 to 5.
void NavTriangle::set_corners(NavPoint* const* points, int32_t count, int16_t level)
{
    corner_count = count;
    corners = mem_resize<NavPoint*>(nullptr, count);
    std::copy(points, points + count, corners);
    neighbours = mem_resize<NavTriangle*>(nullptr, count);
    std::fill(neighbours, neighbours + count, nullptr);
    search.level = level;
    box[0] = box[3] = corners[0]->x;
    box[1] = box[4] = corners[0]->y;
    box[2] = box[5] = corners[0]->z;
    for (int32_t i = 1; i < count; ++i) {
        box[0] = std::min(box[0], corners[i]->x);
        box[1] = std::min(box[1], corners[i]->y);
        box[2] = std::min(box[2], corners[i]->z);
        box[3] = std::max(box[3], corners[i]->x);
        box[4] = std::max(box[4], corners[i]->y);
        box[5] = std::max(box[5], corners[i]->z);
    }
}

// Releases the arrays but leaves the pointers and corner_count as they were, so the triangle must
// not be used or freed again until it is set up anew.
void NavTriangle::free()
{
    mem_free(corners);
    mem_free(neighbours);
    mem_free(search.children);
}

bool NavTriangle::has_corner(const NavPoint* point) const
{
    return std::find(corners, corners + corner_count, point) != corners + corner_count;
}

NavTriangle* NavTriangle::neighbour(int32_t i) const
{
    return i >= 1 && i <= corner_count ? neighbours[i - 1] : nullptr;
}

int32_t NavTriangle::edge_to(const NavTriangle* t) const
{
    for (int32_t i = 0; i < corner_count; ++i)
        if (neighbours[i] == t)
            return i + 1;
    return 0;
}

// Edge i of this triangle leads to t, and edge j of t leads back. With j = 0 the link is one-way
// and t is left unchanged. Neither edge number is checked here.
int NavTriangle::link(int32_t i, NavTriangle* t, int32_t j)
{
    neighbours[i - 1] = t;
    if (j != 0)
        t->neighbours[j - 1] = this;
    return 1;
}

float NavTriangle::height_at(float x, float y) const
{
    if (surface == surface_grid && mesh && mesh->grid && mesh->cell_width > 0 &&
        mesh->cell_height > 0) {
        const float gx = x / static_cast<float>(mesh->cell_width);
        const float gy = y / static_cast<float>(mesh->cell_height);
        int32_t ix = clamp_to_int(gx);
        int32_t iy = clamp_to_int(gy);
        if (mesh->subgrids) {
            const int32_t w = mesh->grid_width(), h = mesh->grid_height();
            // Positions outside the grid take the nearest border cell, which keeps the index into
            // subgrids valid.
            ix = std::clamp(ix, 0, w - 1);
            iy = std::clamp(iy, 0, h - 1);
            if (const Plasma* sub = mesh->subgrids[w * iy + ix])
                return sub->sample((gx - static_cast<float>(ix)) * sub->width,
                                   (gy - static_cast<float>(iy)) * sub->height, 0);
        }
        // The cell's diagonal by the parity of ix + iy, read from the low bits
        // so that far cells do not overflow the sum.
        return mesh->grid->sample(gx, gy, ((ix ^ iy) & 1) == 0 ? 1 : 0);
    }
    // Also reached by grid triangles whose mesh has no usable grid. Only the first three corners
    // define the plane, and a position outside the triangle is extrapolated.
    const NavPoint* p1 = corners[0];
    const NavPoint* p2 = corners[1];
    const NavPoint* p3 = corners[2];
    const float e0x = diff(p1->x, p2->x), e0y = diff(p1->y, p2->y);
    const float e2x = diff(p3->x, p2->x), e2y = diff(p3->y, p2->y);
    const float dx = x - static_cast<float>(p2->x), dy = y - static_cast<float>(p2->y);
    const float det = e0x * e2y - e0y * e2x;
    if (det != 0) {
        // Solves the offset from p2 as s / det along p2-p1 plus t / det along p2-p3. With p2
        // (0,0,0), p1 (4,0,8), p3 (0,4,4) and position (1,2), det is 16, s is 4, t is 8, and the
        // height is (32 + 32) / 16 = 4.
        const float s = dx * e2y - dy * e2x;
        const float t = e0x * dy - dx * e0y;
        return (s * diff(p1->z, p2->z) + t * diff(p3->z, p2->z)) / det + static_cast<float>(p2->z);
    }
    // Corners in one line in plan span no plane, so the height follows the edge p2-p1 instead. If
    // those two corners coincide as well, p2's height is the answer.
    if (e0x != 0 || e0y != 0)
        return diff(p1->z, p2->z) * (dx * e0x + dy * e0y) / (e0x * e0x + e0y * e0y) +
               static_cast<float>(p2->z);
    return static_cast<float>(p2->z);
}

NavMesh::NavMesh() = default;

int32_t NavMesh::grid_width() const
{
    return grid ? grid->width : 0;
}

int32_t NavMesh::grid_height() const
{
    return grid ? grid->height : 0;
}

int32_t NavMesh::triangle_count() const
{
    return triangles ? triangles->count() : 0;
}

int32_t NavMesh::point_count() const
{
    return points ? points->count() : 0;
}

NavTriangle* NavMesh::triangle(int32_t number) const
{
    if (number < 1 || number > triangle_count())
        return nullptr;
    return static_cast<NavTriangle*>(triangles->at(number));
}

NavPoint* NavMesh::point(int32_t number) const
{
    if (number < 1 || number > point_count())
        return nullptr;
    return static_cast<NavPoint*>(points->at(number));
}

void NavMesh::free_grids()
{
    // The subgrids go first because their number is taken from the size of the main grid.
    if (subgrids) {
        for (int32_t i = 0; i < grid_width() * grid_height(); ++i)
            delete subgrids[i];
        delete[] subgrids;
        subgrids = nullptr;
    }
    delete grid;
    grid = nullptr;
}

// Forgets the grids without deleting them; whoever else holds the pointers stays responsible for
// them.
void NavMesh::detach_grids()
{
    grid = nullptr;
    subgrids = nullptr;
}

void NavMesh::empty()
{
    // Each triangle owns separately allocated arrays, which must be released while its record can
    // still be reached.
    for (int32_t i = 1; i <= triangle_count(); ++i)
        triangle(i)->free();
    if (triangles)
        triangles->clear_ordered();
    if (tree)
        tree->clear_ordered();
    free_grids();
    for (BlockArray* a : {points, path_lines, assist_lines, secondary_lines})
        if (a)
            a->clear_ordered();
}

void NavMesh::reset()
{
    if (outlines)
        outlines->clear_ordered();
    empty();
}

void NavMesh::clear()
{
    // Must come before the arrays are dropped: it walks the triangles to free what they hold.
    reset();
    delete candidates;
    candidates = nullptr;
    for (BlockArray** a :
         {&tree, &triangles, &secondary_lines, &assist_lines, &path_lines, &outlines, &points})
        drop(*a);
    search_counter = 0;
    cell_width = cell_height = 0;
}

int NavMesh::load_file(const char* name)
{
    // A file that does not exist returns 0 with the current mesh untouched, whereas a damaged one
    // leaves the mesh empty.
    if (!Misc::file_exists(name))
        return 0;
    Filemem in;
    in.load(name, 1, 0);
    return load(in);
}

int NavMesh::load(Filemem& in)
{
    clear();
    if (read(in)) {
        label_regions();
        return 1;
    }
    clear();
    std::fprintf(stderr, "NavMesh: %s is damaged; the mesh is left empty\n",
                 in.path[0] ? in.path : "(memory)");
    return 0;
}

// May return false with the mesh half filled; load() does the clean-up.
bool NavMesh::read(Filemem& in)
{
    MemberReader r(in);
    const int32_t headers = r.count(header_bytes);
    if (!r.ok() || !r.skip(static_cast<int64_t>(headers) * header_bytes))
        return false;

    const int32_t p = r.count(12);
    if (!r.ok())
        return false;
    if (p > 0) {
        points = ordered(sizeof(NavPoint), big_block);
        points->add_blank(p);
        for (int32_t i = 1; i <= p; ++i) {
            NavPoint* pt = point(i);
            pt->x = r.i32();
            pt->y = r.i32();
            pt->z = r.i32();
        }
    }

    // A triangle record is at least its 36 bytes of fields and 3 corners.
    const int32_t t = r.count(4 * (9 + 3));
    if (!r.ok())
        return false;
    if (t > 0) {
        triangles = ordered(sizeof(NavTriangle), big_block);
        triangles->add_blank(t);
    }
    std::vector<NavPoint*> refs;
    for (int32_t k = 1; k <= t; ++k) {
        NavTriangle* tri = triangle(k);
        tri->number = k;
        tri->mesh = this;
        const int32_t kind = r.i32();
        // Any kind other than surface_plane is taken as a grid triangle.
        tri->surface = kind == NavTriangle::surface_plane ? kind : NavTriangle::surface_grid;
        // Six of these values are the box, which set_corners() works out again from the points.
        r.skip(7 * 4);
        const int32_t n = r.i32();
        // Height and normal queries read three corners without checking, so fewer are refused. The
        // corner bytes are checked before refs grows to n.
        if (!r.ok() || n < 3 || !r.need(static_cast<int64_t>(n) * 4))
            return false;
        refs.resize(static_cast<size_t>(n));
        for (int32_t c = 0; c < n; ++c) {
            NavPoint* pt = point(r.i32());
            if (!pt)
                return false;
            refs[static_cast<size_t>(c)] = pt;
        }
        tri->set_corners(refs.data(), n, 1);
    }

    const int32_t links = r.count(16);
    if (!r.ok())
        return false;
    for (int32_t l = 0; l < links; ++l) {
        // Separate declarators are evaluated from left to right, so the four reads follow the
        // file's order. Passing the reads as arguments of one call would not guarantee that.
        const int32_t a = r.i32(), i = r.i32(), b = r.i32(), j = r.i32();
        NavTriangle* ta = triangle(a);
        NavTriangle* tb = triangle(b);
        // j may be 0 for a one-way link, but i must name a real edge because link() writes to it
        // unchecked.
        if (!ta || !tb || i < 1 || i > ta->corner_count || j < 0 || j > tb->corner_count)
            return false;
        ta->link(i, tb, j);
    }

    // 0 ends the member without a grid, 1 brings 32-bit heights, 2 brings 16-bit heights, and any
    // other value makes a flat grid.
    const int32_t mode = r.i32();
    if (!r.ok())
        return false;
    if (mode == 0)
        return true;
    r.i32();
    r.i32();
    const int32_t across = r.i32(), down = r.i32();
    cell_width = r.i32();
    cell_height = r.i32();
    if (!r.ok() || !grid_size_ok(across, down) || cell_width <= 0 || cell_height <= 0)
        return false;
    // Counted in 64 bits because the byte size can pass the 32-bit range: 32767 by 32767 points of
    // 4 bytes are 4294705156 bytes.
    const int64_t values = static_cast<int64_t>(across) * down;
    // The heights must be there before a grid of their size is made; a flat
    // grid brings none, so a few bytes must not claim gigabytes for it.
    if ((mode == 1 || mode == 2) && !r.need(values * (mode == 1 ? 4 : 2)))
        return false;
    if (mode != 1 && mode != 2 && values > flat_grid_points_max)
        return false;
    grid = new Plasma;
    // The file counts points while Plasma is created by cells, one fewer each way: 65 points
    // across make 64 cells.
    grid->create(static_cast<int16_t>(across - 1), static_cast<int16_t>(down - 1), 0);
    if (mode == 1 || mode == 2) {
        for (int32_t y = 0; y < down; ++y)
            for (int32_t x = 0; x < across; ++x)
                grid->set(static_cast<int16_t>(x), static_cast<int16_t>(y),
                          mode == 1 ? static_cast<int16_t>(r.i32()) : r.i16());
    }

    const int32_t subs = r.count(6 * 4);
    if (!r.ok())
        return false;
    if (subs > 0) {
        const int32_t w = grid_width(), h = grid_height();
        // The trailing parentheses set every slot to null, which marks a cell without a subgrid
        // and makes deleting an unused slot harmless.
        subgrids = new Plasma*[static_cast<size_t>(w) * h]();
        for (int32_t s = 0; s < subs; ++s) {
            const int32_t x0 = r.i32(), y0 = r.i32();
            const int32_t sub_across = r.i32(), sub_down = r.i32();
            r.i32();
            r.i32();
            const int32_t column = x0 / cell_width, row = y0 / cell_height;
            // The sign needs its own test because division truncates towards 0: x0 = -5 with cells
            // 100 wide would otherwise pass as column 0.
            if (!r.ok() || x0 < 0 || y0 < 0 || column >= w || row >= h ||
                !grid_size_ok(sub_across, sub_down) ||
                !r.need(static_cast<int64_t>(sub_across) * sub_down * 4))
                return false;
            auto* sub = new Plasma;
            sub->create(static_cast<int16_t>(sub_across - 1), static_cast<int16_t>(sub_down - 1),
                        0);
            for (int32_t y = 0; y < sub_down; ++y)
                for (int32_t x = 0; x < sub_across; ++x)
                    sub->set(static_cast<int16_t>(x), static_cast<int16_t>(y),
                             static_cast<int16_t>(r.i32()));
            Plasma*& slot = subgrids[w * row + column];
            delete slot; // a second record for one cell replaces the first
            slot = sub;
        }
    }
    return r.ok();
}

int NavMesh::save(const char* name) const
{
    std::vector<uint8_t> out;
    // No header records are written, so read() has none to skip.
    put32(out, 0);
    put32(out, point_count());
    for (int32_t i = 1; i <= point_count(); ++i) {
        const NavPoint* pt = point(i);
        put32(out, pt->x);
        put32(out, pt->y);
        put32(out, pt->z);
    }
    // Finds a corner's number by comparing addresses with every point in turn, so the cost of
    // saving grows with corners times points.
    auto number_of = [this](const NavPoint* pt) {
        for (int32_t i = 1; i <= point_count(); ++i)
            if (point(i) == pt)
                return i;
        return 0;
    };
    put32(out, triangle_count());
    for (int32_t k = 1; k <= triangle_count(); ++k) {
        const NavTriangle* t = triangle(k);
        put32(out, t->surface == NavTriangle::surface_plane ? 1 : 0);
        for (int32_t b : t->box)
            put32(out, b);
        put32(out, 0);
        put32(out, t->corner_count);
        for (int32_t c = 0; c < t->corner_count; ++c)
            put32(out, number_of(t->corners[c]));
    }
    std::vector<int32_t> links;
    for (int32_t a = 1; a <= triangle_count(); ++a) {
        const NavTriangle* ta = triangle(a);
        for (int32_t i = 1; i <= ta->corner_count; ++i) {
            const NavTriangle* tb = ta->neighbour(i);
            if (!tb)
                continue;
            const int32_t j = tb->edge_to(ta);
            // A two-way link is written once, from the lower-numbered side: triangles 2 and 5 are
            // written at 2 and skipped at 5. A one-way link has j = 0 and is written wherever it
            // is found, as the other side would never list it.
            if (j == 0 || tb->number >= a)
                links.insert(links.end(), {a, i, tb->number, j});
        }
    }
    put32(out, static_cast<int32_t>(links.size() / 4));
    for (int32_t v : links)
        put32(out, v);
    if (!grid) {
        put32(out, 0);
    } else {
        const int32_t w = grid_width(), h = grid_height();
        // Mode 2 and then the six values read() expects, of which it ignores the first two. Sizes
        // are in points, hence the + 1.
        for (int32_t v : {2, 0, 0, w + 1, h + 1, cell_width, cell_height})
            put32(out, v);
        for (int32_t y = 0; y <= h; ++y)
            for (int32_t x = 0; x <= w; ++x)
                put16(out, grid->get(static_cast<int16_t>(x), static_cast<int16_t>(y)));
        int32_t subs = 0;
        for (int32_t i = 0; subgrids && i < w * h; ++i)
            subs += subgrids[i] ? 1 : 0;
        put32(out, subs);
        for (int32_t row = 0; subgrids && row < h; ++row)
            for (int32_t column = 0; column < w; ++column) {
                const Plasma* sub = subgrids[w * row + column];
                if (!sub)
                    continue;
                for (int32_t v :
                     {column * cell_width, row * cell_height, sub->width + 1, sub->height + 1,
                      cell_width / sub->width, cell_height / sub->height})
                    put32(out, v);
                for (int32_t y = 0; y <= sub->height; ++y)
                    for (int32_t x = 0; x <= sub->width; ++x)
                        put32(out, sub->get(static_cast<int16_t>(x), static_cast<int16_t>(y)));
            }
    }
    File file;
    if (!file.create(name, 1, 0))
        return 0;
    return file.write(out.data(), static_cast<int32_t>(out.size())) ? 1 : 0;
}

float NavMesh::height_at(int32_t number, float x, float y) const
{
    const NavTriangle* t = triangle(number);
    return t ? t->height_at(x, y) : 0.0f;
}

int NavMesh::normal_at(const NavTriangle* t, D3DVECTOR& normal, int32_t x, int32_t y) const
{
    if (t->surface == NavTriangle::surface_grid && grid && cell_width > 0 && cell_height > 0) {
        float sx = 0, sy = 0;
        grid->sample_bicubic(static_cast<float>(x) / static_cast<float>(cell_width),
                             static_cast<float>(y) / static_cast<float>(cell_height), &sx, &sy);
        // Turns the slope per cell into a slope per unit of x and y.
        sx /= static_cast<float>(cell_width);
        sy /= static_cast<float>(cell_height);
        D3DXVECTOR3 v{0, 0, 1};
        D3DXMATRIX m;
        // Tilts the upright vector against each slope in turn, and rotation keeps its length at 1.
        // A slope of 1 in x alone gives about (-0.707, 0, 0.707), and one in y alone (0, -0.707,
        // 0.707).
        D3DXMatrixRotationY(&m, -std::atan(sx));
        D3DXVec3TransformNormal(&v, &v, &m);
        D3DXMatrixRotationX(&m, std::atan(sy));
        D3DXVec3TransformNormal(&v, &v, &m);
        normal = {v.x, v.y, v.z};
        return 1;
    }
    D3DXVECTOR3 p[3];
    for (int i = 0; i < 3; ++i) {
        const NavPoint* c = t->corners[i];
        p[i] = {static_cast<float>(c->x), static_cast<float>(c->y),
                t->height_at(static_cast<float>(c->x), static_cast<float>(c->y))};
    }
    const D3DXVECTOR3 a{p[1].x - p[0].x, p[1].y - p[0].y, p[1].z - p[0].z};
    const D3DXVECTOR3 b{p[2].x - p[0].x, p[2].y - p[0].y, p[2].z - p[0].z};
    // Cross product of two edges, the same for every x and y. It points up when the first three
    // corners run counter-clockwise in plan.
    D3DXVECTOR3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // A triangle without area has no direction of its own and gets straight up, which also avoids
    // dividing by zero.
    normal = len > 0 ? D3DVECTOR{n.x / len, n.y / len, n.z / len} : D3DVECTOR{0, 0, 1};
    return 1;
}

// Flood-fills over the links and gives each connected group of unblocked triangles a number from
// 0. Starts run from the highest triangle down: if 1 and 2 are linked both ways and 3 stands
// alone, 3 gets region 0 and 2 and 1 get region 1. Blocked triangles keep -1.
void NavMesh::label_regions()
{
    const int32_t n = triangle_count();
    for (int32_t i = 1; i <= n; ++i) {
        triangle(i)->region = -1;
        // A leftover link would make a triangle look already listed, and the fill would pass it
        // by.
        triangle(i)->search.next = nullptr;
    }
    // Ends the list with something other than null, so a non-null search.next means "already
    // listed" even for the last entry. The links are scratch data and mean nothing after the
    // return.
    NavTriangle sentinel{};
    int32_t label = 0;
    for (int32_t i = n; i >= 1; --i) {
        NavTriangle* start = triangle(i);
        if (start->block_state == NavTriangle::blocked || start->region != -1)
            continue;
        start->search.next = &sentinel;
        for (NavTriangle* cur = start; cur != &sentinel; cur = cur->search.next) {
            cur->region = label;
            for (int32_t e = 0; e < cur->corner_count; ++e) {
                NavTriangle* nb = cur->neighbours[e];
                if (nb && nb->block_state != NavTriangle::blocked && !nb->search.next) {
                    // Inserted right after the current triangle, so the loop reaches it later
                    // without a separate stack. Each triangle enters a list once, which bounds the
                    // work even where links form cycles.
                    nb->search.next = cur->search.next;
                    cur->search.next = nb;
                }
            }
        }
        ++label;
    }
}

int32_t NavMesh::triangle_level(int32_t number) const
{
    const NavTriangle* t = triangle(number);
    return t ? t->search.level : 0;
}

// Returns 0 and leaves level untouched when the triangle does not exist or has no neighbour across
// that edge.
int NavMesh::neighbour_level(int32_t number, int32_t edge, int32_t& level) const
{
    const NavTriangle* t = triangle(number);
    const NavTriangle* nb = t ? t->neighbour(edge) : nullptr;
    if (!nb)
        return 0;
    level = nb->search.level;
    return 1;
}
