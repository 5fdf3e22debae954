// A private X server for tests that need real window-system events: it
// starts Xvfb on a free display number and points DISPLAY at it; the server
// goes with the object. ok() is false when Xvfb is not installed or does not
// come up; such a test skips.
//
// The server picks its display number itself and says it once it takes
// connections: test programs run side by side, and a number found free by
// looking may be taken by another program's server a moment later.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class Xvfb
{
public:
    Xvfb()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            std::freopen("/dev/null", "w", stderr);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                     "-nolisten", "tcp", static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        ::close(fds[1]);
        std::string number;
        if (pid_ > 0)
            number = read_number(fds[0]);
        ::close(fds[0]);
        if (number.empty()) {
            stop();
            return;
        }
        display_ = std::string(":").append(number);
        if (const char* old = std::getenv("DISPLAY"))
            saved_display_ = old, had_display_ = true;
        ::setenv("DISPLAY", display_.c_str(), 1);
        pointed_ = true;
    }
    ~Xvfb() { stop(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool ok() const { return pid_ > 0; }
    const std::string& display() const { return display_; }

private:
    // The display number's line, within a few seconds; empty when the server
    // died or said nothing.
    static std::string read_number(int fd)
    {
        std::string number;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0)
                continue;
            char c = 0;
            if (::read(fd, &c, 1) != 1)
                return {}; // the server ended
            if (c == '\n')
                return number;
            if (c < '0' || c > '9')
                return {};
            number += c;
        }
        return {};
    }

    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
        // The later tests of the program see the display they had.
        if (pointed_) {
            if (had_display_)
                ::setenv("DISPLAY", saved_display_.c_str(), 1);
            else
                ::unsetenv("DISPLAY");
            pointed_ = false;
        }
    }

    std::string display_;
    std::string saved_display_;
    bool had_display_ = false;
    bool pointed_ = false;
    pid_t pid_ = -1;
};
