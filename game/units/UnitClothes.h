// The clothes a unit holds: per clothes row the chosen record, model set and
// three part choices, and per part the textures put on its materials.
#pragma once

#include <cstdint>

#pragma pack(push, 1)
// A clothes part as chosen: unit model (0 none), model variant, four
// texture variants.
struct UnitPartChoice
{
    int32_t model;
    int32_t variant;
    int32_t textures[4];
};
static_assert(sizeof(UnitPartChoice) == 24);

// A unit's clothes of one row, as saved.
struct UnitClothesRecord
{
    int32_t clothes;      // 0: "unitclothes" record
    int32_t model_set;    // 4: "unitmodelset" record, 0 not chosen yet
    uint8_t choose_again; // 8
    UnitPartChoice parts[3];
};
static_assert(sizeof(UnitClothesRecord) == 81);

// The textures of a part: material slots; the names lie beside in the unit.
struct UnitPartTextures
{
    int32_t count; // 0..4
    int32_t slots[4];
    uint32_t names[4]; // 0: kept in the unit
};
static_assert(sizeof(UnitPartTextures) == 36);
#pragma pack(pop)
