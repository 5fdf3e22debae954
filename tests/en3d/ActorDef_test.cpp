// Actor definitions on the demo pack's models: loads at once and stepwise,
// the kind selector, bone binding, the texture-transform look-up, destroy,
// and the shared-definition table.
#include "ActorTestKit.h"
#include "AnimTestFiles.h"
#include "en/services/EffectServices.h"
#include "en3d/AnimDef.h"
#include "en3d/BoneTree.h"
#include "en3d/Model.h"
#include "en3d/ModelDefaults.h"
#include "en3d/SceneServices3d.h"
#include "ilib/AsyncFile.h"
#include "ilib/ErrorHandler.h"
#include "ilib/StringPool.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

using namespace actor_test;

namespace {

const std::string models = std::string(TAVRIN_DEMO_PACK_DIR) + "/MODEL/";
const std::string anims = std::string(TAVRIN_DEMO_PACK_DIR) + "/ANIM/";
// Counts calls to the error handler's before_box hook, so a test can tell that a failure was
// reported. At file scope the captureless lambda in SetUp can reach it.
int boxes_shown = 0;

// Runs each test with file reading, the bone-name table and a recording effect service in place.
// Definitions can then load from disk, either in one call or step by step, and their look-ups can
// be counted.
class ActorDefTest : public ActorTest
{
protected:
    ServiceLog log;
    // Must stay declared after log, because it is built with a reference to it. It also takes the
    // effect services in force at construction, before SetUp installs this recorder in their
    // place.
    RecordingEffectServices effects{log, effect_services()};
    TempDir dir;

    void SetUp() override
    {
        ActorTest::SetUp();
        model_defaults = {1000.0f, 4000, 1};
        async_io.mode = 0;
        async_io.init();
        scene_services_3d.bone_names_init();
        install_effect_services(&effects);
        boxes_shown = 0;
        error_handler.before_box = [] { ++boxes_shown; };
    }
    void TearDown() override
    {
        error_handler.before_box = nullptr;
        // The recorder is a member of this fixture, so the global pointer to it has to go before
        // the fixture is destroyed. The same holds for the hook above, which would otherwise keep
        // counting in later tests.
        install_effect_services(nullptr);
        scene_services_3d.bone_names_free();
        async_io.shutdown();
        async_io.mode = -1;
        ActorTest::TearDown();
    }

