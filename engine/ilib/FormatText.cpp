/*
 * Builds formatted texts in two rings of static slots, one for results in the current code page
 * and one for plain ASCII numbers, and returns pointers into them. format_text_a takes a slot,
 * checks the format with has_places, and then either copies it or lets format_places fill the
 * numbered places. Numbers are first written as ASCII and then go through Out, which encodes the
 * characters and keeps them inside the slot. A returned pointer holds its text until
 * format_ring_size further slots have been taken from the same ring.
 */
#include "ilib/FormatText.h"

#include "ilib/CodePage.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Room for 512 characters of two bytes and a 16-bit terminator.
constexpr int32_t result_bytes = 2 * format_result_chars + 2;
constexpr int32_t number_bytes = number_text_chars + 1;

char g_results[format_ring_size][result_bytes];
int32_t g_result_next = 0;
char g_numbers[format_ring_size][number_bytes];
int32_t g_number_next = 0;

char* next_result()
{
    char* slot = g_results[g_result_next];
    g_result_next = (g_result_next + 1) % format_ring_size;
    return slot;
}

// A bounded ASCII text being built.
struct Ascii
{
    char* p;
    char* end; // one before the last byte, kept for the terminator

    void add(char c)
    {
        // Characters that do not fit are dropped, and p stops at end, so finish has room for its
        // zero.
        if (p < end)
            *p++ = c;
    }
    void add(const char* s)
    {
        while (*s)
            add(*s++);
    }
    void finish() { *p = 0; }
};

// Digits grouped by three from the right.
void add_grouped(Ascii& out, const char* digits, size_t n, bool group)
{
    for (size_t i = 0; i < n; ++i) {
        // n - i is the number of digits still to come: for 1234567 it is 6 before the 2 and 3
        // before the 5, which gives 1,234,567.
        if (group && i > 0 && (n - i) % 3 == 0)
            out.add(',');
        out.add(digits[i]);
    }
}

// Style 2 puts "$" in front, 3 puts "%" behind, 4 leaves out the commas. Negative values stand in
// parentheses: -1234 in style 2 gives ($1,234).
void write_int(char* dst, int32_t value, int32_t style)
{
    Ascii out{dst, dst + number_text_chars};
    bool negative = value < 0;
    // Widened before the minus, since the smallest int32_t has no positive counterpart in 32 bits.
    int64_t magnitude = negative ? -static_cast<int64_t>(value) : value;
    char digits[24];
    int n = std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(magnitude));
    if (negative)
        out.add('(');
    if (style == 2)
        out.add('$');
    add_grouped(out, digits, static_cast<size_t>(n), style != 4);
    if (style == 3)
        out.add('%');
    if (negative)
        out.add(')');
    out.finish();
}

void write_amount(char* dst, double value, int32_t style)
{
    // Infinities and NaN have no digits to group; they come out as 0.00.
    if (!std::isfinite(value))
        value = 0;
    Ascii out{dst, dst + number_text_chars};
    bool negative = value < 0;
    // The largest double has 309 integer digits.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.2f", std::fabs(value));
    const char* point = std::strchr(digits, '.');
    size_t whole = point ? static_cast<size_t>(point - digits) : std::strlen(digits);
    if (negative)
        out.add('(');
    if (style == 2)
        out.add('$');
    if (whole == 0)
        out.add('0');
    else
        add_grouped(out, digits, whole, true);
    // Decimals appear only below 1000 in magnitude and are otherwise cut, not rounded: 12.5 gives
    // 12.50, but 1999.99 gives 1,999.
    if (point && value > -1000 && value < 1000) {
        out.add('.');
        out.add(point + 1);
    }
    if (style == 3)
        out.add('%');
    if (negative)
        out.add(')');
    out.finish();
}

void write_roman(char* dst, int32_t value)
{
    static const char* const units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    static const char* const tens[] = {"", "X", "XX", "XXX", "XL", "L", "LX", "LXX", "LXXX", "XC"};
    static const char* const hundreds[] = {"",  "C",  "CC",  "CCC",  "CD",
                                           "D", "DC", "DCC", "DCCC", "CM"};
    static const char* const thousands[] = {"", "M", "MM", "MMM"};
    Ascii out{dst, dst + number_text_chars};
    // The range keeps the table indexes valid; outside it the text is empty. 1994 is joined from
    // M, CM, XC and IV.
    if (value > 0 && value < 4000) {
        out.add(thousands[value / 1000]);
        out.add(hundreds[value / 100 % 10]);
        out.add(tens[value / 10 % 10]);
        out.add(units[value % 10]);
    }
    out.finish();
}

// The result being written, character by character through the code page;
// what does not fit is dropped.
struct Out
{
    const CodePageOps& ops;
    char* p;
    char* limit;
    bool full = false;

