// The place member (".pla": "CreatePlace" records, the town's building sites
// and beaches) and the water-wave member (".wwv": "CreateWaterWaveLineList"
// records, lines of points along the water's edge, each point optionally
// carrying a decorative item) of a world sector. The parsers here only read;
// the sector creates what the records name.
#pragma once

#include "d3d9/D3D9Types.h"
#include "en3d/Math3D.h"

#include <cstdint>
#include <functional>

class Filetxt;

struct PlaceRecord
{
    static constexpr int text_size = 64;

    char name[text_size + 1] = {};
    char kind_name[text_size + 1] = {};
    char firm_type_name[text_size + 1] = {};
    int32_t x = 0, y = 0, z = 0; // world coordinates: no sector origin
    float heading = 0.0f;        // radians
    float width = 0.0f, depth = 0.0f, height = 0.0f;

    // Centred on the position in x and y, standing on it in z.
    Box3 box() const;
};

// One "CreatePlace" record after its keyword.
void read_place_fields(Filetxt& text, PlaceRecord& out);

// A water-wave point that carries an item.
struct WaterLineObject
{
    static constexpr int name_size = 256;

    float x = 0.0f, y = 0.0f, z = 0.0f; // sector coordinates
    float heading = 0.0f;
    char type_name[name_size + 1] = {}; // empty without "WwavePath"
    char text_ctrl[name_size + 1] = {}; // empty without "WwaveTextCtrl"
};

// One "CreateWaterWaveLineList" record after its keyword; each point with its
// object flag set goes to the callback. The token after the last point (the
// one that follows the record) is consumed.
void read_water_line_fields(Filetxt& text, const std::function<void(const WaterLineObject&)>& each);
