// The files of a world map under "MAP\": the world archive
// MAP\<world>\<world>_<world>.res and one archive per sector,
// MAP\<world>\<world>_<sector>.res, whose members are found by upper-cased
// name; the text conventions their text members share; and the reader of
// the world description <world>.wor.
#pragma once

#include "d3d9/D3D9Types.h"
#include "ilib/Reslx.h"

#include <cstdint>
#include <string>

class Filetxt;

// The text conventions of the map members: a pair is a key token and a
// value token; a line is the rest of the current line (or the next one);
// trimmed drops the line's last character. Numbers that do not parse read 0.
namespace map_text {

void skip(Filetxt& text, int32_t tokens);
// A text as a number: saturated to int32, non-finite floats 0, junk 0.
int32_t to_int(const char* text);
float to_float(const char* text);
// The next token as a number; 0 when absent or not a number.
int32_t value_int(Filetxt& text);
float value_float(Filetxt& text);
int32_t pair_int(Filetxt& text);
float pair_float(Filetxt& text);
// The rest of the line, at most n characters, into out (n + 1 bytes); with
// trimmed its last character is dropped.
void line(Filetxt& text, char* out, int32_t n, bool trimmed = false);
// A key token, then a line.
void key_line(Filetxt& text, char* out, int32_t n, bool trimmed = false);
// An angle as a key and a value: the degree key (any case) means degrees.
float angle(Filetxt& text, const char* degree_key);
bool equals(const char* a, const char* b); // without regard to case

} // namespace map_text

// One open map archive.
class WorldArchive
{
public:
    Reslx res;
    std::string path;

    // "MAP\<world>\<world>_<owner>.res"; owner is the world or a sector.
    static std::string archive_path(const char* world, const char* owner);
    // "<owner><extension>", upper case, as the archives store it.
    static std::string member_name(const char* owner, const char* extension);

    // Opens the archive; a missing or refused one answers false, with an
    // error box naming it when required.
    bool open(const char* world, const char* owner, bool required);
    void close() { res.close(); }
    bool is_open() const { return res.opened != 0; }
    bool has(const char* owner, const char* extension) const;
    // The member as text; a missing member answers false, with an error box
    // naming archive and member when required.
    bool open_text(const char* owner, const char* extension, Filetxt& out, bool required);
    // The member's bytes (valid until the next read) and size; null when
    // absent, with the error box when required.
    const uint8_t* read(const char* owner, const char* extension, int32_t& size, bool required);
};

// The header of <world>.wor: width and depth in blocks of 4096 units.
struct WorHeader
{
    float width = 0.0f;
    float depth = 0.0f;
};

// One "CreateNode" record: a sector of the world; distances in world units
// (file units × 32), the heading in radians.
struct NodeRecord
{
    static constexpr int name_size = 64;
    char name[name_size + 1] = {};
    D3DVECTOR centre{0.0f, 0.0f, 0.0f};
    float heading = 0.0f;
    float width = 0.0f; // along the sector's own x axis
    float depth = 0.0f;
    float height = 0.0f;
};

class WorReader
{
public:
    static void read_header(Filetxt& text, WorHeader& out);
    // After the header: on to the next "CreateNode" and reads it; false at
    // the end of the text.
    static bool next_node(Filetxt& text, NodeRecord& out);
    // The record after its "CreateNode" keyword.
    static void read_node(Filetxt& text, NodeRecord& out);
};
