// The texture list on the build fixture's floor: the rows of three the
// matching textures fill, an empty list, the filter off listing the whole
// surface, a click that dresses the floor, the layout and its area at once,
// the sets' three textures, and the panel hiding without a firm.
#include "game/BuildFixture.h"

#include "dialog/DialogManager.h"
#include "firms/FirmList.h"
#include "menu/i_texturelistpanel.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "support/DialogStore.h"
#include "tables/TextureRes.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t flags = 0x062002F6 | 0x1000;

class TextureListTest : public build_test::BuildFixture
{
public:
    // Optional so that SetUp can make it after the base fixture and TearDown can drop it before
    // the base fixture goes.
    std::optional<DialogStore> store;
    TextureListPanel panel;
    // Holds the names put together at run time, since the descriptions are given plain character
    // pointers. It has to outlive the store's use of them.
    std::vector<std::string> names;

    void SetUp() override
    {
        BuildFixture::SetUp();
        store.emplace(2);
        // The descriptions come before panel.create(), which builds the panel's controls from
        // them.
        describe();
        edit();
        ASSERT_TRUE(panel.create(0));
        panel.show();
    }
    // Takes things down in the reverse order of SetUp: the panel, then the store its dialogs came
    // from, then the building.
    void TearDown() override
    {
        panel.release();
        store.reset();
        BuildFixture::TearDown();
    }
    // Returns the same pointer for the same text, so a name that is asked for twice, once as a
    // child and once for its own description, takes one entry.
    const char* keep(const std::string& s)
    {
        for (const std::string& n : names)
            if (n == s)
                return n.c_str();
        return names.emplace_back(s).c_str();
    }
    void describe()
    {
        // Without the reserve a growing vector would move its strings, and the pointers keep() has
        // given out would dangle. The three surfaces take 7 names each and the sets 6, 27 in all,
        // so 64 leaves room; more than 64 would break this.
        names.reserve(64);
        const char* groups[] = {
            "TextureListPanelFloorTextureGroup", "TextureListPanelWallTextureGroup",
            "TextureListPanelCeilingTextureGroup", "TextureListPanelSetTextureGroup"};
        store->add(2, "TextureList", 0, 0, 400, 500, flags,
                   {groups[0], groups[1], groups[2], groups[3],
                    "TextureListPanelFloorTextureButton", "TextureListPanelWallTextureButton",
                    "TextureListPanelCeilingTextureButton", "TextureListPanelSetTextureButton",
                    "TextureListPanelFilterOnOffButton", "TextureListPanelFilterOnOffButton_02"});
        for (const char* g : groups)
            store->add(2, g, 0, 40, 360, 400, flags,
                       {"TextureListPanelGroupWindow", "TextureListPanelGroupSlider",
                        "TextureListPanelGroupUp", "TextureListPanelGroupDown"});
        store->add(2, "TextureListPanelGroupWindow", 0, 0, 320, 400, flags, {"STD_Scroll_Space"});
        store->add(2, "STD_Scroll_Space", 0, 0, 320, 0, flags);
        DialogDesc& slider = store->add(7, "TextureListPanelGroupSlider", 330, 20, 20, 360, flags);
        slider.size2 = {0, 0};
        store->add(1, "TextureListPanelGroupUp", 330, 0, 20, 20, flags);
        store->add(1, "TextureListPanelGroupDown", 330, 380, 20, 20, flags);
        int32_t x = 0;
        for (const char* b :
             {"TextureListPanelFloorTextureButton", "TextureListPanelWallTextureButton",
              "TextureListPanelCeilingTextureButton", "TextureListPanelSetTextureButton",
              "TextureListPanelFilterOnOffButton", "TextureListPanelFilterOnOffButton_02"}) {
            store->add(1, b, x, 0, 30, 30, flags);
            x += 35;
        }
        // Each surface's row has three columns, at x 0, 100 and 200, and each column is a texture
        // button with a selection mark over the same 90 by 90 pixels.
        for (const char* w : {"Floor", "Wall", "Ceiling"}) {
            const std::string p = std::string("TextureListPanel") + w;
            // The row is still being filled while further descriptions go into the store, so the
            // store must not move the ones it already has.
            DialogDesc& row = store->add(2, keep(p + "Record"), 0, 0, 320, 100, flags);
            for (int c = 1; c <= 3; ++c) {
                char n[8];
                std::snprintf(n, sizeof n, "%02d", c);
                row.add_child(dialog_res_sets.intern(keep(p + "Texture" + n)));
                row.add_child(dialog_res_sets.intern(keep(p + "TextureSelected" + n)));
                store->add(1, keep(p + "Texture" + n), (c - 1) * 100, 0, 90, 90, flags);
                store->add(1, keep(p + "TextureSelected" + n), (c - 1) * 100, 0, 90, 90, flags);
            }
        }
        DialogDesc& set_row = store->add(2, "TextureListPanelSetRecord", 0, 0, 320, 100, flags);
        for (int c = 1; c <= 3; ++c) {
            char n[8];
            std::snprintf(n, sizeof n, "%02d", c);
            const std::string g = std::string("TextureListPanelSetCWF") + n;
            set_row.add_child(dialog_res_sets.intern(keep(g)));
            set_row.add_child(
                dialog_res_sets.intern(keep(std::string("TextureListPanelSetCWFSelected") + n)));
            // A set's cell is a group rather than a button, with one picture each for ceiling,
            // wall and floor. The three cells share the names of these pictures, so those are
            // described once, after the loop.
            store->add(2, keep(g), (c - 1) * 100, 0, 90, 90, flags,
                       {"TextureListPanelSetTextureC", "TextureListPanelSetTextureW",
                        "TextureListPanelSetTextureF"});
            store->add(1, keep(std::string("TextureListPanelSetCWFSelected") + n), (c - 1) * 100, 0,
                       90, 90, flags);
        }
        for (const char* p : {"TextureListPanelSetTextureC", "TextureListPanelSetTextureW",
                              "TextureListPanelSetTextureF"})
            store->add(1, p, 0, 0, 30, 90, flags);
    }
    // A texture of the surface code meant for the selection codes.
    int32_t texture(int32_t surface, std::initializer_list<int16_t> codes, uint8_t style = 0)
    {
        // Texture numbers count from 1 and the rows from 0, hence the t - 1 on the next line.
        const int32_t t = lent.texture(surface, 64, 64, "TEX");
        TextureRow& r = lent.textures[static_cast<size_t>(t - 1)];
        std::snprintf(r.code, sizeof r.code, "TEX%d", t);
        r.style = style;
        // Slots without a code stay 0. There may be no more codes than room_words, as the loop
        // below does not check.
        int16_t rooms[TextureRow::room_words] = {};
        int i = 0;
        for (int16_t c : codes)
            rooms[i++] = c;
        // The row is packed, so its 16-bit codes may lie at an odd address. Copying bytes by
        // offset avoids a pointer to a misaligned field.
        std::memcpy(reinterpret_cast<char*>(&r) + offsetof(TextureRow, room_types), rooms,
                    sizeof rooms);
        return t;
    }
    static bool shown(const DialogObject* o) { return o && o->is_shown(); }
    // Null when the list has no such row. For the sets' list the caller casts on to the set
    // record.
    TextureListPanelRecord* row(uint8_t surface, int32_t i)
    {
        ListRecord* r = nullptr;
        return panel.lists[surface].get_row(i, r) ? static_cast<TextureListPanelRecord*>(r)
                                                  : nullptr;
    }
};

