// Text laid into a billboard: glyph quads with one shared material, their
// positions from the pen, upper-casing, special-word pictures as sprites.
#include "en2d/Font2D.h"

#include "FontFixture.h"
#include "en2d/BmpRes.h"
#include "en2d/SWordTable.h"
#include "en3d/Billboard.h"
#include "en3d/Plane.h"
#include "en3d/PlaneVertex.h"
#include "ilib/CodePage.h"
#include "support/CodePageMode.h"
#include "support/Recording2D.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace font_fixture;

std::string row(const std::string& word, int key, const std::string& picture)
{
    auto pad = [](std::string s, size_t n) {
        s.resize(n, ' ');
        return s;
    };
    return pad(word, 8) + pad(std::to_string(key), 4) + pad(picture, 8) + pad("0", 4);
}

class FontBillboardTest : public ::testing::Test
{
protected:
    Recording2D rec{0};
    RecordingServices services;
    Font2D font;
    Billboard board;

    void SetUp() override
    {
        code_page.reset();
        make_memory_font(font, 1, "W");
        // A world billboard: glyph corners (0, x, -y).
        board.init(0, 0, 0, 1, 1, nullptr, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 15, 0, 1);
    }
    void TearDown() override { font.release(); }

    const PlaneVertex4* quad(int i) const
    {
        return static_cast<const PlaneVertex4*>(board.get_plane()->vertex_array(4)) + 4 * (i + 1);
    }
    int quads() const { return board.get_plane()->vertex_count / 4 - 1; }
};

TEST_F(FontBillboardTest, GlyphsShareOneMaterialAndFollowThePen)
{
    // "a" upper-cased to "A" (5), a space (4), "W" (9), spacing 1 each.
    EXPECT_EQ(
        font.draw_to_billboard(10, 20, "a W", &board, 0xFF112233, 1, 1, 0, 0, 1.f, 1.f, nullptr),
        10 + 6 + 5 + 10 - 1);
    Plane* p = board.get_plane();
    ASSERT_EQ(quads(), 2);
    ASSERT_EQ(p->material_count, 2);                  // the billboard's own and the glyphs'
    EXPECT_EQ(p->materials[1].shading_kind, 0x20001); // the material option
    for (int t = 2; t < 6; ++t)
        EXPECT_EQ(p->primitive_materials[t], 1);
    // y0 = y + the glyph's top, no extra 2 as on the 2D layer.
    EXPECT_FLOAT_EQ(quad(0)[0].pos.y, 10.0f);
    EXPECT_FLOAT_EQ(quad(0)[0].pos.z, -21.0f);
    EXPECT_FLOAT_EQ(quad(0)[2].pos.y, 14.0f);
    EXPECT_FLOAT_EQ(quad(0)[2].pos.z, -28.0f);
    EXPECT_FLOAT_EQ(quad(1)[0].pos.y, 10.0f + 6 + 5);
    EXPECT_FLOAT_EQ(quad(1)[2].pos.y, 10.0f + 6 + 5 + 8);
    EXPECT_EQ(quad(0)[0].color, 0xFF332211u);

    // Scales widen the advances and the glyphs.
    Billboard other;
    other.init(0, 0, 0, 1, 1, nullptr, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 15, 0, 1);
    EXPECT_EQ(font.draw_to_billboard(0, 0, "AA", &other, 0xFFFFFFFF, 0, 0, 0, 0, 2.f, 1.f, nullptr),
              2 * (10 + 2) - 1);
}

TEST_F(FontBillboardTest, ANotLoadedFontOrNoBillboardAddsNothing)
{
    Font2D empty;
    EXPECT_EQ(empty.draw_to_billboard(7, 0, "AB", &board, 0, 0, 0, 0, 0, 1.f, 1.f, nullptr), 7);
    EXPECT_EQ(font.draw_to_billboard(7, 0, "AB", nullptr, 0, 0, 0, 0, 0, 1.f, 1.f, nullptr), 7);
    EXPECT_EQ(quads(), 0);
    EXPECT_EQ(board.get_plane()->material_count, 1);
}

