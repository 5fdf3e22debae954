// What every fuzz target shares: its own install folder as the current
// folder (with the user folder inside it), boxes answered without a word,
// and fatal reports that end the input instead of the program, so that a
// refusal by design is told apart from a crash.
#pragma once

#include "FuzzFolder.h"

#include "ilib/ErrorHandler.h"
#include "win32/MsgBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fuzz {

// Thrown by the fatal hook; the target catches it where the input ends.
struct Fatal
{};

// The input read as little-endian numbers; past its end every byte is 0.
class Bytes
{
public:
    Bytes(const uint8_t* d, size_t n) : d_(d), n_(n) {}
    uint8_t u8() { return i_ < n_ ? d_[i_++] : 0; }
    int16_t s16() { return static_cast<int16_t>(u8() | (u8() << 8)); }
    int32_t s32()
    {
        return static_cast<int32_t>(u8() | (u8() << 8) | (u8() << 16) | (uint32_t{u8()} << 24));
    }
    float f32()
    {
        const int32_t v = s32();
        float f = 0.0f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }

private:
    const uint8_t* d_;
    size_t n_;
    size_t i_ = 0;
};

inline std::string& root_dir()
{
    static std::string dir;
    return dir;
}

inline int quiet_answer(const char*, const char*, uint32_t style)
{
    return plat::default_answer(style);
}

// Once per process, before the first input.
inline void set_up()
{
    if (!root_dir().empty())
        return;
    std::string pattern = (scratch_folder() / "tavrin-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    root_dir() = pattern;
    std::filesystem::create_directories(pattern + "/RESOURCE");
    std::filesystem::create_directories(pattern + "/TEXTURES");
    std::filesystem::create_directories(pattern + "/user/My Games/Tavrin");
    std::filesystem::current_path(pattern);
    ::setenv("TAVRIN_HEADLESS", "1", 1);
    ::setenv("TAVRIN_USER_DIR", (pattern + "/user").c_str(), 1);
    plat::set_box_answer_hook(quiet_answer);
    error_handler.on_fatal = [] { throw Fatal{}; };
    std::atexit([] {
        std::error_code ec;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(root_dir(), ec);
    });
}

// Writes bytes to a file below the install folder, whose folder exists
// (set_up makes RESOURCE, TEXTURES and user; a target makes any other once).
inline std::string put(const std::string& rel, const uint8_t* data, size_t size)
{
    const std::string p = root_dir() + "/" + rel;
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += size_t(n);
    }
    ::close(fd);
    return p;
}

// Runs one use of the input; a fatal report ends it like a refusal.
template <class F> void guarded(F&& f)
{
    try {
        f();
    } catch (const Fatal&) {
    }
}

// Cuts an input into n parts: each but the last is led by a 32-bit
// little-endian length (cut to what is left); the last takes the rest. The
// seed writer lays several files out this way for the targets that read more
// than one.
inline std::vector<std::string> split(const uint8_t* data, size_t size, int n)
{
    std::vector<std::string> parts;
    size_t at = 0;
    for (int i = 0; i + 1 < n; ++i) {
        uint32_t len = 0;
        if (size - at >= 4) {
            std::memcpy(&len, data + at, 4);
            at += 4;
        } else {
            at = size;
        }
        const size_t take = std::min<size_t>(len, size - at);
        parts.emplace_back(reinterpret_cast<const char*>(data + at), take);
        at += take;
    }
    parts.emplace_back(reinterpret_cast<const char*>(data + at), size - at);
    return parts;
}

inline std::string put(const std::string& rel, const std::string& bytes)
{
    return put(rel, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace fuzz
