// Dining, coffee and restaurant tables.
#pragma once

#include "items/Item.h"

#include <cstdint>

class ItemDiningTable : public Item
{
protected:
    ItemDiningTable() = default;
};
class ItemDiningTableB : public ItemDiningTable
{};
class ItemCoffeeTable : public ItemDiningTable
{};
class ItemRestaurantTable : public ItemDiningTable
{};
