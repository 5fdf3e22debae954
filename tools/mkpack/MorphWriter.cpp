// The morph recipe, one item per line ('#' starts a comment line):
//   part <vertex count>                       starts a mesh part
//   vertex <index> <px py pz> <nx ny nz>      a morphed vertex of the part, its base shape
//   target <name>                             starts a target (name: the rest of the line)
//   block                                     starts the target's records of the next part
//   rec <index> <p3> <n3> <position offset 3> <normal offset 3>
//   duration <ms>                             the morph animation's length
//   track <name>                              a weight track of the named target
//   wkey <time> <weight>
// Every target has one block per part; the .MA is written when a duration
// is given.
#include "MorphWriter.h"

#include "MkpackIo.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace mkpack;

std::string name_field(const std::string& name)
{
    return fixed_name(name, 50);
}

std::string after_word(const std::string& line)
{
    const size_t at = line.find(' ');
    if (at == std::string::npos)
        return "";
    const size_t from = line.find_first_not_of(' ', at);
    return from == std::string::npos ? "" : line.substr(from);
}

struct Part
{
    int32_t vertex_count;
    std::string vertices;
    int32_t n = 0;
};

struct Block
{
    std::string records;
    int32_t n = 0;
};

struct Target
{
    std::string name;
    std::vector<Block> blocks;
};

struct Track
{
    std::string name;
    std::string keys;
    int32_t n = 0;
};

} // namespace

int morph_command(int argc, char** argv)
{
    if (argc != 4)
        fail("usage: mkpack morph <source.mph> <output base>");
    std::vector<Part> parts;
    std::vector<Target> targets;
    std::vector<Track> tracks;
    bool animated = false;
    float duration = 0;
    for (const std::string& l : content_lines(read_file(argv[2]))) {
        char word[16] = {};
        std::sscanf(l.c_str(), "%15s", word);
        const std::string w = word;
        int a = 0;
        float f[12] = {};
        if (w == "part" && std::sscanf(l.c_str(), "part %d", &a) == 1) {
            parts.push_back({a, "", 0});
        } else if (w == "vertex" && !parts.empty() &&
                   std::sscanf(l.c_str(), "vertex %d %f %f %f %f %f %f", &a, &f[0], &f[1], &f[2],
                               &f[3], &f[4], &f[5]) == 7) {
            parts.back().vertices += le32(uint32_t(a));
            for (int i = 0; i < 6; ++i)
                parts.back().vertices += le_float(f[i]);
            ++parts.back().n;
        } else if (w == "target") {
            targets.push_back({after_word(l), {}});
        } else if (w == "block" && !targets.empty()) {
            targets.back().blocks.emplace_back();
        } else if (w == "rec" && !targets.empty() && !targets.back().blocks.empty() &&
                   std::sscanf(l.c_str(), "rec %d %f %f %f %f %f %f %f %f %f %f %f %f", &a, &f[0],
                               &f[1], &f[2], &f[3], &f[4], &f[5], &f[6], &f[7], &f[8], &f[9],
                               &f[10], &f[11]) == 13) {
            Block& b = targets.back().blocks.back();
            b.records += le32(uint32_t(a));
            for (float v : f)
                b.records += le_float(v);
            ++b.n;
        } else if (w == "duration" && std::sscanf(l.c_str(), "duration %f", &duration) == 1) {
            animated = true;
        } else if (w == "track") {
            tracks.push_back({after_word(l), "", 0});
        } else if (w == "wkey" && !tracks.empty() &&
                   std::sscanf(l.c_str(), "wkey %f %f", &f[0], &f[1]) == 2) {
            tracks.back().keys += le_float(f[0]) + le_float(f[1]);
            ++tracks.back().n;
        } else {
            fail("bad morph line: " + l);
        }
    }
    std::string mda = le32(uint32_t(parts.size()));
    for (const Part& p : parts)
        mda += le32(uint32_t(p.vertex_count)) + le32(uint32_t(p.n)) + p.vertices;
    mda += le32(uint32_t(targets.size()));
    for (const Target& t : targets) {
        if (t.blocks.size() != parts.size())
            fail("target " + t.name + ": one block per part wanted");
        mda += name_field(t.name);
        for (const Block& b : t.blocks)
            mda += le32(uint32_t(b.n)) + b.records;
    }
    const std::string base = argv[3];
    write_file(base + ".MDA", mda);
    if (animated) {
        std::string ma = le32(uint32_t(tracks.size())) + le_float(duration);
        for (const Track& t : tracks)
            ma += name_field(t.name) + le32(uint32_t(t.n)) + t.keys;
        write_file(base + ".MA", ma);
    }
    return 0;
}
