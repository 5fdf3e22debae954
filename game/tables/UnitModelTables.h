// The definition tables of this folder: "bonescale", "modeltexture".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

class Filetxt;

using BoneScaleRecord = PlainRecord<43>;
class BoneScaleRes final : public RecordTable<BoneScaleRecord, ObjectResText>
{
public:
    const char* table_name() override { return "bonescale"; }
    const char* folder() override { return "UNIT\\"; }
    void parse_row(Filetxt&, BoneScaleRecord&) override {}
};

using ModelTextureRecord = PlainRecord<87>;
class ModelTextureRes final : public RecordTable<ModelTextureRecord, ObjectResText>
{
public:
    const char* table_name() override { return "modeltexture"; }
    const char* folder() override { return "UNIT\\"; }
    void parse_row(Filetxt&, ModelTextureRecord&) override {}
};

// The main tables.
extern BoneScaleRes bone_scale_res;
extern ModelTextureRes model_texture_res;
