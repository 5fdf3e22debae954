// The item definitions' model cache: levels loaded at once and by polling,
// their model entries and shared animation entries, the ring of last uses,
// releases in the middle of a load, and models that do not load.
#include "ItemModelFixture.h"

#include "en3d/ActorDef.h"
#include "en3d/Model.h"

namespace {

using item_model_test::ItemModelTest;

class ItemModelCacheTest : public ItemModelTest
{};

TEST_F(ItemModelCacheTest, LevelsNameTheirModelFilesBesideTheCode)
{
    struct Case
    {
        const char* code;
        int32_t item_number;
        int32_t level;
        const char* slot_name; // the model entry's key
    };
    const Case cases[] = {
        {"DEMO\\BED01", 5, 1, "ITEM\\DEMO\\BOX"},
        {"A\\B\\LAMP", 5, 1, "ITEM\\A\\B\\BOX"},
        {"PLAIN", 5, 1, "ITEM\\BOX"},
        {"PACK\\CHAIR", 12000, 1, "USERDATA\\PACK\\BOX"},
        // Without a file of its own a level shows the main model.
        {"DEMO\\BED01", 5, 0, "ITEM\\DEMO\\STRIP"},
        {"DEMO\\BED01", 5, 2, "ITEM\\DEMO\\STRIP"},
        {"DEMO\\BED01", 5, 4, "ITEM\\DEMO\\STRIP"},
        {"DEMO\\BED01", 5, 9, "ITEM\\DEMO\\STRIP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " level " + std::to_string(c.level));
        const int32_t d =
            add_def(c.code, "STRIP.AM1", {{"BOX.SMO", nullptr}, {"", nullptr}}, c.item_number);
        const int32_t entry = def(d).model_entry(c.level);
        ASSERT_NE(entry, 0);
        EXPECT_EQ(slot(entry).name, c.slot_name);
    }
    EXPECT_EQ(def(add_def("NOMODEL", nullptr)).model_entry(0), 0);
}

// The same definition state after a load at once and after a request
// polled to its end, and nothing held after the release.
TEST_F(ItemModelCacheTest, AtOnceAndPolledLoadsEndAlike)
{
    for (const char* model : {"BOX.SMO", "STRIP.AM1"}) {
        SCOPED_TRACE(model);
        const int32_t now = add_def("DEMO\\NOW", model);
        const int32_t polled = add_def("DEMO\\POLLED", model);
        EXPECT_EQ(def(now).load_model(0), 1);
        EXPECT_EQ(def(polled).request_model(0), 1);
        EXPECT_FALSE(def(polled).model_ready(0));
        poll_until_ready(def(polled), 0);
        for (int32_t d : {now, polled}) {
            EXPECT_TRUE(def(d).model_ready(0));
            EXPECT_TRUE(def(d).model_loaded(0));
            EXPECT_EQ(+def(d).level_uses[0], 1);
            EXPECT_EQ(+def(d).effects_uses, 1);
        }
        const int32_t entry = def(now).model_entry(0);
        EXPECT_EQ(def(polled).model_entry(0), entry);
        const int32_t anim = def(now).level_anim_entries[0];
        EXPECT_EQ(+def(polled).level_anim_entries[0], anim);
        const bool animated = std::string(model) == "STRIP.AM1";
        EXPECT_EQ(anim != 0, animated);
        if (animated) {
            ASSERT_NE(slot(entry).def->anim, nullptr);
            EXPECT_EQ(slot(entry).def->anim, anim_res.get_slot(anim)->def.get());
        }
        EXPECT_EQ(def(now).release_model(0), 0);
        EXPECT_EQ(def(polled).release_model(0), 0);
        EXPECT_EQ(+def(now).effects_uses, 0);
        EXPECT_EQ(model_refs(entry), 0);
        EXPECT_FALSE(slot(entry).def);
        if (animated) {
            EXPECT_EQ(anim_refs(anim), 0);
            // The entry stays with the level for its next load.
            EXPECT_EQ(+def(now).level_anim_entries[0], anim);
        }
    }
}

TEST_F(ItemModelCacheTest, LevelsShowingOneModelShareItsAnimation)
{
    const int32_t d =
        add_def("DEMO\\STRIP01", "STRIP.AM1", {{"BOX.SMO", nullptr}, {"STRIP.AM1", nullptr}});
    ItemDef& r = def(d);
    r.load_model(0);
    r.load_model(2);
    r.load_model(1);
    r.load_model(4); // no file of its own: the main model
    EXPECT_NE(+r.level_anim_entries[0], 0);
    EXPECT_EQ(+r.level_anim_entries[2], +r.level_anim_entries[0]);
    EXPECT_EQ(+r.level_anim_entries[4], +r.level_anim_entries[0]);
    EXPECT_EQ(+r.level_anim_entries[1], 0) << "a static model has no animation";
    EXPECT_EQ(anim_res.count(), 1);
    EXPECT_EQ(+r.effects_uses, 4);
    for (int32_t level : {0, 1, 2, 4}) {
        r.release_model(level);
    }
    EXPECT_EQ(anim_refs(r.level_anim_entries[0]), 0);
    EXPECT_EQ(model_refs(r.model_entry(0)), 0);
    EXPECT_EQ(model_refs(r.model_entry(1)), 0);
}

// The animation of a level: the one given with it, or the model's own
// name, in the model folder's ANIM\ (the model folder alone for user data).
TEST_F(ItemModelCacheTest, AnimationEntriesAreNamedByLevelAndOwner)
{
    struct Case
    {
        int32_t item_number;
        int32_t level;
        const char* folder;
        const char* name;
    };
    const Case cases[] = {
        {5, 0, "ITEM\\DEMO\\ANIM\\", "STRIP"},
        {5, 1, "ITEM\\DEMO\\ANIM\\", "Sway"},
        {12000, 0, "USERDATA\\", "STRIP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        anim_res.free();
        const int32_t d =
            add_def("DEMO\\SWAY", "STRIP.AM1", {{"strip.am1", "Sway"}}, c.item_number);
        // Level 1 shows the main model under another spelling of its file:
        // one model entry, but the level names an animation of its own.
        ItemDef& r = def(d);
        const int32_t entry = r.level_anim_entry(c.level);
        ASSERT_NE(entry, 0);
        EXPECT_STREQ(anim_res.get_slot(entry)->folder, c.folder);
        EXPECT_STREQ(anim_res.get_slot(entry)->name, c.name);
        EXPECT_EQ(r.level_anim_entry(c.level), entry) << "found again, not made twice";
    }
}

TEST_F(ItemModelCacheTest, TheLastUseWaitsInTheRingFor128Others)
{
    const int32_t first = add_def("DEMO\\FIRST", "BOX.SMO");
    std::vector<int32_t> others;
    for (int i = 0; i < ItemRes::keep_size; ++i) {
        others.push_back(add_def(("DEMO\\OTHER" + std::to_string(i)).c_str(), "BOX.SMO"));
    }
    const int32_t box = def(first).model_entry(0);

    // Two uses: the first goes back at once, the last into the ring.
    def(first).load_model(0);
    def(first).load_model(0);
    EXPECT_EQ(item_res.release_model(first, 0), 1);
    EXPECT_EQ(+def(first).level_uses[0], 1);
    EXPECT_EQ(item_res.keep_next, 0);
    EXPECT_EQ(item_res.release_model(first, 0), 1);
    EXPECT_EQ(item_res.keep_next, 1);
    EXPECT_EQ(item_res.keep_ring[0].definition, first);
    EXPECT_EQ(+def(first).level_uses[0], 1) << "kept loaded";
    EXPECT_TRUE(def(first).model_loaded(0));

    for (size_t i = 0; i + 1 < others.size(); ++i) {
        def(others[i]).load_model(0);
        item_res.release_model(others[i], 0);
    }
    EXPECT_EQ(+def(first).level_uses[0], 1) << "127 later last uses leave it";
    def(others.back()).load_model(0);
    item_res.release_model(others.back(), 0);
    EXPECT_EQ(+def(first).level_uses[0], 0) << "the 128th pushes it out";
    EXPECT_EQ(+def(first).effects_uses, 0);
    EXPECT_EQ(item_res.keep_ring[0].definition, others.back());
    EXPECT_EQ(model_refs(box), ItemRes::keep_size);

    // Unloading the table gives back every use the ring holds.
    item_res.unload();
    EXPECT_EQ(model_refs(box), 0);
    EXPECT_FALSE(slot(box).def);
    EXPECT_EQ(item_res.keep_next, 0);
}

// A request given back before its load has ended leaves nothing held,
// whichever stage the load had reached.
TEST_F(ItemModelCacheTest, ReleasingAPendingLoadAbandonsIt)
{
    const int32_t d = add_def("DEMO\\STRIP02", "STRIP.AM1");
    ItemDef& r = def(d);
    const int32_t entry = r.model_entry(0);
    const int32_t anim = r.level_anim_entry(0);
    for (uint8_t stop : {1, 2, 5, 6}) {
        SCOPED_TRACE(int(stop));
        r.request_model(0);
        for (int i = 0; i < 100000 && r.level_states[0] != stop; ++i) {
            r.poll_models();
        }
        ASSERT_EQ(+r.level_states[0], stop);
        EXPECT_EQ(r.release_model(0), 0);
        EXPECT_EQ(+r.level_states[0], 0);
        EXPECT_EQ(+r.effects_state, 0);
        EXPECT_EQ(+r.effects_uses, 0);
        EXPECT_EQ(model_refs(entry), 0);
        EXPECT_EQ(anim_refs(anim), 0);
        EXPECT_FALSE(slot(entry).def);
        EXPECT_TRUE(model_res.is_idle(entry));
    }
}

TEST_F(ItemModelCacheTest, ALoadAtOnceFinishesThePendingOneFirst)
{
    ItemDef& r = def(add_def("DEMO\\STRIP03", "STRIP.AM1"));
    r.request_model(0);
    r.poll_models();
    ASSERT_NE(+r.level_states[0], 0);
    EXPECT_EQ(r.load_model(0), 2);
    EXPECT_TRUE(r.model_ready(0));
    EXPECT_TRUE(r.model_loaded(0));
    EXPECT_EQ(model_refs(r.model_entry(0)), 1);
    r.release_model(0);
    EXPECT_EQ(r.release_model(0), 0);
    EXPECT_EQ(model_refs(r.model_entry(0)), 0);
}

TEST_F(ItemModelCacheTest, UsesAreCountedOnceAndGivenBackOnce)
{
    ItemDef& r = def(add_def("DEMO\\BOX01", "BOX.SMO"));
    // A level outside 0..4 counts as the main level.
    EXPECT_EQ(r.load_model(7), 1);
    EXPECT_EQ(+r.level_uses[0], 1);
    EXPECT_EQ(r.release_model(7), 0);
    // Nothing held: a further release changes nothing.
    EXPECT_EQ(r.release_model(0), 0);
    EXPECT_EQ(+r.level_uses[0], 0);
    EXPECT_EQ(+r.effects_uses, 0);
    EXPECT_EQ(item_res.release_model(r.head.number, 0), 0);
    EXPECT_EQ(item_res.release_model(999, 0), 0) << "no such definition";
    EXPECT_EQ(item_res.keep_next, 0);
}

// A model that does not load ends its load all the same: the level is
// ready without a model, and the definition's failure is written once. (A
// missing file ends the program in the model reader.)
TEST_F(ItemModelCacheTest, AModelThatDoesNotLoadEndsItsLoad)
{
    std::filesystem::path bad = "ITEM/DEMO/BAD.SMO";
    std::FILE* f = std::fopen(bad.c_str(), "wb");
    std::fputs("not a model", f);
    std::fclose(f);
    struct Case
    {
        const char* code;
        const char* file;
        bool polled;
    };
    const Case cases[] = {
        {"DEMO\\BAD1", "BAD.SMO", false},
        {"DEMO\\BAD2", "BAD.SMO", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        item_model_test::boxes.clear();
        ItemDef& r = def(add_def(c.code, c.file));
        testing::internal::CaptureStderr();
        if (c.polled) {
            r.request_model(0);
            poll_until_ready(r, 0);
        } else {
            EXPECT_EQ(r.load_model(0), 1);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(r.model_ready(0));
        EXPECT_FALSE(r.model_loaded(0));
        size_t lines = 0;
        for (size_t at = err.find("did not load"); at != std::string::npos;
             at = err.find("did not load", at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, 1u) << err;
        EXPECT_NE(err.find(r.head.name), std::string::npos) << err;
        EXPECT_EQ(r.release_model(0), 0);
        EXPECT_EQ(model_refs(r.model_entry(0)), 0);
    }
    // No model at all: nothing to load, ready at once.
    ItemDef& none = def(add_def("DEMO\\NOTHING", nullptr));
    EXPECT_EQ(none.request_model(0), 1);
    poll_until_ready(none, 0);
    EXPECT_FALSE(none.model_loaded(0));
    EXPECT_EQ(none.release_model(0), 0);
}

} // namespace
