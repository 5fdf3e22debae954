/*
 * Crashes child processes on purpose and judges the crash reporter by what they leave behind: the
 * signal that ended them and the report file in a temporary folder. run_child forks and waits,
 * crash picks the fault, and report_in fetches the file for the checks on its text. The later
 * tests call the parts directly in this process: the text builder, the stack walk, the removal of
 * the home folder, the message layout, sending to a local server, and the bug-report dialog driven
 * without a screen.
 */
#include "en/CrashReport.h"

#include "ilib/CommFrame.h"
#include "ilib/CommServer.h"
#include "ilib/poll_fd_array.h"

#include "support/TempDir.h"
#include "support/Xvfb.h"
#include "window/DialogBox.h"

#include <gtest/gtest.h>

// After gtest: the X headers define None, Bool and Status as macros.
#include "support/PointerHold.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Crashes on purpose; the sanitizers must not catch these first.
enum class Crash
{
    null_write,
    null_read,
    abort,
    illegal,
    divide,
    bus,
};

__attribute__((noinline, no_sanitize("address", "undefined"))) void null_write()
{
    // The pointer itself is volatile, so the compiler must load it and cannot assume that it is
    // null. Without that it could drop the write or replace it with a trap, which would raise
    // another signal.
    int* volatile p = nullptr;
    *p = 1;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int null_read()
{
    // Read through a volatile: an optimiser drops a plain read nobody uses.
    volatile int* volatile p = nullptr;
    return *p;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int divide()
{
    // The volatile divisor keeps the compiler from working out the division beforehand. The
    // processor then meets a real integer division by zero, which arrives as SIGFPE.
    volatile int zero = 0;
    volatile int quotient = 7 / zero; // kept, so that the division is done
    return quotient;
}

__attribute__((noinline, no_sanitize("address", "undefined"))) int bus_error(const char* folder)
{
    std::string path = std::string(folder) + "/empty";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    // O_TRUNC left the file with no bytes, yet mapping 4096 of them succeeds. The read of p[0]
    // then touches a page wholly beyond the end of the file, which raises SIGBUS rather than
    // SIGSEGV.
    auto* p = static_cast<volatile int*>(::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, fd, 0));
    return p[0];
}

__attribute__((noinline)) void crash(Crash kind, const char* folder)
{
    // The abort and illegal cases need no break because neither call returns. Only the bus case
    // uses folder, as the place for its empty file.
    switch (kind) {
    case Crash::null_write:
        null_write();
        break;
    case Crash::null_read:
        null_read();
        break;
    case Crash::abort:
        std::abort();
    case Crash::illegal:
        __builtin_trap();
    case Crash::divide:
        divide();
        break;
    case Crash::bus:
        bus_error(folder);
        break;
    }
}

// How a child ended. Read finished first: status is also filled in for a child that was killed at
// the limit, and then shows SIGKILL.
struct Ended
{
    bool finished = false; // false: still running at the limit, then killed
    int status = 0;
};

// Runs body in a child process and waits for it, at most limit_s seconds;
// beside runs in this process meanwhile. (No thread of this process may run
// while it forks: the child would inherit the locks it held.)
template <typename Body, typename Beside = void (*)()>
Ended run_child(
    Body body, int limit_s = 60, Beside beside = [] {})
{
    pid_t pid = ::fork();
    // The child leaves through _exit, so it never returns into the test runner or runs the
    // parent's exit handlers. A body that comes back without crashing ends with code 0, which the
    // WIFSIGNALED checks then reject.
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    // beside runs to its end before the limit is computed, so the time it takes is not part of
    // limit_s.
    beside();
    Ended e;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(limit_s);
    while (std::chrono::steady_clock::now() < until) {
        // WNOHANG makes waitpid return at once while the child still runs, so that the loop can
        // watch the clock. It looks again every 10 ms.
        pid_t r = ::waitpid(pid, &e.status, WNOHANG);
        if (r == pid) {
            e.finished = true;
            return e;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &e.status, 0);
    return e;
}

// The one report file below folder: its bytes, empty when there is none.
std::string report_in(const std::string& folder, const std::string& stem, int* count = nullptr)
{
    std::string found;
    int n = 0;
    std::error_code ec;
    // With the error code passed in, a missing folder gives an empty loop and a count of 0 instead
    // of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        // Takes names such as "tavrin-1.dmz" but not the script "tavrin-bugreport", which has the
        // right start and the wrong ending. The size test keeps size() - 4 from wrapping below
        // zero.
        if (name.rfind(stem + "-", 0) == 0 && name.size() > 4 &&
            name.compare(name.size() - 4, 4, ".dmz") == 0) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream ss;
            ss << in.rdbuf();
            found = ss.str();
            ++n;
        }
    }
    // With several matches the result is the file read last, so callers that need exactly one
    // report must check the count.
    if (count)
        *count = n;
    return found;
}

