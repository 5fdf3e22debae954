// The information menu's company page over a player's group and award list
// read from the bytes as a saved game holds them (the group's record with
// its awards, then the game's award list): every page filled, the graphs'
// series and the loan graph's axis made from whatever money, rings and
// positions the record brought, the offered amounts stepped, the ranking
// built and the award rows filled. No dialogs exist, so only the look-ups,
// sums and texts run.
#include "FuzzSaved.h"
#include "FuzzSupport.h"

#include "detail/i_infosubmenucompanyinfo.h"
#include "firms/Group.h"
#include "flow/AwardList.h"
#include "flow/FlowTables.h"
#include "ilib/Dynarr.h"

#include <cstdio>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static bool tables = false;
    if (!tables) {
        award_res.open();
        award_res.loaded = 1;
        for (int i = 1; i <= 3; ++i) {
            auto* r = reinterpret_cast<AwardRow*>(award_res.append(nullptr, 0, 0));
            std::snprintf(r->text1, sizeof r->text1, "Award %d", i);
        }
        tables = true;
    }
    award_list.init();
    const auto parts = fuzz::split(data, size, 2);
    const std::string group_path = fuzz::put("user/GROUP.SAV", parts[0]);
    const std::string awards_path = fuzz::put("user/AWARDS.SAV", parts[1]);
    fuzz::guarded([&] {
        group_list.player_group_number = group_list.add_new("", "", 0.0f);
        Group* g = group_list.get(group_list.player_group_number);
        if (!g || !loaded(*g, group_path))
            return;
        loaded(award_list, awards_path);
        InfoSubMenuCompanyInfo page;
        page.ranking = std::make_unique<Dynarr>(static_cast<uint32_t>(sizeof(RankingEntry)), 30);
        for (int8_t p = 0; p < InfoSubMenuCompanyInfo::page_count; ++p)
            page.select_page(p, true);
        page.update();
        int64_t series[4][12], top[4], bottom[4];
        for (int32_t m = -1; m <= 12; ++m)
            InfoSubMenuCompanyInfo::financial_series(*g, m, series, top, bottom);
        int64_t loans[InfoSubMenuCompanyInfo::loan_points];
        if (InfoSubMenuCompanyInfo::loan_series(*g, loans) < 1)
            std::abort(); // the axis must span at least 0..1
        // Offered amounts of any value refill the page; a refused offer changes nothing,
        // an accepted one lies within the credit left.
        page.borrow_amount = g->cash;
        page.repay_amount = g->credit_limit;
        page.fill_loans();
        const float kept = page.repay_amount;
        page.set_repay_amount(-1);
        if (std::memcmp(&kept, &page.repay_amount, sizeof kept) != 0)
            std::abort();
        page.borrow_amount = 0.0f;
        page.set_borrow_amount(static_cast<int32_t>(g->day_ring_index) * 10000);
        if (page.borrow_amount < 0.0f ||
            page.borrow_amount > InfoSubMenuCompanyInfo::credit_left(*g))
            std::abort();
        page.show_class_stars(g->equity);
        RankingEntry e{};
        for (int32_t n = 1; page.ranking_entry(n, e); ++n)
            if (e.name[sizeof e.name - 1] != '\0')
                std::abort(); // a name always ends inside its slot
        InfoSubMenuCompanyInfoAwardsListRecord row;
        for (int32_t i = 0; i < award_list.count(); ++i) {
            row.set_index(i);
            row.tick(&page);
        }
        InfoSubMenuCompanyInfoRankingListRecord rank;
        rank.set_index(0);
        rank.tick(&page);
    });
    group_list.clear();
    group_list.player_group_number = 0;
    award_list.free();
    return 0;
}
