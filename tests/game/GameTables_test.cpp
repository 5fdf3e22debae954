/*
 * Checks the table registry in two levels: write_install lays out a throwaway install folder,
 * build_level_caches turns its sources into .bin caches, and a fresh registry then reads those
 * caches back. The first test covers the order, names and record sizes of the tables, the second
 * the same data through TableServices, and the third, where TAVRIN_TABLEBUILD is defined, the
 * build tool run as a separate process. The tables are globals shared by the tests, so a registry
 * has to be destroyed before the next one is created. Level 1 comes before level 2 throughout.
 */
#include "TestTables.h"

#include "rooms/RoomTables.h"
#include "tables/CacheBuild.h"
#include "tables/GameTableServices.h"
#include "tables/GameTables.h"
#include "tables/TextureRes.h"
#include "units/UnitTables.h"

#include "ilib/ArchiveBytes.h"

#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

// Level 2 in load order: the person names, the game's tables, the texture
// sets, then the sub-tables in the order their parents open.
const char* const level2_order[] = {
    "firsname",   "lastname",     "EndCon",      "message",      "country",     "town",
    "bonescale",  "modeltexture", "unitmodel",   "unitmodelset", "unitclothes", "texture",
    "room",       "tmchange",     "itemml",      "itemgrid",     "item",        "itemset",
    "floor",      "firm",         "firmname",    "group",        "job",         "goal",
    "ai",         "unit",         "unit",        "task",         "activity",    "hobby",
    "service",    "opinion",      "opinionN",    "Sopinion",     "souveuir",    "itembitmap",
    "pathbitmap", "inscr",        "land",        "landgrid",     "dyecolor",    "admedia",
    "cuisine",    "foodtype",     "food",        "foodmenu",     "foodfont",    "packitem",
    "award",      "perfG",        "itempickgrp", "gmusic",       "lighttime",   "SCENARIO_SCR",
    "sandbox",    "tips",         "SET_T",       "weather",      "u_ctype",     "itemityp",
    "itemclas",   "itemtype",     "floorbitmap", "firmtype",     "firmbitmap",  "unitclas",
    "unittype",   "actitime",     "actiage",     "adclass",      "adtype",      "packclas",
    "perfGTyp",   "perfGItm",     "perfGUni",    "tipstype"};

// Record sizes by place in level 2.
const struct
{
    // Counted from 1, as level_get counts, so the name belonging to place 54 is level2_order[53],
    // "SCENARIO_SCR".
    int32_t place;
    int32_t record_size;
} record_sizes[] = {{3, 243},  {6, 149}, {12, 298}, {13, 284}, {17, 653}, {24, 35},
                    {26, 382}, {27, 59}, {52, 85},  {54, 330}, {56, 311}, {57, 274},
                    {62, 238}, {63, 43}, {65, 53},  {76, 79}};

// The name is read through the concrete table kind, so each kind is tried in turn. The last cast
// is not tested for null, so t must be one of these four kinds; a new kind needs its own branch
// here.
const char* name_of(ObjectRes* t)
{
    if (auto* s = dynamic_cast<ObjectResSet*>(t))
        return s->table_name();
    if (auto* x = dynamic_cast<ObjectResText*>(t))
        return x->table_name();
    if (auto* q = dynamic_cast<ObjectResSql*>(t))
        return q->table_name();
    return dynamic_cast<ObjectResArchive*>(t)->table_name();
}

std::string upper(std::string s)
{
    // toupper is undefined for negative values, hence the step through unsigned char.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// An install folder with every set table (no rows, but "m_type" one) and
// the dump archive with its two members; the text and archive sources are
// missing, so those tables build empty.
void write_install(const TempDir& dir, bool with_dump = true)
{
    const std::vector<archive_bytes::Field> one_field = {{"NAME", 'C', 40, 0}};
    // The rows are packed by hand: "STD" is padded to 68 because the header's two fields are 8 and
    // 60 wide, and "WALK" is padded to 32 so that the "A" after it lands where the row's type is
    // read.
    archive_bytes::Entries set = {
        {"HEADER", archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}},
                                     {test_tables::pad("STD", 68)})},
        {"M_TYPE", archive_bytes::db(one_field, {test_tables::pad("WALK", 32) + "A"})},
        // No animation groups: the build reads them to link the unit rows.
        {"ANIMATE", archive_bytes::db(
                        {{"NAME", 'C', 32, 0}, {"MEMBERS", 'C', 8, 0}, {"VALUE", 'C', 4, 0}}, {})}};
    // The set kind's tables, as the registry lists them.
    ObjectRes::create_registry();
    // The names come from the real registration, so a set table added to the game gets its empty
    // source here without a change to this helper.
    register_game_tables();
    sql_unit_res.open();
    // Opening a parent appends its sub-tables to the level, so the count is read again on every
    // pass and the loop reaches them too.
    for (int32_t n = 1; n <= ObjectRes::level_count(2); n++)
        ObjectRes::level_get(n, 2)->open();
    // A set, so that a name used by several tables makes one archive entry.
    std::set<std::string> names;
    for (int32_t n = 1; n <= ObjectRes::level_count(2); n++)
        if (auto* s = dynamic_cast<ObjectResSet*>(ObjectRes::level_get(n, 2)))
            names.insert(upper(s->table_name()));
    // The callers create their own registry, so this one must be gone before the helper returns.
    ObjectRes::destroy_registry();
    for (const std::string& name : names)
        set.push_back({name, archive_bytes::db(one_field, {})});
    dir.write("RESOURCE/STD.SET", archive_bytes::resx(set));
    if (with_dump)
        dir.write("RESOURCE/sql.res",
                  archive_bytes::reslx(
                      {{"UNIT", "INSERT INTO `unit` VALUES\r\nUNLOCK TABLES;\r\n"},
                       {"UNITANIM", "INSERT INTO `unitanim` VALUES\r\nUNLOCK TABLES;\r\n"}}));
}

