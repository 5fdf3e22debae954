// The camera and skin fields the plane code relies on: user clip planes
// within their six slots, a mirror's set-up taken from the main camera, and
// skin tables that number their vertices and keep at most four influences.
#include "en3d/Camera.h"

#include "en3d/Scene.h"
#include "en3d/Skin.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraTest, UserClipPlanesStayWithinTheirSixSlots)
{
    Camera c;
    for (int i = 0; i < 8; ++i)
        c.add_clip_plane({0, 0, 1, float(i)});
    ASSERT_EQ(c.get_clip_plane_count(), Camera::max_clip_planes);
    D3DXPLANE p;
    c.get_clip_plane(5, p);
    EXPECT_EQ(p.d, 5.0f);

    const struct
    {
        int slot;
        bool kept;
    } cases[] = {{-1, false}, {0, true}, {5, true}, {6, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.slot);
        Camera d;
        d.set_device_clip_plane(k.slot, true, {1, 0, 0, 2}, {0, 1, 0, 3});
        EXPECT_EQ(d.device_clip_mask, k.kept ? 1 << k.slot : 0);
        if (k.kept) {
            EXPECT_EQ(d.device_clip_world[k.slot].d, 2.0f);
            EXPECT_EQ(d.device_clip_shader[k.slot].d, 3.0f);
            d.set_device_clip_plane(k.slot, false, {}, {});
            EXPECT_EQ(d.device_clip_mask, 0);
        }
    }
}

TEST(CameraTest, MirrorTakesTheSceneAndOnlyTheStencilMirrorTheFog)
{
    Scene scene;
    Camera main;
    main.scene = &scene;
    main.set_fog_enabled(true);
    for (bool stencil : {false, true}) {
        SCOPED_TRACE(stencil);
        Camera* mirror = Camera::create();
        mirror->copy_setup(main, stencil);
        EXPECT_EQ(mirror->scene, &scene);
        EXPECT_EQ(mirror->is_fog_enabled(), stencil);
        mirror->destroy();
    }
}

TEST(SkinTest, TablesNumberTheirVerticesAndKeepFourInfluences)
{
    Skin skin;
    EXPECT_EQ(skin.add_vertices(3), 0);
    EXPECT_EQ(skin.add_vertices(2), 3);
    EXPECT_EQ(skin.add_vertices_2(4), 0);
    for (int b = 0; b < 6; ++b)
        skin.add_bone(4, b, {1, 0, 0}, {0, 0, 1}, 1.0f);
    skin.add_bone(5, 0, {}, {}, 1.0f); // past the table: ignored
    EXPECT_EQ(skin.vertex_count(), 5);
    EXPECT_EQ(skin.influence_count(4), 4);
    skin.normalize_vertex(4);
    EXPECT_FLOAT_EQ(skin.influence(4, 3).weight, 0.25f);
    EXPECT_EQ(skin.influence(4, 4).weight, 0.0f); // outside: all zero
    EXPECT_EQ(skin.influence_count(9), 0);
    skin.clear();
    EXPECT_EQ(skin.vertex_count(), 0);
    EXPECT_TRUE(skin.vertices_2.empty());
    EXPECT_EQ(skin.add_vertices(1), 0);
}

} // namespace
