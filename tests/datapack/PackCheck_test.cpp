// The pack checker on small install trees made here: a sound tree passes,
// and each kind of fault is reported, naming the file, with every fault of
// a manifest reported at once.
#include "PackCheck.h"
#include "PackDialogs.h"
#include "TgaWriter.h"
#include "ilib/ArchiveBytes.h"
#include "support/TempDir.h"
#include "support/TestInstall.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using archive_bytes::reslx;
using archive_bytes::resx;

// A table of one text field and no rows.
const std::string empty_table = archive_bytes::db({{"NAME", 'C', 4, 0}}, {});

// The section's name stands in braces, its keys follow, and the ~ line closes it. AFTER is placed
// behind that line as bait for a search that runs on past the end.
const std::string camera = "{CAMERA}\r\n[MF_MAXV]85\r\n[MF_MINV]20\r\n~\r\n[AFTER]1\r\n";

// The tree is built anew for each test in a folder of its own, which is also the working folder,
// so the relative paths in a manifest lead into it.
class PackCheckTree : public testing::Test
{
protected:
    // Writes the sound tree. The fault test calls it again by hand between cases, so it has to be
    // repeatable: it rewrites its four files and leaves others, such as A.TXT, where they are.
    void SetUp() override
    {
        // The longest line, "1|CUSTOMER|1|%1 %2", has 18 characters and so passes the limit of 20
        // that the sound manifest sets. The single byte after the last CR LF has no line end of
        // its own and must be accepted.
        dir.write("RESOURCE/T_GAME.TXR", "head\r\n1\r\n#\r\n1|CUSTOMER|1|%1 %2\r\n\x1a");
        // resx makes the archive that an "older" line accepts and reslx the one that an "indexed"
        // line accepts. The fault cases swap the two to get the refusals.
        dir.write("RESOURCE/GAMEPLAY.RES", resx({{"CAMERA", camera}}));
        // TASK shows that a table without rows still counts as a table. JUNK is a member that is
        // present but is no table, which has to be told apart from a missing one.
        dir.write("RESOURCE/STD.SET", resx({{"TASK", empty_table}, {"JUNK", "not a table"}}));
        dir.write("RESOURCE/sql.res", reslx({{"UNIT", "INSERT INTO\r\nUNLOCK TABLES\r\n"}}));
    }

    // A fresh checker for each call, so problems do not pile up from one manifest to the next. The
    // manifest is passed as text; "stage-t.txt" is the name that its problems carry, and no such
    // file is written to the tree.
    std::vector<std::string> check(const std::string& manifest)
    {
        PackCheck c;
        c.check_manifest(manifest, "stage-t.txt");
        return c.problems;
    }

    // Must stay declared before in_dir, whose initialiser uses its path. Destruction runs the
    // other way, so in_dir is undone while the folder still exists.
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
};

// The manifest also varies what must not matter: backslashes in paths, letter case (t_game.txr for
// T_GAME.TXR, SQL.RES for sql.res), a comment on a line of its own and one after a requirement.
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
        // A part of the expected message, not the whole of it, so the wording around it may
        // change.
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
        {"RESOURCE/sql.res", reslx({{"UNIT", "INSERT INTO\nUNLOCK TABLES\r\n"}}),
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
        // Starts the case from the sound files again. Without this, the sql.res with a bare LF
        // that one case writes would stay for the cases after it.
        SetUp();
        if (c.file)
            dir.write(c.file, c.bytes);
        const std::vector<std::string> problems = check(std::string("\n") + c.line + "\n");
        // Exactly one: a fault must not be reported twice, nor bring up problems about the sound
        // files. The ASSERT also guards problems[0]; when it fails it leaves the test, so the
        // cases after it do not run.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("stage-t.txt:2: "), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}

// The rest of a "file" line is one path. If it were cut at the first space, both manifests would
// ask for "Start" and the first would fail as well.
TEST_F(PackCheckTree, AFilePathMayHoldSpaces)
{
    // One byte is enough, because a "file" line asks that the file is there and not that it is a
    // picture.
    dir.write("INT8X6/INTERFACE/Start game background.tga", "x");
    EXPECT_TRUE(check("file INT8X6\\INTERFACE\\Start game background.tga\n").empty());
    const std::vector<std::string> problems = check("file INT8X6\\INTERFACE\\Start game.tga\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Start game.tga"), std::string::npos) << problems[0];
}

