/*
 * Blends some of a mesh's vertices between named target shapes and writes the result into the
 * mesh. File data is parsed whole into a MorphFile, then merged into parallel arrays: one position
 * in vertex_indices, the base shape, the current shape, the deltas and each target means the same
 * vertex. The set and blend calls prepare the current shape, the deltas and a time window; apply
 * moves the shape along by game time and does the writing. While a blend runs, current_target is 0
 * and pending_target names the target to land on, or is 0 for a weighted mix.
 */
#include "en3d/Morph.h"

#include "en/GameSys.h"
#include "en3d/Frame.h"
#include "en3d/Plane.h"
#include "en3d/PlaneReader.h"
#include "en3d/Skin.h"
#include "en3d/VecMath.h"
#include "en3d/VertexFormat.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Misc.h"
#include "win32/Dir.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

constexpr int file_name_bytes = 50;
// An index of 4 bytes plus two vectors of 12 gives 28; with four vectors it is 52. Both serve as
// the record size when a count from the file is read.
constexpr int64_t vertex_record_bytes = 28;
constexpr int64_t target_record_bytes = 52;
// Every target holds every morphed vertex: more target vertices than this
// (far beyond any face) is a damaged file, not a morph.
constexpr int64_t max_target_vertices = int64_t(1) << 22;

uint32_t now()
{
    return game_sys.total_game_time;
}

// One morph file as read, before it joins the morph: nothing is kept when
// any count or record does not fit the data.
struct MorphFile
{
    struct Record
    {
        int32_t vertex; // position among the file's morphed vertices
        D3DVECTOR position, normal, position_offset, normal_offset;
    };
    // Holds records just for the vertices the file lists under this target; read_parts gives the
    // others the base shape.
    struct Target
    {
        // Two bytes longer than the field in the file and zeroed, so a name that fills all 50
        // bytes still ends in a zero.
        char name[52] = {};
        std::vector<Record> records;
    };
    std::vector<int32_t> indices; // mesh vertex numbers
    std::vector<D3DVECTOR> positions, normals;
    std::vector<Target> targets;
    int32_t vertex_base = 0; // after the file's parts
};

bool read_vector(PlaneReader& r, D3DVECTOR& v)
{
    return r.take(&v, sizeof v);
}

// Fills out and touches nothing else; after false, out may be half filled and has to be dropped.
// The given vertex_base is added to the file's indices: with a base of 100, index 5 of the first
// part becomes mesh vertex 105.
bool parse_morph_file(Filemem& f, int32_t vertex_base, MorphFile& out)
{
    PlaneReader r(f);
    int32_t parts = 0;
    if (!r.count(parts, 8)) {
        return false;
    }
    struct Part
    {
        // base is the mesh number of the part's vertex 0; first and count mark the part's run in
        // out.indices.
        int32_t base, first, count;
    };
    std::vector<Part> layout;
    layout.reserve(size_t(parts));
    // Kept in 64 bits so that the sums below can be compared with the 32-bit limits before they
    // are narrowed.
    int64_t base = vertex_base;
    for (int32_t p = 0; p < parts; ++p) {
        int32_t nv = 0, nm = 0;
        if (!r.int32(nv) || nv < 0 || !r.count(nm, vertex_record_bytes)) {
            return false;
        }
        layout.push_back({int32_t(base), int32_t(out.indices.size()), nm});
        for (int32_t i = 0; i < nm; ++i) {
            int32_t index = 0;
            D3DVECTOR pos, nrm;
            if (!r.int32(index) || !read_vector(r, pos) || !read_vector(r, nrm)) {
                return false;
            }
            // Checks only that the number fits 32 bits. A negative one passes here and is skipped
            // by apply, which knows the mesh's vertex count.
            if (base + index > INT32_MAX || base + index < INT32_MIN) {
                return false;
            }
            out.indices.push_back(int32_t(base + index));
            out.positions.push_back(pos);
            out.normals.push_back(nrm);
        }
        // nv counts the part's vertices, morphed or not, so the next part starts after them: from
        // base 0, parts of 100 and 50 vertices start at 0 and 100 and leave vertex_base at 150.
        base += nv;
        if (base > INT32_MAX) {
            return false;
        }
    }
    out.vertex_base = int32_t(base);
    int32_t count = 0;
    // A target takes at least its name and one 4-byte record count for each part: with 3 parts, 50
    // + 12 = 62 bytes.
    if (!r.count(count, file_name_bytes + 4 * int64_t(parts))) {
        return false;
    }
    out.targets.resize(size_t(count));
    for (auto& t : out.targets) {
        if (!r.take(t.name, file_name_bytes)) {
            return false;
        }
        for (const Part& part : layout) {
            int32_t k = 0;
            if (!r.count(k, target_record_bytes)) {
                return false;
            }
            // Records come in the order of the part's morphed vertices; one
            // that names no morphed vertex of the part is skipped.
            int32_t from = 0;
            for (int32_t i = 0; i < k; ++i) {
                int32_t index = 0;
                MorphFile::Record rec{};
                if (!r.int32(index) || !read_vector(r, rec.position) ||
                    !read_vector(r, rec.normal) || !read_vector(r, rec.position_offset) ||
                    !read_vector(r, rec.normal_offset)) {
                    return false;
                }
                const int64_t mesh_index = int64_t(part.base) + index;
                // The search resumes at the last match, so records in order need one pass over the
                // part in total. It resumes at m and not m + 1, so a repeated index matches again,
                // and read_parts then lets the later record win.
                for (int32_t m = from; m < part.count; ++m) {
                    if (out.indices[size_t(part.first + m)] == mesh_index) {
                        rec.vertex = part.first + m;
                        t.records.push_back(rec);
                        from = m;
                        break;
                    }
                }
            }
        }
    }
    return true;
}

