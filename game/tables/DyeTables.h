// The definition tables of this folder: "dyecolor", "lighttime".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

class Filetxt;

using DyeColorRecord = PlainRecord<42>;
class DyeColorRes final : public RecordTable<DyeColorRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "dyecolor"; }
    void parse_row(const char*, DyeColorRecord&) override {}
};

using LightTimeRecord = PlainRecord<41>;
class LightTimeRes final : public RecordTable<LightTimeRecord, ObjectResText>
{
public:
    const char* table_name() override { return "lighttime"; }
    const char* folder() override { return "RESOURCE\\"; }
    void parse_row(Filetxt&, LightTimeRecord&) override {}
};

// The main tables.
extern DyeColorRes dye_color_res;
extern LightTimeRes light_time_res;
