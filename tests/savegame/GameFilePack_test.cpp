// A small game on the demo pack's tables through every section: saved,
// loaded into fresh systems and saved again to the same bytes, with its
// numbers, gaps and free lists as they were.
#include "PackGame.h"

namespace {

using save_test::first_difference;
using save_test::PackGame;
using save_test::PackSaveTest;

class GameFilePackTest : public PackSaveTest
{
protected:
    std::string path = user_path("SAVE\\GAME\\PACK0000.SAV");
};

TEST_F(GameFilePackTest, ASmallGameComesBackWholeAndSavesToTheSameBytes)
{
    const PackGame g = build_pack_game();
    // A run-time word the file holds as 0: the item's list in its sector.
    item_array.get(g.desk)->sector_list = 2;
    const std::vector<uint8_t> first = save_to(path);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(item_array.get(g.desk)->sector_list, 2); // put back after the save
    const uint32_t unit_release = unit_array.array().free_entries()[0].time;
    ASSERT_NE(pool_sys.get(g.pool), nullptr);
    const int32_t pool_width = pool_sys.get(g.pool)->width;
    const int32_t pool_height = pool_sys.get(g.pool)->height;
    const int32_t pool_tiles = pool_sys.get(g.pool)->tile_count;
    EXPECT_EQ(pool_width * pool_height, 4);
    EXPECT_GT(pool_tiles, 0);
    ASSERT_TRUE(reload(path)) << game_file_list.last_error;

    // Every object is back under its number, the gaps blank.
    EXPECT_STREQ(group_list.get(1)->name, "Lakeside");
    EXPECT_EQ(group_list.get(2), nullptr);
    EXPECT_EQ(group_list.player_group_number, 1);
    const Town* t = town_array.get(g.town);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->customers.count(), 3);
    EXPECT_EQ(t->customers.get(2), nullptr);
    EXPECT_EQ(town_array.current, g.town);
    ASSERT_NE(world_array.get(g.world), nullptr);
    EXPECT_GT(world_array.get(g.world)->sector_count(), 0) << "the map is read again";
    ASSERT_NE(land_list.get(g.land), nullptr);
    EXPECT_EQ(land_list.get(g.land)->cell_count, 16);
    const Firm* f = firm_list.get(g.firm);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->floor_number(1), g.floor);
    EXPECT_EQ(f->world, world_array.get(g.world)) << "the inn stands in its town's world again";
    EXPECT_NE(f->passes[0], nullptr);
    EXPECT_EQ(f->passes[1], nullptr);
    EXPECT_NE(f->passes[2], nullptr);
    EXPECT_EQ(f->get_package(1), nullptr);
    ASSERT_NE(f->get_package(2), nullptr);
    EXPECT_STREQ(f->get_package(2)->name, "Weekend");
    ASSERT_NE(f->inbox, nullptr);
    EXPECT_EQ(f->inbox->queued_count(), 1);
    ASSERT_EQ(f->inbox->count(), 1);
    EXPECT_STREQ(f->inbox->get(1)->text(), "Hello");
    ASSERT_EQ(message_center.count(), 1);
    EXPECT_STREQ(message_center.get(1)->text(), "A held message");
    EXPECT_EQ(message_center.get(1)->firm, g.firm);

    // Item and set slots freed before the save are free again.
    EXPECT_EQ(item_array.get(g.gap_item), nullptr);
    ASSERT_NE(item_array.get(g.desk), nullptr);
    EXPECT_EQ(item_array.get(g.desk)->def_number, item_res.find("DEMO\\FDESK01"));
    EXPECT_EQ(item_array.get(g.desk)->sector_list, 0);
    const auto freed = [](Dynarrb& list, int32_t n) {
        for (int32_t k = 0; k < list.free_count(); ++k)
            if (list.free_entries()[k].index == n)
                return true;
        return false;
    };
    EXPECT_TRUE(freed(item_array.array(), g.gap_item));
    EXPECT_TRUE(freed(item_set_array.array(), 2));
    EXPECT_EQ(item_set_array.get(2), nullptr);
    ASSERT_NE(item_set_array.get(g.set), nullptr);

    // The kinds come back through their factories.
    EXPECT_NE(dynamic_cast<RoomKind2*>(room_list.get(g.restaurant)), nullptr);
    EXPECT_NE(dynamic_cast<RoomAreaKind15*>(room_area_list.get(g.area15)), nullptr);
    auto* tutor = dynamic_cast<TutorUnit*>(unit_array.get(g.tutor));
    ASSERT_NE(tutor, nullptr);
    EXPECT_EQ(tutor->block.work_item, 7);
    EXPECT_NE(dynamic_cast<UnitGuest*>(unit_array.get(g.guest)), nullptr);
    EXPECT_EQ(unit_array.get(1), nullptr);
    ASSERT_EQ(unit_array.array().free_count(), 1);
    EXPECT_EQ(unit_array.array().free_entries()[0].time, unit_release);
    EXPECT_EQ(staff_list.get(1), nullptr);
    ASSERT_NE(staff_list.get(2), nullptr);
    EXPECT_EQ(OpinionList::count(), 1);
    EXPECT_EQ(award_list.count(), 1);
    const PerformanceG* p = performance_list.get(g.performance);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->group, perf_g_res.find("DUO"));
    ASSERT_EQ(p->performer_count(), 1);
    EXPECT_EQ(p->performer_number(1), g.tutor);
    EXPECT_EQ(p->end, 720.0f);
    EXPECT_EQ(p->cost_per_hour, 200.0f);
    // The layout's pool and the room's copy, with their tiles.
    const Pool* pool = pool_sys.get(g.pool);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->layout, g.pool_layout);
    EXPECT_EQ(pool->width, pool_width);
    EXPECT_EQ(pool->height, pool_height);
    EXPECT_EQ(pool->tile_count, pool_tiles);
    const Room* pool_room = room_list.get(g.pool_room);
    ASSERT_NE(pool_room, nullptr);
    ASSERT_NE(pool_sys.get(pool_room->pool), nullptr);
    EXPECT_EQ(pool_sys.get(pool_room->pool)->tile_count, pool_tiles);
    EXPECT_EQ(pool_sys.get(g.gap_pool), nullptr);
    EXPECT_TRUE(freed(pool_sys, g.gap_pool));
    EXPECT_EQ(game.souvenirs, 17);
    EXPECT_FLOAT_EQ(economy_index.index, 9.5f);

    const std::vector<uint8_t> second = save_to(path);
    EXPECT_EQ(first_difference(first, second), "");
}

