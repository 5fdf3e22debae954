// Reading the item table's cache of 5,000 generated definitions against
// parsing their definition texts (what the cache saves at every game
// start). Every definition has interaction positions, pickable items and
// groups, a light, four emitters and restrict areas; one in a hundred has a
// road lane block. Both ways must give the same table before either is
// timed.
#include "items/ItemTables.h"
#include "tables/CacheBuild.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/Gameset.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Members are numbered from 1 to this count, so 50 of them carry the road lane block.
constexpr int definitions = 5000;

// Builds one definition text with CRLF line ends. Only the number, the names made from it, the
// cost and the road lane block depend on n; cost runs from 100 to 999, so item 4950 costs 550.
// Each block's count line must match the loop that writes its entries.
std::string definition(int n)
{
    const std::string i = std::to_string(n);
    // The doubled backslash in the description puts a backslash and an n into the text, not a line
    // break, so the description stays on one line.
    std::string t =
        "ITEMVERSION " + i + "\r\nItemClass CHAIR\r\nItemType Chair type\r\nCode BENCH\\ITEM" + i +
        "\r\nModel item" + i + ".SMO\r\nAttachBoneName bip01\r\n" +
        "Description A generated item.\\nNumber " + i + "\r\nRemark none\r\n" +
        "ModelLevel 2\r\nModelName item" + i + "_b.SMO\r\nAnimName idle\r\nModelName item" + i +
        "_c.SMO\r\n" + "DisplayName Item " + i + "\r\nTall 40\r\nCost " +
        std::to_string(100 + n % 900) + "\r\nNeedCollision 1\r\nStyle modern\r\n" +
        "CollisionType Box3d Box3dInfX 0 Box3dInfY 0 Box3dInfZ 0 Box3dSupX 64 "
        "Box3dSupY 32 Box3dSupZ 40\r\n";
    t += "HasEmitter 1\r\nEmitterAttachBoneName bip01 Head\r\n";
    for (int e = 0; e < 4; ++e)
        t += "EmitterName smoke" + std::to_string(e) +
             "\r\nEmitterX 1 EmitterY 2 EmitterZ 3 EmitterModelRecno 01 EmitterDirection 0 "
             "EmitterLockType 0\r\n";
    t += "InteractCount 4\r\n";
    for (int k = 0; k < 4; ++k)
        t += "InteractX1 " + std::to_string(k) +
             " InteractY1 -1 InteractX2 1 InteractY2 -1 InteractDir 90 InteractGroup " +
             std::to_string(k + 1) + " InteractType SIT InteractScript ChairSit\r\n";
    t += "PickableItemCount 4\r\n";
    for (int k = 0; k < 4; ++k)
        t += "PickableItemCode CUP PickableItemHDir 90 PickableItemX " + std::to_string(k) +
             " PickableItemY 1\r\n";
    t += "PickableGroupCount 2\r\n";
    for (int k = 0; k < 2; ++k)
        t += "PickableGroupCode PLATES PickableGroupX 1 PickableGroupY 2 PickableGroupHDir 0\r\n";
    t += "RestrictAreaCount 2\r\n";
    for (int k = 0; k < 2; ++k)
        t += "RestrictAreaX1 0 RestrictAreaY1 0 RestrictAreaX2 1 RestrictAreaY2 1 "
             "RestrictAreaType 1\r\n";
    t += "HasLight 1\r\nlight_type 1 Red 255 Green 255 Blue 200 Alpha 255 HD 0 VD 90\r\n"
         "X 0 Y 0 Z 40 ATT0 1 ATT1 0 ATT2 0 Radius 200\r\nModifyEffect NONE \r\n";
    if (n % 100 == 0) {
        t += "RoadLaneEnabled 1\r\nRoadLanePointCount 8\r\n";
        // Even points are WALKER and odd ones CAR, so the eight points alternate, starting with
        // WALKER at 0.
        for (int k = 0; k < 8; ++k)
            t += std::string(k % 2 ? "CAR" : "WALKER") + " P " + std::to_string(k) + " 0 0 E\r\n";
        t += "RoadLaneTrafficLightCount 2\r\nCAR L 0 0 0 90 E\r\nWALKER L 1 1 0 0 E\r\n"
             "RoadLaneCount 4\r\n";
        for (int k = 0; k < 4; ++k)
            t += "RoadLaneSetTrafficLightCount 1 ( 1 ) RoadLanePointCount 4 ( 1 2 ) 0 ( 2 3 ) 0 "
                 "( 3 4 ) 0 ( 4 5 ) 1.5\r\n";
    }
    return t + "END\r\n";
}

// Makes the one installation both benchmarks use: it writes the set and the item archive, opens
// the set, registers the item table and builds its cache, then swaps in a fresh registry. The
// files have to be written before the set is looked up and the caches are built.
class Pack
{
public:
    TempDir dir;

