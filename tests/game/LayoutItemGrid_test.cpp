// While a reader places many items, a layout's item checks look only at the
// items its grid finds near each new one. Over seeded random layouts of
// overlapping, touching, turned, shifted and out-of-bounds items, of every
// placement letter and with removals between the checks, they accept and
// refuse exactly what the scan of every item does, with the same help text.
#include "RoomFixture.h"

#include "support/TestRandom.h"

#include "items/ItemArray.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using room_test::quarter;
using room_test::RoomFixture;

class LayoutItemGridTest : public RoomFixture
{
protected:
    std::vector<int32_t> defs;

    void SetUp() override
    {
        RoomFixture::SetUp();
        // Type 1 is checked with wall and ceiling items, class 12 with wall
        // items, type 82 with ceiling items, type 8 with neither; the
        // letters cover floor, ceiling, wall, door, wall-inset and other
        // items.
        const struct
        {
            int32_t type, item_class;
            char letter;
        } types[] = {{1, 5, 'G'}, {2, 12, 'G'}, {3, 7, 'C'},  {4, 8, 'W'}, {5, 9, 'D'},
                     {6, 9, 'O'}, {7, 9, 'I'},  {82, 9, 'G'}, {8, 9, 'G'}};
        // Footprints in world units, tops (0: flat, so not standing) and
        // bottoms.
        const struct
        {
            float sx, sy, top, bottom;
        } shapes[] = {{32, 32, 40, 0}, {64, 32, 0, 0},  {16, 48, 40, 10},
                      {96, 96, 0, 0},  {32, 64, -1, 0}, {8, 8, 40, 0}};
        for (const auto& t : types) {
            type(t.type, t.item_class, t.letter);
            for (const auto& s : shapes) {
                const int32_t d = def(t.type, s.sx, s.sy, s.top);
                tables.defs[static_cast<size_t>(d - 1)].box[2] = s.bottom;
                defs.push_back(d);
            }
        }
    }

    Item& random_templ(TestRandom& r, const Layout& l)
    {
        const int32_t d = defs[r.below(static_cast<uint32_t>(defs.size()))];
        // Half of them crowd the first columns, so that long layouts fill too.
        const int32_t x1 = r.range(-3, (r.coin() ? std::min(l.width, 30) : l.width) + 1);
        const int32_t y1 = r.range(-3, l.height + 1);
        const int32_t x2 = x1 + r.range(0, 2), y2 = y1 + r.range(0, 2);
        Item& t = layout_templ(d, x1, y1, x2, y2, r.range(0, 3), r.below(4) == 0 ? 1 : 0);
        switch (r.below(8)) {
        case 0:
            t.angle1 = r.real(0.0f, 4 * quarter); // between the quarters
            break;
        case 1:
        case 4:
            // Standing cells away from its own rectangle.
            t.position.x += r.real(-120.0f, 120.0f);
            t.position.y += r.real(-120.0f, 120.0f);
            break;
        case 2:
            t.position.x = r.real(-1.0e6f, 1.0e6f); // far from its cells
            break;
        case 3:
            // Touching the last cell's edge exactly.
            t.position.x = static_cast<float>(32 * r.range(0, l.width));
            break;
        default:
            break;
        }
        return t;
    }

    struct Outcome
    {
        bool accepted;
        std::string help;
    };
    static Outcome check(Layout& l, Item& it, bool skip_kind, bool relaxed)
    {
        game.set_help_text(nullptr);
        const bool ok = l.check_item_position(it, 0, skip_kind, relaxed);
        return {ok, game.help_text};
    }

