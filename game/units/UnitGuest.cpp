// The guest's construction, start and end, its party, the payment for what
// it takes, its save and load, and its idle steps: a guest without an
// action sits on a chair or an armchair, or walks to a free spot, in its
// own room, in another room, in a room area or on the floor.
#include "units/UnitGuest.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "floors/Lift.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/UsageRecord.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/UnitArray.h"
#include "units/UnitHand.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/BoneTree.h"
#include "en3d/Frame.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "ilib/Dynarr.h"
#include "ilib/File.h"

#include <algorithm>
#include <cmath>

UnitGuest::UnitGuest() = default;

// Within a destructor the call runs this class's deinit, not an override further down, so the
// guest's own parts are released here whether or not deinit was called before.
UnitGuest::~UnitGuest()
{
    deinit();
}

void UnitGuest::init(int32_t type, int32_t sql)
{
    Unit::init(type, sql);
    // A list that is already there is kept, so a repeated init does not lose the opinions in it.
    if (!opinions)
        opinions = std::make_unique<Dynarr>(4, opinion_grow);
    update_ratings();
    sum_moods();
    update_satisfaction();
}

// Gives up what the guest adds before the base part ends: the firm and the wish are told by
// unit_number, so Unit::deinit has to come last.
void UnitGuest::deinit()
{
    if (activity_record) {
        activity_record->destroy();
        activity_record.reset();
    }
    opinions.reset();
    release_route_link();
    if (Firm* f = current_firm(); f && FirmType::is_type7(f->firm_row))
        f->remove_unit(unit_number);
    if (block.wish != 0)
        OpinionList::wish_granted(block.wish, unit_number);
    Unit::deinit();
}

Firm* UnitGuest::home() const
{
    return firm_list.get(home_firm);
}

Firm* UnitGuest::current_firm() const
{
    return firm_list.get(firm);
}

Layout* UnitGuest::booked_layout() const
{
    const Room* r = room_list.get(block.room);
    return r ? layout_list.get(r->layout) : nullptr;
}

// ---- its record and its party

void UnitGuest::release_order(int16_t days)
{
    // The record is made and cleared on the first order only; later orders reuse it and just run
    // init with the new days.
    if (!activity_record) {
        activity_record = std::make_unique<ActivityRecord>();
        activity_record->clear();
    }
    activity_record->init(unit_number, days);
}

// ---- payment for what it takes

namespace {

// Books one use of an item: first in the item's own sales, if it has any, then as money from the
// guest to the firm it is in. An unknown item costs nothing.
void pay_for(UnitGuest& g, int32_t item)
{
    Item* it = item_array.get(item);
    if (!it)
        return;
    const int32_t price = it->price();
    // The item's sales: one more user today and the takings of the month.
    if (UsageRecord* sales = it->linked_object()) {
        // A negative count is treated as zero before adding: -3 becomes 1, and 4 becomes 5.
        sales->daily_users[0] = std::max(sales->daily_users[0], 0) + 1;
        sales->income_this_month += static_cast<float>(price);
    }
    // A free item has been counted as used above, but makes no money entry.
    if (price != 0)
        g.add_money(price, g.firm, 0, 0);
}

} // namespace

// The guest pays only after the base class has accepted the item, so a refused one is neither
// charged nor counted.
int UnitGuest::take_item(int32_t item, int32_t interaction, int32_t n)
{
    const int r = Unit::take_item(item, interaction, n);
    if (r)
        pay_for(*this, item);
    return r;
}

int UnitGuest::take_item_with(int32_t item, int32_t interaction, int32_t partner, int32_t n)
{
    const int r = Unit::take_item_with(item, interaction, partner, n);
    // One payment is made, by this guest; the partner is not charged here.
    if (r)
        pay_for(*this, item);
    return r;
}

// ---- save and load

