/*
 * Reads the tree of set files that starts at DialogResSets::set_path and answers questions by name
 * about what it found. load() fills two stores: sets_ takes descriptions, bitmap rows and texts
 * through its own loaders, and fonts_ takes the rows of the font tables. The other public methods
 * only look things up in these two, so they have nothing to report until load() has run. Lookups
 * of descriptions go through desc(), which hands out pointers into sets_; the public methods copy
 * what they need into strings before returning.
 */
#include "PackDialogs.h"

#include "en2d/DialogDesc.h"
#include "ilib/Db.h"
#include "ilib/Filemem.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(std::string s)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char above 127 can be.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Drops null and empty names as well as repeats, and keeps the order of first sight. A picture
// used by several states is therefore listed once.
void add(std::vector<std::string>& out, const char* n)
{
    if (n && n[0] && std::find(out.begin(), out.end(), n) == out.end())
        out.emplace_back(n);
}

bool exists(const std::string& path, std::string& why)
{
    if (Misc::file_exists(path.c_str()))
        return true;
    why = path + " is missing";
    return false;
}

} // namespace

bool PackDialogs::load(std::string& why)
{
    sets_.init();
    // read_fonts keeps the first row of a name, so rows left from an earlier load would win over
    // the new ones.
    fonts_.clear();
    return read_set(DialogResSets::set_path, 0, why);
}

// Null when the store has no such description. The pointer belongs to sets_, so callers don't free
// it.
const DialogDesc* PackDialogs::desc(const std::string& name)
{
    DialogDesc* d = nullptr;
    return sets_.find_desc(name.c_str(), d) ? d : nullptr;
}

bool PackDialogs::has_desc(const std::string& name)
{
    return desc(name) != nullptr;
}

std::vector<std::string> PackDialogs::children(const std::string& name)
{
    std::vector<std::string> out;
    // Unlike the picture and frame lists this one keeps repeats, in the order of the description.
    if (const DialogDesc* d = desc(name))
        for (int32_t i = 0; i < d->child_count; ++i)
            out.emplace_back(d->children[i]);
    return out;
}

std::vector<std::string> PackDialogs::pictures(const std::string& name)
{
    std::vector<std::string> out;
    const DialogDesc* d = desc(name);
    if (!d)
        return out;
    for (const auto& state : d->textures)
        for (const char* n : state)
            add(out, n);
    // The image parts of sliders, scrolling texts and bars.
    if (d->extra)
        for (int s = 0; s < 4; ++s)
            for (const char* n : d->extra->ex_names[s])
                add(out, n);
    return out;
}

std::vector<std::string> PackDialogs::frames(const std::string& name)
{
    std::vector<std::string> out;
    const DialogDesc* d = desc(name);
    if (!d)
        return out;
    for (const auto& state : d->frames)
        for (const char* n : state)
            add(out, n);
    // The rows of ex_names are split between two methods: 0 to 3 count as pictures, 4 to 7 as
    // frames.
    if (d->extra)
        for (int s = 4; s < 8; ++s)
            for (const char* n : d->extra->ex_names[s])
                add(out, n);
    return out;
}

std::vector<std::string> PackDialogs::fonts(const std::string& name)
{
    std::vector<std::string> out;
    if (const DialogDesc* d = desc(name))
        for (const auto& state : d->fonts)
            for (const char* n : state)
                add(out, n);
    return out;
}

bool PackDialogs::bitmap(const std::string& name, std::string& texture)
{
    BitmapInfo2* entry = nullptr;
    if (!sets_.bitmaps.find(sets_.find_name(name.c_str()), 1, entry) || !entry)
        return false;
    // A row without a texture name still counts as found and gives an empty string, so the caller
    // has to look at both results.
    texture = entry->texture_name ? entry->texture_name : "";
    return true;
}

bool PackDialogs::font_entry(const std::string& name, std::vector<std::string>& fonts)
{
    const auto it = fonts_.find(lower(name));
    if (it == fonts_.end())
        return false;
    fonts = it->second;
    return true;
}

bool PackDialogs::text(const std::string& section, const std::string& key)
{
    TextCollection::Entry* entry = nullptr;
    return sets_.texts.find(section.c_str(), key.c_str(), entry) && entry;
}

std::vector<std::string> PackDialogs::names()
{
    std::vector<std::string> out;
    for (uint32_t n = 0; n < sets_.desc_count(); ++n)
        if (const DialogDesc* d = sets_.desc_at(n); d && d->name)
            out.emplace_back(d->name);
    return out;
}

