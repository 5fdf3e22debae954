/*
 * Lays out, draws and drags framed panels, and keeps the shown ones in a doubly linked list. A
 * successful setup comes first, since draw and handle_mouse return 0 until ready is set; a panel
 * then takes the mouse only once draw has marked it drawn. The setters read piece sizes from the
 * sprites and pass through resize, which fits the rectangle to them and leaves boxes relative to
 * x1, y1 or a repeat count for draw to use. A drag begins in handle_mouse but moves the panel in
 * draw, and the input's held target ties the two together.
 */
#include "en2d/FramePanel2D.h"

#include "en/Input.h"
#include "en2d/BmpRes.h"
#include "en2d/DetMask.h"
#include "en2d/Font2D.h"
#include "en2d/View2D.h"
#include "en3d/TextureMgr.h"
#include "win32/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

FramePanelList frame_panel_list;

namespace {

constexpr int frame_layer = 8;
constexpr Color white{255, 255, 255, 255};
const char* const family_prefix[FramePanel2D::family_count] = {"FR",  "FRB", "FRC",
                                                               "FRD", "FRE", "FRF"};
// Row 0 is the normal set. Row 1 replaces it when layout_tabs finds the panel too narrow, and draw
// picks the row by the same flag.
const char* const tab_names[2][3] = {{"TI0", "TI1", "TI2"}, {"TI0S", "TI1S", "TI2S"}};

const SpriteRecord* sprite_of(const BmpRes* res, const char* name)
{
    return res ? res->find_sprite(name) : nullptr;
}

// A missing resource or sprite measures 0, here and in sprite_height, so layouts give an absent
// piece no room instead of failing.
int32_t sprite_width(const BmpRes* res, const char* name)
{
    const SpriteRecord* s = sprite_of(res, name);
    return s ? s->width : 0;
}

int32_t sprite_height(const BmpRes* res, const char* name)
{
    const SpriteRecord* s = sprite_of(res, name);
    return s ? s->height : 0;
}

std::string piece_name(const char* prefix, int k)
{
    char b[16];
    std::snprintf(b, sizeof b, "%s%d", prefix, k);
    return b;
}

Color colour_record(uint32_t packed)
{
    Color c;
    color_from_u32(c, packed);
    return c;
}

// mip_levels is a setting of the shared texture manager, so it is put back after the load;
// otherwise later textures would get one level too.
Texture* load_frame_texture()
{
    // Interface art is drawn at its own size: one level is enough.
    const int32_t levels = texture_mgr.mip_levels;
    texture_mgr.mip_levels = 1;
    Texture* t = texture_mgr.load("DGDG01", TextureMgr::load_plain, 0, 0);
    texture_mgr.mip_levels = levels;
    return t;
}

} // namespace

// ---- the panel list

FramePanelList::FramePanelList()
{
    // head and tail are sentinels that hold no panel. With them each real node has two neighbours,
    // so linking and unlinking need no special case for an empty list or its ends.
    head.next = &tail;
    tail.prev = &head;
}

FramePanelList::~FramePanelList()
{
    // remove deletes the first node and clears its panel's list_node, which both advances the loop
    // and lets a later hide of that panel find nothing to unlink.
    while (head.next != &tail)
        remove(head.next->panel);
}

// Does not look for an existing node: the panel must not be listed yet, or list_node would lose
// the older one. show tests list_node first, and raise removes the panel before it adds it.
void FramePanelList::add_front(FramePanel2D* panel)
{
    if (!panel)
        return;
    auto* n = new FramePanelNode{panel, &head, head.next};
    head.next->prev = n;
    head.next = n;
    panel->list_node = n;
}

void FramePanelList::remove(FramePanel2D* panel)
{
    if (!panel || !panel->list_node)
        return;
    FramePanelNode* n = panel->list_node;
    // The cursor steps back so that a forward walk survives the removal. With A, B, C and the
    // cursor on B, removing B puts it on A, and next() then gives C.
    if (cursor == n)
        cursor = n->prev;
    n->prev->next = n->next;
    n->next->prev = n->prev;
    delete n;
    panel->list_node = nullptr;
}

