/*
 * Keeps a group's books and carries out its purchases, building and awards. Each booking changes
 * cash and equity along with accounts 0 and 5, and ordinary income and expense also enter the
 * monthly and yearly sums. GroupList passes the day, month and year ends to every group: the day
 * charges loan interest and records the day's figures, while the month and year move the running
 * sums into those of the last period. Saving writes a packed image followed by the award list, and
 * loading reads them back in that order.
 */
#include "firms/Group.h"

#include "firms/Customer.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/MoneyBooks.h"
#include "firms/SavedImage.h"
#include "floors/Floor.h"
#include "flow/AwardList.h"
#include "flow/EconomyIndex.h"
#include "flow/Game.h"
#include "flow/Profile.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemLeisure.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "tables/FirmDefTables.h"

#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/services/MenuServices.h"
#include "ensound/SoundFx.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cstring>

GroupList group_list;

// player_group indexes this by difficulty less 1, so difficulty 3 starts with 9200000. It clamps
// the difficulty to 1 to 8 and so reads only the first eight entries.
const float Group::start_money[16] = {10000000.0f, 9600000.0f, 9200000.0f, 8800000.0f,
                                      8400000.0f,  8000000.0f, 7800000.0f, 7400000.0f,
                                      5000000.0f,  4600000.0f, 4200000.0f, 3800000.0f,
                                      3400000.0f,  3000000.0f, 2600000.0f, 2400000.0f};

namespace {

using money_books::estimate_30;
using money_books::estimate_365;
// The group's arrays are handed to the money_books functions and indexed by their month slot, so
// the sizes have to agree.
static_assert(GroupFields::months == money_books::months &&
              GroupFields::categories == money_books::categories);

int32_t slot()
{
    return money_books::month_slot();
}

bool category_ok(int32_t c)
{
    return c >= 0 && c < GroupFields::categories;
}

// Accounts 0 and 5 double as the fields cash and equity; account 3 is the loan.
bool account_ok(int32_t a)
{
    return a >= 0 && a < GroupFields::account_count;
}

// The firms of a group, from the last number to the first.
template <class F> void for_each_firm(int32_t group, F f)
{
    // Empty slots and the firms of other groups are skipped, so the callback gets a reference and
    // needs no test.
    for (int32_t n = firm_list.count(); n >= 1; --n)
        if (Firm* firm = firm_list.get(n); firm && firm->group == group)
            f(*firm);
}

} // namespace

Group::Group() = default;

Group::~Group()
{
    free();
}

void Group::init(const char* name_text, const char* code_text, float money)
{
    set_code_and_name(code_text, name_text);
    credit_limit = start_credit_limit;
    // Cash and equity start equal to their twin accounts, and the booking methods keep them moving
    // together.
    cash = equity = accounts[0] = accounts[5] = money;
    awards = std::make_unique<Dynarr>(sizeof(GroupAward), award_grow_step);
}

void Group::free()
{
    // A group takes its firms with it. The test on number keeps a group that never got one from
    // removing the firms whose group field is 0.
    for (int32_t n = firm_list.count(); n >= 1 && number != 0; --n)
        if (const Firm* f = firm_list.get(n); f && f->group == number)
            firm_list.remove(n);
    awards.reset();
}

void Group::set_code_and_name(const char* code_text, const char* name_text)
{
    // Cleared first and then filled to one character short of the size, so the text always ends in
    // a zero; strncpy alone would not see to that when cutting a long name. A null text becomes an
    // empty one.
    std::memset(code, 0, sizeof code);
    std::memset(name, 0, sizeof name);
    std::strncpy(code, code_text ? code_text : "", code_size - 1);
    std::strncpy(name, name_text ? name_text : "", name_size - 1);
}

// ---- booking

void Group::add_money(int32_t category, float x)
{
    cash += x;
    equity += x;
    const int32_t s = slot();
    cash_flow_by_month[s] += x;
    // An amount with a category out of range still changes cash, equity and cash flow, but is no
    // income: 500 booked under -1 leaves the month's income and net as they were.
    if (category_ok(category)) {
        income_by_month[s] += x;
        net_by_month[s] += x;
        this_month[category] += x;
        this_year[category] += x;
    }
    accounts[0] += x;
    accounts[5] += x;
}

