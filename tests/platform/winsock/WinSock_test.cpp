/*
 * Runs the plat socket layer over real loopback connections and checks that errors, event
 * selection and overlapped completions come back in Windows form. The fixture opens a listener,
 * and connect_pair joins a client to it; the tests then watch events, send, receive or close on
 * that pair. Completions go through record_completion into the shared g_seen, and they run only
 * while the test thread waits alertably, so tests wait through settle or wait_event before they
 * judge the outcome. The order is startup, listen, connect_pair, then the test's own steps.
 */
#include "winsock/WinSock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Completions seen by the routine below, with the thread they ran on.
struct Seen
{
    uint32_t error;
    uint32_t bytes;
    // Compared by address with the Overlapped a test handed in, which is how one completion is
    // told from another.
    plat::Overlapped* overlapped;
    uint32_t thread;
};
// Emptied in SetUp, so that a count or a first entry concerns the current test. It has no lock and
// relies on completions running on the waiting thread.
std::vector<Seen> g_seen;

// The thread id is taken inside the routine, so it names the thread that really ran it. The last
// argument is ignored.
void record_completion(uint32_t error, uint32_t bytes, plat::Overlapped* ov, uint32_t)
{
    g_seen.push_back({error, bytes, ov, plat::current_thread_id()});
}

// Waits alertably, a bounded number of rounds, until the condition holds.
bool settle(const std::function<bool()>& done)
{
    // The condition is tested before the first sleep, so one that already holds costs no wait.
    // Rounds are counted, not time, because an alertable sleep can end early when a completion
    // runs.
    for (int i = 0; i < 500 && !done(); ++i)
        plat::sleep_ex(10, true);
    // Asked once more, so that a completion that arrived in the final round still counts.
    return done();
}

// Gives up after 200 short waits. They are alertable, so completions may be added to g_seen
// meanwhile; a wait that ends for any reason but the event simply starts the next round.
bool wait_event(plat::Event* e)
{
    // The wait takes an array of base pointers, and an Event** does not convert to a Waitable**,
    // so a local base pointer serves as an array of one.
    plat::Waitable* h = e;
    for (int i = 0; i < 200; ++i)
        if (plat::wait_multiple(&h, 1, false, 10, true) == plat::wait_object_0)
            return true;
    return false;
}

// Sockets and events are members so that TearDown can release them even when an ASSERT ends a test
// early. A test that closes a socket itself must set the member back to invalid_socket, or
// TearDown would close it twice.
class WinSockLoopback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_seen.clear();
        ASSERT_EQ(plat::ws_startup(), 0);
        loopback = plat::ws_inet_addr("127.0.0.1");
        listener = plat::ws_socket();
        ASSERT_NE(listener, plat::invalid_socket);
        // Port 0 lets the system pick a free port, so runs side by side do not collide; the real
        // number is read back for connect_pair.
        ASSERT_EQ(plat::ws_bind(listener, loopback, 0), 0);
        port = plat::ws_local_port(listener);
        ASSERT_NE(port, 0);
        ASSERT_EQ(plat::ws_listen(listener, 8), 0);
        listen_event = plat::ws_create_event();
        ASSERT_EQ(plat::ws_event_select(listener, listen_event, plat::fd_accept | plat::fd_close),
                  0);
    }
    void TearDown() override
    {
        for (plat::Socket s : {client, server, listener})
            if (s != plat::invalid_socket)
                plat::ws_close(s);
        plat::ws_close_event(listen_event);
        plat::ws_close_event(client_event);
        settle([] { return true; });
        plat::ws_cleanup();
    }

    // Connects a client (selecting mask on client_event) and accepts it.
    void connect_pair(uint32_t mask)
    {
        client = plat::ws_socket();
        ASSERT_NE(client, plat::invalid_socket);
        client_event = plat::ws_create_event();
        ASSERT_EQ(plat::ws_event_select(client, client_event, mask), 0);
        // Connecting may succeed at once or still be under way, and both are fine here. Any other
        // error ends the setup.
        int r = plat::ws_connect(client, loopback, port);
        if (r != 0) {
            ASSERT_EQ(plat::ws_last_error(), plat::wsae_in_progress);
        }
        ASSERT_TRUE(wait_event(listen_event));
        plat::NetworkEvents ne{};
        ASSERT_EQ(plat::ws_enum_network_events(listener, listen_event, &ne), 0);
        ASSERT_TRUE(ne.events & plat::fd_accept);
        EXPECT_EQ(ne.error_code[plat::fd_accept_bit], 0);
        plat::SockAddrIn peer{};
        server = plat::ws_accept(listener, &peer);
        ASSERT_NE(server, plat::invalid_socket);
        EXPECT_EQ(peer.family, plat::af_inet);
        EXPECT_EQ(peer.addr, loopback);
    }

    uint32_t loopback = 0;
    uint16_t port = 0;
    plat::Socket listener = plat::invalid_socket;
    plat::Socket client = plat::invalid_socket;
    plat::Socket server = plat::invalid_socket;
    plat::Event* listen_event = nullptr;
    plat::Event* client_event = nullptr;
};

