// The setting tabs of the item detail window: front desk, light, painting,
// lobby door, TV and reception desk services, and dye.
#include "detail/i_itemdetail.h"

#include "en2d/DialogObject.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "firms/Service.h"
#include "floors/Floor.h"
#include "ilib/FormatText.h"
#include "items/Item.h"
#include "items/ItemCounters.h"
#include "items/ItemDecor.h"
#include "items/ItemDef.h"
#include "items/ItemDoors.h"
#include "items/ItemLights.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "tables/DyeTables.h"
#include "tables/TmChangeRes.h"

namespace {

// Refresh kinds of an item's entry in its layout.
constexpr uint32_t refresh_light = 1;
// The kinds are separate bits, though each call here passes a single one.
constexpr uint32_t refresh_texture = 2;
constexpr uint32_t refresh_position = 4;
constexpr uint32_t refresh_dye = 8;
// The radius slider gives a fraction of one of these limits: half way is 150 for a small light and
// 250 for another. prepare_light and update_light must use the same limit, or opening the tab
// would change the radius.
constexpr int32_t small_light_radius = 300;
constexpr int32_t light_radius = 500;

// Called after the item's own value has changed, to carry that change into its floor's layout. An
// item on no floor is skipped.
void attach(Item& it, uint32_t kind)
{
    if (Floor* f = it.floor_of())
        f->apply_item_settings(it, kind);
}

// A missing box reads as not ticked.
bool ticked(uint32_t box)
{
    const DialogObject* o = Menu::object_of(box);
    return o && o->state_bit();
}

void set_ticked(uint32_t box, bool on)
{
    if (DialogObject* o = Menu::object_of(box))
        o->set_option_flag1(on);
}

} // namespace

// Null when the item is on no floor or the floor's firm is not found; callers must test.
Firm* ItemDetail::firm_of_floor(const Item& it)
{
    const Floor* f = it.floor_of();
    return f ? firm_list.get(f->firm) : nullptr;
}

// An item without a definition or a type row counts as not on a wall, so it gets no height
// buttons.
bool ItemDetail::on_wall(const Item& it)
{
    const ItemDef* d = it.def();
    const ItemTypeRow* t = d ? item_res.type_row(d->type_id) : nullptr;
    return t && t->placement == 'W';
}

// Walks round the pictures of the definition's first texture entry. With four pictures, 3 goes up
// to 0 and 0 goes down to 3. It is meant for steps of one: a larger step past the end lands on the
// first or last picture and does not carry the rest over.
int32_t ItemDetail::texture_step(const Item& it, int32_t current, int32_t step)
{
    const ItemDef* d = it.def();
    const TmChangeRec* r = d ? tm_change_res.row(d->texture_change) : nullptr;
    const TmChangeEntry* e = r ? tm_change_res.entry(*r, 0) : nullptr;
    // Without pictures to cycle through the buttons do nothing.
    if (!e || e->count <= 0)
        return current;
    const int32_t count = e->count;
    int32_t n = current + step;
    if (n < 0)
        n = count - 1;
    else if (n >= count)
        n = 0;
    return n;
}

// ---- front desk

void ItemDetail::update_front_desk(Item& it)
{
    // The tab methods take a plain Item, so each checks the real class and does nothing for any
    // other.
    auto* desk_p = dynamic_cast<ItemFrontDesk*>(&it);
    if (!desk_p)
        return;
    auto& desk = *desk_p;
    set_control_text(clerk_text, format_int_text(desk.staff_count, 1));
    // The box is set from the desk at every update, so a choice the desk did not take falls back
    // by itself.
    role_box.selection = desk.desk_mode;
    role_box.update();
}

void ItemDetail::process_front_desk(Item& it)
{
    auto* desk_p = dynamic_cast<ItemFrontDesk*>(&it);
    if (!desk_p)
        return;
    auto& desk = *desk_p;
    const int32_t row = role_box.process_choice();
    // Values outside 1 to 4, such as no choice, are dropped, and the role changes only while the
    // desk is unused.
    if (row >= 1 && row <= 4 && desk.is_unused())
        desk.set_mode(row);
    // The desk is asked first whether staff may leave; the dismissal itself comes only after a
    // yes.
    if (clicked(minus_clerk) && desk.staff_may_leave(0, true))
        desk.dismiss_last_staff();
    if (clicked(add_clerk))
        desk.add_staff();
}

