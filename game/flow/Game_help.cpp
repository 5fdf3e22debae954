// The help text of the build-mode cursor and the in-use sentences.
#include "flow/Game.h"

#include "en2d/DialogResSets.h"

#include <cstring>

char Game::help_text[Game::help_text_size + 1] = {};

void Game::set_help_text(const char* text)
{
    if (!text) {
        help_text[0] = 0;
        return;
    }
    std::strncpy(help_text, text, help_text_size);
    help_text[help_text_size] = 0;
}

void Game::show_in_use_help(int32_t code)
{
    static const char* const keys[] = {"ItemBeingUsed",         "ItemBeingUsedInRoom",
                                       "RoomBeingUsed",         "SubRoomBeingUsed",
                                       "ItemOnObjectBeingUsed", "ItemOnObjectBeingUsedInRoom"};
    if (code < 5 || code > 10)
        return;
    TextCollection::Entry* e = nullptr;
    if (dialog_res_sets.texts.find("HELPMESSAGE", keys[code - 5], e) && e)
        set_help_text(e->text);
    else
        set_help_text("");
}
