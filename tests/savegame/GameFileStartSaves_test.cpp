// The pack's start saves, each loaded as a scenario or sandbox start loads
// it: the sandbox's bare town, and every tutorial chapter and scenario with
// its inn built and furnished as a player builds it, which lists its
// layouts, is open and has its clerk, so that the town's customers who want
// a guest room find one to book.
#include "PackGame.h"

#include "firms/FirmType.h"
#include "flow/FlowTables.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using save_test::PackSaveTest;

class GameFileStartSavesTest : public PackSaveTest
{
protected:
    // The start saves the pack's rows name, each with its row's words.
    struct Start
    {
        std::string save;
        int32_t scenario = 0; // 0 for a sandbox row
    };
    static std::vector<Start> starts()
    {
        std::vector<Start> out;
        for (int32_t n = 1; n <= scenario_res.count; ++n)
            if (const ScenarioRow* r = scenario_res.row(n); r && r->start_save[0])
                out.push_back({r->start_save, r->number});
        for (int32_t n = 1; n <= sandbox_res.count; ++n)
            if (const SandboxRow* r = sandbox_res.row(n))
                out.push_back({r->save, 0});
        return out;
    }
    static Firm* inn()
    {
        for (int32_t n = 1; n <= firm_list.count(); ++n)
            if (Firm* f = firm_list.get(n); f && FirmType::is_duzav_type(f->firm_row))
                return f;
        return nullptr;
    }
};

TEST_F(GameFileStartSavesTest, EveryStartSaveLoadsAndItsInnCanBeBooked)
{
    const std::vector<Start> list = starts();
    // Nine chapters, the sandbox and the two scenarios that start from a
    // save.
    ASSERT_GE(list.size(), 12u);
    int32_t scenarios = 0;
    for (const Start& s : list) {
        SCOPED_TRACE(s.save);
        ASSERT_TRUE(reload(s.save)) << game_file_list.last_error;
        EXPECT_EQ(game.scenario, s.scenario);
        scenarios += s.scenario >= 10;
        ASSERT_NE(town_array.current_town(), nullptr);
        // The sandbox and chapter 8 start in a town with no hotel yet.
        Firm* f = inn();
        if (s.scenario == 0 || s.scenario == 8) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->is_open());
        EXPECT_NE(f->world, nullptr) << "it stands in its town's world";
        // Its layouts are the firm's own: listed by it and made for it.
        ASSERT_GE(f->layout_count(), 2);
        const Layout* guest_room = nullptr;
        for (int32_t n = 1; n <= f->layout_count(); ++n) {
            const Layout* l = f->get_layout(n);
            ASSERT_NE(l, nullptr) << n;
            EXPECT_EQ(l->firm, f->number);
            EXPECT_GE(l->room_count(), 1);
            if (l->kind == Layout::guest_room)
                guest_room = l;
        }
        ASSERT_NE(guest_room, nullptr);
        EXPECT_GE(guest_room->item_count(), 2) << "its door and its bed";
        EXPECT_GE(f->unit_count(), 1) << "the desk clerk";
        // The start's money is no income: the game opens with no profit.
        const Group* g = group_list.get(group_list.player_group_number);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->income_this_month(), 0.0f);
        EXPECT_EQ(g->income_30_days() - g->expense_30_days(), 0.0f);
        ASSERT_NE(f->get_floor(1), nullptr);
        EXPECT_GE(f->get_floor(1)->count_items_of_class(20), 1) << "the front desk";
        // A customer of the town who wants a guest room is not sent away
        // for want of layouts.
        Town* t = town_array.get(f->town);
        ASSERT_NE(t, nullptr);
        Customer* c = nullptr;
        for (int32_t n = 1; n <= t->customers.count() && !c; ++n)
            c = t->customers.get(n);
        ASSERT_NE(c, nullptr);
        std::fill(std::begin(c->refusals), std::end(c->refusals), int8_t{0});
        c->first_day = game_clock.day + 1;
        c->nights = 1;
        int32_t firm = 0, price = 0;
        c->choose_room(Layout::guest_room, 0, 0, firm, price, 1);
        EXPECT_EQ(c->refusals[1], 0) << "no layouts";
    }
    EXPECT_EQ(scenarios, 2);
}

} // namespace
