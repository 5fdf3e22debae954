// What keeps a floor's picture up to date: the display modes against the
// floor editor and the camera, the brightness with its light and relight,
// the reflection by option and gloss with everything drawn into it, the
// editor's highlight, and the minimap picture.
#include "FloorViewFixture.h"

#include "en3d/Light.h"
#include "floors/GameFloorServices.h"
#include "floors/Lift.h"
#include "flow/Game.h"
#include "items/ItemSet.h"
#include "support/FloorPicture.h"
#include "support/TestFirm.h"
#include "support/TestRandom.h"
#include "support/TestRoom.h"
#include "world/CamMan.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <map>

namespace {

using namespace floor_view_test;

// Drives one floor through its display calls and reads the outcome back from the tiles' actors,
// materials and vertices, or from a plain pixel buffer. The display tests build the floor's tiles,
// in some cases placed in a world sector, and then steer the floor through shared globals: the
// game settings, the focus floor of the world view, the editor in the view input and the game's
// display mode. The globals have to be set before the call that reads them. The minimap tests need
// no tiles: they fill grid cells, let the floor draw into a buffer with spare pixels past each
// row, and compare colours.
class FloorDisplayTest : public FloorViewFixture
{
protected:
    // A floor texture of that gloss (hundredths) on the floor's row.
    void glossy(int32_t gloss)
    {
        // The texture goes onto the row, so the tests call this before they build the tiles; once
        // a floor stands, a test swaps floor->floor_texture instead.
        floor_row().floor_texture = lent.texture(0, 64, 64, "SHINE", gloss);
    }
    // The order counts: the floor gets its world sector and its own sector first, so that
    // place_in_scene() has a sector to join. Joining leaves sector_lights_dirty at 1, which the
    // relight test starts from.
    FloorSector& built_in_scene()
    {
        // A single wall cell is enough to give the wall faces and the wall tops vertices to look
        // at.
        walls_at({{3, 3}});
        floor->set_world_sector(ws);
        floor->create_sector();
        FloorSector& t = build();
        t.place_in_scene();
        return t;
    }
};

TEST_F(FloorDisplayTest, TheEditorsBuildModesAcceptOnlyMode2)
{
    walls_at({{3, 3}});
    FloorSector& t = build();
    // Editors 8 and 10 turn mode 1 away and take mode 2, while editor 3 takes mode 1. An editor of
    // -1 stands for no editor at all, and then mode 1 is taken too.
    const struct
    {
        int32_t editor, mode;
        bool applied;
    } cases[] = {{8, 1, false}, {8, 2, true}, {7, 0, false}, {10, 1, false},
                 {10, 2, true}, {3, 1, true}, {-1, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "editor " << c.editor << ", mode " << c.mode);
        // The last case's editor goes first, and the pointer is cleared with it, so that the case
        // without an editor does not find a deleted one.
        delete view_input.floor_edit;
        view_input.floor_edit = nullptr;
        // Both the game's remembered mode and the tiles' own mode go back to 0. A refused call
        // then shows as mode 0 with the wall faces still drawn.
        game.floor_display_mode = 0;
        t.set_display_mode(0);
        if (c.editor >= 0)
            editor(c.editor);
        floor->set_display_mode(c.mode);
        EXPECT_EQ(game.floor_display_mode, c.applied ? c.mode : 0);
        EXPECT_EQ(t.actors[FloorSector::wall_faces]->shown, c.applied ? 0 : 1);
    }
}

TEST_F(FloorDisplayTest, FromAfarAPlainEditorShowsTheWholeBuilding)
{
    view_from(2500.0f);
    // The rest depends on the camera counting as far away, so the test stops here if 2500 does not
    // reach that.
    ASSERT_TRUE(world_view.is_far());
    walls_at({{3, 3}});
    FloorSector& t = build();
    editor(1);
    // The request and the picture part ways here: the game remembers mode 2, but under editor 1
    // the tiles are drawn in mode 0 because the view is far.
    floor->set_display_mode(2);
    EXPECT_EQ(game.floor_display_mode, 2);
    EXPECT_EQ(t.actors[FloorSector::wall_faces]->shown, 1) << "the tiles in mode 0";
    // Editor 8 is not overruled by the distance: the same call from the same camera now hides the
    // wall faces.
    editor(8);
    floor->set_display_mode(2);
    EXPECT_EQ(t.actors[FloorSector::wall_faces]->shown, 0);
}

TEST_F(FloorDisplayTest, BrightnessSetsTheAmbientGrey)
{
    floor->set_world_sector(ws);
    floor->create_sector();
    ASSERT_NE(floor->ambient_light, nullptr);
    // The greys fit 153 / (2 - setting), cut to a whole number: 1 gives 153, 0.5 gives 153 / 1.5 =
    // 102, and 0 gives 76.5, kept as 76.
    const struct
    {
        float setting;
        uint8_t grey;
    } cases[] = {
        {1.0f, 153},
        {0.0f, 76},
        {0.5f, 102},
        // Held within the setting's range: 2 would divide by zero, above 1
        // the byte would wrap.
        {2.0f, 153},
        {5.0f, 153},
        {-3.0f, 76},
        {std::numeric_limits<float>::quiet_NaN(), 76},
    };
    // NaN compares false with every number, so the limits have to be applied in a way that sends
    // it to the lower end. It gives 76, the same as -3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        game_settings.gs.room_brightness = c.setting;
        floor->apply_brightness();
        const Color& col = floor->ambient_light->colour;
        EXPECT_EQ(col.r, c.grey);
        EXPECT_EQ(col.g, c.grey);
        EXPECT_EQ(col.b, c.grey);
        EXPECT_EQ(col.a, 0xFF);
    }
    // Other kinds have nothing to light.
    floor_row().kind = FloorRow::kind_outdoor;
    // The NaN case left the light at 76. A floor that still took the setting would now go to 153,
    // so an unchanged 76 shows that the outdoor kind was passed over.
    game_settings.gs.room_brightness = 1.0f;
    floor->apply_brightness();
    EXPECT_EQ(floor->ambient_light->colour.r, 76);
}