// ---- light

void ItemDetail::prepare_light(Item& it)
{
    // Must run before the first update_light, which writes the slider positions into the light:
    // sliders not loaded from the light would overwrite its settings.
    auto* light_p = dynamic_cast<ItemLight*>(&it);
    if (!light_p)
        return;
    auto& light = *light_p;
    const float limit = it.type_id_is(ItemLight::small_type) ? small_light_radius : light_radius;
    brightness_slider.set_fraction(light.get_brightness());
    radius_slider.set_fraction(light.get_radius() / limit);
}

void ItemDetail::update_light(Item& it)
{
    auto* light_p = dynamic_cast<ItemLight*>(&it);
    if (!light_p)
        return;
    auto& light = *light_p;
    const float limit = it.type_id_is(ItemLight::small_type) ? small_light_radius : light_radius;
    // The light follows the sliders at every update. The sliders handle the mouse at the end of
    // this method, so a move takes effect at the next update.
    light.set_brightness(brightness_slider.get_fraction());
    light.set_attenuation1(ItemLight::attenuation1_value);
    light.set_attenuation2(ItemLight::attenuation2_value);
    light.set_radius(radius_slider.get_fraction() * limit);
    light.update_light(false);
    attach(it, refresh_light);
    // A light with no firm is reported under firm number 0.
    OpinionList::light_changed(firm_of_floor(it) ? firm_of_floor(it)->number : 0, it.layout,
                               it.number);
    const bool wall = on_wall(it);
    for (uint32_t c : {light_vpos_minus, light_vpos_add, light_vpos_text})
        wall ? show_control(c) : hide_control(c);
    brightness_slider.process();
    radius_slider.process();
}

void ItemDetail::process_light(Item& it)
{
    // The same test decides in update_light whether the height buttons show.
    if (!on_wall(it))
        return;
    int32_t step = 0;
    if (stepped(light_vpos_minus))
        step = -1;
    // Tested second, so up wins if both buttons step in one frame.
    if (stepped(light_vpos_add))
        step = 1;
    if (step == 0)
        return;
    auto* light_p = dynamic_cast<ItemLight*>(&it);
    if (!light_p)
        return;
    auto& light = *light_p;
    light.set_vertical_offset(light.vertical_offset + static_cast<float>(step));
    attach(it, refresh_position);
}

// ---- painting and lobby door

void ItemDetail::update_painting(Item& it)
{
    auto* painting_p = dynamic_cast<ItemPainting*>(&it);
    if (!painting_p)
        return;
    auto& painting = *painting_p;
    // The preview holds an item of its own, so a new picture has to be copied to it. Comparing
    // first avoids setting the same texture at every update.
    auto* shown = item_preview ? dynamic_cast<ItemPainting*>(item_preview->shown) : nullptr;
    if (shown && shown->texture_number != painting.texture_number)
        shown->set_texture(static_cast<int8_t>(painting.texture_number), true);
}

void ItemDetail::process_painting(Item& it)
{
    auto* painting_p = dynamic_cast<ItemPainting*>(&it);
    if (!painting_p)
        return;
    auto& painting = *painting_p;
    int32_t step = 0;
    if (stepped(painting_vpos_minus))
        step = -1;
    if (stepped(painting_vpos_add))
        step = 1;
    if (step != 0) {
        painting.set_vertical_offset(painting.vertical_offset + static_cast<float>(step));
        attach(it, refresh_position);
    }
    int32_t n = painting.texture_number;
    if (clicked(painting_prev))
        n = texture_step(it, n, -1);
    else if (clicked(painting_next))
        n = texture_step(it, n, 1);
    // texture_step can return the present picture, as with a single one, and then nothing is
    // reloaded.
    if (n != painting.texture_number) {
        painting.set_texture(static_cast<int8_t>(n), true);
        attach(it, refresh_texture);
    }
}

