// The body of a saved game: 31 sections in a fixed order, each behind a
// 4-byte separator block. Each section is its owner's list or object as
// that owner saves it; the lists' slot passes live here.
#include "savegame/GameFile.h"
#include "savegame/GameSections.h"

#include "en/GameClock.h"
#include "firms/Opinion.h"
#include "firms/Performance.h"
#include "flow/AwardList.h"
#include "flow/MessageCenter.h"
#include "grounds/Land.h"
#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Place.h"
#include "grounds/Pool.h"
#include "ilib/File.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "savegame/SaveLists.h"
#include "world/ViewInput.h"
#include "world/World.h"
#include "world/WorldView.h"

namespace {

// One part of the saved game as a pair of functions, both returning true on success. The lambdas
// in the table capture nothing, which is what lets them convert to these plain pointers.
struct Section
{
    bool (*save)(File&);
    bool (*load)(File&);
};

bool save_opinions(File& f)
{
    return OpinionList::save(f);
}
bool load_opinions(File& f)
{
    return OpinionList::load(f);
}

// The order of the entries is the file format: saving and loading both walk this table from the
// top, and only the position says which section comes next. Moving, inserting or removing an entry
// makes existing saves unreadable, and it also shifts the numbers that save_section and
// load_section take.
const Section sections[] = {
    {[](File& f) { return game_clock.save(f) != 0; },
     [](File& f) { return game_clock.load(f) != 0; }},
    {save_app_state, load_app_state},
    {save_game_record, load_game_record},
    {save_economy, load_economy},
    {[](File& f) { return world_array.save(f) != 0; },
     [](File& f) { return world_array.load_saved(f) != 0; }},
    {save_towns, load_towns},
    {save_items, load_items},
    {save_lifts, load_lifts},
    {save_stairs, load_stairs},
    {save_item_sets, load_item_sets},
    {[](File& f) { return layout_area_list.save(f) != 0; },
     [](File& f) { return layout_area_list.load(f) != 0; }},
    {[](File& f) { return layout_list.save(f) != 0; },
     [](File& f) { return layout_list.load(f) != 0; }},
    {save_floors, load_floors},
    {[](File& f) { return room_list.save(f) != 0; },
     [](File& f) { return room_list.load(f) != 0; }},
    {[](File& f) { return room_area_list.save(f) != 0; },
     [](File& f) { return room_area_list.load(f) != 0; }},
    {[](File& f) { return pool_tile_list.save(f) != 0; },
     [](File& f) { return pool_tile_list.load(f) != 0; }},
    {[](File& f) { return pool_sys.save(f) != 0; }, [](File& f) { return pool_sys.load(f) != 0; }},
    {[](File& f) { return path_tile_list.save(f) != 0; },
     [](File& f) { return path_tile_list.load(f) != 0; }},
    {[](File& f) { return pathways.save(f) != 0; }, [](File& f) { return pathways.load(f) != 0; }},
    {save_firms, load_firms},
    {[](File& f) { return place_list.save(f) != 0; },
     [](File& f) { return place_list.load(f) != 0; }},
    {[](File& f) { return land_list.save(f) != 0; },
     [](File& f) { return land_list.load(f) != 0; }},
    {save_groups, load_groups},
    {save_units, load_units},
    {save_staff, load_staff},
    {save_opinions, load_opinions},
    {[](File& f) { return award_list.save(f) != 0; },
     [](File& f) { return award_list.load(f) != 0; }},
    {[](File& f) { return message_center.save(f) != 0; },
     [](File& f) { return message_center.load(f) != 0; }},
    {[](File& f) { return performance_list.save(f) != 0; },
     [](File& f) { return performance_list.load(f) != 0; }},
    {[](File& f) { return world_view.save(f) != 0; },
     [](File& f) { return world_view.load(f) != 0; }},
    {[](File& f) { return view_input.save(f) != 0; },
     [](File& f) { return view_input.load(f) != 0; }},
};
// Keeps the published count in step with the table, since the range checks below rely on it before
// indexing.
static_assert(sizeof sections / sizeof sections[0] == game_sections::count);

} // namespace

// Writes separator and section in turn and stops at the first failure. What was written up to then
// stays in the file, so the caller has to discard it.
bool game_body_save(File& file)
{
    for (const Section& s : sections) {
        const uint32_t sep = GameFile::separator;
        if (!file.write(&sep, 4) || !s.save(file))
            return false;
    }
    return true;
}

// Loads straight into the live game objects. When a section fails, those before it have already
// replaced their lists and nothing is rolled back, so after false the game state is a mixture and
// must not be played on.
bool game_body_load(File& file)
{
    for (const Section& s : sections) {
        // The separator's value is not checked: only a block that is not
        // there fails.
        uint32_t sep = 0;
        if (save_lists::bytes_left(file) < 2 || !file.read(&sep, 4) || !s.load(file))
            return false;
    }
    return true;
}

namespace game_sections {

// Saves one section alone, without the separator that game_body_save puts in front. Numbers start
// at 1: 1 is the game clock, while 0 and anything above count return false without touching the
// file.
bool save_section(int32_t n, File& file)
{
    return n >= 1 && n <= count && sections[n - 1].save(file);
}

// The counterpart of save_section. The file must stand at the section's own first byte, past any
// separator.
bool load_section(int32_t n, File& file)
{
    return n >= 1 && n <= count && sections[n - 1].load(file);
}

} // namespace game_sections
