// The demo pack's models, written field by field from their geometry:
//   BOX.SMO        a box of half-size 1, one material per face (version 500),
//                  with BOX#2 .. BOX#5.SMO (detail levels 1 to 4: boxes of
//                  half-size 2 to 5)
//   BOX_V0.SMO, BOX_V50.SMO, BOX_V501.SMO  the same box in the other versions
//   PLANE.SMO      a flat 2 x 2 square with vertex colours (version 501) and
//                  one detail level of its own
//   STRIP.AM1      a strip of three rows of two vertices on two bones
//                  (version 500), STRIP.AM3 its bones "bip01" > "bip01 spine1"
// Face f of a box has vertices 4 f .. 4 f + 3 and the strip (0, 1, 2, 3).
#include "ModelWriter.h"

#include "MkpackIo.h"
#include "TgaWriter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace mkpack;

struct Out
{
    std::string b;
    Out& i32(int32_t v)
    {
        b += le32(static_cast<uint32_t>(v));
        return *this;
    }
    Out& u16(uint16_t v)
    {
        b += le16(v);
        return *this;
    }
    Out& f32(float f)
    {
        uint32_t v = 0;
        std::memcpy(&v, &f, 4);
        b += le32(v);
        return *this;
    }
    Out& name(const std::string& n, size_t size)
    {
        std::string s = n;
        s.resize(size, '\0');
        b += s;
        return *this;
    }
};

using Vec3 = std::array<float, 3>;

struct Vertex
{
    Vec3 pos, normal, rgb;
    float u, v;
};

// One material: its vertices and the strip over them.
struct Part
{
    std::vector<Vertex> vertices;
    std::vector<uint16_t> strip;
    int32_t texture;
};

// A box between two corners.
std::vector<Part> box_between(const Vec3& lo, const Vec3& hi)
{
    // Per face: normal, and the two axes the face spans.
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    std::vector<Part> parts;
    for (const Vec3& n : normals) {
        const int axis = n[0] != 0 ? 0 : n[1] != 0 ? 1 : 2;
        const size_t x = size_t(axis), a = size_t((axis + 1) % 3), b = size_t((axis + 2) % 3);
        const bool positive = n[x] > 0;
        Part p;
        p.texture = 0;
        for (int k = 0; k < 4; ++k) {
            Vertex v{};
            v.pos[x] = positive ? hi[x] : lo[x];
            // Mirrored on the negative faces, so that every face runs
            // counter-clockwise seen from outside.
            v.pos[a] = ((k & 1) != 0) == positive ? hi[a] : lo[a];
            v.pos[b] = (k & 2) ? hi[b] : lo[b];
            v.normal = n;
            v.rgb = {1, 1, 1};
            v.u = (k & 1) ? 1.0f : 0.0f;
            v.v = (k & 2) ? 1.0f : 0.0f;
            p.vertices.push_back(v);
        }
        p.strip = {0, 1, 2, 3};
        parts.push_back(p);
    }
    return parts;
}

std::vector<Part> box(float h)
{
    return box_between({-h, -h, -h}, {h, h, h});
}

// Triangles of a strip as the readers walk it, relative to the part.
std::vector<std::array<uint16_t, 3>> triangles_of(const std::vector<uint16_t>& s)
{
    std::vector<std::array<uint16_t, 3>> out;
    for (size_t k = 2; k < s.size(); ++k) {
        const uint16_t a = s[k - 2], b = s[k - 1], c = s[k];
        if (a == b || b == c || a == c)
            continue;
        if ((k - 2) % 2)
            out.push_back({b, a, c});
        else
            out.push_back({a, b, c});
    }
    return out;
}

void colour4(Out& o, float a, float r, float g, float b)
{
    o.f32(a).f32(r).f32(g).f32(b);
}

void vertex32(Out& o, const Vertex& v)
{
    o.f32(v.normal[0]).f32(v.normal[1]).f32(v.normal[2]);
    o.f32(v.pos[0]).f32(v.pos[1]).f32(v.pos[2]);
    o.f32(v.u).f32(v.v);
}

