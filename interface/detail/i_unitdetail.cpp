/*
 * Shows one unit of the world, guest or staff, and lets the player step to its neighbours, follow
 * it with the camera and switch a guest's pages. Callers set shown_unit, a number that unit()
 * looks up again on each use, so the window holds no pointer to a unit that may go away. create
 * builds the dialog and bind_controls fills the control tables; from then on update redraws the
 * window for the current page, while process turns clicks and keys into page changes, steps and
 * camera orders. Both do nothing while the window is hidden.
 */
#include "detail/i_unitdetail.h"

#include "detail/i_infomenu.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Staff.h"
#include "floors/Floor.h"
#include "floors/FloorList.h"
#include "flow/Tutorial.h"
#include "ilib/FormatText.h"
#include "menu/i_menuset.h"
#include "menu/i_previewshow.h"
#include "units/Unit.h"
#include "units/UnitArray.h"
#include "units/UnitGuest.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cstdio>

namespace {

// Character codes compared with GameSys::current_key in process: Escape closes the window, comma
// steps back and period steps forward.
constexpr int32_t key_escape = 27;
constexpr int32_t key_comma = 44;
constexpr int32_t key_period = 46;

// A unit counts for a hotel when it is a guest whose party stays there.
bool stays_at(const Unit& u, const Firm& hotel)
{
    // Hotels are compared by address. A staff unit has no customer, so guest_hotel gives null,
    // which cannot equal the address of a real hotel.
    const Firm* h = UnitDetail::guest_hotel(u);
    return h == &hotel;
}

} // namespace

ListRecord* make_activity_log_row(Menu& list);
ListRecord* make_complaint_row(Menu& list);
ListRecord* make_need_row(Menu& list);
ListRecord* make_favourite_row(Menu& list);

UnitDetail::UnitDetail() = default;

// The class name fixes which release runs, since a virtual call made in a destructor would not
// reach a derived class anyway.
UnitDetail::~UnitDetail()
{
    UnitDetail::release();
}

// 0 stands for no unit and is not looked up. The result can be null at any call, so callers test
// it each time.
Unit* UnitDetail::unit() const
{
    return shown_unit ? unit_array.get(shown_unit) : nullptr;
}

Customer* UnitDetail::customer() const
{
    const Unit* u = unit();
    return u ? u->get_customer() : nullptr;
}

// Stricter than customer(): a unit that has a customer but is not a UnitGuest object also gives
// null, through the dynamic_cast.
UnitGuest* UnitDetail::guest_unit() const
{
    Unit* u = unit();
    return u && u->get_customer() ? dynamic_cast<UnitGuest*>(u) : nullptr;
}

// Null in gives null out, so a staff unit's missing customer can be passed straight in, as
// guest_hotel does.
Customer* UnitDetail::party_leader(Customer* c)
{
    if (!c)
        return nullptr;
    Customer* lead = c->lead_customer();
    return lead ? lead : c;
}

// The leader's lodging_firm decides for the whole party; the member's own value is not read. Null
// means a unit without a customer, or a leader whose firm is not found.
Firm* UnitDetail::guest_hotel(const Unit& u)
{
    const Customer* lead = party_leader(u.get_customer());
    return lead ? firm_list.get(lead->lodging_firm) : nullptr;
}

bool UnitDetail::create(uint32_t parent)
{
    // Starting from a released state makes a second create harmless to the old bindings. It also
    // sets shown_unit to 0, so a caller has to choose the unit after create, not before.
    release();
    popup.hide();
    souvenir_popup.hide();
    if (!create_dialog("UnitDetail", parent)) {
        release();
        return false;
    }
    bind_controls();
    hide_control(frame.upgrade_group);
    // Must follow bind_controls, because set_page shows frame.model_show. The call is needed since
    // release leaves the page as it was.
    set_page(page_info);
    staff_position = 0;
    return true;
}

