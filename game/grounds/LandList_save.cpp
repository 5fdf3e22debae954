// The land list's saved form: a plain slot count, per slot a plain int 0 for
// an empty slot or 1 and the land's record. The list keeps no free list in
// the file: a freed number is taken again at once anyway.
#include "grounds/Land.h"

#include "ilib/File.h"
#include "savegame/SaveLists.h"

int LandList::save(File& file) const
{
    if (!file.write_int(count()))
        return 0;
    for (int32_t n = 1; n <= count(); ++n) {
        const Land* l = get(n);
        if (!file.write_int(l ? 1 : 0) || (l && !l->save(file)))
            return 0;
    }
    return 1;
}

int LandList::load(File& file)
{
    clear();
    return save_lists::load_slots(
        file, false, [this] { list_.add_blank(1); },
        [&](int32_t marker) {
            Land* l = marker == 1 ? get(list_.add_new()) : nullptr;
            if (!l)
                return false;
            const int32_t n = l->index;
            if (!l->load(file))
                return false;
            // Its number is its slot's, whatever the record says.
            l->index = n;
            return true;
        });
}
