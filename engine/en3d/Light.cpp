/*
 * Turns the settings of a light into a D3DLIGHT9 record and puts the light on or off the device.
 * Settings are written first and marked dirty; update then rebuilds the record, reading the final
 * place and direction from the frame when there is one. turn_on calls update itself, then either
 * joins the shared ambient list or claims a device slot, and turn_off undoes the same choice.
 * Shadow resources follow one ownership flag, which copy sets and the create and release methods
 * consult before freeing anything.
 */
#include "en3d/Light.h"

#include "en/GameSettings.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Sys3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "en3d/VShader.h"
#include "en3d/VecMath.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <type_traits>

namespace {

// The lights that are on, in the order they were turned on.
Light* ambient_list[Light::max_ambient];
// Entries 0 to ambient_used - 1 are filled without gaps; turn_off closes the hole it makes.
int ambient_used = 0;

// One bit per kind of light, passed to vshader_mark_stale when lights of that kind change.
constexpr uint32_t stale_ambient = 0x2;
constexpr uint32_t stale_directional = 0x4;
constexpr uint32_t stale_point = 0x8;
constexpr uint32_t stale_spot = 0x10;

// The block runs from position up to, not including, dirty. copy and same_settings work on these
// bytes, so moving a field of the class across either end changes what is copied and compared.
constexpr size_t settings_begin = offsetof(Light, position);
constexpr size_t settings_end = offsetof(Light, dirty);

const Color black{0, 0, 0, 255};
const Color default_colour{240, 240, 240, 255};

void set_colour(D3DCOLORVALUE& out, const Color& c, float intensity)
{
    float f[4];
    color_to_floats_scaled(c, f, intensity);
    out = D3DCOLORVALUE{f[0], f[1], f[2], f[3]};
}

// The sum is taken afresh from the list, so the list must be changed before this is called.
// Without a device the render state is skipped, but the shader side is still marked stale.
void send_ambient()
{
    if (sys3d.device) {
        sys3d.device->SetRenderState(D3DRS_AMBIENT, color_to_argb(Light::ambient_colour()));
    }
    vshader_mark_stale(stale_ambient);
}

// Takes the pointer by reference and nulls it, so a second call does nothing.
void delete_frame(Frame*& frame)
{
    if (frame) {
        frame->detach();
        delete frame;
        frame = nullptr;
    }
}

} // namespace

static_assert(std::is_standard_layout_v<Light>, "the settings block is copied by offsets");

Light::Light()
{
    // Padding inside the settings block must compare equal in same_settings.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    // Slot 0 is a real device slot, so the zero fill cannot stand for "none".
    slot = -1;
}

Light::~Light()
{
    release();
}

// The start pitch is a quarter turn, which with heading 0 points the light along -z. A frame that
// already exists is kept, and the on flag, slot and shadow pointers are not touched.
void Light::set_type(uint32_t t)
{
    type = t;
    shadow_level = 0;
    position = D3DVECTOR{0.0f, 0.0f, 0.0f};
    heading = 0.0f;
    pitch = 1.5707964f;
    distance = 0.0f;
    theta = 1.5707964f;
    phi = 1.5707964f;
    range = 10000.0f;
    intensity = 1.0f;
    colour = default_colour;
    world_position = position;
    base_range = range;
    attenuation0 = 1.0f;
    attenuation1 = 1.0f;
    attenuation2 = 0.0f;
    enabled = 1;
    forced = 0;
    forced_value = 0;
    sun = 0;
    if (t == type_directional) {
        shadow_level = 1;
    } else if ((t == type_spot || t == type_point) && !frame) {
        // The frame gets this light as callback data, so a change reported by the frame marks the
        // light dirty.
        frame = new Frame(this, &Light::on_frame_changed);
    }
    mark_dirty();
}

void Light::on_frame_changed(void* light)
{
    static_cast<Light*>(light)->mark_dirty();
}

