// The sources' tokens and structure: functions and lambdas with their
// parameters, classes with their bases and bodies, class templates and the
// classes they are made for, aliases, enumerators and every call.
#include "ControlNames_local.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <sstream>

namespace control_names::detail {

namespace {

bool ident_start(char c)
{
    // The cast is needed because std::isalpha takes an int that must be EOF or fit an unsigned
    // char; a non-ASCII byte held in a signed char would be negative.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool ident_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // Works for both cases through tolower: 'B' gives 1 + 10 = 11. The caller has already checked
    // std::isxdigit, so no other characters reach this line.
    return (std::tolower(static_cast<unsigned char>(c)) - 'a' + 10) & 15;
}

// The character of an escape; j is at the backslash and ends on its last
// character.
char escaped(const std::string& src, size_t& j)
{
    // Reads one past the backslash without a check: lex calls this only when j + 1 < n.
    const char c = src[++j];
    switch (c) {
    case 'n':
        return '\n';
    case 't':
        return '\t';
    case 'r':
        return '\r';
    case '0':
        return '\0';
    case 'x': {
        int v = 0;
        // Looks at j + 1 before moving, so j rests on the last digit and the caller's own ++j
        // steps past the escape. "\x41" gives 4 * 16 + 1 = 65.
        while (j + 1 < src.size() && std::isxdigit(static_cast<unsigned char>(src[j + 1])))
            v = v * 16 + hex_digit(src[++j]);
        return static_cast<char>(v);
    }
    // Quotes and the backslash stand for themselves.
    default:
        return c;
    }
}

// lex takes the first entry that matches, so a longer operator must come before its own prefix:
// "->*" before "->", "<<=" before "<<". Note that ">>" becomes one token even where it closes two
// template lists; template_close allows for that.
const char* const puncts[] = {"->*", "<<=", ">>=", "...", "::", "->", "++", "--", "<<",
                              ">>",  "<=",  ">=",  "==",  "!=", "&&", "||", "+=", "-=",
                              "*=",  "/=",  "%=",  "&=",  "|=", "^=", ".*"};

} // namespace

// One pass with i always moving forward. Comments and preprocessor lines give no tokens, so later
// passes can look at neighbouring tokens without caring about layout.
std::vector<Tok> lex(const std::string& src)
{
    std::vector<Tok> out;
    const size_t n = src.size();
    size_t i = 0;
    int line = 1;
    // Stays true through leading blanks, so an indented directive is still recognised, and turns
    // false at the first other character, so a '#' later in the line is plain punctuation.
    bool line_start = true;
    while (i < n) {
        const char c = src[i];
        if (c == '\n') {
            ++line;
            line_start = true;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#' && line_start) {
            // A backslash before the newline carries the directive on to the next line, so a
            // macro's whole body is skipped. The loop stops at the final newline and leaves it to
            // the main loop, which counts it and sets line_start again.
            while (i < n && src[i] != '\n') {
                if (src[i] == '\\' && i + 1 < n && src[i + 1] == '\n') {
                    ++line;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        line_start = false;
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            while (i < n && src[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(src[i] == '*' && src[i + 1] == '/')) {
                line += src[i] == '\n';
                ++i;
            }
            i += 2;
            continue;
        }
        if (ident_start(c)) {
            size_t j = i;
            while (j < n && ident_char(src[j]))
                ++j;
            const std::string word = src.substr(i, j - i);
            const bool raw =
                j < n && src[j] == '"' && !word.empty() && word.back() == 'R' &&
                (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR");
            if (raw) {
                // The delimiter between the quote and the parenthesis is part of the closing mark:
                // for R"x(a)x" the search is for )x" and the body is a. Nothing in the body is
                // unescaped. Without a closing mark the text runs to the end of the source.
                const size_t open = src.find('(', j);
                const std::string delim = ")" + src.substr(j + 1, open - j - 1) + "\"";
                const size_t close = src.find(delim, open);
                const size_t stop = close == std::string::npos ? n : close;
                const std::string body = src.substr(open + 1, stop - open - 1);
                // Added before the token is made, so a raw literal of several lines carries the
                // line it ends on.
                line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
                out.push_back({Kind::text, body, line});
                i = close == std::string::npos ? n : close + delim.size();
                continue;
            }
            // Dropping the prefix makes u8"x" and "x" give the same token. The raw forms had to be
            // tested first, as they need the prefix.
            if (j < n && (src[j] == '"' || src[j] == '\'') &&
                (word == "u8" || word == "u" || word == "U" || word == "L")) {
                i = j; // an encoding prefix: the literal follows
                continue;
            }
            out.push_back({Kind::ident, word, line});
            i = j;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(src[i + 1])))) {
            // A sign belongs to the number only straight after an exponent letter, so 1e-5 is one
            // token while 1-5 is three.
            size_t j = i + 1;
            while (j < n && (ident_char(src[j]) || src[j] == '.' || src[j] == '\'' ||
                             ((src[j] == '+' || src[j] == '-') &&
                              std::strchr("eEpP", src[j - 1]) != nullptr)))
                ++j;
            std::string digits = src.substr(i, j - i);
            digits.erase(std::remove(digits.begin(), digits.end(), '\''), digits.end());
            Tok t{Kind::number, digits, line};
            // Separators are already gone, so 1'000 gives 1000; 010 is read in base 8 and gives 8;
            // 0x1F goes through base 0 and gives 31. strtoll stops at a suffix, so 10u gives 10.
            const bool octal = digits.size() > 1 && digits[0] == '0' && digits[1] != 'x' &&
                               digits[1] != 'X' && digits[1] != 'b' && digits[1] != 'B';
            t.value = std::strtoll(digits.c_str(), nullptr, octal ? 8 : 0);
            out.push_back(t);
            i = j;
            continue;
        }
        if (c == '"' || c == '\'') {
            std::string s;
            size_t j = i + 1;
            while (j < n && src[j] != c) {
                if (src[j] == '\\' && j + 1 < n)
                    s += escaped(src, j);
                else
                    s += src[j];
                line += src[j] == '\n';
                ++j;
            }
            i = j + 1;
            // Adjacent string literals are one literal in C++: "ab" "cd" becomes a single token
            // abcd, which keeps the line of the first. Comments and newlines between them do not
            // matter, since they left no token. Character literals are never joined.
            if (c == '"' && !out.empty() && out.back().kind == Kind::text) {
                out.back().s += s;
                continue;
            }
            Tok t{c == '"' ? Kind::text : Kind::character, s, line};
            // Goes through unsigned char so that a byte above 127 gives a positive value; an empty
            // literal gives 0.
            t.value = s.empty() ? 0 : static_cast<unsigned char>(s[0]);
            out.push_back(t);
            continue;
        }
        std::string p(1, c);
        // std::string::compare clips the range at the end of the source, so a long operator tried
        // on the last character simply fails to match.
        for (const char* q : puncts)
            if (src.compare(i, std::strlen(q), q) == 0) {
                p = q;
                break;
            }
        out.push_back({Kind::punct, p, line});
        i += p.size();
    }
    return out;
}

// Words that may stand before a "(" without naming a function. The call pass and find_funcs both
// rely on this: without it, if (x) { would be taken for a function named if.
const std::set<std::string> keywords = {
    "if",       "for",    "while",     "switch",  "catch",         "return",   "sizeof",
    "alignof",  "new",    "delete",    "throw",   "static_assert", "decltype", "noexcept",
    "typeid",   "case",   "do",        "else",    "alignas",       "operator", "co_return",
    "template", "public", "protected", "private", "constexpr",     "requires", "consteval"};

// The order of the passes matters. Classes of all files must be known before find_funcs asks which
// class holds a function, and func_at_open must be complete before calls are collected, since it
// tells a parameter list from an argument list.
Index::Index(const std::vector<Source>& sources)
{
    for (const Source& s : sources) {
        File f;
        f.path = s.path;
        f.t = lex(s.text);
        pair_brackets(f);
        files.push_back(std::move(f));
    }
    file_funcs.resize(files.size());
    for (int fi = 0; fi < static_cast<int>(files.size()); ++fi) {
        find_aliases(fi);
        find_classes(fi);
        find_enums(fi);
    }
    for (int fi = 0; fi < static_cast<int>(files.size()); ++fi)
        find_funcs(fi);
    for (int k = 0; k < static_cast<int>(funcs.size()); ++k) {
        Func& f = funcs[k];
        // Only lambdas get a parent; a named function keeps -1, even one in a local class. This
        // needs the complete funcs list, so it cannot be done while find_funcs is still adding to
        // it.
        f.parent = f.lambda ? enclosing(f.file, f.body, k) : -1;
        file_funcs[f.file].push_back(k);
    }
    for (int fi = 0; fi < static_cast<int>(files.size()); ++fi) {
        const auto& t = files[fi].t;
        // A call is a name directly before a "(" that find_funcs did not record as a parameter
        // list. Declarations are recorded there as -1, which is why the test is for presence and
        // not for the value.
        for (size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i].kind == Kind::ident && t[i + 1].s == "(" && !func_at_open.count({fi, i + 1}) &&
                !keywords.count(t[i].s))
                calls[t[i].s].push_back({fi, i});
    }
    // Last, because template_around uses innermost and the lambdas' parents, both filled above.
    find_instances();
}

// The name of the class template around a token, tried in three places: its header including the
// base list, its body, and a member function defined outside the class. Empty if there is none.
std::string Index::template_around(int file, size_t at) const
{
    for (const auto& [name, range] : template_headers)
        if (range.file == file && at > range.b && at < range.e)
            return name;
    std::string best;
    size_t best_body = 0;
    // Of nested bodies, the one that opens last is the innermost.
    for (const auto& [name, info] : classes)
        if (template_params.count(name))
            for (const ClassInfo::Body& b : info.bodies)
                if (b.file == file && at > b.body && at < b.end && b.body >= best_body) {
                    best = name;
                    best_body = b.body;
                }
    if (!best.empty())
        return best;
    int f = innermost(file, at);
    // A lambda has no owner of its own here, so the search climbs to the named function that holds
    // it and takes that function's class.
    while (f >= 0 && funcs[size_t(f)].lambda)
        f = funcs[size_t(f)].parent;
    if (f >= 0 && template_params.count(funcs[size_t(f)].owner))
        return funcs[size_t(f)].owner;
    return {};
}

bool Index::is_template_param(const std::string& c, const std::string& name) const
{
    const auto it = template_params.find(c);
    return it != template_params.end() &&
           std::find(it->second.begin(), it->second.end(), name) != it->second.end();
}

const Tok& Index::tok(int file, size_t i) const
{
    // Out-of-range positions give an empty punctuation token, so callers can look past the end
    // without a check of their own. It is static because the function returns a reference.
    static const Tok end{Kind::punct, "", 0};
    const auto& t = files[file].t;
    return i < t.size() ? t[i] : end;
}

// Gives none for a token that is no bracket, for an unpaired bracket and for a position past the
// end, so callers have one value to test.
size_t Index::partner(int file, size_t i) const
{
    const auto& m = files[file].match;
    return i < m.size() ? m[i] : none;
}

// The innermost function whose body holds the token. It scans all of funcs and not file_funcs,
// because the constructor calls it while file_funcs is still being filled.
int Index::enclosing(int file, size_t at, int skip) const
{
    int best = -1;
    for (int k = 0; k < static_cast<int>(funcs.size()); ++k) {
        const Func& f = funcs[k];
        if (k == skip || f.file != file || at <= f.body || at >= f.end)
            continue;
        if (best < 0 || f.body > funcs[best].body)
            best = k;
    }
    return best;
}

// As enclosing, but through the file's own list, so it is valid only once the constructor has
// filled file_funcs. A token on the braces themselves, or outside any body, does not count;
// outside gives -1.
int Index::innermost(int file, size_t at) const
{
    int best = -1;
    for (int k : file_funcs[file]) {
        const Func& f = funcs[k];
        if (at > f.body && at < f.end && (best < 0 || f.body > funcs[best].body))
            best = k;
    }
    return best;
}

// The function for which a token lies between the parameter list and the body, where a
// constructor's initialisers stand. enclosing and innermost miss these tokens, as they start at
// the body. A lambda without a parameter list has no such part.
int Index::initialising(int file, size_t at) const
{
    for (int k : file_funcs[file]) {
        const Func& f = funcs[size_t(k)];
        const size_t close = f.open == none ? none : partner(file, f.open);
        if (close != none && at > close && at < f.body)
            return k;
    }
    return -1;
}

bool Index::in_class_body(int file, size_t at) const
{
    for (const auto& [name, info] : classes)
        for (const ClassInfo::Body& b : info.bodies)
            if (b.file == file && at > b.body && at < b.end)
                return true;
    return false;
}

std::string Index::member_class(int func) const
{
    while (func >= 0 && funcs[func].lambda)
        func = funcs[func].parent;
    if (func < 0)
        return {};
    // The owner is whatever stood before "::" and may be a namespace, so only a name known as a
    // class is returned.
    const std::string& o = funcs[func].owner;
    return classes.count(o) ? o : std::string();
}

// Follows one alias, not a chain: with A = B and B = C, A gives B.
std::string Index::unaliased(const std::string& name) const
{
    const auto it = aliases.find(name);
    return it == aliases.end() || it->second.templ == name ? name : it->second.templ;
}

// Finds the argument with which cls instantiates templ, trying the written form, then an alias,
// then the direct bases with arguments, then the bases' own bases. The nearest argument found
// wins; empty means none.
std::string Index::instance_arg(const std::string& cls, const std::string& templ, int depth) const
{
    // Names are kept without their namespaces, so a class such as X deriving from other::X is
    // recorded as its own base. The limit ends such a loop; derives has the same one.
    if (depth > 16)
        return {};
    // "Template<Arg>" as a declaration wrote it.
    if (const size_t lt = cls.find('<'); lt != std::string::npos) {
        // "List<Item>" splits into List and Item. An argument that is itself a template is not
        // returned; the search then goes on from the name alone.
        const std::string name = cls.substr(0, lt);
        const std::string arg = cls.substr(lt + 1, cls.rfind('>') - lt - 1);
        if (derives(name, templ) && arg.find('<') == std::string::npos)
            return arg;
        return instance_arg(name, templ, depth + 1);
    }
    if (const auto a = aliases.find(cls); a != aliases.end()) {
        if (a->second.templ == templ && !a->second.arg.empty())
            return a->second.arg;
        // An alias with the same name as its target would lead straight back here, so it falls
        // through to the class lookups.
        if (a->second.templ != cls)
            return instance_arg(a->second.templ, templ, depth + 1);
    }
    // The argument is taken as handed on up the chain: with class Row : List<Item> and List
    // deriving from Base, asking Row for Base gives Item.
    if (const auto b = base_instances.find(cls); b != base_instances.end())
        for (const Instance& in : b->second)
            if (derives(in.templ, templ) && !in.arg.empty())
                return in.arg;
    if (const auto c = classes.find(cls); c != classes.end())
        for (const std::string& base : c->second.bases)
            if (std::string arg = instance_arg(base, templ, depth + 1); !arg.empty())
                return arg;
    return {};
}

// A name derives from itself, even when no class of that name is known. Both sides lose their
// alias first, so an alias and its target compare equal.
bool Index::derives(const std::string& a0, const std::string& b0, int depth) const
{
    const std::string a = unaliased(base_name(a0)), b = unaliased(base_name(b0));
    if (a == b)
        return true;
    const auto it = classes.find(a);
    if (it == classes.end() || depth > 16)
        return false;
    for (const std::string& base : it->second.bases)
        if (derives(base, b, depth + 1))
            return true;
    return false;
}

bool Index::related(const std::string& a, const std::string& b) const
{
    return derives(a, b) || derives(b, a);
}

std::vector<std::string> Index::family(const std::string& c) const
{
    std::vector<std::string> out;
    for (const auto& [name, info] : classes)
        if (related(name, c))
            out.push_back(name);
    return out;
}

// Decides whether a "<" opens template arguments, and gives the closing token or none. It does so
// by allowing only tokens that fit in such a list: in a < b && c the "&&" ends the attempt. The
// closing token must lie before limit.
size_t Index::template_close(int file, size_t lt, size_t limit) const
{
    if (lt == 0 || tok(file, lt - 1).kind != Kind::ident)
        return none;
    int depth = 0;
    for (size_t i = lt; i < limit; ++i) {
        const Tok& k = tok(file, i);
        if (k.s == "<") {
            ++depth;
        } else if (k.s == ">" || k.s == ">>") {
            // ">>" closes two levels. In A<B<C>> the depth goes 1, 2, 0. Started at the inner "<"
            // it goes 1, -1, which is why the test is for zero or below.
            depth -= k.s == ">" ? 1 : 2;
            if (depth <= 0)
                return i;
        } else if (k.s == "(" || k.s == "[") {
            // Skips to the partner, so what stands inside parentheses or square brackets is not
            // held against the list.
            const size_t m = partner(file, i);
            if (m == none || m >= limit)
                return none;
            i = m;
        } else if (k.kind != Kind::ident && k.kind != Kind::number && k.s != "::" && k.s != "," &&
                   k.s != "&" && k.s != "*") {
            return none;
        }
    }
    return none;
}

// Gives the elements as half-open token ranges. For f(a, g(b, c)) the jump to the inner ")" hides
// the second comma, so there are two ranges. Set angles where a "<" can open template arguments,
// as in parameters, so that Map<K, V> m stays one element.
std::vector<std::pair<size_t, size_t>> Index::split_commas(int file, size_t open, size_t close,
                                                           bool angles) const
{
    std::vector<std::pair<size_t, size_t>> out;
    size_t start = open + 1;
    for (size_t i = open + 1; i < close; ++i) {
        const Tok& k = tok(file, i);
        if (k.kind == Kind::punct && (k.s == "(" || k.s == "[" || k.s == "{")) {
            const size_t m = partner(file, i);
            if (m != none && m < close)
                i = m;
            continue;
        }
        if (angles && k.s == "<") {
            const size_t m = template_close(file, i, close);
            if (m != none)
                i = m;
            // If no closing token was found, the "<" is a comparison and the scan goes on right
            // after it.
            continue;
        }
        if (k.s == ",") {
            out.push_back({start, i});
            start = i + 1;
        }
    }
    if (start < close) // a list's trailing comma ends no element
        out.push_back({start, close});
    return out;
}

// Collects which classes each template is made for. A use with a known class counts at once; a use
// with the surrounding template's own parameter is kept as an edge in feeds and resolved
// afterwards. Only the first argument is looked at.
void Index::find_instances()
{
    std::map<std::string, std::set<std::string>> feeds; // template -> templates it uses
    for (int fi = 0; fi < static_cast<int>(files.size()); ++fi) {
        const auto& t = files[fi].t;
        for (size_t i = 0; i + 2 < t.size(); ++i) {
            if (t[i].kind != Kind::ident || t[i + 1].s != "<" || !template_params.count(t[i].s))
                continue;
            size_t a = i + 2;
            while (a < t.size() && (t[a].s == "const" || t[a].s == "typename"))
                ++a;
            if (a >= t.size() || t[a].kind != Kind::ident)
                continue;
            // Inside template <class T> struct Outer, a member Inner<T> records that Outer feeds
            // Inner. The parameter test comes first, so a parameter that shares its name with a
            // class is still treated as a parameter.
            const std::string around = template_around(fi, i);
            if (!around.empty() && is_template_param(around, t[a].s))
                feeds[around].insert(t[i].s);
            else if (classes.count(t[a].s))
                template_args[t[i].s].insert(t[a].s);
        }
    }
    // Passes arguments along the edges until nothing changes: Outer<Item> gives Item to Outer,
    // then to Inner, then to whatever Inner feeds. It ends even if templates feed each other,
    // because the sets only grow and the class names are finite.
    for (bool grew = true; grew;) {
        // The insert stands on the left of "|| grew", as the other way round it would be skipped
        // once grew is true. The inner loop walks a copy of the set, since a template can feed
        // itself.
        grew = false;
        for (const auto& [from, targets] : feeds)
            for (const std::string& to : targets)
                for (const std::string& x : std::set<std::string>(template_args[from]))
                    grew = template_args[to].insert(x).second || grew;
    }
}

// Links each closing bracket with the latest open one, in both directions. Angle brackets are left
// out, because a "<" may also be a comparison.
void Index::pair_brackets(File& f)
{
    f.match.assign(f.t.size(), none);
    std::vector<size_t> stack;
    for (size_t i = 0; i < f.t.size(); ++i) {
        const Tok& k = f.t[i];
        // A literal whose text is "(" has the same s as the bracket; only its kind tells them
        // apart.
        if (k.kind != Kind::punct)
            continue;
        if (k.s == "(" || k.s == "[" || k.s == "{") {
            stack.push_back(i);
        } else if ((k.s == ")" || k.s == "]" || k.s == "}") && !stack.empty()) {
            f.match[i] = stack.back();
            f.match[stack.back()] = i;
            stack.pop_back();
        }
    }
}

void Index::find_aliases(int fi)
{
    const auto& t = files[fi].t;
    for (size_t i = 0; i + 3 < t.size(); ++i) {
        if (t[i].s != "using" || t[i + 1].kind != Kind::ident || t[i + 2].s != "=")
            continue;
        size_t k = i + 3;
        std::string name;
        // Keeps the last identifier before the "<" or ";", so using Rows = ns::List<Item>; is
        // stored under Rows with List as the template and Item as the argument.
        while (k < t.size() && t[k].s != ";" && t[k].s != "<") {
            if (t[k].kind == Kind::ident && t[k].s != "const" && t[k].s != "typename")
                name = t[k].s;
            ++k;
        }
        Instance in{name, {}};
        if (k + 1 < t.size() && t[k].s == "<" && t[k + 1].kind == Kind::ident)
            in.arg = t[k + 1].s;
        if (!name.empty())
            aliases[t[i + 1].s] = in;
    }
}

void Index::find_classes(int fi)
{
    const auto& t = files[fi].t;
    for (size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].s != "class" && t[i].s != "struct")
            continue;
        // An enum class has no class body; find_enums reads it.
        if (i > 0 && t[i - 1].s == "enum")
            continue;
        if (t[i + 1].kind != Kind::ident)
            continue;
        size_t k = i + 2;
        if (t[k].s == "final")
            ++k;
        std::vector<std::string> bases;
        if (t[k].s == ":") {
            const size_t colon = k;
            while (k < t.size() && t[k].s != "{" && t[k].s != ";")
                ++k;
            if (k >= t.size() || t[k].s != "{")
                continue;
            // True while the next identifier can be a base's name. It is cleared once a base is
            // taken and set again by a comma outside angle brackets, so arguments of a base are
            // not mistaken for further bases.
            bool want = true;
            int angle = 0;
            for (size_t b = colon + 1; b < k; ++b) {
                const std::string& w = t[b].s;
                if (w == "<")
                    ++angle;
                else if (w == ">")
                    --angle;
                else if (w == "," && angle == 0)
                    want = true;
                else if (angle == 0 && t[b].kind == Kind::ident && want && w != "public" &&
                         w != "protected" && w != "private" && w != "virtual") {
                    // A qualified base: its last part.
                    size_t last = b;
                    while (last + 2 < k && t[last + 1].s == "::")
                        last += 2;
                    bases.push_back(t[last].s);
                    if (last + 2 < k && t[last + 1].s == "<" && t[last + 2].kind == Kind::ident)
                        base_instances[t[i + 1].s].push_back({t[last].s, t[last + 2].s});
                    // Goes on from the last part of the qualified name, so the "<" after it is
                    // still counted.
                    b = last;
                    want = false;
                }
            }
        }
        // Forward declarations end here, and so does the class T of a template header, where a ">"
        // or "," follows the name.
        if (t[k].s != "{")
            continue;
        const size_t end = partner(fi, k);
        if (end == none)
            continue;
        // template <class N> class X: its parameters.
        if (i >= 3 && t[i - 1].s == ">") {
            int depth = 0;
            // Walks back from the ">" to the "<" that opens it; only if template stands before
            // that does the class have parameters. Non-type parameters are not kept: template
            // <class N, int K> gives N.
            size_t lt = i - 1;
            for (; lt > 0; --lt) {
                depth += t[lt].s == ">" ? 1 : t[lt].s == "<" ? -1 : 0;
                if (depth == 0)
                    break;
            }
            if (lt > 0 && t[lt - 1].s == "template") {
                std::vector<std::string>& params = template_params[t[i + 1].s];
                for (size_t q = lt + 1; q + 1 < i - 1; ++q)
                    if ((t[q].s == "class" || t[q].s == "typename") && t[q + 1].kind == Kind::ident)
                        params.push_back(t[q + 1].s);
                // Reaches from the word template to the opening brace, so that template_around
                // also covers a base list such as Base<N>.
                template_headers[t[i + 1].s] = {fi, lt - 1, k};
            }
        }
        // Classes with the same name share one entry, whatever their namespace: the bases are
        // merged without duplicates and each body is added.
        ClassInfo& info = classes[t[i + 1].s];
        for (const std::string& b : bases)
            if (std::find(info.bases.begin(), info.bases.end(), b) == info.bases.end())
                info.bases.push_back(b);
        // The scan goes on inside this body, so nested classes get entries of their own.
        info.bodies.push_back({fi, k, end});
    }
}

