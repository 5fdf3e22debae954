/*
 * Shows a town's customer parties as rows of figures, beside the player's market share there and
 * the details of a selected party. Opening the menu resets the choices and fills the city box;
 * from then on update redraws shares, details and rows, while process only turns input into new
 * values of selected_town, party_filter and selected_customer. These three fields link the parts:
 * the city box and size buttons decide what is listed, and a row click picks the party. A customer
 * number is valid only within the selected town, so a change of town must also clear the selected
 * customer.
 */
#include "detail/i_infosubmenumarketresearch.h"

#include "dialog/DialogManager.h"
#include "dialog/DialogTextScroll.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en2d/DialogObject.h"
#include "firms/Customer.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "firms/Group.h"
#include "grounds/GroundTables.h"
#include "grounds/Town.h"
#include "ilib/Date.h"
#include "ilib/FormatText.h"
#include "ilib/TxtRes.h"
#include "tables/PersonTables.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr int32_t key_escape = 27;
constexpr const char* section = "ISM_06_01";

// The controls of the text table; 6 to 8 have none.
constexpr const char* text_names[InfoSubMenuMarketResearch::text_count] = {
    "InfoSubMenuMR_YourMarketShareTValue",
    "InfoSubMenuMR_CompMarketShareTValue",
    "InfoSubMenuMR_NotChosenT",
    "InfoSubMenuMR_HelpStaticT",
    "InfoSubMenuMR_ChosenYourDuzavT",
    "InfoSubMenuMR_ChosenYourDuzavNameT",
    nullptr,
    nullptr,
    nullptr,
    "InfoSubMenuMR_ChosenNoneDuzavT",
    "InfoSubMenuMR_PreferredRoomValueT",
    "InfoSubMenuMR_StayPeriodValueT",
    "InfoSubMenuMR_TripPurposeValueT01",
    "InfoSubMenuMR_TripPurposeValueT02",
    "InfoSubMenuMR_TripPurposeValueT03",
    "InfoSubMenuMR_FavouriteActValueT01",
    "InfoSubMenuMR_FavouriteActValueT02",
    "InfoSubMenuMR_FavouriteActValueT03",
    "InfoSubMenuMR_FavouriteActValueT04",
    "InfoSubMenuMR_ReasonT",
    "InfoSubMenuMR_ReasonValueT",
};
// Positions in the text table carry meaning: entries from 10 on are children of the detail group,
// the earlier ones of the text group. The refresh methods also hide and show fixed ranges of it,
// so a new entry in the middle would shift them all.
constexpr int32_t first_detail_text = 10;
constexpr int32_t reason_caption = 19, reason_text = 20;

// The first four are the male figures and the last four the female ones, both in the same order of
// position, so that a row can reach a woman's figure at 4 + position.
constexpr const char* figure_names[InfoSubMenuMR_CustomerListPanelRecord::figure_count] = {
    "InfoSubMenuMR_CustomerListPanelRecord_PositionA_Male01",
    "InfoSubMenuMR_CustomerListPanelRecord_PositionB_Male02",
    "InfoSubMenuMR_CustomerListPanelRecord_PositionC_Male03",
    "InfoSubMenuMR_CustomerListPanelRecord_PositionD_Male04",
    "InfoSubMenuMR_CustomerListPanelRecord_PositionA_Women01",
    "InfoSubMenuMR_CustomerListPanelRecord_PositionB_Women02",
    "InfoSubMenuMR_CustomerListPanelRecord_PositionC_Women03",
    "InfoSubMenuMR_CustomerListPanelRecord_PositionD_Women04",
};

// A child of the control by the name of the current layout.
uint32_t find_layout_in(uint32_t control, const char* plain)
{
    char name[96];
    return Menu::find_in(control, Menu::layout_name(plain, name, sizeof name));
}

const char* form(const char* key)
{
    // A missing form becomes an empty text, so that the formatting calls never receive a null
    // pointer from here.
    const char* t = Menu::section_text(section, key);
    return t ? t : "";
}

void show_text(uint32_t control, const char* text)
{
    Menu::show_control(control);
    Menu::set_control_text(control, text);
}

std::string date_of(int32_t day)
{
    const char* t =
        basic_texts.date_text(date.part(day, 'D'), date.part(day, 'M'), date.part(day, 'Y'));
    return t ? t : "";
}

