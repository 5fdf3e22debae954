// A layout area: one rectangle of a layout with an area kind of its own
// (a bath, a counter, a table zone); each room of the layout holds one room
// area per layout area. All of them live in layout_area_list.
#pragma once

#include "ilib/PtrArray.h"

#include <cstddef>
#include <cstdint>

class File;
class Layout;

// One rectangle of a layout with an area kind of its own; each room of the
// layout holds one room area per layout area. Saved as its 80-byte image.
#pragma pack(push, 1)
class LayoutArea
{
public:
    static constexpr int32_t option_count = 7;
    static constexpr int32_t day_count = 7;

    int32_t kind = 0;                   // 0: "room" record of the area kind
    int32_t number = 0;                 // 4
    int32_t layout = 0;                 // 8
    int32_t x1 = 0;                     // 12: inclusive, in layout cells
    int32_t y1 = 0;                     // 16
    int32_t x2 = 0;                     // 20
    int32_t y2 = 0;                     // 24
    int32_t price = 0;                  // 28
    int32_t floor_texture = 0;          // 32
    int32_t ceiling_texture = 0;        // 36
    int32_t wall_texture = 0;           // 40
    uint8_t dye = 0;                    // 44
    int32_t daily_uses[day_count] = {}; // 45
    uint8_t options[option_count] = {}; // 73: levels 0..3

    void init(int32_t layout_number, int32_t area_kind);
    void set_rect(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2)
    {
        x1 = ax1, y1 = ay1, x2 = ax2, y2 = ay2;
    }
    bool contains(int32_t x, int32_t y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
    void unlink();
    void destroy() { unlink(); }
    Layout* layout_of() const;

    int32_t texture_of(int32_t surface) const;
    void set_floor_texture(int32_t t);
    void set_ceiling_texture(int32_t t);
    void set_wall_texture(int32_t t);
    void apply_texture_set(int32_t row);
    int32_t texture_set_row() const;

    void reset_daily_uses();
    int32_t average_daily_uses() const;
    int32_t price_level() const;

    // The 80-byte image; 1 on success, 0 on a failed write or a refused read.
    int save(File& file) const;
    int load(File& file);
};
#pragma pack(pop)
static_assert(sizeof(LayoutArea) == 80, "layout area records are 80 bytes");
static_assert(offsetof(LayoutArea, floor_texture) == 32 && offsetof(LayoutArea, dye) == 44);
static_assert(offsetof(LayoutArea, options) == 73);

class LayoutAreaList
{
public:
    static constexpr int32_t grow_step = 100;

    LayoutAreaList();
    ~LayoutAreaList();
    LayoutAreaList(const LayoutAreaList&) = delete;
    LayoutAreaList& operator=(const LayoutAreaList&) = delete;

    void init() {}
    void free();
    int32_t add_new();
    // Lists an existing record, numbered; the list owns it from now on.
    int32_t add(LayoutArea* area);
    void add_blank();
    void remove(int32_t n);
    LayoutArea* get(int32_t n) const { return list_.get_as<LayoutArea>(n); }
    int32_t count() const { return list_.count(); }
    PtrArray& array() { return list_; }

    int save(File& file) const;
    int load(File& file);

private:
    PtrArray list_;
};

extern LayoutAreaList layout_area_list;
