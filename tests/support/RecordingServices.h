// Recording services for tests: one recorder per services interface, all
// writing to one shared log ("sound.music_init", ...) and handing each call on
// to the services that were installed before them, so the answers stay
// theirs. RecordingServices installs the whole set for its lifetime.
#pragma once

#include "en/services/EffectServices.h"
#include "en/services/FirmServices.h"
#include "en/services/FloorServices.h"
#include "en/services/GameFlowServices.h"
#include "en/services/ItemServices.h"
#include "en/services/MenuServices.h"
#include "en/services/PathServices.h"
#include "en/services/RoomServices.h"
#include "en/services/SaveServices.h"
#include "en/services/SceneServices.h"
#include "en/services/SoundServices.h"
#include "en/services/TableServices.h"
#include "en/services/TownServices.h"
#include "en/services/Ui2dServices.h"
#include "en/services/WorldServices.h"

#include "d3dx9/D3DX9Math.h"
#include "ensound/GameMusicRecord.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The calls in their order, and the texts that calls with a text were given.
class ServiceLog
{
public:
    // Entries are names such as "sound.music_init", with the recorder's group before the dot.
    // Order is the order in which add was reached, so a service that calls another one from inside
    // leaves its own entry first and the nested entry after it.
    std::vector<std::string> calls;
    // This list holds just the calls that came with a non-null text, so its indexes do not match
    // those of calls. After add("a") and add("b", "x"), calls has two entries and texts has one,
    // ("b", "x").
    std::vector<std::pair<std::string, std::string>> texts; // call and text, in order
    // Called after each entry (a test may act on a call, e.g. end the run).
    std::function<void(const std::string& call)> on_call;

    // The entry is stored before on_call runs, so a callback that looks at the log already finds
    // the call that woke it. The recorders call add before they hand on, so the callback also runs
    // before the inner service does its work. A callback that makes further service calls
    // re-enters add, and those entries land after this one.
    void add(const char* call, const char* text = nullptr)
    {
        // Both arguments are copied into strings here, so a caller may pass the characters of a
        // temporary string. The pointer need not outlive this call.
        calls.emplace_back(call);
        if (text)
            texts.emplace_back(call, text);
        // A copy: the callback may log more calls and move the list.
        if (on_call)
            on_call(std::string(call));
    }
    // Empties both lists together, so that texts_of cannot return texts of calls that are gone.
    // The callback stays set, and the values kept in the recorders are untouched; the scene
    // recorder has clear_answers for its own.
    void clear()
    {
        calls.clear();
        texts.clear();
    }
    // The index of the first such call; the call count when there is none.
    size_t position(const std::string& call) const
    {
        // With calls {"a", "b", "a"}, "b" gives 1, "a" gives 0 and "c" gives 3. When a test
        // compares two positions to check an order, a missing call counts as later than each call
        // present, so the test must also check that the later one was really made.
        return static_cast<size_t>(std::find(calls.begin(), calls.end(), call) - calls.begin());
    }
    long count(const std::string& call) const
    {
        // Counts exact matches of the full name, group included: "music_init" does not match the
        // entry "sound.music_init".
        return std::count(calls.begin(), calls.end(), call);
    }
    // The texts that the calls of that name were given, in order.
    std::vector<std::string> texts_of(const std::string& call) const
    {
        // Entries of the same name that had a null text are absent, so the result can be shorter
        // than count for that name. For texts ("menu.show", "4"), ("menu.hide", "4"),
        // ("menu.show", "7"), asking for "menu.show" gives {"4", "7"}.
        std::vector<std::string> out;
        for (const auto& [c, text] : texts)
            if (c == call)
                out.push_back(text);
        return out;
    }
};

// Records every call to the sound services, then hands it on.
class RecordingSoundServices final : public SoundServices
{
public:
    // Both arguments are kept as references, as in the other recorders. The log and the inner
    // services must therefore outlive the recorder, and swapping the installed services later does
    // not change where this one hands on to.
    RecordingSoundServices(ServiceLog& log, SoundServices& inner) : log_(log), inner_(inner) {}

    void sound3d_init() override
    {
        log_.add("sound.sound3d_init");
        inner_.sound3d_init();
    }
    void sound3d_shutdown() override
    {
        log_.add("sound.sound3d_shutdown");
        inner_.sound3d_shutdown();
    }
    uint32_t new_source() override
    {
        // The name goes into the log first and the inner number is returned unchanged. The caller
        // can thus give that number back to delete_source or video_open, which pass it to the same
        // inner services.
        log_.add("sound.new_source");
        return inner_.new_source();
    }
    void delete_source(uint32_t source) override
    {
        log_.add("sound.delete_source");
        inner_.delete_source(source);
    }
    void music_init() override
    {
        log_.add("sound.music_init");
        inner_.music_init();
    }
    void music_shutdown() override
    {
        log_.add("sound.music_shutdown");
        inner_.music_shutdown();
    }
    void music_update() override
    {
        log_.add("sound.music_update");
        inner_.music_update();
    }
    void music_change_volume(float volume) override
    {
        log_.add("sound.music_change_volume");
        inner_.music_change_volume(volume);
    }
    void sound_fx_set_volume(float percent) override
    {
        log_.add("sound.sound_fx_set_volume");
        inner_.sound_fx_set_volume(percent);
    }
    void sound_fx_update() override
    {
        log_.add("sound.sound_fx_update");
        inner_.sound_fx_update();
    }
    void sound_fx_pause_all() override
    {
        log_.add("sound.sound_fx_pause_all");
        inner_.sound_fx_pause_all();
    }
    void sound_table_load() override
    {
        log_.add("sound.sound_table_load");
        inner_.sound_table_load();
    }
    void sound_table_free() override
    {
        log_.add("sound.sound_table_free");
        inner_.sound_table_free();
    }
    int16_t sound_find(const char* name) override
    {
        // The name asked for is logged as the text, so a test can read the names in order with
        // texts_of("sound.sound_find"). The answer itself is not logged.
        log_.add("sound.sound_find", name);
        return inner_.sound_find(name);
    }
    bool sound_is_ts_name(const char* name) override
    {
        log_.add("sound.sound_is_ts_name", name);
        return inner_.sound_is_ts_name(name);
    }
    int16_t sound_play(const char* name) override
    {
        log_.add("sound.sound_play", name);
        return inner_.sound_play(name);
    }
    bool video_open(const char* file, uint32_t source) override
    {
        // The file is the logged text. The source number is handed on but does not appear in the
        // log.
        log_.add("sound.video_open", file);
        return inner_.video_open(file, source);
    }
    bool video_is_open() override
    {
        log_.add("sound.video_is_open");
        return inner_.video_is_open();
    }
    void video_close() override
    {
        log_.add("sound.video_close");
        inner_.video_close();
    }
    int32_t video_update(uint32_t ms) override
    {
        // The elapsed time is not logged. A test that needs the value has to look at the inner
        // services, since the log tells just that an update happened.
        log_.add("sound.video_update");
        return inner_.video_update(ms);
    }
    int32_t video_width() override
    {
        log_.add("sound.video_width");
        return inner_.video_width();
    }
    int32_t video_height() override
    {
        log_.add("sound.video_height");
        return inner_.video_height();
    }
    void* video_texture() override
    {
        log_.add("sound.video_texture");
        return inner_.video_texture();
    }
    bool capture_on() override
    {
        log_.add("sound.capture_on");
        return inner_.capture_on();
    }
    uint8_t* capture_frame_buffer(int32_t* row_bytes, int32_t* rows) override
    {
        // The two pointers go to the inner service as they came, so whatever it writes through
        // them reaches the caller directly. The recorder neither reads nor checks them.
        log_.add("sound.capture_frame_buffer");
        return inner_.capture_frame_buffer(row_bytes, rows);
    }
    void capture_add_frame(int32_t time_stamp) override
    {
        log_.add("sound.capture_add_frame");
        inner_.capture_add_frame(time_stamp);
    }

private:
    ServiceLog& log_;
    SoundServices& inner_;
};

