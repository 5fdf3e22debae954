/*
 * Turns the cursor's position into a building site on a place's land and has the player's group
 * build there. setup makes the ghost models; validate then finds the covered cells, pushes them
 * inside the land, centres the models on them and colours the footprint by can_place. handle_click
 * runs the same test again before place orders the building. The state field carries the outcome
 * to the help line, so it has to be set before place_help_text runs. A marked rectangle whose
 * first value is -1 means that nothing is marked, and can_place then refuses.
 */
#include "build/CObjectAddFirm.h"

#include "build/BuildScene.h"

#include "dialog/DialogManager.h"
#include "en3d/Actor.h"
#include "en3d/SceneSector.h"
#include "firms/FirmType.h"
#include "firms/Group.h"
#include "floors/FloorTables.h"
#include "flow/Game.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "ilib/Angle8.h"
#include "ilib/FormatText.h"
#include "items/ItemArray.h"
#include "tables/FirmDefTables.h"

#include <cstdio>
#include <string>

namespace {

constexpr float firm_radius = 1024.0f;
// Half a land cell of 1024 units. A side with an even number of cells has its middle on a cell
// border, so validate steps back by this much before it looks up the cell.
constexpr float half_cell = 512.0f;
constexpr float storey = 160.0f;
constexpr float first_storey = 18.0f;
constexpr size_t text_limit = 1023;

// Converts through the one-byte angle, where a full turn is 256: 64 gives 90, 128 gives 180 and
// 192 gives 270. Any other value, not only 0, gives 0.
int32_t degrees_of(float radians)
{
    Angle8 a;
    a.from_radians(radians);
    switch (a.value()) {
    case 64:
        return 90;
    case 128:
        return 180;
    case 192:
        return 270;
    default:
        return 0;
    }
}

// Gives the current index only when a town record stands behind it, otherwise 0.
int32_t current_town()
{
    const Town* t = town_array.current_town();
    return t ? town_array.current : 0;
}

// Returns null for definition 0 or when no item can be made, so callers test the result before
// storing it. The caller owns the item.
Item* new_ghost(int32_t def, World* w)
{
    if (!def)
        return nullptr;
    Item* it = ItemArray::create_item(def);
    if (!it)
        return nullptr;
    it->init(def);
    it->set_world(w);
    return it;
}

} // namespace

CObjectAddFirm::CObjectAddFirm()
{
    add_firm_cursor = this;
}

CObjectAddFirm::~CObjectAddFirm()
{
    CObjectAddFirm::deinit();
    // Another cursor may have registered itself since, and its registration must survive this
    // one's end.
    if (add_firm_cursor == this)
        add_firm_cursor = nullptr;
}

void CObjectAddFirm::deinit()
{
    // The ghost is owned here and deleted by hand, while the extras free themselves. The pointer
    // is cleared before the base clean-up so that it can't meet a deleted item.
    delete ghost;
    ghost = nullptr;
    extras.clear();
    CObject::deinit();
}

const char* CObjectAddFirm::kind_key(int32_t firm_row)
{
    switch (FirmType::id_of(firm_row)) {
    case 1:
        return "PlaceSpaCenter";
    case 2:
        return "PlaceUrbanModernDuzav";
    case 3:
        return "PlaceUrbanClassicDuzav";
    case 4:
        return "PlaceInn";
    case 5:
        return "PlaceMotel";
    case 6:
        return "PlaceResortDuzav";
    default:
        return "PlaceBuilding";
    }
}

