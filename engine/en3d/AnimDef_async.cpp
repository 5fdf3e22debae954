// The load job: the loader thread reads the source, cache and bone files;
// each load_step does about 3 ms of parsing and key conversion on what has
// arrived. A read that fails ends the job quietly; a cache that does not
// fit is dropped and the source read in its place.
#include "en/services/EffectServices.h"
#include "en3d/AnimDef.h"
#include "en3d/AnimDef_files.h"
#include "en3d/BoneTree.h"
#include "ilib/AsyncFile.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filemem.h"
#include "ilib/Reslx.h"
#include "win32/Dir.h"

#include <cstring>

namespace {

using namespace anim_files;

// A started read of the file from its archive or the disk; null when it
// is in neither place.
AsyncFile* start_read(const char* path, Kind kind)
{
    // The model directory is asked first and the disk only when it does not list the path; an
    // archived member that fails to open is not looked for on the disk. The caller owns the reader
    // it gets and releases it with drop.
    Archived a;
    auto* r = new AsyncFile;
    bool opened = false;
    if (archived(path, kind, &a)) {
        opened = r->file_open_from_res_index(a.archive, a.member);
    } else if (plat::file_exists(path)) {
        opened = r->open(path, 0);
    }
    if (!opened) {
        delete r;
        return nullptr;
    }
    r->read(nullptr, 0, -1, nullptr, nullptr);
    return r;
}

// The pointer is taken by reference so that the member itself becomes null. Dropping a reader
// twice is therefore harmless, and load_step can read a null bone_reader as "no bone file".
void drop(AsyncFile*& r)
{
    if (r) {
        r->close();
        delete r;
        r = nullptr;
    }
}

// -1 still reading, 0 failed, 1 read.
int outcome(const AsyncFile* r)
{
    // The error and the buffer mean something only once done is set, so done is tested first.
    if (!r->done.load()) {
        return -1;
    }
    return r->error == AsyncFile::error_none ? 1 : 0;
}

// Each step builds a new Filemem over the reader's buffer, so the place to go on from is passed
// in; file_position carries it from one call to the next.
void attach(Filemem& f, const AsyncFile* r, int32_t position)
{
    f.attach_memory(r->buffer, r->bytes_read, 0, 0);
    f.seek(position, 0);
}

} // namespace

void AnimDef::close_readers()
{
    drop(source_reader);
    drop(cache_reader);
    drop(bone_reader);
}

// Only marks the job as wanted; no file is touched until load_step runs. A call is ignored while a
// job is under way or once level is 2, and at level 1 the names already stored are kept.
void AnimDef::set_source(const char* folder_name, const char* file_name)
{
    if (step != step_idle || level == 2) {
        return;
    }
    if (level == 0) {
        store_names(folder_name, file_name);
    }
    step = step_start;
}

// Serves both a fresh start and the fall back from a refused cache. In the second case a bone read
// may already be running, so both readers are dropped before new ones are started.
void AnimDef::start_source_job(const char* source, const char* bone_file)
{
    drop(source_reader);
    drop(bone_reader);
    source_reader = start_read(source, kind_source);
    if (!source_reader) {
        error_handler.fatal("Error loading Animation : %1s", source);
    }
    // Without a bone file (in the archive or on the disk) there is no bone reader.
    bone_reader = start_read(bone_file, kind_bones);
    step = step_source_wait;
}

