// World sectors on the null device: activating a sector of 64 x 64 and of
// 128 x 128 cells with 8 scene sectors and 500 static scenery objects (one
// box model, batched), its ground built from the grid (the plane cache
// removed before each activation) or read back from a valid plane cache;
// and the terrain build of a 128 x 128 layered grid with three layers a cell.
// Figures in milliseconds.
#include "game/GroundFiles.h"
#include "ilib/ArchiveBytes.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"

#include "en/UserFolder.h"
#include "en3d/SceneSector.h"
#include "en3d/SceneServices3d.h"
#include "enfx/AnimRes.h"
#include "enfx/ModelRes.h"
#include "enpath/NavMeshSlot.h"
#include "ilib/AsyncFile.h"
#include "ilib/Filemem.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "world/PlaneCache.h"
#include "world/SectorGrid.h"
#include "world/TerrainPlane.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int scene_sectors = 8;
constexpr int objects = 500;
// World units along one cell: a side of 64 cells is 8192 units, one of 128 is 16384.
constexpr int block = 128;

// Joins the script lines, ending each one, the last included, with a carriage return and line
// feed.
std::string lines(const std::vector<std::string>& list)
{
    std::string s;
    for (const std::string& l : list) {
        s += l + "\r\n";
    }
    return s;
}

// A world "BW" of one sector S00 of side x side cells in a fresh install
// folder, current, with its scenery's definition lent to the item table.
class SectorBench
{
public:
    // The order of these members matters. The constructor's relative paths need in_dir to be in
    // place already, and on destruction the device and in_dir go before the folder itself.
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    NullSys3D device;
    World* world = nullptr;
    std::string cache;

