// The floor build controller's mode 0 on a 10 x 10 floor seen from above:
// what a click on an item, a room or a set selects, opens, copies or lifts,
// and which of the scene's squares a pick hits.
#include "BuildFixture.h"
#include "BuildPickScene.h"

#include "build/CObjectItemSet.h"

#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "rooms/LayoutArea.h"
#include "rooms/RoomArea.h"
#include "rooms/RoomSector.h"
#include "services/DetailServices.h"
#include "support/RecordingDetailServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using build_test::BuildFixture;

class SelectTest : public BuildFixture
{
public:
    int32_t chair = 0, vase = 0;
    RoomSector geometry; // the room's surfaces, as the pick sees them

    void SetUp() override
    {
        BuildFixture::SetUp();
        chair = standing_def(5);
        vase = standing_def(8, 16.0f, 16.0f, 0, 'O');
        lend_pair_set(chair);
    }
    void TearDown() override
    {
        install_detail_services(nullptr);
        BuildFixture::TearDown();
    }
    bool blocked(int32_t x, int32_t y) { return cell(x, y).get(FloorGridCell::item_block) != 0; }
    // The room's own item that stands for the layout's design item.
    static Item* copy_of(const Room& r, const Item& design)
    {
        for (int32_t k = 1; k <= r.item_count(); ++k)
            if (Item* it = r.get_item(k); it && it->layout_placed == design.number)
                return it;
        return nullptr;
    }
    // A guest-room layout of 4 x 4 with a chair at its cell (1, 1), in a
    // bath area over its first two columns when asked, and a room of it at
    // (2, 2) with its surfaces under it; the room's chair, pickable.
    struct Plan
    {
        Layout* layout = nullptr;
        LayoutArea* area = nullptr;
        Item* design = nullptr;
        Room* room = nullptr;
        Item* chair = nullptr;
    };
    Plan guest_room(bool with_area)
    {
        Plan p;
        p.layout = &layout(guest, 4, 4);
        if (with_area)
            p.area = &area_in(*p.layout, bath, 0, 0, 1, 3);
        p.design = &add_to(*p.layout, chair, 1, 1, 1, 1, 0, p.area ? p.area->number : 0);
        p.room = &room(*p.layout, 2, 2);
        p.chair = copy_of(*p.room, *p.design);
        if (p.chair)
            make_pickable(*p.chair);
        geometry.room = p.room->number;
        square_actor(geometry, 4 * 32.0f, 4 * 32.0f, 0.0f, 64.0f);
        return p;
    }
    // A set of the pair placed on the open floor at cells (x, y)..(x + 1, y),
    // its members pickable.
    ItemSet& placed_pair(int32_t x, int32_t y)
    {
        {
            CObjectItemSet c;
            c.set_by_code(&world, "PAIR");
            c.set_floor(floor->number);
            c.height = floor->position.z;
            c.move_to(static_cast<float>(x + 1) * 32.0f, static_cast<float>(y) * 32.0f + 16.0f,
                      0.0f, 0);
            c.validate();
            EXPECT_NE(c.place(1), 0);
        }
        ItemSet& s = *item_set_array.get(item_set_array.count());
        for (int32_t n : s.items)
            if (Item* it = item_array.get(n))
                make_pickable(*it);
        return s;
    }
    void click_on(const Item& it, bool alt = false)
    {
        mouse_at(it.position.x, it.position.y, 10.0f);
        input.modifiers = alt ? 16 : 0;
        quick_click();
    }
};

// A plain quick click on the room's chair falls through the item click to
// the room pick, which the chair does not hide.
TEST_F(SelectTest, QuickClickOnAnItemInARoomSelectsTheRoomAndItsLayout)
{
    const Plan p = guest_room(false);
    ASSERT_NE(p.chair, nullptr);
    FloorEdit& e = edit();
    click_on(*p.chair);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(e.mode, FloorEdit::mode_select);
    EXPECT_EQ(e.selected_room, p.room->number);
    EXPECT_EQ(e.selected_layout, p.layout->number);
    EXPECT_EQ(e.cursor, nullptr);
}

