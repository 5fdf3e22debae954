// The kinds of rooms the factory makes by room type code. The bar (4), the
// dining room (3) and the restaurant (2) employ staff of their own: they
// hire, place, hide and dismiss them, hand them tasks for guests and items
// and book two money figures a guest; the restaurant also keeps a menu for
// each of five cuisines and scores its kitchen. The other kinds keep no
// fields and answer the charges, order codes and item choices that guests
// and the firms' customer handlers ask of a visited room.
//
// A task's value packs the guest's unit number in the high 16 bits and the
// caller's second number in the low 16 bits; the staff units read it as
// their action's target.
#pragma once

#include "rooms/Room.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class Dynarr;
class Unit;

// One staff list of a kind: its count and unit numbers (the first `count`
// valid, in the order of hiring), its limit and the job row it hires from.
struct RoomStaffList
{
    int32_t& count;
    int32_t* units;
    int32_t limit;
    int32_t job_row;
    bool female_only;

    Unit* unit(int32_t i) const;
    bool holds(int32_t unit) const;

    // Hiring, dismissal and placing (Room_staff.cpp).
    int32_t add(Room& room) const;
    void remove_last(Room& room) const;
    void remove_member(Room& room, int32_t unit) const;
    void dismiss_all(Room& room) const;
    bool can_remove() const;
    bool can_remove_member(int32_t unit) const;
    void place(Room& room) const;
    void hide() const;
    void show(Room& room) const;
    void refresh() const;

    // Tasks: the first unit with the task kind and the guest in the value's
    // high half, or with exactly that value; a free unit (task kind 0)
    // drawn and the task started on it.
    Unit* task_of_guest(int32_t kind, int32_t guest) const;
    Unit* task_with_value(int32_t kind, int32_t value) const;
    bool start_task(int32_t kind, int32_t value) const;
};

// Ends the unit's current order and finishes its task.
void end_room_task(Unit& u);
// Guest << 16 | second, as the staff read it.
int32_t room_task_value(int32_t guest, int32_t second);
// The unit working at an item (a station's cook); 0 when none.
int32_t room_item_user(const Item& item);

// The first n bytes of the kind's saved record follow the room's.
template <int32_t N> class RoomKindBlock : public Room
{
public:
    static constexpr int32_t block_size = N;
    std::array<uint8_t, N == 0 ? 1 : N> block{};

    int save(File& file) override;
    int load(File& file) override;
};

#pragma pack(push, 1)
// The saved fields of the bar and of the dining room.
struct RoomStaffRecord
{
    int32_t staff_count;   // 0: 0..6
    int32_t staff[6];      // 4: unit numbers
    int32_t service_level; // 28: 1..10
};
static_assert(sizeof(RoomStaffRecord) == 32, "staffed room blocks are 32 bytes");

// The saved fields of the restaurant; each menu slot that is not 0 says its
// list follows the block.
struct RoomKind2Record
{
    int32_t staff_count_b;   // 0
    int32_t staff_b[6];      // 4
    int32_t staff_count_a;   // 28
    int32_t staff_a[2];      // 32
    int32_t service_level;   // 40
    int32_t cuisine;         // 44
    int32_t menu_style[5];   // 48
    int32_t title_font[5];   // 68
    int32_t content_font[5]; // 88
    int32_t menu_rows[30];   // 108: by cuisine, then food type
    uint32_t menu_slots[30]; // 228
};
static_assert(sizeof(RoomKind2Record) == 348, "restaurant blocks are 348 bytes");
static_assert(offsetof(RoomKind2Record, menu_slots) == 228, "menu slots at 228");
#pragma pack(pop)

// The guest room.
class RoomKind1 final : public RoomKindBlock<0>
{
public:
    // A free item of class 7 to use: kind 1 prefers type 24, kind 2 types
    // 21..23; 0 when none or the kind is neither.
    int32_t choose_class7_item(int32_t use_kind, int32_t unit) const;
    int32_t random_item_of_class29() const;
};

// The bar and the dining room: one staff list of at most six, a service
// level and the tables of the kind's table type.
class RoomStaffedKind : public Room
{
public:
    static constexpr int32_t max_staff = 6;
    static constexpr int32_t staff_job_row = 4;
    // Tasks the staff carry out.
    static constexpr int32_t task_cook = 1;
    static constexpr int32_t task_serve_bar = 2;
    static constexpr int32_t task_serve = 3;
    static constexpr int32_t task_clear_item = 5;

    int32_t staff_count = 0;
    int32_t staff[max_staff] = {};
    int32_t service_level = 5;

