// Paintings, pathway tiles and the screen controllers: the painting's
// height and copied settings, the controller's modes and its screen, the
// relay to a switchable sub-item, the keys each item's texture changes get,
// and the saved blocks.
#include "ItemPlaceFixture.h"
#include "ItemSaveFile.h"
#include "TableBuild.h"
#include "support/TestFloor.h"

#include "items/ItemClasses.h"

#include "en3d/Actor.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "ilib/ArchiveBytes.h"
#include "tables/TmChangeRes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using item_place_test::ItemPlaceFixture;

// The screens placed here take their type number from the controller class itself, so they are
// exactly what its search looks for.
constexpr int32_t screen_type = ItemClass31::screen_type;
constexpr float inf = std::numeric_limits<float>::infinity();

// Every test starts with three new definitions: a painting of class 13, a controller of class 31,
// and a class 0 item that counts as a screen by its type number alone. The helpers place a further
// item at each call, so a loop can begin every case with an untouched one.
class DecorTest : public ItemPlaceFixture
{
protected:
    int32_t painting_def = 0;
    int32_t controller_def = 0;
    int32_t screen_def = 0;

    void SetUp() override
    {
        // The base set-up has to run first, because add_def belongs to the base fixture.
        ItemPlaceFixture::SetUp();
        painting_def = add_def(13, 42);
        controller_def = add_def(31, 114);
        screen_def = add_def(0, screen_type);
    }
    // The cast to a reference throws std::bad_cast if the definition produced another class, so a
    // wrong class for 13 ends the test here instead of giving a misleading value later.
    ItemPainting& painting(int32_t def) { return dynamic_cast<ItemPainting&>(place_at(def, 3, 3)); }
    // A null room places the controller outside any room; the area is the one whose screens it
    // will look for.
    ItemClass31& controller(Room* r, int32_t area)
    {
        return dynamic_cast<ItemClass31&>(place_at(controller_def, 2, 2, 0.0f, r, area));
    }
};

TEST_F(DecorTest, AnyPaintingHangsAtItsFloorAndDefinitionHeightPlusTheClampedOffset)
{
    const int32_t other_type = add_def(13, 45);
    // With the floor at 100, an offset of 7.5 must give 100 + 50 + 7.5 = 157.5 for the first type
    // and 167.5 for the second. The different heights show that the value comes from the
    // definition, not from a constant.
    item_res.row(painting_def)->tall = 50.0f;
    item_res.row(other_type)->tall = 60.0f;
    floor->position.z = 100.0f;
    struct Case
    {
        // Offsets are held between -20 and 20, ends included: 25 is stored as 20 and minus
        // infinity as -20. NaN compares false with both limits, so it needs its own outcome, which
        // is 0.
        float offset, stored;
    } cases[] = {
        {7.5f, 7.5f},     {25.0f, 20.0f}, {-30.0f, -20.0f}, {20.0f, 20.0f},
        {-20.0f, -20.0f}, {inf, 20.0f},   {-inf, -20.0f},   {std::nanf(""), 0.0f},
    };
    for (int32_t def : {painting_def, other_type}) {
        const float tall = item_res.row(def)->tall;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << def << " " << c.offset);
            ItemPainting& p = painting(def);
            // This is a copy, taken before the call, because the setter writes to the painting's
            // own position. It shows that x and y stay where they were.
            const D3DVECTOR before = p.position;
            p.set_vertical_offset(c.offset);
            EXPECT_EQ(p.vertical_offset, c.stored);
            EXPECT_EQ(p.position.x, before.x);
            EXPECT_EQ(p.position.y, before.y);
            EXPECT_FLOAT_EQ(p.position.z, 100.0f + tall + c.stored);
        }
    }

    // Without its floor the painting counts from 0.
    ItemPainting& loose = painting(painting_def);
    // Floor number 0 names no floor. The definition still has its height of 50, so the sum is 0 +
    // 50 - 5 = 45.
    loose.floor = 0;
    loose.set_vertical_offset(-5.0f);
    EXPECT_FLOAT_EQ(loose.position.z, 45.0f);
}

