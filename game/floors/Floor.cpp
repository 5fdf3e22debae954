/*
 * Builds and tears down a floor, looks up the items, item sets and rooms on it, and works out its
 * costs, rating and free space. create picks the class from the table row; setup then sets the
 * level, sizes the grid, reads the bitmap and makes tiles and lists, and clear takes it all apart
 * in an order that matters. The lists hold numbers, so a lookup goes through the global arrays and
 * can find nothing; callers test for that. Most figures are computed afresh from these lists and
 * the cells.
 */
#include "floors/Floor.h"
#include "floors/FloorTables.h"
#include "floors/FloorWork.h"

#include "en/GameSettings.h"
#include "firms/FirmFile.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "firms/Performance.h"
#include "grounds/Land.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Place.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemLeisure.h"
#include "items/ItemLights.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Room.h"
#include "world/WorldSector.h"

#include "ilib/Angle8.h"
#include "ilib/Dynarr.h"
#include "ilib/Filemem.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"

#include <cstring>

#include <algorithm>
#include <cmath>

Floor::~Floor()
{
    // By now the derived part of the object is gone, so this names the base clear; a subclass with
    // more to release must do so in its own destructor.
    Floor::clear();
}

Floor* Floor::create(int32_t row_number)
{
    // The new object has no number, size or grid yet: the caller owns it and still has to call
    // setup.
    const FloorRow* r = floor_res.row(row_number);
    if (!r)
        return nullptr;
    switch (r->kind) {
    case FloorRow::kind_floor:
        return new Floor();
    case FloorRow::kind_outdoor:
        return new OutdoorFloor();
    case FloorRow::kind_land:
        return new FloorLand();
    default:
        return nullptr;
    }
}

const FloorRow* Floor::row_record() const
{
    return floor_res.row(row);
}

int32_t Floor::row_kind() const
{
    const FloorRow* r = row_record();
    return r ? r->kind : -1;
}

// ---- life

void Floor::setup(int32_t row_number)
{
    // The level comes first because it fixes the height, and the tiles made by setup_from_row are
    // given the floor's position.
    set_level(1);
    setup_from_row(row_number);
}

void Floor::setup_from_row(int32_t row_number)
{
    // A missing row, bitmap or archive does not stop the setup: the floor goes on with the size
    // and cells it has and still gets its tiles and lists.
    row = row_number;
    const FloorRow* r = row_record();
    if (r)
        set_size(r->width, r->height);
    const FloorBitmapRow* bitmap =
        r && floor_res.floor_bitmap ? floor_res.floor_bitmap->row(r->bitmap) : nullptr;
    const char* path =
        bitmap
            ? floor_res.floor_bitmap->record_archive_path(reinterpret_cast<const uint8_t*>(bitmap))
            : nullptr;
    if (path) {
        Reslx archive;
        if (archive.open(path, 0, 0)) {
            const int32_t member = bitmap->head.member;
            const uint8_t* data = archive.read_entry(member);
            if (data) {
                Filemem reader;
                reader.attach_memory(data, archive.size_of(member), 0, 0);
                load_bitmap(reader, bitmap->head.head.name);
                // The reader was given the archive's data, so it is closed before the archive.
                reader.close();
            }
            archive.close();
        }
    }
    // The number of tiles follows from the grid's size, so this waits for the row and bitmap; 33
    // cells across need two tiles.
    build_cell_table();
    make_lists();
}

