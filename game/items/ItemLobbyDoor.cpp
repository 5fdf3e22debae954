// The lobby door: its greeter, the approach zone its firm's guests open it
// from, the follower door it drives, its model level by the firm's state
// and its saved block.
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "firms/Firm.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "ilib/File.h"
#include "items/ItemArray.h"
#include "items/ItemClasses.h"
#include "items/ItemDef.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitTables.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t lobby_door_class = 26;

// The row number in state_anims is the door state, so the rows must keep the order closed,
// closing, open, opening. Standing poses loop; movements run once, which lets refresh_attachments
// see them end.
struct StateAnims
{
    const char* door;
    const char* greeter;
    bool loops;
};
constexpr StateAnims state_anims[4] = {
    {"LobbyDoor_Close", "TEMP_DOOR_GREETER_CLOSED", true},
    {"LobbyDoor_Closing", "TEMP_DOOR_GREETER_CLOSING", false},
    {"LobbyDoor_Open", "TEMP_DOOR_GREETER_OPENED", true},
    {"LobbyDoor_Opening", "TEMP_DOOR_GREETER_OPENING", false},
};

bool has_model(const Actor* a)
{
    return a && a->def && a->def->model;
}

// A unit that can open a lobby door of its firm: a guest on the door's floor.
bool may_count(const Unit* u, int32_t floor)
{
    return u && u->customer != 0 && u->floor == floor;
}

// The guests of one firm on one floor that its lobby doors look at, with
// their cells, in buckets of 8 x 8 cells; made once in an item update pass
// for every door of that firm and floor.
class ZoneUnits
{
public:
    uint32_t pass = 0;
    const Firm* firm = nullptr;
    int32_t floor = 0;

    // Sorts the guests by bucket with a counting sort, so that each bucket is one unbroken stretch
    // of entries_. The floor member must be set before the call, since it decides which guests are
    // taken.
    void build(const Floor& f, const Firm& m)
    {
        found_.clear();
        for (int32_t i = m.unit_count(); i >= 1; --i) {
            const Unit* u = m.get_unit(i);
            if (!may_count(u, floor)) {
                continue;
            }
            Entry e{0, 0, u->unit_number};
            f.world_to_grid(u->position.x, u->position.y, e.cx, e.cy);
            found_.push_back(e);
        }
        // The bucket count stays a power of two so that a mask can pick the bucket. It doubles
        // until there are at most about two guests to a bucket: 100 guests give 64 buckets.
        uint32_t buckets = 16;
        while (buckets < found_.size() / 2) {
            buckets *= 2;
        }
        mask_ = buckets - 1;
        starts_.assign(buckets + 1, 0);
        // Counts are stored one place further on, so the running sum below turns them into start
        // positions: buckets holding 2, 0 and 3 guests give starts 0, 2, 2, 5. Bucket b then runs
        // from starts_[b] up to, but not including, starts_[b + 1].
        for (const Entry& e : found_) {
            ++starts_[bucket_of(e.cx >> 3, e.cy >> 3) + 1];
        }
        for (uint32_t b = 0; b < buckets; ++b) {
            starts_[b + 1] += starts_[b];
        }
        entries_.resize(found_.size());
        std::vector<uint32_t>& next = fill_;
        // Filling moves these positions forward, so it works on a copy and leaves starts_ intact
        // for the lookups.
        next.assign(starts_.begin(), starts_.end() - 1);
        for (const Entry& e : found_) {
            entries_[next[bucket_of(e.cx >> 3, e.cy >> 3)]++] = e;
        }
    }

    // Whether counts holds for a unit whose cell may lie in x1..x2, y1..y2.
    template <class Counts>
    bool any_in(int32_t x1, int32_t x2, int32_t y1, int32_t y2, Counts&& counts) const
    {
        if (x1 > x2 || y1 > y2) {
            return false;
        }
        // Counts the 8 x 8 blocks the box touches: x 6..17 and y 3..4 touch blocks 0..2 by 0..0,
        // so 3. With more blocks than buckets, going through every entry once is cheaper. The
        // 64-bit arithmetic keeps the product from overflowing.
        const int64_t blocks =
            (int64_t{x2 >> 3} - (x1 >> 3) + 1) * (int64_t{y2 >> 3} - (y1 >> 3) + 1);
        if (blocks > static_cast<int64_t>(mask_) + 1) {
            for (const Entry& e : entries_) {
                if (counts(e.cx, e.cy, e.unit)) {
                    return true;
                }
            }
            return false;
        }
        for (int32_t by = y1 >> 3; by <= y2 >> 3; ++by) {
            for (int32_t bx = x1 >> 3; bx <= x2 >> 3; ++bx) {
                const uint32_t b = bucket_of(bx, by);
                for (uint32_t k = starts_[b]; k < starts_[b + 1]; ++k) {
                    const Entry& e = entries_[k];
                    if (counts(e.cx, e.cy, e.unit)) {
                        return true;
                    }
                }
            }
        }
        return false;
    }

private:
    struct Entry
    {
        int32_t cx;
        int32_t cy;
        int32_t unit; // its number: asked for again, should it be gone
    };

