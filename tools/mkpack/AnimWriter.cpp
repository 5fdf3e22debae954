// The animation recipe, one item per line ('#' starts a comment line):
//   header <v1> <v2>                      the two values the source carries
//   bone <index> <name>                   a bone of the skeleton (name: the rest of the line)
//   child <parent> <child>                links a child bone under its parent
//   anim <value> <start ms> <end ms> <name>  a named range of the shared keys
//   key <bone> <time> <ax> <ay> <az> <degrees> <tx> <ty> <tz>
//                                         an absolute (model-space) key: rotation about
//                                         the axis, then the translation
//   colour <material> <time> <r> <g> <b>  a material colour key (0..1)
//   alpha <material> <time> <a>           a material alpha key (0..1)
//   attach <bone> <name>                  an attachment (bone -1: none)
// Tracks are one per bone (or up to the highest keyed bone); keys keep the
// recipe's order.
#include "AnimWriter.h"

#include "MkpackIo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace mkpack;

std::string name_field(const std::string& name)
{
    return fixed_name(name, 50);
}

// The rest of the line after n blank-separated words.
std::string rest_after(const std::string& line, int n)
{
    size_t at = 0;
    for (int i = 0; i < n; ++i) {
        at = line.find_first_not_of(' ', at);
        at = line.find(' ', at);
        if (at == std::string::npos)
            return "";
    }
    at = line.find_first_not_of(' ', at);
    return at == std::string::npos ? "" : line.substr(at);
}

struct Key
{
    float time;
    float m[12]; // three rows of a 3 x 4 transform for column vectors
};

Key make_key(float time, float ax, float ay, float az, float degrees, float tx, float ty, float tz)
{
    const double len = std::sqrt(double(ax) * ax + double(ay) * ay + double(az) * az);
    double x = 0, y = 0, z = 1;
    if (len > 0) {
        x = ax / len;
        y = ay / len;
        z = az / len;
    }
    const double a = degrees * 3.14159265358979323846 / 180.0;
    const double c = std::cos(a), s = std::sin(a), t = 1 - c;
    const double r[3][3] = {{c + x * x * t, x * y * t - z * s, x * z * t + y * s},
                            {y * x * t + z * s, c + y * y * t, y * z * t - x * s},
                            {z * x * t - y * s, z * y * t + x * s, c + z * z * t}};
    Key k{time, {}};
    const float tr[3] = {tx, ty, tz};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            k.m[row * 4 + col] = float(r[row][col]);
        k.m[row * 4 + 3] = tr[row];
    }
    return k;
}

struct Material
{
    std::vector<std::vector<float>> colours; // time, r, g, b
    std::vector<std::vector<float>> alphas;  // time, a
};

} // namespace

int anim_command(int argc, char** argv)
{
    if (argc != 4)
        fail("usage: mkpack anim <source.anm> <output base>");
    int32_t header[2] = {0, 0};
    std::map<int, std::string> bones;
    std::map<int, std::vector<int>> children;
    struct Anim
    {
        int32_t value;
        float start, end;
        std::string name;
    };
    std::vector<Anim> anims;
    std::map<int, std::vector<Key>> tracks;
    std::map<int, Material> materials;
    std::vector<std::pair<int, std::string>> attachments;
    int highest_bone = -1;

    for (const std::string& l : content_lines(read_file(argv[2]))) {
        char word[16] = {};
        std::sscanf(l.c_str(), "%15s", word);
        const std::string w = word;
        int a = 0, b = 0;
        float f[8] = {};
        if (w == "header" && std::sscanf(l.c_str(), "header %d %d", &header[0], &header[1]) == 2) {
        } else if (w == "bone" && std::sscanf(l.c_str(), "bone %d", &a) == 1 && a >= 0) {
            bones[a] = rest_after(l, 2);
            highest_bone = std::max(highest_bone, a);
        } else if (w == "child" && std::sscanf(l.c_str(), "child %d %d", &a, &b) == 2) {
            children[a].push_back(b);
            highest_bone = std::max(highest_bone, b);
        } else if (w == "anim" && std::sscanf(l.c_str(), "anim %d %f %f", &a, &f[0], &f[1]) == 3) {
            anims.push_back({a, f[0], f[1], rest_after(l, 4)});
        } else if (w == "key" &&
                   std::sscanf(l.c_str(), "key %d %f %f %f %f %f %f %f %f", &a, &f[0], &f[1], &f[2],
                               &f[3], &f[4], &f[5], &f[6], &f[7]) == 9 &&
                   a >= 0) {
            tracks[a].push_back(make_key(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]));
            highest_bone = std::max(highest_bone, a);
        } else if (w == "colour" &&
                   std::sscanf(l.c_str(), "colour %d %f %f %f %f", &a, &f[0], &f[1], &f[2],
                               &f[3]) == 5 &&
                   a >= 0) {
            materials[a].colours.push_back({f[0], f[1], f[2], f[3]});
        } else if (w == "alpha" &&
                   std::sscanf(l.c_str(), "alpha %d %f %f", &a, &f[0], &f[1]) == 3 && a >= 0) {
            materials[a].alphas.push_back({f[0], f[1]});
        } else if (w == "attach" && std::sscanf(l.c_str(), "attach %d", &a) == 1) {
            attachments.emplace_back(a, rest_after(l, 2));
        } else {
            fail("bad animation line: " + l);
        }
    }

    std::string am3 = le32(uint32_t(bones.size()));
    for (const auto& [index, name] : bones) {
        am3 += le32(uint32_t(index)) + name_field(name);
        const std::vector<int>& kids = children[index];
        am3 += le32(uint32_t(kids.size()));
        for (int c : kids)
            am3 += le32(uint32_t(c));
    }

    const int track_count = highest_bone + 1;
    std::string am2 = le32(uint32_t(track_count)) + le32(uint32_t(anims.size()));
    am2 += le32(uint32_t(header[0])) + le32(uint32_t(header[1]));
    for (const Anim& an : anims)
        am2 +=
            name_field(an.name) + le32(uint32_t(an.value)) + le_float(an.start) + le_float(an.end);
    for (int t = 0; t < track_count; ++t) {
        const std::vector<Key>& keys = tracks[t];
        am2 += le32(uint32_t(keys.size()));
        for (const Key& k : keys) {
            am2 += le_float(k.time);
            for (float v : k.m)
                am2 += le_float(v);
        }
    }
    if (!materials.empty() || !attachments.empty()) {
        const int count = materials.empty() ? 0 : materials.rbegin()->first + 1;
        am2 += le32(1) + le32(uint32_t(count));
        for (int m = 0; m < count; ++m) {
            const Material& mat = materials[m];
            am2 += le32(uint32_t(mat.colours.size()));
            for (const auto& c : mat.colours)
                for (float v : c)
                    am2 += le_float(v);
            am2 += le32(uint32_t(mat.alphas.size()));
            for (const auto& c : mat.alphas)
                for (float v : c)
                    am2 += le_float(v);
        }
        am2 += le32(uint32_t(attachments.size()));
        for (const auto& [bone, name] : attachments)
            am2 += le32(0) + le32(uint32_t(bone)) + name_field(name) + std::string(1, '\0');
    }
    am2 += le32(0);

    const std::string base = argv[3];
    write_file(base + ".AM3", am3);
    write_file(base + ".AM2", am2);
    return 0;
}
