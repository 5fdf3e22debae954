/*
 * Exercises VideoConfig as a record in memory, as a 29-byte file and as the target of the
 * multisampling settings. Tests that touch the disk use a fixture that points the global
 * user_folder at a temporary directory, so what save writes there can be read back raw or through
 * load_file. The others work in memory, and the last one drives the shared video_config through
 * game_settings with the 3D scene services installed. Globals are copied first and put back at the
 * end, because later tests in the same process see them.
 */
#include "en3d/VideoConfig.h"

#include "en/GameSettings.h"
#include "en/UserFolder.h"
#include "en/services/SceneServices.h"
#include "en3d/SceneServices3d.h"
#include "en3d/Sys3D.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class VideoConfigTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Copies the whole array, not just the text up to its zero, so TearDown restores every
        // byte whatever a test wrote in between.
        std::memcpy(saved_folder_, user_folder, sizeof saved_folder_);
        std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
    }
    void TearDown() override { std::memcpy(user_folder, saved_folder_, sizeof saved_folder_); }

    std::string read_back(const char* name) const
    {
        // Binary mode keeps the bytes as stored. A missing file gives an empty string, which the
        // size check in the caller then catches.
        std::ifstream in(dir / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempDir dir;

private:
    char saved_folder_[sizeof user_folder] = {};
};

} // namespace

TEST(VideoConfig, DefaultsAndTheZeroGlobal)
{
    VideoConfig c;
    EXPECT_EQ(c.adapter, 0);
    EXPECT_EQ(c.width, 1280);
    EXPECT_EQ(c.height, 1024);
    EXPECT_EQ(c.bits_per_pixel, 32);
    EXPECT_EQ(c.refresh_rate, 60);
    EXPECT_EQ(c.ms_type, 0);
    EXPECT_EQ(c.ms_level, 0);
    EXPECT_EQ(c.windowed, 0);

    // Before the file is read the program's record is all zeros.
    VideoConfig z{VideoConfig::zero_fill};
    const uint8_t zeros[VideoConfig::file_size] = {};
    EXPECT_EQ(std::memcmp(&z, zeros, sizeof zeros), 0);
}

TEST_F(VideoConfigTest, FileIsTheRecordLittleEndian)
{
    VideoConfig c;
    c.adapter = 1;
    c.width = 1024;
    c.height = 768;
    c.bits_per_pixel = 16;
    // Two different bytes, so a swapped byte order would show in the file.
    c.refresh_rate = 0x1234;
    c.ms_type = 1;
    c.ms_level = 3;
    c.windowed = 1;
    ASSERT_TRUE(c.save_file("VCONFIG.DAT"));
    std::string bytes = read_back("VCONFIG.DAT");
    ASSERT_EQ(bytes.size(), 29u);
    // Seven 32-bit fields and one byte for windowed make 7 * 4 + 1 = 29. Width 1024 is 0x400 and
    // becomes 00 04 00 00. The explicit length is needed because the text holds zero bytes, at
    // which a plain literal would end.
    const std::string expect(
        "\x01\0\0\0\x00\x04\0\0\x00\x03\0\0\x10\0\0\0\x34\x12\0\0\x01\0\0\0\x03\0\0\0\x01", 29);
    EXPECT_EQ(bytes, expect);
    // Written through a temporary name that is gone afterwards.
    EXPECT_FALSE(std::filesystem::exists(dir / "VCONFIG.DAT.tmp"));

    // Starts from zeros while every field of c is nonzero, so a field that load_file skipped would
    // fail the comparison.
    VideoConfig back{VideoConfig::zero_fill};
    ASSERT_TRUE(back.load_file("VCONFIG.DAT"));
    EXPECT_EQ(std::memcmp(&back, &c, sizeof c), 0);
}

