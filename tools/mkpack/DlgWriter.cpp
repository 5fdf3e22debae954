/*
 * Copies a dialog description with CR LF line ends and adds the variants its "#@" lines ask for.
 * dlg_file goes through the lines once: the "#@" values wait until the next entry's head, the
 * entry's lines are written and also collected if it has a variant, and the closing brace triggers
 * variant_of, whose changed copy follows the original directly. Names are changed through token
 * positions: tokens_of finds them and with_token replaces the text in place, so a line's spacing
 * and comments survive.
 */
#include "DlgWriter.h"

#include "MkpackIo.h"

#include <cctype>
#include <cstring>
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
    // The step past the line's end counts as a blank, so that a token standing last is stored too.
    for (size_t i = 0; i <= line.size(); ++i) {
        const char c = i < line.size() ? line[i] : ' ';
        if (!is_separator(c)) {
            t += c;
            continue;
        }
        if (t.empty())
            continue;
        // '#' starts a comment only at the beginning of a token; "a#b" stays one token.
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
    // Counts tokens as tokens_of does, so its indexes fit here. The new token must hold no
    // separator, or the indexes of the later tokens on the line would shift.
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

bool same_word(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    // The casts are needed because tolower is undefined for negative char values.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Two numbers of a "#@size1280" or "#@offset1280" line.
std::string geometry(const std::string& line, size_t skip)
{
    // Reading the numbers and writing them anew drops extra blanks and anything behind the second
    // number: " 400   300 x" gives "400 300".
    std::istringstream in(line.substr(skip));
    int a = 0, b = 0;
    if (!(in >> a >> b))
        fail("two numbers wanted: " + line);
    return std::to_string(a) + " " + std::to_string(b);
}

// The copy of an entry: its name and the names of its children carry the
// suffix; given geometry lines come last before its closing brace, where
// they win over the entry's own.
std::vector<std::string> variant_of(std::vector<std::string> entry, const std::string& suffix,
                                    const std::string& size, const std::string& offset)
{
    const std::vector<std::string> head = tokens_of(entry[0]);
    if (head.size() < 2)
        fail("an entry's head wants a type and a name: " + entry[0]);
    int child_state = 0; // 1 after "child", 2 inside its braces
    for (size_t l = 0; l < entry.size(); ++l) {
        // The tokens are taken before the line is changed, so the suffixes added below are not
        // read again. child_state lives across lines, as a child list may span several.
        const std::vector<std::string> tokens = tokens_of(entry[l]);
        for (size_t t = 0; t < tokens.size(); ++t) {
            // The second token of the head is the entry's name: with the suffix "_b", "dialog
            // main" becomes "dialog main_b".
            if (l == 0 && t == 1) {
                entry[l] = with_token(entry[l], t, tokens[t] + suffix);
            } else if (child_state == 0 && same_word(tokens[t], "child")) {
                child_state = 1;
            } else if (child_state == 1) {
                // Only a "{" directly after "child" opens a list; any other token ends the wait
                // and stays unchanged.
                child_state = tokens[t] == "{" ? 2 : 0;
            } else if (child_state == 2) {
                // Each token up to the closing brace is a child's name, so "child { ok, no }"
                // becomes "child { ok_b, no_b }".
                if (tokens[t] == "}")
                    child_state = 0;
                else
                    entry[l] = with_token(entry[l], t, tokens[t] + suffix);
            }
        }
    }
    if (size.empty() && offset.empty())
        return entry;
    // The geometry goes in as whole lines before the last one, which works only if that line holds
    // nothing but the brace.
    if (tokens_of(entry.back()) != std::vector<std::string>{"}"})
        fail("an entry with variant geometry ends with a line holding \"}\" alone: " + entry[0]);
    const std::string close = entry.back();
    entry.pop_back();
    if (!size.empty())
        entry.push_back("    size " + size);
    if (!offset.empty())
        entry.push_back("    offset " + offset);
    entry.push_back(close);
    return entry;
}

} // namespace

std::string dlg_file(const std::string& source_text)
{
    const std::vector<std::string> lines = lines_of(source_text);
    std::string out;
    // Of the "#@" lines before the entry.
    std::string pending_suffix, pending_size, pending_offset;
    std::vector<std::string> entry;
    std::string variant_suffix, variant_size, variant_offset;
    int depth = 0;
    bool in_entry = false, opened = false;
    for (const std::string& line : lines) {
        // The number given to substr and geometry is the length of the directive's word. A
        // directive inside an entry is kept for the next entry, since only a head takes up the
        // pending values.
        if (line.rfind("#@variant", 0) == 0) {
            std::istringstream in(line.substr(9));
            in >> pending_suffix;
            if (pending_suffix.empty())
                fail("a variant wants a suffix: " + line);
        } else if (line.rfind("#@size1280", 0) == 0) {
            pending_size = geometry(line, 10);
        } else if (line.rfind("#@offset1280", 0) == 0) {
            pending_offset = geometry(line, 12);
        }
        const std::vector<std::string> tokens = tokens_of(line);
        for (const std::string& t : tokens) {
            if (t.size() > token_max)
                fail("token longer than 256 characters: " + t.substr(0, 40) + "...");
        }
        // Blank and comment lines have no tokens, so they start no entry and are just copied.
        if (!in_entry && !tokens.empty()) {
            // An entry's head: the "#@" lines apply to it.
            in_entry = true;
            opened = false;
            variant_suffix = pending_suffix;
            variant_size = pending_size;
            variant_offset = pending_offset;
            if (variant_suffix.empty() && !(variant_size.empty() && variant_offset.empty()))
                fail("variant geometry without a variant: " + line);
            // Cleared once taken over, so that one set of "#@" lines makes a single variant.
            pending_suffix.clear();
            pending_size.clear();
            pending_offset.clear();
            entry.clear();
        }
        out += line + "\r\n";
        if (!variant_suffix.empty())
            entry.push_back(line);
        // Braces count only as tokens of their own; in "list{" the brace is part of the word.
        for (const std::string& t : tokens) {
            if (t == "{") {
                ++depth;
                opened = true;
            } else if (t == "}" && --depth < 0)
                fail("a \"}\" without its \"{\": " + line);
        }
        // Depth is 0 both before the first "{" and after the last "}"; opened tells them apart, so
        // a head may have its brace on a later line.
        if (!in_entry || depth != 0 || !opened)
            continue;
        in_entry = false;
        if (!variant_suffix.empty()) {
            for (const std::string& l :
                 variant_of(entry, variant_suffix, variant_size, variant_offset))
                out += l + "\r\n";
            entry.clear();
            // Stops the collecting, so that blank and comment lines between entries are not
            // gathered.
            variant_suffix.clear();
        }
    }
    // in_entry also catches a last head that never opened a brace, where depth is still 0.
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
