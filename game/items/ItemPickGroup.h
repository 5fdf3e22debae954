// The pickable item groups: the slots a holder item offers, and their table.
#pragma once

#include "tables/ObjectRes.h"
#include "tables/RecordTable.h"

class Filetxt;

using ItemPickGrpRecord = PlainRecord<40>;
class ItemPickGrpRes final : public RecordTable<ItemPickGrpRecord, ObjectResText>
{
public:
    const char* table_name() override { return "itempickgrp"; }
    const char* folder() override { return "ITEM\\"; }
    void parse_row(Filetxt&, ItemPickGrpRecord&) override {}
};
