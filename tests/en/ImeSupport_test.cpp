/*
 * Tests ime_support in two ways: SDL events are pushed, pumped as window messages and dispatched
 * to app_proc, or handle_message and read_candidate_list are called directly. On the first way
 * typed characters end up in received, through the focused receiver, and in the events of
 * key_state. ime_support, key_state and key_focus_chain are shared globals, so the fixture sets
 * them up and takes them down around its tests. The tests pump after a push before they check its
 * effect. WideString is tested alone, without a window.
 */
#include "en/ImeSupport.h"

#include "en/KeyFocusChain.h"
#include "en/KeyState.h"
#include "window/Ime.h"
#include "window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace plat;

namespace {

struct Got
{
    int32_t msg;
    intptr_t first;
};

// Global because receiver_cb is registered with a null context and ignores it; open empties it
// last, so a test starts with no entries.
std::vector<Got> received;

void receiver_cb(void*, int32_t msg, intptr_t first, intptr_t)
{
    received.push_back({msg, first});
}

// The application's handler in its order: input method, key state, focus ring.
LResult app_proc(WindowHandle hwnd, uint32_t msg, WParam wparam, LParam lparam)
{
    // A consumed message ends here: neither key_state, the focus ring nor the default procedure
    // sees it. A message that is not consumed runs through all three.
    if (ime_support.handle_message(hwnd, msg, wparam, lparam))
        return 1;
    key_state.on_message(hwnd, msg, wparam, lparam);
    key_focus_chain.filter_key(msg, wparam, lparam);
    return def_window_proc(hwnd, msg, wparam, lparam);
}

SDL_Event editing(const char* utf8, int start)
{
    // The zeroed event supplies the terminator, since strncpy copies at most one byte less than
    // the text field holds.
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    // The tests expect this value back from composition_cursor.
    e.edit.start = start;
    return e;
}

SDL_Event typed(const char* utf8)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

SDL_Event focus(bool gained)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return e;
}

// Candidate list bytes as the system lays them out.
std::vector<uint8_t> candidate_list(const std::vector<std::u16string>& cands, uint32_t selection,
                                    uint32_t page_start, uint32_t page_size)
{
    const uint32_t count = static_cast<uint32_t>(cands.size());
    // Strings start after a head of six 32-bit fields (24 bytes) and one 4-byte offset per
    // candidate. For {u"a", u"b"} the offsets are 32 and 36 and the whole list is 40 bytes, each
    // string taking two bytes for its character and two for its terminator.
    uint32_t off = 24 + 4 * count;
    std::vector<uint32_t> offsets;
    for (const auto& c : cands) {
        offsets.push_back(off);
        off += static_cast<uint32_t>((c.size() + 1) * 2);
    }
    // The zero fill is what terminates the strings, because the copy loop below leaves the
    // terminators out.
    std::vector<uint8_t> out(off, 0);
    // The order matters to the tests that patch bytes by hand: the total size lies at byte 0, the
    // count at byte 8, and the selection is an index into the whole list, not into the page.
    const uint32_t head[6] = {off, 1, count, selection, page_start, page_size};
    std::memcpy(out.data(), head, sizeof head);
    std::memcpy(out.data() + 24, offsets.data(), offsets.size() * 4);
    for (uint32_t i = 0; i < count; ++i)
        std::memcpy(out.data() + offsets[i], cands[i].data(), cands[i].size() * 2);
    return out;
}

class ImeSupportTest : public ::testing::Test
{
protected:
    void SetUp() override { open(false); }
    void TearDown() override { close(); }

