// The dialog object's record, flags, geometry and relayout; the mouse events
// are in DialogObject_mouse.cpp, images, help texts and sound in
// DialogObject_images.cpp.
#include "en2d/DialogObject.h"

#include "en/services/Ui2dServices.h"
#include "en2d/DialogDesc.h"

namespace {

// Reads the low half as a signed number, so 0xFFFB comes back as -5 and a point left of the origin
// survives being packed.
int16_t point_x(uint32_t p)
{
    return static_cast<int16_t>(p & 0xFFFF);
}

int16_t point_y(uint32_t p)
{
    return static_cast<int16_t>(p >> 16);
}

// Masking x keeps the sign bits of a negative x out of the y half: pack(-5, 3) is 0x0003FFFB,
// which point_x and point_y split into -5 and 3 again.
uint32_t pack(int32_t x, int32_t y)
{
    return (uint32_t(x) & 0xFFFF) | (uint32_t(y) << 16);
}

// One axis of the relayout: the attach point in the anchor, the offset,
// then the extent from the attach point. Sums are taken wide and end in
// 16 bits, so description numbers of any size only wrap.
void lay_axis(uint32_t align, uint32_t attach_lo, uint32_t attach_hi, uint32_t grow_pos,
              uint32_t grow_neg, int32_t a1, int32_t a2, int32_t off, int32_t w, int16_t& o1,
              int16_t& o2)
{
    int64_t v1, v2;
    // With both attach bits the two edges follow their own anchor edges, and the extent is added
    // on top of that span: anchor 0..100, offset 10 and w 20 with grow_pos give 10..130.
    if ((align & attach_lo) && (align & attach_hi)) {
        v1 = a1;
        v2 = a2;
    } else if (align & attach_lo) {
        v1 = v2 = a1;
    } else if (align & attach_hi) {
        v1 = v2 = a2;
    } else {
        // With neither bit both edges start at the anchor's middle. The inputs come from 16-bit
        // fields, so this sum cannot overflow an int32_t.
        v1 = v2 = (a1 + a2) / 2;
    }
    v1 += off;
    v2 += off;
    // When both grow bits are set, the positive direction wins.
    if (align & grow_pos) {
        v2 += w;
    } else if (align & grow_neg) {
        v1 -= w;
    } else {
        v1 -= w / 2;
        // The second half is taken as w - w / 2 so that an odd extent keeps its full length: w 5
        // puts 2 before the attach point and 3 after it.
        v2 += int64_t(w) - w / 2;
    }
    o1 = static_cast<int16_t>(v1);
    o2 = static_cast<int16_t>(v2);
}

} // namespace

// A virtual call made here reaches the base's own reset, not an override, so a derived kind has to
// set up its own fields.
DialogObject::DialogObject()
{
    reset();
}

uint32_t DialogObject::help_serial_ = 0;

// Unmarking must happen before the memory goes, or the list of marked objects would keep a pointer
// to a dead one. The help count moves because a remembered help target may be this object.
DialogObject::~DialogObject()
{
    note_help_change();
    unmark_events();
    free_owned();
}

void DialogObject::create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right)
{
    // The default goes in before set_desc, which replaces it only when flag_sound is set and the
    // description names a group.
    sound_group = default_sound_group;
    set_desc(desc);
    anchor = {point_x(top_left), point_y(top_left), point_x(bottom_right), point_y(bottom_right)};
    // set_desc placed the images in the old rectangle; this computes the new one from the anchor
    // and places them again.
    relayout();
    // set_desc stores the flag word directly without calling the hook, so every bit is reported as
    // changed once the geometry is ready.
    on_flags_changed(0xFFFFFFFF);
}

void DialogObject::reset()
{
    name = nullptr;
    id = parent_id = child_slot = 0;
    flags = default_flags;
    zones = 0;
    note_help_change();
    for (int b = 0; b < 3; ++b)
        buttons[b] = press_time[b] = 0;
    // 0x55 is 0x10 | 0x40 | 0x1 | 0x4: attached to the anchor's left and top edges, growing right
    // and down.
    align = 0x55;
    rect = {};
    anchor = {};
    offset[0] = offset[1] = 0;
    size[0] = size[1] = 0;
    for (int16_t& v : border)
        v = 0;
    texture_set = 0;
    free_owned();
}

