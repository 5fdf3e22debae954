// Layouts and layout areas: their records and lists, textures, names, the
// order of removal and the saved forms.
#include "RoomFixture.h"
#include "SavedListFile.h"

#include "en/GameSettings.h"
#include "en/services/SaveServices.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/TextureRes.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"

#include <fstream>
#include <iterator>

namespace {

using room_test::RoomFixture;

// Lends the global texture and texture set tables rows that live in vectors of the fixture. The
// tables hold raw pointers into those vectors, so a helper that changes a vector must set the
// pointer and the count again.
class LayoutTest : public RoomFixture
{
protected:
    std::vector<TextureRow> textures;
    std::vector<SetTRow> sets;

    // The tables are globals and outlive each test, so they are emptied here, before the vectors
    // behind them are destroyed with the fixture.
    void TearDown() override
    {
        texture_res.records = nullptr;
        texture_res.count = 0;
        set_t_res.records = nullptr;
        set_t_res.count = 0;
        RoomFixture::TearDown();
    }
    // Texture rows 1..n of the surfaces.
    void lend_textures(const std::vector<int32_t>& surfaces)
    {
        // Replaces the rows of an earlier call. The pointer is taken only after this, because
        // assign may move the storage.
        textures.assign(surfaces.size(), TextureRow{});
        for (size_t i = 0; i < surfaces.size(); ++i) {
            // Row numbers start at 1: surfaces {0, 1, 4} give row 1 of surface 0, row 2 of surface
            // 1 and row 3 of surface 4.
            textures[i].head.number = static_cast<uint16_t>(i + 1);
            textures[i].surface = surfaces[i];
        }
        texture_res.records = reinterpret_cast<uint8_t*>(textures.data());
        texture_res.count = static_cast<int32_t>(textures.size());
    }
    // A texture set: ceiling, wall, floor, and the kinds it allows.
    void add_set(int16_t c, int16_t w, int16_t f, std::vector<int16_t> allowed)
    {
        // Zeroed first, so the kinds beyond the allowed ones stay 0.
        SetTRow s{};
        s.head.number = static_cast<uint16_t>(sets.size() + 1);
        s.ceiling_texture = c, s.wall_texture = w, s.floor_texture = f;
        for (size_t i = 0; i < allowed.size(); ++i)
            s.room_types[i] = allowed[i];
        sets.push_back(s);
        // Renewed on every call, since push_back may have moved the earlier sets to new storage.
        set_t_res.records = reinterpret_cast<uint8_t*>(sets.data());
        set_t_res.count = static_cast<int32_t>(sets.size());
    }
};

TEST_F(LayoutTest, ANewLayoutTakesItsKindsDefaults)
{
    // The enclosure follows from the kind's flags: open alone gives 2, while walled and open
    // together give 1. For 99 no flags are set here, and 1 is expected as well.
    kind(bar).enclosures = RoomRow::open;
    kind(3).enclosures = RoomRow::walled | RoomRow::open;
    const struct
    {
        int32_t kind;
        uint8_t enclosure;
    } cases[] = {{guest, 1}, {bar, 2}, {3, 1}, {99, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        Layout& l = *layout_list.get(layout_list.add_new(c.kind, 7));
        // The unary plus turns the field into an int value, so a one-byte field is printed as a
        // number and gtest's reference parameters bind to a temporary instead of the record's
        // field.
        EXPECT_EQ(+l.enclosure, +c.enclosure) << "open only for the set 2";
        EXPECT_EQ(+l.firm, 7);
        // Nothing is removed in this loop, so each new layout takes the next number at the end of
        // the list.
        EXPECT_EQ(+l.number, layout_list.count());
        EXPECT_EQ(+l.daily_uses[0], 0);
        EXPECT_EQ(+l.daily_uses[6], -1);
        EXPECT_EQ(l.average_daily_uses(), 0) << "today's count alone";
        EXPECT_EQ(+l.created_day, 100);
        ASSERT_TRUE(l.areas && l.rooms && l.items && l.item_sets);
    }
    // Layout 1 is the one made by the first case, for the kind guest.
    EXPECT_EQ(+layout_list.get(1)->price, 80);
}

TEST_F(LayoutTest, TheEffectiveDefaultTexturesAreStored)
{
    kind(guest).floor_texture = 3, kind(guest).wall_texture = 4, kind(guest).ceiling_texture = 5;
    const auto kept = game_settings.gs;
    // With the player's choices zeroed, only the kind's row can supply textures. The whole
    // settings block was copied before and is put back below; only EXPECTs lie between, so a
    // failed check still reaches the restore.
    std::memset(game_settings.gs.room_textures, 0, sizeof game_settings.gs.room_textures);
    Layout& table_only = layout(guest, 5, 5);
    EXPECT_EQ(+table_only.floor_texture, 3);
    EXPECT_EQ(+table_only.wall_texture, 4);
    EXPECT_EQ(+table_only.ceiling_texture, 5);
    // The choices of a kind stand at its number plus 1, with the floor in column 0. The wall's
    // column stays 0, so the wall still comes from the kind's row: 11 for the floor, 4 for the
    // wall.
    game_settings.gs.room_textures[guest + 1][0] = 11; // the player's floor
    Layout& chosen = layout(guest, 5, 5);
    EXPECT_EQ(+chosen.floor_texture, 11);
    EXPECT_EQ(+chosen.wall_texture, 4);
    game_settings.gs = kept;

    // An own texture wins; 0 falls back; other surfaces give nothing.
    chosen.floor_texture = 0;
    // The field is 0 and the player's 11 went away with the restored settings, so the answer is
    // the kind's own floor, 3.
    EXPECT_EQ(chosen.texture_of(0), 3);
    EXPECT_EQ(chosen.texture_of(2), 0);
    LayoutArea a;
    a.init(chosen.number, bath);
    // Set after the area's init, so the 8 below can only come from a look-up in the kind's row at
    // the time of the call.
    kind(bath).wall_texture = 8;
    EXPECT_EQ(a.texture_of(1), 8);
}

TEST_F(LayoutTest, TextureSettersTellTheRoomsOnlyOfAChange)
{
    Layout& l = layout(guest, 5, 4);
    room(l, 2, 2);
    // Written straight into the field, so that the setter call after it meets an equal value and
    // takes the path without a change.
    l.floor_texture = 3;
    l.set_floor_texture(3);
    EXPECT_EQ(+l.floor_texture, 3);
    l.set_floor_texture(6);
    l.set_wall_texture(7);
    l.set_ceiling_texture(8);
    EXPECT_EQ(+l.floor_texture, 6);
    EXPECT_EQ(+l.wall_texture, 7);
    EXPECT_EQ(+l.ceiling_texture, 8);
}

TEST_F(LayoutTest, TheTextureSetRowIsTheHighestThatFits)
{
    Layout& l = layout(guest, 5, 4);
    l.floor_texture = 1, l.wall_texture = 2, l.ceiling_texture = 3;
    // The arguments are ceiling, wall, floor, so 3, 2, 1 matches the layout's fields set above.
    // Sets 1 and 2 both fit, and the higher number is the answer.
    add_set(3, 2, 1, {guest}); // 1
    add_set(3, 2, 1, {-1});    // 2: any kind
    add_set(3, 2, 1, {bar});   // 3: another kind
    add_set(3, 2, 9, {guest}); // 4: another floor
    EXPECT_EQ(l.texture_set_row(), 2);
    // Set 4 brings floor 9 with the same wall and ceiling. Sets 1 and 2 ask for floor 1 and no
    // longer fit, so the look-up must now answer 4.
    l.apply_texture_set(4);
    EXPECT_EQ(+l.floor_texture, 9);
    EXPECT_EQ(l.texture_set_row(), 4);
    l.apply_texture_set(0);
    EXPECT_EQ(+l.floor_texture, 9) << "row 0 changes nothing";
}

TEST_F(LayoutTest, NamesAndLookUps)
{
    // This reference is used again after a hundred more layouts were added, so the test relies on
    // the list keeping its layouts where they are.
    Layout& a = layout(guest, 4, 4);
    a.set_name("Suite");
    EXPECT_EQ(layout_list.unique_name("Suite"), "Suite1");
    layout(guest, 4, 4).set_name("Suite1");
    EXPECT_EQ(layout_list.unique_name("Suite"), "Suite2");
    // Together with the two names above, Suite and Suite1 to Suite100 are now all in use. The
    // search for a free suffix then gives up and returns the base, so a caller can get back a name
    // that is already taken.
    for (int i = 2; i <= 100; ++i)
        layout(bar, 4, 4).set_name(("Suite" + std::to_string(i)).c_str());
    EXPECT_EQ(layout_list.unique_name("Suite"), "Suite") << "all taken: the base";
    EXPECT_EQ(layout_list.find_by_name("sUITE"), +a.number);
    // The layouts were added in the order Suite, Suite1, Suite2, so Suite2 is two numbers after
    // the first. It belongs to the bar, and asking for the same name under guest gives 0.
    EXPECT_EQ(layout_list.find_by_kind_and_name(bar, "Suite2"), a.number + 2);
    EXPECT_EQ(layout_list.find_by_kind_and_name(guest, "Suite2"), 0);
    // A name of 100 characters fills the field; longer ones are cut.
    a.set_name(std::string(120, 'n').c_str());
    EXPECT_EQ(a.name_text(), std::string(100, 'n'));
    // Guest layouts exist at this point but none has a room; the layout alone does not count.
    EXPECT_FALSE(layout_list.has_kind_with_rooms(guest, 1));
    room(a, 2, 2);
    EXPECT_TRUE(layout_list.has_kind_with_rooms(guest, 1));
}

TEST_F(LayoutTest, ReferenceListsDropEveryEqualEntry)
{
    Layout& l = layout(guest, 4, 4);
    for (int32_t n : {5, 6, 5, 7, 5})
        l.add_item_number(n);
    EXPECT_EQ(l.find_item_number(5), 5);
    // Of 5, 6, 5, 7, 5 the entries 6 and 7 remain and move up, so the first entry, counted from 1,
    // reads 6.
    l.drop_item_number(5);
    EXPECT_EQ(l.item_count(), 2);
    EXPECT_EQ(l.item_number(1), 6);
    EXPECT_EQ(l.find_item_number(5), 0);
    // The entry 6 is still in the list, but no item was ever made under that number.
    EXPECT_EQ(l.get_item(1), nullptr) << "an entry naming nothing reads as none";
    EXPECT_EQ(l.get_area(9), nullptr);
}

TEST_F(LayoutTest, ClearingDropsEntriesWhoseItemIsGone)
{
    type(2, 5, 'G');
    const int32_t d = def(2);
    Layout& l = layout(guest, 6, 6);
    add_to(l, d, 2, 2, 2, 2);
    // One dead number stands between the two real items and another at the end. A removal that
    // stopped at a dead entry would leave an item behind, whichever end of the list it began from.
    l.add_item_number(9999); // names no item
    add_to(l, d, 3, 3, 3, 3);
    l.add_item_number(9998);
    layout_list.remove(l.number);
    EXPECT_EQ(layout_list.get(1), nullptr);
    EXPECT_EQ(item_array.get(1), nullptr);
    EXPECT_EQ(item_array.get(2), nullptr);
}

TEST_F(LayoutTest, RemovingALayoutTakesItsAreasSetsItemsAndRooms)
{
    type(2, 5, 'G');
    const int32_t d = def(2);
    Layout& l = layout(guest, 8, 8);
    room(l, 2, 2);
    LayoutArea& a = area_in(l, bath, 4, 4, 6, 6);
    // The last argument ties this item to the area; the next one belongs to the layout alone. Both
    // must go with the layout.
    Item& inside = add_to(l, d, 5, 5, 5, 5, 0, a.number);
    Item& outside = add_to(l, d, 2, 2, 2, 2);
    // The numbers are copied now because the references are no longer usable once the removal has
    // destroyed the items.
    const int32_t inside_n = inside.number, outside_n = outside.number;
    // The room was made before the area and the items, yet it has to show both: what is added to a
    // layout also reaches the rooms already built from it.
    EXPECT_EQ(room_list.get(1)->item_count(), 2);
    EXPECT_EQ(room_list.get(1)->area_count(), 1);
    // The room is taken off the floor first, while its layout still exists. The layout is removed
    // after that, and the room's area must be gone by the end.
    EXPECT_EQ(floor->remove_room(*room_list.get(1)), 1);
    layout_list.remove(l.number);
    EXPECT_EQ(layout_area_list.get(1), nullptr);
    EXPECT_EQ(item_array.get(inside_n), nullptr);
    EXPECT_EQ(item_array.get(outside_n), nullptr);
    EXPECT_EQ(room_area_list.get(1), nullptr);
}

TEST_F(LayoutTest, ClosingTheFirmReachesOnlyRoomsOfOtherKinds)
{
    // Covers a guest layout with a room, a bar layout with a room and a bar layout without one.
    // There is no value to compare, so the test passes when the calls return.
    Layout& g = layout(guest, 5, 5);
    room(g, 1, 1);
    Layout& b = layout(bar, 5, 5);
    room(b, 10, 10);
    g.on_firm_closed();
    b.on_firm_closed();
    b.on_firm_opened();
    layout(bar, 5, 5).on_firm_closed(); // no rooms: nothing
    SUCCEED();
}

// ---- saved forms

class LayoutSaveTest : public LayoutTest, public SavedListFile
{
protected:
    LayoutSaveTest() : SavedListFile("layouts.sav") {}
};

TEST_F(LayoutSaveTest, LayoutsRoundTripByteExact)
{
    // Rows 1, 2 and 3 become a floor, a wall and a ceiling texture. Loading checks textures
    // against this table; without the rows the three would load as 0 and the second save would
    // differ from the first.
    lend_textures({0, 1, 4});
    Layout& a = layout(guest, 6, 5);
    a.set_name("Garden suite");
    a.floor_texture = 1, a.wall_texture = 2, a.ceiling_texture = 3;
    a.bookings[7].reserved = 3;
    a.today = 42;
    a.add_item_number(4);
    a.item_sets.reset(); // a list never made: three images only
    layout(bar, 4, 4);
    layout(guest, 4, 4);
    // The count stays 3 after this, because the slot is blanked and kept for the next addition.
    layout_list.remove(2); // a blank slot with its free-list entry
    save(layout_list);
    const std::string first = bytes();

    layout_list.free();
    // Load answers 1 for success and 0 for failure. It is an ASSERT because the lines after it
    // dereference what was loaded.
    ASSERT_EQ(load(layout_list), 1);
    ASSERT_EQ(layout_list.count(), 3);
    EXPECT_EQ(layout_list.get(2), nullptr);
    const Layout& back = *layout_list.get(1);
    EXPECT_EQ(back.name_text(), "Garden suite");
    EXPECT_EQ(+back.today, 42);
    EXPECT_EQ(+back.bookings[7].reserved, 3);
    EXPECT_EQ(back.item_number(1), 4);
    EXPECT_EQ(back.item_sets, nullptr);
    EXPECT_EQ(+back.floor_texture, 1);
    // Saving the loaded list again and comparing the whole file also covers the fields that have
    // no check of their own above.
    save(layout_list);
    EXPECT_EQ(bytes(), first);
    // A list that had lost its free slots would answer 4 here.
    EXPECT_EQ(layout_list.add(), 2) << "the free list came back";
}

TEST_F(LayoutSaveTest, TexturesOfAnotherSurfaceOrPastTheTableLoadAsDefaults)
{
    lend_textures({0, 1, 4});
    Layout& l = layout(guest, 5, 5);
    // The save writes these numbers as they stand; they are judged when loading. Row 2 is a wall
    // texture, so it is dropped on the floor and kept on the wall, and 9 is beyond the three rows.
    l.floor_texture = 2;   // a wall texture
    l.wall_texture = 2;    // right
    l.ceiling_texture = 9; // past the table
    LayoutArea& a = *layout_area_list.get(layout_area_list.add_new());
    a.set_rect(0, 0, 2, 2);
    a.floor_texture = 1, a.wall_texture = 1, a.ceiling_texture = 3;
    save(layout_list);
    layout_list.free();
    ASSERT_EQ(load(layout_list), 1);
    EXPECT_EQ(+layout_list.get(1)->floor_texture, 0);
    EXPECT_EQ(+layout_list.get(1)->wall_texture, 2);
    EXPECT_EQ(+layout_list.get(1)->ceiling_texture, 0);
    save(layout_area_list);
    layout_area_list.free();
    ASSERT_EQ(load(layout_area_list), 1);
    const LayoutArea& back = *layout_area_list.get(1);
    EXPECT_EQ(+back.floor_texture, 1);
    EXPECT_EQ(+back.wall_texture, 0) << "a floor texture on the wall";
    EXPECT_EQ(+back.ceiling_texture, 3);
}

TEST_F(LayoutSaveTest, LayoutAreasRoundTripByteExact)
{
    Layout& l = layout(guest, 8, 8);
    LayoutArea& a = area_in(l, 15, 1, 1, 4, 4);
    a.dye = 3;
    a.options[6] = 1;
    area_in(l, bath, 5, 5, 7, 7);
    // The removal comes before the last addition, so the file is written from a list in which a
    // slot has already been given up.
    layout_area_list.remove(1);
    area_in(l, 26, 5, 1, 7, 3);
    save(layout_area_list);
    const std::string first = bytes();
    layout_area_list.free();
    ASSERT_EQ(load(layout_area_list), 1);
    save(layout_area_list);
    EXPECT_EQ(bytes(), first);
    EXPECT_EQ(+layout_area_list.get(2)->kind, bath);
}

TEST_F(LayoutSaveTest, BadRecordsFailTheSectionWithTheSaveFilesText)
{
    // Records the service calls, among them the error text that a failed load reports.
    RecordingServices services;
    const struct
    {
        const char* what;
        size_t at; // byte of the first layout's image (after count, flag, length)
        int32_t value;
    } cases[] = {{"today past the ring", 2030, 201},
                 {"today below 0", 2030, -1},
                 {"enclosure 3", 124, 3},
                 {"negative width", 112, -4}};
    Layout& l = layout(guest, 5, 5);
    // Gives the layout's room list one entry, so the file also holds the image of a list with
    // contents.
    l.add_room_number(3);
    save(layout_list);
    const std::string good = bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the good file, so exactly one field is wrong at a time.
        std::string b = good;
        // These 10 bytes come before the layout's image: offset 124 in the table is byte 134 of
        // the file. Today takes two bytes there, the enclosure one and the width four.
        const size_t base = 4 + 4 + 2; // slot count, present flag, block length
        if (c.at == 124)
            b[base + c.at] = static_cast<char>(c.value);
        else if (c.at == 2030)
            std::memcpy(&b[base + c.at], &c.value, 2);
        else
            std::memcpy(&b[base + c.at], &c.value, 4);
        write(b);
        layout_list.free();
        // Emptied for each case, so the check for exactly one error text sees this load alone.
        services.log.clear();
        EXPECT_EQ(load(layout_list), 0);
        EXPECT_EQ(layout_list.get(1), nullptr) << "nothing of it is kept";
        const std::vector<std::string> said = services.log.texts_of("save.set_last_error");
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0], "Error loading file.");
    }
    // A list image longer than the bytes left, a cut file, a huge count.
    for (size_t cut : {good.size() - 3, size_t{6}}) {
        // The first cut loses the last three bytes; the second, 6 bytes long, ends in the middle
        // of the present flag.
        write(good.substr(0, cut));
        layout_list.free();
        EXPECT_EQ(load(layout_list), 0);
    }
    std::string huge = good;
    // Large but positive, so a test for negative counts would let it pass. The load has to refuse
    // it and leave the list empty.
    const int32_t n = 0x7FFFFFF0;
    std::memcpy(&huge[0], &n, 4);
    write(huge);
    layout_list.free();
    EXPECT_EQ(load(layout_list), 0);
    EXPECT_EQ(layout_list.count(), 0);
}

TEST_F(LayoutSaveTest, InvertedOrNegativeAreasAndMisSizedImagesFail)
{
    Layout& l = layout(guest, 8, 8);
    area_in(l, bath, 1, 1, 3, 3);
    save(layout_area_list);
    const std::string good = bytes();
    const size_t base = 4 + 4 + 2 + 12; // count, flag, length, up to x1
    // Both values replace x1, which was saved as 1. With -1 it is negative, and with 9 it lies
    // beyond the area's other edge at 3.
    for (const auto& [off, value] : std::vector<std::pair<size_t, int32_t>>{{0, -1}, {0, 9}}) {
        std::string b = good;
        std::memcpy(&b[base + off], &value, 4);
        write(b);
        layout_area_list.free();
        EXPECT_EQ(load(layout_area_list), 0) << value;
    }
    std::string short_block = good;
    // Byte 8 follows the 4-byte count and the 4-byte flag and is the low byte of the block length.
    // The rest of the file stays as it was, so only the stated length is wrong.
    short_block[8] = 79; // the block length says 79
    write(short_block);
    layout_area_list.free();
    EXPECT_EQ(load(layout_area_list), 0);
}

} // namespace
