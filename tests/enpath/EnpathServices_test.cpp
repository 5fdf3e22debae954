// The physics world on a real mesh through path finding's own services.
#include "enpath/EnpathServices.h"

#include "PfdWriter.h"
#include "enfx/PhysicsTestKit.h"
#include "enpath/NavMesh.h"
#include "enpath/NavMeshSlot.h"

#include <gtest/gtest.h>

namespace {

using physics_test::position_of;

class EnpathServicesTest : public ::testing::Test
{
protected:
    NavMesh mesh;
    physics_test::Actors actors;
    PhysicsWorld& world = physics_world;

    void SetUp() override
    {
        // A 100-unit square rising 10 along y, split along its rising
        // diagonal, placed at (1000, 2000).
        MeshBuilder b;
        const int32_t p1 = b.point(0, 0, 0), p2 = b.point(100, 0, 0), p3 = b.point(100, 100, 10),
                      p4 = b.point(0, 100, 10);
        b.polygon({p1, p2, p3});
        b.polygon({p1, p3, p4});
        ASSERT_TRUE(b.load_into(mesh));
        install_path_services(&enpath_services);
        path_services().navmesh_init_table();
        const float box[6] = {1000, 2000, -100, 1100, 2100, 100};
        ASSERT_EQ(navmesh_slots::add(&mesh, nullptr, 1000, 2000, box), 1);
        game_sys.total_game_time = 1000;
        world.init();
    }
    void TearDown() override
    {
        world.free();
        game_sys.total_game_time = 0;
        path_services().navmesh_free_table();
        install_path_services(nullptr);
    }
};

TEST_F(EnpathServicesTest, ABodyFindsItsGroundOnTheMesh)
{
    EXPECT_EQ(path_services().navmesh_slot_count(), 1);
    Actor& a = actors.make({1050, 2025, 80});
    const int32_t i = world.add_body(&a, 0, 1, 0, 0, 1);
    PhysicsBody* body = world.get_body(i);
    ASSERT_NE(body, nullptr);
    world.settle_body(i);
    EXPECT_EQ(body->current.ground_mesh, &mesh);
    EXPECT_EQ(body->current.ground_triangle, 1);
    EXPECT_FLOAT_EQ(body->current.ground_height, 2.5f);

    // Across the diagonal and up the slope: the move lands on the ground.
    D3DVECTOR to{1030, 2080, 0};
    EXPECT_EQ(world.move_body(&a, body, position_of(a), to), 1);
    EXPECT_FLOAT_EQ(to.z, 8);
    EXPECT_EQ(body->current.ground_triangle, 2);
    EXPECT_FLOAT_EQ(position_of(a).z, 8);

    // Off the mesh the move is refused and the body keeps its ground.
    D3DVECTOR off{1030, 2150, 0};
    EXPECT_EQ(world.move_body(&a, body, position_of(a), off), 0);
    EXPECT_EQ(body->current.ground_triangle, 2);

    // Blocking the ground under a point marks the real triangle.
    NavMesh* marked = nullptr;
    EXPECT_EQ(world.mark_ground_at(1080, 2020, 10, 1, navmesh_blocked, marked), 1);
    EXPECT_EQ(marked, &mesh);
    EXPECT_EQ(mesh.triangle(1)->block_state, navmesh_blocked);
    EXPECT_EQ(mesh.triangle(1)->region, -1);
    EXPECT_EQ(world.mark_ground_at(1080, 2020, 10, 1, 0, marked), 1) << "and frees it";
    EXPECT_EQ(mesh.triangle(1)->block_state, 0);
}

} // namespace