TEST_F(FloorDisplayTest, TheShownFloorRelightsItsTilesWhenMarked)
{
    FloorSector& t = built_in_scene();
    ASSERT_EQ(t.scene_sector, floor->sector);
    EXPECT_EQ(floor->sector_lights_dirty, 1) << "joining marks the lights";
    game_settings.gs.room_brightness = 1.0f;
    // A reference into the mesh, so the checks below see the colour change in place without
    // fetching the vertex again.
    const PlaneVertex1& wall = v1(*t.mesh(FloorSector::wall_faces))[0];
    // Another floor in view: nothing relit.
    floor->apply_brightness();
    EXPECT_EQ(wall.color, 0xFFF0F0F0u);
    EXPECT_EQ(floor->sector_lights_dirty, 1);
    // Being the focus floor is the condition for relighting. Until then the mark stays at 1, so
    // the work is put off and not lost.
    world_view.focus_floor = floor->number;
    floor->apply_brightness();
    // The wall's new colour comes from the light set in the same call: 153 x 240 / 255 = 144,
    // which is hex 90 in each channel. The mask in the next check leaves the alpha out.
    EXPECT_EQ(floor->sector_lights_dirty, 0);
    // A wall takes the ambient grey 153 through the material's 240.
    EXPECT_EQ(wall.color & 0xFFFFFFu, 0x909090u);
    const PlaneVertex1& tile = v1(*t.mesh(FloorSector::floor_tiles))[0];
    EXPECT_NE(tile.color, 0xFFF0F0F0u);
    const PlaneVertex1& top = v1(*t.mesh(FloorSector::wall_tops))[0];
    EXPECT_EQ(top.color, 0xFFF0F0F0u) << "wall tops keep their colour";
}

