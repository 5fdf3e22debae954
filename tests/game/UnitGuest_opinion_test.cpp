// A guest's opinions and wish: one entry for a repeated opinion with its
// weight taken each time, the sign over its head, the opinions about what
// it misses, the hour of its daily wish, granting and using it.
#include "UnitFixture.h"

#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "flow/Game.h"
#include "grounds/Place.h"
#include "items/ItemArray.h"
#include "items/ItemLights.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomTables.h"
#include "support/TestRandom.h"
#include "tables/PersonTables.h"
#include "units/UnitGuest.h"

#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/BoneTree.h"
#include "en3d/Frame.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "ilib/Dynarr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

using unit_test::UnitTest;

// Fixture whose vectors own the table rows, while global resources such as opinion_res only borrow
// pointers into them. A vector that grows may move its rows, so its helper lends the pointer and
// count again after adding one.
class GuestOpinionTest : public UnitTest
{
public:
    // Type t lies in rows[t - 1]; a test that changes a row in place need not lend the table
    // again.
    std::vector<OpinionRecord> rows;
    std::vector<PlainRecord<177>> wishes;
    std::vector<OpinionNRecord> texts;
    std::vector<RoomRow> rooms;
    std::vector<HobbyRow> hobbies;
    // Definition numbers of the two signs: the tests expect sign_a over a guest with a complaint
    // (letter C) and sign_b over one with a need (letter N).
    int32_t sign_a = 0, sign_b = 0;

    void SetUp() override
    {
        UnitTest::SetUp();
        // Types 1..18: odd ones complaints, even ones needs; type 10 of its
        // place's category, type 9 of category 15; weights 2.
        rows.resize(18);
        // Types count from 1 and rows from 0, so type 9, the one with category 15, is written to
        // rows[8].
        for (int32_t t = 1; t <= 18; ++t) {
            OpinionRecord& r = rows[static_cast<size_t>(t - 1)];
            r = OpinionRecord{};
            r.head.number = static_cast<uint16_t>(t);
            r.category = t == 9 ? 15 : 1;
            r.letter = t % 2 ? 'C' : 'N';
            r.weight = 2.0f;
        }
        lend();
        // Room kinds 1..10, each an area kind any room may hold.
        rooms.resize(10);
        // Room kind k + 1 lies in rooms[k]: a test that sets rooms[3] changes kind 4.
        for (size_t k = 0; k < rooms.size(); ++k) {
            rooms[k] = RoomRow{};
            rooms[k].head.number = static_cast<uint16_t>(k + 1);
            rooms[k].parent_count = 1;
            rooms[k].parents[0] = RoomRow::parent_any;
        }
        room_res.records = reinterpret_cast<uint8_t*>(rooms.data());
        room_res.count = static_cast<int32_t>(rooms.size());
        sign_a = tables.add_def("SIGNA").head.number;
        sign_b = tables.add_def("SIGNB").head.number;
        // The opinion list is shared by all guests and outlives a test, and several tests fetch
        // entries by number from 1, so it has to start empty.
        OpinionList::clear();
    }
    void TearDown() override
    {
        // The globals outlive the fixture and its vectors, so each borrowed pointer is set to null
        // with a count of 0 before the vectors are destroyed.
        OpinionList::clear();
        opinion_res.records = nullptr, opinion_res.count = 0;
        s_opinion_res.records = nullptr, s_opinion_res.count = 0;
        opinion_n_res.records = nullptr, opinion_n_res.count = 0;
        room_res.records = nullptr, room_res.count = 0;
        hobby_res.records = nullptr, hobby_res.count = 0;
        layout_list.free();
        layout_area_list.free();
        UnitTest::TearDown();
    }
    // The text of an opinion of the type about the code in the place.
    void text(int32_t type, int32_t place, int32_t room_type, int32_t item_type = 0)
    {
        // Texts are numbered from 1 in the order they are added. The pointer is lent after
        // push_back, as the vector may have moved its rows.
        OpinionNRecord r{};
        r.head.number = static_cast<uint16_t>(texts.size() + 1);
        r.type = type, r.place = place, r.room_type = room_type, r.item_type = item_type;
        texts.push_back(r);
        opinion_n_res.records = reinterpret_cast<uint8_t*>(texts.data());
        opinion_n_res.count = static_cast<int32_t>(texts.size());
    }
    void lend()
    {
        opinion_res.records = reinterpret_cast<uint8_t*>(rows.data());
        opinion_res.count = static_cast<int32_t>(rows.size());
    }
    UnitGuest& guest()
    {
        // The cast to a reference throws if the fixture made another kind of unit, so a test stops
        // here instead of working on a wrong object. Repeated calls put their guests on the same
        // cell.
        auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(5, 5, 3));
        g.home_firm = g.firm = firm->number;
        return g;
    }
    Layout& layout(int32_t kind)
    {
        // add_new gives a number and get turns it into the object. The layout is also entered with
        // the firm, which makes its kind one that the firm offers.
        Layout& l = *layout_list.get(layout_list.add_new(kind, firm->number));
        firm->add_layout(l.number);
        return l;
    }
    // A wish row for the room kind in the price mode with the figure.
    int32_t wish(int32_t room_kind, int32_t mode = 0, int32_t value = 0)
    {
        // The row is raw bytes: room kind at 165, mode at 169, figure at 173, the last ending
        // exactly at 177. These offsets are not multiples of four, so the values are copied with
        // memcpy and not written through an int32_t pointer.
        PlainRecord<177>& r = wishes.emplace_back();
        std::memset(&r, 0, sizeof r);
        auto* b = reinterpret_cast<uint8_t*>(&r);
        std::memcpy(b + 165, &room_kind, 4);
        std::memcpy(b + 169, &mode, 4);
        std::memcpy(b + 173, &value, 4);
        s_opinion_res.records = reinterpret_cast<uint8_t*>(wishes.data());
        s_opinion_res.count = static_cast<int32_t>(wishes.size());
        // The count after adding is the number of the new row counted from 1, which is what
        // block.wish holds; 0 there means no wish.
        return s_opinion_res.count;
    }
    // A guest with a booked room in a guest-room layout of the firm, whose
    // customer's hobby names the room kind.
    UnitGuest& wishing_guest(int32_t hobby_kind)
    {
        // Builds what the wish tests need together: a customer, a room in a layout of kind 1, one
        // hobby and a booking with the firm. It adds no wish row and no layout of the hobby's
        // kind; the test supplies those.
        UnitGuest& g = guest();
        give_test_customer(g);
        Layout& own = layout(1);
        Room& r = add_room(20, 20, 24, 24, 1);
        r.layout = own.number;
        g.block.room = r.number;
        HobbyRow& h = hobbies.emplace_back();
        h = HobbyRow{};
        h.room = static_cast<uint32_t>(hobby_kind);
        hobby_res.records = reinterpret_cast<uint8_t*>(hobbies.data());
        hobby_res.count = static_cast<int32_t>(hobbies.size());
        Customer* c = g.get_customer();
        c->hobby_count = 1;
        // Hobbies are numbered from 1, so the count after adding is the number of the row just
        // made.
        c->hobbies[0] = hobby_res.count;
        c->booked_firm = firm->number;
        return g;
    }
};

