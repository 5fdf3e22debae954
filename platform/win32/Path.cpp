#include "win32/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace plat {

bool names_equal_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

namespace {

bool exists(const std::string& p)
{
    struct stat st;
    return ::lstat(p.c_str(), &st) == 0;
}

std::string folded(std::string_view name)
{
    std::string out(name);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The names of the folders the resolver has searched, each kept while the
// folder is unchanged: a lookup by another case then costs one stat of the
// folder instead of reading every name in it. Changes made through this
// layer drop the lot; changes made by others show in the folder's
// modification time.
class ListingCache
{
public:
    // The entry of folder dir named like name without regard to case, or
    // name itself when there is none.
    std::string find(const std::string& dir, const std::string& name)
    {
        struct stat st;
        if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0)
            return name;
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = folders_.find(dir);
        if (it == folders_.end() || !it->second.same(st)) {
            if (folders_.size() >= max_folders)
                folders_.clear();
            Listing fresh;
            if (!fresh.read(dir, st))
                return name;
            // A folder changed within the last moments may change again
            // without its time moving on (the clock of file times is
            // coarse): such a listing serves this lookup only.
            if (fresh.racy()) {
                folders_.erase(dir);
                return fresh.lookup(name);
            }
            it = folders_.insert_or_assign(dir, std::move(fresh)).first;
        }
        return it->second.lookup(name);
    }

    void drop()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        folders_.clear();
    }

private:
    static constexpr size_t max_folders = 512;
    static constexpr int64_t racy_ns = 50 * 1000000LL;

    struct Listing
    {
        dev_t device = 0;
        ino_t inode = 0;
        struct timespec mtime = {};
        std::unordered_map<std::string, std::string> names; // folded -> as stored

        bool same(const struct stat& st) const
        {
            return st.st_dev == device && st.st_ino == inode && st.st_mtim.tv_sec == mtime.tv_sec &&
                   st.st_mtim.tv_nsec == mtime.tv_nsec;
        }

        std::string lookup(const std::string& name) const
        {
            auto hit = names.find(folded(name));
            return hit == names.end() ? name : hit->second;
        }

        bool racy() const
        {
            struct timespec now;
            ::clock_gettime(CLOCK_REALTIME, &now);
            auto ns = [](const struct timespec& t) {
                return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
            };
            return ns(now) - ns(mtime) < racy_ns;
        }

        bool read(const std::string& dir, const struct stat& st)
        {
            DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
            if (!d)
                return false;
            device = st.st_dev;
            inode = st.st_ino;
            mtime = st.st_mtim;
            // The first of several names that differ only in case wins, as
            // a search of the folder would find it.
            while (dirent* e = ::readdir(d))
                names.emplace(folded(e->d_name), e->d_name);
            ::closedir(d);
            return true;
        }
    };

    std::mutex mutex_;
    std::unordered_map<std::string, Listing> folders_;
};

ListingCache& listing_cache()
{
    static ListingCache cache;
    return cache;
}

// The name of the entry of folder dir that matches name without regard to
// case, or name itself when none does.
std::string match_component(const std::string& dir, const std::string& name)
{
    std::string exact = dir.empty() ? name : dir + "/" + name;
    if (exists(exact))
        return name;
    return listing_cache().find(dir, name);
}

} // namespace

namespace {
std::atomic<uint64_t> g_folder_changes{0};
}

void forget_folder_listings()
{
    g_folder_changes.fetch_add(1, std::memory_order_relaxed);
    listing_cache().drop();
}

uint64_t folder_changes()
{
    return g_folder_changes.load(std::memory_order_relaxed);
}

std::string resolve_path(std::string_view path)
{
    bool absolute = !path.empty() && path[0] == '/';

    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        parts.push_back(cur);

    // A path that exists as asked is its own answer: every component then
    // matches exactly, found with one look-up rather than one a component.
    auto with_separator = [&](std::string p) {
        const char last = path.back();
        if ((last == '\\' || last == '/') && p.back() != '/')
            p += '/';
        return p;
    };
    auto join = [](std::string& dir, const std::string& name) {
        if (!dir.empty() && dir.back() != '/')
            dir += '/';
        dir += name;
    };
    if (!parts.empty()) {
        std::string asked = absolute ? "/" : "";
        for (const std::string& part : parts)
            join(asked, part);
        if (exists(asked))
            return with_separator(std::move(asked));
    }

    std::string dir = absolute ? "/" : "";
    for (const std::string& part : parts)
        join(dir, (part == "." || part == "..") ? part : match_component(dir, part));
    if (dir.empty())
        return path.empty() ? std::string() : std::string(".");
    // Keep a trailing separator: callers append file names to folder paths.
    return with_separator(std::move(dir));
}

std::string documents_folder()
{
    auto strip = [](std::string s) {
        while (s.size() > 1 && s.back() == '/')
            s.pop_back();
        return s;
    };
    if (const char* v = std::getenv("TAVRIN_USER_DIR"); v && *v)
        return strip(v);
    if (const char* v = std::getenv("XDG_DOCUMENTS_DIR"); v && *v)
        return strip(v);
    const char* home = std::getenv("HOME");
    std::string h = (home && *home) ? home : "/tmp";
    std::string docs = strip(h) + "/Documents";
    struct stat st;
    if (::stat(docs.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return docs;
    if (::mkdir(docs.c_str(), 0755) == 0)
        return docs;
    return strip(h);
}

std::string fallback_documents_folder()
{
    const char* home = std::getenv("HOME");
    std::string h = (home && *home) ? home : "";
    while (h.size() > 1 && h.back() == '/')
        h.pop_back();
    struct stat st;
    if (!h.empty() && ::stat(h.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return h;
    return "/tmp";
}

std::string program_path()
{
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    return std::string(buf, static_cast<size_t>(n));
}

} // namespace plat

namespace plat {

std::string current_folder()
{
    char buf[4096];
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

bool change_to_program_folder()
{
    const std::string program = program_path();
    const size_t slash = program.rfind('/');
    if (slash == std::string::npos)
        return false;
    const std::string folder = slash == 0 ? "/" : program.substr(0, slash);
    return ::chdir(folder.c_str()) == 0;
}

} // namespace plat
