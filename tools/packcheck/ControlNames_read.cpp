// Reading a name argument: the worlds of assumed callers, template
// instances and layouts, the "if" conditions that rule calls out, and the
// text values of literals, joins, formats, calls, variables and tables.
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

// Joins each form of a with each form of b: {"a", "b"} and {"1", "2"} give a1, a2, b1 and b2. An
// empty set on either side gives an empty set, so an operand that stands for no name wipes out the
// whole join.
Forms product(const Forms& a, const Forms& b)
{
    Forms out;
    for (const std::string& x : a)
        for (const std::string& y : b) {
            out.insert(x + y);
            // Checked after each insert, so a large product stops just past the limit instead of
            // being built in full first.
            if (out.size() > max_forms)
                throw Unknown{"too many names"};
        }
    return out;
}

// Adds from to into. The limit is on the union, so it also bounds a result that many small merges
// build up.
void merge(Forms& into, const Forms& from)
{
    into.insert(from.begin(), from.end());
    if (into.size() > max_forms)
        throw Unknown{"too many names"};
}

// A printf conversion of one number, as the code's snprintf writes it.
std::string format_number(const std::string& spec, long long v)
{
    // snprintf is given the size of this buffer, so text longer than 63 characters is cut, not
    // written past its end.
    char out[64];
    std::string s = spec;
    // Length modifiers go; the value is given as long long.
    std::string plain;
    for (char c : s)
        if (c != 'l' && c != 'h' && c != 'z' && c != 'j' && c != 't')
            plain += c;
    // The spec must end in its conversion letter. For "%02ld" and 7, plain is "%02d" here, becomes
    // "%02" and then "%02lld", and the result is "07".
    const char conv = plain.back();
    plain.pop_back();
    // A character comes back as one char at once; any width or flag in the spec has no effect on
    // it.
    if (conv == 'c')
        return std::string(1, static_cast<char>(v));
    plain += "ll";
    plain += conv == 'i' ? 'd' : conv;
    std::snprintf(out, sizeof out, plain.c_str(), v);
    return out;
}

// Reads the range by trial. When the reading throws because a parameter has no caller or a
// template no instance, each candidate is pushed as an assumption and the same range is read again
// from the start. The retry may throw for a further choice and fork again inside itself, and the
// union of all worlds is returned. An empty result means that no name is asked for.
Forms Reader::root(Range r, const Ctx& c)
{
    try {
        // A world whose calls an "if constexpr" rules out asks nothing.
        if (!holds(guards(r.file, r.b, c)) || !live(c))
            return {};
        // The assumed callers must be possible too: if a condition around one of these calls is
        // false in this world, the world gives no names.
        for (const Bound& b : world_)
            if (!holds(guards(b.site.file, b.site.name, b.site.caller)) || !live(b.site.caller))
                return {};
        return str(r, c, nullptr);
    } catch (const NeedCallers& n) {
        // The count runs over the whole tree of worlds and is not lowered on the way back. A value
        // that needs a layout and then callers costs three forks: one for the layout and one for
        // the callers under each of the two layouts.
        if (++forks_ > max_forks)
            throw Unknown{"too many callers to follow", r.file, r.b};
        const std::vector<CallSite> sites = callers(n.func, n.self);
        if (sites.empty())
            throw Unknown{"no caller gives the value", ix_.funcs[size_t(n.func)].file,
                          ix_.funcs[size_t(n.func)].body};
        Forms all;
        for (const CallSite& s : sites) {
            world_.push_back({n.func, s});
            try {
                // The binding must already be on world_ here, since the retry finds its arguments
                // there; without it the same NeedCallers would be thrown again.
                merge(all, root(r, c));
            } catch (...) {
                // The binding is taken off before the error goes on, so an outer world that
                // catches it does not read under a caller it never chose.
                world_.pop_back();
                throw;
            }
            world_.pop_back();
        }
        return all;
    } catch (const NeedTemplate& n) {
        if (++forks_ > max_forks)
            throw Unknown{"too many instances to follow", r.file, r.b};
        // The layout is a world's choice too: 1024 x 768 or the larger.
        static const std::set<std::string> layouts = {"0", "1"};
        const auto it = ix_.template_args.find(n.templ);
        // The layout has its fixed pair of choices; a real template takes the arguments recorded
        // for it in the index, and null stands for a template with no record.
        const std::set<std::string>* choices = n.templ == layout_key           ? &layouts
                                               : it == ix_.template_args.end() ? nullptr
                                                                               : &it->second;
        if (!choices || choices->empty())
            throw Unknown{"a template made for no class", r.file, r.b};
        Forms all;
        for (const std::string& x : *choices) {
            instances_.push_back({n.templ, x});
            try {
                merge(all, root(r, c));
            } catch (...) {
                instances_.pop_back();
                throw;
            }
            instances_.pop_back();
        }
        return all;
    }
}

// Prepares the state for a new argument: the fork count starts again and overriders_ gets the
// classes derived from self that define function themselves. world_ is not cleared, because the
// pushes in these methods are popped on both the normal and the throwing path.
void Reader::reset(const std::string& self, const std::string& function)
{
    forks_ = 0;
    overriders_.clear();
    instances_.clear();
    // With no class there is nothing to override, so overriders_ stays empty.
    if (self.empty())
        return;
    for (const Func& f : ix_.funcs)
        if (!f.lambda && f.name == function && f.owner != self && ix_.derives(f.owner, self))
            overriders_.insert(f.owner);
}

