/*
 * Checks that a reader gives the same bytes, results and cursor whether its data lies in memory or
 * comes straight from an open file. The fixture answers message boxes through a hook and records
 * their texts, so a test can also prove that no question was asked. A pair of helpers writes one
 * file in the stored forms and turns what any reader makes of it into a single text for
 * comparison. The remaining tests take the edges: reads past the end, damaged lengths, pieces cut
 * from a file or another reader, buffer ownership and the retry loop.
 */
#include "ilib/Filemem.h"

#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Mem.h"
#include "support/Bytes.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Answers No to each box, which ends a retry loop at its first question, and keeps the text. The
// members are static because the hook is given a plain function, with no object behind it.
struct Boxes
{
    static inline std::vector<std::string> texts;
    static int no(const char* text, const char*, uint32_t)
    {
        texts.push_back(text);
        return plat::id_no;
    }
};

class FilememTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The texts are static and outlive the fixture object, so without this a test would see
        // boxes from the one before.
        Boxes::texts.clear();
        plat::set_box_answer_hook(Boxes::no);
    }
    void TearDown() override { plat::set_box_answer_hook(nullptr); }

    // Writes a file with the block forms the readers must agree on.
    std::string write_forms(int block)
    {
        std::string p = dir / "forms.bin";
        File f;
        f.create(p.c_str(), 1, block);
        std::string rec = pattern(10), items = pattern(24, 5), big = pattern(70000, 3);
        f.write(rec.data(), 10);
        f.write(rec.data(), 10);
        // 70000 does not fit in 16 bits, so in block mode this length cannot go in a two-byte
        // field as a short one can.
        f.write(big.data(), 70000);
        f.write_items(items.data(), 3, 8);
        f.write_items(items.data(), 3, 8);
        f.write_items(items.data(), 3, 8);
        f.write_items(nullptr, 0, 0);
        f.write_int(-5);
        f.write_short(-6);
        f.write_word(60000);
        return p;
    }

    // Reads those forms, cut and padded in every direction, into one text.
    template <typename Reader> static std::string read_forms(Reader& r)
    {
        std::string out;
        // Records the result together with the buffer, at times with bytes past those asked for,
        // so that writing too much or too little also changes the text.
        auto take = [&](int ok, const char* buf, size_t n) {
            out += ok ? "+" : "-";
            out.append(buf, n);
        };
        char buf[70000];
        std::memset(buf, 'x', sizeof buf);
        // In block mode this asks for 14 of a stored 10 and the next call for 6 of a stored 10,
        // yet the call after each must start at the following block. In plain mode the two take 14
        // + 6 = 20 bytes, just what was written, so the big read starts at the big data in both
        // modes.
        take(r.read(buf, 14), buf, 14);
        take(r.read(buf, 6), buf, 8);
        take(r.read(buf, 70000), buf, 70000);
        std::memset(buf, 'x', 64);
        // The stored groups are 3 by 8. The reads raise both numbers, then lower both, then lower
        // one. In plain mode they take 60 + 8 + 12 = 80 bytes, which is the 72 of the groups plus
        // the 8 of the three numbers, so nothing is left for the number reads.
        take(r.read_items_retry(buf, 5, 12), buf, 60);
        take(r.read_items_retry(buf, 2, 4), buf, 10);
        take(r.read_items_retry(buf, 3, 4), buf, 12);
        take(r.read_items_retry(nullptr, 0, 0), buf, 0);
        out += std::to_string(r.read_int()) + "," + std::to_string(r.read_short()) + "," +
               std::to_string(r.read_word()) + "@" + std::to_string(r.tell());
        return out;
    }

    TempDir dir;
};

using FilememDeathTest = FilememTest;

