// The definition tables of this folder: "tmchange".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

class Filetxt;

using TmChangeRecord = PlainRecord<43>;
class TmChangeRes final : public RecordTable<TmChangeRecord, ObjectResText>
{
public:
    const char* table_name() override { return "tmchange"; }
    const char* folder() override { return "RESOURCE\\"; }
    void parse_row(Filetxt&, TmChangeRecord&) override {}
};

// The main tables.
extern TmChangeRes tm_change_res;
