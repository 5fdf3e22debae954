/*
 * Lets the player jump the view to another floor of the firm being looked at, or outside. Row
 * indexes double as floor levels, with 0 for outside, so the rows and the menu share one number,
 * chosen_level. show takes it from the focused floor and ticks the list, which gives the rows
 * their owner; a click on a row changes it, and apply moves the view.
 */
#include "menu/i_changefloormenu.h"

#include "dialog/DialogManager.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogResSets.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/FormatText.h"
#include "world/WorldView.h"

namespace {

constexpr int32_t key_escape = 27;
constexpr uint32_t style_bit1 = 0x1;

Floor* focused_floor()
{
    return world_view.focus_floor ? floor_list.get(world_view.focus_floor) : nullptr;
}

void set_text_look(uint32_t control, uint32_t set)
{
    DialogText* t = nullptr;
    if (dialog_manager.find_text(control, t))
        t->set_active_set(set);
}

} // namespace

// ---- rows

bool ChangeFloorMenuPanelRecord::create(uint32_t parent)
{
    if (!create_row_dialog("ChangeFloorMenuPanelRecord", parent))
        return false;
    ListRecord::create(parent);
    type_text = find_in(dialog, "ChangeFloorMenuPanelTypeText");
    return true;
}

void ChangeFloorMenuPanelRecord::release()
{
    type_text = 0;
    ListRecord::release();
}

void ChangeFloorMenuPanelRecord::tick(void* context)
{
    if (!context)
        return;
    owner = static_cast<ChangeFloorMenu*>(context);
    // Row 0 reads as outside, row 1 as the lobby, and row 3 uses "NthFloor" with 3 as its
    // argument. If the text is missing, the control keeps what it had.
    const char* key = index == 0 ? "outside" : index == 1 ? "lobbyFloor" : "NthFloor";
    TextCollection::Entry* e = nullptr;
    if (dialog_res_sets.texts.find("CHANGEFLOOR", key, e) && e && e->text)
        set_control_text(type_text, format_text(e->text, index));
    if (owner->chosen_level == index)
        highlight_on();
    else
        highlight_off();
}

void ChangeFloorMenuPanelRecord::process()
{
    DialogObject* row = object_of(dialog);
    if (!is_visible() || !row || !owner)
        return;
    // A click only chooses; the row chosen before loses its highlight in its own process, once
    // chosen_level no longer matches its index. A double press also applies the choice and closes
    // the menu.
    if (row->left_released()) {
        highlight_on();
        owner->chosen_level = index;
    } else if (row->left_double_press()) {
        owner->chosen_level = index;
        owner->apply();
        owner->hide();
    } else if (row->mouse_over()) {
        highlight_on();
    } else if (owner->chosen_level != index) {
        highlight_off();
    }
}

void ChangeFloorMenuPanelRecord::highlight_on()
{
    set_text_look(type_text, 1);
}

void ChangeFloorMenuPanelRecord::highlight_off()
{
    set_text_look(type_text, 0);
}

// ---- the menu

ChangeFloorMenu::ChangeFloorMenu()
{
    ChangeFloorMenu::release();
}

ChangeFloorMenu::~ChangeFloorMenu()
{
    ChangeFloorMenu::release();
}

ListRecord* ChangeFloorMenu::make_row(Menu&)
{
    return new ChangeFloorMenuPanelRecord();
}

bool ChangeFloorMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("ChangeFloorMenu", parent))
        return false;
    ok_button = find_in(dialog, "ChangeFloorMenuOKButton");
    cancel_button = find_in(dialog, "ChangeFloorMenuCancelButton");
    const uint32_t group = find_in(dialog, "ChangeFloorMenuPanelGroup");
    list.init(make_row, find_in(group, "ChangeFloorMenuPanelGroupWindow"),
              find_in(group, "ChangeFloorMenuPanelGroupSlider"),
              find_in(group, "ChangeFloorMenuPanelGroupUp"),
              find_in(group, "ChangeFloorMenuPanelGroupDown"), 0, 0, 0);
    list.set_style(style_bit1);
    return true;
}

void ChangeFloorMenu::release()
{
    ok_button = cancel_button = 0;
    Menu::release();
    list.release();
}

void ChangeFloorMenu::show()
{
    Menu::show();
    // With no focused floor the level, firm and rows of the last showing are kept.
    if (const Floor* f = focused_floor()) {
        chosen_level = f->level;
        firm = f->firm;
        const Firm* owner = firm_list.get(firm);
        // One row more than the firm has floors, for outside: 4 floors give 5 rows, indexes 0 to
        // 4. An unknown firm leaves just the outside row.
        list.set_row_count((owner ? owner->floor_count() : 0) + 1);
    }
    // Must follow the choice of level, since each row compares it with its index to set its
    // highlight.
    list.tick(this);
}

void ChangeFloorMenu::process()
{
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == key_escape) {
        hide();
        // Clears the key so that code reading it later does not act on the same Escape.
        input.ev_char = 0;
        return;
    }
    if (clicked(ok_button)) {
        apply();
        hide();
    } else if (clicked(cancel_button)) {
        hide();
    }
    list.process();
}

// The focused floor is read again here, so the step counts from where the view is now, not from
// where it was at show.
void ChangeFloorMenu::apply()
{
    const Floor* f = focused_floor();
    if (!f)
        return;
    if (chosen_level == 0)
        world_view.view_duzav_outside(true);
    else if (chosen_level != f->level)
        world_view.step_floor(chosen_level - f->level);
}
