// The clothes tables and the behaviour statements from texts written here,
// through their caches: unit models with their user flags and the models
// user packs append, model sets with their staff types and part links,
// clothes records with their type, gender, season and sets, the choices of
// a set and of the parts, the statement lines, and cache blocks that do
// not fit.
#include "TableBuild.h"

#include "firms/Firm.h"
#include "tables/UnitModelTables.h"
#include "units/UnitAi.h"
#include "units/UnitTables.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using test_tables::pad;

// Opens the file in binary so that line ends and raw cache bytes arrive unchanged. A file that
// can't be opened gives an empty string, which is why the cache tests assert that the first read
// is not empty before comparing anything with it.
std::string bytes_of(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ModelCount is taken from the number of names, so this builds only texts whose count agrees with
// their list; tests of a wrong count write the text by hand. The version matters to the result:
// 10000 makes the models user models.
std::string model_text(const std::string& code, const std::vector<std::string>& names,
                       int version = 1)
{
    std::string t = "UNITMODELVERSION " + std::to_string(version) + "\r\nCode " + code +
                    "\r\nModelCount " + std::to_string(names.size()) + "\r\n";
    for (const std::string& n : names)
        t += n + "\r\n";
    return t;
}

// The parts go in one line of three names, for parts 1 to 3. The tail is free text behind them, so
// a test can add keywords, junk or END, or leave it out for a set without a staff type.
std::string set_text(const std::string& code, const std::string& parts,
                     const std::string& tail = "")
{
    return "UNITMODELSETVERSION 1\r\nCode " + code + "\r\n" + parts + "\r\n" + tail;
}

// The keywords stand in the order the reader asks for them. The set names follow their count on
// one line, parted by blanks, and an empty list gives count 0 and an empty line.
std::string clothes_text(const std::string& code, const std::string& type,
                         const std::string& gender, const std::string& season,
                         const std::vector<std::string>& sets, int daily = 0)
{
    std::string t = "UNITCLOTHESVERSION 1\r\nCode " + code + "\r\nType " + type + "\r\nGender " +
                    gender + "\r\nSeason " + season + "\r\nDailyChange " + std::to_string(daily) +
                    "\r\nModelSetCount " + std::to_string(sets.size()) + "\r\n";
    for (const std::string& s : sets)
        t += s + " ";
    return t + "\r\n";
}

// Fixture for the tests that need real tables: it writes source archives into the test folder,
// lets the global tables build and reload their caches, and then looks records up by code. Row
// numbers come from the built tables, so they must be fetched after the build.
class ClothesTablesTest : public test_tables::BoxRecordingTest
{
protected:
    // Packs each text as a member T0.TXT, T1.TXT and so on. The member names carry no meaning for
    // the tests, which find records by the Code inside the text. An empty list still writes an
    // archive, one without members.
    void write_texts(const char* path, const std::vector<std::string>& texts)
    {
        archive_bytes::Entries members;
        for (size_t i = 0; i < texts.size(); ++i)
            members.push_back({"T" + std::to_string(i) + ".TXT", texts[i]});
        dir.write(path, archive_bytes::reslx(members));
    }
    // The clothes types 1..7, numbered by row.
    void write_types()
    {
        // The order of these records fixes the type numbers the tests use: CASUAL is 1, SWIM 4,
        // NIGHT 5, BATH 6 and STAFF 7. Moving or inserting a record changes the expected types and
        // the season rule for 4 and 6.
        write_standard_set({{"U_CTYPE",
                             32,
                             {pad("CASUAL", 32), pad("SUIT", 32), pad("SPORT", 32), pad("SWIM", 32),
                              pad("NIGHT", 32), pad("BATH", 32), pad("STAFF", 32)}}});
    }
    // Models A (two variants, the second textured), B, C; sets PLAIN, CLERK
    // (staff type 2), SUNBED (21), WAITER (4) and CASHIER (9); clothes of
    // the given texts.
    void build(const std::vector<std::string>& clothes)
    {
        // All sources are written before the tables are built, because clothes link to types and
        // sets, and sets link to models. The list given to build_and_reload follows the same
        // direction: models, sets, textures, clothes.
        write_types();
        write_texts("UNIT/unitmodel.res",
                    {model_text("A", {"a1.AM1", "a2.AM1"}), model_text("B", {"b1.AM1"}),
                     model_text("C", {"c1.AM1", "c2.AM1", "c3.AM1"}, 10000)});
        // CLERK uses small letters to show that model codes match in any case. SUNBED has one real
        // part, one NONE and one unknown name. In CASHIER the code "nobody" is passed over,
        // "cashier" gives 9, and END stops the reading before "chef" could make it 6.
        write_texts("UNIT/unitmodelset.res",
                    {set_text("PLAIN", "A B C"),
                     set_text("CLERK", "a b c", "SpecificUnitType FRONT_OFFICE_CLERK\r\nEND\r\n"),
                     set_text("SUNBED", "A NONE nosuch", "Junk 5 SpecificUnitType sunbed\r\n"),
                     set_text("WAITER", "B A A", "SpecificUnitType server"),
                     set_text("CASHIER", "C C C",
                              "SpecificUnitType nobody SpecificUnitType cashier END "
                              "SpecificUnitType chef")});
        // Only a2.AM1 gets textures, in two slots of different sizes, 3 and 2. The choice test
        // needs that difference to show that a firm's texture number is limited slot by slot, and
        // needs a1, b1 and the models of C to have none.
        write_texts("UNIT/modeltexture.res",
                    {"MODELTEXTUREVERSION 1 Code a2.AM1 MaterialCount 2\r\n"
                     "MaterialIndex 0 TextureCount 3 t1 t2 t3\r\n"
                     "MaterialIndex 1 TextureCount 2 u1 u2\r\n"});
        write_texts("UNIT/unitclothes.res", clothes);
        build_and_reload(
            {&unit_model_res, &unit_model_set_res, &model_texture_res, &unit_clothes_res});
    }
    void TearDown() override
    {
        // The table registry goes first, while the base fixture is still in place, and the next
        // test then builds its tables from its own texts.
        ObjectRes::destroy_registry();
        BoxRecordingTest::TearDown();
    }
    // Puts a star behind the name of a user model, so that one comparison checks names, order,
    // number and flags together. The loop stays below model_count, since model_name gives null
    // outside the list and a string can't be made from null.
    static std::vector<std::string> models(const char* code)
    {
        const int32_t n = unit_model_res.find(code);
        std::vector<std::string> out;
        for (int32_t i = 0; i < unit_model_res.model_count(n); ++i)
            out.push_back(std::string(unit_model_res.model_name(n, i)) +
                          (unit_model_res.model_is_user(n, i) ? "*" : ""));
        return out;
    }
    // Keeps a link of 0 in the list, so a set name that was not found still shows up at its place.
    static std::vector<int32_t> sets_of(const char* code)
    {
        const int32_t n = unit_clothes_res.find(code);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < unit_clothes_res.model_set_count(n); ++i)
            out.push_back(unit_clothes_res.model_set(n, i));
        return out;
    }
    // Looks the number up at the moment of the call, so expected values that use it must be
    // written after build. Inside the fixture this name hides a plain "set", hence the full
    // std::set in the tests.
    static int32_t set(const char* code) { return unit_model_set_res.find(code); }
};

