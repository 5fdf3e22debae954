// The towns of a game: each is bound to a town row and owns its world, the
// list of its firms, its customers, a small monthly economy and the two
// room-wish tables the customers are drawn from. The town array holds the
// towns (up to ten chosen for a new game), the current one, and passes the
// frame, noon and new-day events to every town from the last to the first.
#pragma once

#include "firms/CustomerList.h"

#include "ilib/Dynarr.h"
#include "ilib/PtrArray.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class File;
class Firm;
struct TownRecord;

// One entry of a room-wish table: the percentage of customers that wish
// the room kind and three shares that add up to 100 (nothing reads them).
#pragma pack(push, 1)
struct TownWish
{
    int32_t wish;
    float shares[3];
};
// The saved record of a town; its hotel list and its customer list follow.
struct TownImage
{
    int32_t index;                       // 0
    int32_t town_row;                    // 4
    int32_t country;                     // 8
    int32_t base_demand;                 // 12
    int32_t world;                       // 16
    int32_t selected_duzav;              // 20
    float population;                    // 24
    float upper_share;                   // 28
    float income;                        // 32
    int16_t economy_state;               // 36
    float wage_index;                    // 38
    float spending_index;                // 42
    float unemployment;                  // 46
    TownWish wish_table_a[32];           // 50
    TownWish wish_table_b[32];           // 562
    float population_history[12];        // 1074
    float volume_history[12];            // 1122
    float previous_volume_history[12];   // 1170
    float population_growth_history[12]; // 1218
    float growth_history[12];            // 1266
    float unemployment_history[12];      // 1314
    uint32_t hotels;                     // 1362: slot, 1
    uint32_t customers;                  // 1366: slot, 1
    float start_camera[10];              // 1370
};
#pragma pack(pop)
static_assert(sizeof(TownWish) == 16);
static_assert(sizeof(TownImage) == 1410, "a town's record is 1410 bytes");
static_assert(offsetof(TownImage, wish_table_a) == 50);
static_assert(offsetof(TownImage, hotels) == 1362);
static_assert(offsetof(TownImage, customers) == 1366);
static_assert(offsetof(TownImage, start_camera) == 1370);

class Town
{
public:
    static constexpr int32_t months = 12;
    static constexpr int32_t wish_entries = 32; // 0..13 stand for the room kinds 1..14
    static constexpr int32_t room_kinds = 14;
    static constexpr int32_t camera_floats = 10;

    int32_t index = 0; // in the town array; 0 until added
    int32_t town_row = 0;
    int32_t country = 0;
    int32_t base_demand = 0; // 0 while the town has no hotel
    int32_t world = 0;       // in the world array
    int32_t selected_duzav = 0;
    float population = 0.0f;
    float upper_share = 0.0f;
    float income = 0.0f;
    int16_t economy_state = 0; // 0 best .. 4
    float wage_index = 0.0f;
    float spending_index = 0.0f;
    float unemployment = 0.0f;
    TownWish wish_table_a[wish_entries] = {};
    TownWish wish_table_b[wish_entries] = {};
    float population_history[months] = {};
    float volume_history[months] = {};
    float previous_volume_history[months] = {};
    float population_growth_history[months] = {};
    float growth_history[months] = {};
    float unemployment_history[months] = {};
    Dynarr hotels{sizeof(int32_t), 30}; // firm numbers in order of creation
    CustomerList customers;
    float start_camera[camera_floats] = {};

    Town() = default;
    ~Town() { free(); }
    Town(const Town&) = delete;
    Town& operator=(const Town&) = delete;

    void init(int32_t row);
    void free();
    const TownRecord* row() const;
    // The record, the hotel list, then the customer list; 1 on success.
    int save(File& file) const;
    // A refused image leaves the town as it was; 1 on success.
    int load(File& file);

