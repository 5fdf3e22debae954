// The log of opinion keys without a text, "opinion.txt" in the working
// folder: each distinct line once while it is among the last eight seen,
// under a dated header per opening; a log grown past 100 MiB starts again.
#include "firms/Opinion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

struct LogState
{
    std::FILE* file = nullptr;
    std::vector<std::string> lines; // least recently seen first
};

LogState& log_state()
{
    static LogState state;
    return state;
}

std::FILE* open_log()
{
    constexpr const char* name = "opinion.txt";
    std::FILE* f = std::fopen(name, "rb");
    if (!f)
        return std::fopen(name, "wb");
    const bool too_big = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) > OpinionList::log_limit;
    std::fclose(f);
    return std::fopen(name, too_big ? "wb" : "ab");
}

} // namespace

int32_t OpinionList::write_log(const char* line)
{
    LogState& s = log_state();
    const std::string key(line ? line : "", 0,
                          std::min<size_t>(std::strlen(line ? line : ""), log_line_chars));
    for (size_t i = s.lines.size(); i-- > 0;) {
        if (s.lines[i] == key) {
            s.lines.erase(s.lines.begin() + static_cast<std::ptrdiff_t>(i));
            s.lines.push_back(key);
            return 0;
        }
    }
    if (s.lines.size() >= static_cast<size_t>(log_lines))
        s.lines.erase(s.lines.begin());
    s.lines.push_back(key);
    if (!s.file) {
        s.file = open_log();
        if (s.file) {
            const std::time_t now = std::time(nullptr);
            std::tm t{};
            localtime_r(&now, &t);
            std::fprintf(s.file, "------ %d-%02d-%02d %02d:%02d ------\n", t.tm_year + 1900,
                         t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
        }
    }
    if (!s.file)
        return 0;
    std::fprintf(s.file, "%s", line ? line : "");
    std::fflush(s.file);
    return 1;
}

void OpinionList::close_log()
{
    LogState& s = log_state();
    if (s.file)
        std::fclose(s.file);
    s.file = nullptr;
}

void OpinionList::forget_log_lines()
{
    log_state().lines.clear();
}