using ClothesTablesDeathTest = ClothesTablesTest;

// Shared by several tests, so a change here reaches the choices too. S_M_A joins sets of staff
// types 2, 21, 9 and 0, which the uniform test tells apart; N_M_S has no sets at all; C_M_S has
// two, the count the cache block test relies on.
const std::vector<std::string> demo_clothes = {
    clothes_text("C_M_S", "CASUAL", "M", "summer", {"PLAIN", "CLERK"}, 1),
    clothes_text("C_M_W", "CASUAL", "m", "WINTER", {"PLAIN"}),
    clothes_text("C_F_A", "casual", "female", "spring", {"PLAIN", "nosuch"}),
    clothes_text("S_M_A", "STAFF", "M", "any", {"CLERK", "SUNBED", "CASHIER", "PLAIN"}),
    clothes_text("N_M_S", "NIGHT", "M", "Summer", {}),
    clothes_text("X_M_S", "NOTYPE", "x", "summer", {"PLAIN"}),
};

TEST_F(ClothesTablesTest, UnitModelsKeepTheirNamesAndTheVersionMarksUserModels)
{
    build(demo_clothes);
    EXPECT_EQ(models("A"), (std::vector<std::string>{"a1.AM1", "a2.AM1"}));
    EXPECT_EQ(models("C"), (std::vector<std::string>{"c1.AM1*", "c2.AM1*", "c3.AM1*"}))
        << "version 10000 marks every model";
    // A has two models, so 2 is the first index past the end. Both sides of the range give null
    // instead of a neighbour's name.
    EXPECT_EQ(unit_model_res.model_name(unit_model_res.find("A"), 2), nullptr);
    EXPECT_EQ(unit_model_res.model_name(unit_model_res.find("A"), -1), nullptr);
    // A row number that does not exist counts as a record without models, so a loop over its
    // models simply does not run.
    EXPECT_EQ(unit_model_res.model_count(99), 0);
}

TEST_F(ClothesTablesTest, SetsLinkTheirPartsAndTakeTheirStaffType)
{
    build(demo_clothes);
    const int32_t a = unit_model_res.find("A"), b = unit_model_res.find("B"),
                  c = unit_model_res.find("C");
    // The expected parts tell two empty cases apart: NONE is stored as -1, an unknown name as 0.
    // Both mean no model when a part is chosen later.
    const struct
    {
        const char* set;
        int32_t type;
        int32_t parts[3];
        bool uniform;
    } cases[] = {
        {"PLAIN", 0, {a, b, c}, false},
        {"CLERK", 2, {a, b, c}, true},     // names and codes in any case
        {"SUNBED", 21, {a, -1, 0}, false}, // NONE, an unknown name
        {"CASHIER", 9, {c, c, c}, true},   // an unknown code is skipped; END ends
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.set);
        const UnitModelSetRow& r = *unit_model_set_res.row(set(k.set));
        // The unary plus makes a copy of the field, so the macro does not bind a reference to a
        // member of the record. It also makes a byte print as a number when the check fails.
        EXPECT_EQ(+r.unit_type, k.type);
        // Parts count from 1 in part_model but from 0 in the expected array, hence p + 1.
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(unit_model_set_res.part_model(set(k.set), p + 1), k.parts[p]) << p;
        EXPECT_EQ(UnitModelSetRes::is_uniform_type(r.unit_type), k.uniform);
        // Once the names have been turned into model numbers, the record's name field must read 0.
        EXPECT_EQ(+r.part_names[0], 0u);
    }
    // Parts 0 and 4 lie just outside 1 to 3 and give 0, the same answer as for an unknown model,
    // so a caller needs one check for both.
    EXPECT_EQ(unit_model_set_res.part_model(set("PLAIN"), 0), 0);
    EXPECT_EQ(unit_model_set_res.part_model(set("PLAIN"), 4), 0);
}

