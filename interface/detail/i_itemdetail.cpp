/*
 * Shows one placed item or one item set in a window whose tabs depend on the item's class.
 * set_item() or set_item_object() stores a number, show() fills the combo boxes and prepares some
 * classes, and from then on update() redraws the window while process() handles input; both look
 * the item up again from its number and pick the tab with tab_for(). The shared info texts and the
 * turning model preview are handled here, and the rest is passed on by tab kind. create() has to
 * come first, and it forgets any number set before it.
 */
#include "detail/i_itemdetail.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "en3d/Texture.h"
#include "flow/Tutorial.h"
#include "grounds/Pool.h"
#include "ilib/Date.h"
#include "ilib/FormatText.h"
#include "ilib/TxtRes.h"
#include "items/Item.h"
#include "items/ItemArray.h"
#include "items/ItemDef.h"
#include "items/ItemOutdoorFacility.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "menu/i_previewshow.h"
#include "rooms/Layout.h"
#include "rooms/Room.h"
#include "tables/DyeTables.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t key_escape = 27;
constexpr int32_t class_116_maintenance = 40;

// Entry i names the control kept in tabs[i], and the code reads tabs[] through the tab_ constants,
// so the names must stay in the order of those constants.
const char* const tab_names[ItemDetail::tab_count] = {"ItemDetailNormalInfoTab",
                                                      "ItemDetailSpecialInfoTab",
                                                      "ItemDetailFrontDeskTab",
                                                      "ItemDetailLightTab",
                                                      "ItemDetailPaintingTab",
                                                      "ItemDetailLiftDoorTab",
                                                      "ItemDetailLobbyDoorTab",
                                                      "ItemDetailTVTab",
                                                      "ItemDetailDyeTab",
                                                      "ItemDetailPerformanceTab",
                                                      "ItemDetailReceptionDeskTab",
                                                      "ItemDetailDiningTableTab",
                                                      "ItemDetailOutdoorFacilityInfoTab",
                                                      "ItemDetailOutdoorFacilityIncomeTab"};

// The tutorial pages on which the window opens while its switch is off.
struct TutorialGate
{
    int32_t chapter, page, item_class;
};
// The first row lets the window open for an item of class 20 on page 3 of chapter 3, and for no
// other class there.
constexpr TutorialGate tutorial_gates[] = {{3, 3, 20}, {5, 2, 40}, {9, 4, 84}, {9, 6, 66}};

// The dispatch by item class; a row whose condition fails gives the normal tab.
struct TabRow
{
    // tab_for() stops at the first row with the item's class, so a second row for the same class
    // would never be reached. A null condition means the class alone decides.
    int32_t item_class;
    ItemDetail::Kind kind;
    bool (*condition)(const Item& it, const ItemDef& d, bool for_input);
};

bool has_dye(const Item&, const ItemDef& d, bool)
{
    return d.has_flag(ItemDef::has_dye);
}
bool dye_170(const Item&, const ItemDef& d, bool)
{
    return d.has_flag(ItemDef::has_dye) && d.type_id == 170;
}
bool painting_type(const Item&, const ItemDef& d, bool)
{
    return d.type_id == '*' || d.type_id == '-';
}
bool tv_type(const Item&, const ItemDef& d, bool)
{
    return ItemRes::is_tv_type(d.type_id);
}
// For input the type alone is enough, while drawing also needs the desk to stand in a room whose
// layout is of kind 6. So update() and process() can get different kinds for the same desk.
bool reception_desk(const Item& it, const ItemDef& d, bool for_input)
{
    if (d.type_id != 144)
        return false;
    if (for_input)
        return true;
    const Layout* l = it.room_of() ? it.room_of()->layout_of() : nullptr;
    return l && l->kind == 6;
}

constexpr TabRow tab_rows[] = {
    {3, ItemDetail::kind_dye, has_dye},
    {61, ItemDetail::kind_dye, has_dye},
    {62, ItemDetail::kind_dye, has_dye},
    {63, ItemDetail::kind_dye, has_dye},
    {64, ItemDetail::kind_dye, has_dye},
    {49, ItemDetail::kind_dye, dye_170},
    {13, ItemDetail::kind_painting, painting_type},
    {14, ItemDetail::kind_dining, nullptr},
    {15, ItemDetail::kind_tv, tv_type},
    {20, ItemDetail::kind_front_desk, nullptr},
    {25, ItemDetail::kind_light, nullptr},
    {26, ItemDetail::kind_lobby_door, nullptr},
    {40, ItemDetail::kind_reception, reception_desk},
    {66, ItemDetail::kind_outdoor, nullptr},
    {84, ItemDetail::kind_outdoor, nullptr},
    {97, ItemDetail::kind_performance, nullptr},
};

