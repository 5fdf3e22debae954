/*
 * Drives the two pages from a handful of state fields: current_page, unlock_mode, the two popup
 * flags and the noted item or set. process() turns clicks into changes of that state, and update()
 * then writes the texts and shows or hides the controls to match, so a popup opened by its flag
 * appears at the next update. create() must have run first, since the other methods work on the
 * control handles it looks up. The popup's turning picture is a preview built on first need and
 * kept while the noted number stays the same.
 */
#include "detail/i_infosubmenusecretitem.h"

#include "detail/i_infopages.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en3d/Texture.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "flow/Profile.h"
#include "grounds/Town.h"
#include "ilib/Date.h"
#include "ilib/Dynarr.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "items/ItemTables.h"
#include "menu/i_previewshow.h"

#include <algorithm>
#include <cstdio>

namespace {

using info_pages::child;
using info_pages::show_when;
using info_pages::text_of;

constexpr int32_t key_escape = 27;
constexpr int32_t right_button = 1;
constexpr float pi = 3.14159265f;
// 15 degrees a second.
constexpr float turn_per_ms = 0.2617994f / 1000.0f;

// A handle without an object counts as inactive, so process() passes over popups and views that
// were not found.
bool active(uint32_t control)
{
    const DialogObject* o = Menu::object_of(control);
    return o && o->is_active();
}

const Group* player_group()
{
    // Looked up, never made: this page must not start a company.
    return group_list.get(group_list.player_group_number);
}

} // namespace

// ---- full-satisfaction rows

bool InfoSubMenuSecretItemFullSatisfactionListRecord::create(uint32_t parent)
{
    char name[256];
    if (!create_row_dialog(
            layout_name("InfoSubMenuSecretItemFullSatisfactionListRecord", name, sizeof name),
            parent))
        return false;
    ListRecord::create(parent);
    static constexpr const char* names[3] = {
        "InfoSubMenuSecretItemFullSatisfactionListRecordText01",
        "InfoSubMenuSecretItemFullSatisfactionListRecordText02",
        "InfoSubMenuSecretItemFullSatisfactionListRecordText03"};
    for (int i = 0; i < 3; ++i)
        texts[i] = child(dialog, names[i]);
    alt_look_control = child(dialog, "InfoSubMenuSecretItemFullSatisfactionListRecord_BG");
    return true;
}

void InfoSubMenuSecretItemFullSatisfactionListRecord::release()
{
    std::fill(std::begin(texts), std::end(texts), 0u);
    owner = nullptr;
    ListRecord::release();
}

// Rebuilds the three texts from the records at each call and keeps no copy, so a row shows
// whatever record now stands at its place. A firm or customer that is not found gives an empty
// text, which also wipes what the row showed before.
void InfoSubMenuSecretItemFullSatisfactionListRecord::tick(void* context)
{
    if (!context)
        return;
    owner = static_cast<InfoSubMenuSecretItem*>(context);
    // Records count from 1 and rows from 0: row 0 shows record 1. A row past the last record gets
    // null and keeps its old texts.
    const GroupAward* a = InfoSubMenuSecretItem::record(index + 1);
    if (!a)
        return;
    set_control_text(texts[0], date.to_text(a->day, 1, 0));
    const Firm* f = firm_list.get(a->firm);
    if (f)
        set_control_text(texts[1], f->name, sizeof f->name);
    else
        set_control_text(texts[1], "");
    const Customer* c = town_customer(a->town, a->customer);
    if (c)
        set_control_text(texts[2], c->name, sizeof c->name);
    else
        set_control_text(texts[2], "");
}

// ---- the menu

InfoSubMenuSecretItem::InfoSubMenuSecretItem()
{
    InfoSubMenuSecretItem::release();
}

InfoSubMenuSecretItem::~InfoSubMenuSecretItem()
{
    // In a destructor a virtual call reaches no further than this class, and the qualified name
    // says so. It may follow an earlier release(), because the pointers are then null and the
    // handles already 0.
    InfoSubMenuSecretItem::release();
}

ListRecord* InfoSubMenuSecretItem::make_full_satisfaction_row(Menu&)
{
    return new InfoSubMenuSecretItemFullSatisfactionListRecord();
}

int32_t InfoSubMenuSecretItem::record_count()
{
    const Group* g = player_group();
    return g ? g->award_count() : 0;
}

// The range is tested against the live count: with 3 records, 1 to 3 give an entry, while 0 and 4
// give null. The pointer leads into the group's array, so take it anew for each use rather than
// keep it.
const GroupAward* InfoSubMenuSecretItem::record(int32_t n)
{
    const Group* g = player_group();
    if (!g || !g->awards || n < 1 || n > g->award_count())
        return nullptr;
    return static_cast<const GroupAward*>(g->awards->element(n));
}

