// A firm: one building of a town run as a business (a hotel, a spa centre
// or another building), made by kind from the firm type id of its "firm"
// row (FirmKinds.h) and kept in firm_list, which names it everywhere by its
// number there. It owns its floors and outdoor floors with their lifts and
// stairs, its room layouts, units, staff roster and staff records, services,
// packages, advertising campaigns, inbox and passes, and keeps its money,
// ratings and awareness.
//
// The record is listed once in FIRM_RECORD_FIELDS with its offsets: the
// firm holds it as FirmFields, the file as FirmImage (1609 bytes, its
// references written as 1 or 0; the hotel kind adds one byte); the owned
// lists and records follow it (Firm_save.cpp).
#pragma once

#include "d3d9/D3D9Types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class AdCampaign;
class AdCampaignList;
class Dynarr;
class File;
class Floor;
class Item;
class Layout;
class Lift;
class MessageInbox;
class Package;
class PtrArray;
class Room;
class SceneSector;
class Staff;
class StaffRoster;
class TimedRecord;
class Unit;
class World;
struct Customer;
struct Service;
struct FirmDefRow;
struct FirmParts;
struct FirmTypeRow;
struct FloorRow;

// F(type, name, offset): a field of the record; A(type, name, [count]...,
// offset): an array. The offsets are those of the file's image.
#define FIRM_RECORD_FIELDS(F, A)                                                                   \
    F(uint8_t, initialised, 0)                                                                     \
    F(int32_t, firm_row, 1) /* "firm" record */                                                    \
    F(int32_t, number, 5)   /* in firm_list */                                                     \
    F(int32_t, group, 9)                                                                           \
    F(int32_t, town, 13)                                                                           \
    F(int32_t, place, 17)                                                                          \
    F(int32_t, viewed_floor, 21) /* floors index, 0 outside */                                     \
    F(int32_t, previous_viewed_floor, 25)                                                          \
    F(int32_t, viewed_outdoor_floor, 29) /* outdoor floors index, 0 none */                        \
    F(int32_t, previous_viewed_outdoor_floor, 33)                                                  \
    F(int32_t, lobby_door, 37) /* item number */                                                   \
    F(int32_t, founding_day, 41)                                                                   \
    F(D3DVECTOR, position, 45) /* z the height */                                                  \
    F(float, direction, 57)    /* radians */                                                       \
    A(char, name, [33], 61)                                                                        \
    F(int32_t, state, 94) /* state_new, state_open, state_closed */                                \
    F(int32_t, entry_price, 98)                                                                    \
    F(int32_t, uniform_style, 102)   /* 1..3 */                                                    \
    F(int32_t, uniform_variant, 106) /* 1..4 */                                                    \
    F(int32_t, structure_ready_flag, 110)                                                          \
    A(float, net_by_month, [12], 114) /* by the clock's month slot */                              \
    A(float, income_by_month, [12], 162)                                                           \
    A(float, expense_by_month, [12], 210)                                                          \
    F(uint16_t, guests_this_month, 258) /* persons */                                              \
    F(uint16_t, guests_last_month, 260)                                                            \
    F(int32_t, guests_today_count, 262)                                                            \
    A(float, this_month, [9], 266) /* by money category */                                         \
    A(float, last_month, [9], 302)                                                                 \
    A(float, total, [9], 338)                                                                      \
    A(float, accounts, [3], 374)      /* cash, land, buildings */                                  \
    A(float, base_ratings, [18], 386) /* categories 1..18 at 0..17 */                              \
    F(float, base_average, 458)                                                                    \
    A(float, adjustments, [18], 462) /* -100..100 */                                               \
    F(float, adjustment_sum, 534)                                                                  \
    A(float, combined_ratings, [18], 538)                                                          \
    F(float, overall_rating, 610)                                                                  \
    F(uint32_t, staff_roster_slot, 614)                                                            \
    A(int16_t, awareness, [11], 618) /* 0 general, 1..10 by slot */                                \
    A(uint8_t, reserved640, [44], 640)                                                             \
    F(int16_t, overbooking_markup, 684) /* percent */                                              \
    A(uint32_t, pass_slots, [10], 686)                                                             \
    F(int32_t, pass_count, 726)                                                                    \
    F(uint32_t, inbox_slot, 730)                                                                   \
    F(uint32_t, world_slot, 734)                                                                   \
    F(uint8_t, reserved738, 738)                                                                   \
    F(int32_t, base_model, 739) /* item numbers */                                                 \
    F(int32_t, top_model, 743)                                                                     \
    F(uint32_t, exterior_sector_slot, 747)                                                         \
    F(int32_t, entrance, 751)                                                                      \
    F(uint32_t, last_admission, 755) /* game time, ms */                                           \
    F(uint32_t, packages_slot, 759)                                                                \
    F(uint32_t, campaigns_slot, 763)                                                               \
    F(uint32_t, waiting_slot, 767)                                                                 \
    F(uint32_t, services_slot, 771)                                                                \
    F(uint32_t, floors_slot, 775)                                                                  \
    F(uint32_t, outdoor_floors_slot, 779)                                                          \
    F(uint32_t, layouts_slot, 783)                                                                 \
    F(uint32_t, units_slot, 787)                                                                   \
    F(uint32_t, lifts_slot, 791)                                                                   \
    F(uint32_t, staff_records_slot, 795)                                                           \
    A(int16_t, daily_stats, [101][4], 799) /* rooms, occupied, reserved, fourth */                 \
    F(int16_t, ring_index, 1607)           /* 0..100 */