// Builds the line from the general text and the text for the current state. The general state
// shows the first alone, too small a land shows the second alone, and the others show both on two
// lines. A state outside the enum, such as the initial 0, leaves the help line as it was.
void CObjectAddFirm::place_help_text(int32_t firm_row)
{
    const char* kt = build_help_text(kind_key(firm_row));
    const std::string k = kt ? kt : "";
    const char* gt = build_help_text("AddFirmGeneral");
    // Every key text takes the kind's text as %1.
    const std::string g = format_text(gt ? gt : "", k.c_str());
    const char* key = nullptr;
    switch (state) {
    case state_general:
        game.set_help_text(g.c_str());
        return;
    case state_too_small:
        key = "AddFirmTooSmallLand";
        break;
    case state_no_cash:
        key = "AddFirmNoCash";
        break;
    case state_occupied:
        key = "AddFirmOccupied";
        break;
    case state_not_available:
        key = "AddFirmNotAvailable";
        break;
    case state_not_facing_street:
        key = "AddFirmNotFaceStreet";
        break;
    case state_fits:
        key = "AddFirmOK";
        break;
    default:
        return;
    }
    const char* t = build_help_text(key);
    std::string line = format_text(t ? t : "", k.c_str());
    if (line.size() > text_limit)
        line.resize(text_limit);
    if (state != state_too_small)
        line = g + "\n" + line;
    // Joining the general text can push a line that was already cut past the limit again, hence
    // the second cut.
    if (line.size() > text_limit)
        line.resize(text_limit);
    game.set_help_text(line.c_str());
}

void CObjectAddFirm::setup(int32_t p, int32_t firm_row, World* world)
{
    // Drops the ghosts of an earlier setup, so the cursor can be set up again for another firm
    // row.
    deinit();
    land_place = p;
    create_sector();
    if (place_list.get(p))
        create_footprint(firm_radius);
    set_land_rect(-1, -1, -1, -1);
    firm_type = firm_row;
    const FirmDefRow* row = firm_res.row(firm_row);
    Item* g = row ? new_ghost(static_cast<int32_t>(row->base), world) : nullptr;
    if (row) {
        // The top goes in before the walls because move_to treats index 0 as the top and the later
        // ones as walls from the ground up.
        if (Item* top = new_ghost(static_cast<int32_t>(row->top), world))
            extras.emplace_back(top);
        const FirmParts* parts = firm_res.parts(firm_row);
        for (uint32_t i = 0; parts && parts->floors && i < row->floor_count; ++i) {
            const FloorRow* f = floor_res.row(static_cast<int32_t>(parts->floors[i]));
            if (Item* wall = f ? new_ghost(f->outside_item, world) : nullptr)
                extras.emplace_back(wall);
        }
    }
    set_place(p, g);
}

void CObjectAddFirm::move_to(float x, float y, float z, uint8_t keep_height)
{
    const FirmDefRow* row = firm_res.row(firm_type);
    const float floors = row ? static_cast<float>(row->floor_count) : 0.0f;
    for (size_t k = 0; k < extras.size(); ++k) {
        // With three floors the top stands at 3 * 160 + 18 = 498, and the walls at indexes 1, 2
        // and 3 stand at 18, 178 and 338.
        const float h = k == 0 ? floors * storey + first_storey
                               : static_cast<float>(k - 1) * storey + first_storey;
        extras[k]->set_position(x, y, z + h);
    }
    CObject::move_to(x, y, z, keep_height);
}

void CObjectAddFirm::set_angles(float a1, float a2, float a3)
{
    for (auto& e : extras) {
        e->set_direction(a1);
        e->set_angle2(a2);
        e->set_angle3(a3);
    }
    CObject::set_angles(a1, a2, a3);
}

// An even side reaches one cell further on the high side: w = 4 around cx = 10 covers 9 to 12,
// while w = 3 covers 9 to 11. At 64 and 192 the building lies sideways, so width and depth change
// places. On false the outputs are left untouched.
bool CObjectAddFirm::span(int32_t cx, int32_t cy, int32_t w, int32_t d, uint8_t direction,
                          int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2)
{
    if (direction == 64 || direction == 192)
        std::swap(w, d);
    else if (direction != 0 && direction != 128)
        return false;
    x1 = cx - (w - 1) / 2, x2 = cx + w / 2;
    y1 = cy - (d - 1) / 2, y2 = cy + d / 2;
    return true;
}

