// Editing a layout in its own cells: items, item sets, areas and its size.
// Each edit is checked against the layout and repeated in every room built
// from it, so all rooms of one design hold the same things.
#include "rooms/Layout.h"
#include "rooms/LayoutItemGrid.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomTables.h"
#include "rooms/RoomWork.h"

#include "firms/FirmList.h"
#include "firms/Opinion.h"
#include "flow/Game.h"
#include "grounds/Pool.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "tables/FirmDefTables.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <typeinfo>

using room_work::is_surface;
using room_work::is_wall_bound;
using room_work::letter_of;
using room_work::steps_of;

namespace {

using floor_work::refuse;

bool is_door(const Item& it)
{
    return letter_of(it) == 'D';
}

bool list_b(const Item& it)
{
    const ItemDef* d = it.def();
    return d && d->check_with_wall_items();
}

bool list_a(const Item& it)
{
    const ItemDef* d = it.def();
    return d && d->check_with_ceiling_items();
}

bool meets(const Item& it, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return rects_meet(it.rect_x1, it.rect_y1, it.rect_x2, it.rect_y2, x1, y1, x2, y2);
}

bool meets_inside(const Item& it, const LayoutArea& a)
{
    return a.x2 - a.x1 >= 2 && a.y2 - a.y1 >= 2 &&
           meets(it, a.x1 + 1, a.y1 + 1, a.x2 - 1, a.y2 - 1);
}

bool lies_inside(const Item& it, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    return it.rect_x1 >= x1 && it.rect_x2 <= x2 && it.rect_y1 >= y1 && it.rect_y2 <= y2;
}

int32_t extent_x(const Item& it)
{
    const ItemDef* d = it.def();
    return d ? static_cast<int32_t>(d->extent_x(steps_of(it.angle1), it.scale)) : 1;
}

int32_t extent_y(const Item& it)
{
    const ItemDef* d = it.def();
    return d ? static_cast<int32_t>(d->extent_y(steps_of(it.angle1), it.scale)) : 1;
}

// The centre of a rectangle of layout cells, in layout world units.
void centre_on_rect(Item& it)
{
    it.position.x = static_cast<float>((it.rect_x1 + it.rect_x2) * 16 + 16);
    it.position.y = static_cast<float>((it.rect_y1 + it.rect_y2) * 16 + 16);
}

// A value copy of an item outside the item list: definition, cells,
// direction, position, area and layout.
std::unique_ptr<Item> copy_of_item(const Item& it)
{
    std::unique_ptr<Item> c(ItemArray::create_item(it.def_number));
    c->init(it.def_number);
    c->set_rect_fields(it.rect_x1, it.rect_y1, it.rect_x2, it.rect_y2);
    c->angle1 = it.angle1;
    c->position = it.position;
    c->scale = it.scale;
    c->room_area = it.room_area;
    c->layout = it.layout;
    return c;
}

// A room's own version of a layout set's placement, kept on the set itself
// while the room works on it, then given back.
class SetInRoom
{
public:
    SetInRoom(ItemSet& s, const Room& r) : set_(s)
    {
        x1_ = s.x1, y1_ = s.y1, x2_ = s.x2, y2_ = s.y2;
        dir_ = s.angle1;
        floor_ = s.floor;
        layout_ = s.layout;
        int32_t fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0;
        float turned = 0.0f;
        r.layout_to_floor(x1_, y1_, x2_, y2_, dir_, fx1, fy1, fx2, fy2, turned);
        const Floor* f = r.floor_of();
        Angle8 a;
        a.from_radians(turned);
        s.angle1 = a.add(Angle8(steps_of(f ? f->direction : 0.0f))).to_radians();
        s.set_floor_all(r.floor);
        s.layout = 0;
        s.set_rect(fx1, fy1, fx2, fy2);
    }
    ~SetInRoom()
    {
        set_.angle1 = dir_;
        set_.set_floor_all(floor_);
        set_.layout = layout_;
        set_.set_rect(x1_, y1_, x2_, y2_);
    }

private:
    ItemSet& set_;
    int32_t x1_, y1_, x2_, y2_;
    float dir_;
    int32_t floor_, layout_;
};

int32_t set_slots(const ItemSet& s)
{
    const ItemSetRow* row = item_set_res.row(s.def_number);
    return row ? row->members_held() : 0;
}

// The layout's items a check looks at: every one, the last first, or
// while a reader places many, those the grid finds near the item. Each
// loop over them only asks whether one refuses, which no order changes.
// What the checks ask of a definition comes from the grid's table then.
class NearItems
{
public:
    NearItems(const Layout& l, LayoutItemGrid* grid) : layout_(l), grid_(grid) {}
    // The grid's items near the item, or none when no other item of the
    // layout could refuse it; without a grid, every item.
    void gather(const Item& item, bool wanted)
    {
        static const std::vector<Item*> none;
        if (grid_)
            near_ = wanted ? &grid_->near(item) : &none;
    }
    int32_t size() const
    {
        return near_ ? static_cast<int32_t>(near_->size()) : layout_.item_count();
    }
    Item* operator[](int32_t i) const
    {
        return near_ ? (*near_)[static_cast<size_t>(i)]
                     : layout_.get_item(layout_.item_count() - i);
    }
    char letter(const Item& o) const { return grid_ ? grid_->facts(o).letter : letter_of(o); }
    bool wall_bound(const Item& o) const
    {
        const char l = letter(o);
        return l == 'W' || l == 'I' || l == 'D';
    }
    bool in_a(const Item& o) const { return grid_ ? grid_->facts(o).ceiling : list_a(o); }
    bool in_b(const Item& o) const { return grid_ ? grid_->facts(o).wall : list_b(o); }
    // The type flag, which the plain item takes from its definition.
    bool flagged(Item& o) const
    {
        return grid_ && typeid(o) == typeid(Item) ? grid_->facts(o).standing : o.type_flag();
    }

private:
    const Layout& layout_;
    LayoutItemGrid* grid_;
    const std::vector<Item*>* near_ = nullptr;
};

} // namespace