// A failed line must not end the run, nor a missing table end its line. Problems come in the order
// of the manifest, and within the set line in the order its tables are named.
TEST_F(PackCheckTree, EveryProblemOfAManifestIsListed)
{
    const std::vector<std::string> problems = check("file RESOURCE\\ONE.RES\n"
                                                    "set RESOURCE\\STD.SET TASK ROOM TOWN\n"
                                                    "file RESOURCE\\TWO.RES\n");
    // One for each missing file and two for the set line: TASK is in the archive, so only ROOM and
    // TOWN count.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("ONE.RES"), std::string::npos);
    EXPECT_NE(problems[1].find("ROOM"), std::string::npos);
    EXPECT_NE(problems[2].find("TOWN"), std::string::npos);
    EXPECT_NE(problems[3].find("TWO.RES"), std::string::npos);
}

// The checker takes the loader as a function: it passes the line's numbers in and, when the answer
// is false, puts the reason given into its problem. With no loader set, the same line is itself a
// problem, as the fault cases show.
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
    // The numbers must arrive in one call. Each call overwrites asked, so two calls with one level
    // each would leave {2} here.
    EXPECT_EQ(asked, std::vector<int>({1, 2}));
    ASSERT_EQ(c.problems.size(), 1u);
    EXPECT_NE(c.problems[0].find("RESOURCE\\task.bin is missing"), std::string::npos);
}

} // namespace

