// The model resource: registrations and their names, the "MODEL" and
// "MORPH" rows, the load parameters, and loads of the demo pack's models
// at once and stepwise, with the texture effect named like the file and
// releases in the middle of a load.
#include "FxResPack.h"

#include "enfx/AnimGrp.h"
#include "enfx/ResWait.h"

#include "en3d/ActorDef.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "ilib/Misc.h"

namespace {

using fxres_test::FxResPackTest;
using fxres_test::pad;

// The tables are written before the model resource starts, so both "MODEL" rows already hold slots
// 1 and 2 when a test body runs, and a test that registers further files gets slots beyond them.
// The "HUM" table is empty: the group "human" exists by name but has no members.
class ModelResTest : public FxResPackTest
{
protected:
    void SetUp() override
    {
        FxResPackTest::SetUp();
        // The rows are fixed-width text, so a value's column decides its meaning. A "MODEL" row is
        // 32 + 32 + 1 + 32 = 97 characters: name, file, kind letter, group name. Crate's text
        // stops after the kind letter and so names no group. A "MORPH" row is four columns of 32,
        // 128 in all.
        write_set({{"MODEL",
                    97,
                    {pad("Crate", 32) + pad("BOX", 32) + "S",
                     pad("Walker", 32) + pad("STRIP", 32) + "A" + pad("human", 32)}},
                   {"MORPH",
                    128,
                    {pad("face01", 32) + pad("FACE", 32) + pad("FACE", 32) + pad("", 32),
                     pad("face01", 32) + pad("FACE2", 32) + pad("B", 32) + pad("SMILE", 32),
                     pad("Alpha", 32) + pad("X", 32)}},
                   {"ANIMATE", 44, {pad("human", 32) + pad("HUM", 8)}},
                   {"HUM", 221, {}}});
        model_res.init();
    }

