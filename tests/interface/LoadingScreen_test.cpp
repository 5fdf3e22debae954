// The loading screen on the null device: where its background and bar go in
// the two display modes it draws in, which percentages and sub-ranges it
// records, what it draws and presents, and the pointer, music and picture
// references that begin, end and the kinds leave behind.
#include "en/GameSettings.h"
#include "en/GameSys.h"
#include "en/Mousecr.h"
#include "en3d/TextureMgr.h"
#include "screens/InterfaceScreenServices.h"
#include "screens/i_loadingscreen.h"
#include "services/ScreenServices.h"
#include "support/Recording2D.h"
#include "support/RecordingDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Counts calls of the device's present hook. It lives outside the fixture because the hook is a
// lambda without captures; SetUp sets it back to zero for each test.
int presents = 0;

// One drawn picture: its screen rectangle and source columns, inclusive.
struct Piece
{
    int x0, y0, x1, y1;
    int col0, col1;
    // Lets gtest compare whole vectors of pieces; the output operator below makes a mismatch
    // readable.
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Piece& p)
{
    return os << "(" << p.x0 << "," << p.y0 << ")-(" << p.x1 << "," << p.y1 << ") columns "
              << p.col0 << ".." << p.col1;
}

class LoadingScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recording device goes in first and the two hooks are put on top of it.
        // loading_screen and game_sys are globals shared by the tests, so they are set to a known
        // state here. The screen value matters because one test moves it to the front end, after
        // which the start kind no longer draws.
        install_recording_engine_device();
        engine_device.ready = [] { return true; };
        engine_device.present = [] { ++presents; };
        presents = 0;
        loading_screen.reset();
        loading_screen.active = 0;
        game_sys.screen = GameSys::screen_shutdown;
    }
    void TearDown() override
    {
        // Pictures go back before the device is reset. This also covers a test that left early on
        // a failed assertion.
        loading_screen.free_pictures();
        loading_screen.reset();
        loading_screen.active = 0;
        reset_engine_device();
    }

    // Pictures of the given widths in the slots, each owning one reference
    // that free_pictures gives back.
    void give_pictures(Recording2D& rec, const std::vector<std::pair<int, int>>& slot_width,
                       int height)
    {
        // Only the width differs from slot to slot; the height is shared. A slot is overwritten
        // without releasing what it held, so callers free the pictures before filling it again.
        for (const auto& [slot, w] : slot_width)
            loading_screen.pictures[slot] = rec.texture(nullptr, uint32_t(w), uint32_t(height));
    }

    // The pieces layer 1 holds, in drawing order, each told by its texture's
    // width.
    static std::vector<Piece> pieces(const Recording2D& rec, const std::vector<int>& widths)
    {
        std::vector<Piece> out;
        const auto v = rec.vertices(1);
        // Each picture is four vertices, with the first and third at opposite corners. Reading
        // stops at the shorter of the two inputs, so widths needs one entry for each picture
        // expected.
        for (size_t q = 0; q + 3 < v.size() && q / 4 < widths.size(); q += 4) {
            const float w = float(widths[q / 4]);
            // Vertices lie half a pixel outside the pixels they cover: 554.5 and 998.5 come back
            // as 555 and 998. The source works alike: a right edge of u = 223/513 on a 513 wide
            // texture gives 223, less one for the inclusive last column, 222.
            out.push_back({int(std::lround(v[q].x + 0.5f)), int(std::lround(v[q].y + 0.5f)),
                           int(std::lround(v[q + 2].x - 0.5f)), int(std::lround(v[q + 2].y - 0.5f)),
                           int(std::lround(v[q].u * w)), int(std::lround(v[q + 2].u * w)) - 1});
        }
        return out;
    }
};