std::string self_path()
{
    char buf[4096];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure gives an empty path.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

struct CrashCase
{
    const char* name;
    Crash kind;
    int signal;
    const char* code_line;
    const char* extra;    // another line the report holds, or null
    bool in_test_program; // the faulting code is ours (not the C library)
};

// Pairs each fault with the signal that must end the child and the code line the report must hold.
// The two null cases share signal and code, so only the extra line tells a write from a read.
const CrashCase crash_cases[] = {
    {"null write", Crash::null_write, SIGSEGV, "\r\nException Code:  C0000005",
     "\r\nWrite Address:  0000000000000000", true},
    {"null read", Crash::null_read, SIGSEGV, "\r\nException Code:  C0000005",
     "\r\nRead Address:  0000000000000000", true},
    {"abort", Crash::abort, SIGABRT, "\r\nException Code:  40000015", nullptr, false},
    {"illegal instruction", Crash::illegal, SIGILL, "\r\nException Code:  C000001D", nullptr, true},
    {"divide by zero", Crash::divide, SIGFPE, "\r\nException Code:  C0000094", nullptr, true},
    {"bus error", Crash::bus, SIGBUS, "\r\nException Code:  C0000006", nullptr, true},
};

TEST(CrashReport, CrashingChildLeavesReportAndEndsBySignal)
{
    const std::string self = self_path();
    for (const CrashCase& c : crash_cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps earlier reports out of the count, which must be exactly
        // 1.
        TempDir dir;
        const std::string program = dir / "tavrin";
        // The handlers are armed inside the child, so the signal handling of the test program
        // itself stays as it was.
        Ended e = run_child([&] {
            crash_report.bind_debug_help();
            crash_report.arm(program.c_str());
            crash(c.kind, dir.path().c_str());
        });
        ASSERT_TRUE(e.finished);
        ASSERT_TRUE(WIFSIGNALED(e.status));
        // Writing the report must not hide the crash: the child still has to die by the signal of
        // its own fault, not exit normally.
        EXPECT_EQ(WTERMSIG(e.status), c.signal);

        int count = 0;
        std::string r = report_in(dir.path(), "tavrin", &count);
        ASSERT_EQ(count, 1);
        // The text, one zero byte, and no leading line break.
        ASSERT_FALSE(r.empty());
        // The last byte is checked and removed first, so that the search for a zero that follows
        // can only find one inside the text.
        EXPECT_EQ(r.back(), '\0');
        r.pop_back();
        EXPECT_EQ(r.find('\0'), std::string::npos);
        EXPECT_EQ(r.rfind("Windows:  ", 0), 0u);
        EXPECT_NE(r.find("\r\nProcess:  " + program + "\r\n"), std::string::npos);
        EXPECT_NE(r.find(c.code_line), std::string::npos);
        if (c.extra) {
            EXPECT_NE(r.find(c.extra), std::string::npos);
        }
        EXPECT_NE(r.find("\r\nInstruction:  "), std::string::npos);
        for (const char* reg : {"\r\nRegisters:\r\nRAX: ", "  RBX: ", "\r\nRSI: ", "  RBP: ",
                                "\r\nR8:  ", "\r\nR12: ", "  R15: ", "\r\nRIP: ", "  EFlags: "})
            EXPECT_NE(r.find(reg), std::string::npos) << reg;
        EXPECT_LT(r.size(), static_cast<size_t>(CrashReport::text_size));
        size_t stack = r.find("\r\nCall Stack:");
        ASSERT_NE(stack, std::string::npos);
        if (c.in_test_program) {
            EXPECT_NE(r.find("\r\nModule:  " + self + "\r\nDate Modified:  "), std::string::npos);
            // The faulting frame under the test program's base and path, then
            // at least one caller with its stack values.
            std::string frames = r.substr(stack);
            // The searches run in order, each from the previous hit: the program's module line
            // with its first frame, then the exception offset, then a further frame and its
            // values. This proves their sequence, not just their presence.
            size_t module = frames.find("  " + self + "\r\n  +");
            ASSERT_NE(module, std::string::npos);
            size_t first = frames.find("  Exception Offset", module);
            ASSERT_NE(first, std::string::npos);
            EXPECT_NE(frames.find("\r\n  +", first), std::string::npos);
            EXPECT_NE(frames.find("  (", first), std::string::npos);
            // One base-and-path line per change of module.
            EXPECT_EQ(frames.find("  " + self + "\r\n", module + 1), std::string::npos);
        }
    }
}

TEST(CrashReport, UnwritableProgramFolderPutsReportInUserFolder)
{
    TempDir dir;
    // The folder in this path is never created, so no report can be written beside the program.
    // The reporter has to fall back to the user folder, which the child's environment places under
    // docs.
    const std::string program = dir / "no-such-folder/tavrin";
    const std::string docs = dir / "docs";
    Ended e = run_child([&] {
        ::setenv("TAVRIN_USER_DIR", docs.c_str(), 1);
        crash_report.arm(program.c_str());
        null_write();
    });
    ASSERT_TRUE(e.finished);
    ASSERT_TRUE(WIFSIGNALED(e.status));
    EXPECT_EQ(WTERMSIG(e.status), SIGSEGV);
    int count = 0;
    std::string r = report_in(docs + "/My Games/Tavrin", "tavrin", &count);
    EXPECT_EQ(count, 1);
    EXPECT_NE(r.find("\r\nWrite Address:  0000000000000000"), std::string::npos);
}

// Waits for a file another process makes; false after 30 seconds.
bool wait_for(const std::string& path)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A game that crashes while it holds the pointer (full screen: the grab)
// lets go of it before the bug-report dialog opens, so that the
// dialog takes clicks and keys. The dialog program here only says that it
// is up and waits, while this test asks X for the pointer.
TEST(CrashReport, ACrashGivesThePointerBackBeforeTheDialogOpens)
{
    Xvfb server;
    if (!server.ok())
        GTEST_SKIP() << "no Xvfb to hold the pointer on";
    TempDir dir;
    const std::string program = dir / "tavrin";
    dir.write("tavrin-bugreport", "#!/bin/sh\n"
                                  "cat >/dev/null\n"
                                  "d=$(dirname \"$0\")\n"
                                  ": >\"$d/dialog\"\n"
                                  "while [ ! -e \"$d/go\" ]; do sleep 0.05; done\n");
    std::filesystem::permissions(dir / "tavrin-bugreport", std::filesystem::perms::owner_all);
    int held = -1, in_dialog = -1;
    bool dialog = false;
    // The two processes take turns through files. The child makes "held", this side tries the
    // pointer and makes "crash", the child faults, the dialog script makes "dialog", and this side
    // tries the pointer again.
    auto other_program = [&] {
        if (wait_for(dir / "held")) {
            held = pointer_hold::others_grab();
            std::ofstream(dir / "crash").flush();
            dialog = wait_for(dir / "dialog");
            if (dialog)
                in_dialog = pointer_hold::others_grab();
        }
        // Written on every path, even after a failed wait, because the dialog script loops until
        // this file exists.
        std::ofstream(dir / "go").flush();
    };
    // Exit code 2 means that the child could not hold the pointer, 3 that the word to crash never
    // came. Both are normal exits, so the WIFSIGNALED check below fails for them.
    const Ended e = run_child(
        [&] {
            ::unsetenv("SDL_VIDEODRIVER");
            ::unsetenv("TAVRIN_HEADLESS");
            plat::WindowHandle hwnd = plat::create_window("Tavrin", 320, 240, nullptr);
            if (!hwnd || !pointer_hold::hold(hwnd))
                ::_exit(2);
            // Arming comes before "held" appears, because the other side may ask for the crash as
            // soon as it sees that file.
            crash_report.arm(program.c_str());
            std::ofstream(dir / "held").flush();
            if (wait_for(dir / "crash"))
                null_write();
            ::_exit(3);
        },
        60, other_program);
    ASSERT_TRUE(e.finished);
    ASSERT_TRUE(WIFSIGNALED(e.status)) << "the game could not hold the pointer";
    EXPECT_EQ(WTERMSIG(e.status), SIGSEGV);
    // X answers AlreadyGrabbed while another client holds the pointer and GrabSuccess when it is
    // free. The starting value -1 matches neither, so a try that never took place fails here.
    EXPECT_EQ(held, AlreadyGrabbed) << "the running game held the pointer";
    ASSERT_TRUE(dialog) << "the dialog program never ran";
    EXPECT_EQ(in_dialog, GrabSuccess) << "the dialog opened while the game held the pointer";
}

TEST(CrashReport, CrashInsideHandlerEndsTheProcess)
{
    struct Case
    {
        const char* name;
        plat::CrashHandler handler;
        int signal;
    };
    // The first fault is the null write in each case, and signal is what must end the child after
    // the handler itself goes wrong. An abort in the handler thus ends it with SIGABRT, not with
    // the first SIGSEGV.
    static const Case cases[] = {
        {"fault in the handler", [](const plat::CrashInfo&) { null_write(); }, SIGSEGV},
        {"abort in the handler", [](const plat::CrashInfo&) { std::abort(); }, SIGABRT},
        {"other fault in the handler", [](const plat::CrashInfo&) { divide(); }, SIGFPE},
        // A handler that never finishes is ended by its watchdog with the
        // original signal.
        {"handler that hangs",
         [](const plat::CrashInfo&) {
             // The watchdog is set before the endless loop, since nothing after the loop would
             // run. If it failed to fire, run_child would kill the child at its limit and finished
             // would be false.
             plat::crash_watchdog(1);
             for (;;)
                 ::pause();
         },
         SIGSEGV},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ended e = run_child([&] {
            plat::crash_signals_arm(c.handler);
            null_write();
        });
        ASSERT_TRUE(e.finished) << "the crashed child still ran at the limit";
        ASSERT_TRUE(WIFSIGNALED(e.status));
        EXPECT_EQ(WTERMSIG(e.status), c.signal);
    }
}

TEST(CrashReport, ReportWithoutExceptionWalksFromCaller)
{
    char text[CrashReport::text_size];
    // With no crash information the text has no exception part, and the stack walk starts from the
    // code that called build_text. The returned length excludes the terminating zero.
    int n = CrashReport::build_text(nullptr, text, sizeof text);
    std::string r(text, static_cast<size_t>(n));
    EXPECT_EQ(r.rfind("Windows:  ", 0), 0u);
    EXPECT_EQ(r.find("Exception Code"), std::string::npos);
    size_t stack = r.find("\r\nCall Stack:");
    ASSERT_NE(stack, std::string::npos);
    EXPECT_NE(r.find("  " + self_path() + "\r\n  +", stack), std::string::npos);
    EXPECT_NE(r.find("  (", stack), std::string::npos);
    // At most max_frames frames.
    int frames = 0;
    for (size_t p = r.find("\r\n  +", stack); p != std::string::npos; p = r.find("\r\n  +", p + 1))
        ++frames;
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, CrashReport::max_frames);
}