void Index::find_enums(int fi)
{
    const auto& t = files[fi].t;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i].s != "enum")
            continue;
        size_t k = i + 1;
        // Skips the enum's name and underlying type. A ";" before any brace means a declaration
        // without enumerators.
        while (k < t.size() && t[k].s != "{" && t[k].s != ";")
            ++k;
        if (k >= t.size() || t[k].s != "{")
            continue;
        const size_t end = partner(fi, k);
        if (end == none)
            continue;
        // The value an enumerator without initialiser takes: {A, B = 5, C} gives 0, 5, 6.
        long long next = 0;
        for (const auto& [b, e] : split_commas(fi, k, end)) {
            if (b >= e || t[b].kind != Kind::ident)
                continue;
            // Three forms of initialiser are read: a number, a known enumerator, and a known
            // enumerator plus a number. With A = 4, B = A + 2 gives 6. A name is known only if it
            // was read earlier, in this file or one before it.
            long long v = next;
            if (b + 2 < e && t[b + 1].s == "=") {
                if (b + 3 == e && t[b + 2].kind == Kind::number)
                    v = t[b + 2].value;
                else if (b + 3 == e && enumerators.count(t[b + 2].s))
                    v = enumerators[t[b + 2].s];
                else if (b + 5 == e && t[b + 3].s == "+" && t[b + 4].kind == Kind::number &&
                         enumerators.count(t[b + 2].s))
                    v = enumerators[t[b + 2].s] + t[b + 4].value;
            }
            // emplace keeps the first value if the name is met again, while counting goes on from
            // the value just read.
            enumerators.emplace(t[b].s, v);
            next = v + 1;
        }
        i = end;
    }
}