TEST_F(GuestOpinionTest, ARepeatedOpinionKeepsOneEntryAndLowersTheMoodEachTime)
{
    UnitGuest& g = guest();
    Layout& l = layout(4);
    // Mood index 3 is category 4, the kind of the layout. Type 10 has row category 1, so a change
    // here shows that the place decides and not the row.
    g.block.moods[3] = 10.0f;
    const int32_t first = g.add_opinion(10, l.number, 0, 7, 1);
    ASSERT_NE(first, 0);
    // Only the last argument, the value, differs from the first call. It does not make a new
    // entry, but the weight is taken again: 10 - 2 - 2 = 6.
    EXPECT_EQ(g.add_opinion(10, l.number, 0, 7, 2), first) << "another value, the same";
    EXPECT_EQ(g.opinions->count(), 1);
    EXPECT_FLOAT_EQ(+g.block.moods[3], 6.0f) << "the layout's kind, twice the weight";
    // Another guest's equal opinion is merged with it in the list.
    UnitGuest& h = guest();
    // The second guest gets the number of the first guest's entry, so one entry in the list can be
    // linked from several guests.
    EXPECT_EQ(h.add_opinion(10, l.number, 0, 7, 3), first);
    EXPECT_EQ(OpinionList::count(), 1);
    // A type of its own category moves that mood, whatever the place.
    text(9, 3, 0);
    g.add_opinion(9, l.number, 0, 3, 0);
    // Index 14 is category 15, from the row of type 9; the layout of kind 4 has no say. One weight
    // of 2 is taken from a mood of 0.
    EXPECT_FLOAT_EQ(+g.block.moods[14], -2.0f);
    EXPECT_EQ(g.opinions->count(), 2);
    // A type without a row weighs nothing and has no letter.
    EXPECT_NE(g.add_opinion(30, 0, 0, 1, 0), 0);
    // The guest now holds types 10, 9 and 30. Type 9 is the one C and type 10 the one N; type 30
    // lies past the 18 rows and is counted under neither.
    EXPECT_EQ(g.count_opinions('C'), 1);
    EXPECT_EQ(g.count_opinions('N'), 1);
}

TEST_F(GuestOpinionTest, AnOpinionAboutAnAreaOfKind16IsKeptWithoutTheArea)
{
    UnitGuest& g = guest();
    Layout& l = layout(4);
    LayoutArea& a16 = *layout_area_list.get(layout_area_list.add_new());
    a16.kind = 16;
    LayoutArea& a5 = *layout_area_list.get(layout_area_list.add_new());
    a5.kind = 5;
    // Code 0: no area kind whose room row the relevance test would ask for.
    EXPECT_EQ(OpinionList::get(g.add_opinion(11, l.number, a16.number, 0, 0))->area, 0);
    // The same type and layout with an area of kind 5 keeps its area, so it is the kind 16 that
    // drops it above.
    EXPECT_EQ(OpinionList::get(g.add_opinion(11, l.number, a5.number, 0, 0))->area, a5.number);
}

