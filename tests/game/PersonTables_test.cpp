// The person and guest profile tables from rows written here, through
// their caches: names drawn by gender from their runs and combined into
// full names, jobs by gender and age, souvenirs by town and kind of guest,
// hobbies' links and group names.
#include "TableBuild.h"

#include "activities/ActivityTables.h"
#include "grounds/GroundTables.h"
#include "rooms/RoomTables.h"
#include "tables/PersonTables.h"
#include "tables/TaskRes.h"

#include "ilib/Misc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using test_tables::pad;

// Writes table rows as fixed-width text, builds and reloads their caches, and then checks what the
// tables make of them. Random picks are repeated a hundred times or more and gathered in a set, so
// a comparison shows both that every allowed row turns up and that no other does. Rows count from
// 1, and a pick of 0 means that nothing fits. Tests that build full names also load a text file
// for the pattern, which is freed again before the install folder goes.
class PersonTablesTest : public test_tables::InstallFolderTest
{
protected:
    void TearDown() override
    {
        game_texts.free();
        InstallFolderTest::TearDown();
    }
};

std::string name_row(const std::string& name, char gender)
{
    return pad(name, 32) + gender;
}

// 8 + 32 + 1 + 6 makes the 47 columns given for the table. The two ages take six characters, which
// with the terminator fit in the buffer for ages of up to three digits.
std::string job_row(const std::string& code, char gender, int low, int high)
{
    char ages[8];
    std::snprintf(ages, sizeof ages, "%3d%3d", low, high);
    return pad(code, 8) + pad(code + " text", 32) + gender + ages;
}

// The last six columns are one sale mark for each town column, so a blank in the middle of that
// text has a meaning.
std::string souvenir_row(const std::string& code, const std::string& kind, const std::string& towns)
{
    return pad(code, 32) + pad(code + " text", 32) + pad(kind, 16) + pad(towns, 6);
}

TEST_F(PersonTablesTest, NamesAreDrawnFromTheirGendersRun)
{
    write_standard_set(
        {{"FIRSNAME",
          33,
          {name_row("Xo", 'X'), name_row("Lee", 'F'), name_row("Ann", 'F'), name_row("Bob", 'M'),
           name_row("Carl", 'M'), name_row("Dan", 'M'), name_row("Ed", 'M'),
           name_row("Finn", 'M')}},
         {"LASTNAME", 33, {name_row("Lee", 'M'), name_row("lee", 'F'), name_row("Moor", 'F')}}});
    build_and_reload({&first_name_res, &last_name_res});
    // The rows are grouped by gender: one X, then two F from row 2, then five M from row 4. A run
    // is just its first row and a count, so it can only describe neighbouring rows.
    EXPECT_EQ(first_name_res.runs.first_male, 4u);
    EXPECT_EQ(first_name_res.runs.male_count, 5u);
    EXPECT_EQ(first_name_res.runs.first_female, 2u);
    EXPECT_EQ(first_name_res.runs.female_count, 2u);
    std::set<std::string> men;
    for (int i = 0; i < 200; ++i)
        men.insert(first_name_res.random_name('M'));
    EXPECT_EQ(men, (std::set<std::string>{"Bob", "Carl", "Dan", "Ed", "Finn"}));
    // A row marked X does exist but belongs to neither run, and a small m is not taken for M.
    EXPECT_EQ(first_name_res.random_name('X'), nullptr);
    EXPECT_EQ(first_name_res.random_name('m'), nullptr);

    // The pattern puts the last name, %2s, in front. Lee is the only male last name, so every
    // man's name starts with "Lee, ".
    dir.write("RESOURCE/T_GAME.TXR", "Texts\r\n1\r\n#\r\n1|CUSTOMER|1|%2s, %1s\r\n");
    load_game_texts();
    char full[65];
    names.make_full_name('M', full);
    EXPECT_STREQ(std::string(full).substr(0, 5).c_str(), "Lee, ");
    // "Lee" and "lee": a woman called Lee is never Lee Lee.
    std::set<std::string> women;
    for (int i = 0; i < 100; ++i) {
        names.make_full_name('F', full);
        women.insert(full);
    }
    // Two first and two last names make four pairs, and the one that differs only in case is never
    // used.
    EXPECT_EQ(women, (std::set<std::string>{"lee, Ann", "Moor, Ann", "Moor, Lee"}));
    // The shortest possible name has eight characters, so room for six always cuts it to five and
    // the terminator.
    char cut[6];
    names.make_full_name('F', cut, sizeof cut);
    EXPECT_EQ(std::strlen(cut), 5u);
    names.make_full_name('X', full);
    EXPECT_STREQ(full, "");
}

TEST_F(PersonTablesTest, ALastNameThatAlwaysEqualsTheFirstGivesNoName)
{
    write_standard_set(
        {{"FIRSNAME", 33, {name_row("Kim", 'F')}}, {"LASTNAME", 33, {name_row("KIM", 'F')}}});
    build_and_reload({&first_name_res, &last_name_res});
    dir.write("RESOURCE/T_GAME.TXR", "Texts\r\n1\r\n#\r\n1|CUSTOMER|1|%1s %2s\r\n");
    load_game_texts();
    // Filled beforehand, so the empty result shows that the buffer was cleared. The search for a
    // different last name has to give up here, as there is no other.
    char full[65] = "old";
    names.make_full_name('F', full);
    EXPECT_STREQ(full, "");
}