// Turns control names into handles once, so the other methods work with numbers. Groups are found
// before the controls inside them, and the order of the lines matters wherever a lookup starts
// from another field of frame.
void UnitDetail::bind_controls()
{
    const uint32_t d = dialog;
    frame.staff_bg = find_in(d, "UnitDetailStaffDetailBG");
    frame.guest_bg = find_in(d, "UnitDetailCustomerDetailBG");
    frame.other_bg = find_in(d, "UnitDetailCustomerOtherBG");
    frame.model_show = find_in(d, "UnitDetail_ModelShow");
    frame.guest_group = find_in(d, "UnitGuestDetail");
    frame.staff_group = find_in(d, "UnitStaffDetail");
    frame.log_group = find_in(d, "UnitActivityLogDetail");
    frame.complaint_group = find_in(d, "UnitComplaintDetail");
    frame.need_group = find_in(d, "UnitNeedDetail");
    frame.favourite_group = find_in(d, "UnitFavouriteActivityDetail");
    frame.recommendation_group = find_in(d, "UnitRecommendationDetail");
    frame.next_task_group = find_in(d, "UnitNextTaskDetail");
    // Searched inside next_task_group, so that handle has to be set by the line above.
    frame.next_task_inner = find_in(frame.next_task_group, "UnitNextTaskDetailGroup");
    frame.upgrade_group = find_in(d, "UnitGuestRoomUpgradeGroup");
    const uint32_t rec = frame.recommendation_group;
    frame.card_group = find_in(rec, "UnitRecommendationDetailCheatCardGroup");
    frame.buy_card_group = find_in(rec, "UnitRecommendationDetailCheatBuyCardGroup");
    frame.card_count_text = find_in(rec, "UnitRecommendationDetailCheatCardCountT");
    frame.close = find_in(d, "UnitDetailCloseButton");
    frame.centre = find_in(d, "UnitDetailCenterButton");
    frame.follow = find_in(d, "UnitDetailFollowButton");
    frame.centre_staff = find_in(d, "UnitDetailCenterButton_Staff");
    frame.follow_staff = find_in(d, "UnitDetailFollowButton_Staff");
    frame.focus_mode_text = find_in(d, "UnitDeatil_FollowStaffCameraModeText");
    frame.go_room = find_in(d, "UnitDetailGoRoomButton");
    frame.prev = find_in(d, "UnitDetailPrevButton");
    frame.next = find_in(d, "UnitDetailNextButton");
    frame.replace = find_in(d, "UnitDeatil_ReplaceStaffButton");
    frame.info_button = find_in(d, "UnitDetailInfoButton");
    frame.log_button = find_in(d, "UnitDetailActivityLogButton");
    frame.favourite_button = find_in(d, "UnitDetailFavouriteActivityButton");
    frame.recommendation_button = find_in(d, "UnitDetailRecommendationButton");
    frame.next_task_button = find_in(d, "UnitDetailNextTaskButton");
    // The first button's name has no digit. Index 0 finds "UnitDetailComplaintButton" and index 3
    // finds "UnitDetailComplaintButton3".
    const char* const suffixes[4] = {"", "1", "2", "3"};
    for (int i = 0; i < 4; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "UnitDetailComplaintButton%s", suffixes[i]);
        frame.complaint_buttons[i] = find_in(d, name);
        std::snprintf(name, sizeof name, "UnitDetailNeedButton%s", suffixes[i]);
        frame.need_buttons[i] = find_in(d, name);
    }
    frame.count_text = find_in(d, "UnitDetailCountTextButton");

    // Staff page.
    const uint32_t sg = frame.staff_group;
    staff.name = find_in(sg, "UnitStaffDetailNameText");
    staff.age = find_in(sg, "UnitStaffDetail_StaffAgeFieldRight");
    staff.experience = find_in(sg, "UnitStaffDetail_StaffExperienceField");
    staff.salary = find_in(sg, "UnitStaffDetail_StaffSalaryField");
    staff.view = find_in(sg, "UnitStaffDetail_ViewButton");
    staff.view_text = find_in(sg, "UnitStaffDetail_text04");
    staff.type_group = find_in(sg, "UnitStaffDetailStaffTypeComboBoxGroup");
    for (int i = 0; i < 5; ++i) {
        char name[64];
        // The names count from 01 while the arrays count from 0: i = 4 looks up the name ending in
        // Full05 and stores it in full[4].
        std::snprintf(name, sizeof name, "UnitStaffDetail_StaffServiceQuality_Full%02d", i + 1);
        staff.full[i] = find_in(sg, name);
        std::snprintf(name, sizeof name, "UnitStaffDetail_StaffServiceQuality_Half%02d", i + 1);
        staff.half[i] = find_in(sg, name);
        std::snprintf(name, sizeof name, "UnitStaffDetail_StaffServiceQuality_blank%02d", i + 1);
        staff.blank[i] = find_in(sg, name);
    }

    // Guest information page and the upgrade group.
    const uint32_t gg = frame.guest_group;
    guest.name = find_in(gg, "UnitGuestDetailNameText");
    guest.gender_age = find_in(gg, "UnitGuestDetailGenderAgeText");
    guest.party = find_in(gg, "UnitGuestDetailPartyNumberText");
    guest.satisfaction = find_in(gg, "UnitGuestDetailSatisfactionText");
    guest.money = find_in(gg, "UnitGuestDetailMoneySpendText");
    guest.stay_room = find_in(gg, "UnitGuestDetailStayRoomText");
    guest.stay_date = find_in(gg, "UnitGuestDetailStatDateText");
    guest.upgrade_button = find_in(gg, "UnitGuestDetailRoomUpgradeButton");
    const uint32_t ug = frame.upgrade_group;
    guest.upgrade_money = find_in(ug, "UnitGuestRoomUpgradeMoneyText");
    guest.upgrade_add = find_in(ug, "UnitGuestRoomUpgradeAddB");
    guest.upgrade_minus = find_in(ug, "UnitGuestRoomUpgradeMinusB");
    guest.upgrade_offer = find_in(ug, "UnitGuestRoomUpgradeOfferB");

    // Recommendation page.
    const uint32_t cg = frame.card_group, bg = frame.buy_card_group;
    guest.next_activity = find_in(rec, "UnitRecommendationDetailNextActivityTValue");
    guest.card_cost = find_in(rec, "UnitRecommendationDetailCheatCardCostTValue");
    guest.choose = find_in(cg, "UnitRecommendationDetailChooseButton");
    guest.clear = find_in(cg, "UnitRecommendationDetailClearButton");
    guest.buy = find_in(cg, "UnitRecommendationDetailBuyButton");
    guest.buy_num = find_in(bg, "UnitRecommendationDetailCheatCardBuyNumT");
    guest.buy_num_add = find_in(bg, "UnitRecommendationDetailCheatCardNumAddB");
    guest.buy_num_minus = find_in(bg, "UnitRecommendationDetailCheatCardNumMinusB");
    guest.buy_confirm = find_in(bg, "UnitRecommendationDetailBuyCheatCardB");
    guest.buy_cancel = find_in(bg, "UnitRecommendationDetailCancelB");

    // The boxes.
    const auto bind_box = [](ComboBox& box, RowFactory rows, uint32_t group, const char* style) {
        // Derives a box's control names from its style. With "Std_ComboBoxStyle01" the list is
        // "Std_ComboBoxStyle01ComboBoxList", looked up in the group, and its button is
        // "Std_ComboBoxStyle01Button", looked up in that list. Boxes of the same style are thus
        // told apart by the group passed in.
        char n[96];
        std::snprintf(n, sizeof n, "%sComboBoxList", style);
        const uint32_t list = find_in(group, n);
        const auto in = [&n, style](uint32_t g, const char* part) {
            std::snprintf(n, sizeof n, "%s%s", style, part);
            return find_in(g, n);
        };
        const uint32_t button = in(list, "Button"), text = in(list, "ButtonText");
        const uint32_t window = in(list, "Window"), slider = in(list, "Slider");
        const uint32_t up = in(list, "ButtonUp"), down = in(list, "ButtonDown");
        box.init(rows, list, button, text, window, slider, up, down);
    };
    bind_box(staff_type_box, make_staff_type_row, staff.type_group, "Std_ComboBoxStyle01");
    bind_box(recommendation_box, make_recommendation_row,
             find_in(cg, "UnitRecommendationDetailComboBox"), "Std_ComboBoxStyle01Size05");
    bind_box(room_upgrade_box, make_room_upgrade_row, find_in(ug, "UnitGuestRoomUpgradeComboBox"),
             "Std_ComboBoxStyle01");
    bind_box(next_task_box, make_next_task_row,
             find_in(frame.next_task_inner, "UnitNextTaskDetailComboBox"), "Std_ComboBoxStyle01");

    // The lists.
    const auto bind_list = [](ScrollList& list, RowFactory rows, uint32_t group) {
        list.init(rows, find_in(group, "UnitDetailScrollWindow"),
                  find_in(group, "UnitDetailScrollSlider"),
                  find_in(group, "UnitDetailScrollButtonUp"),
                  find_in(group, "UnitDetailScrollButtonDown"), 0, 0, 0);
    };
    bind_list(activity_log_list, make_activity_log_row,
              find_in(frame.log_group, "UnitDetailActivityLogScrollGroup"));
    bind_list(complaint_list, make_complaint_row,
              find_in(frame.complaint_group, "UnitDetailComplaintScrollGroup"));
    bind_list(need_list, make_need_row, find_in(frame.need_group, "UnitDetailNeedScrollGroup"));
    bind_list(favourite_list, make_favourite_row,
              find_in(frame.favourite_group, "UnitDetailFavouriteActivityScrollGroup"));
}

