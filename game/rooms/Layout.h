// A layout: a firm's design of one room kind, with its size, price,
// textures, layout areas, items and item sets (in layout cells 0..width - 1
// by 0..height - 1, the walls on the border lines), its pool, ratings, daily
// use counts, month money and a 201-day booking ring. Every room built from
// it is a copy on some floor, and every edit of the layout is repeated in
// each of them. All layouts live in layout_list.
//
// The saved record is the 2052-byte image below (the four list words written
// 1 or 0), followed by the lists that exist, as Dynarr images, in the order
// areas, rooms, items, item sets.
#pragma once

#include "ilib/PtrArray.h"
#include "rooms/LayoutArea.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Dynarr;
class File;
class Item;
class ItemSet;
class LayoutItemGrid;
class Room;

#pragma pack(push, 1)
// One day of the booking ring.
struct BookingDay
{
    int16_t rooms;       // the layout's rooms, written when the day ends
    int16_t occupied;    // rooms taken that day
    int16_t reserved;    // bookings made for that day
    int16_t spare_count; // never raised here; cleared with the others
};
static_assert(sizeof(BookingDay) == 8, "booking days are 8 bytes");

struct LayoutImage
{
    static constexpr int32_t name_size = 100;
    static constexpr int32_t ring_days = 201;
    static constexpr int32_t day_count = 7;

    int32_t number;                 // 0
    int32_t firm;                   // 4
    char name[name_size];           // 8: no NUL when 100 characters long
    int32_t kind;                   // 108: "room" record
    int32_t width;                  // 112
    int32_t height;                 // 116
    int32_t price;                  // 120
    uint8_t enclosure;              // 124: 1 walled, 2 open
    uint32_t created_ticks;         // 125
    int32_t created_day;            // 129
    int32_t spare133[18];           // 133
    float rating;                   // 205: 0..100
    int32_t spare209[18];           // 209
    float impression;               // 281: -100..100
    int32_t spare285[18];           // 285
    float total_rating;             // 357: 0..100
    int32_t floor_texture;          // 361: "texture" records, 0 = default
    int32_t ceiling_texture;        // 365
    int32_t wall_texture;           // 369
    int32_t daily_uses[day_count];  // 373: today first; -1 no such day yet
    float item_value;               // 401
    float revenue_month;            // 405
    float revenue_last_month;       // 409
    float costs_month;              // 413
    float costs_last_month;         // 417
    uint8_t spare421;               // 421
    BookingDay bookings[ring_days]; // 422
    int16_t today;                  // 2030: 0..200
    uint32_t areas_slot;            // 2032: 1 while the list exists
    uint32_t rooms_slot;            // 2036
    uint32_t items_slot;            // 2040
    uint32_t item_sets_slot;        // 2044
    int32_t pool;                   // 2048: 0 = none
};
static_assert(sizeof(LayoutImage) == 2052, "layout records are 2052 bytes");
static_assert(offsetof(LayoutImage, kind) == 108 && offsetof(LayoutImage, enclosure) == 124);
static_assert(offsetof(LayoutImage, rating) == 205 && offsetof(LayoutImage, impression) == 281);
static_assert(offsetof(LayoutImage, floor_texture) == 361 &&
              offsetof(LayoutImage, wall_texture) == 369);
static_assert(offsetof(LayoutImage, item_value) == 401 && offsetof(LayoutImage, bookings) == 422);
static_assert(offsetof(LayoutImage, today) == 2030 && offsetof(LayoutImage, areas_slot) == 2032);
static_assert(offsetof(LayoutImage, pool) == 2048);
#pragma pack(pop)

class Layout : public LayoutImage
{
public:
    static constexpr int32_t list_grow_step = 30;
    static constexpr int32_t guest_room = 1;
    static constexpr int32_t walled = 1;
    static constexpr int32_t open = 2;
    static constexpr int32_t book_days_ahead = 100;

    // Zero-filled, without lists (construct).
    Layout();
    ~Layout();
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;

