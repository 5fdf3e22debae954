/*
 * Runs the per-frame behaviour shared by the build cursors and draws their footprint. The place
 * and angles are kept both on the cursor and on its ghost, so move_to and set_angles write the two
 * together. The footprint is an actor built over a plane of its own: create_footprint has to come
 * first, after which set_footprint empties the mesh and draws one quad, and add_footprint appends
 * more. Quads are stored relative to the cursor's position at the time of drawing.
 */
#include "build/CObject.h"

#include "build/BuildScene.h"

#include "dialog/DialogManager.h"
#include "en/DisplayModes.h"
#include "en/Input.h"
#include "en2d/DialogResSets.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Math3D.h"
#include "en3d/Model.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Game.h"
#include "ilib/Angle8.h"
#include "ilib/AngleF.h"
#include "world/World.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cmath>
#include <vector>

const char* build_help_text(const char* key)
{
    TextCollection::Entry* e = nullptr;
    // Both the result of the search and the entry are checked, so an unknown key yields null and
    // set_build_help leaves the present text alone.
    return dialog_res_sets.texts.find("HELPMESSAGE", key, e) && e ? e->text : nullptr;
}

void set_build_help(const char* key, bool only_when_empty)
{
    if (only_when_empty && game.help_text[0])
        return;
    if (const char* t = build_help_text(key))
        game.set_help_text(t);
}

CObject::~CObject()
{
    // A derived destructor may have run this clean-up already; release_footprint nulls what it
    // frees, so a second run finds nothing to do.
    CObject::deinit();
}

void CObject::release_footprint()
{
    if (actor) {
        // The sector must drop the actor before it is deleted, or its list would keep a dangling
        // pointer. The definition goes last because the actor points to it.
        if (actor->sector)
            actor->sector->remove_actor(actor);
        actor->deinit();
        delete actor;
        actor = nullptr;
    }
    if (actor_def) {
        actor_def->destroy();
        delete actor_def;
        actor_def = nullptr;
    }
}

void CObject::deinit()
{
    release_footprint();
}

void CObject::set_scale(float s)
{
    GameObject::set_scale(s);
    if (ghost)
        ghost->set_scale(s);
}

int CObject::view_distance(const Camera*, float& distance)
{
    distance = 10000.0f;
    return 1;
}

void CObject::set_by_code(World*, const char*) {}

Floor* CObject::floor_record() const
{
    return floor_list.get(floor);
}

int32_t CObject::refresh()
{
    // The order matters: validation has to see this frame's position and angle, and the click has
    // to act on what was just validated.
    follow_mouse();
    turn();
    validate();
    return handle_click();
}

int32_t CObject::turn_by_keys()
{
    Angle8 a;
    // A full turn is 256 units here, so 64 is a right angle. The angle is written back even when
    // no key matched, and only the return value tells whether the cursor turned.
    a.from_radians(get_direction());
    int32_t turned = 0;
    const uint16_t ch = input.ev_char;
    if (ch == 'A' || ch == 'a') {
        a.sub_assign(64);
        turned = 1;
    } else if (ch == 'D' || ch == 'd') {
        a.add_assign(64);
        turned = 1;
    }
    set_angles(a.to_radians(), get_angle2(), get_angle3());
    return turned;
}

bool CObject::pick_ground_point(D3DVECTOR& out) const
{
    Segment3 ray{};
    if (!build_scene::ray_at(input.x, input.y, ray))
        return false;
    float t = 0.0f;
    // The ray is cut with the horizontal plane at the cursor's height; any result but 1 means
    // there is no point to give, and out keeps its old value.
    if (segment_z_param(t, ray, height) != 1)
        return false;
    segment_point_at(out, ray, t);
    return true;
}

int32_t CObject::pick_scene_point(D3DVECTOR& out) const
{
    return build_scene::plane_point_at(input.x, input.y, out) ? 1 : 0;
}

int32_t CObject::probe_height(float x, float y, float& z) const
{
    // The probe runs straight down from 10000 to -10000, so geometry outside that range is not
    // found. A hit at t = 0.25 lies at z = 5000.
    const Segment3 down{{x, y, 10000.0f}, {x, y, -10000.0f}};
    float t = 0.0f;
    if (!build_scene::first_plane_hit(down, t))
        return 0;
    D3DVECTOR p{};
    segment_point_at(p, down, t);
    z = p.z;
    return 1;
}

