// The layout text file: the writer's text, reading it back into a firm, the
// queries, strictness against damaged text, file names and the library.
#include "RoomFixture.h"

#include "support/TempDir.h"
#include "support/TestRandom.h"

#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en2d/DialogResSets.h"
#include "firms/FirmList.h"
#include "flow/Game.h"
#include "grounds/Pool.h"
#include "ilib/ErrorHandler.h"
#include "items/ItemArray.h"
#include "items/ItemDecor.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "rooms/LayoutFile.h"
#include "rooms/LayoutLibrary.h"
#include "tables/DyeTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <utility>

namespace {

using room_test::RoomFixture;
namespace fs = std::filesystem;

// Golden text for a guest layout of 6 by 5 cells at rate 80. A header counts the blocks and lists
// their kinds; the one block has sections for areas, sets, items and the pool. It is compared byte
// for byte, so the blanks before some line ends count. Other tests damage or extend it by
// replacing pieces such as "Layout Width = 6", and they fail if a line they look for is reworded.
const char* const empty_guest_layout =
    "Version 1\n"
    "-------------------------------------------------------------------\n"
    "Layout Number = 1\n"
    "Layout = KIND1\n"
    "Name = Lobby\n"
    "Description = quiet\n"
    "Layout Type = 0\n"
    "Layout Firm Style = 0\n"
    "-------------------------------------------------------------------\n"
    "\n"
    "----------------------------- Layout ------------------------------ \n"
    "Layout = KIND1\n"
    "Layout Name = Lobby\n"
    "Layout Width = 6\n"
    "Layout Height = 5\n"
    "Layout Rate = 80\n"
    "Floor Texture = default\n"
    "Ceiling Texture = default\n"
    "Wall Texture = default\n"
    "\n"
    "------------------------\n"
    "Layout Area Number = 0 \n"
    "------------------------\n"
    "\n"
    "\n"
    "-----------------------\n"
    "Set Number = 0 \n"
    "-----------------------\n"
    "\n"
    "\n"
    "------------------------\n"
    "Item Number = 0 \n"
    "------------------------\n"
    "\n"
    "\n"
    "------------------------\n"
    "Pool Recno = 0 \n"
    "------------------------\n"
    "\n"
    "\n";

// Base for the tests below: a firm named Inn that writes layouts, and further firms on demand to
// read them into. Reading into another firm keeps the new layouts apart from the source, so that
// firm's layout count tells just what a read has made.
class LayoutFileTest : public RoomFixture
{
public:
    void SetUp() override
    {
        RoomFixture::SetUp();
        std::snprintf(firm->name, sizeof firm->name, "Inn");
    }
    void TearDown() override
    {
        // The override is static and would carry over into later tests; -1 switches it off. A test
        // that stops at a failed assertion does not reach its own reset, so it is done here too.
        LayoutFile::free_kb_for_tests = -1;
        RoomFixture::TearDown();
    }
    // The firm gives a number, which is looked up in the global list, and the size is then set
    // straight in the fields. Call this before areas or items are added, since nothing here moves
    // or checks what a layout already holds.
    Layout& firm_layout(int32_t kind, int32_t w, int32_t h, const char* name)
    {
        Layout& l = *layout_list.get(firm->new_layout(kind));
        l.width = w, l.height = h;
        l.set_name(name);
        return l;
    }
    // A kind of 0 takes layouts of every kind, and a layout number of 0 takes the firm's whole
    // list, as the test of three layouts below shows. A failed write is recorded but does not stop
    // the test, so the caller then gets whatever text was produced.
    std::string text_of(int32_t kind, int32_t layout, const char* description = "")
    {
        LayoutFile f;
        std::string out;
        EXPECT_TRUE(f.write_text(kind, firm->number, layout, description, out));
        return out;
    }
    // The sentence of a failed save, put into the texts.
    static const char* add_failure_sentence()
    {
        const char* sentence = "The layout could not be saved.";
        // The length is passed without the closing null. The pointer returned is to a literal, so
        // callers can keep it and compare it with the caught text later.
        dialog_res_sets.texts.collection.add("SAVELAY", "WriteFailed", sentence,
                                             static_cast<int32_t>(std::strlen(sentence)));
        return sentence;
    }
    Firm& other_firm()
    {
        // Each call makes one more firm, whose layout list starts empty. Tests with many cases
        // call it once per case, so that layout_count() and get_layout(1) speak only of that
        // case's read.
        Firm& f = *firm_list.get(firm_list.append(new Firm()));
        f.firm_row = 1;
        return f;
    }
};

TEST_F(LayoutFileTest, AnEmptyGuestLayoutWritesTheGoldenText)
{
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    // The price is written as the Layout Rate line, for which the golden text has 80.
    l.price = 80;
    EXPECT_EQ(text_of(0, l.number, "quiet"), empty_guest_layout);
}

TEST_F(LayoutFileTest, ControlCharactersInNamesAreWrittenAsSpaces)
{
    // A line feed kept in the name would end its line early, and a reader would meet "by" where it
    // expects the next key.
    Layout& l = firm_layout(guest, 6, 5, "Lob\nby");
    const std::string t = text_of(0, l.number, "a\rb");
    EXPECT_NE(t.find("Layout Name = Lob by\n"), std::string::npos);
    EXPECT_NE(t.find("Description = a b\n"), std::string::npos);
}

TEST_F(LayoutFileTest, TheGoldenTextReadsBackIntoAnotherFirm)
{
    Firm& f = other_firm();
    LayoutText text{empty_guest_layout};
    LayoutFile entry;
    int32_t made = 0;
    // One more than text_size, for the closing null of a name that fills the whole length.
    char name[LayoutFile::text_size + 1] = {};
    ASSERT_TRUE(entry.read_into_firm(text, f.number, 1, made, name));
    Layout* l = layout_list.get(made);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->kind, guest);
    EXPECT_EQ(l->width, 6);
    EXPECT_EQ(l->height, 5);
    EXPECT_EQ(l->price, 80);
    EXPECT_EQ(l->name_text(), "Lobby");
    EXPECT_EQ(l->area_count(), 0);
    EXPECT_EQ(l->item_count(), 0);
    EXPECT_EQ(entry.count, 1);
    EXPECT_STREQ(entry.description, "quiet");
    EXPECT_EQ(f.layout_count(), 1);
}

TEST_F(LayoutFileTest, AllOfAFirmsLayoutsGoLastToFirst)
{
    firm_layout(guest, 6, 5, "First");
    firm_layout(bar, 4, 4, "Second");
    firm_layout(guest, 7, 5, "Third");
    // Block 1 is Third and block 3 is First. The header lists the kinds in block order, but guest,
    // bar, guest reads the same both ways, so it is the position of the names that proves the
    // reversed order.
    const std::string all = text_of(0, 0);
    const size_t third = all.find("Layout Name = Third");
    const size_t second = all.find("Layout Name = Second");
    const size_t first = all.find("Layout Name = First");
    EXPECT_LT(third, second);
    EXPECT_LT(second, first);
    EXPECT_NE(all.find("Layout Number = 3\nLayout = KIND1\nLayout = KIND2\nLayout = KIND1\n"),
              std::string::npos);
    const std::string guests = text_of(guest, 0);
    EXPECT_EQ(guests.find("Second"), std::string::npos);

    Firm& f = other_firm();
    // Blocks count from 1. Reading them in file order appends them in that order, so the second
    // firm holds them the other way round from the first: its layout 1 is Third.
    for (int32_t n = 1; n <= 3; ++n) {
        LayoutText text{all};
        LayoutFile entry;
        int32_t made = 0;
        ASSERT_TRUE(entry.read_into_firm(text, f.number, n, made, nullptr)) << n;
    }
    ASSERT_EQ(f.layout_count(), 3);
    EXPECT_EQ(f.get_layout(1)->name_text(), "Third");
    EXPECT_EQ(f.get_layout(3)->name_text(), "First");

    LayoutText beyond{all};
    LayoutFile entry;
    // Preset to 7 so that the reset to 0 shows. Asking for block 9 of 3 is no failure: the call
    // returns true and makes nothing.
    int32_t made = 7;
    EXPECT_TRUE(entry.read_into_firm(beyond, f.number, 9, made, nullptr));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(f.layout_count(), 3) << "no layout for a block past the count";

    LayoutText query{all};
    char name[LayoutFile::text_size + 1] = {};
    // Nothing is made by this query. Block 2 is matched with the layouts f already has, and the
    // answer is the number of f's own copy of Second, together with its name.
    EXPECT_EQ(entry.firm_has_layout(query, f.number, 2, name), f.get_layout(2)->number);
    EXPECT_STREQ(name, "Second");
}

TEST_F(LayoutFileTest, AreasAndItemsReadBackWhereTheyWere)
{
    type(5, 5, 'F');
    const int32_t chest = def(5, 64, 32);
    kind(15).max_price = 100;
    Layout& l = firm_layout(guest, 8, 6, "Suite");
    area_in(l, 15, 5, 1, 7, 3).price = 30;
    // The file gives an item by its first corner in cells, while position is the middle of its
    // rectangle at 32 units a cell. Columns 3 to 4 run from 96 to 160, so x is 128; row 2 runs
    // from 64 to 96, so y is 80. Reading has to rebuild both from (3, 2) and the size in the
    // item's definition.
    Item& it = add_to(l, chest, 3, 2, 4, 2);
    ASSERT_NE(it.number, 0);
    const std::string t = text_of(0, l.number);
    EXPECT_NE(t.find("Layout Area Pos = (5,1),(7,3)\n"), std::string::npos);
    EXPECT_NE(t.find("Item Pos = (3.000000,2.000000)\nItem Z = 0.000000\nItem Dir = 0\n"),
              std::string::npos)
        << t;

    Firm& f = other_firm();
    LayoutText text{t};
    LayoutFile entry;
    int32_t made = 0;
    ASSERT_TRUE(entry.read_into_firm(text, f.number, 1, made, nullptr));
    Layout& back = *layout_list.get(made);
    ASSERT_EQ(back.area_count(), 1);
    EXPECT_EQ(back.get_area(1)->kind, 15);
    EXPECT_EQ(back.get_area(1)->x2, 7);
    ASSERT_EQ(back.item_count(), 1);
    const Item& copy = *back.get_item(1);
    EXPECT_EQ(copy.rect_x1, 3);
    EXPECT_EQ(copy.rect_x2, 4);
    EXPECT_EQ(copy.rect_y1, 2);
    EXPECT_EQ(copy.rect_y2, 2);
    EXPECT_FLOAT_EQ(copy.position.x, 128.0f);
    EXPECT_FLOAT_EQ(copy.position.y, 80.0f);
    // The first match for the short rule is the tail of the header's long dash line, so nearly the
    // whole text is compared, header included. One offset serves both texts, because what stands
    // before it is the same in both.
    EXPECT_EQ(text_of(0, made).substr(t.find("------------------------\n")),
              t.substr(t.find("------------------------\n")))
        << "written again the same";
}

