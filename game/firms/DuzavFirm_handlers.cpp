// How a hotel plays a simulated party's use of a room: the requirement
// checks of what the party meets there in turn, the charges and the users
// counted. Persons are served from the last member to the lead customer.
#include "firms/DuzavFirm.h"
#include "firms/DuzavFirmParty.h"

#include "firms/Customer.h"
#include "firms/FirmKinds.h"
#include "firms/FirmList.h"
#include "firms/Service.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomKinds.h"

#include "en/GameClock.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <array>

namespace {

using namespace duzav_party;

// These are area kinds as pick_area_of_kind takes them. bath_area is also the code of the type 11
// check that reports a layout without such an area.
constexpr int32_t bath_area = 15;
constexpr int32_t bed_area = 16;

} // namespace

// The answer is the position in the list, not the check type. For {3, 2, 1} a result of 2 means
// that type 3 stayed quiet, type 2 reported and type 1 was not run. Callers compare the result
// with 1 to learn whether the first check already reported, so the order of the types matters.
int32_t DuzavFirm::check_chain(std::initializer_list<int32_t> types, int32_t code, int32_t layout,
                               int32_t area)
{
    int32_t step = 0;
    for (int32_t t : types) {
        ++step;
        if (check_requirement(t, code, layout, area, 0))
            return step;
    }
    return 0;
}

// An answer of 0 partway through the party does not undo anything: persons served before it have
// paid and are counted as users.
int32_t DuzavFirm::visit_service_room(Customer& c, int32_t layout, int32_t kind)
{
    Layout* l = layout_list.get(layout);
    // The range check keeps item_class below within 99..102.
    if (!l || kind < 11 || kind > 14)
        return 0;
    // Kind 11 gives class 99 and kind 14 gives class 102.
    const int32_t item_class = 99 + (kind - 11);
    if (check_requirement(7, whole_area_class, layout, 0, 0))
        return 0;
    check_requirement(10, l->kind, layout, 0, 0);
    check_requirement(16, l->kind, layout, 0, 0);
    const Room* room = l->get_room(1);
    // This is null when there is no first room or it is of another class. The visit still runs
    // then, with a charge of 0.
    const auto* service = dynamic_cast<const RoomKind11*>(room);
    for (int32_t p = persons_of(c); p >= 1; --p) {
        if (check_requirement(7, item_class, layout, 0, 0))
            return 0;
        check_requirement(5, item_class, layout, 0, 0);
        // The price works here like a percentage taken off. At 20 the bound is 25, so rolls 0 to
        // 25 skip this person; above 70 the bound is negative and nobody is skipped. A skipped
        // person neither pays nor counts as a user, but the visit goes on.
        if (static_cast<float>(misc.random(100)) <= 35.0f - static_cast<float>(l->price) * 0.5f)
            continue;
        if (check_requirement(7, 10, layout, 0, 0))
            return 0;
        check_requirement(5, 10, layout, 0, 0);
        // A larger percentage makes two units likelier. At 30, rolls 0 to 30 give two units and 31
        // to 99 give one.
        const int32_t units = l->price < misc.random(100) ? 1 : 2;
        const float charge = service ? static_cast<float>(service->charge(units)) : 0.0f;
        // At a price of 100 or more the share left is none: no cost rather
        // than an infinite or negative one.
        const float cost =
            l->price < 100 ? charge * 0.4f / (static_cast<float>(100 - l->price) / 100.0f) : 0.0f;
        // The cost is 40% of the charge before the reduction: a charge of 80 at 20 is 80 * 0.4 /
        // 0.8 = 40, which is 40% of 100. Both amounts lose their fraction here.
        receive_payment(static_cast<int32_t>(charge), static_cast<int32_t>(cost),
                        room ? room->number : 0);
        // Users are added one by one, so the count is right even if a later person ends the visit.
        add_users(*l, 1);
    }
    return 1;
}

