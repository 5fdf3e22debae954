/*
 * Follows the entry under the pointer in two separate steps. refresh asks the derived class which
 * item or set is hovered, builds its preview if it is not already held, works out the figures and
 * writes the texts. turn_preview then advances the camera of the held preview, draws it and gives
 * its texture to the model show. Showing an item drops the set preview and the other way round, so
 * both steps agree on what is displayed. bind_controls has to supply the browser and the control
 * handles before refresh has anything to fill.
 */
#include "menu/i_itemlistex_preview.h"

#include "en2d/DialogObject.h"
#include "en2d/DialogResSets.h"
#include "en3d/Texture.h"
#include "ilib/FormatText.h"
#include "items/ItemTables.h"
#include "menu/i_itemlistex.h"
#include "menu/i_previewshow.h"
#include "world/ViewInput.h"

#include <algorithm>

namespace {

// Box units to one cell of a set's width or height. A cell counts as 0.5 in the size text, so a
// box 64 units wide gives 64 / 32 * 0.5 = 1.0, the same as a set two cells wide.
constexpr float cell = 32.0f;

using preview_show::item_height;

void write_text(uint32_t text, const char* key, const FmtArg& a, const FmtArg& b = FmtArg{})
{
    if (!Menu::object_of(text))
        return;
    if (const char* f = Menu::section_text("ItemListEx", key))
        Menu::set_control_text(text, format_text(f, a, b));
}

} // namespace

void ItemListExItemMenu::release()
{
    item_preview.reset();
    set_preview.reset();
    host = nullptr;
    model_show = unit_cost_text = all_room_cost_text = size_text = maintenance_text = 0;
    unit_cost_label = 0;
    // Cleared before the base release, which therefore runs without a handle to the panel's
    // control.
    dialog = 0;
    Menu::release();
}

void ItemListExItemMenu::bind_controls(ItemListEx* browser, uint32_t control)
{
    host = browser;
    dialog = control;
    if (!control)
        return;
    model_show = find_in(control, "ItemListExItemMenuModelShow");
    unit_cost_text = find_in(control, "ItemListExItemMenuUnitCost");
    all_room_cost_text = find_in(control, "ItemListExItemMenuAllRoomCost");
    size_text = find_in(control, "ItemListExItemMenuSize");
    maintenance_text = find_in(control, "ItemListExItemMenuMaintenanceCost");
    unit_cost_label = find_in(control, "ItemListExItemMenuUnitCostLabel");
}

// A zoom set in the item's row wins. Otherwise the distance is nine tenths of the item's reach, so
// a reach of 100 gives 90; an unknown item gives 0.
float ItemListExItemMenu::item_distance(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    if (!d)
        return 0.0f;
    if (d->camera_zoom != 0.0f)
        return d->camera_zoom;
    return preview_show::item_reach(def) * 0.9f;
}

float ItemListExItemMenu::set_distance(int32_t set)
{
    return preview_show::set_reach(set);
}

void ItemListExItemMenu::show_item(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    if (object_of(model_show)) {
        // A preview of the same item is kept, so its turn goes on instead of jumping back to the
        // starting heading at each refresh.
        if (item_preview && item_preview->first_type != def)
            item_preview.reset();
        set_preview.reset();
        int32_t r[4];
        if (!item_preview && d && preview_show::rect(model_show, r)) {
            item_preview = std::make_unique<PreviewObjectItem>();
            item_preview->setup(r[0], r[1], r[2], r[3], def, false);
            CameraView v{};
            // The state is read first so that camera fields not set here keep the values from
            // setup.
            item_preview->get_camera_state(v);
            const ItemTypeRow* t = item_res.type_row(d->type_id);
            const bool below = t && t->placement == 'C';
            v.distance = item_distance(def);
            // For placement C the camera aims below the origin and its pitch is reversed. With
            // box[5] at 64 the focus is at -32 instead of 32.
            v.focus.z = (below ? -d->box[5] : d->box[5]) / 2.0f;
            v.pitch = below ? -pitch : pitch;
            v.heading = item_yaw;
            item_preview->set_camera_state(v);
        }
    }
    cost = d ? d->cost : 0;
    maintenance = d ? d->maintenance : 0;
    size[0] = d ? d->box[3] / cell * 0.5f : 0.0f;
    size[1] = d ? d->box[4] / cell * 0.5f : 0.0f;
}

