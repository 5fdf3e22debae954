/*
 * Reads a chapter's text into pages, opens them one at a time in a window over the game and
 * decides per frame whether the player's input reaches the game. start() loads the text and calls
 * next_page(), which lays out the window, picks its buttons and resets the permission bytes; from
 * then on process_input() drives everything. Its order matters: an open notice first, then the
 * window's own buttons, the page's goal, dragging, and last the filter. The 16-bit step ties it
 * together: it is the 1-based index into pages, and 0 means idle, which stop() restores.
 */
#include "flow/Tutorial.h"

#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en/Input.h"
#include "en/services/MenuServices.h"
#include "en2d/DialogResSets.h"
#include "en2d/Font2D.h"
#include "en2d/View2D.h"
#include "en3d/TextureMgr.h"
#include "ensound/SoundFx.h"
#include "flow/FlowTables.h"
#include "flow/Game.h"
#include "flow/Profile.h"
#include "ilib/Misc.h"
#include "ilib/Resx.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

Tutorial tutorial;

namespace {

constexpr const char* text_archive = "RESOURCE\\TUTORIAL.RES";
constexpr int32_t base_height = 68;

bool starts_with(const std::string& line, const char* word)
{
    return line.compare(0, std::strlen(word), word) == 0;
}

// The next number of the text from p on, as int32; false when none follows.
bool next_number(const char*& p, const char* end, int32_t& out)
{
    // An opening bracket also ends the search, so a value wanted before the brackets is not taken
    // from inside them.
    while (p < end && *p != '-' && (*p < '0' || *p > '9') && *p != '(')
        ++p;
    if (p >= end || *p == '(')
        return false;
    const char* q = p;
    if (*q == '-')
        ++q;
    int64_t v = 0;
    bool any = false;
    while (q < end && *q >= '0' && *q <= '9') {
        // Saturates instead of overflowing: v never exceeds INT32_MAX before the next digit, so
        // the 64-bit product fits and its negative fits int32 too.
        v = std::min<int64_t>(v * 10 + (*q - '0'), INT32_MAX);
        any = true;
        ++q;
    }
    // A minus sign without digits is no number; the search goes on behind it.
    if (!any) {
        p = q;
        return next_number(p, end, out);
    }
    out = static_cast<int32_t>(*p == '-' ? -v : v);
    p = q;
    return true;
}

// "Key: a, b (c, d)": the values before and inside the brackets; a value
// missing in the brackets takes the one before them, others are -1.
void parse_values(const std::string& line, int32_t (&first)[2], int32_t (&bracket)[2], int n)
{
    // The callers have checked the key with its colon, so find() succeeds here.
    const char* p = line.c_str() + line.find(':') + 1;
    const char* end = line.c_str() + line.size();
    const char* open = std::find(p, end, '(');
    for (int i = 0; i < n; ++i) {
        // next_number() leaves its output alone on failure, so the -1 has to be set first.
        first[i] = -1;
        next_number(p, open, first[i]);
    }
    // Without brackets b starts at the end and both results copy the first values. "Position: 10,
    // 20 (5)" gives first 10, 20 and bracket 5, 20.
    const char* b = open < end ? open + 1 : end;
    for (int i = 0; i < n; ++i)
        if (!next_number(b, end, bracket[i]))
            bracket[i] = first[i];
}

} // namespace

// A small line reader feeds a fixed sequence: position line, width line, then body lines until
// "~end~" or "~EOF~". A page is stored only once its body is closed, so a failure midway drops the
// page being read and keeps the earlier ones.
bool parse_tutorial_text(const char* text, size_t size, std::vector<TutorialPage>& pages)
{
    pages.clear();
    size_t at = 0;
    // One line without its end; false at the end of the text.
    auto line = [&](std::string& out) {
        if (at >= size)
            return false;
        size_t e = at;
        while (e < size && text[e] != '\r' && text[e] != '\n' && text[e] != 0)
            ++e;
        out.assign(text + at, e - at);
        // A CR LF pair counts as one line end; a lone CR, a lone LF or a zero byte ends a line as
        // well.
        if (e < size && text[e] == '\r' && e + 1 < size && text[e + 1] == '\n')
            ++e;
        at = e + 1;
        return true;
    };
    std::string l;
    while (static_cast<int32_t>(pages.size()) < Tutorial::max_pages) {
        // Empty lines, then the position line, or the text's end.
        do {
            if (!line(l))
                return false;
        } while (l.empty());
        if (starts_with(l, "~EOF~"))
            return true;
        if (!starts_with(l, "Position:"))
            return false;
        TutorialPage page;
        int32_t fx[2], bx[2];
        parse_values(l, fx, bx, 2);
        // Values before the brackets go to index 0, the 1024-pixel mode, and those inside to index
        // 1.
        page.x[0] = fx[0], page.y[0] = fx[1], page.x[1] = bx[0], page.y[1] = bx[1];
        do {
            if (!line(l))
                return false;
        } while (l.empty());
        if (!starts_with(l, "Width:"))
            return false;
        int32_t fw[2], bw[2];
        // With n = 1 only element 0 of each array is written, so element 1 must not be read.
        parse_values(l, fw, bw, 1);
        page.width[0] = fw[0], page.width[1] = bw[0];
        for (;;) {
            if (!line(l))
                return false;
            if (starts_with(l, "~EOF~")) {
                pages.push_back(std::move(page));
                return true;
            }
            if (starts_with(l, "~end~"))
                break;
            // The separator goes in only after some text, so empty lines at the head of a body
            // vanish while later ones are kept.
            if (!page.body.empty())
                page.body += '\n';
            page.body += l;
        }
        pages.push_back(std::move(page));
    }
    return false;
}

