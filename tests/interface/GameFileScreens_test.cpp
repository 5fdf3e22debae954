// The save and load screens of games on a dialog store made in the test,
// over saves the save list writes into a fresh user folder: the rows and
// their columns, the buttons the selection enables, saving new and over a
// save through the name box, deleting, the user-data check before a load,
// loading on the front end and in a game, and the modal count and speed
// every sequence gives back.
#include "MenuFixture.h"

#include "en/GameClock.h"
#include "en/UserFolder.h"
#include "en2d/DialogText.h"
#include "ensound/CaptureVideo.h"
#include "ensound/Photos.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "savegame/GameSaveServices.h"
#include "screens/i_gamemenu.h"
#include "screens/i_loadgamemenu.h"
#include "screens/i_savegamemenu.h"
#include "support/RecordingScreenServices.h"
#include "support/TempDir.h"
#include "win32/Clock.h"
#include "world/WorldView.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {

using namespace menu_test;

uint64_t file_clock = 0;
uint64_t held_file_clock()
{
    return file_clock;
}

constexpr uint64_t jan_2000 = 125911584000000000ull; // 2000-01-01 00:00 UTC
constexpr uint64_t minute = 600000000ull;
constexpr int scan_esc = 0x01, scan_enter = 0x1C;

class GameFileScreensTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        saved_tz_ = std::getenv("TZ") ? std::getenv("TZ") : "";
        had_tz_ = std::getenv("TZ") != nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        describe_screen("LoadGameMenu",
                        {"DelButton", "LoadButton", "LoadNewButton", "ExitButton", "CloseButton"});
        describe_screen("SaveGameMenu",
                        {"DelButton", "SaveButton", "SaveNewButton", "ExitButton", "CloseButton"});
        describe_row("LoadGameMenuPanelRecord");
        describe_row("SaveGameMenuPanelRecord");
        group("SaveGameBox",
              {"SaveGameBoxSaveButton", "SaveGameBoxExitButton", "SaveGameBoxCommentInputText"},
              300, 300, 400, 200);
        add(1, "SaveGameBoxSaveButton", 20, 140, 100, 40);
        add(1, "SaveGameBoxExitButton", 200, 140, 100, 40);
        add(3, "SaveGameBoxCommentInputText", 20, 20, 360, 30).flags |= DialogObject::flag_keyboard;
        group("GameMenu", {"GameMenuSaveGameButton", "GameMenuLoadGameButton"}, 0, 0, 1024, 768);
        add(1, "GameMenuSaveGameButton", 900, 100, 100, 40);
        add(1, "GameMenuLoadGameButton", 900, 160, 100, 40);
        group("MainDummy", {}, 0, 0, 1024, 768);
        describe_popup();
        for (const char* key :
             {"Delete", "Overwrite", "OverwriteGame", "NotLoadable", "ScenarioGame", "RandomGame"})
            text("SAVEGAME", key, key);
        text("SAVEGAME", "FileName", "[%1s]");
        text("SAVEGAME", "RandomScenarioGame", "chapter %1d");
        text("SAVEGAME", "SaveTime", "%1s at %2s");
        text("SAVEGAME", "GameTime", "day %1s");
        text("SAVEGAME", "HasUserItem", "%1d items:\n%2s");
        text("SAVEGAME", "HasUserItemSet", "%1d sets:\n%2s");

        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
        file_clock = jan_2000;
        plat::set_file_time_override(held_file_clock);
        install_save_services(&game_save_services);
        game.free_systems();
        game.init_systems();
        game_clock.init(2000, 1, 1, 480.0f, 0, 360.0f, 1440.0f);
        world_view.reset();
        game_file_list.clear_last_error();
        game_sys.speed = 1.0f;
        game_sys.screen = GameSys::screen_game;
    }
    void TearDown() override
    {
        game.free_systems();
        user_folder[0] = 0;
        game.init_systems();
        game_file_list.clear_last_error();
        plat::set_file_time_override(nullptr);
        install_save_services(nullptr);
        game_sys.speed = 0.0f;
        game_sys.screen = GameSys::screen_shutdown;
        MenuTest::TearDown();
        if (had_tz_)
            ::setenv("TZ", saved_tz_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    const char* name(const std::string& n) { return names_.emplace_back(n).c_str(); }

    void describe_screen(const std::string& s, std::initializer_list<const char*> buttons)
    {
        const char* panel = name(s + "PanelGroup");
        const char* window = name(s + "PanelGroupWindow");
        std::vector<const char*> kids = {panel};
        int32_t x = 20;
        for (const char* b : buttons) {
            const char* n = name(s + b);
            add(1, n, x, 500, 100, 40);
            kids.push_back(n);
            x += 120;
        }
        DialogDesc& d = group(name(s), {}, 0, 0, 1024, 768);
        for (const char* k : kids)
            d.add_child(dialog_res_sets.intern(k));
        group(panel,
              {window, name(s + "PanelGroupSlider"), name(s + "PanelGroupUp"),
               name(s + "PanelGroupDown")},
              20, 20, 800, 400);
        group(window, {"STD_Scroll_Space"}, 0, 0, 760, 400);
        DialogDesc& slider = add(7, name(s + "PanelGroupSlider"), 770, 20, 20, 360);
        slider.size2 = {0, 0};
        add(1, name(s + "PanelGroupUp"), 770, 0, 20, 20);
        add(1, name(s + "PanelGroupDown"), 770, 380, 20, 20);
    }
    void describe_row(const std::string& r)
    {
        const char* button = name(r + "Button");
        group(name(r), {button}, 0, 0, 760, 30);
        DialogDesc& b = group(button, {}, 0, 0, 760, 30);
        int32_t x = 0;
        for (const char* c : {"GameNameText", "FileNameText", "GameScoreText", "GameTypeText",
                              "SaveTimeText", "GameTimeText"}) {
            const char* n = name(r + c);
            add(3, n, x, 0, 120, 30).flags &= ~DialogObject::flag_mouse;
            b.add_child(dialog_res_sets.intern(n));
            x += 125;
        }
    }

    LoadGameMenu& load_menu() { return set().load_game_menu; }
    SaveGameMenu& save_menu() { return set().save_game_menu; }

    // A save of the running game, a minute after the one before.
    int16_t save(const char* save_name, int32_t target = 0)
    {
        file_clock += minute;
        return game_file_list.save_game(target, "ABC", save_name);
    }
    void open_load()
    {
        load_menu().show();
        load_menu().refresh_list();
        frames.frame();
    }
    void open_save()
    {
        menu_manager.show_menu(44);
        save_menu().refresh_list();
        frames.frame();
    }
    // A new save made on the save screen: its button, the comment in the
    // box and the box's own button.
    void save_new_through_the_box(const char* comment)
    {
        open_save();
        frames.click("SaveGameMenuSaveNewButton");
        frames.frame(2);
        save_menu().box.set_comment(comment);
        frames.click("SaveGameBoxSaveButton");
        frames.frame(2);
    }
    std::string text_of(uint32_t handle)
    {
        DialogText* t = nullptr;
        return dialog_manager.find_text(handle, t) ? t->get_text() : "?";
    }
    // Row r's column texts of a screen.
    std::vector<std::string> row(GameFileScreen& s, int32_t r)
    {
        ListRecord* l = nullptr;
        if (!s.list.get_row(r, l))
            return {};
        auto* g = static_cast<GameFileRecord*>(l);
        return {text_of(g->name_text), text_of(g->file_text),      text_of(g->score_text),
                text_of(g->kind_text), text_of(g->save_time_text), text_of(g->game_time_text)};
    }
    uint32_t row_button(GameFileScreen& s, int32_t r)
    {
        ListRecord* l = nullptr;
        return s.list.get_row(r, l) ? static_cast<GameFileRecord*>(l)->button : 0;
    }
    void double_click_handle(uint32_t handle)
    {
        click_handle(handle);
        click_handle(handle);
        frames.frame();
    }
    static bool enabled(uint32_t handle)
    {
        const DialogObject* o = Menu::object_of(handle);
        return o && o->is_enabled();
    }
    std::string question(PopupDialog& p)
    {
        if (!p.dialog || !p.is_visible())
            return "";
        return text_of(p.description_text);
    }
    static std::string file_of(int32_t n)
    {
        const GameFile* e = game_file_list.entry(n);
        return e ? file_name_part(e->path) : "";
    }

    TempDir dir;
    std::deque<std::string> names_;
    std::string saved_tz_;
    bool had_tz_ = false;
};

TEST_F(GameFileScreensTest, AnEmptyListShowsNoRowsAndDisablesTheButtons)
{
    open_load();
    EXPECT_EQ(load_menu().list.row_count(), 0);
    EXPECT_FALSE(enabled(load_menu().delete_button));
    EXPECT_FALSE(enabled(load_menu().act_button));
    load_menu().hide();
    open_save();
    EXPECT_EQ(save_menu().list.row_count(), 0);
    EXPECT_FALSE(enabled(save_menu().act_button));
}

TEST_F(GameFileScreensTest, RowsShowEachSaveNewestFirstWithItsColumns)
{
    ASSERT_GT(save("first"), 0);
    ASSERT_GT(save("second"), 0);
    ASSERT_GT(save("third"), 0);
    // The header fields as other games would have left them.
    struct Kind
    {
        int32_t scenario, chapter;
        float rating;
        const char* kind;
        const char* score;
    };
    const Kind kinds[] = {
        {12, 0, 57.9f, "ScenarioGame", "57"},
        {0, 3, -2.5f, "chapter 3", "-2"},
        {0, 0, std::numeric_limits<float>::quiet_NaN(), "RandomGame", "0"},
    };
    for (int32_t n = 1; n <= 3; ++n) {
        GameFile* e = game_file_list.entry(n);
        e->scenario = kinds[n - 1].scenario;
        e->campaign_chapter = kinds[n - 1].chapter;
        e->rating = kinds[n - 1].rating;
    }
    open_load();
    ASSERT_EQ(load_menu().list.row_count(), 3);
    const char* names[] = {"third", "second", "first"};
    const char* files[] = {"[ABC0002.SAV]", "[ABC0001.SAV]", "[ABC0000.SAV]"};
    const char* clocks[] = {"0:03", "0:02", "0:01"};
    for (int32_t r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const std::vector<std::string> t = row(load_menu(), r);
        ASSERT_EQ(t.size(), 6u);
        EXPECT_EQ(t[0], names[r]);
        EXPECT_EQ(t[1], files[r]);
        EXPECT_EQ(t[2], kinds[r].score);
        EXPECT_EQ(t[3], kinds[r].kind);
        EXPECT_EQ(t[4].substr(t[4].size() - 4), clocks[r]) << t[4];
        EXPECT_EQ(t[5].rfind("day ", 0), 0u) << t[5];
    }
}

TEST_F(GameFileScreensTest, ARowTextNeverTakesTheSaveAsItsFormat)
{
    GameFile f;
    f.set_path("C:\\games\\SAVE\\GAME\\%1s%n.SAV");
    std::memset(f.name, 'x', sizeof f.name); // no terminator in the slot
    std::memcpy(f.name, "%s%n%1s", 7);
    f.game_day = -5;
    f.save_time = ~0ull;
    f.rating = 1e30f;
    GameRowTexts t;
    game_row_texts(f, t);
    EXPECT_EQ(std::string(t.name).substr(0, 7), "%s%n%1s");
    EXPECT_EQ(std::strlen(t.name), size_t(GameFile::name_size));
    EXPECT_STREQ(t.file, "[%1s%n.SAV]");
    EXPECT_STREQ(t.score, "2147483647");
    EXPECT_STREQ(t.game_time, "day ");
}

TEST_F(GameFileScreensTest, SavingNewGoesThroughTheBoxAndTheNewSaveLeadsTheList)
{
    // A new save is named after the player's group code.
    group_list.player_group_number = group_list.add_new("Player", "ABC", 1000.0f);
    open_save();
    frames.click("SaveGameMenuSaveNewButton");
    frames.frame(2);
    ASSERT_TRUE(save_menu().box.dialog);
    EXPECT_TRUE(save_menu().box.is_visible());
    EXPECT_EQ(save_menu().box.target, 0);
    save_menu().box.set_comment("%1s evening");
    frames.click("SaveGameBoxSaveButton");
    frames.frame(2);
    EXPECT_FALSE(save_menu().box.is_visible());
    ASSERT_EQ(game_file_list.count(), 1);
    EXPECT_EQ(file_of(1), "ABC0000.SAV");
    EXPECT_TRUE(std::filesystem::exists(dir / "SAVE/GAME/ABC0000.SAV"));
    EXPECT_EQ(row(save_menu(), 0)[0], "%1s evening");

    // Enter saves like the button; the new save comes first.
    file_clock += minute;
    frames.click("SaveGameMenuSaveNewButton");
    frames.frame(2);
    save_menu().box.set_comment("later");
    frames.key(scan_enter);
    frames.frame(2);
    EXPECT_FALSE(save_menu().box.is_visible());
    ASSERT_EQ(game_file_list.count(), 2);
    EXPECT_EQ(file_of(1), "ABC0001.SAV");
    EXPECT_EQ(row(save_menu(), 0)[0], "later");
    EXPECT_EQ(row(save_menu(), 1)[0], "%1s evening");
    EXPECT_TRUE(save_menu().is_visible());
}

TEST_F(GameFileScreensTest, OverwritingAsksThenOpensTheBoxWithTheSavesName)
{
    save("old name");
    open_save();
    click_handle(row_button(save_menu(), 0));
    EXPECT_EQ(save_menu().selected, 1);
    frames.frame();
    EXPECT_TRUE(enabled(save_menu().act_button));
    frames.click("SaveGameMenuSaveButton");
    frames.frame(2);
    EXPECT_EQ(question(save_menu().popup), "Overwrite");
    frames.click("PopupDialogYesButton");
    frames.frame(2);
    ASSERT_TRUE(save_menu().box.is_visible());
    EXPECT_EQ(save_menu().box.target, 1);
    EXPECT_STREQ(save_menu().box.comment(), "old name");
    save_menu().box.set_comment("new name");
    frames.click("SaveGameBoxSaveButton");
    frames.frame(2);
    ASSERT_EQ(game_file_list.count(), 1) << "the same save";
    EXPECT_EQ(file_of(1), "ABC0000.SAV");
    EXPECT_STREQ(game_file_list.entry(1)->name, "new name");
    EXPECT_EQ(save_menu().selected, 0) << "a changed list clears the selection";
}

TEST_F(GameFileScreensTest, ASavedGameTakesTheAlbumsAndTheRecordingsBesideIt)
{
    group_list.player_group_number = group_list.add_new("Player", "ABC", 1000.0f);
    ASSERT_TRUE(snapshots.open_folder("NEWGAME"));
    ASSERT_TRUE(album.open_folder("NEWGAME"));
    {
        std::ofstream shot(dir / "PHOTO/INTERFACE/S1/NEWGAME/PHOTO001.JPG");
        shot << "jpeg";
    }
    save_new_through_the_box("with photos");
    ASSERT_EQ(game_file_list.count(), 1);
    EXPECT_EQ(snapshots.folder, "PHOTO\\INTERFACE\\S1\\ABC0000");
    EXPECT_EQ(album.folder, "PHOTO\\INTERFACE\\S2\\ABC0000");
    EXPECT_EQ(capture_video.folder, "VIDEO\\INTERFACE\\ABC0000");
    EXPECT_TRUE(std::filesystem::exists(dir / "PHOTO/INTERFACE/S1/ABC0000/PHOTO001.JPG"));
    snapshots.clear();
    album.clear();
    capture_video.clear();
    capture_video.folder.clear();
}

TEST_F(GameFileScreensTest, AFailedSaveKeepsTheBoxOpenAndCopiesNothing)
{
    ASSERT_TRUE(snapshots.open_folder("NEWGAME"));
    open_save();
    frames.click("SaveGameMenuSaveNewButton");
    frames.frame(2);
    save_menu().box.target = 7; // an entry the list does not have
    save_menu().box.set_comment("lost");
    frames.click("SaveGameBoxSaveButton");
    frames.frame(2);
    EXPECT_TRUE(save_menu().box.is_visible());
    EXPECT_EQ(game_file_list.count(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "SAVE/GAME/0000.SAV"));
    EXPECT_EQ(snapshots.folder, "PHOTO\\INTERFACE\\S1\\NEWGAME") << "no folder for it";
    EXPECT_EQ(game_sys.modal_menus, 2);
    snapshots.clear();
}

TEST_F(GameFileScreensTest, YesOnDeleteRemovesTheFileAndTheRowNoKeepsThem)
{
    save("a");
    save("b");
    open_load();
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        click_handle(row_button(load_menu(), 1));
        frames.click("LoadGameMenuDelButton");
        frames.frame(2);
        EXPECT_EQ(question(load_menu().popup), "Delete");
        frames.click(yes ? "PopupDialogYesButton" : "PopupDialogNoButton");
        frames.frame(2);
        EXPECT_EQ(load_menu().pending, GameFileScreen::pending_none);
    }
    ASSERT_EQ(game_file_list.count(), 1);
    EXPECT_STREQ(game_file_list.entry(1)->name, "b");
    EXPECT_FALSE(std::filesystem::exists(dir / "SAVE/GAME/ABC0000.SAV"));
    EXPECT_EQ(load_menu().list.row_count(), 1);
    EXPECT_EQ(load_menu().selected, 0);
    frames.frame();
    EXPECT_FALSE(enabled(load_menu().delete_button));
}

