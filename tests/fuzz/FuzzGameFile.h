// What the saved-game targets share: the held file clock that makes two
// saves of one game the same bytes, a save to a path, and the round trip an
// accepted game must pass: saved, loaded by the given load and saved again
// to the same bytes.
#pragma once

#include "savegame/GameFile.h"
#include "win32/Clock.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

inline void hold_file_clock()
{
    plat::set_file_time_override([] { return uint64_t{125911584000000000}; });
}

inline std::string bytes_of(const std::string& host_path)
{
    std::ifstream in(host_path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline bool save_game(const std::string& path)
{
    GameFile e;
    e.set_path(path.c_str());
    return e.save();
}

// The running game saved to path, loaded from it and saved again: both saves
// must be the same bytes.
template <class Load> void must_save_the_same_twice(const std::string& path, Load load)
{
    if (!save_game(path))
        std::abort();
    const std::string first = bytes_of(path);
    if (!load(path) || !save_game(path))
        std::abort(); // our own save did not read again
    if (bytes_of(path) != first)
        std::abort();
}

} // namespace fuzz
