// Modules loaded at run time, as the engine loads its Windows libraries by
// name: "R3U_87.DLL" (any case) stands for the shared object
// "libr3u_87.so". The rule: the last component of the name, lower-cased,
// without a closing ".dll", between "lib" and ".so".
//
// A plain name is looked for in the module folder (the program's folder
// unless set otherwise), then on the dynamic linker's search path; a name
// with a folder part only in that folder. Loading a module twice gives the
// same handle and needs two frees, as on Windows.
#pragma once

#include <string>
#include <string_view>

namespace plat {

struct ModuleState;
using ModuleHandle = ModuleState*; // null: no module

// The shared-object file name that a module name stands for.
std::string module_file_name(std::string_view name);

// The folder plain module names are looked for in; an empty folder restores
// the program's folder.
void set_module_folder(const char* folder);
std::string module_folder();

// The host path that a module name maps to, whether or not it exists.
std::string module_file_path(const char* name);

// Loads a module (or counts one more use of a loaded one); null when it is
// not there or is no loadable shared object.
ModuleHandle load_module(const char* name);
// The loaded module of that name (matched by file name), without counting a
// use; null when none is loaded.
ModuleHandle find_module(const char* name);
// An exported function or object; null when the module does not export it.
void* module_proc(ModuleHandle module, const char* proc);
// Takes back one use; the module is unloaded with the last one.
bool free_module(ModuleHandle module);
// The full host path of the file the module was loaded from.
std::string module_path(ModuleHandle module);

} // namespace plat
