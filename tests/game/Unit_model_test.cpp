// A unit's model on the null device with the tools' models: the job's
// states for a shared model and for clothes parts, a living actor moved and
// rebuilt, the load at once, cancels by state with every reference given
// back, a kind without models, the body weight of the bone scales, the
// clothes rows, the attachment types, fades, and the head turned within its
// limits towards a unit that may go away.
#include "ItemModelFixture.h"

#include "firms/Customer.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "tables/UnitModelTables.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"
#include "world/WorldSector.h"

#include "support/TestUnits.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/BoneTree.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "ilib/Filetxt.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs a unit's model job step by step or through the load at once, then checks the states passed,
// the actor left and the reference counts on the model slots. This fixture supplies three unit
// rows over copies of one box model; the clothes fixture adds two rows of clothes on top of it.
// The head tests load nothing and put an actor together from members of their own fixture. The
// tables, the unit and item arrays and game_sys are global, so whatever a test fills or switches
// on has to be emptied or put back in TearDown or at the test's own end.
class UnitModelJobTest : public item_model_test::ItemModelTest
{
protected:
    int32_t shared_row = 0;
    int32_t parts_row = 0;
    int32_t odd_row = 0;

    void SetUp() override
    {
        ItemModelTest::SetUp();
        std::filesystem::create_directories("UNIT");
        const std::string from = item_model_test::tool_files();
        // Without an overwrite option copy_file throws when the target exists, so each test needs
        // a UNIT folder that does not hold these files yet. The three names give three separate
        // model slots with the same content, which lets the tests tell by slot which model was
        // taken.
        std::filesystem::copy_file(from + "/BOX.SMO", "UNIT/BOX.SMO");
        std::filesystem::copy_file(from + "/BOX.SMO", "UNIT/PART.SMO");
        std::filesystem::copy_file(from + "/BOX.SMO", "UNIT/OTHER.SMO");
        // The order counts: box_refs reads row 1, which is the shared row only while it is added
        // first.
        shared_row = add_row("SHARED", 3, "BOX.SMO");
        parts_row = add_row("PARTS", 1, "");
        odd_row = add_row("ODD", 5, "BOX.SMO");
        unit_model_res.loaded = unit_model_set_res.loaded = 1;
        parse(unit_model_res, "UNITMODELVERSION 1 Code BODY ModelCount 1 PART.SMO");
        // Parts 0 and 1 both name BODY and part 2 names none, so a unit dressed from this set
        // holds two references on the slot of PART.SMO and leaves its third part empty.
        parse(unit_model_set_res, "UNITMODELSETVERSION 1 Code DEF BODY BODY NONE");
    }
    void TearDown() override
    {
        // Units go first, while the items, models and rows they refer to are still there; the
        // tables follow from the clothes down to the unit rows, and the base fixture closes last.
        unit_array.free_all();
        item_array.clear();
        unit_clothes_res.unload();
        unit_model_set_res.unload();
        unit_model_res.unload();
        unit_res.unload();
        ItemModelTest::TearDown();
    }
    static int32_t add_row(const char* code, int16_t kind, const char* model)
    {
        UnitRow& r = add_test_unit_row(code, 10);
        r.unit_class = kind;
        std::snprintf(r.model, sizeof r.model, "%s", model);
        // The row is completed only after class and model name are written, so the hook sees the
        // final values.
        unit_res.after_load_row(r);
        return r.head.number;
    }
    template <class T> static void parse(T& table, const std::string& text)
    {
        Filetxt t;
        t.open_memory(text.data(), static_cast<int32_t>(text.size()));
        table.append_parsed(t, 1, 1);
    }
    // The part model's slot, registered once.
    static int32_t strip_slot() { return model_res.register_model("UNIT\\", "PART.SMO", 0); }
    static int32_t refs_of(int32_t slot)
    {
        // A slot that does not exist counts as 0 references, so a check for 0 alone does not prove
        // that the model was ever registered.
        const ModelSlot* s = model_res.get(slot);
        return s ? s->refs : 0;
    }
    static int32_t box_refs() { return refs_of(unit_res.row(1)->model_slot); }
    // The job's states until it is idle, each change once.
    static std::vector<int32_t> run(Unit& u)
    {
        std::vector<int32_t> seen;
        // The bound keeps a stuck job from hanging the test: the list then lacks its final 0 and
        // the comparison fails.
        for (int i = 0; i < 20000 && !u.model_job_idle(); ++i) {
            u.model_job_step();
            // The state is read after the step, so the 1 set by request_model does not show up,
            // and a state that lasts several steps is listed once: 1, 10, 10, 11 gives {10, 11}.
            if (seen.empty() || seen.back() != u.model_job)
                seen.push_back(u.model_job);
            res_wait::nap(0);
        }
        return seen;
    }
};

