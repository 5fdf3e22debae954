// Messages and the firms' inboxes: the texts, the action types, the ring
// that drops its oldest, the release of one queued message per game minute,
// the search for an equal message, the message rows' parser and the saved
// records.
#include "SavedBytes.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "flow/FlowTables.h"
#include "flow/MessageInbox.h"

#include "en/GameClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<Message> message(int32_t type, const char* text = "news")
{
    auto m = std::make_unique<Message>();
    m->set_text(type, text);
    return m;
}

class InboxTest : public ::testing::Test
{
protected:
    MessageInbox inbox;

    void SetUp() override
    {
        game_clock.minute = 600.0f;
        inbox.init(firm_list.append(new Firm));
        ASSERT_EQ(inbox.active, 1);
    }
    void TearDown() override { firm_list.clear(); }
};

TEST(MessageTest, ANullTextChangesNothingAndTheActionTypesAreFixed)
{
    Message m;
    m.set_text(4, "Four");
    m.set_text(9, nullptr);
    EXPECT_EQ(m.type, 4);
    EXPECT_STREQ(m.text(), "Four");
    m.free_text();
    EXPECT_EQ(m.text(), nullptr);

    for (int32_t t = -1; t <= 20; ++t) {
        const bool expected = t >= 5 && t <= 18 && t != 7 && t != 14 && t != 15 && t != 16;
        EXPECT_EQ(Message::type_has_action(t), expected) << t;
    }
}

TEST(MessageRingTest, TheTwoHundredAndFirstMessageDropsTheOldest)
{
    MessageRing ring(200);
    for (int i = 1; i <= 200; ++i)
        ring.push(message(1, std::to_string(i).c_str()));
    EXPECT_EQ(ring.count, 200);
    EXPECT_EQ(ring.current, 1) << "the news box starts on the first";
    ring.current = 5;
    ring.push(message(1, "201"));
    EXPECT_EQ(ring.count, 200);
    EXPECT_EQ(ring.newest, 200);
    EXPECT_EQ(ring.current, 4) << "still the same message";
    EXPECT_STREQ(ring.get(1)->text(), "2");
    EXPECT_STREQ(ring.get(200)->text(), "201");
    EXPECT_STREQ(ring.get(4)->text(), "5");
    EXPECT_EQ(ring.get(201), nullptr);
    // Advancing past the newest leaves no current message.
    ring.current = 199;
    ring.advance();
    ring.advance();
    EXPECT_EQ(ring.current, 0);
    ring.advance();
    EXPECT_EQ(ring.current, 0);
    ring.delete_all();
}

TEST_F(InboxTest, QueuedMessagesAreReleasedOnePerGameMinuteAlsoAcrossMidnight)
{
    inbox.last_minute = 1438.5f;
    game_clock.minute = 1439.0f;
    inbox.receive(message(1, "a"), true);
    inbox.receive(message(1, "b"), true);
    inbox.receive(message(1, "c"), true);
    EXPECT_EQ(inbox.count(), 0);
    EXPECT_EQ(inbox.queued_count(), 3);
    inbox.deliver_next();
    inbox.deliver_next(); // the same minute: nothing more
    ASSERT_EQ(inbox.count(), 1);
    EXPECT_STREQ(inbox.get(1)->text(), "a");
    EXPECT_NE(inbox.get(1)->shown_at, -1);
    game_clock.minute = 0.0f; // the next day
    inbox.deliver_next();
    ASSERT_EQ(inbox.count(), 2);
    EXPECT_STREQ(inbox.get(2)->text(), "b");
    EXPECT_EQ(inbox.queued_count(), 1);
    // Straight into the ring, without waiting.
    inbox.receive(message(2, "now"), false);
    EXPECT_EQ(inbox.count(), 3);
    // An inactive inbox releases nothing; freeing deletes everything.
    inbox.free();
    EXPECT_EQ(inbox.active, 0);
    EXPECT_EQ(inbox.count(), 0);
    EXPECT_EQ(inbox.queued_count(), 0);
    game_clock.minute = 5.0f;
    inbox.deliver_next();
    EXPECT_EQ(inbox.count(), 0);
}

TEST_F(InboxTest, InitBindsOnlyAnExistingFirmOnce)
{
    MessageInbox other;
    other.init(99);
    EXPECT_EQ(other.active, 0) << "no such firm";
    const int32_t own = inbox.firm;
    inbox.init(firm_list.append(new Firm));
    EXPECT_EQ(inbox.firm, own) << "already bound";
}