TEST_F(DecorTest, CopyingSettingsTakesWhatTheFlagsNameFromAnotherPainting)
{
    item_res.row(painting_def)->tall = 50.0f;
    ItemPainting& from = painting(painting_def);
    from.texture_number = -7;
    // The fields are set directly, without the setters, so that the copying alone is responsible
    // for what happens to the target.
    from.vertical_offset = 12.0f;
    struct Case
    {
        uint32_t flags;
        int32_t texture;
        // The z of 0 means the painting was not moved: without the offset flag its height is left
        // alone. With the flag it is worked out anew from the target's own definition, 0 + 50 + 12
        // = 62. Flags beyond the two known ones, as in ~0u, add nothing.
        float offset, z;
    } cases[] = {
        {0, 3, 1.0f, 0.0f},
        {Item::settings_texture, -7, 1.0f, 0.0f},
        {Item::settings_offset, 3, 12.0f, 62.0f},
        {Item::settings_texture | Item::settings_offset, -7, 12.0f, 62.0f},
        {~0u, -7, 12.0f, 62.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        ItemPainting& to = painting(painting_def);
        to.texture_number = 3;
        to.vertical_offset = 1.0f;
        // The result tells whether the source was a fitting painting, not whether anything was
        // taken: it is 1 for flags of 0 too.
        EXPECT_EQ(to.copy_settings_from(&from, c.flags), 1);
        EXPECT_EQ(to.texture_number, c.texture);
        EXPECT_EQ(to.vertical_offset, c.offset);
        EXPECT_FLOAT_EQ(to.position.z, c.z);
    }

    // Nothing from an item of another class, or from none.
    ItemPainting& to = painting(painting_def);
    to.texture_number = 3;
    // A class 0 item has no painting settings to give, so the result is 0 even with every flag
    // set.
    Item& plain = place_at(add_def(0, 0), 5, 5);
    EXPECT_EQ(to.copy_settings_from(&plain, ~0u), 0);
    EXPECT_EQ(to.copy_settings_from(nullptr, ~0u), 0);
    EXPECT_EQ(to.texture_number, 3);
}

TEST_F(DecorTest, ControllerModesFromScriptsAndSetterKeepToTheThreeModes)
{
    Room& r = add_room(0, 0, 20, 20);
    ItemClass31& c = controller(&r, 0);
    struct Step
    {
        uint8_t data;
        // The mode after each step depends on the step before it: 3 and 255 are no modes and leave
        // the 2 set earlier, while 0 is accepted and the last step goes back to 2.
        uint8_t mode;
    } steps[] = {{1, 1}, {2, 2}, {3, 2}, {255, 2}, {0, 0}, {2, 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.data));
        const uint8_t data[2] = {s.data, 0};
        c.script_command(7, data);
        EXPECT_EQ(c.mode, s.mode);
    }
    // A command without data must be ignored, not read through the null pointer.
    c.script_command(1, nullptr);
    EXPECT_EQ(c.mode, 2);
    c.set_mode(3, true);
    // The mode stays 2 after -1, so a value below the range is refused and not raised to 0.
    c.set_mode(-1, true);
    EXPECT_EQ(c.mode, 2);
    // The mode is stored with the second argument false as well.
    c.set_mode(1, false);
    EXPECT_EQ(c.mode, 1);
    // Refreshing the children sets the mode back to 0 from whatever it was, here from 1.
    c.refresh_children();
    EXPECT_EQ(c.mode, 0);
}

