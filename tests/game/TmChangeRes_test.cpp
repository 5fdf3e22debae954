// The texture change table from definition texts written here, through its
// cache: entries, codes and animations come back whole; the frame showing
// at a time; each malformed definition refused; changes applied to a plane.
#include "TableBuild.h"

#include "tables/TmChangeRes.h"

#include "en/GameSys.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Gameset.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two change numbers cover the kinds of code the tests need: number 7 holds a plain bitmap and a
// global animation, number 9 a local animation and one whose single frame lasts 0. Changing a
// frame time here changes the expected end times and the table of cases in the frame test.
const std::string screen =
    "Code Screen01\r\n"
    "Remark the top-level words other than the two are skipped\r\n"
    "ChangeNumber 7 MaterialID 2\r\n"
    "  ChangeCode ON TextureType Bitmap TextureName scr_on ChangeCodeEnd\r\n"
    "  ChangeCode Blink TextureType BitmapAnime TimerType Global\r\n"
    "    FrameTextureNameAndTime A 100\r\n"
    "    FrameTextureNameAndTime B 50\r\n"
    "    FrameTextureNameAndTime C 250\r\n"
    "  ChangeCodeEnd\r\n"
    "ChangeNumberEnd\r\n"
    "ChangeNumber 9 MaterialID 1\r\n"
    "  ChangeCode Start TextureType BitmapAnime TimerType Local\r\n"
    "    FrameTextureNameAndTime first 40 FrameTextureNameAndTime second 60\r\n"
    "  ChangeCodeEnd\r\n"
    "  ChangeCode Still TextureType BitmapAnime TimerType Global\r\n"
    "    FrameTextureNameAndTime only 0\r\n"
    "  ChangeCodeEnd\r\n"
    "ChangeNumberEnd\r\n"
    "End\r\n";

// The smallest complete definition: one number, one code, one bitmap. Its code is in capitals, so
// looking it up as "sign" also checks that case is ignored.
const std::string sign = "Code SIGN\r\nChangeNumber 1 MaterialID 1\r\n"
                         "ChangeCode Lit TextureType Bitmap TextureName sign_lit ChangeCodeEnd\r\n"
                         "ChangeNumberEnd\r\nEnd\r\n";

class TmChangeTest : public testing::Test
{
protected:
    // The texts become members DEF0.TXT, DEF1.TXT and so on of one archive. Tests that fetch rows
    // by number count on this order: the second text is row 2. A later call writes the same path,
    // so the next build sees the new texts.
    void write_definitions(const std::vector<std::string>& texts)
    {
        archive_bytes::Entries members;
        for (size_t i = 0; i < texts.size(); ++i)
            members.push_back({"DEF" + std::to_string(i) + ".TXT", texts[i]});
        dir.write("RESOURCE/tmchange.res", archive_bytes::reslx(members));
    }
    // The table registry and the game clock are global and outlive the fixture, so both are reset
    // here to keep one test's rows or time from reaching the next.
    void TearDown() override
    {
        ObjectRes::destroy_registry();
        game_sys.total_game_time = 0;
    }

    // dir has to be declared before in_dir, which is built from its path. Members are destroyed in
    // reverse order, so in_dir also goes first at the end.
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
};

using TmChangeDeathTest = TmChangeTest;