// A null matrix means a plain copy, here and in as_direction.
D3DVECTOR as_point(const D3DVECTOR& v, const D3DMATRIX* m)
{
    D3DVECTOR out = v;
    if (m) {
        vecmath::point_transform(out, v, *m);
    }
    return out;
}

D3DVECTOR as_direction(const D3DVECTOR& v, const D3DMATRIX* m)
{
    D3DVECTOR out = v;
    if (m) {
        vecmath::vector_transform(out, v, *m);
    }
    return out;
}

// Appends to out; a caller that wants a fresh copy clears it first.
void copy_points(std::vector<D3DVECTOR>& out, const std::vector<D3DVECTOR>& in, const D3DMATRIX* m,
                 bool point)
{
    for (const D3DVECTOR& v : in) {
        out.push_back(point ? as_point(v, m) : as_direction(v, m));
    }
}

// A target grown to n vertices: the base shape and no offsets for the new ones.
void grow_target(MorphTarget& t, const std::vector<D3DVECTOR>& base_positions,
                 const std::vector<D3DVECTOR>& base_normals)
{
    // The base arrays must already hold the new vertices. A target of 10 grown to a base of 14
    // copies base entries 10 to 13 and keeps its own first 10.
    const size_t old = t.positions.size();
    const size_t n = base_positions.size();
    t.positions.insert(t.positions.end(), base_positions.begin() + long(old), base_positions.end());
    t.normals.insert(t.normals.end(), base_normals.begin() + long(old), base_normals.end());
    t.position_offsets.resize(n, D3DVECTOR{0, 0, 0});
    t.normal_offsets.resize(n, D3DVECTOR{0, 0, 0});
}

void add_scaled(D3DVECTOR& out, const D3DVECTOR& v, float s)
{
    out.x += s * v.x;
    out.y += s * v.y;
    out.z += s * v.z;
}

D3DVECTOR minus(const D3DVECTOR& a, const D3DVECTOR& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// folder + file + extension read whole: a missing file ends the program
// with the message, one that the reader refuses shows it.
template <class Read>
void read_file(const char* folder, const char* file, const char* extension, const char* message,
               Read read)
{
    char path[300];
    std::snprintf(path, sizeof path, "%s%s%s", folder, file, extension);
    if (!plat::file_exists(path)) {
        error_handler.fatal(message, path);
    }
    Filemem f;
    f.load(path, 0, 0);
    if (!read(f)) {
        error_handler.error_box(message, path);
    }
}

} // namespace

