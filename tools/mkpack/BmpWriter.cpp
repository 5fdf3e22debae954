#include "BmpWriter.h"

#include "MkpackIo.h"

using namespace mkpack;

int bmp_command(int argc, char** argv)
{
    if (argc != 4)
        fail("usage: mkpack bmp <grid> <out>");
    const std::vector<std::string> rows = content_lines(read_file(argv[2]));
    if (rows.empty())
        fail(std::string("no rows in ") + argv[2]);
    const size_t width = rows[0].size();
    for (const std::string& r : rows) {
        if (r.size() != width)
            fail(std::string("rows of different widths in ") + argv[2]);
        if (r.find_first_not_of("#.") != std::string::npos)
            fail("cells are '#' or '.': " + r);
    }
    const uint32_t row_size = static_cast<uint32_t>((width * 3 + 3) / 4 * 4);
    const uint32_t pixels = row_size * static_cast<uint32_t>(rows.size());
    std::string out = "BM" + le32(54 + pixels) + le32(0) + le32(54);
    out += le32(40) + le32(static_cast<uint32_t>(width)) + le32(static_cast<uint32_t>(rows.size()));
    out +=
        le16(1) + le16(24) + le32(0) + le32(pixels) + le32(2835) + le32(2835) + le32(0) + le32(0);
    // Bottom-up rows, each padded to four bytes.
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        std::string line;
        for (char c : *r)
            line.append(3, c == '#' ? '\xFF' : '\0');
        line.resize(row_size, '\0');
        out += line;
    }
    write_file(argv[3], out);
    return 0;
}
