// The build mode's frames on the null device: the item cursor carrying 10
// copies over a 64 x 64 floor of 1,000 items and 20 rooms (and the floor
// checks of such a frame alone, for their share); the room cursor over a
// layout of 40 items and 4 doors; the drawing cursor idle and dragging; the
// floor editor's pick over 5,000 actors in 64 sectors against testing every
// actor; and an item preview's set-up and draw.
#include "RoomBenchWorld.h"

#include "build/CObjectItem.h"
#include "build/CObjectNewLayout.h"
#include "build/CObjectRoom.h"
#include "build/FloorEdit.h"
#include "build/PreviewObject.h"
#include "dialog/DialogManager.h"
#include "en/Input.h"
#include "game/BuildPickScene.h"
#include "support/AllocCount.h"
#include "support/BoxPlane.h"
#include "support/NullSys3D.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int32_t floor_side = 64;

// The floor in a world with a scene, the overview camera over its middle,
// the mouse over the screen's middle and no button down.
struct BuildWorld : RoomBenchWorld
{
    Scene scene;
    World world;
    World* saved_world = nullptr;
    std::vector<std::unique_ptr<ActorDef>> actor_defs;
    std::vector<std::unique_ptr<Actor>> actors;

    BuildWorld() : RoomBenchWorld(floor_side, floor_side)
    {
        floor->build_cell_table();
        world.scene = &scene;
        world.has_scene = 1;
        saved_world = world_array.current;
        world_array.current = &world;
        display_modes.select(2);
        world_view.reset();
        world_view.camera3d->set_viewport(nullptr, nullptr, 0, 0, 1023, 767);
        world_view.view = WorldView::view_overview;
        CameraView v = CameraView::defaults();
        v.focus = {floor->position.x, floor->position.y, 0.0f};
        v.pitch = 1.3f;
        v.distance = 2400.0f;
        world_view.camera(WorldView::view_overview)->init_states(v, v);
        world_view.camera3d->copy_view(v);
        dialog_manager.root.flags = DialogManager::root_flags;
        dialog_manager.root.buttons[0] = dialog_manager.root.buttons[1] = 0;
        input.x = 512, input.y = 384;
        for (ButtonRecord& b : input.buttons)
            b = ButtonRecord{};
    }
    ~BuildWorld()
    {
        for (auto& a : actors)
            a->deinit();
        world_array.current = saved_world;
        world.scene = nullptr;
        world.has_scene = 0;
        world_view.free_cameras();
    }
    // A box of its own for an item that has no model here.
    void lend_actor(Item& it)
    {
        actor_defs.push_back(std::make_unique<ActorDef>());
        const float sphere[4] = {0.0f, 0.0f, 8.0f, 16.0f};
        actor_defs.back()->create_from_plane(box_plane(8.0f, 16.0f), sphere);
        actors.push_back(std::make_unique<Actor>());
        actors.back()->def = actor_defs.back().get();
        actors.back()->build_parts();
        it.actor = actors.back().get();
    }
};

// 20 rooms of a 10 x 10 layout in the floor's upper part, 1,000 standing
// items on the open cells below them.
struct BusyFloor : BuildWorld
{
    int32_t standing = 0;
    int32_t small = 0;

    BusyFloor()
    {
        standing = def(2, 32, 32, {{0, 1}});
        small = def(3, 16, 16);
        Layout& l = layout(10, 10);
        for (int32_t i = 0; i < 8; ++i)
            l.add_item(layout_templ(standing, 1 + i, 4));
        for (int32_t r = 0; r < 20; ++r)
            floor->add_room_from_layout(1 + (r % 5) * 12, 1 + (r / 5) * 11, 0.0f, l.number);
        int32_t placed = 0;
        for (int32_t y = 45; y < floor_side && placed < 1000; ++y)
            for (int32_t x = 0; x < floor_side && placed < 1000; ++x)
                if ((x + y) % 7 != 0 && !(y > 52 && y < 58 && x > 26 && x < 38)) {
                    floor->place_item(floor_templ(standing, x, y), false);
                    ++placed;
                }
        state_items = placed;
    }
    int32_t state_items = 0;
};

