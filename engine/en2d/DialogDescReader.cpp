/*
 * Parses one dialog entry from text into a DialogDesc: a type name or the name of a known entry,
 * then the entry's own name, then keys with their values between braces. read drives it: read_type
 * or read_base settles the starting values, and read_property picks the reader for each key. The
 * readers share the cursor of text_, where token(0) looks at a token that skip_token then passes,
 * and token(1) takes it at once. A false from read_property ends the entry and leaves desc partly
 * filled.
 */
#include "en2d/DialogDescReader.h"

#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Word
{
    const char* word;
    uint32_t bits;
};

// High four bits of an align word, one bit a side: left 0x10, right 0x20, top 0x40, bottom 0x80.
// Joined names are sums of these, so topLeftRight is 0x70, and listing left and top gives the same
// 0x50 as topLeft.
constexpr Word attach_words[] = {
    {"default", 0x50},
    {"center", 0},
    {"left", 0x10},
    {"right", 0x20},
    {"top", 0x40},
    {"bottom", 0x80},
    {"topLeft", 0x50},
    {"top_left", 0x50},
    {"topRight", 0x60},
    {"top_right", 0x60},
    {"bottomLeft", 0x90},
    {"bottom_left", 0x90},
    {"bottomRight", 0xA0},
    {"bottom_right", 0xA0},
    {"topBottom", 0xC0},
    {"top_bottom", 0xC0},
    {"topBottomLeft", 0xD0},
    {"top_bottom_left", 0xD0},
    {"topBottomRight", 0xE0},
    {"top_bottom_right", 0xE0},
    {"leftRight", 0x30},
    {"left_right", 0x30},
    {"topLeftRight", 0x70},
    {"top_left_right", 0x70},
    {"bottomLeftRight", 0xB0},
    {"bottom_left_right", 0xB0},
    {"all", 0xF0},
};

// Low four bits of the same word, again one a side, so these never touch the attach bits. default
// is left 1 plus top 4.
constexpr Word align_words[] = {
    {"default", 5},      {"center", 0},        {"left", 1},       {"right", 2},
    {"top", 4},          {"bottom", 8},        {"topLeft", 5},    {"top_left", 5},
    {"topRight", 6},     {"top_right", 6},     {"bottomLeft", 9}, {"bottom_left", 9},
    {"bottomRight", 10}, {"bottom_right", 10},
};

// Some words cover several bits: enable is display 0x2 and detect 0x4 together, so flagDown with
// enable clears both. A word must not equal a property key, or a flag list would swallow the key
// that follows it.
constexpr Word flag_words[] = {
    {"enable", 0x6},
    {"display", 0x2},
    {"detect", 0x4},
    {"bitmapRes", 0x40},
    {"bitmap_res", 0x40},
    {"textRes", 0x80},
    {"text_res", 0x80},
    {"textureBlend", 0x100},
    {"texture_blend", 0x100},
    {"fontBlend", 0x200},
    {"font_blend", 0x200},
    {"cropChild", 0x400},
    {"crop_child", 0x400},
    {"mouse", 0x1000},
    {"mouseMove", 0x6000},
    {"mouse_move", 0x6000},
    {"mouseSize", 0x18000},
    {"mouse_size", 0x18000},
    {"keyboard", 0x20000},
    {"blockInput", 0x800},
    {"block_input", 0x800},
    {"autoResort", 0x80000},
    {"auto_resort", 0x80000},
    {"charWrap", 0x100000},
    {"char_wrap", 0x100000},
    {"wordWrap", 0x200000},
    {"word_wrap", 0x200000},
    {"TextOverflowHead", 0x400000},
    {"text_overflow_head", 0x400000},
    {"TextOverflowLifo", 0x800000},
    {"text_overflow_lifo", 0x800000},
    {"Help", 0x1000000},
    {"sound", 0x2000000},
    {"ellipsis", 0x4000000},
};