TEST(WinSockErrors, PosixErrorsBecomeTheNumbersTheTransportComparesWith)
{
    // EPIPE and ECONNRESET share one result, so a write to a vanished peer looks the same
    // whichever errno the system gives.
    const struct
    {
        int posix;
        int windows;
    } table[] = {
        {0, 0},
        {EAGAIN, plat::wsae_would_block},
        {EINPROGRESS, plat::wsae_in_progress},
        {EALREADY, plat::wsae_already},
        {ECONNABORTED, plat::wsae_conn_aborted},
        {ECONNRESET, plat::wsae_conn_reset},
        {EPIPE, plat::wsae_conn_reset},
        {ENOTCONN, plat::wsae_not_conn},
        {ECONNREFUSED, plat::wsae_conn_refused},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.posix);
        EXPECT_EQ(plat::ws_error_from_errno(row.posix), row.windows);
    }
    // An errno without a Windows number never passes for one of them.
    EXPECT_GE(plat::ws_error_from_errno(EDEADLK), 20000);
}

// A plain TEST, not the fixture, because SetUp would start the layer and the first two checks need
// it not started.
TEST(WinSockErrors, NoSocketsBeforeStartup)
{
    EXPECT_EQ(plat::ws_socket(), plat::invalid_socket);
    EXPECT_EQ(plat::ws_last_error(), plat::wsa_not_initialised);
    EXPECT_EQ(plat::ws_inet_addr("not an address"), plat::inaddr_none);
}

TEST_F(WinSockLoopback, ConnectIsReportedOnTheClientsEvent)
{
    connect_pair(plat::fd_read | plat::fd_connect | plat::fd_close);
    ASSERT_TRUE(wait_event(client_event));
    plat::NetworkEvents ne{};
    ASSERT_EQ(plat::ws_enum_network_events(client, client_event, &ne), 0);
    EXPECT_TRUE(ne.events & plat::fd_connect);
    EXPECT_EQ(ne.error_code[plat::fd_connect_bit], 0);
    // Reading the events resets the event.
    plat::Waitable* h = client_event;
    // A timeout of 0 only polls: the event must already be unsignalled.
    EXPECT_EQ(plat::wait_multiple(&h, 1, false, 0, false), plat::wait_timeout);
}

TEST_F(WinSockLoopback, OverlappedCompletionsRunOnlyInTheIssuingThreadsAlertableWait)
{
    connect_pair(plat::fd_connect | plat::fd_close);
    char in[64] = {};
    plat::Overlapped recv_ov{};
    // Nothing has been sent yet, so the receive cannot finish at once and must report itself as
    // pending.
    ASSERT_EQ(plat::ws_recv_overlapped(server, in, sizeof in, &recv_ov, record_completion),
              plat::socket_error);
    EXPECT_EQ(plat::ws_last_error(), plat::wsa_io_pending);

    // The client's connect must be complete before it can send.
    ASSERT_TRUE(wait_event(client_event));
    // The array has six bytes with its terminator but five are sent, so both completions must
    // report 5 and five characters are compared.
    const char text[] = "hello";
    plat::Overlapped send_ov{};
    uint32_t sent = 0;
    // The send succeeds at once and fills sent, yet its completion routine is still expected
    // later, beside the receive's.
    ASSERT_EQ(plat::ws_send_overlapped(client, text, 5, &sent, &send_ov, record_completion), 0);
    EXPECT_EQ(sent, 5u);

    // A plain wait runs nothing.
    plat::Event never;
    // Nothing signals this event, so the wait runs its full length and gives a wrongly delivered
    // completion time to show up.
    plat::Waitable* h = &never;
    plat::wait_multiple(&h, 1, false, 20, false);
    EXPECT_TRUE(g_seen.empty());

    ASSERT_TRUE(settle([] { return g_seen.size() >= 2; }));
    const uint32_t me = plat::current_thread_id();
    bool saw_send = false, saw_recv = false;
    // The two completions may come in either order, so each is matched by address.
    for (const Seen& s : g_seen) {
        EXPECT_EQ(s.thread, me);
        EXPECT_EQ(s.error, 0u);
        if (s.overlapped == &send_ov) {
            saw_send = true;
            EXPECT_EQ(s.bytes, 5u);
        }
        if (s.overlapped == &recv_ov) {
            saw_recv = true;
            EXPECT_EQ(s.bytes, 5u);
        }
    }
    EXPECT_TRUE(saw_send);
    EXPECT_TRUE(saw_recv);
    EXPECT_EQ(std::string(in, 5), "hello");
}

