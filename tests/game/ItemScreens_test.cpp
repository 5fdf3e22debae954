// Televisions and the screens of item class 53: the channel a room gets,
// following the firm's hours, script commands, the lit screen and its
// textures, and the saved blocks.
#include "ItemPlaceFixture.h"
#include "ItemSaveFile.h"
#include "TableBuild.h"

#include "items/ItemLeisure.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "firms/FirmList.h"
#include "ilib/ArchiveBytes.h"
#include "tables/InteractionScriptRes.h"
#include "tables/TmChangeRes.h"

#include "support/TestFirm.h"

#include "world/WorldView.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

using item_place_test::ItemPlaceFixture;

// Checks which channel a television picks, when it follows a firm's opening hours, and how
// televisions and class 53 items light their screens, save and load. ScreenTest places items on a
// fixture floor with a test firm, drives them through switches, refreshes and script commands, and
// reads the channel, flags or actor state back. Channel 0 is off and 1 to 6 are programmes, in the
// order of the entries in the texture test. Actors in these tests are locals, so items are
// detached from them before they go out of scope.
constexpr int32_t tv_type = 51;

class ScreenTest : public ItemPlaceFixture
{
protected:
    int32_t tv_def = 0;
    int32_t firm_number = 0;
    Firm* firm = nullptr;

    void SetUp() override
    {
        ItemPlaceFixture::SetUp();
        tv_def = add_def(15, tv_type);
        // The firm is known by the number append returns; tests put that number in floor->firm to
        // give the floor an owner.
        firm_number = firm_list.append(new Firm());
        firm = firm_list.get(firm_number);
    }
    // The floor on show, the firm list and the test firm rows are shared between tests, so they
    // are put back here.
    void TearDown() override
    {
        world_view.focus_floor = 0;
        ItemPlaceFixture::TearDown();
        firm_list.clear();
        clear_test_firm_rows();
    }

    // A television in a room of that kind, or in an area of that kind.
    ItemTv& tv_in_room(int32_t room_kind, int32_t area_kind = -1)
    {
        // An area_kind of -1 means no area at all, while 0 makes a real area of kind 0. The two
        // give different channels, so they must not be merged.
        Room& r = add_room(0, 0, 20, 20);
        r.type_code = static_cast<uint8_t>(room_kind);
        int32_t area = 0;
        if (area_kind >= 0) {
            area = 5;
            add_test_area(r, area, 0, 0, 5, 5, area_kind);
        }
        // The reference cast throws if the definition made some other class, which fails the test
        // at once.
        return dynamic_cast<ItemTv&>(place_at(tv_def, 2, 2, 0.0f, &r, area));
    }
    ItemTv& tv_without_room() { return dynamic_cast<ItemTv&>(place_at(tv_def, 40, 40)); }
};

TEST_F(ScreenTest, ChannelSuitsTheRoom)
{
    // Kind 99 stands for rooms without a rule and gets channel 5. A room of kind 7 alone gives 6,
    // but with an area of kind 22 gives 1, and with an area of kind 0 falls to 5 instead of going
    // back to the room's 6.
    struct Case
    {
        int32_t room_kind, area_kind, channel;
    } cases[] = {
        {7, -1, 6}, {3, -1, 1}, {5, -1, 1}, {6, -1, 4}, {30, -1, 4}, {2, -1, 5}, {99, -1, 5},
        {7, 22, 1}, {7, 32, 1}, {3, 6, 4},  {4, 33, 5}, {7, 0, 5}, // the area decides, even with
                                                                   // kind 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room_kind << "/" << c.area_kind);
        ItemTv& tv = tv_in_room(c.room_kind, c.area_kind);
        tv.switch_on();
        EXPECT_EQ(tv.channel, c.channel);
    }
}

TEST_F(ScreenTest, WithoutARoomTheFloorsFirmDecides)
{
    // The firm's type class serves as the room kind: 7 gives kind 7 and channel 6. Class 0 gives
    // -3 on the ground level and -2 on the other, and both end at channel 5.
    floor->firm = firm_number;
    struct Case
    {
        int32_t type_class;
        uint8_t floor_kind;
        int32_t kind, channel;
    } cases[] = {{7, 0, 7, 6}, {6, 1, 6, 4}, {0, 1, -3, 5}, {0, 0, -2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type_class << "/" << int(c.floor_kind));
        set_test_firm_type(*firm, 2, c.type_class);
        floor->level = c.floor_kind == 1 ? 1 : 2; // level 1 is the ground
        ItemTv& tv = tv_without_room();
        EXPECT_EQ(tv.room_kind(), c.kind);
        tv.switch_on();
        EXPECT_EQ(tv.channel, c.channel);
    }
    // The level is still 2 from the last case, so this covers a floor without a firm above the
    // ground.
    floor->firm = 0; // no firm at all
    EXPECT_EQ(tv_without_room().room_kind(), -2);
}

