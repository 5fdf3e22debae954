// The file layouts of the animation source and of its cache: header,
// animation records, key tracks and the material block.
#include "en3d/AnimDef.h"
#include "en3d/PlaneReader.h"
#include "ilib/File.h"
#include "ilib/Filemem.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Sizes in the file, without padding: a record is 50 + 4 + 4 + 4 = 62 bytes, a source key 13
// floats of 4 = 52, an attachment 4 + 4 + 50 + 1 = 59. They must change together with the reads
// below.
constexpr int64_t record_bytes = 62;
constexpr int64_t source_key_bytes = 52;
constexpr int64_t attachment_bytes = 59;
// The file marks a missing bone with -1 and memory with none; reading and writing translate
// between the two.
constexpr int32_t no_bone_in_file = -1;

// The fields are taken one by one because the file packs them without padding. from_source is not
// in the file and is left at its default for the caller to set.
bool read_record(PlaneReader& r, AnimRecord& rec)
{
    rec = AnimRecord{};
    return r.take(rec.name, 50) && r.int32(rec.value) && r.take(&rec.start, 4) &&
           r.take(&rec.end, 4);
}

bool read_source_key(PlaneReader& r, AnimKey& key)
{
    float v[13];
    if (!r.take(v, sizeof v)) {
        return false;
    }
    // The file's rows are for column vectors: the matrix is their transpose.
    D3DMATRIX m{};
    // v[0] is the time and v[1] to v[12] are three rows of four. The fourth value of each row,
    // v[4], v[8] and v[12], lands in _41, _42 and _43, where set_from_matrix looks for the
    // translation.
    m._11 = v[1], m._21 = v[2], m._31 = v[3], m._41 = v[4];
    m._12 = v[5], m._22 = v[6], m._32 = v[7], m._42 = v[8];
    m._13 = v[9], m._23 = v[10], m._33 = v[11], m._43 = v[12];
    m._44 = 1.0f;
    key.set_from_matrix(v[0], m);
    return true;
}

// grow makes room for n more keys and gives the index of the first. The bytes go straight into the
// key structs, so their memory layout is the file layout: changing a key type changes the cache
// format.
template <class Key> bool read_keys(PlaneReader& r, KeyTrack<Key>& track, int32_t n)
{
    const int32_t at = track.grow(n);
    return r.take(track.keys.data() + at, int64_t(n) * int64_t(sizeof(Key)));
}

// Collects the whole cache in memory, so that the file is created only when its contents are
// complete and is written in one call.
struct Out
{
    std::string b;
    void raw(const void* p, size_t n) { b.append(static_cast<const char*>(p), n); }
    void i32(int32_t v) { raw(&v, 4); }
    void i16(int16_t v) { raw(&v, 2); }
};

} // namespace

// Everything is read into locals and moved to the members at the end, so a short or bad file
// changes nothing. With header_only the records are not marked as coming from the source.
bool AnimDef::read_header(Filemem& file, bool header_only)
{
    PlaneReader r(file);
    int32_t t = 0, a = 0;
    int32_t values[2];
    if (!r.count(t, 4) || !r.count(a, record_bytes) || !r.int32(values[0]) || !r.int32(values[1])) {
        return false;
    }
    std::vector<AnimRecord> read(static_cast<size_t>(a));
    for (AnimRecord& rec : read) {
        if (!read_record(r, rec)) {
            return false;
        }
        rec.from_source = header_only ? 0 : 1;
    }
    if (t != track_count || a != anim_count) {
        sorted.clear();
    }
    track_count = t;
    anim_count = a;
    header_values[0] = values[0];
    header_values[1] = values[1];
    records = std::move(read);
    // With an unchanged count the tracks keep their keys, so callers that go on to read keys free
    // them first.
    if (tracks.size() != size_t(t)) {
        tracks.assign(size_t(t), AnimTrack{});
    }
    return true;
}

