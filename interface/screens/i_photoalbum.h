// The photo album, a screen without a menu number: made and destroyed with
// the menu set, which never creates, refreshes or processes it. The
// front-end screens build it.
#pragma once

#include "menu/i_menu.h"

class PhotoAlbum : public Menu
{};