TEST_F(LayoutFileTest, LightsWithoutTheirHeightLineAndItemsOfSets)
{
    type(5, 5, 'F');
    def(5, 32, 32);
    std::string t = empty_guest_layout;
    const std::string items = "------------------------\nItem Number = 0 \n";
    // The first item goes from its height straight to ItemLight and ends after the radius, with
    // neither an Item Dir nor an Item Light Z line. The second says Item Set = 1: such an item is
    // left to its set, and as the set section of this text is empty, it does not appear at all.
    const std::string two =
        "------------------------\nItem Number = 2 \n------------------------\n\n"
        "--------- Item --------- \nItem Set = 0\nItem Code = DEF1\n"
        "Item Layout Area Index = 0 \nItem Pos = (2.000000,2.000000)\nItem Z = 0.000000\n"
        "ItemLight\nItem Light Brightness = 0.500000\nItem Light Radius = 100.000000\n"
        "ItemEnd\n\n"
        "--------- Item --------- \nItem Set = 1\nItem Code = DEF1\n"
        "Item Layout Area Index = 0 \nItem Pos = (3.000000,2.000000)\nItem Z = 0.000000\n"
        "Item Dir = 0\nItemEnd\n\n";
    const size_t at = t.find(items);
    ASSERT_NE(at, std::string::npos);
    // The cut takes the zero count with the rules around it and one blank line, since the new
    // piece brings its own.
    t.replace(at, items.size() + std::string("------------------------\n\n").size(), two);
    Firm& f = other_firm();
    LayoutText text{t};
    LayoutFile entry;
    int32_t made = 0;
    ASSERT_TRUE(entry.read_into_firm(text, f.number, 1, made, nullptr)) << t;
    EXPECT_EQ(layout_list.get(made)->item_count(), 1) << "the set's item is not made again";
}

// Two areas and two chests, one in the second area: what the reading
// layout refuses goes, the rest keeps its place and its area.
TEST_F(LayoutFileTest, AreasAndItemsTheLayoutRefusesAreSkipped)
{
    type(5, 5, 'F');
    // Definitions are numbered in the order they are made, so the chest in the area is DEF1 in the
    // text and the loose one is DEF2. The edit of DEF2 below therefore hits the loose chest.
    const int32_t in_area = def(5, 64, 32);
    const int32_t loose = def(5, 64, 32);
    kind(15).max_price = 100;
    // With at least 3 cells to a side, the area edited to (1,1),(2,5) is only two cells wide and
    // must be refused.
    kind(15).min_size = 3;
    Layout& l = firm_layout(guest, 16, 8, "Suite");
    area_in(l, 15, 1, 1, 4, 5);
    const LayoutArea& second = area_in(l, 15, 6, 1, 10, 5);
    ASSERT_NE(add_to(l, in_area, 7, 3, 8, 3, 0, second.number).number, 0);
    ASSERT_NE(add_to(l, loose, 12, 3, 13, 3).number, 0);
    const std::string t = text_of(0, l.number);
    ASSERT_NE(t.find("Layout Area Pos = (1,1),(4,5)\n"), std::string::npos) << t;
    ASSERT_NE(t.find("Item Layout Area Index = 2 \nItem Pos = (7.000000,3.000000)"),
              std::string::npos)
        << t;
    // The edits are applied one after another, each to the first match in the text as changed so
    // far. A missing match fails the test, since the case would otherwise run on undamaged text.
    auto edited = [&](std::initializer_list<std::pair<std::string, std::string>> edits) {
        std::string e = t;
        for (const auto& [from, to] : edits) {
            const size_t at = e.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos)
                e.replace(at, from.size(), to);
        }
        return e;
    };
    const std::string first_pos = "Layout Area Pos = (1,1),(4,5)";
    const std::string chest_pos = "Item Pos = (7.000000,3.000000)";
    const std::string loose_pos = "Item Pos = (12.000000,3.000000)";
    // The layout is 16 by 8 cells, so row 8 is the first one outside. Where the areas overlap, the
    // first now reaches column 6 and is made first; the second starts at column 2 and is refused.
    // The chest names the second area and is lost with it, although its own cells 7 and 8 lie
    // clear of the first.
    const struct
    {
        const char* what;
        std::string text;
        int32_t areas;
        bool chest_kept, loose_kept;
    } cases[] = {
        {"as written", t, 2, true, true},
        {"an item code we do not know", edited({{"Item Code = DEF2", "Item Code = NOPE"}}), 2, true,
         false},
        {"an area past the layout's edge", edited({{first_pos, "Layout Area Pos = (1,1),(4,8)"}}),
         1, true, true},
        {"an area before the layout's start",
         edited({{first_pos, "Layout Area Pos = (-1,1),(4,5)"}}), 1, true, true},
        {"an area turned inside out", edited({{first_pos, "Layout Area Pos = (4,1),(1,5)"}}), 1,
         true, true},
        {"an area below the kind's size", edited({{first_pos, "Layout Area Pos = (1,1),(2,5)"}}), 1,
         true, true},
        {"an area of a kind we do not know",
         edited({{"Layout Area = KIND15\nLayout Area Rate = 0\n" + first_pos,
                  "Layout Area = NOPE\nLayout Area Rate = 0\n" + first_pos}}),
         1, true, true},
        {"an area over the other, with the chest in it",
         edited({{first_pos, "Layout Area Pos = (1,1),(6,5)"},
                 {"Layout Area Pos = (6,1),(10,5)", "Layout Area Pos = (2,1),(9,5)"}}),
         1, false, true},
        {"a loose item inside an area", edited({{loose_pos, "Item Pos = (2.000000,3.000000)"}}), 2,
         true, false},
        {"an area's item outside it", edited({{chest_pos, "Item Pos = (12.000000,1.000000)"}}), 2,
         false, true},
        {"an item naming an area the file lacks",
         edited({{"Item Layout Area Index = 2 ", "Item Layout Area Index = 5 "}}), 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Firm& f = other_firm();
        LayoutText text{c.text};
        LayoutFile entry;
        int32_t made = 0;
        ASSERT_TRUE(entry.read_into_firm(text, f.number, 1, made, nullptr));
        ASSERT_EQ(f.layout_count(), 1);
        const Layout& back = *layout_list.get(made);
        EXPECT_EQ(back.area_count(), c.areas);
        bool chest = false, other = false;
        for (int32_t n = 1; n <= back.item_count(); ++n) {
            const Item& it = *back.get_item(n);
            if (it.def_number == in_area) {
                chest = true;
                EXPECT_EQ(it.rect_x1, 7);
                // The area index of an item counts the areas in the file, not those made. When the
                // first area is refused, the second becomes the layout's area 1, yet the chest
                // with index 2 must still end up in it. The area is therefore recognised by its
                // columns, 6 to 10.
                const LayoutArea* a = layout_area_list.get(it.room_area);
                ASSERT_NE(a, nullptr) << "the chest keeps its area";
                EXPECT_EQ(a->x1, 6);
                EXPECT_EQ(a->x2, 10);
            } else if (it.def_number == loose) {
                other = true;
                EXPECT_EQ(it.rect_x1, 12);
                EXPECT_EQ(it.room_area, 0);
            }
        }
        // The total also catches an item made twice, which the two flags alone would miss.
        EXPECT_EQ(back.item_count(), (c.chest_kept ? 1 : 0) + (c.loose_kept ? 1 : 0));
        EXPECT_EQ(chest, c.chest_kept);
        EXPECT_EQ(other, c.loose_kept);
    }
}

// A layout with a wall lamp and a picture with their settings, a dyed
// lamp, a set of two chairs and one pool tile: the tables it needs.
class LayoutFileContentsTest : public LayoutFileTest
{
public:
    // These vectors own the rows that the global set and dye tables point into while a test runs.
    // Growing either of them after SetUp could move its rows and leave the table with a stale
    // pointer.
    std::vector<ItemSetRow> sets;
    std::vector<DyeColorRow> dyes;
    int32_t lamp = 0, picture = 0, chair = 0;

