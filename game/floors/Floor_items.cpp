// Items and item sets on the open floor: placed from a checked template,
// handed to a room's layout, lifted, put down, moved with what stands on
// them, removed with their money, and the walls lined with decoration.
#include "floors/Floor.h"
#include "floors/FloorTables.h"
#include "floors/FloorWork.h"
#include "floors/PoolRole.h"

#include "en/GameClock.h"
#include "en3d/Actor.h"
#include "firms/FirmFile.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Opinion.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemCounters.h"
#include "items/ItemLeisure.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"

#include "ilib/Angle8.h"
#include "ilib/Dynarr.h"

#include <cmath>

namespace {

// Account numbers for move_money(): placing moves an item's cost from cash to buildings, removing
// moves it back. loss_on_removal is the expense account that takes the loss when an older item
// goes.
constexpr int32_t cash = 0;
constexpr int32_t buildings = 2;
constexpr int32_t loss_on_removal = 5;
constexpr int32_t lift_door_class = 24;
constexpr int32_t grid_class = 20;
constexpr int32_t decoration_type = 101;

// The letter decides how an item is treated here: 'I' items fill a window record, 'W' and 'I'
// items need a wall, and 'O' items go along with the surface they stand on. An unknown type gives
// 0, which matches none of them.
char letter_of(const Item& it)
{
    const ItemTypeRow* t = item_res.type_row(it.type_id());
    return t ? t->placement : 0;
}

// A surface takes the overlapping 'O' items with it when it is moved or removed.
bool is_surface(const Item& it)
{
    const ItemTypeRow* t = item_res.type_row(it.type_id());
    return t && (t->flags & 0x04) != 0;
}

// Books the same transfer for the firm and, if it has one, its group. A floor without a firm books
// nothing. Note the order: destination first, then source.
void move_money(const Floor& f, int32_t to, int32_t from, int32_t amount)
{
    Firm* firm = firm_list.get(f.firm);
    if (!firm)
        return;
    if (Group* g = group_list.get(firm->group))
        g->move_money(to, from, amount);
    firm->move_between_accounts(to, from, amount);
}

// A layout's template turned into the layout's own coordinates, and back.
class LayoutPlacement
{
public:
    // Overwrites the caller's template for as long as this object lives; the destructor puts the
    // saved fields back. The template must therefore outlive it, and code that needs floor
    // coordinates must wait until it is gone.
    LayoutPlacement(const Floor& f, const Room& r, Item& t) : item_(t)
    {
        x1_ = t.rect_x1, y1_ = t.rect_y1, x2_ = t.rect_x2, y2_ = t.rect_y2;
        dir_ = t.angle1;
        pos_ = t.position;
        int32_t lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
        float ldir = 0.0f;
        r.floor_to_layout(x1_, y1_, x2_, y2_, dir_ - f.direction, lx1, ly1, lx2, ly2, ldir);
        t.set_rect_fields(lx1, ly1, lx2, ly2);
        t.angle1 = ldir;
        // Centre of the cell rectangle, whose corners are inclusive and whose cells are 32 wide:
        // columns 2 to 3 give (2 + 3) * 16 + 16 = 96, the middle between 64 and 128. The height
        // becomes relative to the floor.
        t.position = {static_cast<float>((lx1 + lx2) * 16 + 16),
                      static_cast<float>((ly1 + ly2) * 16 + 16), pos_.z - f.position.z};
    }
    ~LayoutPlacement()
    {
        item_.set_rect_fields(x1_, y1_, x2_, y2_);
        item_.angle1 = dir_;
        item_.position = pos_;
    }

private:
    Item& item_;
    int32_t x1_, y1_, x2_, y2_;
    float dir_;
    D3DVECTOR pos_;
};

// The same for a set: its rectangle and direction.
class SetPlacement
{
public:
    SetPlacement(const Floor& f, const Room& r, ItemSet& s) : set_(s)
    {
        x1_ = s.x1, y1_ = s.y1, x2_ = s.x2, y2_ = s.y2;
        dir_ = s.angle1;
        floor_ = s.floor;
        int32_t lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0;
        float ldir = 0.0f;
        r.floor_to_layout(x1_, y1_, x2_, y2_, dir_ - f.direction, lx1, ly1, lx2, ly2, ldir);
        // While in layout coordinates the set belongs to the layout, not to a floor, so its floor
        // is cleared and the layout entered.
        s.set_floor_all(0);
        s.layout = r.layout;
        s.angle1 = ldir;
        s.x1 = lx1, s.y1 = ly1, s.x2 = lx2, s.y2 = ly2;
    }
    ~SetPlacement()
    {
        // Restores the saved floor, direction and rectangle. The layout is not saved but reset to
        // 0.
        set_.set_floor_all(floor_);
        set_.layout = 0;
        set_.angle1 = dir_;
        set_.x1 = x1_, set_.y1 = y1_, set_.x2 = x2_, set_.y2 = y2_;
    }

private:
    ItemSet& set_;
    int32_t x1_, y1_, x2_, y2_;
    float dir_;
    int32_t floor_;
};

// The number of slots comes from the set's definition and includes empty ones, so loops over it
// must check each member. An unknown definition gives 0 and the loops do nothing.
int32_t slot_count(const ItemSet& s)
{
    const ItemSetRow* row = item_set_res.row(s.def_number);
    return row ? row->members_held() : 0;
}

} // namespace