// Gives the "{" of the body that follows a parameter list, or none. It steps over whatever may
// stand between the two; any other token, such as ";" or "=", means there is no body.
size_t Index::body_after(int fi, size_t close, bool constructor) const
{
    const auto& t = files[fi].t;
    size_t k = close + 1;
    while (k < t.size()) {
        const std::string& w = t[k].s;
        if (w == "const" || w == "volatile" || w == "override" || w == "final" || w == "mutable" ||
            w == "constexpr" || w == "&" || w == "&&") {
            ++k;
        } else if (w == "noexcept") {
            ++k;
            if (k < t.size() && t[k].s == "(" && partner(fi, k) != none)
                k = partner(fi, k) + 1;
        } else if (w == "->") {
            // A trailing return type runs up to the body. Jumping over its brackets keeps a brace
            // inside decltype(...) from being taken for the body.
            while (k < t.size() && t[k].s != "{" && t[k].s != ";" && t[k].s != "=") {
                if ((t[k].s == "(" || t[k].s == "[") && partner(fi, k) != none)
                    k = partner(fi, k);
                ++k;
            }
        } else if (w == ":" && constructor) {
            // Initialisers: name(args) or name{args}, by commas.
            ++k;
            // The first "{" after the ":" may belong to a member, so each initialiser is skipped
            // as a whole. For : a(1), b{2} { the scan jumps over (1), sees a comma, jumps over
            // {2}, sees none and stops at the body's brace.
            while (k < t.size()) {
                while (k < t.size() && t[k].s != "(" && t[k].s != "{")
                    ++k;
                if (k >= t.size() || partner(fi, k) == none)
                    return none;
                k = partner(fi, k) + 1;
                if (k < t.size() && t[k].s == ",") {
                    ++k;
                    continue;
                }
                break;
            }
            return k < t.size() && t[k].s == "{" ? k : none;
        } else {
            break;
        }
    }
    return k < t.size() && t[k].s == "{" ? k : none;
}