    void SetUp() override
    {
        LayoutFileTest::SetUp();
        type(100, 25, 'W');
        type(42, 13, 'W');
        type(2, 5, 'G');
        // Made in this order, the lamp is DEF1 in the text, the picture DEF2 and the chair DEF3.
        // Tests that edit the text by item code rely on it.
        lamp = def(100);
        picture = def(42);
        chair = def(2);
        sets.assign(1, ItemSetRow{});
        ItemSetRow& duo = sets[0];
        duo.head.number = 1;
        std::snprintf(duo.head.name, sizeof duo.head.name, "DUO");
        duo.width = 2, duo.height = 1;
        duo.member_count = 2;
        duo.members[0].def = chair;
        duo.members[1].def = chair;
        // The second chair stands one cell to the right of the first, so the set placed at (3,3)
        // has it in column 4.
        duo.members[1].x = 1;
        item_set_res.records = reinterpret_cast<uint8_t*>(sets.data());
        item_set_res.count = 1;
        dyes.assign(2, DyeColorRow{});
        for (int32_t i = 0; i < 2; ++i)
            dyes[static_cast<size_t>(i)].head.number = static_cast<uint16_t>(i + 1);
        dye_color_res.records = reinterpret_cast<uint8_t*>(dyes.data());
        dye_color_res.count = 2;
    }
    void TearDown() override
    {
        // The tables stay in place while the base class tears down. They are cleared before the
        // fixture's vectors are destroyed, or the global pointers would be left on freed rows.
        LayoutFileTest::TearDown();
        item_set_res.records = nullptr;
        item_set_res.count = 0;
        dye_color_res.records = nullptr;
        dye_color_res.count = 0;
    }
    Layout& furnished()
    {
        Layout& l = firm_layout(guest, 16, 8, "Pool suite");
        // A cast to a reference throws if the definition gave an item of another class, so a wrong
        // table setup stops the test here and not at some later value.
        auto& light = dynamic_cast<ItemLight&>(add_to(l, lamp, 0, 2, 0, 2));
        light.set_brightness(0.5f);
        light.set_radius(100.0f);
        light.set_vertical_offset(3.0f);
        light.itemdye_apply(2);
        auto& art = dynamic_cast<ItemPainting&>(add_to(l, picture, 0, 4, 0, 4));
        art.set_vertical_offset(-4.0f);
        art.set_texture(7, false);
        ItemSet& templ = *item_set_array.get(item_set_array.add_set(1));
        // The set is built by hand first: two chairs made in the global item array become its
        // members 0 and 1, and its rectangle of two cells by one says where it stands. Only then
        // is it given to the layout.
        const int32_t n1 = item_array.add_item(chair), n2 = item_array.add_item(chair);
        templ.set_item(0, n1), templ.set_item(1, n2);
        templ.set_rect(3, 3, 4, 3);
        EXPECT_NE(l.add_item_set(templ), 0);
        // Columns 8 to 15 and rows 0 to 7 are one pool tile, the right one of the two that fit
        // into 16 by 8 cells. The left slot stays empty, and the raster writes it as 0,0.
        l.add_pool_tiles(0, 2, 1, 8, 0, 15, 7);
        return l;
    }
    // The text read into another firm; its layout or none.
    Layout* read_back(const std::string& t, Firm& f)
    {
        // The first block of the text is read and its name is not asked for. A refused text gives
        // null, so callers assert on the result before they use it.
        LayoutText text{t};
        LayoutFile entry;
        int32_t made = 0;
        if (!entry.read_into_firm(text, f.number, 1, made, nullptr))
            return nullptr;
        return layout_list.get(made);
    }
    static std::string replaced(std::string t, const std::string& from, const std::string& to)
    {
        // Only the first match changes, so a caller reaches a later one by giving more of the text
        // around it. A missing match fails the test, which would otherwise go on with the original
        // text.
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            t.replace(at, from.size(), to);
        return t;
    }
    // The text from the layout banner on, cut at empty lines, sorted; pool
    // numbers left out.
    static std::vector<std::string> blocks_of(const std::string& t)
    {
        std::vector<std::string> out;
        // A text without the banner gives npos, so the loop does not run and the result is empty.
        // When no blank line is left, the end is held to the text's size, and the step of 2 then
        // takes the position past it and ends the loop.
        size_t at = t.find("----------------------------- Layout");
        while (at < t.size()) {
            const size_t end = std::min(t.find("\n\n", at), t.size());
            std::string b = t.substr(at, end - at);
            if (b.find("Pool Recno = ") != std::string::npos)
                b = "Pool Recno";
            out.push_back(b);
            at = end + 2;
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // The live items, sets, layouts, areas and pools: what a refused read
    // must leave as it found.
    static std::array<int32_t, 5> live()
    {
        // Entries are looked up one by one because a number can belong to something already
        // deleted, for which get() gives null. Comparing count() alone could report a difference
        // even though the read had cleaned up after itself.
        auto count = [](int32_t n, auto get) {
            int32_t live = 0;
            for (int32_t i = 1; i <= n; ++i)
                live += get(i) ? 1 : 0;
            return live;
        };
        return {count(item_array.count(), [](int32_t i) { return item_array.get(i); }),
                count(item_set_array.count(), [](int32_t i) { return item_set_array.get(i); }),
                count(layout_list.count(), [](int32_t i) { return layout_list.get(i); }),
                count(layout_area_list.count(), [](int32_t i) { return layout_area_list.get(i); }),
                count(pool_sys.count(), [](int32_t i) { return pool_sys.get(i); })};
    }
    template <class T> static const T* first_of(const Layout& l)
    {
        // Takes the first match in layout order, so it suits layouts with a single item of the
        // class. The item still belongs to the layout.
        for (int32_t n = 1; n <= l.item_count(); ++n)
            if (const auto* it = dynamic_cast<const T*>(l.get_item(n)))
                return it;
        return nullptr;
    }
};

TEST_F(LayoutFileContentsTest, LightsPicturesDyesSetsAndPoolTilesComeBack)
{
    const std::string t = text_of(0, furnished().number);
    EXPECT_NE(t.find("ItemLight\nItem Light Brightness = 0.500000\nItem Light Radius = "
                     "100.000000\nItem Light Z = 3.000000\nItemDye\nItem Dye = 2\nItemEnd\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("ItemPicture\nItem Picture Z = -4.000000\nItem Picture No = 7\n"),
              std::string::npos);
    EXPECT_NE(t.find("Set Code = DUO\nSet Layout Area Index = 0 \nSet Pos = (3,3)\nSet Dir = 0\n"),
              std::string::npos);
    EXPECT_NE(t.find("Pool Recno = "), std::string::npos);
    // The raster keeps to the layout's own 8-cell grid: two tiles across.
    EXPECT_NE(t.find("--------- Pool --------- \nPool Width = 2\nPool Height = 1\n"
                     "Pool Loc X1 = 0\nPool Loc Y1 = 0\nPool Format :\n   0,0   2,1\n\n"),
              std::string::npos)
        << t;

    Firm& f = other_firm();
    Layout* back = read_back(t, f);
    ASSERT_NE(back, nullptr);
    // The two chairs also stand in the items section, marked as belonging to a set. Making them
    // with the set only gives lamp + picture + 2 = 4 items; a reader that ignored the mark would
    // make 6.
    ASSERT_EQ(back->item_set_count(), 1);
    EXPECT_EQ(back->item_count(), 4) << "lamp, picture and the set's two chairs, once";
    const ItemSet& set = *back->get_item_set(1);
    EXPECT_EQ(set.x1, 3);
    EXPECT_EQ(set.x2, 4);
    EXPECT_EQ(item_array.get(set.items[1])->rect_x1, 4);

    const ItemLight* light = first_of<ItemLight>(*back);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->brightness, 0.5f);
    EXPECT_FLOAT_EQ(light->radius, 100.0f);
    EXPECT_FLOAT_EQ(light->vertical_offset, 3.0f);
    EXPECT_EQ(light->itemdye_current(), 2);
    const ItemPainting* art = first_of<ItemPainting>(*back);
    ASSERT_NE(art, nullptr);
    EXPECT_FLOAT_EQ(art->vertical_offset, -4.0f);
    EXPECT_EQ(art->texture_number, 7);

    // A 0 in the layout's pool field means it has no pool, so the lookup is skipped and the
    // assertion below reports the missing pool.
    const Pool* pool = back->pool ? pool_sys.get(back->pool) : nullptr;
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->object_at(0), nullptr);
    ASSERT_NE(pool->object_at(1), nullptr);
    // The unary plus makes a temporary value. The assertion takes its arguments by reference, and
    // a reference cannot bind to a field of a packed record.
    EXPECT_EQ(+pool->object_at(1)->kind, 2);
    EXPECT_EQ(+pool->object_at(1)->option, 1);

    // Written again, the same blocks; the set's members now come first, as
    // the sets are read before the items.
    EXPECT_EQ(blocks_of(text_of(0, back->number)), blocks_of(t));
}

// A pool of mixed tiles, laid one by one, read back whole: every tile has
// the kind, variant, shape and turn the one-by-one laying gave it.
TEST_F(LayoutFileContentsTest, APoolOfMixedTilesComesBackShapedAsLaid)
{
    Layout& l = firm_layout(guest, 40, 24, "Lido");
    // At 8 cells a tile, 40 by 24 cells give a raster of 5 by 3. The two zeros leave the last slot
    // of the first row and the first slot of the last row empty, so empty and laid slots lie side
    // by side.
    const int32_t kinds[3][5] = {{2, 2, 1, 1, 0}, {2, 3, 3, 1, 2}, {0, 3, 3, 2, 2}};
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t col = 0; col < 5; ++col)
            if (const int32_t k = kinds[row][col])
                l.add_pool_tiles(0, k, (col + row) % 2, 8 * col, 8 * row, 8 * col + 7, 8 * row + 7);
    const Pool* laid = pool_sys.get(l.pool);
    ASSERT_NE(laid, nullptr);
    ASSERT_EQ(laid->width, 5);
    ASSERT_EQ(laid->height, 3);
    const std::string t = text_of(0, l.number);
    Firm& f = other_firm();
    Layout* back = read_back(t, f);
    ASSERT_NE(back, nullptr);
    const Pool* read = pool_sys.get(back->pool);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->width, 5);
    ASSERT_EQ(read->height, 3);
    for (int32_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const PoolTileModel* a = laid->object_at(i);
        const PoolTileModel* b = read->object_at(i);
        ASSERT_EQ(a == nullptr, b == nullptr);
        if (!a)
            continue;
        EXPECT_EQ(+b->kind, +a->kind);
        EXPECT_EQ(+b->option, +a->option);
        EXPECT_EQ(+b->shape, +a->shape);
        // The record is packed: its fields are read by value.
        EXPECT_EQ(+b->direction, +a->direction);
        EXPECT_EQ(+b->tile_number, +a->tile_number);
        for (int32_t k = 0; k < 4; ++k) {
            // Each pool has corner items of its own with their own numbers, so only whether a
            // corner has one is compared.
            const int32_t ca = a->corner_items[k], cb = b->corner_items[k];
            EXPECT_EQ(cb != 0, ca != 0) << k;
        }
    }
    // Compared from the raster on, because the text before it holds the pool's number, which
    // differs between the two pools.
    EXPECT_EQ(text_of(0, back->number).substr(t.find("Pool Width")),
              t.substr(t.find("Pool Width")));
}

