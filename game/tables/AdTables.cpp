#include "tables/AdTables.h"

AdMediaRes ad_media_res;

void AdMediaRes::open()
{
    if (loaded)
        return;
    open_sub(ad_class);
    open_sub(ad_type);
}

void AdMediaRes::unload()
{
    drop_sub(ad_type);
    drop_sub(ad_class);
    ObjectResSet::unload();
}

AdMediaRes::~AdMediaRes()
{
    AdMediaRes::unload();
}
