// The world view's focus on one floor of a hotel, the operations that aim
// the camera at one thing of the game, and the per-frame clamps of the
// camera focus to the floor, the ground or the selected place.
#include "world/WorldView.h"

#include "build/FloorEdit.h"
#include "en/GameSettings.h"
#include "en/Mousecr.h"
#include "en/services/MenuServices.h"
#include "en3d/Plane.h"
#include "en3d/PlaneHitMemo.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "ensound/GameMusic.h"
#include "firms/FirmList.h"
#include "firms/FirmType.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "rooms/RoomArea.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "world/CamLimits.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/World.h"

#include <algorithm>
#include <vector>

namespace {

// The camera's ground height is asked each frame, mostly over the same point.
PlaneHitMemo ground_hits;

constexpr float deg45 = 0.785398f;
constexpr float deg50 = 0.872665f;
// Menus the floor changes refresh, and those leaving the hotel closes.
constexpr int menu_floor_list = 51;
constexpr int menu_floor_tools = 47;
constexpr int outside_menus[] = {19, 23, 25, 26, 27, 29, 30, 34, 35, 36, 37, 38, 39, 47};
// The walk view's eye stands this far above the floor.
constexpr float eye_height = 80.0f;
// Half the ground band the focus keeps off the scene's edge.
constexpr float ground_margin = 3500.0f;
// World units along one side of a land cell; clamp_to_place multiplies a land's width and height
// by it.
constexpr float land_cell = 1024.0f;
// 1000 squared, compared with squared distances so that no root is needed.
constexpr float duzav_reach_sq = 1000000.0f;

// The clamp's sector list, kept between frames.
std::vector<SceneSector*> ground_sectors;

Floor* floor_of(int32_t n)
{
    return n > 0 ? floor_list.get(n) : nullptr;
}

Firm* firm_of(int32_t n)
{
    return n > 0 ? firm_list.get(n) : nullptr;
}

// Passes a missing floor or firm on as null, so that callers can chain it with floor_of and test
// once.
Firm* firm_of_floor(const Floor* f)
{
    return f ? firm_of(f->firm) : nullptr;
}

// The firm's kind decides, so an outdoor floor of such a firm counts as well.
bool in_hotel(const Floor* f)
{
    const Firm* firm = firm_of_floor(f);
    return firm && FirmType::is_duzav_kind(firm->firm_row);
}

int32_t current_town()
{
    return town_array.current;
}

void floor_edit_to_plain(bool unhighlight)
{
    if (FloorEdit* e = view_input.floor_edit) {
        if (unhighlight)
            e->unhighlight_floor();
        e->set_mode(0);
    }
}

// Shows the level of floor f in its firm's inside or outdoor list.
void show_floor_level(Firm& firm, const Floor& f)
{
    const bool inside = f.is_indoor();
    int32_t level = 0;
    // Levels count from 1 in either list. A floor found in neither position leaves level at 0,
    // which shows no level.
    for (int32_t i = inside ? firm.floor_count() : firm.outdoor_floor_count(); i >= 1; --i) {
        if ((inside ? firm.floor_number(i) : firm.outdoor_floor_number(i)) == f.number) {
            level = i;
            break;
        }
    }
    // One list gets the level and the other 0, so that inside and outdoor levels are not shown
    // together.
    firm.set_viewed_floor(inside ? level : 0);
    firm.set_viewed_outdoor_floor(!inside ? level : 0);
    firm.rebuild_entrances();
}

// The levels a step leads to, counted from 1 with 0 for none, and whether they differ from what
// the firm shows now.
struct Levels
{
    int32_t inside;
    int32_t outdoor;
    bool changed;
};

// Treats the outdoor levels as lying below the inside ones, on one ladder. With one outdoor and
// three inside levels, outdoor 1 stepped by 1 gives inside 1, inside 1 stepped by -1 gives outdoor
// 1, and inside 3 stepped by 1 stays, with changed false. It changes nothing in the firm, so
// can_step_floor can ask it freely.
Levels next_levels(const Firm& firm, int32_t step)
{
    int32_t inside = firm.viewed_floor;
    int32_t outdoor = firm.viewed_outdoor_floor;
    const int32_t inside_count = firm.floor_count();
    const int32_t outdoor_count = firm.outdoor_floor_count();
    if (inside != 0) {
        inside += step;
        if (inside > inside_count) {
            inside = inside_count;
        } else if (inside < 1) {
            // With no outdoor floors to go down to, the lowest inside level is the end.
            if (outdoor_count == 0) {
                inside = 1;
            } else {
                inside = 0;
                outdoor = 1;
            }
        }
    } else {
        // Both levels at 0 come here too: a step of 1 then gives outdoor 1, or inside 1 in a firm
        // that has inside floors only.
        outdoor += step;
        if (outdoor > outdoor_count) {
            if (inside_count == 0) {
                outdoor = outdoor_count;
            } else {
                outdoor = 0;
                inside = 1;
            }
        } else if (outdoor < 1) {
            outdoor = 1;
        }
    }
    return {inside, outdoor, inside != firm.viewed_floor || outdoor != firm.viewed_outdoor_floor};
}

} // namespace

