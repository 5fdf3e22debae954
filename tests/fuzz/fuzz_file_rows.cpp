// The file screens' rows: a saved game's header, a layout file's header and
// a firm file's header read from the file's bytes, then filled into a row's
// texts (names, paths, ratings, kinds, types and times are the file's); the
// first 24 bytes also give a saving time, a rating, room kinds, a firm type
// and a layout count of any value, the extremes among them. The layout file
// is then loaded layout by layout into a firm, every question answered both
// ways, as the load screen steps through it.
#include "FuzzSupport.h"

#include "en/UserFolder.h"
#include "firms/Firm.h"
#include "firms/FirmFile.h"
#include "firms/FirmList.h"
#include "ilib/File.h"
#include "rooms/LayoutLibrary.h"
#include "savegame/GameFile.h"
#include "screens/i_filescreen.h"
#include "screens/i_loadfirmmenu.h"
#include "screens/i_loadgamemenu.h"
#include "screens/i_loadlayoutmenu.h"

#include <cstring>
#include <filesystem>

namespace {

int32_t word(const uint8_t* data, size_t at)
{
    int32_t v = 0;
    std::memcpy(&v, data + at, sizeof v);
    return v;
}

// Steps through the library's first file as the load screen does, taking
// Yes or No by the bits of the input; a bounded number of answers.
void load_steps(int32_t firm, uint32_t answers)
{
    LoadLayoutMenu m;
    m.firm = firm;
    m.selected = 1;
    m.start_load();
    for (int i = 0; i < 64 && m.position > 0; ++i) {
        const bool yes = (answers >> (i % 32)) & 1u;
        const uint8_t what = m.pending;
        m.pending = 0;
        if (!yes || what == LoadLayoutMenu::pending_no_money) {
            ++m.position;
            m.load_step(0);
        } else {
            m.load_step(what == LoadLayoutMenu::pending_exists         ? 1
                        : what == LoadLayoutMenu::pending_locked_items ? 2
                                                                       : 3);
        }
    }
    m.release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static int32_t firm = 0;
    if (firm == 0) {
        std::snprintf(user_folder, sizeof user_folder, "%s/user/", fuzz::root_dir().c_str());
        std::filesystem::create_directories(fuzz::root_dir() + "/user/SAVE/LAYOUT");
        std::filesystem::create_directories(fuzz::root_dir() + "/user/SAVE/FIRM");
        layout_library.start("SAVE\\LAYOUT\\", ".lay");
        firm = firm_list.append(new Firm());
    }
    const std::string path = fuzz::put("user/ROWS.SAV", data, size);
    fuzz::guarded([&] {
        GameFile e;
        File f;
        if (f.try_open(path.c_str(), 1) && e.peek(f)) {
            GameRowTexts t;
            game_row_texts(e, t);
        }
        if (size >= 12) {
            uint64_t time = 0;
            float rating = 0;
            std::memcpy(&time, data, sizeof time);
            std::memcpy(&rating, data + 8, sizeof rating);
            char day[96], clock[32];
            file_time_texts(time, day, sizeof day, clock, sizeof clock);
            GameFile raw;
            raw.save_time = time;
            raw.rating = rating;
            raw.game_day = static_cast<int32_t>(time >> 32);
            raw.campaign_chapter = static_cast<int32_t>(time);
            std::memcpy(raw.name, data, size < sizeof raw.name ? size : sizeof raw.name);
            GameRowTexts t;
            game_row_texts(raw, t);
        }
    });
    fuzz::guarded([&] {
        const std::string text(reinterpret_cast<const char*>(data), size);
        LayoutFile lay;
        LayoutText lines{text};
        if (lay.read_header(lines)) {
            LayoutRowTexts t;
            layout_row_texts(lay, false, t);
            layout_row_texts(lay, true, t);
        }
        FirmFile frm;
        if (frm.read_header_text(text)) {
            FirmRowTexts t;
            firm_row_texts(frm, t);
        }
        if (size >= 24) {
            LayoutFile raw;
            uint64_t time = 0;
            std::memcpy(&time, data, sizeof time);
            raw.time = time;
            raw.layout_type = word(data, 8);
            raw.kinds = {word(data, 12), word(data, 16)};
            raw.count = word(data, 20);
            raw.firm_style = word(data, 8) ^ word(data, 20);
            std::memcpy(raw.name, data, std::min(size, sizeof raw.name - 1));
            LayoutRowTexts t;
            layout_row_texts(raw, false, t);
            layout_row_texts(raw, true, t);
            FirmFile raw_firm;
            raw_firm.firm_type = word(data, 12);
            raw_firm.time = static_cast<int64_t>(time);
            std::memcpy(raw_firm.description, data,
                        std::min(size, sizeof raw_firm.description - 1));
            FirmRowTexts ft;
            firm_row_texts(raw_firm, ft);
        }
    });
    fuzz::guarded([&] {
        fuzz::put("user/SAVE/LAYOUT/FUZZ_001.lay", data, size);
        layout_library.scan("SAVE\\LAYOUT\\", ".lay");
        if (layout_library.count() > 0)
            load_steps(firm, size >= 4 ? static_cast<uint32_t>(word(data, 0)) : 0u);
        // The loads leave no layouts behind for the next input.
        if (Firm* f = firm_list.get(firm))
            for (int32_t n = f->layout_count(); n >= 1; --n)
                f->remove_layout(f->layout_number(n));
    });
    return 0;
}
