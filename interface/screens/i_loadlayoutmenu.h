// Menu 41, the layout load screen, and what it shares with the save screen
// (menu 40): the saved layout files of the layout library that the firm's
// type allows, narrowed by a room-kind combo box, a selection, a delete
// button and the screen's own popup. Loading reads the chosen file's
// layouts into the firm one by one and asks about each one that clashes,
// uses locked items or needs its room kind unlocked. Both stop the game
// while they are shown.
#pragma once

#include "menu/i_combobox.h"
#include "screens/i_filelistscreen.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class LayoutFile;
class LayoutFileScreen;

// The seven column texts of a saved layout file's row.
struct LayoutRowTexts
{
    static constexpr size_t size = 160;
    char kind[size] = {};
    char file[size] = {};
    char name[size] = {};
    char time[size] = {};
    char description[size] = {};
    char name_label[size] = {};
    char style[size] = {};
};

// The room kind n of the layout screens' filter (rows 1 to 14 of the room
// table): its code (at most 8 characters) or its name; empty outside.
const char* layout_kind_code(int32_t kind, char (&out)[9]);
const char* layout_kind_name(int32_t kind);

// Fills the texts of one file; the load rows name a one-kind file's room
// kind by its code, the save rows by its name.
void layout_row_texts(const LayoutFile& file, bool kind_by_name, LayoutRowTexts& out);

// One row: the button and the seven columns under it; row i shows the
// owner's i-th listed file.
class LayoutFileRecord : public FileListRecord
{
public:
    const char* time_suffix = nullptr;
    bool save_row = false;
    LayoutFileScreen* owner = nullptr;
    uint32_t kind_text = 0, file_text = 0, name_text = 0, time_text = 0;
    uint32_t description_text = 0, name_label_text = 0, style_text = 0;

    LayoutFileRecord(const char* row_name, bool save)
        : FileListRecord(row_name), time_suffix(save ? "SaveTimeText" : "LoadTimeText"),
          save_row(save)
    {}
    ~LayoutFileRecord() override;

    bool create(uint32_t parent) override;
    void release() override;
    // Fills the row from its file (context: the owning screen).
    void tick(void* context) override;

    int32_t entry() const override;
    FileListScreen* screen() const override;
};

// The common part of the layout save and load screens.
// selected is a library number.
class LayoutFileScreen : public FileListScreen
{
public:
    static constexpr int32_t filter_all = -1;
    static constexpr int32_t room_kinds = 14;

    ComboBox combo;
    int32_t firm = 0; // the firm the opener gave
    int32_t filter = filter_all;
    std::vector<int32_t> entries; // the library numbers that pass, in order
    uint32_t combo_group = 0, combo_button = 0, combo_text = 0, combo_list = 0;
    uint32_t combo_window = 0, combo_slider = 0, combo_up = 0, combo_down = 0;
    PauseHold pause;

    ~LayoutFileScreen() override;

    void release() override;
    // Shows the combo group while the screen is shown.
    void tick(void*) override;
    void show() override;
    void hide() override;
    // The rows made again for the firm and the filter; nothing changes
    // without the firm. Every change of the list clears the selection.
    void refresh_list();
    // The library number of the n-th listed file (from 0), 0 for none.
    int32_t entry_at(int32_t n) const;
    bool valid_selection() const override;
    // Buttons enabled by the selection, the popup refreshed, the filter
    // written back into the combo box.
    void update();
    // A combo item picked (1-based): 1 all files, 2 files of all room
    // kinds, n the room kind of row n - 2.
    void on_room_type_pick(int32_t item);
    static int32_t filter_of_item(int32_t item);
    static int32_t item_of_filter(int32_t filter);
    // The firm exists and has a layout.
    bool firm_has_layouts() const;
    // A Yes/No question (or a notice) of section "SAVELAY".
    void ask(uint8_t what, const char* text, bool question = true);

protected:
    // The screen's dialog, controls, list and combo box by the screen's
    // names.
    bool create_screen(uint32_t parent, const char* screen, const char* act, const char* make_new,
                       const char* combo_name, const char* combo_down_name, RowFactory rows,
                       RowFactory combo_rows);
    // The list's input, then a new combo choice; true when one came.
    void process_lists();

private:
    void fill_combo();
};

class LoadLayoutMenu : public LayoutFileScreen
{
public:
    enum : uint8_t
    {
        pending_none = 0,
        pending_delete = 1,
        pending_exists = 2,
        pending_locked_items = 3,
        pending_locked_kind = 4,
        pending_no_money = 5,
    };

    int32_t position = 0; // the file's layout (1-based) at which loading goes on; 0 idle
    int32_t loaded = 0;
    int32_t unlock_cost = 0;

    LoadLayoutMenu();
    ~LoadLayoutMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;

    // Goes on loading the selected file from position: mode 0 the normal
    // step, 1 after Yes to a clashing layout, 2 after Yes to locked items,
    // 3 after Yes to unlocking the room kind.
    void load_step(int32_t mode);
    // Loading from the file's first layout.
    void start_load();

    static ListRecord* make_row(Menu& list);
    static ListRecord* make_room_type_row(Menu& list);

private:
    // The layout in question left out; loading goes on with the next.
    void skip();
    void answer(int result);
};
