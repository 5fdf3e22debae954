/*
 * Runs a drop-down list whose entries sit in one block of fixed 33-byte slots. setup() stores the
 * geometry and counts and binds the focus receiver; handing over a button then triggers layout(),
 * which settles the list box, and create_scroll_bar() builds on that result. Mouse input is acted
 * on only while `focused` is set, a flag that follows the events reaching on_focus_event(), so a
 * click outside closes the list by way of the lost focus. open() and close() swap the two buttons
 * and stretch or shrink `rect`, which the wheel test reads. handle_mouse() and draw_list() both
 * turn a visible row into a slot by adding first_entry().
 */
#include "en2d/DDList2D.h"

#include "en/Input.h"
#include "en/KeyToChar.h"
#include "en/services/SoundServices.h"
#include "en2d/BmpRes.h"
#include "en2d/Button2D.h"
#include "en2d/Font2D.h"
#include "en2d/ScrollBar2D.h"
#include "en2d/View2D.h"
#include "en3d/Color.h"
#include "ilib/Filetxt.h"
#include "ilib/Mem.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int key_options = 0xE200;

// `size` counts the terminator: with 33, a text of 40 characters is cut to 32. The buffer is
// zeroed first, which supplies the terminator and means `in` must not point into `out`. A null
// `in` leaves an empty text.
void copy_cut(char* out, size_t size, const char* in)
{
    std::memset(out, 0, size);
    if (in)
        std::memcpy(out, in, strnlen(in, size - 1));
}

// Takes the pointer by reference so the member is null afterwards; hide(), show() and a second
// destroy() rely on that.
void delete_button(Button2D*& b)
{
    if (!b)
        return;
    b->reset();
    b->destroy();
    delete b;
    b = nullptr;
}

// Hidden, not drawn, its capture and press given up.
void hide(Button2D* b)
{
    if (!b)
        return;
    b->shown = 0;
    b->drawn = 0;
    // A button in press mode can still hold the mouse when the list swaps it out, so the hold is
    // given up along with the visibility.
    b->release_capture();
    b->pressed = 0;
}

void show(Button2D* b)
{
    if (!b)
        return;
    b->shown = 1;
    b->drawn = 0;
}

Color record_of(uint32_t argb)
{
    Color c;
    color_from_u32(c, argb);
    return c;
}

} // namespace

DDList2D::DDList2D()
{
    clear_fields();
}

DDList2D::~DDList2D()
{
    destroy();
}

// Only overwrites the fields and frees nothing. On a list in use, the owned buttons, bar and slots
// must be released first, as destroy() does.
void DDList2D::clear_fields()
{
    scaled = enabled = shown = 0;
    rect = {0, 0, 0, 0};
    scale = 0.0f;
    ready = laid_out = 0;
    header = list_box = DDListSides{};
    header_sprites = list_sprites = nullptr;
    std::memset(header_sprite, 0, sizeof header_sprite);
    std::memset(list_sprite, 0, sizeof list_sprite);
    scroll_bar = nullptr;
    close_button = open_button = nullptr;
    items = nullptr;
    button_width = row_height = text_width = 0;
    text_colour = highlight_colour = 0;
    item_count = visible_rows = max_visible_rows = capacity = 0;
    selected = hover_row = 0;
    margin_x = margin_y = button_offset_x = button_offset_y = 0;
    button_right = 0;
    align = 0;
    is_open = focused = focus_listed = 0;
    focus_receiver = KeyFocusReceiver{};
    std::memset(key, 0, sizeof key);
    std::memset(custom_text, 0, sizeof custom_text);
}

void DDList2D::free_items()
{
    if (items)
        MEM_DEL(items);
    items = nullptr;
}

// Leaves `capacity` alone, so callers must set it to the same count; item() uses it as the bound
// of this block. The slots start zeroed, so an unfilled one reads as an empty text. With no slots,
// `items` stays null.
void DDList2D::make_items(int16_t slots)
{
    free_items();
    if (slots > 0)
        items = static_cast<char*>(MEM_GET_CLEAR(size_t(slots) * item_size));
}

// The bound is the capacity and not item_count, because item_count is only a write position and
// load_items() sets it back to 0 with the slots filled.
const char* DDList2D::item(int32_t n) const
{
    if (!items || n < 0 || n >= capacity)
        return "";
    return items + size_t(n) * item_size;
}

