// Lobby doors: the approach zone at the quarter turns, the units that open
// the door, the state cycle with its animations, the follower it drives,
// the partner search, the greeter, the model level by the firm's state and
// the saved block.
#include "AnimatedActor.h"
#include "ItemSaveFile.h"
#include "ItemStaffFixture.h"
#include "support/TestFloor.h"
#include "support/TestRandom.h"

#include "items/ItemClasses.h"
#include "support/TestRoom.h"
#include "units/UnitTables.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using item_test::AnimatedActor;

constexpr float cell = Floor::cell_size;

// The door's cells: x 10..11, y 12..12.
constexpr int32_t dx1 = 10, dx2 = 11, dy = 12;

// Fixture for a firm's lobby doors on a 64 by 64 floor. door() and member() set cells, firm and
// guest group by hand, so a test controls what the door's zone check sees. Actors lent to doors or
// units are usually locals of a test, which end before TearDown runs; such a test has to clear the
// actor pointers itself.
class LobbyDoorTest : public item_test::StaffTest
{
public:
    // Backs m_type_res.records, which only borrows these bytes; the rows have to stay put for as
    // long as the table points at them.
    std::vector<MTypeRecord> m_type_rows;

    void SetUp() override
    {
        StaffTest::SetUp();
        set_test_floor_grid(*floor, 64, 64);
        firm_list.get(firm->number)->number = firm->number;
        // The greeter's class 11 on row 4.
        add_test_unit_row("GREETER", 11);
        // No floor is shown by default, so a door's refresh leaves model_variant alone. The test
        // of the model level sets this to the floor's number.
        pass_floor_number = 0;
    }
    void TearDown() override
    {
        // The table still points into m_type_rows, which goes away with the fixture, so it is
        // emptied here even if no test lent it rows.
        m_type_res.records = nullptr;
        m_type_res.count = 0;
        free_test_rooms();
        pass_floor_number = 0;
        StaffTest::TearDown();
    }

    // A lobby door of the firm on the floor, turned `degrees` from it.
    ItemLobbyDoor* door(float degrees = 0.0f, std::vector<ItemInteract> spots = {})
    {
        // The factor is pi / 180: 90 degrees become about 1.5708 radians.
        ItemLobbyDoor* d = make<ItemLobbyDoor>(add_def(26, 0, std::move(spots)), 352.0f, 400.0f,
                                               degrees * 0.017453292f);
        d->firm = firm->number;
        // The cells are set directly and not derived from the position above, so every door made
        // here covers x 10..11, y 12 until a test gives it another rectangle.
        d->set_rect_fields(dx1, dy, dx2, dy);
        return d;
    }
    // A unit of the firm at the centre of the cell; a guest when it has a group.
    Unit* member(int32_t cx, int32_t cy, int32_t group)
    {
        // Cell and position are set to agree: cell 10 gives the world coordinate 10.5 * cell. The
        // floor's own x, y and turn are left out, so this suits only a floor at the origin without
        // a turn; the test with a turned floor uses grid_to_world instead.
        Unit* u = add_unit(cx, cy);
        u->position = {(cx + 0.5f) * cell, (cy + 0.5f) * cell, floor->position.z};
        u->customer = group;
        // Being on the floor is not enough. The door looks through the firm's own unit list, so a
        // guest left out of it never opens the door.
        firm->add_unit(u->unit_number);
        return u;
    }
    // Changes the cell and the position together, since a unit whose two places disagree would
    // make a zone result meaningless.
    void move(Unit& u, int32_t cx, int32_t cy)
    {
        u.cell_x = cx, u.cell_y = cy;
        u.position = {(cx + 0.5f) * cell, (cy + 0.5f) * cell, floor->position.z};
    }
    // The unit animation table with these names.
    void lend_m_type(const std::vector<const char*>& names)
    {
        m_type_rows.clear();
        for (const char* n : names) {
            MTypeRecord r{};
            // Numbers start at 1 because the size is read before the push: the first name becomes
            // row 1, the fourth row 4. Tests compare activity_state with these numbers.
            r.head.number = static_cast<uint16_t>(m_type_rows.size() + 1);
            std::snprintf(r.head.name, sizeof r.head.name, "%s", n);
            m_type_rows.push_back(r);
        }
        // Taken only after the last push_back, as a growing vector may move its rows and leave an
        // earlier pointer dangling.
        m_type_res.records = reinterpret_cast<uint8_t*>(m_type_rows.data());
        m_type_res.count = static_cast<int32_t>(m_type_rows.size());
    }
};

