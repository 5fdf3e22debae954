// Fonts: loading and refusing ".FIN" files, extension blocks, the glyph
// cache in the font texture, glyph table restores and the font set.
#include "en2d/Font2D.h"

#include "../en3d/NullSys3DFixture.h"
#include "FontFixture.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "ilib/AsyncFile.h"
#include "ilib/StringPool.h"
#include "support/ImageFiles.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace font_fixture;

// Kept at file scope because the box hook takes a plain function, which has no fixture to write
// to. SetUp empties it, so a test sees only the boxes raised since then.
std::vector<std::string> boxes;

// Stands in for the message box while the hook is set: it notes the text and answers 1 at once, so
// a refused font cannot stop the run waiting for a click.
int record_box(const char* text, const char*, uint32_t)
{
    boxes.emplace_back(text);
    return 1;
}

// A folder with "FONT\", "INT8X6\" and "RESOURCE\" as the game finds them.
class FontTest : public NullSys3DTest
{
protected:
    // Declared before the folder change so that it is destroyed after it. The pointer lets SetUp
    // enter the folder only once the base fixture is up, and lets TearDown leave it at a chosen
    // moment.
    TempDir tmp;
    std::unique_ptr<ScopedChdir> here;
    Font2D font;

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        here = std::make_unique<ScopedChdir>(tmp.path());
        tex_dir.init();
        for (const char* ext : {".DDS", ".TGA", ".BMP", ".JPG"})
            tex_dir.add_extension(ext);
        // The texture manager, the folder index and the asynchronous reader are globals shared
        // with other tests, so they are brought to a known state here and emptied again in
        // TearDown.
        texture_mgr.free();
        texture_mgr.mip_levels = 1;
        boxes.clear();
        plat::set_box_answer_hook(record_box);
    }
    void TearDown() override
    {
        // The font goes first because it holds a pointer to a texture that the manager frees on
        // the next line.
        font.release();
        texture_mgr.free();
        tex_dir.free();
        // Shut down only if something in the test started it; the mode is put back either way, so
        // that the next test does not inherit it.
        if (async_io.initialized)
            async_io.shutdown();
        async_io.mode = -1;
        plat::set_box_answer_hook(nullptr);
        here.reset();
        NullSys3DTest::TearDown();
    }

    // Three codes 'A'..'C' (widths 5, 0, 7) over a 64 x 64 texture.
    void write_font(const std::string& name, int texture_bits = 32, int y0 = 0)
    {
        // Each row is top, x0, y0, x1, y1, width, height, with inclusive corners: 'A' spans x 0 to
        // 4, hence width 5. y0 moves the whole row of glyphs down the texture, and with it the
        // place where the free cells begin. The stored name differs from the file's on purpose, so
        // that a test can tell which one the font keeps.
        tmp.write("FONT/" + name + ".FIN", fin("stored", 'A', 'C', 7, 9, 9, 3,
                                               {{1, 0, y0, 4, y0 + 8, 5, 9},
                                                {0, 8, y0, 8, y0, 0, 1},
                                                {2, 10, y0, 16, y0 + 6, 7, 7}}));
        // The image has to exist before the rescan below, or the index would not list it and the
        // font would find no texture.
        tmp.write("INT8X6/" + name + ".tga", image_files::tga(64, 64, texture_bits, 0));
        tex_dir.add_folder("INT8X6", true, nullptr, false);
        tex_dir.rescan(true);
    }

    // Reads one pixel of level 0 as a 32-bit value. The offset steps rows by the pitch, which may
    // be larger than 64 * 4, and columns by 4 bytes, so it holds for 32-bit formats only.
    uint32_t texel(int x, int y)
    {
        auto* t = static_cast<IDirect3DTexture9*>(font.texture->base);
        D3DLOCKED_RECT r;
        EXPECT_EQ(t->LockRect(0, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
        uint32_t v = 0;
        std::memcpy(&v, static_cast<uint8_t*>(r.pBits) + y * r.Pitch + x * 4, 4);
        t->UnlockRect(0);
        return v;
    }
};

TEST_F(FontTest, LoadReadsTheMetricsAndKeepsTheNameItWasAskedFor)
{
    // A y0 of 20 makes the start of the free cells differ from the bare glyph height: 9 + 20 = 29.
    write_font("small", 32, 20);
    ASSERT_EQ(font.load("small", nullptr, 2, 1, 0), 1);
    EXPECT_EQ(font.loaded, 1);
    EXPECT_STREQ(font.name, "small");
    EXPECT_EQ(font.first_code, 'A');
    EXPECT_EQ(font.last_code, 'C');
    EXPECT_EQ(font.line_height, 9);
    EXPECT_EQ(font.space_width, 3);
    EXPECT_EQ(font.ext_offset, 2);
    EXPECT_EQ(font.char_spacing, 1);
    EXPECT_EQ(font.cache_x, 0);
    EXPECT_EQ(font.cache_y, 9 + 20); // max height + the largest y0
    ASSERT_NE(font.find_glyph('A'), nullptr);
    EXPECT_EQ(font.find_glyph('A')->width, 5);
    EXPECT_EQ(font.find_glyph('C')->code, 'C');
    // Width 0 is found by the table search all the same.
    ASSERT_NE(font.find_glyph('B'), nullptr);
    EXPECT_EQ(font.find_glyph('B')->width, 0);
    EXPECT_EQ(font.find_glyph('Z'), nullptr);
    EXPECT_TRUE(boxes.empty());

    // Released and loaded again with a width reduction.
    font.release();
    EXPECT_EQ(font.loaded, 0);
    EXPECT_EQ(font.glyphs, nullptr);
    EXPECT_EQ(font.texture, nullptr);
    ASSERT_EQ(font.load("small", "", 0, 0, 2), 1);
    // The last argument of load is taken off the stored width: 5 - 2 = 3.
    EXPECT_EQ(font.find_glyph('A')->width, 3);
}

TEST_F(FontTest, BadFontFilesAreRefusedWithABoxNamingTheFile)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    // The second case has its codes in reverse. The third promises 26 codes, 'A' to 'Z', but
    // brings one row. The last spans 65536 codes, one more than a 16-bit count can express.
    const std::vector<Case> cases = {
        {"header cut short", std::string(40, 'x')},
        {"last code below the first", fin("x", 'C', 'A', 5, 9, 9, 3, {})},
        {"fewer rows than codes", fin("x", 'A', 'Z', 5, 9, 9, 3, {{0, 0, 0, 4, 8, 5, 9}})},
        {"the whole 16-bit range", fin("x", 0, 0xFFFF, 5, 9, 9, 3, {})},
    };
    // Writes a good font and its texture first. Only the .FIN is then replaced, so a refusal can
    // come from nothing but its bytes.
    write_font("bad");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tmp.write("FONT/bad.FIN", c.bytes);
        boxes.clear();
        EXPECT_EQ(font.load("bad", nullptr, 0, 1, 0), 0);
        EXPECT_EQ(font.loaded, 0);
        EXPECT_EQ(font.glyphs, nullptr);
        EXPECT_EQ(font.texture, nullptr);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find("FONT\\bad.FIN"), std::string::npos) << boxes[0];
        // A look-up after a refused load must cope with the null glyph table.
        EXPECT_EQ(font.find_glyph('A'), nullptr);
    }
}

