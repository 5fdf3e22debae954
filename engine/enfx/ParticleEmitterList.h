// The active emitters: each runs one copy of a template at a place,
// optionally attached to an actor, until its expiry time has passed and its
// last particle has died. Finished emitters are kept (up to recycle_size,
// oldest first) with their actor and pools for the next emitter of the same
// system. An emitter's index is its slot in the list and stays valid until
// it is destroyed.
#pragma once

#include "enfx/ParticleTemplate.h"
#include "ilib/Dynarrb.h"

#include <cstdint>

class Actor;
class Camera;
class Frame;
class GameObject;
class SceneSector;

class ActiveEmitter
{
public:
    ActiveEmitter() = default;
    ActiveEmitter(const ActiveEmitter&) = delete;
    ActiveEmitter& operator=(const ActiveEmitter&) = delete;

    // A new emitter: its copy built around the template, waiting for its
    // start time.
    void start(SceneSector* sector, ParticleEmitter& source, const D3DVECTOR& offset,
               const D3DVECTOR& base, int follow_mode, float angle, uint32_t delay_ms,
               uint32_t duration_ms, GameObject* owner);
    // A recycled emitter set up again; it too waits for its start time.
    void restart(SceneSector* sector, const D3DVECTOR& offset, const D3DVECTOR& base,
                 int follow_mode, float angle, uint32_t delay_ms, uint32_t duration_ms);
    // One frame: 0 when finished, else 1.
    int process(Camera* camera);
    // A previous attachment's parenting is undone first.
    void attach_actor(Actor* actor, Frame* frame);
    void set_target(Actor* actor);
    bool expired() const;
    // Inactive, detached, hidden, its actor back at the origin.
    void deactivate();

    int16_t index = 0;
    uint8_t active = 0;
    D3DVECTOR offset{0.0f, 0.0f, 0.0f};
    float angle = 0.0f; // radians about z
    Actor* attached_actor = nullptr;
    Frame* attach_frame = nullptr; // none: the attached actor's own frame
    Actor* target = nullptr;
    uint8_t attach_state = 0;
    uint8_t has_target = 0;
    float time_scale = 1.0f;
    uint32_t start_time = 0;  // engine milliseconds
    uint32_t expiry_time = 0; // 0 never
    uint32_t last_step_time = 0;
    ParticleEmitter system; // shares the template's sequences

private:
    void set_times(const D3DVECTOR& offset, float angle, uint32_t delay_ms, uint32_t duration_ms);
    void place(const D3DVECTOR& base, int follow_mode);
    void build_system(SceneSector* sector, ParticleEmitter& source, GameObject* owner);
};

class ParticleEmitterList
{
public:
    static constexpr int32_t recycle_size = 100;
    static constexpr int32_t grow_step = 20;

    ParticleEmitterList();
    ~ParticleEmitterList() { free(); }
    ParticleEmitterList(const ParticleEmitterList&) = delete;
    ParticleEmitterList& operator=(const ParticleEmitterList&) = delete;

    void init();
    // Destroys every emitter.
    void free();
    // The index of an emitter running the template (which is required); a
    // finished emitter of the same system is taken again first.
    int32_t create(SceneSector* sector, ParticleEmitter* source, const D3DVECTOR& offset,
                   const D3DVECTOR& base, int follow_mode, float angle, uint32_t delay_ms,
                   uint32_t duration_ms, GameObject* owner);
    // Destroys emitter n (also when it waits on the recycle list).
    void remove(int32_t index);
    // Steps every active emitter for the camera and recycles the finished.
    void process(Camera* camera);

    // Emitter n (1-based), or none.
    ActiveEmitter* get(int32_t index) const;
    // Slots holding an emitter, finished ones included.
    int32_t emitter_count() const { return emitters.count() - emitters.free_count(); }
    bool has_emitters() const { return emitter_count() > 0; }
    int32_t recycled_count() const { return recycle_count; }
    // Recycle entry i (0 the oldest).
    int32_t recycled(int32_t i) const { return recycle[i]; }

private:
    void recycle_emitter(int32_t index);
    void drop_recycled(int32_t position);

    Dynarrb emitters; // ActiveEmitter pointers
    int32_t recycle[recycle_size] = {};
    int32_t recycle_count = 0;
};

extern ParticleEmitterList particle_emitter_list;
