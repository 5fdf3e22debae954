#include "CommTestLoop.h"

#include "ilib/CommClient.h"
#include "ilib/CommServer.h"
#include "ilib/CommServerThread.h"

#include "win32/Clock.h"
#include "win32/Sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using comm_test::logged;

// What the main thread saw of the threaded server, and the thread it saw it on.
struct MainSeen
{
    std::vector<std::pair<int32_t, std::string>> messages;
    std::vector<int32_t> connected;
    std::vector<std::pair<int32_t, int32_t>> gone;
    std::vector<uint32_t> threads;
    std::vector<uint32_t> budgets;
};
MainSeen g_main;
uint32_t g_slow_ms = 0; // the main thread's message callback takes this long

void on_connect(CommServerThread*, int32_t id, int32_t)
{
    g_main.connected.push_back(id);
    g_main.threads.push_back(plat::current_thread_id());
}

void on_message(CommServerThread*, int32_t id, const uint8_t* bytes, int n)
{
    g_main.messages.emplace_back(
        id, std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n)));
    g_main.threads.push_back(plat::current_thread_id());
    if (g_slow_ms)
        plat::sleep_ms(g_slow_ms);
}

void on_disconnect(CommServerThread*, int32_t id, int32_t, int32_t closing)
{
    g_main.gone.emplace_back(id, closing);
    g_main.threads.push_back(plat::current_thread_id());
}

// The worker's log, held where the list ran full until the main thread has
// made room; the worker then goes on with the rest of what that player sent.
std::atomic<bool> g_room_made{false};
void hold_when_full(const char* text)
{
    comm_test::capture_log(text);
    if (!std::strstr(text, "[event list full"))
        return;
    for (int i = 0; i < 10000 && !g_room_made.load(); ++i)
        plat::sleep_ms(1);
}

std::vector<std::string> g_client_got;
void client_message(CommClient*, const uint8_t* bytes, int n)
{
    g_client_got.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
}

// Notes each budget the main list hands to the step.
class NotingServerThread : public CommServerThread
{
public:
    void step(uint32_t budget_ms) override
    {
        g_main.budgets.push_back(budget_ms);
        CommServerThread::step(budget_ms);
    }
};

class ThreadedServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_main = {};
        g_slow_ms = 0;
        g_room_made = false;
        g_client_got.clear();
        comm_test::clear_log();
        CommClient* cs[] = {&client};
        CommServerThread* ts[] = {&server};
        list.init(1, cs, 0, nullptr, 1, ts);
        server.set_bind_address(comm_test::loopback());
        server.set_log_callback(comm_test::capture_log);
        server.set_worker_log_callback(comm_test::capture_log);
        server.set_log_level(1000);
    }
    void TearDown() override
    {
        client.close_all();
        server.stop();
        list.free();
    }

    int start(int mode)
    {
        return server.start(&list, 0, on_connect, on_message, on_disconnect, 42, mode);
    }

    int32_t connect_client(int mode)
    {
        const size_t before = g_main.connected.size();
        EXPECT_NE(client.connect(&list, "127.0.0.1", server.port(), client_message, nullptr, mode),
                  0);
        EXPECT_TRUE(run([&] {
            return client.state() == CommClient::state_connected &&
                   g_main.connected.size() > before;
        }));
        return g_main.connected.empty() ? 0 : g_main.connected.back();
    }

    bool run(const std::function<bool()>& done) { return comm_test::pump({&list}, done); }

    poll_fd_array list;
    CommClient client;
    NotingServerThread server;
};