void WorldView::set_focus_floor(int32_t n)
{
    if (!ready)
        return;
    const int32_t old = focus_floor;
    Floor* old_floor = floor_of(old);
    Floor* new_floor = floor_of(n);
    // The old floor is told before the new one, and both before focus_floor changes. Focusing the
    // same number again still runs both calls.
    if (old_floor)
        old_floor->on_unfocus();
    if (new_floor)
        new_floor->on_focus();
    focus_floor = n;
    // A focused floor and a selected place exclude each other; set_selected_place clears the floor
    // in turn. Focusing 0 leaves the place alone, which that method relies on.
    if (n != 0)
        selected_place = 0;
    const bool in_old = in_hotel(old_floor);
    const bool in_new = in_hotel(new_floor);

    CamMan& m = cameras[view];
    CameraView t;
    m.get_target_state(t);
    // Outside a hotel the distance is raised to at least default_zoom_ext, entering one from
    // outside sets 2000, and moving between hotel floors keeps it.
    if (!in_new)
        t.distance = std::max(camera_limits.default_zoom_ext, t.distance);
    else if (!in_old)
        t.distance = 2000.0f;
    // Both states are set, so the new distance applies at once and not as a glide.
    m.init_states(t, t);
    m.preferred_distance = t.distance;

    // Must follow the change of focus_floor, which show_focus_scene reads to pick the rooms.
    show_focus_scene(old_floor, new_floor);

    // Only going from no floor to a floor or back resets the tool and the pointer, not a change
    // between two floors.
    if (old != n && (old == 0 || n == 0)) {
        floor_edit_to_plain(false);
        mousecr.set_shape(1);
    }
}

void WorldView::refocus_loaded_floor()
{
    if (!ready)
        return;
    Floor* f = floor_of(focus_floor);
    if (f)
        f->on_focus();
    // Passing no old floor means that no town's exteriors are switched back on; only the focused
    // hotel's town is hidden.
    show_focus_scene(nullptr, f);
}

void WorldView::show_focus_scene(Floor* old_floor, Floor* new_floor)
{
    const int32_t n = focus_floor;
    const bool in_old = in_hotel(old_floor);
    const bool in_new = in_hotel(new_floor);
    game_settings.apply_view_mode(camera3d);

    // Inside a hotel the outdoor world, the buildings and the sky are hidden.
    const uint8_t outdoors = in_new ? 0 : 1;
    if (World* w = world_array.current) {
        for (int32_t i = 1; i <= w->sector_count(); ++i)
            for (SceneSector* s : w->get_sector(i)->scene_sectors)
                if (s)
                    s->set_enabled(outdoors);
    }
    const Firm* old_firm = in_old ? firm_of_floor(old_floor) : nullptr;
    const Firm* new_firm = in_new ? firm_of_floor(new_floor) : nullptr;
    for (int32_t i = 1; i <= firm_list.count(); ++i) {
        Firm* f = firm_list.get(i);
        if (!f || !f->exterior_sector)
            continue;
        // Showing the old town comes before hiding the new one, so for two hotels of the same town
        // the exteriors end up hidden.
        if (old_firm && f->town == old_firm->town)
            f->exterior_sector->set_enabled(1);
        if (new_firm && f->town == new_firm->town)
            f->exterior_sector->set_enabled(0);
    }
    // Only outdoor floors are switched here; the sectors of indoor floors are not touched by this
    // loop.
    for (int32_t i = 1; i <= floor_list.count(); ++i) {
        Floor* f = floor_list.get(i);
        if (f && !f->is_indoor() && f->sector)
            f->sector->set_enabled(outdoors);
    }
    // A layout's scenes are those of its rooms and their areas.
    for (int32_t i = 1; i <= layout_list.count(); ++i) {
        const Layout* l = layout_list.get(i);
        // A missing layout counts as having no rooms, so the loop is skipped.
        for (int32_t k = l ? l->room_count() : 0; k >= 1; --k) {
            const Room* r = l->get_room(k);
            if (!r)
                continue;
            const Floor* lf = floor_of(r->floor);
            // Inside a hotel only the rooms of the focused floor show. Outside, the rooms on
            // outdoor floors do, and a room without a floor stays hidden.
            const uint8_t on = (in_new ? r->floor == n : lf && !lf->is_indoor()) ? 1 : 0;
            if (r->sector)
                r->sector->set_enabled(on);
            for (int32_t a = r->area_count(); a >= 1; --a)
                if (const RoomArea* ra = r->get_area(a); ra && ra->sector)
                    ra->sector->set_enabled(on);
        }
    }
    // A static member, so it holds for all scenes at once.
    Scene::sky_enabled = !in_new;
}