TEST_F(UnitModelJobTest, ASharedModelLoadsStateByStateIntoAnActorOfTheUnit)
{
    Unit& u = add_test_unit(shared_row);
    u.request_model();
    EXPECT_EQ(u.model_job, 1);
    // The unary plus hands the check a promoted copy instead of the field itself, so a byte-sized
    // field is printed as a number when the check fails.
    EXPECT_EQ(+u.model_progress, 1);
    EXPECT_EQ(u.model_wanted, 1);
    u.request_model(); // wanted already: nothing again
    // The shared kind goes from 11 straight to 22; states 20 and 21 show up only in the run of a
    // unit made of clothes parts.
    EXPECT_EQ(run(u), (std::vector<int32_t>{10, 11, 22, 40, 41, 42, 50, 60, 61, 70, 0}));
    ASSERT_NE(u.actor, nullptr);
    EXPECT_EQ(+u.model_progress, 100);
    EXPECT_EQ(u.actor->owner, &u);
    EXPECT_EQ(u.kind, GameObject::kind_unit);
    EXPECT_EQ(u.actor->def, model_res.get(unit_res.row(shared_row)->model_slot)->def.get());
    EXPECT_EQ(+u.actor->shadow_level, 10);
    EXPECT_EQ(box_refs(), 1);

    // Wanted again while the actor lives: moved, and the attachments and
    // the scene done again, without a second load.
    u.position = {5.0f, 6.0f, 7.0f};
    Actor* same = u.actor;
    // Cleared by hand because request_model does nothing while the model is still marked as
    // wanted. The actor is left in place, so the job skips the states from 11 to 50 and goes from
    // 10 to 60.
    u.model_wanted = 0;
    u.request_model();
    EXPECT_EQ(run(u), (std::vector<int32_t>{10, 60, 61, 70, 0}));
    EXPECT_EQ(u.actor, same);
    D3DVECTOR at{};
    u.actor->get_position(at);
    EXPECT_FLOAT_EQ(at.x, 5.0f);
    EXPECT_EQ(box_refs(), 1);

    // Dropping also clears model_wanted, so a later request_model is taken up again. The row still
    // counts one user afterwards.
    u.drop_model();
    EXPECT_EQ(u.actor, nullptr);
    EXPECT_EQ(+u.model_progress, 0);
    EXPECT_EQ(u.model_wanted, 0);
    EXPECT_EQ(+unit_res.row(shared_row)->model_users, 1) << "kept in the ring of recent rows";
}

TEST_F(UnitModelJobTest, TheSectorStreamsEveryUnitsModelToItsEnd)
{
    WorldSector sector;
    Unit& a = add_test_unit(shared_row);
    Unit& b = add_test_unit(parts_row);
    sector.add_unit(&a);
    sector.add_unit(&b);
    sector.start_model_streaming();
    int passes = 0;
    // Two ends are possible: the sector reports itself idle, or 10000 passes are used up, which
    // the check after the loop turns into a failure.
    while (sector.load_models() != WorldSector::stream_idle && passes < 10000) {
        ++passes;
        res_wait::nap(0);
    }
    EXPECT_LT(passes, 10000);
    for (Unit* u : {&a, &b}) {
        SCOPED_TRACE(u->unit_number);
        EXPECT_NE(u->actor, nullptr);
        EXPECT_EQ(+u->model_progress, 100);
        EXPECT_TRUE(u->model_job_idle());
    }
    // Stopping on the way cancels the units' jobs.
    a.drop_model();
    // Only a has lost its model here, so the passes below are counted for a alone: the first for
    // the items, the second for its request, the third for its first step. Stopping earlier would
    // find no job to cancel.
    sector.start_model_streaming();
    sector.load_models(); // the items' pass
    sector.load_models(); // a asks again
    sector.load_models(); // and starts
    EXPECT_FALSE(a.model_job_idle());
    sector.stop_models();
    EXPECT_TRUE(a.model_job_idle());
    EXPECT_EQ(a.actor, nullptr);
    EXPECT_NE(b.actor, nullptr) << "a finished model stays";
    // The sector is a local and is destroyed before TearDown frees the units, so the units are
    // taken out of it while both still exist.
    sector.remove_all_units();
}

TEST_F(UnitModelJobTest, ClothesPartsLoadAsThePartsOfOneActor)
{
    Unit& u = add_test_unit(parts_row);
    u.request_model();
    EXPECT_EQ(run(u), (std::vector<int32_t>{10, 11, 20, 21, 22, 40, 41, 42, 50, 60, 61, 70, 0}));
    ASSERT_NE(u.actor, nullptr);
    EXPECT_EQ(+u.actor->multi_part, 1);
    const int32_t slot = u.part_loaded[0];
    ASSERT_NE(slot, 0);
    EXPECT_EQ(model_res.get(slot)->file, "PART");
    EXPECT_EQ(u.part_loaded[0], slot) << "the first set's part models for a unit without clothes";
    EXPECT_EQ(u.part_loaded[1], slot);
    EXPECT_EQ(u.part_loaded[2], 0) << "NONE";
    EXPECT_NE(u.actor->part_defs[0], nullptr);
    EXPECT_EQ(u.actor->part_defs[2], nullptr);
    // One reference for each part that uses the slot: parts 0 and 1 share it, part 2 has no model.
    EXPECT_EQ(refs_of(slot), 2);
    u.drop_model();
    EXPECT_EQ(refs_of(slot), 0);
    EXPECT_EQ(u.part_loaded[0], 0);
}

TEST_F(UnitModelJobTest, CancellingInAnyStateGivesEveryReferenceBack)
{
    // 1 and 2 only choose between the shared row and the parts row and label the trace. Each is
    // cut off after 0 to 12 steps, which gives 26 rounds; 0 steps cancels a request whose job has
    // not moved yet.
    for (int32_t kind_row : {1, 2}) {
        for (int steps = 0; steps <= 12; ++steps) {
            SCOPED_TRACE(std::to_string(kind_row) + " after " + std::to_string(steps));
            Unit& u = add_test_unit(kind_row == 1 ? shared_row : parts_row);
            u.request_model();
            for (int i = 0; i < steps && !u.model_job_idle(); ++i)
                u.model_job_step();
            // A finished job has nothing to cancel: its model is dropped.
            if (u.model_job_idle())
                u.drop_model();
            else
                u.cancel_model_job();
            EXPECT_EQ(u.model_job, 0);
            EXPECT_EQ(+u.model_progress, 0);
            EXPECT_EQ(u.actor, nullptr);
            u.drop_model();
            unit_array.free_all();
            // strip_slot registers the model if need be, so the slot exists even in rounds that
            // were cut off before the job reached it. The count must be exactly 0 here, whereas
            // the shared row may keep one user for its place among the recent rows.
            EXPECT_EQ(refs_of(strip_slot()), 0) << model_res.get(strip_slot())->name;
            EXPECT_LE(+unit_res.row(shared_row)->model_users, 1);
        }
    }
}

