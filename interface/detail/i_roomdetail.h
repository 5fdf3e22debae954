// Menu 29, the room detail window: one room of a firm, one room area of a
// room or one floor, on four pages (information, income, complaints,
// needs). Its body is a fixed set of 23 panels of which each frame shows
// those that fit the shown object and the page. The selection is held as
// record numbers and resolved on every use, so that a deleted room simply
// stops showing. The panels' steps live in i_roomdetail_<aspect>.cpp.
#pragma once

#include "menu/i_combobox.h"
#include "menu/i_menu.h"

#include <cstdint>
#include <initializer_list>

struct FmtArg;
class Firm;
class Floor;
class Layout;
class LayoutArea;
class Room;
class RoomArea;
struct RoomRow;

// One panel of the window: its dialog and the controls it binds.
struct RoomDetailPanel
{
    static constexpr int group_slots = 4;
    static constexpr int button_slots = 28;
    static constexpr int text_slots = 20;

    uint32_t dialog = 0;
    uint32_t groups[group_slots] = {};
    uint32_t buttons[button_slots] = {};
    uint32_t texts[text_slots] = {};
};
static_assert(sizeof(RoomDetailPanel) == 53 * 4, "a panel record holds 53 handles");

class RoomDetail : public Menu
{
public:
    static constexpr int menu_number = 29;
    static constexpr int panel_count = 23;
    static constexpr int window_buttons = 28;
    static constexpr int window_texts = 20;
    static constexpr int32_t no_panel = -1;

    // The panels, in the window's panel order.
    enum PanelIndex : int32_t
    {
        panel_common,
        panel_lobby,
        panel_income,
        panel_complaint,
        panel_need,
        panel_guest,
        panel_bathroom,
        panel_restaurant,
        panel_bar,
        panel_coffee,
        panel_pool,
        panel_library,
        panel_game_room,
        panel_billiard,
        panel_health_club,
        panel_health_sub_room,
        panel_health_centre_room,
        panel_health_centre,
        panel_business_centre,
        panel_meeting,
        panel_computer,
        panel_exe_club,
        panel_shop,
    };

    // Pages.
    static constexpr uint8_t page_info = 1;
    static constexpr uint8_t page_income = 2;
    static constexpr uint8_t page_complaints = 3;
    static constexpr uint8_t page_needs = 4;

    // Window button slots.
    static constexpr int button_close = 0;
    static constexpr int button_go_room = 1;
    static constexpr int button_info = 2;
    static constexpr int button_income = 3;
    static constexpr int button_type_list = 6;
    static constexpr int button_type_open = 7;
    static constexpr int button_cuisine_list = 8;
    static constexpr int button_cuisine_open = 9;
    // Window text slots.
    static constexpr int text_room_type = 0;
    static constexpr int text_type_selected = 1;
    static constexpr int text_cuisine_selected = 2;
    // Group slots.
    static constexpr int group_room_type = 0;
    static constexpr int group_cuisine = 1;

    ComboBox room_type_combo;
    ComboBoxLong complaint_list;
    ComboBoxLong need_list;
    ComboBox cuisine_combo;
    int32_t room = 0;  // room_list, 0 none
    int32_t area = 0;  // room_area_list, 0 none
    int32_t floor = 0; // floor_list, written by the floor editor
    uint8_t page = page_info;
    uint8_t income_detail = 0;
    int32_t complaint_count = 0;
    int32_t need_count = 0;
    uint32_t groups[5] = {};
    uint32_t buttons[window_buttons] = {};
    uint32_t texts[window_texts] = {};
    uint32_t complaint_buttons[4] = {};
    uint32_t need_buttons[4] = {};
    RoomDetailPanel panels[panel_count] = {};

    RoomDetail() = default;
    ~RoomDetail() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void show() override;
    void hide() override;
    void update();