TEST_F(ThreadedServer, ServesOnItsWorkerAndCallsTheOwnerOnTheMainThread)
{
    ASSERT_EQ(start(frame_mode_plain), 1);
    EXPECT_EQ(server.running(), 1);
    EXPECT_EQ(server.user(), 42);
    ASSERT_NE(server.port(), 0);
    EXPECT_EQ(list.handle(list.thread_slot(&server)), server.event_handle());
    // The worker's server logs through the worker callback.
    EXPECT_EQ(logged("[success listen TCP port " + std::to_string(server.port()) + "]"), 1);

    const int32_t id = connect_client(frame_mode_plain);
    ASSERT_GT(id, 0);
    EXPECT_TRUE(server.is_player(id));
    EXPECT_EQ(server.player_at(0), id);
    uint32_t address = 0;
    uint16_t port = 0;
    ASSERT_TRUE(server.peer_address(id, &address, &port));
    EXPECT_EQ(address, comm_test::loopback());
    EXPECT_NE(port, 0);
    EXPECT_FALSE(server.peer_address(id + 1, &address, &port));
    EXPECT_GE(logged("[a connection start, player id : " + std::to_string(id) + "]"), 1);

    for (const char* m : {"reserve", "pay"})
        EXPECT_EQ(client.write(m, static_cast<uint16_t>(std::string(m).size())), 1);
    ASSERT_TRUE(run([&] { return g_main.messages.size() == 2; }));
    EXPECT_EQ(g_main.messages[0], std::make_pair(id, std::string("reserve")));
    EXPECT_EQ(g_main.messages[1], std::make_pair(id, std::string("pay")));

    EXPECT_EQ(server.write(id, "receipt", 7), 1);
    ASSERT_TRUE(run([&] { return g_client_got.size() == 1; }));
    EXPECT_EQ(g_client_got[0], "receipt");
    EXPECT_EQ(server.write(id + 5, "x", 1), 0);
    EXPECT_EQ(logged("[cannot write, unknown player id " + std::to_string(id + 5) + "]"), 1);

    // The client goes; the owner hears of it once, on the main thread.
    client.disconnect();
    ASSERT_TRUE(run([&] { return g_main.gone.size() == 1; }));
    EXPECT_EQ(g_main.gone[0], std::make_pair(id, 0));
    EXPECT_FALSE(server.is_player(id));
    EXPECT_EQ(logged("[client disconnect]"), 1);

    for (uint32_t t : g_main.threads)
        EXPECT_EQ(t, plat::current_thread_id());
    ASSERT_FALSE(g_main.budgets.empty());
    for (uint32_t b : g_main.budgets)
        EXPECT_GE(b, 1u);
    EXPECT_GT(server.receive_completions(), 0);

    server.stop();
    EXPECT_EQ(server.running(), 0);
    EXPECT_NE(list.handle(list.thread_slot(&server)), nullptr);
    // Stopped cleanly: it starts again.
    ASSERT_EQ(start(frame_mode_plain), 1);
}

TEST_F(ThreadedServer, LongWritesAreCutTo2048Bytes)
{
    ASSERT_EQ(start(frame_mode_plain), 1);
    const int32_t id = connect_client(frame_mode_plain);
    std::string big(3000, ' ');
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(server.write(id, big.data(), 3000), 1);
    ASSERT_TRUE(run([&] { return g_client_got.size() == 1; }));
    EXPECT_EQ(g_client_got[0], big.substr(0, 2048));
}

TEST_F(ThreadedServer, DisconnectAndStopTellTheOwner)
{
    ASSERT_EQ(start(frame_mode_plain), 1);
    const int32_t id = connect_client(frame_mode_plain);
    EXPECT_EQ(server.disconnect(id), 1);
    // Logged by the main side, and by the worker's server when it gets there.
    EXPECT_GE(logged("[disconnecting player " + std::to_string(id) + "]"), 1);
    ASSERT_EQ(g_main.gone.size(), 1u);
    EXPECT_EQ(g_main.gone[0], std::make_pair(id, 0));
    EXPECT_EQ(server.disconnect(id), 0);
    ASSERT_TRUE(run([&] { return client.state() == CommClient::state_failed; }));

    // A second player, then stop: its disconnect comes with the closing flag.
    const int32_t again = connect_client(frame_mode_plain);
    ASSERT_NE(again, id);
    server.stop();
    ASSERT_EQ(g_main.gone.size(), 2u);
    EXPECT_EQ(g_main.gone[1], std::make_pair(again, 1));
    EXPECT_FALSE(server.is_player(again));
    EXPECT_TRUE(run([&] { return client.state() == CommClient::state_failed; }));
}

TEST_F(ThreadedServer, ABadFrameClosesThatConnectionOnTheWorker)
{
    ASSERT_EQ(start(frame_mode_plain), 1);
    const int32_t id = connect_client(frame_mode_raw);
    EXPECT_EQ(client.write("\xB8\x0B", 2), 1); // claims 3000 bytes
    ASSERT_TRUE(run([&] { return g_main.gone.size() == 1; }));
    EXPECT_EQ(g_main.gone[0].first, id);
    EXPECT_EQ(logged("[bad frame, frame too long, closing connection]"), 1);
    EXPECT_EQ(server.running(), 1);
    ASSERT_TRUE(run([&] { return client.state() == CommClient::state_failed; }));
    const int32_t next = connect_client(frame_mode_plain);
    EXPECT_GT(next, id);
}