TEST(StaffTypeCodes, EveryCodeItsNumberAndOnlyTheStaffClassesWearUniforms)
{
    // The numbers have a gap: no code here gives 1 or 10. Class 1 stands for a guest in the choice
    // tests, and 0 is the answer for a word that is no staff code.
    const std::map<std::string, int32_t> codes = {{"front_office_clerk", 2},
                                                  {"captain", 3},
                                                  {"server", 4},
                                                  {"restaurant_receptionist", 5},
                                                  {"chef", 6},
                                                  {"washup", 7},
                                                  {"bartender", 8},
                                                  {"cashier", 9},
                                                  {"door_greeter", 11},
                                                  {"bellboy", 12},
                                                  {"bar_receptionist", 13},
                                                  {"health_club_receptionist", 14},
                                                  {"conference_center_receptionist", 15},
                                                  {"masseur", 16},
                                                  {"beauty_staff", 17},
                                                  {"pianist", 18},
                                                  {"life_guard", 19},
                                                  {"barista", 20},
                                                  {"sunbed", 21},
                                                  {"saleslady", 22},
                                                  {"rock_staff", 23}};
    for (const auto& [code, n] : codes) {
        SCOPED_TRACE(code);
        EXPECT_EQ(UnitModelSetRes::staff_type_code(code.c_str()), n);
    }
    EXPECT_EQ(UnitModelSetRes::staff_type_code("CHEF"), 6);
    EXPECT_EQ(UnitModelSetRes::staff_type_code("guest"), 0);
    EXPECT_EQ(UnitModelSetRes::staff_type_code(nullptr), 0);
    // Runs from -1 to 25 to cover both ends of the range 2 to 23 and its two holes. 10 has no code
    // at all, while 21 is a real staff code, sunbed, that still wears no uniform.
    for (int32_t t = -1; t <= 25; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(UnitModelSetRes::is_uniform_type(t), t >= 2 && t <= 23 && t != 10 && t != 21);
    }
}

TEST_F(ClothesTablesTest, ClothesReadTheirWordsAndLinkTheirTypeAndSets)
{
    build(demo_clothes);
    // The expected rows show what odd words become: "spring" is stored as A for all seasons, the
    // unknown type as 0, and the gender word "x" as F. An unknown set does not shorten the list
    // but leaves a 0 in it, so C_F_A keeps two entries.
    const struct
    {
        const char* code;
        int32_t type;
        char gender;
        char season;
        int32_t daily;
        std::vector<int32_t> sets;
    } cases[] = {
        {"C_M_S", 1, 'M', 'S', 1, {set("PLAIN"), set("CLERK")}},
        {"C_M_W", 1, 'M', 'W', 0, {set("PLAIN")}},
        {"C_F_A", 1, 'F', 'A', 0, {set("PLAIN"), 0}}, // spring: all seasons; unknown set 0
        {"S_M_A", 7, 'M', 'A', 0, {set("CLERK"), set("SUNBED"), set("CASHIER"), set("PLAIN")}},
        {"N_M_S", 5, 'M', 'S', 0, {}},
        {"X_M_S", 0, 'F', 'S', 0, {set("PLAIN")}}, // unknown type; any other gender word
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        const UnitClothesRow& r = *unit_clothes_res.row(unit_clothes_res.find(k.code));
        EXPECT_EQ(+r.type, k.type);
        // Gender and season are stored as one byte holding a letter, so the expected letter is
        // cast to the same byte type before the comparison.
        EXPECT_EQ(+r.gender, uint8_t(k.gender));
        EXPECT_EQ(+r.season, uint8_t(k.season));
        EXPECT_EQ(+r.daily_change, k.daily);
        EXPECT_EQ(sets_of(k.code), k.sets);
        EXPECT_EQ(+r.type_name, 0u);
        EXPECT_EQ(+r.set_names, 0u);
    }
    // An assertion, not an expectation, because the next line reads through this pointer.
    ASSERT_NE(unit_clothes_res.unit_clothes_type, nullptr);
    EXPECT_EQ(unit_clothes_res.unit_clothes_type->find("STAFF"), 7);
}

TEST_F(ClothesTablesTest, CachesComeBackByteForByteWithTheirLists)
{
    build(demo_clothes);
    for (ObjectRes* t : std::initializer_list<ObjectRes*>{&unit_model_res, &unit_model_set_res,
                                                          &unit_clothes_res}) {
        // The cache path comes with backslashes, and the plain file stream that reads it back here
        // needs forward slashes.
        std::string path = t->cache_path();
        std::replace(path.begin(), path.end(), '\\', '/');
        SCOPED_TRACE(path);
        // The cache is read before save_bin writes it again from the tables in memory. Equal bytes
        // then mean that reading and writing agree on every record, the variable lists behind it
        // included.
        const std::string first = bytes_of(path.c_str());
        ASSERT_FALSE(first.empty());
        ASSERT_TRUE(t->save_bin());
        EXPECT_EQ(bytes_of(path.c_str()), first);
    }
    // Saving must not use up or alter the lists, so they are read once more after the loop.
    EXPECT_EQ(models("A"), (std::vector<std::string>{"a1.AM1", "a2.AM1"}));
    EXPECT_EQ(models("C").size(), 3u);
    EXPECT_EQ(sets_of("S_M_A").size(), 4u);
}

