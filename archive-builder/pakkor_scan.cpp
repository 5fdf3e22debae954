// The file scan of a build: wild cards, the list files and the walk through the subfolders.
// A folder's names are taken in one fixed order (compare_names, then bytes), so that the
// archive does not depend on the order in which the file system hands them out.
#include "pakkor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

namespace {

enum class Kind
{
    file,
    folder,
    linked_folder, // a symbolic link to a folder: no data file, and never entered
    other
};

struct FolderItem
{
    std::string name;
    Kind kind;
};

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

std::string join(const std::string& native, const std::string& name)
{
    return native.empty() ? name : native + "/" + name;
}

Kind kind_of(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return Kind::other;
    bool link = S_ISLNK(st.st_mode);
    if (link && ::stat(path.c_str(), &st) != 0)
        return Kind::other;
    if (S_ISDIR(st.st_mode))
        return link ? Kind::linked_folder : Kind::folder;
    return S_ISREG(st.st_mode) ? Kind::file : Kind::other;
}

std::vector<FolderItem> read_folder(const std::string& native)
{
    std::vector<FolderItem> items;
    DIR* dir = ::opendir(native.empty() ? "." : native.c_str());
    if (!dir)
        return items;
    while (dirent* d = ::readdir(dir)) {
        if (!std::strcmp(d->d_name, ".") || !std::strcmp(d->d_name, ".."))
            continue;
        // The entry's type saves a stat call where the file system gives it.
        Kind kind = d->d_type == DT_REG   ? Kind::file
                    : d->d_type == DT_DIR ? Kind::folder
                    : d->d_type == DT_UNKNOWN || d->d_type == DT_LNK
                        ? kind_of(join(native, d->d_name))
                        : Kind::other;
        items.push_back({d->d_name, kind});
    }
    ::closedir(dir);
    std::sort(items.begin(), items.end(), [](const FolderItem& a, const FolderItem& b) {
        int c = compare_names(a.name.c_str(), b.name.c_str());
        return c != 0 ? c < 0 : a.name < b.name;
    });
    return items;
}

bool wanted_file(const FolderItem& item, const char* spec)
{
    return item.kind == Kind::file && wildcard_match(spec, item.name.c_str()) &&
           !same_name_nocase(item.name.c_str(), output_name.c_str()) &&
           !is_excluded(item.name.c_str());
}

bool wanted_folder(const FolderItem& item)
{
    return item.kind == Kind::folder && !is_excluded(item.name.c_str()) &&
           !same_name_nocase(item.name.c_str(), output_name.c_str());
}

void add_listed(std::vector<ListedFile>& list, const std::string& folder, const std::string& native,
                const std::string& name)
{
    std::string path = folder.empty() ? name : folder + "\\" + name;
    ListedFile file{};
    if (path.size() > size_t(SLOT_CHARS)) {
        std::printf("Filename too long \"%s\"", path.c_str());
        path.resize(SLOT_CHARS);
    } else {
        file.native = join(native, name);
    }
    std::memcpy(file.path, path.c_str(), path.size() + 1);
    list.push_back(std::move(file));
}

// Lists the files of one folder that spec wants.
void take_files(const std::vector<FolderItem>& items, const std::string& folder,
                const std::string& native, const char* spec, std::vector<ListedFile>& list)
{
    for (const FolderItem& item : items) {
        if (wanted_file(item, spec))
            add_listed(list, folder, native, item.name);
    }
}

// One folder and, recursively, its subfolders.
void scan_folder(const std::string& folder, const std::string& native, const char* spec,
                 std::vector<ListedFile>& list)
{
    std::vector<FolderItem> items = read_folder(native);
    take_files(items, folder, native, spec, list);
    for (const FolderItem& item : items) {
        if (wanted_folder(item))
            scan_folder(folder + "\\" + item.name, join(native, item.name), spec, list);
    }
}

const FolderItem* first_match(const std::vector<FolderItem>& items, const std::string& line)
{
    for (const FolderItem& item : items) {
        if (item.kind == Kind::file && wildcard_match(line.c_str(), item.name.c_str()))
            return &item;
    }
    return nullptr;
}

bool match_here(const char* p, const char* n)
{
    const char* star_p = nullptr;
    const char* star_n = nullptr;
    while (*n) {
        if (*p == '*') {
            star_p = ++p;
            star_n = n;
        } else if (*p && (*p == '?' || lower(*p) == lower(*n))) {
            ++p;
            ++n;
        } else if (star_p) {
            p = star_p;
            n = ++star_n;
        } else {
            return false;
        }
    }
    while (*p == '*')
        ++p;
    return *p == 0;
}

} // namespace

bool same_name_nocase(const char* a, const char* b)
{
    for (; *a && lower(*a) == lower(*b); ++a, ++b) {
    }
    return lower(*a) == lower(*b);
}

bool wildcard_match(const char* pattern, const char* name)
{
    if (match_here(pattern, name))
        return true;
    // "*.*" and "NAME.*" take names without an extension too.
    size_t len = std::strlen(pattern);
    if (len >= 2 && pattern[len - 2] == '.' && pattern[len - 1] == '*')
        return match_here(std::string(pattern, len - 2).c_str(), name);
    return false;
}

bool is_excluded(const char* name)
{
    for (const std::string& excluded : exclusion_list) {
        if (same_name_nocase(excluded.c_str(), name))
            return true;
    }
    return false;
}

bool read_list_file(const char* name, std::vector<std::string>& lines)
{
    std::FILE* f = std::fopen(name, "rb");
    if (!f) {
        // The list files are looked up without regard to case, as on the tool's home system.
        for (const FolderItem& item : read_folder("")) {
            if (item.kind == Kind::file && same_name_nocase(item.name.c_str(), name)) {
                f = std::fopen(item.name.c_str(), "rb");
                break;
            }
        }
        if (!f)
            return false;
    }
    std::string text;
    char buf[4096];
    for (size_t got; (got = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, got);
    std::fclose(f);

    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        line.resize(std::min(line.find('\r'), line.size()));
        // One line is one name; what passes the 50 characters is dropped.
        if (line.size() > size_t(LIST_LINE_CHARS))
            line.resize(LIST_LINE_CHARS);
        if (!line.empty())
            lines.push_back(line);
        start = end + 1;
    }
    return true;
}

void list_top(const char* spec, std::vector<ListedFile>& list)
{
    // The current folder: bare names, then with "-R" every subfolder.
    std::vector<FolderItem> items = read_folder("");
    take_files(items, "", "", spec, list);
    if (!options.r)
        return;
    int entered = 0;
    for (const FolderItem& item : items) {
        if (!wanted_folder(item))
            continue;
        ++entered;
        list_files(item.name, item.name, spec, list);
    }
    // Nothing below: the run is not recursive after all (no duplicate question).
    if (entered == 0)
        options.r = false;
}

void list_files(const std::string& folder, const std::string& native, const char* spec,
                std::vector<ListedFile>& list)
{
    scan_folder(folder, native, spec, list);
}

void list_named(const std::vector<std::string>& lines, std::vector<ListedFile>& list)
{
    std::vector<FolderItem> items = read_folder("");
    for (const std::string& line : lines) {
        if (const FolderItem* item = first_match(items, line))
            add_listed(list, "", "", item->name);
    }
}
