/*
 * Parses texture change scripts, stores them in binary caches and puts the chosen texture on a
 * plane. A record holds just counts; its entries, their codes and the animation frames are pooled
 * blocks, reached through lists_ by the record's position in the table. Both the parser and the
 * cache reader build each level in a temporary vector and copy it to the pool from the inside out,
 * so that an outer item is copied with its inner pointer already set. Lookups go from change
 * number to code name, and apply uses them to find the texture to load.
 */
#include "tables/TmChangeRes.h"

#include "en/GameSys.h"
#include "en3d/Plane.h"
#include "en3d/TextureMgr.h"
#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cstring>

namespace {

bool is(const char* token, const char* word)
{
    return Misc::compare_nocase(token, word) == 0;
}

void copy_text(char* buffer, int n, const char* text)
{
    if (!buffer || n <= 0)
        return;
    // strncpy adds no NUL when the text has n or more characters, so the last byte is set by hand.
    // A null text comes out as an empty string.
    std::strncpy(buffer, text ? text : "", static_cast<size_t>(n));
    buffer[n - 1] = 0;
}

#pragma pack(push, 1)
// The cache images of the pooled parts, pointers as 0 (32-bit slots).
struct EntryImage
{
    uint16_t change_number;
    uint16_t material_id;
    uint32_t codes;
    uint16_t code_count;
    // Both counts are written with the same value; reading goes by this one.
    uint16_t code_count2;
};
struct CodeImage
{
    uint32_t name;
    int32_t kind;
    uint32_t data;
};
struct AnimeImage
{
    uint16_t timer;
    uint16_t frame_count;
    int32_t total_time;
    uint32_t frames;
};
struct FrameImage
{
    uint32_t texture;
    int32_t end_time;
};
#pragma pack(pop)
// These sizes are the cache layout itself: a changed field would shift everything read after it.
static_assert(sizeof(EntryImage) == 12 && sizeof(CodeImage) == 12 && sizeof(AnimeImage) == 12 &&
              sizeof(FrameImage) == 8);

} // namespace

TmChangeRes tm_change_res;

// Finds the frame by its place in the repeating cycle. Frames of 100, 200 and 300 ms have the end
// times 100, 300 and 600; at 1350 ms a global animation is at 1350 % 600 = 150, so the second
// frame shows.
const char* TmChangeAnime::frame_name(uint32_t local_start) const
{
    if (frame_count == 0 || !frames)
        return nullptr;
    // All frame times 0: nothing to divide by, the first frame shows.
    if (total_time == 0)
        return frames[0].texture;
    // A global animation runs on the game clock, so users of it stay in step; a local one begins
    // its first frame at local_start.
    const uint32_t now = game_sys.total_game_time - (timer == 1 ? local_start : 0);
    const uint32_t t = now % static_cast<uint32_t>(total_time);
    // An end time belongs to the next frame: with the ends 100 and 300, t = 100 already shows the
    // second.
    for (uint16_t i = 0; i < frame_count; ++i)
        if (static_cast<int64_t>(frames[i].end_time) > static_cast<int64_t>(t))
            return frames[i].texture;
    return nullptr;
}

bool TmChangeCode::matches(const char* text) const
{
    return name && text && Misc::compare_nocase(name, text) == 0;
}

// Null for a kind that is neither bitmap nor animation; copy_texture_name turns that into an empty
// string.
const char* TmChangeCode::texture_name(uint32_t local_start) const
{
    if (kind == bitmap)
        return bitmap_name;
    if (kind == bitmap_anime && anime)
        return anime->frame_name(local_start);
    return nullptr;
}

void TmChangeCode::copy_texture_name(char* buffer, int n, uint32_t local_start) const
{
    copy_text(buffer, n, texture_name(local_start));
}

void TmChangeCode::copy_name(char* buffer, int n) const
{
    copy_text(buffer, n, name);
}

