// The guest: the unit kind of class id 1, every hotel guest and every other
// customer person in the world. Its block of 347 bytes follows the base
// record; behind it a saved guest holds its node route, its activity record
// and its list of opinion numbers, each only when the block's slot for it
// is set. The guest's behaviour comes with the guest code; until then a
// guest acts as a plain unit and keeps what it read, so that it is saved
// again as it came.
#pragma once

#include "units/Unit.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Dynarr;

#pragma pack(push, 1)
struct UnitGuestBlock
{
    int32_t hold;                  // 0
    int32_t room;                  // 4: its booked room
    uint8_t admitted;              // 8
    uint8_t leaving;               // 9
    int32_t carry_item_type;       // 10
    int32_t carry_spot_item;       // 14
    int32_t carry_spot_place;      // 18
    int32_t carry_spot_place_next; // 22
    uint8_t dishes[48];            // 26: six (food row, price) pairs
    int32_t chosen_item_type;      // 74
    int32_t outdoor_walk;          // 78
    int32_t route_first;           // 82
    int32_t route_end;             // 86
    uint32_t route_slot;           // 90: 1 when the node route follows
    float ratings[18];             // 94
    float overall_rating;          // 166
    float moods[18];               // 170
    float mood_sum;                // 242
    uint8_t reserved[72];          // 246
    float satisfaction;            // 318
    uint8_t satisfied;             // 322
    uint32_t activity_slot;        // 323: 1 when the activity record follows
    int32_t wish;                  // 327
    int32_t wish_day;              // 331
    int32_t wish_state;            // 335
    uint32_t opinions_slot;        // 339: 1 when the opinion list follows
    uint32_t last_mood_check;      // 343
};
#pragma pack(pop)
static_assert(sizeof(UnitGuestBlock) == 347, "guest blocks are 347 bytes");
static_assert(offsetof(UnitGuestBlock, route_slot) == 90, "route at 90");
static_assert(offsetof(UnitGuestBlock, activity_slot) == 323, "activity record at 323");
static_assert(offsetof(UnitGuestBlock, opinions_slot) == 339, "opinions at 339");

class UnitGuest final : public Unit
{
public:
    static constexpr int32_t activity_record_size = 48;
    static constexpr int32_t history_day_size = 720;

    UnitGuestBlock block{};
    // What a loaded guest holds behind its block, as it was read.
    std::unique_ptr<Dynarr> route_nodes;
    std::vector<uint8_t> activity; // the record, then its history
    std::unique_ptr<Dynarr> opinions;

    UnitGuest();
    ~UnitGuest() override;

    int32_t block_size() const override { return static_cast<int32_t>(sizeof block); }
    // The missing-item opinion about an item class in the room area (else
    // the layout, else the floor); neutral until the guests' opinions are
    // built.
    void complain_missing_class(int32_t item_class, int32_t area, int32_t layout);
    // Back into its lodging at once; above 1 when it could not. The guest
    // code moves it; until then it stays where it is.
    int32_t warp_to_room() { return 0; }
    int save(File& file) override;
    int load(File& file) override;
};
