/*
 * Plays the game's menus and tutorial through pointer moves, clicks, typing and the text on
 * screen, for test scripts to build on. The starting scripts lead from the main menu through a
 * list of rows into a running game; the page scripts then check tutorial.step, act on the page and
 * wait for the step to change; the ending scripts lead from the end picture back to the main menu.
 * All of these are coroutines that let frames pass between an input and the look at its result.
 * Two plain functions carry saved files from one user directory to another through the test output
 * directory.
 */
#include "Campaign.h"

#include "PlayInput.h"

#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace play::campaign {

namespace {

// Frames given to the game after an input or a screen change before its state is read.
constexpr int settle = 2;

// The control a person's pointer at the point is over, as the dialogs
// route it; none over the bare backdrop.
Script point_at(Player& p, int32_t x, int32_t y, const DialogObject*& over)
{
    // Cleared first, so the caller finds null both after a failure and over the backdrop. The
    // result goes through a reference, so the caller's variable must outlive the script.
    over = nullptr;
    if (!pointer_to(x, y)) {
        p.fail("no game window to point in");
        co_return;
    }
    co_await frames(settle);
    const std::vector<const DialogObject*> chain = hover_chain();
    if (!chain.empty())
        over = chain.back();
}

// A click on one of the tutorial window's own buttons, which the page
// draws over the game rather than as a window control.
Script click_window_button(Player& p, const Tutorial::ButtonPlace& b, const char* what)
{
    // A hidden button may still have a place, so without this test the click could land on
    // whatever lies there.
    if (!b.shown) {
        p.fail(std::string("the tutorial's ") + what + " button is not shown on page " +
               std::to_string(tutorial.step));
        co_return;
    }
    // The middle of the button: x 100 with width 40 gives 120.
    const int32_t x = b.x + b.w / 2, y = b.y + b.h / 2;
    if (!pointer_to(x, y)) {
        p.fail("no game window to click in");
        co_return;
    }
    co_await frames(settle);
    // Press and release follow with no frame between them, after the pointer has had its frames to
    // arrive.
    button(0, true);
    button(0, false);
    co_await frames(settle);
}

// The browser's row of that title number reached with its arrows.
Script browse_to(Player& p, int32_t number)
{
    PLAY(
        p.wait_for([] { return shown("DuzavCampaignMenuTitleText"); }, 20, "the campaign browser"));
    // Each pass moves one row towards the number, so from row 5 to row 3 it presses Prev twice.
    // Waiting for the number to change keeps a slow screen from getting a second click for the
    // same row. The limit of 20 ends the search when the row is not there.
    for (int i = 0; i < 20 && title_number() != number; ++i) {
        const int32_t at = title_number();
        PLAY(p.click(at > number ? "DuzavCampaign_PrevButton" : "DuzavCampaign_NextButton"));
        PLAY(p.wait_for([at] { return title_number() != at; }, 5, "the browser's next row"));
    }
    PLAY_REQUIRE(title_number() == number, "the browser shows row "
                                               << number << ", not \""
                                               << text_of("DuzavCampaignMenuTitleText") << "\"");
    p.note("the browser shows \"" + text_of("DuzavCampaignMenuTitleText") + "\"");
}

} // namespace

// Reads the digits the title starts with. A title without a leading number, or an empty one, gives
// 0.
int32_t title_number()
{
    return std::atoi(text_of("DuzavCampaignMenuTitleText").c_str());
}

// Looks in the small dialog first, then the big one: "NoButton" tries PopupDialogNoButton, then
// PopupBigDialogNoButton. Null means neither is shown, which callers also use as the test for
// whether a question is up.
const DialogObject* popup_button(const char* ending)
{
    for (const char* dialog : {"PopupDialog", "PopupBigDialog"}) {
        const std::string name = std::string(dialog) + ending;
        if (DialogObject* o = shown_control(name.c_str()))
            return o;
    }
    return nullptr;
}

