/*
 * Browses the sandbox table and starts the game saved for the chosen row. current_row holds a
 * record number, the position in the table from 1, while the arrows step by the number field
 * inside the row; find and record_of translate between the two. start loads the row's file and, if
 * that is refused, brings this menu back on the same row.
 */
#include "screens/i_sandboxmenu.h"

#include "en/GameSys.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "ilib/FormatText.h"
#include "ilib/Misc.h"
#include "screens/i_filescreen.h"
#include "screens/i_loadingscreen.h"
#include "screens/i_setupscreen.h"

#include <cstdio>

namespace {

constexpr int menu_main = 4;

const SandboxRow* row_of(int32_t record)
{
    return record != 0 ? sandbox_res.row(record) : nullptr;
}

// The record number of a row of the table.
int32_t record_of(const SandboxRow* r)
{
    // Distance from the first record plus 1: the third record lies 2 behind the first and gives 3.
    // The pointer must come from this same table; a null one gives 0, for no row.
    const SandboxRow* first = sandbox_res.row(1);
    return r && first ? static_cast<int32_t>(r - first) + 1 : 0;
}

// A field of the row, cut to its width.
struct Field
{
    char text[SandboxRow::text_size + 1] = {};
    explicit Field(const char (&f)[SandboxRow::text_size])
    {
        // The precision limits the read to one less than the field's width, so a field without an
        // end mark is not read past its end.
        std::snprintf(text, sizeof text, "%.*s", SandboxRow::text_size - 1, f);
    }
};

} // namespace

SandBoxMenu::SandBoxMenu()
{
    SandBoxMenu::release();
}

SandBoxMenu::~SandBoxMenu()
{
    SandBoxMenu::release();
}

bool SandBoxMenu::create(uint32_t parent)
{
    release();
    const bool made = create_dialog("SandBoxMenu", parent);
    // The choice goes back to sandbox number 1 at every create that finds it, even when the dialog
    // could not be made.
    if (const SandboxRow* first = sandbox_res.find(1))
        current_row = record_of(first);
    if (!made)
        return false;
    start_button = find_in(dialog, "SandBoxStartButton");
    cancel_button = find_in(dialog, "SandBoxCancelButton");
    prev_button = find_in(dialog, "SandBox_PrevButton");
    next_button = find_in(dialog, "SandBox_NextButton");
    description = find_in(dialog, "SandBoxMenuDescription");
    title = find_in(dialog, "SandBoxMenuTitleText");
    picture = find_in(dialog, "SandBoxMenu_body02");
    refresh();
    return true;
}

void SandBoxMenu::release()
{
    start_button = cancel_button = prev_button = next_button = 0;
    description = title = picture = 0;
    Menu::release();
}

void SandBoxMenu::show()
{
    Menu::show();
    refresh();
}

int32_t SandBoxMenu::number() const
{
    const SandboxRow* r = row_of(current_row);
    return r ? r->number : 0;
}

bool SandBoxMenu::can_go_back() const
{
    return row_of(current_row) && number() > 1;
}

bool SandBoxMenu::can_go_forward() const
{
    // Takes the numbers to run from 1 to count: with 5 rows, number 5 hides the forward arrow.
    return row_of(current_row) && number() < sandbox_res.count;
}

void SandBoxMenu::refresh()
{
    const SandboxRow* r = row_of(current_row);
    if (!r)
        return;
    set_scroll_text(description, sandbox_res.description(*r));
    const Field name(r->name);
    set_control_text(title, format_text(screen_text("HOTELCAMPAIGN", "SandBoxTitle"),
                                        int32_t{r->number}, name.text));
    set_control_picture(picture, Field(r->image).text);
}

void SandBoxMenu::update()
{
    if (!is_visible())
        return;
    set_control_shown(prev_button, can_go_back());
    set_control_shown(next_button, can_go_forward());
    refresh();
}

void SandBoxMenu::step(int32_t by)
{
    if (!row_of(current_row))
        return;
    // A number that is not in the table leaves the choice where it is.
    if (const SandboxRow* r = sandbox_res.find(number() + by))
        current_row = record_of(r);
    refresh();
}

bool SandBoxMenu::start()
{
    const SandboxRow* r = row_of(current_row);
    // A row whose save reads NONE, in any letter case, has nothing to load; it is turned away
    // before the loading screen or the game screen is touched.
    if (!r || Misc::text_equals_nocase(Field(r->save).text, "NONE"))
        return false;
    // Kept in a local because create resets current_row if the menus are made again during the
    // load.
    const int32_t row = current_row;
    // The load rebuilds the systems itself, keeping the front end's game
    // aside: a refused file puts the main menu's backdrop back as it was.
    loading_screen.begin(LoadingScreen::kind_game_start);
    game_sys.set_screen(GameSys::screen_game);
    const bool started = game.start_sandbox(row);
    // Called for both outcomes, so the loading begun above is ended after a refused file too.
    end_game_start(started);
    if (!started) {
        show_after_refused_load(GameSys::screen_front_end, false);
        // The row is put back before show, which refreshes the title, picture and description from
        // it.
        current_row = row;
        show();
        return false;
    }
    menu_manager.hide_menu(menu_main);
    hide();
    return true;
}

void SandBoxMenu::process()
{
    if (!is_visible())
        return;
    // A started game made every menu again: nothing else of this frame.
    if (clicked(start_button) && start())
        return;
    if (clicked(cancel_button)) {
        hide();
        menu_manager.show_menu(menu_main);
    }
    if (clicked(prev_button))
        step(-1);
    if (clicked(next_button))
        step(1);
}