TEST_F(UnitModelJobTest, LoadingAtOnceDropsAPendingRequestAndLoadsOnce)
{
    Unit& u = add_test_unit(shared_row);
    u.request_model();
    EXPECT_TRUE(u.load_model_now());
    ASSERT_NE(u.actor, nullptr);
    EXPECT_EQ(u.model_job, 0);
    EXPECT_EQ(+u.model_progress, 100);
    EXPECT_EQ(u.model_wanted, 1);
    // One reference shows that the pending request was not carried out in addition to the load at
    // once.
    EXPECT_EQ(box_refs(), 1);
    EXPECT_TRUE(u.load_model_now()) << "complete: nothing more";
    EXPECT_EQ(box_refs(), 1);

    // A job under way is run to its end first.
    Unit& v = add_test_unit(parts_row);
    v.request_model();
    // Two steps take the job past its first state, so the load at once meets a job under way and
    // not a mere request as above. Had it finished that job and then loaded again, the count below
    // would be 4 and not 2.
    v.model_job_step();
    v.model_job_step();
    EXPECT_TRUE(v.load_model_now());
    ASSERT_NE(v.part_loaded[0], 0);
    EXPECT_EQ(refs_of(v.part_loaded[0]), 2);
}

TEST_F(UnitModelJobTest, ALoadAtOnceThatDoesNotEndIsGivenUpAfterFiveSeconds)
{
    // Every look at the clock is a second later: the wait runs out after
    // five of them while the job is still on its way.
    static uint32_t fake = 0;
    uint32_t (*saved_clock)() = res_wait::clock;
    void (*saved_nap)(uint32_t) = res_wait::nap;
    // The hook is a plain function pointer, so the lambda cannot capture anything and reaches the
    // counter because that is static. Calls return 1000, 2000, 3000 and so on; a repeated run in
    // the same process goes on from the last value, which does no harm as long as only differences
    // are looked at.
    res_wait::clock = [] { return fake += 1000; };
    // The wait does not really sleep, so the five seconds pass on the false clock only.
    res_wait::nap = [](uint32_t) {};
    Unit& u = add_test_unit(parts_row);
    u.request_model();
    u.model_job_step(); // under way: 10
    const bool loaded = u.load_model_now();
    // Both hooks are put back before the checks and TearDown, so nothing after this point runs on
    // the false clock.
    res_wait::clock = saved_clock;
    res_wait::nap = saved_nap;
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(u.model_job_idle()) << "its jobs cancelled";
    EXPECT_EQ(u.actor, nullptr) << "it stays without a model";
    EXPECT_EQ(+u.model_progress, 0);
    EXPECT_EQ(refs_of(strip_slot()), 0);
}

TEST_F(UnitModelJobTest, AKindWithoutModelsEndsItsJobAtOnce)
{
    Unit& u = add_test_unit(odd_row);
    u.request_model();
    // Row kind 5 has a model name but no way of loading it: the job looks at the kind in state 10
    // and goes idle, with no actor and no progress.
    EXPECT_EQ(run(u), (std::vector<int32_t>{10, 0}));
    EXPECT_EQ(u.actor, nullptr);
    EXPECT_EQ(+u.model_progress, 0);
    // The wish is cleared so that the load at once starts from a unit with neither request nor
    // actor.
    u.model_wanted = 0;
    EXPECT_FALSE(u.load_model_now()) << "and the load at once does not wait for it";
}

// ---- clothes on a living actor

class UnitClothesJobTest : public UnitModelJobTest
{
protected:
    void SetUp() override
    {
        UnitModelJobTest::SetUp();
        unit_clothes_res.open();
        unit_clothes_res.loaded = 1;
        unit_clothes_res.unit_clothes_type->loaded = 1;
        for (const char* type : {"CASUAL", "FORMAL"})
            unit_clothes_res.unit_clothes_type->append_parsed(test_tables_pad(type).c_str(), 1, 0);
        // The tables are filled in the order they name each other: the unit model first, then the
        // set that lists it, then the clothes that list the set.
        parse(unit_model_res, "UNITMODELVERSION 1 Code OTHER ModelCount 1 OTHER.SMO");
        parse(unit_model_set_res, "UNITMODELSETVERSION 1 Code ALT OTHER OTHER NONE");
        // Row 1 of the clothes is casual with DailyChange 1, row 2 is formal with DailyChange 0.
        // Both lead to the set ALT, whose parts are OTHER, OTHER and none.
        parse(unit_clothes_res, "UNITCLOTHESVERSION 1 Code C Type CASUAL Gender M Season all "
                                "DailyChange 1 ModelSetCount 1 ALT");
        parse(unit_clothes_res, "UNITCLOTHESVERSION 1 Code F Type FORMAL Gender M Season all "
                                "DailyChange 0 ModelSetCount 1 ALT");
    }
    static std::string test_tables_pad(std::string s)
    {
        // Brings a type name to exactly 32 characters: CASUAL gets 26 spaces behind it. A longer
        // name would be cut off.
        s.resize(32, ' ');
        return s;
    }
};

