// The demo pack's sounds and music through the game's own readers: every
// sound row's sample is a member of its archive that loads into a buffer,
// and every member serves a row; each sound the game and its interface play
// by name plays on a channel of the null output; the dialog sound table and
// the stage band name rows; the music rows name pieces under "MUSIC\" that
// the WAV reader takes, each tied to where it plays.
#include "en/UserFolder.h"
#include "en2d/DialogDesc.h"
#include "en2d/DialogResSets.h"
#include "en2d/DialogSounds.h"
#include "ensound/GameMusic.h"
#include "ensound/Sound3d.h"
#include "ensound/SoundFx.h"
#include "ensound/SoundTable.h"
#include "ensound/WavImage.h"
#include "firms/Performance.h"
#include "flow/Game.h"
#include "grounds/GroundTables.h"
#include "ilib/FormatText.h"
#include "ilib/Gameset.h"
#include "ilib/Misc.h"
#include "ilib/Reslx.h"
#include "support/TestInstall.h"
#include "tables/FirmDefTables.h"
#include "tables/GameMusicRes.h"
#include "tables/ObjectRes.h"
#include "win32/Path.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The names the game and its interface play sounds by.
std::vector<std::string> names_played()
{
    std::vector<std::string> names = {
        // The toolkit's buttons and sliders, the photo key, the screens.
        "IF_BUTTON_MOUSE_DOWN", "Interf_SliderClicked", "I_BUTTON_CAPTURE_CLICK", "SOUVENIR",
        "retire", "HALL",
        // The game: the lift's button, awards, the end of a game, the traffic.
        "LIFT_BUTTON", "AWARD", "win", "lose", "CAR_AMB",
        // The lobby door's item code and its moving states.
        "LOBBYDR01_LobbyDoor_Opening", "LobbyDR01_LOBBYDOOR_CLOSING"};
    // A billiard table's numbered shots.
    for (int shot = 1; shot <= 5; ++shot)
        for (const char* table : {"PLAYPOOL", "PLAYSNOOKER"})
            names.push_back(table + std::to_string(shot));
    // The rooms' ambiences, by kind, guests inside and games.
    std::set<std::string> rooms;
    for (int32_t kind = 1; kind <= 14; ++kind)
        for (int32_t n = 0; n <= 8; ++n)
            if (const char* s = Game::room_ambience(kind, n, n))
                rooms.insert(s);
    EXPECT_EQ(rooms.size(), 6u);
    names.insert(names.end(), rooms.begin(), rooms.end());
    return names;
}

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

class SoundPackTest : public testing::Test
{
protected:
    TestInstall pack{TAVRIN_DEMO_PACK_DIR};
    std::string saved_folder = fs::current_path().string();
    uint8_t was_quiet = no_sound;

    void SetUp() override
    {
        fs::current_path(pack.path());
        gameset.init();
        ASSERT_TRUE(gameset.open_set(gameset.find_set("STD")));
        sound_table.load();
        no_sound = 0;
        sound3d.init();
        ASSERT_NE(sound3d.listener, nullptr) << "the null output";
        sound_fx.init();
    }
    void TearDown() override
    {
        sound_fx.shutdown();
        sound_table.free();
        sound3d.shutdown();
        gameset.free();
        no_sound = was_quiet;
        fs::current_path(saved_folder);
    }
};

TEST_F(SoundPackTest, EveryRowsSampleIsAMemberThatLoadsAndEveryMemberServesARow)
{
    ASSERT_GT(sound_table.count, 0);
    std::map<std::string, std::set<std::string>> used; // archive: members
    for (int16_t n = 1; n <= sound_table.count; ++n) {
        SoundRow& r = *sound_table.row(n);
        SCOPED_TRACE(r.name);
        used[upper(r.archive)].insert(upper(format_text(r.file, 1)));
        const SoundBuffer* b = r.get_buffer();
        ASSERT_NE(b, nullptr) << r.file << " in " << r.archive;
        EXPECT_EQ(b->format, uint32_t(AL_FORMAT_MONO16));
        EXPECT_EQ(b->frequency, 22050u);
        EXPECT_GE(b->size, 22050u * 2 / 100) << "at least 10 ms";
        EXPECT_GT(r.max_distance, r.reference_distance)
            << "no row switches the mixer to no attenuation";
    }
    for (const auto& [archive, members] : used) {
        Reslx res;
        ASSERT_TRUE(res.open(("RESOURCE\\" + archive).c_str(), 0, 0)) << archive;
        std::set<std::string> held;
        for (int32_t m = 1; m <= res.count; ++m)
            held.insert(res.get_entry(m)->name);
        EXPECT_EQ(held, members) << archive << ": a member no row plays";
        res.close();
    }
}

