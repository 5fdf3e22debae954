/*
 * Turns texture names into paths through tables built from folder listings. The add_ methods only
 * record extensions, groups and folders; rescan() then runs scan_folder() and scan_archive(),
 * which fill each group's two sorted tables through enter_loose() and enter_member(). find() picks
 * the group from the folder part of the name, looks in those tables and falls back to
 * search_disk() if asked. Table entries refer to folders by index, so records are appended and
 * never reordered. Extensions must be registered before the rescan that is to see them, since an
 * indexed folder is not read again without a reset.
 */
#include "en3d/TexDir.h"

#include "win32/Dir.h"

#include <algorithm>
#include <cstring>
#include <string>

TexDir tex_dir;

namespace {

// Folds A to Z only and ignores the locale, so the table order cannot change between a scan and a
// lookup. Other bytes pass unchanged.
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Defines the order of both name tables, so insertion and lookup have to go through it. When one
// name is the start of the other, the shorter comes first: "wall" against "WALL2" gives -1.
// Lengths are passed in because callers compare pieces of longer strings that have no terminator
// of their own.
int compare_nocase(const char* a, size_t alen, const char* b, size_t blen)
{
    const size_t n = std::min(alen, blen);
    for (size_t i = 0; i < n; ++i) {
        // Compared unsigned, so bytes above 127 sort after ASCII whether or not plain char is
        // signed.
        const unsigned char ca = static_cast<unsigned char>(lower(a[i]));
        const unsigned char cb = static_cast<unsigned char>(lower(b[i]));
        if (ca != cb) {
            return ca < cb ? -1 : 1;
        }
    }
    return alen == blen ? 0 : (alen < blen ? -1 : 1);
}

bool equal_nocase(const char* a, const char* b)
{
    return compare_nocase(a, std::strlen(a), b, std::strlen(b)) == 0;
}

bool is_separator(char c)
{
    return c == '\\' || c == '/';
}

// The parts of a file name: base name start and length, extension (with its
// dot) start and length; the folder part is what lies before the base.
struct NameParts
{
    // Offsets into the caller's string; nothing is copied, so the parts are valid only together
    // with that string.
    size_t base = 0, base_len = 0, ext = 0, ext_len = 0;
};

// Accepts both separators. "GROUP\wall.dds" (14 characters) gives base 6, base_len 4, ext 10 and
// ext_len 4.
NameParts split_name(const char* name, size_t len)
{
    NameParts p;
    for (size_t i = 0; i < len; ++i) {
        if (is_separator(name[i])) {
            p.base = i + 1;
        }
    }
    // Searching backwards finds the last dot, so "a.b.tga" has the base "a.b". Stopping at the
    // base keeps a dot in a folder name from counting. With no dot, ext is len and ext_len is 0.
    size_t dot = len;
    for (size_t i = len; i > p.base; --i) {
        if (name[i - 1] == '.') {
            dot = i - 1;
            break;
        }
    }
    p.base_len = dot - p.base;
    p.ext = dot;
    p.ext_len = len - dot;
    return p;
}

// The name behind the last separator of what the search handed back.
const char* found_name(const plat::FindData& d, size_t* len)
{
    // Bounded by the array, so a name that fills it without a terminator is not read past its end.
    const size_t n = strnlen(d.name, sizeof d.name);
    size_t start = 0;
    for (size_t i = 0; i < n; ++i) {
        if (is_separator(d.name[i])) {
            start = i + 1;
        }
    }
    *len = n - start;
    return d.name + start;
}

bool is_dots(const char* name, size_t len)
{
    return (len == 1 && name[0] == '.') || (len == 2 && name[0] == '.' && name[1] == '.');
}

bool is_dir(const plat::FindData& d)
{
    return (d.attributes & plat::file_attribute_directory) != 0;
}

// Copies text of len characters into a buffer of cap bytes; false when it does not fit.
bool copy_text(char* out, size_t cap, const char* text, size_t len)
{
    // cap counts the terminator: a 64-character name just fits the 65-byte name arrays. On failure
    // the buffer keeps its old content.
    if (len + 1 > cap) {
        return false;
    }
    std::memcpy(out, text, len);
    out[len] = 0;
    return true;
}

// Calls visit for every entry of folder\*, "." and ".." left out.
template <typename Visit> void list_folder(const char* folder, Visit visit)
{
    const std::string pattern = std::string(folder) + "\\*";
    plat::FindData d;
    plat::FindHandle h = plat::find_first_file(pattern.c_str(), &d);
    for (bool more = h != nullptr; more; more = plat::find_next_file(h, &d)) {
        size_t len = 0;
        const char* name = found_name(d, &len);
        if (len > 0 && !is_dots(name, len)) {
            visit(d, name, len);
        }
    }
    if (h) {
        plat::find_close(h);
    }
}

template <typename Table> auto lower_bound_name(Table& table, const char* name, size_t len)
{
    // The 0 is a dummy, as lower_bound demands a value; the lambda compares with the captured name
    // and length instead, which spares building a terminated copy.
    return std::lower_bound(table.begin(), table.end(), 0, [&](const auto& e, int) {
        return compare_nocase(e.name, std::strlen(e.name), name, len) < 0;
    });
}

// The pointer leads into the vector itself and is good only until the next insertion or clear.
template <typename Table>
auto find_name(Table& table, const char* name, size_t len) -> decltype(&table[0])
{
    auto it = lower_bound_name(table, name, len);
    if (it != table.end() && compare_nocase(it->name, std::strlen(it->name), name, len) == 0) {
        return &*it;
    }
    return nullptr;
}

} // namespace

