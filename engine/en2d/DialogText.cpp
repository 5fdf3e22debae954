/*
 * Turns descriptions, setter calls and input events into operations on one TextBlock, which holds
 * the text and its cursor. Mouse positions are shifted into the block's coordinates, which
 * relayout ties to the object's rectangle; keys and typed text reach the block only while the
 * keyboard is active and go to the base handler otherwise. Fonts, colours and active_set are kept
 * here and pushed into the block by apply_active_set, so a setter that changes them has to call
 * it. flag_text_res and text_entry record where the text came from, which lets get_desc give back
 * section and key.
 */
#include "en2d/DialogText.h"

#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "en2d/Font2D.h"
#include "en2d/Layer2D.h"
#include "ilib/Misc.h"

namespace {

constexpr uint32_t mod_shift = KeyState::shift_held;
constexpr uint32_t mod_insert = KeyState::insert_on;

// Windows virtual-key codes, matched against the event's vkey.
enum Key : uint8_t
{
    key_back = 8,
    key_end = 35,
    key_home = 36,
    key_left = 37,
    key_up = 38,
    key_right = 39,
    key_down = 40,
    key_delete = 46,
};

} // namespace

DialogText::DialogText()
{
    kind = kind_text;
    DialogText::reset();
}

DialogText::~DialogText()
{
    DialogText::reset();
}

void DialogText::reset()
{
    DialogObject::reset();
    active_set = 0;
    colours[0] = colours[1] = 0xFF000000;
    // Font entries and the text entry are borrowed from dialog_res_sets, so the pointers are
    // dropped here, not freed.
    fonts[0] = fonts[1] = nullptr;
    text_entry = nullptr;
    block.reset();
}

// A description may store any set number; anything above 1 shows set 1.
void DialogText::apply_active_set()
{
    // A 5 stored by set_desc shows set 1 yet stays 5 for get_desc; set_active_set stores the
    // clamped 1 instead.
    const uint32_t set = active_set > 1 ? 1 : active_set;
    block.set_font(fonts[set], colours[set]);
}

void DialogText::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    for (uint32_t set = 0; set < 2; ++set) {
        set_colour_at(set, desc.fontColors[0][set]);
        set_font_name(set, desc.fonts[0][set]);
    }
    // Stored as given: the style stays that of the set active before, until
    // a setter applies the new one.
    active_set = desc.activeFontSet;
    if (desc.flags & flag_text_res)
        set_text_res(desc.textGroup, desc.textLabel);
    else
        set_text(desc.text);
    block.set_line_limit(desc.lineLimit);
    block.set_byte_limit(desc.byteLimit);
    block.set_flags(desc.flags);
    block.set_align(desc.align2);
    block.set_spacing(desc.spacing.x, desc.spacing.y);
}

void DialogText::get_desc(DialogDesc& desc) const
{
    DialogObject::get_desc(desc);
    desc.activeFontSet = active_set;
    for (uint32_t set = 0; set < 2; ++set) {
        desc.fontColors[0][set] = colours[set];
        desc.fonts[0][set] = font_name(set);
    }
    // The flag can be on without an entry; section and key are then both given as null.
    if (flags & flag_text_res) {
        desc.textGroup = text_entry ? text_entry->section : nullptr;
        desc.textLabel = text_entry ? text_entry->key : nullptr;
    }
    desc.lineLimit = block.line_limit();
    desc.byteLimit = block.byte_limit();
    desc.align2 = block.align();
    const TextBlockPoint s = block.spacing();
    desc.spacing.x = s.x;
    desc.spacing.y = s.y;
}

void DialogText::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    block.draw(Layer2D::find_free_layer(), is_keyboard_active(), has_flags(flag_focus));
}

bool DialogText::on_mouse_move(const KeyStateEvent& e)
{
    const bool result = DialogObject::on_mouse_move(e);
    // An event with dx and dy both 0 leaves the cursor where the press put it.
    if ((e.dx != 0 || e.dy != 0) && is_keyboard_active() && is_left_held()) {
        const TextBlockPoint p = box_point(e);
        block.move_cursor_at(p.x, p.y);
    }
    return result;
}

