// A world view reset on the null device with no world, and helpers that
// make the floors, firms, units and places its operations read. Every
// list the helpers fill is emptied again on tear-down.
#pragma once

#include "build/FloorEdit.h"
#include "en/GameClock.h"
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en3d/GameObject.h"
#include "firms/FirmList.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/Place.h"
#include "rooms/Layout.h"
#include "support/RecordingServices.h"
#include "support/TestFirm.h"
#include "support/TestFloor.h"
#include "support/TestRoom.h"
#include "support/TestUnits.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class WorldViewTest : public ::testing::Test
{
protected:
    RecordingServices services;
    CameraLimits saved_limits = camera_limits;
    uint32_t saved_frame = game_sys.frame_real_time;
    float saved_minute = game_clock.minute;
    int32_t saved_distance = game_settings.cfg.view_distance;

    void SetUp() override
    {
        game_settings.cfg.view_distance = 8000;
        game_sys.frame_real_time = 20;
        game_clock.minute = 720.0f;
        world_view.reset();
        ASSERT_EQ(world_view.ready, 1);
    }
    void TearDown() override
    {
        world_view.free_cameras();
        view_input.free_tools();
        delete view_input.floor_edit; // a test may have made one itself
        view_input.floor_edit = nullptr;
        view_input.mode = 0;
        clear_test_units();
        floor_list.free();
        firm_list.clear();
        free_test_rooms();
        clear_test_firm_rows();
        place_list.clear();
        camera_limits = saved_limits;
        game_sys.frame_real_time = saved_frame;
        game_clock.minute = saved_minute;
        game_settings.cfg.view_distance = saved_distance;
        object_view_distances = {};
    }

    static CamMan& view_camera(int32_t v) { return *world_view.camera(v); }
    static CamMan& current() { return *world_view.camera(world_view.current_view()); }
    // Makes the current view's target and record shown now the same.
    static void jump_to(const CameraView& v) { current().init_states(v, v); }
    static CameraView target() { return current().target; }

    static Floor& add_floor(int32_t firm, int32_t kind, int32_t columns, int32_t rows)
    {
        // Kind 0 a storey, 1 an outdoor floor, 2 the land.
        Floor* made = kind == 0 ? new Floor() : kind == 1 ? new OutdoorFloor() : new FloorLand();
        Floor& f = *floor_list.get(add_test_floor(made));
        f.firm = firm;
        set_test_floor_grid(f, columns, rows);
        return f;
    }
    static Firm& add_firm(int32_t type_code, int32_t town)
    {
        Firm& f = *firm_list.get(firm_list.append(new Firm()));
        set_test_firm_type(f, type_code);
        f.town = town;
        return f;
    }
    static Unit& add_unit(float x, float y, float z, int32_t floor)
    {
        Unit& u = add_test_unit_of_class();
        u.kind = GameObject::kind_unit;
        u.position = {x, y, z};
        u.floor = floor;
        return u;
    }
    // The menus hidden since the log was last cleared, in order.
    std::vector<std::string> hidden_menus() const
    {
        std::vector<std::string> out;
        for (const auto& [call, text] : services.log.texts)
            if (call == "menu.hide")
                out.push_back(text);
        return out;
    }
};