int DDList2D::setup(int16_t x, int16_t y, int16_t width, int16_t height, int16_t rows,
                    int16_t slots, int8_t alignment, int32_t offset_x, int32_t offset_y,
                    int32_t grow_x, int32_t grow_y, const BmpRes* head_sprites,
                    const char* head_sprite, uint32_t highlight, uint32_t text, uint8_t on_right,
                    int16_t list_left, int16_t list_top, int16_t list_right, int16_t list_bottom,
                    const BmpRes* box_sprites, const char* box_sprite)
{
    if (head_sprites && head_sprite && head_sprite[0]) {
        header_sprites = head_sprites;
        copy_cut(header_sprite, sizeof header_sprite, head_sprite);
        if (box_sprites && box_sprite && box_sprite[0]) {
            list_sprites = box_sprites;
            copy_cut(list_sprite, sizeof list_sprite, box_sprite);
        } else {
            // Without a sprite of its own the list box is drawn with the header's. Without a
            // header sprite the whole block is skipped and a box sprite passed in is ignored.
            list_sprites = header_sprites;
            copy_cut(list_sprite, sizeof list_sprite, header_sprite);
        }
    }
    // DDListSides is ordered left, right, top, bottom, while `rect` is filled as left, top, right,
    // bottom. With x 10, y 50, width 180 and height 20 the header becomes {10, 190, 50, 70} and
    // the rectangle {10, 50, 190, 70}.
    header = {x, int16_t(x + width), y, int16_t(y + height)};
    rect = {header.left, header.top, header.right, header.bottom};
    row_height = height;
    text_width = width;
    align = alignment;
    list_box = {list_left, list_right, list_top, list_bottom};
    const int16_t had = capacity;
    // When `rows` is negative or exceeds `slots`, both counts keep their previous values, which
    // are zero on a fresh list.
    if (rows >= 0 && rows <= slots) {
        visible_rows = max_visible_rows = rows;
        capacity = slots;
    }
    // A second setup with another count must not leave the old slots.
    if (!items || capacity != had)
        make_items(capacity);
    button_right = on_right;
    text_colour = text;
    highlight_colour = highlight;
    margin_x = grow_x;
    margin_y = grow_y;
    button_offset_x = offset_x;
    button_offset_y = offset_y;
    key[0] = custom_text[0] = 0;
    shown = enabled = 1;
    focused = focus_listed = 0;
    // The receiver keeps this object's address for on_focus_event(), so the list must stay where
    // it is until destroy() clears the receiver.
    focus_receiver.init(&DDList2D::on_focus_event, this);
    ready = 1;
    return 1;
}

// Buttons and bar go first and their pointers become null, so if giving up the focus below leads
// to close(), it finds no freed button. The destructor runs this too, and after an explicit call
// there are no owned objects left to delete.
int DDList2D::destroy()
{
    delete_button(close_button);
    delete_button(open_button);
    if (scroll_bar) {
        scroll_bar->destroy();
        delete scroll_bar;
        scroll_bar = nullptr;
    }
    free_items();
    // Out of the ring and without the focus, so no later key reaches a
    // freed list.
    if (focus_receiver.chain)
        focus_receiver.chain->remove(&focus_receiver);
    if (key_focus_chain.focused() == &focus_receiver)
        key_focus_chain.set_focus(nullptr);
    focus_receiver.clear();
    clear_fields();
    return 1;
}

// Reads `button_width` and `list_box`, so layout() must have run with a button in place;
// set_close_button() or set_open_button() sees to that. A bar built earlier is replaced.
ScrollBar2D* DDList2D::create_scroll_bar(const BmpRes* track_sprites, const char* track_sprite,
                                         const BmpRes* thumb_sprites, const char* thumb_idle,
                                         const char* thumb_pressed, const char* thumb_hover,
                                         const char* thumb_disabled)
{
    auto* thumb = new Button2D;
    thumb->setup(0, 0, thumb_sprites, thumb_idle, thumb_pressed, thumb_hover, thumb_disabled, 1, 0,
                 0, 1, 1, 0);
    auto* bar = new ScrollBar2D;
    if (button_right)
        bar->create(int16_t(list_box.right - button_width), list_box.top, list_box.right,
                    list_box.bottom, track_sprites, track_sprite, 0);
    else
        bar->create(list_box.left, list_box.top, int16_t(list_box.left + button_width),
                    list_box.bottom, track_sprites, track_sprite, 0);
    // The bar's value is the first entry shown, so its top end is the last position that still
    // fills the rows: 20 slots with 8 rows give 0 to 12.
    bar->set_range(0.0f, float(capacity - visible_rows), 0.0f, 1.0f);
    bar->set_thumb(thumb);
    bar->thumb_offset_x = 2;
    if (scroll_bar) {
        scroll_bar->destroy();
        delete scroll_bar;
    }
    scroll_bar = bar;
    return bar;
}