    // Plays the part of the game loop for a stepwise load. The limit turns a load that never
    // finishes into a failed expectation instead of a hang, and a definition with nothing pending
    // takes no step.
    static void run_load(ActorDef& d)
    {
        for (int i = 0; i < 100000 && !d.load_done(); ++i) {
            d.load_step();
        }
    }
    int textran_lookups() const { return log.count("effect.textran_find_record"); }
};

TEST_F(ActorDefTest, StaticModelAtOnceAndStepwise)
{
    for (bool stepwise : {false, true}) {
        SCOPED_TRACE(stepwise);
        ActorDef d;
        if (stepwise) {
            d.start_load(models.c_str(), "BOX", 0, nullptr, nullptr, 0);
            // start_load() only sets the load going: the state is already that of reading the
            // model, while loaded stays 0 until the steps have run.
            EXPECT_EQ(d.load_state, ActorDef::state_model);
            EXPECT_EQ(d.loaded, 0);
            run_load(d);
        } else {
            d.load(models.c_str(), "BOX", 0, nullptr, nullptr, 0);
        }
        EXPECT_EQ(d.loaded, 1);
        ASSERT_NE(d.model, nullptr);
        EXPECT_EQ(d.model->kind, Model::kind_static);
        EXPECT_NE(d.model->plane, nullptr);
        EXPECT_EQ(d.bone_map, nullptr);
        EXPECT_EQ(d.textran_index, -1); // the null services know no record
        // Loading again changes nothing.
        Model* m = d.model;
        d.load(models.c_str(), "BOX", 0, nullptr, nullptr, 0);
        // No run_load() follows, so load_done() below also proves that start_load() on a loaded
        // definition leaves no new load pending.
        d.start_load(models.c_str(), "BOX", 0, nullptr, nullptr, 0);
        EXPECT_EQ(d.model, m);
        EXPECT_TRUE(d.load_done());
    }
}

TEST_F(ActorDefTest, LoadAtOnceFinishesARunningStepwiseLoadFirst)
{
    ActorDef d;
    d.start_load(models.c_str(), "BOX", 0, nullptr, nullptr, 0);
    // Taken before any step has run. The comparison at the end shows that load() completes the
    // model the stepwise load began and does not put a second one in its place.
    Model* m = d.model;
    d.load(models.c_str(), "BOX", 0, nullptr, nullptr, 0);
    EXPECT_TRUE(d.load_done());
    EXPECT_EQ(d.loaded, 1);
    EXPECT_EQ(d.model, m);
}

TEST_F(ActorDefTest, AnimatedModelBindsItsBonesAtOnceAndStepwise)
{
    // Declared outside the loop so that it outlives each definition, which keeps a plain pointer
    // to it in d.anim.
    AnimDef anim;
    anim.load(anims.c_str(), "STRIP", false);
    ASSERT_EQ(anim.level, 2);
    for (bool stepwise : {false, true}) {
        SCOPED_TRACE(stepwise);
        ActorDef d;
        if (stepwise) {
            d.start_load(models.c_str(), "STRIP", 0, "STRIP", &anim, 0);
            // The bone file is held from start_load() until the steps have used it up. A pointer
            // still set after the load would mean the file was never let go.
            EXPECT_NE(d.bone_file, nullptr);
            run_load(d);
            EXPECT_EQ(d.bone_file, nullptr);
        } else {
            d.load(models.c_str(), "STRIP", 0, "STRIP", &anim, 0);
        }
        ASSERT_EQ(d.loaded, 1);
        EXPECT_EQ(d.anim, &anim);
        EXPECT_EQ(d.model->kind, Model::kind_skinned);
        ASSERT_NE(d.model->bone_tree, nullptr);
        EXPECT_EQ(d.model->bone_tree->count, 2);
        EXPECT_EQ(d.model->bones_linked, 1);
        // The pack's bones are named alike: no re-indexing.
        EXPECT_EQ(d.bone_map, nullptr);
    }
}

TEST_F(ActorDefTest, MissingBoneFileTakesTheAnimationsTree)
{
    AnimDef anim;
    anim.load(anims.c_str(), "STRIP", false);
    // Only the model file is copied. With no LONE.AM3 beside it, the skeleton can come from
    // nowhere but the animation passed in.
    std::filesystem::copy_file(models + "STRIP.AM1", dir / "LONE.AM1");
    for (bool stepwise : {false, true}) {
        SCOPED_TRACE(stepwise);
        ActorDef d;
        const std::string folder = dir.path() + "/";
        if (stepwise) {
            d.start_load(folder.c_str(), "LONE", 0, "x", &anim, 0);
            EXPECT_EQ(d.bone_file, nullptr);
            run_load(d);
        } else {
            d.load(folder.c_str(), "LONE", 0, "x", &anim, 0);
        }
        ASSERT_EQ(d.loaded, 1);
        ASSERT_NE(d.model->bone_tree, nullptr);
        EXPECT_EQ(d.model->bone_tree->count, anim.bones->count);
    }
}

TEST_F(ActorDefTest, BoneTreeOfAnotherSizeIsRefusedAndTheLoadStillEnds)
{
    ActorDef d;
    d.load(models.c_str(), "BOX", 0, nullptr, nullptr, 0);
    AnimDef anim; // a tree of three bones against a one-frame plane
    // Built by hand instead of loaded, to get a bone count that no plane here matches: three bones
    // against the single frame of the box.
    anim.level = 2;
    anim.bones = new BoneTree;
    anim.bones->create(3);
    EXPECT_EQ(d.attach_bones_from(nullptr, &anim), 0);
    EXPECT_EQ(d.model->bone_tree, nullptr);
    // Here both sources are missing: the empty folder has no such bone file and there is no
    // animation to fall back on. The answer is the same 0 as for a tree of the wrong size.
    EXPECT_EQ(d.attach_bones(dir.path().c_str(), "NONE", nullptr), 0);
    // The test allocated this tree itself, so it frees it and puts the animation back to its empty
    // state before the destructor runs.
    delete anim.bones;
    anim.bones = nullptr;
    anim.level = 0;
}

TEST_F(ActorDefTest, KindSelectorPicksTheFile)
{
    // A sprite name is matched whole: ".SPRX" asks for the animated file.
    std::filesystem::copy_file(models + "BOX.SMO", dir / "K.SMO");
    // Both files share the stem K, so nothing but the selector can decide which is opened. The box
    // has one frame and the strip two, which lets the frame count confirm the choice independently
    // of the model's kind.
    std::filesystem::copy_file(models + "STRIP.AM1", dir / "K.AM1");
    const struct
    {
        const char* selector;
        int16_t kind;
        int32_t frames;
    } cases[] = {{nullptr, Model::kind_static, 1},
                 {".SPRX", Model::kind_skinned, 2},
                 {"walk", Model::kind_skinned, 2}};
    const std::string folder = dir.path() + "/";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector ? c.selector : "none");
        ActorDef d;
        d.load(folder.c_str(), "K", 0, c.selector, nullptr, 0);
        EXPECT_EQ(d.loaded, 1);
        ASSERT_NE(d.model, nullptr);
        EXPECT_EQ(d.model->loaded, 1);
        EXPECT_EQ(d.model->kind, c.kind);
        EXPECT_EQ(d.model->plane->frame_count, c.frames);
        EXPECT_EQ(d.model->bone_tree, nullptr); // no animation to bind to
    }
}

