/*
 * Runs a CommServer and several CommClients against one another over loopback sockets in a single
 * process. Nothing arrives on its own: a test starts an action, then pumps the poll_fd_array
 * through run, pump or wait until callbacks have recorded the result in the shared Seen records or
 * a client's state has changed. Checks then compare those records, the server's connection table
 * and counts of matching log text. The server must be listening before a client connects, because
 * the port is chosen at bind time and read back from it. Later tests add hostile timing: damaged
 * frames, callbacks that close connections, peers that stop reading, and limits on memory and
 * allocations.
 */
#include "CommNet.h"

#include "support/AllocCount.h"

#include "ilib/CommServer.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

using comm_test::CommNet;
using comm_test::logged;
using comm_test::text_message;

// Follows the slot layout of the list. The client takes slot 0 and the server slot 1, so the count
// is 2. The first accepted connection adds a third slot at index 2, where the server's block
// starts, and closing the server brings the count back to 2.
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
    // Port 0 asks the system for a free port, so the connect below has to read the real one from
    // server.port().
    ASSERT_EQ(server.listen(&list, 0, comm_test::server_connect, comm_test::server_message,
                            comm_test::server_disconnect, &seen, frame_mode_plain),
              1);
    EXPECT_EQ(list.client_slot(&client), 0);
    EXPECT_EQ(list.server_slot(&server), 1);
    EXPECT_EQ(list.count(), 2);
    ASSERT_NE(client.connect(&list, "127.0.0.1", server.port(), comm_test::client_message, &seen,
                             frame_mode_plain),
              0);
    // connect only starts the attempt. The server's count rises while the list is pumped, so
    // checking it straight after connect would be too early.
    ASSERT_TRUE(comm_test::pump({&list}, [&] { return server.connection_count() == 1; }));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.server_block(&server), 2);
    client.close_all();
    server.close();
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(server.running(), 0);
}

// The attempt is logged with the requested port, 0, while both success lines carry the port the
// system gave. That is why the expected text is built after listen returns.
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
    // Each mode gets a fresh listen and connect on the same objects, with the records emptied
    // first so that byte totals start at zero.
    for (int mode : {frame_mode_raw, frame_mode_plain, frame_mode_packed, frame_mode_raw_store}) {
        SCOPED_TRACE(mode);
        server_seen = {};
        client_seen[0] = {};
        ASSERT_EQ(listen(mode), 1);
        // The mix covers a short message, an empty one, two long ones and a short end marker. The
        // empty message stands before others on purpose: once the full byte total has arrived in
        // order, it must have been delivered too.
        const std::vector<std::string> out = {"check in", "", text_message(1045, 'a'),
                                              std::string(2000, 'z'), "check out"};
        // Written at once, before the connection is made: they wait, in order.
        ASSERT_NE(connect(0, mode), 0);
        for (const std::string& m : out)
            EXPECT_EQ(write(0, m), 1);
        std::string expected;
        for (const std::string& m : out)
            expected += m;
        // The raw modes carry a plain byte stream, in which writes may be joined or split on the
        // way. Their message count means nothing, so it is compared just for the two framed modes,
        // while the joined bytes are compared for all four.
        const bool framed = mode == frame_mode_plain || mode == frame_mode_packed;
        ASSERT_TRUE(run([&] { return server_seen.all_bytes().size() == expected.size(); }));
        EXPECT_EQ(server_seen.all_bytes(), expected);
        if (framed) {
            ASSERT_EQ(server_seen.messages.size(), out.size()); // the empty one too
        }
        // The id comes from the connect callback. Messages must carry the same one, and the
        // replies below are addressed with it.
        ASSERT_EQ(server_seen.connected.size(), 1u);
        const int32_t id = server_seen.connected[0];
        for (const auto& m : server_seen.messages)
            EXPECT_EQ(m.first, id);

        for (const std::string& m : out)
            EXPECT_EQ(server_write(id, m), 1);
        ASSERT_TRUE(run([&] { return client_seen[0].all_bytes().size() == expected.size(); }));
        EXPECT_EQ(client_seen[0].all_bytes(), expected);
        // Both ends are closed so that the next mode can listen and connect again with the same
        // server and client.
        client[0].close_all();
        server.close();
    }
}

