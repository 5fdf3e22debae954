// mkpack: writes the binary files of the demo data pack from their text
// sources under data/. One command per kind of file:
//   mkpack palette <source> <out>          8 header bytes + 256 x red, green, blue
//   mkpack text <source> <out>             LF lines become CR LF (8-bit text)
//   mkpack cursor <source> <table> <images> the cursor shape table (dBase III)
//                                          and the image record file
//   mkpack set <out> <TABLE=source|folder>... a set archive (older archive
//                                          format) of dBase III tables
//   mkpack resx <out> [NAME=file]...       an older archive of member files
//   mkpack model <folder> [recipe]         the demo models, or a recipe's boxes (ModelWriter.cpp)
//   mkpack anim <source> <out base>        bone file (.AM3) and animation source (.AM2)
//   mkpack morph <source> <out base>       morph file (.MDA) and morph animation (.MA)
//   mkpack bmp <grid> <out>                a 24-bit bitmap of a '#'/'.' grid
//   mkpack bitmap <grid> <out>             a floor's 24-bit cell bitmap of a letter grid
//   mkpack font <list> <install> <faces>   fonts: "FONT\\<name>.FIN" and "INT8X6\\<name>.tga"
//   mkpack db <source> <out>               one dBase III table (.dbf) of a table source
//   mkpack dlg <source> <out>              a dialog description file (DlgWriter.h)
//   mkpack world <recipe> <out folder>     a world map's members, light sets and
//                                          ground textures (WorldWriter.h)
//   mkpack image <recipe> <install> [rows] textures, an atlas with its bitmap rows
//                                          (ImageWriter.h)
//   mkpack sound <recipe> <out>            a PCM WAVE file of a note recipe (SoundWriter.h)
// Every integer it writes is little-endian.
#include "AnimWriter.h"
#include "BmpWriter.h"
#include "DbWriter.h"
#include "DlgWriter.h"
#include "FontWriter.h"
#include "ImageWriter.h"
#include "MkpackIo.h"
#include "ModelWriter.h"
#include "MorphWriter.h"
#include "ResxWriter.h"
#include "SoundWriter.h"
#include "WorldWriter.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using namespace mkpack;

int palette(const std::string& source, const std::string& out)
{
    std::string bytes = "TAVRPAL1";
    int n = 0;
    for (const std::string& l : content_lines(read_file(source))) {
        int r = -1, g = -1, b = -1;
        if (std::sscanf(l.c_str(), "%d %d %d", &r, &g, &b) != 3 || r < 0 || r > 255 || g < 0 ||
            g > 255 || b < 0 || b > 255)
            fail("bad colour line: " + l);
        bytes += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
        ++n;
    }
    if (n != 256)
        fail(source + ": 256 colours wanted");
    write_file(out, bytes);
    return 0;
}

int text(const std::string& source, const std::string& out)
{
    std::string bytes;
    for (const std::string& l : lines_of(read_file(source)))
        bytes += l + "\r\n";
    write_file(out, bytes);
    return 0;
}

int cursor(const std::string& source, const std::string& table_out, const std::string& images_out)
{
    struct Shape
    {
        int hot_x, hot_y;
        std::vector<std::string> rows;
    };
    std::vector<Shape> shapes;
    for (const std::string& l : content_lines(read_file(source))) {
        int x = 0, y = 0;
        if (std::sscanf(l.c_str(), "shape %d %d", &x, &y) == 2) {
            shapes.push_back(Shape{x, y, {}});
            continue;
        }
        if (shapes.empty())
            fail("image row before the first shape");
        shapes.back().rows.push_back(l);
    }
    std::string images;
    std::vector<std::string> rows;
    for (const Shape& s : shapes) {
        const size_t w = s.rows.empty() ? 0 : s.rows[0].size();
        std::string record =
            le16(static_cast<uint16_t>(w)) + le16(static_cast<uint16_t>(s.rows.size()));
        for (const std::string& r : s.rows) {
            if (r.size() != w)
                fail("cursor rows of different widths");
            for (char c : r)
                record += c == 'X' ? '\x00' : c == 'o' ? '\xd7' : '\xff';
        }
        // Row: 8 bytes not read, hot spot x and y (3 digits each), image position.
        char hot[8];
        std::snprintf(hot, sizeof hot, "%3d%3d", s.hot_x, s.hot_y);
        rows.push_back("SHAPE   " + std::string(hot, 6) +
                       le32(static_cast<uint32_t>(images.size())));
        images += le32(static_cast<uint32_t>(record.size())) + record;
    }
    write_file(table_out, db_table({{"SHAPE", 'C', 18}}, rows));
    write_file(images_out, images);
    return 0;
}

// A set archive of the named tables. A folder argument adds each of its
// "<TABLE>.txt" sources under the upper-cased file name, as the game looks
// tables up.
int set(const std::string& out, int argc, char** argv)
{
    std::vector<std::pair<std::string, std::string>> entries;
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        if (std::filesystem::is_directory(arg)) {
            std::vector<std::filesystem::path> sources;
            for (const auto& e : std::filesystem::directory_iterator(arg))
                if (e.path().extension() == ".txt")
                    sources.push_back(e.path());
            std::sort(sources.begin(), sources.end());
            for (const auto& source : sources) {
                std::string name = source.stem().string();
                for (char& c : name)
                    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                entries.emplace_back(name, table_from_source(source.string()));
            }
            continue;
        }
        const size_t eq = arg.find('=');
        if (eq == std::string::npos)
            fail("entries are NAME=source or a folder of sources: " + arg);
        entries.emplace_back(arg.substr(0, eq), table_from_source(arg.substr(eq + 1)));
    }
    write_file(out, older_archive(entries));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "palette" && argc == 4)
        return palette(argv[2], argv[3]);
    if (command == "text" && argc == 4)
        return text(argv[2], argv[3]);
    if (command == "cursor" && argc == 5)
        return cursor(argv[2], argv[3], argv[4]);
    if (command == "set" && argc >= 4)
        return set(argv[2], argc - 3, argv + 3);
    if (command == "resx")
        return resx_command(argc, argv);
    if (command == "model")
        return model_command(argc, argv);
    if (command == "anim")
        return anim_command(argc, argv);
    if (command == "morph")
        return morph_command(argc, argv);
    if (command == "bmp")
        return bmp_command(argc, argv);
    if (command == "bitmap")
        return bitmap_command(argc, argv);
    if (command == "db" && argc == 4)
        return db_command(argv[2], argv[3]);
    if (command == "dlg" && argc == 4)
        return dlg_command(argv[2], argv[3]);
    if (command == "font")
        return font_command(argc, argv);
    if (command == "world")
        return world_command(argc, argv);
    if (command == "image")
        return image_command(argc, argv);
    if (command == "sound")
        return sound_command(argc, argv);
    std::cerr << "usage: mkpack "
                 "palette|text|cursor|set|resx|model|anim|morph|bmp|bitmap|font|db|dlg|world|image|"
                 "sound ...\n";
    return 2;
}