Layout::BulkPlacement::BulkPlacement(Layout* l)
{
    if (l && !l->placing_) {
        layout_ = l;
        l->placing_ = std::make_unique<LayoutItemGrid>(*l);
    }
}

Layout::BulkPlacement::~BulkPlacement()
{
    if (layout_)
        layout_->placing_.reset();
}

// ---- checking an item's position

bool Layout::check_item_position(Item& item, int32_t area, bool skip_kind, bool relaxed)
{
    const LayoutItemGrid::Facts mine =
        placing_ ? placing_->facts(item) : LayoutItemGrid::facts_of(item);
    const ItemTypeRow* t = mine.type;
    const int32_t type = mine.type_id;
    if (!t || type == 210 || type == 211 || type == 212)
        return false;
    const LayoutArea* a = layout_area_list.get(area);
    if (!skip_kind && !item_type_allows_room(*t, a ? a->kind : kind))
        return false;
    const bool wall_bound = mine.letter == 'W' || mine.letter == 'I' || mine.letter == 'D';
    if (wall_bound && enclosure == open)
        return false;
    const uint8_t dir = steps_of(item.angle1);
    NearItems near(*this, placing_.get());
    // Only a wall item, one of the wall or ceiling lists, a ceiling item or
    // one without the type flag can be refused by another item here.
    const bool flag = !relaxed && near.flagged(item);
    near.gather(item, wall_bound ||
                          (!relaxed && (mine.wall || mine.ceiling || mine.letter == 'C' || !flag)));
    if (wall_bound) {
        for (int32_t i = 0; i < near.size(); ++i) {
            const Item* o = near[i];
            if (!o || o == &item || o->picked_up || !near.wall_bound(*o) ||
                !item.overlaps_item2(*o))
                continue;
            if (mine.letter == 'D' || steps_of(o->angle1) == dir)
                return refuse("AnotherObject");
        }
    }
    if (!relaxed) {
        if (a) {
            if (!lies_inside(item, a->x1, a->y1, a->x2, a->y2))
                return refuse("OutsideSubRoomArea");
        } else {
            for (int32_t n = area_count(); n >= 1; --n)
                if (const LayoutArea* o = get_area(n); o && meets_inside(item, *o))
                    return refuse("InsideSubRoomArea");
        }
    }
    if (wall_bound) {
        // The front: the rectangle moved one cell the way the item faces.
        int32_t dx = 0, dy = 0;
        room_work::front_step(dir, dx, dy);
        const int32_t fx1 = item.rect_x1 + dx, fy1 = item.rect_y1 + dy;
        const int32_t fx2 = item.rect_x2 + dx, fy2 = item.rect_y2 + dy;
        const bool door = mine.letter == 'D';
        auto front_fails = [&](const char* door_key) {
            if (door)
                return refuse(door_key);
            if (game.help_text[0] == 0)
                refuse("WallNotSelectedArea");
            return false;
        };
        if (fx1 < 1 || fx2 > width - 1 || fy1 < 1 || fy2 > height - 1)
            return front_fails("DoorNotWithOtherRoom");
        if (a) {
            if (!(fx1 >= a->x1 + 1 && fx2 <= a->x2 - 1 && fy1 >= a->y1 + 1 && fy2 <= a->y2 - 1))
                return front_fails("DoorNotWithSubRoom");
        } else {
            for (int32_t n = area_count(); n >= 1; --n) {
                const LayoutArea* o = get_area(n);
                if (o && o->x2 - o->x1 >= 2 && o->y2 - o->y1 >= 2 &&
                    rects_meet(fx1, fy1, fx2, fy2, o->x1 + 1, o->y1 + 1, o->x2 - 1, o->y2 - 1))
                    return front_fails("DoorNotWithSubRoom");
            }
        }
        for (int32_t i = 0; i < near.size(); ++i) {
            const Item* o = near[i];
            if (o && o != &item && near.in_b(*o) && meets(*o, fx1, fy1, fx2, fy2)) {
                if (door)
                    return refuse("WallIBlockFloorI");
                refuse("WallIBlockFloorI");
                return false;
            }
        }
    }
    if (!relaxed && mine.wall) {
        // No wall item of the same area may face the item from a side.
        for (int32_t i = 0; i < near.size(); ++i) {
            const Item* o = near[i];
            if (!o || o == &item || near.letter(*o) != 'W' || o->room_area != item.room_area)
                continue;
            const uint8_t od = steps_of(o->angle1);
            const int32_t x1 = item.rect_x1, y1 = item.rect_y1, x2 = item.rect_x2,
                          y2 = item.rect_y2;
            if ((od == 0 && meets(*o, x1 - 1, y1, x1 - 1, y2)) ||
                (od == 128 && meets(*o, x2 + 1, y1, x2 + 1, y2)) ||
                (od == 64 && meets(*o, x1, y1 - 1, x2, y1 - 1)) ||
                (od == 192 && meets(*o, x1, y2 + 1, x2, y2 + 1)))
                return refuse("BlockItemOnWall");
        }
    }
    if (!relaxed) {
        const char letter = mine.letter;
        const bool in_a = mine.ceiling;
        for (int32_t i = 0; i < near.size(); ++i) {
            Item* o = near[i];
            if (!o || o == &item || o->picked_up)
                continue;
            const char ol = near.letter(*o);
            if (in_a && ol == 'C' && item.overlaps_item(*o))
                return refuse("AnotherObject");
            if (letter == 'C' && near.in_a(*o) && item.overlaps_item(*o))
                return refuse("AnotherObject");
            if (!flag && ol == letter && o->room_area == item.room_area && !near.flagged(*o) &&
                item.overlaps_item2(*o))
                return refuse("AnotherObject");
        }
    }
    // Every room of the layout checks the item on its own floor.
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        if (!r)
            continue;
        room_work::ItemInRoom copy(item, *r);
        if (!copy.get())
            return false;
        const RoomArea* ra = area ? r->find_area(area) : nullptr;
        if (!r->check_item_position(*copy.get(), ra ? ra->number : 0, relaxed))
            return false;
    }
    return true;
}

