// What the world tests share: a fresh install folder made current, the
// message boxes kept, and writers of the map members in the form the map
// editor leaves them (CRLF lines; lines read trimmed end with ";").
#pragma once

#include "ilib/ArchiveBytes.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace world_test {

inline std::string crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    return out;
}

// One "CreateNode" record; distances in file units (x 32 in the world).
inline std::string node(const std::string& name, float cx, float cy, float width, float depth,
                        const std::string& heading_key = "HD", float heading = 0.0f)
{
    return crlf({"CreateNode 1 {", "label " + name + ";", "Name " + name + ";", "unused line",
                 "another", "X " + std::to_string(cx) + " Y " + std::to_string(cy) + " Z 3",
                 heading_key + " " + std::to_string(heading), "W " + std::to_string(width),
                 "D " + std::to_string(depth), "H 10", "}"});
}

// A world description of w x h blocks and its records.
inline std::string wor(float w, float h, const std::string& records)
{
    return crlf({"World 1 Width " + std::to_string(w), "Depth " + std::to_string(h), "Begin"}) +
           records;
}

// Each test in a fresh folder, its message boxes in `boxes`.
class WorldFolderTest : public ::testing::Test
{
protected:
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    static inline std::vector<std::string> boxes;

    void SetUp() override
    {
        boxes.clear();
        plat::set_box_answer_hook(record);
    }
    void TearDown() override { plat::set_box_answer_hook(nullptr); }

    // MAP\<world>\<world>_<owner>.res with the members given.
    void write_archive(const std::string& world, const std::string& owner,
                       const archive_bytes::Entries& members) const
    {
        dir.write("MAP/" + world + "/" + world + "_" + owner + ".res",
                  archive_bytes::reslx(members));
    }
    // True when one box holds every one of the texts.
    static bool box_names(const std::vector<std::string>& parts)
    {
        for (const std::string& b : boxes) {
            bool all = true;
            for (const std::string& p : parts)
                all = all && b.find(p) != std::string::npos;
            if (all)
                return true;
        }
        return false;
    }

private:
    static int record(const char* text, const char*, uint32_t style)
    {
        boxes.emplace_back(text);
        return plat::default_answer(style);
    }
};

} // namespace world_test
