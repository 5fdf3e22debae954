// A test on the demo pack's tables: a copy of the pack made current and
// its tables loaded before each test, given back and the old folder made
// current again after it.
#pragma once

#include "PackTables.h"

#include "support/TestInstall.h"

#include <gtest/gtest.h>

#include <filesystem>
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

} // namespace pack_tables
