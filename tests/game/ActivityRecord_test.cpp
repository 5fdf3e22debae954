// The guest's activity record: what a code leaves in the history, when a
// code is over and what comes next, the weighted draw of codes (with and
// without a unit), and the saved image with its history.
#include "UnitFixture.h"

#include "activities/ActivityRecord.h"
#include "activities/ActivityTables.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmTables.h"
#include "grounds/Place.h"
#include "ilib/File.h"
#include "rooms/Layout.h"
#include "support/Bytes.h"
#include "support/SharedRandomDraw.h"
#include "support/TempDir.h"
#include "support/TestParty.h"
#include "tables/TaskRes.h"
#include "units/UnitGuest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using unit_test::UnitTest;

class ActivityRecordTest : public UnitTest
{
public:
    void SetUp() override
    {
        UnitTest::SetUp();
        activity_res.loaded = 1;
        times.loaded = 1;
        ages.loaded = 1;
        for (int32_t n = 1; n <= ActivityRes::codes; ++n) {
            activity_res.append(nullptr, 0, 0);
            times.append(nullptr, 0, 0);
            ages.append(nullptr, 0, 0);
            ActivityRow& r = *activity_res.row(n);
            r.hours = 2;
            r.row_value = -n;
            r.time_row = r.age_row = static_cast<uint16_t>(n);
        }
        activity_res.acti_time = &times;
        activity_res.acti_age = &ages;
        game_clock.day = 10;
        game_clock.minute = 300.0f;
    }
    void TearDown() override
    {
        activity_res.acti_time = nullptr;
        activity_res.acti_age = nullptr;
        activity_res.unload();
        times.unload();
        ages.unload();
        UnitTest::TearDown();
    }

    // Code n weighs t at every hour and a in every band, and serves
    // purpose 1.
    void weigh(int32_t code, int16_t t, int16_t a)
    {
        // The rows are packed: their weights are written one by one.
        for (int32_t h = 0; h < 24; ++h)
            times.row(code)->weights[h] = t;
        for (int32_t b = 0; b < 7; ++b)
            ages.row(code)->weights[b] = a;
        activity_res.row(code)->purposes[0] = 1;
    }
    // A customer of town 1 lodged at the fixture's firm whose purpose is 1.
    Customer& customer()
    {
        Town& t = test_party_town();
        Customer& c = *t.customers.get(t.customers.add());
        c.town = 1;
        c.age = 30;
        c.lodging_firm = firm->number;
        c.reasons[0] = 1;
        c.reason_count = 1;
        return c;
    }
    static void advance(float minutes)
    {
        game_clock.minute += minutes;
        while (game_clock.minute >= 1440.0f) {
            game_clock.minute -= 1440.0f;
            ++game_clock.day;
        }
    }

    ActiTimeRes times;
    ActiAgeRes ages;
};

TEST_F(ActivityRecordTest, ACodeIsLoggedOnlyAfterFifteenMinutes)
{
    ActivityRecord r;
    r.init(7, 1);
    ASSERT_EQ(r.history.size(), 24u);
    r.set(5);
    EXPECT_EQ(+r.hours, 2);
    EXPECT_EQ(+r.row_value, -5);
    EXPECT_EQ(+r.keep_full_duration, 255);
    advance(14.0f);
    r.set(6);
    EXPECT_EQ(+r.history_count, 0);
    r.result = 1;
    uint8_t before[30];
    std::memcpy(before,
                reinterpret_cast<const uint8_t*>(static_cast<ActivityRecordFields*>(&r)) + 4, 30);
    advance(15.0f);
    r.set(7);
    ASSERT_EQ(+r.history_count, 1);
    ActivityHistoryEntry e = r.history[0];
    EXPECT_EQ(+e.code, 6);
    EXPECT_EQ(+e.result, 1);
    EXPECT_EQ(+e.end_day, game_clock.day);
    EXPECT_EQ(+e.end_minute, game_clock.minute);
    // Apart from the end the entry is the record's bytes 4..33.
    e.end_day = 0;
    e.end_minute = 0.0f;
    EXPECT_EQ(std::memcmp(&e, before, 30), 0);
    EXPECT_EQ(+r.code, 7);
    EXPECT_EQ(+r.result, 0);
    // A code past the table's rows takes no hours and no row value.
    r.set(59);
    EXPECT_EQ(+r.code, 59);
    EXPECT_EQ(+r.hours, 0);
    EXPECT_EQ(+r.row_value, 0);
}

