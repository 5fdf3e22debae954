// Scenes and sectors on the null device: the sector tree and its queries,
// visibility by the tree walk and by the portal flood fill, the passes'
// bookkeeping, and the static lighting of a sector plane.
#include "en3d/Scene.h"

#include "NullSys3DFixture.h"
#include "PlaneTestPlanes.h"
#include "en3d/Billboard.h"
#include "en3d/Camera.h"
#include "en3d/Light.h"
#include "en3d/Plane.h"
#include "en3d/Portal.h"
#include "en3d/SceneSector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

Box3 box(float x0, float y0, float z0, float x1, float y1, float z1)
{
    return {{x0, y0, z0}, {x1, y1, z1}};
}

SceneSector* add_sector(Scene& s, const Box3& b)
{
    SceneSector* sec = s.new_sector();
    sec->set_box(b);
    return sec;
}

// A camera at x = -100 looking along +x at the origin, 640 x 480.
struct LookingCamera
{
    Camera c;
    explicit LookingCamera(Scene* scene)
    {
        c.create_frame();
        c.set_viewport(nullptr, nullptr, 0, 0, 639, 479);
        c.set_render_list(scene);
    }
};

class SceneTest : public NullSys3DTest
{};

TEST_F(SceneTest, TheSectorTreeAnswersBoxQueriesIntoTheCallersList)
{
    Scene s;
    std::vector<SceneSector*> out{nullptr};
    EXPECT_EQ(s.find_sectors(box(0, 0, 0, 1, 1, 1), out), 0);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(s.tree.empty());

    // Same centres: split at the middle, still 2n - 1 nodes and n leaves.
    for (int i = 0; i < 5; ++i)
        add_sector(s, box(-1, -1, -1, 1, 1, 1));
    s.build_sector_tree();
    ASSERT_EQ(s.tree.size(), 9u);
    int leaves = 0;
    for (const SceneTreeNode& n : s.tree)
        leaves += n.sector != nullptr;
    EXPECT_EQ(leaves, 5);

    Scene g;
    std::vector<SceneSector*> cells;
    for (int i = 0; i < 8; ++i)
        cells.push_back(add_sector(g, box(i * 10.0f, 0, 0, i * 10.0f + 10, 10, 10)));
    const struct
    {
        Box3 query;
        std::vector<int> want; // sector indexes, any order
    } cases[] = {
        {box(15, 1, 1, 16, 2, 2), {1}},
        {box(20, 1, 1, 20, 2, 2), {1, 2}}, // touching counts
        {box(200, 0, 0, 300, 1, 1), {}},
        {box(-5, -5, -5, 85, 15, 15), {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& k : cases) {
        std::vector<SceneSector*> got;
        g.find_sectors(k.query, got);
        std::vector<SceneSector*> want;
        for (int i : k.want)
            want.push_back(cells[static_cast<size_t>(i)]);
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
    // A nested query leaves the outer result alone.
    std::vector<SceneSector*> outer, inner;
    g.find_sectors(box(0, 0, 0, 25, 5, 5), outer);
    g.find_sectors(box(72, 0, 0, 75, 5, 5), inner);
    EXPECT_EQ(outer.size(), 3u);
    EXPECT_EQ(inner.size(), 1u);
}

TEST_F(SceneTest, TheTreeWalkFindsSectorsInViewNearestFarCornerFirst)
{
    Scene s;
    SceneSector* behind = add_sector(s, box(-300, -10, -10, -200, 10, 10));
    SceneSector* far_one = add_sector(s, box(100, -10, -10, 200, 10, 10));
    SceneSector* near_one = add_sector(s, box(-10, -10, -10, 10, 10, 10));
    SceneSector* off = add_sector(s, box(0, 5000, 0, 10, 5010, 10));
    SceneSector* disabled = add_sector(s, box(20, -5, -5, 30, 5, 5));
    disabled->set_enabled(0);
    LookingCamera cam(&s);
    s.update_visibility(&cam.c);
    EXPECT_EQ(s.visible, (std::vector<SceneSector*>{near_one, far_one}));
    (void)behind;
    (void)off;

    // A higher draw order comes first.
    far_one->draw_order = 1;
    s.update_visibility(&cam.c);
    EXPECT_EQ(s.visible, (std::vector<SceneSector*>{far_one, near_one}));
}

// Two rooms side by side joined by a doorway at x = 0; the camera stands
// in the first and looks along +x through the doorway.
struct TwoRooms
{
    Scene scene;
    SceneSector* first;
    SceneSector* second;
    SceneSector* third; // behind a wall of the first, joined by a closed portal
    Portal* door;
    Portal* closed;
    LookingCamera cam{&scene};

    TwoRooms()
    {
        first = add_sector(scene, box(-200, -50, -50, 0, 50, 50));
        second = add_sector(scene, box(0, -50, -50, 200, 50, 50));
        third = add_sector(scene, box(-200, 50, -50, 0, 150, 50));
        door = new Portal;
        door->set_corners({0, -20, -20}, {0, 20, -20}, {0, 20, 20}, {0, -20, 20});
        door->link(second, 1, first, 1);
        closed = new Portal;
        closed->set_corners({-150, 50, -20}, {-50, 50, -20}, {-50, 50, 20}, {-150, 50, 20});
        closed->link(third, 0, first, 0); // passable from neither side
        cam.c.portal_mode = 1;
        CameraView v = CameraView::defaults();
        v.focus = {-50, 0, 0};
        v.distance = 0.0f;
        cam.c.copy_view(v);
    }
    ~TwoRooms()
    {
        first->delete_portal(door); // out of both sides' lists
        first->delete_portal(closed);
    }
};

TEST_F(SceneTest, ThePortalFloodFillDrawsWhatTheDoorwayShowsClippedToIt)
{
    TwoRooms r;
    r.scene.update_visibility(&r.cam.c);
    EXPECT_EQ(r.cam.c.current_sector, r.first);
    ASSERT_EQ(r.scene.visible.size(), 2u);
    EXPECT_EQ(r.scene.visible[0], r.first);
    EXPECT_EQ(r.scene.visible[1], r.second);
    EXPECT_EQ(r.first->clip_plane_count, 0);
    // Seen through the doorway: clipped to its outline.
    EXPECT_GE(r.second->clip_plane_count, 4);
    EXPECT_LE(r.second->clip_plane_count, SceneSector::max_clip_planes);
    for (int i = 0; i < r.second->clip_plane_count; ++i) {
        const D3DXPLANE& p = r.second->clip_planes[i];
        EXPECT_GE(plane_distance(p, {100, 0, 0}), 0.0f) << i; // straight through: inside
    }
    bool cut_off = false;
    for (int i = 0; i < r.second->clip_plane_count; ++i)
        cut_off |= plane_distance(r.second->clip_planes[i], {10, 45, 45}) < 0.0f;
    EXPECT_TRUE(cut_off); // the room's far corner lies outside the doorway's view

    // Turned away from the doorway: only the room the camera stands in.
    CameraView v = r.cam.c.view;
    v.heading = 3.14159265f;
    r.cam.c.copy_view(v);
    r.scene.update_visibility(&r.cam.c);
    EXPECT_EQ(r.scene.visible, (std::vector<SceneSector*>{r.first}));

    // A focus in no sector falls back to the tree walk.
    v.focus = {0, 0, 5000};
    v.heading = 0.0f;
    r.cam.c.copy_view(v);
    r.scene.update_visibility(&r.cam.c);
    EXPECT_EQ(r.cam.c.current_sector, nullptr);
}

TEST_F(SceneTest, ListsKeepOneEntryAndCloseTheirGaps)
{
    Scene s;
    auto* b = new Billboard;
    EXPECT_EQ(s.add_billboard(b), 1);
    EXPECT_EQ(s.add_billboard(b), 1);
    EXPECT_EQ(s.billboards.size(), 1u);

    s.add_item();
    s.add_item();
    s.add_item();
    s.selected_occluders = 2;
    s.remove_item(0);
    EXPECT_EQ(s.selected_item_count(), 1);
    EXPECT_EQ(s.item_count(), 2);

    SceneSector* sec = add_sector(s, box(0, 0, 0, 1, 1, 1));
    Plane* p[3] = {reinterpret_cast<Plane*>(0x10), reinterpret_cast<Plane*>(0x20),
                   reinterpret_cast<Plane*>(0x30)};
    for (Plane* q : p)
        sec->add_plane(q);
    sec->remove_plane(p[0]);
    ASSERT_EQ(sec->plane_count(), 2);
    EXPECT_EQ(sec->get_plane(0), p[2]);

    Light* l = s.new_light();
    EXPECT_EQ(s.get_light(0), l);
    EXPECT_EQ(s.get_light(1), nullptr);
    EXPECT_EQ(s.get_sector(1), sec);
    EXPECT_EQ(s.get_sector(2), nullptr);
    s.release(); // deletes the billboard, the light and the sector
    EXPECT_EQ(s.sector_count(), 0);
    EXPECT_EQ(s.light_count(), 0);
}

// A format-1 quad with upward normals and one white material.
Plane* flat_plane()
{
    Plane* p = plane_test::make_plane(1, 4, 2, 1);
    int32_t stride = 0;
    auto* base = static_cast<uint8_t*>(p->get_vertex(&stride));
    for (int v = 0; v < 4; ++v) {
        const float pos[3] = {float(v % 2) * 100.0f, float(v / 2) * 100.0f, 0.0f};
        const float n[3] = {0, 0, 1};
        std::memcpy(base + v * stride, pos, sizeof pos);
        std::memcpy(base + v * stride + 12, n, sizeof n);
        base[v * stride + 27] = 77; // alpha
    }
    p->materials[0].diffuse = 0xFFFFFFFFu;
    p->materials[0].ambient = 0xFFFFFFFFu;
    return p;
}

const uint8_t* colour_of(const Plane& p, int v)
{
    int32_t stride = 0;
    return static_cast<const uint8_t*>(p.get_vertex(&stride)) + v * stride + 24;
}

TEST_F(SceneTest, APointLightAboveAPlaneLightsItsVerticesByDistanceAndFacing)
{
    Scene s;
    SceneSector* sec = add_sector(s, box(-500, -500, -500, 500, 500, 500));
    std::unique_ptr<Plane> p(flat_plane());

    // No usable light: exactly the base colour (red in the low byte).
    sec->light_plane(p.get(), 0x000A0B0Cu);
    EXPECT_EQ(colour_of(*p, 0)[0], 0x0A); // blue
    EXPECT_EQ(colour_of(*p, 0)[1], 0x0B);
    EXPECT_EQ(colour_of(*p, 0)[2], 0x0C); // red
    EXPECT_EQ(colour_of(*p, 0)[3], 77);   // alpha untouched

    Light* l = sec->new_light();
    l->set_type(Light::type_point);
    l->position = {0, 0, 5};
    l->range = 10.0f;
    l->intensity = 0.5f;
    l->colour = {200, 100, 40, 255};
    l->enabled = 1;
    l->forced = 1;
    l->forced_value = 1;
    l->mark_dirty();
    sec->light_plane(p.get(), 0x000A0B0Cu);
    // Half the range straight above: 1.2 x 0.75 x 0.5 = 0.45 of the colour.
    EXPECT_EQ(colour_of(*p, 0)[2], 12 + 90);
    EXPECT_EQ(colour_of(*p, 0)[1], 11 + 45);
    EXPECT_EQ(colour_of(*p, 0)[0], 10 + 18);
    EXPECT_EQ(colour_of(*p, 0)[3], 77);
    // The other corners lie beyond the range: the base colour.
    EXPECT_EQ(colour_of(*p, 3)[2], 12);

    // Saturation at 255; a light that is not static adds nothing.
    l->intensity = 50.0f;
    l->mark_dirty();
    sec->light_plane(p.get(), 0x000A0B0Cu);
    EXPECT_EQ(colour_of(*p, 0)[2], 255);
    l->forced = 0;
    sec->light_plane(p.get(), 0x000A0B0Cu);
    EXPECT_EQ(colour_of(*p, 0)[2], 12);
}

TEST_F(SceneTest, ADirectionalLightBehindTheVerticesAddsNothing)
{
    Scene s;
    SceneSector* sec = add_sector(s, box(-500, -500, -500, 500, 500, 500));
    std::unique_ptr<Plane> p(flat_plane());
    Light* l = sec->new_light();
    l->set_type(Light::type_directional);
    l->pitch = -1.5707963f; // pointing up, from below the plane
    l->intensity = 1.0f;
    l->colour = {255, 255, 255, 255};
    l->enabled = l->forced = l->forced_value = 1;
    l->mark_dirty();
    sec->light_plane(p.get(), 0x00101010u);
    EXPECT_EQ(colour_of(*p, 1)[2], 0x10);
}

} // namespace
