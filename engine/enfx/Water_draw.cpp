// Water drawing: tile meshes, vertex colours, materials and their texture
// effects by light mode, the near-camera transparency of the world's water,
// the bump texture of pools, and the water array with its shared
// reflection targets.
#include "enfx/Water.h"

#include "en/GameSettings.h"
#include "en/services/WorldServices.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "enfx/TexEffect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Builds and updates what is drawn of each water. create_tile gives the current sector a plane and
// a material slot, then setup_material picks the shading and build_tile_mesh fills the vertex
// grid; refresh repeats the material and colour steps tile by tile. The per-tile methods work on
// current_tile and current_sector, so both are set first. Vertex alpha has two meanings: in pools
// zero marks a dry vertex, on other water it is the opacity that near_camera_pass fades.
// Reflection textures come from WaterArray's slots, while target_refs counts the stages inside one
// water that show them.
WaterArray water_array;

namespace {

constexpr float uv_scale = 0.78125f / 1600.0f; // the texture repeats every 2048 units
// Half the side of the square of vertices that near_camera_pass touches. It equals the widest fade
// radius there; a smaller value would cut the fade off at the square's edge.
constexpr float near_radius = 4000.0f;
constexpr int32_t effect_mode = 0x1000000;

uint32_t bgra(uint32_t r, uint32_t g, uint32_t b, uint32_t a)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

bool starts_own(const char* name)
{
    return (name[0] == 's' || name[0] == 'S') && name[1] == '_';
}

IDirect3DTexture9* object_of(Texture* t)
{
    if (auto* b = dynamic_cast<TextureBasic*>(t))
        return b->texture;
    if (auto* r = dynamic_cast<TextureTarget*>(t))
        return r->texture;
    if (auto* u = dynamic_cast<TextureBump*>(t))
        return u->texture;
    return nullptr;
}

} // namespace

int water_light_mode()
{
    return std::min<int>(game_settings.cfg.water_quality, 3);
}

bool water_lighting_flag()
{
    return game_settings.cfg.bump_water != 0;
}

void Water::create_tile()
{
    SceneSector* s = current_sector;
    if (!s)
        return;
    Plane* p = new Plane(1, 1);
    p->init(0, 0, 0, 1);
    const int32_t m = p->add_materials(1);
    // The slot is stored and the plane handed to the sector before setup_material runs, because
    // that method looks both up again through current_tile.
    material_slots[static_cast<size_t>(current_tile)] = m;
    const Box3& b = s->box;
    const D3DVECTOR centre{(b.min.x + b.max.x) * 0.5f, (b.min.y + b.max.y) * 0.5f,
                           (b.min.z + b.max.z) * 0.5f};
    const float rx = (b.max.x - b.min.x) * 0.5f, ry = (b.max.y - b.min.y) * 0.5f,
                rz = (b.max.z - b.min.z) * 0.5f;
    s->set_plane(p, centre, std::sqrt(rx * rx + ry * ry + rz * rz));
    setup_material();
    build_tile_mesh();
    int32_t w, h;
    tile_size(current_tile, w, h);
    velocities[static_cast<size_t>(current_tile)].assign(static_cast<size_t>(w * h), 0.0f);
}

