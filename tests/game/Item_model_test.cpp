// The item's model: the job's states and the load at once ending in the
// same actor, every model use taken and given back once, model variants,
// the actor's drawing settings by type, class and placement, animations
// with their random start, time left and sounds, and a model that does
// not load.
#include "ItemModelFixture.h"

#include "items/Item.h"
#include "items/ItemArray.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/AnimDef.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/SceneSector.h"
#include "ensound/SoundTable.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "support/TestFloor.h"
#include "tables/ViewHooks.h"

#include <set>

namespace {

using item_model_test::ItemModelTest;

// Puts items on one test floor whose sector is known and holds the game clock at a round number,
// so scenes and animation starts can be compared exactly. A model can arrive in two ways: at once
// through load_model, or through request_model followed by repeated model_step calls. The helpers
// drive the second way and count the uses that items hold on a definition's model.
class ItemModelJobTest : public ItemModelTest
{
protected:
    SceneSector sector;
    int32_t floor_number = 0;
    uint32_t clock = 0;

    void SetUp() override
    {
        ItemModelTest::SetUp();
        floor_number = add_test_floor();
        floor_list.get(floor_number)->sector = &sector;
        // The clock belongs to the global game_sys, so the old time is kept for TearDown to put
        // back. The new time leaves room for a start up to 1000 in the past: 100000 - 1000 =
        // 99000, with no wrap below zero in unsigned arithmetic.
        clock = game_sys.total_game_time;
        game_sys.total_game_time = 100000;
    }
    void TearDown() override
    {
        // Items go first, while the floor, the sounds and the definitions they refer to still
        // exist. The base was set up first and is torn down last.
        item_array.clear();
        floor_list.free();
        sound_table.free();
        game_sys.total_game_time = clock;
        ItemModelTest::TearDown();
    }

    // A free-standing item of the definition on the test floor.
    std::unique_ptr<Item> make_item(int32_t d)
    {
        // The caller owns the item. It is not in item_array, so no item number leads to it.
        // Destroying it gives its model use back, which the tests rely on when they reset the
        // pointer and then look at held().
        auto it = std::make_unique<Item>();
        it->init(d);
        it->floor = floor_number;
        return it;
    }

    // Runs the job to its end; the states it went through, repeats merged.
    static std::vector<int32_t> run_job(Item& it)
    {
        // The state at the call is the first entry, so a job just requested starts the list with
        // 1. The loop is capped: a job that hangs ends in a failed expectation instead of a test
        // run that never returns.
        std::vector<int32_t> states{it.model_job_state};
        for (int i = 0; i < 100000 && !it.model_idle(); ++i) {
            res_wait::nap(1);
            it.model_step();
            // A step that is still waiting leaves the state as it was, and how many such steps
            // there are depends on timing. Recording changes alone makes the list repeatable: 1,
            // 2, 2, 2, 3 becomes 1, 2, 3.
            if (states.back() != it.model_job_state) {
                states.push_back(it.model_job_state);
            }
        }
        EXPECT_TRUE(it.model_idle());
        return states;
    }

    static void step_to(Item& it, int32_t state)
    {
        // Stops at the wanted state or when the job goes idle, whichever comes first. A state the
        // job passes through inside a single model_step is never seen here, so callers name states
        // it rests in between steps. A failed ASSERT leaves this helper but not the test that
        // called it.
        for (int i = 0; i < 100000 && it.model_job_state != state && !it.model_idle(); ++i) {
            res_wait::nap(1);
            it.model_step();
        }
        ASSERT_EQ(it.model_job_state, state);
    }

    // Uses of the level the items hold: its count less what the ring keeps.
    static int32_t held(int32_t d, int32_t level = 0)
    {
        // The ring keeps uses of its own for models no item shows any more, and level_uses counts
        // those as well. With level_uses at 3 and one matching ring entry, items hold 2; after the
        // last item goes, 1 - 1 gives 0.
        int32_t kept = 0;
        for (const ItemRes::Keep& k : item_res.keep_ring) {
            kept += k.definition == d && k.level == level ? 1 : 0;
        }
        return def(d).level_uses[level] - kept;
    }