TEST_F(ActivityRecordTest, TheHistoryGrowsPastItsDaysAndDropsTheOldestAtTenThousand)
{
    ActivityRecord r;
    r.init(7, 1);
    r.set(1);
    for (int32_t i = 0; i < 30; ++i) {
        advance(20.0f);
        r.set(1 + (i + 1) % 50);
    }
    EXPECT_EQ(+r.history_count, 30);
    EXPECT_GE(r.history.size(), 30u);
    EXPECT_EQ(+r.history[29].code, 30);

    r.history.assign(10000, ActivityHistoryEntry{});
    for (int32_t i = 0; i < 10000; ++i)
        r.history[static_cast<size_t>(i)].start_day = i;
    r.history_count = 10000;
    advance(20.0f);
    r.set(9);
    EXPECT_EQ(+r.history_count, 10000);
    EXPECT_EQ(r.history.size(), 10000u);
    EXPECT_EQ(+r.history[0].start_day, 1); // entry 0 went
    EXPECT_EQ(+r.history[9999].code, 31);  // the code that was current
    EXPECT_EQ(+r.history[9998].start_day, 9999);
}

TEST_F(ActivityRecordTest, InitAgainKeepsWhatWasLogged)
{
    ActivityRecord r;
    r.init(7, 0);
    r.set(1);
    for (int32_t i = 0; i < 3; ++i) {
        advance(20.0f);
        r.set(2);
    }
    r.init(7, 1);
    EXPECT_EQ(+r.history_count, 3);
    EXPECT_EQ(r.history.size(), 24u);
    EXPECT_EQ(+r.history[0].code, 1);
}

TEST_F(ActivityRecordTest, WhenACodeIsOver)
{
    weigh(3, 1, 1);
    customer();
    struct Case
    {
        const char* what;
        int32_t code;
        uint8_t keep;
        uint8_t result;
        float minutes;
        int32_t over;
    };
    const Case cases[] = {
        {"running", 5, 1, 0, 60.0f, 0},
        {"past its hours", 5, 1, 0, 121.0f, 1},
        {"at its hours", 5, 1, 0, 120.0f, 0},
        {"done", 5, 1, 1, 1.0f, 1},
        {"failed", 5, 1, 2, 1.0f, 1},
        {"fallback ignores a result", 47, 1, 1, 60.0f, 0},
        {"requested, 14 minutes", 5, 0, 0, 14.0f, 0},
        {"requested, 15 minutes", 5, 0, 0, 15.0f, 1},
        {"night requested, 15 minutes", 45, 0, 0, 15.0f, 0},
        {"none set", 0, 1, 0, 0.0f, 1},
    };
    for (const Case& c : cases) {
        ActivityRecord r;
        r.init(0, 1);
        if (c.code)
            r.set(c.code);
        r.keep_full_duration = c.keep;
        r.result = c.result;
        advance(c.minutes);
        EXPECT_EQ(r.is_over(), c.over) << c.what;
        if (c.over)
            EXPECT_EQ(+r.result, 0) << c.what;
        game_clock.minute = 300.0f;
        game_clock.day = 10;
    }
}

