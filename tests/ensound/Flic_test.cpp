/*
 * Builds small FLIC animations as byte strings, plays them through Flc and the decoder beneath it,
 * and compares pixels, palette entries, frame numbers and error texts with what the chunks spell
 * out. The fixture keeps the image bytes in a member while the player works and collects decoder
 * errors in a global list that is emptied before each test. An image has to be opened first;
 * next_frame then takes the following chunk and decodes it into frame_buffer. The last test calls
 * the decoder's own functions without the player.
 */
#include "ensound/Flc.h"
#include "ensound/FlicDecoder.h"

#include "support/Bytes.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using sound_files::flic;
using sound_files::put;

std::string sub(uint16_t type, const std::string& data)
{
    return sound_files::flic_sub_chunk(type, data);
}

std::string frame(const std::vector<std::string>& subs)
{
    return sound_files::flic_frame_chunk(subs);
}

// Global because the callback is a plain function that is handed nothing but the text.
std::vector<std::string> errors;
void keep_error(const char* text)
{
    errors.emplace_back(text);
}

class Flic : public testing::Test
{
protected:
    void SetUp() override
    {
        errors.clear();
        Flc::set_error_callback(keep_error);
    }
    // The callback goes last, so an error raised while the player closes or the animations are
    // deleted still lands in errors.
    void TearDown() override
    {
        player.close();
        TFAnimation_DeleteAll();
        Flc::set_error_callback(nullptr);
    }
    // Needs an open animation, since the size comes from info. Rows are taken as adjoining, with
    // no padding.
    std::string pixels() const
    {
        return std::string(reinterpret_cast<const char*>(player.frame_buffer),
                           size_t(player.info.width) * player.info.height);
    }
    // The bytes go into the member first, so the pointer given to open_memory still points at them
    // when later calls decode frames.
    bool open(const std::string& image)
    {
        data = image;
        return player.open_memory(data.data(), uint32_t(data.size())) == 1;
    }

    std::string data;
    Flc player;
};

TEST_F(Flic, EveryChunkTypeDecodes)
{
    // 4 x 2 frames.
    struct Case
    {
        const char* what;
        std::vector<std::string> subs;
        std::string want; // the frame after the chunk, from a frame of 9s
    } cases[] = {
        {"copy", {sub(flic_copy, "abcdefgh")}, "abcdefgh"},
        {"black", {sub(flic_black, "")}, std::string(8, '\0')},
        {"byte run: a run and literals",
         {sub(flic_byte_run, bytes({1, 4, 'x', 2, 2, 'y', -2, 'p', 'q'}))},
         "xxxxyypq"},
        {"FLI delta: line 1, a skip, a copy and a run",
         {sub(flic_delta_fli, bytes({1, 0, 1, 0, 2, 1, 1, 'c', 0, -2, 'r'}))},
         std::string("\x09\x09\x09\x09\x09", 5) + "crr"},
        {"FLC delta: a line skip, then a pair copied and a pair repeated",
         {sub(flic_delta_flc, bytes({1, 0, 0xFF, 0xFF, 2, 0, 0, 1, 'a', 'b', 0, -1, 'c', 'd'}))},
         std::string("\x09\x09\x09\x09", 4) + "abcd"},
        {"FLC delta: the last-pixel word of an odd line",
         {sub(flic_delta_flc, bytes({1, 0, 'z', 0x80, 0, 0}))},
         std::string("\x09\x09\x09z\x09\x09\x09\x09", 8)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first frame sets all 8 pixels to 9, so a pixel that the second chunk skips is seen
        // to keep its value.
        ASSERT_TRUE(open(flic(4, 2, {frame({sub(flic_copy, std::string(8, 9))}), frame(c.subs)})));
        ASSERT_EQ(player.next_frame(), 1);
        ASSERT_EQ(player.next_frame(), 1) << (errors.empty() ? "" : errors.back());
        EXPECT_EQ(pixels(), c.want);
        EXPECT_TRUE(errors.empty());
    }
}

// Both palette chunks sit in one frame and apply in order: the first fills all 256 entries, the
// second replaces only entries 5 and 6.
TEST_F(Flic, PalettePacketsScaleColour256AndCountZeroMeansAll)
{
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += bytes({i, i, 255 - i});
    std::string p256 = bytes({1, 0, 0, 0}) + all; // one packet, skip 0, count 0
    // One packet: skip 5 entries, then two colours, (10, 20, 30) and (40, 50, 60).
    std::string p64 = bytes({1, 0, 5, 2, 10, 20, 30, 40, 50, 60});
    ASSERT_TRUE(open(flic(2, 2, {frame({sub(flic_color_256, p256), sub(flic_color_64, p64)})})));
    // Static so that the lambda can count without a capture, and set to 0 separately because a
    // static is initialised only once per run of the program.
    static int calls;
    calls = 0;
    FlicDecoder::set_palette_callback(player.animation, [](const uint8_t*) { ++calls; });
    ASSERT_EQ(player.next_frame(), 1);
    // One call for each palette sub-chunk, not one for the frame.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(player.palette[3 * 255 + 0], 255 >> 2); // COLOR_256 stored divided by 4
    EXPECT_EQ(player.palette[3 * 255 + 2], 0);
    EXPECT_EQ(player.palette[3 * 5 + 0], 10); // COLOR_64 as it is, after a skip of 5
    EXPECT_EQ(player.palette[3 * 6 + 2], 60);
    // Entry 7 lies behind the second packet and still holds the first chunk's value, 7 >> 2 = 1.
    EXPECT_EQ(player.palette[3 * 7 + 0], 7 >> 2);
}

// Without looping, the call after the last frame returns 0 and reports an error; with looping it
// starts over, and the frame number becomes 1 again. A seek counts frames from 1.
TEST_F(Flic, EndOfAnimationLoopAndSeek)
{
    const std::string a = frame({sub(flic_copy, "aaaa")}), b = frame({sub(flic_copy, "bbbb")});
    ASSERT_TRUE(open(flic(2, 2, {a, b})));
    EXPECT_EQ(player.next_frame(), 1);
    EXPECT_EQ(player.next_frame(), 1);
    EXPECT_EQ(pixels(), "bbbb");
    EXPECT_EQ(player.next_frame(), 0);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "End of animation in TFFrame_Decode()");
    FlicDecoder::set_loop(player.animation, 1);
    EXPECT_EQ(player.next_frame(), 1); // from offset 128 again
    EXPECT_EQ(pixels(), "aaaa");
    EXPECT_EQ(player.animation->frame, 1);
    EXPECT_TRUE(TFFrame_Seek(player.animation, 2));
    EXPECT_EQ(pixels(), "bbbb");
    EXPECT_TRUE(TFFrame_Seek(player.animation, 1)); // below: rewinds first
    EXPECT_EQ(pixels(), "aaaa");
    EXPECT_EQ(player.animation->frame, 1);
    // Past the last frame a looping animation would never get there.
    errors.clear();
    EXPECT_FALSE(TFFrame_Seek(player.animation, 3));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Decoding error in TFFrame_Seek()");
    // The failed seek leaves the frame number where it was.
    EXPECT_EQ(player.animation->frame, 1);
}

