/*
 * Forwards failure texts to game_file_list; no text is held here.
 */
#include "savegame/GameSaveServices.h"

#include "savegame/GameFileList.h"

GameSaveServices game_save_services;

void GameSaveServices::set_last_error(const char* text)
{
    game_file_list.set_last_error(text);
}
