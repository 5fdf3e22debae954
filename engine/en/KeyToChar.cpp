/*
 * Keeps one table row per scan code, filled once by the Layout constructor and only read
 * afterwards. key_to_char first tests the modifiers against the flags, then picks a character from
 * the row, then compares it with the wanted one. key_matches_name sends a one-character text down
 * that path and compares a longer text with key_name. Scan codes outside 0 to 255 use an all-zero
 * row and so yield no character.
 */
#include "en/KeyToChar.h"

#include <cstring>
#include <initializer_list>

namespace {

// A letter is recognised by plain and upper being different, so a key that Caps Lock must not
// change needs the same value in both. An altgr of 0 means that the key has no AltGr character.
struct KeyRow
{
    uint16_t plain, upper, shifted, altgr;
    bool pad;
};

// A character above 127 as its two hex digits, high digit in the high byte.
constexpr uint16_t hx(int code)
{
    // The result is a pair of ASCII digits, not the code itself: 0xFC becomes 'F' and 'C', that is
    // 0x4643.
    const char* digits = "0123456789ABCDEF";
    return static_cast<uint16_t>((digits[(code >> 4) & 15] << 8) | digits[code & 15]);
}

struct Layout
{
    KeyRow rows[256]{};

    void set(int scan, uint16_t plain, uint16_t shifted, uint16_t altgr = 0)
    {
        rows[scan] = KeyRow{plain, plain, shifted, altgr, false};
    }
    void same(int scan, uint16_t v) { rows[scan] = KeyRow{v, v, v, 0, false}; }
    void letter(int scan, uint16_t small, uint16_t capital, uint16_t altgr = 0)
    {
        rows[scan] = KeyRow{small, capital, capital, altgr, false};
    }
    void pad(int scan, uint16_t v) { rows[scan] = KeyRow{v, v, v, 0, true}; }

    Layout()
    {
        const char* q = "qwertzuiop";
        // Subtracting 32 turns a small ASCII letter into its capital, 'q' (113) into 'Q' (81). The
        // strings follow the key order, so scan 0x15 is 'z' and 0x2C is 'y'.
        for (int i = 0; i < 10; ++i)
            letter(0x10 + i, q[i], q[i] - 32);
        const char* a = "asdfghjkl";
        for (int i = 0; i < 9; ++i)
            letter(0x1E + i, a[i], a[i] - 32);
        const char* y = "yxcvbnm";
        for (int i = 0; i < 7; ++i)
            letter(0x2C + i, y[i], y[i] - 32);
        // These two replace whole rows that the loops have just written, so they must stay after
        // them or the AltGr characters are lost.
        letter(0x10, 'q', 'Q', '@');
        letter(0x32, 'm', 'M', hx(0xB5));
        letter(0x1A, hx(0xFC), hx(0xDC));
        letter(0x27, hx(0xF6), hx(0xD6));
        letter(0x28, hx(0xE4), hx(0xC4));

        set(0x02, '1', '!');
        set(0x03, '2', '"', hx(0xB2));
        set(0x04, '3', hx(0xA7), hx(0xB3));
        set(0x05, '4', '$');
        set(0x06, '5', '%');
        set(0x07, '6', '&');
        set(0x08, '7', '/', '{');
        set(0x09, '8', '(', '[');
        set(0x0A, '9', ')', ']');
        set(0x0B, '0', '=', '}');
        set(0x0C, hx(0xDF), '?', '\\');
        set(0x0D, hx(0xB4), '`');

        same(0x01, 0x1B);
        same(0x0E, 0x08);
        same(0x0F, 0x09);
        same(0x1C, 0x0D);
        same(0x39, ' ');
        set(0x1B, '+', '+', '~');
        set(0x29, '^', hx(0xB0));
        set(0x2B, '#', '\'');
        set(0x33, ',', ';');
        set(0x34, '.', ':');
        set(0x35, '-', '_');
        set(0x56, '<', '>', '|');
        same(0x8D, '=');
        same(0x91, '@');
        same(0x92, ':');
        same(0x93, '_');
        same(0xB3, ',');

        // The digits stand here whatever Num Lock says: scan 0x47 translates to '7' even while
        // key_name calls it "HOME".
        pad(0x37, '*');
        pad(0x47, '7');
        pad(0x48, '8');
        pad(0x49, '9');
        pad(0x4A, '-');
        pad(0x4B, '4');
        pad(0x4C, '5');
        pad(0x4D, '6');
        pad(0x4E, '+');
        pad(0x4F, '1');
        pad(0x50, '2');
        pad(0x51, '3');
        pad(0x52, '0');
        pad(0x53, '.');
        pad(0x9C, 0x0D);
        pad(0xB5, '/');

        // Keys without a character carry their scan code in the high byte and 0 in the low byte,
        // 0x3B becoming 0x3B00. No plain or two-digit character has that form.
        for (int s = 0x3B; s <= 0x44; ++s)
            same(s, static_cast<uint16_t>(s << 8));
        same(0x57, 0x5700);
        same(0x58, 0x5800);
        // Grey cursor keys give the codes of their numeric-pad twins.
        for (int s : {0xC7, 0xC8, 0xC9, 0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3})
            same(s, static_cast<uint16_t>((s - 0x80) << 8));
        same(0x67, 0x4700);
    }
};

const Layout layout;

// A group whose any-flag is set is not tested. Otherwise the need-flag and the held state must
// agree, so flags of 0 accept a key only off the pad and with Shift, Ctrl and Alt all up.
bool modifiers_pass(const KeyRow& row, uint16_t mods, int flags)
{
    auto test = [&](int off_flag, int need_flag, bool held) {
        if (flags & off_flag)
            return true;
        return ((flags & need_flag) != 0) == held;
    };
    return test(key_any_shift, key_shift, (mods & 0x3) != 0) &&
           test(key_any_ctrl, key_ctrl, (mods & 0xC) != 0) &&
           test(key_any_alt, key_alt, (mods & 0x30) != 0) && test(key_any_pad, key_pad, row.pad);
}

// Changes ASCII capitals only; packed characters such as 0x4643 lie above 'Z' and pass unchanged.
uint16_t lower(uint16_t c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<uint16_t>(c + 32) : c;
}

} // namespace

