// The land mode menu's item part: the category's outdoor items in the
// scrolling list, the detail box with a turning preview of the pointed
// item, and the item tool on the chosen one.
#include "menu/i_landitem.h"

#include "build/CObjectItem.h"
#include "build/LandEdit.h"
#include "build/PreviewObject.h"
#include "en2d/DialogObject.h"
#include "en3d/Texture.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "menu/i_buyland.h"
#include "menu/i_landmode.h"
#include "menu/i_previewshow.h"
#include "world/ViewInput.h"
#include "world/World.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace land_items {

namespace {

constexpr int32_t list_size = 10;

// An item belongs to the category when its class is in the first list or its type in the second.
// Either list ends at its first zero or after list_size entries, so a short list needs no length
// and zero cannot be listed as an id.
struct Category
{
    int16_t classes[list_size];
    int16_t types[list_size];
};

// By category number; 5 and 12 are chosen by no button.
const Category categories[category_count] = {
    {{}, {}},
    {{}, {343}},
    {{}, {120, 321, 322, 323, 324, 325}},
    {{}, {225, 326, 327, 328, 424}},
    {{}, {237}},
    {{}, {}},
    {{81}, {236, 235}},
    {{}, {223, 224}},
    {{}, {305, 6}},
    {{}, {344, 345}},
    {{}, {314}},
    {{}, {306}},
    {{}, {}},
    {{}, {321, 327}},
};

// The zero test comes before the comparison, so an empty list matches nothing and id 0 is not
// found.
bool listed(const int16_t* ids, int32_t id)
{
    for (int i = 0; i < list_size && ids[i]; ++i)
        if (ids[i] == id)
            return true;
    return false;
}

// Types 120 and 325 sort as one: 325 takes 120's code.
const char* type_key(int32_t type)
{
    // A type without a row gives an empty code, which sorts before the named ones.
    const ItemTypeRow* t = item_res.type_row(type == 325 ? 120 : type);
    return t ? t->head.name : "";
}

} // namespace

bool in_category(int32_t category, int32_t item)
{
    const ItemDef* d = item_res.row(item);
    // Category 0 means no category and is refused here, so collect returns no items for it.
    if (!d || category < 1 || category >= category_count)
        return false;
    const Category& c = categories[category];
    return listed(c.classes, d->class_id) || listed(c.types, d->type_id);
}

int32_t collect(int32_t category, int32_t* out)
{
    // The table's first index supplies the name order; without an index the items come in table
    // order.
    const uint16_t* names = item_res.index_count >= 1 ? item_res.indexes[0].numbers : nullptr;
    int32_t n = 0;
    // Table rows count from 1 but the index array from 0, hence p - 1. Index entries outside the
    // table are skipped, and collecting stops at max_items, the size the caller's array must have.
    for (int32_t p = 1; p <= item_res.count && n < max_items; ++p) {
        const int32_t item = names ? int32_t(names[p - 1]) : p;
        if (item >= 1 && item <= item_res.count && in_category(category, item))
            out[n++] = item;
    }
    return n;
}

