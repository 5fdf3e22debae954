// Texture recipes as `mkpack image` writes them: TGA files the game's image
// reader takes, with the pixels each kind promises, an atlas's rectangles
// and its bitmap rows, and recipes the build refuses.
#include "ImageWriter.h"

#include "WriterRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using writer_run::pixel;
using writer_run::read;

// Runs image_command on recipes written to a temporary folder, then checks the TGA files and the
// rows file it leaves there. The arguments stand as on a command line: program, command, recipe,
// output folder, rows file and, for text pictograms, the font folder. Pixels are compared as
// 0xAARRGGBB numbers, while recipes give red, green, blue and alpha in decimal. Bad recipes end
// the process with code 1, so each runs in a death test.
int run(const std::vector<std::string>& args)
{
    return writer_run::run(image_command, args);
}

TEST(ImageWriterTest, EachKindWritesItsPixelsAndAnAtlasItsRows)
{
    TempDir dir;
    dir.write("ui.img", "# recipes\n"
                        "image flat INT8X6/INTERFACE 4 2\n"
                        "solid 10 20 30 255\n"
                        "image box TEXTURE\\MISC 5 5\n"
                        "frame 255 0 0 255 1 0 0 255 128\n"
                        "image \"Start game [1]&bar\" INT8X6/INTERFACE 2 1\n"
                        "solid 1 2 3 255\n"
                        "image fade TEXTURE 1 3\n"
                        "gradient 0 0 0 255 200 100 50 255\n"
                        "image atlas INT8X6/INTERFACE 32 16\n"
                        "atlas 0 0 0 0\n"
                        "rect Go_T 0 0 8 8 1 2 3 255\n"
                        "rect Go_TO 8 0 16 16 4 5 6 255\n");
    ASSERT_EQ(run({"mkpack", "image", dir / "ui.img", dir.path(), dir / "rows.txt"}), 0);
    const std::string flat = read(dir / "INT8X6/INTERFACE/flat.tga");
    // An 18-byte header and four bytes for each of the 4 x 2 pixels, 50 bytes in all, so nothing
    // may follow the pixels.
    ASSERT_EQ(flat.size(), 18u + 4 * 2 * 4);
    // Type 2 is uncompressed true colour, with 32 bits a pixel in byte 16. In byte 17, 0x20 puts
    // the origin at the top left and 8 counts the alpha bits.
    EXPECT_EQ(flat[2], 2);
    EXPECT_EQ(flat[16], 32);
    EXPECT_EQ(flat[17], 0x28) << "top-left origin";
    EXPECT_EQ(pixel(flat, 3, 1), 0xFF0A141Eu);
    // The backslash in the recipe's folder becomes a real subfolder. The frame is one pixel wide,
    // so (0, 2) is border and (2, 2) is the filling, whose alpha 128 is 0x80.
    const std::string box = read(dir / "TEXTURE/MISC/box.tga");
    EXPECT_EQ(pixel(box, 0, 2), 0xFFFF0000u);
    EXPECT_EQ(pixel(box, 2, 2), 0x800000FFu);
    // A quoted name keeps its blanks, brackets and ampersand in the file name.
    EXPECT_EQ(pixel(read(dir / "INT8X6/INTERFACE/Start game [1]&bar.tga"), 1, 0), 0xFF010203u);
    const std::string fade = read(dir / "TEXTURE/fade.tga");
    // Row 1 of 3 is halfway down the gradient: 200, 100, 50 become 100, 50, 25, or 0x64, 0x32,
    // 0x19.
    EXPECT_EQ(pixel(fade, 0, 1), 0xFF643219u);
    const std::string atlas = read(dir / "INT8X6/INTERFACE/atlas.tga");
    // Right and bottom edges are exclusive: Go_T from 0 to 8 ends at pixel 7, and column 8 belongs
    // to Go_TO.
    EXPECT_EQ(pixel(atlas, 7, 7), 0xFF010203u);
    EXPECT_EQ(pixel(atlas, 8, 15), 0xFF040506u);
    EXPECT_EQ(pixel(atlas, 0, 15), 0u) << "the background";
    // Only atlas rectangles give rows, in recipe order: name, image, left, top, right, bottom.
    EXPECT_EQ(read(dir / "rows.txt"), "Go_T|atlas|0|0|8|8\nGo_TO|atlas|8|0|16|16\n");
}