void ItemListExItemMenu::show_set(int32_t set)
{
    const ItemSetRow* s = item_set_res.row(set);
    if (object_of(model_show)) {
        if (set_preview && set_preview->item_set != set)
            set_preview.reset();
        item_preview.reset();
        int32_t r[4];
        if (!set_preview && s && preview_show::rect(model_show, r)) {
            set_preview = std::make_unique<PreviewObjectItemSet>();
            set_preview->setup(r[0], r[1], r[2], r[3], set);
            CameraView v{};
            set_preview->get_camera_state(v);
            const ItemSetMember* first = s->member(0);
            v.distance = set_distance(set);
            // The first member alone sets the height the camera aims at; a set without members is
            // viewed at height 0.
            v.focus.z = first ? item_height(first->def) / 2.0f : 0.0f;
            v.pitch = pitch;
            v.heading = set_yaw;
            set_preview->set_camera_state(v);
        }
    }
    // Summed in 64 bits and clamped afterwards, so a large set cannot overflow. Members whose item
    // has no row add nothing.
    int64_t c = 0, m = 0;
    for (int32_t i = 0; s && i < s->members_held(); ++i)
        if (const ItemDef* d = item_res.row(s->members[i].def)) {
            c += d->cost;
            m += d->maintenance;
        }
    cost = static_cast<int32_t>(std::clamp<int64_t>(c, INT32_MIN, INT32_MAX));
    maintenance = static_cast<int32_t>(std::clamp<int64_t>(m, INT32_MIN, INT32_MAX));
    size[0] = s ? static_cast<float>(s->width) * 0.5f : 0.0f;
    size[1] = s ? static_cast<float>(s->height) * 0.5f : 0.0f;
}

void ItemListExItemMenu::refresh()
{
    const int32_t item = hovered_item();
    const int32_t set = hovered_item_set();
    if (object_of(dialog)) {
        if (item == 0 && set == 0) {
            hide_control(dialog);
            item_preview.reset();
            set_preview.reset();
            return;
        }
        show_control(dialog);
    }
    // An item takes precedence when both are reported.
    if (item)
        show_item(item);
    else if (set)
        show_set(set);
    if (!view_input.floor_edit || !host) {
        hide_control(dialog);
        return;
    }
    // The product is taken in 64 bits: 2,000,000,000 for 3 rooms is 6,000,000,000, which is then
    // held at 2,147,483,647.
    const int64_t all = int64_t(cost) * host->room_multiplier();
    all_room_cost = static_cast<int32_t>(std::clamp<int64_t>(all, INT32_MIN, INT32_MAX));
    write_texts();
}

void ItemListExItemMenu::write_texts()
{
    write_text(unit_cost_text, "Cost", cost);
    write_text(all_room_cost_text, "Cost", all_room_cost);
    write_text(size_text, "Size", static_cast<double>(size[0]), static_cast<double>(size[1]));
    write_text(maintenance_text, "Cost", maintenance);
}

void ItemListExItemMenu::turn_preview(uint32_t frame_ms)
{
    // The casts give both branches one pointer type. With neither preview held the result is null
    // and there is nothing to turn.
    PreviewObject* p = item_preview ? static_cast<PreviewObject*>(item_preview.get())
                                    : static_cast<PreviewObject*>(set_preview.get());
    if (!p)
        return;
    CameraView v{};
    p->get_camera_state(v);
    // Scaled by the frame time, so the speed does not depend on the frame rate: 40 ms adds about
    // 0.0105 radians, or 0.6 degrees.
    v.heading += static_cast<float>(frame_ms) * turn_per_ms;
    p->set_camera_state(v);
    p->draw();
    if (DialogObject* o = object_of(model_show))
        o->set_picture(0, p->get_texture());
}

int32_t ItemListExItemMenuA::hovered_item() const
{
    return host ? host->one_hover_item : 0;
}

int32_t ItemListExItemMenuA::hovered_item_set() const
{
    return host ? host->one_hover_set : 0;
}

int32_t ItemListExItemMenuB::hovered_item() const
{
    return host ? host->two_hover_item : 0;
}

int32_t ItemListExItemMenuB::hovered_item_set() const
{
    return host ? host->two_hover_set : 0;
}

int32_t ItemListExItemMenuC::hovered_item() const
{
    // The dummy is a real light set number, so it has to be turned into 0 here for refresh to hide
    // the menu.
    if (!host || host->hover_light_set == host->light_set_dummy())
        return 0;
    return host->hover_light_set;
}
