// Texture controls: a cycle length and a time offset in milliseconds under
// a name, which give an animated material its own timing. Read at start-up
// from the members of "RESOURCE\textctrl.res", one control a member,
// numbered from 1 in archive order.
#pragma once

#include "en/services/EffectServices.h"

#include <cstdint>
#include <vector>

struct TextCtrlRecord
{
    int16_t id = 0;
    char name[33] = {};
    int32_t cycle = 0;  // ms
    int32_t offset = 0; // ms
};

class TextCtrlRes
{
public:
    static constexpr const char* file_name = "RESOURCE\\textctrl.res";

    void init();
    void free();
    // Reads one member's six tokens into record; false, with an error box
    // naming where, when the member is spoilt (the record then stays empty).
    static bool parse(const char* text, int32_t length, const char* where, TextCtrlRecord& record);
    // Appends a record read from a member; its number.
    int32_t add(const char* text, int32_t length, const char* where);

    // 1-based number of the first control of that name, 0 none.
    int32_t find(const char* name) const;
    const TextCtrlRecord* get(int32_t number) const;
    // The device's view: a cycle of 0 when the control has none usable.
    const TextureControl* device_view(int32_t number) const;
    int32_t count() const { return static_cast<int32_t>(records.size()); }

    std::vector<TextCtrlRecord> records;
    std::vector<TextureControl> views;
    uint8_t loaded = 0;
};

extern TextCtrlRes text_ctrl_res;
