/*
 * Sells free town plots through a box for one plot and a scrolling list of them. Both screens keep
 * a land and plot number and pass them through hand_to_editor to the one editor in
 * view_input.land_edit, so the plot handed over last is the one its cursor works on. The cursor's
 * can_place() decides what is shown: update compares its answer with cannot_afford and calls
 * refresh when it changes. A confirm click asks can_place() again, calls place(0) on the cursor,
 * then clears the selection, which asks the editor for its empty tool.
 */
#include "menu/i_buyland.h"

#include "build/CObjectAddPlace.h"
#include "build/LandEdit.h"
#include "dialog/DialogManager.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "en3d/Camera.h"
#include "firms/Group.h"
#include "grounds/GroundTables.h"
#include "grounds/Land.h"
#include "grounds/Place.h"
#include "grounds/Town.h"
#include "ilib/FormatText.h"
#include "world/CamMan.h"
#include "world/ViewInput.h"
#include "world/WorldView.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace land_menus {

int32_t whole_units(float amount)
{
    // No comparison holds for NaN, so the clamp below could not bring it into range, and
    // converting NaN to an integer is undefined.
    if (std::isnan(amount))
        return 0;
    // INT32_MAX itself would round up to 2^31 as a float and no longer fit. With this bound 3e9
    // gives 2147483520, while -3.7 simply loses its fraction and gives -3.
    constexpr float top = 2147483520.0f; // the largest float below 2^31
    return static_cast<int32_t>(std::clamp(amount, -top, top));
}

const char* section_format(const char* section, const char* key, std::initializer_list<FmtArg> args)
{
    const char* f = Menu::section_text(section, key);
    if (!f)
        return "";
    return format_text_a(f, FmtArgs{args.begin(), static_cast<int32_t>(args.size())});
}

void set_text_look(uint32_t control, uint32_t set)
{
    DialogText* t = nullptr;
    if (dialog_manager.find_text(control, t))
        t->set_active_set(set);
}

void show_if(uint32_t control, bool shown)
{
    if (shown)
        Menu::show_control(control);
    else
        Menu::hide_control(control);
}

} // namespace land_menus

namespace {

using land_menus::set_text_look;
using land_menus::show_if;

constexpr uint32_t style_bit1 = 0x1;

LandEdit* land_edit()
{
    return view_input.land_edit;
}

// Null stands for no editor, no cursor or a cursor of another class, so callers need a single
// test.
CObjectAddPlace* plot_cursor(LandEdit* e)
{
    return e ? dynamic_cast<CObjectAddPlace*>(e->cursor) : nullptr;
}

const char* buyland_text(const char* key, std::initializer_list<FmtArg> args)
{
    return land_menus::section_format("BUYLAND", key, args);
}

// The plot handed to the editor's plot tool (both numbers set), or the
// editor back to no tool; the place returned when the tool took the plot.
Place* hand_to_editor(int32_t land_number, int32_t plot_number)
{
    LandEdit* e = land_edit();
    if (!e)
        return nullptr;
    if (land_number == 0 || plot_number == 0) {
        if (e->tool_valid(LandEdit::tool_none))
            e->set_tool(LandEdit::tool_none);
        return nullptr;
    }
    const Land* l = land_list.get(land_number);
    Place* p = l ? place_list.get(l->place) : nullptr;
    // A land without a place is passed on as 0. The null returned below then tells select_plot to
    // leave the camera where it is.
    e->select_place(p ? p->number : 0);
    if (!p || !e->tool_valid(LandEdit::tool_add_place)) {
        e->clear_place();
        return nullptr;
    }
    e->set_tool(LandEdit::tool_add_place);
    // The cursor is fetched after set_tool, not before, so that it is the one in use with the new
    // tool. If it is of another class it stays untouched, but the place is still returned.
    if (CObjectAddPlace* c = plot_cursor(e)) {
        c->setup(p->number, plot_number);
        c->height = p->position_of().z;
    }
    return p;
}

// Gives 1 when can_place() refuses and also when there is no plot cursor at all, so the flag means
// "cannot be placed now" rather than only a lack of cash.
int32_t cannot_afford_now()
{
    CObjectAddPlace* c = plot_cursor(land_edit());
    return c && c->can_place() ? 0 : 1;
}

// The editor still works on tool 1 over an existing place.
bool plot_tool_active()
{
    const LandEdit* e = land_edit();
    return e && e->tool == LandEdit::tool_add_place && place_list.get(e->place);
}

// Confirm, cancel and the buy question against the second confirm and the
// no-cash notice.
void show_buy_state(const uint32_t (&buttons)[10], uint32_t question, uint32_t notice,
                    int32_t cannot_afford)
{
    const bool buy = cannot_afford == 0;
    show_if(buttons[0], buy);
    show_if(buttons[1], buy);
    show_if(question, buy);
    show_if(buttons[2], !buy);
    show_if(notice, !buy);
}

} // namespace