// bits changes only on a match. A null token matches nothing, so the word loops below stop at it
// just as they do at an unknown word.
template <size_t N> bool find_word(const Word (&table)[N], const char* word, uint32_t& bits)
{
    if (!word)
        return false;
    for (const Word& w : table) {
        if (Misc::text_equals_nocase(word, w.word)) {
            bits = w.bits;
            return true;
        }
    }
    return false;
}

bool is(const char* a, const char* b)
{
    return Misc::text_equals_nocase(a, b);
}

// Property keys that take one name into a slot of the record.
enum class Slot
{
    texture,
    frame,
    font
};

// state and set index the record's arrays directly, so a row must stay within 4 states for texture
// and frame, 3 for font, and 2 sets.
struct NameKey
{
    const char* key;
    Slot slot;
    int state;
    int set;
};

// The suffix 2 selects set index 1: textureHold2 fills textures[2][1]. Keys are compared whole, so
// texture does not catch texture2 and the order of the rows is free.
constexpr NameKey name_keys[] = {
    {"texture", Slot::texture, 0, 0},
    {"textureOver", Slot::texture, 1, 0},
    {"textureHold", Slot::texture, 2, 0},
    {"textureDisable", Slot::texture, 3, 0},
    {"texture2", Slot::texture, 0, 1},
    {"textureOver2", Slot::texture, 1, 1},
    {"textureHold2", Slot::texture, 2, 1},
    {"textureDisable2", Slot::texture, 3, 1},
    {"frame", Slot::frame, 0, 0},
    {"frameOver", Slot::frame, 1, 0},
    {"frameHold", Slot::frame, 2, 0},
    {"frameDisable", Slot::frame, 3, 0},
    {"frame2", Slot::frame, 0, 1},
    {"frameOver2", Slot::frame, 1, 1},
    {"frameHold2", Slot::frame, 2, 1},
    {"frameDisable2", Slot::frame, 3, 1},
    {"font", Slot::font, 0, 0},
    {"fontOver", Slot::font, 1, 0},
    {"fontHold", Slot::font, 2, 0},
    {"font2", Slot::font, 0, 1},
    {"fontOver2", Slot::font, 1, 1},
    {"fontHold2", Slot::font, 2, 1},
};

struct ColourKey
{
    const char* key;
    int state;
    int set;
};

constexpr ColourKey colour_keys[] = {
    {"fontColor", 0, 0},  {"fontColorOver", 1, 0},  {"fontColorHold", 2, 0},
    {"fontColor2", 0, 1}, {"fontColorOver2", 1, 1}, {"fontColorHold2", 2, 1},
};

// The position is the state index of ex_names. No prefix is the start of another, so a key can
// match one row at most.
constexpr const char* extra_prefixes[DialogDescExtra::state_count] = {
    "textureEx", "textureOverEx", "textureHoldEx", "textureDisableEx",
    "frameEx",   "frameOverEx",   "frameHoldEx",   "frameDisableEx",
};

// The set (0..7) a key's tail names: none means set 1, else one digit 1..8.
bool extra_set(const char* tail, int& set)
{
    // textureEx and textureEx1 both give set 0 and textureEx8 gives 7; textureEx9 and textureEx12
    // are refused.
    if (!*tail) {
        set = 0;
        return true;
    }
    if (tail[0] >= '1' && tail[0] <= '8' && !tail[1]) {
        set = tail[0] - '1';
        return true;
    }
    return false;
}

// The key's tail after a prefix matched without regard to case, or null.
const char* after_prefix(const char* key, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    // Checked first so that the loop does not read past the end of a short key.
    if (std::strlen(key) < n)
        return nullptr;
    for (size_t i = 0; i < n; ++i) {
        if (Misc::lower_char(key[i]) != Misc::lower_char(prefix[i]))
            return nullptr;
    }
    return key + n;
}

} // namespace

bool DialogDescReader::attach_bits(const char* word, uint32_t& bits)
{
    return find_word(attach_words, word, bits);
}

