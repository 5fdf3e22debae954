// The firm file reader: a ".lay" and a ".frm" text (cut as fuzz::split
// cuts two parts) read into an open firm of two bare floors. A refused read
// must leave the firm as it was; an accepted one only items on its floors.
#include "FuzzFirmFile.h"
#include "FuzzSupport.h"

#include "firms/FirmFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    const fuzz::FirmFileTables tables;
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    fuzz::guarded([&] {
        const int32_t n = fuzz::make_firm_file_firm();
        Firm* firm = firm_list.get(n);
        FirmFile f;
        f.set_path("TEMP\\FUZZ.frm");
        const int ok = f.build_firm_text(n, parts[1], parts[0]);
        for (int32_t i = 1; i <= firm->floor_count(); ++i) {
            const Floor* fl = firm->get_floor(i);
            if (!ok && (fl->item_count() != 0 || fl->room_count() != 0 || fl->item_set_count() ||
                        fl->pool != 0))
                std::abort();
            for (int32_t k = 1; k <= fl->item_count(); ++k) {
                const Item* it = fl->get_item(k);
                if (!it || it->rect_x1 < 0 || it->rect_y1 < 0 || it->rect_x2 >= fl->width ||
                    it->rect_y2 >= fl->height)
                    std::abort();
            }
        }
        if (!ok && (firm->layout_count() != 0 || std::strcmp(firm->name, "Inn") != 0))
            std::abort();
    });
    fuzz::free_firm_file_world();
    return 0;
}
