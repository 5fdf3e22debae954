#include "tables/GameMusicRes.h"

GameMusicRes game_music_res;
