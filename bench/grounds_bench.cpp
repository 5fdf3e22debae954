// The grounds' timed work:
// - the traffic's working step with 375 cars, 250 walkers and 500 road
//   items (half drawn, half culled), the lists full so that spares are
//   moved and nothing is made;
// - the shape rebuild after a 16 x 16 block was laid on a 32 x 32 pathway
//   and pool laid elsewhere: the block and its ring beside every tile of
//   the raster, which must give the same tiles;
// - the pool's water shown over 8 x 8 tiles;
// - the longest slice of the ground's sliced loads on their 5 ms budget:
//   a place's items and a pathway's and a pool's tile items, their models
//   read from the demo pack on the null device.
#include "NullModelLoads.h"
#include "RoadSector.h"
#include "game/LandRows.h"
#include "game/PoolTiles.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en3d/Camera.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enfx/Water.h"
#include "enpath/PathNodesp.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Place.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "grounds/TrafficSys.h"
#include "ilib/Dynarr.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemRoads.h"
#include "items/ItemTables.h"
#include "support/TestUnits.h"
#include "units/UnitArray.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench_clock = std::chrono::steady_clock;

double ms_since(bench_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(bench_clock::now() - t0).count();
}

// Item definitions lent to the item table for one run; the table's parts
// and the item list are taken back at the end.
struct LentDefs
{
    std::vector<ItemDef> defs;

    LentDefs() { defs.reserve(128); }
    ~LentDefs()
    {
        item_array.clear();
        item_res.before_load();
        item_res.records = nullptr;
        item_res.count = 0;
    }
    ItemDef& add(const char* name, int16_t class_id, int16_t type_id)
    {
        ItemDef& d = defs.emplace_back();
        d.head.number = static_cast<uint16_t>(defs.size());
        std::snprintf(d.head.name, sizeof d.head.name, "%s", name);
        d.class_id = class_id;
        d.type_id = type_id;
        d.light_time_number = -1;
        item_res.records = reinterpret_cast<uint8_t*>(defs.data());
        item_res.count = static_cast<int32_t>(defs.size());
        item_res.loaded = 1;
        return d;
    }
};

// ---- the traffic

void BM_TrafficWorkingStep(benchmark::State& state)
{
    LentDefs defs;
    ItemDef& car_def = defs.add("CAR", 56, TrafficSys::vehicle_type_id);
    car_def.box[0] = -60.0f;
    car_def.box[3] = 60.0f;
    const int32_t car = car_def.head.number;
    ItemDef& road_def = defs.add("ROAD", 56, 188);
    road_def.box[3] = road_def.box[4] = 256.0f;
    const int32_t road = road_def.head.number;
    UnitRow& walker_row = add_test_unit_row("WALKER", 24);
    walker_row.unit_class = TrafficSys::walker_class;

    World world;
    WorldSector* s = new_road_sector(world);
    PathNodesp& g = *s->roads;
    auto node = [&g](float x, float y) {
        PathNode* n = g.get_node(g.add_node());
        n->position = {x, y, 0.0f};
        n->radius = 16.0f;
        n->box_from_radius();
        return n;
    };
    // 500 roads in rows of 25, 400 apart; each a spawn node (cars and
    // walkers in turn) linked to a node 100 further on.
    std::vector<int32_t> roads;
    for (int32_t r = 0; r < 500; ++r) {
        auto* item = dynamic_cast<ItemRoad*>(item_array.get(item_array.add_item(road)));
        const float x = 400.0f * float(r % 25), y = 400.0f * float(r / 25);
        item->set_position(x, y, 0.0f);
        s->add_object(item);
        s->add_road_item(item->number);
        PathNode* a = node(x, y);
        PathNode* b = node(x + 100.0f, y);
        g.get_link(g.add_link(a, b))->owner = item->number;
        a->spawn = new int32_t(r % 2 ? TrafficSys::spawn_walker : TrafficSys::spawn_vehicle);
        item->nodes = {a->number};
        roads.push_back(item->number);
    }

    traffic_sys.init(75, 50);
    misc.set_seed(11);
    game_clock.minute = 600.0f;
    game_sys.total_real_time = 1000;
    game_sys.total_game_time = 100000;
    // The lists full: 75 cars in the world (20 seen), the others parked in
    // no world; 50 walkers in the world, the others in none.
    for (int32_t i = 0; i < 5 * 75; ++i) {
        auto* c = dynamic_cast<ItemClass56b*>(item_array.get(item_array.add_item(car)));
        if (i < 75) {
            c->set_world(&world);
            const PathNode* at = g.get_node(1 + 4 * i);
            c->set_position(at->position.x, at->position.y, 0.0f);
            c->out_of_view_time = i < 20 ? 0 : 1;
        }
        traffic_sys.add_vehicle(c->number);
    }
    for (int32_t i = 0; i < 5 * 50; ++i) {
        Unit& u = add_test_unit(unit_res.count);
        if (i < 50)
            u.set_world(&world);
    }
    Camera camera;
    for (auto _ : state) {
        state.PauseTiming();
        // As the draw lists them: the first half drawn, the rest culled.
        for (size_t r = 0; r < roads.size(); ++r)
            if (r < roads.size() / 2)
                traffic_sys.add_road_in_view(roads[r]);
            else
                traffic_sys.add_road_out_of_view(roads[r]);
        game_sys.total_real_time += 51;
        game_sys.total_game_time += 51;
        state.ResumeTiming();
        traffic_sys.update(&camera, &world);
        benchmark::DoNotOptimize(traffic_sys.vehicle_spare_count);
    }
    int32_t in_world = 0;
    for (int32_t n : traffic_sys.vehicles)
        if (const Item* c = item_array.get(n))
            in_world += c->world == &world;
    state.counters["cars_in_world"] = in_world;
    state.counters["cars"] = double(traffic_sys.vehicles.size());
    state.counters["car_spares"] = traffic_sys.vehicle_spare_count;
    state.counters["walker_spares"] = traffic_sys.walker_spare_count;
    for (int32_t n = unit_array.count(); n >= 1; --n)
        if (Unit* u = unit_array.get(n))
            WorldSector::remove_unit(u);
    traffic_sys.free();
    clear_test_units();
    world.clear();
    game_sys.total_real_time = game_sys.total_game_time = 0;
    game_clock.minute = 0.0f;
}
BENCHMARK(BM_TrafficWorkingStep)->Unit(benchmark::kMicrosecond);