bool PackDialogs::control(const std::string& name, Control& out)
{
    const DialogDesc* d = desc(name);
    if (!d)
        return false;
    out = Control{};
    out.kind = d->kind;
    out.mouse = (d->flags & 0x1000) != 0;
    out.align = d->align;
    out.x = d->offset.x;
    out.y = d->offset.y;
    out.w = d->size.x;
    out.h = d->size.y;
    // Only the first name of each state is taken here; pictures() lists the others too.
    for (int s = 0; s < 4; ++s)
        out.pictures[s] = d->textures[s][0] ? d->textures[s][0] : "";
    out.text = d->text ? d->text : "";
    out.section = d->textGroup ? d->textGroup : "";
    out.key = d->textLabel ? d->textLabel : "";
    return true;
}

bool PackDialogs::bitmap_rect(const std::string& name, std::string& texture, int32_t rect[4])
{
    BitmapInfo2* entry = nullptr;
    // A row without a rectangle gets the same answer as no row, and the outputs stay untouched.
    if (!sets_.bitmaps.find(sets_.find_name(name.c_str()), 1, entry) || !entry || !entry->has_rect)
        return false;
    texture = entry->texture_name ? entry->texture_name : "";
    rect[0] = entry->left;
    rect[1] = entry->top;
    rect[2] = entry->right;
    rect[3] = entry->bottom;
    return true;
}

// The pairs of keyword and file name, as the store reads them; a file that
// is missing is named instead of ending the check.
bool PackDialogs::read_set(const std::string& path, int depth, std::string& why)
{
    // The first file has depth 0 and each nested set adds one. The limit also ends the recursion
    // when a set file names itself, directly or through others.
    if (depth > DialogResSets::max_set_depth) {
        why = path + " lies too deep in set files";
        return false;
    }
    Filemem file;
    if (!exists(path, why) || !file.load(path.c_str(), 1, 0))
        return false;
    Filetxt text;
    text.open_memory(file.start, file.bytes);
    for (const char* t = text.token(1); t; t = text.token(1)) {
        const std::string keyword = lower(t);
        const char* named = text.token(1);
        if (!named)
            break;
        const std::string member = named;
        // The name has already been taken, so skipping here drops a whole pair and the next token
        // is a keyword again.
        if (keyword != "set" && keyword != "dialog" && keyword != "bitmap" && keyword != "font" &&
            keyword != "text" && keyword != "sound")
            continue;
        // For "sound" this is the whole check: no branch below reads the file.
        if (!exists(member, why))
            return false;
        // A nested set is read to its end before the next pair, into the same stores; its failure
        // ends the outer files too and leaves its reason in why.
        if (keyword == "set" && !read_set(member, depth + 1, why))
            return false;
        if (keyword == "dialog" && !sets_.load_desc_file(member.c_str())) {
            why = member + " holds a description that does not read";
            return false;
        }
        if (keyword == "bitmap")
            sets_.bitmaps.load_table(member.c_str());
        if (keyword == "text")
            sets_.texts.collection.load(member.c_str());
        if (keyword == "font")
            read_fonts(member);
    }
    return true;
}

// Rows: name 32, font 32, archive 32, x 4, y 4, font 32, archive 32, x 4, y 4.
void PackDialogs::read_fonts(const std::string& path)
{
    Db table(path.c_str(), 1, 0);
    // Rows are counted from 1, so the last one is row_count() itself.
    for (int32_t r = 1; r <= table.row_count(); ++r) {
        const char* row = table.row(r);
        // 176 is the sum of the nine columns, so field() can't read past the end of a row that
        // gets through.
        if (!row || table.row_size() < 176)
            continue;
        // A column that fills its width has no terminator, so the full width is copied first and
        // the padding cut after: "ABC" and 29 zero bytes become "ABC".
        auto field = [row](int at, int width) {
            std::string f(row + at, size_t(width));
            while (!f.empty() && (f.back() == ' ' || f.back() == '\0'))
                f.pop_back();
            return f;
        };
        std::vector<std::string> names;
        // The two font columns: the second starts at 32 + 32 + 32 + 4 + 4 = 104. An empty column
        // is left out, so an entry may name two fonts, one or none.
        for (int at : {32, 104})
            if (std::string f = field(at, 32); !f.empty())
                names.push_back(f);
        fonts_.emplace(lower(field(0, 32)), names);
    }
    table.free();
}