// Medals spent are not taken off: 3 medals and 2 bonus medals give 5 whatever was used. The
// account's remainder is profile.balance().
int32_t InfoSubMenuSecretItem::medals_earned()
{
    return profile.medals + profile.bonus_medals;
}

// Builds the dialog and looks up the controls from the outside in: a group has to be found before
// the controls searched for inside it, so the order of the assignments matters.
bool InfoSubMenuSecretItem::create(uint32_t parent)
{
    release();
    if (!create_layout_dialog("InfoSubMenuSecretItem", parent)) {
        release();
        return false;
    }
    page_buttons[0] = child(dialog, "InfoSubMenuSecretItemFullSatisfactionButton");
    page_buttons[1] = child(dialog, "InfoSubMenuSecretItemUnlockItemButton");
    page_groups[0] = child(dialog, "InfoSubMenuSecretItemFullSatisfactionGroup");
    page_groups[1] = child(dialog, "InfoSubMenuSecretItemUnlockItemGroup");

    list_group = child(page_groups[0], "InfoSubMenuSecretItemFullSatisfactionListGroup");
    full_satisfaction.init(make_full_satisfaction_row,
                           child(list_group, "InfoSubMenuSecretItemFullSatisfactionListWindow"),
                           child(list_group, "InfoSubMenuSecretItemFullSatisfactionListSlider"),
                           child(list_group, "InfoSubMenuSecretItemFullSatisfactionListButtonUp"),
                           child(list_group, "InfoSubMenuSecretItemFullSatisfactionListButtonDown"),
                           0, 0, 0);
    full_satisfaction.set_style(ScrollList::style_vertical_bar | ScrollList::style_odd_rows);
    count_label = child(list_group, "InfoSubMenuSecretItemFullSatisfactionLeftText01");
    count_text = child(list_group, "InfoSubMenuSecretItemFullSatisfactionRightText01");
    medals_label = child(list_group, "InfoSubMenuSecretItemFullSatisfactionLeftText02");
    medals_text = child(list_group, "InfoSubMenuSecretItemFullSatisfactionRightText02");
    medal_description = child(list_group, "InfoSubMenuSecretItemFullSatisfactionCenterText01");

    info_group = child(page_groups[1], "InfoSubMenuSecretItemUnlockItemInfoGroup");
    for (int i = 0; i < 3; ++i) {
        char l[80], r[80];
        std::snprintf(l, sizeof l, "InfoSubMenuSecretItemUnlockItemInfoLeftText%02d", i + 1);
        std::snprintf(r, sizeof r, "InfoSubMenuSecretItemUnlockItemInfoRightText%02d", i + 1);
        info_labels[i] = child(info_group, l);
        info_numbers[i] = child(info_group, r);
    }
    info_description = child(info_group, "InfoSubMenuSecretItemUnlockItemInfoCenterText01");
    for (int i = 0; i < mode_buttons; ++i) {
        char b[80];
        std::snprintf(b, sizeof b, "InfoSubMenuSecretItemUnlockItemInfoButton%02d", i + 1);
        info_buttons[i] = child(info_group, b);
    }
    list_view = child(page_groups[1], "InfoSubMenuSecretItemUnlockItemListGroup");
    list_description = child(list_view, "InfoSubMenuSecretItemUnlockItemListTextDesc");
    list_medals = child(list_view, "InfoSubMenuSecretItemUnlockItemListTextMedal");
    unlock_popup = child(page_groups[1], "InfoSubMenuSecretItemUnlockItemPopupGroup");
    popup_picture = child(unlock_popup, "InfoSubMenuSecretItemUnlockItemUnlockPopupModelShow");
    popup_name = child(unlock_popup, "InfoSubMenuSecretItemUnlockItemUnlockPopupText01");
    popup_text_two = child(unlock_popup, "InfoSubMenuSecretItemUnlockItemUnlockPopupText02");
    popup_ok = child(unlock_popup, "InfoSubMenuSecretItemUnlockItemUnlockPopupButtonOk");
    message_popup = child(page_groups[1], "InfoSubMenuSecretItemUnlockItemMessagePopupGroup");
    message_text = child(message_popup, "InfoSubMenuSecretItemUnlockItemMessagePopupButtonText01");
    message_ok = child(message_popup, "InfoSubMenuSecretItemUnlockItemMessagePopupButtonOk");

    if (!unlock_list)
        unlock_list = std::make_unique<UnlockItemList>();
    // Its parent is list_view, so this has to wait until that handle is known.
    unlock_list->create(list_view);
    return true;
}

