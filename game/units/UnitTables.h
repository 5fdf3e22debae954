// The definition tables of this folder: "u_ctype", "unitclas", "unittype", "unitanim", "m_type",
// "unitmodel", "unitmodelset", "unitclothes", "ai", "unit", "unit". Records are read in place. A
// parser that reads nothing yet leaves its records blank: their fields come with the code that uses
// them.
#pragma once

#include "tables/RecordTable.h"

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

using UnitClassRecord = PlainRecord<56>;
class UnitClassRes final : public RecordTable<UnitClassRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "unitclas"; }
    void parse_row(const char*, UnitClassRecord&) override {}
};

using UnitTypeRecord = PlainRecord<76>;
class UnitTypeRes final : public RecordTable<UnitTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "unittype"; }
    void parse_row(const char*, UnitTypeRecord&) override {}
};

using UnitAnimRecord = PlainRecord<63>;
class UnitAnimRes final : public RecordTable<UnitAnimRecord, ObjectResSql>
{
public:
    const char* archive_name() override { return "sql"; }
    const char* folder() override { return "RESOURCE\\"; }
    const char* table_name() override { return "unitanim"; }
    void parse_row(const char*, UnitAnimRecord&) override {}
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

using UnitRecord = PlainRecord<382>;
class UnitRes : public RecordTable<UnitRecord, ObjectResText>
{
public:
    UnitClassRes* unit_class = nullptr;
    UnitTypeRes* unit_type = nullptr;
    const char* table_name() override { return "unit"; }
    const char* folder() override { return "UNIT\\"; }
    void open() override;
    void unload() override;
    ~UnitRes() override;
    void parse_row(Filetxt&, UnitRecord&) override {}
};

using SqlUnitRecord = PlainRecord<59>;
class SqlUnitRes : public RecordTable<SqlUnitRecord, ObjectResSql>
{
public:
    UnitAnimRes* unit_anim = nullptr;
    const char* archive_name() override { return "sql"; }
    const char* folder() override { return "RESOURCE\\"; }
    const char* table_name() override { return "unit"; }
    void open() override;
    void unload() override;
    ~SqlUnitRes() override;
    void parse_row(const char*, SqlUnitRecord&) override {}
};

// The main tables.
extern MTypeRes m_type_res;
extern UnitModelRes unit_model_res;
extern UnitModelSetRes unit_model_set_res;
extern UnitClothesRes unit_clothes_res;
extern BehaviourStatementRes behaviour_statement_res;
extern UnitRes unit_res;
extern SqlUnitRes sql_unit_res; // "unit" of the dump