// Recursion deeper than the walk's limit.
__attribute__((noinline)) int deep(int n, char* text, int size)
{
    if (n == 0)
        return CrashReport::build_text(nullptr, text, size);
    int r = deep(n - 1, text, size);
    asm volatile("" ::: "memory"); // keeps the call from becoming a jump
    return r;
}

TEST(CrashReport, DeepStackListsTwentyFrames)
{
    char text[CrashReport::text_size];
    // A start value of 40 puts 41 calls of deep on the stack, more than the walk may list, so the
    // count must equal max_frames exactly.
    int n = deep(40, text, sizeof text);
    std::string r(text, static_cast<size_t>(n));
    int frames = 0;
    for (size_t p = r.find("\r\n  +"); p != std::string::npos; p = r.find("\r\n  +", p + 1))
        ++frames;
    EXPECT_EQ(frames, CrashReport::max_frames);
}

TEST(CrashReport, FindModuleKnowsTheProgram)
{
    char path[CrashReport::path_size];
    uint64_t base = 0;
    // The address of a function in this file surely lies in the test program, so the module found
    // must be the program and its base no higher than the address. Address 8 belongs to no module.
    auto here = reinterpret_cast<uint64_t>(&deep);
    ASSERT_TRUE(CrashReport::find_module(here, path, &base));
    EXPECT_EQ(std::string(path), self_path());
    EXPECT_LE(base, here);
    EXPECT_FALSE(CrashReport::find_module(8, path, &base));
}