// Only a missing layout or a report on the whole layout makes the round count as not done. The
// breaks below end it early but still answer 1.
int32_t DuzavFirm::guest_room_area_round(Customer& c)
{
    Layout* l = layout_list.get(c.lodging_layout);
    if (!l)
        return 0;
    const int32_t layout = l->number;
    check_requirement(10, l->kind, layout, 0, 0);
    for (int32_t p = persons_of(c); p >= 1; --p) {
        const int32_t a = l->pick_area_of_kind(bath_area);
        if (check_requirement(7, whole_area_class, layout, 0, 0))
            return 0;
        // The lack of a washing area is reported once for the party, and the remaining persons are
        // dropped.
        if (a == 0) {
            check_requirement(11, bath_area, layout, 0, 0);
            break;
        }
        // The check on code 3 runs only when the area itself passed.
        if (check_requirement(7, whole_area_class, layout, a, 0) ||
            check_requirement(7, 3, layout, a, 0))
            break;
        check_requirement(5, 3, layout, a, 0);
        if (misc.random(100) < 70)
            check_chain({3, 1}, 207, layout, a);
        check_chain({3, 2, 1}, 148, layout, a);
        // Area 0 puts these checks to the layout as a whole instead of to area a.
        check_chain({3, 1}, 155, layout, 0);
        check_chain({3, 1}, 86, layout, 0);
        check_chain({7, 6, 5}, 7, layout, 0);
    }
    return 1;
}

