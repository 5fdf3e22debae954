// A guest's party as its customers list it and the walking group a party
// forms: places in the party, a full group, a member leaving with every
// copy of the block agreeing, the group's time and a party action.
#include "UnitHandFixture.h"

#include "support/TestParty.h"
#include "units/UnitGuest.h"
#include "units/UnitHand.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using unit_test::HandTest;

class UnitGuestPartyTest : public HandTest
{
public:
    UnitGuest& guest(int32_t cx = 5) { return dynamic_cast<UnitGuest&>(unit_on_cell(cx, 5, 3)); }
    // Every member's block names the leader's start time, leader and members.
    static void expect_copies_agree(const UnitGuest& leader)
    {
        for (uint16_t m : leader.group_members) {
            if (m == 0)
                continue;
            SCOPED_TRACE(m);
            const auto* g = dynamic_cast<const UnitGuest*>(unit_array.get(m));
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->group_leader, leader.group_leader);
            EXPECT_EQ(g->group_start_time, leader.group_start_time);
            for (int32_t i = 0; i < 3; ++i)
                EXPECT_EQ(g->group_members[i], leader.group_members[i]);
        }
    }
};

TEST_F(UnitGuestPartyTest, PlacesInThePartyComeFromTheLeadersList)
{
    UnitGuest& lead = guest(1);
    UnitGuest& a = guest(2);
    UnitGuest& b = guest(3);
    UnitGuest& alone = guest(4);
    make_test_party(lead, {&a, &b});
    give_test_customer(alone);
    struct Case
    {
        const char* what;
        const UnitGuest* g;
        bool leader, companion, single;
        int32_t place, companions;
    };
    const Case cases[] = {{"the leader", &lead, true, false, false, 0, 2},
                          {"the first companion", &a, false, true, false, 1, 2},
                          {"the second", &b, false, true, false, 2, 2},
                          {"a lone traveller", &alone, false, false, true, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.g->is_leader(), c.leader);
        EXPECT_EQ(c.g->is_companion(), c.companion);
        EXPECT_EQ(c.g->travels_alone(), c.single);
        EXPECT_EQ(c.g->member_index(), c.place);
        EXPECT_EQ(c.g->companion_count(), c.companions);
        EXPECT_EQ(c.g->leader(), c.companion ? &lead : nullptr);
    }
    EXPECT_EQ(lead.party_member(0), &a);
    EXPECT_EQ(b.party_member(1), &b);
    EXPECT_EQ(lead.party_member(2), nullptr);
    EXPECT_EQ(lead.party_member(-1), nullptr);

    // A companion its leader's list does not hold has no place.
    Customer* lc = town_customer(1, lead.customer);
    lc->party->members[1].number = alone.customer;
    EXPECT_EQ(b.member_index(), -1);
    // A guest without a customer is none of them.
    UnitGuest& nobody = guest(6);
    EXPECT_FALSE(nobody.travels_alone());
    EXPECT_EQ(nobody.member_index(), 0);
}

TEST_F(UnitGuestPartyTest, AGroupHoldsThreeMembersInPartyOrder)
{
    UnitGuest& lead = guest(1);
    UnitGuest& a = guest(2);
    UnitGuest& b = guest(3);
    UnitGuest& c = guest(4);
    make_test_party(lead, {&a, &b, &c});
    // Companions cannot start a group; joining needs a group to join.
    a.start_group();
    EXPECT_FALSE(a.in_customer_group());
    b.join_group(lead.unit_number);
    EXPECT_FALSE(b.in_customer_group());

    lead.start_group();
    ASSERT_TRUE(lead.leads_group());
    EXPECT_EQ(lead.group_start_time, game_sys.total_game_time);
    c.join_group(lead.unit_number);
    a.join_group(lead.unit_number);
    b.join_group(lead.unit_number);
    EXPECT_EQ(lead.group_members[0], a.unit_number);
    EXPECT_EQ(lead.group_members[1], b.unit_number);
    EXPECT_EQ(lead.group_members[2], c.unit_number);
    EXPECT_EQ(lead.group_member_count(), 3);
    EXPECT_TRUE(b.follows_group());
    expect_copies_agree(lead);

    // A fourth is refused, the three stay.
    UnitGuest& extra = guest(6);
    lead.add_group_member(extra.unit_number);
    EXPECT_EQ(lead.group_members[2], c.unit_number);
    EXPECT_FALSE(extra.in_customer_group());

    // The first leaves: the others close up and every copy agrees.
    a.leave_group();
    EXPECT_FALSE(a.in_customer_group());
    EXPECT_EQ(a.group_start_time, 0u);
    EXPECT_EQ(lead.group_members[0], b.unit_number);
    EXPECT_EQ(lead.group_members[1], c.unit_number);
    EXPECT_EQ(lead.group_members[2], 0);
    expect_copies_agree(lead);

    lead.disband_group();
    for (const UnitGuest* g : {&lead, &b, &c}) {
        EXPECT_FALSE(g->in_customer_group());
        EXPECT_EQ(g->group_members[0], 0);
    }
}