    // Also called by a test that needs the library missing, after its own close. The library
    // switch is set before init, and the video driver is chosen before the window is created.
    void open(bool library_missing)
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ime_set_library_missing(library_missing);
        hwnd = create_window("Tavrin", 640, 480, app_proc);
        ASSERT_NE(hwnd, nullptr) << SDL_GetError();
        ime_support.init();
        ime_support.enable(true);
        // Messages from creating the window are drained while the receiver is still detached, and
        // key_state is cleared after them, so none of them shows up in a test's results.
        pump();
        key_state.clear();
        receiver.init(receiver_cb, nullptr);
        key_focus_chain.add(&receiver);
        key_focus_chain.set_focus(&receiver);
        received.clear();
    }
    // Undoes open: the receiver leaves the focus ring before it is cleared, input method support
    // is freed while the window still exists, and the library switch goes back for whatever runs
    // next.
    void close()
    {
        key_focus_chain.remove(&receiver);
        receiver.clear();
        ime_support.enable(false);
        ime_support.free();
        destroy_window(hwnd);
        ime_set_library_missing(false);
        key_state.clear();
    }

    static void push(std::vector<SDL_Event> events)
    {
        // SDL_PushEvent copies the event, so the vector may go away afterwards. It returns 1 only
        // when the event was queued; 0 means a filter dropped it.
        for (SDL_Event& e : events)
            ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Dispatches every waiting message; returns them in order.
    static std::vector<uint32_t> pump()
    {
        std::vector<uint32_t> seen;
        Msg m;
        // A quit message ends the loop and is neither dispatched nor listed. Messages sent
        // straight to the window procedure during a dispatch are not listed either, which lets a
        // test tell sent messages from posted ones.
        while (peek_message(m, true) && m.message != wm_quit) {
            seen.push_back(m.message);
            dispatch_message(m);
        }
        return seen;
    }
    // Expects the call to succeed even with nothing composed, so an empty string is an answer and
    // not a failure.
    static std::string composition()
    {
        char buf[64];
        EXPECT_TRUE(ime_support.composition_text(buf, sizeof buf));
        return buf;
    }
    // Keeps the character messages alone, so that other notices to the receiver do not disturb the
    // comparison.
    std::vector<intptr_t> chars_received() const
    {
        std::vector<intptr_t> out;
        for (const Got& g : received)
            if (g.msg == kf_char)
                out.push_back(g.first);
        return out;
    }
    std::vector<std::string> key_state_texts() const
    {
        std::vector<std::string> out;
        for (uint32_t i = 0; i < key_state.event_count(); ++i) {
            const KeyStateEvent* e = nullptr;
            if (key_state.get_event(i, e) && e->kind == KeyState::ev_text)
                out.push_back(e->text);
        }
        return out;
    }

    WindowHandle hwnd = nullptr;
    // Registered in the global focus ring by address, so it has to be removed before the fixture
    // is destroyed; close does that.
    KeyFocusReceiver receiver;
};

} // namespace

TEST_F(ImeSupportTest, CompositionReachesTheFocusedReceiverAsCodePageCharacters)
{
    push({editing("k", 1)});
    pump();
    EXPECT_EQ(composition(), "k");
    EXPECT_EQ(ime_support.composition_cursor(), 1);
    // "ka" composed as one kana: the code page lacks it.
    push({editing("\xE3\x81\x8B", 0)});
    pump();
    // The kana's three UTF-8 bytes give one replacement character, not three.
    EXPECT_EQ(composition(), "?");
    EXPECT_EQ(ime_support.composition_cursor(), 0);
    EXPECT_TRUE(received.empty()) << "nothing is typed while composing";

    // A result of three characters: "a", e acute, the euro sign.
    push({typed("a\xC3\xA9\xE2\x82\xAC")});
    const std::vector<uint32_t> seen = pump();
    EXPECT_EQ(seen, (std::vector<uint32_t>{wm_ime_composition, wm_ime_endcomposition}))
        << "the result is sent past the queue, not posted again";
    EXPECT_EQ(chars_received(), (std::vector<intptr_t>{'a', 0xE9, 0x20AC}));
    // The two sides number characters differently: the receiver gets the euro sign as 0x20AC,
    // while key_state holds it as the single code page byte 0x80. The e acute is 0xE9 on both.
    EXPECT_EQ(key_state_texts(), (std::vector<std::string>{"a", "\xE9", "\x80"}));
    EXPECT_EQ(composition(), "");

    // Plain typing outside a composition still arrives once.
    received.clear();
    push({typed("z")});
    pump();
    EXPECT_EQ(chars_received(), (std::vector<intptr_t>{'z'}));
}

TEST_F(ImeSupportTest, FocusLossDropsTheCompositionAndDetachesTheContext)
{
    push({editing("ab", 2)});
    pump();
    // Fatal checks: without a live composition and active text input, the checks after the focus
    // loss would pass without proving anything.
    ASSERT_EQ(composition(), "ab");
    ASSERT_TRUE(SDL_IsTextInputActive());

    push({focus(false)});
    std::vector<uint32_t> seen = pump();
    EXPECT_EQ(composition(), "");
    EXPECT_TRUE(chars_received().empty()) << "a composition lost with the focus is not sent";
    EXPECT_FALSE(ime_composition().composing);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), wm_ime_endcomposition), 1);
    EXPECT_EQ(imm_get_context(hwnd), nullptr);
    EXPECT_FALSE(SDL_IsTextInputActive());

    // Events of the text input are dropped while it is off; they come after.
    push({focus(true)});
    pump();
    push({editing("c", 1), typed("c")});
    pump();
    EXPECT_NE(imm_get_context(hwnd), nullptr);
    EXPECT_TRUE(SDL_IsTextInputActive());
    // received has not been emptied since the test began, so this also shows that "ab" did not
    // arrive late.
    EXPECT_EQ(chars_received(), (std::vector<intptr_t>{'c'}));
}

