// The firm name box on a dialog store, firm-name rows and firms made in the
// test: the free default names of the firm's class, the proposal, the combo
// box's rows, duplicate refusal case aside, Enter, the modal count, and
// typed control bytes.
#include "MenuFixture.h"

#include "en2d/DialogText.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "menu/i_firmname.h"
#include "support/TestFirm.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace menu_test;

// The tests call menu_manager.init themselves once their name rows and firms exist; SetUp only
// lays out the dialogs the menus are made from. A control missing here would leave the box with a
// handle to nothing.
class FirmNameTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        group("MainDummy", {}, 0, 0, 1024, 768);
        group("FirmNameMenu",
              {"FirmNameMenuConfirmButton", "FirmNameMenuNameInputText",
               "FirmNameMenuDefaultNameComboBoxGroup"},
              300, 200, 400, 300);
        add(1, "FirmNameMenuConfirmButton", 150, 250, 100, 40);
        // The name field is the one control here with the keyboard flag, as the typed name goes
        // into it.
        add(3, "FirmNameMenuNameInputText", 10, 10, 380, 30).flags |= DialogObject::flag_keyboard;
        group("FirmNameMenuDefaultNameComboBoxGroup",
              {"FirmNameMenuDefaultNameComboBox", "FirmNameMenuDefaultNameComboBoxB",
               "FirmNameMenuDefaultNameComboBoxBText"},
              10, 50, 380, 190);
        add(1, "FirmNameMenuDefaultNameComboBoxB", 340, 0, 40, 20);
        add(3, "FirmNameMenuDefaultNameComboBoxBText", 0, 0, 340, 20);
        group("FirmNameMenuDefaultNameComboBox",
              {"FirmNameMenuDefaultNameComboBoxWindow", "FirmNameMenuDefaultNameComboBoxSlider",
               "FirmNameMenuDefaultNameComboBoxButtonUp",
               "FirmNameMenuDefaultNameComboBoxButtonDown"},
              0, 20, 380, 160);
        group("FirmNameMenuDefaultNameComboBoxWindow", {"STD_Scroll_Space"}, 0, 0, 340, 160);
        group("STD_Scroll_Space", {}, 0, 0, 340, 0);
        add(7, "FirmNameMenuDefaultNameComboBoxSlider", 350, 20, 20, 120);
        add(1, "FirmNameMenuDefaultNameComboBoxButtonUp", 350, 0, 20, 20);
        add(1, "FirmNameMenuDefaultNameComboBoxButtonDown", 350, 140, 20, 20);
        group("FirmNameMenuDefaultNameComboBoxR",
              {"FirmNameMenuDefaultNameComboBoxRTexture", "FirmNameMenuDefaultNameComboBoxRText"},
              0, 0, 340, 20);
        add(1, "FirmNameMenuDefaultNameComboBoxRTexture", 0, 0, 340, 20);
        store.add(3, "FirmNameMenuDefaultNameComboBoxRText", 20, 0, 300, 20, 0x062002F6);
        group("PopupDialog", {"PopupDialogOkGroup", "PopupDialogDescriptionText"}, 300, 200, 400,
              300);
        group("PopupDialogOkGroup", {"PopupDialogOkButton"}, 0, 200, 400, 100);
        add(1, "PopupDialogOkButton", 150, 20, 100, 40);
        add(3, "PopupDialogDescriptionText", 10, 10, 380, 40);
        text("FIRMNAME", "DuplicateFirmName", "Another firm has that name.");
        // The table is marked loaded although no file is read: its rows come only from names(),
        // and a test that adds none runs with no default names at all.
        firm_name_res.loaded = 1;
    }
    void TearDown() override
    {
        // The menus go first, while the firms and name rows that the box works with still exist.
        // The base class clears up last, as it was set up first.
        menu_manager.release();
        firm_list.clear();
        clear_test_firm_rows();
        firm_name_res.unload();
        MenuTest::TearDown();
    }
    // Default names of a firm type, in table order.
    static void names(int32_t type, std::initializer_list<const char*> list)
    {
        // Rows are appended in the order given, and the tests expect the free names in that same
        // order. The append returns raw bytes, hence the cast, and snprintf cuts a name too long
        // for its field and still ends it with a zero.
        for (const char* n : list) {
            auto& r = *reinterpret_cast<FirmNameRow*>(firm_name_res.append(nullptr, 0, 0));
            std::snprintf(r.head.name, sizeof r.head.name, "%s", n);
            r.firm_type = static_cast<uint16_t>(type);
        }
    }
    static Firm& firm(int32_t type, const char* name)
    {
        Firm* f = new Firm();
        // The list gives the firm its number, which open_for later hands to the box. The list
        // keeps the pointer until TearDown clears it.
        f->number = firm_list.append(f);
        set_test_firm_type(*f, type);
        f->set_name(name);
        return *f;
    }
    static std::string field()
    {
        // A missing control reads as "?" and not as an empty string, so a test that expects an
        // empty field cannot pass merely because the field was not found.
        DialogText* t = nullptr;
        return dialog_manager.find_text(set().firm_name_menu.name_text, t) ? t->get_text() : "?";
    }
    static void type_into_field(const char* text)
    {
        // The whole text is replaced at once without key events, so a test can also put in bytes
        // that no ordinary key would type.
        Menu::set_control_text(set().firm_name_menu.name_text, text);
    }
    // The land editor's call once a firm stands.
    static void open_for(const Firm& f)
    {
        // The firm is set before the box is shown, because the proposal and the combo box's rows
        // depend on its class and on which names other firms hold.
        menu_services().firm_name_set(f.number, f.name);
        menu_manager.show_menu(48);
    }
    static FirmNameMenu& box() { return set().firm_name_menu; }
};

