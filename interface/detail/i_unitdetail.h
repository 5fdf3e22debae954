// Menu 28, the unit detail window: one unit of the world, a guest or a
// staff member, with its turning model, the camera buttons, stepping to
// the previous and next unit of the same hotel and, for a guest, six pages
// (information with the room upgrade offer, activity log, complaints,
// needs, favourite activities, recommendation) or, for staff, the staff
// page with the replace and fire button. Dialog "UnitDetail".
#pragma once

#include "build/PreviewObject.h"
#include "firms/Opinion.h"
#include "menu/i_combobox.h"
#include "menu/i_menu.h"
#include "menu/i_popup.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <memory>
#include <vector>

class Firm;
class Item;
class Unit;
class UnitGuest;
struct Customer;

class UnitDetail : public Menu
{
public:
    static constexpr float preview_heading = 2.3561945f;
    static constexpr float preview_pitch = 0.5235988f;
    static constexpr float preview_distance = 150.0f;
    static constexpr float preview_height = 40.0f; // the point looked at, above the feet
    static constexpr int32_t card_price = 100000;
    static constexpr int32_t offer_step = 10;
    static constexpr int32_t wish_type = 18;
    static constexpr int32_t staff_kinds = 23;

    enum Page : uint8_t
    {
        page_info = 1,
        page_activity_log,
        page_complaints,
        page_needs,
        page_favourites,
        page_recommendation
    };

    // One member of the firm's staff in the window's walking order.
    struct StaffEntry
    {
        int32_t staff; // staff record number
        int32_t kind;  // job kind 1..23
    };
    static_assert(sizeof(StaffEntry) == 8, "staff entries are 8 bytes");

    PopupDialog popup;          // questions and the guest pages' notices
    PopupDialog souvenir_popup; // the souvenir notice with its picture
    ComboBox staff_type_box;
    ComboBox recommendation_box;
    ComboBox next_task_box; // bound, its group always hidden
    ComboBox room_upgrade_box;
    ScrollList activity_log_list;
    ScrollList complaint_list;
    ScrollList need_list;
    ScrollList favourite_list;

    int32_t shown_unit = 0; // callers set it before the window shows; 0 none
    uint8_t page = page_info;
    uint8_t buy_mode = 0;
    int32_t cards_to_buy = 0;
    uint8_t upgrade_open = 0;
    int32_t offer = 0;
    int32_t highest_offer = 0;
    int32_t chosen_activity = 0;
    std::unique_ptr<PreviewObjectUnit> preview;
    uint8_t preview_enabled = 0; // set exactly while page 1 shows

    // The work lists; position n of a list is its row n.
    std::vector<int32_t> recommendations; // activity codes
    std::vector<StaffEntry> staff_entries;
    std::vector<int32_t> staff_type_kinds; // each job kind once, first seen first
    std::vector<Opinion> complaints;
    std::vector<Opinion> needs;
    std::vector<int32_t> upgrade_layouts;
    int32_t staff_position = 0; // 1-based into staff_entries; 0 none
    int32_t guest_position = 0, guest_total = 0;

    // The frame's controls.
    struct Frame
    {
        uint32_t staff_bg, guest_bg, other_bg, model_show;
        uint32_t guest_group, staff_group, log_group, complaint_group, need_group, favourite_group,
            recommendation_group, next_task_group, next_task_inner, upgrade_group;
        uint32_t card_group, buy_card_group, card_count_text;
        uint32_t close, centre, follow, centre_staff, follow_staff, focus_mode_text, go_room;
        uint32_t prev, next, replace;
        uint32_t info_button, log_button, favourite_button, recommendation_button, next_task_button;
        uint32_t complaint_buttons[4], need_buttons[4];
        uint32_t count_text;
    } frame{};

    // The staff page's controls.
    struct StaffPage
    {
        uint32_t name, age, experience, salary, view, view_text, type_group;
        uint32_t full[5], half[5], blank[5];
    } staff{};

    // The guest pages' controls.
    struct GuestPage
    {
        uint32_t name, gender_age, party, satisfaction, money, stay_room, stay_date;
        uint32_t upgrade_button, upgrade_money, upgrade_add, upgrade_minus, upgrade_offer;
        uint32_t next_activity, card_cost, choose, clear, buy, buy_num, buy_num_add, buy_num_minus,
            buy_confirm, buy_cancel;
    } guest{};

    UnitDetail();
    ~UnitDetail() override;