// ---- placing

int32_t Floor::place_item(Item& templ, bool charge)
{
    if (!allows_items())
        return 0;
    // The template is merely read; a new item is made from its definition and the place is copied
    // over. The result is the new item's number, or 0.
    const int32_t n = item_array.add_item(templ.def_number);
    Item* it = item_array.get(n);
    if (!it)
        return 0;
    it->floor = number;
    it->firm = firm;
    it->set_direction(templ.angle1);
    it->set_position(templ.position.x, templ.position.y, templ.position.z);
    it->set_rect_fields(templ.rect_x1, templ.rect_y1, templ.rect_x2, templ.rect_y2);
    // cells_marked records that the cells carry this item, so that they are marked once and
    // unmarked once. The rectangle must be set before this.
    if (it->type_flag() && !it->cells_marked) {
        mark_item_cells(it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2, n);
        it->cells_marked = 1;
    }
    if (it->class_id() == lift_door_class)
        inc_lift_door_count(it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2);
    // Makes sure the list exists before the number goes into it.
    make_lists();
    items->add(&n);
    register_pool_item(*it);
    if (letter_of(*it) == 'I') {
        // A window record already at this cell is reused, otherwise one is added. Record numbers
        // start at 1, hence the - 1 for the array.
        int32_t w = window_at(it->rect_x1, it->rect_y1);
        if (!w)
            w = add_window();
        FloorWindow& rec = windows[w - 1];
        rec = {it->rect_x1, it->rect_y1, it->rect_x2, it->rect_y2, it->angle1, n};
    }
    floor_work::item_world_sector(*it, templ.sector_link.sector);
    if (shown)
        it->load_model();
    // Front desks side by side work as one desk of that many places.
    if (it->class_id() == grid_class) {
        // Runs after the item has joined the floor's list. With a count of 3 the new desk gets
        // mode 3; counts below 2 or above 4 leave the mode as it is, and desks placed earlier are
        // not touched here.
        const int32_t k = count_items_of_class(grid_class);
        if (auto* desk = dynamic_cast<ItemFrontDesk*>(it); desk && k >= 2 && k <= 4)
            desk->set_mode(k);
    }
    // The placed hook: a staffed item hires its staff now.
    it->add_staff();
    if (row_kind() != FloorRow::kind_land)
        OpinionList::item_added(it->def_number, firm, 0, 0);
    if (charge)
        if (const ItemDef* d = it->def())
            move_money(*this, buildings, cash, d->cost);
    // Has to follow load_model(). An item placed after the reflection was switched on gets the
    // flag here that mark_reflected_actors() gave to the others.
    if (reflection_texture && it->actor)
        it->actor->set_part_value(1, 1, false);
    return n;
}

