// Static lighting of a sector's planes: the sector's static lights baked
// into the vertex colours once, when the plane is built.
#include "en3d/SceneSector.h"

#include "en3d/Actor.h"
#include "en3d/Frame.h"
#include "en3d/Light.h"
#include "en3d/Plane.h"
#include "en3d/VecMath.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Where a format keeps its position, normal (-1 none) and colour.
struct ColourLayout
{
    int stride, normal, colour;
};

bool layout_of(int format, ColourLayout& out)
{
    switch (format) {
    case 1:
        out = {36, 12, 24};
        return true;
    case 2:
        out = {68, 12, 24};
        return true;
    case 4:
        out = {24, -1, 12};
        return true;
    case 5:
        out = {72, 12, 24};
        return true;
    case 7:
        // Format 7 is the two-bone vertex, with positions at 0 and 12, normals at 24 and 36, bone
        // indices at 48 and weights at 52. The 0 for the normal is not read as an offset, since
        // light_plane blends that normal itself.
        out = {72, 0, 60};
        return true;
    case 8:
        out = {40, -1, 28};
        return true;
    default:
        return false;
    }
}

struct UsableLight
{
    const Light* light;
    D3DVECTOR at; // direction to the light or its position, plane space
    float range_sq;
};

// Scales a colour channel by a material's channel / 255, truncated.
uint8_t scaled(uint8_t c, uint32_t material_word, int shift)
{
    // Integer arithmetic: 200 with a material channel of 128 gives 25600 / 255 = 100, and 255
    // leaves the channel unchanged.
    return static_cast<uint8_t>(c * ((material_word >> shift) & 0xFF) / 255);
}

} // namespace