// Drops the previews and the browser before the handles and the base dialog. current_page and
// unlock_mode keep their values: show() forces page 0, and entering page 1 sets mode 0.
void InfoSubMenuSecretItem::release()
{
    item_preview.reset();
    item_set_preview.reset();
    unlock_list.reset();
    std::fill(std::begin(page_buttons), std::end(page_buttons), 0u);
    std::fill(std::begin(page_groups), std::end(page_groups), 0u);
    std::fill(std::begin(info_labels), std::end(info_labels), 0u);
    std::fill(std::begin(info_numbers), std::end(info_numbers), 0u);
    std::fill(std::begin(info_buttons), std::end(info_buttons), 0u);
    list_group = count_label = count_text = medals_label = medals_text = medal_description = 0;
    info_group = info_description = 0;
    list_view = list_description = list_medals = 0;
    unlock_popup = popup_picture = popup_name = popup_text_two = popup_ok = 0;
    message_popup = message_text = message_ok = 0;
    unlock_popup_open = 0;
    message_open = 0;
    noted_item_type = 0;
    noted_item_set = 0;
    full_satisfaction.release();
    Menu::release();
}

void InfoSubMenuSecretItem::show()
{
    Menu::show();
    // Forced, because current_page may already be 0 and an unforced call would then leave the list
    // unfilled.
    select_page(0, true);
}

// The fill runs on a real change or when forced, so a click on the button of the open page keeps
// the browser mode as it is. A number other than 0 or 1 leaves current_page alone, and the old
// page's group is shown again.
void InfoSubMenuSecretItem::select_page(int8_t page, bool force)
{
    if ((page == 0 || page == 1) && (page != current_page || force)) {
        if (page == 0) {
            full_satisfaction.set_row_count(record_count());
            full_satisfaction.tick(this);
        } else {
            set_unlock_mode(0);
        }
    }
    if (page == 0 || page == 1)
        current_page = page;
    for (int p = 0; p < page_count; ++p)
        show_when(page_groups[p], p == current_page);
    mark_current_tab(page_buttons, page_count, current_page);
}

// Sets the item and clears the set, so that the two numbers are not both in force;
// refresh_unlock_page() picks the kind of picture by them. The popup appears when page 1 is next
// refreshed, but a later switch to page 1 closes it again through set_unlock_mode(0).
void InfoSubMenuSecretItem::note_unlocked_a(int32_t item)
{
    noted_item_type = item;
    noted_item_set = 0;
    unlock_popup_open = 1;
}

void InfoSubMenuSecretItem::note_unlocked_b(int32_t item_set)
{
    noted_item_type = 0;
    noted_item_set = item_set;
    unlock_popup_open = 1;
}

bool InfoSubMenuSecretItem::get_tab_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                                         int n) const
{
    return n == 1 && screen_rect(page_buttons[1], x1, y1, x2, y2);
}

bool InfoSubMenuSecretItem::get_info_button_rect(int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2,
                                                 int n) const
{
    return n >= 1 && n <= mode_buttons && screen_rect(info_buttons[n - 1], x1, y1, x2, y2);
}

// Each call closes both popups by their flags. Mode 0 brings the medal view back; 1 to 4 swap it
// for the browser.
void InfoSubMenuSecretItem::set_unlock_mode(int8_t mode)
{
    unlock_popup_open = 0;
    message_open = 0;
    unlock_mode = mode;
    if (mode == 0) {
        show_control(info_group);
        hide_control(list_view);
        hide_control(unlock_popup);
        if (unlock_list)
            unlock_list->hide();
        return;
    }
    if (mode < 1 || mode > mode_buttons)
        return;
    hide_control(info_group);
    show_control(list_view);
    if (unlock_list) {
        unlock_list->unlock_mode = mode;
        unlock_list->show();
    }
    hide_control(unlock_popup);
}

void InfoSubMenuSecretItem::show_message(const char* key)
{
    set_control_text(message_text, text_of("ISM_05_02", key));
    message_open = 1;
}

void InfoSubMenuSecretItem::update()
{
    if (!is_visible())
        return;
    for (uint32_t b : page_buttons)
        show_control(b);
    for (int p = 0; p < page_count; ++p)
        show_when(page_groups[p], p == current_page);
    if (current_page == 0)
        refresh_full_satisfaction();
    else
        refresh_unlock_page();
}