void Floor::clear()
{
    // The scene of the floor's sector, while the world sector still names it.
    Scene* scene = world_sector ? world_sector->world_scene() : nullptr;
    // Done while the rooms and tiles still exist, so that they too drop the world sector.
    set_world_sector(nullptr);
    hide();
    detach_own_item();
    remove_all_rooms();
    remove_all_items();
    release_pathway();
    release_pool();
    free_cell_table();
    free_grid();
    free_path_grid();
    if (reflection_texture) {
        free_reflection();
        // Never shown since it was made: hide did not give it back.
        free_reflection_texture();
    }
    // The lists name the floor's rooms and items, so they go only after both have been removed.
    free_lists();
    free_windows();
    // The number may outlive its item, so it is looked up before the removal.
    if (own_item && item_array.get(own_item))
        item_array.remove_item(own_item);
    own_item = 0;
    if (sector) {
        // The scene must be handed in, because world_sector is already null here.
        delete_sector_from_scene(scene);
        ambient_light = directional_light = nullptr;
        reflection_texture = nullptr;
        pool = pathway = 0;
        floor_texture = ceiling_texture = inner_wall_texture = outer_wall_texture = 0;
        wall_top_texture = 0;
        highlighted = 0;
        tiles = nullptr;
        tiles_across = tiles_down = 0;
        world_sector = nullptr;
        reserved_words[0] = reserved_words[1] = 0;
        path_grid = nullptr;
    }
}

void Floor::make_lists()
{
    // Entries are 4 bytes wide because list_entry copies out one 32-bit number.
    if (!items)
        items = new Dynarr(4, list_grow_step);
    if (!item_sets)
        item_sets = new Dynarr(4, list_grow_step);
    if (!rooms)
        rooms = new Dynarr(4, list_grow_step);
}

uint32_t Floor::room_changes = 0;

void Floor::free_lists()
{
    delete items;
    delete item_sets;
    delete rooms;
    items = item_sets = rooms = nullptr;
    // One step stands for the whole list, so the counter shows that rooms changed, not how many.
    ++room_changes;
}

// ---- placement and position

void Floor::set_level(int32_t new_level)
{
    level = new_level;
    // Level 1 stands at 18 and level 3 at 2 * 160 + 18 = 338; level 0 and below stand at 0.
    const float z = new_level > 0 ? (new_level - 1) * storey_height + level_base : 0.0f;
    set_position(position.x, position.y, z);
}

void Floor::set_position(float x, float y, float z)
{
    position = {x, y, z};
    // Only the tiles follow the floor here; its items and rooms are not moved.
    move_tiles();
}

void Floor::set_size(int32_t w, int32_t h)
{
    // Only the numbers change. Cells already allocated for another width would be indexed wrongly
    // afterwards, so the size must be set before the grid is made.
    width = std::clamp(w, 0, max_side);
    height = std::clamp(h, 0, max_side);
}

void Floor::set_world_sector(WorldSector* s)
{
    world_sector = s;
    pass_world_sector(s);
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->set_world_sector(s);
}

namespace {

// The working item of a row's stair or lobby door, placed on `onto`.
int32_t place_row_item(Floor& onto, const Floor& source, int32_t def, int32_t x1, int32_t y1,
                       int32_t x2, int32_t y2, float angle)
{
    // A row without such an item gives 0 here, and nothing is placed.
    if (def <= 0)
        return 0;
    floor_work::TempItem work(def);
    Item* it = work.get();
    if (!it)
        return 0;
    // The item belongs to onto by number, direction and world sector, but its cells and position
    // are measured on source, whose row describes it.
    it->floor = onto.number;
    it->set_rect_fields(x1, y1, x2, y2);
    Angle8 a;
    a.from_radians(onto.direction);
    Angle8 b;
    b.from_radians(angle);
    // The row's angle is relative to the floor, so the receiving floor's direction is added.
    it->set_direction(a.add(b).to_radians());
    float wx = 0.0f;
    float wy = 0.0f;
    // Both corners are inclusive, hence the + 1: columns 4 to 5 have their middle at (4 + 5 + 1) /
    // 2 = 5, the line between them.
    source.grid_point_to_world((x1 + x2 + 1) / 2.0f, (y1 + y2 + 1) / 2.0f, wx, wy);
    it->position = {wx, wy, source.position.z};
    floor_work::item_world_sector(*it, onto.world_sector);
    return onto.place_item(*it, true);
}

} // namespace

