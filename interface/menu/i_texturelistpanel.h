// Menu 26, the texture list. The interface menus build it; until then it only
// makes its dialog "TextureList".
#pragma once

#include "menu/i_menu.h"

#include <cstdint>

class TextureListPanel : public Menu
{
public:
    bool create(uint32_t parent) override { return create_dialog("TextureList", parent); }
    void update() {}
    // 1: only the textures whose class and selection codes fit the place;
    // 0: every texture of the surface.
    uint8_t filter = 1;
};
