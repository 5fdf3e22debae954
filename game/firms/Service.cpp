/*
 * Switches a service on and off and books its money to the firm and to the firm's group. open
 * copies the daily amounts from the table row into the record, daily_settle books from that copy,
 * and close settles once more before clearing it. Amounts charged per use are read from the row at
 * each use.
 */
#include "firms/Service.h"

#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "firms/SavedImage.h"

#include "en/GameClock.h"
#include "ilib/File.h"

namespace {

// An unknown firm books nothing; a firm without a group is booked alone.
void book(int32_t firm_number, int32_t category, float amount, bool income)
{
    Firm* f = firm_list.get(firm_number);
    if (!f)
        return;
    Group* g = group_list.get(f->group);
    if (income) {
        if (g)
            g->add_money(category, amount);
        f->add_income(category, amount);
    } else {
        if (g)
            g->remove_money(category, amount);
        f->add_expense(category, amount);
    }
}

} // namespace

const ServiceRow* Service::row() const
{
    return service_res.row(service);
}

void Service::init(int32_t firm_number, int32_t row_number)
{
    *this = Service{};
    firm = static_cast<int16_t>(firm_number);
    service = static_cast<int16_t>(row_number);
    const ServiceRow* r = row();
    if (r && (r->running_cost == none || r->cost_mode == per_day))
        cost = r->running_cost;
}

void Service::open()
{
    if (is_open())
        return;
    OpinionList::service_opened(service);
    const ServiceRow* r = row();
    // The paid mark is set only together with the booking, so opening without a row leaves the
    // setup cost still due.
    if (!setup_paid && r) {
        book(firm, 2, static_cast<float>(r->setup_cost), false);
        setup_paid = 1;
    }
    // A cost of none (-1) is put in force as it stands, and daily_settle skips it.
    cost = r && (r->running_cost == none || r->cost_mode == per_day) ? r->running_cost : 0;
    price = r && r->price_mode == per_day ? r->price : 0;
    open_flag = 1;
    opening_day = game_clock.day;
}

void Service::close()
{
    if (!is_open())
        return;
    // Must run before open_flag is cleared, because settling does nothing on a closed service.
    daily_settle();
    cost = 0;
    price = 0;
    open_flag = 0;
    opening_day = 0;
}

void Service::daily_settle()
{
    const ServiceRow* r = row();
    if (!is_open() || !r)
        return;
    if (r->cost_mode == per_day) {
        // Whole-number division drops the rest: a monthly 100 books 3 a day, and anything below 30
        // books 0.
        if (cost != none && opening_day < game_clock.day)
            book(firm, 2, static_cast<float>(cost / 30), false);
    } else {
        cost = 0;
    }
    if (r->price_mode == per_day && price != none && game_clock.day != opening_day)
        book(firm, 0, static_cast<float>(price / 30), true);
}

void Service::charge_use()
{
    const ServiceRow* r = row();
    if (!is_open() || !r)
        return;
    // A use books the row's own amounts: the ones in force stay 0 for a
    // per-use row, and a cost of none (-1) would book income.
    if (r->cost_mode == per_use && r->running_cost != none)
        book(firm, 2, static_cast<float>(r->running_cost), false);
    if (r->price_mode == per_use && r->price != none)
        book(firm, 0, static_cast<float>(r->price), true);
}

int Service::save(File& file) const
{
    return file.write(this, sizeof *this) ? 1 : 0;
}

int Service::load(File& file)
{
    Service image{};
    if (!saved_image::read(file, &image, sizeof image, "service"))
        return 0;
    *this = image;
    return 1;
}