// The fields as a firm holds them (natural layout, a base of Firm).
struct FirmFields
{
    static constexpr int32_t months = 12;
    static constexpr int32_t categories = 9;
    static constexpr int32_t accounts_count = 3;
    static constexpr int32_t rating_categories = 18;
    static constexpr int32_t awareness_count = 11;
    static constexpr int32_t max_passes = 10;
    static constexpr int32_t ring_days = 101;
    static constexpr int32_t name_size = 33;

#define FIRM_FIELD(type, name, at) type name{};
#define FIRM_ARRAY(type, name, dims, at) type name dims{};
    FIRM_RECORD_FIELDS(FIRM_FIELD, FIRM_ARRAY)
#undef FIRM_ARRAY
#undef FIRM_FIELD
};

// The record as the file holds it: 1609 bytes without gaps.
#pragma pack(push, 1)
struct FirmImage
{
#define FIRM_FIELD(type, name, at) type name;
#define FIRM_ARRAY(type, name, dims, at) type name dims;
    FIRM_RECORD_FIELDS(FIRM_FIELD, FIRM_ARRAY)
#undef FIRM_ARRAY
#undef FIRM_FIELD
};
#pragma pack(pop)
static_assert(sizeof(FirmImage) == 1609, "firm records are 1609 bytes");
#define FIRM_AT_FIELD(type, name, at) static_assert(offsetof(FirmImage, name) == at, #name);
#define FIRM_AT_ARRAY(type, name, dims, at) FIRM_AT_FIELD(type, name, at)
FIRM_RECORD_FIELDS(FIRM_AT_FIELD, FIRM_AT_ARRAY)
#undef FIRM_AT_ARRAY
#undef FIRM_AT_FIELD

// The fields into the file's image and back.
inline void fields_to_image(const FirmFields& f, FirmImage& r)
{
#define FIRM_COPY_F(type, name, at) r.name = f.name;
#define FIRM_COPY_A(type, name, dims, at) std::memcpy(r.name, f.name, sizeof r.name);
    FIRM_RECORD_FIELDS(FIRM_COPY_F, FIRM_COPY_A)
#undef FIRM_COPY_A
#undef FIRM_COPY_F
}

inline void fields_from_image(const FirmImage& r, FirmFields& f)
{
#define FIRM_COPY_F(type, name, at) f.name = r.name;
#define FIRM_COPY_A(type, name, dims, at) std::memcpy(f.name, r.name, sizeof f.name);
    FIRM_RECORD_FIELDS(FIRM_COPY_F, FIRM_COPY_A)
#undef FIRM_COPY_A
#undef FIRM_COPY_F
}

class Firm : public FirmFields
{
public:
    static constexpr int32_t state_new = 0;
    static constexpr int32_t state_open = 1;
    static constexpr int32_t state_closed = 2;
    static constexpr int32_t list_grow_step = 30;
    // Waiting customers are let in at most once so often (game time, ms)
    // and only between these minutes of the day.
    static constexpr uint32_t admission_interval = 9000;
    static constexpr float day_opens = 300.0f;
    static constexpr float day_closes = 1380.0f;

