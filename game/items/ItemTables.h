// The definition tables of this folder: "itemityp", "itemclas", "itemtype", "itemml", "itemgrid",
// "item", "itemset", "itempickgrp". Records are read in place. A parser that reads nothing yet
// leaves its records blank: their fields come with the code that uses them.
#pragma once

#include "items/ItemGrid.h"
#include "tables/RecordTable.h"

class Filetxt;

using ItemInteractTypeRecord = PlainRecord<36>;
class ItemInteractTypeRes final : public RecordTable<ItemInteractTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "itemityp"; }
    void parse_row(const char*, ItemInteractTypeRecord&) override {}
};

using ItemClassRecord = PlainRecord<116>;
class ItemClassRes final : public RecordTable<ItemClassRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "itemclas"; }
    void parse_row(const char*, ItemClassRecord&) override {}
};

using ItemTypeRecord = PlainRecord<238>;
class ItemTypeRes final : public RecordTable<ItemTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "itemtype"; }
    void parse_row(const char*, ItemTypeRecord&) override {}
};

using ItemMlRecord = PlainRecord<41>;
class ItemMlRes final : public RecordTable<ItemMlRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "itemml"; }
    void parse_row(const char*, ItemMlRecord&) override {}
};

using ItemRecord = PlainRecord<653>;
class ItemRes : public RecordTable<ItemRecord, ObjectResText>
{
public:
    ItemInteractTypeRes* item_interact_type = nullptr;
    ItemClassRes* item_class = nullptr;
    ItemTypeRes* item_type = nullptr;
    const char* table_name() override { return "item"; }
    const char* folder() override { return "ITEM\\"; }
    const char* loose_folder() override { return "ITEM\\OBJECT\\"; }
    const char* loose_pattern() override { return "*_pro.res"; }
    void open() override;
    void unload() override;
    ~ItemRes() override;
    void parse_row(Filetxt&, ItemRecord&) override {}
};

using ItemSetRecord = PlainRecord<487>;
class ItemSetRes final : public RecordTable<ItemSetRecord, ObjectResText>
{
public:
    const char* table_name() override { return "itemset"; }
    const char* folder() override { return "ITEM\\"; }
    void parse_row(Filetxt&, ItemSetRecord&) override {}
};

using ItemPickGrpRecord = PlainRecord<40>;
class ItemPickGrpRes final : public RecordTable<ItemPickGrpRecord, ObjectResText>
{
public:
    const char* table_name() override { return "itempickgrp"; }
    const char* folder() override { return "ITEM\\"; }
    void parse_row(Filetxt&, ItemPickGrpRecord&) override {}
};

// The main tables.
extern ItemMlRes item_ml_res;
extern ItemRes item_res;
extern ItemSetRes item_set_res;
extern ItemPickGrpRes item_pick_grp_res;
