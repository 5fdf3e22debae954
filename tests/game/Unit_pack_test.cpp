// The demo pack's units through the game's own path: the unit rows, their
// types and classes, the motion types and the dump's unit rows read from
// their caches, linked to one another; the rows' animation group with its
// members, and the models and animations they name, read from the pack's
// archives.
#include "PackTablesTest.h"
#include "TestTables.h"
#include "floors/FloorList.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "support/TestFloor.h"
#include "support/TestInstall.h"
#include "tables/GameTableServices.h"
#include "tables/InteractionScriptRes.h"
#include "tables/ObjectRes.h"
#include "units/UnitArray.h"
#include "units/UnitClasses.h"
#include "units/UnitHand.h"
#include "units/UnitTables.h"

#include "en/services/TableServices.h"
#include "en3d/AnimDef.h"
#include "en3d/AnimDef_files.h"
#include "en3d/BoneTree.h"
#include "en3d/Plane.h"
#include "en3d/PlaneReader.h"
#include "en3d/SceneServices3d.h"
#include "en3d/Skin.h"
#include "en3d/TexDir.h"
#include "en3d/TextureMgr.h"
#include "enfx/AnimGrp.h"
#include "enfx/AnimRes.h"
#include "enfx/EffectServicesFx.h"
#include "ilib/Filemem.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <cctype>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class UnitPackTest : public pack_tables::PackLevelsTest
{
protected:
    void SetUp() override { load({&m_type_res}, {&unit_res, &sql_unit_res}); }
};

TEST_F(UnitPackTest, TheGuestAndClerkRowsLinkToTheirTypesAndClass)
{
    const struct
    {
        const char* code;
        int32_t type;
        char gender;
    } rows[] = {{"GUEST_M", 1, 'M'}, {"GUEST_F", 1, 'F'}, {"CLERK_M", 2, 'M'}};
    for (const auto& c : rows) {
        SCOPED_TRACE(c.code);
        const int32_t n = unit_res.find(c.code);
        ASSERT_NE(n, 0);
        const UnitRow& r = *unit_res.row(n);
        EXPECT_EQ(+r.unit_type, c.type);
        EXPECT_EQ(+r.unit_class, 4) << "the model kind of our people, not the passers-by's";
        EXPECT_EQ(+r.gender, c.gender);
        EXPECT_FLOAT_EQ(+r.walk_speed, 60.0f);
        EXPECT_FLOAT_EQ(+r.run_speed, 120.0f);
        EXPECT_EQ(+r.collision_type, UnitRow::collision_cylinder);
        EXPECT_NE(sql_unit_res.find(c.code), 0) << "its dump row";
    }
    // The traffic's passer-by: unit class 3, made as a walker (type 24).
    const int32_t walker = unit_res.find("WALKER_M");
    ASSERT_NE(walker, 0);
    EXPECT_EQ(+unit_res.row(walker)->unit_class, 3);
    EXPECT_EQ(+unit_res.row(walker)->unit_type, 24);
    EXPECT_NE(sql_unit_res.find("WALKER_M"), 0);
    ASSERT_NE(unit_res.unit_type, nullptr);
    EXPECT_EQ(unit_res.unit_type->count, 26);
    EXPECT_EQ(unit_res.find_row_of_type_and_gender(1, 'F'), unit_res.find("GUEST_F"));
    EXPECT_EQ(unit_res.find_row_of_type_and_gender(2, 'M'), unit_res.find("CLERK_M"));
    const UnitTypeRow& guest = *unit_res.unit_type->row(1);
    EXPECT_EQ(+guest.first_male, unit_res.find("GUEST_M"));
    EXPECT_EQ(+guest.first_female, unit_res.find("GUEST_F"));
    EXPECT_EQ(unit_res.random_row_of_type(5), 0) << "an inert type has no rows";
}