// A layout whose file lists chairs, rugs and tables, some over others,
// and a pool of mixed tiles: read back, it holds what placing the same
// items one by one with the layout's own check gives (the same refused,
// the rest in the same order, cells, places and turns) and the pool the
// one-by-one laying gave, tile for tile, with the same upkeep.
TEST_F(LayoutFileContentsTest, ReadingALayoutGivesWhatLayingItOneByOneGives)
{
    // Flat ones, which no other flat one of their letter may overlap.
    type(3, 5, 'G');
    const int32_t table = def(3, 64, 32, 0), rug = def(3, 32, 32, 0);
    Layout& src = firm_layout(guest, 40, 24, "Hall");
    struct Put
    {
        int32_t def, x1, y1, x2, y2, quarters;
    };
    std::vector<Put> puts;
    // The steps of 7 and 5 scatter the items over columns 1 to 37 and rows 1 to 21, the same way
    // on each run. A table takes two cells, across when i % 3 is 0 and, turned a quarter, down
    // when it is 1: item 0 covers (1,1) and (2,1), item 1 covers (8,6) and (8,7).
    for (int32_t i = 0; i < 60; ++i) {
        const int32_t x = 1 + (i * 7) % 37, y = 1 + (i * 5) % 21;
        if (i % 3 == 0)
            puts.push_back({table, x, y, x + 1, y, 0});
        else if (i % 3 == 1)
            puts.push_back({table, x, y, x, y + 1, 1});
        else
            puts.push_back({i % 2 ? chair : rug, x, y, x, y, i % 4});
    }
    // Straight over earlier ones: the check refuses these.
    puts.push_back(puts[4]);
    // This rug lies on the second cell of table 0, so the check has to look at the whole rectangle
    // of the earlier item and not just at its first corner.
    puts.push_back({rug, puts[0].x2, puts[0].y1, puts[0].x2, puts[0].y1, 0});
    // The source takes the whole list, overlaps included, because the file must contain entries
    // that the reader has to refuse.
    for (const Put& u : puts)
        add_to(src, u.def, u.x1, u.y1, u.x2, u.y2, u.quarters);
    const int32_t kinds[3][5] = {{2, 2, 1, 1, 0}, {2, 3, 3, 1, 2}, {0, 5, 4, 2, 2}};
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t col = 0; col < 5; ++col)
            if (const int32_t k = kinds[row][col])
                src.add_pool_tiles(0, k, (col + row) % 2, 8 * col, 8 * row, 8 * col + 7,
                                   8 * row + 7);
    const std::string t = text_of(0, src.number);

    // The same items placed one by one, each checked first.
    Layout& one = firm_layout(guest, 40, 24, "Hall");
    // This layout is the expected result. The check sees only the items accepted so far, so of two
    // that overlap the earlier one stays. The reader has to go through the file in the same order
    // to end with the same items.
    for (const Put& u : puts) {
        Item& templ = layout_templ(u.def, u.x1, u.y1, u.x2, u.y2, u.quarters);
        if (one.check_item_position(templ, 0, false, false))
            one.add_item(templ);
    }
    ASSERT_LT(one.item_count(), static_cast<int32_t>(puts.size())) << "some were refused";
    const Pool* laid = pool_sys.get(src.pool);
    ASSERT_NE(laid, nullptr);

    // As written; with CR LF line ends; and with every third item's height
    // followed by a space: whole written blocks and blocks read line by
    // line, alone and mixed, give the same.
    std::string crlf, spaced = t;
    for (char ch : t) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    // k counts the height lines, so the first, the fourth, the seventh and so on get a blank at
    // their end. The search goes on from at + 1, and as the blank goes in behind that point, no
    // line is met twice.
    for (size_t at = spaced.find("Item Z = "), k = 0; at != std::string::npos;
         at = spaced.find("Item Z = ", at + 1), ++k)
        if (k % 3 == 0)
            spaced.insert(spaced.find('\n', at), " ");
    const std::pair<const char*, const std::string*> texts[] = {
        {"as written", &t}, {"CR LF", &crlf}, {"spaced", &spaced}};
    for (const auto& [what, text] : texts) {
        SCOPED_TRACE(what);
        Firm& f = other_firm();
        const Layout* back = read_back(*text, f);
        ASSERT_NE(back, nullptr);
        // The counts must agree first, since the loop pairs the items by position. One item
        // wrongly kept or dropped would shift the ones after it and bury the cause in mismatches.
        ASSERT_EQ(back->item_count(), one.item_count());
        for (int32_t n = 1; n <= one.item_count(); ++n) {
            SCOPED_TRACE(n);
            const Item& a = *one.get_item(n);
            const Item& b = *back->get_item(n);
            EXPECT_EQ(b.def_number, a.def_number);
            const std::array<int32_t, 4> cells_a{a.rect_x1, a.rect_y1, a.rect_x2, a.rect_y2};
            const std::array<int32_t, 4> cells_b{b.rect_x1, b.rect_y1, b.rect_x2, b.rect_y2};
            EXPECT_EQ(cells_b, cells_a);
            EXPECT_FLOAT_EQ(b.position.x, a.position.x);
            EXPECT_FLOAT_EQ(b.position.y, a.position.y);
            EXPECT_FLOAT_EQ(b.position.z, a.position.z);
            EXPECT_FLOAT_EQ(b.angle1, a.angle1);
            EXPECT_EQ(b.room_area, a.room_area);
        }

        const Pool* read = back->pool ? pool_sys.get(back->pool) : nullptr;
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(read->width, laid->width);
        ASSERT_EQ(read->height, laid->height);
        EXPECT_EQ(read->tile_count, laid->tile_count);
        EXPECT_EQ(read->upkeep, laid->upkeep);
        // Equal upkeep could also mean that both are 0, so a real amount is asked for as well.
        EXPECT_GT(read->upkeep, 0);
        for (int32_t i = 0; i < laid->slots(); ++i) {
            SCOPED_TRACE(i);
            const PoolTileModel* a = laid->object_at(i);
            const PoolTileModel* b = read->object_at(i);
            ASSERT_EQ(a == nullptr, b == nullptr);
            if (!a)
                continue;
            EXPECT_EQ(+b->kind, +a->kind);
            EXPECT_EQ(+b->option, +a->option);
            EXPECT_EQ(+b->shape, +a->shape);
            EXPECT_EQ(+b->variant, +a->variant);
            EXPECT_EQ(+b->direction, +a->direction);
            EXPECT_EQ(+b->tile_number, +a->tile_number);
            for (int32_t k = 0; k < 4; ++k) {
                EXPECT_EQ(+b->corner_flags[k], +a->corner_flags[k]) << k;
                // Copied into plain integers first, because the array lies in a packed record and
                // the assertion takes references.
                const int32_t code_a = a->corner_codes[k], code_b = b->corner_codes[k];
                EXPECT_EQ(code_b, code_a) << k;
            }
        }
    }
}

// Heights as the file gives them, in the writer's six-place form and in
// others: each comes back as the general number parse reads its text, to
// the bit.
TEST_F(LayoutFileContentsTest, HeightsReadBackAsTheGeneralParseReadsThem)
{
    // A float has 24 significant bits, which several of these strain. 262144.015625 lies exactly
    // between 262144 and 262144.03125 and goes to the even one, 262144; 8388609.500000 lies
    // between two whole numbers and becomes 8388610. The rest bring a negative zero, an exponent,
    // leading zeros or more than six places, so that a reader made for the writer's form has to
    // cope with other forms too.
    std::vector<std::string> zs = {"0.000000",
                                   "-0.000000",
                                   "262144.015625",
                                   "0.000001",
                                   "-0.000001",
                                   "9999999.999999",
                                   "-8388609.75",
                                   "8388609.500000",
                                   "1234567.123456",
                                   "0.1",
                                   "-3",
                                   "12.3456789",
                                   "1e3",
                                   "4.5e-1",
                                   "0.0000004",
                                   "000000012.500000"};
    TestRandom rng(61);
    while (zs.size() < 300) {
        // Up to seven digits before the point and six after it. The first digit is at least 1
        // unless it is the only one, so no needless leading zeros arise. The fixed seed gives the
        // same texts on each run.
        const int digits = rng.range(1, 7), places = rng.range(0, 6);
        std::string z = rng.coin() ? "-" : "";
        for (int d = 0; d < digits; ++d)
            z += static_cast<char>('0' + rng.range(d == 0 && digits > 1 ? 1 : 0, 9));
        if (places > 0) {
            z += '.';
            for (int d = 0; d < places; ++d)
                z += static_cast<char>('0' + rng.range(0, 9));
        }
        zs.push_back(z);
    }
    Layout& l = firm_layout(guest, 40, 24, "Stairs");
    // The chairs go 38 to a row, each in a cell of its own, so none is refused and item n still
    // carries text n - 1. The 300 of them fill eight rows at most.
    for (size_t i = 0; i < zs.size(); ++i)
        add_to(l, chair, 1 + int32_t(i % 38), 1 + int32_t(i / 38), 1 + int32_t(i % 38),
               1 + int32_t(i / 38));
    std::string t = text_of(0, l.number);
    size_t at = 0;
    for (const std::string& z : zs) {
        // The 9 added below is the length of "Item Z = ". The search goes on from the value just
        // replaced, so the texts are handed out to the items in file order.
        at = t.find("Item Z = ", at);
        ASSERT_NE(at, std::string::npos);
        at += 9;
        const size_t end = t.find('\n', at);
        t.replace(at, end - at, z);
    }
    Firm& f = other_firm();
    const Layout* back = read_back(t, f);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->item_count(), static_cast<int32_t>(zs.size()));
    for (int32_t n = 1; n <= back->item_count(); ++n) {
        const std::string& z = zs[size_t(n - 1)];
        SCOPED_TRACE(z);
        float want = 0.0f;
        std::from_chars(z.data(), z.data() + z.size(), want);
        const float got = back->get_item(n)->position.z;
        // The bytes are compared because 0 and -0 are equal as floats, and because a value rounded
        // the wrong way in its last bit would pass a comparison with a tolerance.
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " " << want;
    }
}

