// The swinging door: its states, the cells each state keeps blocked, closing
// by itself, its plate and its saved block. Also the door questions every
// item answers.
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "floors/Floor.h"
#include "ilib/Angle8.h"
#include "ilib/File.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Works out which floor cells a swinging door blocks and moves it through its states. The
// direction relative to the floor picks a row of rectangle offsets, and set_state compares the old
// and new rows of the marks table to mark or release cells. Scripts start the opening and finish
// it; refresh_attachments later closes the door once its users are gone and its swing is clear.
// Users, use cells and state are shared by these checks and go into the saved block.
uint8_t relative_direction(const Item& item)
{
    Angle8 own;
    own.from_radians(item.angle1);
    const Floor* f = item.floor_of();
    if (!f) {
        return own.value();
    }
    // The offset tables hold only for quarter turns on the floor's own grid, so the floor's turn
    // is taken out. A door at 120 degrees on a floor turned by 30 counts as 90.
    Angle8 turn;
    turn.from_radians(f->direction);
    return own.sub(turn).value();
}

namespace {

// Offsets of the leaf and swing rectangles from the cell rectangle, at 0,
// 90, 180 and 270 degrees: x1, x2, y1, y2.
struct Offsets
{
    int32_t x1, x2, y1, y2;
};
// The offsets are added to the matching footprint edges, so the size carries over. At 0 degrees a
// footprint of x 10..10, y 20..21 gives an open leaf of x 11..12, y 19..19 and a swing of x
// 11..12, y 19..22.
constexpr Offsets open_leaf[4] = {{1, 2, -1, -2}, {2, 1, 1, 2}, {-2, -1, 2, 1}, {-1, -2, -2, -1}};
constexpr Offsets swing[4] = {{1, 2, -1, 1}, {-1, 1, 1, 2}, {-2, -1, -1, 1}, {-1, 1, -2, -1}};

// 0..3 for the quarter turns, -1 for any other direction.
int quarter_of(uint8_t angle)
{
    // The match is exact: an angle one step off a quarter turn gives -1, and door_rect then has no
    // leaf or swing rectangle to offer.
    switch (angle) {
    case ItemDef::dir_0:
        return 0;
    case ItemDef::dir_90:
        return 1;
    case ItemDef::dir_180:
        return 2;
    case ItemDef::dir_270:
        return 3;
    default:
        return -1;
    }
}

// Which states keep each rectangle marked: footprint, open leaf, swing.
constexpr bool marks[4][3] = {
    {true, false, false}, // Default
    {true, false, true},  // Closing
    {false, true, false}, // Opened
    {true, false, true},  // Opening
};

bool has_model(const Actor* a)
{
    return a && a->def && a->def->model;
}

} // namespace

// ---- the door questions of every item

bool Item::door_passable() const
{
    const auto* door = dynamic_cast<const ItemDoor*>(this);
    // Items that are not an ItemDoor never block the way, nor do doors that do not swing. A
    // swinging door lets through only when fully opened, not while opening or closing.
    return !door || !is_swing_door() || door->door_state == ItemDoor::state_opened;
}

bool Item::cells_free() const
{
    const Floor* f = floor_of();
    if (!f) {
        return true;
    }
    for (int32_t y = rect_y1; y <= rect_y2; ++y) {
        for (int32_t x = rect_x1; x <= rect_x2; ++x) {
            const FloorGridCell* c = f->get_grid_cell(x, y);
            // A cell the floor does not have is skipped and so counts as free.
            if (c && c->b[4] != 0) {
                return false;
            }
        }
    }
    return true;
}

int32_t Item::first_interaction_point(float& wx, float& wy, int32_t& direction) const
{
    const Floor* f = floor_of();
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    if (!f || interact_count() < 1 || !interact_rect(1, floor, x1, y1, x2, y2)) {
        return 0;
    }
    // The point comes from the x1, y1 corner of position 1, not its middle. The three outputs are
    // written only here, so after an early return they keep the caller's values.
    f->grid_to_world(x1, y1, wx, wy);
    direction = interact_direction(1);
    return direction;
}

// ---- the swinging door

ItemDoor::~ItemDoor()
{
    ItemDoor::deinit();
}

void ItemDoor::deinit()
{
    if (is_swing_door()) {
        if (door_state == state_closing || door_state == state_opening) {
            mark_rect(rect_swing, false);
        } else if (door_state == state_opened) {
            // The floor releases the footprint as the door leaves it; the
            // leaf's cells are this door's to give back.
            mark_rect(rect_footprint, true);
            mark_rect(rect_open_leaf, false);
        }
    }
    // The destructor calls deinit again. With the state back at default and the use cells flag
    // cleared, that second pass finds no cells to give back.
    door_state = state_default;
    if (use_cells_marked) {
        unmark_use_cells();
    }
    Item::deinit();
}

