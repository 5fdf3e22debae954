// The player profile over small tables made here: its file's layout and round
// trip, the scrambler, paid and free unlocks, award keys across runs, the
// list check after a table change, and what a damaged file leaves behind.
#include "flow/Profile.h"

#include "en/UserFolder.h"
#include "ilib/ErrorHandler.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "support/Bytes.h"
#include "support/ProfileUnlocks.h"
#include "support/RecordingDetailServices.h"
#include "support/TempDir.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks the profile through its public calls and, at fixed offsets, through the file it writes.
// The fixture points the user folder at a temporary directory, builds two small definition tables
// and empties the global profile. Error reports land in this vector by way of catch_box, and a
// test that expects silence requires it to be empty. Several tests save, call init to wipe the
// memory and load again, so that the values they compare can only have come from the file.
std::vector<std::string> boxes;

// Installed as the error handler's catcher. The text is copied, so the caller's buffer need not
// outlive the call.
void catch_box(const char* text)
{
    boxes.emplace_back(text);
}

// Binary mode keeps line-end bytes as they are on Windows, so sizes and offsets hold. A file that
// cannot be opened reads as an empty string.
std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses memcpy because 34-byte entries can leave a later header off a 4-byte boundary. The caller
// must see to it that four bytes remain from the offset.
int32_t int_at(const std::string& b, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

void put_int(std::string& b, size_t at, int32_t v)
{
    std::memcpy(b.data() + at, &v, 4);
}

// Definitions PLAIN, LOCKED (NeedUnlock), GUEST (ExtraGuestRoomItem), BOTH
// (both flags); sets LOCKED (NeedUnlock) and OPEN.
class ProfileTest : public testing::Test
{
protected:
    TempDir dir;

    void SetUp() override
    {
        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
        boxes.clear();
        error_handler.catcher = catch_box;
        ObjectRes::create_registry();
        item_res.open();
        item_res.loaded = 1;
        // Rows are numbered from 1 in the order they are added: item 1 is PLAIN, 2 LOCKED, 3 GUEST
        // and 4 BOTH; set 1 is LOCKED and set 2 OPEN. The tests use these bare numbers, so a new
        // row belongs at the end.
        def("PLAIN", 0, 0);
        def("LOCKED", 1, 0);
        def("GUEST", 0, 1);
        def("BOTH", 1, 1);
        // The indexes are built after the last append, as the profile matches its stored codes to
        // rows by name.
        item_res.rebuild_indexes();
        item_res.sort_name_index();
        item_set_res.loaded = 1;
        set("LOCKED", 1);
        set("OPEN", 0);
        item_set_res.rebuild_indexes();
        item_set_res.sort_name_index();
        profile.init();
    }
    void TearDown() override
    {
        // The profile is emptied while the tables still exist, and the tables go before the
        // registry that was created ahead of them. Catcher and folder are globals too and are
        // reset for the tests that follow.
        profile.init();
        item_set_res.unload();
        item_res.unload();
        ObjectRes::destroy_registry();
        error_handler.catcher = nullptr;
        user_folder[0] = 0;
    }
    static void def(const char* name, uint8_t need, uint8_t extra)
    {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d.head.name, sizeof d.head.name, "%s", name);
        d.need_unlock = need;
        d.extra_guest_room = extra;
        d.light_time_number = -1;
    }
    static void set(const char* name, uint8_t need)
    {
        auto& r = *reinterpret_cast<ItemSetRow*>(item_set_res.append(nullptr, 0, 0));
        std::snprintf(r.head.name, sizeof r.head.name, "%s", name);
        r.need_unlock = need;
    }
    std::string file() const { return dir / "PROFILE.DAT"; }
    // Turns a list into texts such as LOCKED/0 for an item and LOCKED/1 for a set, so that one
    // comparison covers content and order. Elements count from 1.
    std::vector<std::string> codes(const Dynarr& list) const
    {
        std::vector<std::string> out;
        for (int32_t i = 1; i <= list.count(); ++i) {
            const auto* e = static_cast<const UnlockEntry*>(list.element(i));
            out.push_back(std::string(e->code) + "/" + std::to_string(e->kind));
        }
        return out;
    }
};