    // A type row of that number (rows before it are blank).
    ItemTypeRow& type_row(int32_t n)
    {
        // Row numbers start at 1, so the table has to grow until its count reaches n: with 3 rows
        // and n = 186, 183 blank rows are added. A row that is there already comes back as it is,
        // with whatever an earlier case wrote into it.
        while (item_res.item_type->count < n) {
            add_type(' ');
        }
        return *item_res.item_type->row(n);
    }
};

TEST_F(ItemModelJobTest, TheJobAndTheLoadAtOnceBuildTheSameActor)
{
    // One model without an animation and one with: the box must end with a null anim and anim_id
    // 0, the strip with both set.
    for (const char* model : {"BOX.SMO", "STRIP.AM1"}) {
        SCOPED_TRACE(model);
        const int32_t d = add_def("DEMO\\SHOWN", model);
        auto now = make_item(d);
        auto job = make_item(d);
        // The job asks first; the load at once finishes the model for both.
        job->request_model();
        now->load_model();
        const std::vector<int32_t> states = run_job(*job);
        // The job rests in each of these states at least once, even though the other item has
        // already finished the shared model. 0 is the idle state. An added, dropped or reordered
        // state changes this list.
        EXPECT_EQ(states, (std::vector<int32_t>{1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 20, 0}));
        for (Item* it : {now.get(), job.get()}) {
            ASSERT_NE(it->actor, nullptr);
            EXPECT_EQ(it->model_loaded, 1);
            EXPECT_EQ(it->kind, GameObject::kind_item);
            EXPECT_EQ(it->actor->owner, it);
            EXPECT_EQ(it->actor->sector, &sector);
            EXPECT_EQ(it->scene, &sector);
            EXPECT_EQ(it->actor->collect_callback, &actor_collect_hook);
            EXPECT_EQ(it->actor->shape_kind, 1);
            EXPECT_EQ(it->actor->shadow_option, 1);
            EXPECT_EQ(it->actor->shadow_level, 10);
        }
        // These compare pointers, not contents: both actors must use the one definition and the
        // one animation object that their items' definition shares.
        EXPECT_EQ(job->actor->def, now->actor->def);
        EXPECT_EQ(job->actor->anim, now->actor->anim);
        EXPECT_EQ(job->anim_id, now->anim_id);
        EXPECT_EQ(job->actor->anim_index, now->actor->anim_index);
        const bool animated = std::string(model) == "STRIP.AM1";
        EXPECT_EQ(now->actor->anim != nullptr, animated);
        EXPECT_EQ(now->anim_id != 0, animated) << "\"default\" plays";
        EXPECT_EQ(held(d), 2);
        // With the model shown already, a request is at the model at once.
        auto third = make_item(d);
        // A third item can skip state 1, since nothing has to be started for a model that is
        // already shown.
        third->request_model();
        EXPECT_EQ(third->model_job_state, 2);
        run_job(*third);
        EXPECT_EQ(third->actor->def, now->actor->def);
        // The items go one at a time so the count can be followed down: three held, then two, one
        // and none. The raw count still stands at 1 at the end because the ring took over the last
        // use.
        third.reset();
        job.reset();
        EXPECT_EQ(held(d), 1);
        now.reset();
        EXPECT_EQ(held(d), 0);
        EXPECT_EQ(+def(d).level_uses[0], 1) << "the last use waits in the ring";
    }
}

// Whatever the order of requests, loads, cancels and unloads, an item holds
// one use while it has its model and none once it is gone.
TEST_F(ItemModelJobTest, EachUseIsTakenAndGivenBackOnce)
{
    struct Case
    {
        const char* name;
        // Lambdas without captures convert to this plain function pointer. They cannot capture the
        // fixture, so it is passed in for calls to step_to.
        void (*run)(ItemModelJobTest& t, Item& it);
        int32_t holds; // after run
        bool has_actor;
    };
    const Case cases[] = {
        {"load twice", [](ItemModelJobTest&, Item& it) { it.load_model(), it.load_model(); }, 1,
         true},
        {"load a request not begun",
         [](ItemModelJobTest&, Item& it) { it.request_model(), it.load_model(); }, 1, true},
        {"load a request waiting for its model",
         [](ItemModelJobTest& t, Item& it) {
             // The job already holds a use while it waits in state 2. load_model has to finish
             // with that use; taking another would leave 2 held and one never given back.
             it.request_model();
             t.step_to(it, 2);
             it.load_model();
         },
         1, true},
        {"request twice",
         [](ItemModelJobTest&, Item& it) {
             it.request_model();
             it.request_model();
             run_job(it);
         },
         1, true},
        {"unload a request not begun",
         [](ItemModelJobTest&, Item& it) { it.request_model(), it.unload_model(); }, 0, false},
        {"cancel while waiting",
         [](ItemModelJobTest& t, Item& it) {
             it.request_model();
             t.step_to(it, 2);
             it.cancel_model();
         },
         0, false},
        {"cancel with the actor built",
         [](ItemModelJobTest& t, Item& it) {
             // In state 6 the actor exists but the item is not finished, so a cancel removes the
             // actor and gives the use back. By state 12, in the next case, the actor is placed
             // and a cancel leaves both actor and use with the item.
             it.request_model();
             t.step_to(it, 6);
             it.cancel_model();
         },
         0, false},
        {"cancel once placed",
         [](ItemModelJobTest& t, Item& it) {
             it.request_model();
             t.step_to(it, 12);
             it.cancel_model();
         },
         1, true},
        {"unload after the job",
         [](ItemModelJobTest&, Item& it) {
             it.request_model();
             run_job(it);
             // The second unload finds no model and must not give a use back again, which would
             // take away one that belongs to another item or to the ring.
             it.unload_model();
             it.unload_model();
         },
         0, false},
        {"unload what never loaded", [](ItemModelJobTest&, Item& it) { it.unload_model(); }, 0,
         false},
        {"load, unload, load",
         [](ItemModelJobTest&, Item& it) {
             it.load_model();
             it.unload_model();
             it.load_model();
         },
         1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A definition of its own for each case keeps the counts apart. The code is cut to 32
        // characters, which shortens the longer case names; the temporary string lives until
        // add_def returns.
        const int32_t d =
            add_def((std::string("DEMO\\") + c.name).substr(0, 32).c_str(), "STRIP.AM1");
        auto it = make_item(d);
        c.run(*this, *it);
        EXPECT_EQ(held(d), c.holds);
        EXPECT_EQ(it->actor != nullptr, c.has_actor);
        it.reset();
        EXPECT_EQ(held(d), 0);
    }
}

// The holder reaches other items in two ways, through its pickables and through the slots of its
// pick groups. Loading, unloading and cancelling the holder must reach the items in both.
TEST_F(ItemModelJobTest, AnItemCarriesTheModelsOfWhatItHolds)
{
    const int32_t table = add_def("DEMO\\TABLE", "BOX.SMO");
    const int32_t plate = add_def("DEMO\\PLATE", "STRIP.AM1");
    const int32_t holder = item_array.add_item(table);
    Item& it = *item_array.get(holder);
    it.floor = floor_number;
    it.pickable_count = 1;
    it.pickables = std::make_unique<PickableEntry[]>(1);
    it.pickables[0].item = item_array.add_item(plate);
    it.pick_group_count = 1;
    it.pick_groups = std::make_unique<PickGroupEntry[]>(1);
    it.pick_groups[0].slot_count = 2;
    it.pick_groups[0].slots = std::make_unique<PickableEntry[]>(2);
    it.pick_groups[0].slots[0].item = item_array.add_item(plate);
    // A slot may name an item that does not exist. Loading and unloading have to pass over it
    // without stopping at it.
    it.pick_groups[0].slots[1].item = 999; // names no item
    std::vector<Item*> held_items = {item_array.get(it.pickables[0].item),
                                     item_array.get(it.pick_groups[0].slots[0].item)};
    for (Item* c : held_items) {
        c->holder = holder;
        c->floor = floor_number;
    }

    it.request_model();
    run_job(it);
    // run_job steps the holder alone and stops when the holder is idle. That the held items are
    // idle too and have actors shows that the holder's job drives theirs and waits for them.
    for (Item* c : held_items) {
        EXPECT_NE(c->actor, nullptr);
        EXPECT_TRUE(c->model_idle());
    }
    EXPECT_EQ(held(plate), 2);
    it.unload_model();
    for (Item* c : held_items) {
        EXPECT_EQ(c->actor, nullptr);
        EXPECT_EQ(c->model_loaded, 0);
    }
    EXPECT_EQ(held(plate), 0);

    it.load_model();
    for (Item* c : held_items) {
        EXPECT_NE(c->actor, nullptr);
    }
    it.unload_model();

    // Cancelled while they load: the held items' jobs end too.
    it.request_model();
    // By state 12 the holder's own actor is placed, so the cancel ends the jobs but the holder
    // keeps its model. The unload that follows is what brings both counts to 0.
    step_to(it, 12);
    it.cancel_model();
    for (Item* c : held_items) {
        EXPECT_TRUE(c->model_idle());
    }
    it.unload_model();
    EXPECT_EQ(held(plate), 0);
    EXPECT_EQ(held(table), 0);
}

TEST_F(ItemModelJobTest, VariantsComeFromTheModelListAndKeepOrDropTheActor)
{
    // With "120000" the item starts at variant 1 and class_value_1 is 2. Positions count from 0,
    // so the six digits end at 5 and position 6 reads as 0.
    const int32_t type = add_type('F', "120000");
    const int32_t d =
        add_def("DEMO\\LEVELS", "STRIP.AM1", {{"STRIP.AM1", nullptr}, {"BOX.SMO", nullptr}});
    def(d).type_id = static_cast<int16_t>(type);
    auto it = make_item(d);
    EXPECT_EQ(it->model_variant, 1);
    EXPECT_EQ(it->class_value_1(), 2);
    EXPECT_EQ(it->class_value(6), 0) << "no such position";

    it->load_model();
    Actor* first = it->actor;
    ASSERT_NE(first, nullptr);
    // Level 0 shows the same model as level 1: the actor stays.
    it->set_model_level(0);
    EXPECT_EQ(it->actor, first);
    EXPECT_EQ(it->model_variant, 0);
    // The actor stays, but the use has to move with the level: one less on level 1, one more on
    // level 0. Otherwise a later unload would give back a use on the wrong level.
    EXPECT_EQ(held(d, 0), 1);
    EXPECT_EQ(held(d, 1), 0);
    // The box: the model goes; the caller loads it again.
    it->set_model_level(2);
    EXPECT_EQ(it->actor, nullptr);
    EXPECT_EQ(it->model_loaded, 0);
    EXPECT_EQ(held(d, 0), 0);
    it->load_model();
    ASSERT_NE(it->actor, nullptr);
    EXPECT_EQ(it->actor->def, slot(def(d).model_entry(2)).def.get());
    EXPECT_EQ(held(d, 2), 1);

    // Moved while the job waits for the model: the wait goes on for the new one.
    auto waiting = make_item(d);
    waiting->request_model();
    step_to(*waiting, 2);
    // The job holds a use of level 1 when the level changes under it. The loop below finds 0 on
    // all three levels only if that use was given back and one of level 0 was taken in its place.
    waiting->set_model_level(0);
    run_job(*waiting);
    EXPECT_NE(waiting->actor, nullptr);
    waiting.reset();
    it.reset();
    for (int32_t level : {0, 1, 2}) {
        EXPECT_EQ(held(d, level), 0) << level;
    }
    // An item of a type without a model-list row takes variant 0.
    EXPECT_EQ(make_item(add_def("DEMO\\PLAIN", "BOX.SMO"))->model_variant, 0);
}

TEST_F(ItemModelJobTest, DrawingSettingsFollowTypeClassAndPlacement)
{
    struct Case
    {
        int16_t type;
        int16_t cls;
        char placement;
        uint8_t shadow_option, shadow_level, stencil, stencil_level;
    };
    // The first row is the plain case, with a shadow and no stencil mark; most other rows change
    // one input from it. Types 7 and 396 lose the shadow by type, classes 16 and 55 by class, and
    // C, D, I, O and W by placement. The last row shows that a placement which takes the shadow
    // away leaves the stencil mark that type 189 brings.
    const Case cases[] = {
        {1, 1, 'F', 1, 10, 0, 0},   {186, 1, 'F', 1, 10, 1, 10}, {190, 1, 'F', 1, 10, 1, 10},
        {188, 1, 'F', 0, 0, 1, 10}, {7, 1, 'F', 0, 0, 0, 0},     {396, 1, 'F', 0, 0, 0, 0},
        {2, 9, 'F', 0, 0, 1, 10},   {2, 97, 'F', 0, 0, 1, 10},   {2, 16, 'F', 0, 0, 0, 0},
        {2, 55, 'F', 0, 0, 0, 0},   {3, 1, 'C', 0, 0, 0, 0},     {4, 1, 'D', 0, 0, 0, 0},
        {5, 1, 'I', 0, 0, 0, 0},    {6, 1, 'O', 0, 0, 0, 0},     {8, 1, 'W', 0, 0, 0, 0},
        {9, 1, 'X', 1, 10, 0, 0},   {189, 1, 'C', 0, 0, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.cls) + " " + c.placement);
        type_row(c.type).placement = c.placement;
        const int32_t d = add_def("DEMO\\LOOK", "BOX.SMO");
        // Type, class and placement must be in the tables before the load, since the actor and its
        // settings come into being there.
        def(d).type_id = c.type;
        def(d).class_id = c.cls;
        auto it = make_item(d);
        it->load_model();
        ASSERT_NE(it->actor, nullptr);
        EXPECT_EQ(it->actor->shadow_option, c.shadow_option);
        EXPECT_EQ(it->actor->shadow_level, c.shadow_level);
        EXPECT_EQ(it->actor->stencil_mark, c.stencil);
        EXPECT_EQ(it->actor->shadow_level_2, c.stencil_level);
    }
}

TEST_F(ItemModelJobTest, TheActorTakesTheItemsPlaceAndLook)
{
    Floor& f = *floor_list.get(floor_number);
    // The test needs nothing more than a non-null texture on the floor. The pointer does not lead
    // to a texture, so nothing here may read through it.
    f.reflection_texture = reinterpret_cast<Texture*>(&f);
    const int32_t d = add_def("DEMO\\SETUP", "BOX.SMO");
    def(d).self_illumination = 1;
    def(d).collision_type = ItemDef::collision_box;
    // The low corner comes first, then the high one: x from -1 to 1, y from -2 to 2, z from 0 to
    // 3.
    const float box[6] = {-1, -2, 0, 1, 2, 3};
    std::memcpy(def(d).box, box, sizeof box);
    for (const bool polled : {false, true}) {
        SCOPED_TRACE(polled);
        auto it = make_item(d);
        it->position = {64.0f, 32.0f, 2.0f};
        it->angle1 = 1.5f;
        it->scale = 2.0f;
        it->hidden = 1;
        if (polled) {
            it->request_model();
            run_job(*it);
        } else {
            it->load_model();
        }
        Actor& a = *it->actor;
        D3DVECTOR p;
        a.get_position(p);
        EXPECT_FLOAT_EQ(p.x, 64.0f);
        EXPECT_FLOAT_EQ(p.y, 32.0f);
        EXPECT_FLOAT_EQ(a.get_angle_1(), 1.5f);
        EXPECT_FLOAT_EQ(a.scale, 2.0f);
        // The item stores whether it is hidden and the actor whether it is shown, so the value is
        // turned round on the way.
        EXPECT_EQ(a.shown, 0);
        EXPECT_EQ(a.shape_kind, ItemDef::collision_box);
        EXPECT_EQ(std::memcmp(a.shape, box, sizeof box), 0);
        ASSERT_NE(a.main_plane, nullptr);
        EXPECT_EQ(a.main_plane->part_values[1], 1) << "the floor's lighting";
        // Only the load at once marks self-lit models.
        EXPECT_EQ(a.marked_shading, polled ? 0 : 1);
    }
    // Without a shape of its own the model's sphere.
    def(d).collision_type = ItemDef::collision_none;
    auto plain = make_item(d);
    plain->load_model();
    const Model& m = *plain->actor->def->model;
    EXPECT_EQ(plain->actor->shape_kind, 1);
    EXPECT_EQ(std::memcmp(plain->actor->shape, m.sphere, sizeof m.sphere), 0);
    f.reflection_texture = nullptr; // a stand-in: never given back
}

TEST_F(ItemModelJobTest, ItemsStartTheirAnimationTogetherUnlessStartedAtRandom)
{
    const int32_t plain = add_def("DEMO\\STEP", "STRIP.AM1");
    const int32_t random = add_def("DEMO\\RANDOM", "STRIP.AM1");
    def(random).flags |= ItemDef::random_start_animation;
    // Sets keep the distinct start times. The clock stands still, so eight plain items give the
    // single value 100000, while eight random ones fall between 99000 and 100000 and are
    // practically certain not to coincide.
    std::set<uint32_t> plain_starts, random_starts;
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 8; ++i) {
        for (int32_t d : {plain, random}) {
            items.push_back(make_item(d));
            items.back()->load_model();
            const Actor& a = *items.back()->actor;
            EXPECT_EQ(a.anim_start, items.back()->anim_start);
            EXPECT_EQ(a.anim_loop, 1);
            EXPECT_LE(a.anim_start, 100000u);
            EXPECT_GE(a.anim_start, 100000u - 1000u) << "within the animation's length";
            (d == plain ? plain_starts : random_starts).insert(a.anim_start);
        }
    }
    EXPECT_EQ(plain_starts, (std::set<uint32_t>{100000}));
    EXPECT_GT(random_starts.size(), 1u);

