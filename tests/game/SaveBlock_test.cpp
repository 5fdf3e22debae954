/*
 * Checks that blocks, arrays and strings written to a file read back the same, and that damaged or
 * shortened input makes a reader return 0. The parts carry no tags, so a test has to read them in
 * the order they were written. The fixture keeps one file path: a test fills it through the
 * writers or with raw bytes, then reads it through a fresh File. The last test feeds seeded random
 * streams to the current readers and to two simpler reference readers, and compares results,
 * contents and file positions.
 */
#include "TestTables.h"

#include "tables/SaveBlock.h"

#include "ilib/File.h"

#include "support/Bytes.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class SaveBlockTest : public ::testing::Test
{
protected:
    TempDir dir;
    TestSetRes table; // owns the pool the readers take from

    std::string path() const { return dir / "blocks.bin"; }

    // The File lives only as long as this call, so a test gets at the contents after the writing
    // is over.
    void write(const std::function<void(File&)>& writer)
    {
        File f;
        f.create(path().c_str(), 0, 0);
        writer(f);
    }
    void put(const std::string& bytes) { dir.write("blocks.bin", bytes); }
    // Hands back the reader's own result, 1 or 0. Each call opens the file again and so starts at
    // its beginning.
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
    // The longest string allowed, 2047 characters: with its two length bytes it makes up the 2049
    // in the sum below.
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
    // A block is its length word plus its data, 2 + 4. The array adds a count: 2 + 2 + 16 = 20.
    // The text arrays have a count and then each string with its length: 2 + 5 + 2 + 7 = 16, the
    // null one taking only its length.
    EXPECT_EQ(contents(path()).size(), 6u + 6u + 20u + 2049u + 6u + 16u + 16u);

    char plain[4];
    void* pooled = nullptr;
    void* array = nullptr;
    const char* text = nullptr;
    const char* name = nullptr;
    const char** pool_texts = nullptr;
    const char* own_texts[3] = {};
    // The chain stops at the first reader that fails, and the whole turns into 1 only if each part
    // was read.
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
    // One loop serves both arrays, the one from the pool and the caller's own; the cast brings
    // them to the same pointer type.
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
    // The pointers start out as something other than null, so that the nulls below can only come
    // from the readers.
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
    // A block of length 0 counts as read and leaves a plain buffer as it was. The exact reader,
    // tested below, refuses the same two bytes.
    EXPECT_EQ(std::string(plain, 4), "kept");
    EXPECT_EQ(pooled, nullptr);
    EXPECT_EQ(array, nullptr);
    EXPECT_EQ(missing, nullptr);
    // A null string and an empty one cannot be told apart after reading.
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(table.pool.size(), 0);
}