TEST_F(FontTest, ExtensionBlocksAreCheckedEntryByEntry)
{
    write_font("ext");
    ASSERT_EQ(font.load("ext", nullptr, 0, 1, 0), 1);
    const std::string good = glyph_bitmap({"#..#", ".##.", "#..#"});
    // Entry 2's bitmap lies past the pixel area; entry 3's size says more
    // bits than the area holds.
    const std::string block = ext_block(
        8, 12, 0x8140, 0x8143,
        {{1, 4, 3, 0}, {0, 4, 3, 500}, {0, 4, 3, uint32_t(good.size() - 4)}, {0, 0, 0, 0}},
        good + le16(200) + le16(200));
    ASSERT_TRUE(font.add_extension_block(reinterpret_cast<const uint8_t*>(block.data()),
                                         int32_t(block.size())));
    EXPECT_EQ(font.ext_low, 0x8140);
    EXPECT_EQ(font.ext_high, 0x8143);
    EXPECT_NE(font.find_extension_glyph(0x8140), nullptr);
    EXPECT_EQ(font.find_extension_glyph(0x8141), nullptr);
    EXPECT_EQ(font.find_extension_glyph(0x8142), nullptr);
    EXPECT_EQ(font.find_extension_glyph(0x8143), nullptr); // width 0: no glyph
    EXPECT_EQ(font.line_height, 12);
    EXPECT_EQ(font.ext_cell_width, 8);
    // Static glyphs plus the free cells below the static band.
    EXPECT_EQ(font.glyph_capacity, 3 + (64 / 8) * ((64 - font.cache_y) / 12));

    // Blocks whose entries run past their end, or with empty cells, are refused whole.
    const std::string cut = ext_block(8, 12, 0x9000, 0x9010, {{0, 4, 3, 0}}, "");
    const std::string zero_cell = ext_block(0, 12, 0x9000, 0x9000, {{0, 4, 3, 0}}, good);
    const std::string backwards = ext_block(8, 12, 0x9001, 0x9000, {}, good);
    for (const std::string* b : {&cut, &zero_cell, &backwards}) {
        EXPECT_FALSE(font.add_extension_block(reinterpret_cast<const uint8_t*>(b->data()),
                                              int32_t(b->size())));
        // The range still ends where the good block left it, so a refused block must be checked
        // before any of it is taken over.
        EXPECT_EQ(font.ext_high, 0x8143);
    }
    // The block that was accepted above, now declared 9 bytes long: the size passed in sets the
    // limit, not what lies in memory behind it.
    EXPECT_FALSE(font.add_extension_block(reinterpret_cast<const uint8_t*>(block.data()), 9));
}