    // Types 122 and 123 play theirs once.
    for (int16_t type : {122, 123, 124}) {
        type_row(type);
        const int32_t d = add_def("DEMO\\ONCE", "STRIP.AM1");
        def(d).type_id = type;
        auto it = make_item(d);
        it->load_model();
        EXPECT_EQ(it->actor->anim_loop, type == 124 ? 1 : 0) << type;
    }
    // The definition's default action instead of "default".
    const int32_t waving = add_def("DEMO\\WAVING", "STRIP.AM1");
    item_res.parts_for(waving).default_action = "Wave";
    auto it = make_item(waving);
    it->load_model();
    EXPECT_EQ(it->anim_id, it->actor->anim->lookup_index("Wave"));
    // Without this line the comparison above would also pass if the name were not found and both
    // sides were 0.
    EXPECT_NE(it->anim_id, 0);
}

TEST_F(ItemModelJobTest, PlayedAnimationsRunOutOrLoopAndSurviveANewActor)
{
    auto it = make_item(add_def("DEMO\\STRIP01", "STRIP.AM1"));
    EXPECT_EQ(it->anim_time_left(), 0u) << "no actor";
    // With no actor there is no animation to look the name up in, so the id stays 0 and the item
    // keeps the name alone. load_model later finds "Wave" through it instead of starting
    // "default".
    it->play_anim("Wave", 0, false);
    EXPECT_EQ(it->anim_id, 0) << "no actor yet";
    EXPECT_STREQ(it->anim_name.get(), "Wave");
    it->load_model();
    // The remembered animation is put on the new actor.
    const int32_t wave = it->actor->anim->lookup_index("Wave");
    EXPECT_EQ(it->anim_id, wave);
    EXPECT_EQ(it->actor->anim_index, wave);
    EXPECT_EQ(it->actor->anim_start, 100000u);

    struct Case
    {
        const char* anim;
        uint8_t mode;
        uint32_t after;
        uint32_t left;
    };
    // The rows show that "Wave" lasts 500 and "default" 1000. Played once, nothing is left at or
    // after the end. Looping counts within the current round: 2300 is 300 into the third, so 700
    // are left. An unknown name has no time left even when looping.
    const Case cases[] = {
        {"Wave", 0, 200, 300},   {"Wave", 0, 500, 0},      {"Wave", 0, 2300, 0},
        {"default", 1, 0, 1000}, {"default", 1, 300, 700}, {"default", 1, 2300, 700},
        {"default", 0, 2300, 0}, {"Missing", 1, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anim) + " +" + std::to_string(c.after));
        game_sys.total_game_time = 200000;
        it->play_anim(c.anim, c.mode, false);
        EXPECT_EQ(it->anim_start, 200000u);
        game_sys.total_game_time += c.after;
        EXPECT_EQ(it->anim_time_left(), c.left);
    }
    // Names are kept to 32 characters.
    it->play_anim("0123456789012345678901234567890123456789", 1, true);
    EXPECT_EQ(std::strlen(it->anim_name.get()), 32u);
    EXPECT_EQ(it->actor->eval_stamp, 0u);
}