void TexDir::init()
{
    // A repeated init() starts from empty tables, with the earlier archives closed.
    free();
    active = 1;
    add_group("");
}

// Ends the life of every Reslx that find() handed out, so callers must not keep those pointers
// beyond this call. The destructor runs it too; active makes a second call harmless.
void TexDir::free()
{
    if (!active) {
        return;
    }
    for (Group& g : groups) {
        for (Folder& f : g.folders) {
            if (f.archive) {
                f.archive->close();
                f.archive.reset();
            }
        }
    }
    groups.clear();
    extensions.clear();
    active = 0;
}

void TexDir::add_extension(const char* text)
{
    const size_t len = std::strlen(text);
    if (len > max_extension || extensions.size() >= max_extensions) {
        return;
    }
    for (const Extension& e : extensions) {
        if (equal_nocase(e.text, text)) {
            return;
        }
    }
    Extension e{};
    copy_text(e.text, sizeof e.text, text, len);
    // The bit is also the rank: the first extension gets 1, the second 2, the sixteenth 32768, the
    // highest that 16 bits hold. A lower bit therefore means an earlier registration.
    e.mask = static_cast<uint16_t>(1u << extensions.size());
    extensions.push_back(e);
}

void TexDir::add_group(const char* name)
{
    const size_t len = std::strlen(name);
    if (len > max_name || find_group(name, len)) {
        return;
    }
    Group g;
    g.number = static_cast<int32_t>(groups.size());
    copy_text(g.name, sizeof g.name, name, len);
    // May move all groups, so a Group pointer or reference must not be held across add_group().
    groups.push_back(std::move(g));
}

// Reads nothing from the disk; the folder's files become known with the next rescan(), or in a
// lookup with search when it is on demand.
void TexDir::add_folder(const char* path, bool recursive, const char* group, bool on_demand)
{
    const char* group_name = group ? group : "";
    Group* g = find_group(group_name, std::strlen(group_name));
    if (!g) {
        return;
    }
    std::string p(path);
    // Dropping one trailing backslash lets "TEX\" and "TEX" share a record and keeps the later
    // joins from doubling the separator. A lone "\" stays as it is.
    if (p.size() >= 2 && p.back() == '\\') {
        p.pop_back();
    }
    add_folder_record(p.c_str(), recursive ? 1 : 0, *g, on_demand ? 1 : 0, 0);
}

int32_t TexDir::add_folder_record(const char* path, uint8_t recursive, Group& group,
                                  uint8_t on_demand, uint8_t is_archive)
{
    for (size_t i = 0; i < group.folders.size(); ++i) {
        if (equal_nocase(group.folders[i].path, path)) {
            // Recursion can be switched on but not off, and the on-demand and archive flags stay
            // as first registered. A folder indexed without its subfolders gets them walked at the
            // next rescan, because its subfolder_state is still 0.
            group.folders[i].recursive |= recursive;
            return static_cast<int32_t>(i);
        }
    }
    Folder f{};
    if (!copy_text(f.path, sizeof f.path, path, std::strlen(path))) {
        return -1;
    }
    f.recursive = recursive;
    f.on_demand = on_demand;
    f.is_archive = is_archive;
    group.folders.push_back(std::move(f));
    return static_cast<int32_t>(group.folders.size() - 1);
}