TEST_F(FontBillboardTest, SpecialWordPicturesBecomeSpriteQuadsOfTheirSet)
{
    TextureBasic* t = texture_mgr.create_basic();
    ASSERT_TRUE(t->create(32, 32, 1, 11, D3DPOOL_MANAGED));
    t->set_name("swords");
    Ui2dSprite s{};
    std::strcpy(s.name, "SU");
    std::strcpy(s.texture, "swords");
    s.left = s.top = 0;
    s.right = s.bottom = 15;
    services.ui2d.sprites.push_back(s);

    use_mode(3); // 0xA1 leads a two-byte character
    code_page.lead_bytes[0xA1] = 1;
    SWordTable table;
    const std::string rows = row("sun", 1, "SU");
    table.load_rows(rows.data(), 1, 24);
    table.bitmaps = &bmp_res_interface;

    // "A", the picture of key 1 (0xA110), "A".
    const char text[] = {'A', char(0xA1), char(0x10), 'A', 0};
    EXPECT_EQ(font.draw_to_billboard(0, 10, text, &board, 0xFFFFFFFF, 0, 0, 0, 0, 1.f, 1.f, &table),
              6 + 21 + 6 - 1);
    ASSERT_EQ(quads(), 3);
    Plane* p = board.get_plane();
    ASSERT_EQ(p->material_count, 3); // glyphs, then the picture's own
    EXPECT_EQ(p->primitive_materials[4], 2);
    EXPECT_EQ(p->primitive_materials[6], 1); // the last glyph keeps the first's
    EXPECT_TRUE(p->materials[2].options & 0x100);
    // The picture's rectangle: (6, 8)-(26, 30).
    EXPECT_FLOAT_EQ(quad(1)[0].pos.y, 6.0f);
    EXPECT_FLOAT_EQ(quad(1)[0].pos.z, -8.0f);
    EXPECT_FLOAT_EQ(quad(1)[2].pos.y, 26.0f);
    EXPECT_FLOAT_EQ(quad(1)[2].pos.z, -30.0f);

    // Bitmaps the billboards cannot name draw no picture but still advance.
    BmpRes own;
    table.bitmaps = &own;
    EXPECT_EQ(font.draw_to_billboard(0, 10, text, &board, 0xFFFFFFFF, 0, 0, 0, 0, 1.f, 1.f, &table),
              6 + 21 + 6 - 1);
    EXPECT_EQ(quads(), 5);
    table.bitmaps = nullptr;
    texture_mgr.release(t);
    code_page.reset();
}

TEST_F(FontBillboardTest, FormattedTextKeepsOnlyUnderscoreSpansAndRemovesHashCodes)
{
    struct Case
    {
        const char* text;
        uint8_t kind;
        std::vector<uint32_t> colours; // of the quads drawn, as stored
    };
    const uint32_t white = 0xFFFFFFFF, red = 0xFFFF3333; // 0xFF3333FF swapped
    const Case cases[] = {
        {"A_B_A", 1, {white, red, white}},
        {"A^1B", 1, {white, white, white, white}}, // no caret codes here
        {"A#RB##A", 2, {white, white, white}},
        {"#C112233AB", 3, {white, white}},
        {"#C11223xAB", 2, std::vector<uint32_t>(8, white)}, // the digits fail and are drawn
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        Billboard b;
        b.init(0, 0, 0, 1, 1, nullptr, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 15, 0, 1);
        EXPECT_EQ(font.draw_formatted_to_billboard(0, 0, 300, 100, k.text, &b, white, 0, 0, 1, 1, 0,
                                                   0, 0, 1.f, 1.f, k.kind, -1, nullptr, 0),
                  1);
        const Plane* p = b.get_plane();
        ASSERT_EQ(p->vertex_count, 4 * int(k.colours.size() + 1));
        const auto* v = static_cast<const PlaneVertex4*>(p->vertex_array(4));
        for (size_t i = 0; i < k.colours.size(); ++i)
            EXPECT_EQ(v[4 * (i + 1)].color, k.colours[i]) << i;
        EXPECT_LE(p->material_count, 2);
    }
}

TEST_F(FontBillboardTest, FormattedTextWrapsScrollsAndRefusesALowBox)
{
    // Two words of 3 glyphs (17 wide with spacing) in a box 20 wide.
    EXPECT_EQ(font.draw_formatted_to_billboard(0, 0, 19, 100, "AAA BBB", &board, 0xFFFFFFFF, 0, 0,
                                               1, 1, 0, 0, 0, 1.f, 1.f, 0, -1, nullptr, 0),
              1);
    ASSERT_EQ(quads(), 6);
    EXPECT_FLOAT_EQ(quad(3)[0].pos.y, 0.0f);
    EXPECT_FLOAT_EQ(quad(3)[0].pos.z, -(10.0f + 1)); // one line down, the glyph's top
    EXPECT_EQ(font_results.lines, 2);
    EXPECT_EQ(font_results.bottom, 20);

    // The second line only, at the top; then at most two glyphs.
    Billboard second;
    second.init(0, 0, 0, 1, 1, nullptr, 0, 0xFFFFFFFF, 0, 0, 0, 0, 0, 15, 0, 1);
    font.draw_formatted_to_billboard(0, 0, 19, 100, "AAA BBB", &second, 0xFFFFFFFF, 0, 0, 2, 1, 0,
                                     0, 0, 1.f, 1.f, 0, 2, nullptr, 0);
    ASSERT_EQ(second.get_plane()->vertex_count, 4 * 3);
    const auto* v = static_cast<const PlaneVertex4*>(second.get_plane()->vertex_array(4)) + 4;
    EXPECT_FLOAT_EQ(v[0].pos.z, -1.0f);

    const int before = board.get_plane()->vertex_count;
    EXPECT_EQ(font.draw_formatted_to_billboard(0, 0, 19, 8, "AAA", &board, 0xFFFFFFFF, 0, 0, 1, 1,
                                               0, 0, 0, 1.f, 1.f, 0, -1, nullptr, 0),
              0);
    EXPECT_EQ(board.get_plane()->vertex_count, before);
}

} // namespace
