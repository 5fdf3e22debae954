/*
 * Ties the item menu to the floor editor. update reads the editor's selection and sets which
 * buttons show, the name of what is selected, the firm's rating and the tips button, while process
 * turns a click into an editor mode, an editor list or the tips menu. Deleting a layout area takes
 * a detour: set_layout_area stores the area and opens a question, and a later process call reads
 * the answer and removes it. Both work only while the menu is visible, and the editor can be
 * absent, so its pointer is tested before use.
 */
#include "menu/i_itemmenu.h"

#include "build/CObject.h"
#include "build/FloorEdit.h"
#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "ilib/FormatText.h"
#include "menu/i_buildmenus.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "tables/TipsRes.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cmath>

namespace {

// In the order of the button indices, which update relies on. A null name keeps its place and gets
// handle 0.
constexpr const char* button_names[ItemMenu::button_count] = {
    "ItemMenuObjectButton",     "ItemMenuTextureButton",
    "ItemMenuRoomButton",       "ItemMenuDeleteItemButton",
    "ItemMenuMoveItemButton",   "ItemMenuDeleteLayoutButton",
    "ItemMenuMoveLayoutButton", "ItemMenu_Strategy_Normal",
    "ItemMenu_Strategy_Shine",  nullptr};
constexpr const char* text_names[ItemMenu::text_count] = {
    "ItemMenuTextSelected", "ItemMenu_CustomerSatisfaction", nullptr, nullptr, nullptr};

// From this kind up the selected text comes from the room table instead of from a layout, and the
// room button is hidden.
constexpr int32_t first_area_kind = 15;
constexpr int32_t tips_menu = 49;

FloorEdit* editor()
{
    return view_input.floor_edit;
}

bool sandbox()
{
    return game.sandbox_row != 0;
}

// A kind's room-table row names it a sub-room of another kind.
bool has_sub_rooms(int32_t kind)
{
    const RoomRow* r = room_res.row(kind);
    return r && r->area_kind_count > 0;
}

} // namespace

ItemMenu::ItemMenu()
{
    ItemMenu::release();
}

ItemMenu::~ItemMenu()
{
    ItemMenu::release();
}

// Starts from a released state, so it can be called again. If the dialog cannot be made,
// everything is released once more; a missing single control is not an error.
bool ItemMenu::create(uint32_t parent)
{
    release();
    popup.hide();
    if (!create_layout_dialog("ItemMenu", parent)) {
        release();
        return false;
    }
    min_button = find_layout_control("ItemMenuMinButton");
    for (int i = 0; i < button_count; ++i)
        buttons[i] = button_names[i] ? find_layout_control(button_names[i]) : 0;
    for (int i = 0; i < text_count; ++i)
        texts[i] = text_names[i] ? find_layout_control(text_names[i]) : 0;
    return true;
}

void ItemMenu::release()
{
    for (uint32_t& b : buttons)
        b = 0;
    for (uint32_t& t : texts)
        t = 0;
    min_button = 0;
    popup.release();
    Menu::release();
}

int32_t ItemMenu::selected_kind()
{
    const FloorEdit* fe = editor();
    return fe ? fe->selected_item_class() : 0;
}

// The area has to be removable in every room of the layout that contains it, because removing it
// from the layout concerns them all. Rooms without the area are skipped, so if the second of three
// lacks it and the third refuses, the answer is false. A room whose floor is not found counts as a
// refusal.
bool ItemMenu::area_removable(int32_t layout_area)
{
    const LayoutArea* la = layout_area_list.get(layout_area);
    Layout* l = la ? layout_list.get(la->layout) : nullptr;
    if (!l)
        return false;
    // Rooms of a layout are numbered from 1.
    for (int32_t k = 1; k <= l->room_count(); ++k) {
        Room* r = l->get_room(k);
        RoomArea* ra = r ? r->find_area(layout_area) : nullptr;
        if (!ra)
            continue;
        Floor* f = floor_list.get(r->floor);
        if (!f || !f->check_room_area_removable(*ra, true))
            return false;
    }
    return true;
}

