// The pack checker on small install trees made here: a sound tree passes,
// and each kind of fault is reported, naming the file, with every fault of
// a manifest reported at once.
#include "PackCheck.h"
#include "ResxWriter.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string le32(uint32_t v)
{
    std::string s(4, 0);
    std::memcpy(s.data(), &v, 4);
    return s;
}

// An indexed archive of one member: count, 38-byte entries with a closing
// one, then the data.
std::string indexed_archive(const std::string& name, const std::string& data)
{
    const uint32_t data_at = 4 + 38 * 2;
    std::string a = le32(1);
    std::string entry(34, 0);
    std::memcpy(entry.data(), name.data(), name.size());
    a += entry + le32(data_at);
    a += std::string(34, 0) + le32(data_at + static_cast<uint32_t>(data.size()));
    return a + data;
}

// A dBase table of one 4-character text field and no rows.
std::string empty_table()
{
    std::string head(32, 0);
    head[0] = 3;
    head[8] = 65; // header length: 32 + one descriptor + the field end
    head[10] = 5; // row length: deletion byte + 4
    std::string field(32, 0);
    std::memcpy(field.data(), "NAME", 4);
    field[11] = 'C';
    field[12] = 1;
    field[16] = 4;
    return head + field + "\r\x1a";
}

const std::string camera = "{CAMERA}\r\n[MF_MAXV]85\r\n[MF_MINV]20\r\n~\r\n[AFTER]1\r\n";

class PackCheckTree : public testing::Test
{
protected:
    void SetUp() override
    {
        dir.write("RESOURCE/T_GAME.TXR", "head\r\n1\r\n#\r\n1|CUSTOMER|1|%1 %2\r\n\x1a");
        dir.write("RESOURCE/GAMEPLAY.RES", mkpack::older_archive({{"CAMERA", camera}}));
        dir.write("RESOURCE/STD.SET",
                  mkpack::older_archive({{"TASK", empty_table()}, {"JUNK", "not a table"}}));
        dir.write("RESOURCE/sql.res", indexed_archive("UNIT", "INSERT INTO\r\nUNLOCK TABLES\r\n"));
    }

    std::vector<std::string> check(const std::string& manifest)
    {
        PackCheck c;
        c.check_manifest(manifest, "stage-t.txt");
        return c.problems;
    }

    TempDir dir;
    ScopedChdir in_dir{dir.path()};
};

TEST_F(PackCheckTree, ASoundTreeHasNoProblem)
{
    EXPECT_TRUE(check("# the stage\n"
                      "file RESOURCE\\t_game.txr\n"
                      "text RESOURCE\\T_GAME.TXR 20\n"
                      "older RESOURCE\\GAMEPLAY.RES CAMERA:text\n"
                      "indexed RESOURCE\\SQL.RES UNIT:text\n"
                      "set RESOURCE\\STD.SET TASK\n"
                      "settings RESOURCE\\GAMEPLAY.RES CAMERA MF_MAXV MF_MINV  # both keys\n")
                    .empty());
}

TEST_F(PackCheckTree, EachFaultIsReportedNamingTheFile)
{
    struct Case
    {
        const char* file; // written before the check; null: none
        std::string bytes;
        const char* line;
        const char* problem;
    } cases[] = {
        {nullptr, "", "file RESOURCE\\PAL_STD.RES", "RESOURCE\\PAL_STD.RES is missing"},
        {"RESOURCE/A.TXT", "one\ntwo\r\n", "text RESOURCE\\A.TXT",
         "A.TXT line 1: an LF without CR"},
        {"RESOURCE/A.TXT", "one\r\ntwo\rthree\r\n", "text RESOURCE\\A.TXT",
         "A.TXT line 2: a CR without LF"},
        {"RESOURCE/A.TXT", "one\r\n\x81\r\n", "text RESOURCE\\A.TXT",
         "A.TXT line 2: a character outside code page 1252"},
        {"RESOURCE/A.TXT", "12345\r\n123456\r\n", "text RESOURCE\\A.TXT 5",
         "A.TXT line 2: longer than 5 characters"},
        {nullptr, "", "older RESOURCE\\GAMEPLAY.RES TUTOR001",
         "GAMEPLAY.RES has no member TUTOR001"},
        {nullptr, "", "indexed RESOURCE\\GAMEPLAY.RES", "GAMEPLAY.RES is not an indexed archive"},
        {nullptr, "", "older RESOURCE\\sql.res", "sql.res is not an older archive"},
        {"RESOURCE/sql.res", indexed_archive("UNIT", "INSERT INTO\nUNLOCK TABLES\r\n"),
         "indexed RESOURCE\\sql.res UNIT:text", "sql.res member UNIT line 1: an LF without CR"},
        {nullptr, "", "set RESOURCE\\STD.SET ROOM", "STD.SET has no table ROOM"},
        {nullptr, "", "set RESOURCE\\STD.SET JUNK", "STD.SET table JUNK is no table"},
        {nullptr, "", "settings RESOURCE\\GAMEPLAY.RES CAMERA MF_ZOOMRATE_INT",
         "section CAMERA lacks the key MF_ZOOMRATE_INT"},
        // A key after the end line, or in another section, is not the section's.
        {nullptr, "", "settings RESOURCE\\GAMEPLAY.RES CAMERA AFTER", "lacks the key AFTER"},
        {nullptr, "", "settings RESOURCE\\GAMEPLAY.RES OTHER MF_MAXV", "lacks the key MF_MAXV"},
        {nullptr, "", "levels 1 2", "no table loader"},
        {nullptr, "", "folder RESOURCE", "unknown requirement \"folder\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        if (c.file)
            dir.write(c.file, c.bytes);
        const std::vector<std::string> problems = check(std::string("\n") + c.line + "\n");
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("stage-t.txt:2: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

TEST_F(PackCheckTree, EveryProblemOfAManifestIsListed)
{
    const std::vector<std::string> problems = check("file RESOURCE\\ONE.RES\n"
                                                    "set RESOURCE\\STD.SET TASK ROOM TOWN\n"
                                                    "file RESOURCE\\TWO.RES\n");
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("ONE.RES"), std::string::npos);
    EXPECT_NE(problems[1].find("ROOM"), std::string::npos);
    EXPECT_NE(problems[2].find("TOWN"), std::string::npos);
    EXPECT_NE(problems[3].find("TWO.RES"), std::string::npos);
}

TEST_F(PackCheckTree, TheLevelsAreLoadedThroughTheGivenLoader)
{
    PackCheck c;
    std::vector<int> asked;
    c.load_levels = [&](const std::vector<int>& levels, std::string& why) {
        asked = levels;
        why = "RESOURCE\\task.bin is missing";
        return false;
    };
    c.check_manifest("levels 1 2\n", "stage-t.txt");
    EXPECT_EQ(asked, std::vector<int>({1, 2}));
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_NE(c.problems[0].find("RESOURCE\\task.bin is missing"), std::string::npos);
}

} // namespace
