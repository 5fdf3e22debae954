/*
 * Implements the base that ties a screen to its dialog by handle, and the manager that runs the
 * screens by number. Menu resolves the handle through dialog_manager at each use, so a call on a
 * dialog that is gone is skipped instead of following a stale pointer. MenuManager passes
 * creation, release and the per-frame passes to its MenuSet and adds what depends on numbers:
 * lookup, group closing and hiding. init has to run before show_menu can close groups, since it
 * fills group_mask. set_button_textures stands apart and changes the state pictures of a given
 * object.
 */
#include "menu/i_menu.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en2d/BitmapInfo.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogResSets.h"
#include "en2d/DialogText.h"
#include "menu/i_menuset.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

MenuManager menu_manager;

namespace {

constexpr int plain_layout_mode = 2;
constexpr const char* large_suffix = "_1280";

// The group masks: menus of one group close one another when shown.
struct GroupMask
{
    uint8_t menu;
    uint32_t mask;
};
// Two menus close one another when their masks share a bit. Menu 39 with mask 6 (2 + 4) meets 38
// with 14 and 11 with 2, but not 14 with 8 or 27 with 1. A menu that is not listed keeps mask 0
// and closes nothing.
constexpr GroupMask group_masks[] = {
    {11, 2}, {14, 8}, {15, 2}, {23, 3}, {25, 3}, {26, 3}, {27, 1}, {28, 1},  {29, 1}, {30, 7},
    {31, 3}, {32, 3}, {33, 1}, {34, 1}, {35, 1}, {36, 1}, {37, 1}, {38, 14}, {39, 6}, {40, 2},
    {41, 2}, {44, 2}, {45, 2}, {47, 2}, {48, 2}, {49, 2}, {51, 3}, {59, 2},  {60, 2},
};

// Menus that hiding all menus leaves as they are.
constexpr int kept_by_hide_all[] = {2, 3, 16, 18, 66};

// show_menu relies on this check before it indexes group_mask with n - 1.
bool valid_number(int n)
{
    return n >= 1 && n <= MenuManager::menu_count && n != 50;
}

// The slot's text with a terminator, at most 1023 characters.
const char* slot_text(const char* slot, size_t width, char (&text)[1024])
{
    // strnlen does not read past width, so a completely filled slot works. A null slot yields an
    // empty string and skips the copy.
    const size_t n = slot ? strnlen(slot, std::min(width, sizeof text - 1)) : 0;
    if (n)
        std::memcpy(text, slot, n);
    text[n] = '\0';
    return text;
}

} // namespace

// ---- Menu

Menu::~Menu()
{
    // A derived release can no longer be reached from here, so a class with more to release does
    // that in its own destructor, as MainMenu does.
    Menu::release();
}

bool Menu::create(uint32_t)
{
    return true;
}

void Menu::release()
{
    // A dialog the menu does not own is only forgotten, not removed. With the handle at 0
    // afterwards, a second release removes nothing.
    if (dialog != 0 && (flags & flag_own_dialog))
        dialog_manager.remove(dialog);
    dialog = 0;
    flags = flag_visible;
}

void Menu::tick(void*) {}

void Menu::process() {}

void Menu::show()
{
    DialogObject* o = nullptr;
    if (get_dialog(o)) {
        o->show();
        o->bring_to_front();
    }
    flags |= flag_visible;
}

void Menu::hide()
{
    DialogObject* o = nullptr;
    if (get_dialog(o))
        o->hide();
    flags &= ~flag_visible;
}

void Menu::highlight_on() {}

void Menu::highlight_off() {}

bool Menu::get_dialog(DialogObject*& out) const
{
    return dialog_manager.find(dialog, out);
}

bool Menu::large_layout()
{
    return display_modes.current().index != plain_layout_mode;
}

const char* Menu::layout_name(const char* plain, char* out, size_t size)
{
    // "MainMenu" becomes "MainMenu_1280" in the large layout and stays as it is in the plain one.
    // A null name counts as empty.
    std::snprintf(out, size, "%s%s", plain ? plain : "", large_layout() ? large_suffix : "");
    return out;
}