using GameTablesTest = test_tables::InstallFolderTest;

// The first half builds the caches from the sources; the second half starts from a new registry
// with the set archive deleted, so whatever it reads must come from the caches.
TEST_F(GameTablesTest, TheCacheBuildWritesEveryCacheAndTheGameReadsThemInOrder)
{
    write_install(dir);
    test_tables::open_standard_set();
    ObjectRes::create_registry();
    register_unit_animations(1);
    EXPECT_EQ(build_level_caches(1), 1);
    register_game_tables();
    // Opened before the build because unit_anim, passed on the next line, is made by its parent's
    // opening.
    sql_unit_res.open();
    // The 76 tables of level2_order and unit_anim, which is not in the level's list and has to be
    // handed over separately.
    EXPECT_EQ(build_level_caches(2, {sql_unit_res.unit_anim}), 77);
    ObjectRes::destroy_registry();

    EXPECT_TRUE(Misc::file_exists("RESOURCE\\m_type.bin"));
    EXPECT_TRUE(Misc::file_exists("RESOURCE\\unitanim.bin"));
    EXPECT_TRUE(Misc::file_exists("UNIT\\unit.bin"));
    EXPECT_TRUE(Misc::file_exists("RESOURCE\\unit.bin"));
    EXPECT_TRUE(Misc::file_exists("FLOOR\\floorbitmap.bin"));
    EXPECT_TRUE(Misc::file_exists("LAND\\landgrid.bin"));

    std::filesystem::remove(dir / "RESOURCE/STD.SET"); // the game reads caches only
    ObjectRes::create_registry();
    register_unit_animations(1);
    ObjectRes::load_level(1);
    ASSERT_EQ(ObjectRes::level_count(1), 1);
    EXPECT_EQ(m_type_res.count, 1);
    // The source row says "WALK": the lookup ignores case and gives row numbers from 1.
    EXPECT_EQ(m_type_res.find("walk"), 1);
    EXPECT_EQ(m_type_res.row(1)->type, 'A');

    register_game_tables();
    ObjectRes::load_level(2);
    // Loading has added the sub-tables by now, so the count covers the entries after SET_T as
    // well.
    ASSERT_EQ(ObjectRes::level_count(2), static_cast<int32_t>(std::size(level2_order)));
    for (int32_t n = 1; n <= ObjectRes::level_count(2); n++) {
        ObjectRes* t = ObjectRes::level_get(n, 2);
        SCOPED_TRACE(n);
        EXPECT_STREQ(name_of(t), level2_order[n - 1]);
        EXPECT_EQ(t->loaded, 1);
        // The sources hold no rows for level 2; an empty table still counts as loaded.
        EXPECT_EQ(t->count, 0);
    }
    // The text and the dump's "unit" are two tables with two caches.
    EXPECT_STREQ(ObjectRes::level_get(26, 2)->cache_path(), "UNIT\\unit.bin");
    EXPECT_STREQ(ObjectRes::level_get(27, 2)->cache_path(), "RESOURCE\\unit.bin");
    // Record sizes are known even for tables without rows, so the empty install is enough to check
    // them.
    for (const auto& c : record_sizes) {
        SCOPED_TRACE(level2_order[c.place - 1]);
        EXPECT_EQ(ObjectRes::level_get(c.place, 2)->record_size(), c.record_size);
    }

    // Unloading the level unregisters and deletes the sub-tables too.
    ObjectRes::unload_level(2);
    EXPECT_EQ(ObjectRes::level_count(2), 0);
    EXPECT_EQ(texture_res.loaded, 0);
    // Being outside the level's list, it has to go with its parent, which must not keep a pointer
    // to it.
    EXPECT_EQ(sql_unit_res.unit_anim, nullptr);
}

