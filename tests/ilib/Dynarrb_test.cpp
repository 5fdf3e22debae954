/*
 * Checks an array with 1-based indexes whose removed slots stay in place, zeroed, until add hands
 * their index out again. Freed indexes wait in a list, and a delay with a clock decides whether
 * add takes the oldest entry, takes the newest or appends. The tests steer time by changing a
 * counter that the array reads through a pointer or a function. The DynarrbFile tests build exact
 * byte images with le16 and le32, then save, load or feed in damaged images and look at which
 * state survives.
 */
#include "ilib/Dynarrb.h"

#include "ilib/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// element gives an untyped pointer, so memcpy is used, which needs no alignment and breaks no
// aliasing rule. On larger records it shows the first four bytes: slot 4 holding {4, 40, 400}
// gives 4.
int32_t int_at(const Dynarr& a, int32_t n)
{
    int32_t v;
    std::memcpy(&v, a.element(n), sizeof v);
    return v;
}

std::vector<int32_t> free_indexes(const Dynarrb& a)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < a.free_count(); ++i)
        out.push_back(a.free_entries()[i].index);
    return out;
}

// An array of 1..n.
void fill(Dynarrb& a, int32_t n)
{
    for (int32_t i = 1; i <= n; ++i)
        a.add(&i);
}

std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is destroyed at the end of the statement, which closes the file before a
// test opens it through File. Embedded zero bytes are written too.
void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string le16(int16_t v)
{
    return std::string{char(v & 0xFF), char((uint16_t(v) >> 8) & 0xFF)};
}

std::string le32(int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = char(uint32_t(v) >> (8 * i));
    return s;
}

TEST(Dynarrb, RemoveZeroesTheSlotAndKeepsEveryIndex)
{
    Dynarrb a(12, 4, 0);
    for (int32_t i = 1; i <= 4; ++i) {
        int32_t rec[3] = {i, i * 10, i * 100};
        EXPECT_EQ(a.add(rec), i);
    }
    // The search makes slot 3 the current one, which remove(-1) relies on further down.
    a.find_bytes(a.element(3));
    // Only 2 names an element here. 0 and 5 lie outside 1..4 and must change neither the count nor
    // the current index.
    a.remove(2);
    a.remove(0);
    a.remove(5);
    EXPECT_EQ(a.count(), 4);
    EXPECT_EQ(a.current(), 3);
    EXPECT_EQ(std::string(static_cast<char*>(a.element(2)), 12), std::string(12, '\0'));
    EXPECT_EQ(int_at(a, 1), 1);
    EXPECT_EQ(int_at(a, 3), 3);
    EXPECT_EQ(int_at(a, 4), 4);
    a.remove(-1); // current
    EXPECT_EQ(free_indexes(a), (std::vector<int32_t>{2, 3}));
}

// The scenario of a list that reuses a freed number only after 300000 ms.
uint32_t g_clock = 0;
// Reads the same stored bits as clock_unsigned but as a signed value, so hex FFFFFFFF is -1 here
// and 4294967295 there.
int32_t clock_signed()
{
    return int32_t(g_clock);
}
uint32_t clock_unsigned()
{
    return g_clock;
}

