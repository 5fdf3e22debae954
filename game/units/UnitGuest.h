// The guest: the unit kind of class id 1, every hotel guest and every other
// customer person in the world. Its block of 347 bytes follows the base
// record: the booked room, the ratings of its hotel, its moods and
// satisfaction, its wish, the dishes it ordered and the state of its walk
// along a firm's path. Behind the block a saved guest holds its node route,
// its activity record and its list of opinion numbers, each only when the
// block's slot for it is set.
//
// Each step a guest without an action idles (UnitGuest.cpp) or turns its
// activity record's code into a task and runs the task's routines
// (UnitGuest_activity.cpp); it judges its hotel (UnitGuestOpinion.cpp).
#pragma once

#include "activities/ActivityRecord.h"
#include "units/Unit.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class Dynarr;
class Firm;
class Layout;
struct Opinion;

#pragma pack(push, 1)
struct GuestDish
{
    int32_t food; // its "food" row, 0 none
    float price;
};

struct UnitGuestBlock
{
    int32_t hold;                  // 0: waiting to be served; no idle step
    int32_t room;                  // 4: its booked room, 0 none
    uint8_t admitted;              // 8: a customer of a firm
    uint8_t leaving;               // 9
    int32_t carry_item_type;       // 10
    int32_t carry_spot_item;       // 14
    int32_t carry_spot_place;      // 18
    int32_t carry_spot_place_next; // 22
    GuestDish dishes[6];           // 26: one per course
    int32_t chosen_item_type;      // 74
    int32_t outdoor_walk;          // 78: on a firm's entrance or exit path
    int32_t route_first;           // 82
    int32_t route_end;             // 86
    uint32_t route;                // 90: 1 when a node route follows
    float ratings[18];             // 94: 0..100 per category
    float overall_rating;          // 166
    float moods[18];               // 170: -100..100; no_mood: none
    float mood_sum;                // 242
    uint8_t wait_for_group;        // 246: taken from the reserved bytes
    uint8_t reserved[71];          // 247
    float satisfaction;            // 318: 0..100
    uint8_t satisfied;             // 322
    uint32_t activity;             // 323: 1 when the activity record follows
    int32_t wish;                  // 327: wish row, 0 none
    int32_t wish_day;              // 331
    int32_t wish_state;            // 335: 0 open, 1 granted, 2 used
    uint32_t opinions;             // 339: 1 when the opinion list follows
    uint32_t last_mood_check;      // 343: game time, ms
};
#pragma pack(pop)
static_assert(sizeof(UnitGuestBlock) == 347, "guest blocks are 347 bytes");
static_assert(offsetof(UnitGuestBlock, hold) == 0 && offsetof(UnitGuestBlock, room) == 4 &&
              offsetof(UnitGuestBlock, dishes) == 26 && offsetof(UnitGuestBlock, route) == 90 &&
              offsetof(UnitGuestBlock, ratings) == 94 && offsetof(UnitGuestBlock, moods) == 170 &&
              offsetof(UnitGuestBlock, satisfaction) == 318 &&
              offsetof(UnitGuestBlock, activity) == 323 && offsetof(UnitGuestBlock, wish) == 327 &&
              offsetof(UnitGuestBlock, opinions) == 339 &&
              offsetof(UnitGuestBlock, last_mood_check) == 343);

class UnitGuest final : public Unit
{
public:
    static constexpr float no_mood = -5000.0f;
    static constexpr int32_t no_rating = -5000;
    static constexpr int32_t categories = 18;
    static constexpr uint32_t mood_check_ms = 450000;
    static constexpr int32_t opinion_grow = 30;

    UnitGuestBlock block{};
    std::unique_ptr<ActivityRecord> activity_record;
    std::unique_ptr<Dynarr> opinions; // opinion numbers, 4 bytes each

    UnitGuest();
    ~UnitGuest() override;

    int32_t block_size() const override { return static_cast<int32_t>(sizeof block); }

    // ---- the unit's operations (UnitGuest.cpp, UnitGuest_activity.cpp)
    void init(int32_t type, int32_t sql) override;
    void deinit() override;
    // 0 while busy (an action, a suspended one, hold) or just moved; else 1.
    int process() override;
    int take_item(int32_t item, int32_t interaction, int32_t n) override;
    int take_item_with(int32_t item, int32_t interaction, int32_t partner, int32_t n) override;
    int choose_activity() override;
    int finish_action(int8_t result) override;
    void activity_step() override;
    int activity_finish(int32_t result) override;
    int periodic_check() override;
    int update_needs() override;
    void daily_update() override;
    int save(File& file) override;
    int load(File& file) override;
    // Keeps the sign over its head on the head bone.
    void update_held(void* frame) override;
    // Drops what it holds, its clothes and modes back, its orders anew and
    // every action ended.
    void reset_state();

