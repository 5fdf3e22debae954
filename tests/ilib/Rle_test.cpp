#include "ilib/Rle.h"

#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes encode(const Bytes& data, uint8_t escape)
{
    Bytes out(static_cast<size_t>(
        Rle::encoded_size(data.data(), static_cast<int32_t>(data.size()), escape)));
    int32_t n = Rle::encode(data.data(), static_cast<int32_t>(data.size()), out.data(), escape);
    EXPECT_EQ(n, static_cast<int32_t>(out.size()));
    return out;
}

Bytes run(size_t n, uint8_t b)
{
    return Bytes(n, b);
}

Bytes cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Rle, CodesTable)
{
    struct Case
    {
        const char* name;
        Bytes data;
        uint8_t escape;
        Bytes coded;
    };
    const Case cases[] = {
        {"run then literal", {'a', 'a', 'a', 'b'}, 255, {255, 3, 'a', 'b', 255, 0}},
        {"escape byte alone", {255}, 255, {255, 1, 255, 255, 0}},
        {"run of 300", run(300, 'x'), 255, {255, 255, 'x', 255, 45, 'x', 255, 0}},
        {"run of 510", run(510, 'x'), 255, {255, 255, 'x', 255, 255, 'x', 255, 0}},
        {"two equal literals", {7, 7, 9}, 255, {7, 7, 9, 255, 0}},
        {"two escape bytes", {0, 0}, 0, {0, 2, 0, 0, 0}},
        {"empty", {}, 255, {255, 0}},
        {"other escape", {1, 2, 2, 2, 2}, 2, {1, 2, 4, 2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode(c.data, c.escape), c.coded);
        Bytes out(c.data.size() + 1, 0xAB);
        int32_t consumed = -5;
        int32_t n = Rle::decode(c.coded.data(), static_cast<int32_t>(c.coded.size()), out.data(),
                                static_cast<int32_t>(out.size()), c.escape, &consumed);
        ASSERT_EQ(n, static_cast<int32_t>(c.data.size()));
        EXPECT_EQ(consumed, static_cast<int32_t>(c.coded.size()));
        EXPECT_EQ(Bytes(out.begin(), out.begin() + n), c.data);
        EXPECT_EQ(out[static_cast<size_t>(n)], 0xAB);
    }
}

TEST(Rle, RoundTripMixedData)
{
    Bytes data;
    for (int i = 0; i < 5000; ++i)
        data.push_back(static_cast<uint8_t>((i / 7) % 3 == 0 ? 255 : (i * 31) >> 4));
    data = cat(data, run(1000, 0));
    Bytes coded = encode(data, 255);
    // Data after the end code is not consumed.
    coded.push_back(42);
    Bytes out(data.size());
    int32_t consumed = 0;
    EXPECT_EQ(Rle::decode(coded.data(), static_cast<int32_t>(coded.size()), out.data(),
                          static_cast<int32_t>(out.size()), 255, &consumed),
              static_cast<int32_t>(data.size()));
    EXPECT_EQ(consumed, static_cast<int32_t>(coded.size()) - 1);
    EXPECT_EQ(out, data);
}

TEST(Rle, DecodeRefusesOverflowAndTruncation)
{
    struct Case
    {
        const char* name;
        Bytes coded;
        int32_t capacity;
        int32_t expected;
    };
    const Case cases[] = {
        {"fits exactly", {255, 4, 'a', 'b', 255, 0}, 5, 5},
        {"run past the end", {255, 4, 'a', 'b', 255, 0}, 4, -1},
        {"literal past the end", {255, 4, 'a', 'b', 255, 0}, 3, -1},
        {"no room at all", {'a', 255, 0}, 0, -1},
        {"empty fits nothing", {255, 0}, 0, 0},
        {"no end code", {'a', 'b'}, 10, -1},
        {"ends inside a run code", {'a', 255, 3}, 10, -1},
        {"ends after the escape", {'a', 255}, 10, -1},
        {"no data", {}, 10, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(static_cast<size_t>(c.capacity) + 8, 0xAB);
        EXPECT_EQ(Rle::decode(c.coded.data(), static_cast<int32_t>(c.coded.size()), out.data(),
                              c.capacity, 255, nullptr),
                  c.expected);
        for (size_t i = static_cast<size_t>(c.capacity); i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xAB) << "wrote past the capacity at " << i;
    }
}

TEST(Rle, FileRoundTripAndFailures)
{
    TempDir dir;
    const std::string path = dir / "rle.bin";
    Bytes data = cat(cat({'q', 'q'}, run(700, 255)), {1, 2, 3, 3, 3});
    {
        File f;
        f.create(path.c_str(), 0, 0);
        int32_t n = Rle::write(data.data(), static_cast<int32_t>(data.size()), f, 255);
        EXPECT_EQ(n, static_cast<int32_t>(encode(data, 255).size()));
        // A second stream behind the first.
        EXPECT_EQ(Rle::write("zz", 2, f, 255), 4);
    }
    {
        File f;
        f.open(path.c_str(), 0, 0);
        Bytes out(data.size());
        EXPECT_EQ(Rle::read(f, out.data(), static_cast<int32_t>(out.size()), 255),
                  static_cast<int32_t>(data.size()));
        EXPECT_EQ(out, data);
        char two[2];
        EXPECT_EQ(Rle::read(f, two, 2, 255), 2);
        EXPECT_EQ(Rle::read(f, two, 2, 255), -1) << "file at its end";
    }
    {
        File f;
        f.open(path.c_str(), 0, 0);
        Bytes out(100);
        EXPECT_EQ(Rle::read(f, out.data(), 100, 255), -1) << "output too small";
    }
    {
        // The file ends inside a run code.
        File f;
        f.create(path.c_str(), 0, 0);
        const uint8_t cut[] = {'a', 255, 5};
        f.write(cut, 3);
        f.close();
        f.open(path.c_str(), 0, 0);
        Bytes out(16);
        EXPECT_EQ(Rle::read(f, out.data(), 16, 255), -1);
    }
}

TEST(Rle, MemoryFileReads)
{
    Bytes data = cat(run(40, 9), {255, 4});
    Bytes coded = cat(encode(data, 255), encode({5, 5, 5}, 255));
    Filemem m;
    m.attach_memory(coded.data(), static_cast<int32_t>(coded.size()), 0, 0);
    Bytes out(64);
    EXPECT_EQ(Rle::read_mem(m, out.data(), 64, 255), static_cast<int32_t>(data.size()));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 42), data);
    EXPECT_EQ(Rle::read_mem(m, out.data(), 2, 255), -1) << "three bytes into two";

    Bytes cut = {'a', 255, 7};
    Filemem c;
    c.attach_memory(cut.data(), 3, 0, 0);
    EXPECT_EQ(Rle::read_mem(c, out.data(), 64, 255), -1) << "ends inside a run code";
}

} // namespace
