// A private X server for tests that need real window-system events: it
// starts Xvfb on a free display number and points DISPLAY at it; the server
// goes with the object. ok() is false when Xvfb is not installed or does not
// come up; such a test skips.
#pragma once

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

class Xvfb
{
public:
    Xvfb()
    {
        for (int n = 90 + static_cast<int>(::getpid() % 60); n < 250 && pid_ <= 0; n += 7) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            struct stat st;
            if (::stat(socket.c_str(), &st) == 0)
                continue; // taken
            // Printed, not concatenated: g++ 12 at -O2 warns falsely on a
            // literal joined to a short temporary string.
            char name[16];
            std::snprintf(name, sizeof name, ":%d", n);
            display_ = name;
            pid_ = ::fork();
            if (pid_ == 0) {
                std::freopen("/dev/null", "w", stderr);
                ::execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1280x1024x24",
                         "-nolisten", "tcp", static_cast<char*>(nullptr));
                std::_Exit(127);
            }
            // Up when its socket is there (a few seconds at most).
            for (int i = 0; i < 100 && pid_ > 0; ++i) {
                if (::stat(socket.c_str(), &st) == 0) {
                    ::setenv("DISPLAY", display_.c_str(), 1);
                    return;
                }
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) == pid_)
                    pid_ = -1; // it died: no Xvfb here
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            stop();
            return;
        }
    }
    ~Xvfb() { stop(); }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    bool ok() const { return pid_ > 0; }
    const std::string& display() const { return display_; }

private:
    void stop()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

    std::string display_;
    pid_t pid_ = -1;
};