TEST_F(FontTest, AnExtensionGlyphIsRenderedIntoTheTextureOnFirstUse)
{
    write_font("cache");
    ASSERT_EQ(font.load("cache", nullptr, 0, 1, 0), 1);
    const std::string block =
        ext_block(8, 12, 0x8140, 0x8140, {{2, 4, 3, 0}}, glyph_bitmap({"#..#", ".##.", "#..#"}));
    ASSERT_TRUE(font.add_extension_block(reinterpret_cast<const uint8_t*>(block.data()),
                                         int32_t(block.size())));
    const int16_t count = font.glyph_count;
    // The first look-up does the work: it takes a new record and the first free cell, at (0, 9),
    // and draws the bitmap there. With 4 x 3 pixels the inclusive corners become 0 + 4 - 1 = 3 and
    // 9 + 3 - 1 = 11.
    FontGlyph* g = font.find_glyph(0x8140);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(font.glyph_count, count + 1);
    EXPECT_EQ(g->x0, 0);
    EXPECT_EQ(g->y0, 9);
    EXPECT_EQ(g->x1, 3);
    EXPECT_EQ(g->y1, 11);
    EXPECT_EQ(g->top, 2);
    EXPECT_EQ(font.cache_newest, g);
    EXPECT_EQ(font.cache_oldest, g);
    // The next free position moves on by the cell's width of 8, not by the glyph's 4, so that a
    // cell can later be reused for a glyph of another size.
    EXPECT_EQ(font.cache_x, 8);
    // The 32-bit texture gets opaque white for set bits, 0 for clear ones.
    EXPECT_EQ(texel(0, 9), 0xFFFFFFFFu);
    EXPECT_EQ(texel(1, 9), 0u);
    EXPECT_EQ(texel(1, 10), 0xFFFFFFFFu);
    EXPECT_EQ(texel(3, 11), 0xFFFFFFFFu);
    EXPECT_EQ(texel(0, 10), 0u);
    // Found in the table from now on.
    EXPECT_EQ(font.find_glyph(0x8140), g);
    EXPECT_EQ(font.glyph_count, count + 1);
}

