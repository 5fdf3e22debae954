/*
 * Turns shader assembly text into Direct3D 9 token words through separate entry points that the
 * caller chains. preprocess() strips comments, obeys directives and expands macros into
 * SourceLines; parse_const() reads constant declarations, build_ctab() packs them into a constant
 * table comment, and assemble_line() encodes one instruction. They share no state, so the caller
 * carries lines, declarations and a name resolver from one to the next, and settles register
 * numbers before build_ctab(), because parse_const() does not set them. eval_int() serves #if,
 * element counts, indices and integer operands. Failures come back as false or nullopt, mostly
 * with message text.
 */
#include "d3dx9/D3DX9ShaderText.h"

#include "d3d9/Counted.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

namespace d3dxsh {

using namespace d3d9sh;

namespace {

// Reference-counted byte block behind make_buffer(). The vector gets its size in the constructor
// and is not resized afterwards, so a pointer from GetBufferPointer() stays valid for as long as
// the object lives.
class Buffer final : public Counted<ID3DXBuffer>
{
public:
    explicit Buffer(size_t bytes) : data_(bytes) {}
    // A successful query adds a reference that the caller has to release. For an unknown interface
    // the out pointer is nulled, so the caller does not keep a stale value.
    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        if (!out)
            return D3DERR_INVALIDCALL;
        if (iid == IID_IUnknown || iid == IID_ID3DXBuffer) {
            AddRef();
            *out = static_cast<ID3DXBuffer*>(this);
            return D3D_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    void* GetBufferPointer() override { return data_.data(); }
    uint32_t GetBufferSize() override { return static_cast<uint32_t>(data_.size()); }

private:
    std::vector<uint8_t> data_;
};

// The cast to unsigned char here and in the helpers below matters because the cctype functions are
// undefined for negative char values, which bytes above 127 have where char is signed.
bool ident_start(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool ident_char(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

} // namespace

// With null data the block stays zero-filled at the requested size, ready for the caller to fill
// through GetBufferPointer().
ID3DXBuffer* make_buffer(const void* data, size_t bytes)
{
    auto* b = new (std::nothrow) Buffer(bytes);
    if (b && data && bytes)
        std::memcpy(b->GetBufferPointer(), data, bytes);
    return b;
}

// The size includes the terminating zero, so the buffer can be read as a C string. Empty text
// stores null rather than an empty buffer, which lets a caller test the pointer to see whether
// there were messages. Whatever the out pointer held before is overwritten without a release.
void give_errors(const std::string& text, ID3DXBuffer** errors)
{
    if (!errors)
        return;
    *errors = text.empty() ? nullptr : make_buffer(text.c_str(), text.size() + 1);
}

// Gives the "file(line): message" form, for example "a.vsh(12): bad index", with a newline so that
// messages can simply be appended to each other.
std::string where(const SourceLine& at, std::string_view message)
{
    return at.file + "(" + std::to_string(at.line) + "): " + std::string(message) + "\n";
}

// The result is a view into the caller's characters, so the original text has to outlive it. Text
// made only of white space gives an empty view.
std::string_view trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Splits at white space only. "  float4 Tint[2] " gives "float4" and leaves "Tint[2]" in rest,
// trimmed at both ends. Punctuation stays attached to the word, and callers that need a finer cut
// make it themselves. A null rest drops the remainder.
std::string_view first_word(std::string_view s, std::string_view* rest)
{
    s = trim(s);
    size_t i = 0;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i])))
        ++i;
    if (rest)
        *rest = trim(s.substr(i));
    return s.substr(0, i);
}

// The length test comes first because the loop indexes b with a's length.
bool equal_nocase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// --- Integer expressions

