// The open floor's item queries: counts, the candidate limit of 128, the
// weighted choice's arithmetic, the free choices and the pool test.
#include "FloorFixture.h"
#include "PoolTiles.h"

#include "ilib/Misc.h"
#include "items/ItemClasses.h"

#include <set>

namespace {

using namespace floor_test;

// Puts items on the floor and asks it for counts and choices, where an answer of 0 means no item
// fits. Since a choice is random, the tests draw many times and look at which item numbers came
// out. Items are changed in place through the reference that put returns, by their day's users or
// their used groups, and the next query must see it. The draws come from the shared generator,
// which the tests that count hits seed first.
class FloorQueriesTest : public FloorFixture
{};

TEST_F(FloorQueriesTest, CountsAndTheLast128Candidates)
{
    type(2, 5, 'X');
    type(3, 6, 'X');
    const int32_t a = def(2);
    const int32_t b = def(3);
    interactions(a, {{{0, 0, 0, 0, 1}}}); // one group: free until it is used
    std::vector<int32_t> numbers;
    // Laid 32 to a row, the 200 items end in row 6, so the item of the other type in row 10 stands
    // clear of them.
    for (int32_t i = 0; i < 200; ++i)
        numbers.push_back(put(a, i % 32, i / 32, i % 32, i / 32).number);
    put(b, 0, 10, 0, 10);
    EXPECT_EQ(floor->count_items_of_class(5), 200);
    EXPECT_EQ(floor->count_items_of_type(3), 1);
    EXPECT_EQ(floor->count_set_items_of_class(5), 0);
    misc.set_seed(7);
    std::set<int32_t> chosen, random_any;
    // With 6000 even draws over 128 candidates, the chance of missing one is negligible, so the
    // set's size can be tested exactly.
    for (int i = 0; i < 3000; ++i) {
        chosen.insert(floor->choose_item_of_type(2, 0));
        chosen.insert(floor->choose_free_item_of_class(5));
        random_any.insert(floor->random_item_number_of_type(2));
    }
    // 200 - 128 = 72, so the first 72 items, 0 to 71, never come out. The set is ordered and its
    // first entry is the smallest number, which fits because numbers rise as items are added.
    EXPECT_EQ(*chosen.begin(), numbers[200 - 128]) << "only the last 128 of the list";
    EXPECT_EQ(chosen.size(), 128u);
    EXPECT_LT(*random_any.begin(), numbers[200 - 128]) << "the random query reaches them all";
    EXPECT_EQ(floor->choose_item_of_type(9, 0), 0);
    EXPECT_EQ(floor->random_item_number_of_class(9), 0);
}

TEST_F(FloorQueriesTest, TheBiasTurnsWeightsAroundTheirMean)
{
    const struct
    {
        int32_t bias;
        int32_t w0, w1;
    } cases[] = {{100, 150, 1}, {40, 90, 10}};
    // The mean of 0 and 10 is 5, so each weight lies one whole mean away. The results agree with
    // 50 plus or minus the bias, held at 1 or more: 50 + 100 = 150 and 50 - 100 becomes 1; 50 + 40
    // = 90 and 50 - 40 = 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bias);
        const int32_t numbers[2] = {11, 22};
        // Declared inside the loop because the pick overwrites the weights; the next row needs the
        // raw 0 and 10 again.
        int32_t weights[2] = {0, 10};
        misc.set_seed(1);
        const int32_t got = Floor::weighted_pick(numbers, weights, 2, c.bias);
        EXPECT_EQ(weights[0], c.w0);
        EXPECT_EQ(weights[1], c.w1);
        EXPECT_TRUE(got == 11 || got == 22);
    }
    const int32_t numbers[3] = {1, 2, 3};
    // The mean is 0 here, so there is nothing to measure the weights against and no number may be
    // shut out.
    int32_t zeros[3] = {0, 0, 0};
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(Floor::weighted_pick(numbers, zeros, 3, 100));
    EXPECT_EQ(seen.size(), 3u) << "all weights 0: uniform";
    EXPECT_EQ(Floor::weighted_pick(numbers, zeros, 0, 100), 0);
}