TEST_F(FloorDisplayTest, TheFocusFloorsBrightnessPassClearsItsRoomsAndAreasMarks)
{
    floor->set_world_sector(ws);
    floor->create_sector();
    // Both areas lie inside the room's cells 2..7 by 2..6, so their place gives no reason to treat
    // them differently; only the room's list does.
    Room& r = add_test_room(floor->number, 2, 2, 7, 6);
    RoomArea& a = add_test_area(r, 1, 3, 3, 5, 5);
    RoomArea& b = add_test_area(r, 2, 6, 3, 6, 5);
    game_settings.gs.room_brightness = 1.0f;
    // The marks are set by hand, so that a 0 later on can only come from the brightness pass.
    r.relight = a.needs_relight = b.needs_relight = 1;
    floor->apply_brightness();
    EXPECT_EQ(r.relight, 1) << "another floor in view";
    EXPECT_EQ(a.needs_relight, 1);
    world_view.focus_floor = floor->number;
    // An area that left the room's list is not the room's to relight.
    room_work::list_drop(r.areas.get(), b.number);
    // The pass reaches the areas through the room's own list. The dropped area still exists and
    // still names a place in the room, yet its mark stays at 1.
    floor->apply_brightness();
    EXPECT_EQ(r.relight, 0);
    EXPECT_EQ(a.needs_relight, 0);
    EXPECT_EQ(b.needs_relight, 1);
    free_test_rooms();
}

TEST_F(FloorDisplayTest, TheReflectionTextureFollowsTheOption)
{
    glossy(40);
    FloorSector& t = built_in_scene();
    // Options 1 to 3 double the size at each step from 256. Another value such as 7 falls back to
    // 512, while 0xFF and 0 both end without a texture.
    const struct
    {
        uint8_t option;
        int32_t size; // 0: none; -1 switched off
    } cases[] = {{1, 256}, {2, 512}, {3, 1024}, {7, 512}, {0xFF, 0}, {0, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.option));
        // First the tiles let go of the texture, then the texture itself is given up; the other
        // way round the material would still point at it. Starting each case without one also
        // proves that the size found was made for this option.
        floor->free_reflection();
        floor->free_reflection_texture();
        game_settings.gs.room_shading = c.option;
        floor->refresh_reflection(1);
        const PlaneMaterial& m = t.mesh(FloorSector::floor_tiles)->materials[0];
        // The two kinds of "no texture" look the same on the tiles: one plain texture stage and
        // shading kind 1.
        if (c.size <= 0) {
            EXPECT_EQ(floor->reflection_texture, nullptr);
            EXPECT_EQ(m.shading_kind, 1);
            EXPECT_EQ(m.textures[1], nullptr);
            continue;
        }
        ASSERT_NE(floor->reflection_texture, nullptr);
        EXPECT_EQ(floor->reflection_texture->kind, Texture::kind_target);
        EXPECT_EQ(floor->reflection_texture->width, c.size);
        EXPECT_EQ(floor->reflection_texture->height, c.size);
        EXPECT_EQ(m.shading_kind, 0x36);
        EXPECT_EQ(m.textures[1], floor->reflection_texture);
        // The gloss of 40 hundredths becomes alpha 0.4, and in the tint's top byte 0.4 x 255 =
        // 102, which is hex 66.
        EXPECT_FLOAT_EQ(m.overlay_alpha, 0.4f);
        EXPECT_EQ(m.tint, 0x66FFFFFFu) << "white at alpha gloss x 255";
    }
    // Without gloss the reflection is off whatever the option.
    game_settings.gs.room_shading = 2;
    // The last case ended with the option at 0, so the reflection is brought back first. Otherwise
    // the switch to the dull texture would have nothing to turn off.
    floor->refresh_reflection(1);
    ASSERT_NE(floor->reflection_texture, nullptr);
    floor->floor_texture = lent.texture(0, 64, 64, "DULL", 0);
    floor->refresh_reflection(1);
    EXPECT_EQ(t.mesh(FloorSector::floor_tiles)->materials[0].shading_kind, 1);
    EXPECT_EQ(t.mesh(FloorSector::floor_tiles)->part_values[1], 0);
}