TEST_F(GuestOpinionTest, TypesOneAndFivePassThirtyOneDrawsInAHundred)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // The expected answer comes from the same generator: seed it, draw once, then seed it
        // again before the call. This holds only while is_relevant makes random(100) its first
        // draw.
        misc.set_seed(seed);
        const bool pass = misc.random(100) < 31;
        for (int32_t type : {1, 5}) {
            // Seeded again for each type, since the call before has used up the draw.
            misc.set_seed(seed);
            EXPECT_EQ(OpinionList::is_relevant(type, 0, 0, 0, 0), pass) << seed << " " << type;
        }
        misc.set_seed(seed);
        // Type 2 passes for each of the 200 seeds, so the draw does not limit it.
        EXPECT_TRUE(OpinionList::is_relevant(2, 0, 0, 0, 0));
    }
}

TEST_F(GuestOpinionTest, TheSignShowsWhileAnOpinionOfItsLetterIsOpen)
{
    UnitGuest& g = guest();
    text(13, 0, 1);
    text(13, 0, 2);
    // The two complaints differ in their code, 1 and 2; with equal codes they would merge into one
    // entry and could not be resolved one after the other.
    const int32_t c1 = g.add_opinion(13, 0, 0, 1, 0);
    EXPECT_EQ(g.extra_attachment_type, sign_a) << "a complaint";
    const int32_t c2 = g.add_opinion(13, 0, 0, 2, 0);
    g.add_opinion(12, 0, 0, 1, 0);
    EXPECT_EQ(g.extra_attachment_type, sign_a) << "a shown sign stays";
    // An expiry other than 0 marks the entry as resolved, but the guest's link and the sign change
    // only when tidy_lists runs.
    OpinionList::get(c1)->expiry = 1;
    g.tidy_lists();
    EXPECT_EQ(g.opinions->count(), 2) << "the resolved entry goes";
    EXPECT_EQ(g.extra_attachment_type, sign_a) << "a complaint is still open";
    OpinionList::get(c2)->expiry = 1;
    g.tidy_lists();
    // The need of type 12 is still open here, yet the sign is cleared and not changed to sign_b: a
    // sign depends on open opinions of its own letter.
    EXPECT_EQ(g.extra_attachment_type, 0) << "the last complaint resolved";
    EXPECT_EQ(g.opinions->count(), 1);

    UnitGuest& n = guest();
    const int32_t need = n.add_opinion(14, 0, 0, 1, 0);
    EXPECT_EQ(n.extra_attachment_type, sign_b);
    // Taking the entry out of the list leaves the guest with a link to nothing; tidy_lists has to
    // drop that link and the sign with it.
    OpinionList::remove(need);
    n.tidy_lists();
    EXPECT_EQ(n.extra_attachment_type, 0) << "an opinion taken from the list counts as gone";
    EXPECT_EQ(n.opinions->count(), 0);
}

TEST_F(GuestOpinionTest, TheSignGoesAfterFiveTurns)
{
    UnitGuest& g = guest();
    text(13, 0, 1);
    g.add_opinion(13, 0, 0, 1, 0);
    Item* sign = item_array.get(item_array.add_item(sign_a));
    ASSERT_NE(sign, nullptr);
    // The sign hangs in attachment slot 2, and its turning is what tidy_lists measures here; the
    // complaint itself stays open throughout.
    g.attachments[2].item = sign->number;
    // One second passes per call, a quarter turn each, so five turns take 5 x 4 = 20 calls.
    game_sys.frame_game_time = 1000;
    int32_t turns = 0;
    // The bound of 100 ends the loop if the sign never goes, so the test fails on the count
    // instead of hanging.
    while (g.extra_attachment_type != 0 && turns < 100) {
        g.tidy_lists();
        ++turns;
    }
    EXPECT_EQ(turns, 20) << "a quarter turn a second, past five turns";
}