void TexDir::rescan(bool reset)
{
    // A reset empties the tables but keeps the folder records, discovered ones included. The new
    // walk finds them again by path, so their indexes, and with them the precedence, do not
    // change.
    for (Group& g : groups) {
        if (reset) {
            for (Folder& f : g.folders) {
                f.file_state = f.subfolder_state = 0;
            }
            g.loose.clear();
            g.members.clear();
        }
        // Scanning appends the folders it discovers: they are visited too.
        for (size_t i = 0; i < g.folders.size(); ++i) {
            // The size is read anew on each pass because this call can append. Folders already
            // handled by the recursion return early.
            scan_folder(g, static_cast<int32_t>(i));
        }
    }
}

// Lists the folder up to three times: to count, to enter the images, and to collect subfolders and
// archives, which are then scanned recursively.
void TexDir::scan_folder(Group& group, int32_t folder)
{
    if (group.folders[folder].is_archive) {
        scan_archive(group, folder);
        return;
    }
    {
        const Folder& f = group.folders[folder];
        // Finished only when the files are indexed and, for a recursive folder, the subfolders
        // walked too. The two states are separate so that a later request for recursion does not
        // enter the files twice.
        if (f.file_state != 0 && (!f.recursive || f.subfolder_state != 0)) {
            return;
        }
        // Both states stay 0 here, and the folder's contents never reach the tables.
        if (f.on_demand) {
            return;
        }
    }
    // The record may move while discovered folders are appended: copy what is needed.
    const std::string path = group.folders[folder].path;
    const uint8_t recursive = group.folders[folder].recursive;
    const uint8_t on_demand = group.folders[folder].on_demand;

    // images sizes the table below; items counts .RES files and, in a recursive folder, the
    // subfolders to enter. A zero skips the matching listing.
    size_t images = 0, items = 0;
    list_folder(path.c_str(), [&](const plat::FindData& d, const char* name, size_t len) {
        const NameParts p = split_name(name, len);
        if (is_dir(d)) {
            items += recursive && plat::enters_folder(d) ? 1 : 0;
        } else if (compare_nocase(name + p.ext, p.ext_len, ".RES", 4) == 0) {
            ++items;
        } else if (p.base_len <= max_name && extension_bit(name + p.ext, p.ext_len)) {
            ++images;
        }
    });

    if (group.folders[folder].file_state == 0) {
        if (images > 0) {
            group.folders[folder].file_state = 1;
            group.loose.reserve(group.loose.size() + images + 4);
            list_folder(path.c_str(), [&](const plat::FindData& d, const char* name, size_t len) {
                const NameParts p = split_name(name, len);
                const uint16_t bit = extension_bit(name + p.ext, p.ext_len);
                if (!is_dir(d) && bit && p.base_len <= max_name) {
                    enter_loose(group, folder, name, p.base_len, bit);
                }
            });
        }
        // Also set when no image was found, so the folder's files are not indexed again before a
        // reset.
        group.folders[folder].file_state = 2;
    }

    // With no items, subfolder_state stays 0, so a recursive folder is listed again at the next
    // rescan and subfolders created since then are picked up.
    if (!recursive || group.folders[folder].subfolder_state != 0 || items == 0) {
        return;
    }
    group.folders[folder].subfolder_state = 1;
    // Collected first: the scans below must not run inside an open listing.
    struct Item
    {
        std::string path;
        bool archive;
    };
    std::vector<Item> found;
    list_folder(path.c_str(), [&](const plat::FindData& d, const char* name, size_t len) {
        const NameParts p = split_name(name, len);
        const bool archive = !is_dir(d) && compare_nocase(name + p.ext, p.ext_len, ".RES", 4) == 0;
        if (archive || plat::enters_folder(d)) {
            found.push_back({path + "\\" + std::string(name, len), archive});
        }
    });
    for (const Item& item : found) {
        // A path registered earlier gives back its existing index. If "T" is folder 0 and "T\A"
        // folder 1, walking "T" recursively returns 1 for "T\A" and makes that record recursive as
        // well. Archives get 0, having no subfolders to walk.
        const int32_t index =
            item.archive ? add_folder_record(item.path.c_str(), 0, group, on_demand, 1)
                         : add_folder_record(item.path.c_str(), recursive, group, on_demand, 0);
        if (index >= 0) {
            scan_folder(group, index);
        }
    }
    group.folders[folder].subfolder_state = 2;
}