int32_t CObject::follow_mouse()
{
    // While the left button is held the cursor stays put, which gives turn a fixed pivot to
    // measure the drag from.
    if (dialog_manager.world_dialog().left_held())
        return 0;
    D3DVECTOR p{};
    if (!pick_ground_point(p))
        return 0;
    move_to(p.x, p.y, p.z, 0);
    return 1;
}

// Expects a heading from 0 to 360 and returns radians. 100 gives 1.5708, while 350 and 30 both
// fall through to 0, as that quarter spans the wrap; a negative heading would also end there.
float CObject::right_angle_for(float a)
{
    if (a >= 45.0f && a < 135.0f)
        return 1.5708f;
    if (a >= 135.0f && a < 225.0f)
        return 3.1416f;
    if (a >= 225.0f && a < 315.0f)
        return 4.7124f;
    return 0.0f;
}

int32_t CObject::turn()
{
    const int32_t w = display_modes.current().width;
    const int32_t h = display_modes.current().height;
    if (!input.held_in_rect(0, 0, w - 1, h - 1, 0, turn_hold_ms))
        return 0;
    const ButtonRecord& b = input.buttons[0];
    // The drag counts once either axis has moved far enough: 3 pixels across and 7 down turns the
    // cursor, 5 and 5 does not. This keeps a slow click from turning it.
    if (std::abs(input.x - b.press_x) < turn_min_pixels &&
        std::abs(input.y - b.press_y) < turn_min_pixels)
        return 0;
    D3DVECTOR p{};
    if (!pick_ground_point(p))
        return 0;
    AngleF heading;
    // The heading runs from the cursor to the mouse's ground point, so the cursor faces the
    // quarter the player drags towards.
    heading.from_vector(p.x - position.x, p.y - position.y);
    set_angles(right_angle_for(heading.to_degrees()), get_angle2(), get_angle3());
    return 1;
}

void CObject::move_to(float x, float y, float z, uint8_t keep_height)
{
    position = {x, y, z};
    // The cursor records z as given, but the ghost stands at the working height unless keep_height
    // is set.
    if (ghost)
        ghost->set_position(x, y, keep_height ? z : height);
}

void CObject::set_angles(float a1, float a2, float a3)
{
    set_direction(a1);
    set_angle2(a2);
    set_angle3(a3);
    if (ghost) {
        ghost->set_direction(a1);
        ghost->set_angle2(a2);
        ghost->set_angle3(a3);
    }
}

void CObject::set_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    rect[0] = x1, rect[1] = y1, rect[2] = x2, rect[3] = y2;
}

void CObject::create_sector()
{
    Scene* scene = build_scene::current();
    if (!scene)
        return;
    // A scene was returned above, so the current world is known to exist here.
    World* w = world_array.current;
    SceneSector* s = scene->new_sector();
    if (!s)
        return;
    // This huge box stands in for a world that has no sectors or yields none of them.
    Box3 box{{-100000.0f, -100000.0f, -100000.0f}, {100000.0f, 100000.0f, 100000.0f}};
    if (w->sector_count() > 0) {
        // The world's own box: every sector's together.
        bool first = true;
        for (int32_t i = 1; i <= w->sector_count(); ++i)
            if (const WorldSector* ws = w->get_sector(i)) {
                // The first sector's box replaces the default instead of extending it; otherwise
                // the union could never shrink below the default's 100000 each way. Sector numbers
                // start at 1.
                if (first) {
                    box = ws->box;
                    first = false;
                } else {
                    box_extend(box, ws->box.min);
                    box_extend(box, ws->box.max);
                }
            }
    }
    s->set_box(box);
    sector = s;
}

Plane* CObject::footprint_plane() const
{
    return actor_def && actor_def->model ? actor_def->model->plane : nullptr;
}

void CObject::create_footprint(float radius)
{
    release_footprint();
    auto* plane = new Plane(4, 1);
    plane->init(0, 0, 0, 1);
    actor_def = new ActorDef();
    const float sphere[4] = {0.0f, 0.0f, 0.0f, radius};
    actor_def->create_from_plane(plane, sphere);
    if (!actor_def->model)
        delete plane; // the definition did not take it
    actor = new Actor();
    actor->def = actor_def;
    // The owner links the actor back to this cursor; nearest_actor passes over actors without one.
    actor->owner = this;
    actor->build_parts();
    kind = kind_cursor;
    actor->options[0] = actor->options[1] = 0;
}