TEST(Dynarrb, DelayedReuseTakesTheOldestOnceItIsOldEnough)
{
    int32_t signed_counter = 0;
    // The rule must not depend on how the time is fetched, so each clock kind runs through the
    // same steps. Captureless lambdas convert to plain function pointers, which is why the signed
    // counter is passed in as an argument.
    struct Case
    {
        const char* clock;
        void (*set)(Dynarrb&, int32_t*);
    } cases[] = {
        {"signed counter", [](Dynarrb& a, int32_t* c) { a.set_clock_int(c); }},
        {"unsigned counter", [](Dynarrb& a, int32_t*) { a.set_clock_counter(&g_clock); }},
        {"signed function", [](Dynarrb& a, int32_t*) { a.set_clock_fn(clock_signed); }},
        {"unsigned function", [](Dynarrb& a, int32_t*) { a.set_clock_fn_u(clock_unsigned); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        auto set_time = [&](uint32_t t) {
            g_clock = t;
            signed_counter = int32_t(t);
        };
        Dynarrb a(4, 8, 300000);
        c.set(a, &signed_counter);
        fill(a, 3);

        set_time(1000);
        a.remove(2);
        set_time(2000);
        a.remove(1);
        set_time(1000 + 299999);
        // Index 2 was freed at 1000 and it is now 300999: an age of 299999, one short of the
        // delay. At 301000 the age equals the delay, and that is enough.
        EXPECT_EQ(a.add(nullptr), 4); // not yet: appended
        EXPECT_EQ(a.current(), 4);
        set_time(1000 + 300000);
        EXPECT_EQ(a.add(nullptr), 2); // the oldest
        EXPECT_EQ(a.current(), 2);
        EXPECT_EQ(a.add(nullptr), 5); // index 1 is only 299000 old
        set_time(2000 + 300000);
        EXPECT_EQ(a.add(nullptr), 1);
        EXPECT_EQ(a.add(nullptr), 6);
        EXPECT_EQ(a.free_count(), 0);
    }
}

TEST(Dynarrb, IndexFreedAtTimeZeroGoesBehindTheOtherZeroesAndBeforeTheWaiting)
{
    Dynarrb a(4, 8, 300000);
    a.set_clock_counter(&g_clock);
    fill(a, 5);
    g_clock = 1000;
    a.remove(4);
    ASSERT_TRUE(a.free_at_time_zero(4));
    a.remove(2);
    a.remove(3);
    EXPECT_FALSE(a.free_at_time_zero(2)); // not the newest: stays as it was
    // The newest entry gets time 0 and moves forward past the later times: 4@0, 2@1000, 3@1000
    // becomes 4@0, 3@0, 2@1000. The times stay ascending, with the oldest in front.
    ASSERT_TRUE(a.free_at_time_zero(3));
    EXPECT_EQ(free_indexes(a), (std::vector<int32_t>{4, 3, 2}));
    EXPECT_EQ(a.free_entries()[1].time, 0u);
    EXPECT_EQ(a.free_entries()[2].time, 1000u);
    EXPECT_FALSE(a.free_at_time_zero(7));

    g_clock = 299999;
    EXPECT_EQ(a.add(nullptr), 6); // time 0 too waits out the delay
    g_clock = 300000;
    // Both zero entries are now 300000 old and leave in list order. Index 2 is only 299000 old, so
    // the add after them appends.
    EXPECT_EQ(a.add(nullptr), 4);
    EXPECT_EQ(a.add(nullptr), 3);
    EXPECT_EQ(a.add(nullptr), 7); // 2 still waits
}

TEST(Dynarrb, ClockThatWentBackIsComparedAsItsTypeSays)
{
    // Freed at 10, read at 5: a signed clock is 5 units short, an unsigned
    // one has wrapped and is old enough.
    int32_t signed_counter = 10;
    // second_add is the index expected with a delay of 100. Signed, 5 - 10 is -5, below the delay,
    // so add appends 3. Unsigned, it wraps to 4294967291 and index 1 is reused.
    struct Case
    {
        const char* clock;
        void (*set)(Dynarrb&, int32_t*);
        int32_t second_add;
    } cases[] = {
        {"signed counter", [](Dynarrb& a, int32_t* c) { a.set_clock_int(c); }, 3},
        {"unsigned counter", [](Dynarrb& a, int32_t*) { a.set_clock_counter(&g_clock); }, 1},
        {"signed function", [](Dynarrb& a, int32_t*) { a.set_clock_fn(clock_signed); }, 3},
        {"unsigned function", [](Dynarrb& a, int32_t*) { a.set_clock_fn_u(clock_unsigned); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        Dynarrb a(4, 8, 100);
        c.set(a, &signed_counter);
        fill(a, 2);
        g_clock = 10;
        signed_counter = 10;
        a.remove(1);
        g_clock = 5;
        signed_counter = 5;
        EXPECT_EQ(a.add(nullptr), c.second_add);
    }
}

TEST(Dynarrb, WithoutDelayOrClockTheNewestIsReusedFirst)
{
    uint32_t counter = 0;
    // Each case defeats the waiting by one route: a zero delay, no clock to measure with, or the
    // flag despite both. Indexes freed as 1, 3, 2 then return as 2, 3, 1.
    struct Case
    {
        const char* what;
        uint32_t delay;
        bool clock;
        bool at_once;
    } cases[] = {
        {"no delay", 0, true, false},
        {"no clock", 300000, false, false},
        {"reuse at once", 300000, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Dynarrb a(4, 8, c.delay);
        if (c.clock)
            a.set_clock_counter(&counter);
        a.set_reuse_at_once(c.at_once);
        fill(a, 4);
        a.remove(1);
        a.remove(3);
        a.remove(2);
        EXPECT_EQ(a.add(nullptr), 2);
        EXPECT_EQ(a.add(nullptr), 3);
        EXPECT_EQ(a.add(nullptr), 1);
        EXPECT_EQ(a.add(nullptr), 5);
    }
    // A null clock is no clock.
    Dynarrb a(4, 8, 300000);
    a.set_clock_counter(&counter);
    a.set_clock_counter(nullptr);
    EXPECT_EQ(a.clock_type(), Dynarrb::clock_none);
    fill(a, 2);
    a.remove(1);
    EXPECT_EQ(a.add(nullptr), 1);
}

TEST(Dynarrb, FullFreeListIsCompactedOnceAGrowStepWasTaken)
{
    uint32_t counter = 0;
    // Four entries fill the free list, then some are used up from the front. Freeing index 5 needs
    // one more place. With 2 taken, the gap in front equals the grow step of 2 and the rest fits
    // in the same 4 places; with 1 taken, the block goes from 4 to 6.
    for (int taken : {1, 2}) {
        SCOPED_TRACE(taken);
        Dynarrb a(4, 2, 1);
        a.set_clock_counter(&counter);
        fill(a, 6);
        counter = 0;
        for (int32_t i = 1; i <= 4; ++i)
            a.remove(i);
        EXPECT_EQ(a.free_capacity(), 4);
        counter = 10;
        for (int32_t i = 1; i <= taken; ++i)
            EXPECT_EQ(a.add(nullptr), i);
        a.remove(5);
        // One entry taken is below a grow step: the block grows instead.
        EXPECT_EQ(a.free_capacity(), taken == 2 ? 4 : 6);
        std::vector<int32_t> rest;
        for (int32_t i = taken + 1; i <= 4; ++i)
            rest.push_back(i);
        rest.push_back(5);
        EXPECT_EQ(free_indexes(a), rest);
        // Still handed out oldest first.
        EXPECT_EQ(a.add(nullptr), taken + 1);
    }
}

TEST(Dynarrb, FreeCountBelowAndClear)
{
    Dynarrb a(4, 4, 0);
    fill(a, 6);
    a.remove(2);
    a.remove(4);
    // The results count the slots up to the given index that are still in use. With 2 and 4 freed,
    // index 5 gives 5 - 2 = 3 and index 6 gives 4.
    EXPECT_EQ(a.free_count_below(1), 1);
    EXPECT_EQ(a.free_count_below(3), 2);
    EXPECT_EQ(a.free_count_below(5), 3);
    EXPECT_EQ(a.free_count_below(6), 4);

    // The free entries must go along with the elements, or add would hand out index 4 on an empty
    // array.
    a.clear(1);
    EXPECT_EQ(a.count(), 0);
    EXPECT_EQ(a.free_count(), 0);
    EXPECT_EQ(a.capacity(), 4);
    EXPECT_EQ(a.add(nullptr), 1);
    EXPECT_EQ(a.add(nullptr), 2);
}

class DynarrbFile : public testing::Test
{
protected:
    std::string path(const char* name) const { return dir / name; }

    // An array of 1..5 with 4 and 2 freed at times 7 and 9.
    static void make(Dynarrb& a, uint32_t& counter)
    {
        a.set_clock_counter(&counter);
        fill(a, 5);
        counter = 7;
        a.remove(4);
        counter = 9;
        a.remove(2);
    }

    TempDir dir;
};

TEST_F(DynarrbFile, ArrayAndFreeListRoundTripExactly)
{
    std::string elements = le32(1) + le32(0) + le32(3) + le32(0) + le32(5);
    // The current index (2 here) goes out as the load sets it: the first.
    std::string head =
        le32(8) + le32(4) + le32(1) + le32(5) + le32(4) + le32(-1) + le32(0) + le32(0);
    std::string entries = le32(4) + le32(7) + le32(2) + le32(9);
    for (int block : {0, 1}) {
        SCOPED_TRACE(block);
        uint32_t counter = 0;
        Dynarrb a(4, 4, 1000);
        make(a, counter);
        a.find_bytes(a.element(2));
        std::string p = path("arr.dat");
        std::string q = path("free.dat");
        {
            File f;
            f.create(p.c_str(), 0, block);
            ASSERT_EQ(a.save(f), 1);
            File g;
            g.create(q.c_str(), 0, block);
            ASSERT_EQ(a.save_free_list(g), 1);
        }
        // The count is a plain int; blocks carry their length in block mode.
        std::string free_form = le32(2) + (block ? le16(16) : "") + entries;
        EXPECT_EQ(read_bytes(q), free_form);
        // The lengths follow from the contents: 32 is eight head values of 4 bytes, 20 is five
        // elements of 4, and 16 is two free entries of 8, each an index and a time.
        if (block)
            EXPECT_EQ(read_bytes(p), le16(32) + head + le16(20) + elements + free_form);
        else
            EXPECT_EQ(read_bytes(p), head + elements + free_form);

        // b starts with a grow step of 1, so the 4 seen after the load must come from the file.
        // The clock is set on b itself and stays in use through the load.
        Dynarrb b(4, 1, 1000);
        uint32_t later = 9;
        b.set_clock_counter(&later);
        File f;
        f.open(p.c_str(), 0, block);
        ASSERT_EQ(b.load(f), 1);
        EXPECT_EQ(b.count(), 5);
        EXPECT_EQ(b.current(), 1);
        EXPECT_EQ(b.grow_step(), 4);
        EXPECT_EQ(free_indexes(b), (std::vector<int32_t>{4, 2}));
        EXPECT_EQ(b.free_entries()[1].time, 9u);
        // The delay goes on from the saved times.
        EXPECT_EQ(b.add(nullptr), 6);
        // Index 4 was freed at 7, so 1007 is the first time at which it is 1000 old. At 9 its age
        // was 2, and add appended 6.
        later = 1007;
        EXPECT_EQ(b.add(nullptr), 4);

        Dynarrb c(4, 4, 0);
        fill(c, 5);
        File g;
        g.open(q.c_str(), 0, block);
        ASSERT_EQ(c.load_free_list(g), 1);
        EXPECT_EQ(free_indexes(c), (std::vector<int32_t>{4, 2}));
        EXPECT_EQ(c.add(nullptr), 2);
    }
}

TEST_F(DynarrbFile, EmptyFreeListFreesTheBlock)
{
    Dynarrb a(4, 4, 0);
    fill(a, 2);
    std::string p = path("none.dat");
    {
        File f;
        f.create(p.c_str(), 0, 0);
        ASSERT_EQ(a.save_free_list(f), 1);
    }
    EXPECT_EQ(read_bytes(p), le32(0));
    // Gives the array an entry to lose. After the empty list is loaded, index 1 is no longer on
    // offer, so add appends 3 although slot 1 is empty.
    a.remove(1);
    File f;
    f.open(p.c_str(), 0, 0);
    ASSERT_EQ(a.load_free_list(f), 1);
    EXPECT_EQ(a.free_count(), 0);
    EXPECT_EQ(a.free_capacity(), 0);
    EXPECT_EQ(a.add(nullptr), 3);
}

TEST_F(DynarrbFile, ASlotQueuedTwiceComesBackOnce)
{
    std::string p = path("twice.dat");
    // A count of 3, then the entries 3, 1 and 3 again, all at time 0. The first occurrence keeps
    // its place; a second one would give the same slot to two owners.
    write_bytes(p, le32(3) + le32(3) + le32(0) + le32(1) + le32(0) + le32(3) + le32(0));
    Dynarrb a(4, 4, 0);
    fill(a, 3);
    File f;
    f.open(p.c_str(), 0, 0);
    ASSERT_EQ(a.load_free_list(f), 1);
    EXPECT_EQ(free_indexes(a), (std::vector<int32_t>{3, 1}));
}

TEST_F(DynarrbFile, RefusedFreeListsKeepTheOldOne)
{
    // The images are loaded into an array of three elements. "index past count" puts a good entry
    // before the bad index 4, so a load that changed the list while still reading would be
    // noticed. "count past the file" promises 8000000 bytes of entries where only 8 follow.
    struct Case
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"negative count", le32(-1)},
        {"count past the file", le32(1000000) + le32(1) + le32(0)},
        {"short entries", le32(2) + le32(1) + le32(0) + le32(2)},
        {"index 0", le32(1) + le32(0) + le32(0)},
        {"index past count", le32(2) + le32(1) + le32(0) + le32(4) + le32(0)},
        {"negative index", le32(1) + le32(-3) + le32(0)},
        {"no count", std::string("\x01\x00", 2)},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string p = path("bad.dat");
        write_bytes(p, c.bytes);
        Dynarrb a(4, 4, 0);
        fill(a, 3);
        a.remove(3);
        File f;
        f.open(p.c_str(), 0, 0);
        EXPECT_EQ(a.load_free_list(f), 0);
        EXPECT_EQ(free_indexes(a), std::vector<int32_t>{3});
        EXPECT_EQ(a.add(nullptr), 3);
    }

    // A whole array whose free list is refused is left with no free list.
    std::string p = path("arr.dat");
    // One element, 5, and one free entry whose index 9 is past the count of 1. The failed load
    // still leaves the new count in place, and the old entry for index 2 is gone because it
    // belonged to the replaced elements.
    write_bytes(p, le32(4) + le32(4) + le32(1) + le32(1) + le32(4) + le32(-1) + le32(0) + le32(0) +
                       le32(5) + le32(1) + le32(9) + le32(0));
    Dynarrb a(4, 4, 0);
    fill(a, 3);
    a.remove(2);
    File f;
    f.open(p.c_str(), 0, 0);
    EXPECT_EQ(a.load(f), 0);
    EXPECT_EQ(a.count(), 1);
    EXPECT_EQ(a.free_count(), 0);
    EXPECT_EQ(a.add(nullptr), 2);
}

struct Thing
{
    int32_t value;
};

// Owns the things a load makes.
struct Maker
{
    // unique_ptr keeps each Thing at its address when the vector reallocates; the array holds raw
    // pointers to them.
    std::vector<std::unique_ptr<Thing>> made;
    bool fail = false;

    // Adds the new pointer to the array itself and also returns it, so that the load can fill the
    // object with the saved bytes. On failure it returns null before adding, so no slot appears.
    // user is the Maker passed to load_pointers.
    static void* create(Dynarrb& array, void* user)
    {
        auto* self = static_cast<Maker*>(user);
        if (self->fail)
            return nullptr;
        self->made.push_back(std::make_unique<Thing>());
        Thing* t = self->made.back().get();
        array.add(&t);
        return t;
    }
};

Thing* thing_at(const Dynarrb& a, int32_t n)
{
    Thing* t;
    std::memcpy(&t, a.element(n), sizeof t);
    return t;
}

TEST_F(DynarrbFile, PointerArrayRoundTrip)
{
    Thing things[] = {{7}, {8}, {9}};
    for (int block : {0, 1}) {
        SCOPED_TRACE(block);
        uint32_t counter = 0;
        Dynarrb a(sizeof(Thing*), 4, 100);
        a.set_clock_counter(&counter);
        for (Thing& t : things) {
            Thing* p = &t;
            a.add(&p);
        }
        counter = 5;
        a.remove(2);
        std::string p = path("ptr.dat");
        {
            File f;
            f.create(p.c_str(), 0, block);
            ASSERT_EQ(a.save_pointers(f, sizeof(Thing)), 1);
        }
        std::string object_len = block ? le16(4) : "";
        // Each slot starts with a 16-bit flag: 1 is followed by the object's bytes, while 0 stands
        // alone for the removed slot 2. The free list comes last, with index 2 freed at time 5.
        std::string expect = le32(3) + le16(1) + object_len + le32(7) + le16(0) + le16(1) +
                             object_len + le32(9) + le32(1) + (block ? le16(8) : "") + le32(2) +
                             le32(5);
        EXPECT_EQ(read_bytes(p), expect);

        Maker maker;
        Dynarrb b(sizeof(Thing*), 4, 100);
        File f;
        f.open(p.c_str(), 0, block);
        ASSERT_EQ(b.load_pointers(f, sizeof(Thing), Maker::create, &maker), 1);
        ASSERT_EQ(b.count(), 3);
        EXPECT_EQ(thing_at(b, 1)->value, 7);
        EXPECT_EQ(thing_at(b, 2), nullptr);
        EXPECT_EQ(thing_at(b, 3)->value, 9);
        ASSERT_EQ(b.free_count(), 1);
        EXPECT_EQ(b.free_entries()[0].index, 2);
        EXPECT_EQ(b.free_entries()[0].time, 5u);
    }
}

TEST_F(DynarrbFile, RefusedPointerArrays)
{
    // The image with fail_create set is intact, so there it is the callback's null that must end
    // the load. The last case shows that a free list is required even when it would be empty.
    struct Case
    {
        const char* what;
        std::string bytes;
        bool fail_create;
    } cases[] = {
        {"negative count", le32(-2), false},
        {"count past the file", le32(0x7FFFFFFF) + le16(0), false},
        {"short flags", le32(3) + le16(0), false},
        {"short object", le32(1) + le16(1) + std::string("\x07\x00", 2), false},
        {"object not made", le32(1) + le16(1) + le32(7) + le32(0), true},
        {"no free list", le32(1) + le16(0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string p = path("bad.dat");
        write_bytes(p, c.bytes);
        Maker maker;
        maker.fail = c.fail_create;
        Dynarrb a(sizeof(Thing*), 4, 0);
        File f;
        f.open(p.c_str(), 0, 0);
        EXPECT_EQ(a.load_pointers(f, sizeof(Thing), Maker::create, &maker), 0);
        // Slots read before the failure may remain, so only an upper bound is checked. It also
        // shows that the count 0x7FFFFFFF was not taken over.
        EXPECT_LE(a.count(), 3);
    }
    // Only arrays of pointers have this form.
    Dynarrb ints(4, 4, 0);
    File f;
    f.create(path("x.dat").c_str(), 0, 0);
    EXPECT_EQ(ints.save_pointers(f, 4), 0);
}

} // namespace
