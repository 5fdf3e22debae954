// The definition tables of this folder: "inscr".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

class Filetxt;

using InteractionScriptRecord = PlainRecord<43>;
class InteractionScriptRes final : public RecordTable<InteractionScriptRecord, ObjectResText>
{
public:
    const char* table_name() override { return "inscr"; }
    const char* folder() override { return "SCRIPT\\"; }
    void parse_row(Filetxt&, InteractionScriptRecord&) override {}
};

// The main tables.
extern InteractionScriptRes interaction_script_res;