void Water::build_tile_mesh()
{
    SceneSector* s = current_sector;
    Plane* p = s ? s->plane : nullptr;
    if (!p)
        return;
    // The sector's box stands without the offset while the mesh is built.
    Box3 b = s->box;
    b.min.x -= offset.x, b.max.x -= offset.x;
    b.min.y -= offset.y, b.max.y -= offset.y;
    int32_t w, h;
    tile_size(current_tile, w, h);
    // One cell needs two vertices each way, and the divisions below need w and h above 1. The
    // upper limit keeps vertex indices within the 16 bits given to set_triangle; a full tile of 50
    // cells has 51 * 51 = 2601 vertices.
    if (w < 2 || h < 2 || w * h > 65535)
        return;
    const float dx = (b.max.x - b.min.x) / static_cast<float>(w - 1);
    const float dy = (b.max.y - b.min.y) / static_cast<float>(h - 1);
    if (p->vertex_format != 1)
        p->convert_format(1);
    const int32_t first = p->add_vertices(w * h, 0);
    auto* v = static_cast<PlaneVertex1*>(p->vertex_array(1)) + first;
    const int mode = water_light_mode();
    // near_camera_pass chooses its lowest alpha by the same cases, so a change here belongs there
    // too.
    if (interactive)
        wet_alpha = mode == 0 ? 160 : mode >= 2 ? 112 : water_lighting_flag() ? 176 : 160;
    const float u0 = (b.min.x - min.x) * uv_scale, u1 = (b.max.x - min.x) * uv_scale;
    const float v0 = (b.min.y - min.y) * uv_scale, v1 = (b.max.y - min.y) * uv_scale;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            PlaneVertex1& q = v[j * w + i];
            q.pos = {static_cast<float>(i) * dx + b.min.x + offset.x,
                     static_cast<float>(j) * dy + b.min.y + offset.y, b.max.z};
            q.normal = {0.0f, 0.0f, 1.0f};
            // A pool starts dry everywhere, with alpha 0. Other water starts opaque;
            // set_vertex_colours replaces the colour part at the end of this method.
            q.color = interactive ? 0u : bgra(255, 255, 255, 255);
            q.u = u0 + (u1 - u0) * static_cast<float>(i) / static_cast<float>(w - 1);
            q.v = v0 + (v1 - v0) * static_cast<float>(j) / static_cast<float>(h - 1);
        }
    const int32_t tris = p->add_triangles(2 * (w - 1) * (h - 1), 0);
    const auto mat = static_cast<uint16_t>(material_slots[static_cast<size_t>(current_tile)]);
    int32_t n = tris;
    for (int32_t j = 0; j + 1 < h; ++j)
        for (int32_t i = 0; i + 1 < w; ++i) {
            // Two triangles per cell, wound the same way. With first 0 and w 51 the first cell
            // gives 0, 1, 51 and 1, 52, 51.
            const auto k = static_cast<uint16_t>(first + j * w + i);
            const auto kw = static_cast<uint16_t>(k + w);
            p->set_triangle(n++, mat, k, static_cast<uint16_t>(k + 1), kw);
            p->set_triangle(n++, mat, static_cast<uint16_t>(k + 1), static_cast<uint16_t>(kw + 1),
                            kw);
        }
    // The mesh is filled in format 1 but has to leave here in format 2, since set_vertex_colours
    // and the later passes read PlaneVertex2.
    p->convert_format(2);
    p->create_buffers();
    p->invalidate(Plane::changed_vertices | Plane::changed_primitives | Plane::changed_materials);
    p->sort_by_material(true);
    set_vertex_colours();
}

void Water::set_vertex_colours()
{
    int32_t w, h;
    PlaneVertex2* v = tile_vertices(current_tile, w, h);
    if (!v)
        return;
    const int mode = water_light_mode();
    uint32_t rgb;
    if (mode >= 2)
        rgb = bgra(255, 255, 255, 0);
    else if (interactive && tint)
        rgb = bgra(67, 133, 214, 0);
    else
        rgb = bgra(65, 80, 51, 0);
    // A pool keeps its alpha, which holds the wet flag. Other water goes back to full opacity,
    // which also wipes the fade of near_camera_pass.
    for (int32_t k = 0; k < w * h; ++k)
        v[k].color = interactive ? (v[k].color & 0xFF000000u) | rgb : rgb | 0xFF000000u;
    Plane* p = tile_plane(current_tile);
    p->invalidate(Plane::changed_vertices);
    p->create_buffers();
    p->sort_by_material(true);
}