// Returns the window to its unbound state and is run by create, by a failed create and by the
// destructor, so it has to work when nothing was bound.
void UnitDetail::release()
{
    preview.reset();
    preview_enabled = 0;
    buy_mode = 0;
    cards_to_buy = 0;
    upgrade_open = 0;
    offer = highest_offer = 0;
    shown_unit = 0;
    // Zeroed handles keep later calls from using controls of a dialog that is gone.
    frame = {};
    staff = {};
    guest = {};
    staff_type_box.clear();
    recommendation_box.clear();
    next_task_box.clear();
    room_upgrade_box.clear();
    activity_log_list.release();
    complaint_list.release();
    need_list.release();
    favourite_list.release();
    recommendations.clear();
    staff_entries.clear();
    staff_type_kinds.clear();
    complaints.clear();
    needs.clear();
    upgrade_layouts.clear();
    popup.release();
    souvenir_popup.release();
    Menu::release();
}

// Keeps preview_enabled in step with the page, which update relies on to decide whether the
// turning model lives. Assigning page directly would leave the model's control and the flag
// behind. The number is stored without a range check.
void UnitDetail::set_page(int32_t n)
{
    page = static_cast<uint8_t>(n);
    if (n == page_info) {
        show_control(frame.model_show);
        preview_enabled = 1;
    } else {
        hide_control(frame.model_show);
        preview_enabled = 0;
    }
}