// The texture pointer is dropped here without a release, so free() has to come before a second
// init().
void Tutorial::init()
{
    step = 0;
    pages.clear();
    bytes = TutorialBytes{};
    remembered_room = 0;
    window_flags = 0;
    notice_open = false;
    x1 = y1 = x2 = y2 = 0;
    tutor_texture = nullptr; // taken again on the first frame
}

// stop() still uses the menu services and the sound, so both must be alive when this runs.
void Tutorial::free()
{
    stop();
    if (tutor_texture)
        texture_mgr.release(tutor_texture);
    tutor_texture = nullptr;
}

bool Tutorial::is_active() const
{
    return game.scenario >= 1 && game.scenario <= 9;
}

int32_t Tutorial::chapter() const
{
    return is_active() ? game.scenario : 0;
}

// Covers bytes 0 to 9 only. The lock bytes and the scratch values behind them survive a page turn,
// so a script can carry them from page to page.
void Tutorial::reset_permissions()
{
    bytes.blocked = bytes.allow_firm_detail = bytes.allow_unit_detail = 0;
    bytes.allow_item_detail = bytes.allow_room_detail = 0;
    bytes.allow_unit_detail_close = bytes.allow_room_detail_close = 1;
    bytes.freeze_floor_select = bytes.freeze_floor_pick = bytes.hide_land_hint = 0;
}

void Tutorial::reset_state()
{
    reset_permissions();
    const TutorialBytes kept = bytes;
    bytes = TutorialBytes{};
    // Copies back the ten bytes before lock_view_buttons with their defaults, the two close
    // permissions at 1; everything from there on stays zero.
    std::memcpy(&bytes, &kept, offsetof(TutorialBytes, lock_view_buttons));
}

bool Tutorial::load_text()
{
    pages.clear();
    char entry[16];
    // Chapter 3 reads the entry "TUTOR003".
    std::snprintf(entry, sizeof entry, "TUTOR%03d", chapter());
    Resx archive;
    if (!Misc::file_exists(text_archive) || !archive.open(text_archive, 0, 0)) {
        std::fprintf(stderr, "tutorial: no %s\n", text_archive);
        return false;
    }
    const int32_t n = archive.find(entry);
    const uint8_t* data = n ? archive.read_entry(n) : nullptr;
    const int32_t size = n ? archive.size_of(n) : 0;
    const bool ended =
        data && size > 0 &&
        parse_tutorial_text(reinterpret_cast<const char*>(data), size_t(size), pages);
    archive.close();
    if (!ended) {
        std::fprintf(stderr, "tutorial: %s is missing or has no end\n", entry);
        return false;
    }
    return true;
}

// Expects step to be 0, as init() and stop() leave it, because next_page() counts up from it. The
// result of load_text() is not needed: with no pages, next_page() stops at once and
// start_chapter() finds no page open, while a text lacking its end still runs the pages that were
// read.
void Tutorial::start()
{
    load_text();
    menu_services().show(menu_overlay);
    reset_state();
    window_flags = 0;
    next_page();
    start_chapter();
}

void Tutorial::stop()
{
    step = 0;
    pages.clear();
    menu_services().hide(menu_overlay);
    reset_state();
    window_flags = 0;
    notice_open = false;
    sound_fx.stop_voice();
}

// Runs after next_page() has reset the permissions, so what the script's start routine sets holds
// for page 1.
void Tutorial::start_chapter()
{
    if (!page_open())
        return;
    if (const TutorialScript& s = tutorial_script(chapter()); s.start)
        s.start(*this);
    game_clock.play_time = 0;
}

