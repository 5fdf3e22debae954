// A bitmap resource built in the test: named sprites of given sizes, all
// on one texture of the recording layer, so that widgets find and draw
// them. Also the mouse and key events the widget tests feed to Input.
#pragma once

#include "en/Input.h"
#include "en2d/BmpRes.h"
#include "ilib/Mem.h"
#include "support/Recording2D.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

struct SpriteSize
{
    const char* name;
    int16_t width, height;
};

class WidgetSprites
{
public:
    static constexpr int sheet_width = 1024;

    // The texture u of a sprite's left edge.
    float left_u(const char* name) const
    {
        const SpriteRecord* s = res.find_sprite(name);
        return s ? float(s->left) / float(sheet_width) : -1.0f;
    }
    WidgetSprites(Recording2D& rec, const std::vector<SpriteSize>& list)
    {
        texture = rec.texture("SHEET.TGA", sheet_width, 256);
        res.sprites = mem_resize<SpriteRecord>(nullptr, int64_t(list.size()));
        res.count = int32_t(list.size());
        std::vector<SpriteRecord> v;
        int16_t x = 0;
        for (const SpriteSize& s : list) {
            SpriteRecord r{};
            std::strncpy(r.name, s.name, 8);
            std::strcpy(r.texture, "SHEET.TGA");
            // Side by side, so that a drawn quad's u tells which sprite it is.
            r.left = x;
            r.top = 0;
            r.right = int16_t(x + s.width - 1);
            x = int16_t(x + s.width);
            r.bottom = int16_t(s.height - 1);
            r.width = s.width;
            r.height = s.height;
            v.push_back(r);
        }
        std::sort(v.begin(), v.end(), [](const SpriteRecord& a, const SpriteRecord& b) {
            return upper(a.name) < upper(b.name);
        });
        std::copy(v.begin(), v.end(), res.sprites);
        res.loaded = 1;
    }
    ~WidgetSprites() { texture_mgr.release(texture); }

    BmpRes res;
    Texture* texture = nullptr;

private:
    static std::string upper(const char* s)
    {
        std::string u(s);
        for (char& c : u)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return u;
    }
};

// One event through Input at (x, y), as the frame loop hands it over.
inline void mouse_event(int kind, int x, int y, uint32_t time)
{
    input.x = x;
    input.y = y;
    input.push_event(kind, time, 0);
    input.process();
}

// A frame without events: the mouse only moves.
inline void mouse_move(int x, int y)
{
    input.x = x;
    input.y = y;
    input.process();
}

// Input back to rest between tests.
inline void reset_input()
{
    while (input.process()) {
    }
    input.clear_event_flags();
    input.held[0] = input.held[1] = false;
    input.held_targets[0] = input.held_targets[1] = nullptr;
    input.pressed_before[0] = input.pressed_before[1] = false;
    input.ev_char = 0;
    input.last_char = 0;
    input.x = input.y = 0;
}
