/*
 * Builds the older archive in memory: older_archive writes the index and the data side by side
 * while a running offset ties them together, and resx_command feeds it the files named on the
 * command line.
 */
#include "ResxWriter.h"

#include "MkpackIo.h"

#include <cstdint>
#include <cstring>
#include <set>

namespace mkpack {

std::string older_archive(const std::vector<std::pair<std::string, std::string>>& entries)
{
    if (entries.size() > INT16_MAX)
        fail("an older archive holds at most 32767 entries");
    std::set<std::string> names;
    // Offsets count from the start of the archive. Two members and the closing entry make the
    // first data start at 2 + 13 * 3 = 41.
    uint64_t offset = 2 + 13 * (entries.size() + 1);
    std::string index, data;
    auto entry = [&](const std::string& name) {
        if (offset > INT32_MAX)
            fail("an older archive holds at most 2 GB");
        // Nine zero bytes leave a zero after even an 8-character name.
        std::string e(9, 0);
        std::memcpy(e.data(), name.data(), name.size());
        index += e + le32(static_cast<uint32_t>(offset));
    };
    for (const auto& [name, bytes] : entries) {
        if (name.empty() || name.size() > 8)
            fail("older archive names have 1 to 8 characters: " + name);
        if (!names.insert(name).second)
            fail("older archive name given twice: " + name);
        entry(name);
        data += bytes;
        offset += bytes.size();
    }
    entry("");
    return le16(static_cast<uint16_t>(entries.size())) + index + data;
}

} // namespace mkpack

int resx_command(int argc, char** argv)
{
    using namespace mkpack;
    if (argc < 3)
        fail("usage: mkpack resx <out> [NAME=file]...");
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t eq = arg.find('=');
        if (eq == std::string::npos)
            fail("members are NAME=file: " + arg);
        // Only the first '=' splits, so the file's path may hold more.
        entries.emplace_back(arg.substr(0, eq), read_file(arg.substr(eq + 1)));
    }
    write_file(argv[2], older_archive(entries));
    return 0;
}