// Gives the argument assumed for templ, newest assumption first. With none, the throw travels up
// to root, which tries each possible argument.
std::string Reader::instance_of(const std::string& templ) const
{
    for (auto it = instances_.rbegin(); it != instances_.rend(); ++it)
        if (it->first == templ)
            return it->second;
    throw NeedTemplate{templ};
}

// Returns the template whose parameter q is, or an empty string when q is none.
std::string Reader::template_of_param(const std::string& q, const Ctx& c, int file, size_t at) const
{
    std::string t = ix_.template_around(file, at);
    // The token may lie outside the template, so the function being read is tried next; body + 1
    // is a place just inside its braces.
    if (t.empty() && c.func >= 0)
        t = ix_.template_around(ix_.funcs[size_t(c.func)].file, ix_.funcs[size_t(c.func)].body + 1);
    return !t.empty() && ix_.is_template_param(t, q) ? t : std::string();
}

// Tells whether word stands directly before the parenthesis. The test for zero keeps paren - 1
// from wrapping round.
bool Reader::control_head(int f, size_t paren, const char* word) const
{
    return paren > 0 && tok(f, paren - 1).s == word;
}

// Walks back from p to the first token of its statement, never below floor. It looks at the token
// before i, so p itself may be the statement's closing ";". In "if (a) g(x);" a walk from x stops
// at g, since the ")" before it belongs to an "if".
size_t Reader::statement_start(int f, size_t p, size_t floor) const
{
    size_t i = p;
    while (i > floor) {
        const Tok& k = tok(f, i - 1);
        if (k.s == ";" || k.s == "{" || k.s == "else")
            return i;
        // A closing brace ends the statement before, unless it closes an initialiser such as "=
        // {1, 2}", which is part of this statement and is stepped over whole.
        if (k.s == "}") {
            const size_t open = ix_.partner(f, i - 1);
            const std::string before = open != none && open > 0 ? tok(f, open - 1).s : "";
            const bool initialiser = before == "=" || before == "," || before == "(" ||
                                     before == "return" || tok(f, open - 1).kind == Kind::ident;
            if (!initialiser || open == none)
                return i;
            i = open;
            continue;
        }
        // Bracketed groups are jumped in one step, so a ";" in a "for" header or in a lambda
        // argument does not end the walk early.
        if (k.s == ")" || k.s == "]") {
            const size_t open = ix_.partner(f, i - 1);
            if (open == none)
                return i;
            // The parentheses of a control header are not part of the statement they govern, so
            // the statement starts right behind them. The word "constexpr" covers "if constexpr
            // (".
            if (k.s == ")" && (control_head(f, open, "if") || control_head(f, open, "for") ||
                               control_head(f, open, "while") || control_head(f, open, "switch") ||
                               control_head(f, open, "constexpr")))
                return i;
            i = open;
            continue;
        }
        --i;
    }
    return floor;
}

// Finds the "if" token that an "else" belongs to by stepping back over the then-branch, then over
// the condition. Returns none when the tokens do not have that shape.
size_t Reader::if_of_else(int f, size_t else_at, size_t floor) const
{
    size_t end = else_at; // the then-branch ends before it
    size_t first;
    if (tok(f, end - 1).s == "}")
        first = ix_.partner(f, end - 1);
    else
        first = statement_start(f, end - 1, floor);
    if (first == none || first == 0 || tok(f, first - 1).s != ")")
        return none;
    const size_t paren = ix_.partner(f, first - 1);
    if (paren == none)
        return none;
    if (control_head(f, paren, "if"))
        return paren - 1;
    if (control_head(f, paren, "constexpr") && paren >= 2 && tok(f, paren - 2).s == "if")
        return paren - 2;
    return none;
}

// Collects the conditions that enclose a token, innermost first, up to the body of its innermost
// function. In "if (a) { if (b) x(); else y(); }" the token y gives b as false, then a as true.
// Only enclosing branches count: an earlier "if (c) return;" adds no guard.
std::vector<Guard> Reader::guards(int f, size_t at, const Ctx& c) const
{
    std::vector<Guard> out;
    const int fn = ix_.innermost(f, at);
    if (fn < 0)
        return out;
    // The first token inside the body; reaching it means that no further statement encloses this
    // one.
    const size_t floor = ix_.funcs[size_t(fn)].body + 1;
    size_t s = statement_start(f, at, floor);
    // Each turn moves s out to the statement or block around it; the step count bounds the climb.
    for (int steps = 0; steps < 256 && s > floor; ++steps) {
        const Tok& before = tok(f, s - 1);
        if (before.s == ")") {
            const size_t paren = ix_.partner(f, s - 1);
            if (paren == none)
                break;
            size_t head = paren - 1;
            if (control_head(f, paren, "constexpr"))
                --head;
            const std::string& word = tok(f, head).s;
            // Loops and switches are passed through without a guard, as their headers are not read
            // as conditions. Another word before the parenthesis, such as a function's name, ends
            // the climb.
            if (word == "if")
                out.push_back({{f, paren + 1, s - 1}, c, true});
            else if (word != "for" && word != "while" && word != "switch")
                break;
            s = head;
            continue;
        }
        if (before.s == "else") {
            const size_t if_at = if_of_else(f, s - 1, floor);
            if (if_at == none)
                break;
            size_t paren = if_at + 1;
            if (tok(f, paren).s == "constexpr")
                ++paren;
            out.push_back({{f, paren + 1, ix_.partner(f, paren)}, c, false});
            s = if_at;
            continue;
        }
        // A statement of a block: the block.
        int depth = 0;
        size_t open = none;
        // Scans back for the brace that opens the enclosing block, counting closed blocks so that
        // earlier siblings are skipped. The scan takes in the function's own brace at floor - 1;
        // finding that one puts open below floor and ends the climb.
        for (size_t i = s; i > floor - 1; --i) {
            const std::string& w = tok(f, i - 1).s;
            if (w == "}")
                ++depth;
            else if (w == "{" && depth-- == 0) {
                open = i - 1;
                break;
            }
        }
        if (open == none || open < floor)
            break;
        s = open;
    }
    return out;
}