TEST_F(LoadingScreenTest, BarsOfTheScenarioKindGrowByWholeColumnsFromOneColumn)
{
    struct Case
    {
        int mode, percent;
        Piece empty, full;
    };
    // In mode 2 the full bar spans 444 pixels from 555, so 50 percent adds 222 and ends at 777
    // with source columns 0 to 222. At 0 one column remains, and 104 draws the same as 100. In
    // mode 4 the span is 504, so half is 252 and the end is 958. The full bar reaches one pixel
    // further right and down than the empty one.
    const Case cases[] = {
        {2, 50, {555, 734, 998, 759, 0, 512}, {555, 734, 777, 760, 0, 222}},
        {2, 0, {555, 734, 998, 759, 0, 512}, {555, 734, 555, 760, 0, 0}},
        {2, 100, {555, 734, 998, 759, 0, 512}, {555, 734, 999, 760, 0, 444}},
        {2, 104, {555, 734, 998, 759, 0, 512}, {555, 734, 999, 760, 0, 444}},
        {4, 50, {706, 983, 1209, 1008, 0, 1024}, {706, 983, 958, 1009, 0, 252}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " at " << c.percent);
        Recording2D rec(c.mode);
        const int bar = c.mode == 2 ? 513 : 1025;
        // Each mode has its own slots: full and empty bar are 1 and 2 in mode 2, and 5 and 6 in
        // mode 4.
        const int full = c.mode == 2 ? 1 : 5, empty = c.mode == 2 ? 2 : 6;
        give_pictures(rec, {{full, bar}, {empty, bar}}, 27);
        loading_screen.kind = LoadingScreen::kind_game_start;
        // Written directly, because set_percent ignores anything above 100 and the 104 case would
        // never arrive.
        loading_screen.percent = c.percent;
        loading_screen.draw_bar();
        // The empty bar comes first and the full part is drawn over it.
        EXPECT_EQ(pieces(rec, {bar, bar}), (std::vector<Piece>{c.empty, c.full}));
        // Must happen in every round: the next give_pictures would overwrite the slots and lose
        // the references.
        loading_screen.free_pictures();
    }
}

TEST_F(LoadingScreenTest, BarsOfTheStartAndExitKindsAreTwoCapsAroundTheirShare)
{
    struct Case
    {
        int mode, kind, percent;
        std::vector<Piece> full;
    };
    // The left cap takes columns 0 to 10 and the right cap 502 to 512, whatever the percentage;
    // only the middle grows. At 50 percent in mode 2 the middle ends at 555 + 222 = 777 and the
    // right cap follows from 778. At 100 the middle stops at 989, so that the cap ends at 999,
    // where the bar itself ends. Kinds 1 and 3 share this drawing.
    const Case cases[] = {
        {2,
         1,
         50,
         {{555, 734, 565, 760, 0, 10},
          {566, 734, 777, 760, 10, 222},
          {778, 734, 787, 760, 502, 512}}},
        {2,
         3,
         50,
         {{555, 734, 565, 760, 0, 10},
          {566, 734, 777, 760, 10, 222},
          {778, 734, 787, 760, 502, 512}}},
        // No middle: the caps side by side.
        {2, 1, 0, {{555, 734, 565, 760, 0, 10}, {566, 734, 575, 760, 502, 512}}},
        {2,
         3,
         100,
         {{555, 734, 565, 760, 0, 10},
          {566, 734, 989, 760, 10, 434},
          {990, 734, 999, 760, 502, 512}}},
        {4,
         1,
         50,
         {{706, 983, 726, 1009, 0, 20},
          {727, 983, 958, 1009, 20, 252},
          {959, 983, 978, 1009, 1004, 1024}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "mode " << c.mode << " kind " << c.kind << " at " << c.percent);
        Recording2D rec(c.mode);
        const int bar = c.mode == 2 ? 513 : 1025;
        const int full = c.mode == 2 ? 1 : 5, empty = c.mode == 2 ? 2 : 6;
        give_pictures(rec, {{full, bar}, {empty, bar}}, 27);
        loading_screen.kind = int8_t(c.kind);
        loading_screen.percent = c.percent;
        loading_screen.draw_bar();
        // One more than the full pieces, for the empty bar drawn before them.
        std::vector<int> widths(c.full.size() + 1, bar);
        const std::vector<Piece> got = pieces(rec, widths);
        // Fatal on purpose: the lines below index the vector and step past its first element.
        ASSERT_EQ(got.size(), c.full.size() + 1);
        EXPECT_EQ(got[0], (c.mode == 2 ? Piece{555, 734, 998, 759, 0, 512}
                                       : Piece{706, 983, 1209, 1008, 0, 1024}));
        EXPECT_EQ(std::vector<Piece>(got.begin() + 1, got.end()), c.full);
        loading_screen.free_pictures();
    }
}

TEST_F(LoadingScreenTest, ACapThatReadsPastANarrowBarTakesItsLastColumn)
{
    Recording2D rec(2);
    // With 512 columns the last one is 511, while the right cap would read up to 512. The source
    // range shrinks to 502 to 511 and the screen rectangle keeps its ten pixels.
    give_pictures(rec, {{1, 512}, {2, 512}}, 27);
    loading_screen.kind = LoadingScreen::kind_exit;
    loading_screen.percent = 50;
    loading_screen.draw_bar();
    const std::vector<Piece> got = pieces(rec, {512, 512, 512, 512});
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3], (Piece{778, 734, 787, 760, 502, 511}));
}

