// Run time of particle systems: neutral until the run time is built.
#include "enfx/ParticleTemplate.h"

#include "en3d/Plane.h"

bool Particle::update(float, const D3DVECTOR&, const D3DVECTOR&, int, const D3DMATRIX&)
{
    return false;
}

void Particle::release()
{
    alive = 0;
}

void EventSequence::update(float, const D3DVECTOR&, D3DVECTOR, float, Frame*, const D3DMATRIX&, int,
                           int16_t, int16_t, SceneSector*, SequenceState&)
{}

void EventSequence::draw(Plane&, Camera*, const D3DMATRIX&, int16_t, int16_t, float, SequenceState&)
{}

void ParticleEmitter::update(float, Camera*) {}

bool ParticleEmitter::show(SceneSector*)
{
    return false;
}

void ParticleEmitter::hide() {}
void ParticleEmitter::reset() {}
void ParticleEmitter::stop() {}
void ParticleEmitter::restart() {}

int32_t ParticleEmitter::live_count() const
{
    return 0;
}

void ParticleEmitter::create_states() {}

bool ParticleEmitter::is_visible(Camera*)
{
    return false;
}

void ParticleEmitter::share_sequences(ParticleEmitter*) {}

// Only a template's own part until the run time is built.
void ParticleEmitter::release(bool keep_plane)
{
    if (!initialised)
        return;
    if (owns_sequences && sequences) {
        clear_sequences();
        delete sequences;
    }
    sequences = nullptr;
    if (!keep_plane)
        delete plane;
    plane = nullptr;
    initialised = 0;
}
