// The definition tables of this folder: "u_ctype", "unitclas", "unittype", "unitanim", "m_type",
// "unitmodel", "unitmodelset", "unitclothes", "ai", "unit", "unit". Records are read in place. A
// parser that reads nothing yet leaves its records blank: their fields come with the code that uses
// them. The unit table owns "unitclas" and "unittype"; the SQL "unit" owns "unitanim", which is on
// no load level: its cache is written but not read.
#pragma once

#include "tables/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Filetxt;

using UnitClothesTypeRecord = PlainRecord<35>;
class UnitClothesTypeRes final : public RecordTable<UnitClothesTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "u_ctype"; }
    void parse_row(const char*, UnitClothesTypeRecord&) override {}
};

#pragma pack(push, 1)
// "unitclas": one row per model kind (1..4).
struct UnitClassRow
{
    RecordHeader head; // 0: name = the code (8 characters)
    char text[21];     // 35
};
static_assert(sizeof(UnitClassRow) == 56, "unit class records are 56 bytes");

// "unittype": record n is the factory's class id n.
struct UnitTypeRow
{
    RecordHeader head;    // 0: name (20 characters)
    uint32_t class_code;  // 35: the class code while reading; 0 in caches
    int32_t unit_class;   // 39: "unitclas" record
    int16_t first_row;    // 43: the first "unit" row of this type
    int16_t first_male;   // 45: the first whose code ends in "_M"
    int16_t first_female; // 47: in "_F"
    char text[21];        // 49
    uint8_t cells_x;      // 70: size in cells of a staff member's place
    uint8_t cells_y;      // 71
    int32_t value;        // 72
};
static_assert(sizeof(UnitTypeRow) == 76, "unit type records are 76 bytes");
static_assert(offsetof(UnitTypeRow, cells_x) == 70, "cells at 70");

// The SQL "unit": a name with three numbers and the "unitanim" rows of that name.
struct SqlUnitRow
{
    RecordHeader head;     // 0: name
    float values[3];       // 35
    uint32_t anim_list;    // 47: kept by the table; 0 in caches
    int32_t anim_count;    // 51
    int32_t anim_capacity; // 55
};
static_assert(sizeof(SqlUnitRow) == 59, "SQL unit records are 59 bytes");

// The SQL "unitanim": animations of the SQL unit of the same name.
struct UnitAnimRow
{
    RecordHeader head;   // 0: the SQL unit's name
    int32_t motion_type; // 35: "m_type" record
    int32_t anim_set;    // 39: the letter codes of the animation groups
    int32_t hand;        // 43
    int32_t flag;        // 47
    int32_t values[2];   // 51
    float weight;        // 59
};
static_assert(sizeof(UnitAnimRow) == 63, "unit animation records are 63 bytes");
#pragma pack(pop)

class UnitClassRes final : public RecordTable<UnitClassRow, ObjectResSet>
{
public:
    const char* table_name() override { return "unitclas"; }
    // Columns 0-7 the code, 8-27 the text.
    void parse_row(const char* row, UnitClassRow& r) override;
};

class UnitTypeRes final : public RecordTable<UnitTypeRow, ObjectResSet>
{
public:
    UnitClassRes* unit_class = nullptr; // the unit table's sub-table
    const char* table_name() override { return "unittype"; }
    bool cache_usable() override;
    void before_load() override { codes_.clear(); }
    // Columns 0-7 the class code, 8-27 the name, 28-47 the text, 48-49 and
    // 50-51 the cell sizes, 52-57 the value.
    void parse_row(const char* row, UnitTypeRow& r) override;
    void link_row2(UnitTypeRow& r) override;

private:
    std::vector<std::string> codes_; // class codes by record number, until the links ran
};

class UnitAnimRes final : public RecordTable<UnitAnimRow, ObjectResSql>
{
public:
    const char* archive_name() override { return "sql"; }
    const char* folder() override { return "RESOURCE\\"; }
    const char* table_name() override { return "unitanim"; }
    // (name, motion type name, set code, hand code, flag code, two numbers, weight).
    void parse_row(const char* row, UnitAnimRow& r) override;
};

#pragma pack(push, 1)
// A unit animation: its name and its type letter.
struct MTypeRecord
{
    RecordHeader head; // name: the animation's name
    char type;         // 35
};
static_assert(sizeof(MTypeRecord) == 36, "motion type records are 36 bytes");
#pragma pack(pop)

// The unit animations, the one table of level 1.
class MTypeRes final : public RecordTable<MTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "m_type"; }
    // Columns 0-31 the name, column 32 the type letter.
    void parse_row(const char* row, MTypeRecord& r) override;
};