TEST_F(InboxTest, ContainsComparesTextWithoutCaseAndWholeKeys)
{
    auto m = message(8, "Room Is Empty");
    m->key1 = 3;
    m->key2 = 0x10005; // a reference value beyond 16 bits
    inbox.receive(std::move(m), false);
    inbox.receive(message(9, "queued"), true);
    struct Case
    {
        int32_t type;
        const char* text;
        int32_t key1, key2;
        bool found;
    } cases[] = {
        {8, nullptr, 0, 0, true},    {8, "room is empty", 3, 0x10005, true},
        {8, "other", 0, 0, false},   {8, nullptr, 4, 0, false},
        {8, nullptr, 3, 0x5, false}, // equal in the low 16 bits only
        {9, "QUEUED", 0, 0, true},   {0, nullptr, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(inbox.contains(c.type, c.text, c.key1, c.key2), c.found)
            << c.type << " " << (c.text ? c.text : "-") << " " << c.key2;
}

TEST_F(InboxTest, TheSavedInboxComesBackWithItsRingAndQueue)
{
    SavedBytes io;
    MessageInbox empty;
    empty.active = 1;
    // Two 8-byte blocks and a queue length of 0.
    EXPECT_EQ(io.written(empty).size(), 2u * (2 + 8) + 2);

    inbox.last_minute = 61.5f;
    auto a = message(3, "hello");
    a->key1 = 7;
    a->key2 = 0x12345;
    inbox.receive(std::move(a), false);
    auto silent = std::make_unique<Message>();
    silent->type = 4;
    inbox.receive(std::move(silent), false);
    inbox.receive(message(5, "later"), true);
    inbox.ring.current = 2;
    const std::vector<uint8_t> bytes = io.written(inbox);
    // "hello" is 5 characters: a length of 6 and a 6-byte block; the
    // message without text writes a length of 0 and no block.
    EXPECT_EQ(bytes.size(), 20u + (28 + 2 + 8) + (28 + 2) + 2 + (28 + 2 + 8));

    MessageInbox back;
    ASSERT_EQ(io.read(back, bytes), 1);
    EXPECT_EQ(back.firm, inbox.firm);
    EXPECT_FLOAT_EQ(back.last_minute, 61.5f);
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.ring.current, 2);
    EXPECT_STREQ(back.get(1)->text(), "hello");
    EXPECT_EQ(back.get(1)->key2, 0x12345);
    EXPECT_EQ(back.get(2)->text(), nullptr);
    ASSERT_EQ(back.queued_count(), 1);
    EXPECT_STREQ(back.queued(1)->text(), "later");
    EXPECT_EQ(io.written(back), bytes);

    // A ring header that claims more than the ring holds is refused and the
    // inbox keeps what it had.
    std::vector<uint8_t> bad = bytes;
    bad[12] = 0xFF, bad[13] = 0x7F; // count
    EXPECT_EQ(io.read(back, bad), 0);
    EXPECT_EQ(back.count(), 2);
    std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 4);
    EXPECT_EQ(io.read(back, cut), 0);
    EXPECT_EQ(back.queued_count(), 1);
}

TEST(MessageResTest, RowsGiveKindScopeTimingAndValues)
{
    auto row = [](const char* kind, const char* scope, const char* delay, const char* period,
                  const char* v1, const char* v2) {
        auto pad = [](std::string s, size_t n) {
            s.resize(n, ' ');
            return s;
        };
        return pad(kind, 8) + "XXXX" + pad(scope, 8) + pad(delay, 8) + pad(period, 8) + pad(v1, 4) +
               pad(v2, 4);
    };
    struct Case
    {
        std::string text;
        int16_t kind, scope, delay, period_code, period, v1, v2;
    } cases[] = {
        {row("NEWS", "ALL", "IMME", "IMME", "   3", "  -2"), 1, 1, 1, 1, 0, 3, -2},
        {row("advice", "Firm", "week", "biweek", "12", "0"), 2, 2, 2, 3, 14, 12, 0},
        {row("ADVICE", "FIRM", "MONTH", "MONTH", "0", "0"), 2, 2, 3, 4, 30, 0, 0},
        {row("ADVICE", "FIRM", "MONTH", "WEEK", "0", "0"), 2, 2, 3, 2, 7, 0, 0},
        // Unknown words are 0; an unknown period scans every day.
        {row("GOSSIP", "TOWN", "SOON", "DAILY", "", ""), 0, 0, 0, 0, 0, 0, 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MessageRow r{};
        message_res.parse_row(c.text.c_str(), r);
        EXPECT_EQ(+r.kind, c.kind);
        EXPECT_EQ(+r.scope, c.scope);
        EXPECT_EQ(+r.delay_code, c.delay);
        EXPECT_EQ(+r.period_code, c.period_code);
        EXPECT_EQ(+r.period, c.period);
        EXPECT_EQ(+r.value1, c.v1);
        EXPECT_EQ(+r.value2, c.v2);
    }
}

} // namespace
