#include "tables/FirmDefTables.h"

FirmRes firm_res;

void FirmRes::open()
{
    if (loaded)
        return;
    open_sub(firm_type);
    open_sub(firm_bitmap);
}

void FirmRes::unload()
{
    drop_sub(firm_bitmap);
    drop_sub(firm_type);
    ObjectResText::unload();
}

FirmRes::~FirmRes()
{
    FirmRes::unload();
}