void ItemMenu::update()
{
    if (!is_visible())
        return;
    const bool sand = sandbox();
    if (const FloorEdit* fe = editor()) {
        const int32_t kind = fe->selected_item_class();
        if (kind != 0) {
            // In sandbox play the object and room buttons are not shown here, as the loop further
            // down hides them anyway; the texture button stays available.
            if (!sand)
                show_control(buttons[object_button]);
            show_control(buttons[texture_button]);
            if (kind >= first_area_kind)
                hide_control(buttons[room_button]);
            else if (!sand)
                build_menus::show_if(buttons[room_button], kind < 0 || has_sub_rooms(kind));
        } else {
            hide_control(buttons[object_button]);
            hide_control(buttons[texture_button]);
            hide_control(buttons[room_button]);
        }
        const char* text = "";
        const Layout* layout = nullptr;
        // These three kinds share the one Floor text. Kinds from 15 up use their table name, and
        // the remaining nonzero kinds use the name of the selected room's layout, or an empty text
        // if that is not found.
        if (kind == -2 || kind == -3 || kind == -4) {
            const char* t = section_text("ITEMMENU", "Floor");
            text = t ? t : "";
        } else if (kind >= first_area_kind) {
            const RoomRow* r = room_res.row(kind);
            text = r ? r->name : "";
        } else if (kind != 0) {
            if (const Room* room = room_list.get(fe->selected_room))
                layout = layout_list.get(room->layout);
        }
        if (layout)
            set_control_text(texts[selected_text], layout->name, sizeof layout->name);
        else
            set_control_text(texts[selected_text], text);
    }
    for (int b : {object_button, room_button, delete_item_button, move_item_button,
                  delete_layout_button, move_layout_button})
        if (sand)
            hide_control(buttons[b]);
        else if (b >= delete_item_button)
            show_control(buttons[b]);
    for (int b : {object_button, room_button}) {
        DialogObject* o = object_of(buttons[b]);
        if (!o)
            continue;
        // In scenario 1 the pair is disabled and dimmed on the first pass that finds it enabled;
        // later passes then skip it.
        if (game.scenario == 1) {
            if (o->is_enabled()) {
                o->disable();
                build_menus::set_text_colour(buttons[b], colour_dimmed);
            }
        } else if (o->is_active()) {
            build_menus::set_text_colour(buttons[b], colour_normal);
        }
    }
    // The firm's overall rating is what its guests think of it.
    if (const Floor* f = floor_list.get(world_view.focus_floor)) {
        const Firm* firm = firm_list.get(f->firm);
        const char* fmt = section_text("ITEMMENU", "Satisfaction");
        // Rounded to the nearest whole number, with halves going away from zero: 72.5 shows as 73.
        // A floor without a firm shows 0.
        const int32_t rating =
            static_cast<int32_t>(std::lround(firm ? firm->overall_rating : 0.0f));
        set_control_text(texts[satisfaction_text], fmt ? format_text(fmt, rating) : "");
    }
    // At most one of the two tips buttons shows: none without a tip, the shining one when a tip is
    // due, the normal one otherwise.
    const bool available = tips_res.check_tip() != 0;
    const bool unread = available && Tips::any_tip_due();
    build_menus::show_if(buttons[strategy_normal], available && !unread);
    build_menus::show_if(buttons[strategy_shine], unread);
    popup.update();
}