int Light::update()
{
    // Tested before the dirty flag: a frame that moved must cause a rebuild even if no setting was
    // written.
    if (frame && frame->update(true)) {
        mark_dirty();
    }
    if (!dirty) {
        return 0;
    }
    std::memset(&d3d, 0, sizeof(d3d));
    D3DMATRIX m;
    // position is the point orbited: the light stands distance back from it along its own
    // direction.
    matrix_orbit_view(m, heading, pitch, 0.0f, distance);
    vecmath::matrix_multiply_translation(m, position);
    if (frame) {
        frame->local = m;
        frame->dirty = 1;
        if (frame->callback) {
            frame->callback(frame->user_data);
        }
    }
    switch (type) {
    case type_ambient:
        // turn_on adds ambient lights up from the list and does not pass this record to SetLight.
        d3d.Type = D3DLIGHT_DIRECTIONAL;
        set_colour(d3d.Ambient, colour, intensity);
        set_colour(d3d.Diffuse, black, 1.0f);
        set_colour(d3d.Specular, black, 1.0f);
        break;
    case type_directional:
    case type_spot:
    case type_point:
        d3d.Type = type == type_directional ? D3DLIGHT_DIRECTIONAL
                   : type == type_spot      ? D3DLIGHT_SPOT
                                            : D3DLIGHT_POINT;
        set_colour(d3d.Ambient, black, 1.0f);
        set_colour(d3d.Diffuse, colour, intensity);
        set_colour(d3d.Specular, colour, intensity);
        break;
    default:
        break;
    }
    if (frame) {
        // The local matrix has just been replaced, so the world matrix must be refreshed before it
        // is read.
        frame->update(true);
        matrix_get_pos(d3d.Position, frame->world);
        matrix_get_at(d3d.Direction, frame->world);
    } else {
        matrix_get_pos(d3d.Position, m);
        matrix_get_at(d3d.Direction, m);
    }
    d3d.Range = range;
    d3d.Falloff = 1.0f;
    d3d.Attenuation0 = attenuation0;
    d3d.Attenuation1 = attenuation1;
    d3d.Attenuation2 = attenuation2;
    d3d.Theta = theta;
    d3d.Phi = phi;
    // Cleared last, because the frame callback above can set it again during the rebuild.
    dirty = 0;
    return 1;
}

// enabled = 0 wins over everything, even forced with forced_value 1. Next comes the forced answer,
// and only then the kind, where spot and point lights need a frame.
bool Light::is_enabled() const
{
    if (!enabled) {
        return false;
    }
    if (forced) {
        return forced_value != 0;
    }
    switch (type) {
    case type_ambient:
    case type_directional:
        return true;
    case type_spot:
    case type_point:
        return frame != nullptr;
    default:
        return false;
    }
}

// On a light that is already on this only refreshes d3d. A light that finds no room or whose
// device call fails stays off, so callers read the on flag for the outcome.
void Light::turn_on()
{
    update();
    if (on) {
        return;
    }
    if (type == type_ambient) {
        if (ambient_used >= max_ambient) {
            // Past the list's room the light stays off rather than overrun it.
            std::fprintf(stderr, "Light: more than %d ambient lights on, one left off\n",
                         max_ambient);
            return;
        }
        ambient_list[ambient_used++] = this;
        on = 1;
        send_ambient();
        return;
    }
    slot = -1;
    const int s = sys3d.alloc_light_slot();
    if (s < 0 || !sys3d.device) {
        return;
    }
    IDirect3DDevice9* dev = sys3d.device;
    if (FAILED(dev->SetLight(static_cast<uint32_t>(s), &d3d)) ||
        FAILED(dev->LightEnable(static_cast<uint32_t>(s), true))) {
        // Gives the slot back, as the device did not accept the light.
        sys3d.light_slots[s] = nullptr;
        return;
    }
    slot = s;
    on = 1;
    sys3d.light_slots[s] = this;
    vshader_mark_stale(type == type_directional ? stale_directional
                       : type == type_spot      ? stale_spot
                                                : stale_point);
}

// type must still be what turn_on saw, since it decides whether the list or a slot is cleared.
void Light::turn_off()
{
    if (!on) {
        return;
    }
    if (type == type_ambient) {
        for (int i = ambient_used - 1; i >= 0; --i) {
            if (ambient_list[i] == this) {
                // Shifts the later lights down and keeps their order: A, B, C without B becomes A,
                // C.
                std::copy(ambient_list + i + 1, ambient_list + ambient_used, ambient_list + i);
                --ambient_used;
                break;
            }
        }
        send_ambient();
    } else if (slot != -1) {
        if (sys3d.device) {
            sys3d.device->LightEnable(static_cast<uint32_t>(slot), false);
        }
        // The entry is cleared only while it still names this light, so another light's entry
        // survives.
        if (slot >= 0 && slot < draw_stage_count && sys3d.light_slots[slot] == this) {
            sys3d.light_slots[slot] = nullptr;
        }
        slot = -1;
    }
    on = 0;
}