TEST_F(DecorTest, TheControllerFindsTheLastScreenOfItsAreaAndAnotherOnceItGoes)
{
    Room& r = add_room(0, 0, 20, 20);
    add_area(r, 1, 0, 0, 9, 20);
    add_area(r, 2, 10, 0, 20, 20);
    ItemClass31& c = controller(&r, 1);
    Item& first = place_at(screen_def, 3, 3, 0.0f, &r, 1);
    // This screen is placed after the first in the same area, so it is the one the search must
    // settle on.
    Item& second = place_at(screen_def, 4, 4, 0.0f, &r, 1);
    place_at(screen_def, 12, 12, 0.0f, &r, 2); // another area
    // This item lies in the right area and comes last, but its type is 112. A search that went by
    // area alone would pick it.
    place_at(add_def(0, 112), 5, 5, 0.0f, &r, 1);
    // The number is copied now, because the reference must not be read once the item has been
    // removed.
    const int32_t first_number = first.number;

    // The search returns the number and also remembers it in linked_screen, which screen() then
    // uses.
    EXPECT_EQ(c.find_room_item_type113(), second.number);
    EXPECT_EQ(c.linked_screen, second.number);
    EXPECT_EQ(c.screen(), &second);

    // The controller is not told of the removal. It still holds the old number, and screen() has
    // to notice that the item is gone and search again.
    item_array.remove_item(second.number);
    EXPECT_EQ(c.screen(), item_array.get(first_number));
    EXPECT_EQ(c.linked_screen, first_number);

    // A remembered number that now names no screen is searched anew too.
    c.linked_screen = c.number;
    EXPECT_EQ(c.screen(), item_array.get(first_number));

    item_array.remove_item(first_number);
    // With no screen left in area 1 the link falls back to 0. The screen in area 2 must not be
    // taken instead.
    EXPECT_EQ(c.screen(), nullptr);
    EXPECT_EQ(c.linked_screen, 0);

    // Outside a room there is no screen, and the old one is forgotten.
    ItemClass31& loose = controller(nullptr, 0);
    // The stale 77 shows that a failed search clears the link and does not merely leave it.
    loose.linked_screen = 77;
    EXPECT_EQ(loose.find_room_item_type113(), 0);
    EXPECT_EQ(loose.linked_screen, 0);
}

TEST_F(DecorTest, TheRelayPassesTheRestOfTheDataToASwitchOfType58Only)
{
    auto& relay = dynamic_cast<ItemClass31b&>(place_at(add_def(31, 112), 2, 2));
    auto& light_switch = dynamic_cast<ItemClass15&>(place_at(add_def(15, 58), 3, 3));
    auto& other = dynamic_cast<ItemClass15&>(place_at(add_def(15, 55), 4, 4));
    relay.pickable_count = 3;
    // The entries are filled in by hand, so the count and the length of the array must agree; the
    // relay relies on the count to bound the slot.
    relay.pickables = std::make_unique<PickableEntry[]>(3);
    relay.pickables[0].item = light_switch.number;
    relay.pickables[1].item = other.number;
    relay.pickables[2].item = 9999; // gone

    struct Step
    {
        // Slots count from 1: slot 1 is pickables[0]. The second byte is what the relay hands on,
        // and the switch takes it as its state.
        uint8_t slot, value;
        // The expected states carry over from step to step. The light switch goes to 1 at the
        // first step and must keep it through a switch of type 55, a missing item, slot 0 and slot
        // 9, until slot 1 brings it a 0.
        uint8_t switch_state, other_state;
    } steps[] = {
        {1, 1, 1, 0}, {2, 1, 1, 0}, {3, 0, 1, 0}, {0, 0, 1, 0}, {9, 0, 1, 0}, {1, 0, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << int(s.slot) << " " << int(s.value));
        const uint8_t data[2] = {s.slot, s.value};
        relay.script_command(0, data);
        EXPECT_EQ(light_switch.state, s.switch_state);
        EXPECT_EQ(other.state, s.other_state);
    }
    relay.script_command(0, nullptr);
    EXPECT_EQ(light_switch.state, 0);

    // Array and count are dropped together, so that no count of 3 is left beside an empty pointer
    // when the fixture clears its items.
    relay.pickables.reset();
    relay.pickable_count = 0;
}

TEST_F(DecorTest, PathwayTilesNeverMarkTheirCells)
{
    auto& tile = dynamic_cast<ItemClass116&>(place_at(add_def(116, 0), 2, 2));
    EXPECT_FALSE(tile.type_flag());
    // With false the number is stored without touching the texture, so this works for a tile that
    // has no change set.
    tile.set_number(9, false);
    EXPECT_EQ(tile.tile_number, 9);
}

class DecorSaveTest : public DecorTest
{
protected:
    // Reading takes the record written last and can be repeated, which the tests below use to
    // offer one record to several classes.
    ItemSaveFile file{"DECOR.SAV"};
};

