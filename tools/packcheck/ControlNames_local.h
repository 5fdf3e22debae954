// The inside of the control-name reading: the sources as tokens with their
// functions, classes, templates and calls (Index), and the reading that
// follows one lookup's name argument back to its values (Reader).
#pragma once

#include "ControlNames.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace control_names::detail {

constexpr size_t none = static_cast<size_t>(-1);
// Bounds that keep a reading finite: how deep values are followed, how many
// assumed callers one lookup is read under, how many names one value may
// stand for and how many numbers a loop may give.
constexpr int max_depth = 48;
constexpr int max_forks = 4000;
constexpr size_t max_forms = 600;
constexpr size_t max_numbers = 256;
// The world's choice of layout, kept among the template instances.
inline const std::string layout_key = "#layout";

// ---- tokens

enum class Kind
{
    ident,
    number,
    text,
    character,
    punct
};

struct Tok
{
    Kind kind;
    std::string s; // the identifier, the punctuation or the decoded literal
    int line = 0;
    long long value = 0; // numbers and characters
};

// Tokens without comments and preprocessor lines; adjacent string literals
// are joined as the compiler joins them.
std::vector<Tok> lex(const std::string& src);

// Words before a '(' that call or declare no function.
extern const std::set<std::string> keywords;

// ---- the sources' structure

struct File
{
    std::string path;
    std::vector<Tok> t;
    std::vector<size_t> match; // the partner of each bracket
};

struct Func
{
    int file = 0;
    std::string name;  // empty: an unnamed lambda
    std::string owner; // the qualifying class or namespace, or the class holding it
    std::vector<std::string> params;
    std::vector<std::pair<size_t, size_t>> param_tokens;
    std::vector<std::pair<size_t, size_t>> defaults; // begin == end: none
    size_t open = none;                              // '(' of the parameters
    size_t body = 0, end = 0;                        // '{' and its '}'
    int parent = -1;                                 // the function a lambda is written in
    bool lambda = false;
};

struct ClassInfo
{
    std::vector<std::string> bases;
    struct Body
    {
        int file;
        size_t body, end;
    };
    std::vector<Body> bodies;
};

struct Range
{
    int file = 0;
    size_t b = 0, e = 0;
};

class Index
{
public:
    std::vector<File> files;
    std::vector<Func> funcs;
    std::map<std::string, ClassInfo> classes;
    // Class templates: their parameters' names, and the classes each is
    // made for (directly or through the templates that use it).
    std::map<std::string, std::vector<std::string>> template_params;
    std::map<std::string, std::set<std::string>> template_args;
    // "using A = T<X>;": the name and the first argument it stands for.
    struct Instance
    {
        std::string templ, arg;
    };
    std::map<std::string, Instance> aliases;
    std::map<std::string, std::vector<Instance>> base_instances; // class -> "Base<X>" bases
    std::map<std::string, long long> enumerators;
    std::map<std::string, std::vector<std::pair<int, size_t>>> calls; // name token of each call
    std::map<std::pair<int, size_t>, int> func_at_open;
    // The default arguments of declarations, by name and parameter count.
    std::map<std::pair<std::string, size_t>, std::vector<Range>> declared_defaults;
    std::vector<std::vector<int>> file_funcs;

    explicit Index(const std::vector<Source>& sources);

    // The class template whose header, body or member function holds the
    // token; empty for none.
    std::string template_around(int file, size_t at) const;

    bool is_template_param(const std::string& c, const std::string& name) const;

    const Tok& tok(int file, size_t i) const;
    size_t partner(int file, size_t i) const;

    // The innermost function whose body holds the token; -1 at file scope.
    int enclosing(int file, size_t at, int skip = -1) const;
    int innermost(int file, size_t at) const;

    // The constructor whose initialisers hold the token; -1 for none.
    int initialising(int file, size_t at) const;

    // Whether the token lies in a class body (outside its functions).
    bool in_class_body(int file, size_t at) const;

    // The class a function's members are read in: the owner of the function
    // a lambda is written in; none for free functions and namespaces.
    std::string member_class(int func) const;

    // A name through the aliases it may be.
    std::string unaliased(const std::string& name) const;
    // "Template<Arg>" without its argument.
    static std::string base_name(const std::string& name) { return name.substr(0, name.find('<')); }

    // The first argument of the instance of template `templ` that class
    // `cls` is or derives from; empty when it cannot be told.
    std::string instance_arg(const std::string& cls, const std::string& templ, int depth = 0) const;

    bool derives(const std::string& a0, const std::string& b0, int depth = 0) const;
    bool related(const std::string& a, const std::string& b) const;
    // The class, its bases and the classes derived from it.
    std::vector<std::string> family(const std::string& c) const;

    // The '>' closing a template's argument list opened at `lt`, when the
    // tokens between read as template arguments; none for a comparison.
    size_t template_close(int file, size_t lt, size_t limit) const;