bool ItemDoor::state_marks(uint8_t state, Rect which)
{
    return state < 4 && marks[state][which];
}

bool ItemDoor::door_rect(Rect which, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    if (which == rect_footprint) {
        x1 = rect_x1, y1 = rect_y1, x2 = rect_x2, y2 = rect_y2;
        return true;
    }
    const int q = quarter_of(relative_direction(*this));
    if (q < 0) {
        return false;
    }
    // Only the leaf and the swing depend on the direction; the footprint was answered above and
    // works at any angle.
    const Offsets& o = which == rect_open_leaf ? open_leaf[q] : swing[q];
    x1 = rect_x1 + o.x1, x2 = rect_x2 + o.x2;
    y1 = rect_y1 + o.y1, y2 = rect_y2 + o.y2;
    return true;
}

void ItemDoor::mark_rect(Rect which, bool on)
{
    Floor* f = floor_of();
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    // The rectangle is worked out afresh on each call, so a mark and its release hit the same
    // cells only if the door has not been moved or turned in between.
    if (!f || !door_rect(which, x1, y1, x2, y2)) {
        return;
    }
    if (on) {
        f->mark_item_cells(x1, y1, x2, y2, number);
    } else {
        f->unmark_item_cells(x1, y1, x2, y2, number);
    }
}

void ItemDoor::set_state(uint8_t state)
{
    if (state == door_state) {
        return;
    }
    // Doors that do not swing are always passable: they keep their cells
    // as the floor placed them. Every door plays its closing and closed
    // animations.
    const bool swings = is_swing_door();
    if (swings) {
        // Only rectangles whose mark differs between the two states are touched. From opened to
        // closing, the footprint is marked, the leaf released and the swing marked; from closing
        // to default, only the swing is released.
        for (Rect r : {rect_footprint, rect_open_leaf, rect_swing}) {
            const bool was = state_marks(door_state, r);
            const bool will = state_marks(state, r);
            if (will != was) {
                mark_rect(r, will);
            }
        }
    }
    door_state = state;
    if (state == state_closing) {
        play_anim("Closing", 0, false);
    } else if (state == state_default) {
        play_anim("Default", 0, false);
    }
}

bool ItemDoor::can_close() const
{
    // Marked use cells hold the door open even when nobody is counted as a user.
    if (use_cells_marked || users > 1) {
        return false;
    }
    const Floor* f = floor_of();
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    if (!f || !door_rect(rect_swing, x1, y1, x2, y2)) {
        return true;
    }
    for (int32_t y = y1; y <= y2; ++y) {
        for (int32_t x = x1; x <= x2; ++x) {
            const FloorGridCell* c = f->get_grid_cell(x, y);
            if (c && c->b[4] != 0) {
                return false;
            }
        }
    }
    return true;
}

bool ItemDoor::anim_ran_out() const
{
    // A door with no model or no running animation counts as finished; otherwise it could never
    // leave the closing state.
    if (!has_model(actor) || !actor->anim || actor->anim_index == 0) {
        return true;
    }
    return anim_time_left() == 0;
}

void ItemDoor::refresh_attachments()
{
    // Doors skip the item's own per-frame work.
    if (!is_swing_door()) {
        return;
    }
    // One step per call: opened goes to closing, and a later call takes closing to default. The
    // opening state is not left here but through set_state, as script value 2 does.
    if (door_state == state_opened) {
        if (users == 0 && can_close()) {
            set_state(state_closing);
        }
    } else if (door_state == state_closing && anim_ran_out()) {
        set_state(state_default);
    }
}

void ItemDoor::refresh_children()
{
    users = 0;
    last_user = 0;
    // When the door is already in its default state this returns early and plays no animation.
    set_state(state_default);
    Item::refresh_children();
}

bool ItemDoor::is_available()
{
    if (!Item::is_available()) {
        return false;
    }
    if (is_swing_door() && door_state == state_opened) {
        return false;
    }
    return users == 0;
}

void ItemDoor::script_command(uint8_t code, const uint8_t* data)
{
    // Only code 1 is handled, and data byte 0 picks the state: 1 opening, 2 opened. Other values
    // change nothing.
    if (code != 1 || !data) {
        return;
    }
    if (data[0] == 1) {
        set_state(state_opening);
    } else if (data[0] == 2) {
        set_state(state_opened);
    }
}

void ItemDoor::play_default_anim()
{
    if (is_swing_door() && door_state == state_opened) {
        play_anim("Opened", 1, true);
    } else if (is_swing_door() && door_state == state_default) {
        play_anim("Default", 1, true);
    } else {
        Item::play_default_anim();
    }
}