// The loaded guard also suits a failed first read: read_parts refuses a file before it changes any
// array, so there is nothing to clear then.
void Morph::release()
{
    if (loaded) {
        targets.clear();
        vertex_indices.clear();
        current_positions.clear();
        current_normals.clear();
        position_delta.clear();
        normal_delta.clear();
        base_positions.clear();
        base_normals.clear();
    }
    delete animation;
    animation = nullptr;
    loaded = 0;
    animated = 0;
    vertex_base = 0;
}

// Does nothing on a loaded morph, so release has to come before another file can be loaded. A null
// morph_name gives an empty name.
void Morph::load(const char* morph_name, const char* folder, const char* file,
                 const D3DMATRIX* matrix)
{
    if (loaded) {
        return;
    }
    Misc::field_copy(name, morph_name ? morph_name : "", name_size - 1);
    read_file(folder, file, ".MDA", "Error loading Morph Data : %1s",
              [&](Filemem& f) { return read(f, matrix); });
}

bool Morph::read(Filemem& file, const D3DMATRIX* matrix)
{
    if (loaded) {
        return true;
    }
    vertex_base = 0;
    if (!read_parts(file, matrix, false)) {
        release();
        return false;
    }
    loaded = 1;
    select_first_target();
    return true;
}

// Adds one file's vertices behind those already held. Both checks come before the first change, so
// false leaves the morph as it was. With append no target is created: the file's targets are
// matched by name with the existing ones, and those without a match are dropped.
bool Morph::read_parts(Filemem& file, const D3DMATRIX* matrix, bool append)
{
    MorphFile in;
    if (!parse_morph_file(file, vertex_base, in)) {
        return false;
    }
    const int64_t target_count = append ? int64_t(targets.size()) : int64_t(in.targets.size());
    // Bounds targets times vertices before anything grows: 64 targets of 65536 vertices make
    // exactly 1 << 22 and pass, one more vertex is refused.
    if (target_count * int64_t(vertex_indices.size() + in.indices.size()) > max_target_vertices) {
        return false;
    }
    const size_t old = vertex_indices.size();
    vertex_base = in.vertex_base;
    vertex_indices.insert(vertex_indices.end(), in.indices.begin(), in.indices.end());
    copy_points(base_positions, in.positions, matrix, true);
    copy_points(base_normals, in.normals, matrix, false);
    if (!append) {
        targets.resize(in.targets.size());
        for (size_t t = 0; t < in.targets.size(); ++t) {
            std::memcpy(targets[t].name, in.targets[t].name, sizeof targets[t].name);
        }
    }
    // Every target covers every morphed vertex, named in this file or not.
    for (MorphTarget& t : targets) {
        grow_target(t, base_positions, base_normals);
    }
    for (const MorphFile::Target& ft : in.targets) {
        const int32_t number = find_target(ft.name);
        if (number == 0) {
            continue;
        }
        MorphTarget& t = targets[size_t(number - 1)];
        for (const MorphFile::Record& rec : ft.records) {
            // rec.vertex counts within this file, and old moves it behind the vertices held
            // before: with 10 held, record vertex 3 lands at 13.
            const size_t v = old + size_t(rec.vertex);
            t.positions[v] = as_point(rec.position, matrix);
            t.normals[v] = as_direction(rec.normal, matrix);
            // Offsets are differences between shapes, not places, so they are transformed as
            // directions.
            t.position_offsets[v] = as_direction(rec.position_offset, matrix);
            t.normal_offsets[v] = as_direction(rec.normal_offset, matrix);
        }
    }
    resize_work();
    return true;
}