void Water::release_target()
{
    if (target_refs <= 0)
        return;
    // The water took a single use of the slot however many stages show the target, so only the
    // last stage reference gives the slot back.
    if (--target_refs == 0 && target) {
        water_array.release_target(target_slot);
        target = nullptr;
        target_slot = -1;
    }
}

void Water::setup_material()
{
    release_target();
    Plane* p = tile_plane(current_tile);
    const int32_t slot =
        current_tile < tile_count ? material_slots[static_cast<size_t>(current_tile)] : -1;
    if (!p || slot < 0 || slot >= p->material_count)
        return;
    PlaneMaterial& m = p->materials[slot];
    m.release_textures();
    m.init();
    m.blend_mode = tint ? 15 : 10;
    m.pass = 2;
    m.options |= 0x100;

    const int mode = water_light_mode();
    const bool lighting = water_lighting_flag();
    char suffixed[72];
    // In mode 3 a texture named sea asks for the effect seaRH, in mode 2 for seaR; below that no
    // suffixed effect is looked up. The buffer fits a 63-character name, two letters and the
    // terminator.
    std::snprintf(suffixed, sizeof suffixed, "%s%s", texture,
                  mode == 3   ? "RH"
                  : mode == 2 ? "R"
                              : "");
    const int32_t with_suffix = mode >= 2 ? texture_effect_res.find(suffixed) : 0;
    bool fallback_or_basic = false;

    auto use = [&](int32_t effect) { m.shading_kind = effect | effect_mode; };
    // The stages of an effect's first layer: projected stages show the
    // reflection target, the others their named textures.
    auto load_stages = [&](int32_t effect) {
        const TextureEffectRecord* e = texture_effect_res.get(effect);
        if (!e)
            return;
        for (int s = 0; s < e->layer_stage_count[0] && s < PlaneMaterial::texture_slots; ++s) {
            if (e->project[0][s]) {
                m.set_blend(0, 1.0f);
                if (p->has_alpha())
                    p->sector_attach();
                // The first projected stage takes a shared slot by the height of the sector box's
                // lower side; further stages only raise the count. When all slots serve other
                // heights, target stays null and target_refs 0, so there is nothing to give back.
                if (!target) {
                    target = water_array.get_target(current_sector->box.min.z, target_slot);
                    target_refs = target ? 1 : 0;
                } else {
                    ++target_refs;
                }
                m.set_texture(s, target);
            } else if (e->texture[0][s][0]) {
                Texture* t = texture_mgr.load(e->texture[0][s], TextureMgr::load_plain, 0, 0);
                m.set_texture(s, t);
                if (t)
                    texture_mgr.release(t);
            }
        }
    };
    auto pool_fallback = [&] {
        Texture* t = texture_mgr.load("waterpool", TextureMgr::load_plain, 0, 0);
        m.set_texture(0, t);
        if (t)
            texture_mgr.release(t);
        if (const int32_t e = texture_effect_res.find("WaterNormal"))
            use(e);
        fallback_or_basic = true;
    };

    // The order of these cases matters: a name starting with s_ comes before the pool test, so
    // even a pool gets its own effect that way. A suffixed effect is preferred to the plain one,
    // and with neither the shading stays as init left it.
    if (starts_own(texture)) {
        const int32_t plain = with_suffix ? 0 : texture_effect_res.find(texture);
        if (with_suffix) {
            use(with_suffix);
            load_stages(with_suffix);
        } else if (plain) {
            use(plain);
        }
    } else if (interactive) {
        pool_fallback();
    } else if (mode == 1) {
        if (const int32_t e = texture_effect_res.find("WaterBump"))
            use(e);
        fallback_or_basic = true;
    } else if (lighting) {
        m.set_texture(0, nullptr);
        Texture* sm = texture_mgr.load(sphere_map, TextureMgr::load_cube, 0, 0);
        m.set_texture(1, sm);
        if (sm)
            texture_mgr.release(sm);
        // The plain effect counts only when a sphere map is named and no suffixed effect exists. A
        // sphere map without either effect gives kind 14, and no sphere map the pool look.
        const int32_t plain = !with_suffix && sphere_map[0] ? texture_effect_res.find(texture) : 0;
        if (with_suffix) {
            use(with_suffix);
            m.blend_mode = 15;
            load_stages(with_suffix);
        } else if (plain) {
            use(plain);
        } else if (sphere_map[0]) {
            m.shading_kind = 14;
        } else {
            pool_fallback();
        }
    } else if (with_suffix && mode >= 2) {
        m.shading_kind = 0x20010;
        m.blend_mode = 15;
        load_stages(with_suffix);
        // load_stages may already hold the target; asking again would take a second use of the
        // slot that release_target does not return. Stage 0 then shows the target, whatever
        // load_stages put there.
        if (!target) {
            target = water_array.get_target(current_sector->box.min.z, target_slot);
            target_refs = target ? 1 : 0;
        }
        m.set_texture(0, target);
    } else {
        pool_fallback();
    }
    // Mode 2 needs the lighting flag and a choice other than the pool look or the mode 1 branch;
    // for s_ names the flag alone decides.
    p->set_reflection_mode(!fallback_or_basic && lighting ? 2 : 0);
    p->invalidate(Plane::changed_materials);
    p->create_buffers();
    p->sort_by_material(true);
}

