// The order queue: adding with refusal, merge and priority, the pop and
// pre-emption in a tick, each type's end routine, the line order's limits,
// the small helpers and the saved form with every refusal of a load.
#include "UnitFixture.h"

#include "ilib/File.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "units/OrderQueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using unit_test::UnitTest;

// Tests the queue with no unit behind it where that is enough; the tests that run or end orders
// use the queue a unit owns. Orders added through the helper share p3 to p6, so two of them are
// equal when type, p1 and p2 agree.
class OrderQueueTest : public UnitTest
{
public:
    OrderQueue q;

    int32_t add(uint32_t type, int8_t priority, int32_t p1, int32_t p2 = 0)
    {
        return q.add(nullptr, type, priority, 0, p1, p2, 3, 4, 5, 6);
    }
    std::vector<uint32_t> types() const
    {
        std::vector<uint32_t> out;
        // Places in the queue count from 1, so the loop runs up to and including count.
        for (int32_t i = 1; i <= q.count(); ++i)
            out.push_back(+q.get(i)->type);
        return out;
    }
};

// A refused order returns 0 and a newly queued one returns its place, counted from 1. Equality is
// tested against the current order and the queued ones before priority has a say, so priority 9
// does not get a duplicate in.
TEST_F(OrderQueueTest, AddRefusesEqualOrdersMergesItsTypeAndKeepsPriorityOrder)
{
    q.current.init(ORDER_WALK, 1, 0, 10, 20, 3, 4, 5, 6);
    EXPECT_EQ(add(ORDER_WALK, 9, 10, 20), 0) << "equal to the current: priority does not count";
    EXPECT_EQ(q.count(), 0);

    EXPECT_EQ(add(ORDER_USE_ITEM, 1, 7), 1);
    EXPECT_EQ(add(ORDER_WAIT_AT, 1, 7), 2);
    EXPECT_EQ(add(ORDER_PICK_UP, 1, 7), 3);
    EXPECT_EQ(types(), (std::vector<uint32_t>{4, 2, 14})) << "equal priorities keep arrival order";
    EXPECT_EQ(add(ORDER_WAIT_AT, 5, 7), 0) << "equal to a queued one";
    EXPECT_EQ(add(ORDER_PLAY_SCRIPT, 2, 1), 1) << "a higher priority goes first";
    EXPECT_EQ(types(), (std::vector<uint32_t>{22, 4, 2, 14}));

    // The same type takes the new parameters where it stands.
    EXPECT_EQ(q.add(nullptr, ORDER_WAIT_AT, 0, 9, 70, 80, 90, 1, 2, 3), 1);
    ASSERT_EQ(q.count(), 4);
    const Order& merged = *q.get(3);
    EXPECT_EQ(+merged.type, 2u);
    EXPECT_EQ(+merged.p[0], 70);
    EXPECT_EQ(+merged.p[5], 3);
    EXPECT_EQ(+merged.priority, 1) << "its priority and spare byte stay";
    EXPECT_EQ(+merged.spare, 0);
    // Lower priorities are passed by the later ones of equal or higher priority.
    EXPECT_EQ(add(ORDER_JOIN_QUEUE, 0, 1), 5);
    // Priority 1 goes in ahead of the priority 0 order just added at the end, but behind the
    // others of priority 1, so it takes place 5 and pushes type 13 to place 6.
    EXPECT_EQ(add(ORDER_WAIT_FOR_LIFT, 1, 1), 5);
    EXPECT_EQ(types(), (std::vector<uint32_t>{22, 4, 2, 14, 10, 13}));
}

// Popping an empty queue returns 0 and leaves completed alone. Otherwise the whole order is moved,
// progress included, so an order that was queued with progress resumes from there.
TEST_F(OrderQueueTest, PopMovesTheFirstOrderAndSetsCompleted)
{
    EXPECT_EQ(q.pop_next(), 0);
    EXPECT_EQ(+q.completed, 0);
    add(ORDER_WALK, 1, 1);
    add(ORDER_WAIT_AT, 1, 2);
    Order& first = *q.get(1);
    first.progress = 7; // what it brings comes along
    EXPECT_EQ(q.pop_next(), 1);
    EXPECT_EQ(+q.current.type, 1u);
    EXPECT_EQ(+q.current.progress, 7);
    EXPECT_EQ(+q.completed, 1);
    EXPECT_EQ(types(), (std::vector<uint32_t>{2}));
}

