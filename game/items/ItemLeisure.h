// Baths, screens, stages and billiard tables.
#pragma once

#include "items/Item.h"

#include <cstdint>

class ItemBath : public Item
{};
class ItemTv : public Item
{};
class ItemClass53 : public Item
{};
class ItemStage : public Item
{};
class ItemBilliardTable : public Item
{};
