// The save and load screens of layouts and firm files on a dialog store
// made in the test, over files the layout library and the firm-file library
// write into a fresh user folder: the room-kind filter and the firm's
// styles, the rows' columns, loading a file layout by layout with its
// questions, the save box's list, and the firm screens' lists, questions
// and box; with the modal count and the speed every sequence gives back.
#include "MenuFixture.h"

#include "en/GameClock.h"
#include "en/UserFolder.h"
#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmFile.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/LayoutLibrary.h"
#include "rooms/RoomTables.h"
#include "screens/i_loadfirmmenu.h"
#include "screens/i_loadlayoutmenu.h"
#include "screens/i_savefirmmenu.h"
#include "screens/i_savelayoutmenu.h"
#include "support/TempDir.h"
#include "tables/FirmDefTables.h"
#include "win32/Clock.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace menu_test;
namespace fs = std::filesystem;

// The file time stands still until a test moves it, so the times in the rows are known in advance.
uint64_t file_clock = 0;
uint64_t held_file_clock()
{
    return file_clock;
}

// File times count steps of 100 nanoseconds, so a minute is 60 * 10,000,000 = 600,000,000 of them.
constexpr uint64_t jan_2000 = 125911584000000000ull; // 2000-01-01 00:00 UTC
constexpr uint64_t minute = 600000000ull;
constexpr int scan_esc = 0x01, scan_enter = 0x1C;
// Two more than the 14 room kinds the filter offers, so kinds 15 and 16 exist in the table but
// have no item in the combo box.
constexpr int32_t kinds = 16;
constexpr int32_t locked_area = 16; // an area kind that needs unlocking