// The button keeps its own size. On the right, x is the header's right edge less the button's
// width and the offset: 192 with a button 16 wide and an offset of 2 gives 174. On the left the
// button is aligned to the header's bottom edge instead.
void DDList2D::place_button(Button2D* b)
{
    // layout() takes the button width from the member, so both setters store the pointer before
    // calling here. Once `laid_out` is set, a second button does not run layout() again.
    if (!laid_out)
        layout();
    if (button_right)
        b->layout(int16_t(header.right + (b->rect.x0 - b->rect.x1) - button_offset_x),
                  int16_t(header.top + button_offset_y), -1, -1, 0);
    else
        b->layout(int16_t(header.left + button_offset_x),
                  int16_t(header.bottom + (b->rect.y0 - b->rect.y1) + button_offset_y), -1, -1, 0);
}

void DDList2D::set_close_button(Button2D* button)
{
    // Passing the button already held must not delete it, since it is stored and placed again
    // below. Null just removes the old one.
    if (close_button != button)
        delete_button(close_button);
    close_button = button;
    if (button)
        place_button(button);
}

void DDList2D::set_open_button(Button2D* button)
{
    if (open_button != button)
        delete_button(open_button);
    open_button = button;
    if (button)
        place_button(button);
}

void DDList2D::layout()
{
    // The column width comes from the hit rectangle, which may differ from the drawn one. The
    // close button decides when both are present.
    if (close_button)
        button_width = close_button->hit_rect.x2 - close_button->hit_rect.x1;
    else if (open_button)
        button_width = open_button->hit_rect.x2 - open_button->hit_rect.x1;
    else
        button_width = 0;
    // Taken before the margins widen the header: from 10 to 190 with a 16 wide button the text
    // width is 164, while a margin of 2 then moves the edges to 8 and 192.
    text_width = header.right - header.left - button_width;
    header.left = int16_t(header.left - margin_x);
    header.top = int16_t(header.top - margin_y);
    header.right = int16_t(header.right + margin_x);
    header.bottom = int16_t(header.bottom + margin_y);
    rect = {header.left, header.top, header.right, header.bottom};
    // The -1 marks are replaced by real coordinates here, so a later layout() sees the horizontal
    // sides as given and keeps them.
    if (list_box.left == -1) {
        list_box.left = header.left;
        list_box.right = header.right;
    } else if (list_box.right == -1) {
        list_box.right = int16_t(list_box.left + text_width);
    }
    // A list box that would start above or at the header's bottom is docked there, and its height
    // follows the rows: 8 rows of 20 make 160. One placed lower keeps its own bottom unless that
    // is -1.
    if (list_box.top == -1 || list_box.top <= header.bottom) {
        list_box.top = header.bottom;
        list_box.bottom = int16_t(list_box.top + visible_rows * row_height);
    } else if (list_box.bottom == -1) {
        list_box.bottom = int16_t(list_box.top + visible_rows * row_height);
    }
    laid_out = 1;
}

// Empties the list in either branch; the entries must be added again afterwards. A negative slot
// count changes nothing.
void DDList2D::set_rows(int16_t rows, int16_t slots)
{
    if (slots < 0)
        return;
    if (slots == capacity && items)
        std::memset(items, 0, size_t(capacity) * item_size);
    else
        make_items(slots);
    visible_rows = rows;
    capacity = slots;
    // Must follow the new row count, because a docked list box takes its height from it, and must
    // precede moving the bar, which uses the box's sides.
    layout();
    if (!scroll_bar)
        return;
    // The bar stays off unless there are more slots than rows. first_entry() then returns 0, so a
    // value left over from a longer list cannot shift the rows.
    scroll_bar->enabled = 0;
    if (visible_rows < capacity) {
        scroll_bar->move(button_right ? int16_t(list_box.right - button_width) : list_box.left,
                         list_box.top, 0, 0, 0);
        scroll_bar->set_range(0.0f, float(capacity - visible_rows), 0.0f, 1.0f);
        scroll_bar->enabled = 1;
    }
}