TEST_F(ActivityRecordTest, PendingCodesComeFirstOwnThenMembersFromTheLast)
{
    auto& lead = dynamic_cast<UnitGuest&>(unit_on_cell(5, 5, 3));
    auto& m1 = dynamic_cast<UnitGuest&>(unit_on_cell(6, 5, 3));
    auto& m2 = dynamic_cast<UnitGuest&>(unit_on_cell(7, 5, 3));
    make_test_party(lead, {&m1, &m2});
    for (UnitGuest* g : {&lead, &m1, &m2})
        g->release_order(1);
    ActivityRecord& r = *lead.activity_record;
    m1.activity_record->pending_code = 11;
    m2.activity_record->pending_code = 12;
    r.pending_code = 10;
    ASSERT_EQ(r.is_over(), 1);
    EXPECT_EQ(+r.code, 10);
    EXPECT_EQ(+r.keep_full_duration, 0);
    EXPECT_EQ(+r.pending_code, 0);
    advance(15.0f);
    ASSERT_EQ(r.is_over(), 1);
    EXPECT_EQ(+r.code, 12);
    EXPECT_EQ(+m2.activity_record->pending_code, 0);
    EXPECT_EQ(+m1.activity_record->pending_code, 11);
    advance(15.0f);
    ASSERT_EQ(r.is_over(), 1);
    EXPECT_EQ(+r.code, 11);
}

TEST_F(ActivityRecordTest, TheDrawWeighsTimeAndAgeAndPicksByTheDrawnNumber)
{
    Customer& c = customer();
    weigh(2, 10, 5);  // 15
    weigh(4, 20, 10); // 30
    weigh(6, 3, 2);   // 5, sum 50
    ActivityRecord r; // no unit
    // t = r / 32768 x 50: below 15 is code 2, below 45 code 4, the rest 6.
    const struct
    {
        uint32_t draw;
        int32_t code;
    } picks[] = {{0, 2}, {9830, 2}, {9831, 4}, {29491, 4}, {29492, 6}, {32767, 6}};
    for (const auto& p : picks) {
        seed_next_draw(p.draw);
        EXPECT_EQ(r.choose_activity(1, c.number, 12), p.code) << p.draw;
    }
    // The current code is never drawn again at once.
    r.code = 4;
    seed_next_draw(30000); // 18.3 of 20: past code 2's 15

    EXPECT_EQ(r.choose_activity(1, c.number, 12), 6);
    // An hour or a band without weight takes a code out.
    times.row(2)->weights[3] = 0;
    ages.row(6)->weights[activity_age_band(30)] = 0;
    seed_next_draw(0);
    EXPECT_EQ(r.choose_activity(1, c.number, 3), 47);
    // A purpose the customer does not travel for serves nothing.
    r.code = 0;
    c.reasons[0] = 2;
    seed_next_draw(0);
    EXPECT_EQ(r.choose_activity(1, c.number, 12), 47);
    // Nor does a customer without a firm, or one that is not there.
    c.reasons[0] = 1;
    c.lodging_firm = 0;
    EXPECT_EQ(r.choose_activity(1, c.number, 12), 47);
    EXPECT_EQ(r.choose_activity(1, 999, 12), 47);
}

TEST_F(ActivityRecordTest, ANeededRoomWishAndAPartyGateTheirCodes)
{
    Customer& c = customer();
    weigh(35, 5, 5); // needs a wish for room kind 2
    weigh(30, 5, 5); // needs a party (and a room of kind 6 in the firm)
    ActivityRecord r;
    EXPECT_EQ(r.choose_activity(1, c.number, 12), 47);
    c.stay_wishes[1] = 1;
    EXPECT_EQ(r.choose_activity(1, c.number, 12), 35);
}

