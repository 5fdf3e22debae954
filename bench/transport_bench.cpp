// Throughput of the TCP transport over the loopback: 100,000 messages of
// 1045 bytes (the firm exchange's longest) from a client to a server on one
// thread, in plain frames and in packed frames with messages that pack well
// and ones that do not, with the heap allocations made per message. Then
// the memory a server holds while it serves 200 clients and one peer that
// never reads.
#include "support/AllocCount.h"

#include "ilib/CommClient.h"
#include "ilib/CommServer.h"
#include "ilib/Mem.h"
#include "ilib/poll_fd_array.h"

#include "winsock/WinSock.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int message_count = 100000;
constexpr uint16_t message_size = 1045;
constexpr int window = 256; // messages written and not yet received

struct Received
{
    int64_t messages = 0;
    int64_t bytes = 0;
};

// Finds its totals through the server's owner pointer, so a server that uses this callback must be
// given a Received as its owner when it starts to listen.
void on_message(CommServer* server, int32_t, const uint8_t*, int length)
{
    auto* r = static_cast<Received*>(server->owner());
    ++r->messages;
    r->bytes += length;
}

// Makes either a 33-character text repeated to the full length, which packs well, or the low bytes
// of a xorshift sequence, which hardly pack. The starting value is fixed, so each run sends the
// same bytes; it must not be zero, because xorshift never leaves zero.
std::string make_message(bool packs)
{
    std::string m(message_size, ' ');
    uint32_t x = 2463534242u;
    for (size_t i = 0; i < m.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        m[i] = packs ? "guest 0042 room 311 floor 3 paid "[i % 33] : static_cast<char>(x);
    }
    return m;
}