// The nearest square wins; a square of room geometry in front of an item
// hides it from an item pick, and an item never hides geometry.
TEST_F(SelectTest, AnItemBehindAWallIsNotPicked)
{
    Item& it = put(chair, 5, 5, 5, 5);
    make_pickable(it);
    FloorEdit& e = edit();
    int32_t sx = 0, sy = 0;
    ASSERT_TRUE(
        world_view.camera3d->world_to_screen({it.position.x, it.position.y, 10.0f}, sx, sy));
    EXPECT_EQ(e.pick_object(sx, sy, FloorEdit::search_box(), GameObject::kind_item).object, &it);
    // Room geometry under the item: the item is still nearer.
    geometry.room = 3;
    square_actor(geometry, it.position.x, it.position.y, 0.0f, 30.0f);
    EXPECT_EQ(e.pick_object(sx, sy, FloorEdit::search_box(), GameObject::kind_item).object, &it);
    const FloorEdit::Hit under =
        e.pick_object(sx, sy, FloorEdit::search_box(), GameObject::kind_room_sector);
    EXPECT_EQ(under.object, &geometry) << "items never hide geometry";
    EXPECT_EQ(FloorEdit::hit_number(under), 3);
    // A wall above it, nearer the camera: nothing.
    RoomSector wall;
    square_actor(wall, it.position.x, it.position.y, 60.0f, 30.0f);
    EXPECT_EQ(e.pick_object(sx, sy, FloorEdit::search_box(), GameObject::kind_item).object,
              nullptr);
    EXPECT_EQ(e.pick_object(sx, sy, FloorEdit::search_box(), GameObject::kind_room_sector).object,
              &wall);
    for (auto& a : actors)
        if (a->owner == &wall && a->sector)
            a->sector->remove_actor(a.get());
}

// A double click opens the item's detail window: on the set for a member,
// on the parent for a sub-item.
TEST_F(SelectTest, DoubleClickOpensTheSetOrTheParent)
{
    RecordingDetailServices details;
    install_detail_services(&details);
    FloorEdit& e = edit();
    ItemSet& s = placed_pair(3, 4);
    Item& member = *item_array.get(s.items[1]);
    mouse_at(member.position.x, member.position.y, 10.0f);
    double_click();
    EXPECT_EQ(frame(), 1);
    Item& table = put(chair, 7, 7, 7, 7);
    Item& sub = put(vase, 7, 2, 7, 2);
    sub.holder = table.number;
    make_pickable(sub);
    mouse_at(sub.position.x, sub.position.y, 10.0f);
    double_click();
    EXPECT_EQ(frame(), 1);
    const std::vector<std::string> want = {"item set " + std::to_string(s.number),
                                           "item " + std::to_string(table.number)};
    EXPECT_EQ(details.calls, want);
    EXPECT_EQ(e.mode, FloorEdit::mode_select);
}

// Alt and a quick click on the room's chair place a new chair in the same
// area of the same layout, with the room's area selected.
TEST_F(SelectTest, AltCopiesIntoTheSameAreaOfTheLayout)
{
    const Plan p = guest_room(true);
    ASSERT_NE(p.chair, nullptr);
    FloorEdit& e = edit();
    click_on(*p.chair, true);
    EXPECT_EQ(frame(), 1);
    input.modifiers = 0;
    ASSERT_EQ(e.mode, FloorEdit::mode_place_item);
    auto* c = dynamic_cast<CObjectItem*>(e.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->moved, 0);
    EXPECT_EQ(c->layout, p.layout->number);
    EXPECT_EQ(c->area, p.area->number);
    EXPECT_EQ(c->floor, floor->number);
    ASSERT_NE(c->ghost_item(), nullptr);
    EXPECT_EQ(c->ghost_item()->def_number, chair);
    EXPECT_EQ(c->ghost_item()->room, p.room->number) << "the tag";
    EXPECT_EQ(e.selected_layout_area, p.area->number);
    const RoomArea* ra = p.room->find_area(p.area->number);
    ASSERT_NE(ra, nullptr);
    EXPECT_EQ(e.selected_room_area, ra->number);
    EXPECT_EQ(e.selected_room, 0);
}

// Alt on a set member starts placing a new set of its kind.
TEST_F(SelectTest, AltOnASetMemberCopiesTheSet)
{
    ItemSet& s = placed_pair(3, 4);
    FloorEdit& e = edit();
    click_on(*item_array.get(s.items[0]), true);
    EXPECT_EQ(frame(), 1);
    input.modifiers = 0;
    ASSERT_EQ(e.mode, FloorEdit::mode_place_item_set);
    auto* c = dynamic_cast<CObjectItemSet*>(e.cursor);
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c->ghost_set(), nullptr);
    EXPECT_EQ(c->ghost_set()->def_number, s.def_number);
    EXPECT_EQ(c->moved_set, 0);
    EXPECT_EQ(e.highlighted_floor, floor->number);
}

