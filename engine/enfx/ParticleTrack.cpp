/*
 * Parses event lines and applies them to particles. Reading checks the keyword and "=" through
 * read_head, then stores a value range; each apply draws from that range anew, so particles
 * running the same event can differ. The tracks stay const while they run, and all progress lives
 * in the Particle. Fade links are indices into the owner's sorted events, so finish_events has to
 * come before any apply that should fade.
 */
#include "enfx/ParticleTrack.h"

#include "enfx/ParticleTemplate.h"
#include "ilib/Misc.h"

#include <cstdio>
#include <cstring>

void Particle::reset()
{
    // used belongs to the pool, so it survives the wipe. model_actor is zeroed without being
    // deleted; release it first if the particle holds one.
    int32_t keep_used = used;
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    used = keep_used;
    alive = 1;
    lifetime = 1.0f;
    size = 1.0f;
    color[0] = color[1] = color[2] = color[3] = 255;
}

namespace {

// Indexed by Kind, as is the keyword table below: both must keep the enum's order.
const char* const track_names[ParticleTrack::kind_count] = {
    "Size",     "Color",     "ColorRed",  "ColorGreen", "ColorBlue",  "ColorAlpha",
    "Velocity", "VelocityX", "VelocityY", "VelocityZ",  "EventTimer",
};

const char* const track_keywords[ParticleTrack::kind_count] = {
    "SIZE",     "COLOR",     "COLORRED",  "COLORGREEN", "COLORBLUE",  "COLORALPHA",
    "VELOCITY", "VELOCITYX", "VELOCITYY", "VELOCITYZ",  "EVENTTIMER",
};

float draw(const FloatRange& r)
{
    return misc.random_frange(r.min, r.max);
}

// A point on the line between the range's two colours, and an alpha.
void draw_color(const ColorRange& r, int32_t out[4])
{
    // One weight serves all three channels, which keeps the result on the line. With w = 64, min 0
    // and max 200 give (0 + 192 * 200) >> 8 = 150.
    int32_t w = misc.random(256);
    for (int c = 0; c < 3; ++c)
        out[c] = (w * r.min[c] + (256 - w) * r.max[c]) >> 8;
    out[3] = misc.random_range(r.min[3], r.max[3]);
}

} // namespace

const char* ParticleTrack::name() const
{
    return kind >= 0 && kind < kind_count ? track_names[kind] : "";
}

const ParticleTrack* ParticleTrack::fade_target() const
{
    // The kind check is what lets each apply cast the result to its own value type.
    const ParticleTrack* t = owner && next_fade > 0 ? owner->event(next_fade) : nullptr;
    return t && t->kind == kind ? t : nullptr;
}

float ParticleTrack::fade_span(const ParticleTrack& target) const
{
    float d = target.time - time;
    return d == 0.0f ? 1.0f : d;
}

bool ParticleTrack::read_head(ParticleScript& script) const
{
    char message[ParticleScript::message_size];
    const EventSystemToken* t = script.current();
    // The kind is range-checked before it indexes the keyword table.
    if (!t || kind < 0 || kind >= kind_count ||
        Misc::compare_nocase(t->text, track_keywords[kind]) != 0) {
        std::snprintf(message, sizeof message, "Expecting %s!", name());
        return script.fail(message);
    }
    if (!script.advance())
        return false;
    if (script.current_kind() != ParticleScript::kind_equals) {
        std::snprintf(message, sizeof message, "Expecting = after %s.", name());
        return script.fail(message);
    }
    return script.advance();
}

bool ScalarTrack::read(ParticleScript& script)
{
    return read_head(script) && script.read_range(value);
}

bool ColorTrack::read(ParticleScript& script)
{
    return read_head(script) && script.read_color_range(value);
}

bool VelocityTrack::read(ParticleScript& script)
{
    return read_head(script) && script.read_vector_range(value);
}

// A fade target sets nothing; it only starts the fade after it.
void SizeTrack::apply(Particle& p) const
{
    if (!fade)
        p.size = draw(value);
    auto* t = static_cast<const ScalarTrack*>(fade_target());
    // The size is set first because the fade starts from it: size 2 at time 1 with 6 drawn for
    // time 3 gives (6 - 2) / 2 = 2. Without a target the rate becomes 0, ending any earlier fade.
    p.size_rate = t ? (draw(t->value) - p.size) / fade_span(*t) : 0.0f;
}