void ItemMenu::process()
{
    if (!is_visible())
        return;
    // An answer uses up the whole pass, so no button click is handled along with it. Answers other
    // than 1 leave the area in place.
    if (const int answer = popup.poll_result()) {
        // Checked again because the area may have gone, or become fixed, while the question was
        // open.
        if (answer == 1 && layout_area_list.get(pending_area) && area_removable(pending_area)) {
            LayoutArea* la = layout_area_list.get(pending_area);
            if (Layout* l = layout_list.get(la->layout))
                l->remove_area(*la);
            if (FloorEdit* fe = editor()) {
                // The editor would otherwise keep the numbers of an area that has just been
                // removed.
                fe->selected_layout_area = 0;
                fe->selected_room_area = 0;
            }
        }
        return;
    }
    FloorEdit* fe = editor();
    // One chain, so a pass acts on one button at most. The mode changes below ask mode_allowed
    // first and do nothing when it refuses.
    if (clicked(min_button)) {
        hide();
    } else if (clicked(buttons[object_button])) {
        if (fe)
            fe->open_item_menu();
    } else if (clicked(buttons[texture_button])) {
        if (fe)
            fe->open_texture_list();
    } else if (clicked(buttons[room_button])) {
        if (fe)
            fe->open_room_type_list();
    } else if (clicked(buttons[delete_item_button])) {
        if (fe && fe->mode_allowed(FloorEdit::mode_delete_item))
            fe->set_mode(FloorEdit::mode_delete_item);
    } else if (clicked(buttons[move_item_button])) {
        if (fe && fe->mode_allowed(FloorEdit::mode_select)) {
            // Moving an item has no mode of its own here: it is select mode with flag 1 set after
            // the switch.
            fe->set_mode(FloorEdit::mode_select);
            fe->set_flag(1);
        }
    } else if (clicked(buttons[delete_layout_button])) {
        if (fe && fe->mode_allowed(FloorEdit::mode_delete_room))
            fe->set_mode(FloorEdit::mode_delete_room);
    } else if (clicked(buttons[move_layout_button])) {
        if (fe && fe->mode_allowed(FloorEdit::mode_resize_room)) {
            fe->set_mode(FloorEdit::mode_resize_room);
            const Floor* f = floor_list.get(world_view.focus_floor);
            // The cursor is taken after the mode change and placed on the floor in view, at that
            // floor's height, with no ghost from earlier work.
            if (CObject* c = fe->cursor; c && f) {
                c->set_ghost(nullptr);
                c->set_floor(f->number);
                c->height = f->position.z;
            }
        }
    } else if (clicked(buttons[strategy_normal]) || clicked(buttons[strategy_shine])) {
        menu_manager.show_menu(tips_menu);
    }
}

bool ItemMenu::is_mouse_over() const
{
    DialogObject* o = nullptr;
    // get_dialog fills the pointer, so it has to run before the pointer is tested.
    return get_dialog(o) && o && o->contains_point(input.x, input.y);
}

// Only asks; nothing is removed until process reads the answer. The number is stored rather than a
// pointer, so process can look the area up afresh.
void ItemMenu::set_layout_area(int32_t layout_area)
{
    pending_area = layout_area;
    popup.create(0);
    popup.mode = PopupDialog::mode_question;
    const LayoutArea* la = layout_area_list.get(layout_area);
    // An area or row that is not found still opens the question, with an empty title in it.
    const RoomRow* r = la ? room_res.row(la->kind) : nullptr;
    const char* f = section_text("ITEMMENU", "LayoutAreaDel");
    popup.set_text(f ? format_text(f, r ? r->title : "") : "");
}

// Passes on the result of screen_rect for one control. Before create and after release the handle
// is 0, so the edges should be used only when this returns true.
bool ItemMenu::get_room_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return screen_rect(buttons[room_button], l, t, r, b);
}

bool ItemMenu::get_object_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return screen_rect(buttons[object_button], l, t, r, b);
}

bool ItemMenu::get_selected_text_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return screen_rect(texts[selected_text], l, t, r, b);
}

bool ItemMenu::get_move_item_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return screen_rect(buttons[move_item_button], l, t, r, b);
}

bool ItemMenu::get_delete_item_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return screen_rect(buttons[delete_item_button], l, t, r, b);
}

bool ItemMenu::get_move_layout_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return screen_rect(buttons[move_layout_button], l, t, r, b);
}

bool ItemMenu::get_delete_layout_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return screen_rect(buttons[delete_layout_button], l, t, r, b);
}