// An unlisted panel is left alone, so raising does not show a hidden one. The panel gets a new
// node; a pointer to the old node is dangling afterwards.
void FramePanelList::raise(FramePanel2D* panel)
{
    if (!panel || !panel->list_node)
        return;
    remove(panel);
    add_front(panel);
}

FramePanel2D* FramePanelList::next()
{
    // The tail has no next node, so the cursor stays there and further calls keep returning its
    // null panel. prev() stops at the head in the same way.
    if (cursor->next)
        cursor = cursor->next;
    return cursor->panel;
}

FramePanel2D* FramePanelList::prev()
{
    if (cursor->prev)
        cursor = cursor->prev;
    return cursor->panel;
}

// ---- the panel

FramePanel2D::FramePanel2D() = default;

// destroy may call only hooks that have a body in this class, as it does now; a pure virtual call
// from here would end the program.
FramePanel2D::~FramePanel2D()
{
    // A derived panel is gone by now: its hooks answer as the base's.
    destroy();
}

int FramePanel2D::on_moved(int, int)
{
    return 1;
}

// Sets the rectangle with inclusive corners: x 10 and w 100 give x2 = 109. on_create runs last,
// when the fields are reset and the texture has been requested, so it can already call set_strip,
// set_frame_sprites or set_title. The shown flag alone does not list the panel; show does that.
int FramePanel2D::setup(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t scaled_,
                        uint8_t enabled_, uint8_t shown_, uint8_t background, int32_t popup)
{
    x1 = x;
    y1 = y;
    x2 = int16_t(x + w - 1);
    y2 = int16_t(y + h - 1);
    width = w;
    height = h;
    scaled = scaled_;
    enabled = enabled_;
    shown = shown_;
    draw_background = background;
    popup_style = popup;
    kind = kind_none;
    for (FramePiece& p : strip)
        p = FramePiece{};
    strip_repeat = 0;
    title.clear();
    title_font = title_shadow_font = nullptr;
    // A texture still held from an earlier setup is kept, so destroy has one load to release.
    if (!frame_texture)
        frame_texture = load_frame_texture();
    if (!on_create()) {
        ready = 0;
        return 0;
    }
    ready = 1;
    return 1;
}

// Can run twice, once from a derived destructor and once from the base, which is why pointers are
// nulled after their release. hide comes first and takes the panel off the list. on_destroy comes
// last, when texture, mask and title are already gone, so it must not use them.
int FramePanel2D::destroy()
{
    hide();
    for (FramePiece& p : strip)
        p = FramePiece{};
    if (frame_texture) {
        texture_mgr.release(frame_texture);
        frame_texture = nullptr;
    }
    title.clear();
    title.shrink_to_fit();
    title_font = title_shadow_font = nullptr;
    title_offset[0] = title_offset[1] = title_shadow_offset[0] = title_shadow_offset[1] = 0;
    det_mask_table.release(mask);
    mask = nullptr;
    if (!on_destroy())
        return 0;
    ready = 0;
    return 1;
}

// When the file cannot be acquired, the mask set before stays in force.
bool FramePanel2D::set_mask(const char* file_name)
{
    DetMask* m = det_mask_table.acquire(file_name);
    if (!m)
        return false;
    mask = m;
    return true;
}

// strip_sprites must be set beforehand, because the sizes are read here. A null name makes an
// empty piece of size 0. Only kind_strip fits the rectangle to the pieces; kind_strip_kept leaves
// it alone, and draw paints no pieces for it.
bool FramePanel2D::set_strip(int32_t k, const char* top, const char* middle, const char* bottom)
{
    const char* names[3] = {top, middle, bottom};
    for (int i = 0; i < 3; ++i) {
        strip[i].name = names[i] ? names[i] : "";
        strip[i].width = names[i] ? sprite_width(strip_sprites, names[i]) : 0;
        strip[i].height = names[i] ? sprite_height(strip_sprites, names[i]) : 0;
    }
    kind = k;
    if (kind == kind_strip)
        resize(0, 0);
    return true;
}