// Tells whether some call can reach this member of a class template when the instance is x. A call
// site that is itself in a template counts only if it can be reached for x in turn. Doubt is
// answered with true, so that no name is lost.
bool Reader::reachable(int func, const std::string& x, int depth) const
{
    const Func& fn = ix_.funcs[size_t(func)];
    // Deep or circular chains of template calls end here and count as reachable.
    if (depth > 8)
        return true;
    const auto it = ix_.calls.find(fn.name);
    if (it == ix_.calls.end())
        return false;
    for (const auto& [f, i] : it->second) {
        const size_t close = ix_.partner(f, i + 1);
        // A call with more arguments than the function has parameters must mean another function;
        // fewer are accepted, since defaults may fill the rest.
        if (close == none || ix_.split_commas(f, i + 1, close, true).size() > fn.params.size())
            continue;
        int in = ix_.innermost(f, i);
        if (in < 0)
            in = ix_.initialising(f, i);
        if (in < 0)
            continue;
        // A call in a lambda is judged by the named function around it, because that one carries
        // the class.
        while (ix_.funcs[size_t(in)].lambda && ix_.funcs[size_t(in)].parent >= 0)
            in = ix_.funcs[size_t(in)].parent;
        const std::string site_class = ix_.member_class(in);
        const std::string& sep = tok(f, i - 1).s;
        std::string object;
        if (sep == "." || sep == "->") {
            object = type_of_receiver(f, 0, i - 1, {f, in, site_class});
            // A receiver of unknown type is kept as a possible match; only a known and unrelated
            // class rules the call out.
            if (!object.empty() && !ix_.related(object, fn.owner))
                continue;
        } else if (sep == "::") {
            object = tok(f, i - 2).s;
            if (!ix_.related(object, fn.owner))
                continue;
        } else {
            // A bare call can mean this member only from within a class that derives from its
            // owner.
            if (site_class.empty() || !ix_.derives(site_class, fn.owner))
                continue;
            object = site_class;
        }
        const std::string arg = object.empty() ? "" : ix_.instance_arg(object, fn.owner);
        // A call on an object made for another argument is skipped: if the object's argument is
        // "Foo" and x is "Bar", the site says nothing about "Bar". An argument that is the calling
        // template's own parameter may still stand for x.
        if (!arg.empty() && arg != x && !ix_.is_template_param(ix_.funcs[size_t(in)].owner, arg))
            continue;
        const std::string& site_owner = ix_.funcs[size_t(in)].owner;
        if (!ix_.template_params.count(site_owner))
            return true;
        // A function's call to itself does not make it reachable, and following it would only
        // repeat the question.
        if (in != func && reachable(in, x, depth + 1))
            return true;
    }
    return false;
}

// Tells whether the function of c can run for the instance assumed so far. Code outside templates
// is live, and so is a template's while no related instance has been chosen; the question alone
// does not force a fork.
bool Reader::live(const Ctx& c) const
{
    int f = c.func;
    while (f >= 0 && ix_.funcs[size_t(f)].lambda && ix_.funcs[size_t(f)].parent >= 0)
        f = ix_.funcs[size_t(f)].parent;
    if (f < 0 || !ix_.template_params.count(ix_.funcs[size_t(f)].owner))
        return true;
    // The instance of this template, or of one it derives from or
    // gives rise to: both stand for one object's class.
    const std::string& templ = ix_.funcs[size_t(f)].owner;
    for (auto it = instances_.rbegin(); it != instances_.rend(); ++it)
        if (ix_.related(it->first, templ))
            return reachable(f, it->second);
    return true;
}

// Tells whether the guards can all be met in this world. NeedTemplate is not caught here, so a
// condition on a template parameter makes root try each instance, while one on an unbound
// parameter is left open.
bool Reader::holds(const std::vector<Guard>& gs)
{
    for (const Guard& g : gs) {
        try {
            const Numbers v = num(g.cond, g.ctx);
            const bool may_true = std::any_of(v.begin(), v.end(), [](long long x) { return x; });
            const bool may_false = v.count(0) > 0;
            // One fitting value is enough: {0, 1} passes for either branch, {0} fails a guard that
            // must be true, and {2} fails one that must be false. An empty set proves nothing and
            // passes.
            if (!v.empty() && !(g.when ? may_true : may_false))
                return false;
        } catch (const Unknown&) {
            // A condition the reading cannot tell: the call may happen.
        } catch (const NeedCallers&) {
        }
    }
    return true;
}

// Looks for the member's name in the class bodies of cls and its bases. Tokens inside a function
// are passed over, so a mere use in an inline body does not count as a declaration.
bool Reader::has_member(const std::string& cls, const std::string& member) const
{
    for (const std::string& k : ix_.family(cls)) {
        if (!ix_.derives(cls, k))
            continue;
        for (const ClassInfo::Body& b : ix_.classes.at(k).bodies)
            for (size_t i = b.body + 1; i < b.end; ++i)
                if (tok(b.file, i).s == member && ix_.innermost(b.file, i) < 0)
                    return true;
    }
    return false;
}

const Tok& Reader::tok(int file, size_t i) const
{
    return ix_.tok(file, i);
}