// Ends one connection from each side. A gone entry pairs the player id with a closing flag, which
// is 0 when a single connection ends and 1 when the whole server closes.
TEST_F(CommNet, DisconnectsAreSeenOnBothSides)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    const int32_t a = connect_and_wait(0, frame_mode_plain);
    const int32_t b = connect_and_wait(1, frame_mode_plain);
    ASSERT_NE(a, b);

    // The client goes: the server's receive meets the end, then the close event.
    EXPECT_EQ(client[0].disconnect(), 1);
    // The client that disconnects is in the failed state at once, without a wait. The server
    // learns of it later, hence the run that follows.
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
    // The server's own disconnect was reported to its owner as well, making two entries. A second
    // disconnect of the same id finds no player and returns 0.
    EXPECT_EQ(server_seen.gone.size(), 2u);
    EXPECT_EQ(server.disconnect(b), 0);
    EXPECT_EQ(server.connection_count(), 0);
}

// close reports the connections before it returns: the gone list is checked with no wait in
// between. Players are told from the end of the table to the front, with the closing flag set to
// 1.
TEST_F(CommNet, CloseTellsTheOwnerOfEveryConnection)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    const int32_t a = connect_and_wait(0, frame_mode_plain);
    const int32_t b = connect_and_wait(1, frame_mode_plain);
    server.close();
    ASSERT_EQ(server_seen.gone.size(), 2u);
    EXPECT_EQ(server_seen.gone[0], std::make_pair(b, 1)); // last first
    EXPECT_EQ(server_seen.gone[1], std::make_pair(a, 1));
    // What remains is one slot for each client and the server's own slot. The slot added for
    // connections is gone.
    EXPECT_EQ(list.count(), client_count + 1);
    EXPECT_TRUE(run([&] {
        return client[0].state() == CommClient::state_failed &&
               client[1].state() == CommClient::state_failed;
    }));
}

// The table starts as a, a + 1, c. Dropping a moves c from index 2 to index 0, giving c, a + 1, so
// an index is not a stable name for a player while an id is.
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
    // The moved player's stored index must follow it to its new place, and its socket must still
    // be found by id.
    EXPECT_EQ(server.player(c)->index, 0);
    EXPECT_NE(server.socket_of(c), plat::invalid_socket);

    // The used ids in the order they were given out.
    std::vector<int32_t> order;
    // The walk goes by id and not by table place, so it yields a + 1 before c although c now sits
    // first. It ends at 0, which therefore cannot be a player's id.
    for (int32_t id = server.first_player(); id; id = server.next_player(id))
        order.push_back(id);
    EXPECT_EQ(order, (std::vector<int32_t>{a + 1, c}));

    // Client 0 has to notice that it was dropped before it is used for a new connection.
    ASSERT_TRUE(run([&] { return client[0].state() == CommClient::state_failed; }));
    const int32_t again = connect_and_wait(0, frame_mode_plain);
    // New ids continue upward: with a = 1 and c = 3, the next player gets 4 although 1 is free
    // again.
    EXPECT_EQ(again, c + 1);
    EXPECT_NE(again, a);
}

namespace {

// A failed query also gives false, so a descriptor that is not a TCP socket does not pass as one
// that sends at once.
bool no_delay(int fd)
{
    int on = 0;
    socklen_t len = sizeof on;
    return ::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &len) == 0 && on != 0;
}

// Gives the port in host byte order, of the far end if peer is set and of the socket itself
// otherwise. It gives 0 on failure, which lets the scan below probe descriptors that are closed,
// are no sockets or have no peer.
uint16_t port_of(int fd, bool peer)
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    const int r = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
                       : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return r == 0 ? ntohs(a.sin_port) : 0;
}

} // namespace

