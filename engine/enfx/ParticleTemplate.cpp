/*
 * Compiles a particle script into an emitter template and manages the memory of its sequences and
 * events. compile fills the one shared tokenizer, checks the header and then descends through the
 * system block, the sequence blocks and their properties and events, all of which read from the
 * same cursor. The first failure returns false all the way up to compile, which stores its message
 * and throws away the sequences built so far. When a sequence block closes, its events get their
 * times, are sorted and are linked to their fade targets. An emitter owns its sequences unless it
 * is a copy using a template's list, and a sequence owns its tracks.
 */
#include "enfx/ParticleTemplate.h"

#include "en/Sysen.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using PS = ParticleScript;

// One buffer for all emitters: each compile overwrites it, and last_message returns a pointer into
// it, so a caller that wants to keep a message must copy it.
char last_message_text[ParticleEmitter::message_size] = "";

// Copies at most n characters of text into a field of size bytes, cut to
// fit and always ended.
void copy_cut(char* out, size_t size, const char* text, size_t n)
{
    if (size == 0)
        return;
    // strnlen looks no further than n characters, so text may be a slice without an end of its
    // own. Ten characters into a field of 8 leave seven and the closing zero.
    const size_t len = std::min(strnlen(text, n), size - 1);
    std::memcpy(out, text, len);
    out[len] = 0;
}

void set_last_message(const char* text)
{
    copy_cut(last_message_text, sizeof last_message_text, text, sizeof last_message_text);
}

// A string token's text without its quotes (an unclosed string also loses
// the line break that ended it), cut to size; trim also drops blanks at
// both ends.
void unquote(const char* text, char* out, size_t size, bool trim)
{
    size_t n = std::strlen(text);
    size_t b = 0;
    if (n > 0 && text[0] == '"')
        b = 1;
    size_t e = n;
    while (e > b && (text[e - 1] == '\r' || text[e - 1] == '\n'))
        --e;
    // The quote is taken as the closing one only if no line break was stripped, for a break means
    // the string was never closed. Testing e > b keeps a lone quote from being counted at both
    // ends; it gives an empty text.
    if (e > b && text[e - 1] == '"' && e == n)
        --e;
    if (trim) {
        while (b < e && std::isspace(static_cast<unsigned char>(text[b])))
            ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1])))
            --e;
    }
    copy_cut(out, size, text + b, e - b);
}

void copy_name(char* field, size_t size, const char* name)
{
    // A null name is stored as an empty one.
    copy_cut(field, size, name ? name : "", size);
}

bool keyword_is(const EventSystemToken* t, const char* keyword)
{
    return Misc::compare_nocase(t->text, keyword) == 0;
}

// stable_sort needs a strict order, and comparisons with not-a-number are all false. Such an event
// counts as infinitely late and sorts to the end.
float by_time_key(float t)
{
    // Keeps the order strict when a drawn time is not a number.
    return std::isnan(t) ? INFINITY : t;
}

} // namespace

// ---- sequences

EventSequence::EventSequence() : events_(sizeof(ParticleTrack*), 16, 0) {}

EventSequence::~EventSequence()
{
    // The list holds only pointers, so the tracks have to be deleted one by one before it goes.
    for (int32_t i = 1; i <= event_count(); ++i)
        delete event(i);
    if (model_slot)
        release_model_by_slot(&model_slot);
    if (texture)
        texture_mgr.release(texture);
}

ParticleTrack* EventSequence::event(int32_t n) const
{
    // The list stores pointers, so element gives the address of one. An index with no element
    // gives none.
    auto* slot = static_cast<ParticleTrack* const*>(events_.element(n));
    return slot ? *slot : nullptr;
}

void EventSequence::add_event(ParticleTrack* track)
{
    // From here the sequence owns the track and deletes it in its destructor. It has no place in
    // time until finish_events has run.
    events_.add(&track);
}