// Version 500 or 501; levels are records of their own in the same file. A
// dyeable model marks every material to take an item's dye.
std::string smo_5xx(int version, const std::vector<Part>& parts, const std::string& texture,
                    const std::vector<std::vector<Part>>& levels, float size,
                    const Vec3& centre = {}, bool dyeable = false)
{
    Out o;
    o.i32(version).i32(int32_t(parts.size())).i32(1).i32(int32_t(levels.size()));
    o.f32(centre[0]).f32(centre[1]).f32(centre[2]).f32(size);
    for (const Part& p : parts) {
        o.i32(int32_t(p.strip.size()) - 2).i32(int32_t(p.vertices.size()));
        colour4(o, 1, 0.5f, 0.5f, 0.5f); // ambient
        colour4(o, 1, 1, 1, 1);          // not used
        colour4(o, 1, 0.8f, 0.8f, 0.8f); // specular
        colour4(o, 0, 0, 0, 0);          // emissive
        colour4(o, 0, 0, 0, 0);          // not used
        o.i32(p.texture);
        for (uint16_t i : p.strip)
            o.u16(i);
        for (const Vertex& v : p.vertices) {
            vertex32(o, v);
            if (version == 501)
                o.f32(v.rgb[0]).f32(v.rgb[1]).f32(v.rgb[2]);
        }
    }
    o.name(texture, 20).i32(0);
    for (const auto& level : levels) {
        for (const Part& p : level) {
            o.i32(int32_t(p.strip.size()) - 2).i32(int32_t(p.vertices.size()));
            for (uint16_t i : p.strip)
                o.u16(i);
            for (const Vertex& v : p.vertices)
                vertex32(o, v);
        }
    }
    if (dyeable) {
        // The mirror section: flag 1 on each material makes it dyeable.
        o.i32(5);
        for (size_t i = 0; i < parts.size(); ++i)
            o.u16(1);
    }
    o.i32(0); // no more sections
    return o.b;
}

void rgb(Out& o, float r, float g, float b)
{
    o.f32(r).f32(g).f32(b);
}

std::string smo_50(const std::vector<Part>& parts, const std::string& texture)
{
    Out o;
    o.i32(50).i32(int32_t(parts.size())).i32(1).i32(0);
    for (const Part& p : parts) {
        const auto tris = triangles_of(p.strip);
        o.i32(int32_t(tris.size())).i32(int32_t(p.vertices.size()));
        rgb(o, 0.5f, 0.5f, 0.5f);
        rgb(o, 1, 1, 1);
        rgb(o, 0.8f, 0.8f, 0.8f);
        o.i32(p.texture);
        for (const auto& t : tris)
            o.u16(t[0]).u16(t[1]).u16(t[2]);
        for (const Vertex& v : p.vertices)
            vertex32(o, v);
    }
    o.name(texture, 20).i32(0);
    return o.b;
}

// Version 0: one vertex pool and one pool of texture coordinates for all.
std::string smo_0(const std::vector<Part>& parts, const std::string& texture)
{
    std::vector<Vertex> pool;
    Out body;
    for (const Part& p : parts) {
        const auto first = uint16_t(pool.size());
        const auto tris = triangles_of(p.strip);
        body.i32(int32_t(tris.size()));
        rgb(body, 0.5f, 0.5f, 0.5f);
        rgb(body, 1, 1, 1);
        rgb(body, 0.8f, 0.8f, 0.8f);
        body.i32(p.texture);
        for (const auto& t : tris)
            for (uint16_t c : t)
                body.u16(uint16_t(first + c)).u16(uint16_t(first + c));
        pool.insert(pool.end(), p.vertices.begin(), p.vertices.end());
    }
    Out o;
    o.i32(0).i32(int32_t(parts.size())).i32(1).i32(int32_t(pool.size()));
    o.i32(int32_t(pool.size())).i32(0);
    o.b += body.b;
    o.name(texture, 20).i32(0);
    for (const Vertex& v : pool)
        o.f32(v.u).f32(v.v);
    for (const Vertex& v : pool) {
        o.f32(v.pos[0]).f32(v.pos[1]).f32(v.pos[2]);
        o.f32(v.normal[0]).f32(v.normal[1]).f32(v.normal[2]);
    }
    return o.b;
}

// The flat square: 3 x 3 vertices in rows, one strip of two rows at a time
// joined by repeated indices; the colour runs red to blue along x.
Part square(float h, int rows)
{
    Part p;
    p.texture = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < rows; ++x) {
            Vertex v{};
            const float fx = float(x) / float(rows - 1), fy = float(y) / float(rows - 1);
            v.pos = {(2 * fx - 1) * h, (2 * fy - 1) * h, 0};
            v.normal = {0, 0, 1};
            v.rgb = {1 - fx, 0.5f, fx};
            v.u = fx;
            v.v = fy;
            p.vertices.push_back(v);
        }
    // The upper row first, so that the triangles run counter-clockwise seen
    // from above.
    for (int y = 0; y + 1 < rows; ++y) {
        if (y > 0) { // degenerate join, even length kept
            p.strip.push_back(uint16_t((y - 1) * rows + rows - 1));
            p.strip.push_back(uint16_t((y + 1) * rows));
        }
        for (int x = 0; x < rows; ++x) {
            p.strip.push_back(uint16_t((y + 1) * rows + x));
            p.strip.push_back(uint16_t(y * rows + x));
        }
    }
    return p;
}

