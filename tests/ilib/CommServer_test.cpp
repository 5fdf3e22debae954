#include "CommNet.h"

#include "ilib/CommServer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using comm_test::CommNet;
using comm_test::logged;
using comm_test::text_message;

TEST(CommServerSlots, TheFirstConnectionAddsAnEventSlotAndCloseRemovesIt)
{
    poll_fd_array list;
    CommClient client;
    CommServer server;
    CommClient* cs[] = {&client};
    CommServer* ss[] = {&server};
    list.init(1, cs, 1, ss, 0, nullptr);
    server.set_bind_address(comm_test::loopback());
    comm_test::Seen seen;
    ASSERT_EQ(server.listen(&list, 0, comm_test::server_connect, comm_test::server_message,
                            comm_test::server_disconnect, &seen, frame_mode_plain),
              1);
    EXPECT_EQ(list.client_slot(&client), 0);
    EXPECT_EQ(list.server_slot(&server), 1);
    EXPECT_EQ(list.count(), 2);
    ASSERT_NE(client.connect(&list, "127.0.0.1", server.port(), comm_test::client_message, &seen,
                             frame_mode_plain),
              0);
    ASSERT_TRUE(comm_test::pump({&list}, [&] { return server.connection_count() == 1; }));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.server_block(&server), 2);
    client.close_all();
    server.close();
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(server.running(), 0);
}

TEST_F(CommNet, ListensOnTheChosenPortAndLogsIt)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    EXPECT_EQ(server.running(), 1);
    ASSERT_NE(server.port(), 0);
    const std::string port = std::to_string(server.port());
    EXPECT_EQ(logged("[attempt binding TCP port 0]"), 1);
    EXPECT_EQ(logged("[success binding TCP port " + port + "]"), 1);
    EXPECT_EQ(logged("[success listen TCP port " + port + "]"), 1);
}

TEST_F(CommNet, MessagesGoBothWaysInEveryMode)
{
    for (int mode : {frame_mode_raw, frame_mode_plain, frame_mode_packed, frame_mode_raw_store}) {
        SCOPED_TRACE(mode);
        server_seen = {};
        client_seen[0] = {};
        ASSERT_EQ(listen(mode), 1);
        const std::vector<std::string> out = {"check in", "", text_message(1045, 'a'),
                                              std::string(2000, 'z'), "check out"};
        // Written at once, before the connection is made: they wait, in order.
        ASSERT_NE(connect(0, mode), 0);
        for (const std::string& m : out)
            EXPECT_EQ(write(0, m), 1);
        std::string expected;
        for (const std::string& m : out)
            expected += m;
        const bool framed = mode == frame_mode_plain || mode == frame_mode_packed;
        ASSERT_TRUE(run([&] { return server_seen.all_bytes().size() == expected.size(); }));
        EXPECT_EQ(server_seen.all_bytes(), expected);
        if (framed) {
            ASSERT_EQ(server_seen.messages.size(), out.size()); // the empty one too
        }
        ASSERT_EQ(server_seen.connected.size(), 1u);
        const int32_t id = server_seen.connected[0];
        for (const auto& m : server_seen.messages)
            EXPECT_EQ(m.first, id);

        for (const std::string& m : out)
            EXPECT_EQ(server_write(id, m), 1);
        ASSERT_TRUE(run([&] { return client_seen[0].all_bytes().size() == expected.size(); }));
        EXPECT_EQ(client_seen[0].all_bytes(), expected);
        client[0].close_all();
        server.close();
    }
}

TEST_F(CommNet, DisconnectsAreSeenOnBothSides)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    const int32_t a = connect_and_wait(0, frame_mode_plain);
    const int32_t b = connect_and_wait(1, frame_mode_plain);
    ASSERT_NE(a, b);

    // The client goes: the server's receive meets the end, then the close event.
    EXPECT_EQ(client[0].disconnect(), 1);
    EXPECT_EQ(client[0].state(), CommClient::state_failed);
    ASSERT_TRUE(run([&] { return server_seen.gone.size() == 1; }));
    EXPECT_EQ(server_seen.gone[0], std::make_pair(a, 0));
    EXPECT_GE(logged("[async receive disconnect message]"), 1);
    EXPECT_EQ(logged("[client disconnect, 0]"), 1);
    EXPECT_FALSE(server.is_player(a));

    // The server drops the other one: the client reads nothing, then closes.
    EXPECT_EQ(server.disconnect(b), 1);
    EXPECT_EQ(logged("[disconnecting player " + std::to_string(b) + "]"), 1);
    ASSERT_TRUE(run([&] { return client[1].state() == CommClient::state_failed; }));
    EXPECT_EQ(logged("[server disconnect, 10054]"), 1);
    EXPECT_EQ(write(1, "late"), 0);
    EXPECT_EQ(logged("[cannot write, invalid server]"), 1);
    EXPECT_EQ(server_seen.gone.size(), 2u);
    EXPECT_EQ(server.disconnect(b), 0);
    EXPECT_EQ(server.connection_count(), 0);
}