bool CObject::footprint_corners(float x1, float y1, float x2, float y2, float& lx, float& ly,
                                float& hx, float& hy) const
{
    const Floor* f = floor_record();
    if (!f)
        return false;
    float ax = 0.0f, ay = 0.0f, bx = 0.0f, by = 0.0f;
    f->grid_point_to_world(x1, y1, ax, ay);
    f->grid_point_to_world(x2, y2, bx, by);
    // The mesh is relative to the cursor, so the position is taken off before sorting. World x
    // values 300 and 100 with the cursor at 150 become 150 and -50, giving lx = -50 and hx = 150
    // however the grid is oriented.
    ax -= position.x, bx -= position.x;
    ay -= position.y, by -= position.y;
    lx = std::min(ax, bx), hx = std::max(ax, bx);
    ly = std::min(ay, by), hy = std::max(ay, by);
    return true;
}

void CObject::append_quad(float lx, float ly, float hx, float hy, float z, uint32_t colour)
{
    Plane* p = footprint_plane();
    if (!p)
        return;
    const int32_t first = p->add_vertices(4, 0x1f);
    auto* v = static_cast<PlaneVertex4*>(p->vertex_array(4));
    if (!v)
        return;
    const D3DVECTOR corners[4] = {{lx, ly, z}, {hx, ly, z}, {lx, hy, z}, {hx, hy, z}};
    for (int i = 0; i < 4; ++i) {
        v[first + i].pos = corners[i];
        v[first + i].color = colour;
    }
    const int32_t t = p->add_triangles(2, 7);
    // Indices are offset by the vertices already present. For a second quad first is 4, and the
    // triangles are 4, 5, 6 and 5, 7, 6: they share a diagonal and wind the same way, so both face
    // the same side.
    const auto n = static_cast<uint16_t>(first);
    p->set_triangle(t, 0, n, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 2));
    p->set_triangle(t + 1, 0, static_cast<uint16_t>(n + 1), static_cast<uint16_t>(n + 3),
                    static_cast<uint16_t>(n + 2));
    p->invalidate(0xFFFFFFFFu);
}

Plane* CObject::begin_footprint()
{
    Plane* p = footprint_plane();
    if (!p)
        return nullptr;
    // Everything drawn before is dropped, so the caller has to append a quad for the footprint to
    // show again.
    p->clear();
    const int32_t m = p->add_materials(1);
    PlaneMaterial& mat = p->materials[m];
    mat.init();
    mat.options = 0x110;
    mat.shading_kind = 0x20011;
    mat.blend_mode = 0x12;
    mat.pass = 2;
    return p;
}

void CObject::set_footprint_sphere(float z, float radius)
{
    if (actor_def && actor_def->model) {
        float* s = actor_def->model->sphere;
        s[0] = 0.0f, s[1] = 0.0f, s[2] = z;
        s[3] = radius;
    }
}

void CObject::floor_footprint(float x1, float y1, float x2, float y2, uint32_t colour, float z,
                              bool fresh)
{
    float lx = 0.0f, ly = 0.0f, hx = 0.0f, hy = 0.0f;
    // Without a plane or a floor record nothing is touched, so an earlier footprint stays as it
    // was.
    if (!footprint_plane() || !footprint_corners(x1, y1, x2, y2, lx, ly, hx, hy))
        return;
    if (fresh) {
        begin_footprint();
        // Cell bounds are inclusive: x1 = 2 and x2 = 4 make three cells, half of which is 1.5
        // cells. The longer half side times the root of two reaches the corners of a square around
        // the cursor. Quads added later do not enlarge this sphere.
        const float w = (x2 + 1.0f - x1) * Floor::cell_size / 2.0f;
        const float d = (y2 + 1.0f - y1) * Floor::cell_size / 2.0f;
        set_footprint_sphere(z, std::max(w, d) * std::sqrt(2.0f));
    }
    append_quad(lx, ly, hx, hy, z, colour);
}

void CObject::set_footprint(float x1, float y1, float x2, float y2, uint32_t colour)
{
    floor_footprint(x1, y1, x2, y2, colour, footprint_lift, true);
}

void CObject::add_footprint(float x1, float y1, float x2, float y2, uint32_t colour, float lift)
{
    // The lift comes on top of the base height, so an added quad can lie above the first one
    // instead of in the same plane.
    floor_footprint(x1, y1, x2, y2, colour, footprint_lift + lift, false);
}

int32_t CObject::click_rule()
{
    if (!dialog_manager.world_dialog().left_quick_click())
        return 0;
    // The value from can_place is more than a yes or no: anything but 0 is handed to place, so a
    // kind can use it to say what to place.
    const int32_t v = can_place();
    if (!v)
        return 0;
    return place(v);
}