TEST_F(TextureListTest, SevenMatchingTexturesFillThreeRowsTheLastWithOne)
{
    // Numbers follow the order of making: 1 to 4 have code 5, 5 to 7 have -1, which fits this
    // place too, 8 has code 6, 9 is a wall and 10 has style 2. Seven fit, in rows of 3, 3 and 1.
    panel.selection_code = 5;
    for (int i = 0; i < 4; ++i)
        texture(0, {5});
    for (int i = 0; i < 3; ++i)
        texture(0, {-1});
    texture(0, {6});    // meant for another place
    texture(1, {5});    // a wall
    texture(0, {5}, 2); // classic: the firm's type has no such flag
    panel.fill();
    EXPECT_EQ(panel.textures, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(panel.lists[0].row_count(), 3);
    TextureListPanelRecord* last = row(0, 2);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(shown(Menu::object_of(last->columns[0])));
    EXPECT_FALSE(shown(Menu::object_of(last->columns[1])));
    EXPECT_FALSE(shown(Menu::object_of(last->columns[2])));
    EXPECT_EQ(last->values[0], 7);

    // With the filter off every floor texture is there.
    panel.filter = 0;
    // Without the filter the code and the style no longer count, so 8 and 10 join; 9 stays out
    // because the surface still does.
    panel.fill();
    EXPECT_EQ(panel.textures, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 10}));

    // Nothing meant for the place: no rows.
    panel.filter = 1;
    panel.selection_code = 9;
    // The one wall texture has code 5, so code 9 leaves nothing to list.
    panel.surface = TextureListPanel::surface_wall;
    panel.fill();
    EXPECT_TRUE(panel.textures.empty());
    EXPECT_EQ(panel.lists[1].row_count(), 0);
}