TEST_F(DecorSaveTest, BlocksRoundTripWithTheirSizes)
{
    ItemPainting& p = painting(painting_def);
    p.texture_number = -4;
    // -13.5 and 66.5 are exact in binary, so equality is the right check after the round trip.
    p.vertical_offset = -13.5f;
    p.position = {10.0f, 20.0f, 66.5f};
    file.write(p);
    EXPECT_EQ(file.lengths().back(), ItemPainting::block_size);
    ItemPainting p_back;
    ASSERT_EQ(file.read(p_back), 1);
    EXPECT_EQ(p_back.texture_number, -4);
    EXPECT_EQ(p_back.vertical_offset, -13.5f);
    // The height comes back as it was saved; it is not worked out again from the offset.
    EXPECT_EQ(p_back.position.z, 66.5f);

    ItemClass116 tile;
    tile.tile_number = 200;
    file.write(tile);
    EXPECT_EQ(file.lengths().back(), ItemClass116::block_size);
    ItemClass116 tile_back;
    ASSERT_EQ(file.read(tile_back), 1);
    EXPECT_EQ(tile_back.tile_number, 200);

    ItemClass31 c;
    c.mode = 2;
    // 123456 does not fit in 16 bits, so a narrower field in the block would show here.
    c.linked_screen = 123456;
    file.write(c);
    EXPECT_EQ(file.lengths().back(), ItemClass31::block_size);
    ItemClass31 c_back;
    ASSERT_EQ(file.read(c_back), 1);
    EXPECT_EQ(c_back.mode, 2);
    EXPECT_EQ(c_back.linked_screen, 123456);

    ItemClass31b relay;
    file.write(relay);
    // This class writes a block of length 0. That still counts as having a block, so reading gives
    // 1, unlike a plain item's record in the next test.
    EXPECT_EQ(file.lengths().back(), 0);
    ItemClass31b relay_back;
    EXPECT_EQ(file.read(relay_back), 1);
}

TEST_F(DecorSaveTest, DamagedValuesLoadInRangeAndAMissingBlockChangesNothing)
{
    ItemClass31 c;
    // A mode past the last one loads as 0, while the link beside it is kept: one bad value does
    // not spoil the rest of the block.
    c.mode = 3;
    c.linked_screen = 8;
    file.write(c);
    ItemClass31 c_back;
    ASSERT_EQ(file.read(c_back), 1);
    EXPECT_EQ(c_back.mode, 0);
    EXPECT_EQ(c_back.linked_screen, 8);

    struct Case
    {
        float saved, loaded;
    } cases[] = {{50.0f, 20.0f}, {-inf, -20.0f}, {std::nanf(""), 0.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.saved);
        ItemPainting p;
        p.texture_number = 2;
        // Writing the field directly goes round the clamping of set_vertical_offset, which is how
        // an out-of-range offset gets to the writer. On loading the same limits hold: 50 becomes
        // 20, and NaN becomes 0.
        p.vertical_offset = k.saved;
        file.write(p);
        ItemPainting back;
        ASSERT_EQ(file.read(back), 1);
        EXPECT_EQ(back.vertical_offset, k.loaded);
        EXPECT_EQ(back.texture_number, 2);
    }

    // A plain item's record has no block: every class refuses it as it stood.
    Item plain;
    file.write(plain);
    ItemPainting p_back;
    // The value set beforehand would be overwritten if a refused read still touched the item.
    p_back.texture_number = 5;
    EXPECT_EQ(file.read(p_back), 0);
    EXPECT_EQ(p_back.texture_number, 5);
    ItemClass116 tile_back;
    tile_back.tile_number = 6;
    EXPECT_EQ(file.read(tile_back), 0);
    EXPECT_EQ(tile_back.tile_number, 6);
    c_back.mode = 1;
    EXPECT_EQ(file.read(c_back), 0);
    EXPECT_EQ(c_back.mode, 1);
    ItemClass31b relay;
    EXPECT_EQ(file.read(relay), 0);
}

