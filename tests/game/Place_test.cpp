// Places: kind names, the plot marker's quads and bands, the item grid's
// snapping, the outdoor items bought, moved and sold with the day's grace,
// the sliced ground load and the saved list.
#include "FirmFixture.h"
#include "LandRows.h"
#include "SavedBytes.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "enfx/ResWait.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "ilib/Dynarr.h"
#include "items/Item.h"
#include "items/ItemArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using firm_test::FirmFixture;

constexpr float pi = 3.14159265f;
// The top byte is the alpha: zero in the first colour, 0x96 (150 of 255) in the two tints, so the
// ground shows through them.
constexpr uint32_t transparent = 0x00FFFFFF, green = 0x9650C850, blue = 0x965050C8;

// Gives each test two groups with one firm each, so that every ownership rule can be tried from
// both sides. The helpers set cell owners, read the marker's mesh back as quads and make items
// that stand on the grid but are not yet part of a place.
class PlaceTest : public FirmFixture
{
protected:
    int32_t other = 0; // a second group
    int32_t mine_firm = 0, other_firm = 0;

    void SetUp() override
    {
        FirmFixture::SetUp();
        other = group_list.add_new("Other", "OT", 1000.0f);
        mine_firm = bare().number;
        Firm& o = bare();
        o.group = other;
        other_firm = o.number;
    }
    void TearDown() override
    {
        // Taken down in the reverse of the order in which the tests build: items first, then the
        // lands and places they stand on, and the base fixture last.
        item_array.clear();
        land_rows::unload();
        place_list.clear();
        FirmFixture::TearDown();
    }

    // The result of get_cell is dereferenced unchecked, so the place must have a land and (i, j)
    // must lie on it.
    static LandCell& cell(Place& p, int32_t i, int32_t j) { return *p.get_land()->get_cell(i, j); }
    // A cell keeps its group in one byte, so the group number must fit in 8 bits.
    static void own(Place& p, int32_t i, int32_t j, int32_t g) { cell(p, i, j).group = uint8_t(g); }

    // Corners are kept relative to the place's corner and in the mesh's own vertex order. The min
    // and max helpers let a test ask about extents without depending on that order.
    struct Quad
    {
        uint32_t colour;
        float x[4], y[4];
        float min_x() const { return std::min({x[0], x[1], x[2], x[3]}); }
        float max_x() const { return std::max({x[0], x[1], x[2], x[3]}); }
        float min_y() const { return std::min({y[0], y[1], y[2], y[3]}); }
        float max_y() const { return std::max({y[0], y[1], y[2], y[3]}); }
    };
    // The marker's quads, four vertices each, after checking their heights
    // and colours agree.
    static std::vector<Quad> quads(const Place& p)
    {
        std::vector<Quad> out;
        const Plane* m = p.actor_def && p.actor_def->model ? p.actor_def->model->plane : nullptr;
        // A function that returns a value cannot use ASSERT_NE, so the failure is recorded here
        // and the null case left by hand below.
        EXPECT_NE(m, nullptr);
        if (!m)
            return out;
        EXPECT_EQ(m->vertex_count % 4, 0);
        // Two triangles use the four vertices of a quad: seven quads make 28 vertices and 14
        // triangles.
        EXPECT_EQ(m->primitive_count, m->vertex_count / 2) << "two triangles a quad";
        const auto* v = static_cast<const PlaneVertex4*>(const_cast<Plane*>(m)->vertex_array(4));
        // Without a vertex array the result stays empty, and an incomplete last quad is never
        // read.
        for (int32_t q = 0; v && q + 3 < m->vertex_count; q += 4) {
            Quad r{v[q].color, {}, {}};
            for (int k = 0; k < 4; ++k) {
                // The subtraction is exact for the whole-number corners used here, for example
                // 5064 - 5000 = 64, which is why the tests can compare these values with
                // EXPECT_EQ.
                r.x[k] = v[q + k].pos.x - p.box_min.x;
                r.y[k] = v[q + k].pos.y - p.box_min.y;
                // The first vertex stands for the whole quad, so the other three must agree with
                // it; otherwise count() would sort a mixed quad by one corner.
                EXPECT_EQ(v[q + k].color, r.colour);
                EXPECT_FLOAT_EQ(v[q + k].pos.z, p.box_min.z + 5.0f);
            }
            out.push_back(r);
        }
        return out;
    }
    static int count(const std::vector<Quad>& qs, uint32_t colour)
    {
        int n = 0;
        for (const Quad& q : qs)
            n += q.colour == colour;
        return n;
    }