    uint32_t bucket_of(int32_t bx, int32_t by) const
    {
        // Unsigned arithmetic lets negative block numbers wrap in a defined way. The shift brings
        // high bits down into the low ones, the only part the mask keeps.
        uint32_t h =
            static_cast<uint32_t>(bx) * 0x9E3779B1u ^ static_cast<uint32_t>(by) * 0x85EBCA77u;
        h ^= h >> 15;
        return h & mask_;
    }

    std::vector<Entry> found_;
    std::vector<Entry> entries_;
    std::vector<uint32_t> starts_;
    // Working space of build, a member only so that its memory is used again at the next build.
    std::vector<uint32_t> fill_;
    uint32_t mask_ = 0;
};

// The guests of the firm's floor for this pass, made by the first door
// that asks.
const ZoneUnits& zone_units(uint32_t pass, const Floor& f, const Firm& m, int32_t floor)
{
    // The lists outlive the pass. One left from an earlier pass is filled again, so the vector
    // grows only to the largest number of firm and floor pairs asked for in a single pass. Growing
    // can move the elements, so the returned reference must not be kept beyond the next call.
    static std::vector<ZoneUnits> made;
    ZoneUnits* slot = nullptr;
    for (ZoneUnits& z : made) {
        if (z.pass == pass && z.firm == &m && z.floor == floor) {
            return z;
        }
        // The first outdated list is only noted, because a matching one may still come later in
        // the vector.
        if (!slot && z.pass != pass) {
            slot = &z;
        }
    }
    if (!slot) {
        slot = &made.emplace_back();
    }
    slot->pass = pass;
    slot->firm = &m;
    slot->floor = floor;
    // Later doors of this firm and floor get the guests' cells as they stood when the first door
    // asked.
    slot->build(f, m);
    return *slot;
}

} // namespace

const char* ItemLobbyDoor::door_anim_of(uint8_t state)
{
    return state < 4 ? state_anims[state].door : nullptr;
}

const char* ItemLobbyDoor::greeter_anim_of(uint8_t state)
{
    return state < 4 ? state_anims[state].greeter : nullptr;
}

ItemLobbyDoor::~ItemLobbyDoor()
{
    ItemLobbyDoor::deinit();
}

void ItemLobbyDoor::deinit()
{
    // The greeter stays with the firm: the list lets go of it unasked, so
    // that the staffed item's deinit, which runs after this one when the
    // door is deleted, dismisses nobody.
    for (StaffEntry& e : staff) {
        e = {};
    }
    staff_count = 0;
    Item::deinit();
}

void ItemLobbyDoor::init(int32_t def)
{
    ItemGridBase::init(def);
    set_state(state_closed);
}

ItemLobbyDoor* ItemLobbyDoor::partner_door() const
{
    // The partner is kept as a number and looked up at each use, so a number that now leads to
    // another kind of item gives null. A door that names itself counts as having no partner.
    auto* p = dynamic_cast<ItemLobbyDoor*>(item_array.get(partner));
    return p != this ? p : nullptr;
}

void ItemLobbyDoor::set_state(uint8_t state)
{
    // A saved partner may lead back to this door.
    if (passing_) {
        return;
    }
    door_state = state;
    if (state < 4) {
        play_anim(state_anims[state].door, state_anims[state].loops ? 1 : 0, false);
        greeter_anim(state_anims[state].greeter);
    }
    if (ItemLobbyDoor* p = partner_door()) {
        // If doors A and B name each other, A passes the state to B, B passes it back, and A
        // returns at once because its flag is set. Both end in the same state; without the flag
        // the calls would never stop.
        passing_ = true;
        p->set_state(state);
        passing_ = false;
    }
}

void ItemLobbyDoor::open()
{
    // Only a fully closed door opens and only a fully open one closes. A guest who arrives while
    // it is closing waits for that movement to end and is noticed by a later zone check.
    if (door_state == state_closed) {
        set_state(state_opening);
    }
}

void ItemLobbyDoor::close()
{
    if (door_state == state_open) {
        set_state(state_closing);
    }
}