TEST_F(UnitClothesJobTest, NewClothesSwapThePartsOfALivingActor)
{
    Unit& u = add_test_unit(parts_row);
    ASSERT_TRUE(u.load_model_now());
    Actor* same = u.actor;
    const int32_t part = u.part_loaded[0];
    ASSERT_NE(part, 0);
    EXPECT_EQ(refs_of(part), 2);

    ASSERT_TRUE(u.set_clothes(1, 0));
    // The unit keeps its clothes records as raw byte blocks, one for each clothes type, and index
    // 1 is the type just put on. The reference points into the unit's own block, so it shows later
    // changes as well.
    const UnitClothesRecord& c = *reinterpret_cast<UnitClothesRecord*>(u.clothes_records[1]);
    EXPECT_EQ(+c.clothes, 1);
    EXPECT_EQ(+c.model_set, unit_model_set_res.find("ALT"));
    EXPECT_EQ(+c.parts[0].model, unit_model_res.find("OTHER"));
    EXPECT_EQ(+c.parts[2].model, 0) << "NONE";
    EXPECT_EQ(+c.choose_again, 0);
    EXPECT_TRUE(u.parts_job_idle()) << "put on at once";
    EXPECT_EQ(u.actor, same) << "the actor lives on";
    const int32_t other = u.part_loaded[0];
    // Both old references must have gone and two new ones been taken: parts 0 and 1 move from PART
    // to OTHER, while part 2 stays empty because ALT names none for it.
    EXPECT_NE(other, part);
    EXPECT_EQ(model_res.get(other)->file, "OTHER");
    EXPECT_EQ(u.part_loaded[1], other);
    EXPECT_EQ(u.part_loaded[2], 0) << "a removed part";
    EXPECT_EQ(u.actor->part_defs[0], model_res.get(other)->def.get());
    EXPECT_EQ(u.actor->part_defs[2], nullptr);
    EXPECT_EQ(refs_of(part), 0) << "the old parts given back";
    EXPECT_EQ(refs_of(other), 2);

    // Daily clothes are chosen anew when marked; the part choices stay
    // otherwise.
    UnitClothesRecord& w = *reinterpret_cast<UnitClothesRecord*>(u.clothes_records[1]);
    // The clothes worn have DailyChange 1, so the mark takes choose_again from 0, checked above,
    // to 1.
    u.mark_clothes_refresh();
    EXPECT_EQ(+w.choose_again, 1);
    u.drop_model();
    EXPECT_EQ(refs_of(other), 0);
}

TEST_F(UnitClothesJobTest, RowsWithoutClothesAreRefusedAndARememberedRowForgotten)
{
    Unit& u = add_test_unit(parts_row);
    // 0, 8, -1 and 100 fall outside the records, which run from 1 to 7; 3 lies inside, but no
    // clothes of that type were parsed. Both refusals leave the unit as it was.
    for (int32_t row : {0, 8, -1, 100, 3}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(u.set_clothes(row, 1)) << "outside the records, or none of that type";
        EXPECT_EQ(u.clothes_row, 0);
    }
    EXPECT_TRUE(u.set_clothes(1, 1));
    EXPECT_EQ(u.previous_clothes_row, 0);
    EXPECT_FALSE(u.set_clothes(3, 1));
    EXPECT_EQ(u.clothes_row, 1) << "it keeps the clothes it wears";
    EXPECT_EQ(u.previous_clothes_row, 0);
    EXPECT_TRUE(u.set_clothes(2, 1));
    EXPECT_EQ(u.previous_clothes_row, 1);
    // This is not a plain swap: putting on 1 while 1 is the remembered row sets the memory to 0
    // and not to 2.
    EXPECT_TRUE(u.set_clothes(1, 1));
    EXPECT_EQ(u.clothes_row, 1);
    EXPECT_EQ(u.previous_clothes_row, 0) << "going back forgets it";
    // No model load is asked for in this test, so dressing alone must have given each part its
    // texture block.
    for (uint8_t* t : u.part_textures)
        EXPECT_NE(t, nullptr);
}

TEST_F(UnitClothesJobTest, CopiedClothesAreTheSameAndTheColourGoesToTheFirstPart)
{
    UnitClothesRecord r{};
    // Without a customer the record's own part 0 is chosen when empty.
    Unit& u = add_test_unit(parts_row);
    ASSERT_TRUE(u.set_clothes(1, 0));
    std::memcpy(&r, u.clothes_records[1], sizeof r);
    EXPECT_EQ(+r.parts[0].model, unit_model_res.find("OTHER"));
    // Copied clothes are the same clothes.
    Unit& v = add_test_unit(parts_row);
    v.copy_clothes_from(u);
    EXPECT_TRUE(v.same_clothes(u));
    // A change to one part's variant is enough to make two sets of clothes differ; the comparison
    // does not stop at the clothes row.
    reinterpret_cast<UnitClothesRecord*>(v.clothes_records[1])->parts[1].variant = 3;
    EXPECT_FALSE(v.same_clothes(u));
    // The value 5 stays because no texture set was parsed for OTHER. With a set present, the
    // choice is brought down to the last texture that exists.
    v.set_clothes_colour(5);
    EXPECT_EQ(+reinterpret_cast<UnitClothesRecord*>(v.clothes_records[1])->parts[0].textures[0], 5)
        << "a model without a texture set limits nothing";
    EXPECT_FALSE(v.same_clothes(u));
}

// ---- attachments and their fades