TEST_F(LobbyDoorTest, TheApproachZoneReachesTwentyCellsAlongTheDoorsAxis)
{
    struct Case
    {
        float floor_degrees, item_degrees;
        int32_t x, y;
        bool in;
    };
    // With the door at x 10..11, y 12, the zone at 0 degrees runs over x -10..31 in row 12 alone;
    // both ends count, and -11 and 32 are out. At 90 degrees it runs over y -8..32 in columns
    // 10..11. Negative cells count although they lie off the grid.
    const Case cases[] = {
        // 0 and 180 degrees: the door's rows, 20 cells out along x.
        {0, 0, dx1 - 20, dy, true},
        {0, 0, dx2 + 20, dy, true},
        {0, 0, dx1 - 21, dy, false},
        {0, 0, dx2 + 21, dy, false},
        {0, 0, dx1, dy + 1, false},
        {0, 180, dx2 + 20, dy, true},
        {0, 180, dx1 + 1, dy - 1, false},
        // 90 and 270 degrees: the door's columns, 20 cells out along y.
        {0, 90, dx1, dy - 20, true},
        {0, 90, dx2, dy + 20, true},
        {0, 90, dx1, dy + 21, false},
        {0, 270, dx2, dy - 21, false},
        {0, 270, dx2, dy + 20, true},
        {0, 270, dx1 - 1, dy, false},
        // Relative to the floor.
        {90, 0, dx1, dy - 20, true},
        {90, 0, dx1 - 20, dy, false},
        // Off the quarter turns: never.
        {0, 45, dx1, dy, false},
        {0, 10, dx1, dy, false},
    };
    for (const Case& c : cases) {
        // Only the difference of the two angles matters: a floor at 90 with a door at 0 differs by
        // a quarter turn, so the zone runs along y and (10, -8) is in while (-10, 12) is out.
        floor->direction = c.floor_degrees * 0.017453292f;
        ItemLobbyDoor* d = door(c.item_degrees);
        EXPECT_EQ(d->in_zone(c.x, c.y), c.in)
            << c.floor_degrees << " " << c.item_degrees << " at " << c.x << "," << c.y;
    }
}

