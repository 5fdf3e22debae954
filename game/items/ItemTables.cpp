#include "items/ItemTables.h"

ItemMlRes item_ml_res;
ItemRes item_res;
ItemSetRes item_set_res;
ItemPickGrpRes item_pick_grp_res;

void ItemRes::open()
{
    if (loaded)
        return;
    open_sub(item_interact_type);
    open_sub(item_class);
    open_sub(item_type);
}

void ItemRes::unload()
{
    drop_sub(item_type);
    drop_sub(item_class);
    drop_sub(item_interact_type);
    ObjectResText::unload();
}

ItemRes::~ItemRes()
{
    ItemRes::unload();
}