namespace {

// Recursive descent over one expression, with one method per precedence level, loosest first: ||,
// &&, bit operators, comparisons, shifts, sums, products, unary. Each method parses a tighter
// operand into v and then folds further operands into it from the left. A false return abandons
// the whole parse, so v and depth_ need no repair on failure. The object holds a view and a
// position and serves a single run().
class ExprParser
{
public:
    explicit ExprParser(std::string_view s) : s_(s) {}
    std::optional<int64_t> run()
    {
        int64_t v = 0;
        if (!parse_or(v))
            return std::nullopt;
        // Anything left after a complete expression is an error, so "1 2" is refused instead of
        // being read as 1. Empty text fails earlier, in parse_number().
        skip();
        if (p_ != s_.size())
            return std::nullopt;
        return v;
    }

private:
    void skip()
    {
        while (p_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[p_])))
            ++p_;
    }
    // Consumes op only on a match. Leading white space is skipped even when the match fails, which
    // is harmless because the next attempt would skip it too.
    bool eat(std::string_view op)
    {
        skip();
        if (s_.substr(p_, op.size()) != op)
            return false;
        // "<" must not swallow "<<" or "<=", and so on.
        if (op.size() == 1 && p_ + 1 < s_.size()) {
            char n = s_[p_ + 1];
            if ((op == "<" || op == ">") && (n == op[0] || n == '='))
                return false;
            // parse_bits() runs before parse_and() and parse_or() look for their operators.
            // Without this test it would take the first character of "&&" or "||" and then fail on
            // the second.
            if ((op == "&" || op == "|") && n == op[0])
                return false;
            if (op == "!" && n == '=')
                return false;
        }
        p_ += op.size();
        return true;
    }
    bool parse_or(int64_t& v)
    {
        // Nesting is bounded to protect the call stack. A parenthesis costs two levels, one here
        // and one in parse_unary(), and the outermost expression uses two itself, so 31 nested
        // parentheses reach exactly 64 and a 32nd fails.
        if (++depth_ > 64)
            return false;
        if (!parse_and(v))
            return false;
        // There is no short circuit: the right side is parsed and evaluated whatever the left side
        // is, so "1 || 1/0" fails as a whole. The same holds for && below.
        while (eat("||")) {
            int64_t r;
            if (!parse_and(r))
                return false;
            v = (v || r) ? 1 : 0;
        }
        --depth_;
        return true;
    }
    bool parse_and(int64_t& v)
    {
        if (!parse_bits(v))
            return false;
        while (eat("&&")) {
            int64_t r;
            if (!parse_bits(r))
                return false;
            v = (v && r) ? 1 : 0;
        }
        return true;
    }
    // The three operators share one level and group from the left: "1 | 2 & 2" is (1 | 2) & 2,
    // which gives 2. All of them bind looser than comparisons, so "4 & 4 == 4" is 4 & 1, which
    // gives 0.
    bool parse_bits(int64_t& v)
    {
        if (!parse_cmp(v))
            return false;
        for (;;) {
            int64_t r;
            if (eat("|")) {
                if (!parse_cmp(r))
                    return false;
                v |= r;
            } else if (eat("^")) {
                if (!parse_cmp(r))
                    return false;
                v ^= r;
            } else if (eat("&")) {
                if (!parse_cmp(r))
                    return false;
                v &= r;
            } else {
                return true;
            }
        }
    }
    bool parse_cmp(int64_t& v)
    {
        if (!parse_shift(v))
            return false;
        for (;;) {
            int64_t r;
            int op;
            if (eat("=="))
                op = 0;
            else if (eat("!="))
                op = 1;
            else if (eat("<="))
                op = 2;
            else if (eat(">="))
                op = 3;
            else if (eat("<"))
                op = 4;
            else if (eat(">"))
                op = 5;
            else
                return true;
            if (!parse_shift(r))
                return false;
            // The order of this array matches the op numbers assigned above, so a new operator
            // needs its entry at the same position. The result is 0 or 1 and feeds the next
            // comparison: "3 > 2 > 1" becomes 1 > 1, which is 0.
            const bool res[] = {v == r, v != r, v <= r, v >= r, v<r, v> r};
            v = res[op] ? 1 : 0;
        }
    }
    bool parse_shift(int64_t& v)
    {
        if (!parse_sum(v))
            return false;
        for (;;) {
            int64_t r;
            bool left;
            if (eat("<<"))
                left = true;
            else if (eat(">>"))
                left = false;
            else
                return true;
            // Counts outside 0 to 62 fail the expression. The left shift goes through uint64_t
            // because shifting a signed value into or past the sign bit is not defined in all
            // language versions; bits pushed out at the top are dropped.
            if (!parse_sum(r) || r < 0 || r > 62)
                return false;
            v = left ? static_cast<int64_t>(static_cast<uint64_t>(v) << r) : v >> r;
        }
    }
    bool parse_sum(int64_t& v)
    {
        if (!parse_product(v))
            return false;
        for (;;) {
            int64_t r;
            if (eat("+")) {
                // Overflow makes the expression invalid instead of wrapping, so a huge value
                // cannot come back as a small one that passes a caller's range test.
                if (!parse_product(r) || __builtin_add_overflow(v, r, &v))
                    return false;
            } else if (eat("-")) {
                if (!parse_product(r) || __builtin_sub_overflow(v, r, &v))
                    return false;
            } else {
                return true;
            }
        }
    }
    bool parse_product(int64_t& v)
    {
        if (!parse_unary(v))
            return false;
        for (;;) {
            int64_t r;
            int op;
            if (eat("*"))
                op = 0;
            else if (eat("/"))
                op = 1;
            else if (eat("%"))
                op = 2;
            else
                return true;
            if (!parse_unary(r))
                return false;
            if (op == 0) {
                if (__builtin_mul_overflow(v, r, &v))
                    return false;
            } else {
                // Both cases trap or are undefined in C++: division by zero, and the one quotient
                // that does not fit in 64 bits. Otherwise division truncates toward zero, so -7 /
                // 2 is -3 and -7 % 2 is -1.
                if (r == 0 || (v == INT64_MIN && r == -1))
                    return false;
                v = op == 1 ? v / r : v % r;
            }
        }
    }
    // Prefix operators nest by recursion and apply from the inside out: "-~1" takes ~1 = -2 and
    // negates it to 2. A parenthesis goes back to parse_or(), the loosest level, so it may hold a
    // complete expression.
    bool parse_unary(int64_t& v)
    {
        if (++depth_ > 64)
            return false;
        bool ok;
        if (eat("-")) {
            ok = parse_unary(v) && v != INT64_MIN;
            v = -v;
        } else if (eat("+")) {
            ok = parse_unary(v);
        } else if (eat("!")) {
            ok = parse_unary(v);
            v = v ? 0 : 1;
        } else if (eat("~")) {
            ok = parse_unary(v);
            v = ~v;
        } else if (eat("(")) {
            ok = parse_or(v) && eat(")");
        } else {
            ok = parse_number(v);
        }
        --depth_;
        return ok;
    }
    bool parse_number(int64_t& v)
    {
        skip();
        size_t start = p_;
        // The whole run of letters and digits is taken as one number, so a suffix as in "12u" is
        // left over by strtoull and refused. Base 0 gives "0x10" = 16 and "010" = 8. The limit
        // applies to the digits before any minus sign, so the lowest 64-bit value cannot be
        // written as a literal.
        while (p_ < s_.size() && std::isalnum(static_cast<unsigned char>(s_[p_])))
            ++p_;
        if (p_ == start)
            return false;
        std::string digits(s_.substr(start, p_ - start));
        errno = 0;
        char* end = nullptr;
        unsigned long long u = std::strtoull(digits.c_str(), &end, 0);
        if (errno != 0 || *end != '\0' || u > static_cast<unsigned long long>(INT64_MAX) ||
            !std::isdigit(static_cast<unsigned char>(digits[0])))
            return false;
        v = static_cast<int64_t>(u);
        return true;
    }

    std::string_view s_;
    size_t p_ = 0;
    int depth_ = 0;
};

} // namespace

// nullopt covers syntax errors, overflow, division by zero and empty text alike, with no message;
// callers word their own. Names are not understood here, so macros have to be expanded beforehand.
std::optional<int64_t> eval_int(std::string_view text)
{
    return ExprParser(text).run();
}

// --- Preprocessor

namespace {

// The top source runs at depth 0 and an #include is refused from depth 16 on, which allows 16
// nested levels and ends a file that includes itself.
constexpr int max_include_depth = 16;

// Macros and the error text belong to the object, so a #define in an included file stays in force
// after the #include. Open conditions belong to one run() call, so an #if has to be closed in the
// file that opened it. The include handler and the error string are borrowed and have to outlive
// the object.
class Preprocessor
{
public:
    Preprocessor(ID3DXInclude* include, std::string& errors) : include_(include), errors_(errors) {}
    // A repeated name replaces the earlier value without complaint. The value is stored
    // unexpanded, so names inside it are looked up at the point of use and follow later
    // definitions.
    bool define(std::string_view name, std::string_view value)
    {
        macros_[std::string(name)] = std::string(trim(value));
        return true;
    }
    bool run(std::string_view source, std::string_view name, std::vector<SourceLine>& out,
             int depth);

private:
    // One open #if block on the stack. Because outer is folded into active, looking at the top
    // entry alone tells whether a line is kept.
    struct Cond
    {
        bool active; // lines of this branch are kept
        bool taken;  // a branch of this block was kept
        bool outer;  // the enclosing block is active
        bool seen_else;
    };
    // Appends to the collected messages and returns false, so that a caller can report and fail in
    // one statement.
    bool error(const SourceLine& at, std::string_view msg)
    {
        errors_ += where(at, msg);
        return false;
    }
    // Replaces whole identifiers, pass after pass, until a pass changes nothing. With A = "B + 1"
    // and B = "2", the text "A" becomes "B + 1", then "2 + 1". Values are pasted without
    // parentheses, so with S = "1+2" the text "S*2" comes out as 1+2*2, which is 5.
    std::string expand(std::string_view text) const;
    bool condition(const SourceLine& at, std::string_view expr, bool& value);
    bool directive(const SourceLine& at, std::string_view text, std::vector<Cond>& conds,
                   std::vector<SourceLine>& out, int depth);