void ColorChannelTrack::apply(Particle& p) const
{
    int c = channel();
    if (!fade)
        p.color[c] = static_cast<uint8_t>(ParticleScript::to_int(draw(value)));
    auto* t = static_cast<const ScalarTrack*>(fade_target());
    // Starts from the stored byte, not the drawn value: a draw of 300 is stored as 44, and the
    // fade runs from 44.
    p.color_rate[c] = t ? (draw(t->value) - float(p.color[c])) / fade_span(*t) : 0.0f;
}

void VelocityAxisTrack::apply(Particle& p) const
{
    // Indexing from x relies on x, y and z being consecutive floats.
    float* v = &p.velocity.x;
    float* rate = &p.velocity_rate.x;
    int a = axis();
    if (!fade)
        v[a] = draw(value);
    auto* t = static_cast<const ScalarTrack*>(fade_target());
    rate[a] = t ? (draw(t->value) - v[a]) / fade_span(*t) : 0.0f;
}

void EventTimerTrack::apply(Particle& p) const
{
    p.event_clock = draw(value);
}

void ColorTrack::apply(Particle& p) const
{
    int32_t c[4];
    if (!fade) {
        draw_color(value, c);
        for (int i = 0; i < 4; ++i)
            p.color[i] = static_cast<uint8_t>(c[i]);
    }
    auto* t = static_cast<const ColorTrack*>(fade_target());
    if (!t) {
        for (float& r : p.color_rate)
            r = 0.0f;
        return;
    }
    // c is reused for the target's colour; the particle's own is already stored.
    draw_color(t->value, c);
    float d = fade_span(*t);
    for (int i = 0; i < 4; ++i)
        p.color_rate[i] = float(c[i] - p.color[i]) / d;
}

void VelocityTrack::apply(Particle& p) const
{
    float* v = &p.velocity.x;
    float* rate = &p.velocity_rate.x;
    const float* lo = &value.min.x;
    const float* hi = &value.max.x;
    // Each axis is drawn separately, so the velocity can fall anywhere in the box between min and
    // max.
    if (!fade)
        for (int a = 0; a < 3; ++a)
            v[a] = misc.random_frange(lo[a], hi[a]);
    auto* t = static_cast<const VelocityTrack*>(fade_target());
    float d = t ? fade_span(*t) : 1.0f;
    for (int a = 0; a < 3; ++a)
        rate[a] =
            t ? (misc.random_frange((&t->value.min.x)[a], (&t->value.max.x)[a]) - v[a]) / d : 0.0f;
}

void EventSequence::run_events(Particle& p) const
{
    int32_t n = event_count();
    // A reset particle has cursor 0, which counts as the first event.
    int32_t i = p.event_cursor < 1 ? 1 : p.event_cursor;
    // Event timers that set each other's clock back would run for ever.
    for (int32_t steps = 2 * n; i <= n && steps > 0; --steps) {
        const ParticleTrack* e = event(i);
        if (e->time > p.event_clock)
            break;
        float clock = p.event_clock;
        e->apply(p);
        // A timer that sets the clock to its present value also lands here and is simply passed.
        if (p.event_clock == clock) {
            ++i;
            continue;
        }
        // The search starts at the first event, so a jump can go back. With events at 0, 1 and 2,
        // a timer at 2 setting the clock to 1 resumes at the second event.
        int32_t j = 1;
        while (j <= n && event(j)->time < p.event_clock)
            ++j;
        // If every event lies before the new clock, the run continues after the timer.
        i = j <= n ? j : i + 1;
    }
    p.event_cursor = static_cast<int16_t>(i);
}

void EventSequence::run_spawn_events(Particle& p) const
{
    int32_t n = event_count();
    int32_t i = 1;
    // The clock is read again each round, so a timer that lowers it can end the loop early. i only
    // grows, so no step limit is needed.
    while (i <= n && event(i)->time <= p.event_clock) {
        event(i)->apply(p);
        ++i;
    }
    p.event_cursor = static_cast<int16_t>(i);
}
