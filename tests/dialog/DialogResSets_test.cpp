// The dialog resource sets: set files and the order of their pairs, a set
// file naming itself, description files that stop at a bad entry, the
// bitmap, font, sound and text kinds, and lookups by name in any case.
#include "en2d/DialogResSets.h"
#include "support/CrLf.h"

#include "DbWriter.h"
#include "en2d/DialogDesc.h"
#include "ilib/ErrorHandler.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts error boxes through the before_box hook. It stands at namespace scope because the hook's
// lambda captures nothing, and SetUp sets it back to 0 for each test.
int boxes = 0;

// Builds a table from a column list, a line with a dash and then the rows. Fields are separated by
// bars, and the numeric ones are padded to their width of 4 in the tests.
std::string bitmap_table(const std::vector<std::string>& rows)
{
    return mkpack::table_from_text("NAME C 64\nTEXTURE C 32\nLEFT N 4\nTOP N 4\nRIGHT N 4\n"
                                   "BOTTOM N 4\n-\n" +
                                   [&] {
                                       std::string s;
                                       for (const std::string& r : rows)
                                           s += r + "\n";
                                       return s;
                                   }());
}

std::string sound_table(const std::vector<std::string>& rows)
{
    std::string s = "GROUP C 48\nEVENT C 32\nSOUND C 48\n-\n";
    for (const std::string& r : rows)
        s += r + "\n";
    return mkpack::table_from_text(s);
}

class DialogResSetsTest : public ::testing::Test
{
protected:
    // The order of these two members matters: in_dir is built after dir exists and destroyed
    // before it, so the working directory is restored before the temporary one goes away. File
    // names in the tests are relative to it.
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    DialogResSets sets;

    void SetUp() override
    {
        boxes = 0;
        error_handler.before_box = [] { ++boxes; };
    }
    void TearDown() override
    {
        sets.free();
        // The handler outlives the test, so the hook is taken off again.
        error_handler.before_box = nullptr;
    }
    // Writes the body with CR LF line ends, so the readers are tested on such files.
    void text(const std::string& name, const std::string& body) { dir.write(name, crlf(body)); }
    bool has_desc(const char* name)
    {
        DialogDesc* d = nullptr;
        return sets.find_desc(name, d);
    }
};

// Pairs are read in file order and a nested set is read completely at the point where it is named.
// Second in b.dlg is based on First from a.dlg, so it can exist only if a.dlg was read earlier.
TEST_F(DialogResSetsTest, ASetFileReadsEveryKindInItsOrderAndPassesOverUnknownPairs)
{
    text("ROOT.SET", "DIALOG a.dlg\nwidget skipped.dlg\nSet sub\\more.set\n"
                     "Text texts.txt\nbitmap bitmaps.dbf\nsound sounds.dbf\n");
    text("a.dlg", "DialogGroup First { }\n");
    // b.dlg is written beside ROOT.SET and not in sub, so a name inside a nested set file is
    // resolved from the working directory, not from that file's own folder.
    text("sub/more.set", "dialog b.dlg\n");
    text("b.dlg", "First Second { size 3 4 }\n"); // made from the first file's entry
    text("texts.txt", "[HELPMESSAGE]\n[RoomNotResize]\nThe room stays.\n~\n");
    dir.write("bitmaps.dbf", bitmap_table({"frame|ui.tga|   1|   2|  30|  40"}));
    dir.write("sounds.dbf", sound_table({"CLICK|MOUSE_DOWN|snd_down"}));
    ASSERT_TRUE(sets.load("ROOT.SET"));
    EXPECT_TRUE(sets.is_loaded());
    EXPECT_EQ(sets.desc_count(), 2u);
    DialogDesc* second = nullptr;
    ASSERT_TRUE(sets.find_desc("second", second));
    // Second states only a size. Its kind, 2, comes from First, which was declared as a
    // DialogGroup.
    EXPECT_EQ(second->kind, 2);
    EXPECT_EQ(second->size.x, 3);
    TextCollection::Entry* e = nullptr;
    ASSERT_TRUE(sets.texts.find("helpmessage", "roomnotresize", e));
    EXPECT_STREQ(e->text, "The room stays.");
    BitmapInfo2* b = nullptr;
    ASSERT_TRUE(sets.find_bitmap("FRAME", 1, b));
    EXPECT_STREQ(b->texture_name, "ui.tga");
    EXPECT_EQ(b->left, 1);
    EXPECT_EQ(b->bottom, 40);
    DialogSoundEntry* s = nullptr;
    ASSERT_TRUE(sets.find_sound("click", 0x01, s));
    EXPECT_STREQ(s->sound, "snd_down");
    EXPECT_EQ(boxes, 0);
    sets.free();
    EXPECT_FALSE(sets.is_loaded());
    EXPECT_FALSE(has_desc("First"));
}

