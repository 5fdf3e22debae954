// A saved array read back through File as the game reads one (a Dynarr,
// then a Dynarrb with its free list), then changed the way the game goes on
// using it: adds, inserts and removes.
#include "FuzzSupport.h"

#include "ilib/Dynarr.h"
#include "ilib/Dynarrb.h"
#include "ilib/File.h"

#include <cstring>

namespace {

// The element size the array was made with: the one the header names when it
// is a plausible record size, so that the load is not refused at once.
uint32_t element_size_of(const uint8_t* data, size_t size)
{
    int32_t es = 0;
    if (size >= 20)
        std::memcpy(&es, data + 16, 4);
    return es >= 1 && es <= 1024 ? uint32_t(es) : 16u;
}

template <class Array> void go_on(Array& a)
{
    for (int32_t i = 1; i <= a.count() && i < 64; ++i)
        a.element(i);
    a.add(nullptr);
    a.add_blank(2);
    a.remove(1);
    a.remove(-1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    fuzz::put("user/FUZZ.DAT", data, size);
    const std::string path = fuzz::root_dir() + "/user/FUZZ.DAT";
    const uint32_t es = element_size_of(data, size);
    fuzz::guarded([&] {
        File f;
        f.open(path.c_str(), 0, 0);
        Dynarr a(es, 10);
        if (a.load(f)) {
            go_on(a);
            a.insert_at(1, nullptr);
        }
    });
    fuzz::guarded([&] {
        File f;
        f.open(path.c_str(), 0, 0);
        Dynarrb b(es, 10, 0);
        if (b.load(f))
            go_on(b);
    });
    return 0;
}
