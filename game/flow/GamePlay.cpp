#include "flow/GamePlay.h"

GamePlay game_play;

const GamePlaySection* GamePlay::find_section(const char*) const
{
    return nullptr;
}

const GamePlayEntry* GamePlay::find_entry(const GamePlaySection*, const char*) const
{
    return nullptr;
}
