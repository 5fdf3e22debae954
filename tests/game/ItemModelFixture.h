// What the item model tests share: a fresh folder with the tools' models
// under ITEM\DEMO\ (a box and the two-bone strip, whose animation file holds
// "default" and "Wave"), a null device with the file loader running, and
// an item table with its sub-tables held in memory, records added by hand.
#pragma once

#include "items/ItemTables.h"

#include "enfx/AnimRes.h"
#include "enfx/ModelRes.h"
#include "enfx/ResWait.h"

#include "en3d/SceneServices3d.h"
#include "ilib/AsyncFile.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace item_model_test {

// "default" runs 1000 ms, "Wave" 500 ms.
inline const char* strip_anims = "header 0 0\n"
                                 "bone 0 bip01\n"
                                 "bone 1 bip01 spine1\n"
                                 "child 0 1\n"
                                 "anim 0 0 1000 default\n"
                                 "anim 0 1000 1500 Wave\n"
                                 "key 0 0 0 0 1 0 0 0 0\n"
                                 "key 0 1500 0 0 1 0 0 0 0\n"
                                 "key 1 0 1 0 0 0 0 0 1\n"
                                 "key 1 1500 1 0 0 90 0 0 1\n";

inline std::vector<std::string> boxes;
inline int collect_box(const char* text, const char*, uint32_t style)
{
    boxes.emplace_back(text ? text : "");
    return plat::default_answer(style);
}

// The tools write the files once per test program; each test copies them.
inline const std::string& tool_files()
{
    static TempDir made;
    static const bool written = [] {
        const std::string base = made.path();
        std::filesystem::create_directories(base + "/ANIM");
        const std::string model = std::string(TAVRIN_MKPACK) + " model '" + base + "'";
        const std::string recipe = base + "/strip.txt";
        std::FILE* f = std::fopen(recipe.c_str(), "w");
        std::fputs(strip_anims, f);
        std::fclose(f);
        const std::string anim =
            std::string(TAVRIN_MKPACK) + " anim '" + recipe + "' '" + base + "/ANIM/STRIP'";
        return std::system(model.c_str()) == 0 && std::system(anim.c_str()) == 0;
    }();
    EXPECT_TRUE(written);
    static const std::string path = made.path();
    return path;
}

class ItemModelTest : public ::testing::Test
{
protected:
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    std::unique_ptr<NullSys3D> device;

    void SetUp() override
    {
        boxes.clear();
        plat::set_box_answer_hook(collect_box);
        const std::string from = tool_files();
        std::filesystem::create_directories("ITEM/DEMO/ANIM");
        for (const char* f :
             {"BOX.SMO", "STRIP.AM1", "STRIP.AM3", "ANIM/STRIP.AM2", "ANIM/STRIP.AM3"}) {
            std::filesystem::copy_file(from + "/" + f, std::string("ITEM/DEMO/") + f);
        }
        device = std::make_unique<NullSys3D>();
        ASSERT_TRUE(device->ok());
        async_io.mode = 0;
        async_io.init();
        scene_services_3d.bone_names_init();
        ObjectRes::create_registry();
        item_res.open();
        item_res.loaded = 1;
        item_res.item_type->loaded = 1;
        item_ml_res.loaded = 1;
    }
    void TearDown() override
    {
        item_res.unload();
        item_ml_res.unload();
        ObjectRes::destroy_registry();
        anim_res.free();
        model_res.free();
        scene_services_3d.bone_names_free();
        async_io.shutdown();
        async_io.mode = -1;
        device.reset();
        plat::set_box_answer_hook(nullptr);
    }

    // A definition showing a model of ITEM\DEMO\ (none for a null file);
    // extra levels as (model file, animation) pairs.
    int32_t add_def(const char* code, const char* model,
                    const std::vector<std::pair<const char*, const char*>>& levels = {},
                    int32_t item_number = 1)
    {
        auto* d = reinterpret_cast<ItemDef*>(item_res.append(nullptr, 0, 0));
        std::snprintf(d->head.name, sizeof d->head.name, "%s", code);
        d->item_number = item_number;
        d->lod_mask = ItemDef::lod_all;
        d->model_levels = static_cast<int32_t>(levels.size());
        const int32_t n = d->head.number;
        ItemDefParts& p = item_res.parts_for(n);
        p.model_folder = item_number < ItemDef::user_item_number ? "ITEM\\DEMO\\" : "USERDATA\\";
        p.model_file = model;
        for (size_t i = 0; i < levels.size(); ++i) {
            p.level_models[i] = levels[i].first;
            p.level_anims[i] = levels[i].second;
        }
        item_res.after_load_row(*d);
        return n;
    }
    static ItemDef& def(int32_t n) { return *item_res.row(n); }

    // A type row (its number is the type id) with a placement code and
    // optionally a model-list row of six variants.
    int32_t add_type(char placement, const char* variants = nullptr)
    {
        auto* t = reinterpret_cast<ItemTypeRow*>(item_res.item_type->append(nullptr, 0, 0));
        std::snprintf(t->head.name, sizeof t->head.name, "TYPE%d", t->head.number);
        t->placement = placement;
        if (variants) {
            auto* m = reinterpret_cast<ItemMlRow*>(item_ml_res.append(nullptr, 0, 0));
            std::snprintf(m->head.name, sizeof m->head.name, "%s", t->head.name);
            for (int i = 0; i < ItemMlRow::positions; ++i) {
                m->values[i] = static_cast<uint8_t>(variants[i] - '0');
            }
            t->model_list = static_cast<int16_t>(m->head.number);
        }
        return t->head.number;
    }

    static const ModelSlot& slot(int32_t entry) { return *model_res.get(entry); }
    static int32_t model_refs(int32_t entry) { return model_res.get(entry)->refs; }
    static int32_t anim_refs(int32_t entry) { return anim_res.get_slot(entry)->refs; }

    // Polls the definition's pending loads to their end.
    static void poll_until_ready(ItemDef& d, int32_t level)
    {
        for (int i = 0; i < 100000 && !d.model_ready(level); ++i) {
            res_wait::nap(1);
            d.poll_models();
        }
        ASSERT_TRUE(d.model_ready(level));
    }
};

} // namespace item_model_test