TEST_F(PersonTablesTest, AJobFitsItsGenderAndAges)
{
    write_standard_set(
        {{"JOB", 47, {job_row("CLERK", 'A', 18, 65), job_row("NURSE", 'F', 20, 60)}}});
    build_and_reload({&job_res});
    EXPECT_STREQ(job_res.row(1)->text, "CLERK text");
    EXPECT_EQ(+job_res.row(2)->highest, 60);
    // Both age limits are included: a clerk fits at 18 and at 65 but not at 17 or 66. Gender A
    // takes everyone, while the nurse's row needs F.
    const struct
    {
        char gender;
        int32_t age;
        std::set<int32_t> jobs;
    } cases[] = {
        {'F', 18, {1}}, {'M', 65, {1}}, {'F', 30, {1, 2}}, {'M', 66, {0}}, {'F', 17, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        std::set<int32_t> seen;
        for (int i = 0; i < 100; ++i)
            seen.insert(job_res.random_for(c.gender, c.age));
        EXPECT_EQ(seen, c.jobs);
    }
}

TEST_F(PersonTablesTest, SouvenirsAreOnSaleByTownAndKindOfGuest)
{
    write_standard_set(
        {{"SOUVEUIR",
          86,
          {souvenir_row("MUG", "any", "Y    Y"), souvenir_row("PEN", "Business", "y    y"),
           souvenir_row("HAT", "LEISURE", " Y    "), souvenir_row("BAG", "odd", "     Y")}},
         {"TOWN", 32, {pad("", 32), pad("", 32), pad("", 32)}},
         {"WEATHER", 32, {}}});
    build_and_reload({&souvenir_res, &town_res});
    EXPECT_EQ(souvenir_res.row(2)->guest_kind, SouvenirRow::business);
    EXPECT_EQ(souvenir_res.row(4)->guest_kind, SouvenirRow::any); // another word
    // The name picks the sale column, not the row number: inagua reads column 5, Munich column 1,
    // and any other name used here column 0, as does town 0.
    std::strcpy(town_res.row(1)->head.name, "inagua");
    std::strcpy(town_res.row(2)->head.name, "Munich");
    std::strcpy(town_res.row(3)->head.name, "Lakeport");
    // Town and kind must both fit. For town 1 and business, the mug and the bag are for any guest
    // and the pen for business, and all three are marked in column 5.
    const struct
    {
        int32_t town;
        uint8_t kind;
        std::set<int32_t> souvenirs;
    } cases[] = {
        {1, SouvenirRow::business, {1, 2, 4}}, // column 5
        {1, SouvenirRow::leisure, {1, 4}},
        {2, SouvenirRow::leisure, {3}},
        {2, SouvenirRow::business, {0}},
        {3, SouvenirRow::business, {1, 2}}, // another town: column 0
        {0, SouvenirRow::leisure, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.town * 10 + c.kind);
        std::set<int32_t> seen;
        for (int i = 0; i < 100; ++i)
            seen.insert(souvenir_res.random_for_town(c.town, c.kind));
        EXPECT_EQ(seen, c.souvenirs);
    }
}

TEST_F(PersonTablesTest, HobbiesLinkTheirRoomsAndGroupsTakeTheirNames)
{
    const std::string hobby = pad("SWIM", 16) + pad("Swimming in a pool", 32) + pad("POOL", 8) +
                              pad("DIVE", 32) + pad("NOWHERE", 8);
    const std::string group = pad("The Very Long Name Of A Hotel Group Ltd", 40) + pad("VLN", 16);
    write_standard_set({{"HOBBY", 96, {hobby}},
                        {"GROUP", 56, {group}},
                        {"ROOM", 32, {pad("", 32)}},
                        {"ACTIVITY", 32, {pad("", 32)}},
                        {"ACTITIME", 32, {}},
                        {"ACTIAGE", 32, {}}});
    // The room and activity tables read no names yet: the links find none.
    build_and_reload({&room_res, &activity_res, &hobby_res, &group_res});
    const HobbyRow& h = *hobby_res.row(1);
    // The name is simply the first 32 characters, so it runs on from the code into the text
    // column.
    EXPECT_STREQ(h.head.name, "SWIM            Swimming in a po");
    EXPECT_STREQ(h.text, "Swimming in a pool");
    EXPECT_EQ(+h.room, 0u);
    EXPECT_EQ(+h.room2, 0u);
    EXPECT_EQ(+h.activity, 0u);
    EXPECT_EQ(+h.activity_code, 0u);
    const GroupNameRow& g = *group_res.row(1);
    // Here the name stops after 31 characters, while the long text keeps all 39.
    EXPECT_STREQ(g.head.name, "The Very Long Name Of A Hotel G");
    EXPECT_STREQ(g.long_text, "The Very Long Name Of A Hotel Group Ltd");
    EXPECT_STREQ(g.short_text, "VLN");
}

} // namespace