// Seeded layouts of floor and wall items over two areas, crowded so that
// the check refuses many, with heights at every sign and size and a pool:
// read as written (whole blocks at once) and with CR LF ends (line by
// line) each gives the items that placing them one by one gives, in the
// same order with the same numbers, and the pool that laying it gives.
TEST_F(LayoutFileContentsTest, SeededLayoutsReadBackAsPlacedOneByOne)
{
    type(3, 5, 'G');
    const int32_t table = def(3, 64, 32, 0), rug = def(3, 32, 32, 0);
    kind(15).max_price = 100;
    kind(15).min_size = 3;
    struct Put
    {
        int32_t def, x1, y1, x2, y2, quarters, area; // area: 0, 1 or 2
        float z;
    };
    // The area index of an item's area in its layout, 0 for none.
    auto index_of = [](const Layout& l, int32_t area) {
        // Area numbers are global and differ from layout to layout, so areas are compared by their
        // place in the layout's own list. A result of -1 marks an item that names an area its
        // layout does not have.
        for (int32_t n = 1; n <= l.area_count(); ++n)
            if (const LayoutArea* a = l.get_area(n); a && a->number == area)
                return n;
        return area == 0 ? 0 : -1;
    };
    // An ASSERT in here leaves only the lambda and not the test, so the pool is still compared
    // after a mismatch. Items are paired by position, which checks their order as well.
    auto same_items = [&](const Layout& a, const Layout& b) {
        ASSERT_EQ(b.item_count(), a.item_count());
        for (int32_t n = 1; n <= a.item_count(); ++n) {
            SCOPED_TRACE(n);
            const Item& x = *a.get_item(n);
            const Item& y = *b.get_item(n);
            EXPECT_EQ(y.def_number, x.def_number);
            const std::array<int32_t, 4> cells_x{x.rect_x1, x.rect_y1, x.rect_x2, x.rect_y2};
            const std::array<int32_t, 4> cells_y{y.rect_x1, y.rect_y1, y.rect_x2, y.rect_y2};
            EXPECT_EQ(cells_y, cells_x);
            const std::array<float, 4> at_x{x.position.x, x.position.y, x.position.z, x.angle1};
            const std::array<float, 4> at_y{y.position.x, y.position.y, y.position.z, y.angle1};
            // Position, height and turn must agree to the last bit, the sign of a zero included.
            EXPECT_EQ(std::memcmp(at_x.data(), at_y.data(), sizeof at_x), 0)
                << y.position.z << " " << x.position.z;
            EXPECT_EQ(index_of(b, y.room_area), index_of(a, x.room_area));
            // Numbers given in the same steps as the laid layout's.
            if (n > 1)
                EXPECT_EQ(y.number - b.get_item(1)->number, x.number - a.get_item(1)->number);
        }
    };
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        TestRandom rng(seed);
        Layout& src = firm_layout(guest, 40, 24, "Hall");
        // Entry 0 stands for no area, so the area of a Put can be used as the subscript without a
        // special case. The second layout gets the same two rectangles, in the same order, with
        // numbers of their own.
        const int32_t src_areas[3] = {0, area_in(src, 15, 2, 2, 9, 8).number,
                                      area_in(src, 15, 20, 10, 30, 20).number};
        std::vector<Put> puts;
        const int32_t defs[5] = {table, rug, chair, lamp, picture};
        for (int32_t i = 0, count = rng.range(20, 90); i < count; ++i) {
            Put u{};
            u.def = defs[rng.range(0, 4)];
            u.quarters = rng.range(0, 3);
            // Clear of the pool's columns, which would set heights of their own.
            u.x1 = rng.range(0, 30), u.y1 = rng.range(0, 22);
            // Even turns stretch a table along x and odd ones along y. A table that starts in
            // column 30 reaches column 31 at most, just short of the pool, which begins at column
            // 32.
            const bool along = u.def == table && u.quarters % 2 == 0;
            const bool across = u.def == table && u.quarters % 2 == 1;
            u.x2 = u.x1 + (along ? 1 : 0), u.y2 = u.y1 + (across ? 1 : 0);
            // About one item in four names an area. Its cell is drawn without regard to that
            // area's rectangle, so many of these lie outside it, while items that name no area may
            // land inside one. Both are grounds for the check to refuse.
            u.area = rng.range(0, 3) == 0 ? rng.range(1, 2) : 0;
            // Heights of every length the writer's six places hold exactly;
            // wall items take theirs from their settings as they are read.
            if (u.def != lamp && u.def != picture) {
                // The numerator stays within 2 to the 22nd, which a float holds exactly, and the
                // divisor is at most 64. As 1 / 64 is 0.015625, six places are enough: the text
                // loses nothing, and comparing the bits afterwards is fair.
                const int32_t reach = 1 << rng.range(0, 22);
                u.z = static_cast<float>(rng.range(-reach, reach)) /
                      static_cast<float>(1 << rng.range(0, 6));
            }
            puts.push_back(u);
        }
        for (const Put& u : puts)
            add_to(src, u.def, u.x1, u.y1, u.x2, u.y2, u.quarters, src_areas[u.area]).position.z =
                u.z;
        src.add_pool_tiles(0, rng.range(1, 2), rng.range(0, 1), 32, 0, 39, 7);
        src.add_pool_tiles(0, rng.range(1, 5), rng.range(0, 1), 32, 8, 35, 11);
        const std::string t = text_of(0, src.number);

        Layout& one = firm_layout(guest, 40, 24, "Hall");
        const int32_t one_areas[3] = {0, area_in(one, 15, 2, 2, 9, 8).number,
                                      area_in(one, 15, 20, 10, 30, 20).number};
        for (const Put& u : puts) {
            Item& templ =
                layout_templ(u.def, u.x1, u.y1, u.x2, u.y2, u.quarters, one_areas[u.area]);
            templ.position.z = u.z;
            if (one.check_item_position(templ, templ.room_area, false, false))
                one.add_item(templ);
        }
        ASSERT_LT(one.item_count(), static_cast<int32_t>(puts.size())) << "some were refused";
        // With the assertion above, this makes sure that the seed gave refused items and kept ones
        // alike. Otherwise the comparison could hold while one side of the check was not
        // exercised.
        ASSERT_GT(one.item_count(), 0);
        const Pool* laid = pool_sys.get(src.pool);
        ASSERT_NE(laid, nullptr);

        std::string crlf;
        for (char ch : t) {
            if (ch == '\n')
                crlf += '\r';
            crlf += ch;
        }
        // The list in braces needs one type for both pointers. t is const and crlf is not, hence
        // the cast.
        for (const std::string* text : {&t, static_cast<const std::string*>(&crlf)}) {
            SCOPED_TRACE(text == &t ? "as written" : "CR LF");
            // Time passes between the readings, as between loads in a game,
            // so that both are given numbers the same way.
            game_sys.total_game_time += ItemArray::reuse_delay + 1;
            Firm& f = other_firm();
            const Layout* back = read_back(*text, f);
            ASSERT_NE(back, nullptr);
            same_items(one, *back);
            const Pool* read = back->pool ? pool_sys.get(back->pool) : nullptr;
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->tile_count, laid->tile_count);
            EXPECT_EQ(read->upkeep, laid->upkeep);
            for (int32_t i = 0; i < laid->slots(); ++i) {
                const PoolTileModel* a = laid->object_at(i);
                const PoolTileModel* b = read->object_at(i);
                ASSERT_EQ(a == nullptr, b == nullptr) << i;
                if (a)
                    EXPECT_EQ(std::make_tuple(+b->kind, +b->shape, +b->variant, +b->direction),
                              std::make_tuple(+a->kind, +a->shape, +a->variant, +a->direction))
                        << i;
            }
        }
    }
}

// Plain items among trays that hold a cup: a tray's temporary item puts
// its cup into the item list for the time of its line. Read back, the
// items have the numbers that making, checking, adding and deleting a
// temporary item a line gives, and every placed tray holds its cup.
TEST_F(LayoutFileContentsTest, ItemsThatHoldOthersTakeTheNumbersATemporaryItemALineGives)
{
    type(3, 5, 'G');
    const int32_t cup = def(3, 32, 32, 0), tray = def(3, 32, 32, 0), rug = def(3, 32, 32, 0);
    ItemPickable held{0, cup, 0.0f, 0.0f, 0.0f};
    // The tray is given one held item, the cup, by filling in the tables by hand. Definition
    // numbers start at 1, so the tray's row is at tray - 1.
    tables.defs[static_cast<size_t>(tray - 1)].pickable_count = 1;
    item_res.parts_for(tray).pickables = &held;
    struct Put
    {
        int32_t def, x, y;
    };
    std::vector<Put> puts;
    // The column repeats after 30 steps and the row after 20, so a pair of them comes back only
    // after 60, beyond the 45 made here. No two items therefore share a first cell by chance, only
    // by the copies: item 8 repeats tray 6, item 17 repeats tray 15, and so on.
    for (int32_t i = 0; i < 45; ++i) {
        const int32_t defs[3] = {tray, chair, rug};
        // Every ninth one a tray on a tray two before: refused.
        puts.push_back(i % 9 == 8 ? puts[static_cast<size_t>(i - 2)]
                                  : Put{defs[i % 3], 1 + (i * 7) % 30, 1 + (i * 3) % 20});
    }
    Layout& src = firm_layout(guest, 40, 24, "Hall");
    for (const Put& u : puts)
        add_to(src, u.def, u.x, u.y, u.x, u.y);
    const std::string t = text_of(0, src.number);

    Layout& one = firm_layout(guest, 40, 24, "Hall");
    for (const Put& u : puts) {
        // The expected numbers hang on this temporary. Making it puts a cup into the item list,
        // and the cup goes again when the temporary is deleted at the end of the pass, before the
        // next one is made. One template kept for the whole loop could leave different numbers
        // free.
        std::unique_ptr<Item> temp(ItemArray::create_item(u.def));
        temp->init(u.def);
        temp->set_rect_fields(u.x, u.y, u.x, u.y);
        // The middle of a single cell at 32 units a cell: cell 1 gives 1 * 32 + 16 = 48.
        temp->position = {static_cast<float>(u.x * 32 + 16), static_cast<float>(u.y * 32 + 16),
                          0.0f};
        if (one.check_item_position(*temp, 0, false, false))
            one.add_item(*temp);
    }
    ASSERT_LT(one.item_count(), static_cast<int32_t>(puts.size())) << "some were refused";

    Firm& f = other_firm();
    const Layout* back = read_back(t, f);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->item_count(), one.item_count());
    int32_t trays = 0;
    for (int32_t n = 1; n <= one.item_count(); ++n) {
        SCOPED_TRACE(n);
        const Item& a = *one.get_item(n);
        Item& b = *back->get_item(n);
        EXPECT_EQ(b.def_number, a.def_number);
        EXPECT_EQ(b.rect_x1, a.rect_x1);
        EXPECT_EQ(b.rect_y1, a.rect_y1);
        // The two layouts start at different places in the item list, so each number is taken
        // relative to its layout's first item. The gaps between them are what must agree.
        EXPECT_EQ(b.number - back->get_item(1)->number, a.number - one.get_item(1)->number);
        if (b.def_number == tray) {
            ++trays;
            // The tray refers to its cup by number and not by pointer, so the number has to lead
            // to a live item. A cup deleted along with a temporary tray would not be found here.
            const Item* c = item_array.get(b.itempick_item_of(1));
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->def_number, cup);
        }
    }
    EXPECT_GT(trays, 5);
}