uint16_t key_to_char(int scan, uint16_t mods, uint16_t wanted, int flags)
{
    static const KeyRow none{};
    const KeyRow& row = (scan >= 0 && scan < 256) ? layout.rows[scan] : none;
    if (!modifiers_pass(row, mods, flags))
        return 0;

    uint16_t c = row.plain;
    if (flags & key_translate) {
        bool shift = (mods & 0x3) != 0;
        // AltGr wins over Shift, but only on keys that have an AltGr value. Bit 0x80 acts as Caps
        // Lock and reverses Shift on letters alone: with both, 'q' stays 'q', while the 1 key
        // still gives '!'.
        if ((mods & 0x400) && row.altgr)
            c = row.altgr;
        else if (row.plain == row.upper)
            c = shift ? row.shifted : row.plain;
        else if (mods & 0x80)
            c = shift ? row.plain : row.upper;
        else
            c = shift ? row.shifted : row.plain;
    }
    if (!wanted || c == wanted)
        return c;
    // The looser matches return the key's own character, not the wanted one. Without
    // key_translate, scan 0x02 with '!' wanted and key_any_shift set returns '1', so callers
    // should test for nonzero.
    if ((flags & key_any_shift) && row.shifted == wanted)
        return c;
    if ((flags & key_upper_match) && row.upper == wanted)
        return c;
    if ((flags & key_lower_match) && c == lower(wanted))
        return c;
    return 0;
}

const char* key_name(int scan, uint16_t mods)
{
    static const char* const fkeys[] = {"F1", "F2", "F3", "F4", "F5",
                                        "F6", "F7", "F8", "F9", "F10"};
    if (scan >= 0x3B && scan <= 0x44)
        return fkeys[scan - 0x3B];
    // Num Lock selects between the two names of a pad key; the separate cursor keys from 0xC7 on
    // keep one name.
    bool num = (mods & 0x40) != 0;
    switch (scan) {
    case 0x57:
        return "F11";
    case 0x58:
        return "F12";
    case 0x47:
        return num ? "7" : "HOME";
    case 0x48:
        return num ? "8" : "UP";
    case 0x49:
        return num ? "9" : "PAGE UP";
    case 0x4B:
        return num ? "4" : "LEFT";
    case 0x4C:
        return num ? "5" : "CENTER";
    case 0x4D:
        return num ? "6" : "RIGHT";
    case 0x4F:
        return num ? "1" : "END";
    case 0x50:
        return num ? "2" : "DOWN";
    case 0x51:
        return num ? "3" : "PAGE DOWN";
    case 0x52:
        return num ? "0" : "INSERT";
    case 0x53:
        return num ? "." : "DELETE";
    case 0xC7:
        return "HOME";
    case 0xC8:
        return "UP";
    case 0xC9:
        return "PAGE UP";
    case 0xCB:
        return "LEFT";
    case 0xCD:
        return "RIGHT";
    case 0xCF:
        return "END";
    case 0xD0:
        return "DOWN";
    case 0xD1:
        return "PAGE DOWN";
    case 0xD2:
        return "INSERT";
    case 0xD3:
        return "DELETE";
    case 0xDB:
        return "LEFT WINDOW";
    case 0xDC:
        return "RIGHT WINDOW";
    case 0xDD:
        return "APP MENU";
    default:
        return nullptr;
    }
}

int key_matches_name(int scan, uint16_t mods, const char* text, int flags)
{
    if (!text || !text[0])
        return 0;
    // Here the result is the matched character rather than 1. The cast keeps a char above 127 from
    // turning negative.
    if (!text[1])
        return key_to_char(scan, mods, static_cast<uint8_t>(text[0]), flags);
    static const KeyRow none{};
    const KeyRow& row = (scan >= 0 && scan < 256) ? layout.rows[scan] : none;
    if (!modifiers_pass(row, mods, flags))
        return 0;
    const char* name = key_name(scan, mods);
    return name && std::strcmp(name, text) == 0 ? 1 : 0;
}