    // Owned, made by init (the world is only referred to).
    std::unique_ptr<StaffRoster> staff_roster;
    std::unique_ptr<MessageInbox> inbox;
    World* world = nullptr;
    SceneSector* exterior_sector = nullptr;
    std::unique_ptr<PtrArray> packages;
    std::unique_ptr<AdCampaignList> campaigns;
    std::unique_ptr<Dynarr> waiting;
    std::unique_ptr<Dynarr> services;
    std::unique_ptr<Dynarr> floors;
    std::unique_ptr<Dynarr> outdoor_floors;
    std::unique_ptr<Dynarr> layouts;
    std::unique_ptr<Dynarr> units;
    std::unique_ptr<Dynarr> lifts;
    std::unique_ptr<Dynarr> staff_records;
    TimedRecord* passes[max_passes] = {};

    // Run time, never saved: the rooms of the firm's floors by the room kind
    // of their layouts, in the order of a walk over the floors and their
    // rooms (each from the last), which the per-frame ratings read.
    struct RoomIndex
    {
        uint32_t room_changes = ~0u;
        int32_t floors = -1;
        int32_t layouts = -1;
        std::vector<int32_t> rooms[15];
    };
    std::unique_ptr<RoomIndex> room_index;

    // All zero (a new firm is all zero but its kind).
    Firm();
    Firm(const Firm&) = delete;
    Firm& operator=(const Firm&) = delete;
    // Runs deinit.
    virtual ~Firm();

    // ---- the kind's operations, in slot order (the deleting destructor first)
    virtual void init(int32_t row);
    virtual void build_structure();
    virtual void deinit();
    virtual int32_t check_in_customer(int32_t) { return 0; }
    virtual int32_t check_out_customer(int32_t) { return 0; }
    virtual int32_t customer_stay_step(int32_t) { return 0; }
    virtual int32_t customer_visit_step(int32_t) { return 0; }
    // Is the requirement of the opinion type and code met in the layout
    // (area), or on the first floor with neither: 1 when it fell short (an
    // opinion recorded) or counts as reported; the same for every kind.
    virtual int32_t check_requirement(int32_t type, int32_t code, int32_t layout, int32_t area,
                                      int32_t expectation);
    virtual int32_t can_book(Customer*, uint8_t) { return 1; }
    virtual int32_t book(Customer*, uint8_t) { return 1; }
    virtual int32_t admit_guest(int32_t) { return 0; }
    virtual int32_t guest_leaves(int32_t, uint8_t) { return 0; }
    virtual void guest_room_step(int32_t) {}
    // The record, then the owned roster, passes, campaigns and lists. 1 on
    // success; a refused read leaves the firm as it was.
    virtual int save(File& file) const;
    virtual int load(File& file);
    // The kind's own bytes, saved in one block with the record.
    virtual int32_t extra_size() const { return 0; }
    virtual void write_extra(uint8_t*) const {}
    virtual void read_extra(const uint8_t*) {}

    // ---- kinds and rows (Firm.cpp)
    // A constructed firm of the kind of the row's firm type id; none for a
    // row or an id outside 1..8.
    static Firm* create(int32_t row);
    const FirmDefRow* row_record() const;
    const FirmParts* row_parts() const;
    const FirmTypeRow* type_record() const;
    // The firm row's firm type id ("firmtype" record); 0 without a row.
    int32_t type_id() const;
    // The room table record the firm type names; 0 for "DEFAULT".
    int32_t main_room_type() const;
    bool is_open() const { return state == state_open; }

    // ---- identity and placement (Firm.cpp)
    void set_name(const char* text);
    void random_name();
    void set_position(float x, float y, float z);
    void set_direction(float radians);
    void set_world(World* w);
    D3DVECTOR offset_to_world(float dx, float dy, float dz) const;
    void clear_floors_for_load();

