/*
 * Checks the list of event handles that one thread waits on for its clients, servers and threads.
 * init() lays out the slots, resize_server_block() adds or removes slots behind them, and wait()
 * passes its outcome to the same rules that dispatch() applies. Results are 1 when something was
 * served, 0 for a time-out or window input, and -1 for a failed wait.
 */
#include "ilib/poll_fd_array.h"

#include "ilib/CommClient.h"
#include "ilib/CommServer.h"

#include "win32/Sync.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(PollFdArray, SlotLayoutFollowsClientsServersThreadsThenBlocks)
{
    CommClient c1, c2;
    CommServer s1, s2;
    CommClient* clients[] = {&c1, &c2};
    CommServer* servers[] = {&s1, &s2};
    poll_fd_array list;
    list.init(2, clients, 2, servers, 0, nullptr);
    EXPECT_EQ(list.count(), 4);
    EXPECT_EQ(list.client_slot(&c1), 0);
    EXPECT_EQ(list.client_slot(&c2), 1);
    EXPECT_EQ(list.server_slot(&s1), 2);
    EXPECT_EQ(list.server_slot(&s2), 3);
    EXPECT_EQ(list.thread_slot(nullptr), -1);
    EXPECT_EQ(list.first_block_slot(), 4);
    // Both blocks are empty, so both servers report the first block slot.
    EXPECT_EQ(list.server_block(&s1), 4);
    EXPECT_EQ(list.server_block(&s2), 4);
    CommClient stranger;
    EXPECT_EQ(list.client_slot(&stranger), -1);
    for (int i = 0; i < list.count(); ++i)
        EXPECT_NE(list.handle(i), nullptr);

    // The second server's block starts after the first one's.
    list.resize_server_block(&s2, 1);
    // The event is remembered by address, to show that later resizes move the same event to
    // another slot and do not replace it.
    plat::Event* s2_block = list.handle(4);
    // Inserting a slot for s1 at 4 pushes the block of s2 to 5; taking it out again brings it back
    // to 4. Slot numbers therefore have to be asked for anew after a resize.
    list.resize_server_block(&s1, 1);
    EXPECT_EQ(list.count(), 6);
    EXPECT_EQ(list.server_block(&s1), 4);
    EXPECT_EQ(list.server_block(&s2), 5);
    EXPECT_EQ(list.handle(5), s2_block);
    EXPECT_NE(list.handle(4), nullptr);

    list.resize_server_block(&s1, 0);
    EXPECT_EQ(list.count(), 5);
    EXPECT_EQ(list.server_block(&s2), 4);
    EXPECT_EQ(list.handle(4), s2_block);
    list.resize_server_block(&s2, 0);
    EXPECT_EQ(list.count(), 4);

    list.free();
    EXPECT_EQ(list.count(), 0);
    EXPECT_EQ(list.client_slot(&c1), -1);
}

TEST(PollFdArray, WaitResults)
{
    CommClient client;
    CommClient* clients[] = {&client};
    poll_fd_array list;
    list.init(1, clients, 0, nullptr, 0, nullptr);

    // Time-out.
    EXPECT_EQ(list.wait(0), 0);

    // Completion routines ran.
    std::atomic<int> ran{0};
    // The routine is queued to this very thread and runs only while the thread waits alertably,
    // that is, inside wait().
    ASSERT_TRUE(plat::queue_apc(plat::current_thread_id(), [&] { ++ran; }));
    EXPECT_EQ(list.wait(1000), 1);
    EXPECT_EQ(ran.load(), 1);

    // A signalled slot whose owner is inactive: served, nothing else.
    list.handle(0)->set();
    EXPECT_EQ(list.wait(1000), 1);

    // One of the caller's own handles, for this wait only.
    plat::Event mine;
    plat::Event** h = list.extra_handles(1);
    // The caller's handles go behind the list's own, so with one client this is index 1. wait()
    // drops them before it returns, and the next wait needs them added again.
    h[list.count()] = &mine;
    mine.set();
    EXPECT_EQ(list.extra_count(), 1);
    EXPECT_EQ(list.wait(1000), 1);
    EXPECT_EQ(list.extra_count(), 0);

    // Window input is waiting: 0, nothing dispatched.
    plat::InputWaitSource input;
    input.pending = [] { return true; };
    // Pending input ends the wait with 0, the same result as a time-out, so the caller cannot tell
    // the two apart by it.
    plat::set_input_wait_source(input);
    EXPECT_EQ(list.wait(1000), 0);
    plat::set_input_wait_source(plat::InputWaitSource{});

    // Results handed in directly.
    EXPECT_EQ(list.dispatch(plat::wait_io_completion, 5), 1);
    EXPECT_EQ(list.dispatch(plat::wait_timeout, 5), 0);
    EXPECT_EQ(list.dispatch(plat::wait_abandoned_0, 5), 1);
    // An index equal to the handle count is how the Windows message wait reports input, so it is
    // not a slot to serve.
    EXPECT_EQ(list.dispatch(static_cast<uint32_t>(list.count()), 5), 0);
    EXPECT_EQ(list.dispatch(plat::wait_failed, 5), -1);
}

TEST(PollFdArray, HandlesCanBeSetSwappedAndRenewed)
{
    CommClient a, b;
    CommClient* clients[] = {&a, &b};
    poll_fd_array list;
    list.init(2, clients, 0, nullptr, 0, nullptr);
    plat::Event* first = list.handle(0);
    plat::Event* second = list.handle(1);
    list.swap_handles(0, 1);
    EXPECT_EQ(list.handle(0), second);
    EXPECT_EQ(list.handle(1), first);

    auto* mine = new plat::Event(false, false);
    // The list closes the event it held in the slot, so `second` must not be used after this.
    list.set_handle(0, mine); // closes `second`
    EXPECT_EQ(list.handle(0), mine);
    delete mine;          // its owner closes it ...
    list.renew_handle(0); // ... and a plain event takes the slot
    EXPECT_NE(list.handle(0), nullptr);
    // `first` is still alive in slot 1, so a new event cannot have its address. Comparing with
    // `mine` would prove nothing, as its freed memory may be reused.
    EXPECT_NE(list.handle(0), first);
    // The new event starts unsignalled, so the wait times out.
    EXPECT_EQ(list.wait(0), 0);
}

} // namespace