void Tutorial::reload_chapter()
{
    const ScenarioRow* r = scenario_res.find(chapter());
    if (!is_active() || !r || !r->start_save[0])
        return;
    // The name is copied so that it does not depend on the record once the systems are torn down.
    const std::string save = r->start_save;
    stop();
    game.free_systems();
    game.init_systems();
    game_sys.set_screen(GameSys::screen_game);
    game.load_saved(save.c_str());
}

// With no page open the default Place goes out; its step 0 makes resume() do nothing.
Tutorial::Place Tutorial::place() const
{
    Place p;
    if (!page_open())
        return p;
    p.step = step;
    p.bytes = bytes;
    p.remembered_room = remembered_room;
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    p.window_flags = window_flags;
    return p;
}

// Counts up through next_page() to the saved page, so the layout and the page's buttons are
// rebuilt from the text. The saved values are put back only afterwards, since each turn resets the
// permissions and places the window anew. Like start(), it expects step to be 0.
void Tutorial::resume(const Place& at)
{
    if (at.step == 0 || !is_active())
        return;
    load_text();
    menu_services().show(menu_overlay);
    reset_state();
    window_flags = 0;
    while (step < at.step) {
        next_page();
        // A text shorter than the saved step makes next_page() stop and set step to 0; without
        // this exit the loop would begin again from page 1 forever.
        if (!page_open())
            return;
    }
    bytes = at.bytes;
    remembered_room = at.remembered_room;
    x1 = at.x1, y1 = at.y1, x2 = at.x2, y2 = at.y2;
    // A drag is not resumed, because Place does not hold where the mouse was pressed.
    window_flags = at.window_flags & window_minimised;
    // The buttons' places derive from the window's rectangle, so this must follow its restoring.
    layout_buttons(screen_w, screen_h);
    show_buttons(page_next, page_close);
}

void Tutorial::next_page()
{
    ++step;
    // A new page opens at full size even when the one before was minimised.
    window_flags &= static_cast<uint8_t>(~window_minimised);
    if (step == 1)
        window_flags &= static_cast<uint8_t>(~window_dragging);
    if (step > static_cast<int32_t>(pages.size())) {
        // No such page in the text: the chapter ends here.
        if (step <= chapter_pages[chapter()])
            std::fprintf(stderr, "tutorial: chapter %d has no page %d\n", chapter(), step);
        stop();
        return;
    }
    const TutorialPage& p = pages[size_t(step - 1)];
    // Without a device (headless) the last known screen serves.
    const int32_t w = View2D::screen_width() > 0 ? View2D::screen_width() : screen_w;
    const int32_t h = View2D::screen_height() > 0 ? View2D::screen_height() : screen_h;
    // The page is wrapped once here, not every frame.
    const bool mode_1024 = w >= 1024;
    // The wrap width depends on the mode, and the line count sets the window's height, so this
    // comes before the layout.
    const int32_t lines = body_lines(p.body, p.width[mode_1024 ? 0 : 1], h);
    const int32_t line_height = system_font.loaded ? system_font.line_height : 16;
    layout_window(mode_1024, w, h, lines, line_height);
    layout_buttons(w, h);
    const TutorialRow* r = row();
    show_buttons(r && r->window == 'N', r && r->window == 'C');
    reset_permissions();
    sound_fx.stop_voice();
}

void Tutorial::layout_window(bool mode_1024, int32_t screen_w, int32_t screen_h, int32_t lines,
                             int32_t line_height)
{
    if (step < 1 || step > static_cast<int32_t>(pages.size()))
        return;
    const TutorialPage& p = pages[size_t(step - 1)];
    const int m = mode_1024 ? 0 : 1;
    // The window's corners are 16-bit: a text's larger numbers are cut to
    // what a screen can hold.
    const auto coord = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, -16384, 16383));
    };
    // A missing width, parsed as -1, becomes 1.
    const int32_t width = std::clamp(p.width[m], 1, 16383);
    // Ten lines of height 16 give 10 × 18 + 68 = 248.
    const int32_t height = coord(int64_t(lines) * (line_height + 2) + base_height);
    int32_t l = coord(p.x[m]), t = coord(p.y[m]);
    int32_t r = coord(int64_t(l) + width - 1), b = coord(int64_t(t) + height - 1);
    // The edges are inclusive. At x 800 and width 300 on a 1024 screen, r is 1099; it becomes 1023
    // and l becomes 724.
    if (r >= screen_w) {
        r = screen_w - 1;
        l = r - width + 1;
    }
    if (b >= screen_h) {
        b = screen_h - 1;
        t = b - height + 1;
    }
    x1 = static_cast<int16_t>(l), y1 = static_cast<int16_t>(t);
    x2 = static_cast<int16_t>(r), y2 = static_cast<int16_t>(b);
}