// The File is the reference: its text is taken first, and both kinds of Filemem must reproduce it,
// final cursor included.
TEST_F(FilememTest, ReadsFromMemoryAsTheFileDoes)
{
    for (int block : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "block mode " << block);
        std::string p = write_forms(block);
        // Errors off: the plain-mode reads run off the end at the last numbers.
        File f;
        f.open(p.c_str(), 0, block);
        std::string from_file = read_forms(f);

        Filemem m;
        ASSERT_EQ(m.load(p.c_str(), 0, block), 1);
        EXPECT_STREQ(m.path, p.c_str());
        EXPECT_EQ(m.size(), f.size());
        EXPECT_EQ(read_forms(m), from_file);

        // Reading through the File directly gives the same again.
        f.seek(0, 0);
        // The rewind above is needed because the first pass left the File at its end, and a reader
        // attached to it shares its cursor.
        Filemem through;
        ASSERT_EQ(through.attach_file(&f), 1);
        EXPECT_EQ(through.size(), f.size());
        EXPECT_EQ(read_forms(through), from_file);
        EXPECT_TRUE(Boxes::texts.empty());
    }
}

// From offset 8 of 11, a read of 8 copies 3 bytes, leaves the other 5 of the buffer alone and
// still reports success. Callers in plain mode therefore cannot detect a short read from the
// result.
TEST_F(FilememTest, PastTheEndCopiesWhatIsLeftAndNumbersReadAsZero)
{
    std::string data = "abcdefghijk";
    Filemem m;
    ASSERT_EQ(m.attach_memory(data.data(), 11, 1, 0), 1);
    EXPECT_EQ(m.path[0], 0);
    m.seek(8, 0);
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_TRUE(m.read(buf, 8));
    EXPECT_EQ(std::string(buf, 8), "ijkxxxxx");
    EXPECT_EQ(m.tell(), 11);
    EXPECT_TRUE(m.read(buf, 8)); // nothing left: still a success
    EXPECT_EQ(m.read_int(), 0);
    EXPECT_EQ(m.read_word(), 0);
    // One back from the end is offset 10, so the int is made of 'k' and three zero bytes, which is
    // 107.
    m.seek(-1, 2);
    EXPECT_EQ(m.read_int(), 'k'); // what there is, the rest 0

    // In block mode a read at the very end finds length 0 and copies nothing.
    Filemem b;
    b.attach_memory(data.data(), 0, 1, 1);
    std::memset(buf, 'x', sizeof buf);
    EXPECT_TRUE(b.read(buf, 8));
    EXPECT_EQ(std::string(buf, 8), "xxxxxxxx");
    EXPECT_EQ(b.read_items_retry(buf, 2, 4), 1); // no items stored: all zero
    EXPECT_EQ(std::string(buf, 8), std::string(8, '\0'));
    EXPECT_TRUE(Boxes::texts.empty());
}

// A refusal must leave both the buffer and the cursor as they were, with the cursor before the
// length field. The near miss claims 11 bytes where 10 follow, and the 4 by 4 group needs 16. The
// long form is four zero bytes and two 32-bit numbers; the largest values there have a product
// that overflows 32 bits, and the last case holds a -1.
TEST_F(FilememTest, StoredLengthsPastTheEndAreRefused)
{
    struct Case
    {
        const char* what;
        std::string data;
        bool items;
    } cases[] = {
        {"block", bytes({100, 0}) + pattern(10), false},
        {"block one byte short", bytes({11, 0}) + pattern(10), false},
        {"items", bytes({4, 0, 4, 0}) + pattern(10), true},
        {"long-form items", bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F}),
         true},
        {"negative items", bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Filemem m;
        m.attach_memory(c.data.data(), static_cast<int32_t>(c.data.size()), 1, 1);
        char buf[16];
        std::memset(buf, 'x', sizeof buf);
        if (c.items)
            EXPECT_EQ(m.read_items_retry(buf, 4, 4), 0);
        else
            EXPECT_EQ(m.read(buf, 16), 0);
        EXPECT_EQ(m.tell(), 0);
        EXPECT_EQ(std::string(buf, 16), std::string(16, 'x'));
    }
    EXPECT_TRUE(Boxes::texts.empty()); // memory never asks to retry
}

