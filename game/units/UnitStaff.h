// The staff kinds of the unit factory: members who work at a post (an item
// they stand at, a room they walk in) and carry out the actions that rooms
// and items start on them. Each adds its fields after the base record and
// saves them as one block; the item or room that hires a member sets its
// post through the unit's work item.
//
// Class 2: the desk clerk (a word the kind does not read). Class 3: walks
// in its post room and seats guests. Class 4: the server of its home room
// with five service tasks. Class 5: the receptionists, no behaviour. Class
// 6 and 20: return to their post item and fetch what it is asked for.
// Class 7: the washer-up idling around its station. Class 8: serves the
// guests listed at its counter, takes breaks and wanders.
#pragma once

#include "units/UnitWithBlock.h"

#include <cstdint>

struct UnitClass2Block
{
    int32_t work_item; // not read by the kind; the items set it
};
struct UnitClass3Block
{
    int32_t post_room;
};
struct UnitClass4Block
{
    int32_t home_room;
};
struct UnitClass6Block
{
    int32_t post_item; // an item of type id 82
};
struct UnitClass7Block
{
    int32_t station_item;
    uint32_t last_choice_time;
};
struct UnitClass8Block
{
    int32_t spare; // not read by the kind
    int32_t post_item;
    uint32_t next_break_time;
    uint32_t next_wander_time;
};
struct UnitClass20Block
{
    int32_t post_item; // an item of type id 394
};
static_assert(sizeof(UnitClass2Block) == 4);
static_assert(sizeof(UnitClass3Block) == 4);
static_assert(sizeof(UnitClass4Block) == 4);
static_assert(sizeof(UnitClass6Block) == 4);
static_assert(sizeof(UnitClass7Block) == 8);
static_assert(sizeof(UnitClass8Block) == 16);
static_assert(sizeof(UnitClass20Block) == 4);

class UnitClass2 final : public UnitWithBlock<UnitClass2Block>
{
public:
    ~UnitClass2() override { deinit(); }

protected:
    int32_t* work_item_word() override { return &block.work_item; }
};

class UnitClass3 final : public UnitWithBlock<UnitClass3Block>
{
public:
    ~UnitClass3() override { deinit(); }
    // Walks to a free place of its post room when idle; 1 when it went.
    int process() override;
    int hand_state(InteractionRef& record, int32_t hand) override;
    void activity_step() override;
    int activity_finish(int32_t result) override;

protected:
    int32_t* work_item_word() override { return &block.post_room; }
};

class UnitClass4 final : public UnitWithBlock<UnitClass4Block>
{
public:
    // Action kinds: fetch from the chef, fetch from a table of the room,
    // fetch from the barista, lay the glasses, clear an item.
    static constexpr int32_t task_count = 5;

    ~UnitClass4() override { deinit(); }
    int process() override;
    int hand_state(InteractionRef& record, int32_t hand) override;
    // Needs and carried things are cleared first.
    int finish_action(int8_t result) override;
    void activity_step() override;
    int activity_finish(int32_t result) override;

protected:
    int32_t* work_item_word() override { return &block.home_room; }
};

// The receptionists: no fields, but eight bytes saved after the record,
// written as zeros and read past.
class UnitClass5 final : public Unit
{
public:
    static constexpr int32_t saved_block = 8;

    ~UnitClass5() override { deinit(); }
    int32_t block_size() const override { return saved_block; }
    // Whether it is free and idle; nothing else.
    int process() override;
    int save(File& file) override;
    int load(File& file) override;
};

// The staff of a post item of type id P (classes 6 and 20): back to the
// post's place when idle, and action 1, which fetches what the post is
// asked for and asks the post's room to serve.
template <class B, int32_t Kind, int32_t P> class UnitPostStaff : public UnitWithBlock<B>
{
public:
    static constexpr int32_t post_type = P;

    int process() override;
    // Its post is released first.
    int finish_action(int8_t result) override;
    void activity_step() override;
    int activity_finish(int32_t result) override;

protected:
    int32_t* work_item_word() override { return &this->block.post_item; }
};

class UnitClass6 final : public UnitPostStaff<UnitClass6Block, 6, 82>
{
public:
    ~UnitClass6() override { deinit(); }
};

class UnitClass7 final : public UnitWithBlock<UnitClass7Block>
{
public:
    static constexpr uint32_t choice_interval = 3000;

    ~UnitClass7() override { deinit(); }
    // The idle routine; 1 when it sent the unit to an item.
    int process() override;

protected:
    int32_t* work_item_word() override { return &block.station_item; }
};

class UnitClass8 final : public UnitWithBlock<UnitClass8Block>
{
public:
    ~UnitClass8() override { deinit(); }
    int process() override;
    int hand_state(InteractionRef& record, int32_t hand) override;
    void activity_step() override;
    int activity_finish(int32_t result) override;
    // Busy serving: an action is current.
    bool is_engaged() const { return action.kind != 0; }

protected:
    int32_t* work_item_word() override { return &block.post_item; }
};

class UnitClass20 final : public UnitPostStaff<UnitClass20Block, 20, 394>
{
public:
    ~UnitClass20() override { deinit(); }
};

// What the post kinds (6 and 20) and the staff with a guest to serve share
// (UnitPostStaff.cpp).
namespace unit_staff {

// No action is current and the unit stands in an idle pose.
bool idle(const Unit& u);
// Idle with an empty order queue.
bool idle_and_free(const Unit& u);
// The interaction the staffed item keeps for the unit; 0 when none.
int32_t staff_place(const Unit& u, int32_t item);
// A walk to the first cell of the place the item keeps for the unit,
// turning to its direction there; nothing when it stands there.
void return_to_post(Unit& u, int32_t item);
// The walk order to a world point at the unit's height; p4..p6 as given.
int32_t walk(Unit& u, float x, float y, float z, int32_t p4, int32_t p5, int32_t p6);
// The unit's target item, or its party leader's when it travels in
// another's party (with leader set).
int32_t target_item_of(const Unit& u, bool leader);
// The low four bits of the record's fifth byte: the rank of the seat of
// the action's target at its target item.
void add_seat(Unit& u, InteractionRef& record, int32_t target, bool leader);
// The current action moves to step n, its tries cleared.
void go_to_step(Unit& u, int32_t n);

} // namespace unit_staff