namespace {

constexpr int32_t route_grow = 16;
constexpr int32_t max_opinions = 65536;

template <typename T> T clamped(T v, T lo, T hi)
{
    return std::min(std::max(v, lo), hi);
}

// A loaded block's numbers within their ranges: what is not finite reads
// as none, the rest is held to its bounds.
void settle(UnitGuestBlock& b)
{
    // The block is packed: its floats are read and written by value.
    auto fix = [](float v, float lo, float hi, float none) {
        // The finite test must come before the clamp, because comparisons with NaN are false and
        // it would pass through unchanged. A rating of 140 becomes 100, a NaN rating 0.
        return std::isfinite(v) ? clamped(v, lo, hi) : none;
    };
    for (int32_t k = 0; k < UnitGuest::categories; ++k) {
        b.ratings[k] = fix(b.ratings[k], 0.0f, 100.0f, 0.0f);
        // The marker for no mood is left alone, so that clamping cannot turn it into a real mood.
        if (b.moods[k] != UnitGuest::no_mood)
            b.moods[k] = fix(b.moods[k], -100.0f, 100.0f, UnitGuest::no_mood);
    }
    b.overall_rating = fix(b.overall_rating, 0.0f, 100.0f, 0.0f);
    b.mood_sum = fix(b.mood_sum, -100.0f, 100.0f, 0.0f);
    b.satisfaction = fix(b.satisfaction, 0.0f, 100.0f, 0.0f);
    if (b.wish_state < 0 || b.wish_state > 2)
        b.wish_state = 0;
    b.route = 0; // a route of node pointers means nothing after a load
    b.route_first = b.route_end = 0;
}

} // namespace

int UnitGuest::save(File& file)
{
    if (!Unit::save(file))
        return 0;
    // The pointer fields are replaced in a copy, so the live block keeps its route. In the file,
    // activity and opinions are only flags telling load which parts follow, in this order: record,
    // then list.
    UnitGuestBlock image = block;
    image.route = 0;
    image.activity = activity_record ? 1 : 0;
    image.opinions = opinions ? 1 : 0;
    if (!save_block(file, &image, sizeof image))
        return 0;
    if (activity_record && !activity_record->save(file))
        return 0;
    return !opinions || opinions->save(file) ? 1 : 0;
}

// Everything is read into locals first, and the guest's block, record and list are replaced only
// once all reads have succeeded. A part whose flag is 0 ends up empty, even if the guest had one
// before.
int UnitGuest::load(File& file)
{
    SavedUnit saved;
    UnitGuestBlock read{};
    if (!read_saved(file, saved) || !load_block(file, &read, sizeof read))
        return 0;
    // save writes 0 here, but a block with a route is followed by its list. It has to be read and
    // dropped, or the parts after it would be read from the wrong position.
    if (read.route) {
        Dynarr dropped(4, route_grow);
        if (!dropped.load(file))
            return 0;
    }
    std::unique_ptr<ActivityRecord> record;
    if (read.activity) {
        record = std::make_unique<ActivityRecord>();
        if (!record->load(file, saved.record.fields.unit_number))
            return 0;
    }
    std::unique_ptr<Dynarr> list;
    if (read.opinions) {
        // The header says what the list is before anything is taken.
        DynarrSavedHeader h{};
        const int32_t at = file.tell();
        // With count at most capacity and capacity at most 65536, the list size is bounded before
        // Dynarr allocates for it. The header is only peeked at: the seek goes back so that
        // Dynarr::load can read it itself.
        if (!file.read(&h, sizeof h) || h.element_size != 4 || h.count < 0 ||
            h.capacity < h.count || h.capacity > max_opinions)
            return 0;
        file.seek(at, 0);
        list = std::make_unique<Dynarr>(4, opinion_grow);
        if (!list->load(file))
            return 0;
    }
    settle(read);
    take_saved(saved);
    block = read;
    activity_record = std::move(record);
    opinions = std::move(list);
    return 1;
}

// ---- idle steps