TEST_F(TmChangeTest, DefinitionsComeBackWholeFromTheirCache)
{
    write_definitions({screen, sign});
    build_and_reload({&tm_change_res});
    ASSERT_EQ(tm_change_res.count, 2);
    // The lookup ignores case, but the stored name keeps the spelling of the definition, as the
    // next check shows.
    const TmChangeRec& r = *tm_change_res.row(tm_change_res.find("SCREEN01"));
    EXPECT_STREQ(r.head.name, "Screen01");
    EXPECT_EQ(tm_change_res.entry_count(r), 2);
    EXPECT_EQ(+r.entries, 0u); // the record keeps no pointer

    const TmChangeEntry* e7 = tm_change_res.find_entry(r, 7);
    ASSERT_NE(e7, nullptr);
    EXPECT_EQ(e7->material_id, 2);
    EXPECT_EQ(e7->code_count(), 2);
    // entry, code_count_of and code_of take a position counted from 0, while find_entry and
    // find_code take the change number itself. Position 1 is therefore number 9, and position 2 is
    // already past the end.
    EXPECT_EQ(tm_change_res.entry(r, 1)->number(), 9);
    EXPECT_EQ(tm_change_res.entry(r, 2), nullptr);
    EXPECT_EQ(tm_change_res.entry(r, -1), nullptr);
    EXPECT_EQ(tm_change_res.find_entry(r, 8), nullptr);
    EXPECT_EQ(tm_change_res.code_count_of(r, 1), 2);
    EXPECT_EQ(tm_change_res.code_count_of(r, 5), 0);
    EXPECT_EQ(tm_change_res.code_of(r, 0, 2), nullptr);

    const TmChangeCode* on = tm_change_res.find_code(r, 7, "on");
    ASSERT_NE(on, nullptr); // found in any case
    EXPECT_EQ(on->kind_of(), TmChangeCode::bitmap);
    // A plain bitmap gives the same name whatever start time is passed; the odd value shows that
    // it has no influence.
    EXPECT_STREQ(on->texture_name(12345), "scr_on");
    // Four bytes hold three characters and the terminator: "ON" fits, while "scr_on" must come
    // back cut to "scr" and still terminated.
    char cut[4];
    on->copy_name(cut, sizeof cut);
    EXPECT_STREQ(cut, "ON");
    on->copy_texture_name(cut, sizeof cut, 0);
    EXPECT_STREQ(cut, "scr");

    const TmChangeCode* blink = tm_change_res.find_code(r, 7, "BLINK");
    ASSERT_NE(blink, nullptr);
    ASSERT_EQ(blink->kind_of(), TmChangeCode::bitmap_anime);
    const TmChangeAnime& a = *blink->anime;
    EXPECT_EQ(a.timer, 0);
    ASSERT_EQ(a.frame_count, 3);
    EXPECT_EQ(a.total_time, 400);
    // Frames store the running end, not their own length: 100, then 100 + 50 = 150, then 150 + 250
    // = 400, which is also the total time.
    EXPECT_EQ(a.frames[0].end_time, 100);
    EXPECT_EQ(a.frames[1].end_time, 150);
    EXPECT_EQ(a.frames[2].end_time, 400);
    EXPECT_STREQ(a.frames[2].texture, "C");
    // TimerType Local is stored as 1, Global as 0.
    EXPECT_EQ(tm_change_res.find_code(r, 9, "Start")->anime->timer, 1);
    EXPECT_EQ(tm_change_res.find_code(r, 9, "nothing"), nullptr);

    const TmChangeRec& s = *tm_change_res.row(tm_change_res.find("sign"));
    EXPECT_STREQ(tm_change_res.find_code(s, 1, "LIT")->texture_name(0), "sign_lit");
}

TEST_F(TmChangeTest, TheFrameShowingDependsOnTheTimerAndTheRunningTime)
{
    write_definitions({screen});
    build_and_reload({&tm_change_res});
    const TmChangeRec& r = *tm_change_res.row(1);
    const TmChangeCode* blink = tm_change_res.find_code(r, 7, "Blink");
    const TmChangeCode* start = tm_change_res.find_code(r, 9, "Start");
    const TmChangeCode* still = tm_change_res.find_code(r, 9, "Still");
    // A global animation uses the clock modulo its total time, a local one the clock less the
    // start, modulo the total. A frame shows while that remainder is below its end time: 5040 -
    // 5000 = 40 is not below 40, so "second" shows. With the clock at 10 and a start of 5000, the
    // 32-bit difference wraps to 4294962306, and modulo 100 that is 6. A total of 0 cannot be a
    // divisor, so "Still" needs its own path.
    const struct
    {
        const TmChangeCode* code;
        uint32_t now, start;
        const char* frame;
    } cases[] = {
        {blink, 1230, 0, "A"},        // 1230 mod 400 = 30
        {blink, 1310, 0, "B"},        // 110
        {blink, 1350, 0, "C"},        // 150 is not below B's end
        {blink, 1350, 1300, "C"},     // a global timer ignores the start
        {start, 5000, 5000, "first"}, // a local one shows its first frame at once
        {start, 5040, 5000, "second"}, {start, 5100, 5000, "first"},
        {start, 10, 5000, "first"}, // before the start, in unsigned time: 6
        {still, 777, 0, "only"},    // every frame time 0: the first frame
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        // texture_name takes the current time from this global, so it must be set before the call.
        game_sys.total_game_time = c.now;
        EXPECT_STREQ(c.code->texture_name(c.start), c.frame);
    }
}

