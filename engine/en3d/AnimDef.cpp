/*
 * Loads, keeps and looks up animation definitions. A load prefers a cache that counts as valid and
 * otherwise reads the source and bone file, then indexes the names, makes the keys
 * parent-relative, reduces them and writes a cache as anim_settings asks. The field level tells
 * how much is present, and step tells whether a sliced job is running, which a direct load
 * finishes first. Look-ups go through an index sorted by name and continue in the linked
 * definitions, which this definition owns.
 */
#include "en3d/AnimDef.h"

#include "en/services/EffectServices.h"
#include "en3d/AnimDef_files.h"
#include "en3d/BoneTree.h"
#include "en3d/PlaneReader.h"
#include "ilib/AsyncFile.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "win32/Clock.h"
#include "win32/Dir.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

AnimSettings anim_settings;

uint32_t (*AnimDef::clock)() = plat::get_tick_count;

namespace anim_files {

// Folder and name are joined as they are, so the folder has to end with its own separator.
Paths::Paths(const char* folder, const char* name)
{
    std::snprintf(source, sizeof source, "%s%s.AM2", folder, name);
    std::snprintf(cache, sizeof cache, "%s%s.AMT", folder, name);
    std::snprintf(bones, sizeof bones, "%s%s.AM3", folder, name);
}

// The model directory is asked by path. Its archive and member arrays are indexed from 0 while the
// kinds start at 1, hence the minus one; an archive number of 0 means that this kind of file is
// not archived. out may be null when only the answer matters.
bool archived(const char* path, Kind kind, Archived* out)
{
    const ModelDirEntry* e = effect_services().model_dir_find(path);
    if (!e || !e->archive[kind - 1]) {
        return false;
    }
    Archived a;
    a.archive = effect_services().model_dir_get_entry(e->archive[kind - 1]);
    a.member = e->member[kind - 1];
    if (!a.archive) {
        return false;
    }
    if (out) {
        *out = a;
    }
    return true;
}

bool exists(const char* path, Kind kind)
{
    return archived(path, kind, nullptr) || plat::file_exists(path);
}

// An archived file wins over one on the disk, and an archived entry that cannot be read fails
// without trying the disk. hold carries the bytes behind out, so callers declare it before out and
// it is destroyed after it.
bool open_whole(const char* path, Kind kind, Filemem& out, std::vector<uint8_t>& hold)
{
    Archived a;
    if (archived(path, kind, &a)) {
        const uint8_t* data = a.archive->read_entry(a.member);
        const int32_t size = a.archive->size_of(a.member);
        if (!data || size < 0) {
            return false;
        }
        hold.assign(data, data + size);
        out.attach_memory(hold.data(), size, 0, 0);
        std::snprintf(out.path, sizeof out.path, "%s", path);
        return true;
    }
    if (!plat::file_exists(path)) {
        return false;
    }
    return out.load(path, 0, 0) != 0;
}

bool cache_newer(const char* cache, const char* than)
{
    const int32_t c = Misc::compare_file_times(cache, than);
    return c == 1 || c == 2;
}

} // namespace anim_files

using namespace anim_files;

// unload returns early for an empty, idle definition, so the job and the readers are ended here in
// any case.
AnimDef::~AnimDef()
{
    unload(false);
    cancel_load();
    close_readers();
}

void AnimDef::store_names(const char* folder_name, const char* file_name)
{
    // A definition keeps the names it was given first; the same names again
    // (a reload after an unload) are fine, others are a caller's mistake.
    const auto fits = [](char* field, size_t size, const char* given) {
        if (field[0] == 0) {
            // The limit leaves one character spare: name takes at most 31 characters and folder
            // 255. A longer one is refused instead of being cut, which would give the paths of
            // another file.
            if (std::strlen(given) >= size - 1) {
                return false;
            }
            std::snprintf(field, size, "%s", given);
            return true;
        }
        return Misc::text_equals_nocase(field, given);
    };
    if (!fits(name, sizeof name, file_name ? file_name : "") ||
        !fits(folder, sizeof folder, folder_name ? folder_name : "")) {
        error_handler.fatal("Error loading Animation : %s%s", folder_name ? folder_name : "",
                            file_name ? file_name : "");
    }
}

