// Swinging doors: their rectangles at the quarter turns, the cells each
// state keeps marked, closing by themselves, the commands, availability,
// the users, what a removed door gives back, and the saved block.
#include "AnimatedActor.h"
#include "ItemSaveFile.h"
#include "ItemStaffFixture.h"
#include "support/TestFloor.h"

#include "ilib/File.h"
#include "items/ItemClasses.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using item_test::AnimatedActor;

// Both ends belong to the box: the footprint 10..11 x 10..12 holds 2 * 3 = 6 cells.
struct Box
{
    int32_t x1, y1, x2, y2;
    bool holds(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    bool operator==(const Box&) const = default;
};

std::string text(const Box& b)
{
    // Prints both x values before the y values, unlike the field order: {11, 9, 13, 10} reads
    // "11..13 x 9..10".
    return std::to_string(b.x1) + ".." + std::to_string(b.x2) + " x " + std::to_string(b.y1) +
           ".." + std::to_string(b.y2);
}

// The footprint of the doors below: two cells wide, three deep.
constexpr Box footprint{10, 10, 11, 12};

// Doors made here stand on a floor whose cells count the marks on them. The tests drive a door by
// commands, states and updates and compare those counts with what its state should hold.
class SwingDoorTest : public item_test::StaffTest
{
public:
    // A door of the type standing on the footprint at `degrees` from the floor.
    ItemDoor* door(int32_t type = 67, float degrees = 0.0f, std::vector<ItemInteract> spots = {})
    {
        // The position is the middle of the footprint at 32 units a cell: x is (320 + 384) / 2 =
        // 352 and y is (320 + 416) / 2 = 368. The factor turns degrees into radians.
        ItemDoor* d = make<ItemDoor>(add_def(17, type, std::move(spots)), 352.0f, 368.0f,
                                     degrees * 0.017453292f);
        // This gives the door its rectangle but marks no cells. A test that looks at marks calls
        // place() first.
        d->set_rect_fields(footprint.x1, footprint.y1, footprint.x2, footprint.y2);
        return d;
    }
    // The floor placed the door: its footprint is marked.
    void place(const ItemDoor& d)
    {
        floor->mark_item_cells(footprint.x1, footprint.y1, footprint.x2, footprint.y2, d.number);
    }
    int count(int32_t x, int32_t y) const
    {
        const FloorGridCell* c = floor->get_grid_cell(x, y);
        // A mark can be in either of the two counters, and the tests only ask how many rectangles
        // lie on a cell, so the two are added.
        return c->get(FloorGridCell::item_cover) + c->get(FloorGridCell::item_block);
    }
    static Box rect(const ItemDoor& d, ItemDoor::Rect which)
    {
        Box b{};
        EXPECT_TRUE(d.door_rect(which, b.x1, b.y1, b.x2, b.y2));
        return b;
    }
    // Every cell of the floor counts the rectangles the state keeps marked.
    void expect_marks(const ItemDoor& d, uint8_t state)
    {
        // The expected marks come from the door's own state table and rectangles, so this checks
        // that the floor agrees with them. The rectangles themselves are checked against fixed
        // numbers in the first test.
        std::vector<Box> marked;
        for (ItemDoor::Rect r :
             {ItemDoor::rect_footprint, ItemDoor::rect_open_leaf, ItemDoor::rect_swing}) {
            Box b{};
            if (ItemDoor::state_marks(state, r) && d.door_rect(r, b.x1, b.y1, b.x2, b.y2)) {
                marked.push_back(b);
            }
        }
        for (int32_t y = 0; y < floor->height; ++y) {
            for (int32_t x = 0; x < floor->width; ++x) {
                int expected = 0;
                // Rectangles overlap and each one counts. At 0 degrees cell 11,10 lies in the
                // footprint, the open leaf and the swing area, so it would count 3 if a state
                // marked them all.
                for (const Box& b : marked) {
                    expected += b.holds(x, y) ? 1 : 0;
                }
                // A failure here leaves only this helper, and the calling test goes on. It keeps
                // one wrong rectangle from being reported cell by cell.
                ASSERT_EQ(count(x, y), expected)
                    << "state " << int(state) << " cell " << x << "," << y;
            }
        }
    }
    static void command(ItemDoor& d, uint8_t code, uint8_t byte)
    {
        const uint8_t data[2] = {byte, 0};
        d.script_command(code, data);
    }
};

TEST_F(SwingDoorTest, LeafAndSwingRectanglesTurnWithTheDoorAgainstItsFloor)
{
    struct Case
    {
        float floor_degrees, item_degrees;
        Box leaf, swing;
    };
    // A half turn mirrors each rectangle through the middle of the footprint, 10.5,11. The leaf at
    // 0 degrees, 11..13 x 9..10, becomes 21-13..21-11 = 8..10 by 22-10..22-9 = 12..13 at 180. The
    // rows for 90 and 270 are paired in the same way.
    const Case cases[] = {
        {0, 0, {11, 9, 13, 10}, {11, 9, 13, 13}},
        {0, 90, {12, 11, 12, 14}, {9, 11, 12, 14}},
        {0, 180, {8, 12, 10, 13}, {8, 9, 10, 13}},
        {0, 270, {9, 8, 9, 11}, {9, 8, 12, 11}},
        // Only the direction relative to the floor counts.
        {90, 180, {12, 11, 12, 14}, {9, 11, 12, 14}},
        {270, 0, {12, 11, 12, 14}, {9, 11, 12, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.floor_degrees) + " " + std::to_string(c.item_degrees));
        // The last two cases repeat the row for 90 degrees: 180 - 90 is 90, and 0 - 270 is -270,
        // which is the same direction as 90.
        floor->direction = c.floor_degrees * 0.017453292f;
        ItemDoor* d = door(67, c.item_degrees);
        EXPECT_EQ(rect(*d, ItemDoor::rect_footprint), footprint);
        EXPECT_EQ(rect(*d, ItemDoor::rect_open_leaf), c.leaf)
            << text(rect(*d, ItemDoor::rect_open_leaf));
        EXPECT_EQ(rect(*d, ItemDoor::rect_swing), c.swing) << text(rect(*d, ItemDoor::rect_swing));
    }
}

TEST_F(SwingDoorTest, EachStateKeepsItsRectanglesMarked)
{
    for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f}) {
        SCOPED_TRACE(degrees);
        ItemDoor* d = door(67, degrees);
        place(*d);
        // The script opens it, stands it open; it closes and comes to rest.
        command(*d, 1, 1);
        EXPECT_EQ(d->door_state, ItemDoor::state_opening);
        expect_marks(*d, ItemDoor::state_opening);
        command(*d, 1, 2);
        expect_marks(*d, ItemDoor::state_opened);
        d->set_state(ItemDoor::state_closing);
        expect_marks(*d, ItemDoor::state_closing);
        d->set_state(ItemDoor::state_default);
        expect_marks(*d, ItemDoor::state_default);
        // From any state to any other the marks follow the table.
        for (uint8_t from : {0, 1, 2, 3}) {
            for (uint8_t to : {0, 1, 2, 3}) {
                // The pairs include a state followed by itself. Marks are counts, so a change that
                // added the new rectangles without taking off the old ones would show as a count
                // too high.
                d->set_state(from);
                d->set_state(to);
                expect_marks(*d, to);
            }
        }
        d->set_state(ItemDoor::state_default);
        item_array.remove_item_now(d->number);
        // Each direction starts on a fresh grid, as a leftover count would be added to the next
        // door's marks.
        set_test_floor_grid(*floor, 32, 32);
    }
}