// Call it after the base arrays have grown. Only new entries start at the base shape; older ones
// keep their blended state, and zero deltas keep the new vertices still if a blend is running.
void Morph::resize_work()
{
    const size_t n = vertex_indices.size();
    const size_t old = current_positions.size();
    current_positions.resize(n);
    current_normals.resize(n);
    for (size_t i = old; i < n; ++i) {
        current_positions[i] = base_positions[i];
        current_normals[i] = base_normals[i];
    }
    position_delta.resize(n, D3DVECTOR{0, 0, 0});
    normal_delta.resize(n, D3DVECTOR{0, 0, 0});
}

void Morph::select_first_target()
{
    if (targets.empty()) {
        // Nothing to switch to: the base shape stands and apply writes nothing.
        current_positions = base_positions;
        current_normals = base_normals;
        current_target = 0;
        return;
    }
    // After an append the first target is re-selected with the new vertices.
    current_target = 0;
    // set_target copies the arrays only when the number differs from current_target, so the zero
    // set above is what forces the copy.
    set_target(targets[0].name);
}

// Takes over the shapes but not the state of a running blend. The copy starts at its first target
// or, when other has an animation, at the base shape with an animation object of its own that is
// timed from now.
void Morph::copy_from(const Morph& other, const D3DMATRIX* matrix)
{
    if (loaded) {
        return;
    }
    std::memcpy(name, other.name, sizeof name);
    vertex_base = other.vertex_base;
    vertex_indices = other.vertex_indices;
    base_positions.clear();
    base_normals.clear();
    copy_points(base_positions, other.base_positions, matrix, true);
    copy_points(base_normals, other.base_normals, matrix, false);
    targets.resize(other.targets.size());
    for (size_t t = 0; t < targets.size(); ++t) {
        const MorphTarget& o = other.targets[t];
        MorphTarget& d = targets[t];
        std::memcpy(d.name, o.name, sizeof d.name);
        d.positions.clear();
        d.normals.clear();
        d.position_offsets.clear();
        d.normal_offsets.clear();
        copy_points(d.positions, o.positions, matrix, true);
        copy_points(d.normals, o.normals, matrix, false);
        copy_points(d.position_offsets, o.position_offsets, matrix, false);
        copy_points(d.normal_offsets, o.normal_offsets, matrix, false);
    }
    // resize_work keeps entries that exist, so the work arrays are emptied to make it refill them
    // all from the new base.
    current_positions.clear();
    current_normals.clear();
    position_delta.clear();
    normal_delta.clear();
    resize_work();
    loaded = 1;
    if (!other.animation) {
        select_first_target();
        return;
    }
    // Owned by this morph; release deletes it.
    animation = new MorphAnim;
    animation->copy_from(*other.animation, *this);
    animation_start = now();
    animated = 1;
}

void Morph::append_file(const char* folder, const char* file, const D3DMATRIX* matrix)
{
    read_file(folder, file, ".MDA", "Error loading Morph Data : %1s",
              [&](Filemem& f) { return append_read(f, matrix); });
}

// On an empty morph this is a plain first read, targets included. Otherwise a refused file leaves
// the morph unchanged.
bool Morph::append_read(Filemem& file, const D3DMATRIX* matrix)
{
    if (!loaded) {
        return read(file, matrix);
    }
    if (!read_parts(file, matrix, true)) {
        return false;
    }
    // With an animation the current shape is left alone, since selecting the first target would
    // make it jump there.
    if (!animation) {
        select_first_target();
    }
    return true;
}