void Group::remove_money(int32_t category, float x)
{
    cash -= x;
    equity -= x;
    const int32_t s = slot();
    cash_flow_by_month[s] -= x;
    if (category_ok(category)) {
        expense_by_month[s] += x;
        net_by_month[s] -= x;
        // Expenses are held as positive sums in their category, so this adds although the money
        // goes out; only the net and the cash flow fall.
        this_month[category] += x;
        this_year[category] += x;
    }
    accounts[0] -= x;
    accounts[5] -= x;
}

void Group::move_money(int32_t to, int32_t from, float x)
{
    // Both accounts are checked before either is touched, so a bad number cannot leave a transfer
    // half done.
    if (!account_ok(to) || !account_ok(from))
        return;
    accounts[from] -= x;
    if (from == 0)
        cash -= x;
    if (from == 5)
        equity -= x;
    accounts[to] += x;
    if (to == 0)
        cash += x;
    if (to == 5)
        equity += x;
}

// Books one side only, and a negative amount takes money off. A caller that moves value between
// accounts has to make the matching call, as borrow and repay do.
void Group::add_to_account(int32_t account, float x)
{
    if (!account_ok(account))
        return;
    accounts[account] += x;
    if (account == 0)
        cash += x;
    if (account == 5)
        equity += x;
}

float Group::borrow(float x)
{
    if (x <= 0.0f)
        return 0.0f;
    // month_end can lower the limit below a loan already taken, and the floor of 0 keeps that from
    // turning into a negative loan. With a limit of 500000 and 450000 owed, asking for 100000
    // gives 50000.
    const float headroom = std::max(credit_limit - accounts[3], 0.0f);
    x = std::min(x, headroom);
    add_to_account(0, x);
    add_to_account(3, x);
    return x;
}

float Group::repay(float x)
{
    if (x <= 0.0f || cash <= 0.0f)
        return 0.0f;
    // Pays no more than was asked, is in cash or is owed: asked for 50000 with 20000 in cash and
    // 30000 owed, it pays 20000. The result tells the caller how much went.
    x = std::min({x, cash, accounts[3]});
    add_to_account(0, -x);
    add_to_account(3, -x);
    return x;
}

float Group::interest_rate() const
{
    return economy_index.index;
}

float Group::monthly_interest() const
{
    // The rate is a yearly percentage, and 1200 is 100 times 12 months: 120000 owed at 10 costs
    // 1000 a month.
    return accounts[3] * interest_rate() / 1200.0f;
}

// ---- queries

float Group::expense_of(const float (&c)[categories])
{
    return money_books::expense_of(c);
}

float Group::income_30_days() const
{
    // Category 0 holds the income. The running month is weighed with the last one, so the figure
    // does not collapse at the start of a month.
    return estimate_30(this_month[0], last_month[0]);
}

float Group::expense_30_days() const
{
    return estimate_30(expense_of(this_month), expense_of(last_month));
}

float Group::income_365_days() const
{
    return estimate_365(this_year[0], last_year[0]);
}

float Group::expense_365_days() const
{
    return estimate_365(expense_of(this_year), expense_of(last_year));
}

void Group::daily_stats(int32_t offset, int32_t& a, int32_t& b, int32_t& c, int32_t& d) const
{
    a = b = c = d = 0;
    if (offset < 0) {
        // The index points at the slot to be written next, so offset -1 is the day closed last.
        // The second remainder is needed because % keeps the sign in C++: index 0 with offset -1
        // gives -1, which must become the last slot.
        const int32_t i = ((day_ring_index + offset) % ring_days + ring_days) % ring_days;
        a = day_ring[i][0], b = day_ring[i][1], c = day_ring[i][2], d = day_ring[i][3];
        return;
    }
    // From 0 up the ring is not used; the firms are asked and their figures added up.
    for_each_firm(number, [&](const Firm& f) {
        int32_t fa = 0, fb = 0, fc = 0, fd = 0;
        f.get_daily_stats(fa, fb, fc, fd, offset);
        a += fa, b += fb, c += fc, d += fd;
    });
}

int32_t Group::count_firms() const
{
    int32_t n = 0;
    for_each_firm(number, [&](const Firm& f) {
        const int32_t t = f.type_id();
        // Firms of types 7 and 8 are left out of the count.
        if (t != 7 && t != 8)
            ++n;
    });
    return n;
}

