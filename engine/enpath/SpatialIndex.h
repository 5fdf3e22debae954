// Which items touch a rectangle of a flat world: the world (0, 0) to
// (width, height) is cut into square buckets, and every item, a box with a
// caller's key, is linked into every bucket its box covers. Coordinates are
// integers in the caller's units; boxes are inclusive.
#pragma once

#include <cstdint>

class Dynarr;
class Dynarrb;

struct SpatialKey
{
    int32_t value;
    uint8_t kind;
    uint8_t spare[3];

    friend bool operator==(const SpatialKey& a, const SpatialKey& b)
    {
        return a.value == b.value && a.kind == b.kind;
    }
};
static_assert(sizeof(SpatialKey) == 8);

struct SpatialItem
{
    SpatialKey key; // first: a query list of 8-byte elements receives the keys
    int32_t id;     // 0 while the slot is free
    int32_t x0, y0, x1, y1;
    int32_t first_column, first_row, last_column, last_row;
    // One entry per covered bucket; inline while at most 4 are covered.
    int32_t inline_next[4];
    int32_t inline_prev[4];
    int32_t* next_links;
    int32_t* prev_links;
    int32_t link_capacity;

    int32_t* next() { return link_capacity > 4 ? next_links : inline_next; }
    int32_t* prev() { return link_capacity > 4 ? prev_links : inline_prev; }
};

struct SpatialRange
{
    int32_t first_column, first_row, last_column, last_row;
};

class SpatialIndex
{
public:
    SpatialIndex();
    ~SpatialIndex();
    SpatialIndex(const SpatialIndex&) = delete;
    SpatialIndex& operator=(const SpatialIndex&) = delete;

    // A bucket size below 1 is taken as 1.
    void init(int32_t width, int32_t height, int32_t bucket_size);
    void reset();
    // The new item's id; 0 for an inverted box.
    int32_t insert(SpatialKey key, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // Appends each item overlapping the box once: the first element-size
    // bytes of its record. Returns how many.
    int32_t query_box(Dynarr& list, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // False for an inverted box; boxes outside the world clamp onto its border.
    bool bucket_range(int32_t x0, int32_t y0, int32_t x1, int32_t y1, SpatialRange& out) const;

    void remove(int32_t id);
    void remove_key(SpatialKey key, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    void move_key(SpatialKey key, int32_t ox0, int32_t oy0, int32_t ox1, int32_t oy1, int32_t x0,
                  int32_t y0, int32_t x1, int32_t y1);
    void move(int32_t id, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
    // The up to max_count keys nearest the point, nearest first; a max
    // distance of 0 means width + height.
    int32_t nearest(SpatialKey* out, int32_t x, int32_t y, int32_t max_count, int32_t max_distance);
    // Fatal for an id out of range or free.
    SpatialItem& operator[](int32_t id);

    int32_t columns() const { return columns_; }
    int32_t rows() const { return rows_; }
    int32_t bucket_size() const { return bucket_size_; }

private:
    SpatialItem* item(int32_t id) const;
    int32_t* bucket(int32_t c, int32_t r) const { return buckets_ + 2 * (c + r * columns_); }
    void link(SpatialItem& it);
    void unlink(SpatialItem& it);
    void set_links(SpatialItem& it, const SpatialRange& range);
    void free_links(SpatialItem& it);
    SpatialItem* find_in_first_bucket(SpatialKey key, int32_t x0, int32_t y0, int32_t x1,
                                      int32_t y1);

    int32_t bucket_size_ = 1;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    int32_t* buckets_ = nullptr; // head and tail per bucket
    Dynarrb* items_;
};
