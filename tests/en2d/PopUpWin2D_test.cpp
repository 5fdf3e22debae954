// The message box on the recording 2D layer: its minimum size, the nine
// frame pieces, the OK and Cancel buttons by mouse and by key, and the
// height fitted to its text.
#include "en2d/PopUpWin2D.h"

#include "FontFixture.h"
#include "WidgetSprites.h"
#include "en2d/Font2D.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PopUpWin2DTest : public ::testing::Test
{
protected:
    Recording2D rec{0};
    WidgetSprites sheet{rec,
                        {{"TopLe", 16, 24},
                         {"TopCe", 4, 24},
                         {"TopRi", 103, 24},
                         {"MidLe", 16, 4},
                         {"Ce", 4, 4},
                         {"MidRi", 103, 4},
                         {"BotLe", 16, 51},
                         {"BotCe", 4, 51},
                         {"BotRi", 103, 51},
                         {"OKU", 28, 20},
                         {"okD", 28, 20},
                         {"OKH", 28, 20},
                         {"cancelU", 28, 20},
                         {"cancelD", 28, 20},
                         {"cancelH", 28, 20}}};
    Font2D font;
    PopUpWin2D win;
    uint32_t clock = 1000;

    void SetUp() override
    {
        reset_input();
        font_fixture::make_memory_font(font);
    }
    void TearDown() override
    {
        win.destroy();
        font.release();
        reset_input();
    }
    // Opened at (100, 100), 300 x 150, both buttons, drawn once.
    void make(uint8_t ok = 1, uint8_t cancel = 1)
    {
        win.create(100, 100, 300, 150, cancel, &sheet.res, &font, ok, 64);
        win.open();
        win.draw(2, 1);
        rec.view.clear_layers();
    }
    void event(int kind, int x, int y)
    {
        clock += 1000;
        mouse_event(kind, x, y, clock);
    }
};

TEST_F(PopUpWin2DTest, SmallRequestsGetTheMinimumSize)
{
    win.create(10, 20, 100, 50, 1, &sheet.res, &font, 1, 32);
    EXPECT_EQ(win.width, 269);
    EXPECT_EQ(win.height, 127);
    EXPECT_EQ(win.rect.x2, 278);
    EXPECT_EQ(win.rect.y2, 146);
    EXPECT_FALSE(win.is_open());
    // The buttons sit in the bottom-right corner.
    EXPECT_EQ(win.ok_button.rect.x0, 278 - 71);
    EXPECT_EQ(win.cancel_button.rect.x0, 278 - 41);
    EXPECT_EQ(win.ok_button.rect.y0, 146 - 40);
    EXPECT_STREQ(win.ok_button.second_name, "PopUpOk");
    EXPECT_STREQ(win.cancel_button.second_name, "PopUpCan");
    // A closed window ignores the mouse and draws nothing.
    event(input_left_press, 50, 50);
    EXPECT_EQ(win.handle_mouse(), 0);
    win.draw(2, 7);
    EXPECT_EQ(rec.total_vertices(), 0);
}

TEST_F(PopUpWin2DTest, FramePiecesCoverTheWindow)
{
    make();
    mouse_move(0, 0);
    win.draw(2, 1);
    auto v = rec.vertices(2);
    // Nine pieces and two buttons, four corners each.
    ASSERT_EQ(v.size(), 11u * 4u);
    // Window (100, 100)-(399, 249); quads lie on pixel edges.
    EXPECT_FLOAT_EQ(v[0].x, 99.5f); // TopLe
    EXPECT_FLOAT_EQ(v[0].y, 99.5f);
    EXPECT_FLOAT_EQ(v[4 * 2].x, 295.5f);     // TopRi from x2 - 103,
    EXPECT_FLOAT_EQ(v[4 * 2 + 2].x, 398.5f); // 103 wide
    EXPECT_FLOAT_EQ(v[4 * 8].y, 197.5f);     // BotRi from y2 - 51,
    EXPECT_FLOAT_EQ(v[4 * 8 + 2].y, 248.5f); // 51 high
    // The centre piece stretched between the columns and rows.
    EXPECT_FLOAT_EQ(v[4 * 5].x, 115.5f);
    EXPECT_FLOAT_EQ(v[4 * 5].y, 123.5f);
    EXPECT_FLOAT_EQ(v[4 * 5 + 2].x, 295.5f);
    EXPECT_FLOAT_EQ(v[4 * 5 + 2].y, 197.5f);
}