// Must run after the last event is added: it draws the times, sorts, and then links events by
// their position in the list, which a later insertion would make wrong.
void EventSequence::finish_events()
{
    int32_t n = event_count();
    std::vector<ParticleTrack*> sorted;
    sorted.reserve(size_t(n));
    for (int32_t i = 1; i <= n; ++i) {
        ParticleTrack* e = event(i);
        // Drawn once per compile, so an event written with a random time happens at the same
        // moment for each particle of the sequence.
        e->time = misc.random_frange(e->time_range.min, e->time_range.max);
        sorted.push_back(e);
    }
    // Events of the same time keep the script's order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ParticleTrack* a, const ParticleTrack* b) {
                         return by_time_key(a->time) < by_time_key(b->time);
                     });
    for (int32_t i = 1; i <= n; ++i)
        events_.set(&sorted[size_t(i - 1)], i);
    for (int32_t i = 1; i <= n; ++i) {
        ParticleTrack* e = event(i);
        e->next_fade = 0;
        // Finds the next event of the same kind that is a fade target. With size at 0, colour at 1
        // and fade size at 2, event 1 gets next_fade 3 and the colour event 0, meaning none. The
        // search stops at INT16_MAX because the index is kept in 16 bits.
        for (int32_t j = i + 1; j <= n && j <= INT16_MAX; ++j) {
            const ParticleTrack* later = event(j);
            if (later->kind == e->kind && later->fade) {
                e->next_fade = static_cast<int16_t>(j);
                break;
            }
        }
    }
}

void EventSequence::set_texture(const char* texture_file)
{
    copy_name(texture_name, sizeof texture_name, texture_file);
    Texture* old = texture;
    // The new texture is loaded before the old one is released, so when both are the same it stays
    // held throughout.
    texture = texture_mgr.load(texture_name, TextureMgr::load_plain, 0, 0);
    if (old)
        texture_mgr.release(old);
}

void EventSequence::set_model(const char* model_file)
{
    // Only the name is stored; the model itself is looked up by take_model when the first particle
    // needs it.
    copy_name(model_name, sizeof model_name, model_file);
}

void EventSequence::set_name(const char* sequence_name)
{
    copy_name(name, sizeof name, sequence_name);
}

// ---- the emitter template

ParticleEmitter::~ParticleEmitter()
{
    release();
}

void ParticleEmitter::init()
{
    // A second call does nothing, so the plane and the list are created once and compile can call
    // this whenever it finds the emitter not set up.
    if (initialised)
        return;
    plane = new Plane(4, 1);
    plane->init(0, 0, 0, 1);
    plane->frame_mode = 7;
    sequences = new Dynarr(sizeof(EventSequence*), 30, 0);
    owns_sequences = 1;
    users = 0;
    idle_countdown = idle_frames;
    shared_template = nullptr;
    states = nullptr;
    follow_mode = 1;
    initialised = 1;
}

void ParticleEmitter::clear_sequences()
{
    // A copy's list is its template's.
    if (!sequences || !owns_sequences)
        return;
    for (int32_t i = 1; i <= sequences->count(); ++i)
        delete sequence(i);
    // The pointers are dropped right after what they point to is deleted; the list object stays
    // for the next compile.
    sequences->clear(0);
}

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

const char* ParticleEmitter::last_message()
{
    return last_message_text;
}