TEST_F(FilememTest, APieceOfAFileMovesTheFileOnByWhatWasConsumed)
{
    std::string data = pattern(1000);
    dir.write("part.bin", data);
    File f;
    f.open((dir / "part.bin").c_str(), 1, 1);
    f.seek(500, 0);

    Filemem m;
    ASSERT_EQ(m.attach_file_part(&f, 100), 1);
    EXPECT_EQ(f.tell(), 500); // the file stays where it was meanwhile
    EXPECT_EQ(f.block_mode, 1);
    EXPECT_EQ(m.block_mode, 1);
    EXPECT_EQ(m.size(), 100);
    EXPECT_STREQ(m.path, f.path);
    // The piece took over block mode 1, but these bytes were written plain. Left on, the first two
    // would be taken for a length.
    m.block_mode = 0;
    char buf[40];
    EXPECT_TRUE(m.read(buf, 40));
    EXPECT_EQ(std::string(buf, 40), data.substr(500, 40));
    // Closing returns the bytes consumed and moves the file by that much: 500 + 40 = 540.
    EXPECT_EQ(m.close(), 40);
    EXPECT_EQ(f.tell(), 540);

    // More than is left, or -1: all the rest.
    ASSERT_EQ(m.attach_file_part(&f, 5000), 1);
    // 1000 - 540 = 460, so the request for 5000 is cut to that. Closing with nothing read then
    // leaves the file at 540.
    EXPECT_EQ(m.size(), 460);
    m.close();
    EXPECT_EQ(f.tell(), 540);
    ASSERT_EQ(m.attach_file_part(&f, -1), 1);
    EXPECT_EQ(m.size(), 460);
    m.seek(0, 2);
    m.close();
    EXPECT_EQ(f.tell(), 1000);

    EXPECT_EQ(m.attach_file_part(nullptr, 10), 0);
    EXPECT_EQ(m.size(), 0);
    EXPECT_EQ(m.read(buf, 4), 0); // an empty reader reads nothing
    EXPECT_EQ(m.tell(), 0);
}

// The same hand-over with a reader as the source: 20 of the 50 bytes are read, so closing moves
// the outer one from 100 to 120, not to 150.
TEST_F(FilememTest, APieceOfAnotherReaderMovesItOn)
{
    std::string data = pattern(300);
    Filemem outer;
    outer.attach_memory(data.data(), 300, 0, 1);
    outer.seek(100, 0);
    Filemem m;
    ASSERT_EQ(m.attach_filemem_part(&outer, 50), 1);
    EXPECT_EQ(outer.block_mode, 1); // switched off for the copy only
    EXPECT_EQ(outer.tell(), 100);
    EXPECT_EQ(m.size(), 50);
    m.block_mode = 0;
    char buf[20];
    m.read(buf, 20);
    EXPECT_EQ(std::string(buf, 20), data.substr(100, 20));
    m.close();
    EXPECT_EQ(outer.tell(), 120);

    // A reader over a File: the File's own block mode is the one switched off.
    dir.write("inner.bin", data);
    File f;
    f.open((dir / "inner.bin").c_str(), 0, 1);
    Filemem through;
    through.attach_file(&f);
    through.seek(10, 0);
    ASSERT_EQ(m.attach_filemem_part(&through, 30), 1);
    EXPECT_EQ(f.block_mode, 1);
    // The seek on the attached reader is what put the File itself at 10; the close below adds the
    // 20 bytes read.
    EXPECT_EQ(f.tell(), 10);
    m.block_mode = 0;
    m.read(buf, 20);
    EXPECT_EQ(std::string(buf, 20), data.substr(10, 20));
    m.close();
    EXPECT_EQ(f.tell(), 30);
}

// Plain memory reports success for such a read, but through a File 6 bytes out of 8 is a failure.
// The 6 are consumed all the same.
TEST_F(FilememTest, ThroughAFileAShortReadFails)
{
    dir.write("short.bin", pattern(6));
    File f;
    f.open((dir / "short.bin").c_str(), 0, 0);
    Filemem m;
    m.attach_file(&f);
    char buf[8];
    EXPECT_EQ(m.read(buf, 8), 0);
    m.close();
    EXPECT_EQ(f.tell(), 6); // closing a direct reader moves nothing
}

TEST_F(FilememTest, SeeksStayInsideTheBuffer)
{
    std::string data = pattern(20);
    Filemem m;
    m.attach_memory(data.data(), 20, 0, 0);
    // The order matters, since origin 1 counts from where the case before ended: 6 + 3 = 9, and 20
    // - 50 is held at 0. Origins -1 and 0 both count from the start, 2 from the end.
    struct Case
    {
        int32_t distance;
        int origin;
        int32_t expected;
    } cases[] = {{5, -1, 5}, {6, 0, 6}, {3, 1, 9}, {-2, 2, 18}, {50, 0, 20}, {-50, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " from " << c.origin);
        EXPECT_EQ(m.seek(c.distance, c.origin), c.expected);
        EXPECT_EQ(m.tell(), c.expected);
    }
}

