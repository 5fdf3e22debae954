// Lamps and the light switch.
#pragma once

#include "items/Item.h"

#include <cstdint>

class ItemLight : public Item
{};
class ItemClass22 : public Item
{};
