// The tutorial: nine chapters, each a scenario of its own (the game record's
// scenario number 1 to 9 is the chapter). A chapter shows one page of text
// at a time in a small window over the game, lets through only the input the
// page asks for and turns the page when its goal is met. While a page is
// open its permission bytes tell the detail windows, the build mode and the
// hotel selection what the player may do; with no page open all is allowed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Texture;
enum class MenuAnchor : uint8_t;

#pragma pack(push, 1)
// The permission and scratch bytes, as the chapter scripts address them.
struct TutorialBytes
{
    int8_t blocked;                 // 0: the load, options or game menu is open
    int8_t allow_firm_detail;       // 1
    int8_t allow_unit_detail;       // 2
    int8_t allow_item_detail;       // 3
    int8_t allow_room_detail;       // 4
    int8_t allow_unit_detail_close; // 5
    int8_t allow_room_detail_close; // 6
    int8_t freeze_floor_select;     // 7: the floor editor ignores clicks in mode 0
    int8_t freeze_floor_pick;       // 8: mode 6 picks no room under the cursor
    int8_t hide_land_hint;          // 9
    int8_t lock_view_buttons;       // 10
    int8_t lock_wall_buttons;       // 11
    int8_t lock_duzav_select;       // 12: no other hotel may be selected
    int16_t room_count;             // 13: scratch, a remembered room count
    int16_t unused15;               // 15
    int32_t layout;                 // 17: scratch, a remembered layout
    int8_t display_mode;            // 21: scratch, a remembered display mode
};
static_assert(sizeof(TutorialBytes) == 22, "the tutorial's bytes 0 to 21");
#pragma pack(pop)

// One page of a chapter text: the window's place and width in the 1024-pixel
// mode (index 0) and in the other mode (index 1), and the body.
struct TutorialPage
{
    int32_t x[2] = {-1, -1};
    int32_t y[2] = {-1, -1};
    int32_t width[2] = {-1, -1};
    std::string body;
};

// The pages of a chapter text, at most max_pages; false when the text has
// no "~EOF~" line or a page lacks its position or width line (the pages up
// to there are kept).
bool parse_tutorial_text(const char* text, size_t size, std::vector<TutorialPage>& pages);

// A control of a menu that a page points at or lets a click through to.
struct TutorialTarget
{
    bool set = false;
    MenuAnchor anchor{};
    int32_t index = 0;
};

// A page of a chapter as its table gives it: the window's button ('N' Next,
// 'C' Close, 0 none), the control the arrows point at and the control whose
// clicks pass to the game.
struct TutorialRow
{
    char window = 0;
    TutorialTarget arrows, pass;
};

class Tutorial;

// A chapter's script: its page table and its routines; each routine may be
// none, the row's rule then serves.
struct TutorialScript
{
    const TutorialRow* rows = nullptr;
    int32_t pages = 0;
    // Once, after page 1 opened.
    void (*start)(Tutorial&) = nullptr;
    // Each drawn frame before the window: what the page sets every frame;
    // its button when not the row's ('N', 'C' or 0).
    char (*step)(Tutorial&, char window) = nullptr;
    // The goal: true turns the page (it may act then).
    bool (*goal)(Tutorial&) = nullptr;
    // The filter after the common start: true swallows the input.
    bool (*filter)(Tutorial&) = nullptr;
    // The arrows' rectangle where the page finds it itself; false: none.
    bool (*arrows)(Tutorial&, int32_t (&rect)[4]) = nullptr;
};

// The script of chapter 1 to 9; a plain Next-and-Close one otherwise.
const TutorialScript& tutorial_script(int32_t chapter);

class Tutorial
{
public:
    static constexpr int32_t max_pages = 64;
    static constexpr int32_t arrow_period = 500; // milliseconds a phase
    static constexpr int32_t menu_minimap = 2;
    static constexpr int32_t menu_overlay = 3;
    static constexpr int32_t menu_bottom = 18;
    static constexpr int32_t menu_options = 11;
    static constexpr int32_t menu_game = 14;
    static constexpr int32_t menu_load_game = 45;
    // Pages the script of each chapter turns to.
    static constexpr int32_t chapter_pages[10] = {0, 17, 30, 5, 12, 4, 5, 2, 12, 12};
    static constexpr uint8_t window_minimised = 1;
    static constexpr uint8_t window_dragging = 2;

    TutorialBytes bytes{};
    // Chapter 4's remembered room; a room number of its own width, as the
    // tutorial's state is never saved.
    int32_t remembered_room = 0;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    uint8_t window_flags = 0;
    int16_t step = 0; // 0: no page open
    std::vector<TutorialPage> pages;

    // The window's buttons: where they are and whether the page shows them.
    struct ButtonPlace
    {
        int32_t x = 0, y = 0, w = 0, h = 0;
        bool shown = false;
        bool hit(int32_t clicks) const { return shown && clicks > 0; }
    };
    ButtonPlace close_button{0, 0, 120, 30}, next_button{0, 0, 120, 30};
    ButtonPlace minimise_button{0, 0, 120, 30}, restore_button{0, 0, 28, 28};
    bool page_next = false, page_close = false; // what the page shows
    mutable bool notice_open = false;           // its "RoomTooSmall" notice shows
    int32_t drag_x = 0, drag_y = 0;             // the mouse where the drag began
    int32_t screen_w = 1024, screen_h = 768;    // of the last layout
    Texture* tutor_texture = nullptr;           // held from the first frame to free

