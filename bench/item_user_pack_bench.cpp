// A user data pack appended to a cached table of 5,000 item definitions:
// its ".pro" members and item sets, each linked as it comes. The table's
// own way re-indexes after every append; the deferred way drops the index,
// appends everything and indexes once before the next search. Both leave
// the tables byte for byte the same (checked once before timing). Then the
// three statistics steps of the game's data load over 5,000 definitions of
// 424 item types. Last, a whole pack archive of the same members read from
// the disk both ways: the pack loader's (deferred) and member by member
// through the tables' own user appends.
#include "items/ItemTables.h"
#include "rooms/RoomTables.h"
#include "tables/CacheBuild.h"
#include "tables/UserData.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/Filetxt.h"
#include "ilib/Gameset.h"
#include "ilib/Reslx.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int definitions = 5000;
constexpr int types = 424;

std::string pad(std::string s, size_t n)
{
    s.resize(n, ' ');
    return s;
}

std::string type_name(int t)
{
    return "TYPE" + std::to_string(t);
}

// A definition of type n % 424 + 1 whose pickable names the one before it.
std::string definition(const std::string& code, int n, const std::string& before, int number)
{
    return "ITEMVERSION " + std::to_string(number) + "\r\nItemClass CHAIR\r\nItemType " +
           type_name(n % types + 1) + "\r\nCode " + code +
           "\r\nModel m.SMO\r\nAttachBoneName none\r\nRemark x\r\nCost " +
           std::to_string(50 + n % 400) +
           "\r\nStyle modern\r\nInteractCount 1\r\n"
           "InteractX1 0 InteractY1 -1 InteractX2 1 InteractY2 -1 InteractDir 90 "
           "InteractGroup 1 InteractType SIT InteractScript ChairSit\r\n"
           "PickableItemCount 1\r\nPickableItemCode " +
           before + " PickableItemX 0 PickableItemY 0\r\nEND\r\n";
}

std::string item_set(int n, const std::string& a, const std::string& b)
{
    return "ITEMSETVERSION 1\r\nItemSetClass CHAIR\r\nItemSetType " + type_name(n % types + 1) +
           "\r\nCode PACKSET" + std::to_string(n) +
           "\r\nName Pair\r\nWidth 3\r\nHeight 2\r\nItemCount 2\r\nItemCode " + a +
           " ItemLocX1 0 ItemLocY1 0 ItemLocZ1 0 ItemDir 0\r\nItemCode " + b +
           " ItemLocX1 2 ItemLocY1 1 ItemLocZ1 0 ItemDir 90\r\nEND\r\n";
}

// The install folder: a class, 424 types, 5,000 definitions and their caches.
class Install
{
public:
    TempDir dir;
    std::vector<RoomRow> room_rows; // lent to room_res

    Install()
    {
        const ScopedChdir in(dir.path());
        std::vector<std::string> type_rows;
        for (int t = 1; t <= types; ++t)
            type_rows.push_back(pad(pad("CHAIR", 8) + pad(type_name(t), 32) + pad("", 32) + "  1C" +
                                        "   " + " " + " 0" + "0",
                                    355));
        archive_bytes::Entries set = {
            {"HEADER",
             archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}}, {pad("STD", 68)})},
            {"ITEMITYP", archive_bytes::db({{"ROW", 'C', 40, 0}}, {pad("SIT", 40)})},
            {"ITEMCLAS", archive_bytes::db({{"ROW", 'C', 43, 0}}, {pad("CHAIR", 40) + "100"})},
            {"ITEMTYPE", archive_bytes::db({{"ROW", 'C', 355, 0}}, type_rows)}};
        dir.write("RESOURCE/STD.SET", archive_bytes::resx(set));
        archive_bytes::Entries members;
        for (int n = 1; n <= definitions; ++n)
            members.push_back({"ITEM" + std::to_string(n) + ".PRO",
                               definition("ITEM" + std::to_string(n), n,
                                          "ITEM" + std::to_string(n > 1 ? n - 1 : 1), n)});
        dir.write("ITEM/item.res", archive_bytes::reslx(members));
        gameset.free();
        gameset.init();
        gameset.open_set(gameset.find_set("STD"));
        ObjectRes::create_registry();
        ObjectRes::register_table(&item_res, 2);
        ObjectRes::register_table(&item_set_res, 2);
        build_level_caches(2);
        ObjectRes::destroy_registry();
        ObjectRes::create_registry();
        // Room types 15 and 16 are area kinds of base kinds.
        room_rows.assign(16, RoomRow{});
        room_rows[14].parent_count = 3;
        room_rows[14].parents[0] = 2, room_rows[14].parents[1] = 4, room_rows[14].parents[2] = 6;
        room_rows[15].parent_count = 1;
        room_rows[15].parents[0] = RoomRow::parent_any;
        room_res.records = reinterpret_cast<uint8_t*>(room_rows.data());
        room_res.count = static_cast<int32_t>(room_rows.size());
    }
};

