// The surface texture tables from rows written here, through their caches:
// surfaces, styles and room-type words resolved; stepping through the rows
// a firm type and a room type allow, which always ends.
#include "TableBuild.h"
#include "TestTables.h"

#include "rooms/RoomTables.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"

#include "ilib/ArchiveBytes.h"

#include "support/RecordingServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using test_tables::pad;

std::string rooms_of(const std::vector<std::string>& words)
{
    std::string s;
    for (const std::string& w : words)
        s += pad(w, 8);
    return pad(s, 240);
}

struct Texture
{
    std::string code, label, surface, size_x, size_y, scale, style;
    std::vector<std::string> rooms;
};

std::string texture_row(const Texture& t)
{
    return pad(t.code, 32) + pad(t.label, 32) + pad(t.surface, 8) + pad(t.size_x, 4) +
           pad(t.size_y, 4) + pad(t.scale, 4) + pad(t.style, 8) + rooms_of(t.rooms);
}

struct Set
{
    std::string ceiling, wall, floor, label, style;
    std::vector<std::string> rooms;
};

std::string set_row(const Set& s)
{
    return pad(s.ceiling, 32) + pad(s.wall, 32) + pad(s.floor, 32) + pad(s.label, 32) +
           pad(s.style, 8) + rooms_of(s.rooms);
}

// Rows: 1 floor, 2 wall, 3 floor (modern, the lobby), 4 floor (classic), 5 ceiling.
const std::vector<Texture> textures = {
    {"FLR_PLAIN", "Plain floor", "floor", "64", "32", "150", "common", {"ANY"}},
    {"WALL_RED", "Red wall", "WALL", "128x", "12 4", "100", "Oriental", {"FLOOR", "GROUND"}},
    {"FLR_MOD", "Modern floor", "Floor", "64", "64", "50", "MODERN", {"LOBBY", "any", "", "nope"}},
    {"FLR_OLD", "Old floor", "FLOOR", "64", "64", "100", "classic", {"ANY"}},
    {"CEIL", "Ceiling", "ceiling", "16", "16", "100", "baroque", {"GUESTRM"}},
};

class TextureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Room types 1 "GUESTRM" and 2 "LOBBY", made here: the room rows
        // come with the rooms.
        room_res.reserve(2);
        std::memset(room_res.records, 0, 2 * sizeof(RoomRow));
        room_res.count = 2;
        for (int32_t n = 1; n <= 2; ++n) {
            room_res.row(n)->head.number = static_cast<uint16_t>(n);
            std::strcpy(room_res.row(n)->head.name, n == 1 ? "GUESTRM" : "LOBBY");
        }
        room_res.rebuild_indexes();
        room_res.sort_name_index();
        room_res.loaded = 1;
    }
    void TearDown() override
    {
        ObjectRes::destroy_registry();
        room_res.unload();
        if (firm_res.firm_type) {
            firm_res.firm_type->loaded = 1;
            firm_res.firm_type->unload();
            delete firm_res.firm_type;
            firm_res.firm_type = nullptr;
        }
        gameset.free();
    }

    void write_tables(const std::vector<Texture>& t, const std::vector<Set>& s)
    {
        std::vector<std::string> trows, srows;
        for (const Texture& x : t)
            trows.push_back(texture_row(x));
        for (const Set& x : s)
            srows.push_back(set_row(x));
        write_standard_set({{"TEXTURE", 332, trows}, {"SET_T", 376, srows}});
    }

    // Firm types 1 (no style flags) and 2 (MODERN and CLASSIC: 0x6).
    void make_firm_types()
    {
        firm_res.firm_type = new FirmTypeRes;
        FirmTypeRes& f = *firm_res.firm_type;
        f.reserve(2);
        std::memset(f.records, 0, 2 * sizeof(FirmTypeRow));
        f.count = 2;
        const uint32_t flags = 0x6;
        std::memcpy(reinterpret_cast<uint8_t*>(f.row(2)) + 80, &flags, 4);
    }

    TempDir dir;
    ScopedChdir in_dir{dir.path()};
};

TEST_F(TextureTest, RowsComeBackWithTheirWordsResolved)
{
    write_tables(textures, {});
    build_and_reload({&texture_res});
    ASSERT_EQ(texture_res.count, 5);
    const TextureRow& plain = *texture_res.row(texture_res.find("flr_plain"));
    EXPECT_STREQ(plain.code, "FLR_PLAIN");
    EXPECT_STREQ(plain.label, "Plain floor");
    EXPECT_EQ(+plain.size_x, 64);
    EXPECT_EQ(+plain.size_y, 32);
    EXPECT_FLOAT_EQ(+plain.scale, 1.5f);

    const struct
    {
        int32_t row, surface, size_x, size_y;
        uint8_t style;
        std::vector<int16_t> rooms; // the first four room types
    } cases[] = {
        {1, 0, 64, 32, 0, {-1, 0, 0, 0}},
        {2, 1, 128, 12, 4, {-2, -3, 0, 0}}, // numbers stop at the first non-digit
        {3, 0, 64, 64, 1, {2, 0, 0, 0}},    // "any" is no special word, nor a room
        {4, 0, 64, 64, 2, {-1, 0, 0, 0}},
        {5, 4, 16, 16, 0, {1, 0, 0, 0}}, // an unknown style counts as COMMON
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const TextureRow& r = *texture_res.row(c.row);
        EXPECT_EQ(+r.surface, c.surface);
        EXPECT_EQ(+r.size_x, c.size_x);
        EXPECT_EQ(+r.size_y, c.size_y);
        EXPECT_EQ(+r.style, c.style);
        for (size_t i = 0; i < c.rooms.size(); ++i) {
            int16_t t;
            std::memcpy(&t, reinterpret_cast<const uint8_t*>(&r) + 238 + 2 * i, 2);
            EXPECT_EQ(t, c.rooms[i]) << i;
        }
        uint32_t slots[30];
        std::memcpy(slots, reinterpret_cast<const uint8_t*>(&r) + 118, sizeof slots);
        for (uint32_t s : slots)
            EXPECT_EQ(s, 0u);
    }
    // ANY allows every room type; FLOOR and GROUND only those two.
    EXPECT_TRUE(texture_res.row(1)->allows(7));
    EXPECT_TRUE(texture_res.row(1)->allows(-3));
    EXPECT_TRUE(texture_res.row(2)->allows(-2));
    EXPECT_TRUE(texture_res.row(2)->allows(-3));
    EXPECT_FALSE(texture_res.row(2)->allows(1));
    EXPECT_FALSE(texture_res.row(2)->allows(-1));
}