TEST_F(LoadingScreenTest, BackgroundsFillTheScreenOrSitSideBySide)
{
    {
        Recording2D rec(2);
        give_pictures(rec, {{0, 1024}}, 768);
        loading_screen.kind = LoadingScreen::kind_game_start;
        loading_screen.draw_background();
        // In this mode the rectangle reaches 1024 and 768, one past the last visible pixel, while
        // the source stays at columns 0 to 1023.
        EXPECT_EQ(pieces(rec, {1024}), (std::vector<Piece>{{0, 0, 1024, 768, 0, 1023}}));
        // Its picture shows through untinted, as the dialogs draw theirs.
        ASSERT_EQ(rec.material_count(1), 1);
        // Draws the same texture through the ordinary 2D call into layer 2, as a reference.
        // Comparing the two materials avoids writing down the expected shading and filter values.
        view2d.draw_texture(0, 0, 2, loading_screen.pictures[0], Color{255, 255, 255, 255}, 0, 0, 0,
                            -1, -1, -1, -1, 0.0f);
        EXPECT_EQ(rec.material(1, 0).textures[0], loading_screen.pictures[0]);
        EXPECT_EQ(rec.material(1, 0).shading_kind, rec.material(2, 0).shading_kind);
        EXPECT_EQ(rec.material(1, 0).filter_group, rec.material(2, 0).filter_group);
        loading_screen.free_pictures();
    }
    {
        // The right part starts where the left part ends, whatever its width.
        Recording2D rec(4);
        // Uneven widths on purpose: 700 + 580 = 1280. A right part placed at a fixed half would
        // start at 640 and fail, where 700 is expected.
        give_pictures(rec, {{3, 700}, {4, 580}}, 1024);
        loading_screen.draw_background();
        EXPECT_EQ(pieces(rec, {700, 580}),
                  (std::vector<Piece>{{0, 0, 699, 1023, 0, 699}, {700, 0, 1279, 1023, 0, 579}}));
        loading_screen.free_pictures();
    }
    for (int mode : {0, 1, 3, 5}) {
        SCOPED_TRACE(mode);
        Recording2D rec(mode);
        // Slots of both layouts are filled, so an empty result comes from the mode and not from a
        // lack of pictures.
        give_pictures(rec, {{0, 1024}, {1, 513}, {2, 513}, {3, 1024}, {5, 1025}, {6, 1025}}, 27);
        loading_screen.draw_background();
        loading_screen.draw_bar();
        EXPECT_EQ(rec.total_vertices(), 0);
        // The frame is presented all the same.
        loading_screen.kind = LoadingScreen::kind_game_start;
        // Set by hand, since an inactive screen is not presented. The count is taken just before
        // draw, so only this one frame is measured.
        loading_screen.active = 1;
        const int before = presents;
        loading_screen.draw();
        EXPECT_EQ(presents, before + 1);
        loading_screen.active = 0;
        loading_screen.free_pictures();
    }
}

