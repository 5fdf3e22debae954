// Lamps with their scene light and glowing shade, and the light switch.
#include "items/ItemLights.h"

#include "en3d/Actor.h"
#include "en3d/Light.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "floors/Floor.h"
#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"

#include <cmath>
#include <cstring>

namespace {

constexpr float glow_share = 0.8f;   // of full white at brightness 1
constexpr uint32_t glow_alpha = 204; // 0.8 x 255
constexpr float near_term = 0.01f;   // the light's constant attenuation

float clamped(float value, float lo, float hi)
{
    // A NaN fails both comparisons below and would come back unchanged, so it is replaced first.
    // The range still applies afterwards: a NaN attenuation1 ends as 0.02, not 0.
    if (std::isnan(value)) {
        value = 0.0f;
    }
    return value < lo ? lo : value > hi ? hi : value;
}

// Every material of the actor's mesh glows in the colour.
void set_emissive(Actor* actor, uint32_t colour)
{
    Plane* mesh = actor ? actor->main_plane : nullptr;
    if (!mesh || !mesh->materials) {
        return;
    }
    for (int32_t i = 0; i < mesh->material_count; ++i) {
        mesh->materials[i].set_emissive(colour);
    }
    mesh->changed |= Plane::changed_materials;
}

bool lit(const Light& l)
{
    return l.on && l.is_enabled();
}

} // namespace

// ---- lamp

void ItemLight::init(int32_t def)
{
    Item::init(def);
    set_brightness(1.0f);
    const int32_t t = type_id();
    set_radius(t == wide_type ? 240.0f : t == small_type ? 160.0f : 200.0f);
    set_attenuation1(attenuation1_value);
    set_attenuation2(attenuation2_value);
}

float ItemLight::radius_limit() const
{
    return type_id() == small_type ? 300.0f : 500.0f;
}

void ItemLight::set_brightness(float value)
{
    brightness = clamped(value, 0.0f, 1.0f);
}

void ItemLight::set_radius(float value)
{
    radius = clamped(value, 0.0f, radius_limit());
}

void ItemLight::set_attenuation1(float value)
{
    attenuation1 = clamped(value, attenuation1_value, attenuation1_value);
}

void ItemLight::set_attenuation2(float value)
{
    attenuation2 = clamped(value, attenuation2_value, attenuation2_value);
}

// Without a scene light the shade goes dark and the result is false. In a room the light follows
// the room's switch; outside one its on state is left as it is.
bool ItemLight::update_light(bool force)
{
    Light* l = light();
    if (!l) {
        set_emissive(actor, 0);
        return false;
    }
    bool switched = false;
    if (const Room* r = room_of()) {
        const bool was_lit = lit(*l);
        l->on = r->lights_on ? 1 : 0;
        switched = was_lit != (r->lights_on != 0);
    }
    // Exact float comparison works here because the light's values were copied from these same
    // fields. base_range and attenuation0 are written only together with them and need no test of
    // their own.
    if (!force && !switched && l->intensity == brightness && l->range == radius &&
        l->attenuation1 == attenuation1 && l->attenuation2 == attenuation2) {
        return false;
    }
    l->intensity = brightness;
    l->range = radius;
    l->base_range = radius;
    l->attenuation0 = near_term;
    l->attenuation1 = attenuation1;
    l->attenuation2 = attenuation2;
    l->mark_dirty();
    uint32_t glow = 0;
    if (lit(*l)) {
        // Brightness 0.5 gives 0.5 x 255 x 0.8 = 102, so the glow is 0xCC666666. Alpha stays at
        // 204 for any brightness; an unlit lamp gets 0 throughout.
        const auto b =
            static_cast<uint32_t>(static_cast<uint8_t>(brightness * 255.0f * glow_share));
        glow = glow_alpha << 24 | b << 16 | b << 8 | b;
    }
    set_emissive(actor, glow);
    mark_light_dirty();
    return true;
}

