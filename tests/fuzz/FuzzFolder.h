// Where the fuzz targets keep the files they write for each input: a folder
// in memory where there is one, since every input rewrites a file and a disk
// file system flushes such rewrites on close.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fuzz {

inline std::filesystem::path scratch_folder()
{
    if (const char* dir = std::getenv("TAVRIN_FUZZ_DIR"); dir && *dir)
        return dir;
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

} // namespace fuzz