TEST_F(ActorDefTest, FailedStepwiseLoadReportsAndCanBeLoadedAgain)
{
    dir.write("BAD.SMO", "xx");
    const std::string folder = dir.path() + "/";
    ActorDef d;
    d.start_load(folder.c_str(), "BAD", 0, nullptr, nullptr, 0);
    run_load(d);
    // One box for the whole load, however many steps were taken: the failure is reported once and
    // not again by later steps.
    EXPECT_EQ(boxes_shown, 1); // "Error loading 3D Model : ..."
    EXPECT_EQ(d.loaded, 0);
    // A failed stepwise load drops its model and ends idle with loaded at 0. That is what lets the
    // second start_load() below begin afresh on the same definition.
    EXPECT_EQ(d.model, nullptr);
    EXPECT_TRUE(d.load_done());
    std::filesystem::copy_file(models + "BOX.SMO", dir / "BAD.SMO",
                               std::filesystem::copy_options::overwrite_existing);
    d.start_load(folder.c_str(), "BAD", 0, nullptr, nullptr, 0);
    run_load(d);
    EXPECT_EQ(d.loaded, 1);
}

// A model file that is refused still gets the bones its bone file gives (the
// load at once binds them whatever the model reader said); the definition
// and its model give back all of it, as the sanitizers' leak check sees.
TEST_F(ActorDefTest, ARefusedModelGivesBackTheBonesItWasGiven)
{
    AnimDef anim;
    anim.load(anims.c_str(), "STRIP", false);
    dir.write("BAD.AM1", "xx");
    std::filesystem::copy_file(models + "STRIP.AM3", dir / "BAD.AM3");
    const std::string folder = dir.path() + "/";
    ActorDef d;
    d.load(folder.c_str(), "BAD", 0, "BAD", &anim, 0);
    // The definition counts as loaded although its model does not. After load(), the model's own
    // loaded field is what tells whether the file was accepted; the stepwise path leaves no model
    // at all in this case.
    EXPECT_EQ(d.loaded, 1);
    ASSERT_NE(d.model, nullptr);
    EXPECT_EQ(d.model->loaded, 0);
    EXPECT_NE(d.model->bone_tree, nullptr);
    d.destroy();
    EXPECT_EQ(d.model, nullptr);
}

TEST_F(ActorDefTest, CancelAndDestroyLeaveNothingRunning)
{
    ActorDef d;
    d.destroy(); // never loaded: nothing to do
    EXPECT_EQ(d.loaded, 0);
    AnimDef anim;
    anim.load(anims.c_str(), "STRIP", false);
    d.start_load(models.c_str(), "STRIP", 0, "STRIP", &anim, 0);
    // Cancelled before the first step, while both the model and the bone file are held; the checks
    // below want both given back. The load() after them shows that the definition can be used
    // again.
    d.cancel_load();
    EXPECT_TRUE(d.load_done());
    EXPECT_EQ(d.model, nullptr);
    EXPECT_EQ(d.bone_file, nullptr);
    d.load(models.c_str(), "BOX", 0, nullptr, nullptr, 0);
    // Adds the batch planes and matrices to what the definition holds, so that destroy() has more
    // than the model to give back.
    d.build_batches();
    EXPECT_NE(d.batch_plane[0], nullptr);
    d.destroy();
    EXPECT_EQ(d.loaded, 0);
    EXPECT_EQ(d.model, nullptr);
    EXPECT_EQ(d.batch_plane[0], nullptr);
    EXPECT_EQ(d.batch_matrices, nullptr);
    EXPECT_EQ(d.batches_built, 0);
}