// ---- the shape rebuild

// A 32 x 32 raster laid with kind 2 but for the block (8..23, 8..23).
template <class Raster> struct RebuildBench
{
    static constexpr int32_t side = Raster::tile_cells;
    static constexpr int32_t b1 = 8, b2 = 23;
    Floor* floor = nullptr;
    Raster* r = nullptr;
    long long laid = 0; // the signature add_tiles leaves

    explicit RebuildBench(Raster* (*make)(int32_t floor_number))
    {
        auto* f = new Floor();
        f->make_lists();
        const int32_t n = floor_list.append(f);
        f->set_size(32 * side, 32 * side);
        f->alloc_grid();
        floor = f;
        r = make(n);
        if (!r || r->width != 32 || r->height != 32)
            std::abort();
        lay(0, 0, 31, 31);
        remove_block();
        lay(b1, b1, b2, b2);
        laid = signature();
        remove_block();
    }
    void lay(int32_t tx1, int32_t ty1, int32_t tx2, int32_t ty2)
    {
        r->add_tiles(2, 1, r->origin_x + side * tx1, r->origin_y + side * ty1,
                     r->origin_x + side * tx2 + side - 1, r->origin_y + side * ty2 + side - 1);
    }
    void remove_block()
    {
        r->remove_tiles(r->origin_x + side * b1, r->origin_y + side * b1,
                        r->origin_x + side * b2 + side - 1, r->origin_y + side * b2 + side - 1);
    }
    // The block's tile objects as the cursor lays them, before the rebuild.
    void put_block()
    {
        const float at[3] = {0.0f, 0.0f, 0.0f};
        for (int32_t ty = b1; ty <= b2; ++ty)
            for (int32_t tx = b1; tx <= b2; ++tx) {
                const int32_t i = tx + ty * r->width;
                r->place_tile_object(Raster::tile_list().add_new(1), i, at, 0);
                auto* t = r->base_at(i);
                t->set_kind(2);
                t->set_option(1);
            }
    }
    // Kinds and looks of every position.
    long long signature() const
    {
        long long s = 0;
        for (int32_t i = 0; i < r->slots(); ++i)
            if (const auto* t = r->base_at(i))
                s = s * 31 + t->kind * 131 + t->shape * 7 + t->variant * 3 + t->direction +
                    t->tile_number * 17;
        return s;
    }
    void run(benchmark::State& state, bool whole)
    {
        for (auto _ : state) {
            state.PauseTiming();
            put_block();
            // A full rebuild derives every tile's look afresh, as after a load.
            if (whole)
                for (int32_t i = 0; i < r->slots(); ++i)
                    if (auto* t = r->base_at(i))
                        t->set_shape(0);
            state.ResumeTiming();
            if (whole) {
                r->queue_rect(0, 0, r->width - 1, r->height - 1);
            } else {
                r->queue_rect(b1, b1, b2, b2);
                r->queue_ring(b1, b1, b2, b2);
            }
            r->rebuild_shapes();
            state.PauseTiming();
            if (signature() != laid)
                std::abort(); // both rebuilds must give the tiles add_tiles gives
            remove_block();
            state.ResumeTiming();
        }
    }
};