TEST_F(Flic, ANonFrameChunkCountsAsAFrame)
{
    std::string other;
    // The size counts the chunk's own 6 header bytes as well: 4 for the size, 2 for the type and 4
    // of data make 10.
    put(other, 10, 4);
    put(other, 0xF100, 2);
    other += "xxxx";
    ASSERT_TRUE(open(flic(2, 1, {other, frame({sub(flic_copy, "ok")})})));
    // Succeeds without a picture; only the next call brings the pixels.
    EXPECT_EQ(player.next_frame(), 1);
    EXPECT_EQ(player.animation->frame, 1);
    EXPECT_EQ(player.next_frame(), 1);
    EXPECT_EQ(pixels(), "ok");
}

TEST_F(Flic, SixteenBitsPerPixelIsRefusedAndNothingStaysOpen)
{
    EXPECT_FALSE(open(flic(2, 2, {}, 16)));
    EXPECT_EQ(player.open, 0);
    // The refused animation must not remain in the decoder's list either.
    EXPECT_EQ(FlicDecoder::first(), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Animation format error in TFAnimation_NewMem()\n");
}

// Two kinds of bad chunk are told apart. Lengths that run past the data make next_frame return 0
// with one error, while positions outside the frame are tolerated: the chunk decodes and what does
// not fit is dropped.
TEST_F(Flic, BadChunksAreRefusedAndWritesStayInTheFrame)
{
    struct Case
    {
        const char* what;
        std::string chunk;
        // True for the tolerated kind, where the frame still counts as decoded.
        bool decodes;
    } cases[] = {
        {"a sub-chunk past its chunk",
         [] {
             std::string f = frame({sub(flic_copy, "abcd")});
             // A frame chunk has a 16-byte header, so byte 16 is the low byte of the first
             // sub-chunk's size, here raised from 10 to 100.
             f[16] = 100; // its size
             return f;
         }(),
         false},
        {"a copy shorter than the frame", frame({sub(flic_copy, "ab")}), false},
        {"a byte run that ends early", frame({sub(flic_byte_run, bytes({3, 4}))}), false},
        {"a FLI delta below the last line",
         frame({sub(flic_delta_fli, bytes({200, 0, 1, 0, 1, 0, 4, 'a', 'b', 'c', 'd'}))}), true},
        {"a FLI run past the line's end",
         frame({sub(flic_delta_fli, bytes({0, 0, 1, 0, 1, 1, -127, 'r'}))}), true},
        {"a FLC skip past every line",
         frame({sub(flic_delta_flc, bytes({1, 0, 0x00, 0xC0, 1, 0, 0, 1, 'a', 'b'}))}), true},
        {"a FLC copy that reads past its data",
         frame({sub(flic_delta_flc, bytes({1, 0, 1, 0, 0, 100, 'a'}))}), false},
        {"a palette packet past its data", frame({sub(flic_color_64, bytes({1, 0, 0, 9}))}), false},
        {"a chunk size past the file",
         [] {
             std::string f = frame({sub(flic_black, "")});
             // Raises the low byte of the frame chunk's size to 240, far more than the bytes left
             // in the image.
             f[0] = char(0xF0);
             return f;
         }(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed for each case, because the check below expects exactly one error.
        errors.clear();
        ASSERT_TRUE(open(flic(2, 2, {frame({sub(flic_copy, "9999")}), c.chunk})));
        ASSERT_EQ(player.next_frame(), 1);
        EXPECT_EQ(player.next_frame(), c.decodes ? 1 : 0);
        if (!c.decodes) {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], "Decoding error in TFFrame_Decode()");
        }
    }
    // The run past the line's end stays on its line and in the frame.
    ASSERT_TRUE(
        open(flic(2, 2, {frame({sub(flic_delta_fli, bytes({0, 0, 1, 0, 1, 1, -127, 'r'}))})})));
    std::memset(player.frame_buffer, '.', 4);
    ASSERT_EQ(player.next_frame(), 1);
    EXPECT_EQ(pixels(), ".r..");
}

TEST_F(Flic, FilesDecodeLikeMemoryAndAShortFileIsADecodingError)
{
    TempDir dir;
    // Declared after dir, so it is destroyed before the folder is.
    ScopedChdir in_dir{dir.path()};
    const std::string whole =
        flic(2, 1, {frame({sub(flic_copy, "hi")}), frame({sub(flic_copy, "yo")})});
    dir.write("ANIM.FLC", whole);
    // Three bytes less cut into the second frame only; the file still opens and its first frame
    // decodes.
    dir.write("SHORT.FLC", whole.substr(0, whole.size() - 3));
    ASSERT_EQ(player.open_file("ANIM.FLC"), 1);
    EXPECT_EQ(player.next_frame(), 1);
    EXPECT_EQ(player.next_frame(), 1);
    EXPECT_EQ(pixels(), "yo");
    EXPECT_EQ(player.rewind(), 1);
    EXPECT_EQ(player.next_frame(), 1);
    EXPECT_EQ(pixels(), "hi");
    ASSERT_EQ(player.open_file("SHORT.FLC"), 1);
    EXPECT_EQ(player.next_frame(), 1);
    EXPECT_EQ(player.next_frame(), 0);
    EXPECT_EQ(errors.back(), "Decoding error in TFFrame_Decode()");
    EXPECT_EQ(player.open_file("NONE.FLC"), 0);
    EXPECT_EQ(errors.back(), "Error opening file in TFAnimation_NewFile()\n");
}

// Both corners belong to the rectangle: (0,0) to (1,1) takes 2 x 2 pixels from the rows abc and
// def, packed without gaps as abde. The return value is the number of pixels copied.
TEST_F(Flic, CopyRectTakesEitherOrderAndKeepsToTheFrame)
{
    ASSERT_TRUE(open(flic(3, 2, {frame({sub(flic_copy, "abcdef")})})));
    ASSERT_EQ(player.next_frame(), 1);
    char out[16] = {};
    EXPECT_EQ(player.copy_rect(reinterpret_cast<uint8_t*>(out), 0, 0, 1, 1), 4);
    EXPECT_EQ(std::string(out, 4), "abde");
    char swapped[16] = {};
    EXPECT_EQ(player.copy_rect(reinterpret_cast<uint8_t*>(swapped), 1, 1, 0, 0), 4);
    EXPECT_EQ(std::string(swapped, 4), "abde");
    char cut[16] = {};
    // Cut to the frame, only the pixel at (2,1) remains.
    EXPECT_EQ(player.copy_rect(reinterpret_cast<uint8_t*>(cut), 2, 1, 50, 50), 1);
    EXPECT_EQ(cut[0], 'f');
}

TEST(FlicBuffers, CallerBuffersAreNotFreedByTheDecoder)
{
    const std::string image = flic(2, 2, {});
    FlicAnimation* a = TFAnimation_NewMem(image.data(), uint32_t(image.size()));
    ASSERT_NE(a, nullptr);
    // 2 x 2 pixels, and 256 palette entries of 3 bytes.
    uint8_t frame_buffer[4], palette[768];
    FlicDecoder::set_user_buffers(a, frame_buffer, palette);
    static std::string last;
    FlicDecoder::set_error_callback([](const char* t) { last = t; });
    EXPECT_FALSE(TFBuffers_Free(a));
    EXPECT_EQ(last, "User supplied buffers present in TFBuffers_Free()");
    // Allocating replaces the caller's buffers with the decoder's own, after which freeing is
    // allowed.
    EXPECT_TRUE(TFBuffers_Alloc(a));
    EXPECT_NE(a->frame_buffer, frame_buffer);
    EXPECT_TRUE(TFBuffers_Free(a));
    EXPECT_FALSE(TFFrame_Decode(a));
    // The image has no frames either, yet the text reported is the one about the buffers.
    EXPECT_EQ(last, "No buffers present in TFFrame_Decode()");
    TFAnimation_DeleteAll();
    EXPECT_EQ(FlicDecoder::first(), nullptr);
    // This test has no fixture to take the callback away again.
    FlicDecoder::set_error_callback(nullptr);
}

} // namespace