// Stores sizes and sprite pointers so that draw_frame needs no lookup by name. The pointers come
// from res and are not freed here, so res must outlive their use. A null res leaves the earlier
// values.
void FramePanel2D::cache_sprites(const BmpRes* res)
{
    if (!res)
        return;
    for (int i = 0; i < 3; ++i)
        tab_widths[i] = sprite_width(res, tab_names[0][i]);
    highlight_sizes[0][0] = sprite_width(res, "HL_L1");
    highlight_sizes[0][1] = sprite_height(res, "HL_L1");
    highlight_sizes[1][0] = sprite_width(res, "HL_R1");
    highlight_sizes[1][1] = sprite_height(res, "HL_R1");
    for (int f = 0; f < family_count; ++f)
        for (int k = 0; k < 9; ++k) {
            // Names are prefix plus piece number: family 1, piece 4 is "FRB4". A missing one is
            // stored as null with size 0, and draw_frame skips it.
            const SpriteRecord* s = sprite_of(res, piece_name(family_prefix[f], k).c_str());
            family_sprites[f][k] = s;
            family_sizes[f][k][0] = s ? s->width : 0;
            family_sizes[f][k][1] = s ? s->height : 0;
        }
}

bool FramePanel2D::set_frame_sprites(int, const BmpRes* sprites, int32_t w, int32_t h)
{
    kind = kind_titled;
    frame_sprites = sprites;
    if (sprites)
        cache_sprites(sprites);
    const int32_t cur_w = x2 - x1 + 1, cur_h = y2 - y1 + 1;
    const int32_t want_w = w == -1 ? cur_w : w, want_h = h == -1 ? cur_h : h;
    // Kept on the screen.
    const int32_t sw = View2D::screen_width(), sh = View2D::screen_height();
    // Both corners move by the same step, so the size is kept. On a screen 640 wide, x 600..699
    // moves by -60 to 540..639. For a panel wider than the screen, -x1 limits the step: 10..709
    // moves by -10, not -70, so the left edge stays visible.
    int32_t dx = 0, dy = 0;
    if (x1 < 0)
        dx = -x1;
    else if (x2 > sw - 1)
        dx = std::max<int32_t>(sw - 1 - x2, -x1);
    if (y1 < 0)
        dy = -y1;
    else if (y2 > sh - 1)
        dy = std::max<int32_t>(sh - 1 - y2, -y1);
    x1 = int16_t(x1 + dx);
    x2 = int16_t(x2 + dx);
    y1 = int16_t(y1 + dy);
    y2 = int16_t(y2 + dy);
    resize(want_w - cur_w, want_h - cur_h);
    return true;
}

void FramePanel2D::set_title(const char* text, Font2D* font, uint32_t colour, int32_t ox,
                             int32_t oy, Font2D* shadow_font, uint32_t shadow_colour, int32_t sx,
                             int32_t sy)
{
    // Popup panels have no title tabs, so the text is dropped and the other arguments are ignored.
    if (popup_style) {
        title.clear();
        return;
    }
    title = text ? text : "";
    title_font = font;
    title_colour = colour;
    title_offset[0] = ox;
    title_offset[1] = oy;
    title_shadow_font = shadow_font;
    title_shadow_colour = shadow_colour;
    title_shadow_offset[0] = sx;
    title_shadow_offset[1] = sy;
    // Gaining or losing a title adds or removes the tab row, so the boxes have to be laid out
    // again.
    if (frame_sprites)
        resize(0, 0);
}