// Strips parentheses that wrap the whole range. "((a))" becomes "a", but "(a) + (b)" stays, since
// the first parenthesis does not pair with the last token.
Range Reader::trimmed(Range r) const
{
    while (r.e > r.b + 1 && tok(r.file, r.b).s == "(" && ix_.partner(r.file, r.b) == r.e - 1) {
        ++r.b;
        --r.e;
    }
    return r;
}

// Gives the ascending places of the given signs outside nested brackets. A group is jumped only if
// it closes inside the range.
std::vector<size_t> Reader::top_level(Range r, std::initializer_list<const char*> words) const
{
    std::vector<size_t> out;
    for (size_t i = r.b; i < r.e; ++i) {
        const Tok& k = tok(r.file, i);
        if (k.kind == Kind::punct && (k.s == "(" || k.s == "[" || k.s == "{")) {
            const size_t m = ix_.partner(r.file, i);
            if (m != none && m < r.e)
                i = m;
            continue;
        }
        if (k.kind == Kind::punct)
            for (const char* w : words)
                if (k.s == w)
                    out.push_back(i);
    }
    return out;
}

// Finds the first "?" and the ":" that matches it, by counting. In "a ? b ? 1 : 2 : 3" the count
// goes 1, 2, 1, 0, so the last ":" is taken. colon is set only when the result is true.
bool Reader::ternary(Range r, size_t& q, size_t& colon) const
{
    const auto marks = top_level(r, {"?", ":"});
    int open = 0;
    q = none;
    for (size_t m : marks) {
        if (tok(r.file, m).s == "?") {
            if (q == none)
                q = m;
            ++open;
        } else if (q != none && --open == 0) {
            colon = m;
            return true;
        }
    }
    return false;
}

// Keeps the signs with an operand before them. In "a + -1" the "-" follows another sign and is
// left out as unary.
std::vector<size_t> Reader::binary_ops(Range r, std::initializer_list<const char*> ops) const
{
    std::vector<size_t> out;
    for (size_t m : top_level(r, ops)) {
        if (m == r.b)
            continue;
        const Tok& p = tok(r.file, m - 1);
        const bool operand = p.kind != Kind::punct || p.s == ")" || p.s == "]";
        if (operand)
            out.push_back(m);
    }
    return out;
}

// Reads a text expression from the loosest operator inwards: first the conditional, then "+", then
// a single term. With an access, only the element or field it names is wanted.
Forms Reader::str(Range r, const Ctx& c, const Access* a)
{
    // Held for the whole call, so that depth_ follows the nesting of these readings.
    Deeper guard(depth_);
    r = trimmed(r);
    if (r.b >= r.e)
        throw Unknown{"an empty value", r.file, r.b};
    size_t q = 0, colon = 0;
    if (ternary(r, q, colon)) {
        // A condition the reading can tell picks its branch.
        int pick = 0; // 1 the first, 2 the second, 0 either
        // A condition that is unknown or hangs on an unbound caller leaves both branches in.
        // NeedTemplate passes through, so root settles it for each instance.
        try {
            const Numbers v = num({r.file, r.b, q}, c);
            const bool any_true = std::any_of(v.begin(), v.end(), [](long long x) { return x; });
            const bool any_false = v.count(0) > 0;
            pick = any_true && !any_false ? 1 : any_false && !any_true ? 2 : 0;
        } catch (const Unknown&) {
        } catch (const NeedCallers&) {
        }
        Forms out;
        if (pick != 2)
            out = str({r.file, q + 1, colon}, c, a);
        // "name ? name : \"\"" guards against a null name: the empty
        // text stands for no name of its own.
        const Range other{r.file, colon + 1, r.e};
        if (pick != 1 && !(other.e == other.b + 1 && tok(r.file, other.b).kind == Kind::text &&
                           tok(r.file, other.b).s.empty()))
            merge(out, str(other, c, a));
        return out;
    }
    const auto plus = binary_ops(r, {"+"});
    if (!plus.empty() && !a) {
        // The join starts from one empty text, not from an empty set, which would make every
        // product empty. "btn_" + (big ? "l" : "s") gives btn_l and btn_s when big is not known.
        Forms out = {""};
        size_t start = r.b;
        for (size_t i = 0; i <= plus.size(); ++i) {
            const size_t stop = i < plus.size() ? plus[i] : r.e;
            out = product(out, str({r.file, start, stop}, c, nullptr));
            start = stop + 1;
        }
        return out;
    }
    return term(r, c, a);
}