using UnitModelRecord = PlainRecord<47>;
class UnitModelRes final : public RecordTable<UnitModelRecord, ObjectResText>
{
public:
    const char* table_name() override { return "unitmodel"; }
    const char* folder() override { return "UNIT\\"; }
    void parse_row(Filetxt&, UnitModelRecord&) override {}
};

using UnitModelSetRecord = PlainRecord<63>;
class UnitModelSetRes final : public RecordTable<UnitModelSetRecord, ObjectResText>
{
public:
    // A model name a user data pack adds to the unit model set of a code.
    struct UserModel
    {
        std::string set_code;
        std::string model;
    };
    static constexpr int max_model_name = 255;

    const char* table_name() override { return "unitmodelset"; }
    const char* folder() override { return "UNIT\\"; }
    void parse_row(Filetxt&, UnitModelSetRecord&) override {}
    void unload() override;

    // Reads a "UNITMODELVERSION" text of a user data pack: "Code",
    // "ModelCount" and that many model names, kept for the set of that code.
    void add_user_models(Filetxt& text);

    std::vector<UserModel> user_models; // in the order the packs gave them
};

using UnitClothesRecord = PlainRecord<61>;
class UnitClothesRes : public RecordTable<UnitClothesRecord, ObjectResText>
{
public:
    UnitClothesTypeRes* unit_clothes_type = nullptr;
    const char* table_name() override { return "unitclothes"; }
    const char* folder() override { return "UNIT\\"; }
    void open() override;
    void unload() override;
    ~UnitClothesRes() override;
    void parse_row(Filetxt&, UnitClothesRecord&) override {}
};

using BehaviourStatementRecord = PlainRecord<43>;
class BehaviourStatementRes final : public RecordTable<BehaviourStatementRecord, ObjectResText>
{
public:
    const char* table_name() override { return "ai"; }
    const char* folder() override { return "RESOURCE\\"; }
    void parse_row(Filetxt&, BehaviourStatementRecord&) override {}
};

#pragma pack(push, 1)
// "unit": one row per kind of person (guests, staff of every kind, town
// walkers, animals), read from its keyword text. Pointer slots hold the
// codes while the rows are read and are 0 in caches; the model fields are
// the row's model at run time, shared by its units.
struct UnitRow
{
    enum : int32_t
    {
        collision_none = 0,
        collision_sphere = 1,
        collision_box = 2,
        collision_cylinder = 3,
    };
    enum : uint8_t
    {
        model_idle = 0,
        model_requested = 1,
        model_loading = 2,
    };

    RecordHeader head;        // 0: name = the code
    uint32_t type_code;       // 35
    uint32_t class_code;      // 39
    int16_t unit_type;        // 43: "unittype" record = the factory's class id
    int16_t unit_class;       // 45: "unitclas" record = the model kind
    char model[33];           // 47: model file in "UNIT\"
    uint8_t model_state;      // 80: run time
    uint8_t model_pending;    // 81: run time
    int32_t model_slot;       // 82: run time
    uint32_t anim_code;       // 86
    int32_t anim_group;       // 90: animation group position, 0 none
    int32_t shadow_slot;      // 94: "false_shadow.SMO", run time
    uint8_t spare98[4];       // 98
    int32_t load_lod;         // 102: detail levels to load
    uint32_t bone_scale_code; // 106
    int32_t bone_scale;       // 110: "bonescale" record
    float walk_speed;         // 114: world units a second
    float run_speed;          // 118
    int32_t model_users;      // 122: run time
    char name[41];            // 126
    uint8_t spare167;         // 167
    char short_name[33];      // 168
    uint8_t spare201;         // 201
    int16_t height;           // 202
    uint8_t special;          // 204: 0 normal, 1 main, 2 animal, 3 special
    uint8_t spare205;         // 205
    int32_t script_duration;  // 206
    float zero210;            // 210
    char title[32];           // 214: not terminated at 32 characters
    int16_t race_id;          // 246: always 0
    int16_t weapons[4];       // 248: "item" records
    uint8_t spare256[2];      // 256
    uint32_t weapon_codes[4]; // 258
    uint32_t emitter_name;    // 274: kept by the table; 0 in caches
    float emitter_offset[3];  // 278
    float emitter_direction;  // 290: degrees
    int32_t particles;        // 294: run time
    int8_t emitter_lock;      // 298
    int16_t emitter_model;    // 299
    uint8_t spare301[4];      // 301
    int32_t collision_type;   // 305
    float sphere_centre[3];   // 309
    float sphere_radius;      // 321
    float box_min[3];         // 325
    float box_max[3];         // 337
    float cylinder_centre[3]; // 349
    float cylinder_radius;    // 361
    float cylinder_height;    // 365
    float collision_radius;   // 369
    uint32_t description;     // 373: kept by the table; 0 in caches
    float scale;              // 377
    char gender;              // 381: 'M' or 'F', 0 unknown
};
static_assert(sizeof(UnitRow) == 382, "unit records are 382 bytes");
static_assert(offsetof(UnitRow, unit_type) == 43, "unit type at 43");
static_assert(offsetof(UnitRow, model_slot) == 82, "model slot at 82");
static_assert(offsetof(UnitRow, anim_group) == 90, "animation group at 90");
static_assert(offsetof(UnitRow, load_lod) == 102, "detail levels at 102");
static_assert(offsetof(UnitRow, walk_speed) == 114, "speeds at 114");
static_assert(offsetof(UnitRow, model_users) == 122, "users at 122");
static_assert(offsetof(UnitRow, weapons) == 248, "weapons at 248");
static_assert(offsetof(UnitRow, emitter_offset) == 278, "emitter at 278");
static_assert(offsetof(UnitRow, collision_type) == 305, "collision at 305");
static_assert(offsetof(UnitRow, collision_radius) == 369, "collision radius at 369");
static_assert(offsetof(UnitRow, scale) == 377, "scale at 377");
#pragma pack(pop)

