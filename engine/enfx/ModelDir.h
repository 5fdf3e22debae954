// The model directory: which ".RES" archive under the model folders holds a
// model or animation file, so that a file missing on disk is read from its
// archive. Six file kinds are known by extension; files are keyed by the
// archive's folder joined with the file's base name, without regard to
// case. Folder records keep their index for good: an archive's index is the
// number a directory entry gives for each kind.
#pragma once

#include "en/services/EffectServices.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Reslx;

class ModelDir
{
public:
    static constexpr int kinds = ModelDirEntry::kinds;
    // Keys and archive names longer than this are skipped.
    static constexpr size_t max_key = 256;

    struct Folder
    {
        std::string path; // without a trailing backslash
        std::unique_ptr<Reslx> archive;
        uint8_t scan = 0;
        uint8_t index_state = 0; // 0 not indexed, 1 indexing, 2 done
        uint8_t scan_state = 0;  // 0 not scanned, 1 scanning, 2 done
        uint8_t is_archive = 0;
    };

    struct File
    {
        std::string key;
        ModelDirEntry entry{}; // archive: folder index per kind, 0 absent
    };

    ModelDir();
    ~ModelDir();
    ModelDir(const ModelDir&) = delete;
    ModelDir& operator=(const ModelDir&) = delete;

    void init();
    void free();
    // Adds a folder (one trailing backslash dropped); its index.
    int32_t add(const char* folder, uint8_t scan_flag);
    int32_t add_folder(const std::string& path, uint8_t scan_flag, uint8_t archive_flag);
    // Scans every folder; with full, the index is rebuilt from nothing.
    void reset_flags(bool full);
    // The entry of a path when its extension is known (or absent) and, with
    // an extension, an archive holds that kind; none otherwise.
    const ModelDirEntry* find(const char* path) const;
    // The archive of a folder record that holds model files, else none.
    Reslx* get_entry(int32_t folder) const;

    // The kind (1..6) of an extension with or without its dot; 0 unknown.
    int kind_of(const char* extension) const;

    const std::vector<Folder>& folders() const { return folders_; }
    const std::vector<File>& files() const { return files_; }
    bool loaded() const { return loaded_ != 0; }

private:
    void scan_folder(size_t i);
    void index_archive(size_t i);
    // Position of key in files_, or where it goes; found tells which.
    size_t locate(const std::string& key, bool& found) const;

    std::vector<std::string> extensions_;
    std::vector<Folder> folders_;
    std::vector<File> files_;
    uint8_t loaded_ = 0;
};

extern ModelDir model_dir;