const TmChangeCode* TmChangeEntry::code(int32_t i) const
{
    return i >= 0 && i < count ? &codes[i] : nullptr;
}

const TmChangeCode* TmChangeEntry::find_code(const char* text) const
{
    for (uint16_t i = 0; i < count; ++i)
        if (codes[i].matches(text))
            return &codes[i];
    return nullptr;
}

void TmChangeRes::unload()
{
    RecordTable::unload();
    // The lists point into pooled blocks of the records just unloaded, so they go too.
    lists_.clear();
}

// Gives the 1-based place of a record from its address: 86 bytes into the buffer, with 43-byte
// records, is 86 / 43 + 1 = 3. A record outside the buffer, such as a local copy, gives 0.
int32_t TmChangeRes::position(const TmChangeRec& r) const
{
    const auto* at = reinterpret_cast<const uint8_t*>(&r);
    if (at < records || at >= records + int64_t(capacity) * record_size())
        return 0;
    return static_cast<int32_t>((at - records) / record_size()) + 1;
}

// Returns the list slot of a record for reading or setting, growing lists_ on demand. The
// reference holds until the next growth, so it must not be kept. Slot 0 collects records outside
// the buffer, and entry() refuses it.
TmChangeEntry*& TmChangeRes::entries_of(const TmChangeRec& r)
{
    const size_t n = static_cast<size_t>(position(r));
    if (lists_.size() < n + 1)
        lists_.resize(n + 1, nullptr);
    return lists_[n];
}

const TmChangeEntry* TmChangeRes::entry(const TmChangeRec& r, int32_t i) const
{
    const size_t n = static_cast<size_t>(position(r));
    // A copied record has position 0 and so yields no entries, even though its count may be above
    // 0.
    if (i < 0 || i >= r.entry_count2 || n == 0 || n >= lists_.size() || !lists_[n])
        return nullptr;
    return &lists_[n][i];
}

const TmChangeEntry* TmChangeRes::find_entry(const TmChangeRec& r, uint16_t number) const
{
    for (int32_t i = 0; i < r.entry_count2; ++i)
        if (const TmChangeEntry* e = entry(r, i); e && e->is_number(number))
            return e;
    return nullptr;
}

uint16_t TmChangeRes::code_count_of(const TmChangeRec& r, int32_t i) const
{
    const TmChangeEntry* e = entry(r, i);
    return e ? e->code_count() : 0;
}

const TmChangeCode* TmChangeRes::code_of(const TmChangeRec& r, int32_t i, int32_t j) const
{
    const TmChangeEntry* e = entry(r, i);
    return e ? e->code(j) : nullptr;
}

const TmChangeCode* TmChangeRes::find_code(const TmChangeRec& r, uint16_t number,
                                           const char* name) const
{
    const TmChangeEntry* e = find_entry(r, number);
    return e ? e->find_code(name) : nullptr;
}

// Copies a finished vector into a block of the table, so the result outlives the vector. The copy
// is bytewise, so T must be a plain struct, and pointers inside it are shared with the source.
template <class T> T* TmChangeRes::pooled(const std::vector<T>& items)
{
    void* where = nullptr;
    const auto n = static_cast<int32_t>(sizeof(T) * items.size());
    auto* out = static_cast<T*>(alloc_block(&where, n));
    std::memcpy(static_cast<void*>(out), items.data(), static_cast<size_t>(n));
    return out;
}

