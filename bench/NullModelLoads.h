// Models read for a benchmark on the null device: a temporary folder as
// the current one, the asynchronous reader, the bone names and the table
// registry; everything is taken back at the end, after the owner's own
// tear-down.
#pragma once

#include "en3d/SceneServices3d.h"
#include "enfx/AnimRes.h"
#include "enfx/ModelRes.h"
#include "ilib/AsyncFile.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"
#include "tables/ObjectRes.h"

#include <cstdio>
#include <filesystem>
#include <string>

class NullModelLoads
{
public:
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    NullSys3D device;

    NullModelLoads()
    {
        async_io.mode = 0;
        async_io.init();
        scene_services_3d.bone_names_init();
        ObjectRes::create_registry();
    }
    ~NullModelLoads()
    {
        ObjectRes::destroy_registry();
        anim_res.free();
        model_res.free();
        scene_services_3d.bone_names_free();
        async_io.shutdown();
        async_io.mode = -1;
    }
    NullModelLoads(const NullModelLoads&) = delete;
    NullModelLoads& operator=(const NullModelLoads&) = delete;

    // A file of the demo pack (its path inside the pack) copied to a path
    // of the current folder, whose folders are made.
    static void from_pack(const std::string& member, const std::string& to)
    {
        const std::filesystem::path target(to);
        if (target.has_parent_path())
            std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::string(TAVRIN_DEMO_PACK_DIR) + "/" + member, target);
    }
    // An item definition appended to the open item table whose model is
    // the file of the folder; its number.
    static int32_t item_def(const char* name, const char* folder, const char* file)
    {
        auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d->head.name, sizeof d->head.name, "%s", name);
        d->item_number = d->head.number;
        d->lod_mask = ItemDef::lod_all;
        ItemDefParts& p = item_res.parts_for(d->head.number);
        p.model_folder = folder;
        p.model_file = file;
        item_res.after_load_row(*d);
        return d->head.number;
    }
};
