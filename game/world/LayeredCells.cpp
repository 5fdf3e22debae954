/*
 * Turns a rectangle of grid cells into one drawable ground plane. build_layer_plane first lays
 * down a shared lattice of vertices, then a fixed list of standard materials, and last walks the
 * cells, adding two triangles for the base and two more for each layer from the third on.
 * drawing_alphas works out how strongly a layer must cover what lies below it, and
 * vertex_with_alpha finds or makes the vertices that carry those values. Copies are appended
 * behind the lattice, so lattice indices hold while the cells are built.
 */
#include "world/LayeredCells.h"

#include "en3d/Plane.h"
#include "world/SectorGrid.h"
#include "world/TerrainPlane.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace terrain {

namespace {

constexpr uint32_t default_colour = 0xFFF0F0F0;
constexpr int32_t overlay_flag = 0x100; // the material's flag word: a blended layer
constexpr int alpha_reach = 4;

uint8_t alpha_of(Plane& plane, int32_t v)
{
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(plane.get_vertex(&stride));
    // Both formats keep the colour word after the position and the normal.
    uint32_t colour;
    // Alpha is the top byte of this word, the same byte set_alpha reaches as colour[3] on a
    // little-endian machine.
    std::memcpy(&colour, base + int64_t(v) * stride + 24, sizeof colour);
    return uint8_t(colour >> 24);
}

void set_alpha(Plane& plane, int32_t v, uint8_t alpha)
{
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(plane.get_vertex(&stride));
    uint8_t* colour = base + int64_t(v) * stride + 24;
    colour[3] = alpha;
}

// The diagonal alternates like a chessboard: cell (0, 0) is cut from corner 0 to corner 3, cell
// (0, 1) from corner 1 to corner 2. All four index orders run the same way round; a changed order
// must keep that, or its triangle faces the other way.
void cell_triangles(Plane& plane, uint16_t material, int r, int c, const int32_t corner[4])
{
    const int32_t t = plane.add_triangles(2, std::max<int32_t>(64, plane.primitive_count));
    // Corners: 0 (r, c), 1 (r, c + 1), 2 (r + 1, c), 3 (r + 1, c + 1).
    const auto v00 = uint16_t(corner[0]), v01 = uint16_t(corner[1]), v10 = uint16_t(corner[2]),
               v11 = uint16_t(corner[3]);
    if ((r + c) % 2 == 0) {
        plane.set_triangle(t, material, v00, v10, v11);
        plane.set_triangle(t + 1, material, v00, v11, v01);
    } else {
        plane.set_triangle(t, material, v00, v10, v01);
        plane.set_triangle(t + 1, material, v01, v10, v11);
    }
}

// A fresh material with the ground's ambient colour.
PlaneMaterial ground_material()
{
    PlaneMaterial m;
    m.init();
    m.set_ambient(default_colour);
    return m;
}

void make_opaque(PlaneMaterial& m, Texture* texture, Texture* lightmap)
{
    m.blend_mode = blend_opaque;
    m.filter_group = 1;
    m.shading_kind = lightmap ? mode_one_lightmap : mode_one;
    m.set_texture(0, texture);
    m.set_texture(1, lightmap);
}

void make_overlay(PlaneMaterial& m, Texture* texture, Texture* lightmap)
{
    m.blend_mode = blend_layer;
    m.options |= overlay_flag;
    m.filter_group = 2;
    m.shading_kind = lightmap ? mode_one_lightmap : mode_one;
    m.set_texture(0, texture);
    m.set_texture(1, lightmap);
}

} // namespace

// The search takes the first match in slot order, not the nearest: with 100 and 106 present, a
// request for 103 gets the 100. Once all three slots are filled a copy is still made but not
// remembered, so a later layer may copy again.
int32_t vertex_with_alpha(Plane& plane, VertexVariants& variants, uint8_t alpha)
{
    const int lo = std::max(int(alpha) - alpha_reach, 0);
    const int hi = std::min(int(alpha) + alpha_reach, 255);
    int free_slot = -1;
    for (int i = 0; i < 3; ++i) {
        const int32_t v = variants.vertex[i];
        if (v < 0) {
            if (free_slot < 0) {
                free_slot = i;
            }
            continue;
        }
        const int a = alpha_of(plane, v);
        if (a >= lo && a <= hi) {
            return v;
        }
    }
    const int32_t source = variants.vertex[0];
    // Triangles store 16-bit indices, so a full plane falls back on the lattice vertex with
    // whatever alpha it has. An unset lattice vertex comes back as -1.
    if (source < 0 || plane.vertex_count >= 65535) {
        return source;
    }
    // Room grows with the plane, so that many copies cost a few moves.
    const int32_t v = plane.add_vertices(1, std::max<int32_t>(64, plane.vertex_count));
    int32_t stride = 0;
    // The base address is fetched after the growth, which may have moved the array.
    auto* base = static_cast<uint8_t*>(plane.get_vertex(&stride));
    std::memcpy(base + int64_t(v) * stride, base + int64_t(source) * stride, size_t(stride));
    set_alpha(plane, v, alpha);
    if (free_slot >= 0) {
        variants.vertex[free_slot] = v;
    }
    return v;
}

