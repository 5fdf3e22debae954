/*
 * Runs a modal dialog as one loop: run builds the items, opens the window, sends dialog_init, then
 * turns SDL events into keys, clicks or typed text and redraws until end has been called. Button
 * presses, Escape and closing the window all pass through press, which hands a control id to the
 * owner's procedure; the procedure decides whether that ends the dialog. The focus is an index
 * into items_, shared by the input handlers and draw, with -1 for none. Positions stay in dialog
 * units until click and draw scale them to pixels, so the two must scale alike.
 */
#include "window/DialogBox.h"
#include "window/Video.h"

#include "window/BitmapFont.h"

#include <SDL.h>

namespace plat {

namespace {

// One spare pixel row under the 8-pixel cell keeps lines apart, so each line takes 9.
constexpr int line_height = font_cell_height + 1;
constexpr int max_lines = 64;
constexpr int edit_margin = 3;

struct Rgb
{
    uint8_t r, g, b;
};
constexpr Rgb face = {212, 208, 200};
constexpr Rgb ink = {0, 0, 0};
constexpr Rgb white = {255, 255, 255};
constexpr Rgb shadow = {128, 128, 128};
constexpr Rgb focus_ink = {0, 0, 160};

struct Canvas
{
    SDL_Surface* surface;

    void fill(int x, int y, int w, int h, Rgb c)
    {
        SDL_Rect r = {x, y, w, h};
        SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, c.r, c.g, c.b));
    }
    // All four edges lie inside the w x h box, so a thicker frame grows inwards.
    void frame(int x, int y, int w, int h, Rgb c, int thickness = 1)
    {
        fill(x, y, w, thickness, c);
        fill(x, y + h - thickness, w, thickness, c);
        fill(x, y, thickness, h, c);
        fill(x + w - thickness, y, thickness, h, c);
    }
    void glyph(int x, int y, char ch, Rgb c)
    {
        for (int row = 0; row < font_cell_height; ++row) {
            uint8_t bits = font_row(ch, row);
            // The mask walks from 0x10 for the left column to 0x01 for the fifth. Clear bits paint
            // nothing, so the background must be filled before any text.
            for (int col = 0; col < font_glyph_width; ++col)
                if (bits & (0x10 >> col))
                    fill(x + col, y + row, 1, 1, c);
        }
    }
    void text(int x, int y, const char* s, int n, Rgb c)
    {
        for (int i = 0; i < n; ++i)
            glyph(x + i * font_cell_width, y, s[i], c);
    }
};

} // namespace

DialogBox::~DialogBox()
{
    // run sets window_ back to null once it has destroyed the window, so this acts only if run was
    // left before reaching that point.
    if (window_)
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
}

void DialogBox::set_controls(const DialogControl* controls, int count)
{
    // Clearing before resizing builds each item anew, so no text from an earlier run carries over.
    // Nothing has the focus afterwards; the procedure can choose a control during dialog_init.
    items_.clear();
    items_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Item& item = items_[static_cast<size_t>(i)];
        item.control = controls[i];
        item.field.init(controls[i].limit);
    }
    focus_ = -1;
    ended_ = false;
    result_ = 0;
}

DialogBox::Item* DialogBox::find(int id)
{
    for (Item& item : items_)
        if (item.control.id == id)
            return &item;
    return nullptr;
}

const DialogBox::Item* DialogBox::find(int id) const
{
    for (const Item& item : items_)
        if (item.control.id == id)
            return &item;
    return nullptr;
}

bool DialogBox::is_edit(const Item& item) const
{
    return item.control.kind == DialogKind::edit || item.control.kind == DialogKind::edit_multiline;
}

bool DialogBox::takes_focus(const Item& item) const
{
    return is_edit(item) || item.control.kind == DialogKind::button ||
           item.control.kind == DialogKind::default_button;
}

void DialogBox::set_text(int id, const char* text)
{
    Item* item = find(id);
    if (!item)
        return;
    // Edit fields keep their text in field, other kinds in item.text. get_text makes the same
    // choice, so the two must stay in step.
    if (is_edit(*item))
        item->field.set_text(text);
    else
        item->text = text ? text : "";
}

int DialogBox::get_text(int id, char* out, int size) const
{
    // With no room even for the zero, out is not touched. Otherwise it is terminated at once, so
    // an unknown id yields an empty string. A longer text is cut: "Hello" with size 4 gives "Hel"
    // and returns 3.
    if (size <= 0)
        return 0;
    out[0] = 0;
    const Item* item = find(id);
    if (!item)
        return 0;
    if (is_edit(*item))
        return item->field.copy_to(out, size);
    int n = static_cast<int>(item->text.size());
    if (n > size - 1)
        n = size - 1;
    item->text.copy(out, static_cast<size_t>(n));
    out[n] = 0;
    return n;
}

