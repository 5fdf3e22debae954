// Where a value comes from: numbers (constants, enumerators, counting
// loops, the fields of records), the definitions of a name in its scopes,
// the declared types of objects, and the callers of a function.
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

// Gives the set of values that the tokens from r.b up to but not including r.e can have. It takes
// the expression apart from the loosest operator inwards and ends at literals, enumerators or the
// definitions of a name. What it cannot read is thrown as Unknown instead of being left out of the
// set.
Numbers Reader::num(Range r, const Ctx& c)
{
    // Counts the nesting of these calls. A definition can lead back to its own name, as i = i + 1
    // does, and then num reaches itself again through definitions and number_value.
    Deeper guard(depth_);
    r = trimmed(r);
    if (r.b >= r.e)
        throw Unknown{"an empty number", r.file, r.b};
    const int f = r.file;
    size_t q = 0, colon = 0;
    // The condition is not evaluated; both branches count, so big ? 3 : 5 gives 3 and 5.
    if (ternary(r, q, colon)) {
        Numbers out = num({f, q + 1, colon}, c);
        const Numbers more = num({f, colon + 1, r.e}, c);
        out.insert(more.begin(), more.end());
        return out;
    }
    // The loosest operators come first, so 2 + 3 * 4 is split at the plus and gives 14. Changing
    // the order of these groups changes the results.
    for (auto ops :
         {std::initializer_list<const char*>{"||"}, std::initializer_list<const char*>{"&&"},
          std::initializer_list<const char*>{"==", "!="},
          std::initializer_list<const char*>{"<", "<=", ">", ">="},
          std::initializer_list<const char*>{"+", "-"},
          std::initializer_list<const char*>{"*", "/", "%"}}) {
        const auto at = binary_ops(r, ops);
        if (at.empty())
            continue;
        // Splitting at the last operator of a group keeps it left-associative: 10 - 3 - 2 becomes
        // (10 - 3) - 2 = 5, where a split at the first would give 9.
        const size_t m = at.back();
        const Numbers left = num({f, r.b, m}, c);
        const Numbers right = num({f, m + 1, r.e}, c);
        const std::string op = tok(f, m).s;
        Numbers out;
        // Pairs the values of both sides freely: {1, 2} + {10, 20} gives 11, 12, 21 and 22. A name
        // used on both sides is not tied to itself, so i - i with i in {0, 1} gives -1, 0 and 1.
        for (long long x : left)
            for (long long y : right) {
                // Tested before the value is computed. One possible zero among the divisors is
                // enough to give up the whole expression.
                if ((op == "/" || op == "%") && y == 0)
                    throw Unknown{"a division by zero", f, m};
                out.insert(op == "+"    ? x + y
                           : op == "-"  ? x - y
                           : op == "*"  ? x * y
                           : op == "/"  ? x / y
                           : op == "%"  ? x % y
                           : op == "==" ? x == y
                           : op == "!=" ? x != y
                           : op == "<"  ? x < y
                           : op == "<=" ? x <= y
                           : op == ">"  ? x > y
                           : op == ">=" ? x >= y
                           : op == "&&" ? (x && y)
                                        : (x || y));
                // Checked after each insertion, so a product of two large sets stops soon after it
                // passes the limit.
                if (out.size() > max_numbers)
                    throw Unknown{"too many numbers", f, m};
            }
        return out;
    }

    const Tok& first = tok(f, r.b);
    // Comes after the binary operators, so that -a + b is first split at the plus. With i in {0,
    // 1, 2}, -i gives 0, -1 and -2.
    if (first.s == "-" && r.e > r.b + 1) {
        Numbers out;
        for (long long v : num({f, r.b + 1, r.e}, c))
            out.insert(-v);
        return out;
    }
    if (r.e == r.b + 1 && (first.kind == Kind::number || first.kind == Kind::character))
        return {first.value};
    if (r.e == r.b + 1 && (first.s == "true" || first.s == "false"))
        return {first.s == "true" ? 1 : 0};
    // requires { N::member; }: whether this world's class has them.
    if (first.s == "requires" && tok(f, r.b + 1).s == "{" && ix_.partner(f, r.b + 1) == r.e - 1) {
        // Steps through the tokens looking for a name, '::' and a member name. The first member
        // that the class lacks makes the result 0; if none is lacking it is 1.
        for (size_t i = r.b + 2; i + 2 < r.e; ++i) {
            if (tok(f, i + 1).s != "::" || tok(f, i + 2).kind != Kind::ident)
                continue;
            const std::string t = template_of_param(tok(f, i).s, c, f, i);
            if (t.empty())
                throw Unknown{"a requirement of no template", f, i};
            if (!has_member(instance_of(t), tok(f, i + 2).s))
                return {0};
        }
        return {1};
    }
    if (first.s == "!" && r.e > r.b + 1) {
        Numbers out;
        for (long long v : num({f, r.b + 1, r.e}, c))
            out.insert(!v);
        return out;
    }
    // The layout of this world.
    if (tok(f, r.e - 1).s == ")" && tok(f, r.e - 2).s == "(" && tok(f, r.e - 3).s == "large_layout")
        return {instance_of(layout_key) == "1" ? 1 : 0};
    // The cast's type plays no part; the value between the closing parentheses is taken as it
    // stands.
    if (first.s == "static_cast" && tok(f, r.e - 1).s == ")") {
        const size_t open = ix_.partner(f, r.e - 1);
        return num({f, open + 1, r.e - 1}, c);
    }
    // A field of a loop's record: its value in every record.
    if (r.e == r.b + 3 && first.kind == Kind::ident && tok(f, r.b + 1).s == "." &&
        tok(f, r.b + 2).kind == Kind::ident)
        return record_field_numbers(first.s, tok(f, r.b + 2).s, {f, r.b, r.b + 1}, c);
    // A qualified name: its last part.
    size_t i = r.b;
    // Moves two tokens at a time: for A::B::c it stops at c, and the qualifier taken below is B,
    // the part next to the last '::'.
    while (i + 2 < r.e && tok(f, i + 1).s == "::")
        i += 2;
    // Tokens left over after the name, as in a call f(x), mean this is more than a name.
    if (i + 1 != r.e || tok(f, i).kind != Kind::ident)
        throw Unknown{"a number the reading cannot follow", f, r.b};
    const std::string& name = tok(f, i).s;
    const std::string qualifier = i >= r.b + 2 ? tok(f, i - 2).s : "";
    // Definitions go before enumerators, so a variable with an enumerator's name hides it, and the
    // enumerator table is asked only when no definition is found.
    const std::vector<Def> defs = definitions(name, f, i, c, qualifier);
    if (defs.empty()) {
        const auto e = ix_.enumerators.find(name);
        if (e == ix_.enumerators.end())
            throw Unknown{"no value for the number", f, i};
        return {e->second};
    }
    Numbers out;
    // The values of the definitions are joined: a variable set to 1 in one place and to 4 in
    // another gives {1, 4}.
    for (const Def& d : defs) {
        Numbers v = number_value(d, c);
        out.insert(v.begin(), v.end());
    }
    return out;
}

