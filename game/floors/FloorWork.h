// Small helpers the floor's sources share: the temporary items that checks
// and placements work on, and an item's move between world sectors.
#pragma once

#include "en2d/DialogResSets.h"
#include "floors/Floor.h"
#include "flow/Game.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemTables.h"
#include "world/WorldSector.h"

#include <memory>

namespace floor_work {

// An item of a definition made only to be checked or placed from; it never
// enters the item list and is destroyed with its holder.
class TempItem
{
public:
    explicit TempItem(int32_t def)
    {
        if (def > 0) {
            item_.reset(ItemArray::create_item(def));
            item_->init(def);
        }
    }
    Item* get() const { return item_.get(); }

private:
    std::unique_ptr<Item> item_;
};

// The item leaves its world sector's list for s (none: for no sector).
inline void item_world_sector(Item& item, WorldSector* s)
{
    if (item.sector_link.sector == s)
        return;
    if (item.sector_link.sector)
        item.sector_link.sector->remove_object(&item);
    if (s)
        s->add_object(&item);
}

// The item definition of a code, looked up once and kept while the record
// of that number still bears the code (the tables are read again each game).
inline int32_t cached_item(int32_t& cache, const char* code)
{
    const char* name = cache ? item_res.record_name(cache) : nullptr;
    if (!name || Misc::compare_nocase(name, code) != 0)
        cache = item_res.find(code);
    return cache;
}

// The sentence of a key of section "HELPMESSAGE", or none.
inline const char* help_sentence(const char* key)
{
    TextCollection::Entry* e = nullptr;
    return dialog_res_sets.texts.find("HELPMESSAGE", key, e) && e ? e->text : nullptr;
}

// A refusal with its reason as the game's help text; false, for the check
// to return.
inline bool refuse(const char* key)
{
    const char* s = help_sentence(key);
    game.set_help_text(s ? s : "");
    return false;
}

// The same with the item type's name as %1.
inline bool refuse_named(const char* key, const char* name)
{
    const char* s = help_sentence(key);
    game.set_help_text(s ? format_text(s, name ? name : "") : "");
    return false;
}

} // namespace floor_work