    // Writes the model, the world archive and the sector archive into the fresh folder, sets up
    // the global tables, and loads the world last, when all it reads is there. The sector is not
    // activated yet; that is left to activate().
    explicit SectorBench(int side)
    {
        ::setenv("TAVRIN_HEADLESS", "1", 1);
        user_folder[0] = 0;
        const std::string pack = TAVRIN_DEMO_PACK_DIR;
        std::filesystem::create_directories("ITEM/DEMO");
        std::filesystem::copy_file(pack + "/MODEL/BOX.SMO", "ITEM/DEMO/BOX.SMO");
        std::filesystem::create_directories("MAP/BW");
        for (const char* f : {"common.lgt", "common.sca", "special.lgt", "special.sca"}) {
            std::filesystem::copy_file(pack + "/MAP/" + f, std::string("MAP/") + f);
        }
        async_io.mode = 0;
        async_io.init();
        scene_services_3d.bone_names_init();
        // The registry has to exist before the item table opens. The destructor goes the other
        // way: it unloads the table, then destroys the registry.
        ObjectRes::create_registry();
        item_res.open();
        item_res.loaded = 1;
        auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        // The CreateObject blocks below ask for ROCK by this name, so the two must match.
        std::snprintf(d->head.name, sizeof d->head.name, "ROCK");
        d->item_number = 1;
        d->type_id = 187;
        // Scenery: the token script makes these on every activation and
        // the deactivation deletes them, so the lists do not grow.
        d->class_id = 56;
        d->lod_mask = ItemDef::lod_all;
        ItemDefParts& p = item_res.parts_for(d->head.number);
        p.model_folder = "ITEM\\DEMO\\";
        p.model_file = "BOX.SMO";
        // Called last, once the row and its parts hold their final values.
        item_res.after_load_row(*d);

        // A file unit is 32 world units. For 64 cells, 8192 / 32 gives 256, so the node is 256
        // wide and deep with its centre at 128, 128.
        const float units = float(side * block) / 32.0f; // file units
        const std::string wor = lines(
            {"World 1 Width " + std::to_string(side * block / 4096 + 1), "Depth 1", "Begin",
             "CreateNode 1 {", "label S00;", "Name S00;", "a", "b",
             "X " + std::to_string(units / 2) + " Y " + std::to_string(units / 2) + " Z 0", "HD 0",
             "W " + std::to_string(units), "D " + std::to_string(units), "H 10", "}"});
        const std::string day = lines({"periods 1", "v1 0", "v2 0", "v3 0", "v4 0", "sky none",
                                       "name2 a", "name3 b", "set DAY", "start 0", "length 1440"});
        dir.write("MAP/BW/BW_BW.res",
                  archive_bytes::reslx(
                      {{"BW.DAY", day}, {"BW.PFD", std::string(20, '\0')}, {"BW.WOR", wor}}));

        // Eight scene sectors in strips of rows, the grid's patches split
        // among them, and 500 objects over the sector.
        std::string stg =
            lines({"Sector 1 Rows " + std::to_string(side), "Columns " + std::to_string(side),
                   "BlockSize " + std::to_string(block), "Spare 0", "End"});
        // Each strip is an eighth of the sector: 1024 units for 64 cells, 2048 for 128. The
        // scripted MinX and MaxX use it, and the row split in the grid below uses the same
        // eighths, so the two must change together.
        const int strip = side * block / scene_sectors;
        ground_files::Grid grid(side, side);
        grid.scenes.clear();
        grid.textures = {"grass", "sand"};
        for (int i = 0; i < scene_sectors; ++i) {
            const std::string name = "Part" + std::to_string(i + 1);
            grid.scenes.push_back(name);
            stg += lines({"CreateSceneSector 1 {", name + ";", "MinX " + std::to_string(i * strip),
                          "MaxX " + std::to_string((i + 1) * strip), "MinY 0",
                          "MaxY " + std::to_string(side * block), "MinZ -10", "MaxZ 10", "a", "b",
                          "c", "d", "e", "f", "}"});
        }
        // Both loops include side itself, since a grid of 64 x 64 cells has 65 x 65 corner points.
        for (int r = 0; r <= side; ++r) {
            for (int c = 0; c <= side; ++c) {
                // Stores the number, counted from 1, of the scene sector in grid.scenes. With 64
                // rows, row 8 gives 2; row 64 would give 9, one past the last, so the cap at 7
                // brings it back to 8.
                grid.set16(r, c, 9, int16_t(std::min(r * scene_sectors / side, 7) + 1));
                grid.height(r, c, int16_t((r * 7 + c * 3) % 50));
                if ((r + c) % 5 == 0) {
                    grid.set16(r, c, 13, 2);
                    grid.set8(r, c, 4, 128);
                }
            }
        }
        // The steps 37 and 91 scatter the objects and wrap at the sector's width: with 64 cells,
        // object 300 lands at x = 11100 - 8192 = 2908 and y = 27300 - 24576 = 2724. The width is a
        // power of two and 37 is odd, so no two of the 500 share an x.
        for (int i = 0; i < objects; ++i) {
            const float x = float((i * 37) % (side * block)), y = float((i * 91) % (side * block));
            stg +=
                lines({"CreateObject 1 {", "label;", "TextCtrl ;", "Suffix ;", "Name ROCK;",
                       "X " + std::to_string(x), "Y " + std::to_string(y), "Z 0", "HD 0",
                       "Size 100", "SizeY 50", "SizeZ 20", "Tag none;", "Key none;", "Extra", "}"});
        }
        // A flat square over the whole sector: four corners as integer x, y, z, then two
        // triangles, 1 2 3 and 1 3 4, whose corner numbers count from 1.
        const int32_t w = side * block;
        std::string mesh = archive_bytes::le32(0) + archive_bytes::le32(4);
        for (int32_t v : {0, 0, 0, w, 0, 0, w, w, 0, 0, w, 0}) {
            mesh += archive_bytes::le32(v);
        }
        mesh += archive_bytes::le32(2);
        for (int t = 0; t < 2; ++t) {
            mesh += archive_bytes::le32(1) + std::string(28, '\0') + archive_bytes::le32(3);
            for (int32_t c :
                 t == 0 ? std::vector<int32_t>{1, 2, 3} : std::vector<int32_t>{1, 3, 4}) {
                mesh += archive_bytes::le32(c);
            }
        }
        mesh += archive_bytes::le32(1) + archive_bytes::le32(1) + archive_bytes::le32(3) +
                archive_bytes::le32(2) + archive_bytes::le32(1) + archive_bytes::le32(0);
        // The entries carry the sector's name, S00, as given to the node in BW.WOR.
        dir.write(
            "MAP/BW/BW_S00.res",
            archive_bytes::reslx({{"S00.GRI", grid.bytes()}, {"S00.PFD", mesh}, {"S00.STG", stg}}));
        cache = dir.path() + "/CACHE/MAP/BW/S00.pln";

        world_array.init_state();
        // The array owns the world; the pointer kept here is valid until free_all in the
        // destructor. The world becomes current only after it has loaded.
        const int32_t n = world_array.add_new();
        world = world_array.get(n);
        world->load(0, "BW", nullptr);
        world_array.set_current(n);
    }
    // The worlds go first, while the items, definitions, models and file service they draw on are
    // still up. The members are destroyed after this body, so the device outlives the world too.
    ~SectorBench()
    {
        world_array.free_all();
        item_array.clear();
        item_res.unload();
        ObjectRes::destroy_registry();
        anim_res.free();
        model_res.free();
        scene_services_3d.bone_names_free();
        async_io.shutdown();
        async_io.mode = -1;
        navmesh_slots::clear_table();
    }

    // The box is a 10-unit square near the sector's corner, enough to touch it. activate_sector
    // reads the load state straight after this call, so the bench relies on the activation
    // finishing inside it.
    void activate()
    {
        const Box3 load{{10.0f, 10.0f, 0.0f}, {20.0f, 20.0f, 0.0f}};
        world->stream_sectors(&load, &load, 1);
    }
    // The box lies ten million units away, clear of the sector. At that size neighbouring floats
    // are one unit apart, so adding 1 still gives the box a width; a smaller step could be rounded
    // away.
    void deactivate()
    {
        const Box3 away{{-1e7f, -1e7f, 0.0f}, {-1e7f + 1.0f, -1e7f + 1.0f, 0.0f}};
        world->stream_sectors(&away, &away, 1);
    }
};