    ID3DXInclude* include_;
    std::string& errors_;
    std::map<std::string, std::string> macros_;
};

std::string Preprocessor::expand(std::string_view text) const
{
    std::string cur(text);
    // The pass limit ends macros that name themselves: X = "X" would otherwise report a change in
    // each pass and loop without end.
    for (int pass = 0; pass < 16; ++pass) {
        std::string next;
        bool changed = false;
        size_t i = 0;
        while (i < cur.size()) {
            char c = cur[i];
            // A number is copied together with its letters and dots, so that the "x1F" of 0x1F or
            // the "e5" of 1e5 is not looked up as a macro name.
            if (std::isdigit(static_cast<unsigned char>(c))) {
                size_t j = i;
                while (j < cur.size() && (ident_char(cur[j]) || cur[j] == '.'))
                    ++j;
                next.append(cur, i, j - i);
                i = j;
            } else if (ident_start(c)) {
                size_t j = i;
                while (j < cur.size() && ident_char(cur[j]))
                    ++j;
                auto it = macros_.find(cur.substr(i, j - i));
                if (it != macros_.end()) {
                    next += it->second;
                    changed = true;
                } else {
                    next.append(cur, i, j - i);
                }
                i = j;
            } else {
                next += c;
                ++i;
            }
            // The pass limit alone does not bound the size, since a value such as "X X" doubles
            // the text in each pass.
            if (next.size() > 65536)
                return next; // runaway macros: the caller's parse refuses it
        }
        cur = std::move(next);
        if (!changed)
            break;
    }
    return cur;
}

bool Preprocessor::condition(const SourceLine& at, std::string_view expr, bool& value)
{
    // defined(X) and defined X first, then macros, then unknown names are 0.
    std::string s;
    // This has to run before expand(), which would replace the name inside defined(X) with its
    // value and lose the question. With A defined and B = 2, "defined(A) && B > 1" turns into "1
    // && B > 1", then "1 && 2 > 1", which is 1.
    size_t i = 0;
    while (i < expr.size()) {
        if (ident_start(expr[i])) {
            size_t j = i;
            while (j < expr.size() && ident_char(expr[j]))
                ++j;
            std::string_view word = expr.substr(i, j - i);
            if (word == "defined") {
                size_t k = j;
                while (k < expr.size() && std::isspace(static_cast<unsigned char>(expr[k])))
                    ++k;
                bool paren = k < expr.size() && expr[k] == '(';
                if (paren)
                    ++k;
                while (k < expr.size() && std::isspace(static_cast<unsigned char>(expr[k])))
                    ++k;
                size_t n = k;
                while (n < expr.size() && ident_char(expr[n]))
                    ++n;
                if (n == k)
                    return error(at, "defined without a name");
                bool def = macros_.count(std::string(expr.substr(k, n - k))) != 0;
                if (paren) {
                    while (n < expr.size() && std::isspace(static_cast<unsigned char>(expr[n])))
                        ++n;
                    if (n >= expr.size() || expr[n] != ')')
                        return error(at, "defined( without )");
                    ++n;
                }
                // The spaces keep the digit from joining a neighbouring character into another
                // number.
                s += def ? " 1 " : " 0 ";
                i = n;
                continue;
            }
            s.append(word);
            i = j;
            continue;
        }
        s += expr[i++];
    }
    std::string e = expand(s);
    std::string z;
    // Names still present after expansion become 0, as in C. Numbers are copied whole first, or
    // the letters of a hex constant would be turned into zeros too.
    for (size_t k = 0; k < e.size();) {
        if (std::isdigit(static_cast<unsigned char>(e[k]))) {
            size_t j = k;
            while (j < e.size() && ident_char(e[j]))
                ++j;
            z.append(e, k, j - k);
            k = j;
        } else if (ident_start(e[k])) {
            while (k < e.size() && ident_char(e[k]))
                ++k;
            z += '0';
        } else {
            z += e[k++];
        }
    }
    auto v = eval_int(z);
    if (!v)
        return error(at, "bad expression in #if");
    value = *v != 0;
    return true;
}

// Handles one line whose first character is '#'. The conditional directives come first because
// they have to be tracked even inside a dropped branch; the rest are reached only where lines are
// kept. A false return means that a message was added, and run() carries on with the next line.
bool Preprocessor::directive(const SourceLine& at, std::string_view text, std::vector<Cond>& conds,
                             std::vector<SourceLine>& out, int depth)
{
    std::string_view rest;
    std::string_view word = first_word(text.substr(1), &rest);
    const bool active = conds.empty() || conds.back().active;
    if (word == "if" || word == "ifdef" || word == "ifndef") {
        bool v = false;
        // In a dropped branch the condition is not evaluated, so it may use text that would be an
        // error elsewhere. The block is still pushed so that its #endif finds a match.
        if (active) {
            if (word == "if") {
                if (!condition(at, rest, v))
                    return false;
            } else {
                std::string_view name = first_word(rest, nullptr);
                if (name.empty())
                    return error(at, "#" + std::string(word) + " without a name");
                v = macros_.count(std::string(name)) != 0;
                if (word == "ifndef")
                    v = !v;
            }
        }
        if (conds.size() >= 64)
            return error(at, "conditions nested too deep");
        // Within kept text, "#if 0" pushes active and taken as false with outer true. A following
        // "#elif 1" then sets both, and a later #else finds taken set and stays off. Inside a
        // dropped branch outer is false, which keeps the later branches off as well.
        conds.push_back({active && v, active && v, active, false});
        return true;
    }
    if (word == "elif" || word == "else") {
        if (conds.empty() || conds.back().seen_else)
            return error(at, "#" + std::string(word) + " without #if");
        Cond& c = conds.back();
        bool v = false;
        // Once a branch has been taken, later #elif conditions are not evaluated, so errors in
        // them go unreported.
        if (c.outer && !c.taken) {
            if (word == "else")
                v = true;
            else if (!condition(at, rest, v))
                return false;
        }
        if (word == "else")
            c.seen_else = true;
        // The order matters: active is worked out from the old taken, and taken then absorbs the
        // new active. Swapped, a second true branch could be kept.
        c.active = c.outer && !c.taken && v;
        c.taken = c.taken || c.active;
        return true;
    }
    if (word == "endif") {
        if (conds.empty())
            return error(at, "#endif without #if");
        conds.pop_back();
        return true;
    }
    if (!active)
        return true;
    if (word == "define") {
        std::string_view value;
        std::string_view name = first_word(rest, &value);
        size_t n = 0;
        while (n < name.size() && ident_char(name[n]))
            ++n;
        if (name.empty() || !ident_start(name[0]))
            return error(at, "#define without a name");
        // The name ends at the first non-identifier character, which may lie inside the first
        // word. For "OFS-1 + 2" the word split gives "OFS-1", so the value is cut again from rest
        // as "-1 + 2". A parenthesis directly after the name means parameters; after a space it is
        // part of the value.
        if (n < name.size()) {
            if (name[n] == '(')
                return error(at, "macros with arguments are not supported");
            value = trim(rest.substr(n));
            name = name.substr(0, n);
        }
        return define(name, value);
    }
    if (word == "undef") {
        macros_.erase(std::string(first_word(rest, nullptr)));
        return true;
    }
    if (word == "include") {
        // The length test comes first because a lone quote would otherwise count as both the
        // opening and the closing one.
        if (rest.size() < 2 || !((rest.front() == '"' && rest.back() == '"') ||
                                 (rest.front() == '<' && rest.back() == '>')))
            return error(at, "#include needs a quoted name");
        std::string name(rest.substr(1, rest.size() - 2));
        if (!include_)
            return error(at, "no include handler for \"" + name + "\"");
        if (depth >= max_include_depth)
            return error(at, "includes nested too deep");
        const void* data = nullptr;
        uint32_t bytes = 0;
        if (include_->Open(rest.front() == '"' ? D3DXINC_LOCAL : D3DXINC_SYSTEM, name.c_str(),
                           nullptr, &data, &bytes) != D3D_OK ||
            (!data && bytes != 0))
            return error(at, "cannot open include \"" + name + "\"");
        // The text is copied before Close(), since the data belongs to the handler and cannot be
        // relied on afterwards. The nested run() appends to the same out, so included lines land
        // where the #include stood and carry the included name in their messages.
        std::string text(static_cast<const char*>(data), bytes);
        include_->Close(data);
        return run(text, name, out, depth + 1);
    }
    // Accepted and ignored, so line numbers in messages keep counting the lines of the source as
    // given.
    if (word == "line" || word == "pragma")
        return true;
    return error(at, "unknown directive #" + std::string(word));
}

// Splits the source into lines, strips comments, and sends directives to directive() and other
// kept lines to out. An error marks the result as failed but does not stop the loop, so one call
// can report several mistakes.
bool Preprocessor::run(std::string_view source, std::string_view name, std::vector<SourceLine>& out,
                       int depth)
{
    std::vector<Cond> conds;
    bool in_block = false;
    int line_no = 0;
    bool ok = true;
    size_t pos = 0;
    // The test includes the end position so that a last line without a newline is handled. Source
    // that ends in a newline gives one more empty line, which produces nothing.
    while (pos <= source.size()) {
        size_t nl = source.find('\n', pos);
        if (nl == std::string_view::npos)
            nl = source.size();
        std::string_view raw = source.substr(pos, nl - pos);
        pos = nl + 1;
        ++line_no;
        // Comments: /* */ across lines, // and ; to the end of the line.
        std::string text;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (in_block) {
                if (raw[i] == '*' && i + 1 < raw.size() && raw[i + 1] == '/') {
                    in_block = false;
                    ++i;
                    text += ' ';
                }
                continue;
            }
            if (raw[i] == '/' && i + 1 < raw.size() && raw[i + 1] == '*') {
                in_block = true;
                ++i;
                continue;
            }
            if ((raw[i] == '/' && i + 1 < raw.size() && raw[i + 1] == '/') || raw[i] == ';')
                break;
            // A zero byte becomes a space because later code parses through C strings, which would
            // end at it.
            if (raw[i] == '\0')
                text += ' ';
            else
                text += raw[i] == '\r' || raw[i] == '\t' ? ' ' : raw[i];
        }
        SourceLine at{std::string(), std::string(name), line_no};
        std::string_view t = trim(text);
        if (t.empty())
            continue;
        // Directives get the unexpanded text. Expanding first would replace the very name that
        // #ifdef, #undef or #define is about.
        if (t.front() == '#') {
            if (!directive(at, t, conds, out, depth))
                ok = false;
            continue;
        }
        if (!conds.empty() && !conds.back().active)
            continue;
        // A line whose macros expand to nothing is still pushed, so a consumer has to accept empty
        // text.
        at.text = expand(t);
        out.push_back(std::move(at));
    }
    if (!conds.empty()) {
        SourceLine at{std::string(), std::string(name), line_no};
        ok = error(at, "#if without #endif");
    }
    return ok;
}

} // namespace