bool plot_figures(const Land* l, int32_t plot_number, PlotFigures& out)
{
    out = PlotFigures{};
    // A plot record without a cell has no rectangle to show or price.
    if (!l || !l->plot_extent(plot_number, out.width, out.depth))
        return false;
    // Multiplied in 64 bits and then capped: 10 by 8 cells at 500 each give 40000, while 100 by
    // 100 at 300000 would be 3000000000 and comes out as 2147483647.
    const int64_t price = int64_t{out.width} * out.depth * l->price_per_cell();
    out.price = static_cast<int32_t>(std::min<int64_t>(price, std::numeric_limits<int32_t>::max()));
    return true;
}

// Without a player group the cash shown is 0.
int32_t player_cash_shown()
{
    const Group* g = group_list.get(group_list.player_group_number);
    return g ? land_menus::whole_units(g->cash) : 0;
}

// ---- the confirmation box

BuyLandMenu::BuyLandMenu() = default;

// Releases the base only; unlike BuyLandMenu::release it does not touch the land editor.
BuyLandMenu::~BuyLandMenu()
{
    Menu::release();
}

// Releasing first lets create run again on a box already made. That also drops the plot in hand,
// since release goes through set_land(0, 0).
bool BuyLandMenu::create(uint32_t parent)
{
    release();
    if (!create_dialog("BuyLandMenu", parent)) {
        release();
        return false;
    }
    const char* button_names[] = {"BuyLandMenuConfirmButton", "BuyLandMenuCancelButton",
                                  "BuyLandMenuConfirmButton2"};
    for (int i = 0; i < 3; ++i)
        buttons[i] = find_in(dialog, button_names[i]);
    const char* text_names[] = {"BuyLandMenuLandSizeText", "BuyLandMenuLandPriceText",
                                "BuyLandMenuYourCashText", "BuyLandMenuIsBuyText",
                                "BuyLandMenuNoCashText"};
    for (int i = 0; i < 5; ++i)
        texts[i] = find_in(dialog, text_names[i]);
    return true;
}

void BuyLandMenu::release()
{
    for (uint32_t& b : buttons)
        b = 0;
    for (uint32_t& t : texts)
        t = 0;
    // Hands (0, 0) to the editor, so releasing the box also asks for the empty tool, and refresh
    // hides the box. This runs before the base gives up its dialog.
    set_land(0, 0);
    Menu::release();
}

void BuyLandMenu::clear()
{
    set_land(0, 0);
    // set_land has just computed the flag with nothing selected, which gives 1 when no plot cursor
    // is left, so it is put back to 0.
    cannot_afford = 0;
    refresh();
}

// The order matters: the editor must hold the new plot before cannot_afford_now asks its cursor,
// and refresh needs the resulting flag. It never calls show(); a plot of 0 hides the box.
void BuyLandMenu::set_land(int32_t land_number, int32_t plot_number)
{
    land = land_number;
    plot = plot_number;
    hand_to_editor(land, plot);
    cannot_afford = cannot_afford_now();
    refresh();
}

void BuyLandMenu::update()
{
    if (!is_visible())
        return;
    // The editor can leave the plot tool without this box being told, so the box closes itself
    // once its plot is no longer being worked on.
    if (!plot_tool_active()) {
        hide();
        return;
    }
    const int32_t now = cannot_afford_now();
    if (now != cannot_afford) {
        cannot_afford = now;
        refresh();
    }
}

void BuyLandMenu::process()
{
    if (!is_visible())
        return;
    if (clicked(buttons[0])) {
        CObjectAddPlace* c = plot_cursor(land_edit());
        // Asked afresh because cannot_afford dates from the last update. On a refusal nothing
        // happens and the box stays open.
        if (c && c->can_place()) {
            c->place(0);
            clear();
            hide();
        }
    } else if (clicked(buttons[1]) || clicked(buttons[2])) {
        // The second confirm belongs to the notice shown when buying is refused, so it only
        // dismisses the box.
        clear();
        hide();
    }
}

void BuyLandMenu::refresh()
{
    PlotFigures f;
    if (land == 0 || plot == 0) {
        hide();
        return;
    }
    plot_figures(land_list.get(land), plot, f);
    set_control_text(texts[0], buyland_text("LandSize", {f.width, f.depth}));
    set_control_text(texts[1], buyland_text("LandPrice", {f.price}));
    set_control_text(texts[2], buyland_text("YourCash", {player_cash_shown()}));
    show_buy_state(buttons, texts[3], texts[4], cannot_afford);
}