int32_t Floor::place_stair_item(const Floor& source)
{
    const FloorRow* r = source.row_record();
    if (!r)
        return 0;
    return place_row_item(*this, source, r->stair_item, r->stair_x1, r->stair_y1, r->stair_x2,
                          r->stair_y2, r->stair_angle);
}

int32_t Floor::place_lobby_door_item(const Floor& source)
{
    const FloorRow* r = source.row_record();
    if (!r)
        return 0;
    return place_row_item(*this, source, r->lobby_door_item, r->lobby_door_x1, r->lobby_door_y1,
                          r->lobby_door_x2, r->lobby_door_y2, r->lobby_door_angle);
}

int32_t Floor::place_number() const
{
    const Firm* f = firm_list.get(firm);
    return f ? f->place : 0;
}

int32_t Floor::land_number() const
{
    // Goes from firm to place to land by number; a missing link ends in 0.
    const Place* p = place_list.get(place_number());
    return p ? p->land : 0;
}

bool Floor::contains_point(float x, float y) const
{
    // The edges count as inside, and direction plays no part: the rectangle lies along the world
    // axes. A floor 10 cells wide centred on x = 0 reaches from -160 to 160.
    const float hw = static_cast<float>(width * 32 / 2);
    const float hh = static_cast<float>(height * 32 / 2);
    return x >= position.x - hw && x <= position.x + hw && y >= position.y - hh &&
           y <= position.y + hh;
}

int32_t Floor::room_at(int32_t x, int32_t y) const
{
    // Where two rooms hold the cell, the one listed later wins.
    for (int32_t n = room_count(); n >= 1; --n) {
        const Room* r = get_room(n);
        // A room of width or height 0 still holds its first column or row.
        if (r && rect_holds(r->x, r->y, std::max(r->x, r->last_column()),
                            std::max(r->y, r->last_row()), x, y))
            return r->number;
    }
    return 0;
}

int32_t Floor::floor_code() const
{
    if (row_kind() == FloorRow::kind_land)
        return ItemTypeRow::room_exterior;
    return level == 1 ? ItemTypeRow::room_ground : ItemTypeRow::room_floor;
}

// ---- hooks and figures

void Floor::on_firm_closed()
{
    // Counting down keeps the walk right even if a hook takes its own entry off the list.
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = get_item(n))
            it->on_firm_closed();
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->on_firm_closed();
}

void Floor::on_firm_opened()
{
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = get_item(n))
            it->on_firm_opened();
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->on_firm_opened();
}

void Floor::daily_process()
{
    for (int32_t n = item_count(); n >= 1; --n)
        if (Item* it = get_item(n))
            it->refresh_children();
    for (int32_t n = room_count(); n >= 1; --n)
        if (Room* r = get_room(n))
            r->refresh_contents();
}

void Floor::clear_for_load()
{
    while (room_count() > 0) {
        const int32_t before = room_count();
        remove_all_rooms();
        // A pass that removed nothing ends the loop; otherwise a room that cannot be removed would
        // keep it running forever.
        if (room_count() == before)
            break;
    }
    for (int32_t n = item_count(); n >= 1; --n) {
        Item* it = get_item(n);
        // Items of classes that item_class_saved does not accept stay on the floor.
        if (it && FirmFile::item_class_saved(it->class_id()))
            remove_item(*it);
    }
    release_pathway();
    release_pool();
}

float Floor::daily_upkeep() const
{
    float sum = 0.0f;
    for (int32_t n = 1; n <= item_count(); ++n)
        if (const Item* it = get_item(n))
            if (const ItemDef* d = it->def())
                sum += static_cast<float>(d->maintenance);
    if (const Pool* p = pool_sys.get(pool))
        sum += static_cast<float>(p->upkeep);
    if (const Pathway* w = pathways.get(pathway))
        sum += static_cast<float>(w->price());
    // The sums are monthly and a month counts 30 days: two items with maintenance 40 and 50,
    // without pool or pathway, cost 90 / 30 = 3 a day.
    return sum / 30.0f;
}

