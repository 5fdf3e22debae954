// The dialog object's state images and frames, its help texts, its event
// sound and its draw.
#include "en/services/SoundServices.h"
#include "en2d/BitmapInfo.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogResSets.h"
#include "en2d/DialogSounds.h"
#include "en2d/Layer2D.h"
#include "en2d/View2D.h"
#include "en3d/Color.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "ilib/Mem.h"

#include <cstdio>
#include <cstring>

namespace {

int16_t point_x(uint32_t p)
{
    return static_cast<int16_t>(p & 0xFFFF);
}

int16_t point_y(uint32_t p)
{
    return static_cast<int16_t>(p >> 16);
}

// Both halves keep 16 bits, so any int16_t coordinate passes through place and layout unchanged,
// negative ones included.
uint32_t pack(int32_t x, int32_t y)
{
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}

} // namespace

// ---- DialogImage

void DialogImage::release()
{
    // Gives back the one use taken in set. Clearing the pointers makes a second release, such as
    // the destructor's, do nothing.
    if (entry)
        entry->release();
    entry = nullptr;
    if (texture)
        texture_mgr.release(texture);
    texture = nullptr;
}

bool DialogImage::set(const char* image_name, bool table_only)
{
    // The old picture goes before the lookup, so a failed set leaves the image empty rather than
    // showing the previous one.
    release();
    BitmapInfo2* found = nullptr;
    if (!dialog_res_sets.find_bitmap(image_name, table_only ? 1 : 0, found) || !found)
        return false;
    entry = found;
    entry->acquire();
    return true;
}

void DialogImage::set_texture(Texture* t)
{
    // A null t with an entry held does not stop here: it goes on to drop the entry. At most one of
    // entry and texture is ever held.
    if (t == texture && !entry)
        return;
    // The new reference is taken before the old holdings are dropped.
    if (t)
        texture_mgr.add_ref(t);
    release();
    texture = t;
}

const char* DialogImage::entry_name() const
{
    return entry ? entry->name : nullptr;
}

void DialogImage::place(uint32_t top_left, uint32_t bottom_right)
{
    x1 = point_x(top_left);
    y1 = point_y(top_left);
    x2 = point_x(bottom_right);
    y2 = point_y(bottom_right);
}

void DialogImage::draw() const
{
    // Tested before a layer is requested, so an empty rectangle, such as a frame piece with a zero
    // border, uses none.
    if (x1 == x2 || y1 == y2)
        return;
    Color white;
    color_from_u32(white, 0xFFFFFFFF);
    const int layer = Layer2D::find_free_layer();
    if (texture) {
        // Whole and in its own proportions, centred: a square preview in
        // a wide window keeps its model's shape.
        const int32_t w = x2 - x1, h = y2 - y1;
        int32_t dw = w, dh = h;
        if (texture->width > 0 && texture->height > 0) {
            // Compares the two aspect ratios by cross-multiplying, in 64 bits so that large
            // textures cannot overflow. A 200 by 100 rectangle with a 64 by 64 texture gives 12800
            // > 6400, so dw becomes 100 and the picture starts 50 in from the left.
            if (int64_t(w) * texture->height > int64_t(h) * texture->width)
                dw = int32_t(int64_t(h) * texture->width / texture->height);
            else
                dh = int32_t(int64_t(w) * texture->height / texture->width);
        }
        const int32_t left = x1 + (w - dw) / 2, top = y1 + (h - dh) / 2;
        // The division can round a very thin texture down to nothing: 1 by 100 in a 10 by 10
        // rectangle gives dw 0, and the quad is skipped.
        if (dw > 0 && dh > 0)
            view2d.draw_quad(int16_t(left), int16_t(top), int16_t(left + dw - 1),
                             int16_t(top + dh - 1), layer, white, texture, 3, 2, 0, 0);
    } else if (entry) {
        // The entry is a piece of a larger texture, so its own rectangle goes along as the source.
        // Exclusive right and bottom edges become the last pixel by the - 1, on both screen and
        // source.
        view2d.draw_quad(x1, y1, int16_t(x2 - 1), int16_t(y2 - 1), layer, white, entry->texture, 3,
                         2, 0, 0, entry->left, entry->top, int16_t(entry->right - 1),
                         int16_t(entry->bottom - 1), 0.0f);
    } else {
        // An image whose name was not found still draws a quad, without a texture.
        view2d.draw_quad(x1, y1, int16_t(x2 - 1), int16_t(y2 - 1), layer, white, nullptr, 3, 2, 0,
                         0, -1, -1, -1, -1, 0.0f);
    }
}

// ---- DialogFrameImage

