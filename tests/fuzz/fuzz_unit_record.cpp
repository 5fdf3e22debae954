// A unit's saved record as a saved game reads it: the input's first byte
// picks the kind the factory makes (class ids 1..26, one "unit" row each),
// the rest is that kind's record with its queue, route, clothes, world and
// the kind's own block. What loads is saved, loaded into a fresh unit of
// the same kind and saved again, twice: the saves keep their size, and the
// second reads back to its own bytes (read_back). Then
// the unit is listed and ticked twice on a 4 x 4 floor with one item, so
// that its orders, hands, reservation, door passage, line and post run on
// what it brought.
#include "FuzzSaved.h"
#include "FuzzSupport.h"

#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/File.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "support/TestFloor.h"
#include "support/TestUnits.h"

#include <memory>
#include <string>

namespace {

// Row n is of class id n.
void make_rows()
{
    if (unit_res.count >= UnitArray::max_class_id)
        return;
    for (int32_t id = 1; id <= UnitArray::max_class_id; ++id)
        add_test_unit_row("KIND", id);
}

// Item 1 of definition 1, with two interactions, on the floor's cell (1, 1).
ItemDef item_def{};
ItemInteract item_spots[2]{};
ItemTypeRes item_types;

int32_t make_world()
{
    item_def.head.number = 1;
    item_def.interact_count = 2;
    item_def.group_mask = 3;
    for (int i = 0; i < 2; ++i) {
        item_spots[i].x1 = 16.0f + 32.0f * float(i);
        item_spots[i].y1 = -16.0f;
        item_spots[i].x2 = 48.0f + 32.0f * float(i);
        item_spots[i].y2 = 16.0f;
        item_spots[i].group = i + 1;
        item_spots[i].type = 1;
    }
    item_res.records = reinterpret_cast<uint8_t*>(&item_def);
    item_res.count = 1;
    item_res.item_type = &item_types;
    item_res.parts_for(1).interacts = item_spots;
    Floor* f = floor_list.get(add_test_floor());
    set_test_floor_grid(*f, 4, 4);
    f->create_path_grid();
    Item* it = item_array.get(item_array.add_item(1));
    it->floor = f->number;
    it->position = {48.0f, 48.0f, 0.0f};
    // The lent definition goes back before the tables let go of theirs.
    std::atexit([] {
        item_array.clear();
        item_res.before_load();
        item_res.records = nullptr;
        item_res.count = 0;
        item_res.item_type = nullptr;
    });
    return f->number;
}

// The unit on the floor, ticked twice and taken away again.
void tick_on_floor(Unit* u, int32_t floor)
{
    const int32_t n = unit_array.append(u);
    if (!n)
        return;
    u->floor = 0;
    u->set_floor_index(floor);
    u->tick();
    u->tick();
    unit_array.remove_unit(n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    make_rows();
    static const int32_t floor = make_world();
    if (size < 1)
        return 0;
    const int32_t row = 1 + data[0] % UnitArray::max_class_id;
    const std::string path = fuzz::put("user/UNIT.SAV", data + 1, size - 1);
    fuzz::guarded([&] {
        std::unique_ptr<Unit> u(UnitArray::create_unit(row));
        if (!u)
            return;
        if (!loaded(*u, path))
            return;
        if (u->suspended_count < 0 || u->suspended_count > 5 || u->movement_mode < 0 ||
            u->movement_mode > 5 || !unit_res.row(u->unit_type))
            std::abort(); // a load took what it should have refused
        std::unique_ptr<Unit> back =
            read_back(*u, path, [&] { return std::unique_ptr<Unit>(UnitArray::create_unit(row)); });
        tick_on_floor(back.release(), floor);
    });
    return 0;
}