// A set file still being read may not be opened again further down. Three pairs break this:
// root.set inside itself, ./ROOT.SET inside other.set, and OTHER.SET inside itself. Each shows one
// box, and the pairs after it are still read, so A, B and C all arrive.
TEST_F(DialogResSetsTest, ASetFileNamingItselfIsRefusedAndTheLoadGoesOn)
{
    // Directly, through another (in another spelling), and both before
    // further pairs that are still read.
    text("ROOT.SET", "set root.set\ndialog a.dlg\nset other.set\ndialog c.dlg\n");
    text("other.set", "set ./ROOT.SET\nset OTHER.SET\ndialog b.dlg\n");
    text("a.dlg", "DialogObject A { }\n");
    text("b.dlg", "DialogObject B { }\n");
    text("c.dlg", "DialogObject C { }\n");
    ASSERT_TRUE(sets.load("ROOT.SET"));
    EXPECT_EQ(boxes, 3);
    EXPECT_TRUE(has_desc("A"));
    EXPECT_TRUE(has_desc("B"));
    EXPECT_TRUE(has_desc("C"));
    EXPECT_EQ(sets.desc_count(), 3u);
}

TEST_F(DialogResSetsTest, SetFilesNestDeeplyOnlyUpToTheCap)
{
    // Two files more than the cap allows, so the chain is cut before its last file. Each file
    // names its description before the next set, so a file that is opened always adds its entry.
    const int files = DialogResSets::max_set_depth + 2;
    for (int i = 0; i < files; ++i) {
        std::string body = "dialog d" + std::to_string(i) + ".dlg\n";
        if (i + 1 < files)
            body += "set s" + std::to_string(i + 1) + ".set\n";
        text("s" + std::to_string(i) + ".set", body);
        text("d" + std::to_string(i) + ".dlg", "DialogObject D" + std::to_string(i) + " { }\n");
    }
    ASSERT_TRUE(sets.load("s0.set"));
    // One box and not two: s15.set is the last one read and its pair for s16.set is refused, so
    // s17.set is never reached.
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(sets.desc_count(), uint32_t(DialogResSets::max_set_depth));
    EXPECT_TRUE(has_desc("D15"));
    EXPECT_FALSE(has_desc("D16"));
}

// An error ends only the description file it is in. What was read before it stays, what follows it
// in that file is lost, and the next file of the set is still read. That leaves A, B and D.
TEST_F(DialogResSetsTest, ADescriptionFileStopsAtARepeatedNameOrABadEntry)
{
    text("ROOT.SET", "dialog one.dlg\ndialog two.dlg\ndialog three.dlg\n");
    text("one.dlg", "DialogObject A { }\nDialogObject B { }\nDialogObject a { }\n"
                    "DialogObject Lost { }\n");
    // size needs two numbers. The entry with the error is not kept either, so C is missing along
    // with Lost2.
    text("two.dlg", "DialogObject C { size 1 }\nDialogObject Lost2 { }\n");
    text("three.dlg", "DialogObject D { }\n");
    ASSERT_TRUE(sets.load("ROOT.SET"));
    EXPECT_TRUE(has_desc("A"));
    EXPECT_TRUE(has_desc("B"));
    EXPECT_FALSE(has_desc("Lost"));
    EXPECT_FALSE(has_desc("C"));
    EXPECT_FALSE(has_desc("Lost2"));
    EXPECT_TRUE(has_desc("D"));
    EXPECT_EQ(sets.desc_count(), 3u);
    // The store answers by name whatever the case and the number held.
    for (uint32_t i = 0; i < sets.desc_count(); ++i) {
        DialogDesc* d = nullptr;
        ASSERT_TRUE(sets.find_desc(sets.desc_at(i)->name, d));
        EXPECT_EQ(d, sets.desc_at(i));
    }
    // With three entries the valid indexes are 0 to 2; one past the end gives null.
    EXPECT_EQ(sets.desc_at(3), nullptr);
}

