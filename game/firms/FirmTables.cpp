#include "firms/FirmTables.h"

#include "tables/FirmDefTables.h"

#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cstring>

CountryRes country_res;
FirmNameRes firm_name_res;
ServiceRes service_res;
OpinionRes opinion_res;
OpinionNRes opinion_n_res;
SOpinionRes s_opinion_res;
PackItemRes pack_item_res;
PerfGRes perf_g_res;

void PackItemRes::open()
{
    if (loaded)
        return;
    open_sub(pack_class);
}

void PackItemRes::unload()
{
    drop_sub(pack_class);
    ObjectResSet::unload();
}

PackItemRes::~PackItemRes()
{
    PackItemRes::unload();
}

void PerfGRes::open()
{
    if (loaded)
        return;
    open_sub(perf_g_type);
    open_sub(perf_g_item);
    open_sub(perf_g_unit);
}

void PerfGRes::unload()
{
    drop_sub(perf_g_unit);
    drop_sub(perf_g_item);
    drop_sub(perf_g_type);
    ObjectResSet::unload();
}

PerfGRes::~PerfGRes()
{
    PerfGRes::unload();
}

// ---- "firmname" and "service"

void FirmNameRes::parse_row(const char* row, FirmNameRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    map_high_chars(r.head.name, static_cast<int32_t>(std::strlen(r.head.name)));
    Misc::field_copy(r.type_code, row + 32, 32);
    r.firm_type = 0;
}

void FirmNameRes::link_row2(FirmNameRow& r)
{
    const FirmTypeRes* types = firm_res.firm_type;
    r.firm_type = static_cast<uint16_t>(types && r.type_code[0] ? types->find(r.type_code) : 0);
}

namespace {

// A mode column: the digit's value; any other character counts as none.
uint8_t mode_of(char c)
{
    return c >= '0' && c <= '9' ? static_cast<uint8_t>(c - '0') : 0;
}

} // namespace

void ServiceRes::parse_row(const char* row, ServiceRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    r.setup_cost = static_cast<int32_t>(misc.field_to_float(row + 32, 5));
    r.running_cost = static_cast<int32_t>(misc.field_to_float(row + 37, 5));
    r.cost_mode = mode_of(row[42]);
    r.price = static_cast<int32_t>(misc.field_to_float(row + 43, 5));
    r.price_mode = mode_of(row[48]);
    r.unread = misc.field_to_int(row + 49, 3);
    Misc::field_copy(r.text, row + 52, 128);
    map_high_chars(r.text, static_cast<int32_t>(std::strlen(r.text)));
}