TEST_F(ItemModelJobTest, AnimationsSoundTheDefinitionsNameAndTheAnimation)
{
    std::vector<std::string> rows = {"STRIP01_Wave", "STRIP01_default", "PLAIN_Wave"};
    std::vector<const char*> texts;
    std::vector<int32_t> sizes;
    // texts points into the strings of rows, so rows must not change before load_rows has run. The
    // sizes leave out the terminator.
    for (const std::string& r : rows) {
        texts.push_back(r.c_str());
        sizes.push_back(static_cast<int32_t>(r.size()));
    }
    sound_table.load_rows(texts.data(), sizes.data(), static_cast<int32_t>(rows.size()));
    struct Case
    {
        const char* code;
        const char* anim;
        const char* sound; // nullptr: none
    };
    // The sound's name is the part of the code after its last backslash, an underscore and the
    // animation. "A\B\STRIP01" with "default" gives "STRIP01_default"; a code without a backslash
    // is used whole. "Sit" has no such row, so the item's sound stays 0.
    const Case cases[] = {
        {"DEMO\\STRIP01", "Wave", "STRIP01_Wave"},
        {"A\\B\\STRIP01", "default", "STRIP01_default"},
        {"PLAIN", "Wave", "PLAIN_Wave"},
        {"DEMO\\STRIP01", "Sit", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.anim);
        auto it = make_item(add_def(c.code, "STRIP.AM1"));
        it->play_anim_sound(c.anim);
        // Out of hearing range the item keeps the sound for later.
        EXPECT_EQ(it->sound, c.sound ? sound_table.find(c.sound) : 0);
        EXPECT_EQ(it->sound_channel, 0);
    }
    // Loading plays the default animation's sound.
    auto it = make_item(add_def("DEMO\\STRIP01", "STRIP.AM1"));
    it->load_model();
    EXPECT_EQ(it->sound, sound_table.find("STRIP01_default"));
}