    // Splits the tokens between two brackets at their top-level commas;
    // with `angles`, template argument lists are kept whole.
    std::vector<std::pair<size_t, size_t>> split_commas(int file, size_t open, size_t close,
                                                        bool angles = false) const;

private:
    std::map<std::string, Range> template_headers; // "template <...> class X ... {"

    // Every "Template<Arg" in the sources: a class the template is made
    // for, or a parameter of the template it is written in, whose classes
    // it then takes too.
    void find_instances();

    static void pair_brackets(File& f);

    void find_aliases(int fi);

    void find_classes(int fi);

    void find_enums(int fi);

    // After a parameter list: qualifiers, a trailing return type and a
    // constructor's initialisers; the body's '{' or none.
    size_t body_after(int fi, size_t close, bool constructor = false) const;

    // The name before a template's argument list ending at `close`.
    std::string template_name(int fi, size_t close) const;

    std::string holding_class(int fi, size_t at) const;

    void add_params(Func& f, size_t open, size_t close);

    void find_funcs(int fi);

public:
    // Parentheses that hold parameters rather than arguments: empty, or two
    // names side by side somewhere ("const char* name", "uint32_t parent").
    bool looks_like_params(int fi, size_t open, size_t close) const;
};

// ---- reading values

using Forms = std::set<std::string>;
using Numbers = std::set<long long>;

// The reading lost the value: why, and at which token.
struct Unknown
{
    const char* why = "";
    int file = -1;
    size_t at = 0;
};

// A parameter of `func` that no assumed caller binds; `self` is the class
// the reading needs the caller's object to be.
struct NeedCallers
{
    int func;
    std::string self;
};

// A class template's parameter that no assumed instance binds.
struct NeedTemplate
{
    std::string templ;
};

struct Ctx
{
    int file = 0;
    int func = -1;    // the function the tokens are read in
    std::string self; // the class whose members they name
};

struct CallSite
{
    int file = 0;
    size_t name = 0; // the called name's token
    std::vector<std::pair<size_t, size_t>> args;
    Ctx caller;
    std::string self; // the object's class inside the call
};

// An "if constexpr" condition around a token: the call happens only in
// the worlds where it holds.
struct Guard
{
    Range cond;
    Ctx ctx;
    bool when = true; // the branch runs when the condition is this
};

struct Access
{
    std::vector<std::pair<size_t, size_t>> indices; // begin == end: every element
    std::string field;
    Ctx ctx; // where the indices are read
};

struct Def
{
    enum What
    {
        init,      // tokens [b, e) give the value
        element,   // one element's value: [b, e)
        brace,     // a brace list at b (its partner e)
        format,    // snprintf's parentheses [b, e]
        range_for, // the range [b, e) of a range for
        parameter, // parameter `param` of `func`
        filled     // argument `param` of the call whose parentheses are [b, e]
    } what;
    int file = 0;
    size_t at = 0; // the name's token
    size_t b = 0, e = 0;
    std::string type; // the declared type's name
    int func = -1;
    int param = -1;
    Ctx ctx;
    size_t cond_b = 0, cond_e = 0; // a counting loop's condition
};

Forms product(const Forms& a, const Forms& b);
void merge(Forms& into, const Forms& from);
// A printf conversion of one number, as the code's snprintf writes it.
std::string format_number(const std::string& spec, long long v);

class Reader
{
public:
    explicit Reader(const Index& ix) : ix_(ix) {}

    // Every name the value stands for, each assumed caller of the
    // functions it passes through tried in turn.
    Forms root(Range r, const Ctx& c);

    // Before each lookup: the classes below the lookup's own class whose
    // objects never run the function the lookup stands in, as they have
    // their own.
    void reset(const std::string& self, const std::string& function);

private:
    struct Bound
    {
        int func;
        CallSite site;
    };
    // Holds the depth for one reading step.
    struct Deeper
    {
        explicit Deeper(int& d) : d_(d)
        {
            if (++d_ > max_depth) {
                --d_;
                throw Unknown{"too deep to follow"};
            }
        }
        ~Deeper() { --d_; }
        int& d_;
    };

    const Index& ix_;
    std::vector<Bound> world_; // assumed callers, the latest last
    int depth_ = 0;
    int forks_ = 0;
    mutable std::map<std::pair<std::string, int>, bool> writes_cache_;
    std::set<std::string> overriders_;
    std::vector<std::pair<std::string, std::string>> instances_; // template, class

    // The class a template parameter stands for in this world.
    std::string instance_of(const std::string& templ) const;

    // The template whose parameter a qualifier names, seen from the ctx.
    std::string template_of_param(const std::string& q, const Ctx& c, int file, size_t at) const;

    bool control_head(int f, size_t paren, const char* word) const;

    // The first token of the statement that holds token p.
    size_t statement_start(int f, size_t p, size_t floor) const;

    // The "if" token of the branch that ends just before an "else".
    size_t if_of_else(int f, size_t else_at, size_t floor) const;

    // The conditions of the "if" statements a token lies in, each with the
    // branch it lies in.
    std::vector<Guard> guards(int f, size_t at, const Ctx& c) const;

