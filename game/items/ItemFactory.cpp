/*
 * Chooses the C++ class that stands for an item definition. `create_item` looks the definition up
 * in `item_res` and hands its class id and type id to `create_special`, which allocates a derived
 * object or answers null; null becomes a plain `Item`. The class id decides first, and for some
 * class ids the type id narrows the choice. The object comes back as its constructor left it,
 * without being told its definition number.
 */
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"

namespace {

bool any_of(int32_t type, std::initializer_list<int32_t> types)
{
    for (int32_t t : types)
        if (t == type)
            return true;
    return false;
}

// The class for a class id and type id; none where a plain item serves.
Item* create_special(int32_t cls, int32_t type)
{
    // Null has two sources: a class id without a case, and a listed class whose type its case does
    // not take. Class 3 with type 6 gives an `ItemBath`, while class 3 with type 7 ends as a plain
    // item.
    switch (cls) {
    case 1:
        return new ItemClass1();
    case 2:
        return new ItemClass2();
    case 3:
        return type == 6 ? new ItemBath() : nullptr;
    case 6:
        return type == 20 ? new ItemClass6() : nullptr;
    case 7:
        return new ItemClass7();
    case 10:
        return new ItemClass10();
    case 13:
        return any_of(type, {42, 45}) ? new ItemPainting() : nullptr;
    case 14:
        switch (type) {
        case 46:
            return new ItemRestaurantTable();
        case 47:
            return new ItemDiningTableB();
        case 48:
            return new ItemCoffeeTable();
        default:
            return nullptr;
        }
    case 15:
        // The fixed type ids are tested before the television lookup, so 55, 58 and 229 keep their
        // classes whatever `is_tv_type` says of them.
        if (any_of(type, {55, 58}))
            return new ItemClass15();
        if (type == 229)
            return new ItemClass15b();
        return item_res.is_tv_type(type) ? new ItemTv() : nullptr;
    case 16:
    case 24:
        return new ItemLiftDoor();
    case 17:
        return new ItemDoor();
    case 20:
        return new ItemFrontDesk();
    case 22:
        return type == 86 ? new ItemClass22() : nullptr;
    case 25:
        // No type of this class falls back to a plain item: what is not a light becomes an
        // `ItemClass25`.
        if (item_res.is_light_type(type))
            return new ItemLight();
        return new ItemClass25();
    case 26:
        return new ItemLobbyDoor();
    case 28:
        return type == 105 ? new ItemClass28() : nullptr;
    case 29:
        return new ItemClass29();
    case 30:
        return new ItemClass30();
    case 31:
        if (type == 114)
            return new ItemClass31();
        return type == 112 ? new ItemClass31b() : nullptr;
    case 33:
        return new ItemClass33();
    case 36:
        if (type == 121)
            return new ItemClass36();
        return any_of(type, {122, 123}) ? new ItemBilliardTable() : nullptr;
    case 39:
    case 40:
        return new ItemClass39();
    case 53:
        return new ItemClass53();
    case 54:
        return new ItemClass54();
    case 56:
        switch (type) {
        case 188:
            return new ItemRoad();
        case 189:
            return new ItemClass56b();
        case 194:
            return new ItemKindD();
        default:
            return nullptr;
        }
    case 66:
        return type == 209 ? new ItemOutdoorFacility() : nullptr;
    case 71:
        return type == 270 ? new ItemClass71() : nullptr;
    case 80:
        return type == 82 ? new ItemClass80() : nullptr;
    case 81:
        if (any_of(type, {297, 298, 304}))
            return new ItemClass81();
        switch (type) {
        case 299:
            return new ItemKindA();
        case 301:
            return new ItemKindB();
        case 302:
            return new ItemKindC();
        default:
            return nullptr;
        }
    case 84:
        return new ItemClass84();
    case 89:
        return type == 343 ? new ItemClass89() : nullptr;
    case 93:
        return type == 394 ? new ItemClass93() : nullptr;
    case 97:
        return new ItemStage();
    case 116:
        return new ItemClass116();
    }
    return nullptr;
}

} // namespace

Item* ItemArray::create_item(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    // An unknown definition skips the switch and still yields an `Item`, so the result needs no
    // null test. Moving an id to another class also changes the block its items save and load, for
    // instance 10 bytes for `ItemDoor` but 7 for `ItemLiftDoor`.
    Item* item = d ? create_special(d->class_id, d->type_id) : nullptr;
    return item ? item : new Item();
}