TEST_F(VideoConfigTest, WrongSizeOrMissingFileLoadsNothing)
{
    // Empty, one byte short and one byte long of the 29. Had the sevens been taken, width would be
    // 0x07070707 instead of 1280.
    for (size_t size : {0u, 28u, 30u}) {
        SCOPED_TRACE(size);
        dir.write("VCONFIG.DAT", std::string(size, '\x07'));
        VideoConfig c;
        EXPECT_FALSE(c.load_file("VCONFIG.DAT"));
        EXPECT_EQ(c.width, 1280); // untouched
        EXPECT_EQ(c.refresh_rate, 60);
    }
    VideoConfig c;
    EXPECT_FALSE(c.load_file("NOFILE.DAT"));
}

TEST_F(VideoConfigTest, FailedSaveLeavesNoFile)
{
    // The folder does not exist, and save must fail without creating it.
    std::snprintf(user_folder, sizeof user_folder, "%s/gone/", dir.path().c_str());
    VideoConfig c;
    EXPECT_FALSE(c.save());
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
}

TEST_F(VideoConfigTest, SaveReplacesAnOlderFile)
{
    dir.write("VCONFIG.DAT", "old");
    VideoConfig c;
    c.width = 800;
    ASSERT_TRUE(c.save());
    VideoConfig back{VideoConfig::zero_fill};
    ASSERT_TRUE(back.load_file("VCONFIG.DAT"));
    EXPECT_EQ(back.width, 800);
}

TEST_F(VideoConfigTest, ReadKeepingDisplayFieldsTakesOnlyMultisampling)
{
    VideoConfig stored;
    stored.width = 640;
    stored.windowed = 1;
    stored.ms_type = 1;
    stored.ms_level = 2;
    ASSERT_TRUE(stored.save());

    VideoConfig c;
    std::string path = dir / "VCONFIG.DAT";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Nothing has been read through f yet, so its descriptor still stands at the start of the
    // record.
    EXPECT_TRUE(c.read(fileno(f), true));
    std::fclose(f);
    EXPECT_EQ(c.width, 1280);
    EXPECT_EQ(c.windowed, 0);
    EXPECT_EQ(c.ms_type, 1);
    EXPECT_EQ(c.ms_level, 2);
}

TEST(VideoConfig, MultisampleWithoutACameraOnlyStores)
{
    VideoConfig c;
    c.ms_level = 3;
    // Type 0 stores level 0 even though level 3 is passed in.
    c.set_multisample(0, nullptr, 3);
    EXPECT_EQ(c.ms_type, 0);
    EXPECT_EQ(c.ms_level, 0);

    c.ms_level = 2;
    c.set_multisample(1, nullptr, -1); // keeps the stored level
    EXPECT_EQ(c.ms_type, 1);
    EXPECT_EQ(c.ms_level, 2);
}

TEST(VideoConfig, ThePresetsVideoFilterIsTheMultisamplingTheDeviceOffers)
{
    // Preset 3 names level 2, the others none; a device with fewer levels
    // takes its best. The custom preset changes nothing.
    const VideoConfig saved = video_config;
    const uint32_t saved_levels = sys3d.ms_levels;
    install_scene_services(&scene_services_3d);
    const struct
    {
        int preset;
        uint32_t device_levels;
        // Level is counted from 0: a device with 2 levels offers 0 and 1, so preset 3 gets 1
        // instead of 2.
        int32_t type, level;
    } cases[] = {{3, 5, 1, 2}, {3, 2, 1, 1}, {2, 5, 0, 0}, {0, 5, 0, 0}, {4, 5, 1, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.preset << " on " << c.device_levels);
        sys3d.ms_levels = c.device_levels;
        // Set afresh for each case, since the one before may have cleared it. The custom preset is
        // expected to leave exactly this 1 and 4.
        video_config.ms_type = 1;
        video_config.ms_level = 4;
        game_settings.apply_preset(c.preset, nullptr);
        EXPECT_EQ(video_config.ms_type, c.type);
        EXPECT_EQ(video_config.ms_level, c.level);
    }
    install_scene_services(nullptr);
    sys3d.ms_levels = saved_levels;
    video_config = saved;
}