void UnitDetail::show()
{
    if (tutorial.page_open() && !tutorial.bytes.allow_unit_detail)
        return;
    // A room upgrade offer left open earlier does not come back when the window is shown again.
    upgrade_open = 0;
    Menu::show();
}

void UnitDetail::hide()
{
    // A refused hide returns before the camera call too, so the window stays up and the camera
    // keeps its unit.
    if (tutorial.page_open() && !tutorial.bytes.allow_unit_detail_close)
        return;
    Menu::hide();
    world_view.set_follow_unit(0);
}

void UnitDetail::update()
{
    if (!is_visible())
        return;
    popup.update();
    souvenir_popup.update();
    Unit* u = unit();
    // The unit can vanish while its window is open. Closing here keeps the code below from using a
    // null unit.
    if (!u) {
        hide();
        return;
    }
    const bool is_guest = u->get_customer() != nullptr;
    // A unit whose floor number finds no floor cannot be looked at: following stops here and the
    // camera buttons are hidden further down.
    const bool on_floor = floor_list.get(u->floor) != nullptr;
    if (!on_floor)
        world_view.set_follow_unit(0);
    // The page groups are hidden first and the current page's refresh runs later in the switch.
    // Without this pass the groups of the page or unit shown before would stay up beneath the new
    // one.
    for (uint32_t g : {frame.guest_group, frame.staff_group, frame.log_group, frame.complaint_group,
                       frame.need_group, frame.favourite_group, frame.recommendation_group,
                       frame.next_task_group, frame.upgrade_group})
        hide_control(g);
    for (uint32_t b : {frame.staff_bg, frame.guest_bg, frame.other_bg})
        hide_control(b);
    set_control_text(frame.focus_mode_text, format_int_text(world_view.focus_mode, 1));
    refresh_list_rows();

    const auto show_if = [](uint32_t c, bool on) {
        if (on)
            show_control(c);
        else
            hide_control(c);
    };
    // Guests and staff have separate camera buttons, so at most one of the two pairs shows.
    show_if(frame.centre, on_floor && is_guest);
    show_if(frame.follow, on_floor && is_guest);
    show_if(frame.centre_staff, on_floor && !is_guest);
    show_if(frame.follow_staff, on_floor && !is_guest);
    show_if(frame.focus_mode_text, on_floor);

    if (is_guest) {
        show_control(frame.info_button);
        show_control(frame.log_button);
        show_complaint_button(static_cast<int32_t>(complaints.size()));
        show_need_button(static_cast<int32_t>(needs.size()));
        show_control(frame.favourite_button);
        show_control(frame.recommendation_button);
        hide_control(frame.next_task_button);
    } else {
        for (uint32_t b : {frame.info_button, frame.log_button, frame.favourite_button,
                           frame.recommendation_button, frame.next_task_button})
            hide_control(b);
        for (int i = 0; i < 4; ++i) {
            hide_control(frame.complaint_buttons[i]);
            hide_control(frame.need_buttons[i]);
        }
        // The page outlives the unit it was picked for. A staff member shown after a guest's needs
        // page would otherwise reach the needs branch of the switch below.
        if (page != page_info)
            set_page(page_info);
    }
    update_replace_button();

    switch (page) {
    case page_info:
        if (is_guest)
            refresh_guest_info();
        else if (u->get_staff_record())
            refresh_staff_info();
        break;
    case page_activity_log:
        refresh_other_page(frame.log_group);
        break;
    case page_complaints:
        refresh_other_page(frame.complaint_group);
        break;
    case page_needs:
        refresh_other_page(frame.need_group);
        break;
    case page_favourites:
        refresh_other_page(frame.favourite_group);
        break;
    case page_recommendation:
        refresh_recommendation_page();
        break;
    default:
        break;
    }
    refresh_record_count();

    // The step buttons' help follows the staff record, as step_unit does: staff step through
    // staff_entries, guests through the hotel's units.
    const bool staff_member = u->get_staff_record() != nullptr;
    if (DialogObject* p = object_of(frame.prev)) {
        p->set_text_res("HELP", staff_member ? "SFDTPREV" : "UNDTBNTW");
        p->set_text_res2("HELP", staff_member ? "SFDTPREVD" : "UNDTBNTWD");
    }
    if (DialogObject* n = object_of(frame.next)) {
        n->set_text_res("HELP", staff_member ? "SFDTNEXT" : "UNDTBRHT");
        n->set_text_res2("HELP", staff_member ? "SFDTNEXTD" : "UNDTBRHTD");
    }
    // The model exists for the information page alone. Leaving that page destroys it, and
    // resetting an empty pointer on later passes does nothing.
    if (preview_enabled)
        update_preview(*u);
    else
        preview.reset();
}