bool DialogDescReader::align_bits(const char* word, uint32_t& bits)
{
    return find_word(align_words, word, bits);
}

bool DialogDescReader::flag_bits(const char* word, uint32_t& bits)
{
    return find_word(flag_words, word, bits);
}

void DialogDescReader::skip_comments()
{
    const char* t;
    // Loops because comment lines can follow one another. The first character decides, so no space
    // is needed after the #.
    while (text_.peek_token(&t) && t[0] == '#') {
        text_.skip_token();
        // The cursor now stands on the comment's line; the rest of it goes.
        if (!text_.next_line())
            return;
    }
}

// Passes the token only when it is a known type; on false it stays in place for read_base to try
// as an entry name.
bool DialogDescReader::read_type(DialogDesc& desc)
{
    const int32_t kind = DialogDesc::kind_of(text_.token(0));
    if (!kind)
        return false;
    text_.skip_token();
    desc.kind = kind;
    return true;
}

// Takes over every field of the base entry in place of the defaults, with separate copies of its
// child list and extra. Later keys work on those values: flagUp adds to the base's flags and child
// appends to its children. The base must already be found in sets_ when this entry is read.
bool DialogDescReader::read_base(DialogDesc& desc)
{
    DialogDesc* base = nullptr;
    if (!sets_.find_desc(text_.token(0), base))
        return false;
    text_.skip_token();
    desc.copy(*base);
    return true;
}

bool DialogDescReader::read_children(DialogDesc& desc)
{
    if (!text_.expect("{"))
        return false;
    for (;;) {
        const char* t = text_.token(1);
        if (!t)
            return false;
        if (is(t, "}"))
            return true;
        // The count includes children inherited from a base or added by an earlier child block,
        // since add_child appends.
        if (desc.child_count >= max_children)
            return false;
        desc.add_child(sets_.intern(t));
    }
}

bool DialogDescReader::read_extra(DialogDesc& desc)
{
    // An extra inherited from a base is filled further, not replaced, and an empty block still
    // creates the record.
    DialogDescExtra& extra = desc.make_extra();
    if (!text_.expect("{"))
        return false;
    for (;;) {
        const char* t = text_.token(1);
        if (!t)
            return false;
        if (is(t, "}"))
            return true;
        // The token buffer is reused by the next read: keep the key.
        char key[Filetxt::token_size + 1];
        std::snprintf(key, sizeof key, "%s", t);
        int set = 0;
        bool matched = false;
        for (int state = 0; state < DialogDescExtra::state_count && !matched; ++state) {
            // textureOverEx3 fails on the first prefix, matches the second with the tail 3, and so
            // fills ex_names[1][2].
            const char* tail = after_prefix(key, extra_prefixes[state]);
            if (tail && extra_set(tail, set)) {
                if (!read_name(extra.ex_names[state][set]))
                    return false;
                matched = true;
            }
        }
        if (matched)
            continue;
        const char* tail = after_prefix(key, "borderEx");
        if (!tail || !extra_set(tail, set))
            return false;
        DialogDescExtra::Border& b = extra.ex_borders[set];
        if (!read_border(b.left, b.top, b.right, b.bottom))
            return false;
    }
}

// Replaces the attach half and keeps the align half. From the default 0x55, attach left right goes
// through 0x05 and 0x15 to 0x35. The first word outside the table stays unread as the next key;
// center, being 0, leaves the half cleared.
void DialogDescReader::read_attach(uint32_t& word)
{
    word &= ~0xF0u;
    uint32_t bits = 0;
    while (attach_bits(text_.token(0), bits)) {
        text_.skip_token();
        word |= bits;
    }
}

void DialogDescReader::read_align(uint32_t& word)
{
    word &= ~0x0Fu;
    uint32_t bits = 0;
    while (align_bits(text_.token(0), bits)) {
        text_.skip_token();
        word |= bits;
    }
}

