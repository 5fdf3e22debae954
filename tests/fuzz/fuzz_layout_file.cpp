// The layout text file's reader: the header, the reading of a block into a
// firm and the three queries, against the tables of FuzzLayoutFile.h (room
// kinds, a chair, a picture and a lamp, a set of two chairs, dyes) and one
// firm. Every answer must come at once and leave the firm with at most the
// one layout a successful read made, of a size within its bounds, with no
// item outside it.
#include "FuzzLayoutFile.h"
#include "FuzzSupport.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "grounds/Pool.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemSet.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/LayoutFile.h"

#include <cstdlib>
#include <string>

namespace {

void check_layout(const Layout& l)
{
    if (l.width < 3 || l.width > LayoutFile::max_size || l.height < 3 ||
        l.height > LayoutFile::max_size)
        std::abort();
    for (int32_t n = 1; n <= l.item_count(); ++n)
        if (const Item* it = l.get_item(n))
            if (it->rect_x1 < 0 || it->rect_y1 < 0 || it->rect_x2 >= l.width ||
                it->rect_y2 >= l.height)
                std::abort();
    for (int32_t n = 1; n <= l.area_count(); ++n)
        if (const LayoutArea* a = l.get_area(n))
            if (a->x1 < 0 || a->y1 < 0 || a->x2 >= l.width || a->y2 >= l.height)
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    static fuzz::LayoutFileTables tables;
    const int32_t block = 1 + data[0] % 3;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz::guarded([&] {
        Firm* firm = firm_list.get(firm_list.append(new Firm()));
        {
            LayoutText t{text};
            LayoutFile f;
            f.read_header(t);
            if (f.count < 0 || f.count > LayoutFile::max_layouts)
                std::abort();
        }
        {
            LayoutText t{text};
            LayoutFile f;
            int32_t made = 0;
            char name[LayoutFile::text_size + 1] = {};
            const bool ok = f.read_into_firm(t, firm->number, block, made, name);
            if ((!ok && made != 0) || firm->layout_count() > 1 ||
                (made && firm->layout_count() != 1))
                std::abort();
            if (const Layout* l = layout_list.get(made))
                check_layout(*l);
        }
        {
            LayoutText t{text};
            LayoutFile f;
            char name[LayoutFile::text_size + 1] = {};
            f.firm_has_layout(t, firm->number, block, name);
        }
        {
            LayoutText t{text};
            LayoutFile f;
            f.layout_uses_locked_items(t, firm->number, block);
        }
        {
            LayoutText t{text};
            LayoutFile f;
            int32_t cost = 0;
            f.layout_locked_area_cost(t, firm->number, block, cost);
        }
    });
    firm_list.clear();
    layout_list.free();
    layout_area_list.free();
    item_set_array.clear();
    item_array.clear();
    pool_sys.free();
    return 0;
}