int32_t Floor::place_item_checked(Item& templ, int32_t room)
{
    if (!allows_items())
        return 0;
    // Windows belong to the floor's wall, so they bypass the room's layout. This path returns the
    // item number while the layout path returns 1; callers can rely on no more than zero or
    // non-zero.
    if (letter_of(templ) == 'I')
        return place_item(templ, true);
    Room* r = room_list.get(room);
    Layout* l = r ? layout_list.get(r->layout) : nullptr;
    if (!r || !l)
        return 0;
    // Needed for its lifetime alone: the template is in layout coordinates during add_item() and
    // back in floor coordinates on return.
    LayoutPlacement turned(*this, *r, templ);
    l->add_item(templ);
    return 1;
}

int32_t Floor::add_item_set(ItemSet& templ)
{
    if (!allows_items())
        return 0;
    const int32_t s = item_set_array.add_set(templ.def_number);
    ItemSet* set = item_set_array.get(s);
    if (!set)
        return 0;
    add_item_set_number(s);
    set->set_floor_all(number);
    set->angle1 = templ.angle1;
    set->set_rect(templ.x1, templ.y1, templ.x2, templ.y2);
    const int32_t slots = slot_count(templ);
    for (int32_t i = 0; i < slots; ++i) {
        // Empty slots are skipped without closing the gap, so member i of the new set matches
        // member i of the template.
        Item* t = item_array.get(templ.items[i]);
        if (!t)
            continue;
        // Each member is placed and paid for like a single item. If placing fails, the slot gets
        // 0.
        const int32_t n = place_item(*t, true);
        set->set_item(i, n);
        if (Item* placed = item_array.get(n))
            placed->item_set = s;
    }
    if (row_kind() != FloorRow::kind_land)
        OpinionList::set_added(templ.def_number, firm, 0, 0);
    return 1;
}

int32_t Floor::add_item_set_in_room(ItemSet& templ, int32_t room)
{
    Room* r = room_list.get(room);
    Layout* l = r ? layout_list.get(r->layout) : nullptr;
    // The room, its layout and the floor's permission are all checked before the template is
    // turned, so a refusal leaves it untouched.
    if (!allows_items() || !r || !l)
        return 0;
    SetPlacement turned(*this, *r, templ);
    l->add_item_set(templ);
    return 1;
}

int32_t Floor::apply_item_settings(Item& item, uint32_t flags)
{
    if (!allows_items())
        return 0;
    Layout* l = layout_list.get(item.layout);
    // An item outside any layout takes the settings directly. One that belongs to a layout is
    // changed through the layout's source item, which the layout then applies.
    if (!l) {
        item.apply_settings(flags);
        return 1;
    }
    if (Item* source = item_array.get(l->source_item_of(item))) {
        source->copy_settings_from(&item, flags);
        l->apply_item_setting(*source, flags);
    }
    return 1;
}

// ---- removing

int32_t Floor::remove_item(Item& item)
{
    if (!allows_items())
        return 0;
    // Read now because the item is gone by the time the day is compared. The same holds for its
    // number and cost below.
    const int32_t made = item.creation_day;
    // A layout's item is removed through its source in the layout; cells, lists and money are not
    // handled on this path.
    if (Layout* l = layout_list.get(item.layout)) {
        if (Item* source = item_array.get(l->source_item_of(item)))
            l->remove_item(*source);
        return 1;
    }
    const int32_t n = item.number;
    if (is_surface(item)) {
        // Things standing on a surface go first, while its rectangle can still be compared.
        // Counting down keeps the entries not yet visited in their places as the list shrinks.
        for (int32_t k = item_count(); k >= 1; --k) {
            Item* o = get_item(k);
            if (o && o != &item && letter_of(*o) == 'O' && item.overlaps_item(*o))
                remove_item(*o);
        }
    }
    if (item.type_flag() && item.cells_marked) {
        unmark_item_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2, n);
        item.cells_marked = 0;
    }
    if (item.class_id() == lift_door_class)
        dec_lift_door_count(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2);
    if (letter_of(item) == 'I')
        remove_window(n);
    // Must come before the item is removed from the array, because its pool role is worked out
    // from the item itself.
    unregister_pool_item(item);
    const int32_t cost = item.def() ? item.def()->cost : 0;
    item_array.remove_item(n);
    // List positions start at 1, and 0 means the number is not in the list.
    if (const int32_t at = item_index(n))
        items->remove(at);
    move_money(*this, cash, buildings, cost);
    // The full cost goes back to cash, but from the day after placing half of it is booked as a
    // loss: an item of 1001 returns 1001 and costs 500. Removed on the same day, it costs nothing.
    if (made != game_clock.day) {
        Firm* f = firm_list.get(firm);
        if (f) {
            if (Group* g = group_list.get(f->group))
                g->remove_money(loss_on_removal, cost / 2);
            f->add_expense(loss_on_removal, cost / 2);
        }
    }
    return 1;
}

