#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Headless boxes with no hook decline where they can, so that a retry
// question cannot loop for ever; the default buttons stay what they are.
TEST(MessageBox, HeadlessDeclinesAndKnowsTheDefaultButton)
{
    ASSERT_TRUE(plat::is_headless());
    struct Case
    {
        uint32_t style;
        int default_button, headless;
    } cases[] = {
        {plat::mb_ok, plat::id_ok, plat::id_ok},
        {plat::mb_yesno, plat::id_yes, plat::id_no},
        {plat::mb_yesno | plat::mb_defbutton2, plat::id_no, plat::id_no},
        {plat::mb_retrycancel | plat::mb_iconwarning, plat::id_retry, plat::id_cancel},
        {plat::mb_yesnocancel | plat::mb_defbutton3, plat::id_cancel, plat::id_no},
        {plat::mb_abortretryignore | plat::mb_defbutton2, plat::id_retry, plat::id_retry},
        {plat::mb_okcancel | plat::mb_defbutton3, plat::id_ok, plat::id_cancel}, // no third button
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(plat::default_answer(c.style), c.default_button);
        EXPECT_EQ(plat::message_box(nullptr, "text", "Tavrin", c.style), c.headless);
    }
}

TEST(MessageBox, HeadlessAnswerHookDecidesAndTextGoesToStderr)
{
    static std::string seen;
    plat::set_box_answer_hook([](const char* text, const char* caption, uint32_t) {
        seen = std::string(caption) + ":" + text;
        return plat::id_no;
    });
    testing::internal::CaptureStderr();
    int answer =
        plat::message_box(nullptr, "Error reading file x, Retry ?", "Tavrin", plat::mb_yesno);
    std::string err = testing::internal::GetCapturedStderr();
    plat::set_box_answer_hook(nullptr);
    EXPECT_EQ(answer, plat::id_no);
    EXPECT_EQ(seen, "Tavrin:Error reading file x, Retry ?");
    EXPECT_NE(err.find("Error reading file x, Retry ?"), std::string::npos);
}

} // namespace
