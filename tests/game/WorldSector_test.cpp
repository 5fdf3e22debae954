// The world sector: its lists of units, items and places, its scene
// sectors, what it reads at creation, what activation builds and
// deactivation takes down, and its saved record.
#include "world/WorldSector.h"

#include "WorldSectorFixture.h"

#include "en3d/Actor.h"
#include "en3d/Light.h"
#include "en3d/SceneSector.h"
#include "enfx/PEmiRes.h"
#include "enfx/ParticleEmitterList.h"
#include "enpath/PathNodesp.h"
#include "grounds/Place.h"
#include "grounds/RoadIntersect.h"
#include "ilib/File.h"
#include "items/Item.h"
#include "items/ItemClasses.h"
#include "services/ScreenServices.h"
#include "units/Unit.h"

#include "support/Bytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace world_sector_test;

namespace {

// ---- the lists

// The objects of one list from head to tail, and the same walked back from
// the tail, so both directions of the links are checked.
template <class T> std::vector<T*> forward(const WorldList<T>& list)
{
    std::vector<T*> out;
    // The limit of 10 ends the walk if broken links form a ring; the lists in these tests hold
    // three objects at most.
    for (T* o = list.head; o && out.size() < 10; o = o->sector_link.next) {
        out.push_back(o);
    }
    return out;
}

template <class T> std::vector<T*> backward(const WorldList<T>& list)
{
    std::vector<T*> out;
    for (T* o = list.tail; o && out.size() < 10; o = o->sector_link.previous) {
        // Inserting at the front turns the tail-to-head walk round, so the result can be compared
        // with the same expected vector as `forward`.
        out.insert(out.begin(), o);
    }
    return out;
}

// Two sectors made outside the world and never given to `init`, so no archive is read and the
// lists start out empty.
class SectorListsTest : public SectorFixture
{
protected:
    WorldSector one;
    WorldSector two;
};

// Units, items and places share the rules: new ones at the head, adding one
// already there keeps its place, moving fixes both lists' ends.
template <class T, class Add>
void check_list_rules(WorldSector& one, WorldSector& two, T (&o)[3],
                      WorldList<T>& (*list_of)(WorldSector&), Add add)
{
    for (T& x : o) {
        add(one, &x);
    }
    // Each new object goes to the head, so adding 0, 1, 2 leaves 2, 1, 0.
    const std::vector<T*> order{&o[2], &o[1], &o[0]};
    EXPECT_EQ(forward(list_of(one)), order);
    EXPECT_EQ(backward(list_of(one)), order);

    // Tries the middle object and then the tail; if either were linked in again it would jump to
    // the head or spoil the backward walk.
    add(one, &o[1]); // already there
    add(one, &o[0]);
    EXPECT_EQ(forward(list_of(one)), order);
    EXPECT_EQ(backward(list_of(one)), order);

    // No removal is called first: `add` itself has to unlink the object from its old sector. From
    // 2, 1, 0 the first sector goes to 2, 1 and then to 1 alone, while the second collects 0 and
    // then 2 at its head.
    add(two, &o[0]); // the tail leaves
    EXPECT_EQ(forward(list_of(one)), (std::vector<T*>{&o[2], &o[1]}));
    EXPECT_EQ(backward(list_of(one)), (std::vector<T*>{&o[2], &o[1]}));
    add(two, &o[2]); // the head leaves
    EXPECT_EQ(forward(list_of(one)), (std::vector<T*>{&o[1]}));
    EXPECT_EQ(backward(list_of(one)), (std::vector<T*>{&o[1]}));
    EXPECT_EQ(forward(list_of(two)), (std::vector<T*>{&o[2], &o[0]}));
    EXPECT_EQ(backward(list_of(two)), (std::vector<T*>{&o[2], &o[0]}));
    EXPECT_EQ(o[0].sector_link.sector, &two);
    EXPECT_EQ(o[1].sector_link.sector, &one);
}

TEST_F(SectorListsTest, UnitsItemsAndPlacesKeepTheirPlaceAndMoveBetweenSectors)
{
    {
        SCOPED_TRACE("units");
        Unit u[3];
        // The plus sign turns the lambda into a function pointer. `T` is deduced from that
        // parameter too, and a bare lambda would not match it; `Add` is a template parameter of
        // its own and takes the lambda as it is.
        check_list_rules(
            one, two, u, +[](WorldSector& s) -> WorldList<Unit>& { return s.units; },
            [](WorldSector& s, Unit* x) { s.add_unit(x); });
        // The units are local to this block, so both lists must let go of them before the block
        // ends.
        two.remove_all_units();
        one.remove_all_units();
        for (Unit& x : u) {
            EXPECT_EQ(x.sector_link.sector, nullptr);
        }
        EXPECT_EQ(two.units.head, nullptr);
        EXPECT_EQ(two.units.tail, nullptr);
    }
    {
        SCOPED_TRACE("saveable items");
        const int32_t d = tables.add_def("SAVED", 1, 1).head.number;
        Item it[3];
        for (Item& x : it) {
            // The definition has to be set before the item is added, because it decides the list:
            // this one leads to the saveable list, the one in the next block to the scenery list.
            x.def_number = d;
        }
        check_list_rules(
            one, two, it, +[](WorldSector& s) -> WorldList<Item>& { return s.objects[0]; },
            [](WorldSector& s, Item* x) { s.add_object(x); });
        EXPECT_EQ(it[0].sector_list, WorldSector::saveable_list);
        EXPECT_EQ(one.objects[1].head, nullptr);
        for (Item& x : it) {
            // After the rule check the items are spread over both sectors, so each one is removed
            // through the sector its own link names.
            x.sector_link.sector->remove_object(&x);
            EXPECT_EQ(x.sector_list, WorldSector::no_list);
        }
        EXPECT_EQ(one.objects[0].head, nullptr);
        EXPECT_EQ(two.objects[0].tail, nullptr);
    }
    {
        SCOPED_TRACE("scenery items");
        const int32_t d = tables.add_def("SCENERY", 56, 190).head.number;
        Item it[3];
        for (Item& x : it) {
            x.def_number = d;
        }
        check_list_rules(
            one, two, it, +[](WorldSector& s) -> WorldList<Item>& { return s.objects[1]; },
            [](WorldSector& s, Item* x) { s.add_object(x); });
        EXPECT_EQ(it[0].sector_list, WorldSector::scenery_list);
        for (Item& x : it) {
            x.sector_link.sector->remove_object(&x);
        }
    }
    {
        SCOPED_TRACE("places");
        Place p[3];
        check_list_rules(
            one, two, p, +[](WorldSector& s) -> WorldList<Place>& { return s.places; },
            [](WorldSector& s, Place* x) { s.add_place(x); });
        for (Place& x : p) {
            x.sector_link.sector->remove_place(&x);
        }
        EXPECT_EQ(one.places.head, nullptr);
        EXPECT_EQ(two.places.tail, nullptr);
    }
}

TEST_F(SectorListsTest, RemovingWhatIsInNoSector)
{
    const int32_t d = tables.add_def("SAVED", 1, 1).head.number;
    Item item;
    item.def_number = d;
    // The item has no sector but carries a list code. The removal must clear the code without
    // using it to unlink anything.
    item.sector_list = 2; // a stale code
    one.remove_object(&item);
    EXPECT_EQ(item.sector_list, 0);
    EXPECT_EQ(item.sector_link.sector, nullptr);

    Place place;
    one.remove_place(&place);
    EXPECT_EQ(place.sector_link.sector, nullptr);

    // A unit without a sector still leaves its scene sector.
    SceneSector scene;
    Actor actor;
    Unit unit;
    unit.actor = &actor;
    unit.scene_sector = &scene;
    scene.add_actor(&actor);
    ASSERT_EQ(scene.first(), &actor);
    // Called without a sector object, since the unit belongs to none; only the actor's place in
    // the scene sector has to be undone.
    WorldSector::remove_unit(&unit);
    EXPECT_EQ(scene.first(), nullptr);
    // The actor and the scene sector are locals of this test, so the unit drops both pointers
    // before it is destroyed.
    unit.actor = nullptr;
    unit.scene_sector = nullptr;

    // An item added to a second sector leaves the first's list.
    one.add_object(&item);
    two.add_object(&item);
    EXPECT_EQ(one.objects[0].head, nullptr);
    EXPECT_EQ(two.objects[0].head, &item);
    // The sectors are members of the fixture and outlive this local item, so it has to leave the
    // list before the test ends.
    two.remove_object(&item);
}

// ---- scene sectors

TEST_F(SectorFixture, SceneSectorsAreNumberedFromOneAndFoundByNameInAnyCase)
{
    // The sector is not given to `init`, so there is no archive to read and no box to expect.
    WorldSector& s = *world.get_sector(world.add_sectors(1));
    EXPECT_EQ(s.add_scene_sector(), 0) << "no scene, no scene sector";
    give_scene();
    EXPECT_EQ(s.add_scene_sector(), 1);
    EXPECT_EQ(s.add_scene_sector(), 2);
    EXPECT_EQ(world.scene->sector_count(), 2);
    EXPECT_EQ(s.get_scene_sector(1)->owner, &s);
    EXPECT_EQ(s.get_scene_sector(2)->owner, &s);
    EXPECT_STREQ(s.get_scene_sector_name(1), "");
    s.set_scene_sector_name(1, "Ground");
    s.set_scene_sector_name(2, "Hill");
    s.set_scene_sector_name(2, nullptr); // changes nothing
    // Forty letters go in and 32 are kept. The length also marks this scene sector for the check
    // after the removal.
    s.set_scene_sector_name(2, std::string(40, 'h').c_str());
    EXPECT_EQ(std::strlen(s.get_scene_sector_name(2)), 32u);
    EXPECT_EQ(s.find_scene_sector("GROUND"), s.get_scene_sector(1));
    EXPECT_EQ(s.find_scene_sector("Sea"), nullptr);
    EXPECT_EQ(s.get_scene_sector(3), nullptr);
    EXPECT_EQ(s.get_scene_sector_name(0), nullptr);

    // Numbers past the end and 0 are refused with 0, and both scene sectors stay.
    EXPECT_EQ(s.remove_scene_sector(3), 0);
    EXPECT_EQ(s.remove_scene_sector(0), 0);
    EXPECT_EQ(s.remove_scene_sector(1), 1);
    EXPECT_EQ(world.scene->sector_count(), 1);
    EXPECT_EQ(s.scene_sector_count(), 1);
    EXPECT_EQ(s.find_scene_sector("ground"), nullptr);
    // Removing number 1 moves the later ones down: the name of 32 letters, which was number 2, now
    // answers to 1.
    EXPECT_EQ(std::strlen(s.get_scene_sector_name(1)), 32u);
}

// ---- creation

TEST_F(SectorFixture, CreationChecksTheScriptAndMakesThePlaces)
{
    tables.add_def("BOX", 1, 1);
    // The script names one object that has a definition and one that has none, so exactly one box
    // is expected from the check at creation.
    write_archive("S1",
                  {{"S1.stg", script_header(8, 8, 128) + object_record("BOX", 10, 10) +
                                  object_record("NOPE", 20, 20)},
                   {"S1.pla", lines({"CreatePlace Place 1 {", "PlaceName LOT1;", "Kind BUILDING;",
                                     "X 300", "Y 300", "Z 0", "Heading 0", "Width 100", "Depth 100",
                                     "Height 10", "Firm Type Name none;", "}"})}});
    WorldSector& s = add_sector("S1", 0, 0, 1024, 1024);
    EXPECT_EQ(boxes, std::vector<std::string>{"object NOPE not found!"});
    EXPECT_EQ(item_array.count(), 0) << "the check pass makes nothing";
    EXPECT_EQ(s.load_state, WorldSector::inactive);
    // Unlike the script's objects, the places are made at creation, before any activation.
    ASSERT_EQ(place_list.count(), 1);
    EXPECT_EQ(s.places.head, place_list.get(1));
    EXPECT_NE(s.intersections, nullptr);
}

TEST_F(SectorFixture, AMissingArchiveIsNamedAndTheSectorStaysEmpty)
{
    // No archive was written for this name. Creation raises the one box, and the activation below,
    // although it has a scene, must add neither a scene sector nor a mesh slot.
    WorldSector& s = add_sector("GONE", 0, 0, 1024, 1024);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("W_GONE.res"), std::string::npos) << boxes[0];
    give_scene();
    s.activate(nullptr, 0);
    EXPECT_EQ(s.scene_sector_count(), 0);
    EXPECT_EQ(navmesh_slots::count(), 0);
    s.deactivate();
}