int32_t Floor::remove_item_set(ItemSet& set)
{
    if (!allows_items())
        return 0;
    if (Layout* l = layout_list.get(set.layout)) {
        if (const int32_t source = l->source_set_of(set))
            l->remove_item_set(source);
        return 1;
    }
    const int32_t s = set.number;
    const int32_t slots = slot_count(set);
    // Members go through remove_item(), so each settles its own cells and money and takes along
    // what stands on it.
    for (int32_t i = 0; i < slots; ++i)
        if (Item* it = item_array.get(set.items[i]))
            remove_item(*it);
    // Uses the saved number: the floor's list forgets the set first, then the array removes it,
    // after which the reference must not be used.
    forget_item_set(s);
    item_set_array.remove_set(s);
    return 1;
}

void Floor::remove_all_items()
{
    // Sets go first, so their members leave together with them; what remains for the loop below is
    // single items.
    for (int32_t k = item_set_count(); k >= 1; --k) {
        if (ItemSet* s = get_item_set(k))
            remove_item_set(*s);
        else if (item_sets && k <= item_sets->count())
            item_sets->remove(k);
    }
    // Until the list is empty: a removal may take others with it, and an
    // entry naming no item any more only leaves the list.
    while (item_count() > 0) {
        const int32_t last = item_count();
        Item* it = get_item(last);
        if (it)
            remove_item(*it);
        // An unchanged count means remove_item() left the list alone, as it does for a layout's
        // item. Dropping the entry by hand makes sure the loop ends.
        if (item_count() == last)
            items->remove(last);
    }
}

// ---- lifting and moving

int32_t Floor::pick_up_item(Item& item)
{
    if (item.picked_up)
        return 1;
    item.on_firm_closed();
    // While lifted, an item keeps its old place: the cells are reserved before the marks are taken
    // off, so there is no moment in between when they count as free.
    if (item.type_flag() && item.cells_marked) {
        if (!item.cells_reserved) {
            occupy_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2);
            item.cells_reserved = 1;
        }
        unmark_item_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2, item.number);
        item.cells_marked = 0;
    }
    item.set_highlight(true);
    return 1;
}

int32_t Floor::put_down_item(Item& item)
{
    if (!item.picked_up)
        return 1;
    const Firm* f = firm_list.get(firm);
    // Lifting told the item that the firm closed; it hears of an opening here just if the firm is
    // really open.
    if (f && f->is_open())
        item.on_firm_opened();
    // The reverse of pick_up_item(): the reservation goes before the marks return. Both use the
    // item's current rectangle, so a move must release the reservation before it changes that
    // rectangle.
    if (item.type_flag() && !item.cells_marked) {
        if (item.cells_reserved) {
            release_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2);
            item.cells_reserved = 0;
        }
        mark_item_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2, item.number);
        item.cells_marked = 1;
    }
    item.set_highlight(false);
    return 1;
}

