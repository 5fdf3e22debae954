// Pool and snooker tables: a game of two sides, turns among the first side
// and a numbered shot sound a little after each shot.
#include "en/GameSys.h"
#include "ensound/SoundTable.h"
#include "flow/TriggerList.h"
#include "ilib/File.h"
#include "items/ItemLeisure.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Dividing an angle in radians by this gives degrees.
constexpr float radians_per_degree = 0.017453292f;
constexpr float shot_range = 500.0f;

// The result can be null, as a unit may be gone while its number is still listed; the callers test
// it before use.
Unit* unit_of(int32_t n)
{
    return unit_array.get_as<Unit>(n);
}

} // namespace

// Zeroes the fields and touches no unit and no animation. It serves where the listed numbers are
// not to be acted on; clear_game is the one that also releases the players.
void ItemBilliardTable::clear_block()
{
    shots = 0;
    running = 0;
    team1[0] = team1[1] = 0;
    team1_count = 0;
    team2[0] = team2[1] = 0;
    team2_count = 0;
    current_player = 0;
}

void ItemBilliardTable::init(int32_t def)
{
    Item::init(def);
}

void ItemBilliardTable::deinit()
{
    Item::deinit();
}

void ItemBilliardTable::refresh_children()
{
    clear_block();
    Item::refresh_children();
}

// True while at least one unit listed on the first side still has this table as its target.
bool ItemBilliardTable::team1_heads_here() const
{
    for (int32_t u : team1) {
        if (const Unit* p = unit_of(u); p && p->target_item == number) {
            return true;
        }
    }
    return false;
}

void ItemBilliardTable::refresh_attachments()
{
    // The second side alone does not keep a game going. As start lists nobody, a join must follow
    // it before this runs, or the game is ended again.
    if (running && !team1_heads_here()) {
        reset();
    }
    Item::refresh_attachments();
}

void ItemBilliardTable::script_command(uint8_t code, const uint8_t*)
{
    if (code != 1) {
        return;
    }
    // Shots are counted even when nobody can hear them, so the numbering stays in step with the
    // game. The third shot on a pool table asks for PLAYPOOL3.
    ++shots;
    if (in_hearing_range()) {
        char name[32];
        std::snprintf(name, sizeof name, type_id() == snooker_type ? "PLAYSNOOKER%d" : "PLAYPOOL%d",
                      static_cast<int>(shots));
        // The last shot of the round sounds at once.
        const uint32_t at = game_sys.total_game_time + (shots == shot_names ? 0 : shot_delay_ms);
        trigger_list.add(Trigger::play_sound, Trigger::sound, sound_table.find(name), Trigger::item,
                         number, 1, position.x, position.y, position.z, shot_range, 0, at, at, 1);
    }
    // The count runs from 1 to shot_names and then returns to 0, which also lets play_default_anim
    // work again.
    if (shots > shot_names - 1) {
        shots = 0;
    }
}

void ItemBilliardTable::play_default_anim()
{
    // Between the first and last shot of a round the default animation is held back, so it does
    // not replace the one in progress.
    if (shots == 0) {
        Item::play_default_anim();
    }
}

// Opens a game but puts nobody on a side, not even the starting unit; join does that. It fails if
// a game is running or the unit does not exist.
bool ItemBilliardTable::start(int32_t unit)
{
    const Unit* base = unit_of(unit);
    if (running || !base) {
        return false;
    }
    clear_game();
    // A party's leader or a guest on its own starts; a companion joins.
    const auto* u = dynamic_cast<const UnitGuest*>(base);
    if (!u || u->is_companion()) {
        return false;
    }
    running = 1;
    return true;
}

void ItemBilliardTable::reset()
{
    clear_game();
    running = 0;
}

// Fills the first side before the second. With two places a side, units 5, 6, 7 and 8 become {5,
// 6} and {7, 8}, and a fifth is refused. Joining also makes this table the unit's target, which
// team1_heads_here depends on.
bool ItemBilliardTable::join(int32_t unit)
{
    Unit* u = unit_of(unit);
    if (!running || !u) {
        return false;
    }
    if (team1_count < side_size) {
        team1[team1_count++] = unit;
    } else if (team2_count < side_size) {
        team2[team2_count++] = unit;
    } else {
        return false;
    }
    u->set_target_item(number);
    return true;
}

