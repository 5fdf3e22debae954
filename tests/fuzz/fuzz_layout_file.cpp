// The layout text file's reader: the header, the reading of a block into a
// firm and the three queries, on two room kinds ("GUEST", of at least 3
// cells, and "BATH" areas) and one firm. Every answer must come at once and
// leave the firm with at most the one layout a successful read made.
#include "FuzzSupport.h"

#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "rooms/Layout.h"
#include "rooms/LayoutArea.h"
#include "rooms/LayoutFile.h"
#include "rooms/RoomTables.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<RoomRow>& rows()
{
    static std::vector<RoomRow> r = [] {
        std::vector<RoomRow> v(2);
        for (int i = 0; i < 2; ++i) {
            v[i].head.number = static_cast<uint16_t>(i + 1);
            std::snprintf(v[i].head.name, sizeof v[i].head.name, "%s", i == 0 ? "GUEST" : "BATH");
            v[i].min_size = 3;
            v[i].max_price = 200;
            v[i].min_price = 10;
        }
        return v;
    }();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    room_res.records = reinterpret_cast<uint8_t*>(rows().data());
    room_res.count = 2;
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
                if (l->width < 3 || l->width > LayoutFile::max_size || l->height < 3 ||
                    l->height > LayoutFile::max_size)
                    std::abort();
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
    room_res.records = nullptr;
    room_res.count = 0;
    return 0;
}