TEST_F(FontTest, WithOneFreeCellEachNewGlyphTakesItOver)
{
    // One cell: 64 wide, and (64 - 50) / 12 = 1 row below the static band.
    write_font("one", 32, 41);
    ASSERT_EQ(font.load("one", nullptr, 0, 1, 0), 1);
    ASSERT_EQ(font.cache_y, 50);
    const std::string bits = glyph_bitmap({"##", "##"});
    // Both codes point at the same bitmap, which is allowed; the record's code is then what tells
    // the two glyphs apart.
    const std::string block = ext_block(64, 12, 0x8140, 0x8141, {{0, 2, 2, 0}, {0, 2, 2, 0}}, bits);
    ASSERT_TRUE(font.add_extension_block(reinterpret_cast<const uint8_t*>(block.data()),
                                         int32_t(block.size())));
    ASSERT_EQ(font.glyph_capacity, 4);
    FontGlyph* a = font.find_glyph(0x8140);
    ASSERT_NE(a, nullptr);
    // Copied by value, since the next look-up rewrites the record that a points to. A glyph
    // pointer from the cache is therefore good only until another glyph may take its place.
    const int16_t ax = a->x0, ay = a->y0;
    FontGlyph* b = font.find_glyph(0x8141);
    ASSERT_EQ(b, a); // the same record and cell
    EXPECT_EQ(b->code, 0x8141);
    EXPECT_EQ(b->x0, ax);
    EXPECT_EQ(b->y0, ay);
    EXPECT_EQ(font.glyph_count, 4);
    // The first code lost its record to the second, so it is drawn anew and takes the single cell
    // back. The count stays at 3 static glyphs and 1 cached one.
    FontGlyph* again = font.find_glyph(0x8140);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->code, 0x8140);
    EXPECT_EQ(font.glyph_count, 4);
}

TEST_F(FontTest, ATextureWithoutAWritableAlphaFormatCachesNoExtensionGlyphs)
{
    write_font("plain", 24);
    ASSERT_EQ(font.load("plain", nullptr, 0, 1, 0), 1);
    const std::string block =
        ext_block(8, 12, 0x8140, 0x8140, {{0, 2, 2, 0}}, glyph_bitmap({"##", "##"}));
    // The block itself is accepted, as its data is sound; it is the later look-up that finds no
    // way to draw into the texture and gives null, leaving the 3 static glyphs.
    ASSERT_TRUE(font.add_extension_block(reinterpret_cast<const uint8_t*>(block.data()),
                                         int32_t(block.size())));
    D3DSURFACE_DESC desc;
    static_cast<IDirect3DTexture9*>(font.texture->base)->GetLevelDesc(0, &desc);
    // The loader may widen a 24-bit image to a format with alpha. The glyph could then be drawn,
    // and the case under test would not arise.
    if (desc.Format == D3DFMT_A8R8G8B8)
        GTEST_SKIP() << "24-bit images load with alpha here";
    EXPECT_EQ(font.find_glyph(0x8140), nullptr);
    EXPECT_EQ(font.glyph_count, 3);
}

