// Photos of the hotel: the snapshot collection (folder word "S1\", filled by
// take, at most 100) and the album ("S2\", filled by copies from the
// snapshots), each a folder PHOTO\INTERFACE\<word><game> under the user
// folder of a full-size JPEG, a small JPEG and a fact sheet per photo, kept
// sorted by photo number. Names that are not plain file names are refused
// before any folder is made or emptied.
#pragma once

#include "ensound/PhotoFiles.h"
#include "win32/Dir.h"

#include <cstdint>
#include <string>
#include <vector>

struct PhotoSheet
{
    std::string path;       // full path without extension: ...\PHOTO007
    std::string thumb_path; // ...\XHOTO007
    int32_t number = 0;
    char duzav_name[81] = {};
    char description[101] = {};
    int32_t shot_width = 0, shot_height = 0;
    int32_t thumb_width = 0, thumb_height = 0;
    int32_t room_number = 0;
    int32_t occupancy = 0;
    float satisfaction = 0;
    int32_t staff_number = 0;
    int16_t guest_room = 0;
    int16_t restaurant = 0;
    char place[20] = {};
    float photo_class = 0;
    plat::FileTime file_time{};

    void set_values(int16_t w1, int16_t h1, int16_t w2, int16_t h2);
    // 1 read, 0 no file. Fields are filled up to their sizes; a sheet that
    // ends early stops at the end of the file.
    int read();
    // 1 written, 0 cannot create.
    int write() const;
};

class Photos
{
public:
    static constexpr int32_t max_photos = 100;
    // The sizes the key P and the camera button pass.
    static constexpr int32_t take_sizes[4] = {1024, 768, 400, 300};

    std::vector<PhotoSheet> list;
    std::string folder;      // PHOTO\INTERFACE\<word><game>
    std::string game_folder; // <word><game>\ .
    bool taking = false;     // a take is under way

    Photos() = default;
    virtual ~Photos() = default;
    Photos(const Photos&) = delete;
    Photos& operator=(const Photos&) = delete;

    // False for a name that is not a plain file name (nothing touched).
    virtual bool open_folder(const char* game);
    virtual void copy_folder_for_save(const char* save_path);
    virtual const char* folder_word() const { return "S1\\"; }
    virtual int on_save_deleted(const char* save_path);

    bool open_folder_for_save(const char* save_path);
    void clear();
    int32_t count() const { return static_cast<int32_t>(list.size()); }
    PhotoSheet* get(int32_t n);
    static int32_t current() { return current_photo; }
    static void set_current(int32_t n) { current_photo = n; }
    int take(int32_t w1, int32_t h1, int32_t w2, int32_t h2);
    // The new photo's paths in target; false when none is free.
    bool copy_photo_to(int32_t n, Photos& target);
    void delete_photo(int32_t n);
    void move_after(int32_t a, int32_t b);
    int rewrite_all();
    void describe_current(const char* text);
    void scan(const std::string& rel);
    void rescan() { scan(folder); }
    bool delete_all_files(const std::string& rel);
    bool remove_folder(const std::string& rel);
    void copy_files(const std::string& from, const std::string& to);

    // The photo the viewer shows, 1-based, 0 none; shared by both collections.
    static inline int32_t current_photo = 0;

protected:
    static std::vector<photo_files::Listed> list_files(const std::string& rel);
    bool choose_names(PhotoSheet& sheet);
    int take_unguarded(int32_t w1, int32_t h1, int32_t w2, int32_t h2);
    // 1-based place of the photo of that path; 0 when it is not listed.
    int32_t index_of(const std::string& path) const;
    bool next_free_names(PhotoSheet& sheet) const;
    // The shutter and the two pictures; false when the full-size one failed.
    bool capture(PhotoSheet& sheet);
    void sort();
};

class AlbumPhotos final : public Photos
{
public:
    const char* folder_word() const override { return "S2\\"; }
};

extern Photos snapshots;
extern AlbumPhotos album;
