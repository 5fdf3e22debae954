// The sections one at a time on the demo pack's tables: the saved forms the
// sections' cases give (empty lists, owned parts left out, the kinds' own
// blocks, texts and rings), and what a load does with what it reads: type
// numbers found again by code, textures of the wrong surface dropped,
// unknown codes refused and named.
#include "PackGame.h"

#include "en/GameSys.h"
#include "firms/AdCampaign.h"
#include "firms/SavedImage.h"
#include "floors/FloorTables.h"
#include "flow/Message.h"
#include "savegame/GameSections.h"
#include "tables/TextureRes.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

using save_test::PackGame;
using save_test::PackSaveTest;

namespace sec {
constexpr int32_t app = 2;
constexpr int32_t towns = 6;
constexpr int32_t items = 7;
constexpr int32_t lifts = 8;
constexpr int32_t stairs = 9;
constexpr int32_t item_sets = 10;
constexpr int32_t layout_areas = 11;
constexpr int32_t layouts = 12;
constexpr int32_t floors = 13;
constexpr int32_t rooms = 14;
constexpr int32_t room_areas = 15;
constexpr int32_t pathways = 19;
constexpr int32_t firms = 20;
constexpr int32_t lands = 22;
constexpr int32_t groups = 23;
constexpr int32_t units = 24;
constexpr int32_t staff = 25;
constexpr int32_t opinions = 26;
constexpr int32_t awards = 27;
constexpr int32_t messages = 28;
constexpr int32_t performances = 29;
} // namespace sec

class GameFileSectionsTest : public PackSaveTest
{
protected:
    static std::vector<uint8_t> section_bytes(int32_t n)
    {
        File f;
        f.create_memory(1);
        EXPECT_TRUE(game_sections::save_section(n, f)) << n;
        return f.take_bytes();
    }
    // Into fresh systems; true when the section read every byte.
    static bool load_section(int32_t n, std::vector<uint8_t> bytes)
    {
        game.free_systems();
        game.init_systems();
        start_game();
        File f;
        f.open_memory(std::move(bytes), 1);
        return game_sections::load_section(n, f) && f.tell() == f.size();
    }
    // The lengths of the blocks from a byte position on, plain values
    // skipped by the caller.
    static uint16_t length_at(const std::vector<uint8_t>& b, size_t at)
    {
        return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
    }
    static int32_t int_at(const std::vector<uint8_t>& b, size_t at)
    {
        int32_t v = 0;
        std::memcpy(&v, b.data() + at, 4);
        return v;
    }
};

TEST_F(GameFileSectionsTest, EmptyListsWriteNoSlotsAndAnEmptyFreeList)
{
    // Every list with a free list: N = 0 and a plain int 0; the groups then
    // their player's number; lands keep no free list.
    const std::vector<uint8_t> empty = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int32_t n : {sec::lifts, sec::stairs, sec::layout_areas, sec::layouts, sec::floors,
                      sec::rooms, sec::room_areas, sec::pathways, sec::firms, sec::units,
                      sec::staff, sec::opinions, sec::performances}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(section_bytes(n), empty);
        EXPECT_TRUE(load_section(n, empty));
    }
    group_list.player_group_number = 7;
    EXPECT_EQ(section_bytes(sec::groups),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 7, 0, 0, 0}));
    EXPECT_EQ(section_bytes(sec::lands), (std::vector<uint8_t>{0, 0, 0, 0}));
    EXPECT_EQ(section_bytes(sec::items), (std::vector<uint8_t>{0, 0, 0, 0}));
    // Towns: the current town first.
    EXPECT_EQ(section_bytes(sec::towns), (std::vector<uint8_t>(12, 0)));
}

