// An item written to a save file of a temporary folder and read back.
#pragma once

#include "items/Item.h"

#include "ilib/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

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
    // The length word of every block in the file.
    std::vector<uint16_t> lengths() const
    {
        std::vector<uint16_t> out;
        std::FILE* f = std::fopen(path_.c_str(), "rb");
        if (!f)
            return out;
        uint8_t len[2];
        while (std::fread(len, 1, 2, f) == 2) {
            out.push_back(static_cast<uint16_t>(len[0] | len[1] << 8));
            std::fseek(f, out.back(), SEEK_CUR);
        }
        std::fclose(f);
        return out;
    }

private:
    TempDir dir_;
    std::string path_;
};