// Of the three names of class 1 the first firm holds Alpha House, so two are left for the second
// firm. Delta Camp belongs to class 2 and must not appear, and DEMO is in no row, so it takes
// nothing away.
TEST_F(FirmNameTest, AFirmIsOfferedOnlyTheFreeNamesOfItsClass)
{
    names(1, {"Alpha House", "Beta Lodge", "Gamma Rest"});
    names(2, {"Delta Camp"});
    Firm& first = firm(1, "Alpha House");
    Firm& second = firm(1, "DEMO");
    firm(2, "x");
    menu_manager.init();
    open_for(second);
    const std::vector<const char*> free = box().free_names();
    // The pointers are copied into strings so that the comparison is by text and not by address.
    std::vector<std::string> offered(free.begin(), free.end());
    EXPECT_EQ(offered, (std::vector<std::string>{"Beta Lodge", "Gamma Rest"}));
    // Either free name may be proposed, so the check accepts both and does not depend on which one
    // is picked.
    EXPECT_TRUE(field() == "Beta Lodge" || field() == "Gamma Rest") << field();
    EXPECT_EQ(box().combo.item_count, 2);
    EXPECT_EQ(box().combo.selection, 1);
    // The first firm's own name is free for itself.
    box().firm = first.number;
    // Only names held by other firms are taken: seen from the first firm, Alpha House is free
    // again and the count goes from two to three.
    EXPECT_EQ(box().free_names().size(), 3u);
}

TEST_F(FirmNameTest, TheComboBoxsThirdRowGivesTheThirdFreeName)
{
    // With Beta Lodge taken, the rows are Alpha House, Gamma Rest and Epsilon Inn. Row index 2,
    // counted from zero, is therefore the fourth name of the table.
    names(1, {"Alpha House", "Beta Lodge", "Gamma Rest", "Epsilon Inn"});
    firm(1, "Beta Lodge");
    Firm& f = firm(1, "DEMO");
    menu_manager.init();
    open_for(f);
    frames.click("FirmNameMenuDefaultNameComboBoxB");
    frames.frame();
    ASSERT_TRUE(box().combo.open);
    ListRecord* row = nullptr;
    ASSERT_TRUE(box().combo.get_row(2, row));
    // r and b are the right and bottom edges, not a size, so the middle of the row is half the sum
    // of the two edges.
    int32_t x = 0, y = 0, r = 0, b = 0;
    ASSERT_TRUE(Menu::screen_rect(static_cast<ComboBoxRecord*>(row)->texture_control, x, y, r, b));
    frames.move((x + r) / 2, (y + b) / 2);
    frames.press();
    frames.release();
    frames.frame();
    EXPECT_EQ(field(), "Epsilon Inn");
}