void TexDir::scan_archive(Group& group, int32_t folder)
{
    // Holding this reference is fine here, unlike in scan_folder(), because nothing in this method
    // appends a folder.
    Folder& f = group.folders[folder];
    if (f.file_state != 0 || f.on_demand) {
        return;
    }
    f.archive = std::make_unique<Reslx>();
    Reslx& res = *f.archive;
    size_t images = 0;
    if (res.open(f.path, 0, 0)) {
        // Members are numbered from 1, which leaves 0 to mark a loose file in NameEntry.
        for (int32_t m = 1; m <= res.count; ++m) {
            const ReslxEntry* e = res.get_entry(m);
            const size_t len = strnlen(e->name, sizeof e->name);
            const NameParts p = split_name(e->name, len);
            if (p.base_len <= max_name && extension_bit(e->name + p.ext, p.ext_len)) {
                ++images;
            }
        }
    }
    if (images == 0) {
        res.close();
        f.archive.reset();
        f.file_state = 2; // nothing to index: never opened again until a reset
        return;
    }
    f.file_state = 1;
    group.members.reserve(group.members.size() + images + 4);
    for (int32_t m = 1; m <= res.count; ++m) {
        const ReslxEntry* e = res.get_entry(m);
        const size_t len = strnlen(e->name, sizeof e->name);
        const NameParts p = split_name(e->name, len);
        const uint16_t bit = extension_bit(e->name + p.ext, p.ext_len);
        if (p.base_len <= max_name && bit) {
            enter_member(group, folder, m, e->name, p.base_len, bit);
        }
    }
    f.file_state = 2;
}

// Keeps one entry per base name. Extensions found in the same folder gather in mask: with .DDS as
// bit 1 and .TGA as bit 2, both files give 3, and first_extension() later chooses .DDS.
void TexDir::enter_loose(Group& group, int32_t folder, const char* name, size_t len, uint16_t bit)
{
    auto it = lower_bound_name(group.loose, name, len);
    if (it != group.loose.end() &&
        compare_nocase(it->name, std::strlen(it->name), name, len) == 0) {
        if (it->folder == folder) {
            // The indexes must be compared, as scans do not run in index order. With folders 0 and
            // 1 registered, a subfolder of 0 becomes 2 and is scanned before 1; a name from 1 must
            // then not displace the one from 2.
            it->mask |= bit;
        } else if (it->folder < folder) {
            it->folder = folder;
            it->mask = bit;
        }
        return;
    }
    NameEntry e{};
    copy_text(e.name, sizeof e.name, name, len);
    e.mask = bit;
    e.folder = folder;
    group.loose.insert(it, e);
}

// Same folder rule as enter_loose(), but an entry can name only one member, so mask holds a single
// bit and not a union.
void TexDir::enter_member(Group& group, int32_t folder, int32_t member, const char* name,
                          size_t len, uint16_t bit)
{
    auto it = lower_bound_name(group.members, name, len);
    if (it != group.members.end() &&
        compare_nocase(it->name, std::strlen(it->name), name, len) == 0) {
        if (it->folder == folder) {
            if (bit < it->mask) { // the earlier registered extension wins
                it->member = member;
                it->mask = bit;
            }
        } else if (it->folder < folder) {
            it->folder = folder;
            it->member = member;
            it->mask = bit;
        }
        return;
    }
    NameEntry e{};
    copy_text(e.name, sizeof e.name, name, len);
    e.mask = bit;
    e.folder = folder;
    e.member = member;
    group.members.insert(it, e);
}