// ---- items

int32_t Layout::add_item(Item& templ)
{
    const int32_t n = item_array.add_item(templ.def_number);
    Item* it = item_array.get(n);
    if (!it)
        return 0;
    it->set_direction(templ.angle1);
    it->set_rect_fields(templ.rect_x1, templ.rect_y1, templ.rect_x2, templ.rect_y2);
    it->layout = number;
    it->set_position(templ.position.x, templ.position.y, templ.position.z);
    it->room_area = templ.room_area;
    add_item_number(n);
    for (int32_t k = room_count(); k >= 1; --k) {
        Room* r = get_room(k);
        if (!r)
            continue;
        room_work::ItemInRoom temp(*it, *r);
        if (!temp.get())
            continue;
        if (Item* copy = item_array.get(r->add_item(*temp.get())))
            copy->layout_placed = n;
    }
    OpinionList::item_added(it->def_number, firm, number, it->room_area);
    return n;
}

int32_t Layout::add_item_set(ItemSet& templ)
{
    const int32_t s = item_set_array.add_set(templ.def_number);
    ItemSet* set = item_set_array.get(s);
    if (!set)
        return 0;
    set->layout = number;
    set->set_area_all(templ.room_area);
    set->angle1 = templ.angle1;
    add_item_set_number(s);
    const int32_t slots = set_slots(*set);
    for (int32_t i = 0; i < slots; ++i) {
        const Item* t = item_array.get(templ.items[i]);
        if (!t)
            continue;
        const int32_t n = item_array.add_item(t->def_number);
        Item* it = item_array.get(n);
        if (!it)
            continue;
        it->set_direction(t->angle1);
        it->set_rect_fields(t->rect_x1, t->rect_y1, t->rect_x2, t->rect_y2);
        it->set_position(t->position.x, t->position.y, t->position.z);
        it->layout = number;
        it->room_area = templ.room_area;
        it->item_set = s;
        set->set_item(i, n);
        add_item_number(n);
        OpinionList::item_added(it->def_number, firm, number, it->room_area);
    }
    set->set_rect(templ.x1, templ.y1, templ.x2, templ.y2);
    for (int32_t k = room_count(); k >= 1; --k) {
        Room* r = get_room(k);
        if (!r)
            continue;
        int32_t own = 0;
        {
            SetInRoom turned(templ, *r);
            own = r->add_item_set(templ);
        }
        ItemSet* copy = item_set_array.get(own);
        if (!copy)
            continue;
        copy->layout_source = s;
        for (int32_t i = 0; i < slots; ++i) {
            Item* a = item_array.get(copy->items[i]);
            if (a && item_array.get(set->items[i]))
                a->layout_placed = set->items[i];
        }
    }
    OpinionList::set_added(templ.def_number, firm, number, templ.room_area);
    return 1;
}