void Tutorial::clamp_to_screen(int32_t& l, int32_t& t, int32_t& r, int32_t& b, int32_t screen_w,
                               int32_t screen_h)
{
    const int32_t w = r - l, h = b - t;
    if (r >= screen_w)
        r = screen_w - 1, l = r - w;
    if (b >= screen_h)
        b = screen_h - 1, t = b - h;
    // Left and top are corrected last, so a window larger than the screen keeps its top left
    // corner visible and runs over the right or bottom edge.
    if (l < 0)
        l = 0, r = w;
    if (t < 0)
        t = 0, b = h;
}

void Tutorial::layout_buttons(int32_t w, int32_t h)
{
    // Remembered for window_input(), which clamps a finished drag to this size, and for the
    // headless case in next_page().
    screen_w = w, screen_h = h;
    minimise_button.x = x1 + 15, minimise_button.y = y2 - 55;
    // Next and Close share one place, as a page's row names at most one of them. At 120 wide the
    // button ends at x2 - 16.
    next_button.x = close_button.x = x2 - 135;
    next_button.y = close_button.y = y2 - 55;
    restore_button_at(w, h, restore_button.x, restore_button.y);
}

void Tutorial::show_buttons(bool next, bool close)
{
    // The page's wish is kept apart from what shows, so that minimising and restoring can call
    // this again with the same pair.
    page_next = next, page_close = close;
    const bool minimised = window_flags & window_minimised;
    next_button.shown = next && !minimised;
    close_button.shown = close && !minimised;
    minimise_button.shown = !minimised;
    restore_button.shown = minimised;
}

int32_t Tutorial::clicks_on(const ButtonPlace& b) const
{
    // The rectangle's far edges are inclusive, hence the - 1.
    return input.click_count_in_rect(b.x, b.y, b.x + b.w - 1, b.y + b.h - 1, 0);
}

bool Tutorial::window_input()
{
    if ((window_flags & window_minimised) || bytes.blocked)
        return false;
    const int32_t w = screen_w, h = screen_h;
    if (!(window_flags & window_dragging)) {
        // Buttons are tested before the window so that a click on one does not start a drag. Here
        // the click is only swallowed; process_input() and the page's goal act on it.
        if (close_button.hit(clicks_on(close_button)) ||
            minimise_button.hit(clicks_on(minimise_button)) ||
            next_button.hit(clicks_on(next_button)))
            return true;
        if (input.click_count_in_rect(x1, y1, x2, y2, 0) > 0) {
            window_flags |= window_dragging;
            // The press point is taken, not the present mouse position, which may already have
            // moved on.
            drag_x = input.buttons[0].press_x;
            drag_y = input.buttons[0].press_y;
            return true;
        }
        return false;
    }
    // While the button is held the stored rectangle stays as it was; it moves once, on release.
    if (input.left)
        return true;
    window_flags &= static_cast<uint8_t>(~window_dragging);
    // The shift is release point minus press point: pressed at 400, 300 and released at 450, 280,
    // the window goes 50 right and 20 up, then is clamped to the screen.
    int32_t l = x1 + input.x - drag_x, t = y1 + input.y - drag_y;
    int32_t r = x2 + input.x - drag_x, b = y2 + input.y - drag_y;
    clamp_to_screen(l, t, r, b, w, h);
    x1 = static_cast<int16_t>(l), y1 = static_cast<int16_t>(t);
    x2 = static_cast<int16_t>(r), y2 = static_cast<int16_t>(b);
    layout_buttons(w, h);
    return true;
}

bool Tutorial::allows_room_removal(int32_t layout) const
{
    // Only page 6 of chapter 2 restricts removal, and there layout 2 alone may go.
    return !page_open() || chapter() != 2 || step != 6 || layout == 2;
}

bool Tutorial::check_room_size(int32_t ax1, int32_t ay1, int32_t ax2, int32_t ay2) const
{
    if (!page_open() || chapter() != 2 || step != 9)
        return true;
    // Corners may come in either order and both count: 30 and 11 give 20, which just passes. The
    // 64-bit difference cannot overflow.
    const int64_t w = std::llabs(int64_t(ax2) - ax1) + 1, h = std::llabs(int64_t(ay2) - ay1) + 1;
    if (w >= 20 && h >= 20)
        return true;
    TextCollection::Entry* e = nullptr;
    if (dialog_res_sets.texts.find("TUTORIAL", "RoomTooSmall", e) && e)
        menu_services().show_notice(e->text);
    else
        menu_services().show_notice("RoomTooSmall");
    // Hands the following frames to the notice: process_input() serves nothing else until it
    // closes.
    notice_open = true;
    return false;
}