void Water::flatten_normals()
{
    int32_t w, h;
    PlaneVertex2* v = tile_vertices(current_tile, w, h);
    if (!v)
        return;
    for (int32_t k = 0; k < w * h; ++k)
        if (v[k].color >> 24)
            v[k].normal = {0.0f, 0.0f, 1.0f};
}

void Water::refresh_tile()
{
    release_target();
    setup_material();
    set_vertex_colours();
    const int mode = water_light_mode();
    if (mode == 2 || mode == 3)
        flatten_normals();
}

void Water::refresh()
{
    for (int32_t t = 0; t < tile_count; ++t) {
        if (!tile_sectors[static_cast<size_t>(t)])
            continue;
        // The tile methods find their work through these two members, which are left on the last
        // tile that has a sector.
        current_tile = t;
        current_sector = tile_sectors[static_cast<size_t>(t)];
        refresh_tile();
    }
    // Recolouring has wiped the fade, so the stored position is forgotten to let near_camera_pass
    // run again for a camera that stands still.
    near_camera_pos = {0.0f, 0.0f, 0.0f};
}

// Makes the square around the last camera position opaque again, then gives the vertices around
// the new one an alpha by distance. Alpha is written without a wet test, so this is only for water
// whose alpha is plain opacity; in a pool it would turn dry vertices wet.
void Water::near_camera_pass()
{
    float cam[3];
    if (!world_services().view_camera_position(cam))
        return;
    const D3DVECTOR P{cam[0], cam[1], cam[2]};
    // Height is not compared: a camera moving straight up or down keeps its old fade until it also
    // moves sideways.
    if (P.x == near_camera_pos.x && P.y == near_camera_pos.y)
        return;
    int32_t w, h;
    PlaneVertex2* v = tile_vertices(current_tile, w, h);
    if (!v)
        return;
    auto near = [](const D3DVECTOR& a, const D3DVECTOR& b) {
        return std::fabs(a.x - b.x) <= near_radius && std::fabs(a.y - b.y) <= near_radius;
    };
    if (near_camera_valid) {
        for (int32_t k = 0; k < w * h; ++k)
            if (near(v[k].pos, near_camera_pos))
                v[k].color |= 0xFF000000u;
        near_camera_valid = 0;
    }
    const Box3& b = current_sector->box;
    // Out of reach of this tile. Vertices restored above must still be marked as changed, and
    // near_camera_pos keeps its old value because no new fade was drawn.
    if (P.x < b.min.x - near_radius || P.x > b.max.x + near_radius || P.y < b.min.y - near_radius ||
        P.y > b.max.y + near_radius) {
        tile_plane(current_tile)->invalidate(Plane::changed_vertices);
        return;
    }
    const float above = P.z - b.max.z;
    // The fade reaches further the higher the camera is: 2000 units at or below the surface, 3000
    // at 200 above it, 4000 from 400 up.
    const float R = above >= 400.0f ? 4000.0f
                    : above <= 0.0f ? 2000.0f
                                    : above * 2000.0f / 400.0f + 2000.0f;
    const int mode = water_light_mode();
    const float A = mode == 0               ? 160.0f
                    : mode >= 2             ? 112.0f
                    : water_lighting_flag() ? 176.0f
                                            : 160.0f;
    const int32_t px = static_cast<int32_t>(P.x), py = static_cast<int32_t>(P.y);
    for (int32_t k = 0; k < w * h; ++k) {
        if (!near(v[k].pos, P))
            continue;
        const double qx = static_cast<int32_t>(v[k].pos.x) - px;
        const double qy = static_cast<int32_t>(v[k].pos.y) - py;
        const double q = qx * qx + qy * qy;
        uint32_t alpha = 255;
        // Within 1000 units alpha is A, then it rises linearly to 255 at R. In mode 0 with R 3000,
        // a vertex 2000 away gets 1000 * 95 / 2000 + 160 = 207.5, stored as 207. Corners of the
        // square beyond R get 255.
        if (q <= 1000000.0)
            alpha = static_cast<uint32_t>(A);
        else if (q < double(R) * R)
            alpha = static_cast<uint32_t>((std::sqrt(q) - 1000.0) * (255.0 - A) / (R - 1000.0) + A);
        v[k].color = (v[k].color & 0x00FFFFFFu) | (std::min<uint32_t>(alpha, 255) << 24);
    }
    tile_plane(current_tile)->invalidate(Plane::changed_vertices);
    near_camera_pos = P;
    near_camera_valid = 1;
}