TEST_F(UnitGuestPartyTest, AGuestThatGoesLeavesItsGroupAndALeaderTakesItsGroupApart)
{
    UnitGuest& lead = guest(1);
    UnitGuest& a = guest(2);
    UnitGuest& b = guest(3);
    UnitGuest& c = guest(4);
    make_test_party(lead, {&a, &b, &c});
    lead.start_group();
    for (UnitGuest* m : {&a, &b, &c})
        m->join_group(lead.unit_number);
    ASSERT_EQ(lead.group_member_count(), 3);

    // A member goes, its customer gone before it: the others close up.
    a.get_customer()->unit = 0;
    a.customer = 0;
    const int32_t gone = a.unit_number;
    unit_array.remove_unit(gone);
    EXPECT_EQ(lead.group_members[0], b.unit_number);
    EXPECT_EQ(lead.group_members[1], c.unit_number);
    EXPECT_EQ(lead.group_members[2], 0) << "no slot keeps the number of a unit that went";
    expect_copies_agree(lead);

    // On an outdoor walk behind its leader a member waits for it...
    b.block.outdoor_walk = 1;
    b.set_activity_state(Unit::state_walk);
    b.route.reset();
    b.route.add_point(at(9), at(5), floor->position.z);
    game_sys.frame_game_time = 100;
    const float x0 = b.position.x;
    EXPECT_EQ(b.move_step(), 0);
    EXPECT_FLOAT_EQ(b.position.x, x0);
    // ...until the leader goes: the group is gone and it walks on its own.
    unit_array.remove_unit(lead.unit_number);
    for (const UnitGuest* m : {&b, &c}) {
        EXPECT_FALSE(m->in_customer_group());
        EXPECT_EQ(m->group_start_time, 0u);
        EXPECT_EQ(m->group_members[0], 0);
    }
    EXPECT_EQ(b.move_step(), 1);
    EXPECT_GT(b.position.x, x0);
}

TEST_F(UnitGuestPartyTest, TheGroupTimePassesOnlyAfterItsStart)
{
    UnitGuest& lead = guest(1);
    UnitGuest& a = guest(2);
    make_test_party(lead, {&a});
    EXPECT_TRUE(lead.group_time_passed(1000)) << "no start time";
    lead.start_group();
    a.join_group(lead.unit_number);
    const uint32_t t0 = game_sys.total_game_time;
    game_sys.total_game_time = t0 + 1000;
    EXPECT_FALSE(lead.group_time_passed(1000));
    game_sys.total_game_time = t0 + 1001;
    EXPECT_TRUE(lead.group_time_passed(1000));
    lead.clear_group_time();
    EXPECT_FALSE(lead.has_group_time());
    EXPECT_EQ(a.group_start_time, 0u) << "the member's copy follows";
}

TEST_F(UnitGuestPartyTest, APartyActionEndsEachCompanionsAndStartsItsOwn)
{
    UnitGuest& lead = guest(1);
    UnitGuest& a = guest(2);
    UnitGuest& b = guest(3);
    make_test_party(lead, {&a, &b});
    a.start_action(3, 1, 0);
    lead.group_start_action(12, 7, 30);
    for (const UnitGuest* g : {&a, &b}) {
        EXPECT_EQ(g->action.kind, 12);
        EXPECT_EQ(g->action.target, 7);
        EXPECT_EQ(g->action.value, 30);
        EXPECT_EQ(g->suspended_count, 0) << "the old action ended, not suspended";
    }
    EXPECT_EQ(a.finish_count[2], 1);
    EXPECT_EQ(lead.action.kind, 0) << "the leader starts its own";
    // A companion has no party list of its own to start.
    a.group_start_action(13, 0, 0);
    EXPECT_EQ(b.action.kind, 12);
}

