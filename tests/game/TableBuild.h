// The build path and the game's load for a few tables of level 2: their
// caches built from the sources of the current folder in a fresh registry,
// then read back in another, as the game reads them. The tables stay
// loaded until the registry is destroyed.
#pragma once

#include "TestTables.h"

#include "tables/CacheBuild.h"
#include "tables/ObjectRes.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/Gameset.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

inline void build_and_reload(std::initializer_list<ObjectRes*> tables)
{
    ObjectRes::create_registry();
    for (ObjectRes* t : tables)
        ObjectRes::register_table(t, 2);
    build_level_caches(2);
    ObjectRes::destroy_registry();
    ObjectRes::create_registry();
    for (ObjectRes* t : tables)
        ObjectRes::register_table(t, 2);
    ObjectRes::load_level(2);
}

// The standard set of the current folder: its HEADER and tables of one
// column each (name, row width, rows), opened as the game opens it.
struct SetTable
{
    std::string name;
    int width;
    std::vector<std::string> rows;
};

inline void write_standard_set(const std::vector<SetTable>& tables)
{
    archive_bytes::Entries entries = {
        {"HEADER", archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}},
                                     {test_tables::pad("STD", 68)})}};
    for (const SetTable& t : tables)
        entries.push_back({t.name, archive_bytes::db({{"ROW", 'C', t.width, 0}}, t.rows)});
    std::filesystem::create_directories("RESOURCE");
    std::ofstream("RESOURCE/STD.SET", std::ios::binary) << archive_bytes::resx(entries);
    test_tables::open_standard_set();
}

// A test that builds its tables in a folder of its own, current while it
// runs; the registry and the standard set go after it.
class TableBuildTest : public testing::Test
{
protected:
    void TearDown() override
    {
        ObjectRes::destroy_registry();
        gameset.free();
    }

    TempDir dir;
    ScopedChdir in_dir{dir.path()};
};