TEST_F(ScreenTest, BusinessRoomsShowSportsOrFinancialNews)
{
    for (int32_t kind : {1, 15, 16}) {
        SCOPED_TRACE(kind);
        ItemTv& tv = tv_in_room(kind);
        std::set<int32_t> seen;
        // The choice between the two channels varies from call to call, so it is repeated until
        // missing one is practically impossible. Comparing the whole set also shows that no third
        // channel turns up.
        for (int i = 0; i < 200; ++i) {
            tv.switch_on();
            seen.insert(tv.channel);
        }
        EXPECT_EQ(seen, (std::set<int32_t>{1, 2}));
    }
}

TEST_F(ScreenTest, ServiceRoomsFollowTheirFirmsHours)
{
    // Following needs both the floor's firm and that floor being the one on show.
    floor->firm = firm_number;
    world_view.focus_floor = floor_number;
    struct Case
    {
        // Here too the area overrides the room: kind 7 does not follow alone but does with area
        // 22, and kind 4 follows alone but not with area 30.
        int32_t room_kind, area_kind;
        bool follows;
    } cases[] = {
        {3, -1, true}, {4, -1, true}, {6, -1, true}, {2, -1, false}, {7, -1, false},
        {7, 22, true}, {7, 29, true}, {7, 32, true}, {4, 30, false}, {7, 21, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.room_kind << "/" << c.area_kind);
        ItemTv& tv = tv_in_room(c.room_kind, c.area_kind);
        firm->state = Firm::state_open;
        // A new television is off, so a channel here can only come from the refresh.
        tv.refresh_attachments();
        EXPECT_EQ(tv.channel != 0, c.follows);
        // A channel set by hand tells the two apart once the firm closes: a follower is switched
        // off, the others keep 3.
        tv.set_channel(3, true);
        firm->state = 0;
        tv.refresh_attachments();
        EXPECT_EQ(tv.channel, c.follows ? 0 : 3);
    }

    // Another floor shown, or none: nothing follows.
    ItemTv& tv = tv_in_room(4);
    // The firm is open, so only the floor on show keeps the set off.
    firm->state = Firm::state_open;
    world_view.focus_floor = 0;
    tv.refresh_attachments();
    EXPECT_EQ(tv.channel, 0);
    // Outside a room a television never follows.
    world_view.focus_floor = floor_number;
    ItemTv& loose = tv_without_room();
    loose.refresh_attachments();
    EXPECT_EQ(loose.channel, 0);
}

TEST_F(ScreenTest, ScriptSwitchesAndUnknownChannelsAreRefused)
{
    ItemTv& tv = tv_in_room(15);
    // Only zero or not zero matters in the first byte. The 7 is no channel number; it just means
    // on, and the room picks the channel.
    const uint8_t off[2] = {0, 0};
    const uint8_t on[2] = {7, 0};
    tv.script_command(9, on);
    EXPECT_NE(tv.channel, 0);
    // Switching on again chooses afresh.
    std::set<int32_t> seen;
    for (int i = 0; i < 100; ++i) {
        tv.script_command(1, on);
        seen.insert(tv.channel);
    }
    EXPECT_EQ(seen.size(), 2u);
    tv.script_command(1, off);
    EXPECT_EQ(tv.channel, 0);
    // Null data is accepted, and a set that is off stays off.
    tv.script_command(1, nullptr);
    EXPECT_EQ(tv.channel, 0);

    // Channels 7 and -1 lie outside 0 to 6 and are refused, leaving the 4 in place, while
    // refresh_children switches the set off.
    tv.set_channel(4, false);
    tv.set_channel(7, true);
    tv.set_channel(-1, true);
    EXPECT_EQ(tv.channel, 4);
    tv.refresh_children();
    EXPECT_EQ(tv.channel, 0);

    tv.add_viewer(), tv.add_viewer(), tv.remove_viewer();
    EXPECT_EQ(tv.viewers, 1);
}