TEST_F(LobbyDoorTest, OnlyTheFirmsGuestsOutsideRoomsOnItsFloorOpenIt)
{
    ItemLobbyDoor* d = door();
    add_test_room(floor->number, 25, 10, 28, 14);
    floor->inc_in_room_count(25, 10, 28, 14); // its cells know they lie in a room

    struct Case
    {
        const char* what;
        int32_t cx, cy, group, floor_offset;
        bool opens;
    };
    // Each refused guest fails on one condition only. The one in the room stands at (26, 12), well
    // within the zone's x -10..31, so nothing but the room keeps the door shut.
    const Case cases[] = {
        {"a guest 20 cells in front", dx2 + 20, dy, 4, 0, true},
        {"a guest 21 cells away", dx2 + 21, dy, 4, 0, false},
        {"a staff unit at the door", dx1, dy, 0, 0, false},
        {"a guest inside a room", 26, dy, 4, 0, false},
        {"a guest on another floor", dx1, dy, 4, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Unit* u = member(c.cx, c.cy, c.group);
        u->floor += c.floor_offset;
        // Set back for each case, or the door opened by the first guest would still be opening in
        // the next.
        d->door_state = ItemLobbyDoor::state_closed;
        d->zone_check();
        EXPECT_EQ(d->door_state,
                  c.opens ? ItemLobbyDoor::state_opening : ItemLobbyDoor::state_closed);
        // Empties the firm's list so that an earlier guest cannot open the door for a later case.
        firm->units.reset();
    }
    // A guest of another firm is not in this firm's list.
    add_unit(dx1, dy)->customer = 4;
    d->zone_check();
    EXPECT_EQ(d->door_state, ItemLobbyDoor::state_closed);

    // An open door closes once nobody counts, and stays open while one does.
    Unit* guest = member(dx1, dy, 2);
    d->door_state = ItemLobbyDoor::state_open;
    d->zone_check();
    EXPECT_EQ(d->door_state, ItemLobbyDoor::state_open);
    // Cell (50, 50) is outside the zone in both directions: x ends at 31 and the row is 12.
    move(*guest, 50, 50);
    d->zone_check();
    // The zone check only starts the closing; reaching the closed state takes the length of the
    // closing animation.
    EXPECT_EQ(d->door_state, ItemLobbyDoor::state_closing);
}

TEST_F(LobbyDoorTest, InTheItemUpdateTheDoorsOpenAndCloseAsByTheirOwnLook)
{
    // In the item update the doors of a firm's floor share one look at its
    // guests; each door on its own looks through all of them. Seeded
    // floors, doors and guests: every door ends in the same state both ways.
    TestRandom rng(4904);
    // A second floor of the same firm, moved and turned by 90 degrees, so that a look shared per
    // floor would show up if it mixed guests or directions of the two.
    Floor* turned = floor_list.get(add_test_floor());
    turned->firm = floor->firm;
    set_test_floor_grid(*turned, 64, 64);
    turned->direction = 1.5707964f;
    turned->position = {300.0f, -200.0f, 0.0f};
    const int32_t other = firm_list.append(new Firm());
    Firm* rival = firm_list.get(other);
    rival->number = other;
    for (const Floor* f : {static_cast<const Floor*>(floor), static_cast<const Floor*>(turned)})
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t x = rng.range(0, 56), y = rng.range(0, 56);
            const int32_t w = rng.range(0, 7), h = rng.range(0, 7);
            add_test_room(f->number, x, y, x + w, y + h);
        }
    std::vector<std::unique_ptr<AnimatedActor>> models;
    std::vector<ItemLobbyDoor*> doors;
    // 45 degrees is no quarter turn relative to either floor, so such a door has an empty zone: it
    // can close but never open.
    const float turns[] = {0.0f, 90.0f, 180.0f, 270.0f, 45.0f};
    for (int32_t i = 0; i < 30; ++i) {
        ItemLobbyDoor* d = door(turns[rng.below(5)]);
        d->floor = rng.coin() ? floor->number : turned->number;
        d->firm = rng.below(4) == 0 ? other : firm->number;
        // Rectangles may start at -4 or reach past cell 63, which puts doors across the grid's
        // edges too.
        const int32_t x = rng.range(-4, 66), y = rng.range(-4, 66);
        d->set_rect_fields(x, y, x + rng.range(0, 2), y + rng.range(0, 1));
        // Marks the search as done, so no door looks for a partner and each state comes from that
        // door's own zone.
        d->partner_searched = 1;
        // Held through unique_ptr because the door keeps a plain pointer to the actor inside: the
        // vector may grow, but the model's address stays.
        models.push_back(std::make_unique<AnimatedActor>(
            std::vector<std::pair<const char*, float>>{{"LobbyDoor_Close", 1000.0f}}));
        d->actor = &models.back()->actor;
        doors.push_back(d);
    }
    for (int round = 0; round < 40; ++round) {
        // The first ten rounds have at most 20 units, so many doors see nobody; later rounds go up
        // to 600, where most looks have guests to pass over.
        SCOPED_TRACE(testing::Message() << "round " << round);
        // Guests and staff of both firms, some off the grid, some in rooms.
        const int32_t units = rng.range(0, round < 10 ? 20 : 600);
        // Both lists hold unit numbers, so they are emptied before the units they name are freed.
        firm->units.reset();
        rival->units.reset();
        unit_array.free_all();
        for (int32_t k = 0; k < units; ++k) {
            Unit* u = add_unit(rng.range(-30, 90), rng.range(-30, 90));
            u->floor = rng.coin() ? floor->number : turned->number;
            u->customer = rng.below(4) == 0 ? 0 : rng.range(1, 50);
            const Floor* on = u->floor == floor->number ? floor : turned;
            // Uses the unit's own floor, so that position and cell also agree on the moved and
            // turned one.
            on->grid_to_world(u->cell_x, u->cell_y, u->position.x, u->position.y);
            (rng.below(5) == 0 ? rival : firm)->add_unit(u->unit_number);
        }
        std::vector<uint8_t> before, alone;
        // Only the two standing states are dealt out, since those are the ones from which a look
        // at the guests starts a change.
        for (ItemLobbyDoor* d : doors)
            before.push_back(d->door_state = rng.coin() ? ItemLobbyDoor::state_open
                                                        : ItemLobbyDoor::state_closed);
        for (int32_t n = item_array.count(); n >= 1; --n)
            item_array.get(n)->refresh_attachments();
        // Notes what each door did by itself, then puts its starting state back so that the shared
        // update decides from the same point.
        for (size_t i = 0; i < doors.size(); ++i) {
            alone.push_back(doors[i]->door_state);
            doors[i]->door_state = before[i];
        }
        item_array.process();
        for (size_t i = 0; i < doors.size(); ++i)
            EXPECT_EQ(doors[i]->door_state, alone[i]) << "door " << i;
        // The pass number has to be 0 again after the update, because the next round refreshes the
        // doors directly, outside any update.
        EXPECT_EQ(item_array.update_pass(), 0u);
    }
    // The doors live on until TearDown, while the models end with this function.
    for (ItemLobbyDoor* d : doors)
        d->actor = nullptr;
}