// Numbers the other morph's vertices after this one's: with vertex_base 100, its vertex 5 becomes
// 105. Targets found only in other are dropped; a target found only here gets the base shape for
// the new vertices.
void Morph::append(const Morph& other, const D3DMATRIX* matrix)
{
    if (!loaded || !other.loaded) {
        return;
    }
    // Vertex numbers past what a 32-bit number holds address no mesh.
    const int64_t new_base = int64_t(vertex_base) + other.vertex_base;
    for (int32_t index : other.vertex_indices) {
        if (int64_t(index) + vertex_base > INT32_MAX || int64_t(index) + vertex_base < INT32_MIN) {
            return;
        }
    }
    // Both range checks stand before the first change, so a morph that does not fit is refused
    // whole.
    if (new_base > INT32_MAX || new_base < INT32_MIN) {
        return;
    }
    const int32_t old_base = vertex_base;
    const size_t old = vertex_indices.size();
    vertex_base = int32_t(new_base);
    for (int32_t index : other.vertex_indices) {
        vertex_indices.push_back(index + old_base);
    }
    copy_points(base_positions, other.base_positions, matrix, true);
    copy_points(base_normals, other.base_normals, matrix, false);
    for (MorphTarget& t : targets) {
        grow_target(t, base_positions, base_normals);
        const int32_t number = other.find_target(t.name);
        if (number == 0) {
            continue;
        }
        const MorphTarget& o = other.targets[size_t(number - 1)];
        for (size_t i = 0; i < other.vertex_indices.size(); ++i) {
            t.positions[old + i] = as_point(o.positions[i], matrix);
            t.normals[old + i] = as_direction(o.normals[i], matrix);
            t.position_offsets[old + i] = as_direction(o.position_offsets[i], matrix);
            t.normal_offsets[old + i] = as_direction(o.normal_offsets[i], matrix);
        }
    }
    resize_work();
    if (!other.animation) {
        select_first_target();
    }
}

// Numbers count from 1, which leaves 0 free to mean none here and in current_target and
// pending_target; the array index is the number minus 1. Case is ignored, and the first of two
// equal names wins.
int32_t Morph::find_target(const char* target) const
{
    if (!target) {
        return 0;
    }
    for (size_t i = 0; i < targets.size(); ++i) {
        if (Misc::text_equals_nocase(targets[i].name, target)) {
            return int32_t(i + 1);
        }
    }
    return 0;
}

// An unknown name changes nothing and lets a running blend go on.
void Morph::set_target(const char* target)
{
    const int32_t number = find_target(target);
    if (number == 0) {
        return;
    }
    // While a blend runs current_target is 0, so the copy takes place and cuts the blend short.
    if (number != current_target) {
        current_target = number;
        current_positions = targets[size_t(number - 1)].positions;
        current_normals = targets[size_t(number - 1)].normals;
    }
    // An empty time window with duration 0 marks that no blend is running.
    start = end = now();
    duration = 0;
}

void Morph::blend_to_target(const char* target, uint32_t blend_duration)
{
    if (blend_duration == 0) {
        set_target(target);
        return;
    }
    const int32_t number = find_target(target);
    const uint32_t t = now();
    // Left alone are an unknown name, the target already shown and the same request repeated at
    // the same game time.
    if (number == 0 || number == current_target ||
        (current_target == 0 && start == t && pending_target == number &&
         duration == blend_duration)) {
        return;
    }
    current_target = 0;
    pending_target = number;
    const MorphTarget& to = targets[size_t(number - 1)];
    // The deltas hold the whole way from the current shape to the target; apply adds them in
    // shares of the duration.
    for (size_t i = 0; i < current_positions.size(); ++i) {
        position_delta[i] = minus(to.positions[i], current_positions[i]);
        normal_delta[i] = minus(to.normals[i], current_normals[i]);
    }
    start = t;
    end = t + blend_duration;
    duration = blend_duration;
}

// The running blend brought up to the new blend's start, so that the new one
// starts from where the old one would be then.
void Morph::advance_running_blend(uint32_t new_start)
{
    // Leaves when no blend was set, when its end has already been applied or when it would not
    // start before the new one. The duration test also guards the division below.
    if (duration == 0 || last_update >= end || start >= new_start) {
        return;
    }
    // Only the stretch not yet added counts. A blend from 100 to 200, last applied at 130 and
    // replaced from 150 on, adds 20 / 100 = 0.2 of its delta.
    const int64_t from = std::max(last_update, start);
    const int64_t to = std::min(new_start, end);
    if (to <= from) {
        return;
    }
    const float c = float(to - from) / float(duration);
    for (size_t i = 0; i < current_positions.size(); ++i) {
        add_scaled(current_positions[i], position_delta[i], c);
        add_scaled(current_normals[i], normal_delta[i], c);
    }
}

