// The definition tables of this folder: "u_ctype", "unitclas", "unittype", "unitanim", "m_type",
// "unitmodel", "unitmodelset", "unitclothes", "ai", "unit", "unit". Records are read in place. A
// parser that reads nothing yet leaves its records blank: their fields come with the code that uses
// them. The unit table owns "unitclas" and "unittype"; the SQL "unit" owns "unitanim", which is on
// no load level: its cache is written but not read.
#pragma once

#include "tables/RecordTable.h"
#include "units/UnitClothes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class Filetxt;

// "u_ctype": the clothes types; a record's number is the clothes row units
// wear (1..7), its name the code ("CASUAL", "STAFF").
using UnitClothesTypeRecord = PlainRecord<35>;
class UnitClothesTypeRes final : public RecordTable<UnitClothesTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "u_ctype"; }
    // The row's text is the code.
    void parse_row(const char* row, UnitClothesTypeRecord& r) override;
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

#pragma pack(push, 1)
// "unitmodel": a named list of model files, each from "UNIT\" or, flagged,
// from a user data pack's folder. The lists are kept by the table.
struct UnitModelRow
{
    static constexpr int32_t max_models = 32767;
    static constexpr int max_name = 255;

    RecordHeader head;   // 0: name = the code
    int32_t model_count; // 35
    uint32_t names;      // 39: kept by the table; 0 in caches
    uint32_t user_flags; // 43: kept by the table; 0 in caches
};
static_assert(sizeof(UnitModelRow) == 47, "unit model records are 47 bytes");

// "unitmodelset": one unit model per body part, and the staff type the set
// is reserved for.
struct UnitModelSetRow
{
    RecordHeader head;      // 0: name = the code
    int32_t unit_type;      // 35: staff type code, 0 none
    uint32_t part_names[3]; // 39: kept by the table until the links; 0 in caches
    int32_t part_models[3]; // 51: "unitmodel" records, -1 for "NONE", 0 unknown
};
static_assert(sizeof(UnitModelSetRow) == 63, "unit model set records are 63 bytes");
static_assert(offsetof(UnitModelSetRow, part_models) == 51, "part models at 51");

// "unitclothes": for a clothes type, gender and season, the model sets that
// may be worn. The set list is kept by the table.
struct UnitClothesRow
{
    static constexpr int32_t max_model_sets = 1024;

    RecordHeader head;       // 0: name = the code
    uint32_t type_name;      // 35: kept by the table until the links; 0 in caches
    int32_t type;            // 39: "u_ctype" record
    uint8_t gender;          // 43: 'M' or 'F'
    uint8_t season;          // 44: 'S', 'W' or 'A' (all seasons)
    int32_t daily_change;    // 45: nonzero: chosen anew every day
    int32_t model_set_count; // 49
    uint32_t model_sets;     // 53: kept by the table; 0 in caches
    uint32_t set_names;      // 57: kept by the table until the links; 0 in caches
};
static_assert(sizeof(UnitClothesRow) == 61, "unit clothes records are 61 bytes");
static_assert(offsetof(UnitClothesRow, daily_change) == 45, "daily change at 45");
#pragma pack(pop)

class UnitModelRes final : public RecordTable<UnitModelRow, ObjectResText>
{
public:
    // A version that marks every model of its text as user data.
    static constexpr int32_t user_version = 10000;

    const char* table_name() override { return "unitmodel"; }
    const char* folder() override { return "UNIT\\"; }
    void before_load() override;
    void unload() override;
    void parse_row(Filetxt& text, UnitModelRow& r) override;
    // The record, its names, then its flags.
    bool io_row(File& file, UnitModelRow& r, bool writing) override;

    // Appends the models of a user data pack's "UNITMODELVERSION" text to
    // the record of its code; an unknown code or no models add nothing.
    void add_user_models(Filetxt& text);
    // Drops list entries beyond each record's count (records put back).
    void trim_to_counts();

    int32_t model_count(int32_t n) const;
    // Model i (0-based) of record n; null outside, and for an empty name
    // read back from a cache.
    const char* model_name(int32_t n, int32_t i) const;
    bool model_is_user(int32_t n, int32_t i) const;

private:
    std::vector<std::vector<const char*>> names_; // by record number
    std::vector<std::vector<int32_t>> flags_;     // by record number
};

class UnitModelSetRes final : public RecordTable<UnitModelSetRow, ObjectResText>
{
public:
    const char* table_name() override { return "unitmodelset"; }
    const char* folder() override { return "UNIT\\"; }
    // Rebuilt whenever the build path asks.
    bool cache_usable() override { return false; }
    void before_load() override { names_.clear(); }
    void parse_row(Filetxt& text, UnitModelSetRow& r) override;
    void link_row2(UnitModelSetRow& r) override;

    // The staff type of a "SpecificUnitType" code without regard to case; 0
    // for an unknown code.
    static int32_t staff_type_code(const char* code);
    // Staff types 2..23 other than 10 and 21 wear uniforms; the unit class
    // ids are the same numbers.
    static bool is_uniform_type(int32_t type)
    {
        return type >= 2 && type <= 23 && type != 10 && type != 21;
    }
    // The set's unit model of part 1..3; 0 outside.
    int32_t part_model(int32_t set, int32_t part) const;

private:
    std::vector<std::array<std::string, 3>> names_; // by record number, until the links ran
};

