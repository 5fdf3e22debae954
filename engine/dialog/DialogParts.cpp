/*
 * Moves part images between description records and dialog objects, manages use-counted bitmap
 * entries, and turns an entry into the arguments of a quad. A slot holds either null or an
 * acquired entry, so taking and dropping go through the same pair of helpers. Drawing accepts a
 * missing entry and then passes no texture.
 */
#include "dialog/DialogParts.h"

#include "en2d/BitmapInfo.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogResSets.h"
#include "en2d/Layer2D.h"
#include "en2d/View2D.h"

namespace dialog_parts {

namespace {

// First rows of the extra record's name table: rows 0 to 3 hold the textures, rows 4 to 7 the
// frames, and the second index picks the set.
constexpr int ex_texture = 0;
constexpr int ex_frame = 4;

} // namespace

void apply_extra_set(DialogObject& part, const DialogDesc& desc, int n)
{
    if (!desc.extra || n < 1 || n > DialogDescExtra::set_count)
        return;
    const DialogDescExtra& x = *desc.extra;
    // Sets count from 1, so n = 3 reads column 2.
    const int s = n - 1;
    const DialogDescExtra::Border& b = x.ex_borders[s];
    part.set_border(pack(b.left, b.top), pack(b.right, b.bottom));
    part.set_state_textures(0, x.ex_names[ex_texture][s], x.ex_names[ex_texture + 1][s],
                            x.ex_names[ex_texture + 2][s], x.ex_names[ex_texture + 3][s]);
    part.set_state_frames(0, x.ex_names[ex_frame][s], x.ex_names[ex_frame + 1][s],
                          x.ex_names[ex_frame + 2][s], x.ex_names[ex_frame + 3][s]);
}

void store_extra_set(const DialogObject& part, DialogDesc& desc, int n)
{
    if (n < 1 || n > DialogDescExtra::set_count)
        return;
    DialogDescExtra& x = desc.make_extra();
    const int s = n - 1;
    const char* images[4] = {};
    const char* frames[4] = {};
    part.get_state_images(0, images);
    part.get_state_frames(0, frames);
    for (int k = 0; k < 4; ++k) {
        x.ex_names[ex_texture + k][s] = images[k];
        x.ex_names[ex_frame + k][s] = frames[k];
    }
}

Source source_of(const BitmapInfo2* entry)
{
    Source s;
    if (!entry)
        return s;
    s.texture = entry->texture;
    s.sx0 = entry->left;
    s.sy0 = entry->top;
    // An entry's right and bottom are exclusive, the drawing call's are inclusive: 0 to 64 becomes
    // 0 to 63.
    s.sx1 = int16_t(entry->right - 1);
    s.sy1 = int16_t(entry->bottom - 1);
    return s;
}

void take_bitmap(BitmapInfo2*& slot, const char* name, bool table_only)
{
    // The old entry goes before the look-up, so an empty or unknown name leaves the slot null.
    drop_bitmap(slot);
    if (!name || !*name)
        return;
    BitmapInfo2* found = nullptr;
    if (dialog_res_sets.find_bitmap(name, table_only ? 1 : 0, found) && found) {
        found->acquire();
        slot = found;
    }
}

void drop_bitmap(BitmapInfo2*& slot)
{
    if (slot)
        slot->release();
    slot = nullptr;
}

const char* bitmap_name(const BitmapInfo2* entry)
{
    return entry ? entry->name : nullptr;
}

void draw_cell(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour,
               const BitmapInfo2* entry)
{
    const Source s = source_of(entry);
    // The exclusive ends become inclusive here too: a cell from 10 to 20 covers 10 to 19.
    view2d.draw_quad(int16_t(x1), int16_t(y1), int16_t(x2 - 1), int16_t(y2 - 1),
                     Layer2D::find_free_layer(), colour_of(colour), s.texture, 3, 2, 0, 0, s.sx0,
                     s.sy0, s.sx1, s.sy1, 0.0f);
}

} // namespace dialog_parts
