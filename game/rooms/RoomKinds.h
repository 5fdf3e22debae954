// The kinds of rooms the factory makes by room type code. Their own
// behaviour comes with "Rooms and layouts II"; until then each behaves as
// the base room, and the kinds with fields of their own keep those fields'
// bytes as one block, saved and loaded behind the base record.
#pragma once

#include "rooms/Room.h"

#include <array>
#include <cstdint>
#include <memory>

class Dynarr;

// A kind whose own fields are one block of N bytes (0: an empty block).
template <int32_t N> class RoomKindBlock : public Room
{
public:
    static constexpr int32_t block_size = N;
    std::array<uint8_t, N == 0 ? 1 : N> block{};

    int save(File& file) override;
    int load(File& file) override;
};

// The guest room.
class RoomKind1 final : public RoomKindBlock<0>
{};

// The restaurant: a 348-byte block holding a 5 x 6 table of menu lists
// (their slots at block offsets 228 to 347, row by row); each list that
// exists follows the block.
class RoomKind2 final : public RoomKindBlock<348>
{
public:
    static constexpr int32_t menu_rows = 5;
    static constexpr int32_t menu_columns = 6;
    static constexpr int32_t menu_slots_at = 228;
    std::array<std::unique_ptr<Dynarr>, menu_rows * menu_columns> menus;

    RoomKind2();
    ~RoomKind2() override;
    int save(File& file) override;
    int load(File& file) override;
    // Sends an idle staff member of the room to the item.
    void summon_staff_to_item(int32_t item);
    // Gives a staff member of the room task 1 for the guest, asked by a unit.
    int32_t request_task1_for_unit(int32_t guest, int32_t second);
};

// The bar and the dining room: a 32-byte block each.
class RoomKind3 final : public RoomKindBlock<32>
{
public:
    void summon_staff_to_item(int32_t item);
    // Gives a staff member of the room the serving of the guest.
    int32_t request_service(int32_t guest, int32_t second);
};

class RoomKind4 final : public RoomKindBlock<32>
{
public:
    void summon_staff_to_item(int32_t item);
};

class RoomKind5 final : public RoomKindBlock<0>
{};

class RoomKind7 final : public RoomKindBlock<0>
{};

class RoomKind8 final : public RoomKindBlock<0>
{};

// The pool room.
class RoomKind10 final : public RoomKindBlock<0>
{};

class RoomKind11 final : public RoomKindBlock<0>
{};