TEST_F(GameFileScreensTest, ASaveNeedingUnknownItemsOrUnloadableIsRefusedWithItsReason)
{
    save("needs items");
    GameFile* e = game_file_list.entry(1);
    const char* codes[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN"};
    e->item_code_count = 7;
    e->item_codes.reset(new char[7 * GameFile::item_code_size]());
    for (int i = 0; i < 7; ++i)
        std::snprintf(&e->item_codes[size_t(i) * GameFile::item_code_size],
                      GameFile::item_code_size, "%s", codes[i]);
    open_load();
    double_click_handle(row_button(load_menu(), 0));
    EXPECT_EQ(question(load_menu().popup), "5 items:\nONE\nTWO\nTHREE\nFOUR\nFIVE\n");
    EXPECT_EQ(load_menu().popup.mode, PopupDialog::mode_notice);
    EXPECT_TRUE(load_menu().is_visible()) << "nothing loaded";
    EXPECT_EQ(load_menu().selected, 1) << "the selection stays";
    frames.click("PopupDialogOkButton");
    frames.frame(2);

    e->item_code_count = 0;
    e->flags |= GameFile::not_loadable;
    frames.click("LoadGameMenuLoadButton");
    frames.frame(2);
    EXPECT_EQ(question(load_menu().popup), "NotLoadable");
}

TEST_F(GameFileScreensTest, InAGameLoadingAsksFirstAndNoKeepsTheGame)
{
    save("kept");
    open_load();
    EXPECT_EQ(game_sys.speed, 0.0f) << "the game stops under the screen";
    double_click_handle(row_button(load_menu(), 0));
    EXPECT_EQ(question(load_menu().popup), "OverwriteGame");
    frames.key(scan_esc);
    frames.frame(2);
    EXPECT_EQ(question(load_menu().popup), "");
    EXPECT_TRUE(load_menu().is_visible()) << "Esc answered the popup only";
    frames.key(scan_esc);
    frames.frame(2);
    EXPECT_FALSE(load_menu().is_visible());
    EXPECT_EQ(game_sys.speed, 1.0f);
    EXPECT_EQ(game_sys.modal_menus, 0);
}

TEST_F(GameFileScreensTest, OnTheFrontEndADoubleClickLoadsAtOnce)
{
    save("to load");
    game_sys.screen = GameSys::screen_front_end;
    RecordingScreenServices loading;
    open_load();
    EXPECT_EQ(game_sys.speed, 1.0f) << "the front end keeps running";
    double_click_handle(row_button(load_menu(), 0));
    EXPECT_EQ(game_sys.screen, GameSys::screen_game);
    ASSERT_FALSE(loading.calls.empty());
    EXPECT_EQ(loading.calls.front(), "begin 2");
    EXPECT_EQ(loading.calls.back(), "end");
    EXPECT_FALSE(load_menu().is_visible());
    EXPECT_EQ(game_sys.modal_menus, 0);
}

TEST_F(GameFileScreensTest, ACutSaveIsRefusedAndLeavesTheGameOrTheFrontEndAsItWas)
{
    group_list.player_group_number = group_list.add_new("Player", "ABC", 1000.0f);
    save("whole");
    ASSERT_EQ(save("cut"), 1);
    // The newer save, cut in its body: its header still lists it.
    const std::string cut_path = game_file_list.entry(1)->path;
    {
        std::string unix_path = cut_path;
        for (char& c : unix_path)
            if (c == '\\')
                c = '/';
        std::filesystem::resize_file(unix_path, std::filesystem::file_size(unix_path) / 2);
    }
    for (const int32_t screen : {GameSys::screen_game, GameSys::screen_front_end}) {
        SCOPED_TRACE(screen);
        game_sys.screen = screen;
        // A running game's sound flag; the front end's clock held, so that
        // the frames of the clicks do not move it.
        game_sys.game_sound = 1;
        game_sys.set_speed(screen == GameSys::screen_game ? 1.0f : 0.0f);
        ASSERT_TRUE(snapshots.open_folder("KEPT"));
        ASSERT_TRUE(album.open_folder("KEPT"));
        ASSERT_TRUE(capture_video.open_folder("KEPT"));
        game_clock.day += 3;
        group_list.get(group_list.player_group_number)->add_money(0, 77.0f);
        open_load();
        ASSERT_EQ(file_of(1), file_name_part(cut_path.c_str()));
        // The game as it stands under the screen (stopped in a game).
        std::vector<uint8_t> before, after;
        GameFile image;
        ASSERT_TRUE(image.save_image(before));
        double_click_handle(row_button(load_menu(), 0));
        if (screen == GameSys::screen_game) {
            EXPECT_EQ(question(load_menu().popup), "OverwriteGame");
            frames.click("PopupDialogYesButton");
            frames.frame(2);
        }
        EXPECT_STREQ(game_file_list.last_error, "Error loading file.");
        EXPECT_EQ(game_sys.screen, screen);
        EXPECT_TRUE(load_menu().is_visible()) << "the screen stays to choose again";
        ASSERT_TRUE(image.save_image(after));
        const auto at = std::mismatch(before.begin(), before.end(), after.begin(), after.end());
        EXPECT_TRUE(at.first == before.end() && at.second == after.end())
            << "the running game as it was; the saves differ from byte "
            << (at.first - before.begin()) << " of " << before.size() << " and " << after.size();
        EXPECT_EQ(snapshots.folder, "PHOTO\\INTERFACE\\S1\\KEPT");
        EXPECT_EQ(album.folder, "PHOTO\\INTERFACE\\S2\\KEPT");
        EXPECT_EQ(capture_video.folder, "VIDEO\\INTERFACE\\KEPT");
        // Closed, the screen gives back the speed it found.
        frames.click("LoadGameMenuExitButton");
        frames.frame(2);
        EXPECT_FALSE(load_menu().is_visible());
        EXPECT_EQ(game_sys.modal_menus, 0);
        EXPECT_EQ(game_sys.speed, screen == GameSys::screen_game ? 1.0f : 0.0f);
    }
    snapshots.clear();
    album.clear();
    capture_video.clear();
    capture_video.folder.clear();
}

TEST_F(GameFileScreensTest, AGameSavedFromTheScreenLoadsBackWithItsDayAndMoney)
{
    group_list.player_group_number = group_list.add_new("Player", "ABC", 1000.0f);
    group_list.get(group_list.player_group_number)->add_money(0, 234.0f);
    const float cash = group_list.get(group_list.player_group_number)->cash;
    game_clock.day += 40;
    const int32_t day = game_clock.day;
    save_new_through_the_box("to come back to");
    ASSERT_EQ(game_file_list.count(), 1);
    frames.click("SaveGameMenuExitButton");
    frames.frame(2);

    game_clock.day += 9;
    group_list.get(group_list.player_group_number)->add_money(0, 5000.0f);
    open_load();
    double_click_handle(row_button(load_menu(), 0));
    EXPECT_EQ(question(load_menu().popup), "OverwriteGame");
    frames.click("PopupDialogYesButton");
    frames.frame(2);
    EXPECT_EQ(game_clock.day, day);
    const Group* g = group_list.get(group_list.player_group_number);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->cash, cash);
    EXPECT_FALSE(load_menu().is_visible());
    EXPECT_EQ(game_sys.modal_menus, 0);
}