bool Layout::check_item_in_rooms(Item& item)
{
    for (int32_t k = room_count(); k >= 1; --k) {
        Room* r = get_room(k);
        Item* copy = r ? r->copy_of(item.number) : nullptr;
        if (copy && !copy->is_available()) {
            game.show_in_use_help(6);
            return false;
        }
    }
    if (!is_surface(item))
        return true;
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* o = get_item(n);
        if (!o || o == &item || letter_of(*o) != 'O' || !item.overlaps_item(*o))
            continue;
        for (int32_t k = room_count(); k >= 1; --k) {
            Room* r = get_room(k);
            Item* copy = r ? r->copy_of(o->number) : nullptr;
            if (copy && !copy->is_available()) {
                game.show_in_use_help(10);
                return false;
            }
        }
    }
    return true;
}

int32_t Layout::remove_item(Item& item)
{
    Item* own = item_array.get(source_item_of(item));
    if (!own)
        return 0;
    const int32_t n = own->number;
    if (is_surface(*own)) {
        for (int32_t k = item_count(); k >= 1; --k) {
            Item* o = get_item(k);
            if (o && o != own && letter_of(*o) == 'O' && own->overlaps_item(*o))
                remove_item(*o);
            k = std::min(k, item_count() + 1);
        }
    }
    for (int32_t k = room_count(); k >= 1; --k)
        if (Room* r = get_room(k))
            if (Item* copy = r->copy_of(n))
                r->remove_item(*copy);
    item_array.remove_item(n);
    drop_item_number(n);
    return 1;
}

int32_t Layout::remove_item_set(ItemSet& set)
{
    const int32_t s = source_set_of(set);
    ItemSet* own = item_set_array.get(s);
    if (!own)
        return 0;
    for (int32_t k = room_count(); k >= 1; --k)
        if (Room* r = get_room(k))
            if (ItemSet* copy = r->set_copy_of(s))
                r->remove_item_set(*copy);
    const int32_t slots = set_slots(*own);
    for (int32_t i = 0; i < slots; ++i)
        if (Item* it = item_array.get(own->items[i]))
            remove_item(*it);
    drop_item_set_number(s);
    item_set_array.remove_set(s);
    return 1;
}

int32_t Layout::remove_item_set(int32_t set)
{
    ItemSet* s = item_set_array.get(set);
    return s ? remove_item_set(*s) : 0;
}

int32_t Layout::pick_up_item(Item& item)
{
    Item* own = item_array.get(source_item_of(item));
    if (!own)
        return 0;
    for (int32_t k = room_count(); k >= 1; --k)
        if (Room* r = get_room(k))
            if (Item* copy = r->copy_of(own->number))
                r->pick_up_item(*copy);
    own->set_highlight(true);
    return 1;
}

int32_t Layout::put_down_item(Item& item)
{
    Item* own = item_array.get(source_item_of(item));
    if (!own)
        return 0;
    for (int32_t k = room_count(); k >= 1; --k)
        if (Room* r = get_room(k))
            if (Item* copy = r->copy_of(own->number))
                r->put_down_item(*copy);
    own->set_highlight(false);
    return 1;
}

int32_t Layout::apply_item_setting(Item& item, uint32_t value)
{
    Item* own = item_array.get(source_item_of(item));
    if (!own)
        return 0;
    for (int32_t k = room_count(); k >= 1; --k) {
        Room* r = get_room(k);
        Item* copy = r ? r->copy_of(own->number) : nullptr;
        if (!copy)
            continue;
        copy->copy_settings_from(own, value);
        r->apply_item_setting(*copy, value);
    }
    return 1;
}