// Gathers slopes and wet flags from the tiles into one grid for the whole surface, then writes
// each texel as a signed x and y slope averaged over the four corners of its cell.
void Water::update_bump_texture()
{
    // These count cells, not vertices. A width of 1600 with cell 32 gives W 50: vertex columns run
    // from 0 to 50, column 50 is skipped below, and 49 texels are filled across.
    const int32_t W = static_cast<int32_t>(std::ceil((max.x - min.x) / static_cast<float>(cell)));
    const int32_t H = static_cast<int32_t>(std::ceil((max.y - min.y) / static_cast<float>(cell)));
    if (W <= 1 || H <= 1)
        return;
    // A cell of 32 gives 128 / 64 = 2, so a height difference of 10 between a vertex's two
    // neighbours becomes 20.
    const float k = 128.0f / std::floor(2.0f * static_cast<float>(cell));
    std::vector<float> sx(static_cast<size_t>(W * H)), sy(static_cast<size_t>(W * H));
    std::vector<uint8_t> wet(static_cast<size_t>(W * H));
    Texture* bump = nullptr;
    for (int32_t t = 0; t < tile_count; ++t) {
        int32_t w, h;
        PlaneVertex2* v = tile_vertices(t, w, h);
        if (!v)
            continue;
        if (!bump) {
            const Plane* p = tile_plane(t);
            const int32_t slot = material_slots[static_cast<size_t>(t)];
            if (slot >= 0 && slot < p->material_count)
                bump = p->materials[slot].textures[0];
        }
        const int32_t col = t % tiles_x, row = t / tiles_x;
        int32_t we = 0, he = 0, wn = 0, hn = 0;
        const int32_t east = east_of(t), north = north_of(t);
        PlaneVertex2* ve = east >= 0 ? tile_vertices(east, we, he) : nullptr;
        PlaneVertex2* vn = north >= 0 ? tile_vertices(north, wn, hn) : nullptr;
        // A tile's first row and column repeat the border of the tile before it, so they are read
        // only at the edge of the surface. Column 50 comes from tile 0, and tile 1 starts with i
        // 1, which is column 51.
        for (int32_t j = row ? 1 : 0; j < h; ++j)
            for (int32_t i = col ? 1 : 0; i < w; ++i) {
                const int32_t gx = col * tile_cells + i, gy = row * tile_cells + j;
                if (gx >= W || gy >= H)
                    continue;
                const size_t g = static_cast<size_t>(gy * W + gx);
                const PlaneVertex2& q = v[j * w + i];
                wet[g] = static_cast<uint8_t>(q.color >> 24);
                if (!wet[g])
                    continue;
                const float z = q.pos.z;
                // Inner vertices use both neighbours. On the last column the next height is column
                // 1 of the east tile, since its column 0 is this same vertex; without that tile
                // the step back to the previous column serves. Rows do the same with the north
                // tile.
                if (i == 0)
                    sx[g] = k * (v[j * w + 1].pos.z - z);
                else if (i < w - 1)
                    sx[g] = k * (v[j * w + i + 1].pos.z - v[j * w + i - 1].pos.z);
                else
                    sx[g] = ve && we > 1 && j < he ? k * (ve[j * we + 1].pos.z - z)
                                                   : k * (z - v[j * w + i - 1].pos.z);
                if (j == 0)
                    sy[g] = k * (v[w + i].pos.z - z);
                else if (j < h - 1)
                    sy[g] = k * (v[(j + 1) * w + i].pos.z - v[(j - 1) * w + i].pos.z);
                else
                    sy[g] = vn && hn > 1 && i < wn ? k * (vn[wn + i].pos.z - z)
                                                   : k * (z - v[(j - 1) * w + i].pos.z);
            }
    }
    IDirect3DTexture9* object = object_of(bump);
    D3DLOCKED_RECT locked{};
    if (!object || FAILED(object->LockRect(0, &locked, nullptr, 0)) || !locked.pBits)
        return;
    D3DSURFACE_DESC desc{};
    object->GetLevelDesc(0, &desc);
    const int32_t tw = std::min<int32_t>(W - 1, static_cast<int32_t>(desc.Width));
    const int32_t th = std::min<int32_t>(H - 1, static_cast<int32_t>(desc.Height));
    // Cells with a dry corner are skipped below and must read as flat, so all texels, two bytes
    // each, are zeroed first. Rows lie Pitch bytes apart, which can be more than their texels
    // fill.
    for (uint32_t y = 0; y < desc.Height; ++y)
        std::memset(static_cast<uint8_t*>(locked.pBits) + y * static_cast<uint32_t>(locked.Pitch),
                    0, std::min<size_t>(static_cast<size_t>(locked.Pitch), desc.Width * 2u));
    for (int32_t y = 0; y < th; ++y)
        for (int32_t x = 0; x < tw; ++x) {
            const size_t a = static_cast<size_t>(y * W + x), b = a + 1,
                         c = a + static_cast<size_t>(W), d = c + 1;
            if (!wet[a] || !wet[b] || !wet[c] || !wet[d])
                continue;
            auto* texel = static_cast<int8_t*>(locked.pBits) + y * locked.Pitch + x * 2;
            const float ax = (sx[a] + sx[b] + sx[c] + sx[d]) * 0.25f;
            const float ay = (sy[a] + sy[b] + sy[c] + sy[d]) * 0.25f;
            // Limited before the cast, because converting a float outside the range of int8_t is
            // undefined; steep slopes saturate instead.
            texel[0] = static_cast<int8_t>(std::clamp(ax, -128.0f, 127.0f));
            texel[1] = static_cast<int8_t>(std::clamp(ay, -128.0f, 127.0f));
        }
    object->UnlockRect(0);
}

