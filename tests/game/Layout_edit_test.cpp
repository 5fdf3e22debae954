// Editing a layout: items, item sets and areas checked against the layout
// and repeated in every room, and the layout's size.
#include "RoomFixture.h"

#include "items/ItemSet.h"

#include <cmath>

namespace {

using room_test::quarter;
using room_test::RoomFixture;

// A guest layout of 10 x 8 with two rooms, one turned a quarter.
class LayoutEditTest : public RoomFixture
{
protected:
    // SetUp fills these three before each test; they stay null until then. The tests read sizes
    // and counts back through them after a change to the layout.
    Layout* l = nullptr;
    Room* a = nullptr;
    Room* b = nullptr;

    // The base set-up runs first, then the layout, then the two rooms placed from it. With room a
    // at (2, 2), layout cell (x, y) lies on floor cell (x + 2, y + 2).
    void SetUp() override
    {
        RoomFixture::SetUp();
        l = &layout(guest, 10, 8);
        a = &room(*l, 2, 2);
        b = &room(*l, 16, 2, 1);
        game.set_help_text(nullptr);
    }
    // Gives back an area by value that carries the layout's number but is not added to the layout,
    // so a check can be tried without changing what the layout holds.
    LayoutArea probe(int32_t area_kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        LayoutArea p;
        p.init(l->number, area_kind);
        p.set_rect(x1, y1, x2, y2);
        return p;
    }
    // own is the number of the area about to be moved to p, or 0 when p would be a new one. The
    // help text is cleared first because a reason already set is kept, and help_key() would then
    // report the earlier refusal.
    bool check_area(int32_t own, LayoutArea p)
    {
        game.set_help_text(nullptr);
        return l->check_area(own, p);
    }
    // Clears the help text for the same reason as check_area. area names the area the item is to
    // belong to, 0 for none.
    bool check_item(Item& t, int32_t area = 0)
    {
        game.set_help_text(nullptr);
        return l->check_item_position(t, area, false, false);
    }
};

TEST_F(LayoutEditTest, AnItemAndItsRemovalReachEveryRoom)
{
    type(2, 5, 'G');
    Item& t = add_to(*l, def(2), 2, 3, 3, 3);
    ASSERT_NE(a->copy_of(t.number), nullptr);
    Item& turned = *b->copy_of(t.number);
    // Layout (2..3, 3) in the quarter-turned room at (16, 2), 8 wide.
    EXPECT_EQ(+turned.rect_x1, 16 + 8 - 1 - 3);
    // The quarter turn takes layout cell (x, y) to floor cell (16 + 7 - y, 2 + x), so the layout
    // columns 2..3 become the floor rows 4..5.
    EXPECT_EQ(+turned.rect_y1, 2 + 2);
    EXPECT_EQ(+turned.rect_y2, 2 + 3);
    EXPECT_NEAR(+turned.angle1, quarter, 1e-5f);
    // Both numbers are read before the removal, as the two references must not be used once their
    // items are gone.
    const int32_t copy = turned.number, own = t.number;
    l->remove_item(turned); // a room's copy names its layout item
    EXPECT_EQ(item_array.get(copy), nullptr);
    EXPECT_EQ(item_array.get(own), nullptr);
    EXPECT_EQ(a->item_count() + b->item_count() + l->item_count(), 0);
}

TEST_F(LayoutEditTest, MovingAnItemMovesEveryCopy)
{
    type(2, 5, 'G');
    const int32_t d = def(2);
    Item& t = add_to(*l, d, 2, 2, 2, 2);
    // The last argument is the turn: one quarter here. Room b adds its own quarter, which gives
    // the two quarters expected of its copy below.
    Item& to = layout_templ(d, 5, 4, 5, 4, 1);
    l->move_item(t, to);
    EXPECT_EQ(+t.rect_x1, 5);
    EXPECT_EQ(+a->copy_of(t.number)->rect_x1, 7);
    EXPECT_EQ(+a->copy_of(t.number)->rect_y1, 6);
    // Room a shows layout cell (2, 2) at floor cell (4, 4). The sum of the two fields is zero when
    // neither marks the cell.
    EXPECT_EQ(cell(4, 4).get(FloorGridCell::item_cover) + cell(4, 4).get(FloorGridCell::item_block),
              0)
        << "the old cell is free";
    EXPECT_NE(cell(7, 6).get(FloorGridCell::item_cover) + cell(7, 6).get(FloorGridCell::item_block),
              0);
    EXPECT_NEAR(+b->copy_of(t.number)->angle1, 2 * quarter, 1e-5f);
}

TEST_F(LayoutEditTest, ASurfaceTakesItsObjectsAlongAndAway)
{
    type(8, 5, 'G').flags = 0x04;
    type(9, 5, 'O');
    const int32_t table = def(8, 64, 32), vase = def(9);
    Item& t = add_to(*l, table, 2, 2, 3, 2);
    Item& v = add_to(*l, vase, 3, 2, 3, 2);
    // A quarter turn about the table's centre (3, 2.5) onto the new one
    // (2.5, 3): the vase's centre (3.5, 2.5) goes to (2.5, 3.5), cell (2, 3).
    Item& to = layout_templ(table, 2, 2, 2, 3, 1);
    // Only the table is passed; the vase must follow because it stands on it. Its new row 3 in the
    // layout is floor row 5 in room a.
    l->move_item(t, to);
    EXPECT_NEAR(+v.angle1, quarter, 1e-5f);
    EXPECT_EQ(+v.rect_x1, 2);
    EXPECT_EQ(+v.rect_y1, 3);
    // The copy's number is kept so that its absence can be checked after the table is removed.
    const int32_t vase_copy = a->copy_of(v.number)->number;
    EXPECT_EQ(+a->copy_of(v.number)->rect_y1, 5);
    l->remove_item(t);
    EXPECT_EQ(item_array.get(vase_copy), nullptr) << "what stood on it went, in every room";
    EXPECT_EQ(l->item_count(), 0);
}

TEST_F(LayoutEditTest, ASetComesWithItsMembersIntoEveryRoom)
{
    type(2, 5, 'G');
    const int32_t chair = def(2);
    std::vector<ItemSetRow> rows(1, ItemSetRow{});
    rows[0].head.number = 1;
    rows[0].member_count = 2;
    // The resource points straight into the local vector, so rows must not grow while it is in
    // use, and the pointer is reset at the end before the vector goes.
    item_set_res.records = reinterpret_cast<uint8_t*>(rows.data());
    item_set_res.count = 1;
    ItemSet& templ = *item_set_array.get(item_set_array.add_set(1));
    const int32_t n1 = item_array.add_item(chair), n2 = item_array.add_item(chair);
    item_array.get(n1)->set_rect_fields(2, 2, 2, 2);
    item_array.get(n2)->set_rect_fields(3, 2, 3, 2);
    templ.set_item(0, n1), templ.set_item(1, n2);
    templ.x1 = 2, templ.y1 = 2, templ.x2 = 3, templ.y2 = 2;
    EXPECT_EQ(l->add_item_set(templ), 1);
    ASSERT_EQ(l->item_set_count(), 1);
    const ItemSet& own = *l->get_item_set(1);
    ASSERT_EQ(a->item_set_count(), 1);
    const ItemSet& copy = *a->get_item_set(1);
    // A room's set names the layout's set it was made from, and each of its members names the
    // layout's item in the same slot.
    EXPECT_EQ(+copy.layout_source, +own.number);
    EXPECT_EQ(+item_array.get(copy.items[0])->layout_placed, +own.items[0]);
    EXPECT_EQ(b->item_set_count(), 1);
    EXPECT_EQ(+templ.floor, 0) << "the template is given back";
    // Removing the set takes its members and the rooms' copies with it; own and copy must not be
    // read afterwards.
    l->remove_item_set(const_cast<ItemSet&>(own));
    EXPECT_EQ(a->item_set_count() + a->item_count() + l->item_count(), 0);
    item_set_array.clear();
    item_set_res.records = nullptr;
    item_set_res.count = 0;
}

TEST_F(LayoutEditTest, AreasMayShareABorderLineButNoMore)
{
    area_in(*l, bath, 1, 1, 4, 4);
    EXPECT_TRUE(check_area(0, probe(bath, 4, 1, 7, 4))) << "one shared column";
    // Starting at column 3, it would share columns 3 and 4 with the area at 1..4, one more than a
    // common border.
    EXPECT_FALSE(check_area(0, probe(bath, 3, 1, 7, 4)));
    EXPECT_EQ(help_key(), "RoomAreaTouchRoomArea");
    // The layout is 10 wide, so its last column is 9 and x2 = 10 reaches out.
    EXPECT_FALSE(check_area(0, probe(bath, 7, 5, 10, 7)));
    EXPECT_EQ(help_key(), "RoomAreaOutsideRoom2");
    // From x = 6 to x = 6 the area is a single column, with no inside between its borders.
    EXPECT_FALSE(check_area(0, probe(bath, 6, 5, 6, 7)));
    EXPECT_EQ(help_key(), "RoomAreaTooSmall");
    EXPECT_FALSE(check_area(0, probe(bar, 6, 5, 8, 7))) << "a room kind is no area kind";
    EXPECT_EQ(help_key(), "");
}

TEST_F(LayoutEditTest, AreasAndTheItemsInTheirWay)
{
    type(2, 5, 'G');
    Item& table = add_to(*l, def(2), 5, 5, 5, 5);
    EXPECT_FALSE(check_area(0, probe(bath, 5, 3, 7, 6)));
    EXPECT_EQ(help_key(), "RoomAreaTouchObject") << "its border crosses the table";
    // The borders at 4 and 6 leave one inside cell, (5, 5), which is where the table stands.
    EXPECT_FALSE(check_area(0, probe(bath, 4, 4, 6, 6)));
    EXPECT_EQ(help_key(), "RoomAreaTouchObject") << "it would swallow the table";
    EXPECT_TRUE(check_area(0, probe(bath, 1, 1, 3, 3)));
    // An area of its own: moving away from its table is refused.
    LayoutArea& own = area_in(*l, bath, 4, 4, 6, 6);
    // With the table tied to the area, the area may move as long as the table stays inside: 1..3
    // loses it, while 3..7 by 3..6 still holds (5, 5). Passing the area's own number also keeps
    // its present place from counting as an overlap.
    table.room_area = own.number;
    EXPECT_FALSE(check_area(own.number, probe(bath, 1, 1, 3, 3)));
    EXPECT_EQ(help_key(), "RoomAreaItemOutside");
    EXPECT_TRUE(check_area(own.number, probe(bath, 3, 3, 7, 6)));
}

TEST_F(LayoutEditTest, AddedAreasReachEveryRoomAndTakeTheirWallItems)
{
    type(11, 5, 'W');
    const int32_t lamp = def(11);
    Item& on_wall = add_to(*l, lamp, 0, 3, 0, 3);
    const int32_t lamp_n = on_wall.number;
    // The area's left border runs down column 0 from row 1 to 5, across the lamp at (0, 3).
    LayoutArea& area = area_in(*l, bath, 0, 1, 3, 5);
    EXPECT_EQ(a->area_count(), 1);
    EXPECT_EQ(b->area_count(), 1);
    EXPECT_EQ(item_array.get(lamp_n), nullptr) << "lifted and dropped";
    // Floor cell (2, 3) is layout cell (0, 1) in room a, a corner of the new area.
    EXPECT_EQ(cell(2, 3).get(FloorGridCell::area_wall), 1);
    const int32_t area_n = area.number;
    l->remove_area(area);
    EXPECT_EQ(a->area_count() + b->area_count(), 0);
    EXPECT_EQ(cell(2, 3).get(FloorGridCell::area_wall), 0);
    EXPECT_EQ(layout_area_list.get(area_n), nullptr);
}

TEST_F(LayoutEditTest, MovedAreasTakeTheirWallItemsAlong)
{
    type(11, 5, 'W');
    const int32_t lamp = def(11);
    LayoutArea& area = area_in(*l, bath, 1, 1, 4, 4);
    add_to(*l, lamp, 1, 2, 1, 2, 0, area.number);
    // The same size two columns further right, so the lamp on the left border should go from
    // column 1 to 3.
    LayoutArea to = probe(bath, 3, 1, 6, 4);
    EXPECT_EQ(l->move_area(area.number, to), 1);
    EXPECT_EQ(+area.x1, 3);
    ASSERT_EQ(l->item_count(), 1);
    EXPECT_EQ(+l->get_item(1)->rect_x1, 3) << "on the wall that moved";
    EXPECT_EQ(+a->get_area(1)->x1, 5);
    // Layout cell (3, 2) on the new left border, and below it (1, 2) on the old one, each seen in
    // room a.
    EXPECT_EQ(cell(5, 4).get(FloorGridCell::area_wall), 1);
    EXPECT_EQ(cell(3, 4).get(FloorGridCell::area_wall), 0);
}

TEST_F(LayoutEditTest, DoorsAndWallItemsNeedAFront)
{
    type(68, 17, 'D');
    type(11, 5, 'W');
    const int32_t door = def(68), lamp = def(11);
    EXPECT_TRUE(check_item(layout_templ(door, 0, 3, 0, 3, 0))) << "facing into the room";
    EXPECT_FALSE(check_item(layout_templ(door, 0, 3, 0, 3, 2)));
    EXPECT_EQ(help_key(), "DoorNotWithOtherRoom") << "its front on the left wall line";
    EXPECT_FALSE(check_item(layout_templ(lamp, 0, 3, 0, 3, 2)));
    EXPECT_EQ(help_key(), "WallNotSelectedArea");
    game.set_help_text("earlier|");
    // Called directly, since check_item would clear the text set above. help_key() gives the part
    // before the bar.
    EXPECT_FALSE(l->check_item_position(layout_templ(lamp, 0, 3, 0, 3, 2), 0, false, false));
    EXPECT_EQ(help_key(), "earlier") << "an older reason stays";
    LayoutArea& area = area_in(*l, bath, 0, 1, 4, 5);
    EXPECT_FALSE(check_item(layout_templ(door, 0, 3, 0, 3, 0)));
    EXPECT_EQ(help_key(), "DoorNotWithSubRoom") << "its front inside an area it is not of";
    EXPECT_TRUE(check_item(layout_templ(door, 0, 3, 0, 3, 0), area.number));
    // The area ends at column 4, so a door at column 5 lies outside the area it is given.
    EXPECT_FALSE(check_item(layout_templ(door, 5, 3, 5, 3, 0), area.number));
    EXPECT_EQ(help_key(), "OutsideSubRoomArea");
    l->enclosure = Layout::open;
    EXPECT_FALSE(check_item(layout_templ(door, 0, 3, 0, 3, 0), area.number));
    EXPECT_EQ(help_key(), "") << "no walls in an open layout";
}

TEST_F(LayoutEditTest, ResizingChecksItemsAgainstTheInsideAreasAgainstTheWhole)
{
    type(2, 5, 'G');
    add_to(*l, def(2), 8, 3, 8, 3);
    // The rectangle is in present layout cells with both ends included: (0, 0, 9, 7) would keep
    // the size, and 8 puts the right wall on the item's column.
    EXPECT_FALSE(l->check_resize(0, 0, 8, 7));
    EXPECT_EQ(help_key(), "ItemInRoomOutside") << "the item on the new wall";
    game.set_help_text(nullptr);
    EXPECT_FALSE(l->check_resize(0, 0, 1, 7));
    EXPECT_EQ(help_key(), "RoomTooSmall");
    // The item goes so that the area alone decides the next two checks.
    l->remove_item(*l->get_item(1));
    area_in(*l, bath, 6, 1, 8, 4);
    game.set_help_text(nullptr);
    EXPECT_TRUE(l->check_resize(0, 0, 8, 7)) << "an area on the new wall line passes";
    // With the last column at 7, the area's column 8 would lie outside the layout.
    EXPECT_FALSE(l->check_resize(0, 0, 7, 7));
    EXPECT_EQ(help_key(), "RoomAreaOutsideRoom");
}

TEST_F(LayoutEditTest, GrowingMovesWallItemsWithTheirWall)
{
    type(11, 5, 'W');
    const int32_t lamp = def(11);
    add_to(*l, lamp, 9, 3, 9, 3, 2); // on the right wall, facing in
    const int64_t cash0 = cash();
    // One more column on the right, in every room.
    EXPECT_EQ(l->resize(0, 0, 10, 7), 1);
    EXPECT_EQ(+l->width, 11);
    EXPECT_EQ(+a->width, 11);
    // In the quarter-turned room the layout's width runs along y, so 10 becomes 11 there.
    EXPECT_EQ(+b->height, 11) << "the turned room grows along y";
    EXPECT_EQ(cash0 - cash(), 2 * 8 * 5) << "eight cells more in each room";
    ASSERT_EQ(l->item_count(), 1);
    EXPECT_EQ(+l->get_item(1)->rect_x1, 10) << "the lamp follows its wall";
    EXPECT_EQ(+a->get_item(1)->rect_x1, 12);
    // Growing to the left shifts what is inside.
    type(2, 5, 'G');
    Item& inside = add_to(*l, def(2), 4, 4, 4, 4);
    // Column -1 becomes column 0, so the item goes from 4 to 5 while room a goes from x = 2 to 1.
    // On the floor the item stays at column 6.
    EXPECT_EQ(l->resize(-1, 0, 10, 7), 1);
    EXPECT_EQ(+inside.rect_x1, 5);
    EXPECT_EQ(+a->x, 1) << "the room grew to the left";
}

} // namespace