// Client and server share one poll list and one thread, so neither side moves unless list.wait is
// called. Both ends are given the same mode, and the connection is made once, outside the timing.
void transport(benchmark::State& state, int mode, bool packs)
{
    poll_fd_array list;
    CommClient client;
    CommServer server;
    CommClient* clients[] = {&client};
    CommServer* servers[] = {&server};
    list.init(1, clients, 1, servers, 0, nullptr);
    Received received;
    server.set_bind_address(plat::ws_inet_addr("127.0.0.1"));
    if (server.listen(&list, 0, nullptr, on_message, nullptr, &received, mode) != 1 ||
        client.connect(&list, "127.0.0.1", server.port(), nullptr, nullptr, mode) == 0) {
        state.SkipWithError("no loopback connection");
        return;
    }
    // Both ends must see the connection before writing starts: the client's state alone does not
    // show that the server has accepted it. The number of waits is bounded so that the loop ends.
    for (int i = 0; i < 2000 && (client.state() != CommClient::state_connected ||
                                 server.connection_count() == 0);
         ++i)
        list.wait(5);
    const std::string message = make_message(packs);

    // Starts after the connection and the message are made, so their allocations are not charged
    // to the messages.
    alloc_count::start();
    for (auto _ : state) {
        // The totals are cleared in place, since the server keeps a pointer to this object.
        // Nothing is in flight here: the previous pass ended only when all its messages had
        // arrived.
        received = {};
        int written = 0;
        while (received.messages < message_count) {
            // Keeps at most 256 messages under way. With 300 written and 44 received the window is
            // full, and writing resumes after the wait below has let the server take more. This
            // bounds what the connection has to queue.
            while (written < message_count && written - received.messages < window) {
                if (!client.write(message.data(), message_size)) {
                    state.SkipWithError("write refused");
                    return;
                }
                ++written;
            }
            list.wait(1);
        }
        // Each pass must deliver 100,000 * 1,045 = 104,500,000 bytes; the message count alone
        // would not show a shortened message.
        if (received.bytes != int64_t{message_count} * message_size)
            state.SkipWithError("bytes lost");
    }
    const int64_t allocations = alloc_count::stop();
    state.counters["allocs/message"] =
        static_cast<double>(allocations) /
        (static_cast<double>(message_count) * static_cast<double>(state.iterations()));
    state.counters["messages/s"] = benchmark::Counter(static_cast<double>(message_count) *
                                                          static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    state.SetBytesProcessed(int64_t{message_count} * message_size * state.iterations());
    client.close_all();
    server.close();
    list.free();
}

void BM_Plain(benchmark::State& state)
{
    transport(state, 1, true);
}

void BM_Packed(benchmark::State& state)
{
    transport(state, 2, true);
}

// The same mode as BM_Packed with bytes that do not shrink, so it shows the price of trying to
// pack without the gain.
void BM_PackedIncompressible(benchmark::State& state)
{
    transport(state, 2, false);
}

// Adds up the sizes on the block list of mem, so allocations that are not on that list do not
// appear.
int64_t mem_bytes()
{
    int64_t n = 0;
    for (const Mem::Block* b = mem.first_block(); b; b = b->next)
        n += b->size;
    return n;
}

struct Counted
{
    int64_t messages = 0;
};

void count_message(CommClient* client, const uint8_t*, int)
{
    ++static_cast<Counted*>(client->owner())->messages;
}

// 200 clients are served 600 messages each while one peer never reads.
void BM_StalledPeerAmong200(benchmark::State& state)
{
    constexpr int clients_per_list = 50;
    constexpr int list_count = 4;
    constexpr int rounds = 600; // about 600 KB to each, past the stalled queue's bound
    for (auto _ : state) {
        poll_fd_array server_list;
        CommServer server;
        CommServer* servers[] = {&server};
        server_list.init(0, nullptr, 1, servers, 0, nullptr);
        server.set_bind_address(plat::ws_inet_addr("127.0.0.1"));
        if (server.listen(&server_list, 0, nullptr, nullptr, nullptr, nullptr, 1) != 1) {
            state.SkipWithError("no listen");
            return;
        }
        std::vector<std::unique_ptr<CommClient>> clients;
        std::vector<std::unique_ptr<poll_fd_array>> lists;
        // Sized in full before the first connect, because each client keeps a pointer to its own
        // element and growth would move them. Client 7 of list 2 has element 2 * 50 + 7 = 107.
        std::vector<Counted> counted(list_count * clients_per_list);
        for (int l = 0; l < list_count; ++l) {
            std::vector<CommClient*> mine;
            for (int i = 0; i < clients_per_list; ++i) {
                clients.push_back(std::make_unique<CommClient>());
                mine.push_back(clients.back().get());
            }
            lists.push_back(std::make_unique<poll_fd_array>());
            lists.back()->init(clients_per_list, mine.data(), 0, nullptr, 0, nullptr);
            for (int i = 0; i < clients_per_list; ++i)
                mine[i]->connect(lists.back().get(), "127.0.0.1", server.port(), count_message,
                                 &counted[l * clients_per_list + i], 1);
        }
        // One turn for the server and for each client list, none of them blocking, as everything
        // runs on this thread.
        auto pump = [&] {
            server_list.wait(0);
            for (auto& l : lists)
                l->wait(0);
        };
        for (int i = 0; i < 5000 && server.connection_count() < list_count * clients_per_list; ++i)
            pump();
        plat::Socket peer = plat::ws_socket();
        // A small receive buffer, set before connecting, fills soon, so that what is written to
        // this peer backs up on the server's side.
        plat::ws_set_receive_buffer(peer, 4096);
        plat::ws_connect(peer, plat::ws_inet_addr("127.0.0.1"), server.port());
        for (int i = 0; i < 5000 && server.connection_count() <= list_count * clients_per_list; ++i)
            pump();
        // Taken to be the peer because it connected after the other 200; this relies on the server
        // putting new connections last.
        const int32_t stalled = server.player_at(server.connection_count() - 1);
        // Measured with all connections open, so the figure below is only what the writes add.
        const int64_t base = mem_bytes();
        int64_t most = 0;
        const std::string message = make_message(true);
        for (int r = 0; r < rounds; ++r) {
            for (int32_t id = server.first_player(); id; id = server.next_player(id))
                server.write(id, message.data(), message_size);
            // Pumps until each of the 200 clients has this round's message, at most 20,000 times.
            // The stalled peer has no counter and so cannot hold up a round.
            for (int i = 0; i < 20000; ++i) {
                pump();
                if (std::all_of(counted.begin(), counted.end(),
                                [&](const Counted& c) { return c.messages > r; }))
                    break;
            }
            // Sampled after the clients have caught up, when what is still held is mainly the
            // stalled peer's queue.
            most = std::max(most, mem_bytes() - base);
        }
        state.counters["most held MB"] = static_cast<double>(most) / (1024.0 * 1024.0);
        state.counters["stalled closed"] = server.is_player(stalled) ? 0 : 1;
        plat::ws_close(peer);
        for (auto& c : clients)
            c->close_all();
        server.close();
        for (auto& l : lists)
            l->free();
        server_list.free();
    }
}

// Wall-clock time is used for these benchmarks, since time spent waiting in the poll would not
// count as processor time.
BENCHMARK(BM_Plain)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Packed)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackedIncompressible)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StalledPeerAmong200)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