    // ---- into and out of firms (UnitGuest_firm.cpp)
    // Walks in along the firm's entrance path from the arrival cell (x, y)
    // and direction; x = y = -2 brings the companions doing what it does.
    // 1 when the walk began.
    int32_t enter_firm(int32_t firm_number, int32_t x, int32_t y, float direction);
    // The last stretch to a free entry cell; 0 when the firm has none.
    int32_t enter_firm_at_start(int32_t firm_number);
    // Walks out of its current firm along the exit path.
    void leave_firm(int32_t to_firm);
    // Onto the street in front of its current firm.
    void exit_firm();
    // The outdoor walk's own steps; the base's when not on it.
    int move_step() override;
    int jump_to_target() override;
    int path_wait_step() override;
    void release_route_link();
    // The height at `to` on the slope along the edge of its outdoor firm's
    // site, walking from z0 toward a point of height zw, `moved` units on.
    float site_edge_height(const D3DVECTOR& to, float moved, float z0, float zw) const;

    // ---- its record and its party
    // Makes sure it has an activity record and binds it for the days.
    void release_order(int16_t days);

    // ---- its party and walking group (UnitGuest_party.cpp)
    bool has_party_list() const;
    // Its customer leads a party.
    bool is_leader() const;
    // Its customer travels within another customer's party.
    bool is_companion() const;
    bool travels_alone() const;
    // The guest of the party's leading customer; none for a leader or a
    // lone traveller.
    UnitGuest* leader() const;
    int32_t leader_number() const;
    // The party's companions, for its leader and its companions alike.
    int32_t companion_count() const;
    // 0 for the leader or a lone traveller, the companion's 1-based entry
    // in its leader's list, -1 when it is not there.
    int32_t member_index() const;
    // The guest of party entry n (0-based); none outside the list.
    UnitGuest* party_member(int32_t n) const;
    // The guest of the first entry of relation kind r (1..8); none.
    UnitGuest* companion_by_relation(int32_t r) const;
    // Its entry's relation kind in its leader's list; 0 when none.
    int32_t relation() const;
    // Its partner in the party: for the leader kind 1, else 7; for a
    // companion of kind 1 the leader, of kind 4 the one of kind 5 and the
    // other way round; never two men. None otherwise.
    UnitGuest* companion() const;
    // The two party tests of the room areas and the pair items, named as
    // they ask them: a guest travelling alone waits for its room on its
    // own, a companion has its room through its party's customer. A guest
    // of neither kind leads its party.
    bool waits_for_room() const { return travels_alone(); }
    bool has_customer_room() const { return is_companion(); }
    bool in_customer_group() const { return group_leader != 0; }
    bool leads_group() const;
    bool follows_group() const;
    // Member slots naming a unit that exists.
    int32_t group_member_count() const;
    void start_group();
    void join_group(int32_t leader_unit);
    void leave_group();
    void disband_group();
    // The group loses the guest: as its leader it takes the group apart,
    // as a member it leaves it, its customer there or not.
    void quit_group();
    void add_group_member(int32_t unit);
    void remove_group_member(int32_t unit);
    void swap_group_members(int32_t i, int32_t j);
    void copy_group_to_member(int32_t i);
    void copy_group_to_members();
    void clear_group();
    void stamp_group_time();
    void clear_group_time();
    bool has_group_time() const { return group_start_time != 0; }
    // No start time, or more than ms since it.
    bool group_time_passed(uint32_t ms) const;
    // Every companion ends what it does and starts this.
    void group_start_action(int32_t kind, int32_t target, int32_t value);
    // Runs its activity and its companions' at once, up to 50 passes,
    // until the step of the task kind has been passed count times.
    void fast_forward_activity(int32_t kind, int32_t step, int32_t count);
    // One step of its activity at once: waits cut short, walks jumped to
    // their end, its order finished.
    void finish_activity_now();
    // The first busy hand's script run to its end at once; 1 when freed.
    int32_t settle_hands();

