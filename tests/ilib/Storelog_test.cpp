#include "ilib/Storelog.h"

#include "ilib/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

plat::LocalTime fixed_now()
{
    return plat::LocalTime{2009, 3, 5, 4, 14, 37, 8, 250};
}

std::string held(const Storelog& s)
{
    return std::string(s.text ? s.text : "", static_cast<size_t>(s.used));
}

std::vector<std::string> lines(Storelog& s, bool with_ends)
{
    std::vector<std::string> out;
    s.for_each_line(
        with_ends,
        [](const char* line, int32_t length, void* user) {
            EXPECT_EQ(line[length], 0) << "terminated for the call";
            static_cast<std::vector<std::string>*>(user)->emplace_back(line, length);
        },
        &out);
    return out;
}

TEST(Storelog, LineStamps)
{
    struct Case
    {
        uint32_t flags;
        int marks;
        const char* line;
    };
    const Case cases[] = {
        {0x200, 2, "14:37:08.250   t\r\n"},
        {0x100, 0, "09-03-05 t\r\n"},
        {0x301, 1, "09-03-05 14:37:08.250   t\r\n"},
        {0x002, 3, "  t\r\n"},
        {0x1000, 0, "t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Storelog s;
        s.now = fixed_now;
        for (int i = 0; i < c.marks; ++i)
            s.push_mark();
        s.printf(c.flags, "%s", "t");
        EXPECT_EQ(held(s), c.line);
        EXPECT_EQ(s.text[s.used], 0);
    }
}

TEST(Storelog, MarksDropOrKeepText)
{
    Storelog s;
    s.printf(0, "base");
    EXPECT_EQ(s.push_mark(), 0);
    for (int i = 0; i < 3; ++i)
        s.printf(0, "line %d", i);
    EXPECT_EQ(s.pop_mark(false), 0);
    EXPECT_EQ(held(s), "base\r\n");

    s.push_mark();
    EXPECT_EQ(s.push_mark(), 1);
    s.printf(0, "kept");
    EXPECT_EQ(s.pop_mark(true), 1);
    s.printf(0, "more");
    EXPECT_EQ(lines(s, false), (std::vector<std::string>{"kept", "more"}));
    EXPECT_EQ(lines(s, true), (std::vector<std::string>{"kept\r\n", "more\r\n"}));
    EXPECT_EQ(s.pop_mark(false), 0);
    EXPECT_EQ(held(s), "base\r\n");
    EXPECT_EQ(s.pop_mark(false), 0) << "nothing to pop";
    EXPECT_TRUE(lines(s, false).empty()) << "no mark pushed";
}

TEST(Storelog, GrowsAndCutsLongLines)
{
    Storelog s;
    std::string text(700, 'w');
    for (int i = 0; i < 20; ++i)
        s.printf(0, "%s", text.c_str());
    EXPECT_EQ(s.used, 20 * 510);
    EXPECT_GE(s.capacity, s.used + 1);
    EXPECT_EQ(held(s).substr(0, 510), std::string(508, 'w') + "\r\n");
    // A text without a final line end is the last line.
    s.push_mark();
    s.printf(0x1000, "a\rb");
    EXPECT_EQ(lines(s, true), (std::vector<std::string>{"a\r", "b"}));
    s.free();
    EXPECT_EQ(s.text, nullptr);
    EXPECT_EQ(s.depth, 0);
}

TEST(Storelog, WriteToFile)
{
    TempDir dir;
    const std::string path = dir / "store.txt";
    Storelog s;
    s.printf(0, "all");
    {
        File f;
        f.create(path.c_str(), 0, 0);
        EXPECT_TRUE(s.write_to(f));
        s.push_mark();
        s.printf(0, "after");
        EXPECT_TRUE(s.write_to(f));
    }
    std::ifstream in(path, std::ios::binary);
    std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, "all\r\nafter\r\n");
}

} // namespace