TEST_F(OrderQueueTest, AQueuedOrderEndsTheCurrentAndStartsInTheSameTick)
{
    Unit& u = unit_on_cell(4, 4);
    Item* item = make<Item>(add_def(0, 0, {position(1, 1, -16, -16, 16, 16)}), at(10), at(10));
    OrderQueue& uq = *u.order_queue;
    // A walk far away, under way with its reservation.
    uq.add(&u, ORDER_WALK, 1, 0, int32_t(at(20)), int32_t(at(20)), 40, 0, 0, 0);
    u.tick();
    ASSERT_EQ(+uq.current.type, 1u);
    ASSERT_EQ(u.walking, 1);
    ASSERT_TRUE(u.has_path());
    // Reserved by hand, since a walk to a point reserves nothing itself. Ending the walk must
    // still give the reservation back on both the unit and the item.
    u.reserve_spot(item->number, 1);
    // Cleared so that the 1 seen after the run must come from the switch of orders.
    uq.completed = 0;
    // A wait where it stands replaces it.
    uq.add(&u, ORDER_WAIT_AT, 1, 0, int32_t(u.position.x), int32_t(u.position.y), 40, 0, 0, 0);
    // One call ends the walk, takes the wait from the queue and steps it. A tick lost between the
    // two would leave the unit with no order for that long.
    uq.run(u);
    EXPECT_EQ(+uq.current.type, 2u) << "started in the same tick";
    EXPECT_EQ(+uq.completed, 1);
    EXPECT_EQ(uq.count(), 0);
    EXPECT_EQ(u.walking, 0);
    EXPECT_FALSE(u.has_path());
    EXPECT_TRUE(Unit::is_busy_state(u.activity_state)) << "an idle pose";
    EXPECT_EQ(u.reserved_item, 0) << "the reservation went with the walk";
    EXPECT_FALSE(item->interaction_reserved(1));
    // The wait never ends by itself.
    for (int t = 0; t < 5; ++t)
        u.tick();
    EXPECT_EQ(+uq.current.type, 2u);
}