TEST_F(LoadingScreenTest, PercentagesOutsideTheBarAreIgnoredAndRepeatPresentsThrice)
{
    Recording2D rec(2);
    loading_screen.begin(LoadingScreen::kind_game_start);
    EXPECT_EQ(presents, 1) << "begin draws the empty bar";
    // The second argument chooses how often the frame is presented: 0 gives one present, while 1
    // gives three, which takes the count from 2 to 5 further down.
    loading_screen.set_percent(40, 0);
    EXPECT_EQ(presents, 2);
    // The nearest values outside 0 to 100 on either side: neither is stored and neither causes a
    // present.
    for (int bad : {101, -1}) {
        loading_screen.set_percent(bad, 1);
        EXPECT_EQ(loading_screen.percent, 40);
    }
    EXPECT_EQ(presents, 2);
    loading_screen.set_percent(100, 1);
    EXPECT_EQ(presents, 5);
    // A step adds 2 without the range check of set_percent, so 100 becomes 102, and it presents
    // once.
    loading_screen.step();
    EXPECT_EQ(loading_screen.percent, 102) << "steps count on past the end";
    EXPECT_EQ(presents, 6);
    loading_screen.end();
    loading_screen.set_percent(30, 0);
    EXPECT_EQ(presents, 6) << "nothing is drawn after the end";
    // The value is still recorded after the end; only the drawing stops.
    EXPECT_EQ(loading_screen.percent, 30);
}

TEST_F(LoadingScreenTest, SubRangesRecordThreeDeepAndAnyDepthOutsideRecordsNothing)
{
    loading_screen.percent = 10;
    // Starting from -5 shows that get_range writes both values even when it returns false: without
    // a recorded range both are the current percentage.
    int32_t lo = -5, hi = -5;
    EXPECT_FALSE(loading_screen.get_range(lo, hi));
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 10);
    const int ends[] = {90, 70, 50};
    // Each push takes the current percentage as the low end, which records 10 to 90, 20 to 70 and
    // 30 to 50.
    for (int i = 0; i < 3; ++i) {
        loading_screen.percent = 10 + i * 10;
        loading_screen.push_range(ends[i]);
    }
    loading_screen.percent = 44;
    loading_screen.push_range(45); // the fourth: nothing recorded
    EXPECT_FALSE(loading_screen.get_range(lo, hi));
    EXPECT_EQ(lo, 44);
    EXPECT_EQ(hi, 44);
    // Depth moves on every push and pop, recorded or not, so the first pop only undoes the fourth
    // push and the third range is back.
    loading_screen.pop_range();
    ASSERT_TRUE(loading_screen.get_range(lo, hi));
    EXPECT_EQ(lo, 30);
    EXPECT_EQ(hi, 50);
    loading_screen.pop_range();
    ASSERT_TRUE(loading_screen.get_range(lo, hi));
    EXPECT_EQ(lo, 20);
    EXPECT_EQ(hi, 70);

    // More pops than pushes: the pushes below 0 record nothing.
    for (int i = 0; i < 4; ++i)
        loading_screen.pop_range();
    // The depth was 2 here and four pops take it to -2. The next two pushes bring it back to 0 and
    // record nothing; the third starts from 0 and records 5 to 97.
    EXPECT_EQ(loading_screen.depth, -2);
    loading_screen.percent = 5;
    loading_screen.push_range(99);
    loading_screen.push_range(98);
    EXPECT_EQ(loading_screen.depth, 0);
    EXPECT_FALSE(loading_screen.get_range(lo, hi));
    loading_screen.push_range(97);
    ASSERT_TRUE(loading_screen.get_range(lo, hi));
    EXPECT_EQ(lo, 5);
    EXPECT_EQ(hi, 97);
    loading_screen.reset();
    EXPECT_EQ(loading_screen.depth, 0);
}