TEST_F(SwingDoorTest, ARepeatedCommandAndOtherCommandsChangeNothing)
{
    ItemDoor* d = door();
    place(*d);
    command(*d, 1, 2);
    // An animation is set by hand, so that the check at the end can tell if any of the ignored
    // commands played another.
    d->play_anim("Opened", 1, true);
    command(*d, 1, 2); // the state it has: not even the marks
    expect_marks(*d, ItemDoor::state_opened);
    // The first two pairs have the right code with a byte other than 1 or 2; the last three have
    // another code with a byte that would otherwise work.
    for (const std::array<uint8_t, 2> c :
         {std::array<uint8_t, 2>{1, 0}, {1, 3}, {2, 1}, {0, 2}, {7, 1}}) {
        command(*d, c[0], c[1]);
        EXPECT_EQ(d->door_state, ItemDoor::state_opened) << int(c[0]) << " " << int(c[1]);
    }
    // The code is the door's own, but there is no data to read, and the call has to leave the door
    // alone.
    d->script_command(1, nullptr);
    expect_marks(*d, ItemDoor::state_opened);
    EXPECT_STREQ(d->anim_name.get(), "Opened");
}

TEST_F(SwingDoorTest, DoorsOffTheQuarterTurnsAndPlainDoorsBlockNoSwingCells)
{
    ItemDoor* turned = door(67, 45.0f);
    place(*turned);
    Box b{};
    // Off the quarter turns a door has no leaf or swing rectangle. door_rect() answers false, and
    // expect_marks() then leaves them out.
    EXPECT_FALSE(turned->door_rect(ItemDoor::rect_swing, b.x1, b.y1, b.x2, b.y2));
    EXPECT_FALSE(turned->door_rect(ItemDoor::rect_open_leaf, b.x1, b.y1, b.x2, b.y2));
    command(*turned, 1, 1);
    expect_marks(*turned, ItemDoor::state_opening); // the footprint alone
    // Without a swing rectangle there are no cells that could stop it from closing.
    EXPECT_TRUE(turned->can_close());
    command(*turned, 1, 2);
    // An opened door gives up the mark on its footprint, and this one has no other rectangle to
    // mark in its place.
    expect_marks(*turned, ItemDoor::state_opened); // nothing
    turned->set_state(ItemDoor::state_default);
    item_array.remove_item_now(turned->number);
    set_test_floor_grid(*floor, 32, 32);

    // Type 68 takes the commands and stays as the floor placed it.
    ItemDoor* plain = door(68);
    place(*plain);
    command(*plain, 1, 1);
    EXPECT_EQ(plain->door_state, ItemDoor::state_opening);
    // The state passed is the default one and not the door's own. A plain door changes state, but
    // its marks stay the footprint it was placed with.
    expect_marks(*plain, ItemDoor::state_default);
    command(*plain, 1, 2);
    expect_marks(*plain, ItemDoor::state_default);
    EXPECT_TRUE(plain->door_passable());
    EXPECT_FALSE(plain->is_closed());
    // Nobody uses the door and its cells are clear, which would start a door of type 67 closing.
    plain->refresh_attachments(); // never closes by itself
    EXPECT_EQ(plain->door_state, ItemDoor::state_opened);
    // Its closing and closed animations play as any door's do.
    plain->set_state(ItemDoor::state_closing);
    EXPECT_STREQ(plain->anim_name.get(), "Closing");
    plain->set_state(ItemDoor::state_default);
    EXPECT_STREQ(plain->anim_name.get(), "Default");
    expect_marks(*plain, ItemDoor::state_default);
}

