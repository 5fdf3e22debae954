// Unit models, clothes and walkers on the null device: 500 units of a shared
// model streamed by their world sector under its budget (frames to finish,
// the worst frame, allocations of a pass once loaded); a model-set choice
// among 200 clothes records; putting on clothes for 1,000 part-model units;
// the walker's road step for 2,000 walkers on a 10,000-node street graph
// beside the base path step alone; and the spawn test among 500 walkers'
// actors in one scene sector.
#include "NullModelLoads.h"

#include "streetgraph/StreetGraph.h"

#include "support/AllocCount.h"
#include "support/TestUnits.h"

#include "units/UnitClass24.h"
#include "units/UnitTables.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include "en3d/Actor.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "enfx/ResWait.h"
#include "enpath/PathPointList.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds a record's text to a table through the same Filetxt parser that it reads files with. The
// text is only needed for the length of the call, so a temporary string will do.
template <class T> void parse(T& table, const std::string& text)
{
    Filetxt t;
    t.open_memory(text.data(), static_cast<int32_t>(text.size()));
    table.append_parsed(t, 1, 0);
}

// A fresh folder with the pack's box as a unit model, the loader running.
class Bench
{
public:
    NullModelLoads loads;

    Bench()
    {
        NullModelLoads::from_pack("MODEL/BOX.SMO", "UNIT/BOX.SMO");
        // A fixed seed makes choices that draw on misc's random numbers repeat from run to run.
        misc.set_seed(7);
    }
    // Units go first, since they were made from rows and may use the tables. The tables then go in
    // the reverse of their references: clothes name sets, and sets name models.
    ~Bench()
    {
        clear_test_units();
        unit_clothes_res.unload();
        unit_model_set_res.unload();
        unit_model_res.unload();
    }
    // Adds a unit row that uses the box model and returns its number for add_test_unit. The kind
    // and model must be filled in before after_load_row, which works on the finished row.
    static int32_t row(const char* code, int16_t kind, int32_t class_id)
    {
        UnitRow& r = add_test_unit_row(code, class_id);
        r.unit_class = kind;
        std::snprintf(r.model, sizeof r.model, "BOX.SMO");
        unit_res.after_load_row(r);
        return r.head.number;
    }
};

void BM_UnitModelStreaming500(benchmark::State& state)
{
    Bench b;
    const int32_t r = Bench::row("SHARED", 3, 10);
    WorldSector sector;
    std::vector<Unit*> units;
    for (int i = 0; i < 500; ++i) {
        Unit& u = add_test_unit(r);
        // A grid of 25 columns and 20 rows, 40 apart: unit 499 stands at (960, 760).
        u.position = {float(i % 25) * 40.0f, float(i / 25) * 40.0f, 0.0f};
        sector.add_unit(&u);
        units.push_back(&u);
    }
    double frames = 0, worst_ms = 0, runs = 0;
    int64_t loaded_allocations = 0;
    for (auto _ : state) {
        sector.start_model_streaming();
        // Each call of load_models stands for one frame, and only the call is timed for worst_ms.
        // The nap between frames gives the loader a chance to run; it counts in the benchmark's
        // time but not in the worst frame. The last call, which reports idle, is counted as a
        // frame too.
        while (true) {
            const auto t0 = std::chrono::steady_clock::now();
            const int stage = sector.load_models();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                    .count();
            frames += 1;
            worst_ms = std::max(worst_ms, ms);
            if (stage == WorldSector::stream_idle)
                break;
            res_wait::nap(0);
        }
        runs += 1;
        state.PauseTiming();
        // Loaded: a pass over the units allocates nothing.
        sector.start_model_streaming();
        alloc_count::start();
        sector.load_models();
        sector.load_models();
        loaded_allocations += alloc_count::stop();
        // Streaming is stopped and each model dropped, so that the next pass has to load again
        // instead of finding the units ready.
        sector.stop_models();
        for (Unit* u : units)
            u->drop_model();
        state.ResumeTiming();
    }
    state.counters["frames"] = runs > 0 ? frames / runs : 0.0;
    state.counters["worst_ms"] = worst_ms;
    // A sum over all passes, not an average, so one allocation in any pass shows.
    state.counters["loaded_allocs"] = double(loaded_allocations);
    // The sector must let go of the units before the destructor of b clears them.
    sector.remove_all_units();
}
BENCHMARK(BM_UnitModelStreaming500)->Unit(benchmark::kMillisecond)->Iterations(3);

