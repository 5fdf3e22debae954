// The opinion list and its tables: the text and wish rows as their readers
// take them, merging of equal complaints and refusal without a text, expiry
// a hundred frames after a remedy, the re-check events, the saved image,
// the texts by type and the missing-text log with its memory and size limit.
#include "FirmFixture.h"
#include "OpinionTypes.h"

#include "support/TempDir.h"
#include "support/TestRandom.h"

#include "firms/FirmTables.h"
#include "firms/Opinion.h"
#include "floors/Floor.h"
#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomTables.h"
#include "rooms/RoomWork.h"

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

namespace {

using firm_test::FirmFixture;
using firm_test::FirmText;

// A row of blanks for readers that take their fields from fixed columns. Columns a test does not
// fill read as empty, and the length keeps such reads inside the string.
std::string blank_row()
{
    return std::string(8192, ' ');
}

// Overwrites as many characters as the value has, so later columns keep their positions. An empty
// value changes nothing.
void put(std::string& row, size_t at, const std::string& v)
{
    row.replace(at, v.size(), v);
}

// Runs the opinion list against tables held in the fixture's own vectors. The list, the tables and
// the log are shared by the whole process, so set-up starts from an empty list and tear-down
// detaches the tables before the vectors go.
class OpinionTest : public FirmFixture
{
protected:
    // The missing-text log goes to the working folder: a folder of the test's.
    TempDir dir;
    // The working folder to return to once the test is over.
    std::string was;
    std::vector<OpinionRecord> types;
    std::vector<OpinionNRecord> texts;
    Firm* firm = nullptr;

