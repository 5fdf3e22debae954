/*
 * Parses a sector's token script and passes its records to a handler. The scene-sector pass and
 * the run passes scan the text separately, each acting on its own keywords and letting other
 * tokens go by. Neither rewinds the text, so the caller must place the cursor before a pass. On a
 * keyword the matching reader fills a fresh record, and the handler gets it before scanning goes
 * on. The readers work by position from just behind the keyword, so the order of their reads is
 * the file format.
 */
#include "world/SectorScript.h"

#include "ilib/Degrees.h"
#include "services/ScreenServices.h"
#include "world/WorldArchive.h"

#include "ensound/GameMusic.h"
#include "ilib/Filetxt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using namespace map_text;

bool LightRecord::in_main_scene() const
{
    return equals(scene_sector, "Main scene");
}

bool WaterRecord::has_sound() const
{
    return !equals(sound, "none");
}

void WaterRecord::box(D3DVECTOR& min, D3DVECTOR& max) const
{
    min = {centre.x - size_x / 2.0f, centre.y - size_y / 2.0f, centre.z};
    max = {centre.x + size_x / 2.0f, centre.y + size_y / 2.0f, centre.z};
}

namespace {

// One token, then a line.
void token_line(Filetxt& text, char* out, int32_t n, bool trimmed)
{
    key_line(text, out, n, trimmed);
}

// The loading screen's share of a run: lo + (hi - lo) x consumed / length,
// shown only when it has grown by more than 1.
class RunProgress
{
public:
    explicit RunProgress(const Filetxt& text) : text_(text)
    {
        open_ = screen_services().loading_get_range(lo_, hi_);
        last_ = lo_;
        start_ = text.cursor ? text.cursor - text.text : 0;
    }
    void step()
    {
        if (!open_ || text_.length <= 0)
            return;
        // A null cursor counts as the end of the text. In a range of 20 to 60 with a length of
        // 1000 and a start of 0, offset 30 gives 21, which is not shown, and offset 50 gives 22,
        // which is.
        const int64_t at = text_.cursor ? text_.cursor - text_.text : text_.length;
        const int64_t p = lo_ + int64_t(hi_ - lo_) * (at - start_) / text_.length;
        if (p > last_ + 1) {
            last_ = static_cast<int32_t>(p);
            screen_services().loading_set_percent(last_, 0);
        }
    }

private:
    const Filetxt& text_;
    bool open_ = false;
    int32_t lo_ = 0, hi_ = 0, last_ = 0;
    int64_t start_ = 0;
};

// A file value moved by the origin, held inside the int32 range.
int32_t plus_origin(int32_t v, int32_t origin)
{
    // Added in 64 bits, since overflow of a signed 32-bit sum is undefined: 2147483000 plus 1000
    // would pass the limit and is held at 2147483647.
    const int64_t r = int64_t(v) + origin;
    return static_cast<int32_t>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

} // namespace

SectorScriptHeader SectorScript::read_scene_sectors(Filetxt& text,
                                                    SectorScriptHandler& handler) const
{
    SectorScriptHeader header;
    char ignored[256];
    skip(text, 3);
    line(text, ignored, 255);
    header.rows = to_int(ignored);
    skip(text, 1);
    line(text, ignored, 255);
    header.columns = to_int(ignored);
    skip(text, 1);
    line(text, ignored, 255);
    header.block_size = to_int(ignored);
    skip(text, 1);
    line(text, ignored, 255);
    skip(text, 1);
    handler.on_header(header);
    while (const char* t = text.token(1)) {
        if (equals(t, "CreateSceneSector")) {
            SceneSectorRecord r;
            read_scene_sector(text, r);
            handler.on_scene_sector(r);
        }
    }
    return header;
}

SectorScriptHeader SectorScript::run(Filetxt& text, int32_t create,
                                     SectorScriptHandler& handler) const
{
    SectorScriptHeader header;
    // Built before the header is read, so the header's tokens count towards the share shown.
    RunProgress progress(text);
    // With create 0 the header's tokens are left to the scan below, and the returned rows and
    // columns stay 0. The block size stays 0 either way.
    if (create) {
        char value[256];
        skip(text, 3);
        line(text, value, 255);
        header.rows = to_int(value);
        skip(text, 1);
        line(text, value, 255);
        header.columns = to_int(value);
        skip(text, 1);
    }
    while (const char* t = text.token(1)) {
        if (equals(t, "CreateLight")) {
            LightRecord r;
            read_light(text, r);
            handler.on_light(r, create);
        } else if (equals(t, "CreateObject")) {
            ObjectRecord r;
            read_object(text, r);
            handler.on_object(r, create);
        } else if (equals(t, "CreateWater")) {
            WaterRecord r;
            read_water(text, r);
            handler.on_water(r, create);
        } else if (equals(t, "CreateParticle")) {
            ParticleRecord r;
            read_particle(text, r);
            handler.on_particle(r, create);
        }
        // Done once per token taken by this loop; the tokens inside a record are consumed by its
        // reader, so a whole record counts as one step.
        game_music.update();
        progress.step();
    }
    handler.on_run_end(create);
    return header;
}

void SectorScript::read_scene_sector(Filetxt& text, SceneSectorRecord& out) const
{
    char ignored[256];
    out = SceneSectorRecord{};
    skip(text, 2);
    line(text, out.name, SceneSectorRecord::name_size, true);
    // One read per statement fixes the order, min before max and x before y; as arguments of a
    // single call their order would be unspecified.
    out.min_x = plus_origin(pair_int(text), origin_x);
    out.max_x = plus_origin(pair_int(text), origin_x);
    out.min_y = plus_origin(pair_int(text), origin_y);
    out.max_y = plus_origin(pair_int(text), origin_y);
    skip(text, 4); // the z pairs: the scene sector spans -600..6000
    for (int i = 0; i < 6; i++)
        line(text, ignored, 255);
}

void SectorScript::read_light(Filetxt& text, LightRecord& out) const
{
    char ignored[256];
    out = LightRecord{};
    skip(text, 2);
    line(text, out.scene_sector, LightRecord::name_size, true);
    line(text, ignored, 255);
    out.kind = pair_int(text);
    for (uint8_t& c : out.colour)
        c = static_cast<uint8_t>(pair_int(text));
    out.heading = angle(text, "HD");
    out.pitch = angle(text, "VD");
    out.position.x = pair_float(text) + static_cast<float>(origin_x);
    out.position.y = pair_float(text) + static_cast<float>(origin_y);
    out.position.z = pair_float(text);
    for (float& a : out.attenuation)
        a = pair_float(text);
    out.range = pair_float(text);
    token_line(text, out.attenuation_kind, LightRecord::name_size, true);
    // The remaining keys are optional and may come in any order; an absent one leaves its default
    // of 0 and a repeated one overwrites. The closing brace ends the loop, which keeps it from
    // running on into the next record.
    while (const char* t = text.token(1)) {
        if (std::strcmp(t, "}") == 0)
            break;
        if (equals(t, "Group"))
            out.group = value_int(text);
        else if (equals(t, "ModifyRate"))
            out.modify_rate = value_float(text);
        else if (equals(t, "ModifyRange"))
            out.modify_range = value_float(text);
    }
}

void SectorScript::read_object(Filetxt& text, ObjectRecord& out) const
{
    char ignored[256];
    out = ObjectRecord{};
    skip(text, 2);
    line(text, ignored, ObjectRecord::short_size, true);
    token_line(text, out.texture_control, ObjectRecord::short_size, true);
    token_line(text, out.suffix, ObjectRecord::short_size, true);
    token_line(text, out.name, ObjectRecord::name_size, true);
    // The suffix comes before the name in the file but goes last in the type name: oak and _a give
    // oak_a. The buffer holds both at full length, so nothing is cut.
    std::snprintf(out.type_name, sizeof out.type_name, "%s%s", out.name, out.suffix);
    out.position.x = pair_float(text) + static_cast<float>(origin_x);
    out.position.y = pair_float(text) + static_cast<float>(origin_y);
    out.position.z = pair_float(text);
    out.heading = angle(text, "HD");
    // An optional pitch, then an optional roll, before the extents' key.
    const char* key = text.token(1);
    // The key is already taken from the text. If it starts neither a pitch nor a roll, it is
    // itself the extents' key, which is why the first extent is read as a bare value below and the
    // other two as pairs. VD is in degrees and V in radians: VD 90 gives about 1.571, V 1.5 stays
    // 1.5.
    if (key && (equals(key, "V") || equals(key, "VD"))) {
        const bool deg = equals(key, "VD");
        const float v = value_float(text);
        out.pitch = deg ? v * radians_per_degree : v;
        key = text.token(1);
    }
    if (key && (equals(key, "R") || equals(key, "RD"))) {
        const bool deg = equals(key, "RD");
        const float v = value_float(text);
        out.roll = deg ? v * radians_per_degree : v;
        text.token(1); // the extents' key
    }
    out.extents[0] = value_int(text);
    out.extents[1] = pair_int(text);
    out.extents[2] = pair_int(text);
    token_line(text, ignored, 64, true);
    key = text.token(1);
    // Remembered because the token decides how much follows: with TreasureLevel there is one more
    // token to skip before the optional keys.
    const bool treasure = key && equals(key, "TreasureLevel");
    line(text, ignored, 64);
    skip(text, treasure ? 2 : 1);
    while (const char* t = text.token(1)) {
        if (std::strcmp(t, "}") == 0)
            break;
        if (equals(t, "Scale")) {
            out.scale = value_float(text);
            out.scale_count++;
        } else if (equals(t, "InitState") || equals(t, "FinalState")) {
            // The state's value is dropped here so that it can't be taken for a key or the closing
            // brace.
            text.skip_token();
        }
    }
}

void SectorScript::read_water(Filetxt& text, WaterRecord& out)
{
    char ignored[256];
    out = WaterRecord{};
    skip(text, 2);
    line(text, ignored, 64, true);
    // The file gives the second texture before the first, so these two reads can't be swapped.
    token_line(text, out.second_texture, WaterRecord::texture_size_chars, true);
    token_line(text, out.sound, WaterRecord::sound_size, true);
    out.centre.x = pair_float(text);
    out.centre.y = pair_float(text);
    out.centre.z = pair_float(text);
    pair_int(text);
    out.texture_size = pair_int(text);
    token_line(text, out.first_texture, WaterRecord::texture_size_chars, true);
    pair_int(text);
    out.kind = pair_int(text) != 0 ? 1 : 0;
    out.size_x = pair_float(text);
    out.size_y = pair_float(text);
    token_line(text, out.wave_table[0], WaterRecord::wave_size, true);
    token_line(text, out.wave_table[1], WaterRecord::wave_size, true);
    line(text, ignored, 255);
}

// Position is handed on as read; being static, the reader has no origin to add.
void SectorScript::read_particle(Filetxt& text, ParticleRecord& out)
{
    char ignored[256];
    out = ParticleRecord{};
    skip(text, 2);
    line(text, out.name, ParticleRecord::name_size, true);
    out.position.x = pair_float(text);
    out.position.y = pair_float(text);
    out.position.z = pair_float(text);
    out.heading = angle(text, "HD");
    line(text, ignored, 255);
}