// ---- activation and deactivation

// The progress the loading screen is given.
class RecordingScreen : public ScreenServices
{
public:
    std::vector<int32_t> percents;
    std::vector<int32_t> pushed;
    // Begins with the one range given to the constructor. A sector that is loading reads the
    // innermost range and opens narrower ones inside it.
    std::vector<std::pair<int32_t, int32_t>> ranges; // the open ones, innermost last
    int32_t percent = 0;

    RecordingScreen(int32_t lo, int32_t hi) : ranges{{lo, hi}}, percent(lo) {}
    bool loading_get_range(int32_t& l, int32_t& h) override
    {
        if (ranges.empty()) {
            return false;
        }
        l = ranges.back().first, h = ranges.back().second;
        return true;
    }
    void loading_push_range(int32_t end) override
    {
        pushed.push_back(end);
        // A new range starts at the percentage reached so far, not at the start of the enclosing
        // one: pushing 30 while at 20 opens 20 to 30.
        ranges.push_back({percent, end});
    }
    void loading_pop_range() override { ranges.pop_back(); }
    void loading_set_percent(int32_t p, int32_t) override
    {
        percents.push_back(p);
        // Keeps the current value beside the history, because the next pushed range begins from
        // it.
        percent = p;
    }
    int32_t loading_percent() override { return percent; }
    void loading_begin(int32_t) override {}
    void loading_end() override {}
    void loading_step() override {}
    void loading_reset() override {}
    void loading_free_pictures() override {}
    void final_score_check_saves() override {}
    void show_firm_list(int32_t, int32_t) override {}
};

