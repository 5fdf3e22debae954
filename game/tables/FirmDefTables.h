// The firm definitions: "firm" (one keyword text per definition: its
// building's base and top models, floors, lifts, outdoor doors, entrances,
// costs, land size, footprint and the path units walk in on), and the two
// tables it owns: "firmtype" (the types the definitions name, with a style,
// three numbers and 18 category weights) and "firmbitmap" (footprints: 24-bit
// bitmaps reduced to a mask of their white pixels).
#pragma once

#include "tables/RecordTable.h"

#include <cstdint>
#include <vector>

class Filetxt;
class Filemem;

#pragma pack(push, 1)
struct FirmTypeRow
{
    static constexpr int categories = 18;

    RecordHeader head;            // 0: name = the type code
    char code[33];                // 35: the same text
    uint32_t setup_value;         // 68: copied into each new firm of the type
    uint32_t second;              // 72
    uint32_t reference;           // 76: figure * 100 / reference = attraction percentage
    uint32_t style_flags;         // 80: 0x1, 0x2 modern, 0x4 classic
    uint32_t weights[categories]; // 84
    uint32_t weight_sum;          // 156
    uint32_t room_code;           // 160: kept by the table; 0 in caches
    uint16_t room;                // 164: "room" record, 0 for "DEFAULT"

    void clear_slots() { room_code = 0; }
};
static_assert(sizeof(FirmTypeRow) == 166, "firm type records are 166 bytes");

struct FirmBitmapRow
{
    ArchiveRecordHeader head; // 0: name = the member's name
    uint16_t width;           // 43
    uint16_t height;          // 45
    uint16_t size;            // 47: width * height
    uint32_t mask;            // 49: kept by the table; 0 in caches
};
static_assert(sizeof(FirmBitmapRow) == 53, "firm bitmap records are 53 bytes");

struct FirmLift
{
    int32_t shaft[4];   // 0: x1, y1, x2, y2
    int32_t body[4];    // 16
    float angle;        // 32: radians
    uint32_t body_code; // 36: kept by the table; 0 in caches
    uint32_t door_code; // 40: likewise
    uint32_t body_item; // 44: "item" record
    uint32_t door_item; // 48
    int8_t first_floor; // 52
    int8_t last_floor;  // 53
};
static_assert(sizeof(FirmLift) == 54, "firm lifts are 54 bytes");

struct FirmOutDoor
{
    uint32_t floor_code; // 0: kept by the table; 0 in caches
    uint32_t floor;      // 4: "floor" record
    float x, y;          // 8
};
static_assert(sizeof(FirmOutDoor) == 16, "firm outdoor doors are 16 bytes");

struct FirmEntrance
{
    uint32_t code; // 0: kept by the table; 0 in caches
    uint32_t item; // 4: "item" record
    float x, y, z; // 8
    float angle;   // 20: radians
};
static_assert(sizeof(FirmEntrance) == 24, "firm entrances are 24 bytes");

struct FirmPathPoint
{
    float x, y, z;
};
static_assert(sizeof(FirmPathPoint) == 12, "firm path points are 12 bytes");

struct FirmDefRow
{
    RecordHeader head;         // 0: name = the definition code
    uint32_t type_code;        // 35: kept by the table; 0 in caches
    uint32_t firm_type;        // 39: "firmtype" record
    uint32_t bitmap_code;      // 43: kept by the table; 0 in caches
    uint32_t bitmap;           // 47: "firmbitmap" record
    uint32_t reserved;         // 51
    uint32_t display_name;     // 55: kept by the table; 0 in caches
    uint32_t floor_count;      // 59
    uint32_t floor_codes;      // 63: kept by the table; 0 in caches
    uint32_t floors;           // 67: likewise
    uint32_t base_code;        // 71: likewise
    uint32_t top_code;         // 75: likewise
    uint32_t base;             // 79: "item" record of the base model
    uint32_t top;              // 83
    float setup_cost;          // 87
    float daily_expense;       // 91
    uint16_t land_width;       // 95: cells
    uint16_t land_height;      // 97
    uint32_t entrance_count;   // 99
    uint32_t entrances;        // 103: kept by the table; 0 in caches
    uint32_t lift_count;       // 107
    uint32_t lifts;            // 111: likewise
    uint32_t outdoor_count;    // 115
    uint32_t outdoors;         // 119: likewise
    uint32_t path_count;       // 123
    uint32_t path;             // 127: likewise
    uint32_t enter_path_index; // 131
};
static_assert(sizeof(FirmDefRow) == 135, "firm records are 135 bytes");
#pragma pack(pop)

// The parts of a firm definition that lie in the table's pool.
struct FirmParts
{
    const char* display_name = nullptr;
    uint32_t* floors = nullptr; // floor_count "floor" records
    FirmLift* lifts = nullptr;
    FirmOutDoor* outdoors = nullptr;
    FirmEntrance* entrances = nullptr;
    FirmPathPoint* path = nullptr;
};

class FirmTypeRes final : public RecordTable<FirmTypeRow, ObjectResSet>
{
public:
    const char* table_name() override { return "firmtype"; }
    void before_load() override { words_.clear(); }
    void unload() override;
    void parse_row(const char* row, FirmTypeRow& r) override;
    void link_row2(FirmTypeRow& r) override;
    bool io_row(File& file, FirmTypeRow& r, bool writing) override;

    // The interface's text suffix of a type's style: "_Mod", "_Cla" or "_Com".
    static const char* style_suffix(uint32_t style_flags);

private:
    std::vector<const char*> words_; // room codes by record number
};

class FirmBitmapRes final : public ArchiveRecordTable<FirmBitmapRow>
{
public:
    // The mask is one cache block.
    static constexpr int32_t max_pixels = 32767;

    const char* table_name() override { return "firmbitmap"; }
    const char* folder() override { return "FIRM\\"; }
    const char* member_ext() override { return ".FIR"; }
    void before_load() override { masks_.clear(); }
    void unload() override;
    void parse_row(Filemem& member, FirmBitmapRow& r) override;
    bool io_row(File& file, FirmBitmapRow& r, bool writing) override;

    // Record n's mask, width * height bytes row by row as the file stores
    // them, 1 for a white pixel; null for none.
    const uint8_t* mask(int32_t n) const;

private:
    std::vector<uint8_t*> masks_; // by record number
};

class FirmRes : public RecordTable<FirmDefRow, ObjectResText>
{
public:
    FirmTypeRes* firm_type = nullptr;
    FirmBitmapRes* firm_bitmap = nullptr;
    const char* table_name() override { return "firm"; }
    const char* folder() override { return "FIRM\\"; }
    void open() override;
    void unload() override;
    ~FirmRes() override;
    bool cache_usable() override;
    void before_load() override;
    void parse_row(Filetxt& text, FirmDefRow& r) override;
    void link_row2(FirmDefRow& r) override;
    bool io_row(File& file, FirmDefRow& r, bool writing) override;

    // Record n's pooled parts; null outside the table.
    const FirmParts* parts(int32_t n) const;
    // Loads the ".FIR" members of a user data pack's archive into "firmbitmap".
    void load_user_archive(const char* path);

private:
    struct Codes
    {
        const char* type = nullptr;
        const char* bitmap = nullptr;
        const char* base = nullptr;
        const char* top = nullptr;
        std::vector<const char*> floors;
        std::vector<const char*> lift_bodies, lift_doors, door_floors, entrances;
    };
    std::vector<FirmParts> parts_; // by record number
    std::vector<Codes> codes_;     // by record number, until the links ran
};

// The main tables.
extern FirmRes firm_res;
