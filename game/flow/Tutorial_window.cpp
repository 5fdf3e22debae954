// The tutorial's window: its nine-part frame, the page text in the system
// font, the faces of its four buttons and the bouncing arrows, all named
// sprites of the "TUTORIN" set.
#include "flow/Tutorial.h"

#include "en/GameSys.h"
#include "en/Input.h"
#include "en/services/MenuServices.h"
#include "en2d/BmpRes.h"
#include "en2d/DialogResSets.h"
#include "en2d/Font2D.h"
#include "en2d/Layer2D.h"
#include "en2d/View2D.h"
#include "en3d/TextureMgr.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr Color white{255, 255, 255, 255};
constexpr uint32_t white_text = 0xFFFFFFFFu;
constexpr int32_t frame_edge = 20;  // the top and bottom rows
constexpr int32_t frame_side = 15;  // the left and right columns
constexpr int32_t face_corner = 11; // a button face's corners
constexpr int32_t text_spacing = 2; // between the body's lines
constexpr int32_t arrow_step_x = 5;
constexpr int32_t arrow_step_y = 4;

// Coordinates past the 16-bit range stop at its ends instead of wrapping round: 40000 becomes
// 32767.
int16_t s16(int32_t v)
{
    return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767));
}

// A sprite stretched over the rectangle; nothing for an empty one.
void stretch(const char* name, int32_t l, int32_t t, int32_t r, int32_t b, int layer)
{
    // Both ends are inclusive, so r equal to l is still one pixel wide and only r below l is
    // empty.
    if (r < l || b < t)
        return;
    view2d.draw_sprite(s16(l), s16(t), layer, name, &bmp_res_tutorial, white, 3, 0, 2, 0, -1, -1,
                       -1, -1, 0.0f, s16(r), s16(b));
}

// A sprite at its own size.
void sprite(const char* name, int32_t x, int32_t y, int layer)
{
    view2d.draw_sprite(s16(x), s16(y), layer, name, &bmp_res_tutorial, white, 3, 0, 2, 0, -1, -1,
                       -1, -1, 0.0f);
}

// Three columns (left, middle, right) of one row of sprites.
void frame_row(const char* left, const char* mid, const char* right, int32_t l, int32_t r,
               int32_t t, int32_t b, int layer)
{
    // With l 100 and r 300 the columns are 100 to 114, 115 to 285 and 286 to 300. Below 31 pixels
    // of width the middle one is empty and stretch skips it.
    stretch(left, l, t, l + frame_side - 1, b, layer);
    stretch(mid, l + frame_side, t, r - frame_side, b, layer);
    stretch(right, r - frame_side + 1, t, r, b, layer);
}

// Without an entry or its text the key itself is shown, so the keys have to be readable words.
const char* caption(const char* key)
{
    TextCollection::Entry* e = nullptr;
    if (dialog_res_sets.texts.find("TUTORIAL", key, e) && e && e->text)
        return e->text;
    return key;
}

// Pressed, under the mouse, or neither: the face's state letter.
const char* face_state(const Tutorial::ButtonPlace& b)
{
    const bool over = input.point_in_rect(b.x, b.y, b.x + b.w - 1, b.y + b.h - 1);
    if (over && input.left)
        return "d";
    return over ? "o" : "u";
}

void draw_face(const Tutorial::ButtonPlace& b, const char* icon, const char* key, int layer)
{
    if (!b.shown)
        return;
    const char* state = face_state(b);
    const int32_t l = b.x, t = b.y, r = b.x + b.w - 1, bt = b.y + b.h - 1;
    // The starts of the three columns and one past the last: a face 100 wide at x 0 gives 0, 11,
    // 89, 100, so the columns are 0 to 10, 11 to 88 and 89 to 99.
    const int32_t xs[4] = {l, l + face_corner, r - face_corner + 1, r + 1};
    const int32_t ys[4] = {t, t + face_corner, bt - face_corner + 1, bt + 1};
    // Parts 7 8 9 on top, 4 5 6 in the middle, 1 2 3 below, as on a keypad.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            char name[16];
            // Row 0, column 0 gives (2 - 0) * 3 + 0 + 1 = 7, so the top left part of an idle face
            // is rect_7u.
            std::snprintf(name, sizeof name, "rect_%d%s", (2 - row) * 3 + col + 1, state);
            stretch(name, xs[col], ys[row], xs[col + 1] - 1, ys[row + 1] - 1, layer);
        }
    sprite(icon, l + 11, t + 10, layer);
    if (system_font.loaded)
        system_font.draw_centered(s16(l + 20), s16(t), s16(r), s16(bt), layer, caption(key),
                                  white_text, 0, 1, 2, 0, 1.0f, 1.0f, 0, nullptr);
}