bool DialogFrameImage::set(const char* frame_name, bool table_only)
{
    // The name is interned because base_name outlives the caller's string and is later handed out
    // by name().
    base_name = dialog_res_sets.intern(frame_name);
    bool all = true;
    for (int n = 1; n <= piece_count; ++n) {
        char piece_name[300];
        std::snprintf(piece_name, sizeof piece_name, "%s_%d", base_name ? base_name : "", n);
        // The call stands before && so that every piece is tried even after one has failed; the
        // answer is true only if all nine were found.
        all = pieces[n - 1].set(piece_name, table_only) && all;
    }
    return all;
}

void DialogFrameImage::layout(uint32_t top_left, uint32_t bottom_right, uint32_t left_top,
                              uint32_t right_bottom)
{
    const int32_t x1 = point_x(top_left), y1 = point_y(top_left);
    const int32_t x2 = point_x(bottom_right), y2 = point_y(bottom_right);
    // The border values are thicknesses measured inwards. A rectangle 0,0..100,50 with a border of
    // 10 left and right and 5 top and bottom gives columns 0, 10, 90, 100 and rows 0..5, 5..45,
    // 45..50, so piece 1 covers 0,45..10,50.
    const int32_t xa = x1 + point_x(left_top), xb = x2 - point_x(right_bottom);
    const int32_t ya = y1 + point_y(left_top), yb = y2 - point_y(right_bottom);
    const int32_t xs[4] = {x1, xa, xb, x2};
    // Keypad order: row 0 is pieces 1..3 (bottom), row 1 4..6, row 2 7..9 (top).
    const int32_t row_from[3] = {yb, ya, y1};
    const int32_t row_to[3] = {y2, yb, ya};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            pieces[row * 3 + col].place(pack(xs[col], row_from[row]),
                                        pack(xs[col + 1], row_to[row]));
}

void DialogFrameImage::draw() const
{
    for (const DialogImage& piece : pieces)
        piece.draw();
}

// ---- DialogObject

void DialogObject::free_owned()
{
    // Pointers are nulled as they are freed, because reset and the destructor both come through
    // here.
    for (int state = 0; state < 4; ++state) {
        for (int set = 0; set < 2; ++set) {
            delete images[state][set];
            images[state][set] = nullptr;
            delete frames[state][set];
            frames[state][set] = nullptr;
        }
    }
    // The texts are this object's own copies and are freed; the entries are only forgotten, as
    // they come from the shared text collection.
    for (int n = 0; n < 4; ++n) {
        if (help_texts[n])
            MEM_DEL(help_texts[n]);
        help_texts[n] = nullptr;
        help_entries[n] = nullptr;
    }
}

void DialogObject::draw()
{
    if (!is_shown())
        return;
    const uint32_t set = texture_set > 1 ? 1 : texture_set;
    DialogFrameImage* frame = frames[state_normal][set];
    DialogImage* image = images[state_normal][set];
    // The pointer queries are made only for a sensitive object. The header says they switch the
    // mouse flag on, so asking them for any object would make drawing alone turn it sensitive.
    const bool sensitive = is_mouse_sensitive();
    const bool held = sensitive && is_left_held();
    const bool over = sensitive && mouse_over();
    // Disabled outranks everything. A press shows hold while the pointer is on the object and over
    // once it is dragged off. Hovering shows over only while the left button is not held elsewhere
    // under the root. Option bit 0 keeps an enabled object in hold.
    int state = state_normal;
    if (!is_enabled())
        state = state_disable;
    else if (state_bit() || (held && over))
        state = state_hold;
    else if (held || (over && !root_left_held()))
        state = state_over;
    // Frame and image fall back to the normal state separately, so an object with only an over
    // image keeps its normal frame under it.
    if (state != state_normal) {
        if (frames[state][set])
            frame = frames[state][set];
        if (images[state][set])
            image = images[state][set];
    }
    if (frame)
        frame->draw();
    if (image)
        image->draw();
}

void DialogObject::set_state_textures(uint32_t set, const char* normal, const char* over,
                                      const char* hold, const char* disable)
{
    if (set > 1)
        return;
    // A null or empty name removes that state's image, after which draw falls back to the normal
    // one.
    set_image_by_name(images[state_normal][set], normal);
    set_image_by_name(images[state_over][set], over);
    set_image_by_name(images[state_hold][set], hold);
    set_image_by_name(images[state_disable][set], disable);
}

void DialogObject::set_state_frames(uint32_t set, const char* normal, const char* over,
                                    const char* hold, const char* disable)
{
    if (set > 1)
        return;
    set_frame_by_name(frames[state_normal][set], normal);
    set_frame_by_name(frames[state_over][set], over);
    set_frame_by_name(frames[state_hold][set], hold);
    set_frame_by_name(frames[state_disable][set], disable);
}

void DialogObject::get_state_images(uint32_t set, const char* out[4]) const
{
    // A set out of range fills the array with nulls. So does an image whose lookup failed, since
    // it has no entry.
    for (int s = 0; s < 4; ++s)
        out[s] = set < 2 && images[s][set] ? images[s][set]->entry_name() : nullptr;
}