    // ---- records (Layout.cpp)
    void init(int32_t room_kind);
    // Removes its areas, item sets and items, frees the lists, releases the pool.
    void clear();
    void destroy() { clear(); }
    void set_name(const char* text);
    // The name as text: at most 100 characters, NUL-terminated.
    std::string name_text() const;
    LayoutArea* get_area(int32_t n) const;
    Room* get_room(int32_t n) const;
    Item* get_item(int32_t n) const;
    ItemSet* get_item_set(int32_t n) const;
    int32_t area_count() const;
    int32_t room_count() const;
    int32_t item_count() const;
    int32_t item_set_count() const;
    int32_t area_number(int32_t n) const;
    int32_t room_number(int32_t n) const;
    int32_t item_number(int32_t n) const;
    int32_t item_set_number(int32_t n) const;
    void add_area_number(int32_t n);
    void add_room_number(int32_t n);
    void add_item_number(int32_t n);
    void add_item_set_number(int32_t n);
    void drop_area_number(int32_t n);
    void drop_room_number(int32_t n);
    void drop_item_number(int32_t n);
    void drop_item_set_number(int32_t n);
    // Position of the last entry equal to it; 0 when absent.
    int32_t find_item_number(int32_t n) const;
    void on_firm_closed();
    void on_firm_opened();
    // The item of this layout that a room's copy copies; 0 when none.
    int32_t source_item_of(const Item& copy) const;
    // The set of this layout that a room's set copies; 0 when none.
    int32_t source_set_of(const ItemSet& copy) const;

    // Textures (surfaces 0 floor, 1 wall, 4 ceiling).
    int32_t texture_of(int32_t surface) const;
    void set_floor_texture(int32_t t);
    void set_ceiling_texture(int32_t t);
    void set_wall_texture(int32_t t);
    void apply_texture_set(int32_t row);
    int32_t texture_set_row() const;

    // The 2052-byte image and its lists; 1 on success, 0 on a failed write
    // or a refused read (the layout then keeps what it had).
    int save(File& file) const;
    int load(File& file);

    // ---- editing (Layout_edit.cpp)
    bool check_item_position(Item& item, int32_t area, bool skip_kind, bool relaxed);
    // While a reader places many items into the layout one after another
    // and moves none of them, the item checks look only at the placed items
    // near each new one. For no layout it does nothing; inside another it
    // leaves that one's grid.
    class BulkPlacement
    {
    public:
        explicit BulkPlacement(Layout* l);
        ~BulkPlacement();
        BulkPlacement(const BulkPlacement&) = delete;
        BulkPlacement& operator=(const BulkPlacement&) = delete;