// A weight is a layer's share of the final picture, but a drawn layer is dimmed by everything over
// it. So the corner is worked from the top layer down, and each weight is divided by what the
// layers above let through. Weights 55, 100 and 100 give layer 2 the alpha 100 and layer 1 100 /
// (155 / 255) = 164, cut to a whole number; seen through layer 2 that is about 100 again.
int drawing_alphas(const LayeredGridCell& cell, int16_t textures[4], int32_t alphas[4][4])
{
    const int n = cell.layer_count();
    for (int i = 0; i < 4; ++i) {
        textures[i] = i < n ? cell.textures[i] : int16_t(0);
        for (int k = 0; k < 4; ++k) {
            alphas[i][k] = 0;
        }
    }
    // The same pair of textures draws in the same order in every cell.
    if (n >= 2 && textures[1] < textures[0]) {
        std::swap(textures[0], textures[1]);
    }
    if (n >= 4 && textures[3] < textures[2]) {
        std::swap(textures[2], textures[3]);
    }
    for (int k = 0; k < 4; ++k) {
        for (int j = n - 1; j >= 1; --j) {
            // Weights are looked up by texture number, so the swaps above need not move them.
            float a = float(cell.layer_weight(textures[j], k));
            for (int m = j + 1; m < n; ++m) {
                // An alpha of 255 above lets nothing through, and dividing by that zero share is
                // skipped.
                if (alphas[m][k] < 255) {
                    a = float(int32_t(a / ((255.0f - float(alphas[m][k])) / 255.0f)));
                }
            }
            // A layer hidden almost wholly above would wrap past a byte.
            alphas[j][k] = std::min(int32_t(a), 255);
        }
    }
    return n;
}