namespace {

// Carries one item C along with a moved item: turned by r about the moved
// item's old centre onto its new one, or shifted by d.
void carry(Floor& f, Item& c, const Item& moved, const Item& templ, const D3DVECTOR& d, float r)
{
    // A throwaway item of the same definition serves as the template that move_item() expects; the
    // carried item itself is what moves.
    floor_work::TempItem temp(c.def_number);
    Item* t = temp.get();
    if (!t)
        return;
    t->floor = f.number;
    // Brings the sum back into one full turn: 6.0 + 1.0 = 7.0 becomes 0.7168. One step is enough
    // as long as both angles lie within a turn.
    float dir = c.angle1 + r;
    if (dir < 0.0f)
        dir += 6.2832f;
    else if (dir >= 6.2832f)
        dir -= 6.2832f;
    t->angle1 = dir;
    D3DVECTOR p = c.position;
    // Without a turn the item is just shifted, which avoids the rounding of the coarse Angle8
    // steps, 64 to a quarter turn.
    if (r == 0.0f) {
        p.x += d.x, p.y += d.y;
    } else {
        Angle8 a;
        a.from_radians(r);
        // Relies on the moved item still standing at its old place. With a quarter turn, an item
        // 32 to the x side (ox = 32, oy = 0) ends up 32 to the y side of the new centre.
        const float ox = c.position.x - moved.position.x;
        const float oy = c.position.y - moved.position.y;
        p.x = templ.position.x + ox * a.cos() - oy * a.sin();
        p.y = templ.position.y + ox * a.sin() + oy * a.cos();
    }
    // The carried item keeps its own height; the height difference in d is not applied.
    p.z = c.position.z;
    const ItemDef* def = c.def();
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    f.item_cell_rect(p, dir, c.scale, def ? std::trunc(def->box[3]) : 0.0f,
                     def ? std::trunc(def->box[4]) : 0.0f, x1, y1, x2, y2);
    t->position = p;
    t->set_rect_fields(x1, y1, x2, y2);
    // Goes through the full move, so a carried item that is a surface or stage itself brings its
    // own load along.
    f.move_item(c, *t);
}

} // namespace

int32_t Floor::move_item(Item& item, Item& templ)
{
    if (!allows_items())
        return 0;
    // Shift and turn are taken before anything changes, since the item's own fields are
    // overwritten below.
    const D3DVECTOR d{templ.position.x - item.position.x, templ.position.y - item.position.y,
                      templ.position.z - item.position.z};
    const float r = templ.angle1 - item.angle1;
    // Carried items move before the surface does, because overlaps_item() and carry() need its old
    // rectangle and position. Members of a set are left out here; move_item_set() moves them by
    // their own templates.
    if (is_surface(item)) {
        for (int32_t k = item_count(); k >= 1; --k) {
            Item* c = get_item(k);
            if (c && c != &item && !item_set_array.get(c->item_set) && letter_of(*c) == 'O' &&
                item.overlaps_item(*c))
                carry(*this, *c, item, templ, d, r);
        }
    }
    // A carrier (the stages of class 97) takes its linked items along.
    const ItemTypeRow* t = item_res.type_row(item.type_id());
    auto* stage = t && t->class_id == 97 ? dynamic_cast<ItemStage*>(&item) : nullptr;
    // For anything but a stage with linked items the count is 0 and the loop does not run.
    for (int32_t k = stage && stage->props ? stage->props->count() : 0; k >= 1; --k) {
        Item* c = item_array.get(Floor::list_entry(stage->props.get(), k));
        if (c && c != &item && !item_set_array.get(c->item_set))
            carry(*this, *c, item, templ, d, r);
    }
    pick_up_item(item);
    item.set_direction(templ.angle1);
    // The item is taken out of its sector before its position changes and linked to the floor's
    // world sector afterwards.
    floor_work::item_world_sector(item, nullptr);
    item.set_position(templ.position.x, templ.position.y, templ.position.z);
    floor_work::item_world_sector(item, world_sector);
    if (shown)
        item.set_position(templ.position.x, templ.position.y, templ.position.z);
    // pick_up_item() reserved the old cells, so they must be released with the old rectangle.
    // After set_rect_fields() the wrong cells would be freed; put_down_item() then just marks the
    // new ones.
    if (item.cells_reserved) {
        release_cells(item.rect_x1, item.rect_y1, item.rect_x2, item.rect_y2);
        item.cells_reserved = 0;
    }
    item.set_rect_fields(templ.rect_x1, templ.rect_y1, templ.rect_x2, templ.rect_y2);
    put_down_item(item);
    // The window record holds its own copy of rectangle and direction and has to follow the item.
    if (letter_of(item) == 'I')
        if (const int32_t w = window_of_item(item.number)) {
            FloorWindow& rec = windows[w - 1];
            rec.x1 = item.rect_x1, rec.y1 = item.rect_y1, rec.x2 = item.rect_x2;
            rec.y2 = item.rect_y2, rec.direction = item.angle1;
        }
    // Leaving and joining again hands the pool the item at its new place.
    unregister_pool_item(item);
    register_pool_item(item);
    return 1;
}

