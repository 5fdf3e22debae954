#include "window/Video.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Each case starts video in a child of its own: the back end is chosen once
// per process.
void start_with(const char* display, const char* headless)
{
    ::unsetenv("SDL_VIDEODRIVER");
    ::unsetenv("WAYLAND_DISPLAY");
    if (display)
        ::setenv("DISPLAY", display, 1);
    else
        ::unsetenv("DISPLAY");
    if (headless)
        ::setenv("TAVRIN_HEADLESS", headless, 1);
    else
        ::unsetenv("TAVRIN_HEADLESS");
    const bool started = plat::start_video();
    // Whatever the choice, the program then knows it runs headless.
    const char* h = std::getenv("TAVRIN_HEADLESS");
    // Without the exit handlers: a display library that failed to connect
    // keeps what it allocated, which is not this program's to free.
    std::fflush(stderr);
    std::_Exit(started && h && h[0] == '1' ? 0 : 1);
}

// Each case in a fresh process of its own: a child forked from this one would
// take on the video back end an earlier test of the process chose.
class VideoDeathTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        style_ = GTEST_FLAG_GET(death_test_style);
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    void TearDown() override { GTEST_FLAG_SET(death_test_style, style_); }

private:
    std::string style_;
};

} // namespace

TEST_F(VideoDeathTest, AHeadlessStartSaysNothing)
{
    EXPECT_EXIT(start_with(nullptr, "1"), testing::ExitedWithCode(0), "^$");
}

TEST_F(VideoDeathTest, ADisplayThatDoesNotAnswerGivesOneLine)
{
    // No server listens on display 97 (nor on its socket).
    EXPECT_EXIT(start_with(":97", nullptr), testing::ExitedWithCode(0),
                "^tavrin: the display :97 does not answer; running headless\n$");
}

TEST_F(VideoDeathTest, NoDisplayAtAllSaysSoOnce)
{
    EXPECT_EXIT(start_with(nullptr, nullptr), testing::ExitedWithCode(0),
                "^tavrin: no display; running headless\n$");
}