using preview_show::item_height;

// Turns an amount into a 32-bit integer without undefined behaviour: casting NaN or an
// out-of-range double has no defined result in C++. 3e9 becomes 2147483647, NaN becomes 0, and
// 12.9 is cut to 12.
int32_t saturate(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

} // namespace

ItemDetail::ItemDetail() = default;

ItemDetail::~ItemDetail()
{
    ItemDetail::release();
}

// on_click is a lambda without captures, so the owner comes in as a void pointer and is cast back
// unchecked: the owner given to these rows must be the ItemDetail itself.
ListRecord* ItemDetail::make_role_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("ItemDetailFrontDeskFComboBoxR");
    r->set_user_data(combo_box_texts);
    r->on_click = [](void* owner, int32_t row) {
        static_cast<ItemDetail*>(owner)->role_box.select(row);
    };
    return r;
}

ListRecord* ItemDetail::make_dye_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("ItemDetailDyeComboBoxRecord");
    r->set_user_data(combo_box_texts);
    r->on_click = [](void* owner, int32_t row) {
        static_cast<ItemDetail*>(owner)->dye_box.select(row);
    };
    return r;
}

// Calls release() first, which also zeroes item and item_set, so the number to show has to be set
// after create().
bool ItemDetail::create(uint32_t parent)
{
    release();
    if (!create_dialog("ItemDetail", parent)) {
        release();
        return false;
    }
    model_show = find_in(dialog, "ItemDetail_ModelShow");
    pool_icon = find_in(dialog, "ItemDetail_Pool_Icon");
    center_button = find_in(dialog, "ItemDetailCenterButton");
    close_button = find_in(dialog, "ItemDetailCloseButton");
    // The tabs come before everything inside them: the lookups below and those of bind_tabs()
    // search under these handles.
    for (int i = 0; i < tab_count; ++i)
        tabs[i] = find_in(dialog, tab_names[i]);
    static const char* const info_names[2][5] = {
        {"ItemDetailNameText", "ItemDetailCostValueText", "ItemDetailMCostValueText",
         "ItemDetailPDateValueText", "ItemDetailCodeText"},
        {"ItemDetailSpecialInfoNameText", "ItemDetailSpecialInfoCostValueText",
         "ItemDetailSpecialInfoMCostValueText", "ItemDetailSpecialInfoPDateValueText",
         "ItemDetailSpecialInfoCodeText"}};
    for (int i = 0; i < 2; ++i) {
        // The two tabs carry the same five texts. i = 1 gives the special tab, which relies on
        // tab_special following directly on tab_normal.
        const uint32_t t = tabs[tab_normal + i];
        name_text[i] = find_in(t, info_names[i][0]);
        cost_text[i] = find_in(t, info_names[i][1]);
        maintenance_text[i] = find_in(t, info_names[i][2]);
        date_text[i] = find_in(t, info_names[i][3]);
        code_text[i] = find_in(t, info_names[i][4]);
    }
    bind_tabs();
    outdoor_tab = 0;
    return true;
}

