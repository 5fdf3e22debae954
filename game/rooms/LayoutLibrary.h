// The library of saved layouts: the ".lay" files in a folder of the user
// folder, each with its header read, sorted by layout type, then newer
// first, then path. The layout screens list, save, overwrite, delete and
// load them into firms through it.
#pragma once

#include "rooms/LayoutFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LayoutLibrary
{
public:
    char last_path[LayoutFile::path_size + 1] = {};
    char folder[LayoutFile::path_size + 1] = {};
    std::string pattern = "*.DAT";

    // Makes the folder under the user folder, then scans it.
    void start(const char* folder_text, const char* extension);
    // Lists the files of the folder whose header reads; the rest are left out.
    void scan(const char* folder_text, const char* extension);
    void free();
    void sort();

    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    // Entry n (1-based), none outside.
    LayoutFile* get(int32_t n) const;
    // Deletes entry n's file and the entry.
    void remove(int32_t n);
    // Overwrites entry n in place, or (n = 0) writes a new file of a fresh
    // name; false, the list unchanged, when the write fails.
    bool save(int32_t kind, int32_t firm, int32_t layout, const char* description, int32_t n);
    bool load_into_firm(int32_t firm, int32_t n, int32_t block, int32_t& out_layout);
    int32_t firm_has_layout(int32_t firm, int32_t n, int32_t block, char* name_buffer);
    int32_t layout_uses_locked_items(int32_t firm, int32_t n, int32_t block);
    bool layout_locked_area_cost(int32_t firm, int32_t n, int32_t block, int32_t& cost);

private:
    std::vector<std::unique_ptr<LayoutFile>> entries_;
};

extern LayoutLibrary layout_library;
