// Firm files and the firm exchange: the pair of a firm of 2 floors x 1,000
// items written beside one fwrite of the same bytes (goal: at most 3x),
// read and applied into a twin (per item); a 4 MiB pack fetched over
// loopback one client step a frame (goal: 0.9 of the 640 KiB/s that ten
// chunks a 16 ms step allow), and one chunk request's answer.
#include "fuzz/FuzzFirmFile.h"
#include "support/TempDir.h"

#include "en/UserFolder.h"
#include "firms/FirmClient.h"
#include "firms/FirmExchange.h"
#include "firms/FirmFile.h"
#include "firms/FirmServer.h"
#include "ilib/CommClient.h"
#include "ilib/CommFrame.h"
#include "ilib/CommServer.h"
#include "ilib/poll_fd_array.h"
#include "rooms/LayoutFile.h"
#include "win32/Path.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// BM_FirmReadAndApply's per-item counter multiplies this by a literal 2 for the floors, so a
// change in the number of floors must be made there too.
constexpr int32_t items_per_floor = 1000;

// A file that cannot be opened gives an empty string and no error.
std::string bytes_of_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Two floors of 64 x 64 cells with 1,000 chairs each, in a temporary
// working folder.
struct World
{
    TempDir dir;
    // FirmFile gets relative paths such as TEMP\BENCH.frm, and the benchmarks look for the results
    // under dir, so this must stand while files are written. It is declared after dir and so is
    // gone before dir is.
    std::unique_ptr<ScopedChdir> cwd = std::make_unique<ScopedChdir>(dir.path());
    fuzz::FirmFileTables tables;
    int32_t firm = 0;

    World() { firm = make_firm(true); }
    ~World()
    {
        fuzz::free_firm_file_world();
        cwd.reset();
    }
    // Static, so that the read benchmark can make a second firm inside one World. With filled
    // false the floors get their size and grid but no chairs, which leaves the items to the files
    // applied.
    static int32_t make_firm(bool filled)
    {
        const int32_t n = fuzz::make_firm_file_firm();
        Firm* f = firm_list.get(n);
        for (int32_t k = 1; k <= f->floor_count(); ++k) {
            Floor* fl = f->get_floor(k);
            fl->set_size(64, 64);
            fl->alloc_grid();
            fl->position.x = fl->position.y = 16.0f * 64;
            for (int32_t i = 0; filled && i < items_per_floor; ++i) {
                // Chairs stand on every second cell, 32 to a row. The last, i = 999, lands on x =
                // 14, y = 62, so 1,000 of them fit the 64 x 64 grid without sharing a cell.
                const int32_t x = (i % 32) * 2, y = (i / 32) * 2;
                std::unique_ptr<Item> t(ItemArray::create_item(1));
                t->init(1);
                t->floor = fl->number;
                t->set_rect_fields(x, y, x, y);
                fl->grid_point_to_world(x + 0.5f, y + 0.5f, t->position.x, t->position.y);
                fl->place_item(*t, false);
            }
        }
        return n;
    }
};

void BM_FirmPairWrite(benchmark::State& state)
{
    World w;
    FirmFile f;
    f.set_path("TEMP\\BENCH.frm");
    for (auto _ : state)
        benchmark::DoNotOptimize(f.write(w.firm, "bench"));
    // Both sizes are those of the last pair written. This form of file_size throws when a file is
    // missing, so a write that left no file does not pass unnoticed.
    state.counters["bytes"] =
        static_cast<double>(std::filesystem::file_size(w.dir.path() + "/TEMP/BENCH.frm") +
                            std::filesystem::file_size(w.dir.path() + "/TEMP/BENCH.lay"));
}
BENCHMARK(BM_FirmPairWrite)->Unit(benchmark::kMicrosecond);

void BM_FirmPairOneFwrite(benchmark::State& state)
{
    World w;
    FirmFile f;
    f.set_path("TEMP\\BENCH.frm");
    f.write(w.firm, "bench");
    const std::string bytes = bytes_of_file(w.dir.path() + "/TEMP/BENCH.frm") +
                              bytes_of_file(w.dir.path() + "/TEMP/BENCH.lay");
    const std::string path = w.dir.path() + "/TEMP/ONE.bin";
    for (auto _ : state) {
        // Opening and closing are timed with the write, since the pair's write also has to make
        // its files. Mode "wb" empties the file, so each pass writes the same length.
        std::FILE* out = std::fopen(path.c_str(), "wb");
        benchmark::DoNotOptimize(std::fwrite(bytes.data(), 1, bytes.size(), out));
        std::fclose(out);
    }
}
BENCHMARK(BM_FirmPairOneFwrite)->Unit(benchmark::kMicrosecond);

