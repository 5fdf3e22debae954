/*
 * Composes game messages from the state of the firms, holds them until their delay has run out and
 * copies them into firms' inboxes. The daily step walks the message table, sends each due row to a
 * news or advice generator, and then runs the delivery pass over the held list. The generators
 * fill a row's title with arguments, mostly ask find_duplicate whether the same message is still
 * around, and add the result through make. Firm and layout numbers can be reused, so messages
 * carry a reference value that is compared again at delivery and on a click.
 */
#include "flow/MessageCenter.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/MoneyBooks.h"
#include "firms/SavedImage.h"
#include "floors/Floor.h"
#include "flow/FlowTables.h"
#include "flow/MessageInbox.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomTables.h"
#include "services/DetailServices.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/WorldView.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/services/MenuServices.h"
#include "ilib/File.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"

#include <cctype>
#include <cmath>
#include <string>

MessageCenter message_center;

namespace {

constexpr int32_t info_menu = 51;
constexpr int32_t unit_detail_menu = 28;
constexpr int32_t room_detail_menu = 29;

bool is_hotel_type(int32_t type_id)
{
    return type_id >= 2 && type_id <= 6;
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = Misc::upper_char(c);
    return s;
}

// The row's title filled with the arguments; empty without a title.
template <class... A> std::string row_text(int32_t row, const A&... args)
{
    const char* title = message_res.title(row);
    return title ? std::string(format_text(title, args...)) : std::string();
}

// The floors a firm needs before the town's wish for a room kind (2..14)
// is passed on; 0 for kinds never asked for.
constexpr int32_t wish_floors[15] = {0, 0, 0, 3, 3, 4, 4, 3, 3, 6, 4, 4, 4, 4, 4};
// This kind is left out of row 15's wishes only for firms whose type maps to index 5.
constexpr int32_t excluded_wish_kind = 6;
constexpr int32_t equipment_type = 83;

// The monthly figures form a ring, so the slot before 0 is the last one, months - 1.
int32_t previous_slot(int32_t slot)
{
    return slot == 0 ? FirmFields::months - 1 : slot - 1;
}

} // namespace

// ---- the list

void MessageCenter::free()
{
    if (!active)
        return;
    while (!held_.empty())
        held_.pop_back();
    // Gives back the memory of a long list, then restores the small reserve the constructor starts
    // with.
    held_.shrink_to_fit();
    held_.reserve(grow_step);
    active = 0;
}

void MessageCenter::add(std::unique_ptr<GameMessage> message)
{
    if (message)
        held_.push_back(std::move(message));
}

void MessageCenter::remove(int32_t n)
{
    // Numbers are 1-based and one out of range is ignored. Messages after n move down by one, so a
    // loop that removes must run from the end.
    if (n >= 1 && n <= count())
        held_.erase(held_.begin() + (n - 1));
}

GameMessage* MessageCenter::get(int32_t n) const
{
    return n >= 1 && n <= count() ? held_[static_cast<size_t>(n - 1)].get() : nullptr;
}

void MessageCenter::make(int32_t row, const char* text, int32_t firm, int32_t key1, int32_t key2)
{
    // A row without a title in the text table says nothing.
    if (!text || !*text)
        return;
    auto m = std::make_unique<GameMessage>();
    m->set_text(row, text);
    // Needs the type set by the line above, from which it draws the delay.
    m->set_firm(firm);
    m->key1 = key1;
    m->key2 = key2;
    add(std::move(m));
}

void MessageCenter::make_about(int32_t row, const char* text, int32_t firm, const Layout& layout)
{
    // Key 2 holds the layout's creation value, with which on_click recognises that the number has
    // passed to another layout.
    make(row, text, firm, layout.number, layout_reference_value(layout));
}

// ---- the noon step

