// The bath's water: its mesh, the rings that move over it, the water actor
// following the item's model and scene, and the saved block.
#include "ItemListFixture.h"
#include "ItemSaveFile.h"

#include "items/ItemLeisure.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Frame.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "en3d/SceneSector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using item_test::ItemTables;

// The grid is stored row by row, eleven vertices to a row, so column c of row r has index r * 11 +
// c: (3, 7) is 80 and the centre (5, 5) is 60. Both numbers must lie in 0 to 10, and the water
// must already have been created, because water_plane() is used here without a null test.
PlaneVertex1* vertex(const ItemBath& bath, int32_t c, int32_t r)
{
    return static_cast<PlaneVertex1*>(bath.water_plane()->vertex_array(1)) + r * 11 + c;
}

// Works out the expected height apart from the code under test. The phase repeats every 600 ms and
// every 16 units from the centre, and because distance is subtracted from time the crests travel
// outwards. Heights stay between 26 and 30. At 1500 ms, t is 300 / 600 = 0.5, so the centre gives
// cos(pi) = -1 and 26; at x = 11.2, y = 0 the phase is 0.5 - 0.7 = -0.2 turns, which gives about
// 28.62.
float ring_height(float x, float y, uint32_t now)
{
    // The remainder is taken on the integer first, so a long running time loses no precision as a
    // float.
    const float t = static_cast<float>(now % 600) / 600.0f;
    return 2.0f * std::cos((t - std::sqrt(x * x + y * y) / 16.0f) * 6.2831855f) + 28.0f;
}

class BathTest : public ::testing::Test
{
protected:
    ItemTables tables;
    int32_t water_def = 0;
    int32_t dry_def = 0;

    void SetUp() override
    {
        tables.pad_types(6);
        // The last argument decides about water here: 6 gives a bath with it, 5 one without.
        water_def = tables.add_def("DEMO\\BATH", 3, 6).head.number;
        dry_def = tables.add_def("DEMO\\TUB", 3, 5).head.number;
    }
    void TearDown() override { tables.take_back(); }
};

TEST_F(BathTest, OnlyTypeSixHasWater)
{
    ItemBath wet;
    wet.init(water_def);
    EXPECT_EQ(wet.has_water, 1);

    ItemBath dry;
    dry.init(dry_def);
    EXPECT_EQ(dry.has_water, 0);
    // Placing the model is what makes the water, so a dry bath has to come through it with no
    // actor, and the calls below have to cope with that.
    dry.on_model_placed();
    EXPECT_EQ(dry.water_actor, nullptr);
    EXPECT_EQ(dry.on_culled(1), 1);
    EXPECT_EQ(dry.water_plane(), nullptr);
}

TEST_F(BathTest, WaterMeshIsAnElevenByElevenGrid)
{
    ItemBath bath;
    bath.init(water_def);
    // Called directly, with no item actor or scene set, so the mesh can be checked on its own.
    bath.create_water();
    ASSERT_NE(bath.water_actor, nullptr);
    const Plane* p = bath.water_plane();
    ASSERT_NE(p, nullptr);
    // Eleven by eleven vertices make 121; ten by ten cells of two triangles make 200.
    EXPECT_EQ(p->vertex_count, 121);
    EXPECT_EQ(p->primitive_count, 200);
    ASSERT_EQ(p->material_count, 1);
    EXPECT_EQ(p->materials[0].textures[0], nullptr);
    EXPECT_EQ(p->materials[0].pass, 2);
    EXPECT_STREQ(bath.water_def->model->name, "ItemBathWater");
    EXPECT_FLOAT_EQ(bath.water_def->model->sphere[3], 168.0f);

    struct Corner
    {
        // The uneven pair (3, 7) would expose swapped axes: x is 33.6 - 56 = -22.4 while y is 78.4
        // - 56 = +22.4.
        int32_t c, r;
    } corners[] = {{0, 0}, {10, 0}, {3, 7}, {10, 10}};
    for (const Corner& k : corners) {
        SCOPED_TRACE(testing::Message() << k.c << "," << k.r);
        const PlaneVertex1& v = *vertex(bath, k.c, k.r);
        EXPECT_NEAR(v.pos.x, k.c * 11.2f - 56.0f, 1e-4f);
        EXPECT_NEAR(v.pos.y, k.r * 11.2f - 56.0f, 1e-4f);
        EXPECT_FLOAT_EQ(v.pos.z, 28.0f);
        EXPECT_FLOAT_EQ(v.normal.z, 1.0f);
        EXPECT_EQ(v.color, 0x804040F0u);
        // The texture runs crosswise to the position: u follows the row and v the column, so (3,
        // 7) has u 0.7 and v 0.3.
        EXPECT_FLOAT_EQ(v.u, k.r / 10.0f);
        EXPECT_FLOAT_EQ(v.v, k.c / 10.0f);
    }
    // Every cell is two triangles sharing its diagonal from v + 1 to v + 11.
    std::vector<int> uses(121, 0);
    for (int32_t i = 0; i < p->primitive_count; ++i) {
        const PlanePrimitive& t = p->indices[i];
        ++uses[t.a], ++uses[t.b], ++uses[t.c];
    }
    EXPECT_EQ(uses[0], 1);   // a corner has one triangle
    EXPECT_EQ(uses[120], 1); // and so has the opposite one
    EXPECT_EQ(uses[10], 2);  // the other two corners two
    // An inner vertex touches four cells. It lies on the shared diagonal of two of them, for two
    // triangles each, and off it in the other two, for one each: 2 + 2 + 1 + 1 = 6.
    EXPECT_EQ(uses[5 * 11 + 5], 6);
}