TEST_F(GameFileScreensTest, NestedScreensAndBoxesGiveBackTheSpeedTheyFound)
{
    game_sys.speed = 5.0f;
    game_sys.saved_speed = 1;
    open_save();
    EXPECT_EQ(game_sys.speed, 0.0f);
    // The speed is kept where the saved game's application section takes
    // it from, so a game saved here loads at the speed it ran at.
    EXPECT_EQ(game_sys.saved_speed, 5);
    frames.click("SaveGameMenuSaveNewButton");
    frames.frame(2);
    EXPECT_EQ(game_sys.modal_menus, 2);
    frames.key(scan_esc); // the box takes it
    frames.frame(2);
    EXPECT_FALSE(save_menu().box.is_visible());
    EXPECT_TRUE(save_menu().is_visible());
    EXPECT_EQ(game_sys.speed, 0.0f) << "still under the save screen";
    frames.click("SaveGameMenuSaveNewButton");
    frames.frame(2);
    frames.click("SaveGameMenuExitButton"); // the screen closes under the box
    frames.frame(2);
    EXPECT_EQ(game_sys.speed, 0.0f) << "the box still holds the game";
    EXPECT_FALSE(save_menu().is_visible());
    // The box over the closed screen still takes its Esc.
    frames.key(scan_esc);
    frames.frame(2);
    EXPECT_FALSE(save_menu().box.is_visible());
    EXPECT_FALSE(set().game_menu.is_visible()) << "the box took the Esc";
    EXPECT_EQ(game_sys.speed, 5.0f);
    EXPECT_EQ(game_sys.modal_menus, 0);
    open_load();
    menu_manager.release();
    EXPECT_EQ(game_sys.speed, 5.0f) << "a release while shown gives it back";
    EXPECT_EQ(game_sys.modal_menus, 0);
}