// A granted wish that fits a code doubles the code's weight for the guest.
TEST_F(ActivityRecordTest, AGrantedWishThatFitsACodeDoublesItsWeight)
{
    auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(5, 5, 3));
    give_test_customer(g);
    Customer& c = *town_customer(1, g.customer);
    c.lodging_firm = c.booked_firm = firm->number;
    c.reasons[0] = 1;
    c.reason_count = 1;
    c.stay_wishes[1] = 1; // code 35 needs a wish for room kind 2
    g.release_order(1);
    weigh(2, 5, 5);  // 10
    weigh(35, 5, 5); // 10, or 20 with the wish
    // The meal's script may be started again.
    task_res.loaded = 1;
    for (int32_t n = 1; n <= activity_numbers; ++n)
        reinterpret_cast<TaskRow*>(task_res.append(nullptr, 0, 0))->max_uses = 9999;
    // A restaurant (room kind 2) on the firm's site, and a wish for one.
    firm->place = place_list.add_new();
    Room& r = add_room(20, 20, 24, 24, 2);
    Layout& l = *layout_list.get(layout_list.add_new(2, firm->number));
    l.add_room_number(r.number);
    r.layout = l.number;
    firm->add_layout(l.number);
    std::vector<PlainRecord<177>> wishes(1);
    std::memset(wishes.data(), 0, sizeof wishes[0]);
    const int32_t kind = 2;
    std::memcpy(reinterpret_cast<uint8_t*>(wishes.data()) + 165, &kind, 4);
    s_opinion_res.records = reinterpret_cast<uint8_t*>(wishes.data());
    s_opinion_res.count = 1;
    g.block.wish = 1;
    ASSERT_EQ(g.wish_fits_code('#'), 1);
    // A draw of 10923 is t = 6.7 of 20 without the granted wish (code 2),
    // 10.0003 of 30 with it (code 35).
    const struct
    {
        int32_t state;
        uint32_t draw;
        int32_t code;
    } cases[] = {{0, 10923, 2}, {2, 10923, 2}, {1, 10922, 2}, {1, 10923, 35}, {0, 16384, 35}};
    for (const auto& k : cases) {
        g.block.wish_state = k.state;
        seed_next_draw(k.draw);
        EXPECT_EQ(g.activity_record->choose_activity(0, 0, 0), k.code) << k.state << " " << k.draw;
    }
    s_opinion_res.records = nullptr;
    s_opinion_res.count = 0;
    place_list.clear();
    task_res.unload();
}

TEST_F(ActivityRecordTest, AGuestDoesNotRepeatItsLastLoggedCode)
{
    auto& g = dynamic_cast<UnitGuest&>(unit_on_cell(5, 5, 3));
    give_test_customer(g);
    town_customer(1, g.customer)->lodging_firm = firm->number;
    town_customer(1, g.customer)->reasons[0] = 1;
    town_customer(1, g.customer)->reason_count = 1;
    g.release_order(1);
    weigh(2, 10, 10);
    weigh(4, 10, 10);
    ActivityRecord& r = *g.activity_record;
    r.set(2);
    advance(20.0f);
    r.set(4); // 2 is logged, 4 has run no time yet
    for (uint32_t draw : {0u, 16000u, 32767u}) {
        seed_next_draw(draw);
        EXPECT_EQ(r.choose_activity(0, 0, 0), 4) << draw;
    }
    advance(15.0f); // now 4 itself is the one not to repeat
    seed_next_draw(32767);
    EXPECT_EQ(r.choose_activity(0, 0, 0), 2);
}

// ---- the saved image

class ActivityRecordSaveTest : public ActivityRecordTest
{
public:
    std::string saved(const ActivityRecord& r, int block_mode = 0)
    {
        File f;
        const std::string path = dir.path() + "/rec.bin";
        EXPECT_TRUE(f.create(path.c_str(), 0, block_mode));
        EXPECT_EQ(r.save(f), 1);
        f.close();
        return contents(path);
    }
    int load(ActivityRecord& r, const std::string& bytes, int32_t unit = 7, int block_mode = 0)
    {
        dir.write("rec.bin", bytes);
        File f;
        const std::string path = dir.path() + "/rec.bin";
        EXPECT_TRUE(f.open(path.c_str(), 0, block_mode));
        return r.load(f, unit);
    }
    // A record of the days with n logged codes.
    ActivityRecord logged(int16_t days, int32_t n)
    {
        ActivityRecord r;
        r.init(7, days);
        r.set(1);
        for (int32_t i = 0; i < n; ++i) {
            advance(20.0f);
            r.set(1 + (i + 1) % 58);
        }
        r.pending_code = 3;
        return r;
    }