void BM_ItemCursorRefreshWithTenCopies(benchmark::State& state)
{
    BusyFloor w;
    CObjectItem c;
    c.set_by_code(&w.world, w.defs[static_cast<size_t>(w.standing - 1)].head.name);
    c.height = w.floor->position.z;
    c.set_floor(w.floor->number);
    Item& base = w.floor_templ(w.standing, 32, 55);
    for (int i = 0; i < 10; ++i) {
        Item& on = w.floor_templ(w.small, 32, 55);
        on.position.x += static_cast<float>(i % 3) * 8.0f;
        on.position.z += 40.0f;
        c.add_relative_item(base, on);
        w.lend_actor(*c.group.back());
    }
    int i = 0;
    for (auto _ : state) {
        // The mouse over the open cells in the middle of the items.
        w.floor->grid_point_to_world(28.5f + static_cast<float>(i % 8), 54.5f + (i / 8) % 3,
                                     base.position.x, base.position.y);
        int32_t sx = 0, sy = 0;
        world_view.camera3d->world_to_screen({base.position.x, base.position.y, 0.0f}, sx, sy);
        input.x = sx, input.y = sy;
        benchmark::DoNotOptimize(c.refresh());
        ++i;
    }
    const int64_t allowed = c.can_place() != 0;
    for (auto& copy : c.group)
        copy->actor = nullptr;
    state.counters["allowed"] = static_cast<double>(allowed);
    state.counters["items"] = w.state_items;
    state.counters["rooms"] = w.floor->room_count();
}
BENCHMARK(BM_ItemCursorRefreshWithTenCopies)->Unit(benchmark::kMicrosecond);

// The floor checks of one such frame: the ghost and its ten copies.
void BM_ItemCursorFloorChecksAlone(benchmark::State& state)
{
    BusyFloor w;
    CObjectItem c;
    c.set_by_code(&w.world, w.defs[static_cast<size_t>(w.standing - 1)].head.name);
    c.set_floor(w.floor->number);
    Item& base = w.floor_templ(w.standing, 32, 55);
    for (int i = 0; i < 10; ++i) {
        Item& on = w.floor_templ(w.small, 32, 55);
        c.add_relative_item(base, on);
        w.lend_actor(*c.group.back());
    }
    c.move_to(base.position.x, base.position.y, 0.0f, 0);
    c.validate();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.can_place());
    for (auto& copy : c.group)
        copy->actor = nullptr;
}
BENCHMARK(BM_ItemCursorFloorChecksAlone)->Unit(benchmark::kMicrosecond);

// A 12 x 10 layout of 36 standing items and 4 doors on its walls.
void BM_RoomCursorValidate(benchmark::State& state)
{
    BuildWorld w;
    const int32_t standing = w.def(2, 32, 32, {{0, 1}});
    // Doors of type 67 stand in the wall line, facing by its open side.
    while (w.types.size() < 67) {
        ItemTypeRow t = w.types.back();
        t.head.number = static_cast<uint16_t>(w.types.size() + 1);
        w.types.push_back(t);
    }
    w.types[66].placement = 'D';
    w.type_table.records = reinterpret_cast<uint8_t*>(w.types.data());
    w.type_table.count = static_cast<int32_t>(w.types.size());
    const int32_t door = w.def(67, 32, 32);
    Layout& l = w.layout(12, 10);
    for (int32_t i = 0; i < 36; ++i)
        l.add_item(w.layout_templ(standing, 1 + i % 10, 1 + (i / 10) * 2));
    for (const auto& [x, y] : {std::pair{3, 0}, {8, 0}, {0, 5}, {11, 5}})
        l.add_item(w.layout_templ(door, x, y));
    CObjectRoom c;
    c.set_layout(l.number, 0);
    c.height = w.floor->position.z;
    c.set_floor(w.floor->number);
    c.move_to(w.floor->position.x, w.floor->position.y, w.floor->position.z, 0);
    c.validate();
    for (auto _ : state)
        c.validate();
    // After the first frame: the allocations of ten frames, and those of
    // the floor's room check alone, which the frame runs once.
    alloc_count::allocations = 0;
    alloc_count::counting = true;
    for (int k = 0; k < 10; ++k)
        c.validate();
    alloc_count::counting = false;
    state.counters["allocs_per_frame"] = static_cast<double>(alloc_count::allocations.load()) / 10;
    alloc_count::allocations = 0;
    alloc_count::counting = true;
    c.can_place();
    alloc_count::counting = false;
    state.counters["check_allocs"] = static_cast<double>(alloc_count::allocations.load());
    state.counters["layout_items"] = l.item_count();
}
BENCHMARK(BM_RoomCursorValidate)->Unit(benchmark::kMicrosecond);