TEST_F(UnitModelJobTest, CarriedItemsHangOnTheActorAndFollowTheHands)
{
    const int32_t tray = add_def("TRAY", "BOX.SMO");
    const int32_t bag = add_def("BAG", "BOX.SMO");
    Unit& u = add_test_unit(shared_row);
    // Slot 1 takes its item from hand 1 and slot 2 from the extra type. Hand 0 is left empty, so
    // slots 0 and 3 must stay without an item.
    u.carried_type[1] = tray;
    u.extra_attachment_type = bag;
    ASSERT_TRUE(u.load_model_now());
    Item* held = item_array.get(u.attachments[1].item);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->def_number, tray);
    EXPECT_EQ(held->owner_unit, u.unit_number);
    ASSERT_NE(held->actor, nullptr);
    // The box has no skeleton: the item hangs on the actor's root frame.
    EXPECT_EQ(held->actor->get_frame()->parent, u.actor->get_frame());
    EXPECT_NE(item_array.get(u.attachments[2].item), nullptr);
    EXPECT_EQ(u.attachments[0].item, 0);
    EXPECT_EQ(u.attachments[3].item, 0);

    // Two attachments and the unit: three fades alike.
    game_sys.total_real_time = 777;
    // The speed is kept negative for fading out, so 150 becomes -150, and the unit and its items
    // share one start time so that they vanish together.
    u.fade_out(150);
    for (const UnitAttachment& a : u.attachments)
        if (Item* it = item_array.get(a.item)) {
            EXPECT_FLOAT_EQ(it->actor->fade_speed, -150.0f);
            EXPECT_EQ(it->actor->fade_start, 777u);
        }
    EXPECT_EQ(u.actor->fade_start, 777u);

    // Hand 1 carries another type: the next tick's check replaces the item.
    const int32_t first = u.attachments[1].item;
    // Only the wanted type changes here; the item in the slot is still the tray.
    // attachment_changed compares the two, which makes slot 1 differ and slot 2 not.
    u.carried_type[1] = bag;
    EXPECT_TRUE(u.attachment_changed(1));
    EXPECT_FALSE(u.attachment_changed(2));
    u.tick();
    // One tick both notices the change and makes the first step of the job, so the state is
    // already 2 when it returns.
    EXPECT_EQ(u.attach_job, 2) << "started and stepped once";
    for (int i = 0; i < 1000 && !u.attach_job_idle(); ++i) {
        u.tick();
        res_wait::nap(0);
    }
    Item* now = item_array.get(u.attachments[1].item);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->def_number, bag);
    EXPECT_EQ(item_array.get(first), nullptr) << "the old item is gone";
    ASSERT_NE(now->actor, nullptr) << "loaded by the job";
    EXPECT_EQ(now->actor->get_frame()->parent, u.actor->get_frame());

    // Nothing wanted any more: the slots empty at the next job.
    u.attachment_source = 5;
    u.check_attachments();
    for (int i = 0; i < 1000 && !u.attach_job_idle(); ++i)
        u.attach_job_step();
    for (const UnitAttachment& a : u.attachments)
        EXPECT_EQ(a.item, 0);
    u.drop_model();
}

TEST_F(UnitModelJobTest, HungItemsSitOnTheBoneAsTheirKindWants)
{
    // The rows show which test wins. Type 414 with class 96 is placed by its type, type 7 with
    // class 96 by its class, and type 7 with class 5 not at all. A unit of type 4 skips the
    // placing by type but keeps the one by class. The angles are radians: -1.5707964 is a quarter
    // turn back about z.
    const struct
    {
        int16_t type_id, class_id;
        bool staff_class4;
        float angles[3];
        float offset[3];
    } cases[] = {
        {412, 0, false, {1.1808897f, -0.046425756f, 0.0f}, {3.05f, 2.1f, -3.19f}},
        {414, 96, false, {1.1808897f, -0.046425756f, 0.0f}, {3.05f, 2.1f, -3.19f}},
        {413, 0, false, {0.7853982f, -0.2617994f, 0.5235988f}, {6.854f, 3.389f, 0.0f}},
        {7, 96, false, {0.0f, 0.0f, -1.5707964f}, {5.0f, 1.0f, 0.0f}},
        {7, 5, false, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {412, 0, true, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}}, // class 4: its own
        {7, 96, true, {0.0f, 0.0f, -1.5707964f}, {5.0f, 1.0f, 0.0f}},
    };
    const int32_t staff_row = add_row("PORTER", 3, "BOX.SMO");
    // The row shares its kind and model with the shared row, so only the unit type can make the
    // difference.
    unit_res.row(staff_row)->unit_type = 4;
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(k);
        // The trace above prints the case's index before it is counted up here, and the same index
        // keeps the definition names apart: HELD0, HELD1 and so on.
        const int32_t d = add_def(("HELD" + std::to_string(k++)).c_str(), "BOX.SMO");
        def(d).type_id = c.type_id;
        def(d).class_id = c.class_id;
        Unit& u = add_test_unit(c.staff_class4 ? staff_row : shared_row);
        u.carried_type[0] = d;
        ASSERT_TRUE(u.load_model_now());
        Item* it = item_array.get(u.attachments[0].item);
        ASSERT_NE(it, nullptr);
        ASSERT_NE(it->actor, nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(it->actor->angles[i], c.angles[i], 1e-6f) << i;
        // The translation stands in the fourth row of a Direct3D matrix, so _41 to _43 hold the
        // item's offset from the frame it hangs on.
        const D3DMATRIX& m = it->actor->get_frame()->local;
        EXPECT_NEAR(m._41, c.offset[0], 1e-5f);
        EXPECT_NEAR(m._42, c.offset[1], 1e-5f);
        EXPECT_NEAR(m._43, c.offset[2], 1e-5f);
        EXPECT_EQ(it->world, u.world);
        u.drop_model();
        EXPECT_EQ(item_array.get(u.attachments[0].item), nullptr);
    }
}

