// Tests on the demo pack's tables: a copy of the pack made current and its
// tables (all of them, or the ones a test names, at their levels) loaded
// before each test, given back and the old folder made current again after.
#pragma once

#include "PackTables.h"

#include "support/TestInstall.h"
#include "tables/ObjectRes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

namespace pack_tables {

class PackTablesTest : public ::testing::Test
{
protected:
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    std::string saved_folder = std::filesystem::current_path().string();

    void SetUp() override
    {
        std::filesystem::current_path(pack.path());
        load();
    }
    void TearDown() override
    {
        free();
        std::filesystem::current_path(saved_folder);
    }
};

// Only the named tables, read from their caches at their levels.
class PackLevelsTest : public ::testing::Test
{
protected:
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    std::string saved_folder = std::filesystem::current_path().string();

    void load(std::initializer_list<ObjectRes*> level1, std::initializer_list<ObjectRes*> level2)
    {
        std::filesystem::current_path(pack.path());
        ObjectRes::create_registry();
        for (ObjectRes* t : level1)
            ObjectRes::register_table(t, 1);
        for (ObjectRes* t : level2)
            ObjectRes::register_table(t, 2);
        ObjectRes::load_level(1);
        ObjectRes::load_level(2);
    }
    void TearDown() override
    {
        ObjectRes::unload_all();
        ObjectRes::destroy_registry();
        std::filesystem::current_path(saved_folder);
    }
};

} // namespace pack_tables