// Finds the controls tab by tab, searching each name under its own tab or group rather than the
// whole dialog. Adding a control means a lookup here and a matching reset in release().
void ItemDetail::bind_tabs()
{
    // Front desk.
    const uint32_t desk = tabs[tab_front_desk];
    role_group = find_in(desk, "ItemDetailFrontDeskFComboBoxGroup");
    const uint32_t role_list = find_in(role_group, "ItemDetailFrontDeskFComboBox");
    role_box.init(make_role_row, role_list, find_in(role_group, "ItemDetailFrontDeskFComboBoxB"),
                  find_in(role_group, "ItemDetailFrontDeskFComboBoxBText"),
                  find_in(role_list, "ItemDetailFrontDeskFComboBoxWindow"), 0, 0, 0);
    minus_clerk = find_in(desk, "ItemDetailFrontDeskMinusClerkButton");
    add_clerk = find_in(desk, "ItemDetailFrontDeskAddClerkButton");
    clerk_text = find_in(desk, "ItemDetailFrontDeskClerkNumValueText");
    // Light.
    const uint32_t light = tabs[tab_light];
    const uint32_t bright = find_in(light, "ItemDetailLightBrightnessSliderGroup");
    const uint32_t radius = find_in(light, "ItemDetailLightRadiusSliderGroup");
    brightness_slider.init(find_in(bright, "ItemDetailLigthBrightnessCropGroup"),
                           find_in(bright, "ItemDetailLightBrightnessSlider"),
                           SliderControl::kind_horizontal, 20);
    radius_slider.init(find_in(radius, "ItemDetailLigthRadiusCropGroup"),
                       find_in(radius, "ItemDetailLightRadiusSlider"),
                       SliderControl::kind_horizontal, 20);
    light_vpos_minus = find_in(light, "ItemDetailLightVPosMinusB");
    light_vpos_add = find_in(light, "ItemDetailLightVPosAddB");
    light_vpos_text = find_in(light, "ItemDetailLightVPosText");
    // Painting and doors.
    const uint32_t painting = tabs[tab_painting];
    painting_vpos_minus = find_in(painting, "ItemDetailPaintingVPosMinusB");
    painting_vpos_add = find_in(painting, "ItemDetailPaintingVPosAddB");
    painting_prev = find_in(painting, "ItemDetailPaintingTexturePrevB");
    painting_next = find_in(painting, "ItemDetailPaintingTextureNextB");
    lift_door_prev = find_in(tabs[tab_lift_door], "ItemDetailLiftDoorTexturePrevB");
    lift_door_next = find_in(tabs[tab_lift_door], "ItemDetailLiftDoorTextureNextB");
    lobby_door_prev = find_in(tabs[tab_lobby_door], "ItemDetailLobbyDoorTexturePrevB");
    lobby_door_next = find_in(tabs[tab_lobby_door], "ItemDetailLobbyDoorTextureNextB");
    // TV and reception desk boxes, by service number.
    static const char* const box_names[8] = {"ItemDetailTVCableTVBox",
                                             "ItemDetailTVSatelliteTVBox",
                                             "ItemDetailTVVideoGameBox",
                                             "ItemDetailTVMovieDemandBox",
                                             "ItemDetailReceptionDeskCourierBox",
                                             "ItemDetailReceptionDeskInterpretationBox",
                                             "ItemDetailReceptionDeskSecretarialBox",
                                             "ItemDetailReceptionDeskPostalBox"};
    // Services 1 to 4 belong to the TV tab and 5 to 8 to the reception desk, each at index number
    // minus 1. The starting numbers 1 and 5 that run_tab_update() passes to update_services()
    // follow this split.
    for (int i = 0; i < 8; ++i)
        service_boxes[i] = find_in(tabs[i < 4 ? tab_tv : tab_reception], box_names[i]);
    // Dye.
    const uint32_t dye = tabs[tab_dye];
    dye_group = find_in(dye, "ItemDetailDyeComboBoxGroup");
    const uint32_t dye_list = find_in(dye_group, "Std_ComboBoxStyle01ComboBoxList");
    dye_box.init(make_dye_row, dye_list, find_in(dye_group, "Std_ComboBoxStyle01Button"),
                 find_in(dye_group, "Std_ComboBoxStyle01ButtonTexture"),
                 find_in(dye_list, "Std_ComboBoxStyle01Window"),
                 find_in(dye_list, "Std_ComboBoxStyle01Slider"),
                 find_in(dye_list, "Std_ComboBoxStyle01ButtonUp"),
                 find_in(dye_list, "Std_ComboBoxStyle01ButtonDown"));
    dye_apply_all = find_in(dye, "ItemDetailDyeApplyToAllButton");
    // Performance.
    const uint32_t perf = tabs[tab_performance];
    perf_change = find_in(perf, "ItemDetailPerformanceChangeB");
    perf_start_inc = find_in(perf, "ItemDetailPerformanceStartTimeIncB");
    perf_start_dec = find_in(perf, "ItemDetailPerformanceStartTimeDecB");
    perf_duration_inc = find_in(perf, "ItemDetailPerformanceDurationIncB");
    perf_duration_dec = find_in(perf, "ItemDetailPerformanceDurationDecB");
    perf_confirm = find_in(perf, "ItemDetailPerformanceConfirmB");
    perf_cancel = find_in(perf, "ItemDetailPerformanceCancelB");
    perf_type_text = find_in(perf, "ItemDetailPerformanceTypeValueT");
    perf_performer_text = find_in(perf, "ItemDetailPerformerValueT");
    perf_rate_text = find_in(perf, "ItemDetailPerformanceHourRateValueT");
    perf_start_text = find_in(perf, "ItemDetailPerformanceStartTimeValueT");
    perf_duration_text = find_in(perf, "ItemDetailPerformanceDurationValueT");
    perf_maintenance_text = find_in(perf, "ItemDetailPerformanceMCostValueText");
    const uint32_t stars = find_in(perf, "ItemDetailPerformanceTab_Text02");
    // One loop fills the three star arrays through this table: f = 1 and i = 2 look for the name
    // ending in Half03 and store it in stars_half[2].
    uint32_t* forms[3] = {stars_full, stars_half, stars_empty};
    const char* const form_names[3] = {"Full", "Half", "Blank"};
    for (int f = 0; f < 3; ++f)
        for (int i = 0; i < 5; ++i) {
            char name[80];
            std::snprintf(name, sizeof name,
                          "ItemDetailPerformanceTab_SverageServiceQuality_%s%02d", form_names[f],
                          i + 1);
            forms[f][i] = find_in(stars, name);
        }
    // Outdoor facility.
    const uint32_t info = tabs[tab_outdoor_info];
    outdoor_info_button = find_in(info, "ItemDetailOutdoorFacilityInfoButton");
    outdoor_income_button = find_in(info, "ItemDetailOutdoorFacilityIncomeButton");
    outdoor_rate_inc = find_in(info, "ItemDetailOutdoorFacilityInfoRateIncButton");
    outdoor_rate_dec = find_in(info, "ItemDetailOutdoorFacilityInfoRateDecButton");
    outdoor_rate_text = find_in(info, "ItemDetailOutdoorFacilityInfoRateValueText");
    outdoor_utilize_text = find_in(info, "ItemDetailOutdoorFacilityInfoUtilizeValueText");
    const uint32_t income = tabs[tab_outdoor_income];
    outdoor_back_button = find_in(income, "ItemDetailOutdoorFacilityInfoD1Button");
    outdoor_income_d2 = find_in(income, "ItemDetailOutdoorFacilityIncomeD2Button");
    outdoor_revenue_text = find_in(income, "ItemDetailOutdoorFacilityIncomeRevenueValueText");
    outdoor_expense_text = find_in(income, "ItemDetailOutdoorFacilityIncomeExpenseValueText");
    outdoor_profit_text = find_in(income, "ItemDetailOutdoorFacilityIncomeProfitValueText");
    // Dining table.
    const uint32_t dining = tabs[tab_dining];
    dining_maintenance_text = find_in(dining, "ItemDetailDiningTableMCostValueText");
    amenity_cost_label = find_in(dining, "ItemDetailDiningTableAmenityCostText");
    amenity_cost_text = find_in(dining, "ItemDetailDiningTableAmenityCostValueText");
    decoration_face = find_in(dining, "ItemDetailDiningTableItemSelectionItemNameText");
    decoration_preview = find_in(dining, "ItemDetailDiningTableItemSelectionPreview");
    decoration_dec = find_in(dining, "ItemDetailDiningTableItemSelectionDecButton");
    decoration_inc = find_in(dining, "ItemDetailDiningTableItemSelectionIncButton");
    decoration_group = find_in(dining, "ItemDetailDiningTableItemSelectionScrollList");
    decoration_list.init(
        make_decoration_row, find_in(decoration_group, "ItemDetailDiningTableItemSelectionWindow"),
        find_in(decoration_group, "ItemDetailDiningTableItemSelectionSlider"),
        find_in(decoration_group, "ItemDetailDiningTableItemSelectionButtonUp"),
        find_in(decoration_group, "ItemDetailDiningTableItemSelectionButtonDown"), 0, 0, 0);
    decoration_list.set_style(16);
    option_face = find_in(dining, "ItemDetailDiningTableApplyOptionText");
    option_dec = find_in(dining, "ItemDetailDiningTableApplyOptionDecButton");
    option_inc = find_in(dining, "ItemDetailDiningTableApplyOptionIncButton");
    option_group = find_in(dining, "ItemDetailDiningTableApplyOptionScrollList");
    option_list.init(make_option_row,
                     find_in(option_group, "ItemDetailDiningTableApplyOptionWindow"),
                     find_in(option_group, "ItemDetailDiningTableApplyOptionSlider"),
                     find_in(option_group, "ItemDetailDiningTableApplyOptionButtonUp"),
                     find_in(option_group, "ItemDetailDiningTableApplyOptionButtonDown"), 0, 0, 0);
    option_list.set_style(17);
    dining_confirm = find_in(dining, "ItemDetailDiningTableConfirmButton");
}

