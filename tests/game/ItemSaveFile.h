// An item written to a save file of a temporary folder and read back.
#pragma once

#include "items/Item.h"

#include "ilib/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

class ItemSaveFile
{
public:
    explicit ItemSaveFile(const char* name) : path_(dir_ / name) {}

    const std::string& path() const { return path_; }
    void write(Item& item)
    {
        File f;
        f.create(path_.c_str(), 0, 1);
        ASSERT_EQ(item.save(f), 1);
    }
    int read(Item& item)
    {
        File f;
        f.open(path_.c_str(), 0, 1);
        return item.load(f);
    }

private:
    TempDir dir_;
    std::string path_;
};