    // ---- lists (Firm.cpp): getters answer none for an index out of range
    // or an object that is gone; removers drop every equal entry, last first.
    int32_t floor_count() const;
    int32_t floor_number(int32_t n) const;
    Floor* get_floor(int32_t n) const;
    int32_t add_floor(int32_t floor);
    void remove_floor(int32_t floor);
    int32_t outdoor_floor_count() const;
    int32_t outdoor_floor_number(int32_t n) const;
    Floor* get_outdoor_floor(int32_t n) const;
    int32_t add_outdoor_floor(int32_t floor);
    void remove_outdoor_floor(int32_t floor);
    int32_t layout_count() const;
    int32_t layout_number(int32_t n) const;
    Layout* get_layout(int32_t n) const;
    int32_t add_layout(int32_t layout);
    void drop_layout(int32_t layout);
    int32_t unit_count() const;
    int32_t unit_number(int32_t n) const;
    Unit* get_unit(int32_t n) const;
    int32_t add_unit(int32_t unit);
    void remove_unit(int32_t unit);
    int32_t lift_count() const;
    Lift* get_lift(int32_t n) const;
    int32_t add_lift(int32_t lift);
    void remove_lift(int32_t lift);
    int32_t staff_record_count() const;
    Staff* get_staff_record(int32_t n) const;
    int32_t add_staff_record(int32_t staff);
    void remove_staff_record(int32_t staff);
    int32_t service_count() const;
    Service* get_service(int32_t n) const;
    int32_t add_service(int32_t service_row);
    int32_t waiting_count() const;
    int32_t waiting_number(int32_t n) const;
    Customer* get_waiting_customer(int32_t n) const;
    void enqueue_customer(int32_t customer);

    // ---- passes (Firm.cpp)
    int32_t add_pass(uint8_t kind);
    TimedRecord* get_pass(int32_t n) const;
    void remove_pass(int32_t n);
    void sell_pass(const TimedRecord& pass);

    // ---- the package list (Firm.cpp)
    int32_t new_package();
    int32_t add_package(const Package& p);
    int32_t remove_package(int32_t n);
    Package* get_package(int32_t n) const;
    int32_t package_count() const;
    int32_t package_position(int32_t n) const;
    int32_t package_at_position(int32_t k) const;

    // ---- money (Firm_money.cpp)
    void add_income(int32_t category, float amount);
    void add_expense(int32_t category, float amount);
    // Accounts outside 0..2 take nothing.
    void move_between_accounts(int32_t to, int32_t from, float amount);
    void add_to_account(int32_t account, float amount);
    void receive_payment(int32_t amount, int32_t cost, int32_t room);
    float month_income() const;
    float month_expense() const;
    float last_month_income() const;
    float last_month_expense() const;
    float income_30_days() const;
    float expense_30_days() const;

    // ---- time steps, waiting customers, statistics, opening and closing
    // (Firm_steps.cpp)
    void daily_step();
    void frame_step();
    void month_end();
    void pay_wages();
    void spend_training();
    void serve_waiting();
    void record_daily_stats();
    void get_daily_stats(int32_t& a, int32_t& b, int32_t& c, int32_t& d, int32_t offset) const;
    int32_t guests_today() const { return guests_today_count; }
    // Persons of the last 30 days: this month's, and once the game has run
    // 30 days the share of last month's that the month has not yet covered.
    int32_t popularity() const;
    int32_t guests_30_days() const;
    int32_t count_staying_guests() const;
    int32_t count_member_guests() const;
    int32_t activate();
    int32_t close_down();
    int32_t send_guests_away(int32_t keep);
    int32_t send_guest_away(int32_t unit, int32_t keep);
    // With warp set, every guest lodging here with a booked room is moved
    // back into it, so that a skipped week finds nobody half way.
    void check_staff(int32_t warp);