// Brings the window back to its state before create(). The handles go to 0 so that none outlives
// the dialog it was found in, and the two numbers go too, so that no item stays chosen.
void ItemDetail::release()
{
    item_preview.reset();
    set_preview.reset();
    model_show = pool_icon = center_button = close_button = 0;
    std::fill(std::begin(tabs), std::end(tabs), 0u);
    for (int i = 0; i < 2; ++i)
        name_text[i] = cost_text[i] = maintenance_text[i] = date_text[i] = code_text[i] = 0;
    role_group = minus_clerk = add_clerk = clerk_text = 0;
    light_vpos_minus = light_vpos_add = light_vpos_text = 0;
    painting_vpos_minus = painting_vpos_add = painting_prev = painting_next = 0;
    lift_door_prev = lift_door_next = lobby_door_prev = lobby_door_next = 0;
    std::fill(std::begin(service_boxes), std::end(service_boxes), 0u);
    dye_group = dye_apply_all = 0;
    perf_change = perf_start_inc = perf_start_dec = perf_duration_inc = perf_duration_dec = 0;
    perf_confirm = perf_cancel = 0;
    perf_type_text = perf_performer_text = perf_rate_text = perf_start_text = 0;
    perf_duration_text = perf_maintenance_text = 0;
    for (int i = 0; i < 5; ++i)
        stars_full[i] = stars_half[i] = stars_empty[i] = 0;
    outdoor_info_button = outdoor_income_button = outdoor_rate_inc = outdoor_rate_dec = 0;
    outdoor_rate_text = outdoor_utilize_text = 0;
    outdoor_back_button = outdoor_income_d2 = outdoor_revenue_text = outdoor_expense_text = 0;
    outdoor_profit_text = 0;
    dining_maintenance_text = amenity_cost_label = amenity_cost_text = decoration_face = 0;
    decoration_preview = decoration_dec = decoration_inc = decoration_group = 0;
    option_face = option_dec = option_inc = option_group = dining_confirm = 0;
    item = item_set = 0;
    role_box.clear();
    dye_box.clear();
    decoration_list.release();
    option_list.release();
    popup.release();
    Menu::release();
}