// Follows row.id back through "for (const Row& row : rows)" to the braces of rows and reads that
// field in each record. For rows {{1, "a"}, {2, "b"}} and a field in first place the result is {1,
// 2}. The range "at" marks the record's name, which fixes the scope to search and the place an
// error reports.
Numbers Reader::record_field_numbers(const std::string& name, const std::string& field, Range at,
                                     const Ctx& c)
{
    Numbers out;
    const std::vector<Def> defs = definitions(name, at.file, at.b, c);
    if (defs.empty())
        throw Unknown{"no value for the name", at.file, at.b};
    for (const Def& d : defs) {
        const Range r = trimmed({d.file, d.b, d.e});
        // The loop must run over a plain name, since that name is looked up next to find the
        // table.
        if (d.what != Def::range_for || r.e != r.b + 1 || tok(d.file, r.b).kind != Kind::ident)
            throw Unknown{"a field of no table", d.file, d.b};
        // Looked up in the loop's own context, d.ctx, because the loop may stand in another
        // function than the expression being read.
        for (const Def& table : definitions(tok(d.file, r.b).s, d.file, r.b, d.ctx)) {
            if (table.what != Def::brace)
                throw Unknown{"a field of no table", table.file, table.at};
            const int place = field_position(table.type, field);
            if (place < 0)
                throw Unknown{"no such field", table.file, table.at};
            for (const auto& [b, e] : ix_.split_commas(table.file, table.b, table.e)) {
                if (b >= e || tok(table.file, b).s != "{")
                    throw Unknown{"not a record", table.file, b};
                // split_commas takes the positions of the opening and closing brace. The record's
                // range ends one past its closing brace, hence e - 1.
                const auto fields = ix_.split_commas(table.file, b, e - 1);
                // A record that leaves out the field is refused; no default value is assumed for
                // it.
                if (place >= static_cast<int>(fields.size()))
                    throw Unknown{"a record too short", table.file, b};
                const auto [fb, fe] = fields[size_t(place)];
                const Numbers v = num({table.file, fb, fe}, table.ctx);
                out.insert(v.begin(), v.end());
            }
        }
    }
    return out;
}

// Turns one definition into its values. The expression is read in d.ctx, where the definition
// stands, and not in the reader's context c, because its names belong to that scope; c only tells
// NeedCallers which class is being looked at.
Numbers Reader::number_value(const Def& d, const Ctx& c)
{
    switch (d.what) {
    case Def::init: {
        const Numbers start = num({d.file, d.b, d.e}, d.ctx);
        // No condition was recorded, so this is an ordinary initialiser or assignment and not the
        // head of a counting loop.
        if (d.cond_e <= d.cond_b)
            return start;
        // for (i = a; i < b; ...), i <= b, and each "&&" part that
        // bounds the counter: its values up to the tightest bound.
        if (start.size() != 1)
            throw Unknown{"a counter of no single start", d.file, d.at};
        const std::string& counter = tok(d.file, d.at).s;
        // Cuts the condition at its top-level "&&": i < n && i < 4 becomes two parts, and the
        // smaller bound wins.
        std::vector<std::pair<size_t, size_t>> parts;
        size_t part = d.cond_b;
        for (size_t m : top_level({d.file, d.cond_b, d.cond_e}, {"&&"})) {
            parts.push_back({part, m});
            part = m + 1;
        }
        parts.push_back({part, d.cond_e});
        std::optional<long long> end;
        for (const auto& [pb, pe] : parts) {
            // Takes a part only if the counter is its single first token and the comparison comes
            // right after it. Other parts, such as a test of p[i], are passed over and do not
            // limit the values.
            const auto cmp = top_level({d.file, pb, pe}, {"<", "<=", "!="});
            if (cmp.size() != 1 || cmp[0] != pb + 1 || tok(d.file, pb).s != counter)
                continue;
            // A bound that cannot be read leaves the loop to its other bounds. The reading gives
            // up further down, when not one bound is left.
            try {
                const Numbers bound = num({d.file, cmp[0] + 1, pe}, d.ctx);
                if (bound.size() != 1)
                    continue;
                // The end is exclusive, so i <= 3 is turned into 4 and the values still reach 3.
                const long long b = *bound.begin() + (tok(d.file, cmp[0]).s == "<=" ? 1 : 0);
                end = end ? std::min(*end, b) : b;
            } catch (const Unknown&) {
            }
        }
        if (!end)
            throw Unknown{"a loop of no bound the reading can tell", d.file, d.at};
        const long long a = *start.begin();
        // Checked before the set is filled, so a huge bound costs no memory.
        if (*end - a > static_cast<long long>(max_numbers))
            throw Unknown{"a loop too long", d.file, d.at};
        Numbers out;
        // Counts up by one from the start: i = 0; i < 3 gives {0, 1, 2}. An end at or below the
        // start gives an empty set.
        for (long long v = a; v < *end; ++v)
            out.insert(v);
        return out;
    }
    case Def::range_for: {
        Range r = trimmed({d.file, d.b, d.e});
        // Takes a list written in the loop head, as in "for (int i : {1, 2, 5})", which gives 1, 2
        // and 5. A loop over a named range is refused here.
        if (tok(d.file, r.b).s != "{")
            throw Unknown{"a range of numbers the reading cannot follow", d.file, d.b};
        Numbers out;
        for (const auto& [b, e] : ix_.split_commas(d.file, r.b, r.e - 1)) {
            Numbers v = num({d.file, b, e}, d.ctx);
            out.insert(v.begin(), v.end());
        }
        return out;
    }
    // Searches world_ from its newest entry back for a call of this function and reads the
    // argument in the caller's context. An entry whose call gives too few arguments is passed
    // over. With no entry left, NeedCallers names the function whose callers are wanted.
    case Def::parameter:
        for (auto it = world_.rbegin(); it != world_.rend(); ++it)
            if (it->func == d.func && d.param < static_cast<int>(it->site.args.size()))
                return num({it->site.file, it->site.args[size_t(d.param)].first,
                            it->site.args[size_t(d.param)].second},
                           it->site.caller);
        throw NeedCallers{d.func, c.self};
    case Def::filled:
        return {}; // a buffer written by a call holds no number
    default:
        throw Unknown{"not a number", d.file, d.at};
    }
}