    // Whether a member function of a class template is called for an
    // instance of the template for class x: a call whose object is such an
    // instance or cannot be told, from outside the template, or from a
    // function of a template that is itself called so.
    bool reachable(int func, const std::string& x, int depth = 0) const;

    // The worlds' template instances rule out the calls made only in
    // template functions that no instance of that class runs.
    bool live(const Ctx& c) const;

    bool holds(const std::vector<Guard>& gs);

    // Whether the class (or a base) declares the member.
    bool has_member(const std::string& cls, const std::string& member) const;

    const Tok& tok(int file, size_t i) const;

    // Strips parentheses around the whole range.
    Range trimmed(Range r) const;

    // The top-level token positions of one of the words, left to right.
    std::vector<size_t> top_level(Range r, std::initializer_list<const char*> words) const;

    // "a ? b : c" at the top level: the positions of '?' and its ':'.
    bool ternary(Range r, size_t& q, size_t& colon) const;

    // The '+' or '-' that split a sum at the top level (not signs).
    std::vector<size_t> binary_ops(Range r, std::initializer_list<const char*> ops) const;

    // ---- strings

    Forms str(Range r, const Ctx& c, const Access* a);

    Forms term(Range r, const Ctx& c, const Access* a);

    Forms call(Range r, size_t open, const Ctx& c, const Access* a);

    // Whether a named function can be the one called here.
    bool callable(const Func& fn, const std::string& receiver_type, bool member_call,
                  const Ctx& c) const;

    bool in_chain(int func, int from) const;

    // The expressions a function returns.
    std::vector<std::pair<size_t, size_t>> return_values(int k) const;

    Forms identifier(const std::string& name, Range at, const Ctx& c, const Access* a);

    Forms value(const Def& d, const Ctx& c, const Access* a);

    Forms parameter(const Def& d, const Ctx& c, const Access* a);

    // The elements of a brace list the access picks, read as names.
    Forms brace(const Def& d, const Access* a);

    // The place of a data member among a struct's members, -1 when unknown.
    int field_position(const std::string& type, const std::string& field) const;

    Forms format(const Def& d);

    // ---- numbers

    Numbers num(Range r, const Ctx& c);

    // "record.field" where the record runs over a table of records.
    Numbers record_field_numbers(const std::string& name, const std::string& field, Range at,
                                 const Ctx& c);

    Numbers number_value(const Def& d, const Ctx& c);

    // ---- where a name gets its value

    bool type_ish(int f, size_t i) const;

    // The declared type's name before a declarator: "Class", or
    // "Template<Arg>" with its first argument; a standard pointer or
    // container stands for what it holds.
    std::string type_before(int f, size_t at) const;
    // The same of the type's tokens [b, e).
    std::string type_from(int f, size_t b, size_t e) const;

    // The unmatched '(' before a token, when it opens a for statement's
    // head; none otherwise.
    size_t for_head(int f, size_t at, size_t floor) const;

    // The end of an expression from b: the first ';', ',', ')' or '}' at
    // its own level.
    size_t expression_end(int f, size_t b) const;

    // A definition of the name at token t, if one stands there.
    bool definition_at(int f, size_t t, const Ctx& scope, Def& d) const;

    // The formats a function writes into its parameter k.
    std::vector<Def> written_into(int g, int k) const;

    bool writes_argument(const std::string& function, int k) const;

    // Definitions of the name among tokens [b, e) of a file, skipping the
    // bodies of functions other than `keep`.
    void scan_range(const std::string& name, int f, size_t b, size_t e, int keep, const Ctx& scope,
                    bool assignments_only, std::vector<Def>& out,
                    bool outside_classes = false) const;

    bool nested_in(int inner, int outer) const;

    // Where a local declared at token t is seen: its for statement, or to
    // the end of its block.
    std::pair<size_t, size_t> declaration_scope(int f, size_t t, size_t floor) const;

    // The scope of the declaration of the name that the token sees inside
    // the function; none when the function declares no such name.
    std::pair<size_t, size_t> visible_declaration(const std::string& name, const Func& fn,
                                                  size_t at) const;

    // A variable's values: what is given to it, a buffer's writer only when
    // nothing else is.
    std::vector<Def> definitions(const std::string& name, int file, size_t at, const Ctx& c,
                                 const std::string& qualifier = {}) const;

    std::vector<Def> all_definitions(const std::string& name, int file, size_t at, const Ctx& c,
                                     const std::string& qualifier) const;

    // The class of the object before ". name(" or "-> name(": a local, a
    // parameter, a member or `this`; empty when it cannot be told.
    std::string type_of_receiver(int f, size_t b, size_t sep, const Ctx& c) const;

    // The type a declaration statement starting at `start` declares.
    std::string statement_type(int f, size_t start, size_t end) const;

    std::string declared_type(const std::string& name, int file, size_t at, const Ctx& c) const;

    // Every call of the function that can reach it with an object of class
    // `self` (when given), each with its arguments and where it is read.
    std::vector<CallSite> callers(int func, const std::string& self) const;
};

} // namespace control_names::detail
