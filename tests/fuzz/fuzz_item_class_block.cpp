// The saved record of a staffed, counter, seat or small item class: the
// first byte picks the class, the rest is read through File in block mode
// as a saved game is read, then written again and read back.
#include "FuzzSupport.h"

#include "ilib/File.h"
#include "items/ItemClasses.h"

#include <iterator>
#include <memory>

namespace {

template <class T> std::unique_ptr<Item> make()
{
    return std::make_unique<T>();
}

using Maker = std::unique_ptr<Item> (*)();
constexpr Maker makers[] = {
    make<ItemClass1>, make<ItemClass2>, make<ItemClass7>, make<ItemClass15>, make<ItemClass25>,
    make<ItemClass36>, make<ItemClass71>, make<ItemClass81>, make<ItemClass84>,
    // (itable)
    // (idesk)
    make<ItemClass6>, make<ItemClass10>, make<ItemClass93>, make<ItemFrontDesk>, make<ItemClass30>,
    make<ItemClass39>, make<ItemClass80>, make<ItemClass15b>, make<ItemClass54>, make<ItemKindA>,
    make<ItemKindB>, make<ItemKindC>, make<ItemKindD>,
    // (idoor)
    make<ItemDoor>, make<ItemLiftDoor>, make<ItemLobbyDoor>,
    // (iroad)
    make<ItemClass56b>,
    // (ileis)
};

std::unique_ptr<Item> make_class(uint8_t pick)
{
    return makers[pick % std::size(makers)]();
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
    // (iroad)
    if (auto* c = dynamic_cast<ItemClass56b*>(&item)) {
        // Loaded or refused, the driving values stay usable.
        if (c->curve && !(c->progress >= 0.0f && c->progress <= 1.0f))
            return false;
        if (c->curve && !(c->cruise_speed >= ItemClass56b::min_cruise &&
                          c->cruise_speed <= ItemClass56b::max_cruise))
            return false;
    }
    // (idoor) a door state outside its values loads as closed
    if (auto* d = dynamic_cast<ItemDoor*>(&item); d && d->door_state > ItemDoor::state_opening)
        return false;
    if (auto* d = dynamic_cast<ItemLiftDoor*>(&item); d && d->door_state > 1)
        return false;
    if (auto* d = dynamic_cast<ItemLobbyDoor*>(&item);
        d && d->door_state > ItemLobbyDoor::state_opening)
        return false;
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