TEST_F(ImeSupportTest, WithoutTheLibraryOnlyTheListedMessagesAreConsumed)
{
    // SetUp has already opened with the library present, so that is closed first; TearDown then
    // closes this second opening.
    close();
    open(true);
    const struct
    {
        uint32_t msg;
        WParam wparam;
        LParam lparam;
        bool consumed;
    } cases[] = {
        {wm_ime_startcomposition, 0, 0, true},
        {wm_ime_composition, 'x', gcs_resultstr | gcs_compstr, true},
        {wm_ime_endcomposition, 0, 0, false},
        {wm_inputlangchange, 0, 0x04090409, true},
        {wm_ime_setcontext, 1, 0, false},
        {wm_ime_notify, imn_opencandidate, 0, true},
        {wm_ime_notify, imn_changecandidate, 0, true},
        {wm_ime_notify, imn_closecandidate, 0, true},
        {wm_ime_notify, imn_setconversionmode, 0, false},
        {wm_ime_notify, imn_setopenstatus, 0, false},
        {wm_ime_notify, imn_closestatuswindow, 0, false},
        {wm_ime_notify, imn_private, 1, false},
        {wm_ime_notify, 0x000D, 0, true}, // any other notice
        {wm_activateapp, 1, 0, false},
        {wm_char, 'a', 1, false},
        {wm_keydown, 'A', 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.msg << " " << c.wparam);
        // Called directly instead of through the queue, so the return value itself can be checked
        // and app_proc plays no part.
        EXPECT_EQ(ime_support.handle_message(hwnd, c.msg, c.wparam, c.lparam), c.consumed);
    }
    char lang[8];
    EXPECT_TRUE(ime_support.language_text(lang, sizeof lang));
    EXPECT_STREQ(lang, "En");
    EXPECT_EQ(ime_support.input_mode(), ImeSupport::mode_off);
    // Starts at -1 so that the 0 below proves the failing call wrote its output.
    int32_t n = -1;
    EXPECT_FALSE(ime_support.candidate_count(n));
    EXPECT_EQ(n, 0);
    // lang still holds "En" here, so the empty string shows that a failed call clears the buffer.
    EXPECT_FALSE(ime_support.reading_text(lang, sizeof lang));
    EXPECT_STREQ(lang, "");

    // The composition messages do nothing: no text, no characters.
    push({editing("k", 1), typed("ka")});
    pump();
    EXPECT_EQ(composition(), "");
    EXPECT_TRUE(chars_received().empty());

    // Disabled, nothing is consumed at all.
    ime_support.enable(false);
    // Both messages are consumed in the table above, so only the disabling can make the
    // difference.
    EXPECT_FALSE(ime_support.handle_message(hwnd, wm_ime_composition, 0, gcs_resultstr));
    EXPECT_FALSE(ime_support.handle_message(hwnd, wm_ime_notify, 0x000D, 0));
    EXPECT_TRUE(ime_support.language_text(lang, sizeof lang));
    EXPECT_STREQ(lang, "En");
}

TEST_F(ImeSupportTest, TextsNeedRoomForTheirTerminator)
{
    push({editing("abc", 3)});
    pump();
    char buf[8];
    // The filler shows whether a call touched the buffer at all.
    std::memset(buf, 'X', sizeof buf);
    EXPECT_FALSE(ime_support.composition_text(buf, 0));
    EXPECT_EQ(buf[0], 'X') << "no room: nothing written";
    // "abc" needs four bytes with its terminator. Three bytes take "ab" and the terminator, and
    // the false result reports the cut.
    EXPECT_FALSE(ime_support.composition_text(buf, 3));
    EXPECT_STREQ(buf, "ab") << "what fits, terminated";
    EXPECT_TRUE(ime_support.composition_text(buf, 4));
    EXPECT_STREQ(buf, "abc");
    EXPECT_FALSE(ime_support.language_text(buf, 2));
    EXPECT_STREQ(buf, "E");
    EXPECT_FALSE(ime_support.composition_text(nullptr, 8));
}