// Choosing an item clears the set and the other way round. current_item() and write_info() look at
// the set number first, so a leftover one would hide the new item.
void ItemDetail::set_item(int32_t n)
{
    item = n;
    item_set = 0;
}

void ItemDetail::set_item_object(int32_t n)
{
    item_set = n;
    item = 0;
}

// A set is represented by its first member, which then decides the tab. The result is null when no
// number is set or the lookup finds nothing, so callers must test it, and it should not be kept
// across frames: the methods here look it up again each time.
Item* ItemDetail::current_item() const
{
    if (const ItemSet* s = item_set ? item_set_array.get(item_set) : nullptr)
        return item_array.get(s->items[0]);
    return item ? item_array.get(item) : nullptr;
}

// Takes the first table row with the item's class and does not go on to a later one. A class-15
// item whose type is no TV type fails tv_type and gets the normal tab; so does a class with no
// row, and an item without a definition.
ItemDetail::Kind ItemDetail::tab_for(const Item& it, bool for_input)
{
    const ItemDef* d = it.def();
    if (!d)
        return kind_normal;
    for (const TabRow& r : tab_rows) {
        if (r.item_class != d->class_id)
            continue;
        if (r.condition && !r.condition(it, *d, for_input))
            return kind_normal;
        // A class-25 item that is no light shows nothing at all.
        if (r.kind == kind_light && !item_res.is_light_type(d->type_id))
            return kind_none;
        return r.kind;
    }
    return kind_normal;
}

