// The layout text file: the writer's text, reading it back into a firm, the
// queries, strictness against damaged text, file names and the library.
#include "RoomFixture.h"

#include "support/TempDir.h"

#include "en/UserFolder.h"
#include "firms/FirmList.h"
#include "items/ItemArray.h"
#include "rooms/LayoutFile.h"
#include "rooms/LayoutLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using room_test::RoomFixture;
namespace fs = std::filesystem;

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
        LayoutFile::free_kb_for_tests = -1;
        RoomFixture::TearDown();
    }
    Layout& firm_layout(int32_t kind, int32_t w, int32_t h, const char* name)
    {
        Layout& l = *layout_list.get(firm->new_layout(kind));
        l.width = w, l.height = h;
        l.set_name(name);
        return l;
    }
    std::string text_of(int32_t kind, int32_t layout, const char* description = "")
    {
        LayoutFile f;
        std::string out;
        EXPECT_TRUE(f.write_text(kind, firm->number, layout, description, out));
        return out;
    }
    Firm& other_firm()
    {
        Firm& f = *firm_list.get(firm_list.append(new Firm()));
        f.firm_row = 1;
        return f;
    }
};

TEST_F(LayoutFileTest, AnEmptyGuestLayoutWritesTheGoldenText)
{
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    l.price = 80;
    EXPECT_EQ(text_of(0, l.number, "quiet"), empty_guest_layout);
}

TEST_F(LayoutFileTest, ControlCharactersInNamesAreWrittenAsSpaces)
{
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
    int32_t made = 7;
    EXPECT_TRUE(entry.read_into_firm(beyond, f.number, 9, made, nullptr));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(f.layout_count(), 3) << "no layout for a block past the count";

    LayoutText query{all};
    char name[LayoutFile::text_size + 1] = {};
    EXPECT_EQ(entry.firm_has_layout(query, f.number, 2, name), f.get_layout(2)->number);
    EXPECT_STREQ(name, "Second");
}

TEST_F(LayoutFileTest, AreasAndItemsReadBackWhereTheyWere)
{
    type(5, 5, 'F');
    const int32_t chest = def(5, 64, 32);
    kind(15).max_price = 100;
    Layout& l = firm_layout(guest, 8, 6, "Suite");
    area_in(l, 15, 1, 1, 3, 3).price = 30;
    Item& it = add_to(l, chest, 3, 4, 4, 4);
    ASSERT_NE(it.number, 0);
    const std::string t = text_of(0, l.number);
    EXPECT_NE(t.find("Layout Area Pos = (1,1),(3,3)\n"), std::string::npos);
    EXPECT_NE(t.find("Item Pos = (3.000000,4.000000)\nItem Z = 0.000000\nItem Dir = 0\n"),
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
    EXPECT_EQ(back.get_area(1)->x2, 3);
    ASSERT_EQ(back.item_count(), 1);
    const Item& copy = *back.get_item(1);
    EXPECT_EQ(copy.rect_x1, 3);
    EXPECT_EQ(copy.rect_x2, 4);
    EXPECT_EQ(copy.rect_y1, 4);
    EXPECT_FLOAT_EQ(copy.position.x, 128.0f);
    EXPECT_FLOAT_EQ(copy.position.y, 144.0f);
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
    t.replace(at, items.size() + std::string("------------------------\n\n").size(), two);
    Firm& f = other_firm();
    LayoutText text{t};
    LayoutFile entry;
    int32_t made = 0;
    ASSERT_TRUE(entry.read_into_firm(text, f.number, 1, made, nullptr)) << t;
    EXPECT_EQ(layout_list.get(made)->item_count(), 1) << "the set's item is not made again";
}

TEST_F(LayoutFileTest, DamagedTextFailsAtOnceAndLeavesNoLayout)
{
    const std::string good = empty_guest_layout;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            t.replace(at, from.size(), to);
        return t;
    };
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
    EXPECT_EQ(LayoutFile::prefix_of(0), "ALL__");
    EXPECT_EQ(LayoutFile::prefix_of(2), "SING_");
    EXPECT_EQ(LayoutFile::prefix_of(1), "GUES_");
}

class LayoutLibraryTest : public LayoutFileTest
{
public:
    TempDir dir;
    void SetUp() override
    {
        LayoutFileTest::SetUp();
        std::snprintf(kind(1).name, sizeof kind(1).name, "Single Room");
        fs::create_directories(dir.path() + "/SAVE");
        std::snprintf(user_folder, sizeof user_folder, "%s\\", dir.path().c_str());
        layout_library.start("SAVE\\LAYOUT\\", ".lay");
    }
    void TearDown() override
    {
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
            out.push_back(p.substr(p.find_last_of('\\') + 1));
        }
        return out;
    }
};

TEST_F(LayoutLibraryTest, NumbersFillTheLowestGap)
{
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    EXPECT_EQ(layout_library.count(), 0);
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
    EXPECT_TRUE(fs::exists(file("SING_001.lay")));
    EXPECT_TRUE(fs::exists(file("SING_002.lay")));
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
    layout_library.scan(layout_library.folder, ".lay");
    EXPECT_EQ(layout_library.count(), 2);
}

TEST_F(LayoutLibraryTest, TooLittleSpaceRefusesAndKeepsTheOldFile)
{
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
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
    LayoutFile::free_kb_for_tests = 999;
    l.set_name("Renamed");
    EXPECT_TRUE(layout_library.save(guest, firm->number, l.number, "", 1));
    EXPECT_STREQ(layout_library.get(1)->name, "Renamed");
    LayoutFile::free_kb_for_tests = 998;
    std::ifstream before(file("SING_001.lay"));
    const std::string kept{std::istreambuf_iterator<char>(before), {}};
    l.set_name("Again");
    EXPECT_FALSE(layout_library.save(guest, firm->number, l.number, "", 1));
    std::ifstream after(file("SING_001.lay"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), kept) << "old file kept";
}

TEST_F(LayoutLibraryTest, LoadingIntoAFirmRemembersThePath)
{
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
    Firm& f = other_firm();
    int32_t made = 0;
    layout_library.last_path[0] = 0;
    ASSERT_TRUE(layout_library.load_into_firm(f.number, 1, 1, made));
    EXPECT_NE(made, 0);
    EXPECT_STREQ(layout_library.last_path, layout_library.get(1)->path);
    int32_t cost = 5;
    EXPECT_FALSE(layout_library.layout_locked_area_cost(f.number, 1, 1, cost));
    EXPECT_EQ(cost, 0);
    EXPECT_EQ(layout_library.layout_uses_locked_items(f.number, 1, 1), 0);
}

} // namespace
