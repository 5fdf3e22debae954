// The message centre: which rows the noon scan finds due, the delays and
// the delivery into the firms' inboxes, the news of rising income, the
// deadline's months, duplicates, firms that went away, clicks on messages
// about layouts and the saved messages.
#include "ItemListFixture.h"
#include "SavedBytes.h"

#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/MoneyBooks.h"
#include "firms/Opinion.h"
#include "flow/FlowTables.h"
#include "flow/MessageCenter.h"
#include "flow/MessageInbox.h"
#include "grounds/Town.h"
#include "rooms/Layout.h"
#include "rooms/RoomWork.h"
#include "support/RecordingDetailServices.h"
#include "support/TestFirm.h"
#include "tables/ObjectRes.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en2d/DialogResSets.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// Runs the message centre at noon over rows that do nothing until a test gives them a kind, a
// scope, a delay and a period. The centre, the clock and the lists are globals, so each test
// builds them up and takes them down again.
class MessageCenterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        game_clock.first_day = 1000;
        // The first day and today are equal, so a test begins on day 1 of the count that the
        // periods use.
        game_clock.day = 1000;
        // 720 minutes are 12 hours, which is noon.
        game_clock.minute = 720.0f;
        game_sys.key_pause = 0;
        // Some delays are drawn at random; a fixed seed makes the draws the same in each run.
        misc.set_seed(55);
        dialog_res_sets.init();
        message_res.open();
        message_res.loaded = 1;
        // Eighteen inert rows, each titled "row n: %1".
        for (int n = 1; n <= 18; ++n) {
            message_res.append(nullptr, 0, 0);
            char key[4], text[32];
            // The doubled percent signs come out single, so the stored text for row 4 is "row 4:
            // %1d %2d". An argument that is not given leaves nothing, which is why the expected
            // texts end in a space.
            std::snprintf(key, sizeof key, "%d", n);
            std::snprintf(text, sizeof text, "row %d: %%1d %%2d", n);
            dialog_res_sets.texts.collection.add("MESSAGE", key, text,
                                                 static_cast<int32_t>(std::strlen(text)));
        }
        message_center.init();
    }
    void TearDown() override
    {
        message_center.free();
        OpinionList::clear();
        firm_list.clear();
        town_array.clear();
        layout_list.free();
        clear_test_firm_rows();
        message_res.unload();
        dialog_res_sets.free();
        ObjectRes::destroy_registry();
        game_sys.key_pause = 0;
    }
    // The row is handed back so that a test can also set its value1 and value2.
    MessageRow& row(int32_t n, int16_t kind, int16_t scope, int16_t delay, int16_t period)
    {
        MessageRow& r = *message_res.row(n);
        r.kind = kind, r.scope = scope, r.delay_code = delay, r.period = period;
        return r;
    }
    // A firm with its inbox, of the firm type when one is given.
    Firm& firm(int32_t type = 0)
    {
        auto* f = new Firm;
        if (type)
            set_test_firm_type(*f, type);
        // Appending comes before the inbox is made, because the inbox is given the firm's number
        // from the list.
        firm_list.append(f);
        // The day of founding sets a firm apart from a later one that receives the same number.
        f->founding_day = game_clock.day;
        f->inbox = std::make_unique<MessageInbox>();
        f->inbox->init(f->number);
        return *f;
    }
    // A held message of the row for the firm, with the delay.
    GameMessage& held(int32_t type, int32_t firm_number, int16_t delay, const char* text = "held")
    {
        auto m = std::make_unique<GameMessage>();
        m->set_text(type, text);
        // Setting the firm also draws a delay from the message's row, so the type has to be there
        // before it and the wanted delay has to be written after it.
        m->set_firm(firm_number);
        m->delay = delay;
        // Taken before the pointer is moved. The message itself stays where it is, so the
        // reference holds for as long as the centre keeps the message.
        GameMessage& ref = *m;
        message_center.add(std::move(m));
        return ref;
    }
};

