// An item's saved record (body, dye, pickables, groups with their slots,
// animation name) read through File in block mode as a saved game is read,
// then written again and read back.
#include "FuzzSupport.h"

#include "ilib/File.h"
#include "items/Item.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const std::string path = fuzz::put("user/ITEM.SAV", data, size);
    const std::string again = path + ".2";
    fuzz::guarded([&] {
        Item item;
        {
            File f;
            f.open(path.c_str(), 0, 1);
            if (!item.load(f))
                return;
        }
        if (item.anim_name && std::strlen(item.anim_name.get()) >= Item::anim_name_size)
            std::abort();
        {
            File f;
            f.create(again.c_str(), 0, 1);
            if (!item.save(f))
                std::abort();
        }
        Item copy;
        File f;
        f.open(again.c_str(), 0, 1);
        if (!copy.load(f) || copy.pickable_count != item.pickable_count ||
            copy.pick_group_count != item.pick_group_count)
            std::abort();
    });
    return 0;
}
