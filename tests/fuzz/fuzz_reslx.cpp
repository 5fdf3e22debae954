// The indexed archive ("RESOURCE\*.RES"), opened from the install folder.
#include "FuzzArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("RESOURCE/FUZZ.RES", data, size);
    fuzz::guarded([] { fuzz::walk_archive<Reslx>("RESOURCE\\FUZZ.RES"); });
    return 0;
}