    // A ghost of the definition on the place's grid at (x, y), owned
    // through the firm.
    Item& ghost(const Place& p, int32_t def, float x, float y, int32_t firm)
    {
        // The ghost is a real entry of item_array but not of the place: can_add_item, add_item and
        // move_item take it as the pattern of where an item should stand.
        Item& g = *item_array.get(item_array.add_item(def));
        g.firm = firm;
        const ItemDef* d = g.def();
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        D3DVECTOR at{};
        // Width and depth are differences of the definition's box. The default 64 units cover two
        // of the 32-unit grid cells each way: x = 500 falls in cell 15, and the ghost covers cells
        // 15 and 16.
        p.item_geometry({x, y, 0.0f}, 0.0f, 1.0f, d->box[3] - d->box[0], d->box[4] - d->box[1], x1,
                        y1, x2, y2, at);
        // Rectangle and position must come from the same item_geometry call, or the cells the item
        // claims would not match where it stands.
        g.set_rect_fields(x1, y1, x2, y2);
        g.set_position(at.x, at.y, at.z);
        return g;
    }
    int32_t outdoor_def(int32_t cost, int32_t class_id = 89, float size = 64.0f)
    {
        // The current number of definitions goes into the name, so each definition added here gets
        // a different one.
        ItemDef& d = items.add_def(("OUT" + std::to_string(items.defs.size())).c_str(), class_id);
        d.cost = cost;
        // Only the far corner is set; with the near corner at zero the item is size units wide and
        // deep.
        d.box[3] = d.box[4] = size;
        return d.head.number;
    }
};