TEST(CrashText, StaysWithinItsBuffer)
{
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    // The text is told of 6 bytes of the 8, which leaves room for five characters and the zero.
    // "abc" and "BEEF" are therefore cut to "abcBE", and buf[6] must keep its 'x'.
    CrashText t(buf, 6);
    t.add("abc");
    t.add_hex(0xBEEF, 4);
    EXPECT_STREQ(buf, "abcBE");
    EXPECT_TRUE(t.overflowed());
    EXPECT_EQ(buf[6], 'x');

    char big[64];
    CrashText u(big, sizeof big);
    u.add_hex(0, 8);
    u.add_char(' ');
    u.add_hex(0xC0000005u, 8);
    u.add_char(' ');
    // The second argument is a least number of digits, not a limit: all 16 digits appear although
    // 1 is asked for, while 7 with a width of 2 is padded to "07".
    u.add_hex(0xABCDEF0123456789ull, 1);
    u.add_char(' ');
    u.add_dec(7, 2);
    u.add_char(' ');
    u.add_dec(-42);
    u.add_char(' ');
    u.add_dec(2026);
    EXPECT_STREQ(big, "00000000 C0000005 ABCDEF0123456789 07 -42 2026");
    EXPECT_FALSE(u.overflowed());
    // Nine characters are the eight zeros and the space after them. The rest must move to the
    // front with its terminating zero.
    u.drop_front(9);
    EXPECT_STREQ(big, "C0000005 ABCDEF0123456789 07 -42 2026");
}

