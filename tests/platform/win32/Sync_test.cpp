/*
 * Checks the waiting layer: events, threads, critical sections, and routines queued to a thread,
 * which run only while that thread waits alertably. A wait reports the index of the signalled
 * object, a time-out, a refusal, or that queued routines ran. Tests that need a second thread join
 * it, or wait for its handle, before they read what it did. The input source is shared by the
 * whole process, so the test that sets it also takes it away.
 */
#include "win32/Sync.h"

#include "win32/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

TEST(AlertableWait, CompletionQueuedFromAnotherThreadRunsInsideTheWait)
{
    // Taken here and not in the lambda, where it would be the id of the other thread.
    const uint32_t owner = plat::current_thread_id();
    std::atomic<uint32_t> ran_on{0};
    std::thread other([&] {
        // The pause gives the owner time to enter its wait, so the routine normally arrives while
        // the owner is already blocked.
        plat::sleep_ms(20);
        EXPECT_TRUE(plat::queue_apc(owner, [&] { ran_on = plat::current_thread_id(); }));
    });
    // It is never set, so only the queued routine can end the wait before its time-out.
    plat::Event never;
    plat::Waitable* h = &never;
    EXPECT_EQ(plat::wait_multiple(&h, 1, false, 5000, true), plat::wait_io_completion);
    EXPECT_EQ(ran_on.load(), owner);
    other.join();
}

TEST(AlertableWait, TimesOutWith258)
{
    plat::Event e;
    uint32_t start = plat::get_tick_count();
    EXPECT_EQ(plat::wait_single(&e, 30, true), plat::wait_timeout);
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x0000000E is
    // 30. The bound of 25 leaves 5 ms for a coarse tick.
    EXPECT_GE(plat::get_tick_count() - start, 25u);
    EXPECT_EQ(plat::sleep_ex(5, true), 0u);
}

TEST(AlertableWait, NonAlertableWaitLeavesCompletionsQueued)
{
    int ran = 0;
    ASSERT_TRUE(plat::queue_apc(plat::current_thread_id(), [&] { ++ran; }));
    plat::Event e;
    EXPECT_EQ(plat::wait_single(&e, 10, false), plat::wait_timeout);
    EXPECT_EQ(ran, 0);
    // The routine is already queued, so this returns without sleeping the full second.
    EXPECT_EQ(plat::sleep_ex(1000, true), plat::wait_io_completion);
    EXPECT_EQ(ran, 1);
}

// Routines run in the order they were queued, also when one of them waits
// alertably and another routine is queued meanwhile.
std::vector<int> g_ran;
void record_apc(uintptr_t n)
{
    g_ran.push_back(static_cast<int>(n));
    // Routine 1 queues 4 behind 2 and 3 and then waits, so the nested wait must start with 2 and
    // not with the newcomer.
    if (n == 1) {
        plat::queue_apc(plat::current_thread_id(), record_apc, 4); // arrives during 1
        EXPECT_EQ(plat::sleep_ex(0, true), plat::wait_io_completion);
    }
}

TEST(AlertableWait, RoutinesRunInQueueOrderAlsoUnderANestedWait)
{
    g_ran.clear();
    const uint32_t self = plat::current_thread_id();
    for (uintptr_t n : {1, 2, 3})
        ASSERT_TRUE(plat::queue_apc(self, record_apc, n));
    EXPECT_EQ(plat::sleep_ex(0, true), plat::wait_io_completion);
    // Runs whatever the first wait left, so the test does not depend on how many routines one wait
    // takes.
    while (plat::sleep_ex(0, true) == plat::wait_io_completion) {
    }
    EXPECT_EQ(g_ran, (std::vector<int>{1, 2, 3, 4}));
}

// A wait that times out has lasted its whole time-out: rounded down, the
// last millisecond would end it early and its caller would spin.
TEST(AlertableWait, ATimedOutWaitLastsAtLeastItsTimeOut)
{
    plat::Event never;
    for (uint32_t ms : {1u, 2u, 3u, 7u}) {
        SCOPED_TRACE(ms);
        for (bool alertable : {false, true}) {
            for (int i = 0; i < 5; ++i) {
                // A finer clock than the millisecond tick count, which could hide a wait that ends
                // a fraction early.
                const auto start = std::chrono::steady_clock::now();
                EXPECT_EQ(plat::wait_single(&never, ms, alertable), plat::wait_timeout);
                EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms));
            }
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(plat::sleep_ex(ms, true), 0u);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(ms));
    }
}