DialogObject* Menu::object_of(uint32_t handle)
{
    DialogObject* o = nullptr;
    return dialog_manager.find(handle, o) ? o : nullptr;
}

uint32_t Menu::find_in(uint32_t control, const char* name)
{
    DialogObject* parent = object_of(control);
    return parent ? dialog_manager.find_child_in(name, parent) : 0;
}

bool Menu::clicked(uint32_t control)
{
    DialogObject* o = object_of(control);
    return o && o->left_released();
}

void Menu::mark_current_tab(const uint32_t* buttons, int count, int current)
{
    for (int i = 0; i < count; ++i)
        if (DialogObject* o = object_of(buttons[i]))
            o->set_active_texture_set(i == current ? 1 : 0);
}

void Menu::show_control(uint32_t control)
{
    if (DialogObject* o = object_of(control))
        o->show();
}

void Menu::hide_control(uint32_t control)
{
    if (DialogObject* o = object_of(control))
        o->hide();
}

void Menu::set_control_text(uint32_t control, const char* text)
{
    DialogText* t = nullptr;
    if (dialog_manager.find_text(control, t))
        t->set_text(text ? text : "");
}

void Menu::refresh_control_text(uint32_t control, const char* text)
{
    DialogText* t = nullptr;
    if (!dialog_manager.find_text(control, t))
        return;
    if (!text)
        text = "";
    const char* now = t->get_text();
    // Only a control without flag_text_res can skip the write; with that flag set the text is
    // written even when the strings match.
    if (!t->has_flags(DialogObject::flag_text_res) && now && std::strcmp(now, text) == 0)
        return;
    t->set_text(text);
}

const char* Menu::section_text(const char* section, const char* key)
{
    TextCollection::Entry* e = nullptr;
    return dialog_res_sets.texts.find(section, key, e) && e && e->text ? e->text : nullptr;
}

bool Menu::screen_rect(uint32_t control, int32_t& l, int32_t& t, int32_t& r, int32_t& b)
{
    const DialogObject* o = object_of(control);
    if (!o)
        return false;
    l = o->rect.x1;
    t = o->rect.y1;
    r = o->rect.x2;
    b = o->rect.y2;
    return true;
}

void Menu::set_control_text(uint32_t control, const char* slot, size_t width)
{
    DialogText* t = nullptr;
    if (!dialog_manager.find_text(control, t))
        return;
    char text[1024];
    t->set_text(slot_text(slot, width, text));
}

void Menu::refresh_control_text(uint32_t control, const char* slot, size_t width)
{
    char text[1024];
    // The copy is terminated, which the strcmp in the other overload needs.
    refresh_control_text(control, slot_text(slot, width, text));
}

bool Menu::create_dialog(const char* desc_name, uint32_t parent)
{
    // This call is virtual, so the derived release runs and clears its control handles. A screen
    // must therefore look up its controls after this function, not before.
    release();
    dialog = dialog_manager.create_from_desc(desc_name, parent);
    flags |= flag_own_dialog;
    if (dialog != 0)
        return true;
    // Takes back flag_own_dialog, which was set before the handle was tested.
    release();
    return false;
}

bool Menu::create_layout_dialog(const char* plain_name, uint32_t parent)
{
    char name[256];
    return create_dialog(layout_name(plain_name, name, sizeof name), parent);
}

uint32_t Menu::find_layout_control(const char* plain_name) const
{
    char name[256];
    return find_in(dialog, layout_name(plain_name, name, sizeof name));
}

// ---- MenuManager

MenuManager::MenuManager() : menu_set(new MenuSet) {}

// ~Menu runs next and calls only Menu::release, so the override that uses menu_set is not entered
// while the pointer is null.
MenuManager::~MenuManager()
{
    delete menu_set;
    menu_set = nullptr;
}