// ---- the list's rows

bool BuyLandListPanelRecord::create(uint32_t parent)
{
    if (!create_row_dialog("BuyLandListPanelRecord", parent))
        return false;
    ListRecord::create(parent);
    texts[0] = find_in(dialog, "BuyLandListPanelLandNameText");
    texts[1] = find_in(dialog, "BuyLandListPanelLandSizeText");
    texts[2] = find_in(dialog, "BuyLandListPanelLandPriceText");
    return true;
}

void BuyLandListPanelRecord::release()
{
    for (uint32_t& t : texts)
        t = 0;
    land = plot = 0;
    ListRecord::release();
}

// The context is the BuyLandList that fill passes to list.tick. Until it arrives process ignores
// the mouse.
void BuyLandListPanelRecord::tick(void* context)
{
    if (context)
        owner = static_cast<BuyLandList*>(context);
}

void BuyLandListPanelRecord::set_plot(int32_t land_number, int32_t plot_number)
{
    land = land_number;
    plot = plot_number;
    refresh();
}

// A row without a valid plot hides its texts, so they are shown again explicitly once it gets one.
void BuyLandListPanelRecord::refresh()
{
    PlotFigures f;
    const Land* l = land_list.get(land);
    if (land == 0 || plot == 0 || !l) {
        for (int i = 0; i < 3; ++i)
            hide_control(texts[i]);
        return;
    }
    plot_figures(land_list.get(land), plot, f);
    set_control_text(texts[0], land_res.display_name(l->land_row));
    set_control_text(texts[1], buyland_text("LandSize", {f.width, f.depth}));
    set_control_text(texts[2], buyland_text("LandPrice", {f.price}));
    for (int i = 0; i < 3; ++i)
        show_control(texts[i]);
}

void BuyLandListPanelRecord::process()
{
    DialogObject* row = object_of(dialog);
    if (!is_visible() || !row || !owner)
        return;
    if (row->left_released()) {
        highlight_on();
        owner->select_plot(land, plot);
    } else if (row->mouse_over()) {
        // Hovering lights a row only while the mouse is on it; the row matching the owner's
        // selection skips the last branch and stays lit.
        highlight_on();
    } else if (owner->land != land || owner->plot != plot) {
        highlight_off();
    }
}

void BuyLandListPanelRecord::highlight_on()
{
    for (uint32_t t : texts)
        set_text_look(t, 1);
}

void BuyLandListPanelRecord::highlight_off()
{
    for (uint32_t t : texts)
        set_text_look(t, 0);
}

// ---- the list

BuyLandList::BuyLandList() = default;

BuyLandList::~BuyLandList()
{
    list.release();
    Menu::release();
}

ListRecord* BuyLandList::make_row(Menu&)
{
    return new BuyLandListPanelRecord();
}

bool BuyLandList::create(uint32_t parent)
{
    release();
    if (!create_dialog("BuyLandList", parent)) {
        release();
        return false;
    }
    group = find_in(dialog, "BuyLandListPanelGroup");
    list.init(make_row, find_in(group, "BuyLandListPanelGroupWindow"),
              find_in(group, "BuyLandListPanelGroupSlider"),
              find_in(group, "BuyLandListPanelGroupUp"),
              find_in(group, "BuyLandListPanelGroupDown"), 0, 0, 0);
    list.set_style(style_bit1);
    const char* button_names[] = {"BuyLandListConfirmButton", "BuyLandListCancelButton",
                                  "BuyLandListConfirmButton2"};
    for (int i = 0; i < 3; ++i)
        buttons[i] = find_in(dialog, button_names[i]);
    const char* text_names[] = {"BuyLandListLandSizeLabelText",  "BuyLandListLandSizeText",
                                "BuyLandListLandPriceLabelText", "BuyLandListLandPriceText",
                                "BuyLandListYourCashLabelText",  "BuyLandListYourCashText",
                                "BuyLandListIsBuyText",          "BuyLandListNoCashText"};
    for (int i = 0; i < 8; ++i)
        texts[i] = find_in(dialog, text_names[i]);
    return true;
}

void BuyLandList::release()
{
    for (uint32_t& b : buttons)
        b = 0;
    for (uint32_t& t : texts)
        t = 0;
    group = 0;
    list.release();
    // With zeros this moves no camera and only asks the editor for its empty tool. The button and
    // text handles are already cleared by now.
    select_plot(0, 0);
    Menu::release();
}

void BuyLandList::clear()
{
    select_plot(0, 0);
    cannot_afford = 0;
    refresh();
}