// The defines array ends at an entry with a null Name, and a null Definition counts as an empty
// value. These macros are entered before the source is read, so a #define in the source replaces
// them. On failure out still holds the lines gathered so far.
bool preprocess(std::string_view source, std::string_view name, const D3DXMACRO* defines,
                ID3DXInclude* include, std::vector<SourceLine>& out, std::string& errors)
{
    Preprocessor pre(include, errors);
    for (const D3DXMACRO* m = defines; m && m->Name; ++m)
        pre.define(m->Name, m->Definition ? m->Definition : "");
    return pre.run(source, name, out, 0);
}

// --- Constant declarations and their table

uint32_t element_registers(const ConstDecl& c)
{
    switch (c.cls) {
    case D3DXPC_MATRIX_ROWS:
        return c.rows;
    case D3DXPC_MATRIX_COLUMNS:
        return c.columns;
    default:
        return 1;
    }
}

// Reads "type name[count]" and fills out. For "float4x3 Bones[2]" the class is matrix columns with
// 4 rows and 3 columns, which makes 3 registers per element and a count of 6. The float branches
// leave set and type at the defaults of ConstDecl.
bool parse_const(std::string_view text, ConstDecl& out, std::string_view* rest, std::string& error)
{
    std::string_view after;
    std::string_view type = first_word(text, &after);
    ConstDecl c;
    auto digit = [](char ch) { return ch >= '1' && ch <= '4'; };
    if (type == "bool") {
        c.set = D3DXRS_BOOL;
        c.cls = D3DXPC_SCALAR;
        c.type = D3DXPT_BOOL;
        c.columns = 1;
    } else if (type == "int" ||
               (type.size() == 4 && type.substr(0, 3) == "int" && digit(type[3]))) {
        c.set = D3DXRS_INT4;
        c.type = D3DXPT_INT;
        c.columns = type.size() == 4 ? static_cast<uint16_t>(type[3] - '0') : 1;
        c.cls = c.columns == 1 ? D3DXPC_SCALAR : D3DXPC_VECTOR;
    } else if (type == "float") {
        c.cls = D3DXPC_SCALAR;
        c.columns = 1;
    } else if (type.size() == 6 && type.substr(0, 5) == "float" && digit(type[5])) {
        c.columns = static_cast<uint16_t>(type[5] - '0');
        c.cls = c.columns == 1 ? D3DXPC_SCALAR : D3DXPC_VECTOR;
    } else if (type.size() == 8 && type.substr(0, 5) == "float" && digit(type[5]) &&
               type[6] == 'x' && digit(type[7])) {
        c.cls = D3DXPC_MATRIX_COLUMNS;
        c.rows = static_cast<uint16_t>(type[5] - '0');
        c.columns = static_cast<uint16_t>(type[7] - '0');
    } else if (type == "sampler" || type == "sampler2D" || type == "samplerCUBE") {
        c.set = D3DXRS_SAMPLER;
        c.cls = D3DXPC_OBJECT;
        c.type = type == "sampler"     ? D3DXPT_SAMPLER
                 : type == "sampler2D" ? D3DXPT_SAMPLER2D
                                       : D3DXPT_SAMPLERCUBE;
        c.columns = 1;
    } else {
        error = "unknown constant type \"" + std::string(type) + "\"";
        return false;
    }
    // The name, then an optional [elements] whose text may hold spaces.
    size_t n = 0;
    while (n < after.size() && ident_char(after[n]))
        ++n;
    if (n == 0 || !ident_start(after[0])) {
        error = "constant without a name";
        return false;
    }
    c.name = std::string(after.substr(0, n));
    if (c.name.size() > 255) {
        error = "constant name too long";
        return false;
    }
    std::string_view tail = trim(after.substr(n));
    if (!tail.empty() && tail.front() == '[') {
        size_t close = tail.find(']');
        if (close == std::string_view::npos) {
            error = "constant \"" + c.name + "\" without ]";
            return false;
        }
        // The text between the brackets is a full integer expression, so "[2*3+1]" gives 7. The
        // limit of 4096 also makes the later cast to 16 bits lossless.
        auto v = eval_int(tail.substr(1, close - 1));
        if (!v || *v < 1 || *v > 4096) {
            error = "bad element count of \"" + c.name + "\"";
            return false;
        }
        c.elements = static_cast<uint16_t>(*v);
        c.array = true;
        tail = trim(tail.substr(close + 1));
    }
    c.count = element_registers(c) * c.elements;
    out = std::move(c);
    // With rest given, text after the declaration is handed back for the caller to interpret;
    // without it such text is an error. The message takes the name from out because c has been
    // moved from. In that error case out has already been overwritten.
    if (rest)
        *rest = tail;
    else if (!tail.empty()) {
        error = "unexpected \"" + std::string(tail) + "\" after constant \"" + out.name + "\"";
        return false;
    }
    return true;
}