// The skinned strip: rows at z = 0, 1, 2; the bottom row on bone 0, the
// top on bone 1, the middle half on each.
std::string am1_strip()
{
    Out o;
    o.i32(500).i32(2);
    o.i32(1).i32(1).i32(0);
    o.f32(0).f32(0).f32(1).f32(3); // centre and diameter
    const std::vector<uint16_t> strip = {0, 1, 2, 3, 4, 5};
    o.i32(int32_t(strip.size()) - 2).i32(6);
    colour4(o, 1, 0.5f, 0.5f, 0.5f);
    colour4(o, 1, 1, 1, 1);
    colour4(o, 1, 0.8f, 0.8f, 0.8f);
    colour4(o, 0, 0, 0, 0);
    o.i32(0);
    for (uint16_t i : strip)
        o.u16(i);
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const float x = (i % 2) ? 0.5f : -0.5f;
        o.f32(float(i % 2)).f32(float(row) / 2.0f);
        const int count = row == 1 ? 2 : 1;
        o.i32(0).i32(count);
        for (int k = 0; k < count; ++k) {
            const int bone = row == 2 || k == 1 ? 1 : 0;
            const float weight = count == 2 ? 0.5f : 1.0f;
            // Position in the bone's space: bone 1 sits at z = 1.
            o.i32(bone).f32(weight).f32(x).f32(0).f32(float(row - bone));
            o.f32(0).f32(-1).f32(0);
        }
    }
    o.name("STRIP.TGA", 20).i32(0);
    o.i32(0); // no sections
    return o.b;
}

std::string am3_strip()
{
    Out o;
    o.i32(2);
    o.i32(0).name("bip01", 50).i32(1).i32(1);
    o.i32(1).name("bip01 spine1", 50).i32(0);
    return o.b;
}

// A box skinned whole on bone 0 "bip01" at the origin (version 500), of
// `frames` bones.
std::string am1_box(const std::vector<Part>& parts, const std::string& texture, float size,
                    const Vec3& centre, int32_t frames)
{
    Out o;
    o.i32(500).i32(frames);
    o.i32(int32_t(parts.size())).i32(1).i32(0);
    o.f32(centre[0]).f32(centre[1]).f32(centre[2]).f32(size);
    for (const Part& p : parts) {
        o.i32(int32_t(p.strip.size()) - 2).i32(int32_t(p.vertices.size()));
        colour4(o, 1, 0.5f, 0.5f, 0.5f);
        colour4(o, 1, 1, 1, 1);
        colour4(o, 1, 0.8f, 0.8f, 0.8f);
        colour4(o, 0, 0, 0, 0);
        o.i32(p.texture);
        for (uint16_t i : p.strip)
            o.u16(i);
        for (const Vertex& v : p.vertices) {
            o.f32(v.u).f32(v.v);
            o.i32(0).i32(1);
            o.i32(0).f32(1.0f).f32(v.pos[0]).f32(v.pos[1]).f32(v.pos[2]);
            o.f32(v.normal[0]).f32(v.normal[1]).f32(v.normal[2]);
        }
    }
    o.name(texture, 20).i32(0);
    o.i32(0); // no sections
    return o.b;
}

std::string am3_one_bone()
{
    Out o;
    o.i32(1);
    o.i32(0).name("bip01", 50).i32(0);
    return o.b;
}

// "bip01" with its child "bip01 Head", the bone a unit turns to look.
std::string am3_head()
{
    Out o;
    o.i32(2);
    o.i32(0).name("bip01", 50).i32(1).i32(1);
    o.i32(1).name("bip01 Head", 50).i32(0);
    return o.b;
}

} // namespace