TEST_F(ClothesTablesTest, ArrayBlocksWhoseCountDiffersFromTheRecordsFail)
{
    build(demo_clothes);
    // A record's count at its offset, after the block's 2-byte length.
    const auto refuses = [&](auto& table, auto& r, int offset) {
        {
            // The inner scope ends the File before the bytes are read back from row.bin.
            File out;
            out.create("row.bin", 1, 0);
            ASSERT_TRUE(table.io_row(out, r, true));
        }
        const std::string good = bytes_of("row.bin");
        for (int32_t count : {r.head.number == 0 ? 1 : 0, 1, 2, 4, -1, 100000}) {
            int32_t stored;
            // The count is copied with memcpy because it need not be aligned: for a unit model it
            // lies at 2 + 35 = 37.
            std::memcpy(&stored, good.data() + 2 + offset, 4);
            // The true count would be accepted, so it is skipped. Both records given below hold 2
            // entries, which leaves smaller, larger, negative and huge counts to be refused.
            if (count == stored)
                continue;
            SCOPED_TRACE(count);
            std::string bad = good;
            std::memcpy(bad.data() + 2 + offset, &count, 4);
            dir.write("bad.bin", bad);
            File in;
            in.open("bad.bin", 1, 0);
            // Reads into a copy, so a refused block can't change the record for the next round.
            auto back = r;
            EXPECT_FALSE(table.io_row(in, back, false));
        }
        // Cut short anywhere: refused.
        dir.write("bad.bin", good.substr(0, good.size() - 1));
        File in;
        in.open("bad.bin", 1, 0);
        auto back = r;
        EXPECT_FALSE(table.io_row(in, back, false));
    };
    // A copy of the record is taken, which keeps the row in the table out of these writes and
    // reads. Its offset 35 must follow any change in the record's layout, or the test would damage
    // some other field; the same holds for 49 in the clothes record.
    UnitModelRow m = *unit_model_res.row(unit_model_res.find("A"));
    refuses(unit_model_res, m, 35);
    UnitClothesRow c = *unit_clothes_res.row(unit_clothes_res.find("C_M_S"));
    refuses(unit_clothes_res, c, 49);
}

TEST_F(ClothesTablesDeathTest, MalformedTextsAreReported)
{
    // The reader looks for Gender right after Type. With Season standing there it reports the
    // missing word and does not search further for it.
    std::string swapped = clothes_text("X", "CASUAL", "M", "summer", {"PLAIN"});
    swapped.replace(swapped.find("Gender M\r\nSeason summer"), 22, "Season summer\r\nGender M");
    // The numbers sit just past their limits: 1025 against 1024 sets, 32768 against 32767 models,
    // a code of 33 characters against 32. The message is a pattern, so its full stops are escaped.
    const struct
    {
        const char* path;
        std::string text;
        const char* message;
    } cases[] = {
        {"UNIT/unitclothes.res", swapped, "Cannot find string \"Gender\"\\."},
        {"UNIT/unitclothes.res",
         "UNITCLOTHESVERSION 1 Code X Type CASUAL Gender M Season S DailyChange 0 "
         "ModelSetCount -1",
         "-1 is not in range between 0 and 1024\\."},
        {"UNIT/unitclothes.res",
         "UNITCLOTHESVERSION 1 Code X Type CASUAL Gender M Season S DailyChange 0 "
         "ModelSetCount 1025",
         "1025 is not in range between 0 and 1024\\."},
        {"UNIT/unitclothes.res", clothes_text(std::string(33, 'x'), "CASUAL", "M", "S", {}),
         "exceeds 32 characters\\."},
        {"UNIT/unitmodel.res", "UNITMODELVERSION 1 Code X ModelCount 32768",
         "32768 is not in range between 0 and 32767\\."},
        {"UNIT/unitmodel.res", "UNITMODELVERSION 1 Code X ModelCount -2",
         "-2 is not in range between 0 and 32767\\."},
        {"UNIT/unitmodel.res", model_text("X", {std::string(256, 'n')}), "Error : nnnnnnnnnnnn"},
        {"UNIT/unitmodel.res", "UNITMODELVERSION 1 Code X ModelCount 2 a.AM1",
         "Invalid end of file\\."},
        {"UNIT/unitmodelset.res", set_text("X", "A B"), "Invalid end of file\\."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message);
        // The statement runs in a child process, since the error ends the program with code 254.
        // Valid archives are written first and the bad one then replaces its own, so the reported
        // error can come from that text alone.
        EXPECT_EXIT(
            {
                write_types();
                write_texts("UNIT/unitmodel.res", {model_text("A", {"a.AM1"})});
                write_texts("UNIT/unitmodelset.res", {set_text("PLAIN", "A A A")});
                write_texts("UNIT/unitclothes.res", {});
                write_texts(k.path, {k.text});
                build_and_reload({&unit_model_res, &unit_model_set_res, &unit_clothes_res});
            },
            testing::ExitedWithCode(254), k.message);
    }
}

// ---- user models

class UserModelsTest : public ClothesTablesTest
{
protected:
    // The reader works on the string's own memory, so the text must outlive it; here it does, as
    // both last until the end of the call.
    void add(const std::string& text)
    {
        Filetxt t;
        t.open_memory(text.data(), static_cast<int32_t>(text.size()));
        unit_model_res.add_user_models(t);
    }
};

using UserModelsDeathTest = UserModelsTest;