namespace {

// Stores the low 16 bits in little-endian order whatever the host's byte order. The bytes have to
// exist already, because nothing here grows the vector.
void put16(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}
// Returns the string's byte offset instead of a pointer, since growing the vector may move its
// storage. The table starts at byte 0 of the vector, so this offset can be stored in it as is.
uint32_t add_string(std::vector<uint8_t>& b, std::string_view s)
{
    uint32_t at = static_cast<uint32_t>(b.size());
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
    return at;
}

// The high word tells vertex from pixel shaders and the two low bytes are major and minor:
// 0xFFFE0101 gives "vs_1_1".
std::string profile_name(uint32_t version)
{
    std::string s = (version >> 16) == 0xFFFE ? "vs_" : "ps_";
    return s + std::to_string((version >> 8) & 0xFF) + "_" + std::to_string(version & 0xFF);
}

} // namespace

std::vector<uint32_t> build_ctab(const std::vector<ConstDecl>& consts, uint32_t version)
{
    // Header, constant infos and type infos, then the strings.
    constexpr size_t header = 28, info = 20, type = 16;
    const size_t n = consts.size();
    // The fixed part is sized and zeroed first, so fields not written below, such as the reserved
    // word at ci + 10, stay 0. For two constants the infos lie at 28 and 48, the type infos at 68
    // and 84, and the strings start at 100. Offsets count from the header, not from the comment
    // token in front of it.
    std::vector<uint8_t> b(header + n * (info + type), 0);
    const uint32_t creator = add_string(b, "Tavrin shader assembler");
    const uint32_t target = add_string(b, profile_name(version));
    put32(b, 0, header);
    put32(b, 4, creator);
    put32(b, 8, version);
    put32(b, 12, static_cast<uint32_t>(n));
    put32(b, 16, header);
    put32(b, 20, 0);
    put32(b, 24, target);
    for (size_t i = 0; i < n; ++i) {
        const ConstDecl& c = consts[i];
        const size_t ci = header + i * info;
        const size_t ti = header + n * info + i * type;
        put32(b, ci, add_string(b, c.name));
        put16(b, ci + 4, c.set);
        put16(b, ci + 6, c.reg);
        put16(b, ci + 8, c.count);
        put32(b, ci + 12, static_cast<uint32_t>(ti));
        put32(b, ci + 16, 0); // no default value
        put16(b, ti, c.cls);
        put16(b, ti + 2, c.type);
        put16(b, ti + 4, c.rows);
        put16(b, ti + 6, c.columns);
        // A constant that is not an array is written with one element.
        put16(b, ti + 8, c.array ? c.elements : 1);
        put16(b, ti + 10, 0);
        put32(b, ti + 12, 0);
    }
    // The strings can end at any byte, but the stream is made of 32-bit words, so the tail is
    // padded with zeros before packing.
    while (b.size() % 4)
        b.push_back(0);
    std::vector<uint32_t> out;
    out.reserve(2 + b.size() / 4);
    // The length counts the words after this token: the CTAB mark plus the table. A reader skips
    // the comment by it, so it has to agree with what is pushed below.
    out.push_back(comment_token(static_cast<uint32_t>(1 + b.size() / 4)));
    out.push_back(ctab_fourcc);
    for (size_t i = 0; i < b.size(); i += 4)
        out.push_back(uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 |
                      uint32_t(b[i + 3]) << 24);
    return out;
}

// --- Usages

bool parse_usage(std::string_view word, uint32_t& usage, uint32_t& index)
{
    // "positiont" has to stand before "position". Otherwise "positiont" would match the shorter
    // name, leave "t" as its index and be refused.
    static constexpr std::pair<std::string_view, uint32_t> names[] = {
        {"positiont", D3DDECLUSAGE_POSITIONT},
        {"position", D3DDECLUSAGE_POSITION},
        {"blendweight", D3DDECLUSAGE_BLENDWEIGHT},
        {"blendindices", D3DDECLUSAGE_BLENDINDICES},
        {"normal", D3DDECLUSAGE_NORMAL},
        {"psize", D3DDECLUSAGE_PSIZE},
        {"texcoord", D3DDECLUSAGE_TEXCOORD},
        {"tangent", D3DDECLUSAGE_TANGENT},
        {"binormal", D3DDECLUSAGE_BINORMAL},
        {"tessfactor", 8},
        {"color", D3DDECLUSAGE_COLOR},
        {"fog", D3DDECLUSAGE_FOG},
        {"depth", 12},
        {"sample", 13},
    };
    for (const auto& [name, value] : names) {
        if (word.size() < name.size() || !equal_nocase(word.substr(0, name.size()), name))
            continue;
        std::string_view digits = word.substr(name.size());
        // An index is optional and means 0 when missing; "texcoord12" gives 12 and "texcoord16" is
        // refused. A name that matches with a bad index fails at once, because no later entry
        // could fit. The outputs are written only on success.
        if (digits.size() > 2)
            return false;
        uint32_t idx = 0;
        for (char ch : digits) {
            if (!std::isdigit(static_cast<unsigned char>(ch)))
                return false;
            idx = idx * 10 + static_cast<uint32_t>(ch - '0');
        }
        if (idx > 15)
            return false;
        usage = value;
        index = idx;
        return true;
    }
    return false;
}

