// Special words: chosen words of a text shown as small pictures. A word
// found in a text is replaced in place by the two-byte picture code 0xA1,
// key + 15 (read as one character 0xA110..0xA13F); text operations given
// the table draw each code as the record's sprite, 20 pixels wide.
#pragma once

#include <cstdint>

class BmpRes;
class Billboard;
class Texture;

#pragma pack(push, 1)
struct SWordRecord
{
    char word[9];
    int32_t key; // picture index, 1..48
    char picture[9];
    int32_t frames; // 0: a still picture

    // The current sprite of the record (frame appended when animated) into
    // (x0, y0)-(x1, y1); 0 when nothing was drawn.
    int draw_picture(int16_t x0, int16_t y0, int layer, const char* unused_name, BmpRes* bitmaps,
                     uint32_t colour, int16_t blend, int16_t opt1, int16_t opt2, int16_t opt3,
                     int16_t sx0, int16_t sy0, int16_t sx1, int16_t sy1, float angle, int16_t x1,
                     int16_t y1) const;
    // The same sprite added to the billboard's plane as a sprite quad; 0 when
    // nothing was added (bitmaps the billboards cannot name included).
    int draw_picture_to_billboard(Billboard* billboard, int16_t x0, int16_t y0,
                                  const char* unused_name, BmpRes* bitmaps, uint32_t colour,
                                  int16_t blend_kind, int16_t sx0, int16_t sy0, int16_t sx1,
                                  int16_t sy1, int16_t rotation, int16_t x1, int16_t y1) const;
    // The sprite's name for the clock's millisecond time.
    void sprite_name(uint32_t now_ms, char out[24]) const;
};
static_assert(sizeof(SWordRecord) == 26);
#pragma pack(pop)

struct SWordNode
{
    uint8_t terminal = 0;
    int32_t key = 0;
    SWordNode* children[256] = {};

    SWordNode() = default;
    ~SWordNode() { destroy(); }
    SWordNode(const SWordNode&) = delete;
    SWordNode& operator=(const SWordNode&) = delete;
    void destroy();
};

class SWordTable
{
public:
    BmpRes* bitmaps = nullptr;
    Texture* texture = nullptr;
    SWordNode* root = nullptr;
    int32_t count = 0;
    SWordRecord* records = nullptr;

    SWordTable() = default;
    ~SWordTable() { destroy(); }
    SWordTable(const SWordTable&) = delete;
    SWordTable& operator=(const SWordTable&) = delete;

    void init();
    void destroy();
    void destroy_wrap() { destroy(); }
    // From a table of the game sets.
    void load(const char* table_name, BmpRes* bitmap_res);
    void load_records(const char* table_name);
    // Records from rows of 24 bytes (word 8, key 4, picture 8, frames 4);
    // words shorter than two bytes are left out.
    void load_rows(const char* rows, int32_t row_count, int32_t row_size);
    void build_trie();
    void insert_word(const char* word, int32_t key);
    bool match(const char* text, int32_t& length, int32_t& key) const;
    static void replace_at(char* text, int32_t length, int32_t key);
    int32_t replace_words(char* text, bool replace) const;
    static int32_t picture_index(uint32_t code);
    int32_t find_by_picture(const char* name) const;
    // The record of a picture code's index, null beyond the table.
    const SWordRecord* record_of(uint32_t code) const;

    static int compare_keys(const void* a, const void* b);
};

extern SWordTable sword_table;
