// The minimap's frame on the null device: a focused 200 x 200 floor with 500
// cells holding units, the cached picture copied into the locked map texture
// and the dots painted over it, against a memcpy of the same 256 KB plus the
// floor's own dot painting timed alone in the same run; the town view's
// frame. The game frame's bars, minimap and help strip on the demo pack's
// dialogs: their update and process passes against the dialog manager's
// input and draw over the same tree.
#include "FloorBenchWorld.h"

#include "d3dx9/D3DX9Tex.h"
#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/KeyState.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "en3d/TexDir.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "firms/Group.h"
#include "floors/FloorGridCell.h"
#include "grounds/Town.h"
#include "menu/i_menuset.h"
#include "menu/i_menusupplier.h"
#include "minimap/i_minimap.h"
#include "support/NullSys3D.h"
#include "support/Recording2D.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int32_t floor_size = 200;
constexpr int32_t unit_cells = 500;

// A dialog store with the minimap's description, its picture a texture of
// the manager, and the floor in focus.
struct MinimapBench
{
    NullSys3D device;
    FloorBenchWorld world{floor_size, floor_size};
    TextureBasic* picture = nullptr;
    MinimapInterface minimap;
    int32_t saved_focus = world_view.focus_floor;

    MinimapBench()
    {
        install_ui2d_services(&ui2d_services_dialog);
        dialog_res_sets.init();
        dialog_manager.init();
        add(2, "MinimapInterface", 0, 0, 300, 300, {"MiniMap"});
        add(2, "MiniMap", 10, 10, 200, 200, {"MiniMap_Map"});
        add(1, "MiniMap_Map", 0, 0, 100, 100, {});
        picture = texture_mgr.create_basic();
        picture->set_name("INTERFACE\\benchmap");
        IDirect3DTexture9* t = nullptr;
        if (D3DXCreateTexture(sys3d.device, 8, 8, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &t) ==
                D3D_OK &&
            t) {
            picture->adopt(t, Texture::kind_plain);
            t->Release();
        }
        dialog_res_sets.bitmaps.add_entry("BenchMapPic", "benchmap", 0, 0, 8, 8);
        TestRandom random(65);
        for (int32_t i = 0; i < unit_cells; ++i)
            world.floor
                ->get_grid_cell(int32_t(random.below(floor_size)),
                                int32_t(random.below(floor_size)))
                ->raise(FloorGridCell::units);
        world_view.focus_floor = world.floor->number;
        minimap.create(0);
        if (DialogObject* image = Menu::object_of(minimap.map_image))
            image->set_texture("BenchMapPic");
    }
    ~MinimapBench()
    {
        minimap.release();
        world_view.focus_floor = saved_focus;
        texture_mgr.release(picture);
        dialog_manager.clear();
        dialog_res_sets.free();
        install_ui2d_services(nullptr);
    }
    void add(int32_t kind, const char* name, int32_t x, int32_t y, int32_t w, int32_t h,
             std::initializer_list<const char*> children)
    {
        auto* d = new DialogDesc;
        d->init_defaults();
        d->kind = kind;
        d->name = dialog_res_sets.intern(name);
        d->flags = 0x062012F6;
        d->offset = {x, y};
        d->size = {w, h};
        for (const char* c : children)
            d->add_child(dialog_res_sets.intern(c));
        if (!dialog_res_sets.add_desc(d))
            delete d;
    }
};

void BM_MinimapFloorFrame(benchmark::State& state)
{
    MinimapBench b;
    b.minimap.draw_map();
    if (!b.minimap.texture_replaced) {
        state.SkipWithError("no map texture on the null device");
        return;
    }
    for (auto _ : state) {
        b.minimap.draw_map();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MinimapFloorFrame);

// The yardstick: the same 256 KB copied and the floor's dots painted alone.
void BM_MinimapYardstick(benchmark::State& state)
{
    FloorBenchWorld world(floor_size, floor_size);
    TestRandom random(65);
    for (int32_t i = 0; i < unit_cells; ++i)
        world.floor
            ->get_grid_cell(int32_t(random.below(floor_size)), int32_t(random.below(floor_size)))
            ->raise(FloorGridCell::units);
    std::vector<uint32_t> from(256 * 256, 0x11223344u), to(256 * 256);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * 4);
        world.floor->draw_unit_dots(to.data(), 256 * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MinimapYardstick);

// The town view: the town's map of a 60 km world painted and copied.
void BM_MinimapTownFrame(benchmark::State& state)
{
    MinimapBench b;
    world_view.focus_floor = 0;
    world_array.init_state();
    const int32_t w = world_array.add_new();
    world_array.get(w)->bounds.max = {60000.0f, 60000.0f, 0.0f};
    Town* town = town_array.add_empty();
    town->world = w;
    const int32_t saved_current = town_array.current;
    town_array.current = town_array.count(); // entering would load its map
    b.minimap.draw_map();
    for (auto _ : state) {
        b.minimap.draw_map();
        benchmark::ClobberMemory();
    }
    town_array.current = saved_current;
    town_array.clear();
    world_array.free_all();
}
BENCHMARK(BM_MinimapTownFrame)->Unit(benchmark::kMillisecond);

// The pack's dialogs, the menus made and the game's bars shown over a
// player's group and a firm of two floors in focus.
struct HudPack
{
    Recording2D rec{2};
    ScopedChdir here{TAVRIN_PACK_DIR};
    FloorBenchWorld world{40, 30};
    int32_t saved_focus = world_view.focus_floor;

    HudPack()
    {
        tex_dir.init();
        texture_mgr.init(); // the pack's interface folders, as the game scans them
        texture_mgr.mip_levels = 1;
        install_ui2d_services(&ui2d_services_dialog);
        install_menu_services(&menu_supplier);
        dialog_res_sets.load();
        dialog_manager.init();
        group_list.player_group_number = group_list.add_new("Player", "PL", 250000.0f);
        auto* upper = new Floor();
        const int32_t n = add_test_floor(upper);
        upper->firm = world.firm->number;
        upper->level = 2;
        world.firm->add_floor(n);
        world_view.focus_floor = world.floor->number;
        menu_manager.init();
        for (int n : {16, 18, 20})
            menu_manager.show_menu(n);
    }
    ~HudPack()
    {
        menu_manager.release();
        dialog_manager.clear();
        dialog_res_sets.free();
        group_list.clear();
        group_list.player_group_number = 0;
        world_view.focus_floor = saved_focus;
        install_menu_services(nullptr);
        install_ui2d_services(nullptr);
        texture_mgr.free();
        tex_dir.free();
    }
};

void queue_move(uint32_t& t)
{
    key_state.reset();
    key_state.push_move(int32_t(300 + t % 400), 700, t);
    t += 10;
}

void BM_HudPassesFrame(benchmark::State& state)
{
    HudPack pack;
    MenuSet& set = *menu_manager.menu_set;
    uint32_t t = 1000;
    for (auto _ : state) {
        queue_move(t);
        set.top_menu.update();
        set.bottom_menu.update();
        set.minimap.update();
        set.help_message_menu.update();
        set.top_menu.process();
        set.bottom_menu.process();
        set.minimap.process();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HudPassesFrame);

void BM_HudDialogInputAndDraw(benchmark::State& state)
{
    HudPack pack;
    uint32_t t = 1000;
    for (auto _ : state) {
        queue_move(t);
        dialog_manager.process();
        dialog_manager.draw();
        pack.rec.view.clear_layers();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HudDialogInputAndDraw);

} // namespace