// False for a row the table does not hold.
bool hobby_name(int32_t row, std::string& out)
{
    const HobbyRow* r = row >= 1 && row <= hobby_res.count ? hobby_res.row(row) : nullptr;
    if (!r)
        return false;
    out.assign(r->text, strnlen(r->text, sizeof r->text));
    return true;
}

void mark(uint32_t control, bool on)
{
    // This flag is the highlight the menu uses both for row backgrounds and for the size button in
    // force.
    if (DialogObject* o = Menu::object_of(control))
        o->set_option_flag1(on);
}

} // namespace

// ---- rows

bool InfoSubMenuMR_CustomerListPanelRecord::create(uint32_t parent)
{
    char name[96];
    if (!create_row_dialog(
            Menu::layout_name("InfoSubMenuMR_CustomerListPanelRecord", name, sizeof name), parent))
        return false;
    ListRecord::create(parent);
    background = find_layout_in(dialog, "InfoSubMenuMR_CustomerListPanelRecord_BG");
    // The figures are children of the background, so without it there is nothing to search and
    // their handles stay 0.
    if (background)
        for (int32_t i = 0; i < figure_count; ++i)
            figures[i] = find_layout_in(background, figure_names[i]);
    return true;
}

void InfoSubMenuMR_CustomerListPanelRecord::release()
{
    background = 0;
    std::fill(std::begin(figures), std::end(figures), 0u);
    ListRecord::release();
}

void InfoSubMenuMR_CustomerListPanelRecord::highlight_on()
{
    mark(background, true);
}

void InfoSubMenuMR_CustomerListPanelRecord::highlight_off()
{
    mark(background, false);
}

void InfoSubMenuMR_CustomerListPanelRecord::tick(void* context)
{
    if (!context)
        return;
    owner = static_cast<InfoSubMenuMarketResearch*>(context);
    // Each figure is looked up and set once: the list refills every row every frame.
    bool wanted[figure_count] = {};
    // Rows count from 0 and customer_at from 1, hence the + 1. A row past the end gets customer 0;
    // when no lead is found, all the figures end up hidden.
    const int32_t c = owner->customer_at(index + 1);
    const Customer* lead = owner->town_customer_of(c);
    // The row number is widened to 64 bits so that adding a customer number to it cannot overflow.
    const int64_t r = index;
    // Men take figures 0 to 3 and everyone else 4 to 7, so a woman at position 2 is figure 6. A
    // missing person or a position outside 0 to 3 marks nothing.
    auto place = [&](const Customer* person, int64_t position) {
        if (person && position >= 0 && position <= 3)
            wanted[person->sex == 'M' ? position : 4 + position] = true;
    };
    switch (lead ? lead->person_count() : 0) {
    case 1:
        // The place is derived from customer and row and not drawn at random, so the figure does
        // not jump between refills: customer 6 in row 3 gives 9 % 4 = 1 each time.
        place(lead, (c + r) % 4);
        break;
    case 2:
        // The lead stands at 0 or 1 and the companion at 2 or 3, so the two can never share a
        // position.
        place(lead, (c + r) % 2);
        place(lead->member(0), 2 + (int64_t{lead->member_number(0)} + r) % 2);
        break;
    case 3: {
        // Three people fill four positions with one left free. If c + r is 9 the gap is 1, and the
        // lead and two members stand at 0, 2 and 3. In the loop, k = -1 stands for the lead.
        const int64_t gap = (c + r) % 4;
        int64_t position = 0;
        for (int32_t k = -1; k < 2; ++k) {
            // The gap is stepped over before placing, so the last person reaches 3 at most.
            if (position == gap)
                ++position;
            place(k < 0 ? lead : lead->member(k), position++);
        }
        break;
    }
    case 4:
        // A party of four takes every position, so nothing has to be derived from customer or row.
        place(lead, 0);
        for (int32_t k = 0; k < 3; ++k)
            place(lead->member(k), k + 1);
        break;
    default:
        break;
    }
    // Texture set 0 marks a party that has a firm, booked or lodged in, and set 1 one that has
    // none or an empty row.
    const uint32_t set = lead && InfoSubMenuMarketResearch::chosen_firm(*lead) ? 0 : 1;
    for (int32_t i = 0; i < figure_count; ++i) {
        DialogObject* o = object_of(figures[i]);
        if (!o)
            continue;
        if (wanted[i]) {
            o->show();
            o->set_active_texture_set(set);
        } else {
            o->hide();
        }
    }
}

