/*
 * Builds the sound table from fixed-column texts and loads each row's sample when first asked for.
 * load copies the texts out of the game set and load_rows cuts them into fields, sorts and numbers
 * them. Lookups are binary searches, so they depend on the sort using the same comparison. Rows
 * own their buffers, and free returns these before the array goes.
 */
#include "ensound/SoundTable.h"

#include "ensound/Sound3d.h"

#include "ilib/FormatText.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"
#include "win32/MsgBox.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

SoundTable sound_table;

namespace {

void field(char* dst, size_t dst_size, const char* text, int offset, int width)
{
    Misc::field_copy(dst, dst_size, text + offset, width);
}

// A blank column reads as 0, because strtof finds no number in it.
float real(const char* text, int offset, int width)
{
    char buf[16] = {};
    Misc::field_copy(buf, sizeof buf, text + offset, width);
    return std::strtof(buf, nullptr);
}

int compare_names(const char* a, const char* b)
{
    return Misc::compare_nocase(a, b);
}

} // namespace

// Returns the kept buffer or makes one from the row's archive. Only a failed load marks the row
// missing; with sound off or no buffer to be had, a later call tries again.
SoundBuffer* SoundRow::get_buffer()
{
    if (buffer || missing)
        return buffer;
    if (!sound3d.on())
        return nullptr; // sound off: nothing is marked, the next run may have it
    SoundBuffer* b = sound3d.new_buffer();
    if (!b)
        return nullptr;
    char path[401];
    std::snprintf(path, sizeof path, "RESOURCE\\%s", archive);
    char entry[64];
    Misc::copy_trim_right(entry, format_text(file, 1));
    for (char* c = entry; *c; ++c)
        *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    if (!b->load(path, entry, 1)) {
        // No usable sample: the buffer goes, and the row is not tried again.
        sound3d.delete_buffer(b);
        missing = 1;
        char line[600];
        std::snprintf(line, sizeof line, "Sound %s: no usable sample %s in %s\n", name, entry,
                      path);
        plat::debug_output(line);
        return nullptr;
    }
    buffer = b;
    return buffer;
}

void SoundRow::release_buffer()
{
    if (buffer)
        sound3d.delete_buffer(buffer);
    buffer = nullptr;
}

void SoundTable::load()
{
    free();
    Db* db = gameset.get_table("SOUND");
    if (!db)
        return;
    // Row numbers are int16_t, so rows past 32767 are dropped.
    const int32_t n = std::min<int32_t>(db->row_count(), INT16_MAX);
    std::vector<const char*> texts;
    std::vector<int32_t> sizes;
    // Rows are read in place one at a time; keep copies of their texts.
    std::vector<std::string> copies;
    for (int32_t r = 1; r <= n; ++r) {
        const char* t = db->row(r);
        copies.emplace_back(t ? t : "", t ? size_t(std::max<int32_t>(db->row_size(), 0)) : 0);
    }
    // The pointers are taken in a second pass, since a growing vector moves its strings and would
    // leave earlier ones dangling.
    for (const std::string& c : copies) {
        texts.push_back(c.data());
        sizes.push_back(int32_t(c.size()));
    }
    load_rows(texts.data(), sizes.data(), n);
}

void SoundTable::load_rows(const char* const* texts, const int32_t* sizes, int32_t n)
{
    free();
    n = std::clamp<int32_t>(n, 0, INT16_MAX);
    if (n == 0)
        return;
    rows = new SoundRow[size_t(n)];
    count = static_cast<int16_t>(n);
    for (int32_t i = 0; i < n; ++i) {
        char text[row_text_size + 1];
        // Padding with blanks lets a short text be cut at the same fixed offsets as a full one.
        std::memset(text, ' ', row_text_size);
        text[row_text_size] = 0;
        std::memcpy(text, texts[i], size_t(std::clamp<int32_t>(sizes[i], 0, row_text_size)));
        SoundRow& r = rows[i];
        field(r.name, sizeof r.name, text, 0, 48);
        field(r.archive, sizeof r.archive, text, 48, 16);
        field(r.file, sizeof r.file, text, 64, 48);
        // "DEFAULT" means that the entry is called like the sound; both arrays have the same size,
        // so the whole name is copied.
        if (compare_names(r.file, "DEFAULT") == 0)
            std::memcpy(r.file, r.name, sizeof r.file);
        r.volume = real(text, 114, 6);
        r.reference_distance = real(text, 130, 8);
        r.max_distance = real(text, 138, 8);
        r.rolloff = real(text, 146, 7);
        // 'Y' in both columns gives 5. Only the first makes the row loop, since loops() masks with
        // 3.
        r.flags = static_cast<uint8_t>((text[158] == 'Y' ? 1 : 0) | (text[159] == 'Y' ? 4 : 0));
    }
    std::sort(rows, rows + count, [](const SoundRow& a, const SoundRow& b) {
        return compare_names(a.name, b.name) < 0;
    });
    // Numbered after the sort, so that row n is always rows[n - 1].
    for (int16_t i = 0; i < count; ++i)
        rows[i].id = static_cast<int16_t>(i + 1);
    ++changes;
}

void SoundTable::free()
{
    // Raised even when the table is empty, and a single load can raise it by three, so compare it
    // for change and not for a step of one.
    ++changes;
    for (int16_t i = 0; i < count; ++i)
        rows[i].release_buffer();
    delete[] rows;
    rows = nullptr;
    count = 0;
}

int16_t SoundTable::find(const char* name) const
{
    const SoundRow* r = find_row(name);
    return r ? r->id : 0;
}

SoundRow* SoundTable::find_row(const char* name) const
{
    if (!name || count == 0)
        return nullptr;
    // Finds the first row not below the name, which may be a different one: with BELL and DOOR,
    // CAR lands on DOOR. Hence the equality test after it.
    SoundRow* at = std::lower_bound(rows, rows + count, name, [](const SoundRow& r, const char* n) {
        return compare_names(r.name, n) < 0;
    });
    return at < rows + count && compare_names(at->name, name) == 0 ? at : nullptr;
}
