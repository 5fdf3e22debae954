// The texture directory: turns a texture name into the place its image lies,
// a loose file in a registered folder or a member of a .RES archive found in
// one. Folders are indexed once (and again after later registrations) into
// per-group name tables sorted without regard to case, so that a lookup is
// two binary searches and never touches the disk; on-demand folders, whose
// contents change while the game runs, are searched on the disk instead.
//
// Precedence: an archive member before a loose file, a later folder before
// an earlier one, an earlier registered extension before a later one.
#pragma once

#include "ilib/Reslx.h"

#include <cstdint>
#include <memory>
#include <vector>

class TexDir
{
public:
    static constexpr int max_name = 64; // group and base names
    static constexpr int max_path_chars = 260;
    static constexpr int max_extension = 5;   // ".DDS"
    static constexpr int max_extensions = 16; // one bit each in a 16-bit mask

    struct Extension
    {
        char text[max_extension + 1];
        uint16_t mask;
    };

    struct NameEntry
    {
        char name[max_name + 1]; // as spelled on the disk or in the archive, no extension
        uint16_t mask;           // the registered extensions it exists under
        int32_t folder;          // index of the supplying folder record
        int32_t member;          // 1-based member of that folder's archive; 0 loose
    };

    struct Folder
    {
        char path[max_path_chars + 1];  // without trailing backslash
        std::unique_ptr<Reslx> archive; // open while it holds image members
        uint8_t recursive;
        uint8_t file_state;      // 0 not indexed, 1 indexing, 2 indexed
        uint8_t subfolder_state; // 0 not walked, 1 walking, 2 walked
        uint8_t on_demand;       // never indexed; searched by lookups that allow it
        uint8_t is_archive;
    };

    struct Group
    {
        int32_t number;
        char name[max_name + 1];
        std::vector<NameEntry> loose;   // sorted by name
        std::vector<NameEntry> members; // sorted by name
        std::vector<Folder> folders;    // in registration and discovery order
    };

    int32_t active = 0;
    std::vector<Group> groups; // 0 is the root group, named ""
    std::vector<Extension> extensions;

    TexDir() = default;
    ~TexDir() { free(); }
    TexDir(const TexDir&) = delete;
    TexDir& operator=(const TexDir&) = delete;

    void init();
    // Closes every archive and empties every table; nothing when inactive.
    void free();
    // ".DDS"; ignored when registered already (any case), longer than 5
    // characters or beyond the sixteenth.
    void add_extension(const char* text);
    // Ignored when a group of that name exists or the name is too long.
    void add_group(const char* name);
    // group null: the root group. A group that does not exist gets nothing.
    void add_folder(const char* path, bool recursive, const char* group, bool on_demand);
    // The index of the group's record of that path (any case), which then
    // also becomes recursive when asked; else of a new record. -1 when the
    // path is too long.
    int32_t add_folder_record(const char* path, uint8_t recursive, Group& group, uint8_t on_demand,
                              uint8_t is_archive);
    // Indexes the folders not indexed yet; with reset, every folder again.
    void rescan(bool reset);
    // The path of the image for name ("GROUP\base", any extension ignored),
    // or null. For an archive member the path is the archive's, and member
    // and archive receive its number and the open archive. With search the
    // group's on-demand folders are searched on the disk last. The text
    // lies in one buffer that the next lookup overwrites.
    const char* find(const char* name, int32_t* member, Reslx** archive, bool search);

    void scan_folder(Group& group, int32_t folder);
    void scan_archive(Group& group, int32_t folder);
    // Files path\name.* under folder (and, when recursive, its subfolders,
    // depth first); the hit's path in result (max_path_chars + 1), or null.
    const char* search_disk(const char* name, const char* folder, char* result, bool recursive);

private:
    Group* find_group(const char* name, size_t len);
    // The bit of a registered extension, 0 when not registered.
    uint16_t extension_bit(const char* ext, size_t len) const;
    const char* first_extension(uint16_t mask) const;
    void enter_loose(Group& group, int32_t folder, const char* name, size_t len, uint16_t bit);
    void enter_member(Group& group, int32_t folder, int32_t member, const char* name, size_t len,
                      uint16_t bit);

    char result_[max_path_chars + 1] = {};
};

extern TexDir tex_dir;
