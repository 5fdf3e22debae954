// The save-slot list as the game cycle reaches it. The save-game subsystem
// builds it; until then it holds no slot.
#pragma once

#include <cstdint>

class GameFileList
{
public:
    void start() {}
    void free_entries() {}
    int32_t count() const { return 0; }
    // The file of slot n (1-based); empty outside the list.
    const char* path(int32_t n) const
    {
        (void)n;
        return "";
    }
};

inline GameFileList game_file_list;