// 200 clothes records of 20 types x 2 genders x 5 seasons' worth, each of
// four sets.
void clothes_tables()
{
    // The tables are filled from text here and not by their own load, so they are marked as loaded
    // by hand.
    unit_model_res.loaded = unit_model_set_res.loaded = 1;
    unit_clothes_res.open();
    unit_clothes_res.loaded = 1;
    unit_clothes_res.unit_clothes_type->loaded = 1;
    for (int t = 0; t < 20; ++t) {
        std::string code = "TYPE" + std::to_string(t);
        // Type codes are padded with spaces to a fixed width of 32 characters before they are
        // parsed.
        code.resize(32, ' ');
        unit_clothes_res.unit_clothes_type->append_parsed(code.c_str(), 1, 0);
    }
    // Records go in from the bottom up: the model, the four sets that name it, then the clothes
    // that name the sets.
    parse(unit_model_res, "UNITMODELVERSION 1 Code BODY ModelCount 2 BOX.SMO BOX.SMO");
    for (int s = 0; s < 4; ++s)
        parse(unit_model_set_res, "UNITMODELSETVERSION 1 Code SET" + std::to_string(s) +
                                      " BODY BODY BODY" +
                                      (s == 3 ? " SpecificUnitType cashier" : ""));
    // For each type and gender this gives two summer records, two winter ones and one for all
    // seasons. Code C7F3, for example, is type TYPE7, gender F, season summer.
    const char* seasons[] = {"summer", "winter", "all", "summer", "winter"};
    for (int t = 0; t < 20; ++t)
        for (const char* g : {"M", "F"})
            for (int s = 0; s < 5; ++s)
                parse(unit_clothes_res, "UNITCLOTHESVERSION 1 Code C" + std::to_string(t) + g +
                                            std::to_string(s) + " Type TYPE" + std::to_string(t) +
                                            " Gender " + g + " Season " + seasons[s] +
                                            " DailyChange 0 ModelSetCount 4 SET0 SET1 SET2 SET3");
    // The indexes are rebuilt once all records are in, since records added later would not be in
    // them; the name index is sorted after that.
    unit_model_res.rebuild_indexes();
    unit_model_res.sort_name_index();
    unit_model_set_res.rebuild_indexes();
    unit_model_set_res.sort_name_index();
    unit_clothes_res.rebuild_indexes();
    unit_clothes_res.sort_name_index();
}

void BM_ChooseModelSet200(benchmark::State& state)
{
    Bench b;
    clothes_tables();
    int32_t i = 0;
    for (auto _ : state) {
        int32_t clothes = 0, set = 0;
        // The arguments vary with i so that the calls do not all take one path. Pass 0 asks for
        // type 1, 'F', 9 and 0; pass 1 asks for type 2, 'M', 1 and 1. The pattern repeats after 60
        // passes.
        const int32_t type = 1 + i % 20;
        benchmark::DoNotOptimize(unit_clothes_res.choose_model_set(
            type, i & 1 ? 'M' : 'F', i % 3 == 0 ? 9 : 1, int16_t(i % 30), &clothes, &set));
        ++i;
    }
}
BENCHMARK(BM_ChooseModelSet200)->Unit(benchmark::kNanosecond);

void BM_SetClothes1000(benchmark::State& state)
{
    Bench b;
    clothes_tables();
    const int32_t r = Bench::row("PARTS", 1, 10);
    std::vector<Unit*> units;
    for (int i = 0; i < 1000; ++i)
        units.push_back(&add_test_unit(r));
    size_t k = 0;
    for (auto _ : state) {
        // One unit is dressed in each pass, so the time is for a single call. As 1,000 is not a
        // multiple of 7, a unit gets a different clothes number each time its turn comes: unit 0
        // gets 1, then 7.
        Unit& u = *units[k++ % units.size()];
        benchmark::DoNotOptimize(u.set_clothes(1 + int32_t(k % 7), 1));
    }
    state.counters["units"] = double(units.size());
}
BENCHMARK(BM_SetClothes1000)->Unit(benchmark::kMicrosecond);

// 2,000 walkers on a 100 x 100 street graph; each tick every walker steps,
// and one that arrives is put at its link's point so that it chooses again.
class Streets
{
public:
    // Declared first and so destroyed last: the model loader and tables outlive the world and the
    // walkers.
    Bench b;
    World world;
    WorldSector* sector = nullptr;
    std::vector<UnitClass24*> walkers;

