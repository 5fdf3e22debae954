// The staff kinds of the unit factory, each with the fields it adds after
// the base record (saved as one block). Their own
// behaviour comes with the staff code; until then each is a
// unit of the base behaviour that keeps its block.
#pragma once

#include "units/Unit.h"

#include <cstdint>

// The kinds' blocks, as saved: whole 32-bit words, so without gaps.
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
struct UnitClass5Block
{
    int32_t words[2]; // not read by the kind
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
    int32_t spare;
    int32_t post_item;
    uint32_t next_break_time;
    uint32_t next_wander_time;
};
struct UnitClass20Block
{
    int32_t post_item; // an item of type id 394
};
static_assert(sizeof(UnitClass2Block) == 4);
static_assert(sizeof(UnitClass5Block) == 8);
static_assert(sizeof(UnitClass7Block) == 8);
static_assert(sizeof(UnitClass8Block) == 16);

// A kind whose own fields are one block B after the base record.
template <class B> class UnitWithBlock : public Unit
{
public:
    B block{};

    int32_t block_size() const override { return static_cast<int32_t>(sizeof(B)); }
    int save(File& file) override
    {
        return Unit::save(file) ? save_block(file, &block, sizeof(B)) : 0;
    }
    int load(File& file) override
    {
        SavedUnit saved;
        B read{};
        if (!read_saved(file, saved) || !load_block(file, &read, sizeof(B)))
            return 0;
        take_saved(saved);
        block = read;
        return 1;
    }
};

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
};

class UnitClass4 final : public UnitWithBlock<UnitClass4Block>
{
public:
    ~UnitClass4() override { deinit(); }
};

class UnitClass5 final : public UnitWithBlock<UnitClass5Block>
{
public:
    ~UnitClass5() override { deinit(); }
};

class UnitClass6 final : public UnitWithBlock<UnitClass6Block>
{
public:
    ~UnitClass6() override { deinit(); }

protected:
    int32_t* work_item_word() override { return &block.post_item; }
};

class UnitClass7 final : public UnitWithBlock<UnitClass7Block>
{
public:
    ~UnitClass7() override { deinit(); }

protected:
    int32_t* work_item_word() override { return &block.station_item; }
};

class UnitClass8 final : public UnitWithBlock<UnitClass8Block>
{
public:
    ~UnitClass8() override { deinit(); }
    // Busy serving: an action is current.
    bool is_engaged() const { return action.kind != 0; }

protected:
    int32_t* work_item_word() override { return &block.post_item; }
};

class UnitClass20 final : public UnitWithBlock<UnitClass20Block>
{
public:
    ~UnitClass20() override { deinit(); }

protected:
    int32_t* work_item_word() override { return &block.post_item; }
};