TEST_F(ImeSupportTest, CandidatePagesNumberTheirEntries)
{
    std::vector<std::u16string> cands;
    for (int i = 0; i < 12; ++i)
        cands.push_back(std::u16string(1, static_cast<char16_t>(u'a' + i)));
    // Twelve candidates with a page of ten: the page size bounds the count, and the tenth entry is
    // numbered 0.
    std::vector<uint8_t> list = candidate_list(cands, 3, 0, 10);
    ASSERT_TRUE(ime_support.read_candidate_list(list.data(), static_cast<uint32_t>(list.size())));
    int32_t n = 0;
    ASSERT_TRUE(ime_support.candidate_count(n));
    EXPECT_EQ(n, 10);
    char buf[16];
    const char* expected[] = {"1a ", "2b ", "3c ", "4d ", "5e ", "6f ", "7g ", "8h ", "9i ", "0j "};
    for (int j = 0; j < 10; ++j) {
        ASSERT_TRUE(ime_support.candidate_text(j, buf, sizeof buf));
        EXPECT_STREQ(buf, expected[j]);
    }
    // The list has an eleventh candidate, "k", but index 10 lies beyond the page.
    EXPECT_FALSE(ime_support.candidate_text(10, buf, sizeof buf));

    // The second page holds what is left; a horizontal list joins its entries.
    list = candidate_list({u"x", u"yy", u"z", u"w"}, 2, 1, 10);
    // The page starts at index 1 of four candidates, so three remain, and numbering begins again
    // at 1 with "yy".
    ASSERT_TRUE(ime_support.read_candidate_list(list.data(), static_cast<uint32_t>(list.size())));
    ASSERT_TRUE(ime_support.candidate_count(n));
    EXPECT_EQ(n, 3);
    int32_t start = -1, length = -1;
    ASSERT_TRUE(ime_support.horizontal_candidate_text(buf, sizeof buf, start, length));
    EXPECT_STREQ(buf, "1yy 2z 3w");
    // The selection is list index 2, "z", the second entry of the page. "1yy " takes four
    // characters before it, so its span starts at 4 and covers the two characters of "2z", without
    // the space after it.
    EXPECT_EQ(start, 4);
    EXPECT_EQ(length, 2);

    // A closed candidate window shows nothing.
    EXPECT_TRUE(ime_support.handle_message(hwnd, wm_ime_notify, imn_closecandidate, 0));
    // n held 3 before, so the call resets it even when it fails.
    EXPECT_FALSE(ime_support.candidate_count(n));
    EXPECT_EQ(n, 0);
}

TEST_F(ImeSupportTest, MalformedCandidateListsAreRefusedOrCut)
{
    std::vector<uint8_t> list = candidate_list({u"a", u"b"}, 0, 0, 0);
    // Count past the list's end.
    std::vector<uint8_t> bad = list;
    // Four bytes for each of this many offsets is 2 to the power 32, which wraps to 0 in 32-bit
    // arithmetic, so a bounds check done that way would let the count through.
    const uint32_t huge = 0x40000000;
    std::memcpy(bad.data() + 8, &huge, 4);
    EXPECT_FALSE(ime_support.read_candidate_list(bad.data(), static_cast<uint32_t>(bad.size())));
    // One byte short of the 24-byte head.
    EXPECT_FALSE(ime_support.read_candidate_list(list.data(), 23));
    int32_t n = -1;
    EXPECT_FALSE(ime_support.candidate_count(n));

    // An offset out of the list gives an entry of its digit alone; a page
    // size of 0 takes the default page.
    const uint32_t out_of_range = 9999;
    // Byte 28 is the second candidate's offset, after the head and the first offset. Only that
    // entry loses its text; the count stays 2.
    std::memcpy(list.data() + 28, &out_of_range, 4);
    ASSERT_TRUE(ime_support.read_candidate_list(list.data(), static_cast<uint32_t>(list.size())));
    ASSERT_TRUE(ime_support.candidate_count(n));
    EXPECT_EQ(n, 2);
    char buf[8];
    ASSERT_TRUE(ime_support.candidate_text(1, buf, sizeof buf));
    EXPECT_STREQ(buf, "2 ");

    // A string without terminator stops at the list's end.
    list = candidate_list({u"abc"}, 0, 0, 10);
    // Removes the two terminator bytes, leaving 34 of 36. All three characters still have to be
    // read, and nothing past them.
    list.resize(list.size() - 2);
    std::memcpy(list.data(), &huge, 4); // the size field is not trusted either
    ASSERT_TRUE(ime_support.read_candidate_list(list.data(), static_cast<uint32_t>(list.size())));
    ASSERT_TRUE(ime_support.candidate_text(0, buf, sizeof buf));
    EXPECT_STREQ(buf, "1abc ");
}

