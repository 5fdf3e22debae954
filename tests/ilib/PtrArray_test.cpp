/*
 * Exercises PtrArray with an element type that counts its own live instances: the constructor
 * raises a static counter and the destructor lowers it, so a test can tell real destruction from a
 * slot merely going empty. Numbers start at 1 and stay with their object until it is removed. The
 * counter is shared by all tests here, which is why those that build such objects reset it first.
 */
#include "ilib/PtrArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Obj
{
    static inline int live = 0;
    int32_t number = 0;
    Obj() { ++live; }
    ~Obj() { --live; }
};

TEST(PtrArray, NumbersStayWithTheirObjects)
{
    Obj::live = 0;
    {
        PtrArray list(4, 0, PtrArray::kind_of<Obj>());
        EXPECT_EQ(list.get(0), nullptr);
        EXPECT_EQ(list.get(1), nullptr);
        for (int32_t n = 1; n <= 5; ++n) {
            EXPECT_EQ(list.add_new(), n);
            EXPECT_EQ(list.get_as<Obj>(n)->number, n);
        }
        EXPECT_EQ(list.get(0), nullptr);
        EXPECT_EQ(list.get(6), nullptr);
        EXPECT_EQ(Obj::live, 5);

        Obj* four = list.get_as<Obj>(4);
        list.remove(2);
        EXPECT_EQ(list.get(2), nullptr);
        EXPECT_EQ(list.count(), 5);
        EXPECT_EQ(list.get_as<Obj>(4), four);
        EXPECT_EQ(Obj::live, 4);

        // A free slot freed again is not queued twice: two new objects never
        // share a number.
        list.remove(2);
        list.remove(0);
        list.remove(9);
        EXPECT_EQ(list.free_count(), 1);
        EXPECT_EQ(list.add_new(), 2);
        // Number 2 was the one queued; with the queue empty again the list grows, so the next
        // number is 5 + 1 = 6.
        EXPECT_EQ(list.add_new(), 6);
        EXPECT_EQ(list.get_as<Obj>(2)->number, 2);
        EXPECT_EQ(Obj::live, 6);

        // Passes skip the free slots.
        list.remove(3);
        std::vector<int32_t> seen;
        for (int32_t n = list.count(); n >= 1; --n)
            if (Obj* o = list.get_as<Obj>(n))
                seen.push_back(o->number);
        EXPECT_EQ(seen, (std::vector<int32_t>{6, 5, 4, 2, 1}));
    }
    // The destructor destroys what is left.
    EXPECT_EQ(Obj::live, 0);
}

TEST(PtrArray, FreeDestroysEveryObjectAndEmptiesTheList)
{
    Obj::live = 0;
    PtrArray list(3, 0, PtrArray::kind_of<Obj>());
    for (int i = 0; i < 7; ++i)
        list.add_new();
    list.remove(4);
    list.free();
    EXPECT_EQ(Obj::live, 0);
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.free_count(), 0);
    EXPECT_EQ(list.capacity(), 3);
    EXPECT_EQ(list.add_new(), 1);
}

TEST(PtrArray, FreedNumberWaitsForTheDelayOnTheGameClock)
{
    Obj::live = 0;
    uint32_t game_time = 50;
    PtrArray units(128, 300000, PtrArray::kind_of<Obj>());
    // The list keeps the address, so later changes to game_time reach it without another call.
    units.set_clock_counter(&game_time);
    units.add_new();
    units.add_new();
    units.remove(1);
    // At 299999 past the removal number 1 still waits and the list grows to 3; one more makes
    // exactly 300000, which is enough.
    game_time += 299999;
    EXPECT_EQ(units.add_new(), 3);
    game_time += 1;
    EXPECT_EQ(units.add_new(), 1);
    EXPECT_EQ(units.get_as<Obj>(1)->number, 1);
}

TEST(PtrArray, ObjectThatCannotBeMadeGetsNoNumber)
{
    // A maker that returns null makes add_new answer 0, and no slot is used up.
    PtrArray::Kind kind{[]() -> void* { return nullptr; }, nullptr, nullptr};
    PtrArray list(4, 0, kind);
    EXPECT_EQ(list.add_new(), 0);
    EXPECT_EQ(list.count(), 0);
}

} // namespace