// Reads one operand by its shape. The order matters: wrappers such as std::string(x) and x.c_str()
// must be peeled off before the general call case, which would look for functions of those names.
Forms Reader::term(Range r, const Ctx& c, const Access* a)
{
    const int f = r.file;
    const Tok& first = tok(f, r.b);
    const size_t n = r.e - r.b;
    if (n == 1 && first.kind == Kind::text && !a)
        return {first.s};
    // A null gives an empty set: no name at all, unlike the empty text. It adds nothing to a
    // merge.
    if (n == 1 && (first.s == "nullptr" || first.s == "NULL" ||
                   (first.kind == Kind::number && first.value == 0)))
        return {};
    if (first.s == "{")
        throw Unknown{"a brace list for a name", f, r.b};
    // std::string(x), std::string_view(x), std::string{x}
    if (n >= 5 && first.s == "std" && tok(f, r.b + 1).s == "::" &&
        (tok(f, r.b + 2).s == "string" || tok(f, r.b + 2).s == "string_view")) {
        const size_t open = r.b + 3;
        const size_t close = ix_.partner(f, open);
        if ((tok(f, open).s == "(" || tok(f, open).s == "{") && close == r.e - 1) {
            const auto args = ix_.split_commas(f, open, close);
            if (args.empty())
                return {""};
            return str({f, args[0].first, args[0].second}, c, a);
        }
    }
    // x.c_str() and x.data(): the text itself.
    if (n >= 4 && tok(f, r.e - 1).s == ")" && tok(f, r.e - 2).s == "(" &&
        (tok(f, r.e - 3).s == "c_str" || tok(f, r.e - 3).s == "data") &&
        (tok(f, r.e - 4).s == "." || tok(f, r.e - 4).s == "->"))
        return str({f, r.b, r.e - 4}, c, a);
    // this->x
    if (n >= 3 && first.s == "this" && tok(f, r.b + 1).s == "->")
        return term({f, r.b + 2, r.e}, c, a);
    // A call: [qualifier ::] name ( args ), or receiver . name ( args ).
    if (tok(f, r.e - 1).s == ")") {
        const size_t open = ix_.partner(f, r.e - 1);
        if (open != none && open > r.b && tok(f, open - 1).kind == Kind::ident)
            return call(r, open, c, a);
        throw Unknown{"a call of no function", f, r.b};
    }
    // An identifier with indices and a field.
    size_t i = r.b;
    if (first.kind != Kind::ident)
        throw Unknown{"not a name", f, r.b};
    // Qualifiers are stepped over, so name_at ends on the last identifier; identifier() looks back
    // from there for the qualifier.
    while (i + 2 < r.e && tok(f, i + 1).s == "::" && tok(f, i + 2).kind == Kind::ident)
        i += 2;
    const size_t name_at = i++;
    Access access;
    access.ctx = c;
    while (i < r.e && tok(f, i).s == "[") {
        const size_t close = ix_.partner(f, i);
        if (close == none || close >= r.e)
            throw Unknown{"an index without its end", f, i};
        access.indices.push_back({i + 1, close});
        i = close + 1;
    }
    // One field is accepted, and only at the very end; anything after it is refused below.
    if (i + 1 < r.e && (tok(f, i).s == "." || tok(f, i).s == "->") &&
        tok(f, i + 1).kind == Kind::ident && i + 2 == r.e) {
        access.field = tok(f, i + 1).s;
        i += 2;
    }
    if (i != r.e)
        throw Unknown{"not a name", f, i};
    if (a) {
        // A further access on this value: its indices follow ours.
        access.indices.insert(access.indices.end(), a->indices.begin(), a->indices.end());
        if (!a->field.empty()) {
            if (!access.field.empty())
                throw Unknown{"a field of a field", f, i};
            access.field = a->field;
        }
    }
    // A bare name passes no access, so that its value is read whole.
    const bool plain = access.indices.empty() && access.field.empty();
    return identifier(tok(f, name_at).s, {f, name_at, name_at + 1}, c, plain ? nullptr : &access);
}

// Gives the union of what the matching functions can return. Each candidate is bound to this call
// on world_ while its returns are read, so its parameters lead back to the arguments here.
Forms Reader::call(Range r, size_t open, const Ctx& c, const Access* a)
{
    const int f = r.file;
    const size_t close = r.e - 1;
    const size_t name_at = open - 1;
    const std::string& name = tok(f, name_at).s;
    const auto args = ix_.split_commas(f, open, close, true);
    if (name == "layout_name") {
        if (args.empty())
            throw Unknown{"a layout name of nothing", f, name_at};
        // With no layout chosen yet this throws, and root reads the name once for each layout:
        // "menu" stays "menu" for "0" and becomes "menu_1280" for "1".
        const bool large = instance_of(layout_key) == "1";
        return product(str({f, args[0].first, args[0].second}, c, nullptr), {large ? "_1280" : ""});
    }
    if (a)
        throw Unknown{"an element of a call", f, name_at};
    // The receiver or qualifier before the name.
    std::string receiver_type;
    bool member_call = false;
    if (name_at > r.b) {
        const std::string& sep = tok(f, name_at - 1).s;
        if (sep == "::") {
            if (name_at < r.b + 2)
                throw Unknown{"a qualified call", f, name_at};
            // Only the nearest qualifier counts; callable() decides whether it is a class or a
            // namespace.
            receiver_type = tok(f, name_at - 2).s;
        } else if (sep == "." || sep == "->") {
            member_call = true;
            receiver_type = type_of_receiver(f, r.b, name_at - 1, c);
        } else {
            throw Unknown{"a call the reading cannot follow", f, name_at};
        }
    }
    Forms out;
    bool any = false;
    for (int k = 0; k < static_cast<int>(ix_.funcs.size()); ++k) {
        const Func& fn = ix_.funcs[k];
        // Missing arguments are allowed, since parameter() can find their defaults.
        if (fn.name != name || fn.params.size() < args.size())
            continue;
        // A lambda can be named only from the function that holds it or from one nested in that
        // function.
        if (fn.lambda && !in_chain(fn.parent, c.func))
            continue;
        if (!fn.lambda && !callable(fn, receiver_type, member_call, c))
            continue;
        const auto returns = return_values(k);
        // A candidate that returns no value cannot be the one meant, and it must not count as
        // found.
        if (returns.empty())
            continue;
        any = true;
        CallSite site;
        site.file = f;
        site.name = name_at;
        site.args = args;
        site.caller = c;
        // The object's class inside the callee: the receiver's class if it is known, the caller's
        // own for a lambda, otherwise the class the function belongs to.
        site.self = !receiver_type.empty() && ix_.classes.count(receiver_type)
                        ? receiver_type
                        : (fn.lambda ? c.self : ix_.member_class(k));
        world_.push_back({k, site});
        try {
            for (const auto& [b, e] : returns)
                merge(out, str({fn.file, b, e}, {fn.file, k, site.self}, nullptr));
        } catch (...) {
            world_.pop_back();
            throw;
        }
        world_.pop_back();
    }
    if (!any)
        throw Unknown{"no function of that name returns a name", f, name_at};
    return out;
}