// Without a current town it returns early and the rows stay as they were. Otherwise the entries
// are collected first, because the row count must be set before get_row can hand out rows to fill.
void BuyLandList::fill()
{
    const Town* town = town_array.current_town();
    if (!town)
        return;
    plot_count = 0;
    for (int32_t n = 1; n <= land_list.count() && plot_count < max_plots; ++n) {
        const Land* l = land_list.get(n);
        const LandRecord* r = l ? l->row() : nullptr;
        // A land with town 0 belongs to no town and is skipped. Only the low 16 bits are compared,
        // so -1 and 65535 count as the same town.
        if (!r || r->town == 0 ||
            static_cast<uint16_t>(r->town) != static_cast<uint16_t>(town->town_row))
            continue;
        add_free_plots(n, *l);
    }
    list.set_row_count(plot_count);
    for (int32_t i = 0; i < plot_count; ++i) {
        ListRecord* row = nullptr;
        if (list.get_row(i, row) && row)
            static_cast<BuyLandListPanelRecord*>(row)->set_plot(plots[i].land, plots[i].plot);
    }
    // Gives every row its owner, without which clicks on it do nothing.
    list.tick(this);
}

// If land 1 has plots 1 and 2 free and land 3 has only plot 1 free, the entries are (1,2), (1,1),
// (3,1).
void BuyLandList::add_free_plots(int32_t land_number, const Land& l)
{
    for (int32_t p = l.plot_count; p >= 1 && plot_count < max_plots; --p) {
        const LandPlot* lp = l.get_plot(p);
        if (lp && lp->bought == 0)
            plots[plot_count++] = Entry{land_number, p};
    }
}

void BuyLandList::select_plot(int32_t land_number, int32_t plot_number)
{
    land = land_number;
    plot = plot_number;
    cannot_afford = 0;
    if (hand_to_editor(land, plot)) {
        // The view's target moves over the plot's middle.
        const Land* l = land_list.get(land);
        int32_t i0 = 0, j0 = 0, i1 = 0, j1 = 0;
        CamMan* cam = world_view.camera(world_view.current_view());
        if (l && cam && l->plot_bounds(plot, i0, j0, i1, j1)) {
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            l->cell_to_world(i0, j0, x0, y0);
            // The upper bounds name the last cell inside the plot, so one is added to reach its
            // far edge: cells 4 to 7 span 4 to 8, with the middle at 6.
            l->cell_to_world(i1 + 1, j1 + 1, x1, y1);
            CameraView t{};
            // The whole target state is read first so that only the focus x and y change and the
            // rest is written back as it was.
            cam->get_target_state(t);
            t.focus.x = (x0 + x1) * 0.5f;
            t.focus.y = (y0 + y1) * 0.5f;
            cam->set_target_state(t);
        }
    }
    cannot_afford = cannot_afford_now();
    refresh();
}

// Unlike the single box, the list stays open when the plot tool is gone, as it can be used with
// nothing selected.
void BuyLandList::update()
{
    if (!is_visible() || !plot_tool_active())
        return;
    const int32_t now = cannot_afford_now();
    if (now != cannot_afford) {
        cannot_afford = now;
        refresh();
    }
}

void BuyLandList::process()
{
    if (!is_visible())
        return;
    // Rows go first, so a click that selects a plot has reached the editor before the confirm
    // button is tested.
    list.process();
    if (clicked(buttons[0])) {
        CObjectAddPlace* c = plot_cursor(land_edit());
        if (c && c->can_place()) {
            c->place(0);
            clear();
            // Rebuilds the rows from the plots whose bought is still 0.
            fill();
        }
    } else if (clicked(buttons[1])) {
        // Cancel works in two steps: the first click drops the selection, the next closes the
        // list.
        if (land != 0 && plot != 0)
            clear();
        else
            hide();
    } else if (clicked(buttons[2])) {
        clear();
    }
}

void BuyLandList::refresh()
{
    // With nothing selected only cancel remains, as the way to close the list.
    if (land == 0 || plot == 0) {
        hide_control(buttons[0]);
        hide_control(buttons[2]);
        for (int i = 0; i < 8; ++i)
            hide_control(texts[i]);
        show_control(buttons[1]);
        return;
    }
    PlotFigures f;
    plot_figures(land_list.get(land), plot, f);
    set_control_text(texts[1], buyland_text("LandSize", {f.width, f.depth}));
    set_control_text(texts[3], buyland_text("LandPrice", {f.price}));
    set_control_text(texts[5], buyland_text("YourCash", {player_cash_shown()}));
    for (int i = 0; i < 6; ++i)
        show_control(texts[i]);
    // On a refusal this hides cancel too, leaving the second confirm, whose click clears the
    // selection and brings cancel back.
    show_buy_state(buttons, texts[6], texts[7], cannot_afford);
}
