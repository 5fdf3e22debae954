// The definition tables of this folder: "cuisine", "foodtype", "food", "foodmenu", "foodfont".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

using CuisineRecord = PlainRecord<43>;
class CuisineRes final : public RecordTable<CuisineRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "cuisine"; }
    void parse_row(const char*, CuisineRecord&) override {}
};

using FoodTypeRecord = PlainRecord<43>;
class FoodTypeRes final : public RecordTable<FoodTypeRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "foodtype"; }
    void parse_row(const char*, FoodTypeRecord&) override {}
};

using FoodRecord = PlainRecord<70>;
class FoodRes final : public RecordTable<FoodRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "food"; }
    void parse_row(const char*, FoodRecord&) override {}
};

using FoodMenuRecord = PlainRecord<71>;
class FoodMenuRes final : public RecordTable<FoodMenuRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "foodmenu"; }
    void parse_row(const char*, FoodMenuRecord&) override {}
};

using FoodFontRecord = PlainRecord<49>;
class FoodFontRes final : public RecordTable<FoodFontRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "foodfont"; }
    void parse_row(const char*, FoodFontRecord&) override {}
};

// The main tables.
extern CuisineRes cuisine_res;
extern FoodTypeRes food_type_res;
extern FoodRes food_res;
extern FoodMenuRes food_menu_res;
extern FoodFontRes food_font_res;
