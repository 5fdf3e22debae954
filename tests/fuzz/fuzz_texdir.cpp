// An archive of images in a registered texture folder: indexed by the
// texture directory, then every member it took found by name and read.
#include "FuzzSupport.h"

#include "en3d/TexDir.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("TEXTURES/FUZZ.RES", data, size);
    fuzz::guarded([] {
        TexDir dir;
        dir.init();
        dir.add_extension(".DDS");
        dir.add_extension(".TGA");
        dir.add_extension(".BMP");
        dir.add_extension(".JPG");
        dir.add_folder("TEXTURES", true, nullptr, false);
        dir.rescan(true);
        std::vector<std::string> names;
        for (const TexDir::Group& g : dir.groups)
            for (const TexDir::NameEntry& e : g.members)
                names.emplace_back(e.name);
        for (const std::string& name : names) {
            int32_t member = 0;
            Reslx* archive = nullptr;
            if (dir.find(name.c_str(), &member, &archive, false) && archive)
                archive->read_entry(member);
        }
        dir.find("NONE", nullptr, nullptr, true);
        dir.free();
    });
    return 0;
}
