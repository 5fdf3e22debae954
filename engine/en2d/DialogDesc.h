// The description record a dialog object is made from: placement, images,
// fonts, colours, texts and limits. Names are pooled by the resource sets
// and never freed by the record.
#pragma once

#include <cstdint>

class DialogDescExtra;

struct DialogDesc
{
    static constexpr int state_count = 4;
    static constexpr int font_state_count = 3;
    static constexpr int set_count = 2;

    struct Point
    {
        int32_t x = 0, y = 0;
    };
    struct Border
    {
        int16_t left = 0, top = 0, right = 0, bottom = 0;
    };

    int32_t kind = 0;
    const char* name = nullptr;
    const char** children = nullptr;
    DialogDescExtra* extra = nullptr;
    uint32_t flags = 0x062002F6;
    uint32_t align = 0x55;
    Point offset;
    Point size;
    Border border;
    uint32_t align2 = 0;
    Point offset2;
    Point size2;
    Border border2;
    Point spacing;
    uint32_t activeTextureSet = 0;
    const char* textures[state_count][set_count] = {};
    const char* frames[state_count][set_count] = {};
    uint32_t activeFontSet = 0;
    uint32_t fontColors[font_state_count][set_count] = {
        {0xFF000000, 0xFF000000}, {0xFF000000, 0xFF000000}, {0xFF000000, 0xFF000000}};
    const char* fonts[font_state_count][set_count] = {};
    const char* text = nullptr;
    const char* textGroup = nullptr;
    const char* textLabel = nullptr;
    uint32_t lineLimit = 0xFFFFFFFF;
    uint32_t byteLimit = 0xFFFFFFFF;
    const char* helptextGroup = nullptr;
    const char* helpTextTitleLabel = nullptr;
    const char* helpTextDescLabel = nullptr;
    const char* helpDisabledTextTitleLabel = nullptr;
    const char* helpDisabledTextDescLabel = nullptr;
    const char* actorModel = nullptr;
    const char* actorAnim = nullptr;
    float actorPos[3] = {};
    float actorDir[3] = {};
    float actorScale = 0;
    const char* soundGroup = nullptr;
};