void CObjectAddFirm::validate()
{
    Land* l = land();
    if (!l)
        return;
    // While the left button is held the footprint is hidden and only the general text shows; the
    // site isn't worked out again until the release.
    if (dialog_manager.world_dialog().left_held()) {
        if (actor)
            actor->shown = 0;
        state = state_general;
        place_help_text(firm_type);
        return;
    }
    const FirmDefRow* row = firm_res.row(firm_type);
    const int32_t w = row ? row->land_width : 1, d = row ? row->land_height : 1;
    const float px = position.x - (w % 2 == 0 ? half_cell : 0.0f);
    const float py = position.y - (d % 2 == 0 ? half_cell : 0.0f);
    int32_t cx = 0, cy = 0;
    l->world_to_cell(px, py, cx, cy);
    Angle8 a;
    a.from_radians(get_direction());
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!span(cx, cy, w, d, a.value(), x1, y1, x2, y2))
        return;
    // Shifts the whole span back rather than cutting it: on land 10 cells wide, 8 to 11 becomes 6
    // to 9. The low edge is handled last and so wins, which means a building wider than the land
    // starts at 0 and still runs past the far edge.
    if (x2 >= l->width)
        x1 -= x2 - (l->width - 1), x2 = l->width - 1;
    if (y2 >= l->height)
        y1 -= y2 - (l->height - 1), y2 = l->height - 1;
    if (x1 < 0)
        x2 -= x1, x1 = 0;
    if (y1 < 0)
        y2 -= y1, y1 = 0;
    float mx = 0.0f, my = 0.0f;
    land_centre(x1, y1, x2, y2, mx, my);
    move_to(mx, my, position.z, 0);
    // The rectangle has to be stored before can_place below, which reads it.
    set_land_rect(x1, y1, x2, y2);
    set_direction_code(a.value());
    if (!actor) {
        place_help_text(firm_type);
        return;
    }
    actor->shown = 1;
    // can_place also sets the state and the help line, so this call does more than choose a
    // colour.
    const uint32_t colour = can_place() ? colour_allowed : colour_refused;
    const auto F = [](int32_t v) { return static_cast<float>(v); };
    // The rectangle holds its last cells inclusively, so 1 is added to reach their far edge: cells
    // 3 to 5 are drawn from 3 to 6.
    set_footprint(F(rect[0]), F(rect[1]), F(rect[2] + 1), F(rect[3] + 1), colour);
    actor->set_position_xyz(position.x, position.y, position.z);
    if (sector && actor->sector != sector)
        sector->add_actor(actor);
    if (Item* g = dynamic_cast<Item*>(ghost))
        build_scene::refresh_effects(*g);
}

int32_t CObjectAddFirm::can_place()
{
    Group* g = build_scene::player_group();
    // Debt is tested before the rectangle, so its message appears even with nothing marked. A
    // balance of exactly 0 passes.
    if (g && g->cash < 0.0f) {
        state = state_no_cash;
        place_help_text(firm_type);
        return 0;
    }
    const Place* p = place_list.get(land_place);
    if (rect[0] == -1 || !p || !g)
        return 0;
    const int32_t r = g->can_build_firm(current_town(), firm_type, p->land, norm_rect[0],
                                        norm_rect[1], degrees_of(get_direction()));
    // Only success is recorded here; the reason for a refusal comes from the land's fit test
    // through the state.
    if (r) {
        state = state_fits;
        place_help_text(firm_type);
    }
    return r;
}

int32_t CObjectAddFirm::handle_click()
{
    if (!dialog_manager.world_dialog().left_quick_click())
        return 0;
    const int32_t v = can_place();
    return v ? place(v) : 0;
}

// Ignores the value it is given and works from the stored rectangle and direction. The mark is
// cleared only after build_firm has used it, and can_place then refuses until validate marks a new
// site.
int32_t CObjectAddFirm::place(int32_t)
{
    Place* p = place_list.get(land_place);
    Group* g = build_scene::player_group();
    if (!p || !p->get_land() || !g)
        return 0;
    const int32_t result = g->build_firm(current_town(), firm_type, p->land, norm_rect[0],
                                         norm_rect[1], degrees_of(get_direction()));
    p->refresh_actor();
    set_land_rect(-1, -1, -1, -1);
    return result;
}
