// Menus 31 and 32, buying town land: the confirmation box for one plot the
// land editor offers, and the list of every free plot of the current town
// with the same controls below it. Neither buys by itself: both hand the
// plot to the land editor's plot tool, whose cursor checks and buys.
#pragma once

#include "menu/i_listrecord.h"
#include "menu/i_menu.h"
#include "menu/i_scrolllist.h"

#include <cstdint>
#include <initializer_list>

struct FmtArg;
class BuyLandList;
class Land;

// What both screens show of a plot: its rectangle's size, its price, and
// the player's cash cut to whole units; false for a plot the land lacks.
struct PlotFigures
{
    int32_t width = 0, depth = 0;
    int32_t price = 0;
};
bool plot_figures(const Land* land, int32_t plot, PlotFigures& out);
int32_t player_cash_shown();

// What the land screens share: an amount cut toward zero and saturated, a
// dialog text of the section formatted ("" when missing), a text's look
// (text set) and a control shown or hidden.
namespace land_menus {
int32_t whole_units(float amount);
const char* section_format(const char* section, const char* key,
                           std::initializer_list<FmtArg> args);
void set_text_look(uint32_t control, uint32_t set);
void show_if(uint32_t control, bool shown);
} // namespace land_menus

class BuyLandMenu : public Menu
{
public:
    uint32_t buttons[10] = {}; // confirm, cancel, second confirm
    uint32_t texts[10] = {};   // size, price, cash, buy question, no-cash notice
    int32_t land = 0, plot = 0;
    int32_t cannot_afford = 0;

    BuyLandMenu();
    ~BuyLandMenu() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();
    void clear();
    void set_land(int32_t land_number, int32_t plot_number);
    void refresh();
};

class BuyLandListPanelRecord : public ListRecord
{
public:
    BuyLandList* owner = nullptr;
    uint32_t texts[6] = {}; // land name, size, price
    int32_t land = 0, plot = 0;

    bool create(uint32_t parent) override;
    void release() override;
    // Keeps a non-null owner.
    void tick(void* context) override;
    void process() override;
    void highlight_on() override;
    void highlight_off() override;
    void set_plot(int32_t land_number, int32_t plot_number);
    void refresh();
};

class BuyLandList : public Menu
{
public:
    static constexpr int32_t max_plots = 100;

    ScrollList list;
    uint32_t buttons[10] = {}; // confirm, cancel, second confirm
    // size label and value, price label and value, cash label and value,
    // buy question, no-cash notice
    uint32_t texts[10] = {};
    uint32_t group = 0;
    int32_t cannot_afford = 0;
    int32_t land = 0, plot = 0; // the selection; 0 none

    struct Entry
    {
        int32_t land, plot;
    };
    // The free plots fill found: by land ascending, plots descending.
    Entry plots[max_plots] = {};
    int32_t plot_count = 0;

    BuyLandList();
    ~BuyLandList() override;

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    void update();
    void clear();
    void fill();
    // The land's free plots, the highest first, while the list has room.
    void add_free_plots(int32_t land_number, const Land& land);
    void select_plot(int32_t land_number, int32_t plot_number);
    void refresh();

    static ListRecord* make_row(Menu& list);
};