TEST(PlaceKind, BuildingAndBeachInAnyCaseElseNothing)
{
    const struct
    {
        const char* name;
        int32_t kind;
    } cases[] = {{"BUILDING", 1}, {"building", 1}, {"beach", 2}, {"Beach", 2},
                 {"PARK", 0},     {"", 0},         {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(place_kind_from_name(c.name), c.kind) << (c.name ? c.name : "none");
}

TEST_F(PlaceTest, TheMarkerOfOneOwnedCellShowsThreeFullCellsAndFourBands)
{
    // Cell (0, 0) is the player's; (1, 0) another group's plot; the lower
    // row is no plot at all.
    Place& p = land_rows::place_with_land(2, 2, 5000.0f, 7000.0f);
    // A height other than zero gives the check in quads() something to find: the marker has to lie
    // at 35.
    p.box_min.z = 30.0f;
    own(p, 0, 0, group);
    own(p, 1, 0, other);
    // With no plot bits these two cells belong to no plot and are expected as fully transparent
    // quads.
    cell(p, 0, 1).plot_bits = cell(p, 1, 1).plot_bits = 0;
    p.build_actor();
    ASSERT_NE(p.actor, nullptr);
    EXPECT_EQ(p.GameObject::kind, GameObject::kind_place);
    EXPECT_EQ(p.actor->owner, &p);
    const Plane& plane = *p.actor_def->model->plane;
    ASSERT_EQ(plane.material_count, 1);
    const PlaneMaterial& m = plane.materials[0];
    EXPECT_EQ(m.options, 16);
    EXPECT_EQ(m.shading_kind, 0x20011);
    EXPECT_EQ(m.blend_mode, 15);
    EXPECT_EQ(m.pass, 2);

    const std::vector<Quad> qs = quads(p);
    // One green cell, two transparent ones and four bands make seven. The check is fatal because
    // qs[3] is read further down.
    ASSERT_EQ(qs.size(), 7u);
    EXPECT_EQ(count(qs, transparent), 2);
    EXPECT_EQ(count(qs, green), 1);
    EXPECT_EQ(count(qs, blue), 4);
    for (const Quad& q : qs) {
        // Cell (1, 0) covers x from 1024 to 2048 and y from 0 to 1024, so green must not reach
        // into the player's cell or the lower row.
        if (q.colour == green) {
            EXPECT_EQ(q.min_x(), 1024.0f);
            EXPECT_EQ(q.max_x(), 2048.0f);
            EXPECT_EQ(q.max_y(), 1024.0f);
        } else if (q.colour == transparent) {
            EXPECT_EQ(q.min_y(), 1024.0f);
            EXPECT_EQ(q.max_x() - q.min_x(), 1024.0f);
        } else {
            // Bands 64 wide inside the cell, their inner edges mitred.
            EXPECT_GE(q.min_x(), 0.0f);
            EXPECT_LE(q.max_x(), 1024.0f);
            EXPECT_TRUE(q.max_x() - q.min_x() == 64.0f || q.max_y() - q.min_y() == 64.0f);
        }
    }
    // The left band: outer edge whole, inner edge shortened at both ends.
    const Quad& left = qs[3];
    EXPECT_EQ(left.colour, blue);
    // The inner edge runs from 64 to 960, which is 1024 - 64. The slanted ends leave half of each
    // corner square to the top and bottom bands, so the bands meet there without overlapping.
    EXPECT_EQ((std::vector<float>{left.x[0], left.y[0], left.x[1], left.y[1], left.x[2], left.y[2],
                                  left.x[3], left.y[3]}),
              (std::vector<float>{0, 0, 64, 64, 64, 960, 0, 1024}));
}

TEST_F(PlaceTest, AdjacentOwnedCellsShareNoBandAndShortenOnlyAtTheirOuterEnds)
{
    Place& p = land_rows::place_with_land(3, 1);
    own(p, 0, 0, group);
    own(p, 1, 0, group);
    own(p, 2, 0, other);
    p.build_actor();
    const std::vector<Quad> qs = quads(p);
    // Two cells with four sides each would give eight bands; the side they share drops one from
    // each cell.
    ASSERT_EQ(count(qs, blue), 6) << "left, top and bottom; right, top and bottom";
    EXPECT_EQ(count(qs, green), 1);
    for (const Quad& q : qs) {
        if (q.colour != blue)
            continue;
        // Nothing stands along the shared side x = 1024.
        const bool vertical = q.max_x() - q.min_x() == 64.0f;
        // A band on the shared side would start at 960 if it were the right band of cell 0, or at
        // 1024 if it were the left band of cell 1.
        EXPECT_FALSE(vertical && (q.min_x() == 960.0f || q.min_x() == 1024.0f));
        if (!vertical) {
            // A top or bottom band: its inner edge gives way only where the
            // cell's own left or right band meets it.
            std::vector<float> inner;
            // The inner edge lies 64 inside the cell, at y = 64 for the band along y = 0 and at y
            // = 960 for the one along y = 1024.
            for (int k = 0; k < 4; ++k)
                if (q.y[k] == 64.0f || q.y[k] == 960.0f)
                    inner.push_back(q.x[k]);
            ASSERT_EQ(inner.size(), 2u);
            // Sorting makes the comparison independent of the direction in which each band's
            // corners were written.
            std::sort(inner.begin(), inner.end());
            // In cell 0 the edge starts at 64, beside the left band, and runs on to 1024 where the
            // rim continues. In cell 1 it starts at 1024 and stops at 1984, which is 2048 - 64.
            if (q.min_x() == 0.0f)
                EXPECT_EQ(inner, (std::vector<float>{64.0f, 1024.0f}));
            else
                EXPECT_EQ(inner, (std::vector<float>{1024.0f, 1984.0f}));
        }
    }

    // A cell with a firm on it gets no bands; the marker is built again
    // with the new owners only while it is shown.
    cell(p, 1, 0).firm = 3;
    p.refresh_actor();
    EXPECT_EQ(count(quads(p), blue), 6) << "no sector, nothing rebuilt";
    p.free_actor();
    p.build_actor();
    // Cell 0 keeps three bands. Its side towards cell 1 stays open, because that cell still
    // belongs to the same group even with a firm on it.
    EXPECT_EQ(count(quads(p), blue), 3);
}

TEST_F(PlaceTest, TheMarkerRadiusOfAVeryWideLandDoesNotOverflow)
{
    Place& p = *place_list.get(place_list.add_new());
    p.box_min = {0.0f, 0.0f, 0.0f};
    // 255 * 1024 is 261120, and its square is about 68 billion, far above the 2147483647 a signed
    // 32-bit number can hold.
    p.box_max = {255.0f * 1024.0f, 1024.0f, 0.0f};
    p.build_actor();
    ASSERT_NE(p.actor_def, nullptr);
    ASSERT_NE(p.actor_def->model, nullptr);
    // Worked out in double: the root is about 261122.008, so the radius should be 261122. It is
    // the whole diagonal of the box, not half of it.
    const double r = std::sqrt(255.0 * 1024.0 * 255.0 * 1024.0 + 1024.0 * 1024.0);
    EXPECT_NEAR(p.actor_def->model->sphere[3], std::floor(r), 1.0);
}

TEST_F(PlaceTest, ItemsSnapToTheirCellsWhateverTheirTurnAndSize)
{
    Place& p = land_rows::place_with_land(1, 1, 1000.0f, 2000.0f);
    // The rectangle is in grid cells with both ends included; at_x and at_y are the middle of the
    // covered cells, measured from the place's corner.
    struct Case
    {
        float heading, width, depth;
        int32_t x1, y1, x2, y2;
        float at_x, at_y;
    } cases[] = {
        // At (100, 100) from the corner the cell is (3, 3).
        {0.0f, 96, 64, 2, 3, 4, 4, 112, 128},       // 3 x 2
        {pi / 2, 96, 64, 3, 2, 4, 4, 128, 112},     // turned: 2 x 3
        {pi, 96, 64, 2, 3, 4, 4, 112, 128},         // half a turn: 3 x 2 again
        {0.0f, 100, 32, 2, 3, 4, 3, 112, 112},      // 100 wide: 3 cells
        {0.0f, 20, 10, 3, 3, 3, 3, 112, 112},       // under a cell: still one
        {3 * pi / 2, 64, 64, 3, 3, 4, 4, 128, 128}, // even sizes lean forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.heading << " " << c.width << "x" << c.depth);
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        D3DVECTOR at{};
        // First case: 96 / 32 is 3 cells, an odd number centred on cell 3, so 2 to 4; 64 / 32 is 2
        // cells, so 3 to 4. The covered area is 64 to 160 by 96 to 160, and its middle is (112,
        // 128).
        p.item_geometry({1100.0f, 2100.0f, 7.0f}, c.heading, 1.0f, c.width, c.depth, x1, y1, x2, y2,
                        at);
        EXPECT_EQ((std::vector<int32_t>{x1, y1, x2, y2}),
                  (std::vector<int32_t>{c.x1, c.y1, c.x2, c.y2}));
        EXPECT_FLOAT_EQ(at.x, 1000.0f + c.at_x);
        EXPECT_FLOAT_EQ(at.y, 2000.0f + c.at_y);
        // The height is handed through as given; only x and y snap.
        EXPECT_FLOAT_EQ(at.z, 7.0f);
    }
    // The scale counts: 48 at scale 2 is three cells.
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    D3DVECTOR at{};
    p.item_geometry({1100.0f, 2100.0f, 0.0f}, 0.0f, 2.0f, 48, 48, x1, y1, x2, y2, at);
    EXPECT_EQ(x2 - x1 + 1, 3);
    int32_t cx = 0, cy = 0;
    // The point is 1 and 10 units below the corner. Cutting -1 / 32 towards zero would give cell 0
    // and put the point on the land.
    p.world_to_cell(999.0f, 1990.0f, cx, cy);
    EXPECT_EQ(cx, -1) << "below the corner, rounded down";
    EXPECT_EQ(cy, -1);
}

TEST_F(PlaceTest, OnlyClass89ItemsOnTheGroupsOwnFreeCellsMayBeAdded)
{
    Place& p = land_rows::place_with_land(2, 1);
    own(p, 0, 0, group);
    own(p, 1, 0, other);
    const int32_t tree = outdoor_def(100), chair = outdoor_def(100, 88);
    // This ghost covers cells 15 and 16, units 480 to 544, well inside the player's cell.
    EXPECT_TRUE(p.can_add_item(&ghost(p, tree, 500, 500, mine_firm), nullptr));
    EXPECT_FALSE(p.can_add_item(&ghost(p, chair, 500, 500, mine_firm), nullptr)) << "class 88";
    EXPECT_FALSE(p.can_add_item(nullptr, nullptr));
    EXPECT_FALSE(p.can_add_item(&ghost(p, tree, 1500, 500, mine_firm), nullptr))
        << "the other group's cell";
    // x = 1010 is in cell 31, and two cells reach to unit 1056, past the border at 1024. Checking
    // only the item's middle would miss this.
    EXPECT_FALSE(p.can_add_item(&ghost(p, tree, 1010, 500, mine_firm), nullptr))
        << "reaching over the border";
    // y = -40 is in cell -2, so the ghost covers cells -2 and -1, both below the land.
    EXPECT_FALSE(p.can_add_item(&ghost(p, tree, 500, -40, mine_firm), nullptr)) << "off the land";

    // An item standing there blocks its cells, except for itself moving.
    Item& first = *item_array.get(p.add_item(ghost(p, tree, 500, 500, mine_firm), false));
    // The ghost at 520 covers cells 16 and 17 and meets the standing item, which covers 15 and 16,
    // in cell 16.
    EXPECT_FALSE(p.can_add_item(&ghost(p, tree, 520, 520, mine_firm), nullptr));
    // The second argument names the item whose own cells count as free, so that an item can be
    // moved by less than its size.
    EXPECT_TRUE(p.can_add_item(&ghost(p, tree, 520, 520, mine_firm), &first));
    EXPECT_TRUE(p.can_add_item(&ghost(p, tree, 700, 500, mine_firm), nullptr));
    // Only the group of the land's own firm removes items.
    EXPECT_FALSE(p.can_remove_item(&first)) << "an unbought land";
    // Removal depends on the land's firm, unlike adding, which was allowed above while the land
    // had none.
    p.get_land()->firm = other_firm;
    EXPECT_FALSE(p.can_remove_item(&first));
    p.get_land()->firm = mine_firm;
    EXPECT_TRUE(p.can_remove_item(&first));
    EXPECT_FALSE(p.can_remove_item(nullptr));
    // A place without a land takes nothing.
    Place& bare_place = *place_list.get(place_list.add_new());
    // The ghost was placed on the other place's grid and is acceptable there, so the refusal comes
    // from the place and not from the item.
    EXPECT_FALSE(bare_place.can_add_item(&ghost(p, tree, 500, 500, mine_firm), nullptr));
}

TEST_F(PlaceTest, BuyingMovingAndSellingMoveTheMoneyAndSellingLaterLosesHalf)
{
    Place& p = land_rows::place_with_land(1, 1);
    own(p, 0, 0, group);
    Group& g = player();
    struct Case
    {
        // A sale on the day of purchase loses nothing. From the next day on half the price is
        // lost, rounded down: 501 gives 250, and 30 days lose no more than one.
        int32_t price, days_later, loss;
    } cases[] = {{500, 0, 0}, {500, 1, 250}, {501, 1, 250}, {501, 30, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.price << " after " << c.days_later);
        // Set back in each round, since the sale below moves the day on.
        game_clock.day = 100;
        const int32_t def = outdoor_def(c.price);
        // Read afresh in each round, because the losses of earlier rounds stay in the accounts.
        const float cash = g.accounts[0], buildings = g.accounts[2], losses = g.this_month[5];
        Item& gh = ghost(p, def, 300, 300, mine_firm);
        const int32_t n = p.add_item(gh, true);
        Item* it = item_array.get(n);
        ASSERT_NE(it, nullptr);
        // Positions in the place's list count from 1 and a new item goes to the end, so its
        // position equals the count; 0 means not found.
        EXPECT_EQ(p.find_item(n), p.item_count());
        EXPECT_EQ(it->rect_x1, gh.rect_x1);
        EXPECT_FLOAT_EQ(g.accounts[0], cash - float(c.price));
        EXPECT_FLOAT_EQ(g.accounts[2], buildings + float(c.price));
        EXPECT_EQ(cell(p, 0, 0).items, 1);

        // Moving costs nothing and ends without highlight.
        Item& to = ghost(p, def, 600, 700, mine_firm);
        // The item takes over the rectangle and position of the target ghost; the ghost itself
        // stays a separate entry.
        EXPECT_EQ(p.move_item(*it, to), 1);
        EXPECT_EQ(it->rect_x1, to.rect_x1);
        EXPECT_FLOAT_EQ(it->position.x, to.position.x);
        EXPECT_EQ(it->picked_up, 0);
        // Both spots lie in the same land cell, so leaving and entering must cancel out. Counting
        // only one of them would give 0 or 2.
        EXPECT_EQ(cell(p, 0, 0).items, 1);
        EXPECT_FLOAT_EQ(g.accounts[0], cash - float(c.price));

        game_clock.day += c.days_later;
        // After this the list no longer yields the item, so the checks use its number and not the
        // pointer.
        EXPECT_EQ(p.remove_item(*it), 1);
        EXPECT_EQ(item_array.get(n), nullptr);
        EXPECT_EQ(p.find_item(n), 0);
        EXPECT_EQ(cell(p, 0, 0).items, 0);
        EXPECT_FLOAT_EQ(g.accounts[2], buildings);
        EXPECT_FLOAT_EQ(g.this_month[5], losses + float(c.loss));
        // The price went out and came back less the loss: for 501 a day later 251 comes back, and
        // the cash ends 250 below its start.
        EXPECT_FLOAT_EQ(g.accounts[0], cash - float(c.loss));
        // The ghosts never belonged to the place, so selling the item does not remove them.
        item_array.remove_item(gh.number);
        item_array.remove_item(to.number);
    }
    // Without pay nothing moves.
    const float cash = g.accounts[0];
    // The second argument decides whether the price is charged; false only puts the item down.
    p.add_item(ghost(p, outdoor_def(300), 300, 300, mine_firm), false);
    EXPECT_FLOAT_EQ(g.accounts[0], cash);
}

TEST_F(PlaceTest, HighlightsChangeOnlyForItemsOfThePlace)
{
    Place& p = land_rows::place_with_land(1, 1);
    own(p, 0, 0, group);
    const int32_t def = outdoor_def(10);
    Item& it = *item_array.get(p.add_item(ghost(p, def, 300, 300, mine_firm), false));
    // It stands on the place's ground but was never added to its list, which is what the calls go
    // by.
    Item& stranger = ghost(p, def, 600, 600, mine_firm);
    // The return value tells whether the mark changed, so a repeated call gives false and leaves
    // the mark as it is.
    EXPECT_TRUE(p.highlight_item(it));
    EXPECT_FALSE(p.highlight_item(it)) << "already";
    EXPECT_EQ(it.picked_up, 1);
    EXPECT_TRUE(p.unhighlight_item(it));
    EXPECT_FALSE(p.unhighlight_item(it));
    EXPECT_FALSE(p.highlight_item(stranger));
    EXPECT_EQ(stranger.picked_up, 0);
}

TEST_F(PlaceTest, DeinitSellsEveryItemAndGivesTheLandBack)
{
    Place& p = land_rows::place_with_land(1, 1);
    own(p, 0, 0, group);
    const int32_t def = outdoor_def(200);
    const int32_t a = p.add_item(ghost(p, def, 100, 100, mine_firm), true);
    const int32_t b = p.add_item(ghost(p, def, 500, 500, mine_firm), true);
    // Kept in a local because deinit sets the place's own number to 0.
    const int32_t land = p.land;
    const float cash = player().accounts[0];
    p.deinit();
    EXPECT_EQ(item_array.get(a), nullptr);
    EXPECT_EQ(item_array.get(b), nullptr);
    // Two items at 200 come back in full, since the day has not moved since they were bought.
    EXPECT_FLOAT_EQ(player().accounts[0], cash + 400.0f);
    EXPECT_EQ(land_list.get(land), nullptr);
    EXPECT_EQ(p.land, 0);
    EXPECT_EQ(p.items, nullptr);
    p.deinit(); // twice is harmless
}

TEST_F(PlaceTest, FindingPlacesByNameByPointAndByAFreePlot)
{
    Place& a = land_rows::place_with_land(2, 2, 0.0f, 0.0f);
    std::strcpy(a.name, "North");
    a.kind = 1;
    Place& b = land_rows::place_with_land(1, 1, 5000.0f, 0.0f);
    std::strcpy(b.name, "South");
    b.kind = 2;
    EXPECT_EQ(place_list.find_by_name("north"), a.number);
    EXPECT_EQ(place_list.find_by_name("East"), 0);
    EXPECT_EQ(place_list.find_at(nullptr, {5500.0f, 300.0f, 0.0f}), b.number);
    // The first place ends at x = 2048 and the second begins at 5000, so this point is in neither.
    EXPECT_EQ(place_list.find_at(nullptr, {4000.0f, 300.0f, 0.0f}), 0);
    EXPECT_EQ(place_list.find_free(nullptr, 2), b.number);
    EXPECT_TRUE(a.contains({10.0f, 10.0f, 0.0f}));
    // The box is flat, so a point one unit above it is already outside.
    EXPECT_FALSE(a.contains({10.0f, 10.0f, 1.0f}));
    float d = 0.0f;
    EXPECT_EQ(a.view_distance(nullptr, d), 1);
    EXPECT_EQ(d, 10000.0f);
}

// A clock a millisecond further on at every reading.
uint32_t ticking_clock()
{
    // The count runs on between uses, so only the difference of two readings means anything. Time
    // then passes by readings and not by the speed of the machine.
    static uint32_t now = 0;
    return ++now;
}

TEST_F(PlaceTest, TheGroundLoadStepsItemsFromTheLastUntilFiveMillisecondsPassed)
{
    Place& p = land_rows::place_with_land(1, 1);
    own(p, 0, 0, group);
    const int32_t def = outdoor_def(10);
    std::vector<Item*> placed;
    // Steps of 90 keep the 64-unit items apart, and the last one, at 890, still stands on the
    // 1024-unit cell.
    for (int32_t i = 0; i < 10; ++i) {
        Item& it = *item_array.get(
            p.add_item(ghost(p, def, 80.0f + 90.0f * float(i), 100.0f, mine_firm), false));
        it.request_model();
        placed.push_back(&it);
    }
    constexpr int32_t requested = 1; // the model job waiting for its first step
    // The clock is shared, so it is put back at the end. The checks in between are EXPECTs, which
    // do not leave the test early.
    const auto clock = res_wait::clock;
    res_wait::clock = ticking_clock;
    // A firm on the land that has not built its structure holds everything.
    Firm& waiting = bare();
    p.get_land()->add_firm(waiting.number);
    // One firm still to build stops the step for the whole place, so no item's job may have moved.
    place_list.load_step();
    for (const Item* it : placed)
        EXPECT_EQ(it->model_job_state, requested);
    p.get_land()->remove_firm_number(waiting.number);
    // Five readings within the budget: the last five items took a step.
    place_list.load_step();
    // The loop runs down from the last item: 9, 8, 7, 6 and 5 take a step, while 0 to 4 still
    // wait.
    for (size_t i = 0; i < placed.size(); ++i)
        EXPECT_EQ(placed[i]->model_job_state == requested, i < 5) << i;
    res_wait::clock = clock;
}

// ---- saved list

class PlaceSaveTest : public PlaceTest
{
protected:
    SavedBytes io;
};

TEST_F(PlaceSaveTest, TheListComesBackByteForByteWithItsItems)
{
    Place& p = land_rows::place_with_land(1, 1, 300.0f, 400.0f);
    std::strcpy(p.name, "SITE");
    p.kind = 2;
    p.firm_type = 7;
    p.angle1 = 1.5f;
    own(p, 0, 0, group);
    const int32_t def = outdoor_def(10);
    const int32_t a = p.add_item(ghost(p, def, 400, 500, mine_firm), false);
    place_list.get(place_list.add_new()); // a second slot, freed again
    // Leaves an empty slot behind the used one, so that the image holds both kinds.
    place_list.remove(place_list.count());
    const std::vector<uint8_t> first = io.written(place_list);
    ASSERT_EQ(io.read(place_list, first), 1);
    // Writing the loaded list again catches a difference in saved data that the field checks below
    // do not look at.
    EXPECT_EQ(io.written(place_list), first);
    // Looked up again, because reading replaces the list's contents and the earlier reference must
    // not be relied on.
    const Place& q = *place_list.get(1);
    EXPECT_STREQ(q.name, "SITE");
    EXPECT_EQ(q.kind, 2);
    EXPECT_EQ(q.firm_type, 7);
    EXPECT_FLOAT_EQ(q.box_min.x, 300.0f);
    EXPECT_FLOAT_EQ(q.angle1, 1.5f);
    EXPECT_EQ(q.item_count(), 1);
    EXPECT_EQ(q.item_at(1), item_array.get(a)) << "the items stay with the item list";
    EXPECT_EQ(q.actor, nullptr);
    EXPECT_EQ(place_list.get(2), nullptr);
    EXPECT_EQ(place_list.add_new(), 2) << "the freed number is the next one";
}

TEST_F(PlaceSaveTest, ADamagedImageIsRefusedAndTheListStaysAsItWas)
{
    Place& p = land_rows::place_with_land(1, 1);
    std::strcpy(p.name, "KEEP");
    own(p, 0, 0, group);
    p.add_item(ghost(p, outdoor_def(10), 400, 500, mine_firm), false);
    const std::vector<uint8_t> good = io.written(place_list);
    // The record follows the slot count, the marker and its block length.
    const size_t record = 4 + 4 + 2;
    // Each case starts from a copy of the good image, so it has exactly one damaged byte.
    auto with = [&](size_t at, uint8_t v) {
        std::vector<uint8_t> b = good;
        b[at] = v;
        return b;
    };
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a kind out of range", with(record + 44, 3)},
        {"a name without its end", with(record + 45 + 32, 'X')},
        {"an item pointer word of 2", with(record + 134, 2)},
        {"a marker of 2", with(4, 2)},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(io.read(place_list, c.bytes), 0);
        ASSERT_NE(place_list.get(1), nullptr);
        EXPECT_STREQ(place_list.get(1)->name, "KEEP");
        EXPECT_EQ(place_list.get(1)->item_count(), 1);
        // Comparing the written image shows that a refused read left no half-loaded field, even
        // one found bad late in the data.
        EXPECT_EQ(io.written(place_list), good);
    }
}

} // namespace