void DialogBox::set_focus(int id)
{
    // An unknown id or a static text leaves the focus where it was. If several focusable controls
    // share the id, the last one gets it, while find returns the first.
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].control.id == id && takes_focus(items_[i]))
            focus_ = static_cast<int>(i);
}

int DialogBox::focus() const
{
    return focus_ >= 0 ? items_[static_cast<size_t>(focus_)].control.id : 0;
}

void DialogBox::type_text(const char* utf8)
{
    // Text typed while a button or nothing has the focus is dropped.
    if (focus_ >= 0 && is_edit(items_[static_cast<size_t>(focus_)]))
        items_[static_cast<size_t>(focus_)].field.insert_text(utf8);
}

void DialogBox::end(int result)
{
    // Only marks the dialog as ended. The window and the controls stay until the procedure has
    // returned to run, so it may still read its fields after this call.
    ended_ = true;
    result_ = result;
}

void DialogBox::move_focus(int step)
{
    int n = static_cast<int>(items_.size());
    if (n == 0)
        return;
    // Without a focus the start is chosen so that the first step lands on an end of the list:
    // forwards -1 + 1 gives 0, backwards (0 - 1 + n) % n gives n - 1. Adding n keeps the remainder
    // from going negative. After n steps each item has been tried once, so a dialog of static
    // texts ends the loop with the focus unchanged.
    int i = focus_ < 0 ? (step > 0 ? -1 : 0) : focus_;
    for (int k = 0; k < n; ++k) {
        i = (i + step + n) % n;
        if (takes_focus(items_[static_cast<size_t>(i)])) {
            focus_ = i;
            return;
        }
    }
}

void DialogBox::press(int id)
{
    if (proc_)
        proc_(*this, dialog_command, id, user_);
}

void DialogBox::key_down(int key, bool shift)
{
    Item* focused = focus_ >= 0 ? &items_[static_cast<size_t>(focus_)] : nullptr;
    switch (key) {
    case SDLK_ESCAPE:
        press(dialog_id_cancel);
        return;
    case SDLK_TAB:
        move_focus(shift ? -1 : 1);
        return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        // Enter presses a focused button directly. From an edit field, multiline ones included, or
        // without a focus it goes to the first default button; no line break is inserted.
        if (focused && !is_edit(*focused)) {
            press(focused->control.id);
            return;
        }
        for (const Item& item : items_)
            if (item.control.kind == DialogKind::default_button) {
                press(item.control.id);
                return;
            }
        return;
    case SDLK_SPACE:
        // In an edit field the space arrives as text input through type_text, so handling it here
        // too would enter it twice.
        if (focused && !is_edit(*focused))
            press(focused->control.id);
        return;
    default:
        break;
    }
    if (!focused || !is_edit(*focused))
        return;
    TextField& f = focused->field;
    switch (key) {
    case SDLK_BACKSPACE:
        f.backspace();
        break;
    case SDLK_DELETE:
        f.erase();
        break;
    case SDLK_LEFT:
        f.move_left();
        break;
    case SDLK_RIGHT:
        f.move_right();
        break;
    case SDLK_HOME:
        f.move_home();
        break;
    case SDLK_END:
        f.move_end();
        break;
    default:
        break;
    }
}

void DialogBox::click(int x, int y)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        const DialogControl& c = items_[i].control;
        // The right and bottom edges are exclusive: x 10 and width 20 in units cover pixels 20 to
        // 59, so controls that touch do not share a pixel.
        int cx = c.x * dialog_unit_x;
        int cy = c.y * dialog_unit_y;
        if (x < cx || y < cy || x >= cx + c.width * dialog_unit_x ||
            y >= cy + c.height * dialog_unit_y)
            continue;
        // A static text does not swallow the click; the search goes on to a control lying under
        // it.
        if (!takes_focus(items_[i]))
            continue;
        // The focus moves before press, so the procedure sees the clicked button as focused and
        // can still move the focus elsewhere with set_focus.
        focus_ = static_cast<int>(i);
        if (is_edit(items_[i]))
            items_[i].field.move_end();
        else
            press(c.id);
        return;
    }
}

