#include "items/ItemTables.h"

#include "ilib/Filetxt.h"

void ItemRes::parse_row(Filetxt&, ItemDef&) {}