TEST_F(TextureTest, SteppingFindsTheNextAllowedRowAndAlwaysEnds)
{
    write_tables(textures, {});
    build_and_reload({&texture_res});
    make_firm_types();
    RecordingServices services;
    const struct
    {
        uint8_t restricted;
        int32_t from, firm_type, room_type, surface, step, expected;
    } cases[] = {
        // Unrestricted: any row of the surface.
        {0, 1, 1, 7, 0, 1, 3},
        {0, 5, 1, 7, 0, 1, 1},  // forward from the last row wraps to row 1
        {0, 1, 1, 7, 0, -1, 4}, // backward from row 1 wraps to the last
        {0, 2, 1, 7, 1, 1, 2},  // no other wall: back where it started
        {0, 0, 1, 7, 0, 1, 1},
        {0, 0, 1, 7, 3, 1, 0}, // from row 0 with no TOP row: one round, then 0
        {0, 9, 1, 7, 3, 1, 9}, // a start outside the rows ends too
        {0, 0, 1, 7, 0, 0, 0}, // no step
        // Restricted: the firm type's styles and the room type count.
        {1, 1, 1, 2, 0, 1, 1}, // MODERN and CLASSIC need the firm type's flags
        {1, 1, 2, 2, 0, 1, 3},
        {1, 3, 2, 5, 0, 1, 4}, // room 5 is no LOBBY; CLASSIC under ANY is
        {1, 4, 1, 5, 0, 1, 1},
        {1, 1, 0, 5, 0, -1, 1}, // no firm type: COMMON rows only
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " step " << c.step << " surface "
                                        << c.surface << " restricted " << int(c.restricted));
        services.menu.texture_menu_restriction = c.restricted;
        EXPECT_EQ(texture_res.step_allowed_row(c.from, c.firm_type, c.room_type, c.surface, c.step),
                  c.expected);
    }
    EXPECT_EQ(services.log.texts_of("menu.get_menu").front(), "26");

    // With no rows at all the step ends at once.
    write_tables({}, {});
    build_and_reload({&texture_res});
    EXPECT_EQ(texture_res.step_allowed_row(0, 1, 1, 0, 1), 0);
}

TEST_F(TextureTest, SetsResolveTheirTexturesAndOnlyWholeSetsAreChosen)
{
    write_tables(textures,
                 {{"CEIL", "WALL_RED", "FLR_PLAIN", "Plain", "COMMON", {"ANY"}},
                  {"CEIL", "WALL_RED", "NO_SUCH", "Broken", "COMMON", {"ANY"}},
                  {"ceil", "wall_red", "flr_mod", "Modern lobby", "modern", {"LOBBY"}},
                  {"CEIL", "WALL_RED", "FLR_OLD", "Old", "Classic", {"GUESTRM", "GROUND"}}});
    set_t_res.open_as("SET_TABLES"); // eight characters are kept
    EXPECT_STREQ(set_t_res.table_name(), "SET_TABL");
    set_t_res.open_as("SET_T");
    build_and_reload({&texture_res, &set_t_res});
    ASSERT_EQ(set_t_res.count, 4);
    const SetTRow& modern = *set_t_res.row(3);
    EXPECT_EQ(+modern.ceiling_texture, 5);
    EXPECT_EQ(+modern.wall_texture, 2);
    EXPECT_EQ(+modern.floor_texture, 3); // codes found in any case
    EXPECT_EQ(+modern.style, 1);
    EXPECT_STREQ(modern.label, "Modern lobby");
    EXPECT_EQ(+set_t_res.row(2)->floor_texture, 0);
    EXPECT_TRUE(set_t_res.row(4)->allows(-3));
    EXPECT_FALSE(set_t_res.row(4)->allows(2));

    make_firm_types();
    const struct
    {
        int32_t from, firm_type, room_type, step, expected;
    } cases[] = {
        {1, 2, 1, 1, 4},                    // set 2 has no floor texture; set 3 is for the lobby
        {1, 2, 2, 1, 3},  {1, 1, 2, 1, 1},  // without the flags the modern set is not allowed
        {0, 1, 1, 1, 1},  {0, 1, -4, 1, 1}, // ANY
        {4, 2, 1, -1, 1}, {0, 1, 2, 0, 0},  // from 0 with no step
        {0, 1, 9, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " firm type " << c.firm_type
                                        << " room type " << c.room_type);
        EXPECT_EQ(set_t_res.step_allowed_row(c.from, c.firm_type, c.room_type, c.step), c.expected);
    }
    // From row 0 with no usable set: one round, then 0.
    set_t_res.row(1)->wall_texture = 0;
    EXPECT_EQ(set_t_res.step_allowed_row(0, 1, 2, 1), 0);
}

} // namespace
