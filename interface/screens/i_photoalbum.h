// The photo album, a screen without a menu number: the snapshots one at a
// time with their number, date, hotel name and description, steps that
// wrap around, and a delete with a question. The menu set makes and
// destroys it; no menu pass reaches it, so it opens only where a caller
// creates and shows it.
#pragma once

#include "menu/i_menu.h"
#include "menu/i_popup.h"

#include <cstdint>

class Photos;

class PhotoAlbum : public Menu
{
public:
    uint32_t photo = 0, prev_button = 0, next_button = 0, exit_button = 0, delete_button = 0;
    uint32_t number_text = 0, date_text = 0, firm_name_text = 0, firm_description_text = 0;
    uint32_t spare = 0;
    PopupDialog popup;
    int32_t pending_delete = 0; // photo number; 0 none

    PhotoAlbum() = default;
    ~PhotoAlbum() override { PhotoAlbum::release(); }

    bool create(uint32_t parent) override;
    void release() override;
    void process() override;
    // The arrows, then the photo shown and its texts.
    void update();
    void refresh_photo();

    // The collection it browses: the snapshots.
    static Photos& photos();
};