std::string Index::template_name(int fi, size_t close) const
{
    const auto& t = files[fi].t;
    int depth = 0;
    // j runs one ahead of the token looked at, so the unsigned count can go down to the start
    // without wrapping. For Map<K>::get( the caller passes the ">", and the token before its "<"
    // is Map.
    for (size_t j = close + 1; j > 0; --j) {
        const std::string& w = t[j - 1].s;
        depth += w == ">" ? 1 : w == "<" ? -1 : 0;
        if (depth == 0)
            return j >= 2 && t[j - 2].kind == Kind::ident ? t[j - 2].s : std::string();
    }
    return {};
}

// Where classes nest, the body that opens last wins. Empty outside any class.
std::string Index::holding_class(int fi, size_t at) const
{
    std::string best;
    size_t best_body = 0;
    for (const auto& [name, info] : classes)
        for (const ClassInfo::Body& b : info.bodies)
            if (b.file == fi && at > b.body && at < b.end && b.body >= best_body) {
                best = name;
                best_body = b.body;
            }
    return best;
}

// Fills params, param_tokens and defaults in step, one entry in each per parameter, so an index
// means the same parameter in all three.
void Index::add_params(Func& f, size_t open, size_t close)
{
    const auto& t = files[f.file].t;
    for (const auto& [b, e] : split_commas(f.file, open, close, true)) {
        size_t name_end = e;
        // An empty range stands for no default. For int n = 4 the range covers the 4 and name_end
        // moves back to the "=", so that the name is still the last token before it.
        std::pair<size_t, size_t> def{0, 0};
        int depth = 0;
        for (size_t i = b; i < e; ++i) {
            if (t[i].s == "<")
                ++depth;
            if (t[i].s == ">")
                --depth;
            if (t[i].s == "=" && depth == 0) {
                name_end = i;
                def = {i + 1, e};
                break;
            }
        }
        std::string name;
        // A name needs a type before it, so a lone int stays unnamed, and so does std::string,
        // whose last part follows a "::". Unnamed parameters are kept as empty strings, so
        // positions still match the arguments.
        if (name_end > b + 1 && t[name_end - 1].kind == Kind::ident && t[name_end - 2].s != "::")
            name = t[name_end - 1].s;
        else if (name_end > b + 1 && t[name_end - 1].s == "]") // char out[16]
            for (size_t i = name_end - 1; i > b; --i)
                if (t[i].s == "[" && t[i - 1].kind == Kind::ident) {
                    name = t[i - 1].s;
                    break;
                }
        // f(void) takes no parameters.
        if (name_end == b + 1 && t[b].s == "void")
            continue;
        f.params.push_back(name);
        f.param_tokens.push_back({b, name_end});
        f.defaults.push_back(def);
    }
}

