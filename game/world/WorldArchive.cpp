/*
 * Opens a map's resource archives, takes members out of them and parses the text of a world
 * description. WorldArchive checks the names and holds one archive at a time, and its open_text
 * hands a member to a Filetxt. WorReader walks that text from front to back, the header first and
 * then one node per call. The map_text helpers turn missing or unusable numbers into 0, so a bad
 * number does not stop the read.
 */
#include "world/WorldArchive.h"

#include "ilib/Degrees.h"
#include "ilib/ErrorHandler.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace map_text {

void skip(Filetxt& text, int32_t tokens)
{
    for (int32_t i = 0; i < tokens; i++)
        text.skip_token();
}

int32_t to_int(const char* t)
{
    if (!t)
        return 0;
    // Saturated: a huge number must not overflow into garbage.
    const long long v = std::strtoll(t, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

float to_float(const char* t)
{
    // "nan" and "inf" parse, and overflow gives inf: neither is a map value.
    const float v = t ? std::strtof(t, nullptr) : 0.0f;
    return std::isfinite(v) ? v : 0.0f;
}

int32_t value_int(Filetxt& text)
{
    return to_int(text.token(1));
}

float value_float(Filetxt& text)
{
    return to_float(text.token(1));
}

int32_t pair_int(Filetxt& text)
{
    text.skip_token();
    return value_int(text);
}

float pair_float(Filetxt& text)
{
    text.skip_token();
    return value_float(text);
}

void line(Filetxt& text, char* out, int32_t n, bool trimmed)
{
    text.read_line(out, n);
    if (trimmed) {
        // The last character is dropped whatever it is, so a name read with a closing quote mark
        // loses the mark. An empty line stays empty.
        const size_t k = std::strlen(out);
        if (k > 0)
            out[k - 1] = 0;
    }
}

void key_line(Filetxt& text, char* out, int32_t n, bool trimmed)
{
    text.skip_token();
    line(text, out, n, trimmed);
}

float angle(Filetxt& text, const char* degree_key)
{
    // The key is compared before the value is read, so nothing relies on the key's text after the
    // next token call. Under the degree key 90 becomes about 1.571; under another key the value is
    // returned unchanged.
    const char* key = text.token(1);
    const bool in_degrees = key && equals(key, degree_key);
    const float v = value_float(text);
    return in_degrees ? v * radians_per_degree : v;
}

bool equals(const char* a, const char* b)
{
    return Misc::compare_nocase(a, b) == 0;
}

} // namespace map_text

// The archives.

std::string WorldArchive::archive_path(const char* world, const char* owner)
{
    // World TOWN with owner TOWN gives MAP\TOWN\TOWN_TOWN.res, the form World::load asks for by
    // passing its name twice.
    return std::string("MAP\\") + world + "\\" + world + "_" + owner + ".res";
}

std::string WorldArchive::member_name(const char* owner, const char* extension)
{
    std::string name = std::string(owner) + extension;
    // Owner town with .wor gives TOWN.WOR. The cast to unsigned char is needed because toupper is
    // undefined for most negative values.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

bool WorldArchive::open(const char* world, const char* owner, bool required)
{
    // Closing first lets one object serve several archives in turn.
    close();
    // The names come from map and save files: each must stay one file name
    // inside the map folder.
    if (!Misc::is_plain_name(world) || !Misc::is_plain_name(owner)) {
        path.clear();
        error_handler.error_box("MAP: bad world or sector name \"%s\" \"%s\"", world ? world : "",
                                owner ? owner : "");
        return false;
    }
    path = archive_path(world, owner);
    // The file layer ends the program on a missing file: look first.
    if (!Misc::file_exists(path.c_str())) {
        // required governs only the message for an absent file; a bad name is reported either way.
        if (required)
            error_handler.error_box("%s: archive missing", path.c_str());
        return false;
    }
    return res.open(path.c_str(), 1, 0) == 1;
}

bool WorldArchive::has(const char* owner, const char* extension) const
{
    return res.opened && res.find(member_name(owner, extension).c_str()) > 0;
}

const uint8_t* WorldArchive::read(const char* owner, const char* extension, int32_t& size,
                                  bool required)
{
    size = 0;
    const std::string member = member_name(owner, extension);
    const int32_t n = res.opened ? res.find(member.c_str()) : 0;
    const uint8_t* data = n > 0 ? res.read_entry(n) : nullptr;
    if (!data) {
        if (required)
            error_handler.error_box("%s: member %s missing", path.c_str(), member.c_str());
        return nullptr;
    }
    size = res.size_of(n);
    return data;
}

bool WorldArchive::open_text(const char* owner, const char* extension, Filetxt& out, bool required)
{
    int32_t size = 0;
    const uint8_t* data = read(owner, extension, size, required);
    if (!data)
        return false;
    return out.open_memory(data, size) == 1;
}

// The world description.

void WorReader::read_header(Filetxt& text, WorHeader& out)
{
    // Values are found by position alone: three tokens are passed over before the width and one
    // before the depth.
    char value[256];
    map_text::skip(text, 3);
    text.read_line(value, 255);
    out.width = map_text::to_float(value);
    map_text::skip(text, 1);
    text.read_line(value, 255);
    out.depth = map_text::to_float(value);
    map_text::skip(text, 1);
}

void WorReader::read_node(Filetxt& text, NodeRecord& out)
{
    char ignored[256];
    // World::load reuses one record for all nodes, so the previous node's values are cleared here.
    out = NodeRecord{};
    map_text::skip(text, 2);
    map_text::line(text, out.name, NodeRecord::name_size, true);
    map_text::skip(text, 1);
    // This second line replaces the name read just before, so the record carries the later one.
    map_text::line(text, out.name, NodeRecord::name_size, true);
    map_text::line(text, ignored, 255);
    map_text::line(text, ignored, 255);
    out.centre.x = map_text::pair_float(text) * 32.0f;
    out.centre.y = map_text::pair_float(text) * 32.0f;
    out.centre.z = map_text::pair_float(text) * 32.0f;
    out.heading = map_text::angle(text, "HD");
    out.width = map_text::pair_float(text) * 32.0f;
    out.depth = map_text::pair_float(text) * 32.0f;
    out.height = map_text::pair_float(text) * 32.0f;
    map_text::line(text, ignored, 255);
}

bool WorReader::next_node(Filetxt& text, NodeRecord& out)
{
    // Other tokens are passed over until the next CreateNode, in upper or lower case. A null token
    // marks the end of the text.
    while (const char* t = text.token(1)) {
        if (map_text::equals(t, "CreateNode")) {
            read_node(text, out);
            return true;
        }
    }
    return false;
}