// A world: its archive with its three members, each sector its archive and
// token script. The sectors come from a stand-in lister: one name a line.
TEST(PackCheckWorld, EachWorldArchiveHoldsItsMembersAndEachSectorItsScript)
{
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    // Gives each call a new checker with the lister set. The lambda runs in the test's folder, so
    // it sees the archives as last written.
    auto check = [](const std::string& manifest) {
        PackCheck c;
        // Receives the text of the world's .WOR member and returns the sectors to look for, from
        // which the checker forms archive names such as W_S1.res.
        c.list_sectors = [](const std::string& wor) {
            std::vector<std::string> names;
            size_t at = 0;
            // Takes the text before each CR LF and steps over the two bytes. For "S1\r\nS2\r\n"
            // the ends are at 2 and 6 and the next starts at 4 and 8, giving S1 and S2. A last
            // name without CR LF would be left out.
            for (size_t end; (end = wor.find("\r\n", at)) != std::string::npos; at = end + 2)
                names.push_back(wor.substr(at, end - at));
            return names;
        };
        c.check_manifest(manifest, "stage-t.txt");
        return c.problems;
    };
    // The sound world: the three members, with .WOR naming exactly the two sectors written below.
    dir.write(
        "MAP/W/W_W.res",
        reslx({{"W.WOR", "S1\r\nS2\r\n"}, {"W.PFD", std::string(20, '\0')}, {"W.DAY", "x\r\n"}}));
    dir.write("MAP/W/W_S1.res", reslx({{"S1.STG", "Sector\r\n"}}));
    dir.write("MAP/W/W_S2.res", reslx({{"S2.STG", "Sector\r\n"}}));
    EXPECT_TRUE(check("world W\n").empty());

    // Sector S2 keeps its archive but loses its script, a different fault from S3 further on,
    // which is named and has no archive at all.
    dir.write("MAP/W/W_S2.res", reslx({{"S2.GRI", "x"}}));
    // Three faults in one archive: no W.PFD, a bare LF in W.DAY and a third sector in W.WOR. They
    // must not hide each other or those of the sectors.
    dir.write("MAP/W/W_W.res", reslx({{"W.WOR", "S1\r\nS2\r\nS3\r\n"}, {"W.DAY", "x\n"}}));
    const std::vector<std::string> problems = check("world W\n");
    // Searches all problems for a part of a message, so this half of the test fixes neither their
    // order nor their number.
    auto has = [&](const std::string& part) {
        for (const std::string& p : problems)
            if (p.find(part) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(has("has no member W.PFD"));
    EXPECT_TRUE(has("W.DAY line 1: an LF without CR"));
    EXPECT_TRUE(has("W_S2.res has no member S2.STG"));
    EXPECT_TRUE(has("W_S3.res is missing"));
    // S1 was left sound, so faults in the world and in its neighbours must not be laid to it.
    EXPECT_FALSE(has("W_S1"));

    // Lines read trimmed must end with ";": the sector name would lose a
    // real character.
    dir.write("MAP/W/W_W.res", reslx({{"W.WOR", "CreateNode 1 {\r\nlabel S1;\r\nName S1\r\n"},
                                      {"W.PFD", std::string(20, '\0')},
                                      {"W.DAY", "x\r\n"}}));
    // In S1.STG the line "Ground" lacks its ";" and is a fault. S1.PLA has "X 0" and two blank
    // lines without one, and these must pass, so the rule does not hold for every line of a
    // script.
    dir.write(
        "MAP/W/W_S1.res",
        reslx({{"S1.STG", "CreateSceneSector 1 {\r\nGround\r\n"},
               {"S1.PLA", "CreatePlace 1 {\r\nName P;\r\nKind B;\r\nX 0\r\n\r\n\r\nF none;\r\n"}}));
    PackCheck c;
    // Answers S1 whatever the text: W.WOR is now a script and not a list of one name a line, so
    // the splitting lister above would return wrong names.
    c.list_sectors = [](const std::string&) { return std::vector<std::string>{"S1"}; };
    c.check_manifest("world W\n", "stage-t.txt");
    // Joined into one text so that a failed check prints every problem found.
    std::string all;
    for (const std::string& p : c.problems)
        all += p + "\n";
    EXPECT_NE(all.find("W.WOR line 3: a line read trimmed"), std::string::npos) << all;
    EXPECT_NE(all.find("S1.STG line 2: a line read trimmed"), std::string::npos) << all;
    EXPECT_EQ(all.find("S1.PLA"), std::string::npos) << all;
    // No more than the two above: the lines that end in an opening brace must not be taken for
    // lines that lack their ";".
    EXPECT_EQ(c.problems.size(), 2u) << all;
}

// The models of an archive or a folder through the given reader: one that
// does not read and each texture named that the pack lacks are reported;
// files that are no models are passed over.
TEST(PackCheckModels, EachModelThatDoesNotReadOrNamesAMissingTextureIsReported)
{
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    // DESK reads but will name textures that are missing, DOOR reads without any, and NOTE.TXT is
    // no model by its extension and must not reach the reader.
    dir.write("ITEM/DEMO/demo.res",
              reslx({{"DESK.SMO", "desk"}, {"DOOR.AM1", "door"}, {"NOTE.TXT", "not a model"}}));
    dir.write("MODEL/BOX.SMO", "box");
    // The extension is in lower case here, and the file must still be taken for a model.
    dir.write("MODEL/BAD.smo", "bad");
    // Logs each name the reader is given. It lives outside the lambda, so it gathers over all
    // lines of the manifest.
    std::vector<std::string> read;
    auto check = [&](const std::string& manifest) {
        PackCheck c;
        // Stands in for the real reader and goes by the bytes alone. False means that the model
        // does not read; true with names in missing means that it reads but those textures are not
        // in the pack. "door" and "box" take the last return and cause no problem.
        c.model_textures = [&](const std::string& name, const std::string& bytes,
                               std::vector<std::string>& missing) {
            read.push_back(name);
            if (bytes == "bad")
                return false;
            if (bytes == "desk")
                missing = {"DEMOITEM", "GONE"};
            return true;
        };
        c.check_manifest(manifest, "stage-t.txt");
        return c.problems;
    };
    const std::vector<std::string> problems =
        check("models ITEM\\DEMO\\demo.res\nmodels MODEL\nmodels SKY\n");
    // The archive's models come first, then the folder's. BAD.smo stands before BOX.SMO though it
    // was written later, so the folder's order must not be that of writing.
    EXPECT_EQ(read, std::vector<std::string>({"DESK.SMO", "DOOR.AM1", "BAD.smo", "BOX.SMO"}));
    // Two for DESK, one for each texture, one for BAD, and one for SKY, which is neither an
    // archive nor a folder here.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("stage-t.txt:1: ITEM\\DEMO\\demo.res model DESK.SMO names the "
                               "texture DEMOITEM, which the pack lacks"),
              std::string::npos)
        << problems[0];
    EXPECT_NE(problems[1].find("model DESK.SMO names the texture GONE"), std::string::npos);
    EXPECT_NE(problems[2].find("stage-t.txt:2: MODEL model BAD.smo does not read"),
              std::string::npos)
        << problems[2];
    EXPECT_NE(problems[3].find("stage-t.txt:3: SKY is missing"), std::string::npos) << problems[3];

    // Without a reader every such line says so.
    PackCheck bare;
    bare.check_manifest("models MODEL\n", "stage-t.txt");
    ASSERT_EQ(bare.problems.size(), 1u);
    EXPECT_NE(bare.problems[0].find("no model reader"), std::string::npos);
}

