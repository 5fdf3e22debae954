// The saved game's figures on a big game made on the demo pack's tables:
// 3 towns of 200 customers, 20 inns with 40 floors and 20 more floors of the
// pack's 40 x 30 rows, 2,000 layouts, 5,000 rooms with 8,000 areas, 20,000
// items, 500 item sets, 3,000 units of which 2,500 guests carry 7-day
// activity histories, and 1,000 held messages. Each figure has its baseline
// in the same run: the save to tmpfs beside copying its bytes into a buffer
// and one write; the save to the disk (sync and rename) beside one write and
// sync, and the save's writing of its sections into memory alone; the load
// beside one read of the file; the scan of 200 saves of 500 codes; and the
// most memory a save holds beyond the game, against its file (a save after
// the first reuses the held blocks the last one gave back).
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "flow/Message.h"
#include "flow/MessageCenter.h"
#include "game/PackTables.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "savegame/GameFile.h"
#include "savegame/GameFileList.h"
#include "savegame/GameSaveServices.h"
#include "savegame/PackBuild.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"
#include "tables/FirmDefTables.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "units/UnitTables.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "floors/FloorTables.h"
#include "ilib/File.h"
#include "win32/Clock.h"
#include "world/WorldView.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

// The bytes the heap holds, counted while switched on: the memory a save
// takes beyond the game.
namespace heap {
std::atomic<bool> counting{false};
std::atomic<int64_t> live{0};
std::atomic<int64_t> peak{0};
void add(void* p)
{
    if (!p || !counting.load(std::memory_order_relaxed))
        return;
    const int64_t now =
        live.fetch_add(int64_t(malloc_usable_size(p))) + int64_t(malloc_usable_size(p));
    int64_t seen = peak.load();
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
}
void sub(void* p)
{
    if (p && counting.load(std::memory_order_relaxed))
        live.fetch_sub(int64_t(malloc_usable_size(p)));
}
} // namespace heap

extern "C" {
void* __libc_malloc(size_t n);
void* __libc_calloc(size_t count, size_t n);
void* __libc_realloc(void* p, size_t n);
void* __libc_memalign(size_t alignment, size_t n);
void __libc_free(void* p);

void* malloc(size_t n) noexcept
{
    void* p = __libc_malloc(n);
    heap::add(p);
    return p;
}
void* calloc(size_t count, size_t n) noexcept
{
    void* p = __libc_calloc(count, n);
    heap::add(p);
    return p;
}
void* realloc(void* p, size_t n) noexcept
{
    heap::sub(p);
    void* q = __libc_realloc(p, n);
    heap::add(q ? q : p);
    return q;
}
void* aligned_alloc(size_t alignment, size_t n) noexcept
{
    void* p = __libc_memalign(alignment, n);
    heap::add(p);
    return p;
}
int posix_memalign(void** out, size_t alignment, size_t n) noexcept
{
    *out = __libc_memalign(alignment, n);
    heap::add(*out);
    return *out ? 0 : 12;
}
void free(void* p) noexcept
{
    heap::sub(p);
    __libc_free(p);
}
}

namespace {

uint64_t held_time()
{
    return 128752416000000000ull;
}

// The big game, made once for the program on the pack's tables.
class BigGame
{
public:
    static BigGame& get()
    {
        static BigGame g;
        return g;
    }

    // The systems' start loads the traffic's models, which need a device.
    NullSys3D device;
    TempDir user;
    std::string tmpfs_dir;
    std::string disk_dir = std::string(TAVRIN_BENCH_DISK_DIR) + "/savegame_bench";
    std::vector<uint8_t> bytes; // the game's save, for the baselines

    std::string tmpfs_path() const { return tmpfs_dir + "/BIG0000.SAV"; }
    std::string disk_path() const { return disk_dir + "/BIG0000.SAV"; }

    // The game again after a load had replaced it.
    void rebuild()
    {
        game.free_systems();
        game.init_systems();
        build();
    }

private:
    BigGame()
    {
        std::filesystem::current_path(TAVRIN_PACK_DIR);
        pack_tables::load();
        plat::set_file_time_override(held_time);
        install_save_services(&game_save_services);
        std::snprintf(user_folder, sizeof user_folder, "%s/", user.path().c_str());
        char shm[] = "/dev/shm/savegame_bench_XXXXXX";
        tmpfs_dir = mkdtemp(shm) ? shm : user.path();
        std::filesystem::create_directories(disk_dir);
        game.free_systems();
        game.init_systems();
        build();
        GameFile e;
        e.set_path(tmpfs_path().c_str());
        e.save();
        File f;
        f.try_open(tmpfs_path().c_str(), 0);
        bytes.resize(size_t(f.size()));
        f.read(bytes.data(), int32_t(bytes.size()));
    }
    ~BigGame()
    {
        // The game goes while the lists and tables its objects reach still live.
        game.free_systems();
        std::error_code ec;
        std::filesystem::remove_all(tmpfs_dir, ec);
        std::filesystem::remove_all(disk_dir, ec);
    }