TEST_F(UnitModelJobTest, TheRowsShapeGivesTheActorsLightWords)
{
    Unit& u = add_test_unit(shared_row);
    ASSERT_TRUE(u.load_model_now());
    UnitRow& r = *unit_res.row(shared_row);
    const float sphere[4] = {1, 2, 3, 4};
    const float box[6] = {5, 6, 7, 8, 9, 10};
    const float cylinder[5] = {11, 12, 13, 14, 15};
    // Each copy starts at the named field and runs on into the ones behind it: 16 bytes are four
    // floats, 24 are six and 20 are five. This holds only while those fields follow each other
    // without gaps in UnitRow.
    std::memcpy(reinterpret_cast<char*>(&r) + offsetof(UnitRow, sphere_centre), sphere, 16);
    std::memcpy(reinterpret_cast<char*>(&r) + offsetof(UnitRow, box_min), box, 24);
    std::memcpy(reinterpret_cast<char*>(&r) + offsetof(UnitRow, cylinder_centre), cylinder, 20);
    const Model* m = u.actor->def->model;
    ASSERT_NE(m, nullptr);
    // Mode 0 takes the sphere of the model, mode 1 that of the row, and both give kind 1. The
    // order matters: the box leaves 10 in the last word, so the cylinder's closing 0 shows that
    // unused words are cleared. The check after the loop relies on kind 3 coming last.
    const struct
    {
        int32_t mode;
        int8_t kind;
        std::vector<float> words;
    } cases[] = {
        {0, 1, {m->sphere[0], m->sphere[1], m->sphere[2], m->sphere[3], 0, 0}},
        {1, 1, {1, 2, 3, 4, 0, 0}},
        {2, 2, {5, 6, 7, 8, 9, 10}},
        {3, 3, {11, 12, 13, 14, 15, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.mode);
        r.collision_type = k.mode;
        u.apply_type_lighting();
        EXPECT_EQ(+u.actor->shape_kind, k.kind);
        EXPECT_EQ(std::vector<float>(u.actor->shape, u.actor->shape + 6), k.words);
    }
    r.collision_type = 7;
    u.apply_type_lighting();
    EXPECT_EQ(+u.actor->shape_kind, 3) << "another mode changes nothing";
    r.collision_type = 0;
}

TEST_F(UnitModelJobTest, ClothesPartsTakeTheirModelsAndTexturesLimitedToWhatExists)
{
    model_texture_res.loaded = 1;
    // Material 3 can choose between two textures and material 4 has none, so the part has two
    // slots of which only the first ever gets a name.
    parse(model_texture_res, "MODELTEXTUREVERSION 1 Code PART.SMO MaterialCount 2 "
                             "MaterialIndex 3 TextureCount 2 red blue "
                             "MaterialIndex 4 TextureCount 0");
    Unit& u = add_test_unit(parts_row);
    u.clothes_row = 2;
    // This fixture has no clothes table, so the record and the texture blocks are made by hand,
    // zeroed by the empty parentheses. They are handed to the unit, and the test does not free
    // them itself.
    u.clothes_records[2] = new uint8_t[Unit::clothes_record_size]();
    for (uint8_t*& t : u.part_textures)
        t = new uint8_t[Unit::part_texture_size]();
    auto& c = *reinterpret_cast<UnitClothesRecord*>(u.clothes_records[2]);
    c.parts[0] = {unit_model_res.find("BODY"), 5, {7, 7, 0, 0}};
    c.parts[1] = {0, 0, {0, 0, 0, 0}};
    c.parts[2] = {unit_model_res.find("BODY"), -3, {-1, 0, 0, 0}};
    // Fills part_choice and writes the limited values back into the record. With one model, the
    // variants 5 and -3 both become 0; with two textures, 7 becomes 1 (blue) and -1 becomes 0
    // (red).
    u.load_clothes_models();
    const int32_t slot = strip_slot();
    EXPECT_EQ(u.part_choice[0], slot);
    EXPECT_EQ(u.part_choice[1], -1) << "no unit model: no part";
    EXPECT_EQ(u.part_choice[2], slot);
    EXPECT_EQ(+c.parts[0].variant, 0) << "one model: variant 0";
    EXPECT_EQ(+c.parts[2].variant, 0);
    EXPECT_EQ(+c.parts[0].textures[0], 1) << "two textures: at most the second";
    EXPECT_EQ(+c.parts[2].textures[0], 0);
    const auto& t = *reinterpret_cast<UnitPartTextures*>(u.part_textures[0]);
    EXPECT_EQ(+t.count, 2);
    EXPECT_EQ(+t.slots[0], 3);
    EXPECT_EQ(+t.slots[1], 4);
    EXPECT_STREQ(u.part_texture_names[0][0], "blue");
    EXPECT_EQ(u.part_texture_names[0][1], nullptr) << "a slot without textures is skipped";
    EXPECT_STREQ(u.part_texture_names[2][0], "red");
    EXPECT_EQ(+reinterpret_cast<UnitPartTextures*>(u.part_textures[1])->count, 0);
    // The parts load with these choices; the missing textures leave the
    // materials as they are.
    ASSERT_TRUE(u.load_model_now());
    EXPECT_EQ(u.part_loaded[0], slot);
    EXPECT_EQ(u.part_loaded[1], 0);
    EXPECT_TRUE(u.part_textures_ready());
    u.drop_model();
    // TearDown does not unload this table, so the test does it.
    model_texture_res.unload();
}

TEST(UnitBody, TheBoneScaleWeightFollowsTheBodyMassIndexFromTwenty)
{
    // The weight is (index - 20) / 15 and never below 0: 27.5 gives 7.5 / 15 = 0.5. It has no
    // upper stop at 1, since 50 gives 2.
    const struct
    {
        float index;
        float weight;
    } cases[] = {{0.0f, 0.0f},  {19.9f, 0.0f}, {20.0f, 0.0f},
                 {27.5f, 0.5f}, {35.0f, 1.0f}, {50.0f, 2.0f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.index);
        Customer c;
        c.bmi = k.index;
        EXPECT_FLOAT_EQ(Unit::body_weight(&c), k.weight);
    }
    EXPECT_FLOAT_EQ(Unit::body_weight(nullptr), 0.0f);
}

TEST_F(UnitModelJobTest, TheWantedAttachmentsFollowTheSourceTheHandsAndTheRow)
{
    Unit& u = add_test_unit(shared_row);
    UnitRow& r = *unit_res.row(shared_row);
    r.weapons[0] = 11;
    r.weapons[1] = 12;
    u.carried_type[0] = 21;
    u.carried_type[1] = 22;
    u.extra_attachment_type = 23;
    // Sources 0 and 1 take the hands and the extra type, 2 and 3 the row's weapons without the
    // extra, 4 and 5 nothing. Slot 3 stays empty in all six, and slot 4, past the end, gives 0 as
    // well.
    const struct
    {
        int32_t source;
        int32_t types[4];
    } cases[] = {{0, {21, 22, 23, 0}}, {1, {21, 22, 23, 0}}, {2, {11, 12, 0, 0}},
                 {3, {11, 12, 0, 0}},  {4, {0, 0, 0, 0}},    {5, {0, 0, 0, 0}}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.source);
        u.attachment_source = k.source;
        for (int32_t s = 0; s < 4; ++s)
            EXPECT_EQ(u.attachment_type(s), k.types[s]) << s;
    }
    EXPECT_EQ(u.attachment_type(4), 0);
    EXPECT_FALSE(u.attachment_changed(0)) << "no actor, nothing to hang on";
}