// Recipe lines "box NAME x1 y1 z1 x2 y2 z2 TEXTURE": a box between the
// two corners, version 500, with the sphere around it; "bonebox NAME ..."
// the same box skinned on one bone: NAME.AM1 and its bones NAME.AM3;
// "headbox NAME ..." as bonebox with a head bone under the first; "shell
// NAME ..." the box's four sides only, open at the top and the bottom, as
// a storey's outer walls stand around the rooms seen from above; "dyebox
// NAME ..." a box whose faces take the item's dye.
// A texture line: the checker the models' texture entries name, opaque or
// with the alpha that a tenth number gives both its colours.
void recipe_texture(const std::string& line, const std::string& texture_dir)
{
    char name[32] = {};
    int w = 0, h = 0, alpha = 255;
    Rgb a, b;
    const int n = std::sscanf(line.c_str(), "texture %31s %d %d %d %d %d %d %d %d %d", name, &w, &h,
                              &a.r, &a.g, &a.b, &b.r, &b.g, &b.b, &alpha);
    if ((n != 9 && n != 10) || w < 1 || h < 1 || w > 1024 || h > 1024 || alpha < 0 || alpha > 255)
        fail("bad texture line: " + line);
    a.a = b.a = alpha;
    if (texture_dir.empty())
        fail("a texture line needs the texture folder: " + line);
    write_file(texture_dir + name, tga_checker(w, h, a, b));
}

void recipe_models(const std::string& dir, const std::string& recipe,
                   const std::string& texture_dir)
{
    for (const std::string& l : content_lines(read_file(recipe))) {
        if (l.rfind("texture ", 0) == 0) {
            recipe_texture(l, texture_dir);
            continue;
        }
        char kind[16] = {}, name[64] = {}, texture[32] = {};
        Vec3 lo{}, hi{};
        if (std::sscanf(l.c_str(), "%15s %63s %f %f %f %f %f %f %31s", kind, name, &lo[0], &lo[1],
                        &lo[2], &hi[0], &hi[1], &hi[2], texture) != 9 ||
            std::strlen(texture) > 19 ||
            (std::strcmp(kind, "box") != 0 && std::strcmp(kind, "dyebox") != 0 &&
             std::strcmp(kind, "bonebox") != 0 && std::strcmp(kind, "headbox") != 0 &&
             std::strcmp(kind, "shell") != 0))
            fail("bad model line: " + l);
        float r = 0;
        Vec3 centre{};
        for (size_t i = 0; i < 3; ++i) {
            r += (hi[i] - lo[i]) * (hi[i] - lo[i]) / 4;
            centre[i] = (lo[i] + hi[i]) / 2;
        }
        const bool head = std::strcmp(kind, "headbox") == 0;
        if (head || std::strcmp(kind, "bonebox") == 0) {
            // A skinned model's header holds the sphere's diameter.
            write_file(dir + name + ".AM1", am1_box(box_between(lo, hi), texture,
                                                    2.0f * std::sqrt(r), centre, head ? 2 : 1));
            write_file(dir + name + ".AM3", head ? am3_head() : am3_one_bone());
            continue;
        }
        std::vector<Part> parts = box_between(lo, hi);
        if (std::strcmp(kind, "shell") == 0)
            parts.resize(4); // the faces along x and y come first
        write_file(dir + name, smo_5xx(500, parts, texture, {}, std::sqrt(r), centre,
                                       std::strcmp(kind, "dyebox") == 0));
    }
}

int model_command(int argc, char** argv)
{
    if (argc < 3 || argc > 5)
        fail("usage: mkpack model <folder> [recipe [texture folder]]");
    const std::string dir = std::string(argv[2]) + "/";
    if (argc >= 4) {
        recipe_models(dir, argv[3], argc == 5 ? std::string(argv[4]) + "/" : std::string());
        return 0;
    }
    const auto unit = box(1.0f);
    write_file(dir + "BOX.SMO", smo_5xx(500, unit, "BOX.TGA", {}, 1.0f));
    for (int l = 1; l <= 4; ++l)
        write_file(dir + "BOX#" + std::to_string(l + 1) + ".SMO",
                   smo_5xx(500, box(float(1 + l)), "BOX.TGA", {}, float(1 + l)));
    write_file(dir + "BOX_V0.SMO", smo_0(unit, "BOX.TGA"));
    write_file(dir + "BOX_V50.SMO", smo_50(unit, "BOX.TGA"));
    write_file(dir + "BOX_V501.SMO", smo_5xx(501, unit, "BOX.TGA", {}, 1.0f));
    write_file(dir + "PLANE.SMO",
               smo_5xx(501, {square(1.0f, 3)}, "PLANE.TGA", {{square(1.0f, 2)}}, 1.0f));
    write_file(dir + "STRIP.AM1", am1_strip());
    write_file(dir + "STRIP.AM3", am3_strip());
    return 0;
}