// Expects the browser to be open on the wanted row already. A company name that is already filled
// in is left alone.
Script start_from_browser(Player& p)
{
    // A company needs a name.
    if (text_of("DuzavCampaignMenuCompanyNameInputT").empty()) {
        PLAY(p.click("DuzavCampaignMenuCompanyNameInputT"));
        PLAY(p.type("Lantern Inns"));
    }
    PLAY(p.click("DuzavCampaignStartButton"));
    PLAY(p.wait_for([] { return game_sys.screen == GameSys::screen_game; }, 200, "the game"));
    co_await frames(10); // the bars take their state
}

// The four outputs are written only when the result is true; otherwise they keep the caller's
// values.
bool arrows_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b)
{
    if (!tutorial.page_open())
        return false;
    const TutorialScript& s = tutorial_script(tutorial.chapter());
    int32_t a[4] = {};
    const TutorialRow* row = tutorial.row();
    // A chapter with its own arrows function decides alone: if that function aims at nothing, the
    // row's target is not tried. The row counts only for chapters without one.
    const bool aimed = s.arrows ? s.arrows(tutorial, a)
                                : row && Tutorial::target_rect(row->arrows, a[0], a[1], a[2], a[3]);
    if (aimed)
        l = a[0], t = a[1], r = a[2], b = a[3];
    return aimed;
}

// The step must equal the page exactly, so a tutorial that has already moved past it fails once
// the frames run out.
Script page_opens(Player& p, int page, int max_frames)
{
    PLAY(p.wait_for([page] { return tutorial.step == page; }, max_frames,
                    "page " + std::to_string(page) + " of the tutorial (it is on page " +
                        std::to_string(tutorial.step) + ")"));
}

// A zero in to means the following page: page 4 with 0 expects 5, while page 4 with 7 expects 7.
Script next(Player& p, int page, int to)
{
    PLAY(page_opens(p, page));
    PLAY(p.wait_for([] { return tutorial.next_button.shown; }, 10,
                    "the Next button on page " + std::to_string(page)));
    PLAY(click_window_button(p, tutorial.next_button, "Next"));
    PLAY(page_opens(p, to ? to : page + 1, 10));
}

Script close(Player& p, int page)
{
    PLAY(page_opens(p, page));
    PLAY(p.wait_for([] { return tutorial.close_button.shown; }, 10,
                    "the Close button on page " + std::to_string(page)));
    PLAY(click_window_button(p, tutorial.close_button, "Close"));
    // Step 0 stands for no page, so it is the sign that the window has closed.
    PLAY(p.wait_for([] { return tutorial.step == 0; }, 10, "the tutorial closed"));
    p.note("the chapter's last page closed");
}

// Clicks whatever control lies under the middle of the arrows' target, again and again, until done
// holds or the clicks are used up. The target is looked up afresh each round because a click may
// move the arrows. The condition and the text are taken by value, so the coroutine keeps its own
// copies while it is suspended.
Script follow_until(Player& p, int page, std::function<bool()> done, std::string what, int clicks)
{
    PLAY(page_opens(p, page));
    for (int i = 0; i < clicks && !done(); ++i) {
        int32_t l = 0, t = 0, r = 0, b = 0;
        PLAY(p.wait_for([&] { return done() || arrows_rect(l, t, r, b); }, 10,
                        "arrows on page " + std::to_string(page)));
        // The wait may have ended because of done, in which case no rectangle was filled in and
        // there is nothing to click.
        if (done())
            break;
        const DialogObject* o = nullptr;
        // A target from 100 to 140 across is pointed at in 120.
        PLAY(point_at(p, (l + r) / 2, (t + b) / 2, o));
        PLAY_REQUIRE(o, "a control where page " << page << "'s arrows point (" << l << ", " << t
                                                << ", " << r << ", " << b << ")");
        p.note("page " + std::to_string(page) + " points at " + describe(o));
        PLAY(p.click_object(o));
        co_await frames(settle);
    }
    // Gives the last click time to take effect, and fails if the clicks ran out first.
    PLAY(p.wait_for(done, 10, what + " on page " + std::to_string(page)));
}