TEST_F(BathTest, RingsMoveAtMostEveryTwentyMilliseconds)
{
    ItemBath bath;
    bath.init(water_def);
    bath.create_water();
    // A fixed start makes the limit exact: a gap of 20 ms is already enough.
    bath.last_wave_time = 1000;

    bath.wave_step(1019); // 19 ms: too soon
    EXPECT_FLOAT_EQ(vertex(bath, 5, 5)->pos.z, 28.0f);
    bath.wave_step(1020);
    EXPECT_EQ(bath.last_wave_time, 1020u);
    bath.wave_step(1030); // 10 ms after the last step
    // A refused step must leave the time alone. If it were moved to 1030, calls coming every 10 ms
    // would never add up to 20 and the water would stand still.
    EXPECT_EQ(bath.last_wave_time, 1020u);

    const uint32_t now = 1500; // half a period: the centre stands at its lowest
    bath.wave_step(now);
    struct Spot
    {
        int32_t c, r;
    } spots[] = {{5, 5}, {6, 5}, {0, 0}, {2, 9}, {10, 4}};
    for (const Spot& s : spots) {
        SCOPED_TRACE(testing::Message() << s.c << "," << s.r);
        const PlaneVertex1& v = *vertex(bath, s.c, s.r);
        EXPECT_NEAR(v.pos.z, ring_height(v.pos.x, v.pos.y, now), 1e-4f);
    }
    EXPECT_NEAR(vertex(bath, 5, 5)->pos.z, 26.0f, 1e-4f);

    // The centre's neighbours stand level both ways: its normal points up.
    const PlaneVertex1& centre = *vertex(bath, 5, 5);
    EXPECT_NEAR(centre.normal.x, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.normal.y, 0.0f, 1e-5f);
    EXPECT_NEAR(centre.normal.z, 1.0f, 1e-5f);
    // At the left border the vertex stands in for its missing neighbour.
    const PlaneVertex1& edge = *vertex(bath, 0, 3);
    // The slope at a border spans one cell, 11.2, while an inner direction spans two, 22.4. The
    // normal is (-sx, -sy, 1) divided by its length.
    const float sx = (vertex(bath, 1, 3)->pos.z - edge.pos.z) / 11.2f;
    const float sy = (vertex(bath, 0, 4)->pos.z - vertex(bath, 0, 2)->pos.z) / 22.4f;
    const float len = std::sqrt(sx * sx + sy * sy + 1.0f);
    EXPECT_NEAR(edge.normal.x, -sx / len, 1e-5f);
    EXPECT_NEAR(edge.normal.y, -sy / len, 1e-5f);
    EXPECT_NEAR(edge.normal.z, 1.0f / len, 1e-5f);
}

TEST_F(BathTest, WavesOnlyWhileInView)
{
    ItemBath bath;
    bath.init(water_def);
    bath.create_water();
    // With 1500 ms gone by, both calls below are late enough for a step, so only the argument
    // decides whether the rings move.
    bath.last_wave_time = 0;
    game_sys.total_game_time = 1500;
    EXPECT_EQ(bath.on_culled(0), 0);
    EXPECT_FLOAT_EQ(vertex(bath, 5, 5)->pos.z, 28.0f);
    EXPECT_EQ(bath.on_culled(1), 1);
    EXPECT_NEAR(vertex(bath, 5, 5)->pos.z, 26.0f, 1e-4f);
}