Install& install()
{
    static Install i;
    return i;
}

// The tables as the caches give them at a game start.
void reload()
{
    ObjectRes::unload_level(2);
    ObjectRes::register_table(&item_res, 2);
    ObjectRes::register_table(&item_set_res, 2);
    ObjectRes::load_level(2);
}

struct Pack
{
    std::vector<std::string> definitions;
    std::vector<std::string> sets;
};

Pack make_pack(int members)
{
    Pack p;
    for (int i = 0; i < members; ++i)
        p.definitions.push_back(definition("PACK" + std::to_string(i), i,
                                           i ? "PACK" + std::to_string(i - 1) : "ITEM1",
                                           ItemDef::user_item_number + i));
    for (int i = 0; i < members / 5; ++i)
        p.sets.push_back(
            item_set(i, "PACK" + std::to_string(2 * i), "PACK" + std::to_string(2 * i + 1)));
    return p;
}

void reindex(ObjectRes& t)
{
    t.rebuild_indexes();
    t.sort_name_index();
    t.sort_extra_indexes();
}

// Each append parsed, linked and indexed, as the pack loader appends.
void append_each(const Pack& p)
{
    for (const std::string& text : p.definitions) {
        Filetxt t;
        t.open_memory(text.data(), int32_t(text.size()));
        item_res.add_user_type(t, 1);
    }
    for (const std::string& text : p.sets) {
        Filetxt t;
        t.open_memory(text.data(), int32_t(text.size()));
        item_set_res.add_user_row(t);
    }
}

// No index while appending (searches read every record), one before the
// sets search the definitions and one at the end.
void append_deferred(const Pack& p)
{
    item_res.free_indexes();
    for (const std::string& text : p.definitions) {
        Filetxt t;
        t.open_memory(text.data(), int32_t(text.size()));
        reinterpret_cast<ItemDef*>(item_res.append_parsed(t, 1, 0))->user_pack = 1;
    }
    reindex(item_res);
    item_set_res.free_indexes();
    for (const std::string& text : p.sets) {
        Filetxt t;
        t.open_memory(text.data(), int32_t(text.size()));
        item_set_res.append_parsed(t, 1, 0);
    }
    reindex(item_set_res);
}

std::string image(const ObjectRes& t)
{
    std::string s(reinterpret_cast<const char*>(t.records),
                  size_t(t.count) * size_t(t.record_size()));
    if (t.index_count >= 1 && t.indexes[0].numbers)
        s.append(reinterpret_cast<const char*>(t.indexes[0].numbers),
                 size_t(t.count) * sizeof(uint16_t));
    return s;
}

std::string tables_image()
{
    return image(item_res) + image(*item_res.item_type) + image(*item_res.item_class) +
           image(item_set_res);
}

// The two ways leave the same tables.
template <class Each, class Deferred> bool same_tables(Each each, Deferred deferred)
{
    reload();
    each();
    const std::string image = tables_image();
    reload();
    deferred();
    return image == tables_image();
}

// Times one way from freshly reloaded tables.
template <class Way> void time_from_reload(benchmark::State& state, const Pack& p, Way way)
{
    for (auto _ : state) {
        state.PauseTiming();
        reload();
        state.ResumeTiming();
        way();
        benchmark::DoNotOptimize(item_res.count);
    }
    state.counters["definitions"] = double(p.definitions.size());
    state.counters["sets"] = double(p.sets.size());
}