// Decides by receiver or qualifier whether a call can mean fn. A member call on an unknown type
// accepts any member of that name, while a bare call accepts a member only from a related class.
bool Reader::callable(const Func& fn, const std::string& receiver_type, bool member_call,
                      const Ctx& c) const
{
    const bool member = ix_.classes.count(fn.owner) > 0;
    if (member_call)
        return member && (receiver_type.empty() || ix_.related(receiver_type, fn.owner));
    if (!receiver_type.empty() && !ix_.classes.count(receiver_type))
        return !member;         // a namespace's function
    if (!receiver_type.empty()) // qualified by its class
        return fn.owner == receiver_type || ix_.related(receiver_type, fn.owner);
    if (member)
        return !c.self.empty() && ix_.related(c.self, fn.owner);
    return true;
}

// Climbs from a function through its enclosing ones. A func of -1, for a lambda with no parent, is
// never found.
bool Reader::in_chain(int func, int from) const
{
    for (int f = from; f >= 0; f = ix_.funcs[f].parent)
        if (f == func)
            return true;
    return false;
}

// Gives the token ranges of the values returned by function k itself; the innermost test leaves
// out those of lambdas inside it. Each range ends before its ";".
std::vector<std::pair<size_t, size_t>> Reader::return_values(int k) const
{
    const Func& fn = ix_.funcs[k];
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t i = fn.body + 1; i < fn.end; ++i) {
        if (tok(fn.file, i).s != "return" || ix_.innermost(fn.file, i) != k)
            continue;
        size_t e = i + 1;
        while (e < fn.end && tok(fn.file, e).s != ";") {
            const size_t m = ix_.partner(fn.file, e);
            // Jumping to the closing bracket keeps a ";" in a nested lambda body from cutting the
            // value short.
            if (m != none && m > e && m < fn.end)
                e = m;
            ++e;
        }
        // A bare "return;" has no value and is left out.
        if (e > i + 1)
            out.push_back({i + 1, e});
    }
    return out;
}

// Merges the values of all definitions found for the name, so a variable set in two places gives
// both texts. One definition that cannot be read fails the whole name.
Forms Reader::identifier(const std::string& name, Range at, const Ctx& c, const Access* a)
{
    const std::string qualifier =
        at.b >= 2 && tok(at.file, at.b - 1).s == "::" ? tok(at.file, at.b - 2).s : "";
    const std::vector<Def> defs = definitions(name, at.file, at.b, c, qualifier);
    if (defs.empty())
        throw Unknown{"no value for the name", at.file, at.b};
    Forms out;
    for (const Def& d : defs)
        merge(out, value(d, c, a));
    return out;
}

Forms Reader::value(const Def& d, const Ctx& c, const Access* a)
{
    switch (d.what) {
    case Def::init:
        // A definition with a loop condition belongs to a counter, which has numbers and no text.
        if (d.cond_e > d.cond_b)
            throw Unknown{"a counter for a name", d.file, d.at};
        return str({d.file, d.b, d.e}, d.ctx, a);
    case Def::element: {
        const Tok& k = tok(d.file, d.b);
        if (d.e == d.b + 1 && (k.kind == Kind::character || k.kind == Kind::number))
            return {}; // a terminator written into a name buffer
        // An access of indices alone is already answered by the element written here; one with a
        // field must still be carried into the value.
        return str({d.file, d.b, d.e}, d.ctx, a && a->field.empty() ? nullptr : a);
    }
    case Def::brace:
        return brace(d, a);
    case Def::format:
        return format(d);
    case Def::range_for: {
        Range r = trimmed({d.file, d.b, d.e});
        if (tok(d.file, r.b).s == "{" && ix_.partner(d.file, r.b) == r.e - 1) {
            Def list = d;
            list.what = Def::brace;
            list.b = r.b;
            // brace() wants the closing brace itself as the end, while the range of the loop ends
            // one past it.
            list.e = r.e - 1;
            Access each;
            // The empty range stands for an index that is not known: brace() then takes every
            // element, just as the loop variable does. Later indices and the field follow it.
            each.indices.push_back({0, 0});
            if (a) {
                each.indices.insert(each.indices.end(), a->indices.begin(), a->indices.end());
                each.field = a->field;
            }
            each.ctx = d.ctx;
            return brace(list, &each);
        }
        Access each;
        each.indices.push_back({0, 0});
        if (a) {
            each.indices.insert(each.indices.end(), a->indices.begin(), a->indices.end());
            each.field = a->field;
        }
        each.ctx = d.ctx;
        return str(r, d.ctx, &each);
    }
    case Def::parameter:
        return parameter(d, c, a);
    // The name is a buffer that a called function writes. Here d.b is the call's "(", so the token
    // before it is the function's name, and d.param tells which parameter receives the text.
    case Def::filled: {
        const std::string& function = tok(d.file, d.b - 1).s;
        Forms out;
        for (int g = 0; g < static_cast<int>(ix_.funcs.size()); ++g) {
            const Func& fn = ix_.funcs[size_t(g)];
            if (fn.lambda || fn.name != function)
                continue;
            const std::vector<Def> written = written_into(g, d.param);
            if (written.empty())
                continue;
            CallSite site;
            site.file = d.file;
            site.name = d.b - 1;
            site.args = ix_.split_commas(d.file, d.b, d.e, true);
            site.caller = d.ctx;
            site.self = ix_.member_class(g);
            // The patterns are in the callee but their values may be its parameters, so the call
            // is bound while they are read.
            world_.push_back({g, site});
            try {
                for (const Def& w : written)
                    merge(out, format(w));
            } catch (...) {
                world_.pop_back();
                throw;
            }
            world_.pop_back();
        }
        return out;
    }
    }
    throw Unknown{"a value the reading cannot follow", d.file, d.at};
}

