// The room table: the 621-column rows, both link passes and the list tests,
// on rows given here, and the demo pack's room rows.
#include "rooms/RoomTables.h"

#include "en/GameSettings.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A row of the table's columns; every value blank-padded to its width.
struct Row
{
    // A field left empty becomes a blank column. Only the number has a default, so a test with
    // several rows must number them itself.
    std::string number = "1", code, name, title, label;
    std::string default_price, unlock, max_price, min_price, min_size, value_base;
    std::string enclosure, red, green, blue;
    std::string wall, ceiling, floor;
    std::vector<std::string> firm_types, parents;

    // Builds the fixed-width line the parser reads. There are no separators, so the order and
    // widths below are the whole format, and one wrong width shifts every later column.
    std::string text() const
    {
        // The resize pads a short value with blanks and cuts a long one. A number is not
        // right-aligned here, so tests that want that write the leading blanks themselves.
        auto field = [](std::string v, size_t w) {
            v.resize(w, ' ');
            return v;
        };
        // The columns up to the three textures take 221 characters. Ten firm types of 32 and ten
        // parents of 8 add 320 and 80, which makes the 621 of a full row. The four blanks after
        // value_base keep their place, though no test fills them.
        std::string t = field(number, 2) + field(code, 8) + field(name, 25) + field(title, 25) +
                        field(label, 25) + field(default_price, 5) + field(unlock, 5) +
                        field(max_price, 5) + field(min_price, 5) + field(min_size, 2) +
                        field(value_base, 2) + field("", 4) + field(enclosure, 3) + field(red, 3) +
                        field(green, 3) + field(blue, 3) + field(wall, 32) + field(ceiling, 32) +
                        field(floor, 32);
        // Both lists have ten places; entries beyond the tenth are dropped.
        for (size_t i = 0; i < 10; ++i)
            t += field(i < firm_types.size() ? firm_types[i] : "", 32);
        for (size_t i = 0; i < 10; ++i)
            t += field(i < parents.size() ? parents[i] : "", 8);
        return t;
    }
};

// Fills the global room table from rows of text. That table and the pointer in firm_res outlive a
// test, so TearDown() must empty both for the next one.
class RoomTableTest : public testing::Test
{
protected:
    // Owned by the fixture and lent to firm_res, which must not keep the pointer after the test.
    FirmTypeRes firm_types;
    std::vector<std::string> texts; // the rows as the framework hands them, padded

    void SetUp() override
    {
        // Firm types 1 "HOTEL" and 2 "MOTEL".
        firm_types.reserve_cleared(2);
        // The rows are written directly instead of being appended, so the count is set by hand.
        // Row numbers start at 1.
        firm_types.count = 2;
        for (int32_t n = 1; n <= 2; ++n) {
            firm_types.row(n)->head.number = static_cast<uint16_t>(n);
            std::strcpy(firm_types.row(n)->head.name, n == 1 ? "HOTEL" : "MOTEL");
        }
        // The indexes follow the names: a room row gives its firm types by name, and the link
        // passes need them to be found.
        firm_types.rebuild_indexes();
        firm_types.sort_name_index();
        firm_res.firm_type = &firm_types;
    }
    void TearDown() override
    {
        // The loan ends before the table is emptied.
        firm_res.firm_type = nullptr;
        firm_types.loaded = 1;
        firm_types.unload();
        // The rows came from the test and not from a load, so the mark is set here before
        // unloading.
        room_res.loaded = 1;
        room_res.unload();
    }
    // Every row parsed, indexed, then both link passes, as a load runs them.
    void load(const std::vector<Row>& rows)
    {
        // All texts are finished before the first is parsed, so no pointer is taken into a vector
        // that still grows. The list is not cleared: a second call in one test would parse the
        // first rows again.
        for (const Row& r : rows) {
            texts.push_back(r.text());
            texts.back().resize(ObjectResSet::min_row_text, ' ');
        }
        for (const std::string& t : texts) {
            uint8_t* rec = room_res.append_parsed(t.c_str(), 0, 0);
            room_res.parse_row(t.c_str(), *reinterpret_cast<RoomRow*>(rec));
        }
        // Parents are given by code, so every row must be in and the name index sorted before the
        // link passes look them up.
        room_res.rebuild_indexes();
        room_res.sort_name_index();
        room_res.for_each_link1();
        room_res.for_each_link2();
    }
};