    // ---- layouts, units, staff and unit paths (Firm_units.cpp)
    int32_t count_layouts_of_kind(int32_t kind) const;
    int32_t count_rooms_of_kind(int32_t kind) const;
    int32_t random_room_of_kind(int32_t kind) const;
    int32_t find_layout(int32_t kind, const char* name, int32_t min_rooms) const;
    int32_t next_layout_of_kind(int32_t kind, int32_t current, int32_t min_rooms) const;
    int32_t prev_layout_of_kind(int32_t kind, int32_t current, int32_t min_rooms) const;
    // At most 63 characters.
    void unique_layout_name(const char* base, char* out, int32_t size) const;
    int32_t new_layout(int32_t room_kind);
    int32_t remove_layout(int32_t layout);
    Floor* site_floor() const;
    int32_t count_site_items_of_type(int32_t type) const;
    int32_t count_site_items_of_class(int32_t item_class) const;
    int32_t count_site_type343_items() const { return count_site_items_of_type(343); }
    bool site_pool_has_parts() const;
    int32_t count_room_kind_on_site(int32_t kind) const;
    bool activity_available(int32_t activity, int32_t ignored) const;
    bool activity_available_default(int32_t activity) const
    {
        return activity_available(activity, 77);
    }
    int32_t create_unit(int32_t unit_row);
    void delete_unit(int32_t unit);
    int32_t hire_staff(int32_t unit_row);
    int32_t hire_staff_of_gender(int32_t unit_row, char gender);
    void dismiss_staff(int32_t staff);
    void set_staff_uniform(int32_t style, int32_t variant);
    void apply_staff_uniform();
    int32_t find_add_unit_cell(int32_t& floor_out, int32_t& x, int32_t& y, int32_t mode) const;
    int32_t find_cell_in_room(int32_t room, int32_t& floor_out, int32_t& x, int32_t& y) const;
    bool in_arrival_area(int32_t floor, int32_t x, int32_t y) const;
    int32_t entrance_path_count() const;
    int32_t exit_path_count() const;
    D3DVECTOR entrance_path_point(int32_t n, int32_t x, int32_t y, float angle) const;
    D3DVECTOR exit_path_point(int32_t n, int32_t x, int32_t y, float angle) const;
    int32_t arrival_cell(int32_t& x, int32_t& y, float& angle) const;
    int32_t departure_cell(int32_t& x, int32_t& y, float& angle) const;
    int32_t random_lift() const;
    int32_t lift_at_cell(int32_t x, int32_t y) const;

    // ---- ratings (Firm_ratings.cpp)
    void update_ratings();
    int32_t rate_category(int32_t c) const;
    void recompute_rating(int32_t c);
    void update_base_average();
    void update_adjustment_sum();
    void update_overall();
    void relax_adjustments();
    void adjust_rating(int32_t c, float delta);
    float scale_rating_change(int32_t kind, float value) const;
    int32_t rating_class() const;
    // The room index again, after rooms or layouts changed.
    void rooms_changed();
    // Category c (1..14) measured by walking every floor and room, as the
    // room index stands for; category 16 over the firms of type 7.
    int32_t rate_rooms_by_walk(int32_t c) const;
    int32_t rate_firms_of_kind7() const;

    // ---- awareness and advertising (Firm_awareness.cpp)
    int32_t ad_campaign_count() const;
    AdCampaign* get_ad_campaign(int32_t n) const;
    int32_t start_ad_campaign(const AdCampaign& c);
    int32_t end_ad_campaign(int32_t n);
    void end_package_campaigns(int32_t package);
    void apply_campaign(int32_t n);
    // The awareness value campaign n raises: an entry, or none for the
    // packages' values (medium 12) and a campaign that is not there.
    int16_t* campaign_target(int32_t n);
    int32_t campaign_for_target(const int16_t* target) const;
    float awareness_average() const;
    void awareness_daily_step();
    void refresh_ad_rating();

    // ---- the building in the scene (Firm_scene.cpp)
    void set_viewed_floor(int32_t n);
    void set_viewed_outdoor_floor(int32_t n);
    void rebuild_entrances();
    void place_exterior();
    void show_floors();
    bool structure_ready();
    void create_exterior_sector();
    void leave_scene();
    void deactivate_floors();
    void remove_exterior();
    void stop_unit_paths();
    void show_lifts();
    void hide_lifts();
    void load_floors_sliced();
    bool floor_hit(float x, float y, float z) const;

protected:
    RoomIndex& rooms_by_kind();
    // The kinds' tables and the parts a kind adds.
    void make_lists();
    void make_floors();
    void make_lift(int32_t index);
    void link_stairs();
    void place_lobby_door();

private:
    int32_t step_layout_of_kind(int32_t kind, int32_t current, int32_t min_rooms,
                                int32_t step) const;
};

// The "u_ctype" records of "CASUAL" and "STAFF"; 0 without them.
int32_t casual_outfit_id();
int32_t staff_outfit_id();