TEST_F(GameFilePackTest, AWorldTakesItsSlotsNumberWhateverTheFileSays)
{
    const PackGame g = build_pack_game();
    ASSERT_EQ(world_array.get(g.world)->number, g.world);
    const std::vector<uint8_t> first = save_to(path);
    ASSERT_FALSE(first.empty());
    // Section 5: counter, current world and slot count (plain ints), the
    // slot's marker (a plain short), then the map number's block.
    const size_t number_at = save_test::section_starts(first)[4] + 12 + 2 + 2;
    ASSERT_EQ(first[number_at], uint8_t(g.world));
    for (const int16_t saved : {int16_t(0), int16_t(7), int16_t(-3), int16_t(32767)}) {
        SCOPED_TRACE(saved);
        std::vector<uint8_t> bytes = first;
        bytes[number_at] = uint8_t(saved & 0xFF);
        bytes[number_at + 1] = uint8_t((saved >> 8) & 0xFF);
        write_bytes(path, bytes);
        ASSERT_TRUE(reload(path)) << game_file_list.last_error;
        ASSERT_NE(world_array.get(g.world), nullptr);
        EXPECT_EQ(world_array.get(g.world)->number, g.world);
        // The places name their world again, and the next save is the
        // first one.
        for (int32_t n = 1; n <= place_list.count(); ++n) {
            if (const Place* p = place_list.get(n)) {
                EXPECT_EQ(p->world, world_array.get(g.world)) << n;
            }
        }
        EXPECT_EQ(first_difference(first, save_to(path)), "");
    }
}

} // namespace