    // ---- idle steps (UnitGuest.cpp)
    void sync_activity();
    // The guest's activity counts as over: no record, an outcome, leaving.
    bool activity_finished() const;
    void idle_in_own_room(Room& room);
    void idle_in_room(Room& room);
    void idle_in_area(Room& room, RoomArea& area);
    void idle_on_floor();
    // A walk order to a random free spot of the room (0: outside every
    // area; else inside that layout area); 0 when none was found.
    int32_t walk_to_free_spot(const Room& room, int32_t layout_area);

    // ---- item use and short walks (UnitGuest_services.cpp)
    // The order to use interaction n of the item; 0 when none was added.
    int32_t go_use_item(int32_t item, int32_t n, int32_t flag);
    // Uses the item through the interaction its hands and kind call for; 0
    // when none is free. The room is not read.
    int32_t use_item(int32_t item, int32_t flag);
    int32_t use_room_item(int32_t item, int32_t room, int32_t flag);
    // Find an item and use it, else note it missing: each ends the step
    // with activity_finish and answers its result.
    int32_t use_item_of_kind_in_room(int32_t room, int32_t item_class, int32_t flag);
    int32_t use_item_for_unit_in_room(int32_t room, int32_t type, int32_t flag);
    int32_t use_item_in_area(int32_t area, int32_t item_class, int32_t flag);
    int32_t use_item_for_activity(int32_t area, int32_t type, int32_t flag);
    int32_t use_free_item_of_class(int32_t item_class, int32_t flag);
    int32_t use_free_item_of_type(int32_t type, int32_t flag);
    // A walk to a random cell n..m cells ahead of the point in one of the
    // four quarters, or c..d cells around it, inside the room area, else
    // the room's inner cells, else outside every room; 1 when one was found.
    int32_t walk_to_random_cell_ahead(const D3DVECTOR& point, int32_t n, int32_t m, float direction,
                                      int32_t room, int32_t area);
    int32_t walk_to_random_cell_around(const D3DVECTOR& point, int32_t c, int32_t d, int32_t room,
                                       int32_t area);
    // Back into its lodging at once: 1 when no entry cell was free, 2
    // without a room (it stays at the entry), 3 in its room.
    int32_t warp_to_room();

    // ---- ratings, moods and satisfaction (UnitGuestOpinion.cpp)
    int32_t rate_category(int32_t k) const;
    void update_ratings();
    void sum_moods();
    void update_satisfaction();
    void decay_moods();
    void adjust_mood(int32_t opinion_type, float delta, int32_t category);

    // ---- what it used (UnitGuestOpinion_judge.cpp)
    // Was the item good enough for its place (the room's layout, else the
    // booked room's): 1 yes, 0 no; a fine one raises the mood.
    int32_t judge_item_use(int32_t room, int32_t item, int32_t opinion_type);
    // Opinions about the item it used, by its class or its type.
    void judge_used_item(int32_t item);
    // A hand's item is judged as its script goes on or ends.
    int release_hand(int32_t n) override;
    int return_hand(int32_t n) override;
    // Fitness items (classes 61..64) work on the body: 1; else the class.
    int32_t after_item_use(int32_t item);
    // The body-mass index toward 21 and the shapes toward their targets,
    // each by at most the item's amount.
    void apply_body_effects(int32_t item);
    // 1 when a running show in the room raised the mood.
    int32_t enjoy_performances(int32_t room);
    // Was the staff member's service good enough: 0 when clearly not.
    int32_t judge_service(int32_t room, int32_t staff);

    // ---- opinions (UnitGuestOpinion.cpp)
    // Records an opinion of the type about a layout, its area and subject:
    // kept once in its list, its weight taken from its mood each time, its
    // sign shown. The opinion's number; 0 when it is not recorded.
    int32_t add_opinion(int32_t type, int32_t layout, int32_t area, int32_t subject, int32_t value);
    // The opinion of entry n (1-based) of its list, or none.
    Opinion* linked_record(int32_t n) const;
    int32_t remove_opinion_entry(int32_t n);
    // Drops resolved entries and turns the sign; the sign goes when its
    // last open opinion is resolved or after five turns.
    void tidy_lists() override;
    // Entries whose opinion has the class letter, resolved or not.
    int32_t count_opinions(int32_t letter) const;
    // The guest's unresolved complaints ('C'), counted up to the limit.
    int32_t open_complaints(int32_t limit) const;
    // Any entry of its list is unresolved, a shared wish of another unit
    // left aside.
    bool has_open_opinion() const;
    // Missing (7, 3) or too few (8, 4) items of a class or type in the
    // layout area, else the layout, else the floor: the opinion's number
    // when one is recorded, else the class's or type's importance there.
    int32_t opinion_item_class(int32_t item_class, int32_t area, int32_t layout);
    int32_t opinion_item_type(int32_t type, int32_t area, int32_t layout);
    // About a used item of the item row: its type (1, 2) or class (5, 6).
    void opinion1(int32_t row, int32_t area, int32_t layout);
    void opinion2(int32_t row, int32_t area, int32_t layout);
    void opinion5(int32_t row, int32_t area, int32_t layout);
    void opinion6(int32_t row, int32_t area, int32_t layout);
    // The home firm has no room of the kind the guest looked for.
    void opinion_room_type_missing(int32_t room_kind);
    void opinion_wants_room_type(int32_t room_kind, int32_t layout);
    void opinion13(int32_t subject, int32_t layout);
    void opinion_room_crowded(int32_t layout);
    void opinion_room_small(int32_t area);
    void add_opinion15(int32_t subject, int32_t area, int32_t layout);
    void opinion_room_light(int32_t layout);

