// The information menu's market research and hotel comparison on the null
// device with the demo pack's dialog store: one frame of the market research
// (update, process, draw) over a town of 2,000 parties (1,200 single guests,
// 500 pairs, 300 groups of three) showing single guests, the comparison's
// sort of 200 firms by name, and one frame of the score page with its graph
// in the same game (the goal: at most 0.5 ms).
#include "PackMenus.h"
#include "detail/i_infosubmenuduzavcomparison.h"
#include "detail/i_infosubmenumarketresearch.h"
#include "detail/i_infosubmenuscoreandgoal.h"
#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/KeyState.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "menu/i_menu.h"
#include "menu/i_menuset.h"
#include "menu/i_menusupplier.h"
#include "support/Recording2D.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

class Screens : public PackMenus
{
public:
    Screens()
    {
        firm_list.init();
        group_list.player_group_number = 1;
        Town* t = town_array.add_empty();
        t->town_row = 0;
        town_array.set_current(1);
    }
    ~Screens()
    {
        menu_manager.release();
        town_array.clear();
        firm_list.clear();
        group_list.player_group_number = 0;
    }
    MenuSet& set() { return *menu_manager.menu_set; }

    static int32_t add_firm(int32_t group, int i)
    {
        Firm* f = new Firm();
        f->number = firm_list.append(f);
        f->group = group;
        f->town = 1;
        std::snprintf(f->name, sizeof f->name, "Hotel %d", (i * 7919) % 1000);
        return f->number;
    }
    // Parties of the given size; every third books a firm of its own group's turn.
    static void parties(int count, int size, int32_t ours, int32_t theirs)
    {
        Town& town = *town_array.get(1);
        for (int i = 0; i < count; ++i) {
            Customer& lead = *town.customers.get(town.customers.add());
            lead.town = 1;
            lead.sex = i % 2 ? 'M' : 'F';
            lead.booked_firm = i % 3 == 0 ? ours : i % 3 == 1 ? theirs : 0;
            if (size == 1)
                continue;
            lead.party = std::make_unique<CustomerParty>();
            for (int k = 1; k < size; ++k) {
                Customer& m = *town.customers.get(town.customers.add());
                m.town = 1;
                m.leader = lead.number;
                lead.party->members[lead.party->count++] = {0, m.number};
            }
        }
    }
};

// Frames of a page with the pointer moving over it.
template <class Page> void frames(benchmark::State& state, Screens& s, Page& page)
{
    uint32_t t = 1000;
    for (auto _ : state) {
        key_state.reset();
        key_state.push_move(int32_t(100 + t % 300), 300, t);
        t += 10;
        dialog_manager.process();
        page.update();
        page.process();
        dialog_manager.draw();
        s.rec.view.clear_layers();
    }
}

void MarketResearchFrame2000(benchmark::State& state)
{
    Screens s;
    const int32_t ours = Screens::add_firm(1, 0);
    const int32_t theirs = Screens::add_firm(2, 1);
    Screens::parties(1200, 1, ours, theirs);
    Screens::parties(500, 2, ours, theirs);
    Screens::parties(300, 3, ours, theirs);
    InfoSubMenuMarketResearch& page = s.set().info_sub_menu_market_research;
    page.show();
    page.selected_customer = 1;
    frames(state, s, page);
    state.counters["listed"] = double(page.customer_list.size());
}
BENCHMARK(MarketResearchFrame2000)->Unit(benchmark::kMicrosecond);

void ScorePageFrame2000(benchmark::State& state)
{
    Screens s;
    for (int i = 0; i < 10; ++i) {
        Firm& f = *firm_list.get(Screens::add_firm(1, i));
        f.overall_rating = float(40 + i * 5);
        f.guests_this_month = 20 + i;
    }
    Screens::parties(1200, 1, 1, 2);
    Screens::parties(500, 2, 1, 2);
    Screens::parties(300, 3, 1, 2);
    InfoSubMenuScoreAndGoal& page = s.set().info_sub_menu_score_and_goal;
    page.show();
    page.select_page(0, true);
    frames(state, s, page);
}
BENCHMARK(ScorePageFrame2000)->Unit(benchmark::kMicrosecond);

void ComparisonSortByName200(benchmark::State& state)
{
    Screens s;
    for (int i = 0; i < 200; ++i)
        Screens::add_firm(1 + i % 3, i);
    InfoSubMenuDuzavComparison& page = s.set().info_sub_menu_duzav_comparison;
    page.show();
    for (auto _ : state) {
        page.set_sort(0);
        benchmark::DoNotOptimize(page.firms.data());
    }
}
BENCHMARK(ComparisonSortByName200)->Unit(benchmark::kMicrosecond);

} // namespace