TEST_F(LobbyDoorTest, TheLeaderRunsTheCycleAndItsFollowerShowsEveryChange)
{
    const std::vector<std::pair<const char*, float>> anims = {{"LobbyDoor_Close", 1000.0f},
                                                              {"LobbyDoor_Closing", 400.0f},
                                                              {"LobbyDoor_Open", 1000.0f},
                                                              {"LobbyDoor_Opening", 400.0f}};
    AnimatedActor leader_model(anims);
    AnimatedActor follower_model(anims);
    ItemLobbyDoor* leader = door();
    ItemLobbyDoor* second = door();
    second->set_rect_fields(dx2 + 1, dy, dx2 + 2, dy);
    second->follower = 1;
    leader->actor = &leader_model.actor;
    second->actor = &follower_model.actor;
    Unit* guest = member(dx1 - 5, dy, 3);

    // The follower does nothing by itself, not even with a guest at the door.
    second->refresh_attachments();
    EXPECT_EQ(second->door_state, ItemLobbyDoor::state_closed);
    EXPECT_EQ(second->partner_searched, 0);

    // Set before the first refresh, as the 400 ms of the opening animation are counted from here.
    game_sys.total_game_time = 20000;
    leader->refresh_attachments();
    EXPECT_EQ(leader->partner, second->number);
    struct Step
    {
        uint32_t at;
        bool guest_near;
        uint8_t state;
        const char* anim;
    };
    // The moving states last as long as their 400 ms animations: opening from 20000 still shows at
    // 20399 and ends at 20400; closing from 25001 has ended by 25401. The standing states hold for
    // as long as the guest's presence does not change.
    const Step steps[] = {
        {20000, true, ItemLobbyDoor::state_opening, "LobbyDoor_Opening"},
        {20399, true, ItemLobbyDoor::state_opening, "LobbyDoor_Opening"},
        {20400, true, ItemLobbyDoor::state_open, "LobbyDoor_Open"},
        {25000, true, ItemLobbyDoor::state_open, "LobbyDoor_Open"},
        {25001, false, ItemLobbyDoor::state_closing, "LobbyDoor_Closing"},
        {25401, false, ItemLobbyDoor::state_closed, "LobbyDoor_Close"},
        {26000, false, ItemLobbyDoor::state_closed, "LobbyDoor_Close"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        game_sys.total_game_time = s.at;
        // Cell 5 is inside the zone, cell -20 is beyond its end at -10.
        move(*guest, s.guest_near ? dx1 - 5 : dx1 - 30, dy);
        leader->refresh_attachments();
        // The follower is refreshed as well, to show that its own update does not disturb the
        // state its leader gave it.
        second->refresh_attachments();
        EXPECT_EQ(leader->door_state, s.state);
        EXPECT_EQ(second->door_state, s.state);
        EXPECT_STREQ(leader_model.current(), s.anim);
        EXPECT_STREQ(follower_model.current(), s.anim);
    }
    // Looping in the standing states only.
    EXPECT_EQ(leader_model.actor.anim_loop, 1);
    leader->open();
    EXPECT_EQ(leader_model.actor.anim_loop, 0);
    leader->open();  // only from closed
    leader->close(); // only from open
    EXPECT_EQ(leader->door_state, ItemLobbyDoor::state_opening);
    EXPECT_FALSE(leader->is_available());

    // A rebuild restores the follower's animation with the leader's.
    leader->set_state(ItemLobbyDoor::state_open);
    // With both names freed and the follower's index reset, the open animation can only return
    // through the leader's restore_anim.
    leader->free_anim_name();
    second->free_anim_name();
    follower_model.actor.anim_index = 0;
    leader->restore_anim();
    EXPECT_STREQ(follower_model.current(), "LobbyDoor_Open");
    leader->actor = second->actor = nullptr;
}

TEST_F(LobbyDoorTest, APartnerCycleFromASavedGameEnds)
{
    ItemLobbyDoor* a = door();
    ItemLobbyDoor* b = door();
    a->partner = b->number;
    b->partner = a->number;
    // Each door names the other as partner, so a change passed on without a stop would go round
    // forever. That the call returns is part of the check, here and for restore_anim below.
    a->set_state(ItemLobbyDoor::state_opening);
    EXPECT_EQ(b->door_state, ItemLobbyDoor::state_opening);
    a->restore_anim();
    // A door that names itself counts as having no partner, so partner_door gives null.
    a->partner = a->number; // itself
    a->set_state(ItemLobbyDoor::state_closed);
    EXPECT_EQ(a->partner_door(), nullptr);
}

TEST_F(LobbyDoorTest, ALeaderSearchesOnceForTheFirstFollowerOfItsFirm)
{
    const int32_t other_firm = firm_list.append(new Firm());
    ItemLobbyDoor* leader = door();
    ItemLobbyDoor* foreign = door();
    foreign->firm = other_firm;
    foreign->follower = 1;
    ItemLobbyDoor* plain = door(); // not a follower
    // Neither candidate fits: one follower belongs to another firm, the other door is no follower.
    // The search is still marked as done, so it is not repeated on every refresh.
    leader->find_partner();
    EXPECT_EQ(leader->partner, 0);
    EXPECT_EQ(leader->partner_searched, 1);

    // A follower built later is not found until the flag is cleared.
    ItemLobbyDoor* second = door();
    second->follower = 1;
    ItemLobbyDoor* third = door();
    third->follower = 1;
    leader->refresh_attachments();
    EXPECT_EQ(leader->partner, 0);
    leader->partner_searched = 0;
    leader->refresh_attachments();
    // Both new followers fit and the one made first wins.
    EXPECT_EQ(leader->partner, second->number);
    // A follower never searches.
    third->find_partner();
    EXPECT_EQ(third->partner_searched, 0);
    EXPECT_EQ(plain->partner, 0);
}

TEST_F(LobbyDoorTest, TheGreeterIsHiredAtItsPlacePlaysTheDoorsAnimationsAndStays)
{
    // The greeter's place is the spot of kind 23; its second value, 2, is the place number that
    // ends up in the staff entry. The spot of kind 1 alone hires nobody.
    const std::vector<ItemInteract> spots = {position(1, 1, -32.0f, 16.0f, 32.0f, 48.0f),
                                             position(23, 2, 32.0f, -16.0f, 64.0f, 16.0f, 180.0f)};
    ItemLobbyDoor* d = door(0.0f, spots);
    d->add_staff();
    ASSERT_EQ(d->staff_count, 1);
    EXPECT_EQ(d->staff[0].place, 2);
    Unit* g = unit(d->greeter);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->unit_number, d->staff[0].unit);
    EXPECT_EQ(g->class_id(), 11);
    EXPECT_EQ(g->work_item(), d->number);

    lend_m_type({"TEMP_DOOR_GREETER_OPENING", "TEMP_DOOR_GREETER_OPENED",
                 "TEMP_DOOR_GREETER_CLOSING", "TEMP_DOOR_GREETER_CLOSED"});
    const int32_t idle = g->activity_state;  // the idle state it was hired in
    d->set_state(ItemLobbyDoor::state_open); // the greeter has no model yet
    EXPECT_EQ(g->activity_state, idle);
    AnimatedActor greeter_model({{"stand", 100.0f}});
    g->actor = &greeter_model.actor;
    struct Case
    {
        uint8_t state;
        int32_t row;
    };
    // State n plays row 4 - n of the lent names: opening is 3 and plays row 1, closed is 0 and
    // plays row 4.
    for (const Case c : {Case{3, 1}, Case{2, 2}, Case{1, 3}, Case{0, 4}}) {
        // Cleared each time, so the 1 expected below must come from this very change of state.
        g->anim_mode = 0;
        d->set_state(c.state);
        EXPECT_EQ(g->activity_state, c.row) << int(c.state);
        EXPECT_EQ(g->anim_mode, 1);
        EXPECT_EQ(g->state_flags, 1u);
    }
    // Written past set_state, so the greeter still shows row 4 from the last case and
    // play_default_anim has to pick row 2 from the state alone. The door has no model, yet its
    // animation name is kept.
    d->door_state = ItemLobbyDoor::state_open;
    d->play_default_anim();
    EXPECT_EQ(g->activity_state, 2);
    EXPECT_STREQ(d->anim_name.get(), "LobbyDoor_Open");

    // Removing the door leaves the greeter with the firm.
    const size_t roster = static_cast<size_t>(staff_count());
    // Copied first, so that nothing is read through d after the removal.
    const int32_t greeter = d->greeter;
    g->actor = nullptr;
    item_array.remove_item_now(d->number);
    EXPECT_EQ(static_cast<size_t>(staff_count()), roster);
    EXPECT_NE(unit(greeter), nullptr);
}