// The animation's skeleton names the strip's two bones the other way round,
// so the model re-maps them, and its track file keys five bones: the tracks
// past the skeleton have no bone and pose nothing, while the two it names
// bend the strip as the pack's own animation does.
TEST_F(ActorDefTest, TracksBeyondTheAnimationsSkeletonAreSkippedWhenDrawn)
{
    // The keys for bones 0 and 1 are the bend itself. Track 4 turns about z and moves to 9, 9, 9,
    // values that would stand out at once if it posed any frame.
    const std::string folder = anim_test::write_recipe(
        dir, "WIDE",
        "bone 0 bip01 spine1\nbone 1 bip01\nchild 1 0\nanim 0 0 1000 Bend\n"
        "key 0 0 1 0 0 0 0 0 1\nkey 0 1000 1 0 0 90 0 0 1\nkey 1 0 0 0 1 0 0 0 0\n"
        "key 1 1000 0 0 1 0 0 0 0\nkey 4 0 0 0 1 45 9 9 9\nkey 4 1000 0 0 1 90 9 9 9\n");
    AnimDef anim;
    anim.set_source(folder.c_str(), "WIDE");
    for (int i = 0; i < 100000 && !anim.is_idle(); ++i) {
        anim.load_step();
    }
    ASSERT_EQ(anim.level, 2);
    ASSERT_NE(anim.bones, nullptr);
    ASSERT_EQ(anim.bones->count, 2);
    // The highest bone keyed is 4, so there are 4 + 1 = 5 tracks against a skeleton of 2. Tracks 2
    // to 4 are the ones without a bone.
    ASSERT_EQ(anim.tracks.size(), 5u);
    ActorDef d;
    d.start_load(models.c_str(), "STRIP", 0, "WIDE", &anim, 0);
    run_load(d);
    ASSERT_EQ(d.loaded, 1);
    ASSERT_NE(d.bone_map, nullptr);
    ASSERT_EQ(d.bone_map_size, 2);
    // The strip's bones are bip01, then spine1, and the recipe lists them as spine1, then bip01.
    // Index 0 therefore pairs with 1, and 1 with 0.
    EXPECT_EQ(d.bone_map[0], 1);
    EXPECT_EQ(d.bone_map[1], 0);

    Actor& a = actor(&d);
    game_sys.total_game_time = 1000;
    a.attach_anim(&anim, "Bend", 1000, 0, 0, 0);
    game_sys.total_game_time = 2000; // the end of the bend
    Plane** list = nullptr;
    int count = 0;
    Frame* f = nullptr;
    // The clock was moved after attach_anim(), so the pose for time 2000 can only come from this
    // call. The frames must not be read before it.
    a.collect(camera, 1, list, count, f);
    ASSERT_EQ(count, 1);
    ASSERT_EQ(a.main_plane->frame_count, 2);
    AnimKey root, tip;
    root.set_from_matrix(0, a.main_plane->frames[0].local);
    tip.set_from_matrix(0, a.main_plane->frames[1].local);
    expect_near(root.translation, 0, 0, 0);
    // The recipe's bone 0 is the tip and carries the offset 0, 0, 1, yet it arrives in the model's
    // frame 1. Without the re-mapping the root would have it instead.
    expect_near(tip.translation, 0, 0, 1);
    // The tip turned a quarter about x: its y axis now lies along z.
    EXPECT_NEAR(std::fabs(a.main_plane->frames[1].local._23), 1.0f, 1e-4f);
    d.destroy();
}

TEST_F(ActorDefTest, TextureTransformIsLookedUpOnce)
{
    ActorDef d;
    d.load(models.c_str(), "BOX", 0, nullptr, nullptr, 0);
    EXPECT_EQ(d.textran_index, -1);
    const int after_load = textran_lookups();
    // The load has already asked once and found nothing. The explicit call below must not ask
    // again, so a miss is remembered too, even though the index stays at -1.
    EXPECT_EQ(after_load, 1);
    d.lookup_texture_transform();
    EXPECT_EQ(textran_lookups(), after_load);
    EXPECT_EQ(d.textran_index, -1);
}