    // ---- hotels
    int32_t hotel_count() const { return hotels.count(); }
    // The firm number of entry n (1-based); 0 outside.
    int32_t hotel_at(int32_t n) const;
    // The firm of entry n; none when its number is out of range.
    Firm* get_duzav(int32_t n) const;
    void append_duzav(int32_t firm);
    // Every equal entry removed.
    void remove_duzav_number(int32_t firm);
    // Each entry's firm removed from the firm list, the last first.
    void delete_hotels();
    // A new firm of the row for the group on the place at the position and
    // direction (radians); its number, 0 when the row makes none.
    int32_t add_duzav(int32_t firm_row, int32_t group, int32_t place, float x, float y, float z,
                      float direction);
    int32_t add_duzav_at_place(int32_t firm_row, int32_t group, int32_t place);
    // Hotels: firms whose type id is neither 7 nor 8.
    int32_t count_hotels() const;
    int32_t count_hotels_of_group(int32_t group) const;
    // The hotel arrows: the next hotel by step, the camera sent to it.
    void next_duzav(int32_t step);
    int32_t duzav_after(int32_t firm, int32_t step) const;
    // Percentages of the lead customers booked at or lodged in the group's
    // firms, or the one firm.
    float customer_share(int32_t group) const;
    float firm_customer_share(int32_t firm) const;

    // ---- economy (Town_economy.cpp)
    int32_t demand() const;
    void update_base_demand();
    void draw_economy();
    void reset_history();
    void monthly_statistics();
    void roll_history();
    float working_population() const { return 0.6f * population; }
    float income_per_worker() const;
    static int32_t constant_five() { return 5; }
    int32_t stub_place_check(int32_t) const { return 0; }
    void stub() {}

    // ---- set-up
    void create_customers();
    void create_world();
    void free_world();
    void set_start_camera(const float (&camera)[camera_floats]);
    bool has_start_camera() const { return start_camera[8] > 0.0f; }

    // ---- current town and steps
    void enter();
    void leave();
    void frame_step();
    void daily_customers();
    void daily_step();

    // ---- minimap (Town_minimap.cpp): 32-bit pixels, 300 world units a pixel
    static void world_to_minimap(const float (&in)[4], int32_t (&out)[4]);
    static void minimap_to_world(const int32_t (&in)[4], float (&out)[4]);
    int32_t minimap_width() const;
    int32_t minimap_height() const;
    void paint_minimap(uint32_t* pixels, int32_t pitch) const;
    void paint_minimap_lands(uint32_t* pixels, int32_t pitch) const;
    void paint_minimap_firms(uint32_t* pixels, int32_t pitch) const;
    // A rectangle painted over the picture: columns c0..c1 and rows r0..r1
    // in map units.
    struct MinimapMark
    {
        int32_t c0 = 0, r0 = 0, c1 = 0, r1 = 0;
        uint32_t colour = 0;
        bool operator==(const MinimapMark&) const = default;
    };
    // What the two painters above paint, in their order: the lands' plots,
    // then the hotels (added to out).
    void minimap_land_marks(std::vector<MinimapMark>& out) const;
    void minimap_firm_marks(std::vector<MinimapMark>& out) const;
    void paint_minimap_marks(const std::vector<MinimapMark>& marks, uint32_t* pixels,
                             int32_t pitch) const;

private:
    void draw_wish_tables();
    int32_t hotel_position(int32_t firm) const;
    bool skips_arrows(int32_t firm) const;
};

class TownArray
{
public:
    static constexpr int32_t max_chosen = 10;
    static constexpr int32_t choose_attempts = 10000;

    int32_t current = 0;

    TownArray();
    ~TownArray() { clear(); }
    TownArray(const TownArray&) = delete;
    TownArray& operator=(const TownArray&) = delete;

    void init() {}
    // Every town deleted, the last first; no current town.
    void clear();
    // Town n; none out of range.
    Town* get(int32_t n) const { return list_.get_as<Town>(n); }
    Town* current_town() const { return get(current); }
    int32_t count() const { return list_.count(); }
    int32_t count_a() const { return count(); }
    int32_t count_b() const { return count(); }
    int32_t count_c() const { return count(); }

    // A town of the row, initialised; its number.
    int32_t add_town(int32_t row);
    // A zeroed town, not initialised (loading a game, tests).
    Town* add_empty();
    // The towns of a new game: the scenario's list, the chosen town, or
    // random rows far enough apart; at most ten.
    void choose_towns(int32_t n);
    // As above with a scenario's town rows first (a 0 entry draws at random).
    void choose_towns(int32_t n, const int32_t* scenario, int32_t scenario_count);
    void set_current(int32_t n);

    void frame_step();
    void daily_step();
    void daily_customers();
    void roll_history_all();
    void frame_customers();

    PtrArray& array() { return list_; }

private:
    PtrArray list_;
};

extern TownArray town_array;

// The customer n of town t; none when either is missing.
Customer* town_customer(int32_t town, int32_t n);