Pathway* new_pathway(int32_t floor_number)
{
    return pathways.get(pathways.add_pathway(floor_number, 0, 0));
}

Pool* new_pool(int32_t floor_number)
{
    Floor* f = floor_list.get(floor_number);
    f->pool = pool_sys.add_pool(floor_number, 0, 0);
    return pool_sys.get(f->pool);
}

struct PathwayRebuild : RebuildBench<Pathway>
{
    PathwayRebuild() : RebuildBench(new_pathway) {}
    ~PathwayRebuild()
    {
        pathways.free();
        path_tile_list.clear();
        item_array.clear();
        floor_list.free();
    }
};

struct PoolRebuild : RebuildBench<Pool>
{
    PoolRebuild() : RebuildBench(new_pool) {}
    ~PoolRebuild()
    {
        floor->pool = 0;
        pool_sys.free();
        pool_tile_list.clear();
        water_array.clear();
        item_array.clear();
        floor_list.free();
    }
};

// The block and its ring, or every tile of the raster.
void BM_PathwayRebuild(benchmark::State& state, bool whole)
{
    PathwayRebuild().run(state, whole);
}
BENCHMARK_CAPTURE(BM_PathwayRebuild, block, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PathwayRebuild, whole, true)->Unit(benchmark::kMicrosecond);

void BM_PoolRebuild(benchmark::State& state, bool whole)
{
    PoolRebuild().run(state, whole);
}
BENCHMARK_CAPTURE(BM_PoolRebuild, block, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PoolRebuild, whole, true)->Unit(benchmark::kMicrosecond);

// ---- the pool's water

void BM_PoolShowWater8x8(benchmark::State& state)
{
    Scene scene;
    auto* f = new Floor();
    f->make_lists();
    const int32_t n = floor_list.append(f);
    f->set_size(64, 64);
    f->alloc_grid();
    f->sector = scene.new_sector();
    {
        pool_test::Bitmaps bitmaps;
        // Every model a rim of one cell round 6 x 6 water cells.
        for (int32_t m = 1; m <= 23; ++m) {
            pool_test::Cells c = pool_test::all(1);
            for (int32_t i = 0; i < 64; ++i)
                if (i / 8 >= 1 && i / 8 <= 6 && i % 8 >= 1 && i % 8 <= 6)
                    c[size_t(i)] = 2;
            bitmaps.cells[m] = c;
        }
        bitmaps.build();
        Pool* p = new_pool(n);
        p->add_tiles(2, 1, p->origin_x, p->origin_y, p->origin_x + 63, p->origin_y + 63);
        if (!p->get_water())
            std::abort();
        for (auto _ : state) {
            state.PauseTiming();
            p->hide_water_rect(0, 0, 7, 7);
            state.ResumeTiming();
            p->show_water_rect(0, 0, 7, 7);
        }
        state.counters["parts"] = p->water_link.part_count();
        f->pool = 0;
        pool_sys.free();
        pool_tile_list.clear();
        water_array.clear();
    }
    f->sector = nullptr;
    item_array.clear();
    floor_list.free();
}
BENCHMARK(BM_PoolShowWater8x8)->Unit(benchmark::kMicrosecond);

// ---- the sliced loads

// The demo pack's box model behind every definition, read by the null
// device; items on one floor of a scene sector.
class ModelScene
{
public:
    NullModelLoads loads;
    SceneSector sector;
    int32_t floor_number = 0;