void InfoSubMenuMR_CustomerListPanelRecord::process()
{
    if (!is_visible() || !owner)
        return;
    const int32_t e = owner->customer_at(index + 1);
    DialogObject* bg = object_of(background);
    if (bg && bg->left_released()) {
        // The selection is shared through the owner, which is how the details in the text group
        // learn of the click.
        owner->selected_customer = e;
        highlight_on();
    }
    if (bg && bg->mouse_over())
        highlight_on();
    // Each row compares itself with the shared selection, so the row selected before goes dark in
    // its own pass without being told.
    if (owner->selected_customer != e)
        highlight_off();
}

// ---- the menu

InfoSubMenuMarketResearch::InfoSubMenuMarketResearch()
{
    InfoSubMenuMarketResearch::release();
}

InfoSubMenuMarketResearch::~InfoSubMenuMarketResearch()
{
    InfoSubMenuMarketResearch::release();
}

ListRecord* InfoSubMenuMarketResearch::make_customer_row(Menu&)
{
    return new InfoSubMenuMR_CustomerListPanelRecord();
}

ListRecord* InfoSubMenuMarketResearch::make_city_row(Menu&)
{
    auto* r = new ComboBoxRecord;
    r->set_dialog_name("InfoSubMenuMR_CityComboBoxRecord");
    r->set_user_data(combo_box_texts);
    r->on_click = row_click<InfoSubMenuMarketResearch, &InfoSubMenuMarketResearch::on_city_pick>;
    return r;
}

void InfoSubMenuMarketResearch::on_city_pick(int32_t item)
{
    // The town does not change here; process learns of the pick from the combo box and switches
    // the town there.
    city_combo.select(item);
}

bool InfoSubMenuMarketResearch::create(uint32_t parent)
{
    release();
    if (!create_layout_dialog("InfoSubMenuMarketResearch", parent))
        return false;
    // Controls are found from the outside in, because each group's handle is the parent for the
    // next search.
    page_group = find_layout_control("InfoSubMenuMarketResearchGroup");
    text_group = find_layout_in(page_group, "InfoSubMenuMarketResearchTextGroup");
    graph_group = find_layout_in(page_group, "InfoSubMenuMarketResearchGraphGroup");
    customer_detail_group = find_layout_in(text_group, "InfoSubMenuMR_CustomerDetailGroup");
    // Entries without a name are passed over and keep the handle 0 that release gave them.
    for (int32_t i = 0; i < text_count; ++i)
        if (text_names[i])
            texts[i] = find_layout_in(i < first_detail_text ? text_group : customer_detail_group,
                                      text_names[i]);
    city_combo_group = find_layout_in(text_group, "InfoSubMenuMR_CityComboBox");
    single_button = find_layout_in(graph_group, "InfoSubMenuMR_SingleB");
    double_button = find_layout_in(graph_group, "InfoSubMenuMR_DoubleB");
    group_button = find_layout_in(graph_group, "InfoSubMenuMR_GroupB");
    customer_panel_group = find_layout_in(graph_group, "InfoSubMenuMR_CustomerListPanelGroup");

    const uint32_t box = find_in(city_combo_group, "Std_ComboBoxStyle01Size07ComboBoxList");
    city_combo.init(make_city_row, box,
                    find_in(city_combo_group, "Std_ComboBoxStyle01Size07Button"),
                    find_in(city_combo_group, "Std_ComboBoxStyle01Size07ButtonText"),
                    find_in(box, "Std_ComboBoxStyle01Size07Window"),
                    find_in(box, "Std_ComboBoxStyle01Size07Slider"),
                    find_in(box, "Std_ComboBoxStyle01Size07ButtonUp"),
                    find_in(box, "Std_ComboBoxStyle01Size07ButtonDown"));
    city_list.clear();
    list.init(make_customer_row,
              find_layout_in(customer_panel_group, "InfoSubMenuMR_CustomerListPanelGroupWindow"),
              find_layout_in(customer_panel_group, "InfoSubMenuMR_CustomerListPanelGroupSlider"),
              find_layout_in(customer_panel_group, "InfoSubMenuMR_CustomerListPanelGroupUp"),
              find_layout_in(customer_panel_group, "InfoSubMenuMR_CustomerListPanelGroupDown"), 0,
              0, 0);
    customer_list.clear();
    return true;
}