// Pieces are numbered by rows: 0 to 2 on top, 3 to 5 in the middle, 6 to 8 at the bottom. Corners
// keep their natural size and the others fill what lies between. The extra 1 in the minimum leaves
// the top and bottom edges at least one pixel: corners 10 wide raise w to 21, and piece 1 gets
// column 10. The centre is bounded by the edge pieces, not the corners, so thin edges let it reach
// under the corners.
void FramePanel2D::nine_layout(int32_t& w, int32_t& h, const int32_t (&s)[9][2], FrameBox (&b)[9])
{
    auto W = [&](int k) { return s[k][0]; };
    auto H = [&](int k) { return s[k][1]; };
    w = std::max({w, W(0) + W(2) + 1, W(6) + W(8) + 1});
    h = std::max({h, H(0) + H(6) + 1, H(2) + H(8) + 1});
    b[0] = {0, 0, W(0) - 1, H(0) - 1};
    b[2] = {w - W(2), 0, w - 1, H(2) - 1};
    b[6] = {0, h - H(6), W(6) - 1, h - 1};
    b[8] = {w - W(8), h - H(8), w - 1, h - 1};
    b[1] = {W(0), 0, w - W(2) - 1, H(1) - 1};
    b[7] = {W(6), h - H(7), w - W(8) - 1, h - 1};
    b[3] = {0, H(0), W(3) - 1, h - H(6) - 1};
    b[5] = {w - W(5), H(2), w - 1, h - H(8) - 1};
    b[4] = {W(3), H(1), w - W(5) - 1, h - H(7) - 1};
}

int32_t FramePanel2D::layout_tabs(int32_t& w)
{
    const BmpRes* r = frame_sprites;
    // The normal side tabs need one pixel left for the middle: with widths 30 and 40, a w of 70 is
    // too small and selects the narrow set. Only that set may widen w.
    narrow_tabs_ = w < sprite_width(r, "TI0") + sprite_width(r, "TI2") + 1;
    const char* const* names = tab_names[narrow_tabs_ ? 1 : 0];
    const int32_t t0 = sprite_width(r, names[0]), t2 = sprite_width(r, names[2]);
    const int32_t th = sprite_height(r, names[1]);
    if (narrow_tabs_)
        w = std::max(w, t0 + t2 + 1);
    tab_boxes[0] = {0, 0, t0 - 1, th - 1};
    tab_boxes[1] = {t0, 0, w - t2 - 1, th - 1};
    tab_boxes[2] = {w - t2, 0, w - 1, th - 1};
    return th;
}

void FramePanel2D::resize(int32_t dw, int32_t dh)
{
    x2 = int16_t(x2 + dw);
    y2 = int16_t(y2 + dh);
    if (kind == kind_strip) {
        const FramePiece &top = strip[0], &mid = strip[1], &bottom = strip[2];
        // A strip is as wide as its top piece, so dw has no lasting effect here.
        x2 = int16_t(x1 + top.width);
        // The height snaps to a whole number of middle pieces, rounded to the nearest. With top
        // and bottom 20 high and a middle of 10, 94 gives 5.4, so 5 pieces and 90; 96 gives 5.6,
        // so 6 pieces and 100. The lower bound on h keeps the count from going negative.
        const int32_t h = std::max<int32_t>(y2 - y1, top.height + bottom.height);
        // A middle piece without height cannot be repeated.
        strip_repeat =
            mid.height > 0
                ? int32_t(std::floor(double(h - top.height - bottom.height) / mid.height + 0.5))
                : 0;
        y2 = int16_t(y1 + top.height + bottom.height + strip_repeat * mid.height);
        return;
    }
    if (kind != kind_titled)
        return;
    int32_t w = x2 - x1, h = y2 - y1;
    const bool titled = has_title();
    int32_t tab_h = 0;
    if (titled)
        tab_h = layout_tabs(w);
    // Tabs and frame share one row, hence tab_h - 1: of a height of 200 with tabs 20 high, the
    // frame gets 181. The last line of resize adds the 19 back.
    int32_t back_h = titled ? h - (tab_h - 1) : h;
    int32_t sizes[9][2] = {};
    for (int k = 0; k < 9; ++k) {
        const std::string n = piece_name(popup_style ? "BGPOP" : "BG", k);
        sizes[k][0] = sprite_width(frame_sprites, n.c_str());
        sizes[k][1] = sprite_height(frame_sprites, n.c_str());
    }
    nine_layout(w, back_h, sizes, back_boxes);
    // nine_layout may have widened w, and the middle and right tabs depend on it, so they are
    // placed again. This cannot widen w further, because the first call already brought it to the
    // tabs' minimum.
    if (titled)
        tab_h = layout_tabs(w);
    x2 = int16_t(x1 + w);
    y2 = int16_t(y1 + back_h + (titled ? tab_h - 1 : 0));
}

