#include "enfx/ParticleTrack.h"

#include "enfx/ParticleTemplate.h"

void Particle::reset() {}

const char* ParticleTrack::name() const
{
    return "";
}

const ParticleTrack* ParticleTrack::fade_target() const
{
    return nullptr;
}

float ParticleTrack::fade_span(const ParticleTrack&) const
{
    return 1.0f;
}

bool ParticleTrack::read_head(ParticleScript&) const
{
    return false;
}

bool ScalarTrack::read(ParticleScript&)
{
    return false;
}

void SizeTrack::apply(Particle&) const {}
void ColorChannelTrack::apply(Particle&) const {}
void VelocityAxisTrack::apply(Particle&) const {}
void EventTimerTrack::apply(Particle&) const {}
void ColorTrack::apply(Particle&) const {}
void VelocityTrack::apply(Particle&) const {}

bool ColorTrack::read(ParticleScript&)
{
    return false;
}

bool VelocityTrack::read(ParticleScript&)
{
    return false;
}

void EventSequence::run_events(Particle&) const {}
void EventSequence::run_spawn_events(Particle&) const {}
