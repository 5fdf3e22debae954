/*
 * Draws one line, textured or plain, whose end points are kept as fractions and turned into pixels
 * at draw time, so the line follows the rectangle when it moves or changes size. Of this class's
 * own fields only the bitmap travels through the description; colour, points and width come from
 * the setters.
 */
#include "dialog/DialogLine.h"

#include "dialog/DialogParts.h"
#include "en2d/DialogDesc.h"
#include "en2d/Layer2D.h"
#include "en2d/View2D.h"

DialogLine::DialogLine()
{
    kind = kind_line;
}

DialogLine::~DialogLine()
{
    DialogLine::reset();
}

void DialogLine::reset()
{
    DialogObject::reset();
    dialog_parts::drop_bitmap(line_bitmap);
}

void DialogLine::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    // get_desc writes to this same texture entry, so the two must keep the same indexes.
    set_bitmap(desc.textures[0][1], (flags & flag_bitmap_res) != 0);
}

void DialogLine::get_desc(DialogDesc& desc) const
{
    DialogObject::get_desc(desc);
    desc.textures[0][1] = dialog_parts::bitmap_name(line_bitmap);
}

void DialogLine::set_bitmap(const char* bitmap_name, bool table_only)
{
    dialog_parts::take_bitmap(line_bitmap, bitmap_name, table_only);
}

void DialogLine::set_color(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    line_colour = dialog_parts::word_of(b0, b1, b2, b3);
}

void DialogLine::set_points(float x0, float y0, float x1, float y1)
{
    points[0][0] = x0;
    points[0][1] = y0;
    points[1][0] = x1;
    points[1][1] = y1;
}

void DialogLine::set_point(int index, float x, float y)
{
    if (index < 0 || index > 1)
        return;
    points[index][0] = x;
    points[index][1] = y;
}

void DialogLine::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    const float w = float(rect.x2 - rect.x1), h = float(rect.y2 - rect.y1);
    const dialog_parts::Source src = dialog_parts::source_of(line_bitmap);
    // A rectangle from 100 to 300 with a start fraction of 0.25 puts the start at 150; 1.5 would
    // put it at 400, outside the rectangle.
    view2d.draw_thick_line(float(rect.x1) + w * points[0][0], float(rect.y1) + h * points[0][1],
                           float(rect.x1) + w * points[1][0], float(rect.y1) + h * points[1][1],
                           line_width, Layer2D::find_free_layer(),
                           dialog_parts::colour_of(line_colour), src.texture, 3, 2, 0, 0, src.sx0,
                           src.sy0, src.sx1, src.sy1);
}