TEST_F(UnitModelJobTest, FadesStartEveryActorWithOneSpeedAndStart)
{
    Unit& u = add_test_unit(shared_row);
    ASSERT_TRUE(u.load_model_now());
    ASSERT_NE(u.actor->main_plane, nullptr);
    ASSERT_GT(u.actor->main_plane->material_count, 0);
    // The alpha is the top byte of the tint, so 0xC0FFFFFF makes the actor's current alpha 0xC0,
    // or 192 of 255.
    u.actor->main_plane->materials[0].tint = 0xC0FFFFFFu;
    EXPECT_EQ(u.actor_alpha(), 0xC0);
    game_sys.total_real_time = 4321;
    u.fade_in(300, 1);
    EXPECT_FLOAT_EQ(u.actor->fade_speed, 300.0f);
    EXPECT_EQ(+u.actor->fade_base_alpha, 0) << "from transparent, however visible it is";
    EXPECT_EQ(u.actor->fade_start, 4321u);
    // With 0 as the second argument the fade starts from the alpha the actor has now; with 1 it
    // starts from 0.
    u.fade_in(300, 0);
    EXPECT_EQ(+u.actor->fade_base_alpha, 0xC0);
    u.fade_out(200);
    EXPECT_FLOAT_EQ(u.actor->fade_speed, -200.0f);
    EXPECT_EQ(+u.actor->fade_base_alpha, 0xC0);

    // Under the colour fade the override goes on and off instead.
    game_sys.colour_fade = 1;
    u.fade_out(200);
    EXPECT_EQ(u.actor->get_lod(), 1);
    u.fade_in(200, 1);
    EXPECT_EQ(u.actor->get_lod(), 0);
    // The speed was -200 before the colour fade was switched on, so 0 shows that an ordinary fade
    // still running is stopped and not left behind.
    EXPECT_FLOAT_EQ(u.actor->fade_speed, 0.0f);
    // The flag lives in the global game_sys and would turn later fades into overrides, so it is
    // put back.
    game_sys.colour_fade = 0;
}

// ---- the head, on an actor whose second part has a head bone

class UnitHeadTest : public ::testing::Test
{
protected:
    // The model, its definition, the bone tree and the frames are members of the fixture; actors
    // only borrow them.
    Model model;
    ActorDef def;
    BoneTree tree;
    Frame bones[2];

    void SetUp() override
    {
        tree.create(2);
        tree.bones[1].name_id = 1; // "bip01 Head"
        model.bone_tree = &tree;
        def.model = &model;
    }
    void TearDown() override
    {
        for (int32_t n = unit_array.count(); n >= 1; --n)
            if (Unit* u = unit_array.get(n); u && u->actor) {
                // The borrowed frames and definition are taken off the actor before it is deleted,
                // so its destructor cannot reach members of the fixture. The pointer is then
                // cleared so that clear_test_units does not meet a deleted actor.
                u->actor->bones = nullptr;
                u->actor->part_defs[1] = nullptr;
                delete u->actor;
                u->actor = nullptr;
            }
        // The members are destroyed after TearDown, so the links between them are cut here for the
        // same reason.
        model.bone_tree = nullptr;
        def.model = nullptr;
        clear_test_units();
    }
    Unit& headed()
    {
        // Meant for one unit per test, because each call hands out the same two frames. The
        // skeleton sits in part 1, where head_frame looks for it, and the head frame starts as
        // identity so that all its angles begin at 0.
        Unit& u = add_test_unit_of_class();
        u.actor = new Actor;
        u.actor->multi_part = 1;
        u.actor->part_defs[1] = &def;
        u.actor->bones = bones;
        u.actor->bone_count = 2;
        bones[1].local = matrix_identity();
        return u;
    }
    static D3DVECTOR angles(const Frame& f)
    {
        D3DVECTOR a{};
        matrix_to_angles(f.local, a.x, a.y, a.z);
        return a;
    }
};