int32_t Layout::move_item(Item& item, Item& templ)
{
    items_moved();
    Item* own = item_array.get(source_item_of(item));
    if (!own)
        return 0;
    const float d = templ.angle1 - own->angle1;
    const int32_t dx = templ.rect_x1 - own->rect_x1;
    const int32_t dy = templ.rect_y1 - own->rect_y1;
    if (is_surface(*own)) {
        const float icx = static_cast<float>(own->rect_x1 + own->rect_x2 + 1) / 2.0f;
        const float icy = static_cast<float>(own->rect_y1 + own->rect_y2 + 1) / 2.0f;
        const float tcx = static_cast<float>(templ.rect_x1 + templ.rect_x2 + 1) / 2.0f;
        const float tcy = static_cast<float>(templ.rect_y1 + templ.rect_y2 + 1) / 2.0f;
        const Angle8 turn(steps_of(d));
        for (int32_t k = item_count(); k >= 1; --k) {
            Item* o = get_item(k);
            if (!o || o == own || item_set_array.get(o->item_set) || letter_of(*o) != 'O' ||
                !own->overlaps_item(*o))
                continue;
            floor_work::TempItem temp(o->def_number);
            Item* t = temp.get();
            if (!t)
                continue;
            t->angle1 = o->angle1 + d;
            t->room_area = o->room_area;
            t->scale = o->scale;
            if (turn.value() != 0) {
                const float ox = static_cast<float>(o->rect_x1 + o->rect_x2 + 1) / 2.0f - icx;
                const float oy = static_cast<float>(o->rect_y1 + o->rect_y2 + 1) / 2.0f - icy;
                const float cx = ox * turn.cos() - oy * turn.sin() + tcx;
                const float cy = ox * turn.sin() + oy * turn.cos() + tcy;
                const float ex = static_cast<float>(extent_x(*t));
                const float ey = static_cast<float>(extent_y(*t));
                t->set_rect_fields(static_cast<int32_t>(cx - ex / 2.0f),
                                   static_cast<int32_t>(cy - ey / 2.0f),
                                   static_cast<int32_t>(std::ceil(cx + ex / 2.0f - 1.0f)),
                                   static_cast<int32_t>(std::ceil(cy + ey / 2.0f - 1.0f)));
            } else {
                t->set_rect_fields(o->rect_x1 + dx, o->rect_y1 + dy, o->rect_x2 + dx,
                                   o->rect_y2 + dy);
            }
            centre_on_rect(*t);
            t->position.z = o->position.z;
            move_item(*o, *t);
        }
    }
    own->set_direction(templ.angle1);
    own->set_rect_fields(templ.rect_x1, templ.rect_y1, templ.rect_x2, templ.rect_y2);
    own->set_position(templ.position.x, templ.position.y, templ.position.z);
    for (int32_t k = room_count(); k >= 1; --k) {
        Room* r = get_room(k);
        Item* copy = r ? r->copy_of(own->number) : nullptr;
        if (!copy)
            continue;
        room_work::ItemInRoom temp(*own, *r);
        if (!temp.get())
            continue;
        const int32_t ox1 = copy->rect_x1, oy1 = copy->rect_y1, ox2 = copy->rect_x2,
                      oy2 = copy->rect_y2;
        r->move_item(*copy, *temp.get());
        if (!is_door(*copy))
            continue;
        Floor* f = r->floor_of();
        if (f && f->shown) {
            f->rebuild_area(ox1, oy1, ox2, oy2);
            f->rebuild_area(copy->rect_x1, copy->rect_y1, copy->rect_x2, copy->rect_y2);
        }
        if (r->shown)
            r->rebuild();
        if (RoomArea* ra = r->find_area(copy->room_area); ra && ra->built)
            ra->build_cells();
    }
    return 1;
}

void Layout::move_item_set(ItemSet& set, ItemSet& templ)
{
    items_moved();
    ItemSet* own = item_set_array.get(source_set_of(set));
    if (!own)
        return;
    const int32_t slots = set_slots(*own);
    for (int32_t i = 0; i < slots; ++i) {
        Item* a = item_array.get(own->items[i]);
        Item* b = item_array.get(templ.items[i]);
        if (a && b)
            move_item(*a, *b);
    }
    own->angle1 = templ.angle1;
    own->x1 = templ.x1, own->y1 = templ.y1, own->x2 = templ.x2, own->y2 = templ.y2;
    for (int32_t k = room_count(); k >= 1; --k) {
        Room* r = get_room(k);
        ItemSet* copy = r ? r->set_copy_of(own->number) : nullptr;
        if (!copy)
            continue;
        SetInRoom turned(templ, *r);
        r->move_item_set(*copy, templ);
    }
}

bool Layout::item_is_wall_bound(int32_t n) const
{
    const Item* it = get_item(n);
    return it && is_wall_bound(*it);
}

// ---- areas

void Layout::lift_items_at_area(const LayoutArea& old_rect, const LayoutArea& new_rect,
                                std::vector<std::unique_ptr<Item>>& queue)
{
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        if (!it)
            continue;
        const bool there = meets(*it, old_rect.x1, old_rect.y1, old_rect.x2, old_rect.y2) ||
                           meets(*it, new_rect.x1, new_rect.y1, new_rect.x2, new_rect.y2);
        if (!there)
            continue;
        const char l = letter_of(*it);
        const bool own_or_none =
            it->room_area == old_rect.number || !layout_area_list.get(it->room_area);
        if (((l == 'W' || l == 'I' || l == 'S') && own_or_none) || l == 'D') {
            queue.push_back(copy_of_item(*it));
            remove_item(*it);
            n = std::min(n, item_count() + 1);
        }
    }
}

void Layout::drop_loose_wall_items_once()
{
    std::set<int32_t> done;
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        Floor* f = r ? r->floor_of() : nullptr;
        if (!f || !done.insert(f->number).second)
            continue;
        f->drop_loose_wall_items();
        f->replace_items();
    }
}