const char* TexDir::find(const char* name, int32_t* member, Reslx** archive, bool search)
{
    const size_t len = std::strlen(name);
    const NameParts p = split_name(name, len);
    // Cuts the separator off to leave the group name: "GROUP\wall" has base 6, so 5 characters are
    // compared.
    size_t folder_len = p.base;
    if (folder_len >= 2 && is_separator(name[folder_len - 1])) {
        --folder_len;
    }
    Group* g = find_group(name, folder_len);
    if (!g) {
        return nullptr;
    }
    const char* base = name + p.base;

    if (const NameEntry* e = find_name(g->members, base, p.base_len)) {
        const Folder& f = g->folders[e->folder];
        copy_text(result_, sizeof result_, f.path, std::strlen(f.path));
        // Both outputs are written only for an archive hit. After a loose hit or a null result
        // they hold what the caller put there, so set them beforehand to tell the cases apart.
        if (member) {
            *member = e->member;
        }
        if (archive) {
            *archive = f.archive.get();
        }
        return result_;
    }
    if (const NameEntry* e = find_name(g->loose, base, p.base_len)) {
        const std::string path =
            std::string(g->folders[e->folder].path) + "\\" + e->name + first_extension(e->mask);
        // Null when folder, name and extension together exceed 260 characters; the on-demand
        // folders are not tried then.
        return copy_text(result_, sizeof result_, path.c_str(), path.size()) ? result_ : nullptr;
    }
    if (search) {
        // Drops the extension but keeps the group part, so "GROUP\wall.tga" is looked for as
        // GROUP\wall.* below each on-demand folder.
        const std::string stem(name, p.base + p.base_len);
        for (const Folder& f : g->folders) {
            if (f.on_demand && search_disk(stem.c_str(), f.path, result_, f.recursive != 0)) {
                return result_;
            }
        }
    }
    return nullptr;
}

const char* TexDir::search_disk(const char* name, const char* folder, char* result, bool recursive)
{
    const std::string stem = std::string(folder) + "\\" + name;
    const std::string pattern = stem + ".*";
    const size_t want = std::strlen(name);
    const NameParts wanted = split_name(name, want);
    // Collects the bits of all matching files first, so the result follows the registration order
    // and not the order of the listing. Unregistered extensions add 0.
    uint16_t mask = 0;
    plat::FindData d;
    plat::FindHandle h = plat::find_first_file(pattern.c_str(), &d);
    for (bool more = h != nullptr; more; more = plat::find_next_file(h, &d)) {
        size_t len = 0;
        const char* found = found_name(d, &len);
        const NameParts p = split_name(found, len);
        // Only name.ext itself: the pattern also lets longer names through.
        if (!is_dir(d) && p.base_len <= max_name &&
            compare_nocase(found, p.base_len, name + wanted.base, wanted.base_len) == 0) {
            mask |= extension_bit(found + p.ext, p.ext_len);
        }
    }
    if (h) {
        plat::find_close(h);
    }
    if (mask) {
        const std::string path = stem + first_extension(mask);
        // A path that is too long counts as no hit here, and the search goes on into the
        // subfolders.
        if (copy_text(result, max_path_chars + 1, path.c_str(), path.size())) {
            return result;
        }
    }
    if (!recursive) {
        return nullptr;
    }
    // Collected before descending, so that no listing stays open while the recursion runs. The
    // name is passed on unchanged, group part included.
    std::vector<std::string> subfolders;
    list_folder(folder, [&](const plat::FindData& fd, const char* n, size_t len) {
        if (plat::enters_folder(fd)) {
            subfolders.push_back(std::string(folder) + "\\" + std::string(n, len));
        }
    });
    for (const std::string& sub : subfolders) {
        if (const char* hit = search_disk(name, sub.c_str(), result, true)) {
            return hit;
        }
    }
    return nullptr;
}

TexDir::Group* TexDir::find_group(const char* name, size_t len)
{
    for (Group& g : groups) {
        if (compare_nocase(g.name, std::strlen(g.name), name, len) == 0) {
            return &g;
        }
    }
    return nullptr;
}

uint16_t TexDir::extension_bit(const char* ext, size_t len) const
{
    for (const Extension& e : extensions) {
        if (compare_nocase(e.text, std::strlen(e.text), ext, len) == 0) {
            return e.mask;
        }
    }
    return 0;
}

const char* TexDir::first_extension(uint16_t mask) const
{
    // Walks in registration order, so the earliest extension in the mask wins: mask 6 gives the
    // second one registered.
    for (const Extension& e : extensions) {
        if (e.mask & mask) {
            return e.text;
        }
    }
    return "";
}
