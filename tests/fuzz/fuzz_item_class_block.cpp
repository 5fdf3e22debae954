// The saved record of a staffed, counter, seat or small item class: the
// first byte picks the class, the rest is read through File in block mode
// as a saved game is read, then written again and read back.
#include "FuzzSupport.h"

#include "ilib/Dynarr.h"
#include "ilib/File.h"
#include "items/ItemClasses.h"

#include <cstring>
#include <iterator>
#include <memory>

namespace {

template <class T> std::unique_ptr<Item> make()
{
    return std::make_unique<T>();
}

using Maker = std::unique_ptr<Item> (*)();
constexpr Maker makers[] = {
    make<ItemClass1>,   make<ItemClass2>,       make<ItemClass7>,      make<ItemClass15>,
    make<ItemClass25>,  make<ItemClass36>,      make<ItemClass71>,     make<ItemClass81>,
    make<ItemClass84>,  make<ItemDiningTableB>, make<ItemCoffeeTable>, make<ItemRestaurantTable>,
    make<ItemLight>,    make<ItemClass22>,      make<ItemClass6>,      make<ItemClass10>,
    make<ItemClass93>,  make<ItemFrontDesk>,    make<ItemClass30>,     make<ItemClass39>,
    make<ItemClass80>,  make<ItemClass15b>,     make<ItemClass54>,     make<ItemKindA>,
    make<ItemKindB>,    make<ItemKindC>,        make<ItemKindD>,       make<ItemDoor>,
    make<ItemLiftDoor>, make<ItemLobbyDoor>,    make<ItemClass56b>,    make<ItemBath>,
    make<ItemTv>,       make<ItemClass53>,      make<ItemStage>,       make<ItemBilliardTable>,
    make<ItemPainting>, make<ItemClass116>,     make<ItemClass31>,     make<ItemOutdoorFacility>,
    make<ItemClass28>,  make<ItemClass33>,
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
    if (auto* c = dynamic_cast<ItemClass56b*>(&item)) {
        // Loaded or refused, the driving values stay usable.
        if (c->curve && !(c->progress >= 0.0f && c->progress <= 1.0f))
            return false;
        if (c->curve && !(c->cruise_speed >= ItemClass56b::min_cruise &&
                          c->cruise_speed <= ItemClass56b::max_cruise))
            return false;
    }
    // A door state outside its values loads as closed.
    if (auto* d = dynamic_cast<ItemDoor*>(&item); d && d->door_state > ItemDoor::state_opening)
        return false;
    if (auto* d = dynamic_cast<ItemLiftDoor*>(&item); d && d->door_state > 1)
        return false;
    if (auto* d = dynamic_cast<ItemLobbyDoor*>(&item);
        d && d->door_state > ItemLobbyDoor::state_opening)
        return false;
    if (auto* t = dynamic_cast<ItemBilliardTable*>(&item)) {
        const int32_t last_turn = t->team1_count > 0 ? t->team1_count - 1 : 0;
        if (t->team1_count < 0 || t->team1_count > ItemBilliardTable::side_size ||
            t->team2_count < 0 || t->team2_count > ItemBilliardTable::side_size ||
            t->current_player < 0 || t->current_player > last_turn)
            return false;
    }
    if (auto* tv = dynamic_cast<ItemTv*>(&item)) {
        if (tv->channel >= ItemTv::channel_count)
            return false;
    }
    // An unknown controller mode loads as off; a painting's offset stays in range.
    if (auto* c = dynamic_cast<ItemClass31*>(&item); c && c->mode > ItemClass31::mode_click)
        return false;
    if (auto* p = dynamic_cast<ItemPainting*>(&item);
        p && !(p->vertical_offset >= -ItemPainting::max_offset &&
               p->vertical_offset <= ItemPainting::max_offset))
        return false;
    if (auto* s = dynamic_cast<ItemStage*>(&item)) {
        for (int32_t n = 1; n <= s->prop_count(); ++n) {
            int32_t v = 0;
            std::memcpy(&v, s->props->element(n), sizeof v);
            if (v <= 0)
                return false;
        }
    }
    return true;
}

// The values a loaded lamp must keep within its setters' ranges (a lamp
// that failed to load keeps the constructor's zeros).
bool floats_fit(Item& item)
{
    auto* l = dynamic_cast<ItemLight*>(&item);
    if (!l)
        return true;
    auto within = [](float v, float lo, float hi) { return v >= lo && v <= hi; };
    return within(l->brightness, 0.0f, 1.0f) && within(l->radius, 0.0f, 500.0f) &&
           l->attenuation1 == ItemLight::attenuation1_value &&
           l->attenuation2 == ItemLight::attenuation2_value &&
           within(l->vertical_offset, -ItemLight::max_offset, ItemLight::max_offset);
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
        if (!floats_fit(*item))
            std::abort();
        {
            File f;
            f.create(again.c_str(), 0, 1);
            if (!item->save(f))
                std::abort();
        }
        std::unique_ptr<Item> copy = make_class(data[0]);
        File f;
        f.open(again.c_str(), 0, 1);
        if (!copy->load(f) || !counts_fit(*copy) || !floats_fit(*copy))
            std::abort();
    });
    return 0;
}
