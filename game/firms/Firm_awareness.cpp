// How well known a firm is: eleven awareness values (0 general, 1..10 one
// per advertising slot of media 2..11) and each package's, raised once by a
// campaign when it starts and falling by one a day while no campaign holds
// them; and the advertising rating (category 18's adjustment) made from
// them and the awards.
#include "firms/Firm.h"

#include "firms/AdCampaign.h"
#include "firms/Group.h"
#include "firms/Package.h"
#include "flow/AwardList.h"
#include "tables/AdTables.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"
#include "ilib/PtrArray.h"

#include <algorithm>
#include <cmath>

namespace {

int16_t raised(int16_t v, int32_t x)
{
    // The sum is made as int32_t and clamped before narrowing: 95 raised by 20 gives 100.
    return static_cast<int16_t>(std::clamp(v + x, 0, 100));
}

// The style's spread of the expected raise, in whole numbers.
int32_t spread(int32_t x, int32_t style)
{
    // Multiplies before the whole-number division, which drops the rest: 7 at 90 percent is 630 /
    // 100 = 6, and 1 at 90 percent is 0. Small raises can thus vanish.
    switch (style) {
    case 1:
        return x * (50 + misc.random(100)) / 100;
    case 2:
        return x * (70 + misc.random(60)) / 100;
    case 3:
        return x * 100 / 100;
    case 4:
        return x * (30 + misc.random(140)) / 100;
    case 5:
        return x * (200 + misc.random(50)) / 100;
    case 6:
        return x * (90 + misc.random(20)) / 100;
    default:
        return x;
    }
}

} // namespace

int32_t Firm::ad_campaign_count() const
{
    return campaigns ? campaigns->count() : 0;
}

AdCampaign* Firm::get_ad_campaign(int32_t n) const
{
    const auto k = static_cast<int16_t>(n);
    return campaigns && k > 0 ? campaigns->get(k) : nullptr;
}

int32_t Firm::start_ad_campaign(const AdCampaign& c)
{
    if (!campaigns)
        return 0;
    // The campaign must be in the list before apply_campaign, which fetches it by number and
    // counts it among those of its medium.
    const int32_t p = campaigns->add(c);
    apply_campaign(p);
    const auto budget = static_cast<float>(c.budget);
    // The budget is paid at once: it leaves the group's money and is also booked as the firm's
    // expense, both under 3.
    if (Group* g = group_list.get(group))
        g->remove_money(3, budget);
    add_expense(3, budget);
    refresh_ad_rating();
    return p;
}

int32_t Firm::end_ad_campaign(int32_t n)
{
    if (campaigns)
        campaigns->remove(n);
    return 1;
}

void Firm::end_package_campaigns(int32_t package)
{
    // Counts down so that a removal cannot shift the campaigns still to be visited.
    for (int32_t n = ad_campaign_count(); n >= 1; --n)
        if (const AdCampaign* c = get_ad_campaign(n); c && c->package == package)
            end_ad_campaign(n);
}

// The address returned serves both for raising the value and, in campaign_for_target, for telling
// which value a campaign holds. Package campaigns give null, as their values live in the packages.
int16_t* Firm::campaign_target(int32_t n)
{
    const AdCampaign* c = get_ad_campaign(n);
    if (!c || c->medium == AdCampaign::package_medium)
        return nullptr;
    return &awareness[AdMediaRes::slot_for_medium(static_cast<uint16_t>(c->medium))];
}

int32_t Firm::campaign_for_target(const int16_t* target) const
{
    // The null test on target matters: a package campaign's target is null too and would otherwise
    // match a null argument.
    for (int32_t n = ad_campaign_count(); n >= 1; --n)
        if (target && const_cast<Firm*>(this)->campaign_target(n) == target)
            return n;
    return 0;
}