void DialogObject::get_state_frames(uint32_t set, const char* out[4]) const
{
    // Unlike an image, a frame gives back its name even when its pieces were not found, because
    // the base name is kept apart from them.
    for (int s = 0; s < 4; ++s)
        out[s] = set < 2 && frames[s][set] ? frames[s][set]->name() : nullptr;
}

void DialogObject::set_texture(const char* texture_name)
{
    // Only set 0 changes; while set 1 is active the new picture does not show.
    set_image_by_name(images[state_normal][0], texture_name);
}

void DialogObject::set_disable_texture(const char* texture_name)
{
    set_image_by_name(images[state_disable][0], texture_name);
}

void DialogObject::set_frame(const char* frame_name)
{
    set_frame_by_name(frames[state_normal][0], frame_name);
}

void DialogObject::set_image(uint32_t set, Texture* texture)
{
    // A null texture removes the image; any other is held with a reference of its own.
    if (set < 2)
        set_state_image(images[state_normal][set], texture);
}

void DialogObject::set_over_image(uint32_t set, Texture* texture)
{
    if (set < 2)
        set_state_image(images[state_over][set], texture);
}

void DialogObject::set_hold_image(uint32_t set, Texture* texture)
{
    if (set < 2)
        set_state_image(images[state_hold][set], texture);
}

void DialogObject::set_disable_image(uint32_t set, Texture* texture)
{
    if (set < 2)
        set_state_image(images[state_disable][set], texture);
}

void DialogObject::set_image_by_name(DialogImage*& image, const char* image_name)
{
    if (!image_name || !image_name[0]) {
        delete image;
        image = nullptr;
        return;
    }
    if (!image)
        image = new DialogImage;
    // The result is not used: a name that is not found leaves an empty image in place.
    // flag_bitmap_res is read only now, so changing it later does not reload the picture.
    image->set(image_name, (flags & flag_bitmap_res) != 0);
    place_image(*image);
}

void DialogObject::set_frame_by_name(DialogFrameImage*& frame, const char* frame_name)
{
    if (!frame_name || !frame_name[0]) {
        delete frame;
        frame = nullptr;
        return;
    }
    if (!frame)
        frame = new DialogFrameImage;
    frame->set(frame_name, (flags & flag_bitmap_res) != 0);
    place_frame(*frame);
}

void DialogObject::set_state_image(DialogImage*& image, Texture* texture)
{
    if (!texture) {
        delete image;
        image = nullptr;
        return;
    }
    if (!image)
        image = new DialogImage;
    image->set_texture(texture);
    place_image(*image);
}

void DialogObject::place_image(DialogImage& image) const
{
    image.place(pack(rect.x1, rect.y1), pack(rect.x2, rect.y2));
}

void DialogObject::place_frame(DialogFrameImage& frame) const
{
    // Reads the rectangle and border as they stand, so a change to either needs relayout to bring
    // the frame along.
    frame.layout(pack(rect.x1, rect.y1), pack(rect.x2, rect.y2), pack(border[0], border[1]),
                 pack(border[2], border[3]));
}

void DialogObject::set_help_text(int n, const char* section, const char* key)
{
    // The flag is set directly, without on_flags_changed, and even when no text is found. The
    // serial moves only if the flag was off.
    if (!(flags & flag_help))
        note_help_change();
    flags |= flag_help;
    TextCollection::Entry* entry = nullptr;
    // A missing section or key counts as not found, and the entry is cleared whatever the failed
    // lookup left in it.
    if (!section || !key || !dialog_res_sets.texts.find(section, key, entry))
        entry = nullptr;
    help_entries[n] = entry;
    if (entry && entry->text && entry->text[0]) {
        const size_t length = std::strlen(entry->text);
        // The pointer is null on first use, so the resize serves as allocation too. The extra byte
        // holds the terminator, which the copy below includes.
        help_texts[n] = static_cast<char*>(MEM_RESIZE(help_texts[n], uint32_t(length + 1)));
        std::memcpy(help_texts[n], entry->text, length + 1);
    } else {
        // An entry with empty text stays in help_entries, so get_desc still reports its key, but
        // no copy is kept.
        if (help_texts[n])
            MEM_DEL(help_texts[n]);
        help_texts[n] = nullptr;
    }
}

void DialogObject::play_event_sound() const
{
    // Only the left button's word counts; with no bit set in it there is no event to sound.
    if (!(flags & flag_sound) || !sound_group || !sound_group[0] || buttons[0] == 0)
        return;
    DialogSoundEntry* entry = nullptr;
    // The whole word is the key together with the group, so the sound depends on the exact
    // combination of bits. No match plays nothing.
    if (dialog_res_sets.find_sound(sound_group, buttons[0], entry) && entry && entry->sound)
        sound_services().sound_play(entry->sound);
}