Script follow(Player& p, int page, int clicks)
{
    // Any change of step ends the clicking, but only page + 1 passes the check that follows, so a
    // skipped page or a closed tutorial is reported.
    PLAY(follow_until(
        p, page, [page] { return tutorial.step != page; }, "the page turned", clicks));
    PLAY(page_opens(p, page + 1, 1));
}

Script click_on_page(Player& p, int page, std::string name)
{
    PLAY(page_opens(p, page));
    PLAY(p.wait_for([&name] { return shown(name.c_str()); }, 10, "\"" + name + "\" shown"));
    const DialogObject* o = shown_control(name.c_str());
    int32_t l = 0, t = 0, r = 0, b = 0;
    // The arrows are checked only when the page has some; a page without them lets the click
    // through. The middle of the control must lie within the target, edges included.
    if (o && arrows_rect(l, t, r, b)) {
        const int32_t x = (o->rect.x1 + o->rect.x2) / 2, y = (o->rect.y1 + o->rect.y2) / 2;
        PLAY_REQUIRE(x >= l && x <= r && y >= t && y <= b,
                     "page " << page << " points at (" << l << ", " << t << ", " << r << ", " << b
                             << "), not at " << describe(o));
    }
    PLAY(p.click(name));
}

Script start_chapter(Player& p, int32_t chapter)
{
    PLAY(p.wait_for([] { return shown("MainMenuCampaignGameButton"); }, 100, "the main menu"));
    PLAY(p.click("MainMenuCampaignGameButton"));
    PLAY(p.click("CampaignLearningButton"));
    co_await frames(settle);
    // A first-time player is asked whether to learn from the start; the
    // one who says no may still open every chapter up to the later ones.
    if (const DialogObject* no = popup_button("NoButton")) {
        PLAY(p.click_object(no));
        PLAY(p.wait_for([] { return shown("IntroMenuButtonQuit"); }, 20, "the intro"));
        PLAY(p.click("IntroMenuButtonQuit"));
        PLAY(p.wait_for([] { return popup_button("YesButton") != nullptr; }, 10,
                        "the intro's question"));
        PLAY(p.click_object(popup_button("YesButton")));
        PLAY(p.wait_for([] { return popup_button("OkButton") != nullptr; }, 10,
                        "the notice of the skipped lessons"));
        PLAY(p.click_object(popup_button("OkButton")));
    }
    PLAY(browse_to(p, chapter));
    PLAY(start_from_browser(p));
    PLAY(page_opens(p, 1, 20));
    // The browser was matched by row number alone, so this confirms that the chapter now running
    // is the one asked for.
    PLAY_REQUIRE(tutorial.chapter() == chapter,
                 "chapter " << chapter << " runs, not " << tutorial.chapter());
    p.note("chapter " + std::to_string(chapter) + " opens on page 1");
}

Script start_scenario(Player& p, int32_t scenario)
{
    PLAY(p.wait_for([] { return shown("MainMenuCampaignGameButton"); }, 100, "the main menu"));
    PLAY(p.click("MainMenuCampaignGameButton"));
    PLAY(p.click("CampaignDuzavButton"));
    // The hotel campaign's rows are numbered from its first scenario, 10.
    PLAY(browse_to(p, scenario - 9));
    PLAY(start_from_browser(p));
    p.note("scenario " + std::to_string(scenario) + " started");
}

Script start_sandbox(Player& p, std::string name)
{
    PLAY(p.wait_for([] { return shown("SandBox_Button"); }, 100, "the main menu"));
    PLAY(p.click("SandBox_Button"));
    PLAY(p.wait_for([] { return shown("SandBoxMenuTitleText"); }, 20, "the sandbox screen"));
    co_await frames(settle); // the arrows show as the rows allow
    // The title is the row's number and name.
    auto listed = [&name] {
        return text_of("SandBoxMenuTitleText").find(name) != std::string::npos;
    };
    // Searches forwards only, from the row first shown, and stops when the Next arrow disappears.
    // Part of a title is enough to match, so the first row containing the name wins.
    for (int i = 0; i < 10 && !listed() && shown("SandBox_NextButton"); ++i)
        PLAY(p.click("SandBox_NextButton"));
    PLAY_REQUIRE(listed(), "the sandbox screen lists \"" << name << "\", it shows \""
                                                         << text_of("SandBoxMenuTitleText")
                                                         << "\"");
    p.note("the sandbox screen shows \"" + text_of("SandBoxMenuTitleText") + "\"");
    PLAY(p.click("SandBoxStartButton"));
    PLAY(p.wait_for([] { return game_sys.screen == GameSys::screen_game; }, 200, "the game"));
    co_await frames(10);
    // Reaching the game screen does not tell which kind of game runs; a nonzero row does.
    PLAY_REQUIRE(game.sandbox_row != 0, "the game runs as a sandbox");
    p.note("the sandbox \"" + name + "\" started");
}