    static void build()
    {
        game_clock.init(2009, 1, 1, 480.0f, 0, 360.0f, 1440.0f);
        game_sys.game_sound = 1;
        world_view.reset();
        group_list.add_new("Lakeside", "LAKE", 250000.0f);
        group_list.player_group_number = 1;
        for (int32_t t = 0; t < 3; ++t) {
            Town* town = town_array.add_empty();
            town->town_row = town_res.find("Lakeport");
            town->population = 12000.0f;
            for (int32_t c = 0; c < 200; ++c)
                town->customers.add(CustomerFields{});
        }
        town_array.current = 1;
        const int32_t inn = firm_res.find("DEMOINN");
        std::vector<int32_t> floors;
        for (int32_t n = 0; n < 20; ++n) {
            Firm* f = firm_list.get(firm_list.add_new(inn));
            f->group = 1;
            f->town = 1 + n % 3;
            floors.push_back(f->floor_number(1));
            floors.push_back(f->floor_number(2));
        }
        const int32_t floor_row = floor_res.find("INNFLOOR");
        for (int32_t n = 0; n < 20; ++n)
            floors.push_back(floor_list.add_new(floor_row));

        // Layouts with two areas and with one; rooms over them, 8,000 areas.
        std::vector<int32_t> layouts;
        for (int32_t n = 0; n < 2000; ++n) {
            const int32_t firm = 1 + n % 20;
            const int32_t l = pack_build::add_layout(firm, 1 + n % 3, 15, 4, 3);
            if (n < 1000)
                pack_build::add_layout_area(l, 1, 0, 0, 1, 0);
            layouts.push_back(l);
        }
        for (int32_t n = 0; n < 5000; ++n)
            pack_build::add_room(layouts[size_t(n % 2000)], floors[size_t(n % 60)], 1 + n % 30,
                                 1 + (n / 30) % 24);

        const char* codes[] = {"DEMO\\DOOR01", "DEMO\\PLANT01", "DEMO\\FDESK01", "DEMO\\BED01"};
        for (int32_t n = 0; n < 20000; ++n) {
            const int32_t i = item_array.add_item(item_res.find(codes[n % 4]));
            Item* it = item_array.get(i);
            const int32_t floor = floors[size_t(n % 60)];
            it->firm = 1 + n % 20;
            it->floor = floor;
            it->position = {10.0f * float(n % 40), 10.0f * float(n / 40 % 30), 0.0f};
            floor_list.get(floor)->items->add(&i);
        }
        const int32_t set = pack_build::demo_set_row();
        for (int32_t n = 0; n < 500; ++n)
            item_set_array.add_set(set);

        const int32_t guest = unit_res.find("GUEST_M");
        const int32_t clerk = unit_res.find("CLERK_M");
        for (int32_t n = 0; n < 3000; ++n) {
            const int32_t u = unit_array.add_unit(n < 2500 ? guest : clerk, 0);
            auto* g = dynamic_cast<UnitGuest*>(unit_array.get(u));
            if (!g)
                continue;
            g->activity_record = std::make_unique<ActivityRecord>();
            g->activity_record->init(u, 7);
            g->activity_record->history_count = 7 * ActivityRecord::day_entries;
            for (auto& e : g->activity_record->history)
                e = ActivityHistoryEntry{n % 40 + 1, 0, 2454833, 480.0f, 2454833, 540.0f, 1, 0, 1};
        }
        for (int32_t n = 0; n < 1000; ++n) {
            auto m = std::make_unique<GameMessage>();
            m->set_text(1, "A guest asks for a quieter room on the upper floor.");
            m->set_firm(1 + n % 20);
            message_center.add(std::move(m));
        }
    }
};

bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, bool sync)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return false;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ok = (!sync || ::fsync(fd) == 0) && ok;
    return ::close(fd) == 0 && ok;
}

void save_into(benchmark::State& state, const std::string& path)
{
    BigGame& g = BigGame::get();
    for (auto _ : state) {
        GameFile e;
        e.set_path(path.c_str());
        if (!e.save())
            state.SkipWithError(game_file_list.last_error);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g.bytes.size()));
    state.counters["file_MB"] = double(g.bytes.size()) / 1e6;
}

void BM_SaveToTmpfs(benchmark::State& state)
{
    save_into(state, BigGame::get().tmpfs_path());
}
BENCHMARK(BM_SaveToTmpfs)->Unit(benchmark::kMillisecond);