    ~RoomStaffedKind() override;
    void reset() override;
    void release() override;
    void on_created() override;
    void after_move() override;
    void on_firm_closed() override;
    void on_firm_opened() override;
    void refresh_contents() override;
    int save(File& file) override;
    int load(File& file) override;

    RoomStaffList list();
    int32_t add_staff();
    void remove_staff();
    void remove_staff_member(int32_t unit);
    void dismiss_all_staff();
    bool can_remove_staff();
    bool can_remove_staff_member(int32_t unit);
    void place_staff();
    void set_service_level(int32_t level);

    int32_t seat_total() const;
    int32_t count_tables() const;
    int32_t random_item_of_class39() const;

    // Task 5 for the item.
    void summon_staff_to_item(int32_t item);
    bool has_item_task(int32_t item);
    void cancel_item_task(int32_t item);

protected:
    RoomStaffedKind(int32_t table_type, bool female_only);
    int32_t table_type_;
    bool female_only_;
};

// The restaurant.
class RoomKind2 final : public Room
{
public:
    static constexpr int32_t max_staff_a = 2;
    static constexpr int32_t max_staff_b = 6;
    static constexpr int32_t job_row_a = 3;
    static constexpr int32_t job_row_b = 4;
    static constexpr int32_t cuisines = 5;
    static constexpr int32_t food_types = 6;
    static constexpr int32_t menu_lists = cuisines * food_types;
    static constexpr int32_t table_type = 46;
    static constexpr int32_t station_type = 82;
    static constexpr int32_t cook_class = 6;

    int32_t staff_count_b = 0;
    int32_t staff_b[max_staff_b] = {};
    int32_t staff_count_a = 0;
    int32_t staff_a[max_staff_a] = {};
    int32_t service_level = 5;
    int32_t cuisine = 2;
    int32_t menu_style[cuisines] = {};
    int32_t title_font[cuisines] = {};
    int32_t content_font[cuisines] = {};
    int32_t menu_rows[menu_lists] = {};
    std::array<std::unique_ptr<Dynarr>, menu_lists> menu;

    RoomKind2();
    ~RoomKind2() override;
    void reset() override;
    void release() override;
    void on_created() override;
    void after_move() override;
    void on_firm_closed() override;
    void on_firm_opened() override;
    void refresh_contents() override;
    int save(File& file) override;
    int load(File& file) override;

    RoomStaffList list_a();
    RoomStaffList list_b();
    int32_t add_staff_a();
    int32_t add_staff_b();
    void remove_staff_a();
    void remove_staff_b();
    void remove_staff_member_a(int32_t unit);
    void remove_staff_member_b(int32_t unit);
    void dismiss_all_staff();
    bool can_remove_staff_a();
    bool can_remove_staff_b();
    bool can_remove_staff_member_a(int32_t unit);
    bool can_remove_staff_member_b(int32_t unit);
    void place_staff();

    int32_t service_cost(int32_t markup) const;
    int32_t guest_charge(int32_t markup) const;
    int32_t seat_total() const;
    int32_t count_tables() const;
    int32_t count_cook_stations() const;
    int32_t choose_table(int32_t party) const;
    int32_t random_item_of_class39() const;

    // Tasks of staff_a: 1 and 2 with the guest as value.
    void request_task1(int32_t guest);
    void request_task2(int32_t guest);
    bool has_task1_for(int32_t guest);
    bool has_task2_for(int32_t guest);
    void cancel_task1_for(int32_t guest);
    void cancel_task2_for(int32_t guest);
    // Tasks of staff_b.
    int32_t request_task1_for_unit(int32_t guest, int32_t second);
    bool has_unit_task1(int32_t guest);
    void cancel_unit_task1(int32_t guest);
    void request_task4(int32_t value);
    bool has_task4(int32_t value);
    void cancel_task4(int32_t value);
    void summon_staff_to_item(int32_t item);
    bool has_item_task(int32_t item);
    void cancel_item_task(int32_t item);
    // Cooks at the stations.
    void request_cooking(int32_t guest, int32_t second);
    bool is_cooking_for(int32_t guest);
    void cancel_cooking_for(int32_t guest);

