// Item kinds A to D.
#pragma once

#include "items/ItemGridBase.h"

#include <cstdint>

class ItemKindA : public Item
{};
class ItemKindB : public ItemGridBase
{};
class ItemKindC : public Item
{};
class ItemKindD : public Item
{};
