// Swinging doors, lift doors and lobby doors.
#pragma once

#include "items/ItemGridBase.h"

#include <cstdint>

class ItemDoor : public Item
{};
class ItemLiftDoor : public Item
{};
class ItemLobbyDoor : public ItemGridBase
{};