// Expects the hall to be opening already, and leaves it open for the caller to close.
Script hall_of_fame(Player& p, HallRow& first)
{
    PLAY(p.wait_for([] { return shown("HallofFameMenuBackButton"); }, 20, "the hall of fame"));
    co_await frames(settle);
    first.name = text_of("HallofFameMenuRecordPlayerNameT");
    first.score = text_of("HallofFameMenuRecordScoreTValue");
    first.revenue = text_of("HallofFameMenuRecordRevenueTValue");
    p.note("the hall of fame's first row: " + first.name + ", score " + first.score + ", value " +
           first.revenue);
}

// Starts at the end picture of a won game. The hall of fame may or may not come before the
// question whether to play on, so both ways are accepted and joined at the No button, which leads
// to the main menu. The score is read but not passed on.
Script won_to_main_menu(Player& p)
{
    std::string score;
    PLAY(end_screens(p, score));
    PLAY(p.wait_for(
        [] { return shown("HallofFameMenuBackButton") || popup_button("NoButton") != nullptr; }, 20,
        "the hall of fame or the question whether to play on"));
    // The hall's back button asks the same question.
    if (shown("HallofFameMenuBackButton")) {
        PLAY(p.click("HallofFameMenuBackButton"));
        PLAY(p.wait_for([] { return popup_button("NoButton") != nullptr; }, 20,
                        "the question whether to play on"));
    }
    PLAY(p.click_object(popup_button("NoButton")));
    PLAY(p.wait_for([] { return shown("MainMenuCampaignGameButton"); }, 100, "the main menu"));
}

namespace {

const char* const learning_files[] = {"HallFame.dat", "PROFILE.DAT"};

std::filesystem::path learning_kept()
{
    return std::filesystem::path(TAVRIN_TEST_OUTPUT_DIR) / "learning";
}

} // namespace

// Errors are swallowed: a missing file does not stop the other from being copied, and an earlier
// kept copy of it stays in place. A failure shows up later, when take_learning finds nothing to
// copy.
void keep_learning(const std::string& user_dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(learning_kept(), ec);
    for (const char* f : learning_files)
        fs::copy_file(fs::path(user_dir) / f, learning_kept() / f,
                      fs::copy_options::overwrite_existing, ec);
}

// Returns false at the first file that cannot be copied, so the directory may then hold only part
// of the set.
bool take_learning(const std::string& user_dir)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(user_dir, ec);
    for (const char* f : learning_files)
        if (!fs::copy_file(learning_kept() / f, fs::path(user_dir) / f,
                           fs::copy_options::overwrite_existing, ec))
            return false;
    return true;
}

Script end_screens(Player& p, std::string& score)
{
    PLAY(p.wait_for([] { return shown("EndGameMenu"); }, 20, "the end picture"));
    // A click anywhere takes the picture away.
    int32_t w = 0, h = 0;
    screen_size(w, h);
    PLAY_REQUIRE(pointer_to(w / 2, h / 2), "a game window to click in");
    co_await frames(settle);
    button(0, true);
    button(0, false);
    PLAY(p.wait_for([] { return shown("FinalScoreMenuOkButton"); }, 20, "the score sheet"));
    co_await frames(settle);
    // The total must be read before OK is clicked, because that click takes the sheet away.
    score = text_of("FinalScoreTextRTotal");
    p.note("the score sheet's total: " + score);
    PLAY(p.click("FinalScoreMenuOkButton"));
}

} // namespace play::campaign
