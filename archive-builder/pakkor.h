// PAKKOR, the archive tool: packs data files into one indexed resource archive and unpacks
// such an archive again. The archive layout below is the whole contract with the game's reader.
#pragma once

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

// Archive: int32 entry count N, N + 1 index entries (the last one a sentinel whose offset is
// the end of the data), then the entries' data back to back. Little-endian throughout.
#pragma pack(push, 1)
struct ResIndexEntry
{
    char name[33];  // 0: upper case, NUL-terminated, at most 32 characters, zero-filled
    char zero;      // 33: always 0
    int32_t offset; // 34: first byte of the entry's data, from the start of the file
};
#pragma pack(pop)
static_assert(sizeof(ResIndexEntry) == 38);
static_assert(std::endian::native == std::endian::little, "archive integers are little-endian");

constexpr int NAME_CHARS = 32;               // longest stored name
constexpr int SLOT_CHARS = 256;              // longest listed path
constexpr int LIST_LINE_CHARS = 50;          // longest line of "exclude.sys" and "filename.sys"
constexpr int COPY_BLOCK = 61440;            // copy buffer of build and unpack
constexpr int64_t ARCHIVE_LIMIT = INT32_MAX; // offsets are signed 32-bit

constexpr int64_t header_size(int64_t count)
{
    return 4 + int64_t(sizeof(ResIndexEntry)) * (count + 1);
}

// Command-line switches of one run.
struct Options
{
    bool n = false;     // a 0 byte after each entry's data
    bool l = false;     // CR becomes blank, LF is dropped
    bool e = false;     // names keep the extension
    bool r = false;     // scan subfolders too
    bool s = false;     // sort the file list
    bool p = false;     // names begin with the folder path
    int unpack_pos = 0; // argument number of the last "-U", 0 when absent
};
extern Options options;

// One data file to pack: its path as listed ("SUB\\DEEP\\NAME.EXT") and the path to open.
struct ListedFile
{
    char path[SLOT_CHARS + 1];
    std::string native; // empty when the listed path had to be cut
};

extern std::vector<std::string> exclusion_list;
extern std::string output_name; // the archive being built, as given on the command line

// pakkor_scan.cpp
bool read_list_file(const char* name, std::vector<std::string>& lines);
bool wildcard_match(const char* pattern, const char* name);
bool same_name_nocase(const char* a, const char* b);
bool is_excluded(const char* name);
void list_top(const char* spec, std::vector<ListedFile>& list);
void list_files(const std::string& folder, const std::string& native, const char* spec,
                std::vector<ListedFile>& list);
void list_named(const std::vector<std::string>& lines, std::vector<ListedFile>& list);

// Repeats a read or write until len bytes are moved; io(done, n) moves up to n bytes, done bytes
// into the transfer. False on an error or an early end.
template <class Io> bool transfer_all(size_t len, Io io)
{
    size_t done = 0;
    while (done < len) {
        ssize_t n = io(done, len - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// pakkor.cpp
int compare_names(const char* a, const char* b);
int64_t file_length(int fd);

// pakkor_unpack.cpp
int unpack_archive(const char* archive, const char* ext);