    // Idle, with no text; from the game's init and free.
    void init();
    void free();
    // The chapter of the scenario from page 1; idle otherwise.
    void start();
    void stop();
    void start_chapter();
    // The running chapter from its own save again; nothing without its
    // scenario record.
    void reload_chapter();
    // Where a running chapter stands: its page, its bytes and its window.
    struct Place
    {
        int16_t step = 0;
        TutorialBytes bytes{};
        int32_t remembered_room = 0;
        int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        uint8_t window_flags = 0;
    };
    Place place() const;
    // The chapter of the game record open again at that place, without its
    // start routine (a game put back after a refused load keeps its speed).
    void resume(const Place& at);

    // The scenario number is a chapter.
    bool is_active() const;
    int32_t chapter() const;
    // A page is open: only then do the permission bytes count.
    bool page_open() const { return is_active() && step != 0; }
    // True when the tutorial took the frame's input.
    bool process_input();
    // The chapter's step of one drawn frame (its window and arrows), run
    // by the overlay's drawing.
    void frame();
    // Turns to the next page and lays its window out; past the text's last
    // page the chapter ends.
    void next_page();
    // Reads the chapter's pages from "RESOURCE\TUTORIAL.RES"; false (logged)
    // when the archive, the entry or its end is missing.
    bool load_text();

    void reset_permissions();
    void reset_state();

    // The window of the current page for a screen of that size: placed by
    // the mode's values, height lines × (line height + 2) + 68, pushed inside
    // the right and bottom edges.
    void layout_window(bool mode_1024, int32_t screen_w, int32_t screen_h, int32_t lines,
                       int32_t line_height);
    // The restore button's place while minimised.
    static void restore_button_at(int32_t screen_w, int32_t screen_h, int32_t& x, int32_t& y)
    {
        x = screen_w - 57;
        y = screen_h - 80;
    }
    // The arrows' phase 1, 2 or 3 at that frame time.
    static int32_t arrow_phase(uint32_t ms)
    {
        return int32_t(ms % (3 * arrow_period)) / arrow_period + 1;
    }
    // A rectangle kept on the screen, its size unchanged.
    static void clamp_to_screen(int32_t& l, int32_t& t, int32_t& r, int32_t& b, int32_t screen_w,
                                int32_t screen_h);

    // The buttons at the window's rectangle, the restore button at the
    // screen's corner.
    void layout_buttons(int32_t screen_w, int32_t screen_h);
    // Which buttons the page shows (the minimise button on every page but a
    // minimised one).
    void show_buttons(bool next, bool close);
    // The mouse on the window: a click on a shown button or in the window,
    // or a drag; false when minimised or blocked.
    bool window_input();

    // The window of this frame with the page's buttons, the arrows at the
    // restore button while minimised; drawn on the free 2D layer.
    void draw_window(bool next, bool minimise, bool close);
    // The frame (moved while dragged) and the page text at that rectangle.
    void draw_frame(int32_t l, int32_t t, int32_t r, int32_t b, int layer);
    void draw_text(int32_t l, int32_t t, int32_t r, int32_t b, int layer);
    // The four arrows around a rectangle at this frame's phase.
    void draw_arrows(int32_t l, int32_t t, int32_t r, int32_t b);
    // The window's rectangle this frame: displaced by a drag in progress.
    void shown_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const;
    // The lines the page body takes wrapped in the window of that width.
    static int32_t body_lines(const std::string& body, int32_t width, int32_t screen_h);

    // For the chapter scripts: a control's rectangle from its menu, the
    // mouse inside it, a click on Next, the shortcuts held off and let go.
    static bool target_rect(const TutorialTarget& target, int32_t& l, int32_t& t, int32_t& r,
                            int32_t& b);
    static bool mouse_in(const TutorialTarget& target);
    bool next_clicked() const;
    static void block_shortcuts();
    static void unblock_shortcuts();
    // The unit the view picks under the mouse (0 none) and whether a unit
    // is a guest; tests put their own in.
    static int32_t (*unit_under_cursor)();
    static bool (*unit_is_guest)(int32_t unit);
    // Whether a unit wears clothes records (the staff do).
    static bool (*unit_is_dressed)(int32_t unit);
    // The page's row of the running chapter; none past its table.
    const TutorialRow* row() const;

    // Permission queries; each allows while no page is open.
    bool allows_room_removal(int32_t layout) const;
    bool check_room_size(int32_t x1, int32_t y1, int32_t x2, int32_t y2) const;
    bool input_allowed() const;

private:
    // The page's goal and the page's input filter of the running chapter.
    bool chapter_goal();
    // The chapter's last page: its script's, else its text's.
    int32_t last_page() const;
    bool chapter_filter();

public:
    // The filters' common start: true when it decided (the input goes on).
    bool filter_blocking_menus();
    // The rest of the common start: the minimap's input, the bottom bar's
    // view and wall buttons while not locked; true when a click passes.
    bool filter_common_passes();

private:
    // The frame's left clicks on that button.
    int32_t clicks_on(const ButtonPlace& b) const;
};

extern Tutorial tutorial;