TEST_F(UserModelsTest, ABlockAppendsItsModelsInOrderFlaggedByItsVersion)
{
    build(demo_clothes);
    // Two blocks stand in one text, but the call reads only the first: x1 is added with its flag
    // from version 10000, and the second block leaves no trace.
    add(model_text("A", {"x1.AM1"}, 10000) + model_text("ignored", {}));
    // The code matches in any case, and version 1 leaves these models without the flag, although
    // they too came in through the user path.
    add(model_text("a", {"y1.AM1", "y2.AM1"}));
    EXPECT_EQ(models("A"),
              (std::vector<std::string>{"a1.AM1", "a2.AM1", "x1.AM1*", "y1.AM1", "y2.AM1"}));
    const int32_t a = unit_model_res.find("A");
    // The record's count grows with the list: 2 from the table, 1 from the first block and 2 from
    // the second make 5.
    EXPECT_EQ(+unit_model_res.row(a)->model_count, 5);

    // An unknown code or no names add nothing, and the rest is not read.
    add(model_text("NOSUCH", {"z.AM1"}));
    // A count of 0 ends the work at once. Had the reader gone on to the -5, the range error would
    // have ended the program.
    add("UNITMODELVERSION 1 Code A ModelCount 0 ModelCount -5 junk");
    EXPECT_EQ(models("A").size(), 5u);

    // Put back as a refused pack puts its records back: the lists follow.
    unit_model_res.row(a)->model_count = 2;
    // Cuts the list to the count of 2, which drops the three added models. Setting the count back
    // to 5 afterwards makes record and list disagree on purpose, and the list's real length must
    // win.
    unit_model_res.trim_to_counts();
    unit_model_res.row(a)->model_count = 5;
    EXPECT_EQ(models("A"), (std::vector<std::string>{"a1.AM1", "a2.AM1"}))
        << "the count never reads past the list";
}

TEST_F(UserModelsDeathTest, ABadCountRefusesTheWholeBlock)
{
    // The second count is within the range by itself, but A already has 2 models and 32767 more
    // would make 32769. The limit holds for the sum, not just for the block.
    for (const char* text : {"UNITMODELVERSION 1 Code A ModelCount -1 a.AM1",
                             "UNITMODELVERSION 1 Code A ModelCount 32767 a.AM1"}) {
        SCOPED_TRACE(text);
        EXPECT_EXIT(
            {
                build(demo_clothes);
                add(text);
            },
            testing::ExitedWithCode(254), "is not in range between 0 and 32767");
    }
}

// ---- choosing a model set and the parts

class ClothesChoiceTest : public ClothesTablesTest
{
protected:
    // A fixed seed makes the random draws of these tests repeat from run to run.
    void SetUp() override
    {
        ClothesTablesTest::SetUp();
        misc.set_seed(99);
    }
};

TEST_F(ClothesChoiceTest, TheSeasonComesFromTheClimateAndTypesFourAndSixAreAllSeason)
{
    // The border lies between 14 and 15: 15 is still summer, 14 is winter. For types 4 and 6 the
    // climate plays no part, so 30 and 0 both give A.
    const struct
    {
        int32_t type;
        int32_t climate;
        char season;
    } cases[] = {{1, 15, 'S'}, {1, 14, 'W'}, {1, 40, 'S'}, {1, -3, 'W'},
                 {4, 30, 'A'}, {6, 0, 'A'},  {5, 15, 'S'}, {7, 14, 'W'}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type * 100 + k.climate);
        EXPECT_EQ(UnitClothesRes::season_of(k.type, k.climate), uint8_t(k.season));
    }
}

TEST_F(ClothesChoiceTest, TheExactRecordFirstThenOneForAllSeasons)
{
    // A_ALL stands before W, so finding W for winter shows that an exact season wins over an
    // earlier record for all seasons.
    build({clothes_text("A_ALL", "CASUAL", "M", "all", {"PLAIN"}),
           clothes_text("W", "CASUAL", "M", "winter", {"PLAIN"}),
           clothes_text("F_ALL", "CASUAL", "F", "all", {"PLAIN"}),
           clothes_text("SWIM", "SWIM", "M", "summer", {"PLAIN"})});
    const int32_t all = unit_clothes_res.find("A_ALL"), w = unit_clothes_res.find("W"),
                  f = unit_clothes_res.find("F_ALL");
    // The fallback goes one way, from a season to all seasons. Type 4 asked for A therefore finds
    // nothing although a summer record exists, and type 2 has no record at all. Both give 0.
    const struct
    {
        int32_t type;
        char gender;
        char season;
        int32_t found;
    } cases[] = {{1, 'M', 'W', w},
                 {1, 'M', 'S', all},
                 {1, 'F', 'S', f},
                 {1, 'F', 'W', f},
                 {1, 'M', 'A', all},
                 {4, 'M', 'A', 0},
                 {4, 'M', 'S', unit_clothes_res.find("SWIM")},
                 {2, 'M', 'S', 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.type) + k.gender + k.season);
        EXPECT_EQ(unit_clothes_res.find_clothes(k.type, uint8_t(k.gender), uint8_t(k.season)),
                  k.found);
    }
    // Type 4 asks for all seasons only: the summer record is not it.
    int32_t clothes = -1, chosen = -1;
    EXPECT_EQ(unit_clothes_res.choose_model_set(4, 'M', 1, 20, &clothes, &chosen), 0);
    EXPECT_EQ(clothes, -1) << "no record: nothing written";
    // Climate 15 asks for summer; there is no such casual record for M, so the one for all seasons
    // is taken. At 14 the winter record fits exactly.
    EXPECT_EQ(unit_clothes_res.choose_model_set(1, 'M', 1, 15, &clothes, &chosen), 1);
    EXPECT_EQ(clothes, all);
    EXPECT_EQ(unit_clothes_res.choose_model_set(1, 'M', 1, 14, &clothes, &chosen), 1);
    EXPECT_EQ(clothes, w);
}