// Replies of several frames must not wait on the peer's delayed
// acknowledgement: both ends send each write at once.
TEST_F(CommNet, BothEndsSendEachFrameAtOnce)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    const int32_t id = connect_and_wait(0, frame_mode_plain);
    const int accepted = server.socket_of(id);
    ASSERT_NE(accepted, plat::invalid_socket);
    EXPECT_TRUE(no_delay(accepted));
    // The client's end: the socket whose own port the server sees.
    const uint16_t client_port = port_of(accepted, true);
    int client_end = -1;
    // The client's socket is looked up by port among the open descriptors. The scan starts at 3,
    // past the standard streams, and skips the accepted socket. Requiring a peer port rules out
    // sockets that are not connected.
    for (int fd = 3; fd < 4096 && client_end < 0; ++fd)
        if (fd != accepted && port_of(fd, false) == client_port && port_of(fd, true) != 0)
            client_end = fd;
    ASSERT_GE(client_end, 0);
    EXPECT_TRUE(no_delay(client_end));
    // Setting the option on an invalid socket must report failure with a nonzero result.
    EXPECT_NE(plat::ws_set_no_delay(plat::invalid_socket), 0);
}

// Covers two refusals, each returning 0 and leaving a log line: an id that was not given out, and
// a message that is too long. 2000 bytes pass in the mode test above, while 3000 are refused here.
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
    // The cap is set before listen, so it holds from the first connection on.
    server.set_max_connections(1);
    ASSERT_EQ(listen(frame_mode_plain), 1);
    const int32_t a = connect_and_wait(0, frame_mode_plain);
    // The second connect still starts normally. The refusal comes from the server afterwards and
    // shows up at the client as the failed state, while the first connection keeps working.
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
    // Lays out a plain frame: two length bytes, low byte first, then n scrambled bytes, then two
    // check bytes, low byte first. For "booking", n is 7 and the frame is 11 bytes: the length at
    // 0 and 1, the payload at 2 to 8, the check at 9 and 10.
    const auto n = static_cast<uint32_t>(payload.size());
    const auto* p = reinterpret_cast<const uint8_t*>(payload.data());
    uint16_t check = frame_check(n, p);
    std::string f(n + 4, '\0');
    auto* d = reinterpret_cast<uint8_t*>(f.data());
    d[0] = static_cast<uint8_t>(n);
    d[1] = static_cast<uint8_t>(n >> 8);
    frame_scramble(n, p, d + 2, check);
    // The damage is mixed in after scrambling, so the payload stays as a sound frame would have it
    // and just the stored check is wrong. 0x0001 changes its low byte and 0x0100 its high byte,
    // while 0 leaves the frame sound.
    check = static_cast<uint16_t>(check ^ damage);
    d[2 + n] = static_cast<uint8_t>(check);
    d[3 + n] = static_cast<uint8_t>(check >> 8);
    return f;
}

std::string packed_frame(const std::string& stored, uint16_t length)
{
    std::string f = plain_frame(stored, 0);
    // A packed frame has a second length, that of the unpacked message, right after the stored
    // length. The check is made over the stored bytes alone, so inserting this field leaves it
    // valid and the frame gets past the check to the later tests.
    f.insert(2, std::string{static_cast<char>(length & 0xFF), static_cast<char>(length >> 8)});
    return f;
}