// Loads the record without laying it out. The caller runs relayout afterwards, as create does, for
// the new offset, size and border to take effect.
void DialogObject::set_desc(const DialogDesc& desc)
{
    name = desc.name;
    // The flags must be stored before the images, because the by-name loaders read flag_bitmap_res
    // from them.
    flags = desc.flags;
    note_help_change();
    align = desc.align;
    offset[0] = desc.offset.x;
    offset[1] = desc.offset.y;
    size[0] = desc.size.x;
    size[1] = desc.size.y;
    border[0] = desc.border.left;
    border[1] = desc.border.top;
    border[2] = desc.border.right;
    border[3] = desc.border.bottom;
    set_active_texture_set(desc.activeTextureSet);
    for (uint32_t set = 0; set < 2; ++set) {
        set_state_textures(set, desc.textures[0][set], desc.textures[1][set], desc.textures[2][set],
                           desc.textures[3][set]);
        set_state_frames(set, desc.frames[0][set], desc.frames[1][set], desc.frames[2][set],
                         desc.frames[3][set]);
    }
    // set_help_text turns flag_help on by itself, so without this test every described object
    // would become a help object.
    if (flags & flag_help) {
        set_text_res(desc.helptextGroup, desc.helpTextTitleLabel);
        set_text_res2(desc.helptextGroup, desc.helpTextDescLabel);
        set_text_res3(desc.helptextGroup, desc.helpDisabledTextTitleLabel);
        set_text_res4(desc.helptextGroup, desc.helpDisabledTextDescLabel);
    }
    if ((flags & flag_sound) && desc.soundGroup && desc.soundGroup[0])
        sound_group = desc.soundGroup;
}

// Names are handed out as pointers, not copies. An image given directly as a texture has no entry
// and reads back as a null name.
void DialogObject::get_desc(DialogDesc& desc) const
{
    desc.kind = kind;
    desc.name = name;
    desc.flags = flags;
    desc.align = align;
    desc.offset = {offset[0], offset[1]};
    desc.size = {size[0], size[1]};
    desc.border = {border[0], border[1], border[2], border[3]};
    desc.activeTextureSet = texture_set;
    for (uint32_t set = 0; set < 2; ++set) {
        const char* names[4];
        get_state_images(set, names);
        for (int s = 0; s < 4; ++s)
            desc.textures[s][set] = names[s];
        get_state_frames(set, names);
        for (int s = 0; s < 4; ++s)
            desc.frames[s][set] = names[s];
    }
    if (flags & flag_help) {
        // The group is taken from the first two entries, the second winning when both exist; with
        // neither, the caller's helptextGroup stays as it was.
        const TextCollection::Entry* const* e = help_entries;
        if (e[0])
            desc.helptextGroup = e[0]->section;
        desc.helpTextTitleLabel = e[0] ? e[0]->key : nullptr;
        if (e[1])
            desc.helptextGroup = e[1]->section;
        desc.helpTextDescLabel = e[1] ? e[1]->key : nullptr;
        desc.helpDisabledTextTitleLabel = e[2] ? e[2]->key : nullptr;
        desc.helpDisabledTextDescLabel = e[3] ? e[3]->key : nullptr;
    }
}

bool DialogObject::wants_keyboard() const
{
    return (flags & flag_keyboard) != 0;
}

// The base does nothing with wheel, key and character events. It answers true only when the object
// and its parent are enabled and flag_block_input is set.
bool DialogObject::on_wheel(const KeyStateEvent&)
{
    return blocks_input();
}

bool DialogObject::on_key_down(const KeyStateEvent&)
{
    return blocks_input();
}

bool DialogObject::on_key_up(const KeyStateEvent&)
{
    return blocks_input();
}

bool DialogObject::on_char(const KeyStateEvent&)
{
    return blocks_input();
}

void DialogObject::clear_zones()
{
    set_zones(0);
}

void DialogObject::set_zones(uint32_t z)
{
    // Only a difference in the low four bits counts: 0x1 to 0x3 moves the serial, 0x1 to 0x11 does
    // not.
    if ((z ^ zones) & 0xF)
        note_help_change();
    zones = z;
}

void DialogObject::set_focus()
{
    set_flags_on(flag_focus);
}

void DialogObject::clear_focus()
{
    clear_flags(flag_focus);
}

// Zero means no target. An object that blocks input answers with its id even when it has no help
// of its own.
uint32_t DialogObject::help_target()
{
    if (is_shown() && (flags & (flag_block_input | flag_help)) != 0 && mouse_over())
        return id;
    return 0;
}

void DialogObject::on_options_changed(uint32_t) {}

bool DialogObject::contains_point(int32_t x, int32_t y) const
{
    // The far edges are excluded, so 10..20 holds 10 and 19 but not 20. Neighbours sharing an edge
    // never both claim a point, and an empty rectangle holds none.
    return rect.x1 <= x && x < rect.x2 && rect.y1 <= y && y < rect.y2;
}

void DialogObject::on_flags_changed(uint32_t) {}

void DialogObject::relayout()
{
    // With align 0x55, anchor 100..300, offset 10 and size 50, x runs from 110 to 160. The y axis
    // uses the same rules with its own four bits.
    lay_axis(align, 0x10, 0x20, 0x1, 0x2, anchor.x1, anchor.x2, offset[0], size[0], rect.x1,
             rect.x2);
    lay_axis(align, 0x40, 0x80, 0x4, 0x8, anchor.y1, anchor.y2, offset[1], size[1], rect.y1,
             rect.y2);
    // Images of all states and both sets are placed, not just those showing, so a change of state
    // or set needs no new layout.
    for (int state = 0; state < 4; ++state) {
        for (int set = 0; set < 2; ++set) {
            if (images[state][set])
                place_image(*images[state][set]);
            if (frames[state][set])
                place_frame(*frames[state][set]);
        }
    }
}