TEST_F(FloorDisplayTest, TheReflectionMarksWhatIsDrawnIntoIt)
{
    glossy(50);
    game_settings.gs.room_shading = 2;
    FloorSector& t = built_in_scene();
    // An item, an item-set member, a window item, a unit, and a lift of the
    // firm with its car and this level's door; a second lift's car stands
    // on another floor.
    type(2, 5, 'G');
    // Type 2 serves for the plain items and the lift cars, type 3 for the lift doors.
    type(3, 24, 'G');
    Item& item = put(def(2), 10, 10, 10, 10);
    // Added to the item array without being placed, so the reflection can reach it only through
    // the item set. The window item below is likewise reached only through its window record.
    Item& member = *item_array.get(item_array.add_item(def(2)));
    const int32_t set_number = item_set_array.add_set_plain();
    item_set_array.get(set_number)->items[0] = member.number;
    floor->add_item_set_number(set_number);
    Item& window = *item_array.get(item_array.add_item(def(2)));
    const int32_t record = floor->add_window();
    // add_window() hands out record numbers from 1, while the array counts from 0.
    floor->windows[record - 1].item = window.number;
    Unit& unit = add_test_unit_of_class();
    unit.floor = floor->number;
    Unit& elsewhere = add_test_unit_of_class();
    Floor& lower = *floor_list.get(add_test_floor());
    // The order of the list gives the levels: the lower floor is level 1 and the floor under test
    // level 2. The lifts' current_floor and door levels below refer to these.
    set_test_floors(*firm, {lower.number, floor->number});
    Lift& here = *lift_list.get(lift_list.add_new(2));
    Lift& there = *lift_list.get(lift_list.add_new(2));
    // The two lifts are set up alike, each with its own car and a door on level 2, so that only
    // current_floor tells them apart.
    for (Lift* l : {&here, &there}) {
        l->firm = firm->number;
        l->car_item = item_array.add_item(def(2));
        l->set_door_item(2, item_array.add_item(def(3)));
    }
    here.current_floor = 2;
    there.current_floor = 1;
    LentActor a_item(item.actor), a_member(member.actor), a_window(window.actor),
        a_unit(unit.actor), a_elsewhere(elsewhere.actor),
        a_car(item_array.get(here.car_item)->actor),
        a_other_car(item_array.get(there.car_item)->actor),
        a_door(item_array.get(here.door_items[1])->actor);
    // Both cars are in this list, the one on level 1 too: marking takes the cars of the firm's
    // lifts wherever they stand. The unit of the other floor is left out.
    const LentActor* marked[] = {&a_item, &a_member,    &a_window, &a_unit,
                                 &a_car,  &a_other_car, &a_door};

    floor->refresh_reflection(1);
    for (const LentActor* a : marked)
        EXPECT_EQ(a->part_flag(), 1);
    EXPECT_EQ(a_elsewhere.part_flag(), 0) << "a unit of another floor";
    // These surfaces are drawn into the reflection; the floor tiles, checked after them, are the
    // surface that shows it.
    for (int n : {FloorSector::highlight_overlay, FloorSector::wall_faces, FloorSector::wall_tops})
        EXPECT_EQ(t.actors[n]->main_plane->part_values[1], 1) << "surface " << n;
    Plane& p = *t.mesh(FloorSector::floor_tiles);
    EXPECT_EQ(p.part_values[1], 1);
    EXPECT_EQ(p.texture_matrix_stages[0], 1) << "the reflection is read from the second stage";
    EXPECT_EQ(floor->sector->plane_count(), 1) << "the floor plane mirrors the sector";

    // This undoes the marks, the second texture stage and the mirror plane, but keeps the texture,
    // so a later refresh can start from a floor that still owns one.
    floor->free_reflection();
    for (const LentActor* a : {&a_item, &a_member, &a_window, &a_unit, &a_car, &a_door})
        EXPECT_EQ(a->part_flag(), 0);
    EXPECT_EQ(a_other_car.part_flag(), 1) << "only the cars on this floor are cleared";
    EXPECT_EQ(t.actors[FloorSector::wall_faces]->main_plane->part_values[1], 0);
    EXPECT_EQ(p.part_values[1], 0);
    EXPECT_EQ(p.texture_matrix_stages[0], -1);
    EXPECT_EQ(p.materials[0].textures[1], nullptr);
    EXPECT_EQ(floor->sector->plane_count(), 0);
    EXPECT_NE(floor->reflection_texture, nullptr) << "only hiding and clearing give it back";
    // The texture outlives free_reflection(), so the test has to give it back itself.
    floor->free_reflection_texture();
}

