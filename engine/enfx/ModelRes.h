// The shared models: one slot per model file (folder and file name) from
// the game-set table "MODEL" or registered by items, units and animation
// scripts, holding the loaded definition with its animation (a group or an
// animation entry), the texture effect named like the file and the morph
// targets of "MORPH". Loaded on demand and shared by reference count, by
// the pattern of the animation resource.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ActorDef;
class Morph;

struct ModelMorph
{
    char file[33] = {};
    char second[33] = {};
    char anim[33] = {};
    std::unique_ptr<Morph> morph;

    ModelMorph();
    ~ModelMorph();
    ModelMorph(ModelMorph&&) noexcept;
    ModelMorph& operator=(ModelMorph&&) noexcept;
};

struct ModelSlot
{
    enum : uint8_t
    {
        idle = 0,
        wanted = 1,
        anim_loading = 2,
        model_loading = 3,
        morphs_loading = 4,
    };

    std::string name; // the key: folder + file name, or the table's name
    uint16_t number = 0;
    std::string folder; // with its trailing backslash, or empty
    std::string file;   // without extension
    int16_t group = 0;  // animation group position, 0 none
    int32_t refs = 0;
    uint8_t state = idle;
    char kind = 'S'; // 'S' static, 'A' animated, 'B' sprite
    int32_t effect = 0;
    uint8_t info_set = 0, own_group = 0, use_entry = 0;
    int16_t anim_entry = 0;
    int32_t extra = 0;
    std::unique_ptr<ActorDef> def;
    std::vector<ModelMorph> morphs;

    ModelSlot();
    ~ModelSlot();
    // The entry path takes the animation entry; the group path the group.
    bool entry_path() const { return !own_group && use_entry; }
};

class ModelRes
{
public:
    static constexpr int32_t max_slots = 32767; // numbers are 16-bit

    // Between the stages of a load at once: input and music keep going.
    static void (*refresh)();
    // The texture effect named like a model file; 0 none.
    static int32_t (*effect_by_name)(const char* file);

    ModelRes();
    ~ModelRes();
    ModelRes(const ModelRes&) = delete;
    ModelRes& operator=(const ModelRes&) = delete;

    void init();
    void free();
    void load_table();
    void load_morph_names();

    // The slot of the model file, made when new; 0 when the table is full.
    int32_t register_model(const char* folder, const char* path, int16_t group);
    int32_t find_index(const char* name) const;
    int32_t find_file(char kind, const char* file, const char* folder) const;
    void set_slot_info(int32_t slot, uint8_t own_group, uint8_t use_entry, int16_t anim_entry,
                       int32_t extra);
    ModelSlot* get(int32_t slot);
    int32_t count() const { return static_cast<int32_t>(slots_.size()); }

    int32_t acquire(int32_t slot);
    int32_t add_ref(int32_t slot);
    void load_step(int32_t slot);
    bool is_idle(int32_t slot);
    void cancel(int32_t slot);
    int32_t release(int32_t slot);

    bool loaded() const { return loaded_ != 0; }
    const std::vector<std::string>& morph_names() const { return morph_names_; }

private:
    void insert_indexes(int32_t number);
    void add_morphs(ModelSlot& s);
    void apply_texture_effect(ModelSlot& s);
    void load_morphs(ModelSlot& s);
    void release_animation(ModelSlot& s);
    void delete_morphs(ModelSlot& s);

    std::vector<std::unique_ptr<ModelSlot>> slots_;
    std::vector<uint16_t> by_name_, by_file_;
    std::vector<std::string> morph_names_;
    uint8_t loaded_ = 0;
};

extern ModelRes model_res;