bool Tutorial::input_allowed() const
{
    MenuServices& m = menu_services();
    return !m.visible(menu_load_game) && !m.visible(menu_options) && !m.visible(menu_game);
}

bool Tutorial::filter_blocking_menus()
{
    MenuServices& m = menu_services();
    for (int menu : {menu_load_game, menu_options, menu_game}) {
        if (m.visible(menu)) {
            // Makes the window and its buttons ignore clicks while the menu is open;
            // filter_common_passes() clears it again.
            bytes.blocked = 1;
            m.process_menu(menu);
            return true;
        }
    }
    return false;
}

bool Tutorial::filter_common_passes()
{
    MenuServices& m = menu_services();
    // In chapter 1 the minimap gets no input before page 3.
    if (m.visible(menu_minimap) && (chapter() != 1 || step >= 3))
        m.process_menu(menu_minimap);
    bool passes = false;
    if (m.visible(menu_bottom))
        for (int32_t i = 0; i < 3 && !passes; ++i)
            passes =
                (!bytes.lock_view_buttons && mouse_in({true, MenuAnchor::bottom_view_button, i})) ||
                (!bytes.lock_wall_buttons && mouse_in({true, MenuAnchor::bottom_wall_button, i}));
    // chapter_filter() gets here only when none of the three blocking menus shows, so the window
    // may take clicks again.
    bytes.blocked = 0;
    return passes;
}

// A script's goal routine replaces the row's rule entirely. Without one, only a page with a Next
// button can turn here.
bool Tutorial::chapter_goal()
{
    const TutorialScript& s = tutorial_script(chapter());
    if (s.goal)
        return s.goal(*this);
    const TutorialRow* r = row();
    return r && r->window == 'N' && next_clicked();
}

int32_t Tutorial::last_page() const
{
    const TutorialScript& s = tutorial_script(chapter());
    return s.rows ? s.pages : static_cast<int32_t>(pages.size());
}

// True swallows the input, false lets the game have it. The blocking menus come first, then the
// common passes, so a chapter's own filter cannot hold those back.
bool Tutorial::chapter_filter()
{
    if (filter_blocking_menus())
        return false;
    const TutorialScript& s = tutorial_script(chapter());
    // The script's table may be shorter than the text; the chapter then stops without being won.
    if (step > last_page()) {
        stop();
        return false;
    }
    if (filter_common_passes())
        return false;
    if (s.filter)
        return s.filter(*this);
    // A page lets through the clicks on its control and nothing else.
    const TutorialRow* r = row();
    // With no row for the page, everything is held back.
    return !(r && mouse_in(r->pass));
}

bool Tutorial::process_input()
{
    if (!page_open())
        return false;
    // The page holds the input from the menus: its notice takes its own
    // clicks and keys, and nothing else moves until it is closed.
    if (notice_open) {
        notice_open = menu_services().notice_step();
        return true;
    }
    // This is the state the filter left on an earlier frame; input_allowed() further down asks the
    // menus afresh.
    if (!bytes.blocked) {
        if (restore_button.hit(clicks_on(restore_button))) {
            window_flags &= static_cast<uint8_t>(~window_minimised);
            show_buttons(page_next, page_close);
            return true;
        }
        if (close_button.hit(clicks_on(close_button))) {
            // Only the last page shows Close: the chapter was read through.
            const bool read_through = step >= last_page();
            stop();
            if (read_through)
                game.win_chapter();
            return true;
        }
        if (minimise_button.hit(clicks_on(minimise_button))) {
            window_flags |= window_minimised;
            show_buttons(page_next, page_close);
            return true;
        }
    }
    if (input_allowed()) {
        if (chapter_goal())
            next_page();
        // Tested right after the goal, so with this profile value page 10 of chapter 8 is skipped
        // in the same frame it opens. The goal may have ended the chapter, hence the fresh
        // page_open().
        if (page_open() && chapter() == 8 && step == 10 && profile.campaign_start == 1)
            next_page();
    }
    // Turning past the last page closes the tutorial, and this frame's input then belongs to the
    // game.
    if (!page_open())
        return false;
    if (window_input())
        return true;
    return chapter_filter();
}
