// The manager makes every kind of dialog object from its description, finds
// it by its kind only, draws and routes events to it, and deletes it
// through the base with whatever the kind owns.
#include "dialog/DialogBarChart.h"
#include "dialog/DialogBarGraph.h"
#include "dialog/DialogLine.h"
#include "dialog/DialogLineGraph.h"
#include "dialog/DialogManager.h"
#include "dialog/DialogModel.h"
#include "dialog/DialogPieChart.h"
#include "dialog/DialogProgressBar.h"
#include "dialog/DialogQuad.h"
#include "dialog/DialogSlider.h"
#include "dialog/DialogTextScroll.h"
#include "dialog/DialogTrace.h"

#include "DialogKindsFixture.h"
#include "en2d/DialogDesc.h"
#include "support/Recording2D.h"

#include <gtest/gtest.h>

namespace {

using namespace dialog_kinds;

// Whether each typed find answers for the id, in kind order 4..15.
std::vector<bool> finds(const DialogManager& m, uint32_t id)
{
    // These serve only as out-parameters. Their values are not read, so they need no initial
    // value.
    DialogTextScroll* a;
    DialogModel* b;
    DialogTrace* c;
    DialogSlider* d;
    DialogProgress* e;
    DialogPieChart* f;
    DialogBarChartH* g;
    DialogBarChartV* h;
    DialogBarGraph* i;
    DialogLineGraph* j;
    DialogLine* k;
    DialogQuad* l;
    // Element k - 4 belongs to kind k, so the order of the calls must follow the kind numbers:
    // find_slider, for kind 7, is element 3.
    return {m.find_text_scroll(id, a), m.find_model(id, b),       m.find_trace(id, c),
            m.find_slider(id, d),      m.find_progress(id, e),    m.find_pie_chart(id, f),
            m.find_bar_chart_h(id, g), m.find_bar_chart_v(id, h), m.find_bar_graph(id, i),
            m.find_line_graph(id, j),  m.find_line(id, k),        m.find_quad(id, l)};
}

TEST(DialogKindsTest, TheManagerMakesFindsDrawsAndRemovesEveryKind)
{
    // The recording has to run before the loop, because the draw calls below need a started 2D
    // view to draw into.
    Recording2D rec;
    ASSERT_EQ(rec.started, 1);
    dialog_manager.init();
    for (int32_t kind = 4; kind <= 15; ++kind) {
        SCOPED_TRACE(kind);
        DialogDesc d;
        d.kind = kind;
        // Without the mouse flag the object would let the pointer events below pass.
        d.flags |= DialogObject::flag_mouse;
        d.size = {120, 60};
        d.offset = {10, 20};
        if (kind == DialogModel::kind_model)
            d.actorModel = nullptr; // no model: no file to read
        const uint32_t id = dialog_manager.create_desc_in_root(d);
        ASSERT_NE(id, 0u);
        DialogObject* o = nullptr;
        ASSERT_TRUE(dialog_manager.find(id, o));
        EXPECT_EQ(o->get_kind(), kind);
        EXPECT_EQ(o->rect.x1, 10);
        // The far edge is the offset plus the full height, 20 + 60, so it lies one past the last
        // row.
        EXPECT_EQ(o->rect.y2, 80);
        // Exactly one typed find may answer for the id. A second answer would hand out the object
        // as a pointer to a class it is not.
        const std::vector<bool> got = finds(dialog_manager, id);
        for (int32_t k = 4; k <= 15; ++k)
            EXPECT_EQ(got[size_t(k - 4)], k == kind) << "find of kind " << k;
        // A frame: events over it, then the draw pass.
        o->on_mouse_move(move(40, 40, 50, 50));
        o->on_mouse_down(down(50, 50));
        o->on_mouse_up(up(50, 50));
        dialog_manager.draw();
        dialog_manager.remove(id);
        // remove has deleted what o points to, so only the answer counts here and o must not be
        // followed.
        EXPECT_FALSE(dialog_manager.find(id, o));
    }
    // dialog_manager is global and outlives the test, so it is emptied before the next test calls
    // init.
    dialog_manager.clear();
}

TEST(DialogKindsTest, ExtremeDescriptionNumbersNeverBreakAKind)
{
    // What a description file may hold: any int32 offset and size, any
    // int16 border, value, page, limits and bar sizes.
    const struct
    {
        const char* what;
        // The smallest int32 is written as -2147483647 - 1 because 2147483648 does not fit an int
        // before the minus applies. In the "int32 extremes" row an offset plus a size is
        // 4294967294, beyond what an int32 holds.
        DialogDesc::Point offset, size, offset2, size2;
        DialogDesc::Border border, border2;
    } cases[] = {
        {"negative size", {0, 0}, {-300, -200}, {5, 5}, {5, 5}, {0, 0, 0, 0}, {0, 0, 100, 100}},
        {"borders wider than the object",
         {10, 10},
         {20, 20},
         {0, 0},
         {0, 0},
         {30000, 30000, 30000, 30000},
         {-32768, -32768, 32767, 32767}},
        {"negative borders and bar sizes",
         {0, 0},
         {100, 50},
         {-7, -7},
         {-5, -5},
         {-32768, -32768, -32768, -32768},
         {-32768, -32768, -32768, -32768}},
        {"large offsets and sizes",
         {1000000, -1000000},
         {1000000, 1000000},
         {1000000, -1000000},
         {1000000, 1000000},
         {1, 1, 1, 1},
         {32767, 32767, -32768, -32768}},
        {"int32 extremes",
         {2147483647, -2147483647 - 1},
         {2147483647, 2147483647},
         {2147483647, -2147483647 - 1},
         {2147483647, -2147483647 - 1},
         {1, 1, 1, 1},
         {32767, 32767, -32768, -32768}},
        {"zero everything", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    Recording2D rec;
    ASSERT_EQ(rec.started, 1);
    dialog_manager.init();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int32_t kind = 4; kind <= 15; ++kind) {
            SCOPED_TRACE(kind);
            DialogDesc d;
            d.kind = kind;
            d.flags |= DialogObject::flag_mouse;
            d.offset = c.offset;
            d.size = c.size;
            d.offset2 = c.offset2;
            d.size2 = c.size2;
            d.border = c.border;
            d.border2 = c.border2;
            DialogDescExtra& x = d.make_extra();
            // The sets of the extra record get the case's border as well, so a kind that takes its
            // border from there meets the same numbers.
            for (auto& b : x.ex_borders)
                b = {c.border.left, c.border.top, c.border.right, c.border.bottom};
            const uint32_t id = dialog_manager.create_desc_in_root(d);
            DialogObject* o = nullptr;
            // Besides this find nothing is checked by value: a case passes when the steps below
            // run through without a crash or a sanitizer report.
            ASSERT_TRUE(dialog_manager.find(id, o));
            o->on_mouse_move(move(0, 0, 50, 50));
            o->on_mouse_down(down(50, 50));
            // The button is still down, so this is a drag that leaves the screen far to the right
            // and above. The release comes out there too.
            o->on_mouse_move(move(50, 50, 5000, -5000, 1010));
            o->on_mouse_up(up(5000, -5000));
            // The layout is worked out a second time, now from whatever state the drag has left,
            // and then drawn and written back to a description.
            o->relayout();
            dialog_manager.draw();
            DialogDesc out;
            o->get_desc(out);
            dialog_manager.remove(id);
        }
    }
    dialog_manager.clear();
}

TEST(DialogKindsTest, ClearDeletesKindsWithTheirDataThroughTheBase)
{
    Recording2D rec;
    ASSERT_EQ(rec.started, 1);
    dialog_manager.init();
    DialogDesc d;
    d.kind = DialogLineGraph::kind_line_graph;
    d.size = {100, 50};
    const uint32_t id = dialog_manager.create_desc_in_root(d);
    DialogLineGraph* g = nullptr;
    ASSERT_TRUE(dialog_manager.find_line_graph(id, g));
    const float v[] = {1, 2, 3, 4};
    // The data is given to the graph so that it has something of its own to free when clear
    // deletes it through the base class.
    g->set_data(v, 4, 0, 4);
    d.kind = DialogBarGraph::kind_bar_graph;
    DialogBarGraph* b = nullptr;
    // Only the kind has changed in d, so the bar graph gets the same 100 x 50 size. The new id
    // goes straight into the typed find, which fails if creation did.
    ASSERT_TRUE(dialog_manager.find_bar_graph(dialog_manager.create_desc_in_root(d), b));
    b->set_values(v, 4, 0);
    // The sanitizer's leak check holds what the kinds allocated.
    dialog_manager.clear();
}

} // namespace