void InfoSubMenuSecretItem::refresh_full_satisfaction()
{
    set_control_text(count_label, text_of("ISM_05_01", "TotalFullSat"));
    set_control_text(count_text, Misc::int_to_text(record_count(), 1));
    set_control_text(medals_label, text_of("ISM_05_01", "MedalsEarned"));
    set_control_text(medals_text, Misc::int_to_text(medals_earned(), 1));
    set_control_text(medal_description, text_of("ISM_05_01", "MedalDesc"));
}

// Works in two layers: first the medal view or the browser texts by unlock_mode, then the popups
// by their flags, whichever view is behind them.
void InfoSubMenuSecretItem::refresh_unlock_page()
{
    const int32_t balance = profile.balance();
    if (unlock_mode == 0) {
        set_control_text(info_labels[0], text_of("ISM_05_01", "MedalsEarned"));
        set_control_text(info_numbers[0], Misc::int_to_text(medals_earned(), 1));
        set_control_text(info_labels[1], text_of("ISM_05_02", "MedalsUsed"));
        set_control_text(info_numbers[1], Misc::int_to_text(profile.medals_used, 1));
        set_control_text(info_labels[2], text_of("ISM_05_02", "Balance"));
        set_control_text(info_numbers[2], Misc::int_to_text(balance, 1));
        set_control_text(info_description, text_of("ISM_05_02", "MedalUseDesc"));
    } else {
        set_control_text(list_medals, format_text(text_of("ISM_05_02", "MedalCount"), balance));
        // An item of list one under the pointer is what a click would unlock.
        const bool pending = unlock_list && unlock_list->one.hover_item != 0;
        // Modes 1 and 3 change their text with the hovered item and refresh the list; 2 and 4 have
        // a fixed text.
        switch (unlock_mode) {
        case 1:
            set_control_text(list_description,
                             text_of("ISM_05_02", pending ? "UnlockConfirm" : "UnlockDesc"));
            if (unlock_list)
                unlock_list->refresh();
            break;
        case 2:
            set_control_text(list_description, text_of("ISM_05_02", "UnlockShowDesc"));
            break;
        case 3:
            set_control_text(list_description,
                             text_of("ISM_05_02", pending ? "UnlockGRConfirm" : "UnlockGRDesc"));
            if (unlock_list)
                unlock_list->refresh();
            break;
        case 4:
            set_control_text(list_description, text_of("ISM_05_02", "UnlockShowGRDesc"));
            break;
        default:
            break;
        }
    }
    if (unlock_popup_open) {
        show_when(unlock_popup, true);
        if (noted_item_type != 0) {
            show_item_preview();
            // The name falls back in steps: the item's own name, then its type's display name,
            // then the type's head name. With own and display name both empty the head name is
            // shown; an unknown item shows nothing.
            const ItemDef* d = item_res.row(noted_item_type);
            const char* own = d ? d->display_name() : nullptr;
            const ItemTypeRow* t = d ? item_res.type_row(d->type_id) : nullptr;
            const char* type_name = !t ? "" : t->display_name[0] ? t->display_name : t->head.name;
            set_control_text(popup_name, own && own[0] ? own : type_name);
        } else if (noted_item_set != 0) {
            show_set_preview();
            const ItemSetRow* s = item_set_res.row(noted_item_set);
            const ItemClassRow* c = s ? item_res.class_row(s->class_id) : nullptr;
            set_control_text(popup_name, !c                   ? ""
                                         : c->display_name[0] ? c->display_name
                                                              : c->head.name);
        }
    } else {
        show_when(unlock_popup, false);
    }
    show_when(message_popup, message_open != 0);
}

// Runs at each refresh of an open popup but builds the preview once per item type: a kept preview
// is reused while its first_type matches. If the picture has no rectangle yet, nothing is built
// and the next refresh tries again.
void InfoSubMenuSecretItem::show_item_preview()
{
    item_set_preview.reset();
    if (item_preview && item_preview->first_type != noted_item_type)
        item_preview.reset();
    const ItemDef* d = item_res.row(noted_item_type);
    int32_t r[4];
    if (!item_preview && d && preview_show::rect(popup_picture, r)) {
        item_preview = std::make_unique<PreviewObjectItem>();
        item_preview->setup(r[0], r[1], r[2], r[3], noted_item_type, false);
        CameraView v{};
        item_preview->get_camera_state(v);
        const ItemTypeRow* t = item_res.type_row(d->type_id);
        // Placement 'C' is looked at from below: a height of 2 gives a pitch of -30 degrees and a
        // focus at -1, against 30 degrees and +1 for other items.
        const bool below = t && t->placement == 'C';
        const float height = preview_show::item_height(noted_item_type);
        v.pitch = below ? -pi / 6.0f : pi / 6.0f;
        v.heading = 3.0f * pi / 4.0f;
        v.focus.z = (below ? -height : height) / 2.0f;
        v.distance =
            d->camera_zoom != 0.0f ? d->camera_zoom : preview_show::item_reach(noted_item_type);
        item_preview->set_camera_state(v);
    }
    if (item_preview)
        turn(*item_preview);
}