// Records every call to the scene services, then hands it on.
class RecordingSceneServices final : public SceneServices
{
public:
    RecordingSceneServices(ServiceLog& log, SceneServices& inner) : log_(log), inner_(inner) {}

    void reset_scene() override
    {
        log_.add("scene.reset_scene");
        inner_.reset_scene();
    }
    void create_camera() override
    {
        log_.add("scene.create_camera");
        inner_.create_camera();
    }
    void release_camera_and_scene() override
    {
        log_.add("scene.release_camera_and_scene");
        inner_.release_camera_and_scene();
    }
    void hdr_init() override
    {
        log_.add("scene.hdr_init");
        inner_.hdr_init();
    }
    void hdr_release() override
    {
        log_.add("scene.hdr_release");
        inner_.hdr_release();
    }
    void bone_names_init() override
    {
        log_.add("scene.bone_names_init");
        inner_.bone_names_init();
    }
    void bone_names_free() override
    {
        log_.add("scene.bone_names_free");
        inner_.bone_names_free();
    }
    Camera* current_camera() override
    {
        log_.add("scene.current_camera");
        return inner_.current_camera();
    }
    void set_current_camera(Camera* camera) override
    {
        log_.add("scene.set_current_camera");
        inner_.set_current_camera(camera);
    }
    void camera_rebind(Camera* camera) override
    {
        log_.add("scene.camera_rebind");
        inner_.camera_rebind(camera);
    }
    void rebind_cameras() override
    {
        log_.add("scene.rebind_cameras");
        inner_.rebind_cameras();
    }
    void camera_position(Camera* camera, float out[3]) override
    {
        // The array parameter is a pointer to the caller's floats, so the inner service fills the
        // caller's own storage. Nothing is kept here.
        log_.add("scene.camera_position");
        inner_.camera_position(camera, out);
    }

    uint8_t camera_room_shadow(Camera* camera) override
    {
        log_.add("scene.camera_room_shadow");
        return inner_.camera_room_shadow(camera);
    }
    void camera_set_room_shadow(Camera* camera, uint8_t on) override
    {
        log_.add("scene.camera_set_room_shadow");
        inner_.camera_set_room_shadow(camera, on);
    }
    uint8_t camera_water_shadow(Camera* camera) override
    {
        log_.add("scene.camera_water_shadow");
        return inner_.camera_water_shadow(camera);
    }
    void camera_set_water_shadow(Camera* camera, uint8_t on) override
    {
        log_.add("scene.camera_set_water_shadow");
        inner_.camera_set_water_shadow(camera, on);
    }
    void camera_set_shadow_map_size(Camera* camera, int32_t size) override
    {
        log_.add("scene.camera_set_shadow_map_size");
        inner_.camera_set_shadow_map_size(camera, size);
    }
    void vertex_shading(uint8_t on, int light_model) override
    {
        log_.add("scene.vertex_shading");
        inner_.vertex_shading(on, light_model);
    }
    void shader_globals(float scale, float value) override
    {
        log_.add("scene.shader_globals");
        inner_.shader_globals(scale, value);
    }

    // What the settings handed the scene, kept for the test.
    uint8_t detail_flag = 0;
    // The HDR fields hold the latest hdr_setup call only, while hdr_setups counts the calls since
    // the start or since clear_answers. Check the count before the values: with a count of 0 the
    // zeros mean that nothing was handed over.
    uint8_t hdr_option = 0;
    float hdr_values[3] = {};
    int hdr_setups = 0;
    // Stays at -1 until the first set_video_filter, which lets a test tell "no filter set" from a
    // filter set to level 0.
    int video_filter = -1;

    // The kept values back at their start.
    void clear_answers()
    {
        // These values live outside the ServiceLog, so clearing the log does not reset them. A
        // test with several phases that wants a fresh start for both has to call both clears.
        detail_flag = 0;
        hdr_option = 0;
        hdr_values[0] = hdr_values[1] = hdr_values[2] = 0;
        hdr_setups = 0;
        video_filter = -1;
    }
    void set_video_filter(Camera* camera, int level) override
    {
        log_.add("scene.set_video_filter");
        // The level is kept after the log entry and before the inner call. An on_call callback for
        // this entry therefore still sees the previous level, while the inner service runs with
        // the new one already stored.
        video_filter = level;
        inner_.set_video_filter(camera, level);
    }
    uint8_t detail_shader_flag() override
    {
        log_.add("scene.detail_shader_flag");
        // Answers from the kept flag and does not ask the inner scene. Together with the setter
        // below this forms a closed pair: what was set last is what is read, and 0 is read before
        // the first set.
        return detail_flag;
    }
    void set_detail_shader_flag(uint8_t flag) override
    {
        log_.add("scene.set_detail_shader_flag");
        // The flag stops here and is not handed on, unlike the video filter and the HDR set-up.
        // The inner scene's own flag stays as it was, so it needs no putting back when the
        // recorder is removed.
        detail_flag = flag;
    }
    void hdr_setup(uint8_t option, float v1, float v2, float v3) override
    {
        log_.add("scene.hdr_setup");
        hdr_option = option;
        // The commas join three assignments into one statement, carried out from left to right.
        // The values are overwritten by the next call, so a test that needs an earlier set-up must
        // read them between the calls, for example from on_call when the next entry arrives.
        hdr_values[0] = v1, hdr_values[1] = v2, hdr_values[2] = v3;
        ++hdr_setups;
        inner_.hdr_setup(option, v1, v2, v3);
    }

private:
    ServiceLog& log_;
    SceneServices& inner_;
};

// Records every call to the effect services, then hands it on.
class RecordingEffectServices final : public EffectServices
{
public:
    RecordingEffectServices(ServiceLog& log, EffectServices& inner) : log_(log), inner_(inner) {}

    void tex_effects_init() override
    {
        log_.add("effect.tex_effects_init");
        inner_.tex_effects_init();
    }
    void tex_effects_free() override
    {
        log_.add("effect.tex_effects_free");
        inner_.tex_effects_free();
    }
    void model_dirs_init() override
    {
        log_.add("effect.model_dirs_init");
        inner_.model_dirs_init();
    }
    void model_dirs_free() override
    {
        log_.add("effect.model_dirs_free");
        inner_.model_dirs_free();
    }
    void particles_models_anims_init() override
    {
        log_.add("effect.particles_models_anims_init");
        inner_.particles_models_anims_init();
    }
    void particles_models_anims_free() override
    {
        log_.add("effect.particles_models_anims_free");
        inner_.particles_models_anims_free();
    }
    void animation_res_init() override
    {
        log_.add("effect.animation_res_init");
        inner_.animation_res_init();
    }
    void animation_res_free() override
    {
        log_.add("effect.animation_res_free");
        inner_.animation_res_free();
    }
    void effects_lists_init() override
    {
        log_.add("effect.effects_lists_init");
        inner_.effects_lists_init();
    }
    void effects_lists_free() override
    {
        log_.add("effect.effects_lists_free");
        inner_.effects_lists_free();
    }
    void process_flares_and_halos(Camera* camera) override
    {
        log_.add("effect.process_flares_and_halos");
        inner_.process_flares_and_halos(camera);
    }
    void update_lights(Camera* camera) override
    {
        log_.add("effect.update_lights");
        inner_.update_lights(camera);
    }
    void process_water_and_particles(Camera* camera) override
    {
        log_.add("effect.process_water_and_particles");
        inner_.process_water_and_particles(camera);
    }
    void light_new_day() override
    {
        log_.add("effect.light_new_day");
        inner_.light_new_day();
    }
    int16_t model_find(const char* key) override
    {
        log_.add("effect.model_find", key);
        return inner_.model_find(key);
    }
    int16_t model_load(const char* folder, const char* name, const char* key) override
    {
        // Of the three strings only the folder is logged. Two loads from one folder with different
        // names give identical entries, so tell them apart by the key given to model_find or by
        // the inner service.
        log_.add("effect.model_load", folder);
        return inner_.model_load(folder, name, key);
    }
    // The model directory's answers when the test gives them (else handed on).
    std::function<const ModelDirEntry*(const char*)> model_dir;
    // This hook and model_dir are tested separately. With only model_dir set, an archive number
    // still goes to the inner directory, so a test that makes up entries with its own archive
    // numbers needs both hooks.
    std::function<Reslx*(int32_t)> model_archive;
    const ModelDirEntry* model_dir_find(const char* path) override
    {
        log_.add("effect.model_dir_find", path);
        // When the hook is set its answer is final: a null from it is returned as null and the
        // inner directory is not asked as a second try. The returned pointer is passed through, so
        // what it points to must live as long as the caller uses it.
        return model_dir ? model_dir(path) : inner_.model_dir_find(path);
    }
    Reslx* model_dir_get_entry(int32_t archive) override
    {
        log_.add("effect.model_dir_get_entry");
        return model_archive ? model_archive(archive) : inner_.model_dir_get_entry(archive);
    }
    Model* model_acquire(int16_t slot) override
    {
        // Acquire and release are both logged without the slot. The log can show that their counts
        // match, but not that each slot was released as often as it was acquired.
        log_.add("effect.model_acquire");
        return inner_.model_acquire(slot);
    }
    void model_release(int16_t slot) override
    {
        log_.add("effect.model_release");
        inner_.model_release(slot);
    }