// Whether a token can stand right before a declared name. '*', '&', '&&' and '>' are operators as
// well, so a * b passes too; that is why the callers also look at the token after the name.
bool Reader::type_ish(int f, size_t i) const
{
    const Tok& k = tok(f, i);
    if (k.kind == Kind::ident)
        return !keywords.count(k.s) && k.s != "this";
    return k.s == "*" || k.s == "&" || k.s == "&&" || k.s == ">" || k.s == ">>";
}

// Reads backwards from a name to its type: "const Row* rows" gives Row, and "std::vector<Row>
// rows" gives Row as well, because type_from unwraps the container. An empty string means that no
// type stands there.
std::string Reader::type_before(int f, size_t at) const
{
    size_t k = at;
    while (k > 0) {
        const std::string& w = tok(f, k - 1).s;
        if (w == "*" || w == "&" || w == "&&" || w == "const" || w == "constexpr" ||
            w == "static" || w == "inline" || w == "volatile" || w == "mutable")
            --k;
        else
            break;
    }
    if (k == 0)
        return {};
    const Tok& t = tok(f, k - 1);
    if (t.s != ">" && t.s != ">>")
        return t.kind == Kind::ident ? t.s : std::string();
    // A template: back to its name, then the type read forwards.
    int depth = 0;
    // Walks back to the '<' that matches the closing bracket. '>>' is one token but closes two
    // levels: for vector<array<int>> the depth goes to 2, then 1 at array's '<' and 0 at vector's.
    for (size_t j = k; j > 0; --j) {
        const std::string& w = tok(f, j - 1).s;
        depth += w == ">" ? 1 : w == ">>" ? 2 : w == "<" ? -1 : 0;
        if (depth == 0 && w == "<") {
            size_t start = j - 1;
            // Takes in the qualifiers before the template's name, so that std::vector is read from
            // std on; type_from needs the std to know a library type.
            while (start > 0 && tok(f, start - 1).kind == Kind::ident) {
                --start;
                if (start >= 2 && tok(f, start - 1).s == "::")
                    start -= 1;
                else
                    break;
            }
            return type_from(f, start, k);
        }
    }
    return {};
}

// Reads a type forwards and gives its last name part, so ns::Row becomes Row. A template keeps its
// first argument, as in Panel<Row>, unless it is a holder: unique_ptr<Panel<Row>> gives
// Panel<Row>, and std::array<Row, 4> gives Row.
std::string Reader::type_from(int f, size_t b, size_t e) const
{
    size_t i = b;
    while (i < e && (tok(f, i).s == "const" || tok(f, i).s == "typename"))
        ++i;
    std::string name;
    bool in_std = false;
    while (i < e && tok(f, i).kind == Kind::ident) {
        name = tok(f, i).s;
        in_std = in_std || name == "std";
        if (i + 1 < e && tok(f, i + 1).s == "::")
            i += 2;
        else
            break;
    }
    if (i + 1 >= e || tok(f, i + 1).s != "<")
        return name;
    // The first argument: to its ',' or the closing '>'.
    const size_t a = i + 2;
    size_t z = a;
    int depth = 0;
    // Stops at the end of the first argument. At depth 1 a '>>' closes both the nested template
    // and this one, so it ends the argument too; deeper down it takes two levels off. The nested
    // closing bracket is then missing from the inner range, which the recursive call can do
    // without.
    for (; z < e; ++z) {
        const std::string& w = tok(f, z).s;
        if (w == "<")
            ++depth;
        else if ((w == ">" || w == ">>") && depth <= (w == ">>" ? 1 : 0))
            break;
        else if (w == ">")
            --depth;
        else if (w == ">>")
            depth -= 2;
        else if (w == "," && depth == 0)
            break;
    }
    const std::string inner = type_from(f, a, z);
    // Pointers and containers of the standard library stand for what they hold.
    const bool holder = in_std || name == "unique_ptr" || name == "shared_ptr" ||
                        name == "vector" || name == "array" || name == "optional";
    if (holder)
        return inner;
    return inner.empty() ? name : name + "<" + inner + ">";
}

// Finds the '(' of the for head that "at" lies in, or none. Going backwards, closed bracket pairs
// are skipped by depth, and the first bracket still open decides: if it is not a '(' right after
// "for", the token is in no head. Tokens before floor are not looked at.
size_t Reader::for_head(int f, size_t at, size_t floor) const
{
    int depth = 0;
    for (size_t i = at; i > floor; --i) {
        const std::string& w = tok(f, i - 1).s;
        if (w == ")" || w == "]" || w == "}")
            ++depth;
        else if (w == "(" || w == "[" || w == "{") {
            if (depth == 0)
                return w == "(" && i >= 2 && tok(f, i - 2).s == "for" ? i - 1 : none;
            --depth;
        } else if (w == ";" && depth == 0) {
            // Inside a for head only two ';' may stand before it.
            continue;
        }
    }
    return none;
}

// Gives the position of the first ';', ',' or closing bracket outside nested brackets. For f(a, b)
// + 1; the comma inside the call is jumped over and the end is the ';'. Without such a token, or
// with an unmatched bracket, it is the end of the file.
size_t Reader::expression_end(int f, size_t b) const
{
    size_t i = b;
    const size_t n = ix_.files[f].t.size();
    while (i < n) {
        const std::string& w = tok(f, i).s;
        if (w == ";" || w == "," || w == ")" || w == "}" || w == "]")
            return i;
        if (w == "(" || w == "[" || w == "{") {
            const size_t m = ix_.partner(f, i);
            if (m == none)
                return n;
            i = m;
        }
        ++i;
    }
    return n;
}