void Floor::daily_costs()
{
    const float d = daily_upkeep();
    Firm* f = firm_list.get(firm);
    const bool open = f && f->is_open();
    for (int32_t n = 1; n <= item_count(); ++n) {
        Item* it = get_item(n);
        UsageRecord* u = it ? it->linked_object() : nullptr;
        if (!u)
            continue;
        // The item's share is added before new_day, so the record already holds it when the day
        // turns.
        if (open)
            if (const ItemDef* def = it->def())
                u->cost_this_month += static_cast<float>(def->maintenance) / 30.0f;
        // Runs for a closed firm too; only the costs wait until it is open.
        u->new_day();
    }
    if (Pool* p = pool_sys.get(pool); p && p->usage) {
        if (open)
            p->usage->cost_this_month += static_cast<float>(p->upkeep) / 30.0f;
        p->usage->new_day();
    }
    if (open) {
        // The floor's whole upkeep is booked once, as the firm's expense and out of its group's
        // money. The pathway's share is in this sum only, as no usage record is charged for it
        // here.
        f->add_expense(2, d);
        if (Group* g = group_list.get(f->group))
            g->remove_money(2, d);
    }
}

int32_t Floor::compute_rating() const
{
    double q = 0.0;
    int32_t counted = 0;
    double p = 0.0;
    for (int32_t n = 1; n <= item_count(); ++n) {
        const Item* it = get_item(n);
        const ItemDef* d = it ? it->def() : nullptr;
        if (!d)
            continue;
        q += d->quality;
        ++counted;
        // The class number is what makes the cast to ItemStage valid.
        if (d->class_id == 97 && p < 100.0) {
            const auto* stage = static_cast<const ItemStage*>(it);
            // Each performance adds its grade's percentage of what is still missing to 100, so two
            // of grade 50 give 50 and then 75, and the sum cannot pass 100 while grades stay
            // within 0 to 100.
            if (const PerformanceG* g = performance_list.get(stage->performance_number))
                p += (100.0 - p) * g->grade() / 100.0;
        }
    }
    if (counted > 0)
        q /= counted;
    // Average quality 80 with p at 75 gives 72 + 15 = 87. The weights add up to 1.1, so the outer
    // clamp is needed: full marks in both would give 110. A floor without items rates 0.
    const double r = std::clamp(std::clamp(q, 0.0, 100.0) * 0.9 + p * 0.2, 0.0, 100.0);
    return static_cast<int32_t>(r);
}

int32_t Floor::count_free_cells() const
{
    int32_t n = 0;
    if (!cells)
        return 0;
    const FloorGridCell* end = cells + static_cast<ptrdiff_t>(width) * height;
    // Tests only the cell's kind and its in_room count, not is_free as random_free_position does.
    for (const FloorGridCell* c = cells; c != end; ++c)
        if (c->kind() == FloorGridCell::kind_open && c->get(FloorGridCell::in_room) == 0)
            ++n;
    return n;
}

int32_t Floor::lit_area() const
{
    int32_t sum = 0;
    for (int32_t n = 1; n <= item_count(); ++n) {
        const Item* it = get_item(n);
        if (!it || it->class_id() != 25 || !item_res.is_light_type(it->type_id()))
            continue;
        const auto* light = static_cast<const ItemLight*>(it);
        // The light counts as a square of whole cells: radius 90 spans 180 / 32 = 5.6, cut to 5,
        // and at brightness 2 it adds 5 * 5 * 2 = 50.
        const int32_t cells_across = static_cast<int32_t>(light->get_radius() * 2.0f / 32.0f);
        sum = static_cast<int32_t>(cells_across * cells_across * light->get_brightness() + sum);
    }
    return sum;
}