    // Answers of the 3D code's questions, set by the test (not logged).
    struct UvRow
    {
        int material, stage;
        // A plain pointer that is handed out by uv_animation_row and not owned here. The test must
        // keep the animation alive while the code under test may still use it.
        const TexTran* animation;
    };

    // Texture-effect and texture-control records, 1-based.
    std::vector<TextureEffect> effects;
    // texture_control and texture_effect return addresses inside these vectors. Adding records can
    // move the storage and leave earlier answers dangling, so fill the vectors before the code
    // under test asks for records.
    std::vector<TextureControl> controls;
    // A hook left empty is not an error: the wave questions then answer 0, the stage and frame
    // counts 0, the base name null, the frame duration 0 and is_shown 1. A test sets only the
    // hooks its case depends on.
    std::function<float(uint32_t, int, int)> wave_u, wave_v;
    std::function<int32_t(uint32_t, int, int)> wave_alpha;
    std::function<int(int, int)> stage_count;
    std::function<int32_t(int, int, int)> frame_count;
    // The method returns this pointer as it is, without a copy. The hook should return a literal
    // or characters that the test keeps, not the inside of a string local to the hook.
    std::function<const char*(int, int, int)> base_name;
    std::function<float(int, int, int, int)> frame_duration;
    std::function<int(int, int)> is_shown;
    // UV-animation entries by name (numbered from 1 in the order added).
    std::vector<std::pair<std::string, std::vector<UvRow>>> uv_entries;
    // Names are added here by uv_animation_find whether or not an entry matches, which makes a
    // failed look-up visible. This list is apart from the ServiceLog, and clearing the log leaves
    // it alone.
    std::vector<std::string> uv_names_asked;

    const TextureEffect* texture_effect(uint32_t n) override
    {
        // Records count from 1, so 0 needs its own test: n is unsigned and 0 - 1 would wrap round
        // to a huge index. With three effects, n = 3 gives effects[2], while n = 0 and n = 4 give
        // null.
        return n >= 1 && n <= effects.size() ? &effects[n - 1] : nullptr;
    }
    float eval_wave_table1(uint32_t t, int v, int s) override
    {
        // Tables 1, 2 and 3 map to the hooks wave_u, wave_v and wave_alpha. The hook receives the
        // arguments in the same order as the method, and the inner services are not asked.
        return wave_u ? wave_u(t, v, s) : 0;
    }
    float eval_wave_table2(uint32_t t, int v, int s) override
    {
        return wave_v ? wave_v(t, v, s) : 0;
    }
    int32_t eval_wave_table3(uint32_t t, int v, int s) override
    {
        return wave_alpha ? wave_alpha(t, v, s) : 0;
    }
    int effect_stage_count(int e, int sub) override
    {
        return stage_count ? stage_count(e, sub) : 0;
    }
    int32_t effect_frame_count(int e, int sub, int s) override
    {
        return frame_count ? frame_count(e, sub, s) : 0;
    }
    const char* effect_base_name(int e, int sub, int s) override
    {
        return base_name ? base_name(e, sub, s) : nullptr;
    }
    float effect_frame_duration(int e, int sub, int s, int f) override
    {
        return frame_duration ? frame_duration(e, sub, s, f) : 0.0f;
    }
    const TextureControl* texture_control(uint32_t n) override
    {
        return n >= 1 && n <= controls.size() ? &controls[n - 1] : nullptr;
    }
    int texture_control_is_shown(int record, int effect) override
    {
        // The default is 1, not 0 as for the counts, so an effect counts as shown unless the
        // test's hook says otherwise.
        return is_shown ? is_shown(record, effect) : 1;
    }
    int uv_animation_find(const char* name, int) override
    {
        uv_names_asked.emplace_back(name);
        // The first entry with the exact name wins; a second one of the same name cannot be
        // reached by name. The result is the index plus 1, which leaves 0 free for "not found":
        // with entries "a" and "b", "b" gives 2 and "c" gives 0. The unnamed second argument plays
        // no part.
        for (size_t i = 0; i < uv_entries.size(); ++i) {
            if (uv_entries[i].first == name)
                return static_cast<int>(i + 1);
        }
        return 0;
    }
    int uv_animation_row_count(int entry) override
    {
        // The test for entry >= 1 must come first. Entry 0 would pass the size test and then index
        // element 0 - 1, which wraps to a huge number. An unknown entry counts as having no rows,
        // which uv_animation_row relies on.
        return entry >= 1 && static_cast<size_t>(entry) <= uv_entries.size()
                   ? static_cast<int>(uv_entries[static_cast<size_t>(entry) - 1].second.size())
                   : 0;
    }
    void uv_animation_row(int entry, int row, int& material, int& stage,
                          const TexTran*& animation) override
    {
        // The outputs are set before the range check, so a caller that asks for a row that does
        // not exist reads 0, 0 and null instead of leftovers from an earlier row.
        material = stage = 0;
        animation = nullptr;
        // This one check covers a bad row and a bad entry. For entry 0, row 0 the row count is 0,
        // and 0 >= 0 returns before the vector is indexed. Entries count from 1 but rows from 0,
        // so entry 1 with two rows accepts rows 0 and 1.
        if (row < 0 || row >= uv_animation_row_count(entry))
            return;
        const UvRow& r =
            uv_entries[static_cast<size_t>(entry) - 1].second[static_cast<size_t>(row)];
        material = r.material;
        stage = r.stage;
        animation = r.animation;
    }

    int32_t textran_find_record(const char* model_name) override
    {
        // Neither of the two textran look-ups logs the names it was given, so texts_of returns
        // nothing for them; count and position still work.
        log_.add("effect.textran_find_record");
        return inner_.textran_find_record(model_name);
    }
    int32_t textran_find_animation(int32_t record, int model_kind, const char* anim_name) override
    {
        log_.add("effect.textran_find_animation");
        return inner_.textran_find_animation(record, model_kind, anim_name);
    }

    void water_rebuild_all() override
    {
        log_.add("effect.water_rebuild_all");
        inner_.water_rebuild_all();
    }

private:
    ServiceLog& log_;
    EffectServices& inner_;
};

// Records every call to the ui2d services, then hands it on.
class RecordingUi2dServices final : public Ui2dServices
{
public:
    RecordingUi2dServices(ServiceLog& log, Ui2dServices& inner) : log_(log), inner_(inner)
    {
        // The default constructor of D3DXMATRIX leaves the elements unset. Starting from identity
        // gives a test that does not care about the 2D view defined matrices that change nothing
        // when multiplied in.
        D3DXMatrixIdentity(&projection);
        D3DXMatrixIdentity(&view);
    }