// Every byte of a written item block changed in turn, in the text as
// written (read a block at a time where it keeps the writer's form) and
// with CR LF ends (read line by line): both readings fail alike or give
// the same items.
TEST_F(LayoutFileContentsTest, AChangedByteOfAnItemReadsAsTheLineReaderReadsIt)
{
    Layout& src = firm_layout(guest, 40, 24, "Hall");
    add_to(src, chair, 3, 2, 3, 2);
    add_to(src, chair, 12, 7, 12, 7, 1).position.z = 262144.015625f;
    add_to(src, chair, 20, 9, 20, 9, 3).position.z = -2.5f;
    const std::string t = text_of(0, src.number);
    const size_t first = t.find("--------- Item --------- \n");
    // Only the second of the three blocks is changed. With a whole block on either side, a reader
    // that loses its place after the damage shows it in the third item.
    const size_t start = t.find("--------- Item --------- \n", first + 1);
    // 9 is the length of ItemEnd with its two line ends, so the blank line that closes the block
    // is among the bytes changed.
    const size_t end = t.find("ItemEnd\n\n", start) + 9;
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(start, std::string::npos);
    auto with_crlf = [](const std::string& s) {
        std::string out;
        for (char ch : s) {
            if (ch == '\n')
                out += '\r';
            out += ch;
        }
        return out;
    };
    // Gives false if the text is refused, and otherwise each item as a row of seven numbers, so
    // that two readings can be compared at once. The layout is removed again, because this runs
    // twice for each change and the layouts would pile up.
    auto read = [&](const std::string& s, std::vector<std::array<float, 7>>& items) {
        Firm& f = other_firm();
        const Layout* back = read_back(s, f);
        if (!back)
            return false;
        for (int32_t n = 1; n <= back->item_count(); ++n) {
            const Item& it = *back->get_item(n);
            items.push_back({static_cast<float>(it.def_number), static_cast<float>(it.rect_x1),
                             static_cast<float>(it.rect_y1), static_cast<float>(it.rect_x2),
                             it.position.z, it.angle1, static_cast<float>(it.room_area)});
        }
        f.remove_layout(back->number);
        return true;
    };
    int32_t read_whole = 0;
    // The replacements sit at the edges of what a number may hold. The colon comes right after 9
    // in the character table, \x80 is negative where char is signed, and a line feed cuts a line
    // in two.
    for (size_t at = start; at < end; ++at)
        for (char c : {'0', '9', '-', '.', ' ', ':', 'x', '\n', '\x80'}) {
            if (t[at] == c)
                continue;
            std::string changed = t;
            changed[at] = c;
            SCOPED_TRACE(std::to_string(at - start) + " to " + std::to_string(+c));
            std::vector<std::array<float, 7>> lf, crlf;
            // The CR LF text is made from the changed one, so a line feed put in by the change
            // gets its CR as well and both readings meet the same lines.
            const bool a = read(changed, lf), b = read(with_crlf(changed), crlf);
            ASSERT_EQ(a, b);
            EXPECT_EQ(lf, crlf);
            read_whole += a;
        }
    // If nearly all changes made both readings fail, their agreement would say little. This asks
    // for a fair number of changed texts that were still read.
    EXPECT_GT(read_whole, 50) << "changes the readers take";
}

// An item's cells from its position: the floor of its first corner to the
// ceiling of its last, for whole and fractional positions, signed zeros and
// places off the layout, by both readers.
TEST_F(LayoutFileContentsTest, PositionsTakeTheCellsTheirFloorsAndCeilingsGive)
{
    // The cases show that it counts as 2 by 1 whole cells. At (3.5, 2.5) its columns run from 3 to
    // ceil(3.5 + 1) = 5 and its rows from 2 to ceil(2.5) = 3.
    const int32_t wide = def(2, 80, 48); // 2.5 x 1.5 cells
    Layout& src = firm_layout(guest, 40, 24, "Hall");
    add_to(src, chair, 3, 2, 3, 2);
    const std::string t = text_of(0, src.number);
    const std::string pos = "Item Pos = (3.000000,2.000000)\n";
    ASSERT_NE(t.find(pos), std::string::npos) << t;
    const std::string chair_code = "Item Code = DEF" + std::to_string(chair) + "\n";
    const std::string wide_code = "Item Code = DEF" + std::to_string(wide) + "\n";
    // The last column is 39. A chair at 38.5 ends there and fits, but one at 39.015625 would need
    // column 40. For the wide item 38.000004 stands for the next float above 38, and even that
    // step puts its last column at 40. Below zero the floor gives cell -1 and a refusal, while -0
    // counts as 0.
    const struct
    {
        bool is_wide;
        const char* at;
        std::array<int32_t, 4> cells; // all -1: refused
    } cases[] = {
        {false, "(3.000000,2.000000)", {3, 2, 3, 2}},
        {false, "(2.500000,3.250000)", {2, 3, 3, 4}},
        {false, "(0.999999,0.015625)", {0, 0, 1, 1}},
        {false, "(-0.000000,-0.000000)", {0, 0, 0, 0}},
        {false, "(-0.500000,2.000000)", {-1, -1, -1, -1}},
        {false, "(2.000000,-0.015625)", {-1, -1, -1, -1}},
        {false, "(38.500000,22.999999)", {38, 22, 39, 23}},
        {false, "(39.015625,2.000000)", {-1, -1, -1, -1}},
        {true, "(3.000000,2.000000)", {3, 2, 4, 2}},
        {true, "(3.500000,2.500000)", {3, 2, 5, 3}},
        {true, "(36.984375,22.000000)", {36, 22, 38, 22}},
        {true, "(38.000000,2.000000)", {38, 2, 39, 2}},
        {true, "(38.000004,2.000000)", {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.is_wide ? "wide " : "chair ") + c.at);
        std::string text = replaced(t, pos, std::string("Item Pos = ") + c.at + "\n");
        if (c.is_wide)
            text = replaced(text, chair_code, wide_code);
        std::string crlf;
        for (char ch : text) {
            if (ch == '\n')
                crlf += '\r';
            crlf += ch;
        }
        for (const std::string* one : {&std::as_const(text), &std::as_const(crlf)}) {
            Firm& f = other_firm();
            const Layout* back = read_back(*one, f);
            ASSERT_NE(back, nullptr);
            std::array<int32_t, 4> cells = {-1, -1, -1, -1};
            // When the item was refused the layout is empty and the four -1 values stay, which is
            // how the table marks a refusal.
            if (const Item* it = back->item_count() == 1 ? back->get_item(1) : nullptr)
                cells = {it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2};
            EXPECT_EQ(cells, c.cells) << (one == &text ? "as written" : "CR LF");
            f.remove_layout(back->number);
        }
    }
}

// Files written before lights had a height: the lamp keeps its other
// settings and hangs at offset 0.
TEST_F(LayoutFileContentsTest, ALampWithoutItsHeightLineHangsAtNoOffset)
{
    // The line is taken out whole, so ItemDye follows the radius directly. The reader has to see
    // that this is another key and leave the line for the dye, or the dye would be lost along with
    // the height.
    const std::string t = replaced(text_of(0, furnished().number), "Item Light Z = 3.000000\n", "");
    Firm& f = other_firm();
    Layout* back = read_back(t, f);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->item_count(), 4);
    const ItemLight* light = first_of<ItemLight>(*back);
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->brightness, 0.5f);
    EXPECT_FLOAT_EQ(light->radius, 100.0f);
    EXPECT_FLOAT_EQ(light->vertical_offset, 0.0f);
    EXPECT_EQ(light->itemdye_current(), 2) << "the dye after it still read";
    const ItemPainting* art = first_of<ItemPainting>(*back);
    ASSERT_NE(art, nullptr);
    EXPECT_FLOAT_EQ(art->vertical_offset, -4.0f);
}

TEST_F(LayoutFileContentsTest, PartsTheLayoutCannotTakeAreSkipped)
{
    const std::string t = text_of(0, furnished().number);
    const std::string lamp_dir = "Item Code = DEF1\nItem Layout Area Index = 0 \n"
                                 "Item Pos = (0.000000,2.000000)\nItem Z = ";
    ASSERT_NE(t.find(lamp_dir), std::string::npos) << t;
    // Changes the turn of the lamp and of no other item. The search for Item Dir starts from the
    // lamp's own code and position, since the other items have a line of the same form, and the
    // rest of the old line is dropped. The valid turns are 0 to 3.
    const auto lamp_line = [&](const std::string& text) {
        const size_t at = text.find("Item Dir = ", text.find(lamp_dir));
        return text.substr(0, at) + "Item Dir = 7" + text.substr(text.find('\n', at));
    };
    // A refused part takes with it only what hangs on it. Without the set its two chairs go too,
    // which leaves lamp and picture; without the lamp three items stay. The set is two cells wide,
    // so from column 15 it would reach column 16, the first one outside.
    const struct
    {
        const char* what;
        std::string text;
        int32_t items, sets, tiles;
    } cases[] = {
        {"a set turned off the four", replaced(t, "Set Dir = 0", "Set Dir = 9"), 2, 0, 1},
        {"an item turned off the four", lamp_line(t), 3, 1, 1},
        {"a set reaching out of the layout", replaced(t, "Set Pos = (3,3)", "Set Pos = (15,3)"), 2,
         0, 1},
        {"a set code we do not know", replaced(t, "Set Code = DUO", "Set Code = TRIO"), 2, 0, 1},
        {"an unknown tile kind", replaced(t, "   0,0   2,1\n", "   0,0   9,1\n"), 4, 1, 0},
        {"a raster starting outside", replaced(t, "Pool Loc X1 = 0", "Pool Loc X1 = 16"), 4, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Firm& f = other_firm();
        Layout* back = read_back(c.text, f);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->item_count(), c.items);
        EXPECT_EQ(back->item_set_count(), c.sets);
        const Pool* pool = back->pool ? pool_sys.get(back->pool) : nullptr;
        // Boils the pool down to 1 or 0. A pool that exists but is simple counts the same as no
        // pool.
        EXPECT_EQ(pool && !pool->is_simple() ? 1 : 0, c.tiles);
    }
    // A raster of another size than the layout's new pool fails the block.
    Firm& f = other_firm();
    EXPECT_EQ(read_back(replaced(t, "Pool Width = 2", "Pool Width = 3"), f), nullptr);
    EXPECT_EQ(f.layout_count(), 0);
}

