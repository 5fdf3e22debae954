// A sector's ground files, chosen by the first byte: 0 a grid (".gri"), 1 a
// layered grid (".gr2"), both read at the size their header claims (at most
// 48 cells a side) and built into terrain planes when read; 2 a plane cache,
// read into two scene sectors.
#include "FuzzSupport.h"

#include "en3d/SceneSector.h"
#include "ilib/Filemem.h"
#include "world/PlaneCache.h"
#include "world/SectorGrid.h"
#include "world/TerrainPlane.h"

#include <algorithm>
#include <cstring>

namespace {

int32_t le32_at(const uint8_t* data, size_t size, size_t at)
{
    if (at + 4 > size) {
        return 0;
    }
    int32_t v;
    std::memcpy(&v, data + at, 4);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size < 1) {
        return 0;
    }
    const int kind = data[0] % 3;
    const uint8_t* body = data + 1;
    const size_t n = size - 1;
    fuzz::guarded([&] {
        SceneSector ground_scene, road_scene;
        ground_scene.box = {{0.0f, 0.0f, -600.0f}, {8192.0f, 8192.0f, 6000.0f}};
        road_scene.box = ground_scene.box;
        GroundSite site;
        site.world_name = "FUZZW";
        site.sector_name = "S00";
        site.cell_size = 128;
        site.scene_sectors = {{&ground_scene, "Ground"}, {&road_scene, "Road"}};
        SectorGround ground;
        if (kind == 2) {
            const std::string path = fuzz::put("S00.pln", body, n);
            plane_cache::read(path.c_str(), site);
            return;
        }
        size_t head = 0;
        if (kind == 1 && n >= 2) {
            head = std::max<size_t>(10, size_t(body[0] | body[1] << 8));
        }
        site.rows = int16_t(std::clamp(le32_at(body, n, head), 0, 48));
        site.columns = int16_t(std::clamp(le32_at(body, n, head + 4), 0, 48));
        ground.load.prepare(site.rows, site.columns, kind == 1);
        Filemem file;
        file.attach_memory(body, int32_t(n), 0, 0);
        const int ok = kind == 1 ? ground.read_layered_grid(file, site, ground.load)
                                 : ground.read_grid(file, site, ground.load);
        if (ok) {
            terrain::build_terrain(site, ground, ground.load, nullptr);
            ground.ground_texture_at(site, 100.0f, 100.0f);
        }
    });
    return 0;
}