TEST_F(UnitPackTest, TheMotionTypesTheUnitsNameAreAtTheirNumbers)
{
    EXPECT_EQ(m_type_res.find("Stand"), 2);
    EXPECT_EQ(m_type_res.find("Walk"), 13);
    EXPECT_EQ(m_type_res.find("Run"), 14);
    for (const char* name : {"Sit", "Lie"}) {
        SCOPED_TRACE(name);
        const int32_t n = m_type_res.find(name);
        EXPECT_GT(n, 16);
        ASSERT_NE(m_type_res.row(n), nullptr);
        EXPECT_EQ(m_type_res.row(n)->type, 'A');
    }
}

// The engine's side of the pack as the game's start makes it: the standard
// set, the model folders, the bone names and the animation groups, whose
// members take their motion types from the loaded "m_type".
class UnitPackLinksTest : public UnitPackTest
{
protected:
    void SetUp() override
    {
        UnitPackTest::SetUp();
        install_table_services(&game_table_services);
        install_effect_services(&effect_services_fx);
        test_tables::open_standard_set();
        effect_services_fx.model_dirs_init();
        scene_services_3d.bone_names_init();
        tex_dir.init();
        texture_mgr.init();
        anim_res.init();
    }
    void TearDown() override
    {
        anim_res.free();
        texture_mgr.free();
        tex_dir.free();
        scene_services_3d.bone_names_free();
        effect_services_fx.model_dirs_free();
        gameset.free();
        install_effect_services(nullptr);
        install_table_services(nullptr);
        UnitPackTest::TearDown();
    }

    // The model as the game reads it from the archive the model directory
    // names for it: true when it reads whole.
    static bool model_reads(const std::string& path)
    {
        const bool skinned = path.size() > 4 && path.compare(path.size() - 4, 4, ".AM1") == 0;
        // The directory numbers its kinds 1 (".smo") and 2 (".am1").
        const auto kind = static_cast<anim_files::Kind>(skinned ? 2 : 1);
        anim_files::Archived where;
        if (!anim_files::archived(path.c_str(), kind, &where))
            return false;
        Filemem file;
        std::vector<uint8_t> hold;
        if (!anim_files::open_whole(path.c_str(), kind, file, hold))
            return false;
        std::vector<std::string> missing;
        unresolved_texture_names = &missing;
        Plane plane;
        Skin skin;
        const int read = skinned ? plane.read_skinned(file, &skin, 0, 0) : plane.read(file, 0);
        unresolved_texture_names = nullptr;
        EXPECT_TRUE(missing.empty())
            << path
            << " names a texture the pack lacks: " << (missing.empty() ? "" : missing.front());
        return read == 1;
    }
};