// --- One instruction line

namespace {

// One parsed operand. The defaults describe a bare register: all components, no modifier, direct
// addressing. Sources use swizzle and destinations use mask. has_dot remembers that a suffix was
// written, since an explicit .xyzw equals the default mask, and def has to refuse both.
struct Operand
{
    RegType type = reg_temp;
    uint32_t num = 0;
    uint8_t swizzle = swizzle_identity;
    uint8_t mask = mask_all;
    bool has_dot = false;
    bool neg = false;
    bool abs = false;
    bool relative = false;
    RegType rel_type = reg_addr;
    uint8_t rel_component = 0;
};

// Accepts one to four digits up to the end of s, so the value stays within 9999 and cannot
// overflow. On failure n may hold a partial value.
bool number_suffix(std::string_view s, size_t from, uint32_t& n)
{
    if (from >= s.size() || s.size() - from > 4)
        return false;
    n = 0;
    for (size_t i = from; i < s.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
        n = n * 10 + static_cast<uint32_t>(s[i] - '0');
    }
    return true;
}

// A plain register name; false when the word is no register.
bool plain_register(std::string_view w, Stage stage, RegType& type, uint32_t& num, bool& bare_c)
{
    // False also covers registers that the stage does not have, so "t0" in a vertex shader is then
    // looked up as an ordinary name. type and num may have been written by then, and operand()
    // replaces them from the resolver. bare_c marks "c" without a number, which needs an index.
    bare_c = false;
    num = 0;
    if (equal_nocase(w, "oPos")) {
        type = reg_rastout;
        num = rastout_position;
        return stage == Stage::vertex;
    }
    if (equal_nocase(w, "oFog")) {
        type = reg_rastout;
        num = rastout_fog;
        return stage == Stage::vertex;
    }
    if (equal_nocase(w, "oPts")) {
        type = reg_rastout;
        num = rastout_point_size;
        return stage == Stage::vertex;
    }
    if (equal_nocase(w, "oDepth")) {
        type = reg_depthout;
        return stage == Stage::pixel;
    }
    if (w == "aL") {
        type = reg_loop;
        return true;
    }
    if (w == "c") {
        type = reg_const;
        bare_c = true;
        return true;
    }
    if (w.size() >= 3 && (w[0] == 'o' || w[0] == 'O')) {
        char k = static_cast<char>(std::toupper(static_cast<unsigned char>(w[1])));
        if (k == 'D' && stage == Stage::vertex)
            type = reg_attrout;
        else if (k == 'T' && stage == Stage::vertex)
            type = reg_texcrdout;
        else if (k == 'C' && stage == Stage::pixel)
            type = reg_colorout;
        else
            return false;
        return number_suffix(w, 2, num);
    }
    if (w.size() < 2)
        return false;
    switch (w[0]) {
    case 'r':
        type = reg_temp;
        break;
    case 'v':
        type = reg_input;
        break;
    case 'c':
        type = reg_const;
        break;
    case 'a':
        type = reg_addr;
        if (stage != Stage::vertex)
            return false;
        break;
    case 't':
        type = reg_texture;
        if (stage != Stage::pixel)
            return false;
        break;
    case 's':
        type = reg_sampler;
        break;
    case 'i':
        type = reg_constint;
        break;
    case 'b':
        type = reg_constbool;
        break;
    case 'l':
        type = reg_label;
        break;
    case 'p':
        type = reg_predicate;
        break;
    default:
        return false;
    }
    return number_suffix(w, 1, num);
}

// Position and colour letters map to the same numbers, and each letter is looked up alone, so a
// suffix may mix both sets.
int component_of(char ch)
{
    switch (ch) {
    case 'x':
    case 'r':
        return 0;
    case 'y':
    case 'g':
        return 1;
    case 'z':
    case 'b':
        return 2;
    case 'w':
    case 'a':
        return 3;
    default:
        return -1;
    }
}

// Encodes a single instruction line. run() splits off the mnemonic and drives operand(), which
// uses index() for bracketed text; src_tokens() then encodes the sources. The options, resolver
// and error string are held by reference and have to outlive the object.
class LineAssembler
{
public:
    LineAssembler(const AsmOptions& opt, const Resolver& resolve, std::string& error)
        : opt_(opt), resolve_(resolve), error_(error)
    {}
    bool run(std::string_view text, std::vector<uint32_t>& out);

private:
    bool fail(std::string msg)
    {
        error_ = std::move(msg);
        return false;
    }
    bool operand(std::string_view text, bool dst, Operand& op);
    bool index(std::string_view text, Operand& op, uint32_t& offset);
    // With plain_registers off, only address, loop, vertex output and label registers may be
    // written directly. Others, such as r0 or c4, have to be reached through a name that the
    // resolver knows.
    bool plain_allowed(RegType type) const
    {
        if (opt_.plain_registers)
            return true;
        return type == reg_addr || type == reg_loop || type == reg_rastout || type == reg_attrout ||
               type == reg_texcrdout || type == reg_label;
    }
    uint32_t src_tokens(const Operand& op, std::vector<uint32_t>& body) const;

