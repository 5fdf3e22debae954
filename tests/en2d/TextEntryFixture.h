// What the text entry tests share: the memory font (each glyph 5 + 1
// apart, cell height 9, widest glyph 9), a fresh code page, and the mouse
// input and key focus cleared before and after each test.
#pragma once

#include "FontFixture.h"

#include "en/Input.h"
#include "en/KeyFocusChain.h"
#include "en2d/Font2D.h"
#include "ilib/CodePage.h"

#include <gtest/gtest.h>

namespace font_fixture {

class TextEntryTest : public testing::Test
{
protected:
    Font2D font;

    void SetUp() override
    {
        code_page.reset();
        make_memory_font(font);
        reset_input();
        key_focus_chain.set_focus(nullptr);
    }
    void TearDown() override
    {
        reset_input();
        key_focus_chain.set_focus(nullptr);
        font.release();
    }
    static void reset_input()
    {
        input.ev_mouse = false;
        input.ev_kind = 0;
        input.buttons[0] = {};
        input.held[0] = false;
        input.modifiers = 0;
        input.x = input.y = 0;
    }
};

} // namespace font_fixture