TEST_F(FloorDisplayTest, TheSettingsReachTheFocusFloorsReflection)
{
    glossy(40);
    FloorSector& t = built_in_scene();
    // The settings' call goes through the installed services and not straight to the floor, so
    // they have to be in place before floor_rebuild_light() is called. They are taken out again at
    // the end, because the installation is shared by the whole process.
    install_floor_services(&game_floor_services);
    world_view.focus_floor = floor->number;
    game_settings.gs.room_shading = 3;
    floor_services().floor_rebuild_light();
    ASSERT_NE(floor->reflection_texture, nullptr);
    EXPECT_EQ(floor->reflection_texture->width, 1024);
    EXPECT_EQ(t.mesh(FloorSector::floor_tiles)->materials[0].shading_kind, 0x36);
    // The same call also has to switch a running reflection off, not only bring one up.
    game_settings.gs.room_shading = 0;
    floor_services().floor_rebuild_light();
    EXPECT_EQ(t.mesh(FloorSector::floor_tiles)->materials[0].shading_kind, 1);
    install_floor_services(nullptr);
}

TEST_F(FloorDisplayTest, TheEditorsHighlight)
{
    // The image is registered under its name before the highlight is shown, and the overlay must
    // end up with this very texture.
    Texture* image = named_texture("floorhighlight");
    FloorSector& t = build();
    Actor& overlay = *t.actors[FloorSector::highlight_overlay];
    floor->set_highlighted(0);
    EXPECT_EQ(overlay.shown, 0);
    floor->show_highlight(true);
    // Held as a reference, so the same material is seen both with the image on and with it off.
    const PlaneMaterial& m = t.mesh(FloorSector::highlight_overlay)->materials[0];
    EXPECT_EQ(m.shading_kind, 0x20022);
    EXPECT_EQ(m.textures[0], image);
    EXPECT_EQ(floor->highlighted, 1);
    EXPECT_EQ(overlay.shown, 1);
    // Two separate switches: this one only takes the image off the material, while
    // set_highlighted(0) clears the flag and hides the overlay.
    floor->show_highlight(false);
    EXPECT_EQ(m.shading_kind, 0x20011);
    EXPECT_EQ(m.textures[0], nullptr);
    EXPECT_EQ(floor->highlighted, 1) << "switching off leaves the flag";
    floor->set_highlighted(0);
    EXPECT_EQ(overlay.shown, 0);
}

// ---- the minimap picture

class FloorMapTest : public FloorViewFixture
{
protected:
    // The choice of vector path is static and so shared by all floors. It is saved before a test
    // body runs and put back in TearDown(), or the next test would run on whatever path was set
    // last.
    int32_t saved_vectors = Floor::map_vectors;
    void TearDown() override
    {
        Floor::map_vectors = saved_vectors;
        FloorViewFixture::TearDown();
    }
    // None of the map's colours has this value, so a pixel that still holds it was not written.
    static constexpr uint32_t blank = 0x12345678u;
    static constexpr int32_t pad = 3; // pixels past each row, left alone
    std::vector<uint32_t> picture;
    int32_t pitch = 0;
    void draw(bool dots = false)
    {
        // The pitch is in bytes, 4 to a pixel: a floor 12 cells wide gives (12 + 3) x 4 = 60. The
        // picture is refilled on each call, so the dots are drawn over blank pixels and not over
        // an earlier map.
        pitch = (floor->width + pad) * 4;
        picture.assign(static_cast<size_t>((floor->width + pad) * floor->height), blank);
        if (dots)
            floor->draw_unit_dots(picture.data(), pitch);
        else
            floor->draw_map(picture.data(), pitch);
    }
    uint32_t pixel(int32_t x, int32_t y) const
    {
        // Grid rows count from the bottom and picture rows from the top. With 4 rows and a width
        // of 12, cell (1, 1) is in picture row 2, at index 2 x 15 + 1 = 31.
        return picture[static_cast<size_t>((floor->height - 1 - y) * (floor->width + pad) + x)];
    }
};

