// The build browser's fills at 200 classes, 400 types, 4,000 items and
// 1,000 sets with 800 unlocks: a context change refilling the classes, the
// types of a class and the items and sets of a type, beside one bare pass
// over the item and set tables reading class, type, style and flags (the
// refill's goal is at most 4 times that pass and 10 ms). A frame of the
// browser on the pack's own dialog with an item pointed at and its preview
// turning (the goal is at most 0.2 ms for its update and process), and the
// texture list's fill of 1,000 texture rows beside a bare pass over them
// reading surface, class and place codes (at most twice that pass).
#include "FloorBenchWorld.h"
#include "ItemBarePass.h"
#include "PackMenus.h"
#include "build/FloorEdit.h"
#include "firms/Firm.h"
#include "flow/Profile.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "menu/i_itemlistex.h"
#include "menu/i_itemlistex_lists.h"
#include "menu/i_menuset.h"
#include "menu/i_texturelistpanel.h"
#include "support/FrameDriver.h"
#include "tables/FirmDefTables.h"
#include "tables/TextureRes.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace item_browser;
using namespace item_bench;

struct Tables
{
    Tables()
    {
        item_bench::fill_tables();
        firm_res.open();
        firm_res.loaded = 1;
        auto& f = *reinterpret_cast<FirmTypeRow*>(firm_res.firm_type->append(nullptr, 0, 0));
        f.style_flags = 0x2;
        firm_res.firm_type->loaded = 1;
    }
    ~Tables()
    {
        item_bench::free_tables();
        firm_res.unload();
        ObjectRes::destroy_registry();
    }
};

const item_browser::Place place{-2, 1, 1};

void BM_ContextChangeRefill(benchmark::State& state)
{
    Tables tables;
    int32_t out[max_values], it[max_values], st[max_values];
    for (auto _ : state) {
        const int32_t nc = collect_classes(place, out);
        const int32_t c = nc > 0 ? out[nc / 2] : 1;
        const int32_t nt = collect_types(place, c, out);
        int32_t ni = 0, ns = 0;
        collect_items(place, nt > 0 ? out[0] : 1, it, ni, st, ns);
        benchmark::DoNotOptimize(ni + ns);
    }
}
BENCHMARK(BM_ContextChangeRefill)->Unit(benchmark::kMicrosecond);

