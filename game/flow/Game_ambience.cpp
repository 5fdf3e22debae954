// The ambience sound of the view's surroundings: the traffic over the town,
// and on a floor the room nearest to the listener, by what goes on there.
#include "flow/Game.h"

#include "en/GameSys.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "rooms/Room.h"
#include "world/WorldView.h"

#include <cstring>
#include <iterator>

namespace {

constexpr const char* traffic = "CAR_AMB";
constexpr const char* room_ambiences[] = {"RESTAURANT_L_AMBIENCE", "RESTAURANT_M_AMBIENCE",
                                          "RESTAURANT_S_AMBIENCE", "BAR_AMBIENCE",
                                          "GAMEROOM_AMBIENCE",     "SWIMMING_POOL_AMBIENCE"};
// The item class counted in a room of kind 7, in place of its guests.
constexpr int32_t games_class = 53;

// The ambience sound playing now; -1 none.
int16_t ambience_handle = -1;

// The squared distance is enough to compare rooms and spares the root; the hearing range is
// squared to match.
float distance2(const D3DVECTOR& a, const D3DVECTOR& b)
{
    const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
    return x * x + y * y + z * z;
}

constexpr int32_t room_ambience_count = int32_t(std::size(room_ambiences));

// The sound rows of the traffic and the room ambiences, looked up by name
// once for each sound table rather than on every tick.
struct AmbienceRows
{
    uint32_t table = 0;
    bool looked = false;
    int16_t traffic = 0;
    int16_t rooms[room_ambience_count] = {};
};

const AmbienceRows& ambience_rows()
{
    static AmbienceRows r;
    // The looked flag forces the first lookup even when the table's change count is still 0. After
    // that a changed count renews the rows, since old ones may no longer fit the names.
    if (!r.looked || r.table != sound_table.changes) {
        r.looked = true;
        r.table = sound_table.changes;
        r.traffic = sound_table.find(traffic);
        for (int32_t i = 0; i < room_ambience_count; ++i)
            r.rooms[i] = sound_table.find(room_ambiences[i]);
    }
    return r;
}

// The row of a room's ambience sound.
int16_t ambience_row(const char* sound)
{
    // Names from room_ambiences are answered from the cached rows; another name is looked up in
    // the table directly.
    for (int32_t i = 0; i < room_ambience_count; ++i)
        if (std::strcmp(sound, room_ambiences[i]) == 0)
            return ambience_rows().rooms[i];
    return sound_table.find(sound);
}

// Stops the room ambiences but the one of that sound row (-1 all).
void stop_rooms(int32_t keep)
{
    for (const int16_t row : ambience_rows().rooms) {
        // Rows of 0 or less stand for no sound and are passed over, so a keep of -1 matches none
        // and spares none.
        if (row > 0 && row != keep && sound_fx.key_playing(row))
            sound_fx.stop_key(row);
    }
}

// The sound a room of kind 2, 3, 4, 7 or 9 asks for; null for silence.
const char* room_sound(const Room& room)
{
    // Just one of the two counts is made, as room_ambience reads games for kind 7 and guests for
    // the other kinds.
    const bool games = room.type_code == 7;
    return Game::room_ambience(room.type_code, games ? 0 : room.count_units_inside(true),
                               games ? room.count_items_of_class(games_class) : 0);
}

bool has_ambience(const Room& room)
{
    // These kinds must match the cases of room_ambience: a kind missing here is never considered
    // as the nearest room.
    const int32_t k = room.type_code;
    return k == 2 || k == 3 || k == 4 || k == 7 || k == 9;
}

} // namespace

const char* Game::room_ambience(int32_t room_kind, int32_t guests, int32_t games)
{
    switch (room_kind) {
    case 2:
        // Six guests or more give the large sound, 3 to 5 the medium, 1 or 2 the small. Kind 3
        // below borrows the medium one from 2 guests on.
        if (guests > 5)
            return "RESTAURANT_L_AMBIENCE";
        if (guests >= 3)
            return "RESTAURANT_M_AMBIENCE";
        return guests >= 1 ? "RESTAURANT_S_AMBIENCE" : nullptr;
    case 3:
        return guests >= 2 ? "RESTAURANT_M_AMBIENCE" : nullptr;
    case 4:
        return guests >= 2 ? "BAR_AMBIENCE" : nullptr;
    case 7:
        return games >= 2 ? "GAMEROOM_AMBIENCE" : nullptr;
    case 9:
        return guests >= 2 ? "SWIMMING_POOL_AMBIENCE" : nullptr;
    default:
        return nullptr;
    }
}

void Game::reset_ambience()
{
    ambience_handle = -1;
}

void Game::stop_ambiences(int32_t keep)
{
    stop_rooms(keep);
}

void Game::update_ambience()
{
    // On the front end nothing is started or stopped.
    if (game_sys.screen == GameSys::screen_front_end)
        return;
    const int16_t car = ambience_rows().traffic;
    const Floor* floor = world_view.focus_floor ? floor_list.get(world_view.focus_floor) : nullptr;
    // No floor in focus means the town: room sounds stop, and traffic is started only when not
    // already playing, since this runs once a frame.
    if (!floor) {
        stop_rooms(-1);
        if (car > 0 && !sound_fx.key_playing(car))
            ambience_handle = sound_fx.play(traffic);
        return;
    }
    if (car > 0 && sound_fx.key_playing(car))
        sound_fx.stop_key(car);

    // Without a listener, distances are measured from the origin.
    const D3DVECTOR ear = sound3d.listener ? sound3d.listener->position : D3DVECTOR{0, 0, 0};
    const Room* nearest = nullptr;
    D3DVECTOR at{};
    float best = 0.0f;
    for (int32_t n = floor->room_count(); n >= 1; --n) {
        const Room* r = room_list.get(floor->room_number(n));
        D3DVECTOR centre{};
        // Rooms without a centre position are left out, as they cannot be measured or given a
        // place for the sound.
        if (!r || !has_ambience(*r) || !r->centre_position(centre))
            continue;
        const float d = distance2(centre, ear);
        // The test for no nearest room lets the first candidate in although best starts at 0. At
        // equal distance the room visited first stays, the one with the higher index.
        if (!nearest || d < best) {
            nearest = r;
            best = d;
            at = centre;
        }
    }
    const float hearing = sound_fx.range;
    const char* sound = nullptr;
    // The nearest room is chosen before its sound is asked for, so a quiet one nearby means
    // silence even with a busy room further off. Both sides are cut to whole numbers: at range 10
    // a squared distance of 99.9 is heard, 100 is not.
    if (nearest && static_cast<int64_t>(best) < static_cast<int64_t>(hearing * hearing))
        sound = room_sound(*nearest);
    const int16_t row = sound ? ambience_row(sound) : 0;
    if (row <= 0) {
        stop_rooms(-1);
        return;
    }
    // The wanted sound runs on instead of starting again every frame.
    if (sound_fx.key_playing(row))
        return;
    // The other rooms' sounds stop before the new one starts at the room's centre, so ambiences do
    // not pile up.
    stop_rooms(row);
    ambience_handle = sound_fx.play_index(row, at);
}
