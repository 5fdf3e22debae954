// The sequence run time: each frame a sequence moves its live particles,
// runs their events, spawns new ones at its emit rate and writes one quad
// per particle into the emitter's plane, or places one model actor per
// particle.
#include "enfx/ParticleSystem.h"

#include "enfx/ModelRes.h"
#include "enfx/ParticleTemplate.h"
#include "ilib/Degrees.h"

#include "en/GameSys.h"
#include "en3d/Actor.h"
#include "en3d/ActorDef.h"
#include "en3d/Camera.h"
#include "en3d/Color.h"
#include "en3d/Frame.h"
#include "en3d/Math3D.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/SceneSector.h"
#include "en3d/TextureMgr.h"
#include "en3d/VecMath.h"
#include "ilib/Angle8.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float two_pi = 6.28318530718f;

D3DVECTOR add(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

D3DVECTOR sub(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

D3DVECTOR scaled(const D3DVECTOR& v, float s)
{
    return {v.x * s, v.y * s, v.z * s};
}

D3DVECTOR cross(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float len(const D3DVECTOR& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool is_zero(const D3DVECTOR& v)
{
    return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f;
}

// A zero vector stays zero.
D3DVECTOR normalised(const D3DVECTOR& v)
{
    const float l = len(v);
    return l > 0.0f ? scaled(v, 1.0f / l) : v;
}

// The vector turned by the rotation part of m (row vector times m).
D3DVECTOR turned(const D3DVECTOR& v, const D3DMATRIX& m)
{
    return {v.x * m._11 + v.y * m._21 + v.z * m._31, v.x * m._12 + v.y * m._22 + v.z * m._32,
            v.x * m._13 + v.y * m._23 + v.z * m._33};
}

// v in the basis whose rows are a, b, c.
D3DVECTOR in_basis(const D3DVECTOR& v, const D3DVECTOR& a, const D3DVECTOR& b, const D3DVECTOR& c)
{
    return add(add(scaled(a, v.x), scaled(b, v.y)), scaled(c, v.z));
}

float pick(const FloatRange& r)
{
    return misc.random_frange(r.min, r.max);
}

// The three parts are drawn as separate statements, so the generator is always asked in the order
// x, y, z and each axis varies on its own.
D3DVECTOR pick(const VectorRange& r)
{
    const float x = misc.random_frange(r.min.x, r.max.x);
    const float y = misc.random_frange(r.min.y, r.max.y);
    const float z = misc.random_frange(r.min.z, r.max.z);
    return {x, y, z};
}

// Takes off at most one turn and keeps the sign: 6.5 becomes about 0.217 and -6.5 about -0.217,
// while anything inside one turn either way comes back as it was.
float wrap_signed(float a)
{
    if (a <= -two_pi)
        a += two_pi;
    else if (a >= two_pi)
        a -= two_pi;
    return a;
}

// Unlike wrap_signed this takes off any number of turns and ends at zero or above: -1 becomes
// about 5.283.
float wrap_positive(float a)
{
    a = std::fmod(a, two_pi);
    return a < 0.0f ? a + two_pi : a;
}

// The heading of v in the ground plane.
float heading_of(const D3DVECTOR& v)
{
    // atan covers only the half plane x > 0, so half a turn is added for x < 0: (-1, 0) gives
    // 3.1416. The results run from just above -pi/2 up to 3pi/2. With x = 0 the division is
    // avoided and y alone decides; a vector with neither x nor y gives 0.
    if (v.x != 0.0f) {
        const float a = std::atan(v.y / v.x);
        return v.x < 0.0f ? a + 3.14159265359f : a;
    }
    if (v.y > 0.0f)
        return 1.57079632679f;
    return v.y < 0.0f ? 4.71238898038f : 0.0f;
}

int whole_degrees(float radians)
{
    // The cast cuts toward zero and negative results move up one turn, so -90.5 degrees becomes
    // 270 and -0.5 becomes 0. An infinite or undefined angle comes out of fmod as not a number,
    // which has no defined conversion to int, so it counts as 0.
    const float d = std::fmod(radians / radians_per_degree, 360.0f);
    if (std::isnan(d))
        return 0;
    const int w = static_cast<int>(d);
    return w < 0 ? w + 360 : w;
}

// Writes an angle only when its whole degree changes: each write rebuilds
// the actor's rotation.
void set_angle_if_changed(Actor& a, int which, float value)
{
    // Callers pass the full angle and not a step. A turn slower than one degree per frame is
    // therefore not lost: the stored angle stays until the difference shows in the whole degree.
    if (whole_degrees(value) == whole_degrees(a.angles[which]))
        return;
    if (which == 0)
        a.set_angle_1(value);
    else if (which == 1)
        a.set_angle_2(value);
    else
        a.set_angle_3(value);
}

// The reordered bytes go into the word through memcpy, which needs no aligned source and breaks no
// aliasing rule.
uint32_t swapped(const uint8_t c[4])
{
    uint8_t out[4];
    color_swap_rb(out, c);
    uint32_t w = 0;
    std::memcpy(&w, out, 4);
    return w;
}

// The model definition of a slot of the model resource.
ActorDef* slot_def(int16_t slot)
{
    // Slot 0 (not looked up yet) and -1 (take_model found nothing) both give none without asking
    // the resource.
    const ModelSlot* s = slot > 0 ? model_res.get(slot) : nullptr;
    return s ? s->def.get() : nullptr;
}

} // namespace

// ---- SequenceState

SequenceState::SequenceState() : pool(sizeof(Particle), pool_step, 0) {}

void SequenceState::hide_particles()
{
    // The spawn count restarts too, so a looping sequence gets its full number of spawns again.
    // stopping is not touched here.
    has_live = 0;
    emitted = 0;
    for (int32_t i = 1; i <= pool.count(); ++i) {
        // The pool's count includes slots that were freed, so a walk over it has to test used
        // before it touches a slot.
        Particle* p = slot(i);
        if (!p->used)
            continue;
        if (p->model_actor && p->model_actor->sector)
            p->model_actor->sector->remove_actor(p->model_actor);
        p->alive = 0;
        p->age = 0.0f;
    }
}

void SequenceState::activate_slot(Particle& p, SceneSector* sector)
{
    // With no sector only the flags change, which is how spawn revives a particle drawn as a quad.
    p.alive = 1;
    if (p.model_actor && sector && p.model_actor->sector != sector)
        sector->add_actor(p.model_actor);
    has_live = 1;
}

void SequenceState::slot_died(Particle& p)
{
    // The actor leaves the scene but stays in the slot, ready for the next spawn there. has_live
    // is not changed here; update works it out again after its pass over the particles.
    if (p.model_actor && p.model_actor->sector)
        p.model_actor->sector->remove_actor(p.model_actor);
    p.alive = 0;
    p.age = 0.0f;
}

void SequenceState::free_all()
{
    for (int32_t i = 1; i <= pool.count(); ++i) {
        Particle* p = slot(i);
        if (!p->used)
            continue;
        // The particle lets go of what it holds before its slot goes back to the pool, where a
        // later add_slot can hand it out again.
        p->release();
        pool.remove(i);
    }
    has_live = 0;
}

int32_t SequenceState::add_slot()
{
    // The slot is added without initial contents, so the caller must set up the particle's fields
    // before reading them; update does so with reset.
    const int32_t n = pool.add(nullptr);
    Particle* p = slot(n);
    p->used = 1;
    p->alive = 1;
    has_live = 1;
    return n;
}

void SequenceState::clear()
{
    free_all();
    pool.clear(1);
}

// ---- the sequence's frame

// What one spawn needs besides the slot.
struct EventSequence::SpawnContext
{
    // The length of the frame in seconds, which bounds the random head start of a new particle.
    float dt;
    // The emitter's angle about z in radians. It turns the random emit offset but not the
    // sequence's fixed offset.
    float angle;
    int follow_mode;
    Frame* frame;
    SceneSector* sector;
    int16_t source_blend;
    int16_t dest_blend;
};

// Fills a slot with freshly drawn values and, for model particles, sets up its actor. fresh says
// that add_slot has just taken the slot and marked the state live; a reused slot has to be
// activated here instead. at is the emitter's place for this spawn, which update may have moved
// along d.
void EventSequence::spawn(Particle& p, bool fresh, const D3DVECTOR& at, const SpawnContext& c,
                          SequenceState& state)
{
    p.lifetime = pick(lifetime);
    D3DVECTOR o = pick(emit_radius);
    Angle8 a;
    a.from_radians(c.angle);
    const float cs = a.cos(), sn = a.sin();
    // Turns the offset about z by the emitter's angle: at a quarter turn (1, 0, 0) becomes (0, 1,
    // 0). The height is kept.
    o = {cs * o.x - sn * o.y, sn * o.x + cs * o.y, o.z};
    // In modes 3 and 4 the local position already contains the emitter's place; in the others it
    // is relative to it. With at = (10, 0, 0) and an offset sum of (1, 2, 0) the world position is
    // (11, 2, 0) either way, but the local one is (11, 2, 0) or (1, 2, 0).
    if (c.follow_mode == 3 || c.follow_mode == 4) {
        p.local_position = add(add(o, offset), at);
        p.world_position = p.local_position;
    } else {
        p.local_position = add(o, offset);
        p.world_position = add(at, p.local_position);
    }
    p.velocity = pick(spawn_dir);
    p.rotation_speed = pick(rotation_speed);
    p.self_rotation_speed = pick(self_rotation_speed);
    // Gives each particle a random part of the frame, so those spawned together do not march in
    // step. fmod keeps it below the lifetime: a draw of 0.045 with a lifetime of 0.02 leaves
    // 0.005. A lifetime of zero is left out because fmod by zero is not a number.
    if (p.lifetime != 0.0f)
        p.head_start = std::fmod(misc.random_frange(0.0f, c.dt), p.lifetime);
    p.event_clock = 0.0f;
    p.age = 0.0f;
    // Runs before the actor is set up, because the scale and tint below are read from the
    // particle's size and colour after its spawn events.
    run_spawn_events(p);

    if (!model_particles) {
        if (!fresh)
            state.activate_slot(p, nullptr);
        return;
    }
    // Looked up on the first spawn that needs it. Both a found slot and the -1 of a failed look-up
    // are non-zero, so this happens once per sequence.
    if (!model && !model_slot)
        take_model();
    ActorDef* def = slot_def(model_slot);
    // Built only on the slot's first spawn; a later life in the same slot finds the actor there
    // and just places and colours it again.
    if (!p.model_actor) {
        p.model_actor = new Actor();
        p.model_actor->def = def;
        p.model_actor->build_parts();
    }
    Actor& actor = *p.model_actor;
    state.activate_slot(p, c.sector);
    // In mode 2 the actor hangs below the emitter's frame and is carried along by it. update
    // matches this by turning the movement d into the emitter's space.
    if (c.follow_mode == 2 && c.frame && actor.frame)
        actor.frame->set_parent(c.frame);
    actor.set_position(p.world_position);
    const uint8_t lod_colour[4] = {255, 255, 255, 96};
    actor.set_lod(1, swapped(lod_colour));
    actor.set_scale(p.size);
    if (actor.main_plane) {
        Plane& plane = *actor.main_plane;
        plane.tint = swapped(p.color);
        for (int32_t i = 0; i < plane.material_count; ++i)
            set_material_words(plane.materials[i], c.source_blend, c.dest_blend);
        plane.invalidate(Plane::changed_materials);
    }

    // Turns the orientation into two angles, first about the vertical and second for the tilt. The
    // plain tests settle vectors along one axis: (-1, 0, 0) gives first = pi and (0, 0, 1) gives
    // second = -pi/2. The blocks after them overwrite these values when two parts are non-zero.
    const D3DVECTOR& v = orientation;
    float first = 0.0f, second = 0.0f;
    if (v.x < 0.0f)
        first = 3.14159265359f;
    if (v.y > 0.0f)
        first = 1.57079632679f;
    else if (v.y < 0.0f)
        first = -1.57079632679f;
    if (v.z > 0.0f)
        second = -1.57079632679f;
    else if (v.z < 0.0f)
        second = 1.57079632679f;
    // acos gives 0 to pi, and the sign of y picks the side: (1, 1, 0) gives 0.785 and (-1, -1, 0)
    // gives -2.356.
    if (v.x != 0.0f && v.y != 0.0f) {
        first = std::acos(v.x / std::sqrt(v.x * v.x + v.y * v.y));
        if (v.y < 0.0f)
            first = -first;
    }
    if (v.x != 0.0f && v.z != 0.0f) {
        // The absolute value keeps the tilt within a quarter turn, since facing backward is
        // already part of the first angle. (1, 0, 1) gives 0.785, negated to -0.785 because z
        // points up.
        second = std::acos(std::fabs(v.x) / std::sqrt(v.x * v.x + v.z * v.z));
        if (v.z > 0.0f)
            second = -second;
    } else if (v.y != 0.0f && v.z != 0.0f) {
        second = std::acos(std::fabs(v.y) / std::sqrt(v.y * v.y + v.z * v.z));
        if (v.z > 0.0f)
            second = -second;
    }
    const float third = model_roll != 0.0f ? model_roll * 3.14159265359f / 180.0f : 0.0f;
    actor.set_angles(first, second, third);
}

void EventSequence::take_model()
{
    // MODEL\ and the file name, found among the loaded models or loaded.
    char path[6 + name_size] = "MODEL\\";
    const size_t n = strnlen(model_name, name_size - 1);
    // The buffer holds the six characters of the prefix, up to name_size - 1 of the name and the
    // closing zero, so the longest name still fits.
    std::memcpy(path + 6, model_name, n);
    path[6 + n] = 0;
    int32_t slot = model_res.find_index(path);
    if (slot < 1) {
        slot = model_res.register_model("MODEL\\", model_name, 0);
        if (slot > 0)
            model_res.set_slot_info(slot, 0, 0, 0, 0);
    }
    // The slot is kept only once acquire succeeds; the sequence then holds it until its destructor
    // gives it back.
    if (slot > 0 && model_res.acquire(slot) > 0) {
        model_slot = static_cast<int16_t>(slot);
        const ActorDef* def = slot_def(model_slot);
        model = def ? def->model : nullptr;
    } else {
        // Marks the look-up as done so that a missing model is not asked
        // for again on every spawn.
        model_slot = -1;
    }
}

void EventSequence::set_material_words(PlaneMaterial& m, int16_t source_blend,
                                       int16_t dest_blend) const
{
    // The casts to 16 bits stop a negative blend number from spreading its sign over the upper
    // half of the word. Source 5 and destination 2 give 0x10025.
    m.blend_mode =
        static_cast<int32_t>(static_cast<uint16_t>(source_blend) | 0x10000u |
                             (static_cast<uint32_t>(static_cast<uint16_t>(dest_blend)) << 4));
    // The two operations use separate bits, colour 0 to 2 and alpha 0, 16 or 32, so they can be
    // joined with or. Vertex colour (1) with texture alpha (32) gives 0x20021.
    m.shading_kind = color_op | 0x20000 | alpha_op;
    m.pass = 2;
    m.options &= ~0xF00;
}

// One frame of the sequence: first the live particles move, age and run their events, then new
// ones are spawned. The first part also runs while the sequence waits for its delay or has
// stopped, so particles already out finish their lives.
void EventSequence::update(float dt, const D3DVECTOR& position, D3DVECTOR d, float angle,
                           Frame* frame, const D3DMATRIX& world, int follow_mode,
                           int16_t source_blend, int16_t dest_blend, SceneSector* sector,
                           SequenceState& state)
{
    // Model actors are children of the emitter's frame in this mode, so the movement is turned
    // into that frame's space. If the matrix has no inverse, d stays as it came.
    if (follow_mode == 2) {
        D3DMATRIX inverse;
        if (vecmath::matrix_inverse(inverse, world))
            d = turned(d, inverse);
    }
    // One non-zero end of the range is enough. Without gravity the three random draws per particle
    // are skipped.
    const bool gravity_on = !is_zero(gravity.min) || !is_zero(gravity.max);
    // Rotation speeds count whole turns per second: a speed of 0.25 over one second gives a
    // quarter turn.
    const float w = dt * two_pi;
    D3DMATRIX rz;
    matrix_rotation_z(rz, angle);
    const D3DVECTOR axis = turned(rotation_axis, rz);

    int32_t survivors = 0;
    for (int32_t i = state.slot_count(); i >= 1; --i) {
        Particle& p = *state.slot(i);
        if (!p.used || !p.alive)
            continue;
        if (!p.update(dt, position, d, follow_mode, rz)) {
            state.slot_died(p);
            continue;
        }
        ++survivors;
        if (texture_frames > 1 && !model_particles) {
            const float t = p.texture_time + dt;
            // The time past the period is dropped and not carried over: with a period of 0.1 and
            // frames of 0.06 the picture changes on each second frame. In order, the frames wrap
            // round, so the last of four is followed by frame 0.
            if (t >= texture_period) {
                p.texture_frame = static_cast<int16_t>(
                    random_texture_change ? misc.random(texture_frames)
                                          : (p.texture_frame + 1) % texture_frames);
                p.texture_time = 0.0f;
            } else {
                p.texture_time = t;
            }
        }
        if (gravity_on) {
            // Drawn anew for each particle and frame, so a range makes the pull flicker. The
            // velocity changes after p.update, so that call first sees it in the next frame.
            const D3DVECTOR g = pick(gravity);
            p.velocity = add(p.velocity, scaled(g, dt));
        }
        if (has_rotation) {
            const float step = w * p.rotation_speed;
            p.rotation_angle = wrap_signed(p.rotation_angle + step);
            // A model actor that follows the emitter is turned by the whole angle gathered so far,
            // other particles only by this frame's step.
            const float turn = p.model_actor && follow_mode != 0 ? p.rotation_angle : step;
            const D3DVECTOR centre = add(rotation_center, position);
            D3DMATRIX r;
            matrix_rotation_axis(r, axis, turn);
            // The position is made relative to the centre, turned, and moved back, so the particle
            // circles the centre at a constant distance.
            p.world_position = add(turned(sub(p.world_position, centre), r), centre);
            if (p.model_actor)
                p.model_actor->set_position(p.world_position);
        }
        run_events(p);
    }
    state.has_live = survivors > 0 ? 1 : 0;

    // The sum is made in double because start_time is a 32-bit millisecond count, which a float
    // could no longer hold to the millisecond.
    if (state.stopping ||
        static_cast<double>(state.start_time) + time_delay > game_sys.total_game_time)
        return;
    // No frame spawns more than the limit, so a count past it changes
    // nothing; bounding it keeps the conversions defined for any script.
    const float bound = static_cast<float>(std::max(particle_limit, 0)) + 1.0f;
    float x = pick(emit_rate) * dt;
    x = std::isnan(x) ? 0.0f : std::clamp(x, -bound, bound);
    int32_t n = static_cast<int32_t>(x);
    // The fraction is carried to later frames so that low rates still emit. At rate 25 and frames
    // of 0.05 each frame asks for 1.25: four frames spawn one each and the remainder reaches 1.0,
    // which is not yet above 1. The fifth brings it to 1.25 and spawns two, leaving 0.25.
    state.emission_remainder += x - static_cast<float>(n);
    if (state.emission_remainder > 1.0f) {
        state.emission_remainder = std::min(state.emission_remainder, bound);
        const int32_t whole = static_cast<int32_t>(state.emission_remainder);
        n += whole;
        state.emission_remainder -= static_cast<float>(whole);
    } else if (!(state.emission_remainder > -bound)) {
        state.emission_remainder = 0.0f;
    }
    if (n <= 0)
        return;
    const SpawnContext c{dt, angle, follow_mode, frame, sector, source_blend, dest_blend};
    // In modes 3 and 4 the spawns of one frame are spread along the emitter's movement instead of
    // sharing one point: four reused slots stand at 0, 1/4, 1/2 and 3/4 of d.
    const bool spread = follow_mode == 3 || follow_mode == 4;
    // Counts a spawn; true when the sequence has spawned its last.
    auto counted = [&]() {
        if (!loop)
            return false;
        // With a limit of 10 the tenth spawn sets stopping and ends the frame's spawning; later
        // frames return at the stopping test before the emit rate is drawn.
        if (++state.emitted < particle_limit)
            return false;
        state.stopping = 1;
        return true;
    };

    const int32_t total = n;
    int32_t placed = 0;
    // Dead slots are refilled before new ones are taken. They are already in in_use, so refilling
    // them brings the sequence no closer to its limit.
    for (int32_t j = state.in_use(); j >= 1 && n > 0; --j) {
        Particle* p = state.slot(j);
        if (!p || !p->used || p->alive)
            continue;
        const D3DVECTOR at =
            spread ? add(position, scaled(d, static_cast<float>(placed) / total)) : position;
        spawn(*p, false, at, c, state);
        ++placed;
        --n;
        if (counted())
            return;
    }
    for (int32_t i = 0; i < n; ++i) {
        // in_use grows with each add_slot, so the limit is tested again before each new slot.
        if (state.in_use() >= particle_limit)
            break;
        Particle& p = *state.slot(state.add_slot());
        // spawn tests model_actor, so the slot has to be reset before it. used is written after
        // reset and so holds whatever reset leaves there.
        p.reset();
        p.used = 1;
        const D3DVECTOR at =
            spread ? add(position, scaled(d, static_cast<float>(i) / n)) : position;
        spawn(p, true, at, c, state);
        if (counted())
            return;
    }
}

void EventSequence::draw(Plane& target, Camera* camera, const D3DMATRIX& world,
                         int16_t source_blend, int16_t dest_blend, float dt, SequenceState& state)
{
    Plane* plane = &target;
    // Vertex numbers are 16-bit: quads past them are not drawn.
    const int32_t n = std::min(state.in_use(), (0x10000 - plane->vertex_count) / 4);
    if (n < 1 || !camera)
        return;
    // Loaded for this draw and released at its end, so the two must stay paired. A sequence
    // without a texture name draws with none.
    Texture* tex =
        texture_name[0] ? texture_mgr.load(texture_name, TextureMgr::load_plain, 0, 0) : nullptr;

    const int32_t material = plane->add_materials(1);
    PlaneMaterial& m = plane->materials[material];
    m.set_texture(0, tex);
    set_material_words(m, source_blend, dest_blend);

    const D3DMATRIX& eye = camera->get_world_matrix();
    D3DVECTOR r{eye._11, eye._12, eye._13};
    D3DVECTOR u{eye._21, eye._22, eye._23};
    const D3DVECTOR eye_pos{eye._41, eye._42, eye._43};

    // Unit corners in the order (-1, 1), (1, 1), (-1, -1), (1, -1), later scaled by half the size.
    // Camera modes 1 and 2 replace them, mode 0 tilts them, and modes 3 and 4 keep them as
    // coordinates for a basis of their own.
    D3DVECTOR corner[4] = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
    if (follow_camera == 1) {
        corner[0] = sub(scaled(r, -1.0f), u);
        corner[1] = sub(r, u);
        corner[2] = sub(u, r);
        corner[3] = add(r, u);
    } else if (follow_camera == 2) {
        D3DMATRIX h;
        // The quad stands upright and turns only with the camera's heading, so looking up or down
        // does not tilt it.
        matrix_rotation_z(h, camera->get_view().heading);
        const D3DVECTOR upright[4] = {{0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}};
        for (int k = 0; k < 4; ++k)
            corner[k] = turned(upright[k], h);
    } else if (follow_camera == 0 || follow_camera > 4) {
        const D3DVECTOR o = normalised(orientation);
        // The axis that carries the z axis onto the orientation; its length is the sine of the
        // angle. (1, 0, 0) gives the axis (0, 1, 0) and a quarter turn. Close to the z axis no
        // usable axis exists and the quad stays flat. fmin keeps a rounding error from taking asin
        // out of its range.
        const D3DVECTOR a = cross({0.0f, 0.0f, 1.0f}, o);
        const float s = len(a);
        if (s > 0.00001f) {
            D3DMATRIX t;
            matrix_rotation_axis(t, a, std::asin(std::fmin(s, 1.0f)));
            for (D3DVECTOR& k : corner)
                k = turned(k, t);
        }
    }
    // The vertices are in the plane's own space and its world matrix is applied to them later.
    // Turning the corners by the inverse first cancels that rotation, so the quads keep the facing
    // worked out above.
    D3DMATRIX inverse;
    if (!vecmath::matrix_inverse(inverse, world))
        inverse = matrix_identity();
    for (D3DVECTOR& k : corner)
        k = turned(k, inverse);
    r = turned(r, inverse);
    u = turned(u, inverse);
    // With a follow camera the quad rolls about the line of sight, otherwise about the axis from
    // the script.
    const D3DVECTOR roll_axis = follow_camera != 0 ? cross(r, u) : self_rotation_axis;

    // The upright basis of follow camera 4 is the same for every particle.
    D3DVECTOR b4[3] = {};
    bool b4_ok = false;
    if (follow_camera == 4) {
        const D3DVECTOR o = normalised(orientation);
        // From the point ahead of the eye back to it, in the ground plane.
        const float heading = camera->get_view().heading;
        const D3DVECTOR h{-std::cos(heading), -std::sin(heading), 0.0f};
        const D3DVECTOR mm = cross(o, h);
        const D3DVECTOR third = cross(mm, o);
        // Both are zero when there is no orientation or it points along the view heading. No basis
        // can be built then, and mode 4 draws no particles this frame.
        b4_ok = !is_zero(mm) && !is_zero(third);
        b4[0] = normalised(mm);
        b4[1] = o;
        b4[2] = normalised(third);
    }

    const int32_t first_vertex = plane->add_vertices(4 * n, 0);
    const int32_t first_triangle = plane->add_triangles(2 * n, 0);
    auto* vertices = static_cast<PlaneVertex4*>(plane->vertex_array(4));
    const bool frames = texture_frames > 1;
    // The frames lie side by side in one texture: with four of them, frame 2 covers u from 0.5 to
    // 0.75.
    const float width = frames ? 1.0f / static_cast<float>(texture_frames) : 1.0f;
    int32_t written = 0;
    for (int32_t i = 1; i <= state.slot_count() && written < n; ++i) {
        Particle& p = *state.slot(i);
        if (!p.used || !p.alive)
            continue;
        D3DVECTOR c[4] = {corner[0], corner[1], corner[2], corner[3]};
        if (follow_camera == 3) {
            // From the particle to the eye, with the emitter's translation taken off as well
            // because particle positions do not contain it. The quad is laid along the velocity
            // and turned about it toward the eye; a still particle, or one flying straight along
            // that line, has no such basis and is skipped.
            const D3DVECTOR t =
                sub(sub(eye_pos, p.world_position), {world._41, world._42, world._43});
            const D3DVECTOR a = cross(p.velocity, t);
            if (is_zero(a))
                continue;
            const D3DVECTOR e0 = normalised(a), e1 = normalised(p.velocity);
            const D3DVECTOR e2 = cross(e0, e1);
            for (D3DVECTOR& k : c)
                k = in_basis(k, e0, e1, e2);
        } else if (follow_camera == 4) {
            if (!b4_ok)
                continue;
            for (D3DVECTOR& k : c)
                k = in_basis(k, b4[0], b4[1], b4[2]);
        }
        if (self_rotation) {
            // The roll advances here and not in update, so it stands still while a particle is
            // skipped or the sequence is not drawn.
            p.self_rotation_angle =
                wrap_positive(p.self_rotation_angle + dt * two_pi * p.self_rotation_speed);
            if (!is_zero(roll_axis)) {
                D3DMATRIX t;
                matrix_rotation_axis(t, roll_axis, p.self_rotation_angle);
                for (D3DVECTOR& k : c)
                    k = turned(k, t);
            }
        }
        const float h = p.size * 0.5f;
        const float u0 = frames ? static_cast<float>(p.texture_frame) * width : 0.0f;
        // Packed as alpha, red, green, blue from the high byte down: red 255, green 128, blue 0
        // and alpha 255 give 0xFFFF8000.
        const uint32_t colour = (uint32_t(p.color[3]) << 24) | (uint32_t(p.color[0]) << 16) |
                                (uint32_t(p.color[1]) << 8) | uint32_t(p.color[2]);
        // Counted by written and not by i, so the quads lie without gaps and the spare ones are
        // all at the end. The bound on n keeps b + 3 within 16 bits.
        const int32_t b = first_vertex + 4 * written;
        PlaneVertex4* v = vertices + b;
        v[0] = {add(p.world_position, scaled(c[0], h)), colour, u0, 0.0f};
        v[1] = {add(p.world_position, scaled(c[2], h)), colour, u0, 1.0f};
        v[2] = {add(p.world_position, scaled(c[1], h)), colour, u0 + width, 0.0f};
        v[3] = {add(p.world_position, scaled(c[3], h)), colour, u0 + width, 1.0f};
        const int32_t t = first_triangle + 2 * written;
        const auto mat = static_cast<uint16_t>(material);
        const auto vb = static_cast<uint16_t>(b);
        // The triangles 0-1-2 and 2-1-3 share an edge and wind the same way, so both halves of the
        // quad face the same side.
        plane->set_triangle(t, mat, vb, uint16_t(vb + 1), uint16_t(vb + 2));
        plane->set_triangle(t + 1, mat, uint16_t(vb + 2), uint16_t(vb + 1), uint16_t(vb + 3));
        ++written;
    }
    // Skipped particles give their quads back.
    plane->vertex_count -= 4 * (n - written);
    plane->primitive_count -= 2 * (n - written);
    plane->invalidate(0xFFFFFFFFu);
    if (tex)
        texture_mgr.release(tex);
}

// The counterpart of draw for model particles: turns each live actor to suit the follow camera and
// then adds its own spin. It reads the view at once and so needs a camera.
void EventSequence::turn_models(Camera* camera, float angle, float dt, SequenceState& state)
{
    const CameraView& view = camera->get_view();
    const bool oriented = !is_zero(orientation);
    // Follow camera 4: the orientation's two angles, once per frame.
    const float o_first = heading_of(orientation) + angle;
    const float o_len = len(orientation);
    // The angle away from straight up: 0 for (0, 0, 1), a quarter turn for a level orientation and
    // half a turn for straight down. The length test avoids a division by zero.
    const float o_second = o_len > 0.0f ? 1.57079632679f - std::asin(orientation.z / o_len) : 0.0f;
    D3DMATRIX rz;
    matrix_rotation_z(rz, angle);

    for (int32_t i = 1; i <= state.slot_count(); ++i) {
        Particle& p = *state.slot(i);
        if (!p.used || !p.alive || !p.model_actor)
            continue;
        Actor& a = *p.model_actor;
        switch (follow_camera) {
        case 0:
            set_angle_if_changed(a, 0, oriented ? o_first : angle);
            break;
        case 1:
            set_angle_if_changed(a, 0, view.heading - 1.57079632679f);
            set_angle_if_changed(a, 2, -view.pitch);
            break;
        case 2:
            set_angle_if_changed(a, 0, view.heading - 1.57079632679f);
            break;
        case 3: {
            const float v = len(p.velocity);
            set_angle_if_changed(a, 0, heading_of(p.velocity) + angle);
            // A particle at rest has no direction, so its tilt keeps the last value.
            if (v > 0.0f)
                set_angle_if_changed(a, 1, 1.57079632679f - std::asin(p.velocity.z / v));
            break;
        }
        case 4:
            set_angle_if_changed(a, 0, o_first);
            set_angle_if_changed(a, 1, o_second);
            break;
        default:
            break;
        }
        if (!self_rotation)
            continue;
        const float before = p.self_rotation_angle;
        p.self_rotation_angle =
            wrap_positive(p.self_rotation_angle + dt * two_pi * p.self_rotation_speed);
        // Small steps still gather in self_rotation_angle; only the costly rebuild waits until the
        // whole degree changes.
        if (whole_degrees(before) == whole_degrees(p.self_rotation_angle))
            continue;
        if (follow_camera != 0) {
            a.set_angle_3(p.self_rotation_angle);
            continue;
        }
        // The turn about the self rotation axis after the orientation's.
        D3DMATRIX orient, spin, both;
        // The third angle is left at zero here, which is why the model's roll is added again when
        // the combined rotation is written back.
        matrix_from_angles(orient, a.angles[0], a.angles[1], 0.0f);
        const D3DVECTOR axis = turned(self_rotation_axis, rz);
        if (is_zero(axis))
            continue;
        matrix_rotation_axis(spin, axis, p.self_rotation_angle);
        // Vectors are rows, so the left matrix acts first: orientation, then spin.
        vecmath::matrix_multiply(both, orient, spin);
        float a1 = 0.0f, a2 = 0.0f, a3 = 0.0f;
        matrix_to_angles(both, a1, a2, a3);
        a.set_angles(a1, a2, a3 + model_roll * 3.14159265359f / 180.0f);
    }
}