void FramePanel2D::show()
{
    shown = 1;
    // Until the next draw succeeds the panel ignores the mouse, so it cannot be clicked before it
    // is visible.
    drawn = 0;
    // A panel that is already listed keeps its place; only raise brings it to the front.
    if (!list_node)
        frame_panel_list.add_front(this);
    on_show();
}

// May be repeated: remove ignores an unlisted panel, though both hooks run each time.
// on_mouse_left lets a derived panel drop its hover state, since handle_mouse stops at once for a
// hidden panel.
void FramePanel2D::hide()
{
    shown = 0;
    drawn = 0;
    frame_panel_list.remove(this);
    on_hide();
    on_mouse_left();
}

int FramePanel2D::handle_mouse(int suspend)
{
    if (!ready || !shown || !drawn || !enabled)
        return 0;
    if (suspend) {
        mouse_over = 0;
        on_mouse_left();
        return 0;
    }
    const int mx = input.x, my = input.y;
    bool over;
    if (mask) {
        // The range test comes first, so the mask is asked only for points inside the rectangle.
        // This path ignores scaled.
        over = mx >= x1 && mx < x2 && my >= y1 && my < y2 &&
               mask->test(int16_t(mx - x1), int16_t(my - y1));
    } else {
        int16_t r[4] = {x1, y1, x2, y2};
        // Only the local copy is scaled; x1 to y2 keep their unscaled values.
        if (scaled) {
            float sx, sy;
            View2D::scale_rect(x1, y1, x2, y2, sx, sy, r[0], r[1], r[2], r[3], 640, 480);
        }
        over = mx >= r[0] && mx < r[2] && my >= r[1] && my < r[3];
    }
    // A child counts as part of the panel even where it reaches outside the rectangle or the mask.
    const bool child = child_at(suspend) != nullptr;
    if ((over || child) && input.click_count(0))
        frame_panel_list.raise(this);
    // dragging is part of the test because a fast mouse can leave the panel in mid-drag, and the
    // release must still be noticed.
    if (draggable && (over || child || dragging)) {
        if (!input.button_down(0)) {
            input.set_held_target(0, nullptr);
            dragging = 0;
            drag_x = drag_y = -1;
        } else if (input.held_target(0) && input.held_target(0) != this) {
            dragging = 0;
            drag_x = drag_y = -1;
        } else if (!input.held_target(0)) {
            const uint32_t held_ms = plat::get_tick_count() - input.held_time[0];
            // A short click without movement must not start a drag, so it takes a step of more
            // than 3 or a hold of more than 200 ms. The position stored here is the base for the
            // first step in draw.
            if (std::abs(input.dx) > 3 || std::abs(input.dy) > 3 || held_ms > 200) {
                input.set_held_target(0, this);
                dragging = 1;
                drag_x = mx;
                drag_y = my;
            }
        }
    }
    if (over || child) {
        mouse_over = 1;
        return 1;
    }
    mouse_over = 0;
    on_mouse_left();
    return 0;
}