TEST_F(FloorQueriesTest, TheChoiceFavoursTheItemUsedLessToday)
{
    // Items guests pay to use count their users a day; the others weigh 0.
    type(7, 84, 'X');
    const int32_t paid = def(7);
    // A cast to a reference throws if the item is of another class, so the test stops here and not
    // at a bad read of usage.
    auto& quiet = dynamic_cast<ItemClass84&>(put(paid, 1, 1, 1, 1));
    auto& busy = dynamic_cast<ItemClass84&>(put(paid, 3, 1, 3, 1));
    quiet.usage.daily_users[0] = 0;
    busy.usage.daily_users[0] = 10;
    busy.usage.daily_users[1] = 500; // an earlier day does not count
    EXPECT_EQ(quiet.usage_weight(), 0);
    EXPECT_EQ(busy.usage_weight(), 10);
    type(2, 5, 'X');
    EXPECT_EQ(put(def(2), 5, 1, 5, 1).usage_weight(), 0) << "no usage record";
    // Bias 100: weights 150 and 1.
    misc.set_seed(5);
    int32_t busy_taken = 0;
    // At 1 in 151, 3020 draws give about 20 hits; the limit of 60 leaves room for chance.
    for (int i = 0; i < 3020; ++i)
        busy_taken += floor->choose_item_of_type(7, 100) == busy.number ? 1 : 0;
    EXPECT_GT(busy_taken, 0);
    EXPECT_LT(busy_taken, 60) << "about 1 in 151";
    // Used alike, they are drawn alike.
    busy.usage.daily_users[0] = 0;
    int32_t taken = 0;
    // An even split gives about 500 with a spread near 16, so 400 to 600 is a wide margin.
    for (int i = 0; i < 1000; ++i)
        taken += floor->choose_item_of_type(7, 100) == busy.number ? 1 : 0;
    EXPECT_GT(taken, 400);
    EXPECT_LT(taken, 600);
}

TEST_F(FloorQueriesTest, AFullyUsedItemIsNeverChosenFree)
{
    type(2, 5, 'X');
    const int32_t d = def(2);
    interactions(d, {{{0, 0, 0, 0, 1}}, {{0, 0, 0, 0, 2}}});
    Item& busy = put(d, 1, 1, 1, 1);
    Item& half = put(d, 2, 1, 2, 1);
    // One group occupied and the other reserved: either mark takes a group out, and with both gone
    // the item is full. The other item keeps group 2 open.
    busy.set_group_occupied(1);
    busy.set_group_reserved(2);
    half.set_group_occupied(1);
    // Repeated because a full item wrongly left among the candidates could escape a single draw.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(floor->choose_free_item_of_class(5), half.number);
        EXPECT_EQ(floor->choose_free_item_of_type(2), half.number);
    }
    half.set_group_occupied(2);
    EXPECT_EQ(floor->choose_free_item_of_class(5), 0);
}

TEST_F(FloorQueriesTest, TheSwimmingPlaceNeedsAPoolTileWithOpenDeck)
{
    type(299, 5, 'X');
    const int32_t d = def(299);
    interactions(d, {{{0, 0, 0, 0, 1}}});
    Item& it = put(d, 9, 9, 9, 9);
    EXPECT_EQ(floor->choose_free_item_of_type(299), it.number) << "no pool: no test";
    const int32_t pn = pool_sys.add_pool(floor->number, 0, 0);
    // The floor's own link is set by hand; the place is tested against a pool only once the floor
    // has one.
    floor->pool = pn;
    Pool& p = *pool_sys.get(pn);
    // One tile from (8, 8) covers cells 8 to 15, so the item at (9, 9) lies inside the pool's
    // rectangle and the next refusal comes from the tile's absence.
    p.origin_x = 8, p.origin_y = 8, p.width = 1, p.height = 1;
    p.tiles.assign(1, 0);
    p.preview.assign(1, 0);
    EXPECT_EQ(floor->choose_free_item_of_type(299), 0) << "off the pool's tiles";
    pool_test::Bitmaps bitmaps;
    bitmaps.cells[30] = pool_test::all(2);
    bitmaps.build();
    PoolTileModel& t = pool_test::put_tile(p, 0, 0, 30);
    t.item = it.number;
    EXPECT_EQ(floor->choose_free_item_of_type(299), it.number) << "deck, and the border is open";
    // Only the shape changes; tile, bitmap and item stay, so the refusal is the shape's alone.
    t.shape = 3;
    EXPECT_EQ(floor->choose_free_item_of_type(299), 0) << "shape 3 opens nothing";
    t.item = 0; // the floor's item, not the tile's
}

} // namespace