// Gives the sector "S1" an archive with some of each kind of content that activation builds. It is
// written in `SetUp`, but the sector is made by each test, which chooses the origin itself.
class SectorActivationTest : public SectorFixture
{
protected:
    int32_t saved_def = 0;
    int32_t scenery_def = 0;

    void SetUp() override
    {
        // The base part comes first: it names the world and installs the box hook that the steps
        // below rely on.
        SectorFixture::SetUp();
        saved_def = tables.add_def("CHAIR", 1, 1).head.number;
        scenery_def = tables.add_def("ROCK", 56, 190).head.number;
        const std::string portal =
            lines({"Anti-Portal 1", "((0, 0, 0),", "(10, 0, 0),", "(0, 0, 10),", "(10, 0, 10)),",
                   "a", "b", "c", "d", "e", "f"});
        // Of the three lights only the first should end up in Ground: the second names the main
        // scene, and the third lies at x -9000 with a range of 10, far from the scene sector.
        const std::string stg =
            script_header(64, 32, 256) + scene_sector_record("Ground", 0, 1000, 0, 2000) +
            scene_sector_record("Hill", 1000, 2000, 0, 2000) +
            light_record("Ground", 100, 100, 50) + light_record("Main scene", 100, 100, 50) +
            light_record("Ground", -9000, 0, 10) + object_record("CHAIR", 100, 200) +
            object_record("ROCK", 300, 400) + water_record(5000, 5000, 200, 100);
        // The .por text has a line ahead of the first record that is no portal, so two
        // anti-portals are expected from it.
        write_archive("S1", {{"S1.stg", stg},
                             {"S1.pfd", std::string(20, '\0')},
                             {"S1.por", "first line\r\n" + portal + portal}});
        give_scene();
    }
};