void ItemDetail::update_lobby_door(Item& it)
{
    auto* door_p = dynamic_cast<ItemLobbyDoor*>(&it);
    if (!door_p)
        return;
    auto& door = *door_p;
    auto* shown = item_preview ? dynamic_cast<ItemLobbyDoor*>(item_preview->shown) : nullptr;
    if (shown && shown->texture_number != door.texture_number)
        shown->set_texture(door.texture_number, true);
}

// Works as the painting does, but a door has no height to set.
void ItemDetail::process_lobby_door(Item& it)
{
    auto* door_p = dynamic_cast<ItemLobbyDoor*>(&it);
    if (!door_p)
        return;
    auto& door = *door_p;
    int32_t n = door.texture_number;
    if (clicked(lobby_door_prev))
        n = texture_step(it, n, -1);
    else if (clicked(lobby_door_next))
        n = texture_step(it, n, 1);
    if (n != door.texture_number) {
        door.set_texture(n, true);
        attach(it, refresh_texture);
    }
}

// ---- TV and reception desk services

void ItemDetail::update_services(Item& it, int32_t first_service)
{
    // Covers four services in a row. Services count from 1 and the boxes from 0: with a first
    // service of 5, i = 2 means service 7 and box index 6. A missing firm or service shows as
    // unticked.
    const Firm* f = firm_of_floor(it);
    for (int32_t i = 0; i < 4; ++i) {
        const Service* s = f ? f->get_service(first_service + i) : nullptr;
        set_ticked(service_boxes[first_service - 1 + i], s && s->is_open());
    }
}

void ItemDetail::process_services(Item& it, int32_t first_service)
{
    Firm* f = firm_of_floor(it);
    for (int32_t i = 0; i < 4; ++i) {
        const uint32_t box = service_boxes[first_service - 1 + i];
        if (!clicked(box))
            continue;
        Service* s = f ? f->get_service(first_service + i) : nullptr;
        // The tick as shown decides the direction: a ticked box closes the service. If there is no
        // service the box still flips, but the next update_services clears it.
        const bool was = ticked(box);
        if (s) {
            if (was)
                s->close();
            else
                s->open();
        }
        set_ticked(box, !was);
    }
}

// ---- dye

void ItemDetail::update_dye(Item& it)
{
    if (!dye_switch) {
        hide_control(dye_group);
        return;
    }
    show_control(tabs[tab_dye]);
    show_control(dye_group);
    const int32_t dye = it.itemdye_current();
    // Row 1 is "no dye", so dye 3 is row 4. A dye number outside the table also shows as row 1.
    dye_box.selection = dye >= 1 && dye <= dye_color_res.count ? dye + 1 : 1;
    dye_box.update();
    set_enabled(dye_apply_all, it.room_of() != nullptr);
    Item* shown = item_preview ? dynamic_cast<Item*>(item_preview->shown) : nullptr;
    if (shown && shown->itemdye_current() != dye) {
        shown->itemdye_apply(dye);
        shown->itemdye_apply_colours();
    }
}

void ItemDetail::process_dye(Item& it)
{
    // The answer to the question asked below arrives in a later frame, so it is polled first at
    // each call. The room gets the dye the item has at that moment, not the one it had when asked.
    if (popup.poll_result() == PopupDialog::result_yes)
        if (Room* r = it.room_of())
            r->set_dye(it.itemdye_current(), it.room_area);
    const int32_t row = dye_box.process_choice();
    if (row >= 1) {
        // Reverses the shift made in update_dye: row 1 gives 0 and row 4 gives dye 3.
        it.itemdye_apply(row == 1 ? 0 : row - 1);
        // The number is stored first, then the colours, and the floor's layout is refreshed last.
        it.itemdye_apply_colours();
        attach(it, refresh_dye);
    }
    if (clicked(dye_apply_all)) {
        popup.create(0);
        popup.mode = PopupDialog::mode_question;
        const char* t = section_text("ITEMDETL", "ApplyToAllPopUp");
        popup.set_text(t ? t : "");
    }
}
