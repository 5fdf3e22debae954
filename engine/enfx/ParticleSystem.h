// The run-time state of one sequence of an emitter copy: its pool of
// particle slots and whether it still emits. A slot is free, used and dead
// (kept with its model actor for reuse) or used and live; slots and model
// actors are only freed when the whole state is cleared, so a running
// emitter stops allocating once its pool has grown.
#pragma once

#include "enfx/ParticleTrack.h"
#include "ilib/Dynarrb.h"

#include <cstdint>

class SceneSector;

class SequenceState
{
public:
    static constexpr int32_t pool_step = 100;

    SequenceState();
    ~SequenceState() { clear(); }
    SequenceState(const SequenceState&) = delete;
    SequenceState& operator=(const SequenceState&) = delete;

    // Slot n (1-based), or none.
    Particle* slot(int32_t n) const { return static_cast<Particle*>(pool.element(n)); }
    int32_t slot_count() const { return pool.count(); }
    // The slots taken, live or dead: what bounds the particle limit.
    int32_t in_use() const { return pool.count() - pool.free_count(); }

    // Every used slot dead at once; its model actor leaves the scene.
    void hide_particles();
    // A used slot lives again; its model actor joins the sector when it
    // stands in another one (none: it stays where it is).
    void activate_slot(Particle& p, SceneSector* sector);
    void slot_died(Particle& p);
    // Releases every used slot (model actors deleted) and frees it.
    void free_all();
    // A free slot taken (a reused one first), used and alive: its index.
    int32_t add_slot();
    // free_all, then the pool is emptied.
    void clear();

    Dynarrb pool;
    int32_t has_live = 0;
    int32_t stopping = 0;
    int32_t emitted = 0; // counted only while the sequence loops
    uint32_t start_time = 0;
    float emission_remainder = 0.0f;
};