    // Drives a load begun with add_ref to its end. The limit on the rounds turns a load that never
    // finishes into a failure instead of a hang. The ASSERT leaves just this helper, not the
    // calling test, so callers still have to check the definition before they use it.
    void step_until_idle(int32_t slot)
    {
        for (int i = 0; i < 100000 && !model_res.is_idle(slot); ++i) {
            res_wait::nap(1);
            model_res.load_step(slot);
        }
        ASSERT_TRUE(model_res.is_idle(slot));
    }
};

TEST_F(ModelResTest, RegistrationsNameTheirSlots)
{
    struct Case
    {
        const char* folder;
        const char* path;
        const char* name;
        const char* file;
        const char* in;
        char kind;
    };
    const Case cases[] = {
        {"MODEL\\", "chairs\\chair01.SMO", "MODEL\\chairs\\chair01", "chair01", "MODEL\\chairs\\",
         'S'},
        {"MODEL\\", "chair01.AM1", "MODEL\\chair01", "chair01", "MODEL\\", 'A'},
        {"ITEM\\", "lamp.spr", "ITEM\\lamp", "lamp", "ITEM\\", 'B'},
        {"ITEM\\", "shade.v2.txt", "ITEM\\shade", "shade", "ITEM\\", 'S'}, // from the first dot
        {nullptr, "rock", "rock", "rock", "", 'S'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const int32_t n = model_res.register_model(c.folder, c.path, 0);
        const ModelSlot* s = model_res.get(n);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->number, n);
        EXPECT_EQ(s->name, c.name);
        EXPECT_EQ(s->file, c.file);
        EXPECT_EQ(s->folder, c.in);
        EXPECT_EQ(s->kind, c.kind);
        // Registering is idempotent: the same folder and path give the slot made before, so
        // callers may register freely without piling up duplicates.
        EXPECT_EQ(model_res.register_model(c.folder, c.path, 0), n) << "registered twice";
        EXPECT_EQ(model_res.find_index(c.name), n);
        EXPECT_EQ(model_res.find_file(c.kind, c.file, c.in), n);
    }
    // The same file as .SMO and .AM1: two slots.
    EXPECT_NE(model_res.find_file('S', "CHAIR01", "model\\CHAIRS\\"), 0);
    EXPECT_NE(model_res.find_file('A', "chair01", "MODEL\\"),
              model_res.find_file('S', "chair01", "MODEL\\chairs\\"));
    // 0 stands for "not found", which is why slot numbers start at 1.
    EXPECT_EQ(model_res.find_index("nothing"), 0);
}

TEST_F(ModelResTest, TableRowsComeBeforeTheGroupsAndMorphsFromTheirRows)
{
    const int32_t crate = model_res.find_index("crate");
    const int32_t walker = model_res.find_index("WALKER");
    // Rows take slots in table order, and look-ups disregard case: "crate" finds the row written
    // as "Crate".
    ASSERT_EQ(crate, 1);
    ASSERT_EQ(walker, 2);
    EXPECT_EQ(model_res.get(crate)->kind, 'S');
    EXPECT_EQ(model_res.get(walker)->kind, 'A');
    // The groups load after the models: no row finds its group.
    EXPECT_EQ(model_res.get(walker)->group, 0);
    EXPECT_EQ(model_res.get(walker)->folder, "");

    // Three rows but two names: the rows for "face01" are gathered under one name, and Alpha is
    // the other.
    ASSERT_EQ(model_res.morph_names().size(), 2u);
    const int32_t face = model_res.register_model("MODEL\\", "FACE01.SMO", 0);
    const ModelSlot& f = *model_res.get(face);
    // FACE01.SMO picks up both "face01" rows by its file name, whatever the case, and keeps them
    // in table order. The blank fourth column of the first row is read as an empty name, not as 32
    // spaces.
    ASSERT_EQ(f.morphs.size(), 2u);
    EXPECT_STREQ(f.morphs[0].file, "FACE");
    EXPECT_STREQ(f.morphs[0].anim, "");
    EXPECT_STREQ(f.morphs[1].second, "B");
    EXPECT_STREQ(f.morphs[1].anim, "SMILE");
    EXPECT_TRUE(model_res.get(model_res.register_model("MODEL\\", "box.SMO", 0))->morphs.empty());
}

TEST_F(ModelResTest, LoadParametersAreSetOnce)
{
    const int32_t n = model_res.register_model("MODEL\\", "BOX.SMO", 0);
    model_res.set_slot_info(n, 1, 1, 5, 77);
    // The second call differs in each value, yet just the animation entry changes, from 5 to 9.
    // The two flags and the extra value stay as first set, so a later caller can't switch how a
    // slot already set up gets its animation.
    model_res.set_slot_info(n, 0, 0, 9, 3);
    const ModelSlot& s = *model_res.get(n);
    EXPECT_EQ(s.own_group, 1);
    EXPECT_EQ(s.use_entry, 1);
    EXPECT_EQ(s.extra, 77);
    EXPECT_EQ(s.anim_entry, 9);
}

TEST_F(ModelResTest, AStaticModelAtOnceAndStepwise)
{
    const int32_t n = model_res.register_model("MODEL\\", "BOX.SMO", 0);
    // acquire loads before it returns and gives the new reference count. The definition lives as
    // long as the count is above 0: two acquires need two releases, and the slot itself survives
    // them, so the reference taken below stays valid.
    EXPECT_EQ(model_res.acquire(n), 1);
    ModelSlot& s = *model_res.get(n);
    ASSERT_TRUE(s.def);
    ASSERT_NE(s.def->model, nullptr);
    EXPECT_TRUE(s.def->model->loaded);
    EXPECT_EQ(model_res.acquire(n), 2);
    model_res.release(n);
    EXPECT_EQ(model_res.release(n), 0);
    EXPECT_FALSE(s.def);

    // add_ref counts the reference but loads nothing: the slot is merely marked as wanted, and
    // load_step has to be called until it is idle. The same slot was loaded and emptied just
    // before, so this also shows that it can be loaded again.
    EXPECT_EQ(model_res.add_ref(n), 1);
    EXPECT_EQ(s.state, ModelSlot::wanted);
    step_until_idle(n);
    ASSERT_TRUE(s.def);
    ASSERT_NE(s.def->model, nullptr);
    EXPECT_TRUE(s.def->model->loaded);
    EXPECT_EQ(model_res.release(n), 0);
    EXPECT_FALSE(s.def);
}

TEST_F(ModelResTest, AnAnimatedModelThroughItsAnimationEntry)
{
    anim_res.init();
    const int32_t entry = anim_res.add();
    anim_res.get_slot(entry)->init("ANIM\\", "STRIP");
    const int32_t n = model_res.register_model("MODEL\\", "STRIP.AM1", 0);
    // The second flag makes the slot take its animation from the given entry. It has to be set
    // before the load, which reads it.
    model_res.set_slot_info(n, 0, 1, static_cast<int16_t>(entry), 0);
    model_res.acquire(n);
    const ModelSlot& s = *model_res.get(n);
    ASSERT_TRUE(s.def);
    EXPECT_EQ(s.def->kind(), Model::kind_skinned);
    // The model points at the entry's own animation rather than a copy. The slot therefore holds
    // one reference on the entry while loaded; without it the animation could be freed under the
    // model.
    EXPECT_EQ(s.def->anim, anim_res.get_slot(entry)->def.get());
    EXPECT_EQ(anim_res.get_slot(entry)->refs, 1);
    model_res.release(n);
    EXPECT_EQ(anim_res.get_slot(entry)->refs, 0);
    EXPECT_FALSE(anim_res.get_slot(entry)->def);
}

TEST_F(ModelResTest, ReleasingMidLoadGivesBackTheAnimationAndLeavesTheSlotEmpty)
{
    anim_res.init();
    const int32_t entry = anim_res.add();
    anim_res.get_slot(entry)->init("ANIM\\", "STRIP");
    const int32_t n = model_res.register_model("MODEL\\", "STRIP.AM1", 0);
    model_res.set_slot_info(n, 0, 1, static_cast<int16_t>(entry), 0);
    const ModelSlot& s = *model_res.get(n);
    // Both passes use the same slot and entry, so the second also proves that the first
    // interruption left nothing behind that blocks a new load.
    for (uint8_t stop : {ModelSlot::anim_loading, ModelSlot::model_loading}) {
        SCOPED_TRACE(int(stop));
        model_res.add_ref(n);
        // The state is looked at after each single step, so the loop stops in the very state to be
        // interrupted. If a step ran past it, the ASSERT below would fail rather than let the
        // release be tested at the wrong moment.
        for (int i = 0; i < 100000 && s.state != stop; ++i) {
            model_res.load_step(n);
        }
        ASSERT_EQ(s.state, stop);
        EXPECT_EQ(anim_res.get_slot(entry)->refs, 1);
        // The animation is referenced from its own loading state onwards, before the model has any
        // definition. Release must hand that reference back even though there is no finished model
        // to free.
        EXPECT_EQ(model_res.release(n), 0);
        EXPECT_EQ(s.state, ModelSlot::idle);
        EXPECT_FALSE(s.def);
        EXPECT_EQ(anim_res.get_slot(entry)->refs, 0);
        EXPECT_TRUE(anim_res.is_idle(entry));
    }
}

// The supplier with one texture effect of its own: material 1 takes a
// texture in its first stage.
class OneEffect : public EffectServicesFx
{
public:
    // The braces zero the whole effect, so the variants and stages not filled in by the
    // constructor stay blank.
    TextureEffect effect{};
    OneEffect()
    {
        // Materials are counted from 1 here: material 1 is the plane's materials[0], which the
        // test checks.
        effect.variants[0].material = 1;
        effect.variants[0].stage_count = 1;
        std::snprintf(effect.variants[0].textures[0], 33, "%s", "nothing.dds");
    }
    const TextureEffect* texture_effect(uint32_t n) override { return n == 4 ? &effect : nullptr; }
};

TEST_F(ModelResTest, TheTextureEffectNamedLikeTheFileSetsItsMaterials)
{
    OneEffect effects;
    install_effect_services(&effects);
    // Set before the registration, because the slot looks up its effect number while it is being
    // registered and keeps it. The 4 returned here is the one number that OneEffect answers to.
    ModelRes::effect_by_name = [](const char* file) {
        return Misc::compare_nocase(file, "box") == 0 ? 4 : 0;
    };
    const int32_t n = model_res.register_model("MODEL\\", "BOX.SMO", 0);
    EXPECT_EQ(model_res.get(n)->effect, 4);
    EXPECT_EQ(model_res.get(model_res.register_model("MODEL\\", "PLANE.SMO", 0))->effect, 0);
    model_res.acquire(n);
    const Plane* p = model_res.get(n)->def->model->plane;
    ASSERT_NE(p, nullptr);
    ASSERT_GE(p->material_count, 1);
    EXPECT_EQ(p->materials[0].shading_kind, 0x1000004);
    EXPECT_NE(p->materials[0].options & 0x100, 0);
    model_res.release(n);
    // The installed pointer refers to a local of this test, so the standard services go back in
    // before it ends.
    install_effect_services(&effect_services_fx);
}

} // namespace

