// The surface texture tables: "texture" (one row per wall, floor or ceiling
// texture, with its tile size, scale, style and the room types it may be
// used in) and "SET_T" (sets of a ceiling, a wall and a floor texture that
// go together). The build interface and the shortcut keys step through the
// rows a firm type and a room type allow.
#pragma once

#include "tables/RecordTable.h"
#include "tables/SaveBlock.h"

#include <array>
#include <cstdint>
#include <vector>

// Room-type words: "ANY", "FLOOR", "GROUND", "EXTERIOR", else a room code.
enum : int16_t
{
    room_type_any = -1,
    room_type_floor = -2,
    room_type_ground = -3,
    room_type_exterior = -4,
};
// The value of a room-type word: one of the four above (upper case only),
// else the record number of that room type in "room" (0 when unknown).
int16_t room_type_of_word(const char* word);

// Surface words (any case): FLOOR 0, WALL 1, WALLO 2, TOP 3, CEILING 4; else 0.
int32_t surface_of_word(const char* word);
// Style words (any case): COMMON 0, MODERN 1, CLASSIC 2, WESTERN 3, ORIENTAL 4; else 0.
uint8_t style_of_word(const char* word);
// Whether record n of "firmtype" allows the style: COMMON, WESTERN and
// ORIENTAL always, MODERN with its style flag 0x2, CLASSIC with 0x4.
bool firm_type_allows_style(int32_t firm_type, uint8_t style);
// Whether the texture menu limits the choice to the firm type's styles and
// the room type; not while the menu does not exist.
bool texture_choice_restricted();

// The trimmed column of a row, kept until the end of the load level; null
// when blank.
const char* row_word(const char* row, int width);

// The words a row's parser keeps for its links, by record number.
template <class W> W& words_of(std::vector<W>& words, int32_t number)
{
    const size_t n = number > 0 ? static_cast<size_t>(number) : 0;
    if (words.size() <= n)
        words.resize(n + 1, W{});
    return words[n];
}

// A record's cache image with its name slots cleared: they mean nothing in
// a cache. R names its slots in clear_slots.
template <class R> bool io_without_slots(File& file, R& r, bool writing)
{
    if (!writing) {
        if (!SaveBlock::read_exact(file, &r, sizeof r))
            return false;
        r.clear_slots();
        return true;
    }
    R image = r;
    image.clear_slots();
    return SaveBlock::write(file, &image, sizeof image) != 0;
}

#pragma pack(push, 1)
struct TextureRow
{
    static constexpr int room_words = 30;

    RecordHeader head;                    // 0: name = the texture code
    char code[33];                        // 35
    char label[33];                       // 68
    int32_t surface;                      // 101
    int32_t size_x;                       // 105
    int32_t size_y;                       // 109
    float scale;                          // 113
    uint8_t style;                        // 117
    uint32_t room_type_names[room_words]; // 118: kept by the table; 0 in caches
    int16_t room_types[room_words];       // 238

    // True when one of the room types is ANY or equals the value.
    bool allows(int32_t room_type) const;
    void clear_slots();
};
static_assert(sizeof(TextureRow) == 298, "texture records are 298 bytes");

struct SetTRow
{
    RecordHeader head;                                    // 0: no name
    uint32_t ceiling_code, wall_code, floor_code;         // 35: kept by the table; 0 in caches
    int16_t ceiling_texture, wall_texture, floor_texture; // 47: records of "texture"
    char label[36];                                       // 53
    uint32_t style_name;                                  // 89: kept by the table; 0 in caches
    uint8_t style;                                        // 93
    uint32_t room_type_names[TextureRow::room_words];     // 94: kept by the table; 0 in caches
    int16_t room_types[TextureRow::room_words];           // 214

    bool allows(int32_t room_type) const;
    void clear_slots();
};
static_assert(sizeof(SetTRow) == 274, "texture set records are 274 bytes");
#pragma pack(pop)

class TextureRes final : public RecordTable<TextureRow, ObjectResSet>
{
public:
    const char* table_name() override { return "texture"; }
    bool cache_usable() override;
    void before_load() override { words_.clear(); }
    void unload() override;
    void parse_row(const char* row, TextureRow& r) override;
    void link_row2(TextureRow& r) override;
    bool io_row(File& file, TextureRow& r, bool writing) override;

    // The next row of the surface from row a in steps of e that the firm
    // type and room type allow; a when no other row does (0 from row 0).
    int32_t step_allowed_row(int32_t a, int32_t firm_type, int32_t room_type, int32_t surface,
                             int32_t e) const;

private:
    // The room-type words of each row, read until the links resolve them.
    std::vector<std::array<const char*, TextureRow::room_words>> words_;
};

class SetTRes final : public RecordTable<SetTRow, ObjectResSet>
{
public:
    void open() override;
    // Names the table (at most 8 characters) and opens it, when not loaded.
    void open_as(const char* name);
    const char* table_name() override { return name_; }
    void before_load() override { words_.clear(); }
    void unload() override;
    void parse_row(const char* row, SetTRow& r) override;
    void link_row1(SetTRow& r) override;
    bool io_row(File& file, SetTRow& r, bool writing) override;

    // The next usable set from row a in steps of d; a when none other is
    // (0 from row 0).
    int32_t step_allowed_row(int32_t a, int32_t firm_type, int32_t room_type, int32_t d) const;

private:
    struct Words
    {
        const char* ceiling;
        const char* wall;
        const char* floor;
        const char* style;
        std::array<const char*, TextureRow::room_words> room;
    };
    std::vector<Words> words_;
    char name_[9] = "SET_T";
};

extern TextureRes texture_res;
extern SetTRes set_t_res;