TEST_F(TmChangeDeathTest, EachMalformedDefinitionIsRefusedNamingTheFault)
{
    // The generated change numbers differ from one another, so with five of them the count is the
    // fault that gets reported, not a repeated number.
    auto numbers = [](int n) {
        std::string s = "Code X\r\n";
        for (int i = 0; i < n; ++i)
            s += "ChangeNumber " + std::to_string(i) +
                 " MaterialID 1 ChangeCode C TextureType Bitmap TextureName t ChangeCodeEnd "
                 "ChangeNumberEnd\r\n";
        return s + "End\r\n";
    };
    // Code names run C0, C1 and so on for the same reason: 33 distinct codes break the limit of 32
    // and nothing else.
    auto codes = [](int n) {
        std::string s = "Code X\r\nChangeNumber 1 MaterialID 1\r\n";
        for (int i = 0; i < n; ++i)
            s += "ChangeCode C" + std::to_string(i) +
                 " TextureType Bitmap TextureName t ChangeCodeEnd\r\n";
        return s + "ChangeNumberEnd\r\nEnd\r\n";
    };
    auto frames = [](int n) {
        std::string s = "Code X\r\nChangeNumber 1 MaterialID 1\r\n"
                        "ChangeCode A TextureType BitmapAnime TimerType Global\r\n";
        for (int i = 0; i < n; ++i)
            s += "FrameTextureNameAndTime f 1\r\n";
        return s + "ChangeCodeEnd\r\nChangeNumberEnd\r\nEnd\r\n";
    };
    // This opening leaves change number 1 unclosed, so the tail a case adds is read inside it,
    // where the fault belongs.
    const std::string head = "Code X\r\nChangeNumber 1 MaterialID 1\r\n";
    // The messages are regular expressions matched against the error output, which is why their
    // full stops are escaped.
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {numbers(5), "Exceed 4 change numbers in the whole texture material change\\."},
        {codes(33), "Exceed 32 change codes in this change number\\."},
        {frames(1001), "More than 1000 frames in a bitmap anime"},
        {"Code X\r\nEnd\r\n", "No change number in the whole texture material change\\."},
        {head + "ChangeNumberEnd\r\nEnd\r\n", "No change code in this change number\\."},
        {head + "Bitmap\r\n", "Invalid script syntax\\."},
        {head + "ChangeCode A TextureType Movie\r\n", "No such texture type \"Movie\"\\."},
        {head + "ChangeCode A TextureType BitmapAnime TimerType Slow\r\n", "Invalid Timer Type"},
        {head + "ChangeCode A TextureType BitmapAnime TimerType Local ChangeCodeEnd\r\n",
         "No frame in a bitmap anime"},
        {head + "ChangeCode A TextureType BitmapAnime TimerType Local f 1\r\n",
         "Cannot find token FrameTextureNameAndTime"},
        {head + "ChangeCode A TextureType Bitmap TextureName t\r\n", "Invalid end of file\\."},
        {"Code X\r\nChangeNumber 70000 MaterialID 1\r\n", "70000 is not in range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        write_definitions({c.text});
        // The statement runs in a child process that must end with code 254, so a refused load
        // leaves the tables of this process alone and the loop can go on.
        EXPECT_EXIT(build_and_reload({&tm_change_res}), testing::ExitedWithCode(254), c.message);
    }
    // The limits themselves are allowed.
    write_definitions({numbers(4), codes(32), frames(1000)});
    build_and_reload({&tm_change_res});
    EXPECT_EQ(tm_change_res.count, 3);
    // The three definitions share the code X, so the rows are fetched by position rather than by
    // find: row 2 is codes(32), row 3 is frames(1000).
    EXPECT_EQ(tm_change_res.code_count_of(*tm_change_res.row(2), 0), 32);
    EXPECT_EQ(tm_change_res.find_code(*tm_change_res.row(3), 1, "A")->anime->frame_count, 1000);
}

TEST_F(TmChangeTest, AChangePutsItsTextureOnTheEntrysMaterialOnly)
{
    write_definitions({screen, sign});
    build_and_reload({&tm_change_res});
    // The texture exists under this name before the change is applied, so the plane can be checked
    // for this very pointer.
    TextureBasic* lit = texture_mgr.create_basic();
    lit->set_name("sign_lit");
    Plane plane;
    plane.init(0, 0, 2, 1);
    const TmChangeRec& s = *tm_change_res.row(tm_change_res.find("SIGN"));
    const TmChangeRec& r = *tm_change_res.row(tm_change_res.find("Screen01"));

    EXPECT_EQ(tm_change_res.apply(s, nullptr, 1, "Lit", 0), 0);
    EXPECT_EQ(tm_change_res.apply(s, &plane, 2, "Lit", 0), 0);  // no such number
    EXPECT_EQ(tm_change_res.apply(s, &plane, 1, "Dark", 0), 0); // no such code
    EXPECT_EQ(plane.materials[0].textures[0], nullptr);
    Plane one;
    one.init(0, 0, 1, 1);
    // Number 7 of this record asks for material 2, and this plane has one. The change must be
    // turned down without marking the materials as changed.
    EXPECT_EQ(tm_change_res.apply(r, &one, 7, "ON", 0), 0); // material 2 of 1
    EXPECT_EQ(one.changed & Plane::changed_materials, 0);

    // Cleared so that the flag checked below can only come from apply_default.
    plane.changed = 0;
    EXPECT_EQ(tm_change_res.apply_default(s, &plane, 1, "lit"), 1);
    // Material ids count from 1 and the array from 0: id 1 lands in materials[0], and materials[1]
    // must stay empty.
    EXPECT_EQ(plane.materials[0].textures[0], lit);
    EXPECT_EQ(plane.materials[1].textures[0], nullptr);
    EXPECT_NE(plane.changed & Plane::changed_materials, 0);
    // The animation's load settings are put back after its load.
    texture_mgr.keep = 0;
    // Known values set before the load, so a setting that apply altered and did not restore would
    // show in the two checks after it.
    texture_mgr.initial_age = 3;
    EXPECT_EQ(tm_change_res.apply(r, &plane, 7, "Blink", 0), 1);
    EXPECT_EQ(texture_mgr.keep, 0);
    EXPECT_EQ(texture_mgr.initial_age, 3);
    // The plane's material still refers to the texture, so the plane is released first.
    plane.release();
    texture_mgr.release(lit);
}

} // namespace
