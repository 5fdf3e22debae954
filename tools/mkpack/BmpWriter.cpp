/*
 * Turns text grids into uncompressed 24-bit bitmaps, in black and white or in the floor's cell
 * colours. Both commands take the same path: read the rows, check their widths and cells, work out
 * the padded row size, build the 54 header bytes and append the pixel rows from the last text line
 * to the first. The output is written only at the end, so a grid that fails a check writes
 * nothing.
 */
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
    // The first row sets the width that the others must match; rows[0] exists because an empty
    // grid has failed above.
    const size_t width = rows[0].size();
    for (const std::string& r : rows) {
        if (r.size() != width)
            fail(std::string("rows of different widths in ") + argv[2]);
        if (r.find_first_not_of("#.") != std::string::npos)
            fail("cells are '#' or '.': " + r);
    }
    // Bitmap rows fill whole groups of four bytes. A width of 5 needs 15 colour bytes, and (15 +
    // 3) / 4 * 4 gives 16, so one byte is padding.
    const uint32_t row_size = static_cast<uint32_t>((width * 3 + 3) / 4 * 4);
    const uint32_t pixels = row_size * static_cast<uint32_t>(rows.size());
    // The two headers take 14 and 40 bytes, so the pixels start at 54. A grid of 5 by 2 cells has
    // 32 pixel bytes and a file size of 86.
    std::string out = "BM" + le32(54 + pixels) + le32(0) + le32(54);
    // A positive height tells readers that the rows run bottom-up, so it must agree with the
    // reversed loop below.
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

namespace {

// The floor bitmap's colour of a cell letter (red, green, blue).
bool floor_colour(char c, uint32_t& rgb)
{
    switch (c) {
    case '.':
        rgb = 0xFFFFFF; // open floor
        return true;
    case '#':
        rgb = 0x0000FF; // wall
        return true;
    case ' ':
        rgb = 0x000000; // void
        return true;
    case 'r':
        rgb = 0xFF0000; // obstacle floor
        return true;
    case 'm':
        rgb = 0xFF00FF; // kept clear
        return true;
    case 'y':
        rgb = 0xFFFF00; // ledge
        return true;
    default:
        if (c >= '0' && c <= '7') {
            // The digit lands in the blue byte, so '3' gives 0x00FF03.
            rgb = 0x00FF00u + static_cast<uint32_t>(c - '0'); // window styles
            return true;
        }
        // An unknown letter leaves rgb as it was, so the caller has to look at the result.
        return false;
    }
}

} // namespace

int bitmap_command(int argc, char** argv)
{
    if (argc != 4)
        fail("usage: mkpack bitmap <grid> <out>");
    // Lines of the grid, its first the picture's top row; each row stands
    // between two '|', so that blanks stay cells and '#' starts no comment.
    std::vector<std::string> rows;
    for (const std::string& line : content_lines(read_file(argv[2]))) {
        // The size check keeps a lone '|' from serving as both the front and the back bar.
        if (line.size() < 2 || line.front() != '|' || line.back() != '|')
            fail("each row stands between two '|': " + line);
        rows.push_back(line.substr(1, line.size() - 2));
    }
    if (rows.empty())
        fail(std::string("no rows in ") + argv[2]);
    const size_t width = rows[0].size();
    for (const std::string& r : rows) {
        if (r.size() != width)
            fail(std::string("rows of different widths in ") + argv[2]);
        // This pass only checks the letters; the colours are looked up again when the pixels are
        // written.
        uint32_t rgb = 0;
        for (char c : r)
            if (!floor_colour(c, rgb))
                fail(std::string("no floor cell '") + c + "' in: " + r);
    }
    const uint32_t row_size = static_cast<uint32_t>((width * 3 + 3) / 4 * 4);
    const uint32_t pixels = row_size * static_cast<uint32_t>(rows.size());
    std::string out = "BM" + le32(54 + pixels) + le32(0) + le32(54);
    out += le32(40) + le32(static_cast<uint32_t>(width)) + le32(static_cast<uint32_t>(rows.size()));
    out +=
        le16(1) + le16(24) + le32(0) + le32(pixels) + le32(2835) + le32(2835) + le32(0) + le32(0);
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        std::string line;
        for (char c : *r) {
            uint32_t rgb = 0;
            // The result can be ignored here because each cell has already passed the check above.
            floor_colour(c, rgb);
            // The format stores blue, green, red: '3' is written as 03 FF 00.
            line += static_cast<char>(rgb & 0xFF);
            line += static_cast<char>((rgb >> 8) & 0xFF);
            line += static_cast<char>((rgb >> 16) & 0xFF);
        }
        line.resize(row_size, '\0');
        out += line;
    }
    write_file(argv[3], out);
    return 0;
}
