// Morph targets: some vertices of a mesh moved toward named shapes (facial
// expressions and the like). A Morph holds the base position and normal of
// every vertex it moves and, per target, the target's shape and weighted
// offsets; it switches to a target, blends to one over a time, or sets or
// blends to a weighted mix. A MorphAnim drives the weights from key tracks.
// Morph::apply writes the current shape into the mesh before it is drawn.
//
// Times are game-time milliseconds (game_sys.total_game_time). Names the
// morph does not have are ignored; vertices beyond the mesh are skipped.
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>
#include <vector>

class Filemem;
class MorphAnim;
class Plane;
class Skin;

struct MorphTarget
{
    char name[52] = {};
    std::vector<D3DVECTOR> positions;
    std::vector<D3DVECTOR> position_offsets; // added with the target's weight
    std::vector<D3DVECTOR> normals;
    std::vector<D3DVECTOR> normal_offsets;
};

class Morph
{
public:
    static constexpr int name_size = 51;

    uint8_t loaded = 0;
    char name[name_size] = {};
    std::vector<MorphTarget> targets;
    int32_t vertex_base = 0;             // sum of the part vertex counts read so far
    std::vector<int32_t> vertex_indices; // mesh vertex of each morphed vertex
    uint32_t start = 0, end = 0, duration = 0, last_update = 0;
    std::vector<D3DVECTOR> current_positions, current_normals;
    std::vector<D3DVECTOR> position_delta, normal_delta; // over the whole running blend
    std::vector<D3DVECTOR> base_positions, base_normals;
    int32_t current_target = 0; // 1-based, 0 while blending or weighted
    int32_t pending_target = 0; // where a running blend goes; 0 for weights
    int32_t animated = 0;
    uint32_t animation_start = 0;
    MorphAnim* animation = nullptr; // owned

    Morph() = default;
    ~Morph() { release(); }
    Morph(const Morph&) = delete;
    Morph& operator=(const Morph&) = delete;

    void destroy() { release(); }
    int32_t target_count() const { return static_cast<int32_t>(targets.size()); }
    int32_t morphed_count() const { return static_cast<int32_t>(vertex_indices.size()); }

    // Reads folder + file + ".MDA" (missing: fatal); a damaged file leaves
    // the morph unloaded. Nothing when already loaded.
    void load(const char* morph_name, const char* folder, const char* file,
              const D3DMATRIX* matrix);
    // The file's data from a reader; false (morph unloaded) when it does not fit.
    bool read(Filemem& file, const D3DMATRIX* matrix);
    void copy_from(const Morph& other, const D3DMATRIX* matrix);
    // Another morph file's vertices after this morph's.
    void append_file(const char* folder, const char* file, const D3DMATRIX* matrix);
    bool append_read(Filemem& file, const D3DMATRIX* matrix);
    void append(const Morph& other, const D3DMATRIX* matrix);
    void release();

    // 1-based, case-insensitive; 0 when absent.
    int32_t find_target(const char* target) const;
    void set_target(const char* target);
    void blend_to_target(const char* target, uint32_t blend_duration);
    void blend_to_target_at(const char* target, uint32_t blend_start, uint32_t blend_duration);
    // One weight per target, in target order.
    void set_weights(const float* weights);
    void blend_to_weights(const float* weights, uint32_t blend_start, uint32_t blend_duration);
    void apply(Plane& mesh, const Skin* skin);
    void add_vertex_base(int32_t n) { vertex_base += n; }

private:
    bool read_parts(Filemem& file, const D3DMATRIX* matrix, bool append);
    void resize_work();
    void select_first_target();
    void advance_running_blend(uint32_t new_start);
    void start_blend_to(const std::vector<D3DVECTOR>& positions,
                        const std::vector<D3DVECTOR>& normals, uint32_t blend_start,
                        uint32_t blend_duration);
    void mix(const float* weights, std::vector<D3DVECTOR>& positions,
             std::vector<D3DVECTOR>& normals) const;
};

struct MorphWeightKey
{
    float time; // ms since the animation began
    float weight;
};
static_assert(sizeof(MorphWeightKey) == 8);

class MorphAnim
{
public:
    int32_t loaded = 0;
    std::vector<std::vector<MorphWeightKey>> tracks; // track j drives target j
    float duration = 0.0f;

    MorphAnim() = default;
    ~MorphAnim() { release(); }
    MorphAnim(const MorphAnim&) = delete;
    MorphAnim& operator=(const MorphAnim&) = delete;

    void destroy() { release(); }
    int32_t track_count() const { return static_cast<int32_t>(tracks.size()); }
    // Reads folder + name + ".MA" against the morph's targets (missing:
    // fatal); a damaged file leaves no tracks. Nothing when already loaded.
    void load(const char* folder, const char* name, const Morph& morph);
    bool read(Filemem& file, const Morph& morph);
    void copy_from(const MorphAnim& other, const Morph& morph);
    void release();
    // The morph's weights for t ms into the animation.
    void apply(Morph& morph, float t, bool loop) const;
};