TEST_F(SectorActivationTest, ActivationBuildsTheContentAndDeactivationTakesItDown)
{
    // The origin is not zero and differs in x and y, so a forgotten or swapped offset changes the
    // numbers checked below.
    WorldSector& s = add_sector("S1", 4096, 8192, 8192, 12288);
    ASSERT_TRUE(boxes.empty()) << boxes[0];
    EXPECT_EQ(s.activate(nullptr, 0), &s);
    EXPECT_EQ(s.load_state, WorldSector::active);
    EXPECT_EQ(s.grid_rows, 64);
    EXPECT_EQ(s.grid_columns, 32);
    EXPECT_EQ(world.block_size, 256);

    // Scene sectors: the exact box for point lookups, the bounds widened by
    // twice the block size.
    ASSERT_EQ(s.scene_sector_count(), 3);
    const SceneSector* ground = s.find_scene_sector("ground");
    ASSERT_NE(ground, nullptr);
    // The script's limits plus the origin: x runs from 4096 + 0 to 4096 + 1000, y from 8192 + 0 to
    // 8192 + 2000.
    EXPECT_EQ(ground->pick_box.min.x, 4096.0f);
    EXPECT_EQ(ground->pick_box.max.x, 5096.0f);
    EXPECT_EQ(ground->pick_box.min.y, 8192.0f);
    EXPECT_EQ(ground->pick_box.max.y, 10192.0f);
    EXPECT_EQ(ground->pick_box.min.z, -600.0f);
    EXPECT_EQ(ground->pick_box.max.z, 6000.0f);
    // Twice the block size of 256 is 512. Only x and y are widened; z keeps the limits of the
    // exact box.
    EXPECT_EQ(ground->box.min.x, 4096.0f - 512.0f);
    EXPECT_EQ(ground->box.max.y, 10192.0f + 512.0f);
    EXPECT_EQ(ground->box.min.z, -600.0f);
    EXPECT_STREQ(s.get_scene_sector_name(3), "Water");

    // Lights: the one in reach lands in both overlapping scene sectors'
    // lists only if they overlap; the main scene's makes none; none is left
    // in the scene.
    EXPECT_EQ(ground->light_count(), 1);
    // Hill begins at 1000 from the origin, or 488 once widened by 512. The light at 100 with a
    // range of 50 reaches only to 150, so it stays out of this list.
    EXPECT_EQ(s.find_scene_sector("Hill")->light_count(), 0);
    EXPECT_EQ(world.scene->light_count(), 0);
    const Light* l = ground->get_light(0);
    EXPECT_EQ(l->type, Light::type_point);
    EXPECT_EQ(l->colour.r, 10);
    EXPECT_EQ(l->colour.a, 40);
    EXPECT_FLOAT_EQ(l->position.x, 4196.0f);
    EXPECT_FLOAT_EQ(l->range, 50.0f);

    // The mesh slot with the sector's origin and box.
    ASSERT_EQ(navmesh_slots::count(), 1);
    const NavMeshSlot& slot = navmesh_slots::table()[0];
    EXPECT_EQ(slot.first, s.mesh.get());
    EXPECT_EQ(slot.second, s.mesh.get());
    EXPECT_EQ(slot.x_offset, 4096);
    EXPECT_EQ(slot.y_offset, 8192);
    EXPECT_EQ(slot.box_max.x, 8192.0f);
    EXPECT_EQ(s.nav_mesh(true), s.mesh.get());
    EXPECT_EQ(s.nav_mesh_flags(), 3);

    // Objects by kind; water; anti-portals in the sector and the scene.
    ASSERT_NE(s.objects[0].head, nullptr);
    ASSERT_NE(s.objects[1].head, nullptr);
    Item* chair = s.objects[0].head;
    // Kept as a number and not as a pointer, because deactivation deletes this item; the chair
    // survives, so its pointer can be compared later.
    const int32_t rock = s.objects[1].head->number;
    EXPECT_EQ(chair->def_number, saved_def);
    EXPECT_FLOAT_EQ(chair->position.x, 4196.0f);
    EXPECT_EQ(s.objects[1].head->def_number, scenery_def);
    ASSERT_EQ(water_array.count(), 1);
    EXPECT_EQ(water_array.get(1)->owner, &s);
    EXPECT_EQ(s.anti_portal_count(), 2);
    EXPECT_EQ(world.scene->item_count(), 2);

    // Activating again changes nothing.
    s.activate(nullptr, 0);
    EXPECT_EQ(s.scene_sector_count(), 3);

    s.deactivate();
    EXPECT_EQ(s.load_state, WorldSector::inactive);
    EXPECT_EQ(navmesh_slots::count(), 0);
    EXPECT_EQ(s.mesh, nullptr);
    EXPECT_EQ(world.scene->item_count(), 0) << "every anti-portal's record goes";
    EXPECT_EQ(world.scene->sector_count(), 0);
    EXPECT_EQ(s.scene_sector_count(), 0);
    // The number no longer leads to an item, so the rock is gone from the item array as well as
    // from the sector's list.
    EXPECT_EQ(item_array.get(rock), nullptr) << "scenery is deleted";
    EXPECT_EQ(s.objects[1].head, nullptr);
    EXPECT_EQ(s.objects[0].head, chair) << "saveable items stay";
    EXPECT_EQ(water_array.get(1), nullptr);

    // Deactivating again does nothing; the next activation makes the
    // scenery anew.
    s.deactivate();
    s.activate(nullptr, 0);
    ASSERT_NE(s.objects[1].head, nullptr);
    EXPECT_NE(s.objects[1].head->number, 0);
    // The script makes its saveable object again beside the kept one.
    const std::vector<Item*> saved = forward(s.objects[0]);
    ASSERT_EQ(saved.size(), 2u);
    // New items go to the head, so the freshly made chair comes first and the kept one second.
    EXPECT_EQ(saved[1], chair);
    EXPECT_EQ(world.scene->item_count(), 2);
}