TEST_F(UnitPackLinksTest, EveryUnitRowPlaysTheHumanGroupWithItsMotions)
{
    const int32_t human = anim_res.find_name("HUMAN");
    ASSERT_NE(human, 0) << "the group of \"ANIMATE\"";
    for (const char* code : {"GUEST_M", "GUEST_F", "CLERK_M"}) {
        SCOPED_TRACE(code);
        const UnitRow* r = unit_res.row(unit_res.find(code));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(+r->anim_group, human) << "the cache keeps the group's position";
    }
    const AnimGrp& g = *anim_res.group(human);
    // Each motion on foot, hands free, for any variant, a range of HUMAN
    // as long as the motion lasts.
    const struct
    {
        int32_t type;
        const char* anim;
        float length;
    } motions[] = {{2, "Stand", 2000},
                   {13, "Walk", 1000},
                   {14, "Run", 600},
                   {m_type_res.find("Sit"), "Sit", 2000},
                   {m_type_res.find("Lie"), "Lie", 3000}};
    ASSERT_EQ(g.members.size(), std::size(motions));
    for (size_t i = 0; i < std::size(motions); ++i) {
        const AnimMember& m = g.members[i];
        SCOPED_TRACE(m.anim);
        EXPECT_EQ(m.model_type, motions[i].type);
        EXPECT_STREQ(m.anim, motions[i].anim);
        EXPECT_EQ(m.state_code, 0);
        EXPECT_EQ(m.prop_code, 0);
        EXPECT_EQ(m.default_code, 0);
        EXPECT_STREQ(m.file, "HUMAN");
        EXPECT_EQ(m.entry, g.members[0].entry) << "one file, one entry";
        EXPECT_EQ(m.script, 0);
    }

    // The members' file comes from "ANIM\anims.res" and holds every range
    // they name, each of its motion's length.
    ASSERT_NE(g.members[0].entry, 0);
    ASSERT_TRUE(anim_files::archived("ANIM\\HUMAN.AM2", anim_files::kind_source, nullptr));
    ASSERT_TRUE(anim_files::archived("ANIM\\HUMAN.AM3", anim_files::kind_bones, nullptr));
    ASSERT_EQ(anim_res.acquire(g.members[0].entry), 1);
    const AnimDef* def = anim_res.get_slot(g.members[0].entry)->def.get();
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->level, 2) << "read whole";
    for (const auto& m : motions) {
        SCOPED_TRACE(m.anim);
        const AnimRecord* rec = def->anim_record(def->find_index(m.anim), 0);
        ASSERT_NE(rec, nullptr);
        EXPECT_FLOAT_EQ(rec->end - rec->start, m.length);
    }
    EXPECT_EQ(anim_res.release(g.members[0].entry), 0);
}

TEST_F(UnitPackLinksTest, TheModelsTheRowsNameAreInThePackAndRead)
{
    for (const char* code : {"GUEST_M", "GUEST_F", "CLERK_M"}) {
        SCOPED_TRACE(code);
        const UnitRow* r = unit_res.row(unit_res.find(code));
        ASSERT_NE(r, nullptr);
        std::string model = std::string("UNIT\\") + r->model;
        for (char& c : model)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(model_reads(model)) << model;
    }
    EXPECT_TRUE(model_reads("UNIT\\FALSE_SHADOW.SMO")) << "the shadow every unit row registers";
}

// The people's models take the bones of their animations.
TEST_F(UnitPackLinksTest, ThePeoplesBonesHaveAHeadAndARoot)
{
    Filemem file;
    std::vector<uint8_t> hold;
    ASSERT_TRUE(anim_files::open_whole("ANIM\\HUMAN.AM3", anim_files::kind_bones, file, hold));
    BoneTree tree;
    ASSERT_EQ(tree.read(file), 1);
    EXPECT_EQ(tree.count, 2);
    EXPECT_GE(tree.find_bone(1), 0) << "the head a unit turns";
    EXPECT_GE(tree.find_bone(6), 0) << "the root a sign hangs on";
}

// The clothes tables of the pack: the seven clothes types, the clothes of
// every type, gender and season the units meet, and the set reserved for
// the desk clerk.
class UnitClothesPackTest : public pack_tables::PackLevelsTest
{
protected:
    void SetUp() override { load({}, {&unit_model_res, &unit_model_set_res, &unit_clothes_res}); }
};