// Each person draws a fresh set of impressions. A report within an impression at most cuts that
// impression short; only the whole-layout check at the top of the person loop ends the round with
// 0.
int32_t DuzavFirm::guest_room_round(Customer& c)
{
    Layout* l = layout_list.get(c.lodging_layout);
    if (!l)
        return 0;
    const int32_t layout = l->number;
    const Room* room = l->get_room(1);
    // Without a first room every type counts as absent.
    auto has_type = [&](int32_t type) {
        return room && room->count_usable_items_of_type(type) > 0;
    };
    // One time in three this asks about code 11, one time in three about code 43, and otherwise
    // about nothing.
    auto three_way = [&] {
        switch (misc.random(3)) {
        case 0:
            check_chain({7, 6, 5}, 11, layout, 0);
            break;
        case 1:
            check_chain({7, 6, 5}, 43, layout, 0);
            break;
        default:
            break;
        }
    };
    // Here p is the person's index, with 0 for the lead customer, so member p - 1 is looked up
    // only for p above 0. A member that is not found takes the lead customer's sex.
    for (int32_t p = persons_of(c) - 1; p >= 0; --p) {
        const Customer* person = p == 0 ? &c : c.member(p - 1);
        const char sex = person ? person->sex : c.sex;
        const int32_t a15 = l->pick_area_of_kind(bath_area);
        const int32_t a16 = l->pick_area_of_kind(bed_area);
        if (check_requirement(7, whole_area_class, layout, 0, 0))
            return 0;
        check_requirement(16, l->kind, layout, 0, 0);
        // The results of these two area checks are ignored; impressions 17, 19 and 39 ask again
        // before they use the area.
        if (a16)
            check_requirement(7, whole_area_class, layout, a16, 0);
        if (a15)
            check_requirement(7, whole_area_class, layout, a15, 0);
        // This is asked once per party, for the lead customer, and only on the day the stay
        // begins.
        if (p == 0 && c.first_day == game_clock.day)
            check_chain({7, 5}, 29, layout, 0);
        // Numbers 22, 27, 28, 38 and 40 have no case below. Drawing one uses up a turn without a
        // check, so a person may meet fewer impressions than the number drawn.
        std::array<int32_t, 20> list = {17, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                        28, 29, 30, 31, 33, 34, 37, 38, 39, 40};
        int32_t left = static_cast<int32_t>(list.size());
        for (int32_t i = misc.random_range(5, 10); i > 0 && left > 0; --i) {
            const int32_t pick = misc.random(left);
            const int32_t impression = list[static_cast<size_t>(pick)];
            // The last live entry fills the drawn slot, so no impression comes twice for one
            // person. With 20 left and pick 3, impression 21 is taken, 40 moves into slot 3 and 19
            // remain.
            list[static_cast<size_t>(pick)] = list[static_cast<size_t>(left - 1)];
            --left;
            switch (impression) {
            case 17:
                if (!a15) {
                    check_requirement(11, bath_area, layout, 0, 0);
                } else if (!check_requirement(7, whole_area_class, layout, a15, 0) &&
                           !check_requirement(7, 3, layout, a15, 0)) {
                    check_chain({6, 5}, 3, layout, a15);
                    if (misc.random(100) < 70)
                        check_chain({3, 1}, 207, layout, a15);
                    check_chain({3, 2, 1}, 148, layout, a15);
                }
                break;
            case 19:
                if (!a15) {
                    check_requirement(11, bath_area, layout, 0, 0);
                } else if (!check_requirement(7, whole_area_class, layout, a15, 0) &&
                           !check_requirement(3, 170, layout, a15, 0)) {
                    check_requirement(1, 170, layout, a15, 0);
                    // For sex 'F' this is always asked, for others half of the time.
                    if (sex == 'F' || misc.random(2) == 0)
                        check_chain({3, 1}, 169, layout, a15);
                    check_chain({3, 2, 1}, 148, layout, a15);
                }
                break;
            case 20: {
                // The first of these types with a usable item in the room is judged. If none is
                // there, 63 stays, so the type 3 check is still made on a definite type.
                int32_t tv = 63;
                for (int32_t t : {61, 339, 51, 63})
                    if (has_type(t)) {
                        tv = t;
                        break;
                    }
                if (!check_requirement(3, tv, layout, 0, 0))
                    check_chain({2, 1}, tv, layout, 0);
                // Rolls 0 to 34 ask about code 11, 35 to 69 about code 43, and the remaining 30
                // ask nothing.
                const int32_t d = misc.random(100);
                if (d < 35)
                    check_chain({7, 6, 5}, 11, layout, 0);
                else if (d < 70)
                    check_chain({7, 6, 5}, 43, layout, 0);
                // Each of services 1 to 4 comes up one time in five. A report is made only for a
                // service that exists and is not open.
                const int32_t s = misc.random(5) + 1; // 5: none
                if (s <= 4 && s <= service_count())
                    if (const Service* sv = get_service(s); sv && !sv->is_open())
                        check_requirement(15, s, 0, 0, 0);
                break;
            }
            case 21: {
                // Half of the rolls ask about code 59, a quarter go to the three-way draw and a
                // quarter do nothing.
                const int32_t d = misc.random(100);
                if (d < 50)
                    check_chain({3, 1}, 59, layout, 0);
                else if (d < 75)
                    three_way();
                break;
            }
            case 23:
                if (!check_requirement(3, 90, layout, 0, 0)) {
                    check_requirement(1, 90, layout, 0, 0);
                    three_way();
                }
                break;
            case 24:
                if (!check_requirement(3, 93, layout, 0, 0)) {
                    check_requirement(1, 93, layout, 0, 0);
                    three_way();
                    check_chain({3, 1}, 156, layout, 0);
                }
                break;
            case 25: {
                // Without a usable item of type 91 the choice is always 88; with one it is 88 one
                // time in three.
                const int32_t t = !has_type(91) || misc.random(3) == 0 ? 88 : 91;
                if (!check_requirement(3, t, layout, 0, 0)) {
                    check_requirement(1, t, layout, 0, 0);
                    three_way();
                    check_chain({3, 1}, 156, layout, 0);
                }
                break;
            }
            case 26:
                check_chain({7, 6, 5}, 11, layout, 0);
                check_chain({3, 2, 1}, 167, layout, 0);
                break;
            case 29:
                check_chain({7, 5}, 43, layout, 0);
                break;
            case 30:
            case 33:
                check_chain({7, 6, 5}, 11, layout, 0);
                check_chain({3, 1}, 168, layout, 0);
                break;
            case 31:
                if (misc.random(2) == 0)
                    three_way();
                break;
            case 34:
                check_chain({3, 1}, 92, layout, 0);
                break;
            case 37:
                check_chain({3, 1}, 154, layout, 0);
                break;
            case 39:
                if (!a15)
                    check_requirement(11, bath_area, layout, 0, 0);
                else if (!check_requirement(7, whole_area_class, layout, a15, 0))
                    check_chain({3, 2, 1}, 148, layout, a15);
                break;
            default:
                break;
            }
        }
        // Half of the persons end with a type 16 check that names no layout, unlike the one at the
        // start of their turn.
        if (misc.random(2) == 0)
            check_requirement(16, 0, 0, 0, 0);
    }
    return 1;
}

// A missing floor, or one whose firm is not a FirmKind7, answers 0, which the day simulation
// treats as not done. Otherwise the outdoor firm's own answer is passed on.
int32_t DuzavFirm::outing_kind7_item(Customer& c, int32_t floor, int32_t item_type)
{
    const Floor* f = floor_list.get(floor);
    auto* outdoor = f ? dynamic_cast<FirmKind7*>(firm_list.get(f->firm)) : nullptr;
    return outdoor ? outdoor->item_outing(c.number, floor, item_type) : 0;
}
