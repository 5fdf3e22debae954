// A list's save written into a record-mode file of its own and read back,
// with the file's bytes to look at or change, for the save and load pairs of
// the game's lists.
#pragma once

#include "ilib/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

class SavedListFile
{
public:
    explicit SavedListFile(const char* name) : name_(name) {}

    std::string path() const { return dir_ / name_; }

    template <class L> void save(const L& list)
    {
        File f;
        f.create(path().c_str(), 0, 1);
        ASSERT_EQ(list.save(f), 1);
    }
    template <class L> int load(L& list)
    {
        File f;
        f.open(path().c_str(), 0, 1);
        return list.load(f);
    }
    std::string bytes() const
    {
        std::ifstream in(path(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void write(const std::string& b) const
    {
        std::ofstream out(path(), std::ios::binary);
        out.write(b.data(), static_cast<std::streamsize>(b.size()));
    }

private:
    TempDir dir_;
    std::string name_;
};
