// Numbered dialog texts: records read from a file, found by header,
// collected once each, and exported with four-digit ids; the table grows
// past its first 300 records.
#include "dialog/DialogTextExport.h"

#include "support/Bytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the string from pointer and length, so nothing relies on a terminator after the text.
std::string text_of(const char* p, int32_t n)
{
    return std::string(p, size_t(n));
}

// Starts the table without a file, then reads the image. Callers may pass a temporary that is gone
// on return, so the records must stay readable without it.
void load(DlgRes& d, const std::string& image)
{
    d.init(nullptr);
    d.load_memory(image.data(), int32_t(image.size()));
}

TEST(DlgResTest, RecordsWithOneAndTwoTexts)
{
    DlgRes d;
    d.init(nullptr);
    // Line breaks after a header or before a second text are dropped, while those inside a text
    // stay. Record 13 opens with an empty piece before its first ~, which is skipped. Neither the
    // junk nor [x], which has no number, makes a record.
    const std::string image = "[12M]\r\nFirst text~\r\n\r\nSecond\r\ntext~\r\n[13 ]\r\n~Only~"
                              "junk [x] [14X]tail";
    d.load_memory(image.data(), int32_t(image.size()));
    ASSERT_EQ(d.count(), 3);
    const DlgRes::Record* r = d.record(1);
    EXPECT_EQ(r->id, 12);
    EXPECT_EQ(r->mark, 1);
    EXPECT_EQ(text_of(r->text, r->text_length), "First text");
    EXPECT_EQ(text_of(r->second, r->second_length), "Second\r\ntext");
    r = d.record(2);
    EXPECT_EQ(r->id, 13);
    EXPECT_EQ(r->mark, 0);
    EXPECT_EQ(text_of(r->text, r->text_length), "Only");
    EXPECT_EQ(r->second, nullptr);
    // The last text runs to the end of the image.
    EXPECT_EQ(text_of(d.record(3)->text, d.record(3)->text_length), "tail");
    // Records are numbered from 1, so 0 and count + 1 both give null.
    EXPECT_EQ(d.record(0), nullptr);
    EXPECT_EQ(d.record(4), nullptr);
}

TEST(DlgResTest, FindByIdOrWholeHeader)
{
    DlgRes d;
    load(d, "[12M]a~b~[13 ]c~");
    EXPECT_EQ(d.find("[12"), 1);
    EXPECT_EQ(d.find("[12M]"), 1);
    // The result is the record's position, not its id: leading zeros are ignored, id 13 is
    // matched, and 2 comes back. 0 means not found, also for a key without its opening bracket.
    EXPECT_EQ(d.find("[0013 ]"), 2);
    EXPECT_EQ(d.find("12"), 0);
    EXPECT_EQ(d.find("[99]"), 0);
    EXPECT_EQ(d.find(nullptr), 0);
}

TEST(DlgResTest, AddedTextsAreKeptOnceAndExportedInOrder)
{
    TempDir dir;
    DlgRes d;
    // Without records there is nothing to write, and the export reports failure.
    EXPECT_FALSE(d.export_file((dir.path() + "/").c_str(), "none"));
    EXPECT_TRUE(d.add("[0000 ]Hello"));
    EXPECT_TRUE(d.is_loaded()); // the first add initialises
    EXPECT_FALSE(d.add("[0000 ]Hello"));
    EXPECT_FALSE(d.add("[0000 ]Hello there")); // an earlier text begins it
    EXPECT_TRUE(d.add("[0000M]Bye"));
    EXPECT_TRUE(d.add("[0000 ]Third"));
    // The header must be complete: the opening bracket, the closing bracket and the full length
    // are each missing once here, and none of the three adds a record.
    EXPECT_FALSE(d.add("0000 ]Bad"));
    EXPECT_FALSE(d.add("[0000 Bad"));
    EXPECT_FALSE(d.add("[00"));
    ASSERT_EQ(d.count(), 3);
    // The last three terms are the kept texts, counted as length plus one: Hello 6, Bye 4, Third
    // 6. Refused texts add nothing.
    EXPECT_EQ(d.memory_size(), 15 + 6 + 4 + 6);
    ASSERT_TRUE(d.export_file((dir.path() + "/").c_str(), "menu"));
    // Added records came in as 0000 and are written with their position as id; the mark is kept.
    // The file name is the given name plus EX.res.
    EXPECT_EQ(contents(dir / "menuEX.res"),
              "[0001 ]\nHello\n~\n[0002M]\nBye\n~\n[0003 ]\nThird\n~\n");
}

TEST(DlgResTest, ReadRecordsExportAsTheyReadBack)
{
    TempDir dir;
    DlgRes d;
    load(d, "[7M]one~two~[8 ]three~");
    ASSERT_TRUE(d.export_file((dir.path() + "/").c_str(), "x"));
    DlgRes back;
    back.init((dir / "xEX.res").c_str());
    ASSERT_EQ(back.count(), 2);
    EXPECT_EQ(back.record(1)->id, 7);
    // The export puts a line break before the closing ~, and reading drops only those in front of
    // a text, so the break comes back as part of it. The ids 7 and 8 are kept, not renumbered.
    EXPECT_EQ(text_of(back.record(1)->second, back.record(1)->second_length), "two\n");
    EXPECT_EQ(text_of(back.record(2)->text, back.record(2)->text_length), "three\n");
}

TEST(DlgResTest, TheTableGrowsPastItsFirstRecords)
{
    std::string image;
    for (int i = 1; i <= DlgRes::initial_records + 50; ++i)
        image += "[" + std::to_string(i) + " ]text " + std::to_string(i) + "~";
    DlgRes d;
    load(d, image);
    ASSERT_EQ(d.count(), DlgRes::initial_records + 50);
    EXPECT_EQ(d.find("[350"), 350);
    DlgRes added;
    // The x closes the number. Without it t1 would begin t10, and add() would refuse t10 as
    // already present.
    for (int i = 0; i < DlgRes::initial_records + 5; ++i)
        ASSERT_TRUE(added.add(("[0000 ]t" + std::to_string(i) + "x").c_str()));
    EXPECT_EQ(added.count(), DlgRes::initial_records + 5);
}

} // namespace