TEST_F(UnitClothesPackTest, GuestsWearTheDemoSetAndEachStaffKindItsOwnInEverySeason)
{
    ASSERT_NE(unit_clothes_res.unit_clothes_type, nullptr);
    const ObjectRes& types = *unit_clothes_res.unit_clothes_type;
    EXPECT_EQ(types.count, 7);
    EXPECT_EQ(types.find("CASUAL"), 1);
    EXPECT_EQ(types.find("STAFF"), 7);
    EXPECT_EQ(unit_clothes_res.count, 12);
    const int32_t demo = unit_model_set_res.find("DEMOSET");
    const int32_t clerk = unit_model_set_res.find("CLERKSET");
    // The restaurant's host, server and cook have sets of their own too.
    const int32_t host = unit_model_set_res.find("CAPTAINSET");
    const int32_t server = unit_model_set_res.find("SERVERSET");
    const int32_t chef = unit_model_set_res.find("CHEFSET");
    for (int32_t s : {demo, clerk, host, server, chef})
        ASSERT_NE(s, 0);
    EXPECT_EQ(+unit_model_set_res.row(clerk)->unit_type, 2);
    EXPECT_EQ(+unit_model_set_res.row(host)->unit_type, 3);
    EXPECT_EQ(+unit_model_set_res.row(server)->unit_type, 4);
    EXPECT_EQ(+unit_model_set_res.row(chef)->unit_type, 6);
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(unit_model_set_res.part_model(demo, p), -1) << "no parts: our people are whole";
    EXPECT_NE(unit_model_res.find("GUESTS"), 0);
    misc.set_seed(3);
    const struct
    {
        int32_t type;
        int32_t unit_class;
        int32_t set;
    } cases[] = {{1, 1, demo}, {5, 1, demo},   {7, 2, clerk}, {7, 1, demo},
                 {7, 3, host}, {7, 4, server}, {7, 6, chef}};
    for (const auto& k : cases)
        for (uint8_t gender : {'M', 'F'})
            for (int16_t climate : {10, 20}) {
                SCOPED_TRACE(std::to_string(k.type) + char(gender) + std::to_string(climate));
                int32_t clothes = 0, set = 0;
                ASSERT_EQ(unit_clothes_res.choose_model_set(k.type, gender, k.unit_class, climate,
                                                            &clothes, &set),
                          1);
                EXPECT_EQ(set, k.set);
                EXPECT_EQ(+unit_clothes_res.row(clothes)->gender, gender);
                EXPECT_EQ(+unit_clothes_res.row(clothes)->season, climate < 15 ? 'W' : 'S');
            }
}

} // namespace

// ---- the interaction scripts of the stage's items