float ItemDetail::item_distance(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    if (!d)
        return 0.0f;
    if (d->camera_zoom != 0.0f)
        return d->camera_zoom;
    return preview_show::item_reach(def);
}

float ItemDetail::set_distance(int32_t set)
{
    return 0.9f * preview_show::set_reach(set);
}

// True for a click and also while an active button is held long, so a step button can repeat
// without new clicks.
bool ItemDetail::stepped(uint32_t control)
{
    if (clicked(control))
        return true;
    DialogObject* o = object_of(control);
    return o && o->is_active() && o->left_held_long();
}

void ItemDetail::set_enabled(uint32_t control, bool on)
{
    if (DialogObject* o = object_of(control))
        o->set_enabled_flag(on);
}

// Cents are cut off and the amount is limited to the 32-bit range before it is formatted. The text
// is written to a slot from text_ring_slot(), at most 64 bytes with the terminator, so hand it to
// a control soon and do not store the pointer.
const char* ItemDetail::money_text(double value)
{
    char* out = text_ring_slot();
    std::snprintf(out, 64, "$%s", format_int_text(saturate(value), 1));
    return out;
}

// Opens the window and loads what later frames build on. While a tutorial page is open and its
// switch is off, the call may return before Menu::show(), and the window is then not opened.
void ItemDetail::show()
{
    if (tutorial.page_open() && !tutorial.bytes.allow_item_detail) {
        // A chosen set, or an item that is not found, counts as class -1, which no gate lists, so
        // the window is refused then.
        const Item* it = item_set == 0 && item ? item_array.get(item) : nullptr;
        const int32_t cls = it && it->def() ? it->def()->class_id : -1;
        bool open = false;
        for (const TutorialGate& g : tutorial_gates)
            open |=
                g.chapter == tutorial.chapter() && g.page == tutorial.step && g.item_class == cls;
        if (!open)
            return;
    }
    Menu::show();
    // Refilled, not cleared: a cleared box forgets its controls.
    role_box.item_count = 0;
    // The order of the keys is the order of the rows. A missing text still adds an empty row,
    // since skipping it would move the later roles up by one.
    for (const char* key : {"Reception", "Cashier", "Information", "Concierge"}) {
        const char* t = section_text("ITEMDETL", key);
        role_box.add_item(t ? t : "");
    }
    role_box.tick(this);
    dye_box.item_count = 0;
    const char* none = section_text("ITEMDETL", "NoDye");
    dye_box.add_item(none ? none : "");
    // Colours count from 1 and the no-dye entry is already in front, so colour 3 becomes the
    // fourth row.
    for (int32_t n = 1; n <= dye_color_res.count; ++n) {
        const char* t = dye_color_res.text(n);
        dye_box.add_item(t ? t : "");
    }
    dye_box.tick(this);
    Item* it = current_item();
    if (!it || !it->def())
        return;
    // These classes have values to prepare once per opening, not in each frame. The light case
    // repeats the type test of tab_for(), as a class-25 item of another type gets no light tab.
    switch (it->def()->class_id) {
    case 25:
        if (item_res.is_light_type(it->def()->type_id))
            prepare_light(*it);
        break;
    case 14:
        prepare_dining(*it);
        break;
    case 97:
        prepare_performance(*it);
        break;
    default:
        break;
    }
}

// Brings the whole window in line with the current item at each call while it is visible. If
// neither the set nor the item can be found any more, the window closes itself.
void ItemDetail::update()
{
    if (!is_visible())
        return;
    const ItemSet* set = item_set ? item_set_array.get(item_set) : nullptr;
    Item* it = current_item();
    if (!set && !(item && item_array.get(item))) {
        hide();
        return;
    }
    write_info();
    // All tabs are hidden first and the right ones shown again by run_tab_update(), so no tab of a
    // previous item can remain.
    for (uint32_t t : tabs)
        hide_control(t);
    update_preview(it);
    // A set whose first member is missing still gets its preview, but no tab.
    if (it)
        run_tab_update(*it, tab_for(*it, false));
    popup.update();
    turn_preview();
}