void sort(int32_t* items, int32_t n)
{
    // A category holds few types: their codes are folded and ranked once,
    // so that an item's key is its type's rank and cost in one number, then
    // its folded code; the position breaks ties, which keeps the order stable.
    struct Key
    {
        // The rank fills the upper 32 bits and the cost the lower 32, so one comparison orders by
        // type first and by cost within the type.
        uint64_t rank_cost;
        uint64_t head; // the code's first 8 folded bytes, big-endian
        // Points into the local codes array, which therefore has to outlive the sort.
        const char* code;
        int32_t position;
        int32_t item;
    };
    struct TypeRank
    {
        int32_t type;
        char code[33];
        uint32_t rank;
    };
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    const auto fold = [&lower](char* out, const char* in) {
        int i = 0;
        for (; i < 32 && in[i]; ++i)
            out[i] = lower(in[i]);
        // Filling the rest with zeros ends the string, since i is at most 32, and gives codes
        // shorter than 8 characters defined bytes for the head.
        std::memset(out + i, 0, size_t(33 - i));
    };
    // The working arrays on the stack hold max_items entries. Items past that number keep their
    // places unsorted.
    n = std::clamp(n, 0, max_items);
    TypeRank types[max_items];
    int32_t type_count = 0;
    int32_t type_of[max_items];
    const ItemDef* defs[max_items];
    for (int32_t i = 0; i < n; ++i) {
        defs[i] = item_res.row(items[i]);
        // Items of an unknown row rank with an empty type code.
        const int32_t t = defs[i] ? (defs[i]->type_id == 325 ? 120 : defs[i]->type_id) : -1;
        int32_t k = 0;
        // A linear search is enough for the few types of a category. A type not met before is
        // added at the end with its folded code.
        while (k < type_count && types[k].type != t)
            ++k;
        if (k == type_count) {
            types[k].type = t;
            fold(types[k].code, t >= 0 ? type_key(t) : "");
            ++type_count;
        }
        type_of[i] = k;
    }
    // Types whose folded codes are equal share a rank.
    int32_t by_code[max_items];
    for (int32_t k = 0; k < type_count; ++k)
        by_code[k] = k;
    // Only the indices are sorted, so the entries in types stay where type_of points.
    std::sort(by_code, by_code + type_count, [&types](int32_t a, int32_t b) {
        return std::strcmp(types[a].code, types[b].code) < 0;
    });
    // The rank rises only where the code changes: the sorted codes "bench", "bench", "plant" get
    // the ranks 0, 0, 1.
    for (int32_t r = 0, rank = 0; r < type_count; ++r) {
        if (r > 0 && std::strcmp(types[by_code[r - 1]].code, types[by_code[r]].code) != 0)
            ++rank;
        types[by_code[r]].rank = uint32_t(rank);
    }
    char codes[max_items][33];
    Key keys[max_items];
    for (int32_t i = 0; i < n; ++i) {
        const ItemDef* d = defs[i];
        fold(codes[i], d ? d->head.name : "");
        uint64_t head = 0;
        // The first character lands in the highest byte, so comparing two heads as numbers orders
        // them as strcmp would order those 8 characters. "ab" becomes 0x6162000000000000. The cast
        // to uint8_t keeps characters above 127 from spreading their sign over the other bytes.
        for (int b = 0; b < 8; ++b)
            head = head << 8 | uint8_t(codes[i][b]);
        // Flipping the top bit makes signed costs compare correctly as unsigned: -1 becomes
        // 0x7FFFFFFF, 0 becomes 0x80000000 and 5 becomes 0x80000005.
        const uint32_t cost = uint32_t(d ? d->cost : 0) ^ 0x80000000u;
        keys[i] = {uint64_t(types[type_of[i]].rank) << 32 | cost, head, codes[i], i, items[i]};
    }
    std::sort(keys, keys + n, [](const Key& a, const Key& b) {
        if (a.rank_cost != b.rank_cost)
            return a.rank_cost < b.rank_cost;
        if (a.head != b.head)
            return a.head < b.head;
        // Reached only when type rank, cost and the first 8 characters agree, so the full string
        // comparison is rare.
        if (const int c = std::strcmp(a.code, b.code))
            return c < 0;
        return a.position < b.position;
    });
    for (int32_t i = 0; i < n; ++i)
        items[i] = keys[i].item;
}

float preview_distance(int32_t item)
{
    const ItemDef* d = item_res.row(item);
    if (!d)
        return 0.0f;
    // A zoom of zero in the item's row means that none is set, and the distance is then measured
    // from the item itself.
    return d->camera_zoom != 0.0f ? d->camera_zoom : preview_show::item_reach(item);
}

} // namespace land_items

// ---- the list's events

void LandItemEvents::on_click(int32_t index)
{
    // The menu gets the row's index, not the item number; choose_item_row looks the item up.
    if (owner)
        owner->choose_item_row(index);
}

void LandItemEvents::on_leave()
{
    // Item 0 stands for no item and closes the detail box.
    if (owner)
        owner->set_shown_item(0);
}

void LandItemEvents::on_hover(int32_t index)
{
    // The list is asked for the item at this index, because the detail box works with item
    // numbers.
    if (owner && owner->item_list)
        owner->set_shown_item(owner->item_list->entry(index));
}

void LandItemEvents::entry_name(int32_t value, char* out, int32_t size)
{
    const ItemDef* d = item_res.row(value);
    const char* name = d ? d->display_name() : nullptr;
    // An unknown item or a missing name gives an empty string, so out is terminated for a size
    // above zero.
    std::snprintf(out, static_cast<size_t>(size), "%s", name ? name : "");
}

void LandItemEvents::picture_key(int32_t value, char* out, int32_t size)
{
    const ItemDef* d = item_res.row(value);
    std::snprintf(out, static_cast<size_t>(size), "Item_%s", d ? d->head.name : "");
}

void LandItemEvents::fallback_key(int32_t value, char* out, int32_t size)
{
    picture_key(value, out, size);
}

// ---- the land mode menu's item part

namespace {

// The first outdoor floor of the firm on the edited place's land.
Floor* outdoor_floor()
{
    // Each link of the chain may be missing, and one missing link gives null for the whole.
    const LandEdit* e = view_input.land_edit;
    const Place* p = e ? place_list.get(e->place) : nullptr;
    const Land* l = p ? p->get_land() : nullptr;
    const Firm* f = l ? firm_list.get(l->owner_firm()) : nullptr;
    return f ? f->get_outdoor_floor(1) : nullptr;
}

} // namespace