// Change 1 of the set "DECOR" puts texture "1_<key>" on material 1.
class DecorTextureTest : public test_tables::InstallFolderTest
{
protected:
    // An item's own model: a plane with one material.
    struct Model
    {
        Plane plane;
        Actor actor;
        Model() { plane.init(0, 0, 1, 1); }
        ~Model()
        {
            // The actor is destroyed before the plane, being declared after it. Clearing its
            // pointer first means that it no longer refers to the released plane when its own
            // destructor runs.
            actor.main_plane = nullptr;
            plane.release();
        }
        // The texture's name tells which key was applied last; "-" stands for a material that
        // never got a texture.
        std::string shown() const
        {
            const Texture* t = plane.materials[0].textures[0];
            return t ? t->name : "-";
        }
    };

    std::vector<TextureBasic*> textures;
    std::vector<std::string> keys = {"0", "5", "12", "-3", "Off", "On"};
    int32_t set_number = 0;
    int32_t floor_number = 0;

    void SetUp() override
    {
        InstallFolderTest::SetUp();
        // The slide keys run from Click1 to Click10, matching the numbers the controller can draw.
        for (int n = 1; n <= ItemClass31::slide_count; ++n) {
            keys.push_back("Click" + std::to_string(n));
        }
        std::string text = "Code DECOR\r\nChangeNumber 1 MaterialID 1\r\n";
        for (const std::string& k : keys) {
            text +=
                "ChangeCode " + k + " TextureType Bitmap TextureName 1_" + k + " ChangeCodeEnd\r\n";
            // A texture of the name must already exist when a change is applied. For key "-3" the
            // set's text asks for "1_-3", so that is the name given here.
            TextureBasic* t = texture_mgr.create_basic();
            t->set_name(("1_" + k).c_str());
            textures.push_back(t);
        }
        text += "ChangeNumberEnd\r\nEnd\r\n";
        dir.write("RESOURCE/tmchange.res", archive_bytes::reslx({{"DECOR.TXT", text}}));
        build_and_reload({&tm_change_res});
        // The set's number is known once the table has been built, so it is looked up here and not
        // written as a constant.
        set_number = tm_change_res.find("DECOR");
        // The definitions are appended by hand and no file is loaded, so the table is marked as
        // loaded here.
        item_res.loaded = 1;
        floor_number = add_test_floor();
        // A fixed seed makes the random slides come out the same on every run.
        misc.set_seed(4321);
    }
    void TearDown() override
    {
        // Items go first, while the rooms, floors, textures and definitions they refer to still
        // exist; the base set-up is undone last.
        item_array.clear();
        room_array.free();
        floor_list.free();
        for (TextureBasic* t : textures) {
            texture_mgr.release(t);
        }
        item_res.unload();
        InstallFolderTest::TearDown();
    }
    // A definition of the class and type; with_set gives it the change set.
    int32_t add_def(int32_t class_id, int32_t type_id, bool with_set = true)
    {
        auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        d->class_id = static_cast<int16_t>(class_id);
        d->type_id = static_cast<int16_t>(type_id);
        d->light_time_number = -1;
        d->texture_change = with_set ? set_number : 0;
        // Numbers start at 1, so the count after appending is the number of the new row.
        return item_res.count;
    }
    // An item of the definition in the room's area, drawn with the model.
    template <class T = Item>
    T& add_item(int32_t def, Model& m, Room* r = nullptr, int32_t area = 0)
    {
        const int32_t n = item_array.add_item(def);
        Item& it = *item_array.get(n);
        it.floor = floor_number;
        it.room_area = area;
        // The link has two sides: the item knows its room, and the room lists the item's number.
        // Both are needed for a search through the room's items.
        if (r) {
            it.room = r->number;
            r->items.push_back(n);
        }
        m.actor.main_plane = &m.plane;
        it.actor = &m.actor;
        return dynamic_cast<T&>(it);
    }
    Room& add_room()
    {
        Room& r = *room_array.get_as<Room>(room_array.add_new());
        r.floor = floor_number;
        return r;
    }
    // The models are locals of a test and die before TearDown clears the items. A test must call
    // this last, or the items would still point at destroyed actors.
    static void forget_models()
    {
        for (int32_t n = 1; n <= item_array.count(); ++n) {
            // Numbers of removed items give null and are passed over.
            if (Item* it = item_array.get(n)) {
                it->actor = nullptr;
            }
        }
    }
};

