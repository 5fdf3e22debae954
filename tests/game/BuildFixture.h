// The build mode's bench: the room fixture's firm, group, room kinds and a
// 10 x 10 floor in a world with a scene, the world view's overview camera looking down on
// the floor at a 1024 x 768 viewport, the floor the focus floor, the
// player's group the firm's, and the mouse and the root dialog's click bits
// scripted by the test. Items made pickable get an upward quad of their
// own as their actor.
#pragma once

#include "CamSceneKit.h"
#include "RoomViewFixture.h"

#include "build/CObject.h"
#include "build/CObjectItem.h"
#include "build/FloorEdit.h"
#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/Input.h"
#include "en3d/Camera.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace build_test {

inline const char* const build_keys[] = {"NoCash",          "DeleteItem",      "AdjustItem",
                                         "selectFloorArea", "ClickRoomAdjust", "ResizeRoom",
                                         "DeleteRoom",      "RoomNoCash",      "RoomAreaNoCash",
                                         "AddRoom",         "NewLayoutArea",   "ResizeRoomArea"};

class BuildFixture : public room_view_test::RoomViewFixture
{
public:
    World* saved_world = nullptr;
    std::vector<std::unique_ptr<ActorDef>> defs;
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<Item*> lent_items;
    std::vector<ItemSetRow> set_rows; // lent to the set table

    void SetUp() override
    {
        RoomViewFixture::SetUp();
        set_test_floor_grid(*floor, 10, 10);
        floor->build_cell_table();
        for (const char* key : build_keys) {
            const std::string text = std::string(key) + "|%1s";
            dialog_res_sets.texts.collection.add("HELPMESSAGE", key, text.c_str(),
                                                 static_cast<int32_t>(text.size()));
        }
        group_list.player_group_number = group->number;
        group->cash = 1000.0f;
        saved_world = world_array.current;
        world_array.current = &world;
        display_modes.select(2);
        world_view.reset();
        world_view.camera3d->set_viewport(nullptr, nullptr, 0, 0, 1023, 767);
        world_view.view = WorldView::view_overview;
        look_from_above(0.0f);
        world_view.focus_floor = floor->number;
        dialog_manager.root.flags = DialogManager::root_flags;
        clear_mouse();
    }
    void TearDown() override
    {
        delete view_input.floor_edit;
        view_input.floor_edit = nullptr;
        for (Item* it : lent_items)
            it->actor = nullptr;
        for (auto& a : actors) {
            if (a->sector)
                a->sector->remove_actor(a.get());
            a->deinit();
        }
        actors.clear();
        defs.clear();
        world_array.current = saved_world;
        group_list.player_group_number = 0;
        clear_mouse();
        if (!set_rows.empty()) {
            item_set_res.records = nullptr;
            item_set_res.count = 0;
        }
        RoomViewFixture::TearDown();
    }