TEST_F(GuestOpinionTest, TheSignFollowsTheRootBoneOfItsGuest)
{
    UnitGuest& g = guest();
    // A skeleton of two bones, the second the root of name 6, posed away
    // from the origin.
    ActorDef def;
    def.model = new Model;
    def.model->bone_tree = new BoneTree;
    def.model->bone_tree->create(2);
    Frame bones[2];
    bones[1].world._41 = 10.0f, bones[1].world._42 = 20.0f, bones[1].world._43 = 30.0f;
    // The plane borrows an array on the stack, so the pointer has to be taken back before the test
    // ends.
    Plane plane;
    plane.frames = bones;
    plane.frame_count = 2;
    Actor body;
    body.def = &def;
    body.main_plane = &plane;
    Frame sign_frame;
    int32_t changes = 0;
    // The callback counts through user_data how often the sign's frame is reported as changed,
    // which tells an update apart from a call that did nothing.
    sign_frame.callback = [](void* user) { ++*static_cast<int32_t*>(user); };
    sign_frame.user_data = &changes;
    Actor sign_actor;
    sign_actor.frame = &sign_frame;
    Item& sign = *item_array.get(item_array.add_item(sign_a));
    g.attachments[2].item = sign.number;
    g.actor = &body;
    g.update_held(nullptr);
    EXPECT_EQ(changes, 0) << "a sign without an actor";
    sign.actor = &sign_actor;
    g.update_held(nullptr);
    EXPECT_EQ(changes, 0) << "no bone of name 6";
    def.model->bone_tree->bones[1].name_id = 6;
    // Cleared first, so that the mark found after the call must come from that call.
    sign_frame.dirty = 0;
    g.update_held(nullptr);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sign_frame.dirty, 1u);
    // The bone's world position becomes the local position of the sign's frame.
    EXPECT_FLOAT_EQ(sign_frame.local._41, 10.0f);
    EXPECT_FLOAT_EQ(sign_frame.local._42, 20.0f);
    EXPECT_FLOAT_EQ(sign_frame.local._43, 30.0f);
    // The item and the guest outlive this function, while the actors, frames and plane are locals.
    // The pointers are cleared so that later clean-up cannot reach or free stack objects.
    sign.actor = nullptr;
    g.actor = nullptr;
    plane.frames = nullptr;
    plane.frame_count = 0;
}

TEST_F(GuestOpinionTest, OpinionsAboutRoomsAreRecordedOnlyWhenTheyHold)
{
    UnitGuest& g = guest();
    Layout& l = layout(4);
    l.width = 2, l.height = 2;
    // Room kind 0 names no room, so neither call may leave an entry, even though the second one
    // has a real layout.
    g.opinion_room_type_missing(0);
    g.opinion13(0, l.number);
    EXPECT_EQ(OpinionList::count(), 0) << "nothing about nothing";
    // Texts are given for types 9, 13 and 11 about the codes used below. Type 15 gets none and is
    // recorded all the same.
    text(9, 6, 0);
    text(13, 0, 4);
    text(13, 4, 4);
    text(11, 4, 5);
    g.opinion_room_type_missing(6);
    g.opinion13(4, l.number);
    g.add_opinion15(3, 0, l.number);
    g.opinion_wants_room_type(5, l.number);
    ASSERT_EQ(OpinionList::count(), 4);
    // Pairs of type and code in the order of the four calls. The list was empty, so the entries
    // are numbered 1 to 4 in that order.
    const int32_t want[4][2] = {{9, 6}, {13, 4}, {15, 3}, {11, 5}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(OpinionList::get(i + 1)->type, want[i][0]);
        EXPECT_EQ(OpinionList::get(i + 1)->code, want[i][1]);
    }
    EXPECT_EQ(OpinionList::get(1)->layout, 0);
    EXPECT_EQ(OpinionList::get(4)->layout, l.number);
}

TEST_F(GuestOpinionTest, AGuestTriesItsWishFromItsOwnHourOnce)
{
    const int32_t w = wish(7);
    UnitGuest& g = wishing_guest(7);
    layout(7);
    // The number is replaced to fix the guest's hour and put back at the end, so that the fixture
    // clears up a unit with its own number.
    const int32_t own_number = g.unit_number;
    g.unit_number = 13; // its hour: 13 mod 8 + 14 = 19
    const struct
    {
        // The hour 19 begins at minute 19 x 60 = 1140, so 1139 is the last minute without a try.
        float minute;
        bool tried;
    } cases[] = {{600.0f, false}, {1139.0f, false}, {1140.0f, true}};
    for (const auto& c : cases) {
        // Day 0 makes each case start as not yet tried. Only the day is checked in the loop,
        // because a draw decides whether the try brings a wish.
        g.block.wish_day = 0;
        game_clock.minute = c.minute;
        g.choose_wish(0);
        EXPECT_EQ(+g.block.wish_day == game_clock.day, c.tried) << c.minute;
    }
    // Forced, it wishes at once; a second try the same day changes nothing.
    g.block.wish_day = 0;
    game_clock.minute = 600.0f;
    g.choose_wish(1);
    EXPECT_EQ(+g.block.wish, w);
    EXPECT_EQ(+g.block.wish_state, 0);
    const Opinion* o = g.linked_record(1);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->type, 18);
    // The value of the wish's opinion equals the unit number set above.
    EXPECT_EQ(o->value, 13);
    EXPECT_TRUE(g.has_open_opinion());
    g.unit_number = own_number;
}

