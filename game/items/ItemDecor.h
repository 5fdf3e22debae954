// Paintings, pathway tiles and screen controllers: items whose model shows
// what they are set to through their definition's texture changes.
#pragma once

#include "items/Item.h"

class ItemPainting : public Item
{};

class ItemClass116 : public Item
{};

class ItemClass31 : public Item
{};

class ItemClass31b : public Item
{};
