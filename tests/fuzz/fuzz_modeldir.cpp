// A model folder's archive: indexed by the model directory, then paths of
// its members and of made-up names looked up and read back.
#include "FuzzSupport.h"

#include "enfx/ModelDir.h"

#include "ilib/Reslx.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    std::filesystem::create_directories(fuzz::root_dir() + "/anim");
    fuzz::put("anim/fuzz.res", data, size);
    fuzz::guarded([&] {
        model_dir.init();
        model_dir.add("anim", 1);
        model_dir.reset_flags(true);
        for (const auto& f : model_dir.files()) {
            for (const char* ext : {".SMO", ".AM1", ".AM2", ".AM3", ".AMT", ".SPR", ""}) {
                const std::string path = f.key + ext;
                if (const ModelDirEntry* e = model_dir.find(path.c_str())) {
                    for (int k = 0; k < ModelDirEntry::kinds; ++k) {
                        if (Reslx* a = model_dir.get_entry(e->archive[k])) {
                            a->read_entry(e->member[k]);
                        }
                    }
                }
            }
        }
        model_dir.find("anim\\");
        model_dir.find("");
        model_dir.free();
    });
    return 0;
}