void LandModeMenu::set_item_category(int32_t category)
{
    // The early return keeps the selection and the list when the same category is set again.
    // reset_item_part is the way to refill without a change.
    if (item_category == category)
        return;
    item_category = category;
    // Dropping the chosen item runs check_tool, so a placing tool from the old category ends
    // before the list changes.
    set_chosen_item(0);
    set_shown_item(0);
    item_list->clear_selection();
    fill_item_list();
}

void LandModeMenu::set_chosen_item(int32_t item)
{
    if (chosen_item == item)
        return;
    chosen_item = item;
    // check_tool reads chosen_item, so the field has to be set first.
    check_tool();
}

void LandModeMenu::set_shown_item(int32_t item)
{
    if (shown_item == item)
        return;
    shown_item = item;
    refresh_item_details();
}

void LandModeMenu::reset_item_part()
{
    item_list->clear_selection();
    set_chosen_item(0);
    set_shown_item(0);
    item_list->clear_entries();
    fill_item_list();
}

void LandModeMenu::fill_item_list()
{
    if (object_of(item_menu)) {
        // Without a category the list's control is hidden and its old entries are left alone; the
        // next category replaces them.
        if (item_category == 0) {
            hide_control(item_menu);
            return;
        }
        show_control(item_menu);
    }
    int32_t items[land_items::max_items];
    const int32_t n = land_items::collect(item_category, items);
    land_items::sort(items, n);
    // Buttons past a shorter list would keep their old items.
    item_list->clear_entries();
    item_list->set_count(n);
    for (int32_t i = 0; i < n; ++i)
        item_list->set_entry(i, items[i]);
    item_list->refresh_caption();
}

void LandModeMenu::refresh_item_details()
{
    const ItemDef* d = item_res.row(shown_item);
    if (object_of(item_detail)) {
        if (!d) {
            hide_control(item_detail);
            item_preview.reset();
            return;
        }
        show_control(item_detail);
    }
    if (!d)
        return;
    if (object_of(item_model_show)) {
        // A preview of another item is dropped and built anew below. One of the same item stays,
        // and with it the angle it has turned to.
        if (item_preview && item_preview->first_type != shown_item)
            item_preview.reset();
        int32_t r[4];
        if (!item_preview && preview_show::rect(item_model_show, r)) {
            item_preview = std::make_unique<PreviewObjectItem>();
            item_preview->setup(r[0], r[1], r[2], r[3], shown_item, false);
            CameraView v{};
            item_preview->get_camera_state(v);
            // Only distance, focus height, heading and pitch are replaced; the rest of the view is
            // as setup left it. The focus lies at half the item's height, the heading is 45
            // degrees and the pitch 30.
            v.distance = land_items::preview_distance(shown_item);
            v.focus.z = preview_show::item_height(shown_item) / 2.0f;
            v.heading = 0.7853982f;
            v.pitch = 0.5235988f;
            item_preview->set_camera_state(v);
        }
    }
    const char* name = d->display_name();
    set_control_text(item_name_text, name ? name : "");
    set_control_text(item_cost_text, land_menus::section_format("LandModeMenu", "Cost", {d->cost}));
}

void LandModeMenu::turn_item_preview(uint32_t frame_ms)
{
    if (!item_preview)
        return;
    CameraView v{};
    item_preview->get_camera_state(v);
    // The step follows the frame time, so the speed does not depend on the frame rate: 0.2617994
    // radians, or 15 degrees, a second makes a full turn in 24 seconds.
    v.heading += static_cast<float>(frame_ms) * 0.2617994f / 1000.0f;
    item_preview->set_camera_state(v);
    item_preview->draw();
    if (DialogObject* o = object_of(item_model_show))
        o->set_picture(0, item_preview->get_texture());
}

void LandModeMenu::choose_item_row(int32_t index)
{
    const int32_t count = item_list->count;
    item_list->clear_selection();
    // An index outside the list clears the selection mark and changes nothing else.
    if (index < 0 || index >= count)
        return;
    item_list->select(index);
    set_chosen_item(item_list->entry(item_list->selected));
    // Runs also when the same item is clicked again, where set_chosen_item returns early, so the
    // click takes the tool up anew.
    if (chosen_item)
        place_chosen_item();
}

void LandModeMenu::place_chosen_item()
{
    LandEdit* e = view_input.land_edit;
    const Floor* f = outdoor_floor();
    const ItemDef* d = item_res.row(chosen_item);
    // Without the land's own floor there is nowhere to put the item.
    if (!e || !f || !d || !e->tool_valid(LandEdit::tool_place_item))
        return;
    e->set_tool(LandEdit::tool_place_item);
    // The cursor is read after set_tool, and the cast gives null if it is of another kind.
    auto* c = dynamic_cast<CObjectItem*>(e->cursor);
    if (!c)
        return;
    c->set_by_code(world_array.current, d->head.name);
    // The item starts at the height of the outdoor floor, belongs to that floor, and has no layout
    // or area.
    c->height = f->position.z;
    c->set_floor(f->number);
    c->layout = 0;
    c->set_area(0);
}
