/*
 * Turns a sector's place and water-wave texts into places and wave items. Each WorldSector method
 * scans tokens until its keyword turns up, has a free function parse what follows into a plain
 * struct, then creates the game object from it. The parsers know nothing of the sector, so its
 * origin comes in only at creation, and just for wave items. Reading is positional from one shared
 * cursor: a read added or dropped shifts those after it.
 */
#include "world/SectorPlaces.h"

#include "enfx/TextCtrl.h"
#include "grounds/Place.h"
#include "ilib/Degrees.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "tables/FirmDefTables.h"
#include "world/WorldArchive.h"
#include "world/WorldSector.h"

#include <cstdlib>
#include <cstring>

using namespace map_text;

namespace {

constexpr const char* place_keyword = "CreatePlace";
constexpr const char* water_line_keyword = "CreateWaterWaveLineList";

bool token_is(const char* t, const char* word)
{
    return t && Misc::compare_nocase(t, word) == 0;
}

} // namespace

Box3 PlaceRecord::box() const
{
    const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    // At x 100 with width 30 the box runs from 85 to 115; at z 10 with height 20 it runs from 10
    // to 30, so z is the base and not the middle.
    return {{fx - width / 2.0f, fy - depth / 2.0f, fz},
            {fx + width / 2.0f, fy + depth / 2.0f, fz + height}};
}

void read_place_fields(Filetxt& text, PlaceRecord& out)
{
    out = {};
    skip(text, 4);
    line(text, out.name, PlaceRecord::text_size, true);
    key_line(text, out.kind_name, PlaceRecord::text_size, true);
    out.x = pair_int(text);
    out.y = pair_int(text);
    out.z = pair_int(text);
    out.heading = pair_float(text) * radians_per_degree;
    out.width = pair_float(text);
    out.depth = pair_float(text);
    out.height = pair_float(text);
    skip(text, 3);
    line(text, out.firm_type_name, PlaceRecord::text_size, true);
    skip(text, 1);
}

void read_water_line_fields(Filetxt& text, const std::function<void(const WaterLineObject&)>& each)
{
    skip(text, 4);
    const int32_t n = value_int(text);
    // One token of lookahead: t holds a label already taken from the text, so the value behind it
    // is read alone and the later ones as pairs. Only the next token tells whether an optional
    // part follows.
    const char* t = text.token(1); // the first point's first label
    for (int32_t i = 0; i < n && t; ++i) {
        value_int(text); // x, y, z, a and b are not used
        for (int k = 0; k < 4; ++k) {
            pair_int(text);
        }
        const int32_t has_object = pair_int(text);
        t = text.token(1);
        WaterLineObject object;
        if (has_object) {
            object.x = value_float(text);
            object.y = pair_float(text);
            object.z = pair_float(text);
            object.heading = pair_float(text);
            t = text.token(1);
            if (token_is(t, "WwavePath")) {
                if (const char* name = text.token(1)) {
                    // Copies at most 256 characters into a zeroed buffer of 257, so the terminator
                    // survives a longer name.
                    std::strncpy(object.type_name, name, WaterLineObject::name_size);
                }
                t = text.token(1);
            }
        }
        // Checked outside the object branch: these tokens must be consumed even for a point
        // without an item, or the next point would start at the wrong label.
        if (token_is(t, "WwaveTextCtrl")) {
            if (const char* name = text.token(1)) {
                std::strncpy(object.text_ctrl, name, WaterLineObject::name_size);
            }
            t = text.token(1);
        }
        if (has_object) {
            each(object);
        }
    }
}

int WorldSector::read_places(Filetxt& text)
{
    while (const char* t = text.token(1)) {
        if (Misc::compare_nocase(t, place_keyword) == 0) {
            read_place_record(text);
        }
    }
    return 1;
}

int WorldSector::read_place_record(Filetxt& text)
{
    PlaceRecord r;
    read_place_fields(text, r);
    const int32_t kind = place_kind_from_name(r.kind_name);
    Place* place = place_list.get(place_list.add_new());
    place->init(0, kind, r.name);
    place->attach(world);
    place->set_position(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.z),
                        r.box());
    place->set_direction(r.heading);
    // Firm types are looked up for kind 2 alone; other kinds, or a missing table, give 0.
    place->firm_type =
        kind == 2 && firm_res.firm_type ? firm_res.firm_type->find(r.firm_type_name) : 0;
    return 1;
}

int WorldSector::read_water_lines(Filetxt& text, int create)
{
    auto make = [this, create](const WaterLineObject& o) {
        // Looked up before the create test, so a run with create 0 still reports unknown types
        // while adding nothing.
        const int32_t type = item_res.find(o.type_name);
        if (!type) {
            error_handler.error_box("object %1s not found!", o.type_name);
            return; // an item without its type means nothing
        }
        if (!create) {
            return;
        }
        Item* item = item_array.get(item_array.add_item(type));
        if (!item) {
            return;
        }
        item->texture_control = o.text_ctrl[0] ? text_ctrl_res.find(o.text_ctrl) : 0;
        item->set_world(world);
        add_object(item);
        item->set_direction(o.heading);
        item->set_position(o.x + static_cast<float>(origin_x), o.y + static_cast<float>(origin_y),
                           o.z);
    };
    while (const char* t = text.token(1)) {
        if (std::strcmp(t, water_line_keyword) == 0) {
            read_water_line_fields(text, make);
        }
    }
    return 1;
}