    // Layouts a and b hold the same items; b keeps a grid throughout.
    void compare(int32_t w, int32_t h, uint32_t seed, int32_t steps)
    {
        TestRandom r(seed);
        Layout& a = layout(guest, w, h);
        Layout& b = layout(guest, w, h);
        const Layout::BulkPlacement placing(&b);
        int32_t accepted = 0, refused = 0;
        std::map<std::string, int32_t> keys;
        for (int32_t step = 0; step < steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const bool skip_kind = r.coin(), relaxed = r.below(5) == 0;
            if (a.item_count() > 0 && r.below(10) == 0) {
                // An item of the layout checked in its own place.
                const int32_t k = r.range(1, a.item_count());
                const Outcome full = check(a, *a.get_item(k), skip_kind, relaxed);
                const Outcome near = check(b, *b.get_item(k), skip_kind, relaxed);
                EXPECT_EQ(near.accepted, full.accepted);
                EXPECT_EQ(near.help, full.help);
                continue;
            }
            if (a.item_count() > 0 && r.below(30) == 0) {
                const int32_t k = r.range(1, a.item_count());
                a.remove_item(*a.get_item(k));
                b.remove_item(*b.get_item(k));
                continue;
            }
            Item& t = random_templ(r, a);
            const Outcome full = check(a, t, skip_kind, relaxed);
            const Outcome near = check(b, t, skip_kind, relaxed);
            EXPECT_EQ(near.accepted, full.accepted)
                << "at " << t.rect_x1 << "," << t.rect_y1 << " def " << t.def_number;
            EXPECT_EQ(near.help, full.help);
            (full.accepted ? accepted : refused) += 1;
            ++keys[help_key()];
            // Refused ones are placed too now and then, so that items overlap.
            if (full.accepted || r.below(3) == 0) {
                Item* in_a = item_array.get(a.add_item(t));
                Item* in_b = item_array.get(b.add_item(t));
                if (in_a && in_b && r.below(8) == 0)
                    in_a->picked_up = in_b->picked_up = 1;
            }
        }
        ASSERT_EQ(a.item_count(), b.item_count());
        // The draws reach every refusal of the scans, and acceptance.
        EXPECT_GT(accepted, steps / 20);
        EXPECT_GT(refused, steps / 20);
        for (const char* key : {"AnotherObject", "WallIBlockFloorI", "BlockItemOnWall"})
            EXPECT_GT(keys[key], 0) << key;
    }
};

TEST_F(LayoutItemGridTest, ASmallLayoutInOneBucketOrFew)
{
    compare(12, 9, 11, 500);
}

TEST_F(LayoutItemGridTest, AHallOfManyBuckets)
{
    compare(80, 60, 23, 1000);
}

TEST_F(LayoutItemGridTest, ALongNarrowLayoutWithWideBuckets)
{
    compare(4096, 6, 37, 600);
}

// Asked again at the same cells and position, an item of a footprint five
// cells wide reaches further than the one before it, and one moved reaches
// from its new place: the grid finds what the scan of every item finds.
TEST_F(LayoutItemGridTest, TheSamePlaceAskedWithAnotherFootprintOrMoved)
{
    const int32_t narrow = defs[1]; // flat, 64 x 32
    const int32_t broad = def(1, 320, 32, 0);
    Layout& a = layout(guest, 20, 20);
    Layout& b = layout(guest, 20, 20);
    const Layout::BulkPlacement placing(&b);
    a.add_item(layout_templ(narrow, 2, 5, 2, 5));
    b.add_item(layout_templ(narrow, 2, 5, 2, 5));
    struct Ask
    {
        int32_t def;
        float shift; // world units along x from the cell's centre
        bool accepted;
    };
    const Ask asks[] = {{narrow, 0, true},     {broad, 0, false}, {narrow, 0, true},
                        {narrow, -110, false}, {narrow, 0, true}, {broad, 0, false}};
    for (const Ask& q : asks) {
        SCOPED_TRACE(std::to_string(q.def) + " shifted " + std::to_string(q.shift));
        Item& t = layout_templ(q.def, 7, 5, 7, 5);
        t.position.x += q.shift;
        const Outcome full = check(a, t, false, false);
        const Outcome near = check(b, t, false, false);
        EXPECT_EQ(full.accepted, q.accepted);
        EXPECT_EQ(near.accepted, full.accepted);
        EXPECT_EQ(near.help, full.help);
    }
}

} // namespace