void DDList2D::set_capacity(int16_t slots)
{
    set_rows(visible_rows, slots);
}

// Refuses an empty text and a full list. Texts beyond 32 characters are cut, not refused.
int DDList2D::add_item(const char* text)
{
    if (!ready || !text || !text[0] || item_count + 1 > capacity || !items)
        return 0;
    copy_cut(items + size_t(item_count) * item_size, item_size, text);
    ++item_count;
    return 1;
}

void DDList2D::clear_items()
{
    if (items)
        std::memset(items, 0, size_t(capacity) * item_size);
}

int DDList2D::set_key(const char* name)
{
    if (!name || !name[0])
        return 0;
    copy_cut(key, sizeof key, name);
    return 1;
}

// The key line is read even when it is not checked, so the count is found on the second line
// either way. After a mismatch the file stands just behind the key line.
bool DDList2D::read_head(Filetxt& file, uint8_t check_key, int32_t& n)
{
    char line[item_size + 1];
    file.read_line(line, item_size);
    if (check_key && std::strcmp(line, key) != 0)
        return false;
    file.read_line(line, item_size);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would make
    // a good count look malformed.
    errno = 0;
    // Text after the digits is accepted: "12 entries" counts as 12.
    const long v = std::strtol(line, &end, 10);
    // A count that is no number, or none a list can hold, is malformed.
    if (end == line || errno || v < 0 || v > 32767)
        return false;
    n = int32_t(v);
    return true;
}

// Adds behind the entries counted so far and does not grow the list.
int DDList2D::append_items(Filetxt& file, uint8_t check_key)
{
    int32_t n = 0;
    if (!read_head(file, check_key, n))
        return 0;
    // Checked before any entry is read, so a batch that does not fit leaves the list untouched:
    // with 6 of 10 slots used, a count of 4 passes and 5 is refused.
    if (item_count + n > capacity)
        return 0;
    char line[item_size + 1];
    for (int32_t i = 0; i < n; ++i) {
        file.read_line(line, item_size);
        // An empty line uses up one of the `n` lines but no slot, because add_item() would report
        // it as a failure.
        if (line[0] && !add_item(line))
            return 0;
    }
    return 1;
}

// Fits the list to the file, unlike append_items().
int DDList2D::load_items(Filetxt& file, uint8_t check_key)
{
    int32_t n = 0;
    if (!read_head(file, check_key, n))
        return 0;
    // Set before set_capacity(), which hands `visible_rows` on to set_rows(). With a maximum of 8,
    // a file of 5 entries shows 5 rows and one of 30 shows 8. A count of 0 leaves the rows as they
    // were.
    if (n > 0)
        visible_rows = int16_t(std::min<int32_t>(n, max_visible_rows));
    if (n != capacity)
        set_capacity(int16_t(n));
    item_count = 0;
    char line[item_size + 1];
    for (int32_t i = 0; i < n; ++i) {
        file.read_line(line, item_size);
        if (line[0] && !add_item(line))
            return 0;
    }
    selected = 0;
    hover_row = 0;
    // Only the write position goes back. The loaded texts stay readable through item(), and the
    // next add_item() or append_items() writes from slot 0.
    item_count = 0;
    return 1;
}

// The text shows only while `selected` is -1. Choosing a row hides it without erasing it. Null
// leaves both text and selection alone.
void DDList2D::set_text(const char* text)
{
    if (!text)
        return;
    copy_cut(custom_text, sizeof custom_text, text);
    selected = -1;
}

void DDList2D::open()
{
    // The widget rectangle grows over the list box, which lets the wheel test in handle_mouse()
    // accept a cursor over the rows; close() shrinks it back to the header.
    rect.y1 = list_box.bottom;
    hide(open_button);
    show(close_button);
    is_open = 1;
}

void DDList2D::close()
{
    rect.y1 = header.bottom;
    hide(close_button);
    show(open_button);
    is_open = 0;
}

bool DDList2D::scrolling() const
{
    return scroll_bar && scroll_bar->enabled;
}

int32_t DDList2D::first_entry() const
{
    // The fraction is dropped, so a bar dragged to 3.7 shows entries from slot 3.
    return scrolling() ? int32_t(scroll_bar->value) : 0;
}