TEST_F(CommNet, ABadFrameClosesOnlyItsConnection)
{
    // Each row names the server's mode, the bytes to send and the log text expected. The first row
    // holds nothing but a length, 0x0BB8 or 3000 with the low byte first, and must be refused
    // without waiting for a body. The fourth stores 7 bytes for a message said to have 3.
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
        // Two rows expect the same log text exactly once, so the lines of the row before must be
        // gone.
        comm_test::clear_log();
        server_seen = {};
        ASSERT_EQ(listen(row.mode), 1);
        const int32_t good = connect_and_wait(0, row.mode);
        // The second client runs in raw mode, so its bytes reach the server exactly as built here.
        const int32_t bad = connect_and_wait(1, frame_mode_raw);

        // A sound frame first, in the server's own format, then the bad one.
        CommFrame framer;
        framer.init(row.mode);
        SendQueue q;
        q.clear();
        const std::string hello = "hello";
        framer.encode(q, reinterpret_cast<const uint8_t*>(hello.data()), 5);
        uint32_t n = 0;
        // head gives a pointer into the queue's own memory, so the frame is copied into wire
        // before the queue is freed.
        const uint8_t* f = q.head(&n);
        std::string wire(reinterpret_cast<const char*>(f), n);
        q.free();
        wire += row.bytes;
        // Both frames go out in one write, so the bad one may arrive together with the sound one.
        // The sound message must still be delivered before the connection is closed.
        EXPECT_EQ(write(1, wire), 1);

        ASSERT_TRUE(run([&] { return client[1].state() == CommClient::state_failed; }));
        EXPECT_EQ(logged(row.text), 1);
        // One message means that nothing of the bad frame reached the callback.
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
    // The hook makes the compression library's self-check fail, which listen reports as 3. It is
    // global, so it has to be put back; the checks before that are EXPECT, which lets the test go
    // on to the reset even when one fails.
    frame_lzo_init_hook = [] { return -1; };
    EXPECT_EQ(listen(frame_mode_plain), 3);
    EXPECT_EQ(server.running(), 0);
    EXPECT_EQ(logged("[success listen TCP port"), 0);
    frame_lzo_init_hook = nullptr;
    EXPECT_EQ(listen(frame_mode_plain), 1);
}

TEST_F(CommNet, ReceivesStillPostedWhenTheServerGoesTouchNothingFreed)
{
    // The server lives on the heap and uses a list of its own, so it can be deleted in the middle
    // of traffic without disturbing the fixture's server.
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
    // About 41,800 bytes are written with no wait afterwards, so the server is deleted while data
    // for it is still under way.
    for (int i = 0; i < 40; ++i)
        client[0].write(text_message(1045, 'q').data(), 1045);
    delete s;
    // Whatever completes now belongs to nobody and only frees itself.
    for (int i = 0; i < 20; ++i)
        plat::sleep_ex(2, true);
    // The client was connected through own, so it is closed before that list is freed.
    client[0].close_all();
    own.free();
}