// The checker itself on a copy of the built pack whose demo items' texture
// is gone: every model naming it is reported and the check fails.
TEST(PackCheckModels, ThePackWithoutTheDemoItemsTextureFails)
{
    // The test works on this copy, because it writes a manifest and an output file into the pack
    // and removes a texture from it.
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    const std::string manifest = pack / "models.txt";
    pack.write("models.txt", "models ITEM\\DEMO\\demo.res\nmodels MODEL\n");
    // The checker is run as a program through the shell, with the pack and the manifest as
    // arguments. The quotes keep a path with spaces in one piece. The redirection to the file must
    // come before 2>&1, or the error stream would not go into the file.
    const std::string run = std::string(TAVRIN_PACKCHECK) + " '" + pack.path() + "' '" + manifest +
                            "' > '" + (pack / "out.txt") + "' 2>&1";
    // The untouched pack has to pass first; otherwise the failure below could have some other
    // cause than the missing texture.
    EXPECT_EQ(std::system(run.c_str()), 0) << "the pack as built";
    // Stops the test if nothing was removed, since the second run would then check the same pack
    // again.
    ASSERT_TRUE(pack.remove("TEXTURE/ITEM/DEMOITEM.TGA"));
    EXPECT_NE(std::system(run.c_str()), 0);
    // The second run's > emptied the file before writing, so what is read here is the output of
    // the failed run alone.
    std::ifstream in(pack / "out.txt");
    // The extra parentheses round the first argument are needed: without them the line would
    // declare a function instead of a string.
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(out.find("model FDESK01.SMO names the texture DEMOITEM, which the pack lacks"),
              std::string::npos)
        << out;
}
namespace {

// The dialog store's lines, checked with the dialog system's readers on a
// small store: a menu with its variant, pictures from a bitmap row and a
// whole texture, a font entry and a text.
class PackCheckDialogs : public testing::Test
{
protected:
    // Brings a value to the exact width of its column. Table rows are plain strings without
    // separators, so one short field would shift all the fields after it; a longer value is cut.
    static std::string pad(std::string s, size_t n)
    {
        s.resize(n, ' ');
        return s;
    }
    void SetUp() override
    {
        // The store's entry file: it names the dialog, bitmap, font and text files written below,
        // and the paths in it have to match theirs.
        dir.write("resource/interface/DLGDESC.SET",
                  "dialog RESOURCE\\interface\\m.dlg\r\nbitmap RESOURCE\\interface\\b.dbf\r\n"
                  "font RESOURCE\\interface\\f.dbf\r\ntext RESOURCE\\interface\\t.txt\r\n");
        // Go takes its two pictures from different places: Go_T is a bitmap row, whole a texture
        // file of that name. Menu_1280 holds Go_1280 but no Label_1280, which the variant case
        // relies on. Broken has a child and a frame that exist nowhere.
        dir.write("resource/interface/m.dlg",
                  "DialogGroup Menu\r\n{ child { Go Label } }\r\n"
                  "DialogObject Go\r\n{ texture Go_T textureOver whole }\r\n"
                  "DialogText Label\r\n{ font std }\r\n"
                  "DialogGroup Menu_1280\r\n{ child { Go_1280 } }\r\n"
                  "DialogObject Go_1280\r\n{ texture Go_T }\r\n"
                  "DialogGroup Broken\r\n{ child { Nowhere } frame Edge }\r\n");
        // One row of 112 characters, the sum of the columns: 64 + 32 + 4 x 4. It ties Go_T to the
        // texture atlas and the rectangle 0, 0, 16, 16.
        dir.write("resource/interface/b.dbf",
                  archive_bytes::db({{"NAME", 'C', 64, 0},
                                     {"TEXTURE", 'C', 32, 0},
                                     {"L", 'N', 4, 0},
                                     {"T", 'N', 4, 0},
                                     {"R", 'N', 4, 0},
                                     {"B", 'N', 4, 0}},
                                    {pad("Go_T", 64) + pad("atlas", 32) + "   0   0  16  16"}));
        // The second font is left blank: pad("", 64) fills both FONT1 and ARCHIVE1 at 32
        // characters each. The row comes to 176 characters, 5 x 32 + 4 x 4.
        dir.write("resource/interface/f.dbf",
                  archive_bytes::db({{"NAME", 'C', 32, 0},
                                     {"FONT0", 'C', 32, 0},
                                     {"ARCHIVE0", 'C', 32, 0},
                                     {"X0", 'N', 4, 0},
                                     {"Y0", 'N', 4, 0},
                                     {"FONT1", 'C', 32, 0},
                                     {"ARCHIVE1", 'C', 32, 0},
                                     {"X1", 'N', 4, 0},
                                     {"Y1", 'N', 4, 0}},
                                    {pad("std", 32) + pad("sans", 32) + pad("CEN_12", 32) +
                                     "   0   0" + pad("", 64) + "   0   0"}));
        dir.write("resource/interface/t.txt", "[MENU][Title]Tavrin\r\n~\r\n");
        // One byte each, since these tests need the textures and fonts to be there and not to be
        // readable.
        dir.write("INT8X6/INTERFACE/atlas.tga", "x");
        dir.write("INT8X6/INTERFACE/whole.tga", "x");
        dir.write("FONT/sans.FIN", "x");
        dir.write("INT8X6/sans.tga", "x");
    }
    // Store and checker are both new for each call, so what was read before a file was removed
    // cannot answer for it afterwards. The checker holds a plain pointer, so the store has to live
    // until check_manifest is done.
    std::vector<std::string> check(const std::string& manifest)
    {
        PackDialogs store;
        PackCheck c;
        c.dialogs = &store;
        c.check_manifest(manifest, "stage-t.txt");
        return c.problems;
    }