void Morph::start_blend_to(const std::vector<D3DVECTOR>& positions,
                           const std::vector<D3DVECTOR>& normals, uint32_t blend_start,
                           uint32_t blend_duration)
{
    // Has to run before the deltas are replaced: it still needs the old ones, and the new ones are
    // measured from the shape it leaves.
    advance_running_blend(blend_start);
    const uint32_t t = now();
    // For a start in the past, apply then catches up: start 100, duration 200 and time 130 give a
    // first share of 30 / 200. Otherwise t - 1 keeps apply from taking this game time as already
    // done.
    last_update = blend_start < t ? blend_start : t - 1;
    for (size_t i = 0; i < current_positions.size(); ++i) {
        position_delta[i] = minus(positions[i], current_positions[i]);
        normal_delta[i] = minus(normals[i], current_normals[i]);
    }
    current_target = 0;
    start = blend_start;
    end = blend_start + blend_duration;
    duration = blend_duration;
}

void Morph::blend_to_target_at(const char* target, uint32_t blend_start, uint32_t blend_duration)
{
    // A window that has fully passed leaves nothing to blend: start 100 with duration 50 sets the
    // target at once from time 150 on.
    if (blend_duration == 0 || now() >= blend_start + blend_duration) {
        set_target(target);
        return;
    }
    const int32_t number = find_target(target);
    if (number == 0 || number == current_target ||
        (current_target == 0 && pending_target == number && start == blend_start &&
         duration == blend_duration)) {
        return;
    }
    const MorphTarget& to = targets[size_t(number - 1)];
    start_blend_to(to.positions, to.normals, blend_start, blend_duration);
    pending_target = number;
}

// Base shape plus each target's offsets times its weight. weights must hold one value per target,
// in the order of targets. They are not scaled to a sum of 1, and all zeros give the base shape.
void Morph::mix(const float* weights, std::vector<D3DVECTOR>& positions,
                std::vector<D3DVECTOR>& normals) const
{
    positions = base_positions;
    normals = base_normals;
    for (size_t j = 0; j < targets.size(); ++j) {
        const float w = weights[j];
        if (w == 0.0f) {
            continue;
        }
        for (size_t i = 0; i < positions.size(); ++i) {
            add_scaled(positions[i], targets[j].position_offsets[i], w);
            add_scaled(normals[i], targets[j].normal_offsets[i], w);
        }
    }
}

void Morph::set_weights(const float* weights)
{
    current_target = 0;
    // A weighted state is final: the end of an earlier blend must not
    // replace it with that blend's target.
    pending_target = 0;
    // Writing straight into the current arrays works because mix reads only the base shape and the
    // targets' offsets.
    mix(weights, current_positions, current_normals);
    start = end = now();
    duration = 0;
}

void Morph::blend_to_weights(const float* weights, uint32_t blend_start, uint32_t blend_duration)
{
    if (blend_duration == 0 || now() >= blend_start + blend_duration) {
        set_weights(weights);
        return;
    }
    std::vector<D3DVECTOR> positions, normals;
    mix(weights, positions, normals);
    start_blend_to(positions, normals, blend_start, blend_duration);
    // With 0 here, apply keeps the blended shape at the end instead of copying a target over it.
    pending_target = 0;
}

