// Writes an object's save into a record-mode file and reads bytes back in,
// for the save and load pairs of single game objects.
#pragma once

#include "ilib/File.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class SavedBytes
{
public:
    template <class T> std::vector<uint8_t> written(const T& object)
    {
        {
            File f;
            EXPECT_TRUE(f.create(path("out.sav").c_str(), 0, 1));
            EXPECT_EQ(object.save(f), 1);
        }
        std::ifstream in(path("out.sav"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    template <class T> int read(T& object, const std::vector<uint8_t>& bytes)
    {
        {
            std::ofstream out(path("in.sav"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
        File f;
        EXPECT_TRUE(f.open(path("in.sav").c_str(), 0, 1));
        return object.load(f);
    }

private:
    TempDir dir_;
    std::string path(const char* name) const { return dir_.path() + "/" + name; }
};