// Works out one raise from the present awareness, budget, duration, style, rating and rival
// campaigns, then adds it to the target. It must run once per campaign, since each call raises the
// value again.
void Firm::apply_campaign(int32_t n)
{
    const AdCampaign* c = get_ad_campaign(n);
    if (!c)
        return;
    const bool packages_target = c->medium == AdCampaign::package_medium;
    // A campaign that names a package raises that package's awareness only.
    Package* named = packages_target && c->package != 0 ? get_package(c->package) : nullptr;
    int16_t* entry = campaign_target(n);
    float v = 0.0f;
    if (named) {
        v = named->awareness;
    } else if (packages_target) {
        int32_t sum = 0;
        const int32_t k = package_count();
        for (int32_t i = 1; packages && i <= packages->count(); ++i)
            if (const Package* p = packages->get_as<Package>(i))
                sum += p->awareness;
        // A campaign for packages in general starts from their average awareness, or from 0 with
        // no packages.
        v = k > 0 ? static_cast<float>(sum) / static_cast<float>(k) : 0.0f;
    } else if (entry) {
        v = *entry;
    }
    const float months = static_cast<float>(std::max<int16_t>(c->duration, 1));
    // The nearer awareness is to 100, the less the money brings, and a longer campaign spreads it
    // thinner. A budget of 100000 over 2 months at awareness 40 gives 100000 * 60 / 100000 / 2 =
    // 30.
    auto x =
        static_cast<int32_t>(static_cast<float>(c->budget) * (100.0f - v) / 100000.0f / months);
    x = spread(x, c->style);
    if (c->medium >= 2 && c->medium <= 11) {
        const int32_t s = AdMediaRes::slot_for_medium(static_cast<uint16_t>(c->medium));
        // A rating of 50 leaves the raise as it is; 75 turns 30 into 45.
        x = static_cast<int32_t>(static_cast<float>(x) * combined_ratings[s - 1] / 50.0f);
    }
    int32_t same = 0;
    for (int32_t i = 1; i <= ad_campaign_count(); ++i)
        if (const AdCampaign* o = get_ad_campaign(i); o && o->medium == c->medium)
            ++same;
    // The new campaign counts itself, so a second one in the same medium gets half: 30 becomes 15.
    // Those already running keep what they gained.
    x /= std::max(same, 1);
    if (named) {
        named->awareness = raised(named->awareness, x);
    } else if (packages_target) {
        // Every package gets the same raise, worked out from the average and not from its own
        // value.
        for (int32_t i = 1; packages && i <= packages->count(); ++i)
            if (Package* p = packages->get_as<Package>(i))
                p->awareness = raised(p->awareness, x);
    } else if (entry) {
        *entry = raised(*entry, x);
    }
}

float Firm::awareness_average() const
{
    int32_t sum = 0;
    for (int16_t a : awareness)
        sum += a;
    for (int32_t i = 1; packages && i <= packages->count(); ++i)
        if (const Package* p = packages->get_as<Package>(i))
            sum += p->awareness;
    // Each package weighs as much as one advertising value: eleven values adding up to 110 and one
    // package at 10 give 120 / 12 = 10.
    return static_cast<float>(sum) / static_cast<float>(awareness_count + package_count());
}

void Firm::awareness_daily_step()
{
    bool package_campaign = false;
    for (int32_t n = ad_campaign_count(); n >= 1; --n) {
        const AdCampaign* c = get_ad_campaign(n);
        if (!c)
            continue;
        // The last day still counts: 2 months from day 10 hold through day 70, and the campaign
        // ends on day 71. Ending campaigns before the values fall lets them start falling that
        // same day.
        if (c->duration * 30 < game_clock.day - c->start_day)
            end_ad_campaign(n);
        else if (c->medium == AdCampaign::package_medium)
            package_campaign = true;
    }
    for (int16_t& a : awareness)
        if (campaign_for_target(&a) == 0)
            a = std::max<int16_t>(static_cast<int16_t>(a - 1), 0);
    // One running package campaign holds the awareness of all packages, even if it names a single
    // one.
    if (!package_campaign)
        for (int32_t i = packages ? packages->count() : 0; i >= 1; --i)
            if (Package* p = packages->get_as<Package>(i))
                p->awareness = std::max<int16_t>(static_cast<int16_t>(p->awareness - 1), 0);
    refresh_ad_rating();
}

void Firm::refresh_ad_rating()
{
    const Group* g = group_list.get(group);
    // An average of 20, one award on the list and 2 for the group give 80 + 8 + 2 = 90. An average
    // of 25 alone already reaches the limit.
    const float r =
        std::clamp(awareness_average() * 4.0f + static_cast<float>(award_list.count()) * 8.0f +
                       static_cast<float>(g ? g->award_count() : 0),
                   -100.0f, 100.0f);
    // Category numbers start at 1 and the array at 0. The old adjustment is cleared first so that
    // the new one does not build on it.
    adjustments[rating_categories - 1] = 0.0f;
    adjust_rating(rating_categories, r);
}