// A model that does not load leaves its items without an actor and holding
// nothing, by either way of loading, and is reported once.
TEST_F(ItemModelJobTest, AModelThatDoesNotLoadLeavesNoActor)
{
    std::FILE* f = std::fopen("ITEM/DEMO/BAD.SMO", "wb");
    std::fputs("not a model", f);
    std::fclose(f);
    const int32_t d = add_def("DEMO\\BROKEN", "BAD.SMO");
    // The capture spans both ways of loading the same bad model, so a second report from the
    // second item would show up in the text.
    testing::internal::CaptureStderr();
    auto job = make_item(d);
    job->request_model();
    run_job(*job);
    auto now = make_item(d);
    now->load_model();
    const std::string err = testing::internal::GetCapturedStderr();
    for (Item* it : {job.get(), now.get()}) {
        EXPECT_EQ(it->actor, nullptr);
        // model_loaded says that loading has been done, not that there is an actor. Code that
        // wants the actor has to test the pointer itself.
        EXPECT_EQ(it->model_loaded, 1);
        EXPECT_TRUE(it->model_idle());
    }
    EXPECT_EQ(held(d), 0);
    // First and last match being the same place means there is at most one report. Both would also
    // be npos with no report at all, which the next line rules out by looking for the definition's
    // code.
    EXPECT_EQ(err.find("did not load"), err.rfind("did not load")) << err;
    EXPECT_NE(err.find("DEMO\\BROKEN"), std::string::npos) << err;
    job->unload_model();
    now.reset();
    EXPECT_EQ(held(d), 0);

    // An item whose definition number names nothing ends its job too.
    auto orphan = make_item(999);
    orphan->request_model();
    run_job(*orphan);
    orphan->load_model();
    EXPECT_EQ(orphan->actor, nullptr);
}

} // namespace

