#include "win32/Path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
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

// The name of the entry of folder dir that matches name without regard to
// case, or name itself when none does.
std::string match_component(const std::string& dir, const std::string& name)
{
    std::string exact = dir.empty() ? name : dir + "/" + name;
    if (exists(exact))
        return name;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d)
        return name;
    std::string found = name;
    while (dirent* e = ::readdir(d)) {
        if (names_equal_nocase(e->d_name, name)) {
            found = e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

} // namespace

std::string resolve_path(std::string_view path)
{
    std::string out;
    bool absolute = !path.empty() && path[0] == '/';
    if (absolute)
        out = "/";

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

    std::string dir = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        std::string name = (part == "." || part == "..") ? part : match_component(dir, part);
        if (!dir.empty() && dir.back() != '/')
            dir += '/';
        dir += name;
    }
    if (dir.empty())
        return path.empty() ? std::string() : std::string(".");
    // Keep a trailing separator: callers append file names to folder paths.
    char last = path.back();
    if ((last == '\\' || last == '/') && dir.back() != '/')
        dir += '/';
    return dir;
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
