/*
 * Records short videos through the global video_cap and decodes the files to count and measure
 * their frames. A recording runs from start, through frames added with rising time stamps, to
 * stop, which completes the file; only then is it decoded. The later tests reach the same recorder
 * from above, first through the sound supplier and then through the game's own frame grab. Each
 * test works in a temporary folder that holds a copy of the profile, since that file decides the
 * size of the output.
 */
#include "ensound/SoundSupplier.h"
#include "ensound/VideoCap.h"

#include "ensound/CaptureVideo.h"

#include "en/DisplayModes.h"
#include "en/GameSys.h"
#include "en/UserFolder.h"
#include "en/services/SoundServices.h"
#include "en3d/PixelFormat.h"
#include "en3d/SysenDevice.h"
#include "en3d/VgaBuf.h"
#include "platform/media/MediaFiles.h"
#include "support/AllocCount.h"
#include "support/NullSys3D.h"
#include "support/TempDir.h"
#include "win32/Module.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <vector>

namespace {

// Gives each test its own working folder and leaves the global recorder stopped with its flags
// cleared.
class Capture : public testing::Test
{
protected:
    void SetUp() override
    {
        plat::set_module_folder(TAVRIN_MEDIA_DIR);
        game_sys.video_library = 0;
        std::filesystem::copy_file(TAVRIN_PROFILE_FILE, dir / "320x240.prx");
    }
    void TearDown() override
    {
        // stop does not reset capturing, so the flag is cleared by hand after it; otherwise it
        // would carry over into the next test.
        video_cap.stop();
        video_cap.capturing = 0;
        VideoCap::recording = 0;
        plat::set_module_folder("");
        game_sys.video_library = 0;
    }
    // n frames of one colour (X8R8G8B8 bytes: blue, green, red, unused).
    void solid_frames(int n, uint8_t r, uint8_t g, uint8_t b, int first = 0)
    {
        // Paints the recorder's own buffer and passes null, which means that the frame is already
        // there. It needs an active recording with 4 bytes per pixel. first continues the
        // numbering, so that stamps keep rising over several calls.
        for (int i = 0; i < n; ++i) {
            uint8_t* p = video_cap.frame_data;
            for (int px = 0; px < video_cap.frame_width * video_cap.frame_height; ++px, p += 4) {
                p[0] = b;
                p[1] = g;
                p[2] = r;
                p[3] = 0;
            }
            video_cap.add_frame(nullptr, VideoCap::stamp_of(first + i));
        }
    }

    TempDir dir;
    // Must stay below dir: it is built from dir's path, and members are destroyed in reverse
    // order, so it ends before the folder does.
    ScopedChdir in_dir{dir.path()};
};

TEST_F(Capture, FramesAreStampedAtASteadyThirtyASecond)
{
    // Each stamp is n * 1000 / 30 cut to whole milliseconds. Adding 33 each time would drift:
    // frame 4 would get 132 instead of 133.
    const int32_t want[] = {0, 33, 66, 100, 133};
    for (int32_t n = 0; n < 5; ++n)
        EXPECT_EQ(VideoCap::stamp_of(n), want[n]);
}

TEST_F(Capture, TheDisplayFormatChoosesTheInputAndItsPixelSize)
{
    struct Case
    {
        int format;
        uint32_t subtype;
        int32_t bytes;
    };
    // Bytes per pixel follow from the input type: 2 for the 16-bit types, 3 for rgb24 and 4 for
    // rgb32.
    for (const Case c : {Case{3, wm::subtype_rgb565, 2}, Case{7, wm::subtype_rgb32, 4},
                         Case{11, wm::subtype_rgb32, 4}, Case{2, wm::subtype_rgb555, 2},
                         Case{5, wm::subtype_rgb24, 3}}) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(VideoCap::subtype_of(c.format), c.subtype);
        const std::string file = dir / ("F" + std::to_string(c.format) + ".WMV");
        video_cap.start(file.c_str(), 30, c.format, 64, 48);
        ASSERT_TRUE(video_cap.active());
        EXPECT_EQ(video_cap.bytes_per_pixel, c.bytes);
        // The buffer holds 64 * 48 * bytes, so a wrong pixel size would show here as a write past
        // its end or a part left unfilled.
        std::memset(video_cap.frame_data, 0x80, size_t(64 * 48 * c.bytes));
        video_cap.add_frame(nullptr, 0);
        video_cap.add_frame(nullptr, 33);
        // The file is complete only after stop, so decoding has to come after it.
        video_cap.stop();
        EXPECT_EQ(media_files::decode(file).frames, 2);
    }
    // A display format with no matching input type must keep start from becoming active.
    EXPECT_EQ(VideoCap::subtype_of(4), wm::subtype_none);
    video_cap.start((dir / "F4.WMV").c_str(), 30, 4, 64, 48);
    EXPECT_FALSE(video_cap.active());
}