// Runs one state per call. The source path goes start, source wait, tracks, materials, bones wait,
// relative, finish; the cache path goes start, cache wait, tracks, materials, bones. A state that
// is waiting or out of time returns with step unchanged and is entered again on the next call.
void AnimDef::load_step()
{
    const uint32_t began = clock();
    const Paths p(folder, name);
    switch (step) {
    case step_start: {
        // An archived cache counts only together with archived bones, and no times are compared
        // then. A loose cache must be newer than the source and the bone file, where those are on
        // the disk: a bone file saved after the cache sends the job to the source.
        const bool cache_valid =
            anim_settings.use_cache &&
            ((archived(p.cache, kind_cache, nullptr) && archived(p.bones, kind_bones, nullptr)) ||
             (plat::file_exists(p.cache) && cache_newer(p.cache, p.source) &&
              (!plat::file_exists(p.bones) || cache_newer(p.cache, p.bones))));
        if (cache_valid && (cache_reader = start_read(p.cache, kind_cache)) != nullptr) {
            bone_reader = start_read(p.bones, kind_bones);
            step = step_cache_wait;
            return;
        }
        start_source_job(p.source, p.bones);
        return;
    }
    case step_source_wait: {
        const int got = outcome(source_reader);
        if (got < 0) {
            return;
        }
        Filemem f;
        if (got == 1) {
            attach(f, source_reader, 0);
        }
        // read_header changes the members only after every record has been read, so a failure here
        // leaves the earlier header in place and closing the readers is enough.
        if (got == 0 || !read_header(f, false)) {
            drop(bone_reader);
            drop(source_reader);
            step = step_idle;
            return;
        }
        // Keys are added at the end of a track, and read_header keeps the tracks when their number
        // is unchanged, so old keys must go before the first read_track.
        free_tracks();
        free_materials();
        file_position = f.tell();
        track_cursor = 0;
        // Below zero means that the key count of the current track is still to be read.
        track_keys = -1;
        keys_read = key_base = 0;
        step = step_source_tracks;
        return;
    }
    case step_source_tracks: {
        Filemem f;
        attach(f, source_reader, file_position);
        while (track_cursor < track_count) {
            const int r = read_track(f, track_cursor, true, began);
            if (r == 0) {
                cancel_load(); // what the job read does not fit: none of it stays
                return;
            }
            // Stored before the pause is handled, so that a track left half read goes on at its
            // next key and not at its start.
            file_position = f.tell();
            if (r < 0) {
                return;
            }
            ++track_cursor;
            track_keys = -1;
            if (clock() - began > slice_ms) {
                break;
            }
        }
        // Tested apart from the loop, because the time limit can also break out just after the
        // last track.
        if (track_cursor >= track_count) {
            step = step_source_materials;
        }
        return;
    }
    case step_source_materials: {
        Filemem f;
        attach(f, source_reader, file_position);
        if (!read_material_block(f)) {
            cancel_load(); // what the job read does not fit: none of it stays
            return;
        }
        build_sorted_index();
        // Set before the bones arrive: from here set_source ignores further requests, and
        // write_cache in the finish step needs this level.
        level = 2;
        step = step_bones_wait;
        return;
    }
    case step_bones_wait: {
        if (!bone_reader) {
            drop(source_reader);
            step = step_idle;
            return;
        }
        const int got = outcome(bone_reader);
        if (got < 0) {
            return;
        }
        // The tracks and materials already read stay when only the bone read fails.
        if (got == 0) {
            close_readers();
            step = step_idle;
            return;
        }
        Filemem f;
        attach(f, bone_reader, 0);
        read_bones(f);
        // Tracks already marked relative must not be converted a second time, and without bones
        // there is no parent to convert against.
        if (relative || !bones) {
            step = step_finish;
            return;
        }
        bone_order.clear();
        // Collection starts from each root, a bone whose parent is -1. The order is kept in a
        // member because the conversion may take many calls.
        for (int32_t b = 0; b < bones->count; ++b) {
            if (bones->parent(b) == -1) {
                collect_order(b);
            }
        }
        order_position = 0;
        key_cursor = 0;
        parent_cursor = 1;
        step = step_relative;
        return;
    }
    case step_relative:
        while (order_position < int32_t(bone_order.size())) {
            // False means the time ran out inside this bone. order_position stays, and key_cursor
            // and parent_cursor hold the place within it.
            if (!make_relative(bone_order[size_t(order_position)], true, began)) {
                return;
            }
            ++order_position;
            key_cursor = 0;
            parent_cursor = 1;
            // After the last bone the time no longer matters: control falls through, so relative
            // is set in the same call.
            if (clock() - began > slice_ms && order_position < int32_t(bone_order.size())) {
                return;
            }
        }
        relative = 1;
        step = step_finish;
        return;
    case step_finish:
        bone_order.clear();
        // Reduction comes before writing, so the cache holds the reduced, already relative keys
        // and the cache path needs neither step.
        if (anim_settings.reduce_keys) {
            reduce_all();
        }
        if (anim_settings.write_cache) {
            plat::create_folder("ANIM_TMP");
            write_cache(p.cache);
        }
        drop(bone_reader);
        drop(source_reader);
        step = step_idle;
        return;
    case step_cache_wait: {
        const int got = outcome(cache_reader);
        if (got < 0) {
            return;
        }
        if (got == 0) {
            drop(bone_reader);
            drop(cache_reader);
            step = step_idle;
            return;
        }
        Filemem f;
        attach(f, cache_reader, 0);
        if (!read_cache_header(f)) {
            // A cache that does not fit is no cache: the source instead.
            drop(cache_reader);
            start_source_job(p.source, p.bones);
            return;
        }
        // Only the materials need freeing here, since read_cache_header has already emptied or
        // replaced the tracks.
        free_materials();
        file_position = f.tell();
        track_cursor = 0;
        step = step_cache_tracks;
        return;
    }
    case step_cache_tracks: {
        Filemem f;
        attach(f, cache_reader, file_position);
        while (track_cursor < track_count) {
            if (!read_cache_track(f, track_cursor)) {
                free_tracks();
                drop(cache_reader);
                start_source_job(p.source, p.bones);
                return;
            }
            file_position = f.tell();
            ++track_cursor;
            if (clock() - began > slice_ms) {
                break;
            }
        }
        if (track_cursor >= track_count) {
            step = step_cache_materials;
        }
        return;
    }
    case step_cache_materials: {
        Filemem f;
        attach(f, cache_reader, file_position);
        if (!read_material_block(f)) {
            free_tracks();
            free_materials();
            // read_cache_header took this flag from the cache. Left set, it would make
            // step_bones_wait skip the conversion of the source's keys.
            relative = 0;
            drop(cache_reader);
            start_source_job(p.source, p.bones);
            return;
        }
        build_sorted_index();
        level = 2;
        step = step_cache_bones;
        return;
    }
    case step_cache_bones: {
        if (!bone_reader) {
            drop(cache_reader);
            step = step_idle;
            return;
        }
        const int got = outcome(bone_reader);
        if (got < 0) {
            return;
        }
        // Bones are optional at this point: a failed read just leaves them out, and the job closes
        // in the same way.
        if (got == 1) {
            Filemem f;
            attach(f, bone_reader, 0);
            read_bones(f);
        }
        drop(bone_reader);
        drop(cache_reader);
        step = step_idle;
        return;
    }
    default:
        step = step_idle;
        return;
    }
}

// Ends a running job and empties the definition, including the bones it owns; when idle it does
// nothing, so a finished load is left alone.
void AnimDef::cancel_load()
{
    if (step == step_idle) {
        return;
    }
    bone_order.clear();
    delete bones;
    bones = nullptr;
    // The index goes with the records it points into.
    sorted.clear();
    records.clear();
    tracks.clear();
    free_materials();
    track_count = anim_count = 0;
    relative = 0;
    close_readers();
    step = step_idle;
}