bool MenuManager::init()
{
    // The dialogs must exist before the object of main_dummy can be looked up below.
    menu_set->create_all();
    main_dummy_dialog = nullptr;
    DialogObject* backdrop = nullptr;
    if (menu_set->main_dummy.get_dialog(backdrop)) {
        main_dummy_dialog = backdrop;
        dialog_manager.world = backdrop;
        // The world behind the windows plays no interface sound.
        backdrop->clear_flags(DialogObject::flag_sound);
    } else {
        std::fprintf(stderr, "Menus: no dialog description \"MainDummy\": clicks reach no game "
                             "world\n");
    }
    // The masks are or-ed in, so running init again leaves the same values.
    for (const GroupMask& g : group_masks)
        group_mask[g.menu - 1] |= g.mask;
    return true;
}

void MenuManager::release()
{
    // Takes back the world pointer only if it is still the one init set, and does so before
    // release_all removes the dialog behind it.
    if (dialog_manager.world == main_dummy_dialog)
        dialog_manager.world = nullptr;
    menu_set->release_all();
    main_dummy_dialog = nullptr;
}

void MenuManager::update()
{
    menu_set->update_all();
}

void MenuManager::tick(void* context)
{
    menu_set->tick_all(context);
}

void MenuManager::process()
{
    menu_set->process_all();
}

bool MenuManager::get_menu(int n, Menu*& out) const
{
    out = nullptr;
    return valid_number(n) && menu_set->get(n, out);
}

bool MenuManager::get_menu_dialog(int n, DialogObject*& out) const
{
    out = nullptr;
    Menu* m = nullptr;
    return get_menu(n, m) && m->get_dialog(out);
}

// A menu with a mask belongs to its own group, so it is hidden along with the others and must be
// shown last. show_menu(45) has mask 2 and hides 11, 23 and the others with that bit;
// show_menu(10) has mask 0 and hides nothing, so its caller has to hide itself.
void MenuManager::show_menu(int n)
{
    if (!valid_number(n))
        return;
    if (const uint32_t mask = group_mask[n - 1]) {
        for (int i = 1; i <= menu_count; ++i) {
            Menu* m = nullptr;
            if ((group_mask[i - 1] & mask) && get_menu(i, m))
                m->hide();
        }
    }
    Menu* m = nullptr;
    if (get_menu(n, m))
        m->show();
}

void MenuManager::hide_menu(int n)
{
    Menu* m = nullptr;
    if (get_menu(n, m))
        m->hide();
}

// Each number goes through get_menu, so 50 is passed over without a special case.
void MenuManager::hide_all_menus()
{
    for (int n = 1; n <= menu_count; ++n) {
        bool kept = false;
        for (int k : kept_by_hide_all)
            kept = kept || k == n;
        if (!kept)
            hide_menu(n);
    }
}

// ---- button pictures

bool set_button_textures(DialogObject* object, uint32_t set, uint32_t bits, const char* name,
                         const char* fallback)
{
    static constexpr const char* suffixes[4] = {"_T", "_TO", "_TH", "_TD"};
    if (!object || !(bits & 0x7))
        return false;
    char names[4][256];
    // Tests only the pictures asked for: with bits 5 these are "_T" and "_TH". Both attempts write
    // to the same array, so the fallback replaces the names of the first and pictures of the two
    // are not mixed.
    auto all_found = [&](const char* base) {
        bool found = true;
        for (int s = 0; s < 4; ++s) {
            std::snprintf(names[s], sizeof names[s], "%s%s", base ? base : "", suffixes[s]);
            BitmapInfo2* entry = nullptr;
            if ((bits & (1u << s)) && !dialog_res_sets.find_bitmap(names[s], 1, entry))
                found = false;
        }
        return found;
    };
    if (!all_found(name) && (!fallback || !all_found(fallback)))
        return false;
    const char* current[4] = {};
    // set_state_textures takes all four pictures at once, so those not asked for are read first
    // and handed back. With bits 5 these are "_TO" and "_TD".
    object->get_state_images(set, current);
    const char* chosen[4];
    for (int s = 0; s < 4; ++s)
        chosen[s] = (bits & (1u << s)) ? names[s] : current[s];
    object->set_state_textures(set, chosen[0], chosen[1], chosen[2], chosen[3]);
    return true;
}