void BM_CopyAndWriteToTmpfs(benchmark::State& state)
{
    BigGame& g = BigGame::get();
    const std::string path = g.tmpfs_dir + "/copy.bin";
    for (auto _ : state) {
        std::vector<uint8_t> copy(g.bytes.size());
        std::memcpy(copy.data(), g.bytes.data(), copy.size());
        if (!write_file(path, copy, false))
            state.SkipWithError("write");
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g.bytes.size()));
}
BENCHMARK(BM_CopyAndWriteToTmpfs)->Unit(benchmark::kMillisecond);

void BM_SaveToDisk(benchmark::State& state)
{
    save_into(state, BigGame::get().disk_path());
}
BENCHMARK(BM_SaveToDisk)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_WriteAndSyncToDisk(benchmark::State& state)
{
    BigGame& g = BigGame::get();
    const std::string path = g.disk_dir + "/plain.bin";
    for (auto _ : state)
        if (!write_file(path, g.bytes, true))
            state.SkipWithError("write");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g.bytes.size()));
}
BENCHMARK(BM_WriteAndSyncToDisk)->Unit(benchmark::kMillisecond)->Iterations(10);

// The save's own work without a file: the header and every section written
// into memory. The disk save is this and the baseline's write and sync.
void BM_SerialiseToMemory(benchmark::State& state)
{
    BigGame& g = BigGame::get();
    for (auto _ : state) {
        GameFile e;
        e.fill_header();
        File f;
        f.create_memory(1);
        if (!e.write_header(f) || !game_body_save(f))
            state.SkipWithError("serialise");
        benchmark::DoNotOptimize(f.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g.bytes.size()));
}
BENCHMARK(BM_SerialiseToMemory)->Unit(benchmark::kMillisecond);

// The systems are freed and made again outside the timing; the load reads
// the file and every section into them.
void BM_Load(benchmark::State& state)
{
    BigGame& g = BigGame::get();
    for (auto _ : state) {
        state.PauseTiming();
        game.free_systems();
        game.init_systems();
        state.ResumeTiming();
        GameFile e;
        e.set_path(g.tmpfs_path().c_str());
        if (!e.load())
            state.SkipWithError(game_file_list.last_error);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g.bytes.size()));
    g.rebuild();
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_ReadFile(benchmark::State& state)
{
    BigGame& g = BigGame::get();
    for (auto _ : state) {
        std::vector<uint8_t> in(g.bytes.size());
        const int fd = ::open(g.tmpfs_path().c_str(), O_RDONLY);
        if (fd < 0 || ::read(fd, in.data(), in.size()) != ssize_t(in.size()))
            state.SkipWithError("read");
        ::close(fd);
        benchmark::DoNotOptimize(in.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(g.bytes.size()));
}
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond);

// The most the heap holds during a save beyond what it held before, as a
// share of the file.
void BM_SaveMemory(benchmark::State& state)
{
    BigGame& g = BigGame::get();
    double share = 0.0;
    for (auto _ : state) {
        heap::live = 0;
        heap::peak = 0;
        heap::counting = true;
        GameFile e;
        e.set_path(g.tmpfs_path().c_str());
        const bool ok = e.save();
        heap::counting = false;
        if (!ok)
            state.SkipWithError(game_file_list.last_error);
        share = double(heap::peak.load()) / double(g.bytes.size());
    }
    state.counters["extra_per_file_byte"] = share;
}
BENCHMARK(BM_SaveMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 saves of 500 item codes each in the save folder, listed by a scan.
void BM_Scan200Saves(benchmark::State& state)
{
    BigGame::get();
    TempDir user;
    char kept[sizeof user_folder];
    std::memcpy(kept, user_folder, sizeof kept);
    std::snprintf(user_folder, sizeof user_folder, "%s/", user.path().c_str());
    std::filesystem::create_directories(user.path() + "/SAVE/GAME");
    for (int32_t n = 0; n < 200; ++n) {
        GameFile e;
        // Room for the whole user folder, so that no name is cut.
        char path[sizeof user_folder + 32];
        std::snprintf(path, sizeof path, "%sSAVE\\GAME\\SCAN%04d.SAV", user_folder, n);
        e.set_path(path);
        e.set_name("scanned");
        e.save_time = held_time() + uint64_t(n);
        e.item_code_count = 500;
        e.item_codes.reset(new char[500 * GameFile::item_code_size]());
        for (int32_t c = 0; c < 500; ++c)
            std::snprintf(&e.item_codes[size_t(c) * GameFile::item_code_size],
                          GameFile::item_code_size, "USER\\CODE%03d", c);
        File f;
        f.try_create_safe(path, 1);
        e.write_header(f);
        f.commit();
    }
    for (auto _ : state) {
        game_file_list.free_entries();
        game_file_list.scan(GameFileList::save_folder, false);
    }
    state.counters["listed"] = game_file_list.count();
    game_file_list.free_entries();
    std::memcpy(user_folder, kept, sizeof kept);
}
BENCHMARK(BM_Scan200Saves)->Unit(benchmark::kMillisecond);

} // namespace