// Without a known word the result is 0, so flagUp and flagDown then change nothing.
uint32_t DialogDescReader::read_flag_words()
{
    uint32_t word = 0, bits = 0;
    while (flag_bits(text_.token(0), bits)) {
        text_.skip_token();
        word |= bits;
    }
    return word;
}

void DialogDescReader::read_flag_up(uint32_t& flags)
{
    flags |= read_flag_words();
}

void DialogDescReader::read_flag_down(uint32_t& flags)
{
    // From default_flags 0x062002F6, flagDown wordWrap clears 0x200000 and leaves 0x060002F6.
    flags &= ~read_flag_words();
}

bool DialogDescReader::read_name(const char*& name)
{
    const char* t = text_.token(1);
    if (!t)
        return false;
    // The token's buffer is reused by the next read, so the record keeps the pooled pointer and
    // not t.
    name = sets_.intern(t);
    return true;
}

bool DialogDescReader::read_text(const char*& text)
{
    const char* t = text_.token(1);
    if (!t)
        return false;
    text = sets_.add_unnamed_text(t, int32_t(std::strlen(t)));
    return true;
}

bool DialogDescReader::read_int(int32_t& v)
{
    const char* t = text_.token(1);
    if (!t)
        return false;
    // Reads 64 bits and keeps the low 32, so read_uint gets 0xFFFFFFFF from 4294967295 as well as
    // from -1, which is also the default lineLimit. Text that does not start with a number reads
    // as 0 and is no error; only a missing token is.
    v = int32_t(std::strtoll(t, nullptr, 10));
    return true;
}

bool DialogDescReader::read_uint(uint32_t& v)
{
    int32_t n = 0;
    if (!read_int(n))
        return false;
    v = uint32_t(n);
    return true;
}

bool DialogDescReader::read_short(int16_t& v)
{
    int32_t n = 0;
    if (!read_int(n))
        return false;
    // Keeps the low 16 bits: 40000 becomes -25536, so border values have to lie within -32768 to
    // 32767.
    v = int16_t(n);
    return true;
}

bool DialogDescReader::read_float(float& v)
{
    const char* t = text_.token(1);
    if (!t)
        return false;
    v = float(std::strtod(t, nullptr));
    return true;
}

bool DialogDescReader::read_colour(uint32_t& colour)
{
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
        int32_t b = 0;
        if (!read_int(b))
            return false;
        // The first value lands in the lowest byte: 255 0 0 128 gives 0x800000FF. Only the low 8
        // bits of a value count, so 256 acts as 0.
        word |= (uint32_t(b) & 0xFF) << (8 * i);
    }
    // Stored once all four values are read; a list cut short leaves the old colour.
    colour = word;
    return true;
}

bool DialogDescReader::read_pair(int32_t& x, int32_t& y)
{
    // && evaluates left to right and stops at the first missing token, so values are taken in text
    // order and x may already be changed when the call fails.
    return read_int(x) && read_int(y);
}

bool DialogDescReader::read_vector(float (&v)[3])
{
    return read_float(v[0]) && read_float(v[1]) && read_float(v[2]);
}

bool DialogDescReader::read_border(int16_t& left, int16_t& top, int16_t& right, int16_t& bottom)
{
    return read_short(left) && read_short(top) && read_short(right) && read_short(bottom);
}