// Works out name, price, upkeep and date once and writes them into both info tabs, whichever is
// shown afterwards. A set has no price of its own here: its members' figures are added up.
void ItemDetail::write_info()
{
    const ItemSet* set = item_set ? item_set_array.get(item_set) : nullptr;
    const Item* it = current_item();
    const char* name = "";
    double price = 0.0, upkeep = 0.0;
    if (set) {
        name = item_set_res.type_name(set->def_number);
        if (const ItemSetRow* r = item_set_res.row(set->def_number)) {
            for (int32_t i = 0; i < r->members_held(); ++i) {
                const ItemDef* d = item_res.row(r->members[i].def);
                if (!d)
                    continue;
                price += d->cost;
                upkeep += d->maintenance;
                // A class-14 member brings in the decorations on it: a table at 500 with two
                // decorations at 20 adds 540 to the price. They are read from the placed item, not
                // from the definition, so without a placed item they are left out.
                if (d->class_id != 14 || !it)
                    continue;
                // The decorations a table carries count with it.
                for (int32_t p = 1; p <= it->pickable_count; ++p)
                    if (const ItemDef* deco = item_res.row(it->itempick_code(p))) {
                        price += deco->cost;
                        upkeep += deco->maintenance;
                    }
            }
        }
    } else if (it && it->def()) {
        const ItemDef* d = it->def();
        name = d->display_name();
        price = d->cost;
        upkeep = d->maintenance;
        // For class 66 the upkeep comes from the pool, not from the item's definition, and is 0
        // when the facility has no pool.
        if (d->class_id == 66) {
            const auto* f = dynamic_cast<const ItemOutdoorFacility*>(it);
            const Pool* p = f ? f->pool() : nullptr;
            upkeep = p ? p->upkeep : 0;
        } else if (d->class_id == 116) {
            upkeep = class_116_maintenance;
        }
    }
    char when[64] = "";
    if (it) {
        const int32_t day = it->creation_day;
        const int32_t month = date.part(day, 'M');
        // date_word() is asked for months from 1 up; otherwise the word stays empty. The whole
        // date stays empty if no item is found.
        const char* word = month >= 1 ? basic_texts.date_word(month, 0) : nullptr;
        std::snprintf(when, sizeof when, "%d %s, %d", date.part(day, 'D'), word ? word : "",
                      date.part(day, 'Y'));
    }
    const char* price_text = money_text(price);
    const char* upkeep_text = money_text(upkeep);
    for (int i = 0; i < 2; ++i) {
        set_control_text(name_text[i], name ? name : "");
        set_control_text(cost_text[i], price_text);
        set_control_text(maintenance_text[i], upkeep_text);
        set_control_text(date_text[i], when);
    }
    set_control_text(dining_maintenance_text, upkeep_text);
}

// Keeps at most one preview, of the set or of the item, and rebuilds it when the definition number
// changes. The starting camera is set at building time alone, so the turning done by
// turn_preview() is not undone in the next frame.
void ItemDetail::update_preview(Item* shown)
{
    const ItemSet* set = item_set ? item_set_array.get(item_set) : nullptr;
    int32_t r[4];
    if (set) {
        item_preview.reset();
        if (set_preview && set_preview->item_set != set->def_number)
            set_preview.reset();
        show_control(model_show);
        hide_control(pool_icon);
        if (!set_preview && item_set_res.row(set->def_number) &&
            preview_show::rect(model_show, r)) {
            set_preview = std::make_unique<PreviewObjectItemSet>();
            set_preview->setup(r[0], r[1], r[2], r[3], set->def_number);
            CameraView v{};
            set_preview->get_camera_state(v);
            const ItemSetMember* first = item_set_res.row(set->def_number)->member(0);
            v.focus.z = first ? item_height(first->def) / 2.0f : 0.0f;
            v.distance = set_distance(set->def_number);
            v.heading = set_yaw;
            v.pitch = pitch;
            set_preview->set_camera_state(v);
        }
        return;
    }
    set_preview.reset();
    const ItemDef* d = shown ? shown->def() : nullptr;
    // The order of the test matters: a null d also covers a null shown, which the second half
    // reads.
    if (item_preview && (!d || item_preview->first_type != shown->def_number))
        item_preview.reset();
    if (d && d->class_id == 66) {
        hide_control(model_show);
        show_control(pool_icon);
        return;
    }
    show_control(model_show);
    hide_control(pool_icon);
    if (!item_preview && d && preview_show::rect(model_show, r)) {
        item_preview = std::make_unique<PreviewObjectItem>();
        item_preview->setup(r[0], r[1], r[2], r[3], shown->def_number, false);
        CameraView v{};
        item_preview->get_camera_state(v);
        const ItemTypeRow* t = item_res.type_row(d->type_id);
        // Placement 'C' is viewed from below: with box[5] at 2.4 the focus is at -1.2 and the
        // pitch is negated, otherwise the focus is at 1.2 and the pitch is used as it is.
        const bool below = t && t->placement == 'C';
        v.heading = item_yaw;
        v.pitch = below ? -pitch : pitch;
        v.focus.z = (below ? -d->box[5] : d->box[5]) / 2.0f;
        v.distance = item_distance(shown->def_number);
        item_preview->set_camera_state(v);
    }
}

