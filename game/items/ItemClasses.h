// Every item class the item factory builds, each on the base its kind
// stands on. A class adds its fields and overrides with its own code; until
// then it behaves as its base. ItemGridBase (items with their own staff) and
// ItemDiningTable are bases only and are never built directly.
#pragma once

#include "items/Item.h"

class ItemGridBase : public Item
{
protected:
    ItemGridBase() = default;
};

class ItemDiningTable : public Item
{
protected:
    ItemDiningTable() = default;
};

// Counters, seats and tables.
class ItemClass1 : public ItemGridBase
{};
class ItemClass2 : public Item
{};
class ItemDiningTableB : public ItemDiningTable
{};
class ItemCoffeeTable : public ItemDiningTable
{};
class ItemRestaurantTable : public ItemDiningTable
{};
class ItemBilliardTable : public Item
{};

// Staffed stands and desks.
class ItemClass6 : public ItemGridBase
{};
class ItemClass10 : public ItemGridBase
{};
class ItemClass93 : public ItemGridBase
{};
class ItemFrontDesk : public ItemGridBase
{};
class ItemClass30 : public ItemGridBase
{};
class ItemClass39 : public ItemGridBase
{};
class ItemClass80 : public ItemGridBase
{};
class ItemClass15b : public ItemGridBase
{};
class ItemClass54 : public ItemGridBase
{};
class ItemClass84 : public ItemGridBase
{};

// Doors.
class ItemDoor : public Item
{};
class ItemLiftDoor : public Item
{};
class ItemLobbyDoor : public ItemGridBase
{};

// Lamps and screens.
class ItemLight : public Item
{};
class ItemClass22 : public Item
{};
class ItemTv : public Item
{};
class ItemClass53 : public Item
{};

// Roads and road vehicles.
class ItemRoad : public Item
{};
class ItemClass56b : public Item
{};

// Small kinds.
class ItemBath : public Item
{};
class ItemClass7 : public Item
{};
class ItemClass15 : public Item
{};
class ItemClass25 : public Item
{};
class ItemClass36 : public Item
{};
class ItemClass71 : public Item
{};
class ItemClass81 : public Item
{};
class ItemKindA : public Item
{};
class ItemKindB : public ItemGridBase
{};
class ItemKindC : public Item
{};
class ItemKindD : public Item
{};
class ItemClass28 : public Item
{};
class ItemClass29 : public Item
{};
class ItemClass33 : public Item
{};
class ItemClass89 : public Item
{};
class ItemPainting : public Item
{};
class ItemClass31 : public Item
{};
class ItemClass31b : public Item
{};
class ItemClass116 : public Item
{};
class ItemOutdoorFacility : public Item
{};
class ItemStage : public Item
{};
