// The saved images of opinions and performances as a saved game reads them:
// the input's first byte picks one opinion, the opinion list, one
// performance or the performance list; the rest is read through File.
// What loads is checked against its reader's limits and saved: an opinion's
// save loads and saves again to the same bytes, a performance's is read
// back (read_back).
#include "FuzzSaved.h"
#include "FuzzSupport.h"

#include "firms/Opinion.h"
#include "firms/Performance.h"

#include "ilib/File.h"

#include <map>
#include <memory>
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

// Three groups for the performances to name.
void lend_groups()
{
    static PerfGRecord groups[3] = {};
    for (int32_t n = 1; n <= 3; ++n)
        groups[n - 1].head.number = static_cast<uint16_t>(n);
    perf_g_res.records = reinterpret_cast<uint8_t*>(groups);
    perf_g_res.count = 3;
}

void performance_ok(const PerformanceG& p)
{
    must(p.group >= 1 && p.group <= perf_g_res.count);
    must(p.start >= 540.0f && p.start <= 1440.0f && p.end >= 540.0f && p.end <= 1440.0f);
    must(p.music_channel == 0);
}

// The performance list, loaded into from empty.
struct Performances
{
    int save(File& f) const { return performance_list.save(f); }
    int load(File& f)
    {
        performance_list.clear();
        return performance_list.load(f);
    }
};

void performance_steps(uint8_t pick, const std::string& path)
{
    if (pick == 2) {
        PerformanceG p;
        if (!loaded(p, path))
            return;
        performance_ok(p);
        read_back(p, path, [] { return std::make_unique<PerformanceG>(); });
        return;
    }
    if (Performances list; loaded(list, path)) {
        for (int32_t n = 1; n <= performance_list.count(); ++n)
            if (const PerformanceG* p = performance_list.get(n)) {
                performance_ok(*p);
                must(p->number == n);
            }
        read_back(list, path, [] { return std::make_unique<Performances>(); });
    }
    performance_list.clear();
}

void performance_input(uint8_t pick, const std::string& path)
{
    // The table must not free the lent rows at exit, however the run ends.
    struct Lent
    {
        Lent() { lend_groups(); }
        ~Lent()
        {
            perf_g_res.records = nullptr;
            perf_g_res.count = 0;
        }
    } lent;
    performance_steps(pick, path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const std::string path = fuzz::put("user/OPINIONS.SAV", data + 1, size - 1);
    fuzz::guarded([&] {
        if (data[0] % 4 >= 2) {
            performance_input(static_cast<uint8_t>(data[0] % 4), path);
            return;
        }
        if (data[0] % 4 == 0) {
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
        // What a layout counts by type and by category is what the list holds.
        std::map<std::pair<int32_t, int32_t>, int32_t> walked;
        for (int32_t n = 1; n <= OpinionList::count(); ++n)
            if (const Opinion* o = OpinionList::get(n)) {
                ++walked[{o->layout, o->type}];
                ++walked[{o->layout, o->category}];
            }
        for (const auto& [key, count] : walked)
            must(OpinionList::count_about(key.first, key.second) == count);
        const std::string first = saved_list(path + ".1");
        if (!loaded_list(path + ".1") || saved_list(path + ".2") != first)
            std::abort();
        OpinionList::clear();
    });
    return 0;
}
