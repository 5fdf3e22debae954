// The firm-file library's scan of its folder: a ".frm" and a ".lay" text
// (cut as fuzz::split cuts two parts) written as a pair, and the same ".frm"
// once more without its ".lay". The pair is listed exactly when its texts'
// headers read as the reader takes them from memory, with the same name,
// description and firm type; the lone ".frm" never is.
#include "FuzzFirmFile.h"
#include "FuzzSupport.h"

#include "en/UserFolder.h"
#include "firms/FirmFile.h"
#include "rooms/LayoutFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static bool ready = false;
    if (!ready) {
        std::filesystem::create_directories(fuzz::root_dir() + "/user/SAVE/FIRM");
        std::snprintf(user_folder, sizeof user_folder, "%s/user/", fuzz::root_dir().c_str());
        ready = true;
    }
    const fuzz::FirmFileTables tables;
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    fuzz::put("user/SAVE/FIRM/PAIR.lay", parts[0]);
    fuzz::put("user/SAVE/FIRM/PAIR.frm", parts[1]);
    fuzz::put("user/SAVE/FIRM/LONE.frm", parts[1]);
    fuzz::guarded([&] {
        FirmFile expected;
        expected.init();
        const bool frm_reads = expected.read_header_text(parts[1]);
        LayoutFile layouts;
        LayoutText lay(parts[0]);
        const bool lay_reads = layouts.read_header(lay);
        firm_file_library.init("SAVE\\FIRM\\", ".frm");
        if (firm_file_library.count() > 1)
            std::abort(); // the lone one has no layouts
        if (firm_file_library.count() == 0) {
            if (frm_reads && lay_reads)
                std::abort(); // a pair that reads was left out
            return;
        }
        const FirmFile* e = firm_file_library.get(1);
        if (!frm_reads || !std::strstr(e->path, "PAIR.frm") ||
            std::strcmp(e->name, expected.name) != 0 ||
            std::strcmp(e->description, expected.description) != 0 ||
            e->firm_type != expected.firm_type)
            std::abort();
    });
    firm_file_library.clear();
    fuzz::free_firm_file_world();
    return 0;
}
