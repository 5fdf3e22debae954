#include "tables/TipsRes.h"

TipsRes tips_res;

void TipsRes::open()
{
    if (loaded)
        return;
    open_sub(tips_type);
}

void TipsRes::unload()
{
    drop_sub(tips_type);
    ObjectResSet::unload();
}

TipsRes::~TipsRes()
{
    TipsRes::unload();
}