TEST_F(ThreadedServer, AStartWhoseListenFailsLeavesNoThread)
{
    // A port the test's own plain server holds on the loopback.
    poll_fd_array other;
    CommServer holder;
    CommServer* ss[] = {&holder};
    other.init(0, nullptr, 1, ss, 0, nullptr);
    holder.set_bind_address(comm_test::loopback());
    ASSERT_EQ(holder.listen(&other, 0, nullptr, nullptr, nullptr, nullptr, frame_mode_plain), 1);
    EXPECT_EQ(server.start(&list, holder.port(), on_connect, on_message, on_disconnect, 0,
                           frame_mode_plain),
              0);
    EXPECT_EQ(server.running(), 0);
    EXPECT_EQ(logged("bind error"), 1);
    // The slot holds a working plain event again (the allocator may give it
    // the address the old one had).
    plat::Event* renewed = list.handle(list.thread_slot(&server));
    ASSERT_NE(renewed, nullptr);
    renewed->set();
    EXPECT_EQ(plat::wait_single(renewed, 0), plat::wait_object_0);
    holder.close();
    other.free();
}

// Events left over when a step ran out of time are served by the next
// waits, with no new traffic to signal them.
TEST_F(ThreadedServer, EventsLeftByAStepOutOfTimeAreServedByTheNextSteps)
{
    ASSERT_EQ(start(frame_mode_plain), 1);
    const int32_t id = connect_client(frame_mode_plain);
    for (int i = 0; i < 100; ++i) {
        const std::string m = "m" + std::to_string(i);
        ASSERT_EQ(client.write(m.data(), static_cast<uint16_t>(m.size())), 1);
    }
    // Alertable: the client's sends go on as their completions run.
    for (int i = 0; i < 5000 && server.queued_messages() < 100; ++i)
        plat::sleep_ex(1, true);
    ASSERT_EQ(server.queued_messages(), 100);
    g_slow_ms = 1; // 32 messages outlast any budget
    ASSERT_TRUE(run([&] { return !g_main.messages.empty(); }));
    EXPECT_LT(g_main.messages.size(), 100u); // that step stopped early
    ASSERT_TRUE(run([&] { return g_main.messages.size() == 100; }));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(g_main.messages[i], std::make_pair(id, "m" + std::to_string(i)));
    EXPECT_EQ(server.queued_messages(), 0);
}

// The worker hands on at most its limit of messages; past it it says so and
// drops that connection, whose disconnect still reaches the owner. What the
// player sent after the message that found no room is dropped too, though the
// main thread takes the waiting ones before the worker gets to it.
TEST_F(ThreadedServer, TheListToTheMainThreadIsBoundedAndSaysWhenFull)
{
    server.set_event_limit(8);
    server.set_worker_log_callback(hold_when_full);
    ASSERT_EQ(start(frame_mode_plain), 1);
    const int32_t id = connect_client(frame_mode_plain);
    for (int i = 0; i < 50; ++i)
        client.write("full?", 5); // refused once the worker dropped it
    for (int i = 0; i < 5000 && logged("[event list full") == 0; ++i)
        plat::sleep_ex(1, true);
    EXPECT_EQ(
        logged("[event list full, 8 messages waiting, closing player " + std::to_string(id) + "]"),
        1);
    EXPECT_EQ(server.queued_messages(), 8);
    // The worker waits in its log; the main thread takes what waits.
    ASSERT_TRUE(run([&] { return g_main.messages.size() == 8; }));
    EXPECT_EQ(server.queued_messages(), 0);
    g_room_made = true;
    ASSERT_TRUE(run([&] { return g_main.gone.size() == 1; }));
    EXPECT_EQ(g_main.gone[0], std::make_pair(id, 0));
    EXPECT_EQ(g_main.messages.size(), 8u);
    EXPECT_FALSE(server.is_player(id));
    EXPECT_TRUE(run([&] { return client.state() == CommClient::state_failed; }));
}

} // namespace
