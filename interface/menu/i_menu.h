// The base of every screen, panel, window, list row and list: a small object
// bound to one dialog of the dialog system by its handle. A screen makes its
// dialog from a description, keeps the handles of its controls (never
// pointers: every use looks the handle up again and skips the step when the
// control is gone), reads their input in process and refreshes them in its
// own non-virtual update. The one MenuManager owns every screen for the
// whole run and reaches each by its menu number, 1 to 66 (not 50).
#pragma once

#include <cstddef>
#include <cstdint>

class DialogObject;
class MenuSet;

class Menu
{
public:
    static constexpr uint32_t flag_visible = 0x1;
    static constexpr uint32_t flag_own_dialog = 0x2; // release removes the dialog
    static constexpr uint32_t flag_relayout = 0x4;   // the scroll lists' mark

    uint32_t dialog = 0;
    // A new or released menu counts as visible until it is hidden.
    uint32_t flags = flag_visible;

    Menu() = default;
    virtual ~Menu();
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Parent: a dialog handle, 0 for the root. The base makes nothing.
    virtual bool create(uint32_t parent);
    // Removes the dialog when the menu made it; then no dialog and flags 1.
    virtual void release();
    // The context is passed through unchanged.
    virtual void tick(void* context);
    virtual void process();
    // Shows the dialog and brings it to the front; visible in any case.
    virtual void show();
    // Hides the dialog; not visible in any case.
    virtual void hide();
    virtual void highlight_on();
    virtual void highlight_off();

    bool is_visible() const { return (flags & flag_visible) != 0; }
    // The dialog object while it exists.
    bool get_dialog(DialogObject*& out) const;

    // Display mode 2 (1024 x 768) takes the plain descriptions and control
    // names, every other mode the ones with "_1280" appended.
    static bool large_layout();
    // The name for the current layout in out (cut to fit).
    static const char* layout_name(const char* plain, char* out, size_t size);

    // A control's object, none when the handle no longer resolves.
    static DialogObject* object_of(uint32_t handle);
    // A direct child of the control by name; 0 when the control is 0 or gone
    // (never a child of the root in its place) or has no such child.
    static uint32_t find_in(uint32_t control, const char* name);
    // True in the frame in which a left click ended on the control.
    static bool clicked(uint32_t control);
    static void show_control(uint32_t control);
    static void hide_control(uint32_t control);
    // Of a row of tab buttons, the one of the current tab in its second
    // look (pressed), the others in their first.
    static void mark_current_tab(const uint32_t* buttons, int count, int current);
    // The string of a text control; nothing when it is no text.
    static void set_control_text(uint32_t control, const char* text);
    // The same from a fixed-width slot that may lack its terminator.
    static void set_control_text(uint32_t control, const char* slot, size_t width);
    // The string, unless the control shows that string already: for the
    // texts a screen writes every frame.
    static void refresh_control_text(uint32_t control, const char* text);
    static void refresh_control_text(uint32_t control, const char* slot, size_t width);
    // The dialog text of a section and key; none when missing.
    static const char* section_text(const char* section, const char* key);
    // The control's screen rectangle (left, top, right, bottom); false
    // when the control is gone.
    static bool screen_rect(uint32_t control, int32_t& l, int32_t& t, int32_t& r, int32_t& b);

protected:
    // The screen contract's first steps: releases the menu, makes the
    // description under the parent and marks it as the menu's own; false
    // (after another release) when nothing was made.
    bool create_dialog(const char* desc_name, uint32_t parent);
    // The same with the description of the current layout.
    bool create_layout_dialog(const char* plain_name, uint32_t parent);
    // A direct child of the menu's dialog by the name of the current layout.
    uint32_t find_layout_control(const char* plain_name) const;
};

// The one owner of every screen: creates and releases all dialogs, runs the
// three per-frame passes, shows screens with their group masks and looks
// screens up by number.
class MenuManager : public Menu
{
public:
    static constexpr int menu_count = 66;

    // Menu 66's dialog object ("MainDummy") from init to release: a pointer
    // event it receives reached the game world, not a window.
    DialogObject* main_dummy_dialog = nullptr;
    MenuSet* menu_set = nullptr;
    uint32_t group_mask[menu_count] = {}; // menu n at n - 1

    MenuManager();
    ~MenuManager() override;

    // Creates every menu's dialog; true whatever the screens' results.
    bool init();
    void release() override;
    void update();
    void tick(void* context) override;
    void process() override;

    // The menu of number n: the same object for the whole run; false for
    // numbers outside 1..66 and for 50.
    bool get_menu(int n, Menu*& out) const;
    bool get_menu_dialog(int n, DialogObject*& out) const;
    // Hides every menu that shares a group bit with n (n among them), then
    // shows n.
    void show_menu(int n);
    void hide_menu(int n);
    // Hides 1 to 66 except the minimap, the tutorial overlay, the top and
    // bottom bars and the backdrop (2, 3, 16, 18, 66).
    void hide_all_menus();
};

extern MenuManager menu_manager;

// The four state pictures of a picture set of the object from "<name>_T",
// "_TO", "_TH", "_TD" (bits 0 to 3; a clear bit keeps the current picture),
// the fallback's names when one of the name's is missing. False without
// bits 0 to 2 or when neither name has all the asked pictures.
bool set_button_textures(DialogObject* object, uint32_t set, uint32_t bits, const char* name,
                         const char* fallback);