bool DialogText::on_mouse_down(const KeyStateEvent& e)
{
    const bool result = DialogObject::on_mouse_down(e);
    if (!is_keyboard_active())
        return result;
    // Tested before the single press: anchor at 0 and cursor at char_count select the whole text.
    if (left_double_press()) {
        block.move_anchor(0);
        block.move_cursor(block.char_count());
    } else if (is_left_pressed()) {
        const TextBlockPoint p = box_point(e);
        // With the rectangle's corner at (10, 30), a press at (25, 40) arrives as (15, 10).
        // Holding Shift passes false, so the anchor is not collapsed onto the cursor.
        block.set_cursor_at(p.x, p.y, (e.state & mod_shift) == 0);
    }
    return result;
}

bool DialogText::on_key_down(const KeyStateEvent& e)
{
    if (!is_keyboard_active())
        return DialogObject::on_key_down(e);
    // An active field consumes every key, also those the switch ignores; the base handler sees
    // none of them.
    const bool collapse = (e.state & mod_shift) == 0;
    const uint32_t at = block.cursor();
    switch (e.vkey) {
    case key_back:
        block.delete_before(1);
        break;
    case key_end:
        // The extreme x on the cursor's own y stands for the line's end; Home does the same on the
        // other side.
        block.set_cursor_at(32767, block.cursor_point().y, collapse);
        break;
    case key_home:
        block.set_cursor_at(-32768, block.cursor_point().y, collapse);
        break;
    case key_left:
        // The index is unsigned, so 0 - 1 would wrap to 4294967295 without this test.
        block.set_cursor(at > 0 ? at - 1 : 0, collapse);
        break;
    case key_up: {
        const TextBlockPoint p = block.cursor_point();
        // Vertical moves aim just outside the current line: at y 32 with line height 16, Up asks
        // for 31 and Down for 32 + 16 + 1 = 49.
        block.set_cursor_at(p.x, p.y - 1, collapse);
        break;
    }
    case key_right:
        block.set_cursor(at < block.char_count() ? at + 1 : block.char_count(), collapse);
        break;
    case key_down: {
        const TextBlockPoint p = block.cursor_point();
        block.set_cursor_at(p.x, p.y + block.line_height() + 1, collapse);
        break;
    }
    case key_delete:
        block.delete_after(1);
        break;
    default:
        break;
    }
    return true;
}

bool DialogText::on_key_up(const KeyStateEvent& e)
{
    const bool result = DialogObject::on_key_up(e);
    return result || is_keyboard_active();
}

bool DialogText::on_char(const KeyStateEvent& e)
{
    if (!is_keyboard_active())
        return DialogObject::on_char(e);
    const char* t = e.text;
    if (!t)
        return true;
    // Enter adds nothing to a one-line field.
    if (block.line_limit() == 1)
        while (*t == 13 || *t == 10)
            ++t;
    // Overwriting needs both a text event and the insert state; anything else inserts.
    if (e.kind == KeyState::ev_text && (e.state & mod_insert))
        block.overwrite(t);
    else
        block.insert(t);
    return true;
}

void DialogText::on_flags_changed(uint32_t)
{
    block.set_flags(flags);
}

void DialogText::relayout()
{
    DialogObject::relayout();
    block.set_rect(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1);
}

void DialogText::set_text(const char* text)
{
    // Flag and entry are dropped together, or get_desc would report a resource key for a literal
    // text.
    clear_flags(flag_text_res);
    text_entry = nullptr;
    block.set_text(text);
}

void DialogText::set_text_res(const char* section, const char* key)
{
    set_flags_on(flag_text_res);
    dialog_res_sets.texts.find(section, key, text_entry);
    block.set_text(text_entry ? text_entry->text : nullptr);
}

void DialogText::set_int(int32_t value, int style)
{
    set_text(Misc::int_to_text(value, style));
}

void DialogText::set_money(float value, int style)
{
    set_text(Misc::money_to_text(double(value), style));
}

void DialogText::set_active_set(uint32_t n)
{
    active_set = n > 1 ? 1 : n;
    apply_active_set();
}

void DialogText::set_colour_at(uint32_t set, uint32_t colour)
{
    if (set > 1)
        return;
    colours[set] = colour;
    apply_active_set();
}

void DialogText::set_colour(uint32_t colour)
{
    set_colour_at(0, colour);
    apply_active_set();
}

void DialogText::set_font_name(uint32_t set, const char* font_name)
{
    if (set > 1)
        return;
    // Stays null when no name is given, which leaves the set without a font.
    DialogFontEntry* entry = nullptr;
    if (font_name)
        dialog_res_sets.find_font(font_name, entry);
    fonts[set] = entry;
    apply_active_set();
}

const char* DialogText::font_name(uint32_t set) const
{
    return set < 2 && fonts[set] ? fonts[set]->get_name() : nullptr;
}