// Decides from the neighbouring tokens whether the name at t is given a value there, and fills d
// with the kind and the tokens of that value. For init, element and range_for, d.e lies one past
// the value; for brace, format and filled, d.b and d.e are the two brackets themselves. Readers of
// a Def must keep to this difference. d means something only when the result is true.
bool Reader::definition_at(int f, size_t t, const Ctx& scope, Def& d) const
{
    const Tok& prev = t > 0 ? tok(f, t - 1) : tok(f, none);
    // x in other.x belongs to another object and does not count, while this->x does.
    if (prev.s == "." || prev.s == "->") {
        if (t < 2 || tok(f, t - 2).s != "this")
            return false;
    }
    if (prev.s == "::" || prev.s == "goto")
        return false;
    d = Def{};
    d.file = f;
    d.at = t;
    d.ctx = scope;
    const std::string& next = tok(f, t + 1).s;
    // A '>' before the name is not taken as a sign of a declaration here, though type_ish accepts
    // it, because a comparison looks the same. The branches for '=' and ':' do not ask for this
    // flag.
    const bool declared = t > 0 && type_ish(f, t - 1) && prev.s != ">";
    // Covers declarations and later assignments alike. The order of execution plays no part, so
    // the values a name is given in different places are collected side by side.
    if (next == "=") {
        d.type = type_before(f, t);
        if (tok(f, t + 2).s == "{") {
            d.what = Def::brace;
            d.b = t + 2;
            d.e = ix_.partner(f, t + 2);
            return d.e != none;
        }
        d.what = Def::init;
        d.b = t + 2;
        d.e = expression_end(f, t + 2);
        // A counting loop's head: its condition too.
        const size_t head = for_head(f, t, 0);
        // In "for (int i = 0; i < n; ++i)" the start value ends at the first ';', and the
        // condition runs from there to the next. An assignment in the last part of the head ends
        // at ')' and so gets no condition.
        if (head != none && tok(f, d.e).s == ";") {
            d.cond_b = d.e + 1;
            size_t k = d.cond_b;
            while (k < ix_.partner(f, head) && tok(f, k).s != ";")
                ++k;
            d.cond_e = k;
        }
        return d.e > d.b;
    }
    if (next == "[") {
        // Steps over the index brackets, also several in a row, so that grid[2][3] is judged by
        // what follows the last one.
        size_t k = t + 1;
        while (tok(f, k).s == "[" && ix_.partner(f, k) != none)
            k = ix_.partner(f, k) + 1;
        d.type = type_before(f, t);
        if (tok(f, k).s == "=" && tok(f, k + 1).s == "{") {
            d.what = Def::brace;
            d.b = k + 1;
            d.e = ix_.partner(f, k + 1);
            return d.e != none;
        }
        if (tok(f, k).s == "{" && declared) {
            d.what = Def::brace;
            d.b = k;
            d.e = ix_.partner(f, k);
            return d.e != none;
        }
        // With no type before it, x[i] = v sets one element. Which index was set is not recorded
        // in d.
        if (tok(f, k).s == "=" && !declared) {
            d.what = Def::element;
            d.b = k + 1;
            d.e = expression_end(f, k + 1);
            return d.e > d.b;
        }
        return false;
    }
    if ((next == "(" || next == "{") && declared) {
        const size_t close = ix_.partner(f, t + 1);
        // A bracket that opens a known function belongs to that function's definition and is no
        // initialiser.
        if (close == none || ix_.func_at_open.count({f, t + 1}))
            return false;
        d.type = type_before(f, t);
        if (next == "{") {
            d.what = Def::brace;
            d.b = t + 1;
            d.e = close;
            return true;
        }
        // "Row make(int n);" has the same shape as a variable with a constructor argument, so the
        // content of the parentheses decides.
        if (ix_.looks_like_params(f, t + 1, close))
            return false;
        const auto args = ix_.split_commas(f, t + 1, close);
        if (args.empty())
            return false;
        // The first argument stands for the value; further arguments are not kept.
        d.what = Def::init;
        d.b = args[0].first;
        d.e = args[0].second;
        return true;
    }
    // A ':' also follows case labels and parts of a conditional, so the name must lie in a for
    // head.
    if (next == ":") {
        const size_t head = for_head(f, t, 0);
        if (head == none)
            return false;
        d.what = Def::range_for;
        d.type = type_before(f, t);
        d.b = t + 2;
        d.e = ix_.partner(f, head);
        return d.e != none && d.e > d.b;
    }
    if (prev.s == "(" && t >= 2 &&
        (tok(f, t - 2).s == "snprintf" || tok(f, t - 2).s == "sprintf")) {
        // The range takes in all the call's arguments between its parentheses, the buffer
        // included, since the format and its values are needed to build the name.
        d.what = Def::format;
        d.b = t - 1;
        d.e = ix_.partner(f, t - 1);
        return d.e != none;
    }
    // A buffer handed to a function that writes a name into it.
    if ((prev.s == "(" || prev.s == ",") && (next == "," || next == ")")) {
        // Goes back to the bracket that encloses the argument. In fill(pick(1), buf, 9) the
        // parentheses of pick are skipped by depth, and the search ends at the one after fill.
        size_t open = t;
        int depth = 0;
        while (open > 0) {
            const std::string& w = tok(f, --open).s;
            if (w == ")" || w == "]" || w == "}")
                ++depth;
            else if ((w == "(" || w == "[" || w == "{") && depth-- == 0)
                break;
        }
        if (tok(f, open).s != "(" || open == 0 || tok(f, open - 1).kind != Kind::ident)
            return false;
        const size_t close = ix_.partner(f, open);
        if (close == none)
            return false;
        const auto args = ix_.split_commas(f, open, close, true);
        int k = -1;
        // The argument must be the bare name and nothing more; buf + 1 is not taken. k is its
        // position, 1 in fill(a, buf).
        for (size_t n = 0; n < args.size(); ++n)
            if (args[n].first == t && args[n].second == t + 1)
                k = static_cast<int>(n);
        // The call counts only if a function of that name prints into its parameter at this
        // position.
        if (k < 0 || !writes_argument(tok(f, open - 1).s, k))
            return false;
        d.what = Def::filled;
        d.b = open;
        d.e = close;
        d.param = k;
        return true;
    }
    return false;
}