TEST_F(LoadingScreenTest, TheStartKindDrawsOnlyBeforeTheFrontEndWasShown)
{
    Recording2D rec(2);
    loading_screen.begin(LoadingScreen::kind_start);
    EXPECT_EQ(presents, 1);
    // From here the front end counts as shown. The start kind stays silent, and the loop below
    // runs with the same screen value to show that the other two kinds don't depend on it.
    game_sys.screen = GameSys::screen_front_end;
    loading_screen.set_percent(50, 1);
    EXPECT_EQ(presents, 1);
    loading_screen.end();
    for (int kind : {LoadingScreen::kind_game_start, LoadingScreen::kind_exit}) {
        presents = 0;
        loading_screen.begin(kind);
        loading_screen.set_percent(50, 0);
        // One present from begin and one from set_percent.
        EXPECT_EQ(presents, 2) << kind;
        loading_screen.end();
    }
}

TEST_F(LoadingScreenTest, BeginSilencesTheMusicAndEndGivesItBackUntruncated)
{
    // The pointer shapes are loaded from the pack, so the directory has to change before init.
    ScopedChdir in_pack{TAVRIN_DEMO_PACK_DIR};
    ASSERT_EQ(mousecr.init(1), 1);
    // A known shape, different from the busy one, so that end has something to put back.
    mousecr.set_shape(Mousecr::shape_pointer);
    const float kept = game_settings.cfg.music_volume;
    // The fraction is the point: a volume kept as a whole number would come back as 37. The exact
    // comparison below is sound because the value is only stored and restored, not computed.
    game_settings.cfg.music_volume = 37.6f;

    loading_screen.begin(LoadingScreen::kind_none);
    EXPECT_EQ(mousecr.shape, Mousecr::shape_busy) << "kind 0: pointer and music only";
    EXPECT_EQ(float(game_settings.cfg.music_volume), 0.0f);
    EXPECT_EQ(presents, 0);
    loading_screen.end();
    EXPECT_EQ(mousecr.shape, Mousecr::shape_pointer);
    EXPECT_EQ(float(game_settings.cfg.music_volume), 37.6f);

    // A kind outside 0..3 changes nothing at all.
    loading_screen.begin(4);
    EXPECT_EQ(loading_screen.active, 0);
    EXPECT_EQ(mousecr.shape, Mousecr::shape_pointer);
    EXPECT_EQ(float(game_settings.cfg.music_volume), 37.6f);
    // A refused kind returns false and leaves the earlier kind in place.
    EXPECT_FALSE(loading_screen.set_kind(-1));
    EXPECT_EQ(loading_screen.kind, LoadingScreen::kind_none);

    // The settings are global, so the volume found at the start is put back for later tests.
    game_settings.cfg.music_volume = kept;
    mousecr.free();
}

