// The saved images of opinions as a saved game reads them: the input's first
// byte picks one opinion or the whole list, the rest is read through File.
// What loads is checked against its reader's limits, saved, loaded again
// and saved again: both saves must be the same bytes.
#include "FuzzSaved.h"
#include "FuzzSupport.h"

#include "firms/Opinion.h"

#include "ilib/File.h"

#include <string>

namespace {

void opinion_ok(const Opinion& o)
{
    must(o.type >= 1 && o.type <= Opinion::type_count);
    must(o.category == 'C' || o.category == 'N');
}

std::string saved_list(const std::string& path)
{
    {
        File f;
        f.create(path.c_str(), 0, 1);
        if (!OpinionList::save(f))
            std::abort();
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool loaded_list(const std::string& path)
{
    File f;
    f.open(path.c_str(), 0, 1);
    return OpinionList::load(f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const std::string path = fuzz::put("user/OPINIONS.SAV", data + 1, size - 1);
    fuzz::guarded([&] {
        if (data[0] % 2 == 0) {
            Opinion o{};
            if (!loaded(o, path))
                return;
            opinion_ok(o);
            const std::string first = saved(o, path + ".1");
            Opinion back{};
            if (!loaded(back, path + ".1") || saved(back, path + ".2") != first)
                std::abort();
            return;
        }
        if (!loaded_list(path)) {
            must(OpinionList::count() == 0);
            return;
        }
        for (int32_t n = 1; n <= OpinionList::count(); ++n)
            if (const Opinion* o = OpinionList::get(n)) {
                opinion_ok(*o);
                must(o->number == n);
            }
        const std::string first = saved_list(path + ".1");
        if (!loaded_list(path + ".1") || saved_list(path + ".2") != first)
            std::abort();
        OpinionList::clear();
    });
    return 0;
}