namespace {

// A group whose one member plays ANIM\STRIP and names a script whose
// attached model is MODEL\STRIP.AM1 with its own animation in MODEL\ANIM\.
class GroupLoadTest : public FxResPackTest
{
protected:
    int32_t script = 0;

    // The order matters: group members are tied to their scripts by name when the animation
    // resource starts, so the script has to be added and sorted before that. Its number is looked
    // up after the sort, which may move scripts.
    void SetUp() override
    {
        FxResPackTest::SetUp();
        std::filesystem::create_directories("MODEL/ANIM");
        std::filesystem::copy_file("ANIM/STRIP.AM2", "MODEL/ANIM/STRIP.AM2");
        std::filesystem::copy_file("ANIM/STRIP.AM3", "MODEL/ANIM/STRIP.AM3");
        // The three names fill columns 100 to 195: the animation file, "Wave" and the script. That
        // makes 196 characters, and the resize adds 25 blanks to reach the row width of 221.
        std::string member = pad("", 100) + pad("STRIP", 32) + pad("Wave", 32) + pad("hold", 32);
        member.resize(221, ' ');
        write_set({{"ANIMATE", 44, {pad("human", 32) + pad("HUM", 8)}}, {"HUM", 221, {member}}});
        model_res.init();
        anim_scr.add("s v Code hold AttachModel STRIP.AM1 At palm\nL r END", 99, "test");
        anim_scr.sort();
        script = anim_scr.find("hold");
        ASSERT_EQ(script, 1);
        anim_res.init();
    }
    void TearDown() override
    {
        anim_scr.free();
        FxResPackTest::TearDown();
    }

