// Windows paths onto the Linux file system. Game code writes paths with
// backslashes and in any case ("RESOURCE\CURSOR.RES"), relative to the
// current folder, which is the install folder. Each component is matched
// without regard to case (an exact match wins); components that do not exist
// keep the case that was asked for, so a created file takes that name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// The host path for a Windows-style path. Absolute host paths (leading '/')
// stay absolute; everything else is relative to the current folder.
std::string resolve_path(std::string_view path);

// The resolver keeps the names of each folder it has searched while the
// folder's modification time is unchanged. Every call of this layer that creates,
// renames or deletes a file or folder calls this; nothing else needs to.
void forget_folder_listings();
// How many such changes this layer has made so far: a handle opened by path
// still names the file at that path while the count stays the same.
uint64_t folder_changes();

// True when two names are equal without regard to ASCII case.
bool names_equal_nocase(std::string_view a, std::string_view b);

// The user's documents folder, without a trailing separator:
// TAVRIN_USER_DIR when set, else XDG_DOCUMENTS_DIR, else ~/Documents,
// else the home folder.
std::string documents_folder();
// Where the user folder goes when the documents folder's path is too long
// for it: the home folder, else the temporary folder.
std::string fallback_documents_folder();

// Full path of the running program file.
std::string program_path();
// The folder relative paths are resolved in; empty when it cannot be read.
std::string current_folder();
// Makes the folder that holds the program the current one: the install
// folder that the data paths are relative to. False when it cannot.
bool change_to_program_folder();

} // namespace plat