// With sides 8 and 192 and a 16 wide button, the text runs from 8 to 176 when the buttons are on
// the right and from 24 to 192 otherwise.
void DDList2D::text_column(const DDListSides& s, int32_t& left, int32_t& right) const
{
    left = button_right ? s.left : s.left + button_width;
    right = button_right ? s.right - button_width : s.right;
}

// Non-zero means the list used the input. A toggle, a bar drag and a chosen row can all give 1, so
// a caller learns of a new choice by comparing `selected`.
int DDList2D::handle_mouse(int key1, int key2, int8_t joystick_control, int allow_right,
                           int select_only, int, int suspend)
{
    if (!ready || !shown || !enabled)
        return 0;
    auto on_header = [&](int x, int y) {
        return x >= header.left && x <= header.right && y >= header.top && y <= header.bottom;
    };
    auto on_list = [&](int x, int y) {
        return is_open && x >= list_box.left && x <= list_box.right && y >= list_box.top &&
               y <= list_box.bottom;
    };
    // An unfocused list reacts only to a click on itself, and to one on the list box only while
    // that is open.
    if (!focused) {
        if (input.click_count_in_rect(header.left, header.top, header.right, header.bottom, 0) >
                0 ||
            (is_open && input.click_count_in_rect(list_box.left, list_box.top, list_box.right,
                                                  list_box.bottom, 0) > 0))
            take_focus();
    } else if (input.click_count(0) > 0 && !on_header(input.x, input.y) &&
               !on_list(input.x, input.y)) {
        drop_focus();
    }
    // Tested again because take_focus() and drop_focus() do not write the flag; on_focus_event()
    // does.
    if (!focused)
        return 0;
    if (close_button) {
        const int r = close_button->handle_mouse(key1, key2, joystick_control, allow_right,
                                                 select_only, 0, suspend);
        if (r) {
            // Returning at once keeps the open button, which close() has just shown, from handling
            // the same click and opening the list again.
            close();
            return r;
        }
    }
    if (open_button) {
        const int r = open_button->handle_mouse(key1, key2, joystick_control, allow_right,
                                                select_only, 0, suspend);
        if (r) {
            open();
            return r;
        }
    }
    if (scrolling() && is_open &&
        scroll_bar->handle_mouse(key1, key2, joystick_control, allow_right, select_only, 0, suspend,
                                 0, 0.0f)) {
        sound_services().sound_play("Interf_SliderClicked");
        return 1;
    }
    if (scroll_bar && scroll_bar->shown &&
        input.point_in_rect(list_box.left, list_box.top, list_box.right, list_box.bottom)) {
        const uint16_t typed = input.ev_mouse ? 0 : input.ev_char;
        const float wheel_step = 3.0f * scroll_bar->step;
        // A wheel turn must exceed three bar steps to count, and then moves the list by one entry
        // however large it was. The two key codes do the same for the page keys.
        const bool up = float(input.dz) > wheel_step || typed == 0x4900;
        const bool down = float(input.dz) < -wheel_step || typed == 0x5100;
        // `rect` covers the rows only while the list is open. When closed it ends at the header,
        // above the list box, so the wheel does nothing.
        const bool inside =
            input.x > rect.x0 && input.x < rect.x1 && input.y > rect.y0 && input.y < rect.y1;
        if ((up || down) && inside) {
            if (scroll_bar->enabled) {
                ScrollBar2D& b = *scroll_bar;
                b.value = up ? std::max(b.value - 1.0f, b.min) : std::min(b.value + 1.0f, b.max);
                // The value was written directly, so the thumb has to be brought into line with
                // it.
                b.place_thumb();
            }
            // The turn is used up even when the bar is off, so code that reads the wheel later
            // does not act on it too.
            input.dz = 0;
        }
    }
    int32_t tl, tr;
    // Only the text part toggles the list. The button column is left out because the buttons were
    // handled above.
    text_column(header, tl, tr);
    if (input.click_in_rect(tl, header.top, tr, header.bottom, 0)) {
        if (is_open)
            close();
        else
            open();
        return 1;
    }
    int32_t cl, cr;
    text_column(list_box, cl, cr);
    if (is_open && input.point_in_rect(cl, list_box.top, cr, list_box.bottom)) {
        const int32_t first = first_entry();
        for (int32_t k = 0; k < visible_rows; ++k) {
            const int32_t top = list_box.top + k * row_height;
            // One less than the next row's top, so no line belongs to two rows: with a height of
            // 20, rows from 100 cover 100 to 119 and 120 to 139.
            const int32_t bottom = top + row_height - 1;
            if (input.click_in_rect(cl, top, cr, bottom, 0)) {
                // The row becomes a slot number: row 2 with the list scrolled to 5 selects slot 7.
                selected = int16_t(first + k);
                close();
                return 1;
            }
            if (input.point_in_rect(cl, top, cr, bottom))
                hover_row = int16_t(k);
        }
    }
    return 0;
}

