// tavrin-bugreport: started by the crash handler of a failed game with the
// report text on standard input and the bug-report server's host as its
// argument. Shows the "Bug Report" dialog and sends the report when the
// player chooses Send. Exit code 1 for Send, 0 for cancel.
#include "en/CrashReport.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    static char text[CrashReport::text_size];
    size_t n = std::fread(text, 1, sizeof text - 1, stdin);
    text[n] = 0;
    // The file holds one zero byte after the text; a pipe may carry it too.
    n = std::strlen(text);
    if (argc > 1)
        std::snprintf(crash_report.server_host, sizeof crash_report.server_host, "%s", argv[1]);
    if (crash_report.run_dialog(text) != 1)
        return 0;
    crash_report.send(text, static_cast<int>(n));
    return 1;
}
