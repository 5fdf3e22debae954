#include "activities/ActivityTables.h"

ActivityRes activity_res;

void ActivityRes::open()
{
    if (loaded)
        return;
    open_sub(acti_time);
    open_sub(acti_age);
}

void ActivityRes::unload()
{
    drop_sub(acti_age);
    drop_sub(acti_time);
    ObjectResSet::unload();
}

ActivityRes::~ActivityRes()
{
    ActivityRes::unload();
}