TEST_F(ImeSupportTest, LostModifierReleasesArePostedOneAtATime)
{
    // Alt and Ctrl seen pressed, then released behind the window's back.
    EXPECT_FALSE(ime_support.handle_message(hwnd, wm_syskeydown, vk_menu, 0x20380001));
    EXPECT_FALSE(ime_support.handle_message(hwnd, wm_keydown, vk_control, 0x001D0001));
    EXPECT_FALSE(ime_support.handle_message(hwnd, wm_keydown, 'A', 0x001E0001));
    Msg m;
    // Looks without removing. The queue was drained by open, so a message here could only come
    // from the three key presses above.
    EXPECT_FALSE(peek_message(m, false)) << "only a key-up repairs";

    EXPECT_FALSE(ime_support.handle_message(hwnd, wm_keyup, 'A', static_cast<LParam>(0xC01E0001u)));
    ASSERT_TRUE(peek_message(m, true));
    EXPECT_EQ(m.message, wm_keyup);
    EXPECT_EQ(m.wparam, vk_menu);
    // The posted value keeps the press's low 24 bits, 0x380001, and replaces the top byte 0x20
    // with 0xC0, as in the hand-written key-up of A.
    EXPECT_EQ(static_cast<uint32_t>(m.lparam), 0xC0380001u);
    // Ctrl is still outstanding at this point, yet one key-up brings one release.
    EXPECT_FALSE(peek_message(m, false));
    // The posted release is seen like any key-up; Ctrl comes next.
    ime_support.handle_message(hwnd, m.message, m.wparam, m.lparam);
    ime_support.handle_message(hwnd, wm_keyup, 'A', static_cast<LParam>(0xC01E0001u));
    ASSERT_TRUE(peek_message(m, true));
    EXPECT_EQ(m.wparam, vk_control);
    EXPECT_EQ(static_cast<uint32_t>(m.lparam), 0xC01D0001u);
    // peek_message has only taken the message off the queue, so the test hands it on itself, which
    // keeps app_proc out of the sequence.
    ime_support.handle_message(hwnd, m.message, m.wparam, m.lparam);
    ime_support.handle_message(hwnd, wm_keyup, 'A', static_cast<LParam>(0xC01E0001u));
    // Both releases have been handed back, so a further key-up finds nothing to repair.
    EXPECT_FALSE(peek_message(m, false));

    // The repair runs while disabled too.
    ime_support.enable(false);
    ime_support.handle_message(hwnd, wm_keydown, vk_shift, 0x002A0001);
    ime_support.handle_message(hwnd, wm_keyup, 'A', static_cast<LParam>(0xC01E0001u));
    ASSERT_TRUE(peek_message(m, true));
    EXPECT_EQ(m.wparam, vk_shift);
}

TEST(WideStringTest, GrowsByDoublingUpToItsLimit)
{
    WideString s;
    EXPECT_TRUE(s.grow(1));
    // The smallest capacity, even when a single character is asked for.
    EXPECT_EQ(s.capacity(), 256u);
    ASSERT_TRUE(s.assign(u"abc", 3));
    EXPECT_TRUE(s.grow(300));
    EXPECT_EQ(s.capacity(), 512u) << "double the old capacity";
    // Asking for exactly the present capacity does not enlarge it.
    EXPECT_TRUE(s.grow(512));
    EXPECT_EQ(s.capacity(), 512u);
    // Doubling 512 gives 1024, too little for 3000, so the request itself is doubled.
    EXPECT_TRUE(s.grow(3000));
    EXPECT_EQ(s.capacity(), 6000u) << "twice the size asked, being more than double";
    EXPECT_EQ(std::u16string(s.data(), s.length()), u"abc") << "content kept";
    EXPECT_TRUE(s.grow(40000));
    // Twice 40000 would be 80000, so the capacity stops at the limit. One more than the limit is
    // refused below, and the content survives the refusal.
    EXPECT_EQ(s.capacity(), 65535u);
    EXPECT_FALSE(s.grow(65536));
    EXPECT_EQ(s.length(), 3u);
}