TEST_F(LoadingScreenTest, PicturesComeFromThePackWithOneLevelAndGoBackWhole)
{
    ScopedChdir in_pack{TAVRIN_DEMO_PACK_DIR};
    texture_mgr.init();
    texture_mgr.keep = 0; // no cache: a released picture is gone
    // Anything but 1 will do: it lets the check on levels tell the loading screen's own choice
    // from the manager's setting.
    texture_mgr.set_mip_levels(3);
    const size_t named_before = texture_mgr.named.size();
    for (int mode : {2, 4}) {
        for (int kind = 1; kind <= 3; ++kind) {
            SCOPED_TRACE(::testing::Message() << "mode " << mode << " kind " << kind);
            Recording2D rec(mode);
            ASSERT_TRUE(loading_screen.set_kind(kind));
            // Mode 2 uses slots 0 to 2 and mode 4 slots 3 to 6. The slots of the other mode must
            // stay null.
            const int first = mode == 2 ? 0 : 3, last = mode == 2 ? 2 : 6;
            for (int slot = 0; slot < LoadingScreen::picture_count; ++slot) {
                Texture* t = loading_screen.pictures[slot];
                if (slot < first || slot > last) {
                    EXPECT_EQ(t, nullptr) << slot;
                    continue;
                }
                ASSERT_NE(t, nullptr) << LoadingScreen::picture_name(slot, kind);
                EXPECT_EQ(t->refs, 1) << slot;
                EXPECT_EQ(t->levels, 1) << "loaded at one level, whatever the setting";
            }
            // Loading at one level must not leave the manager's setting changed.
            EXPECT_EQ(texture_mgr.get_mip_levels(), 3);
            // The full bars are wide enough for their right caps.
            Texture* full = loading_screen.pictures[mode == 2 ? 1 : 5];
            // The right cap reads up to column 512 or 1024, so a picture needs at least one column
            // more than that number.
            EXPECT_GE(full->width, mode == 2 ? 513 : 1025);
            loading_screen.free_pictures();
            for (Texture* t : loading_screen.pictures)
                EXPECT_EQ(t, nullptr);
            // Holds only with keep at 0; a cache would go on counting released pictures.
            EXPECT_EQ(texture_mgr.named.size(), named_before) << "every reference given back";
        }
    }
    texture_mgr.set_mip_levels(0);
    texture_mgr.free();
}

TEST_F(LoadingScreenTest, MissingPicturesLeaveTheirSlotsEmptyAndTheFrameIsStillPresented)
{
    // Declared before ScopedChdir, so it is destroyed after it: the working directory changes back
    // before the temporary one goes.
    TempDir empty;
    ScopedChdir in_empty{empty.path()};
    texture_mgr.init();
    Recording2D rec(2);
    loading_screen.begin(LoadingScreen::kind_game_start);
    for (Texture* t : loading_screen.pictures)
        EXPECT_EQ(t, nullptr);
    EXPECT_EQ(loading_screen.active, 1);
    loading_screen.set_percent(60, 0);
    // A null slot skips its picture, not the frame: begin and set_percent still present once each.
    EXPECT_EQ(presents, 2) << "begin and the percentage, with nothing to draw";
    EXPECT_EQ(loading_screen.percent, 60);
    loading_screen.end();
    texture_mgr.free();
}

TEST_F(LoadingScreenTest, TheSupplierIsTheLoadingScreen)
{
    // Every call below goes through the service table, and the checks read the global
    // loading_screen, which proves that both are the same object.
    install_screen_services(&interface_screen_services);
    ScreenServices& s = screen_services();
    s.loading_reset();
    s.loading_begin(LoadingScreen::kind_exit);
    EXPECT_EQ(loading_screen.kind, LoadingScreen::kind_exit);
    EXPECT_EQ(loading_screen.active, 1);
    s.loading_set_percent(40, 0);
    s.loading_push_range(80);
    // The range was pushed at 40 with the end 80. The step moves the percentage to 42, but the low
    // end stays where it was at the push.
    s.loading_step();
    int32_t lo = 0, hi = 0;
    ASSERT_TRUE(s.loading_get_range(lo, hi));
    EXPECT_EQ(lo, 40);
    EXPECT_EQ(hi, 80);
    EXPECT_EQ(s.loading_percent(), 42);
    s.loading_pop_range();
    EXPECT_FALSE(s.loading_get_range(lo, hi));
    s.loading_end();
    EXPECT_EQ(loading_screen.active, 0);
    s.loading_free_pictures();
    s.final_score_check_saves(); // without menus: nothing to enter
    // The table is global, so it is taken out again before other tests run.
    install_screen_services(nullptr);
}

} // namespace