// The drawing cursor's frame: range(0) 0 idle (no button, nothing drawn),
// 1 a drag held still on one rectangle, 2 a drag whose far corner moves
// every frame.
void BM_NewLayoutFrame(benchmark::State& state)
{
    BusyFloor w;
    CObjectNewLayout c;
    c.set_ghost(nullptr);
    c.room_type = RoomBenchWorld::guest;
    c.height = w.floor->position.z;
    c.set_floor(w.floor->number);
    const int64_t kind = state.range(0);
    auto mouse_at_cell = [&](int32_t x, int32_t y) {
        float wx = 0.0f, wy = 0.0f;
        w.floor->grid_point_to_world(x + 0.5f, y + 0.5f, wx, wy);
        world_view.camera3d->world_to_screen({wx, wy, w.floor->position.z}, input.x, input.y);
    };
    input.held[0] = kind != 0;
    mouse_at_cell(20, 48);
    c.refresh();
    int32_t layouts = layout_list.count();
    int32_t changed = 0;
    int i = 0;
    for (auto _ : state) {
        mouse_at_cell(kind == 2 ? 24 + i % 6 : 25, 53);
        benchmark::DoNotOptimize(c.refresh());
        changed += layout_list.count() != layouts;
        layouts = layout_list.count();
        ++i;
    }
    input.held[0] = false;
    // Frames after which the layout list had grown, and its slots then.
    state.counters["list_changed"] = changed;
    state.counters["layout_slots"] = layout_list.count();
}
BENCHMARK(BM_NewLayoutFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The editor's pick, which skips the sectors its ray misses, against
// testing every actor, over a grid of 64 screen points.
void BM_FloorEditPick(benchmark::State& state)
{
    build_pick::PickScene town(8, 5000, 3);
    FloorEdit e;
    const bool every = state.range(0) != 0;
    int i = 0, hits = 0;
    for (auto _ : state) {
        const int32_t x = 64 + (i % 8) * 128, y = 48 + ((i / 8) % 8) * 96;
        GameObject* o =
            every ? build_pick::PickScene::pick_every(town.scene, x, y, GameObject::kind_item)
                  : e.pick_object(x, y, FloorEdit::search_box(), GameObject::kind_item).object;
        hits += o ? 1 : 0;
        benchmark::DoNotOptimize(o);
        ++i;
    }
    state.counters["hit_share"] = static_cast<double>(hits) / i;
}
BENCHMARK(BM_FloorEditPick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// An item preview made, drawn once and released.
void BM_ItemPreviewSetUpAndDraw(benchmark::State& state)
{
    NullSys3D device;
    FloorBenchWorld w(4, 4);
    const int32_t d = w.def(2, 64, 32);
    for (auto _ : state) {
        PreviewObjectItem p;
        p.setup(0, 0, 127, 127, d, false);
        p.draw();
    }
}
BENCHMARK(BM_ItemPreviewSetUpAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
