// A world named "W" in a fresh install folder, with the sector archives the
// test writes (MAP\W\W_<sector>.res) and item definitions the test lends.
// Message boxes are kept in `boxes`. Text members end their lines with
// CR LF as the map files do.
#pragma once

#include "ItemListFixture.h"

#include "en3d/Scene.h"
#include "enfx/Water.h"
#include "enpath/NavMeshSlot.h"
#include "grounds/Place.h"
#include "items/ItemArray.h"
#include "world/World.h"
#include "world/WorldSector.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/Filetxt.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace world_sector_test {

// Joins the strings, ending each one, the last included, with CR LF, so results can be added
// together to make a longer script.
inline std::string lines(std::initializer_list<std::string> list)
{
    std::string s;
    for (const std::string& l : list) {
        s += l + "\r\n";
    }
    return s;
}

// A text reader over the bytes.
struct Text
{
    Filetxt text;
    explicit Text(const std::string& bytes)
    {
        text.open_memory(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
};

// The header of a token script, grid size rows x columns, block size.
inline std::string script_header(int rows, int columns, int block)
{
    return lines({"Sector Script Rows " + std::to_string(rows),
                  "Columns " + std::to_string(columns), "BlockSize " + std::to_string(block),
                  "Version 1", "Begin"});
}

// The x and y limits are relative to the sector's origin: 0 to 1000 in a sector at 4096 becomes
// 4096 to 5096. The Z lines do not set the height; the activation test expects -600 to 6000
// despite the -1 and 1 here.
inline std::string scene_sector_record(const std::string& name, int x0, int x1, int y0, int y1)
{
    return lines({"CreateSceneSector 1 {", name + ";", "MinX " + std::to_string(x0),
                  "MaxX " + std::to_string(x1), "MinY " + std::to_string(y0),
                  "MaxY " + std::to_string(y1), "MinZ -1", "MaxZ 1", "a", "b", "c", "d", "e", "f",
                  "}"});
}

// The position is relative to the sector's origin, and `scene` names the scene sector that gets
// the light. With "Main scene" as the name no light is made.
inline std::string light_record(const std::string& scene, float x, float y, float range)
{
    return lines({"CreateLight 1 {",
                  scene + ";",
                  "spare",
                  "Kind 3",
                  "R 10",
                  "G 20",
                  "B 30",
                  "A 40",
                  "HD 90",
                  "VD 0",
                  "X " + std::to_string(x),
                  "Y " + std::to_string(y),
                  "Z 50",
                  "Att0 1",
                  "Att1 0",
                  "Att2 0",
                  "Range " + std::to_string(range),
                  "AttKind linear;",
                  "Group 2",
                  "}"});
}

// `name` must be that of a definition added to `tables` beforehand; otherwise creating the sector
// raises a "not found" box.
inline std::string object_record(const std::string& name, float x, float y)
{
    return lines({"CreateObject 1 {", "label;", "TextCtrl ;", "Suffix ;", "Name " + name + ";",
                  "X " + std::to_string(x), "Y " + std::to_string(y), "Z 0", "HD 0", "Size 100",
                  "SizeY 50", "SizeZ 20", "Tag none;", "Key none;", "Extra", "}"});
}

inline std::string water_record(float x, float y, float sx, float sy)
{
    return lines({"CreateWater 1 {", "label;", "Tex2 water2;", "Sound none;",
                  "X " + std::to_string(x), "Y " + std::to_string(y), "Z 10", "P 0", "TexSize 64",
                  "Tex1 water1;", "P 0", "Kind 1", "SizeX " + std::to_string(sx),
                  "SizeY " + std::to_string(sy), "Wave1 ;", "Wave2 ;", "end"});
}

// Members are built in the order declared, so `dir` has to come before `in_dir`, which needs its
// path, and is destroyed after it.
class SectorFixture : public ::testing::Test
{
protected:
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    item_test::ItemTables tables;
    World world;
    std::vector<std::string> boxes;

    void SetUp() override
    {
        std::strcpy(world.name, "W");
        // Set before the hook is installed, since `record_box` goes through this pointer to reach
        // `boxes`.
        current() = this;
        plat::set_box_answer_hook(record_box);
        item_res.loaded = 1;
        // The slot table is global, so it is emptied at both ends; tests compare its count with
        // exact numbers.
        navmesh_slots::clear_table();
    }
    void TearDown() override
    {
        // The world goes first, while the items and places that its sectors' lists point to still
        // exist. The hook stays in place until after the clearing, so a box raised there is still
        // recorded.
        world.clear();
        item_array.clear();
        place_list.clear();
        water_array.clear();
        navmesh_slots::clear_table();
        plat::set_box_answer_hook(nullptr);
        current() = nullptr;
    }

    // The world's scene, as making it current gives it.
    void give_scene()
    {
        // Tests that need scene sectors call this before they activate a sector: without a scene
        // `add_scene_sector` answers 0.
        world.scene = new Scene();
        world.scene->reset();
        world.has_scene = 1;
    }

    // The sector's archive with these members (names upper-cased).
    void write_archive(const std::string& sector,
                       const std::vector<std::pair<std::string, std::string>>& members)
    {
        archive_bytes::Entries entries;
        // Taken by value, because the name is changed here and `members` is const.
        for (auto [n, bytes] : members) {
            for (char& c : n) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
            entries.push_back({n, bytes});
        }
        // Sorted after the names are upper-cased, since changing the case can change their order.
        std::sort(entries.begin(), entries.end());
        dir.write("MAP/W/W_" + sector + ".res", archive_bytes::reslx(entries));
    }

    // A new sector of the world over the box, its origin the box's corner.
    WorldSector& add_sector(const char* name, float x0, float y0, float x1, float y1)
    {
        // `init` reads the sector's archive at once, so the archive and the item definitions its
        // script uses must be in place before this call. A missing archive shows up as a box here,
        // not at activation.
        WorldSector* s = world.get_sector(world.add_sectors(1));
        s->init(name, {{x0, y0, -5000.0f}, {x1, y1, 10000.0f}}, static_cast<int32_t>(x0),
                static_cast<int32_t>(y0));
        return *s;
    }

private:
    // The hook is a plain function without a context argument, so the running test is reached
    // through this static pointer. It is returned by reference so that `SetUp` and `TearDown` can
    // assign it.
    static SectorFixture*& current()
    {
        static SectorFixture* test = nullptr;
        return test;
    }
    static int record_box(const char* text, const char*, uint32_t)
    {
        current()->boxes.push_back(text);
        return 1;
    }
};

} // namespace world_sector_test
