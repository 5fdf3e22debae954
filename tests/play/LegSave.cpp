/*
 * Carries a save between legs as a plain copy of its bytes, with kept naming the one path that
 * both the writing and the reading side use.
 */
#include "LegSave.h"

#include "Road.h"

#include "support/SaveBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace play::leg_save {

std::string kept(const std::string& leg, const std::string& file)
{
    return std::string(TAVRIN_TEST_OUTPUT_DIR) + "/" + leg + "/" + file;
}

// The strings are taken by value so they live on in the script while it waits.
Script save_and_keep(Player& p, std::string name, std::string leg, std::string file)
{
    PLAY(road::stop_time(p));
    std::string written;
    PLAY(road::save_game(p, name, written));
    const std::vector<uint8_t> bytes = save_bytes::of_file(written);
    PLAY_REQUIRE(!bytes.empty(), "the save " << written);
    save_bytes::to_file(kept(leg, file), bytes);
}

void take(const std::string& user_dir, const std::string& from, const std::string& file)
{
    const std::vector<uint8_t> bytes = save_bytes::of_file(kept(from, file));
    // A failed assertion leaves only this function; the caller runs on unless it checks.
    ASSERT_FALSE(bytes.empty()) << "the save " << file << " of " << from;
    save_bytes::to_file(user_dir + "/SAVE/GAME/" + file, bytes);
}

} // namespace play::leg_save
