#include "menu/i_roomtypelist.h"

#include "build/CObject.h"
#include "build/CObjectNewLayout.h"
#include "build/CObjectRoom.h"
#include "build/CObjectRoomArea.h"
#include "build/FloorEdit.h"
#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "ilib/FormatText.h"
#include "menu/i_buildmenus.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <cstdio>

namespace {

constexpr int32_t key_escape = 27;

FloorEdit* editor()
{
    return view_input.floor_edit;
}

bool in_mode_0()
{
    const FloorEdit* fe = editor();
    return fe && fe->mode == FloorEdit::mode_select;
}

const char* text(const char* key)
{
    const char* t = Menu::section_text("ROOMLIST", key);
    return t ? t : "";
}

// The stored counts, never past the lists' capacity.
template <class T, size_t N> bool holds(const T (&list)[N], uint8_t count, int32_t value)
{
    for (size_t i = 0; i < count && i < N; ++i)
        if (list[i] == value)
            return true;
    return false;
}

bool locked(int32_t kind)
{
    return game.is_room_type_locked(kind);
}

bool rect_of(uint32_t control, int32_t& l, int32_t& t, int32_t& r, int32_t& b)
{
    return Menu::screen_rect(control, l, t, r, b);
}

// The row of the list that shows the value, when one is made.
template <class Row, class Get>
bool row_rect(const ScrollList& list, int32_t value, Get get, int32_t& l, int32_t& t, int32_t& r,
              int32_t& b)
{
    for (int32_t i = 0; i < list.row_count(); ++i) {
        ListRecord* row = nullptr;
        if (list.get_row(i, row) && row && get(*static_cast<Row*>(row)) == value)
            return rect_of(row->dialog, l, t, r, b);
    }
    return false;
}

// The floor editor in the mode with its cursor given the floor; null when
// the editor refuses.
CObject* start_mode(int32_t mode, const Floor& f, bool ghost_off = true)
{
    FloorEdit* fe = editor();
    if (!fe || !fe->mode_allowed(mode))
        return nullptr;
    fe->set_mode(mode);
    CObject* c = fe->cursor;
    if (c) {
        if (ghost_off)
            c->set_ghost(nullptr);
        c->height = f.position.z;
        c->set_floor(f.number);
    }
    return c;
}

ListRecord* make_type_row(Menu&)
{
    return new RoomTypeListPanelRecord();
}

ListRecord* make_sub_row(Menu&)
{
    return new SubRoomTypeListPanelRecord();
}

ListRecord* make_id_row(Menu&)
{
    return new RoomIDListPanelRecord();
}

} // namespace

// ---- the room type list

RoomTypeList::RoomTypeList()
{
    RoomTypeList::release();
}

RoomTypeList::~RoomTypeList()
{
    RoomTypeList::release();
}

bool RoomTypeList::create(uint32_t parent)
{
    release();
    popup.hide();
    if (!create_dialog("RoomTypeList", parent)) {
        release();
        return false;
    }
    main_group = find_in(dialog, "RoomTypeListPanelGroup");
    build_menus::bind_scroll_list(main_list, make_type_row, main_group, "RoomTypeListPanelGroup");
    sub_group = find_in(dialog, "SubRoomTypeListPanelGroup");
    build_menus::bind_scroll_list(sub_list, make_sub_row, sub_group, "SubRoomTypeListPanelGroup");
    kinds.clear();
    id_list.create(parent);
    id_list.hide();
    id_list.owner = this;
    return true;
}

void RoomTypeList::release()
{
    id_list.release();
    main_group = sub_group = 0;
    main_list.clear();
    sub_list.clear();
    popup.release();
    Menu::release();
    kinds.clear();
    selected_kind = filter_kind = firm = 0;
}

void RoomTypeList::hide()
{
    Menu::hide();
    id_list.hide();
    popup.hide();
}

void RoomTypeList::update()
{
    popup.update();
    if (is_visible())
        id_list.update();
}

int32_t RoomTypeList::kind_at(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(kinds.size()) ? kinds[static_cast<size_t>(n - 1)]
                                                             : 0;
}