void AnimDef::build_sorted_index()
{
    // An index of the right size counts as built. A full unload clears it, so that a later load
    // sorts its own records.
    if (int32_t(sorted.size()) == anim_count && !sorted.empty()) {
        return;
    }
    sorted.resize(size_t(anim_count));
    for (int32_t i = 0; i < anim_count; ++i) {
        // Positions are sorted and the records stay where they are, because animation numbers are
        // record positions plus one.
        sorted[size_t(i)] = i;
    }
    std::sort(sorted.begin(), sorted.end(), [this](int32_t a, int32_t b) {
        return Misc::compare_nocase(records[size_t(a)].name, records[size_t(b)].name) < 0;
    });
}

// The vector keeps its length, which unload relies on when it keeps the header.
void AnimDef::free_tracks()
{
    for (AnimTrack& t : tracks) {
        t.free();
    }
}

void AnimDef::free_materials()
{
    colour_tracks.clear();
    alpha_tracks.clear();
    attachments.clear();
    material_count = 0;
}

// The old tree goes first, so a refused file leaves no tree at all, and the keys then stay
// absolute.
void AnimDef::read_bones(Filemem& file)
{
    delete bones;
    bones = new BoneTree;
    if (!bones->read(file)) {
        delete bones;
        bones = nullptr;
    }
}

void AnimDef::load(const char* folder_name, const char* file_name, bool header_only)
{
    // A full definition also answers a request for the header, but a header alone does not answer
    // a full load.
    if (level == 2 || (level == 1 && header_only)) {
        return;
    }
    // A job already under way is driven to its end here; the short sleeps give the reading of its
    // files time to progress.
    while (step != step_idle) {
        plat::sleep_ms(5);
        load_step();
    }
    const Paths p(folder_name, file_name);
    // The source has to exist even when a cache will serve the load.
    if (!exists(p.source, kind_source)) {
        error_handler.fatal("Error loading Animation : %1s", p.source);
    }
    store_names(folder_name, file_name);
    std::vector<uint8_t> hold;
    Filemem source;
    if (header_only) {
        if (!open_whole(p.source, kind_source, source, hold) || !read_header(source, true)) {
            error_handler.error_box("Error loading Animation : %1s", p.source);
            return;
        }
        build_sorted_index();
        level = 1;
        return;
    }
    // An archived cache is taken without comparing times. One on the disk has to be newer than the
    // source and, where a bone file lies on the disk, newer than that as well.
    const bool cache_valid = anim_settings.use_cache &&
                             (archived(p.cache, kind_cache, nullptr) ||
                              (plat::file_exists(p.cache) && cache_newer(p.cache, p.source) &&
                               (!plat::file_exists(p.bones) || cache_newer(p.cache, p.bones))));
    if (cache_valid) {
        std::vector<uint8_t> cache_hold;
        Filemem cache;
        if (open_whole(p.cache, kind_cache, cache, cache_hold) && read_cache(cache)) {
            build_sorted_index();
            level = 2;
            std::vector<uint8_t> bone_hold;
            Filemem bone_file;
            if (open_whole(p.bones, kind_bones, bone_file, bone_hold)) {
                read_bones(bone_file);
            }
            return;
        }
        // A cache that does not fit is no cache: the source is read instead.
    }
    if (!open_whole(p.source, kind_source, source, hold) || !read_source(source)) {
        error_handler.error_box("Error loading Animation : %1s", p.source);
        // A source refused halfway may have filled some fields; the unload brings the definition
        // back to level 0.
        unload(false);
        return;
    }
    std::vector<uint8_t> bone_hold;
    Filemem bone_file;
    const bool have_bones = open_whole(p.bones, kind_bones, bone_file, bone_hold);
    if (have_bones) {
        read_bones(bone_file);
    }
    finish_source_load(have_bones);
}