    void view_start() override
    {
        log_.add("ui2d.view_start");
        inner_.view_start();
    }
    void view_stop() override
    {
        log_.add("ui2d.view_stop");
        inner_.view_stop();
    }
    void view_prepare() override
    {
        log_.add("ui2d.view_prepare");
        inner_.view_prepare();
    }
    int32_t view_width() override
    {
        log_.add("ui2d.view_width");
        return inner_.view_width();
    }
    int32_t view_height() override
    {
        log_.add("ui2d.view_height");
        return inner_.view_height();
    }
    void draw_quad(int32_t left, int32_t top, int32_t right, int32_t bottom,
                   uint32_t colour) override
    {
        log_.add("ui2d.draw_quad");
        inner_.draw_quad(left, top, right, bottom, colour);
    }
    void draw_texture(void* texture, int32_t left, int32_t top, int32_t right,
                      int32_t bottom) override
    {
        log_.add("ui2d.draw_texture");
        inner_.draw_texture(texture, left, top, right, bottom);
    }
    void fonts_init_all(const char* system_font, const char* extension, int a, int b,
                        int c) override
    {
        // Only the system font's name is logged; the extension and the three numbers are just
        // handed on.
        log_.add("ui2d.fonts_init_all", system_font);
        inner_.fonts_init_all(system_font, extension, a, b, c);
    }
    void fonts_free_all() override
    {
        log_.add("ui2d.fonts_free_all");
        inner_.fonts_free_all();
    }
    void help_load(const char* name) override
    {
        log_.add("ui2d.help_load", name);
        inner_.help_load(name);
    }
    void help_free() override
    {
        log_.add("ui2d.help_free");
        inner_.help_free();
    }
    void layer_reset() override
    {
        log_.add("ui2d.layer_reset");
        inner_.layer_reset();
    }
    bool dialog_query_root() override
    {
        log_.add("ui2d.dialog_query_root");
        return inner_.dialog_query_root();
    }
    void dialog_process() override
    {
        log_.add("ui2d.dialog_process");
        inner_.dialog_process();
    }
    int dialog_res_sets_load() override
    {
        log_.add("ui2d.dialog_res_sets_load");
        return inner_.dialog_res_sets_load();
    }
    void dialog_res_sets_free() override
    {
        log_.add("ui2d.dialog_res_sets_free");
        inner_.dialog_res_sets_free();
    }
    int dialog_load_descs() override
    {
        log_.add("ui2d.dialog_load_descs");
        return inner_.dialog_load_descs();
    }
    void dialog_clear() override
    {
        log_.add("ui2d.dialog_clear");
        inner_.dialog_clear();
    }

    // Answers of the 3D code's questions, set by the test (not logged).
    D3DXMATRIX projection, view;

    // Returned by value, so the caller gets a copy taken at the time of the call. Changing
    // projection later affects the next question and not matrices already fetched.
    D3DMATRIX view2d_projection_matrix() override { return projection; }
    D3DMATRIX view2d_view_matrix() override { return view; }

    // Sprites answered by find_sprite before the inner answer, by name.
    std::vector<Ui2dSprite> sprites;
    // A match in the test's list is by name alone; the set is not compared. The address returned
    // lies inside sprites, so adding to or clearing that vector later can leave the caller with a
    // dangling pointer.
    const Ui2dSprite* find_sprite(Ui2dSpriteSet set, const char* name) override
    {
        // A null name is allowed here: add leaves the text out, the loop skips the comparison
        // because strcmp must not be given null, and the question goes to the inner service.
        log_.add("ui2d.find_sprite", name);
        for (const Ui2dSprite& s : sprites)
            if (name && std::strcmp(s.name, name) == 0)
                return &s;
        return inner_.find_sprite(set, name);
    }
    int draw_sprite(int16_t x, int16_t y, int layer, const char* name, Ui2dSpriteSet set,
                    uint32_t colour, int16_t blend, int16_t colour_op, int16_t alpha_op,
                    int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1, float angle,
                    int16_t x1, int16_t y1) override
    {
        log_.add("ui2d.draw_sprite", name);
        // Drawing goes to the inner service by name and does not consult the test's sprites. A
        // sprite that exists only in that list is found by find_sprite but is not supplied to the
        // inner drawing call.
        return inner_.draw_sprite(x, y, layer, name, set, colour, blend, colour_op, alpha_op,
                                  filter, sx0, sy0, sx1, sy1, angle, x1, y1);
    }
    int draw_layer_quad(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int layer, uint32_t colour,
                        Texture* texture, int16_t blend, int16_t colour_op, int16_t alpha_op,
                        int16_t filter, int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1,
                        float angle) override
    {
        log_.add("ui2d.draw_layer_quad");
        return inner_.draw_layer_quad(x0, y0, x1, y1, layer, colour, texture, blend, colour_op,
                                      alpha_op, filter, sx0, sy0, sx1, sy1, angle);
    }
    // Handed out by effect_view_create instead of the inner answer when set;
    // the test owns it, and effect_view_destroy leaves it alone.
    Camera* effect_view = nullptr;
    Camera* effect_view_create() override
    {
        log_.add("ui2d.effect_view_create");
        // While effect_view is set, each create call returns that same camera and the inner
        // service makes none. The other effect-view methods still hand this camera to the inner
        // service, so it must be one that the inner service can work with.
        return effect_view ? effect_view : inner_.effect_view_create();
    }
    void effect_view_destroy(Camera* v) override
    {
        log_.add("ui2d.effect_view_destroy");
        // The test for null comes first because effect_view is itself null by default: comparing
        // alone would then treat a null v as the test's camera and swallow the call. Leave
        // effect_view set until the code under test has destroyed the view; if it is cleared
        // earlier, the test's camera no longer matches and goes to the inner service.
        if (!v || v != effect_view)
            inner_.effect_view_destroy(v);
    }
    int effect_view_add_model(Camera* v, int16_t x, int16_t y, Actor* actor, float ax, float ay,
                              float az, float scale) override
    {
        log_.add("ui2d.effect_view_add_model");
        return inner_.effect_view_add_model(v, x, y, actor, ax, ay, az, scale);
    }
    bool effect_view_is_ready(Camera* v) override
    {
        log_.add("ui2d.effect_view_is_ready");
        return inner_.effect_view_is_ready(v);
    }
    void effect_view_begin_frame(Camera* v) override
    {
        log_.add("ui2d.effect_view_begin_frame");
        inner_.effect_view_begin_frame(v);
    }
    bool dialog_root_left_held() override
    {
        log_.add("ui2d.dialog_root_left_held");
        return inner_.dialog_root_left_held();
    }
    void dialog_bring_to_front(uint32_t id) override
    {
        log_.add("ui2d.dialog_bring_to_front");
        inner_.dialog_bring_to_front(id);
    }

private:
    ServiceLog& log_;
    Ui2dServices& inner_;
};

// Records every call to the table services, then hands it on.
class RecordingTableServices final : public TableServices
{
public:
    RecordingTableServices(ServiceLog& log, TableServices& inner) : log_(log), inner_(inner) {}

    void create_registry() override
    {
        log_.add("table.create_registry");
        inner_.create_registry();
    }
    void register_unit_animations(int level) override
    {
        log_.add("table.register_unit_animations");
        inner_.register_unit_animations(level);
    }
    void load_level(int level) override
    {
        log_.add("table.load_level");
        inner_.load_level(level);
    }
    void unload() override
    {
        log_.add("table.unload");
        inner_.unload();
    }

    // The texture table's kinds (record n at [n - 1]) and the room types.
    std::vector<int32_t> texture_kinds;
    // The texture and room-type questions are answered from these two members alone, with no log
    // entry and no call to the inner tables. With nothing set there are 0 textures and 0 room
    // types.
    int32_t room_types = 0;