void UnitDetail::update_preview(Unit& u)
{
    preview_show::turn_unit(preview, u, frame.model_show,
                            {preview_height, preview_heading, preview_pitch, preview_distance});
}

// Walks the hotel's units, numbered from 1, and counts those staying there. If units 1 and 3 are
// guests of the hotel, 2 is staff and 3 is shown, the total reaches 2 at unit 3 and the position
// is 2. The position stays 0 when the shown unit is not met.
void UnitDetail::count_duzav_guests(int32_t& position, int32_t& total) const
{
    // Set before the early return, so a caller gets 0 of 0 when there is no unit or no hotel.
    position = total = 0;
    const Unit* shown = unit();
    const Firm* hotel = shown ? guest_hotel(*shown) : nullptr;
    if (!hotel)
        return;
    for (int32_t n = 1; n <= hotel->unit_count(); ++n) {
        const Unit* u = hotel->get_unit(n);
        if (!u || !stays_at(*u, *hotel))
            continue;
        ++total;
        if (u == shown)
            position = total;
    }
}

// A guest's numbers are counted afresh on each call, since guests come and go. The other branch
// shows the stored staff_position, so that value has to be kept current by whoever changes the
// shown staff member; it also serves when there is no unit.
void UnitDetail::refresh_record_count()
{
    const Unit* u = unit();
    if (u && u->get_customer()) {
        count_duzav_guests(guest_position, guest_total);
        set_control_text(frame.count_text, format_text(section_text("UNITDETL", "RecordCount"),
                                                       guest_position, guest_total));
        return;
    }
    set_control_text(frame.count_text,
                     format_text(section_text("UNITDETL", "RecordCount"), staff_position,
                                 static_cast<int32_t>(staff_entries.size())));
}

