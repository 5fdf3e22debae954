// An install tree for one test: a temporary folder holding a link to every
// file of the built demo pack, which the test may remove or override with a
// file of its own without touching the pack. The folder goes with the object.
#pragma once

#include "support/TempDir.h"

#include <filesystem>
#include <string>

class TestInstall
{
public:
    explicit TestInstall(const std::string& pack)
    {
        namespace fs = std::filesystem;
        for (const auto& e : fs::recursive_directory_iterator(pack)) {
            if (!e.is_regular_file())
                continue;
            const fs::path to = fs::path(dir_.path()) / fs::relative(e.path(), pack);
            fs::create_directories(to.parent_path());
            fs::create_symlink(fs::absolute(e.path()), to);
        }
    }

    const std::string& path() const { return dir_.path(); }
    std::string operator/(const std::string& rel) const { return dir_ / rel; }

    // The test's own file in place of the pack's (or beside it).
    void write(const std::string& rel, const std::string& bytes = "") const
    {
        std::filesystem::remove(dir_ / rel);
        dir_.write(rel, bytes);
    }
    // The file is gone from this tree; true when it was there.
    bool remove(const std::string& rel) const { return std::filesystem::remove(dir_ / rel); }

private:
    TempDir dir_;
};