// Gives a parameter its argument from the newest binding of its function, read in the caller's
// context. Failing that, it takes the default in the definition, then the one in the declaration.
// Without a binding it throws, and root tries the callers.
Forms Reader::parameter(const Def& d, const Ctx& c, const Access* a)
{
    for (auto it = world_.rbegin(); it != world_.rend(); ++it) {
        if (it->func != d.func)
            continue;
        const CallSite& s = it->site;
        if (d.param < static_cast<int>(s.args.size()))
            return str({s.file, s.args[size_t(d.param)].first, s.args[size_t(d.param)].second},
                       s.caller, a);
        const Func& fn = ix_.funcs[d.func];
        const auto [b, e] = fn.defaults[size_t(d.param)];
        if (b < e)
            return str({fn.file, b, e}, {fn.file, d.func, c.self}, a);
        // The default stands in the declaration.
        const auto dd = ix_.declared_defaults.find({fn.name, fn.params.size()});
        if (dd == ix_.declared_defaults.end() ||
            dd->second[size_t(d.param)].b >= dd->second[size_t(d.param)].e)
            throw Unknown{"a parameter with no argument", fn.file, fn.open};
        const Range dr = dd->second[size_t(d.param)];
        // A declaration lies in no function body, hence the -1.
        return str(dr, {dr.file, -1, c.self}, a);
    }
    throw NeedCallers{d.func, c.self};
}

// Reads a brace list in three steps: the indices narrow it level by level, then the field picks a
// place in each record, then the remaining leaves are read as text. In {{1, "ok"}, {2, "back"}}
// index 1 and a field at place 1 give "back".
Forms Reader::brace(const Def& d, const Access* a)
{
    struct Node
    {
        size_t b, e; // a leaf's tokens, or a list's braces
        bool list;
    };
    const int f = d.file;
    auto children = [&](const Node& n) {
        std::vector<Node> out;
        for (const auto& [b, e] : ix_.split_commas(f, n.b, n.e)) {
            // Skips the empty piece after a trailing comma, which would otherwise shift no element
            // but be read as a value.
            if (b >= e)
                continue;
            const bool list = tok(f, b).s == "{" && ix_.partner(f, b) == e - 1;
            out.push_back(list ? Node{b, e - 1, true} : Node{b, e, false});
        }
        return out;
    };
    std::vector<Node> nodes = {{d.b, d.e, true}};
    std::vector<std::pair<size_t, size_t>> rest;
    if (a)
        rest = a->indices;
    size_t used = 0;
    for (; used < rest.size(); ++used) {
        // An index that meets a leaf is not lost: it stays in left and is applied to the value the
        // leaf names, such as another table.
        if (std::any_of(nodes.begin(), nodes.end(), [](const Node& n) { return !n.list; }))
            break;
        std::vector<Node> next;
        std::optional<Numbers> picks;
        const auto [ib, ie] = rest[used];
        // An empty range, as the range-for case sends it, leaves picks unset, and so does an index
        // that cannot be told; both take every element.
        if (ie > ib) {
            try {
                picks = num({a->ctx.file, ib, ie}, a->ctx);
            } catch (const Unknown&) {
                picks.reset();
            } catch (const NeedCallers& n) {
                // An index its callers give is read under each of them; one
                // of no known caller takes every element.
                if (!callers(n.func, n.self).empty())
                    throw;
                picks.reset();
            }
        }
        for (const Node& n : nodes) {
            const auto kids = children(n);
            if (!picks) {
                next.insert(next.end(), kids.begin(), kids.end());
                continue;
            }
            for (long long p : *picks)
                if (p >= 0 && p < static_cast<long long>(kids.size()))
                    next.push_back(kids[size_t(p)]);
        }
        nodes = std::move(next);
    }
    Access left;
    if (a) {
        left.ctx = a->ctx;
        left.indices.assign(rest.begin() + static_cast<long>(used), rest.end());
        left.field = a->field;
    }
    const bool more = !left.indices.empty() || !left.field.empty();
    Forms out;
    const int field = a && !a->field.empty() ? field_position(d.type, a->field) : -1;
    // A list that the indices did not reach to the bottom gives all its leaves.
    std::function<void(const Node&)> leaves = [&](const Node& n) {
        if (!n.list) {
            merge(out, str({f, n.b, n.e}, d.ctx, more ? &left : nullptr));
            return;
        }
        for (const Node& k : children(n))
            leaves(k);
    };
    // The fallback for a record whose field cannot be placed: it takes every text literal in it,
    // which may be more names than the field holds.
    std::function<void(const Node&)> literals = [&](const Node& n) {
        for (size_t i = n.b; i < n.e; ++i)
            if (tok(f, i).kind == Kind::text)
                out.insert(tok(f, i).s);
    };
    for (const Node& n : nodes) {
        if (a && !a->field.empty() && left.indices.empty() && n.list) {
            // A record: the element at the field's place.
            const auto kids = children(n);
            // The place may be -1 for an unknown type or field, or lie past a record that lists
            // fewer values than the class has fields.
            if (field >= 0 && field < static_cast<int>(kids.size())) {
                const Node& k = kids[size_t(field)];
                if (k.list)
                    throw Unknown{"a record in a record", f, k.b};
                merge(out, str({f, k.b, k.e}, d.ctx, nullptr));
            } else {
                literals(n);
            }
            continue;
        }
        leaves(n);
    }
    return out;
}