TEST_F(CommNet, CloseTellsTheOwnerOfEveryConnection)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    const int32_t a = connect_and_wait(0, frame_mode_plain);
    const int32_t b = connect_and_wait(1, frame_mode_plain);
    server.close();
    ASSERT_EQ(server_seen.gone.size(), 2u);
    EXPECT_EQ(server_seen.gone[0], std::make_pair(b, 1)); // last first
    EXPECT_EQ(server_seen.gone[1], std::make_pair(a, 1));
    EXPECT_EQ(list.count(), client_count + 1);
    EXPECT_TRUE(run([&] {
        return client[0].state() == CommClient::state_failed &&
               client[1].state() == CommClient::state_failed;
    }));
}

TEST_F(CommNet, RemovingAConnectionMovesTheLastIntoItsPlaceAndIdsAreNotReusedAtOnce)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    const int32_t a = connect_and_wait(0, frame_mode_plain);
    connect_and_wait(1, frame_mode_plain);
    const int32_t c = connect_and_wait(2, frame_mode_plain);
    EXPECT_EQ(server.player_at(2), c);
    EXPECT_EQ(server.disconnect(a), 1);
    EXPECT_EQ(server.player_at(0), c);
    ASSERT_NE(server.player(c), nullptr);
    EXPECT_EQ(server.player(c)->index, 0);
    EXPECT_NE(server.socket_of(c), plat::invalid_socket);

    // The used ids in the order they were given out.
    std::vector<int32_t> order;
    for (int32_t id = server.first_player(); id; id = server.next_player(id))
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<int32_t>{a + 1, c}));

    ASSERT_TRUE(run([&] { return client[0].state() == CommClient::state_failed; }));
    const int32_t again = connect_and_wait(0, frame_mode_plain);
    EXPECT_EQ(again, c + 1);
    EXPECT_NE(again, a);
}

TEST_F(CommNet, WritesToUnknownOrResetPlayersAreRefused)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    EXPECT_EQ(server_write(99, "x"), 0);
    EXPECT_EQ(logged("[cannot write, unknown player id 99]"), 1);
    const int32_t a = connect_and_wait(0, frame_mode_plain);
    EXPECT_EQ(server.write(a, std::string(3000, 'x').data(), 3000), 0);
    EXPECT_EQ(logged("[cannot write, message of 3000 bytes too long]"), 1);
}

TEST_F(CommNet, TheServerCapsItsConnections)
{
    server.set_max_connections(1);
    ASSERT_EQ(listen(frame_mode_plain), 1);
    const int32_t a = connect_and_wait(0, frame_mode_plain);
    ASSERT_NE(connect(1, frame_mode_plain), 0);
    ASSERT_TRUE(run([&] { return client[1].state() == CommClient::state_failed; }));
    EXPECT_EQ(logged("[connection refused, 1 connections open]"), 1);
    EXPECT_EQ(server.connection_count(), 1);
    EXPECT_EQ(write(0, "still here"), 1);
    ASSERT_TRUE(run([&] { return server_seen.messages.size() == 1; }));
    EXPECT_EQ(server_seen.messages[0], std::make_pair(a, std::string("still here")));
}

// Hand-made damaged frames, sent by a client that frames nothing itself.
std::string plain_frame(const std::string& payload, int damage)
{
    const auto n = static_cast<uint32_t>(payload.size());
    const auto* p = reinterpret_cast<const uint8_t*>(payload.data());
    uint16_t check = frame_check(n, p);
    std::string f(n + 4, '\0');
    auto* d = reinterpret_cast<uint8_t*>(f.data());
    d[0] = static_cast<uint8_t>(n);
    d[1] = static_cast<uint8_t>(n >> 8);
    frame_scramble(n, p, d + 2, check);
    check = static_cast<uint16_t>(check ^ damage);
    d[2 + n] = static_cast<uint8_t>(check);
    d[3 + n] = static_cast<uint8_t>(check >> 8);
    return f;
}