// Owner callbacks that close the server or disconnect players, this one or
// others, also from a disconnect callback and across a nested wait.
TEST_F(CommNet, CallbacksThatCloseOrDisconnectLeaveAConsistentTable)
{
    // Names the event whose server callback performs the case's action.
    enum class Trigger
    {
        message,    // client 0 writes; the server's message callback acts
        disconnect, // client 0 leaves; the server's disconnect callback acts
        connect,    // client 2 arrives; the server's connect callback acts
    };
    struct Case
    {
        const char* name;
        Trigger trigger;
        // ids: players of clients 0, 1, 2 (client 2's is 0 until it connects).
        std::function<void(CommNet&, CommServer*, const int32_t* ids)> act;
        std::vector<int> gone; // clients whose players end
        bool closed;           // the server closed
    };
    const Case cases[] = {
        {"message closes the server",
         Trigger::message,
         [](CommNet&, CommServer* s, const int32_t*) { s->close(); },
         {0, 1, 2},
         true},
        {"message disconnects another",
         Trigger::message,
         [](CommNet&, CommServer* s, const int32_t* ids) { EXPECT_EQ(s->disconnect(ids[1]), 1); },
         {1},
         false},
        {"message disconnects itself and the last",
         Trigger::message,
         [](CommNet&, CommServer* s, const int32_t* ids) {
             // Drops the player whose message is being delivered, then the last one twice. The
             // repeat must do no harm and must not produce a second report.
             s->disconnect(ids[0]);
             s->disconnect(ids[2]);
             s->disconnect(ids[2]);
         },
         {0, 2},
         false},
        {"message disconnects everyone",
         Trigger::message,
         [](CommNet&, CommServer* s, const int32_t*) { s->disconnect_all(); },
         {0, 1, 2},
         false},
        {"message disconnects another, then waits",
         Trigger::message,
         [](CommNet& t, CommServer* s, const int32_t* ids) {
             s->disconnect(ids[1]);
             // Gives the nested wait something to deliver while the outer message callback is
             // still running.
             t.write(2, "meanwhile");
             for (int i = 0; i < 20; ++i)
                 t.list.wait(1);
             EXPECT_TRUE(s->is_player(ids[1])); // goes when this delivery returns
         },
         {1},
         false},
        {"disconnect callback disconnects the last",
         Trigger::disconnect,
         [](CommNet&, CommServer* s, const int32_t* ids) { s->disconnect(ids[2]); },
         {0, 2},
         false},
        {"disconnect callback closes the server",
         Trigger::disconnect,
         [](CommNet&, CommServer* s, const int32_t*) { s->close(); },
         {0, 1, 2},
         true},
        {"connect callback disconnects the first",
         Trigger::connect,
         [](CommNet&, CommServer* s, const int32_t* ids) { s->disconnect(ids[0]); },
         {0},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (CommClient& cl : client)
            cl.close_all();
        // Closing reports the players that are left into server_seen, so the record is emptied
        // after this and not before.
        server.close();
        server_seen = {};
        ASSERT_EQ(listen(frame_mode_plain), 1);
        int32_t ids[3] = {connect_and_wait(0, frame_mode_plain),
                          connect_and_wait(1, frame_mode_plain), 0};
        if (c.trigger != Trigger::connect)
            ids[2] = connect_and_wait(2, frame_mode_plain);
        int acted = 0;
        // Lets the action run once. acted goes up before the action starts, so a callback nested
        // inside it sees 1, raises it to 2 and puts it back to 1. A first call for another player
        // goes from 0 to 1 and back to 0. For the connect trigger the id is not compared, as
        // ids[2] is still 0 at that moment.
        auto act = [&](CommServer* s, int32_t id) {
            if (acted++ == 0 && (c.trigger == Trigger::connect || id == ids[0]))
                c.act(*this, s, ids);
            else
                --acted;
        };
        if (c.trigger == Trigger::message) {
            // The hook is set after the connections are up, so setting them up cannot trigger it.
            server_seen.after_message = act;
            ASSERT_EQ(write(0, "go"), 1);
        } else if (c.trigger == Trigger::disconnect) {
            server_seen.after_disconnect = act;
            client[0].disconnect();
        } else {
            server_seen.after_connect = act;
            ids[2] = connect_and_wait(2, frame_mode_plain);
        }
        // Turns client numbers into player ids. This has to wait until here because in the connect
        // case ids[2] has just been filled in.
        std::vector<int32_t> expected_gone;
        for (int i : c.gone)
            expected_gone.push_back(ids[i]);
        ASSERT_TRUE(run([&] {
            bool clients_done = std::all_of(c.gone.begin(), c.gone.end(), [&](int i) {
                return client[i].state() == CommClient::state_failed;
            });
            // The count is compared with >= so that a surplus report ends the wait and is then
            // caught by the comparison below, instead of running into a timeout.
            return acted == 1 && clients_done && server_seen.gone.size() >= expected_gone.size();
        }));
        // A few more waits give a late or repeated report the chance to arrive before the list is
        // checked.
        for (int i = 0; i < 10; ++i)
            list.wait(1);

        // Each player that went was told once, with the closing flag of its end.
        std::multiset<int32_t> told;
        for (const auto& g : server_seen.gone) {
            told.insert(g.first);
            // The flag is 1 for players ended by close. The exception is client 0 in the
            // disconnect case: its end was already being reported with 0 when the callback closed
            // the server.
            EXPECT_EQ(g.second,
                      c.closed && !(c.trigger == Trigger::disconnect && g.first == ids[0]));
        }
        // A multiset ignores the order of the reports but keeps duplicates, so a player told twice
        // makes this fail.
        EXPECT_EQ(told, std::multiset<int32_t>(expected_gone.begin(), expected_gone.end()));
        EXPECT_EQ(server.running(), c.closed ? 0 : 1);
        comm_test::expect_consistent(server);
        for (int i = 0; i < 3; ++i) {
            const bool went = std::find(c.gone.begin(), c.gone.end(), i) != c.gone.end();
            EXPECT_EQ(server.is_player(ids[i]), !went) << "client " << i;
            if (went)
                continue;
            // A player that stayed is still served both ways.
            EXPECT_EQ(client[i].state(), CommClient::state_connected);
            const size_t before = client_seen[i].messages.size();
            EXPECT_EQ(server_write(ids[i], "still here"), 1);
            EXPECT_TRUE(run([&] { return client_seen[i].messages.size() > before; }));
        }
        // act refers to variables of this round, and closing the server in the next round would
        // call the disconnect hook, so the hooks are cleared here.
        server_seen.after_message = server_seen.after_connect = server_seen.after_disconnect =
            nullptr;
    }
}

// A callback that waits alertably while other connections send packed
// messages still holds its own message intact.
struct HeldMessage
{
    CommNet* test = nullptr;
    int32_t holder = 0;
    std::string copy;
    const uint8_t* bytes = nullptr;
    int length = 0;
    bool held_intact = false;
    int others = 0;
    int other_bad = 0;
};
// Global because the message callback gets just the server, the id, the bytes and the length, and
// so has no way to reach the test.
HeldMessage g_held;

void holding_message(CommServer*, int32_t id, const uint8_t* bytes, int n)
{
    const std::string m(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
    // The holder's first message goes on to the waiting part. Messages delivered during that wait
    // come back into this function and end here. They are checked against a text rebuilt from
    // their own first character.
    if (id != g_held.holder || !g_held.copy.empty()) {
        ++g_held.others;
        g_held.other_bad += m != text_message(1500, m[0]);
        return;
    }
    // Set before the wait, since a filled copy is what tells nested calls that the message is
    // already held.
    g_held.copy = m;
    CommNet& t = *g_held.test;
    // Twelve rounds from two clients make the 24 messages the loop below waits for. That loop also
    // stops after 1500 waits, so a lost message fails the test and does not hang it.
    for (int i = 0; i < 12; ++i) {
        t.write(1, text_message(1500, 'a'));
        t.write(2, text_message(1500, 'b'));
    }
    for (int i = 0; i < 1500 && g_held.others < 24; ++i)
        t.list.wait(1);
    // Reads through the original pointer again. If the nested deliveries had unpacked into the
    // same buffer, the bytes would now be those of another message.
    g_held.held_intact =
        std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n)) == g_held.copy;
}