void DDList2D::draw_entry(int layer, const char* text, int32_t left, int32_t top, int32_t right,
                          int32_t bottom)
{
    Color c = record_of(text_colour);
    const uint32_t colour = color_raw_u32(c);
    switch (align) {
    case 0:
        system_font.draw_text(int16_t(left), int16_t(top), layer, text, colour, int16_t(right), 0,
                              1, 2, 0, 1.0f, 1.0f, nullptr);
        break;
    case 1:
        system_font.draw_centered(int16_t(left), int16_t(top), int16_t(right), int16_t(bottom - 5),
                                  layer, text, colour, 0, 1, 2, 0, 1.0f, 1.0f, 0, nullptr);
        break;
    case 2:
        system_font.draw_right_aligned(int16_t(right), int16_t(top), layer, text, colour, 0, 1, 2,
                                       0, 1.0f, 1.0f, nullptr);
        break;
    // Any other alignment draws no text.
    default:
        break;
    }
}

int DDList2D::draw(int layer, uint8_t flags)
{
    if (!ready || !shown)
        return 0;
    int32_t left, right;
    text_column(header, left, right);
    left += 2;
    right -= 2;
    if (header_sprites && header_sprite[0])
        view2d.draw_sprite(header.left, header.top, layer, header_sprite, header_sprites,
                           Color{255, 255, 255, 255}, 3, 0, 2, 0, -1, -1, -1, -1, 0.0f,
                           header.right, header.bottom);
    else
        view2d.draw_frame_panel(header.left, header.top, header.right - header.left,
                                header.bottom - header.top, 0, layer);
    const char* text = nullptr;
    // The caller's text needs both conditions; an index of 0 or more shows that slot instead,
    // within the capacity.
    if (custom_text[0] && selected == -1)
        text = custom_text;
    else if (selected >= 0 && selected < capacity)
        text = item(selected);
    if (text && text[0])
        draw_entry(layer, text, left, header.top, right, header.bottom);
    Button2D* b = is_open ? close_button : open_button;
    if (b)
        b->draw(layer, flags);
    return 1;
}

// Drawn apart from draw(), so the owner must call both. A closed list draws nothing but still
// returns 1, while 0 means it is unfocused, hidden or not set up.
int DDList2D::draw_list(int layer, uint8_t flags)
{
    if (!focused || !ready || !shown)
        return 0;
    if (!is_open)
        return 1;
    int32_t left, right;
    text_column(list_box, left, right);
    left += 2;
    right -= 2;
    if (list_sprites && list_sprite[0]) {
        view2d.draw_sprite(list_box.left, list_box.top, layer, list_sprite, list_sprites,
                           Color{255, 255, 255, 255}, 3, 0, 2, 0, -1, -1, -1, -1, 0.0f,
                           list_box.right, list_box.bottom);
    } else {
        // Without a bar the panel ends 10 short of the box's right side; the rows and their click
        // areas still use the full box.
        const int16_t r = scrolling() ? list_box.right : int16_t(list_box.right - 10);
        view2d.draw_quad(list_box.left, list_box.top, r, list_box.bottom, layer,
                         Color{255, 255, 255, 200});
        view2d.draw_frame_panel(list_box.left, list_box.top, r - list_box.left,
                                list_box.bottom - list_box.top, 3, layer);
    }
    const int32_t first = first_entry();
    for (int32_t k = 0; k < visible_rows; ++k) {
        const int32_t top = list_box.top + k * row_height;
        const char* text = item(first + k);
        // Blank slots get no highlight either.
        if (!text[0])
            continue;
        if (k == hover_row)
            view2d.draw_quad(int16_t(left), int16_t(top), int16_t(left + text_width),
                             int16_t(top + row_height), layer, record_of(highlight_colour));
        draw_entry(layer, text, left, top, right, top + row_height);
    }
    if (scrolling())
        scroll_bar->draw(layer, flags);
    return 1;
}

