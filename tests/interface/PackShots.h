// What the menus' screenshot tests read back: the shot's pixels from its
// BMP file, colours compared with a tolerance, and the place of a menu's
// control for a click there.
#pragma once

#include "dialog/DialogManager.h"
#include "en/KeyState.h"
#include "menu/i_menu.h"
#include "support/Bytes.h"
#include "support/PngFile.h"
#include "win32/Clock.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace pack_shots {

struct Bmp
{
    int width = 0, height = 0;
    std::string bytes;
    // The rows' layout, read once by read_bmp: at() runs per pixel in the
    // tests' own code, which the test build keeps at -O0.
    int bpp = 0, pitch = 0;
    size_t offset = 0;
    uint32_t at(int x, int y) const // 0xRRGGBB
    {
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + offset +
                        size_t(height - 1 - y) * size_t(pitch) + size_t(x) * size_t(bpp);
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
};

inline Bmp read_bmp(const std::string& path)
{
    Bmp b;
    b.bytes = contents(path);
    if (b.bytes.size() < 54 || b.bytes[0] != 'B')
        return b;
    auto i32 = [&b](size_t at) {
        return int32_t(uint32_t(uint8_t(b.bytes[at])) | uint32_t(uint8_t(b.bytes[at + 1])) << 8 |
                       uint32_t(uint8_t(b.bytes[at + 2])) << 16 |
                       uint32_t(uint8_t(b.bytes[at + 3])) << 24);
    };
    b.width = i32(18);
    b.height = std::abs(i32(22));
    b.bpp = uint8_t(b.bytes[28]) / 8;
    b.pitch = (b.width * b.bpp + 3) & ~3;
    b.offset = uint32_t(uint8_t(b.bytes[10])) | uint32_t(uint8_t(b.bytes[11])) << 8 |
               uint32_t(uint8_t(b.bytes[12])) << 16;
    return b;
}

// The shot kept as a PNG file under that name in the test output folder,
// for a person to look at; false when it could not be written.
inline bool keep_png(const Bmp& shot, const std::string& name)
{
#ifdef TAVRIN_TEST_OUTPUT_DIR
    if (shot.width <= 0 || shot.height <= 0)
        return false;
    std::vector<uint32_t> argb(size_t(shot.width) * size_t(shot.height));
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            argb[size_t(y) * size_t(shot.width) + size_t(x)] = 0xFF000000u | shot.at(x, y);
    const std::filesystem::path out(TAVRIN_TEST_OUTPUT_DIR);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    return png_file::write((out / name).string(), uint32_t(shot.width), uint32_t(shot.height),
                           argb);
#else
    (void)shot;
    (void)name;
    return false;
#endif
}

inline bool near(uint32_t a, uint32_t b, int tolerance = 2)
{
    for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > tolerance)
            return false;
    return true;
}

// The colour at the point or within `radius` pixels of it: a picture's
// ground shows beside the pictogram or caption drawn over its middle.
inline bool near_around(const Bmp& shot, int x, int y, uint32_t colour, int radius = 6)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && py >= 0 && px < shot.width && py < shot.height &&
                near(shot.at(px, py), colour))
                return true;
        }
    return false;
}

// One colour channel of 0xRRGGBB: shift 16 red, 8 green, 0 blue.
inline int channel(uint32_t colour, int shift)
{
    return int((colour >> shift) & 0xFF);
}

// A control's centre in a layout and the colour of its normal picture.
struct Spot
{
    const char* control;
    int x, y;
    uint32_t colour;
};

// The centre of a control of menu n's dialog, false when it is missing.
inline bool control_centre(int n, const char* name, int32_t& x, int32_t& y)
{
    DialogObject* menu = nullptr;
    if (!menu_manager.get_menu_dialog(n, menu))
        return false;
    const DialogObject* o = Menu::object_of(Menu::find_in(menu->id, name));
    if (!o)
        return false;
    x = (o->rect.x1 + o->rect.x2) / 2;
    y = (o->rect.y1 + o->rect.y2) / 2;
    return true;
}

inline void click_at(int32_t x, int32_t y)
{
    const uint32_t t = plat::get_tick_count();
    key_state.push_move(x, y, t);
    key_state.push_button(0, true, t);
    key_state.push_button(0, false, t);
}

} // namespace pack_shots