    // ---- menus and scores (Room_menu.cpp)
    int32_t set_cuisine(int32_t n);
    bool has_food_on_menu(int32_t food) const;
    int32_t add_food_to_menu(int32_t food);
    int32_t remove_food_from_menu(int32_t food);
    void fill_cuisine_menu(int32_t c, bool all);
    void fill_menu(bool all);
    void update_menu_rows(int32_t c);
    int32_t menu_row_count() const;
    int32_t menu_course_of(int32_t row, int32_t& first, int32_t& last) const;
    int32_t menu_dish_at(int32_t row, int32_t column) const;
    int32_t menu_dish_count() const;
    int32_t set_menu_style(int32_t n);
    int32_t set_title_font(int32_t n);
    int32_t set_content_font(int32_t n);
    int32_t next_menu_style() const;
    int32_t next_title_font() const;
    int32_t next_content_font() const;
    float dish_price(int32_t food) const;
    void set_service_level(int32_t level);
    float kitchen_score() const;
    float score_class54() const;
    static int compare_food_names(int32_t a, int32_t b);
    // The list of cuisine c and food type t (both from 1); none outside.
    Dynarr* menu_list(int32_t c, int32_t t) const;

private:
    void make_menus();
};

// The dining room: table service by staff, cooks of unit class 20 at
// stations of type 394.
class RoomKind3 final : public RoomStaffedKind
{
public:
    static constexpr int32_t table_type = 48;
    static constexpr int32_t station_type = 394;
    static constexpr int32_t cook_class = 20;

    RoomKind3() : RoomStaffedKind(table_type, false) {}
    int32_t service_cost(int32_t markup) const;
    int32_t guest_charge(int32_t markup) const;
    int32_t count_cook_stations() const;
    int32_t choose_table(int32_t party) const;
    // Task 3 on a staff unit.
    int32_t request_service(int32_t guest, int32_t second);
    bool is_serving(int32_t guest);
    void cancel_serving(int32_t guest);
    // Task 1 on an idle cook at a station.
    void request_cooking(int32_t guest, int32_t second);
    bool is_served(int32_t guest);
    void cancel_service_for(int32_t guest);
};

// The bar: only female staff; guests at its counter are listed at the
// counter's class-1 item instead of being served.
class RoomKind4 final : public RoomStaffedKind
{
public:
    static constexpr int32_t table_type = 47;

    RoomKind4() : RoomStaffedKind(table_type, true) {}
    int32_t service_cost(int32_t markup) const;
    int32_t guest_charge(int32_t markup) const;
    int32_t choose_table(int32_t party) const;
    int32_t choose_counter_item(int32_t party) const;
    int32_t choose_refill_item() const;
    int32_t choose_stocked_item() const;
    void request_service(int32_t guest, int32_t second);
    bool is_serving(int32_t guest);
    void cancel_service_for(int32_t guest);
};

class RoomKind5 final : public RoomKindBlock<0>
{
public:
    int32_t area_charge(int32_t count, int32_t layout_area) const;
    // At least one room area of each kind 18..29.
    bool has_all_area_kinds() const;
};

class RoomKind7 final : public RoomKindBlock<0>
{
public:
    int32_t random_cost(int32_t duration) const;
    int32_t layout_price(int16_t layout_number, int32_t duration) const;
    // An order code or an activity code drawn by weight; 1.
    int32_t pick_order(int32_t& order, int32_t& activity, int32_t& count) const;
};

class RoomKind8 final : public RoomKindBlock<0>
{
public:
    int32_t random_cost(int32_t duration) const;
    int32_t layout_price(int16_t layout_number, int32_t duration) const;
    int32_t pick_order(int32_t& count) const;
    int32_t choose_refill_item() const;
    int32_t choose_stocked_item() const;
};

// The pool room.
class RoomKind10 final : public RoomKindBlock<0>
{
public:
    float random_charge() const;
    int32_t layout_price(int16_t layout_number) const;
    // 32 (30 %) or 69; with report_only nothing starts. 0 for a unit that
    // is no guest.
    int32_t start_unit_action(int32_t unit, bool report_only);
    // A cell centre (height 0) in the water (basin) or on deck beside the
    // tiles' furniture, within the attempts; false, out untouched, else.
    bool random_pool_position(D3DVECTOR& out, int32_t attempts, bool basin) const;
};

// No room is of this kind: its charges serve the pool purposes on any room.
class RoomKindC
{
public:
    static float random_charge(const Room& room);
    static int32_t layout_price(int16_t layout_number);
};

class RoomKind11 final : public RoomKindBlock<0>
{
public:
    bool price_in_range(int32_t price) const;
    void set_price(int32_t price);
    int32_t base_charge() const;
    // The layout's price is a discount percent here, taken within 0..100.
    int32_t charge(int32_t count) const;
    int32_t layout_price(int16_t layout_number, int32_t duration) const;
};