TEST_F(SectorActivationTest, ProgressRunsThroughTheHalfAndNinetyPercentMarks)
{
    WorldSector& s = add_sector("S1", 0, 0, 4096, 4096);
    // The range is 20 wide, so half is 20 + 10 = 30, ninety percent is 20 + 18 = 38 and the end is
    // 40. It starts above 0, so a percentage not scaled into the range would be noticed.
    RecordingScreen screen(20, 40);
    install_screen_services(&screen);
    s.activate(nullptr, 0);
    // The screen is a local object, so it is taken out of service before the test ends.
    install_screen_services(nullptr);
    EXPECT_EQ(screen.pushed.front(), 30);
    ASSERT_FALSE(screen.percents.empty());
    EXPECT_EQ(screen.percents.back(), 40);
    EXPECT_NE(std::find(screen.percents.begin(), screen.percents.end(), 30), screen.percents.end());
    EXPECT_NE(std::find(screen.percents.begin(), screen.percents.end(), 38), screen.percents.end());
    // The bar may stand still but not go back, also where one range ends and the next begins.
    EXPECT_TRUE(std::is_sorted(screen.percents.begin(), screen.percents.end()));
}

TEST_F(SectorFixture, ParticlesStartInTheSceneSectorAtTheirPlaceAndStopWithIt)
{
    const std::string steady = "ParticleSystem \"test\" 1.00 {\nEventSequence \"s\" {\n"
                               "LIFETIME = 0.5\nEMITRATE = 30\nNUMPARTICLES = 20\n"
                               "INITIAL SIZE = 1\n}\n}\n";
    dir.write("RESOURCE/PSCRIPT.RES", archive_bytes::reslx({{"FIRE.TXT", steady}}));
    // Comes after the resource file is written to the test's folder, and before the activation
    // that looks for "FIRE".
    pemi_res.init();
    // The position is not relative to the sector: 4200 falls inside Ground, which spans 4096 to
    // 5096 here.
    auto particle = [](const std::string& name, float x) {
        return lines({"CreateParticle 1 {", name + ";", "X " + std::to_string(x), "Y 50", "Z 0",
                      "HD 0", "end"});
    };
    // World coordinates: the one at 5000 is in no scene sector.
    write_archive(
        "S1", {{"S1.stg",
                script_header(8, 8, 128) + scene_sector_record("Ground", 0, 1000, 0, 1000) +
                    particle("FIRE", 4200) + particle("FIRE", 9000) + particle("SMOKE", 4200)}});
    give_scene();
    WorldSector& s = add_sector("S1", 4096, 0, 8192, 4096);
    s.activate(nullptr, 0);
    // One of three: the second "FIRE", at 9000, lies outside the scene sector, and "SMOKE" has no
    // entry in the particle resource.
    ASSERT_EQ(particle_emitter_list.emitter_count(), 1);
    const ActiveEmitter* e = particle_emitter_list.get(1);
    ASSERT_NE(e, nullptr);
    ASSERT_NE(e->system.actor, nullptr);
    EXPECT_EQ(e->system.actor->sector, s.get_scene_sector(1));
    s.deactivate();
    EXPECT_EQ(particle_emitter_list.emitter_count(), 0);
    // The emitter list and the particle resource are global and the fixture does not clear them,
    // so the test does.
    particle_emitter_list.free();
    pemi_res.free();
}