TEST_F(CommNet, APackedMessageStaysIntactWhileItsCallbackWaits)
{
    g_held = {};
    g_held.test = this;
    ASSERT_EQ(server.listen(&list, 0, comm_test::server_connect, holding_message,
                            comm_test::server_disconnect, &server_seen, frame_mode_packed),
              1);
    // The holder's id is known before anything is written, so the callback cannot mistake its
    // message for one of the others.
    g_held.holder = connect_and_wait(0, frame_mode_packed);
    connect_and_wait(1, frame_mode_packed);
    connect_and_wait(2, frame_mode_packed);
    ASSERT_EQ(write(0, text_message(1500, 'h')), 1);
    ASSERT_TRUE(run([&] { return g_held.others >= 24; }));
    EXPECT_EQ(g_held.copy, text_message(1500, 'h'));
    EXPECT_TRUE(g_held.held_intact);
    EXPECT_EQ(g_held.other_bad, 0);
    EXPECT_EQ(server.connection_count(), 3);
}

// A peer that connects with a small window and never reads.
plat::Socket stalled_peer(uint16_t port)
{
    plat::Socket s = plat::ws_socket();
    // The buffer is made small before connecting, so that the window offered to the server is
    // small from the start. The caller owns the socket and closes it.
    plat::ws_set_receive_buffer(s, 4096);
    plat::ws_connect(s, comm_test::loopback(), port);
    return s;
}