TEST(CrashReport, StripHomeReplacesOnlyWholeHomeFolders)
{
    struct Case
    {
        const char* home;
        const char* text;
        const char* expected;
    };
    // A home folder counts only as a whole path part, so "/home/anna" is left alone when home is
    // "/home/ann". A slash at its end makes no difference. An empty, null or "/" home replaces
    // nothing, as "/" would otherwise match the start of every absolute path.
    const Case cases[] = {
        {"/home/ann", "Process:  /home/ann/games/tavrin\r\n/home/anna/x /home/ann",
         "Process:  ~/games/tavrin\r\n/home/anna/x ~"},
        {"/home/ann/", "/home/ann/a", "~/a"},
        {"", "/home/ann/a", "/home/ann/a"},
        {nullptr, "/home/ann/a", "/home/ann/a"},
        {"/", "/usr/lib/x", "/usr/lib/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        char out[128];
        int n = CrashReport::strip_home(c.text, static_cast<int>(std::strlen(c.text)), c.home, out,
                                        sizeof out);
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    }
    // Five bytes hold four characters and the zero, so the copy is cut short but still terminated.
    char small[5];
    CrashReport::strip_home("abcdefgh", 8, "/h", small, sizeof small);
    EXPECT_STREQ(small, "abcd");
}

TEST(CrashReport, MessageLayout)
{
    static uint8_t m[CrashReport::message_buffer_size];
    // The buffer starts out full of a value other than zero, so a header byte that build_message
    // fails to clear shows up in the loop below.
    std::memset(m, 0xAB, sizeof m);
    const char text[] = "Windows:  6.1.0, SP 0.0\r\nProcess:  ~/tavrin";
    int n = CrashReport::build_message("", "", text, static_cast<int>(sizeof text - 1), m);
    EXPECT_EQ(n, 200 + static_cast<int>(sizeof text - 1));
    EXPECT_EQ(m[0], 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m + 1)), "Tavrin");
    for (int i = 7; i < 200; ++i)
        ASSERT_EQ(m[i], 0) << i;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m + 200), sizeof text - 1), text);
    EXPECT_EQ(m[n], 0);

    // Fields at their limits; a long report is cut at a line end.
    std::string description(200, 'd');
    std::string email(50, 'e');
    std::string longtext;
    while (longtext.size() < 4000)
        longtext += "\r\n  +00001234  (1, 2, 3, 4, 5)";
    n = CrashReport::build_message(description.c_str(), email.c_str(), longtext.data(),
                                   static_cast<int>(longtext.size()), m);
    // The description starts at byte 34 and is cut to 127 characters, ending at byte 160. Its
    // terminating zero still lies before the e-mail field, which starts at 163 and keeps 31
    // characters.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m + 34)), std::string(127, 'd'));
    EXPECT_EQ(m[162], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(m + 163)), std::string(31, 'e'));
    EXPECT_LE(n, CrashReport::max_payload);
    std::string sent(reinterpret_cast<char*>(m + 200), static_cast<size_t>(n - 200));
    // What is sent must be an unchanged beginning of the report, and the first part left out must
    // start with a line break. Together these show that no line was cut in two.
    EXPECT_EQ(longtext.compare(0, sent.size(), sent), 0);
    EXPECT_EQ(longtext.compare(sent.size(), 2, "\r\n"), 0);
}