TEST_F(TextureListTest, AClickDressesTheFloorTheLayoutAndItsArea)
{
    const int32_t t = texture(0, {-1});
    Layout& l = layout(guest, 4, 4);
    LayoutArea& a = area_in(l, 15, 0, 0, 1, 1);
    room(l, 2, 2);
    // The click dresses what the edit state has selected besides the floor itself, so both the
    // layout and its area are chosen first.
    edit().selected_layout = l.number;
    edit().selected_layout_area = a.number;
    panel.fill();
    TextureListPanelRecord* r = row(0, 0);
    ASSERT_NE(r, nullptr);
    DialogObject* b = Menu::object_of(r->columns[0]);
    ASSERT_NE(b, nullptr);
    // The released bits stand for a finished click, which process() reads. They are cleared
    // afterwards, or the next process() would take the same click again.
    b->buttons[0] = DialogObject::bits_released;
    panel.process();
    b->buttons[0] = 0;
    // The records are packed: their fields are copied out.
    const int32_t on_floor = floor->floor_texture, on_layout = l.floor_texture,
                  on_area = a.floor_texture;
    EXPECT_EQ(on_floor, t);
    EXPECT_EQ(on_layout, t);
    EXPECT_EQ(on_area, t);
}

TEST_F(TextureListTest, ASetDressesAllThreeSurfacesAndSkipsNumbersPastTheTable)
{
    // Made in this order they get the numbers 1, 2 and 3. The ceiling has surface code 4 in the
    // texture table, while list 3 of the panel holds the sets.
    const int32_t c = texture(4, {-1}), w = texture(1, {-1}), f = texture(0, {-1});
    lent.set(c, w, f);
    // The second set names wall texture 99 in a table of three. It is the one clicked below, as
    // columns[1], so its ceiling and floor must be applied and its wall left out.
    lent.set(c, 99, f);
    panel.filter = 0;
    panel.surface = TextureListPanel::surface_set;
    panel.fill();
    EXPECT_EQ(panel.sets, (std::vector<int32_t>{1, 2}));
    auto* r = static_cast<TextureListPanelSetRecord*>(row(3, 0));
    ASSERT_NE(r, nullptr);
    DialogObject* g = Menu::object_of(r->columns[1]);
    ASSERT_NE(g, nullptr);
    g->buttons[0] = DialogObject::bits_released;
    panel.process();
    g->buttons[0] = 0;
    EXPECT_EQ(floor->ceiling_texture, c);
    EXPECT_EQ(floor->floor_texture, f);
    EXPECT_NE(floor->inner_wall_texture, 99);
}

TEST_F(TextureListTest, TheFilterFlipsOnItsButtonAndThePanelHidesWithoutAFirm)
{
    texture(0, {-1});
    panel.update();
    EXPECT_TRUE(shown(Menu::object_of(panel.filter_on_button)));
    EXPECT_FALSE(shown(Menu::object_of(panel.filter_off_button)));
    // The button shown tells the present state: a click on the "on" button turns the filter from 1
    // to 0, and after an update the other button has taken its place.
    DialogObject* b = Menu::object_of(panel.filter_on_button);
    b->buttons[0] = DialogObject::bits_released;
    panel.process();
    b->buttons[0] = 0;
    EXPECT_EQ(panel.filter, 0);
    panel.update();
    EXPECT_FALSE(shown(Menu::object_of(panel.filter_on_button)));
    EXPECT_TRUE(shown(Menu::object_of(panel.filter_off_button)));
    EXPECT_TRUE(shown(Menu::object_of(panel.groups[0])));
    EXPECT_FALSE(shown(Menu::object_of(panel.groups[3])));

    // A floor without a firm hides the panel. The firm is put back so that the rest of the test
    // can show it again.
    floor->firm = 0;
    panel.update();
    EXPECT_FALSE(panel.is_visible());
    floor->firm = firm->number;

    // A release (a new game, another screen mode) turns the filter on
    // again; the re-made panel starts filtered.
    ASSERT_EQ(panel.filter, 0);
    panel.release();
    EXPECT_EQ(panel.filter, 1);
    ASSERT_TRUE(panel.create(0));
    panel.show();
    panel.update();
    EXPECT_TRUE(shown(Menu::object_of(panel.filter_on_button)));
    EXPECT_FALSE(shown(Menu::object_of(panel.filter_off_button)));
}

} // namespace