void ItemDoor::restore_anim()
{
    // A remembered animation name wins over the state. Without one, a door that is opening or
    // closing plays nothing.
    if (anim_name && anim_name[0]) {
        Item::restore_anim();
    } else if (door_state == state_default) {
        play_anim("Default", 0, false);
    } else if (door_state == state_opened) {
        play_anim("Opened", 0, false);
    }
}

void ItemDoor::refresh_appearance()
{
    if (type_id() != 73 || !actor || !actor->main_plane) {
        return;
    }
    char key[16];
    std::snprintf(key, sizeof key, "%d", style);
    apply_texture_change(1, key);
    // The number is split into all digits but the last, and the last. 47 gives "4" and "7", 7
    // gives "0" and "7", and 123 gives "12" and "3".
    std::snprintf(key, sizeof key, "%d", texture_number / 10);
    apply_texture_change(2, key);
    std::snprintf(key, sizeof key, "%d", texture_number % 10);
    apply_texture_change(3, key);
}

void ItemDoor::add_user(int32_t unit)
{
    ++users;
    // Only the latest user is remembered, and remove_user leaves it in place.
    last_user = static_cast<uint16_t>(unit);
}

void ItemDoor::remove_user(int32_t)
{
    // A count that wrapped below 0 would keep the door open for good.
    if (users > 0) {
        --users;
    }
}

namespace {

// The cells of every interaction position, last to first.
template <class F> void each_use_rect(const Item& door, F f)
{
    // Positions are numbered from 1, so the count itself is a valid number and 0 is not.
    for (int32_t n = door.interact_count(); n >= 1; --n) {
        int32_t x1 = 0;
        int32_t y1 = 0;
        int32_t x2 = 0;
        int32_t y2 = 0;
        if (door.interact_rect(n, door.floor, x1, y1, x2, y2)) {
            f(x1, y1, x2, y2);
        }
    }
}

} // namespace

void ItemDoor::mark_use_cells()
{
    if (use_cells_marked) {
        return;
    }
    if (Floor* f = floor_of()) {
        each_use_rect(*this, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            f->mark_item_cells(x1, y1, x2, y2, number);
        });
    }
    // The flag is set even without a floor. It stops a second marking, and can_close reads it.
    use_cells_marked = 1;
}

void ItemDoor::unmark_use_cells()
{
    if (Floor* f = floor_of()) {
        each_use_rect(*this, [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            f->unmark_item_cells(x1, y1, x2, y2, number);
        });
    }
    use_cells_marked = 0;
}

void ItemDoor::set_texture(int32_t n, bool refresh)
{
    if (n < 1) {
        return;
    }
    // The limit is applied before narrowing: 40000 is stored as 32767 instead of wrapping to a
    // negative number.
    texture_number = static_cast<int16_t>(std::min<int32_t>(n, INT16_MAX));
    if (refresh) {
        refresh_appearance();
    }
}

void ItemDoor::set_style(int32_t value, bool refresh)
{
    style = static_cast<int16_t>(value);
    if (refresh) {
        refresh_appearance();
    }
}

int ItemDoor::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    // The layout is state, use cells flag, then four 16-bit values from byte 2 on; the rest of the
    // block stays zero. load reads the same offsets, so both must change together.
    uint8_t block[block_size] = {};
    block[0] = door_state;
    block[1] = use_cells_marked;
    std::memcpy(block + 2, &users, 2);
    std::memcpy(block + 4, &last_user, 2);
    std::memcpy(block + 6, &texture_number, 2);
    std::memcpy(block + 8, &style, 2);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemDoor::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    // The state is set directly, not through set_state, so loading marks no cells and starts no
    // animation. A stored state past opening falls back to default.
    door_state = block[0] <= state_opening ? block[0] : state_default;
    use_cells_marked = block[1] != 0 ? 1 : 0;
    std::memcpy(&users, block + 2, 2);
    std::memcpy(&last_user, block + 4, 2);
    std::memcpy(&texture_number, block + 6, 2);
    std::memcpy(&style, block + 8, 2);
    return 1;
}

bool Item::is_door() const
{
    const int32_t t = type_id();
    // Decided by type number alone, apart from the ItemDoor class that door_is_open and
    // door_passable test: 67, 69 and 71 to 75 are doors, 68 and 70 are not.
    return t == 67 || t == 69 || (t >= 71 && t <= 75);
}

bool Item::door_is_open() const
{
    const auto* d = dynamic_cast<const ItemDoor*>(this);
    return d && d->door_state == ItemDoor::state_opened;
}