void MessageCenter::daily_step()
{
    if (!active)
        return;
    // The first day of the game counts as 1, so a row with period 7 is due on days 7, 14 and 21.
    // Period 0 makes a row due at each step.
    const int32_t day_of_game = game_clock.day - game_clock.first_day + 1;
    for (int32_t r = scanned_rows; r >= 1; --r) {
        const MessageRow* row = message_res.row(r);
        if (!row)
            continue;
        if (row->period != 0 && day_of_game % row->period != 0)
            continue;
        // Rows for all firms are composed once here and not per firm; deliver_held spreads the
        // single message over the firms.
        if (row->scope == MessageRow::scope_all) {
            if (row->kind == MessageRow::kind_news)
                news_for_all(r);
            else if (row->kind == MessageRow::kind_advice)
                advice_for_all(r);
            continue;
        }
        for (int32_t n = firm_list.count(); n >= 1; --n) {
            Firm* f = firm_list.get(n);
            // Firms of types 7 and 8 get nothing composed about them, though messages for all
            // firms still reach their inboxes.
            if (!f || f->type_id() == 7 || f->type_id() == 8)
                continue;
            if (row->kind == MessageRow::kind_news)
                news_for_firm(r, *f);
            else if (row->kind == MessageRow::kind_advice)
                compose(r, *f);
        }
    }
    // Runs after the scan, so a message made today with delay 0 goes out in this same step. One
    // with delay 2 drops to 1 now and to 0 at the next step, and is delivered at the one after.
    deliver_held();
}

void MessageCenter::deliver_held()
{
    // Going down from the end keeps the remaining numbers valid when message i is removed.
    for (int32_t i = count(); i >= 1; --i) {
        GameMessage& m = *get(i);
        // Checked before the delay, so a message whose firm is gone is dropped at once instead of
        // waiting out its days.
        if (!is_still_valid(m)) {
            remove(i);
            continue;
        }
        if (m.delay > 0) {
            --m.delay;
            continue;
        }
        const MessageRow* row = message_res.row(m.type);
        if (row && row->scope == MessageRow::scope_all) {
            for (int32_t n = firm_list.count(); n >= 1; --n)
                if (firm_list.get(n))
                    deliver(m, n);
        } else if (m.firm != 0) {
            deliver(m, m.firm);
        }
        // The inboxes hold their own copies, so the held message can go. One bound to no firm,
        // whose row is not for all firms, is removed here without delivery.
        remove(i);
    }
}

void MessageCenter::deliver(const Message& message, int32_t firm)
{
    Firm* f = firm_list.get(firm);
    if (!f || !f->inbox)
        return;
    auto copy = std::make_unique<Message>();
    message.copy_to(*copy);
    f->inbox->receive(std::move(copy), game_sys.key_pause == 0);
}

bool MessageCenter::find_duplicate(int32_t type, const char* text, int32_t firm, int32_t key1,
                                   int32_t key2) const
{
    if (type == 0)
        return false;
    // Held messages are compared without regard to their firm; the firm argument only selects
    // which inboxes are searched below.
    for (const auto& m : held_)
        if (message_matches(*m, type, text, key1, key2))
            return true;
    if (firm != 0) {
        const Firm* f = firm_list.get(firm);
        return f && f->inbox && f->inbox->contains(type, text, key1, key2);
    }
    for (int32_t n = firm_list.count(); n >= 1; --n)
        if (const Firm* f = firm_list.get(n);
            f && f->inbox && f->inbox->contains(type, text, key1, key2))
            return true;
    return false;
}

bool MessageCenter::is_still_valid(const GameMessage& message) const
{
    if (message.firm == 0)
        return true;
    if (!firm_list.get(message.firm))
        return false;
    // A firm founded on another day under the same number gives a different value, so the old
    // firm's message is not passed to it.
    return firm_reference_value(message.firm) == message.firm_ref;
}

// ---- the generators