float Group::best_layout_score(int32_t kind) const
{
    float best = 0.0f;
    for_each_firm(number, [&](const Firm& f) {
        for (int32_t n = f.layout_count(); n >= 1; --n) {
            Layout* l = f.get_layout(n);
            if (!l || l->kind != kind || l->room_count() < 1)
                continue;
            // Rated afresh before the comparison, so the result does not rest on old scores. The
            // layouts are changed by this although the method is const.
            l->update_rating();
            l->update_total_rating();
            best = std::max(best, +l->total_rating);
        }
    });
    return best;
}

int32_t Group::kind_has_class97_item(int32_t kind) const
{
    int32_t found = 0;
    for_each_firm(number, [&](const Firm& f) {
        for (int32_t n = f.layout_count(); n >= 1 && !found; --n) {
            const Layout* l = f.get_layout(n);
            // Only the first room of a layout is looked at. With no matching layout or no room, r
            // is null and the item loop does not start.
            const Room* r = l && l->kind == kind && l->room_count() >= 1 ? l->get_room(1) : nullptr;
            for (int32_t i = 1; r && i <= r->item_count() && !found; ++i) {
                const Item* it = r->get_item(i);
                // The class test has to come before the cast, as other classes need not be an
                // ItemStage.
                if (it && it->class_id() == 97 && static_cast<const ItemStage*>(it)->spare != 0)
                    found = 1;
            }
        }
    });
    return found;
}

float Group::best_kind7_outdoor_rating() const
{
    float best = 0.0f;
    for_each_firm(number, [&](const Firm& f) {
        if (f.type_id() != 7)
            return;
        if (Floor* o = f.get_outdoor_floor(1))
            best = std::max(best, static_cast<float>(o->rating()));
    });
    return best;
}

int32_t Group::award_count() const
{
    return awards ? awards->count() : 0;
}

// One award per customer and town, whichever firm earned it. Without a list award_count is 0, so
// awards is not touched.
int32_t Group::has_award(int32_t town, int32_t customer) const
{
    for (int32_t n = award_count(); n >= 1; --n) {
        const auto* a = static_cast<const GroupAward*>(awards->element(n));
        if (a->town == town && a->customer == customer)
            return 1;
    }
    return 0;
}

// ---- actions

namespace {

// A plot's price: its bounding cells at the land's price a cell.
bool plot_price(const Land& l, int32_t plot, float& price)
{
    int32_t w = 0, d = 0;
    if (!l.plot_extent(plot, w, d))
        return false;
    // Multiplied in 64 bits and only then made a float, so a large plot at a high price does not
    // overflow. At 1000 a cell, 30 by 20 cells cost 600000.
    price = static_cast<float>(static_cast<int64_t>(l.price_per_cell()) * w * d);
    return true;
}

} // namespace

int32_t Group::can_afford_plot(int32_t land, int32_t plot) const
{
    const Land* l = land_list.get(land);
    float price = 0.0f;
    // The price is worked out last, once the land exists and the plot is free for this group.
    if (!l || !l->plot_is_free(number, plot) || !plot_price(*l, plot, price))
        return 0;
    return cash >= price ? 1 : 0;
}

int32_t Group::buy_plot(int32_t land, int32_t plot)
{
    // This also proves that the land exists and that the plot has a price, which is why neither is
    // tested again below.
    if (!can_afford_plot(land, plot))
        return 0;
    Land* l = land_list.get(land);
    float price = 0.0f;
    plot_price(*l, plot, price);
    // A purchase turns cash into account 1, so equity stays the same and no expense is booked.
    move_money(1, 0, price);
    l->buy_plot(number, plot);
    if (Place* p = l->get_place())
        p->refresh_actor();
    return 1;
}

// Asks only whether the firm fits on the land; money plays no part, and the town argument is not
// used.
int32_t Group::can_build_firm(int32_t, int32_t row, int32_t land, int32_t x, int32_t y,
                              int32_t rotation) const
{
    const Land* l = land_list.get(land);
    return l && l->firm_fits(number, row, x, y, rotation) ? 1 : 0;
}