// What follows a source read: index, level, relative keys, reduction and
// the cache.
void AnimDef::finish_source_load(bool have_bones)
{
    // The order matters: write_cache refuses anything below level 2, and the keys are made
    // relative before the reduction, so that the tolerances apply to the form that is stored.
    build_sorted_index();
    level = 2;
    if (have_bones && bones) {
        make_relative_all();
    }
    if (anim_settings.reduce_keys) {
        reduce_all();
    }
    if (anim_settings.write_cache) {
        plat::create_folder("ANIM_TMP");
        const Paths p(folder, name);
        write_cache(p.cache);
    }
}

// The two sizes are not used. A header that cannot be read is not reported here; level just stays
// 0.
void AnimDef::load_from_readers(Filemem* source, int32_t, Filemem* bone_file, int32_t,
                                const char* folder_name, const char* file_name, bool header_only)
{
    if (level == 2 || (level == 1 && header_only)) {
        return;
    }
    while (step != step_idle) {
        plat::sleep_ms(5);
        load_step();
    }
    store_names(folder_name, file_name);
    const Paths p(folder_name, file_name);
    if (header_only) {
        if (source && read_header(*source, true)) {
            build_sorted_index();
            level = 1;
        }
        return;
    }
    // A reader that is null or has no path cannot be compared, so its part of the test passes. The
    // paths built from folder and name serve to find the cache and to word the error.
    const bool cache_valid =
        anim_settings.use_cache &&
        (archived(p.cache, kind_cache, nullptr) ||
         (plat::file_exists(p.cache) &&
          (!source || !source->path[0] || cache_newer(p.cache, source->path)) &&
          (!bone_file || !bone_file->path[0] || cache_newer(p.cache, bone_file->path))));
    if (cache_valid) {
        std::vector<uint8_t> hold;
        Filemem cache;
        if (open_whole(p.cache, kind_cache, cache, hold) && read_cache(cache)) {
            build_sorted_index();
            level = 2;
            if (bone_file) {
                read_bones(*bone_file);
            }
            return;
        }
    }
    if (!source || !read_source(*source)) {
        error_handler.error_box("Error loading Animation : %1s", p.source);
        unload(false);
        return;
    }
    if (bone_file) {
        read_bones(*bone_file);
    }
    finish_source_load(bone_file != nullptr);
}

void AnimDef::unload(bool keep_header)
{
    if (level == 0 && step == step_idle && linked_count == 0 && records.empty() && tracks.empty() &&
        !bones) {
        return;
    }
    // While a job has not yet produced the header, it is stepped until level rises or the job
    // ends; only then is the rest cancelled. Linked definitions stay loaded on this way.
    if (keep_header) {
        while (step != step_idle && level == 0) {
            plat::sleep_ms(5);
            load_step();
        }
        cancel_load();
        // A cancelled job may have taken the header with it: nothing to keep.
        if (level == 0 || records.empty() || tracks.size() != size_t(track_count)) {
            unload(false);
            return;
        }
        // A reload brings absolute keys again, and make_relative_all would skip them if this flag
        // were still set.
        relative = 0;
        delete bones;
        bones = nullptr;
        free_tracks();
        free_materials();
        level = 1;
        return;
    }
    // Everything but folder and name is dropped, including the linked definitions. The names stay,
    // so the object can be loaded again, but only under the same names.
    cancel_load();
    relative = 0;
    delete bones;
    bones = nullptr;
    tracks.clear();
    free_materials();
    sorted.clear();
    records.clear();
    track_count = anim_count = 0;
    for (int32_t i = linked_count - 1; i >= 0; --i) {
        linked_defs[i]->unload(false);
        delete linked_defs[i];
        linked_defs[i] = nullptr;
    }
    linked_count = 0;
    level = 0;
}

// ---- look-up