void MessageCenter::news_for_firm(int32_t row, Firm& firm)
{
    const MessageRow* r = message_res.row(row);
    if (!r)
        return;
    const int32_t slot = money_books::month_slot();
    // The table splits the amount into two factors; their product is the rise a month must exceed.
    const float threshold = static_cast<float>(r->value1) * static_cast<float>(r->value2);
    switch (row) {
    case 1:
    case 2: {
        const float* months = row == 1 ? firm.income_by_month : firm.net_by_month;
        const float m = months[slot];
        // With a threshold of 1000 and 5000 in the previous month, 6000 is not enough but 6001 is.
        // The test against zero keeps a shrinking loss, say from -5000 to -100, from being
        // reported as a success.
        if (m > 0.0f && m > threshold + months[previous_slot(slot)])
            make(row, row_text(row, static_cast<int32_t>(std::lround(m))).c_str(), firm.number, 0,
                 0);
        break;
    }
    case 3:
        // The null text leaves the wording out of the comparison, so an earlier message of this
        // type counts even if the firm's name in it differs.
        if (firm.rating_class() == 100 && !find_duplicate(3, nullptr, firm.number, 0, 0))
            make(row, row_text(row, static_cast<const char*>(firm.name)).c_str(), firm.number, 0,
                 0);
        break;
    case 5: {
        if (message_game::sandbox_running() || message_game::end_result() != 0)
            break;
        for (int32_t n = 1; n <= message_game::main_goal_count(); ++n) {
            bool optional = false;
            const char* description = nullptr;
            if (!message_game::main_goal_met(n, optional, description))
                continue;
            // The first argument is 0 for an optional goal and 1 for a required one. The
            // description makes the texts of different goals differ, so the duplicate check works
            // per goal.
            const std::string text = row_text(row, optional ? 0 : 1, description);
            if (!find_duplicate(5, text.c_str(), firm.number, 0, 0))
                make(row, text.c_str(), firm.number, 0, 0);
        }
        break;
    }
    default:
        break;
    }
}

void MessageCenter::news_for_all(int32_t) {}

int32_t MessageCenter::deadline_months(int32_t days_left, int32_t value1)
{
    // Only exact multiples of 30 count. With value1 at 3, 60 days left gives 2, while 59 gives 0,
    // 120 gives 0 because 4 exceeds 3, and a passed deadline such as -30 gives 0 as well.
    if (days_left % 30 != 0)
        return 0;
    const int32_t m = days_left / 30;
    return m >= 1 && m <= value1 ? m : 0;
}

void MessageCenter::advice_for_all(int32_t row)
{
    const MessageRow* r = message_res.row(row);
    if (row != 17 || !r || message_game::sandbox_running() || message_game::end_result() != 0)
        return;
    // Without a deadline no month counts down.
    if (message_game::deadline_day() == 0)
        return;
    const int32_t m = deadline_months(message_game::deadline_day() - game_clock.day, r->value1);
    if (m == 0)
        return;
    const std::string text = row_text(row, m, message_game::main_goal_count());
    // Firm 0 makes the search cover the inboxes of all firms. It also keeps the message valid
    // until delivery, as there is no firm to check.
    if (!find_duplicate(17, text.c_str(), 0, 0, 0))
        make(row, text.c_str(), 0, 0, 0);
}

std::string MessageCenter::layout_display_name(const Layout& layout)
{
    const std::string own = layout.name_text();
    const RoomRow* kind = room_res.row(layout.kind);
    const std::string kind_name = kind ? std::string(kind->name) : std::string();
    // The comparison ignores case: with the kind name Suite, a layout called Blue suite keeps its
    // name, while one called Blue becomes Suite, Blue. Without a kind name the layout's own name
    // is used.
    if (kind_name.empty() || upper(own).find(upper(kind_name)) != std::string::npos)
        return own;
    return kind_name + ", " + own;
}

int32_t MessageCenter::layout_reference_value(const Layout& layout)
{
    // A layout's creation time tells it from a later one of its number.
    return static_cast<int32_t>(layout.created_ticks);
}