    const AsmOptions& opt_;
    const Resolver& resolve_;
    std::string& error_;
};

// Adds up the constant terms and records at most one address register: "a0.y + 3 - 1" sets
// relative with component 1 and gives offset 2. Terms are cut at + and - before evaluation, so a
// term may be "2*3" but not a sum in parentheses.
bool LineAssembler::index(std::string_view text, Operand& op, uint32_t& offset)
{
    // Terms joined by + (a number may also follow a -): numbers, a0.c, aL.
    offset = 0;
    int64_t sum = 0;
    std::string s(text);
    size_t i = 0;
    bool negative = false;
    bool any = false;
    while (i <= s.size()) {
        size_t j = i;
        while (j < s.size() && s[j] != '+' && s[j] != '-')
            ++j;
        std::string_view term = trim(std::string_view(s).substr(i, j - i));
        // An empty term is allowed only before a leading sign, so "-1 + 4" gives 3, while "1 + +
        // 2", a trailing sign and empty brackets are refused.
        if (term.empty()) {
            if (any || j >= s.size())
                return fail("bad index \"" + s + "\"");
        } else if (term == "aL" || term.substr(0, 2) == "a0") {
            if (negative || op.relative)
                return fail("bad index \"" + s + "\"");
            op.relative = true;
            if (term == "aL") {
                op.rel_type = reg_loop;
                op.rel_component = 0;
            } else {
                op.rel_type = reg_addr;
                if (term.size() == 2)
                    op.rel_component = 0;
                else if (term.size() == 4 && term[2] == '.' && component_of(term[3]) >= 0)
                    op.rel_component = static_cast<uint8_t>(component_of(term[3]));
                else
                    return fail("bad address register \"" + std::string(term) + "\"");
            }
        } else {
            auto v = eval_int(term);
            if (!v || *v > 4096)
                return fail("bad index \"" + s + "\"");
            sum += negative ? -*v : *v;
        }
        any = true;
        if (j >= s.size())
            break;
        negative = s[j] == '-';
        i = j + 1;
    }
    // The range is tested on the total, so a negative partial sum is fine as long as later terms
    // make up for it.
    if (sum < 0 || sum > 4096)
        return fail("index out of range in \"" + s + "\"");
    offset = static_cast<uint32_t>(sum);
    return true;
}

bool LineAssembler::operand(std::string_view text, bool dst, Operand& op)
{
    std::string_view t = trim(text);
    if (!t.empty() && t.front() == '-') {
        if (dst)
            return fail("negated destination");
        op.neg = true;
        t = trim(t.substr(1));
    }
    size_t n = 0;
    while (n < t.size() && ident_char(t[n]))
        ++n;
    if (n == 0)
        return fail("bad operand \"" + std::string(text) + "\"");
    std::string_view name = t.substr(0, n);
    // An underscore is an identifier character, so "r0_abs" was scanned as one word and the suffix
    // has to be cut off before the register lookup.
    if (name.size() > 4 && name.substr(name.size() - 4) == "_abs") {
        if (dst)
            return fail("abs on a destination");
        op.abs = true;
        name.remove_suffix(4);
    }
    std::string_view tail = t.substr(n);
    std::string_view idx;
    bool has_index = false;
    if (!tail.empty() && tail.front() == '[') {
        size_t close = tail.find(']');
        if (close == std::string_view::npos)
            return fail("missing ] in \"" + std::string(text) + "\"");
        idx = tail.substr(1, close - 1);
        has_index = true;
        tail = tail.substr(close + 1);
    }
    if (tail.size() > 4 && tail.substr(0, 4) == "_abs") {
        if (dst)
            return fail("abs on a destination");
        op.abs = true;
        tail = tail.substr(4);
    }

    uint32_t count = 1;
    bool bare_c = false;
    bool named = false;
    // Plain registers are tried before the resolver, so a declared name spelled like a register of
    // this stage is not reached. count bounds a later index: one for a numbered register, the
    // resolver's value for a name, and no bound for bare "c".
    if (plain_register(name, opt_.stage, op.type, op.num, bare_c)) {
        if (!plain_allowed(op.type))
            return fail("plain register \"" + std::string(name) + "\" here: name it");
        count = bare_c ? 0xFFFFFFFF : 1;
        if (bare_c && !has_index)
            return fail("c without an index");
    } else {
        Resolved r;
        if (!resolve_ || !resolve_(name, r))
            return fail("unknown name \"" + std::string(name) + "\"");
        op.type = r.type;
        op.num = r.num;
        count = r.count;
        named = true;
    }
    if (has_index) {
        uint32_t off = 0;
        if (!index(idx, op, off))
            return false;
        if (op.type != reg_const && op.relative)
            return fail("relative addressing of \"" + std::string(name) + "\"");
        if (!bare_c && !named && off != 0 && !op.relative)
            return fail("index on a plain register \"" + std::string(name) + "\"");
        if (named && op.type != reg_const && op.type != reg_constint && op.type != reg_constbool &&
            op.type != reg_sampler && off != 0)
            return fail("index on \"" + std::string(name) + "\"");
        // Only the constant part can be tested here, because the address register's value is known
        // only when the shader runs. A name at c10 with count 6 accepts [a0.x + 5], which encodes
        // c15, and refuses [a0.x + 6].
        if (count != 0xFFFFFFFF && off >= count)
            return fail("index " + std::to_string(off) + " past the end of \"" + std::string(name) +
                        "\"");
        op.num += off;
    }
    if (op.relative && dst)
        return fail("relative destination");

    if (!tail.empty()) {
        if (tail.front() != '.' || tail.size() < 2 || tail.size() > 5)
            return fail("bad swizzle or mask in \"" + std::string(text) + "\"");
        op.has_dot = true;
        std::string_view comps = tail.substr(1);
        int c[4];
        for (size_t i = 0; i < comps.size(); ++i) {
            c[i] = component_of(comps[i]);
            if (c[i] < 0)
                return fail("bad swizzle or mask in \"" + std::string(text) + "\"");
        }
        // The mask starts out full and so is cleared before bits are added. Components have to
        // rise without repeats: ".xz" sets bits 0 and 2, giving 5, while ".zx" and ".xx" are
        // refused.
        if (dst) {
            op.mask = 0;
            int last = -1;
            for (size_t i = 0; i < comps.size(); ++i) {
                if (c[i] <= last)
                    return fail("write mask out of order in \"" + std::string(text) + "\"");
                last = c[i];
                op.mask |= static_cast<uint8_t>(1u << c[i]);
            }
        } else {
            // A short swizzle repeats its last component, so ".xy" reads x, y, y, y and ".w"
            // copies w to all four.
            for (size_t i = comps.size(); i < 4; ++i)
                c[i] = c[comps.size() - 1];
            op.swizzle = swizzle(static_cast<unsigned>(c[0]), static_cast<unsigned>(c[1]),
                                 static_cast<unsigned>(c[2]), static_cast<unsigned>(c[3]));
        }
    }
    return true;
}

uint32_t LineAssembler::src_tokens(const Operand& op, std::vector<uint32_t>& body) const
{
    // The format has one modifier field, so abs together with neg needs a combined code, meaning
    // the negated absolute value.
    SrcMod mod = srcmod_none;
    if (op.abs)
        mod = op.neg ? srcmod_absneg : srcmod_abs;
    else if (op.neg)
        mod = srcmod_neg;
    body.push_back(src_token(op.type, op.num, op.swizzle, mod, op.relative));
    // Later versions name the address register in a token of its own. vs_1_1 has no such token and
    // implies a0.x, which is why run() refuses other address registers for it.
    if (op.relative && version_bit(opt_.version) != ver_vs11) {
        const unsigned c = op.rel_component;
        body.push_back(src_token(op.rel_type, 0, swizzle(c, c, c, c)));
        return 2;
    }
    return 1;
}

// Commas inside brackets do not split. Blank text gives no operands, but an empty place as in
// "r0,,c1" or after a trailing comma is kept as an empty part and refused later by operand().
std::vector<std::string_view> split_operands(std::string_view s)
{
    std::vector<std::string_view> parts;
    if (trim(s).empty())
        return parts;
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '[')
            ++depth;
        else if (s[i] == ']')
            --depth;
        else if (s[i] == ',' && depth == 0) {
            parts.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    }
    parts.push_back(trim(s.substr(start)));
    return parts;
}

// Produces the bit pattern of the number, so 1.0 gives 0x3F800000. One trailing f is accepted, and
// values outside the range of float are refused.
bool parse_float(std::string_view s, uint32_t& bits)
{
    std::string t(trim(s));
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    float f = std::strtof(t.c_str(), &end);
    if (*end == 'f' || *end == 'F')
        ++end;
    if (*end != '\0' || errno == ERANGE)
        return false;
    std::memcpy(&bits, &f, 4);
    return true;
}