    Streets()
    {
        sector = world.get_sector(world.add_sectors(1));
        sector->roads = std::make_unique<PathNodesp>();
        streetgraph::Graph g;
        streetgraph::make(g, 100, 12345);
        // The graph's nodes and links, copied into the sector's own.
        PathNodesp& roads = *sector->roads;
        roads.construct();
        roads.init_lists();
        // Numbers start at 1, and nodes are added in the graph's order, so that node n here
        // matches node n there. The link copy below relies on this when it looks nodes up by
        // number.
        for (int32_t n = 1; n <= g.nodes.node_count(); ++n) {
            PathNode* p = roads.get_node(roads.add_node());
            p->position = g.nodes.get_node(n)->position;
            p->radius = 20.0f;
        }
        for (int32_t l = 1; l <= g.nodes.link_count(); ++l) {
            const PathLink* k = g.nodes.get_link(l);
            // Each link is added in both directions, so a walker can take a street either way.
            roads.add_link(roads.get_node(k->a->number), roads.get_node(k->b->number));
            roads.add_link(roads.get_node(k->b->number), roads.get_node(k->a->number));
        }
        const int32_t r = Bench::row("WALKER", 3, 24);
        for (int i = 0; i < 2000; ++i) {
            // The cast holds because the row was made with class id 24; for another class it would
            // give null, which the next lines do not expect.
            auto* w = dynamic_cast<UnitClass24*>(&add_test_unit(r));
            w->world = &world;
            sector->add_unit(w);
            // Spreads the walkers out: walker 0 starts at node 1 and walker 1 at node 38. As 37
            // shares no factor with 10,000, no two walkers start at the same node.
            const int32_t at = 1 + (i * 37) % roads.node_count();
            w->set_part(1, at);
            w->position = roads.get_node(at)->position;
            walkers.push_back(w);
        }
    }
    ~Streets()
    {
        // Walkers leave the sector before they are deleted, and the world is cleared only after
        // that, so neither is left pointing at the other.
        for (UnitClass24* w : walkers)
            WorldSector::remove_unit(w);
        clear_test_units();
        world.clear();
    }
};

void BM_WalkerStep2000(benchmark::State& state)
{
    Streets s;
    int64_t ticks = 0;
    for (auto _ : state) {
        for (UnitClass24* w : s.walkers) {
            // Half the walkers reach their point this tick.
            if (w->block.next_node && (ticks + w->unit_number) % 2 == 0)
                w->position = w->link_point();
            benchmark::DoNotOptimize(w->walk_step());
        }
        ++ticks;
    }
    // Walkers times passes divided by the time, then inverted, gives the time for one walker's
    // step.
    state.counters["ns_a_walker"] =
        benchmark::Counter(double(s.walkers.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkerStep2000)->Unit(benchmark::kMillisecond);

// The base step alone, on the same walkers' routes.
void BM_WalkerBasePathStep2000(benchmark::State& state)
{
    Streets s;
    // One full step for each walker first, so that it has chosen a link: the timed loop asks for
    // the link point without checking.
    for (UnitClass24* w : s.walkers)
        w->walk_step();
    int64_t ticks = 0;
    for (auto _ : state) {
        for (UnitClass24* w : s.walkers) {
            if ((ticks + w->unit_number) % 2 == 0) {
                // A walker whose turn it is gets a fresh straight route to its link point, so the
                // base step has something to follow. This work is inside the timing.
                w->route.reset();
                const D3DVECTOR p = w->link_point();
                w->route.points->set_route(w->position.x, w->position.y, 0, p.x, p.y, 0);
            }
            // The qualified name calls the base version directly, even if the walker's class
            // overrides it.
            benchmark::DoNotOptimize(w->Unit::path_wait_step());
        }
        ++ticks;
    }
    state.counters["ns_a_walker"] =
        benchmark::Counter(double(s.walkers.size()), benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_WalkerBasePathStep2000)->Unit(benchmark::kMillisecond);

void BM_SpawnSpotFree500(benchmark::State& state)
{
    Bench b;
    Scene scene;
    scene.reset();
    SceneSector* sector = scene.new_sector();
    sector->set_box(Box3{{-5000, -5000, -100}, {5000, 5000, 100}});
    scene.build_sector_tree();
    const int32_t r = Bench::row("WALKER", 3, 24);
    std::vector<std::unique_ptr<Actor>> actors;
    for (int i = 0; i < 500; ++i) {
        Unit& u = add_test_unit(r);
        u.kind = GameObject::kind_unit;
        // Places the actors 200 apart in 25 columns and 20 rows, x from -2,500 to 2,300 and y from
        // -2,000 to 1,800, all within the sector's box.
        u.position = {float(i % 25) * 200.0f - 2500.0f, float(i / 25) * 200.0f - 2000.0f, 0.0f};
        auto a = std::make_unique<Actor>();
        a->multi_part = 1;
        a->radius = 20.0f;
        a->owner = &u;
        sector->add_actor(a.get());
        actors.push_back(std::move(a));
    }
    // The spawner gets no actor in the sector, so it cannot stand in its own way.
    Unit& spawner = add_test_unit(r);
    int32_t i = 0, free = 0;
    for (auto _ : state) {
        // Steps of 50 over the 200 grid give spots both near actors and between them. As 97 and 89
        // share no factor, a spot comes round again only after 8,633 passes.
        const float x = float(i % 97) * 50.0f - 2500.0f, y = float(i % 89) * 50.0f - 2000.0f;
        free += spawner.spawn_spot_free(x, y, 0.0f, &scene) ? 1 : 0;
        ++i;
    }
    state.counters["free_share"] = i > 0 ? double(free) / double(i) : 0.0;
    // The sector was given plain pointers, so the actors are taken out before the vector deletes
    // them.
    for (auto& a : actors)
        sector->remove_actor(a.get());
}
BENCHMARK(BM_SpawnSpotFree500)->Unit(benchmark::kMicrosecond);

} // namespace
