// The camera manager: progress by mode on a hand-set clock, the blend with
// its short way round for the heading, the end by equality, the pull-in in
// front of walls, items and pools with the fading of items in the way, the
// saved record, and no allocation in the per-frame calls.
#include "CamSceneKit.h"
#include "CamViewClock.h"

#include "support/AllocCount.h"
#include "support/NullSys3D.h"

#include "enfx/Water.h"
#include "grounds/Pool.h"
#include "world/CamMan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace cam_test;

namespace {

constexpr float pi = 3.1415927f;

CameraView view_at(float x, float y, float z, float heading, float pitch, float distance)
{
    CameraView v = CameraView::defaults();
    v.focus = {x, y, z};
    v.heading = heading;
    v.pitch = pitch;
    v.distance = distance;
    return v;
}

// Compares the raw bytes, so it is stricter than a field-by-field ==: 0.0f and -0.0f count as
// different. A test using it asks for a copied record, not for one that was blended to nearly the
// same values.
bool same(const CameraView& a, const CameraView& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The clock is declared before the manager, so the override is in place when cam is constructed
// and is lifted after cam is gone. Time stands still unless a test moves it.
class CamManTest : public ::testing::Test
{
protected:
    TestClock clock;
    CamMan cam;

    // A glide in the mode from a to b, started now.
    void glide(int32_t mode, const CameraView& a, const CameraView& b, uint32_t duration = 1500)
    {
        // Both ends are a at first, which leaves current at a as well. start_transition() then
        // takes its start from current, so b must not be written before that call.
        cam.init_states(a, a);
        cam.mode = mode;
        cam.duration_ms = duration;
        cam.start_transition();
        // The target comes last. The glide is already running from a, and the next update() blends
        // towards whatever the target holds by then.
        cam.set_target_state(b);
    }
    // Sets the clock to an absolute moment counted from start_time, so calls need not go forward
    // in time. Once progress has reached 1 the manager ignores further updates, so another moment
    // then needs a new glide() or a restart().
    float progress_at(uint32_t elapsed)
    {
        clock.set(cam.start_time + elapsed);
        cam.update();
        return cam.progress;
    }
};

} // namespace

TEST_F(CamManTest, EasedProgressFollowsItsThreePieces)
{
    const CameraView a = view_at(0, 0, 0, 0, 0.5f, 1000);
    const CameraView b = view_at(3000, 0, 0, 0, 0.5f, 2000);
    struct Case
    {
        uint32_t elapsed;
        float progress;
    };
    // The values fit a speed that rises linearly over the first 0.05 of the time, holds, and falls
    // over the last 0.28. The distance covered is v * (0.025 + 0.67 + 0.14) = 1, so v = 1.1976. At
    // 75 ms that gives 0.025 * v = 0.0299, at 750 ms (0.025 + 0.45) * v = 0.5689, and at 1080 ms
    // (0.025 + 0.67) * v = 0.8323.
    const Case cases[] = {
        {0, 0.0f},       {75, 0.0299f}, {150, 0.0898f}, {750, 0.5689f},
        {1080, 0.8323f}, {1499, 1.0f},  {1500, 1.0f},   {4000, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        // Each case needs its own glide, because the rows from 1500 ms on finish the manager and
        // it would ignore a later update.
        glide(CamMan::mode_eased, a, b);
        EXPECT_NEAR(progress_at(c.elapsed), c.progress, 1e-3f);
    }

    // Continuous where the pieces meet, and constant speed in the middle.
    auto at = [&](uint32_t e) {
        glide(CamMan::mode_eased, a, b);
        return progress_at(e);
    };
    // The joints are 0.05 * 1500 = 75 ms and (1 - 0.28) * 1500 = 1080 ms. One millisecond at full
    // speed is worth about 0.0008, so a tolerance of 0.0002 catches a jump in position as well as
    // a clear break in speed.
    for (uint32_t joint : {75u, 1080u}) {
        SCOPED_TRACE(joint);
        const float step = at(joint + 1) - at(joint);
        EXPECT_NEAR(at(joint) - at(joint - 1), step, 2e-4f);
    }
    // Both spans of 100 ms lie between the joints at 75 and 1080, where equal times must cover
    // equal distances.
    EXPECT_NEAR(at(200) - at(100), at(1000) - at(900), 1e-4f);
    EXPECT_GT(at(100) - at(50), at(50) - at(0)) << "still accelerating";
    EXPECT_LT(at(1450) - at(1400), at(1100) - at(1050)) << "slowing down";
}

TEST_F(CamManTest, ProgressByModeAndTheBlendedRecord)
{
    const CameraView a = view_at(0, 100, 10, 0.25f, 0.5f, 1000);
    CameraView b = view_at(400, 300, 50, 0.75f, 1.0f, 2000);
    b.fov = 2.0f;
    b.ortho_scale = 3.0f;
    b.roll = 0.4f;

    glide(CamMan::mode_linear, a, b);
    // 375 of 1500 ms is a quarter, so each field below is its start plus a quarter of the
    // difference, such as 1000 + 0.25 * 1000 = 1250 for the distance. Roll, fov and ortho_scale
    // start from the defaults, and the expected values hold for starts of 0, 1 and 1.
    EXPECT_FLOAT_EQ(progress_at(375), 0.25f);
    EXPECT_FLOAT_EQ(cam.current.focus.x, 100.0f);
    EXPECT_FLOAT_EQ(cam.current.focus.y, 150.0f);
    EXPECT_FLOAT_EQ(cam.current.focus.z, 20.0f);
    EXPECT_FLOAT_EQ(cam.current.heading, 0.375f);
    EXPECT_FLOAT_EQ(cam.current.pitch, 0.625f);
    EXPECT_FLOAT_EQ(cam.current.roll, 0.1f);
    EXPECT_FLOAT_EQ(cam.current.distance, 1250.0f);
    EXPECT_FLOAT_EQ(cam.current.fov, 1.25f);
    EXPECT_FLOAT_EQ(cam.current.ortho_scale, 1.5f);
    EXPECT_FLOAT_EQ(progress_at(1500), 1.0f);

    // No time at all finishes at once, whatever the clock says.
    for (int32_t mode : {CamMan::mode_linear, CamMan::mode_eased}) {
        SCOPED_TRACE(mode);
        // With a duration of 0 and no time elapsed, a plain elapsed / duration would be 0 / 0, so
        // this case has to be caught before the division in both timed modes.
        glide(mode, a, b, 0);
        EXPECT_FLOAT_EQ(progress_at(0), 1.0f);
    }

    // Instant: the target written now shows on the next update.
    glide(CamMan::mode_instant, a, b);
    EXPECT_EQ(cam.update(), 1);
    EXPECT_TRUE(same(cam.current, b));
    EXPECT_FLOAT_EQ(cam.progress, 1.0f);

    // An unknown mode keeps the progress it had.
    glide(9, a, b);
    // Set by hand after glide() so that the value can be told from both 0 and 1. The blend still
    // runs with it: halfway from 1000 to 2000 is 1500. As progress stays under 1, update() goes on
    // reporting work.
    cam.progress = 0.5f;
    EXPECT_EQ(cam.update(), 1);
    EXPECT_FLOAT_EQ(cam.progress, 0.5f);
    EXPECT_FLOAT_EQ(cam.current.distance, 1500.0f);
}

TEST_F(CamManTest, TheHeadingGoesTheShortWayRound)
{
    struct Case
    {
        const char* what;
        float from, to;
        float halfway; // heading at half the time
    };
    // In the first two rows the gap across the seam is 2 * pi - 6 = 0.283, and half of it lands on
    // the seam itself. Both rows expect -pi there, so the sign at the seam matters. In the wrapped
    // rows 0.6 + 2 * pi becomes 0.6, halfway from 0.2 is 0.4, and -0.2 - 4 * pi becomes -0.2,
    // halfway to 0.2 is 0.
    const Case cases[] = {
        {"through +-pi from below", -3.0f, 3.0f, -3.0f - 0.5f * (2 * pi - 6.0f)},
        {"through +-pi from above", 3.0f, -3.0f, 3.0f + 0.5f * (2 * pi - 6.0f) - 2 * pi},
        {"across 0", 0.5f, -0.5f, 0.0f},
        {"a target beyond pi is wrapped first", 0.2f, 0.6f + 2 * pi, 0.4f},
        {"a start below -pi is wrapped first", -0.2f - 4 * pi, 0.2f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        glide(CamMan::mode_linear, view_at(0, 0, 0, c.from, 0.5f, 1000),
              view_at(0, 0, 0, c.to, 0.5f, 1000));
        progress_at(750);
        EXPECT_NEAR(cam.current.heading, c.halfway, 1e-4f);
        // The blended heading may miss the range by rounding, hence the small slack. The wrapped
        // target gets none.
        EXPECT_LE(std::fabs(cam.current.heading), pi + 1e-5f);
        EXPECT_LE(std::fabs(cam.target.heading), pi);
    }

    // Every step of the glide from -3 to 3 stays near +-pi, never near 0.
    glide(CamMan::mode_linear, view_at(0, 0, 0, -3.0f, 0, 100), view_at(0, 0, 0, 3.0f, 0, 100));
    // The short way runs from -3 over the seam to 3, where the magnitude goes from 3 up to pi and
    // back. The long way would pass through 0 and fail the bound at once.
    for (uint32_t e = 0; e <= 1500; e += 100) {
        progress_at(e);
        EXPECT_GT(std::fabs(cam.current.heading), 2.99f) << e;
    }

    // A heading read from a broken record does not hang the wrap.
    glide(CamMan::mode_linear, view_at(0, 0, 0, 0.0f, 0, 100), view_at(0, 0, 0, 1e30f, 0, 100));
    progress_at(10);
    EXPECT_LE(std::fabs(cam.target.heading), pi);
    // Written straight into the target while the glide is 10 ms old. The next update() therefore
    // still has work to do and has to wrap the heading itself.
    cam.target.heading = INFINITY;
    progress_at(20);
    EXPECT_LE(std::fabs(cam.target.heading), pi);
}

TEST_F(CamManTest, AGlideEndsWhenTheRecordReachesItsTarget)
{
    const CameraView a = view_at(10, 20, 30, 0.5f, 0.5f, 1000);

    // Nothing left to blend: finished on the first update.
    glide(CamMan::mode_linear, a, a);
    // The clock has not moved since the start, so the time alone would give a progress of 0. The 1
    // comes from current being equal to the target.
    EXPECT_EQ(cam.update(), 1);
    EXPECT_FLOAT_EQ(cam.progress, 1.0f);

    // A finished manager does nothing and says so.
    cam.current.distance = 77.0f;
    clock.advance(500);
    EXPECT_EQ(cam.update(), 0);
    EXPECT_FLOAT_EQ(cam.current.distance, 77.0f);

    // The projection is never blended: a start of the other kind keeps its
    // kind, and only the time ends the glide.
    CameraView ortho = a;
    // The two records differ in kind and in nothing else. If the end test left kind out, the glide
    // would be over on the first update. As it counts, equality is never reached and the 1500 ms
    // have to run out.
    ortho.kind = 1;
    glide(CamMan::mode_linear, ortho, a);
    EXPECT_LT(progress_at(100), 1.0f);
    EXPECT_EQ(cam.current.kind, 1);
    EXPECT_FLOAT_EQ(progress_at(1500), 1.0f);
    EXPECT_EQ(cam.current.kind, 1);

    // Restart replays from the start; a new transition starts from now.
    glide(CamMan::mode_linear, a, view_at(1010, 20, 30, 0.5f, 0.5f, 1000));
    // Halfway from 10 to 1010 puts current at 510. restart() must drop that and go back to 10,
    // while start_transition() below, called at the same point of the replay, keeps 510 as its new
    // start.
    progress_at(750);
    cam.restart();
    EXPECT_FLOAT_EQ(cam.current.focus.x, 10.0f);
    EXPECT_FLOAT_EQ(cam.progress, 0.0f);
    progress_at(750);
    cam.start_transition();
    EXPECT_FLOAT_EQ(cam.start.focus.x, 510.0f);
}

namespace {

// Half of the linear progress, a value no built-in mode gives here: 500 of 1000 ms yields 0.25,
// and x then stands at 0.25 * 800 = 200. It reads duration_ms from the manager it is handed.
float halfway_progress(uint32_t elapsed, CamMan* m)
{
    return static_cast<float>(elapsed) / static_cast<float>(m->duration_ms) * 0.5f;
}

// Kept at namespace scope because the callback is a plain function and can capture nothing. The -1
// lies outside the range of progress, so a callback that never ran would show.
int blend_calls = 0;
float blend_t = -1.0f;
// Jumps the focus to the target whatever t is and leaves the other fields alone. A distance that
// stays at 1000 therefore shows that the built-in blend did not run as well.
void focus_only(CameraView* current, const CameraView*, const CameraView* target, float t, CamMan*)
{
    ++blend_calls;
    blend_t = t;
    current->focus = target->focus;
}

} // namespace

TEST_F(CamManTest, CallbacksDriveProgressAndBlendWhenGiven)
{
    const CameraView a = view_at(0, 0, 0, 0, 0.5f, 1000);
    const CameraView b = view_at(800, 0, 0, 0, 0.5f, 3000);

    glide(CamMan::mode_callback, a, b, 1000);
    cam.progress_callback = halfway_progress;
    EXPECT_FLOAT_EQ(progress_at(500), 0.25f);
    EXPECT_FLOAT_EQ(cam.current.focus.x, 200.0f);
    EXPECT_EQ(cam.duration_ms, 1000u) << "the duration word is left alone";

    // Without its function mode 4 finishes like an instant camera.
    glide(CamMan::mode_callback, a, b, 1000);
    cam.progress_callback = nullptr;
    EXPECT_FLOAT_EQ(progress_at(500), 1.0f);
    EXPECT_TRUE(same(cam.current, b));

    glide(CamMan::mode_linear, a, b, 1000);
    cam.blend_kind = CamMan::blend_by_callback;
    cam.blend_callback = focus_only;
    // The counter outlives a single test run, so it is cleared just before the one update it has
    // to count.
    blend_calls = 0;
    progress_at(250);
    EXPECT_EQ(blend_calls, 1);
    EXPECT_FLOAT_EQ(blend_t, 0.25f);
    EXPECT_FLOAT_EQ(cam.current.focus.x, 800.0f);
    EXPECT_FLOAT_EQ(cam.current.distance, 1000.0f) << "the callback alone blends";

    // Without its function kind 2 blends as kind 1.
    glide(CamMan::mode_linear, a, b, 1000);
    cam.blend_kind = CamMan::blend_by_callback;
    cam.blend_callback = nullptr;
    progress_at(250);
    // The built-in blend at a quarter of the time: 1000 + 0.25 * 2000 = 1500.
    EXPECT_FLOAT_EQ(cam.current.distance, 1500.0f);
}

TEST_F(CamManTest, TheRecordKeepsEveryWordAndNoPointer)
{
    // The three views share no value in the fields set here, so a save that swapped start, target
    // and current could not pass.
    const CameraView a = view_at(1, 2, 3, 0.1f, 0.2f, 300);
    const CameraView b = view_at(4, 5, 6, 0.4f, 0.5f, 600);
    CameraView c = view_at(7, 8, 9, 0.7f, 0.8f, 900);
    c.kind = 1;
    cam.init_states(a, b);
    cam.current = c;
    cam.mode = CamMan::mode_eased;
    cam.duration_ms = 2500;
    cam.ease_in = 0.1f;
    cam.ease_out = 0.2f;
    cam.blend_kind = CamMan::blend_by_callback;
    // Set so that the zero expected at offset 140 proves something: the manager does hold a
    // function while it is saved.
    cam.blend_callback = focus_only;
    cam.progress = 0.375f;
    cam.start_time = 123456;
    cam.preferred_distance = 2222.0f;

    uint8_t rec[CamMan::record_size];
    // The fill makes a word that save_record() forgets to write show up as 0xABABABAB, where the
    // checks below expect zero.
    std::memset(rec, 0xAB, sizeof rec);
    cam.save_record(rec);
    // Reads through memcpy because rec is a byte array with no promised alignment for a four-byte
    // type. The same goes for real below.
    auto word = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, rec + at, 4);
        return v;
    };
    auto real = [&](size_t at) {
        float v;
        std::memcpy(&v, rec + at, 4);
        return v;
    };
    // The record opens with start, target and current, 40 bytes each, and the scalar words follow
    // from offset 120. These offsets are the saved format, so reordering the members of the class
    // must not move them.
    EXPECT_EQ(std::memcmp(rec, &a, 40), 0);
    EXPECT_EQ(std::memcmp(rec + 40, &b, 40), 0);
    EXPECT_EQ(std::memcmp(rec + 80, &c, 40), 0);
    EXPECT_EQ(word(120), 3u);
    EXPECT_EQ(word(124), 2500u);
    EXPECT_FLOAT_EQ(real(128), 0.1f);
    EXPECT_FLOAT_EQ(real(132), 0.2f);
    EXPECT_EQ(word(136), 2u);
    EXPECT_EQ(word(140), 0u) << "no function pointer in a file";
    EXPECT_FLOAT_EQ(real(152), 0.375f);
    EXPECT_EQ(word(156), 123456u);
    EXPECT_EQ(word(164), 1u);
    EXPECT_FLOAT_EQ(real(192), 2222.0f);
    EXPECT_EQ(word(196), 0u);
    EXPECT_EQ(word(200), 0u);
    EXPECT_EQ(rec[204], 0);
    for (size_t at : {144u, 148u, 160u, 168u, 172u, 176u, 180u, 184u, 188u}) {
        EXPECT_EQ(word(at), 0u) << at;
    }

    CamMan back;
    // The function has to be in place before the load. load_record() keeps kind 2 only if the
    // manager already has a callback, and without one the second save would differ from the first
    // at offset 136.
    back.blend_callback = focus_only; // this manager's own
    back.load_record(rec);
    uint8_t again[CamMan::record_size];
    back.save_record(again);
    EXPECT_EQ(std::memcmp(rec, again, sizeof rec), 0);
    EXPECT_EQ(back.blend_kind, CamMan::blend_by_callback);
    EXPECT_EQ(back.blend_callback, focus_only);

    // Pointer words from another run are never taken; a callback kind with
    // no function of this manager's falls back to the built-in one.
    struct Case
    {
        const char* what;
        int32_t mode, blend_kind;
        bool has_progress, has_blend;
        int32_t mode_after, blend_after;
    };
    const Case cases[] = {
        {"mode 4 without its function", 4, 1, false, false, 1, 1},
        {"mode 4 with its function", 4, 1, true, false, 4, 1},
        {"blend 2 without its function", 2, 2, false, false, 2, 1},
        {"blend 2 with its function", 2, 2, false, true, 2, 2},
        {"plain values", 3, 1, false, false, 3, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Only the two kinds and the two pointer slots change from case to case. The rest of rec
        // is still the record saved above.
        std::memcpy(rec + 120, &k.mode, 4);
        std::memcpy(rec + 136, &k.blend_kind, 4);
        std::memset(rec + 140, 0x5A, 4); // a stale pointer value
        std::memset(rec + 196, 0x5A, 4);
        // A new manager for each case, so no function is left over from the case before and the
        // fallback depends on the two flags alone.
        CamMan m;
        m.progress_callback = k.has_progress ? halfway_progress : nullptr;
        m.blend_callback = k.has_blend ? focus_only : nullptr;
        m.load_record(rec);
        EXPECT_EQ(m.mode, k.mode_after);
        EXPECT_EQ(m.blend_kind, k.blend_after);
        EXPECT_EQ(m.progress_callback, k.has_progress ? halfway_progress : nullptr);
        EXPECT_EQ(m.blend_callback, k.has_blend ? focus_only : nullptr);
        // After the load both slots must be written as zero again, for a manager that holds a
        // function as well as for one that took the stale bytes in.
        m.save_record(again);
        uint32_t slot;
        std::memcpy(&slot, again + 140, 4);
        EXPECT_EQ(slot, 0u);
        std::memcpy(&slot, again + 196, 4);
        EXPECT_EQ(slot, 0u);
    }
}

TEST_F(CamManTest, AFreshManagerIsIdleAtItsDefaults)
{
    EXPECT_EQ(cam.mode, CamMan::mode_instant);
    EXPECT_EQ(cam.duration_ms, 1500u);
    EXPECT_FLOAT_EQ(cam.ease_in, 0.05f);
    EXPECT_FLOAT_EQ(cam.ease_out, 0.28f);
    EXPECT_EQ(cam.blend_kind, CamMan::blend_linear);
    EXPECT_FLOAT_EQ(cam.progress, 1.0f);
    // Progress starts at 1, which update() takes as finished, so a new manager does not move until
    // a transition is started.
    EXPECT_EQ(cam.update(), 0);
    cam.mode = 3;
    cam.duration_ms = 9;
    cam.set_defaults();
    EXPECT_EQ(cam.mode, CamMan::mode_instant);
    EXPECT_EQ(cam.duration_ms, 1500u);
}

// ---- the pull-in in front of what stands in the way

namespace {

class CamObstructionTest : public ::testing::Test
{
protected:
    NullSys3D sys;
    TestClock clock;
    CamScene world;
    CamMan cam;
    const Box3 big{{-20000, -20000, -20000}, {20000, 20000, 20000}};

    // The pools and waters live in globals and would carry over into the next test. The body of a
    // destructor runs before the members are destroyed, so the pools are freed while the sectors
    // in world that they point to still exist.
    ~CamObstructionTest() override
    {
        pool_sys.free();
        water_array.clear();
    }

    // A pool whose water spans the box and whose floor sector is s.
    static int32_t pool_with_water(SceneSector* s, const Box3& box)
    {
        // The pool keeps a bare pointer to s. Whoever owns the scene of s has to free the pools
        // before that scene ends.
        const int32_t n = pool_sys.add_pool(0, 0, 0);
        WaterDef d{};
        d.corner1 = box.min;
        d.corner2 = box.max;
        d.cells_per_grid = 8;
        Pool* p = pool_sys.get(n);
        p->water_link.water = water_array.add(d);
        p->water_link.water_sector = s;
        return n;
    }

    // A wall square across the way from the view's focus to its eye, at
    // distance d from the focus, facing the focus.
    Plane* wall_on_the_way(const CameraView& v, float d, float half = 400.0f)
    {
        // The direction comes from orbit_eye(), so the wall stands square to the line really
        // tested. The view must hold its full distance here, before avoid_obstruction() shortens
        // it.
        const D3DVECTOR dir = unit(sub(orbit_eye(v), v.focus));
        const D3DVECTOR c{v.focus.x + dir.x * d, v.focus.y + dir.y * d, v.focus.z + dir.z * d};
        return make_quads({square_across(c, dir, half)}, v.focus, false);
    }
};

} // namespace

TEST_F(CamObstructionTest, OnlyTheInstantModeIsTested)
{
    // The walls stand 200 from the focus and the eye 1000 away, so a test that did run would
    // shorten the distance. The other modes return 1 here although nothing was changed.
    world.sector(big, make_room({0, 0, 0}, 200));
    CameraView v = view_at(0, 0, 0, 0.3f, 0.6f, 1000);
    const CameraView kept = cam.target;
    for (int32_t mode : {CamMan::mode_linear, CamMan::mode_eased, CamMan::mode_callback}) {
        SCOPED_TRACE(mode);
        cam.mode = mode;
        EXPECT_EQ(cam.avoid_obstruction(v, world.scene), 1);
        EXPECT_FLOAT_EQ(v.distance, 1000.0f);
        EXPECT_TRUE(same(cam.target, kept));
    }
}

TEST_F(CamObstructionTest, StaticGeometryPullsTheCameraIn)
{
    struct Case
    {
        const char* what;
        float heading, pitch, distance;
        float wall;     // distance of the wall from the focus; 0 none
        float expected; // the new distance
    };
    // The camera stops 5 in front of the wall, and the test reaches 10 past the eye. So 400 gives
    // 395, 1005 is still found and gives 1000, and 1200 is out of reach. A wall at 3 would give
    // -2, which is held at 0. An expected value of -1 marks a row without a hit.
    const Case cases[] = {
        {"a wall halfway", 0.7f, 0.5f, 1000, 400, 395},
        {"a wall behind the eye", 0.7f, 0.5f, 1000, 1200, -1},
        {"a wall beside the eye, within ten", 2.0f, 0.9f, 1000, 1005, 1000},
        {"a wall just in front of the focus", -2.5f, 0.2f, 1000, 3, 0},
        {"looking straight down", 0.0f, 1.5f, 800, 500, 495},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CamScene w;
        CameraView v = view_at(100, 200, 50, c.heading, c.pitch, c.distance);
        w.sector(big, wall_on_the_way(v, c.wall));
        // A distance of 1 matches no result in the table, so a target written without a hit is
        // noticed.
        cam.target = view_at(0, 0, 0, 0, 0, 1);
        const int r = cam.avoid_obstruction(v, w.scene);
        if (c.expected < 0) {
            EXPECT_EQ(r, 0);
            EXPECT_FLOAT_EQ(v.distance, c.distance);
            EXPECT_FLOAT_EQ(cam.target.distance, 1.0f) << "target left alone";
            continue;
        }
        EXPECT_EQ(r, 1);
        EXPECT_NEAR(v.distance, c.expected, 0.5f);
        // Taken after the call, so it already holds the shortened distance: the target must
        // receive the record as changed, not as passed in.
        CameraView expect = v;
        EXPECT_TRUE(same(cam.target, expect)) << "the caller's record becomes the target";
        EXPECT_FLOAT_EQ(cam.target.focus.x, 100.0f);
    }
}

TEST_F(CamObstructionTest, SectorsOffTheWayAndTheNearestWallCount)
{
    CameraView v = view_at(0, 0, 0, 0.4f, 0.7f, 1500);
    // The far sector's box does not reach the segment; its wall would.
    const D3DVECTOR eye = orbit_eye(v);
    Box3 away{{eye.x + 5000, eye.y + 5000, -100}, {eye.x + 6000, eye.y + 6000, 100}};
    world.sector(away, wall_on_the_way(v, 300));
    EXPECT_EQ(cam.avoid_obstruction(v, world.scene), 0);

    // The farther wall is added first. The result of 600 - 5 = 595 shows that the search goes on
    // past a first hit and keeps the nearest.
    world.sector(big, wall_on_the_way(v, 900));
    world.sector(big, wall_on_the_way(v, 600));
    EXPECT_EQ(cam.avoid_obstruction(v, world.scene), 1);
    EXPECT_NEAR(v.distance, 595.0f, 0.5f);
}

TEST_F(CamObstructionTest, ItemsThatModifyTheCameraPullItIn)
{
    CameraView v = view_at(0, 0, 0, 1.1f, 0.4f, 2000);
    SceneSector* s = world.sector(big);
    const D3DVECTOR dir = unit(sub(orbit_eye(v), v.focus));
    // The mesh is built around its own origin and placed at this point, 700 along the way. The
    // focus, seen from the mesh, is therefore the negated position. Each actor added below stays
    // in the world, so the last check also runs with the three that must not count.
    const D3DVECTOR at{dir.x * 700, dir.y * 700, dir.z * 700};
    // The item's mesh, in its own space, faces back towards the focus.
    const D3DVECTOR focus_local{-at.x, -at.y, -at.z};
    auto mesh = [&] {
        return make_quads({square_across({0, 0, 0}, dir, 100)}, focus_local, false);
    };

    world.item_actor(s, world.item_def(0, 0), mesh(), at, 150);
    EXPECT_EQ(cam.avoid_obstruction(v, world.scene), 0) << "no ModifyCamera flag";

    world.item_actor(s, 0, mesh(), at, 150);
    EXPECT_EQ(cam.avoid_obstruction(v, world.scene), 0) << "an owner that is no item";

    // The way passes the centre about seven units off (the eye's lift).
    world.item_actor(s, world.item_def(ItemDef::modify_camera, 0), mesh(), at, 1);
    EXPECT_EQ(cam.avoid_obstruction(v, world.scene), 0) << "its sphere is off the way";

    world.item_actor(s, world.item_def(ItemDef::modify_camera, 0), mesh(), at, 150);
    EXPECT_EQ(cam.avoid_obstruction(v, world.scene), 1);
    EXPECT_NEAR(v.distance, 695.0f, 0.5f);
}

TEST_F(CamObstructionTest, ItemsInTheWayFadeAndLeavePicking)
{
    CameraView v = view_at(0, 0, 0, -0.6f, 0.8f, 2000);
    const D3DVECTOR dir = unit(sub(orbit_eye(v), v.focus));
    const D3DVECTOR at{dir.x * 800, dir.y * 800, dir.z * 800};
    auto mesh = [&](bool both) {
        return make_quads({square_across({0, 0, 0}, dir, 100)}, {-at.x, -at.y, -at.z}, both);
    };
    struct Case
    {
        const char* what;
        int32_t percentage;
        bool both_sides;
        uint32_t alpha_after_1, alpha_after_frames; // 300 frames later
        uint8_t shown_after_1;
    };
    // The percentage sets the lowest alpha, 255 * (100 - p) / 100 cut to a whole number: 100 gives
    // 0, 50 gives 127 and 1 gives 252. An item already at 32 is below the last two and stays
    // there, so it fades on only where the limit is 0.
    const Case cases[] = {
        {"100, both tests hit: gone in the first frame", 100, true, 0, 0, 0},
        {"1: starts at 32 and stays (252 is higher)", 1, true, 32, 32, 1},
        {"50, both tests: 127 first, then nothing lower", 50, true, 127, 127, 1},
        {"50, the inner test only: 32, stays", 50, false, 32, 32, 1},
        {"100, the inner test only: 32, then down to nothing", 100, false, 32, 0, 1},
        {"150 from a broken table: as 100", 150, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CamScene w;
        SceneSector* s = w.sector(big);
        Actor& a = w.item_actor(s, w.item_def(0, c.percentage), mesh(c.both_sides), at, 150);
        CameraView u = v;
        EXPECT_EQ(cam.avoid_obstruction(u, w.scene), 0) << "fading pulls nothing in";
        EXPECT_FLOAT_EQ(u.distance, 2000.0f);
        EXPECT_NE(a.get_lod(), 0);
        EXPECT_EQ(a.main_plane->tint >> 24, c.alpha_after_1);
        EXPECT_EQ(a.main_plane->tint & 0x00FFFFFFu, 0x00FFFFFFu);
        EXPECT_EQ(a.shown, c.shown_after_1);
        // The clock is not advanced in this loop, so the fade moves by calls and not by time.
        for (int f = 0; f < 300; ++f) {
            cam.avoid_obstruction(u, w.scene);
        }
        EXPECT_EQ(a.main_plane->tint >> 24, c.alpha_after_frames);
        // An item is hidden exactly when its alpha has come down to 0. At 32 it is still drawn.
        EXPECT_EQ(a.shown, c.alpha_after_frames == 0 ? 0 : 1);
    }

    // An item with no "CanTransparent" stays opaque.
    CamScene w;
    Actor& a = w.item_actor(w.sector(big), w.item_def(0, 0), mesh(true), at, 150);
    cam.avoid_obstruction(v, w.scene);
    EXPECT_EQ(a.get_lod(), 0);
    EXPECT_EQ(a.shown, 1);
}

TEST_F(CamObstructionTest, PoolWaterPullsTheCameraIn)
{
    CameraView v = view_at(0, 0, 0, 0.9f, 0.7f, 1800);
    // The water sectors belong to a scene the camera is not asked about:
    // only the pools lead to them.
    CamScene waters;
    // waters is local to the test and is destroyed before the fixture's destructor runs, which is
    // why the pools are freed by hand at the end. The nearer wall, at 500, belongs to the pool
    // whose box misses the way. Counting it would give 495 in place of 995.
    SceneSector* water = waters.sector(big, wall_on_the_way(v, 1000));
    SceneSector* other = waters.sector(big, wall_on_the_way(v, 500));
    world.sector(big);

    pool_with_water(water, {{-3000, -3000, -3000}, {3000, 3000, 3000}});
    pool_with_water(other, {{-9000, -9000, -9000}, {-8000, -8000, -8000}});
    pool_sys.add_pool(0, 0, 0); // no water at all
    EXPECT_EQ(cam.avoid_obstruction(v, world.scene), 1);
    EXPECT_NEAR(v.distance, 995.0f, 0.5f) << "the pool off the way is skipped";
    pool_sys.free(); // before their scene goes
}

TEST_F(CamObstructionTest, NothingAllocatesFrameByFrame)
{
    CameraView v = view_at(0, 0, 0, 0.5f, 0.6f, 1500);
    // The room is wider than the view is long, so its walls are tested but stop nothing.
    SceneSector* s = world.sector(big, make_room({0, 0, 0}, 5000));
    const D3DVECTOR dir = unit(sub(orbit_eye(v), v.focus));
    // Twenty items from 100 to 860 along the way, set 30 to the side with a radius of 60 so that
    // the line still crosses their spheres. They carry the flag and a percentage, which puts both
    // the pull-in and the fading on the measured path.
    for (int i = 0; i < 20; ++i) {
        const float d = 100.0f + 40.0f * static_cast<float>(i);
        world.item_actor(
            s, world.item_def(ItemDef::modify_camera, 40),
            make_quads({square_across({0, 0, 0}, dir, 50)}, {-dir.x, -dir.y, -dir.z}, true),
            {dir.x * d + 30, dir.y * d, dir.z * d}, 60);
    }
    for (int i = 0; i < 3; ++i) {
        world.sector({{-100 + 50.0f * i, -100, -100}, {100, 100, 100}});
    }
    auto frame = [&] {
        // A copy, because the call shortens the view it is given and the next frame has to start
        // from the full distance again.
        CameraView u = v;
        cam.mode = CamMan::mode_instant;
        cam.avoid_obstruction(u, world.scene);
        cam.mode = CamMan::mode_eased;
        cam.start_transition();
        clock.advance(16);
        cam.update();
    };
    // The first query builds the scene's box tree, which may allocate. One frame before the count
    // starts keeps that out of the result.
    frame(); // warm-up
    alloc_count::start();
    for (int i = 0; i < 50; ++i) {
        frame();
    }
    EXPECT_EQ(alloc_count::stop(), 0);
}