TEST_F(GameFileScreensTest, SequencesThroughTheSystemMenuGiveBackTheCountAndTheSpeed)
{
    save("one");
    game_sys.speed = 5.0f;
    GameMenu& system = set().game_menu;
    // The system menu, the save screen, its box, then a display-mode change
    // with all of them up.
    menu_manager.show_menu(14);
    frames.frame();
    frames.click("GameMenuSaveGameButton");
    frames.frame(2);
    EXPECT_TRUE(save_menu().is_visible());
    EXPECT_FALSE(system.is_visible());
    EXPECT_EQ(game_sys.modal_menus, 1);
    EXPECT_EQ(game_sys.speed, 0.0f);
    frames.click("SaveGameMenuSaveNewButton");
    frames.frame(2);
    EXPECT_EQ(game_sys.modal_menus, 2);
    menu_manager.release();
    EXPECT_EQ(game_sys.modal_menus, 0);
    EXPECT_EQ(game_sys.speed, 5.0f);
    menu_manager.init();
    frames.frame();

    // The system menu's load key, a question on the load screen that Esc
    // answers, then Esc on the screen.
    menu_manager.show_menu(14);
    frames.frame();
    frames.type("l");
    frames.type_all();
    frames.frame(2);
    ASSERT_TRUE(load_menu().is_visible());
    EXPECT_FALSE(system.is_visible());
    load_menu().refresh_list();
    frames.frame();
    click_handle(row_button(load_menu(), 0));
    frames.click("LoadGameMenuDelButton");
    frames.frame(2);
    EXPECT_EQ(question(load_menu().popup), "Delete");
    EXPECT_EQ(game_sys.modal_menus, 2) << "the screen and its popup";
    frames.key(scan_esc);
    frames.frame(2);
    EXPECT_EQ(game_sys.modal_menus, 1);
    EXPECT_EQ(game_file_list.count(), 1) << "Esc answered No";
    frames.key(scan_esc);
    frames.frame(2);
    EXPECT_FALSE(load_menu().is_visible());
    EXPECT_EQ(game_sys.modal_menus, 0);
    EXPECT_EQ(game_sys.speed, 5.0f);

    // The save screen by the system menu's key, the overwrite question,
    // the box, then everything hidden at once.
    menu_manager.show_menu(14);
    frames.frame();
    frames.type("s");
    frames.type_all();
    frames.frame(2);
    ASSERT_TRUE(save_menu().is_visible());
    save_menu().refresh_list();
    click_handle(row_button(save_menu(), 0));
    frames.click("SaveGameMenuSaveButton");
    frames.frame(2);
    frames.click("PopupDialogYesButton");
    frames.frame(2);
    ASSERT_TRUE(save_menu().box.is_visible());
    menu_manager.hide_all_menus();
    save_menu().box.hide();
    EXPECT_EQ(game_sys.modal_menus, 0);
    EXPECT_EQ(game_sys.speed, 5.0f);
}

} // namespace