// ---- roads

class SectorRoadsTest : public SectorFixture
{
protected:
    void SetUp() override
    {
        SectorFixture::SetUp();
        // This definition makes the script's object an `ItemRoad`, which a sector also lists in
        // `road_items`.
        tables.add_def("ROAD", 56, 188);
        give_scene();
    }
    std::string script() const
    {
        return script_header(8, 8, 128) + scene_sector_record("Ground", 0, 1000, 0, 1000) +
               object_record("ROAD", 100, 100) + object_record("ROAD", 200, 100);
    }
    // The bytes of a graph of two nodes and one link of road item 2.
    std::string roads() const
    {
        // Built and written by the graph class itself, so the test needs no knowledge of the
        // file's layout. The lists are set up before the first node is added.
        PathNodesp g;
        g.construct();
        g.init_lists();
        g.add_node();
        g.add_node();
        // The owner is a road item's number in the sector, counted from 1 in script order, so 2
        // means the second "ROAD" record.
        g.get_link(g.add_link(g.get_node(1), g.get_node(2)))->owner = 2;
        g.write_roa((dir / "roads.roa").c_str());
        return contents(dir / "roads.roa");
    }
};

TEST_F(SectorRoadsTest, WithoutAGraphTheRoadItemsMakeAnEmptyOne)
{
    write_archive("S1", {{"S1.stg", script()}});
    WorldSector& s = add_sector("S1", 0, 0, 4096, 4096);
    // With no .roa member creation leaves the graph null; activation then makes an empty one
    // because the script has road items.
    EXPECT_EQ(s.roads, nullptr);
    s.activate(nullptr, 0);
    ASSERT_NE(s.roads, nullptr);
    EXPECT_EQ(s.roads->link_count(), 0);
    ASSERT_EQ(s.road_items.size(), 2u);
    for (int n = 1; n <= 2; ++n) {
        ASSERT_NE(s.get_object(n), nullptr);
        EXPECT_EQ(s.get_object(n)->type_id(), WorldSector::road_item_type);
    }
    s.deactivate();
    EXPECT_TRUE(s.road_items.empty());
}

