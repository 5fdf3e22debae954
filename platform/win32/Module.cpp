/*
 * Turns a Windows module name into a shared-object path, opens it through the dynamic linker and
 * keeps one ModuleState per distinct linker handle. load_module tries the path from
 * module_file_path, then on_search_path for a plain name, and either counts a use on an existing
 * entry or adds a new one. free_module takes a use back and closes one linker reference. The list,
 * its use counts and the folder override share modules_lock, while dlopen and dlclose run outside
 * it.
 */
#include "win32/Module.h"

#include "win32/Path.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

// One loaded module: the dynamic linker's handle, the file it came from and
// the uses counted by load_module.
struct ModuleState
{
    void* dl = nullptr;
    std::string path;
    std::string file_name; // the last component of path, as mapped
    int uses = 0;
};

namespace {

std::mutex modules_lock;
// Held by pointer because a handle is the address of its ModuleState, which must stay put when the
// vector grows.
std::vector<std::unique_ptr<ModuleState>> modules;
std::string folder_override;

bool is_file(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string program_folder()
{
    std::string exe = program_path();
    size_t slash = exe.rfind('/');
    // A path without a slash, as when program_path fails and returns "", gives the current folder.
    return slash == std::string::npos ? std::string(".") : exe.substr(0, slash);
}

std::string absolute(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    // Normalising works on the text alone, so "/a/x/../b" becomes "/a/b" without following links;
    // on an error the path comes back as given.
    return ec ? path : p.lexically_normal().string();
}

// The folder part of a module name ("" for a plain name).
std::string_view folder_part(std::string_view name)
{
    size_t cut = name.find_last_of("\\/");
    return cut == std::string_view::npos ? std::string_view() : name.substr(0, cut + 1);
}

std::string loaded_path(void* dl, const std::string& fallback)
{
    link_map* map = nullptr;
    // The linker map may carry an empty name, as it does for the main program; the path asked for
    // stands in then.
    if (::dlinfo(dl, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && map->l_name[0])
        return absolute(map->l_name);
    return fallback;
}

// The file in the first folder of the program's library search path
// (LD_LIBRARY_PATH, run path, system folders) that holds it; "" when none.
// The folders are walked here because the dynamic linker searches on
// behalf of its caller, which need not be the program.
std::string on_search_path(const std::string& file)
{
    void* self = ::dlopen(nullptr, RTLD_NOW);
    if (!self)
        return std::string();
    std::string found;
    Dl_serinfo size;
    if (::dlinfo(self, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        // The size query tells how many bytes the list needs. max_align_t elements keep the buffer
        // aligned for Dl_serinfo, and the extra one covers the remainder of the division.
        std::vector<std::max_align_t> store(size.dls_size / sizeof(std::max_align_t) + 1);
        auto* info = reinterpret_cast<Dl_serinfo*>(store.data());
        // The linker reads the size and count back from the buffer, so both must be filled in
        // before the second query.
        info->dls_size = size.dls_size;
        info->dls_cnt = size.dls_cnt;
        if (::dlinfo(self, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned k = 0; k < info->dls_cnt && found.empty(); ++k) {
                std::string candidate = std::string(info->dls_serpath[k].dls_name) + "/" + file;
                if (is_file(candidate))
                    found = candidate;
            }
        }
    }
    ::dlclose(self);
    return found;
}

std::string base_name(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string module_file_name(std::string_view name)
{
    size_t cut = name.find_last_of("\\/");
    if (cut != std::string_view::npos)
        name.remove_prefix(cut + 1);
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A name that is nothing but ".dll" keeps it; "bin\Foo.Dll" becomes "foo" here and "libfoo.so"
    // on return.
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".dll") == 0)
        lower.resize(lower.size() - 4);
    return "lib" + lower + ".so";
}

void set_module_folder(const char* folder)
{
    std::lock_guard<std::mutex> hold(modules_lock);
    // Made absolute at once, so that a later change of the current folder does not move the module
    // folder.
    folder_override = folder && folder[0] ? absolute(folder) : std::string();
}

std::string module_folder()
{
    std::lock_guard<std::mutex> hold(modules_lock);
    return folder_override.empty() ? program_folder() : folder_override;
}

std::string module_file_path(const char* name)
{
    std::string_view n = name ? name : "";
    std::string_view dir = folder_part(n);
    std::string file = module_file_name(n);
    if (!dir.empty())
        return absolute(resolve_path(std::string(dir) + file));
    return module_folder() + "/" + file;
}

ModuleHandle load_module(const char* name)
{
    if (!name || !name[0])
        return nullptr;
    std::string path = module_file_path(name);
    void* dl = nullptr;
    // May leave path empty, which the next test catches before dlopen; an empty name there would
    // open the program itself.
    if (!is_file(path) && folder_part(name).empty())
        path = on_search_path(module_file_name(name));
    if (!path.empty() && is_file(path))
        dl = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl)
        return nullptr;

    std::lock_guard<std::mutex> hold(modules_lock);
    // The dynamic linker counts its own uses; each of ours is one of them.
    for (auto& m : modules) {
        // dlopen gives the same handle for an object already loaded, so comparing handles finds
        // the entry even when the names differed.
        if (m->dl == dl) {
            ++m->uses;
            return m.get();
        }
    }
    auto m = std::make_unique<ModuleState>();
    m->dl = dl;
    m->path = loaded_path(dl, path);
    m->file_name = base_name(m->path);
    m->uses = 1;
    modules.push_back(std::move(m));
    return modules.back().get();
}

ModuleHandle find_module(const char* name)
{
    if (!name)
        return nullptr;
    std::string file = module_file_name(name);
    std::lock_guard<std::mutex> hold(modules_lock);
    for (auto& m : modules) {
        // Only the file name counts here: a folder part in the name asked for is ignored.
        if (names_equal_nocase(m->file_name, file))
            return m.get();
    }
    return nullptr;
}

void* module_proc(ModuleHandle module, const char* proc)
{
    if (!module || !proc)
        return nullptr;
    return ::dlsym(module->dl, proc);
}

bool free_module(ModuleHandle module)
{
    if (!module)
        return false;
    void* dl = nullptr;
    {
        std::lock_guard<std::mutex> hold(modules_lock);
        // Compared by address alone, so a handle no longer in the list is refused without being
        // read.
        auto it = std::find_if(modules.begin(), modules.end(),
                               [module](const auto& m) { return m.get() == module; });
        if (it == modules.end())
            return false;
        // Copied first, since erasing the entry destroys the ModuleState.
        dl = module->dl;
        if (--module->uses == 0)
            modules.erase(it);
    }
    // Closed once for each free, matching the dlopen of each load. The lock is released by now
    // because unloading can run the module's destructors, and one that called back into this layer
    // would deadlock.
    return ::dlclose(dl) == 0;
}

std::string module_path(ModuleHandle module)
{
    if (!module)
        return std::string();
    std::lock_guard<std::mutex> hold(modules_lock);
    return module->path;
}

} // namespace plat
