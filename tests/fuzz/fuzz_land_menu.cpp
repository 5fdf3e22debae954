// The land screens' fills over data made from the input: lands of random
// size with random cell plots and plot records, firm rows of random kinds
// and codes, default firm names (with and without a terminator) and firms
// with random names, a typed name, and outdoor item rows. Every figure,
// list and name must stay in bounds: sizes within the land, prices not
// negative, at most 100 free plots each free and of its land, at most six
// firm slots of the chosen kind and no "TEST" row, names of 32 characters
// at most and no control byte in a stored name, at most 256 items of a
// category, all of it, in one order whatever the input's.
#include "FuzzSupport.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/FirmTables.h"
#include "grounds/Land.h"
#include "ilib/Misc.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "menu/i_buyland.h"
#include "menu/i_firmname.h"
#include "menu/i_landitem.h"
#include "menu/i_landmode.h"
#include "tables/FirmDefTables.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

class Bytes
{
public:
    Bytes(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    uint8_t u8() { return i_ < n_ ? d_[i_++] : 0; }
    uint32_t u32() { return u8() | (u8() << 8) | (u8() << 16) | (uint32_t{u8()} << 24); }

private:
    const uint8_t* d_;
    size_t n_;
    size_t i_ = 0;
};

void require(bool ok)
{
    if (!ok)
        std::abort();
}

std::unique_ptr<Land> make_land(Bytes& b)
{
    auto l = std::make_unique<Land>();
    l->width = static_cast<uint8_t>(b.u8() % 17);
    l->height = static_cast<uint8_t>(l->width ? b.u8() % (255 / l->width + 1) : 0);
    l->cell_count = static_cast<uint8_t>(l->width * l->height);
    l->plot_count = b.u8();
    l->cells = std::make_unique<LandCell[]>(l->cell_count);
    for (int k = 0; k < l->cell_count; ++k)
        l->cells[static_cast<size_t>(k)].plot_bits = b.u8();
    l->plots = std::make_unique<LandPlot[]>(l->plot_count);
    for (int p = 0; p < l->plot_count; ++p)
        l->plots[static_cast<size_t>(p)].bought = b.u8() & 1;
    return l;
}

void check_lands(Bytes& b)
{
    static BuyLandList list;
    list.plot_count = 0;
    const int lands = b.u8() % 8;
    for (int n = 1; n <= lands; ++n) {
        const std::unique_ptr<Land> l = make_land(b);
        for (int32_t p = -1; p <= l->plot_count + 1; ++p) {
            PlotFigures f;
            if (plot_figures(l.get(), p, f)) {
                require(p >= 1 && p <= l->plot_count);
                require(f.width >= 1 && f.width <= l->width);
                require(f.depth >= 1 && f.depth <= l->height);
            } else {
                require(f.width == 0 && f.depth == 0 && f.price == 0);
            }
            require(f.price >= 0);
        }
        const int32_t before = list.plot_count;
        list.add_free_plots(n, *l);
        require(list.plot_count >= before && list.plot_count <= BuyLandList::max_plots);
        for (int32_t i = before; i < list.plot_count; ++i) {
            const BuyLandList::Entry& e = list.plots[i];
            require(e.land == n && e.plot >= 1 && e.plot <= l->plot_count);
            require(l->get_plot(e.plot)->bought == 0);
            require(i == before || e.plot < list.plots[i - 1].plot);
        }
    }
}

void check_firm_slots(Bytes& b)
{
    firm_res.open();
    firm_res.loaded = 1;
    const int rows = b.u8() % 24;
    for (int n = 0; n < rows; ++n) {
        auto& r = *reinterpret_cast<FirmDefRow*>(firm_res.append(nullptr, 0, 0));
        const uint8_t kind = b.u8();
        r.firm_type = kind % 8;
        if (kind & 0x80)
            std::memcpy(r.head.name, (kind & 0x40) ? "TEST" : "tEsT", 5);
    }
    static LandModeMenu menu;
    for (int32_t kind = 0; kind <= 7; ++kind) {
        menu.set_firm_kind(kind);
        int listed = 0;
        for (uint16_t row : menu.slot_rows) {
            if (!row)
                continue;
            ++listed;
            const FirmDefRow* r = firm_res.row(row);
            require(r && static_cast<int32_t>(r->firm_type) == kind);
            require(Misc::compare_nocase_n(r->head.name, "TEST", sizeof r->head.name) != 0);
        }
        require(listed <= LandModeMenu::firm_slots && (kind != 0 || listed == 0));
    }
    menu.set_firm_kind(0);
    firm_res.unload();
}

void check_names(Bytes& b)
{
    firm_res.open();
    firm_res.loaded = 1;
    firm_name_res.loaded = 1;
    const int names = b.u8() % 12;
    for (int n = 0; n < names; ++n) {
        auto& r = *reinterpret_cast<FirmNameRow*>(firm_name_res.append(nullptr, 0, 0));
        const int len = b.u8() % 34;
        for (int i = 0; i < len && i < 33; ++i)
            r.head.name[i] = static_cast<char>('A' + b.u8() % 4);
        r.firm_type = static_cast<uint16_t>(b.u8() % 3);
    }
    const int firms = b.u8() % 6;
    for (int n = 0; n < firms; ++n) {
        auto* f = new Firm();
        f->number = firm_list.append(f);
        auto* row = reinterpret_cast<FirmDefRow*>(firm_res.append(nullptr, 0, 0));
        row->firm_type = b.u8() % 3;
        f->firm_row = firm_res.count;
        char name[40] = {};
        for (int i = 0; i < 39; ++i)
            name[i] = static_cast<char>('A' + b.u8() % 4);
        name[b.u8() % 40] = '\0';
        f->set_name(name);
    }
    static FirmNameMenu box;
    box.firm = firms ? 1 + b.u8() % firms : 0;
    for (const char* n : box.free_names()) {
        require(std::strlen(n) <= 32);
        require(box.firm_named(n) == 0);
    }
    std::string typed;
    const int len = b.u8();
    for (int i = 0; i < len; ++i)
        typed.push_back(static_cast<char>(b.u8() | 1));
    const std::string clean = FirmNameMenu::cleaned_name(typed.c_str());
    for (char c : clean)
        require(static_cast<unsigned char>(c) >= 0x20);
    if (Firm* f = firm_list.get(box.firm)) {
        f->set_name(clean.c_str());
        require(std::strlen(f->name) <= 32);
    }
    firm_list.clear();
    firm_name_res.unload();
    firm_res.unload();
}

// Item rows of the outdoor categories' types and class with random codes
// and costs: each category's list holds at most 256 of its own items, in
// order, and a sort of its reverse gives the same list.
void check_items(Bytes& b)
{
    static const int16_t types[] = {120, 325, 321, 327, 343, 236, 306, 6, 99};
    item_res.open();
    item_res.loaded = 1;
    const int type_rows = 400;
    for (int t = 1; t <= type_rows; ++t) {
        auto& r = *reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
        for (int i = 0; i < 3; ++i)
            r.head.name[i] = static_cast<char>("aBc"[b.u8() % 3]);
    }
    item_res.item_type->loaded = 1;
    const int rows = b.u8() + (b.u8() & 0x80 ? 200 : 0);
    for (int n = 0; n < rows; ++n) {
        auto& d = *reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        const uint8_t k = b.u8();
        d.type_id = types[k % std::size(types)];
        d.class_id = static_cast<int16_t>(k & 0x80 ? 81 : 0);
        d.cost = static_cast<int32_t>(b.u32());
        d.light_time_number = -1;
        const int len = b.u8() % 34;
        for (int i = 0; i < len && i < 32; ++i)
            d.head.name[i] = static_cast<char>("aAbB_"[b.u8() % 5]);
    }
    item_res.rebuild_indexes();
    item_res.sort_name_index();
    for (int32_t c = 0; c < land_items::category_count; ++c) {
        int32_t items[land_items::max_items], again[land_items::max_items];
        const int32_t n = land_items::collect(c, items);
        require(n >= 0 && n <= land_items::max_items);
        for (int32_t i = 0; i < n; ++i)
            require(land_items::in_category(c, items[i]));
        land_items::sort(items, n);
        for (int32_t i = 0; i < n; ++i)
            again[i] = items[n - 1 - i];
        land_items::sort(again, n);
        for (int32_t i = 0; i < n; ++i) {
            const ItemDef* d = item_res.row(items[i]);
            require(d != nullptr);
            require(item_res.row(again[i])->cost == d->cost);
            const float r = land_items::preview_distance(items[i]);
            require(d->camera_zoom != 0.0f || (r >= 150.0f && r <= 600.0f));
        }
    }
    item_res.unload();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    Bytes b(data, size);
    ObjectRes::create_registry();
    check_lands(b);
    check_firm_slots(b);
    check_names(b);
    check_items(b);
    ObjectRes::destroy_registry();
    return 0;
}
