// The sector token script <sector>.stg: a header with the sector's grid
// size and the world's block size, then records that create scene sectors,
// lights, scenery objects, water and particle emitters. The reader parses
// each record and hands it to the sector (SectorScriptHandler), which
// creates what it names. Positions come with the sector origin added where
// the record is relative to it (scene-sector boxes, lights, objects).
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstdint>

class Filetxt;

struct SectorScriptHeader
{
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t block_size = 0; // 0 when not read
};

// "CreateSceneSector": the box in world coordinates (origin added); z runs
// -600..6000 whatever the file says.
struct SceneSectorRecord
{
    static constexpr int name_size = 64;
    char name[name_size + 1] = {};
    int32_t min_x = 0, max_x = 0, min_y = 0, max_y = 0;
};

// "CreateLight".
struct LightRecord
{
    static constexpr int name_size = 64;
    char scene_sector[name_size + 1] = {}; // "Main scene": the world's own scene
    int32_t kind = 0;                      // 0..3 give light types 1..4; others none
    uint8_t colour[4] = {};                // bytes of the packed colour, in memory order
    float heading = 0.0f;                  // radians
    float pitch = 0.0f;
    D3DVECTOR position{0.0f, 0.0f, 0.0f}; // origin added in x and y
    float attenuation[3] = {};
    float range = 0.0f;
    char attenuation_kind[name_size + 1] = {};
    int32_t group = 0;
    float modify_rate = 0.0f;
    float modify_range = 0.0f;

    // The engine light type, 0 when the kind has none.
    int32_t light_type() const { return kind >= 0 && kind <= 3 ? kind + 1 : 0; }
    bool in_main_scene() const;
};

// "CreateObject": an item of the type named name + suffix.
struct ObjectRecord
{
    static constexpr int short_size = 64;
    static constexpr int name_size = 260;
    char texture_control[short_size + 1] = {}; // empty: none
    char suffix[short_size + 1] = {};
    char name[name_size + 1] = {};
    char type_name[name_size + short_size + 1] = {};
    D3DVECTOR position{0.0f, 0.0f, 0.0f}; // origin added in x and y
    float heading = 0.0f;
    float pitch = 0.0f;
    float roll = 0.0f;
    int32_t extents[3] = {};
    int32_t scale_count = 0; // "Scale" values met; each sets the scale again
    float scale = 1.0f;      // the last one
};

// "CreateWater": centre in world coordinates (the origin is not added).
struct WaterRecord
{
    static constexpr int texture_size_chars = 64;
    static constexpr int sound_size = 48;
    static constexpr int wave_size = 32;
    char second_texture[texture_size_chars + 1] = {};
    char sound[sound_size + 1] = {}; // "none" (any case): no sound
    D3DVECTOR centre{0.0f, 0.0f, 0.0f};
    int32_t texture_size = 0;
    char first_texture[texture_size_chars + 1] = {};
    uint8_t kind = 0; // 1 when the file's value is non-zero
    float size_x = 0.0f;
    float size_y = 0.0f;
    char wave_table[2][wave_size + 1] = {}; // empty: none

    bool has_sound() const;
    // The water's box: centre ± half size in x and y, flat at centre z.
    void box(D3DVECTOR& min, D3DVECTOR& max) const;
};

// "CreateParticle": world coordinates.
struct ParticleRecord
{
    static constexpr int name_size = 255;
    char name[name_size + 1] = {};
    D3DVECTOR position{0.0f, 0.0f, 0.0f};
    float heading = 0.0f;
};

// What the sector does with the records; the defaults do nothing.
class SectorScriptHandler
{
public:
    virtual ~SectorScriptHandler() = default;
    // The scene-sector pass's header, before its records.
    virtual void on_header(const SectorScriptHeader&) {}
    virtual void on_scene_sector(const SceneSectorRecord&) {}
    // create is 0 in the check pass, 1 in the create pass.
    virtual void on_light(const LightRecord&, int32_t /*create*/) {}
    virtual void on_object(const ObjectRecord&, int32_t /*create*/) {}
    virtual void on_water(const WaterRecord&, int32_t /*create*/) {}
    virtual void on_particle(const ParticleRecord&, int32_t /*create*/) {}
    // After the last token of a run (the create pass releases its models).
    virtual void on_run_end(int32_t /*create*/) {}
};

class SectorScript
{
public:
    // The sector's origin, added to the relative positions.
    int32_t origin_x = 0;
    int32_t origin_y = 0;

    // The scene-sector pass: the header, then every "CreateSceneSector".
    SectorScriptHeader read_scene_sectors(Filetxt& text, SectorScriptHandler& handler) const;
    // The check pass (create 0: nothing read before the scan) or the create
    // pass (create 1: rows and columns first). After every token the music is
    // serviced and, in an open loading-screen range, the percentage advances
    // with the share of the text consumed, by more than 1 at a time.
    SectorScriptHeader run(Filetxt& text, int32_t create, SectorScriptHandler& handler) const;

    // The record readers, after their keyword.
    void read_scene_sector(Filetxt& text, SceneSectorRecord& out) const;
    void read_light(Filetxt& text, LightRecord& out) const;
    void read_object(Filetxt& text, ObjectRecord& out) const;
    static void read_water(Filetxt& text, WaterRecord& out);
    static void read_particle(Filetxt& text, ParticleRecord& out);
};