// An actor that keeps what its screen switches were set to.
class ScreenActor
{
public:
    Plane plane;
    Actor actor;
    ScreenActor()
    {
        plane.init(0, 0, 1, 1);
        actor.multi_part = 1;
        actor.main_plane = &plane;
    }
    // The plane belongs to this class, so the actor lets go of it before either is destroyed.
    ~ScreenActor() { actor.main_plane = nullptr; }
    // Lit needs both groups on and at full level; dark looks at the two switches alone, whatever
    // levels remain.
    bool lit() const
    {
        return actor.group_a_on == 1 && actor.group_b_on == 1 && actor.group_a_alpha == 255 &&
               actor.group_b_level == 255;
    }
    bool dark() const { return actor.group_a_on == 0 && actor.group_b_on == 0; }
};

TEST_F(ScreenTest, ScreenIsLitOnEveryChannelButOff)
{
    ItemTv& tv = tv_in_room(7);
    ScreenActor screen;
    tv.actor = &screen.actor;
    tv.set_channel(2, true);
    EXPECT_TRUE(screen.lit());
    tv.set_channel(0, true);
    EXPECT_TRUE(screen.dark());
    // With false the channel is stored but the screen left as it was; the next refresh brings it
    // up to date. A room of kind 7 does not follow hours, so that refresh keeps the 5.
    tv.set_channel(5, false); // not shown yet
    EXPECT_TRUE(screen.dark());
    tv.refresh_attachments();
    EXPECT_TRUE(screen.lit());
    // The placed television outlives this test's local actor, so its pointer is cleared.
    tv.actor = nullptr;
}

TEST_F(ScreenTest, Class53FlagsAndTheirRecordBits)
{
    const int32_t def = add_def(53, 200);
    auto& item = dynamic_cast<ItemClass53&>(place_at(def, 3, 3));
    struct Command
    {
        uint8_t code, which, value;
        // The steps run on one item and build on each other. Command 2 sets flag 1 or 2 to the
        // value as given; command 3 and flag 3 change nothing. Bit 0x01 stands for flag1 and 0x10
        // for any nonzero flag2, so flags 1 and 5 give 0x11, and clearing flag1 leaves 0x10.
        uint8_t flag1, flag2, bits;
    } steps[] = {
        {2, 1, 1, 1, 0, 0x01}, {2, 2, 5, 1, 5, 0x11}, {3, 1, 0, 1, 5, 0x11},
        {2, 3, 0, 1, 5, 0x11}, {2, 1, 0, 0, 5, 0x10}, {2, 2, 0, 0, 0, 0x00},
    };
    for (const Command& s : steps) {
        SCOPED_TRACE(testing::Message()
                     << int(s.code) << " " << int(s.which) << " " << int(s.value));
        const uint8_t data[2] = {s.which, s.value};
        item.script_command(s.code, data);
        EXPECT_EQ(item.flag1, s.flag1);
        EXPECT_EQ(item.flag2, s.flag2);
        InteractionRef ref{};
        // A filled byte shows that the record is overwritten, not merged: 0xEE would otherwise
        // leave bits behind.
        ref.item_states[0] = 0xEE;
        item.store_pick_mask(&ref);
        EXPECT_EQ(ref.item_states[0], s.bits);
    }

    // While flag2 is set the default animation does not replace the running one. Once
    // refresh_children has cleared the flag, it does.
    item.play_anim("Talk", 0, false);
    item.flag2 = 1;
    item.play_default_anim();
    EXPECT_STREQ(item.anim_name.get(), "Talk");
    item.refresh_children();
    EXPECT_EQ(item.flag2, 0);
    item.play_default_anim();
    EXPECT_STREQ(item.anim_name.get(), "default");
}

TEST_F(ScreenTest, Class53LightsItselfAndItsScreenPickables)
{
    const int32_t def = add_def(53, 200);
    const int32_t screen_def = add_def(0, 0);
    const int32_t plain_def = add_def(0, 0);
    // The texture change in the definition's row marks a pickable as a screen; the plain
    // definition has none, so its actor stays dark.
    item_res.row(screen_def)->texture_change = 1;
    auto& item = dynamic_cast<ItemClass53&>(place_at(def, 3, 3));
    Item& with_screen = place_at(screen_def, 4, 4);
    Item& without = place_at(plain_def, 5, 5);
    ScreenActor own, a, b;
    item.actor = &own.actor;
    with_screen.actor = &a.actor;
    without.actor = &b.actor;
    // The count must match the array's length. The third entry names no item and has to be passed
    // over.
    item.pickable_count = 3;
    item.pickables = std::make_unique<PickableEntry[]>(3);
    item.pickables[0].item = with_screen.number;
    item.pickables[1].item = without.number;
    item.pickables[2].item = 9999; // gone

    item.refresh_attachments();
    EXPECT_TRUE(own.lit());
    EXPECT_TRUE(a.lit());
    EXPECT_TRUE(b.dark());

    item.actor = with_screen.actor = without.actor = nullptr;
    // Array and count are cleared together so that the count never describes an array that is
    // gone.
    item.pickables.reset();
    item.pickable_count = 0;
}