TEST_F(RoomTableTest, ColumnsGiveTheRecord)
{
    Row guest;
    guest.code = "GUEST", guest.name = "Guest room", guest.title = "Guest Room";
    guest.label = "guest room";
    // The unlock column counts in thousands: 1500 becomes 1500000 below, while the prices are
    // taken as they stand.
    guest.default_price = "   80", guest.unlock = " 1500", guest.max_price = "  200";
    guest.min_price = "   10", guest.min_size = " 3", guest.value_base = "10";
    guest.enclosure = "C G", guest.red = "196", guest.green = "160", guest.blue = "112";
    guest.firm_types = {"HOTEL"};
    Row second;
    second.number = "2", second.code = "LOBBY", second.enclosure = "cig";
    second.title = "LOBBY HALL";
    Row third;
    third.number = "3", third.code = "OPEN", third.enclosure = "I";
    load({guest, second, third});

    const RoomRow& g = *room_res.row(1);
    // The unary plus hands EXPECT_EQ a plain value instead of a reference into the record, and
    // shows a byte as a number if the check fails.
    EXPECT_EQ(+g.number, 1);
    EXPECT_STREQ(g.head.name, "GUEST");
    EXPECT_STREQ(g.name, "Guest room");
    EXPECT_STREQ(g.title, "Guest Room");
    // The key is the title in lower case. The label happens to read the same in this row; the
    // second row has a title and no label, and its key proves the source.
    EXPECT_STREQ(g.key, "guest room");
    EXPECT_STREQ(g.label, "guest room");
    EXPECT_EQ(+g.default_price, 80);
    EXPECT_EQ(+g.unlock_cost, 1500000);
    EXPECT_EQ(+g.max_price, 200);
    EXPECT_EQ(+g.min_price, 10);
    EXPECT_EQ(+g.min_size, 3);
    EXPECT_EQ(+g.value_base, 10);
    EXPECT_EQ(+g.enclosures, 5) << "C, a blank and G";
    EXPECT_EQ(+room_res.row(2)->enclosures, 7) << "c, i and g";
    EXPECT_EQ(+room_res.row(3)->enclosures, RoomRow::open) << "I alone: open layouts";
    EXPECT_EQ(+g.byte1, 196);
    EXPECT_EQ(+g.byte2, 160);
    EXPECT_EQ(+g.byte3, 112);
    EXPECT_STREQ(room_res.type_key(2), "lobby hall");
    // One past the last row has no key.
    EXPECT_EQ(room_res.type_key(4), nullptr);
    EXPECT_EQ(+g.firm_type_count, 1);
    EXPECT_TRUE(g.allows_firm_type(1));
    EXPECT_FALSE(g.allows_firm_type(2));
    EXPECT_FALSE(room_res.row(2)->allows_firm_type(1)) << "no firm types: none allowed";
}

TEST_F(RoomTableTest, ParentsAndFirmTypesEndAtTheFirstUnknownEntry)
{
    std::vector<Row> rows(6);
    const char* codes[] = {"GUEST", "BAR", "BATH", "SPA", "COUNTER", "ANYAREA"};
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].number = std::to_string(i + 1);
        rows[i].code = codes[i];
    }
    rows[2].parents = {"GUEST", "NOPE", "BAR"};     // the unknown second ends the list
    rows[3].parents = {"BAR", "GUEST"};             // both
    rows[4].parents = {"ANY"};                      // every kind
    rows[5].parents = {"ANYTHING"};                 // not "ANY": no such code
    rows[0].firm_types = {"MOTEL", "INN", "HOTEL"}; // INN ends it
    load(rows);

    const RoomRow& bath = *room_res.row(3);
    // BAR is a known code but stands after the unknown one, so it is not read.
    ASSERT_EQ(+bath.parent_count, 1);
    EXPECT_EQ(+bath.parents[0], 1);
    EXPECT_TRUE(bath.allowed_in(1));
    EXPECT_FALSE(bath.allowed_in(2));
    EXPECT_EQ(+room_res.row(4)->parent_count, 2);
    EXPECT_TRUE(room_res.row(4)->allowed_in(2));
    const RoomRow& any = *room_res.row(5);
    ASSERT_EQ(+any.parent_count, 1);
    // ANY is stored as one special entry, not as a list of kinds. It therefore allows kinds up to
    // 14, although only six rows are loaded.
    EXPECT_EQ(+any.parents[0], RoomRow::parent_any);
    for (int32_t k = 1; k <= 14; ++k)
        EXPECT_TRUE(any.allowed_in(k)) << k;
    EXPECT_EQ(+room_res.row(6)->parent_count, 0);
    // The link passes count on the parent's row how many kinds name it. The row with ANY adds
    // nothing: the guest room stays at 2 and the bar at 1.
    EXPECT_EQ(+room_res.row(1)->area_kind_count, 2) << "bath and spa name the guest room";
    EXPECT_EQ(+room_res.row(2)->area_kind_count, 1) << "the spa names the bar";
    const RoomRow& guest = *room_res.row(1);
    // INN is unknown and ends the list after MOTEL, which is firm type 2; HOTEL is never reached.
    ASSERT_EQ(+guest.firm_type_count, 1);
    EXPECT_EQ(+guest.firm_types[0], 2);
}