TEST_F(WinSockLoopback, ClosingASocketCancelsWhatIsPendingOnIt)
{
    connect_pair(plat::fd_close);
    char in[16];
    plat::Overlapped ov{};
    plat::ws_recv_overlapped(server, in, sizeof in, &ov, record_completion);
    ASSERT_EQ(plat::ws_close(server), 0);
    server = plat::invalid_socket;
    // The buffer and the Overlapped are locals, so the test must see the cancelled receive
    // complete before it leaves.
    ASSERT_TRUE(settle([] { return !g_seen.empty(); }));
    EXPECT_EQ(g_seen[0].error, static_cast<uint32_t>(plat::wsa_operation_aborted));
    EXPECT_EQ(g_seen[0].overlapped, &ov);
}

TEST_F(WinSockLoopback, OrderlyCloseGivesAReadOfNothingAndThenTheCloseEvent)
{
    connect_pair(plat::fd_read | plat::fd_connect | plat::fd_close);
    ASSERT_EQ(plat::ws_close(server), 0);
    server = plat::invalid_socket;

    bool read_zero = false;
    bool closed = false;
    // The connect, read and close events may arrive together or in separate rounds, so the loop
    // collects them until the close is seen.
    for (int round = 0; round < 20 && !closed; ++round) {
        if (!wait_event(client_event))
            break;
        plat::NetworkEvents ne{};
        ASSERT_EQ(plat::ws_enum_network_events(client, client_event, &ne), 0);
        // Read is handled before close, so a round that carries both still performs the read,
        // whose result of 0 marks the end of the stream.
        if (ne.events & plat::fd_read) {
            char b[8];
            EXPECT_FALSE(closed);
            read_zero = plat::ws_recv(client, b, sizeof b) == 0;
        }
        if (ne.events & plat::fd_close) {
            closed = true;
            EXPECT_EQ(ne.error_code[plat::fd_close_bit], 0);
        }
    }
    EXPECT_TRUE(read_zero);
    EXPECT_TRUE(closed);
}

TEST_F(WinSockLoopback, AServerSideCloseSelectionSeesTheClientGo)
{
    connect_pair(plat::fd_connect);
    // TearDown knows only the two member events, so this one is closed by hand, after the socket
    // selected on it.
    plat::Event* shared = plat::ws_create_event();
    ASSERT_EQ(plat::ws_event_select(server, shared, plat::fd_close), 0);
    ASSERT_EQ(plat::ws_close(client), 0);
    client = plat::invalid_socket;
    ASSERT_TRUE(wait_event(shared));
    plat::NetworkEvents ne{};
    ASSERT_EQ(plat::ws_enum_network_events(server, shared, &ne), 0);
    EXPECT_TRUE(ne.events & plat::fd_close);
    plat::ws_close(server);
    server = plat::invalid_socket;
    plat::ws_close_event(shared);
}

TEST_F(WinSockLoopback, SendsToAGonePeerFailWithoutASignal)
{
    connect_pair(plat::fd_connect | plat::fd_close);
    ASSERT_TRUE(wait_event(client_event));
    plat::ws_set_linger_off(server);
    ASSERT_EQ(plat::ws_close(server), 0);
    server = plat::invalid_socket;
    // The first sends may still be taken by the stack; a reset follows.
    std::vector<char> block(4096, 'x');
    std::vector<plat::Overlapped> ovs(64);
    int error = 0;
    // Each send gets its own Overlapped, since a pending one stays in use until it completes. The
    // block can be shared because sends only read it.
    for (size_t i = 0; i < ovs.size() && error == 0; ++i) {
        uint32_t sent = 0;
        if (plat::ws_send_overlapped(client, block.data(), 4096, &sent, &ovs[i],
                                     record_completion) != 0) {
            int e = plat::ws_last_error();
            if (e != plat::wsa_io_pending)
                error = e;
        }
        plat::sleep_ex(5, true);
    }
    settle([] { return true; });
    // The reset may surface directly from a send or later through a completion, so either one
    // counts.
    bool reset = error == plat::wsae_conn_reset;
    for (const Seen& s : g_seen)
        reset = reset || s.error == static_cast<uint32_t>(plat::wsae_conn_reset);
    EXPECT_TRUE(reset);
}

} // namespace
