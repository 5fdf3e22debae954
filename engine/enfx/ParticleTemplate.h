// A compiled particle system: ParticleEmitter, made from one particle script
// with its event sequences, each owning its events. A template owns its
// sequence list and shares it read-only with every emitter copy of its
// system; copies add only their run-time state (one SequenceState per
// sequence). compile replaces the sequences; a failed compile leaves none,
// and its first error in last_message.
#pragma once

#include "en3d/GameObject.h"
#include "enfx/ParticleTrack.h"
#include "ilib/Dynarr.h"

#include <cstdint>

class Actor;
class Camera;
class Frame;
class Model;
class Plane;
struct PlaneMaterial;
class SceneSector;
class SequenceState;
class Texture;

// One EVENTSEQUENCE block: how its particles are emitted and its events,
// sorted by time.
class EventSequence
{
public:
    static constexpr int32_t name_size = 33;
    static constexpr int32_t texture_name_size = 65;

    uint8_t initialised = 0;
    FloatRange lifetime{};   // seconds
    FloatRange emit_rate{};  // particles per second
    VectorRange spawn_dir{}; // a new particle's velocity
    VectorRange emit_radius{};
    VectorRange gravity{};     // per second squared
    uint8_t follow_camera = 0; // 0 to 4: how quads face the camera
    D3DVECTOR orientation{};
    float model_roll = 0.0f; // degrees
    D3DVECTOR offset{};      // added to every spawn position
    float time_delay = 0.0f; // milliseconds
    uint8_t self_rotation = 0;
    D3DVECTOR self_rotation_axis{};
    FloatRange self_rotation_speed{}; // turns per second
    uint8_t has_rotation = 0;
    FloatRange rotation_speed{}; // turns per second
    D3DVECTOR rotation_center{};
    D3DVECTOR rotation_axis{};
    char model_name[name_size] = {};
    char texture_name[texture_name_size] = {};
    char name[name_size] = {};
    uint8_t random_texture_change = 0;
    float texture_period = 0.0f; // seconds
    int32_t texture_frames = 0;
    int32_t color_op = 0; // 0 modulate, 1 vertex, 2 texture
    int32_t alpha_op = 0; // 0 modulate, 16 vertex, 32 texture
    int32_t particle_limit = 0;
    int32_t loop = 0; // nonzero: stop emitting after particle_limit spawns
    uint8_t model_particles = 0;
    int16_t model_slot = 0; // filled at run time from model_name
    Model* model = nullptr;
    Texture* texture = nullptr;

    EventSequence();
    // Frees the events, gives back the model slot and the texture.
    ~EventSequence();
    EventSequence(const EventSequence&) = delete;
    EventSequence& operator=(const EventSequence&) = delete;

    int32_t event_count() const { return events_.count(); }
    // Event n (1-based), or none.
    ParticleTrack* event(int32_t n) const;
    // The sequence takes the track over.
    void add_event(ParticleTrack* track);
    // Draws each event's time once, sorts by time and links each event to
    // the first later fade target of its kind.
    void finish_events();

    // Names are cut to their fields. set_texture loads the texture by name,
    // giving back one it held.
    void set_texture(const char* texture_file);
    void set_model(const char* model_file);
    void set_name(const char* sequence_name);

    // Runs the particle's due events from its cursor on; an event-clock
    // event moves on to the first event at or after the new clock. At most
    // twice the event count events run per call, so event timers that set
    // each other back end.
    void run_events(Particle& p) const;
    // At spawn: every event from the first whose time is not past the
    // clock, in order, without jumps; the cursor becomes the first not run.
    void run_spawn_events(Particle& p) const;

    // ---- run time (ParticleEmitter_run.cpp)
    // movement: the emitter's movement since the last frame (follow modes).
    void update(float dt, const D3DVECTOR& position, D3DVECTOR movement, float angle, Frame* frame,
                const D3DMATRIX& m, int follow_mode, int16_t source_blend, int16_t dest_blend,
                SceneSector* sector, SequenceState& state);
    void draw(Plane& plane, Camera* camera, const D3DMATRIX& m, int16_t source_blend,
              int16_t dest_blend, float dt, SequenceState& state);
    // Model particles face the camera or their motion instead of being drawn.
    void turn_models(Camera* camera, float angle, float dt, SequenceState& state);
    struct SpawnContext;
    // A new slot (fresh, reset already) or a dead one taken again.
    void spawn(Particle& p, bool fresh, const D3DVECTOR& at, const SpawnContext& c,
               SequenceState& state);
    // The model of model particles, from the model resource, on first use.
    void take_model();
    // The blend, texture-operation and pass words of a particle material.
    void set_material_words(PlaneMaterial& m, int16_t source_blend, int16_t dest_blend) const;

private:
    Dynarr events_; // ParticleTrack pointers
};

class ParticleEmitter : public GameObject
{
public:
    static constexpr int32_t name_size = 33;
    static constexpr int32_t message_size = 256;
    static constexpr int32_t idle_frames = 100000;

    uint8_t initialised = 0;
    uint8_t shown = 0;
    uint8_t follow_mode = 0; // 0 to 4
    char name[name_size] = {};
    int32_t id = 0; // entry of the script in the particle resource
    Plane* plane = nullptr;
    Actor* actor = nullptr;
    VectorRange position_range{};
    D3DVECTOR current_position{}; // drawn from position_range by compile
    D3DVECTOR previous_position{};
    float angle = 0.0f; // radians about z
    int16_t source_blend = 0;
    int16_t dest_blend = 0;
    int32_t owns_sequences = 0;
    int32_t users = 0;
    int32_t idle_countdown = 0;
    ParticleEmitter* shared_template = nullptr; // of a copy
    Dynarr* sequences = nullptr;                // EventSequence pointers
    SequenceState* states = nullptr;            // one per sequence, run time

    ParticleEmitter() = default;
    ~ParticleEmitter() override;

    // Once: the quad plane, an empty owned sequence list, follow mode 1.
    void init();
    // Compiles one script, replacing the sequences. False with the first
    // error in last_message and no sequences.
    bool compile(const char* script);
    // Frees every sequence; the list stays.
    void clear_sequences();

    int32_t sequence_count() const;
    // Sequence n (1-based), or none.
    EventSequence* sequence(int32_t n) const;

    // The track of an event keyword, or none.
    static ParticleTrack* create_track(const char* keyword);
    // The last compile's message: its first error or the success text.
    static const char* last_message();

    // ---- run time (ParticleEmitter_run.cpp)
    void update(float dt, Camera* camera);
    bool show(SceneSector* sector);
    void hide();
    void reset();
    void stop();
    void restart();
    int32_t live_count() const;
    void create_states();
    bool is_visible(Camera* camera);
    // Shares the template's (or its own template's) sequences.
    void share_sequences(ParticleEmitter* source);
    // Frees states, sequences or the share, the actor and (unless kept) the
    // plane; initialised 0.
    void release(bool keep_plane = false);
    void free_states();
    // Frees an owned list, or drops the share of the template (whose idle
    // countdown starts again when its last user goes).
    void drop_sequences();

private:
    bool read_system_block();
    bool read_sequence_block(EventSequence& seq);
    bool read_sequence_property(EventSequence& seq);
    bool read_event(EventSequence& seq);
};