    Pack()
    {
        // Lasts only for the constructor, so code that uses the files later enters the folder
        // again.
        const ScopedChdir in(dir.path());
        // Each row's text must fill its fields exactly: here STD and 65 spaces make 68 characters,
        // 8 for NAME and 60 for DESC.
        archive_bytes::Entries set = {
            {"HEADER", archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}},
                                         {std::string("STD") + std::string(65, ' ')})}};
        // The class and type every definition names, so that they link.
        set.push_back({"ITEMITYP", archive_bytes::db({{"ROW", 'C', 40, 0}}, {})});
        // 5 characters of CHAIR, 35 spaces and 3 digits fill the 43 of ROW.
        set.push_back({"ITEMCLAS", archive_bytes::db({{"ROW", 'C', 43, 0}},
                                                     {"CHAIR" + std::string(35, ' ') + "100"})});
        // The class name is padded to 8 characters before the type's name; these 18 and 337 spaces
        // make 355.
        set.push_back(
            {"ITEMTYPE", archive_bytes::db({{"ROW", 'C', 355, 0}},
                                           {"CHAIR   Chair type" + std::string(337, ' ')})});
        dir.write("RESOURCE/STD.SET", archive_bytes::resx(set));
        archive_bytes::Entries members;
        for (int n = 1; n <= definitions; ++n)
            members.push_back({"ITEM" + std::to_string(n) + ".PRO", definition(n)});
        dir.write("ITEM/item.res", archive_bytes::reslx(members));
        gameset.free();
        gameset.init();
        gameset.open_set(gameset.find_set("STD"));
        ObjectRes::create_registry();
        ObjectRes::register_table(&item_res, 2);
        build_level_caches(2);
        ObjectRes::destroy_registry();
        ObjectRes::create_registry();
    }
};

Pack& pack()
{
    // Built on the first call and kept until the program exits, so the 5,000 texts are written and
    // cached once.
    static Pack p;
    return p;
}

// The table and the names it interned go, as at the end of a game.
void drop()
{
    // Set by hand before unloading, whichever way the table was filled, because the benchmarks
    // call load_bin and build_from_source directly.
    item_res.loaded = 1;
    item_res.unload();
    ObjectRes::destroy_registry();
    ObjectRes::create_registry();
}

// The cache file's bytes.
std::string cache_bytes()
{
    // Binary mode keeps the bytes as stored for the comparison. A file that does not open gives an
    // empty string.
    std::ifstream f(item_res.cache_path(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Whether the table read from the cache and the one parsed from the texts
// are the same: each saved again gives the same bytes. Checked once.
bool both_ways_agree()
{
    // Runs on the first call, and a failure is remembered too, so both benchmarks get the same
    // answer.
    static const bool agree = [] {
        const ScopedChdir in(pack().dir.path());
        // Read before anything is saved, since save_bin writes over this file.
        const std::string stored = cache_bytes();
        item_res.before_load();
        bool ok = item_res.load_bin() && item_res.save_bin();
        const std::string from_cache = cache_bytes();
        // Empties the table and its names so that the parse below starts from nothing the cache
        // reading left.
        drop();
        // The same three calls, in the same order, as BM_ParseItemSources times, so the table
        // checked is the table measured.
        item_res.build_from_source();
        item_res.rebuild_indexes();
        item_res.sort_name_index();
        ok = ok && item_res.save_bin();
        const std::string from_source = cache_bytes();
        drop();
        // When this holds, the last save left the file with its first bytes, so BM_ReadItemCache
        // reads the cache as it was built.
        return ok && from_cache == stored && from_source == stored;
    }();
    return agree;
}

void BM_ReadItemCache(benchmark::State& state)
{
    // The first call also builds the pack, so that cost falls before the timed loop.
    if (!both_ways_agree()) {
        state.SkipWithError("the cache and the parsed texts give different tables");
        return;
    }
    const ScopedChdir in(pack().dir.path());
    for (auto _ : state) {
        // Clearing the table for the load counts in the measured time; dropping it afterwards does
        // not.
        item_res.before_load();
        if (!item_res.load_bin())
            state.SkipWithError("the cache was refused");
        benchmark::DoNotOptimize(item_res.count);
        // The table has to go before the next iteration, but the clock is stopped so that only
        // loading is measured.
        state.PauseTiming();
        drop();
        state.ResumeTiming();
    }
    state.counters["definitions"] = definitions;
}
BENCHMARK(BM_ReadItemCache)->Unit(benchmark::kMillisecond);

void BM_ParseItemSources(benchmark::State& state)
{
    if (!both_ways_agree()) {
        state.SkipWithError("the cache and the parsed texts give different tables");
        return;
    }
    const ScopedChdir in(pack().dir.path());
    for (auto _ : state) {
        // Indexing and name sorting are timed with the parse, as they are needed before the table
        // matches the one from the cache.
        item_res.build_from_source();
        item_res.rebuild_indexes();
        item_res.sort_name_index();
        benchmark::DoNotOptimize(item_res.count);
        state.PauseTiming();
        drop();
        state.ResumeTiming();
    }
    state.counters["definitions"] = definitions;
}
BENCHMARK(BM_ParseItemSources)->Unit(benchmark::kMillisecond);

} // namespace
