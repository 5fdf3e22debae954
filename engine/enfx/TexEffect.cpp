/*
 * Loads texture effect scripts from an archive into records, derives a device view of each, finds
 * them by name and computes their animated values. init adds one record and one view per entry at
 * the same position, then sorts an index of 1-based numbers by name. A script that fails to parse
 * still takes its number, with an emptied record, so later numbers do not shift. The wave
 * evaluators keep no state: they turn a record's parameters and a time in milliseconds into a
 * value.
 */
#include "enfx/TexEffect.h"

#include "en/GameSys.h"
#include "enfx/TexScriptReader.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

TextureEffectRes texture_effect_res;

namespace {

constexpr float two_pi = 6.2831855f;
constexpr float pi = 3.1415927f;

struct NamedValue
{
    const char* name;
    int32_t value;
};

// Searched in this order.
constexpr NamedValue stage_values[] = {
    {"disable", 1},
    {"arg1", 2},
    {"arg2", 3},
    {"modulate", 4},
    {"modulate2", 5},
    {"modulate4", 6},
    {"add", 7},
    {"addsigned", 8},
    {"addsigned2", 9},
    {"subtract", 10},
    {"addsmooth", 11},
    {"blenddiffusealpha", 12},
    {"blendtexturealpha", 13},
    {"blendfactoralpha", 14},
    {"blendtexturealphapm", 15},
    {"blendcurrentalpha", 16},
    {"premodulate", 17},
    {"modulatealpha_addcolor", 18},
    {"modulatecolor_addalpha", 19},
    {"modulateinvalpha_addcolor", 20},
    {"modulateinvcolor_addalpha", 21},
    {"bumpenvmap", 22},
    {"bumpenvmapluminance", 23},
    {"dotproduct3", 24},
    {"multiplyadd", 25},
    {"lerp", 26},
    {"force_dword", 0x7fffffff},
    {"current", 1},
    {"diffuse", 0},
    {"selectmask", 15},
    {"specular", 4},
    {"temp", 5},
    {"texture", 2},
    {"tfactor", 3},
    {"complement", 18},
    {"alphareplicate", 32},
};

constexpr NamedValue wave_names[] = {
    {"Linear", tex_wave_linear}, {"Sin", tex_wave_sin},    {"Cos", tex_wave_cos},
    {"Tan", tex_wave_tan},       {"Sin^2", tex_wave_sin2}, {"Cos^2", tex_wave_cos2},
    {"1/x^2", tex_wave_hump},
};

bool is(const char* token, const char* word)
{
    return token && Misc::compare_nocase(token, word) == 0;
}

// One optional wave block: the type keyword, the wave name, then the
// parameter keywords made from para0 with its last digit 1, 2 and 3 in
// turn. kw holds the keyword read last, and the one after the block.
void read_wave_block(TexScriptReader& r, const char*& kw, const char* type_word, const char* para0,
                     int32_t& kind, float (&param)[3])
{
    kind = 0;
    // Without the type keyword the block is absent: nothing more is read, kind stays 0 and kw is
    // left for the caller.
    if (!is(kw, type_word))
        return;
    kind = TextureEffectRes::wave_kind(r.next());
    kw = r.next();
    char para[40];
    std::snprintf(para, sizeof para, "%s", para0);
    // Only the final digit of para0 changes, so AlphaChangePara0 becomes AlphaChangePara1, then 2
    // and 3. The first name that does not match ends the block; the remaining parameters keep
    // their values and kw holds the unmatched word.
    const size_t last = std::strlen(para) - 1;
    for (int i = 0; i < 3; ++i) {
        para[last] = static_cast<char>('1' + i);
        if (!is(kw, para))
            break;
        param[i] = r.number();
        kw = r.next();
    }
}

// The record's head: its layer count and name.
void read_head(TexScriptReader& r, TextureEffectRecord& e)
{
    r.skip();
    e.layer_count = static_cast<int16_t>(r.integer());
    r.skip();
    r.name(e.name, sizeof e.name);
    if (e.layer_count < 0 || e.layer_count > tex_effect_layers)
        r.fail("bad layer count");
}

// A layer's material and stage count; -1 after a bad count.
int32_t read_layer_head(TexScriptReader& r, TextureEffectRecord& e, int l)
{
    r.skip();
    e.layer_material[l] = static_cast<int16_t>(r.integer());
    r.skip();
    const int32_t stages = r.integer();
    // The check comes before the count is narrowed to 16 bits and used to index the stage arrays.
    if (stages < 0 || stages > tex_effect_stages) {
        r.fail("bad stage count");
        return -1;
    }
    e.layer_stage_count[l] = static_cast<int16_t>(stages);
    return stages;
}

// Fixed fields are read by position, with no check of their names; only optional parts are
// recognized, by comparing kw. After an optional part kw must hold the next word already taken,
// because the following read expects the value after it.
void read_version1(TexScriptReader& r, TextureEffectRecord& e)
{
    read_head(r, e);
    for (int l = 0; l < e.layer_count && !r.failed(); ++l) {
        const int32_t stages = read_layer_head(r, e, l);
        if (stages < 0)
            return;
        r.skip();
        e.layer_alpha[l] = static_cast<int16_t>(r.integer());
        r.skip();
        e.layer_value[l] = r.number();
        for (int s = 0; s < stages && !r.failed(); ++s) {
            auto value = [&r] { return TextureEffectRes::stage_value_of(r.next()); };
            r.skip();
            e.alpha_arg1[l][s] = value();
            r.skip();
            e.alpha_arg2[l][s] = value();
            const char* kw = r.next();
            // kw is either the optional third argument or the word before the operation; the third
            // argument is stored as arg0.
            if (is(kw, "AlphaArg3")) {
                e.alpha_arg0[l][s] = value();
                kw = r.next();
            }
            e.alpha_op[l][s] = value();
            r.skip();
            e.color_arg1[l][s] = value();
            r.skip();
            e.color_arg2[l][s] = value();
            kw = r.next();
            if (is(kw, "ColorArg3")) {
                e.color_arg0[l][s] = value();
                kw = r.next();
            }
            e.color_op[l][s] = value();
            kw = r.next();
            if (is(kw, "ResultArg")) {
                e.result_arg[l][s] = value();
                kw = r.next();
            } else {
                e.result_arg[l][s] = 1; // "current"
            }
            e.stage_value[l][s] = value();
            r.skip();
            e.seconds_per_frame[l][s] = r.number();
            r.skip();
            const int32_t frames = r.integer();
            if (frames < 0 || frames > TextureEffectRes::max_frames) {
                r.fail("bad frame count");
                return;
            }
            e.frame_count[l][s] = frames;
            r.skip();
            r.name(e.texture[l][s], sizeof e.texture[l][s]);
            kw = r.next();
            if (frames > 0) {
                std::vector<float>& times = e.frame_times[l][s];
                // Each frame first gets the common duration, so 4 frames at 0.1 become four times
                // of 0.1; a custom block then replaces them with one number per frame.
                times.assign(static_cast<size_t>(frames), e.seconds_per_frame[l][s]);
                if (is(kw, "LayerSecondsPerFrameCustomBegin")) {
                    for (float& t : times)
                        t = r.number();
                    r.skip();
                    kw = r.next();
                }
            }
            read_wave_block(r, kw, "AlphaChangeType", "AlphaChangePara0", e.alpha_wave[l][s],
                            e.alpha_param[l][s]);
            read_wave_block(r, kw, "UShiftType", "UShiftPara0", e.u_wave[l][s], e.u_param[l][s]);
            // The word before this number is already in kw after the wave block, so there is no
            // skip here.
            e.u_speed[l][s] = r.number();
            r.skip();
            e.u_address[l][s] = r.boolean() ? 1 : 3;
            kw = r.next();
            read_wave_block(r, kw, "VShiftType", "VShiftPara0", e.v_wave[l][s], e.v_param[l][s]);
            e.v_speed[l][s] = r.number();
            r.skip();
            e.v_address[l][s] = r.boolean() ? 1 : 3;
            r.skip();
            e.bump[l][s] = r.boolean() ? 1 : 0;
            if (e.bump[l][s]) {
                for (auto& plane : e.bump_values) {
                    r.skip();
                    plane[l][s] = r.number();
                }
            }
            r.skip();
            e.reflect[l][s] = r.boolean() ? 1 : 0;
            r.skip();
            e.project[l][s] = r.boolean() ? 1 : 0;
            r.skip();
            e.u_offset[l][s] = r.number();
            r.skip();
            e.v_offset[l][s] = r.number();
            r.skip();
            e.u_scale[l][s] = r.number();
            r.skip();
            e.v_scale[l][s] = r.number();
        }
    }
}

// Stages of this version name their own slot and carry a texture, the u and v waves, speeds and
// addresses, offsets and scales. The other stage fields keep the record's defaults.
void read_version2(TexScriptReader& r, TextureEffectRecord& e)
{
    read_head(r, e);
    for (int l = 0; l < e.layer_count && !r.failed(); ++l) {
        const int32_t stages = read_layer_head(r, e, l);
        if (stages < 0)
            return;
        for (int n = 0; n < stages && !r.failed(); ++n) {
            r.skip();
            // Stage numbers count from 1 in the text: 1 becomes slot 0, while 0 becomes -1 and is
            // refused. A repeated number writes into the same slot again.
            const int32_t slot = r.integer() - 1;
            if (slot < 0 || slot >= tex_effect_stages) {
                r.fail("bad stage number");
                return;
            }
            const int s = slot;
            r.skip();
            r.name(e.texture[l][s], sizeof e.texture[l][s]);
            const char* kw = r.next();
            read_wave_block(r, kw, "UShiftType", "UShiftPara0", e.u_wave[l][s], e.u_param[l][s]);
            e.u_speed[l][s] = r.number();
            r.skip();
            e.u_address[l][s] = r.boolean() ? 1 : 3;
            kw = r.next();
            read_wave_block(r, kw, "VShiftType", "VShiftPara0", e.v_wave[l][s], e.v_param[l][s]);
            e.v_speed[l][s] = r.number();
            r.skip();
            e.v_address[l][s] = r.boolean() ? 1 : 3;
            r.skip();
            e.u_offset[l][s] = r.number();
            r.skip();
            e.v_offset[l][s] = r.number();
            r.skip();
            e.u_scale[l][s] = r.number();
            r.skip();
            e.v_scale[l][s] = r.number();
        }
    }
}

// Gives the bit pattern, not a converted number: 1.0f becomes 0x3F800000. Direct3D takes
// float-valued stage states as DWORDs in this form.
uint32_t float_bits(float f)
{
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Copies the fixed settings of all layers and slots. Waves, speeds and frame times are not in the
// view and must be read from the record. The view is a snapshot, so a record changed later needs a
// new one.
TextureEffect make_view(const TextureEffectRecord& e)
{
    TextureEffect v{};
    for (int l = 0; l < tex_effect_layers; ++l) {
        TextureEffectVariant& var = v.variants[l];
        var.material = static_cast<uint16_t>(e.layer_material[l]);
        // Layers past layer_count report 0 stages, whatever the record's arrays hold.
        var.stage_count = static_cast<uint16_t>(l < e.layer_count ? e.layer_stage_count[l] : 0);
        var.base_alpha = static_cast<uint16_t>(e.layer_alpha[l]);
        for (int s = 0; s < tex_effect_stages; ++s) {
            std::memcpy(var.textures[s], e.texture[l][s], sizeof var.textures[s]);
            TextureEffectStage& st = var.stages[s];
            st.colorop = static_cast<uint32_t>(e.color_op[l][s]);
            st.colorarg1 = static_cast<uint32_t>(e.color_arg1[l][s]);
            st.colorarg2 = static_cast<uint32_t>(e.color_arg2[l][s]);
            st.colorarg0 = static_cast<uint32_t>(e.color_arg0[l][s]);
            st.alphaop = static_cast<uint32_t>(e.alpha_op[l][s]);
            st.alphaarg1 = static_cast<uint32_t>(e.alpha_arg1[l][s]);
            st.alphaarg2 = static_cast<uint32_t>(e.alpha_arg2[l][s]);
            st.alphaarg0 = static_cast<uint32_t>(e.alpha_arg0[l][s]);
            st.result_arg = static_cast<uint32_t>(e.result_arg[l][s]);
            st.addressu = static_cast<uint32_t>(e.u_address[l][s]);
            st.addressv = static_cast<uint32_t>(e.v_address[l][s]);
            st.bump = static_cast<uint8_t>(e.bump[l][s] != 0);
            for (int k = 0; k < 6; ++k)
                st.bump_env[k] = float_bits(e.bump_values[k][l][s]);
            st.reflection = static_cast<uint8_t>(e.reflect[l][s] != 0);
            st.projection = static_cast<uint8_t>(e.project[l][s] != 0);
            st.u_offset = e.u_offset[l][s];
            st.v_offset = e.v_offset[l][s];
            st.u_scale = e.u_scale[l][s];
            st.v_scale = e.v_scale[l][s];
        }
    }
    return v;
}

bool in_grid(int layer, int stage)
{
    return layer >= 0 && layer < tex_effect_layers && stage >= 0 && stage < tex_effect_stages;
}

} // namespace

// An unknown or null name gives 0, the kind also set when no wave block is present.
int32_t TextureEffectRes::wave_kind(const char* name)
{
    for (const NamedValue& w : wave_names) {
        if (is(name, w.name))
            return w.value;
    }
    return 0;
}

// Operations and arguments share one table, so the field being filled decides what a number means:
// disable and current are both 1. An unknown or null name gives 0, the same as diffuse.
int32_t TextureEffectRes::stage_value_of(const char* name)
{
    for (const NamedValue& v : stage_values) {
        if (is(name, v.name))
            return v.value;
    }
    return 0;
}

// A version other than 1 or 2 reads nothing further and still returns true. On failure the record
// is emptied but keeps its id, so half-read fields are never used.
bool TextureEffectRes::parse(const char* text, int32_t length, const char* where,
                             TextureEffectRecord& record)
{
    TexScriptReader r(where);
    r.open(text, length);
    r.skip();
    const float version = r.number();
    if (!r.failed()) {
        if (version == 1.0f)
            read_version1(r, record);
        else if (version == 2.0f)
            read_version2(r, record);
    }
    if (!r.failed())
        return true;
    r.report();
    const int16_t id = record.id;
    record = TextureEffectRecord{};
    record.id = id;
    return false;
}

// Ignores the result of parse and appends in either case, which keeps number and position equal:
// the first effect gets 1. The name index is not updated here; find notices that by its size.
int32_t TextureEffectRes::add(const char* text, int32_t length, const char* where)
{
    auto e = std::make_unique<TextureEffectRecord>();
    e->id = static_cast<int16_t>(records.size() + 1);
    parse(text, length, where, *e);
    views.push_back(make_view(*e));
    records.push_back(std::move(e));
    loaded = 1;
    return count();
}

// The sort is stable, so effects of equal name stay in number order and find returns the lowest:
// for two named Fire at 3 and 7 it gives 3, as the linear scan would.
void TextureEffectRes::build_index()
{
    index.clear();
    for (int32_t n = 1; n <= count(); ++n)
        index.push_back(n);
    std::stable_sort(index.begin(), index.end(), [this](int32_t a, int32_t b) {
        return Misc::compare_nocase(records[static_cast<size_t>(a - 1)]->name,
                                    records[static_cast<size_t>(b - 1)]->name) < 0;
    });
}

// Drops the old tables, then marks the effects loaded even if the archive is missing or cannot be
// opened; is_shown then finds no record for a number and answers true.
void TextureEffectRes::init()
{
    free();
    loaded = 1;
    if (!Misc::file_exists(file_name))
        return;
    Reslx archive;
    if (!archive.open(file_name, 0, 0))
        return;
    // Numbers are archive positions, so the table cannot hold more.
    const int32_t n = std::min<int32_t>(archive.count, INT16_MAX);
    // An entry that cannot be read still adds an empty text, because leaving it out would shift
    // the numbers of the later effects.
    for (int32_t i = 1; i <= n; ++i) {
        char where[96];
        const ReslxEntry* entry = archive.get_entry(i);
        std::snprintf(where, sizeof where, "%s(%.33s)", file_name, entry ? entry->name : "");
        const int32_t size = archive.size_of(i);
        const uint8_t* bytes = archive.read_entry(i);
        if (bytes && size > 0)
            add(reinterpret_cast<const char*>(bytes), size, where);
        else
            add("", 0, where);
    }
    archive.close();
    build_index();
}

void TextureEffectRes::free()
{
    records.clear();
    views.clear();
    index.clear();
    loaded = 0;
}

int32_t TextureEffectRes::find(const char* name) const
{
    if (!name || !name[0])
        return 0;
    // The index is used only while it covers each record. After a later add, say 11 records
    // against 10 index entries, the linear scan takes over.
    if (!index.empty() && index.size() == records.size()) {
        auto it =
            std::lower_bound(index.begin(), index.end(), name, [this](int32_t n, const char* key) {
                return Misc::compare_nocase(records[static_cast<size_t>(n - 1)]->name, key) < 0;
            });
        if (it != index.end() &&
            Misc::compare_nocase(records[static_cast<size_t>(*it - 1)]->name, name) == 0)
            return *it;
        return 0;
    }
    for (int32_t n = 1; n <= count(); ++n) {
        if (Misc::compare_nocase(records[static_cast<size_t>(n - 1)]->name, name) == 0)
            return n;
    }
    return 0;
}

// Records are held by pointer, so the result stays valid when others are added, until free or init
// clears the table.
const TextureEffectRecord* TextureEffectRes::get(int32_t number) const
{
    return number >= 1 && number <= count() ? records[static_cast<size_t>(number - 1)].get()
                                            : nullptr;
}

const TextureEffect* TextureEffectRes::device_view(int32_t number) const
{
    return number >= 1 && number <= count() ? &views[static_cast<size_t>(number - 1)] : nullptr;
}

// Length of one cycle in whole milliseconds: 3 per second gives 333. Zero, NaN, rates above 1000
// and periods of 2e9 or more give 0. The range is tested before the cast, since converting an
// out-of-range float to an integer is undefined.
int32_t TextureEffectRes::period_ms(float f)
{
    const float p = std::floor(1000.0f / std::fabs(f));
    return p >= 1.0f && p < 2.0e9f ? static_cast<int32_t>(p) : 0;
}

float TextureEffectRes::wave(int32_t kind, float amplitude, float frequency, uint32_t t)
{
    if (frequency == 0.0f || !std::isfinite(frequency))
        return 0.0f;
    // A frequency past 1000 a second has no whole-millisecond period.
    const int32_t period = period_ms(frequency);
    if (period < 1)
        return 0.0f;
    // The position within the current cycle. With frequency 2 and t 1300 the period is 500, the
    // remainder 300 and p 0.6; a negative frequency gives a negative p. Taking the remainder first
    // keeps precision that a large t would lose as a float.
    const float p = frequency * static_cast<float>(t % static_cast<uint32_t>(period)) / 1000.0f;
    switch (kind) {
    case tex_wave_linear:
        return p;
    case tex_wave_sin:
        return amplitude * std::sin(two_pi * p);
    case tex_wave_cos:
        return amplitude * std::cos(two_pi * p);
    case tex_wave_tan:
        return amplitude * std::tan(two_pi * p);
    // With half the angle of the sine case, p from 0 to 1 spans half a turn and gives one hump
    // that peaks at 0.5.
    case tex_wave_sin2: {
        const float s = std::sin(pi * p);
        return amplitude * s * s;
    }
    case tex_wave_cos2: {
        const float c = std::cos(two_pi * p);
        return amplitude * c * c;
    }
    // A parabola that is 0 at p 0 and 1 and reaches the amplitude at 0.5; p 0.6 gives x 0.2 and
    // 0.96 of the amplitude.
    case tex_wave_hump: {
        const float x = (p - 0.5f) / 0.5f;
        return amplitude * (1.0f - x * x);
    }
    default:
        return 0.0f;
    }
}

float TextureEffectRes::eval_wave_table1(const TextureEffectRecord& e, uint32_t t, int l,
                                         int s) const
{
    if (!in_grid(l, s))
        return 0.0f;
    // Parameter 0 is the amplitude and parameter 1 the frequency, but kind 0 takes its rate from
    // the separate speed field.
    const int32_t kind = e.u_wave[l][s];
    return wave(kind, e.u_param[l][s][0], kind == 0 ? e.u_speed[l][s] : e.u_param[l][s][1], t);
}

float TextureEffectRes::eval_wave_table2(const TextureEffectRecord& e, uint32_t t, int l,
                                         int s) const
{
    if (!in_grid(l, s))
        return 0.0f;
    const int32_t kind = e.v_wave[l][s];
    return wave(kind, e.v_param[l][s][0], kind == 0 ? e.v_speed[l][s] : e.v_param[l][s][1], t);
}

int32_t TextureEffectRes::eval_wave_table3(const TextureEffectRecord& e, uint32_t t, int l,
                                           int s) const
{
    if (!in_grid(l, s))
        return 0;
    const int32_t kind = e.alpha_wave[l][s];
    // The linear alpha wave takes its rate from the first parameter.
    const float v = wave(kind, e.alpha_param[l][s][0],
                         kind == 0 ? e.alpha_param[l][s][0] : e.alpha_param[l][s][1], t);
    // The cast drops the fraction, so 127.9 becomes 127. A tangent wave can grow very large, so
    // values too big for the conversion give 0 instead.
    return std::isfinite(v) && std::fabs(v) < 2.0e9f ? static_cast<int32_t>(v) : 0;
}

// Shows the effect during the first shift period of each cycle, judged by layer 0, stage 0 alone.
// Speed 2 has a period of 500 ms; with cycle 2000 and offset 300, game time 4100 gives t 400 and
// shows it, while 4300 gives 600 and hides it.
bool TextureEffectRes::is_shown(int32_t cycle, int32_t offset, int32_t effect) const
{
    if (!loaded)
        return false;
    const TextureEffectRecord* e = get(effect);
    if (!e)
        return true;
    // Follows the wave evaluators: a non-zero kind has its frequency in parameter 1, kind 0 in the
    // speed field.
    const float su = e->u_wave[0][0] != 0 ? e->u_param[0][0][1] : e->u_speed[0][0];
    const float sv = e->v_wave[0][0] != 0 ? e->v_param[0][0][1] : e->v_speed[0][0];
    uint32_t t = game_sys.total_game_time;
    // A control without a usable cycle gives no window shift.
    if (cycle > 0)
        t = (t + static_cast<uint32_t>(offset)) % static_cast<uint32_t>(cycle);
    auto hides = [t](float speed) {
        // A zero speed never hides. Both sides are widened to 64 bits so that the signed period
        // and the unsigned time compare by value.
        return speed != 0.0f && static_cast<int64_t>(period_ms(speed)) < static_cast<int64_t>(t);
    };
    return !hides(su) && !hides(sv);
}
