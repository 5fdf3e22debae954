// The demo pack's units through the game's own path: the unit rows, their
// types and classes, the motion types and the dump's unit rows read from
// their caches, linked to one another.
#include "support/TestInstall.h"
#include "tables/ObjectRes.h"
#include "units/UnitTables.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class UnitPackTest : public ::testing::Test
{
protected:
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    std::string saved_folder = fs::current_path().string();

    void SetUp() override
    {
        fs::current_path(pack.path());
        ObjectRes::create_registry();
        ObjectRes::register_table(&m_type_res, 1);
        ObjectRes::register_table(&unit_res, 2);
        ObjectRes::register_table(&sql_unit_res, 2);
        ObjectRes::load_level(1);
        ObjectRes::load_level(2);
    }
    void TearDown() override
    {
        ObjectRes::unload_all();
        ObjectRes::destroy_registry();
        fs::current_path(saved_folder);
    }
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
        EXPECT_EQ(+r.unit_class, 3) << "the model kind of our people";
        EXPECT_EQ(+r.gender, c.gender);
        EXPECT_FLOAT_EQ(+r.walk_speed, 60.0f);
        EXPECT_FLOAT_EQ(+r.run_speed, 120.0f);
        EXPECT_EQ(+r.collision_type, UnitRow::collision_cylinder);
        EXPECT_NE(sql_unit_res.find(c.code), 0) << "its dump row";
    }
    ASSERT_NE(unit_res.unit_type, nullptr);
    EXPECT_EQ(unit_res.unit_type->count, 26);
    EXPECT_EQ(unit_res.find_row_of_type_and_gender(1, 'F'), unit_res.find("GUEST_F"));
    EXPECT_EQ(unit_res.find_row_of_type_and_gender(2, 'M'), unit_res.find("CLERK_M"));
    const UnitTypeRow& guest = *unit_res.unit_type->row(1);
    EXPECT_EQ(+guest.first_male, unit_res.find("GUEST_M"));
    EXPECT_EQ(+guest.first_female, unit_res.find("GUEST_F"));
    EXPECT_EQ(unit_res.random_row_of_type(3), 0) << "an inert type has no rows";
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

} // namespace