void ItemDetail::turn_preview()
{
    PreviewObject* p = item_preview ? static_cast<PreviewObject*>(item_preview.get())
                                    : static_cast<PreviewObject*>(set_preview.get());
    if (!p)
        return;
    CameraView v{};
    p->get_camera_state(v);
    // Scaled by the real time of the frame, so the speed does not depend on the frame rate. The
    // new angle is stored before draw(), and the texture is handed over after it, so the picture
    // shows this frame's view.
    v.heading += static_cast<float>(game_sys.frame_real_time) * turn_per_ms;
    p->set_camera_state(v);
    p->draw();
    if (DialogObject* o = object_of(model_show))
        o->set_picture(0, p->get_texture());
}

// Expects all tabs to be hidden already and shows those of the kind. For dye the special info tab
// appears here and the dye tab is left to update_dye(); dining, outdoor and performance get no tab
// here, so showing one is up to their update methods.
void ItemDetail::run_tab_update(Item& it, Kind k)
{
    const auto special = [this](int tab) {
        show_control(tabs[tab_special]);
        show_control(tabs[tab]);
    };
    switch (k) {
    case kind_none:
        break;
    case kind_normal:
        show_control(tabs[tab_normal]);
        break;
    case kind_dye:
        show_control(tabs[tab_special]);
        update_dye(it);
        break;
    case kind_painting:
        special(tab_painting);
        update_painting(it);
        break;
    case kind_dining:
        update_dining(it);
        break;
    case kind_tv:
        special(tab_tv);
        update_services(it, 1);
        break;
    case kind_front_desk:
        special(tab_front_desk);
        update_front_desk(it);
        break;
    case kind_light:
        special(tab_light);
        update_light(it);
        break;
    case kind_lobby_door:
        special(tab_lobby_door);
        update_lobby_door(it);
        break;
    case kind_reception:
        special(tab_reception);
        update_services(it, 5);
        break;
    case kind_outdoor:
        update_outdoor(it);
        break;
    case kind_performance:
        update_performance(it);
        break;
    }
}

// The input counterpart of run_tab_update(); a new kind with controls needs a case in both. The
// reception desk goes through its own method here, while its drawing shares update_services() with
// the TV.
void ItemDetail::run_tab_input(Item& it, Kind k)
{
    switch (k) {
    case kind_dye:
        process_dye(it);
        break;
    case kind_painting:
        process_painting(it);
        break;
    case kind_dining:
        process_dining(it);
        break;
    case kind_tv:
        process_services(it, 1);
        break;
    case kind_front_desk:
        process_front_desk(it);
        break;
    case kind_light:
        process_light(it);
        break;
    case kind_lobby_door:
        process_lobby_door(it);
        break;
    case kind_reception:
        process_reception(it);
        break;
    case kind_outdoor:
        process_outdoor(it);
        break;
    case kind_performance:
        process_performance(it);
        break;
    case kind_none:
    case kind_normal:
        break;
    }
}

// Window buttons come first, then the tab, then Escape. Centring the view does not return, so the
// tab still sees the same frame's input; closing returns at once.
void ItemDetail::process()
{
    if (!is_visible())
        return;
    if (clicked(center_button)) {
        if (const Item* it = current_item())
            world_view.focus_item(it->number);
    } else if (clicked(close_button)) {
        hide();
        item = 0;
        return;
    }
    Item* it = current_item();
    if (!it)
        return;
    // Asks with for_input set, which drops the room test for the reception desk. The item pointer
    // is not used after this call, so nothing below depends on the item still being there once a
    // tab has handled its input.
    run_tab_input(*it, tab_for(*it, true));
    if (GameSys::current_key(input) == key_escape) {
        input.ev_char = 0;
        hide();
        item = 0;
    }
}