// Works in three steps: split the mnemonic from its suffixes and look it up, decode the suffixes,
// then encode the operands into body according to the instruction's kind. The words reach out only
// at the very end, so a failed line adds nothing to it.
bool LineAssembler::run(std::string_view text, std::vector<uint32_t>& out)
{
    std::string_view rest;
    std::string word(first_word(text, &rest));
    for (char& ch : word)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::string base = word;
    std::vector<std::string> suffixes;
    // "mul_sat_pp" gives base "mul" with suffixes "sat" and "pp". They are decoded only after the
    // lookup, because for dcl a suffix is a usage or sampler type and for the others a result
    // modifier.
    if (size_t u = word.find('_'); u != std::string::npos) {
        base = word.substr(0, u);
        std::string_view sv = std::string_view(word).substr(u + 1);
        while (!sv.empty()) {
            size_t k = sv.find('_');
            suffixes.emplace_back(sv.substr(0, k));
            sv = k == std::string_view::npos ? std::string_view() : sv.substr(k + 1);
        }
    }
    // The name is swapped before the lookup, so the version test below applies to mov and not to
    // mova.
    if (base == "mova" && opt_.mova_to_mov)
        base = "mov";
    const OpcodeInfo* info = find_mnemonic(base);
    if (!info)
        return fail("unknown instruction \"" + word + "\"");
    const uint8_t ver = version_bit(opt_.version);
    if (!(info->versions & ver))
        return fail("\"" + base + "\" is not in " + profile_name(opt_.version));

    uint8_t result_mods = 0;
    uint32_t dcl_token = 0x80000000u;
    bool dcl_usage = false;
    bool dcl_sampler = false;
    if (info->kind == OperandKind::dcl) {
        if (suffixes.size() > 1)
            return fail("bad declaration \"" + word + "\"");
        if (!suffixes.empty()) {
            const std::string& s = suffixes[0];
            uint32_t usage = 0, usage_index = 0;
            if (s == "2d") {
                dcl_token = dcl_sampler_token(sampler_2d);
                dcl_sampler = true;
            } else if (s == "cube") {
                dcl_token = dcl_sampler_token(sampler_cube);
                dcl_sampler = true;
            } else if (s == "volume") {
                dcl_token = dcl_sampler_token(sampler_volume);
                dcl_sampler = true;
            } else if (parse_usage(s, usage, usage_index)) {
                dcl_token = dcl_usage_token(usage, usage_index);
                dcl_usage = true;
            } else {
                return fail("unknown declaration \"" + word + "\"");
            }
        }
    } else {
        for (const std::string& s : suffixes) {
            if (s == "sat")
                result_mods |= resmod_saturate;
            else if (s == "pp")
                result_mods |= resmod_partial_precision;
            else
                return fail("unknown modifier \"_" + s + "\"");
        }
    }

    std::vector<std::string_view> ops = split_operands(rest);
    std::vector<uint32_t> body;
    switch (info->kind) {
    case OperandKind::dcl: {
        if (ops.size() != 1)
            return fail("dcl takes one register");
        Operand d;
        if (!operand(ops[0], true, d))
            return false;
        // Works in both directions: a sampler register needs a texture type, and a texture type
        // needs a sampler register. "dcl_2d v0" and a bare "dcl s0" both fail.
        if (dcl_sampler != (d.type == reg_sampler))
            return fail("declaration does not fit register \"" + std::string(ops[0]) + "\"");
        if (opt_.stage == Stage::vertex && !dcl_usage && d.type == reg_input)
            return fail("vertex input declared without a usage");
        body.push_back(dcl_token);
        body.push_back(dst_token(d.type, d.num, dcl_sampler ? mask_all : d.mask));
        break;
    }
    case OperandKind::def:
    case OperandKind::defi:
    case OperandKind::defb: {
        const size_t values = info->kind == OperandKind::defb ? 1 : 4;
        if (ops.size() != values + 1)
            return fail(base + " takes a register and " + std::to_string(values) + " value(s)");
        Operand d;
        if (!operand(ops[0], true, d))
            return false;
        // A constant definition writes the whole register, so even a full mask is refused.
        if (d.has_dot)
            return fail(base + " with a mask");
        body.push_back(dst_token(d.type, d.num));
        for (size_t i = 1; i < ops.size(); ++i) {
            uint32_t bits = 0;
            if (info->kind == OperandKind::def) {
                if (!parse_float(ops[i], bits))
                    return fail("bad number \"" + std::string(ops[i]) + "\"");
            } else if (info->kind == OperandKind::defb) {
                if (ops[i] == "true")
                    bits = 1;
                else if (ops[i] == "false")
                    bits = 0;
                else if (auto v = eval_int(ops[i]))
                    bits = *v != 0;
                else
                    return fail("bad boolean \"" + std::string(ops[i]) + "\"");
            } else {
                auto v = eval_int(ops[i]);
                if (!v || *v < INT32_MIN || *v > INT32_MAX)
                    return fail("bad integer \"" + std::string(ops[i]) + "\"");
                // Going through int32_t keeps the two's complement pattern, so -1 is stored as
                // 0xFFFFFFFF.
                bits = static_cast<uint32_t>(static_cast<int32_t>(*v));
            }
            body.push_back(bits);
        }
        break;
    }
    case OperandKind::plain: {
        const size_t want = info->dsts + info->srcs;
        if (ops.size() != want)
            return fail("\"" + base + "\" takes " + std::to_string(want) + " operand(s), not " +
                        std::to_string(ops.size()));
        size_t k = 0;
        if (info->dsts) {
            Operand d;
            if (!operand(ops[k++], true, d))
                return false;
            body.push_back(dst_token(d.type, d.num, d.mask, result_mods));
        } else if (result_mods) {
            return fail("modifier on \"" + base + "\"");
        }
        for (; k < ops.size(); ++k) {
            Operand s;
            if (!operand(ops[k], false, s))
                return false;
            if (s.relative && ver == ver_vs11 && (s.rel_type != reg_addr || s.rel_component != 0))
                return fail("vs_1_1 addresses through a0.x only");
            src_tokens(s, body);
        }
        break;
    }
    }
    // The length field of the instruction token has four bits, so 15 following words are the most
    // it can describe. For vs_1_1 the field is left at 0, but the limit applies there too.
    if (body.size() > 15)
        return fail("instruction too long");
    const uint32_t length = ver == ver_vs11 ? 0 : static_cast<uint32_t>(body.size());
    out.push_back(instruction_token(info->opcode, length, info->controls));
    out.insert(out.end(), body.begin(), body.end());
    return true;
}

} // namespace

// Encodes one instruction per call and carries nothing over to the next. It does not strip
// comments or expand macros, so it expects text that has been through preprocess(). error is
// written only on failure.
bool assemble_line(std::string_view text, const AsmOptions& opt, const Resolver& resolve,
                   std::vector<uint32_t>& out, std::string& error)
{
    return LineAssembler(opt, resolve, error).run(text, out);
}

} // namespace d3dxsh