int UnitGuest::process()
{
    if (action.kind != 0 || suspended_count > 0 || block.hold != 0)
        return 0;
    // Brings the activity up to date first, since the choices below depend on the record.
    sync_activity();
    if (action.kind == 0 && is_busy_state() && order_queue && !order_queue->busy() &&
        activity_record && activity_record->keep_full_duration == 0) {
        if (const Firm* f = current_firm()) {
            const Lift* l = f->get_lift(f->lift_at_cell(cell_x, cell_y));
            const Floor* here = floor_of();
            // The guest stands in a cell of a lift that is now at another level, so it is put back
            // by a warp instead of getting an idle order.
            if (l && here && l->current_floor != here->level) {
                warp_to_room();
                return 0;
            }
        }
    }
    // Past this point the guest either has a record with keep_full_duration 0 or is leaving;
    // others are done for this pass.
    if ((!activity_record || activity_record->keep_full_duration != 0) && !block.leaving)
        return 1;
    Room* room = room_list.get(room_at_position());
    if (!room) {
        idle_on_floor();
        return 1;
    }
    const Layout* l = layout_list.get(room->layout);
    const int32_t kind = l ? l->kind : 0;
    if (kind == 1) {
        idle_in_own_room(*room);
        return 1;
    }
    if (kind == 9) {
        // Areas are numbered from 1 and searched from the last. The first one holding the cell
        // decides: if it is of another kind than 20 or 21, the search stops and the guest idles as
        // in a plain room.
        for (int32_t n = room->area_count(); n >= 1; --n) {
            RoomArea* a = room->get_area(n);
            if (a && a->holds(cell_x, cell_y)) {
                if (a->kind == 20 || a->kind == 21) {
                    idle_in_area(*room, *a);
                    return 1;
                }
                break;
            }
        }
    }
    idle_in_room(*room);
    return 1;
}

// A companion takes over its leader's activity code; any other guest has its own record checked by
// is_over, whose result is not used here.
void UnitGuest::sync_activity()
{
    if (!block.admitted || block.leaving)
        return;
    if (is_companion()) {
        const UnitGuest* lead = leader();
        if (lead && activity_record && lead->activity_record) {
            const int32_t code = lead->activity_record->code;
            // A leader's code of 0 is not passed on, and an equal code is not set again on every
            // pass.
            if (code != 0 && code != activity_record->code)
                activity_record->set(code);
        }
        return;
    }
    if (activity_record)
        activity_record->is_over();
}

// Having no record counts as finished, and so does leaving, whatever the record's result says.
bool UnitGuest::activity_finished() const
{
    return !activity_record || activity_record->result != 0 || block.leaving;
}

int32_t UnitGuest::walk_to_free_spot(const Room& room, int32_t layout_area)
{
    D3DVECTOR at{};
    if (!order_queue || !room.random_free_position(at, layout_area))
        return 0;
    // The order takes whole coordinates, so fractions are cut towards zero: 12.9 becomes 12.
    return order_queue->add(this, ORDER_WALK, 1, 0, static_cast<int32_t>(at.x),
                            static_cast<int32_t>(at.y), static_cast<int32_t>(position.z), 1, 0, 0);
}

namespace {

// A seat of class 43, else one of class 11, used through its group-2
// place; 1 when an order was given.
int32_t use_seat(UnitGuest& g, int32_t item)
{
    Item* it = item_array.get(item);
    const int32_t n = it ? it->pick_interaction(2) : 0;
    return n ? (g.go_use_item(item, n, 0) ? 1 : 0) : 0;
}

} // namespace

void UnitGuest::idle_in_own_room(Room& room)
{
    // Goes on without a record, or with activity 47 once it is finished. A record with another
    // code stops it here, finished or not.
    if (activity_record && !(activity_record->code == 47 && activity_finished()))
        return;
    if (room.number != block.room || action.kind != 0 || !order_queue || order_queue->busy() ||
        hand2_busy())
        return;
    // The chosen number may name no item, so it is looked up before use; only then is class 11
    // tried.
    int32_t item = room.choose_item_of_class(43, 0);
    if (!item_array.get(item))
        item = room.choose_item_of_class(11, 0);
    if (item_array.get(item)) {
        // The result is ignored: a seat without a usable place gives no order and no walk instead,
        // and a later pass tries again.
        use_seat(*this, item);
        return;
    }
    walk_to_free_spot(room, 0);
}

void UnitGuest::idle_in_room(Room& room)
{
    // Unlike in its own room, activity 47 stops the idle step here even when it is finished.
    if ((activity_record && activity_record->code == 47) || !activity_finished() ||
        action.kind != 0 || !order_queue || order_queue->busy())
        return;
    // In rooms of type 2 to 4 the guest only walks and does not look for a seat. This comes before
    // the hand2_busy test, so a busy hand does not hold it back here; tries counts the walks
    // ordered.
    if (room.type_code >= 2 && room.type_code <= 4) {
        if (walk_to_free_spot(room, 0))
            ++action.tries;
        return;
    }
    if (hand2_busy())
        return;
    int32_t item = room.choose_item_of_class(43, 0);
    if (!item_array.get(item))
        item = room.choose_item_of_class(11, 0);
    if (item_array.get(item)) {
        use_seat(*this, item);
        return;
    }
    walk_to_free_spot(room, 0);
}