// Works like show_item_preview(), with the set number as the key to the kept preview. Dropping the
// other kind first leaves one preview alive at a time.
void InfoSubMenuSecretItem::show_set_preview()
{
    item_preview.reset();
    if (item_set_preview && item_set_preview->item_set != noted_item_set)
        item_set_preview.reset();
    const ItemSetRow* s = item_set_res.row(noted_item_set);
    int32_t r[4];
    if (!item_set_preview && s && preview_show::rect(popup_picture, r)) {
        item_set_preview = std::make_unique<PreviewObjectItemSet>();
        item_set_preview->setup(r[0], r[1], r[2], r[3], noted_item_set);
        CameraView v{};
        item_set_preview->get_camera_state(v);
        const ItemSetMember* first = s->member(0);
        // A reach of 10 puts the camera at 9. The focus is half the first member's height, or 0
        // when the set has no member.
        v.distance = preview_show::set_reach(noted_item_set) * 0.9f;
        v.focus.z = first ? preview_show::item_height(first->def) / 2.0f : 0.0f;
        v.pitch = pi / 6.0f;
        v.heading = pi / 4.0f;
        item_set_preview->set_camera_state(v);
    }
    if (item_set_preview)
        turn(*item_set_preview);
}

// The angle lives in the preview's camera, and the step follows real time, not the frame count: 16
// ms add about 0.24 degrees, and a full turn takes 24 seconds. The camera must be set before
// draw(), and draw() must come before the texture is handed to the dialog picture, or the popup
// would show an older view.
void InfoSubMenuSecretItem::turn(PreviewObject& p)
{
    CameraView v{};
    p.get_camera_state(v);
    v.heading += static_cast<float>(game_sys.frame_real_time) * turn_per_ms;
    p.set_camera_state(v);
    p.draw();
    if (DialogObject* o = object_of(popup_picture))
        o->set_picture(0, p.get_texture());
}

void InfoSubMenuSecretItem::right_double_click_to_medals()
{
    if (input.double_click(right_button) != 0)
        set_unlock_mode(0);
}

// Checks run from the outermost to the innermost, and those that take the frame's input return. An
// active popup swallows everything but its OK click, so neither the list nor the mode buttons
// behind it react; Escape and the page buttons still do, as they are tested earlier.
void InfoSubMenuSecretItem::process()
{
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == key_escape) {
        // The key is consumed before closing, so that whatever reads this input later in the frame
        // does not act on it as well.
        input.ev_key = 0;
        input.ev_char = 0;
        hide();
        return;
    }
    for (int p = 0; p < page_count; ++p)
        if (clicked(page_buttons[p])) {
            select_page(static_cast<int8_t>(p), false);
            return;
        }
    if (current_page == 0) {
        full_satisfaction.process();
        return;
    }
    if (active(unlock_popup)) {
        if (clicked(popup_ok)) {
            unlock_popup_open = 0;
            right_double_click_to_medals();
        }
        return;
    }
    if (active(message_popup)) {
        if (clicked(message_ok)) {
            message_open = 0;
            right_double_click_to_medals();
        }
        return;
    }
    if (active(list_view)) {
        if (unlock_list)
            unlock_list->process();
        right_double_click_to_medals();
        return;
    }
    const int32_t balance = profile.balance();
    for (int i = 0; i < mode_buttons; ++i) {
        if (!clicked(info_buttons[i]))
            continue;
        const int mode = i + 1;
        bool allowed = false;
        const char* refusal = "NoMedals";
        // Modes 1 and 3 need a balance above 0; modes 2 and 4 need at least one unlocked entry to
        // show. With a balance of 0, button 1 gives the NoMedals message, yet button 2 still opens
        // the browser if unlock_count() is 1.
        switch (mode) {
        case 1:
        case 3:
            allowed = balance > 0;
            break;
        case 2:
            allowed = profile.unlock_count() > 0;
            refusal = "NoUnlockItem";
            break;
        default:
            allowed = profile.extra_unlock_count() > 0;
            refusal = "NoGRItem";
            break;
        }
        if (allowed)
            set_unlock_mode(static_cast<int8_t>(mode));
        else
            show_message(refusal);
        return;
    }
    right_double_click_to_medals();
}
