// The view input's test bench: the world view reset on the null device with
// a 1024 x 768 viewport, camera limits of our own, speeds of 1.5, a 16 ms
// frame, and the global input scripted by hand each frame. Picks get a
// world whose scene is a small CamScene, and units standing in it.
#pragma once

#include "CamSceneKit.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/WheelOwner.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "support/TestFirm.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace vi_test {

constexpr float deg = 0.01745329238474369f;

inline void clear_input()
{
    input.x = 512;
    input.y = 384;
    input.dx = input.dy = input.dz = 0;
    input.right = 0;
    input.arrows = 0;
    input.modifiers = 0;
    input.last_key = 0;
    std::memset(input.key_table, 0, sizeof input.key_table);
    input.ev_mouse = false;
    input.ev_kind = 0;
    for (ButtonRecord& b : input.buttons)
        b = ButtonRecord{};
    dialog_manager.root.buttons[0] = 0;
    wheel_owned_by_interface = 0;
}

class ViewInputTest : public ::testing::Test
{
protected:
    ViewInput vi;
    CameraLimits saved_limits{};
    GameConfigRecord saved_config{};

    void SetUp() override
    {
        saved_limits = camera_limits;
        saved_config = game_settings.cfg;
        display_modes.select(2);                 // 1024 x 768
        game_settings.cfg.mouse_value = 1.5f;    // zoom speed
        game_settings.cfg.camera_input_b = 1.5f; // scroll speed
        game_settings.cfg.camera_input_c = 1.5f; // rotation speed
        game_settings.cfg.camera_input_a = 0.0f; // camera lock
        game_sys.frame_real_time = 16;
        game_sys.frame_game_time = 16;
        CameraLimits& l = camera_limits;
        l.min_pitch = 10 * deg;
        l.max_pitch = 85 * deg;
        l.min_zoom_ext = 600;
        l.max_zoom_ext = 6000;
        l.zoom_rate_ext = 200;
        l.min_zoom_addfirm = 1500;
        l.max_zoom_addfirm = 6000;
        l.min_zoom_int = 400;
        l.max_zoom_int = 2500;
        l.zoom_rate_int = 100;
        l.topdown_min_zoom = 0.2f;
        l.topdown_max_zoom = 4.0f;
        l.topdown_zoom_rate = 0.1f;
        world_view.reset();
        world_view.camera3d->set_viewport(nullptr, nullptr, 0, 0, 1023, 767);
        world_view.view = WorldView::view_overview;
        dialog_manager.root.flags = DialogManager::root_flags;
        clear_input();
    }
    void TearDown() override
    {
        world_view.free_cameras();
        camera_limits = saved_limits;
        game_settings.cfg = saved_config;
        clear_input();
    }

    CamMan& cam() { return *world_view.camera(world_view.current_view()); }
    CameraView target()
    {
        CameraView t{};
        cam().get_target_state(t);
        return t;
    }
    void set_target(const CameraView& t) { cam().init_states(t, t); }
    void use_view(int32_t v, int32_t mode)
    {
        world_view.view = v;
        vi.mode = mode;
    }
};

// A world of one sector whose scene is a CamScene, looked at along +x from
// (-1000, 0, 0): the middle of the screen sees the x axis. Units, floors and
// firms made here go with it.
class PickTest : public ViewInputTest
{
protected:
    cam_test::CamScene cam_scene;
    World world;
    SceneSector* sector = nullptr;
    std::vector<std::unique_ptr<ActorDef>> unit_defs;
    std::vector<std::unique_ptr<Actor>> unit_actors;

    void SetUp() override
    {
        ViewInputTest::SetUp();
        world.scene = &cam_scene.scene;
        world_array.current = &world;
        const Box3 box{{-8000, -8000, -2000}, {8000, 8000, 2000}};
        world.get_sector(world.add_sectors(1))->box = box;
        sector = cam_scene.sector(box);
        look_along_x({0.0f, 0.0f, 0.0f});
    }
    void TearDown() override
    {
        for (auto& a : unit_actors) {
            if (a->sector)
                a->sector->remove_actor(a.get());
            a->deinit();
        }
        if (WorldSector* s = world.get_sector(1))
            s->units = WorldList<Unit>{};
        unit_actors.clear();
        clear_test_units();
        floor_list.free();
        firm_list.clear();
        clear_test_firm_rows();
        world_array.current = nullptr;
        world.scene = nullptr;
        ViewInputTest::TearDown();
    }

    // The current view's target and the 3D camera look at focus along +x.
    void look_along_x(const D3DVECTOR& focus)
    {
        CameraView v = CameraView::defaults();
        v.focus = focus;
        v.distance = 1000.0f;
        set_target(v);
        world_view.camera3d->copy_view(v);
    }

    // A square of side 2 h across the x axis at x, facing the camera.
    static Plane* wall_at(float x, float h = 50.0f, float y = 0.0f)
    {
        return cam_test::make_quads({cam_test::square_across({x, y, 0}, {1, 0, 0}, h)},
                                    {-5000, y, 0}, false);
    }

    // An item actor with a wall mesh at x; its definition's flags.
    Actor& item_at(float x, uint8_t flags = 0, float y = 0.0f)
    {
        const int32_t def = cam_scene.item_def(flags, 0);
        return cam_scene.item_actor(sector, def, wall_at(0.0f, 50.0f), {x, y, 0}, 80.0f);
    }

    // A figure of a square of side 60 facing the camera (sphere of radius 40
    // around its position).
    ActorDef& unit_figure()
    {
        unit_defs.push_back(std::make_unique<ActorDef>());
        const float sphere[4] = {0.0f, 0.0f, 0.0f, 40.0f};
        unit_defs.back()->create_from_plane(wall_at(0.0f, 30.0f), sphere);
        return *unit_defs.back();
    }

    // A unit of type row `row` standing at p with an actor of the figure
    // (a figure of its own without one) in the sector.
    Unit& unit_at(const D3DVECTOR& p, int32_t row = 1, ActorDef* figure = nullptr)
    {
        Unit& u = *new Unit;
        unit_array.append(&u);
        u.init(row, 0);
        u.kind = GameObject::kind_unit;
        u.position = p;
        if (!figure)
            figure = &unit_figure();
        unit_actors.push_back(std::make_unique<Actor>());
        Actor& a = *unit_actors.back();
        a.def = figure;
        a.owner = &u;
        a.build_parts();
        a.set_position(p);
        sector->add_actor(&a);
        u.actor = &a;
        world.get_sector(1)->add_unit(&u);
        return u;
    }
    // A collision shape: kind 0 none, 1 sphere (centre, radius), 2 box (min
    // corner, max corner), 3 cylinder (centre, radius, height).
    struct Shape
    {
        int32_t kind = 0;
        float v[6] = {};
    };
    // Unit rows 1.. with the collision shapes, class 1 each.
    static void unit_rows(const std::vector<Shape>& shapes)
    {
        for (const Shape& s : shapes) {
            UnitRow& r = add_test_unit_row("SHAPE", 1);
            r.collision_type = s.kind;
            for (int i = 0; i < 3; ++i) {
                r.sphere_centre[i] = r.cylinder_centre[i] = r.box_min[i] = s.v[i];
                r.box_max[i] = s.v[3 + i];
            }
            r.sphere_radius = r.cylinder_radius = s.v[3];
            r.cylinder_height = s.v[4];
        }
    }
};

} // namespace vi_test