void RoomTypeList::fill()
{
    kinds.clear();
    const Firm* f = firm_list.get(firm);
    const int32_t firm_type = f ? f->type_id() : 0;
    for (int32_t k = 1; k <= room_res.count; ++k) {
        const RoomRow* r = room_res.row(k);
        if (!r)
            continue;
        if (filter_kind != 0 && !holds(r->parents, r->parent_count, filter_kind))
            continue;
        if (firm_type != 0 && !holds(r->firm_types, r->firm_type_count, firm_type))
            continue;
        if (filter_kind == 0 && r->parent_count != 0)
            continue;
        if (game.scenario != 0 && !scenario_res.allows_room_type(game.scenario, k))
            continue;
        kinds.push_back(k);
    }
    bool listed = false;
    for (int32_t k : kinds)
        listed = listed || k == selected_kind;
    if (!listed)
        selected_kind = 0;
    ScrollList& shown = filter_kind == 0 ? main_list : sub_list;
    shown.set_row_count(static_cast<int32_t>(kinds.size()));
    shown.tick(this);
    if (filter_kind == 0) {
        show_control(main_group);
        hide_control(sub_group);
    } else {
        show_control(sub_group);
        hide_control(main_group);
    }
}

void RoomTypeList::pick_room_type(int32_t kind)
{
    FloorEdit* fe = editor();
    const Layout* l = fe ? layout_list.get(fe->selected_layout) : nullptr;
    const Room* room = fe ? room_list.get(fe->selected_room) : nullptr;
    if (l && room) {
        if (const Floor* f = floor_list.get(room->floor))
            if (CObject* c = start_mode(FloorEdit::mode_new_layout_area, *f)) {
                c->layout = l->number;
                if (auto* a = dynamic_cast<CObjectRoomArea*>(c))
                    a->area_kind = kind;
            }
        hide();
        return;
    }
    selected_kind = kind;
    id_list.firm = firm;
    id_list.kind = kind;
    id_list.fill();
    id_list.show();
}

void RoomTypeList::ask_unlock(int32_t kind)
{
    const RoomRow* r = room_res.row(kind);
    popup.create(0);
    popup.mode = PopupDialog::mode_question;
    popup.set_text(format_text(text("UnLockRoom"), r ? r->title : "", r ? r->unlock_cost : 0));
    selected_kind = kind;
}

void RoomTypeList::process()
{
    if (const int answer = popup.poll_result(); answer == 1) {
        const int32_t kind = selected_kind;
        if (game.can_afford_room_type(kind)) {
            game.unlock_room_type(kind, 1);
            pick_room_type(kind);
            fill();
        } else {
            popup.create(0);
            popup.mode = PopupDialog::mode_notice;
            popup.set_text(text("UnlockNoMoney"));
        }
        if (selected_kind >= first_area_kind)
            selected_kind = 0;
    }
    if (!is_visible())
        return;
    id_list.process();
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == key_escape) {
        input.ev_char = 0;
        hide();
    } else if (dialog_manager.root_right_quick_click() && in_mode_0()) {
        hide();
    } else {
        main_list.process();
        sub_list.process();
    }
}

bool RoomTypeList::get_room_type_row_rect(int32_t kind, int32_t& l, int32_t& t, int32_t& r,
                                          int32_t& b) const
{
    return row_rect<RoomTypeListPanelRecord>(
        main_list, kind, [](const RoomTypeListPanelRecord& row) { return row.kind; }, l, t, r, b);
}

bool RoomTypeList::get_sub_room_row_rect(int32_t kind, int32_t& l, int32_t& t, int32_t& r,
                                         int32_t& b) const
{
    return row_rect<RoomTypeListPanelRecord>(
        sub_list, kind, [](const RoomTypeListPanelRecord& row) { return row.kind; }, l, t, r, b);
}

bool RoomTypeList::get_new_room_button_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    return id_list.is_visible() && rect_of(id_list.new_room_button, l, t, r, b);
}

bool RoomTypeList::get_layout_row_rect(int32_t layout, int32_t& l, int32_t& t, int32_t& r,
                                       int32_t& b) const
{
    return id_list.is_visible() &&
           row_rect<RoomIDListPanelRecord>(
               id_list.list, layout, [](const RoomIDListPanelRecord& row) { return row.layout; }, l,
               t, r, b);
}

// ---- the room ID list

RoomIDList::RoomIDList()
{
    RoomIDList::release();
}

RoomIDList::~RoomIDList()
{
    RoomIDList::release();
}

bool RoomIDList::create(uint32_t parent)
{
    release();
    if (!create_dialog("RoomIDList", parent)) {
        release();
        return false;
    }
    group = find_in(dialog, "RoomIDListPanelGroup");
    build_menus::bind_scroll_list(list, make_id_row, group, "RoomIDListPanelGroup");
    new_room_button = find_in(dialog, "RoomIDListNewRoomB");
    layouts.clear();
    return true;
}