TEST_F(FontTest, TheExtensionArchiveIsReadAgainAfterARelease)
{
    write_font("arch");
    const std::string bits = glyph_bitmap({"#.", ".#"});
    tmp.write(
        "RESOURCE/CJK.RES",
        older_archive({{"A", ext_block(8, 12, 0x8140, 0x8141, {{0, 2, 2, 0}, {1, 2, 2, 0}}, bits)},
                       {"B", ext_block(8, 12, 0x8150, 0x8150, {{0, 2, 2, 0}}, bits)}}));
    ASSERT_EQ(font.load("arch", "CJK", 0, 1, 0), 1);
    const uint16_t low = font.ext_low, high = font.ext_high;
    const int32_t pool = font.ext_pixels_size;
    EXPECT_EQ(low, 0x8140);
    EXPECT_EQ(high, 0x8150);
    EXPECT_EQ(pool, 2 * int32_t(bits.size()));
    const uint32_t offset = font.find_extension_glyph(0x8150)->offset;
    // In its own block the bitmap of 0x8150 is at offset 0. The blocks' pixels are joined into one
    // pool, so the offset is moved on by the size of the first block's pixels.
    EXPECT_EQ(offset, bits.size());
    // Loading over a loaded font has to drop the old extension data first. Were the blocks
    // appended again, the pool would hold four bitmaps instead of two.
    ASSERT_EQ(font.load("arch", "CJK", 0, 1, 0), 1);
    EXPECT_EQ(font.ext_low, low);
    EXPECT_EQ(font.ext_high, high);
    EXPECT_EQ(font.ext_pixels_size, pool);
    const int top = font.find_extension_glyph(0x8141)->top;
    EXPECT_EQ(top, 1);
}

TEST_F(FontTest, AGlyphTableWithMoreRecordsThanTheTableHoldsIsCut)
{
    write_font("fnt");
    // The table starts with a 16-bit count and two 32-bit codes, 10 bytes in all. Each record that
    // follows takes 4 + 14 + 4 + 4 = 26 bytes.
    std::string table = le16(500) + le32('A') + le32('A');
    for (int i = 0; i < 500; ++i)
        table += le32(uint32_t('A' + i)) + std::string(14, '\1') + le32(0) + le32(0);
    tmp.write("RESOURCE/fnt.fnt", table);
    ASSERT_EQ(font.load("fnt", nullptr, 0, 1, 0), 1);
    // Without an extension block there is room for the 3 static glyphs only, so the count of 500
    // in the file must not be believed.
    EXPECT_EQ(font.glyph_count, 3);
    // Static glyphs are never linked into the cache.
    EXPECT_EQ(font.cache_newest, nullptr);
    EXPECT_EQ(font.cache_oldest, nullptr);

    // A truncated table reads the records it holds.
    tmp.write("RESOURCE/fnt.fnt", table.substr(0, 10 + 26 * 2 + 5));
    // The cut file holds the header, two whole records and 5 bytes of a third, which is not
    // counted.
    ASSERT_EQ(font.load("fnt", nullptr, 0, 1, 0), 1);
    EXPECT_EQ(font.glyph_count, 2);
}

TEST_F(FontTest, AShortGlyphTableThenAnExtensionBlockKeepsLookUpsInsideTheTable)
{
    // One record restored, then a block that leaves no free cell: the table
    // shrinks to what is in use and static codes past it are not read.
    write_font("short", 32, 55);
    tmp.write("RESOURCE/short.fnt",
              le16(1) + le32(0) + le32(0) + le32('A') + std::string(14, '\1') + le32(0) + le32(0));
    ASSERT_EQ(font.load("short", nullptr, 0, 1, 0), 1);
    ASSERT_EQ(font.glyph_count, 1);
    const std::string block =
        ext_block(64, 12, 0x8140, 0x8140, {{0, 2, 2, 0}}, glyph_bitmap({"##", "##"}));
    ASSERT_TRUE(font.add_extension_block(reinterpret_cast<const uint8_t*>(block.data()),
                                         int32_t(block.size())));
    EXPECT_EQ(font.glyph_capacity, 1);
    EXPECT_NE(font.find_glyph('A'), nullptr);
    // 'C' lies within the font's first and last code but would be the third record of a table that
    // now has one. The look-up has to test the index against the table as well as the code against
    // the range.
    EXPECT_EQ(font.find_glyph('C'), nullptr);
    EXPECT_EQ(font.find_glyph(0x8140), nullptr); // no record or cell to take
}