int FramePanel2D::draw(int flags)
{
    if (!ready)
        return 0;
    if (!shown) {
        drawn = 0;
        return 0;
    }
    // The panel moves before anything is drawn, so background and content both use the new
    // position. The held target is checked again, as it may have changed since handle_mouse.
    if (draggable && dragging && input.button_down(0) && input.held_target(0) == this) {
        const int mx = input.x, my = input.y;
        int dx = mx >= input.x_min && mx <= input.x_max ? mx - drag_x : 0;
        int dy = my >= input.y_min && my <= input.y_max ? my - drag_y : 0;
        drag_x = mx;
        drag_y = my;
        // The step is cut so that the edge lands on its limit: with limit 0, x1 = 5 and dx = -8,
        // dx becomes -5. Right and bottom are tested last and win if the panel does not fit
        // between its limits.
        if (drag_limits[0] != -1 && x1 + dx < drag_limits[0])
            dx = drag_limits[0] - x1;
        if (drag_limits[2] != -1 && x2 + dx > drag_limits[2])
            dx = drag_limits[2] - x2;
        if (drag_limits[1] != -1 && y1 + dy < drag_limits[1])
            dy = drag_limits[1] - y1;
        if (drag_limits[3] != -1 && y2 + dy > drag_limits[3])
            dy = drag_limits[3] - y2;
        x1 = int16_t(x1 + dx);
        x2 = int16_t(x2 + dx);
        y1 = int16_t(y1 + dy);
        y2 = int16_t(y2 + dy);
        // Receives the step after the limits, and is called on each draw of a drag, even for a
        // step of 0, 0.
        on_moved(dx, dy);
    }
    if (draw_background) {
        const Color c = colour_record(piece_colour);
        // The two options are passed in swapped order: the default {2, 0} arrives as 0, 2, the
        // values draw_frame and draw_highlight use.
        const int16_t co = int16_t(piece_options[1]), ao = int16_t(piece_options[0]);
        auto piece = [&](const BmpRes* res, const char* name, int32_t px, int32_t py, int32_t right,
                         int32_t bottom) {
            if (res && res->find_sprite(name))
                view2d.draw_sprite(int16_t(px), int16_t(py), frame_layer, name, res, c, 3, co, ao,
                                   0, -1, -1, -1, -1, 0.0f, int16_t(right), int16_t(bottom));
        };
        if (kind == kind_strip) {
            const FramePiece &top = strip[0], &mid = strip[1], &bottom = strip[2];
            int32_t y = y1;
            piece(strip_sprites, top.name.c_str(), x1, y, -1, -1);
            y += top.height;
            // y advances even when the middle is skipped, so the bottom piece stays at the place
            // resize computed.
            for (int i = 0; i < strip_repeat; ++i, y += mid.height)
                if (!skip_middle)
                    piece(strip_sprites, mid.name.c_str(), x1, y, -1, -1);
            piece(strip_sprites, bottom.name.c_str(), x1, y, -1, -1);
        } else if (kind == kind_titled) {
            int32_t shift = 0;
            if (has_title()) {
                const char* const* names = tab_names[narrow_tabs_ ? 1 : 0];
                for (int i = 0; i < 3; ++i) {
                    const FrameBox& b = tab_boxes[i];
                    // The side tabs at their natural size, the middle one stretched.
                    piece(frame_sprites, names[i], x1 + b.x1, y1 + b.y1, i == 1 ? x1 + b.x2 : -1,
                          i == 1 ? y1 + b.y2 : -1);
                }
                // The text starts at the middle tab, so it follows the width of the left one. The
                // shadow is drawn before the title, which then lies over it.
                const int32_t tx = x1 + tab_boxes[1].x1, ty = y1 + tab_boxes[1].y1;
                if (title_shadow_font)
                    title_shadow_font->draw_text(int16_t(tx + title_shadow_offset[0]),
                                                 int16_t(ty + title_shadow_offset[1]), frame_layer,
                                                 title.c_str(), title_shadow_colour, -1, 0, 0, 2, 0,
                                                 1.0f, 1.0f, nullptr);
                if (title_font)
                    title_font->draw_text(int16_t(tx + title_offset[0]),
                                          int16_t(ty + title_offset[1]), frame_layer, title.c_str(),
                                          title_colour, -1, 0, 0, 2, 0, 1.0f, 1.0f, nullptr);
                shift = tab_boxes[1].y2; // the tab's last row is the frame's first
            }
            // The centre goes first because its box can reach under the corners. The names must be
            // those resize measured, or the boxes would not fit the pieces.
            for (int k : {4, 0, 1, 2, 3, 5, 6, 7, 8}) {
                const FrameBox& b = back_boxes[k];
                const std::string n = piece_name(popup_style ? "BGPOP" : "BG", k);
                const bool corner = k == 0 || k == 2 || k == 6 || k == 8;
                piece(frame_sprites, n.c_str(), x1 + b.x1, y1 + shift + b.y1,
                      corner ? -1 : x1 + b.x2, corner ? -1 : y1 + shift + b.y2);
            }
        }
    }
    if (!draw_content(flags))
        return 0;
    drawn = 1;
    return 1;
}