    bool create(uint32_t parent) override;
    // The page is kept.
    void release() override;
    void process() override;
    // Both are held shut by the tutorial unless its page allows them.
    void show() override;
    void hide() override;
    void update();
    void frame_hook() {}

    void set_page(int32_t n);
    // The next (+1) or previous (-1) unit of the same kind; 0 when none.
    int32_t step_unit(int32_t direction);
    void refresh_record_count();
    void count_duzav_guests(int32_t& position, int32_t& total) const;

    // Tutorial pointers: false when the control is missing.
    bool get_anchor_rect_a(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    bool get_anchor_rect_b(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    bool get_anchor_rect(int32_t n, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    bool get_anchor_rect_c(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    bool get_anchor_rect_d(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;

    // The shown unit and what it is; none when it is gone.
    Unit* unit() const;
    UnitGuest* guest_unit() const;
    Customer* customer() const;
    // The customer's party leader (itself when it leads or travels alone).
    static Customer* party_leader(Customer* c);
    // The hotel a guest unit stays at, through its party leader.
    static Firm* guest_hotel(const Unit& u);

    // ---- staff (i_unitdetail_staff.cpp)
    void show_staff(int32_t firm, int32_t staff_number);
    int32_t current_staff_number() const;
    void sync_staff_type_box();
    void staff_type_picked();
    void refresh_staff_info();
    void show_service_stars(float skill);
    void update_replace_button();
    bool can_replace_staff() const;
    void replace_staff();
    // A work place's consent to let the unit go.
    static bool may_leave(const Item* item, int32_t unit, bool flag);

    // ---- guest pages (i_unitdetail_guest.cpp)
    void refresh_list_rows();
    void collect_complaints();
    void collect_needs();
    const Opinion* complaint_at(int32_t n) const;
    const Opinion* need_at(int32_t n) const;
    void show_complaint_button(int32_t count);
    void show_need_button(int32_t count);
    bool complaint_button_clicked() const;
    bool need_button_clicked() const;
    void refresh_guest_info();
    void refresh_other_page(uint32_t group);
    void refresh_recommendation_page();
    void process_guest_info();
    void process_need_page();
    bool process_recommendation_buttons();
    void go_to_room();
    void fill_upgrade_layouts();
    void refresh_upgrade_offer();
    int32_t upgrade_layout_at(int32_t n) const;
    void fill_recommendations();
    // The activity at position n of the recommendation list; 0 outside it.
    int32_t recommendation_at(int32_t n) const;
    // The guest's hotel offers the activity of row n to the guest.
    bool recommendation_available(int32_t n) const;
    // The room a complaint or need row's go button moves the view to.
    int32_t target_room(const Opinion& o) const;
    // A step button acts on its click and each frame held past 230 ms.
    static bool stepped(uint32_t control);

    // The boxes' row factories.
    static ListRecord* make_staff_type_row(Menu& list);
    static ListRecord* make_recommendation_row(Menu& list);
    static ListRecord* make_next_task_row(Menu& list);
    static ListRecord* make_room_upgrade_row(Menu& list);

    // The rows' callbacks, with the window as owner and the row's number.
    static void staff_type_selected(void* owner, int32_t n);
    static void recommendation_selected(void* owner, int32_t n);
    static bool activity_row_disabled(void* owner, int32_t n);
    static void next_task_selected(void* owner, int32_t n);
    static void room_upgrade_selected(void* owner, int32_t n);

private:
    void bind_controls();
    void update_preview(Unit& u);
    void follow_clicked();
    void step_clicked(int32_t direction);
};

// The guest pages' list rows; a row's data is the window.
class UnitDetailActivityLogRecord : public ListRecord
{
public:
    uint32_t time_text = 0, activity_text = 0;
    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override {}
};

class UnitDetailComplaintRecord : public ListRecord
{
public:
    UnitDetail* owner = nullptr;
    uint32_t complaint_text = 0, room_text = 0, go_button = 0;
    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
};

class UnitDetailNeedRecord : public ListRecord
{
public:
    UnitDetail* owner = nullptr;
    uint32_t need_text = 0, room_type_text = 0, go_button = 0, grant_button = 0;
    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override;
};

class UnitDetailFavouriteActivityRecord : public ListRecord
{
public:
    uint32_t activity_text = 0;
    bool create(uint32_t parent) override;
    void release() override;
    void tick(void* context) override;
    void process() override {}
};