// Move mode in a room of a layout lifts the layout's design item; the
// cancelled move puts the room's chair back on its cells.
TEST_F(SelectTest, MoveModeInALayoutRoomLiftsTheDesignItem)
{
    const Plan p = guest_room(false);
    ASSERT_NE(p.chair, nullptr);
    const int32_t cx = p.chair->rect_x1, cy = p.chair->rect_y1;
    ASSERT_TRUE(blocked(cx, cy));
    FloorEdit& e = edit();
    e.set_flag(1);
    click_on(*p.chair);
    EXPECT_EQ(frame(), 1);
    ASSERT_EQ(e.mode, FloorEdit::mode_place_item);
    auto* c = dynamic_cast<CObjectItem*>(e.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->moved, p.design->number);
    EXPECT_EQ(c->layout, p.layout->number);
    EXPECT_FALSE(blocked(cx, cy)) << "lifted out of the room";
    right_click();
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(e.mode, FloorEdit::mode_select);
    EXPECT_TRUE(blocked(cx, cy)) << "put back";
}

// A lifted chair carries the vase standing on it as a copy that stands for
// the vase; the copy goes with the cursor.
TEST_F(SelectTest, MoveModeCarriesWhatStandsOnTheItem)
{
    Item& table = put(chair, 3, 3, 3, 3);
    Item& on = put(vase, 3, 3, 3, 3);
    on.position.z = table.position.z + 40.0f;
    make_pickable(table);
    FloorEdit& e = edit();
    e.set_flag(1);
    click_on(table);
    EXPECT_EQ(frame(), 1);
    auto* c = dynamic_cast<CObjectItem*>(e.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->moved, table.number);
    ASSERT_EQ(c->group_count(), 1);
    EXPECT_EQ(c->group_sources[0], on.number);
    const Item& copy = *c->group[0];
    EXPECT_EQ(copy.def_number, vase);
    EXPECT_NEAR(copy.position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(copy.position.z, 40.0f, 1e-3f) << "relative to the table";
    right_click();
    frame();
    EXPECT_EQ(e.cursor, nullptr);
    EXPECT_TRUE(blocked(3, 3));
}

// Move mode on a set member lifts the whole set with what stands on its
// members; each copy hangs on its member; a cancel puts them all back.
TEST_F(SelectTest, MoveModeLiftsTheWholeSet)
{
    ItemSet& s = placed_pair(3, 4);
    Item& second = *item_array.get(s.items[1]);
    Item& on = put(vase, second.rect_x1, second.rect_y1, second.rect_x1, second.rect_y1);
    FloorEdit& e = edit();
    e.set_flag(1);
    click_on(*item_array.get(s.items[0]));
    EXPECT_EQ(frame(), 1);
    ASSERT_EQ(e.mode, FloorEdit::mode_place_item_set);
    auto* c = dynamic_cast<CObjectItemSet*>(e.cursor);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->moved_set, s.number);
    EXPECT_FALSE(blocked(3, 4));
    EXPECT_FALSE(blocked(4, 4));
    ASSERT_EQ(c->group_count(), 1);
    EXPECT_EQ(c->group_sources[0], on.number);
    ASSERT_EQ(c->copy_members.size(), 1u);
    EXPECT_EQ(c->copy_members[0], 1) << "hung on the second member";
    right_click();
    frame();
    EXPECT_EQ(e.cursor, nullptr);
    EXPECT_TRUE(blocked(3, 4));
    EXPECT_TRUE(blocked(4, 4));
}

// Over a town of 64 sectors the pick, which skips the sectors its ray
// misses, finds what testing every actor of every sector finds.
TEST(BuildPick, ThePickAgreesWithTestingEveryActor)
{
    build_pick::PickScene town(8, 600, 11);
    FloorEdit e;
    TestRandom rng(5);
    int hits[2] = {};
    const int32_t kinds[2] = {GameObject::kind_item, GameObject::kind_room_sector};
    for (int i = 0; i < 120; ++i) {
        // Mostly over an actor, where boxes crowd; else anywhere.
        int32_t x = rng.range(0, 1023), y = rng.range(0, 767);
        if (i % 4 != 0) {
            const D3DVECTOR& top = town.tops[rng.below(static_cast<uint32_t>(town.tops.size()))];
            if (!world_view.camera3d->world_to_screen(top, x, y))
                continue;
        }
        for (int k = 0; k < 2; ++k) {
            GameObject* want = build_pick::PickScene::pick_every(town.scene, x, y, kinds[k]);
            EXPECT_EQ(e.pick_object(x, y, FloorEdit::search_box(), kinds[k]).object, want)
                << x << "," << y << " kind " << kinds[k];
            hits[k] += want ? 1 : 0;
        }
    }
    EXPECT_GT(hits[0], 20) << "points over items";
    EXPECT_GT(hits[1], 10) << "points over geometry";
}

} // namespace