    // Every animation entry's and the attached model's references.
    void expect_all_held(int32_t refs)
    {
        // The script and the model slot it loads each hold the model's own
        // animation.
        const int32_t own = anim_scr.get(script)->model_anim;
        // Entries are numbered from 1. With refs = 1 the member's animation counts 1 and the
        // attached model's own animation 2; with refs = 0 both must be back at 0 with their
        // definitions freed.
        for (int32_t e = 1; e <= anim_res.count(); ++e) {
            EXPECT_EQ(anim_res.get_slot(e)->refs, e == own ? 2 * refs : refs)
                << anim_res.get_slot(e)->folder;
            EXPECT_EQ(anim_res.get_slot(e)->def != nullptr, refs > 0);
        }
        const ModelSlot& m = *model_res.get(anim_scr.get(script)->model_slot);
        EXPECT_EQ(m.refs, refs);
        EXPECT_EQ(m.def != nullptr, refs > 0);
    }
};

TEST_F(GroupLoadTest, TakingTheGroupAtOnceTakesItsAnimationsAndAttachedModels)
{
    AnimGrp& g = *anim_res.group(1);
    ASSERT_EQ(g.members.size(), 1u);
    EXPECT_EQ(g.members[0].script, script);
    // One call on the group reaches everything below it: the member's animation, then through the
    // member's script the attached model and that model's animation. The single release further
    // down has to undo the whole chain.
    EXPECT_EQ(g.acquire(), 1);
    // The member's ANIM\STRIP and the attached model's MODEL\ANIM\STRIP.
    ASSERT_EQ(anim_res.count(), 2);
    expect_all_held(1);
    const ModelSlot& m = *model_res.get(anim_scr.get(script)->model_slot);
    EXPECT_EQ(m.def->kind(), Model::kind_skinned);
    EXPECT_EQ(g.release(), 0);
    expect_all_held(0);
}

TEST_F(GroupLoadTest, TakingTheGroupStepwiseEndsHoldingTheSame)
{
    AnimGrp& g = *anim_res.group(1);
    g.add_ref();
    // The group may not report ready until the attached model is loaded too, since the check that
    // follows expects each definition to be there. Steps that stopped at the member's animation
    // would fail it.
    for (int i = 0; i < 100000 && !g.is_ready(); ++i) {
        res_wait::nap(1);
        g.load_step();
    }
    ASSERT_TRUE(g.is_ready());
    ASSERT_EQ(anim_res.count(), 2);
    expect_all_held(1);
    EXPECT_EQ(g.release(), 0);
    expect_all_held(0);
}

TEST_F(GroupLoadTest, AGroupedModelSlotLoadsWithItsGroupsFirstAnimation)
{
    // A slot of its own (the script registered STRIP without a group).
    std::filesystem::copy_file("MODEL/STRIP.AM1", "MODEL/WAVER.AM1");
    std::filesystem::copy_file("MODEL/STRIP.AM3", "MODEL/WAVER.AM3");
    const int32_t n = model_res.register_model("MODEL\\", "WAVER.AM1", 1);
    // The first flag makes the slot use its group, here group 1 from the registration, instead of
    // a single entry.
    model_res.set_slot_info(n, 1, 0, 0, 0);
    model_res.acquire(n);
    const ModelSlot& s = *model_res.get(n);
    ASSERT_TRUE(s.def);
    const AnimEntry& first = *anim_res.get_slot(anim_res.group(1)->members[0].entry);
    EXPECT_EQ(s.def->anim, first.def.get());
    // The slot holds the group, and the group holds the animation. Releasing the slot therefore
    // takes the group to 0, and that frees the animation.
    EXPECT_EQ(anim_res.group(1)->refs, 1);
    model_res.release(n);
    EXPECT_EQ(anim_res.group(1)->refs, 0);
    EXPECT_FALSE(first.def);
}

} // namespace