TEST_F(FloorMapTest, CellsTakeTheColourOfTheFirstRuleTheyMeet)
{
    // Each case takes one column of row 1, so the width of 12 has to stay at least as large as the
    // number of cases, now 11.
    size(12, 4);
    struct Case
    {
        const char* what;
        std::function<void(FloorGridCell&)> make;
        uint32_t colour;
    };
    // Cells with two marks fix the order of the rules: a door wins over a wall, a wall over a
    // blocking item, the item over a basin, and pool value 1 over a pathway. Pool value 3 lets the
    // pathway's colour through.
    const Case cases[] = {
        {"a door on a wall",
         [](FloorGridCell& c) {
             c.set_kind(FloorGridCell::kind_wall);
             c.raise(FloorGridCell::door);
         },
         0xFF0000FFu},
        {"a lift door", [](FloorGridCell& c) { c.raise(FloorGridCell::lift_door); }, 0xFF0000FFu},
        {"a wall with an item",
         [](FloorGridCell& c) {
             c.set_kind(FloorGridCell::kind_wall);
             c.raise(FloorGridCell::item_block);
         },
         0xFF808080u},
        {"a room's wall", [](FloorGridCell& c) { c.raise(FloorGridCell::room_wall); }, 0xFF808080u},
        {"a window", [](FloorGridCell& c) { c.set_kind(FloorGridCell::kind_window_last); },
         0xFF808080u},
        {"a blocking item in a basin",
         [](FloorGridCell& c) {
             c.raise(FloorGridCell::item_block);
             c.put(FloorGridCell::pool, FloorGridCell::pool_basin);
         },
         0xFF0000FFu},
        {"a basin", [](FloorGridCell& c) { c.put(FloorGridCell::pool, 2); }, 0xFF00FFFFu},
        {"a deck on a pathway",
         [](FloorGridCell& c) {
             c.put(FloorGridCell::pool, 3);
             c.put(FloorGridCell::path, 2);
         },
         0xFF008000u},
        {"a reserved pool cell on a pathway",
         [](FloorGridCell& c) {
             c.put(FloorGridCell::pool, 1);
             c.put(FloorGridCell::path, 3);
         },
         0xFF000080u},
        {"a reserved pathway cell", [](FloorGridCell& c) { c.put(FloorGridCell::path, 1); }, blank},
        {"open floor with a unit", [](FloorGridCell& c) { c.raise(FloorGridCell::units); }, blank},
    };
    int32_t x = 0;
    for (const Case& c : cases)
        c.make(cell(x++, 1));
    draw();
    // The second walk follows the same order from column 0, so each case meets the cell it made.
    x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pixel(x++, 1), c.colour);
    }
    // A block of pixels written too wide at the end of the top picture row would land here.
    for (int32_t i = 0; i < pad; ++i)
        EXPECT_EQ(picture[static_cast<size_t>(floor->width + i)], blank) << "past the row";
}

TEST_F(FloorMapTest, GridRowZeroIsThePicturesBottomRowAndUnitsAreDots)
{
    size(5, 3);
    cell(1, 0).set_kind(FloorGridCell::kind_wall);
    cell(3, 2).raise(FloorGridCell::units);
    // This cell is both a wall and a unit's place: the map shows the wall's grey, and the dots
    // pass marks the unit without asking about the wall.
    cell(1, 0).raise(FloorGridCell::units);
    draw();
    // A row is 5 + 3 = 8 pixels, so cell (1, 0) is at index 2 x 8 + 1 = 17 and cell (3, 2) at
    // index 3.
    const size_t row_pixels = static_cast<size_t>(floor->width + pad);
    EXPECT_EQ(picture[2 * row_pixels + 1], 0xFF808080u) << "grid row 0 at the bottom";
    EXPECT_EQ(picture[1], blank);
    draw(true);
    EXPECT_EQ(picture[0 * row_pixels + 3], 0xFFFF0000u) << "grid row 2 at the top";
    EXPECT_EQ(picture[2 * row_pixels + 1], 0xFFFF0000u) << "a unit on a wall still shows";
    EXPECT_EQ(picture[2 * row_pixels + 0], blank);
}

