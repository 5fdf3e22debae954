// The definition tables of this folder: "room".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

using RoomRecord = PlainRecord<284>;
class RoomRes final : public RecordTable<RoomRecord, ObjectResSet>
{
public:
    const char* table_name() override { return "room"; }
    void parse_row(const char*, RoomRecord&) override {}
    // The room type's title in lower case, by which messages name it; none
    // until the rows are read.
    const char* type_key(int32_t) const { return nullptr; }
};

// The main tables.
extern RoomRes room_res;
