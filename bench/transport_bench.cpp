// Throughput of the TCP transport over the loopback: 100,000 messages of
// 1045 bytes (the firm exchange's longest) from a client to a server on one
// thread, in plain frames and in packed frames with messages that pack well
// and ones that do not.
#include "ilib/CommClient.h"
#include "ilib/CommServer.h"
#include "ilib/poll_fd_array.h"

#include "winsock/WinSock.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr int message_count = 100000;
constexpr uint16_t message_size = 1045;
constexpr int window = 256; // messages written and not yet received

struct Received
{
    int64_t messages = 0;
    int64_t bytes = 0;
};

void on_message(CommServer* server, int32_t, const uint8_t*, int length)
{
    auto* r = static_cast<Received*>(server->owner());
    ++r->messages;
    r->bytes += length;
}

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
    for (int i = 0; i < 2000 && (client.state() != CommClient::state_connected ||
                                 server.connection_count() == 0);
         ++i)
        list.wait(5);
    const std::string message = make_message(packs);

    for (auto _ : state) {
        received = {};
        int written = 0;
        while (received.messages < message_count) {
            while (written < message_count && written - received.messages < window) {
                if (!client.write(message.data(), message_size)) {
                    state.SkipWithError("write refused");
                    return;
                }
                ++written;
            }
            list.wait(1);
        }
        if (received.bytes != int64_t{message_count} * message_size)
            state.SkipWithError("bytes lost");
    }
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

void BM_PackedIncompressible(benchmark::State& state)
{
    transport(state, 2, false);
}

BENCHMARK(BM_Plain)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Packed)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PackedIncompressible)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