TEST_F(Capture, SolidFramesOfTheScreenBecomeFramesOfTheProfilesSize)
{
    const std::string file = dir / "V000.WMV";
    // The input is 640 by 480, while the decoded frames are expected at 320 by 240, the size the
    // profile sets.
    video_cap.start(file.c_str(), 30, 7, 640, 480);
    ASSERT_TRUE(video_cap.active());
    solid_frames(5, 200, 30, 30);
    // A frame from elsewhere is copied in; the sample itself is not.
    std::vector<uint8_t> other(640 * 480 * 4);
    // Blue, green, red, unused: the same colour as the solid frames, so the check on the last
    // frame holds for both sources.
    for (size_t i = 0; i < other.size(); i += 4) {
        other[i] = 30;
        other[i + 1] = 30;
        other[i + 2] = 200;
    }
    for (int i = 5; i < 9; ++i)
        video_cap.add_frame(other.data(), VideoCap::stamp_of(i));
    EXPECT_EQ(std::memcmp(video_cap.frame_data, other.data(), other.size()), 0);
    // Changing one byte and passing the buffer itself shows that it is recognised and not filled
    // again from elsewhere: the 77 is still there afterwards.
    video_cap.frame_data[0] = 77;
    video_cap.add_frame(video_cap.frame_data, VideoCap::stamp_of(9));
    EXPECT_EQ(video_cap.frame_data[0], 77);
    video_cap.stop();
    EXPECT_EQ(video_cap.writer, nullptr);
    EXPECT_EQ(video_cap.frame_data, nullptr);
    EXPECT_EQ(video_cap.capturing, 1); // stop leaves the flag; the writer marks it
    const media_files::Decoded d = media_files::decode(file);
    // Five solid frames, four from the other buffer and one from the recorder's own make ten.
    EXPECT_EQ(d.frames, 10);
    EXPECT_EQ(d.width, 320);
    EXPECT_EQ(d.height, 240);
    // Lossy compression shifts the colours a little, hence the tolerance of 20.
    EXPECT_NEAR(d.last_centre.r, 200, 20);
    EXPECT_NEAR(d.last_centre.g, 30, 20);
    EXPECT_NEAR(d.last_centre.b, 30, 20);
}

TEST_F(Capture, ASecondStartEndsTheFirstFile)
{
    video_cap.start((dir / "A.WMV").c_str(), 30, 7, 64, 48);
    solid_frames(3, 10, 200, 10);
    // There is no stop in between: start has to complete A.WMV itself before it opens B.WMV. The
    // frame counts of 3 and 4 show that no frame went into the wrong file.
    video_cap.start((dir / "B.WMV").c_str(), 30, 7, 64, 48);
    ASSERT_TRUE(video_cap.active());
    solid_frames(4, 10, 10, 200);
    video_cap.stop();
    EXPECT_EQ(media_files::decode(dir / "A.WMV").frames, 3);
    EXPECT_EQ(media_files::decode(dir / "B.WMV").frames, 4);
}

