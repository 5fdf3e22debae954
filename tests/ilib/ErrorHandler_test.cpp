/*
 * Drives the global error_handler through its outcomes: a fatal report that ends the process with
 * code 254, an error box that returns, question boxes that give an answer, and a catcher that
 * takes the text in place of a box. The fatal endings run in a death-test child process, so they
 * are judged by exit code and stderr. The other tests answer boxes through a hook and share global
 * hooks, which the fixture resets after each test.
 */
#include "ilib/ErrorHandler.h"

#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <thread>

namespace {

// The hooks are plain function pointers without a context argument, so the order of calls is
// gathered in a static string, one letter for each call.
struct Record
{
    static inline std::string calls;
    static void on_fatal() { calls += "F"; }
    static void before() { calls += "B"; }
    static void after() { calls += "A"; }
};

class ErrorHandlerTest : public testing::Test
{
protected:
    void SetUp() override { Record::calls.clear(); }
    // These pointers are globals that outlive the test. A catcher left set would take the texts of
    // the next test's boxes.
    void TearDown() override
    {
        error_handler.on_fatal = nullptr;
        error_handler.before_box = nullptr;
        error_handler.after_box = nullptr;
        error_handler.catcher = nullptr;
        plat::set_box_answer_hook(nullptr);
        ScreenGuard::unlock_screen = nullptr;
        ScreenGuard::lock_screen = nullptr;
    }
};

using ErrorHandlerDeathTest = ErrorHandlerTest;

TEST_F(ErrorHandlerDeathTest, FatalAtFormsBothTexts)
{
    EXPECT_EXIT(error_handler.fatal_at("bad table", "db.cpp", 12), testing::ExitedWithCode(254),
                "Error : bad table\nFile : db.cpp\nLine : 12\n");
    EXPECT_EXIT(error_handler.fatal_at(nullptr, "db.cpp", 13), testing::ExitedWithCode(254),
                "Error on File : db.cpp\nLine : 13\n");
}

TEST_F(ErrorHandlerDeathTest, FatalCallsTheHooksInOrderThenEnds)
{
    EXPECT_EXIT(
        {
            error_handler.on_fatal = Record::on_fatal;
            error_handler.before_box = Record::before;
            error_handler.after_box = [] {
                // The record is printed from the last hook because the child's memory is lost when
                // it ends, and stderr is what the parent can match. FBA means on_fatal,
                // before_box, after_box.
                Record::after();
                std::fprintf(stderr, "hooks:%s\n", Record::calls.c_str());
            };
            error_handler.fatal("Cannot open %s", "MAP\\TOWN.RES");
        },
        testing::ExitedWithCode(254), "Cannot open MAP\\\\TOWN.RES(.|\n)*hooks:FBA");
}

TEST_F(ErrorHandlerDeathTest, LongTextsAreCutAt255)
{
    // The full text would be 1000 x and then the end mark. The pattern wants a line break right
    // after the run of x, so a surviving end mark fails it.
    EXPECT_EXIT(
        {
            std::string huge(1000, 'x');
            error_handler.fatal("%s<end>", huge.c_str());
        },
        testing::ExitedWithCode(254), "^(\\[Tavrin\\] )?x+\n");
}

TEST_F(ErrorHandlerDeathTest, AnyFailedAllocationEndsInTheReport)
{
    // Calling the installed handler directly takes the path of a failed operator new without
    // having to use up the memory.
    EXPECT_EQ(std::get_new_handler() != nullptr, true);
    EXPECT_EXIT(std::get_new_handler()(), testing::ExitedWithCode(254),
                "Insufficient Memory, execution interrupt.");
}

TEST_F(ErrorHandlerDeathTest, FatalOffTheMainThreadWritesAndEnds)
{
    // The pattern is anchored at both ends, so a line from before_box would break the match. The
    // join keeps the statement from returning before the worker has ended the process.
    EXPECT_EXIT(
        {
            error_handler.before_box = [] { std::fprintf(stderr, "hook ran\n"); };
            std::thread t([] { error_handler.fatal("loader failed"); });
            t.join();
        },
        testing::ExitedWithCode(254), "^loader failed\n$");
}

TEST_F(ErrorHandlerTest, ErrorBoxReturnsAndABoxInsideItsHookShowsNothing)
{
    // Static because the captureless answer hook cannot hold a reference to a local; the separate
    // reset lets the test be repeated in one process.
    static int boxes = 0;
    boxes = 0;
    plat::set_box_answer_hook([](const char*, const char*, uint32_t) {
        ++boxes;
        return plat::id_ok;
    });
    error_handler.before_box = [] {
        Record::before();
        error_handler.error_box("nested %d", 2); // busy: returns at once
    };
    error_handler.after_box = Record::after;
    testing::internal::CaptureStderr();
    error_handler.error_box("first %d", 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, 1);
    // One B shows that the nested call ran no hooks; otherwise before_box would call itself again
    // without end.
    EXPECT_EQ(Record::calls, "BA");
    EXPECT_NE(err.find("first 1"), std::string::npos);
    EXPECT_EQ(err.find("nested 2"), std::string::npos);

    // The busy flag is clear again afterwards.
    error_handler.before_box = nullptr;
    testing::internal::CaptureStderr();
    error_handler.error_box("again");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, 2);
}