TEST_F(GuestOpinionTest, AWishNeedsAHobbyAndARoomKindTheHotelOffers)
{
    wish(7);
    layout(7);
    // The hotel offers kind 7 and there is a wish for it, but this customer's hobby names kind 8,
    // so no wish row matches.
    UnitGuest& other_hobby = wishing_guest(8);
    other_hobby.choose_wish(1);
    EXPECT_EQ(+other_hobby.block.wish, 0);
    wish(9);
    // Hobby and wish row agree on kind 9 here, but the firm has no layout of that kind.
    UnitGuest& not_offered = wishing_guest(9);
    not_offered.choose_wish(1);
    EXPECT_EQ(+not_offered.block.wish, 0);
    UnitGuest& fits = wishing_guest(7);
    // This guest meets both conditions for kind 7, so the visit's purpose alone can hold the wish
    // back.
    fits.get_customer()->visiting = 1;
    fits.get_customer()->visit_purpose = 3;
    fits.choose_wish(1);
    EXPECT_EQ(+fits.block.wish, 0) << "a guest with a purpose wishes nothing";
}

TEST_F(GuestOpinionTest, GrantingAWishResolvesItOnceAndRaisesTheOwnRoomsMood)
{
    wish(7);
    layout(7);
    UnitGuest& g = wishing_guest(7);
    EXPECT_EQ(g.grant_wish(), 0) << "no wish";
    g.choose_wish(1);
    // Index 0 is category 1, the kind of the layout that holds the guest's booked room. From 0 the
    // mood after granting is the drawn gain itself, between 1 and 3.
    g.block.moods[0] = 0.0f;
    const int32_t r = g.grant_wish();
    EXPECT_TRUE(r == 1 || r == 2);
    EXPECT_EQ(+g.block.wish_state, 1);
    EXPECT_GE(+g.block.moods[0], 1.0f);
    EXPECT_LE(+g.block.moods[0], 3.0f);
    EXPECT_FALSE(g.has_open_opinion());
    EXPECT_EQ(g.grant_wish(), 0) << "granted already";
    EXPECT_EQ(g.wish_granted_for(7), 1);
    EXPECT_EQ(g.wish_granted_for(8), 0);
}

TEST_F(GuestOpinionTest, AGuestDelightedByItsGrantedWishCountsForTheGoal)
{
    wish(7);
    layout(7);
    // A fixed start gives the same seeds in every run, so the two counts at the end do not vary.
    TestRandom seeds(37);
    int32_t delighted = 0, pleased = 0;
    for (int32_t n = 0; n < 30; ++n) {
        UnitGuest& g = wishing_guest(7);
        g.choose_wish(1);
        ASSERT_NE(+g.block.wish, 0);
        const uint32_t seed = seeds.next();
        misc.set_seed(seed);
        // This result is thrown away: grant_wish draws the mood's gain before the chance, so the
        // same draw must come first here to reach the same second number.
        misc.random_frange(100.0f, 300.0f);
        // The limit counts as a success, so 0 to 30 delight the guest, 31 numbers in a hundred.
        const bool expect = misc.random(100) <= 30;
        misc.set_seed(seed);
        // The game's counter keeps growing over the loop, so only the difference made by one grant
        // is compared.
        const int32_t before = game.wishes_granted;
        const int32_t r = g.grant_wish();
        EXPECT_EQ(r, expect ? 2 : 1);
        EXPECT_EQ(game.wishes_granted - before, expect ? 1 : 0);
        (expect ? delighted : pleased) += 1;
    }
    EXPECT_GT(delighted, 0);
    EXPECT_GT(pleased, 0);
}

TEST_F(GuestOpinionTest, AUsedWishWeighsTheNeedByItsMode)
{
    UnitGuest& g = guest();
    const struct
    {
        // Mode 1 gives 1 - value / n held within 0 and 1: 25 of 100 leaves 0.75, 200 would give -1
        // and becomes 0, -50 would give 1.5 and becomes 1. Mode 2 gives 0, mode 3 gives value / n,
        // as 40 / 100 = 0.4, and modes 0 and 7 leave the need at 1.
        int32_t mode, value;
        float n, factor;
    } cases[] = {{1, 25, 100.0f, 0.75f},
                 {1, 200, 100.0f, 0.0f},
                 {1, -50, 100.0f, 1.0f},
                 // Without an amount: the limits of the formula.
                 {1, 25, 0.0f, 0.0f},
                 {1, 0, 0.0f, 1.0f},
                 {1, -5, 0.0f, 1.0f},
                 {2, 25, 100.0f, 0.0f},
                 {3, 40, 100.0f, 0.4f},
                 {0, 40, 100.0f, 1.0f},
                 {7, 40, 100.0f, 1.0f}};
    for (const auto& c : cases) {
        g.block.wish = wish(7, c.mode, c.value);
        // Asking for the factor uses the wish up, moving its state from 1 to 2 even where the
        // factor is 1, so each case has to start from granted again.
        g.block.wish_state = 1;
        EXPECT_FLOAT_EQ(g.wish_need_factor(0, c.n), c.factor) << c.mode << " " << c.value;
        EXPECT_EQ(+g.block.wish_state, 2);
    }
}