TEST_F(CommNet, APeerThatStopsReadingIsClosedAndMemoryStaysBounded)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    int32_t ids[3];
    for (int i = 0; i < 3; ++i)
        ids[i] = connect_and_wait(i, frame_mode_plain);
    // Measured with the three reading clients connected and before the stalled peer joins, so its
    // whole cost counts toward the peak.
    const int64_t base = comm_test::mem_bytes();
    plat::Socket peer = stalled_peer(server.port());
    ASSERT_TRUE(run([&] { return server_seen.connected.size() == 4; }));
    // The newest entry is the stalled peer, as the other three connected before it.
    const int32_t stalled = server_seen.connected.back();

    const std::string m = text_message(1045, 'w');
    int refused_at = -1;
    int64_t most = 0;
    constexpr int rounds = 1000; // about 1 MB to each
    for (int r = 0; r < rounds; ++r) {
        for (int32_t id : ids)
            ASSERT_EQ(server_write(id, m), 1);
        // Remembers the first round in which a write was refused. After that, or once the player
        // is gone, the peer is left alone, while writes to the others must keep succeeding.
        if (refused_at < 0 && server.is_player(stalled) && server_write(stalled, m) == 0)
            refused_at = r;
        list.wait(0);
        // The other clients keep up.
        ASSERT_TRUE(run([&] {
            // Keeps the three clients close behind, so the memory measured is mainly the stalled
            // queue. In round 100, with 101 messages written, each must have at least 69. Adding
            // 32 on the left avoids an unsigned value dropping below zero in the early rounds.
            return std::all_of(std::begin(client_seen), std::end(client_seen),
                               [&](const auto& c) { return c.messages.size() + 32 > size_t(r); });
        }));
        most = std::max(most, comm_test::mem_bytes() - base);
    }
    // The refused player is closed by a later wait of the server's, which
    // the others' deliveries may come before.
    ASSERT_TRUE(run([&] {
        return client_seen[0].messages.size() == rounds &&
               client_seen[1].messages.size() == rounds &&
               client_seen[2].messages.size() == rounds && !server.is_player(stalled);
    }));
    // A value above 0 shows that the first message was accepted and that the refusal came once
    // data had piled up.
    EXPECT_GT(refused_at, 0);
    EXPECT_FALSE(server.is_player(stalled));
    // The owner is told exactly once, with flag 0, because one connection ended and not the
    // server.
    EXPECT_EQ(
        std::count(server_seen.gone.begin(), server_seen.gone.end(), std::make_pair(stalled, 0)),
        1);
    EXPECT_EQ(logged("stopped reading"), 1);
    // The stalled queue's bound (a 1045-byte frame fills a node of its own,
    // so memory is about twice the bytes), and what the others hold.
    EXPECT_LT(most, 2 * int64_t{CommServer::max_queued} + 384 * 1024) << "most held: " << most;
    comm_test::expect_consistent(server);
    plat::ws_close(peer);
}

