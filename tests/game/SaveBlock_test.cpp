#include "TestTables.h"

#include "tables/SaveBlock.h"

#include "ilib/File.h"

#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

class SaveBlockTest : public ::testing::Test
{
protected:
    TempDir dir;
    TestSetRes table; // owns the pool the readers take from

    std::string path() const { return dir / "blocks.bin"; }

    void write(const std::function<void(File&)>& writer)
    {
        File f;
        f.create(path().c_str(), 0, 0);
        writer(f);
    }
    void put(const std::string& bytes) { dir.write("blocks.bin", bytes); }
    int read(const std::function<int(File&)>& reader)
    {
        File f;
        f.open(path().c_str(), 0, 0);
        return reader(f);
    }
};

TEST_F(SaveBlockTest, WhatIsWrittenReadsBack)
{
    const char* texts[3] = {"one", nullptr, "three"};
    const std::string long_text(ObjectRes::max_string, 'x');
    const int32_t numbers[4] = {1, -2, 3, -4};
    write([&](File& f) {
        SaveBlock::write(f, "abcd", 4);
        SaveBlock::write_pooled(f, "efgh", 4);
        SaveBlock::write_array(f, numbers, 4, 4);
        SaveBlock::write_string(f, long_text.c_str());
        SaveBlock::write_name(f, "code");
        SaveBlock::write_int_array(f, texts, 3);
        SaveBlock::write_string_array(f, texts, 3);
    });
    EXPECT_EQ(contents(path()).size(), 6u + 6u + 20u + 2049u + 6u + 16u + 16u);

    char plain[4];
    void* pooled = nullptr;
    void* array = nullptr;
    const char* text = nullptr;
    const char* name = nullptr;
    const char** pool_texts = nullptr;
    const char* own_texts[3] = {};
    ASSERT_EQ(read([&](File& f) {
                  return SaveBlock::read(f, plain, 4) &&
                         SaveBlock::read_pooled(table, f, &pooled, 4) &&
                         SaveBlock::read_array(table, f, &array, 4, 4) &&
                         SaveBlock::read_string(f, &text) && SaveBlock::read_name(f, &name) &&
                         SaveBlock::read_int_array(table, f, &pool_texts, 3) &&
                         SaveBlock::read_string_array(f, own_texts, 3);
              }),
              1);
    EXPECT_EQ(std::string(plain, 4), "abcd");
    EXPECT_EQ(std::string(static_cast<char*>(pooled), 4), "efgh");
    EXPECT_EQ(std::memcmp(array, numbers, sizeof numbers), 0);
    EXPECT_EQ(std::string(text), long_text);
    EXPECT_STREQ(name, "code");
    for (const char** got : {pool_texts, static_cast<const char**>(own_texts)}) {
        EXPECT_STREQ(got[0], "one");
        EXPECT_EQ(got[1], nullptr); // an empty or missing string reads as none
        EXPECT_STREQ(got[2], "three");
    }
    EXPECT_EQ(table.pool.size(), 3); // pooled block, array, text pointers
}

TEST_F(SaveBlockTest, AMissingBlockLeavesThePlainDestinationAndSetsTheOthersToNone)
{
    write([](File& f) {
        SaveBlock::write(f, nullptr, 4);
        SaveBlock::write_pooled(f, nullptr, 4);
        SaveBlock::write_array(f, nullptr, 4, 4);
        SaveBlock::write_string(f, nullptr);
        SaveBlock::write_string(f, "");
    });
    char plain[4] = {'k', 'e', 'p', 't'};
    void* pooled = &plain;
    void* array = &plain;
    const char* missing = "x";
    const char* empty = "x";
    ASSERT_EQ(read([&](File& f) {
                  return SaveBlock::read(f, plain, 4) &&
                         SaveBlock::read_pooled(table, f, &pooled, 4) &&
                         SaveBlock::read_array(table, f, &array, 4, 4) &&
                         SaveBlock::read_string(f, &missing) && SaveBlock::read_string(f, &empty);
              }),
              1);
    EXPECT_EQ(std::string(plain, 4), "kept");
    EXPECT_EQ(pooled, nullptr);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(missing, nullptr);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(table.pool.size(), 0);
}

TEST_F(SaveBlockTest, StoredSizesCountsAndLengthsThatDifferFail)
{
    char buffer[8];
    void* where = nullptr;
    const char* text = nullptr;
    const char* texts[2] = {};
    const struct
    {
        const char* what;
        std::string bytes;
        std::function<int(File&)> reader;
    } cases[] = {
        {"block of another length", bytes({3, 0, 'a', 'b', 'c'}),
         [&](File& f) { return SaveBlock::read(f, buffer, 4); }},
        {"pooled block of another length", bytes({5, 0, 'a', 'b', 'c', 'd', 'e'}),
         [&](File& f) { return SaveBlock::read_pooled(table, f, &where, 4); }},
        {"record image of length 0", bytes({0, 0}),
         [&](File& f) { return SaveBlock::read_exact(f, buffer, 4); }},
        {"array whose count differs though its total matches", bytes({8, 0, 4, 0}) + pattern(8),
         [&](File& f) { return SaveBlock::read_array(table, f, &where, 2, 4); }},
        {"array whose total differs", bytes({6, 0, 2, 0}) + pattern(6),
         [&](File& f) { return SaveBlock::read_array(table, f, &where, 2, 4); }},
        {"string of 2048 characters", bytes({0, 8}) + std::string(2048, 'x'),
         [&](File& f) { return SaveBlock::read_string(f, &text); }},
        {"string of negative length", bytes({0xFF, 0xFF}),
         [&](File& f) { return SaveBlock::read_name(f, &text); }},
        {"string array of another count", bytes({3, 0, 1, 0, 'a', 1, 0, 'b', 1, 0, 'c'}),
         [&](File& f) { return SaveBlock::read_string_array(f, texts, 2); }},
        {"string array with a bad element", bytes({2, 0, 1, 0, 'a', 0, 9}),
         [&](File& f) { return SaveBlock::read_string_array(f, texts, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(c.bytes);
        EXPECT_EQ(read(c.reader), 0);
    }
}

TEST_F(SaveBlockTest, AFileThatEndsInsideAnyPartFails)
{
    write([](File& f) {
        SaveBlock::write(f, "abcd", 4);
        SaveBlock::write_array(f, "abcdefgh", 2, 4);
        SaveBlock::write_string(f, "text");
    });
    const std::string whole = contents(path());
    for (size_t cut = 0; cut < whole.size(); cut++) {
        SCOPED_TRACE(cut);
        put(whole.substr(0, cut));
        char buffer[4];
        void* array = nullptr;
        const char* text = nullptr;
        EXPECT_EQ(read([&](File& f) {
                      return SaveBlock::read(f, buffer, 4) &&
                             SaveBlock::read_array(table, f, &array, 2, 4) &&
                             SaveBlock::read_string(f, &text);
                  }),
                  0);
    }
}

} // namespace