    int32_t texture_count() override { return static_cast<int32_t>(texture_kinds.size()); }
    int32_t texture_kind(int32_t n) override
    {
        // Numbers outside 1 to the count give -1. With kinds {5, 8}, n = 2 gives 8, while n = 0
        // and n = 3 give -1.
        return n >= 1 && n <= texture_count() ? texture_kinds[static_cast<size_t>(n - 1)] : -1;
    }
    int32_t room_type_count() override { return room_types; }

    int32_t find_unit_animation(const char* name) override
    {
        log_.add("table.find_unit_animation", name);
        return inner_.find_unit_animation(name);
    }

    // The music table's records (record n at [n - 1]).
    std::vector<GameMusicRecord> game_music;

    int32_t game_music_count() override
    {
        // The count is logged but taken from game_music, so the inner table's own music stays out
        // of the test. An empty list gives 0.
        log_.add("table.game_music_count");
        return static_cast<int32_t>(game_music.size());
    }
    const GameMusicRecord* game_music_record(int32_t n) override
    {
        // The range check uses game_music_count, which logs. A look-up with n >= 1 therefore adds
        // a "table.game_music_count" entry, while n = 0 stops at the first test and adds none;
        // allow for this when counting entries. The pointer returned leads into the vector and
        // holds until the vector changes.
        return n >= 1 && n <= game_music_count() ? &game_music[static_cast<size_t>(n - 1)]
                                                 : nullptr;
    }

private:
    ServiceLog& log_;
    TableServices& inner_;
};

// Records every call to the world services, then hands it on.
class RecordingWorldServices final : public WorldServices
{
public:
    RecordingWorldServices(ServiceLog& log, WorldServices& inner) : log_(log), inner_(inner) {}

    void view_input_update() override
    {
        log_.add("world.view_input_update");
        inner_.view_input_update();
    }

    // The floor the view is on; 0 none.
    int32_t floor = 0;
    // Logged, but answered from the floor member; the inner world is not asked. Setting the member
    // is enough to move the view as far as callers of this method can tell.
    int32_t viewed_floor() override
    {
        log_.add("world.viewed_floor");
        return floor;
    }
    void view_update(int32_t mode) override
    {
        log_.add("world.view_update");
        inner_.view_update(mode);
    }
    // The current view's camera position; none while has_view is false.
    bool has_view = false;
    // Read only while has_view is true, so a test has to set both. Setting the position alone
    // leaves view_camera_position answering false.
    float view_position[3] = {};
    bool view_camera_position(float out[3]) override
    {
        // On false the caller's array is left as it was, so the caller must check the result
        // before using it. This question makes no log entry in either case.
        if (!has_view)
            return false;
        std::copy(view_position, view_position + 3, out);
        return true;
    }
    // The world view's current view.
    int32_t view = 0;
    int32_t current_view() override
    {
        log_.add("world.current_view");
        // Taken from the member and not from the inner world, so view_update, which is handed on,
        // does not change what is answered here.
        return view;
    }

private:
    ServiceLog& log_;
    WorldServices& inner_;
};

// Records every call to the town services, then hands it on.
class RecordingTownServices final : public TownServices
{
public:
    RecordingTownServices(ServiceLog& log, TownServices& inner) : log_(log), inner_(inner) {}

    void frame_step() override
    {
        log_.add("town.frame_step");
        inner_.frame_step();
    }
    void frame_customers() override
    {
        log_.add("town.frame_customers");
        inner_.frame_customers();
    }

    // The current town's record number; 0 none.
    int32_t town = 0;
    int32_t current_town() override
    {
        // The inner town services are not asked, so without a value set by the test there is no
        // current town, even if the inner services have one.
        log_.add("town.current_town");
        return town;
    }

private:
    ServiceLog& log_;
    TownServices& inner_;
};

// Records every call to the room services, then hands it on.
class RecordingRoomServices final : public RoomServices
{
public:
    RecordingRoomServices(ServiceLog& log, RoomServices& inner) : log_(log), inner_(inner) {}

    void layouts_refresh_ratings() override
    {
        // The recorder for rooms keeps no answers of its own: its three methods log and hand on,
        // so what a refresh does is up to the inner services.
        log_.add("room.layouts_refresh_ratings");
        inner_.layouts_refresh_ratings();
    }

    void rooms_refresh_light() override
    {
        log_.add("room.rooms_refresh_light");
        inner_.rooms_refresh_light();
    }
    void rooms_mark_refresh() override
    {
        log_.add("room.rooms_mark_refresh");
        inner_.rooms_mark_refresh();
    }

private:
    ServiceLog& log_;
    RoomServices& inner_;
};

// Records every call to the path services, then hands it on.
class RecordingPathServices final : public PathServices
{
public:
    RecordingPathServices(ServiceLog& log, PathServices& inner) : log_(log), inner_(inner) {}

    void navmesh_init_table() override
    {
        log_.add("path.navmesh_init_table");
        inner_.navmesh_init_table();
    }
    void navmesh_free_table() override
    {
        log_.add("path.navmesh_free_table");
        inner_.navmesh_free_table();
    }
    // The mesh look-ups are too frequent to log; they go straight on.
    const NavMeshSlot* navmesh_slots() override { return inner_.navmesh_slots(); }
    // Slots and their count must describe the same table, so both come from the inner services.
    // Replacing only one of them would let callers index past the end or miss slots.
    int32_t navmesh_slot_count() override { return inner_.navmesh_slot_count(); }
    int navmesh_slot_find_at(const NavMeshSlot* slots, int32_t count, float x, float y, float z,
                             float radius, int16_t level, const NavMeshSlot*& slot,
                             int32_t& triangle, uint8_t include_blocked) override
    {
        // The slot and triangle are references to the caller's variables and go through unchanged,
        // so the inner search reads and writes the caller's own state. The same holds for the
        // output references of the other mesh methods.
        return inner_.navmesh_slot_find_at(slots, count, x, y, z, radius, level, slot, triangle,
                                           include_blocked);
    }
    int navmesh_slot_next_triangle_in_box(const NavMeshSlot* slots, int32_t count,
                                          const D3DVECTOR& box_min, const D3DVECTOR& box_max,
                                          const D3DMATRIX* matrix, int16_t level,
                                          const NavMeshSlot*& slot, int32_t& triangle, uint8_t mode,
                                          uint8_t option) override
    {
        return inner_.navmesh_slot_next_triangle_in_box(slots, count, box_min, box_max, matrix,
                                                        level, slot, triangle, mode, option);
    }
    void navmesh_locate(const NavMeshSlot* slots, int32_t count, D3DVECTOR& normal, float& height,
                        NavMesh*& mesh, int32_t& triangle, int16_t level, const D3DVECTOR& from,
                        const D3DVECTOR& to, float radius, uint8_t fresh) override
    {
        inner_.navmesh_locate(slots, count, normal, height, mesh, triangle, level, from, to, radius,
                              fresh);
    }
    int16_t navmesh_locate_nearest(const NavMeshSlot* slots, int32_t count, NavMesh*& mesh,
                                   int32_t& triangle, int16_t level, const D3DVECTOR& from,
                                   const D3DVECTOR& to, float radius) override
    {
        return inner_.navmesh_locate_nearest(slots, count, mesh, triangle, level, from, to, radius);
    }
    float navmesh_height_at(NavMesh* mesh, int32_t triangle, float x, float y) override
    {
        return inner_.navmesh_height_at(mesh, triangle, x, y);
    }
    int navmesh_normal_at(NavMesh* mesh, int32_t triangle, D3DVECTOR& normal, int32_t x,
                          int32_t y) override
    {
        return inner_.navmesh_normal_at(mesh, triangle, normal, x, y);
    }
    int32_t navmesh_triangle_at(NavMesh* mesh, float x, float y, float radius) override
    {
        return inner_.navmesh_triangle_at(mesh, x, y, radius);
    }
    int navmesh_segment_exit(NavMesh* mesh, int32_t& neighbour, int32_t& exit_x, int32_t& exit_y,
                             int32_t triangle, int32_t x0, int32_t y0, int32_t x1,
                             int32_t y1) override
    {
        return inner_.navmesh_segment_exit(mesh, neighbour, exit_x, exit_y, triangle, x0, y0, x1,
                                           y1);
    }
    void navmesh_label_regions(NavMesh* mesh) override { inner_.navmesh_label_regions(mesh); }
    void navmesh_find_triangle_near(NavMesh* mesh, float x, float y, float z, float radius,
                                    int32_t& above, float& above_height, int32_t& below,
                                    float& below_height, uint8_t include_blocked) override
    {
        inner_.navmesh_find_triangle_near(mesh, x, y, z, radius, above, above_height, below,
                                          below_height, include_blocked);
    }
    int32_t navmesh_block_state(NavMesh* mesh, int32_t triangle) override
    {
        return inner_.navmesh_block_state(mesh, triangle);
    }
    void navmesh_set_block_state(NavMesh* mesh, int32_t triangle, int32_t state) override
    {
        inner_.navmesh_set_block_state(mesh, triangle, state);
    }

private:
    ServiceLog& log_;
    PathServices& inner_;
};