TEST_F(GuestOpinionTest, ACodeCharacterFitsTheWishsRoomKindWhereTheHotelHasIt)
{
    UnitGuest& g = guest();
    give_test_customer(g);
    g.get_customer()->booked_firm = firm->number;
    EXPECT_EQ(g.wish_fits_code('#'), 0) << "no wish";
    const struct
    {
        // The kind the wish asks for, the code character, and whether they fit once the room
        // exists. Several kinds can share a character: both 5 and 29 fit '*'.
        int32_t kind;
        char code;
        int32_t fits;
    } cases[] = {{2, '#', 1},  {4, '%', 1},  {9, '&', 1},  {31, ')', 1}, {10, '0', 1}, {7, '1', 1},
                 {8, '6', 1},  {32, '9', 1}, {3, ':', 1},  {2, '%', 0},  {5, '*', 1},  {25, '+', 1},
                 {22, ',', 1}, {29, '*', 1}, {30, ',', 0}, {21, '+', 0}, {2, 'x', 0},  {5, '#', 0}};
    // The rooms are looked for on the firm's site, so the firm needs a place of its own for this
    // test.
    firm->place = place_list.add_new();
    // Each room is a single cell in row 28, and x moves on by one so that no two overlap.
    int32_t x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.code);
        g.block.wish = wish(c.kind);
        // Rooms of earlier cases remain, so this holds only because a kind's fitting case comes
        // before its others: kind 2 with '#' is first, and its later cases '%' and 'x' do not fit
        // anyway.
        EXPECT_EQ(g.wish_fits_code(c.code), 0) << "no such room on the site";
        Room& r = add_room(x, 28, x, 28, c.kind);
        ++x;
        Layout& l = layout(c.kind);
        r.layout = l.number;
        l.add_room_number(r.number);
        EXPECT_EQ(g.wish_fits_code(c.code), c.fits) << c.kind << " " << c.code;
    }
    // The TearDown of this fixture leaves the place list alone, so the place and the firm's
    // reference to it are removed here.
    place_list.clear();
    firm->place = 0;
}

} // namespace

namespace {

TEST(OpinionRowTest, ARowIsReadByItsColumns)
{
    // 32 name, 64 text, 2 category, 1 letter, six numbers of five.
    std::string row = "TOO_DARK";
    // Padding with blanks puts the next field at its fixed column: the name fills 0 to 31 and the
    // text 32 to 95.
    row.resize(32, ' ');
    row += "It is too dark here.";
    row.resize(96, ' ');
    // Two for the category, one for the letter and six times five make 33, and 96 + 33 = 129.
    row += "15N  1.5   10  2.5    4    7    8";
    ASSERT_EQ(row.size(), 129u);
    OpinionRes res;
    OpinionRecord r{};
    res.parse_row(row.c_str(), r);
    // The strings compare equal without their padding, so the parser must drop the trailing
    // blanks.
    EXPECT_STREQ(r.head.name, "TOO_DARK");
    EXPECT_STREQ(r.text, "It is too dark here.");
    EXPECT_EQ(+r.category, 15);
    EXPECT_EQ(+r.letter, 'N');
    EXPECT_FLOAT_EQ(+r.gain, 1.5f);
    EXPECT_FLOAT_EQ(+r.tolerance, 10.0f);
    EXPECT_FLOAT_EQ(+r.divisor, 2.5f);
    EXPECT_FLOAT_EQ(+r.weight, 4.0f);
}

} // namespace

namespace {

TEST_F(GuestOpinionTest, AGuestThatGoesResolvesItsOpenWish)
{
    wish(7);
    layout(7);
    UnitGuest& g = wishing_guest(7);
    g.choose_wish(1);
    ASSERT_EQ(OpinionList::count(), 1);
    EXPECT_FALSE(OpinionList::get(1)->resolved());
    // The entry stays in the list under its number after the guest is gone; it is only marked as
    // resolved.
    g.deinit();
    EXPECT_TRUE(OpinionList::get(1)->resolved());
}

} // namespace

