// The saved images of the grounds as a saved game reads them: the input's
// first byte picks the image (a pathway record with its parts, a pathway
// tile object, or the tile list followed by the pathway list), the rest is
// read through File in block mode. What loads is saved, loaded again and
// saved again: both saves must be the same bytes.
#include "FuzzSaved.h"
#include "FuzzSupport.h"

#include "grounds/Pathway.h"
#include "grounds/Pathways.h"

#include "ilib/File.h"

#include <memory>
#include <string>

namespace {

template <class T, class Check> void round_trip(const std::string& path, Check check)
{
    auto object = std::make_unique<T>();
    if (!loaded(*object, path))
        return;
    check(*object);
    const std::string first = saved(*object, path + ".1");
    auto back = std::make_unique<T>();
    if (!loaded(*back, path + ".1"))
        std::abort(); // our own save did not read again
    if (saved(*back, path + ".2") != first)
        std::abort();
}

struct Lists
{
    int save(File& f) const { return path_tile_list.save(f) && pathways.save(f); }
    int load(File& f) { return path_tile_list.load(f) && pathways.load(f); }
};

void check_pathway(Pathway& p)
{
    must(int64_t(p.tiles.size()) == p.slots() && p.preview.size() == p.tiles.size());
    for (int i = 0; i < 6; ++i)
        must(p.stack_count[i] <= int32_t(p.stacks[i].size()));
    // Its entries name tile objects of no list here.
    p.forget_tiles();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const std::string path = fuzz::put("user/GROUNDS.SAV", data + 1, size - 1);
    fuzz::guarded([&] {
        switch (data[0] % 3) {
        case 0: {
            auto p = std::make_unique<Pathway>();
            if (!loaded(*p, path))
                break;
            const std::string first = saved(*p, path + ".1");
            auto back = std::make_unique<Pathway>();
            if (!loaded(*back, path + ".1") || saved(*back, path + ".2") != first)
                std::abort();
            check_pathway(*p);
            check_pathway(*back);
            break;
        }
        case 1:
            round_trip<PathTileModel>(path, [](const PathTileModel& t) {
                must(t.kind <= 6 && t.shape <= 6 && t.variant <= 4);
            });
            break;
        default:
            round_trip<Lists>(path, [](const Lists&) {
                for (int32_t n = 1; n <= pathways.count(); ++n)
                    if (const Pathway* p = pathways.get(n))
                        for (int32_t t : p->tiles)
                            must(t == 0 || path_tile_list.get(t) != nullptr);
            });
            // The tile objects name items of no list here.
            for (int32_t n = 1; n <= path_tile_list.count(); ++n)
                if (PathTileModel* t = path_tile_list.get(n))
                    *t = PathTileModel{};
            pathways.free();
            path_tile_list.clear();
            break;
        }
    });
    return 0;
}