    Out(char* slot)
        : ops(code_page.ops), p(slot), limit(slot + format_result_chars * code_page.char_width)
    {}

    void put(uint32_t c)
    {
        if (full)
            return;
        if (p + code_page.put_size(c) > limit) {
            // Stays set, so a narrow character cannot slip in after a wide one was refused and
            // leave a gap in the text.
            full = true;
            return;
        }
        p = ops.put(p, c);
    }
    void ascii(const char* s)
    {
        for (; *s; ++s)
            put(static_cast<uint8_t>(*s));
    }
    void text(const char* s)
    {
        char* q = const_cast<char*>(s);
        for (uint32_t c; !full && (c = ops.current(q)) != 0; q = ops.advance(q))
            put(c);
    }
    // The slot keeps room for the terminator behind the limit.
    void finish() { ops.put(p, 0); }
};

inline bool is_digit(uint32_t c)
{
    return c >= '0' && c <= '9';
}

inline bool is_choice(uint32_t c)
{
    return c == '?' || c == 'p' || c == 'q' || c == 'j';
}

// Digits as one number, saturating so that over-long numbers stay numbers.
int32_t read_number(const CodePageOps& ops, char*& p)
{
    int32_t v = 0;
    // Above 100000 the value stops growing but digits are still passed over: 1234567 reads as
    // 123456, far outside the argument numbers 1 to 9.
    for (uint32_t c; is_digit(c = ops.current(p)); p = ops.advance(p))
        v = v > 100000 ? v : v * 10 + static_cast<int32_t>(c - '0');
    return v;
}

// The position of the next '}', or null.
char* find_close(const CodePageOps& ops, char* p)
{
    for (uint32_t c; (c = ops.current(p)) != 0; p = ops.advance(p))
        if (c == '}')
            return p;
    return nullptr;
}

// True when the text holds a place with an argument number or a "%%";
// otherwise it is copied with only the backslash rule.
bool has_places(const CodePageOps& ops, char* p)
{
    for (;;) {
        uint32_t c = ops.current(p);
        if (!c)
            return false;
        p = ops.advance(p);
        if (c != '%')
            continue;
        c = ops.current(p);
        if (c == '%')
            return true;
        if (!is_digit(c))
            continue;
        read_number(ops, p);
        c = ops.current(p);
        if (c == ',') {
            p = ops.advance(p);
            read_number(ops, p);
            c = ops.current(p);
        }
        // A number at the very end has no code letter, so "%5" alone is copied as it stands.
        if (!c)
            return false;
        return true;
    }
}

void copy_plain(Out& out, char* p)
{
    const CodePageOps& ops = out.ops;
    for (uint32_t c; (c = ops.current(p)) != 0;) {
        p = ops.advance(p);
        // A backslash before another character is kept, and that character is handled on the next
        // turn.
        if (c == '\\' && ops.current(p) == 'n') {
            out.put(10);
            p = ops.advance(p);
        } else {
            out.put(c);
        }
    }
}

// Which alternative a choice code picks for v (0-based); count is the number
// of alternatives in the braces.
int32_t choose(uint32_t code, int32_t v, int32_t count)
{
    // For 7 with three alternatives, 'p' gives 1, and 'q' and 'j' give 2. For 0, 'p' and 'q' give
    // 0, '?' gives 1 and 'j' falls to the last. A pick beyond the alternatives present writes
    // nothing.
    switch (code) {
    case '?':
        return v != 0 ? 0 : 1;
    case 'p':
        return (v == 0 || v == 1) ? 0 : 1;
    case 'q':
        return v == 0 ? 0 : (v == 1 ? 1 : 2);
    default:
        return (v >= 1 && v <= count) ? v - 1 : count - 1;
    }
}

// p is just after the code letter. Returns where formatting goes on.
char* emit_choice(Out& out, char* p, uint32_t code, const FmtArg* arg, bool in_range)
{
    const CodePageOps& ops = out.ops;
    // An argument number outside 1 to 9 drops the braces with their content; without a closing
    // brace, formatting goes on right after the code letter.
    if (!in_range) {
        char* close = find_close(ops, p);
        return close ? ops.advance(close) : p;
    }
    if (ops.current(p) != '{')
        return p;
    p = ops.advance(p);
    // No alternative has this index, so a missing or non-numeric argument writes nothing while the
    // braces are still passed over.
    int32_t pick = -1;
    if (arg && arg->kind == FmtArg::number) {
        int32_t count = 1;
        for (char* q = p; ops.current(q) != 0 && ops.current(q) != '}'; q = ops.advance(q))
            if (ops.current(q) == '|')
                ++count;
        pick = choose(code, arg->i, count);
    }
    int32_t k = 0;
    uint32_t c;
    // "%1p{file|files}" with 3 picks index 1 and writes "files". Alternatives are copied as they
    // stand; places and backslashes inside them are not interpreted.
    for (; (c = ops.current(p)) != 0 && c != '}'; p = ops.advance(p)) {
        if (c == '|')
            ++k;
        else if (k == pick)
            out.put(c);
    }
    return c == '}' ? ops.advance(p) : p;
}