void build_layer_plane(Plane& source, Texture* lightmap, int first_row, int first_column,
                       int last_row, int last_column, const GridLoad& load,
                       const SectorGround& ground, const GroundSite& site, float lightmap_span)
{
    const bool with_lightmap = lightmap != nullptr;
    source.clear();
    const int8_t format = with_lightmap ? 2 : 1;
    if (source.vertex_format != format) {
        source.convert_format(format);
    }
    // An empty request still leaves a cleared plane in the right vertex format.
    if (load.layered_cells.empty() || first_row > last_row || first_column > last_column) {
        return;
    }
    const int H = first_row, I = last_row, J = first_column, K = last_column;
    // There is one more line of vertices than of cells each way, stored column by column. Rows 10
    // to 12 and columns 5 to 6 give R = 4 and C = 3, and V(11, 6) is first + 4 + 1.
    const int R = I - H + 2;
    const int C = K - J + 2;
    const int32_t first = source.add_vertices(R * C, 0);
    auto V = [&](int r, int c) { return first + (c - J) * R + (r - H); };
    const float cell = float(std::max(site.cell_size, 1));
    const float repeat = float(std::max(ground.texture_repeat, 1));
    const float span = std::max(lightmap_span, 1.0f);
    // Both loops run one past the last cell, so layered_cell has to answer for that border row and
    // column too.
    for (int c = J; c <= K + 1; ++c) {
        for (int r = H; r <= I + 1; ++r) {
            const LayeredGridCell& g = load.layered_cell(r, c);
            // The starting alpha is what the first layer leaves over at the cell's own corner. A
            // weight of 200 gives 55, so a second layer of weight 55 there can use the lattice
            // vertex without a copy.
            const uint32_t colour = uint32_t(255 - g.weights[0][0]) << 24 | uint32_t(g.red) << 16 |
                                    uint32_t(g.green) << 8 | g.blue;
            const int32_t v = V(r, c);
            const D3DVECTOR pos{float(r) * cell, float(c) * cell, 0.0f};
            // Texture coordinates count back from the far edge: with K = 6 and a repeat of 2,
            // column 5 gets 1.0 and column 7 gets 0.
            const float u = float(K - c + 1) / repeat, t = float(I - r + 1) / repeat;
            if (with_lightmap) {
                auto* p = static_cast<PlaneVertex2*>(source.vertex_array(2)) + v;
                *p = {};
                p->pos = pos;
                p->normal = {0.0f, 0.0f, 1.0f};
                p->color = colour;
                p->uv[0][0] = u;
                p->uv[0][1] = t;
                p->uv[1][0] = float(r - H) / span;
                p->uv[1][1] = 1.0f - float(c - J) / span;
            } else {
                auto* p = static_cast<PlaneVertex1*>(source.vertex_array(1)) + v;
                *p = {pos, {0.0f, 0.0f, 1.0f}, colour, u, t};
            }
        }
    }

    TextureSet textures;
    // Texture numbers are 1-based; 0, the filler for missing layers, and numbers past the list
    // give no texture.
    auto texture_of = [&](int16_t number) -> Texture* {
        if (number < 1 || size_t(number) > ground.textures.size()) {
            return nullptr;
        }
        return textures.get(ground.textures[size_t(number - 1)].name);
    };
    // These fix the order in which the textures draw: cell materials equal
    // to them fold into them when merged.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < ground.textures.size(); ++i) {
            PlaneMaterial m = ground_material();
            if (pass == 0) {
                make_opaque(m, texture_of(int16_t(i + 1)), lightmap);
            } else {
                make_overlay(m, texture_of(int16_t(i + 1)), lightmap);
            }
            // Standard materials stay one a texture even where two are equal.
            const int32_t n = source.add_materials(1);
            source.materials[n].copy(m);
            m.release_textures();
        }
    }

    bool logged = false;
    for (int c = J; c <= K; ++c) {
        for (int r = H; r <= I; ++r) {
            const LayeredGridCell& g = load.layered_cell(r, c);
            int16_t layer[4];
            int32_t alpha[4][4];
            const int n = drawing_alphas(g, layer, alpha);
            if (n == 0) {
                if (!logged) {
                    std::fprintf(stderr, "Ground of sector %s: cells without a layer left out\n",
                                 site.sector_name);
                    logged = true;
                }
                continue;
            }
            // The variant lists last for one cell: its layers share copies, neighbouring cells do
            // not.
            VertexVariants corner[4];
            corner[0].vertex[0] = V(r, c);
            corner[1].vertex[0] = V(r, c + 1);
            corner[2].vertex[0] = V(r + 1, c);
            corner[3].vertex[0] = V(r + 1, c + 1);
            PlaneMaterial m = ground_material();
            m.blend_mode = blend_opaque;
            m.filter_group = 1;
            int32_t v[4];
            if (n == 1) {
                // These settings have to match make_opaque, or a one-layer cell would not equal
                // the standard material of its texture.
                m.shading_kind = with_lightmap ? mode_one_lightmap : mode_one;
                m.set_texture(0, texture_of(layer[0]));
                m.set_texture(1, lightmap);
                for (int k = 0; k < 4; ++k) {
                    v[k] = corner[k].vertex[0];
                }
            } else {
                // Two textures move the lightmap to slot 2. Only the second layer's alpha is
                // needed, since the first fills what the second leaves.
                m.shading_kind = with_lightmap ? mode_two_lightmap : mode_two;
                m.set_texture(0, texture_of(layer[0]));
                m.set_texture(1, texture_of(layer[1]));
                m.set_texture(2, lightmap);
                for (int k = 0; k < 4; ++k) {
                    v[k] = vertex_with_alpha(source, corner[k], uint8_t(alpha[1][k]));
                }
            }
            const int32_t base = intern_material(source, m);
            cell_triangles(source, uint16_t(base), r, c, v);
            for (int j = 2; j < n; ++j) {
                PlaneMaterial overlay = ground_material();
                make_overlay(overlay, texture_of(layer[j]), lightmap);
                const int32_t over = intern_material(source, overlay);
                for (int k = 0; k < 4; ++k) {
                    v[k] = vertex_with_alpha(source, corner[k], uint8_t(alpha[j][k]));
                }
                cell_triangles(source, uint16_t(over), r, c, v);
            }
        }
    }
}

} // namespace terrain