TEST_F(SwingDoorTest, AnOpenedDoorClosesWhenNobodyUsesItAndItsSwingCellsAreClear)
{
    ItemDoor* d = door();
    place(*d);
    command(*d, 1, 2);
    const Box swing = rect(*d, ItemDoor::rect_swing);

    // Two limits differ here: an update starts closing only with no users left, while can_close()
    // alone still allows one and refuses from two.
    d->add_user(7);
    d->refresh_attachments();
    EXPECT_EQ(d->door_state, ItemDoor::state_opened) << "one user keeps it open";
    EXPECT_TRUE(d->can_close()) << "one registered unit does not stop the test";
    d->add_user(8);
    EXPECT_FALSE(d->can_close());
    d->remove_user(8);
    d->remove_user(7);

    // A unit or an occupancy count on any swing cell stops it.
    for (const uint8_t bits : {uint8_t{0x01}, uint8_t{0x10}, uint8_t{0x80}}) {
        // Two opposite corners are tried, so a test area one cell short at either end would be
        // noticed.
        for (const auto& [x, y] : {std::pair{swing.x1, swing.y1}, std::pair{swing.x2, swing.y2}}) {
            floor->get_grid_cell(x, y)->b[4] = bits;
            EXPECT_FALSE(d->can_close()) << int(bits) << " at " << x << "," << y;
            d->refresh_attachments();
            EXPECT_EQ(d->door_state, ItemDoor::state_opened);
            // The byte is cleared before the next try, or that one would be stopped by this cell
            // and prove nothing.
            floor->get_grid_cell(x, y)->b[4] = 0;
        }
    }
    // A unit beside the swing area does not.
    floor->get_grid_cell(swing.x2 + 1, swing.y1)->b[4] = 1;
    // The door's own use cells stop it as well, until they are unmarked again.
    d->mark_use_cells();
    EXPECT_FALSE(d->is_free());
    EXPECT_FALSE(d->can_close()) << "use cells marked";
    d->unmark_use_cells();
    EXPECT_TRUE(d->is_free());

    d->refresh_attachments();
    EXPECT_EQ(d->door_state, ItemDoor::state_closing);
    EXPECT_STREQ(d->anim_name.get(), "Closing");
    expect_marks(*d, ItemDoor::state_closing);
    // Without an actor "Closing" has run out at once.
    d->refresh_attachments();
    EXPECT_EQ(d->door_state, ItemDoor::state_default);
    EXPECT_STREQ(d->anim_name.get(), "Default");
    EXPECT_TRUE(d->is_closed());
}