void emit_value(Out& out, uint32_t code, const FmtArg* arg, int32_t style)
{
    // A missing argument, like one whose kind does not fit the code, writes nothing; the kind is
    // tested before the matching member is read.
    if (!arg)
        return;
    char number[number_bytes];
    switch (code) {
    case 'd':
    case 'z':
        // 'z' differs from 'd' in leaving zero blank.
        if (arg->kind != FmtArg::number || (code == 'z' && arg->i == 0))
            return;
        write_int(number, arg->i, style);
        out.ascii(number);
        return;
    case 'f':
        if (arg->kind != FmtArg::real)
            return;
        write_amount(number, arg->r, style);
        out.ascii(number);
        return;
    case 'r':
        if (arg->kind != FmtArg::number)
            return;
        write_roman(number, arg->i);
        out.ascii(number);
        return;
    case 's':
        if (arg->kind == FmtArg::text && arg->s)
            out.text(arg->s);
        return;
    default:
        return;
    }
}

void format_places(Out& out, char* p, FmtArgs args)
{
    const CodePageOps& ops = out.ops;
    for (;;) {
        uint32_t c = ops.current(p);
        if (!c)
            return;
        if (c == '\\') {
            p = ops.advance(p);
            if (ops.current(p) == 'n') {
                out.put(10);
                p = ops.advance(p);
            } else {
                // The next character is not consumed, so a "%" after the backslash still starts a
                // place.
                out.put('\\');
            }
            continue;
        }
        if (c != '%') {
            out.put(c);
            p = ops.advance(p);
            continue;
        }
        p = ops.advance(p);
        c = ops.current(p);
        if (!c)
            return;
        if (c == '%') {
            out.put('%');
            p = ops.advance(p);
            continue;
        }
        if (!is_digit(c)) {
            out.put('%'); // the character after it is handled as usual
            continue;
        }
        int32_t n = read_number(ops, p);
        // 0 stands for no style and is passed on as 1, so "%1,0d" and "%1d" come out alike, while
        // "%1,2d" turns 1234 into $1,234.
        int32_t style = 0;
        c = ops.current(p);
        if (c == ',') {
            p = ops.advance(p);
            style = read_number(ops, p);
            c = ops.current(p);
        }
        if (!c)
            return;
        p = ops.advance(p);
        bool in_range = n >= 1 && n <= 9;
        // Places count from 1. A number up to 9 but past args.count gives null, and the place
        // comes out empty.
        const FmtArg* arg = (in_range && n <= args.count) ? &args.items[n - 1] : nullptr;
        if (is_choice(c))
            p = emit_choice(out, p, c, arg, in_range);
        else
            emit_value(out, c, arg, style == 0 ? 1 : style);
    }
}

} // namespace

const char* format_text_a(const char* format, FmtArgs args)
{
    // The slot is taken before the arguments are read. A text argument may point to an earlier
    // result, except in the oldest slot, which this call reuses.
    Out out(next_result());
    char* start = out.p;
    if (format) {
        char* p = const_cast<char*>(format);
        if (has_places(out.ops, p))
            format_places(out, p, args);
        else
            copy_plain(out, p);
    }
    out.finish();
    return start;
}

const char* format_text_b(const char* format, const FmtArg (&cells)[9])
{
    // The count is fixed at nine, so what a cell holds decides whether its place is filled.
    return format_text_a(format, FmtArgs{cells, 9});
}

char* text_ring_slot(const char* source)
{
    Out out(next_result());
    char* start = out.p;
    // Copied without places or the backslash rule, and cut when Out is full; a null source gives
    // an empty string.
    if (source)
        out.text(source);
    out.finish();
    return start;
}

char* number_ring_slot()
{
    // Not cleared: the caller must write the text, at most number_text_chars characters, and its
    // terminator.
    char* slot = g_numbers[g_number_next];
    g_number_next = (g_number_next + 1) % format_ring_size;
    return slot;
}

const char* format_int_text(int32_t value, int32_t style)
{
    // Taken from the number ring, so preparing numbers does not use up slots that hold
    // format_text_a results.
    char* slot = number_ring_slot();
    write_int(slot, value, style);
    return slot;
}

const char* format_amount_text(double value, int32_t style)
{
    // The text stays ASCII, one byte per character, whatever the width of the code page; numbers
    // in a format are encoded again by Out.
    char* slot = number_ring_slot();
    write_amount(slot, value, style);
    return slot;
}

const char* format_roman_text(int32_t value)
{
    char* slot = number_ring_slot();
    write_roman(slot, value);
    return slot;
}
