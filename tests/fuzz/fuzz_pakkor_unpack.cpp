// "pakkor ARCHIVE -U" on a damaged archive, run through the tool's own entry
// point in an empty folder; what it unpacked is cleared after each input.
#include "FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

int pakkor_main(int argc, char** argv);

namespace {

std::string g_root;

void set_up()
{
    if (!g_root.empty())
        return;
    std::string pattern = (fuzz::scratch_folder() / "pakkor-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    g_root = pattern;
    std::filesystem::create_directories(g_root + "/out");
    std::filesystem::current_path(g_root + "/out");
    // The tool talks on standard output; the fuzzer's own output is on standard error.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0)
        ::dup2(null, 1);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::current_path("/", ec);
        std::filesystem::remove_all(g_root, ec);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    set_up();
    const std::string archive = g_root + "/IN.RES";
    std::ofstream(archive, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string prog = "pakkor", unpack = "-U";
    char* argv[] = {prog.data(), const_cast<char*>(archive.c_str()), unpack.data(), nullptr};
    pakkor_main(3, argv);
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(g_root + "/out", ec))
        std::filesystem::remove_all(e.path(), ec);
    return 0;
}