// Records every call to the firm services, then hands it on.
class RecordingFirmServices final : public FirmServices
{
public:
    RecordingFirmServices(ServiceLog& log, FirmServices& inner) : log_(log), inner_(inner) {}

    bool server_poll(uint32_t ms) override
    {
        // Logged on each poll, so a loop that polls repeatedly fills the log with equal entries.
        // Compare counts or first positions rather than the whole list when polls are involved.
        log_.add("firm.server_poll");
        return inner_.server_poll(ms);
    }
    bool client_poll(uint32_t ms) override
    {
        log_.add("firm.client_poll");
        return inner_.client_poll(ms);
    }
    bool client_restart_requested() override
    {
        log_.add("firm.client_restart_requested");
        return inner_.client_restart_requested();
    }
    void client_close() override
    {
        log_.add("firm.client_close");
        inner_.client_close();
    }
    void client_set_host(const char* host) override
    {
        log_.add("firm.client_set_host", host);
        inner_.client_set_host(host);
    }
    void update_ratings() override
    {
        log_.add("firm.update_ratings");
        inner_.update_ratings();
    }

    // Firm type by firm number; a firm not listed has none.
    std::map<int32_t, int32_t> firm_types;
    int32_t firm_type(int32_t firm) override
    {
        log_.add("firm.firm_type");
        // find is used because the index operator of a map would insert a 0 for each firm asked
        // about and so change firm_types. With {1: 3}, firm 1 gives 3 and firm 2 gives 0, and the
        // map keeps its one entry.
        const auto it = firm_types.find(firm);
        return it == firm_types.end() ? 0 : it->second;
    }
    // The current hotel's name; null for none.
    const char* hotel_name = nullptr;
    const char* current_hotel_name() override
    {
        log_.add("firm.current_hotel_name");
        // The pointer is returned without a copy, so the test must keep the characters alive while
        // the code under test may read them.
        return hotel_name;
    }

private:
    ServiceLog& log_;
    FirmServices& inner_;
};

// Records every call to the game_flow services, then hands it on.
class RecordingGameFlowServices final : public GameFlowServices
{
public:
    RecordingGameFlowServices(ServiceLog& log, GameFlowServices& inner) : log_(log), inner_(inner)
    {}

    void game_init() override
    {
        log_.add("game_flow.game_init");
        inner_.game_init();
    }
    void game_run() override
    {
        // Logged on entry and not on return. Entries for services used while the inner game_run is
        // running come after this one, so its position marks the start of the run and the last
        // entry need not belong to it.
        log_.add("game_flow.game_run");
        inner_.game_run();
    }
    void game_deinit() override
    {
        log_.add("game_flow.game_deinit");
        inner_.game_deinit();
    }
    void game_step() override
    {
        log_.add("game_flow.game_step");
        inner_.game_step();
    }
    void game_tick() override
    {
        log_.add("game_flow.game_tick");
        inner_.game_tick();
    }
    void on_noon() override
    {
        log_.add("game_flow.on_noon");
        inner_.on_noon();
    }
    void on_new_day() override
    {
        log_.add("game_flow.on_new_day");
        inner_.on_new_day();
    }
    void on_new_month() override
    {
        log_.add("game_flow.on_new_month");
        inner_.on_new_month();
    }
    void on_new_year() override
    {
        log_.add("game_flow.on_new_year");
        inner_.on_new_year();
    }
    bool tutorial_input() override
    {
        log_.add("game_flow.tutorial_input");
        return inner_.tutorial_input();
    }
    void shortcuts() override
    {
        log_.add("game_flow.shortcuts");
        inner_.shortcuts();
    }
    void set_help_text(const char* text) override
    {
        // A null text still gives an entry in calls but none in texts, so the number of texts can
        // be below the number of calls. The inner service gets the pointer unchanged.
        log_.add("game_flow.set_help_text", text);
        inner_.set_help_text(text);
    }
    void check_end() override
    {
        log_.add("game_flow.check_end");
        inner_.check_end();
    }
    bool profile_load(const char* name) override
    {
        log_.add("game_flow.profile_load", name);
        return inner_.profile_load(name);
    }
    void profile_init_empty() override
    {
        log_.add("game_flow.profile_init_empty");
        inner_.profile_init_empty();
    }
    void profile_free() override
    {
        log_.add("game_flow.profile_free");
        inner_.profile_free();
    }

private:
    ServiceLog& log_;
    GameFlowServices& inner_;
};

// Records every call to the save services, then hands it on.
class RecordingSaveServices final : public SaveServices
{
public:
    RecordingSaveServices(ServiceLog& log, SaveServices& inner) : log_(log), inner_(inner) {}

    void set_last_error(const char* text) override
    {
        // The text is copied into the log, so a test can read the message after the caller's
        // buffer has gone.
        log_.add("save.set_last_error", text);
        inner_.set_last_error(text);
    }

private:
    ServiceLog& log_;
    SaveServices& inner_;
};

// Records every call to the menu services, then hands it on.
class RecordingMenuServices final : public MenuServices
{
public:
    RecordingMenuServices(ServiceLog& log, MenuServices& inner) : log_(log), inner_(inner) {}

    void init() override
    {
        log_.add("menu.init");
        inner_.init();
    }
    void release() override
    {
        log_.add("menu.release");
        inner_.release();
    }
    void update() override
    {
        log_.add("menu.update");
        inner_.update();
    }
    void tick(int value) override
    {
        log_.add("menu.tick");
        inner_.tick(value);
    }
    void process() override
    {
        log_.add("menu.process");
        inner_.process();
    }
    void show(int menu) override
    {
        // The menu number becomes the text, so show(4) logs "menu.show" with the text "4". The
        // temporary string lives until add has returned, and add copies it, so the c_str pointer
        // is good for as long as it is needed.
        log_.add("menu.show", std::to_string(menu).c_str());
        inner_.show(menu);
    }
    void hide(int menu) override
    {
        log_.add("menu.hide", std::to_string(menu).c_str());
        inner_.hide(menu);
    }
    // Menus the test declares shown, whatever the inner one answers.
    std::vector<int> visible_menus;
    bool visible(int menu) override
    {
        log_.add("menu.visible");
        // The list can only add shown menus. A menu in it gives true without asking the inner one;
        // a menu missing from it is not forced hidden, since the inner answer then decides.
        for (int m : visible_menus)
            if (m == menu)
                return true;
        return inner_.visible(menu);
    }
    void set_refresh(int menu) override
    {
        log_.add("menu.set_refresh");
        inner_.set_refresh(menu);
    }
    void frame_hook(int menu) override
    {
        log_.add("menu.frame_hook");
        inner_.frame_hook(menu);
    }
    uint8_t screen3_pause_toggle() override
    {
        log_.add("menu.screen3_pause_toggle");
        return inner_.screen3_pause_toggle();
    }