// Finds the neighbour's unit number without changing shown_unit, which is left to step_clicked.
// The two branches differ: the staff one also moves staff_position and the type box, the guest one
// changes nothing.
int32_t UnitDetail::step_unit(int32_t d)
{
    const Unit* u = unit();
    if (!u)
        return 0;
    if (u->get_staff_record()) {
        const int32_t count = static_cast<int32_t>(staff_entries.size());
        if (count == 0)
            return 0;
        // Positions are 1-based and wrap. With 5 entries, stepping on from 5 gives 6, which
        // becomes 1; stepping back from 1 gives 0, which becomes 5.
        int32_t p = staff_position + d;
        if (p > count)
            p = 1;
        if (p < 1)
            p = count;
        const Staff* s = staff_list.get(staff_entries[static_cast<size_t>(p - 1)].staff);
        // With a single entry the wrap lands on the same position, which is reported as no
        // neighbour.
        if (p == staff_position || !s)
            return 0;
        staff_position = p;
        sync_staff_type_box();
        return s->unit;
    }
    if (!u->get_customer())
        return 0;
    const Firm* hotel = guest_hotel(*u);
    if (!hotel)
        return 0;
    const int32_t count = hotel->unit_count();
    // Units are numbered from 1, so 0 is free to mean that the unit is not in the hotel's own
    // list.
    int32_t start = 0;
    for (int32_t n = count; n >= 1; --n)
        if (hotel->get_unit(n) == u) {
            start = n;
            break;
        }
    if (start == 0)
        return 0;
    // Needs a step of +1 or -1, because the walk ends on meeting start again. With a step of 2, 4
    // units and start 2, it would go 4, 1, 3, 1, 3 and never reach 2.
    for (int32_t n = start;;) {
        n += d;
        if (n > count)
            n = 1;
        if (n < 1)
            n = count;
        if (n == start)
            return 0;
        const Unit* c = hotel->get_unit(n);
        // Gaps, staff and guests of other hotels are passed over, and the walk goes on. The unit's
        // own firm must also exist, a test count_duzav_guests does not make.
        if (c && firm_list.get(c->firm) && stays_at(*c, *hotel))
            return c->unit_number;
    }
}

void UnitDetail::follow_clicked()
{
    const Unit* u = unit();
    const Floor* f = u ? floor_list.get(u->floor) : nullptr;
    if (!f)
        return;
    // The target is the last camera mode for this kind of floor, after which a click means stop.
    // With target 2 and focus_mode 0, two clicks ask for modes 1 and 2, and once the view is in
    // mode 2 the next click ends the following.
    const int32_t target = f->row_kind() == 0 ? 2 : 1;
    if (world_view.focus_mode == target) {
        world_view.set_follow_unit(0);
        world_view.blend_to_view(3);
        view_input.set_mode(2);
        return;
    }
    world_view.focus_object(shown_unit);
    world_view.set_follow_unit(shown_unit);
    world_view.set_focus_mode(world_view.focus_mode + 1);
}

// Moves the window and the view together. A result of 0 leaves both on the current unit.
void UnitDetail::step_clicked(int32_t direction)
{
    const int32_t n = step_unit(direction);
    if (n == 0)
        return;
    shown_unit = n;
    world_view.focus_object(n);
    // The view jumps to the new unit in either case, but following passes on to it only if a unit
    // was being followed already; stepping does not start it.
    if (world_view.follow_unit != 0)
        world_view.set_follow_unit(n);
}

