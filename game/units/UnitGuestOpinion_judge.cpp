// What a guest makes of what it used: an item judged by its quality against
// what its place asks (noted as an opinion about its type or class when it
// falls short), the body effects of fitness items, the shows of a room and
// the service of a staff member.
#include "units/UnitGuest.h"

#include "firms/Customer.h"
#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "firms/Performance.h"
#include "firms/Staff.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemLeisure.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/UnitHand.h"

#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace {

// Rows are numbered from 1. Type 0 or a number past the table gives null, which judge_item_use
// takes as tolerance 0 and no mood gain.
const OpinionRecord* opinion_row(int32_t type)
{
    return type >= 1 && type <= opinion_res.count ? opinion_res.row(type) : nullptr;
}

const ItemDef* item_row_of(const Item* it)
{
    return it ? it->def() : nullptr;
}

Layout* layout_of_room(const Room* r)
{
    return r ? layout_list.get(r->layout) : nullptr;
}

// Moves v toward the target by at most the amount; within it, onto it.
float toward(float v, float target, float amount)
{
    // From 23.0 toward 21.0 by 0.5 the result is 22.5; from 21.3 it lands on 21.0, so repeated
    // calls settle instead of swinging about the target.
    if (std::fabs(v - target) >= amount)
        return v < target ? v + amount : v - amount;
    return target;
}

// The judgement a used item gets: by its class, by its type, or none.
enum class Judged
{
    none,
    by_class,
    by_type
};

// The area may be null, as only class 3 looks at it. Classes not listed are judged by type.
Judged judged_by(int32_t item_class, int32_t type, const LayoutArea* area)
{
    switch (item_class) {
    case 3:
        return type == 6 && area && area->kind == 26 ? Judged::by_type : Judged::by_class;
    case 6:
    case 7:
    case 29:
    case 43:
    case 52:
    case 53:
    case 62:
    case 64:
        return Judged::by_class;
    case 11:
        return type == 216 || type == 223 || type == 224 ? Judged::by_type : Judged::by_class;
    case 15:
        return type == 233 ? Judged::none : Judged::by_type;
    case 17:
    case 39:
    case 40:
        return Judged::none;
    case 41:
        return type == 145 ? Judged::none : Judged::by_type;
    default:
        return Judged::by_type;
    }
}

} // namespace

// Returns 1 when the item will do and 0 when it falls short. A layout or item that can't be
// resolved also gives 1, so the caller notes no opinion. Without a valid room the guest's booked
// layout sets the demand.
int32_t UnitGuest::judge_item_use(int32_t room, int32_t item, int32_t opinion_type)
{
    const Room* given = room_list.get(room);
    Layout* l = given ? layout_of_room(given) : booked_layout();
    const Item* it = item_array.get(item);
    const ItemDef* d = item_row_of(it);
    if (!l || !d)
        return 1;
    const OpinionRecord* row = opinion_row(opinion_type);
    const float tolerance = row ? row->tolerance : 0.0f;
    const int32_t q = d->quality;
    // The slack is at least 10, also when there is no opinion row.
    const float t = tolerance > 10.0f ? tolerance : 10.0f;
    const int32_t r = opinion_reference_value(opinion_type, d->head.number);
    const int32_t demand = std::min(l->price_level_for_item(item), r);
    // The demand is blurred by a fifth either way, then capped at the reference again: demand 75
    // with reference 80 draws between 60 and 90, and anything above 80 becomes 80.
    const int32_t x = std::min(
        static_cast<int32_t>(static_cast<float>(demand) * misc.random_frange(0.8f, 1.2f)), r);
    // Only a row with tolerance 0 can lift the mood. A low draw also lets an item pass that the
    // last line would refuse: with demand 100 and x at 82, quality 85 is enough here, while below
    // it takes 90.
    if (r > 50 && q >= x && row && row->tolerance == 0.0f) {
        // A divisor of 0 would make the mood no number: nothing gained.
        float f =
            row->divisor != 0.0f ? static_cast<float>(q - x) * row->gain / row->divisor : 0.0f;
        adjust_mood(opinion_type, f, given ? l->kind : 0);
        // The division comes after the mood change, so for these two types only the layout's
        // impression shrinks.
        if (it->type_id() == 47 || it->type_id() == 48)
            f /= 8.0f;
        // A booked layout that merely stands in for a missing room earns no impression.
        if (given)
            l->add_impression(f);
        return 1;
    }
    // The plain demand counts here, not the random draw: with demand 60 and slack 10, quality 50
    // passes and 49 fails.
    return static_cast<float>(q) >= static_cast<float>(demand) - t ? 1 : 0;
}

