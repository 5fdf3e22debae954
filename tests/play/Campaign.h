// The steps of the campaigns' games, each done only by a player's clicks and
// keys (Player.h): a learning chapter or a hotel scenario picked in the
// campaign browser and started, the tutorial's pages read and turned by the
// controls each page asks for, the sandbox started, and a game's end
// followed through its pictures and score sheet to the hall of fame.
#pragma once

#include "PlayShell.h"
#include "Player.h"
#include "Script.h"

#include <cstdint>
#include <functional>
#include <string>

class DialogObject;

namespace play::campaign {

// A campaign's run: the clock moves on with the frames alone.
using CampaignShell = FrameClockShell;

// The learning campaign's chapter n (1 to 9) started from the main menu;
// the chapter's first page open.
Script start_chapter(Player& p, int32_t chapter);
// The hotel campaign's scenario of that number (10 on) started from the
// main menu.
Script start_scenario(Player& p, int32_t scenario);
// The main menu's sandbox: its row of that title listed and started.
Script start_sandbox(Player& p, std::string title);

// The number the browser's title begins with ("3. The title").
int32_t title_number();
// The browser's row started, the company named first where it has no
// name yet; the game shown.
Script start_from_browser(Player& p);
// The first shown popup's button whose name ends so ("YesButton"); none
// without one.
const DialogObject* popup_button(const char* ending);

// The tutorial's page `page` open; then its Next button clicked where the
// page shows it, and the next page open (or page `to`, when a page between
// turns by itself).
Script next(Player& p, int page, int to = 0);
// The last page's Close button: the tutorial is over.
Script close(Player& p, int page);
// On page `page`: the control the page's arrows point at clicked (the
// deepest shown control at their middle), as often as the page points
// anew, until the page turns; at most `clicks` clicks.
Script follow(Player& p, int page, int clicks = 4);
// On page `page`: the control the arrows point at clicked, as often as they
// point anew, until `done` holds (`what` it is, for the failure).
Script follow_until(Player& p, int page, std::function<bool()> done, std::string what,
                    int clicks = 4);
// The control of that name clicked on page `page`, which must lie where
// the page's arrows point when they point anywhere.
Script click_on_page(Player& p, int page, std::string name);
// Waits up to the frames for page `page` to open.
Script page_opens(Player& p, int page, int max_frames = 20);

// Where the page's arrows point this frame; false when they point nowhere.
bool arrows_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b);

// A won or lost game's end: the end picture clicked away, the score sheet's
// total read and its OK clicked; `score` receives the sheet's total.
Script end_screens(Player& p, std::string& score);

// A row of the hall of fame as its screen shows it.
struct HallRow
{
    std::string name, score, revenue;
};

// A won game's score sheet followed on to the hall of fame: its OK clicked
// and the hall's first row read as the screen shows it.
Script hall_of_fame(Player& p, HallRow& first);

// A chapter won on its last page followed through its end picture and
// score sheet (and the hall of fame, when it entered the hall's table) back
// to the main menu, the player saying no to playing on.
Script won_to_main_menu(Player& p);

// The learning campaign's marks as a run leaves them in its user folder
// (the hall of fame and the profile), kept for the next chapter's run.
void keep_learning(const std::string& user_dir);
// The marks the run before kept, put into this run's user folder; false
// when there are none.
bool take_learning(const std::string& user_dir);

} // namespace play::campaign