int32_t WorldView::can_step_floor(int32_t step) const
{
    if (!ready || step == 0)
        return 0;
    const Firm* firm = firm_of_floor(floor_of(focus_floor));
    // Uses the same calculation as step_floor, so the two cannot disagree on whether a step is
    // possible.
    return firm && next_levels(*firm, step).changed ? 1 : 0;
}

int32_t WorldView::step_floor(int32_t step)
{
    if (!ready || step == 0)
        return 0;
    Firm* firm = firm_of_floor(floor_of(focus_floor));
    if (!firm)
        return 0;
    const Levels l = next_levels(*firm, step);
    if (!l.changed)
        return 0;
    // Done while the old floor is still focused, before its highlight would be left behind.
    floor_edit_to_plain(true);
    firm->set_viewed_floor(l.inside);
    firm->set_viewed_outdoor_floor(l.outdoor);
    firm->rebuild_entrances();
    // get_floor and get_outdoor_floor take the level, whereas the focus is kept as the floor's own
    // number, so it is translated here.
    const Floor* next = l.inside    ? firm->get_floor(l.inside)
                        : l.outdoor ? firm->get_outdoor_floor(l.outdoor)
                                    : nullptr;
    set_focus_floor(next ? next->number : 0);
    menu_services().hide(menu_floor_list);
    menu_services().hide(menu_floor_tools);
    return 1;
}

int32_t WorldView::view_duzav_outside(bool refresh)
{
    // Callers such as set_selected_place and focus_object call this without testing for a focused
    // floor and depend on it doing nothing then.
    if (!ready || focus_floor == 0)
        return 0;
    floor_edit_to_plain(true);
    // Looked up before the focus is cleared, because the focused floor is the only way to the
    // firm.
    Firm* firm = firm_of_floor(floor_of(focus_floor));
    if (firm) {
        firm->set_viewed_floor(0);
        firm->set_viewed_outdoor_floor(0);
        firm->rebuild_entrances();
    }
    // Must come before blend_to_view, which picks the inside zoom as long as focus_floor is not 0.
    set_focus_floor(0);
    blend_to_view(view_overview);
    view_input.set_mode(ViewInput::mode_overview_map);
    // Read after the blend, when view is the overview. Changing just the target lets the camera
    // glide to the hotel's position.
    CamMan& m = cameras[view];
    CameraView t;
    m.get_target_state(t);
    if (firm)
        t.focus = firm->position;
    t.heading = deg45;
    t.pitch = deg50;
    t.distance = camera_limits.max_zoom_ext;
    m.set_target_state(t);
    for (int menu : outside_menus)
        menu_services().hide(menu);
    // The floor list is not among outside_menus, so it closes only on request.
    if (refresh)
        menu_services().hide(menu_floor_list);
    game_music.restart();
    return 1;
}

