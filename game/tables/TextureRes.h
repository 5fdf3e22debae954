// The definition tables of this folder: "texture", "SET_T".
// Records are read in place. A parser that reads nothing yet leaves its
// records blank: their fields come with the code that uses them.
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>

#pragma pack(push, 1)
// A texture a surface may be covered with.
struct TextureRow
{
    RecordHeader head;            // name: the texture code
    char code[33];                // 35
    char label[33];               // 68: shown to the player
    int32_t surface;              // 101: FLOOR 0, WALL 1, WALLO 2, TOP 3, CEILING 4
    int32_t size_x;               // 105: tile size
    int32_t size_y;               // 109
    float scale;                  // 113
    uint8_t style;                // 117
    uint32_t room_type_names[30]; // 118: name slots, 0 in caches
    int16_t room_types[30];       // 238: resolved room types, 0 none
};
static_assert(sizeof(TextureRow) == 298, "texture records are 298 bytes");
#pragma pack(pop)

class TextureRes final : public RecordTable<TextureRow, ObjectResSet>
{
public:
    const char* table_name() override { return "texture"; }
    void parse_row(const char*, TextureRow&) override {}
};

using SetTRow = PlainRecord<274>;
class SetTRes final : public RecordTable<SetTRow, ObjectResSet>
{
public:
    // The set table is loaded under the name it is opened as.
    void open_as(const char* name);
    const char* table_name() override { return name_; }
    void parse_row(const char*, SetTRow&) override {}

private:
    char name_[33] = "SET_T";
};

// The main tables.
extern TextureRes texture_res;
extern SetTRes set_t_res;