// Counts the data members of the class in order of declaration, to match a place in a brace list.
// For "int id; const char *a, *b;" the field b is at 2. Returns -1 if the class or the field is
// not found.
int Reader::field_position(const std::string& type, const std::string& field) const
{
    const auto it = ix_.classes.find(type);
    if (it == ix_.classes.end() || it->second.bodies.empty())
        return -1;
    const ClassInfo::Body& body = it->second.bodies.front();
    const int f = body.file;
    int place = 0;
    size_t start = body.body + 1;
    for (size_t i = body.body + 1; i < body.end; ++i) {
        const std::string& w = tok(f, i).s;
        if (w == "{" || w == "(" || w == "[") {
            const size_t m = ix_.partner(f, i);
            // An inline body has no ";" after it, so the next declaration must be started here by
            // hand.
            if (w == "{" && i > start && tok(f, i - 1).s == ")") {
                // A member function's body ends its statement.
                i = m;
                start = i + 1;
                continue;
            }
            i = m;
            continue;
        }
        // An access label would otherwise become the first token of the next declaration.
        if (w == ":" && i == start + 1) { // public: and the like
            start = i + 1;
            continue;
        }
        if (w != ";")
            continue;
        // One declaration [start, i): its declarators.
        const Tok& lead = tok(f, start);
        const bool skip = lead.s == "static" || lead.s == "using" || lead.s == "typedef" ||
                          lead.s == "friend" || lead.s == "enum" || lead.s == "struct" ||
                          lead.s == "class" || lead.s == "template" || lead.s == "virtual";
        bool function = false;
        // A "(" before any "=" marks a function; one after it is part of an initialiser, as in
        // "int n = f(1);", which still takes a place.
        for (size_t k = start; k < i && !function; ++k) {
            if (tok(f, k).s == "=")
                break;
            function = tok(f, k).s == "(";
        }
        if (!skip && !function && i > start) {
            // split_commas takes the places around its content, hence start - 1.
            for (const auto& [b, e] : ix_.split_commas(f, start - 1, i)) {
                size_t name = none;
                for (size_t k = b; k < e; ++k) {
                    const std::string& s = tok(f, k).s;
                    if (s == "=" || s == "[" || s == "{")
                        break;
                    // The last identifier before an initialiser or array bound is the name; those
                    // before it belong to the type.
                    if (tok(f, k).kind == Kind::ident)
                        name = k;
                }
                if (name != none && tok(f, name).s == field)
                    return place;
                ++place;
            }
        }
        start = i + 1;
    }
    return -1;
}

// Builds the texts of an snprintf-style call, where argument 2 is the pattern and the values start
// at 3. Each conversion multiplies the forms so far by its possible values: "tab_%02d" with 1 or 2
// gives tab_01 and tab_02.
Forms Reader::format(const Def& d)
{
    const auto args = ix_.split_commas(d.file, d.b, d.e);
    if (args.size() < 3)
        throw Unknown{"a format without its text", d.file, d.b};
    const Forms patterns = str({d.file, args[2].first, args[2].second}, d.ctx, nullptr);
    Forms out;
    for (const std::string& p : patterns) {
        Forms built = {""};
        // Starts again for each pattern, since every pattern uses the same arguments.
        size_t next_arg = 3;
        for (size_t i = 0; i < p.size(); ++i) {
            if (p[i] != '%') {
                built = product(built, {std::string(1, p[i])});
                continue;
            }
            if (i + 1 < p.size() && p[i + 1] == '%') {
                built = product(built, {"%"});
                ++i;
                continue;
            }
            size_t j = i + 1;
            // Passes over flags, width, precision and length. A "*" is not among them, so it
            // becomes the conversion and is refused below.
            while (j < p.size() && std::strchr("-+ #0123456789.lhzjt", p[j]))
                ++j;
            if (j >= p.size())
                throw Unknown{"a format the reading cannot follow", d.file, d.b};
            const std::string spec = p.substr(i, j - i + 1);
            const char conv = p[j];
            if (next_arg >= args.size())
                throw Unknown{"a format without its arguments", d.file, d.b};
            const Range arg{d.file, args[next_arg].first, args[next_arg].second};
            ++next_arg;
            if (conv == 's') {
                // Only the text counts here; a width or precision on %s is not applied.
                built = product(built, str(arg, d.ctx, nullptr));
            } else if (std::strchr("diuxXc", conv)) {
                Forms digits;
                try {
                    for (long long v : num(arg, d.ctx))
                        digits.insert(format_number(spec, v));
                } catch (const Unknown&) {
                    // An unknown number becomes "#", so the rest of the name is still found. An
                    // unbound parameter is not caught here: it goes up to root, which reads the
                    // number under each caller.
                    digits = {"#"};
                }
                built = product(built, digits);
            } else {
                throw Unknown{"a format the reading cannot follow", d.file, d.b};
            }
            // Moves to the conversion letter; the loop's own step then goes past it.
            i = j;
        }
        merge(out, built);
    }
    return out;
}

} // namespace control_names::detail