bool Layout::check_area(int32_t own, LayoutArea& templ)
{
    if (templ.x1 < 0 || templ.y1 < 0 || templ.x2 >= width || templ.y2 >= height)
        return refuse("RoomAreaOutsideRoom2");
    const RoomRow* area_row = room_res.row(templ.kind);
    if (!area_row || !area_row->allowed_in(kind))
        return false;
    const int32_t min_size = area_row->min_size;
    if (templ.x2 - templ.x1 + 1 < min_size || templ.y2 - templ.y1 + 1 < min_size)
        return refuse("RoomAreaTooSmall");
    const LayoutArea* old = own ? layout_area_list.get(own) : nullptr;
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* it = get_item(n);
        if (!it || is_wall_bound(*it))
            continue;
        const int32_t x1 = templ.x1, y1 = templ.y1, x2 = templ.x2, y2 = templ.y2;
        if (meets(*it, x1, y1, x1, y2) || meets(*it, x2, y1, x2, y2) ||
            meets(*it, x1, y1, x2, y1) || meets(*it, x1, y2, x2, y2))
            return refuse("RoomAreaTouchObject");
        const bool inside_new = lies_inside(*it, x1, y1, x2, y2);
        if (old) {
            const bool outside_old = !meets(*it, old->x1, old->y1, old->x2, old->y2);
            const bool inside_old = lies_inside(*it, old->x1, old->y1, old->x2, old->y2);
            if (outside_old && inside_new)
                return refuse("RoomAreaTouchObject");
            if (inside_old && !inside_new)
                return refuse("RoomAreaItemOutside");
        } else if (inside_new) {
            return refuse("RoomAreaTouchObject");
        }
    }
    if (templ.x2 - templ.x1 >= 2 && templ.y2 - templ.y1 >= 2) {
        for (int32_t n = area_count(); n >= 1; --n) {
            const LayoutArea* o = get_area(n);
            if (o && o->number != own &&
                rects_meet(templ.x1 + 1, templ.y1 + 1, templ.x2 - 1, templ.y2 - 1, o->x1, o->y1,
                           o->x2, o->y2))
                return refuse("RoomAreaTouchRoomArea");
        }
    }
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* it = get_item(n);
        if (!it || (own && it->room_area == own))
            continue;
        const ItemDef* d = it->def();
        const ItemRestrictAreas* ras = d ? &d->restrict_areas() : nullptr;
        for (int32_t k = ras ? ras->count() - 1 : -1; k >= 0; --k) {
            if (!ras->type || ras->type[k] != 1)
                continue;
            int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;
            if (it->area_rect(k, 0, x1, y1, x2, y2) &&
                rects_meet(x1, y1, x2, y2, templ.x1, templ.y1, templ.x2, templ.y2))
                return refuse("RoomAreaBlockDoor");
        }
    }
    if (const Pool* p = pool ? pool_sys.get(pool) : nullptr) {
        for (int32_t ty = 0; ty < p->height; ++ty)
            for (int32_t tx = 0; tx < p->width; ++tx) {
                if (!p->tile_at_xy(tx, ty))
                    continue;
                int32_t cx = 0, cy = 0;
                p->tile_to_cell(tx, ty, cx, cy);
                if (rects_meet(cx, cy, cx + 7, cy + 7, templ.x1, templ.y1, templ.x2, templ.y2))
                    return false;
            }
    }
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        if (!r)
            continue;
        std::unique_ptr<RoomArea> temp(RoomArea::create(templ.kind));
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        float unused = 0.0f;
        if (!r->layout_to_floor(templ.x1, templ.y1, templ.x2, templ.y2, 0.0f, x1, y1, x2, y2,
                                unused))
            continue;
        temp->set_rect(x1, y1, x2, y2);
        if (!r->check_area_walls(*temp))
            return false;
    }
    return true;
}

int32_t Layout::add_area_copy(LayoutArea& templ)
{
    const int32_t n = layout_area_list.add_new();
    LayoutArea* a = layout_area_list.get(n);
    if (!a)
        return 0;
    add_area_number(n);
    a->init(number, templ.kind);
    a->set_rect(templ.x1, templ.y1, templ.x2, templ.y2);
    for (int32_t k = room_count(); k >= 1; --k) {
        Room* r = get_room(k);
        if (!r)
            continue;
        std::unique_ptr<RoomArea> temp(RoomArea::create(a->kind));
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        float unused = 0.0f;
        if (!r->layout_to_floor(a->x1, a->y1, a->x2, a->y2, 0.0f, x1, y1, x2, y2, unused))
            continue;
        temp->kind = a->kind;
        temp->layout_area = n;
        temp->set_rect(x1, y1, x2, y2);
        r->add_area(*temp);
    }
    std::vector<std::unique_ptr<Item>> lifted;
    lift_items_at_area(*a, *a, lifted);
    drop_loose_wall_items_once();
    OpinionList::area_added(a->kind, firm, number);
    return n;
}