TEST_F(ClothesChoiceTest, UniformClassesTakeTheirOwnSetsAndOthersTheFreeOnes)
{
    build(demo_clothes);
    // Gathers the sets seen in 200 draws, enough for each permitted set to turn up. Type 7 at
    // climate 20 asks for summer, and since S_M_A is the staff record for all seasons, each draw
    // must name it as the clothes.
    const auto draws = [&](int32_t unit_class) {
        std::set<int32_t> seen;
        for (int i = 0; i < 200; ++i) {
            int32_t clothes = 0, chosen = 0;
            EXPECT_EQ(unit_clothes_res.choose_model_set(7, 'M', unit_class, 20, &clothes, &chosen),
                      1);
            EXPECT_EQ(clothes, unit_clothes_res.find("S_M_A"));
            seen.insert(chosen);
        }
        return seen;
    };
    EXPECT_EQ(draws(2), (std::set<int32_t>{set("CLERK")}));
    EXPECT_EQ(draws(9), (std::set<int32_t>{set("CASHIER")}));
    // Free means staff type 0, not merely a type without uniform: SUNBED, with type 21, is never
    // drawn for a guest. It isn't drawn for class 21 either, which is treated like a guest.
    EXPECT_EQ(draws(1), (std::set<int32_t>{set("PLAIN")})) << "a guest: sets reserved for none";
    EXPECT_EQ(draws(21), (std::set<int32_t>{set("PLAIN")})) << "21 is no uniform class";
    // Checked before the next draws, because those do raise messages. No normal choice may have
    // raised one.
    EXPECT_TRUE(boxes.empty());

    // A uniform class without a set of its own: the message, and any set.
    const std::set<int32_t> any = draws(3);
    // S_M_A has four sets. Seeing more than two shows that the draw is not confined to the free
    // set and one other, without asking that chance bring up all four.
    EXPECT_GT(any.size(), 2u);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0],
              "No available model set that can be used?? Randomly pick one now. unitTypeId: 3");
}

TEST_F(ClothesChoiceTest, ARecordWithoutSetsChoosesNone)
{
    build(demo_clothes);
    int32_t clothes = -1, chosen = -1;
    // Type 5 finds the record N_M_S, so the failure comes later than for a missing record: the
    // message is raised, but the result is still 0 and the chosen set is left as it was.
    EXPECT_EQ(unit_clothes_res.choose_model_set(5, 'M', 1, 20, &clothes, &chosen), 0);
    EXPECT_EQ(chosen, -1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("unitTypeId: 1"), std::string::npos);
}

TEST_F(ClothesChoiceTest, PartsDrawVariantsAndAUniformTakesTheFirmsLimitedToWhatExists)
{
    build(demo_clothes);
    Firm firm;
    const auto choose = [&](const char* s, int32_t part, const Firm* f) {
        // The -7 marks each field beforehand, so a field the call did not write can be told from
        // one it set to 0.
        UnitPartChoice c{-7, -7, {-7, -7, -7, -7}};
        unit_clothes_res.choose_part_for(c, set(s), part, f);
        return std::vector<int32_t>{c.model,       c.variant,     c.textures[0],
                                    c.textures[1], c.textures[2], c.textures[3]};
    };
    const int32_t a = unit_model_res.find("A");
    // Random: every variant of A comes up; a2's textures too, part 1 keeps 0.
    std::set<int32_t> variants;
    // 200 draws are enough for both variants of A to show up. Variant numbers count from 0, so 1
    // is a2, the one with textures.
    for (int i = 0; i < 200; ++i) {
        const std::vector<int32_t> c = choose("PLAIN", 1, nullptr);
        EXPECT_EQ(c[0], a);
        variants.insert(c[1]);
        if (c[1] == 1) {
            EXPECT_EQ(c[2], 0) << "part 1: texture 0";
            EXPECT_EQ(c[3], 0);
            EXPECT_EQ(c[4], -7) << "a2 has two texture slots";
        } else {
            EXPECT_EQ(c[2], -7) << "a1 has no texture set";
        }
    }
    EXPECT_EQ(variants, (std::set<int32_t>{0, 1}));

    // Uniform: the firm's variants, at most what the model has, never below the first.
    const struct
    {
        int32_t model_variant, texture_variant;
        int32_t part;
        std::vector<int32_t> expected; // model, variant, textures 0 and 1
    } cases[] = {
        {2, 3, 2, {unit_model_res.find("B"), 0, -7, -7}}, // b1 alone; no texture set
        {3, 1, 3, {unit_model_res.find("C"), 2, -7, -7}},
        {9, 9, 3, {unit_model_res.find("C"), 2, -7, -7}},
        {0, 0, 3, {unit_model_res.find("C"), 0, -7, -7}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.model_variant);
        firm.uniform_style = k.model_variant;
        firm.uniform_variant = k.texture_variant;
        const std::vector<int32_t> c = choose("CLERK", k.part, &firm);
        // Just the first four values are compared; these models have no texture set, so the last
        // two slots have nothing to add.
        EXPECT_EQ(std::vector<int32_t>(c.begin(), c.begin() + 4), k.expected);
    }
    // A uniform of model A: variant 2 is a2, whose textures follow the firm.
    firm.uniform_style = 2;
    // Each slot has its own limit. Firm texture 3 gives 2 in the slot of three, but 1 in the slot
    // of two; 9 ends at the same pair, and 0 is raised to the first texture in both.
    const struct
    {
        int32_t firm_texture;
        int32_t t0, t1; // slots of 3 and 2 textures
    } textures_of[] = {{1, 0, 0}, {2, 1, 1}, {3, 2, 1}, {9, 2, 1}, {0, 0, 0}};
    for (const auto& k : textures_of) {
        SCOPED_TRACE(k.firm_texture);
        firm.uniform_variant = k.firm_texture;
        const std::vector<int32_t> c = choose("WAITER", 3, &firm);
        EXPECT_EQ(c, (std::vector<int32_t>{a, 1, k.t0, k.t1, -7, -7}));
    }
    // Part 1 of a uniform keeps a random variant and texture 0.
    firm.uniform_style = 1;
    variants.clear();
    for (int i = 0; i < 100; ++i) {
        const std::vector<int32_t> c = choose("CLERK", 1, &firm);
        variants.insert(c[1]);
        if (c[1] == 1)
            EXPECT_EQ(c[2], 0);
    }
    EXPECT_EQ(variants, (std::set<int32_t>{0, 1}));

    // No firm: the set is not worn as a uniform; no part: model 0 only.
    EXPECT_NE(choose("CLERK", 3, nullptr)[0], 0);
    // SUNBED stores -1 for this part, but the choice reports model 0 and leaves variant and
    // textures untouched. A caller must look at the model before using the rest.
    std::vector<int32_t> none = choose("SUNBED", 2, &firm);
    EXPECT_EQ(none, (std::vector<int32_t>{0, -7, -7, -7, -7, -7}));
    none = choose("SUNBED", 3, &firm);
    EXPECT_EQ(none[0], 0) << "an unknown model";
    EXPECT_EQ(choose("PLAIN", 4, nullptr)[0], 0);
}