TEST_F(GameFileSectionsTest, OwnedPartsAreWrittenOnlyWhenTheyExist)
{
    // A firm without inbox, campaigns or packages and with a gap among its
    // three passes writes two passes and none of those parts.
    const int32_t n = firm_list.add_new(row_of(firm_res, "DEMOINN"));
    Firm* f = firm_list.get(n);
    f->inbox.reset();
    f->campaigns.reset();
    f->packages.reset();
    ASSERT_EQ(f->pass_count, 3);
    delete f->passes[1];
    f->passes[1] = nullptr;
    const std::vector<uint8_t> with_gap = section_bytes(sec::firms);
    ASSERT_TRUE(load_section(sec::firms, with_gap)) << saved_image::last_refusal();
    f = firm_list.get(n);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->inbox, nullptr);
    EXPECT_EQ(f->campaigns, nullptr);
    EXPECT_EQ(f->packages, nullptr);
    EXPECT_EQ(f->pass_count, 3);
    EXPECT_NE(f->passes[0], nullptr);
    EXPECT_EQ(f->passes[1], nullptr);
    EXPECT_NE(f->passes[2], nullptr);
    // The third pass back costs one 25-byte block and its length.
    f->passes[1] = new TimedRecord();
    EXPECT_EQ(section_bytes(sec::firms).size(), with_gap.size() + 2 + 25);

    // A lift without its per-floor tables is its 123-byte record alone.
    game.free_systems();
    game.init_systems();
    start_game();
    Lift* lift = lift_list.get(lift_list.add_new(3));
    lift->first_floor = lift->current_floor = 1;
    lift->last_floor = 3;
    delete[] lift->door_items;
    delete[] lift->stop_requests;
    delete[] lift->calls;
    lift->door_items = nullptr;
    lift->stop_requests = lift->calls = nullptr;
    const std::vector<uint8_t> lift_bytes = section_bytes(sec::lifts);
    // N, the marker, the record, an empty free list.
    ASSERT_EQ(lift_bytes.size(), 4u + 4 + 2 + 123 + 4);
    EXPECT_EQ(length_at(lift_bytes, 8), 123);
    ASSERT_TRUE(load_section(sec::lifts, lift_bytes));
    EXPECT_EQ(lift_list.get(1)->door_items, nullptr);
    EXPECT_EQ(lift_list.get(1)->floor_count, 3);

    // A land whose row gives no cells: the record alone.
    game.free_systems();
    game.init_systems();
    start_game();
    const int32_t land = land_list.add_for_row(0, row_of(land_res, "DEMOLAND1"));
    Land* l = land_list.get(land);
    l->width = l->height = l->cell_count = l->plot_count = 0;
    l->cells.reset();
    l->plots.reset();
    const std::vector<uint8_t> land_bytes = section_bytes(sec::lands);
    EXPECT_EQ(land_bytes.size(), 4u + 4 + 2 + 36);
    ASSERT_TRUE(load_section(sec::lands, land_bytes)) << saved_image::last_refusal();
    ASSERT_NE(land_list.get(1), nullptr);
    EXPECT_EQ(land_list.get(1)->cell_count, 0);
}

TEST_F(GameFileSectionsTest, TheKindsWriteTheirOwnBlocks)
{
    const PackGame g = build_pack_game();
    // The restaurant's menu lists that exist, by row then column, come back
    // into the same cells.
    auto* r = dynamic_cast<RoomKind2*>(room_list.get(g.restaurant));
    ASSERT_NE(r, nullptr);
    const int32_t dish = 4;
    for (auto& list : r->menu)
        list.reset();
    for (int32_t cell : {1, 6, 29}) {
        r->menu[static_cast<size_t>(cell)] = std::make_unique<Dynarr>(4, 30);
        r->menu[static_cast<size_t>(cell)]->add(&dish);
    }
    // An area of kind 15 adds its 8 bytes behind the 71-byte record.
    auto* a = dynamic_cast<RoomAreaKind15*>(room_area_list.get(g.area15));
    ASSERT_NE(a, nullptr);
    a->user1 = 11;
    a->user2 = 12;
    const std::vector<uint8_t> rooms = section_bytes(sec::rooms);
    const std::vector<uint8_t> areas = section_bytes(sec::room_areas);
    const std::vector<uint8_t> layout_areas = section_bytes(sec::layout_areas);
    const std::vector<uint8_t> layouts = section_bytes(sec::layouts);
    const std::vector<uint8_t> floors = section_bytes(sec::floors);
    // The area's marker is its layout area's kind; record and block follow.
    EXPECT_EQ(int_at(areas, 4), 15);
    EXPECT_EQ(length_at(areas, 8), 71);
    EXPECT_EQ(length_at(areas, 8 + 2 + 71), 8);

    game.free_systems();
    game.init_systems();
    start_game();
    for (auto [n, bytes] :
         {std::pair{sec::floors, &floors}, std::pair{sec::layout_areas, &layout_areas},
          std::pair{sec::layouts, &layouts}, std::pair{sec::rooms, &rooms},
          std::pair{sec::room_areas, &areas}}) {
        SCOPED_TRACE(n);
        File f;
        f.open_memory(*bytes, 1);
        ASSERT_TRUE(game_sections::load_section(n, f)) << game_file_list.last_error;
        EXPECT_EQ(f.tell(), f.size());
    }
    r = dynamic_cast<RoomKind2*>(room_list.get(g.restaurant));
    ASSERT_NE(r, nullptr);
    for (int32_t cell = 0; cell < RoomKind2::menu_lists; ++cell) {
        SCOPED_TRACE(cell);
        const bool set = cell == 1 || cell == 6 || cell == 29;
        ASSERT_EQ(r->menu[static_cast<size_t>(cell)] != nullptr, set);
        if (set)
            EXPECT_EQ(*static_cast<int32_t*>(r->menu[static_cast<size_t>(cell)]->element(1)), dish);
    }
    a = dynamic_cast<RoomAreaKind15*>(room_area_list.get(g.area15));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->user1, 11);
    EXPECT_EQ(a->user2, 12);
}