TEST_F(SectorRoadsTest, TheGraphIsReadAtCreationAndTiedToTheRoadItemsAtActivation)
{
    write_archive("S1", {{"S1.stg", script()}, {"S1.roa", roads()}});
    WorldSector& s = add_sector("S1", 0, 0, 4096, 4096);
    // Already there before activation, although the road items that the link refers to do not
    // exist yet.
    ASSERT_NE(s.roads, nullptr);
    EXPECT_EQ(s.roads->link_count(), 1);
    s.activate(nullptr, 0);
    ASSERT_EQ(s.road_items.size(), 2u);
    auto* second = dynamic_cast<ItemRoad*>(s.get_object(2));
    ASSERT_NE(second, nullptr);
    // The one link belongs to item 2 and joins nodes 1 and 2, so that item gets both ends and item
    // 1 gets none.
    EXPECT_EQ(second->nodes, (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(dynamic_cast<ItemRoad*>(s.get_object(1))->nodes.empty());
    s.deactivate();
    // Only the road items are taken down, so a later activation can tie the same graph to new
    // ones.
    EXPECT_EQ(s.roads->link_count(), 1) << "the graph stays with the sector";
}

// ---- the saved record

class SectorSaveTest : public SectorFixture
{
protected:
    // A road graph of n links in a row, lane class k + 1 on link k.
    static void give_roads(WorldSector& s, int n)
    {
        s.roads = std::make_unique<PathNodesp>();
        s.roads->construct();
        s.roads->init_lists();
        // Runs from 0 to n, which makes n + 1 nodes: a row of n links needs one more node than it
        // has links.
        for (int k = 0; k <= n; ++k) {
            s.roads->add_node();
        }
        for (int k = 1; k <= n; ++k) {
            s.roads->add_link(s.roads->get_node(k), s.roads->get_node(k + 1));
            // Three links get 2, -3 and 4. The negative value shows whether the sign survives
            // being stored in 16 bits and read back.
            s.roads->get_link(k)->lane_class = static_cast<int8_t>(k == 2 ? -3 : k + 1);
        }
    }
    std::string save(WorldSector& s)
    {
        File f;
        f.create((dir / "sector.sav").c_str(), 1, 0);
        EXPECT_EQ(s.save(f), 1);
        // A known number right behind the record: a load that takes too few or too many bytes does
        // not find it.
        f.write_int(0x5A5A); // what follows the record
        // Closed before the file is read back, so that the contents are complete on disk.
        f.close();
        return contents(dir / "sector.sav");
    }
};

TEST_F(SectorSaveTest, TheLaneClassesGoLastLinkFirstAndComeBack)
{
    WorldSector& s = *world.get_sector(world.add_sectors(1));
    s.intersections = std::make_unique<RoadIntersectList>();
    give_roads(s, 3);
    const std::string bytes = save(s);
    // A 32-bit zero, with the intersection list empty, then the link count 3, then one 16-bit
    // class for each link from 3 down to 1: 4, -3, 2. The marker follows.
    const std::string want = archive_bytes::le32(0) + archive_bytes::le32(3) +
                             archive_bytes::le16(4) + archive_bytes::le16(-3) +
                             archive_bytes::le16(2) + archive_bytes::le32(0x5A5A);
    EXPECT_EQ(bytes, want);

    WorldSector& t = *world.get_sector(world.add_sectors(1));
    give_roads(t, 3);
    for (int k = 1; k <= 3; ++k) {
        // The helper gave this graph the same classes as the saved one, so they are wiped first;
        // what is found afterwards must come from the file.
        t.roads->get_link(k)->lane_class = 0;
    }
    File f;
    f.open((dir / "sector.sav").c_str(), 0, 0);
    EXPECT_EQ(t.load(f), 1);
    EXPECT_EQ(f.read_int(), 0x5A5A);
    EXPECT_EQ(t.roads->get_link(1)->lane_class, 2);
    EXPECT_EQ(t.roads->get_link(2)->lane_class, -3);
    EXPECT_EQ(t.roads->get_link(3)->lane_class, 4);
}

TEST_F(SectorSaveTest, AStoredCountThatDiffersFromTheGraphIsReadAndNotApplied)
{
    WorldSector& s = *world.get_sector(world.add_sectors(1));
    give_roads(s, 3);
    save(s);
    struct Case
    {
        const char* what;
        int links; // of the loading sector's graph; -1 none
    };
    for (const Case& c : {Case{"fewer links", 2}, Case{"more links", 5}, Case{"no graph", -1}}) {
        SCOPED_TRACE(c.what);
        WorldSector t;
        // With -1 the sector keeps a null graph, and the loop over the links below does not run.
        if (c.links >= 0) {
            give_roads(t, c.links);
        }
        File f;
        f.open((dir / "sector.sav").c_str(), 0, 0);
        EXPECT_EQ(t.load(f), 1);
        // The three stored classes take up 6 bytes; they have to be consumed even when the graph
        // cannot use them, or whatever is saved next would be read from the wrong place.
        EXPECT_EQ(f.read_int(), 0x5A5A) << "the stored lanes are read past";
        for (int k = 1; k <= c.links; ++k) {
            // These are the values `give_roads` set. Classes applied from the last link down would
            // shift them: with two links, link 2 would get the stored 4 in place of -3.
            EXPECT_EQ(t.roads->get_link(k)->lane_class, k == 2 ? -3 : k + 1) << k;
        }
    }
}

TEST_F(SectorSaveTest, ACutRecordFails)
{
    WorldSector& s = *world.get_sector(world.add_sectors(1));
    give_roads(s, 3);
    const std::string bytes = save(s);
    // The cuts fall inside the first number, inside the link count at bytes 4 to 7, and inside the
    // first lane class at bytes 8 and 9.
    for (size_t cut : {size_t(2), size_t(6), size_t(9)}) {
        SCOPED_TRACE(cut);
        dir.write("cut.sav", bytes.substr(0, cut));
        WorldSector t;
        // The graph matches the stored count, so the failure comes from the missing bytes and not
        // from a difference in links.
        give_roads(t, 3);
        File f;
        f.open((dir / "cut.sav").c_str(), 0, 0);
        EXPECT_EQ(t.load(f), 0);
    }
}

} // namespace