TEST_F(CommNet, MemoryOfAQueueThatDrainedReturnsToASmallBound)
{
    ASSERT_EQ(listen(frame_mode_plain), 1);
    plat::Socket peer = stalled_peer(server.port());
    ASSERT_TRUE(run([&] { return server_seen.connected.size() == 1; }));
    const int32_t id = server_seen.connected.back();
    // Lets the connection settle, so that the baseline does not miss memory taken just after the
    // connect.
    for (int i = 0; i < 5; ++i)
        list.wait(1);
    const int64_t base = comm_test::mem_bytes();
    const std::string m = text_message(1045, 'd');
    constexpr int burst = 110; // below the queue's bound, above what the sockets hold
    for (int i = 0; i < burst; ++i)
        ASSERT_EQ(server_write(id, m), 1);
    const int64_t peak = comm_test::mem_bytes() - base;
    std::vector<uint8_t> buffer(4096);
    size_t got = 0;
    // The peer reads by hand. It takes what has arrived, then returns to run, whose waits let the
    // server send more of its queue.
    ASSERT_TRUE(run([&] {
        int n = 0;
        while ((n = plat::ws_recv(peer, buffer.data(), static_cast<int>(buffer.size()))) > 0)
            got += static_cast<size_t>(n);
        // A plain frame adds 4 bytes to the message, so the total is 110 times 1049, or 115,390
        // bytes.
        return got == size_t{burst} * (m.size() + 4);
    }));
    for (int i = 0; i < 5; ++i)
        list.wait(1);
    const int64_t after = comm_test::mem_bytes() - base;
    // Without this the bound below could pass simply because the sockets had swallowed the whole
    // burst.
    EXPECT_GT(peak, 20 * 1024); // the burst did queue
    // The queue's few spare nodes, and the send nodes the server keeps for all.
    EXPECT_LE(after, int64_t{SendQueue::max_spare} * 2200 + 32 * int64_t{sizeof(SendNode) + 40})
        << "peak " << peak;
    plat::ws_close(peer);
}

// Steady traffic both ways allocates nothing per message.
int64_t g_counted = 0;
// Echoes from inside the callback, so one message written by the client makes a full round trip.
void counting_server_message(CommServer* s, int32_t id, const uint8_t* bytes, int n)
{
    ++g_counted;
    s->write(id, bytes, static_cast<uint16_t>(n)); // echoed
}
int64_t g_echoes = 0;
void counting_client_message(CommClient*, const uint8_t*, int)
{
    ++g_echoes;
}

TEST_F(CommNet, SteadyTrafficMakesNoHeapAllocationPerMessage)
{
    for (int mode : {frame_mode_plain, frame_mode_packed}) {
        SCOPED_TRACE(mode);
        client[0].close_all();
        server.close();
        server.set_log_level(0);
        client[0].set_log_level(0);
        // Uses counting callbacks and no Seen record, as storing a copy of each message would
        // itself allocate.
        ASSERT_EQ(server.listen(&list, 0, nullptr, counting_server_message, nullptr, nullptr, mode),
                  1);
        ASSERT_NE(client[0].connect(&list, "127.0.0.1", server.port(), counting_client_message,
                                    nullptr, mode),
                  0);
        // With no connect callback nothing is recorded in server_seen, so the wait looks at the
        // client's state and the server's count, and gives up after 2000 rounds.
        for (int i = 0; i < 2000 && (client[0].state() != CommClient::state_connected ||
                                     server.connection_count() == 0);
             ++i)
            list.wait(1);
        const std::string m = text_message(1045, 's');
        auto exchange = [&](int64_t count) {
            const int64_t target = g_echoes + count;
            int64_t written = 0;
            for (int i = 0; i < 200000 && g_echoes < target; ++i) {
                // Keeps at most 32 messages unanswered. With 500 echoes at the start and count
                // 2000, the target is 2500; at 510 echoes, 10 have come back, so writing goes on
                // until 42 are written.
                while (written < count && written - (g_echoes - (target - count)) < 32) {
                    client[0].write(m.data(), static_cast<uint16_t>(m.size()));
                    ++written;
                }
                list.wait(1);
            }
            return g_echoes >= target;
        };
        g_counted = g_echoes = 0;
        ASSERT_TRUE(exchange(500)); // warm: free lists and rings at their size
        // Counting starts after the warm-up and covers the 2000 round trips alone. The limit works
        // out at fewer than 40 allocations.
        alloc_count::start();
        const bool done = exchange(2000);
        const int64_t allocations = alloc_count::stop();
        ASSERT_TRUE(done);
        // Not one per message: at most a rare growth of a ring or a queue.
        EXPECT_LT(allocations, 2000 / 50) << allocations << " allocations for 2000 round trips";
        server.set_log_level(1000);
        client[0].set_log_level(1000);
    }
}

} // namespace
