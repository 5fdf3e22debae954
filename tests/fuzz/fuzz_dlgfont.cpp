// The font table of the dialog resource sets: its rows read into text
// styles, each naming up to two fonts that the set loads once by name. The
// input is cut (fuzz::split) into the table, the ".FIN" file and the
// extension glyph archive of the font "FUZZ" (archive "FZX"), drawn over a
// fixed 64 x 64 font texture. Every style is found by its name and measures
// a text with its fonts.
#include "FuzzFont.h"

#include "en2d/Font2D.h"
#include "en3d/TextureMgr.h"
#include "ilib/Db.h"
#include "ilib/StringPool.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::start_font_texture();
    const std::vector<std::string> parts = fuzz::split(data, size, 3);
    fuzz::put("FONTS.DBF", parts[0]);
    fuzz::put("FONT/FUZZ.FIN", parts[1]);
    fuzz::put("RESOURCE/FZX.RES", parts[2]);
    StringPool pool;
    pool.init();
    DialogFontSet set;
    fuzz::guarded([&] {
        set.init(&pool);
        set.load_table("FONTS.DBF");
        // The styles' names as the rows give them, and a few others.
        std::vector<std::string> names = {"TITLE", "title", "", "FUZZ"};
        Db table("FONTS.DBF", 1, 0);
        for (int32_t r = 1; r <= table.row_count() && r <= 64; ++r)
            if (const char* row = table.row(r); row && table.row_size() >= 32)
                names.emplace_back(row, 32);
        table.free();
        DialogFontEntry* entry = nullptr;
        for (std::string& name : names) {
            name.erase(name.find_last_not_of(' ') + 1);
            if (!set.find_entry(name.c_str(), entry))
                continue;
            if (!entry || !entry->get_name())
                __builtin_trap();
            for (int f = 0; f < 2; ++f)
                if (Font2D* font = entry->font(f))
                    font->measure("A line of text, then more.", -1, 60, 1, 1.0f, nullptr, 0,
                                  nullptr, nullptr, 0);
        }
        Font2D* font = nullptr;
        set.find_font("FUZZ", font);
    });
    set.free();
    pool.free();
    texture_mgr.purge(0);
    return 0;
}