// Only the first side is searched, and the unit's target is left as it is. The places behind close
// up, so the used ones stay at the front as join and in_team1 expect.
void ItemBilliardTable::leave(int32_t unit)
{
    for (int32_t i = 0; i < side_size; ++i) {
        if (team1[i] != unit) {
            continue;
        }
        for (int32_t j = i; j < side_size - 1; ++j) {
            team1[j] = team1[j + 1];
        }
        team1[side_size - 1] = 0;
        if (team1_count > 0) {
            --team1_count;
        }
        // With {7, 9} and turn 0, when 7 leaves, 9 moves into place 0 and has the turn. With turn
        // 1, when 9 leaves, place 1 is empty and next_turn goes back to 0.
        if (team1[current_player] == 0) {
            next_turn();
        }
        return;
    }
}

bool ItemBilliardTable::in_team1(int32_t unit) const
{
    // Bounded by the count, so unit 0 does not match an empty place.
    for (int32_t i = 0; i < team1_count && i < side_size; ++i) {
        if (team1[i] == unit) {
            return true;
        }
    }
    return false;
}

bool ItemBilliardTable::in_team2(int32_t unit) const
{
    for (int32_t i = 0; i < team2_count && i < side_size; ++i) {
        if (team2[i] == unit) {
            return true;
        }
    }
    return false;
}

void ItemBilliardTable::next_turn()
{
    ++current_player;
    // An empty side also ends at 0, so current_player remains a valid index into team1.
    if (current_player >= team1_count) {
        current_player = 0;
    }
}

void ItemBilliardTable::clear_game()
{
    for (int32_t* side : {team1, team2}) {
        for (int32_t i = 0; i < side_size; ++i) {
            // A unit that has since picked another target keeps it; only those still heading for
            // this table are released.
            if (Unit* u = unit_of(side[i]); u && u->target_item == number) {
                u->set_target_item(0);
            }
            side[i] = 0;
        }
    }
    team1_count = team2_count = 0;
    current_player = 0;
    shots = 0;
    // Must come after shots is zeroed, since play_default_anim does nothing while a round is under
    // way.
    play_default_anim();
}

// The direction from (x, y) to the table in degrees, counted from the positive x axis towards
// positive y. The axes are handled first, which also keeps dx from being a zero divisor; a point
// on the table itself gives 270.
float ItemBilliardTable::heading_from(float x, float y) const
{
    const float dx = position.x - x, dy = position.y - y;
    if (dx == 0.0f) {
        return dy > 0.0f ? 90.0f : 270.0f;
    }
    if (dy == 0.0f) {
        return dx > 0.0f ? 0.0f : 180.0f;
    }
    // The angle within one quadrant, 0 to 90, which the signs then unfold. For dx = -1 and dy = 1,
    // g is 45 and the result 135; for dx = 1 and dy = -1 it is 315.
    const float g = std::atan(std::fabs(dy / dx)) / radians_per_degree;
    if (dx >= 0.0f) {
        return dy >= 0.0f ? g : 360.0f - g;
    }
    return dy >= 0.0f ? 180.0f - g : 180.0f + g;
}

int ItemBilliardTable::save(File& file)
{
    if (!Item::save(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    std::memcpy(block, &shots, 4);
    block[4] = running;
    // The one-byte flag at 4 leaves what follows unaligned, hence the byte copies. The fields fill
    // bytes 0 to 32, and load must use the same offsets.
    std::memcpy(block + 5, team1, 8);
    std::memcpy(block + 13, &team1_count, 4);
    std::memcpy(block + 17, team2, 8);
    std::memcpy(block + 25, &team2_count, 4);
    std::memcpy(block + 29, &current_player, 4);
    return file.write(block, block_size) ? 1 : 0;
}

int ItemBilliardTable::load(File& file)
{
    if (!Item::load(file)) {
        return 0;
    }
    uint8_t block[block_size] = {};
    if (!file.read(block, block_size)) {
        return 0;
    }
    std::memcpy(&shots, block, 4);
    running = block[4];
    std::memcpy(team1, block + 5, 8);
    std::memcpy(&team1_count, block + 13, 4);
    std::memcpy(team2, block + 17, 8);
    std::memcpy(&team2_count, block + 25, 4);
    std::memcpy(&current_player, block + 29, 4);
    // Sides this game cannot hold, or a turn past the first side, are no
    // game it wrote: the table stands idle.
    const bool sides_fit = team1_count >= 0 && team1_count <= side_size && team2_count >= 0 &&
                           team2_count <= side_size;
    // With two players the turn may be 0 or 1; with none only 0 is accepted. leave uses the turn
    // as an index into team1, so a value outside would read past the array.
    const int32_t last_turn = team1_count > 0 ? team1_count - 1 : 0;
    if (!sides_fit || current_player < 0 || current_player > last_turn) {
        // clear_block and not clear_game, because the unit numbers just read are not fit to be
        // followed.
        clear_block();
    }
    return 1;
}