// `x` and `y` are offsets when `relative` is set, otherwise the new top left corner. Both cases
// are first turned into a shift: from 100 to 150 gives 50.
void DDList2D::move(int16_t x, int16_t y, int, int, uint8_t relative)
{
    const int16_t dx = relative ? x : int16_t(x - rect.x0);
    const int16_t dy = relative ? y : int16_t(y - rect.y0);
    rect.x0 = int16_t(rect.x0 + dx);
    rect.x1 = int16_t(rect.x1 + dx);
    rect.y0 = int16_t(rect.y0 + dy);
    rect.y1 = int16_t(rect.y1 + dy);
    header.left = int16_t(header.left + dx);
    header.right = int16_t(header.right + dx);
    header.top = int16_t(header.top + dy);
    header.bottom = int16_t(header.bottom + dy);
    if (relative) {
        list_box.left = int16_t(list_box.left + dx);
        list_box.right = int16_t(list_box.right + dx);
        list_box.top = int16_t(list_box.top + dy);
        list_box.bottom = int16_t(list_box.bottom + dy);
    } else {
        // An absolute move docks the list box under the header again and keeps only its size,
        // whereas a relative one also keeps its distance from the header.
        const int16_t w = int16_t(list_box.right - list_box.left);
        const int16_t h = int16_t(list_box.bottom - list_box.top);
        list_box.left = x;
        list_box.right = int16_t(x + w);
        list_box.top = header.bottom;
        list_box.bottom = int16_t(header.bottom + h);
    }
    // Buttons and bar are moved by the shift in both cases, which preserves their offsets from the
    // header.
    if (close_button)
        close_button->layout(dx, dy, -1, -1, 1);
    if (open_button)
        open_button->layout(dx, dy, -1, -1, 1);
    if (scroll_bar)
        scroll_bar->move(dx, dy, 0, 0, 1);
}

int DDList2D::release_capture()
{
    if (scroll_bar)
        scroll_bar->release_capture();
    if (close_button)
        close_button->release_capture();
    if (open_button)
        open_button->release_capture();
    return 1;
}

void DDList2D::take_focus()
{
    key_focus_chain.set_focus(&focus_receiver);
}

void DDList2D::drop_focus()
{
    // Another receiver may have the focus by now, and it must not lose it here.
    if (key_focus_chain.focused() == &focus_receiver)
        key_focus_chain.set_focus(nullptr);
}

void DDList2D::set_focus_listed(uint8_t on)
{
    // Compared as truth values, so 1 and 5 are the same request. A repeated one is ignored, which
    // keeps the receiver from being added to the ring twice.
    if ((on != 0) == (focus_listed != 0))
        return;
    focus_listed = on ? 1 : 0;
    if (on)
        key_focus_chain.add(&focus_receiver);
    else
        key_focus_chain.remove(&focus_receiver);
}

// `user` is the list that setup() passed to the receiver. This is where `focused` is switched,
// whichever way the focus was moved.
void DDList2D::on_focus_event(void* user, int32_t type, intptr_t key_code, intptr_t key_data)
{
    auto* list = static_cast<DDList2D*>(user);
    if (!list)
        return;
    switch (type) {
    case kf_focus_gained:
        list->focused = 1;
        break;
    case kf_focus_lost:
        list->focused = 0;
        // Clicking elsewhere and code 27 both close the list through this step, not by calling
        // close() themselves.
        if (list->is_open)
            list->close();
        break;
    case kf_key_down: {
        if (key_code == 229)
            break;
        // The scan code sits in bits 16 to 23 and the extended mark in bit 24: key data of
        // 0x01480000 gives 0x48, which becomes 0xC8 below.
        int scan = int((key_data >> 16) & 0xFF);
        // The grey cursor keys are extended: their own codes, not the pad's.
        if ((key_data & (intptr_t(1) << 24)) && scan >= 0x47 && scan <= 0x53)
            scan |= 0x80;
        const uint16_t code = key_to_char(scan, input.modifiers, 0, key_options);
        // The open and close codes act only when they change something; a list already in that
        // state ignores them.
        if (code == 27)
            list->drop_focus();
        else if (code == 0x4800 && list->is_open)
            list->close();
        else if (code == 0x5000 && !list->is_open)
            list->open();
        break;
    }
    default:
        break;
    }
}
