// The layout text file: the writer's text, reading it back into a firm, the
// queries, strictness against damaged text, file names and the library.
#include "RoomFixture.h"

#include "support/TempDir.h"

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
    area_in(l, 15, 5, 1, 7, 3).price = 30;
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

// A layout with a wall lamp and a picture with their settings, a dyed
// lamp, a set of two chairs and one pool tile: the tables it needs.
class LayoutFileContentsTest : public LayoutFileTest
{
public:
    std::vector<ItemSetRow> sets;
    std::vector<DyeColorRow> dyes;
    int32_t lamp = 0, picture = 0, chair = 0;

    void SetUp() override
    {
        LayoutFileTest::SetUp();
        type(100, 25, 'W');
        type(42, 13, 'W');
        type(2, 5, 'G');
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
        LayoutFileTest::TearDown();
        item_set_res.records = nullptr;
        item_set_res.count = 0;
        dye_color_res.records = nullptr;
        dye_color_res.count = 0;
    }
    Layout& furnished()
    {
        Layout& l = firm_layout(guest, 16, 8, "Pool suite");
        auto& light = dynamic_cast<ItemLight&>(add_to(l, lamp, 0, 2, 0, 2));
        light.set_brightness(0.5f);
        light.set_radius(100.0f);
        light.set_vertical_offset(3.0f);
        light.itemdye_apply(2);
        auto& art = dynamic_cast<ItemPainting&>(add_to(l, picture, 0, 4, 0, 4));
        art.set_vertical_offset(-4.0f);
        art.set_texture(7, false);
        ItemSet& templ = *item_set_array.get(item_set_array.add_set(1));
        const int32_t n1 = item_array.add_item(chair), n2 = item_array.add_item(chair);
        templ.set_item(0, n1), templ.set_item(1, n2);
        templ.set_rect(3, 3, 4, 3);
        EXPECT_NE(l.add_item_set(templ), 0);
        l.add_pool_tiles(0, 2, 1, 8, 0, 15, 7);
        return l;
    }
    // The text read into another firm; its layout or none.
    Layout* read_back(const std::string& t, Firm& f)
    {
        LayoutText text{t};
        LayoutFile entry;
        int32_t made = 0;
        if (!entry.read_into_firm(text, f.number, 1, made, nullptr))
            return nullptr;
        return layout_list.get(made);
    }
    static std::string replaced(std::string t, const std::string& from, const std::string& to)
    {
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
    template <class T> static const T* first_of(const Layout& l)
    {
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

    const Pool* pool = back->pool ? pool_sys.get(back->pool) : nullptr;
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->object_at(0), nullptr);
    ASSERT_NE(pool->object_at(1), nullptr);
    EXPECT_EQ(+pool->object_at(1)->kind, 2);
    EXPECT_EQ(+pool->object_at(1)->option, 1);

    // Written again, the same blocks; the set's members now come first, as
    // the sets are read before the items.
    EXPECT_EQ(blocks_of(text_of(0, back->number)), blocks_of(t));
}

TEST_F(LayoutFileContentsTest, PartsTheLayoutCannotTakeAreSkipped)
{
    const std::string t = text_of(0, furnished().number);
    const std::string lamp_dir = "Item Code = DEF1\nItem Layout Area Index = 0 \n"
                                 "Item Pos = (0.000000,2.000000)\nItem Z = ";
    ASSERT_NE(t.find(lamp_dir), std::string::npos) << t;
    const auto lamp_line = [&](const std::string& text) {
        const size_t at = text.find("Item Dir = ", text.find(lamp_dir));
        return text.substr(0, at) + "Item Dir = 7" + text.substr(text.find('\n', at));
    };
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
        EXPECT_EQ(pool && !pool->is_simple() ? 1 : 0, c.tiles);
    }
    // A raster of another size than the layout's new pool fails the block.
    Firm& f = other_firm();
    EXPECT_EQ(read_back(replaced(t, "Pool Width = 2", "Pool Width = 3"), f), nullptr);
    EXPECT_EQ(f.layout_count(), 0);
}

// The failure sentence the error box shows.
std::string caught;
void catch_text(const char* text)
{
    caught = text;
}

TEST_F(LayoutFileTest, AFailedWriteShowsItsSentence)
{
    const char* sentence = "The layout could not be saved.";
    dialog_res_sets.texts.collection.add("SAVELAY", "WriteFailed", sentence,
                                         static_cast<int32_t>(std::strlen(sentence)));
    TempDir dir;
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    LayoutFile entry;
    copy_path260(entry, (dir.path() + "/lobby.lay").c_str());
    caught = "none";
    error_handler.catcher = catch_text;
    LayoutFile::free_kb_for_tests = 999;
    EXPECT_FALSE(entry.write(0, firm->number, l.number, ""));
    EXPECT_EQ(caught, sentence);
    caught = "none";
    EXPECT_FALSE(entry.write(0, 999, l.number, "")) << "no such firm";
    EXPECT_EQ(caught, sentence);
    LayoutFile::free_kb_for_tests = -1;
    caught = "none";
    EXPECT_TRUE(entry.write(0, firm->number, l.number, ""));
    EXPECT_EQ(caught, "none");
    error_handler.catcher = nullptr;
    EXPECT_NE(entry.time, 0u);
}

TEST_F(LayoutFileTest, LockedAreaKindsArePaidForOnlyWhenTheBlockLoads)
{
    kind(15).unlock_cost = 5000;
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
    game.room_unlocks[14] = 0;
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

TEST_F(LayoutLibraryTest, OneAndThreeListedGiveTwo)
{
    Layout& l = firm_layout(guest, 6, 5, "Lobby");
    ASSERT_TRUE(layout_library.save(guest, firm->number, l.number, "", 0));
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
