/*
 * Turns a sector's ground patches into finished planes, one for each scene sector that owns
 * patches. build_terrain groups the patches by scene sector and, for each group, builds a flat
 * source plane, merges it into a new world-space plane that takes its heights and normals from the
 * grid, registers the result and adds it to the cache. The lightmap and specular answers choose
 * the vertex format and shading modes on the way, so they should stay the same through one build.
 * Texture references are counted: whoever loads a texture gives its own reference back, while
 * materials hold theirs.
 */
#include "world/TerrainPlane.h"

#include "en/GameConfig.h"
#include "en/GameSys.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "enfx/LightSys.h"
#include "ilib/Misc.h"
#include "world/LayeredCells.h"
#include "world/PlaneCache.h"
#include "world/SectorGrid.h"
#include "world/WorldSector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace terrain {

int8_t lightmaps_override = -1;
int8_t specular_override = -1;

namespace {

// The mesh layer's default material colour, given to ground materials.
constexpr uint32_t default_colour = 0xFFF0F0F0;

// The lightmap flag must match the plane's vertex format, since it alone picks the array written;
// lu and lv go unused in format 1. Normals start straight up and are turned to the slopes later,
// by merge_terrain_plane.
void set_vertex(Plane& plane, int32_t v, const D3DVECTOR& pos, uint32_t colour, float u, float t,
                bool lightmap, float lu, float lv)
{
    if (lightmap) {
        auto* p = static_cast<PlaneVertex2*>(plane.vertex_array(2)) + v;
        *p = {};
        p->pos = pos;
        p->normal = {0.0f, 0.0f, 1.0f};
        p->color = colour;
        p->uv[0][0] = u;
        p->uv[0][1] = t;
        p->uv[1][0] = lu;
        p->uv[1][1] = lv;
    } else {
        auto* p = static_cast<PlaneVertex1*>(plane.vertex_array(1)) + v;
        p->pos = pos;
        p->normal = {0.0f, 0.0f, 1.0f};
        p->color = colour;
        p->u = u;
        p->v = t;
    }
}

uint32_t point_colour(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
{
    // Packed as alpha, red, green, blue from the top byte down: red 0x10, green 0x20, blue 0x30
    // and alpha 0xFF give 0xFF102030.
    return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

// Every vertex format this code makes has its position first and its
// normal right after it.
D3DVECTOR& position_of(Plane& plane, int32_t v)
{
    // The stride is fetched together with the base pointer, so the same code serves both vertex
    // formats.
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(plane.get_vertex(&stride));
    return *reinterpret_cast<D3DVECTOR*>(base + int64_t(v) * stride);
}

D3DVECTOR& normal_of(Plane& plane, int32_t v)
{
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(plane.get_vertex(&stride));
    return *reinterpret_cast<D3DVECTOR*>(base + int64_t(v) * stride + sizeof(D3DVECTOR));
}

// The corner names put the row first: v10 is (r + 1, c) and v01 is (r, c + 1). An even cell is cut
// from v00 to v11, an odd one from v10 to v01. With x along the rows and y along the columns all
// four triangles run the same way round, so swapping two corners in one of them would turn its
// face over.
void triangles_of_cell(Plane& plane, int32_t first, uint16_t material, int r, int c, int32_t v00,
                       int32_t v10, int32_t v01, int32_t v11)
{
    // The diagonal alternates with the parity of row + column.
    if ((r + c) % 2 == 0) {
        plane.set_triangle(first, material, uint16_t(v00), uint16_t(v10), uint16_t(v11));
        plane.set_triangle(first + 1, material, uint16_t(v00), uint16_t(v11), uint16_t(v01));
    } else {
        plane.set_triangle(first, material, uint16_t(v00), uint16_t(v10), uint16_t(v01));
        plane.set_triangle(first + 1, material, uint16_t(v01), uint16_t(v10), uint16_t(v11));
    }
}

void make_specular(PlaneMaterial& m)
{
    m.power = specular_power;
    m.specular = specular_colour;
}

} // namespace

TextureSet::~TextureSet()
{
    for (auto& e : held_) {
        // A name that failed to load is held with a null texture, which has no reference to
        // release.
        if (e.second) {
            texture_mgr.release(e.second);
        }
    }
}

Texture* TextureSet::get(const char* name)
{
    if (!name || !*name) {
        return nullptr;
    }
    // Names match without regard to letter case, so two spellings of one name share an entry.
    for (auto& e : held_) {
        if (Misc::compare_nocase(e.first.c_str(), name) == 0) {
            return e.second;
        }
    }
    // A failed load is stored too, so a missing texture is asked for once and not again for each
    // patch that names it. The returned pointer is borrowed: its reference belongs to the set, and
    // a user that outlives the set needs its own.
    Texture* t = texture_mgr.load(name, TextureMgr::load_plain, 0, 0);
    held_.emplace_back(name, t);
    return t;
}

int32_t intern_material(Plane& plane, PlaneMaterial& m)
{
    int32_t found = -1;
    // Searching from the end meets the newest material first, which suits runs of patches with the
    // same look.
    for (int32_t j = plane.material_count - 1; j >= 0; --j) {
        if (plane.materials[j].equals(m)) {
            found = j;
            break;
        }
    }
    if (found < 0) {
        found = plane.add_materials(1);
        // The copy is made before m lets go of its textures, so the plane's material already has
        // references of its own when m's are dropped.
        plane.materials[found].copy(m);
    }
    m.release_textures();
    return found;
}

bool lightmaps_usable()
{
    // An override is final both ways: 0 switches lightmaps off on a capable device, 1 switches
    // them on without asking it.
    if (lightmaps_override >= 0) {
        return lightmaps_override != 0;
    }
    return sys3d.level >= 3 && (sys3d.caps.PixelShaderVersion & 0xFFFF) >= 4;
}

bool specular_on()
{
    if (specular_override >= 0) {
        return specular_override != 0;
    }
    // Both conditions must hold: a sky model of "none", in any letter case, turns specular off
    // whatever the setting says.
    return sys3d.specular_maps_on && Misc::compare_nocase(light_sys.sky_model, "none") != 0;
}

Box3 plane_bounds(const Plane& plane)
{
    // The zero box is the answer for a plane without vertices. The first vertex replaces it
    // instead of extending it, or a plane spanning x 1000 to 2000 would get a box that starts at
    // 0.
    Box3 box{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    const Plane& g = plane.geometry();
    int32_t stride = 0;
    const auto* base = static_cast<const uint8_t*>(g.get_vertex(&stride));
    for (int32_t v = 0; v < g.vertex_count && base; ++v) {
        const auto& p = *reinterpret_cast<const D3DVECTOR*>(base + int64_t(v) * stride);
        if (v == 0) {
            box_set(box, p);
        } else {
            box_extend(box, p);
        }
    }
    return box;
}

bool adapt_terrain_materials(Plane& plane)
{
    bool usable = lightmaps_usable();
    const bool specular = specular_on();
    auto in_ground_modes = [](int32_t mode) { return mode >= 24 && mode <= 29; };
    // With specular on, a single lightmap mode whose lightmap slot is empty takes lightmaps away
    // from the whole plane. The slot is 1 with one ground texture and 2 with two.
    if (specular) {
        for (int32_t i = 0; usable && i < plane.material_count; ++i) {
            const PlaneMaterial& m = plane.materials[i];
            if (((m.shading_kind == 25 || m.shading_kind == 28) && !m.textures[1]) ||
                ((m.shading_kind == 26 || m.shading_kind == 29) && !m.textures[2])) {
                usable = false;
            }
        }
    }
    // Each mode is reduced to one texture or two, with or without lightmap, and then given the
    // variant for the current answers, so a second run ends in the same modes. Mode 29 becomes 24
    // when lightmaps and specular are both off; mode 25 becomes 28 when both are on.
    for (int32_t i = 0; i < plane.material_count; ++i) {
        PlaneMaterial& m = plane.materials[i];
        const int32_t mode = m.shading_kind;
        if (mode == 25 || mode == 28) {
            if (usable) {
                m.shading_kind = specular ? mode_one_lightmap_specular : mode_one_lightmap;
            } else {
                m.set_texture(1, nullptr);
                m.shading_kind = specular ? mode_one_specular : mode_one;
            }
        } else if (mode == 26 || mode == 29) {
            if (usable) {
                m.shading_kind = specular ? mode_two_lightmap_specular : mode_two_lightmap;
            } else {
                m.set_texture(2, nullptr);
                m.shading_kind = specular ? mode_two_specular : mode_two;
            }
        } else if (mode == 24 || mode == 27) {
            m.shading_kind = specular ? mode_two_specular : mode_two;
        } else if (!in_ground_modes(mode)) {
            m.shading_kind = specular ? mode_one_specular : mode_one;
        }
        if (specular) {
            make_specular(m);
        }
    }
    if (specular) {
        plane.set_specular(true);
    }
    return usable;
}

Plane* merge_terrain_plane(Plane* target, const Plane& source, const GroundSite& site,
                           const GridLoad& load, Box3& box, bool blended_last)
{
    // A new target takes the source's vertex format. The raw copy of the vertices below depends on
    // this, so a target passed in must already have that format.
    if (!target) {
        target = new Plane(source.vertex_format, 0);
        target->init(0, 0, 0, 1);
        target->set_owner_sector(site.owner);
        target->set_stencil_mark(1);
        target->set_pass_level(WorldSector::scenery_pass_level);
    }
    // Triangles hold 16-bit vertex numbers, which limits the plane's size. With 60000 vertices in
    // the target and 6000 in the source the sum is 66000, so the whole source is left out and
    // target and box come back unchanged.
    if (target->vertex_count + source.vertex_count > 65535) {
        std::fprintf(stderr, "Ground of sector %s: a terrain plane is full; cells left out\n",
                     site.sector_name);
        return target;
    }

    // Materials: matched bytewise or appended; blended layers after the rest.
    std::vector<uint16_t> map(size_t(source.material_count), 0);
    // Diffuse gets its common value before the comparison, so a difference in it does not keep two
    // materials apart. map stores the answer by source number, which lets the triangles find their
    // material whatever order the passes add them in.
    auto merge_material = [&](int32_t i) {
        PlaneMaterial m;
        m.init();
        m.copy(source.materials[i]);
        m.diffuse = default_colour;
        int32_t found = -1;
        for (int32_t j = 0; j < target->material_count; ++j) {
            if (target->materials[j].equals(m)) {
                found = j;
                break;
            }
        }
        if (found < 0) {
            found = target->add_materials(1);
            target->materials[found].copy(m);
        }
        m.release_textures();
        map[size_t(i)] = uint16_t(found);
    };
    // In an empty target, three distinct source materials opaque, layer, opaque become 0, 2 and 1:
    // the first pass takes the opaque ones, the second the layer. Without blended_last a single
    // pass keeps the source order.
    for (int pass = 0; pass < (blended_last ? 2 : 1); ++pass) {
        for (int32_t i = 0; i < source.material_count; ++i) {
            const bool blended = source.materials[i].blend_mode == blend_layer;
            if (!blended_last || blended == (pass == 1)) {
                merge_material(i);
            }
        }
    }

    // Vertices: to world space, onto the heights, normals by the slopes.
    const int32_t first = target->add_vertices(source.vertex_count, 0);
    int32_t stride = 0;
    const auto* from = static_cast<const uint8_t*>(source.get_vertex(&stride));
    auto* to = static_cast<uint8_t*>(target->get_vertex(nullptr));
    std::memcpy(to + int64_t(first) * stride, from, size_t(source.vertex_count) * size_t(stride));
    // A cell size below 1 counts as 1, which keeps the divisions below away from zero.
    const float cell = float(std::max(site.cell_size, 1));
    const float rows = float(load.heights.width);
    const float columns = float(load.heights.height);
    for (int32_t v = first; v < first + source.vertex_count; ++v) {
        D3DVECTOR& p = position_of(*target, v);
        p.x += float(site.origin_x);
        p.y += float(site.origin_y);
        // Grid position in cells, s along x and t along y, measured from the box minimum once the
        // origin is added. With cells of 100 and a box starting at 5000, an x of 5250 gives s =
        // 2.5.
        const float s = (p.x - site.box_min_x) / cell;
        const float t = (p.y - site.box_min_y) / cell;
        p.z += load.heights.sample(s, t, 0) * 1.0f;
        float dx = 0.0f, dy = 0.0f;
        load.heights.sample_bicubic(s, t, &dx, &dy);
        D3DVECTOR& n = normal_of(*target, v);
        // On the outer edge of the grid the slopes are not used. Only z of the normal changes, so
        // a straight-up source normal becomes (0, 0, 0.7).
        if (s == 0.0f || t == 0.0f || s == rows || t == columns) {
            n.z = border_normal_z;
        } else {
            // About y by -atan(x slope), then about x by atan(y slope).
            const float a = -std::atan(dx / cell);
            const float b = std::atan(dy / cell);
            // For a normal of (0, 0, 1) and an x slope of 1, a is -45 degrees and the result is
            // (-0.707, 0, 0.707): the normal leans away from the rise. A y slope of 1 alone gives
            // (0, -0.707, 0.707).
            const D3DVECTOR r1{n.x * std::cos(a) + n.z * std::sin(a), n.y,
                               -n.x * std::sin(a) + n.z * std::cos(a)};
            n = {r1.x, r1.y * std::cos(b) - r1.z * std::sin(b),
                 r1.y * std::sin(b) + r1.z * std::cos(b)};
        }
        box_extend(box, p);
    }

    const int32_t tri = target->add_triangles(source.primitive_count, 0);
    for (int32_t i = 0; i < source.primitive_count; ++i) {
        const PlanePrimitive& s = source.indices[i];
        const uint16_t m = source.primitive_materials[i];
        // Vertex numbers move up by first, and the size check above keeps the sums within 16 bits.
        // A material number beyond the source's list falls back to 0.
        target->set_triangle(tri + i, m < map.size() ? map[m] : 0, uint16_t(s.a + first),
                             uint16_t(s.b + first), uint16_t(s.c + first));
    }
    // Layered planes get their final modes here, ahead of the sort by material; grid planes are
    // left for build_terrain to finish.
    if (blended_last) {
        adapt_terrain_materials(*target);
        target->invalidate(0xFFFFFFFF);
        target->sort_by_material(true);
    }
    return target;
}

void build_grid_plane(Plane& source, Texture* lightmap,
                      const std::vector<const GridPatch*>& patches, const GridLoad& load,
                      const SectorGround& ground, const GroundSite& site, float lightmap_span)
{
    // Without patches the bounds below would keep their starting values and give no usable
    // lattice, so the plane is just emptied.
    if (patches.empty()) {
        source.clear();
        return;
    }
    int first_row = 32767, last_row = -1, first_column = 32767, last_column = -1;
    for (const GridPatch* p : patches) {
        first_row = std::min<int>(first_row, p->row);
        last_row = std::max<int>(last_row, p->row);
        first_column = std::min<int>(first_column, p->column);
        last_column = std::max<int>(last_column, p->column);
    }
    const bool with_lightmap = lightmap != nullptr;
    // Emptied before the format changes, so the conversion has no old vertices to carry over.
    source.clear();
    const int8_t format = with_lightmap ? 2 : 1;
    if (source.vertex_format != format) {
        source.convert_format(format);
    }
    const int H = first_row, I = last_row, J = first_column, K = last_column;
    // A run of cells needs one more vertex than it has cells. Rows 4 to 6 and columns 10 to 11
    // give R = 4 and C = 3, so 12 vertices, and V(5, 11) is first + 1 * 4 + 1 = first + 5. The
    // lattice fills the whole rectangle, even where no patch lies.
    const int R = I - H + 2;
    const int C = K - J + 2;
    const int32_t first = source.add_vertices(R * C, 0);
    auto V = [&](int r, int c) { return first + (c - J) * R + (r - H); };
    const float cell = float(std::max(site.cell_size, 1));
    const float repeat = float(std::max(ground.texture_repeat, 1));
    const float span = std::max(lightmap_span, 1.0f);
    for (int c = J; c <= K + 1; ++c) {
        for (int r = H; r <= I + 1; ++r) {
            // The last vertices lie past the patches, so load.cell must also answer for row I + 1
            // and column K + 1.
            const GridCell& g = load.cell(r, c);
            // Ground texture coordinates count back from the far edge: K = 11, c = 10 and a repeat
            // of 4 give u = 2 / 4 = 0.5. The lightmap stretches over span cells from the first row
            // and column; with a span of 8, two cells in along both gives 0.25 and 0.75. A higher
            // blend means a lower alpha.
            set_vertex(source, V(r, c), {float(r) * cell, float(c) * cell, 0.0f},
                       point_colour(g.red, g.green, g.blue, uint8_t(255 - g.blend)),
                       float(K - c + 1) / repeat, float(I - r + 1) / repeat, with_lightmap,
                       float(r - H) / span, 1.0f - float(c - J) / span);
        }
    }

    // The set drops its references when this function returns; the plane's materials carry on with
    // their own.
    TextureSet textures;
    int32_t t = source.add_triangles(int32_t(2 * patches.size()), 0);
    for (const GridPatch* p : patches) {
        const int r = p->row, c = p->column;
        const GridCell& g = load.cell(r, c);
        PlaneMaterial mat;
        mat.init();
        mat.set_ambient(default_colour);
        mat.blend_mode = blend_opaque;
        mat.filter_group = 1;
        mat.set_texture(0, textures.get(g.texture1_name));
        const bool second = g.texture2 != 0;
        if (second) {
            mat.set_texture(1, textures.get(g.texture2_name));
        }
        if (with_lightmap) {
            mat.shading_kind = second ? mode_two_lightmap : mode_one_lightmap;
            // The lightmap sits behind the ground textures, so a second one moves it from slot 1
            // to slot 2, where adapt_terrain_materials looks for it.
            mat.set_texture(second ? 2 : 1, lightmap);
        } else {
            mat.shading_kind = second ? mode_two : mode_one;
        }
        const int32_t m = intern_material(source, mat);
        triangles_of_cell(source, t, uint16_t(m), r, c, V(r, c), V(r + 1, c), V(r, c + 1),
                          V(r + 1, c + 1));
        t += 2;
    }
}

int build_terrain(const GroundSite& site, SectorGround& ground, GridLoad& load,
                  const char* cache_path)
{
    // Returns before a cache is opened, so a sector without patches writes none.
    if (load.patches.empty()) {
        return 0;
    }
    const bool usable = lightmaps_usable();
    const bool layered = load.layered != 0;
    Texture* default_lightmap =
        usable ? texture_mgr.load("lightmap_default", TextureMgr::load_plain, 0, 0) : nullptr;

    PlaneCacheWriter cache;
    if (cache_path && *cache_path) {
        // A layered build records whether the default lightmap was found, a grid build whether
        // lightmaps are usable.
        const int32_t flag = layered ? (default_lightmap ? 1 : 0) : (usable ? 1 : 0);
        cache.open(cache_path, flag, int32_t(site.scene_sectors.size()));
    }
    game_sys.refresh();

    // Patches of one scene sector follow each other, in the sector's order.
    struct Entry
    {
        int32_t position;
        const GridPatch* patch;
    };
    std::vector<Entry> order;
    order.reserve(load.patches.size());
    bool logged = false;
    for (const GridPatch& p : load.patches) {
        // Positions count from 1, which leaves 0 to mean no scene sector.
        const int32_t position = p.scene ? site.position_of(p.scene) : 0;
        if (!position) {
            if (!logged) {
                std::fprintf(stderr,
                             "Ground of sector %s: patches without a scene sector are left out\n",
                             site.sector_name);
                logged = true;
            }
            continue;
        }
        order.push_back({position, &p});
    }
    // A stable sort keeps the patches of one scene sector in the order of load.patches, and with
    // it the order in which their triangles and materials are added.
    std::stable_sort(order.begin(), order.end(),
                     [](const Entry& a, const Entry& b) { return a.position < b.position; });

    const float cell = float(std::max(site.cell_size, 1));
    const bool specular = specular_on();
    int built = 0;
    for (size_t g = 0; g < order.size();) {
        size_t end = g;
        int H = 32767, I = -1, J = 32767, K = -1;
        std::vector<const GridPatch*> group;
        // The entries are sorted by position, so a group ends at the first different one. The
        // bounds gathered here serve build_layer_plane; build_grid_plane finds its own from the
        // group.
        while (end < order.size() && order[end].position == order[g].position) {
            const GridPatch& p = *order[end].patch;
            group.push_back(&p);
            H = std::min<int>(H, p.row);
            I = std::max<int>(I, p.row);
            J = std::min<int>(J, p.column);
            K = std::max<int>(K, p.column);
            ++end;
        }
        const int32_t D = order[g].position;
        const GroundSceneSector& target = site.scene_sectors[size_t(D - 1)];
        SceneSector* scene = target.scene;
        g = end;

        Texture* lightmap = nullptr;
        if (usable) {
            std::string name = std::string(site.sector_name) + "_" + target.name;
            lightmap = texture_mgr.load(name.c_str(), TextureMgr::load_plain, 0, 0);
            // The default stands in with a reference added, so the release at the end of the loop
            // body is right for either lightmap.
            if (!lightmap && default_lightmap) {
                texture_mgr.add_ref(default_lightmap);
                lightmap = default_lightmap;
            }
        }
        // Width of the scene sector's box in whole cells, the stretch one lightmap covers: 1050
        // units with cells of 100 give 10.
        const float span = std::trunc((scene->box.max.x - scene->box.min.x) / cell);

        Plane source(lightmap ? 2 : 1, 0);
        source.init(0, 0, 0, 1);
        if (layered) {
            build_layer_plane(source, lightmap, H, J, I, K, load, ground, site, span);
        } else {
            build_grid_plane(source, lightmap, group, load, ground, site, span);
        }
        Box3 box{{1e30f, 1e30f, 1e30f}, {-1e30f, -1e30f, -1e30f}};
        Plane* plane = merge_terrain_plane(nullptr, source, site, load, box, layered);
        // build_grid_plane leaves one of four plain modes, and each has a specular twin. Layered
        // planes already went through adapt_terrain_materials during the merge.
        if (!layered && specular) {
            for (int32_t i = 0; i < plane->material_count; ++i) {
                PlaneMaterial& m = plane->materials[i];
                const int32_t mode = m.shading_kind;
                m.shading_kind = mode == 24   ? mode_two_specular
                                 : mode == 25 ? mode_one_lightmap_specular
                                 : mode == 26 ? mode_two_lightmap_specular
                                              : mode_one_specular;
                make_specular(m);
            }
            plane->set_specular(true);
        }
        plane->invalidate(0xFFFFFFFF);
        plane->sort_by_material(true);
        const Box3 bounds = plane_bounds(*plane);
        const D3DVECTOR centre{(bounds.min.x + bounds.max.x) / 2, (bounds.min.y + bounds.max.y) / 2,
                               (bounds.min.z + bounds.max.z) / 2};
        // The radius is half the box's diagonal: a box of 200 by 200 by 100 has half sides of 100,
        // 100 and 50, and the root of 22500 is 150.
        const float dx = bounds.max.x - centre.x, dy = bounds.max.y - centre.y,
                    dz = bounds.max.z - centre.z;
        plane->centre = centre;
        scene->set_plane(plane, centre, std::sqrt(dx * dx + dy * dy + dz * dz));
        ++built;
        // Written after the sort and the centre are in place, so the entry holds the finished
        // plane. A failed write gives up the cache alone; planes go on being built and registered.
        if (cache.is_open() && !cache.write_plane_entry(target.name, int16_t(D), *plane)) {
            cache.abandon();
        }
        if (lightmap) {
            texture_mgr.release(lightmap);
        }
        game_sys.refresh();
    }
    if (default_lightmap) {
        texture_mgr.release(default_lightmap);
    }
    if (cache.is_open() && !cache.finish()) {
        cache.abandon();
    }
    return built;
}

} // namespace terrain