    // ---- its wish (UnitGuestOpinion_wish.cpp)
    // Once a day from its hour on (at once when forced), 11 in 100: a wish
    // for a room kind its hobbies name and its hotel offers.
    void choose_wish(int32_t force);
    // 0 nothing granted, 1 granted, 2 granted and the guest delighted.
    int32_t grant_wish();
    int32_t wish_fits_code(char code) const;
    int32_t wish_granted_for(int32_t room_kind) const;
    // The factor the used wish puts on a need of amount n.
    float wish_need_factor(int32_t unused, float n);
    // On the way to another firm, a guest that carries nothing may turn
    // aside to a seat of class 43 now and then (FirmTrip.cpp).
    void maybe_use_idle_item();

    // ---- meals and room changes (UnitGuest_meals.cpp)
    // 0 the morning to 12:00, 1 to 14:00, 2 to 18:00, 3 to 22:00, 4 the night.
    static int32_t meal_period();
    void clear_dishes();
    float dish_price_total() const;
    // Up to three tries a course for a dish that keeps the total below the
    // budget; 1 when one was chosen or the room serves no menu.
    int32_t choose_dishes(int32_t room, float budget);
    // A random ordered dish, 0 when none; its food type, 0 when none.
    int32_t random_ordered_dish() const;
    int32_t random_ordered_dish_kind() const;
    // The food types' values of the dishes of types 1..6.
    float dish_value_total() const;
    // Its customer's target of the need type for the hour; 0 without one.
    int32_t customer_hourly_target(int32_t need_type) const;
    // A random item row for a room of kind 3 or 4; 1 when one was chosen.
    int32_t choose_item_type_for_room(int32_t room);
    int32_t chosen_item_type() const { return block.chosen_item_type; }
    void clear_chosen_item_type() { block.chosen_item_type = 0; }
    // The item rows those choices draw from are read again after the item
    // table changes.
    static void forget_room_item_types();
    // The bag it carries in: chosen and shown in hand 1, its place on a
    // rack of its room, walked to and put down. Companions carry nothing.
    void choose_carry_item();
    void choose_carry_item_spot();
    void take_carry_item(int32_t type);
    void drop_carry_item();
    void go_to_carry_item_spot();
    // 0 while still on its way, 1 when done.
    int32_t put_away_carry_item();
    void clear_put_down_pickables();
    // The party may be offered a better room now.
    int32_t can_offer_room_change() const;
    // 1 when the layout can take the party; else why not, -6..-1.
    int32_t check_move_layout(int32_t layout) const;
    int32_t accepts_room_change(int32_t room, float price) const;
    // The party into the room at the extra price a night; 0 without a guest.
    int32_t move_to_room(int32_t room, float price);

private:
    int32_t use_found_item(int32_t item, int32_t room, int32_t flag);
    // The use target cleared, a failed try counted; false when the count
    // wrapped to 0.
    bool count_failed_try();
    Firm* home() const;
    Firm* current_firm() const;
    Layout* booked_layout() const;
};

// While one lives, each firm's room kinds are rated once for all the guests
// that ask: the daily updates of a firm's guests run inside one, and none of
// them changes a room, a layout or its items. An inner one leaves the
// ratings to the outer.
class GuestDailyPass
{
public:
    GuestDailyPass();
    ~GuestDailyPass();
    GuestDailyPass(const GuestDailyPass&) = delete;
    GuestDailyPass& operator=(const GuestDailyPass&) = delete;
};
