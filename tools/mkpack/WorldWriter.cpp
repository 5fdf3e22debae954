/*
 * Turns a world recipe into a tree of world, sector, light and texture files. read_recipe gathers
 * everything into one Recipe, and world_command then passes its parts to small functions that each
 * return the bytes of one file, which write_in stores. Text files go through crlf and num, binary
 * ones through the little-endian helpers. The functions below do few checks of their own and count
 * on what read_recipe let through.
 */
#include "WorldWriter.h"

#include "MkpackIo.h"
#include "TgaWriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace mkpack;

// Filled by several recipe lines: "sector" creates it and the others find it by name, so the
// sector line must come first. The two flags and the lists decide which files the sector gets.
struct Sector
{
    std::string name;
    float cx = 0, cy = 0, width = 0, depth = 0, heading = 0;
    int rows = 0, columns = 0, block = 128, repeat = 1;
    std::string texture, scene;
    bool has_grid = false, has_mesh = false;
    struct Scene
    {
        std::string name;
        int x1, x2, y1, y2;
    };
    std::vector<Scene> scenes;
    struct Place
    {
        std::string name, kind;
        int x, y;
        float width, depth;
    };
    std::vector<Place> places;
    struct RoadNode
    {
        float x, y, radius;
        int spawn;
    };
    std::vector<RoadNode> road_nodes;
    struct RoadLink
    {
        // a and b are node numbers counted from 1, in the order of the sector's roadnode lines.
        int a, b, phase, crossing, phases;
    };
    std::vector<RoadLink> road_links;
};

struct Light
{
    std::string set;
    int kind;
    int colour[4];
    float heading, pitch;
};

struct Texture
{
    std::string name;
    int width, height;
    Rgb a, b;
    bool gradient; // a sky texture: a at the top, b at the bottom
};

struct Recipe
{
    std::string world;
    float w = 0, h = 0;
    // An empty day_set means that the recipe had no day line; day() then writes no period.
    std::string day_set, sky = "none";
    float day_start = 0, day_length = 1440;
    std::vector<Sector> sectors;
    std::map<std::string, std::vector<Light>> lights; // by file
    std::vector<Texture> textures;

    // The reference points into the vector, so it holds only until the next sector is added. Of
    // two sectors with one name the first is found. There is no return after fail, so fail must
    // not come back.
    Sector& sector(const std::string& name)
    {
        for (Sector& s : sectors) {
            if (s.name == name) {
                return s;
            }
        }
        fail("no sector " + name + " in the recipe");
    }
};