// Reads one change code from its name up to and including ChangeCodeEnd; the ChangeCode token was
// taken by parse_row. A bitmap has one texture name, an animation a timer type and then a run of
// frames.
TmChangeCode TmChangeRes::parse_code(Filetxt& text)
{
    TmChangeCode c{};
    c.name = intern_name2(next_token(text));
    expect(text, "TextureType");
    const char* type = next_token(text);
    if (is(type, "Bitmap")) {
        c.kind = TmChangeCode::bitmap;
        expect(text, "TextureName");
        c.bitmap_name = intern_name2(next_token(text));
        expect(text, "ChangeCodeEnd");
        return c;
    }
    if (!is(type, "BitmapAnime"))
        report("No such texture type \"%s\".", type);
    c.kind = TmChangeCode::bitmap_anime;
    expect(text, "TimerType");
    const char* timer = next_token(text);
    TmChangeAnime a{};
    // Global needs no assignment, as the zeroed struct already has timer 0.
    if (is(timer, "Local"))
        a.timer = 1;
    else if (!is(timer, "Global"))
        report("Invalid Timer Type");
    std::vector<TmChangeFrame> frames;
    int64_t sum = 0;
    for (;;) {
        const char* t = next_token(text);
        if (is(t, "ChangeCodeEnd"))
            break;
        if (frames.size() == max_frames)
            report("More than %d frames in a bitmap anime", max_frames);
        if (!is(t, "FrameTextureNameAndTime"))
            report("Cannot find token FrameTextureNameAndTime");
        const char* name = intern_name2(next_token(text));
        // The file gives the length of each frame, but the running sum is stored: 100, 200, 300
        // become 100, 300, 600, and the last sum is the total time.
        sum += read_int_plain(text);
        frames.push_back({name, static_cast<int32_t>(sum)});
    }
    if (frames.empty())
        report("No frame in a bitmap anime");
    a.frame_count = static_cast<uint16_t>(frames.size());
    a.total_time = static_cast<int32_t>(sum);
    // The frames go to the pool first, because the next step copies the animation together with
    // this pointer.
    a.frames = pooled(frames);
    c.anime = pooled(std::vector<TmChangeAnime>{a});
    return c;
}

// Reads one definition up to End, with change numbers as the outer level and their codes as the
// inner one. The record gets just its name and counts; the entries go to its slot in lists_.
void TmChangeRes::parse_row(Filetxt& text, TmChangeRec& r)
{
    expect(text, "Code");
    read_string(text, r.head.name, name_size);
    std::vector<TmChangeEntry> entries;
    for (;;) {
        const char* t = next_token(text);
        if (is(t, "End"))
            break;
        // Unknown tokens are skipped at this level, while inside a change number any token other
        // than ChangeCode or ChangeNumberEnd is reported.
        if (!is(t, "ChangeNumber"))
            continue;
        // The test comes before the entry is read, so a fourth entry is accepted and a fifth is
        // reported.
        if (entries.size() == max_entries)
            report("Exceed %d change numbers in the whole texture material change.", max_entries);
        TmChangeEntry e{};
        read_u16(text, &e.change_number);
        expect(text, "MaterialID");
        read_u16(text, &e.material_id);
        std::vector<TmChangeCode> codes;
        for (;;) {
            t = next_token(text);
            if (is(t, "ChangeNumberEnd"))
                break;
            if (!is(t, "ChangeCode"))
                report("Invalid script syntax.");
            if (codes.size() == max_codes)
                report("Exceed %d change codes in this change number.", max_codes);
            codes.push_back(parse_code(text));
        }
        if (codes.empty())
            report("No change code in this change number.");
        e.count = static_cast<uint16_t>(codes.size());
        e.codes = pooled(codes);
        entries.push_back(e);
    }
    if (entries.empty())
        report("No change number in the whole texture material change.");
    // Lookups and the cache use entry_count2, so the two counts must be set together.
    r.entry_count = r.entry_count2 = static_cast<uint16_t>(entries.size());
    entries_of(r) = pooled(entries);
}