// SetUp describes the four screens with their boxes, fills the room and firm tables, starts both
// file libraries in a temporary folder and makes the menus last. Tests build firms and layouts
// with the helpers, write library files from them, and then drive the screens with clicks and
// keys, or by direct calls where the screen's own path is not the point.
class LayoutFirmScreensTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // The rows show a file's time on the clock, so the zone is fixed to UTC for the expected
        // "0:01". had_tz_ tells a variable that was not set from one that was empty, which
        // TearDown needs to put things back as they were.
        had_tz_ = std::getenv("TZ") != nullptr;
        saved_tz_ = had_tz_ ? std::getenv("TZ") : "";
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        describe_screen("LoadLayoutMenu",
                        {"DelButton", "LoadButton", "LoadNewButton", "ExitButton", "CloseButton"});
        describe_screen("SaveLayoutMenu",
                        {"DelButton", "SaveButton", "SaveNewButton", "ExitButton", "CloseButton"});
        describe_screen("LoadFirmMenu",
                        {"DelButton", "LoadButton", "LoadNewButton", "ExitButton", "CloseButton"});
        describe_screen("SaveFirmMenu",
                        {"DelButton", "SaveButton", "SaveNewButton", "ExitButton", "CloseButton"});
        // The combo box is added to a screen that is already described, so this must come after
        // describe_screen: the helper looks the screen up by name.
        describe_combo("LoadLayoutMenu", "LoadLayoutRoomTypeComboBoxGroup",
                       "LoadLayoutRoomTypeComboBoxRecord");
        describe_combo("SaveLayoutMenu", "SaveLayoutRoomTypeComboBoxGroup",
                       "SaveLayoutRoomTypeComboBoxRecord");
        describe_combo_list();
        // "TIME" is a mark and not a control's name. describe_row replaces it with LoadTimeText or
        // SaveTimeText, the one column whose name differs between the two layout lists.
        const std::vector<const char*> layout_columns = {
            "LayoutTypeText",  "FileNameText",         "LayoutNameText", "TIME",
            "DescriptionText", "LayoutNameStaticText", "StyleText"};
        describe_row("LoadLayoutMenuPanelRecord", layout_columns, "LoadTimeText");
        describe_row("SaveLayoutMenuPanelRecord", layout_columns, "SaveTimeText");
        describe_row(
            "LoadFirmMenuPanelRecord",
            {"LayoutTypeText", "FileNameText", "LayoutNameText", "TIME", "DescriptionText"},
            "LoadTimeText");
        describe_row("SaveFirmMenuPanelRecord",
                     {"FirmTypeText", "FileNameText", "FirmNameText", "TIME", "DescriptionText"},
                     "SaveTimeText");
        describe_box("SaveLayoutBox", true);
        describe_box("SaveFirmBox", false);
        group("SaveLayoutBoxPanelRecord",
              {"SaveLayoutBoxPanelRecordLayoutTypeText", "SaveLayoutBoxPanelRecordLayoutNameText"},
              0, 0, 300, 20);
        // The texts give up the mouse so that a click on them reaches the row behind, which is
        // what the box selects by.
        add(3, "SaveLayoutBoxPanelRecordLayoutTypeText", 0, 0, 140, 20).flags &=
            ~DialogObject::flag_mouse;
        add(3, "SaveLayoutBoxPanelRecordLayoutNameText", 150, 0, 140, 20).flags &=
            ~DialogObject::flag_mouse;
        group("STD_Scroll_Space", {}, 0, 0, 760, 0);
        group("MainDummy", {}, 0, 0, 1024, 768);
        describe_popup();
        // These texts equal their own keys, so a test that expects "Overwrite" or "NoMoney" names
        // the key that was used.
        for (const char* key :
             {"Delete", "Overwrite", "NoLayoutLoad", "NoMoney", "RTypeALL", "RTypeALLLayout",
              "AllLayouts", "AllLayoutsName", "LayoutNameStatic", "DuzavName"})
            text("SAVELAY", key, key);
        text("SAVELAY", "RTypeALLRoom", "only %1s");
        text("SAVELAY", "LayoutTypeOne", "one %1s");
        text("SAVELAY", "LayoutTypeAll", "all %1d");
        text("SAVELAY", "FileName", "[%1s]");
        text("SAVELAY", "SaveTime", "%1s at %2s");
        text("SAVELAY", "Description", "<%1s>");
        text("SAVELAY", "Style", "style %1d");
        text("SAVELAY", "LoadExist", "exists %1s");
        text("SAVELAY", "NoUnLockItem", "items %1s");
        text("SAVELAY", "NoUnLockRoom", "unlock %1s for %2d");
        text("SAVELAY", "LayoutLoadOK", "loaded %1d of %2d");
        for (const char* key :
             {"Delete", "Overwrite", "OverwriteFirm", "FirmLoadOK", "NoFirmLoad", "FirmSaveFailed"})
            text("SAVEFIRM", key, key);
        text("SAVEFIRM", "FirmTypeOne", "type %1s");
        text("SAVEFIRM", "FileName", "[%1s]");
        text("SAVEFIRM", "FirmName", "firm %1s");
        text("SAVEFIRM", "SaveTime", "%1s at %2s");
        text("SAVEFIRM", "Description", "<%1s>");

        rows.assign(kinds, RoomRow{});
        for (int32_t n = 1; n <= kinds; ++n) {
            RoomRow& r = rows[size_t(n - 1)];
            r.head.number = static_cast<uint16_t>(n);
            // The row's own number is 101 to 116 while the head counts 1 to 16. Code that takes
            // one for the other finds a wrong kind or none.
            r.number = static_cast<uint16_t>(100 + n);
            // The code and the name differ so that a test can tell which of them a screen shows:
            // the load row uses the code, cut to "KINDCODE", and the save row the name, "Kind 3".
            std::snprintf(r.head.name, sizeof r.head.name, "KINDCODE%d", n);
            std::snprintf(r.name, sizeof r.name, "Kind %d", n);
            r.min_size = 1;
            r.firm_type_count = 1;
            r.firm_types[0] = 1;
        }
        // Row numbers start at 1 and the vector at 0. This kind alone has a price, which the
        // unlock question shows as 700.
        rows[locked_area - 1].unlock_cost = 700;
        room_res.records = reinterpret_cast<uint8_t*>(rows.data());
        room_res.count = kinds;
        firm_types.reserve_cleared(2);
        firm_types.count = 2;
        for (int32_t n = 1; n <= 2; ++n) {
            FirmTypeRow& t = *firm_types.row(n);
            t.head.number = static_cast<uint16_t>(n);
            std::snprintf(t.head.name, sizeof t.head.name, n == 1 ? "MODERN" : "CLASSIC");
            std::snprintf(t.code, sizeof t.code, "%s", t.head.name);
            // Both types have bit 0x1 and each has one of its own, 0x2 or 0x4. The modern screen
            // must not list a classic file, so the shared bit must not count as a match. In the
            // rows 0x2 reads "style 2" and 0x4 "style 1".
            t.style_flags = n == 1 ? 0x3 : 0x5;
        }
        firm_res.firm_type = &firm_types;
        defs.assign(2, FirmDefRow{});
        for (int32_t n = 1; n <= 2; ++n) {
            defs[size_t(n - 1)].head.number = static_cast<uint16_t>(n);
            // Definition row n is of type n, so firm_of can store the type directly as the firm's
            // row.
            defs[size_t(n - 1)].firm_type = static_cast<uint32_t>(n);
        }
        firm_res.records = reinterpret_cast<uint8_t*>(defs.data());
        firm_res.count = 2;

        group_list.init();
        firm_list.init();
        Group* g = group_list.get(group_list.add_new("Group", "ABC", 5000.0f));
        group_list.player_group_number = g->number;
        player = g;
        std::memset(game.room_unlocks, 0, sizeof game.room_unlocks);

        // The folder ends in a backslash because the libraries' relative paths, such as
        // SAVE\LAYOUT\, are joined to it. It has to be set before the libraries start below.
        std::snprintf(user_folder, sizeof user_folder, "%s\\", dir.path().c_str());
        fs::create_directories(dir.path() + "/SAVE");
        file_clock = jan_2000;
        plat::set_file_time_override(held_file_clock);
        // The count is in kilobytes, so 1 << 20 stands for one gigabyte and no save fails for
        // space. The firm box test lowers it to 10 to make a write fail.
        LayoutFile::free_kb_for_tests = 1 << 20;
        FirmFile::free_kb_for_tests = 1 << 20;
        layout_library.start("SAVE\\LAYOUT\\", ".lay");
        firm_file_library.init("SAVE\\FIRM\\", ".frm");
        // The menus are made last, once the descriptions, texts, tables and libraries they use are
        // in place.
        menu_manager.init();
        game_sys.speed = 1.0f;
        game_sys.screen = GameSys::screen_game;
    }
    void TearDown() override
    {
        // The screens still refer to library entries, firms and groups, so they go before the
        // libraries and lists are emptied.
        menu_manager.release();
        layout_library.free();
        firm_file_library.clear();
        firm_list.clear();
        group_list.clear();
        group_list.player_group_number = 0;
        LayoutFile::free_kb_for_tests = -1;
        FirmFile::free_kb_for_tests = -1;
        plat::set_file_time_override(nullptr);
        // room_res and firm_res point into vectors of the fixture, which die with it, so the
        // pointers are cleared while the vectors still exist.
        room_res.records = nullptr;
        room_res.count = 0;
        firm_res.records = nullptr;
        firm_res.count = 0;
        firm_res.firm_type = nullptr;
        // The test filled the rows by hand and no load set this mark, so it is set here before
        // unload is called.
        firm_types.loaded = 1;
        firm_types.unload();
        std::memset(game.room_unlocks, 0, sizeof game.room_unlocks);
        user_folder[0] = 0;
        game_sys.speed = 0.0f;
        game_sys.screen = GameSys::screen_shutdown;
        MenuTest::TearDown();
        // A zone that was not set is removed again, not left as an empty string. The tzset after
        // it makes the C library take up the change.
        if (had_tz_)
            ::setenv("TZ", saved_tz_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    // Returns a pointer that stays good for the whole test. A deque does not move its elements
    // when it grows at the end; in a vector a short string would move with its characters and
    // leave the descriptions with dangling names.
    const char* name(const std::string& n) { return names_.emplace_back(n).c_str(); }

    // Builds the names that the screens look their controls up by, from the screen's name and a
    // fixed ending: "LoadFirmMenu" with "DelButton" gives LoadFirmMenuDelButton. The buttons are
    // 100 wide and 120 apart, so they do not overlap.
    void describe_screen(const std::string& s, std::initializer_list<const char*> buttons)
    {
        const char* panel = name(s + "PanelGroup");
        const char* window = name(s + "PanelGroupWindow");
        DialogDesc& d = group(name(s), {}, 0, 0, 1024, 768);
        d.add_child(dialog_res_sets.intern(panel));
        int32_t x = 20;
        for (const char* b : buttons) {
            const char* n = name(s + b);
            add(1, n, x, 700, 100, 40);
            d.add_child(dialog_res_sets.intern(n));
            x += 120;
        }
        group(panel,
              {window, name(s + "PanelGroupSlider"), name(s + "PanelGroupUp"),
               name(s + "PanelGroupDown")},
              20, 100, 800, 400);
        group(window, {"STD_Scroll_Space"}, 0, 0, 760, 400);
        add(7, name(s + "PanelGroupSlider"), 770, 20, 20, 360).size2 = {0, 0};
        add(1, name(s + "PanelGroupUp"), 770, 0, 20, 20);
        add(1, name(s + "PanelGroupDown"), 770, 380, 20, 20);
    }
    void describe_combo(const std::string& screen, const char* combo, const char* record)
    {
        DialogDesc* held = nullptr;
        ASSERT_TRUE(dialog_res_sets.find_desc(screen.c_str(), held));
        held->add_child(dialog_res_sets.intern(combo));
        // Both layout screens name the same Std_ComboBox parts, which describe_combo_list
        // describes once. The rows of the list are what each screen has for itself.
        group(combo,
              {"Std_ComboBoxStyle01Size04Button", "Std_ComboBoxStyle01Size04ButtonText",
               "Std_ComboBoxStyle01Size04ComboBoxList"},
              20, 20, 300, 60);
        const std::string r = record;
        group(record, {name(r + "Texture"), name(r + "Text")}, 0, 0, 200, 20);
        add(1, name(r + "Texture"), 0, 0, 200, 20);
        store.add(3, name(r + "Text"), 20, 0, 180, 20, 0x062002F6);
    }
    void describe_combo_list()
    {
        add(1, "Std_ComboBoxStyle01Size04Button", 200, 0, 40, 20);
        add(3, "Std_ComboBoxStyle01Size04ButtonText", 0, 0, 200, 20);
        group("Std_ComboBoxStyle01Size04ComboBoxList",
              {"Std_ComboBoxStyle01Size04Window", "Std_ComboBoxStyle01Size04Slider",
               "Std_ComboBoxStyle01Size04ButtonUp", "Std_ComboBoxStyle01Size04ButtonDown",
               "Std_ComboBoxStyle01Size0ButtonDown"},
              0, 20, 240, 400);
        group("Std_ComboBoxStyle01Size04Window", {"STD_Scroll_Space"}, 0, 0, 200, 400);
        add(7, "Std_ComboBoxStyle01Size04Slider", 210, 20, 20, 360).size2 = {0, 0};
        add(1, "Std_ComboBoxStyle01Size04ButtonUp", 210, 0, 20, 20);
        add(1, "Std_ComboBoxStyle01Size04ButtonDown", 210, 380, 20, 20);
        // The list group names two down buttons that differ by one digit, so both are described,
        // on the same spot.
        add(1, "Std_ComboBoxStyle01Size0ButtonDown", 210, 380, 20, 20);
    }
    // A row is a record holding one button, and the column texts are children of that button.
    // Tests click the button's handle to select a row.
    void describe_row(const std::string& r, const std::vector<const char*>& columns,
                      const char* time)
    {
        const char* button = name(r + "Button");
        group(name(r), {button}, 0, 0, 760, 30);
        DialogDesc& b = group(button, {}, 0, 0, 760, 30);
        int32_t x = 0;
        for (const char* c : columns) {
            const char* n = name(r + (std::string(c) == "TIME" ? time : c));
            // Without this a click on a text would stop there and not select the row. Seven
            // columns at steps of 105 end at 6 * 105 + 100 = 730, inside the 760 of the button.
            add(3, n, x, 0, 100, 30).flags &= ~DialogObject::flag_mouse;
            b.add_child(dialog_res_sets.intern(n));
            x += 105;
        }
    }
    void describe_box(const std::string& s, bool with_list)
    {
        std::vector<const char*> kids = {name(s + "SaveButton"), name(s + "ExitButton"),
                                         name(s + "CommentInputText")};
        if (with_list)
            kids.push_back(name(s + "PanelGroup"));
        DialogDesc& d = group(name(s), {}, 300, 100, 400, 500);
        for (const char* k : kids)
            d.add_child(dialog_res_sets.intern(k));
        add(1, name(s + "SaveButton"), 20, 440, 100, 40);
        add(1, name(s + "ExitButton"), 200, 440, 100, 40);
        // The keyboard flag lets the field take typed text, as the box's description line.
        add(3, name(s + "CommentInputText"), 20, 390, 360, 30).flags |= DialogObject::flag_keyboard;
        if (!with_list)
            return;
        group(name(s + "PanelGroup"),
              {name(s + "PanelGroupWindow"), name(s + "PanelGroupSlider"), name(s + "PanelGroupUp"),
               name(s + "PanelGroupDown")},
              20, 20, 360, 360);
        group(name(s + "PanelGroupWindow"), {"STD_Scroll_Space"}, 0, 0, 320, 360);
        add(7, name(s + "PanelGroupSlider"), 330, 20, 20, 320).size2 = {0, 0};
        add(1, name(s + "PanelGroupUp"), 330, 0, 20, 20);
        add(1, name(s + "PanelGroupDown"), 330, 340, 20, 20);
    }

    LoadLayoutMenu& load_layouts() { return set().load_layout_menu; }
    SaveLayoutMenu& save_layouts() { return set().save_layout_menu; }
    LoadFirmMenu& load_firms() { return set().load_firm_menu; }
    SaveFirmMenu& save_firms() { return set().save_firm_menu; }

    // A firm of the type (1 modern, 2 classic) of the player's group.
    Firm& firm_of(int32_t type, const char* firm_name = "Inn")
    {
        // The list keeps the firm from here on; the test does not delete it, and TearDown empties
        // the list. Firms are named by the number that append gives, which the screens store in
        // their firm field.
        Firm& f = *firm_list.get(firm_list.append(new Firm()));
        f.firm_row = type;
        f.state = Firm::state_open;
        f.group = player->number;
        std::snprintf(f.name, sizeof f.name, "%s", firm_name);
        return f;
    }
    // The returned reference is to the layout in layout_list, and l.number is what a save of this
    // one layout needs. New layouts join the firm's list at its end.
    Layout& layout_of(Firm& f, int32_t kind, const char* layout_name)
    {
        Layout& l = *layout_list.get(f.new_layout(kind));
        l.width = 6, l.height = 5;
        l.set_name(layout_name);
        return l;
    }
    // A library file of one layout or (layout 0) all of the firm's of the
    // kind, a minute after the one before.
    void save_layouts_of(Firm& f, int32_t kind, int32_t layout, const char* description = "")
    {
        // The clock moves first, so the first file of a test is saved at 00:01, the second at
        // 00:02, and no two made here share a time.
        file_clock += minute;
        ASSERT_TRUE(layout_library.save(kind, f.number, layout, description, 0));
    }
    // A file of six layouts L1 to L6 of one firm, and another firm of the
    // type without layouts.
    Firm& six_layouts_and_a_target()
    {
        Firm& source = firm_of(1);
        // The names follow the order of making, while the file holds them from last to first: L6
        // is its layout 1, L4 its layout 3 and L1 its layout 6.
        for (const char* n : {"L1", "L2", "L3", "L4", "L5", "L6"})
            layout_of(source, 3, n);
        save_layouts_of(source, 0, 0);
        return firm_of(1, "Target");
    }
    void open(LayoutFileScreen& s, int menu, Firm& f)
    {
        menu_manager.show_menu(menu);
        // Showing the screen by its number passes no firm, so the firm is set afterwards and the
        // list filled again for it. Without the second refresh the rows would not belong to f.
        s.firm = f.number;
        s.refresh_list();
        frames.frame();
    }
    void open(FirmFileScreen& s, Firm& f)
    {
        s.show();
        s.firm = f.number;
        s.refresh_list();
        frames.frame();
    }
    std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    // Rows count from 0, and the result is null past the end. The cast is not checked, so the
    // caller must name the record type that this list really holds.
    template <class R> R* row_of(ScrollList& l, int32_t r)
    {
        ListRecord* rec = nullptr;
        return l.get_row(r, rec) ? static_cast<R*>(rec) : nullptr;
    }
    // The texts come in a fixed order that the tests index: 0 kind, 1 file, 2 name, 3 time, 4
    // description, 5 name label, 6 style. A missing row gives an empty vector, which the size
    // check catches.
    std::vector<std::string> layout_row(LayoutFileScreen& s, int32_t r)
    {
        auto* g = row_of<LayoutFileRecord>(s.list, r);
        if (!g)
            return {};
        return {text_of(g->kind_text), text_of(g->file_text),        text_of(g->name_text),
                text_of(g->time_text), text_of(g->description_text), text_of(g->name_label_text),
                text_of(g->style_text)};
    }
    void double_click_handle(uint32_t handle)
    {
        // No frame runs between the two clicks, so they fall close enough together to count as a
        // double click.
        click_handle(handle);
        click_handle(handle);
        frames.frame();
    }
    void pick_combo(LayoutFileScreen& s, int32_t item)
    {
        click_handle(s.combo_button);
        frames.frame();
        // Items count from 1 and rows from 0. The list has to be opened by its button, with a
        // frame after it, before its row can be clicked.
        auto* r = row_of<ComboBoxRecord>(s.combo, item - 1);
        ASSERT_NE(r, nullptr);
        click_handle(r->texture_control);
        frames.frame();
    }
    static bool enabled(uint32_t handle)
    {
        const DialogObject* o = Menu::object_of(handle);
        return o && o->is_enabled();
    }
    std::string question(PopupDialog& p)
    {
        // The empty string means that no popup is on the screen, so a test can demand that nothing
        // was asked by comparing with "".
        if (!p.dialog || !p.is_visible())
            return "";
        return text_of(p.description_text);
    }
    void answer(bool yes)
    {
        frames.click(yes ? "PopupDialogYesButton" : "PopupDialogNoButton");
        // Two frames are run because an answer can lead on to another question or open a box, and
        // the tests look at that right away.
        frames.frame(2);
    }
    static std::vector<std::string> firm_layout_names(const Firm& f)
    {
        std::vector<std::string> out;
        // A firm's layouts are numbered from 1, so the loop runs up to and including the count.
        for (int32_t n = 1; n <= f.layout_count(); ++n)
            out.push_back(f.get_layout(n)->name_text());
        return out;
    }
    static std::string library_file(int32_t n)
    {
        const LayoutFile* e = layout_library.get(n);
        return e ? file_name_part(e->path) : "";
    }

    TempDir dir;
    // Holds the strings behind the names in the descriptions, so it must not be emptied while a
    // test runs.
    std::deque<std::string> names_;
    // room_res.records points into this vector and firm_res.records into defs. Neither may grow
    // after SetUp, or the resource would be left with the old memory.
    std::vector<RoomRow> rows;
    std::vector<FirmDefRow> defs;
    FirmTypeRes firm_types;
    Group* player = nullptr;
    std::string saved_tz_;
    bool had_tz_ = false;
};

TEST_F(LayoutFirmScreensTest, TheFilterAndTheFirmsStylesChooseTheListedFiles)
{
    Firm& modern = firm_of(1);
    Firm& classic = firm_of(2);
    Layout& a = layout_of(modern, 3, "Suite");
    layout_of(modern, 4, "Bar");
    layout_of(classic, 3, "Hall");
    // Three files, of which a modern firm may see two: the single Suite and the whole modern firm.
    // The classic file holds kind 3 as well, so its style alone keeps it out.
    save_layouts_of(modern, 3, a.number); // one kind 3, style 3
    save_layouts_of(modern, 0, 0);        // all kinds, style 3
    save_layouts_of(classic, 0, 0);       // all kinds, style 5
    ASSERT_EQ(layout_library.count(), 3);

    open(load_layouts(), 41, modern);
    // Item 1 (every file), 2 (all kinds), 5 (room kind row 3), 6 (row 4).
    const struct
    {
        // The filter is the item less 2, so item 5 is kind 3. Kind 3 lists the single file and not
        // the file of all kinds that also holds a Suite; kind 4 lists nothing, though Bar is in
        // that same file. Item 1 is picked again at the end to prove that an emptied list fills up
        // again.
        int32_t item, filter;
        size_t rows;
    } cases[] = {{1, -1, 2}, {2, 0, 1}, {5, 3, 1}, {6, 4, 0}, {1, -1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        pick_combo(load_layouts(), c.item);
        EXPECT_EQ(load_layouts().filter, c.filter);
        EXPECT_EQ(load_layouts().entries.size(), c.rows);
        EXPECT_EQ(load_layouts().list.row_count(), static_cast<int32_t>(c.rows));
        EXPECT_EQ(load_layouts().combo.selection, c.item) << "the filter written back";
        for (int32_t e : load_layouts().entries)
            EXPECT_NE(layout_library.get(e)->firm_style, 5) << "a classic file for a modern firm";
    }
    // A filter without an item gives 0, which is no item. In the other direction an item past the
    // last falls back to -1, the filter for every file.
    EXPECT_EQ(LayoutFileScreen::item_of_filter(999), 0);
    EXPECT_EQ(LayoutFileScreen::filter_of_item(16), 14);
    EXPECT_EQ(LayoutFileScreen::filter_of_item(17), -1) << "no 15th row";
    // The combo's items, cut to their slots.
    EXPECT_STREQ(combo_box_texts[0], "RTypeALL");
    // The texts count from 0 and the items from 1, so item 3, the first room kind, is text 2. Two
    // general items and 14 kinds make the 16.
    EXPECT_STREQ(combo_box_texts[1], "RTypeALLLayout");
    EXPECT_STREQ(combo_box_texts[2], "only Kind 1");
    EXPECT_STREQ(combo_box_texts[15], "only Kind 14");
    EXPECT_EQ(load_layouts().combo.item_count, 16);

    // A firm that is gone leaves the list as it was.
    load_layouts().firm = 999;
    // The firm number finds nothing, so the refresh must stop before it empties the entries: the
    // two from item 1 remain.
    load_layouts().refresh_list();
    EXPECT_EQ(load_layouts().entries.size(), 2u);
}

TEST_F(LayoutFirmScreensTest, RowsShowKindFileNameTimeDescriptionAndStyle)
{
    Firm& f = firm_of(1);
    Layout& a = layout_of(f, 3, "Suite");
    layout_of(f, 4, "Bar");
    // The description holds format marks, so it must be put into the row as plain data. Taken as a
    // format, %s and %n would read and write through arguments that are not there.
    save_layouts_of(f, 3, a.number, "%s%n quiet"); // 00:01
    save_layouts_of(f, 0, 0, "whole");             // 00:02
    open(load_layouts(), 41, f);
    open(save_layouts(), 40, f);
    int32_t one = 0;
    // The order of the list is not taken for granted: the row of one kind is found by its layout
    // type, which is 0 for a file of all kinds.
    for (int32_t r = 0; r < 2; ++r)
        if (layout_library.get(load_layouts().entry_at(r))->layout_type != 0)
            one = r;
    const std::string one_file = "[" + library_file(load_layouts().entry_at(one)) + "]";
    std::vector<std::string> t1 = layout_row(load_layouts(), one);
    ASSERT_EQ(t1.size(), 7u);
    // The last eight characters are " at 0:01", so the hour has no leading zero. The date in front
    // is not compared, except that it must not be "?", and the field is then blanked so that the
    // other six can be compared at once.
    EXPECT_EQ(t1[3].substr(t1[3].size() - 8), " at 0:01") << t1[3];
    EXPECT_NE(t1[3], "? at 0:01");
    t1[3] = "";
    EXPECT_EQ(t1, (std::vector<std::string>{"one KINDCODE", one_file, "Suite", "", "<%s%n quiet>",
                                            "LayoutNameStatic", "style 2"}));
    EXPECT_EQ(layout_row(save_layouts(), one)[0], "one Kind 3") << "the save row names the kind";
    const std::vector<std::string> all = layout_row(load_layouts(), 1 - one);
    // A file of all kinds shows its number of layouts, here Suite and Bar, and the firm's name and
    // label in place of a layout's.
    EXPECT_EQ(all[0], "all 2");
    EXPECT_EQ(all[2], "Inn");
    EXPECT_EQ(all[3].substr(all[3].size() - 8), " at 0:02");
    EXPECT_EQ(all[5], "DuzavName");

    // Kinds outside the filter's 14 rows and styles of neither kind.
    LayoutFile odd;
    // Kind 15 has a row in the room table but lies past the filter's 14, so its name stays empty
    // and "one " is left. Style 1 has just the bit that both types share, which gives no style
    // text.
    odd.layout_type = 15;
    odd.kinds = {15};
    odd.firm_style = 1;
    LayoutRowTexts t;
    layout_row_texts(odd, false, t);
    EXPECT_STREQ(t.kind, "one ");
    EXPECT_STREQ(t.style, "");
    // The kinds are cleared as well, so the texts must also be made for a file that lists none.
    odd.firm_style = 4;
    odd.kinds.clear();
    layout_row_texts(odd, true, t);
    EXPECT_STREQ(t.style, "style 1");
}

TEST_F(LayoutFirmScreensTest, AClashingLayoutIsAskedAboutAndNoLoadsTheRest)
{
    Firm& target = six_layouts_and_a_target();
    // The file holds the layouts last to first: its third is L4.
    layout_of(target, 3, "L4");
    open(load_layouts(), 41, target);
    double_click_handle(row_of<LayoutFileRecord>(load_layouts().list, 0)->button);
    EXPECT_EQ(question(load_layouts().popup), "exists L4");
    EXPECT_EQ(load_layouts().position, 3);
    EXPECT_EQ(load_layouts().loaded, 2);
    // Hidden in the middle, the place is kept; the next load starts again
    // at layout 1 and asks about the two it loaded before.
    load_layouts().popup.hide();
    // The popup is hidden without an answer, so the load is left in the middle and the screen
    // keeps its position.
    menu_manager.hide_menu(41);
    open(load_layouts(), 41, target);
    EXPECT_EQ(load_layouts().position, 3);
    // A new load does not go on from position 3. It begins at layout 1 with nothing counted, and
    // L6 is now a clash because the first try had added it.
    double_click_handle(row_of<LayoutFileRecord>(load_layouts().list, 0)->button);
    EXPECT_EQ(load_layouts().position, 1);
    EXPECT_EQ(load_layouts().loaded, 0);
    EXPECT_EQ(question(load_layouts().popup), "exists L6");
    answer(false);
    EXPECT_EQ(question(load_layouts().popup), "exists L5");
    answer(false);
    EXPECT_EQ(question(load_layouts().popup), "exists L4");
    answer(false);
    // The three refused layouts leave both numbers, so L3, L2 and L1 read as 3 of 3 and not 3 of
    // 6.
    EXPECT_EQ(question(load_layouts().popup), "loaded 3 of 3");
    EXPECT_EQ(load_layouts().position, 0);
    EXPECT_EQ(load_layouts().pending, LoadLayoutMenu::pending_none);
    // The firm's own L4, the two from the broken-off load and the three from the second.
    EXPECT_EQ(target.layout_count(), 1 + 2 + 3);
}

TEST_F(LayoutFirmScreensTest, SixLayoutsWithTheThirdPresentLoadFiveAfterNo)
{
    Firm& target = six_layouts_and_a_target();
    layout_of(target, 3, "L4");
    open(load_layouts(), 41, target);
    // One click selects the row and the button starts the load, the longer way to what a double
    // click does in the test before.
    click_handle(row_of<LayoutFileRecord>(load_layouts().list, 0)->button);
    frames.click("LoadLayoutMenuLoadButton");
    frames.frame(2);
    ASSERT_EQ(question(load_layouts().popup), "exists L4");
    answer(false);
    EXPECT_EQ(question(load_layouts().popup), "loaded 5 of 5");
    // The firm's own L4 stays first and the rest follow in the order of the file, without the
    // refused one.
    EXPECT_EQ(firm_layout_names(target),
              (std::vector<std::string>{"L4", "L6", "L5", "L3", "L2", "L1"}));
    // Yes on the question loads the clash as well.
    Firm& third = firm_of(1, "Third");
    layout_of(third, 3, "L4");
    third.get_layout(1)->set_name("L4");
    load_layouts().firm = third.number;
    // The selection is a file's number in the library and not a row, so it is taken through
    // entry_at. The load is then started directly, without a click.
    load_layouts().selected = load_layouts().entry_at(0);
    load_layouts().start_load();
    frames.frame();
    answer(true);
    EXPECT_EQ(question(load_layouts().popup), "loaded 6 of 6");
    // Yes adds the clashing layout next to the one present and replaces nothing: 1 + 6 = 7, with
    // two called L4.
    EXPECT_EQ(third.layout_count(), 7);
}

TEST_F(LayoutFirmScreensTest, ALockedKindIsPaidOnceAndShortCashSkipsIt)
{
    Firm& source = firm_of(1);
    // Each of the two layouts has an area of the locked kind, so each would ask for the unlock by
    // itself. The file gives B before A.
    for (const char* n : {"A", "B"}) {
        Layout& l = layout_of(source, 3, n);
        LayoutArea probe;
        probe.init(l.number, locked_area);
        probe.set_rect(0, 0, 1, 1);
        l.add_area_copy(probe);
    }
    save_layouts_of(source, 0, 0);
    Firm& target = firm_of(1, "Target");
    open(load_layouts(), 41, target);
    load_layouts().selected = load_layouts().entry_at(0);
    // 500 is less than the price of 700. The question comes all the same, and the cash is looked
    // at after the Yes.
    player->cash = 500.0f;
    load_layouts().start_load();
    frames.frame();
    EXPECT_EQ(question(load_layouts().popup), "unlock B for 700");
    answer(true);
    EXPECT_EQ(question(load_layouts().popup), "NoMoney");
    EXPECT_EQ(load_layouts().pending, LoadLayoutMenu::pending_no_money);
    // Closing the notice answers it: B is skipped, A is asked about next.
    frames.click("PopupDialogOkButton");
    // B counts as refused from here on, which is why the end reads 1 of 1.
    frames.frame(2);
    EXPECT_EQ(question(load_layouts().popup), "unlock A for 700");
    player->cash = 5000.0f;
    // Taken after the new cash is set, so the comparison shows what this one unlock cost.
    const float before = player->cash;
    answer(true);
    EXPECT_EQ(question(load_layouts().popup), "loaded 1 of 1");
    EXPECT_FLOAT_EQ(player->cash, before - 700.0f) << "charged once";
    EXPECT_FALSE(game.is_room_type_locked(locked_area));
    // A was loaded after the paid unlock. B is not taken up again, although its kind is open now.
    EXPECT_EQ(firm_layout_names(target), (std::vector<std::string>{"A"}));
}

TEST_F(LayoutFirmScreensTest, TheBoxOffersAllLayoutsFirstThenByKindAndName)
{
    Firm& f = firm_of(1);
    // The layouts are made out of order in both kind and name, so the order of the box cannot be
    // the order of making.
    layout_of(f, 5, "beta");
    layout_of(f, 3, "Zed");
    Layout& pick = layout_of(f, 5, "Alpha");
    layout_of(f, 3, "apple");
    open(save_layouts(), 40, f);
    frames.click("SaveLayoutMenuSaveNewButton");
    frames.frame(2);
    SaveLayoutBox& box = save_layouts().box;
    ASSERT_TRUE(box.is_visible());
    EXPECT_FALSE(save_layouts().is_visible()) << "the screen hides behind its box";
    // Four layouts and the row for all of them at the top.
    ASSERT_EQ(box.list.row_count(), 5);
    std::vector<std::string> shown;
    for (int32_t r = 0; r < 5; ++r) {
        auto* row = row_of<SaveLayoutBoxPanelRecord>(box.list, r);
        shown.push_back(text_of(row->kind_text) + "/" + text_of(row->name_text));
    }
    // Kinds come in number order, then names without regard to case: by plain character codes
    // "Zed" would stand before "apple".
    EXPECT_EQ(shown, (std::vector<std::string>{"AllLayouts/AllLayoutsName", "Kind 3/apple",
                                               "Kind 3/Zed", "Kind 5/Alpha", "Kind 5/beta"}));
    // A row picks its layout; Enter saves like the button, with the typed
    // description, and shows the screen again.
    click_handle(row_of<SaveLayoutBoxPanelRecord>(box.list, 3)->dialog);
    // Row 3 is Alpha, the third layout made, so the box must keep the layout's number and not the
    // row's.
    EXPECT_EQ(box.selected, pick.number);
    // The percent mark checks that the typed text is stored as it stands and not used as a format.
    box.set_control_text(box.comment_input, "my %d");
    frames.key(scan_enter);
    frames.frame(3);
    EXPECT_FALSE(box.is_visible());
    EXPECT_TRUE(save_layouts().is_visible());
    ASSERT_EQ(layout_library.count(), 1);
    // Type 5 is the kind of the picked layout. A file of all layouts would have 0 here.
    EXPECT_EQ(layout_library.get(1)->layout_type, 5);
    EXPECT_STREQ(layout_library.get(1)->name, "Alpha");
    EXPECT_STREQ(layout_library.get(1)->description, "my %d");
    EXPECT_EQ(save_layouts().list.row_count(), 1) << "listed again";

    // Overwriting asks, then opens the box with the file's description;
    // Esc in the box shows menu 40 without saving.
    click_handle(row_of<LayoutFileRecord>(save_layouts().list, 0)->button);
    // The single click before it selects the file. Save asks before it writes over a file, while
    // the New button opened the box at once.
    frames.click("SaveLayoutMenuSaveButton");
    frames.frame(2);
    EXPECT_EQ(question(save_layouts().popup), "Overwrite");
    answer(true);
    ASSERT_TRUE(box.is_visible());
    // The target is the library number of the file to be replaced. It proves that the box was
    // opened for that file and not for a new one.
    EXPECT_EQ(box.target, 1);
    EXPECT_EQ(text_of(box.comment_input), "my %d");
    frames.key(scan_esc);
    frames.frame(3);
    EXPECT_FALSE(box.is_visible());
    EXPECT_TRUE(save_layouts().is_visible());
    // The count alone would not show a file written over, but it does show that Esc added none.
    EXPECT_EQ(layout_library.count(), 1);
}

TEST_F(LayoutFirmScreensTest, SaveButtonsDoNothingForAFirmWithoutLayouts)
{
    Firm& with = firm_of(1);
    layout_of(with, 3, "Suite");
    // The list is filled by a file of another firm of the same type. There is a row to select, so
    // a Save button that does nothing can be put down to the missing layouts.
    save_layouts_of(with, 0, 0);
    Firm& bare = firm_of(1, "Bare");
    open(save_layouts(), 40, bare);
    ASSERT_EQ(save_layouts().list.row_count(), 1);
    ASSERT_EQ(bare.layout_count(), 0);
    ASSERT_FALSE(save_layouts().firm_has_layouts());
    frames.click("SaveLayoutMenuSaveNewButton");
    frames.frame(2);
    EXPECT_FALSE(save_layouts().box.is_visible());
    // A double click and the button are both tried, since each could start an overwrite. The empty
    // question shows that neither did.
    double_click_handle(row_of<LayoutFileRecord>(save_layouts().list, 0)->button);
    frames.click("SaveLayoutMenuSaveButton");
    frames.frame(2);
    EXPECT_EQ(question(save_layouts().popup), "");
    // Delete still works, after its question.
    frames.click("SaveLayoutMenuDelButton");
    // Deleting concerns the file and not the firm's layouts, so it is open to a firm without any.
    frames.frame(2);
    EXPECT_EQ(question(save_layouts().popup), "Delete");
    answer(true);
    EXPECT_EQ(layout_library.count(), 0);
    // The deleted file's number must not stay selected. With 0 selected the delete button is
    // disabled.
    EXPECT_EQ(save_layouts().selected, 0);
    EXPECT_FALSE(enabled(save_layouts().delete_button));
}

TEST_F(LayoutFirmScreensTest, TheFirmLoadScreenListsItsTypeAndAlwaysAsks)
{
    Firm& modern = firm_of(1, "Modern");
    Firm& classic = firm_of(2, "Classic");
    // The clock moves once for all three saves, so files with the same time must still be kept
    // apart.
    file_clock += minute;
    ASSERT_TRUE(firm_file_library.save_firm(modern.number, "first %s", 0));
    ASSERT_TRUE(firm_file_library.save_firm(classic.number, "", 0));
    ASSERT_TRUE(firm_file_library.save_firm(modern.number, "second", 0));
    ASSERT_EQ(firm_file_library.count(), 3);

    open(load_firms(), classic);
    // The file's type is matched with the firm's, so a classic firm sees one file and a modern one
    // two.
    ASSERT_EQ(load_firms().list.row_count(), 1);
    auto* r = row_of<FirmFileRecord>(load_firms().list, 0);
    EXPECT_EQ(text_of(r->type_text), "type CLASSIC");
    EXPECT_EQ(text_of(r->name_text), "firm Classic");
    load_firms().hide();
    open(save_firms(), modern);
    EXPECT_EQ(save_firms().list.row_count(), 3) << "the save screen lists every file";
    save_firms().hide();

    open(load_firms(), modern);
    ASSERT_EQ(load_firms().list.row_count(), 2);
    double_click_handle(row_of<FirmFileRecord>(load_firms().list, 1)->button);
    EXPECT_EQ(question(load_firms().popup), "OverwriteFirm");
    // No must leave nothing pending, or a later answer could be taken for this question.
    answer(false);
    EXPECT_EQ(question(load_firms().popup), "");
    EXPECT_EQ(load_firms().pending, FirmFileScreen::pending_none);
    // The row stays selected after the No, so the button can start the same load again without a
    // new click.
    frames.click("LoadFirmMenuLoadButton");
    frames.frame(2);
    answer(true);
    EXPECT_EQ(question(load_firms().popup), "FirmLoadOK");
    frames.click("PopupDialogOkButton");
    frames.frame(2);
    // A file that cannot be read says so.
    fs::remove_all(dir.path() + "/SAVE/FIRM");
    // The files are gone from the disk while the library still lists them, so the failure shows up
    // in the reading.
    load_firms().load_selected();
    EXPECT_EQ(question(load_firms().popup), "NoFirmLoad");
    // With nothing selected the load gives the same notice and does not end in silence.
    load_firms().selected = 0;
    load_firms().load_selected();
    EXPECT_EQ(question(load_firms().popup), "NoFirmLoad");

    FirmFile odd;
    // Type 77 has no row, so the name stays empty. The negative time lies before any date a file
    // could have, and the row must be made in spite of it.
    odd.firm_type = 77;
    odd.time = -99999999999999ll;
    FirmRowTexts t;
    firm_row_texts(odd, t);
    EXPECT_STREQ(t.type, "type ");
}

TEST_F(LayoutFirmScreensTest, TheFirmBoxSavesOnTheButtonOnlyAndStaysWhenTheWriteFails)
{
    Firm& f = firm_of(1, "Modern");
    open(save_firms(), f);
    frames.click("SaveFirmMenuSaveNewButton");
    frames.frame(2);
    SaveFirmBox& box = save_firms().box;
    ASSERT_TRUE(box.is_visible());
    box.set_comment("typed");
    // This differs from the layout box, where Enter saves. The count of 0 below makes sure that no
    // file was written behind the open box.
    frames.key(scan_enter);
    frames.frame(3);
    EXPECT_TRUE(box.is_visible()) << "Enter does not save";
    EXPECT_EQ(firm_file_library.count(), 0);
    // Ten kilobytes are too few for the save, so it fails. The popup belongs to the box and not to
    // the screen, and the box stays open for another try.
    FirmFile::free_kb_for_tests = 10;
    frames.click("SaveFirmBoxSaveButton");
    frames.frame(2);
    EXPECT_TRUE(box.is_visible());
    EXPECT_EQ(question(box.failure), "FirmSaveFailed");
    frames.click("PopupDialogOkButton");
    frames.frame(2);
    FirmFile::free_kb_for_tests = 1 << 20;
    frames.click("SaveFirmBoxSaveButton");
    frames.frame(2);
    EXPECT_FALSE(box.is_visible());
    ASSERT_EQ(firm_file_library.count(), 1);
    // The text was typed before the failed save and not again, so the box must have kept it.
    EXPECT_STREQ(firm_file_library.get(1)->description, "typed");
    EXPECT_EQ(save_firms().list.row_count(), 1);

    // Overwriting fills the box with the old description.
    click_handle(row_of<FirmFileRecord>(save_firms().list, 0)->button);
    // Selecting the file and pressing Save leads through the question to the same box, this time
    // with target 1 and the stored text.
    frames.click("SaveFirmMenuSaveButton");
    frames.frame(2);
    EXPECT_EQ(question(save_firms().popup), "Overwrite");
    answer(true);
    ASSERT_TRUE(box.is_visible());
    EXPECT_EQ(box.target, 1);
    EXPECT_EQ(text_of(box.comment_input), "typed");
    frames.click("SaveFirmBoxExitButton");
    frames.frame(2);
    EXPECT_FALSE(box.is_visible());
}

TEST_F(LayoutFirmScreensTest, OpenAndCloseSequencesGiveBackTheCountAndTheSpeed)
{
    Firm& f = firm_of(1);
    layout_of(f, 3, "Suite");
    // SetUp left the speed at 1. With 5 the test can tell a speed that is given back from one that
    // is merely set to normal.
    game_sys.speed = 5.0f;
    open(save_layouts(), 40, f);
    EXPECT_EQ(game_sys.speed, 0.0f);
    // The count goes up by one for each modal screen or box that is shown, and each must take its
    // own share back when it closes.
    EXPECT_EQ(game_sys.modal_menus, 1);
    frames.click("SaveLayoutMenuSaveNewButton");
    frames.frame(2);
    // The layout screen hides behind its box, so one closes as the other opens and the count stays
    // at 1. The speed must not come back in between.
    EXPECT_EQ(game_sys.modal_menus, 1) << "the box in place of the screen";
    EXPECT_EQ(game_sys.speed, 0.0f) << "the game stays stopped under the box";
    frames.click("SaveLayoutBoxExitButton");
    frames.frame(2);
    EXPECT_TRUE(save_layouts().is_visible());
    EXPECT_EQ(game_sys.speed, 0.0f);
    // A second layout screen and a firm screen are opened over the first, so more than one holder
    // of the stopped game is open.
    open(load_layouts(), 41, f);
    open(load_firms(), f);
    EXPECT_EQ(game_sys.speed, 0.0f);
    frames.key(scan_esc);
    frames.frame(2);
    // Display-mode change: every screen released and made again.
    menu_manager.release();
    // The release finds several screens still open. Each has to give back its part, or the count
    // would stay above 0 and the game would never run again.
    EXPECT_EQ(game_sys.modal_menus, 0);
    EXPECT_EQ(game_sys.speed, 5.0f);
    menu_manager.init();
    open(save_firms(), f);
    frames.click("SaveFirmMenuSaveNewButton");
    frames.frame(2);
    // The firm screen stays visible under its box, unlike the layout screen, so the two count as
    // 2.
    EXPECT_EQ(game_sys.modal_menus, 2);
    EXPECT_EQ(game_sys.speed, 5.0f) << "the firm screens leave the game running";
    // Esc is sent twice, as both the box and the screen are open.
    frames.key(scan_esc);
    frames.frame(2);
    frames.key(scan_esc);
    frames.frame(2);
    // The screen closed under its box: the box still answers.
    open(save_firms(), f);
    // The screen is then closed by its own button while the box is still up, the reverse of the
    // usual order.
    frames.click("SaveFirmMenuSaveNewButton");
    frames.frame(2);
    frames.click("SaveFirmMenuExitButton");
    frames.frame(2);
    ASSERT_FALSE(save_firms().is_visible());
    ASSERT_TRUE(save_firms().box.is_visible());
    // The box alone holds the count now, so closing the screen must have taken away 1 and not
    // both.
    EXPECT_EQ(game_sys.modal_menus, 1);
    frames.click("SaveFirmBoxExitButton");
    frames.frame(2);
    EXPECT_FALSE(save_firms().box.is_visible());
    EXPECT_EQ(game_sys.modal_menus, 0);
    // Nothing is open any more, so hiding all menus must not subtract again and bring the count
    // below 0.
    menu_manager.hide_all_menus();
    EXPECT_EQ(game_sys.modal_menus, 0);
    EXPECT_EQ(game_sys.speed, 5.0f);
}

} // namespace