// Pictograms land on a picture and its state pictures, inside their
// rectangles; the disabled one is faded halfway to its ground; a text is
// drawn from the face folder's glyphs.
TEST(ImageWriterTest, PictogramsAreDrawnOnEachStateOfTheirPicture)
{
    TempDir dir;
    // "draw Up" names no state, so it reaches both Up_T and Up_TD. Coordinates are hundredths of
    // the rectangle: a box from 25 to 75 covers pixels 4 to 12 of 16. Draws are laid down in
    // recipe order, which puts the disc over the box.
    dir.write("icons.img", "image icons INT8X6/INTERFACE 96 16\n"
                           "atlas 0 0 0 0\n"
                           "rect Up_T 0 0 16 16 0 0 100 255\n"
                           "rect Up_TD 16 0 32 16 100 100 100 255\n"
                           "rect Other_T 32 0 48 16 0 100 0 255\n"
                           "rect Word_T 48 0 64 16 0 0 0 255\n"
                           "rect Star 64 0 80 16 0 0 0 0\n"
                           "rect Half 80 0 96 16 0 0 0 0\n"
                           "draw Up 255 255 255 255 box 25 25 75 75\n"
                           "draw Up 255 0 0 255 disc 50 50 10\n"
                           "draw Word_T 255 255 255 255 text 50 50 80 A\n"
                           "draw Star 255 200 0 255 star 50 50 48\n"
                           "draw Half 255 200 0 255 halfstar 50 50 48\n");
    ASSERT_EQ(run({"mkpack", "image", dir / "icons.img", dir.path(), dir / "rows.txt", "--faces",
                   "/usr/share/fonts/truetype/dejavu"}),
              0);
    const std::string tga = read(dir / "INT8X6/INTERFACE/icons.tga");
    // The disabled picture starts at x = 16 on a ground of 100. White fades to (255 + 100) / 2 =
    // 177, or 0xB1; the red disc's green and blue go from 0 to 50, or 0x32.
    const struct
    {
        int x, y;
        uint32_t argb;
        const char* what;
    } cases[] = {
        {1, 1, 0xFF000064u, "the picture's ground outside the box"},
        {5, 5, 0xFFFFFFFFu, "the box"},
        {8, 8, 0xFFFF0000u, "the disc over the box"},
        {21, 5, 0xFFB1B1B1u, "the disabled box, halfway to its ground"},
        {24, 8, 0xFFB13232u, "the disabled disc"},
        {36, 8, 0xFF006400u, "another picture untouched"},
        {72, 8, 0xFFFFC800u, "a star on a clear ground brings its own cover"},
        {64, 15, 0u, "the ground beside the star stays clear"},
        {86, 8, 0xFFFFC800u, "the half star's left half"},
        {90, 8, 0u, "the half star's right half is left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pixel(tga, c.x, c.y), c.argb) << std::hex << pixel(tga, c.x, c.y);
    }
    // The glyph: some pixels of the text's colour, the corners left alone.
    int lit = 0;
    // Counts pure white only, so blended edge pixels are left out, and the low bound does not tie
    // the test to one glyph shape.
    for (int y = 0; y < 16; ++y)
        for (int x = 48; x < 64; ++x)
            lit += pixel(tga, x, y) == 0xFFFFFFFFu;
    EXPECT_GT(lit, 10);
    EXPECT_EQ(pixel(tga, 48, 0), 0xFF000000u);
    EXPECT_EQ(pixel(tga, 63, 15), 0xFF000000u);
}

TEST(ImageWriterDeathTest, BadRecipesStopTheBuild)
{
    TempDir dir;
    const struct
    {
        const char* recipe;
        // Searched for in the error output as a regular expression, so a part of the message is
        // enough.
        const char* why;
    } cases[] = {
        {"solid 1 2 3 4\n", "before the first image"},
        {"image a X 4 4\nsolid 1 2 3\n", "four values"},
        {"image a X 4 4\nsolid 1 2 3 4\nsolid 1 2 3 4\n", "one kind"},
        {"image a X 4 4\nsolid 1 2 3 4\nrect R 0 0 1 1 1 1 1 1\n", "outside an atlas"},
        {"image a X 4 4\natlas 0 0 0 0\nrect R 0 0 5 1 1 1 1 1\n", "out of"},
        {"image a X 0 4\n", "out of"},
        {"image \"\" X 4 4\n", "1 to 64 characters"},
        {"image a X 4 4\nsparkle\n", "unknown image kind"},
        {"image a X 4 4\natlas 0 0 0 0\nrect R 0 0 4 4 1 1 1 1\ndraw S 9 9 9 255 box 0 0 50 50\n",
         "no picture"},
        {"image a X 4 4\natlas 0 0 0 0\nrect R 0 0 4 4 1 1 1 1\ndraw R 9 9 9 255 sparkle 1 2 3\n",
         "unknown pictogram"},
        {"image a X 4 4\natlas 0 0 0 0\nrect R 0 0 4 4 1 1 1 1\ndraw R 9 9 9 255 box 0 0 50\n",
         "numbers of its 0..100 box"},
        {"image a X 4 4\nsolid 1 2 3 4\ndraw R 9 9 9 255 box 0 0 50 50\n", "outside an atlas"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recipe);
        dir.write("bad.img", c.recipe);
        // The command exits in a child process, so the loop goes on to the next recipe.
        EXPECT_EXIT(run({"mkpack", "image", dir / "bad.img", dir.path(), dir / "rows.txt"}),
                    testing::ExitedWithCode(1), c.why);
    }
}

} // namespace
