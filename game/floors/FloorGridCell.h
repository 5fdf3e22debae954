// One cell of a floor's grid: 7 bytes, the same in memory and in the save
// file. Byte 0 is the cell's kind from the floor bitmap; the other bytes
// hold small counters of what stands on the cell (items, rooms, room areas,
// doors, lift doors, units, reservations) and the pool and pathway states.
// Counters saturate at their width and stop at 0 (a crowd on one cell must
// not read as none); every raise has a twin that lowers.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
struct FloorGridCell
{
    // Cell kinds of the floor bitmap.
    enum : uint8_t
    {
        kind_open = 0,
        kind_wall = 1,
        kind_void = 2,
        kind_obstacle = 3,
        kind_window_first = 4, // window styles 0..7 are kinds 4..11
        kind_window_last = 11,
        kind_clear = 12,
        kind_ledge = 13,
    };
    // Pool states.
    enum : uint8_t
    {
        pool_none = 0,
        pool_reserved = 1,
        pool_basin = 2,
        pool_deck = 3,
        pool_other = 4,
    };

    // A counter: its byte, its lowest bit and its width in bits.
    struct Field
    {
        uint8_t byte;
        uint8_t shift;
        uint8_t bits;
        constexpr uint8_t mask() const
        {
            return static_cast<uint8_t>(((1u << bits) - 1u) << shift);
        }
        constexpr uint8_t max() const { return static_cast<uint8_t>((1u << bits) - 1u); }
    };
    static constexpr Field item_cover{1, 0, 3};
    static constexpr Field item_block{1, 3, 2};
    static constexpr Field room_wall{1, 5, 3};
    static constexpr Field in_room{2, 0, 3};
    static constexpr Field door{2, 3, 2};
    static constexpr Field window_mark{2, 5, 3};
    static constexpr Field lift_door{3, 0, 2};
    static constexpr Field area_wall{3, 2, 3};
    static constexpr Field area_cover{3, 5, 3};
    static constexpr Field units{4, 0, 4};
    static constexpr Field reserved{4, 4, 4};
    static constexpr Field open_rooms{5, 0, 4};
    static constexpr Field pool{5, 4, 3};
    static constexpr Field path{6, 0, 3};
    // The bits that are always 0.
    static constexpr uint8_t byte5_spare = 0x80;
    static constexpr uint8_t byte6_spare = 0xF8;

    uint8_t b[7];

    uint8_t get(Field f) const { return static_cast<uint8_t>((b[f.byte] & f.mask()) >> f.shift); }
    void put(Field f, uint32_t v)
    {
        b[f.byte] = static_cast<uint8_t>((b[f.byte] & ~f.mask()) | ((v << f.shift) & f.mask()));
    }
    // +1 up to the field's maximum, -1 down to 0; false when the counter
    // was already at its end and stayed there.
    bool raise(Field f);
    bool lower(Field f);

    uint8_t kind() const { return b[0]; }
    // Stores the kind; the grid's owner asks for the minimap redraw.
    void set_kind(uint8_t k) { b[0] = k; }

    bool is_window() const { return b[0] >= kind_window_first && b[0] <= kind_window_last; }
    bool is_wall() const { return b[0] == kind_wall || get(room_wall) != 0 || get(area_wall) != 0; }
    bool is_blocked() const
    {
        return b[0] == kind_obstacle || get(item_block) != 0 || get(units) != 0;
    }
    // Free for an item.
    bool is_free() const
    {
        const uint8_t k = b[0];
        return (k == kind_open || k == kind_clear || k == kind_ledge) && (b[1] & 0x1F) == 0 &&
               get(units) == 0 && get(room_wall) == 0 && get(area_wall) == 0 && get(pool) <= 1;
    }
    bool is_walkable() const
    {
        return (!is_wall() || get(door) != 0) && !is_blocked() && !is_window();
    }
    // The path finder's walking rule.
    bool blocks_walking() const;
    bool is_pool_basin() const { return get(pool) == pool_basin; }
    bool is_pool_deck() const { return get(pool) == pool_deck; }
    bool has_pool_state() const { return get(pool) >= 1 && get(pool) <= 4; }
    bool is_path_state2_or_3() const { return get(path) == 2 || get(path) == 3; }
    bool is_path_state3() const { return get(path) == 3; }
    bool is_path_state2() const { return get(path) == 2; }
    bool has_path_state_1_to_3() const { return get(path) >= 1 && get(path) <= 3; }
    bool is_standable() const
    {
        return b[0] != kind_wall && b[0] != kind_void && b[0] != kind_ledge;
    }
    // Kinds 0, 12 and 3: the kinds a wall face looks onto as floor.
    bool is_floor_side() const
    {
        return b[0] == kind_open || b[0] == kind_clear || b[0] == kind_obstacle;
    }
};
static_assert(sizeof(FloorGridCell) == 7, "floor grid cells are 7 bytes");
#pragma pack(pop)

inline bool FloorGridCell::raise(Field f)
{
    const uint8_t v = get(f);
    if (v >= f.max())
        return false;
    put(f, v + 1u);
    return true;
}

inline bool FloorGridCell::lower(Field f)
{
    const uint8_t v = get(f);
    if (v == 0)
        return false;
    put(f, v - 1u);
    return true;
}

inline bool FloorGridCell::blocks_walking() const
{
    const uint8_t k = b[0];
    const bool window =
        static_cast<uint8_t>(k - kind_window_first) <= kind_window_last - kind_window_first;
    // Item block, obstacle, void, window; pool basin or other part; path part.
    if ((b[1] & 0x18) || k == kind_obstacle || k == kind_void || window)
        return true;
    const uint8_t p = (b[5] >> 4) & 7;
    if (p == pool_basin || p == pool_other || (b[6] & 7) == 4)
        return true;
    const bool wall = k == kind_wall || (b[1] & 0xE0) || (b[3] & 0x1C);
    if (!wall || (b[2] & 0x18))
        return false;
    // A wall line only of open rooms does not block.
    const uint8_t open = b[5] & 0x0F;
    return k == kind_wall || open == 0 || open != (b[2] & 7) + (b[3] >> 5);
}