TEST_F(SoundPackTest, EverySoundPlayedByNamePlaysOnAChannel)
{
    for (const std::string& name : names_played()) {
        SCOPED_TRACE(name);
        const int16_t row = sound_table.find(name.c_str());
        ASSERT_NE(row, 0);
        const int16_t channel = sound_fx.play(name.c_str());
        ASSERT_GT(channel, 0);
        const SoundChannel& c = sound_fx.channel(channel);
        EXPECT_EQ(c.sound, row);
        EXPECT_EQ(c.source->state(), 2) << "playing";
        // The ambiences and the band's music go on until they are stopped.
        const bool ambience = name.find("AMB") != std::string::npos;
        EXPECT_EQ(sound_table.row(row)->loops(), ambience);
        sound_fx.stop_all();
    }
}

TEST_F(SoundPackTest, TheDialogsClickAndTheButtonsAskForIt)
{
    // The set file names the sound table, which the sound kind reads.
    std::ifstream set(plat::resolve_path(DialogResSets::set_path), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(set)), std::istreambuf_iterator<char>());
    const std::string line = "sound RESOURCE\\interface\\sounds.dbf\r\n";
    ASSERT_NE(text.find(line), std::string::npos);
    dialog_res_sets.init();
    ASSERT_TRUE(dialog_res_sets.sounds.load_table("RESOURCE\\interface\\sounds.dbf"));
    DialogSoundEntry* entry = nullptr;
    ASSERT_TRUE(dialog_res_sets.find_sound("DEFAULT_SOUND_GROUP", 0x01, entry));
    EXPECT_NE(sound_table.find(entry->sound), 0) << entry->sound;
    EXPECT_FALSE(dialog_res_sets.find_sound("DEFAULT_SOUND_GROUP", 0x10, entry))
        << "a release is silent";
    // The main menu's, the message box's and the bars' buttons click.
    for (const char* file : {"main.dlg", "hud.dlg"})
        ASSERT_TRUE(
            dialog_res_sets.load_desc_file((std::string("RESOURCE\\interface\\") + file).c_str()));
    for (const char* button : {"MainMenuStartGameButton", "MainMenuExitButton",
                               "PopupDialogOkButton", "TopMenuStopButton", "PhotoButton"}) {
        DialogDesc* d = nullptr;
        ASSERT_TRUE(dialog_res_sets.find_desc(button, d)) << button;
        EXPECT_NE(d->flags & 0x2000000u, 0u) << button;
    }
    dialog_res_sets.free();
}

TEST_F(SoundPackTest, TheBandAndTheMusicRowsNameWhatThePackHolds)
{
    ObjectRes::create_registry();
    for (ObjectRes* t :
         std::initializer_list<ObjectRes*>{&town_res, &firm_res, &game_music_res, &perf_g_res})
        ObjectRes::register_table(t, 2);
    ObjectRes::load_level(2);

    // The lobby duo plays its looping tune; the cache's row is the table's.
    const int32_t duo = perf_g_res.find("DUO");
    ASSERT_NE(duo, 0);
    const int16_t tune = perf_g_res.row(duo)->music;
    EXPECT_EQ(tune, sound_table.find("DUO_TUNE"));
    ASSERT_NE(sound_table.row(tune), nullptr);
    EXPECT_TRUE(sound_table.row(tune)->loops());

    // One piece for the menu's backdrop town, one for the demo town away
    // from firms, one for any inn: each situation matches exactly one.
    ASSERT_EQ(game_music_res.count, 3);
    std::vector<MusicEntry> entries;
    for (int32_t n = 1; n <= game_music_res.count; ++n) {
        const GameMusicRecord& r = *game_music_res.row(n);
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.loop, 1);
        std::vector<uint8_t> image;
        WavImage wav;
        ASSERT_TRUE(wav.load_file((std::string("MUSIC\\") + r.file_name).c_str(), image));
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.frequency, 22050);
        EXPECT_GE(wav.size, wav.bytes_per_second() * 4) << "a few seconds";
        MusicEntry e;
        Misc::copy_trim_right(e.file_name, r.file_name);
        e.conditions = int32_t(r.conditions);
        e.town = r.town;
        e.firm_type = r.firm_type;
        entries.push_back(e);
    }
    const int16_t menu_town = static_cast<int16_t>(town_res.find("MainMenuWorld1"));
    const int16_t lakeport = static_cast<int16_t>(town_res.find("Lakeport"));
    ASSERT_NE(firm_res.firm_type, nullptr);
    const int16_t inn = static_cast<int16_t>(firm_res.firm_type->find("INN"));
    ASSERT_TRUE(menu_town && lakeport && inn);
    const struct
    {
        MusicSituation at;
        const char* piece;
    } cases[] = {
        {{1, menu_town, 0}, "menu_theme.wav"},
        {{1, lakeport, 0}, "town_theme.wav"},
        {{3, lakeport, inn}, "inn_theme.wav"},
        {{0, 0, 0}, ""},
    };
    for (const auto& c : cases) {
        std::string matched;
        for (const MusicEntry& e : entries)
            if (GameMusic::matches(e, c.at))
                matched += (matched.empty() ? "" : " ") + std::string(e.file_name);
        EXPECT_EQ(matched, c.piece);
    }
    ObjectRes::unload_all();
    ObjectRes::destroy_registry();
}

} // namespace
