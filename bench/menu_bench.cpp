// The menus on the null device with the demo pack's stage (b) dialog store
// and the main menu shown: one frame of the menu manager's three passes
// against the dialog manager's own input and draw over the same tree; a
// 256-row scroll list scrolled by a row each frame against moving its space
// and setting its rows' shown flags directly; an open combo box filled with
// 256 texts of 512 bytes and ticked against copying the texts and setting
// them on 256 text objects.
#include "PackMenus.h"
#include "dialog/DialogManager.h"
#include "dialog/DialogSlider.h"
#include "en/KeyState.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "en2d/DialogText.h"
#include "menu/i_combobox.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int rows = 256;

// The pack's dialog store, the menus made from it and the main menu shown;
// a list window and 256 text rows added to the store for the lists.
class Store : public PackMenus
{
public:
    Store()
    {
        menu_manager.show_menu(4);
        add(2, "BenchList", 100, 100, 220, 200,
            {"BenchParent", "BenchSlider", "BenchUp", "BenchDown"});
        add(2, "BenchParent", 0, 0, 200, 200, {"STD_Scroll_Space"});
        add(2, "STD_Scroll_Space", 0, 0, 200, 0, {});
        add(7, "BenchSlider", 200, 20, 20, 160, {});
        add(1, "BenchUp", 200, 0, 20, 20, {});
        add(1, "BenchDown", 200, 180, 20, 20, {});
        add(2, "BenchRow", 0, 0, 200, 20, {"BenchRowText"});
        DialogDesc& text = add(3, "BenchRowText", 0, 0, 200, 20, {});
        text.fonts[0][0] = dialog_res_sets.intern("std_text");
        list = dialog_manager.create_from_desc("BenchList", 0);
    }
    DialogDesc& add(int32_t kind, const char* name, int32_t x, int32_t y, int32_t w, int32_t h,
                    std::initializer_list<const char*> children)
    {
        auto* d = new DialogDesc;
        d->init_defaults();
        d->kind = kind;
        d->name = dialog_res_sets.intern(name);
        d->flags |= 0x1000;
        d->offset = {x, y};
        d->size = {w, h};
        for (const char* c : children)
            d->add_child(dialog_res_sets.intern(c));
        dialog_res_sets.add_desc(d);
        return *d;
    }
    uint32_t control(const char* name) const { return Menu::find_in(list, name); }

    uint32_t list = 0;
};

ListRecord* make_row(Menu&)
{
    auto* r = new NamedRecord;
    r->set_dialog_name("BenchRow");
    r->set_user_data(combo_box_long_texts);
    return r;
}

// One frame of input for the dialogs: the pointer moves over the menu.
void queue_move(uint32_t& t)
{
    key_state.reset();
    key_state.push_move(int32_t(300 + t % 400), 320, t);
    t += 10;
}

void MenuPassesFrame(benchmark::State& state)
{
    Store store;
    uint32_t t = 1000;
    for (auto _ : state) {
        queue_move(t);
        menu_manager.update();
        menu_manager.process();
        menu_manager.tick(nullptr);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(MenuPassesFrame);

void DialogInputAndDrawFrame(benchmark::State& state)
{
    Store store;
    uint32_t t = 1000;
    for (auto _ : state) {
        queue_move(t);
        dialog_manager.process();
        dialog_manager.draw();
        store.rec.view.clear_layers();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DialogInputAndDrawFrame);

void ScrollListRowAFrame(benchmark::State& state)
{
    Store store;
    ScrollList list;
    list.init(make_row, store.control("BenchParent"), store.control("BenchSlider"),
              store.control("BenchUp"), store.control("BenchDown"), 0, 0, 0);
    list.set_row_count(rows);
    DialogSlider* bar = nullptr;
    dialog_manager.find_slider(list.vslider, bar);
    float y = 0.0f;
    for (auto _ : state) {
        y = y >= float((rows - 10) * 20) ? 0.0f : y + 20.0f;
        bar->set_value(0.0f, y);
        list.relayout();
    }
    state.SetItemsProcessed(state.iterations());
    list.clear();
}
BENCHMARK(ScrollListRowAFrame);

void ScrollByHand(benchmark::State& state)
{
    Store store;
    ScrollList list;
    list.init(make_row, store.control("BenchParent"), store.control("BenchSlider"),
              store.control("BenchUp"), store.control("BenchDown"), 0, 0, 0);
    list.set_row_count(rows);
    DialogObject* space = Menu::object_of(list.space);
    std::vector<DialogObject*> row_objects;
    for (ListRecord* r : list.rows)
        row_objects.push_back(Menu::object_of(r->dialog));
    int32_t y = 0;
    for (auto _ : state) {
        y = y <= -(rows - 10) * 20 ? 0 : y - 20;
        space->set_position(0, y);
        for (int i = 0; i < rows; ++i) {
            const int32_t r = i * 20;
            row_objects[size_t(i)]->set_shown_enabled(r >= -y - 20 && r <= -y + 200);
        }
    }
    state.SetItemsProcessed(state.iterations());
    list.clear();
}
BENCHMARK(ScrollByHand);

std::vector<std::string> long_texts()
{
    std::vector<std::string> out;
    for (int i = 0; i < rows; ++i)
        out.emplace_back(512, char('a' + i % 26));
    return out;
}

void ComboBoxLongFillAndTick(benchmark::State& state)
{
    Store store;
    const std::vector<std::string> texts = long_texts();
    ComboBoxLong box;
    box.init(make_row, store.control("BenchParent"), store.control("BenchSlider"),
             store.control("BenchUp"), store.control("BenchDown"));
    int owner = 0;
    for (auto _ : state) {
        box.item_count = 0;
        for (const std::string& t : texts)
            box.add_item(t.c_str());
        box.tick(&owner);
    }
    state.SetItemsProcessed(state.iterations());
    box.clear();
}
BENCHMARK(ComboBoxLongFillAndTick);

void CopyAndSetTextsByHand(benchmark::State& state)
{
    Store store;
    const std::vector<std::string> texts = long_texts();
    ComboBoxLong box; // its rows are the same text objects
    box.init(make_row, store.control("BenchParent"), store.control("BenchSlider"),
             store.control("BenchUp"), store.control("BenchDown"));
    box.set_row_count(rows);
    std::vector<DialogText*> text_objects;
    for (ListRecord* r : box.rows) {
        DialogText* t = nullptr;
        dialog_manager.find_text(static_cast<NamedRecord*>(r)->text_control, t);
        text_objects.push_back(t);
    }
    static char table[rows][combo_box_long_text_size + 1];
    for (auto _ : state) {
        for (int i = 0; i < rows; ++i) {
            std::memcpy(table[i], texts[size_t(i)].data(), 512);
            table[i][512] = 0;
        }
        for (int i = 0; i < rows; ++i)
            text_objects[size_t(i)]->set_text(table[i]);
    }
    state.SetItemsProcessed(state.iterations());
    box.clear();
}
BENCHMARK(CopyAndSetTextsByHand);

} // namespace