// Returns 1 when the track is complete, 0 on failure and -1 when time ran out. In incremental mode
// track_keys, keys_read and key_base carry the place between calls, and the caller must bring the
// file back to where it stopped.
int AnimDef::read_track(Filemem& file, int32_t track, bool incremental, uint32_t began)
{
    if (!incremental) {
        track_keys = -1;
        keys_read = key_base = 0;
    }
    if (track < 0 || size_t(track) >= tracks.size()) {
        return 0;
    }
    PlaneReader r(file);
    AnimTrack& tr = tracks[size_t(track)];
    // The count is read and the room made only on the first call for a track; a resumed call
    // stands in the middle of the keys.
    if (track_keys < 0) {
        int32_t n = 0;
        if (!r.count(n, source_key_bytes)) {
            return 0;
        }
        track_keys = n;
        keys_read = 0;
        key_base = tr.grow(n);
    }
    while (keys_read < track_keys) {
        if (!read_source_key(r, tr.keys[size_t(key_base + keys_read)])) {
            return 0;
        }
        ++keys_read;
        // The clock is read once in 256 keys to keep its cost down. A track of 600 keys can pause
        // after 256 and after 512; one of exactly 256 ends without a pause, because no key is
        // left.
        if (incremental && keys_read % 256 == 0 && clock() - began > slice_ms &&
            keys_read < track_keys) {
            return -1;
        }
    }
    track_keys = -1;
    return 1;
}

// Reads tagged blocks until tag 0. Tag 1 holds the materials' colour and alpha keys followed by
// the attachments; any other tag is passed over as a single integer. A file that ends before tag 0
// fails.
bool AnimDef::read_material_block(Filemem& file)
{
    PlaneReader r(file);
    for (;;) {
        int32_t tag = 0;
        if (!r.int32(tag)) {
            return false;
        }
        if (tag == 0) {
            return true;
        }
        if (tag != 1) {
            continue;
        }
        int32_t n = 0;
        if (!r.count(n, 8)) {
            return false;
        }
        // A later block may list fewer materials, so the count only grows. A list that is in use
        // grows with it, because write_cache indexes a list that is not empty up to
        // material_count.
        material_count = std::max(material_count, n);
        if (!colour_tracks.empty()) {
            colour_tracks.resize(size_t(material_count));
        }
        if (!alpha_tracks.empty()) {
            alpha_tracks.resize(size_t(material_count));
        }
        for (int32_t m = 0; m < n; ++m) {
            int32_t c = 0;
            if (!r.count(c, sizeof(ColourKey))) {
                return false;
            }
            if (c > 0) {
                // The list is made only when a material has keys. With three materials and colour
                // keys on the second alone, colour_tracks gets three entries, two of them empty,
                // and alpha_tracks stays empty.
                colour_tracks.resize(size_t(material_count));
                if (!read_keys(r, colour_tracks[size_t(m)], c)) {
                    return false;
                }
            }
            int32_t k = 0;
            if (!r.count(k, sizeof(AlphaKey))) {
                return false;
            }
            if (k > 0) {
                alpha_tracks.resize(size_t(material_count));
                if (!read_keys(r, alpha_tracks[size_t(m)], k)) {
                    return false;
                }
            }
        }
        int32_t count = 0;
        if (!r.count(count, attachment_bytes)) {
            return false;
        }
        if (count >= 1) {
            // Filled apart and moved in when complete, so a failure part way leaves the earlier
            // attachments; a count of 0 leaves them too.
            std::vector<AnimAttachment> list(static_cast<size_t>(count));
            for (AnimAttachment& at : list) {
                at = AnimAttachment{};
                if (!r.take(at.carried, 4) || !r.int32(at.bone) || !r.take(at.name, 50) ||
                    !r.take(&at.carried_last, 1)) {
                    return false;
                }
                if (at.bone == no_bone_in_file) {
                    at.bone = none;
                }
            }
            attachments = std::move(list);
        }
    }
}

// Reads the source in one go, in the order of the file. The header comes first because it sets the
// number of tracks that the loop relies on.
bool AnimDef::read_source(Filemem& file)
{
    if (!read_header(file, false)) {
        return false;
    }
    free_tracks();
    free_materials();
    for (int32_t t = 0; t < track_count; ++t) {
        if (read_track(file, t, false, 0) != 1) {
            return false;
        }
    }
    return read_material_block(file);
}