// Finds the snprintf and sprintf calls in function g that have its parameter k as their buffer.
// Each Def gets g as its context, so that the names in the format's arguments are looked up in g
// and not at the call of g. An unnamed or absent parameter gives an empty list.
std::vector<Def> Reader::written_into(int g, int k) const
{
    const Func& fn = ix_.funcs[size_t(g)];
    std::vector<Def> out;
    if (k >= static_cast<int>(fn.params.size()) || fn.params[size_t(k)].empty())
        return out;
    for (size_t i = fn.body + 1; i < fn.end; ++i) {
        if (tok(fn.file, i).s != fn.params[size_t(k)] || tok(fn.file, i - 1).s != "(" ||
            (tok(fn.file, i - 2).s != "snprintf" && tok(fn.file, i - 2).s != "sprintf"))
            continue;
        Def d;
        d.what = Def::format;
        d.file = fn.file;
        d.at = i;
        d.b = i - 1;
        d.e = ix_.partner(fn.file, i - 1);
        d.ctx = {fn.file, g, ix_.member_class(g)};
        if (d.e != none)
            out.push_back(d);
    }
    return out;
}

// Goes by the name alone: one non-lambda function of that name that prints into parameter k is
// enough, whatever its class. The answer is cached because finding it means reading function
// bodies, and it holds for as long as the index does not change.
bool Reader::writes_argument(const std::string& function, int k) const
{
    const auto key = std::make_pair(function, k);
    const auto hit = writes_cache_.find(key);
    if (hit != writes_cache_.end())
        return hit->second;
    bool writes = false;
    for (int g = 0; g < static_cast<int>(ix_.funcs.size()) && !writes; ++g)
        writes = !ix_.funcs[size_t(g)].lambda && ix_.funcs[size_t(g)].name == function &&
                 !written_into(g, k).empty();
    writes_cache_[key] = writes;
    return writes;
}

// Adds to "out" the definitions of a name between b and e. "keep" is the function that must
// directly contain the token, with -1 for code outside functions, so that variables of other
// functions do not mix in. "scope" becomes the context in which the values found are read later.
void Reader::scan_range(const std::string& name, int f, size_t b, size_t e, int keep,
                        const Ctx& scope, bool assignments_only, std::vector<Def>& out,
                        bool outside_classes) const
{
    for (size_t i = b; i < e; ++i) {
        const Tok& k = tok(f, i);
        if (k.kind != Kind::ident || k.s != name)
            continue;
        if (outside_classes && ix_.in_class_body(f, i))
            continue;
        // A function's own scope, or with its lambdas for a member's
        // assignments.
        const int in = ix_.innermost(f, i);
        if (in != keep && !(assignments_only && keep >= 0 && nested_in(in, keep)))
            continue;
        Def d;
        if (!definition_at(f, i, scope, d))
            continue;
        // For a member's assignments, loop variables and buffers filled by some call are left out.
        if (assignments_only && d.what != Def::init && d.what != Def::format &&
            d.what != Def::element && d.what != Def::brace)
            continue;
        out.push_back(d);
    }
}

// A function counts as nested in itself, so the callers need no separate test for equality.
bool Reader::nested_in(int inner, int outer) const
{
    for (int f = inner; f >= 0; f = ix_.funcs[f].parent)
        if (f == outer)
            return true;
    return false;
}

// Gives the first and last token between which a name declared at t can be used. A name from a for
// head is valid from the '(' to the end of the loop's body, be it a block or a single statement.
// Other names are valid from t to the '}' of the block around them. When no end is found, {t, t}
// covers the declaration alone.
std::pair<size_t, size_t> Reader::declaration_scope(int f, size_t t, size_t floor) const
{
    const size_t head = for_head(f, t, floor);
    if (head != none) {
        const size_t close = ix_.partner(f, head);
        if (close == none)
            return {t, t};
        if (tok(f, close + 1).s == "{")
            return {head, ix_.partner(f, close + 1)};
        return {head, expression_end(f, close + 1)};
    }
    int depth = 0;
    // Blocks already closed before t are skipped by depth, so the '{' found is the one that is
    // still open at t.
    for (size_t i = t; i > floor; --i) {
        const std::string& w = tok(f, i - 1).s;
        if (w == "}")
            ++depth;
        else if (w == "{" && depth-- == 0)
            return {t, ix_.partner(f, i - 1)};
    }
    return {t, t};
}

// Finds the scope of the declaration that a use at "at" refers to, or {none, none}. If i is
// declared at token 10 for 10 to 90 and again at 40 for 40 to 60, a use at 50 gets the second and
// a use at 70 the first.
std::pair<size_t, size_t> Reader::visible_declaration(const std::string& name, const Func& fn,
                                                      size_t at) const
{
    const int f = fn.file;
    std::pair<size_t, size_t> best{none, none};
    for (size_t i = fn.body + 1; i < at; ++i) {
        const Tok& k = tok(f, i);
        if (k.kind != Kind::ident || k.s != name || !type_ish(f, i - 1))
            continue;
        // "return x;" looks like a type followed by a name and must not pass for a declaration.
        const std::string& prev = tok(f, i - 1).s;
        if (prev == "return" || (i >= 2 && (tok(f, i - 2).s == "." || tok(f, i - 2).s == "->")))
            continue;
        const std::string& next = tok(f, i + 1).s;
        if (next != ";" && next != "[" && next != "=" && next != "{" && next != "(" &&
            next != "," && next != ":")
            continue;
        // Of the scopes around the use, the one that starts last is the innermost, so it replaces
        // the best so far.
        const auto scope = declaration_scope(f, i, fn.body);
        if (at >= scope.first && at <= scope.second &&
            (best.first == none || scope.first > best.first))
            best = scope;
    }
    return best;
}

// Drops the "filled" definitions as soon as there is another kind, because they tell that a call
// writes the buffer but not what it writes. When they are the sole ones they stay, so the caller
// can tell such a buffer from an unknown name.
std::vector<Def> Reader::definitions(const std::string& name, int file, size_t at, const Ctx& c,
                                     const std::string& qualifier) const
{
    std::vector<Def> out = all_definitions(name, file, at, c, qualifier);
    if (std::any_of(out.begin(), out.end(), [](const Def& d) { return d.what != Def::filled; }))
        out.erase(std::remove_if(out.begin(), out.end(),
                                 [](const Def& d) { return d.what == Def::filled; }),
                  out.end());
    return out;
}

