// One saved game: the header the load and save screens read on their own,
// and the whole game written to or read from its file. The file is a run of
// blocks (File's block mode): the header's fields, then the 31 sections of
// the body, each behind the separator block EF BE AD DE.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class File;

class GameFile
{
public:
    static constexpr uint32_t magic = 0x76615352; // "RSav"
    static constexpr uint32_t separator = 0xDEADBEEF;
    static constexpr int32_t path_size = 260;
    static constexpr int32_t name_size = 128;
    static constexpr int32_t item_code_size = 129;
    static constexpr int32_t set_code_size = 33;
    static constexpr uint8_t not_loadable = 0x80;
    // The last-error text of a save that stands in its file's place but
    // whose rename the disk did not confirm.
    static constexpr const char* unconfirmed_text =
        "Saved, but the disk reported an error: the save may not survive a power cut.";

    int16_t index = 0; // 1-based in the save-slot list; 0 for a loose entry
    uint8_t flags = 0;
    char path[path_size + 1] = {};
    uint64_t save_time = 0;  // UTC file time
    uint64_t local_time = 0; // the same on the local clock
    uint8_t screen = 0;
    uint8_t screen_byte2 = 0;
    char name[name_size + 1] = {}; // the last byte is never stored
    int32_t scenario = 0;
    int32_t campaign_chapter = 0;
    uint8_t reserved = 0;
    int32_t game_day = 0;
    float game_minute = 0.0f;
    float rating = 0.0f;
    int32_t item_code_count = 0;
    std::unique_ptr<char[]> item_codes; // item_code_count x 129
    int32_t set_code_count = 0;
    std::unique_ptr<char[]> set_codes; // set_code_count x 33

    GameFile() = default;
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;

    void set_path(const char* text);
    void set_name(const char* text);
    const char* get_name() const { return name; }

    // The header of a file open in block mode at its start; true when it
    // reads and the file may be loaded.
    bool peek(File& file);
    // Opens the path and reads header and body into the freshly initialised
    // systems; false, with the last-error text, for a missing, damaged or
    // unloadable file (the systems are then filled only in part).
    bool load();
    // The header from the running game, then header and body written to the
    // path. The old file is replaced only once the new one is complete on
    // the disk; a failure leaves it as it was. A save in place whose rename
    // the disk then did not confirm is true, with unconfirmed_text as the
    // last-error text.
    bool save();
    // The same, with the file in memory only: an image of the running game
    // kept aside while another is tried (no disk is touched).
    bool save_image(std::vector<uint8_t>& out);
    bool load_image(std::vector<uint8_t> bytes);

    void fill_header();
    bool load_header(File& file);
    bool write_header(File& file) const;

    // True when every user-data code of the header is one the program knows;
    // otherwise false with the 1-based positions of at most five missing
    // codes of one kind (the item codes first; the sets only when every item
    // code is known).
    bool check_user_data(int32_t (&missing_items)[5], int32_t& missing_item_count,
                         int32_t (&missing_sets)[5], int32_t& missing_set_count) const;
    // The n-th (1-based) code of the lists; empty outside them.
    const char* item_type_code(int32_t n) const;
    const char* item_set_code(int32_t n) const;

    void free_code_lists();
    void destroy() { free_code_lists(); }

private:
    // Header and body from a file open in block mode at its start.
    bool load_from(File& file);
    // A save's header, made aside, becomes the entry's.
    void take_header(GameFile& from);
};

// The body's 31 sections in order; false at the first that fails.
bool game_body_save(File& file);
bool game_body_load(File& file);

// The save-game code's first failure text of a series (see GameSaveServices).
void set_last_error(const char* message);
