// The font kind of the dialog resource sets, the texture-scanned static
// table and the tool's glyph cache writer.
#include "en2d/Font2D.h"

#include "d3d9/D3D9.h"
#include "en3d/PixelFormat.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "ilib/Db.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"
#include "ilib/StringPool.h"
#include "ilib/TextIter.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// The name pointer is kept as it is, not copied, so it must come from the pool and stay valid as
// long as the entry. The fonts are borrowed from the set; either may be null.
bool DialogFontEntry::set(const char* pooled_name, Font2D* font0, int16_t x0, int16_t y0,
                          Font2D* font1, int16_t x1, int16_t y1)
{
    name = pooled_name;
    fonts[0] = font0;
    fonts[1] = font1;
    offsets[0] = {x0, y0};
    offsets[1] = {x1, y1};
    return true;
}

// Drops the font pointers without releasing the fonts, which other entries may share.
void DialogFontEntry::clear()
{
    *this = DialogFontEntry{};
}

DialogFontSet::DialogFontSet() = default;

DialogFontSet::~DialogFontSet()
{
    free();
}

// The arrays hold pointers, so a and b each point at a Font2D*. Only the name is read, which lets
// find_font search with a font that has nothing else filled in.
int DialogFontSet::compare_fonts(const void* a, const void* b)
{
    // Descending by name, without regard to case.
    const Font2D* fa = *static_cast<Font2D* const*>(a);
    const Font2D* fb = *static_cast<Font2D* const*>(b);
    return TextIter(fb->name).compare_nocase(TextIter(fa->name));
}

// Orders by the address of the pooled name, not by its text. Two names are equal here only if they
// are the same pooled pointer, so a search key must get its name from the pool as well.
int DialogFontSet::compare_entries(const void* a, const void* b)
{
    const DialogFontEntry* ea = *static_cast<DialogFontEntry* const*>(a);
    const DialogFontEntry* eb = *static_cast<DialogFontEntry* const*>(b);
    const auto pa = reinterpret_cast<uintptr_t>(ea->name);
    const auto pb = reinterpret_cast<uintptr_t>(eb->name);
    return pa > pb ? -1 : (pa < pb ? 1 : 0);
}

// Has to run before anything is added, as it gives both arrays their order. The pool is borrowed;
// while it is null, add_entry and find_entry return false.
bool DialogFontSet::init(StringPool* string_pool)
{
    pool_ = string_pool;
    fonts_.init(sizeof(Font2D*), 1, compare_fonts);
    entries_.init(sizeof(DialogFontEntry*), 1, compare_entries);
    return true;
}

int32_t DialogFontSet::font_count() const
{
    return int32_t(fonts_.count());
}

int32_t DialogFontSet::entry_count() const
{
    return int32_t(entries_.count());
}

bool DialogFontSet::find_font(const char* font_name, Font2D*& font) const
{
    font = nullptr;
    if (!font_name)
        return false;
    Font2D key;
    std::snprintf(key.name, sizeof(key.name), "%s", font_name);
    Font2D* probe = &key;
    uint32_t pos = 0;
    if (!fonts_.find(&probe, &pos))
        return false;
    fonts_.get_at(pos, &font);
    return true;
}

// Rows that name the same font, in whatever case, share one object. The archive counts only for
// the first of them: a later row with another archive gets the font already loaded. An empty name
// gives null, which leaves that slot of the entry unused.
Font2D* DialogFontSet::font_for(const char* font_name, const char* archive)
{
    if (!font_name || !font_name[0])
        return nullptr;
    Font2D* font;
    if (find_font(font_name, font))
        return font;
    // Held until the set takes it: a file that cannot be opened is a fatal
    // report, after which the fuzz targets go on.
    auto loading = std::make_unique<Font2D>();
    loading->load(font_name, archive, 0, 1, 0);
    // From here the set owns the font, and free() deletes it.
    font = loading.release();
    fonts_.add(&font);
    return font;
}

bool DialogFontSet::add_entry(const char* entry_name, const char* font0, const char* archive0,
                              int16_t x0, int16_t y0, const char* font1, const char* archive1,
                              int16_t x1, int16_t y1)
{
    DialogFontEntry* existing;
    // Tested before the fonts are fetched, so a known duplicate loads nothing.
    if (!pool_ || find_entry(entry_name, existing))
        return false;
    Font2D* f0 = font_for(font0, archive0);
    Font2D* f1 = font_for(font1, archive1);
    auto* entry = new DialogFontEntry;
    entry->set(pool_->intern(entry_name), f0, x0, y0, f1, x1, y1);
    // An empty name pools as none, which the look-up above cannot find: a
    // second such row is the duplicate that is dropped here.
    if (!entries_.add(&entry)) {
        delete entry;
        return false;
    }
    return true;
}

bool DialogFontSet::find_entry(const char* entry_name, DialogFontEntry*& entry) const
{
    entry = nullptr;
    if (!pool_ || !entry_name)
        return false;
    // A name the pool does not know cannot belong to an entry, so the search ends early. The
    // pooled pointer is needed in any case, because compare_entries looks at addresses.
    const char* pooled = pool_->find(entry_name);
    if (!pooled)
        return false;
    DialogFontEntry key;
    key.name = pooled;
    DialogFontEntry* probe = &key;
    uint32_t pos = 0;
    if (!entries_.find(&probe, &pos))
        return false;
    entries_.get_at(pos, &entry);
    return true;
}

int DialogFontSet::load_table(const char* path)
{
    Db table(path, 1, 0);
    // Fixed columns: name 32, font 32, archive 32, x 4, y 4, font 32,
    // archive 32, x 4, y 4.
    static constexpr int widths[9] = {32, 32, 32, 4, 4, 32, 32, 4, 4};
    // Five columns of 32 and four of 4 make 176 bytes; a shorter row is skipped, as the columns
    // are read at fixed offsets.
    const int32_t need = 32 * 5 + 4 * 4;
    for (int32_t r = 1; r <= table.row_count(); ++r) {
        const char* row = table.row(r);
        if (!row || table.row_size() < need)
            continue;
        // The widest column plus its terminator.
        char fields[9][33];
        int at = 0;
        for (int f = 0; f < 9; ++f) {
            TextIter(fields[f]).copy_field_trimmed(TextIter(row + at), widths[f]);
            fields[f][widths[f]] = 0;
            at += widths[f];
        }
        // The result is ignored, so of several rows with the same name the first one stays. A
        // blank number column reads as 0.
        add_entry(fields[0], fields[1], fields[2], int16_t(std::atoi(fields[3])),
                  int16_t(std::atoi(fields[4])), fields[5], fields[6],
                  int16_t(std::atoi(fields[7])), int16_t(std::atoi(fields[8])));
    }
    table.free();
    return 1;
}

void DialogFontSet::free()
{
    // The arrays hold bare pointers, so the objects are deleted before the arrays themselves are
    // freed. Afterwards the pool is null and init() is needed before new entries can be added.
    for (uint32_t i = 0; i < fonts_.count(); ++i) {
        Font2D* f = nullptr;
        fonts_.get_at(i, &f);
        f->release();
        delete f;
    }
    for (uint32_t i = 0; i < entries_.count(); ++i) {
        DialogFontEntry* e = nullptr;
        entries_.get_at(i, &e);
        e->clear();
        delete e;
    }
    fonts_.free();
    entries_.free();
    pool_ = nullptr;
}