int32_t Layout::remove_area(LayoutArea& area)
{
    const int32_t n = area.number;
    for (int32_t k = item_set_count(); k >= 1; --k) {
        ItemSet* s = get_item_set(k);
        if (s && s->room_area == n)
            remove_item_set(*s);
        k = std::min(k, item_set_count() + 1);
    }
    for (int32_t k = item_count(); k >= 1; --k) {
        Item* it = get_item(k);
        if (it && it->room_area == n)
            remove_item(*it);
        k = std::min(k, item_count() + 1);
    }
    std::vector<std::unique_ptr<Item>> lifted;
    lift_items_at_area(area, area, lifted);
    layout_area_list.remove(n);
    drop_area_number(n);
    for (int32_t k = room_count(); k >= 1; --k) {
        Room* r = get_room(k);
        if (RoomArea* ra = r ? r->find_area(n) : nullptr)
            r->remove_area(*ra);
    }
    drop_loose_wall_items_once();
    return 1;
}

int32_t Layout::move_area(int32_t n, LayoutArea& templ)
{
    LayoutArea* a = layout_area_list.get(n);
    if (!a)
        return 0;
    LayoutArea old = *a;
    std::vector<std::unique_ptr<Item>> lifted;
    lift_items_at_area(old, templ, lifted);
    a->set_rect(templ.x1, templ.y1, templ.x2, templ.y2);
    for (int32_t k = 1; k <= room_count(); ++k) {
        Room* r = get_room(k);
        if (!r)
            continue;
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        float unused = 0.0f;
        if (r->layout_to_floor(a->x1, a->y1, a->x2, a->y2, r->direction, x1, y1, x2, y2, unused))
            r->move_area(n, x1, y1, x2, y2);
    }
    // The wall items follow the moved walls.
    for (auto& c : lifted) {
        Item& it = *c;
        const int32_t ex = extent_x(it), ey = extent_y(it);
        if (meets(it, old.x1, old.y1, old.x2, old.y2)) {
            auto follow = [](int32_t v, int32_t o1, int32_t o2, int32_t n1, int32_t n2, int32_t e) {
                if (v == o1)
                    return n1;
                if (v == o2)
                    return n2;
                if (v == o1 + 1)
                    return n1 + 1;
                if (v == o2 - e)
                    return n2 - e;
                return v;
            };
            it.rect_x1 = follow(it.rect_x1, old.x1, old.x2, a->x1, a->x2, ex);
            it.rect_y1 = follow(it.rect_y1, old.y1, old.y2, a->y1, a->y2, ey);
        }
        it.rect_x2 = it.rect_x1 + ex - 1;
        it.rect_y2 = it.rect_y1 + ey - 1;
        centre_on_rect(it);
        if (check_item_position(it, it.room_area, false, false))
            add_item(it);
    }
    drop_loose_wall_items_once();
    OpinionList::area_moved(n, firm);
    return 1;
}

bool Layout::has_area_kind(int32_t area_kind) const
{
    if (area_kind <= 14)
        return false;
    for (int32_t n = area_count(); n >= 1; --n)
        if (const LayoutArea* a = get_area(n); a && a->kind == area_kind)
            return true;
    return false;
}

// ---- size

bool Layout::check_resize(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const RoomRow* row = room_res.row(kind);
    const Firm* f = firm_list.get(firm);
    const FirmDefRow* def = f ? firm_res.row(f->firm_row) : nullptr;
    if (!row || !def || !row->allows_firm_type(static_cast<int32_t>(def->firm_type)))
        return false;
    if (x2 - x1 + 1 < row->min_size || y2 - y1 + 1 < row->min_size)
        return refuse("RoomTooSmall");
    for (int32_t n = item_count(); n >= 1; --n) {
        const Item* it = get_item(n);
        if (it && !is_wall_bound(*it) && !lies_inside(*it, x1 + 1, y1 + 1, x2 - 1, y2 - 1))
            return refuse("ItemInRoomOutside");
    }
    if (const Pool* p = pool ? pool_sys.get(pool) : nullptr) {
        int32_t px1 = 0, py1 = 0, px2 = -1, py2 = -1;
        bool any = false;
        for (int32_t ty = 0; ty < p->height; ++ty)
            for (int32_t tx = 0; tx < p->width; ++tx) {
                if (!p->tile_at_xy(tx, ty))
                    continue;
                int32_t cx = 0, cy = 0;
                p->tile_to_cell(tx, ty, cx, cy);
                if (!any)
                    px1 = cx, py1 = cy, px2 = cx + 7, py2 = cy + 7, any = true;
                px1 = std::min(px1, cx), py1 = std::min(py1, cy);
                px2 = std::max(px2, cx + 7), py2 = std::max(py2, cy + 7);
            }
        if (any && !(px1 >= x1 + 1 && px2 <= x2 - 1 && py1 >= y1 + 1 && py2 <= y2 - 1))
            return refuse("ItemInRoomOutside");
    }
    for (int32_t n = area_count(); n >= 1; --n) {
        const LayoutArea* a = get_area(n);
        if (a && !(a->x1 >= x1 && a->x2 <= x2 && a->y1 >= y1 && a->y2 <= y2))
            return refuse("RoomAreaOutsideRoom");
    }
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        if (!r)
            continue;
        int32_t fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0;
        float unused = 0.0f;
        if (!r->layout_to_floor(x1, y1, x2, y2, r->direction, fx1, fy1, fx2, fy2, unused) ||
            !r->check_resize(fx1, fy1, fx2, fy2))
            return false;
    }
    return true;
}