// Searches the scopes one after the other and stops at the first that yields something: the class
// named by the qualifier, the functions around the token, the file, the object's class with its
// relatives, then the other files. Note that the file's own scope goes before the members. The
// order decides which of several equal names is meant, so the steps cannot be swapped freely.
std::vector<Def> Reader::all_definitions(const std::string& name, int file, size_t at, const Ctx& c,
                                         const std::string& qualifier) const
{
    std::vector<Def> out;
    // N::name of a class template's parameter N: the members of the
    // class this world makes the template for.
    std::string qualified = ix_.unaliased(qualifier);
    if (!qualified.empty() && !ix_.classes.count(qualified)) {
        const std::string t = template_of_param(qualifier, c, file, at);
        if (!t.empty())
            qualified = instance_of(t);
    }
    // Class::name: the class's own members first.
    if (!qualified.empty() && ix_.classes.count(qualified)) {
        for (const std::string& k : ix_.family(qualified))
            for (const ClassInfo::Body& b : ix_.classes.at(k).bodies)
                scan_range(name, b.file, b.body + 1, b.end, -1, {b.file, -1, k}, false, out);
        // If the class holds no such member the search goes on below as if there were no
        // qualifier.
        if (!out.empty())
            return out;
    }
    // The functions the token is written in, innermost first.
    int f = c.func >= 0 ? c.func : ix_.innermost(file, at);
    // Goes outwards from a lambda to the function around it and stops after the first function
    // that is not a lambda, whose variables are the last a lambda can see.
    for (; f >= 0; f = ix_.funcs[f].lambda ? ix_.funcs[f].parent : -1) {
        const Func& fn = ix_.funcs[f];
        for (size_t p = 0; p < fn.params.size(); ++p)
            if (fn.params[p] == name) {
                // A buffer the function writes its name into.
                std::vector<Def> written;
                // If the function itself prints into this parameter, those formats are its
                // content. Any other kind of definition found here is dropped, and the value is
                // then taken from the callers.
                scan_range(name, fn.file, fn.body + 1, fn.end, f, {fn.file, f, c.self}, false,
                           written);
                written.erase(std::remove_if(written.begin(), written.end(),
                                             [](const Def& d) { return d.what != Def::format; }),
                              written.end());
                if (!written.empty())
                    return written;
                // Returned at once, because a parameter hides the same name in the scopes further
                // out.
                Def d;
                d.what = Def::parameter;
                d.func = f;
                d.param = static_cast<int>(p);
                d.file = fn.file;
                d.ctx = {fn.file, f, c.self};
                return {d};
            }
        scan_range(name, fn.file, fn.body + 1, fn.end, f, {fn.file, f, c.self}, false, out);
        if (out.empty())
            continue;
        // Of several variables of that name, the one declared around
        // the token, and what is given to it within its scope.
        if (fn.file == file && at > fn.body && at < fn.end) {
            const auto [from, to] = visible_declaration(name, fn, at);
            if (from != none)
                out.erase(std::remove_if(out.begin(), out.end(),
                                         [&, from = from, to = to](const Def& d) {
                                             // Assignments after the use stay in as long as they
                                             // are within the scope; in a loop they can reach it
                                             // on the next round.
                                             return d.at < from || d.at > to;
                                         }),
                          out.end());
        }
        // When the narrowing has removed them all, the name belongs to an outer scope and the loop
        // goes on.
        if (!out.empty())
            return out;
    }
    // The file's own scope.
    scan_range(name, file, 0, ix_.files[file].t.size(), -1, {file, -1, c.self}, false, out, true);
    if (!out.empty())
        return out;
    // The members of the object's class and its relatives.
    if (!c.self.empty()) {
        // Goes through the class and its relatives twice over: the class bodies give the default
        // values, the member functions the assignments. Both are read with c.self as the object's
        // class.
        for (const std::string& k : ix_.family(c.self)) {
            const ClassInfo& info = ix_.classes.at(k);
            for (const ClassInfo::Body& b : info.bodies)
                scan_range(name, b.file, b.body + 1, b.end, -1, {b.file, -1, c.self}, false, out);
            for (int g = 0; g < static_cast<int>(ix_.funcs.size()); ++g) {
                const Func& fn = ix_.funcs[g];
                if (fn.lambda || fn.owner != k)
                    continue;
                // A constructor's initialisers: name(value) or name{value}.
                const size_t close = ix_.partner(fn.file, fn.open);
                // The initialisers stand between the ')' of the parameters and the body, outside
                // what scan_range reads below, so they are searched on their own.
                if (fn.name == k && close != none)
                    for (size_t i = close + 1; i < fn.body; ++i) {
                        if (tok(fn.file, i).s != name)
                            continue;
                        const size_t open = i + 1;
                        const size_t end = ix_.partner(fn.file, open);
                        if ((tok(fn.file, open).s != "(" && tok(fn.file, open).s != "{") ||
                            end == none)
                            continue;
                        const auto args = ix_.split_commas(fn.file, open, end);
                        // Just one argument can be taken as the member's value; an initialiser
                        // with none or several is skipped.
                        if (args.size() != 1)
                            continue;
                        Def d;
                        d.what = Def::init;
                        d.file = fn.file;
                        d.at = i;
                        d.b = args[0].first;
                        d.e = args[0].second;
                        d.ctx = {fn.file, g, c.self};
                        out.push_back(d);
                    }
                // In a function with a parameter of that name, a plain assignment sets the
                // parameter and not the member, so the function is left out.
                bool shadowed = false;
                for (const std::string& p : fn.params)
                    shadowed = shadowed || p == name;
                if (shadowed)
                    continue;
                // Also looks into the lambdas of the member function, since they can assign the
                // member as well.
                scan_range(name, fn.file, fn.body + 1, fn.end, g, {fn.file, g, c.self}, true, out);
            }
        }
        // A constructor's initialiser replaces the member's default.
        const bool initialised = std::any_of(out.begin(), out.end(), [&](const Def& d) {
            // An initialiser is known by its place, after the '(' of the parameters and before the
            // body of its own function.
            return d.ctx.func >= 0 && d.at < ix_.funcs[d.ctx.func].body &&
                   d.at > ix_.funcs[d.ctx.func].open;
        });
        // Definitions without a function are the defaults from the class body. With int n = 1, a
        // constructor's n(4) and a setter's n = 7, what remains is 4 and 7.
        if (initialised)
            out.erase(
                std::remove_if(out.begin(), out.end(), [](const Def& d) { return d.ctx.func < 0; }),
                out.end());
        if (!out.empty())
            return out;
    }
    // Constants of the other files (the headers).
    for (int g = 0; g < static_cast<int>(ix_.files.size()); ++g)
        if (g != file)
            scan_range(name, g, 0, ix_.files[g].t.size(), -1, {g, -1, std::string()}, false, out,
                       true);
    return out;
}