TEST_F(LayoutFileContentsTest, OverlongCodesFailTheReadAndLongTextsAreCut)
{
    const std::string t = text_of(0, furnished().number);
    // 256 characters are the longest code the reader takes. One more fails the whole read, as a
    // code cut short could be mistaken for another one.
    const std::string over(257, 'Q'), full(256, 'Q');
    // Layout = KIND1 stands in the header and again in the block. The neighbouring lines in these
    // two pieces tell them apart, so each replacement hits the one that is meant.
    const std::string header_kind = "Layout Number = 1\nLayout = KIND1\n";
    const std::string block_kind = "Layout = KIND1\nLayout Name = ";
    // Searching from the end finds the last item. By the time its code fails, the set and the
    // items before it have been made, so the read has the most to undo.
    const size_t last_code = t.rfind("Item Code = DEF");
    ASSERT_NE(last_code, std::string::npos);
    const std::string last_item =
        t.substr(0, last_code) + "Item Code = " + over + t.substr(t.find('\n', last_code));
    const std::string area = "------ Layout Area ----- \nLayout Area = " + over +
                             "\nLayout Area Rate = 0\nLayout Area Pos = (8,1),(12,5)\n"
                             "Floor Texture = default\nCeiling Texture = default\n"
                             "Wall Texture = default\n\n";
    const struct
    {
        const char* what;
        std::string text;
    } refused[] = {
        {"the header's kind",
         replaced(t, header_kind, "Layout Number = 1\nLayout = " + over + "\n")},
        {"the block's kind", replaced(t, block_kind, "Layout = " + over + "\nLayout Name = ")},
        {"a texture", replaced(t, "Wall Texture = default", "Wall Texture = " + over)},
        {"an area's kind",
         replaced(t, "Layout Area Number = 0 \n------------------------\n\n",
                  "Layout Area Number = 1 \n------------------------\n\n" + area)},
        {"a set's code", replaced(t, "Set Code = DUO", "Set Code = " + over)},
        {"the last item's code, after the others were made", last_item},
        {"a header naming a kind we do not know",
         replaced(t, header_kind, "Layout Number = 1\nLayout = NOPE\n")},
        {"a header naming another kind than its block",
         replaced(t, header_kind, "Layout Number = 1\nLayout = KIND2\n")},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        Firm& f = other_firm();
        // Counted after the firm is made and right before the read, so a difference afterwards can
        // only come from the read.
        const auto before = live();
        LayoutText text{c.text};
        LayoutFile entry;
        int32_t made = 5;
        EXPECT_FALSE(entry.read_into_firm(text, f.number, 1, made, nullptr));
        EXPECT_EQ(made, 0);
        EXPECT_EQ(f.layout_count(), 0);
        EXPECT_EQ(live(), before) << "nothing of the block is left behind";
    }

    // 256 characters are a code still: an unknown one is skipped, the rest
    // of the layout read.
    {
        Firm& f = other_firm();
        Layout* back =
            read_back(replaced(replaced(t, "Wall Texture = default", "Wall Texture = " + full),
                               "Set Code = DUO", "Set Code = " + full),
                      f);
        ASSERT_NE(back, nullptr);
        // The full-length texture code matches nothing, so the number is 0. The set with its
        // unknown code is skipped too, and its two chairs with it.
        EXPECT_EQ(int32_t{back->wall_texture}, 0);
        EXPECT_EQ(back->item_set_count(), 0);
        EXPECT_EQ(back->item_count(), 2) << "lamp and picture";
    }

    // Names and the description are cut at 80 characters.
    const std::string long_name(200, 'n'), long_text(200, 'd');
    // The block's line is changed first; after that the only "Name = Pool suite" left is the
    // header's, which the next replacement finds. Both names are then too long, and the checks
    // below see each of them cut.
    std::string named = replaced(t, "Layout Name = Pool suite", "Layout Name = " + long_name);
    named = replaced(named, "Name = Pool suite", "Name = " + long_name);
    named = replaced(named, "Description = \n", "Description = " + long_text + "\n");
    Firm& f = other_firm();
    LayoutText text{named};
    LayoutFile entry;
    int32_t made = 0;
    char name[LayoutFile::text_size + 1] = {};
    ASSERT_TRUE(entry.read_into_firm(text, f.number, 1, made, name));
    EXPECT_EQ(std::string(entry.name), long_name.substr(0, 80));
    EXPECT_EQ(std::string(entry.description), long_text.substr(0, 80));
    EXPECT_EQ(std::string(name), long_name.substr(0, 80));
    EXPECT_EQ(layout_list.get(made)->name_text(), long_name.substr(0, 80));
    EXPECT_EQ(layout_list.get(made)->item_count(), 4);
}

// The failure sentence the error box shows.
std::string caught;
// A plain function has no state of its own, so the text is handed over in a variable of the file.
// Tests set that to "none" beforehand, which tells a silent run from one with an error.
void catch_text(const char* text)
{
    caught = text;
}

// A file's bytes as they lie, however many blocks they take; a missing
// file gives nothing and leaves the text as it was.
TEST_F(LayoutFileTest, LoadingGivesTheFilesBytes)
{
    TempDir dir;
    // 7 and 256 have no common factor, so each stretch of 256 bytes holds every byte value once,
    // with CR, LF and null among them. A load that translated line ends or stopped at a null would
    // show.
    std::string big;
    for (size_t i = 0; i < 200000; ++i)
        big.push_back(static_cast<char>(i * 7 % 256));
    // The length 13 is given because the text contains a null. Built from the literal alone, the
    // string would end after the line feed.
    const std::pair<const char*, std::string> files[] = {
        {"empty.lay", ""}, {"short.lay", std::string("Version 1\r\n\0x", 13)}, {"big.lay", big}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        dir.write(name, bytes);
        // Starts with old content to show that a load replaces it and does not append, which
        // matters most for the empty file.
        std::string got = "old";
        ASSERT_TRUE(LayoutText::load((dir / name).c_str(), got));
        EXPECT_EQ(got, bytes);
    }
    std::string kept = "old";
    EXPECT_FALSE(LayoutText::load((dir / "none.lay").c_str(), kept));
    EXPECT_EQ(kept, "old");
}

TEST_F(LayoutFileTest, AFailedWriteShowsItsSentence)
{
    const char* sentence = add_failure_sentence();
    TempDir dir;
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    LayoutFile entry;
    // The entry's path alone says where write() puts the file, so it has to be set before the
    // call.
    copy_path260(entry, (dir.path() + "/lobby.lay").c_str());
    caught = "none";
    error_handler.catcher = catch_text;
    // Just below what a save asks for, in kilobytes. The library test on free space comes at the
    // same limit from the other side.
    LayoutFile::free_kb_for_tests = 999;
    EXPECT_FALSE(entry.write(0, firm->number, l.number, ""));
    EXPECT_EQ(caught, sentence);
    caught = "none";
    EXPECT_FALSE(entry.write(0, 999, l.number, "")) << "no such firm";
    EXPECT_EQ(caught, sentence);
    LayoutFile::free_kb_for_tests = -1;
    // Put back before the write that should succeed, so that "none" afterwards proves that no
    // error was shown.
    caught = "none";
    EXPECT_TRUE(entry.write(0, firm->number, l.number, ""));
    EXPECT_EQ(caught, "none");
    // The handler is global. Left in place, the catcher would take the errors of later tests as
    // well.
    error_handler.catcher = nullptr;
    EXPECT_NE(entry.time, 0u);
}

TEST_F(LayoutFileTest, AFailedOverwriteKeepsTheOldFileAndItsEntry)
{
    const char* sentence = add_failure_sentence();
    TempDir dir;
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    // The writer puts the text into a file beside the target and then renames it into place. This
    // is the name of that file, and each case below sets an obstacle there.
    const std::string target = dir / "lobby.lay", temp = target + ".tmp";
    LayoutFile entry;
    copy_path260(entry, target.c_str());
    ASSERT_TRUE(entry.write(0, firm->number, l.number, "first"));
    const auto bytes = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string old = bytes(target);
    ASSERT_NE(old.find("Name = Lobby\n"), std::string::npos);
    // With a new name, an overwrite that got through would leave a file different from the old
    // one.
    l.set_name("Again");

    // Opening /dev/full works but writing to it fails for lack of space, so the first case breaks
    // off in the middle of the save. In the second a folder with something in it has taken the
    // name, so the file cannot even be opened, and the folder is not the writer's to remove.
    const struct
    {
        const char* what;
        void (*obstacle)(const std::string& temp);
        bool temp_is_ours; // the writer made it, so it must be gone
    } cases[] = {
        {"the bytes cannot reach the disk",
         [](const std::string& t) { fs::create_symlink("/dev/full", t); }, true},
        {"the temporary file cannot be made",
         [](const std::string& t) { fs::create_directories(t + "/busy"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.obstacle(temp);
        caught = "none";
        error_handler.catcher = catch_text;
        EXPECT_FALSE(entry.write(0, firm->number, l.number, "second"));
        error_handler.catcher = nullptr;
        EXPECT_EQ(caught, sentence);
        EXPECT_EQ(bytes(target), old) << "the old file is kept whole";
        EXPECT_STREQ(entry.name, "Lobby") << "the entry still tells what the file holds";
        EXPECT_STREQ(entry.description, "first");
        // symlink_status looks at the link itself. Plain exists() would follow a link left behind
        // to /dev/full, which is always there.
        if (c.temp_is_ours)
            EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << "nothing half-written is left";
        // Clears the name for the next case. For a link this removes the link and not what it
        // points to.
        fs::remove_all(temp);
    }

    // A folder in the file's place refuses the rename: it stays as it was.
    const std::string folder = dir / "folder.lay";
    fs::create_directories(folder);
    std::ofstream(folder + "/inside") << "kept";
    LayoutFile in_place;
    copy_path260(in_place, folder.c_str());
    EXPECT_FALSE(in_place.write(0, firm->number, l.number, ""));
    EXPECT_EQ(bytes(folder + "/inside"), "kept");
    EXPECT_FALSE(fs::exists(folder + ".tmp"));

    // Paths are 259 characters at most: a longer one, cut to the entry's
    // 260, is refused before anything is made.
    const size_t room = 259 - dir.path().size() - 5;
    const std::string longest = dir / (std::string(room, 'p') + ".lay");
    ASSERT_EQ(longest.size(), 259u);
    LayoutFile fits;
    copy_path260(fits, longest.c_str());
    EXPECT_TRUE(fits.write(0, firm->number, l.number, ""));
    EXPECT_TRUE(fs::exists(longest));
    // One character too many, and far too many. In both cases the path held by the entry is cut
    // and names another file, so without the refusal the layout would be saved under a wrong name.
    for (const size_t extra : {1u, 40u}) {
        SCOPED_TRACE(extra);
        const std::string too_long = dir / (std::string(room + extra, 'p') + ".lay");
        LayoutFile refused;
        copy_path260(refused, too_long.c_str());
        EXPECT_FALSE(refused.write(0, firm->number, l.number, ""));
        size_t files = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path()))
            ++files;
        EXPECT_EQ(files, 3u) << "lobby.lay, folder.lay and the longest name only";
    }
}

TEST_F(LayoutFileTest, LockedAreaKindsArePaidForOnlyWhenTheBlockLoads)
{
    kind(15).unlock_cost = 5000;
    // Kinds count from 1, so kind 15 is at index 14, and 0 means locked. Two areas of this kind
    // are laid below: a cost added up by area would come to 10000 instead of 5000.
    game.room_unlocks[14] = 0;
    Layout& l = firm_layout(guest, 8, 6, "Suite");
    area_in(l, 15, 1, 1, 3, 3);
    area_in(l, 15, 4, 1, 6, 3);
    const std::string t = text_of(0, l.number);
    Firm& f = other_firm();
    {
        LayoutText text{t};
        LayoutFile entry;
        int32_t cost = 0;
        EXPECT_TRUE(entry.layout_locked_area_cost(text, f.number, 1, cost));
        EXPECT_EQ(cost, 5000) << "each kind once";
    }
    std::string broken = t;
    // The items come after the areas in the text, so both areas of the locked kind have been read
    // by the time this count fails. That is why the unlock has to wait until the whole block is
    // good.
    broken.replace(broken.find("Item Number = 0"), 15, "Item Number = x");
    {
        LayoutText text{broken};
        LayoutFile entry;
        int32_t made = 0;
        EXPECT_FALSE(entry.read_into_firm(text, f.number, 1, made, nullptr));
        EXPECT_TRUE(game.is_room_type_locked(15)) << "a failed block unlocks nothing";
    }
    {
        LayoutText text{t};
        LayoutFile entry;
        int32_t made = 0;
        EXPECT_TRUE(entry.read_into_firm(text, f.number, 1, made, nullptr));
        EXPECT_FALSE(game.is_room_type_locked(15));
    }
    // The unlocks belong to the global game, and the good read has just opened this one, so it is
    // locked again before the next test.
    game.room_unlocks[14] = 0;
}

TEST_F(LayoutFileTest, DamagedTextFailsAtOnceAndLeavesNoLayout)
{
    const std::string good = empty_guest_layout;
    // Each call starts from the undamaged text, so a case differs from it in one place only and
    // its failure can be put down to that.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            t.replace(at, from.size(), to);
        return t;
    };
    // The long name here has 5000 characters and fails, while one of 200 in the test of long texts
    // is cut and read: a line has a limit of its own, beyond that of a name. The unknown kind is
    // put in together with the start of the next line, so that it lands in the block and not in
    // the header.
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"no layouts", replaced("Layout Number = 1", "Layout Number = 0")},
        {"too many layouts", replaced("Layout Number = 1", "Layout Number = 1001")},
        {"a number with a tail", replaced("Layout Width = 6", "Layout Width = 6x")},
        {"below the kind's size", replaced("Layout Width = 6", "Layout Width = 2")},
        {"above the floor cap", replaced("Layout Height = 5", "Layout Height = 4097")},
        {"an unknown kind", replaced("Layout = KIND1\nLayout Name", "Layout = NOPE\nLayout Name")},
        {"a key changed", replaced("Layout Rate = 80", "Layout Rat = 80")},
        {"cut in a value", good.substr(0, good.find("Layout Height") + 10)},
        {"cut before the pool", good.substr(0, good.find("Pool Recno"))},
        {"a huge line", replaced("Layout Name = Lobby", "Layout Name = " + std::string(5000, 'x'))},
        {"a huge area count", replaced("Layout Area Number = 0", "Layout Area Number = 99999999")},
        {"empty", ""},
    };
    // One firm serves all the cases, so a layout left behind by one of them would show in its own
    // count and in those that follow.
    Firm& f = other_firm();
    for (const auto& c : cases) {
        LayoutText text{c.text};
        LayoutFile entry;
        int32_t made = 5;
        EXPECT_FALSE(entry.read_into_firm(text, f.number, 1, made, nullptr)) << c.what;
        EXPECT_EQ(made, 0) << c.what;
        EXPECT_EQ(f.layout_count(), 0) << c.what;
    }
    // CR LF lines read as LF ones.
    std::string crlf;
    for (char ch : good) {
        if (ch == '\n')
            crlf += '\r';
        crlf += ch;
    }
    LayoutText text{crlf};
    LayoutFile entry;
    int32_t made = 0;
    EXPECT_TRUE(entry.read_into_firm(text, f.number, 1, made, nullptr));
}