int32_t Group::build_firm(int32_t town, int32_t row, int32_t land, int32_t x, int32_t y,
                          int32_t rotation)
{
    if (!can_build_firm(town, row, land, x, y, rotation))
        return 0;
    Land* l = land_list.get(land);
    const Place* p = l->get_place();
    Town* t = town_array.get(town);
    const FirmDefRow* r = firm_res.row(row);
    if (!p || !t || !r)
        return 0;
    int32_t fx = 0, fy = 0;
    // The last cell covered on each axis. A quarter turn swaps the sides: 6 by 4 cells at x 10 and
    // rotation 90 end at x 13 and y + 5. A rotation that is no quarter turn builds nothing.
    if (rotation == 0 || rotation == 180)
        fx = x + r->land_width - 1, fy = y + r->land_height - 1;
    else if (rotation == 90 || rotation == 270)
        fx = x + r->land_height - 1, fy = y + r->land_width - 1;
    else
        return 0;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    l->cell_to_world(x, y, ax, ay);
    // One cell further, to reach the outer corner, so the average of the two corners is the true
    // middle: cells 10 to 13 span 10 to 14 and centre on 12.
    l->cell_to_world(fx + 1, fy + 1, bx, by);
    // Degrees become radians, and the place's own direction is added since the rotation is
    // relative to the land.
    const float angle = static_cast<float>(rotation) * 0.017453292f + p->get_direction();
    const int32_t firm = t->add_duzav(row, number, p->number, (ax + bx) / 2.0f, (ay + by) / 2.0f,
                                      p->get_position().z, angle);
    Firm* f = firm_list.get(firm);
    if (!f)
        return 0;
    f->rebuild_entrances();
    // The land is marked only once the firm exists, so a failed creation leaves the plot free.
    l->place_firm(number, firm, x, y, rotation);
    return firm;
}

int32_t Group::grant_award(int32_t town, int32_t customer, int32_t firm)
{
    if (has_award(town, customer))
        return 0;
    const Customer* c = town_customer(town, customer);
    // Everything is checked before the list, the profile or the last award day changes, so a
    // refused award leaves no trace.
    if (!c || !firm_list.get(firm) || !awards)
        return 0;
    const GroupAward a{town, customer, firm, game_clock.day};
    awards->add(&a);
    profile.add_award(c->identity_key(), 1);
    last_award_day = game_clock.day;
    return 1;
}

// ---- calendar

void Group::daily_close()
{
    // The day's figures go into the current slot, which is cleared first because the ring comes
    // round to old days.
    int16_t* entry = day_ring[std::clamp<int16_t>(day_ring_index, 0, ring_days - 1)];
    std::fill(entry, entry + 4, int16_t{0});
    for_each_firm(number, [&](const Firm& f) {
        int32_t c[4] = {};
        f.get_daily_stats(c[0], c[1], c[2], c[3], 0);
        for (int i = 0; i < 4; ++i)
            entry[i] = static_cast<int16_t>(entry[i] + c[i]);
    });
    // Moves on only after the slot is filled; daily_stats relies on the index being one past the
    // last closed day.
    day_ring_index = static_cast<int16_t>((day_ring_index + 1) % ring_days);
    // One day's share of the yearly rate, booked as an expense under category 8: 365000 owed at 10
    // costs 100 a day.
    if (accounts[3] > 0.0f)
        remove_money(8, accounts[3] * interest_rate() / 100.0f / 365.0f);
    equity = accounts[0] + accounts[1] + accounts[2] - accounts[3];
    // Comes after the interest and the equity, so the check sees the day's final figures.
    if (const int32_t type = award_check())
        announce_award(type);
    loan_history[std::clamp(loan_history_index, 0, loan_days - 1)] = accounts[3];
    loan_history_index = (loan_history_index + 1) % loan_days;
}

void Group::announce_award(int32_t type)
{
    award_list.add(type);
    menu_services().show_award(type);
    sound_fx.play("AWARD");
    // An award gives every firm of the group an awareness step.
    for_each_firm(number, [](Firm& f) { f.awareness_daily_step(); });
}