// Gives the type of the object before the '.' or '->' at sep, or an empty string when it cannot be
// told, as for the result of a call, g().f(). Callers must take empty as "unknown" and not as "no
// object".
std::string Reader::type_of_receiver(int f, size_t b, size_t sep, const Ctx& c) const
{
    if (sep == 0 || sep <= b)
        return {};
    size_t last = sep - 1;
    // x[i].f(): the array's element type.
    if (tok(f, last).s == "]") {
        // Moves from the ']' to the name before the '['. Its declared type is already the
        // element's type, because type_from unwraps containers.
        const size_t open = ix_.partner(f, last);
        if (open == none || open == 0)
            return {};
        last = open - 1;
    }
    const Tok& r = tok(f, last);
    if (r.s == "this")
        return c.self;
    if (r.kind != Kind::ident)
        return {};
    // Works from right to left: for a.b.f() the type of a is found first by a recursive call, and
    // b is then looked up with that class as its object.
    if (last > 0 && (tok(f, last - 1).s == "." || tok(f, last - 1).s == "->")) {
        // a.b.f(): the member's type in a's class.
        const std::string outer = ix_.base_name(type_of_receiver(f, b, last - 1, c));
        if (outer.empty() || !ix_.classes.count(outer))
            return {};
        return declared_type(r.s, f, last, {f, -1, outer});
    }
    return declared_type(r.s, f, last, c);
}

// Reads the type at the start of a declaration that lists several names. "ns::Row a, b" gives Row.
// For a template it is the first argument that gives the type, so "std::vector<ns::Row> a, b"
// gives Row too; names followed by '::' are skipped on the way.
std::string Reader::statement_type(int f, size_t start, size_t end) const
{
    size_t k = start;
    while (k < end &&
           (tok(f, k).s == "const" || tok(f, k).s == "static" || tok(f, k).s == "mutable" ||
            tok(f, k).s == "inline" || tok(f, k).s == "constexpr"))
        ++k;
    std::string name;
    while (k < end && tok(f, k).kind == Kind::ident) {
        name = tok(f, k).s;
        if (tok(f, k + 1).s != "::")
            break;
        k += 2;
    }
    if (k + 1 < end && tok(f, k + 1).s == "<")
        for (size_t x = k + 2; x < end && tok(f, x).s != ">"; ++x)
            if (tok(f, x).kind == Kind::ident && tok(f, x).s != "std" && tok(f, x).s != "const" &&
                tok(f, x + 1).s != "::")
                return tok(f, x).s;
    return name;
}

// Finds the type a name is declared with, or an empty string. It searches the functions around the
// token, the class with its relatives, the file, then the other files. Here members go before the
// file's own scope, the other way round than in all_definitions.
std::string Reader::declared_type(const std::string& name, int file, size_t at, const Ctx& c) const
{
    auto from_tokens = [&](int f, size_t b, size_t e, int keep) -> std::string {
        for (size_t i = b; i < e; ++i) {
            const Tok& k = tok(f, i);
            if (k.kind != Kind::ident || k.s != name || i == 0 || !type_ish(f, i - 1))
                continue;
            if (ix_.innermost(f, i) != keep)
                continue;
            const std::string& next = tok(f, i + 1).s;
            if (next != ";" && next != "=" && next != "{" && next != "[" && next != "," &&
                next != ")" && next != "(" && next != ":")
                continue;
            std::string type = type_before(f, i);
            // "auto p = new Row" names its type after the new, so Row is read from there.
            if (type == "auto" && next == "=" && tok(f, i + 2).s == "new")
                type = tok(f, i + 3).s;
            // auto p = static_cast<T*>(x)
            if (type == "auto" && next == "=" &&
                tok(f, i + 2).s.find("_cast") != std::string::npos && tok(f, i + 3).s == "<")
                type = tok(f, i + 4).s;
            // An auto whose value does not show the type settles nothing, and the search goes on
            // to the next declaration of that name.
            if (!type.empty() && type != "auto")
                return type;
        }
        return {};
    };
    // "Type a, b, name;": the statement's type.
    auto from_lists = [&](int f, size_t b, size_t e, int keep) -> std::string {
        for (size_t i = b + 1; i < e; ++i) {
            const Tok& k = tok(f, i);
            if (k.kind != Kind::ident || k.s != name || tok(f, i - 1).s != "," ||
                ix_.innermost(f, i) != keep)
                continue;
            const std::string& next = tok(f, i + 1).s;
            if (next != ";" && next != "," && next != "=" && next != "{" && next != "[")
                continue;
            // Walks back from the name to the start of its statement: for b in "Row a, b;" it
            // passes the comma, a and Row, and stops behind the ';', '{', '}' or ':' before them.
            size_t start = i;
            int depth = 0;
            while (start > b) {
                const std::string& w = tok(f, start - 1).s;
                if (w == ")" || w == "]" || w == ">")
                    ++depth;
                else if (w == "(" || w == "[" || w == "<")
                    --depth;
                if (depth < 0 || (depth == 0 && (w == ";" || w == "{" || w == "}" || w == ":")))
                    break;
                --start;
            }
            // A negative depth means that the walk came out of an open bracket, so the comma
            // separated arguments and not declared names.
            if (depth < 0)
                continue;
            if (std::string t = statement_type(f, start, i); !t.empty())
                return t;
        }
        return {};
    };
    int f = c.func >= 0 ? c.func : ix_.innermost(file, at);
    for (; f >= 0; f = ix_.funcs[f].lambda ? ix_.funcs[f].parent : -1) {
        const Func& fn = ix_.funcs[f];
        for (size_t p = 0; p < fn.params.size(); ++p)
            if (fn.params[p] == name) {
                // The last token of a parameter's range is taken as its name, and the type is read
                // back from there. The search ends here even when that gives no type, since the
                // parameter hides outer names.
                const auto [b, e] = fn.param_tokens[p];
                return e > b ? type_before(fn.file, e - 1) : std::string();
            }
        if (std::string t = from_tokens(fn.file, fn.body + 1, fn.end, f); !t.empty())
            return t;
    }
    // Each class body is first searched for a name right after its type, then for one further back
    // in a list of names.
    if (!c.self.empty())
        for (const std::string& k : ix_.family(c.self))
            for (const ClassInfo::Body& b : ix_.classes.at(k).bodies) {
                if (std::string t = from_tokens(b.file, b.body + 1, b.end, -1); !t.empty())
                    return t;
                if (std::string t = from_lists(b.file, b.body + 1, b.end, -1); !t.empty())
                    return t;
            }
    if (std::string t = from_tokens(file, 0, ix_.files[file].t.size(), -1); !t.empty())
        return t;
    // A global of another file ("extern Type name;").
    for (int g = 0; g < static_cast<int>(ix_.files.size()); ++g)
        if (g != file)
            if (std::string t = from_tokens(g, 0, ix_.files[size_t(g)].t.size(), -1); !t.empty())
                return t;
    return {};
}