    void set_room(int32_t n);
    void set_area(int32_t n);
    void set_floor(int32_t n) { floor = n; }
    void fill_room_type_combo();
    void focus_room();
    void focus_area();
    bool is_restaurant_shown() const;
    bool get_anchor_rect_a(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;
    bool get_anchor_rect_b(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const;

    // The resolved selection; none for a number out of range or deleted.
    Room* shown_room() const;
    Layout* shown_layout() const;
    RoomArea* selected_area() const;
    LayoutArea* selected_layout_area() const;
    Floor* shown_floor() const;
    // The firm of the shown room's floor.
    Firm* room_firm() const;
    // The room table's row of a code, none out of range.
    static const RoomRow* room_row(int32_t code);
    // The panel's dialog name; none outside the panels.
    static const char* panel_name(int32_t panel);
    // The panel page 1 shows beside the common one, no_panel for none.
    int32_t info_panel() const;
    static int32_t room_type_panel(int32_t room_type);
    static int32_t area_kind_panel(int32_t area_kind);

    // ---- header and navigation (i_roomdetail_nav.cpp)
    void refresh_info();
    void process_navigation();
    int32_t next_layout(int32_t direction) const;
    int32_t next_room(int32_t direction) const;
    int32_t next_area(int32_t direction) const;
    // The firm lets rooms of the code be built (the room-type filter).
    bool room_type_passes(int32_t code) const;
    // The combo's row of the shown room's type, one past the last when
    // the filter leaves it out.
    int32_t room_type_row_position() const;
    // The room type of combo row n, 0 outside.
    int32_t room_type_of_row(int32_t n) const;
    void choose_room_type(int32_t n);
    bool lacks_layout_kind(int32_t room_type) const;
    void room_type_row_clicked(int32_t row);
    bool room_type_row_disabled(int32_t row);

    // ---- guest room and bathroom (i_roomdetail_guest.cpp)
    void refresh_guest_room();
    void process_guest_room();
    void refresh_bathroom();
    void process_bathroom();

    // ---- restaurant (i_roomdetail_restaurant.cpp)
    void fill_cuisine_combo();
    void refresh_restaurant();
    void process_restaurant_panel();
    void cuisine_row_clicked(int32_t row);

    // ---- bar and coffee shop (i_roomdetail_drinks.cpp)
    void refresh_drinks(int32_t panel);
    void process_drinks(int32_t panel);

    // ---- admission fee, hourly fee and shop discount (i_roomdetail_fees.cpp)
    void refresh_fee_room(int32_t panel);
    void process_fee_room(int32_t panel);
    void refresh_health_sub_room();
    void process_health_sub_room();
    void refresh_shop();
    void process_shop();

    // ---- meeting, computer and executive rooms (i_roomdetail_services.cpp)
    void refresh_service_area(int32_t panel);
    void process_meeting_room_panel();
    void process_computer_room_panel();
    void process_exe_club_panel();
    // The firm whose services the shown room area uses.
    Firm* service_firm() const;

    // ---- floor views and display-only panels (i_roomdetail_views.cpp)
    void refresh_lobby_view();
    void refresh_health_centre_view();
    void refresh_health_club();
    void refresh_business_centre();
    void process_business_centre_panel() {}

    // ---- income (i_roomdetail_income.cpp)
    void refresh_income();
    void process_income();

    // ---- complaints and needs (i_roomdetail_opinions.cpp)
    void fill_opinions();
    void set_opinion_levels();
    // Level 0 to 3 of a count against a threshold.
    static int32_t opinion_level(int32_t count, int32_t threshold);

    // Panel helpers shared by the aspects.
    uint32_t panel_button(int32_t panel, int slot) const;
    uint32_t panel_text(int32_t panel, int slot) const;
    void show_panel(int32_t panel) const;
    // A "ROOMDETL" text formatted into the control; the empty text when the
    // key is missing.
    static void set_detail_text(uint32_t control, const char* key,
                                std::initializer_list<FmtArg> args);
    static void set_enabled(uint32_t control, bool on);
    // A step button: clicked, or held past the repeat delay.
    static bool stepped(uint32_t control);

private:
    void bind_controls();
    void bind_panel_controls();
    void refresh_info_panel(int32_t panel);
    void process_info_panel(int32_t panel);
    void close_window();
    void process_wireless_area(int32_t panel);
    static ListRecord* make_room_type_row(Menu& list);
    static ListRecord* make_cuisine_row(Menu& list);
    static ListRecord* make_complaint_row(Menu& list);
    static ListRecord* make_need_row(Menu& list);
};