bool AnimDef::read_cache_header(Filemem& file)
{
    PlaneReader r(file);
    int32_t t = 0, reserved = 0, rel = 0;
    int16_t a16 = 0;
    if (!r.count(t, 4) || !r.int32(reserved) || !r.int32(rel) || !r.int16(a16)) {
        return false;
    }
    // The count is stored in 16 bits and taken as unsigned: 40000 reads as -25536 in an int16_t
    // and becomes 40000 again here.
    const int32_t a = uint16_t(a16);
    // At level 1 a header is already loaded and the cache must agree with its counts; at other
    // levels a cache without animations is refused.
    if (level == 1 ? (t != track_count || a != anim_count) : a == 0) {
        return false;
    }
    int32_t values[2] = {};
    std::vector<AnimRecord> read(static_cast<size_t>(a));
    if (a != 0) {
        if (!r.int32(values[0]) || !r.int32(values[1])) {
            return false;
        }
        for (AnimRecord& rec : read) {
            if (!read_record(r, rec)) {
                return false;
            }
        }
    }
    int16_t tail16 = 0;
    int32_t tail32 = 0;
    // These two values are not used, but must be read to bring the file to the first track.
    if (!r.int16(tail16) || !r.int32(tail32)) {
        return false;
    }
    if (level != 1) {
        track_count = t;
        anim_count = a;
        header_values[0] = values[0];
        header_values[1] = values[1];
        records = std::move(read);
        sorted.clear();
        tracks.assign(size_t(t), AnimTrack{});
    } else {
        // The records stay as they are at level 1; only the old keys go, since read_cache_track
        // adds to the end of a track.
        free_tracks();
    }
    relative = rel;
    return true;
}

bool AnimDef::read_cache_track(Filemem& file, int32_t track)
{
    if (track < 0 || size_t(track) >= tracks.size()) {
        return false;
    }
    PlaneReader r(file);
    int32_t n = 0;
    return r.count(n, sizeof(AnimKey)) && read_keys(r, tracks[size_t(track)], n);
}

bool AnimDef::read_cache(Filemem& file)
{
    const uint8_t was = level;
    const auto refuse = [&] {
        // Nothing of a refused cache stays: the source is read in its place.
        free_tracks();
        free_materials();
        relative = 0;
        // From level 0 the records can only have come from this cache, so they go as well. At
        // level 1 they belong to the header loaded earlier and are kept.
        if (was == 0) {
            records.clear();
            sorted.clear();
            tracks.clear();
            track_count = anim_count = 0;
        }
        return false;
    };
    free_materials();
    if (!read_cache_header(file)) {
        return refuse();
    }
    for (int32_t t = 0; t < track_count; ++t) {
        if (!read_cache_track(file, t)) {
            return refuse();
        }
    }
    return read_material_block(file) || refuse();
}

// Writes the layout that read_cache_header, read_cache_track and read_material_block expect, field
// by field, so a change here needs the same change there. More than 65535 animations do not fit
// the 16-bit count and are refused.
bool AnimDef::write_cache(const char* path) const
{
    if (level != 2 || anim_count > 0xFFFF) {
        return false;
    }
    Out o;
    o.i32(track_count);
    o.i32(0);
    o.i32(relative);
    o.i16(int16_t(uint16_t(anim_count)));
    if (anim_count != 0) {
        o.i32(header_values[0]);
        o.i32(header_values[1]);
        for (const AnimRecord& rec : records) {
            o.raw(rec.name, 50);
            o.i32(rec.value);
            o.raw(&rec.start, 4);
            o.raw(&rec.end, 4);
        }
    }
    o.i16(0);
    o.i32(0);
    for (const AnimTrack& t : tracks) {
        o.i32(t.count());
        o.raw(t.keys.data(), t.keys.size() * sizeof(AnimKey));
    }
    if (material_count > 0 || !attachments.empty()) {
        o.i32(1);
        o.i32(material_count);
        for (int32_t m = 0; m < material_count; ++m) {
            // An empty list stands for materials without keys of that kind, and each of them gets
            // a count of 0.
            const ColourTrack* c = colour_tracks.empty() ? nullptr : &colour_tracks[size_t(m)];
            const AlphaTrack* a = alpha_tracks.empty() ? nullptr : &alpha_tracks[size_t(m)];
            o.i32(c ? c->count() : 0);
            if (c) {
                o.raw(c->keys.data(), c->keys.size() * sizeof(ColourKey));
            }
            o.i32(a ? a->count() : 0);
            if (a) {
                o.raw(a->keys.data(), a->keys.size() * sizeof(AlphaKey));
            }
        }
        o.i32(int32_t(attachments.size()));
        for (const AnimAttachment& at : attachments) {
            o.raw(at.carried, 4);
            o.i32(at.bone == none ? no_bone_in_file : at.bone);
            o.raw(at.name, 50);
            o.raw(&at.carried_last, 1);
        }
    }
    // Tag 0 closes the material block; it is written even when there was no block, as the reader
    // goes on until it finds one.
    o.i32(0);
    File f;
    if (!f.create(path, 0, 0)) {
        return false;
    }
    const bool ok = f.write(o.b.data(), int32_t(o.b.size())) != 0;
    f.close();
    return ok;
}