TEST_F(ErrorHandlerTest, QuestionBoxAnswersAndStyles)
{
    static uint32_t seen_style = 0;
    static int answer = plat::id_yes;
    plat::set_box_answer_hook([](const char*, const char* caption, uint32_t style) {
        EXPECT_STREQ(caption, "Tavrin");
        seen_style = style;
        return answer;
    });
    ScreenGuard::unlock_screen = Record::before;
    ScreenGuard::lock_screen = Record::after;

    testing::internal::CaptureStderr();
    answer = plat::id_yes;
    // Yes and OK both come back as 1, No and Cancel as 0.
    EXPECT_EQ(MessageBox("Retry ?", nullptr, 0), 1);
    // Style 0 selects this default set, while a given style such as mb_okcancel below arrives with
    // nothing added.
    EXPECT_EQ(seen_style, plat::mb_iconwarning | plat::mb_yesno | plat::mb_taskmodal);
    answer = plat::id_no;
    EXPECT_EQ(MessageBox("Retry ?", nullptr, 0), 0);
    answer = plat::id_ok;
    EXPECT_EQ(MessageBox("Go on ?", nullptr, plat::mb_okcancel), 1);
    EXPECT_EQ(seen_style, plat::mb_okcancel);
    answer = plat::id_cancel;
    EXPECT_EQ(MessageBox("Go on ?", nullptr, plat::mb_okcancel), 0);
    MessageBoxNote("Note", nullptr, 0);
    EXPECT_EQ(seen_style, plat::mb_iconquestion | plat::mb_ok | plat::mb_taskmodal);
    testing::internal::GetCapturedStderr();
    // The screen guard wrapped every box.
    EXPECT_EQ(Record::calls, "BABABABABA");
}

TEST_F(ErrorHandlerTest, ACatcherTakesTheTextsInsteadOfTheBoxes)
{
    static int boxes = 0;
    boxes = 0;
    plat::set_box_answer_hook([](const char*, const char*, uint32_t) {
        ++boxes;
        return plat::id_ok;
    });
    static std::string caught;
    caught.clear();
    error_handler.catcher = [](const char* text) { caught += std::string(text) + "|"; };
    error_handler.before_box = Record::before;
    // A fatal report gives its text before its hook, which may leave.
    struct Left
    {};
    // The hook leaves by an exception, which unwinds out of fatal before it ends the process.
    error_handler.on_fatal = [] { throw Left{}; };
    testing::internal::CaptureStderr();
    error_handler.error_box("bad member %d", 3);
    EXPECT_THROW(error_handler.fatal("bad table %s", "T"), Left);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(caught, "bad member 3|bad table T|");
    EXPECT_EQ(boxes, 0);
    EXPECT_EQ(Record::calls, "");

    // Without it boxes show again, and the fatal guard is clear.
    error_handler.catcher = nullptr;
    testing::internal::CaptureStderr();
    error_handler.error_box("shown");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(boxes, 1);
}

} // namespace