void RoomIDList::release()
{
    group = new_room_button = 0;
    popup.release();
    list.clear();
    Menu::release();
    layouts.clear();
    kind = firm = 0;
}

void RoomIDList::update()
{
    if (!is_visible())
        return;
    popup.update();
    if (kind != 0 && locked(kind))
        hide();
}

int32_t RoomIDList::layout_at(int32_t n) const
{
    return n >= 1 && n <= static_cast<int32_t>(layouts.size()) ? layouts[static_cast<size_t>(n - 1)]
                                                               : 0;
}

void RoomIDList::fill()
{
    layouts.clear();
    if (const Firm* f = firm_list.get(firm))
        for (int32_t n = 1; n <= f->layout_count(); ++n)
            if (const Layout* l = f->get_layout(n); l && l->kind == kind)
                layouts.push_back(l->number);
    list.set_row_count(static_cast<int32_t>(layouts.size()));
    list.tick(this);
}

void RoomIDList::ask_to_delete(int32_t layout)
{
    const Layout* l = layout_list.get(layout);
    if (!l)
        return;
    pending = ask_delete;
    pending_layout = layout;
    popup.create(0);
    popup.mode = PopupDialog::mode_question;
    const RoomRow* r = room_res.row(l->kind);
    popup.set_text(format_text(text("ConfirmDel"), r ? r->title : ""));
}

void RoomIDList::ask_to_rename(int32_t layout)
{
    const Layout* l = layout_list.get(layout);
    if (!l)
        return;
    pending = ask_rename;
    pending_layout = layout;
    popup.create(0);
    popup.mode = PopupDialog::mode_question;
    const RoomRow* r = room_res.row(l->kind);
    popup.set_text(format_text(text("ConfirmEdit"), r ? r->title : ""));
    char name[Layout::name_size + 1] = {};
    for (size_t i = 0; i < Layout::name_size && l->name[i]; ++i)
        name[i] = l->name[i];
    popup.set_edit_text(name);
}

void RoomIDList::process()
{
    if (!is_visible())
        return;
    if (pending == ask_delete || pending == ask_rename) {
        const int answer = popup.poll_result();
        Layout* l = layout_list.get(pending_layout);
        if (answer == 1 && l && pending == ask_delete) {
            if (l->can_remove()) {
                for (int32_t n = l->room_count(); n >= 1; --n)
                    if (Room* r = l->get_room(n))
                        if (Floor* f = floor_list.get(r->floor))
                            f->remove_room(*r);
                FloorEdit* fe = editor();
                auto* c = fe ? dynamic_cast<CObjectRoom*>(fe->cursor) : nullptr;
                if (fe && fe->mode == FloorEdit::mode_add_room && c &&
                    c->layout_to_place == l->number)
                    fe->set_mode(FloorEdit::mode_select);
                if (Firm* f = firm_list.get(l->firm))
                    f->remove_layout(l->number);
                fill();
            }
            return;
        }
        if (answer == 1 && l && pending == ask_rename) {
            if (const char* t = popup.get_edit_text(); t && *t)
                l->set_name(t);
            fill();
            return;
        }
        if (answer != 0)
            return;
    }
    if (GameSys::current_key(input) == key_escape) {
        input.ev_char = 0;
        if (owner)
            owner->hide();
        return;
    }
    if (dialog_manager.root_right_quick_click() && in_mode_0()) {
        if (owner)
            owner->hide();
        return;
    }
    list.process();
    if (is_visible() && clicked(new_room_button)) {
        if (owner)
            owner->hide();
        if (const Floor* f = floor_list.get(world_view.focus_floor))
            if (auto* c =
                    dynamic_cast<CObjectNewLayout*>(start_mode(FloorEdit::mode_new_layout, *f)))
                c->room_type = kind;
    }
}

// ---- rows

bool RoomTypeListPanelRecord::create(uint32_t parent)
{
    release();
    if (!create_row_dialog("RoomTypeListPanelRecord", parent))
        return false;
    text = find_in(dialog, "RoomListPanelTypeText");
    icon = find_in(dialog, "RoomListPanelIconTexture");
    return ListRecord::create(parent);
}