class UnitClothesRes : public RecordTable<UnitClothesRow, ObjectResText>
{
public:
    UnitClothesTypeRes* unit_clothes_type = nullptr;
    const char* table_name() override { return "unitclothes"; }
    const char* folder() override { return "UNIT\\"; }
    void open() override;
    void unload() override;
    ~UnitClothesRes() override;
    void before_load() override;
    void parse_row(Filetxt& text, UnitClothesRow& r) override;
    void link_row2(UnitClothesRow& r) override;
    // The record, then its model sets.
    bool io_row(File& file, UnitClothesRow& r, bool writing) override;

    int32_t model_set_count(int32_t n) const;
    // Model set i (0-based) of record n; 0 outside.
    int32_t model_set(int32_t n, int32_t i) const;
    // The season of a clothes type in a climate value: 'A' for types 4 and 6,
    // else 'W' below 15 and 'S' from 15 on.
    static uint8_t season_of(int32_t type, int32_t climate);
    // The record of {type, gender, season}: the exact one first, else one of
    // season 'A'; 0 for none.
    int32_t find_clothes(int32_t type, uint8_t gender, uint8_t season) const;
    // A model set of the record for the type, gender and climate value, among
    // those reserved for the unit class (a uniform class) or for none; 1 with
    // the record and the set, 0 when no record or no set is there.
    int32_t choose_model_set(int32_t type, uint8_t gender, int32_t unit_class, int16_t climate,
                             int32_t* clothes, int32_t* set) const;
    // The part choice (unit model, model variant, four texture variants) of
    // part 1..3 of the set; a staff member's firm fixes the variants of a
    // uniform set.
    void choose_part(UnitPartChoice& choice, int32_t set, int32_t part, int32_t staff) const;
    // The same with the firm whose uniform is worn, or none.
    void choose_part_for(UnitPartChoice& choice, int32_t set, int32_t part,
                         const class Firm* firm) const;

private:
    struct Source
    {
        std::string type;
        std::vector<std::string> sets;
    };
    std::vector<Source> sources_;            // by record number, until the links ran
    std::vector<std::vector<int32_t>> sets_; // by record number
};

#pragma pack(push, 1)
// A behaviour statement's condition: a test of two operands (kind 1 "HP",
// 2 "HP_PER", 0 a number).
struct BehaviourCondition
{
    int32_t test; // 0 none, 1 "TRUE", 2 "<", 3 "<=", 4 ">", 5 ">=", 6 "IS_IDLE"
    int32_t kind1;
    int32_t value1;
    int32_t kind2;
    int32_t value2;
};
static_assert(sizeof(BehaviourCondition) == 20, "conditions are 20 bytes");

// A reaction and its weight among the statement's.
struct BehaviourAction
{
    int32_t reaction; // 0 none, 1 "ATTACK", 2 "FLEE", 3 "SKILL", 4 "ITEM", 5 "BACK_SPAWN_POINT"
    float weight;
};
static_assert(sizeof(BehaviourAction) == 8, "actions are 8 bytes");

// A statement as cached: the lists follow it as array blocks.
struct BehaviourStatementImage
{
    int32_t condition_count;
    uint32_t conditions; // 0 in caches
    int32_t action_count;
    uint32_t actions; // 0 in caches
    int32_t value1;
    int32_t value2;
};
static_assert(sizeof(BehaviourStatementImage) == 24, "statements are 24 bytes");

// "ai": a named list of statements.
struct BehaviourStatementRow
{
    static constexpr int32_t max_statements = 1024;
    static constexpr int32_t max_line = 1024;

    RecordHeader head;       // 0: the row's name
    int32_t statement_count; // 35
    uint32_t statements;     // 39: kept by the table; 0 in caches
};
static_assert(sizeof(BehaviourStatementRow) == 43, "behaviour rows are 43 bytes");
#pragma pack(pop)

struct BehaviourStatement
{
    std::vector<BehaviourCondition> conditions;
    std::vector<BehaviourAction> actions;
    int32_t value1 = 0;
    int32_t value2 = 0;
};

class BehaviourStatementRes final : public RecordTable<BehaviourStatementRow, ObjectResText>
{
public:
    const char* table_name() override { return "ai"; }
    const char* folder() override { return "RESOURCE\\"; }
    void before_load() override { statements_.clear(); }
    void unload() override;
    void parse_row(Filetxt& text, BehaviourStatementRow& r) override;
    // The row, its statements, then each statement's conditions and actions.
    bool io_row(File& file, BehaviourStatementRow& r, bool writing) override;

    // The conditions of one line, and the actions with their weights made
    // to add up to 1 (when they add up to more than 0).
    static std::vector<BehaviourCondition> parse_conditions(const char* line);
    static std::vector<BehaviourAction> parse_actions(const char* line);
    // Statement i (0-based) of row n; null outside.
    const BehaviourStatement* statement(int32_t n, int32_t i) const;

private:
    std::vector<std::vector<BehaviourStatement>> statements_; // by record number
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