void BM_FirmReadAndApply(benchmark::State& state)
{
    World w;
    FirmFile f;
    f.set_path("TEMP\\BENCH.frm");
    f.write(w.firm, "bench");
    const std::string frm = bytes_of_file(w.dir.path() + "/TEMP/BENCH.frm");
    const std::string lay = bytes_of_file(w.dir.path() + "/TEMP/BENCH.lay");
    for (auto _ : state) {
        // Each pass needs an empty twin, and making it stays out of the time. The loop frees none
        // of them, so the fixed five iterations also limit how many firms pile up.
        state.PauseTiming();
        const int32_t twin = World::make_firm(false);
        state.ResumeTiming();
        FirmFile back;
        benchmark::DoNotOptimize(back.build_firm_text(twin, frm, lay));
    }
    // A rate turned over is seconds per item: 5 passes are 10,000 items, and 20 ms for them gives
    // 2e-6, which the console prints as 2u.
    state.counters["us_per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2 * items_per_floor,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FirmReadAndApply)->Unit(benchmark::kMillisecond)->Iterations(5);

// A server offering a 4 MiB ".frm" and a client fetching it, one step and
// one wait of each side a simulated 16 ms frame.
void BM_LoopbackFetch4MiB(benchmark::State& state)
{
    World w;
    const std::string data(4u << 20, 'x');
    int32_t steps = 0;
    for (auto _ : state) {
        FirmServer server;
        server.bind_address = "127.0.0.1";
        server.start(w.firm, 0);
        // The path is known only once start has run. The unnamed stream closes at the end of the
        // statement, so all 4 MiB are on disk before the client connects.
        std::ofstream(plat::resolve_path(server.firm_file->path), std::ios::binary) << data;
        FirmClient client;
        client.init();
        client.connect(0, "127.0.0.1", server.transport->port());
        client.send_list_request();
        steps = 0;
        // The limit ends a fetch that never finishes: 100,000 steps of 16 ms are 1,600 s, which
        // would show as 2.56 KiB/s.
        while (steps < 100000) {
            client.step();
            ++steps;
            // The rest of the 16 ms frame goes to the waits, as in the main
            // loop: sends complete and reads come in there.
            const auto frame_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(16);
            // Both sides run on this one thread, so each must be polled in turn for the other to
            // get on.
            while (std::chrono::steady_clock::now() < frame_end) {
                server.poll(1);
                client.poll(1);
            }
            // The size is tested first because entries is empty or short until the list has come.
            if (client.entries.size() == 2 && client.entries[1].status == FirmClientEntry::done)
                break;
        }
        client.close();
        server.close();
    }
    // Speed is counted in steps, not in measured time. 400 steps are 6.4 s and give exactly 640
    // KiB/s; 410 give about 624, or 0.976 of the cap.
    const double kib_per_s = 4096.0 / (steps * 0.016);
    state.counters["steps"] = steps;
    state.counters["KiB_per_s_at_16ms"] = kib_per_s;
    state.counters["of_cap"] = kib_per_s / 640.0;
}
BENCHMARK(BM_LoopbackFetch4MiB)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ChunkRequestAnswer(benchmark::State& state)
{
    World w;
    FirmServer server;
    server.bind_address = "127.0.0.1";
    server.start(w.firm, 0);
    std::ofstream(plat::resolve_path(server.firm_file->path), std::ios::binary)
        << std::string(64 * 1024, 'y');
    poll_fd_array list;
    CommClient peer;
    CommClient* cs[] = {&peer};
    list.init(1, cs, 0, nullptr, 0, nullptr);
    peer.connect(
        &list, "127.0.0.1", server.transport->port(), [](CommClient*, const uint8_t*, int) {},
        nullptr, frame_mode_plain);
    // The connection completes only while both ends are driven. player_at(0) below needs it, and
    // the count of 500 keeps a failed connect from looping for ever.
    for (int i = 0; i < 500 && server.transport->connection_count() == 0; ++i) {
        server.poll(1);
        list.wait(1);
    }
    const int32_t player = server.transport->player_at(0);
    firm_exchange::ChunkRequest r;
    r.id = firm_exchange::firm_id;
    for (auto _ : state) {
        r.first = 0, r.last = 0;
        // The request is handed straight to the server, so its way through the socket is not
        // timed.
        server.receive(player, reinterpret_cast<const uint8_t*>(&r), sizeof r);
        // With the clock stopped, server and peer each get a turn to move the answer on, so that
        // answers need not pile up from pass to pass.
        state.PauseTiming();
        server.poll(0);
        list.wait(0);
        state.ResumeTiming();
    }
    peer.close_all();
}
BENCHMARK(BM_ChunkRequestAnswer)->Unit(benchmark::kMicrosecond);

} // namespace