TEST_F(MessageCenterTest, ARowIsDueOnTheMultiplesOfItsPeriodCountingTheStartDayAsOne)
{
    MessageRow& income =
        row(1, MessageRow::kind_news, MessageRow::scope_firm, MessageRow::delay_immediate, 7);
    income.value1 = 2, income.value2 = 100;
    Firm& f = firm();
    const int32_t slot = money_books::month_slot();
    f.income_by_month[slot] = 1500.4f;
    // The month before slot 0 is slot 11, since the twelve months are kept in a ring.
    f.income_by_month[slot == 0 ? 11 : slot - 1] = 1300.0f; // 1500.4 > 200 + 1300
    std::vector<int32_t> days;
    for (int32_t d = 1; d <= 21; ++d) {
        // Day d of the count is first_day + d - 1, so day 7 is 1006. With period 7 the rows come
        // due on days 7, 14 and 21, and not on day 1.
        game_clock.day = game_clock.first_day + d - 1;
        // The queue is not emptied between the days, so a delivery shows as growth and not as a
        // count of 1.
        const int32_t before = f.inbox->queued_count();
        message_center.daily_step();
        if (f.inbox->queued_count() > before)
            days.push_back(d);
    }
    EXPECT_EQ(days, (std::vector<int32_t>{7, 14, 21}));
    EXPECT_STREQ(f.inbox->queued(1)->text(), "row 1: 1,500 ") << "rounded";
    EXPECT_EQ(message_center.count(), 0) << "delay 0: delivered the same noon";

    // Not above the bar: nothing.
    f.income_by_month[slot] = 1500.0f;
    // The bar is now 2 * 101 + 1300 = 1502, above the income of 1500, so the three earlier
    // messages stay the only ones.
    income.value1 = 2, income.value2 = 101;
    income.period = 0; // every day
    message_center.daily_step();
    EXPECT_EQ(f.inbox->queued_count(), 3);
}

TEST_F(MessageCenterTest, AMessageWithDelaySixIsDeliveredSixNoonsLater)
{
    // With period 99 the scan does not find this row due on day 1, so the message held below is
    // the only one that can arrive.
    row(4, MessageRow::kind_news, MessageRow::scope_firm, MessageRow::delay_week, 99);
    Firm& f = firm();
    held(4, f.number, 6);
    int32_t noon = 0;
    // The counter rises once more after the delivering call, so a delivery on the seventh call
    // leaves it at 7 and the sixth noon after the first is meant. The bound of 10 ends the loop if
    // nothing arrives.
    for (; noon <= 10 && f.inbox->queued_count() == 0; ++noon)
        message_center.daily_step();
    EXPECT_EQ(noon - 1, 6);
    EXPECT_EQ(message_center.count(), 0);
    // The delay of a week's row is drawn within 0..6.
    for (uint32_t seed = 1; seed < 50; ++seed) {
        misc.set_seed(seed);
        GameMessage m;
        // The type must be set first, because set_firm looks up the row's delay by it.
        m.type = 4;
        m.set_firm(f.number);
        EXPECT_GE(m.delay, 0);
        EXPECT_LE(m.delay, 6);
    }
}

TEST_F(MessageCenterTest, AMessageForAllReachesEveryFirmAlsoThoseNeverScanned)
{
    row(17, MessageRow::kind_advice, MessageRow::scope_all, MessageRow::delay_immediate, 99);
    Firm& hotel = firm(3);
    Firm& seven = firm(7);
    Firm& eight = firm(8);
    // Firm 0 addresses the message to all firms.
    held(17, 0, 0);
    message_center.daily_step();
    for (Firm* f : {&hotel, &seven, &eight})
        EXPECT_EQ(f->inbox->queued_count(), 1) << f->type_id();
    // While paused the message goes straight into the ring.
    game_sys.key_pause = 1;
    held(17, 0, 0);
    message_center.daily_step();
    // The paused delivery is counted in the ring, while the queue keeps the one message from
    // before.
    EXPECT_EQ(hotel.inbox->count(), 1);
    EXPECT_EQ(hotel.inbox->queued_count(), 1);
}