// A room whose layout is gone, and an area whose layout area is, are saved
// as empty slots and named on the log; the others keep their markers.
TEST_F(GameFileSectionsTest, RoomsAndAreasWithoutTheirLayoutsAreSavedEmptyAndLogged)
{
    const PackGame g = build_pack_game();
    Room* r = room_list.get(g.restaurant);
    RoomArea* a = room_area_list.get(g.area15);
    ASSERT_NE(r, nullptr);
    ASSERT_NE(a, nullptr);
    const int32_t layout = r->layout, layout_area = a->layout_area;
    r->layout = 9999;
    a->layout_area = 9999;
    testing::internal::CaptureStderr();
    const std::vector<uint8_t> rooms = section_bytes(sec::rooms);
    const std::vector<uint8_t> areas = section_bytes(sec::room_areas);
    const std::string log = testing::internal::GetCapturedStderr();
    r->layout = layout;
    a->layout_area = layout_area;
    EXPECT_NE(log.find("room " + std::to_string(g.restaurant) + " names layout 9999"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("room area " + std::to_string(g.area15) + " names layout area 9999"),
              std::string::npos)
        << log;
    // The same count of slots, but the two records left out.
    const std::vector<uint8_t> whole_rooms = section_bytes(sec::rooms);
    EXPECT_LT(rooms.size(), whole_rooms.size());
    const std::vector<uint8_t> whole_areas = section_bytes(sec::room_areas);
    EXPECT_LT(areas.size(), whole_areas.size());
    EXPECT_EQ(int_at(rooms, 0), int_at(whole_rooms, 0));
    EXPECT_EQ(int_at(areas, 0), int_at(whole_areas, 0));
}

TEST_F(GameFileSectionsTest, MessagesTextsAndInboxes)
{
    // A text of 5 characters is L = 6 and a 6-byte block; none is L = 0.
    auto m = std::make_unique<GameMessage>();
    m->set_text(1, "Hello");
    message_center.add(std::move(m));
    message_center.add(std::make_unique<GameMessage>());
    const std::vector<uint8_t> b = section_bytes(sec::messages);
    // The started flag's block, m, then the first record: 26 bytes, L.
    EXPECT_EQ(length_at(b, 0), 2);
    EXPECT_EQ(length_at(b, 4), 2); // m = 2, a plain short
    size_t at = 6;
    EXPECT_EQ(length_at(b, at), 26);
    at += 2 + 26;
    EXPECT_EQ(length_at(b, at), 6); // L, plain
    EXPECT_EQ(length_at(b, at + 2), 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + at + 4), 6),
              std::string("Hello\0", 6));
    at += 2 + 2 + 6 + 2 + 8; // the text, then the game message's 8 bytes
    EXPECT_EQ(length_at(b, at), 26);
    EXPECT_EQ(length_at(b, at + 2 + 26), 0); // no text
    ASSERT_TRUE(load_section(sec::messages, b));
    ASSERT_EQ(message_center.count(), 2);
    EXPECT_STREQ(message_center.get(1)->text(), "Hello");
    EXPECT_EQ(message_center.get(2)->text(), nullptr);

    // An empty inbox: its two 8-byte blocks and q = 0.
    MessageInbox inbox;
    inbox.active = 1;
    inbox.firm = 3;
    File f;
    f.create_memory(1);
    ASSERT_TRUE(inbox.save(f));
    const std::vector<uint8_t> ib = f.take_bytes();
    EXPECT_EQ(ib, (std::vector<uint8_t>{8, 0, 1, 0, 3, 0, 0, 0,   0, 0, 8,
                                        0, 0, 0, 0, 0, 0, 0, 200, 0, 0, 0}));
}