// Entering floor f of firm for an aiming operation. The unit's aim keeps the
// hotel's own view while it stays in the focused hotel.
void WorldView::enter_floor(Floor& f, Firm* firm, bool same_hotel_stays)
{
    if (focus_floor == f.number)
        return;
    const Firm* focused = firm_of_floor(floor_of(focus_floor));
    // Leaving goes through the overview unless the caller allows staying and the floor belongs to
    // the hotel already focused. A unit walking from one floor to the next of its hotel therefore
    // changes the level without a trip outside.
    if (!same_hotel_stays || focus_floor == 0 || focused != firm)
        view_duzav_outside(true);
    if (firm)
        show_floor_level(*firm, f);
}

// Moves only the target of the current view, so it has to be called after anything that may switch
// views. Without z the target keeps its height.
void WorldView::aim_at(float x, float y, const float* z)
{
    CamMan& m = cameras[view];
    CameraView t;
    m.get_target_state(t);
    t.focus.x = x;
    t.focus.y = y;
    if (z)
        t.focus.z = *z;
    m.set_target_state(t);
}

void WorldView::focus_item(int32_t n)
{
    if (!ready)
        return;
    const Item* item = item_array.get(n);
    Floor* f = item ? floor_of(item->floor) : nullptr;
    Firm* firm = firm_of_floor(f);
    // Needs a firm in the town being played; an item of another town, or on a floor without a
    // firm, leaves the camera where it is.
    if (!firm || firm->town != current_town())
        return;
    const bool entering = focus_floor != f->number;
    enter_floor(*f, firm, false);
    // For an outdoor floor the focus stays at 0, where enter_floor left it, and the camera looks
    // from outside.
    if (entering && f->is_indoor())
        set_focus_floor(f->number);
    const D3DVECTOR p = item->get_position();
    aim_at(p.x, p.y, &p.z);
}

void WorldView::focus_object(int32_t n)
{
    if (!ready)
        return;
    const Unit* u = n > 0 ? unit_array.get_as<Unit>(n) : nullptr;
    if (!u || u->town != current_town())
        return;
    // Unlike an item, a unit needs no firm here: on an outdoor floor the focus becomes 0, and on
    // no floor at all any hotel is left.
    if (Floor* f = floor_of(u->floor)) {
        const bool entering = focus_floor != f->number;
        enter_floor(*f, firm_of_floor(f), true);
        if (entering)
            set_focus_floor(f->is_indoor() ? f->number : 0);
    } else {
        view_duzav_outside(true);
    }
    const D3DVECTOR p = u->get_position();
    aim_at(p.x, p.y, &p.z);
}

void WorldView::focus_room(int32_t n)
{
    if (!ready)
        return;
    const Room* room = room_list.get(n);
    Floor* f = room ? floor_of(room->floor) : nullptr;
    Firm* firm = firm_of_floor(f);
    if (!firm || firm->town != current_town())
        return;
    const bool entering = focus_floor != f->number;
    enter_floor(*f, firm, false);
    // Focuses outdoor floors as well, which focus_item does not.
    if (entering)
        set_focus_floor(f->number);
    float x = 0.0f;
    float y = 0.0f;
    // The room's middle as a grid point. The halves are whole numbers, so a room 5 wide at x 10 is
    // aimed at 12.
    f->grid_point_to_world(static_cast<float>(room->width / 2 + room->x),
                           static_cast<float>(room->height / 2 + room->y), x, y);
    aim_at(x, y, nullptr);
}

void WorldView::focus_room_area(int32_t n)
{
    if (!ready)
        return;
    const RoomArea* area = room_area_list.get(n);
    const Room* room = area ? area->room_of() : nullptr;
    Floor* f = room ? floor_of(room->floor) : nullptr;
    Firm* firm = firm_of_floor(f);
    if (!firm || firm->town != current_town())
        return;
    const bool entering = focus_floor != f->number;
    enter_floor(*f, firm, false);
    if (entering)
        set_focus_floor(f->number);
    float x = 0.0f;
    float y = 0.0f;
    // Both corner cells belong to the area, hence the added 1: cells 4 to 6 give 5.5, the middle
    // of cell 5.
    f->grid_point_to_world(static_cast<float>(area->x1 + area->x2 + 1) / 2.0f,
                           static_cast<float>(area->y1 + area->y2 + 1) / 2.0f, x, y);
    aim_at(x, y, nullptr);
}