TEST_F(RoomTableTest, TexturesAreRecordsOfTheTextureTable)
{
    // The names must be in place and indexed before the rows are loaded, since the texture columns
    // hold names and the record holds row numbers.
    texture_res.reserve_cleared(2);
    texture_res.count = 2;
    for (int32_t n = 1; n <= 2; ++n) {
        texture_res.row(n)->head.number = static_cast<uint16_t>(n);
        std::strcpy(texture_res.row(n)->head.name, n == 1 ? "PLANK" : "PAPER");
    }
    texture_res.rebuild_indexes();
    texture_res.sort_name_index();
    Row r;
    r.code = "GUEST", r.wall = "PAPER", r.floor = "PLANK", r.ceiling = "NOSUCH";
    load({r});
    // The texture table can go as soon as the load is done, because the room row keeps numbers and
    // no pointers.
    texture_res.loaded = 1;
    texture_res.unload();
    const RoomRow& g = *room_res.row(1);
    EXPECT_EQ(+g.wall_texture, 2);
    EXPECT_EQ(+g.floor_texture, 1);
    EXPECT_EQ(+g.ceiling_texture, 0) << "an unknown code";
    // Surface 0 is the floor, 1 the wall and 4 the ceiling.
    EXPECT_EQ(g.texture_of(0), 1);
    EXPECT_EQ(g.texture_of(1), 2);
    EXPECT_EQ(g.texture_of(4), 0);
    EXPECT_EQ(g.texture_of(2), 0) << "no other surface";

    // The settings' triple of kind k + 1 holds floor, wall and ceiling.
    const auto kept = game_settings.gs;
    std::memset(game_settings.gs.room_textures, 0, sizeof game_settings.gs.room_textures);
    // Kind 1 uses triple 2. The ceiling is surface 4 but the third entry of the triple, so 9 is
    // stored at index 2 and asked for as 4.
    game_settings.gs.room_textures[2][0] = 7;
    game_settings.gs.room_textures[2][2] = 9;
    EXPECT_EQ(settings_room_texture(1, 0), 7);
    EXPECT_EQ(settings_room_texture(1, 4), 9);
    EXPECT_EQ(default_room_texture(1, 0), 7) << "the player's choice first";
    // The wall entry of the triple is 0, which means no choice, so the room row's own texture 2 is
    // used.
    EXPECT_EQ(default_room_texture(1, 1), 2) << "then the table's";
    EXPECT_EQ(settings_room_texture(31, 0), 0) << "no triple for it";
    // The settings are global and go back as they were. The checks above do not end the test when
    // they fail, so this line is reached.
    game_settings.gs = kept;
}

TEST_F(RoomTableTest, AShortRowReadsAsBlanks)
{
    // Only the number and the code are given; the padding below supplies every other column as
    // blanks.
    const std::string row = " 1GUEST";
    std::string text = row;
    text.resize(ObjectResSet::min_row_text, ' ');
    uint8_t* rec = room_res.append_parsed(text.c_str(), 0, 0);
    room_res.parse_row(text.c_str(), *reinterpret_cast<RoomRow*>(rec));
    // No index is built here: with blank lists the link passes have no name to find.
    room_res.for_each_link1();
    room_res.for_each_link2();
    const RoomRow& r = *room_res.row(1);
    EXPECT_STREQ(r.head.name, "GUEST");
    EXPECT_EQ(+r.default_price, 0);
    EXPECT_EQ(+r.enclosures, 0);
    EXPECT_EQ(+r.parent_count, 0);
    EXPECT_EQ(+r.firm_type_count, 0);
}

} // namespace
