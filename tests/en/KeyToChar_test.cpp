/*
 * Checks how a scan code, modifier bits and option flags turn into a character or match a key
 * name. Tables cover translation and names; single calls cover the modifier rules and the
 * comparison with a wanted character. In each case 0 means that the key gives nothing or does not
 * match. The tests share no state, so their order does not matter.
 */
#include "en/KeyToChar.h"

#include <gtest/gtest.h>

namespace {

constexpr uint16_t shift = 0x1, rshift = 0x2, ctrl = 0x4, lalt = 0x10, num = 0x40, caps = 0x80,
                   altgr = 0x400;
constexpr int typing = key_translate | key_any_shift | key_any_pad; // as the input ring translates

TEST(KeyToChar, TranslatesByTheBuiltInLayout)
{
    // Keys without a character give a scan code in the high byte over a zero low byte: 0x3B gives
    // 0x3B00, and 0xC8 gives 0x4800 without its 0x80 bit. Shift and Caps Lock together cancel out
    // for letters, while Caps Lock alone leaves the digit 1 unchanged.
    struct Case
    {
        int scan;
        uint16_t mods;
        uint16_t want;
    } cases[] = {
        {0x10, 0, 'q'},        {0x10, shift, 'Q'},  {0x10, caps, 'Q'},    {0x10, shift | caps, 'q'},
        {0x10, altgr, '@'},    {0x15, 0, 'z'},      {0x2C, rshift, 'Y'},  {0x0C, 0, 0x4446},
        {0x0C, shift, '?'},    {0x0C, altgr, '\\'}, {0x03, shift, '"'},   {0x03, altgr, 0x4232},
        {0x04, shift, 0x4137}, {0x1A, 0, 0x4643},   {0x1A, caps, 0x4443}, {0x28, shift, 0x4334},
        {0x32, altgr, 0x4235}, {0x0B, shift, '='},  {0x08, altgr, '{'},   {0x1B, altgr, '~'},
        {0x29, shift, 0x4230}, {0x2B, shift, '\''}, {0x35, shift, '_'},   {0x56, altgr, '|'},
        {0x02, caps, '1'},     {0x39, shift, ' '},  {0x1C, 0, 0x0D},      {0x01, 0, 0x1B},
        {0x0E, 0, 0x08},       {0x0F, shift, 0x09}, {0x47, 0, '7'},       {0x47, num, '7'},
        {0x9C, 0, 0x0D},       {0xB5, 0, '/'},      {0x3B, 0, 0x3B00},    {0x58, 0, 0x5800},
        {0xC8, 0, 0x4800},     {0xCB, 0, 0x4B00},   {0xCD, 0, 0x4D00},    {0xD0, 0, 0x5000},
        {0xD3, 0, 0x5300},     {0x67, 0, 0x4700},   {0x00, 0, 0},         {0xFF, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scan 0x" << std::hex << c.scan << " mods 0x" << c.mods);
        // The zero as third argument asks for no particular character.
        EXPECT_EQ(key_to_char(c.scan, c.mods, 0, typing), c.want);
    }
}

TEST(KeyToChar, ModifierTests)
{
    // Ctrl or left Alt held with no flag allowing it: nothing.
    for (int scan : {0x10, 0x02, 0x39, 0x3B, 0x47}) {
        SCOPED_TRACE(scan);
        EXPECT_EQ(key_to_char(scan, ctrl, 0, typing), 0);
        EXPECT_EQ(key_to_char(scan, lalt, 0, typing), 0);
    }
    // Either flag lets the held Ctrl through, and the result is the plain letter, not a control
    // code.
    EXPECT_EQ(key_to_char(0x2E, ctrl, 0, key_translate | key_ctrl | key_any_pad), 'c');
    EXPECT_EQ(key_to_char(0x2E, ctrl, 0, key_translate | key_any_ctrl | key_any_pad), 'c');
    // Without translation the plain value; Shift must then match the flags.
    EXPECT_EQ(key_to_char(0x10, 0, 0, key_any_pad), 'q');
    EXPECT_EQ(key_to_char(0x10, shift, 0, key_any_pad), 0);
    // Even with Shift allowed, the result stays lower case, because key_translate is missing.
    EXPECT_EQ(key_to_char(0x10, shift, 0, key_shift | key_any_pad), 'q');
    // Numeric pad distinction.
    EXPECT_EQ(key_to_char(0x47, 0, 0, key_translate), 0);
    // key_pad alone demands a pad key, so 0x08 from the main block is refused below; with no pad
    // flag at all, pad key 0x47 was refused above.
    EXPECT_EQ(key_to_char(0x47, 0, 0, key_translate | key_pad), '7');
    EXPECT_EQ(key_to_char(0x08, 0, 0, key_translate | key_pad), 0);
}

TEST(KeyToChar, MatchingAWantedCharacter)
{
    const int all = key_translate | key_upper_match | key_any_shift | key_any_pad;
    // A match returns the key's own character, not the wanted one: 'a' for a wanted 'A'.
    EXPECT_EQ(key_to_char(0x1E, 0, 'A', all), 'a');
    EXPECT_EQ(key_to_char(0x1E, 0, 'a', all), 'a');
    EXPECT_EQ(key_to_char(0x1E, 0, 'B', all), 0);
    EXPECT_EQ(key_to_char(0x1E, 0, 'A', key_translate | key_any_pad), 0);
    EXPECT_EQ(key_to_char(0x1E, 0, 'A', key_translate | key_lower_match | key_any_pad), 'a');
    // Lower matching works one way: a typed 'a' met a wanted 'A' above, but a typed 'A' does not
    // meet a wanted 'a'.
    EXPECT_EQ(key_to_char(0x1E, shift, 'a',
                          key_translate | key_any_shift | key_lower_match | key_any_pad),
              0);
    // Shift is not held, yet the key that gives '1' is accepted for a wanted '!'.
    EXPECT_EQ(key_to_char(0x02, 0, '!', key_translate | key_any_shift | key_any_pad), '1');
}

TEST(KeyToChar, KeyNames)
{
    const int any = key_any_shift | key_any_ctrl | key_any_alt | key_any_pad;
    struct Case
    {
        int scan;
        uint16_t mods;
        const char* text;
        // A matched name gives 1, a one-character text gives the key's character, and a miss gives
        // 0. With num set, 0x49 stops being PAGE UP and becomes '9', while 0xC9 keeps its name.
        // Names are compared with their case, so "f12" fails.
        int want;
    } cases[] = {
        {0x3B, 0, "F1", 1},           {0x44, 0, "F10", 1},      {0x57, 0, "F11", 1},
        {0x58, 0, "F12", 1},          {0x58, 0, "f12", 0},      {0x49, 0, "PAGE UP", 1},
        {0x49, num, "PAGE UP", 0},    {0x49, num, "9", '9'},    {0x4C, 0, "CENTER", 1},
        {0x53, num, ".", '.'},        {0x53, 0, "DELETE", 1},   {0xC9, num, "PAGE UP", 1},
        {0xD1, 0, "PAGE DOWN", 1},    {0xD2, 0, "INSERT", 1},   {0xDB, 0, "LEFT WINDOW", 1},
        {0xDC, 0, "RIGHT WINDOW", 1}, {0xDD, 0, "APP MENU", 1}, {0x1E, 0, "A", 'a'},
        {0x1E, 0, "AB", 0},           {0x1E, 0, "", 0},         {0x3C, 0, "F1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scan 0x" << std::hex << c.scan << " " << c.text);
        EXPECT_EQ(key_matches_name(c.scan, c.mods, c.text, any | key_translate | key_upper_match),
                  c.want);
    }
    // A name still needs its modifier tests.
    EXPECT_EQ(key_matches_name(0x3B, ctrl, "F1", key_any_shift | key_any_pad), 0);
    EXPECT_EQ(key_matches_name(0x3B, ctrl, "F1", key_ctrl | key_any_shift | key_any_pad), 1);
    EXPECT_EQ(key_matches_name(0x3B, 0, nullptr, any), 0);
}

} // namespace