class UnitRes : public RecordTable<UnitRow, ObjectResText>
{
public:
    static constexpr int32_t ring_size = 128;
    static constexpr int32_t max_description = 400;

    UnitClassRes* unit_class = nullptr;
    UnitTypeRes* unit_type = nullptr;
    // Rows whose model lost its last user, kept loaded until overwritten.
    int32_t model_ring[ring_size] = {};
    int32_t ring_next = 0;

    const char* table_name() override { return "unit"; }
    const char* folder() override { return "UNIT\\"; }
    void open() override;
    void unload() override;
    ~UnitRes() override;
    bool cache_usable() override;
    void before_load() override;
    void parse_row(Filetxt& text, UnitRow& r) override;
    void link_row2(UnitRow& r) override;
    bool io_row(File& file, UnitRow& r, bool writing) override;
    // Registers the row's models and notes it with its unit type.
    void after_load_row(UnitRow& r) override;

    // "LoadLod": "all" 4095; "none" and "default" 0; else a bit per
    // character ('2'..'5' bits 0..3, 'S' bit 8, 'V' bit 9).
    static int32_t parse_load_lod(const char* text);
    // The row's unit type record, or none.
    const UnitTypeRow* type_of(int32_t row) const;
    // A row of the unit type, uniform among them in record order; 0 for none.
    int32_t random_row_of_type(int32_t type) const;
    // The first row of the type and gender; 0 for none.
    int32_t find_row_of_type_and_gender(int32_t type, char gender) const;
    // The row's emitter name and description; empty for none.
    const char* emitter_name_of(int32_t row) const;
    const char* description_of(int32_t row) const;

    // The model ring: a row whose last user leaves goes into the ring;
    // a row with more users drops one.
    void release_model(int32_t row);
    void keep_recent_model(int32_t row);

private:
    struct Codes
    {
        std::string type;
        std::string cls;
        std::string anim;
        std::string bone_scale;
        std::string weapons[4];
    };
    std::vector<Codes> codes_;              // by record number, until the links ran
    std::vector<std::string> emitters_;     // by record number
    std::vector<std::string> descriptions_; // by record number
};

class SqlUnitRes : public RecordTable<SqlUnitRow, ObjectResSql>
{
public:
    UnitAnimRes* unit_anim = nullptr;
    const char* archive_name() override { return "sql"; }
    const char* folder() override { return "RESOURCE\\"; }
    const char* table_name() override { return "unit"; }
    void open() override;
    void unload() override;
    ~SqlUnitRes() override;
    void before_load() override { lists_.clear(); }
    // (name, three numbers).
    void parse_row(const char* row, SqlUnitRow& r) override;
    void link_row2(SqlUnitRow& r) override;
    bool io_row(File& file, SqlUnitRow& r, bool writing) override;

    // Entry i (0-based) of the row's "unitanim" rows; 0 outside.
    int32_t anim_row(int32_t row, int32_t i) const;

private:
    std::vector<std::vector<int32_t>> lists_; // by record number
};

// The main tables.
extern MTypeRes m_type_res;
extern UnitModelRes unit_model_res;
extern UnitModelSetRes unit_model_set_res;
extern UnitClothesRes unit_clothes_res;
extern BehaviourStatementRes behaviour_statement_res;
extern UnitRes unit_res;
extern SqlUnitRes sql_unit_res; // "unit" of the dump