namespace {

TEST_F(GuestOpinionTest, CrowdedSmallAndDarkPlacesAreNotedBelowTheirMeasure)
{
    UnitGuest& g = guest();
    // Links are numbered from 1, so the count is also the number of the newest one; an empty list
    // gives null.
    auto last = [&]() -> const Opinion* {
        return g.opinions->count() ? g.linked_record(g.opinions->count()) : nullptr;
    };
    // Crowded: fewer cells than the row's value squared (5 x 5 for kind 4).
    rooms[3].value_base = 5;
    Layout& tight = layout(4);
    // 4 x 6 = 24 cells, one short of the 25 wanted, while the 5 x 5 layout meets the measure
    // exactly and is not noted.
    tight.width = 4, tight.height = 6;
    Layout& roomy = layout(4);
    roomy.width = roomy.height = 5;
    g.opinion_room_crowded(roomy.number);
    g.opinion_room_crowded(0);
    EXPECT_EQ(g.opinions->count(), 0);
    g.opinion_room_crowded(tight.number);
    ASSERT_NE(last(), nullptr);
    EXPECT_EQ(last()->type, 10);
    EXPECT_EQ(last()->code, 4);
    EXPECT_EQ(last()->layout, tight.number);

    // Small: an area of fewer cells than its kind's least side squared.
    rooms[2].min_size = 3;
    auto area = [&](int32_t side) -> LayoutArea& {
        LayoutArea& a = *layout_area_list.get(layout_area_list.add_new());
        a.kind = 3;
        a.layout = tight.number;
        a.x1 = a.y1 = 0;
        // Both corners belong to the area, so a side of 3 runs from 0 to 2. Side 3 gives 9 cells
        // and passes, side 2 gives 4 and is small.
        a.x2 = a.y2 = side - 1;
        return a;
    };
    const int32_t before = g.opinions->count();
    g.opinion_room_small(area(3).number);
    g.opinion_room_small(9999);
    EXPECT_EQ(g.opinions->count(), before);
    const LayoutArea& small = area(2);
    g.opinion_room_small(small.number);
    ASSERT_EQ(g.opinions->count(), before + 1);
    EXPECT_EQ(last()->type, 12);
    EXPECT_EQ(last()->code, 3);
    EXPECT_EQ(last()->area, small.number);
    EXPECT_EQ(last()->layout, tight.number);

    // Dark: a layout's light below its cells; lamps of radius 32 light
    // 2 x 2 cells each.
    const int32_t lamp_type = tables.add_type(25).head.number;
    const int32_t lamp_def = tables.add_def("DEMO\\LAMP", 25, lamp_type).head.number;
    // A lamp lights a square whose side is its radius / 16 cells: radius 32 lights 4 of the 16
    // cells of the dim layout, radius 64 all 16 of the lit one.
    auto lamp = [&](float radius) -> ItemLight& {
        auto& l = dynamic_cast<ItemLight&>(*item_array.get(item_array.add_item(lamp_def)));
        l.radius = radius;
        l.brightness = 1.0f;
        return l;
    };
    Layout& dim = layout(5);
    dim.width = dim.height = 4;
    dim.add_item_number(lamp(32.0f).number);
    Layout& lit = layout(5);
    lit.width = lit.height = 4;
    lit.add_item_number(lamp(64.0f).number);
    const int32_t lit_before = g.opinions->count();
    g.opinion_room_light(lit.number);
    EXPECT_EQ(g.opinions->count(), lit_before) << "16 cells lit of 16";
    g.opinion_room_light(dim.number);
    ASSERT_EQ(g.opinions->count(), lit_before + 1);
    EXPECT_EQ(last()->type, 16);
    EXPECT_EQ(last()->code, 5);

    // Without a layout the firm's first floor: dark below a third of its
    // free cells.
    firm->add_floor(floor->number);
    const int32_t free_cells = floor->count_free_cells();
    ASSERT_GT(free_cells, 0);
    const int32_t floor_before = g.opinions->count();
    g.opinion_room_light(0);
    ASSERT_EQ(g.opinions->count(), floor_before + 1) << "no light on the floor";
    EXPECT_EQ(last()->type, 16);
    EXPECT_EQ(last()->code, 0);
    EXPECT_EQ(last()->layout, 0);
    // The complaint stands while the floor stays dark, and a light placed
    // or set that lights a third of the free cells remedies it.
    const Opinion* dark = last();
    // Radius 16 lights a single cell, so neither notice that follows may resolve the complaint.
    const int32_t weak = lamp(16.0f).number;
    floor->items->add(&weak);
    OpinionList::light_changed(g.firm, 0, weak);
    OpinionList::item_added(item_array.get(weak)->def_number, g.firm, 0, 0);
    EXPECT_FALSE(dark->resolved()) << floor->lit_area() << " of " << free_cells;
    // The least whole side whose square reaches a third of the free cells. With 100 free cells the
    // third is 33.3, its root 5.8, the side 6 and the radius 96, which lights 36 cells.
    const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(free_cells / 3.0)));
    const int32_t big = lamp(static_cast<float>(side) * 16.0f).number;
    floor->items->add(&big);
    OpinionList::light_changed(g.firm, 0, big);
    EXPECT_TRUE(dark->resolved()) << floor->lit_area() << " of " << free_cells;
    // Lamps that light a third of the free cells or more: not dark.
    floor->items->clear(0);
    floor->items->add(&big);
    // The shared list and the guest's own links are cleared together, so that the next count shows
    // only what the following call adds.
    OpinionList::clear();
    g.opinions->clear(0);
    g.opinion_room_light(0);
    EXPECT_EQ(g.opinions->count(), 0) << floor->lit_area() << " of " << free_cells;
    g.firm = 0;
    floor->items->clear(0);
    g.opinion_room_light(0);
    EXPECT_EQ(g.opinions->count(), 0) << "no firm, no floor to judge";
}

} // namespace