    TempDir dir;
    ScopedChdir in_dir{dir.path()};
};

// A word that begins with an underscore picks the variant: "Menu _1280 Go" asks for Go_1280 in
// Menu_1280. The text key is given in lower case and must still find [MENU][Title].
TEST_F(PackCheckDialogs, ASoundStoreHasNoProblem)
{
    // Compared with an empty list instead of asking empty(), so that a failure prints the
    // problems.
    EXPECT_EQ(check("dialog Menu _1280 Go\n"
                    "dialog Menu Label\n"
                    "textkey menu title\n"
                    "bitmap Go_T\n"),
              std::vector<std::string>{});
}

TEST_F(PackCheckDialogs, EachFaultOfTheStoreIsReported)
{
    const struct
    {
        const char* line;
        const char* problem;
        const char* remove; // a file taken away first
    } cases[] = {
        {"dialog Menu Stop", "Menu has no control Stop", nullptr},
        {"dialog Menu _1280 Label", "Menu_1280 has no control Label_1280", nullptr},
        {"dialog Menu _800 Go", "no description Menu_800", nullptr},
        {"dialog Broken", "names the child Nowhere, which is missing", nullptr},
        {"dialog Go", "picture whole", "INT8X6/INTERFACE/whole.tga"},
        {"dialog Go", "picture Go_T", "INT8X6/INTERFACE/atlas.tga"},
        {"dialog Label", "needs FONT\\sans.FIN", "FONT/sans.FIN"},
        {"textkey MENU Subtitle", "lack [MENU][Subtitle]", nullptr},
        {"bitmap Stop_T", "picture Stop_T", nullptr},
        {"dialog Menu", "t.txt is missing", "resource/interface/t.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Puts back the file that the case before took away, for instance atlas.tga, which the
        // next lines need again.
        SetUp();
        if (c.remove)
            std::filesystem::remove(dir / c.remove);
        const std::vector<std::string> problems = check(std::string(c.line) + "\n");
        // One matching problem among several is enough, as a line may raise more than one: "dialog
        // Broken" also complains about its frame.
        bool said = false;
        for (const std::string& p : problems)
            said = said || p.find(c.problem) != std::string::npos;
        // The choice keeps problems[0] from being read when the list is empty, which is just the
        // case of a fault that was missed.
        EXPECT_TRUE(said) << (problems.empty() ? "no problem" : problems[0]);
    }
    // A frame's nine pieces each resolve, and a store that is not there
    // is said once for all its lines.
    SetUp();
    const std::vector<std::string> frame = check("dialog Broken\n");
    // One problem for the child Nowhere and nine for the frame Edge, each piece on its own.
    EXPECT_EQ(frame.size(), 1u + 9u);
    std::filesystem::remove(dir / "resource/interface/DLGDESC.SET");
    EXPECT_EQ(check("dialog Menu\ntextkey MENU Title\n").size(), 1u);
}

} // namespace

namespace {

// The control names and the buttons of a small store: a window with its
// buttons, each with or without a caption or an icon.
class PackCheckControls : public testing::Test
{
protected:
    static std::string pad(std::string s, size_t n)
    {
        s.resize(n, ' ');
        return s;
    }
    // A 32 x 16 atlas: a flat square at the left, a square with a cross of a
    // second colour at the right, and a flat square with only a frame.
    static std::string atlas()
    {
        // The picture is 48 pixels wide and 16 high, three squares of 16 side by side. The
        // rectangles in the bitmap rows below cut it at x = 16 and x = 32.
        std::string tga = mkpack::tga_header(48, 16);
        // Pixels are appended one after another, so the loops must run row by row, with x inside
        // y.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 48; ++x) {
                // The two diagonals of the middle square: in row y = 3 the pixels x = 19 and x =
                // 28 are white.
                const bool cross = x >= 16 && x < 32 && (x - 16 == y || 31 - x == y);
                // The border of the right square, one pixel wide. It also has two colours, so a
                // check that merely counted colours over the whole square would take Framed for an
                // icon.
                const bool frame = x >= 32 && (x == 32 || x == 47 || y == 0 || y == 15);
                mkpack::tga_pixel(tga, cross || frame ? mkpack::Rgb{255, 255, 255}
                                                      : mkpack::Rgb{40, 60, 90});
            }
        return tga;
    }
    // Reads worded_key while it writes m.dlg, so a test that changes the key must call this again
    // for the change to reach the store.
    void SetUp() override
    {
        dir.write("resource/interface/DLGDESC.SET",
                  "dialog RESOURCE\\interface\\m.dlg\r\nbitmap RESOURCE\\interface\\b.dbf\r\n"
                  "text RESOURCE\\interface\\t.txt\r\n");
        // The places matter for Labelled: it covers 10 to 90 across and 10 to 40 down, and Label,
        // a sibling and not a child, covers 20 to 80 and 15 to 35, so it lies wholly within. Bare
        // has a textureHold and no textureOver, and still counts as a button. Loose and Broken are
        // in no child list.
        dir.write("resource/interface/m.dlg",
                  "DialogGroup Window\r\n{ child { Labelled Label Worded Iconic Framed Bare "
                  "Row Passive Face } }\r\n"
                  "DialogObject Labelled\r\n{ offset 10 10 size 80 30 flagUp mouse "
                  "texture Flat textureOver Flat }\r\n"
                  "DialogText Label\r\n{ offset 20 15 size 60 20 textGroup W textLabel Go }\r\n"
                  "DialogText Worded\r\n{ offset 100 10 size 80 30 flagUp mouse texture Flat "
                  "textureOver Flat textGroup W textLabel " +
                      worded_key +
                      " }\r\n"
                      "DialogObject Iconic\r\n{ offset 190 10 size 30 30 flagUp mouse "
                      "texture Cross textureOver Cross }\r\n"
                      "DialogObject Framed\r\n{ offset 230 10 size 30 30 flagUp mouse "
                      "texture Frame textureOver Frame }\r\n"
                      "DialogObject Bare\r\n{ offset 270 10 size 30 30 flagUp mouse "
                      "texture Flat textureHold Flat }\r\n"
                      "DialogGroup Row\r\n{ offset 10 50 size 200 24 flagUp mouse texture Flat "
                      "textureOver Flat child { RowText } }\r\n"
                      "DialogText RowText\r\n{ size 200 24 }\r\n"
                      "DialogObject Passive\r\n{ offset 10 80 size 30 30 texture Flat }\r\n"
                      "DialogText Face\r\n{ offset 50 80 size 80 30 flagUp mouse texture Flat "
                      "textureOver Flat }\r\n"
                      "DialogObject Loose\r\n{ size 10 10 }\r\n"
                      "DialogObject Broken\r\n{ size 10 10 texture Gone }\r\n");
        // Name and rectangle of each square, the numbers right-aligned in four columns of four
        // characters: left, top, right, bottom. Cross is 16, 0, 32, 16.
        const std::vector<std::pair<const char*, const char*>> rows = {
            {"Flat", "   0   0  16  16"},
            {"Cross", "  16   0  32  16"},
            {"Frame", "  32   0  48  16"}};
        std::vector<std::string> table;
        for (const auto& [name, rect] : rows)
            table.push_back(pad(name, 64) + pad("atlas", 32) + rect);
        dir.write("resource/interface/b.dbf", archive_bytes::db({{"NAME", 'C', 64, 0},
                                                                 {"TEXTURE", 'C', 32, 0},
                                                                 {"L", 'N', 4, 0},
                                                                 {"T", 'N', 4, 0},
                                                                 {"R", 'N', 4, 0},
                                                                 {"B", 'N', 4, 0}},
                                                                table));
        // Holds the texts Go, for Label, and Stop, for Worded. Another key has no entry, which the
        // button test uses to take Worded's caption away.
        dir.write("resource/interface/t.txt", "[W][Go]Go\r\n~\r\n[W][Stop]Stop\r\n~\r\n");
        dir.write("INT8X6/INTERFACE/atlas.tga", atlas());
    }
    // The checker points at the fixture's store, which outlives it, so it can be returned by
    // value.
    PackCheck checker()
    {
        PackCheck c;
        c.dialogs = &store;
        return c;
    }
    std::vector<std::string> buttons(const std::string& manifest = "buttons\n")
    {
        PackCheck c = checker();
        c.check_manifest(manifest, "stage-t.txt");
        return c.problems;
    }
    // Goes past the manifest and hands the names straight to the checker. The problems therefore
    // start with "names.txt:" and no line number; the place shown is the one each name carries.
    std::vector<std::string> controls(const control_names::Found& f)
    {
        PackCheck c = checker();
        c.check_controls(f, "names.txt");
        return c.problems;
    }