// Sums in 32 bits and clamps at the end: two lights of 240 at intensity 1 give 480, stored as 255.
// Fractions are cut off after each light.
Color Light::ambient_colour()
{
    uint32_t r = 0, g = 0, b = 0;
    for (int i = 0; i < ambient_used; ++i) {
        const Light* l = ambient_list[i];
        r = static_cast<uint32_t>(static_cast<float>(r) + l->colour.r * l->intensity);
        g = static_cast<uint32_t>(static_cast<float>(g) + l->colour.g * l->intensity);
        b = static_cast<uint32_t>(static_cast<float>(b) + l->colour.b * l->intensity);
    }
    return Color{static_cast<uint8_t>(std::min(r, 255u)), static_cast<uint8_t>(std::min(g, 255u)),
                 static_cast<uint8_t>(std::min(b, 255u)), 255};
}

int Light::ambient_count()
{
    return ambient_used;
}

// An index is good only until the next turn_off, which may shift the list; out of range gives
// null.
Light* Light::ambient_light(int n)
{
    return n >= 0 && n < ambient_used ? ambient_list[n] : nullptr;
}

void Light::copy(const Light& src)
{
    if (&src == this) {
        return;
    }
    type = src.type;
    if (!src.frame) {
        delete_frame(frame);
    } else {
        if (!frame) {
            frame = new Frame();
        } else {
            frame->detach();
        }
        src.frame->update(true);
        frame->local = src.frame->world;
        frame->dirty = 1;
        if (frame->callback) {
            frame->callback(frame->user_data);
        }
    }
    // Resources this light made itself would be lost under the borrowed ones.
    if (!shadow_borrowed) {
        release_shadow_map();
        release_shadow_map2();
        if (shadow_camera) {
            shadow_camera->destroy();
        }
        shadow_camera = nullptr;
    }
    std::memcpy(reinterpret_cast<char*>(this) + settings_begin,
                reinterpret_cast<const char*>(&src) + settings_begin,
                settings_end - settings_begin);
    // The shadow pointers now belong to src, which must keep them alive while this light uses
    // them.
    shadow_borrowed = 1;
    mark_dirty();
}

// A byte comparison, so 0.0 and -0.0 differ, and the shadow pointers and on flag count too. Frames
// are not compared.
bool Light::same_settings(const Light& other) const
{
    return type == other.type && std::memcmp(reinterpret_cast<const char*>(this) + settings_begin,
                                             reinterpret_cast<const char*>(&other) + settings_begin,
                                             settings_end - settings_begin) == 0;
}

// With shadow_level 2, an effect_a of 1 skips the shadow and 2 allows it. A null camera is
// accepted.
bool Light::shadow_skipped(const Camera* camera) const
{
    const GameConfigRecord& c = game_settings.cfg;
    return c.effect_level == 0 || (camera && camera->no_shadows) || shadow_level == 0 ||
           shadow_level > c.effect_a;
}

namespace {

// A borrowed light makes its own resources from scratch.
void drop_borrowed(Light& l)
{
    // One flag covers all three pointers, so they are forgotten together, without a release.
    if (l.shadow_borrowed) {
        l.shadow_map = nullptr;
        l.shadow_map2 = nullptr;
        l.shadow_camera = nullptr;
        l.shadow_borrowed = 0;
    }
}

bool create_target(Texture*& out, int size, int format)
{
    TextureTarget* t = texture_mgr.create_target();
    // Overwrites the old pointer, so a map the light owns must be released before a new one is
    // made.
    out = t;
    if (!t) {
        return false;
    }
    if (!t->create(size, size, 1, format)) {
        texture_mgr.release(t);
        out = nullptr;
        return false;
    }
    return true;
}

} // namespace

bool Light::create_shadow_map(int size, int format)
{
    drop_borrowed(*this);
    return create_target(shadow_map, size, format);
}

bool Light::create_shadow_map2(int size, int format)
{
    drop_borrowed(*this);
    return create_target(shadow_map2, size, format);
}

void Light::release_shadow_map()
{
    if (!shadow_map) {
        return;
    }
    release_shadow_map2();
    if (!shadow_borrowed) {
        texture_mgr.release(shadow_map);
    }
    shadow_map = nullptr;
}

void Light::release_shadow_map2()
{
    if (shadow_map2 && !shadow_borrowed) {
        texture_mgr.release(shadow_map2);
    }
    shadow_map2 = nullptr;
}

void Light::release()
{
    // The ambient list and the device slots must not keep a destroyed light.
    turn_off();
    delete_frame(frame);
    // Called on its own because release_shadow_map returns early, leaving the second map, when the
    // first is null.
    release_shadow_map2();
    release_shadow_map();
    if (shadow_camera && !shadow_borrowed) {
        shadow_camera->destroy();
    }
    shadow_camera = nullptr;
    // Reset only after the releases above have consulted it.
    shadow_borrowed = 0;
}