TEST_F(GameFileSectionsTest, AwardsKeepTheirFlagsAndRefuseATypePastThem)
{
    // No awards: n = 0, the 14 room-kind flags and one won flag per type.
    const int32_t t = award_list.type_count();
    ASSERT_GE(t, 2);
    award_list.rated100[3] = 1;
    const std::vector<uint8_t> none = section_bytes(sec::awards);
    ASSERT_EQ(none.size(), 4u + 2 + 14 + 2 + static_cast<size_t>(t));
    ASSERT_TRUE(load_section(sec::awards, none));
    EXPECT_EQ(award_list.count(), 0);
    EXPECT_EQ(award_list.rated100[3], 1);

    // One award of the last type, then its type byte past the flags.
    award_list.add(t);
    std::vector<uint8_t> one = section_bytes(sec::awards);
    ASSERT_EQ(one.size(), none.size() + 2 + 7);
    ASSERT_TRUE(load_section(sec::awards, one));
    ASSERT_EQ(award_list.count(), 1);
    EXPECT_TRUE(award_list.won(t));
    const size_t type_at = one.size() - 7 + 2;
    ASSERT_EQ(one[type_at], t);
    for (uint8_t bad : {uint8_t{0}, static_cast<uint8_t>(t + 1), uint8_t{255}}) {
        SCOPED_TRACE(int{bad});
        one[type_at] = bad;
        award_list.add(1);
        File f;
        f.open_memory(one, 1);
        EXPECT_FALSE(game_sections::load_section(sec::awards, f));
        // The list as it was before the refused load.
        EXPECT_EQ(award_list.count(), 2);
        award_list.remove(2);
    }
}

TEST_F(GameFileSectionsTest, TheApplicationFlagAlwaysLoadsAsOne)
{
    game_sys.game_sound = 0;
    std::vector<uint8_t> b = section_bytes(sec::app);
    ASSERT_EQ(b.size(), 2u + 4 + 2 + 2 + 2 + 1 + 2 + 4);
    EXPECT_EQ(b[12], 0); // behind the factor's and the setting's blocks
    ASSERT_TRUE(load_section(sec::app, b));
    EXPECT_EQ(game_sys.game_sound, 1);
}

TEST_F(GameFileSectionsTest, LoadsFindTypesByCodeAndDropTexturesOfTheWrongSurface)
{
    const PackGame g = build_pack_game();
    // The saved type number is not what a load goes by: the code is.
    std::vector<uint8_t> items = section_bytes(sec::items);
    const int32_t desk_def = item_res.find("DEMO\\FDESK01");
    for (size_t at = 4; at + 4 <= items.size(); ++at)
        if (int_at(items, at) == desk_def && length_at(items, at + 4) == 128) {
            const int32_t wrong = desk_def == 1 ? 2 : 1;
            std::memcpy(items.data() + at, &wrong, 4);
            break;
        }
    ASSERT_TRUE(load_section(sec::items, items)) << game_file_list.last_error;
    ASSERT_NE(item_array.get(g.desk), nullptr);
    EXPECT_EQ(item_array.get(g.desk)->def_number, desk_def);

    // A floor and a layout area whose wall texture names a floor texture
    // load with it reset; a number past the table likewise.
    game.free_systems();
    game.init_systems();
    const PackGame h = build_pack_game();
    auto first_of_surface = [](int32_t surface) {
        for (int32_t n = 1; n <= texture_res.count; ++n)
            if (texture_res.row(n)->surface == surface)
                return n;
        return 0;
    };
    const int32_t floor_texture = first_of_surface(0);
    ASSERT_NE(floor_texture, 0);
    Floor* fl = floor_list.get(h.floor);
    fl->floor_texture = floor_texture;
    fl->inner_wall_texture = floor_texture;
    fl->ceiling_texture = texture_res.count + 5;
    LayoutArea* la = layout_area_list.get(1);
    la->floor_texture = floor_texture;
    la->wall_texture = floor_texture;
    la->ceiling_texture = texture_res.count + 1;
    const std::vector<uint8_t> floors = section_bytes(sec::floors);
    const std::vector<uint8_t> areas = section_bytes(sec::layout_areas);
    ASSERT_TRUE(load_section(sec::floors, floors));
    fl = floor_list.get(h.floor);
    EXPECT_EQ(fl->floor_texture, floor_texture);
    EXPECT_EQ(fl->inner_wall_texture, 0);
    EXPECT_EQ(fl->ceiling_texture, 0);
    ASSERT_TRUE(load_section(sec::layout_areas, areas));
    la = layout_area_list.get(1);
    EXPECT_EQ(la->floor_texture, floor_texture);
    EXPECT_EQ(la->wall_texture, 0);
    EXPECT_EQ(la->ceiling_texture, 0);
}