// Writes or reads the part of a code that follows the fixed arrays: its name, then its bitmap or
// animation. When reading, c.kind must already be set, since it decides what comes next in the
// file. Both directions must keep the same order.
bool TmChangeRes::io_code(File& file, TmChangeCode& c, bool writing)
{
    if (writing) {
        if (!SaveBlock::write_string(file, c.name))
            return false;
        if (c.kind == TmChangeCode::bitmap) {
            // Four zero bytes stand in the place of a pointer; the read takes them into a block it
            // does not use, to stay in step.
            const uint32_t slot = 0;
            return SaveBlock::write(file, &slot, 4) && SaveBlock::write_string(file, c.bitmap_name);
        }
        if (c.kind != TmChangeCode::bitmap_anime)
            return true;
        const TmChangeAnime& a = *c.anime;
        const AnimeImage image{a.timer, a.frame_count, a.total_time, 0};
        std::vector<FrameImage> frames;
        // The frame array carries end times alone; the texture names follow it as strings in the
        // same order.
        for (uint16_t i = 0; i < a.frame_count; ++i)
            frames.push_back({0, a.frames[i].end_time});
        if (!SaveBlock::write(file, &image, sizeof image) ||
            !SaveBlock::write_array(file, frames.data(), a.frame_count, sizeof(FrameImage)))
            return false;
        for (uint16_t i = 0; i < a.frame_count; ++i)
            if (!SaveBlock::write_string(file, a.frames[i].texture))
                return false;
        return true;
    }
    if (!SaveBlock::read_string(file, &c.name))
        return false;
    void* block = nullptr;
    if (c.kind == TmChangeCode::bitmap)
        return SaveBlock::read_pooled(*this, file, &block, 4) &&
               SaveBlock::read_string(file, &c.bitmap_name);
    if (c.kind != TmChangeCode::bitmap_anime)
        return true;
    // A read can succeed and still leave no block, which counts as a failure here because the
    // header is copied from it.
    if (!SaveBlock::read_pooled(*this, file, &block, sizeof(AnimeImage)) || !block)
        return false;
    AnimeImage image;
    std::memcpy(&image, block, sizeof image);
    void* stored = nullptr;
    if (!SaveBlock::read_array(*this, file, &stored, image.frame_count, sizeof(FrameImage)))
        return false;
    // No block is acceptable for an empty array, but not when frames were announced.
    if (image.frame_count > 0 && !stored)
        return false;
    std::vector<TmChangeFrame> frames(image.frame_count);
    for (uint16_t i = 0; i < image.frame_count; ++i) {
        FrameImage f;
        std::memcpy(&f, static_cast<uint8_t*>(stored) + i * sizeof f, sizeof f);
        frames[i].end_time = f.end_time;
        if (!SaveBlock::read_string(file, &frames[i].texture))
            return false;
    }
    // With no frames the pointer stays null, and frame_name answers null.
    TmChangeAnime a{image.timer, image.frame_count, image.total_time,
                    frames.empty() ? nullptr : pooled(frames)};
    c.anime = pooled(std::vector<TmChangeAnime>{a});
    return true;
}