// The second argument of find_bitmap chooses the search: 1 looks only at entries from table rows,
// 0 works with whole-texture entries and makes one when there is none yet.
TEST_F(DialogResSetsTest, BitmapEntriesFromRowsAndWholeTextures)
{
    sets.init();
    const std::string table =
        bitmap_table({"pic|atlas.tga|    |    |    |    ", "PIC|other.tga|   9|   9|   9|   9",
                      "box|atlas.tga|  -4|   2|  10|  20"});
    ASSERT_TRUE(sets.load_pack_bitmaps(table.data(), int32_t(table.size())));
    BitmapInfo2* row = nullptr;
    ASSERT_TRUE(sets.find_bitmap("Pic", 1, row));
    EXPECT_STREQ(row->texture_name, "atlas.tga"); // the first row of a name wins
    EXPECT_EQ(row->has_rect, 1);
    // Blank number fields read as 0, and the entry still counts as having a rectangle.
    EXPECT_EQ(row->left + row->top + row->right + row->bottom, 0);
    ASSERT_TRUE(sets.find_bitmap("box", 1, row));
    EXPECT_EQ(row->left, -4);

    // Table only: a never-pooled name, or one without a row, finds nothing
    // and makes nothing.
    BitmapInfo2* none = reinterpret_cast<BitmapInfo2*>(1);
    EXPECT_FALSE(sets.find_bitmap("never", 1, none));
    EXPECT_EQ(none, nullptr);
    // The failed search must not have added the name to the pool either.
    EXPECT_EQ(sets.find_name("never"), nullptr);
    EXPECT_EQ(sets.bitmaps.count(), 2u);

    // On demand: one whole-texture entry, the same each time, beside a row.
    BitmapInfo2* whole = nullptr;
    BitmapInfo2* again = nullptr;
    ASSERT_TRUE(sets.find_bitmap("back.tga", 0, whole));
    ASSERT_TRUE(sets.find_bitmap("BACK.TGA", 0, again));
    EXPECT_EQ(whole, again);
    EXPECT_EQ(whole->has_rect, 0);
    // Compares pointers: both fields refer to the same pooled string, not to two equal copies.
    EXPECT_EQ(whole->name, whole->texture_name);
    EXPECT_FALSE(sets.find_bitmap("back.tga", 1, again));
    // The table row called pic does not answer this search. A whole-texture entry is made next to
    // it, which brings the count to 4: two rows and two whole textures.
    ASSERT_TRUE(sets.find_bitmap("pic", 0, whole));
    EXPECT_NE(whole, row);
    EXPECT_EQ(whole->has_rect, 0);
    EXPECT_EQ(sets.bitmaps.count(), 4u);
    EXPECT_FALSE(sets.find_bitmap("", 0, whole));
}

// acquire returns the new number of users and counts them even when there is no texture to load.
TEST_F(DialogResSetsTest, AnEntryWithoutATextureNeverLoadsOneNorShowsABox)
{
    sets.init();
    const std::string table = bitmap_table({"blank||   0|   0|   4|   4"});
    ASSERT_TRUE(sets.load_pack_bitmaps(table.data(), int32_t(table.size())));
    BitmapInfo2* e = nullptr;
    ASSERT_TRUE(sets.find_bitmap("blank", 1, e));
    EXPECT_EQ(e->acquire(), 1);
    EXPECT_EQ(e->acquire(), 2);
    EXPECT_EQ(e->texture, nullptr);
    e->release();
    e->release();
    // The count stops at 0. Going below it would make the next acquire miss that it is the first
    // use.
    e->release(); // one too many changes nothing
    EXPECT_EQ(e->users, 0);
    EXPECT_EQ(boxes, 0);
}