TEST_F(SaveBlockTest, StoredSizesCountsAndLengthsThatDifferFail)
{
    char buffer[8];
    void* where = nullptr;
    const char* text = nullptr;
    const char* texts[2] = {};
    // Lengths and counts are two bytes, low byte first, and signed: {0, 8} is 2048, one above the
    // limit, and {0xFF, 0xFF} is -1. An array has its total before its count, so {8, 0, 4, 0}
    // means 8 bytes in 4 elements where 2 of 4 bytes are wanted. The bad element {0, 9} claims
    // 2304 characters.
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
    // The parts take 6 + 12 + 6 = 24 bytes, so the cuts run from the empty file to one byte short.
    // The full length is left out because it would read.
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

// The record and string readers as they read before: the record with its
// length in one read, the string into a buffer of its own, then interned.
int read_exact_in_one(File& file, void* destination, int32_t n)
{
    // The length is stored as a signed 16-bit number, so nothing above 32767 can ever match.
    if (n <= 0 || n > 32767)
        return 0;
    std::string block(static_cast<size_t>(n) + 2, '\0');
    // The casts to uint8_t keep a byte of 128 or more from turning negative before the two are
    // joined.
    if (!file.read(block.data(), n + 2) || (uint8_t(block[0]) | uint8_t(block[1]) << 8) != n)
        return 0;
    // The copy comes last, so a short read or a wrong length leaves the destination as it was.
    std::memcpy(destination, block.data() + 2, static_cast<size_t>(n));
    return 1;
}

int read_text_through_a_buffer(File& file, const char** where, bool persistent)
{
    int16_t n;
    if (!SaveBlock::read_length(file, &n))
        return 0;
    // Length 0 is a success that gives null, and no characters follow it in the file.
    if (n == 0) {
        *where = nullptr;
        return 1;
    }
    // The bounds come before the read, since n is the number of bytes that goes into the fixed
    // buffer.
    if (n < 0 || n > ObjectRes::max_string)
        return 0;
    char text[ObjectRes::max_string + 1];
    if (!file.read(text, n))
        return 0;
    // The file stores no terminator. A NUL among the characters ends the text early, though all n
    // bytes have been consumed.
    text[n] = 0;
    *where = persistent ? ObjectRes::intern_name2(text) : ObjectRes::intern_name(text);
    return 1;
}

TEST_F(SaveBlockTest, RecordsAndStringsReadAsTheyDidThroughTheirOwnBuffers)
{
    // Seeded streams of record and string parts, some with other lengths,
    // NULs inside, or cut short; each read through a read-ahead buffer as
    // the caches are, and again the former way, part by part.
    TestRandom rng(4908);
    for (int round = 0; round < 60; ++round) {
        std::string bytes;
        std::vector<int> kinds; // 0 a record, 1 a string, 2 a name
        for (int k = 0, parts = rng.range(1, 30); k < parts; ++k) {
            const int kind = rng.range(0, 2);
            int32_t n = kind == 0 ? rng.range(1, 300) : rng.range(0, 60);
            // About one part in twelve gets an unusual length, which can be negative or above the
            // limit for strings.
            if (rng.below(12) == 0)
                n = rng.range(-3, 3000);
            // About one in ten stores a length up to 2 off the wanted one. The data follows the
            // stored length, so the parts after it still line up.
            const int32_t stored = rng.below(10) == 0 ? n + rng.range(-2, 2) : n;
            bytes += static_cast<char>(stored & 0xFF);
            bytes += static_cast<char>(stored >> 8 & 0xFF);
            for (int32_t i = 0; i < std::max(stored, 0) && i < 4000; ++i)
                bytes += rng.below(20) == 0 ? '\0' : static_cast<char>(rng.range(1, 255));
            // A positive entry is a record and the length to ask for; -1 is a string and -2 a
            // name. A record whose length came out as 0 or less is therefore read as text, by both
            // readers alike.
            kinds.push_back(kind == 0 ? n : -kind);
        }
        // One stream in four is cut at a random point, possibly down to nothing or not at all.
        if (rng.below(4) == 0)
            bytes.resize(rng.below(static_cast<uint32_t>(bytes.size()) + 1));
        put(bytes);
        SCOPED_TRACE(testing::Message() << "round " << round);
        File now, before;
        now.open(path().c_str(), 0, 0);
        // The size varies from 16 to 4096 bytes, so parts fall across the edges of the buffer at
        // different places.
        now.read_ahead(static_cast<uint32_t>(rng.range(16, 4096)));
        before.open(path().c_str(), 0, 0);
        for (size_t k = 0; k < kinds.size(); ++k) {
            int got = 0, expected = 0;
            if (kinds[k] > 0) {
                std::string a(static_cast<size_t>(kinds[k]), 'a'), b = a;
                got = SaveBlock::read_exact(now, a.data(), kinds[k]);
                expected = read_exact_in_one(before, b.data(), kinds[k]);
                // The contents are compared only after a success; a failed read may leave the two
                // buffers different.
                if (expected) {
                    EXPECT_EQ(a, b) << "part " << k;
                }
            } else {
                const char* a = "untouched";
                const char* b = a;
                got = kinds[k] == -1 ? SaveBlock::read_string(now, &a)
                                     : SaveBlock::read_name(now, &a);
                expected = read_text_through_a_buffer(before, &b, kinds[k] == -1);
                // Both pointers start on the same text, so this also shows whether only one of the
                // readers set its pointer to null, even when the read failed.
                EXPECT_EQ(a == nullptr, b == nullptr) << "part " << k;
                if (a && b) {
                    EXPECT_STREQ(a, b) << "part " << k;
                }
            }
            ASSERT_EQ(got, expected) << "part " << k;
            if (!got)
                break; // a cache read ends at its first failure
            // The position has to count what was handed out, not what the buffer has already
            // fetched. It is checked only after a success, as the two readers may stop at
            // different places on a failure.
            ASSERT_EQ(now.tell(), before.tell()) << "part " << k;
        }
    }
}

} // namespace