TEST_F(DecorTextureTest, PaintingsAndTilesShowTheirNumbers)
{
    Model pm, tm, copy_m;
    auto& p = add_item<ItemPainting>(add_def(13, 45), pm);
    auto& tile = add_item<ItemClass116>(add_def(116, 0), tm);
    p.set_texture(5, true);
    tile.set_number(0, true);
    EXPECT_EQ(pm.shown(), "1_5");
    EXPECT_EQ(tm.shown(), "1_0");

    p.set_texture(-3, false); // not shown yet
    tile.set_number(12, false);
    EXPECT_EQ(pm.shown(), "1_5");
    EXPECT_EQ(tm.shown(), "1_0");
    // The refresh applies the stored number, so the change held back above becomes visible now.
    p.refresh_appearance();
    tile.refresh_appearance();
    EXPECT_EQ(pm.shown(), "1_-3");
    EXPECT_EQ(tm.shown(), "1_12");

    // A copied texture is shown at once.
    auto& copy = add_item<ItemPainting>(add_def(13, 42), copy_m);
    copy.copy_settings_from(&p, Item::settings_texture);
    EXPECT_EQ(copy_m.shown(), "1_-3");
    forget_models();
}

TEST_F(DecorTextureTest, TheControllersKeyReachesTheScreenOfItsArea)
{
    Room& r = add_room();
    Model cm, near_m, far_m, other_m;
    const int32_t screen_def = add_def(0, screen_type);
    auto& c = add_item<ItemClass31>(add_def(31, 114), cm, &r, 1);
    Item& near = add_item(screen_def, near_m, &r, 1);
    // A screen in area 2 of the same room stands as the control: its texture must never change.
    add_item(screen_def, other_m, &r, 2);
    (void)near;

    c.set_mode(ItemClass31::mode_on, true);
    EXPECT_EQ(near_m.shown(), "1_On");
    c.set_mode(ItemClass31::mode_off, true);
    EXPECT_EQ(near_m.shown(), "1_Off");
    // The controller has the same change set, yet its own model stays bare: the key goes to the
    // screen alone.
    EXPECT_EQ(cm.shown(), "-");
    EXPECT_EQ(other_m.shown(), "-");

    // The slide is drawn anew at every refresh, from all ten.
    c.set_mode(ItemClass31::mode_click, true);
    std::set<std::string> seen;
    // With ten slides drawn evenly, the chance that 300 draws miss a given one is 0.9 to the power
    // 300, about 2 in 10^14.
    for (int i = 0; i < 300; ++i) {
        c.refresh_appearance();
        seen.insert(near_m.shown());
    }
    std::set<std::string> slides;
    for (int n = 1; n <= ItemClass31::slide_count; ++n) {
        slides.insert("1_Click" + std::to_string(n));
    }
    // Equal sets mean both that no slide is missing and that nothing but slides was shown.
    EXPECT_EQ(seen, slides);

    // A refresh of its children turns the screen off again.
    c.refresh_children();
    EXPECT_EQ(near_m.shown(), "1_Off");

    // The screen gone, one placed later in the area takes its place.
    item_array.remove_item(c.linked_screen);
    Item& later = add_item(screen_def, far_m, &r, 1);
    // Setting the mode looks the screen up again, since the remembered number names no item now.
    c.set_mode(ItemClass31::mode_on, true);
    EXPECT_EQ(far_m.shown(), "1_On");
    EXPECT_EQ(c.linked_screen, later.number);
    EXPECT_EQ(other_m.shown(), "-");
    forget_models();
}

TEST_F(DecorTextureTest, WithoutAScreenOrItsChangeSetNothingIsShown)
{
    Room& r = add_room();
    Model cm, bare_m;
    auto& c = add_item<ItemClass31>(add_def(31, 114), cm, &r, 1);
    c.set_mode(ItemClass31::mode_on, true);
    EXPECT_EQ(cm.shown(), "-");
    EXPECT_EQ(c.linked_screen, 0);

    // This screen is found, but its definition has 0 as its change set, so there is no texture to
    // pick for any key.
    add_item(add_def(0, screen_type, false), bare_m, &r, 1);
    c.set_mode(ItemClass31::mode_click, true);
    EXPECT_EQ(bare_m.shown(), "-");
    EXPECT_EQ(cm.shown(), "-");
    forget_models();
}

} // namespace