int32_t Floor::move_item_in_room(Item& item, Item& templ, int32_t room)
{
    Room* r = room_list.get(room);
    Layout* l = r ? layout_list.get(r->layout) : nullptr;
    if (!allows_items() || !r || !l)
        return 0;
    // Just the template is turned. The item is passed on as it stands, and the layout carries out
    // the move.
    LayoutPlacement turned(*this, *r, templ);
    l->move_item(item, templ);
    return 1;
}

int32_t Floor::move_item_set(ItemSet& set, ItemSet& templ)
{
    if (!allows_items())
        return 0;
    // Members are paired slot by slot, and the slot count comes from the set being moved, so the
    // template must be of the same definition. A pair with a missing side is skipped.
    const int32_t slots = slot_count(set);
    for (int32_t i = 0; i < slots; ++i) {
        Item* a = item_array.get(set.items[i]);
        Item* b = item_array.get(templ.items[i]);
        if (a && b)
            move_item(*a, *b);
    }
    set.angle1 = templ.angle1;
    set.set_rect(templ.x1, templ.y1, templ.x2, templ.y2);
    return 1;
}

int32_t Floor::move_item_set_in_room(ItemSet& set, ItemSet& templ, int32_t room)
{
    Room* r = room_list.get(room);
    Layout* l = r ? layout_list.get(r->layout) : nullptr;
    if (!allows_items() || !r || !l)
        return 0;
    SetPlacement turned(*this, *r, templ);
    l->move_item_set(set, templ);
    templ.set_floor_all(number);
    return 1;
}

// ---- walls

void Floor::drop_loose_wall_items()
{
    // Wall items and windows must pass both wall checks, or they are removed as by hand, money
    // included. Counting down tolerates the removals.
    for (int32_t k = item_count(); k >= 1; --k) {
        Item* it = get_item(k);
        if (!it)
            continue;
        const char letter = letter_of(*it);
        if ((letter == 'W' || letter == 'I') &&
            (!check_on_wall(*it) || !check_wall_item_sides(*it)))
            remove_item(*it);
    }
}

void Floor::decorate_walls(int32_t def)
{
    // Definition 0 clears the decoration instead of adding any, and it removes all items of that
    // type, however they were placed.
    if (def == 0) {
        for (int32_t k = item_count(); k >= 1; --k)
            if (Item* it = get_item(k); it && it->type_id() == decoration_type)
                remove_item(*it);
        return;
    }
    floor_work::TempItem temp(def);
    Item* t = temp.get();
    if (!t)
        return;
    t->floor = number;
    // One pass for each way a wall can face: the item's quarter turn relative to the floor,
    // whether the runs go along columns or rows, and on which side of the wall the open cell must
    // lie.
    struct Pass
    {
        int quarter;
        bool columns;
        int32_t side;
    };
    static const Pass passes[4] = {{0, true, 1}, {2, true, -1}, {1, false, 1}, {3, false, -1}};
    for (const Pass& p : passes) {
        Angle8 a;
        a.from_radians(direction);
        // 64 steps of Angle8 make a quarter turn, so quarter 3 adds 192 steps, or 270 degrees, to
        // the floor's direction.
        t->angle1 = a.add(Angle8(p.quarter * 64)).to_radians();
        p.columns ? decorate_columns(*t, p.side) : decorate_rows(*t, p.side);
    }
}