// The item's own actor: a one-plane definition of its own.
class BathModelTest : public BathTest
{
protected:
    ActorDef def;
    Actor actor;
    SceneSector first;
    SceneSector second;

    void SetUp() override
    {
        BathTest::SetUp();
        auto* p = new Plane(1, 0);
        p->init(0, 0, 0, 1);
        const float sphere[4] = {0.0f, 0.0f, 0.0f, 10.0f};
        def.create_from_plane(p, sphere);
        actor.def = &def;
        actor.build_parts();
        first.add_actor(&actor);
    }
    void TearDown() override
    {
        // The actor points at the definition, so it is taken down first; the base tables go last,
        // the reverse of SetUp.
        actor.deinit();
        def.destroy();
        BathTest::TearDown();
    }
};

TEST_F(BathModelTest, WaterFollowsTheModelAndTheScene)
{
    ItemBath bath;
    bath.init(water_def);
    bath.actor = &actor;
    bath.scene = &first;
    game_sys.total_game_time = 4321;
    // One call creates the water, puts it in the bath's scene, hangs its frame under the item's
    // frame and starts the wave clock at the current game time.
    bath.on_model_placed();
    ASSERT_NE(bath.water_actor, nullptr);
    EXPECT_EQ(bath.water_actor->sector, &first);
    EXPECT_EQ(bath.water_actor->get_frame()->parent, actor.get_frame());
    EXPECT_EQ(bath.last_wave_time, 4321u);

    // A scene change takes the water along; leaving every scene drops it out.
    bath.detach_scene(nullptr);
    EXPECT_EQ(bath.water_actor->sector, nullptr);
    bath.set_scene(&second);
    EXPECT_EQ(bath.water_actor->sector, &second);
    EXPECT_EQ(actor.sector, &second);
    EXPECT_EQ(first.first_actor, nullptr);

    // Unloading the model removes the water; placing it again builds it anew.
    bath.on_model_unload();
    EXPECT_EQ(bath.water_actor, nullptr);
    EXPECT_EQ(bath.water_def, nullptr);
    // The item's actor heads the list and nothing follows it, so the water has really left the
    // sector and not just the bath's pointer.
    EXPECT_EQ(second.first_actor, &actor);
    EXPECT_EQ(actor.sector_next, nullptr);
    bath.on_model_placed();
    ASSERT_NE(bath.water_actor, nullptr);
    EXPECT_EQ(bath.water_actor->sector, &second);
    EXPECT_EQ(bath.water_plane()->vertex_count, 121);

    // The actor and sectors belong to the fixture, which takes them down itself, so the bath lets
    // go of them before it is destroyed.
    bath.drop_water();
    bath.actor = nullptr;
    bath.scene = nullptr;
}

TEST_F(BathTest, SavedBlockCarriesOnlyTheFlag)
{
    ItemBath bath;
    bath.init(water_def);
    bath.create_water();
    // A value other than zero, together with the live water, would show up in the file if run-time
    // state were saved.
    bath.last_wave_time = 777;
    ItemSaveFile file("BATH.SAV");
    file.write(bath);

    // The block after the 316-byte body: the flag, then three empty words.
    std::FILE* f = std::fopen(file.path().c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Skips the body's two-byte length and the body itself, which leaves the file at the length of
    // the bath's own block.
    std::fseek(f, 2 + 316, SEEK_SET);
    uint8_t head[2] = {};
    uint8_t block[16] = {};
    ASSERT_EQ(std::fread(head, 1, 2, f), 2u);
    ASSERT_EQ(std::fread(block, 1, 16, f), 16u);
    std::fclose(f);
    // The length is stored low byte first, so 16 is the bytes 16 and 0.
    EXPECT_EQ(head[0] | head[1] << 8, 16);
    EXPECT_EQ(block[0], 1);
    for (int i = 4; i < 16; ++i) {
        EXPECT_EQ(block[i], 0) << i;
    }

    ItemBath back;
    ASSERT_EQ(file.read(back), 1);
    EXPECT_EQ(back.has_water, 1);
    // Loading restores the flag alone; the water waits until the model is placed.
    EXPECT_EQ(back.water_actor, nullptr);
    EXPECT_EQ(back.water_def, nullptr);
    EXPECT_EQ(back.last_wave_time, 0u);

    Item plain; // a body with no block after it
    file.write(plain);
    ItemBath short_read;
    EXPECT_EQ(file.read(short_read), 0);
    EXPECT_EQ(short_read.has_water, 0);
}

} // namespace
