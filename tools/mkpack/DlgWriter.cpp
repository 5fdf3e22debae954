#include "DlgWriter.h"

#include "MkpackIo.h"

#include <sstream>
#include <vector>

namespace mkpack {

namespace {

constexpr size_t token_max = 256;

bool is_separator(char c)
{
    return c == ' ' || c == '\t' || c == ',' || c == ':' || c == '=';
}

// The line's tokens up to a comment.
std::vector<std::string> tokens_of(const std::string& line)
{
    std::vector<std::string> out;
    std::string t;
    for (size_t i = 0; i <= line.size(); ++i) {
        const char c = i < line.size() ? line[i] : ' ';
        if (!is_separator(c)) {
            t += c;
            continue;
        }
        if (t.empty())
            continue;
        if (t[0] == '#')
            break;
        out.push_back(t);
        t.clear();
    }
    if (!t.empty() && t[0] != '#')
        out.push_back(t);
    return out;
}

// The line with the token at index n replaced.
std::string with_token(const std::string& line, size_t n, const std::string& token)
{
    size_t i = 0, seen = 0;
    while (i < line.size()) {
        while (i < line.size() && is_separator(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !is_separator(line[i]))
            ++i;
        if (start == i)
            break;
        if (seen++ == n)
            return line.substr(0, start) + token + line.substr(i);
    }
    fail("no name to give the variant in: " + line);
}

} // namespace

std::string dlg_file(const std::string& source_text)
{
    const std::vector<std::string> lines = lines_of(source_text);
    std::string out;
    std::string pending_suffix; // of a "#@variant" line before the entry
    std::vector<std::string> entry;
    std::string variant_suffix;
    int depth = 0;
    bool in_entry = false, opened = false;
    for (const std::string& line : lines) {
        if (line.rfind("#@variant", 0) == 0) {
            std::istringstream in(line.substr(9));
            in >> pending_suffix;
            if (pending_suffix.empty())
                fail("a variant wants a suffix: " + line);
        }
        const std::vector<std::string> tokens = tokens_of(line);
        for (const std::string& t : tokens) {
            if (t.size() > token_max)
                fail("token longer than 256 characters: " + t.substr(0, 40) + "...");
        }
        if (!in_entry && !tokens.empty()) {
            // An entry's head: the variant applies to it.
            in_entry = true;
            opened = false;
            variant_suffix = pending_suffix;
            pending_suffix.clear();
            entry.clear();
        }
        out += line + "\r\n";
        if (!variant_suffix.empty())
            entry.push_back(line);
        for (const std::string& t : tokens) {
            if (t == "{") {
                ++depth;
                opened = true;
            } else if (t == "}" && --depth < 0)
                fail("a \"}\" without its \"{\": " + line);
        }
        if (!in_entry || depth != 0 || !opened)
            continue;
        in_entry = false;
        if (!variant_suffix.empty()) {
            // The copy: the entry's second token is its name.
            const std::vector<std::string> head = tokens_of(entry[0]);
            if (head.size() < 2)
                fail("an entry's head wants a type and a name: " + entry[0]);
            entry[0] = with_token(entry[0], 1, head[1] + variant_suffix);
            for (const std::string& l : entry)
                out += l + "\r\n";
            entry.clear();
            variant_suffix.clear();
        }
    }
    if (depth != 0 || in_entry)
        fail("the last entry has no closing \"}\"");
    return out;
}

} // namespace mkpack

int dlg_command(const std::string& source, const std::string& out)
{
    mkpack::write_file(out, mkpack::dlg_file(mkpack::read_file(source)));
    return 0;
}
