// The textures of a model recipe as `mkpack model` writes them: a checker
// of two colours, opaque unless the line gives an alpha, and texture lines
// the build refuses.
#include "ModelWriter.h"

#include "WriterRun.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using writer_run::pixel;
using writer_run::read;

// Runs model_command on recipes in a temporary folder and reads back the textures it writes. A
// texture line gives a name, width, height, two colours and an optional alpha for both. Lines
// outside these ranges end the process with code 1 and are tried in a death test.
int run(const std::vector<std::string>& args)
{
    return writer_run::run(model_command, args);
}

TEST(ModelRecipe, TexturesAreOpaqueCheckersUnlessTheyGiveAnAlpha)
{
    TempDir dir;
    dir.write("m.mdl", "texture PLAIN.TGA 16 16 10 20 30 40 50 60\n"
                       "texture GLASS.TGA 16 16 255 230 0 230 200 0 96\n"
                       "box B.SMO -8 -8 0 8 8 8 PLAIN.TGA\n");
    ASSERT_EQ(run({"mkpack", "model", dir.path(), dir / "m.mdl", dir.path()}), 0);
    const std::string plain = read(dir / "PLAIN.TGA"), glass = read(dir / "GLASS.TGA");
    ASSERT_EQ(plain.size(), 18u + 16 * 16 * 4);
    ASSERT_EQ(glass.size(), plain.size());
    // The checker's squares are 8 pixels wide: x = 8 shows the second colour, and (15, 15), one
    // square across and one down, is back at the first. An alpha of 96 is 0x60.
    const struct
    {
        const std::string& tga;
        int x, y;
        uint32_t argb;
    } cases[] = {{plain, 0, 0, 0xFF0A141Eu},
                 {plain, 8, 0, 0xFF28323Cu},
                 {glass, 0, 0, 0x60FFE600u},
                 {glass, 8, 0, 0x60E6C800u},
                 {glass, 15, 15, 0x60FFE600u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x * 100 + c.y);
        EXPECT_EQ(pixel(c.tga, c.x, c.y), c.argb);
    }
    EXPECT_FALSE(read(dir / "B.SMO").empty());
}

TEST(ModelRecipeDeathTest, TextureLinesOutsideTheirRangesAreRefused)
{
    TempDir dir;
    // Alphas 256 and -1 lie just outside a byte's range; the others have a zero width and a
    // missing second colour.
    for (const char* line :
         {"texture A.TGA 16 16 1 2 3 4 5 6 256\n", "texture A.TGA 16 16 1 2 3 4 5 6 -1\n",
          "texture A.TGA 0 16 1 2 3 4 5 6\n", "texture A.TGA 16 16 1 2 3\n"}) {
        SCOPED_TRACE(line);
        dir.write("bad.mdl", line);
        EXPECT_EXIT(run({"mkpack", "model", dir.path(), dir / "bad.mdl", dir.path()}),
                    testing::ExitedWithCode(1), "bad texture line");
    }
}

} // namespace