void UnitGuest::idle_in_area(Room& room, RoomArea& area)
{
    if ((activity_record && activity_record->code == 47) || !activity_finished() ||
        action.kind != 0 || !order_queue || order_queue->busy() || hand2_busy())
        return;
    if (area.kind != 20 && area.kind != 21)
        return;
    // In these areas the guest does not sit; the spot is limited to the area by passing its
    // layout_area, where the room steps pass 0.
    walk_to_free_spot(room, area.layout_area);
}

void UnitGuest::idle_on_floor()
{
    // This asks for the record's result directly and not through activity_finished, so leaving
    // alone does not let a guest with an open activity idle here.
    if ((activity_record && activity_record->result == 0) || action.kind != 0 || !order_queue ||
        order_queue->busy() || hand2_busy() || room_at_position() != 0)
        return;
    Floor* f = floor_of();
    if (!f)
        return;
    int32_t item = f->choose_free_item_of_class(43);
    if (!item_array.get(item))
        item = f->choose_free_item_of_class(11);
    if (item_array.get(item)) {
        use_seat(*this, item);
        return;
    }
    D3DVECTOR at{};
    if (f->random_free_position(at))
        order_queue->add(this, ORDER_WALK, 1, 0, static_cast<int32_t>(at.x),
                         static_cast<int32_t>(at.y), static_cast<int32_t>(position.z), 1, 0, 0);
}

// ---- what it holds

void UnitGuest::reset_state()
{
    // Three hands can be busy, while only the first two have a carried type and a held item to
    // clear below.
    for (int32_t n = 0; n < 3; ++n)
        if (UnitHand::is_busy(*this, n))
            UnitHand::drop(*this, n);
    // Row 0 means there are no earlier clothes to change back to.
    if (previous_clothes_row != 0)
        set_clothes(previous_clothes_row, 1);
    for (int32_t n = 0; n < 2; ++n) {
        set_carried_type(n, 0);
        clear_held(n);
    }
    set_movement_mode(0);
    set_clothes_colour(0);
    if (order_queue)
        order_queue->start_current(*this);
    end_all_actions();
}

namespace {

const BoneTree* tree_of(const ActorDef* d)
{
    return d && d->model ? d->model->bone_tree : nullptr;
}

} // namespace

// Moves the item attached in slot 2 along with the guest's bone 6 by copying the bone's position
// into the item's frame. If the item, its frame, the skeleton or the bone is missing, the item
// stays where it was.
void UnitGuest::update_held(void*)
{
    Item* sign = actor ? item_array.get(attachments[2].item) : nullptr;
    Frame* at = sign && sign->actor ? sign->actor->get_frame() : nullptr;
    if (!at)
        return;
    // A multi-part actor takes the skeleton of its last part that has one.
    const BoneTree* tree = nullptr;
    if (actor->multi_part) {
        for (int p = Actor::max_parts - 1; p >= 0 && !tree; --p)
            tree = tree_of(actor->part_defs[p]);
    } else {
        tree = tree_of(actor->def);
    }
    const int32_t i = tree ? tree->find_bone(6) : BoneTree::none;
    if (i < 0)
        return;
    const Frame* bone = nullptr;
    // The bone's frame lies in the actor itself for a multi-part actor and in the main plane
    // otherwise. The index comes from the skeleton, so it is checked against the count of the
    // array it is used on.
    if (actor->multi_part && actor->bones && i < actor->bone_count)
        bone = &actor->bones[i];
    else if (!actor->multi_part && actor->main_plane && actor->main_plane->frames &&
             i < actor->main_plane->frame_count)
        bone = &actor->main_plane->frames[i];
    if (!bone)
        return;
    // Only the translation row is copied, so the item keeps its own rotation and scale.
    at->local._41 = bone->world._41;
    at->local._42 = bone->world._42;
    at->local._43 = bone->world._43;
    at->dirty = 1;
    // Called after the new position is written, so the callback finds it in the frame.
    if (at->callback)
        at->callback(at->user_data);
}