void UnitDetail::process()
{
    if (!is_visible())
        return;
    const Unit* u = unit();
    const bool on_floor = u && floor_list.get(u->floor);
    // One long chain, so at most one of these actions runs in a pass and an earlier test wins over
    // a later one. The comma and period keys sit in the chain with their buttons and lose to the
    // buttons tested before them.
    if (clicked(frame.close)) {
        hide();
        shown_unit = 0;
        // hide also does this, but not when the tutorial holds the window open, so the following
        // is ended here in either case.
        world_view.set_follow_unit(0);
    } else if (clicked(frame.replace)) {
        replace_staff();
    } else if (clicked(frame.centre) || clicked(frame.centre_staff)) {
        if (on_floor)
            world_view.focus_object(shown_unit);
    } else if (clicked(frame.follow) || clicked(frame.follow_staff)) {
        follow_clicked();
    } else if (clicked(frame.go_room)) {
        go_to_room();
    } else if (clicked(frame.prev) || GameSys::current_key(input) == key_comma) {
        step_clicked(-1);
    } else if (clicked(frame.next) || GameSys::current_key(input) == key_period) {
        step_clicked(+1);
    } else if (clicked(frame.info_button)) {
        set_page(page_info);
        // Going back to the information page also folds away an open room upgrade offer.
        upgrade_open = 0;
    } else if (clicked(frame.log_button)) {
        set_page(page_activity_log);
    } else if (complaint_button_clicked()) {
        set_page(page_complaints);
    } else if (need_button_clicked()) {
        set_page(page_needs);
    } else if (clicked(frame.favourite_button)) {
        set_page(page_favourites);
    } else if (clicked(frame.recommendation_button)) {
        // The list is rebuilt when the page is opened, and buy_mode is cleared so that the page
        // does not start in a purchase left unfinished.
        fill_recommendations();
        buy_mode = 0;
        set_page(page_recommendation);
    } else if (clicked(staff.view)) {
        if (MenuSet* s = menu_manager.menu_set)
            s->info_menu.open_duzav_details_b();
        // shown_unit keeps its value here, unlike after the close button or Escape.
        hide();
    } else if (process_recommendation_buttons()) {
    } else {
        // Reached when no button above was used. process_recommendation_buttons does its work
        // inside the condition, and a true result uses up the pass, which is why its branch is
        // empty. The page's own list or input gets its turn last.
        switch (page) {
        case page_activity_log:
            activity_log_list.process();
            break;
        case page_complaints:
            complaint_list.process();
            break;
        case page_favourites:
            favourite_list.process();
            break;
        case page_needs:
            process_need_page();
            break;
        case page_info:
            process_guest_info();
            break;
        default:
            break;
        }
        if (staff_type_box.process_choice())
            staff_type_picked();
        // The selection is a row number; chosen_activity holds the activity code found at that
        // row.
        if (recommendation_box.process_choice())
            chosen_activity = recommendation_at(recommendation_box.selection);
    }
    // Stands outside the chain, so Escape closes the window even in a pass where a button acted.
    if (GameSys::current_key(input) == key_escape) {
        // Clearing ev_char first keeps this key press from being left there for another reader of
        // the same input.
        input.ev_char = 0;
        hide();
        shown_unit = 0;
        world_view.set_follow_unit(0);
    }
}

// ---- tutorial pointers

bool UnitDetail::get_anchor_rect_a(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    return screen_rect(frame.complaint_buttons[0], x1, y1, x2, y2);
}

bool UnitDetail::get_anchor_rect_b(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    // Works on local copies, so the outputs stay untouched unless both buttons are found. The
    // result runs from the first button's top left to the second's bottom right: 10,20,40,50 and
    // 200,20,230,50 give 10,20,230,50.
    int32_t a[4], b[4];
    if (!screen_rect(frame.info_button, a[0], a[1], a[2], a[3]) ||
        !screen_rect(frame.recommendation_button, b[0], b[1], b[2], b[3]))
        return false;
    x1 = a[0];
    y1 = a[1];
    x2 = b[2];
    y2 = b[3];
    return true;
}

bool UnitDetail::get_anchor_rect(int32_t n, int32_t& x1, int32_t& y1, int32_t& x2,
                                 int32_t& y2) const
{
    // The order is part of the interface, since callers pass an index: 0 is information and 5 is
    // recommendation. The range test has to come before the array is read.
    const uint32_t controls[6] = {frame.info_button,          frame.log_button,
                                  frame.complaint_buttons[0], frame.need_buttons[0],
                                  frame.favourite_button,     frame.recommendation_button};
    if (n < 0 || n > 5)
        return false;
    return screen_rect(controls[n], x1, y1, x2, y2);
}

bool UnitDetail::get_anchor_rect_c(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    int32_t a[4], b[4];
    if (!screen_rect(frame.follow, a[0], a[1], a[2], a[3]) ||
        !screen_rect(frame.next, b[0], b[1], b[2], b[3]))
        return false;
    x1 = a[0];
    y1 = a[1];
    x2 = b[2];
    // The bottom edge comes from the follow button, not from the next button, so the rectangle is
    // as tall as the follow button and reaches across to the next button's right edge.
    y2 = a[3];
    return true;
}

bool UnitDetail::get_anchor_rect_d(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) const
{
    // This is the guests' follow button; the staff one, follow_staff, has no pointer here.
    return screen_rect(frame.follow, x1, y1, x2, y2);
}