void MessageCenter::compose(int32_t row, Firm& firm)
{
    const MessageRow* r = message_res.row(row);
    if (!r)
        return;
    const bool open = firm.is_open();
    const float threshold = static_cast<float>(r->value1) * static_cast<float>(r->value2);
    switch (row) {
    case 8:
        if (!open)
            break;
        for (int32_t n = firm.layout_count(); n >= 1; --n) {
            const Layout* l = firm.get_layout(n);
            if (!l || l->kind != Layout::guest_room || l->room_count() == 0)
                continue;
            int32_t sum = 0;
            bool empty_day = false;
            // Adds up the occupancy percentages of day offsets -1 to -7. A day without rooms ends
            // the loop and rules the layout out, which also avoids dividing by zero.
            for (int32_t d = -1; d >= -7 && !empty_day; --d) {
                int32_t rooms = 0, occupied = 0, reserved = 0, spare = 0;
                l->booking_counts(d, rooms, occupied, reserved, spare);
                if (rooms == 0)
                    empty_day = true;
                else
                    sum += occupied * 100 / rooms;
            }
            // The advice needs a weekly average below 40 percent and a price ratio above 70. Both
            // divisions truncate: one room of three counts as 33, and a sum of 279 averages to 39
            // and still qualifies.
            if (empty_day || sum / 7 >= 40 || static_cast<int32_t>(l->average_price_ratio()) <= 70)
                continue;
            const std::string text = row_text(row, layout_display_name(*l).c_str());
            if (!find_duplicate(8, text.c_str(), firm.number, 0, 0))
                make_about(row, text.c_str(), firm.number, *l);
        }
        break;
    case 10: {
        if (!open)
            break;
        const Layout* worst = nullptr;
        float lowest = 0.0f;
        for (int32_t n = firm.layout_count(); n >= 1; --n) {
            const Layout* l = firm.get_layout(n);
            if (!l || l->room_count() == 0)
                continue;
            const float d = l->month_revenue() - l->month_costs();
            // The first layout with rooms is taken whatever its result, since lowest has no
            // meaning until worst is set.
            if (!worst || d < lowest)
                worst = l, lowest = d;
        }
        // Only the worst layout is named, and its loss is shown as a positive number. With a
        // threshold of 2000, revenue of 1000 and costs of 3500 give -2500, reported as 2500.
        if (worst && lowest < -threshold)
            make_about(row,
                       row_text(row, layout_display_name(*worst).c_str(),
                                static_cast<int32_t>(std::lround(-lowest)))
                           .c_str(),
                       firm.number, *worst);
        break;
    }
    case 11:
        for (int32_t n = firm.layout_count(); n >= 1; --n) {
            const Layout* l = firm.get_layout(n);
            // Layouts younger than 30 days are passed over. Unlike most rows here, this one does
            // not require the firm to be open.
            if (!l || l->room_count() == 0 || game_clock.day - l->created_day < 30)
                continue;
            if (l->count_opinions(67) >= r->value1)
                make_about(row, row_text(row, layout_display_name(*l).c_str()).c_str(), firm.number,
                           *l);
        }
        break;
    case 12:
    case 13:
        if (!open)
            break;
        for (int32_t n = firm.layout_count(); n >= 1; --n) {
            const Layout* l = firm.get_layout(n);
            if (!l || l->room_count() == 0 || l->kind == Layout::guest_room ||
                (l->kind >= 11 && l->kind <= 14))
                continue;
            // Sets quality against price. A ratio of 130 with quality 40 gives 10, and a ratio of
            // 60 with quality 90 gives 130.
            const int32_t s =
                (100 - static_cast<int32_t>(l->average_price_ratio())) + l->quality_rating();
            // Row 12 speaks below 80 and row 13 above 120, so for one layout at most one of them
            // applies and the range from 80 to 120 stays silent.
            if (row == 12 ? s >= 80 : s <= 120)
                continue;
            const std::string text = row_text(row, layout_display_name(*l).c_str());
            if (!find_duplicate(row, text.c_str(), firm.number, 0, 0))
                make_about(row, text.c_str(), firm.number, *l);
        }
        break;
    case 7: {
        if (!open)
            break;
        bool any_state1 = false, any_state2 = false;
        // Without a floor 1 both flags stay false, and the firm is told about both states.
        if (const Floor* f = firm.get_floor(1))
            for (int32_t n = f->item_count(); n >= 1; --n)
                if (const Item* it = f->get_item(n); it && it->type_id() == equipment_type) {
                    any_state1 = any_state1 || it->get_idle_state() == 1;
                    any_state2 = any_state2 || it->get_idle_state() == 2;
                }
        if (any_state1 && any_state2)
            break;
        std::string text;
        if (!any_state1)
            text = row_text(row, 1);
        // Appended, so that a firm lacking both states gets one message with both sentences.
        if (!any_state2)
            text += row_text(row, 0);
        make(row, text.c_str(), firm.number, 0, 0);
        break;
    }
    case 15: {
        if (!open)
            break;
        const Town* town = town_array.get(firm.town);
        if (!town)
            break;
        float best = 0.0f;
        std::string wish;
        for (int32_t k = 2; k <= 14; ++k) {
            // Skips kinds the firm already has and those it is too small for; kind 9, for example,
            // needs 6 floors.
            if (firm.count_rooms_of_kind(k) > 0 || wish_floors[k] > firm.floor_count())
                continue;
            const auto a = static_cast<float>(town->wish_table_a[k - 1].wish);
            const auto b = static_cast<float>(town->wish_table_b[k - 1].wish);
            // A wish of 50 in either table is enough: 30 and 60 pass, 49 and 49 do not.
            if ((a < 50.0f && b < 50.0f) ||
                (k == excluded_wish_kind && duzav_type_to_index(firm.type_id()) == 5))
                continue;
            if (best < a || best < b)
                best = std::max(a, b);
            const RoomRow* kind = room_res.row(k);
            const std::string text = row_text(row, kind ? kind->key : "");
            if (message_game::allows_room_kind(k) &&
                !find_duplicate(15, text.c_str(), firm.number, 0, 0))
                wish = text;
        }
        if (!wish.empty())
            make(row, wish.c_str(), firm.number, 0, 0);
        break;
    }
    case 16:
        if (open)
            advise_party_rooms(row, firm);
        break;
    case 18: {
        if (!open || !is_hotel_type(firm.type_id()))
            break;
        const Room* room = room_list.get(firm.random_room_of_kind(2));
        const Layout* l = room ? layout_list.get(room->layout) : nullptr;
        // A room is a copy of its layout: the layout's items are the room's.
        if (l && l->count_usable_items_of_class(10) == 0)
            make_about(row, row_text(row, l->name_text().c_str()).c_str(), firm.number, *l);
        break;
    }
    default:
        break;
    }
}