// ---- behaviour statements and the AI record

std::string ai_text(const std::string& name, const std::vector<std::string>& lines, int count)
{
    // The count is given apart from the lines, so a test can let them disagree. One statement
    // takes three lines: its conditions, its actions and a pair of numbers.
    std::string t = name + "\r\nStatementCount " + std::to_string(count) + "\r\n";
    for (const std::string& l : lines)
        t += l + "\r\n";
    return t;
}

TEST(BehaviourLines, ConditionsTakeTheirOperandsAndEndAtAnEmptyToken)
{
    using C = BehaviourCondition;
    // The first number is the condition: TRUE 1, < 2, <= 3, > 4, >= 5, IS_IDLE 6, and 0 for an
    // unknown word. Then come kind and value of the left operand and of the right one, with HP as
    // kind 1, HP_PER 2 and a plain number 0. So "> 7x HP" gives 4, then 0 and 7, then 1 and 0.
    const struct
    {
        const char* line;
        std::vector<C> conditions;
    } cases[] = {
        {"< HP_PER 30", {{2, 2, 0, 0, 30}}},
        {"<= (HP)[12]TRUE", {{3, 1, 0, 0, 12}, {1, 0, 0, 0, 0}}},
        {"<=(HP)", {{0, 0, 0, 0, 0}}}, // "(" is dropped inside a token
        {"is_idle > 7x HP", {{6, 0, 0, 0, 0}, {4, 0, 7, 1, 0}}},
        {"  TRUE", {}},                       // a leading blank ends the list at once
        {"TRUE  IS_IDLE", {{1, 0, 0, 0, 0}}}, // two separators end it early
        {">= HP", {{5, 1, 0, 0, 0}}},         // a missing operand reads 0
        {"WHAT", {{0, 0, 0, 0, 0}}},
        {"", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        const std::vector<C> got = BehaviourStatementRes::parse_conditions(k.line);
        // Stops the case when the sizes differ, as the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(got.size(), k.conditions.size());
        // Compares all bytes of the condition, so an operand field left unset would show even
        // where the condition takes no operands.
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(std::memcmp(&got[i], &k.conditions[i], sizeof(C)), 0) << i;
    }
}

TEST(BehaviourLines, WeightsAreMadeToAddUpToOneUnlessTheyAddUpToNothing)
{
    // Each weight is divided by the sum of the line: 3 and 1 become 0.75 and 0.25. A sum of 0 is
    // left alone, which avoids a division by zero, and a missing weight reads 0. The unknown word
    // DANCE becomes reaction 0 but still takes its share.
    const struct
    {
        const char* line;
        std::vector<std::pair<int32_t, float>> actions;
    } cases[] = {
        {"FLEE 3 ATTACK 1", {{2, 0.75f}, {1, 0.25f}}},
        {"skill 0 ITEM 0", {{3, 0.0f}, {4, 0.0f}}},
        {"BACK_SPAWN_POINT 2 DANCE 2", {{5, 0.5f}, {0, 0.5f}}},
        {"ATTACK", {{1, 0.0f}}},
        {" ATTACK 1", {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.line);
        const std::vector<BehaviourAction> got = BehaviourStatementRes::parse_actions(k.line);
        ASSERT_EQ(got.size(), k.actions.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].reaction, k.actions[i].first);
            EXPECT_FLOAT_EQ(got[i].weight, k.actions[i].second);
        }
    }
}

class BehaviourTest : public ClothesTablesTest
{
protected:
    // Builds the behaviour table alone; these tests need no models, sets or clothes.
    void build_ai(const std::vector<std::string>& rows)
    {
        write_texts("RESOURCE/ai.res", rows);
        build_and_reload({&behaviour_statement_res});
    }
};

using BehaviourDeathTest = BehaviourTest;