    ModelScene()
    {
        NullModelLoads::from_pack("MODEL/BOX.SMO", "ITEM/DEMO/BOX.SMO");
        item_res.open();
        item_res.loaded = 1;
        auto* f = new Floor();
        f->make_lists();
        floor_number = floor_list.append(f);
        f->set_size(256, 256);
        f->alloc_grid();
        f->sector = &sector;
    }
    ~ModelScene()
    {
        item_array.clear();
        floor_list.free();
        item_res.unload();
    }
    static int32_t def(const char* code)
    {
        return NullModelLoads::item_def(code, "ITEM\\DEMO\\", "BOX.SMO");
    }
};

// Calls until every item is loaded; the longest call and the calls it took.
template <class Step, class Done>
void slices(benchmark::State& state, Step step, Done done, const std::vector<Item*>& items)
{
    double worst = 0.0, calls = 0.0, loads = 0.0;
    for (auto _ : state) {
        for (Item* it : items) {
            it->unload_model();
            it->request_model();
        }
        int32_t n = 0;
        while (!done() && n < 100000) {
            const auto t0 = bench_clock::now();
            step();
            worst = std::max(worst, ms_since(t0));
            ++n;
        }
        calls += n;
        ++loads;
    }
    state.counters["longest_ms"] = worst;
    state.counters["calls"] = loads > 0 ? calls / loads : 0.0;
}

// The model job's state once its loads and set-up are done and only the
// placing in the scene, the world's own frame step, is left.
constexpr int32_t job_place = 10;

bool all_loaded(const std::vector<Item*>& items)
{
    return std::all_of(items.begin(), items.end(), [](Item* it) {
        return it->model_idle() || it->model_job_state >= job_place;
    });
}

void BM_PlaceLoadStepSlices(benchmark::State& state)
{
    ModelScene scene;
    Place& p = land_rows::place_with_land(4, 4);
    std::vector<int32_t> defs;
    for (int32_t d = 0; d < 50; ++d)
        defs.push_back(scene.def(("OUT" + std::to_string(d)).c_str()));
    std::vector<Item*> items;
    if (!p.items)
        p.items = std::make_unique<Dynarr>(4, 30);
    for (int32_t i = 0; i < 2000; ++i) {
        Item* it = item_array.get(item_array.add_item(defs[size_t(i % 50)]));
        it->floor = scene.floor_number;
        it->set_position(float(i % 50) * 64.0f, float(i / 50) * 64.0f, 0.0f);
        int32_t number = it->number;
        p.items->add(&number);
        items.push_back(it);
    }
    slices(
        state, [] { place_list.load_step(); }, [&items] { return all_loaded(items); }, items);
    p.items.reset();
    land_rows::unload();
    place_list.clear();
}
BENCHMARK(BM_PlaceLoadStepSlices)->Unit(benchmark::kMillisecond)->Iterations(3);

// A raster of every tile, each tile's items loading.
template <class Raster> void tile_slices(benchmark::State& state, Raster* r, const char* none)
{
    r->add_tiles(2, 1, r->origin_x, r->origin_y, r->origin_x + r->width * Raster::tile_cells - 1,
                 r->origin_y + r->height * Raster::tile_cells - 1);
    std::vector<Item*> items;
    for (int32_t i = 0; i < r->slots(); ++i)
        if (const auto* t = r->base_at(i))
            if (Item* it = item_array.get(t->item))
                items.push_back(it);
    state.counters["items"] = double(items.size());
    if (items.empty()) {
        state.SkipWithError(none);
        return;
    }
    slices(
        state, [r] { r->load_sliced(); }, [&items] { return all_loaded(items); }, items);
}

void BM_PathwayLoadSlices(benchmark::State& state)
{
    ModelScene scene;
    for (int32_t m = 1; m <= 23; ++m) {
        char code[16];
        std::snprintf(code, sizeof code, "path00%d%d", m / 10, m % 10);
        scene.def(code);
    }
    Pathway* p = new_pathway(scene.floor_number);
    tile_slices(state, p, "no pathway tile items");
    pathways.free();
    path_tile_list.clear();
}
BENCHMARK(BM_PathwayLoadSlices)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PoolLoadSlices(benchmark::State& state)
{
    ModelScene scene;
    for (int32_t m = 1; m <= 23; ++m)
        scene.def(pool_test::model_code(m).c_str());
    scene.def("poolfence");
    Pool* p = new_pool(scene.floor_number);
    tile_slices(state, p, "no pool tile items");
    floor_list.get(scene.floor_number)->pool = 0;
    pool_sys.free();
    pool_tile_list.clear();
    water_array.clear();
}
BENCHMARK(BM_PoolLoadSlices)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