// The cache holds the record, then the entry array, then one code array per entry, and after these
// the bodies of all codes in the same order. Reading repeats this sequence exactly, as the file
// has no marks to find its place again.
bool TmChangeRes::io_row(File& file, TmChangeRec& r, bool writing)
{
    if (writing) {
        // The slot is zeroed in a copy, so writing leaves the live record as it is.
        TmChangeRec image = r;
        image.entries = 0;
        if (!SaveBlock::write(file, &image, sizeof image))
            return false;
        const TmChangeEntry* list = entries_of(r);
        std::vector<EntryImage> entries;
        for (uint16_t i = 0; i < r.entry_count2; ++i)
            entries.push_back(
                {list[i].change_number, list[i].material_id, 0, list[i].count, list[i].count});
        if (!SaveBlock::write_array(file, entries.data(), r.entry_count2, sizeof(EntryImage)))
            return false;
        for (uint16_t i = 0; i < r.entry_count2; ++i) {
            std::vector<CodeImage> codes;
            for (uint16_t j = 0; j < list[i].count; ++j)
                codes.push_back({0, list[i].codes[j].kind, 0});
            if (!SaveBlock::write_array(file, codes.data(), list[i].count, sizeof(CodeImage)))
                return false;
        }
        for (uint16_t i = 0; i < r.entry_count2; ++i)
            for (uint16_t j = 0; j < list[i].count; ++j)
                if (!io_code(file, list[i].codes[j], true))
                    return false;
        return true;
    }

    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.entries = 0;
    // Clearing the slot first makes entry() return null for this record if a later step of the
    // read fails.
    entries_of(r) = nullptr;
    const uint16_t n = r.entry_count2;
    void* stored = nullptr;
    if (!SaveBlock::read_array(*this, file, &stored, n, sizeof(EntryImage)))
        return false;
    if (n > 0 && !stored)
        return false;
    std::vector<TmChangeEntry> entries(n);
    for (uint16_t i = 0; i < n; ++i) {
        EntryImage e;
        std::memcpy(&e, static_cast<uint8_t*>(stored) + i * sizeof e, sizeof e);
        entries[i] = {e.change_number, e.material_id, nullptr, e.code_count2};
        void* codes = nullptr;
        if (!SaveBlock::read_array(*this, file, &codes, e.code_count2, sizeof(CodeImage)))
            return false;
        if (e.code_count2 > 0 && !codes)
            return false;
        std::vector<TmChangeCode> list(e.code_count2);
        for (uint16_t j = 0; j < e.code_count2; ++j) {
            CodeImage c;
            std::memcpy(&c, static_cast<uint8_t*>(codes) + j * sizeof c, sizeof c);
            // The kind is the one useful field of the image; io_code needs it below to read the
            // rest.
            list[j].kind = c.kind;
        }
        // The codes are pooled before their bodies are read, so io_code fills in the final copies
        // and the entries already point to them.
        entries[i].codes = list.empty() ? nullptr : pooled(list);
    }
    for (TmChangeEntry& e : entries)
        for (uint16_t j = 0; j < e.count; ++j)
            if (!io_code(file, e.codes[j], false))
                return false;
    entries_of(r) = entries.empty() ? nullptr : pooled(entries);
    return true;
}

// Finds the code, loads its current texture and sets it in the material. A 0 means no plane,
// entry, code or matching material. A 1 does not prove that a texture was loaded: the slot may
// have been set to null.
int TmChangeRes::apply(const TmChangeRec& r, Plane* plane, uint16_t number, const char* code,
                       uint32_t local_start) const
{
    if (!plane)
        return 0;
    const TmChangeEntry* e = find_entry(r, number);
    const TmChangeCode* c = e ? e->find_code(code) : nullptr;
    if (!c || e->material_id == 0 || e->material_id > plane->material_count)
        return 0;
    if (c->kind != TmChangeCode::bitmap && c->kind != TmChangeCode::bitmap_anime)
        return 1;
    // Material ids count from 1, so id 3 is materials[2]; the check above has ruled out 0.
    PlaneMaterial& m = plane->materials[e->material_id - 1];
    plane->changed |= Plane::changed_materials;
    // These settings belong to the shared texture manager, so they are saved here and put back
    // after the load, whether or not it gave a texture.
    const int32_t keep = texture_mgr.keep;
    const int32_t age = texture_mgr.initial_age;
    if (c->kind == TmChangeCode::bitmap_anime) {
        // An animation's frames stay cached for about as long as it runs.
        texture_mgr.keep = 1;
        // The starting age is negative and grows with the total time: 1000 ms gives -(2 + 1000 /
        // 20) = -52.
        texture_mgr.initial_age =
            -static_cast<int32_t>(2 + static_cast<uint32_t>(c->anime->total_time) / 20);
    }
    Texture* t = texture_mgr.load(c->texture_name(local_start), TextureMgr::load_plain, 0, 0);
    m.set_texture(0, t);
    // The hold from load is given back after the material has received the texture, not before.
    if (t)
        texture_mgr.release(t);
    texture_mgr.keep = keep;
    texture_mgr.initial_age = age;
    return 1;
}
