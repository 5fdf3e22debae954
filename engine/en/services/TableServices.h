// What the lower libraries ask of the definition tables of subsystem 9. The
// supplier derives from it and installs itself; until then the null one
// answers (none, 0, false).
#pragma once

#include <cstdint>

class TableServices
{
public:
    virtual ~TableServices() = default;
    // The records of the texture table.
    virtual int32_t texture_count() = 0;
    // The kind of texture record n (1-based); -1 none.
    virtual int32_t texture_kind(int32_t n) = 0;
    // The records of the room-type table.
    virtual int32_t room_type_count() = 0;
};

// The installed one; the null one by default.
TableServices& table_services();
// nullptr puts the null one back.
void install_table_services(TableServices* s);