// The chosen town, party filter and selected customer are not touched here; show resets them
// through select_page.
void InfoSubMenuMarketResearch::release()
{
    city_combo_group = text_group = graph_group = customer_panel_group = 0;
    customer_detail_group = single_button = double_button = group_button = page_group = 0;
    std::fill(std::begin(texts), std::end(texts), 0u);
    city_combo.clear();
    list.release();
    Menu::release();
    customer_list.clear();
    city_list.clear();
}

int32_t InfoSubMenuMarketResearch::city_at(int32_t n) const
{
    // Entries are numbered from 1 to match the combo box's items; 0 is the answer for a number
    // outside the list.
    return n >= 1 && static_cast<size_t>(n) <= city_list.size()
               ? city_list[static_cast<size_t>(n - 1)]
               : 0;
}

int32_t InfoSubMenuMarketResearch::customer_at(int32_t n) const
{
    return n >= 1 && static_cast<size_t>(n) <= customer_list.size()
               ? customer_list[static_cast<size_t>(n - 1)]
               : 0;
}

const Customer* InfoSubMenuMarketResearch::town_customer_of(int32_t n) const
{
    // The number is looked up in the town selected at this moment, so the same number means a
    // different party, or none, after a change of town.
    const Town* t = town_array.get(selected_town);
    return t ? t->customers.get(n) : nullptr;
}

const Firm* InfoSubMenuMarketResearch::chosen_firm(const Customer& c)
{
    // A booking takes precedence over the firm the party lodges in. Callers read null as a party
    // without a firm.
    return firm_list.get(c.booked_firm != 0 ? c.booked_firm : c.lodging_firm);
}

void InfoSubMenuMarketResearch::show()
{
    Menu::show();
    // The page is forced because current_page may still be 0 from the last opening; otherwise the
    // menu would come back with the old town, filter and selection.
    select_page(0, true);
}

void InfoSubMenuMarketResearch::select_page(int8_t page, bool force)
{
    // Only page 0 can be entered: any other number fills nothing and leaves current_page as it
    // was.
    if (page == 0 && (page != current_page || force)) {
        // The town has to be set before the calls below, as the shares, the city box and the
        // customer list all read it.
        selected_town = town_array.current;
        party_filter = 0;
        selected_customer = 0;
        refresh_shares();
        collect_cities();
        fill_city_combo();
        refill();
    }
    if (page == 0)
        current_page = page;
    // The group is shown or hidden only when its state differs from what the page asks for.
    if (DialogObject* g = object_of(page_group)) {
        if (current_page == 0 && !g->is_active())
            g->show();
        else if (current_page != 0 && g->is_active())
            g->hide();
    }
}

// Gives the smallest rectangle around the single button and the customer panel: 10,20 to 40,50 and
// 5,60 to 200,300 give 5,20 to 200,300. If either has no rectangle, the outputs are left
// untouched.
bool InfoSubMenuMarketResearch::get_anchor_rect(int32_t& x1, int32_t& y1, int32_t& x2,
                                                int32_t& y2) const
{
    int32_t a[4], b[4];
    if (!screen_rect(single_button, a[0], a[1], a[2], a[3]) ||
        !screen_rect(customer_panel_group, b[0], b[1], b[2], b[3]))
        return false;
    x1 = std::min(a[0], b[0]);
    y1 = std::min(a[1], b[1]);
    x2 = std::max(a[2], b[2]);
    y2 = std::max(a[3], b[3]);
    return true;
}

void InfoSubMenuMarketResearch::collect_cities()
{
    city_list.clear();
    // The highest town number comes first and empty numbers are skipped, so an item's place in the
    // box is not the town's number; city_at translates it.
    for (int32_t n = town_array.count(); n >= 1; --n)
        if (town_array.get(n))
            city_list.push_back(n);
    // The box is emptied here because fill_city_combo only adds items.
    city_combo.item_count = 0;
}

