/*
 * Collects the dialog and control names that lookup calls ask for, and turns that list into text
 * and back. The scan indexes the sources, keeps the call sites whose callee is in the lookup
 * table, and has one Reader work out which forms the name argument can take. Forms are gathered in
 * a map keyed by name and kind, so a name asked for in several places is listed once, while an
 * argument the Reader gives up on becomes an unresolved line. The text functions are a pair and
 * must agree on the line layout; the form matcher uses none of the other functions.
 */
#include "ControlNames.h"
#include "ControlNames_local.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <sstream>

namespace control_names {

using namespace detail;

namespace {

// ---- the lookups

struct Lookup
{
    const char* name;
    // Counted from zero: 1 for find_in means that its second argument holds the name.
    size_t arg;
    bool child;
    bool layout; // both layouts' names: plain and "_1280"
    bool path;   // child names joined by '/'
};

// The calls that look a dialog or control up by name. The path helper of
// the room window is listed by its own name: it splits its argument.
constexpr Lookup lookups[] = {
    {"find_in", 1, true, false, false},
    {"find_layout_control", 0, true, true, false},
    {"find_child", 0, true, false, false},
    {"find_child_in", 0, true, false, false},
    {"find_root_child", 0, false, false, false},
    {"create_dialog", 0, false, false, false},
    {"create_layout_dialog", 0, false, true, false},
    {"create_from_desc", 0, false, false, false},
    {"create_row_dialog", 0, false, false, false},
    {"find_path", 1, true, false, true},
};

const Lookup* lookup_named(const std::string& name)
{
    for (const Lookup& l : lookups)
        if (name == l.name)
            return &l;
    return nullptr;
}

// Rebuilds source text from tokens for a report. Blanks go between words, around '?' and ':' and
// after a comma, so a conditional reads as a ? "x" : b while a + b comes out as a+b.
std::string text_of(const Index& ix, int f, size_t b, size_t e)
{
    std::string out;
    for (size_t i = b; i < e; ++i) {
        const Tok& k = ix.tok(f, i);
        if (!out.empty() && (k.kind != Kind::punct || k.s == "?" || k.s == ":") &&
            (ix.tok(f, i - 1).kind != Kind::punct || ix.tok(f, i - 1).s == "?" ||
             ix.tok(f, i - 1).s == ":" || ix.tok(f, i - 1).s == ","))
            out += ' ';
        out += k.kind == Kind::text ? "\"" + k.s + "\"" : k.s;
    }
    return out;
}

} // namespace

Found scan(const std::vector<Source>& sources)
{
    const Index ix(sources);
    Reader reader(ix);
    Found found;
    // Keyed by name and child flag. emplace leaves an existing entry alone, so the place met first
    // in the walk is the one reported.
    std::map<std::pair<std::string, bool>, std::string> names;
    for (const auto& [name, sites] : ix.calls) {
        const Lookup* l = lookup_named(name);
        if (!l)
            continue;
        for (const auto& [f, i] : sites) {
            const int in = ix.innermost(f, i);
            if (in < 0)
                continue; // a declaration
            // The lookup functions' own bodies pass their argument on.
            bool inside_lookup = false;
            // Goes outwards through the parents, so a lambda written inside a lookup function
            // counts as part of it too.
            for (int g = in; g >= 0; g = ix.funcs[g].parent)
                inside_lookup = inside_lookup || lookup_named(ix.funcs[g].name);
            if (inside_lookup)
                continue;
            const size_t close = ix.partner(f, i + 1);
            if (close == none)
                continue;
            const auto args = ix.split_commas(f, i + 1, close);
            if (args.size() <= l->arg)
                continue;
            const auto [b, e] = args[l->arg];
            const std::string where = ix.files[f].path + ":" + std::to_string(ix.tok(f, i).line);
            Forms forms;
            // A lambda is left for the function around it, whose name goes to reset, while root
            // still gets the innermost function as its context.
            int outer = in;
            while (ix.funcs[size_t(outer)].lambda && ix.funcs[size_t(outer)].parent >= 0)
                outer = ix.funcs[size_t(outer)].parent;
            try {
                reader.reset(ix.member_class(in), ix.funcs[size_t(outer)].name);
                forms = reader.root({f, b, e}, {f, in, ix.member_class(in)});
            } catch (const Unknown& u) {
                // The reason is followed by the place where the reading stopped, which can lie far
                // from the lookup; a negative file means there is no such place.
                found.unresolved.push_back(where + ": " + text_of(ix, f, b, e) + " (" + u.why +
                                           (u.file >= 0
                                                ? " at " + ix.files[u.file].path + ":" +
                                                      std::to_string(ix.tok(u.file, u.at).line)
                                                : std::string()) +
                                           ")");
                continue;
            } catch (const NeedCallers&) {
                found.unresolved.push_back(where + ": " + text_of(ix, f, b, e));
                continue;
            } catch (const NeedTemplate&) {
                found.unresolved.push_back(where + ": " + text_of(ix, f, b, e));
                continue;
            }
            Forms all;
            for (const std::string& form : forms) {
                std::vector<std::string> parts;
                if (l->path) {
                    std::stringstream in_path(form);
                    for (std::string p; std::getline(in_path, p, '/');)
                        parts.push_back(p);
                } else {
                    parts.push_back(form);
                }
                // A path form such as a//b gives the parts a, an empty one and b; the empty one
                // names nothing and is dropped.
                for (const std::string& p : parts) {
                    if (p.empty())
                        continue;
                    all.insert(p);
                    if (l->layout)
                        all.insert(p + "_1280");
                }
            }
            for (const std::string& n : all)
                names.emplace(std::make_pair(n, l->child), where);
        }
    }
    for (const auto& [key, where] : names)
        found.names.push_back({key.first, key.second, where});
    std::sort(found.unresolved.begin(), found.unresolved.end());
    return found;
}

std::string to_text(const Found& found)
{
    std::string out;
    for (const Name& n : found.names)
        out += std::string(n.child ? "child " : "desc ") + n.name + " " + n.where + "\n";
    for (const std::string& u : found.unresolved)
        out += "unresolved " + u + "\n";
    return out;
}

Found from_text(const std::string& text)
{
    Found found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "unresolved") {
            std::string rest;
            std::getline(words, rest);
            // The rest still starts with the blank that followed the kind, so one character is cut
            // off; an empty rest has nothing to cut.
            found.unresolved.push_back(rest.empty() ? rest : rest.substr(1));
        } else if (kind == "desc" || kind == "child") {
            Name n;
            n.child = kind == "child";
            words >> n.name >> n.where;
            if (!n.name.empty())
                found.names.push_back(n);
        }
    }
    return found;
}

// The whole name must be used up. For row_# and row_12, '#' first takes 1, which leaves a 2 over
// and fails, then takes 12 and fits; row_ alone fails because '#' needs a digit.
bool fits(const std::string& form, const std::string& name)
{
    // Matches from the front, trying every length a wildcard may take.
    std::function<bool(size_t, size_t)> at = [&](size_t f, size_t n) -> bool {
        if (f == form.size())
            return n == name.size();
        if (form[f] == '*') {
            // Starts at k = n, so '*' may stand for nothing, and runs to the name's length, so it
            // may also take the rest.
            for (size_t k = n; k <= name.size(); ++k)
                if (at(f + 1, k))
                    return true;
            return false;
        }
        if (form[f] == '#') {
            size_t k = n;
            // The cast is needed because isdigit is undefined for negative char values.
            while (k < name.size() && std::isdigit(static_cast<unsigned char>(name[k]))) {
                ++k;
                if (at(f + 1, k))
                    return true;
            }
            return false;
        }
        return n < name.size() && form[f] == name[n] && at(f + 1, n + 1);
    };
    return at(0, 0);
}

} // namespace control_names