// Picks the track class from the event keyword; the caller owns the result and gets none for an
// unknown word. The keyword is put in capitals first, so case does not matter, and is cut to 63
// characters.
ParticleTrack* ParticleEmitter::create_track(const char* keyword)
{
    if (!keyword)
        return nullptr;
    char k[64];
    std::snprintf(k, sizeof k, "%s", keyword);
    for (char* p = k; *p; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    auto has = [&](const char* part) { return std::strstr(k, part) != nullptr; };
    if (has("SIZE"))
        return new SizeTrack;
    // COLOR and VELOCITY are compared as whole words because they also begin the names of the
    // single-channel events; a search for a part would catch COLORRED here.
    if (std::strcmp(k, "COLOR") == 0)
        return new ColorTrack;
    if (has("COLORRED"))
        return new ColorRedTrack;
    if (has("COLORGREEN"))
        return new ColorGreenTrack;
    if (has("COLORBLUE"))
        return new ColorBlueTrack;
    if (has("COLORALPHA"))
        return new ColorAlphaTrack;
    if (std::strcmp(k, "VELOCITY") == 0)
        return new VelocityTrack;
    if (has("VELOCITYX"))
        return new VelocityXTrack;
    if (has("VELOCITYY"))
        return new VelocityYTrack;
    if (has("VELOCITYZ"))
        return new VelocityZTrack;
    if (has("EVENTTIMER"))
        return new EventTimerTrack;
    return nullptr;
}

// Returns true with the sequences filled in, or false with none left and the reason in
// last_message. The sequences of an earlier compile are gone in either case.
bool ParticleEmitter::compile(const char* script)
{
    if (!initialised)
        init();
    clear_sequences();
    // Success is assumed at the start and replaced only on failure, so the buffer holds a fitting
    // text on both paths.
    set_last_message("0 error(s), you're good to go!");
    ParticleScript& s = particle_script;
    s.clear_tokens();
    s.clear_error();
    // A null script counts as an empty one and fails below as too small.
    s.tokenize(script ? script : "");
    s.set_cursor(1);

    // Wrapped in a lambda so that each check can leave with return while all failures meet in the
    // one clean-up below.
    bool ok = [&] {
        if (s.count() < 2)
            return s.fail("This script is too small to be valid.");
        if (s.current_kind() != PS::kind_particle_system)
            return s.fail("First word must be ParticleSystem.");
        if (!s.advance())
            return false;
        if (s.current_kind() != PS::kind_string)
            return s.fail("Must name particle system.");
        unquote(s.current()->text, name, sizeof name, false);
        if (!s.advance())
            return false;
        if (s.current_kind() != PS::kind_number)
            return s.fail("Must have version number.");
        // Compares the text and not the value, so 1.0 or 1 is refused as well.
        if (std::strcmp(s.current()->text, "1.00") != 0)
            return s.fail(
                "Version number mismatched.  The program currently supports version 1.00.");
        if (!s.advance())
            return false;
        if (s.current_kind() != PS::kind_open_brace)
            return s.fail("Missing opening brace for ParticleSystem block.");
        return read_system_block();
    }();
    if (!ok) {
        set_last_message(s.error());
        clear_sequences();
        return false;
    }
    // The starting place is drawn once per successful compile, after the whole script has been
    // read.
    current_position.x = misc.random_frange(position_range.min.x, position_range.max.x);
    current_position.y = misc.random_frange(position_range.min.y, position_range.max.y);
    current_position.z = misc.random_frange(position_range.min.z, position_range.max.z);
    return true;
}

bool ParticleEmitter::read_system_block()
{
    ParticleScript& s = particle_script;
    if (!s.advance())
        return false;
    bool seen_sequence = false;
    for (;;) {
        // t stays on the keyword while the cursor moves on to the value, so the keyword can still
        // be compared after the value has been read.
        const EventSystemToken* t = s.current();
        switch (t->kind) {
        case PS::kind_close_brace:
            // The cursor is left on the system's closing brace, and whatever follows it in the
            // script is not looked at.
            return true;
        case PS::kind_event_sequence: {
            seen_sequence = true;
            // Owned by the list from here, so a failure frees it.
            auto* seq = new EventSequence;
            seq->initialised = 1;
            sequences->add(&seq);
            if (!read_sequence_block(*seq))
                return false;
            break;
        }
        case PS::kind_position:
        case PS::kind_numeric_property: {
            if (seen_sequence)
                return s.fail(
                    "Cannot specify any particle system properties after specifying sequences.");
            if (!s.advance())
                return false;
            if (s.current_kind() != PS::kind_equals)
                return s.fail("Expected equals sign!");
            if (!s.advance())
                return false;
            if (t->kind == PS::kind_position) {
                if (!s.read_vector_range(position_range))
                    return false;
                break;
            }
            FloatRange r{};
            if (!s.read_range(r))
                return false;
            // Blend modes are single whole numbers: of a range only the minimum counts, cut toward
            // zero, so Random(5, 6) gives 5.
            if (keyword_is(t, "SOURCEBLENDING"))
                source_blend = static_cast<int16_t>(PS::to_int(r.min));
            else if (keyword_is(t, "DESTBLENDING"))
                dest_blend = static_cast<int16_t>(PS::to_int(r.min));
            else
                return s.fail("Unknown particle system property!");
            break;
        }
        default:
            return s.fail_unexpected(t->text, "Particle System Block");
        }
    }
}

bool ParticleEmitter::read_sequence_block(EventSequence& seq)
{
    ParticleScript& s = particle_script;
    if (!s.advance())
        return false;
    if (s.current_kind() != PS::kind_string)
        return s.fail("Must name particle sequence block!");
    char text[EventSequence::name_size];
    // Blanks at both ends are dropped here, while the name of the particle system keeps its own.
    unquote(s.current()->text, text, sizeof text, true);
    seq.set_name(text);
    if (!s.advance())
        return false;
    if (s.current_kind() != PS::kind_open_brace)
        return s.fail("Expected opening brace for particle sequence block!");
    if (!s.advance())
        return false;
    bool seen_event = false;
    for (;;) {
        const EventSystemToken* t = s.current();
        switch (t->kind) {
        case PS::kind_close_brace:
            // The closing brace is the first point at which all events of the sequence are known,
            // so they are timed, sorted and linked here.
            seq.finish_events();
            // A token must follow, at the least the brace that closes the system block; otherwise
            // the script ends too early and this fails.
            return s.advance();
        case PS::kind_texture:
        case PS::kind_model:
        case PS::kind_numeric_property:
        case PS::kind_vector_property:
        case PS::kind_color_op:
        case PS::kind_alpha_op:
            // Events read the lifetime while they are parsed, to place those marked final, so the
            // properties have to be complete before the first event.
            if (seen_event)
                return s.fail("Cannot specify any sequence properties after specifying events.");
            if (!read_sequence_property(seq))
                return false;
            break;
        case PS::kind_fade:
        case PS::kind_at:
        case PS::kind_initial:
        case PS::kind_final:
            // Any of these four words can open an event. The token is not consumed here; read_time
            // starts on it.
            seen_event = true;
            if (!read_event(seq))
                return false;
            break;
        default:
            return s.fail_unexpected(t->text, "Sequence Block");
        }
    }
}

bool ParticleEmitter::read_sequence_property(EventSequence& seq)
{
    ParticleScript& s = particle_script;
    // Kept because the cursor moves past the equals sign to the value, and the keyword decides how
    // that value is read and where it goes.
    const EventSystemToken* t = s.current();
    if (!s.advance())
        return false;
    if (s.current_kind() != PS::kind_equals)
        return s.fail("Expected equals sign!");
    if (!s.advance())
        return false;
    switch (t->kind) {
    case PS::kind_numeric_property: {
        FloatRange r{};
        if (!s.read_range(r))
            return false;
        // Properties that take a single whole number use the minimum. The particle limit is the
        // exception and takes the maximum: Random(10, 20) allows 20. Lifetime, emit rate and the
        // rotation speeds keep the full range, which is drawn from at run time.
        int32_t i = PS::to_int(r.min);
        if (keyword_is(t, "LIFETIME"))
            seq.lifetime = r;
        else if (keyword_is(t, "EMITRATE"))
            seq.emit_rate = r;
        else if (keyword_is(t, "NUMPARTICLES"))
            seq.particle_limit = PS::to_int(r.max);
        else if (keyword_is(t, "LOOP"))
            seq.loop = i;
        else if (keyword_is(t, "TIMEDELAY"))
            seq.time_delay = r.min * 1000.0f;
        else if (keyword_is(t, "FOLLOWCAMERA"))
            seq.follow_camera = static_cast<uint8_t>(i);
        else if (keyword_is(t, "SELFROTATION"))
            seq.self_rotation = static_cast<uint8_t>(i);
        else if (keyword_is(t, "SELFROTSPEED"))
            seq.self_rotation_speed = r;
        else if (keyword_is(t, "HAS_ROTATION"))
            seq.has_rotation = static_cast<uint8_t>(i);
        else if (keyword_is(t, "ISSMO"))
            seq.model_particles = static_cast<uint8_t>(i);
        else if (keyword_is(t, "TEXTURENUMBER"))
            seq.texture_frames = i;
        else if (keyword_is(t, "TEXTUREPERIOD"))
            seq.texture_period = r.min;
        else if (keyword_is(t, "RCHANGE"))
            seq.random_texture_change = static_cast<uint8_t>(i);
        else if (keyword_is(t, "ORIR"))
            seq.model_roll = r.min;
        else if (keyword_is(t, "ROTATION_SPEED"))
            seq.rotation_speed = r;
        else
            return s.fail("Unknown sequence numeric property!");
        return true;
    }
    case PS::kind_vector_property: {
        VectorRange v{};
        if (!s.read_vector_range(v))
            return false;
        // Spawn direction, emit radius and gravity stay ranges; the other vectors are fixed and
        // take the minimums.
        if (keyword_is(t, "SPAWNDIR"))
            seq.spawn_dir = v;
        else if (keyword_is(t, "EMITRADIUS"))
            seq.emit_radius = v;
        else if (keyword_is(t, "GRAVITY"))
            seq.gravity = v;
        else if (keyword_is(t, "ORIENTATION"))
            seq.orientation = v.min;
        else if (keyword_is(t, "SELFROTAXIS"))
            seq.self_rotation_axis = v.min;
        else if (keyword_is(t, "ROTATION_CENTER"))
            seq.rotation_center = v.min;
        else if (keyword_is(t, "ROTATION_AXIS"))
            seq.rotation_axis = v.min;
        else
            seq.offset = v.min;
        return true;
    }
    case PS::kind_color_op:
        return s.read_color_op(seq.color_op);
    case PS::kind_alpha_op:
        return s.read_alpha_op(seq.alpha_op);
    // What remains is a texture or a model file name. The texture is loaded at once, the model
    // only when particles need it.
    default: {
        if (s.current_kind() != PS::kind_string)
            return s.fail("Expected filename after texture sequence property.");
        char file[EventSequence::texture_name_size];
        unquote(s.current()->text, file, sizeof file, true);
        if (t->kind == PS::kind_texture)
            seq.set_texture(file);
        else
            seq.set_model(file);
        return s.advance();
    }
    }
}

bool ParticleEmitter::read_event(EventSequence& seq)
{
    ParticleScript& s = particle_script;
    FloatRange time{};
    uint8_t fade = 0;
    // Passes the sequence's longest lifetime, which becomes the time of an event marked final.
    if (!s.read_time(time, fade, seq.lifetime.max))
        return false;
    int32_t k = s.current_kind();
    if (k != PS::kind_scalar_event && k != PS::kind_vector_event && k != PS::kind_color_event)
        return s.fail("Expecting particle property after time specifier!");
    // The track belongs to this method until add_event takes it, so each failure in between has to
    // delete it.
    ParticleTrack* track = create_track(s.current()->text);
    if (!track)
        return s.fail("Unknown event type, or there was an error creating this event.");
    // Tested before the value is read, so an event that cannot fade is reported as such and not by
    // an error in its value.
    if (fade && !track->can_fade()) {
        delete track;
        return s.fail("Fading is not supported on this event.");
    }
    if (!track->read(s)) {
        delete track;
        return false;
    }
    track->owner = &seq;
    // Stores the range only; finish_events draws the actual time from it when the block closes.
    track->time_range = time;
    track->fade = fade;
    seq.add_event(track);
    return true;
}