TEST_F(ActorDefTest, CreateFromPlaneOnlyOnce)
{
    ActorDef d;
    Plane* p = plane_test::make_plane(1, 3, 1, 1);
    const float sphere[4] = {1, 2, 3, 4};
    // The model takes over the plane, which is why p is never freed here.
    d.create_from_plane(p, sphere);
    EXPECT_EQ(d.loaded, 1);
    EXPECT_EQ(d.model->plane, p);
    EXPECT_FLOAT_EQ(d.model->sphere[3], 4.0f);
    Model* m = d.model;
    // The second call is refused, so this plane stays with the caller and the unique_ptr frees it.
    // Had the definition taken it as well, it would be freed twice.
    std::unique_ptr<Plane> other(plane_test::make_plane(1, 3, 1, 1));
    d.create_from_plane(other.get(), sphere);
    EXPECT_EQ(d.model, m);
    EXPECT_EQ(d.model->plane, p);
}

// ---- the shared-definition table

TEST(NamePairMapTest, PairsAreKeptOnceAndFoundByBothNames)
{
    StringPool pool;
    pool.init();
    NamePairMap map;
    map.init(&pool);
    // Enough entries that a broken order would lose some in the search.
    const char* models[] = {"chair", "table", "lamp", "bed", "door", "sofa", "tv", "plant"};
    const char* anims[] = {"", "idle", "walk"};
    for (const char* m : models) {
        for (const char* a : anims) {
            EXPECT_TRUE(map.add(m, a)) << m << a;
        }
    }
    EXPECT_FALSE(map.add("lamp", "walk"));
    EXPECT_EQ(map.count(), 24u);
    for (const char* m : models) {
        for (const char* a : anims) {
            DefEntry* e = nullptr;
            ASSERT_TRUE(map.find(m, a, &e)) << m << a;
            EXPECT_STREQ(e->model_name, m);
            EXPECT_STREQ(e->anim_name, *a ? a : nullptr); // no animation: no name
            // Adding a pair is not using it: the count only moves with acquire() and release().
            EXPECT_EQ(e->use_count, 0);
        }
    }
    const uint32_t interned = pool.count();
    // Starts as a pointer that is not null, so the null afterwards proves that find() writes its
    // result on a miss too.
    DefEntry* e = reinterpret_cast<DefEntry*>(1);
    EXPECT_FALSE(map.find("never", "idle", &e));
    EXPECT_EQ(e, nullptr);
    // The model name is in the table and only the animation name is not; half a pair is no match.
    EXPECT_FALSE(map.find("lamp", "run", &e));
    EXPECT_EQ(pool.count(), interned); // a look-up interns nothing
    map.free();
    EXPECT_EQ(map.count(), 0u);
    EXPECT_FALSE(map.add("x", "y")); // freed: no pool until init
    pool.free();
}

TEST(NamePairMapTest, CompareIsAConsistentThreeWayOrder)
{
    // Names far apart in memory: their distance does not fit an int.
    static char low[] = "a";
    auto* high = new char[2]{'b', 0};
    DefEntry x, y;
    x.model_name = low;
    y.model_name = high;
    x.anim_name = y.anim_name = low;
    DefEntry* px = &x;
    DefEntry* py = &y;
    // The arguments are pointers to entry pointers, as a qsort-style sort over an array of entries
    // passes them. A difference of addresses cut down to an int could lose its sign or become 0,
    // hence the checks for non-zero and for opposite signs.
    const int xy = NamePairMap::compare(&px, &py);
    const int yx = NamePairMap::compare(&py, &px);
    EXPECT_NE(xy, 0);
    EXPECT_EQ(xy, -yx);
    EXPECT_EQ(NamePairMap::compare(&px, &px), 0);
    // Emptied while the names are still valid, since y refers to the array freed below.
    x.clear();
    y.clear();
    delete[] high;
}

TEST(DefEntryTest, ReleaseBelowZeroAndWithoutNamesChangesNothing)
{
    DefEntry e;
    e.release();
    EXPECT_EQ(e.use_count, 0);
    // The use is counted even though there was nothing to load, so it still needs its matching
    // release().
    EXPECT_EQ(e.acquire(), 1); // no model name: nothing loaded
    EXPECT_EQ(e.def, nullptr);
    e.release();
    EXPECT_EQ(e.use_count, 0);
}

} // namespace
