// A tree of 500 dialog objects (20 groups of a group and 23 images) under
// the manager's root: the time of one mouse event routed through it by the
// frame's input pass, and of one frame of the tree drawn and flushed on the
// null device, with its draw calls.
#include "d3d9/NullDevice.h"
#include "dialog/DialogManager.h"
#include "dialog/Ui2dServicesDialog.h"
#include "en/KeyState.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "support/Recording2D.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Builds a dialog tree from descriptions in the global store, then times mouse events routed
// through it and, separately, its drawing. One panel of images is described once and named as
// child by every dialog, so the tree has 20 * (1 + 1 + 23) = 500 objects. Each benchmark holds its
// own Tree, whose destructor clears the manager, store and services that the next one sets up
// again.
constexpr int dialogs = 20;
constexpr int images = 23;

DialogDesc* add_desc(int32_t kind, const std::string& name, int32_t x, int32_t y, int32_t w,
                     int32_t h)
{
    // Defaults go in first, because the flag below is added to theirs. Callers go on adding
    // children through the returned pointer after the store has it.
    auto* d = new DialogDesc;
    d->init_defaults();
    d->kind = kind;
    d->name = dialog_res_sets.intern(name.c_str());
    d->flags |= 0x1000;
    d->offset = {x, y};
    d->size = {w, h};
    d->textures[0][0] = dialog_res_sets.intern("icon");
    d->textures[1][0] = dialog_res_sets.intern("icon_over");
    dialog_res_sets.add_desc(d);
    return d;
}

// The store and the tree; 500 objects.
class Tree
{
public:
    Recording2D rec;
    Texture* sheet = nullptr;

    Tree()
    {
        install_ui2d_services(&ui2d_services_dialog);
        sheet = rec.texture("INTERFACE\\ui.tga", 256, 256);
        dialog_res_sets.init();
        dialog_res_sets.bitmaps.add_entry("icon", "ui.tga", 0, 0, 32, 32);
        dialog_res_sets.bitmaps.add_entry("icon_over", "ui.tga", 32, 0, 64, 32);
        dialog_manager.init();
        for (int i = 0; i < images; ++i)
            add_desc(1, "img" + std::to_string(i), (i % 6) * 30, (i / 6) * 30, 24, 24);
        DialogDesc* panel = add_desc(2, "panel", 10, 10, 190, 130);
        for (int i = 0; i < images; ++i)
            panel->add_child(dialog_res_sets.intern(("img" + std::to_string(i)).c_str()));
        // Five dialogs to a row, 110 apart but 200 wide, so neighbours overlap. Dialog 7 sits at
        // (220, 100).
        for (int i = 0; i < dialogs; ++i) {
            DialogDesc* d =
                add_desc(2, "dlg" + std::to_string(i), (i % 5) * 110, (i / 5) * 100, 200, 150);
            d->add_child(dialog_res_sets.intern("panel"));
            dialog_manager.create_from_desc(d->name, 0);
        }
    }
    ~Tree()
    {
        // This body runs before the members are destroyed, so the sheet is released while rec
        // still exists.
        dialog_manager.clear();
        dialog_res_sets.free();
        texture_mgr.release(sheet);
        install_ui2d_services(nullptr);
    }
};

void RouteMouseEvents(benchmark::State& state)
{
    Tree tree;
    const int events = 10000;
    KeyState keys;
    uint32_t t = 1000;
    for (auto _ : state) {
        int n = 0;
        while (n < events) {
            keys.reset();
            // 32 events a frame: moves across the screen with clicks between.
            for (int k = 0; k < KeyState::max_events && n < events; ++k, ++n) {
                const int32_t x = (n * 37) % 640, y = (n * 53) % 480;
                t += 7;
                // Press and release follow a move with none between them: n = 2 moves to (74,
                // 106), 3 presses, 4 releases. Their own x and y go unused.
                if (n % 8 == 3)
                    keys.push_button(0, true, t);
                else if (n % 8 == 4)
                    keys.push_button(0, false, t);
                else
                    keys.push_move(x, y, t);
            }
            dialog_manager.process(keys);
        }
    }
    state.SetItemsProcessed(state.iterations() * events);
    state.counters["objects"] = double(dialog_manager.object_count());
    // The inverted rate is in seconds per event: 10,000 events in 1 ms of measured time print as
    // 100n.
    state.counters["ns_per_event"] =
        benchmark::Counter(double(state.iterations()) * events,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(RouteMouseEvents)->Unit(benchmark::kMillisecond);

void DrawTree(benchmark::State& state)
{
    Tree tree;
    uint64_t draws = 0;
    for (auto _ : state) {
        dialog_manager.draw();
        // Reset after draw() and read after prepare(), so the counter holds only the draw calls
        // that prepare() makes.
        null_device_reset_stats(tree.rec.device.dev);
        tree.rec.view.prepare();
        draws += null_device_stats(tree.rec.device.dev)->draw_calls;
    }
    state.counters["draw_calls"] = double(draws) / double(state.iterations());
    state.counters["objects"] = double(dialog_manager.object_count());
}
BENCHMARK(DrawTree)->Unit(benchmark::kMicrosecond);

} // namespace