// Only level 1 is built and loaded here; the texture and room rows are appended by hand below.
TEST_F(GameTablesTest, TheEngineReachesTheTablesThroughTheirServices)
{
    write_install(dir);
    test_tables::open_standard_set();
    ObjectRes::create_registry();
    register_unit_animations(1);
    build_level_caches(1);
    ObjectRes::destroy_registry();

    TableServices& tables = game_table_services;
    tables.create_registry();
    tables.register_unit_animations(1);
    tables.load_level(1);
    EXPECT_EQ(tables.find_unit_animation("Walk"), 1);
    // 0 means not found, which is free for that use because rows count from 1.
    EXPECT_EQ(tables.find_unit_animation("run"), 0);

    // The texture and room tables as their level leaves them.
    for (int32_t surface : {4, 0, 1}) {
        // The surfaces go in as 4, 0, 1, so texture 1 answers 4 and texture 3 answers 1, while
        // numbers 0 and 4 lie just outside the range and answer -1.
        auto* r = reinterpret_cast<TextureRow*>(texture_res.append(nullptr, 0, 0));
        r->surface = surface;
    }
    room_res.append(nullptr, 0, 0);
    room_res.append(nullptr, 0, 0);
    EXPECT_EQ(tables.texture_count(), 3);
    EXPECT_EQ(tables.texture_kind(1), 4);
    EXPECT_EQ(tables.texture_kind(3), 1);
    EXPECT_EQ(tables.texture_kind(0), -1);
    EXPECT_EQ(tables.texture_kind(4), -1);
    EXPECT_EQ(tables.room_type_count(), 2);
    // These rows were added outside any level load and the tables are globals, so the test frees
    // them itself.
    texture_res.free_buffer();
    room_res.free_buffer();

    tables.unload(); // every level, and the registry with it
    EXPECT_FALSE(ObjectRes::registry_exists());
    EXPECT_EQ(m_type_res.count, 0);
    EXPECT_EQ(tables.find_unit_animation("walk"), 0);
}

#ifdef TAVRIN_TABLEBUILD
// The same command is run after each change to the folder; a broken source must show both in the
// exit status and in the log.
TEST_F(GameTablesTest, TheBuildToolWritesAndReadsBackEveryCache)
{
    write_install(dir);
    const std::string log = dir / "log.txt";
    // The single > starts the log anew on each run, so the text checked is that of the latest run,
    // error output included.
    const std::string run =
        std::string(TAVRIN_TABLEBUILD) + " " + dir.path() + " >" + log + " 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << contents(log);
    // Written are 1 cache of level 1 and 77 of level 2; read back are 1 and 76, as unit_anim is
    // not in the level's list.
    EXPECT_NE(contents(log).find("78 caches written, 77 tables read back"), std::string::npos)
        << contents(log);
    // The last entry of level2_order, a sub-table that exists only once its parent has opened.
    EXPECT_TRUE(Misc::file_exists("RESOURCE\\tipstype.bin"));

    // A row whose link the game's tables refuse with a box (and go on): the
    // box is said and the step fails, so that a broken pack is not built as
    // a good one.
    dir.write(
        "FIRM/firm.res",
        archive_bytes::reslx({{"BAD.TXT", "FIRMVERSION 1\r\nCode BAD\r\nType NOSUCH\r\nName Bad\r\n"
                                          "SetupCost 0\r\nDailyExpense 0\r\nLandWidth 1\r\n"
                                          "LandHeight 1\r\nFirmMap NONE\r\nFirmBase NONE\r\n"
                                          "FirmTop NONE\r\nFloorCount 0\r\nLiftCount 0\r\n"
                                          "OutDoorCount 0\r\nFirmEntranceCount 0\r\n"
                                          "UnitPathPointCount 0\r\n"}}));
    EXPECT_NE(std::system(run.c_str()), 0) << contents(log);
    EXPECT_NE(contents(log).find("invalid type code: NOSUCH"), std::string::npos) << contents(log);
    EXPECT_NE(contents(log).find("1 errors in the table sources"), std::string::npos)
        << contents(log);
    // Back to a good folder, and a passing run to prove it, so that the next failure can come only
    // from the missing dump.
    std::filesystem::remove(dir / "FIRM/firm.res");
    ASSERT_EQ(std::system(run.c_str()), 0) << contents(log);

    // A missing source the build needs: a message naming it, a failed step.
    std::filesystem::remove(dir / "RESOURCE/sql.res");
    EXPECT_NE(std::system(run.c_str()), 0);
    EXPECT_NE(contents(log).find("RESOURCE\\sql.res"), std::string::npos) << contents(log);

    // Without a folder argument the tool has to fail and print its usage line.
    EXPECT_NE(std::system((std::string(TAVRIN_TABLEBUILD) + " >" + log + " 2>&1").c_str()), 0);
    EXPECT_NE(contents(log).find("usage: tablebuild <install folder>"), std::string::npos);
}
#endif

} // namespace