TEST_F(LobbyDoorTest, WithoutAFloorOrAPlaceNobodyIsHired)
{
    ItemLobbyDoor* d = door(0.0f, {position(1, 1, -32.0f, 16.0f, 32.0f, 48.0f)});
    // With a floor but no place for a greeter, add_staff clears the old number; without a floor,
    // as below, it leaves the number as it was.
    d->greeter = 99;
    d->add_staff();
    EXPECT_EQ(d->greeter, 0);
    EXPECT_EQ(d->staff_count, 0);
    ItemLobbyDoor* loose = door(0.0f, {position(23, 1, 32.0f, -16.0f, 64.0f, 16.0f)});
    loose->floor = 0;
    loose->greeter = 5;
    loose->add_staff();
    EXPECT_EQ(loose->greeter, 5);
    EXPECT_EQ(loose->staff_count, 0);
}

TEST_F(LobbyDoorTest, OnTheShownFloorAModellessDoorTakesTheLevelOfItsFirmsState)
{
    ItemLobbyDoor* d = door();
    d->refresh_attachments(); // the floor is not shown
    EXPECT_EQ(d->model_variant, 0);
    pass_floor_number = floor->number;
    for (const auto& [state, level] :
         {std::pair{Firm::state_open, 2}, std::pair{0, 1}, std::pair{Firm::state_open, 2}}) {
        firm->state = state;
        d->refresh_attachments();
        EXPECT_EQ(d->model_variant, level) << state;
    }
    // Without the firm nothing happens.
    d->firm = 0;
    // This state would bring level 1 if the door still followed the firm; the level staying at 2
    // shows that it does not.
    firm->state = 0;
    d->refresh_attachments();
    EXPECT_EQ(d->model_variant, 2);
}

