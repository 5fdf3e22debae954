// The advertising tables: "admedia" (the media a firm advertises in),
// "adclass" (classes of advertisement) and "adtype" (types, each of one
// class). The media table owns the other two; the classes load first,
// since a type looks its class up while its row is read.
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>

#pragma pack(push, 1)
struct AdMediaRow
{
    RecordHeader head; // 0: name = the medium's text
};
static_assert(sizeof(AdMediaRow) == 35, "advertising medium records are 35 bytes");

struct AdClassRow
{
    RecordHeader head; // 0: name = the class code
    char text[33];     // 35
};
static_assert(sizeof(AdClassRow) == 68, "advertising class records are 68 bytes");

struct AdTypeRow
{
    RecordHeader head; // 0: name = the type's text
    uint16_t ad_class; // 35: "adclass" record, 0 when not found
};
static_assert(sizeof(AdTypeRow) == 37, "advertising type records are 37 bytes");
#pragma pack(pop)

class AdClassRes final : public RecordTable<AdClassRow, ObjectResSet>
{
public:
    const char* table_name() override { return "adclass"; }
    void parse_row(const char* row, AdClassRow& r) override;
};

class AdTypeRes final : public RecordTable<AdTypeRow, ObjectResSet>
{
public:
    const char* table_name() override { return "adtype"; }
    void parse_row(const char* row, AdTypeRow& r) override;
};

class AdMediaRes : public RecordTable<AdMediaRow, ObjectResSet>
{
public:
    AdClassRes* ad_class = nullptr;
    AdTypeRes* ad_type = nullptr;
    const char* table_name() override { return "admedia"; }
    void open() override;
    void unload() override;
    ~AdMediaRes() override;
    void parse_row(const char* row, AdMediaRow& r) override;

    // The slot in which a firm keeps a medium's effect (the low 16 bits of
    // the code); 0 for none.
    static uint16_t slot_for_medium(uint32_t medium);
};

// The main tables.
extern AdMediaRes ad_media_res;