TEST_F(GameFileSectionsTest, UnknownCodesAreRefusedAndNamed)
{
    build_pack_game();
    std::vector<uint8_t> items = section_bytes(sec::items);
    std::vector<uint8_t> sets = section_bytes(sec::item_sets);
    // The first item's code becomes one the table lacks.
    const char* code = "DEMO\\DOOR01";
    auto at = std::search(items.begin(), items.end(), code, code + std::strlen(code));
    ASSERT_NE(at, items.end());
    *(at + 5) = 'X';
    game_file_list.clear_last_error();
    EXPECT_FALSE(load_section(sec::items, items));
    EXPECT_STREQ(game_file_list.last_error, "Unknown item type DEMO\\XOOR01.");

    const char* set_code = "DEMOSET";
    auto s = std::search(sets.begin(), sets.end(), set_code, set_code + 7);
    ASSERT_NE(s, sets.end());
    *s = 'N';
    game_file_list.clear_last_error();
    EXPECT_FALSE(load_section(sec::item_sets, sets));
    EXPECT_STREQ(game_file_list.last_error, "Unknown item set NEMOSET.");
}

TEST_F(GameFileSectionsTest, MarkersNoFactoryKnowsAreRefused)
{
    // The first object's marker of each list: its firm row, floor row,
    // room kind, area kind or unit type, set to what no factory makes.
    // Rooms and areas load behind the sections they name.
    build_pack_game();
    struct Case
    {
        int32_t section;
        std::vector<int32_t> markers;
        std::vector<int32_t> before;
    } cases[] = {
        {sec::firms, {-1, firm_res.count + 1, 1 << 20}, {}},
        {sec::floors, {-1, floor_res.count + 1}, {}},
        {sec::rooms, {-1, 1000}, {sec::floors, sec::layout_areas, sec::layouts}},
        {sec::room_areas, {-1, 1000}, {sec::floors, sec::layout_areas, sec::layouts, sec::rooms}},
        {sec::units, {-1, 27, unit_res.count + 1}, {}},
    };
    std::map<int32_t, std::vector<uint8_t>> saved;
    for (int32_t n : {sec::firms, sec::floors, sec::layout_areas, sec::layouts, sec::rooms,
                      sec::room_areas, sec::units})
        saved[n] = section_bytes(n);
    auto load_with = [&](const Case& c, const std::vector<uint8_t>& bytes) {
        game.free_systems();
        game.init_systems();
        start_game();
        for (int32_t n : c.before) {
            File f;
            f.open_memory(saved[n], 1);
            if (!game_sections::load_section(n, f))
                return false;
        }
        File f;
        f.open_memory(bytes, 1);
        return game_sections::load_section(c.section, f) && f.tell() == f.size();
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t>& bytes = saved[c.section];
        // Past the count and any blank slots.
        size_t at = 4;
        while (at + 4 <= bytes.size() && int_at(bytes, at) == 0)
            at += 4;
        ASSERT_LT(at + 4, bytes.size()) << c.section;
        for (int32_t m : c.markers) {
            SCOPED_TRACE(testing::Message() << "section " << c.section << " marker " << m);
            std::vector<uint8_t> b = bytes;
            std::memcpy(b.data() + at, &m, 4);
            EXPECT_FALSE(load_with(c, b));
        }
        // The bytes as saved load.
        EXPECT_TRUE(load_with(c, bytes)) << c.section;
    }
}

} // namespace