TEST_F(LayoutFileTest, PrefixesAndFreshNumbers)
{
    std::snprintf(kind(1).name, sizeof kind(1).name, "Guest room");
    std::snprintf(kind(2).name, sizeof kind(2).name, "Single Room");
    // A prefix has five characters: the first four of the kind's name in capitals and an
    // underscore. Kind 0 stands for all kinds and gives ALL, filled up with underscores to the
    // same length.
    EXPECT_EQ(LayoutFile::prefix_of(0), "ALL__");
    EXPECT_EQ(LayoutFile::prefix_of(2), "SING_");
    EXPECT_EQ(LayoutFile::prefix_of(1), "GUES_");
}

// Runs the global library on a temporary directory, so saves, scans and removals work on real
// files. Kind 1 is named Single Room here, hence file names like SING_001.lay.
class LayoutLibraryTest : public LayoutFileTest
{
public:
    TempDir dir;
    void SetUp() override
    {
        LayoutFileTest::SetUp();
        std::snprintf(kind(1).name, sizeof kind(1).name, "Single Room");
        // Only SAVE is made here. The LAYOUT folder inside it is left to the library.
        fs::create_directories(dir.path() + "/SAVE");
        // The library's folder is taken relative to user_folder, and both are written with
        // backslashes. file() below names the same places with slashes, for looking at the disk.
        std::snprintf(user_folder, sizeof user_folder, "%s\\", dir.path().c_str());
        layout_library.start("SAVE\\LAYOUT\\", ".lay");
    }
    void TearDown() override
    {
        // The library and the folder setting are global, while the directory goes away with the
        // fixture. Both are cleared here so that the next test does not start with entries for
        // files that are gone.
        layout_library.free();
        user_folder[0] = 0;
        LayoutFileTest::TearDown();
    }
    std::string file(const char* name) const { return dir.path() + "/SAVE/LAYOUT/" + name; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int32_t n = 1; n <= layout_library.count(); ++n) {
            const std::string p = layout_library.get(n)->path;
            // Listed paths keep their backslashes, so the file name starts after the last one. If
            // there is none, npos + 1 is 0 and the whole path is taken.
            out.push_back(p.substr(p.find_last_of('\\') + 1));
        }
        return out;
    }
};

TEST_F(LayoutLibraryTest, NumbersFillTheLowestGap)
{
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    EXPECT_EQ(layout_library.count(), 0);
    // The last argument names the listed entry to overwrite; 0 asks for a new file with a free
    // number.
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
    EXPECT_TRUE(fs::exists(file("SING_001.lay")));
    EXPECT_TRUE(fs::exists(file("SING_002.lay")));
    // Entries are not listed by number, so the one for SING_001 is looked up by name before it is
    // removed. If it were missing, first would stay 0.
    int32_t first = 0;
    for (int32_t n = 1; n <= layout_library.count(); ++n)
        if (names()[static_cast<size_t>(n - 1)] == "SING_001.lay")
            first = n;
    layout_library.remove(first);
    EXPECT_FALSE(fs::exists(file("SING_001.lay")));
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
    EXPECT_TRUE(fs::exists(file("SING_001.lay")));

    // Scanned again from the disk: both listed, unreadable files left out.
    std::ofstream(file("JUNK_001.lay")) << "not a layout\n";
    // The scan builds the listing anew from the folder. The two saved files come back, and the
    // junk file is left out for its content, although its name has the right form.
    layout_library.scan(layout_library.folder, ".lay");
    EXPECT_EQ(layout_library.count(), 2);
}

TEST_F(LayoutLibraryTest, OneAndThreeListedGiveTwo)
{
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
    // A file copied past the library is not listed until the scan. 001 and 003 then leave 002
    // free, and the save has to take that number and not go on to 004.
    fs::copy_file(file("SING_001.lay"), file("SING_003.lay"));
    layout_library.scan(layout_library.folder, ".lay");
    ASSERT_EQ(layout_library.count(), 2);
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
    EXPECT_TRUE(fs::exists(file("SING_002.lay")));
    // Newer first within a type: the file just written leads.
    EXPECT_EQ(names().front(), "SING_002.lay");
}

TEST_F(LayoutLibraryTest, TooLittleSpaceRefusesAndKeepsTheOldFile)
{
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    // In kilobytes, one short of what a save needs. The refused save must not leave an entry in
    // the listing either.
    LayoutFile::free_kb_for_tests = 999;
    EXPECT_FALSE(layout_library.save(guest, firm->number, l.number, "", 0));
    EXPECT_EQ(layout_library.count(), 0);
    LayoutFile::free_kb_for_tests = -1;
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
    // An old file of 2 KB makes up the missing kilobyte.
    {
        std::ofstream pad(file("SING_001.lay"), std::ios::app);
        pad << std::string(2048, ' ');
    }
    // Overwriting gives back the space of the old file, so its size counts towards what is free:
    // 999 and the two or more of the padded file are enough.
    LayoutFile::free_kb_for_tests = 999;
    l.set_name("Renamed");
    EXPECT_TRUE(layout_library.save(guest, firm->number, l.number, "", 1));
    EXPECT_STREQ(layout_library.get(1)->name, "Renamed");
    // The save above put a short file in place of the padded one, so overwriting it gives back
    // little, and 998 is too low again.
    LayoutFile::free_kb_for_tests = 998;
    std::ifstream before(file("SING_001.lay"));
    const std::string kept{std::istreambuf_iterator<char>(before), {}};
    l.set_name("Again");
    EXPECT_FALSE(layout_library.save(guest, firm->number, l.number, "", 1));
    std::ifstream after(file("SING_001.lay"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), kept) << "old file kept";
    EXPECT_STREQ(layout_library.get(1)->name, "Renamed") << "the listing still tells the file";
}

TEST_F(LayoutLibraryTest, LoadingIntoAFirmRemembersThePath)
{
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
    Firm& f = other_firm();
    int32_t made = 0;
    // Emptied first, so that the comparison below shows that this load has set it. The two ones in
    // the call are the listed entry and the block within its file.
    layout_library.last_path[0] = 0;
    ASSERT_TRUE(layout_library.load_into_firm(f.number, 1, 1, made));
    EXPECT_NE(made, 0);
    EXPECT_STREQ(layout_library.last_path, layout_library.get(1)->path);
    // Preset to 5 so that the reset to 0 shows. A layout without locked areas gives false and no
    // cost, in contrast to the true and 5000 for the locked kind in the test above.
    int32_t cost = 5;
    EXPECT_FALSE(layout_library.layout_locked_area_cost(f.number, 1, 1, cost));
    EXPECT_EQ(cost, 0);
    EXPECT_EQ(layout_library.layout_uses_locked_items(f.number, 1, 1), 0);
}

} // namespace
