/*
 * Checks the input-method calls against a window on SDL's dummy video driver. A test pushes SDL
 * text-editing events, and taking messages from the window's queue turns them into composition
 * state, which the calls then read or cancel. Pushing alone changes nothing, so drain has to
 * follow edit before a test looks at the state.
 */
#include "window/Ime.h"

#include "window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

using namespace plat;

namespace {

class ImeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        hwnd = create_window("Tavrin", 640, 480, nullptr);
        ASSERT_NE(hwnd, nullptr) << SDL_GetError();
        drain();
    }
    void TearDown() override
    {
        destroy_window(hwnd);
        // The flag outlives the window, so it is cleared here, where a failed assertion in a test
        // cannot skip it.
        ime_set_library_missing(false);
    }
    // Takes every waiting message up to a quit and returns how many were of the given kind.
    // Callers that only want the queue emptied ignore the result.
    static int drain(uint32_t count_msg = wm_null)
    {
        int n = 0;
        Msg m;
        while (peek_message(m, true) && m.message != wm_quit)
            n += m.message == count_msg;
        return n;
    }
    static void edit(const char* utf8, int start)
    {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        // The event starts zeroed and the last byte is not written, so the text stays terminated
        // even when it is cut.
        std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
        e.edit.start = start;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }

    WindowHandle hwnd = nullptr;
};

} // namespace

TEST_F(ImeTest, CompositionStringsCopyWholeCharactersOnly)
{
    InputContext ctx = imm_get_context(hwnd);
    ASSERT_NE(ctx, nullptr);
    EXPECT_EQ(imm_get_context(nullptr), nullptr);
    EXPECT_EQ(imm_get_composition_string(nullptr, gcs_compstr, nullptr, 0), imm_error_general);

    edit("abc", 9); // a cursor past the end stays at the end
    drain();
    // Text sizes are in bytes, so three 16-bit characters give 6, while the cursor below is
    // counted in characters.
    EXPECT_EQ(imm_get_composition_string(ctx, gcs_compstr, nullptr, 0), 6);
    EXPECT_EQ(imm_get_composition_string(ctx, gcs_cursorpos, nullptr, 0), 3);
    char16_t buf[4] = {};
    // Five bytes hold two whole characters, so 4 bytes are written and the odd one is left alone.
    EXPECT_EQ(imm_get_composition_string(ctx, gcs_compstr, buf, 5), 4);
    EXPECT_EQ(std::u16string(buf, 2), u"ab");
    EXPECT_EQ(imm_get_composition_string(ctx, gcs_compattr, buf, 8), 0);
    EXPECT_EQ(imm_get_composition_string(ctx, 0x4000, buf, 8), imm_error_general);
    EXPECT_EQ(imm_release_context(hwnd, ctx), 1);
}

TEST_F(ImeTest, CancelEndsTheCompositionAndDetachingStopsTextInput)
{
    InputContext ctx = imm_get_context(hwnd);
    edit("ab", 2);
    drain();
    ASSERT_TRUE(ime_composition().composing);
    EXPECT_EQ(imm_notify_ime(ctx, ni_compositionstr, cps_cancel, 0), 1);
    EXPECT_FALSE(ime_composition().composing);
    EXPECT_EQ(drain(wm_ime_endcomposition), 1);
    // Cancelling with nothing composed still succeeds, but it queues no second end message.
    EXPECT_EQ(imm_notify_ime(ctx, ni_compositionstr, cps_cancel, 0), 1);
    EXPECT_EQ(drain(wm_ime_endcomposition), 0) << "nothing to end twice";
    EXPECT_TRUE(SDL_IsTextInputActive());

    // Associating returns the context that was attached before: ctx here, and null when ctx is put
    // back.
    EXPECT_EQ(imm_associate_context(hwnd, nullptr), ctx);
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(imm_get_context(hwnd), nullptr);
    EXPECT_EQ(imm_associate_context(hwnd, ctx), nullptr);
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_EQ(imm_get_context(hwnd), ctx);
}

TEST_F(ImeTest, OnlyTheInputMethodLibraryIsOffered)
{
    ImeLibrary imm = ime_load_library("IMM32.DLL");
    ASSERT_NE(imm, nullptr);
    EXPECT_EQ(ime_load_library("version.dll"), nullptr);
    EXPECT_EQ(ime_load_library(nullptr), nullptr);
    // The lookup must return the very function that direct callers use, so the address is
    // compared.
    EXPECT_EQ(ime_proc(imm, "ImmGetContext"), reinterpret_cast<ImeProc>(&imm_get_context));
    EXPECT_NE(ime_proc(imm, "ImmGetCompositionStringW"), nullptr);
    EXPECT_EQ(ime_proc(imm, "ImmGetCandidateListW"), nullptr);
    EXPECT_EQ(ime_proc(nullptr, "ImmGetContext"), nullptr);
    ime_set_library_missing(true);
    EXPECT_EQ(ime_load_library("imm32.dll"), nullptr);

    EXPECT_EQ(get_keyboard_layout() & 0xFFFF, 0x0409u);
    char name[4];
    ASSERT_TRUE(get_locale_abbrev_language(0x0409, name, sizeof name));
    EXPECT_STREQ(name, "ENU");
    // "ENU" needs four bytes with its zero. A buffer of three is refused and not given a shortened
    // name.
    EXPECT_FALSE(get_locale_abbrev_language(0x0409, name, 3));
    EXPECT_FALSE(get_locale_abbrev_language(0x0411, name, sizeof name));
}
