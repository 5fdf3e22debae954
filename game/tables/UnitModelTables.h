// The unit model tables: "bonescale" (per body shape, a scale, translation
// and rotation for named bones of the unit's skeleton) and "modeltexture"
// (per model, the alternative textures of each of its materials, from which
// clothes take their variants); and the fixed attachment bones by which
// item definitions name where a unit holds an item.
#pragma once

#include "tables/RecordTable.h"

#include <array>
#include <cstdint>
#include <vector>

class Filetxt;

#pragma pack(push, 1)
struct BoneScaleEntry
{
    int32_t bone_id;
    float scale[3];
    float translate[3];
    float rotate[3];
};
static_assert(sizeof(BoneScaleEntry) == 40, "bone-scale entries are 40 bytes");

struct BoneScaleRow
{
    RecordHeader head;   // 0: name = the code
    uint32_t bone_count; // 35
    uint32_t bones;      // 39: kept by the table; 0 in caches
};
static_assert(sizeof(BoneScaleRow) == 43, "bone-scale records are 43 bytes");

struct ModelTextureMaterial
{
    int32_t index; // the model's material
    int32_t texture_count;
    uint32_t names; // kept by the table; 0 in caches
};

struct ModelTextureRow
{
    static constexpr int max_materials = 4;

    RecordHeader head;                             // 0: name = the model's name
    int32_t material_count;                        // 35
    ModelTextureMaterial materials[max_materials]; // 39
};
static_assert(sizeof(ModelTextureRow) == 87, "model-texture records are 87 bytes");
#pragma pack(pop)

// The code of an attachment bone's name without regard to case (1 head,
// 2 right hand, 3 left hand, 4 pelvis, 5 spine, 6 root); 0 for others.
uint32_t attach_bone_code(const char* name);

class BoneScaleRes final : public RecordTable<BoneScaleRow, ObjectResText>
{
public:
    // The most entries one cache block holds.
    static constexpr int32_t max_bones = 32767 / static_cast<int32_t>(sizeof(BoneScaleEntry));

    const char* table_name() override { return "bonescale"; }
    const char* folder() override { return "UNIT\\"; }
    void before_load() override { bones_.clear(); }
    void unload() override;
    void parse_row(Filetxt& text, BoneScaleRow& r) override;
    bool io_row(File& file, BoneScaleRow& r, bool writing) override;

    // Copies entry i (0-based) of record n; null when out of range.
    BoneScaleEntry* bone_entry(int32_t n, int32_t i, BoneScaleEntry* destination) const;

private:
    std::vector<BoneScaleEntry*> bones_; // by record number
};

class ModelTextureRes final : public RecordTable<ModelTextureRow, ObjectResText>
{
public:
    const char* table_name() override { return "modeltexture"; }
    const char* folder() override { return "UNIT\\"; }
    void before_load() override { names_.clear(); }
    void unload() override;
    void parse_row(Filetxt& text, ModelTextureRow& r) override;
    bool io_row(File& file, ModelTextureRow& r, bool writing) override;

    // The texture names of material slot m (0-based) of record n; null for
    // none. A name may itself be null: a cache gives an empty name back so.
    const char* const* texture_names(int32_t n, int m) const;
    // Merges one text of a user data pack: a new model is appended, the
    // textures of a known model's materials are added to them.
    void add_user_rows(Filetxt& text);

private:
    using Names = std::array<const char**, ModelTextureRow::max_materials>;
    std::vector<Names> names_; // by record number
};

// The main tables.
extern BoneScaleRes bone_scale_res;
extern ModelTextureRes model_texture_res;