TEST_F(UnitGuestPartyTest, APartnerIsNamedByTheRelationKindsButNeverTwoMen)
{
    UnitGuest& lead = guest(1);
    UnitGuest& a = guest(2);
    UnitGuest& b = guest(3);
    UnitGuest& c = guest(4);
    make_test_party(lead, {&a, &b, &c});
    Customer& lc = *lead.get_customer();
    auto kinds = [&](int8_t ka, int8_t kb, int8_t kc) {
        lc.party->members[0].kind = ka;
        lc.party->members[1].kind = kb;
        lc.party->members[2].kind = kc;
    };
    auto sexes = [&](char l, char x, char y, char z) {
        lead.get_customer()->sex = l;
        a.get_customer()->sex = x;
        b.get_customer()->sex = y;
        c.get_customer()->sex = z;
    };
    kinds(7, 1, 4);
    sexes('M', 'F', 'F', 'M');
    EXPECT_EQ(lead.companion(), &b) << "the leader's: kind 1 first";
    EXPECT_EQ(a.relation(), 7);
    EXPECT_EQ(b.companion(), &lead) << "kind 1: the leader";
    kinds(7, 2, 4);
    EXPECT_EQ(lead.companion(), &a) << "else kind 7";
    EXPECT_EQ(b.companion(), nullptr) << "kind 2 has no partner";
    EXPECT_EQ(c.companion(), nullptr) << "kind 4 without a kind 5";
    kinds(5, 3, 4);
    EXPECT_EQ(c.companion(), &a) << "kind 4: the one of kind 5";
    EXPECT_EQ(a.companion(), &c) << "and back";
    sexes('M', 'M', 'M', 'M');
    EXPECT_EQ(c.companion(), nullptr) << "two men";
    kinds(7, 1, 4);
    EXPECT_EQ(b.companion(), nullptr) << "two men, the leader too";
    EXPECT_EQ(lead.companion(), &b) << "the leader's partner is named whatever its sex";
    EXPECT_EQ(lead.companion_by_relation(4), &c);
    EXPECT_EQ(a.companion_by_relation(4), &c) << "a companion asks its leader's list";
    EXPECT_EQ(lead.companion_by_relation(9), nullptr);
    EXPECT_EQ(lead.relation(), 0) << "not a companion";
    UnitGuest& alone = guest(5);
    give_test_customer(alone);
    EXPECT_EQ(alone.companion(), nullptr);
    EXPECT_EQ(alone.companion_by_relation(1), nullptr);
}

TEST_F(UnitGuestPartyTest, AFastForwardCutsWaitsShortForTheWholePartyAndEnds)
{
    UnitGuest& lead = guest(1);
    UnitGuest& a = guest(2);
    make_test_party(lead, {&a});
    // On their way to a firm's door: the routines wait, the wait of step
    // 9 is cut short for both.
    for (UnitGuest* g : {&lead, &a}) {
        g->start_action(4, 0, 0);
        g->action.step = 9;
        g->action.start_ms = game_sys.total_game_time;
        g->block.outdoor_walk = 1;
    }
    lead.fast_forward_activity(0, 9, 5);
    EXPECT_EQ(lead.action.start_ms, game_sys.total_game_time) << "kind 0 does nothing";
    // The step never moves on: the passes end all the same.
    lead.fast_forward_activity(4, 9, 1000);
    for (const UnitGuest* g : {&lead, &a}) {
        EXPECT_EQ(g->action.kind, 4);
        EXPECT_EQ(g->action.step, 9);
        EXPECT_EQ(g->action.start_ms, game_sys.total_game_time - 1001);
    }
    // A task without routines ends in its pass, and so does the run.
    UnitGuest& alone = guest(4);
    alone.start_action(9, 0, 0);
    alone.fast_forward_activity(9, 0, 1000);
    EXPECT_EQ(alone.action.kind, 0);
}

TEST_F(UnitGuestPartyTest, SettlingTheHandsRunsTheScriptToItsEndOrGivesUp)
{
    const int32_t s = script("Code Steps InteractionStageBegin InteractionFlag Continuous "
                             "UnitAnimation Sit "
                             "NextInteractionStage UnitAnimation Sit "
                             "NextInteractionStage UnitAnimation Sit "
                             "NextInteractionStage InteractionFlag Destructor "
                             "UnitAction OpenEye ActionEnd InteractionStageEnd");
    Item& it = *make<Item>(add_def(0, 0, {spot(s, 1, 16, -16, 48, 16)}), at(10), at(10));
    UnitGuest& g = guest(11);
    EXPECT_EQ(g.settle_hands(), 0) << "no busy hand";
    g.take_item(it.number, 1, 1);
    UnitHand::update(g, 1, 1);
    ASSERT_EQ(g.hands[1].stage, 1);
    g.activity_state = sit;
    EXPECT_EQ(g.settle_hands(), 1);
    EXPECT_FALSE(UnitHand::is_busy(g, 1));
    EXPECT_FALSE(it.interaction_occupied(1)) << "the item is let go";

    // A last stage whose one state does not hold plays nothing and is never
    // let go: the script jumps to it and the tries end there instead of
    // running for ever.
    const int32_t mute = script("Code Mute InteractionStageBegin InteractionFlag Continuous "
                                "UnitAnimation Sit "
                                "NextInteractionStage UnitAnimation Sit "
                                "NextInteractionStage IfInteractionState ItemState1 1 "
                                "UnitAnimation Lie InteractionStateEnd "
                                "NextInteractionStage InteractionFlag Destructor "
                                "UnitAction OpenEye ActionEnd InteractionStageEnd");
    Item& other = *make<Item>(add_def(0, 0, {spot(mute, 1, 16, -16, 48, 16)}), at(20), at(10));
    UnitGuest& h = guest(21);
    h.take_item(other.number, 1, 1);
    UnitHand::update(h, 1, 1);
    h.activity_state = stand;
    EXPECT_EQ(h.settle_hands(), 0);
    EXPECT_TRUE(UnitHand::is_busy(h, 1));
    EXPECT_EQ(h.hands[1].stage, 3);
}

} // namespace