namespace {

uint32_t fake_now = 0;
uint32_t fast_clock()
{
    // Each reading moves the time on by 1000, so a wait with a time cap runs out after a limited
    // number of readings. With a nap that returns at once, the test takes no real waiting time.
    return fake_now += 1000;
}
void no_nap(uint32_t) {}

// A load that never ends: the waits give up after their cap, the item
// goes without an actor, and what it took is given back.
TEST_F(ItemModelJobTest, WaitsForALoadThatNeverEndsGiveUp)
{
    const int32_t d = add_def("DEMO\\STUCK", "BOX.SMO");
    auto it = make_item(d);
    it->request_model();
    // Two steps by hand bring the job into state 2, where it holds its use and waits. Only then is
    // the load made to hang, so load_model has to take over a wait that is already under way.
    it->model_step();
    it->model_step();
    ASSERT_EQ(it->model_job_state, 2);
    def(d).level_states[0] = 3; // a state no poll moves on
    // The hooks are global. They are put back right after load_model, before any check can end the
    // test early, so later tests do not run on the false clock.
    const auto clock = res_wait::clock;
    const auto nap = res_wait::nap;
    res_wait::clock = fast_clock;
    res_wait::nap = no_nap;
    it->load_model();
    res_wait::clock = clock;
    res_wait::nap = nap;
    EXPECT_EQ(it->actor, nullptr);
    EXPECT_TRUE(it->model_idle());
    ASSERT_EQ(item_model_test::boxes.size(), 1u);
    EXPECT_NE(item_model_test::boxes[0].find("did not finish"), std::string::npos);
    it.reset();
    EXPECT_EQ(held(d), 0);
    // The ring keeps the definition's last use; given back, the stuck load is dropped.
    item_res.release_kept_models();
    // With the ring's use gone too, the level returns to state 0 and the model entry has no
    // references, although its load never reported an end.
    EXPECT_EQ(+def(d).level_uses[0], 0);
    EXPECT_EQ(+def(d).level_states[0], 0);
    EXPECT_EQ(model_refs(def(d).model_entry(0)), 0);
}

} // namespace