void MessageCenter::advise_party_rooms(int32_t row, const Firm& firm)
{
    const Town* town = town_array.get(firm.town);
    int32_t total = 0, pairs = 0, special_pairs = 0, groups = 0;
    // An unknown town gives a count of 0, so the total stays 0 and the function returns before
    // advise divides by it.
    for (int32_t n = town ? town->customers.count() : 0; n >= 1; --n) {
        const Customer* c = town->customers.get(n);
        const int32_t persons = c ? c->person_count() : 0;
        // A member travelling in another's party is counted with its lead.
        if (persons == 0)
            continue;
        ++total;
        if (persons == 2) {
            ++pairs;
            // Adds 1 when the comparison holds. These parties are counted among the pairs too, so
            // they can bring about both pieces of advice.
            special_pairs += c->party_type == 7;
        }
        // Colleagues on business take rooms of their own.
        groups += persons >= 3 && !c->travels_on_business();
    }
    if (total == 0)
        return;
    int32_t doubles = 0, small = 0, large = 0;
    for (int32_t n = firm.layout_count(); n >= 1; --n) {
        const Layout* l = firm.get_layout(n);
        if (!l || l->kind != Layout::guest_room || l->room_count() == 0)
            continue;
        int32_t c = 0, j = 0;
        for (int32_t i = l->item_count(); i >= 1; --i)
            if (const Item* it = l->get_item(i)) {
                const int32_t type = it->type_id();
                // Counts per layout, not per room: c takes the class 7 items of types 21 to 23, j
                // those of type 24.
                c += it->class_id() == 7 && type >= 21 && type <= 23;
                j += type == 24;
            }
        if (j >= 2)
            doubles += l->room_count();
        if (c >= 1)
            small += l->room_count();
        // A layout with two such items counts as small and as large, so it meets both needs.
        if (c >= 2)
            large += l->room_count();
    }
    auto advise = [&](int32_t share, int32_t margin, int32_t rooms, int32_t which) {
        // The share is a whole percentage of the parties counted: 12 pairs among 50 give 24, which
        // must exceed 18 plus the random draw. A single suitable room is enough to suppress the
        // advice.
        if (share * 100 / total > misc.random(4) + margin && rooms == 0) {
            const std::string text = row_text(row, which);
            if (!find_duplicate(row, text.c_str(), firm.number, 0, 0))
                make(row, text.c_str(), firm.number, 0, 0);
        }
    };
    advise(pairs, 18, doubles, 1);
    advise(special_pairs, 8, small, 2);
    advise(groups, 8, large, 3);
}