namespace {

class UnitPackScriptsTest : public pack_tables::PackTablesTest
{
protected:
    void TearDown() override
    {
        item_array.clear();
        floor_list.free();
        PackTablesTest::TearDown();
    }
    static std::string script_name(int32_t n)
    {
        const char* name = interaction_script_res.record_name(n);
        return name ? name : "";
    }
};

// Every stage of the scripts the pack's items run has a state that matches
// any situation, and every animation they play is a motion type.
TEST_F(UnitPackScriptsTest, TheItemsScriptsMatchEveryStageWithKnownMotions)
{
    const struct
    {
        const char* item;
        std::vector<std::string> scripts; // by interaction
    } items[] = {
        // Two clerks' places, each with the four places of its guests.
        {"DEMO\\FDESK01",
         {"DeskUse", "DeskUse", "DeskUse", "DeskUse", "DeskClerk", "DeskUse", "DeskUse", "DeskUse",
          "DeskUse", "DeskClerk"}},
        {"DEMO\\BED01", {"BedUse", "BedUse"}},
        {"DEMO\\DOOR01", {"DoorUse", "DoorUse", "DoorPass", "DoorPass"}},
        {"DEMO\\RACK01", {"BagPut1", "BagTake1", "BagPut2", "BagTake2"}},
        // The restaurant's: the guests eat at the table's first two places,
        // the waiter, server and cook use the others and the range's; the
        // kitchen's doorway is passed as the room doors are.
        {"DEMO\\RESTABLE01",
         {"EatMeal", "EatMeal", "TakeOrder", "BringBill", "TakeOrder", "BringBill", "ServeDish",
          "LayGlasses", "ServeDish", "LayGlasses", "ClearTable"}},
        {"DEMO\\STOVE01", {"CookDish", "FetchDish", "StandBy"}},
        {"DEMO\\WORKTOP01", {"StandBy"}},
        {"DEMO\\RECEPT01", {"StandBy"}},
        {"DEMO\\CASHDESK01", {"StandBy"}},
        {"DEMO\\KITCHENDR01", {"DoorUse", "DoorUse", "DoorPass", "DoorPass"}},
    };
    for (const auto& c : items) {
        SCOPED_TRACE(c.item);
        const ItemDef* d = item_res.row(item_res.find(c.item));
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(+d->interact_count, int32_t(c.scripts.size()));
        for (int32_t i = 0; i < d->interact_count; ++i) {
            SCOPED_TRACE(i + 1);
            const int32_t n = d->interact(i)->script;
            EXPECT_EQ(script_name(n), c.scripts[size_t(i)]);
            const InteractionScript* s = interaction_script_res.script(n);
            ASSERT_NE(s, nullptr);
            for (int32_t k = 1; k <= s->stage_count(); ++k) {
                SCOPED_TRACE(testing::Message() << "stage " << k);
                const InteractionStage* st = s->stage(k);
                EXPECT_NE(st->match_state(&no_interaction_ref), 0) << "a default state";
                for (int32_t j = 1; j <= st->count_of_states(); ++j)
                    for (int32_t a = 0; a < st->state(j)->count_of_actions(); ++a) {
                        const InteractionAction& op = *st->state(j)->action(a);
                        if (op.type != InteractionAction::unit_animation)
                            continue;
                        const uint32_t e = InteractionScript::pick_weighted(op);
                        EXPECT_TRUE(e >= 1 && int32_t(e) <= m_type_res.count) << e;
                        for (uint32_t r = 0; r < op.entry_count(); ++r)
                            EXPECT_NE(op.entries[r].animation, 0u);
                    }
            }
        }
    }
}

// The restaurant's scripts tell their items what the meal needs: the
// eating guest has the plates and drinks served, the server lays glasses
// and clears the table, the cook marks the dish ready at the range and the
// server takes it away; the waiter's talks tell nothing.
TEST_F(UnitPackScriptsTest, TheRestaurantsScriptsSendTheirItemsCommands)
{
    const struct
    {
        const char* script;
        std::vector<int> commands; // data byte 0 of each "ItemReaction", in order
    } scripts[] = {{"EatMeal", {2}},    {"ServeDish", {2}}, {"LayGlasses", {3}},
                   {"ClearTable", {1}}, {"CookDish", {1}},  {"FetchDish", {0}},
                   {"TakeOrder", {}},   {"BringBill", {}},  {"StandBy", {}}};
    for (const auto& c : scripts) {
        SCOPED_TRACE(c.script);
        const InteractionScript* s =
            interaction_script_res.script(interaction_script_res.find(c.script));
        ASSERT_NE(s, nullptr);
        std::vector<int> sent;
        for (int32_t k = 1; k <= s->stage_count(); ++k)
            for (int32_t j = 1; j <= s->stage(k)->count_of_states(); ++j)
                for (int32_t a = 0; a < s->stage(k)->state(j)->count_of_actions(); ++a) {
                    const InteractionAction& op = *s->stage(k)->state(j)->action(a);
                    if (op.type == InteractionAction::item_reaction && op.payload[0] >= 1)
                        sent.push_back(op.payload[1]);
                }
        EXPECT_EQ(sent, c.commands);
    }
    // The guests' reactions that the meal plays by name.
    for (const char* name : {"TestReAttactCaptain", "TestReLikeFood", "TestReNotLikeFood"}) {
        const InteractionScript* s =
            interaction_script_res.script(interaction_script_res.find(name));
        ASSERT_NE(s, nullptr) << name;
        EXPECT_NE(s->stage(1)->match_state(&no_interaction_ref), 0) << name;
    }
}

// The desk's clerk, a class 2 unit of CLERK_M, works at the desk's fifth
// position, facing away from it.
TEST_F(UnitPackScriptsTest, TheClerkStandsAtTheDesksFifthPosition)
{
    const int32_t clerk = unit_res.find("CLERK_M");
    ASSERT_NE(clerk, 0);
    std::unique_ptr<Unit> u(UnitArray::create_unit(clerk));
    ASSERT_NE(dynamic_cast<UnitClass2*>(u.get()), nullptr);
    Floor& f = *floor_list.get(add_test_floor());
    set_test_floor_grid(f, 32, 32);
    auto* desk = dynamic_cast<ItemFrontDesk*>(
        item_array.get(item_array.add_item(item_res.find("DEMO\\FDESK01"))));
    ASSERT_NE(desk, nullptr);
    desk->floor = f.number;
    desk->position = {320.0f, 320.0f, 0.0f};
    desk->init(desk->def_number);
    EXPECT_EQ(desk->free_staff_place(ItemFrontDesk::staff_type), 5);
    ItemGridBase::StaffPlace at{};
    ASSERT_TRUE(desk->staff_place_of(5, clerk, at));
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_TRUE(desk->interact_rect(5, f.number, x1, y1, x2, y2));
    EXPECT_EQ(at.cell_x, x1);
    EXPECT_EQ(at.cell_y, y1);
    EXPECT_EQ(desk->interact_direction(5), 270);
    for (int32_t n = 1; n <= 4; ++n)
        EXPECT_FALSE(desk->interaction_has_kind(n, ItemFrontDesk::staff_type)) << n;
}

// An arriving guest's bag, carried in the left hand, goes onto the rack's
// first or second pickable at the rack's first or third place and comes
// back at the place after it.
TEST_F(UnitPackScriptsTest, TheBagGoesOntoTheRackAndBackByItsScripts)
{
    const int32_t bag = item_res.find("DEMO\\BAG01");
    const int32_t rack_row = item_res.find("DEMO\\RACK01");
    ASSERT_NE(bag, 0);
    ASSERT_NE(rack_row, 0);
    EXPECT_EQ(+item_res.row(bag)->type_id, 131);
    EXPECT_EQ(+item_res.row(bag)->class_id, 37);
    const ItemDef& d = *item_res.row(rack_row);
    EXPECT_EQ(+d.type_id, 106);
    EXPECT_EQ(+d.class_id, 29);
    ASSERT_EQ(+d.interact_count, 4);
    EXPECT_EQ(+d.pickable_count, 2);
    std::unique_ptr<Unit> guest(UnitArray::create_unit(unit_res.find("GUEST_M")));
    ASSERT_NE(guest, nullptr);
    Item* rack = item_array.get(item_array.add_item(rack_row));
    ASSERT_NE(rack, nullptr);
    // Every operation but the animations, of every stage's default state.
    auto play = [&](int32_t place) {
        const InteractionScript* s = interaction_script_res.script(d.interact(place - 1)->script);
        ASSERT_NE(s, nullptr);
        for (int32_t k = 1; k <= s->stage_count(); ++k) {
            const InteractionStage* st = s->stage(k);
            const int32_t j = st->match_state(&no_interaction_ref);
            ASSERT_NE(j, 0);
            const UnitHand::OpContext c{*guest, nullptr, rack, 1, 1, 0};
            for (int32_t a = 0; a < st->state(j)->count_of_actions(); ++a)
                if (st->state(j)->action(a)->type != InteractionAction::unit_animation)
                    UnitHand::run_op(c, *st->state(j)->action(a));
        }
    };
    for (int32_t pickable : {1, 2}) {
        SCOPED_TRACE(pickable);
        guest->set_carried_type(1, bag);
        EXPECT_EQ(guest->carry_pose, 4) << "a bag in the hand";
        play(2 * pickable - 1);
        EXPECT_EQ(guest->carried_type[1], 0);
        EXPECT_EQ(guest->carry_pose, 0);
        EXPECT_EQ(rack->itempick_code(pickable), bag);
        EXPECT_EQ(rack->itempick_code(3 - pickable), 0);
        play(2 * pickable);
        EXPECT_EQ(guest->carried_type[1], bag);
        EXPECT_EQ(rack->itempick_code(pickable), 0);
        guest->set_carried_type(1, 0);
    }
}

} // namespace