    // Answers of the 3D code's questions, set by the test (not logged).
    bool tangent_switch = false;

    bool debug_tangent_switch() override { return tangent_switch; }

    // Menu 26 as the test makes it: its restriction byte; below 0 the
    // question is handed on.
    int texture_menu_restriction = -1;

    bool get_menu(int menu, uint8_t& restriction) override
    {
        log_.add("menu.get_menu", std::to_string(menu).c_str());
        // Menu 26 alone can be overridden. 0 counts as set, so a restriction of 0 is answered
        // here, and only a negative value leaves the question to the inner service.
        if (menu == 26 && texture_menu_restriction >= 0) {
            // The narrowing keeps the low eight bits, so useful values are 0 to 255; 256 would
            // arrive as 0. The caller gets true along with the byte, and the inner menu is not
            // asked.
            restriction = static_cast<uint8_t>(texture_menu_restriction);
            return true;
        }
        return inner_.get_menu(menu, restriction);
    }
    // Cheat mode as the test sets it, or as the inner one answers.
    bool cheat_mode = false;
    // While true, the inner notice_step is not called at all, so an inner notice does not advance.
    // Set it back to false to let the inner one go on.
    bool notice_showing = false; // what notice_step answers
    bool cheat_mode_on() override
    {
        log_.add("menu.cheat_mode_on");
        // An "or": the test can switch cheat mode on but cannot switch it off when the inner
        // service has it on. With the member true, the inner service is not asked.
        return cheat_mode || inner_.cheat_mode_on();
    }
    void hide_all_menus() override
    {
        log_.add("menu.hide_all_menus");
        inner_.hide_all_menus();
    }
    void show_notice(const char* text) override
    {
        // Null is replaced before logging so that add records a text for each notice and the texts
        // line up with the calls. The inner service still gets the original pointer.
        log_.add("menu.show_notice", text ? text : "");
        inner_.show_notice(text);
    }
    bool notice_step() override
    {
        log_.add("menu.notice_step");
        return notice_showing || inner_.notice_step();
    }
    void show_award(int32_t type) override
    {
        log_.add("menu.show_award", std::to_string(type).c_str());
        inner_.show_award(type);
    }
    void satisfaction_add_guest(int32_t unit) override
    {
        log_.add("menu.satisfaction_add_guest", std::to_string(unit).c_str());
        inner_.satisfaction_add_guest(unit);
    }
    // The town the test lets the top menu's arrows choose, taken once.
    int32_t town_choice = 0;
    int32_t take_town_choice(int32_t consume) override
    {
        log_.add("menu.take_town_choice");
        // A choice set by the test comes before the inner one, which is then not asked, so a
        // choice waiting there stays waiting. 0 means that the test has made no choice.
        const int32_t t = town_choice ? town_choice : inner_.take_town_choice(consume);
        // The answer is already held in t, so clearing cannot lose it. With town_choice = 3, a
        // call with consume 0 gives 3 and keeps it, a call with consume 1 gives 3 and clears it,
        // and the next call goes to the inner service.
        if (consume)
            town_choice = 0;
        return t;
    }
    void show_end_game() override
    {
        log_.add("menu.show_end_game");
        inner_.show_end_game();
    }
    void open_options() override
    {
        log_.add("menu.open_options");
        inner_.open_options();
    }
    void open_all_scenarios() override
    {
        log_.add("menu.open_all_scenarios");
        inner_.open_all_scenarios();
    }
    bool bottom_bar_expanded() override
    {
        log_.add("menu.bottom_bar_expanded");
        return inner_.bottom_bar_expanded();
    }
    void bottom_bar_collapse() override
    {
        log_.add("menu.bottom_bar_collapse");
        inner_.bottom_bar_collapse();
    }
    void bottom_bar_expand() override
    {
        log_.add("menu.bottom_bar_expand");
        inner_.bottom_bar_expand();
    }
    void item_menu_key() override
    {
        log_.add("menu.item_menu_key");
        inner_.item_menu_key();
    }
    void close_firm_panel_step() override
    {
        log_.add("menu.close_firm_panel_step");
        inner_.close_firm_panel_step();
    }
    bool create_building_active() override
    {
        log_.add("menu.create_building_active");
        return inner_.create_building_active();
    }
    void process_menu(int menu) override
    {
        log_.add("menu.process_menu", std::to_string(menu).c_str());
        inner_.process_menu(menu);
    }
    // The controls' rectangles the test gives (left, top, right, bottom),
    // by anchor and index; others are asked of the inner one.
    struct AnchorRect
    {
        MenuAnchor anchor;
        // Part of the key together with the anchor: the same anchor may have several rectangles
        // that differ by index, and both must match.
        int32_t index;
        int32_t left, top, right, bottom;
    };
    std::vector<AnchorRect> anchors;
    void set_anchor(MenuAnchor a, int32_t index, int32_t l, int32_t t, int32_t r, int32_t b)
    {
        // The old entry is removed first because the new one goes to the end and anchor_rect takes
        // the first match; without this the old rectangle would keep winning. It also keeps one
        // entry for each anchor and index set through this method.
        clear_anchor(a, index);
        anchors.push_back({a, index, l, t, r, b});
    }
    void clear_anchor(MenuAnchor a, int32_t index)
    {
        // Runs over the whole list, so it also removes duplicates that a test pushed into anchors
        // directly. When nothing matches, the list is unchanged.
        for (size_t i = 0; i < anchors.size(); ++i)
            if (anchors[i].anchor == a && anchors[i].index == index)
                anchors.erase(anchors.begin() + std::ptrdiff_t(i--));
    }
    bool anchor_rect(MenuAnchor anchor, int32_t index, int32_t& left, int32_t& top, int32_t& right,
                     int32_t& bottom) override
    {
        // Only the anchor's number is logged, not the index, so questions about two indexes of one
        // anchor look the same in the log.
        log_.add("menu.anchor_rect", std::to_string(int(anchor)).c_str());
        for (const AnchorRect& a : anchors)
            if (a.anchor == anchor && a.index == index) {
                // The four outputs are written only on a match in the test's list. Otherwise the
                // caller's references go to the inner service, which decides both the result and
                // what is written.
                left = a.left, top = a.top, right = a.right, bottom = a.bottom;
                return true;
            }
        return inner_.anchor_rect(anchor, index, left, top, right, bottom);
    }
    // The menus' states the test sets (by state and index); others are
    // asked of the inner one.
    std::map<std::pair<MenuState, int32_t>, int32_t> states;
    void set_state(MenuState state, int32_t value, int32_t index = 0)
    {
        // A second call for the same state and index replaces the value. Leaving the index out
        // means index 0 and not "any index", so a state asked about with index 2 must be set with
        // index 2.
        states[{state, index}] = value;
    }
    int32_t menu_state(MenuState state, int32_t index) override
    {
        const auto it = states.find({state, index});
        // What counts is whether an entry is present and not its value, so a state set to 0 is
        // answered with 0 and is not passed on. To give a question back to the inner service,
        // erase its entry from states. This question is not logged.
        return it != states.end() ? it->second : inner_.menu_state(state, index);
    }
    void menu_act(MenuAct act, int32_t value) override
    {
        // The act and the value share one text, parted by a space: act number 4 with value 12
        // gives "4 12". The act appears as the number of its enumerator, so reordering MenuAct can
        // change the texts that tests compare with.
        log_.add("menu.menu_act", (std::to_string(int(act)) + " " + std::to_string(value)).c_str());
        inner_.menu_act(act, value);
    }
    void open_file_screen(int menu) override
    {
        log_.add("menu.open_file_screen", std::to_string(menu).c_str());
        inner_.open_file_screen(menu);
    }
    // What the test lets the item menu answer about the mouse.
    bool mouse_over_item_menu = false;
    bool item_menu_mouse_over() override
    {
        log_.add("menu.item_menu_mouse_over");
        // The member can only force a yes. While it is false the inner item menu decides, so false
        // does not guarantee that the mouse counts as elsewhere.
        return mouse_over_item_menu || inner_.item_menu_mouse_over();
    }
    void item_menu_set_layout_area(int32_t layout_area) override
    {
        log_.add("menu.item_menu_set_layout_area", std::to_string(layout_area).c_str());
        inner_.item_menu_set_layout_area(layout_area);
    }
    void room_type_list_fill(int32_t firm, int32_t kind) override
    {
        // Both numbers go into one text in argument order, firm first: firm 2 with kind 5 logs "2
        // 5".
        log_.add("menu.room_type_list_fill",
                 (std::to_string(firm) + " " + std::to_string(kind)).c_str());
        inner_.room_type_list_fill(firm, kind);
    }
    void texture_list_fill(int32_t item_class) override
    {
        log_.add("menu.texture_list_fill", std::to_string(item_class).c_str());
        inner_.texture_list_fill(item_class);
    }
    void buy_land_clear() override
    {
        log_.add("menu.buy_land_clear");
        inner_.buy_land_clear();
    }
    void buy_land_set_land(int32_t land, int32_t plot) override
    {
        log_.add("menu.buy_land_set_land",
                 (std::to_string(land) + " " + std::to_string(plot)).c_str());
        inner_.buy_land_set_land(land, plot);
    }
    void firm_name_set(int32_t firm, const char* name) override
    {
        // The null check is needed because adding a null char pointer to a std::string is
        // undefined. A null name logs just the firm number and the space, while the inner service
        // still receives null.
        log_.add("menu.firm_name_set", (std::to_string(firm) + " " + (name ? name : "")).c_str());
        inner_.firm_name_set(firm, name);
    }
    bool land_mode_menu_active() override
    {
        log_.add("menu.land_mode_menu_active");
        return inner_.land_mode_menu_active();
    }
    void open_land_mode() override
    {
        log_.add("menu.open_land_mode");
        inner_.open_land_mode();
    }

private:
    ServiceLog& log_;
    MenuServices& inner_;
};

