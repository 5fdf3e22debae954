// A set file of the dialog store with the description file it may name
// ("in.dlg"), beside a set file that names it back ("back.set") and one that
// names itself ("self.set"). Whatever the set file names, directly or in a
// ring, the load ends; a file it names that is missing ends the input.
#include "FuzzSupport.h"

#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static const bool ready = [] {
        fuzz::put("back.set", std::string("set in.set\r\ndialog in.dlg\r\n"));
        fuzz::put("self.set", std::string("set SELF.SET\r\nset back.set\r\n"));
        return true;
    }();
    (void)ready;
    const std::vector<std::string> parts = fuzz::split(data, size, 2);
    fuzz::put("in.set", parts[0]);
    fuzz::put("in.dlg", parts[1]);
    fuzz::guarded([&] {
        DialogResSets sets;
        if (!sets.load("in.set"))
            __builtin_trap();
        for (uint32_t i = 0; i < sets.desc_count(); ++i) {
            DialogDesc* found = nullptr;
            if (!sets.find_desc(sets.desc_at(i)->name, found))
                __builtin_trap();
        }
    });
    return 0;
}
