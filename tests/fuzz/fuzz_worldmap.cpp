// The world map's readers, picked by the input's first byte: 0 the world
// description (as the world archive's .wor, loaded by the world, then its
// box tree queried), 1 a sector token script (the scene-sector pass, the
// check pass and the create pass), 2 the world array's saved form.
#include "FuzzSupport.h"

#include "ilib/ArchiveBytes.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "world/SectorScript.h"
#include "world/World.h"

#include <filesystem>
#include <string>

namespace {

void world_description(const std::string& text)
{
    static const bool folder =
        std::filesystem::create_directories(fuzz::root_dir() + "/MAP/FW") || true;
    (void)folder;
    const std::string archive =
        archive_bytes::reslx({{"FW.WOR", text}, {"FW.PFD", std::string(20, 0)}});
    fuzz::put("MAP/FW/FW_FW.res", reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
    World world;
    world.load(0, "FW", nullptr);
    int32_t count = 0;
    world.sectors_at(world.bounds, count);
    for (int32_t i = 1; i <= world.sector_count(); i++) {
        const Box3& b = world.get_sector(i)->box;
        const D3DVECTOR centre{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, 0.0f};
        WorldSector* s = nullptr;
        SceneSector* sc = nullptr;
        world.find_sector_at(s, sc, centre);
    }
}

void sector_script(const std::string& text)
{
    SectorScript script{-100, 100};
    SectorScriptHandler handler;
    for (int pass = 0; pass < 3; pass++) {
        Filetxt t;
        t.open_memory(text.data(), static_cast<int32_t>(text.size()));
        if (pass == 0)
            script.read_scene_sectors(t, handler);
        else
            script.run(t, pass - 1, handler);
    }
}

void saved_worlds(const uint8_t* data, size_t size)
{
    fuzz::put("worlds.sav", data, size);
    File f;
    f.open("worlds.sav", 0, 0);
    WorldArray worlds;
    worlds.load_saved(f);
    f.close();
    worlds.free_all();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    fuzz::guarded([&] {
        switch (data[0] % 3) {
        case 0:
            world_description(rest);
            break;
        case 1:
            sector_script(rest);
            break;
        default:
            saved_worlds(data + 1, size - 1);
            break;
        }
    });
    return 0;
}
