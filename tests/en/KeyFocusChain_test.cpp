/*
 * Drives a chain of key receivers and compares the log of every callback with the exact sequence
 * expected. Three receivers share one callback and are told apart by an index carried in the user
 * pointer. The log is a single vector shared by all the tests, so set-up empties it first. The
 * tests move the focus by setting, stepping, dropping and removing, then check that keys and
 * clipboard calls reach the focused receiver alone.
 */
#include "en/KeyFocusChain.h"

#include "window/WindowMsg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Call
{
    int who;
    int32_t msg;
    intptr_t first, second;
    // Compares all four fields, so an expected log matches only if receiver, message, both
    // parameters and the order agree.
    bool operator==(const Call&) const = default;
};

std::vector<Call> calls;

void record(void* user, int32_t msg, intptr_t first, intptr_t second)
{
    // The user pointer is a plain number in disguise and is not dereferenced: r[2] registers the
    // pointer value 2 and is logged as who = 2.
    calls.push_back({static_cast<int>(reinterpret_cast<intptr_t>(user)), msg, first, second});
}

class KeyFocusChainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        calls.clear();
        for (int i = 0; i < 3; ++i)
            r[i].init(record, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
    }
    void add(int n)
    {
        for (int i = 0; i < n; ++i)
            chain.add(&r[i]);
    }
    KeyFocusChain chain;
    KeyFocusReceiver r[3];
};

} // namespace

TEST_F(KeyFocusChainTest, FocusMovesWithSetAndNext)
{
    add(3);
    chain.set_focus(&r[0]);
    chain.set_focus(&r[0]); // again: nothing
    chain.set_focus(&r[2]);
    chain.next(true);  // wraps to the first
    chain.next(false); // back to the last
    chain.set_focus(nullptr);
    chain.next(true); // no focus: nothing
    // Each move logs the loss before the gain, and the repeated set_focus on r[0] adds no entry.
    EXPECT_EQ(calls, (std::vector<Call>{{0, kf_focus_gained, 0, 0},
                                        {0, kf_focus_lost, 0, 0},
                                        {2, kf_focus_gained, 0, 0},
                                        {2, kf_focus_lost, 0, 0},
                                        {0, kf_focus_gained, 0, 0},
                                        {0, kf_focus_lost, 0, 0},
                                        {2, kf_focus_gained, 0, 0},
                                        {2, kf_focus_lost, 0, 0}}));
    EXPECT_EQ(chain.focused(), nullptr);

    chain.set_focus(&r[1]);
    chain.drop_focus(&r[1]);
    EXPECT_EQ(chain.focused(), nullptr);
    EXPECT_EQ(calls.back(), (Call{1, kf_focus_lost, 0, 0}));
}

TEST_F(KeyFocusChainTest, NextNeedsTwoReceivers)
{
    add(1);
    chain.set_focus(&r[0]);
    // Discards the gain logged by set_focus, so an empty log afterwards proves that next sent not
    // even a lost and gained pair to the same receiver.
    calls.clear();
    chain.next(true);
    chain.next(false);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(chain.focused(), &r[0]);
}

TEST_F(KeyFocusChainTest, AddTwiceAndRemoveKeepTheRingSound)
{
    add(3);
    // A second add keeps r[1] in its place instead of moving it to the end.
    chain.add(&r[1]);
    EXPECT_EQ(chain.first(), &r[0]);
    EXPECT_EQ(chain.last(), &r[2]);
    EXPECT_EQ(r[0].next, &r[1]);
    EXPECT_EQ(r[1].next, &r[2]);
    EXPECT_EQ(r[2].next, nullptr);

    // Removing the focused last receiver hands the focus on, wrapping round.
    chain.set_focus(&r[2]);
    calls.clear();
    chain.remove(&r[2]);
    // r[2] hears of its loss first; as the last in the chain it has r[0] as successor.
    EXPECT_EQ(calls, (std::vector<Call>{{2, kf_focus_lost, 0, 0}, {0, kf_focus_gained, 0, 0}}));
    EXPECT_EQ(chain.focused(), &r[0]);
    EXPECT_EQ(chain.last(), &r[1]);
    EXPECT_EQ(r[2].chain, nullptr);

    // An unfocused one goes quietly; a receiver in no chain changes nothing.
    calls.clear();
    chain.remove(&r[1]);
    chain.remove(&r[1]);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(chain.first(), &r[0]);
    EXPECT_EQ(chain.last(), &r[0]);

    // The only receiver loses the focus with it.
    chain.remove(&r[0]);
    EXPECT_EQ(calls, (std::vector<Call>{{0, kf_focus_lost, 0, 0}}));
    EXPECT_EQ(chain.focused(), nullptr);
    EXPECT_EQ(chain.first(), nullptr);
    EXPECT_EQ(chain.last(), nullptr);

    // It may join again.
    chain.add(&r[0]);
    EXPECT_EQ(chain.first(), &r[0]);
}

TEST_F(KeyFocusChainTest, ReceiverOfAnotherChainIsNotUnlinked)
{
    KeyFocusChain other;
    other.add(&r[0]);
    add(3); // r[0] is refused: already in a chain
    EXPECT_EQ(chain.first(), &r[1]);
    // r[0] belongs to other, so this call must leave the links and the chain pointer of r[0] as
    // they are.
    chain.remove(&r[0]);
    EXPECT_EQ(other.first(), &r[0]);
    EXPECT_EQ(r[0].chain, &other);
    // other ends with the test body while r[0] lives on in the fixture, and until this call
    // r[0].chain points at it.
    other.remove(&r[0]);
}

TEST_F(KeyFocusChainTest, RoutesKeysAndClipboardToTheFocusedReceiver)
{
    add(2);
    // Nothing focused: nothing sent, nothing consumed.
    EXPECT_EQ(chain.filter_key(plat::wm_keydown, 'A', 0x1E0001), 0);
    chain.paste("x");
    chain.copy();
    chain.cut_delete();
    EXPECT_TRUE(calls.empty());

    chain.set_focus(&r[1]);
    calls.clear();
    const char* text = "pasted";
    // The result stays 0 even when the focused receiver gets the key.
    EXPECT_EQ(chain.filter_key(plat::wm_keydown, plat::vk_left, 0x14B0001), 0);
    EXPECT_EQ(chain.filter_key(plat::wm_char, 0xE9, 1), 0);
    EXPECT_EQ(chain.filter_key(plat::wm_keyup, plat::vk_left, 0), 0);
    EXPECT_EQ(chain.filter_key(plat::wm_mousemove, 0, 0), 0);
    chain.paste(text);
    chain.copy();
    chain.cut_delete();
    // The key release and the mouse move leave no entry. Paste hands over the text pointer itself,
    // so addresses are compared here, not characters.
    EXPECT_EQ(calls, (std::vector<Call>{{1, kf_key_down, plat::vk_left, 0x14B0001},
                                        {1, kf_char, 0xE9, 1},
                                        {1, kf_paste, reinterpret_cast<intptr_t>(text), 0},
                                        {1, kf_copy, 0, 0},
                                        {1, kf_delete, 0, 0}}));
}
