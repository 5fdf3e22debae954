// The positional formatter for every sentence the game shows. A place names
// its argument by number (%1 to %9), so a translation may reorder them:
//   %Nd %Nz  integer (z: nothing for 0)     %Nf  real as an amount
//   %Ns      text                           %Nr  integer in Roman numerals
//   %N?{A|B} A unless 0    %Np{A|B} A for 0 and 1    %Nq{A|B|C} 0, 1, more
//   %Nj{A1|...|Ak}  the N-th, or the last    %%  '%'    \n  a newline
// A style may follow N: %1,2d (2 "$", 3 "%", 4 no grouping, else 1).
//
// Format texts come from data files, so the arguments are a typed list, not
// C varargs: a place whose argument is missing or of another kind than its
// code asks for is left empty. Results live in a ring of 8 texts and hold
// at most 512 characters (512 units in mode 2); number texts live in a ring
// of 8 texts of 31 characters. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

struct FmtArg
{
    enum Kind : uint8_t
    {
        none,
        number,
        real,
        text
    };

    Kind kind = none;
    int32_t i = 0;
    double r = 0;
    const char* s = nullptr;

    constexpr FmtArg() = default;
    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) constexpr FmtArg(T v)
        : kind(number), i(static_cast<int32_t>(v))
    {}
    template <class T>
    requires std::is_floating_point_v<T>
    constexpr FmtArg(T v) : kind(real), r(static_cast<double>(v)) {}
    constexpr FmtArg(const char* t) : kind(text), s(t) {}
    constexpr FmtArg(std::nullptr_t) : kind(text) {}
};

// Argument N is items[N - 1].
struct FmtArgs
{
    const FmtArg* items = nullptr;
    int32_t count = 0;
};

constexpr int32_t format_result_chars = 512;
constexpr int32_t format_ring_size = 8;
constexpr int32_t number_text_chars = 31;

// The formatted text, in the next text of the result ring; never fails.
const char* format_text_a(const char* format, FmtArgs args);

template <class... A> const char* format_text(const char* format, const A&... args)
{
    if constexpr (sizeof...(A) == 0) {
        return format_text_a(format, FmtArgs{});
    } else {
        const FmtArg list[] = {FmtArg(args)...};
        return format_text_a(format, FmtArgs{list, static_cast<int32_t>(sizeof...(A))});
    }
}

// Nine cells, argument N in cell N - 1 (a real cell may hold a float).
const char* format_text_b(const char* format, const FmtArg (&cells)[9]);

// The next text of the result ring, holding at most 512 characters of
// source when one is given.
char* text_ring_slot(const char* source = nullptr);
// The next text of the number ring (32 bytes).
char* number_ring_slot();

// Decimal digits of the absolute value, grouped by three with "," unless
// style 4; "(" and ")" around a negative number; "$" in front for style 2,
// "%" behind for style 3; other styles as style 1.
const char* format_int_text(int32_t value, int32_t style);
// Rounded to two decimals, shown only strictly between -1000 and 1000;
// otherwise as format_int_text.
const char* format_amount_text(double value, int32_t style);
// Roman numerals of 1 to 3999; empty for anything else.
const char* format_roman_text(int32_t value);