void InfoSubMenuMarketResearch::fill_city_combo()
{
    // Item 1 is chosen when the selected town is not in the list.
    int32_t chosen = 1;
    for (size_t i = 0; i < city_list.size(); ++i) {
        const Town* t = town_array.get(city_list[i]);
        const TownRecord* r = t && t->town_row >= 1 && t->town_row <= town_res.count
                                  ? town_res.row(t->town_row)
                                  : nullptr;
        std::string name;
        if (r)
            name.assign(r->display_name, strnlen(r->display_name, sizeof r->display_name));
        // A town without a table record still gets an item, with an empty name. Leaving it out
        // would shift the later items against city_list, and city_at would return the wrong town.
        city_combo.add_item(name.c_str());
        if (city_list[i] == selected_town)
            chosen = static_cast<int32_t>(i) + 1;
    }
    city_combo.tick(this);
    city_combo.select(chosen);
}

void InfoSubMenuMarketResearch::rebuild_customers()
{
    customer_list.clear();
    const Town* t = town_array.get(selected_town);
    if (!t)
        return;
    for (int32_t i = 1; i <= t->customers.count(); ++i) {
        const Customer* c = t->customers.get(i);
        // Someone who follows a lead customer is not listed, so a party appears once, under its
        // lead.
        if (!c || c->lead_customer())
            continue;
        const int32_t n = c->person_count();
        // Filter 0 takes single guests, 1 parties of two and 2 all larger ones, so a party of
        // three or of four comes under the same button.
        if ((party_filter == 0 && n == 1) || (party_filter == 1 && n == 2) ||
            (party_filter == 2 && n > 2))
            customer_list.push_back(i);
    }
}

void InfoSubMenuMarketResearch::refill()
{
    rebuild_customers();
    // The row count must be set from the rebuilt list before the tick, in which the rows ask for
    // their customers.
    list.set_row_count(static_cast<int32_t>(customer_list.size()));
    list.tick(this);
}

void InfoSubMenuMarketResearch::refresh_shares()
{
    // All three marks are cleared first, so that only the button of the present filter stays lit.
    mark(single_button, false);
    mark(double_button, false);
    mark(group_button, false);
    mark(party_filter == 0   ? single_button
         : party_filter == 1 ? double_button
                             : group_button,
         true);
    const Town* town = town_array.get(selected_town);
    if (!town)
        return;
    const float s = town->customer_share(group_list.player_group_number);
    show_text(texts[0], format_text(form("MarketShare"), s));
    // The competitors' share is what the player's leaves of 100, so a share of 37.5 gives 62.5.
    show_text(texts[1], format_text(form("MarketShare"), 100.0 - static_cast<double>(s)));
    // Everything that depends on the selection is hidden first, and the branches below show only
    // what applies. Entries 6 to 8 have no control and are passed with handle 0.
    for (int32_t i = 2; i <= 9; ++i)
        hide_control(texts[i]);
    // A party that left frees its slot: the details must not be read from it.
    if (selected_customer != 0 && !town->customers.get(selected_customer))
        selected_customer = 0;
    if (selected_customer == 0) {
        show_control(texts[2]);
        show_control(texts[3]);
    } else {
        const Customer* c = town->customers.get(selected_customer);
        const Firm* f = chosen_firm(*c);
        const int32_t persons = c->person_count();
        // Without a firm the wording depends on whether the party has refused one; the player's
        // own firm is named in a second text.
        if (!f) {
            show_text(texts[9],
                      format_text(form(c->has_refusal() ? "ChosenOther" : "ChosenNone"), persons));
        } else if (f->group == group_list.player_group_number) {
            show_text(texts[4], format_text(form("ChosenYour"), persons));
            show_control(texts[5]);
            // The buffer starts zeroed and is one longer than the name, so the copy ends in a zero
            // even if the name fills its whole slot.
            char name[Firm::name_size + 1] = {};
            std::memcpy(name, f->name, sizeof f->name);
            set_control_text(texts[5], format_text(form("DuzavName"), name));
        }
    }
    refresh_details();
}

