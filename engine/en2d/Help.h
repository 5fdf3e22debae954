// Help texts and tooltips: the help table read from "RESOURCE\HELP.RES"
// (named entries and screen-area entries, each with a title and a text) and
// the tooltip state that widgets feed with one request a frame. The update
// turns a request, or an area entry under the pointer, into a title box and
// an optional description box once the pointer has rested for 50 ms.
#pragma once

#include <cstdint>

struct HelpEntry
{
    char name[9];        // a named entry's name; empty for an area entry
    int16_t numbers[18]; // the last six are the area x0, y0, x1, y1, x2, y2
    char title[61];
    char* text;          // into the pool
    int16_t text_length; // terminator included
};

class Help
{
public:
    static constexpr int max_entries = 300;
    static constexpr uint32_t rest_ms = 50;

    uint8_t loaded = 0;
    char tip_title[81] = {};
    char tip_text[2049] = {};
    char tip_name[9] = {};
    int16_t tip_point[2] = {};
    int16_t tip_area[6] = {};
    int16_t rest_area[6] = {};
    int16_t rest_pointer[2] = {};
    uint32_t rest_start = 0;
    int16_t named_first = 0, named_end = 0;
    int16_t area_first = 0, area_end = 0;
    HelpEntry* entries = nullptr; // owned, max_entries of them
    char* pool = nullptr;         // owned
    uint32_t pool_size = 0;
    int16_t tip_mode = 0; // 0 none, 1 title, 2 title and description
    uint32_t title_fill = 0xC8FFFFFF;
    uint32_t title_ink = 0xC80A0A0A;
    uint32_t desc_fill = 0xC80A0A0A;
    uint32_t desc_ink = 0xC8FFFFFF;
    uint8_t show_now = 0;
    uint8_t markup = 0;
    uint8_t suppress = 0;
    int32_t entry_count = 0;

    Help() = default;
    ~Help() { free(); }
    Help(const Help&) = delete;
    Help& operator=(const Help&) = delete;

    // Reads "RESOURCE\" + name once; a missing file leaves the table empty.
    void load(const char* name);
    void free();
    void parse(const char* path);
    // The same over a help file's image.
    void parse_image(const char* bytes, int32_t size);
    const HelpEntry* find_named(const char* name) const;

    // ---- the tooltip
    bool request(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                 const char* title, const char* text, uint8_t show_now, uint32_t title_ink,
                 uint32_t title_fill, uint8_t markup, uint8_t suppress);
    bool request_named(int16_t x0, int16_t y0, int16_t x1, int16_t y1, const char* name, int16_t x2,
                       int16_t y2, uint8_t show_now);
    bool pointer_rested();
    void update(uint8_t flags);
    void draw(int16_t x, int16_t y, const char* title, const char* text, uint8_t flags);

private:
    bool pointer_in(const int16_t (&area)[6], int16_t (&point)[2]) const;
};

// The tooltip side of the help object.
using HelpTip = Help;

extern Help help;