// Looks at each "(" and at each "{" right after a "]", which is a lambda without parameters. Those
// with a body go into funcs; for declarations only the position of the parameter list and the
// defaults are kept.
void Index::find_funcs(int fi)
{
    const auto& t = files[fi].t;
    for (size_t i = 1; i < t.size(); ++i) {
        if (t[i].s != "(" && !(t[i].s == "{" && t[i - 1].s == "]"))
            continue;
        const bool open_paren = t[i].s == "(";
        const size_t close = open_paren ? partner(fi, i) : none;
        if (open_paren && close == none)
            continue;
        const Tok& prev = t[i - 1];
        if (prev.s == "]") {
            // A lambda, unless the brackets index something.
            const size_t lb = partner(fi, i - 1);
            if (lb == none || lb == 0)
                continue;
            const Tok& before = t[lb - 1];
            // After a name, a ")" or a "]" the brackets index a value, as in table[i](x). The word
            // return is lexed as an identifier too but comes before a lambda.
            const bool indexing = before.kind == Kind::ident ? before.s != "return"
                                                             : before.s == ")" || before.s == "]";
            if (indexing)
                continue;
            const size_t body = open_paren ? body_after(fi, close) : i;
            if (body == none)
                continue;
            Func f;
            f.file = fi;
            f.lambda = true;
            f.body = body;
            f.end = partner(fi, body);
            if (f.end == none)
                continue;
            // auto f = [...] gives the lambda the name f; a lambda passed straight as an argument
            // stays without one.
            if (lb >= 2 && t[lb - 1].s == "=" && t[lb - 2].kind == Kind::ident)
                f.name = t[lb - 2].s;
            if (open_paren) {
                f.open = i;
                add_params(f, i, close);
                // Must come before the push_back: the current size is the index the function is
                // about to get.
                func_at_open[{fi, i}] = static_cast<int>(funcs.size());
            }
            funcs.push_back(std::move(f));
            continue;
        }
        if (!open_paren || prev.kind != Kind::ident || keywords.count(prev.s))
            continue;
        // A base or member in a constructor's initialisers is a call, though
        // the constructor's body follows it.
        if (i >= 2 &&
            (t[i - 2].s == "," ||
             (t[i - 2].s == ":" && (i < 3 || (t[i - 3].s != "public" && t[i - 3].s != "protected" &&
                                              t[i - 3].s != "private")))))
            continue;
        // Only a constructor has initialisers after a ':'.
        const bool qualified_self = i >= 3 && t[i - 2].s == "::" && t[i - 3].s == prev.s;
        // True for X::X( outside the class and for X( inside its body. For other functions a ":"
        // must not lead to a body, or case f(1): { would be read as a definition of f.
        const bool constructor = qualified_self || holding_class(fi, i) == prev.s;
        const size_t body = body_after(fi, close, constructor);
        // A declaration without a body still marks its parameters as
        // no call.
        if (body == none) {
            const size_t after = close + 1;
            // A type, "*", "&", "::", ">" or "~" before the name and a declaration's ending after
            // the list are not enough, as int n(3); has both. looks_like_params then finds no
            // parameter in (3).
            const bool declaration =
                i >= 2 &&
                (t[i - 2].kind == Kind::ident || t[i - 2].s == "*" || t[i - 2].s == "&" ||
                 t[i - 2].s == "::" || t[i - 2].s == ">" || t[i - 2].s == "~") &&
                after < t.size() &&
                (t[after].s == ";" || t[after].s == "const" || t[after].s == "override" ||
                 t[after].s == "=" || t[after].s == "noexcept") &&
                t[i - 2].s != "return" && !keywords.count(t[i - 2].s);
            if (declaration && looks_like_params(fi, i, close)) {
                // No entry in funcs stands behind this; -1 only keeps the name from being
                // collected as a call.
                func_at_open[{fi, i}] = -1;
                Func decl;
                decl.file = fi;
                add_params(decl, i, close);
                std::vector<Range> defaults;
                bool any = false;
                // Kept under the name and the number of parameters, and only if at least one has a
                // default, so a declaration without any does not replace one that has them.
                for (const auto& [b, e] : decl.defaults) {
                    defaults.push_back({fi, b, e});
                    any = any || b < e;
                }
                if (any)
                    declared_defaults[{prev.s, defaults.size()}] = defaults;
            }
            continue;
        }
        Func f;
        f.file = fi;
        f.name = prev.s;
        if (i >= 3 && t[i - 2].s == "~")
            f.name = "~" + prev.s;
        // The owner comes from the spelling where there is one: X::f, X<T>::f or X::~X. Otherwise
        // it is the class whose body holds the function, or empty. A namespace before "::" also
        // lands here; member_class sorts that out.
        if (i >= 3 && t[i - 2].s == "::" && t[i - 3].kind == Kind::ident)
            f.owner = t[i - 3].s;
        else if (i >= 3 && t[i - 2].s == "::" && t[i - 3].s == ">")
            f.owner = template_name(fi, i - 3);
        else if (i >= 4 && t[i - 2].s == "~" && t[i - 3].s == "::")
            f.owner = t[i - 4].s;
        else
            f.owner = holding_class(fi, i);
        f.open = i;
        f.body = body;
        f.end = partner(fi, body);
        if (f.end == none)
            continue;
        add_params(f, i, close);
        func_at_open[{fi, i}] = static_cast<int>(funcs.size());
        funcs.push_back(std::move(f));
    }
}

// Tells parameters from arguments by shape. Two identifiers in a row, as in int n, can only be a
// type and a name. For T* p the name must also be followed by ",", "=", "[" or the end, so (a * b
// + c) does not pass.
bool Index::looks_like_params(int fi, size_t open, size_t close) const
{
    if (close == open + 1)
        return true;
    const auto& t = files[fi].t;
    for (size_t i = open + 1; i + 1 < close; ++i) {
        // Keywords are left out because they can precede a name in an expression, as in sizeof x
        // or new T.
        const bool a = t[i].kind == Kind::ident && !keywords.count(t[i].s);
        const Tok& b = t[i + 1];
        if (a && b.kind == Kind::ident)
            return true;
        if (a && (b.s == "*" || b.s == "&") && i + 2 < close && t[i + 2].kind == Kind::ident &&
            (i + 3 == close || t[i + 3].s == "," || t[i + 3].s == "=" || t[i + 3].s == "["))
            return true;
    }
    return false;
}

} // namespace control_names::detail