TEST_F(SwingDoorTest, ClosingEndsInTheFirstUpdateAfterItsAnimationRunsOut)
{
    // The model gives each animation a length, so "Closing" takes 500 on the game clock. Without
    // an actor it would be over at once.
    AnimatedActor model({{"Default", 400.0f}, {"Closing", 500.0f}, {"Opened", 400.0f}});
    ItemDoor* d = door();
    d->actor = &model.actor;
    place(*d);
    game_sys.total_game_time = 10000;
    command(*d, 1, 2);
    // One update is enough to go from opened to closing, as the door has no users and its swing
    // cells are clear. The animation starts at 10000.
    d->refresh_attachments();
    ASSERT_EQ(d->door_state, ItemDoor::state_closing);
    EXPECT_STREQ(model.current(), "Closing");
    EXPECT_TRUE(d->is_closing());
    for (const uint32_t t : {0u, 250u, 499u}) {
        game_sys.total_game_time = 10000 + t;
        d->refresh_attachments();
        EXPECT_EQ(d->door_state, ItemDoor::state_closing) << t;
    }
    // The end itself counts as run out: at 10499 the door is still closing, and at 10000 + 500 it
    // comes to rest.
    game_sys.total_game_time = 10500;
    d->refresh_attachments();
    EXPECT_EQ(d->door_state, ItemDoor::state_default);
    EXPECT_STREQ(model.current(), "Default");

    // An actor playing nothing has run out too.
    command(*d, 1, 2);
    d->refresh_attachments();
    model.actor.anim_index = 0;
    d->refresh_attachments();
    EXPECT_EQ(d->door_state, ItemDoor::state_default);
    // The model ends with this test while the door stays in the item array, so the door must not
    // keep a pointer to its actor.
    d->actor = nullptr;
}

