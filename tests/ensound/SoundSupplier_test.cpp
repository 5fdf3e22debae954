#include "SoundFixture.h"

#include "ensound/SoundFx.h"
#include "ensound/SoundSupplier.h"
#include "ensound/SoundTable.h"

#include "en/services/SoundServices.h"

using namespace sound_test;

namespace {

class Supplier : public testing::Test
{
protected:
    void SetUp() override
    {
        no_sound = 0;
        install_sound_services(&sound_supplier);
    }
    void TearDown() override
    {
        sound_services().sound3d_shutdown();
        install_sound_services(nullptr);
    }
};

TEST_F(Supplier, SourcesForVideosAreOpenALNamesOfThePool)
{
    SoundServices& s = sound_services();
    s.sound3d_init();
    const uint32_t name = s.new_source();
    ASSERT_NE(name, 0u);
    EXPECT_NE(sound3d.find_source(name), nullptr);
    s.delete_source(name);
    EXPECT_EQ(sound3d.find_source(name), nullptr);
    s.delete_source(0);    // none: nothing
    s.delete_source(name); // gone already: nothing
    EXPECT_EQ(sound3d.source_count, 0);
}

TEST_F(Supplier, ShuttingTheDeviceDownTakesTheEffectPlayersSourcesWithIt)
{
    SoundServices& s = sound_services();
    s.sound3d_init();
    sound_fx.init();
    EXPECT_EQ(sound3d.source_count, 2 + SoundFx::channel_count);
    s.sound3d_shutdown();
    EXPECT_FALSE(sound3d.on());
    EXPECT_EQ(sound_fx.channel(1).source, nullptr);
    EXPECT_EQ(sound_fx.voice_source, nullptr);
    s.sound_fx_update(); // nothing left to touch
    s.sound_fx_pause_all();
}

TEST_F(Supplier, WithTheNoSoundSwitchEveryAnswerIsNone)
{
    no_sound = 1;
    SoundServices& s = sound_services();
    s.sound3d_init();
    EXPECT_EQ(s.new_source(), 0u);
    EXPECT_EQ(s.sound_play("anything"), 0);
    EXPECT_EQ(s.sound_find("anything"), 0);
    EXPECT_TRUE(s.sound_is_ts_name("TS_bell"));
    s.music_init();
    s.music_change_volume(40.0f);
    s.music_update();
    s.music_shutdown();
    // A missing video opens as nothing; nothing records.
    EXPECT_FALSE(s.video_open("INTRO.WMV", 0));
    EXPECT_FALSE(s.capture_on());
}

} // namespace