bool SubRoomTypeListPanelRecord::create(uint32_t parent)
{
    release();
    if (!create_row_dialog("SubRoomTypeListPanelRecord", parent))
        return false;
    text = find_in(dialog, "SubRoomListPanelTypeText");
    icon = 0;
    return ListRecord::create(parent);
}

void RoomTypeListPanelRecord::release()
{
    text = icon = 0;
    kind = 0;
    ListRecord::release();
}

void RoomTypeListPanelRecord::tick(void* context)
{
    if (context)
        owner = static_cast<RoomTypeList*>(context);
    if (!owner)
        return;
    kind = owner->kind_at(index + 1);
    const RoomRow* r = room_res.row(kind);
    set_control_text(text, r ? r->name : "");
    if (kind != 0 && kind == owner->selected_kind)
        highlight_on();
    else
        highlight_off();
    const bool is_locked = kind != 0 && locked(kind);
    build_menus::set_text_colour(text, is_locked ? RoomTypeList::colour_locked
                                                 : RoomTypeList::colour_open);
    if (!main_row() || !r)
        return;
    if (DialogObject* o = object_of(icon)) {
        char key[96];
        std::snprintf(key, sizeof key, "RoomType_%s_icon", r->head.name);
        o->set_picture_by_name(key);
        if (is_locked)
            o->disable();
        else
            o->enable();
    }
    if (DialogObject* o = object_of(dialog)) {
        char t[48], d[48];
        std::snprintf(t, sizeof t, "%s_T", r->head.name);
        std::snprintf(d, sizeof d, "%s_D", r->head.name);
        o->set_text_res("HELP", t);
        o->set_text_res2("HELP", d);
    }
}

void RoomTypeListPanelRecord::process()
{
    DialogObject* o = object_of(dialog);
    if (!o || !o->is_shown() || !owner)
        return;
    if (o->left_released()) {
        if (kind != 0 && locked(kind)) {
            owner->ask_unlock(kind);
            if (main_row())
                owner->id_list.hide();
        } else if (kind != 0) {
            // The pick may hide the lists and refill this row.
            owner->pick_room_type(kind);
            return;
        }
    }
    if (o->mouse_over())
        highlight_on();
    else if (kind == 0 || kind != owner->selected_kind)
        highlight_off();
}

void RoomTypeListPanelRecord::highlight_on()
{
    build_menus::set_text_set(text, 1);
}

void RoomTypeListPanelRecord::highlight_off()
{
    build_menus::set_text_set(text, 0);
}

bool RoomIDListPanelRecord::create(uint32_t parent)
{
    release();
    if (!create_row_dialog("RoomIDListPanelRecord", parent))
        return false;
    text = find_in(dialog, "RoomListPanelIDText");
    edit_button = find_in(dialog, "RoomIDListPanelRecord_Edit_Button");
    delete_button = find_in(dialog, "RoomIDListPanelRecord_Delete_Button");
    return ListRecord::create(parent);
}

void RoomIDListPanelRecord::release()
{
    text = edit_button = delete_button = 0;
    layout = 0;
    ListRecord::release();
}

void RoomIDListPanelRecord::tick(void* context)
{
    if (context)
        owner = static_cast<RoomIDList*>(context);
    if (!owner)
        return;
    layout = owner->layout_at(index + 1);
    const Layout* l = layout ? layout_list.get(layout) : nullptr;
    if (l)
        set_control_text(text, l->name, sizeof l->name);
    else
        set_control_text(text, "");
}

void RoomIDListPanelRecord::process()
{
    DialogObject* o = object_of(dialog);
    if (!o || !o->is_shown() || !owner)
        return;
    if (clicked(delete_button)) {
        owner->ask_to_delete(layout);
        return;
    }
    if (clicked(edit_button)) {
        owner->ask_to_rename(layout);
        return;
    }
    if (o->left_released()) {
        const int32_t n = layout;
        if (owner->owner)
            owner->owner->hide();
        const Floor* f = floor_list.get(world_view.focus_floor);
        if (n != 0 && f && layout_list.get(n))
            if (auto* c =
                    dynamic_cast<CObjectRoom*>(start_mode(FloorEdit::mode_add_room, *f, false)))
                c->set_layout(n, 0);
        return;
    }
    if (o->mouse_over())
        highlight_on();
    else
        highlight_off();
}

void RoomIDListPanelRecord::highlight_on()
{
    build_menus::set_text_set(text, 1);
}

void RoomIDListPanelRecord::highlight_off()
{
    build_menus::set_text_set(text, 0);
}
