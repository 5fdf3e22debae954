#include "CommNet.h"

#include "ilib/CommClient.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using comm_test::CommNet;
using comm_test::logged;
using comm_test::text_message;

TEST(CommClientAlone, WritingWithoutAConnectionIsRefusedAndLogged)
{
    comm_test::clear_log();
    CommClient client;
    client.set_log_callback(comm_test::capture_log);
    EXPECT_EQ(client.state(), CommClient::state_failed);
    EXPECT_EQ(client.write("x", 1), 0);
    EXPECT_EQ(client.disconnect(), 0);
    // Threshold 106 passes the default level of 300.
    EXPECT_EQ(logged("[cannot write, invalid server]"), 1);
}

TEST_F(CommNet, WritesWhileConnectingWaitAndGoOutInOrder)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    client[0].set_log_level(300);
    const int r = connect(0, frame_mode_plain);
    ASSERT_TRUE(r == 1 || r == 2);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(write(0, "message " + std::to_string(i)), 1);
    if (r == 1) {
        EXPECT_EQ(logged("[socket not connected, queueing out whole message]"), 5);
    }
    ASSERT_TRUE(run([&] { return server_seen.messages.size() == 5; }));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(server_seen.messages[i].second, "message " + std::to_string(i));
    // "[server connected]" is at 302: not shown at the default level.
    EXPECT_EQ(logged("[server connected"), 0);
    EXPECT_EQ(client[0].reads(), 0);
}

TEST_F(CommNet, ACallbackThatDisconnectsGetsItAfterItReturns)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    const int32_t id = connect_and_wait(0, frame_mode_plain);
    client_seen[0].disconnect_on_message = true;
    // Likely in one read; either way nothing is lost before the disconnect.
    for (const char* m : {"one", "two", "three"})
        EXPECT_EQ(server_write(id, m), 1);
    ASSERT_TRUE(run([&] { return client[0].state() == CommClient::state_failed; }));
    ASSERT_GE(client_seen[0].messages.size(), 1u);
    const char* expected[] = {"one", "two", "three"};
    for (size_t i = 0; i < client_seen[0].messages.size(); ++i)
        EXPECT_EQ(client_seen[0].messages[i].second, expected[i]);
    EXPECT_EQ(logged("[disconnecting from server]"), 1);
    ASSERT_TRUE(run([&] { return server_seen.gone.size() == 1; }));
}

TEST_F(CommNet, ABadFrameFromTheServerEndsTheClientsConnection)
{
    // The server frames nothing: the test hands the client raw bytes.
    ASSERT_EQ(listen(frame_mode_raw), 1);
    ASSERT_NE(connect(0, frame_mode_plain), 0);
    ASSERT_TRUE(run([&] {
        return client[0].state() == CommClient::state_connected && !server_seen.connected.empty();
    }));
    const int32_t id = server_seen.connected[0];
    // "ok" as a sound plain frame, then a frame whose check is wrong.
    const uint8_t ok[] = {0x02, 0x00, 0, 0, 0, 0};
    std::string wire(reinterpret_cast<const char*>(ok), sizeof ok);
    uint16_t check = frame_check(2, reinterpret_cast<const uint8_t*>("ok"));
    frame_scramble(2, reinterpret_cast<const uint8_t*>("ok"),
                   reinterpret_cast<uint8_t*>(wire.data()) + 2, check);
    wire[4] = static_cast<char>(check & 0xFF);
    wire[5] = static_cast<char>(check >> 8);
    wire += std::string("\x03\x00"
                        "abc"
                        "\x00\xC4",
                        7);
    EXPECT_EQ(server_write(id, wire), 1);
    ASSERT_TRUE(run([&] { return client[0].state() == CommClient::state_failed; }));
    ASSERT_EQ(client_seen[0].messages.size(), 1u);
    EXPECT_EQ(client_seen[0].messages[0].second, "ok");
    EXPECT_EQ(logged("[bad frame, check failed, closing connection]"), 1);
    ASSERT_TRUE(run([&] { return server_seen.gone.size() == 1; }));
}

TEST_F(CommNet, AConnectionRefusedEndsInTheFailedState)
{
    // A port that was just in use on the loopback and is closed now.
    ASSERT_EQ(listen(frame_mode_plain), 1);
    const uint16_t port = server.port();
    server.close();
    const int r = client[0].connect(&list, "127.0.0.1", port, comm_test::client_message,
                                    &client_seen[0], frame_mode_plain);
    if (r == 1) {
        ASSERT_TRUE(run([&] { return client[0].state() == CommClient::state_failed; }));
        EXPECT_EQ(logged("connect server error, errno=10061"), 1);
        EXPECT_EQ(logged("[server disconnect, 10053]"), 1);
    } else {
        EXPECT_EQ(r, 0);
    }
    EXPECT_EQ(client[0].connection_count(), 0);
    EXPECT_EQ(client[0].write("x", 1), 0);
}