TEST(CrashReport, SendWithoutHostSendsNothing)
{
    CrashReport r;
    EXPECT_EQ(r.send("text", 4), 0);
    std::snprintf(r.server_host, sizeof r.server_host, "%s", "host.invalid");
    EXPECT_EQ(r.send("text", 4), 0);
}

// Carries results from the server thread to the test. port also serves as a signal: 0 means not
// listening yet, -1 that listening failed, and another value is the port to send to.
struct Received
{
    std::atomic<int> port{0};
    std::atomic<bool> done{false};
    std::string bytes;
};

void on_message(CommServer* s, int32_t, const uint8_t* bytes, int n)
{
    auto* r = static_cast<Received*>(s->owner());
    // bytes is a plain string, so it is filled before done is set, and the test reads it only
    // after joining the thread.
    r->bytes.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(n));
    r->done = true;
}

TEST(CrashReport, SentReportLeavesOutHomeFolder)
{
    ::setenv("HOME", "/home/tester", 1);
    Received got;
    std::thread server_thread([&] {
        poll_fd_array list;
        CommServer server;
        CommServer* servers[1] = {&server};
        list.init(0, nullptr, 1, servers, 0, nullptr);
        server.set_bind_address(htonl(INADDR_LOOPBACK));
        // Port 0 lets the system choose a free one, so the real number must be asked for
        // afterwards and handed to the waiting test.
        if (server.listen(&list, 0, nullptr, on_message, nullptr, &got, frame_mode_plain) == 1) {
            got.port = server.port();
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!got.done && std::chrono::steady_clock::now() < until)
                list.wait(5);
        } else {
            got.port = -1;
        }
        server.close();
        list.free();
    });
    while (got.port == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(got.port.load(), 0);

    CrashReport r;
    std::snprintf(r.server_host, sizeof r.server_host, "%s", "127.0.0.1");
    r.port = static_cast<uint16_t>(got.port.load());
    std::snprintf(r.description, sizeof r.description, "%s", "opened the lobby");
    std::snprintf(r.email, sizeof r.email, "%s", "ann@example.org");
    const std::string text =
        "Process:  /home/tester/games/tavrin\r\nModule:  /home/tester/games/tavrin";
    EXPECT_EQ(r.send(text.data(), static_cast<int>(text.size())), 1);
    // send can return before the server has handled the message, so the join must come before the
    // checks on what arrived.
    server_thread.join();

    ASSERT_TRUE(got.done);
    ASSERT_GE(got.bytes.size(), 200u);
    EXPECT_EQ(got.bytes[0], 1);
    EXPECT_STREQ(got.bytes.c_str() + 34, "opened the lobby");
    EXPECT_STREQ(got.bytes.c_str() + 163, "ann@example.org");
    EXPECT_EQ(got.bytes.substr(200), "Process:  ~/games/tavrin\r\nModule:  ~/games/tavrin");
}

class BugReportDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The controls must be in the box before the init message, because dialog_proc fills in
        // their texts and sets the focus in answer to it.
        int count = 0;
        const plat::DialogControl* controls = CrashReport::dialog_controls(&count);
        box.set_controls(controls, count);
        CrashReport::dialog_proc(box, plat::dialog_init, 0, &report);
    }

    CrashReport report;
    plat::DialogBox box;
};

TEST_F(BugReportDialog, OpensWithTextsAndFocusOnSend)
{
    char text[300];
    const std::pair<int, int> texts[] = {{1002, 2}, {1005, 1}, {1012, 3},
                                         {1013, 5}, {1007, 4}, {1, 6}};
    for (const auto& [control, number] : texts) {
        box.get_text(control, text, sizeof text);
        EXPECT_STREQ(text, CrashReport::string_text(number)) << control;
    }
    EXPECT_EQ(box.focus(), 1);
    EXPECT_EQ(CrashReport::string_text(0), nullptr);
    EXPECT_EQ(CrashReport::string_text(7), nullptr);
}

TEST_F(BugReportDialog, SendTakesFieldsWithinTheirLimits)
{
    // The focus is on the Send button here, so this text must go nowhere. The description check
    // below would show it if it had landed in the field.
    box.type_text("typed with the focus on Send");
    box.set_focus(1010);
    box.type_text(std::string(200, 'x').c_str());
    box.set_focus(1000);
    box.type_text(std::string(50, 'y').c_str());
    // Pressing Send copies the fields into the report, cut to 127 and 31 characters, the same
    // limits that the message layout has.
    CrashReport::dialog_proc(box, plat::dialog_command, plat::dialog_id_ok, &report);
    EXPECT_TRUE(box.ended());
    EXPECT_EQ(box.result(), 1);
    EXPECT_EQ(std::string(report.description), std::string(127, 'x'));
    EXPECT_EQ(std::string(report.email), std::string(31, 'y'));
}

TEST_F(BugReportDialog, CloseCancels)
{
    box.set_focus(1010);
    box.type_text("something");
    // Cancel ends the dialog with 0 and copies nothing, so the typed text never reaches the
    // report.
    CrashReport::dialog_proc(box, plat::dialog_command, plat::dialog_id_cancel, &report);
    EXPECT_TRUE(box.ended());
    EXPECT_EQ(box.result(), 0);
    EXPECT_STREQ(report.description, "");
    // Headless: no dialog, the answer is cancel.
    EXPECT_EQ(report.run_dialog("report"), 0);
}

} // namespace
