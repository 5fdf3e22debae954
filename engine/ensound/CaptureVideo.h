// The recording gallery: the player's recordings of the current game, a
// folder VIDEO\INTERFACE\<game> under the user folder of WMV files, each
// with two JPEG pictures taken when it began, listed newest first. Game and
// save names that are not plain file names are refused before any folder is
// made or emptied; a path too long for the file layer fails its operation.
#pragma once

#include "win32/Dir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Texture;

class CaptureVideoEntry
{
public:
    int16_t number = 0; // 1-based position after the last sort
    std::string name;   // e.g. V000
    std::string shot_name;
    std::string thumb_name; // name + "s"
    plat::FileTime time{};
    Texture* shot_texture = nullptr; // the gallery screen's

    CaptureVideoEntry() = default;
    ~CaptureVideoEntry() { release(); }
    CaptureVideoEntry(const CaptureVideoEntry&) = delete;
    CaptureVideoEntry& operator=(const CaptureVideoEntry&) = delete;

    // Full paths; empty when too long.
    std::string video_path() const;
    std::string shot_path() const;
    std::string thumb_path() const;
    // Fills shot_name and thumb_name; the full-size (1) or small (2) picture path.
    std::string picture_path(int which);
    // On the shared video stream, sound on the effect player's video source.
    void play();
    void release();
    int take_shots();
    void start_recording();
};

class CaptureVideo
{
public:
    // The small picture's size (entry 1's is not used).
    static constexpr int32_t shot_sizes[2][2] = {{122, 91}, {400, 300}};

    std::vector<std::unique_ptr<CaptureVideoEntry>> entries;
    uint8_t hide_interface = 1; // the interface is not drawn while a video is recorded
    std::string folder;         // VIDEO\INTERFACE\<game>
    std::string game_folder;    // <game>\ .

    CaptureVideo() = default;
    ~CaptureVideo() { clear(); }
    CaptureVideo(const CaptureVideo&) = delete;
    CaptureVideo& operator=(const CaptureVideo&) = delete;

    // False for a name that is not a plain file name (nothing touched).
    bool open_folder(const char* game);
    bool open_folder_for_save(const char* save_path);
    void copy_folder_for_save(const char* save_path);
    void scan();
    void clear();
    // The first free name, relative to the user folder (VIDEO\...\V000.WMV);
    // empty when all 1000 are taken or the path is too long.
    std::string next_file_name() const;
    CaptureVideoEntry* add_new(const std::string& name);
    void delete_entry(int16_t number);
    CaptureVideoEntry* find_by_path(const std::string& path) const;
    void sort();
    void delete_all_files(const std::string& rel);
    void copy_files(const std::string& from, const std::string& to);
    int32_t count() const { return static_cast<int32_t>(entries.size()); }
    // 1-based; null beyond the list.
    CaptureVideoEntry* get(int32_t n) const;
};

extern CaptureVideo capture_video;