TEST_F(SwingDoorTest, AvailabilityAndPassage)
{
    struct Case
    {
        int32_t type;
        uint8_t state;
        int users;
        bool held;
        bool available, passable;
    };
    // Type 67 is available in states 0, 1 and 3 if it has no user and no holder, and passable in
    // state 2 alone. Type 68 stays available when opened, and two users make it unavailable but
    // not impassable.
    const Case cases[] = {
        {67, 0, 0, false, true, false},  {67, 3, 0, false, true, false},
        {67, 2, 0, false, false, true},  {67, 1, 0, false, true, false},
        {67, 0, 1, false, false, false}, {67, 0, 0, true, false, false},
        {68, 2, 0, false, true, true},   {68, 0, 2, false, false, true},
        {75, 2, 0, false, false, true},  {70, 0, 0, false, true, true},
    };
    // The holder is an item number, so an ordinary item is added to have a real one; 0 means
    // nobody holds the door.
    const int32_t holder = item_array.add_item(add_def(0, 0, {}));
    for (const Case& c : cases) {
        ItemDoor* d = door(c.type);
        // The field is written directly, so the cells are not marked as set_state() would mark
        // them.
        d->door_state = c.state;
        for (int i = 0; i < c.users; ++i) {
            d->add_user(i + 1);
        }
        d->holder = c.held ? holder : 0;
        EXPECT_EQ(d->is_available(), c.available) << c.type << " " << int(c.state);
        EXPECT_EQ(d->door_passable(), c.passable) << c.type << " " << int(c.state);
        // A door gives back the cells of its state when it goes. These were never marked, so the
        // state is put back first.
        d->door_state = 0;
    }
    // Any other item is passable.
    EXPECT_TRUE(item_array.get(holder)->door_passable());
}

TEST_F(SwingDoorTest, UsersCountUpAndDownButNotBelowNothing)
{
    ItemDoor* d = door();
    d->add_user(70001); // kept in 16 bits
    // 70001 does not fit in 16 bits and is kept as 70001 - 65536 = 4465.
    EXPECT_EQ(d->last_user, uint16_t(70001));
    d->add_user(5);
    EXPECT_EQ(d->user_count(), 2);
    EXPECT_EQ(d->last_user, 5);
    // Four removals meet two users. The count has to stop at 0, because a door that still counts
    // users does not close.
    for (int i = 0; i < 4; ++i) {
        d->remove_user(5);
    }
    EXPECT_EQ(d->user_count(), 0);
    // The door still closes by itself.
    place(*d);
    command(*d, 1, 2);
    d->refresh_attachments();
    EXPECT_EQ(d->door_state, ItemDoor::state_closing);
}

TEST_F(SwingDoorTest, ARefreshEmptiesTheDoorAndShutsIt)
{
    ItemDoor* d = door();
    place(*d);
    command(*d, 1, 2);
    d->add_user(3);
    // The user still registered would keep refresh_attachments() from closing the door. This call
    // drops the user and shuts the door in one go.
    d->refresh_children();
    EXPECT_EQ(d->user_count(), 0);
    EXPECT_EQ(d->last_user, 0);
    EXPECT_EQ(d->door_state, ItemDoor::state_default);
    expect_marks(*d, ItemDoor::state_default);
    EXPECT_STREQ(d->anim_name.get(), "Default");
}

TEST_F(SwingDoorTest, DefaultAndRestoredAnimationsFollowTheState)
{
    struct Case
    {
        int32_t type;
        uint8_t state;
        const char* default_anim;
        const char* restored; // with no animation remembered; null: none played
    };
    // The comparison minds upper and lower case, so "Default" and "default" are different results.
    // Only type 67 has its own choice for states 2 and 0; the opened plain door gets "default"
    // here but "Opened" when restored.
    const Case cases[] = {
        {67, 2, "Opened", "Opened"}, {67, 0, "Default", "Default"}, {67, 1, "default", nullptr},
        {67, 3, "default", nullptr}, {68, 2, "default", "Opened"},
    };
    for (const Case& c : cases) {
        ItemDoor* d = door(c.type);
        d->door_state = c.state;
        d->play_default_anim();
        EXPECT_STREQ(d->anim_name.get(), c.default_anim) << c.type << " " << int(c.state);
        // play_default_anim() left a name behind, and restore_anim() would go by that name instead
        // of the state.
        d->free_anim_name();
        d->restore_anim();
        if (c.restored) {
            EXPECT_STREQ(d->anim_name.get(), c.restored) << c.type << " " << int(c.state);
        } else {
            EXPECT_EQ(d->anim_name, nullptr) << c.type << " " << int(c.state);
        }
        // No cells were marked for this state, so the door must not have any to give back when it
        // goes.
        d->door_state = 0;
    }
}