void DialogObject::set_ids(uint32_t new_id, uint32_t parent, uint32_t slot)
{
    id = new_id;
    parent_id = parent;
    child_slot = slot;
}

void DialogObject::set_parent(uint32_t parent, uint32_t slot)
{
    parent_id = parent;
    child_slot = slot;
}

void DialogObject::bring_to_front()
{
    ui2d_services().dialog_bring_to_front(id);
}

void DialogObject::set_flags(uint32_t bits, bool on)
{
    if (on)
        set_flags_on(bits);
    else
        clear_flags(bits);
}

void DialogObject::set_flags_on(uint32_t bits)
{
    // Returns early only when all the bits are on already. Otherwise the hook gets the whole
    // request: adding 0x6 to a word holding 0x2 reports 0x6, not 0x4.
    if ((flags & bits) == bits)
        return;
    if (~flags & bits & help_bits)
        note_help_change();
    flags |= bits;
    // The hook runs after the word is stored, so an override sees the new flags.
    on_flags_changed(bits);
}

void DialogObject::clear_flags(uint32_t bits)
{
    // Clearing stops early only when none of the bits is on; as in set_flags_on, the hook then
    // gets all the requested bits.
    if ((flags & bits) == 0)
        return;
    if (flags & bits & help_bits)
        note_help_change();
    flags &= ~bits;
    on_flags_changed(bits);
}

void DialogObject::set_shown_enabled(bool on)
{
    // Two separate changes, so on_flags_changed can run twice, where show and hide pass both bits
    // in one call.
    set_shown_flag(on);
    set_enabled_flag(on);
}

void DialogObject::set_options(uint32_t bits, bool on)
{
    if (on)
        set_options_on(bits);
    else
        clear_options(bits);
}

void DialogObject::set_options_on(uint32_t bits)
{
    // Follows the flag rules, but leaves the help serial alone, since help_target reads no option
    // bits.
    if ((options & bits) == bits)
        return;
    options |= bits;
    on_options_changed(bits);
}

void DialogObject::clear_options(uint32_t bits)
{
    if ((options & bits) == 0)
        return;
    options &= ~bits;
    on_options_changed(bits);
}

void DialogObject::set_geometry(uint32_t new_align, uint32_t top_left, uint32_t bottom_right,
                                int32_t x, int32_t y, int32_t w, int32_t h, uint32_t left_top,
                                uint32_t right_bottom)
{
    // All fields are stored before the one relayout, so no image is placed from a mix of old and
    // new geometry.
    align = new_align;
    anchor = {point_x(top_left), point_y(top_left), point_x(bottom_right), point_y(bottom_right)};
    offset[0] = x;
    offset[1] = y;
    size[0] = w;
    size[1] = h;
    border[0] = point_x(left_top);
    border[1] = point_y(left_top);
    border[2] = point_x(right_bottom);
    border[3] = point_y(right_bottom);
    relayout();
}

void DialogObject::set_align(uint32_t word)
{
    align = word;
    relayout();
}

void DialogObject::set_anchor(uint32_t top_left, uint32_t bottom_right)
{
    anchor = {point_x(top_left), point_y(top_left), point_x(bottom_right), point_y(bottom_right)};
    relayout();
}

void DialogObject::get_anchor(uint32_t& top_left, uint32_t& bottom_right) const
{
    top_left = pack(anchor.x1, anchor.y1);
    bottom_right = pack(anchor.x2, anchor.y2);
}

void DialogObject::set_position(int32_t x, int32_t y)
{
    offset[0] = x;
    offset[1] = y;
    relayout();
}

void DialogObject::get_position(int32_t& x, int32_t& y) const
{
    x = offset[0];
    y = offset[1];
}

void DialogObject::set_size(int32_t w, int32_t h)
{
    size[0] = w;
    size[1] = h;
    relayout();
}

void DialogObject::get_size(int32_t& w, int32_t& h) const
{
    w = size[0];
    h = size[1];
}

void DialogObject::set_border(uint32_t left_top, uint32_t right_bottom)
{
    border[0] = point_x(left_top);
    border[1] = point_y(left_top);
    border[2] = point_x(right_bottom);
    border[3] = point_y(right_bottom);
    // The border does not move the rectangle; the layout is rerun because frames cut their nine
    // pieces by it.
    relayout();
}

void DialogObject::get_border(uint32_t& left_top, uint32_t& right_bottom) const
{
    left_top = pack(border[0], border[1]);
    right_bottom = pack(border[2], border[3]);
}

void DialogObject::get_screen_rect(uint32_t& top_left, uint32_t& bottom_right) const
{
    // This is the result of the last relayout, with the right and bottom edges exclusive.
    top_left = pack(rect.x1, rect.y1);
    bottom_right = pack(rect.x2, rect.y2);
}

bool DialogObject::root_left_held()
{
    return ui2d_services().dialog_root_left_held();
}
