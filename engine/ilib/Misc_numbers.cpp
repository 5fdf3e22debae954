// Misc: numbers to text, rounding, clamping and integer arithmetic.
#include "ilib/Misc.h"

#include "ilib/Misc_local.h"
#include "ilib/Text400.h"

#include <algorithm>
#include <cassert>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace misc_local;

namespace {

// Brings a double into int32_t, dropping the fraction. The range tests come first because
// converting an out-of-range double is undefined in C++.
int32_t saturate(double v)
{
    // NaN fails both comparisons below and would reach the cast, so it is caught here.
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return INT32_MAX;
    if (v <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Digits with "," before every group of three counted from the right.
std::string group_digits(const std::string& digits)
{
    std::string out;
    size_t n = digits.size();
    for (size_t i = 0; i < n; ++i) {
        // A comma goes in when a multiple of three digits is left. For "1234567" that is at i = 1
        // (6 left) and i = 4 (3 left), giving "1,234,567"; i > 0 stops "123" from becoming ",123".
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// Moves the text out of a std::string that dies with its function into that function's static
// buffer, so the returned pointer stays valid.
const char* keep(char* buffer, size_t size, const std::string& text)
{
    put_text(buffer, size, text.data(), text.size());
    return buffer;
}

} // namespace

// ---------------------------------------------------------------------------
// Numbers to text

const char* Misc::int_to_text(int32_t value, int style)
{
    static char buffer[32];
    bool negative = value < 0;
    // Negating in unsigned arithmetic also works for INT32_MIN, whose magnitude 2147483648 has no
    // int32_t form.
    uint32_t magnitude =
        negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    std::string digits = std::to_string(magnitude);
    if (style != 4)
        digits = group_digits(digits);
    bool parens = negative && style != 5 && style != 6;
    std::string out;
    if (parens)
        out += '(';
    else if (negative)
        out += '-';
    else if (style == 6)
        out += '+';
    if (style == 2)
        out += '$';
    out += digits;
    if (style == 3)
        out += '%';
    if (parens)
        out += ')';
    return keep(buffer, sizeof buffer, out);
}

// Splits the fixed text at the point and groups only the whole part. Amounts of 1000 or more in
// size lose their decimals without further rounding: 1234.56 gives "1,234", while -12.5 gives
// "(12.50)".
const char* Misc::money_to_text(double value, int style)
{
    // The largest double has 309 whole digits, or 411 characters with commas, which this size
    // still holds.
    static char buffer[512];
    bool negative = value < 0;
    // The fixed-point conversion to two decimals: rounded there, then the
    // decimals are shown or cut.
    char fixed[400];
    std::snprintf(fixed, sizeof fixed, "%.2f", std::fabs(value));
    const char* point = std::strchr(fixed, '.');
    std::string whole =
        point ? std::string(fixed, static_cast<size_t>(point - fixed)) : std::string(fixed);
    std::string decimals = point ? std::string(point + 1) : std::string();
    if (whole == "0")
        whole.clear();

    std::string out;
    if (negative)
        out += '(';
    if (style == 2)
        out += '$';
    out += whole.empty() ? std::string("0") : group_digits(whole);
    // Tests the unrounded value, so 999.999 still shows decimals: "1,000.00".
    if (value > -1000 && value < 1000) {
        out += '.';
        out += decimals.size() > 0 ? decimals[0] : '0';
        out += decimals.size() > 1 ? decimals[1] : '0';
    }
    if (style == 3)
        out += '%';
    if (negative)
        out += ')';
    return keep(buffer, sizeof buffer, out);
}

const char* Misc::int_text(int32_t value)
{
    // Room for "-2147483648", 11 characters, and its NUL.
    static char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%" PRId32, value);
    return buffer;
}

const char* Misc::guid_to_text(const Guid& g)
{
    static char buffer[40];
    std::snprintf(buffer, sizeof buffer,
                  "{%08" PRIX32 "-%04X-%04X-%02X%02X%02X%02X%02X%02X%02X%02X}", g.data1,
                  static_cast<unsigned>(g.data2), static_cast<unsigned>(g.data3),
                  static_cast<unsigned>(g.data4[0]), static_cast<unsigned>(g.data4[1]),
                  static_cast<unsigned>(g.data4[2]), static_cast<unsigned>(g.data4[3]),
                  static_cast<unsigned>(g.data4[4]), static_cast<unsigned>(g.data4[5]),
                  static_cast<unsigned>(g.data4[6]), static_cast<unsigned>(g.data4[7]));
    return buffer;
}

// Uses style 1, so 1234 gives "1,234." and -3 gives "(3).". The call also overwrites the buffer of
// int_to_text.
const char* Misc::ordinal_text(int32_t value)
{
    static Text400 text;
    text.assign(int_to_text(value, 1));
    text.append(".");
    return text.text;
}

const char* Misc::roman_text(int n)
{
    static const char* const numerals[10] = {"I",  "II",  "III",  "IV", "V",
                                             "VI", "VII", "VIII", "IX", "X"};
    static Text400 text;
    text.clear();
    // The check keeps n - 1 inside the table; numbers outside 1..10 give an empty text.
    if (n >= 1 && n <= 10)
        text.assign(numerals[n - 1]);
    return text.text;
}

// ---------------------------------------------------------------------------
// Rounding, clamping and integer arithmetic

int32_t Misc::round(double x)
{
    // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return saturate(std::round(x));
}

// Mode 1 rounds down, mode 2 up, and other modes to the nearest with an exact half going toward
// zero. With n = 2, 0.125 scales to 12.5 and gives 0.13 in mode 2, otherwise 0.12.
float Misc::round_to_decimals(float x, int n, int mode)
{
    double scale = std::pow(10.0, n);
    double whole = 0;
    double fraction = std::modf(static_cast<double>(x) * scale, &whole);
    if (mode == 1) {
        // modf cuts toward zero and gives the fraction the sign of x, so rounding down needs a
        // step only below zero: -12.5 splits into -12 and -0.5 and becomes -13.
        if (fraction < 0)
            whole -= 1;
    } else if (mode == 2) {
        if (fraction > 0)
            whole += 1;
    } else if (fraction > 0.5) {
        whole += 1;
    } else if (fraction < -0.5) {
        whole -= 1;
    }
    return static_cast<float>(whole / scale);
}

float Misc::round_cents(float x)
{
    return round_to_decimals(x, 2, 0);
}

double Misc::round_double(double x, int n)
{
    double scale = std::pow(10.0, n);
    // Halves go upward, not away from zero: with n = 0, 2.5 gives 3 but -2.5 gives -2.
    return std::floor(x * scale + 0.5) / scale;
}

int32_t Misc::clamp(int32_t v, int32_t lo, int32_t hi)
{
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

double Misc::clamp_double(double v, double lo, double hi)
{
    // NaN fails both tests and is returned unchanged.
    if (v < lo)
        return lo;
    if (v > hi)
        return hi;
    return v;
}

int32_t Misc::isqrt(int32_t n)
{
    return static_cast<int32_t>(isqrt64(n));
}

int32_t Misc::int_length(int32_t x, int32_t y)
{
    // In 64 bits, so long vectors do not wrap.
    int64_t sq = static_cast<int64_t>(x) * x + static_cast<int64_t>(y) * y;
    // The root can exceed int32_t: x = y = 2000000000 gives about 2828427124, which is capped at
    // INT32_MAX.
    return static_cast<int32_t>(std::min<int64_t>(isqrt64(sq), INT32_MAX));
}

int32_t Misc::int_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
    return static_cast<int32_t>(std::min<int64_t>(isqrt64(dx * dx + dy * dy), INT32_MAX));
}

// The larger of the two axis distances, so a diagonal step counts as one: from (0, 0) to (3, 7) is
// 7.
int32_t Misc::square_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int64_t dx = std::abs(static_cast<int64_t>(x1) - x2);
    int64_t dy = std::abs(static_cast<int64_t>(y1) - y2);
    return static_cast<int32_t>(std::max(dx, dy));
}

// The 64-bit product cannot overflow, but the quotient is narrowed unchecked, so it must fit
// int32_t. Division cuts toward zero: -7 * 1 / 2 gives -3.
int32_t Misc::mul_div(int32_t a, int32_t b, int32_t c)
{
    assert(c != 0);
    return static_cast<int32_t>(static_cast<int64_t>(a) * b / c);
}

uint32_t Misc::mul_div_unsigned(uint32_t a, uint32_t b, uint32_t c)
{
    assert(c != 0);
    return static_cast<uint32_t>(static_cast<uint64_t>(a) * b / c);
}

uint32_t Misc::mul_div_round(uint32_t a, uint32_t b, uint32_t c)
{
    assert(c != 0);
    uint64_t p = static_cast<uint64_t>(a) * b;
    uint64_t q = p / c, r = p % c;
    // Rounds up from half of c on. For c = 4 a remainder of 2 passes (1 < 2); for c = 5 it takes 3
    // (2 < 3).
    if ((c - 1) / 2 < r)
        ++q;
    return static_cast<uint32_t>(q);
}

// Rounds the magnitudes and puts the sign back afterwards, so halves go away from zero on both
// sides: 5 * 1 / 2 gives 3 and -5 * 1 / 2 gives -3.
int32_t Misc::mul_div_signed(int32_t a, int32_t b, int32_t c)
{
    auto mag = [](int32_t v) {
        return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    };
    uint32_t q = mul_div_round(mag(a), mag(b), mag(c));
    int negatives = (a < 0) + (b < 0) + (c < 0);
    return negatives % 2 ? static_cast<int32_t>(0u - q) : static_cast<int32_t>(q);
}

// Compares against a relative tolerance t. Taking the larger magnitude as the base e makes the
// order of a and b irrelevant: with t = 0.01, 100 and 99.5 match because 99.5 lies between 99 and
// 101.
bool Misc::nearly_equal(double a, double b, double t)
{
    double e = std::fabs(a) >= std::fabs(b) ? a : b;
    double g = std::fabs(a) >= std::fabs(b) ? b : a;
    if (e > 0)
        return g > (1 - t) * e && g < (1 + t) * e;
    if (e < 0)
        return g > (1 + t) * e && g < (1 - t) * e;
    return false;
}