// A byte of a random cell: often 0, else any value, else one field's value.
uint8_t random_cell_byte(TestRandom& random, size_t byte)
{
    // Half of the bytes stay 0, so many cells carry few marks and the later rules get their turn
    // as well; with marks everywhere the first rules would hide them.
    switch (random.below(4)) {
    case 0:
    case 1:
        return 0;
    case 2:
        return static_cast<uint8_t>(random.below(256));
    default:
        // The kinds of the floor bitmap, or one bit.
        return byte == 0 ? static_cast<uint8_t>(random.below(14))
                         : static_cast<uint8_t>(1u << random.below(8));
    }
}

TEST_F(FloorMapTest, EveryVectorPathDrawsWhatTheRulesDraw)
{
    // Seeded grids of every width the passes split differently (blocks of
    // 16 and 8 cells, the rest one by one, the grid's last bytes), over a
    // picture of random pixels with room past each row.
    TestRandom random(6215);
    // With blocks of 16 and then 8, a width of 31 splits into 16 + 8 + 7 single cells and 33 into
    // 2 x 16 + 1. The neighbours of each block size therefore test both sides of a split.
    const int32_t widths[] = {1, 7, 8, 9, 15, 16, 17, 23, 24, 31, 32, 33, 47, 64, 70, 129};
    std::map<uint32_t, int32_t> colours_seen;
    for (int32_t vectors : {Floor::map_avx512, Floor::map_avx2, Floor::map_plain}) {
        // The random source runs on from one setting to the next, so each path gets grids of its
        // own.
        Floor::map_vectors = vectors;
        for (int32_t round = 0; round < 48; ++round) {
            const int32_t w = widths[random.below(std::size(widths))];
            const int32_t h = random.range(1, 5);
            SCOPED_TRACE(testing::Message() << "vectors " << vectors << ", round " << round << ": "
                                            << w << " x " << h);
            size(w, h);
            for (int32_t i = 0; i < w * h; ++i)
                for (size_t b = 0; b < sizeof(FloorGridCell); ++b)
                    floor->cells[i].b[b] = random_cell_byte(random, b);
            // These hide the fixture's pad and pitch. With no padding the rows touch, and a write
            // past one row damages the next.
            const int32_t pad = random.range(0, 3);
            const int32_t pitch = (w + pad) * 4;
            std::vector<uint32_t> got(static_cast<size_t>((w + pad) * h));
            for (uint32_t& px : got)
                px = random.next();
            // The dots pass goes over the finished map in the same buffer, and the expected
            // picture is copied from it before each pass. A pixel that no rule takes must
            // therefore keep its earlier value.
            for (bool dots : {false, true}) {
                SCOPED_TRACE(dots ? "dots" : "map");
                std::vector<uint32_t> want = got;
                floor_picture::draw(*floor, want.data(), pitch, dots);
                if (dots)
                    floor->draw_unit_dots(got.data(), pitch);
                else
                    floor->draw_map(got.data(), pitch);
                // The whole buffers are compared, padding included. A mismatch ends the test,
                // since the next pass would build on a wrong picture.
                ASSERT_EQ(got, want);
                // The count asks for each cell's colour over a background of 0, so cells that no
                // rule takes are counted under 0.
                if (!dots)
                    for (int32_t y = 0; y < h; ++y)
                        for (int32_t x = 0; x < w; ++x)
                            ++colours_seen[floor_picture::map_pixel(*floor->get_grid_cell(x, y),
                                                                    0)];
            }
        }
    }
    // Every rule and cells none takes came up.
    for (uint32_t c : {0xFF0000FFu, 0xFF808080u, 0xFF00FFFFu, 0xFF008000u, 0xFF000080u, 0u})
        EXPECT_GT(colours_seen[c], 20) << std::hex << c;
}

} // namespace