TEST_F(MessageCenterTest, TheDeadlineCountsWholeMonthsUpToTheRowsValue)
{
    struct Case
    {
        // A month is 30 days and only exact multiples count: 90 days give 3, while 89 and 91 give
        // 0. 120 days are four months, more than the row's 3, and give 0 too, as do 0 and negative
        // days.
        int32_t days, value1, months;
    } cases[] = {{90, 3, 3}, {89, 3, 0}, {120, 3, 0}, {30, 3, 1},
                 {60, 2, 2}, {0, 3, 0},  {-30, 3, 0}, {91, 3, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MessageCenter::deadline_months(c.days, c.value1), c.months)
            << c.days << " days, value1 " << c.value1;
}

TEST_F(MessageCenterTest, MessagesOfAFirmThatWentAwayAreDropped)
{
    row(4, MessageRow::kind_news, MessageRow::scope_firm, MessageRow::delay_immediate, 99);
    Firm& f = firm();
    const int32_t n = f.number;
    held(4, n, 2);
    EXPECT_TRUE(message_center.is_still_valid(*message_center.get(1)));
    // The number goes to a later firm: the message is not for it.
    firm_list.remove(n);
    // The new firm is founded three days after the old one, and so the message's reference no
    // longer fits although the number does.
    game_clock.day += 3;
    Firm& later = firm();
    // If the number were not given out again, the checks below would not test what they are meant
    // to.
    ASSERT_EQ(later.number, n);
    EXPECT_FALSE(message_center.is_still_valid(*message_center.get(1)));
    message_center.daily_step();
    EXPECT_EQ(message_center.count(), 0);
    EXPECT_EQ(later.inbox->queued_count(), 0);
    // No firm of the number at all.
    held(4, 42, 0);
    // This message is at position 1, because the centre was emptied by the step above. It is not
    // dropped before the next noon, so the one for all firms is at position 2.
    EXPECT_FALSE(message_center.is_still_valid(*message_center.get(1)));
    held(4, 0, 0);
    EXPECT_TRUE(message_center.is_still_valid(*message_center.get(2)));
}

TEST_F(MessageCenterTest, DuplicatesAreFoundHeldOrInTheFirmsInboxes)
{
    Firm& a = firm();
    Firm& b = firm();
    // The delay keeps this message in the centre, while the other one below is put straight into
    // the inbox of b.
    held(3, a.number, 4, "Top grade");
    b.inbox->receive(
        [] {
            auto m = std::make_unique<Message>();
            m->set_text(15, "Build a bar");
            return m;
        }(),
        true);
    struct Case
    {
        int32_t type;
        const char* text;
        int32_t firm;
        // No text matches any text of the type, and upper and lower case are equal. A held message
        // is found whichever firm is asked for. An inbox is searched only for its own firm or for
        // firm 0, so firm 77, which does not exist, finds nothing.
        bool found;
    } cases[] = {
        {3, nullptr, 0, true},
        {3, "TOP GRADE", b.number, true}, // held: any firm
        {15, "build a bar", b.number, true},
        {15, "build a bar", a.number, false},
        {15, "build a bar", 0, true},
        {15, "build a pool", 0, false},
        {0, nullptr, 0, false},
        {15, nullptr, 77, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(message_center.find_duplicate(c.type, c.text, c.firm, 0, 0), c.found)
            << c.type << " " << (c.text ? c.text : "-") << " firm " << c.firm;
}

TEST_F(MessageCenterTest, AClickOnAReusedLayoutsMessageDoesNothing)
{
    RecordingDetailServices details;
    Firm& f = firm();
    const int32_t n = layout_list.add_new(1, f.number);
    Layout& l = *layout_list.get(n);
    l.add_room_number(5);
    // Fixed by hand, so that this layout and the one that later takes its number are sure to have
    // different ticks.
    l.created_ticks = 1000;
    Message m;
    m.type = 8;
    m.key1 = n;
    // The message keeps the layout's number together with a value taken from the layout itself. A
    // click compares both, which is how a reused number is noticed.
    m.key2 = MessageCenter::layout_reference_value(l);
    // With true the click is only tried: the answer says whether it would act, and no window is
    // opened.
    EXPECT_TRUE(message_center.on_click(m, true));
    EXPECT_TRUE(details.calls.empty()) << "a test runs nothing";
    EXPECT_TRUE(message_center.on_click(m, false));
    EXPECT_EQ(details.calls, (std::vector<std::string>{"room 5", "room area 0", "room types"}));

    // Deleted, and its number given to a new layout.
    details.calls.clear();
    layout_list.remove(n);
    // The new layout must get the old number, or the refusal below would only show that the layout
    // is missing.
    ASSERT_EQ(layout_list.add_new(1, f.number), n);
    layout_list.get(n)->add_room_number(6);
    layout_list.get(n)->created_ticks = 2000;
    EXPECT_FALSE(message_center.on_click(m, true));
    EXPECT_FALSE(message_center.on_click(m, false));
    EXPECT_TRUE(details.calls.empty());

    // Types without a target never act; the goal messages always do.
    for (int16_t t : {0, 4, 7, 14, 15, 16, 19}) {
        m.type = t;
        EXPECT_FALSE(message_center.on_click(m, true)) << t;
    }
    // The message still carries the keys of the deleted layout; this type acts without looking at
    // them.
    m.type = 17;
    EXPECT_TRUE(message_center.on_click(m, false));
    EXPECT_EQ(details.calls, (std::vector<std::string>{"score and goals"}));
}

TEST_F(MessageCenterTest, AdviceNamesTheLayoutsWithAtLeastTheRowsComplaints)
{
    // Period 0 makes the row due on every day, and value1 is the least number of complaints.
    row(11, MessageRow::kind_advice, MessageRow::scope_firm, MessageRow::delay_immediate, 0)
        .value1 = 2;
    Firm& f = firm();
    int32_t code = 0;
    // Makes a layout of the firm with one room and the given opinions: complaints of category C
    // first, then needs of category N.
    auto layout = [&](int complaints, int needs) {
        const int32_t n = layout_list.add_new(1, f.number);
        Layout& l = *layout_list.get(n);
        l.add_room_number(n);
        l.created_day = game_clock.day - 30;
        f.add_layout(n);
        for (int i = 0; i < complaints + needs; ++i) {
            auto o = std::make_unique<Opinion>();
            o->type = 14, o->category = i < complaints ? 'C' : 'N';
            // The code goes on rising over both layouts, so no two opinions share one when they
            // are merged into the list.
            o->firm = f.number, o->layout = n, o->code = ++code;
            OpinionList::merge(std::move(o));
        }
        return n;
    };
    const int32_t two = layout(2, 0);
    // Six opinions in all, but one complaint, which is below the row's 2. Only the first layout
    // may be named in the message.
    layout(1, 5); // needs are not complaints
    message_center.daily_step();
    ASSERT_EQ(f.inbox->queued_count(), 1);
    EXPECT_EQ(f.inbox->queued(1)->key1, two);
}

TEST_F(MessageCenterTest, AnOpenFirmWithoutWorkingEquipmentIsAdvisedWeekly)
{
    row(7, MessageRow::kind_advice, MessageRow::scope_firm, MessageRow::delay_immediate, 7);
    // This firm is left in its starting state, which does not count as open.
    Firm& closed = firm();
    Firm& open = firm();
    open.state = Firm::state_open;
    // Six days after the first day is day 7 of the count, the first on which period 7 is due. The
    // day after it is day 8, and nothing may be added then.
    game_clock.day = game_clock.first_day + 6;
    message_center.daily_step();
    EXPECT_EQ(closed.inbox->queued_count(), 0) << "a firm not open is not advised";
    ASSERT_EQ(open.inbox->queued_count(), 1);
    // No item of the equipment type at all: neither state is there, so
    // both wordings follow each other.
    EXPECT_STREQ(open.inbox->queued(1)->text(), "row 7: 1 row 7: 0 ");
    EXPECT_EQ(open.inbox->queued(1)->key1, 0);
    game_clock.day += 1;
    message_center.daily_step();
    EXPECT_EQ(open.inbox->queued_count(), 1) << "only on the row's period";
}

TEST_F(MessageCenterTest, TheTownsWishForARoomKindIsPassedOnOnce)
{
    row(15, MessageRow::kind_advice, MessageRow::scope_firm, MessageRow::delay_immediate, 0);
    // The first town added has number 1, which the firms below name as theirs.
    Town* town = town_array.add_empty();
    ASSERT_NE(town, nullptr);
    struct Case
    {
        const char* what;
        int32_t wish_a, wish_b;
        bool open;
        int messages;
    };
    const Case cases[] = {
        {"a restaurant wished by most", 60, 0, true, 1},
        {"wished in the second table", 10, 75, true, 1},
        {"both wishes below 50", 49, 49, true, 0},
        {"a firm not open", 90, 90, false, 0},
    };
    for (const Case& c : cases) {
        // The firms of earlier cases stay in the list and are scanned again, so each case looks at
        // the inbox of its own firm only.
        Firm& f = firm();
        f.town = 1;
        f.state = c.open ? Firm::state_open : 0;
        // Without floors only the restaurant (kind 2) needs none.
        town->wish_table_a[1].wish = c.wish_a;
        town->wish_table_b[1].wish = c.wish_b;
        message_center.daily_step();
        EXPECT_EQ(f.inbox->queued_count(), c.messages) << c.what;
        // The wish is unchanged and the row is due again, but the firm already has this message,
        // so no second one comes.
        message_center.daily_step();
        EXPECT_EQ(f.inbox->queued_count(), c.messages) << c.what << ": asked once";
    }
}

// The town's parties against the beds of the firm's guest rooms: couples
// want a double bed (two of type 24), pairs of friends (party type 7) a
// room with a single bed, groups of three or more a room with two; a
// business group takes rooms of its own and asks for nothing.
TEST_F(MessageCenterTest, PartiesAreAdvisedTheBedsTheGuestRoomsLack)
{
    row(16, MessageRow::kind_advice, MessageRow::scope_firm, MessageRow::delay_immediate, 0);
    item_test::ItemTables items;
    // The types up to 24 must exist before the two beds are defined as types 21 and 24.
    items.pad_types(24);
    const int32_t single_bed = items.add_def("SINGLE", 7, 21).head.number;
    const int32_t double_half = items.add_def("DOUBLE", 7, 24).head.number;
    Town* town = town_array.add_empty();
    ASSERT_NE(town, nullptr);
    struct Case
    {
        const char* what;
        int persons;
        int32_t party_type;
        int8_t reason;
        int singles, double_halves;
        const char* advice; // empty for none
    };
    // The advice is 1 for a double bed, 2 for a single bed and 3 for two single beds in a room.
    // One item of type 24 is only half a double bed, and two of them do not serve a pair of
    // friends.
    const Case cases[] = {
        {"couples, no double bed", 2, 2, 2, 0, 0, "row 16: 1 "},
        {"couples, a double bed", 2, 2, 2, 0, 2, ""},
        {"couples, half a double bed", 2, 2, 2, 1, 1, "row 16: 1 "},
        {"pairs of friends, no beds", 2, 7, 2, 0, 2, "row 16: 2 "},
        {"pairs of friends, a single bed", 2, 7, 2, 1, 2, ""},
        {"a leisure group, one single bed", 3, 8, 2, 1, 0, "row 16: 3 "},
        {"a leisure group, two single beds", 3, 8, 2, 2, 0, ""},
        {"a business group", 3, 3, 1, 2, 0, ""},
        {"a business group with one bed", 4, 4, 1, 1, 0, ""},
        {"travellers alone", 1, 1, 2, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The customers of the last case are removed, so that the town's demand comes from this
        // case alone.
        town->customers.clear();
        Firm& f = firm();
        f.town = 1;
        f.state = Firm::state_open;
        // Every customer of the town travels so; the members count with
        // their lead.
        for (int k = 0; k < 5; ++k) {
            Customer lead;
            lead.town = 1;
            lead.party_type = c.party_type;
            lead.reasons[0] = c.reason;
            lead.reason_count = 1;
            const int32_t l = town->customers.add(lead);
            Customer& made = *town->customers.get(l);
            // The party is attached to the customer stored in the town, not to the local lead it
            // was added from.
            made.party = std::make_unique<CustomerParty>(CustomerParty{});
            // Starts at 1 because the lead is the first person: a party of three adds two members,
            // and a person alone gets a party without members.
            for (int m = 1; m < c.persons; ++m) {
                Customer member;
                member.town = 1;
                member.leader = l;
                const int32_t n = town->customers.add(member);
                // The lead is looked up again after each addition, so that no reference to a
                // stored customer is used after the list has grown.
                Customer& lead_now = *town->customers.get(l);
                lead_now.party->members[lead_now.party->count++] = {6, n};
            }
        }
        const int32_t n = layout_list.add_new(Layout::guest_room, f.number);
        Layout& l = *layout_list.get(n);
        l.add_room_number(1);
        f.add_layout(n);
        // The beds go straight into the layout's item list; they need no place on a floor to be
        // counted.
        for (int i = 0; i < c.singles; ++i)
            room_work::list_add(l.items, item_array.add_item(single_bed));
        for (int i = 0; i < c.double_halves; ++i)
            room_work::list_add(l.items, item_array.add_item(double_half));
        message_center.daily_step();
        // An empty text stands for no advice, and such a case ends here without the second noon.
        if (*c.advice == 0) {
            EXPECT_EQ(f.inbox->queued_count(), 0);
            continue;
        }
        ASSERT_EQ(f.inbox->queued_count(), 1);
        EXPECT_STREQ(f.inbox->queued(1)->text(), c.advice);
        message_center.daily_step();
        EXPECT_EQ(f.inbox->queued_count(), 1) << "advised once";
    }
    // A town without customers asks for nothing.
    town->customers.clear();
    // This firm is open but has neither layouts nor beds, so it would be advised if there were any
    // demand.
    Firm& f = firm();
    f.town = 1;
    f.state = Firm::state_open;
    message_center.daily_step();
    EXPECT_EQ(f.inbox->queued_count(), 0);
}

TEST_F(MessageCenterTest, TheHeldMessagesAreSavedWithTheirFirmAndDelay)
{
    SavedBytes io;
    Firm& f = firm();
    GameMessage& a = held(4, f.number, 3, "first");
    a.key1 = 9;
    held(5, 0, 0, "second");
    const std::vector<uint8_t> bytes = io.written(message_center);
    // The flag, the count, then each record with its 8-byte part.
    EXPECT_EQ(bytes.size(), 4u + 2 + 2 * (28 + 2) + (2 + 6) + (2 + 7) + 2 * (2 + 8));

    MessageCenter back;
    ASSERT_EQ(io.read(back, bytes), 1);
    EXPECT_EQ(back.active, 1);
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.get(1)->firm, f.number);
    // The reference is saved beside the number, so that a loaded message can still be told from
    // one for a later firm of the same number.
    EXPECT_EQ(back.get(1)->firm_ref, a.firm_ref);
    EXPECT_EQ(back.get(1)->delay, 3);
    EXPECT_EQ(back.get(1)->key1, 9);
    EXPECT_STREQ(back.get(2)->text(), "second");
    EXPECT_EQ(io.written(back), bytes);
    // Five bytes less leave the last record's 8-byte part incomplete. The load fails after the
    // first message was readable, and still the centre must keep the two messages it had.
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 5);
    EXPECT_EQ(io.read(back, cut), 0);
    EXPECT_EQ(back.count(), 2) << "kept";
}

} // namespace