template <void (*Append)(const Pack&)> void BM_AppendUserPack(benchmark::State& state)
{
    const ScopedChdir in(install().dir.path());
    const Pack p = make_pack(int(state.range(0)));
    if (!same_tables([&p] { append_each(p); }, [&p] { append_deferred(p); })) {
        state.SkipWithError("the two ways left different tables");
        return;
    }
    time_from_reload(state, p, [&p] { Append(p); });
}
BENCHMARK_TEMPLATE(BM_AppendUserPack, append_each)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_AppendUserPack, append_deferred)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

// The pack as an archive below USERDATA: definitions before sets, the
// order in which a pack's second pass meets them anyway.
const char* write_pack(const Pack& p)
{
    auto member = [](char kind, size_t i) {
        return std::string(1, kind) + std::to_string(i) + ".PRO";
    };
    archive_bytes::Entries members;
    for (size_t i = 0; i < p.definitions.size(); ++i)
        members.push_back({member('D', i), p.definitions[i]});
    for (size_t i = 0; i < p.sets.size(); ++i)
        members.push_back({member('S', i), p.sets[i]});
    install().dir.write("USERDATA/pack.res", archive_bytes::reslx(members));
    return "USERDATA\\pack.res";
}

// The pack loader: no index while a table is appended to, one sort after.
void load_deferred(const char* path)
{
    UserDataPack pack;
    pack.number = 1;
    pack.load(path);
}

// The same members, each through the table's own append and re-index.
void load_each(const char* path)
{
    Reslx a;
    if (!a.open(path, 0, 0))
        return;
    for (int pass = 1; pass <= 2; ++pass) {
        for (int32_t j = 1; j <= a.count; ++j) {
            const uint8_t* data = a.read_entry(j);
            Filetxt t;
            t.open_memory(data, a.size_of(j));
            const bool set = std::strncmp(a.get_entry(j)->name, "S", 1) == 0;
            if (pass == 1 && !set)
                item_res.add_user_type(t, 1);
            else if (pass == 2 && set)
                item_set_res.add_user_row(t);
        }
    }
}

template <void (*Load)(const char*)> void BM_LoadUserPack(benchmark::State& state)
{
    const ScopedChdir in(install().dir.path());
    const Pack p = make_pack(int(state.range(0)));
    const char* path = write_pack(p);
    if (!same_tables([path] { load_each(path); }, [path] { load_deferred(path); })) {
        state.SkipWithError("the two ways left different tables");
        return;
    }
    time_from_reload(state, p, [path] { Load(path); });
}
BENCHMARK_TEMPLATE(BM_LoadUserPack, load_each)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_LoadUserPack, load_deferred)
    ->Arg(100)
    ->Arg(500)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond);

template <void (ItemRes::*Step)()> void BM_PostLoadStep(benchmark::State& state)
{
    const ScopedChdir in(install().dir.path());
    reload();
    // Two allowed room kinds a type: "ANY", kinds 3, 7 and 12, area kinds
    // 15 and 16, and "FLOOR".
    static const int16_t rooms[] = {-1, 3, 7, 15, -2, 12, 16};
    for (int32_t t = 1; t <= item_res.item_type->count; ++t) {
        ItemTypeRow& r = *item_res.item_type->row(t);
        r.rooms[0] = rooms[t % 7];
        r.rooms[1] = rooms[(t / 7) % 7];
    }
    item_res.compute_averages();
    for (auto _ : state) {
        (item_res.*Step)();
        benchmark::ClobberMemory();
    }
    state.counters["definitions"] = item_res.count;
    state.counters["types"] = item_res.item_type->count;
}
BENCHMARK_TEMPLATE(BM_PostLoadStep, &ItemRes::compute_averages)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_PostLoadStep, &ItemRes::compute_quality)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_PostLoadStep, &ItemRes::count_room_kinds)->Unit(benchmark::kMicrosecond);

} // namespace