TEST_F(Capture, WithoutAUsableProfileNothingIsCapturedAndNoFileIsLeft)
{
    // The empty string stands for a missing file, since nothing is written for it; the other two
    // are files without a usable profile.
    for (const char* profile : {"", "not a profile", "<profile><x biwidth=\"7\"/></profile>"}) {
        SCOPED_TRACE(profile);
        std::filesystem::remove(dir / "320x240.prx");
        if (*profile) {
            // The profile is written as 16-bit characters, so each letter is widened and the bytes
            // are stored in the host's order.
            std::u16string text;
            for (const char* p = profile; *p; ++p)
                text += char16_t(*p);
            dir.write("320x240.prx",
                      std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
        }
        // Counting covers start alone. The limit of 2^24 bytes is far above one frame of 640 * 480
        // * 4 = 1,228,800 bytes, so only a runaway size fails.
        alloc_count::start();
        video_cap.start((dir / "V000.WMV").c_str(), 30, 7, 640, 480);
        alloc_count::stop();
        // A missing profile once took a buffer for an unreadable size (4 GB).
        EXPECT_LT(alloc_count::largest.load(), size_t(1) << 24);
        EXPECT_FALSE(video_cap.active());
        // A failed start has to undo everything it took: buffer, module and the file it may have
        // begun.
        EXPECT_EQ(video_cap.frame_data, nullptr);
        EXPECT_EQ(video_cap.module, nullptr);
        EXPECT_FALSE(std::filesystem::exists(dir / "V000.WMV"));
        video_cap.add_frame(nullptr, 0); // nothing to write to
    }
}

TEST_F(Capture, TheSupplierHandsTheGrabTheRecordingsOwnBuffer)
{
    int32_t row_bytes = 0, rows = 0;
    // With no recording there is no buffer to lend, and the answer is null.
    EXPECT_EQ(sound_supplier.capture_frame_buffer(&row_bytes, &rows), nullptr);
    video_cap.start((dir / "V000.WMV").c_str(), 30, 3, 640, 480);
    ASSERT_TRUE(video_cap.active());
    EXPECT_FALSE(sound_supplier.capture_on()); // the capture screen has not set the flag
    // An open recording alone does not turn capture on; the flag has to be set too. After stop the
    // supplier answers false again.
    VideoCap::recording = 1;
    EXPECT_TRUE(sound_supplier.capture_on());
    // The grab writes straight into the recorder's buffer, so the supplier also reports its
    // layout: 640 pixels of 2 bytes are 1280 bytes a row.
    EXPECT_EQ(sound_supplier.capture_frame_buffer(&row_bytes, &rows), video_cap.frame_data);
    EXPECT_EQ(row_bytes, 640 * 2);
    EXPECT_EQ(rows, 480);
    sound_supplier.capture_add_frame(0);
    video_cap.stop();
    EXPECT_FALSE(sound_supplier.capture_on());
    EXPECT_EQ(media_files::decode(dir / "V000.WMV").frames, 1);
}

TEST_F(Capture, ARecordingGrabsEachDrawnFrameIntoItsOwnBuffer)
{
    NullSys3D device;
    install_engine_device();
    install_sound_services(&sound_supplier);
    // The whole array is saved, because user_folder is a global that other tests read; it is put
    // back at the end.
    char saved[sizeof user_folder];
    std::memcpy(saved, user_folder, sizeof saved);
    std::snprintf(user_folder, sizeof user_folder, "%s/", dir.path().c_str());
    // Mode and pixel format come before start_recording, which takes the frame size and the bytes
    // per pixel from them.
    display_modes.select(0);
    set_pixel_format(7);
    ASSERT_TRUE(capture_video.open_folder("NEWGAME"));
    CaptureVideoEntry* e = capture_video.add_new(capture_video.next_file_name());
    ASSERT_NE(e, nullptr);
    // A value other than 0 makes it visible that start_recording resets the counter.
    game_sys.capture_frame_number = 9;
    e->start_recording();
    ASSERT_TRUE(video_cap.active());
    EXPECT_EQ(game_sys.capture_frame_number, 0u);
    EXPECT_EQ(video_cap.frame_width, display_modes.current().width);
    EXPECT_EQ(video_cap.bytes_per_pixel, 4);
    ASSERT_NE(capture_buf.surface, nullptr);
    VideoCap::recording = 1;
    // Each call grabs one frame, adds it to the recording and raises the counter, so three calls
    // give 3 here and three frames in the file.
    for (int i = 0; i < 3; ++i)
        game_sys.capture_frame();
    EXPECT_EQ(game_sys.capture_frame_number, 3u);
    video_cap.stop();
    // The surface is released while the device, a local of this test, still exists.
    capture_buf.free_surface();
    game_sys.capture_frame(); // nothing records: nothing grabbed
    EXPECT_EQ(game_sys.capture_frame_number, 3u);
    EXPECT_EQ(
        media_files::decode(e->video_path().empty() ? "" : dir / "VIDEO/INTERFACE/NEWGAME/V000.WMV")
            .frames,
        3);
    // The gallery and the installed services are global, so both are reset before the test ends.
    capture_video.clear();
    capture_video.folder.clear();
    install_sound_services(nullptr);
    std::memcpy(user_folder, saved, sizeof saved);
}

} // namespace