int32_t AnimDef::find_index(const char* anim_name) const
{
    if (records.empty() || sorted.empty() || !anim_name) {
        return 0;
    }
    const auto below = [this](int32_t i, const char* n) {
        return Misc::compare_nocase(records[size_t(i)].name, n) < 0;
    };
    // The search needs the same case-blind comparison that sorted the index. If sorted holds 2, 0,
    // 1 and the first entry matches, record 2 is found and 3 is returned, which leaves 0 free to
    // mean absent.
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), anim_name, below);
    if (it == sorted.end() || Misc::compare_nocase(records[size_t(*it)].name, anim_name) != 0) {
        return 0;
    }
    return *it + 1;
}

void AnimDef::lookup(const char* anim_name, int32_t& number, int32_t& linked_position) const
{
    number = 0;
    linked_position = 0;
    // A definition without records of its own finds nothing, and its links are not asked either.
    if (records.empty()) {
        return;
    }
    number = find_index(anim_name);
    // The links are asked in the order they were added, and the first hit ends the search.
    for (int32_t i = 0; number == 0 && i < linked_count; ++i) {
        int32_t inner = 0;
        linked_defs[i]->lookup(anim_name, number, inner);
        if (number) {
            linked_position = i + 1;
        }
    }
}

int32_t AnimDef::lookup_index(const char* anim_name) const
{
    int32_t number = 0, position = 0;
    lookup(anim_name, number, position);
    return number;
}

const AnimRecord* AnimDef::anim_record(int32_t number, int32_t linked_position) const
{
    // The number then counts in the linked definition's own records, so it is passed on with
    // position 0.
    if (linked_position != 0) {
        const AnimDef* d = linked_def(linked_position);
        return d ? d->anim_record(number, 0) : nullptr;
    }
    if (number < 1 || number > int32_t(records.size())) {
        return nullptr;
    }
    return &records[size_t(number - 1)];
}

void AnimDef::set_anim_value_by_name(const char* anim_name, int32_t value, uint8_t flag)
{
    // An unknown name gives number 0, which set_anim_value ignores.
    set_anim_value(find_index(anim_name), value, flag);
}

void AnimDef::set_anim_value(int32_t number, int32_t value, uint8_t flag)
{
    if (number >= 1 && number <= int32_t(records.size())) {
        records[size_t(number - 1)].value = value;
        records[size_t(number - 1)].flag = flag;
    }
}

void AnimDef::set_all_anim_values(int32_t value, uint8_t flag)
{
    for (AnimRecord& r : records) {
        r.value = value;
        r.flag = flag;
    }
}

// The returned count is also the 1-based number of the new link. When the table is full it stays
// at 25 and nothing is loaded. The tag is copied once, so a later change here does not reach the
// link.
int32_t AnimDef::add_linked(const char* folder_name, const char* file_name, bool header_only)
{
    if (linked_count >= max_linked) {
        return linked_count;
    }
    auto* d = new AnimDef;
    d->load(folder_name, file_name, header_only);
    d->tag = tag;
    d->linked = 1;
    linked_defs[linked_count++] = d;
    return linked_count;
}

bool AnimDef::remove_linked(int32_t number)
{
    if (number < 1 || number > linked_count) {
        return false;
    }
    AnimDef* d = linked_defs[number - 1];
    // Later links move down to close the gap: with four links, removing number 2 turns 3 and 4
    // into 2 and 3, so link numbers obtained before no longer hold.
    for (int32_t i = number; i < linked_count; ++i) {
        linked_defs[i - 1] = linked_defs[i];
    }
    linked_defs[--linked_count] = nullptr;
    d->unload(false);
    delete d;
    return true;
}

AnimDef* AnimDef::linked_def(int32_t number) const
{
    return number >= 1 && number <= linked_count ? linked_defs[number - 1] : nullptr;
}

// Counts the keys of this definition's own tracks, without linked definitions or spare vector
// capacity.
int64_t AnimDef::key_bytes() const
{
    int64_t n = 0;
    for (const AnimTrack& t : tracks) {
        n += int64_t(t.count()) * int64_t(sizeof(AnimKey));
    }
    return n;
}
