// A firm file: the fit-out of one firm (floor textures, item sets, items,
// rooms by layout name and pools) as a ".frm" text with a ".lay" layout
// file of the same base name beside it, so that it can be put into another
// firm of the same firm type. The library keeps the saved ones of the user
// folder; the exchange server writes one to send and the client reads one it
// fetched.
//
// Files come from the user's folder and from other hosts: the reader checks
// every line and value and holds the whole file in memory before it touches
// the firm; a refused file names itself and its line in last_error and
// leaves the firm and its layouts as they were.
#pragma once

#include "rooms/LayoutFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FirmFile
{
public:
    static constexpr int32_t path_size = 260;
    static constexpr int32_t text_size = 80;
    static constexpr int32_t code_size = 256;
    static constexpr int32_t layout_name_size = 100;
    static constexpr int32_t max_line = 4096;
    static constexpr int64_t min_free_kb = 1000;

    char path[path_size + 1] = {}; // the ".frm" file
    char name[text_size + 1] = {};
    char description[text_size + 1] = {};
    std::unique_ptr<LayoutFile> layout_file;
    int32_t firm_type = 0; // "firmtype" record the file's code names; 0 none
    int64_t time = 0;      // seconds; the ".frm" file's last write when listed
    // Why the last read or write failed: the file, its line and the fault.
    std::string last_error;

    // Tests set the free kilobytes the writer sees; -1 asks the disk, -2
    // makes the question fail.
    static inline int64_t free_kb_for_tests = -1;

    FirmFile() = default;
    ~FirmFile() { deinit(); }
    FirmFile(const FirmFile&) = delete;
    FirmFile& operator=(const FirmFile&) = delete;

    // Makes the layout file object when there is none.
    void init();
    void deinit();
    void set_path(const char* text);
    // The ".lay" beside the ".frm": the path with its ".frm" replaced.
    std::string layout_path() const;

    // A free "<folder>\<NAME_>NNN<extension>" path for the firm type: the
    // first gap in the numbers the library's entries use for that start.
    void make_name(const char* folder, const char* extension, int32_t type);

    // The ".lay" and the ".frm" of the firm, both through temporary files
    // renamed at the end; false (an error box shown, no new file left) when
    // the firm is missing, the disk has less than 1000 KB free or a write
    // fails.
    bool write(int32_t firm, const char* description_text);
    // The ".frm" text alone; fills name, description and time.
    bool write_text(int32_t firm, const char* description_text, std::string& out);

    // The header of the ".frm" at path, or of a text in memory.
    bool read_header();
    bool read_header_text(const std::string& text);
    // Points the layout file object at the ".lay" and reads its header.
    bool read_layout_header();
    // The ".lay" layouts and the ".frm" body into the firm: 1 on success,
    // 0 when refused (the firm and its layouts as they were).
    int build_firm(int32_t firm);
    int build_firm_text(int32_t firm, const std::string& frm_text, const std::string& lay_text);

    // Whether firm files keep items of the class: not lift doors (16, 24),
    // nor classes 45 and 55, which the building brings itself.
    static bool item_class_saved(int32_t class_id);
};

// The saved firm files of a folder of the user folder, sorted by path.
class FirmFileLibrary
{
public:
    char folder[FirmFile::path_size + 1] = {};
    std::string extension = "*.DAT";

    // Stores folder (trailing blanks and one backslash taken off) and
    // extension, makes the folder, scans and sorts.
    void init(const char* folder_text, const char* extension_text);
    // Lists the pairs whose ".frm" and ".lay" headers read.
    void scan();
    void rescan() { scan(); }
    void clear();

    int32_t count() const { return static_cast<int32_t>(entries_.size()); }
    FirmFile* get(int32_t n) const;
    // Entry 0 writes a new file of a fresh name, another rewrites that
    // entry's files; false, the list unchanged, when the write fails.
    bool save_firm(int32_t firm, const char* description_text, int32_t n);
    // 1 when the entry was built into the firm.
    int load_into(int32_t firm, int32_t n);
    // Deletes the entry's ".lay" and ".frm" and the entry.
    void delete_entry(int32_t n);

private:
    void sort();
    std::vector<std::unique_ptr<FirmFile>> entries_;
};

extern FirmFileLibrary firm_file_library;