int32_t Layout::resize(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    items_moved();
    if (x1 == 0 && y1 == 0 && x2 == width - 1 && y2 == height - 1)
        return 1;
    std::vector<std::unique_ptr<Item>> lifted;
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        if (!it)
            continue;
        const char l = letter_of(*it);
        const bool in_area = layout_area_list.get(it->room_area) != nullptr;
        if (((l == 'W' || l == 'I' || l == 'D' || l == 'S') && !in_area) || (l == 'D' && in_area)) {
            lifted.push_back(copy_of_item(*it));
            remove_item(*it);
            n = std::min(n, item_count() + 1);
        }
    }
    const int32_t old_w = width, old_h = height;
    width = x2 - x1 + 1;
    height = y2 - y1 + 1;
    shift_contents(x1, y1);
    for (int32_t n = 1; n <= room_count(); ++n) {
        Room* r = get_room(n);
        if (!r)
            continue;
        // The new rectangle in old layout cells, through the room's old placement.
        int32_t fx1 = 0, fy1 = 0, fx2 = 0, fy2 = 0;
        float unused = 0.0f;
        if (!r->layout_to_floor(x1, y1, x2, y2, r->direction, fx1, fy1, fx2, fy2, unused))
            continue;
        r->pay_resize(fx1, fy1, fx2, fy2);
        r->move(fx1, fy1, r->direction);
    }
    for (auto& c : lifted) {
        Item& it = *c;
        const int32_t ex = extent_x(it), ey = extent_y(it);
        if (!layout_area_list.get(it.room_area)) {
            auto follow = [](int32_t v, int32_t size, int32_t n1, int32_t n2, int32_t e) {
                if (v == 0)
                    return n1;
                if (v == size - 1)
                    return n2;
                if (v == 1)
                    return n1 + 1;
                if (v == size - e - 1)
                    return n2 - e;
                return v;
            };
            it.rect_x1 = follow(it.rect_x1, old_w, x1, x2, ex);
            it.rect_y1 = follow(it.rect_y1, old_h, y1, y2, ey);
        }
        it.rect_x2 = it.rect_x1 + ex - 1;
        it.rect_y2 = it.rect_y1 + ey - 1;
        const bool inside =
            it.rect_x1 >= x1 && it.rect_x2 <= x2 && it.rect_y1 >= y1 && it.rect_y2 <= y2;
        if (!inside)
            continue;
        it.set_rect_fields(it.rect_x1 - x1, it.rect_y1 - y1, it.rect_x2 - x1, it.rect_y2 - y1);
        centre_on_rect(it);
        if (check_item_position(it, it.room_area, false, false))
            add_item(it);
    }
    drop_loose_wall_items_once();
    OpinionList::layout_resized(number, firm);
    return 1;
}

void Layout::shift_contents(int32_t dx, int32_t dy)
{
    items_moved();
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = get_item(n)) {
            it->set_rect_fields(it->rect_x1 - dx, it->rect_y1 - dy, it->rect_x2 - dx,
                                it->rect_y2 - dy);
            it->position.x -= 32.0f * static_cast<float>(dx);
            it->position.y -= 32.0f * static_cast<float>(dy);
        }
    for (int32_t n = item_set_count(); n >= 1; --n)
        if (ItemSet* s = get_item_set(n)) {
            s->x1 -= dx, s->x2 -= dx, s->y1 -= dy, s->y2 -= dy;
            s->position.x -= 32.0f * static_cast<float>(dx);
            s->position.y -= 32.0f * static_cast<float>(dy);
        }
    if (Pool* p = pool ? pool_sys.get(pool) : nullptr)
        p->shift(dx, dy);
    for (int32_t n = area_count(); n >= 1; --n)
        if (LayoutArea* a = get_area(n))
            a->set_rect(a->x1 - dx, a->y1 - dy, a->x2 - dx, a->y2 - dy);
}

bool Layout::can_remove()
{
    for (int32_t n = room_count(); n >= 1; --n) {
        Room* r = get_room(n);
        Floor* f = r ? r->floor_of() : nullptr;
        if (f && !f->check_room_not_in_use(*r, false))
            return false;
    }
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = get_item(n); it && !check_item_in_rooms(*it))
            return false;
    return true;
}
