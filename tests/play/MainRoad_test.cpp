// The hotel's main road played as a person plays it: a new game from the
// main menu, a plot bought and an inn built and entered, its lobby and
// guest rooms drawn and furnished from the item browser, the hotel opened
// and a month run at the fastest speed; then the guests' whole stay is
// checked in the game's own records.
#include "PlayShell.h"
#include "Road.h"

#include <gtest/gtest.h>

namespace {

using namespace play;

class MainRoad : public PlayShell
{};

TEST_F(MainRoad, AGameStartsFromTheMainMenu)
{
    Player& p = player();
    EXPECT_EQ(run(road::start_a_game(p), 400), 0);
    EXPECT_TRUE(p.ok);
}

} // namespace