    // Has its value before SetUp first runs, since members are initialised when the fixture is
    // made.
    std::string worded_key = "Stop";
    // Shared by all checkers of one test. It is made before the folder is entered and before SetUp
    // writes anything, so the files have to be read later, when a check needs them. The button
    // test also rewrites m.dlg between two checks and expects the new text to count.
    PackDialogs store;
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
};

TEST_F(PackCheckControls, EachNameTheInterfaceAsksForIsInTheStoreAndPlaced)
{
    control_names::Found f;
    // Loose is asked for in both ways: as a child it is a fault, because nothing holds it, but as
    // a dialog of its own it is fine. The form R* is met by Row, while Q* fits nothing in the
    // store.
    f.names = {
        {"Window", false, "w.cpp:1"}, {"Iconic", true, "w.cpp:2"}, {"Row", true, "w.cpp:3"},
        {"Bar", true, "w.cpp:4"},     {"Loose", true, "w.cpp:5"},  {"Loose", false, "w.cpp:6"},
        {"Menu", false, "w.cpp:7"},   {"R*", true, "w.cpp:8"},     {"Q*", true, "w.cpp:9"}};
    f.unresolved = {"w.cpp:10: name()"};
    const std::vector<std::string> p = controls(f);
    // The lookup that could not be followed comes first although it has the highest place, then
    // the names in the order given. Window, Iconic, Row, R* and the Loose of w.cpp:6 must leave no
    // line.
    const std::vector<std::string> expected = {
        "names.txt: the interface looks a control up by a name the reading cannot follow: "
        "w.cpp:10: name()",
        "names.txt: w.cpp:4 asks for the control Bar, which the pack lacks",
        "names.txt: w.cpp:5 asks for the control Loose, which no description holds as a child",
        "names.txt: w.cpp:7 asks for the dialog Menu, which the pack lacks",
        "names.txt: w.cpp:9 asks for the control Q*, which the pack lacks",
    };
    EXPECT_EQ(p, expected);
}

// The lists are compared in order. Buttons come by name, Bare, Face, Framed, though m.dlg has
// Framed first. Names wrongly given as filled come after the buttons even when their line stands
// earlier, and sorted too: Bare, Gone, Passive.
TEST_F(PackCheckControls, EachButtonShowsACaptionOrAnIcon)
{
    // Labelled has a text laid over it, Worded its own, Iconic a picture of
    // two colours and Row a text below it; Framed is flat inside its frame
    // and Bare has nothing; Passive takes no mouse and is no button.
    // Face is a text button whose words the code writes, unless the
    // manifest names it, before or after its buttons line, as filled.
    EXPECT_EQ(buttons(), (std::vector<std::string>{
                             "stage-t.txt:1: the button Bare shows neither a caption nor an icon",
                             "stage-t.txt:1: the button Face shows neither a caption nor an icon",
                             "stage-t.txt:1: the button Framed shows neither a caption nor an icon",
                         }));
    // "filled" is given after the buttons line and in lower case, and must still excuse Face, so
    // the buttons can be judged only once the whole manifest is read.
    EXPECT_EQ(buttons("buttons\nfilled face\n"),
              (std::vector<std::string>{
                  "stage-t.txt:1: the button Bare shows neither a caption nor an icon",
                  "stage-t.txt:1: the button Framed shows neither a caption nor an icon",
              }));
    // A filled name must be a text button: not a picture one, not a
    // passive control, not a name the store lacks.
    EXPECT_EQ(buttons("filled Face Bare Passive Gone\nbuttons\n"),
              (std::vector<std::string>{
                  "stage-t.txt:2: the button Bare shows neither a caption nor an icon",
                  "stage-t.txt:2: the button Framed shows neither a caption nor an icon",
                  "stage-t.txt:1: Bare is no text button of the store",
                  "stage-t.txt:1: Gone is no text button of the store",
                  "stage-t.txt:1: Passive is no text button of the store",
              }));
    // A caption's text must be in the text table.
    worded_key = "Missing";
    // Writes m.dlg again with the key that has no text. Changing the member alone would leave the
    // old file in place.
    SetUp();
    const std::vector<std::string> p = buttons();
    // Looks for this one message; Bare, Face and Framed are still reported beside it and are not
    // compared again.
    EXPECT_NE(std::find(p.begin(), p.end(),
                        "stage-t.txt:1: the button Worded shows neither a caption nor an icon"),
              p.end());
}

// The single problem also shows what passes: the pictures of all the other descriptions are found,
// and Loose, which names no picture, is not at fault for that.
TEST_F(PackCheckControls, EveryDescriptionsPicturesResolve)
{
    // The dialogs line reads the whole store, not only what a dialog line
    // names: a loose description's missing picture is a problem too.
    EXPECT_EQ(buttons("dialogs\n"),
              (std::vector<std::string>{
                  "stage-t.txt:1: Broken names the picture Gone, which is neither a bitmap row "
                  "with its texture nor an interface texture",
              }));
}

} // namespace