TEST_F(SwingDoorTest, ARemovedDoorGivesBackEveryCellItsStateHeld)
{
    // The use cells of two positions in front of and behind the door.
    const std::vector<ItemInteract> spots = {position(1, 1, -16.0f, -48.0f, 16.0f, -16.0f),
                                             position(1, 2, -16.0f, 16.0f, 16.0f, 48.0f)};
    for (uint8_t state : {0, 1, 2, 3}) {
        SCOPED_TRACE(int(state));
        ItemDoor* d = door(67, 0.0f, spots);
        place(*d);
        d->set_state(state);
        // Use cells are counted apart from the state's rectangles, so deinit() has both kinds to
        // give back.
        d->mark_use_cells();
        d->deinit();
        // The floor then releases the footprint.
        floor->unmark_item_cells(footprint.x1, footprint.y1, footprint.x2, footprint.y2, d->number);
        for (int32_t y = 0; y < floor->height; ++y) {
            for (int32_t x = 0; x < floor->width; ++x) {
                ASSERT_EQ(count(x, y), 0) << x << "," << y;
            }
        }
        EXPECT_TRUE(d->is_free());
        // The second call must find nothing left to give back.
        d->deinit(); // again, as the destructor does
        EXPECT_EQ(count(footprint.x1, footprint.y1), 0);
        item_array.remove_item_now(d->number);
    }
}

TEST_F(SwingDoorTest, PlateNumbersBelowOneAreIgnored)
{
    ItemDoor* d = door(73);
    d->set_texture(7, false);
    d->set_texture(0, false);
    // Neither 0 nor -3 replaces the 7, whether or not the call asks for the plate to be shown.
    d->set_texture(-3, true);
    EXPECT_EQ(d->texture_number, 7);
    d->set_style(2, true); // no actor: nothing to show it on
    EXPECT_EQ(d->style, 2);
}

// ---- saved block

class SwingDoorSaveTest : public SwingDoorTest, public ItemSaveFile
{
public:
    SwingDoorSaveTest() : ItemSaveFile("door.sav") {}
};

TEST_F(SwingDoorSaveTest, TheBlockRoundTripsAndAStrayStateLoadsClosed)
{
    ItemDoor* d = door();
    // The fields are written directly and all differ, so two fields swapped in the block would be
    // noticed. 60000 is above 32767 and comes back whole only if it is read as unsigned.
    d->door_state = ItemDoor::state_opened;
    d->use_cells_marked = 1;
    d->users = 3;
    d->last_user = 60000;
    d->texture_number = 412;
    d->style = 4;
    write(*d);
    ItemDoor back;
    ASSERT_EQ(read(back), 1);
    EXPECT_EQ(back.door_state, ItemDoor::state_opened);
    EXPECT_EQ(back.use_cells_marked, 1);
    EXPECT_EQ(back.users, 3);
    EXPECT_EQ(back.last_user, 60000);
    EXPECT_EQ(back.texture_number, 412);
    EXPECT_EQ(back.style, 4);
    // The loaded door says it is open and has use cells marked, but it never marked any. Both
    // fields are cleared so that its destructor gives nothing back.
    back.door_state = 0;
    back.use_cells_marked = 0;

    // The known states are 0 to 3. A stray one is replaced by the default, and the rest of the
    // block still loads, as the 3 users show.
    for (uint8_t stray : {4, 9, 255}) {
        d->door_state = stray;
        write(*d);
        ItemDoor again;
        ASSERT_EQ(read(again), 1);
        EXPECT_EQ(again.door_state, ItemDoor::state_default) << int(stray);
        EXPECT_EQ(again.users, 3);
        again.use_cells_marked = 0;
    }
    d->door_state = 0;
    d->use_cells_marked = 0;

    // A record that ends before the block is refused.
    Item plain;
    write(plain);
    ItemDoor refused;
    EXPECT_EQ(read(refused), 0);
    EXPECT_EQ(refused.users, 0);
}

} // namespace