// Collects the calls that can reach a function for an object of class self; an empty self sets no
// limit. Sites are dropped when the argument count or the object's class does not fit. Where the
// class cannot be told the site is kept, so the list can hold more calls than really reach the
// function.
std::vector<CallSite> Reader::callers(int func, const std::string& self) const
{
    const Func& fn = ix_.funcs[func];
    std::vector<CallSite> out;
    // The arguments a call must give: those without a default here or in
    // the declaration.
    const auto declared = ix_.declared_defaults.find({fn.name, fn.params.size()});
    size_t required = 0;
    // Ends as the position of the last parameter without a default, plus one. For f(a, b, c = 0)
    // it is 2, so calls with two or three arguments pass the test in "add".
    for (size_t p = 0; p < fn.params.size(); ++p) {
        const bool own = fn.defaults[p].first < fn.defaults[p].second;
        const bool elsewhere = declared != ix_.declared_defaults.end() &&
                               declared->second[p].b < declared->second[p].e;
        if (!own && !elsewhere)
            required = p + 1;
    }
    auto add = [&](int f, size_t name_at, const std::string& site_self) {
        const size_t open = name_at + 1;
        const size_t close = ix_.partner(f, open);
        if (close == none)
            return;
        CallSite s;
        s.file = f;
        s.name = name_at;
        // Template arguments hold commas of their own.
        s.args = ix_.split_commas(f, open, close, true);
        // Sorts out calls of other functions with the same name by the number of arguments.
        if (s.args.size() > fn.params.size() || s.args.size() < required)
            return;
        // A call among a constructor's initialisers lies in no function body; the constructor is
        // then taken as the caller, so that its parameters can be followed further.
        int in = ix_.innermost(f, name_at);
        if (in < 0)
            in = ix_.initialising(f, name_at);
        s.caller = {f, in, ix_.member_class(in)};
        s.self = site_self;
        out.push_back(std::move(s));
    };
    if (fn.lambda) {
        // A lambda without a name, or outside any function, has no calls that could be found by
        // name.
        if (fn.name.empty() || fn.parent < 0)
            return out;
        const Func& p = ix_.funcs[fn.parent];
        // The name is known just inside the function around the lambda. Calls from other lambdas
        // there count, but the lambda's own body is left out.
        for (size_t i = p.body + 1; i < p.end; ++i)
            if (tok(p.file, i).s == fn.name && tok(p.file, i + 1).s == "(" &&
                !(i > fn.body && i < fn.end) && nested_in(ix_.innermost(p.file, i), fn.parent))
                add(p.file, i, self);
        return out;
    }
    const auto it = ix_.calls.find(fn.name);
    if (it == ix_.calls.end())
        return out;
    const bool member = ix_.classes.count(fn.owner) > 0;
    for (const auto& [f, i] : it->second) {
        // A recursive call passes on values that come from the same parameters, so following it
        // would lead back here without adding a start value.
        if (f == fn.file && i > fn.body && i < fn.end)
            continue; // its own recursion
        int in = ix_.innermost(f, i);
        if (in < 0)
            in = ix_.initialising(f, i); // a base class's constructor
        if (in < 0)
            continue;
        const std::string site_class = ix_.member_class(in);
        const std::string& sep = i > 0 ? tok(f, i - 1).s : std::string();
        // The class of the object the function is called on. It stays empty for a free function or
        // when the type is unknown, and the checks after the branches then let the call through.
        std::string object;
        if (member && fn.name == fn.owner) {
            // A constructor, however it is called; from a derived
            // constructor's initialisers, for an object of that class.
            object = ix_.initialising(f, i) >= 0 ? site_class : fn.owner;
        } else if (sep == "::") {
            const std::string q = i >= 2 ? tok(f, i - 2).s : std::string();
            if (!fn.owner.empty() && q != fn.owner && !ix_.related(q, fn.owner))
                continue;
            // Base::f() called in a class derived from Base runs on the object at hand, so that
            // object's class is kept; otherwise the class named before the '::' is taken.
            object = member ? (ix_.derives(site_class, q) ? site_class : q) : std::string();
        } else if (sep == "." || sep == "->") {
            // A free function cannot be called through an object, so this is a member of the same
            // name.
            if (!member)
                continue;
            const int in_ctx = in;
            const std::string t = type_of_receiver(f, 0, i - 1, {f, in_ctx, site_class});
            // Rejected only if the type is known and unrelated to the owner; an unknown type
            // leaves the call in.
            if (!t.empty() && !ix_.related(t, fn.owner))
                continue;
            object = t;
        } else {
            // A bare name reaches a member function only from the class that owns it or one
            // derived from it.
            if (member && (site_class.empty() || !ix_.derives(site_class, fn.owner)))
                continue;
            object = member ? site_class : std::string();
        }
        // Keeps the values of unrelated classes apart: a setter inherited by two sibling classes
        // should not give one of them the arguments meant for the other.
        if (!self.empty() && !object.empty() && ix_.classes.count(object) &&
            !ix_.related(object, self))
            continue;
        if (!object.empty() &&
            std::any_of(overriders_.begin(), overriders_.end(),
                        [&](const std::string& k) { return ix_.derives(object, k); }))
            continue; // its class runs a function of its own

        // With the object's class unknown, the class asked for is passed on, so a search further
        // up the callers stays limited to it.
        add(f, i, object.empty() ? self : object);
    }
    return out;
}

} // namespace control_names::detail