void InfoSubMenuMarketResearch::refresh_details()
{
    const Customer* c = selected_customer != 0 ? town_customer_of(selected_customer) : nullptr;
    if (!c) {
        hide_control(customer_detail_group);
        return;
    }
    show_control(customer_detail_group);
    show_text(texts[10], format_text(form("Room"), c->room_class, c->party_type));
    // A first day of 0 means there are no dates to show; the text is emptied so that the previous
    // party's stay does not remain.
    if (c->first_day == 0) {
        show_text(texts[11], "");
    } else {
        const std::string from = date_of(c->first_day);
        // The second date is the day of departure: a stay from day 100 for 3 nights ends on day
        // 103.
        const std::string to = date_of(c->first_day + c->nights);
        show_text(texts[11], format_text(form("StayPeriodValue"), from.c_str(), to.c_str()));
    }
    // These are the three purposes followed by the four pastimes. They are hidden first because
    // this party may have fewer than the one shown before.
    for (int32_t i = 12; i <= 18; ++i)
        hide_control(texts[i]);
    // The counts are clamped before use, so an odd value in the customer cannot lead past the
    // arrays or the text controls.
    const int32_t purposes = std::clamp<int32_t>(c->reason_count, 0, 3);
    for (int32_t k = 0; k < purposes; ++k)
        show_text(texts[12 + k], format_text(form("TripPurposeValue"), c->reasons[k]));
    const int32_t hobbies = std::clamp<int32_t>(c->hobby_count, 0, Customer::max_hobbies);
    std::string hobby;
    // An unknown hobby leaves its own slot hidden and the others do not move up: if only k = 0 and
    // k = 2 are known, texts 15 and 17 are shown.
    for (int32_t k = 0; k < hobbies; ++k)
        if (hobby_name(c->hobbies[k], hobby))
            show_text(texts[15 + k], format_text(form("FavouriteActValue"), hobby.c_str()));

    std::string reasons;
    int32_t added = 0;
    // Reasons are gathered only for a party without a firm; for any other the text stays empty and
    // its controls are hidden.
    if (!chosen_firm(*c)) {
        for (int32_t k = 0; k < 8 && added < max_reasons; ++k) {
            if (c->refusals[k] == 0)
                continue;
            std::string line = format_text(form("ReasonValue"), k + 1);
            line += '\n';
            // Only whole lines are added. The first line that would exceed the text's size ends
            // the list and is not cut short.
            if (reasons.size() + line.size() > static_cast<size_t>(reason_text_size))
                break;
            reasons += line;
            ++added;
        }
    }
    // Caption and text appear together or not at all, so no caption stands above an empty field.
    for (int32_t i : {reason_caption, reason_text}) {
        if (added > 0)
            show_control(texts[i]);
        else
            hide_control(texts[i]);
    }
    DialogTextScroll* scroll = nullptr;
    // If the control belongs to a text scroll, the text must go through that scroll and be laid
    // out again; otherwise it is set directly. An empty text is written too, which removes the
    // reasons of the party shown before.
    if (dialog_manager.find_text_scroll(texts[reason_text], scroll)) {
        scroll->set_text(reasons.c_str());
        scroll->relayout();
    } else {
        set_control_text(texts[reason_text], reasons.c_str());
    }
}

void InfoSubMenuMarketResearch::update()
{
    if (!is_visible() || current_page != 0)
        return;
    // This comes first because it drops the selection of a party that has left, before the rows
    // are filled again.
    refresh_shares();
    city_combo.update();
    refill();
}

void InfoSubMenuMarketResearch::process()
{
    if (!is_visible())
        return;
    if (GameSys::current_key(input) == key_escape) {
        input.ev_key = 0;
        input.ev_char = 0;
        hide();
        return;
    }
    if (current_page != 0)
        return;
    if (const int32_t n = city_combo.process_choice(); n != 0) {
        const int32_t t = city_at(n);
        // Picking the town already shown keeps the filter and the selection.
        if (t != selected_town) {
            selected_town = t;
            party_filter = 0;
            selected_customer = 0;
            // The rows still belong to the former town until the next update, so their clicks must
            // not be handled in this call: a row would select a customer number that now means
            // someone else.
            return;
        }
    }
    // The order of the buttons gives the values of party_filter, 0 to 2, which rebuild_customers
    // relies on.
    const uint32_t filters[] = {single_button, double_button, group_button};
    for (int32_t k = 0; k < 3; ++k) {
        if (clicked(filters[k])) {
            party_filter = k;
            // The selected party may not fit the new size, so the selection is dropped, also when
            // the button of the present filter is clicked again.
            selected_customer = 0;
        }
    }
    list.process();
}
