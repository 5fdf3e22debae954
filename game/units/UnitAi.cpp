/*
 * Holds a unit's AI values in a zeroed buffer that setup sizes by row and free_buffer or the
 * destructor gives back.
 */
#include "units/UnitAi.h"

#include "units/UnitTables.h"

#include "ilib/Mem.h"

#include <cstring>

// Call free_buffer first when a buffer is held, as its pointer is dropped here.
void UnitAi::clear()
{
    std::memset(&rec, 0, sizeof rec);
    values = nullptr;
    count_ = 0;
}

void UnitAi::set_ranges()
{
    rec.word14 = 0;
    rec.near_range = default_near;
    rec.far_range = default_far;
}

int UnitAi::setup(int32_t row)
{
    free_buffer();
    rec.row = row;
    rec.word10 = 0;
    const BehaviourStatementRow* r = behaviour_statement_res.row(row);
    // A count below 0 gives an empty buffer, not a huge one.
    const int32_t n = r && r->statement_count > 0 ? r->statement_count : 0;
    // Three statements take 12 bytes, a missing row 0.
    values = static_cast<int32_t*>(mem.get_clear(uint32_t(n) * 4u, "unitAI", __LINE__));
    count_ = n;
    return 0;
}

void UnitAi::free_buffer()
{
    if (!values)
        return;
    mem.del(values, "unitAI", __LINE__);
    values = nullptr;
    count_ = 0;
}
