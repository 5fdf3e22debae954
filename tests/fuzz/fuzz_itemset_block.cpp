// A placed item set's saved block (136 bytes, in block mode as a save holds
// it) read into a set of the set list, then used as a loaded game uses it:
// its floor, area and room handed to its members, its rectangle placing
// them, its record's sizes and type asked for, and the set written and read
// back unchanged. The set table holds one set of two members; three items
// of its two definitions are in the item list.
#include "FuzzSupport.h"

#include "ilib/File.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"

#include <cstdio>
#include <cstring>

namespace {

void add_def(const char* name, float x, float y)
{
    auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
    std::snprintf(d.head.name, sizeof d.head.name, "%s", name);
    d.type_id = 1;
    d.box[3] = x;
    d.box[4] = y;
    d.light_time_number = -1;
}

void tables()
{
    ObjectRes::create_registry();
    item_res.open();
    item_res.loaded = 1;
    auto& type = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
    std::snprintf(type.head.name, sizeof type.head.name, "TYPE1");
    type.class_id = 1;
    item_res.item_class->append(nullptr, 0, 0);
    item_res.item_type->loaded = item_res.item_class->loaded = 1;
    add_def("WIDE", 64.0f, 32.0f);
    add_def("SMALL", 32.0f, 32.0f);
    item_res.rebuild_indexes();
    item_res.sort_name_index();
    auto& r = *reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
    std::snprintf(r.head.name, sizeof r.head.name, "PAIR");
    r.type_id = 1;
    r.width = 3;
    r.height = 2;
    r.member_count = 2;
    r.members[0] = ItemSetMember{0, 1, 0, 0, 0, 0.0f};
    r.members[1] = ItemSetMember{0, 2, 2, 1, 5, 1.5707964f};
    item_set_res.rebuild_indexes();
    item_set_res.sort_name_index();
    item_set_res.loaded = 1;
    item_array.add_item(1);
    item_array.add_item(2);
    item_array.add_item(2);
}

void drop_tables()
{
    item_set_array.clear();
    item_array.clear();
    item_set_res.unload();
    item_res.unload();
    ObjectRes::destroy_registry();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::string path = fuzz::put("set.sav", data, size);
    const std::string again = fuzz::root_dir() + "/again.sav";
    tables();
    fuzz::guarded([&] {
        ItemSet& s = *item_set_array.get(item_set_array.add_set_plain());
        File f;
        f.open(path.c_str(), 0, 1);
        if (!s.load(f))
            return;
        f.close();
        s.set_floor_all(s.floor);
        s.set_area_all(s.room_area);
        s.set_room_all(s.room_area);
        s.set_rect(s.x1, s.y1, s.x2, s.y2);
        item_set_res.width_for_dir(s.def_number, s.angle1);
        item_set_res.height_for_dir(s.def_number, s.angle1);
        item_set_res.type_name(s.def_number);
        {
            File out;
            out.create(again.c_str(), 0, 1);
            if (!s.save(out))
                __builtin_trap();
        }
        ItemSet copy;
        File in;
        in.open(again.c_str(), 0, 1);
        if (!copy.load(in) || copy.def_number != s.def_number || copy.x2 != s.x2 ||
            std::memcmp(copy.items, s.items, sizeof s.items) != 0)
            __builtin_trap();
    });
    drop_tables();
    return 0;
}