TEST_F(CommNet, AFailedLzoSelfCheckLeavesTheClientUnconnected)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    frame_lzo_init_hook = [] { return -1; };
    EXPECT_EQ(connect(0, frame_mode_plain), 3);
    EXPECT_EQ(client[0].active(), 0);
    EXPECT_EQ(client[0].state(), CommClient::state_failed);
    EXPECT_EQ(write(0, "x"), 0);
    frame_lzo_init_hook = nullptr;
    // Nothing reached the server.
    run([] { return false; }, 20);
    EXPECT_TRUE(server_seen.connected.empty());
}

TEST_F(CommNet, CompletionsAfterTheClientIsGoneTouchNothingFreed)
{
    ASSERT_EQ(listen(frame_mode_packed), 1);
    auto* c = new CommClient();
    CommClient* cs[] = {c};
    CommServer* ss[] = {&server};
    poll_fd_array own;
    server.close();
    own.init(1, cs, 1, ss, 0, nullptr);
    ASSERT_EQ(server.listen(&own, 0, comm_test::server_connect, comm_test::server_message,
                            comm_test::server_disconnect, &server_seen, frame_mode_packed),
              1);
    comm_test::Seen seen;
    ASSERT_NE(c->connect(&own, "127.0.0.1", server.port(), comm_test::client_message, &seen,
                         frame_mode_packed),
              0);
    ASSERT_TRUE(comm_test::pump({&own}, [&] { return c->state() == CommClient::state_connected; }));
    const std::string m = text_message(1045, 'c');
    int written = 0;
    for (int i = 0; i < 200; ++i)
        written += c->write(m.data(), 1045);
    EXPECT_EQ(written, 200);
    int32_t nodes = 0;
    c->get_stats(&nodes, nullptr, nullptr, nullptr);
    EXPECT_GT(nodes, 0); // sends whose completions have not run yet
    delete c;
    for (int i = 0; i < 20; ++i)
        plat::sleep_ex(2, true);
    // The server took what arrived before the close, whole messages only.
    comm_test::pump({&own}, [&] { return !server_seen.gone.empty(); });
    for (const auto& got : server_seen.messages)
        EXPECT_EQ(got.second, m);
    server.close();
    own.free();
}

TEST_F(CommNet, AllSendNodesComeBackOnceTheWritesAreDone)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    connect_and_wait(0, frame_mode_plain);
    const std::string m = text_message(1045, 'n');
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(write(0, m), 1);
    ASSERT_TRUE(run([&] { return server_seen.messages.size() == 100; }));
    ASSERT_TRUE(run([&] {
        int32_t nodes = -1, bytes = -1;
        client[0].get_stats(&nodes, &bytes, nullptr, nullptr);
        return nodes == 0 && bytes == 0;
    }));
    EXPECT_EQ(client[0].send_completions() > 0, true);
}

// The client's message callback closes or disconnects, also after waiting
// alertably while more of the same connection arrives.
TEST_F(CommNet, ClientCallbacksThatCloseOrDisconnectTakeEffectWhenTheyReturn)
{
    struct Case
    {
        const char* name;
        std::function<void(CommNet&, CommClient*)> act;
        int32_t active_after; // the client's active flag afterwards
    };
    const Case cases[] = {
        {"close", [](CommNet&, CommClient* c) { c->close_all(); }, 0},
        {"disconnect", [](CommNet&, CommClient* c) { c->disconnect(); }, 1},
        {"close, then wait",
         [](CommNet& t, CommClient* c) {
             c->close_all();
             for (int i = 0; i < 10; ++i)
                 t.list.wait(1);
             EXPECT_EQ(c->connection_count(), 1); // still there until this returns
         },
         0},
        {"wait, then disconnect",
         [](CommNet& t, CommClient* c) {
             for (int i = 0; i < 10; ++i)
                 t.list.wait(1);
             c->disconnect();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        client[0].close_all();
        server.close();
        server_seen = {};
        client_seen[0] = {};
        ASSERT_EQ(listen(frame_mode_plain), 1);
        const int32_t id = connect_and_wait(0, frame_mode_plain);
        int calls = 0;
        client_seen[0].client_after_message = [&](CommClient* cl) {
            if (calls++ == 0)
                c.act(*this, cl);
        };
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(server_write(id, "message " + std::to_string(i)), 1);
        ASSERT_TRUE(run([&] { return client[0].state() == CommClient::state_failed; }));
        EXPECT_EQ(client[0].connection_count(), 0);
        EXPECT_EQ(client[0].active(), c.active_after);
        EXPECT_EQ(write(0, "after"), 0);
        // The messages seen were whole and in order.
        for (size_t i = 0; i < client_seen[0].messages.size(); ++i)
            EXPECT_EQ(client_seen[0].messages[i].second, "message " + std::to_string(i));
        ASSERT_TRUE(run([&] { return server_seen.gone.size() == 1; }));
        EXPECT_EQ(server_seen.gone[0].first, id);
        client_seen[0].client_after_message = nullptr;
    }
}

} // namespace
