/*
 * Feeds hand-built SDL events or direct pushes into the plat::dinput layer and compares the
 * records read back. The device buffers live in that layer, not in the fixture, so each test
 * starts by acquiring and clearing both devices, then feeds input and reads a device through take.
 * Two conversions, scancode to key code and hat bits to angle, are checked from tables without
 * touching the buffers.
 */
#include "dinput/DInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::Device;
using plat::DeviceRecord;

// Reads either device with room for mouse_buffer_size records. The keyboard size check further
// down can therefore hold only while keyboard_buffer_size is no larger than that.
std::vector<DeviceRecord> take(Device d)
{
    DeviceRecord buf[plat::mouse_buffer_size];
    int n = plat::dinput_get_data(d, buf, plat::mouse_buffer_size);
    return std::vector<DeviceRecord>(buf, buf + n);
}

SDL_Event key_event(SDL_Scancode sc, bool down, int repeat = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = sc;
    e.key.repeat = static_cast<Uint8>(repeat);
    return e;
}

class DInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::dinput_acquire(Device::mouse);
        plat::dinput_acquire(Device::keyboard);
        plat::dinput_clear(Device::mouse);
        plat::dinput_clear(Device::keyboard);
    }
};

TEST_F(DInputTest, ScancodesMapByPosition)
{
    struct Case
    {
        SDL_Scancode sc;
        // Some keys differ from a partner only by 0x80: RETURN 0x1C and KP_ENTER 0x9C, SLASH 0x35
        // and KP_DIVIDE 0xB5, KP_7 0x47 and HOME 0xC7. A scancode without a mapping gives 0.
        uint8_t dik;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 0x01},
        {SDL_SCANCODE_1, 0x02},
        {SDL_SCANCODE_MINUS, 0x0C},
        {SDL_SCANCODE_Q, 0x10},
        {SDL_SCANCODE_Y, 0x15},
        {SDL_SCANCODE_Z, 0x2C},
        {SDL_SCANCODE_LEFTBRACKET, 0x1A},
        {SDL_SCANCODE_RETURN, 0x1C},
        {SDL_SCANCODE_LCTRL, 0x1D},
        {SDL_SCANCODE_SEMICOLON, 0x27},
        {SDL_SCANCODE_GRAVE, 0x29},
        {SDL_SCANCODE_LSHIFT, 0x2A},
        {SDL_SCANCODE_SLASH, 0x35},
        {SDL_SCANCODE_RSHIFT, 0x36},
        {SDL_SCANCODE_KP_MULTIPLY, 0x37},
        {SDL_SCANCODE_LALT, 0x38},
        {SDL_SCANCODE_SPACE, 0x39},
        {SDL_SCANCODE_CAPSLOCK, 0x3A},
        {SDL_SCANCODE_F1, 0x3B},
        {SDL_SCANCODE_F10, 0x44},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
        {SDL_SCANCODE_KP_7, 0x47},
        {SDL_SCANCODE_KP_PERIOD, 0x53},
        {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
        {SDL_SCANCODE_F11, 0x57},
        {SDL_SCANCODE_F12, 0x58},
        {SDL_SCANCODE_KP_ENTER, 0x9C},
        {SDL_SCANCODE_RCTRL, 0x9D},
        {SDL_SCANCODE_KP_DIVIDE, 0xB5},
        {SDL_SCANCODE_RALT, 0xB8},
        {SDL_SCANCODE_HOME, 0xC7},
        {SDL_SCANCODE_UP, 0xC8},
        {SDL_SCANCODE_LEFT, 0xCB},
        {SDL_SCANCODE_RIGHT, 0xCD},
        {SDL_SCANCODE_DOWN, 0xD0},
        {SDL_SCANCODE_PAGEDOWN, 0xD1},
        {SDL_SCANCODE_INSERT, 0xD2},
        {SDL_SCANCODE_DELETE, 0xD3},
        {SDL_SCANCODE_LGUI, 0xDB},
        {SDL_SCANCODE_APPLICATION, 0xDD},
        {SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ prints bare numbers and the loop goes on after a mismatch, so the trace tells
        // which key failed.
        SCOPED_TRACE(SDL_GetScancodeName(c.sc));
        EXPECT_EQ(plat::dik_from_sdl_scancode(c.sc), c.dik);
    }
}

TEST_F(DInputTest, KeysGivePressBitAndDropRepeats)
{
    plat::dinput_feed(key_event(SDL_SCANCODE_A, true));
    plat::dinput_feed(key_event(SDL_SCANCODE_A, true, 1)); // auto-repeat
    plat::dinput_feed(key_event(SDL_SCANCODE_A, false));
    auto r = take(Device::keyboard);
    // Three events leave two records, as the repeat adds none. ASSERT stops here on a wrong count,
    // before r[0] and r[1] are indexed.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].ofs, 0x1Eu);
    EXPECT_EQ(r[0].data, 0x80u);
    EXPECT_EQ(r[1].ofs, 0x1Eu);
    EXPECT_EQ(r[1].data, 0u);
    // Equal times are accepted, since both events can fall within one clock tick.
    EXPECT_LE(r[0].time, r[1].time);
}

TEST_F(DInputTest, MouseDeltasWheelAndButtonsShareOneSequence)
{
    SDL_Event m{};
    m.type = SDL_MOUSEMOTION;
    m.motion.xrel = -3;
    m.motion.yrel = 2;
    plat::dinput_feed(m);
    // Fed between motion and wheel so that the sequence numbers of the two devices have to
    // interleave.
    plat::dinput_feed(key_event(SDL_SCANCODE_B, true));
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = -2;
    plat::dinput_feed(w);
    SDL_Event b{};
    b.type = SDL_MOUSEBUTTONDOWN;
    b.button.button = SDL_BUTTON_RIGHT;
    plat::dinput_feed(b);

    auto mouse = take(Device::mouse);
    auto keys = take(Device::keyboard);
    // The single motion event gives two records, x then y; the wheel and the button add one each.
    ASSERT_EQ(mouse.size(), 4u);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(mouse[0].ofs, plat::mouse_ofs_x);
    // The data field is unsigned, so the cast brings the sign back.
    EXPECT_EQ(static_cast<int32_t>(mouse[0].data), -3);
    EXPECT_EQ(mouse[1].ofs, plat::mouse_ofs_y);
    EXPECT_EQ(static_cast<int32_t>(mouse[1].data), 2);
    EXPECT_EQ(mouse[2].ofs, plat::mouse_ofs_z);
    // One wheel step counts 120, so -2 steps give -240.
    EXPECT_EQ(static_cast<int32_t>(mouse[2].data), -240);
    // SDL numbers the right button 3, after the middle one, while here it is button 1.
    EXPECT_EQ(mouse[3].ofs, plat::mouse_ofs_button0 + 1);
    EXPECT_EQ(mouse[3].data, 0x80u);
    // arrival order across devices
    EXPECT_LT(mouse[1].sequence, keys[0].sequence);
    EXPECT_LT(keys[0].sequence, mouse[2].sequence);
}

TEST_F(DInputTest, BufferKeepsItsSizeAndUnacquiredDevicesGatherNothing)
{
    // The pushes are identical, so this pins only how many records are kept, not which ones.
    for (int i = 0; i < 20; ++i)
        plat::dinput_push(Device::keyboard, 0x1E, 0x80);
    EXPECT_EQ(take(Device::keyboard).size(), size_t(plat::keyboard_buffer_size));

    plat::dinput_unacquire(Device::mouse);
    plat::dinput_push(Device::mouse, plat::mouse_ofs_x, 1);
    // Acquired again before reading, so an empty result shows that the push was not recorded, not
    // merely that an unacquired device reads as empty.
    plat::dinput_acquire(Device::mouse);
    EXPECT_TRUE(take(Device::mouse).empty());
}

TEST_F(DInputTest, HatAnglesInHundredthsOfADegree)
{
    // Angles run clockwise from up in steps of 4500. Up already uses 0, so the centred hat needs
    // the separate value 0xFFFFFFFF.
    struct Case
    {
        uint8_t bits;
        uint32_t angle;
    } cases[] = {{SDL_HAT_CENTERED, 0xFFFFFFFFu}, {SDL_HAT_UP, 0},
                 {SDL_HAT_RIGHTUP, 4500},         {SDL_HAT_RIGHT, 9000},
                 {SDL_HAT_RIGHTDOWN, 13500},      {SDL_HAT_DOWN, 18000},
                 {SDL_HAT_LEFTDOWN, 22500},       {SDL_HAT_LEFT, 27000},
                 {SDL_HAT_LEFTUP, 31500}};
    for (const Case& c : cases) {
        // Cast to int because a uint8_t would be printed as a character.
        SCOPED_TRACE(int(c.bits));
        EXPECT_EQ(plat::dinput_hat_angle(c.bits), c.angle);
    }
}

} // namespace