void WorldView::set_selected_place(int32_t n)
{
    selected_place = n;
    if (n != 0) {
        view_duzav_outside(true);
        // view_duzav_outside does nothing before reset, so the floor is cleared here in any case.
        focus_floor = 0;
    }
}

int32_t WorldView::duzav_at_camera() const
{
    if (!ready)
        return 0;
    const D3DVECTOR& c = cameras[view].current.focus;
    int32_t best = 0;
    double best_sq = 0.0;
    // Runs from the last firm down, and only a strictly smaller distance replaces the best, so of
    // two equally near the higher index wins.
    for (int32_t i = firm_list.count(); i >= 1; --i) {
        const Firm* f = firm_list.get(i);
        // Comparing scenes limits the search to firms whose exterior stands in the scene the
        // camera shows.
        if (!f || !f->exterior_sector || f->exterior_sector->scene != camera3d->scene ||
            FirmType::is_type7_or_8(f->firm_row))
            continue;
        const double dx = static_cast<double>(f->position.x) - c.x;
        const double dy = static_cast<double>(f->position.y) - c.y;
        const double d = dx * dx + dy * dy;
        // Offsets of 600 and 800 give exactly 1000000, which is still within reach.
        if (d > duzav_reach_sq)
            continue;
        if (best == 0 || d < best_sq) {
            best = f->number;
            best_sq = d;
        }
    }
    return best;
}

void WorldView::camera_to_town_start(int32_t row)
{
    const TownRecord* town = town_res.row(row);
    if (!ready || !town)
        return;
    CamMan& m = cameras[view];
    CameraView t;
    m.get_target_state(t);
    t.focus = {town->camera_x, town->camera_y, town->camera_z};
    t.heading = town->camera_angle_1;
    t.pitch = town->camera_angle_2;
    t.distance = town->camera_distance;
    // Only the target is set, so the camera glides to the start unless its manager is in instant
    // mode.
    m.set_target_state(t);
}

void WorldView::view5_floor_cell()
{
    if (!ready || view != view_floor_walk)
        return;
    const Floor* f = floor_of(focus_floor);
    if (!f)
        return;
    const CameraView& t = cameras[view].target;
    int32_t cx = 0;
    int32_t cy = 0;
    f->world_to_grid(t.focus.x, t.focus.y, cx, cy);
    // Leaves the focus alone when it lies on no cell or on one that will do.
    if (!f->get_grid_cell(cx, cy) || f->can_stand_at(cx, cy))
        return;
    // The nearest standable cell in the same row or column.
    int32_t best = 65535;
    int32_t bx = cx;
    int32_t by = cy;
    // Looks right, left, then along the column upwards and downwards in y. Each later search stops
    // once it is as far as the best so far, so with free cells 3 to the right and 3 to the left
    // the right one is kept.
    for (int32_t x = cx + 1; x < f->width; ++x) {
        if (f->can_stand_at(x, cy)) {
            best = x - cx;
            bx = x;
            break;
        }
    }
    for (int32_t x = cx - 1; x >= 0 && cx - x < best; --x) {
        if (f->can_stand_at(x, cy)) {
            best = cx - x;
            bx = x;
            break;
        }
    }
    for (int32_t y = cy + 1; y < f->height && y - cy < best; ++y) {
        if (f->can_stand_at(cx, y)) {
            best = y - cy;
            bx = cx;
            by = y;
            break;
        }
    }
    for (int32_t y = cy - 1; y >= 0 && cy - y < best; --y) {
        if (f->can_stand_at(cx, y)) {
            best = cy - y;
            bx = cx;
            by = y;
            break;
        }
    }
    // With nothing found best is still 65535, more than the floor's width and height, and the
    // focus stays.
    if (best > f->width && best > f->height)
        return;
    float x = 0.0f;
    float y = 0.0f;
    f->grid_to_world(bx, by, x, y);
    aim_at(x, y, nullptr);
}