void DialogBox::draw()
{
    auto* window = static_cast<SDL_Window*>(window_);
    // Fetched for each drawing because SDL may replace a window's surface, for example after a
    // resize; a kept pointer could be stale.
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (!surface)
        return;
    Canvas cv{surface};
    cv.fill(0, 0, surface->w, surface->h, face);
    TextLine lines[max_lines];
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        const DialogControl& c = item.control;
        int x = c.x * dialog_unit_x;
        int y = c.y * dialog_unit_y;
        int w = c.width * dialog_unit_x;
        int h = c.height * dialog_unit_y;
        bool focused = static_cast<int>(i) == focus_;
        switch (c.kind) {
        case DialogKind::text:
        case DialogKind::text_centred: {
            int n = wrap_text(item.text.c_str(), w / font_cell_width, lines, max_lines);
            // The + 1 forgives the last line its spare row: two lines need 18 pixels by
            // line_height, yet fit in a height of 17. Lines that do not fit are left out whole.
            for (int k = 0; k < n && (k + 1) * line_height <= h + 1; ++k) {
                int lx = x;
                if (c.kind == DialogKind::text_centred)
                    lx += (w - lines[k].length * font_cell_width) / 2;
                cv.text(lx, y + k * line_height, item.text.c_str() + lines[k].start,
                        lines[k].length, ink);
            }
            break;
        }
        case DialogKind::button:
        case DialogKind::default_button: {
            cv.fill(x, y, w, h, face);
            cv.frame(x, y, w, h, c.kind == DialogKind::default_button ? ink : shadow,
                     c.kind == DialogKind::default_button ? 2 : 1);
            if (focused)
                cv.frame(x + 3, y + 3, w - 6, h - 6, focus_ink);
            int n = static_cast<int>(item.text.size());
            int tx = x + (w - n * font_cell_width) / 2;
            int ty = y + (h - font_cell_height) / 2;
            cv.text(tx, ty, item.text.c_str(), n, ink);
            break;
        }
        case DialogKind::edit:
        case DialogKind::edit_multiline: {
            cv.fill(x, y, w, h, white);
            cv.frame(x, y, w, h, focused ? focus_ink : shadow);
            const TextField& f = item.field;
            // A box 100 pixels wide holds (100 - 6) / 6 = 15 columns. At least one is kept because
            // the wrapping below divides by cols.
            int cols = (w - 2 * edit_margin) / font_cell_width;
            if (cols < 1)
                cols = 1;
            int tx = x + edit_margin;
            int ty = y + edit_margin;
            int caret_col = 0;
            int caret_row = 0;
            if (c.kind == DialogKind::edit_multiline) {
                // Hard wrap: the caret's place follows from its index.
                int rows = (h - 2 * edit_margin) / line_height;
                int caret_line = f.caret() / cols;
                int first = caret_line >= rows ? caret_line - rows + 1 : 0;
                for (int r = 0; r < rows; ++r) {
                    int start = (first + r) * cols;
                    if (start >= f.length())
                        break;
                    int n = f.length() - start < cols ? f.length() - start : cols;
                    cv.text(tx, ty + r * line_height, f.text() + start, n, ink);
                }
                caret_row = caret_line - first;
                caret_col = f.caret() % cols;
            } else {
                ty = y + (h - font_cell_height) / 2;
                // A single line scrolls sideways in the same way: with 15 columns, caret 20 gives
                // first 6, which puts the caret in column 14, the last one. Up to caret 14 the
                // text starts at its beginning.
                int first = f.caret() >= cols ? f.caret() - cols + 1 : 0;
                int n = f.length() - first < cols ? f.length() - first : cols;
                cv.text(tx, ty, f.text() + first, n, ink);
                caret_col = f.caret() - first;
            }
            // The caret is a one-pixel bar just left of its cell, in the blank column that ends
            // the cell before it; at column 0 it falls in the margin.
            if (focused)
                cv.fill(tx + caret_col * font_cell_width - 1, ty + caret_row * line_height - 1, 1,
                        font_cell_height + 1, ink);
            break;
        }
        }
    }
    SDL_UpdateWindowSurface(window);
}

int DialogBox::run(const char* caption, int width, int height, const DialogControl* controls,
                   int count, Proc proc, void* user)
{
    set_controls(controls, count);
    proc_ = proc;
    user_ = user;
    if (!start_video())
        return -1;
    SDL_Window* window =
        SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         width * dialog_unit_x, height * dialog_unit_y, SDL_WINDOW_SHOWN);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return -1;
    }
    // Stored before dialog_init, so the procedure can already use window(). If it calls end right
    // there, the dialog is drawn once and the loop is skipped.
    window_ = window;
    if (proc_)
        proc_(*this, dialog_init, 0, user_);
    SDL_StartTextInput();
    draw();
    while (!ended_) {
        SDL_Event e;
        // A failed wait leaves the loop with ended_ still false, and run then returns 0.
        if (!SDL_WaitEvent(&e))
            break;
        switch (e.type) {
        case SDL_QUIT:
            press(dialog_id_cancel);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                press(dialog_id_cancel);
            break;
        case SDL_KEYDOWN:
            key_down(e.key.keysym.sym, (e.key.keysym.mod & KMOD_SHIFT) != 0);
            break;
        case SDL_TEXTINPUT:
            type_text(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                click(e.button.x, e.button.y);
            break;
        default:
            break;
        }
        if (!ended_)
            draw();
    }
    SDL_StopTextInput();
    SDL_DestroyWindow(window);
    // Without this the destructor would destroy the same window a second time.
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ended_ ? result_ : 0;
}

} // namespace plat
