// What the shell asks of the 3D effects: texture effects and controls,
// model directories and the model resource, particles, animation, water,
// lens flares, halos and the light sets.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include <cstdint>

class Camera;
class Model;
class Reslx;
class TexTran;
// ---- records of the texture-effect and texture-control tables

constexpr int texture_effect_variant_count = 5;
constexpr int texture_effect_stage_count = 5;

struct TextureEffectStage
{
    uint32_t colorop, colorarg1, colorarg2, colorarg0;
    uint32_t alphaop, alphaarg1, alphaarg2, alphaarg0;
    uint32_t result_arg;
    uint32_t addressu, addressv;
    uint8_t bump;
    uint32_t bump_env[6]; // MAT00, MAT01, MAT10, MAT11, LSCALE, LOFFSET as float bits
    uint8_t reflection;
    uint8_t projection;
    float u_offset, v_offset, u_scale, v_scale;
};

struct TextureEffectVariant
{
    uint16_t material;    // 1-based material of the plane it applies to
    uint16_t stage_count; // at most texture_effect_stage_count
    uint16_t base_alpha;
    char textures[texture_effect_stage_count][33]; // loaded into the material's slots
    TextureEffectStage stages[texture_effect_stage_count];
};

struct TextureEffect
{
    TextureEffectVariant variants[texture_effect_variant_count];
};

struct TextureControl
{
    uint32_t period; // ms
    uint32_t offset; // ms
};

// A model-directory entry: per file kind (.smo, .am1, .am2, .am3, .amt,
// .spr are kinds 1 to 6) the number of the archive that holds the file (0:
// not archived) and its member number there.
struct ModelDirEntry
{
    static constexpr int kinds = 6;
    int32_t archive[kinds];
    int32_t member[kinds];
};

class EffectServices
{
public:
    virtual ~EffectServices() = default;

    // Texture effects, texture controls, texture transitions.
    virtual void tex_effects_init() = 0;
    virtual void tex_effects_free() = 0;
    // Model directories with "item", "unit", "anim" and "model".
    virtual void model_dirs_init() = 0;
    virtual void model_dirs_free() = 0;
    // Emitter resource, model resource, animation scripts.
    virtual void particles_models_anims_init() = 0;
    virtual void particles_models_anims_free() = 0;
    virtual void animation_res_init() = 0;
    virtual void animation_res_free() = 0;
    // Water slots, emitter list, lens flares, halos.
    virtual void effects_lists_init() = 0;
    virtual void effects_lists_free() = 0;
    // Per frame.
    virtual void process_flares_and_halos(Camera* camera) = 0;
    // Per frame, by the time of day.
    virtual void update_lights(Camera* camera) = 0;
    // Per frame.
    virtual void process_water_and_particles(Camera* camera) = 0;
    // The light set's new-day hook.
    virtual void light_new_day() = 0;
    // The model slot of a key; below 1 none.
    virtual int16_t model_find(const char* key) = 0;
    // Reads a model into a new slot; below 1 none.
    virtual int16_t model_load(const char* folder, const char* name, const char* key) = 0;
    // Takes a reference, loading the model.
    virtual Model* model_acquire(int16_t slot) = 0;
    // Drops a reference.
    virtual void model_release(int16_t slot) = 0;

    // The model-directory entry of a path's file name when an archive holds
    // the file kind of the path's extension; none otherwise (the plain file
    // is read).
    virtual const ModelDirEntry* model_dir_find(const char* path) = 0;

    // The open archive of that number; none for 0 or when absent.
    virtual Reslx* model_dir_get_entry(int32_t archive) = 0;

    // Texture-effect record n (1-based), or none outside the table.
    virtual const TextureEffect* texture_effect(uint32_t number) = 0;
    // The waves of a variant and stage at time t (ms): U shift, V shift,
    // alpha change.
    virtual float eval_wave_table1(uint32_t t, int variant, int stage) = 0;
    virtual float eval_wave_table2(uint32_t t, int variant, int stage) = 0;
    virtual int32_t eval_wave_table3(uint32_t t, int variant, int stage) = 0;
    // Per texture effect (1-based) and sub-effect: the stage count.
    virtual int effect_stage_count(int effect, int sub) = 0;
    // Per stage: the frame count.
    virtual int32_t effect_frame_count(int effect, int sub, int stage) = 0;
    // Per stage: the base texture name, none without one.
    virtual const char* effect_base_name(int effect, int sub, int stage) = 0;
    // Per stage: the duration of frame f (1-based) in milliseconds.
    virtual float effect_frame_duration(int effect, int sub, int stage, int frame) = 0;

    // Texture-control record n (1-based), or none outside the table.
    virtual const TextureControl* texture_control(uint32_t number) = 0;
    // 0 while the record's timing hides the effect at the current time.
    virtual int texture_control_is_shown(int record, int effect) = 0;

    // The UV-animation entry of a name (1-based), 0 none.
    virtual int uv_animation_find(const char* name, int flag) = 0;
    // The rows of an entry.
    virtual int uv_animation_row_count(int entry) = 0;
    // Row r of an entry: material, texture stage and the stage's animation
    // (none outside the entry).
    virtual void uv_animation_row(int entry, int row, int& material, int& stage,
                                  const TexTran*& animation) = 0;
    // The texture-transform record named like a model (case-insensitive):
    // its number, 0 none.
    virtual int32_t textran_find_record(const char* model_name) = 0;
    // The UV-animation entry of a record for a model kind and an animation
    // name, 0 none.
    virtual int32_t textran_find_animation(int32_t record, int model_kind,
                                           const char* anim_name) = 0;
    // Every water object rebuilt for the current quality.
    virtual void water_rebuild_all() = 0;
};

// The installed one; the null one by default.
EffectServices& effect_services();
// nullptr puts the null one back.
void install_effect_services(EffectServices* services);
