#include "enfx/ParticleTemplate.h"

EventSequence::EventSequence() : events_(sizeof(ParticleTrack*), 16, 0) {}

EventSequence::~EventSequence() {}

ParticleTrack* EventSequence::event(int32_t n) const
{
    auto* slot = static_cast<ParticleTrack* const*>(events_.element(n));
    return slot ? *slot : nullptr;
}

void EventSequence::add_event(ParticleTrack* track)
{
    events_.add(&track);
}

void EventSequence::finish_events() {}
void EventSequence::set_texture(const char*) {}
void EventSequence::set_model(const char*) {}
void EventSequence::set_name(const char*) {}

ParticleEmitter::~ParticleEmitter()
{
    release();
}

void ParticleEmitter::init() {}

bool ParticleEmitter::compile(const char*)
{
    return false;
}

void ParticleEmitter::clear_sequences() {}

int32_t ParticleEmitter::sequence_count() const
{
    return sequences ? sequences->count() : 0;
}

EventSequence* ParticleEmitter::sequence(int32_t n) const
{
    if (!sequences)
        return nullptr;
    auto* slot = static_cast<EventSequence* const*>(sequences->element(n));
    return slot ? *slot : nullptr;
}

ParticleTrack* ParticleEmitter::create_track(const char*)
{
    return nullptr;
}

const char* ParticleEmitter::last_message()
{
    return "";
}

bool ParticleEmitter::read_system_block()
{
    return false;
}

bool ParticleEmitter::read_sequence_block(EventSequence&)
{
    return false;
}

bool ParticleEmitter::read_sequence_property(EventSequence&)
{
    return false;
}

bool ParticleEmitter::read_event(EventSequence&)
{
    return false;
}