std::string upper(std::string s)
{
    for (char& c : s) {
        // toupper is undefined for negative values, which a plain char above 127 can be.
        c = char(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string crlf(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) {
        out += l + "\r\n";
    }
    return out;
}

// Stream formatting gives up to six significant digits and no trailing zeros: 1440 gives "1440",
// 0.5 gives "0.5".
std::string num(float v)
{
    std::ostringstream s;
    s << v;
    return s.str();
}

Recipe read_recipe(const std::string& path)
{
    Recipe r;
    for (const std::string& line : content_lines(read_file(path))) {
        // Drops a comment at the end of a line. Without a '#', find gives npos and substr keeps
        // the whole line.
        std::istringstream in(line.substr(0, line.find('#')));
        std::string word;
        if (!(in >> word)) {
            continue;
        }
        // Each branch only records whether its numbers could be read; the one check after the
        // chain reports the line.
        bool ok = true;
        if (word == "world") {
            ok = bool(in >> r.world >> r.w >> r.h);
        } else if (word == "day") {
            ok = bool(in >> r.day_set >> r.day_start >> r.day_length >> r.sky);
        } else if (word == "sector") {
            Sector s;
            ok = bool(in >> s.name >> s.cx >> s.cy >> s.width >> s.depth >> s.heading);
            r.sectors.push_back(s);
        } else if (word == "grid") {
            std::string name;
            ok = bool(in >> name);
            Sector& s = r.sector(name);
            // The sector's name is read first, as the other values go straight into the sector it
            // names.
            ok = ok &&
                 bool(in >> s.rows >> s.columns >> s.block >> s.repeat >> s.texture >> s.scene);
            s.has_grid = ok;
        } else if (word == "scenesector") {
            std::string name;
            Sector::Scene sc{};
            ok = bool(in >> name >> sc.name >> sc.x1 >> sc.x2 >> sc.y1 >> sc.y2);
            r.sector(name).scenes.push_back(sc);
        } else if (word == "mesh") {
            std::string name;
            ok = bool(in >> name);
            r.sector(name).has_mesh = true;
        } else if (word == "place") {
            std::string name;
            Sector::Place p{};
            ok = bool(in >> name >> p.name >> p.kind >> p.x >> p.y >> p.width >> p.depth);
            r.sector(name).places.push_back(p);
        } else if (word == "roadnode") {
            std::string name;
            Sector::RoadNode n{};
            ok = bool(in >> name >> n.x >> n.y >> n.radius >> n.spawn);
            r.sector(name).road_nodes.push_back(n);
        } else if (word == "roadlink") {
            std::string name;
            Sector::RoadLink l{};
            ok = bool(in >> name >> l.a >> l.b >> l.phase >> l.crossing >> l.phases);
            Sector& s = r.sector(name);
            // Links are checked against the nodes read so far, so a sector's roadnode lines must
            // precede its roadlink lines. roa() relies on this when it indexes the nodes.
            const int n = int(s.road_nodes.size());
            // Both phase values are stored as one byte each, hence the limit of 255.
            ok = ok && l.a >= 1 && l.a <= n && l.b >= 1 && l.b <= n && l.phase >= 0 &&
                 l.phase <= 255 && l.phases >= 0 && l.phases <= 255;
            s.road_links.push_back(l);
        } else if (word == "light") {
            std::string file;
            Light l{};
            ok = bool(in >> file >> l.set >> l.kind >> l.colour[0] >> l.colour[1] >> l.colour[2] >>
                      l.colour[3] >> l.heading >> l.pitch);
            // The word becomes the file's name, and "special" also selects how lgt() pads its
            // sets.
            if (file != "common" && file != "special") {
                fail("light files are common or special: " + line);
            }
            r.lights[file].push_back(l);
        } else if (word == "texture" || word == "skytexture") {
            Texture t{};
            t.gradient = word == "skytexture";
            ok = bool(in >> t.name >> t.width >> t.height >> t.a.r >> t.a.g >> t.a.b >> t.b.r >>
                      t.b.g >> t.b.b);
            r.textures.push_back(t);
        } else {
            fail(path + ": unknown recipe line: " + line);
        }
        if (!ok) {
            fail(path + ": bad recipe line: " + line);
        }
    }
    // The world's name is needed for its folder and its three files.
    if (r.world.empty()) {
        fail(path + ": no world line");
    }
    return r;
}

// The world description: header, then one "CreateNode" record a sector.
std::string wor(const Recipe& r)
{
    std::string out = crlf({"World 1 Width " + num(r.w), "Depth " + num(r.h), "Begin"});
    for (const Sector& s : r.sectors) {
        out += crlf({"CreateNode 1 {", "label " + s.name + ";", "Name " + s.name + ";",
                     "Description none", "Comment none",
                     "X " + num(s.cx) + " Y " + num(s.cy) + " Z 0", "HD " + num(s.heading),
                     "Width " + num(s.width), "Depth " + num(s.depth), "Height 100", "}"});
    }
    return out;
}

std::string day(const Recipe& r)
{
    // The period count is 0 or 1 and the Set block below follows only for 1, so the count and the
    // blocks agree.
    std::vector<std::string> lines = {"Periods " + std::string(r.day_set.empty() ? "0" : "1"),
                                      "Value1 0",
                                      "Value2 0",
                                      "Value3 0",
                                      "Value4 0",
                                      "Sky " + r.sky,
                                      "Name2 none",
                                      "Name3 none"};
    if (!r.day_set.empty()) {
        lines.insert(lines.end(), {"Set " + r.day_set, "Start " + num(r.day_start),
                                   "Length " + num(r.day_length)});
    }
    return crlf(lines);
}

// A walk mesh: N, P points, T triangles, L links, grid mode.
std::string mesh(const Sector* s)
{
    std::string out = le32(0);
    // Without a sector the mesh is empty: five zeros, the counts and the mode. The world's own
    // .PFD is written this way.
    if (!s) {
        return out + le32(0) + le32(0) + le32(0) + le32(0);
    }
    // Lengths are stored as whole numbers at 32 to the unit: a width of 10 becomes 320.
    const int32_t w = int32_t(std::lround(s->width * 32.0f));
    const int32_t d = int32_t(std::lround(s->depth * 32.0f));
    // The sector's four corners, starting at its own origin and not at cx, cy. The file numbers
    // them from 1, hence the c - 1 below.
    const int32_t points[4][3] = {{0, 0, 0}, {w, 0, 0}, {w, d, 0}, {0, d, 0}};
    out += le32(4);
    for (const auto& p : points) {
        out += le32(uint32_t(p[0])) + le32(uint32_t(p[1])) + le32(uint32_t(p[2]));
    }
    // Counterclockwise seen from above: (1, 2, 3) and (1, 3, 4).
    out += le32(2);
    for (const auto& corners : {std::vector<int32_t>{1, 2, 3}, std::vector<int32_t>{1, 3, 4}}) {
        out += le32(1); // the plane of its corners
        // The box starts inside out, the low end at the far corner and the high end at the origin,
        // so that the first corners pull it into place.
        int32_t lo[2] = {w, d}, hi[2] = {0, 0};
        for (int32_t c : corners) {
            lo[0] = std::min(lo[0], points[c - 1][0]);
            lo[1] = std::min(lo[1], points[c - 1][1]);
            hi[0] = std::max(hi[0], points[c - 1][0]);
            hi[1] = std::max(hi[1], points[c - 1][1]);
        }
        // Lowest and highest corner, each with height 0, then a 0 and a 3 ahead of the three
        // corner numbers.
        out += le32(uint32_t(lo[0])) + le32(uint32_t(lo[1])) + le32(0) + le32(uint32_t(hi[0])) +
               le32(uint32_t(hi[1])) + le32(0) + le32(0) + le32(3);
        for (int32_t c : corners) {
            out += le32(uint32_t(c));
        }
    }
    // The diagonal: edge 3 of the first (3 -> 1) is edge 1 of the second (1 -> 3).
    out += le32(1) + le32(1) + le32(3) + le32(2) + le32(1);
    return out + le32(0);
}

// The sector's grid sizes as text, closed by "End", then one record for each scenesector line. A
// sector without a grid line gets this file too, with 0 rows and columns and a block size of 128.
std::string stg(const Sector& s)
{
    std::string out =
        crlf({"Sector 1 Rows " + std::to_string(s.rows), "Columns " + std::to_string(s.columns),
              "BlockSize " + std::to_string(s.block), "Spare 0", "End"});
    for (const Sector::Scene& sc : s.scenes) {
        out += crlf({"CreateSceneSector 1 {", sc.name + ";", "MinX " + std::to_string(sc.x1),
                     "MaxX " + std::to_string(sc.x2), "MinY " + std::to_string(sc.y1),
                     "MaxY " + std::to_string(sc.y2), "MinZ -600", "MaxZ 6000", "Ambient 0",
                     "Fog 0", "Flags 0", "Group 0", "Spare 0", "}"});
    }
    return out;
}

// Escape 255: a literal, a run (255, n, value), the end (255, 0).
std::string rle(const std::string& bytes)
{
    std::string out;
    for (size_t i = 0; i < bytes.size();) {
        size_t run = 1;
        // A run stops at 255 to fit its count byte, so 300 equal bytes become runs of 255 and 45.
        while (i + run < bytes.size() && bytes[i + run] == bytes[i] && run < 255) {
            ++run;
        }
        // Runs of one or two bytes are shorter as they are. The value 255 is always escaped, even
        // alone, since a bare one would read as an escape: 7 7 7 7 255 becomes 255 4 7, 255 1 255,
        // 255 0. A run is never 0 long, so that count is free to mark the end.
        if (run >= 3 || uint8_t(bytes[i]) == 255) {
            out += char(255);
            out += char(run);
            out += bytes[i];
        } else {
            out.append(run, bytes[i]);
        }
        i += run;
    }
    return out + char(255) + char(0);
}

// A flat grid: height 0, white, every cell ground of the one texture and
// scene sector.
std::string gri(const Sector& s)
{
    // Rows, columns and repeat, then two lists of one name each: the scene sector and the texture,
    // the latter with 32 zero bytes after it.
    std::string out = le32(uint32_t(s.rows)) + le32(uint32_t(s.columns)) +
                      le32(uint32_t(s.repeat)) + le32(1) + fixed_name(s.scene, 32) + le32(1) +
                      fixed_name(s.texture, 32) + std::string(32, '\0');
    // Points are the corners of cells, one more than the cells in each direction: 2 rows of 3
    // columns have 3 * 4 = 12 points.
    const int points = (s.rows + 1) * (s.columns + 1);
    // A point has 16 bytes, stored plane by plane: byte 0 of all points, then byte 1 of all, and
    // so on. Equal values so lie together and pack into long runs.
    for (int byte = 0; byte < 16; ++byte) {
        std::string plane;
        plane.reserve(size_t(points));
        for (int r = 0; r <= s.rows; ++r) {
            for (int c = 0; c <= s.columns; ++c) {
                uint8_t v = 0;
                switch (byte) {
                case 0:
                    // A cell is kept at its first corner, so the points of the last row and column
                    // have none and get 0.
                    v = r < s.rows && c < s.columns ? 1 : 0;
                    break;
                case 1:
                case 2:
                case 3:
                    v = 255;
                    break;
                case 9:  // scene sector 1
                case 11: // first texture 1
                    v = 1;
                    break;
                default:
                    v = 0;
                }
                plane += char(v);
            }
        }
        // Each plane is packed alone and carries its own end mark. For 12 points a white plane is
        // 255 12 255, then 255 0.
        out += rle(plane);
    }
    return out;
}

std::string pla(const Sector& s)
{
    std::string out;
    for (const Sector::Place& p : s.places) {
        // Positions are whole numbers while width and depth may have fractions; heading, height
        // and firm are the same for every place.
        out += crlf({"CreatePlace 1 {", "Place Name " + p.name + ";", "Kind " + p.kind + ";",
                     "X " + std::to_string(p.x) + " Y " + std::to_string(p.y) + " Z 0",
                     "Heading 0 Width " + num(p.width) + " Depth " + num(p.depth) + " Height 100",
                     "Firm Type Name NONE;", "}"});
    }
    return out;
}

// The road graph: N nodes of 22 bytes (kind, x, y, z, radius, node set,
// spawn kind), then M links of 27 (the two node numbers, length, width,
// signal, phase, crossing id, phase count, owner).
std::string roa(const Sector& s)
{
    std::string out = le32(uint32_t(s.road_nodes.size()));
    for (const Sector::RoadNode& n : s.road_nodes) {
        // The fields add up to 1 + 4 * 4 + 1 + 4 = 22 bytes, so none may change its size alone.
        out += char(0) + le_float(n.x) + le_float(n.y) + le_float(0.0f) + le_float(n.radius) +
               char(0) + le32(uint32_t(n.spawn));
    }
    out += le32(uint32_t(s.road_links.size()));
    for (const Sector::RoadLink& l : s.road_links) {
        // The file keeps the numbers from 1, the vector counts from 0. read_recipe has checked
        // both ends against the node list.
        const Sector::RoadNode& a = s.road_nodes[size_t(l.a - 1)];
        const Sector::RoadNode& b = s.road_nodes[size_t(l.b - 1)];
        // The length is worked out from the nodes, so moving one needs no change to its links: a
        // step of 3 by 4 gives 5. The link is as wide as its narrower node's radius.
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        out += le32(uint32_t(l.a)) + le32(uint32_t(l.b)) + le_float(length) +
               le_float(std::min(a.radius, b.radius)) + char(1) + char(l.phase) +
               le32(uint32_t(l.crossing)) + char(l.phases) + le32(0);
    }
    return out;
}

// Groups a file's lights by set and also hands the set names back through sets, in the order they
// first appear. sca() needs that list, so lgt() has to run before it.
std::string lgt(const std::vector<Light>& lights, bool special, std::vector<std::string>& sets)
{
    std::map<std::string, std::vector<const Light*>> by_set;
    for (const Light& l : lights) {
        // The test comes before the [] below, which would itself create the entry.
        if (!by_set.count(l.set)) {
            sets.push_back(l.set);
        }
        by_set[l.set].push_back(&l);
    }
    // The header holds a single light count for all sets, so every set is filled up to the
    // largest. Sets of 3 and 1 lights give "Lights 3", and the second set gets two unused ones.
    size_t per_set = 0;
    for (const auto& e : by_set) {
        per_set = std::max(per_set, e.second.size());
    }
    std::string out =
        crlf({"Lights " + std::to_string(per_set), "Sets " + std::to_string(sets.size())});
    // Walks the name list and not the map, whose order is alphabetical, so that .lgt and .sca list
    // the sets alike.
    for (const std::string& set : sets) {
        const auto& list = by_set[set];
        for (size_t i = 0; i < per_set; ++i) {
            if (i >= list.size()) {
                // An unused light: in the common file its flag ends it.
                out += special ? crlf({"Used 0", "Name " + set, "Kind 0", "R 0 G 0 B 0 A 0",
                                       "Heading 0", "Pitch 0"})
                               : crlf({"Used 0"});
                continue;
            }
            const Light& l = *list[i];
            out +=
                crlf({"Used 1", "Name " + set, "Kind " + std::to_string(l.kind),
                      "R " + std::to_string(l.colour[0]) + " G " + std::to_string(l.colour[1]) +
                          " B " + std::to_string(l.colour[2]) + " A " + std::to_string(l.colour[3]),
                      "Heading " + num(l.heading), "Pitch " + num(l.pitch)});
        }
    }
    return out;
}

// One block for each set of the matching .lgt file. The eleven values are plain numbers from 1 to
// 11, the same for every set.
std::string sca(const std::vector<std::string>& sets)
{
    std::string out;
    for (const std::string& set : sets) {
        std::vector<std::string> lines = {"Set " + set};
        for (int i = 0; i < 11; ++i) {
            lines.push_back("Value " + std::to_string(i + 1));
        }
        lines.push_back("SunAngle 45");
        out += crlf(lines);
    }
    return out;
}

void write_in(const std::filesystem::path& dir, const std::string& name, const std::string& bytes)
{
    // Makes missing parents too and accepts a folder that exists, so files can share a folder in
    // any order.
    std::filesystem::create_directories(dir);
    write_file((dir / name).string(), bytes);
}

} // namespace

int world_command(int argc, char** argv)
{
    if (argc != 4) {
        fail("usage: mkpack world <recipe> <out folder>");
    }
    // The whole recipe is read before the first write, so a bad line stops the run with no file
    // written.
    const Recipe r = read_recipe(argv[2]);
    const std::filesystem::path out = argv[3];
    const std::string world = upper(r.world);
    write_in(out / world, world + ".WOR", wor(r));
    write_in(out / world, world + ".PFD", mesh(nullptr));
    write_in(out / world, world + ".DAY", day(r));
    // The .STG is written for every sector, the other files only when the recipe has lines for
    // them.
    for (const Sector& s : r.sectors) {
        const std::string name = upper(s.name);
        write_in(out / name, name + ".STG", stg(s));
        if (s.has_grid) {
            write_in(out / name, name + ".GRI", gri(s));
        }
        if (s.has_mesh) {
            write_in(out / name, name + ".PFD", mesh(&s));
        }
        if (!s.places.empty()) {
            write_in(out / name, name + ".PLA", pla(s));
        }
        // Nodes alone decide, since read_recipe lets no link through in a sector without them.
        if (!s.road_nodes.empty()) {
            write_in(out / name, name + ".ROA", roa(s));
        }
    }
    // Holds only the files that some light line named; the others are not written.
    for (const auto& [file, lights] : r.lights) {
        std::vector<std::string> sets;
        write_in(out / "lights", file + ".lgt", lgt(lights, file == "special", sets));
        write_in(out / "lights", file + ".sca", sca(sets));
    }
    for (const Texture& t : r.textures) {
        // Both kinds use the same two colours, as top and bottom of a gradient or as the squares
        // of a checker, and go to separate folders.
        if (t.gradient) {
            write_in(out / "sky", t.name + ".tga", tga_gradient(t.width, t.height, t.a, t.b));
        } else {
            write_in(out / "textures", t.name + ".tga", tga_checker(t.width, t.height, t.a, t.b));
        }
    }
    return 0;
}