TEST(Events, AutoResetIsConsumedManualResetStays)
{
    plat::Event autoe;
    plat::Event manual(true, false);
    plat::Waitable* both[2] = {&autoe, &manual};

    autoe.set();
    // The first wait consumes the automatic event, so the same wait right after it times out.
    EXPECT_EQ(plat::wait_multiple(both, 2, false, 0, false), 0u);
    EXPECT_EQ(plat::wait_multiple(both, 2, false, 0, false), plat::wait_timeout);

    manual.set();
    // Index 1 is the manual event. It comes back twice because a wait does not reset it.
    EXPECT_EQ(plat::wait_multiple(both, 2, false, 0, false), 1u);
    EXPECT_EQ(plat::wait_multiple(both, 2, false, 0, false), 1u);
    manual.reset();
    EXPECT_EQ(plat::wait_multiple(both, 2, false, 0, false), plat::wait_timeout);

    // Wait for all: only when both are signalled.
    autoe.set();
    // The failed wait for all must leave the automatic event signalled. If it consumed it, the
    // wait below would time out although manual is set.
    EXPECT_EQ(plat::wait_multiple(both, 2, true, 0, false), plat::wait_timeout);
    manual.set();
    EXPECT_EQ(plat::wait_multiple(both, 2, true, 0, false), 0u);
}

TEST(Events, SetFromAnotherThreadWakesTheWait)
{
    plat::Event a, b;
    plat::Waitable* hs[2] = {&a, &b};
    std::thread other([&] {
        plat::sleep_ms(20);
        b.set();
    });
    EXPECT_EQ(plat::wait_multiple(hs, 2, false, plat::infinite, true), 1u);
    other.join();
}

TEST(Threads, HandleIsSignalledWhenTheThreadEnds)
{
    plat::Thread t;
    std::atomic<uint32_t> id{0};
    plat::Event go;
    // The routine blocks on go, so the thread is surely still alive for the checks that follow. It
    // uses locals by reference, so they must outlive it.
    ASSERT_TRUE(t.start(
        [&] {
            id = plat::current_thread_id();
            plat::wait_single(&go, plat::infinite);
        },
        4096));
    EXPECT_TRUE(t.running());
    EXPECT_NE(t.id(), plat::current_thread_id());
    EXPECT_EQ(plat::wait_single(t.handle(), 20), plat::wait_timeout);
    go.set();
    EXPECT_EQ(plat::wait_single(t.handle(), 5000), 0u);
    EXPECT_FALSE(t.running());
    // Read after the handle is signalled, when the thread has long stored its id.
    EXPECT_EQ(id.load(), t.id());
    // Its completion queue is gone with it.
    EXPECT_FALSE(plat::queue_apc(t.id(), [] {}));
}

TEST(Waits, InputSourceReportsAsIndexN)
{
    // Static, so that the lambda can read it without a capture.
    static bool pending = false;
    plat::set_input_wait_source({[] { return pending; }, -1});
    plat::Event e;
    plat::Waitable* h = &e;
    EXPECT_EQ(plat::msg_wait_multiple(&h, 1, 10, true), plat::wait_timeout);
    pending = true;
    // Input is reported as the number of handles: 1 with one handle, 0 with none. Without handles,
    // 0 therefore means input and not a first object.
    EXPECT_EQ(plat::msg_wait_multiple(&h, 1, 10, true), 1u);
    EXPECT_EQ(plat::msg_wait_multiple(nullptr, 0, 10, true), 0u);
    // Plain waits do not look at input.
    EXPECT_EQ(plat::wait_single(&e, 0), plat::wait_timeout);
    // pending is still true here, so a source left in place would report input to later tests.
    plat::set_input_wait_source({});
}

TEST(Waits, RefusesTooManyHandles)
{
    plat::Event e;
    plat::Waitable* hs[plat::max_wait_objects + 1];
    // Every slot holds a valid event, so only the count can be the reason for the refusal.
    for (auto& h : hs)
        h = &e;
    EXPECT_EQ(plat::wait_multiple(hs, plat::max_wait_objects + 1, false, 0, false),
              plat::wait_failed);
}

TEST(CriticalSection, SameThreadMayEnterTwice)
{
    plat::CriticalSection cs;
    int counter = 0;
    {
        // Both locks end with this block. If the section were still held once, the other thread
        // would block and the join below would never return.
        plat::CsLock a(cs);
        plat::CsLock b(cs);
        ++counter;
    }
    std::thread other([&] {
        plat::CsLock c(cs);
        ++counter;
    });
    other.join();
    EXPECT_EQ(counter, 2);
}

} // namespace