// ---- clicks

bool MessageCenter::on_click(const Message& message, bool test_only)
{
    switch (message.type) {
    case 5:
    case 17:
        // With test_only set the same checks give the answer, but no window opens and the view
        // does not move.
        if (!test_only) {
            menu_services().show(info_menu);
            detail_services().info_menu_open_score_and_goal_a();
        }
        return true;
    case 6: {
        const Unit* u = unit_array.get(message.key1);
        // The unit may have gone, or have no customer, since the message was written; then there
        // is nothing to open.
        if (!u || !u->get_customer())
            return false;
        if (!test_only) {
            detail_services().unit_detail_set_unit(message.key1);
            menu_services().show(unit_detail_menu);
            world_view.focus_object(message.key1);
        }
        return true;
    }
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
    case 18: {
        const Layout* l = layout_list.get(message.key1);
        // A reused number belongs to another layout.
        if (!l || layout_reference_value(*l) != message.key2 || l->room_count() == 0)
            return false;
        if (!test_only) {
            // The message names a layout but the window shows a room, so the layout's first room
            // stands in. The test above ensures that there is one.
            const int32_t room = l->room_number(1);
            menu_services().show(room_detail_menu);
            detail_services().room_detail_set_room(room);
            detail_services().room_detail_set_area(0);
            detail_services().room_detail_fill_room_type_combo();
            world_view.focus_room(room);
        }
        return true;
    }
    default:
        return false;
    }
}

// ---- saving

int MessageCenter::save(File& file) const
{
    // The active flag goes out as its two raw bytes, then the count, then the records; load reads
    // them in this order.
    if (!file.write(&active, sizeof active) || !file.write_short(count()))
        return 0;
    for (const auto& m : held_)
        if (!m->save_record(file))
            return 0;
    return 1;
}

int MessageCenter::load(File& file)
{
    const char* what = "message centre";
    int16_t state = 0;
    if (!saved_image::read(file, &state, sizeof state, what))
        return 0;
    const int16_t m = file.read_short();
    if (!saved_image::check(m, 0, 32767, what, "count"))
        return 0;
    // Grown as the records come, so that a count the file cannot hold
    // costs no more than the file.
    std::vector<std::unique_ptr<GameMessage>> read;
    for (int16_t i = 0; i < m; ++i) {
        auto g = std::make_unique<GameMessage>();
        if (!g->load_record(file))
            return 0;
        read.push_back(std::move(g));
    }
    // Reached only when all records have been read, so a failure part way keeps the old list and
    // flag. The messages held before are destroyed here.
    held_ = std::move(read);
    active = state;
    return 1;
}