// Records every call to the floor services, then hands it on.
class RecordingFloorServices final : public FloorServices
{
public:
    RecordingFloorServices(ServiceLog& log, FloorServices& inner) : log_(log), inner_(inner) {}

    bool has_current_floor() override
    {
        // The answer comes from the inner services and not from owners below. Listing a floor
        // there does not make it the current one.
        log_.add("floor.has_current_floor");
        return inner_.has_current_floor();
    }
    void floor_rebuild_light() override
    {
        log_.add("floor.floor_rebuild_light");
        inner_.floor_rebuild_light();
    }
    void floor_mark_refresh() override
    {
        log_.add("floor.floor_mark_refresh");
        inner_.floor_mark_refresh();
    }

    // Owning firm by floor number; a floor not listed has none.
    std::map<int32_t, int32_t> owners;
    int32_t floor_owner(int32_t floor) override
    {
        log_.add("floor.floor_owner");
        // Looked up with find so that asking about an unlisted floor does not add it to owners.
        // Such a floor answers 0, and the inner floor services are not asked in either case.
        const auto it = owners.find(floor);
        return it == owners.end() ? 0 : it->second;
    }

private:
    ServiceLog& log_;
    FloorServices& inner_;
};

// Records every call to the item services, then hands it on.
class RecordingItemServices final : public ItemServices
{
public:
    RecordingItemServices(ServiceLog& log, ItemServices& inner) : log_(log), inner_(inner) {}

    void items_switch_lights(uint8_t on) override
    {
        // The on or off value is not part of the entry, so switching on and switching off look
        // alike in the log.
        log_.add("item.items_switch_lights");
        inner_.items_switch_lights(on);
    }

private:
    ServiceLog& log_;
    ItemServices& inner_;
};

// Every recorder installed over the current services while it lives.
class RecordingServices
{
public:
    // Must stay the first data member. Members are built in the order they are declared and
    // destroyed in reverse, so the log exists before the recorders that refer to it and outlives
    // them.
    ServiceLog log;

    RecordingServices()
    {
        // By the time this body runs, the member initialisers have already fetched the earlier
        // services and built the recorders. That order matters: fetching after an install would
        // give a recorder itself as its inner service, and a handed-on call would then recurse
        // without end.
        install_sound_services(&sound);
        install_scene_services(&scene);
        install_effect_services(&effect);
        install_ui2d_services(&ui2d);
        install_table_services(&table);
        install_world_services(&world);
        install_town_services(&town);
        install_room_services(&room);
        install_path_services(&path);
        install_firm_services(&firm);
        install_game_flow_services(&game_flow);
        install_save_services(&save);
        install_menu_services(&menu);
        install_floor_services(&floor);
        install_item_services(&item);
    }
    ~RecordingServices()
    {
        // The destructor's body runs before the members are destroyed, so the earlier services are
        // back in place while the recorders still exist. Those services must themselves still be
        // alive here. Sets that overlap must end in reverse order of their start, or an older set
        // would be replaced by services that a newer one had saved.
        install_sound_services(&sound_inner_);
        install_scene_services(&scene_inner_);
        install_effect_services(&effect_inner_);
        install_ui2d_services(&ui2d_inner_);
        install_table_services(&table_inner_);
        install_world_services(&world_inner_);
        install_town_services(&town_inner_);
        install_room_services(&room_inner_);
        install_path_services(&path_inner_);
        install_firm_services(&firm_inner_);
        install_game_flow_services(&game_flow_inner_);
        install_save_services(&save_inner_);
        install_menu_services(&menu_inner_);
        install_floor_services(&floor_inner_);
        install_item_services(&item_inner_);
    }
    // A copy would carry recorders that still refer to the first object's log, and its destructor
    // would put the earlier services back while the first object is still in use. Deleting the
    // copy operations also keeps the compiler from adding moves, so the installed addresses stay
    // valid.
    RecordingServices(const RecordingServices&) = delete;
    RecordingServices& operator=(const RecordingServices&) = delete;

private:
    // Declared before the recorders: each recorder hands on to these.
    SoundServices& sound_inner_ = sound_services();
    SceneServices& scene_inner_ = scene_services();
    EffectServices& effect_inner_ = effect_services();
    Ui2dServices& ui2d_inner_ = ui2d_services();
    TableServices& table_inner_ = table_services();
    WorldServices& world_inner_ = world_services();
    TownServices& town_inner_ = town_services();
    RoomServices& room_inner_ = room_services();
    PathServices& path_inner_ = path_services();
    FirmServices& firm_inner_ = firm_services();
    GameFlowServices& game_flow_inner_ = game_flow_services();
    SaveServices& save_inner_ = save_services();
    MenuServices& menu_inner_ = menu_services();
    FloorServices& floor_inner_ = floor_services();
    ItemServices& item_inner_ = item_services();

public:
    // The recorders are public so that a test can set answers on them, such as menu.town_choice,
    // and read what they kept, such as scene.hdr_values. They must stay below the inner
    // references, since each initialiser uses one; the access labels in between do not affect the
    // order of construction.
    RecordingSoundServices sound{log, sound_inner_};
    RecordingSceneServices scene{log, scene_inner_};
    RecordingEffectServices effect{log, effect_inner_};
    RecordingUi2dServices ui2d{log, ui2d_inner_};
    RecordingTableServices table{log, table_inner_};
    RecordingWorldServices world{log, world_inner_};
    RecordingTownServices town{log, town_inner_};
    RecordingRoomServices room{log, room_inner_};
    RecordingPathServices path{log, path_inner_};
    RecordingFirmServices firm{log, firm_inner_};
    RecordingGameFlowServices game_flow{log, game_flow_inner_};
    RecordingSaveServices save{log, save_inner_};
    RecordingMenuServices menu{log, menu_inner_};
    RecordingFloorServices floor{log, floor_inner_};
    // A new recorder needs four matching places: an inner reference, the recorder itself, an
    // install in the constructor and the restore in the destructor. Without the restore, the
    // installed pointer would outlive the recorder.
    RecordingItemServices item{log, item_inner_};
};
