// A sector's scenery batches, its road items and their links to the road
// graph, and the streaming of its items' and units' models.
#include "world/SectorObjects.h"

#include "WorldSectorFixture.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/SceneSector.h"
#include "enfx/ModelRes.h"
#include "enfx/ResWait.h"
#include "enpath/PathNodesp.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "units/Unit.h"
#include "world/SectorScript.h"
#include "world/WorldSector.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

using namespace world_sector_test;

namespace {

// A plane of n vertices along x (format 1) and n / 3 triangles (or as
// many as asked, going round the vertices) of one material whose diffuse
// colour is not the default.
std::unique_ptr<Plane> strip(int32_t n, int32_t triangles = -1, int8_t dynamic = 0)
{
    auto p = std::make_unique<Plane>(1, dynamic);
    p->init(0, 0, 0, 0);
    const int32_t m = p->add_materials(1);
    p->materials[m].set_diffuse(0xFF123456);
    p->add_vertices(n, 0);
    auto* v = static_cast<PlaneVertex1*>(p->vertex_array(1));
    for (int32_t i = 0; i < n; ++i) {
        v[i] = {{static_cast<float>(i), 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0, 0.0f, 0.0f};
    }
    const int32_t t = triangles < 0 ? n / 3 : triangles;
    p->add_triangles(t, 0);
    for (int32_t k = 0; k < t; ++k) {
        const int32_t c = (3 * k) % (n - 2);
        p->set_triangle(k, 0, static_cast<uint16_t>(c), static_cast<uint16_t>(c + 1),
                        static_cast<uint16_t>(c + 2));
    }
    return p;
}

D3DMATRIX at(float x, float y, float heading = 0.0f)
{
    D3DMATRIX m;
    matrix_rotation_z(m, heading);
    m._41 = x, m._42 = y, m._43 = 0.0f;
    return m;
}

class SectorBatchTest : public ::testing::Test
{
protected:
    WorldSector sector;
    SceneSector ground;
    SceneSector hill;

    void SetUp() override
    {
        ground.set_box({{0, 0, -600}, {1000, 1000, 6000}});
        hill.set_box({{1000, 0, -600}, {2000, 1000, 6000}});
        sector.scene_sectors = {&ground, &hill};
    }
};

TEST_F(SectorBatchTest, StaticObjectsMergeIntoTheSceneSectorHoldingThem)
{
    auto a = strip(6);
    auto b = strip(3);
    sector.batch_static_object(a.get(), nullptr, at(1500, 10, 1.5707963f));
    sector.batch_static_object(b.get(), nullptr, at(1600, 20));
    sector.batch_static_object(b.get(), nullptr, at(5000, 20)); // in no scene sector
    EXPECT_EQ(ground.detail_plane, nullptr);
    ASSERT_NE(hill.detail_plane, nullptr);
    const Plane& batch = *hill.detail_plane;
    EXPECT_EQ(batch.vertex_count, 9);
    EXPECT_EQ(batch.primitive_count, 3);
    EXPECT_EQ(batch.material_count, 1) << "equal materials are shared";
    EXPECT_EQ(batch.materials[0].diffuse, sector_batch::default_material_colour());
    EXPECT_EQ(batch.get_stencil_mark(), 1);
    EXPECT_EQ(batch.owner_sector, &sector);
    EXPECT_EQ(batch.min_setting_b, WorldSector::scenery_pass_level);
    EXPECT_EQ(batch.levels[0], 1) << "the detail levels stay the plane's own";
    const auto* v = static_cast<const PlaneVertex1*>(batch.vertex_array(1));
    // The first object turned a quarter about z and moved.
    EXPECT_NEAR(v[2].pos.x, 1500.0f, 1e-3f);
    EXPECT_NEAR(v[2].pos.y, 12.0f, 1e-3f);
    EXPECT_NEAR(v[2].normal.y, 1.0f, 1e-5f);
    EXPECT_NEAR(v[7].pos.x, 1601.0f, 1e-3f);
    // The second object's corners count from its first vertex.
    bool found = false;
    for (int32_t t = 0; t < batch.primitive_count; ++t) {
        found |= batch.indices[t].a == 6 && batch.indices[t].c == 8;
    }
    EXPECT_TRUE(found);

    // A scene sector passed in is taken as it is.
    sector.batch_static_object(b.get(), &ground, at(1600, 20));
    ASSERT_NE(ground.detail_plane, nullptr);
    EXPECT_EQ(ground.detail_plane->vertex_count, 3);
}

TEST_F(SectorBatchTest, AStaticBatchTakesObjectsUpTo4092VerticesBefore)
{
    auto big = strip(4092);
    auto one = strip(3);
    sector.batch_static_object(big.get(), nullptr, at(10, 10));
    ASSERT_EQ(ground.detail_plane->vertex_count, 4092);
    sector.batch_static_object(one.get(), nullptr, at(10, 10));
    EXPECT_EQ(ground.detail_plane->vertex_count, 4095) << "4092 before: still added";
    sector.batch_static_object(one.get(), nullptr, at(10, 10));
    EXPECT_EQ(ground.detail_plane->vertex_count, 4095) << "over 4092: refused";
}

class SectorAnimatedBatchTest : public SectorBatchTest
{
protected:
    ModelSlot model;

    void TearDown() override { drop_actor(); }
    // What the sector does before a scene sector goes: the batch actor's
    // planes come down first.
    void drop_actor()
    {
        if (ground.sector_actor) {
            ground.sector_actor->deinit();
        }
        ground.set_box({{0, 0, -600}, {1000, 1000, 6000}});
    }

    void give_model(int32_t vertices, int32_t triangles = -1)
    {
        model.def = std::make_unique<ActorDef>();
        Plane* p = strip(vertices, triangles).release();
        const float sphere[4] = {0, 0, 0, 10};
        model.def->create_from_plane(p, sphere);
    }
    int32_t batch_vertices() const
    {
        return ground.sector_actor && ground.sector_actor->main_plane
                   ? ground.sector_actor->main_plane->vertex_count
                   : -1;
    }
};

TEST_F(SectorAnimatedBatchTest, TheFirstObjectMakesTheBatchActorOfTheSceneSector)
{
    give_model(6);
    sector.batch_animated_object(model, nullptr, at(5000, 5000));
    EXPECT_EQ(ground.sector_actor, nullptr) << "in no scene sector";
    sector.batch_animated_object(model, nullptr, at(10, 10));
    ASSERT_NE(ground.sector_actor, nullptr);
    EXPECT_EQ(batch_vertices(), 6);
    sector.batch_animated_object(model, nullptr, at(20, 10));
    EXPECT_EQ(batch_vertices(), 12) << "the next one merges into the actor's plane";
}

TEST_F(SectorAnimatedBatchTest, TheBatchActorRefusesAt9830VerticesOr13107Indices)
{
    struct Case
    {
        const char* what;
        int32_t vertices, triangles; // of the first object
        bool second_merged;          // the next object of three vertices
    };
    const Case cases[] = {
        {"9829 vertices", 9829, 3276, true},
        {"9830 vertices", 9830, 3276, false},
        {"13104 indices", 300, 4368, true},
        {"13107 indices", 300, 4369, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        drop_actor();
        give_model(c.vertices, c.triangles);
        sector.batch_animated_object(model, nullptr, at(10, 10));
        ASSERT_EQ(batch_vertices(), c.vertices);
        give_model(3);
        sector.batch_animated_object(model, nullptr, at(10, 10));
        EXPECT_EQ(batch_vertices(), c.vertices + (c.second_merged ? 3 : 0));
    }
}

// ---- objects of the token script

// An object keeps the texture-control name its record gives, empty without
// one, beside the entry it looked up.
TEST_F(SectorFixture, AScriptObjectKeepsItsTextureControlName)
{
    const int32_t plant = tables.add_def("PLANT", 56, 187).head.number;
    WorldSector& sector = *world.get_sector(world.add_sectors(1));
    for (const char* name : {"tc_lamp", ""}) {
        SCOPED_TRACE(name);
        ObjectRecord r;
        std::snprintf(r.texture_control, sizeof r.texture_control, "%s", name);
        sector.create_object(r, plant);
        Item* item = item_array.get(item_array.count());
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->texture_control_name, name);
        EXPECT_EQ(item->texture_control, 0) << "no texture-control entry of that name";
    }
}

// ---- road items

class RoadItemsTest : public SectorFixture
{
protected:
    WorldSector* sector = nullptr;
    int32_t road_def = 0;
    int32_t entry_def = 0;

    void SetUp() override
    {
        SectorFixture::SetUp();
        road_def = tables.add_def("ROAD", 56, 188).head.number;
        entry_def = tables.add_def("LAMP", 56, 189).head.number;
        sector = world.get_sector(world.add_sectors(1));
        sector->roads = std::make_unique<PathNodesp>();
        sector->roads->construct();
        sector->roads->init_lists();
        for (int k = 0; k < 4; ++k) {
            sector->roads->add_node();
        }
    }
    void link(int32_t a, int32_t b, int32_t owner)
    {
        PathNodesp& g = *sector->roads;
        g.get_link(g.add_link(g.get_node(a), g.get_node(b)))->owner = owner;
    }
    ItemRoad* road()
    {
        const int32_t n = item_array.add_item(road_def);
        sector->add_road_item(n);
        return dynamic_cast<ItemRoad*>(item_array.get(n));
    }
    int32_t entry(int32_t a, int32_t b)
    {
        const int32_t n = item_array.add_item(entry_def);
        auto* e = dynamic_cast<ItemClass56b*>(item_array.get(n));
        e->nodes[ItemClass56b::from] = a, e->nodes[ItemClass56b::to] = b;
        sector->add_object(e);
        return n;
    }
};

TEST_F(RoadItemsTest, RoadsTakeTheNodesOfTheirLinksAndTheItemsOnThem)
{
    ItemRoad* first = road();
    ItemRoad* second = road();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    link(1, 2, 1);
    link(2, 3, 0); // no road
    link(3, 4, 2);
    link(4, 1, 2);
    link(2, 4, 7); // names no road item: skipped
    const int32_t on_first = entry(1, 2);
    const int32_t on_second = entry(3, 4);
    entry(2, 1); // the link is stored the other way round: not found
    entry(2, 3); // a link of no road
    entry(0, 3); // no first node
    const int32_t elsewhere = item_array.add_item(entry_def);
    dynamic_cast<ItemClass56b*>(item_array.get(elsewhere))->nodes[ItemClass56b::from] = 3;
    dynamic_cast<ItemClass56b*>(item_array.get(elsewhere))->nodes[ItemClass56b::to] = 4;

    sector->link_road_items();
    EXPECT_EQ(first->nodes, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(second->nodes, (std::vector<int32_t>{4, 1, 3})) << "each node once, last link first";
    EXPECT_EQ(first->entries, std::vector<int32_t>{on_first});
    EXPECT_EQ(second->entries, std::vector<int32_t>{on_second}) << "only this sector's items";
}

TEST_F(RoadItemsTest, RoadItemEntriesAreOneBasedAndAStaleNumberGivesNone)
{
    road();
    const int32_t n = sector->road_item_number(1);
    EXPECT_EQ(sector->get_object(1), item_array.get(n));
    EXPECT_EQ(sector->get_object(0), nullptr);
    EXPECT_EQ(sector->get_object(2), nullptr);
    EXPECT_EQ(sector->road_item_number(2), 0);
    item_array.remove_item(n);
    EXPECT_EQ(sector->get_object(1), nullptr);
    sector->link_road_items(); // a link naming it is stepped over
    link(1, 2, 1);
    sector->link_road_items();
}

// ---- model streaming

// An item whose model job takes `steps` steps.
class StreamItem : public Item
{
public:
    int requests = 0, steps_done = 0, cancels = 0;
    int steps = 2;
    void request_model() override
    {
        ++requests;
        model_loaded = 1;
    }
    void model_step() override { ++steps_done; }
    bool model_idle() override { return steps_done >= steps || cancels > 0; }
    void cancel_model() override { ++cancels; }
    void unload_model() override { model_loaded = 0; }
};

uint32_t fake_time = 0;
uint32_t ticking_clock()
{
    fake_time += 6; // every look at the clock is 6 ms later
    return fake_time;
}

// Time stands still unless a test lets it tick: a loaded machine must not
// run a step over its budget.
uint32_t still_clock()
{
    return fake_time;
}

class ModelStreamingTest : public SectorFixture
{
protected:
    WorldSector sector;
    StreamItem items[3];
    Unit units[2];
    uint32_t (*saved_clock)() = nullptr;

    void SetUp() override
    {
        SectorFixture::SetUp();
        const int32_t d = tables.add_def("CHAIR", 1, 1).head.number;
        for (StreamItem& i : items) {
            i.def_number = d;
            sector.add_object(&i);
        }
        for (Unit& u : units) {
            sector.add_unit(&u);
        }
        saved_clock = res_wait::clock;
        res_wait::clock = still_clock;
    }
    void TearDown() override
    {
        res_wait::clock = saved_clock;
        for (StreamItem& i : items) {
            sector.remove_object(&i);
        }
        sector.remove_all_units();
        SectorFixture::TearDown();
    }
};

TEST_F(ModelStreamingTest, ItemsThenUnitsUntilNothingIsLeft)
{
    EXPECT_EQ(sector.load_models(), WorldSector::stream_idle);
    sector.start_model_streaming();
    EXPECT_EQ(sector.stream_stage, WorldSector::stream_started);
    sector.start_model_streaming();
    EXPECT_EQ(sector.stream_stage, WorldSector::stream_started);

    items[1].holder = 77; // held in another item's slot: not streamed here
    EXPECT_EQ(sector.load_models(), WorldSector::stream_items);
    EXPECT_EQ(items[0].requests, 1);
    EXPECT_EQ(items[1].requests, 0);
    EXPECT_EQ(items[2].requests, 1);
    EXPECT_EQ(sector.load_models(), WorldSector::stream_items);
    EXPECT_EQ(sector.load_models(), WorldSector::stream_items);
    EXPECT_EQ(items[0].steps_done, 2);
    EXPECT_EQ(sector.load_models(), WorldSector::stream_units) << "a pass with nothing to do";
    EXPECT_EQ(sector.load_models(), WorldSector::stream_units);
    EXPECT_EQ(units[0].model_wanted, 1);
    EXPECT_EQ(units[1].model_wanted, 1);
    EXPECT_EQ(units[0].model_job, 1);
    // Units without a row have no model kind: their jobs end at their start.
    EXPECT_EQ(sector.load_models(), WorldSector::stream_units);
    EXPECT_EQ(units[0].model_job, 10);
    EXPECT_EQ(sector.load_models(), WorldSector::stream_units);
    EXPECT_EQ(units[0].model_job, 0);
    EXPECT_EQ(units[1].model_job, 0);
    EXPECT_EQ(units[0].actor, nullptr);
    EXPECT_EQ(sector.load_models(), WorldSector::stream_idle);
}

// A unit placed in the sector before it had a world leaves it when it is
// freed: the stage that walks the sector's units meets only living ones.
TEST_F(ModelStreamingTest, AUnitFreedWithoutAWorldLeavesTheSector)
{
    auto* u = new Unit;
    sector.add_unit(u);
    ASSERT_EQ(u->sector_link.sector, &sector);
    ASSERT_EQ(u->world, nullptr);
    delete u;
    std::vector<const Unit*> left;
    for (const Unit* v = sector.units.head; v; v = v->sector_link.next)
        left.push_back(v);
    EXPECT_EQ(left.size(), 2u);
    for (const Unit* v : left)
        EXPECT_TRUE(v == &units[0] || v == &units[1]);
    sector.stream_stage = WorldSector::stream_units;
    sector.stop_models();
    EXPECT_EQ(sector.stream_stage, WorldSector::stream_idle);
}

TEST_F(ModelStreamingTest, OverTheBudgetAStepStartsNoFurtherJob)
{
    sector.start_model_streaming();
    sector.load_models(); // every item asks for its model
    res_wait::clock = ticking_clock;
    sector.load_models();
    // The first job's check finds 6 ms gone: no further job.
    EXPECT_EQ(items[0].steps_done + items[1].steps_done + items[2].steps_done, 1);
    EXPECT_EQ(items[0].steps_done, 1) << "walked from the tail, the oldest";
}

TEST_F(ModelStreamingTest, StoppingCancelsTheJobsOfTheStage)
{
    sector.start_model_streaming();
    sector.load_models();
    sector.stop_models();
    EXPECT_EQ(sector.stream_stage, WorldSector::stream_idle);
    for (StreamItem& i : items) {
        EXPECT_EQ(i.cancels, 1);
    }
    sector.stop_models();
    EXPECT_EQ(items[0].cancels, 1);
    sector.start_model_streaming();
    sector.stop_models();
    EXPECT_EQ(sector.stream_stage, WorldSector::stream_idle);
}

} // namespace
