// The saved record of a staffed, counter, seat or small item class: the
// first byte picks the class, the rest is read through File in block mode
// as a saved game is read, then written again and read back.
#include "FuzzSupport.h"

#include "ilib/File.h"
#include "items/ItemClasses.h"

#include <memory>

namespace {

std::unique_ptr<Item> make_class(uint8_t pick)
{
    switch (pick % 9) {
    case 0:
        return std::make_unique<ItemClass1>();
    case 1:
        return std::make_unique<ItemClass2>();
    case 2:
        return std::make_unique<ItemClass7>();
    case 3:
        return std::make_unique<ItemClass15>();
    case 4:
        return std::make_unique<ItemClass25>();
    case 5:
        return std::make_unique<ItemClass36>();
    case 6:
        return std::make_unique<ItemClass71>();
    case 7:
        return std::make_unique<ItemClass81>();
    default:
        return std::make_unique<ItemClass84>();
    }
}

// The counts a loaded class must keep within its fields.
bool counts_fit(Item& item)
{
    if (auto* g = dynamic_cast<ItemGridBase*>(&item)) {
        if (g->staff_count < 0 || g->staff_count > ItemGridBase::max_staff)
            return false;
    }
    if (auto* c = dynamic_cast<ItemClass1*>(&item)) {
        if (c->waiting_count < 0 || c->waiting_count > ItemClass1::max_waiting)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzz::set_up();
    const std::string path = fuzz::put("user/CLASS.SAV", data + 1, size - 1);
    const std::string again = path + ".2";
    fuzz::guarded([&] {
        std::unique_ptr<Item> item = make_class(data[0]);
        int loaded = 0;
        {
            File f;
            f.open(path.c_str(), 0, 1);
            loaded = item->load(f);
        }
        if (!counts_fit(*item))
            std::abort();
        if (!loaded)
            return;
        {
            File f;
            f.create(again.c_str(), 0, 1);
            if (!item->save(f))
                std::abort();
        }
        std::unique_ptr<Item> copy = make_class(data[0]);
        File f;
        f.open(again.c_str(), 0, 1);
        if (!copy->load(f) || !counts_fit(*copy))
            std::abort();
    });
    return 0;
}
