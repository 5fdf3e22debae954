/*
 * Turns a numbered shape into the device's cursor image and keeps the cursor rectangle in step
 * with the mouse. init loads the palette and the shape table, set_shape decodes one image into the
 * surface and hands it over, and set_pos moves the rectangle and shows or hides the cursor. Shape
 * images point into the buffer of images, which therefore stays open until free. The rectangle and
 * the hot spot belong together: left + hot_x and top + hot_y give the mouse position.
 */
#include "en/Mousecr.h"

#include "en/EngineDevice.h"
#include "ilib/Db.h"
#include "ilib/File.h"
#include "ilib/Mem.h"
#include "ilib/Misc.h"
#include "win32/FileIo.h"
#include "win32/MsgBox.h"

#include <algorithm>
#include <climits>
#include <cstring>

Mousecr mousecr;

namespace {

constexpr const char* shapes_file = "RESOURCE\\CURSOR.RES";
constexpr const char* palette_file = "RESOURCE\\PAL_STD.RES";
constexpr int row_bytes_used = 18; // hot spot x at 8, y at 11, image position at 14
// Just enough of a DDS file to read the height at byte 12 and the width at byte 16, four bytes
// each.
constexpr int dds_header_bytes = 20;
constexpr int32_t unknown_size = INT32_MAX; // a default image comes with no size

// Copied bytewise because the fields may lie at unaligned addresses, such as byte 14 of a table
// row.
int32_t get32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint16_t get16(const uint8_t* p)
{
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Positions come from the mouse and sizes from the image files: whatever they
// hold, the sums stay within 32 bits.
int32_t saturated(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

bool is_dds(const uint8_t* img, int32_t size)
{
    return size >= 4 && std::memcmp(img, "DDS ", 4) == 0;
}

} // namespace

Mousecr::~Mousecr()
{
    // free returns at once unless init succeeded, hence the separate close.
    free();
    images.close();
}

int Mousecr::init(int slots_wanted)
{
    free();
    slot_count = static_cast<uint8_t>(std::clamp(slots_wanted, 0, 255));
    images.open(images_file, 1);
    // initialised is still 0 here, so free would skip this state; a failed load has to be undone
    // on the spot.
    if (!load_palette() || !load_shapes()) {
        if (shapes)
            MEM_DEL(shapes);
        shapes = nullptr;
        shape_count = 0;
        palette_ready = 0;
        images.close();
        return 0;
    }
    surface.assign(surface_size * surface_size, 0);

    slots.assign(slot_count, SaveSlot{});
    balance = 0;
    // Full screen hides the system cursor, where the device draws the game's;
    // a window keeps it.
    if (engine_device.windowed()) {
        // The system shows its cursor while the count is 0 or more. One call may not cross that
        // line: from -2 the first gives -1 and the second 0. balance records both for free.
        if (system_cursor(true) < 0)
            system_cursor(true);
    } else {
        if (system_cursor(false) >= 0)
            system_cursor(false);
    }
    initialised = 1;
    return 1;
}

int Mousecr::load_palette()
{
    File f;
    f.open(palette_file, 1, 0);
    uint8_t rgb[768];
    // Checked first: a short read would ask to retry for ever.
    if (f.size() < 8 + int32_t(sizeof rgb) || f.seek(8, plat::seek_begin) != 8 ||
        !f.read(rgb, sizeof rgb))
        return 0;
    // The triples are stored red, green, blue: 255, 128, 0 becomes 0xFFFF8000.
    for (int i = 0; i < 256; ++i)
        palette[i] = 0xFF000000u | uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 |
                     uint32_t(rgb[i * 3 + 2]);
    // Must follow the loop, which gives this entry an opaque colour too.
    palette[255] = 0; // transparent
    palette_ready = 1;
    return 1;
}

int Mousecr::load_shapes()
{
    Db table;
    if (!table.open(shapes_file, 1, 0))
        return 0;
    const int32_t n = table.row_count();
    if (n < 0 || n > INT16_MAX || (n > 0 && table.row_size() < row_bytes_used))
        return 0;

    // Opened separately just to learn the file size, which bounds the last record.
    File f;
    f.open(images_file, 1, 0);
    const int32_t file_size = f.size();
    f.close();

    // All positions are needed before any size can be worked out, since rows need not be in file
    // order. The position is binary, while the hot spots are three-character text fields.
    std::vector<int32_t> positions(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        positions[i] = get32(reinterpret_cast<const uint8_t*>(table.row(i + 1)) + 14);

    // At least one entry is requested, so an empty table does not ask for zero bytes.
    shapes = static_cast<Shape*>(MEM_GET_CLEAR(sizeof(Shape) * static_cast<uint32_t>(n ? n : 1)));
    shape_count = static_cast<int16_t>(n);
    for (int32_t i = 0; i < n; ++i) {
        const char* text = table.row(i + 1);
        Shape& s = shapes[i];
        s.hot_x = static_cast<int16_t>(misc.field_to_int(text + 8, 3));
        s.hot_y = static_cast<int16_t>(misc.field_to_int(text + 11, 3));
        const int32_t pos = positions[i];
        s.image = images.read_at(pos);
        if (!s.image)
            continue; // a record outside the file: a shape without image
        // A record reaches to the nearest higher position, or to the end of the file. With
        // positions 0, 500 and 300 in a file of 900 bytes, the record at 300 spans 200 bytes and
        // its image 196. Equal positions are ignored.
        int64_t span = int64_t(file_size) - pos;
        for (int32_t p : positions)
            if (int64_t(p) - pos > 0 && int64_t(p) - pos < span)
                span = int64_t(p) - pos;
        // The image starts behind the record's length field and never runs past
        // the record.
        s.image_size = saturated(std::min<int64_t>(images.buffer_size, span - 4));
    }
    return 1;
}

void Mousecr::free()
{
    if (!initialised)
        return;
    engine_device.show_cursor(false);
    // system_cursor itself moves balance towards 0, so each loop ends once the calls made since
    // init are cancelled out.
    while (balance > 0)
        system_cursor(false);
    while (balance < 0)
        system_cursor(true);
    surface.clear();
    if (shapes)
        MEM_DEL(shapes);
    shapes = nullptr;
    shape_count = 0;
    palette_ready = 0;
    for (SaveSlot& s : slots)
        for (void*& b : s.buffers)
            if (b) {
                MEM_DEL(b);
                b = nullptr;
            }
    slots.clear();
    images.close();
    initialised = 0;
    // It may point into the buffer of images; with null here, set_pos does nothing until a shape
    // is set again.
    image = nullptr;
    shape = 0;
}

int Mousecr::system_cursor(bool show)
{
    balance += show ? 1 : -1;
    return plat::show_system_cursor(show);
}

void Mousecr::set_shape(int n)
{
    // 0 and below -1 name no shape: there is no entry to read for them.
    if (!initialised || n > shape_count || n == 0 || n < -1)
        return;
    // Taken before the hot spot changes, so that the new shape points at the same spot. With left
    // at 100 and hot_x going from 0 to 8, left becomes 92.
    const int32_t px = saturated(int64_t(left) + hot_x), py = saturated(int64_t(top) + hot_y);

    int32_t size;
    if (n == -1) {
        image = default_image;
        hot_x = default_hot_x;
        hot_y = default_hot_y;
        size = unknown_size;
    } else {
        const Shape& s = shapes[n - 1];
        image = s.image;
        hot_x = s.hot_x;
        hot_y = s.hot_y;
        size = s.image_size;
    }
    shape = static_cast<int16_t>(n);

    // Stays 0 by 0 when there is no image or its size cannot be read.
    width = height = 0;
    const bool dds = image && is_dds(image, size);
    if (dds) {
        if (size >= dds_header_bytes) {
            width = get32(image + 16);
            height = get32(image + 12);
        }
    } else if (image && size >= 4) {
        width = get16(image);
        height = get16(image + 2);
    }
    place(px, py);

    if (dds) {
        clear_surface();
        engine_device.load_cursor_dds(surface.data(), std::clamp(width, 0, surface_size),
                                      std::clamp(height, 0, surface_size), image, size);
    } else {
        clear_surface();
        if (image && size >= 4)
            draw_image();
    }
    if (!surface.empty())
        engine_device.set_cursor_image(surface.data(), hot_x, hot_y);
    if (visible())
        show_if_visible();
}

// Zero is fully transparent, so a smaller image leaves no pixels of the previous one around it.
void Mousecr::clear_surface()
{
    std::fill(surface.begin(), surface.end(), 0u);
}

// The palettised image at (0, 0), clipped to the surface and to the bytes
// the image holds.
void Mousecr::draw_image()
{
    if (surface.empty())
        return;
    const int32_t w = get16(image), h = get16(image + 2);
    // A default image has no known length, so its own width and height are believed: whoever
    // supplies it must provide 4 + width * height bytes.
    const int64_t bytes = shape == -1 ? int64_t(w) * h : int64_t(shapes[shape - 1].image_size) - 4;
    const int32_t cw = std::min(w, surface_size), ch = std::min(h, surface_size);
    const uint8_t* pixels = image + 4;
    for (int32_t y = 0; y < ch; ++y)
        for (int32_t x = 0; x < cw; ++x) {
            // The source row is w wide and the surface row 32: in a 40-pixel-wide image, row 1
            // starts at byte 40 but goes to surface entry 32.
            const int64_t at = int64_t(y) * w + x;
            if (at >= bytes)
                return;
            surface[y * surface_size + x] = palette[pixels[at]];
        }
}

// Right and bottom are inclusive: x 100 with hot_x 4 and width 32 gives 96 to 127.
void Mousecr::place(int32_t x, int32_t y)
{
    left = saturated(int64_t(x) - hot_x);
    right = saturated(int64_t(left) + width - 1);
    top = saturated(int64_t(y) - hot_y);
    bottom = saturated(int64_t(top) + height - 1);
}

bool Mousecr::visible() const
{
    return !hidden && !(exclusion_active && overlaps(excl_left, excl_top, excl_right, excl_bottom));
}

void Mousecr::show_if_visible()
{
    // In a window the device cursor follows the system cursor by itself.
    if (!engine_device.windowed())
        engine_device.set_cursor_position(saturated(int64_t(left) + hot_x),
                                          saturated(int64_t(top) + hot_y));
    engine_device.show_cursor(true);
}

// Selecting 0 leaves the device's cursor as it is. It also forgets the current number, so
// selecting the same shape afterwards sets it again.
void Mousecr::select_shape(int n)
{
    if (n == 0) {
        shape = 0;
        image = nullptr;
        return;
    }
    if (n == shape)
        return;
    set_shape(n);
}

// Only the pointer is kept, so the image must outlive its use here. A default shape already on
// display is redrawn at once.
void Mousecr::set_default_shape(const uint8_t* img, int32_t hx, int32_t hy)
{
    default_image = img;
    default_hot_x = hx;
    default_hot_y = hy;
    if (shape == -1)
        set_shape(-1);
}

void Mousecr::set_pos(int32_t x, int32_t y)
{
    // busy turns away a call that arrives while another is still moving the cursor.
    if (busy || !image)
        return;
    busy = 1;
    if (clip_active) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow; a reversed rectangle pins the cursor to its left or top edge.
        x = std::clamp(x, clip_left, std::max(clip_left, clip_right));
        y = std::clamp(y, clip_top, std::max(clip_top, clip_bottom));
        if (!clip_started) {
            clip_box_left = clip_box_right = x;
            clip_box_top = clip_box_bottom = y;
            clip_started = 1;
        } else {
            // The box spans the last step: from x 10 to x 25 it runs from 10 to 25.
            clip_box_left = std::min(clip_last_x, x);
            clip_box_right = std::max(clip_last_x, x);
            clip_box_top = std::min(clip_last_y, y);
            clip_box_bottom = std::max(clip_last_y, y);
        }
        clip_last_x = x;
        clip_last_y = y;
    }
    place(x, y);
    if (visible())
        show_if_visible();
    else
        engine_device.show_cursor(false);
    busy = 0;
}

void Mousecr::set_clip_active(uint8_t flag)
{
    if (flag == clip_active)
        return;
    clip_active = flag;
    // The next clipped move starts a new box at a single point instead of stretching it from an
    // old position.
    clip_started = 0;
}

void Mousecr::set_clip_rect(int32_t l, int32_t t, int32_t r, int32_t b)
{
    clip_left = l;
    clip_top = t;
    clip_right = r;
    clip_bottom = b;
}

void Mousecr::rotate_slots()
{
    if (slots.size() > 1)
        std::rotate(slots.begin(), slots.begin() + 1, slots.end());
}

// For palettised images the 4 size bytes come off before comparing with width * height; for DDS
// images only the header length is checked.
int Mousecr::damaged_shape() const
{
    for (int n = 1; n <= shape_count; ++n) {
        const Shape& s = shapes[n - 1];
        if (!s.image)
            return n;
        if (is_dds(s.image, s.image_size)) {
            if (s.image_size < dds_header_bytes)
                return n;
        } else if (s.image_size < 4 ||
                   int64_t(s.image_size) - 4 < int64_t(get16(s.image)) * get16(s.image + 2)) {
            return n;
        }
    }
    return 0;
}

// Two ranges meet when the start of one lies within the other, so 10 to 20 and 20 to 30 overlap.
bool Mousecr::overlaps(int32_t l, int32_t t, int32_t r, int32_t b) const
{
    const bool x = (l <= left && left <= r) || (left <= l && l <= right);
    const bool y = (t <= top && top <= b) || (top <= t && t <= bottom);
    return x && y;
}