namespace {

// One run of qualifying wall cells ended: k places spaced evenly in it.
void decorate_run(Floor& f, Item& t, int32_t n, int32_t start, int32_t line, bool columns)
{
    if (n <= 19)
        return;
    // One item per full 20 cells, spread so that gaps remain at both ends. A run of 50 gives k = 2
    // and q = 16, so items at start + 16 and start + 32; a run of 20 gives one at start + 10; 19
    // or fewer get none.
    const int32_t k = n / 20;
    const int32_t q = n / (k + 1);
    const float tall = t.def() ? t.def()->tall : 0.0f;
    int32_t at = start + q;
    for (int32_t i = 0; i < k; ++i, at += q) {
        const int32_t x = columns ? line : at;
        const int32_t y = columns ? at : line;
        t.set_rect_fields(x, y, x, y);
        float wx = 0.0f;
        float wy = 0.0f;
        f.grid_to_world(static_cast<float>(x), static_cast<float>(y), wx, wy);
        t.position = {wx, wy, f.position.z + tall};
        // A place that fails the check is left empty, with no attempt beside it. The template can
        // be used again for the next place, as place_item() makes a new item.
        if (f.check_item_position(t, false, false))
            f.place_item(t, true);
    }
}

bool qualifies(const Floor& f, int32_t x, int32_t y, int32_t nx, int32_t ny)
{
    // True for a wall cell whose neighbour on the given side is open floor: present in the grid,
    // neither wall nor void, and not inside a room. Decoration thus goes on walls facing the space
    // outside the rooms.
    const FloorGridCell* c = f.get_grid_cell(x, y);
    const FloorGridCell* n = f.get_grid_cell(nx, ny);
    return c && c->is_wall() && n && !n->is_wall() && n->get(FloorGridCell::in_room) == 0 &&
           n->kind() != FloorGridCell::kind_void;
}

} // namespace

void Floor::decorate_columns(Item& templ, int32_t side)
{
    for (int32_t x = 0; x < width; ++x) {
        int32_t n = 0;
        int32_t start = 0;
        for (int32_t y = 0; y < height; ++y) {
            if (qualifies(*this, x, y, x + side, y)) {
                // The first cell of a run fixes its start; the count then grows until a cell fails
                // the test.
                if (n++ == 0)
                    start = y;
                continue;
            }
            // Also reached with n = 0 for cells outside any run, which decorate_run() turns away
            // at once.
            decorate_run(*this, templ, n, start, x, true);
            n = 0;
        }
    }
}

void Floor::decorate_rows(Item& templ, int32_t side)
{
    for (int32_t y = 0; y < height; ++y) {
        int32_t n = 0;
        int32_t start = 0;
        for (int32_t x = 0; x < width; ++x) {
            // The same scan with the axes swapped: the run goes along x, and the neighbour is
            // looked for one row above or below.
            if (qualifies(*this, x, y, x, y + side)) {
                if (n++ == 0)
                    start = x;
                continue;
            }
            decorate_run(*this, templ, n, start, y, false);
            n = 0;
        }
    }
}

// ---- the floor's pool

namespace {} // namespace

int32_t Floor::register_pool_item(const Item& item)
{
    Pool* p = pool_sys.get(pool);
    // Most callers ignore the result: without a pool, or for an item with no role in one, nothing
    // happens and 0 comes back.
    const PoolRole role = pool_role(item);
    if (!p || role == PoolRole::none)
        return 0;
    role == PoolRole::facility ? p->add_facility(item) : p->add_edge_item(item);
    return 1;
}

int32_t Floor::unregister_pool_item(const Item& item)
{
    Pool* p = pool_sys.get(pool);
    // The role is worked out afresh rather than remembered, so it must come out as it did on
    // registering for the item to be taken from the right list.
    const PoolRole role = pool_role(item);
    if (!p || role == PoolRole::none)
        return 0;
    role == PoolRole::facility ? p->remove_facility(item) : p->remove_edge_item(item);
    return 1;
}