class ScreenSaveTest : public ScreenTest
{
protected:
    ItemSaveFile file{"SCREEN.SAV"};
};

TEST_F(ScreenSaveTest, BlocksRoundTripAndAnUnknownChannelLoadsOff)
{
    ItemTv& tv = tv_in_room(7);
    // The fields are set directly, since set_channel would refuse the 9 saved further down.
    tv.channel = 6, tv.viewers = 3;
    file.write(tv);
    ItemTv back;
    ASSERT_EQ(file.read(back), 1);
    EXPECT_EQ(back.channel, 6);
    EXPECT_EQ(back.viewers, 3);

    tv.channel = 9;
    file.write(tv);
    ItemTv odd;
    ASSERT_EQ(file.read(odd), 1);
    // Only the bad channel is replaced; the viewers saved with it still load.
    EXPECT_EQ(odd.channel, 0);
    EXPECT_EQ(odd.viewers, 3);

    ItemClass53 screen;
    screen.flag1 = 1, screen.flag2 = 2;
    file.write(screen);
    ItemClass53 screen_back;
    ASSERT_EQ(file.read(screen_back), 1);
    EXPECT_EQ(screen_back.flag1, 1);
    EXPECT_EQ(screen_back.flag2, 2);

    // A plain item's save lacks what these classes add, so loading it reports 0, and the
    // television keeps the channel it had.
    Item plain;
    file.write(plain);
    EXPECT_EQ(file.read(back), 0);
    EXPECT_EQ(back.channel, 6);
    EXPECT_EQ(file.read(screen_back), 0);
}

class ScreenTextureTest : public test_tables::InstallFolderTest
{
protected:
    // The texture of a channel's entry.
    static std::string name_of(const char* entry)
    {
        std::string n = "tv_";
        for (const char* p = entry; *p; ++p) {
            // The cast to unsigned char is needed because tolower is undefined for negative
            // character values. "Sports" becomes "tv_sports".
            n += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        }
        return n;
    }
};

TEST_F(ScreenTextureTest, ChannelsAndTheLitScreenPickTheirEntries)
{
    std::string text = "Code TV\r\nChangeNumber 1 MaterialID 1\r\n";
    // The order matters: entries 0 to 6 match the channel numbers, and entry 7 is the lit screen
    // of a class 53 item.
    const char* entries[] = {"Off",          "Sports",   "Financial", "Animal",
                             "Presentation", "Explorer", "Game",      "On"};
    for (const char* e : entries) {
        text += std::string("ChangeCode ") + e + " TextureType Bitmap TextureName " + name_of(e) +
                " ChangeCodeEnd\r\n";
    }
    text += "ChangeNumberEnd\r\nEnd\r\n";
    dir.write("RESOURCE/tmchange.res", archive_bytes::reslx({{"TV.TXT", text}}));
    build_and_reload({&tm_change_res});
    std::vector<TextureBasic*> textures;
    for (const char* e : entries) {
        // The textures carry the names used in the table text, so each entry can be matched to its
        // texture by name.
        textures.push_back(texture_mgr.create_basic());
        textures.back()->set_name(name_of(e).c_str());
    }
    // The table is filled by hand with one row, which becomes definition 1, the number both items
    // below use.
    item_res.loaded = 1;
    reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0))->texture_change =
        tm_change_res.find("TV");

    Plane plane;
    plane.init(0, 0, 1, 1);
    Actor actor;
    actor.main_plane = &plane;
    {
        ItemTv tv;
        tv.def_number = 1;
        tv.actor = &actor;
        for (int32_t c = 0; c < 7; ++c) {
            SCOPED_TRACE(c);
            tv.set_channel(c, true);
            EXPECT_EQ(plane.materials[0].textures[0], textures[static_cast<size_t>(c)]);
        }
        tv.actor = nullptr;
        ItemClass53 screen;
        screen.def_number = 1;
        screen.actor = &actor;
        // A class 53 item has no channels; showing its screen picks the "On" entry.
        screen.show_screen();
        EXPECT_EQ(plane.materials[0].textures[0], textures[7]);
        screen.actor = nullptr;
    }
    actor.main_plane = nullptr;
    // The plane still refers to the last texture shown, so it is released before the textures are.
    plane.release();
    for (TextureBasic* t : textures) {
        texture_mgr.release(t);
    }
    item_res.unload();
}

} // namespace