// Widens the door's cells by zone_depth on both sides along one axis: for 90 and 270 degrees y
// grows and x stays, for 0 and 180 the reverse. Any other direction has no zone, and callers must
// not use the box then.
bool ItemLobbyDoor::zone_box(int32_t& x1, int32_t& x2, int32_t& y1, int32_t& y2) const
{
    switch (relative_direction(*this)) {
    case ItemDef::dir_90:
    case ItemDef::dir_270:
        x1 = rect_x1, x2 = rect_x2;
        y1 = rect_y1 - zone_depth, y2 = rect_y2 + zone_depth;
        return true;
    case ItemDef::dir_0:
    case ItemDef::dir_180:
        x1 = rect_x1 - zone_depth, x2 = rect_x2 + zone_depth;
        y1 = rect_y1, y2 = rect_y2;
        return true;
    default:
        return false;
    }
}

bool ItemLobbyDoor::in_zone(int32_t x, int32_t y) const
{
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    return zone_box(x1, x2, y1, y2) && x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

void ItemLobbyDoor::greeter_anim(const char* name)
{
    // The greeter too is looked up by number; with none, or one without a model, the door moves
    // alone.
    Unit* u = unit_array.get_as<Unit>(greeter);
    if (!u || !has_model(u->actor)) {
        return;
    }
    u->set_state(m_type_res.find(name), 0, -1);
    u->set_anim_mode(1);
}

void ItemLobbyDoor::find_partner()
{
    if (follower || partner_searched) {
        return;
    }
    for (int32_t n = 1; n <= item_array.count(); ++n) {
        const auto* d = dynamic_cast<ItemLobbyDoor*>(item_array.get(n));
        // The first door in the item list that fits is taken: same firm, not a ghost and flagged
        // as follower.
        if (d && d != this && !d->ghost && d->firm == firm && d->class_id() == lobby_door_class &&
            d->follower) {
            partner = n;
            break;
        }
    }
    // Set whether or not a door was found, so the walk through all items is made once per door.
    // The flag is saved, so loading does not repeat the search.
    partner_searched = 1;
}

void ItemLobbyDoor::set_texture(int32_t n, bool refresh)
{
    texture_number = n;
    if (refresh) {
        refresh_appearance();
    }
}

void ItemLobbyDoor::add_staff()
{
    if (!floor_of()) {
        return;
    }
    // Cleared first, so that a door with no free staff place ends without a greeter instead of
    // keeping an old number.
    greeter = 0;
    const int32_t n = free_staff_place(greeter_type);
    if (n == 0) {
        return;
    }
    greeter = hire_staff_at(n, greeter_class);
    if (Unit* u = unit_array.get_as<Unit>(greeter)) {
        u->set_work_item(number);
    }
}

// The way used outside an item update pass, when there is no pass number to key a shared list by.
// It must accept the same guests as the lookup in zone_check: of this firm and floor, inside the
// zone and in no room.
bool ItemLobbyDoor::counting_unit_by_scan(const Floor& f, const Firm& m) const
{
    for (int32_t i = m.unit_count(); i >= 1; --i) {
        const Unit* u = m.get_unit(i);
        if (!may_count(u, floor)) {
            continue;
        }
        int32_t cx = 0;
        int32_t cy = 0;
        f.world_to_grid(u->position.x, u->position.y, cx, cy);
        // The room search, the dearest test, only for a unit in the zone.
        if (in_zone(cx, cy) && u->room_at_position() == 0) {
            return true;
        }
    }
    return false;
}

void ItemLobbyDoor::zone_check()
{
    const Floor* f = floor_of();
    const Firm* m = firm_of();
    if (!f || !m) {
        return;
    }
    bool counted = false;
    // A pass number of 0 means no item update is running. Otherwise all doors of the firm on this
    // floor share one sorted list instead of each walking through every guest.
    if (const uint32_t pass = item_array.update_pass()) {
        int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        counted = zone_box(x1, x2, y1, y2) &&
                  zone_units(pass, *f, *m, floor)
                      .any_in(x1, x2, y1, y2, [&](int32_t cx, int32_t cy, int32_t unit) {
                          // The unit is fetched again by number because it may have gone since the
                          // list was made. Its cell comes from the list, while the room search
                          // uses the unit itself and runs last, being the costly test.
                          const Unit* u = unit_array.get_as<Unit>(unit);
                          return u && in_zone(cx, cy) && u->room_at_position() == 0;
                      });
    } else {
        counted = counting_unit_by_scan(*f, *m);
    }
    if (counted) {
        if (door_state != state_open) {
            open();
        }
        return;
    }
    if (door_state == state_open) {
        close();
    }
}

void ItemLobbyDoor::choose_model_level()
{
    const Firm* m = firm_of();
    // Level 2 stands for an open firm, level 1 for a closed one or none. The model is reloaded
    // only when the level differs, and the level is set first so that loading finds the new one.
    const int32_t level = m && m->is_open() ? 2 : 1;
    if (model_variant != level) {
        set_model_level(level);
        unload_model();
        load_model();
    }
}

void ItemLobbyDoor::refresh_attachments()
{
    Item::refresh_attachments();
    // A follower stops here: it neither looks for a partner nor checks a zone, as its state comes
    // from the door that drives it.
    if (follower) {
        return;
    }
    if (!partner_door() && !partner_searched) {
        find_partner();
    }
    if (!floor_of() || !firm_of()) {
        return;
    }
    if (has_model(actor)) {
        if (door_state == state_opening || door_state == state_closing) {
            // A missing animation, index 0 or no time left all count as the end of the movement,
            // so a door whose animation could not play does not stay half open. The zone is
            // checked again only at a later update, once the door stands.
            if (!actor->anim || actor->anim_index == 0 || anim_time_left() == 0) {
                set_state(door_state == state_opening ? state_open : state_closed);
            }
        } else if (door_state == state_closed || door_state == state_open) {
            zone_check();
        }
    } else if (floor == pass_floor_number) {
        choose_model_level();
    }
}

bool ItemLobbyDoor::is_available()
{
    return ItemGridBase::is_available() && door_state == state_closed;
}

int ItemLobbyDoor::copy_settings_from(Item* item, uint32_t flags)
{
    if (!item) {
        return 0;
    }
    int done = 0;
    if (flags & settings_texture) {
        if (auto* other = dynamic_cast<ItemLobbyDoor*>(item)) {
            set_texture(other->texture_number, true);
            done = 1;
        }
    }
    // The base copy is called first so that a copied texture does not cause it to be skipped.
    return Item::copy_settings_from(item, flags) || done ? 1 : 0;
}

void ItemLobbyDoor::play_default_anim()
{
    if (door_state == state_open || door_state == state_closed) {
        play_anim(state_anims[door_state].door, 1, true);
        greeter_anim(state_anims[door_state].greeter);
    } else {
        Item::play_default_anim();
    }
}

void ItemLobbyDoor::restore_anim()
{
    if (passing_) {
        return;
    }
    // A stored animation name goes first; otherwise a standing door takes the pose of its state. A
    // door in mid-movement without a name gets no animation here, and refresh_attachments ends the
    // movement later.
    if (anim_name && anim_name[0]) {
        Item::restore_anim();
    } else if (door_state == state_open || door_state == state_closed) {
        play_anim(state_anims[door_state].door, 1, false);
        greeter_anim(state_anims[door_state].greeter);
    }
    if (ItemLobbyDoor* p = partner_door()) {
        passing_ = true;
        // The partner restores from its own state and name, not from this door's. The flag stops
        // the call from coming back, as in set_state.
        p->restore_anim();
        passing_ = false;
    }
}

void ItemLobbyDoor::refresh_appearance()
{
    if (!actor || !actor->main_plane) {
        return;
    }
    char key[16];
    std::snprintf(key, sizeof key, "%d", texture_number);
    apply_texture_change(1, key);
}

int ItemLobbyDoor::save(File& file)
{
    if (!ItemGridBase::save(file)) {
        return 0;
    }
    // The fields are packed without gaps: state at 0, greeter at 1, follower at 5, partner at 6,
    // the searched flag at 10 and texture at 11. The numbers lie unaligned, hence memcpy; load
    // must use the same offsets.
    uint8_t block[block_size] = {};
    block[0] = door_state;
    std::memcpy(block + 1, &greeter, 4);
    block[5] = follower;
    std::memcpy(block + 6, &partner, 4);
    block[10] = partner_searched;
    std::memcpy(block + 11, &texture_number, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemLobbyDoor::load(File& file)
{
    if (!ItemGridBase::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    // A state past the last known one loads as closed. It is set directly because set_state would
    // start animations and pass the state to the partner. Greeter and partner stay plain numbers
    // until they are first used.
    door_state = block[0] <= state_opening ? block[0] : state_closed;
    std::memcpy(&greeter, block + 1, 4);
    follower = block[5];
    std::memcpy(&partner, block + 6, 4);
    partner_searched = block[10];
    std::memcpy(&texture_number, block + 11, 4);
    return 1;
}