void draw_restore(const Tutorial::ButtonPlace& b, int layer)
{
    if (!b.shown)
        return;
    const char* state = face_state(b);
    char name[16];
    std::snprintf(name, sizeof name, "rest_%s", state);
    sprite(name, b.x, b.y, layer);
}

} // namespace

// Measures with the margins draw_text leaves, 20 pixels on the left and 21 on the right, so a
// window 400 wide wraps at 359. The two must change together, or the lines counted are no longer
// the lines drawn.
int32_t Tutorial::body_lines(const std::string& body, int32_t width, int32_t screen_h)
{
    // Without a font nothing can be wrapped, so only the line breaks count: two of them make three
    // lines.
    if (!system_font.loaded)
        return 1 + int32_t(std::count(body.begin(), body.end(), '\n'));
    // A window narrower than its margins still wraps into one pixel.
    const int32_t box = std::max(1, width - 41);
    int16_t lines = 0, first_box = 0;
    system_font.count_lines(0, 0, s16(box - 1), s16(std::max(1, screen_h - 1)), body.c_str(),
                            text_spacing, lines, first_box, 1.0f, 1.0f, 1, nullptr, 2);
    return std::max<int32_t>(lines, 1);
}

// Works on copies: x1 to y2 keep the place where the drag began, and the cursor's distance from
// drag_x and drag_y is added afresh each time. Clamping must follow the shift, as it is the moved
// rectangle that has to fit.
void Tutorial::shown_rect(int32_t& l, int32_t& t, int32_t& r, int32_t& b) const
{
    l = x1, t = y1, r = x2, b = y2;
    if (!(window_flags & window_dragging))
        return;
    const int32_t dx = input.x - drag_x, dy = input.y - drag_y;
    l += dx, r += dx, t += dy, b += dy;
    clamp_to_screen(l, t, r, b, screen_w, screen_h);
}

void Tutorial::draw_frame(int32_t l, int32_t t, int32_t r, int32_t b, int layer)
{
    const int32_t right = r - 2, bottom = b - 2;
    frame_row("bg_7", "bg_8", "bg_9", l, right, t, t + frame_edge - 1, layer);
    frame_row("bg_4", "bg_5", "bg_6", l, right, t + frame_edge, bottom - frame_edge, layer);
    frame_row("bg_1", "bg_2", "bg_3", l, right, bottom - frame_edge + 1, bottom, layer);
    // Three pixels high and drawn after the rows it crosses; draw_text ends at b - 61, just above
    // it.
    frame_row("line_l", "line_m", "line_r", l, right, b - 59, b - 57, layer);
}

void Tutorial::draw_text(int32_t l, int32_t t, int32_t r, int32_t b, int layer)
{
    // Steps count from 1, so page 1 is pages[0]; step 0 or one past the text draws nothing.
    if (!system_font.loaded || step < 1 || step > static_cast<int32_t>(pages.size()))
        return;
    const std::string& body = pages[size_t(step - 1)].body;
    system_font.draw_formatted(s16(l + 20), s16(t), s16(r - 21), s16(b - 61), layer, body.c_str(),
                               white_text, text_spacing, 1, 1, 1, 2, 0, 1.0f, 1.0f, 2, -1, nullptr,
                               0);
}

void Tutorial::draw_arrows(int32_t l, int32_t t, int32_t r, int32_t b)
{
    // One phase serves all four corners, so they close in together: at phase 2 the top left arrow
    // stands at l - 19, t - 14, where phase 0 has it at l - 29, t - 22.
    const int32_t p = arrow_phase(game_sys.last_frame_stamp);
    const int layer = Layer2D::find_free_layer();
    const int32_t dx = arrow_step_x * p, dy = arrow_step_y * p;
    sprite("ar_tl_1", l + dx - 29, t + dy - 22, layer);
    sprite("ar_tr_1", r - dx, t + dy - 22, layer);
    sprite("ar_bl_1", l + dx - 29, b - dy, layer);
    sprite("ar_br_1", r - dx, b - dy, layer);
}

