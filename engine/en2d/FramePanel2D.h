// The base of movable framed panels on the 2D layer: a rectangle with an
// optional sprite background (a vertical three-piece strip, or title tabs
// over a nine-piece frame), a title in two fonts, a hit area (rectangle or
// pixel mask), dragging with the left button inside limits, and a place in
// the global panel list (most recently clicked or shown first). A derived
// panel draws its content, finds its children under the mouse and hooks
// its creation; its destructor should call destroy while it is whole.
// Beside it, two free-standing drawings: a nine-piece frame in one of six
// sprite families, and a three-piece highlight bar.
#pragma once

#include <cstdint>
#include <string>

class BmpRes;
class DetMask;
class Font2D;
class Texture;
struct Ui2dSprite;
using SpriteRecord = Ui2dSprite;
struct FramePanelNode;

struct FramePiece
{
    std::string name;
    int32_t width = 0, height = 0;
};

struct FrameBox
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0; // inclusive, relative to the panel
};

class FramePanel2D
{
public:
    static constexpr int family_count = 6;
    enum : int32_t
    {
        kind_none = 0,
        kind_strip = 1,
        kind_strip_kept = 2,
        kind_titled = 3
    };

    FramePanel2D();
    virtual ~FramePanel2D();
    FramePanel2D(const FramePanel2D&) = delete;
    FramePanel2D& operator=(const FramePanel2D&) = delete;

    // ---- what a derived panel supplies
    // 0 fails the setup.
    virtual int on_create() = 0;
    // 0 fails the destroy.
    virtual int on_destroy() { return 1; }
    // The element under the mouse, or null.
    virtual void* child_at(int suspend) = 0;
    // Called after the background; 0 fails the draw.
    virtual int draw_content(int flags) = 0;
    virtual void on_hide() {}
    virtual void on_show() {}
    // After each drag step.
    virtual int on_moved(int dx, int dy);
    // When the mouse is not over the panel.
    virtual int on_mouse_left() { return 1; }

    uint8_t ready = 0;
    int16_t x1 = -1, y1 = -1, x2 = -1, y2 = -1; // inclusive, screen pixels
    int16_t width = 0, height = 0;              // as given to setup
    int16_t drag_limits[4] = {-1, -1, -1, -1};  // min x1, min y1, max x2, max y2; -1 none
    uint8_t scaled = 0, enabled = 0, shown = 0, drawn = 0, skip_middle = 0;
    DetMask* mask = nullptr;
    uint8_t draggable = 0, dragging = 0;
    int32_t drag_x = -1, drag_y = -1;
    int32_t kind = kind_none;
    FramePiece strip[3];                   // top, middle, bottom
    const BmpRes* strip_sprites = nullptr; // set by the derived panel
    int32_t strip_repeat = 0;
    const BmpRes* frame_sprites = nullptr;
    Texture* frame_texture = nullptr; // "DGDG01"
    std::string title;
    Font2D* title_font = nullptr;
    Font2D* title_shadow_font = nullptr;
    uint32_t title_colour = 0, title_shadow_colour = 0;
    int32_t title_offset[2] = {0, 0}, title_shadow_offset[2] = {0, 0};
    FrameBox tab_boxes[3];
    FrameBox back_boxes[9];
    uint32_t piece_colour = 0xFFFFFFFF;
    int32_t piece_options[2] = {2, 0};
    int32_t tab_widths[3] = {0, 0, 0};
    // Natural sizes and sprites of the nine pieces of each frame family.
    int32_t family_sizes[family_count][9][2] = {};
    const SpriteRecord* family_sprites[family_count][9] = {};
    int32_t highlight_sizes[2][2] = {}; // "HL_L1", "HL_R1": width, height
    uint8_t draw_background = 1;
    int32_t popup_style = 0;
    int32_t family = 0;
    FramePanelNode* list_node = nullptr;
    uint8_t mouse_over = 0;

    int setup(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t scaled, uint8_t enabled,
              uint8_t shown, uint8_t draw_background, int32_t popup_style);
    int destroy();
    // Acquires the mask without releasing a previous one.
    bool set_mask(const char* file_name);
    bool set_strip(int32_t kind, const char* top_name, const char* middle_name,
                   const char* bottom_name);
    // width or height -1 keeps the current one.
    bool set_frame_sprites(int ignored, const BmpRes* sprites, int32_t width, int32_t height);
    void set_title(const char* text, Font2D* font, uint32_t colour, int32_t offset_x,
                   int32_t offset_y, Font2D* shadow_font, uint32_t shadow_colour,
                   int32_t shadow_offset_x, int32_t shadow_offset_y);
    void resize(int32_t dw, int32_t dh);
    void show();
    void hide();
    // 1 when the mouse is over the panel or one of its children.
    int handle_mouse(int suspend);
    int draw(int flags);
    // A nine-piece frame of family 0..5 from the interface sprites.
    void draw_frame(int x, int y, int width, int height, int family, int layer);
    // The three-piece highlight bar from the interface sprites.
    void draw_highlight(int x, int y, int width, int height);

    // Places the nine pieces of natural sizes sizes[k] (width, height) in a
    // box of w x h, which grows to its minimum first.
    static void nine_layout(int32_t& w, int32_t& h, const int32_t (&sizes)[9][2],
                            FrameBox (&out)[9]);

private:
    bool has_title() const { return !title.empty() && !popup_style; }
    void cache_sprites(const BmpRes* res);
    // Tab boxes for width w (which may grow); the tab height.
    int32_t layout_tabs(int32_t& w);
    bool narrow_tabs_ = false;
};

// The panels shown, most recently raised first.
struct FramePanelNode
{
    FramePanel2D* panel = nullptr;
    FramePanelNode* prev = nullptr;
    FramePanelNode* next = nullptr;
};

class FramePanelList
{
public:
    FramePanelNode head, tail;
    FramePanelNode* cursor = &head;

    FramePanelList();
    ~FramePanelList();
    FramePanelList(const FramePanelList&) = delete;
    FramePanelList& operator=(const FramePanelList&) = delete;

    void add_front(FramePanel2D* panel);
    void remove(FramePanel2D* panel);
    void raise(FramePanel2D* panel);
    void rewind() { cursor = &head; }
    void rewind_back() { cursor = &tail; }
    // The panel of the next (previous) node, the cursor moved onto it;
    // null at the end.
    FramePanel2D* next();
    FramePanel2D* prev();
};

extern FramePanelList frame_panel_list;
