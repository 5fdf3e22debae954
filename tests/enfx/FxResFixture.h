// What the model and animation resource tests share: a fresh folder made
// current, a standard set written from the tables a test gives, sound and
// model-type look-ups answered from maps, the effects' supplier installed,
// and the error boxes' texts collected.
#pragma once

#include "enfx/AnimRes.h"
#include "enfx/AnimScr.h"
#include "enfx/EffectServicesFx.h"
#include "enfx/ModelDir.h"
#include "enfx/ModelRes.h"

#include "en/services/SoundServices_null.h"
#include "en/services/TableServices.h"
#include "ilib/ArchiveBytes.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"
#include "support/TempDir.h"
#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fxres_test {

inline std::string pad(const std::string& s, size_t width)
{
    std::string r = s.substr(0, width);
    r.resize(width, ' ');
    return r;
}

struct SetTable
{
    std::string name;
    int width;
    std::vector<std::string> rows;
};

// Error boxes shown while the collector is installed.
inline std::vector<std::string> boxes;
inline int collect_box(const char* text, const char*, uint32_t style)
{
    boxes.emplace_back(text ? text : "");
    return plat::default_answer(style);
}

// Whether some box so far contains the text.
inline bool boxed(const std::string& part)
{
    for (const std::string& b : boxes) {
        if (b.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class Sounds final : public NullSoundServices
{
public:
    std::map<std::string, int16_t> rows;
    int16_t sound_find(const char* name) override
    {
        const auto it = rows.find(name);
        return it == rows.end() ? int16_t(-1) : it->second;
    }
    bool sound_is_ts_name(const char* name) override
    {
        return Misc::compare_nocase_n(name, "TS_", 3) == 0;
    }
};

// Only the model types answer; the rest of the tables are absent.
class ModelTypes final : public TableServices
{
public:
    std::map<std::string, int32_t> types;
    void create_registry() override {}
    void register_unit_animations(int) override {}
    void load_level(int) override {}
    void unload() override {}
    int32_t texture_count() override { return 0; }
    int32_t texture_kind(int32_t) override { return -1; }
    int32_t room_type_count() override { return 0; }
    int32_t find_unit_animation(const char* name) override
    {
        for (const auto& [n, v] : types) {
            if (Misc::compare_nocase(n.c_str(), name) == 0) {
                return v;
            }
        }
        return 0;
    }
    int32_t game_music_count() override { return 0; }
    const GameMusicRecord* game_music_record(int32_t) override { return nullptr; }
};

class FxResTest : public ::testing::Test
{
protected:
    TempDir dir;
    ScopedChdir in_dir{dir.path()};
    Sounds sounds;
    ModelTypes model_types;

    int32_t (*effect_by_name)(const char*) = ModelRes::effect_by_name;

    void SetUp() override
    {
        boxes.clear();
        plat::set_box_answer_hook(collect_box);
        install_sound_services(&sounds);
        install_table_services(&model_types);
        install_effect_services(&effect_services_fx);
    }
    void TearDown() override
    {
        anim_res.free();
        anim_scr.free();
        model_res.free();
        model_dir.free();
        ModelRes::effect_by_name = effect_by_name;
        gameset.free();
        install_effect_services(nullptr);
        install_table_services(nullptr);
        install_sound_services(nullptr);
        plat::set_box_answer_hook(nullptr);
    }

    // The standard set with these tables (each one column of its width),
    // opened as the game opens it; ANIMATE, MODEL and MORPH are there empty
    // unless given.
    void write_set(std::vector<SetTable> tables)
    {
        for (const char* t : {"ANIMATE", "MODEL", "MORPH"}) {
            bool given = false;
            for (const SetTable& s : tables) {
                given = given || s.name == t;
            }
            if (!given) {
                tables.push_back({t, 128, {}});
            }
        }
        archive_bytes::Entries entries = {
            {"HEADER",
             archive_bytes::db({{"NAME", 'C', 8, 0}, {"DESC", 'C', 60, 0}}, {pad("STD", 68)})}};
        for (const SetTable& t : tables) {
            entries.push_back({t.name, archive_bytes::db({{"ROW", 'C', t.width, 0}}, t.rows)});
        }
        std::filesystem::create_directories("RESOURCE");
        std::ofstream("RESOURCE/STD.SET", std::ios::binary) << archive_bytes::resx(entries);
        gameset.free();
        gameset.init();
        ASSERT_EQ(gameset.open_set(gameset.find_set("STD")), 1);
    }
};

} // namespace fxres_test
