// Front desks, staffed counters and stands.
#pragma once

#include "items/ItemGridBase.h"

#include <cstdint>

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