TEST_F(FontTest, TheDemoPacksSystemFontLoadsAndMeasuresByItsOwnRows)
{
    TestInstall pack(TAVRIN_DEMO_PACK_DIR);
    // Destroyed before the pack, so the working folder is the fixture's again by the time the pack
    // goes.
    ScopedChdir there(pack.path());
    tex_dir.add_folder("INT8X6", true, nullptr, false);
    tex_dir.rescan(true);
    ASSERT_EQ(font.load("font_verdana_10_bold", "CEN_12", 2, 1, 0), 1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(font.first_code, 32);
    EXPECT_EQ(font.last_code, 255);
    EXPECT_TRUE(font.texture->is_ready());
    EXPECT_EQ(font.ext_low, 0xFFFF); // the archive is empty
    // The width of a word is its glyphs' advances with the spacing between.
    int expected = 0;
    // Every glyph adds its width and the spacing of 1 given to load. The spacing after the last
    // one is not part of the word, hence the - 1 in the comparison. The cast keeps codes above 127
    // from turning negative.
    for (const char* p = "Tavrin"; *p; ++p)
        expected += font.find_glyph(uint8_t(*p))->width + 1;
    EXPECT_EQ(font.measure("Tavrin", -1, 0, 0, 1.f, nullptr, 0, nullptr, nullptr, 0), expected - 1);
    EXPECT_GT(font.space_width, 0);
    EXPECT_GE(font.line_height, 13);
    font.release();
}

TEST_F(FontTest, FontSetSharesFontsByNameAndRefusesASecondEntryName)
{
    write_font("shared");
    StringPool pool;
    pool.init();
    DialogFontSet set;
    ASSERT_TRUE(set.init(&pool));
    EXPECT_TRUE(set.add_entry("title", "shared", "", 1, 2, "", "", 0, 0));
    // The other spelling and the second font slot both lead to the font already loaded, so the set
    // still owns one font while three slots point to it.
    EXPECT_TRUE(set.add_entry("body", "SHARED", "", 0, 0, "shared", "", 3, 4));
    // Refused although its offsets differ: a repeated name does not update the entry, as the
    // offsets checked below show.
    EXPECT_FALSE(set.add_entry("title", "shared", "", 9, 9, "", "", 0, 0));
    EXPECT_EQ(set.font_count(), 1);
    EXPECT_EQ(set.entry_count(), 2);
    DialogFontEntry* title = nullptr;
    DialogFontEntry* body = nullptr;
    ASSERT_TRUE(set.find_entry("title", title));
    ASSERT_TRUE(set.find_entry("body", body));
    EXPECT_EQ(title->font(0), body->font(0));
    EXPECT_EQ(body->font(1), body->font(0));
    EXPECT_EQ(title->font(1), nullptr);
    EXPECT_EQ(title->offset(0).x, 1); // the first entry stays
    EXPECT_EQ(title->offset(0).y, 2);
    EXPECT_EQ(body->offset(1).y, 4);
    EXPECT_EQ(title->font(0)->char_spacing, 1);
    Font2D* f = nullptr;
    EXPECT_TRUE(set.find_font("Shared", f));
    EXPECT_EQ(f, title->font(0));
    // A failed search also sets the result to null, so title no longer points to its entry from
    // here on.
    EXPECT_FALSE(set.find_entry("never pooled", title));
    EXPECT_EQ(title, nullptr);
    // Rows without a name: the first is kept, found by nothing; the next is
    // dropped whole, as the sanitizers' leak check sees.
    EXPECT_TRUE(set.add_entry("", "shared", "", 0, 0, "", "", 0, 0));
    EXPECT_FALSE(set.add_entry("", "shared", "", 5, 5, "", "", 0, 0));
    EXPECT_EQ(set.entry_count(), 3);
    EXPECT_FALSE(set.find_entry("", title));
    // The set was given the pool at init, so it is freed while the pool still exists.
    set.free();
    EXPECT_EQ(set.font_count(), 0);
    pool.free();
}

} // namespace