// Another firm's name, case aside, is refused with the notice and the box
// stays; the firm's own name and a new one are stored, by the button or
// by Enter; the box counts as a modal window while shown.
TEST_F(FirmNameTest, ADuplicateIsRefusedAndAFreeNameIsStored)
{
    firm(1, "Hotel A");
    Firm& f = firm(1, "Mine");
    menu_manager.init();
    // The count is global to the game, so the test compares with its value at the start and not
    // with zero.
    const int32_t modal = game_sys.modal_menus;
    open_for(f);
    EXPECT_EQ(game_sys.modal_menus, modal + 1);
    // This test adds no name rows, so there is nothing to list: the combo box's group is hidden
    // and the field starts empty.
    EXPECT_FALSE(Menu::object_of(box().combo_group)->is_shown()) << "no free default name";
    EXPECT_EQ(field(), "");

    type_into_field("HOTEL a");
    frames.click("FirmNameMenuConfirmButton");
    frames.frame();
    EXPECT_TRUE(box().is_visible());
    EXPECT_STREQ(f.name, "Mine");
    ASSERT_NE(box().popup.dialog, 0u);
    DialogText* notice = nullptr;
    ASSERT_TRUE(dialog_manager.find_text(box().popup.description_text, notice));
    EXPECT_STREQ(notice->get_text(), "Another firm has that name.");
    frames.click("PopupDialogOkButton");
    frames.frame();
    EXPECT_EQ(box().popup.dialog, 0u) << "the notice closed";
    EXPECT_EQ(field(), "HOTEL a") << "the typed name stays";

    // The firm's own name must pass the duplicate check, which therefore has to leave out the firm
    // being named.
    type_into_field("Mine");
    frames.key(28); // Enter
    frames.type_all();
    EXPECT_FALSE(box().is_visible());
    EXPECT_STREQ(f.name, "Mine");
    EXPECT_EQ(game_sys.modal_menus, modal);

    open_for(f);
    // The hex escape ends before the V, which is no hex digit. The byte 1 and the tab are both
    // dropped, which leaves SeaView.
    type_into_field("Sea\x01View\t");
    frames.click("FirmNameMenuConfirmButton");
    frames.frame();
    EXPECT_FALSE(box().is_visible());
    EXPECT_STREQ(f.name, "SeaView") << "control bytes are dropped";
}

// The menus are made while another window may be open, and released open
// when the display mode changes or a game ends: the box counts only its own
// window, once, and gives it back however it goes.
TEST_F(FirmNameTest, TheBoxCountsOnlyItsOwnModalWindowAndGivesItBackWhenReleased)
{
    Firm& f = firm(1, "Mine");
    const int32_t modal = game_sys.modal_menus;
    // With m as the count at the start, this makes m+1. Making the menus keeps m+1, opening the
    // box twice gives m+2 and not m+3, and releasing it open returns to m+1. The second round
    // leaves the box open for the hide calls below.
    ++game_sys.modal_menus; // another window's
    for (int round = 0; round < 2; ++round) {
        menu_manager.init();
        EXPECT_EQ(game_sys.modal_menus, modal + 1) << "made hidden, it lowers nothing";
        open_for(f);
        open_for(f);
        EXPECT_EQ(game_sys.modal_menus, modal + 2);
        if (round == 0) {
            menu_manager.release();
            EXPECT_EQ(game_sys.modal_menus, modal + 1) << "released open, it gives its count back";
        }
    }
    // The second hide finds the box already hidden and must not lower the count again, or it would
    // take away the other window's share.
    box().hide();
    box().hide();
    EXPECT_EQ(game_sys.modal_menus, modal + 1);
    // The other window's count is given back by hand, so the global value is left as it was found.
    --game_sys.modal_menus;
}

TEST_F(FirmNameTest, AnEmptyOrBlankNameKeepsTheBoxOpen)
{
    Firm& f = firm(1, "Mine");
    menu_manager.init();
    // The last case holds nothing but control bytes, so it is empty once they are dropped. The box
    // stays open after each refusal, so the later rounds open it again while it is already shown.
    for (const char* typed : {"", "   ", "\x02\x03"}) {
        open_for(f);
        type_into_field(typed);
        frames.click("FirmNameMenuConfirmButton");
        frames.frame();
        EXPECT_TRUE(box().is_visible());
        EXPECT_STREQ(f.name, "Mine");
    }
}

} // namespace