void Group::month_end()
{
    // The copy has to come before the clearing, or the last month would be lost.
    std::memcpy(last_month, this_month, sizeof this_month);
    std::fill(std::begin(this_month), std::end(this_month), 0.0f);
    const int32_t s = slot();
    cash_flow_by_month[s] = expense_by_month[s] = income_by_month[s] = net_by_month[s] = 0.0f;
    equity_by_month[s] = equity;
    // The oldest value drops off the front and the newest goes in at the end. The ranges overlap,
    // which memmove allows and memcpy does not.
    std::memmove(cash_history, cash_history + 1, sizeof(float) * (history - 1));
    cash_history[history - 1] = cash;
    std::memmove(assets_history, assets_history + 1, sizeof(float) * (history - 1));
    assets_history[history - 1] = accounts[0] + accounts[1] + accounts[2];
    // Half the 30-day income on top of the starting limit: an income of 200000 adds 100000. It is
    // worked out after the sums have moved, so it draws on the month just closed.
    credit_limit = std::max(income_30_days() / 2.0f + start_credit_limit, 0.0f);
}

void Group::year_end()
{
    std::memcpy(last_year, this_year, sizeof this_year);
    std::fill(std::begin(this_year), std::end(this_year), 0.0f);
}

// ---- the saved image

int Group::save(File& file) const
{
    GroupFields fields = *this;
    // In the image this is only a flag that an award list follows; load reads it to know whether
    // to expect one.
    fields.award_list_slot = awards ? 1 : 0;
    GroupImage image{};
    fields_to_image(fields, image);
    if (!file.write(&image, sizeof image))
        return 0;
    return !awards || saved_image::save_list(file, *awards) ? 1 : 0;
}

// Reads and checks everything into locals first, so a damaged or foreign record returns 0 and
// leaves the group as it was.
int Group::load(File& file)
{
    const char* what = "group";
    GroupImage packed{};
    if (!saved_image::read(file, &packed, sizeof packed, what))
        return 0;
    GroupFields image;
    fields_from_image(packed, image);
    // Both indexes address fixed arrays later on, so a value out of range is refused here.
    if (!saved_image::check(image.day_ring_index, 0, ring_days - 1, what, "day ring index") ||
        !saved_image::check(image.loan_history_index, 0, loan_days - 1, what, "loan history index"))
        return 0;
    std::unique_ptr<Dynarr> list;
    if (image.award_list_slot) {
        list = std::make_unique<Dynarr>(sizeof(GroupAward), award_grow_step);
        if (!saved_image::read_list(file, *list, sizeof(GroupAward), 0, what))
            return 0;
    }
    // In a list the record must be the one of its slot.
    const int32_t own = number;
    if (own && !saved_image::check(image.number, own, own, what, "number"))
        return 0;
    static_cast<GroupFields&>(*this) = image;
    // A group in a list keeps its number; one without a number takes the saved one.
    number = own ? own : image.number;
    awards = std::move(list);
    return 1;
}

// ---- the list

GroupList::GroupList() : list_(grow_step, reuse_delay, PtrArray::kind_of<Group>()) {}

GroupList::~GroupList()
{
    clear();
}

int32_t GroupList::add_new(const char* name, const char* code, float money)
{
    const int32_t n = list_.add_new();
    if (Group* g = get(n))
        g->init(name, code, money);
    return n;
}

// Returns the player's group and creates it on first use, so repeated calls give the same number
// while that group exists.
int32_t GroupList::player_group()
{
    if (get(player_group_number))
        return player_group_number;
    const int32_t d = std::clamp<int32_t>(static_cast<int8_t>(game_settings.cfg.difficulty), 1, 8);
    const int32_t n = add_new(Game::company_name, Game::company_code, Group::start_money[d - 1]);
    if (Group* g = get(n)) {
        g->player = 1;
        // Noted only when the group was really made, so a failed attempt is tried again at the
        // next call.
        player_group_number = n;
    }
    return n;
}

void GroupList::day_end()
{
    // Empty slots are passed over, here and in the month and year ends.
    for (int32_t n = count(); n >= 1; --n)
        if (Group* g = get(n))
            g->daily_close();
}

void GroupList::month_end()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Group* g = get(n))
            g->month_end();
}

void GroupList::year_end()
{
    for (int32_t n = count(); n >= 1; --n)
        if (Group* g = get(n))
            g->year_end();
}

void GroupList::clear()
{
    list_.free();
}