// ---- the array

int32_t WaterArray::add(const WaterDef& def)
{
    auto* w = new Water;
    // The water joins the list before init, so its number is its position. Removed waters keep
    // their place: after adding three and removing the second, the next one is number 4.
    waters.push_back(w);
    w->number = count();
    w->init(def);
    return w->number;
}

Water* WaterArray::get(int32_t n) const
{
    return n >= 1 && n <= count() ? waters[static_cast<size_t>(n - 1)] : nullptr;
}

void WaterArray::remove(int32_t n)
{
    Water* w = get(n);
    if (!w)
        return;
    // The destructor calls free again, so free has to stand a second call. The place is emptied
    // rather than erased, which keeps the other waters' numbers valid.
    w->free();
    delete w;
    waters[static_cast<size_t>(n - 1)] = nullptr;
}

void WaterArray::clear()
{
    for (int32_t n = count(); n >= 1; --n)
        remove(n);
    waters.clear();
}

void WaterArray::clear_slots()
{
    for (Slot*& s : slots) {
        delete s;
        s = nullptr;
    }
}

void WaterArray::process()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Water* w = get(n))
            w->process();
}

void WaterArray::refresh_all()
{
    for (Water* w : waters)
        if (w)
            w->refresh();
}

int32_t WaterArray::find_at(const D3DVECTOR& p, float margin) const
{
    for (int32_t n = count(); n >= 1; --n) {
        const Water* w = get(n);
        if (w && p.x >= w->min.x - margin && p.x <= w->max.x + margin && p.y >= w->min.y - margin &&
            p.y <= w->max.y + margin)
            return n;
    }
    return 0;
}