// False means an unknown key or a missing or malformed value. key must not point into the token
// buffer, since the value readers reuse it.
bool DialogDescReader::read_property(const char* key, DialogDesc& d)
{
    for (const NameKey& k : name_keys) {
        if (!is(key, k.key))
            continue;
        switch (k.slot) {
        case Slot::texture:
            return read_name(d.textures[k.state][k.set]);
        case Slot::frame:
            return read_name(d.frames[k.state][k.set]);
        case Slot::font:
            return read_name(d.fonts[k.state][k.set]);
        }
    }
    for (const ColourKey& k : colour_keys) {
        if (is(key, k.key))
            return read_colour(d.fontColors[k.state][k.set]);
    }
    if (is(key, "child"))
        return read_children(d);
    if (is(key, "extra"))
        return read_extra(d);
    // Word lists cannot fail: an empty one is accepted, and the word that ends it is read as the
    // next key.
    if (is(key, "flagUp")) {
        read_flag_up(d.flags);
        return true;
    }
    if (is(key, "flagDown")) {
        read_flag_down(d.flags);
        return true;
    }
    // attach and align fill separate halves of one word, so either may come first; attach2 and
    // align2 do the same in align2.
    if (is(key, "attach")) {
        read_attach(d.align);
        return true;
    }
    if (is(key, "align")) {
        read_align(d.align);
        return true;
    }
    if (is(key, "attach2")) {
        read_attach(d.align2);
        return true;
    }
    if (is(key, "align2")) {
        read_align(d.align2);
        return true;
    }
    if (is(key, "offset"))
        return read_pair(d.offset.x, d.offset.y);
    if (is(key, "size"))
        return read_pair(d.size.x, d.size.y);
    if (is(key, "border"))
        return read_border(d.border.left, d.border.top, d.border.right, d.border.bottom);
    if (is(key, "offset2"))
        return read_pair(d.offset2.x, d.offset2.y);
    if (is(key, "size2"))
        return read_pair(d.size2.x, d.size2.y);
    if (is(key, "border2"))
        return read_border(d.border2.left, d.border2.top, d.border2.right, d.border2.bottom);
    if (is(key, "spacing"))
        return read_pair(d.spacing.x, d.spacing.y);
    if (is(key, "activeTextureSet"))
        return read_uint(d.activeTextureSet);
    if (is(key, "activeFontSet"))
        return read_uint(d.activeFontSet);
    if (is(key, "text"))
        return read_text(d.text);
    if (is(key, "textGroup"))
        return read_name(d.textGroup);
    if (is(key, "textLabel"))
        return read_name(d.textLabel);
    if (is(key, "lineLimit"))
        return read_uint(d.lineLimit);
    if (is(key, "byteLimit"))
        return read_uint(d.byteLimit);
    if (is(key, "helptextGroup"))
        return read_name(d.helptextGroup);
    if (is(key, "helpTextTitleLabel"))
        return read_name(d.helpTextTitleLabel);
    if (is(key, "helpTextDescLabel"))
        return read_name(d.helpTextDescLabel);
    if (is(key, "helpDisabledTextTitleLabel"))
        return read_name(d.helpDisabledTextTitleLabel);
    if (is(key, "helpDisabledTextDescLabel"))
        return read_name(d.helpDisabledTextDescLabel);
    if (is(key, "actorModel"))
        return read_name(d.actorModel);
    if (is(key, "actorAnim"))
        return read_name(d.actorAnim);
    if (is(key, "actorPos"))
        return read_vector(d.actorPos);
    if (is(key, "actorDir"))
        return read_vector(d.actorDir);
    if (is(key, "actorScale"))
        return read_float(d.actorScale);
    if (is(key, "soundGroup"))
        return read_name(d.soundGroup);
    return false;
}

bool DialogDescReader::read(DialogDesc& desc)
{
    desc.init_defaults();
    skip_comments();
    // Types are tried first, so an entry that bears a type's name cannot serve as a base.
    if (!read_type(desc) && !read_base(desc))
        return false;
    skip_comments();
    // Replaces the name that read_base copied along with the other fields.
    if (!read_name(desc.name) || !desc.name)
        return false;
    skip_comments();
    if (!text_.expect("{"))
        return false;
    for (;;) {
        skip_comments();
        const char* t = text_.token(1);
        if (!t)
            return false;
        if (is(t, "}"))
            return true;
        char key[Filetxt::token_size + 1];
        // Copied because reading the value overwrites the token that t points to.
        std::snprintf(key, sizeof key, "%s", t);
        if (!read_property(key, desc))
            return false;
    }
}
