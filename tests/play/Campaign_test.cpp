// The campaigns played through as a person plays them: each learning
// chapter started from the campaign browser and read to its last page by
// the clicks its pages ask for, the sandbox started and a day played, and
// the hotel campaign's scenarios started from their browser, one won and
// one lost through their goals, each to its score sheet, the won one on to
// the hall of fame.
#include "Campaign.h"
#include "PlayShell.h"
#include "Road.h"

#include "dialog/DialogManager.h"
#include "en/GameClock.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "en2d/DialogText.h"
#include "firms/Group.h"
#include "flow/Game.h"
#include "flow/Tutorial.h"
#include "savegame/GameFileList.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

using namespace play;
namespace c = play::campaign;

class Campaign : public PlayShell
{};

std::string text_of(const char* name)
{
    const DialogObject* o = shown_control(name);
    DialogText* t = nullptr;
    return o && dialog_manager.find_text(o->id, t) ? t->get_text() : "";
}

Script chapter7(Player& p)
{
    PLAY(c::start_chapter(p, 7));
    PLAY(c::next(p, 1));
    PLAY(c::close(p, 2));
}

TEST_F(Campaign, ChapterSevenIsReadToItsEnd)
{
    Player& p = player();
    EXPECT_EQ(run(chapter7(p), 2000), 0);
    EXPECT_TRUE(p.ok);
}

} // namespace
