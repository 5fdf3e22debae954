// The base of the build-mode cursor objects: what the player moves over the
// 3D view to place an item, a set, a room, tiles, a firm or a plot. It
// carries a ghost of what would be placed, a footprint actor of coloured
// quads under the cells the placement takes, and the floor, layout and area
// the placement refers to. The controllers refresh it once a frame:
// follow the mouse, turn, validate, handle a click.
#pragma once

#include "en3d/GameObject.h"

#include <cstdint>

class Actor;
class ActorDef;
class Floor;
class Plane;
class SceneSector;
class World;

class CObject : public GameObject
{
public:
    // Footprint colours, ARGB.
    static constexpr uint32_t colour_allowed = 0x1E3C3CFFu;
    static constexpr uint32_t colour_refused = 0x1EFF3C3Cu;
    static constexpr uint32_t colour_place_allowed = 0x1E3C3CE6u;
    static constexpr uint32_t colour_place_refused = 0x1EE63C3Cu;
    static constexpr uint32_t colour_interaction = 0x1E3CFF3Cu;
    static constexpr float footprint_lift = 6.0f;
    static constexpr uint32_t turn_hold_ms = 250;
    static constexpr int32_t turn_min_pixels = 6;

    GameObject* ghost = nullptr; // owned by the kind that makes it
    Actor* actor = nullptr;      // the footprint, owned
    ActorDef* actor_def = nullptr;
    SceneSector* sector = nullptr; // made by create_sector, not freed here
    int32_t floor = 0;
    int32_t layout = 0;
    int32_t area = 0;
    float height = 0.0f; // the plane the mouse is projected onto
    int32_t rect[4] = {0, 0, 0, 0};

    CObject() = default;
    // The kinds' destructors run their own deinit, which ends with this one's.
    ~CObject() override;

    void deinit() override;
    void set_scale(float s) override;
    int view_distance(const Camera* camera, float& distance) override;

    // The cursor's operations, in slot order after the root's.
    virtual void set_ghost(GameObject* g) { ghost = g; }
    virtual void set_footprint(float x1, float y1, float x2, float y2, uint32_t colour);
    virtual void add_footprint(float x1, float y1, float x2, float y2, uint32_t colour, float lift);
    virtual void set_floor(int32_t f) { floor = f; }
    virtual void set_area(int32_t a) { area = a; }
    virtual void reserved28() {}
    virtual int32_t follow_mouse();
    virtual int32_t turn();
    virtual int32_t handle_click() { return 0; }
    virtual void set_by_code(World* world, const char* code);
    virtual int32_t can_place() = 0;
    virtual int32_t place(int32_t value) = 0;
    virtual void move_to(float x, float y, float z, uint8_t keep_height);
    virtual void set_angles(float a1, float a2, float a3);
    virtual void validate() {}
    virtual void reserved38(int32_t) = 0;
    virtual void reserved39() = 0;
    virtual void reserved40() = 0;

    // Follow, turn, validate, click; what the click returned.
    int32_t refresh();
    // The mouse on the working height; false (out kept) when the ray misses it.
    bool pick_ground_point(D3DVECTOR& out) const;
    // The mouse on the world's sector geometry: the first sector hit.
    int32_t pick_scene_point(D3DVECTOR& out) const;
    // The height of the sector geometry under (x, y); z kept without one.
    int32_t probe_height(float x, float y, float& z) const;
    void set_rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void create_sector();
    // The footprint actor made anew around an empty plane of that radius.
    void create_footprint(float radius);
    // The footprint plane; none without an actor.
    Plane* footprint_plane() const;
    // A drag heading in degrees to the stored right angle.
    static float right_angle_for(float degrees);

protected:
    // 'A' and 'D' turn the cursor a right angle either way; 1 when turned.
    int32_t turn_by_keys();
    // The quick left click of the game view, through the click rule.
    int32_t click_rule();
    Floor* floor_record() const;
    // The footprint corners of a cell rectangle, relative to the cursor.
    bool footprint_corners(float x1, float y1, float x2, float y2, float& lx, float& ly, float& hx,
                           float& hy) const;
    void append_quad(float lx, float ly, float hx, float hy, float z, uint32_t colour);
    // The footprint plane emptied, with its one material; none without one.
    Plane* begin_footprint();
    void set_footprint_sphere(float z, float radius);
    // A quad over a floor cell rectangle at height z; fresh empties the
    // mesh first and sets the bounding sphere around the rectangle.
    void floor_footprint(float x1, float y1, float x2, float y2, uint32_t colour, float z,
                         bool fresh);
    void release_footprint();
};

// The game's help line from a key of section "HELPMESSAGE" (nothing for an
// unknown key); only_when_empty keeps a text already set this frame.
void set_build_help(const char* key, bool only_when_empty = false);
// The sentence of a key of section "HELPMESSAGE", or none.
const char* build_help_text(const char* key);
