#include "firms/FirmTables.h"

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
