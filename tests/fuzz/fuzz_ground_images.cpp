// The saved images of the grounds as a saved game reads them: the input's
// first byte picks the image (a pathway or a pool record with its parts, a
// pathway or a pool tile object, either tile list followed by its raster
// list, the place list, or a sector's road crossings over live ones), the
// rest is read through File in block mode. What loads is saved and read
// back (read_back).
#include "FuzzSaved.h"
#include "FuzzSupport.h"

#include "grounds/Pathway.h"
#include "grounds/Pathways.h"
#include "grounds/Place.h"
#include "grounds/Pool.h"
#include "grounds/PoolSys.h"
#include "grounds/RoadIntersect.h"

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
    read_back(*object, path, [] { return std::make_unique<T>(); });
}

struct Lists
{
    int save(File& f) const { return path_tile_list.save(f) && pathways.save(f); }
    int load(File& f) { return path_tile_list.load(f) && pathways.load(f); }
};

template <class Raster> void check_raster(Raster& p)
{
    must(int64_t(p.tiles.size()) == p.slots() && p.preview.size() == p.tiles.size());
    for (int i = 0; i < 6; ++i)
        must(p.stack_count[i] <= int32_t(p.stacks[i].size()));
    // Its entries name tile objects of no list here.
    p.forget_tiles();
}

template <class Raster> struct ForgetTiles
{
    void operator()(Raster* p) const
    {
        p->forget_tiles();
        delete p;
    }
};

template <class Raster> void raster_round_trip(const std::string& path)
{
    auto p = std::make_unique<Raster>();
    if (!loaded(*p, path))
        return;
    using Owned = std::unique_ptr<Raster, ForgetTiles<Raster>>;
    Owned back = read_back(*p, path, [] { return Owned(new Raster); });
    check_raster(*p);
    check_raster(*back);
}

struct PoolLists
{
    int save(File& f) const { return pool_tile_list.save(f) && pool_sys.save(f); }
    int load(File& f) { return pool_tile_list.load(f) && pool_sys.load(f); }
};

// The crossings a sector's map made: two of two phases, one of three.
struct Crossings
{
    static constexpr int32_t graph_links = 16;
    RoadIntersectList list;
    Crossings()
    {
        for (int32_t phases : {2, 2, 3}) {
            RoadIntersect& x = *list.get(list.add_new());
            x.crossing_id = x.index;
            x.phase_count = phases;
        }
    }
    int save(File& f) const { return list.save(f); }
    int load(File& f) { return list.load(f, graph_links); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1)
        return 0;
    const std::string path = fuzz::put("user/GROUNDS.SAV", data + 1, size - 1);
    fuzz::guarded([&] {
        switch (data[0] % 8) {
        case 0:
            raster_round_trip<Pathway>(path);
            break;
        case 3:
            raster_round_trip<Pool>(path);
            break;
        case 4:
            round_trip<PoolTileModel>(path, [](const PoolTileModel& t) {
                must(t.kind <= 5 && t.shape <= 6 && t.direction % 90 == 0);
            });
            break;
        case 5:
            round_trip<PoolLists>(path, [](const PoolLists&) {
                for (int32_t n = 1; n <= pool_sys.count(); ++n)
                    if (const Pool* p = pool_sys.get(n))
                        for (int32_t t : p->tiles)
                            must(t == 0 || pool_tile_list.get(t) != nullptr);
            });
            for (int32_t n = 1; n <= pool_tile_list.count(); ++n)
                if (PoolTileModel* t = pool_tile_list.get(n))
                    *t = PoolTileModel{};
            for (int32_t n = 1; n <= pool_sys.count(); ++n)
                if (Pool* p = pool_sys.get(n))
                    p->forget_tiles();
            pool_sys.free();
            pool_tile_list.clear();
            break;
        case 6:
            round_trip<PlaceList>(path, [](const PlaceList& list) {
                for (int32_t n = 1; n <= list.count(); ++n)
                    if (const Place* p = list.get(n))
                        must(p->kind <= 2 && p->name[Place::name_size] == 0 && p->number == n);
            });
            break;
        case 7:
            round_trip<Crossings>(path, [](const Crossings& c) {
                for (int32_t n = 1; n <= c.list.count(); ++n)
                    if (const RoadIntersect* x = c.list.get(n))
                        must(x->phase >= 0 && x->phase <= x->phase_count && x->switching <= 1);
            });
            break;
        case 1:
            round_trip<PathTileModel>(path, [](const PathTileModel& t) {
                must(t.kind <= 6 && t.shape <= 6 && t.variant <= 4);
            });
            break;
        case 2:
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