void UnitGuest::judge_used_item(int32_t item)
{
    const Item* it = item_array.get(item);
    const ItemDef* d = item_row_of(it);
    if (!d)
        return;
    const int32_t cls = d->class_id;
    // Items of these classes that belong to a set are passed over: no opinion and no mood change.
    if ((cls == 8 || cls == 11) && it->item_set != 0)
        return;
    const int32_t room = room_at_position();
    const Room* r = room_list.get(room);
    const RoomArea* ra = room_area_list.get(area_at_position(room));
    // The place comes from where the guest stands now. An unresolved room or area leaves 0 here,
    // and that 0 goes into the opinion.
    const int32_t layout_area = ra ? ra->layout_area : 0;
    const int32_t layout = r ? r->layout : 0;
    const int32_t row = d->head.number;
    switch (judged_by(cls, d->type_id, layout_area_list.get(layout_area))) {
    case Judged::by_class:
        // Opinion type 6 is tried first and 5 only if it passes, so one use notes at most one
        // opinion. Each call makes its own random draw and may change the mood by itself.
        if (!judge_item_use(room, item, 6))
            opinion6(row, layout_area, layout);
        else if (!judge_item_use(room, item, 5))
            opinion5(row, layout_area, layout);
        break;
    case Judged::by_type:
        if (!judge_item_use(room, item, 2))
            opinion2(row, layout_area, layout);
        else if (!judge_item_use(room, item, 1))
            opinion1(row, layout_area, layout);
        break;
    case Judged::none:
        break;
    }
}

// Unlike return_hand, this judges the item whatever the hand's script was and applies no body
// effects. The hand's entry isn't cleared here.
int UnitGuest::release_hand(int32_t n)
{
    if (!UnitHand::kind_valid(n))
        return 0;
    judge_used_item(hands[n].item);
    return 1;
}

int UnitGuest::return_hand(int32_t n)
{
    if (!UnitHand::kind_valid(n))
        return 0;
    const int32_t item = hands[n].item;
    // A script with a continuous stage was judged when it entered it.
    if (!UnitHand::has_continuous_stage(*this, n))
        judge_used_item(item);
    return after_item_use(item);
}

// Classes 61 to 64 act on the body and give 1. Any other known item gives its class number, and an
// unknown one 0.
int32_t UnitGuest::after_item_use(int32_t item)
{
    const ItemDef* d = item_row_of(item_array.get(item));
    if (!d)
        return 0;
    if (d->class_id >= 61 && d->class_id <= 64) {
        apply_body_effects(item);
        return 1;
    }
    return d->class_id;
}

void UnitGuest::apply_body_effects(int32_t item)
{
    Customer* c = get_customer();
    const ItemDef* d = item_row_of(item_array.get(item));
    if (!c || !d)
        return;
    // The record is packed: its amounts are copied out.
    float a[9];
    std::memcpy(a, reinterpret_cast<const char*>(d) + offsetof(ItemDef, physical_values), sizeof a);
    // a[0] is the largest step the BMI may take toward 21.
    c->bmi = toward(c->bmi, 21.0f, a[0]);
    c->reference_bmi = c->bmi;
    // Weight is derived from the new BMI, so it must follow the BMI change. With height 180 and
    // BMI 21 it is 180 * 37.8 / 100 = 68.04.
    c->weight = c->height * (c->height * c->bmi / 100.0f) / 100.0f;
    const bool man = c->sex == 'M';
    // The amounts for men come first, then those for women.
    const float* shape = man ? a + 1 : a + 5;
    for (int32_t k = 1; k <= 4; ++k) {
        // Men aim at 70 for shapes 1 to 3 and 60 for shape 4, women the other way round. set_shape
        // counts from 1, the shape array from 0.
        const float target = k <= 3 ? (man ? 70.0f : 60.0f) : (man ? 60.0f : 70.0f);
        c->set_shape(k, toward(c->shape[k - 1], target, shape[k - 1]));
    }
}

int32_t UnitGuest::enjoy_performances(int32_t room)
{
    const Room* r = room_list.get(room);
    if (!r)
        return 0;
    float g = 0.0f;
    for (int32_t i = r->item_count(); i >= 1 && g < 100.0f; --i) {
        const auto* stage = dynamic_cast<const ItemStage*>(item_array.get(r->item_number(i)));
        const PerformanceG* p = stage && stage->class_id() == 97 ? stage->performance() : nullptr;
        // Each running show fills its grade's share of what is left to 100: grades 50 and 40 give
        // 50, then 50 + 20 = 70, which lifts the mood by 7.
        if (p && p->is_running())
            g += (100.0f - g) * static_cast<float>(p->grade()) / 100.0f;
    }
    if (!(g > 0.0f))
        return 0;
    const Layout* l = layout_of_room(r);
    adjust_mood(0, 0.1f * g, l ? l->kind : 0);
    return 1;
}

// Works like judge_item_use with a fixed cap of 100, but touches no mood and leaves any opinion to
// the caller.
int32_t UnitGuest::judge_service(int32_t room, int32_t staff)
{
    const Room* given = room_list.get(room);
    Layout* l = given ? layout_of_room(given) : booked_layout();
    const Staff* s = staff_list.get(staff);
    if (!l || !s)
        return 1;
    const int32_t demand = std::min(l->price_level(), 100);
    const int32_t x = std::min(
        static_cast<int32_t>(static_cast<float>(demand) * misc.random_frange(0.8f, 1.2f)), 100);
    const auto skill = static_cast<int32_t>(s->skill);
    // Skill 90 against a draw of 70 adds 0.3 * 20 = 6 to the impression.
    if (skill >= x) {
        if (given)
            l->add_impression(0.3f * static_cast<float>(skill - x));
        return 1;
    }
    // With demand 80, skill 70 still passes and 69 fails.
    return skill < demand - 10 ? 0 : 1;
}