void Morph::apply(Plane& mesh, const Skin* skin)
{
    if (!loaded || targets.empty()) {
        return;
    }
    if (mesh.vertex_buffer) {
        mesh.vertex_buffer->Release();
        mesh.vertex_buffer = nullptr;
    }
    if (mesh.index_buffer) {
        mesh.index_buffer->Release();
        mesh.index_buffer = nullptr;
    }
    const uint32_t t = now();
    // One pass per game time: a further call at the same time writes no vertices.
    if (last_update == t) {
        return;
    }
    // Runs before the blend is evaluated, because it is handed this morph and what it changes must
    // count in this pass.
    if (animated && animation) {
        animation->apply(*this, float(t - animation_start), true);
    }
    // Before its start a blend matches neither branch, and the current shape is written as it
    // stands.
    if (current_target == 0) {
        if (t < end && t >= start) {
            // The current shape keeps the sum, so a pass adds only the share since the last one.
            // With start 100 and duration 200, passes at 150 and 250 add 0.25 and 0.5 of the
            // delta, and the closing stretch adds the last 0.25. The window test implies a
            // duration above zero.
            const float c = float(t - std::max(last_update, start)) / float(duration);
            for (size_t i = 0; i < current_positions.size(); ++i) {
                add_scaled(current_positions[i], position_delta[i], c);
                add_scaled(current_normals[i], normal_delta[i], c);
            }
        } else if (t >= end) {
            // A finished weighted blend leaves current_target at 0, so later calls end here once
            // its final shape has been written.
            if (last_update >= end) {
                return;
            }
            // The blend's last stretch up to its end, so that a weighted
            // blend reaches its weights whichever frames it was drawn in.
            const uint32_t from = std::max(last_update, start);
            if (duration > 0 && end > from) {
                const float c = float(end - from) / float(duration);
                for (size_t i = 0; i < current_positions.size(); ++i) {
                    add_scaled(current_positions[i], position_delta[i], c);
                    add_scaled(current_normals[i], normal_delta[i], c);
                }
            }
            // Landing on a named target copies its exact arrays and so drops the rounding of the
            // added shares. With 0 the sum itself is the result.
            current_target = pending_target;
            if (current_target != 0) {
                current_positions = targets[size_t(current_target - 1)].positions;
                current_normals = targets[size_t(current_target - 1)].normals;
            }
        }
    }
    const int format = mesh.vertex_format;
    auto* base = static_cast<uint8_t*>(mesh.vertex_array(format));
    const VertexFormatInfo& info = vertex_format_info(format);
    for (size_t r = 0; base && r < vertex_indices.size(); ++r) {
        const int32_t vi = vertex_indices[r];
        // Morph data and mesh are not matched beforehand, so a number outside this mesh is
        // skipped, not written past its array.
        if (vi < 0 || vi >= mesh.vertex_count) {
            continue;
        }
        uint8_t* v = base + size_t(vi) * info.stride;
        D3DVECTOR pos = current_positions[r];
        // Format 7 takes the shape as it stands, without the bone transform used below.
        if (format == 7) {
            auto* v7 = reinterpret_cast<PlaneVertex7*>(v);
            v7->pos[0] = pos;
            vecmath::vector_normalize(pos);
            v7->normal[0] = pos;
            continue;
        }
        // Only the vertex's first influence is used. Without a skin, an influence or a matching
        // frame, the position is written untransformed.
        const int bone = skin && skin->influence_count(vi) > 0 ? skin->influence(vi, 0).bone : -1;
        if (bone >= 0 && bone < mesh.frame_count && mesh.frames) {
            Frame& frame = mesh.frames[bone];
            frame.update(true);
            vecmath::point_transform(pos, frame.world);
            std::memcpy(v, &pos, sizeof pos);
            // Offset 0 is where the position lies, so 0 means that the format has no normal.
            if (info.normal_offset) {
                vecmath::vector_normalize(pos);
                std::memcpy(v + info.normal_offset, &pos, sizeof pos);
            }
            continue;
        }
        std::memcpy(v, &pos, sizeof pos);
        if (info.normal_offset) {
            // Adding shares changes a normal's length. The copy is normalized for the mesh, while
            // current_normals keeps the raw sum for the next share.
            D3DVECTOR n = current_normals[r];
            vecmath::vector_normalize(n);
            std::memcpy(v + info.normal_offset, &n, sizeof n);
        }
    }
    // Set only now, because the shares above are measured from the previous value.
    last_update = t;
    mesh.invalidate(Plane::changed_vertices);
}

// A call on a loaded animation does nothing; the flag is set ahead of the read.
void MorphAnim::load(const char* folder, const char* name, const Morph& morph)
{
    if (loaded) {
        return;
    }
    loaded = 1;
    read_file(folder, name, ".MA", "Error loading Morph Animation : %1s",
              [&](Filemem& f) { return read(f, morph); });
}