    TempDir dir;
};

TEST_F(ActivityRecordSaveTest, RecordsComeBackByteForByte)
{
    const struct
    {
        int16_t days;
        int32_t entries;
        size_t bytes;
    } cases[] = {
        {0, 0, 48}, {1, 5, 48 + 720}, {2, 48, 48 + 1440}, {1, 30, 48 + 1440}, {0, 3, 48 + 720}};
    for (const auto& c : cases) {
        const ActivityRecord r = logged(c.days, c.entries);
        const std::string bytes = saved(r);
        EXPECT_EQ(bytes.size(), c.bytes) << c.days << " " << c.entries;
        ActivityRecord back;
        ASSERT_EQ(load(back, bytes), 1) << c.days << " " << c.entries;
        EXPECT_EQ(+back.history_count, c.entries);
        EXPECT_EQ(+back.code, r.code);
        EXPECT_EQ(+back.pending_code, 3);
        for (int32_t i = 0; i < c.entries; ++i)
            EXPECT_EQ(std::memcmp(&back.history[size_t(i)], &r.history[size_t(i)], 30), 0) << i;
        EXPECT_EQ(saved(back), bytes);
    }
}

// A saved game writes in blocks; a long stay's history is one large block.
TEST_F(ActivityRecordSaveTest, ALongStayComesBackFromASavedGamesBlocks)
{
    ActivityRecord r = logged(418, 20);
    const std::string bytes = saved(r, 1);
    ActivityRecord back;
    ASSERT_EQ(load(back, bytes, 7, 1), 1);
    EXPECT_EQ(+back.days, 418);
    EXPECT_EQ(+back.history_count, 20);
    EXPECT_EQ(back.history.size(), 418u * 24u);
    EXPECT_EQ(saved(back, 1), bytes);
}

TEST_F(ActivityRecordSaveTest, ARefusedLoadLeavesTheRecordAsItWas)
{
    const std::string good = saved(logged(1, 4));
    auto with = [&](size_t at, std::vector<uint8_t> b) {
        std::string s = good;
        for (size_t k = 0; k < b.size(); ++k)
            s[at + k] = static_cast<char>(b[k]);
        return s;
    };
    const struct
    {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"code 59", with(4, {59, 0, 0, 0})},
        {"code -1", with(4, {0xff, 0xff, 0xff, 0xff})},
        {"keep 2", with(8, {2})},
        {"result 3", with(33, {3})},
        {"pending 59", with(34, {59, 0, 0, 0})},
        {"count 10001", with(42, {0x11, 0x27, 0, 0})},
        {"count -1", with(42, {0xff, 0xff, 0xff, 0xff})},
        {"days -1", with(46, {0xff, 0xff})},
        {"days 2, one in the file", with(46, {2, 0})},
        {"cut history", good.substr(0, good.size() - 1)},
        {"cut image", good.substr(0, 47)},
    };
    for (const auto& c : cases) {
        ActivityRecord r = logged(0, 2);
        const std::string before = saved(r);
        EXPECT_EQ(load(r, c.bytes), 0) << c.what;
        EXPECT_EQ(saved(r), before) << c.what;
    }
    // A count past its days is held to them; the unit is the loading one.
    ActivityRecord r;
    ASSERT_EQ(load(r, with(42, {100, 0, 0, 0}), 12), 1);
    EXPECT_EQ(+r.history_count, 24);
    EXPECT_EQ(+r.unit, 12);
}

} // namespace