    private:
        Layout* layout_ = nullptr;
    };
    int32_t add_item(Item& templ);
    int32_t add_item_set(ItemSet& templ);
    bool check_item_in_rooms(Item& item);
    bool check_item_in_rooms_ex(Item& item, int32_t) { return check_item_in_rooms(item); }
    int32_t remove_item(Item& item);
    int32_t remove_item_set(ItemSet& set);
    int32_t remove_item_set(int32_t set);
    int32_t pick_up_item(Item& item);
    int32_t put_down_item(Item& item);
    int32_t apply_item_setting(Item& item, uint32_t value);
    int32_t move_item(Item& item, Item& templ);
    void move_item_set(ItemSet& set, ItemSet& templ);
    bool item_is_wall_bound(int32_t n) const;
    bool check_area(int32_t own, LayoutArea& templ);
    int32_t add_area_copy(LayoutArea& templ);
    int32_t remove_area(LayoutArea& area);
    int32_t move_area(int32_t n, LayoutArea& templ);
    bool has_area_kind(int32_t area_kind) const;
    bool check_resize(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t resize(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void shift_contents(int32_t dx, int32_t dy);
    bool can_remove();

    // ---- bookings (Layout_bookings.cpp)
    bool can_book(int32_t first, int8_t days, uint8_t overbooking) const;
    int32_t book(int32_t first, int32_t days);
    void cancel_booking(int32_t first, int32_t days);
    int32_t check_in();
    void occupy(uint8_t arrival);
    void release() {}
    void clear_future_bookings();
    // d is limited to -100..100: the ring holds no other day.
    void booking_counts(int32_t d, int32_t& rooms_out, int32_t& occupied_out, int32_t& reserved_out,
                        int32_t& spare_out) const;
    int32_t occupied_rooms() const;
    float occupied_share() const;
    void daily_step();
    // The ring's entry of the day d days from today.
    BookingDay& day_entry(int32_t d);
    const BookingDay& day_entry(int32_t d) const;

    // ---- ratings and figures (Layout_ratings.cpp)
    int32_t quality_rating() const;
    int32_t guest_room_score() const;
    void update_rating();
    void refresh_ratings();
    void update_total_rating();
    void add_impression(float change);
    void decay_impression();
    int32_t average_daily_uses() const;
    void reset_daily_uses();
    void set_price(int32_t p);
    int32_t price_level() const;
    int32_t price_level_for_item(int32_t item) const;
    float average_price_ratio() const;
    int32_t value_index() const;
    float daily_cost() const;
    float month_revenue() const;
    float month_costs() const;
    // Opinions of the game's list about this layout of an opinion type, or of
    // a category ('C' complaints, 'N' needs), which no type number takes.
    int32_t count_opinions(int32_t key) const;
    int32_t light_amount() const;
    void set_enclosure(int32_t mode);

    // Counts and choices (Layout_ratings.cpp).
    bool item_is_usable(int32_t item) const;
    int32_t count_usable_items_of_type(int32_t type) const;
    int32_t count_usable_items_of_class(int32_t item_class) const;
    int32_t count_items_of_class_outside_areas(int32_t item_class) const;
    int32_t count_items_of_type_in_area(int32_t type, int32_t area) const;
    int32_t count_items_of_class_in_area(int32_t item_class, int32_t area) const;
    int32_t count_set_items_of_class(int32_t value) const;
    int32_t count_set_items_of_type(int32_t value) const;
    int32_t count_set_items_of_class_in_area(int32_t value, int32_t area) const;
    int32_t count_set_items_of_type_in_area(int32_t value, int32_t area) const;
    bool has_item_of_class_in_area(int32_t item_class, int32_t area) const;
    bool has_item_of_class_at(int32_t item_class, int32_t area) const;
    bool has_item_of_type_at(int32_t type, int32_t area) const;
    int32_t random_item_of_class(int32_t item_class, int32_t area) const;
    int32_t random_item_of_type(int32_t type, int32_t area) const;
    int32_t pick_area_of_kind(int32_t area_kind) const;

    // ---- pool tiles (Layout_pools.cpp): layout cells; a check refuses
    // with false and no help text.
    int32_t get_or_create_pool();
    // Deletes the pool; its number is left.
    void release_pool();
    // Inside the area's rectangle, or with area 0 off every area's inside;
    // and every room of the layout takes it.
    bool can_add_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t layout_area);
    // Into the layout's pool and each of its rooms; 1.
    int32_t add_pool_tiles(int32_t pool_number, int32_t kind, int32_t variant, int32_t x1,
                           int32_t y1, int32_t x2, int32_t y2);
    bool can_delete_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    int32_t delete_pool_tiles(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

    std::unique_ptr<Dynarr> areas;
    std::unique_ptr<Dynarr> rooms;
    std::unique_ptr<Dynarr> items;
    std::unique_ptr<Dynarr> item_sets;

private:
    void make_lists();
    // Items moved or dropped: a placing grid reads the list again.
    void items_moved();
    std::unique_ptr<LayoutItemGrid> placing_;
    // Copies of the items an edit disturbs, taken out and placed again.
    void lift_items_at_area(const LayoutArea& old_rect, const LayoutArea& new_rect,
                            std::vector<std::unique_ptr<Item>>& queue);
    void drop_loose_wall_items_once();
};

// Every layout, by 1-based number; a freed number is given out again at once.
class LayoutList
{
public:
    static constexpr int32_t grow_step = 100;

    LayoutList();
    ~LayoutList();
    LayoutList(const LayoutList&) = delete;
    LayoutList& operator=(const LayoutList&) = delete;

    void init() {}
    void free();
    // A zero-filled layout, listed and numbered; its number.
    int32_t add();
    int32_t add_new(int32_t room_kind, int32_t firm);
    // Lists a layout made elsewhere (the loader, fixtures); 0 for none.
    int32_t append(Layout* layout);
    void add_blank();
    void remove(int32_t n);
    Layout* get(int32_t n) const { return list_.get_as<Layout>(n); }
    int32_t count() const { return list_.count(); }
    PtrArray& array() { return list_; }

    void refresh_all_ratings();
    int32_t find_by_kind_and_name(int32_t room_kind, const char* name) const;
    int32_t find_by_name(const char* name) const;
    bool has_kind_with_rooms(int32_t room_kind, int32_t n) const;
    // The base followed by 1..100, the first no layout has; else the base.
    std::string unique_name(const char* base) const;
    float total_revenue(int32_t room_kind) const;
    float total_margin(int32_t room_kind) const;
    float average_revenue(int32_t room_kind) const;
    float average_margin(int32_t room_kind) const;

    // The save-game section: slot count, per slot 0 or 1 and the layout,
    // then the free list. A refused load ends with 0 (layouts read so far
    // stay listed).
    int save(File& file) const;
    int load(File& file);

private:
    PtrArray list_;
};

extern LayoutList layout_list;
