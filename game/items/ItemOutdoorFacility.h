// The item of a pool tile: the swimmers' places, its pool's price and
// usage record, and the tile number on its model.
#pragma once

#include "items/Item.h"

class ItemOutdoorFacility : public Item
{};