void ItemLight::set_vertical_offset(float value)
{
    const ItemTypeRow* t = item_res.type_row(type_id());
    const ItemDef* d = def();
    if (!t || !d || t->placement != 'W') {
        return;
    }
    vertical_offset = clamped(value, -max_offset, max_offset);
    const Floor* f = floor_of();
    // The height is worked out afresh from the floor, not added to the present one, so repeated
    // calls do not pile up: floor 300, tall 120 and offset -10 give 410. Without a floor its
    // height counts as 0.
    set_position(position.x, position.y, (f ? f->position.z : 0.0f) + d->tall + vertical_offset);
}

void ItemLight::create_light()
{
    // The base call comes first because update_light needs the light it makes. Passing the stored
    // values through their setters fits them to this lamp's type again.
    Item::create_light();
    set_brightness(brightness);
    set_radius(radius);
    update_light(false);
}

int ItemLight::apply_settings(uint32_t flags)
{
    // Both results are taken before they are joined, so the base settings are applied even when
    // the light was updated.
    const bool updated = (flags & settings_light) != 0 && update_light(false);
    const int own = Item::apply_settings(flags);
    return updated || own ? 1 : 0;
}

int ItemLight::copy_settings_from(Item* item, uint32_t flags)
{
    // A null item or one that is no lamp fails the cast, and then not even the base settings are
    // copied.
    auto* other = dynamic_cast<ItemLight*>(item);
    if (!other) {
        return 0;
    }
    bool copied = false;
    if (flags & settings_light) {
        set_brightness(other->brightness);
        // The setter applies this lamp's own limit: a radius of 500 copied to the small type
        // becomes 300. The light settings reach the scene light only at the next update_light,
        // while the offset below moves the lamp at once.
        set_radius(other->radius);
        set_attenuation1(other->attenuation1);
        set_attenuation2(other->attenuation2);
        copied = true;
    }
    if (flags & settings_offset) {
        set_vertical_offset(other->vertical_offset);
        copied = true;
    }
    const int own = Item::copy_settings_from(item, flags);
    return copied || own ? 1 : 0;
}

int ItemLight::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    // Five floats of 4 bytes fill the 20-byte block; load takes them back in this order.
    const float fields[5] = {brightness, radius, attenuation1, attenuation2, vertical_offset};
    uint8_t block[block_size] = {};
    std::memcpy(block, fields, sizeof fields);
    return file.write(block, block_size) ? 1 : 0;
}

// Only the lamp's fields are filled here; create_light or a later update_light carries them into
// the scene light.
int ItemLight::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    float fields[5] = {};
    std::memcpy(fields, block, sizeof fields);
    // What a damaged file holds still lands inside the setters' ranges; the
    // saved position already carries the offset.
    set_brightness(fields[0]);
    set_radius(fields[1]);
    set_attenuation1(fields[2]);
    set_attenuation2(fields[3]);
    vertical_offset = clamped(fields[4], -max_offset, max_offset);
    return 1;
}

// ---- light switch

int32_t ItemClass22::pick_interaction(int32_t type)
{
    if (const Room* r = room_of()) {
        for (int32_t i = 1; i <= r->item_count(); ++i) {
            Item* other = r->get_item(i);
            // The call names Item's version on purpose: the virtual one would search the room
            // again from the other switch and come back here without end. The list includes this
            // switch too, so one switch without a free place closes them all for that type.
            if (other && other->type_id() == switch_type && !other->Item::pick_interaction(type)) {
                return 0;
            }
        }
    }
    return Item::pick_interaction(type);
}

void ItemClass22::script_command(uint8_t, const uint8_t*)
{
    if (Room* r = room_of()) {
        // Only the room's flag is toggled here; its lamps pick the change up in update_light.
        r->set_lights(r->lights_on == 0);
    }
}

int ItemClass22::save(File& file)
{
    const uint8_t none = 0;
    // The block has length 0, so nothing follows the base data; load makes the matching empty
    // read.
    return Item::save(file) && file.write(&none, 0) ? 1 : 0;
}

int ItemClass22::load(File& file)
{
    uint8_t none = 0;
    return Item::load(file) && file.read(&none, 0) ? 1 : 0;
}