int32_t WorldView::clamp_to_floor(int32_t n)
{
    const Floor* f = floor_of(n);
    if (!ready || !f)
        return 0;
    float ax = 0.0f;
    float ay = 0.0f;
    float bx = 0.0f;
    float by = 0.0f;
    // The two opposite corners of the grid in world units; width and height are points past the
    // last cell, so the whole of that cell is inside.
    f->grid_point_to_world(0.0f, 0.0f, ax, ay);
    f->grid_point_to_world(static_cast<float>(f->width), static_cast<float>(f->height), bx, by);
    CamMan& m = cameras[view];
    CameraView t;
    m.get_target_state(t);
    // A turned floor may have its corners either way round.
    t.focus.x = std::clamp(t.focus.x, std::min(ax, bx), std::max(ax, bx));
    t.focus.y = std::clamp(t.focus.y, std::min(ay, by), std::max(ay, by));
    // The height is fixed by the floor, whatever the target had.
    t.focus.z = f->position.z + (view == view_floor_walk ? eye_height : 0.0f);
    m.set_target_state(t);
    return 1;
}

void WorldView::clamp_to_ground()
{
    if (!ready || !camera3d->scene)
        return;
    Scene& scene = *camera3d->scene;
    CamMan& m = cameras[view];
    CameraView t;
    m.get_target_state(t);
    const float* b = scene.bounds;
    // std::clamp is undefined when the lower limit is above the upper, which a scene narrower than
    // 7000 would cause. This form then gives the upper limit.
    t.focus.x = std::min(std::max(t.focus.x, b[0] + ground_margin), b[3] - ground_margin);
    t.focus.y = std::min(std::max(t.focus.y, b[1] + ground_margin), b[4] - ground_margin);
    // Written before the height is searched, so that x and y stay clamped even when no ground is
    // hit.
    m.set_target_state(t);

    // The line runs this far above and below the focus, so a target height that is well off still
    // finds the ground.
    const float reach = t.distance + 4000.0f;
    const D3DVECTOR top{t.focus.x, t.focus.y, t.focus.z + reach};
    const D3DVECTOR bottom{t.focus.x, t.focus.y, t.focus.z - reach};
    const Segment3 segment{top, bottom};
    const Box3 box{{t.focus.x - 200.0f, t.focus.y - 200.0f, t.focus.z - 200.0f},
                   {t.focus.x + 200.0f, t.focus.y + 200.0f, t.focus.z + 200.0f}};
    // Only sectors around the focus are asked for; the height comes from the line and not from
    // this box.
    scene.find_sectors(box, ground_sectors);
    // Hits are fractions of the line from 0 at the top to 1 at the bottom, so 2 means no hit yet.
    float nearest = 2.0f;
    for (auto it = ground_sectors.rbegin(); it != ground_sectors.rend(); ++it) {
        const SceneSector* s = *it;
        // The box test throws out sectors the line misses before their meshes are tested, which
        // costs far more.
        if (!s || !s->plane || !s->plane->is_drawable() || !segment_box_hit(segment, s->box))
            continue;
        int level = 3;
        // A mesh of another detail level is preferred for the test; without one the plane itself
        // is used.
        const Plane* mesh = s->plane->get_lod(level, true);
        if (!mesh)
            mesh = s->plane;
        float f = 0.0f;
        // The line runs downwards, so the smallest fraction is the highest ground over all
        // sectors.
        if (ground_hits.hit_test(*mesh, f, top, bottom, 1) && f < nearest)
            nearest = f;
    }
    if (nearest > 1.0f)
        return;
    // With the focus at height 100 and a distance of 2000, reach is 6000 and the line goes from
    // 6100 to -5900; a hit at 0.5 gives 100 again.
    t.focus.z = top.z + (bottom.z - top.z) * nearest;
    if (view == view_floor_walk)
        t.focus.z += eye_height;
    m.set_target_state(t);
}

int32_t WorldView::clamp_to_place(int32_t n)
{
    const Place* p = place_list.get(n);
    if (!ready || !p)
        return 0;
    const D3DVECTOR at = p->get_position();
    const Land* l = p->get_land();
    CamMan& m = cameras[view];
    CameraView t;
    m.get_target_state(t);
    // A place at x 1000 with a land 4 cells wide allows 1000 to 5096. Without a land the width is
    // 0 and the focus is held on the place's own position.
    t.focus.x = std::min(std::max(t.focus.x, at.x),
                         at.x + static_cast<float>((l ? l->width : 0)) * land_cell);
    t.focus.y = std::min(std::max(t.focus.y, at.y),
                         at.y + static_cast<float>((l ? l->height : 0)) * land_cell);
    t.focus.z = at.z;
    m.set_target_state(t);
    return 1;
}