// Loading is tied to the step from 0 to 1 user. A failed load still counts the user, so the second
// acquire does not try again and shows no second box. Once both have released, the next acquire is
// a first use again and reports again.
TEST_F(DialogResSetsTest, AMissingTextureIsReportedAtTheFirstUseAndLeavesTheEntryEmpty)
{
    sets.init();
    BitmapInfo2* e = nullptr;
    ASSERT_TRUE(sets.find_bitmap("no_such_picture.tga", 0, e));
    EXPECT_EQ(e->acquire(), 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(e->texture, nullptr);
    EXPECT_EQ(e->right, 0); // no whole-texture rectangle without a texture
    EXPECT_EQ(e->acquire(), 2);
    EXPECT_EQ(boxes, 1); // only the first use looks
    e->release();
    e->release();
    EXPECT_EQ(e->acquire(), 1);
    EXPECT_EQ(boxes, 2); // a later first use looks again
}

// An entry answers when its mask shares a bit with the mouse word: 0x0F for a press and 0xF0 for a
// release. Unknown event names get mask 0, which matches any event but not the word 0. Event names
// must match as a whole, in any case.
TEST_F(DialogResSetsTest, SoundsByGroupAndMouseEvent)
{
    EXPECT_EQ(DialogSoundSet::event_mask("MOUSE_DOWN"), 0x0F);
    EXPECT_EQ(DialogSoundSet::event_mask("mouse_up"), 0xF0);
    EXPECT_EQ(DialogSoundSet::event_mask("MOUSE_DOWNX"), 0);
    EXPECT_EQ(DialogSoundSet::event_mask("CLICK"), 0);
    sets.init();
    const std::string table =
        sound_table({"A|MOUSE_DOWN|a_down", "A|mouse_down|a_again", "A|MOUSE_UP|a_up",
                     "A|OTHER|a_any", "ANY|WHATEVER|any_first", "ANY|MOUSE_UP|any_up"});
    ASSERT_TRUE(sets.sounds.load_table_memory(table.data(), int32_t(table.size())));
    // Three of the six rows stay: a_down, a_up and any_first. A repeated event is dropped, a mask
    // 0 row does not join a group that already has entries, and a group that begins with a mask 0
    // row takes no further ones.
    EXPECT_EQ(sets.sounds.count(), 3u);
    const struct
    {
        const char* group;
        uint32_t word;
        const char* sound; // null: nothing plays
    } cases[] = {
        {"a", 0x01, "a_down"},                          // a press frame
        {"A", 0x10, "a_up"},                            // a release frame
        {"A", 0x100, nullptr},                          // held only
        {"A", 0x11, "a_down"},                          // pressed and released in one frame
        {"ANY", 0x100, "any_first"},                    // mask 0 answers every event
        {"any", 0x10, "any_first"},  {"A", 0, nullptr}, // a right click alone: the left word is 0
        {"NOGROUP", 0x01, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.word));
        DialogSoundEntry* e = nullptr;
        EXPECT_EQ(sets.find_sound(c.group, c.word, e), c.sound != nullptr);
        if (c.sound) {
            ASSERT_NE(e, nullptr);
            EXPECT_STREQ(e->sound, c.sound);
        } else {
            EXPECT_EQ(e, nullptr);
        }
    }
}

// A row too short for the expected columns is passed over. The load itself still reports success,
// so a caller can't tell from the result that nothing was added.
TEST_F(DialogResSetsTest, TablesWithRowsTooShortAddNothing)
{
    sets.init();
    const std::string narrow = mkpack::table_from_text("NAME C 10\n-\nshort\n");
    EXPECT_TRUE(sets.load_pack_bitmaps(narrow.data(), int32_t(narrow.size())));
    EXPECT_EQ(sets.bitmaps.count(), 0u);
    EXPECT_TRUE(sets.sounds.load_table_memory(narrow.data(), int32_t(narrow.size())));
    EXPECT_EQ(sets.sounds.count(), 0u);
}

// Before init there is no pool, so intern returns null and even a search that may create an entry
// finds nothing. After init, names that differ only in case give the same pointer.
TEST_F(DialogResSetsTest, AnEmptyStoreAnswersNothingAndPoolsNothing)
{
    // Preset to a non-null value to show that find_desc writes null on failure.
    DialogDesc* d = reinterpret_cast<DialogDesc*>(1);
    EXPECT_FALSE(sets.find_desc("x", d));
    EXPECT_EQ(d, nullptr);
    EXPECT_EQ(sets.intern("x"), nullptr);
    BitmapInfo2* b = nullptr;
    EXPECT_FALSE(sets.find_bitmap("x", 0, b));
    sets.init();
    EXPECT_EQ(sets.intern(""), nullptr);
    EXPECT_EQ(sets.intern("Name"), sets.intern("NAME"));
    EXPECT_EQ(sets.find_name("name"), sets.intern("Name"));
}

} // namespace
