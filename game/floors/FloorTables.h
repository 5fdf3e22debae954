// The floor tables: "floor" (one keyword text per floor kind of a building
// or its grounds: its kind, grid size and bitmap, default textures, outside
// shell, arrival rectangle, stair and lobby-door items and the window items
// of its window cells) and its sub-table "floorbitmap" (one record per
// ".FLR" member of the archives: the 24-bit cell bitmaps the floors read).
#pragma once

#include "tables/RecordTable.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Filetxt;
class Filemem;

#pragma pack(push, 1)
struct FloorRow
{
    static constexpr int32_t kind_floor = 0;
    static constexpr int32_t kind_outdoor = 1;
    static constexpr int32_t kind_land = 2;

    RecordHeader head;          // 0: name = the row's code
    uint32_t bitmap_name;       // 35: kept by the table; 0 in caches
    int32_t bitmap;             // 39: "floorbitmap" record
    int32_t kind;               // 43: kind_floor, kind_outdoor or kind_land
    uint32_t texture_names[5];  // 47: floor, ceiling, wall top, inner wall, outer wall; 0 in caches
    int32_t floor_texture;      // 67: "texture" records, 0 = none
    int32_t ceiling_texture;    // 71
    int32_t wall_top_texture;   // 75
    int32_t inner_wall_texture; // 79
    int32_t outer_wall_texture; // 83
    uint32_t outside_item_name; // 87: kept by the table; 0 in caches
    int32_t outside_item;       // 91: "item" record of the outside shell, 0 = none
    int32_t width;              // 95: cells
    int32_t height;             // 99
    int32_t arrival_x1;         // 103: where arriving units are added on level 1
    int32_t arrival_y1;         // 107
    int32_t arrival_x2;         // 111
    int32_t arrival_y2;         // 115
    uint32_t stair_item_name;   // 119: kept by the table; 0 in caches
    int32_t stair_item;         // 123: "item" record, 0 = none
    int32_t stair_x1;           // 127
    int32_t stair_y1;           // 131
    int32_t stair_x2;           // 135
    int32_t stair_y2;           // 139
    float stair_angle;          // 143: radians
    uint32_t lobby_door_name;   // 147: kept by the table; 0 in caches
    int32_t lobby_door_item;    // 151: "item" record, 0 = none
    int32_t lobby_door_x1;      // 155
    int32_t lobby_door_y1;      // 159
    int32_t lobby_door_x2;      // 163
    int32_t lobby_door_y2;      // 167
    float lobby_door_angle;     // 171: radians
    uint32_t windows;           // 175: 1 while the row has a window block; 0 in caches
};
static_assert(sizeof(FloorRow) == 179, "floor records are 179 bytes");
static_assert(offsetof(FloorRow, kind) == 43, "kind at 43");
static_assert(offsetof(FloorRow, floor_texture) == 67, "textures at 67");
static_assert(offsetof(FloorRow, width) == 95, "size at 95");
static_assert(offsetof(FloorRow, stair_angle) == 143, "stair angle at 143");
static_assert(offsetof(FloorRow, lobby_door_angle) == 171, "lobby door angle at 171");

// The window block of a row as the cache holds it: a count and two slots.
struct FloorWindowBlock
{
    uint8_t count;       // 0: 0..255
    uint32_t name_slots; // 1: 0 in caches
    uint32_t type_slots; // 5: 0 in caches
};
static_assert(sizeof(FloorWindowBlock) == 9, "window blocks are 9 bytes");

struct FloorBitmapRow
{
    ArchiveRecordHeader head; // 0: name = the member's name; archive and member
};
static_assert(sizeof(FloorBitmapRow) == 43, "floor bitmap records are 43 bytes");
#pragma pack(pop)

class FloorBitmapRes final : public ArchiveRecordTable<FloorBitmapRow>
{
public:
    const char* table_name() override { return "floorbitmap"; }
    const char* folder() override { return "FLOOR\\"; }
    const char* member_ext() override { return ".FLR"; }
    void parse_row(Filemem&, FloorBitmapRow&) override {}
};

class FloorRes : public RecordTable<FloorRow, ObjectResText>
{
public:
    // Window style k of a window cell (kinds 4..11) is entry k.
    static constexpr int32_t max_windows = 255;

    FloorBitmapRes* floor_bitmap = nullptr;
    const char* table_name() override { return "floor"; }
    const char* folder() override { return "FLOOR\\"; }
    void open() override;
    void unload() override;
    ~FloorRes() override;
    bool cache_usable() override;
    void before_load() override;
    void parse_row(Filetxt& text, FloorRow& r) override;
    void link_row2(FloorRow& r) override;
    bool io_row(File& file, FloorRow& r, bool writing) override;

    // Entry n (0-based) of row r's window items; 0 when the row has no
    // window block or n lies outside it.
    int32_t window_item_type(int32_t r, int32_t n) const;
    // The number of row r's window items.
    int32_t window_count(int32_t r) const;
    // The ".FLR" members of a user data pack into "floorbitmap", indexed after.
    void load_user_archive(const char* path);

private:
    struct Codes
    {
        const char* bitmap = nullptr;
        const char* textures[5] = {}; // floor, ceiling, wall top, inner wall, outer wall
        const char* outside = nullptr;
        const char* stair = nullptr;
        const char* lobby_door = nullptr;
        std::vector<const char*> windows;
    };
    std::vector<Codes> codes_;                 // by record number, until the links ran
    std::vector<std::vector<uint16_t>> types_; // window item types by record number
    std::vector<uint8_t> has_block_;           // by record number: the row has a window block
};

// The main tables.
extern FloorRes floor_res;
