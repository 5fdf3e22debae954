/*
 * Indexes the model files packed in ".res" archives and finds them by path, ignoring case. After
 * init, folders are registered with add; reset_flags then walks them, appending the subfolders and
 * archives it meets to one list. Each archive's members are merged into a list of files sorted by
 * key, the key being folder and base name without extension. find searches that list and gives,
 * per kind, an archive's index and a member number; get_entry turns the index into the open
 * archive.
 */
#include "enfx/ModelDir.h"

#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "win32/Dir.h"

#include <algorithm>
#include <cstring>

ModelDir model_dir;

namespace {

// Folder, base name and extension (with its dot) of a path.
struct PathParts
{
    std::string folder, base, extension;
};

PathParts split(const std::string& path)
{
    PathParts p;
    const size_t slash = path.find_last_of("\\/");
    std::string file = path;
    if (slash != std::string::npos) {
        p.folder = path.substr(0, slash);
        file = path.substr(slash + 1);
    }
    // The dot is sought after the folder is cut off, so one in a folder name does not count:
    // a\b.c\tree gives base "tree" and no extension.
    const size_t dot = file.find_last_of('.');
    if (dot != std::string::npos) {
        p.extension = file.substr(dot);
        file.resize(dot);
    }
    p.base = file;
    return p;
}

std::string join(const std::string& folder, const std::string& name)
{
    return folder.empty() ? name : folder + "\\" + name;
}

bool less_nocase(const std::string& a, const std::string& b)
{
    // The file list is sorted by this order, so inserting and searching must both use it.
    return Misc::compare_nocase(a.c_str(), b.c_str()) < 0;
}

} // namespace

ModelDir::ModelDir() = default;
ModelDir::~ModelDir() = default;

void ModelDir::init()
{
    free();
    loaded_ = 1;
    // The position sets the kind, from 1 for .smo to 6 for .spr, and entries are indexed by kind -
    // 1.
    for (const char* e : {".smo", ".am1", ".am2", ".am3", ".amt", ".spr"}) {
        extensions_.emplace_back(e);
    }
}

void ModelDir::free()
{
    if (!loaded_) {
        return;
    }
    extensions_.clear();
    for (auto f = folders_.rbegin(); f != folders_.rend(); ++f) {
        f->archive.reset();
    }
    folders_.clear();
    files_.clear();
    loaded_ = 0;
}