void Tutorial::draw_window(bool next, bool minimise, bool close)
{
    const int layer = Layer2D::find_free_layer();
    if (window_flags & window_minimised) {
        next_button.shown = close_button.shown = minimise_button.shown = false;
        restore_button.shown = true;
        const ButtonPlace& rb = restore_button;
        draw_arrows(rb.x, rb.y, rb.x + rb.w - 1, rb.y + rb.h - 1);
    } else {
        int32_t l, t, r, b;
        shown_rect(l, t, r, b);
        if (window_flags & window_dragging) {
            // The buttons follow the window while it is dragged.
            const int16_t kx1 = x1, ky1 = y1, kx2 = x2, ky2 = y2;
            // layout_buttons works from x1 to y2, so they hold the dragged place just for that
            // call. Left there, the next frame would add the drag distance a second time.
            x1 = s16(l), y1 = s16(t), x2 = s16(r), y2 = s16(b);
            layout_buttons(screen_w, screen_h);
            x1 = kx1, y1 = ky1, x2 = kx2, y2 = ky2;
        }
        draw_frame(l, t, r, b, layer);
        draw_text(l, t, r, b, layer);
        // Set before the faces are drawn, since draw_face and draw_restore skip a button that is
        // not shown; frame reads the same flags afterwards for its arrows.
        next_button.shown = next;
        minimise_button.shown = minimise;
        close_button.shown = close;
        restore_button.shown = false;
        page_next = next, page_close = close;
    }
    const int buttons = Layer2D::find_free_layer();
    draw_face(close_button, "next", "Close", buttons);
    draw_face(minimise_button, "min", "Minimize", buttons);
    draw_face(next_button, "next", "Next", buttons);
    draw_restore(restore_button, buttons);
}

void Tutorial::frame()
{
    if (!page_open())
        return;
    // Loaded with the first open page and tried again each frame while it is null.
    if (!tutor_texture)
        tutor_texture = texture_mgr.load("TutorIn", TextureMgr::load_plain, 0, 0);
    const TutorialScript& script = tutorial_script(chapter());
    const TutorialRow* r = row();
    char window = r ? r->window : 0;
    if (script.step)
        window = script.step(*this, window);
    // The script's step may have closed the page, so the test is made again before anything is
    // drawn.
    if (!page_open())
        return;
    draw_window(window == 'N', true, window == 'C');
    int32_t a[4];
    // A script's own arrows function replaces the row's target altogether; a may be read only when
    // aimed is true.
    const bool aimed = script.arrows ? script.arrows(*this, a)
                                     : r && target_rect(r->arrows, a[0], a[1], a[2], a[3]);
    if (aimed)
        draw_arrows(a[0], a[1], a[2], a[3]);
    if (!(window_flags & window_minimised)) {
        const ButtonPlace* shown = next_button.shown    ? &next_button
                                   : close_button.shown ? &close_button
                                                        : nullptr;
        if (shown)
            draw_arrows(shown->x, shown->y, shown->x + shown->w - 1, shown->y + shown->h - 1);
    }
}

bool Tutorial::target_rect(const TutorialTarget& target, int32_t& l, int32_t& t, int32_t& r,
                           int32_t& b)
{
    return target.set && menu_services().anchor_rect(target.anchor, target.index, l, t, r, b);
}

bool Tutorial::mouse_in(const TutorialTarget& target)
{
    int32_t l, t, r, b;
    return target_rect(target, l, t, r, b) && input.point_in_rect(l, t, r, b);
}

bool Tutorial::next_clicked() const
{
    return next_button.hit(clicks_on(next_button));
}

// Raises the count only from 0, so calling it again does not pile up counts.
void Tutorial::block_shortcuts()
{
    if (game_sys.modal_menus == 0)
        game_sys.modal_menus = 1;
}

// Never goes below 0, even without a block before it.
void Tutorial::unblock_shortcuts()
{
    if (game_sys.modal_menus > 0)
        --game_sys.modal_menus;
}

const TutorialRow* Tutorial::row() const
{
    const TutorialScript& s = tutorial_script(chapter());
    // Steps start at 1 and the table at 0: step 5 reads rows[4], and a step outside the table has
    // no row.
    if (s.rows)
        return step >= 1 && step <= s.pages ? &s.rows[step - 1] : nullptr;
    // No table: Next on every page of the text, Close on its last.
    static TutorialRow next{'N', {}, {}}, close{'C', {}, {}};
    if (step < 1 || step > static_cast<int32_t>(pages.size()))
        return nullptr;
    return step == static_cast<int32_t>(pages.size()) ? &close : &next;
}