std::string packed_frame(const std::string& stored, uint16_t length)
{
    std::string f = plain_frame(stored, 0);
    f.insert(2, std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)});
    return f;
}

TEST_F(CommNet, ABadFrameClosesOnlyItsConnection)
{
    const struct
    {
        const char* name;
        int mode;
        std::string bytes;
        const char* text;
    } table[] = {
        {"claims 3000 bytes", frame_mode_plain, std::string("\xB8\x0B", 2),
         "[bad frame, frame too long, closing connection]"},
        {"check value", frame_mode_plain, plain_frame("booking", 0x0100),
         "[bad frame, check failed, closing connection]"},
        {"length byte of the check", frame_mode_plain, plain_frame("booking", 0x0001),
         "[bad frame, check failed, closing connection]"},
        {"stored above message length", frame_mode_packed, packed_frame("booking", 3),
         "[bad frame, stored length above message length, closing connection]"},
        {"refused by the unpacker", frame_mode_packed, packed_frame("\xFF\xFF\xFF\xFF", 50),
         "[bad frame, unpacking failed, closing connection]"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        comm_test::clear_log();
        server_seen = {};
        ASSERT_EQ(listen(row.mode), 1);
        const int32_t good = connect_and_wait(0, row.mode);
        const int32_t bad = connect_and_wait(1, frame_mode_raw);

        // A sound frame first, in the server's own format, then the bad one.
        CommFrame framer;
        framer.init(row.mode);
        SendQueue q;
        q.clear();
        const std::string hello = "hello";
        framer.encode(q, reinterpret_cast<const uint8_t*>(hello.data()), 5);
        uint32_t n = 0;
        const uint8_t* f = q.head(&n);
        std::string wire(reinterpret_cast<const char*>(f), n);
        q.free();
        wire += row.bytes;
        EXPECT_EQ(write(1, wire), 1);

        ASSERT_TRUE(run([&] { return client[1].state() == CommClient::state_failed; }));
        EXPECT_EQ(logged(row.text), 1);
        ASSERT_EQ(server_seen.messages.size(), 1u);
        EXPECT_EQ(server_seen.messages[0], std::make_pair(bad, hello));
        ASSERT_EQ(server_seen.gone.size(), 1u);
        EXPECT_EQ(server_seen.gone[0].first, bad);

        // The server and its other connection go on.
        EXPECT_TRUE(server.is_player(good));
        EXPECT_EQ(write(0, "after"), 1);
        ASSERT_TRUE(run([&] { return server_seen.messages.size() == 2; }));
        EXPECT_EQ(server_seen.messages[1], std::make_pair(good, std::string("after")));
        client[0].close_all();
        client[1].close_all();
        server.close();
    }
}

TEST_F(CommNet, AFailedLzoSelfCheckLeavesTheServerNotListening)
{
    frame_lzo_init_hook = [] { return -1; };
    EXPECT_EQ(listen(frame_mode_plain), 3);
    EXPECT_EQ(server.running(), 0);
    EXPECT_EQ(logged("[success listen TCP port"), 0);
    frame_lzo_init_hook = nullptr;
    EXPECT_EQ(listen(frame_mode_plain), 1);
}

TEST_F(CommNet, ReceivesStillPostedWhenTheServerGoesTouchNothingFreed)
{
    auto* s = new CommServer();
    CommServer* ss[] = {s};
    CommClient* cs[] = {&client[0]};
    poll_fd_array own;
    own.init(1, cs, 1, ss, 0, nullptr);
    s->set_bind_address(comm_test::loopback());
    comm_test::Seen seen;
    ASSERT_EQ(s->listen(&own, 0, comm_test::server_connect, comm_test::server_message,
                        comm_test::server_disconnect, &seen, frame_mode_plain),
              1);
    ASSERT_NE(client[0].connect(&own, "127.0.0.1", s->port(), comm_test::client_message,
                                &client_seen[0], frame_mode_plain),
              0);
    ASSERT_TRUE(comm_test::pump({&own}, [&] { return seen.connected.size() == 1; }));
    int32_t nodes = 0;
    s->get_stats(nullptr, nullptr, &nodes, nullptr);
    EXPECT_EQ(nodes, 16);
    for (int i = 0; i < 40; ++i)
        client[0].write(text_message(1045, 'q').data(), 1045);
    delete s;
    // Whatever completes now belongs to nobody and only frees itself.
    for (int i = 0; i < 20; ++i)
        plat::sleep_ex(2, true);
    client[0].close_all();
    own.free();
}

} // namespace