TEST_F(BehaviourTest, RowsComeBackFromTheCacheWithEveryStatement)
{
    // The second statement's condition line starts with a blank, so its conditions are empty while
    // its actions and numbers are still read. An empty list must not shift what follows it in the
    // cache.
    build_ai({ai_text("FIGHTER",
                      {"< HP_PER 30", "FLEE 3 ATTACK 1", "4 5", " TRUE", "ATTACK 1", "6 7"}, 2),
              ai_text("CALM", {}, 0)});
    const int32_t f = behaviour_statement_res.find("FIGHTER");
    EXPECT_EQ(+behaviour_statement_res.row(f)->statement_count, 2);
    const BehaviourStatement* s = behaviour_statement_res.statement(f, 0);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->conditions.size(), 1u);
    EXPECT_EQ(s->conditions[0].value2, 30);
    ASSERT_EQ(s->actions.size(), 2u);
    EXPECT_FLOAT_EQ(s->actions[0].weight, 0.75f);
    EXPECT_EQ(s->value1, 4);
    EXPECT_EQ(s->value2, 5);
    const BehaviourStatement* t = behaviour_statement_res.statement(f, 1);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->conditions.empty()) << "a line that starts with a blank";
    EXPECT_EQ(t->actions.size(), 1u);
    EXPECT_EQ(t->value2, 7);
    // FIGHTER has statements 0 and 1, so 2 is past the end; CALM has none, so even 0 gives null.
    EXPECT_EQ(behaviour_statement_res.statement(f, 2), nullptr);
    EXPECT_EQ(behaviour_statement_res.statement(behaviour_statement_res.find("CALM"), 0), nullptr);

    const std::string first = bytes_of("RESOURCE/ai.bin");
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(behaviour_statement_res.save_bin());
    EXPECT_EQ(bytes_of("RESOURCE/ai.bin"), first);

    // A statement count its block does not hold fails.
    BehaviourStatementRow r = *behaviour_statement_res.row(f);
    {
        File out;
        out.create("row.bin", 1, 0);
        ASSERT_TRUE(behaviour_statement_res.io_row(out, r, true));
    }
    const std::string good = bytes_of("row.bin");
    // The stored count is 2 and is left out. The others are too small, too large by one, negative
    // and far too large, and each must fail although the rest of the block is sound.
    for (int32_t count : {1, 3, -1, 2000}) {
        SCOPED_TRACE(count);
        std::string bad = good;
        std::memcpy(bad.data() + 2 + 35, &count, 4);
        dir.write("bad.bin", bad);
        File in;
        in.open("bad.bin", 1, 0);
        // Starts from an empty record, so nothing of the good one can help the read succeed.
        BehaviourStatementRow back{};
        EXPECT_FALSE(behaviour_statement_res.io_row(in, back, false));
    }
}

TEST_F(BehaviourDeathTest, BadCountsAndLongLinesAreReported)
{
    // A count outside the range is reported before any statement is read; otherwise these texts,
    // which have no lines, would report the end of the file. In the last case the third line of
    // the statement is missing.
    const struct
    {
        std::string text;
        const char* message;
    } cases[] = {
        {ai_text("X", {}, -1), "-1 is not in range between 0 and 1024\\."},
        {ai_text("X", {}, 1025), "1025 is not in range between 0 and 1024\\."},
        {ai_text("X", {std::string(1025, 'T'), "ATTACK 1", "0 0"}, 1),
         "A line exceeds 1024 characters\\."},
        {ai_text("X", {"TRUE", "ATTACK 1"}, 1), "Invalid end of file\\."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.message);
        EXPECT_EXIT(build_ai({k.text}), testing::ExitedWithCode(254), k.message);
    }
}

TEST_F(BehaviourTest, TheAiRecordSizesOneValuePerStatementAndFreesItsOldBuffer)
{
    build_ai({ai_text("TWO", {"TRUE", "ATTACK 1", "0 0", "TRUE", "FLEE 1", "0 0"}, 2),
              ai_text("NONE", {}, 0)});
    UnitAi ai;
    ai.clear();
    ai.set_ranges();
    EXPECT_FLOAT_EQ(+ai.rec.near_range, 500.0f);
    EXPECT_FLOAT_EQ(+ai.rec.far_range, 1000.0f);
    // The block count before the first setup is the baseline: the checks below tell from it
    // whether buffers are freed or pile up.
    const int32_t blocks = mem.block_count();
    // A value other than 0, so that the reset done by setup can be seen.
    ai.rec.word10 = 9;
    EXPECT_EQ(ai.setup(behaviour_statement_res.find("TWO")), 0);
    EXPECT_EQ(+ai.rec.word10, 0);
    EXPECT_EQ(ai.value_count(), 2);
    ASSERT_NE(ai.values, nullptr);
    EXPECT_EQ(ai.values[0], 0);
    EXPECT_EQ(ai.values[1], 0);
    EXPECT_EQ(mem.block_count(), blocks + 1);
    ai.values[1] = 5;
    // Setting up again without freeing first must release the old buffer itself. The count stays
    // at one above the baseline, where a leak would make it two.
    ai.setup(behaviour_statement_res.find("NONE"));
    EXPECT_EQ(mem.block_count(), blocks + 1) << "the first buffer went before the second came";
    EXPECT_NE(ai.values, nullptr) << "an empty buffer";
    EXPECT_EQ(ai.value_count(), 0);
    EXPECT_EQ(+ai.rec.row, behaviour_statement_res.find("NONE"));
    // A row whose count went below 0: an empty buffer too.
    behaviour_statement_res.row(1)->statement_count = -3;
    ai.setup(1);
    EXPECT_EQ(ai.value_count(), 0);
    // Freeing clears the pointer, and that lets the second call below do nothing: the block count
    // stays at the baseline and does not drop under it.
    ai.free_buffer();
    EXPECT_EQ(ai.values, nullptr);
    EXPECT_EQ(mem.block_count(), blocks);
    ai.free_buffer();
    EXPECT_EQ(mem.block_count(), blocks);
}

} // namespace