TEST_F(OrderQueueTest, EachTypeEndsWithItsOwnRoutine)
{
    const int32_t door_def = add_def(0, 0, {position(1, 1, -16, -16, 16, 16)});
    const struct
    {
        uint32_t type;
        // Compared with is_busy_state, which holds for the idle poses here. The pick-up is the one
        // type in the table that keeps its pose, since the unit goes on carrying.
        bool idles;
        bool drops_hand1;
        bool ends_pool;
    } cases[] = {
        {ORDER_WALK, true, false, false},     {ORDER_PASS_DOOR, true, true, false},
        {ORDER_PICK_UP, false, false, false}, {ORDER_USE_POOL_ITEM, true, false, true},
        {ORDER_USE_ITEM, true, false, false}, {ORDER_WAIT_AT, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Unit& u = unit_on_cell(3, 3);
        Item* door = make<Item>(door_def, at(8), at(8));
        // Hand 1 holds the door in each row, so the table can tell the one type that drops it, the
        // door passage, from those that leave it alone.
        u.take_item(door->number, 1, 1);
        u.set_state(21, 1, -1); // a pose no end routine takes
        u.walking = 1;
        u.route.add_point(1.0f, 2.0f, 0.0f);
        // These and the fields below start out non-zero so that a routine which forgets to clear
        // one is caught; with zeros the checks after the end would pass by themselves.
        u.pool_value[0] = 4;
        u.pool_value[1] = 5;
        u.door_state = 2;
        u.use_target = door->number;
        u.door_side = 1;
        u.set_next_door_item(door->number);
        u.set_used_item(door->number);
        u.order_queue->current.init(c.type, 1, 0, 0, 0, 0, 0, 0, 0);
        u.order_queue->end_current(u);
        EXPECT_EQ(+u.order_queue->current.type, 0u);
        EXPECT_EQ(u.walking, 0);
        EXPECT_FALSE(u.has_path());
        EXPECT_EQ(Unit::is_busy_state(u.activity_state), c.idles);
        EXPECT_EQ(u.hands[1].item == 0, c.drops_hand1);
        EXPECT_EQ(u.pool_value[0] == 0 && u.pool_value[1] == 0, c.ends_pool);
        // Every end leaves the door passage and both item references.
        EXPECT_EQ(u.door_state, 0);
        EXPECT_EQ(u.use_target, 0);
        EXPECT_EQ(u.door_side, 0);
        EXPECT_EQ(u.next_door_item, 0);
        EXPECT_EQ(u.used_item, 0);
        // Most end routines in the table leave hand 1 taken, so the row lets go of its door
        // itself.
        UnitHand::drop(u, 1);
    }
}

TEST_F(OrderQueueTest, StartingTheCurrentOrderAnewRunsItFromItsFirstPhase)
{
    Unit& u = unit_on_cell(4, 4);
    Item* chair = make<Item>(add_def(0, 0, {position(1, 1, -16, -16, 16, 16)}), at(10), at(10));
    OrderQueue& uq = *u.order_queue;
    // A use of the chair half done: taken, its spot reserved, its area
    // reached, in a door passage, the unit walking on.
    uq.current.init(ORDER_USE_ITEM, 1, 0, chair->number, 1, 16, 0, 0, 2500);
    // For an item order p5 is not a parameter but the mark that the item was taken. Left at 1, a
    // restarted order would skip taking it.
    uq.current.p[4] = 1;
    uq.current.progress = 1;
    uq.current.wait_start = 77;
    uq.current.area_reached = 1;
    uq.completed = 1;
    u.reserve_spot(chair->number, 1);
    u.door_state = 2;
    u.set_used_item(chair->number);
    u.walking = 1;
    u.route.add_point(1.0f, 2.0f, 0.0f);
    // A restart does the clearing of an end, giving up the reservation, the door passage and the
    // path, but keeps the type and the real parameters. completed stays as it was, because no
    // order was finished.
    uq.start_current(u);
    EXPECT_EQ(+uq.current.type, +ORDER_USE_ITEM) << "it stays the current order";
    EXPECT_EQ(+uq.current.progress, 0);
    EXPECT_EQ(+uq.current.p[4], 0) << "its item is to be taken again";
    EXPECT_EQ(+uq.current.p[5], 2500);
    EXPECT_EQ(+uq.current.wait_start, 0u);
    EXPECT_EQ(+uq.current.area_reached, 0);
    EXPECT_EQ(+uq.completed, 1);
    EXPECT_EQ(u.reserved_item, 0);
    EXPECT_FALSE(chair->interaction_reserved(1));
    EXPECT_EQ(u.door_state, 0);
    EXPECT_EQ(u.used_item, 0);
    EXPECT_EQ(u.walking, 0);
    EXPECT_FALSE(u.has_path());
    // The next tick takes it from the start: the spot reserved again and
    // the walk there planned from where the unit stands.
    uq.run(u);
    EXPECT_EQ(u.reserved_item, chair->number);
    EXPECT_EQ(u.walking, 1);
    EXPECT_TRUE(u.has_path());
    // The unit stands on column 4, so a path starting there was newly planned and is not the point
    // put into the route above.
    EXPECT_EQ(u.path.start_x, 4);

    // The point orders keep their fifth parameter: a facing, a level.
    for (uint32_t type : {+ORDER_WALK, +ORDER_WAIT_FOR_LIFT}) {
        SCOPED_TRACE(type);
        // Here p5 is 3 and belongs to the order itself. Clearing it as for an item order would
        // change the facing of a walk or the level of a lift ride.
        uq.current.init(type, 1, 0, 10, 20, 30, 1, 3, 1);
        uq.current.progress = 1;
        uq.start_current(u);
        EXPECT_EQ(+uq.current.p[4], 3);
        EXPECT_EQ(+uq.current.progress, 0);
    }
    // Without an order only the reservation goes.
    uq.current = Order{};
    u.reserve_spot(chair->number, 1);
    u.set_state(21, 1, -1);
    uq.start_current(u);
    EXPECT_EQ(u.reserved_item, 0);
    EXPECT_EQ(+uq.current.type, 0u);
    EXPECT_EQ(u.activity_state, 21) << "no end routine ran";
}

// An order to stand in line clears completed when it ends after more than 25000 ms of waiting and
// the unit is not first. 25000 exactly still counts as completed, as does any wait at place 1.
TEST_F(OrderQueueTest, ALineOrderEndedLateNotFirstClearsCompleted)
{
    const struct
    {
        int16_t place;
        uint32_t waited; // ms; 0: it never began to wait
        uint8_t completed;
    } cases[] = {
        {3, 30000, 0}, {3, 20000, 1}, {3, 25000, 1},
        {3, 25001, 0}, {1, 30000, 1}, // first in its line
        {3, 0, 1},                    // ended before it waited: no wait to count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.place << " after " << c.waited);
        Unit& u = unit_on_cell(3, 3);
        OrderQueue& uq = *u.order_queue;
        uq.current.init(ORDER_JOIN_QUEUE, 1, 0, 0, 0, 0, 0, 0, 0);
        // A wait_start of 0 means that the wait has not begun, so it cannot be used for a real
        // starting time. The clock must therefore not equal one of the waits in the table, or that
        // row would read as never having waited.
        uq.current.wait_start = c.waited ? game_sys.total_game_time - c.waited : 0;
        uq.completed = 1;
        u.line_place = c.place;
        u.line_reserved_place = c.place;
        u.line_head_x = 5;
        u.line_moved = 1;
        uq.end_current(u);
        EXPECT_EQ(+uq.completed, c.completed);
        EXPECT_FALSE(u.in_line());
        EXPECT_EQ(u.line_reserved_place, 0);
        EXPECT_EQ(u.line_head_x, 0);
        EXPECT_EQ(u.line_moved_flag(), 0);
    }
}

// The limit is 225000 ms, and 90 game minutes at 2500 ms each give just that. The wait has to
// exceed it: at 225000 the order stays, at 225001 it ends. Being third and well past 25000 ms, it
// then clears completed as well.
TEST_F(OrderQueueTest, ALineOrderGivesUpAfterNinetyGameMinutes)
{
    for (const uint32_t waited : {225000u, 225001u}) {
        SCOPED_TRACE(waited);
        Unit& u = unit_on_cell(6, 6);
        OrderQueue& uq = *u.order_queue;
        uq.current.init(ORDER_JOIN_QUEUE, 1, 0, 0, 0, 0, 0, 0, 0);
        uq.current.wait_start = game_sys.total_game_time - waited;
        u.line_place = u.line_reserved_place = 3;
        uq.completed = 1;
        uq.step_join_queue(u);
        EXPECT_EQ(+uq.current.type, waited > 225000 ? 0u : 13u);
        EXPECT_EQ(+uq.completed, waited > 225000 ? 0 : 1);
    }
}

// Types 0 to 27 are known and can be interrupted. Type 28 can neither be stepped nor replaced, so
// it blocks the queue: the order added behind it stays there until end_current is called from
// outside.
TEST_F(OrderQueueTest, ATypePastTheTableIsNeitherSteppedNorPreEmpted)
{
    Unit& u = unit_on_cell(3, 3);
    OrderQueue& uq = *u.order_queue;
    for (uint32_t t = 0; t <= 27; ++t) {
        uq.current.type = t;
        EXPECT_EQ(uq.can_interrupt(u), 1) << t;
    }
    uq.current.init(28, 1, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(uq.can_interrupt(u), 0);
    uq.add(&u, ORDER_WAIT_AT, 1, 0, 1, 2, 3, 0, 0, 0);
    u.tick();
    EXPECT_EQ(+uq.current.type, 28u);
    EXPECT_EQ(uq.count(), 1);
    uq.end_current(u);
    u.tick();
    EXPECT_EQ(+uq.current.type, 2u) << "once ended from outside, the queue goes on";
}

TEST_F(OrderQueueTest, HelpersReadTypesBytesAndCodeWords)
{
    EXPECT_FALSE(q.has_order_type(ORDER_PICK_UP));
    add(ORDER_WALK, 1, 1);
    add(ORDER_PICK_UP, 1, 1);
    q.current.type = ORDER_JOIN_QUEUE;
    EXPECT_TRUE(q.has_order_type(ORDER_PICK_UP));
    EXPECT_TRUE(q.has_order_type(ORDER_JOIN_QUEUE));
    EXPECT_FALSE(q.has_order_type(ORDER_WAIT_AT));

    Order o{};
    o.init(1, 1, 0, int32_t(0x11223344), int32_t(0xA0B0C0D0), 0x7F, 0x55667788, 0, 0);
    const struct
    {
        // n picks the parameter and k the byte, counted from 1 at the highest. Byte 1 of
        // 0x11223344 is 0x11 and byte 4 is 0x44. 0xA0 must come back as 160, not as a negative
        // number. Parameters 0 and 4 give 0, although the fourth really begins with 0x55.
        int32_t n, k, byte;
    } bytes[] = {{1, 1, 0x11}, {1, 4, 0x44}, {2, 1, 0xA0}, {2, 3, 0xC0},
                 {3, 4, 0x7F}, {3, 1, 0},    {4, 1, 0},    {0, 1, 0}};
    for (const auto& b : bytes)
        EXPECT_EQ(o.param_byte(b.n, b.k), b.byte) << b.n << "," << b.k;

    // Four characters go into each word, the first in the highest byte, with zeros behind a short
    // text. "AB" is 0x41 and 0x42, so the word is 0x41420000. Three words hold 12 characters, and
    // the last four of the 16-letter text are dropped.
    const struct
    {
        const char* text;
        uint32_t a, b, c;
    } words[] = {
        {"", 0, 0, 0},
        {"AB", 0x41420000u, 0, 0},
        {"ABCDEFGHIJ", 0x41424344u, 0x45464748u, 0x494A0000u},
        {"ABCDEFGHIJKLMNOP", 0x41424344u, 0x45464748u, 0x494A4B4Cu},
    };
    for (const auto& w : words) {
        // Starting from -1 shows that words with no characters are written as 0 and not left
        // untouched.
        int32_t a = -1, b = -1, c = -1;
        pack_code_words(w.text, a, b, c);
        EXPECT_EQ(uint32_t(a), w.a) << w.text;
        EXPECT_EQ(uint32_t(b), w.b) << w.text;
        EXPECT_EQ(uint32_t(c), w.c) << w.text;
    }
}

// ---- the saved form

class OrderQueueSaveTest : public OrderQueueTest
{
public:
    TempDir dir;
    // Declared after dir because members are initialised in the order of declaration and the path
    // is built from the directory.
    std::string path = dir / "queue.sav";

    std::vector<uint8_t> save(const OrderQueue& queue)
    {
        {
            // The inner block ends the File's life before the stream below reads the same path, so
            // the bytes are not read while the file is still open for writing. EXPECT is used
            // because ASSERT cannot stand in a function that returns a value.
            File f;
            f.create(path.c_str(), 0, 1);
            EXPECT_EQ(GameFileOrder::save(queue, f), 1);
        }
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    int load(OrderQueue& queue, const std::vector<uint8_t>& bytes)
    {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        File f;
        f.open(path.c_str(), 0, 1);
        return GameFileOrder::load(queue, f);
    }
    template <class T> static void put(std::vector<uint8_t>& b, size_t at, T v)
    {
        // Copies bytes instead of writing through a pointer, as the offsets need not be aligned
        // for T. The caller has to make sure that at plus the size of v lies inside the buffer.
        std::memcpy(b.data() + at, &v, sizeof v);
    }
};

TEST_F(OrderQueueSaveTest, TheArrayImageThenTheBlockReadBackByteForByte)
{
    add(ORDER_WALK, 1, 11, 12);
    add(ORDER_USE_ITEM, 1, 21, 22);
    // Priority 2 puts this order first, so the places are now type 13, the walk and the use. The
    // two lines below therefore mark the walk with progress 5 and the use with wait_start 777.
    add(ORDER_JOIN_QUEUE, 2, 31, 32);
    q.get(2)->progress = 5;
    q.get(3)->wait_start = 777;
    q.current.init(ORDER_PICK_UP, 1, 3, 1, 2, 3, 4, 1, 2500);
    q.current.area_reached = 1;
    q.completed = 1;
    const std::vector<uint8_t> b = save(q);
    // Each block behind its 16-bit length: header, elements, the queue's block.
    ASSERT_EQ(b.size(), 2 + 32 + 2 + 3 * 43 + 2 + 44u);
    EXPECT_EQ(b[0] | b[1] << 8, 32);
    EXPECT_EQ(b[34] | b[35] << 8, 3 * 43);
    EXPECT_EQ(b[36 + 3 * 43] | b[37 + 3 * 43] << 8, 44);
    const size_t block = 38 + 3 * 43;
    EXPECT_EQ(b[block], 1) << "completed first";
    EXPECT_EQ(b[block + 1], ORDER_PICK_UP) << "then the current order";

    OrderQueue back;
    ASSERT_EQ(load(back, b), 1);
    // Saving what was loaded and comparing the bytes covers each saved field at once, including
    // those the checks below do not name.
    EXPECT_EQ(save(back), b);
    EXPECT_EQ(back.count(), 3);
    EXPECT_EQ(+back.get(1)->type, 13u);
    EXPECT_EQ(+back.get(2)->progress, 5);
    EXPECT_EQ(+back.get(3)->wait_start, 777u);
    EXPECT_EQ(+back.current.p[5], 2500);
    EXPECT_EQ(+back.current.area_reached, 1);

    // An empty queue: the header, no elements, the block.
    OrderQueue none;
    // With no elements their length word is left out too, which makes 80 bytes. A reader must not
    // expect a zero length there.
    EXPECT_EQ(save(none).size(), 2 + 32 + 2 + 44u);
}

TEST_F(OrderQueueSaveTest, AQueueTheGameCannotHaveWrittenIsRefusedAndLeftEmpty)
{
    add(ORDER_WALK, 1, 11, 12);
    add(ORDER_USE_ITEM, 1, 21, 22);
    q.current.init(ORDER_PICK_UP, 1, 0, 1, 2, 3, 4, 1, 0);
    q.completed = 1;
    const std::vector<uint8_t> good = save(q);
    // Offsets of the data behind each length word: 2 for the header, 2 + 32 + 2 = 36 for the first
    // order, and 36 + 86 + 2 = 124 for the last block. Within the header the capacity is at 0, the
    // count at 12 and the element size at 16.
    const size_t header = 2, elements = 36, block = 38 + 2 * 43;
    const struct
    {
        const char* what;
        size_t at;
        int32_t value;
        int width;
    } faults[] = {
        {"element size", header + 16, 44, 4},
        {"count past capacity", header + 12, 11, 4},
        {"capacity past 4096", header + 0, 4097, 4},
        {"negative count", header + 12, -1, 4},
        {"a queued type past 27", elements, 28, 4},
        {"the current type past 27", block + 1, 99, 4},
        {"completed 2", block, 2, 1},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.what);
        std::vector<uint8_t> bad = good;
        // completed is a single byte directly before the current order. Writing four bytes there
        // would damage the order's type as well, and the row would no longer test one fault.
        if (f.width == 4)
            put(bad, f.at, f.value);
        else
            bad[f.at] = static_cast<uint8_t>(f.value);
        RecordingServices services;
        OrderQueue back;
        // The queue is filled before the load, so the checks show that a refusal empties it and
        // does not just leave it as it was.
        back.add(nullptr, ORDER_WAIT_AT, 1, 0, 1, 1, 1, 1, 1, 1);
        back.completed = 1;
        EXPECT_EQ(load(back, bad), 0);
        EXPECT_EQ(back.count(), 0);
        EXPECT_EQ(+back.current.type, 0u);
        EXPECT_EQ(+back.completed, 0);
        const auto said = services.log.texts_of("save.set_last_error");
        // Each refusal reports once. This one is an ASSERT because the lines below read the first
        // text, which would not exist if nothing had been said.
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind("File name : ", 0), 0u) << said[0];
        EXPECT_NE(said[0].find("\nLine number : "), std::string::npos);
    }
    // Short files fail the same way.
    for (size_t cut : {size_t(10), size_t(40), good.size() - 1}) {
        SCOPED_TRACE(cut);
        OrderQueue back;
        EXPECT_EQ(load(back, std::vector<uint8_t>(good.begin(), good.begin() + long(cut))), 0);
        EXPECT_EQ(back.count(), 0);
    }
    // At 4096 it still reads.
    std::vector<uint8_t> full = good;
    // 4096 is the largest capacity accepted, against 4097 in the table above. The zero bytes added
    // behind would hold 4096 orders of 43 bytes, 176128 in all, while the count in the header
    // still says 2, and two orders are what comes back.
    put(full, header + 0, 4096);
    full.resize(full.size() + 4096 * 43, 0);
    OrderQueue back;
    EXPECT_EQ(load(back, full), 1);
    EXPECT_EQ(back.count(), 2);
}

} // namespace