// x and y are screen positions, not relative to the panel. The call also changes the panel's own
// frame_sprites, which a titled background reads in draw. A zero tab_widths[0] serves as the sign
// that sizes are not cached yet.
void FramePanel2D::draw_frame(int x, int y, int w, int h, int fam, int layer)
{
    frame_sprites = &bmp_res_interface;
    if (tab_widths[0] == 0)
        cache_sprites(frame_sprites);
    if (fam < 0 || fam >= family_count)
        return;
    family = fam;
    if (!frame_texture)
        return; // the frame art is not loaded: nothing to draw from
    // Working copies, since nine_layout can enlarge them: with corners 8 wide, a w of 10 is drawn
    // 17 wide.
    int32_t bw = w, bh = h;
    FrameBox b[9];
    nine_layout(bw, bh, family_sizes[fam], b);
    for (int k : {4, 0, 1, 2, 3, 5, 6, 7, 8}) {
        const SpriteRecord* s = family_sprites[fam][k];
        if (!s)
            continue; // a missing piece leaves a gap
        const bool corner = k == 0 || k == 2 || k == 6 || k == 8;
        view2d.draw_sprite_def(int16_t(x + b[k].x1), int16_t(y + b[k].y1), layer, s, frame_texture,
                               white, 3, 0, 2, 0, -1, -1, -1, -1, 0.0f,
                               corner ? int16_t(-1) : int16_t(x + b[k].x2),
                               corner ? int16_t(-1) : int16_t(y + b[k].y2));
    }
}

// The end widths must already be cached by set_frame_sprites or an earlier draw_frame. With ends 6
// wide, x 100 and w 50, the parts cover 100..105, 106..143 and 144..149. Each is stretched to the
// height h.
void FramePanel2D::draw_highlight(int x, int y, int w, int h)
{
    frame_sprites = &bmp_res_interface;
    const int32_t wl = highlight_sizes[0][0], wr = highlight_sizes[1][0];
    const int32_t bw = std::max(w, wl + wr + 1);
    const struct
    {
        const char* name;
        int32_t left, right;
    } parts[] = {{"HL_L1", x, x + wl - 1},
                 {"HL_C1", x + wl, x + bw - wr - 1},
                 {"HL_R1", x + bw - wr, x + bw - 1}};
    for (const auto& p : parts)
        if (frame_sprites->find_sprite(p.name))
            view2d.draw_sprite(int16_t(p.left), int16_t(y), frame_layer, p.name, frame_sprites,
                               white, 3, 0, 2, 0, -1, -1, -1, -1, 0.0f, int16_t(p.right),
                               int16_t(y + h - 1));
}