    // The set table lent one row, "PAIR": two of the item side by side,
    // 2 x 1 cells.
    void lend_pair_set(int32_t def) { lend_pair_sets(def, {{"PAIR", 0}}); }
    // The set table lent such a row for each name, of its set kind.
    void lend_pair_sets(int32_t def, const std::vector<std::pair<const char*, int32_t>>& sets)
    {
        set_rows.assign(sets.size(), ItemSetRow{});
        for (size_t i = 0; i < sets.size(); ++i) {
            ItemSetRow& r = set_rows[i];
            r.head.number = static_cast<uint16_t>(i + 1);
            std::snprintf(r.head.name, sizeof r.head.name, "%s", sets[i].first);
            r.type_id = sets[i].second;
            r.width = 2, r.height = 1;
            r.member_count = 2;
            r.members[0].def = def;
            r.members[1].def = def, r.members[1].x = 1;
        }
        item_set_res.records = reinterpret_cast<uint8_t*>(set_rows.data());
        item_set_res.count = static_cast<int32_t>(set_rows.size());
    }
    FloorRow& floor_row() { return lent.rows[static_cast<size_t>(floor->row - 1)]; }
    // The overview camera and the 3D camera above the floor's centre,
    // looking down steeply, the view turned by heading (radians).
    void look_from_above(float heading)
    {
        CameraView v = CameraView::defaults();
        v.focus = {floor->position.x, floor->position.y, 0.0f};
        v.heading = heading;
        v.pitch = 1.3f;
        v.distance = 900.0f;
        world_view.camera(world_view.current_view())->init_states(v, v);
        world_view.camera3d->copy_view(v);
    }
    static void clear_mouse()
    {
        input.x = 512, input.y = 384;
        input.modifiers = 0;
        input.ev_char = 0;
        for (ButtonRecord& b : input.buttons)
            b = ButtonRecord{};
        input.held[0] = input.held[1] = false;
        dialog_manager.root.buttons[0] = 0;
        dialog_manager.root.buttons[1] = 0;
    }
    // The mouse, and the left button's press, over the world point.
    void mouse_at(float x, float y, float z = 0.0f)
    {
        int32_t sx = 0, sy = 0;
        ASSERT_TRUE(world_view.camera3d->world_to_screen({x, y, z}, sx, sy));
        input.x = sx, input.y = sy;
        input.buttons[0].press_x = sx, input.buttons[0].press_y = sy;
    }
    // The mouse over the centre of cell (cx, cy) of the floor.
    void mouse_at_cell(int32_t cx, int32_t cy)
    {
        float x = 0.0f, y = 0.0f;
        floor->grid_point_to_world(static_cast<float>(cx) + 0.5f, static_cast<float>(cy) + 0.5f, x,
                                   y);
        mouse_at(x, y, floor->position.z);
    }
    // The floor made w x h cells, the camera above its new centre.
    void resize_floor(int32_t w, int32_t h)
    {
        floor->free_cell_table();
        set_test_floor_grid(*floor, w, h);
        floor->build_cell_table();
        look_from_above(0.0f);
    }
    static void root_bits(uint32_t left, uint32_t right = 0)
    {
        dialog_manager.root.buttons[0] = left;
        dialog_manager.root.buttons[1] = right;
    }
    static void quick_click() { root_bits(DialogObject::bits_quick); }
    static void double_click() { root_bits(DialogObject::bits_double); }
    static void right_click() { root_bits(0, DialogObject::bits_quick); }
    static void no_click() { root_bits(0); }

    FloorEdit& edit()
    {
        if (!view_input.floor_edit)
            view_input.floor_edit = new FloorEdit();
        return *view_input.floor_edit;
    }
    // A plain standing item type and a definition of it, sx x sy units.
    int32_t standing_def(int32_t type_id, float sx = 32.0f, float sy = 32.0f, int32_t cost = 0,
                         char letter = 'G')
    {
        type(type_id, 1, letter);
        return def(type_id, sx, sy, 40.0f, cost);
    }
    const char* code_of(int32_t d) const { return item_res.row(d)->head.name; }
    // The item under an upward square of its own, in the world's sector;
    // the fixture keeps the actor. given_away: the item may go before the
    // fixture does (a removal), so its slot is not emptied at the end.
    void make_pickable(Item& it, bool given_away = false, float half = 14.0f)
    {
        it.kind = GameObject::kind_item;
        it.actor = square_actor(it, it.position.x, it.position.y, 10.0f, half);
        if (!given_away)
            lent_items.push_back(&it);
    }
    // An upward square of the owner's, 2 half wide around (x, y) at height
    // z, in the world's sector; the fixture keeps it.
    Actor* square_actor(GameObject& owner, float x, float y, float z, float half)
    {
        const cam_test::Quad q{{{x - half, y - half, z},
                                {x + half, y - half, z},
                                {x + half, y + half, z},
                                {x - half, y + half, z}}};
        Plane* p = cam_test::make_quads({q}, {x, y, 2000.0f}, true);
        defs.push_back(std::make_unique<ActorDef>());
        const float sphere[4] = {x, y, z, 2.0f * half};
        defs.back()->create_from_plane(p, sphere);
        auto* a = new Actor();
        a->def = defs.back().get();
        a->owner = &owner;
        a->build_parts();
        outdoor->add_actor(a);
        actors.emplace_back(a);
        return a;
    }
    // The actor lent to the item taken back out of the scene.
    void unpick(Item& it)
    {
        for (auto& a : actors)
            if (a.get() == it.actor && a->sector)
                a->sector->remove_actor(a.get());
        it.actor = nullptr;
    }
    // One frame of the view input's build step.
    static int32_t frame() { return view_input.floor_edit->on_click(); }
};

} // namespace build_test