    void SetUp() override
    {
        FirmFixture::SetUp();
        was = std::filesystem::current_path().string();
        // The log is opened relative to the working folder, so the change has to come before
        // anything can write a line.
        std::filesystem::current_path(dir.path());
        types = opinion_test::complaint_types();
        opinion_res.records = reinterpret_cast<uint8_t*>(types.data());
        opinion_res.count = Opinion::type_count;
        texts.reserve(64);
        firm = &make(FirmText{});
        OpinionList::clear();
        // Clearing the list does not empty the memory of logged lines. Without this call, a line
        // written in one test would be suppressed in the next.
        OpinionList::forget_log_lines();
    }
    void TearDown() override
    {
        OpinionList::clear();
        OpinionList::forget_log_lines();
        // The records belong to the fixture's vectors. Detaching them keeps the shared tables from
        // pointing at memory that is freed with the fixture.
        opinion_res.records = nullptr, opinion_res.count = 0;
        opinion_n_res.records = nullptr, opinion_n_res.count = 0;
        layout_area_list.free();
        layout_list.free();
        // The log is closed and the working folder restored before the temporary folder is
        // removed, which happens when the fixture is destroyed.
        OpinionList::close_log();
        std::filesystem::current_path(was);
        FirmFixture::TearDown();
    }
    // A text row for the keys.
    void text(int32_t type, int32_t item_class, int32_t item_type, int32_t place, int32_t room_type,
              const char* t)
    {
        OpinionNRecord r{};
        r.head.number = static_cast<uint16_t>(texts.size() + 1);
        std::snprintf(r.text, sizeof r.text, "%s", t);
        r.type = type, r.item_class = item_class, r.item_type = item_type;
        r.place = place, r.room_type = room_type;
        texts.push_back(r);
        // Adding a row can move the vector's storage, so the table is pointed at it anew each
        // time.
        opinion_n_res.records = reinterpret_cast<uint8_t*>(texts.data());
        opinion_n_res.count = static_cast<int32_t>(texts.size());
    }
    // An opinion offered to the list: its number or 0.
    int32_t offer(int32_t type, int32_t layout, int32_t area, int32_t code, int32_t value)
    {
        auto o = std::make_unique<Opinion>();
        o->set(type, firm->number, layout, area, code, value);
        // merge takes ownership of the opinion. The result can be the number of an equal opinion
        // already in the list, or 0 when it is refused.
        return OpinionList::merge(std::move(o));
    }
    int32_t live() const
    {
        int32_t c = 0;
        // Numbers run from 1 to count, and removed ones in between yield null, so count alone
        // would overstate what is in the list.
        for (int32_t n = 1; n <= OpinionList::count(); ++n)
            c += OpinionList::get(n) ? 1 : 0;
        return c;
    }
};

// ---- the tables

TEST_F(OpinionTest, ATextRowLinksItsKeysAndPlaceWordsOnlyInUpperCase)
{
    std::string row = blank_row();
    // The text field starts at column 0 and 70 characters exceed it. The type name sits at column
    // 128, the class at 160, the item type at 192 and the place at 224.
    put(row, 0, std::string(70, 'x'));
    put(row, 128, "OP5");
    put(row, 160, "NOCLASS");
    put(row, 192, "");
    put(row, 224, "FLOOR");
    OpinionNRecord r{};
    r.head.number = 1;
    opinion_n_res.parse_row(row.c_str(), r);
    // Parsing takes the fields, and linking then turns names into numbers. OP5 becomes 5 because
    // the fixture's fifth opinion type carries that name.
    opinion_n_res.link_row2(r);
    EXPECT_EQ(std::strlen(r.text), 64u) << "a long text is cut at its field";
    EXPECT_EQ(+r.type, 5);
    EXPECT_EQ(+r.item_class, 0) << "an unknown name gives 0";
    EXPECT_EQ(+r.item_type, 0);
    // The same column can hold a place word: FLOOR gives the negative place key and leaves the
    // room type at 0.
    EXPECT_EQ(+r.place, OpinionNRecord::place_floor);
    EXPECT_EQ(+r.room_type, 0);

    const struct
    {
        const char* word;
        int32_t place;
    } places[] = {{"ANY", -1},  {"FLOOR", -2}, {"GROUND", -3}, {"EXTERIOR", -4},
                  {"floor", 0}, {"Ground", 0}, {"", 0}};
    // Words are compared with case, so floor and Ground are not recognised and give 0, the same as
    // an empty column.
    for (const auto& p : places)
        EXPECT_EQ(OpinionNRes::place_of(p.word), p.place) << p.word;
}

TEST_F(OpinionTest, TheLastMatchingTextRowWinsAndZeroKeysInALookUpAcceptAny)
{
    // The first two rows have identical keys, so the lookup has to choose between them, and the
    // later one wins.
    text(3, 0, 7, -3, 0, "first");
    text(3, 0, 7, -3, 0, "second");
    text(5, 4, 0, 2, 0, "class four");
    EXPECT_STREQ(opinion_n_res.find_text(3, 0, 7, -3, 0), "second");
    // A class of 0 in the lookup accepts the row for class 4, while asking for class 3 finds
    // nothing.
    EXPECT_STREQ(opinion_n_res.find_text(5, 0, 0, 2, 0), "class four");
    EXPECT_STREQ(opinion_n_res.find_text(5, 4, 0, 2, 0), "class four");
    EXPECT_EQ(opinion_n_res.find_text(5, 3, 0, 2, 0), nullptr);
    EXPECT_EQ(opinion_n_res.find_text(3, 0, 7, -2, 0), nullptr) << "the place must match";
}

TEST_F(OpinionTest, AWishRowReadsItsPriceModeWithoutRegardToCase)
{
    // HOUR, PASS and DISCOUNT give 1, 2 and 3 in any case, and anything else gives 0. The figure
    // is written with a leading blank, which must not disturb the number.
    const struct
    {
        const char* mode;
        int32_t want;
    } modes[] = {{"HOUR", 1}, {"hour", 1}, {"Pass", 2}, {"DISCOUNT", 3}, {"WEEK", 0}, {"", 0}};
    for (const auto& m : modes) {
        std::string row = blank_row();
        put(row, 0, "SAUNA WISH");
        put(row, 32, "a sauna");
        put(row, 96, "wants a sauna");
        put(row, 168, m.mode);
        put(row, 176, " 25");
        SOpinionRecord r{};
        s_opinion_res.parse_row(row.c_str(), r);
        EXPECT_EQ(+r.price_mode, m.want) << m.mode;
        EXPECT_EQ(+r.figure, 25);
        EXPECT_STREQ(r.text2, "wants a sauna");
    }
}

TEST_F(OpinionTest, AWishPriceFactorByModeAndAmount)
{
    // Mode 1 takes the figure off as a share of the amount: 1 - 30 / 100 = 0.7. A figure of 300
    // would give -2 and is held at 0. An amount of 0 or less gives 1, which avoids a division by
    // zero. Mode 2 gives 0, and mode 0 leaves the price as it is.
    const struct
    {
        int32_t mode, figure;
        float amount, want;
    } cases[] = {{1, 30, 100.0f, 0.7f}, {1, 300, 100.0f, 0.0f}, {1, 30, 0.0f, 1.0f},
                 {1, 30, -5.0f, 1.0f},  {2, 30, 100.0f, 0.0f},  {3, 40, 100.0f, 0.4f},
                 {0, 40, 100.0f, 1.0f}};
    for (const auto& c : cases) {
        SOpinionRecord r{};
        r.price_mode = c.mode, r.figure = c.figure;
        EXPECT_FLOAT_EQ(SOpinionRes::price_factor(r, c.amount), c.want)
            << c.mode << " " << c.figure << " " << c.amount;
    }
}

TEST_F(OpinionTest, TheCachesAreUsableOnlyWhenTheirTablesCameFromCaches)
{
    // One table not loaded from its cache is enough to make the dependent caches unusable, even
    // when the other two were. The stored numbers of the linked rows refer to those tables.
    room_res.cache_loaded = 0;
    item_res.cache_loaded = 1;
    opinion_res.cache_loaded = 1;
    EXPECT_FALSE(opinion_n_res.cache_usable());
    EXPECT_FALSE(s_opinion_res.cache_usable());
    room_res.cache_loaded = 1;
    item_res.cache_loaded = 0;
    EXPECT_FALSE(opinion_n_res.cache_usable());
    // These flags sit in shared tables and are put back for the tests that follow.
    item_res.cache_loaded = opinion_res.cache_loaded = room_res.cache_loaded = 0;
}

// ---- merging and expiry

TEST_F(OpinionTest, TheSameComplaintTwiceIsOneOpinionAndAMissingTextRefusesIt)
{
    // An opinion of type 3 without a layout looks for its text under the ground place, -3, so the
    // row is given that key.
    text(3, 0, 7, -3, 0, "few %1");
    const int32_t first = offer(3, 0, 0, 7, 2);
    ASSERT_NE(first, 0);
    EXPECT_EQ(offer(3, 0, 0, 7, 5), first) << "another value, the same complaint";
    // Merging keeps the opinion that was there first: the later value 5 does not replace the 2.
    EXPECT_EQ(OpinionList::get(first)->value, 2);
    EXPECT_EQ(live(), 1);
    EXPECT_EQ(offer(3, 0, 0, 8, 2), 0) << "no text row for type 8";
    EXPECT_EQ(live(), 1);
    // A type without a text row of its own stands on its default text.
    EXPECT_NE(offer(14, 0, 0, 0, 0), 0);
    EXPECT_EQ(live(), 2);
}

TEST_F(OpinionTest, ARemovedNumberIsTakenAgainAndMergingFollowsIt)
{
    const int32_t a = offer(14, 0, 0, 1, 0);
    const int32_t b = offer(14, 0, 0, 2, 0);
    // Frees number 1 while number 2 stays. The equal complaint offered next must take the hole,
    // the one about code 2 must still find its opinion, and a new one then gets 3.
    OpinionList::remove(a);
    EXPECT_EQ(offer(14, 0, 0, 1, 0), a) << "the freed number, not an index entry left behind";
    EXPECT_EQ(offer(14, 0, 0, 2, 0), b);
    EXPECT_EQ(offer(14, 0, 0, 3, 0), 3);
}

TEST_F(OpinionTest, ARemedyStandsNinetyNineFramesAndGoesAtTheHundredthPass)
{
    const int32_t n = offer(15, 0, 0, 5, 0);
    const int32_t other = offer(15, 0, 0, 6, 0);
    // Remedies the opinion about service 5 only. It stays in the list, and the frame passes count
    // it out from here.
    OpinionList::service_opened(5);
    // The opinion must be there after each of the first 99 passes. The next call is the hundredth
    // and removes it.
    for (int32_t frame = 1; frame <= 99; ++frame) {
        OpinionList::expire();
        ASSERT_NE(OpinionList::get(n), nullptr) << frame;
    }
    OpinionList::expire();
    EXPECT_EQ(OpinionList::get(n), nullptr);
    EXPECT_NE(OpinionList::get(other), nullptr) << "a standing opinion never expires";
    EXPECT_EQ(OpinionList::get(other)->expiry, 0);
}

TEST_F(OpinionTest, TheFramesPassOverTheRemediedIsThatOverTheWholeList)
{
    // Guests' complaints, some remedied by events as the frames pass, new
    // ones taking freed numbers: the list of the remedied gives every frame
    // the list a pass over all of them gives.
    TestRandom build(41);
    // Types 15 and 17 are mixed because different events remedy them: an opened service the first,
    // a guest moving the second. Equal offers merge, so the list can end up shorter than 300.
    for (int32_t i = 0; i < 300; ++i)
        offer(i % 3 == 0 ? 15 : 17, 0, 0, build.range(1, 60), 0);
    File out;
    ASSERT_TRUE(out.create((dir / "start.bin").c_str(), 0, 0));
    ASSERT_TRUE(OpinionList::save(out));
    out.close();
    // The plain version of the rule: visit every number, remove what has reached the end mark, and
    // count on what has been remedied. An expiry of 0 means the opinion still stands and is left
    // alone.
    const auto scan = [] {
        for (int32_t n = OpinionList::count(); n >= 1; --n) {
            Opinion* o = OpinionList::get(n);
            if (o && o->expiry >= Opinion::expiry_end)
                OpinionList::remove(n);
            else if (o && o->expiry != 0)
                ++o->expiry;
        }
    };
    // Plays 400 frames from the saved start, with either expire or the full scan, and records the
    // list after each one. Both runs load the same file and seed the generator alike, so any
    // difference comes from the way of expiring.
    const auto frames = [&](bool listed) {
        File in;
        EXPECT_TRUE(in.open((dir / "start.bin").c_str(), 0, 0));
        EXPECT_TRUE(OpinionList::load(in));
        in.close();
        TestRandom rnd(42);
        std::vector<std::vector<int32_t>> seen;
        for (int32_t frame = 0; frame < 400; ++frame) {
            if (frame % 7 == 0)
                OpinionList::guest_moved(rnd.range(1, 60));
            if (frame % 23 == 0)
                OpinionList::service_opened(rnd.range(1, 60));
            // New complaints arrive all through the run, so numbers freed by expiry are taken
            // again while other remedied opinions are still being counted.
            if (frame % 5 == 0)
                offer(17, 0, 0, rnd.range(1, 80), 0);
            // A purge in the middle removes remedied opinions that the expiry has not reached yet,
            // and the passes after it must cope with their absence.
            if (frame == 250)
                OpinionList::purge_resolved();
            listed ? OpinionList::expire() : scan();
            std::vector<int32_t> state;
            for (int32_t n = 1; n <= OpinionList::count(); ++n) {
                const Opinion* o = OpinionList::get(n);
                // Three values per number: type, code and expiry, or -1 three times for a free
                // one. Numbers are thus compared as well as contents.
                state.insert(state.end(), {o ? o->type : -1, o ? o->code : -1, o ? o->expiry : -1});
            }
            seen.push_back(std::move(state));
        }
        return seen;
    };
    const auto listed = frames(true), scanned = frames(false);
    ASSERT_EQ(listed.size(), scanned.size());
    for (size_t f = 0; f < listed.size(); ++f)
        ASSERT_EQ(listed[f], scanned[f]) << "frame " << f;
    int32_t gone = 0;
    // Steps through the last frame in threes and looks at the type, which is -1 for a free number.
    // Without this check, a run in which nothing ever expired would also pass.
    for (size_t k = 0; k + 2 < listed.back().size(); k += 3)
        gone += listed.back()[k] == -1;
    EXPECT_GT(gone, 0) << "some went and left their numbers free";
}

TEST_F(OpinionTest, PurgeRemovesRemedied)
{
    const int32_t a = offer(17, 0, 0, 4, 0);
    const int32_t b = offer(17, 0, 0, 5, 0);
    OpinionList::guest_moved(4);
    // The remedied opinion goes at once instead of waiting for its frames to run out, and the one
    // still standing stays.
    OpinionList::purge_resolved();
    EXPECT_EQ(OpinionList::get(a), nullptr);
    EXPECT_NE(OpinionList::get(b), nullptr);
}

TEST_F(OpinionTest, TheCategoryOfAreaOpinionsFollowsTheCode)
{
    // The fixture gives every type the letter C, so the N for codes 27 to 29 comes from the code
    // and not from the type's row. 26 and 30 test both edges.
    for (int32_t code : {26, 27, 28, 29, 30}) {
        Opinion o{};
        o.set(11, 1, 0, 0, code, 0);
        EXPECT_EQ(o.category, code >= 27 && code <= 29 ? 'N' : 'C') << code;
    }
}

TEST_F(OpinionTest, TheCategoryOfItemOpinionsFollowsTheItemsSuitabilityForTheRoom)
{
    // A missing item (3, 7) is a need when it is rated 2 or 4 for the room
    // kind, too few of them (4, 8) when rated 4 or 5; else a complaint.
    items.pad_types(12);
    std::vector<ItemClassRow> class_rows(12);
    for (size_t i = 0; i < class_rows.size(); ++i) {
        class_rows[i] = ItemClassRow{};
        class_rows[i].head.number = static_cast<uint16_t>(i + 1);
    }
    ItemClassRes classes;
    classes.records = reinterpret_cast<uint8_t*>(class_rows.data());
    classes.count = static_cast<int32_t>(class_rows.size());
    // The shared item table now points at a local object, so it has to be detached again before
    // the test returns.
    item_res.item_class = &classes;
    const Layout& l = layout(*firm, 2, 1);
    for (int8_t rating = 0; rating <= 7; ++rating) {
        items.types[static_cast<size_t>(rating)].requirement = rating;
        // Ratings 0 to 7 are stored at index 0 to 7, and rows are numbered from 1. Code rating + 1
        // therefore names the row with that rating, both as an item type and as an item class.
        class_rows[static_cast<size_t>(rating)].requirement = rating;
        for (int32_t type : {3, 4, 7, 8}) {
            SCOPED_TRACE(testing::Message() << "type " << type << " rated " << int(rating));
            Opinion o{};
            o.set(type, firm->number, l.number, 0, rating + 1, 0);
            // For rating 2, types 3 and 7 give a need while 4 and 8 give a complaint. For rating 5
            // it is the reverse, and rating 4 is a need for all four.
            const bool need =
                type == 3 || type == 7 ? rating == 2 || rating == 4 : rating == 4 || rating == 5;
            EXPECT_EQ(o.category, need ? 'N' : 'C');
        }
    }
    // The area's kind before the layout's: class 12 is rated 2 in a bar
    // (kind 4) and 5 in a kind-7 room.
    const Layout& bar = layout(*firm, 4, 1);
    LayoutArea& area = *layout_area_list.get(layout_area_list.add_new());
    area.kind = 7;
    area.layout = bar.number;
    // The same class and layout are judged with and without the area. In the bar itself, type 7 is
    // a need and type 8 a complaint; naming the area of kind 7 turns both round.
    const struct
    {
        int32_t type, area;
        char category;
    } cases[] = {{7, 0, 'N'}, {7, area.number, 'C'}, {8, 0, 'C'}, {8, area.number, 'N'}};
    for (const auto& c : cases) {
        Opinion o{};
        o.set(c.type, firm->number, bar.number, c.area, 12, 0);
        EXPECT_EQ(o.category, c.category) << c.type << " in area " << c.area;
    }
    // Detached while classes still exists. Its rows live in the local vector, which frees them
    // itself.
    item_res.item_class = nullptr;
    classes.records = nullptr; // the test's own
    classes.count = 0;
}

TEST_F(OpinionTest, AnItemOpinionHoldsOnlyWhereItsItemMayStandAndNeverAboutServiceClasses)
{
    // Type 2 (class 1) may stand in room kind 2 only, type 3 (class 99)
    // anywhere; classes 1 to 102 have rows.
    items.pad_types(1);
    // Writes the whole list at its byte offset, with the one kind first and zeros behind it.
    // Copying the bytes avoids forming a pointer to the field's own type.
    auto rooms = [](ItemTypeRow& t, int16_t kind) {
        int16_t list[ItemTypeRow::room_kinds] = {};
        list[0] = kind;
        std::memcpy(reinterpret_cast<char*>(&t) + offsetof(ItemTypeRow, rooms), list, sizeof list);
    };
    // One padded type comes first, so these two become numbers 2 and 3.
    rooms(items.add_type(1), 2);
    rooms(items.add_type(99), ItemTypeRow::room_any);
    std::vector<ItemClassRow> class_rows(102);
    for (size_t i = 0; i < class_rows.size(); ++i) {
        class_rows[i] = ItemClassRow{};
        class_rows[i].head.number = static_cast<uint16_t>(i + 1);
    }
    ItemClassRes classes;
    classes.records = reinterpret_cast<uint8_t*>(class_rows.data());
    classes.count = static_cast<int32_t>(class_rows.size());
    item_res.item_class = &classes;
    const Layout& hall = layout(*firm, 2, 1);
    const Layout& bar = layout(*firm, 4, 1);
    LayoutArea& corner = *layout_area_list.get(layout_area_list.add_new());
    corner.kind = 4;
    corner.layout = hall.number;
    // For item type 2, allowed in kind 2 only, the hall is relevant and a corner of kind 4 inside
    // that hall is not. Without an area and a layout there is no room to object to, so the opinion
    // holds. Class 50 has a row but no item type, and therefore fits no room.
    const struct
    {
        int32_t type, code, area, layout;
        bool relevant;
    } cases[] = {
        // By the item type's rooms, the area's kind before the layout's.
        {2, 2, 0, hall.number, true},
        {3, 2, 0, bar.number, false},
        {4, 2, corner.number, hall.number, false},
        {4, 2, 0, 0, true},
        // By the rooms of the class's types.
        {6, 1, 0, hall.number, true},
        {7, 1, 0, bar.number, false},
        {8, 1, corner.number, hall.number, false},
        {8, 50, 0, hall.number, false},
        // Quality of the service classes 99 to 102 is never judged.
        {2, 3, 0, bar.number, false},
        {3, 3, 0, bar.number, true},
        {6, 99, 0, bar.number, false},
        {7, 99, 0, bar.number, true},
        {6, 102, 0, 0, false},
        {6, 98, 0, 0, true},
        {7, 102, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " code " << c.code << " area "
                                        << c.area << " layout " << c.layout);
        // The third argument is 0 throughout, so the answer depends on the opinion type, the code,
        // the area and the layout.
        EXPECT_EQ(OpinionList::is_relevant(c.type, c.code, 0, c.area, c.layout), c.relevant);
    }
    item_res.item_class = nullptr;
    classes.records = nullptr; // the test's own
    classes.count = 0;
}

TEST_F(OpinionTest, ALayoutCountsItsOpinionsByTypeAndCategoryThroughMergesExpiryAndLoads)
{
    // Makes type 15 a need, so that the two category counts can be told apart. The index is the
    // type number less one.
    types[15 - 1].letter = 'N';
    const Layout& a = *layout_list.get(layout_list.add_new(6, 0));
    const Layout& b = *layout_list.get(layout_list.add_new(6, 0));
    const int32_t first = offer(14, a.number, 0, 1, 0);
    // Equal to the one before except for its value, so it merges and must not raise the layout's
    // count.
    offer(14, a.number, 0, 1, 5);
    offer(14, a.number, 0, 2, 0);
    offer(15, a.number, 0, 3, 0);
    offer(14, b.number, 0, 1, 0);
    // An opinion without a layout belongs to neither count.
    offer(14, 0, 0, 9, 0);
    // The expected numbers come in two groups of five, the first for layout a and the second for
    // b. Letters and types go through the same parameter: C is 67 and N is 78, well above the
    // highest type, 34, so they cannot be confused.
    auto counts = [&](const char* when, std::initializer_list<int32_t> want) {
        const int32_t keys[] = {'C', 'N', 14, 15, 16};
        size_t i = 0;
        for (const int32_t w : want) {
            const Layout& l = i < 5 ? a : b;
            EXPECT_EQ(l.count_opinions(keys[i % 5]), w) << when << " key " << keys[i % 5];
            ++i;
        }
    };
    // a: C, N, 14, 15, 16; then b the same.
    counts("merged", {2, 1, 2, 1, 0, 1, 0, 1, 0, 0});

    OpinionList::service_opened(3);
    // A remedied opinion is still counted until it leaves the list. Only the passes below bring
    // the count of needs down from 1 to 0.
    counts("a remedied need still stands", {2, 1, 2, 1, 0, 1, 0, 1, 0, 0});
    for (int32_t frame = 0; frame < Opinion::expiry_end; ++frame)
        OpinionList::expire();
    counts("expired", {2, 0, 2, 0, 0, 1, 0, 1, 0, 0});
    OpinionList::remove(first);
    counts("removed", {1, 0, 1, 0, 0, 1, 0, 1, 0, 0});

    File out;
    ASSERT_TRUE(out.create((dir / "c.bin").c_str(), 0, 0));
    ASSERT_TRUE(OpinionList::save(out));
    out.close();
    File in;
    ASSERT_TRUE(in.open((dir / "c.bin").c_str(), 0, 0));
    ASSERT_TRUE(OpinionList::load(in));
    in.close();
    // The image holds the opinions, and the layouts' counts have to agree with them after loading.
    // Adding to the old counts instead of starting afresh would double them.
    counts("loaded", {1, 0, 1, 0, 0, 1, 0, 1, 0, 0});

    // A single byte is too short for the slot count at the head of an image, so the load is
    // refused.
    dir.write("bad.bin", "\x04");
    File bad;
    ASSERT_TRUE(bad.open((dir / "bad.bin").c_str(), 0, 0));
    EXPECT_FALSE(OpinionList::load(bad));
    counts("a refused load leaves an empty list", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The refused load left no numbers in use, so the first offer gets 1 again and is counted
    // once.
    EXPECT_EQ(offer(14, a.number, 0, 1, 0), 1);
    counts("counting again", {1, 0, 1, 0, 0, 0, 0, 0, 0, 0});
}

// ---- re-checks

TEST_F(OpinionTest, OpeningAServiceRemediesItsOwnAndLowerOnesOfTheRange)
{
    // Opening 12 also remedies 9, and 11 remedies 10, but 11 does not reach up to 12. Outside the
    // range only the service itself counts: 5 does not remedy 4, and 13 does not remedy 12.
    const struct
    {
        int32_t opened, about;
        bool remedied;
    } cases[] = {{11, 10, true}, {11, 12, false}, {11, 11, true}, {5, 5, true},
                 {5, 4, false},  {12, 9, true},   {9, 10, false}, {13, 12, false}};
    for (const auto& c : cases) {
        OpinionList::clear();
        const int32_t n = offer(15, 0, 0, c.about, 0);
        OpinionList::service_opened(c.opened);
        EXPECT_EQ(OpinionList::get(n)->resolved(), c.remedied) << c.opened << " " << c.about;
    }
}

TEST_F(OpinionTest, PriceLevelAndStaffEventsCompareWithTheValue)
{
    Layout& l = layout(*firm, 2, 1);
    const int32_t price = offer(19, l.number, 0, 2, 80);
    const int32_t level = offer(20, l.number, 0, 2, 3);
    const int32_t staff = offer(21, l.number, 0, 2, 2);
    // All three events first bring exactly the value complained about, which is not enough. The
    // price has to fall below 80, the level has to rise above 3 and the staff above 2.
    OpinionList::on_price_changed(l.number, 2, 80);
    OpinionList::on_service_level(l.number, 2, 3);
    OpinionList::on_staff_added(l.number, 2);
    EXPECT_FALSE(OpinionList::get(price)->resolved());
    EXPECT_FALSE(OpinionList::get(level)->resolved());
    EXPECT_FALSE(OpinionList::get(staff)->resolved());
    OpinionList::on_price_changed(l.number, 4, 10);
    EXPECT_FALSE(OpinionList::get(price)->resolved()) << "another room kind";
    OpinionList::on_price_changed(l.number, 2, 79);
    OpinionList::on_service_level(l.number, 2, 4);
    OpinionList::on_staff_added(l.number, 3);
    EXPECT_TRUE(OpinionList::get(price)->resolved());
    EXPECT_TRUE(OpinionList::get(level)->resolved());
    EXPECT_TRUE(OpinionList::get(staff)->resolved());
}

TEST_F(OpinionTest, TooFewItemsAreRemediedAtTheirValueInALayoutButOnlyAboveItOnTheFirstFloor)
{
    // Complaints of too few lamps (type 40): of 2 in a layout and on the
    // hotel's first floor, by type (3, 4) and by class (7, 8).
    items.pad_types(40);
    const int32_t lamp = items.add_def("LAMP", 9, 40).head.number;
    Layout& l = layout(*firm, 2, 1);
    Floor& first = *firm->get_floor(1);
    // Rows are needed for both places, the ground key and room kind 2, or the offers would be
    // refused. Types 3 and 4 are keyed by item type 40, types 7 and 8 by class 9.
    for (const int32_t place : {OpinionNRecord::place_ground, 2})
        for (const int32_t type : {3, 4, 7, 8})
            text(type, type >= 7 ? 9 : 0, type >= 7 ? 0 : 40, place, 0, "few %1");
    // Puts one more lamp where the complaint is about. It has to be placed before item_added is
    // called, because the event counts what is standing there.
    const auto place = [&](bool in_layout) {
        const int32_t n = item_array.add_item(lamp);
        if (in_layout)
            room_work::list_add(l.items, n);
        else
            first.items->add(&n);
    };
    for (const bool in_layout : {true, false}) {
        SCOPED_TRACE(in_layout ? "in the layout" : "on the first floor");
        // Only the opinions are cleared and the lamps stay. The three in the layout must not count
        // towards the first floor, where two lamps still leave the complaint open.
        OpinionList::clear();
        const int32_t where = in_layout ? l.number : 0;
        const int32_t opinions[] = {offer(3, where, 0, 40, 2), offer(4, where, 0, 40, 2),
                                    offer(7, where, 0, 9, 2), offer(8, where, 0, 9, 2)};
        place(in_layout);
        OpinionList::item_added(lamp, firm->number, where, 0);
        for (const int32_t n : opinions)
            EXPECT_FALSE(OpinionList::get(n)->resolved()) << "one lamp";
        place(in_layout);
        OpinionList::item_added(lamp, firm->number, where, 0);
        // Two lamps against a value of 2 settle the complaint in a layout, while on the first
        // floor it takes a third.
        for (const int32_t n : opinions)
            EXPECT_EQ(OpinionList::get(n)->resolved(), in_layout) << "two lamps";
        place(in_layout);
        OpinionList::item_added(lamp, firm->number, where, 0);
        for (const int32_t n : opinions)
            EXPECT_TRUE(OpinionList::get(n)->resolved()) << "three lamps";
    }
}

TEST_F(OpinionTest, QualityOpinionsAreRemediedByABetterItemButNeverByASet)
{
    // Complaints of poor lamps (type 40, class 9) below quality 3 in a
    // layout: by type (1, 2) and by class (5, 6).
    items.pad_types(40);
    ItemDef& lamp = items.add_def("LAMP", 9, 40);
    Layout& l = layout(*firm, 2, 1);
    for (const int32_t type : {1, 2, 5, 6})
        text(type, type >= 5 ? 9 : 0, type >= 5 ? 0 : 40, 2, 0, "poor %1");
    // A set of the same type and class.
    std::vector<ItemSetRow> sets(1);
    // The set matches the complaints in both type and class, so only its lack of a quality keeps
    // it from remedying them.
    sets[0].head.number = 1;
    sets[0].type_id = 40;
    sets[0].class_id = 9;
    item_set_res.records = reinterpret_cast<uint8_t*>(sets.data());
    item_set_res.count = 1;
    // Quality 3 equals the value complained of and changes nothing; quality 4 lies above it and
    // remedies all four. The list is cleared in between, so each round starts with fresh opinions.
    for (const int32_t quality : {3, 4}) {
        SCOPED_TRACE(quality);
        OpinionList::clear();
        const int32_t opinions[] = {offer(1, l.number, 0, 40, 3), offer(2, l.number, 0, 40, 3),
                                    offer(5, l.number, 0, 9, 3), offer(6, l.number, 0, 9, 3)};
        for (const int32_t n : opinions)
            ASSERT_NE(n, 0);
        OpinionList::set_added(1, firm->number, l.number, 0);
        for (const int32_t n : opinions)
            EXPECT_FALSE(OpinionList::get(n)->resolved()) << "a set has no quality";
        // The definition is changed in place and no lamp is put into the layout, so the event
        // judges the item by its definition.
        lamp.quality = quality;
        OpinionList::item_added(lamp.head.number, firm->number, l.number, 0);
        for (const int32_t n : opinions)
            EXPECT_EQ(OpinionList::get(n)->resolved(), quality > 3) << "above the value only";
    }
    // The set rows are local to this test, so the shared table must let go of them.
    item_set_res.records = nullptr;
    item_set_res.count = 0;
}

TEST_F(OpinionTest, TypeFourteenIsNeverRemediedByAnEvent)
{
    Layout& l = layout(*firm, 2, 1);
    const int32_t n = offer(14, l.number, 0, 2, 1);
    // Each event is given the opinion's own layout or code, or a value that would beat its 1, so a
    // mismatch in the arguments cannot be what leaves it standing.
    OpinionList::item_added(1, firm->number, l.number, 0);
    OpinionList::set_added(1, firm->number, l.number, 0);
    OpinionList::room_added(2, firm->number);
    OpinionList::layout_resized(l.number, firm->number);
    OpinionList::area_added(2, firm->number, l.number);
    OpinionList::service_opened(2);
    OpinionList::on_service_level(l.number, 2, 100);
    OpinionList::on_price_changed(l.number, 2, 0);
    OpinionList::on_staff_added(l.number, 100);
    OpinionList::on_staff_added_b(l.number, 100);
    OpinionList::on_training(4, 100.0f);
    OpinionList::guest_moved(2);
    OpinionList::wish_granted(2, 1);
    OpinionList::on_menu_changed(l.number, 2);
    EXPECT_FALSE(OpinionList::get(n)->resolved());
    // Removing the layout is different: the opinion is then about something that no longer exists,
    // so even this type is marked as resolved.
    OpinionList::on_layout_removed(l.number);
    EXPECT_TRUE(OpinionList::get(n)->resolved()) << "its layout going takes it";
}

TEST_F(OpinionTest, TrainingRemediesSkillOpinionsOfALayoutOnlyForJobKindFour)
{
    Layout& l = layout(*firm, 2, 1);
    const int32_t in_layout = offer(24, l.number, 0, 9, 40);
    const int32_t firm_level = offer(30, 0, 0, 9, 40);
    // Job kind 3 is ignored however high the skill: 90 is far above the 40 complained of.
    OpinionList::on_training(3, 90.0f);
    EXPECT_FALSE(OpinionList::get(in_layout)->resolved());
    OpinionList::on_training(4, 40.0f);
    EXPECT_FALSE(OpinionList::get(in_layout)->resolved()) << "above the value, not equal";
    OpinionList::on_training(4, 40.5f);
    EXPECT_TRUE(OpinionList::get(in_layout)->resolved());
    // The firm-level opinion has the same code and value but no layout, and training does not
    // touch it.
    EXPECT_FALSE(OpinionList::get(firm_level)->resolved());
}

TEST_F(OpinionTest, AreasRemedyByTheirCountAndBySizeAgainstTheKindsMinimumSide)
{
    // Room kind 5 with a minimum side of 3.
    std::vector<RoomRow> rooms(6);
    // Every room kind may stand in any parent, so the outcome rests on counts and sizes alone.
    // Index 4 is kind 5, the one with the minimum side.
    for (size_t k = 0; k < rooms.size(); ++k) {
        rooms[k] = RoomRow{};
        rooms[k].head.number = static_cast<uint16_t>(k + 1);
        rooms[k].parent_count = 1;
        rooms[k].parents[0] = RoomRow::parent_any;
    }
    rooms[4].min_size = 3;
    room_res.records = reinterpret_cast<uint8_t*>(rooms.data());
    room_res.count = static_cast<int32_t>(rooms.size());
    Layout& l = layout(*firm, 2, 1);
    // The corners are inclusive, so a side of 2 runs from 0 to 1. The area is also entered in the
    // layout's own list, since setting its layout number does not do that.
    auto area = [&](int32_t kind, int32_t side) -> LayoutArea& {
        LayoutArea& a = *layout_area_list.get(layout_area_list.add_new());
        a.kind = kind;
        a.layout = l.number;
        a.set_rect(0, 0, side - 1, side - 1);
        l.add_area_number(a.number);
        return a;
    };
    LayoutArea& small = area(5, 2);
    text(11, 0, 0, 2, 5, "too few %2s in the %1s");
    // Complains that one area of kind 5 is too few. The single area there now does not settle it,
    // but a second one does.
    const int32_t too_few = offer(11, l.number, 0, 5, 1);
    const int32_t too_small = offer(12, l.number, small.number, 5, 0);
    ASSERT_NE(too_few, 0);
    ASSERT_NE(too_small, 0);
    OpinionList::area_added(5, firm->number, l.number);
    EXPECT_FALSE(OpinionList::get(too_few)->resolved()) << "one area is not more than one";
    area(5, 2);
    OpinionList::area_added(5, firm->number, l.number);
    EXPECT_TRUE(OpinionList::get(too_few)->resolved());
    small.set_rect(0, 0, 2, 2); // 9 cells: not more than 3 x 3
    OpinionList::area_moved(small.number, firm->number);
    EXPECT_FALSE(OpinionList::get(too_small)->resolved());
    // Columns 0 to 3 and rows 0 to 2 make 12 cells, more than the 9 of the minimum square. The
    // shorter side is still 3, so it is the number of cells that decides.
    small.set_rect(0, 0, 3, 2);
    OpinionList::area_moved(small.number, firm->number);
    EXPECT_TRUE(OpinionList::get(too_small)->resolved());
    room_res.records = nullptr, room_res.count = 0;
}

// ---- the saved image

TEST_F(OpinionTest, TheListRoundTripsByteExactAndRefusesBadImages)
{
    offer(14, 0, 0, 1, 7);
    const int32_t gone = offer(14, 0, 0, 2, 8);
    offer(15, 0, 0, 3, 9);
    // Leaves a hole at number 2, so the image has to carry an empty slot and keep number 3 in its
    // place.
    OpinionList::remove(gone);
    // A count in progress has to survive the round trip, or a remedied opinion would start its
    // wait again after loading.
    OpinionList::get(3)->expiry = 12;
    auto write = [&](const std::string& name) {
        File f;
        EXPECT_TRUE(f.create((dir / name).c_str(), 0, 0));
        EXPECT_TRUE(OpinionList::save(f));
        f.close();
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = write("a.bin");
    File f;
    ASSERT_TRUE(f.open((dir / "a.bin").c_str(), 0, 0));
    ASSERT_TRUE(OpinionList::load(f));
    f.close();
    EXPECT_EQ(live(), 2);
    EXPECT_EQ(OpinionList::get(3)->expiry, 12);
    // Saving what was just loaded must reproduce the first image byte for byte, the empty slot
    // included.
    EXPECT_EQ(write("b.bin"), first);
    EXPECT_EQ(offer(14, 0, 0, 1, 0), 1) << "the loaded opinions merge";

    // Offsets of the first image: slot count 4, marker 4, then type at 8 and
    // category at 12.
    for (const auto& [at, value] :
         {std::pair{8, 35}, std::pair{8, 0}, std::pair{12, int32_t{'X'}}}) {
        // Each round damages one field in a fresh copy. Types 35 and 0 lie just outside 1 to 34,
        // and X is neither of the categories C and N.
        std::string bad = first;
        std::memcpy(bad.data() + at, &value, 4);
        dir.write("bad.bin", bad);
        File g;
        ASSERT_TRUE(g.open((dir / "bad.bin").c_str(), 0, 0));
        EXPECT_FALSE(OpinionList::load(g)) << at << " " << value;
        // A refusal must also leave its reason behind, not just return false.
        EXPECT_STRNE(saved_image::last_refusal(), "");
    }
}

// ---- texts

TEST_F(OpinionTest, TextsByTypeAndTheFlagOfMissingRows)
{
    Layout& l = layout(*firm, 2, 1);
    text(9, 0, 0, 2, 0, "no %1");
    // The flag goes in as 1 and comes back as 0 when an opinion of that kind must not stand
    // without a text row. For type 9 this depends on the code: 3 without a row clears it, 0 does
    // not.
    const struct
    {
        int32_t type, layout, code;
        int32_t flag;
    } cases[] = {
        {9, 0, 2, 1},                                      // a row
        {9, 0, 3, 0},                                      // none, a code
        {9, 0, 0, 1},                                      // none, no code: logged and kept
        {10, 0, 3, 1},                                     // none: nothing more
        {12, 0, 3, 1},       {16, 0, 3, 1}, {15, 0, 3, 1}, // never looks
        {18, 0, 3, 1},       {3, 0, 3, 0},                 // items always need a row
        {7, l.number, 3, 0},
    };
    for (const auto& c : cases) {
        Opinion o{};
        o.set(c.type, firm->number, c.layout, 0, c.code, 0);
        int32_t flag = 1;
        o.format(flag);
        EXPECT_EQ(flag, c.flag) << c.type << " " << c.code;
    }
    // Code 999 names no existing room. The count in the default text then falls back to 1, so the
    // text still reads properly.
    Opinion staff{};
    staff.set(24, firm->number, 0, 0, 999, 0);
    EXPECT_STREQ(staff.format_text(), "D24 1") << "a room gone counts 1";
}

// ---- the log

class OpinionLogTest : public OpinionTest
{
protected:
    // Reads the file back as a whole. The log is closed first, so that what was written has
    // reached the file.
    std::string log() const
    {
        std::ifstream in(dir / "opinion.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Counts occurrences of the text, not complete lines. Passing the line break along makes the
    // end exact: L1 with its break does not match L10.
    static int32_t lines_of(const std::string& s, const std::string& line)
    {
        int32_t c = 0;
        for (size_t at = s.find(line); at != std::string::npos; at = s.find(line, at + 1))
            ++c;
        return c;
    }
};

TEST_F(OpinionLogTest, TextsTakeTheirPlaceKeyByTypeAndNameWhatTheyAreAbout)
{
    // Room kinds 1 to 6, kind k coded "ROOMk" and shown as "room k"; item
    // type 2 "TYPE2" shown as "lamp"; item class 9 "CLASS9" shown as "chairs".
    std::vector<RoomRow> rooms(6);
    for (size_t k = 0; k < rooms.size(); ++k) {
        rooms[k] = RoomRow{};
        rooms[k].head.number = static_cast<uint16_t>(k + 1);
        std::snprintf(rooms[k].head.name, sizeof rooms[k].head.name, "ROOM%zu", k + 1);
        std::snprintf(rooms[k].key, sizeof rooms[k].key, "room %zu", k + 1);
    }
    room_res.records = reinterpret_cast<uint8_t*>(rooms.data());
    room_res.count = static_cast<int32_t>(rooms.size());
    items.pad_types(1);
    std::snprintf(items.add_type(9).sort_name, sizeof ItemTypeRow::sort_name, "lamp");
    std::vector<ItemClassRow> class_rows(9);
    for (size_t i = 0; i < class_rows.size(); ++i) {
        class_rows[i] = ItemClassRow{};
        class_rows[i].head.number = static_cast<uint16_t>(i + 1);
        std::snprintf(class_rows[i].head.name, sizeof class_rows[i].head.name, "CLASS%zu", i + 1);
    }
    std::snprintf(class_rows[8].display_lower, sizeof class_rows[8].display_lower, "chairs");
    ItemClassRes classes;
    classes.records = reinterpret_cast<uint8_t*>(class_rows.data());
    classes.count = static_cast<int32_t>(class_rows.size());
    item_res.item_class = &classes;
    const Layout& bar = layout(*firm, 4, 1);
    // Items on the first floor look for "GROUND"; rooms wanted there for 0.
    text(3, 0, 2, OpinionNRecord::place_ground, 0, "no %1s in the %2s");
    text(7, 9, 0, 4, 0, "too few %1s in the %2s");
    text(11, 0, 0, 0, 5, "the %1s wants a %2s");
    text(11, 0, 0, OpinionNRecord::place_ground, 6, "never found");
    text(9, 0, 0, 5, 0, "no %1s at all");
    // The bar is kind 4, so type 7 finds its row there, while type 3 has a row for the ground only
    // and is refused in the bar. Type 11 without a layout looks under place 0, so the row for kind
    // 6 under the ground key does not help it. Type 9 takes its place key from the code: 5 has a
    // row and 3 has none.
    const struct
    {
        int32_t type, layout, code;
        const char* text;
        int32_t flag;
    } cases[] = {
        {3, 0, 2, "no lamp in the ", 1},
        {3, bar.number, 2, nullptr, 0},
        {7, bar.number, 9, "too few chairs in the room 4", 1},
        {11, 0, 5, "the  wants a room 5", 1},
        {11, 0, 6, nullptr, 0},
        {11, bar.number, 5, nullptr, 0},
        {9, 0, 5, "no room 5 at all", 1},
        {9, 0, 3, nullptr, 0},
        {30, 0, 999, "D30 1", 1},
        {34, 0, 999, "D34 1", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << c.type << " code " << c.code << " layout " << c.layout);
        Opinion o{};
        o.set(c.type, firm->number, c.layout, 0, c.code, 0);
        int32_t flag = 1;
        const char* t = o.format(flag);
        // A null expectation leaves the returned text unchecked, and only the flag is compared.
        if (c.text) // else the type's default
            EXPECT_STREQ(t, c.text);
        EXPECT_EQ(flag, c.flag);
    }
    OpinionList::close_log();
    const std::string s = log();
    EXPECT_EQ(lines_of(s, "(Opinion:OP3)-(Item:TYPE2)-(Room:ROOM4)\n"), 1);
    // Without a layout there is no room code to print, and the line says Floor instead. The area
    // wanted is still named by its code.
    EXPECT_EQ(lines_of(s, "(Opinion:OP11)-(Room:Floor)-(RoomArea:ROOM6)\n"), 1);
    EXPECT_EQ(lines_of(s, "(Opinion:OP11)-(Room:ROOM4)-(RoomArea:ROOM5)\n"), 1);
    EXPECT_EQ(lines_of(s, "(Opinion:OP9)-(Room:ROOM3)\n"), 1);
    // Four lookups failed, and the total must match them: types 30 and 34 use their default texts
    // without leaving a line.
    EXPECT_EQ(lines_of(s, "(Opinion:"), 4) << "found texts are not logged";
    item_res.item_class = nullptr;
    classes.records = nullptr; // the test's own
    classes.count = 0;
    room_res.records = nullptr;
    room_res.count = 0;
}

TEST_F(OpinionLogTest, ALineIsWrittenOnceWhileAmongTheLastEight)
{
    EXPECT_EQ(OpinionList::write_log("L0\n"), 1);
    EXPECT_EQ(OpinionList::write_log("L0\n"), 0);
    // With L0 these seven make eight remembered lines, so the memory is exactly full.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(OpinionList::write_log(("L" + std::to_string(i) + "\n").c_str()), 1);
    EXPECT_EQ(OpinionList::write_log("L0\n"), 0) << "seen again: the most recent now";
    // L0 was refreshed by the call before, which makes L1 the oldest. That is why L0 stays silent
    // below and L1 is written a second time.
    EXPECT_EQ(OpinionList::write_log("L8\n"), 1) << "drops L1, the oldest";
    EXPECT_EQ(OpinionList::write_log("L0\n"), 0);
    EXPECT_EQ(OpinionList::write_log("L1\n"), 1);
    OpinionList::close_log();
    const std::string s = log();
    EXPECT_EQ(s.rfind("------ ", 0), 0u) << "a dated header first";
    EXPECT_EQ(lines_of(s, "L0\n"), 1);
    EXPECT_EQ(lines_of(s, "L1\n"), 2);
    EXPECT_EQ(lines_of(s, "------ "), 1);
}

TEST_F(OpinionLogTest, TheMemoryOutlivesAGameAndEachOpeningWritesAHeader)
{
    EXPECT_EQ(OpinionList::write_log("A\n"), 1);
    // Clearing the list closes the log but keeps the remembered lines. A stays suppressed, and
    // writing B opens the file again, which adds the second header.
    OpinionList::clear();
    EXPECT_EQ(OpinionList::write_log("A\n"), 0);
    EXPECT_EQ(OpinionList::write_log("B\n"), 1);
    OpinionList::close_log();
    EXPECT_EQ(lines_of(log(), "------ "), 2);
}

TEST_F(OpinionLogTest, ALogAtTheLimitIsAppendedToAndOneBytePastItStartsAgain)
{
    for (const auto& [size, kept] :
         {std::pair{OpinionList::log_limit, true}, std::pair{OpinionList::log_limit + 1, false}}) {
        OpinionList::close_log();
        // Both rounds write the same line, which would be suppressed in the second if the memory
        // were kept.
        OpinionList::forget_log_lines();
        std::filesystem::remove(dir / "opinion.txt");
        dir.write("opinion.txt", "OLD\n");
        // Brings the file to the exact size wanted; the bytes added behind OLD are zeros.
        std::filesystem::resize_file(dir / "opinion.txt", static_cast<uintmax_t>(size));
        EXPECT_EQ(OpinionList::write_log("NEW\n"), 1);
        OpinionList::close_log();
        const auto now = std::filesystem::file_size(dir / "opinion.txt");
        if (kept) {
            EXPECT_GT(now, static_cast<uintmax_t>(size));
        } else {
            // Only the new header and one short line remain, so the old content is gone and not
            // just cut down to the limit.
            EXPECT_LT(now, 100u);
            std::ifstream in(dir / "opinion.txt", std::ios::binary);
            std::string head;
            std::getline(in, head);
            EXPECT_EQ(head.rfind("------ ", 0), 0u);
        }
    }
    std::filesystem::remove(dir / "opinion.txt");
}

TEST_F(OpinionLogTest, AFolderThatCannotBeWrittenIsSilentAndTheLineRemembered)
{
    // A folder with the log's name makes every attempt to open the file fail. The call then
    // returns 0 and the caller carries on.
    std::filesystem::create_directory(dir / "opinion.txt"); // nothing can open it as a file
    EXPECT_EQ(OpinionList::write_log("X\n"), 0);
    EXPECT_EQ(OpinionList::write_log("X\n"), 0);
}

} // namespace
