// What the shell and the other systems ask of the save-game code: its
// last-error text, which keeps the first failure of a series.
#pragma once

#include "en/services/SaveServices.h"

class GameSaveServices final : public SaveServices
{
public:
    void set_last_error(const char* text) override;
};

extern GameSaveServices game_save_services;
