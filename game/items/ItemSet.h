// The item sets: up to 16 items placed and turned as one, and their table.
#pragma once

#include "tables/ObjectRes.h"
#include "tables/RecordTable.h"

class Filetxt;

using ItemSetRecord = PlainRecord<487>;
class ItemSetRes final : public RecordTable<ItemSetRecord, ObjectResText>
{
public:
    const char* table_name() override { return "itemset"; }
    const char* folder() override { return "ITEM\\"; }
    void parse_row(Filetxt&, ItemSetRecord&) override {}
};