TEST_F(ProfileTest, FileHoldsTheRecordAndThreeBlocksAndReadsBackPlain)
{
    profile.medals = 5;
    profile.bonus_medals = 2;
    profile.medals_used = 1;
    profile.campaign_start = 8;
    for (int32_t key : {11, 42})
        profile.award_keys.add(&key);
    add_unlock(profile.unlocks, "LOCKED", UnlockEntry::kind_item);
    add_unlock(profile.unlocks, "LOCKED", UnlockEntry::kind_item_set);
    // The longest code that still leaves the last byte of the 33-byte field for its closing zero.
    add_unlock(profile.extra_unlocks, "a_code_of_exactly_32_characters!", UnlockEntry::kind_item);
    ASSERT_TRUE(profile.save_default());
    // Plain again in memory right after the write.
    EXPECT_EQ(codes(profile.unlocks), (std::vector<std::string>{"LOCKED/0", "LOCKED/1"}));
    EXPECT_EQ(codes(profile.extra_unlocks),
              (std::vector<std::string>{"a_code_of_exactly_32_characters!/0"}));

    const std::string b = read_bytes(file());
    // A 28-byte record, then for each list a 32-byte header and its elements: two 4-byte keys, two
    // 34-byte unlocks and one 34-byte extra unlock, 234 bytes in all. An entry is 33 bytes of code
    // and one of kind.
    ASSERT_EQ(b.size(), 28u + 32 + 2 * 4 + 32 + 2 * 34 + 32 + 34);
    EXPECT_EQ(int_at(b, 0), 5);
    EXPECT_EQ(int_at(b, 4), 2);
    EXPECT_EQ(int_at(b, 8), 1);
    EXPECT_EQ(int_at(b, 12), 8);
    for (size_t marker : {16u, 20u, 24u})
        EXPECT_NE(int_at(b, marker), 0) << marker;
    // Award-key header: capacity, grow step, -, count, element size, key offset, key type.
    EXPECT_EQ(int_at(b, 28 + 12), 2);
    EXPECT_EQ(int_at(b, 28 + 16), 4);
    EXPECT_EQ(int_at(b, 28) % 30, 0);
    EXPECT_EQ(int_at(b, 28 + 32), 11);
    const size_t unlocks = 28 + 32 + 8;
    EXPECT_EQ(int_at(b, unlocks + 16), 34);
    // The unlock header starts at 68, so the first entry is at 100. Its length of 6 survives
    // because scrambling yields no zero byte, which would cut the code short.
    const std::string stored = b.substr(unlocks + 32, 34);
    EXPECT_EQ(std::strlen(stored.c_str()), 6u);
    EXPECT_NE(stored.substr(0, 6), "LOCKED");
    EXPECT_EQ(stored[33], 0); // the kind is stored as it is
    const size_t extra = unlocks + 32 + 68;
    EXPECT_EQ(b[extra + 32 + 32], 0); // the 32-character code ends at byte 32

    profile.init();
    ASSERT_TRUE(profile.load("PROFILE.DAT"));
    EXPECT_EQ(profile.medals, 5);
    EXPECT_EQ(profile.bonus_medals, 2);
    EXPECT_EQ(profile.medals_used, 1);
    EXPECT_EQ(profile.campaign_start, 8);
    // 5 medals + 2 bonus medals - 1 used = 6.
    EXPECT_EQ(profile.balance(), 6);
    EXPECT_FALSE(profile.is_new_award(11));
    EXPECT_FALSE(profile.is_new_award(42));
    EXPECT_TRUE(profile.is_new_award(12));
    EXPECT_EQ(codes(profile.unlocks), (std::vector<std::string>{"LOCKED/0", "LOCKED/1"}));
    EXPECT_EQ(codes(profile.extra_unlocks),
              (std::vector<std::string>{"a_code_of_exactly_32_characters!/0"}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileTest, ScrambleKeepsTheLengthHoldsNoZeroAndRoundTrips)
{
    TestRandom rnd(75);
    for (size_t len : {1u, 3u, 6u, 7u, 8u, 20u, 32u}) {
        for (int round = 0; round < 200; ++round) {
            char text[33] = {};
            // Bytes run from 1 to 255, as a zero would end the text early and make strlen disagree
            // with len.
            for (size_t i = 0; i < len; ++i)
                text[i] = static_cast<char>(1 + rnd.below(255));
            char s[33];
            std::memcpy(s, text, sizeof s);
            profile_scramble(s, ProfileFormat::key_word);
            SCOPED_TRACE(testing::Message() << "length " << len << " round " << round);
            ASSERT_EQ(std::strlen(s), len);
            profile_unscramble(s, ProfileFormat::key_word);
            // The whole 33-byte buffer is compared, so a write behind the code's end would show
            // too.
            ASSERT_EQ(std::memcmp(s, text, sizeof s), 0);
        }
    }
    // A scrambler that did nothing would pass the round trip above, so the text must also be seen
    // to change.
    char code[] = "LOCKED";
    profile_scramble(code, ProfileFormat::key_word);
    EXPECT_STRNE(code, "LOCKED");
}

TEST_F(ProfileTest, PaidUnlocksSpendOneMedalAndHeldEntriesFailEvenFree)
{
    // Must exist before the first unlock to record it. The two calls it holds at the end are the
    // successful ones whose second argument was true.
    RecordingDetailServices detail;
    // Balance 0: refused, nothing spent, nothing added.
    EXPECT_FALSE(profile.unlock_item(2, true, false));
    EXPECT_EQ(profile.medals_used, 0);
    EXPECT_EQ(profile.unlock_count(), 0);
    profile.medals = 1;
    EXPECT_TRUE(profile.unlock_item(2, true, false));
    // Spending is counted in medals_used and medals stays at 1, so the balance is 1 - 1 = 0. With
    // the 3 bonus medals below it becomes 1 + 3 - 1 = 3.
    EXPECT_EQ(profile.balance(), 0);
    EXPECT_TRUE(profile.has_item(2));
    EXPECT_FALSE(profile.has_item_set(1)); // the set of the same code is apart
    // Held already: refused, free or not, and nothing spent.
    profile.bonus_medals = 3;
    EXPECT_FALSE(profile.unlock_item(2, true, false));
    EXPECT_FALSE(profile.unlock_item(2, false, true));
    EXPECT_EQ(profile.balance(), 3);
    // A row without the flag, or no row, is never unlocked.
    for (int32_t n : {0, 1, 3, 5, -1})
        EXPECT_FALSE(profile.unlock_item(n, false, true)) << n;
    EXPECT_FALSE(profile.unlock_item_set(2, false, true));
    // The third argument makes the unlock free, which is why the balance is still 3 further down.
    EXPECT_TRUE(profile.unlock_item_set(1, true, true));
    EXPECT_TRUE(profile.has_item_set(1));
    EXPECT_EQ(profile.unlock_count(), 2);
    // Item 2 and set 1 share the code LOCKED, so the kind tells the entries apart. Entries count
    // from 1, and one past the end gives null.
    EXPECT_STREQ(profile.unlock_entry(2)->code, "LOCKED");
    EXPECT_EQ(profile.unlock_entry(2)->kind, UnlockEntry::kind_item_set);
    EXPECT_EQ(profile.unlock_entry(3), nullptr);
    // The extra list gates by the other flag.
    EXPECT_FALSE(profile.unlock_extra_item(2, false, true));
    EXPECT_TRUE(profile.unlock_extra_item(3, false, true));
    EXPECT_TRUE(profile.has_extra_item(3));
    EXPECT_FALSE(profile.has_item(3));
    EXPECT_EQ(profile.balance(), 3);
    EXPECT_EQ(detail.calls, (std::vector<std::string>{"unlocked item 2", "unlocked set 1"}));
    // Every unlock reached the file.
    Profile back;
    // No save is called in this test: the unlocks wrote the file themselves, and a second Profile
    // reads it on its own.
    ASSERT_TRUE(back.load("PROFILE.DAT"));
    EXPECT_EQ(codes(back.unlocks), codes(profile.unlocks));
    EXPECT_EQ(codes(back.extra_unlocks), (std::vector<std::string>{"GUEST/0"}));
    EXPECT_EQ(back.medals_used, 1);
}

TEST_F(ProfileTest, UnlockAllWritesOnceAndNothingWhenComplete)
{
    // LOCKED and BOTH need an unlock, GUEST and BOTH are extra guest room items, and no set has
    // the extra flag: hence 2, 1, 2 and 0.
    EXPECT_EQ(profile.unlock_all_items(), 2);
    EXPECT_EQ(profile.unlock_all_item_sets(), 1);
    EXPECT_EQ(profile.unlock_all_extra_items(), 2);
    EXPECT_EQ(profile.unlock_all_extra_item_sets(), 0);
    EXPECT_EQ(codes(profile.unlocks), (std::vector<std::string>{"LOCKED/0", "BOTH/0", "LOCKED/1"}));
    EXPECT_EQ(profile.balance(), 0);
    ASSERT_TRUE(std::filesystem::exists(file()));
    // With the file gone, a further write would bring it back, so its absence below shows that
    // calls with nothing left to add do not save.
    std::filesystem::remove(file());
    EXPECT_EQ(profile.unlock_all_items(), 0);
    EXPECT_EQ(profile.unlock_all_item_sets(), 0);
    EXPECT_EQ(profile.unlock_all_extra_items(), 0);
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(ProfileTest, AnAwardKeyEarnsOneMedalAcrossRuns)
{
    EXPECT_TRUE(profile.add_award(7, 1));
    EXPECT_FALSE(profile.add_award(7, 1));
    EXPECT_EQ(profile.medals, 1);
    // The next run reads the key with the medal.
    profile.init();
    ASSERT_TRUE(profile.load("PROFILE.DAT"));
    EXPECT_EQ(profile.medals, 1);
    EXPECT_FALSE(profile.add_award(7, 1));
    // Both award calls share one key list, so a key that earned a medal cannot earn a bonus medal
    // as well.
    EXPECT_FALSE(profile.add_award2(7, 1));
    EXPECT_EQ(profile.medals, 1);
    EXPECT_TRUE(profile.add_award2(8, 2));
    EXPECT_EQ(profile.bonus_medals, 2);
    EXPECT_EQ(profile.balance(), 3);
}

TEST_F(ProfileTest, CheckListsDropsUnknownCodesAndRowsThatLostTheirFlag)
{
    // Entries go into the lists directly, past the checks of the unlock calls, as a changed table
    // could leave them. The lower-case spelling matches LOCKED and is kept as written.
    add_unlock(profile.unlocks, "locked", UnlockEntry::kind_item);
    add_unlock(profile.unlocks, "GONE", UnlockEntry::kind_item);
    add_unlock(profile.unlocks, "PLAIN", UnlockEntry::kind_item);
    add_unlock(profile.unlocks, "OPEN", UnlockEntry::kind_item_set);
    add_unlock(profile.unlocks, "LOCKED", UnlockEntry::kind_item_set);
    add_unlock(profile.extra_unlocks, "GUEST", UnlockEntry::kind_item);
    add_unlock(profile.extra_unlocks, "LOCKED", UnlockEntry::kind_item);
    add_unlock(profile.extra_unlocks, "LOCKED", UnlockEntry::kind_item_set);
    profile.check_lists();
    EXPECT_EQ(codes(profile.unlocks), (std::vector<std::string>{"locked/0", "LOCKED/1"}));
    EXPECT_EQ(codes(profile.extra_unlocks), (std::vector<std::string>{"GUEST/0"}));
    EXPECT_TRUE(profile.has_item(2));
    EXPECT_FALSE(std::filesystem::exists(file()));
}

// The stored file with one header word changed; the list it names loads empty
// with its report, and nothing else is lost that can be placed.
// A damaged list loads empty and is reported once; the lists after it that
// read whole are kept, and the damaged file is kept aside before anything
// writes the profile again.
TEST_F(ProfileTest, ADamagedListLoadsEmptyTheOthersStayAndTheFileIsKeptAside)
{
    for (int32_t key : {3})
        profile.award_keys.add(&key);
    add_unlock(profile.unlocks, "LOCKED", UnlockEntry::kind_item);
    add_unlock(profile.extra_unlocks, "GUEST", UnlockEntry::kind_item);
    profile.medals = 4;
    ASSERT_TRUE(profile.save_default());
    const std::string good = read_bytes(file());
    // With one 4-byte key and one entry in both unlock lists, the headers start at 28, 64 and 130
    // and the file has 196 bytes.
    const size_t keys = 28, unlocks = 28 + 32 + 4, extra = unlocks + 32 + 34;
    struct Case
    {
        const char* what;
        size_t at;
        int32_t value;
        int32_t keys, unlocks, extra;
        std::vector<std::string> boxes;
    };
    const std::string u = "Read unlock item info array failed!";
    const std::string x = "Read unlock extra guest room item array failed!";
    const std::string a = "Read award key array failed!";
    // Each row gives offset, value, and the counts expected in the three lists. Nine unlocks would
    // need 306 bytes where 100 follow their header; two extra entries need 68 where 34 are left. A
    // capacity of 3,000,000 is a multiple of 30 and still refused. Damage in an earlier list must
    // not move the place where later ones are read.
    const Case cases[] = {
        {"unlock element size 35", unlocks + 16, 35, 1, 0, 1, {u}},
        {"unlock count past the file", unlocks + 12, 9, 1, 0, 1, {u}},
        {"extra count past the file", extra + 12, 2, 1, 1, 0, {x}},
        {"negative count", extra + 12, -1, 1, 1, 0, {x}},
        {"capacity no multiple of 30", extra, 31, 1, 1, 0, {x}},
        {"huge capacity", extra, 30 * 100000, 1, 1, 0, {x}},
        {"award key element size 34", keys + 16, 34, 0, 1, 1, {a}},
        {"award key element size 5", keys + 16, 5, 0, 1, 1, {a}},
        {"award key capacity 31", keys, 31, 0, 1, 1, {a}},
        {"kind 2", extra + 32 + 33, 2, 1, 1, 0, {x}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string b = good;
        // The kind is the last byte of the file, at 195, so a four-byte write there would run past
        // the end of the string.
        if (c.at == extra + 32 + 33)
            b[c.at] = static_cast<char>(c.value);
        else
            put_int(b, c.at, c.value);
        dir.write("PROFILE.DAT", b);
        boxes.clear();
        profile.init();
        // The copy left by the case before has to go, or it could pass for one made now.
        std::filesystem::remove(dir / "PROFILE.DAT.bad");
        EXPECT_TRUE(profile.load("PROFILE.DAT"));
        EXPECT_EQ(profile.medals, 4);
        EXPECT_EQ(profile.award_keys.count(), c.keys);
        EXPECT_EQ(profile.unlock_count(), c.unlocks);
        EXPECT_EQ(profile.extra_unlock_count(), c.extra);
        if (c.unlocks)
            EXPECT_TRUE(profile.has_item(2));
        if (c.extra)
            EXPECT_TRUE(profile.has_extra_item(3));
        EXPECT_EQ(boxes, c.boxes);
        // The next write keeps what was read; the damaged bytes stay aside.
        EXPECT_EQ(read_bytes(dir / "PROFILE.DAT.bad"), b);
        ASSERT_TRUE(profile.save_default());
        EXPECT_EQ(read_bytes(dir / "PROFILE.DAT.bad"), b);
        // Loading the rewritten file must be silent: the damaged list was stored again as an
        // empty, valid one.
        profile.init();
        boxes.clear();
        EXPECT_TRUE(profile.load("PROFILE.DAT"));
        EXPECT_EQ(profile.unlock_count(), c.unlocks);
        EXPECT_EQ(profile.extra_unlock_count(), c.extra);
        EXPECT_TRUE(boxes.empty());
    }
    // A code with no end within its 33 bytes.
    std::string b = good;
    // Bytes 162 to 194 are filled, closing zero included, while the kind at 195 stays valid, so it
    // is the missing end that rejects the entry.
    std::memset(b.data() + extra + 32, 'x', 33);
    dir.write("PROFILE.DAT", b);
    boxes.clear();
    EXPECT_TRUE(profile.load("PROFILE.DAT"));
    EXPECT_EQ(profile.extra_unlock_count(), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{x}));
    // The copy kept by the last case was still there, so a newer damaged file takes its place.
    EXPECT_EQ(read_bytes(dir / "PROFILE.DAT.bad"), b);
}

// One damaged byte in the award keys' header of a profile with a paid
// unlock: the unlocks behind it stay, and so does the file as it was.
TEST_F(ProfileTest, ADamagedAwardKeyHeaderKeepsTheUnlocksAndTheFile)
{
    const int32_t key = 4242;
    profile.award_keys.add(&key);
    profile.medals = 1;
    ASSERT_TRUE(profile.unlock_item(2, false, false));
    std::string b = read_bytes(file());
    // 28 + (32 + 4) + (32 + 34) + 32 = 162: the empty extra list still writes its header.
    ASSERT_EQ(b.size(), 162u);
    ASSERT_EQ(b[44], 4); // the keys' element size
    b[44] = 5;
    dir.write("PROFILE.DAT", b);
    profile.init();
    boxes.clear();
    ASSERT_TRUE(profile.load("PROFILE.DAT"));
    EXPECT_TRUE(profile.has_item(2));
    // The medal stays spent; losing the award keys must not hand it back.
    EXPECT_EQ(profile.balance(), 0);
    EXPECT_EQ(boxes, (std::vector<std::string>{"Read award key array failed!"}));
    // The exit's write keeps the unlock, and the damaged file is still there.
    profile.destroy();
    EXPECT_EQ(read_bytes(dir / "PROFILE.DAT.bad"), b);
    profile.init();
    ASSERT_TRUE(profile.load("PROFILE.DAT"));
    EXPECT_TRUE(profile.has_item(2));
}

// A header's grow step is not the list's: the next write stores the
// format's own, so the file reads back.
TEST_F(ProfileTest, AStrangeGrowStepInTheFileIsNotWrittenBack)
{
    for (int32_t key : {3, 4})
        profile.award_keys.add(&key);
    ASSERT_TRUE(profile.save_default());
    std::string b = read_bytes(file());
    // Offset 32 is the second word of the award-key header. The load must accept it, as the keys
    // themselves are whole.
    put_int(b, 28 + 4, -65506);
    dir.write("PROFILE.DAT", b);
    ASSERT_TRUE(profile.load("PROFILE.DAT"));
    EXPECT_EQ(profile.award_keys.count(), 2);
    ASSERT_TRUE(profile.save_default());
    EXPECT_EQ(int_at(read_bytes(file()), 28 + 4), 30);
    profile.init();
    ASSERT_TRUE(profile.load("PROFILE.DAT"));
    EXPECT_FALSE(profile.is_new_award(4));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ProfileTest, AFileUnreadableAsAProfileIsKeptAsideAndAFreshOneStarts)
{
    EXPECT_FALSE(profile.load("PROFILE.DAT")); // missing: nothing said
    EXPECT_TRUE(boxes.empty());
    // One byte short of the 28-byte record, so not even the medals can be taken from it.
    dir.write("PROFILE.DAT", std::string(27, '\1'));
    profile.medals = 9;
    EXPECT_FALSE(profile.load("PROFILE.DAT"));
    // The 9 set before the load is gone: a failed load leaves an empty profile and not the
    // previous one.
    EXPECT_EQ(profile.medals, 0);
    EXPECT_EQ(read_bytes(dir / "PROFILE.DAT.bad"), std::string(27, '\1'));
    EXPECT_FALSE(std::filesystem::exists(file()));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("PROFILE.DAT"), std::string::npos);
}

TEST_F(ProfileTest, AFailedWriteIsReportedAndKeepsTheProfile)
{
    std::snprintf(user_folder, sizeof user_folder, "%s/missing/folder/", dir.path().c_str());
    profile.medals = 1;
    // The unlock succeeds and spends its medal although the folder does not exist and the save
    // fails: the result speaks for the profile in memory.
    EXPECT_TRUE(profile.unlock_item(2, false, false));
    EXPECT_FALSE(profile.unlock_item(2, false, false)); // held, though not written
    EXPECT_TRUE(profile.has_item(2));
    EXPECT_EQ(profile.balance(), 0);
    EXPECT_FALSE(boxes.empty());
}

} // namespace