// The bare pass the refill is measured against.
void BM_BarePassOverItemsAndSets(benchmark::State& state)
{
    Tables tables;
    for (auto _ : state) {
        uint32_t sum = bare_pass_over_items_and_sets();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BarePassOverItemsAndSets)->Unit(benchmark::kMicrosecond);

// The floor bench world's firm of a modern firm type, its one class (5) of
// 40 types offered on floors, three chairs of type 1, and the floor editor
// on its floor.
struct BrowserWorld
{
    FloorBenchWorld world{8, 8};
    std::vector<FirmDefRow> firm_rows = std::vector<FirmDefRow>(1);
    std::vector<FirmTypeRow> firm_types = std::vector<FirmTypeRow>(1);
    FirmTypeRes firm_type_table;
    std::vector<ItemClassRow> class_rows = std::vector<ItemClassRow>(5);
    ItemClassRes class_table;
    FloorEdit editor;
    FloorEdit* saved_editor = view_input.floor_edit;
    int32_t chair = 0;

    BrowserWorld()
    {
        firm_rows[0].firm_type = 1;
        firm_types[0].style_flags = 0x2;
        firm_res.records = reinterpret_cast<uint8_t*>(firm_rows.data());
        firm_res.count = 1;
        firm_type_table.records = reinterpret_cast<uint8_t*>(firm_types.data());
        firm_type_table.count = 1;
        firm_res.firm_type = &firm_type_table;
        world.firm->firm_row = 1;
        for (size_t c = 0; c < class_rows.size(); ++c) {
            class_rows[c].head.number = static_cast<uint16_t>(c + 1);
            std::snprintf(class_rows[c].head.name, sizeof class_rows[c].head.name, "CLASS%zu",
                          c + 1);
        }
        class_rows[4].summary_a = 0x02 | 0x1C;
        class_table.records = reinterpret_cast<uint8_t*>(class_rows.data());
        class_table.count = static_cast<int32_t>(class_rows.size());
        item_res.item_class = &class_table;
        for (ItemTypeRow& t : world.types) {
            t.summary = 0x0F;
            t.number = 1;
        }
        chair = world.def(1, 64.0f, 32.0f);
        world.def(1, 32.0f, 32.0f);
        world.def(1, 32.0f, 64.0f);
        view_input.floor_edit = &editor;
        editor.highlighted_floor = world.floor->number;
        world_view.focus_floor = world.floor->number;
    }
    ~BrowserWorld()
    {
        world_view.focus_floor = 0;
        view_input.floor_edit = saved_editor;
        item_res.item_class = nullptr;
        class_table.records = nullptr;
        class_table.count = 0;
        firm_res.firm_type = nullptr;
        firm_type_table.records = nullptr;
        firm_type_table.count = 0;
        firm_res.records = nullptr;
        firm_res.count = 0;
    }
};

// One frame of the browser while the pointer rests on a chair of list one:
// its update (following the editor, turning the preview) and its process
// (the lists' hover, the pool menu).
void BM_BrowserFrameWithAPointedPreview(benchmark::State& state)
{
    PackMenus pack;
    BrowserWorld w;
    FrameDriver frames;
    ItemListEx& browser = menu_manager.menu_set->item_list_ex;
    menu_manager.show_menu(25);
    browser.choose_class(5);
    browser.choose_type(1);
    const DialogObject* button =
        browser.list_one ? browser.list_one->button(browser.list_one->index_of(w.chair)) : nullptr;
    if (!button) {
        state.SkipWithError("the chair has no button in list one");
        return;
    }
    frames.move((button->rect.x1 + button->rect.x2) / 2, (button->rect.y1 + button->rect.y2) / 2);
    frames.frame();
    if (!browser.menu_a || !browser.menu_a->item_preview || browser.one_hover_item != w.chair) {
        state.SkipWithError("the pointed chair shows no preview");
        return;
    }
    for (auto _ : state) {
        browser.update();
        browser.process();
    }
    state.counters["pointed"] = browser.one_hover_item == w.chair ? 1 : 0;
    menu_manager.hide_menu(25);
}
BENCHMARK(BM_BrowserFrameWithAPointedPreview)->Unit(benchmark::kMicrosecond);

constexpr int32_t texture_rows = 1000;

// 1,000 floor textures, four in five meant for bare floors (the others for
// rooms of kind 7), of classes 0 to 4.
struct TextureRows
{
    std::vector<TextureRow> rows = std::vector<TextureRow>(texture_rows);

    TextureRows()
    {
        for (int32_t i = 0; i < texture_rows; ++i) {
            TextureRow& r = rows[static_cast<size_t>(i)];
            r.head.number = static_cast<uint16_t>(i + 1);
            r.surface = 0;
            r.style = static_cast<uint8_t>(i % 5);
            int16_t codes[TextureRow::room_words] = {};
            codes[0] = i % 5 == 4 ? int16_t(7) : int16_t(room_type_floor);
            std::memcpy(reinterpret_cast<char*>(&r) + offsetof(TextureRow, room_types), codes,
                        sizeof codes);
        }
        texture_res.records = reinterpret_cast<uint8_t*>(rows.data());
        texture_res.count = texture_rows;
    }
    ~TextureRows()
    {
        texture_res.records = nullptr;
        texture_res.count = 0;
    }
};

void BM_TextureListFill(benchmark::State& state)
{
    TextureRows rows;
    TextureListPanel panel;
    panel.selection_code = room_type_floor;
    panel.filter = static_cast<uint8_t>(state.range(0));
    for (auto _ : state) {
        panel.fill();
        benchmark::DoNotOptimize(panel.textures.data());
    }
    state.counters["listed"] = static_cast<double>(panel.textures.size());
}
BENCHMARK(BM_TextureListFill)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The bare pass the fill is measured against.
void BM_BarePassOverTextureRows(benchmark::State& state)
{
    TextureRows rows;
    for (auto _ : state) {
        uint32_t sum = 0;
        for (int32_t n = 1; n <= texture_res.count; ++n)
            if (const TextureRow* r = texture_res.row(n))
                sum += static_cast<uint32_t>(r->surface + r->style + r->allows(room_type_floor));
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BarePassOverTextureRows)->Unit(benchmark::kMicrosecond);

} // namespace