// Heights are compared with the one that opened the slot, not with later users: with a slot at 0,
// a height of 8 shares it, but 16 opens another. Each use of a textured slot holds one texture
// reference, which release_target drops again.
Texture* WaterArray::get_target(float h, int32_t& slot)
{
    slot = -1;
    for (int i = 0; i < slot_count; ++i)
        if (slots[i] && std::fabs(slots[i]->height - h) <= share_distance) {
            ++slots[i]->uses;
            if (slots[i]->texture)
                texture_mgr.add_ref(slots[i]->texture);
            slot = i;
            return slots[i]->texture;
        }
    for (int i = 0; i < slot_count; ++i) {
        if (slots[i])
            continue;
        TextureTarget* t = texture_mgr.create_target();
        if (t && !t->create(1024, 1024, 1, 0)) {
            texture_mgr.release(t);
            t = nullptr;
        }
        // Cleared to opaque black so that a water drawn before its first reflection shows no
        // undefined content. GetRenderTarget and GetSurfaceLevel each add a reference, hence the
        // two Release calls, and the device gets its previous target back.
        if (t && sys3d.device && t->texture) {
            IDirect3DDevice9* dev = sys3d.device;
            IDirect3DSurface9* old = nullptr;
            IDirect3DSurface9* surface = nullptr;
            dev->GetRenderTarget(0, &old);
            if (SUCCEEDED(t->texture->GetSurfaceLevel(0, &surface)) && surface) {
                dev->SetRenderTarget(0, surface);
                dev->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL,
                           0xff000000, 1.0f, 0);
                surface->Release();
            }
            if (old) {
                dev->SetRenderTarget(0, old);
                old->Release();
            }
        }
        slots[i] = new Slot{t, h, 1};
        slot = i;
        return t;
    }
    // Every slot serves another height: this water draws without reflection.
    return nullptr;
}

void WaterArray::release_target(int32_t slot)
{
    if (slot < 0 || slot >= slot_count || !slots[slot])
        return;
    Slot* s = slots[slot];
    if (s->texture)
        texture_mgr.release(s->texture);
    if (--s->uses <= 0) {
        delete s;
        slots[slot] = nullptr;
    }
}