TEST_F(PopUpWin2DTest, ButtonsAnswerOnReleaseAndKeysCloseIt)
{
    Texture* art = rec.texture("POPUPWIN", 64, 64);
    make();
    EXPECT_EQ(win.texture, art);
    // OK at (328, 209)-(355, 228): the press is inside the window, the
    // release on the button clicks it.
    event(input_left_press, 335, 215);
    EXPECT_EQ(win.handle_mouse(), 2);
    EXPECT_TRUE(win.is_open());
    event(input_left_release, 336, 216);
    EXPECT_EQ(win.handle_mouse(), 1);
    EXPECT_FALSE(win.is_open());
    EXPECT_EQ(win.texture, art); // kept until close
    win.close();
    EXPECT_EQ(win.texture, nullptr);
    texture_mgr.release(art);

    const struct
    {
        uint8_t ok, cancel;
        uint16_t key;
        int want;
    } keys[] = {{1, 1, 13, 1}, {1, 1, 27, -1}, {0, 1, 13, 0}, {1, 0, 27, 0}};
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message()
                     << "key " << k.key << " ok " << int(k.ok) << " cancel " << int(k.cancel));
        reset_input();
        make(k.ok, k.cancel);
        input.ev_char = k.key;
        input.last_char = k.key;
        EXPECT_EQ(win.handle_mouse(), 0); // the key goes down
        input.ev_char = 0;
        input.last_char = 0;
        EXPECT_EQ(win.handle_mouse(), k.want); // and up
        EXPECT_EQ(win.is_open(), k.want == 0);
    }
}

TEST_F(PopUpWin2DTest, ClicksOutsideAnswerNothing)
{
    make();
    event(input_left_press, 20, 20);
    EXPECT_EQ(win.handle_mouse(), 0);
    event(input_left_release, 20, 20);
    EXPECT_EQ(win.handle_mouse(), 0);
    event(input_right_press, 150, 150);
    EXPECT_EQ(win.handle_mouse(), 0);
}

TEST_F(PopUpWin2DTest, TextIsCutAndFitsTheWindow)
{
    win.create(0, 0, 300, 150, 1, &sheet.res, &font, 1, 10);
    win.set_text("0123456789ABCDEF");
    EXPECT_STREQ(win.text, "0123456789");
    // Words of 5 x 5 + 4 spacing = 29 pixels, wrapped at 260: 8 lines.
    std::string words;
    for (int i = 0; i < 8 * 8; ++i)
        words += "abcde ";
    win.create(0, 0, 300, 150, 1, &sheet.res, &font, 1, 1000);
    win.set_text(words.c_str());
    win.fit_to_text();
    const int16_t text_h = font.text_height(2, 1.0f);
    EXPECT_GT(text_h, 10);
    EXPECT_EQ(win.height, text_h + 80);
    EXPECT_EQ(win.rect.y1, (480 - win.height) / 2);
    EXPECT_EQ(win.rect.y2, win.rect.y1 + win.height - 1);
    EXPECT_EQ(win.ok_button.rect.y0, win.rect.y2 - 40);
    EXPECT_EQ(win.ok_button.rect.y1, win.rect.y2 - 40 + 19);
    win.centre_x(400);
    EXPECT_EQ(win.rect.x1, 120);
    EXPECT_EQ(win.cancel_button.rect.x0, 519 - 41);
    // set_x moves the window only.
    win.set_x(0);
    EXPECT_EQ(win.rect.x2, 399);
    EXPECT_EQ(win.cancel_button.rect.x0, 519 - 41);
    win.set_font(nullptr);
    EXPECT_EQ(win.font, &font);
}

TEST_F(PopUpWin2DTest, MissingSpritesLeaveGapsAndNoButtons)
{
    WidgetSprites bare{rec, {{"TopLe", 16, 24}}};
    win.create(0, 0, 300, 150, 1, &bare.res, &font, 1, 8);
    EXPECT_EQ(win.ok_button.ready, 0);
    win.open();
    win.draw(2, 7);
    EXPECT_EQ(rec.vertex_count(2), 4);
    event(input_left_press, 250, 120);
    EXPECT_EQ(win.handle_mouse(), 2);
}

} // namespace