class LobbyDoorSaveTest : public LobbyDoorTest, public ItemSaveFile
{
public:
    LobbyDoorSaveTest() : ItemSaveFile("lobby.sav") {}
};

TEST_F(LobbyDoorSaveTest, TheBlockRoundTripsAfterTheStaffAndAStrayStateLoadsClosed)
{
    ItemLobbyDoor* d = door();
    d->staff[0] = {41, 2};
    d->staff_count = 1;
    d->door_state = ItemLobbyDoor::state_open;
    d->greeter = 41;
    d->follower = 1;
    d->partner = 77;
    d->partner_searched = 1;
    // A negative number shows that the sign survives the file.
    d->texture_number = -9;
    write(*d);
    ItemLobbyDoor back;
    ASSERT_EQ(read(back), 1);
    EXPECT_EQ(back.staff_count, 1);
    EXPECT_EQ(back.staff[0].unit, 41);
    EXPECT_EQ(back.door_state, ItemLobbyDoor::state_open);
    EXPECT_EQ(back.greeter, 41);
    EXPECT_EQ(back.follower, 1);
    EXPECT_EQ(back.partner, 77);
    EXPECT_EQ(back.partner_searched, 1);
    EXPECT_EQ(back.texture_number, -9);

    // Valid states are 0 to 3, so 4 is the first value past them and 128 has only the top bit set.
    // Only the state is replaced; the fields after it are still read, as the partner shows.
    for (uint8_t stray : {4, 128}) {
        d->door_state = stray;
        write(*d);
        ItemLobbyDoor again;
        ASSERT_EQ(read(again), 1);
        EXPECT_EQ(again.door_state, ItemLobbyDoor::state_closed) << int(stray);
        EXPECT_EQ(again.partner, 77);
    }
    // The entry names unit 41, which was never made here, so it is dropped before the door is torn
    // down.
    d->staff_count = 0;
    // A record that ends after the staff block is refused.
    ItemClass30 staffed;
    write(staffed);
    ItemLobbyDoor refused;
    EXPECT_EQ(read(refused), 0);
    EXPECT_EQ(refused.partner, 0);
}

} // namespace