int ModelDir::kind_of(const char* extension) const
{
    if (!extension || !*extension) {
        return 0;
    }
    const char* e = extension[0] == '.' ? extension + 1 : extension;
    for (size_t i = 0; i < extensions_.size(); ++i) {
        if (Misc::compare_nocase(extensions_[i].c_str() + 1, e) == 0) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

int32_t ModelDir::add(const char* folder, uint8_t scan_flag)
{
    std::string path = folder ? folder : "";
    // Without this, one folder given with and without its closing backslash would be listed twice.
    if (!path.empty() && path.back() == '\\') {
        path.pop_back();
    }
    return add_folder(path, scan_flag, 0);
}

int32_t ModelDir::add_folder(const std::string& path, uint8_t scan_flag, uint8_t archive_flag)
{
    // A known path keeps its index and can gain the scan flag but not lose it. Entries store these
    // indexes, so folders are appended and not removed singly.
    for (size_t i = 0; i < folders_.size(); ++i) {
        if (Misc::compare_nocase(folders_[i].path.c_str(), path.c_str()) == 0) {
            folders_[i].scan |= scan_flag;
            return static_cast<int32_t>(i);
        }
    }
    Folder f;
    f.path = path;
    f.scan = scan_flag;
    f.is_archive = archive_flag;
    folders_.push_back(std::move(f));
    return static_cast<int32_t>(folders_.size()) - 1;
}

void ModelDir::reset_flags(bool full)
{
    // A full pass empties the file list but keeps the folders, so their indexes still hold.
    // Archives are opened anew, which deletes the earlier reader as soon as its replacement is
    // stored.
    if (full) {
        for (Folder& f : folders_) {
            f.index_state = 0;
            f.scan_state = 0;
        }
        files_.clear();
    }
    // Folders found on the way join the list and are scanned too.
    for (size_t i = 0; i < folders_.size(); ++i) {
        // Goes by index because scanning can grow the list and move its elements.
        scan_folder(i);
    }
}

void ModelDir::scan_folder(size_t i)
{
    if (folders_[i].is_archive) {
        index_archive(i);
        return;
    }
    if (folders_[i].scan_state != 0 || !folders_[i].scan) {
        return;
    }
    // Copied, as a reference into the list would dangle once add_folder makes it grow.
    const std::string base = folders_[i].path;
    const std::string pattern = join(base, "*");
    // Names are gathered first, so the search handle is closed before any subfolder is entered.
    std::vector<std::pair<std::string, bool>> found; // name, is folder
    plat::FindData data;
    plat::FindHandle h = plat::find_first_file(pattern.c_str(), &data);
    for (bool more = h != nullptr; more; more = plat::find_next_file(h, &data)) {
        const std::string name = data.name;
        if (data.attributes & plat::file_attribute_directory) {
            if (plat::enters_folder(data)) {
                found.emplace_back(name, true);
            }
            continue;
        }
        const PathParts p = split(name);
        if (p.base.size() <= max_key && Misc::compare_nocase(p.extension.c_str(), ".res") == 0) {
            found.emplace_back(name, false);
        }
    }
    if (h) {
        plat::find_close(h);
    }
    if (found.empty()) {
        folders_[i].scan_state = 2;
        return;
    }
    // State 1 marks a scan under way and keeps the recursion from entering this folder again; 2
    // means done.
    folders_[i].scan_state = 1;
    const uint8_t scan = folders_[i].scan;
    for (const auto& [name, is_folder] : found) {
        const std::string path = join(base, name);
        // An index at or past the old size means the path was new. Subfolders inherit the scan
        // flag; archives get 0, as they are indexed whatever it says.
        const size_t before = folders_.size();
        const int32_t n = add_folder(path, is_folder ? scan : 0, is_folder ? 0 : 1);
        // Depth first: what was just found is done before its siblings.
        if (static_cast<size_t>(n) >= before || folders_[size_t(n)].scan_state == 0) {
            scan_folder(static_cast<size_t>(n));
        }
    }
    folders_[i].scan_state = 2;
}

// Gives the key's position, or if it is absent the place where inserting it keeps the list sorted.
size_t ModelDir::locate(const std::string& key, bool& found) const
{
    const auto it =
        std::lower_bound(files_.begin(), files_.end(), key,
                         [](const File& f, const std::string& k) { return less_nocase(f.key, k); });
    found = it != files_.end() && Misc::compare_nocase(it->key.c_str(), key.c_str()) == 0;
    return static_cast<size_t>(it - files_.begin());
}

void ModelDir::index_archive(size_t i)
{
    Folder& f = folders_[i];
    if (f.index_state != 0) {
        return;
    }
    // A path the file layer cannot open would end the program there.
    if (f.path.size() >= size_t(::File::path_size)) {
        f.index_state = 2;
        return;
    }
    auto archive = std::make_unique<Reslx>();
    if (!plat::file_exists(f.path.c_str()) || !archive->open(f.path.c_str(), 0, 0)) {
        f.index_state = 2; // refused archives were reported by the reader
        return;
    }
    // Members are keyed as if they lay beside the archive: tree.smo inside models\a.res is found
    // as models\tree.
    const std::string folder = split(f.path).folder;
    struct Member
    {
        int32_t number;
        int kind;
        std::string key;
    };
    std::vector<Member> members;
    for (int32_t j = 1; j <= archive->count; ++j) {
        const ReslxEntry* e = archive->get_entry(j);
        if (!e) {
            continue;
        }
        // One byte longer than the field, so a name that fills it still ends in a zero.
        char name[sizeof e->name + 1] = {};
        std::memcpy(name, e->name, sizeof e->name);
        const PathParts p = split(name);
        const int kind = kind_of(p.extension.c_str());
        std::string key = join(folder, p.base);
        if (kind && key.size() <= max_key) {
            members.push_back({j, kind, std::move(key)});
        }
    }
    // With no member of a known kind, the archive is closed again on return.
    if (members.empty()) {
        f.index_state = 2;
        return;
    }
    f.index_state = 1;
    f.archive = std::move(archive);
    files_.reserve(files_.size() + members.size() + 4);
    for (const Member& m : members) {
        bool found = false;
        // Looked up anew for each member, since an insertion shifts the positions after it.
        // Members that differ just in kind share one entry.
        const size_t at = locate(m.key, found);
        if (!found) {
            File file;
            file.key = m.key;
            files_.insert(files_.begin() + static_cast<std::ptrdiff_t>(at), std::move(file));
        }
        // A later archive wins for the same key and kind.
        files_[at].entry.archive[m.kind - 1] = static_cast<int32_t>(i);
        files_[at].entry.member[m.kind - 1] = m.number;
    }
    folders_[i].index_state = 2;
}

const ModelDirEntry* ModelDir::find(const char* path) const
{
    if (!path) {
        return nullptr;
    }
    const PathParts p = split(path);
    int kind = 0;
    if (!p.extension.empty()) {
        kind = kind_of(p.extension.c_str());
        if (!kind) {
            return nullptr;
        }
    }
    bool found = false;
    const size_t at = locate(join(p.folder, p.base), found);
    if (!found) {
        return nullptr;
    }
    // Points into the file list, so it holds until the next scan or free.
    const ModelDirEntry& e = files_[at].entry;
    // 0 can mean "none" because folder 0 is never an archive: archives join the list during the
    // scan of a folder already in it. A path without an extension skips this test.
    if (kind && e.archive[kind - 1] == 0) {
        return nullptr;
    }
    return &e;
}

Reslx* ModelDir::get_entry(int32_t folder) const
{
    // The archive stays owned by its folder record. A plain folder or an index out of range gives
    // null.
    if (folder < 0 || static_cast<size_t>(folder) >= folders_.size()) {
        return nullptr;
    }
    const Folder& f = folders_[size_t(folder)];
    return f.is_archive ? f.archive.get() : nullptr;
}