// Only activate() is meant to be timed: removing the cache, checking the result and deactivating
// all run with the clock paused. With the cache, each pass reads the file left by the first build;
// without it, the file is deleted before each pass.
void activate_sector(benchmark::State& state, bool with_cache)
{
    SectorBench b(int(state.range(0)));
    b.activate(); // the first build writes the cache
    b.deactivate();
    if (!std::filesystem::exists(b.cache)) {
        state.SkipWithError("no plane cache was written");
        return;
    }
    for (auto _ : state) {
        if (!with_cache) {
            state.PauseTiming();
            std::filesystem::remove(b.cache);
            state.ResumeTiming();
        }
        b.activate();
        state.PauseTiming();
        WorldSector* s = b.world->get_sector(1);
        if (s->load_state != WorldSector::active) {
            state.SkipWithError("the sector did not activate");
            break;
        }
        // Guards against timing a sector that came up incomplete. List 0 must be empty, list 1
        // must hold all 500 objects, and each of them must have an actor.
        int saveable = 0, scenery = 0, shown = 0;
        for (int k : {0, 1}) {
            for (Item* i = s->objects[k].head; i; i = i->sector_link.next) {
                ++(k == 0 ? saveable : scenery);
                shown += i->actor != nullptr;
            }
        }
        if (scenery != objects || saveable != 0 || shown != objects) {
            state.SkipWithError("the sector's objects are not its scenery, each with its model");
            break;
        }
        b.deactivate();
        // The clock must be running again when the next iteration starts, because that iteration
        // may pause it at once.
        state.ResumeTiming();
    }
}

void BM_ActivateSectorBuildingTheGround(benchmark::State& state)
{
    activate_sector(state, false);
}

void BM_ActivateSectorFromThePlaneCache(benchmark::State& state)
{
    activate_sector(state, true);
}

BENCHMARK(BM_ActivateSectorBuildingTheGround)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ActivateSectorFromThePlaneCache)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

// The build alone: a 128 x 128 layered grid, three layers a cell (one
// texture pair blended, a third drawn over), one scene sector, no cache.
void BM_BuildLayeredTerrain128(benchmark::State& state)
{
    NullSys3D device;
    constexpr int side = 128;
    // The last argument selects the layered form; ground.load.prepare below is given the same
    // sizes and flag, and the two have to agree.
    ground_files::Grid grid(side, side, true);
    grid.textures = {"grass", "sand", "rock"};
    for (int r = 0; r <= side; ++r) {
        for (int c = 0; c <= side; ++c) {
            grid.set16(r, c, 13, 2);
            grid.set16(r, c, 15, 3);
            grid.height(r, c, int16_t((r * 5 + c * 11) % 80));
            for (int k = 0; k < 4; ++k) {
                // The remainders keep the values within a byte: 60 to 179 here and 30 to 119 in
                // the next line.
                grid.set8(r, c, 19 + k, uint8_t(60 + (r + k) % 120));
                grid.set8(r, c, 23 + k, uint8_t(30 + (c + k) % 90));
            }
        }
    }
    // The grid is serialised once, and each iteration attaches a new Filemem to these bytes, so
    // reading starts from the beginning every time. The string must outlive the loop.
    const std::string bytes = grid.bytes();
    SceneSector scene;
    scene.box = {{0.0f, 0.0f, -600.0f}, {side * block + 0.0f, side * block + 0.0f, 6000.0f}};
    GroundSite site;
    site.sector_name = "S00";
    site.cell_size = block;
    site.rows = side;
    site.columns = side;
    // The site refers to the scene by address, so scene has to outlive each build.
    site.scene_sectors = {{&scene, "Ground"}};
    terrain::lightmaps_override = 0;
    terrain::specular_override = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each build gets newly read ground, so nothing a previous build did to its input carries
        // over. Reading it is kept off the clock.
        SectorGround ground;
        ground.load.prepare(side, side, true);
        Filemem file;
        file.attach_memory(bytes.data(), int32_t(bytes.size()), 0, 0);
        if (!ground.read_layered_grid(file, site, ground.load)) {
            state.SkipWithError("the layered grid did not read");
            break;
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(terrain::build_terrain(site, ground, ground.load, nullptr));
        state.PauseTiming();
        // Takes the built plane out of the scene sector, off the clock, so the next build starts
        // with none.
        scene.set_plane(nullptr, {0.0f, 0.0f, 0.0f}, 0.0f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildLayeredTerrain128)->Unit(benchmark::kMillisecond);

} // namespace
