// The game record as a saved game holds it, its help lines and the
// per-game reset.
#include "flow/Game.h"

#include "ItemListFixture.h"

#include "en2d/DialogResSets.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "support/TestRandom.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The global record restored after each test.
class GameRecord : public testing::Test
{
protected:
    Game saved = game;
    ~GameRecord() override { game = saved; }

    // Gives the image as raw bytes, so a test can address a field by its file offset without
    // relying on the struct's member names.
    static uint8_t* bytes(GameImage& image) { return reinterpret_cast<uint8_t*>(&image); }
};

TEST_F(GameRecord, FieldsLieAtTheirFileOffsetsLittleEndian)
{
    game = Game();
    // Four different bytes show the order as well as the place: the lowest, 4, lands at 2105 and
    // the highest, 1, at 2108. The zeros on both sides show that nothing spills over.
    game.scenario = 0x01020304;
    GameImage image{};
    game.save_image(image);
    const uint8_t* b = bytes(image);
    EXPECT_EQ(std::vector<uint8_t>(b + 2105, b + 2109), std::vector<uint8_t>({4, 3, 2, 1}));
    EXPECT_EQ(b[2104], 0); // the campaign chapter before it
    EXPECT_EQ(b[2109], 0); // the sandbox row after it

    struct Case
    {
        // A goal takes 345 bytes and each list holds eight: 2119 + 8 * 345 = 4879 starts the side
        // goals, and 4879 + 8 * 345 = 7639 is the goal period. The rows with 345 * 7 therefore
        // test the last goal of a list.
        size_t at;
        int32_t value;
        int32_t (*read)();
    } cases[] = {
        {2119, 7, [] { return game.main_goals[0].type; }},
        {2119 + 345 * 7 + 9, 1234, [] { return game.main_goals[7].target; }},
        {4879, 21, [] { return game.side_goals[0].type; }},
        {4879 + 18, 11, [] { return game.side_goals[0].points; }},
        {4879 + 345 * 7 + 13, 44, [] { return game.side_goals[7].param2; }},
        {7639, 12, [] { return game.goal_period; }},
        {7643, 2455198, [] { return game.deadline; }},
        {2111, 3, [] { return game.main_goal_count; }},
        {2115, 1, [] { return game.side_goal_count; }},
        {2056, 30, [] { return game.souvenirs; }},
        {2050, 2, [] { return game.floor_display_mode; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        GameImage in{};
        // Copied bytewise because many of these offsets are odd. The image is zeroed for each
        // case, so the value read back stems from these four bytes.
        std::memcpy(bytes(in) + c.at, &c.value, 4);
        game.load_image(in);
        EXPECT_EQ(c.read(), c.value);
    }
    GameImage in{};
    const float last = 42.5f;
    // The ratings follow the deadline at 7643, so they begin at 7647; the last, index 50, lies at
    // 7647 + 50 * 4 = 7847.
    std::memcpy(bytes(in) + 7847, &last, 4);
    // end_result is one signed byte, so 0xff has to come back as -1, a lost game, and not as 255.
    bytes(in)[2055] = 0xff;
    // The unlocks are single bytes from 2064 on, which puts index 31 at 2095.
    bytes(in)[2064 + 31] = 1;
    game.load_image(in);
    EXPECT_EQ(game.rating_history[Game::rating_weeks - 1], 42.5f);
    EXPECT_EQ(game.end_result, -1);
    EXPECT_EQ(game.room_unlocks[31], 1);
}

TEST_F(GameRecord, AnImageReadAndWrittenBackIsByteIdentical)
{
    // Noise everywhere, also behind the texts' terminators.
    TestRandom random(55);
    GameImage noise{};
    // Random bytes also give the float fields odd bit patterns, NaN among them. Loading and saving
    // must copy bits without tidying values, and the images are compared as memory, since NaN is
    // unequal to itself.
    for (size_t i = 0; i < sizeof noise; ++i)
        bytes(noise)[i] = static_cast<uint8_t>(random.below(256));
    game.load_image(noise);
    GameImage written{};
    game.save_image(written);
    EXPECT_EQ(std::memcmp(&written, &noise, sizeof noise), 0);
}

TEST_F(GameRecord, EveryHelpTextEmptiesTheSecondLine)
{
    // The repeated text shows that setting an unchanged line still empties the second one. Null is
    // accepted and acts like the empty text.
    const char* texts[] = {"Too close to the wall", "Too close to the wall", "", nullptr};
    for (const char* t : texts) {
        game.set_help_subtext("Press Escape to cancel");
        GameImage image{};
        game.save_image(image);
        // The first line takes 1024 characters and a terminator, so the second starts at offset
        // 1025. Checking for the P first proves there was something to clear.
        ASSERT_EQ(bytes(image)[1025], 'P');
        game.set_help_text(t);
        game.save_image(image);
        EXPECT_EQ(bytes(image)[1025], 0) << (t ? t : "null");
        EXPECT_STREQ(game.help_text, t ? t : "");
    }
}

TEST_F(GameRecord, HelpLinesAreCutAt1024Characters)
{
    const std::string longer(1500, 'x');
    game.set_help_text(longer.c_str());
    EXPECT_EQ(std::strlen(game.help_text), 1024u);
    // The second line has to be set after the first, because set_help_text would empty it again.
    game.set_help_subtext(longer.c_str());
    EXPECT_EQ(std::strlen(game.help_subtext), 1024u);
    EXPECT_EQ(std::strlen(game.help_text), 1024u); // the first line keeps its text
}

TEST_F(GameRecord, ResetClearsThePerGameFieldsOnly)
{
    GameImage full{};
    // A nonzero byte everywhere makes both outcomes visible: a cleared field reads 0, an untouched
    // one still reads 0x5a. The texts have no terminator now, so they are checked by byte and not
    // as strings.
    std::memset(&full, 0x5a, sizeof full);
    game.load_image(full);
    game.reset();
    // The one field here that reset fills with a starting stock instead of zero.
    EXPECT_EQ(game.souvenirs, 30);
    EXPECT_EQ(game.finished, 0);
    EXPECT_EQ(game.end_result, 0);
    EXPECT_EQ(game.guests_moved, 0);
    EXPECT_EQ(game.sandbox_row, 0);
    EXPECT_EQ(game.wishes_granted, 0);
    for (int i = 0; i < Game::room_kinds; ++i)
        EXPECT_EQ(game.room_unlocks[i], 0);
    for (int i = 0; i < Game::rating_weeks; ++i)
        EXPECT_EQ(game.rating_history[i], 0.0f);
    // Goals, period, deadline, the campaign, the scenario and the help
    // lines stay.
    GameImage after{};
    game.save_image(after);
    // The sandbox row at 2109 is cleared while its neighbours, the scenario from 2105 and the byte
    // at 2110, must survive, so a reset that writes too wide shows up here.
    for (size_t at :
         {size_t(0), size_t(1025), size_t(2100), size_t(2104), size_t(2105), size_t(2110),
          size_t(2111), size_t(2119), size_t(4879), size_t(7639), size_t(7643)})
        EXPECT_EQ(bytes(after)[at], 0x5a) << at;
}

// The build help's sentences, each as its key and what fills it, so a
// test sees which key was taken and how it was filled.
class GameHelp : public GameRecord
{
protected:
    item_test::ItemTables items;
    // Owns the rows that item_set_res points into during a test.
    std::vector<ItemSetRow> sets;
    ItemSetRes* set_table = &item_set_res;

    GameHelp()
    {
        dialog_res_sets.init();
        for (const char* key :
             {"CanAddObjectGeneral", "CanAddObjectSpecial", "CanAddObjectNoRotate",
              "CanAddObjectNoRotateSpecial", "NotFacingAnotherItem", "ItemBeingUsed",
              "ItemBeingUsedInRoom", "RoomBeingUsed", "SubRoomBeingUsed", "ItemOnObjectBeingUsed",
              "ItemOnObjectBeingUsedInRoom"}) {
            // The add-object sentences take the help number.
            const bool number = std::strncmp(key, "CanAdd", 6) == 0;
            // The bars make the filling visible: General with the number 1 reads
            // CanAddObjectGeneral|1|, while the other keys take two strings.
            const std::string text = std::string(key) + (number ? "|%1d|" : "|%1s|%2s");
            dialog_res_sets.texts.collection.add("HELPMESSAGE", key, text.c_str(),
                                                 static_cast<int32_t>(text.size()));
        }
        game = Game();
    }
    ~GameHelp() override
    {
        dialog_res_sets.free();
        // The destructor body runs before the members are destroyed, so the global table lets go
        // of the rows before the vector frees them.
        item_set_res.records = nullptr;
        item_set_res.count = 0;
    }
    // An item record of the class and type id, its type row of that
    // placement letter, special mark and help number.
    int32_t item(int32_t cls, int32_t type, char letter, bool special = false, int number = 0)
    {
        // Type ids start at 1 and index the rows at id - 1. Padding comes before the reference is
        // taken, since growing the table could move the rows.
        items.pad_types(type);
        ItemTypeRow& t = items.types[static_cast<size_t>(type - 1)];
        t.placement = letter;
        t.column79 = special ? 1 : 0;
        t.number = static_cast<uint8_t>(number);
        return items.add_def("ITEM", cls, type).head.number;
    }
};

TEST_F(GameHelp, TheAddObjectHelpTakesItsSentenceByPlacementClassAndType)
{
    // Two questions pick the key: may the item be turned, and is it special. Letters W and D bar
    // turning, as do types 297 and 304 despite their C. Type 12 is special by its mark, class 25
    // under either letter, and type 42 where its neighbour 43 of the same class and letter is not.
    struct Case
    {
        int32_t cls, type;
        char letter;
        bool special;
        const char* text;
    } cases[] = {
        {1, 10, 'C', false, "CanAddObjectGeneral|1|"},
        {15, 11, 'C', false, "CanAddObjectGeneral|1|"},
        {15, 12, 'C', true, "CanAddObjectSpecial|1|"},
        {20, 13, 'O', false, "CanAddObjectSpecial|1|"},
        {97, 14, 'C', false, "CanAddObjectSpecial|1|"},
        {1, 15, 'W', false, "CanAddObjectNoRotate|1|"},
        {1, 16, 'D', false, "CanAddObjectNoRotate|1|"},
        {1, 297, 'C', false, "CanAddObjectNoRotate|1|"},
        {1, 304, 'C', false, "CanAddObjectNoRotate|1|"},
        {13, 42, 'W', false, "CanAddObjectNoRotateSpecial|1|"},
        {13, 43, 'W', false, "CanAddObjectNoRotate|1|"},
        {15, 339, 'S', false, "CanAddObjectNoRotateSpecial|1|"},
        {25, 17, 'W', false, "CanAddObjectNoRotateSpecial|1|"},
        {25, 18, 'C', false, "CanAddObjectSpecial|1|"},
    };
    for (const Case& c : cases) {
        // Each case has its own type id, because item() writes the placement into the row of that
        // type; the id also names the failing case.
        SCOPED_TRACE(c.type);
        game.set_help_subtext("second");
        game.show_add_object_help(1, item(c.cls, c.type, c.letter, c.special));
        EXPECT_STREQ(game.help_text, c.text);
        EXPECT_EQ(game.help_subtext[0], 0);
    }
    // The sentence is filled with one more than the type's help number.
    game.show_add_object_help(1, item(1, 19, 'C', false, 4));
    EXPECT_STREQ(game.help_text, "CanAddObjectGeneral|5|");
    // Item sets: the classes 105..110 are special.
    sets.assign(3, ItemSetRow{});
    for (int i = 0; i < 3; ++i)
        sets[static_cast<size_t>(i)].head.number = static_cast<uint16_t>(i + 1);
    // 104 lies just below the special range, while 105 and 110 are its two ends.
    sets[0].class_id = 104;
    sets[1].class_id = 105;
    sets[2].class_id = 110;
    // The table points straight into the vector's storage, so sets must not grow while it is in
    // use.
    item_set_res.records = reinterpret_cast<uint8_t*>(sets.data());
    item_set_res.count = 3;
    const char* set_texts[] = {"CanAddObjectGeneral|1|", "CanAddObjectSpecial|1|",
                               "CanAddObjectSpecial|1|"};
    for (int n = 1; n <= 3; ++n) {
        game.show_add_object_help(2, n);
        EXPECT_STREQ(game.help_text, set_texts[n - 1]);
    }
    // Other kinds and records that are not there leave the line.
    std::snprintf(game.help_text, sizeof game.help_text, "kept");
    game.show_add_object_help(3, 1);
    game.show_add_object_help(1, 999);
    game.show_add_object_help(2, 9);
    EXPECT_STREQ(game.help_text, "kept");
}

TEST_F(GameHelp, InUseAndFacingHelpTakeTheirKeys)
{
    const char* keys[] = {"ItemBeingUsed",         "ItemBeingUsedInRoom",
                          "RoomBeingUsed",         "SubRoomBeingUsed",
                          "ItemOnObjectBeingUsed", "ItemOnObjectBeingUsedInRoom"};
    // Codes 5 to 10 map to keys[code - 5], so 5 gives ItemBeingUsed and 10
    // ItemOnObjectBeingUsedInRoom. 4 and 11 lie just outside and must leave the line alone. The
    // placeholders are expected unfilled, as this call has no names to put in.
    for (int32_t code = 4; code <= 11; ++code) {
        SCOPED_TRACE(code);
        std::snprintf(game.help_text, sizeof game.help_text, "kept");
        game.show_in_use_help(code);
        const std::string want =
            code >= 5 && code <= 10 ? std::string(keys[code - 5]) + "|%1s|%2s" : "kept";
        EXPECT_EQ(std::string(game.help_text), want);
    }
    // Facing: only the pair of types 113 and 114, each naming the other.
    const int32_t a = item(1, 113, 'C');
    const int32_t b = item(1, 114, 'C');
    const int32_t other = item(1, 115, 'C');
    // Code 4, which show_in_use_help ignores, is the facing message here. The item's own type name
    // fills the first place and its partner's the second, so the order swaps between the two
    // calls.
    game.show_item_help(4, a, 0, 0);
    EXPECT_STREQ(game.help_text, "NotFacingAnotherItem|TYPE113|TYPE114");
    game.show_item_help(4, b, 0, 0);
    EXPECT_STREQ(game.help_text, "NotFacingAnotherItem|TYPE114|TYPE113");
    std::snprintf(game.help_text, sizeof game.help_text, "kept");
    game.show_item_help(4, other, 0, 0);
    EXPECT_STREQ(game.help_text, "kept");
}

} // namespace