// Works in two passes: it picks the lights that count and brings them into the space of the
// vertices, then sets each vertex to the base colour and adds the lights one by one. Starting from
// the base means a second call replaces the earlier result instead of adding to it. Alpha stays as
// stored.
void SceneSector::light_plane(Plane* p, uint32_t base_colour)
{
    ColourLayout lay;
    if (!p || !layout_of(p->vertex_format, lay)) {
        return;
    }
    const bool skinned = p->vertex_format == 7;
    D3DMATRIX world = matrix_identity();
    if (p->frames) {
        p->frames->update(true);
        world = p->frames->world;
    }
    D3DMATRIX inverse;
    vecmath::matrix_inverse(inverse, world);
    // Bones move skinned vertices into world space, so the lights stay there too. For other planes
    // each light is taken into plane space once, which saves moving every vertex.
    const bool keep_world = p->world_space || skinned;

    std::vector<UsableLight> usable;
    for (Light* l : lights) {
        if (!(l->intensity > 0.0f) || !l->forced || !l->enabled || !l->is_enabled()) {
            continue;
        }
        l->update();
        D3DVECTOR pos = l->position;
        if (l->frame) {
            l->frame->update(true);
            matrix_get_pos(pos, l->frame->world);
            // The light's own position is overwritten from its frame, an effect that outlasts the
            // bake.
            l->position = pos;
        }
        UsableLight u{l, {0, 0, 0}, l->range * l->range};
        if (l->type == Light::type_point) {
            // Drops the light when its sphere and the actor's do not touch. With radius 3 and
            // range 10 the reach is 13, so a light 14 away goes, as 196 is over 169.
            if (p->frame_mode == 4 && p->actor) {
                D3DVECTOR c;
                float r = 0.0f;
                p->actor->get_bounding_sphere(c, r, true);
                D3DVECTOR d;
                vector_subtract(d, c, pos);
                const float reach = r + l->range;
                if (d.x * d.x + d.y * d.y + d.z * d.z > reach * reach) {
                    continue;
                }
            }
            u.at = pos;
            if (!keep_world) {
                vecmath::point_transform(u.at, inverse);
            }
        } else if (l->type == Light::type_directional) {
            u.at = {-l->d3d.Direction.x, -l->d3d.Direction.y, -l->d3d.Direction.z};
            if (!keep_world) {
                vecmath::vector_transform(u.at, inverse);
            }
        }
        usable.push_back(u);
        // Lights past the 256th usable one add nothing to the plane.
        if (usable.size() == 256) {
            break;
        }
    }

    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(p->get_vertex(&stride));
    if (!base || p->vertex_count <= 0) {
        return;
    }
    stride = lay.stride;
    // The base colour has red in its low byte: 0x00302010 gives red 0x10, green 0x20 and blue
    // 0x30, the reverse of the material words.
    const uint8_t rgb[3] = {static_cast<uint8_t>(base_colour & 0xFF),
                            static_cast<uint8_t>((base_colour >> 8) & 0xFF),
                            static_cast<uint8_t>((base_colour >> 16) & 0xFF)};
    // Colours are stored blue, green, red, alpha.
    auto set_base = [&](uint8_t* c) {
        c[0] = rgb[2];
        c[1] = rgb[1];
        c[2] = rgb[0];
    };
    // With no lights the normals, bones and materials are not needed, but the base colour must
    // still be written and the plane invalidated.
    if (usable.empty()) {
        for (int32_t v = 0; v < p->vertex_count; ++v) {
            set_base(base + static_cast<std::size_t>(v) * static_cast<std::size_t>(stride) +
                     lay.colour);
        }
        p->invalidate(2);
        return;
    }

    // Kept from vertex to vertex: one found in no range or triangle takes the material of the
    // vertex before it. Until the first match it is -1, which means no scaling by material.
    int material = -1;
    for (int32_t v = 0; v < p->vertex_count; ++v) {
        uint8_t* vx = base + static_cast<std::size_t>(v) * static_cast<std::size_t>(stride);
        D3DVECTOR pos, normal{0, 0, 0};
        std::memcpy(&pos, vx, sizeof pos);
        if (skinned) {
            D3DVECTOR a, b, pa, pb;
            std::memcpy(&a, vx, sizeof a);
            std::memcpy(&b, vx + 12, sizeof b);
            uint16_t bone[2];
            float weight[2];
            std::memcpy(bone, vx + 48, sizeof bone);
            std::memcpy(weight, vx + 52, sizeof weight);
            // The stored index is three times the frame's number, so 6 means frame 2. An index
            // past the last frame uses the plane's world matrix instead of reading beyond the
            // array.
            const int fa = bone[0] / 3, fb = bone[1] / 3;
            const D3DMATRIX& ma = fa < p->frame_count ? p->frames[fa].world : world;
            const D3DMATRIX& mb = fb < p->frame_count ? p->frames[fb].world : world;
            vecmath::point_transform(pa, a, ma);
            vecmath::point_transform(pb, b, mb);
            pos = {weight[0] * pa.x + weight[1] * pb.x, weight[0] * pa.y + weight[1] * pb.y,
                   weight[0] * pa.z + weight[1] * pb.z};
            // The normals of the two bone-relative positions, not the positions.
            D3DVECTOR na, nb;
            std::memcpy(&na, vx + 24, sizeof na);
            std::memcpy(&nb, vx + 36, sizeof nb);
            vecmath::vector_transform(na, ma);
            vecmath::vector_transform(nb, mb);
            normal = {weight[0] * na.x + weight[1] * nb.x, weight[0] * na.y + weight[1] * nb.y,
                      weight[0] * na.z + weight[1] * nb.z};
            vecmath::vector_normalize(normal);
        } else if (lay.normal >= 0) {
            std::memcpy(&normal, vx + lay.normal, sizeof normal);
        }

        if (p->material_count == 1) {
            material = 0;
        } else if (p->material_count > 1) {
            if (p->material_vertex_ranges) {
                for (int32_t m = 0; m < p->material_count; ++m) {
                    if (v >= p->material_vertex_ranges[m * 2] &&
                        v <= p->material_vertex_ranges[m * 2 + 1]) {
                        material = m;
                        break;
                    }
                }
            } else {
                // Without ranges the first triangle that uses the vertex decides, so a vertex
                // shared by two materials takes the earlier triangle's.
                for (int32_t t = 0; t < p->primitive_count; ++t) {
                    const PlanePrimitive& tri = p->indices[t];
                    if (tri.a == v || tri.b == v || tri.c == v) {
                        material = p->primitive_materials ? p->primitive_materials[t] : 0;
                        break;
                    }
                }
            }
        }
        const PlaneMaterial* mat =
            material >= 0 && material < p->material_count ? &p->materials[material] : nullptr;

        uint8_t* colour = vx + lay.colour;
        set_base(colour);
        for (const UsableLight& u : usable) {
            const Light* l = u.light;
            float f = 1.0f;
            uint8_t c[3] = {l->colour.r, l->colour.g, l->colour.b};
            auto scale_by = [&](uint32_t word) {
                // The material word holds red at bits 16-23, green 8-15, blue 0-7.
                c[0] = scaled(c[0], word, 16);
                c[1] = scaled(c[1], word, 8);
                c[2] = scaled(c[2], word, 0);
            };
            // Ambient light needs no normal, so it also reaches formats 4 and 8, which the
            // directional and point branches skip.
            if (l->type == Light::type_ambient) {
                f = l->intensity;
                if (mat) {
                    scale_by(mat->ambient);
                }
            } else if (l->type == Light::type_directional) {
                if (lay.normal < 0 && !skinned) {
                    continue;
                }
                f = (normal.x * u.at.x + normal.y * u.at.y + normal.z * u.at.z) * l->intensity;
                if (mat) {
                    scale_by(mat->diffuse);
                }
            } else if (l->type == Light::type_point) {
                if (lay.normal < 0 && !skinned) {
                    continue;
                }
                const D3DVECTOR d{u.at.x - pos.x, u.at.y - pos.y, u.at.z - pos.z};
                const float d2 = d.x * d.x + d.y * d.y + d.z * d.z;
                // Also keeps zero out of the divisions below: a light exactly on the vertex has no
                // direction, and with range 0 no distance passes both tests.
                if (d2 > u.range_sq || d2 <= 0.0f) {
                    f = 0.0f;
                } else {
                    const float len = std::sqrt(d2);
                    const float facing = (normal.x * d.x + normal.y * d.y + normal.z * d.z) / len;
                    // Falls to 0 at the edge of the range. At distance 5 of range 10, facing the
                    // light at intensity 1, f is (1 - 25 / 100) * 1.2 = 0.9, so a light channel of
                    // 100 adds about 90.
                    f = std::max(0.0f, facing) * (1.0f - d2 / u.range_sq) * 1.2f * l->intensity;
                }
                if (mat) {
                    scale_by(mat->diffuse);
                }
            }
            // A directional light behind the face gives a negative f, which would otherwise darken
            // the vertex.
            if (f > 0.0f) {
                // Stored blue, green, red.
                const int order[3] = {2, 1, 0};
                for (int k = 0; k < 3; ++k) {
                    uint8_t& ch = colour[order[k]];
                    // Capped before the cast: 200 plus 90 is stored as 255, where a byte would
                    // wrap to 34.
                    ch = static_cast<uint8_t>(std::min(255.0f, ch + f * c[k]));
                }
            }
        }
    }
    p->invalidate(2);
}