bool Floor::random_free_position(D3DVECTOR& out) const
{
    // The outermost cells are left out of the draw, so a side needs at least 3 cells; a width of 3
    // gives the range 1 to 1.
    if (width < 3 || height < 3)
        return false;
    // Ten draws, not a search: a crowded floor can answer false although a free cell exists, and
    // out is then unchanged.
    for (int i = 0; i < 10; ++i) {
        const int32_t x = misc.random_range(1, width - 2);
        const int32_t y = misc.random_range(1, height - 2);
        const FloorGridCell* c = get_grid_cell(x, y);
        if (c && c->get(FloorGridCell::in_room) == 0 && c->is_free()) {
            grid_to_world(static_cast<float>(x), static_cast<float>(y), out.x, out.y);
            out.z = position.z;
            return true;
        }
    }
    return false;
}

void Floor::extend_rect_over_walls(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    auto column_is_wall = [&](int32_t x, int32_t from, int32_t to) {
        for (int32_t y = from; y <= to; ++y) {
            const FloorGridCell* c = get_grid_cell(x, y);
            // A cell outside the grid is no wall, so the rectangle cannot grow past the grid's
            // edge.
            if (!c || !c->is_wall())
                return false;
        }
        return true;
    };
    auto row_is_wall = [&](int32_t y, int32_t from, int32_t to) {
        for (int32_t x = from; x <= to; ++x) {
            const FloorGridCell* c = get_grid_cell(x, y);
            if (!c || !c->is_wall())
                return false;
        }
        return true;
    };
    // Each side grows by one cell at most, and later tests use the rectangle as already widened.
    // If x1 has gone from 5 to 4, the rows above and below must be wall from column 4 on, corner
    // included.
    if (column_is_wall(x1 - 1, y1, y2))
        --x1;
    if (row_is_wall(y1 - 1, x1, x2))
        --y1;
    if (column_is_wall(x2 + 1, y1, y2))
        ++x2;
    if (row_is_wall(y2 + 1, x1, x2))
        ++y2;
}

// ---- lists

int32_t Floor::list_count(const Dynarr* list)
{
    return list ? list->count() : 0;
}

int32_t Floor::list_entry(const Dynarr* list, int32_t n)
{
    const void* e = list ? list->element(n) : nullptr;
    if (!e)
        return 0;
    int32_t v = 0;
    // The list hands out untyped bytes, so the number is copied instead of read through a cast.
    std::memcpy(&v, e, sizeof v);
    return v;
}

Item* Floor::get_item(int32_t n) const
{
    // None comes back both for a position outside the list and for a number whose item no longer
    // exists.
    const int32_t number_ = item_number(n);
    return number_ ? item_array.get(number_) : nullptr;
}

int32_t Floor::item_index(int32_t item) const
{
    // Gives the last position if the number is listed twice; 0 can mean not found because
    // positions start at 1.
    for (int32_t n = item_count(); n >= 1; --n)
        if (item_number(n) == item)
            return n;
    return 0;
}

ItemSet* Floor::get_item_set(int32_t n) const
{
    const int32_t s = list_entry(item_sets, n);
    return s ? item_set_array.get(s) : nullptr;
}

void Floor::add_item_set_number(int32_t set)
{
    // The lists may not exist yet, or may have been freed by clear. A number already listed is
    // added again.
    make_lists();
    item_sets->add(&set);
}

void Floor::forget_item_set(int32_t set)
{
    // Removes every copy of the number; counting down means a removal cannot make the loop skip an
    // entry.
    for (int32_t n = item_set_count(); n >= 1; --n)
        if (list_entry(item_sets, n) == set)
            item_sets->remove(n);
}

Room* Floor::get_room(int32_t n) const
{
    const int32_t r = room_number(n);
    return r ? room_list.get(r) : nullptr;
}
