// A unit (guest or staff), as the items and actors use it: a game object of
// kind 8 with its number. The units subsystem fills the rest.
#pragma once

#include "en3d/GameObject.h"
#include "ilib/PtrArray.h"
#include "world/WorldSector.h"

#include <cstdint>

class Actor;
class SceneSector;

class Unit : public GameObject
{
public:
    int32_t number = 0;

    // Turns the unit's head towards its look-at point for this frame.
    void update_look_at() {}

    // (ipick)

    // (ipos)

    // (istaff)

    // (wsector)
    // Its place in its world sector's unit list, its actor and the scene
    // sector that actor stands in.
    WorldLink<Unit> sector_link;
    Actor* actor = nullptr;
    SceneSector* scene = nullptr;
    uint8_t model_wanted = 0; // its model has been asked for
    // The model jobs the world sector streams: the model itself, then the
    // clothes parts, then the attachments. Idle when nothing is left to do.
    void request_model() { model_wanted = 1; }
    void load_model_now() { model_wanted = 1; }
    void drop_model() { model_wanted = 0; }
    bool model_job_idle() const { return true; }
    void model_job_step() {}
    bool parts_job_idle() const { return true; }
    void parts_job_step(int32_t) {}
    bool attach_job_idle() const { return true; }
    void attach_job_step() {}
    void cancel_model_job() {}
};

// Every unit, 1-based.
extern PtrArray unit_array;