TEST_F(FilememTest, LoadOwnsItsBufferAndCloseFreesIt)
{
    dir.write("whole.bin", pattern(64));
    // The count is compared with this starting value, as other blocks may be in use. Leaving the
    // inner scope must bring it back without a call to close.
    int32_t blocks = mem.block_count();
    {
        Filemem m;
        m.load((dir / "whole.bin").c_str(), 1, 0);
        EXPECT_EQ(m.owns_buffer, 1);
        EXPECT_EQ(mem.block_count(), blocks + 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.start), 64), pattern(64));
    }
    EXPECT_EQ(mem.block_count(), blocks);
    dir.write("empty.bin", "");
    Filemem e;
    EXPECT_EQ(e.load((dir / "empty.bin").c_str(), 1, 0), 1);
    EXPECT_EQ(e.size(), 0);
}

TEST_F(FilememTest, ChunksFromMemory)
{
    // The first chunk stores 13: 2 for the length, 8 of header, 3 of data. The second claims 40
    // but has 10 bytes, so its 30 of data are absent.
    std::string data = bytes({13, 0}) + "HEADER!!" + "abc" + bytes({40, 0}) + "HEADER!!";
    Filemem m;
    m.attach_memory(data.data(), static_cast<int32_t>(data.size()), 1, 0);
    int32_t length = 0, stored = 0;
    char head[8], buf[64];
    // With null buffers the call reports the sizes and leaves the cursor, so the same chunk can be
    // read next.
    EXPECT_EQ(m.read_chunk(nullptr, &length, nullptr, &stored), 1);
    EXPECT_EQ(length, 3);
    EXPECT_EQ(stored, 13);
    EXPECT_EQ(m.tell(), 0);
    EXPECT_EQ(m.read_chunk(buf, &length, head, &stored), 1);
    EXPECT_EQ(std::string(head, 8), "HEADER!!");
    EXPECT_EQ(std::string(buf, 3), "abc");
    EXPECT_EQ(m.tell(), 13);
    EXPECT_EQ(m.read_chunk(buf, &length, head, &stored), 0); // runs past the end
    EXPECT_EQ(m.tell(), 13);
    ASSERT_EQ(Boxes::texts.size(), 1u);
    EXPECT_EQ(Boxes::texts[0], "Error readingthe header of file , Retry ?");
}

// Memory does not change between retries: a box nobody sees, whose default
// Yes would retry a damaged chunk for ever, ends the loop after a few.
TEST_F(FilememTest, ADamagedChunkNobodySeesEndsTheLoop)
{
    // Static so that the lambda can count without a capture.
    static int asked;
    asked = 0;
    // Past 50 questions a loop that would not end is stopped with No.
    plat::set_box_answer_hook([](const char*, const char*, uint32_t) {
        return ++asked < 50 ? plat::id_yes : plat::id_no;
    });
    const std::string data = bytes({40, 0}) + "HEADER!!";
    Filemem m;
    m.attach_memory(data.data(), static_cast<int32_t>(data.size()), 1, 0);
    char buf[64];
    int32_t length = 0, stored = 0;
    EXPECT_EQ(m.read_chunk(buf, &length, nullptr, &stored), 0);
    // The first unseen_retry_limit answers of Yes each lead to another try; the one after that
    // ends the loop, well before the hook's own stop.
    EXPECT_EQ(asked, unseen_retry_limit + 1);
    EXPECT_EQ(m.tell(), 0);
}

// EXPECT_EXIT runs the statement in a child process, so the exit does not end the test run.
// GoogleTest runs suites named with the ending DeathTest first, which is why the fixture has a
// second name.
TEST_F(FilememDeathTest, LoadingAMissingFileIsFatal)
{
    std::string missing = dir / "missing.dat";
    EXPECT_EXIT(
        {
            Filemem m;
            m.load(missing.c_str(), 1, 0);
        },
        testing::ExitedWithCode(254), "Error opening file .*missing\\.dat\\.");
}

} // namespace