namespace {

TEST_F(GuestOpinionTest, AMoodChangeGoesToTheTypesCategoryOrThePlacesOrNowhere)
{
    struct Case
    {
        int32_t type, category; // the type's row category (type 0: none)
        int32_t place;          // the caller's category
        int32_t changed;        // the mood changed, 0 none
    };
    // Row category 15 wins over the place; category 1 leaves it to the caller's place, and place 0
    // falls to 15. Type 0 has no row and follows the place in the same way. Type 10 with row
    // category 0 or 19 changes nothing, although the caller names place 3.
    const Case cases[] = {{9, 15, 3, 15}, {2, 1, 3, 3},  {2, 1, 0, 15}, {0, 0, 4, 4},
                          {0, 0, 0, 15},  {10, 0, 3, 0}, {10, 19, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.category << " " << c.place);
        // Type 0 has no row, and the index type - 1 would fall outside the table.
        if (c.type)
            rows[static_cast<size_t>(c.type - 1)].category = static_cast<int16_t>(c.category);
        UnitGuest& g = guest();
        const UnitGuestBlock before = g.block;
        g.adjust_mood(c.type, 5.0f, c.place);
        // All moods are compared with the copy taken before, so a change in a wrong category shows
        // as well as a missing one.
        for (int32_t k = 1; k <= UnitGuest::categories; ++k)
            EXPECT_FLOAT_EQ(+g.block.moods[k - 1],
                            before.moods[k - 1] + (k == c.changed ? 5.0f : 0.0f))
                << "category " << k;
    }
}

} // namespace

namespace {

TEST_F(GuestOpinionTest, AGuestFindingNoRoomOfAKindNotesItOnlyWhenTheHotelHasNone)
{
    text(9, 2, 0);
    // Each call makes a fresh guest about to choose a meal, so the second half starts without the
    // opinion noted in the first.
    auto looking = [&]() -> UnitGuest& {
        UnitGuest& g = guest();
        give_test_customer(g);
        g.block.admitted = 1;
        g.release_order(1);
        g.activity_record->code = 35; // a meal: a room of kind 2
        return g;
    };
    UnitGuest& g = looking();
    // The choice returns 1 with action 4 in both halves; only the number of opinions tells a
    // missing room from a closed one.
    EXPECT_EQ(g.choose_activity(), 1);
    EXPECT_EQ(g.action.kind, 4);
    ASSERT_EQ(g.opinions->count(), 1);
    EXPECT_EQ(g.linked_record(1)->type, 9);
    EXPECT_EQ(g.linked_record(1)->code, 2);
    // The hotel has such a room, closed to it: nothing is noted.
    Layout& l = layout(2);
    Room& r = add_room(20, 20, 24, 24, 2);
    r.layout = l.number;
    l.add_room_number(r.number);
    ASSERT_GT(firm->count_rooms_of_kind(2), 0);
    // Closing the firm keeps the room counted but out of the guest's reach, which separates having
    // no room of the kind from not being able to use one.
    firm->state = Firm::state_closed;
    UnitGuest& h = looking();
    EXPECT_EQ(h.choose_activity(), 1);
    EXPECT_EQ(h.action.kind, 4);
    EXPECT_EQ(h.opinions->count(), 0);
    firm->state = Firm::state_open;
}

} // namespace

namespace {

TEST_F(GuestOpinionTest, ADailyWishComesWithElevenChancesInAHundred)
{
    const int32_t w = wish(7);
    layout(7);
    UnitGuest& g = wishing_guest(7);
    // The latest hour is 7 + 14 = 21, since a number mod 8 is at most 7; at 22 only the draw
    // decides.
    game_clock.minute = 22 * 60.0f; // past every guest's hour
    TestRandom seeds(11);
    int32_t wished = 0;
    for (int32_t n = 0; n < 300; ++n) {
        const uint32_t seed = seeds.next();
        misc.set_seed(seed);
        // The numbers 0 to 10 bring a wish. The generator is then seeded again so that choose_wish
        // meets the same draw.
        const bool expect = misc.random(100) < 11;
        misc.set_seed(seed);
        g.block.wish = 0;
        // Yesterday's day opens the try again for the same guest, and without clearing the wish
        // above an earlier success would still be seen.
        g.block.wish_day = game_clock.day - 1;
        g.choose_wish(0);
        EXPECT_EQ(+g.block.wish_day, game_clock.day) << "tried once today";
        EXPECT_EQ(+g.block.wish, expect ? w : 0) << seed;
        wished += expect ? 1 : 0;
    }
    // About 33 of 300 tries should succeed; the wide bounds check that the seeds gave both
    // outcomes in a plausible share.
    EXPECT_GT(wished, 15);
    EXPECT_LT(wished, 60);
}

} // namespace