TEST_F(UnitHeadTest, TurnsStopAtTheLimitsOfEachAngle)
{
    // The turns add up from case to case. The second makes x 0.3 + 0.3 = 0.6 and stops at 0.4; the
    // third would make it -1.6 and stops at -0.4; the fourth takes y from 1.0 to -2.0, stopped at
    // -1.0. The limits are 0.4, 1.0 and 0.9 either way, so the order of the cases must stay.
    Unit& u = headed();
    ASSERT_EQ(u.head_frame(), &bones[1]);
    const struct
    {
        float d[3];
        float expected[3];
    } cases[] = {
        {{0.3f, 0.0f, 0.0f}, {0.3f, 0.0f, 0.0f}},
        {{0.3f, 0.0f, 0.0f}, {0.4f, 0.0f, 0.0f}},
        {{-2.0f, 1.5f, 1.2f}, {-0.4f, 1.0f, 0.9f}},
        {{0.0f, -3.0f, -3.0f}, {-0.4f, -1.0f, -0.9f}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expected[0]);
        // Cleared before each turn, so the flag checked below was set by that turn and not by an
        // earlier one.
        bones[1].dirty = 0;
        u.turn_head(k.d[0], k.d[1], k.d[2]);
        const D3DVECTOR a = angles(bones[1]);
        EXPECT_NEAR(a.x, k.expected[0], 1e-4f);
        EXPECT_NEAR(a.y, k.expected[1], 1e-4f);
        EXPECT_NEAR(a.z, k.expected[2], 1e-4f);
        EXPECT_EQ(bones[1].dirty, 1u);
    }
    bones[1].dirty = 0;
    u.turn_head(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(bones[1].dirty, 0u) << "no turn, no change";
    u.actor->part_defs[1] = nullptr;
    EXPECT_EQ(u.head_frame(), nullptr) << "no skeleton, no head";
}

TEST_F(UnitHeadTest, LookingAtAUnitThatGoesReleasesTheHeadAtTheNextQuery)
{
    Unit& u = headed();
    Unit& other = add_test_unit_of_class();
    other.kind = GameObject::kind_unit;
    other.position = {10.0f, 20.0f, 30.0f};
    u.look_at_unit(u.unit_number);
    EXPECT_EQ(u.look_active, 0) << "not at itself";
    u.look_at_unit(other.unit_number);
    EXPECT_EQ(u.look_active, 1);
    EXPECT_EQ(+u.actor->head_control, 1);
    EXPECT_EQ(u.look_target, other.unit_number);
    EXPECT_FLOAT_EQ(u.look_point[2], 94.0f) << "a unit is looked at 64 higher";
    // The look point is stored and does not follow by itself: refresh_look_point reads the
    // target's place again, and 40 + 64 gives 104.
    other.position.z = 40.0f;
    EXPECT_EQ(u.refresh_look_point(), 1);
    EXPECT_FLOAT_EQ(u.look_point[2], 104.0f);
    // The unit remembers its target by number, so removal is noticed only when that number is
    // looked up. The check for 0 has to come before the query, because the query itself sets
    // look_release.
    unit_array.remove_unit(other.unit_number);
    EXPECT_EQ(u.look_release, 0);
    EXPECT_EQ(u.look_target_object(), nullptr);
    EXPECT_EQ(u.look_release, 1);
    EXPECT_EQ(u.refresh_look_point(), 0);
}

TEST_F(UnitHeadTest, BoneScalesFollowTheBodyAndOffsetsApplyWhole)
{
    bone_scale_res.loaded = 1;
    const std::string text = "BONESCALEVERSION 1 Code WIDE BoneCount 1 BoneId 1 BoneScale 2 1 0.5 "
                             "BoneTranslate 0 3 4 BoneRotate 0 0 0";
    Filetxt t;
    t.open_memory(text.data(), static_cast<int32_t>(text.size()));
    bone_scale_res.append_parsed(t, 1, 0);
    Unit& u = headed();
    unit_res.row(u.unit_type)->bone_scale = 1;
    Frame scales[2], inverse[2];
    u.actor->bone_scale_frames = scales;
    u.actor->bone_inverse_frames = inverse;
    // Each scale goes from 1 towards the table's value by the body weight: at 27.5 the weight is
    // 0.5, so x is 1 + (2 - 1) * 0.5 = 1.5 and z is 1 - 0.5 * 0.5 = 0.75. Going from 35 to 20
    // brings both back to 1, so the scales are set anew and do not pile up.
    const struct
    {
        float index;
        float sx, sz;
    } cases[] = {{35.0f, 2.0f, 0.5f}, {20.0f, 1.0f, 1.0f}, {27.5f, 1.5f, 0.75f}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.index);
        Customer c;
        c.bmi = k.index;
        u.apply_bone_scales(Unit::body_weight(&c));
        EXPECT_FLOAT_EQ(scales[1].local._11, k.sx);
        EXPECT_FLOAT_EQ(scales[1].local._22, 1.0f);
        EXPECT_FLOAT_EQ(scales[1].local._33, k.sz);
        EXPECT_FLOAT_EQ(scales[1].local._42, 3.0f) << "the offset is not weighted";
        EXPECT_FLOAT_EQ(scales[1].local._43, 4.0f);
    }
    // The actor's bones are the test's: they go back unlinked.
    for (Frame& f : bones)
        f.reset();
    // The scale and inverse frames are locals of this test, so the actor must let go of them
    // before they vanish and before TearDown deletes it.
    u.actor->bone_scale_frames = u.actor->bone_inverse_frames = nullptr;
    unit_res.row(u.unit_type)->bone_scale = 0;
    bone_scale_res.unload();
}

} // namespace
