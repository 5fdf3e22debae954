#include "Misc.h"

#include "Text400.h"
#include "win32/Clock.h"
#include "win32/Dir.h"
#include "win32/Win32Types.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

constinit Misc misc;

namespace {

// Characters of src before its NUL, but never more than n.
int field_span(const char* src, int n)
{
    if (!src || n <= 0)
        return 0;
    const void* end = std::memchr(src, 0, static_cast<size_t>(n));
    return end ? static_cast<int>(static_cast<const char*>(end) - src) : n;
}

// Writes len characters of src and a NUL into dst, cut to dst_size.
void put_text(char* dst, size_t dst_size, const char* src, size_t len)
{
    if (!dst || dst_size == 0)
        return;
    if (len > dst_size - 1)
        len = dst_size - 1;
    std::memmove(dst, src, len);
    dst[len] = 0;
}

int32_t saturate(double v)
{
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
        if (i > 0 && (n - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

const char* keep(char* buffer, size_t size, const std::string& text)
{
    put_text(buffer, size, text.data(), text.size());
    return buffer;
}

int64_t isqrt64(int64_t n)
{
    if (n <= 0)
        return 0;
    int64_t r = static_cast<int64_t>(std::sqrt(static_cast<double>(n)));
    while (r > 0 && r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

constexpr int64_t isqrt_const(int64_t n)
{
    int64_t r = 0;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

struct SpiralStep
{
    int32_t x, y;
};

// Step e (from 1) of the square spiral. Ring k holds the steps
// (2k - 1)^2 + 1 .. (2k + 1)^2: from (-(k - 1), k) right to (k, k), down to
// (k, -k), left to (-k, -k) and up to (-k, k).
constexpr SpiralStep spiral_step(int64_t e, int64_t (*root)(int64_t))
{
    if (e <= 1)
        return {0, 0};
    int64_t k = (root(e - 1) + 1) / 2;
    int64_t i = e - (2 * k - 1) * (2 * k - 1) - 1;
    int64_t side = 2 * k;
    int64_t x = 0, y = 0;
    if (i < side) {
        x = -(k - 1) + i;
        y = k;
    } else if (i < 2 * side) {
        x = k;
        y = k - 1 - (i - side);
    } else if (i < 3 * side) {
        x = k - 1 - (i - 2 * side);
        y = -k;
    } else {
        x = -k;
        y = -k + 1 + (i - 3 * side);
    }
    return {static_cast<int32_t>(x), static_cast<int32_t>(y)};
}

struct SpiralTables
{
    int8_t x[Misc::spiral_table_size];
    int8_t y[Misc::spiral_table_size];
};

constexpr SpiralTables build_spiral()
{
    SpiralTables t{};
    for (int e = 1; e <= Misc::spiral_table_size; ++e) {
        SpiralStep s = spiral_step(e, isqrt_const);
        t.x[e - 1] = static_cast<int8_t>(s.x);
        t.y[e - 1] = static_cast<int8_t>(s.y);
    }
    return t;
}

// The first 900 steps, made once at compile time.
constexpr SpiralTables g_spiral = build_spiral();

} // namespace

// ---------------------------------------------------------------------------
// Fixed-width fields

char* Misc::field_copy_trim(const char* src, int n)
{
    int len = field_span(src, std::min(n, field_max));
    while (len > 0 && src[len - 1] == ' ')
        --len;
    put_text(scratch_, sizeof scratch_, src ? src : "", static_cast<size_t>(len));
    return scratch_;
}

void Misc::field_copy(char* dst, size_t dst_size, const char* src, int n)
{
    int len = field_span(src, n);
    while (len > 0 && src[len - 1] == ' ')
        --len;
    put_text(dst, dst_size, src ? src : "", static_cast<size_t>(len));
}

int32_t Misc::field_to_int(const char* src, int n)
{
    int len = field_span(src, std::min(n, field_max));
    put_text(scratch_, sizeof scratch_, src ? src : "", static_cast<size_t>(len));
    // As the 32-bit run time did: out-of-range values stop at the limits.
    long long v = std::strtoll(scratch_, nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

float Misc::field_to_float(const char* src, int n)
{
    int len = field_span(src, std::min(n, field_max));
    put_text(scratch_, sizeof scratch_, src ? src : "", static_cast<size_t>(len));
    return static_cast<float>(std::strtod(scratch_, nullptr));
}

namespace {
// The n characters from the 1-based position, cut at the text's end.
const char* field_at(const char* text, int position, int* n)
{
    if (!text) {
        *n = 0;
        return "";
    }
    size_t len = std::strlen(text);
    size_t start = position > 1 ? static_cast<size_t>(position - 1) : 0;
    if (start > len)
        start = len;
    size_t rest = len - start;
    if (*n < 0 || static_cast<size_t>(*n) > rest)
        *n = static_cast<int>(rest);
    return text + start;
}
} // namespace

int Misc::field_length(const char* text, int position, int n)
{
    const char* f = field_at(text, position, &n);
    int len = n;
    while (len > 0 && f[len - 1] == ' ')
        --len;
    return len;
}

int Misc::field_length_lead(const char* text, int position, int n)
{
    const char* f = field_at(text, position, &n);
    int lead = 0;
    while (lead < n && f[lead] == ' ')
        ++lead;
    return n - lead;
}

int Misc::mid(char* dst, size_t dst_size, const char* src, int position, int n)
{
    const char* f = field_at(src, position, &n);
    put_text(dst, dst_size, f, static_cast<size_t>(n));
    return 1;
}

int Misc::find_char(const char* text, char c, int position, int limit)
{
    if (!text)
        return 0;
    int len = static_cast<int>(std::strlen(text));
    int last = (limit < 0 || limit > len) ? len : limit;
    for (int i = std::max(position, 1); i <= last; ++i) {
        if (text[i - 1] == c)
            return i;
    }
    return 0;
}

int Misc::find_text(const char* text, const char* part, int position, int length)
{
    if (!text || !part)
        return 0;
    int len = static_cast<int>(std::strlen(text));
    int end = (length < 0 || length > len) ? len : length;
    int plen = static_cast<int>(std::strlen(part));
    for (int i = std::max(position, 1); i - 1 + plen <= end; ++i) {
        if (std::memcmp(text + i - 1, part, static_cast<size_t>(plen)) == 0)
            return i;
    }
    return 0;
}

void Misc::cut_at_word(char* dst, size_t dst_size, const char* src, int n)
{
    if (!dst || dst_size == 0)
        return;
    if (!src)
        src = "";
    if (n < 0)
        n = 0;
    if (static_cast<size_t>(n) > dst_size - 1)
        n = static_cast<int>(dst_size - 1);
    int len = field_span(src, n);
    put_text(dst, dst_size, src, static_cast<size_t>(len));
    // Only a word that really goes on past the cut is dropped.
    if (len == n && src[n] != 0 && src[n] != ' ') {
        char* blank = std::strrchr(dst, ' ');
        if (blank)
            *blank = 0;
    }
}

// ---------------------------------------------------------------------------
// Plain texts

char* Misc::trim_right(char* text)
{
    if (!text)
        return text;
    size_t len = std::strlen(text);
    while (len > 0 && text[len - 1] == ' ')
        --len;
    text[len] = 0;
    return text;
}

char* Misc::trim_left(char* text)
{
    if (!text)
        return text;
    size_t lead = 0;
    while (text[lead] == ' ')
        ++lead;
    if (lead)
        std::memmove(text, text + lead, std::strlen(text + lead) + 1);
    return text;
}

char* Misc::first_word(char* text)
{
    if (!text)
        return text;
    trim_left(text);
    if (char* blank = std::strchr(text, ' '))
        *blank = 0;
    return text;
}

void Misc::copy_trim_right(char* dst, size_t dst_size, const char* src)
{
    if (!src)
        src = "";
    size_t len = std::strlen(src);
    while (len > 0 && src[len - 1] == ' ')
        --len;
    put_text(dst, dst_size, src, len);
}

void Misc::copy_trim_left(char* dst, size_t dst_size, const char* src)
{
    if (!src)
        src = "";
    while (*src == ' ')
        ++src;
    put_text(dst, dst_size, src, std::strlen(src));
}

void Misc::copy_first_word(char* dst, size_t dst_size, const char* src)
{
    if (!src)
        src = "";
    while (*src == ' ')
        ++src;
    put_text(dst, dst_size, src, std::strcspn(src, " "));
}

void Misc::blanks(char* dst, size_t dst_size, int n)
{
    if (!dst || dst_size == 0)
        return;
    size_t len = n > 0 ? std::min(static_cast<size_t>(n), dst_size - 1) : 0;
    std::memset(dst, ' ', len);
    dst[len] = 0;
}

bool Misc::is_blank(const char* text, int n)
{
    if (!text)
        return true;
    if (n == 0) {
        for (; *text; ++text) {
            if (*text != ' ')
                return false;
        }
        return true;
    }
    for (int i = 0; i < n; ++i) {
        if (text[i] != ' ') // the end of the text is no blank
            return false;
    }
    return true;
}

void Misc::pad(char* text, size_t text_size, int width, char c)
{
    if (!text || text_size == 0)
        return;
    if (width < 0)
        width = 0;
    if (static_cast<size_t>(width) > text_size - 1)
        width = static_cast<int>(text_size - 1);
    // The text may fill its buffer without a NUL: look no further than the width.
    int start = field_span(text, width);
    if (c != 0) {
        if (const void* at = std::memchr(text, c, static_cast<size_t>(start)))
            start = static_cast<int>(static_cast<const char*>(at) - text);
    }
    for (int i = start; i < width; ++i)
        text[i] = ' ';
    text[width] = 0;
}

char Misc::upper_char(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char Misc::lower_char(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool Misc::is_name_char(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == ':' || c == '\\' || c == '_';
}

bool Misc::field_equals(const char* text, const char* key)
{
    if (!text || !key)
        return false;
    size_t n = std::strlen(key);
    if (std::strncmp(text, key, n) != 0)
        return false;
    return text[n] == 0 || text[n] == ' ';
}

bool Misc::text_equals(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

bool Misc::text_equals_nocase(const char* a, const char* b)
{
    if (!a || !b)
        return a == b;
    for (;; ++a, ++b) {
        if (lower_char(*a) != lower_char(*b))
            return false;
        if (!*a)
            return true;
    }
}

int32_t Misc::compare_nocase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        auto x = static_cast<unsigned char>(lower_char(*a));
        auto y = static_cast<unsigned char>(lower_char(*b));
        if (x != y || !x)
            return int32_t(x) - int32_t(y);
    }
}

int32_t Misc::text_hash(const char* text, int n)
{
    if (!text)
        return 0;
    int len = n < 0 ? static_cast<int>(std::strlen(text)) : field_span(text, n);
    uint32_t sum = 0; // wraps as the 32-bit sum did
    for (int i = 0; i < len; ++i) {
        int32_t c = static_cast<int8_t>(text[i]);
        sum += static_cast<uint32_t>(c) * (static_cast<uint32_t>(i) + sum + 1);
    }
    return static_cast<int32_t>(sum);
}

// ---------------------------------------------------------------------------
// Numbers to text

const char* Misc::int_to_text(int32_t value, int style)
{
    static char buffer[32];
    bool negative = value < 0;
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

const char* Misc::money_to_text(double value, int style)
{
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
    if (n >= 1 && n <= 10)
        text.assign(numerals[n - 1]);
    return text.text;
}

// ---------------------------------------------------------------------------
// Random numbers

uint32_t Misc::next_r()
{
    seed_ = seed_ * 22695477u + 1u;
    return (seed_ >> 16) & 0x7FFFu;
}

int32_t Misc::random(int32_t n)
{
    return static_cast<int32_t>((static_cast<uint32_t>(n) * next_r()) >> 15);
}

int32_t Misc::random15()
{
    return static_cast<int32_t>(next_r());
}

int32_t Misc::random_step()
{
    next_r();
    return static_cast<int32_t>(seed_);
}

float Misc::random_unit()
{
    return static_cast<float>(next_r()) * (1.0f / 32768.0f);
}

float Misc::random_unit_closed()
{
    return static_cast<float>(next_r()) / 32767.0f;
}

int32_t Misc::random_range(int32_t a, int32_t b)
{
    double r = static_cast<double>(next_r());
    double span = static_cast<double>(b) - static_cast<double>(a);
    return static_cast<int32_t>(static_cast<int64_t>(a) +
                                static_cast<int64_t>(r / 32767.0 * span + 0.5));
}

float Misc::random_frange(float a, float b)
{
    return a + static_cast<float>(next_r()) / 32767.0f * (b - a);
}

void Misc::randomize()
{
    seed_ = static_cast<uint32_t>(plat::calendar_time());
}

int32_t Misc::start_chance()
{
    chance_threshold_ = random(100) + 1;
    chance_sum_ = 0;
    return chance_threshold_;
}

bool Misc::add_chance(int32_t n)
{
    chance_sum_ += n;
    return chance_sum_ > chance_threshold_;
}

// ---------------------------------------------------------------------------
// Rounding, clamping and integer arithmetic

int32_t Misc::round(double x)
{
    return saturate(std::round(x));
}

float Misc::round_to_decimals(float x, int n, int mode)
{
    double scale = std::pow(10.0, n);
    double whole = 0;
    double fraction = std::modf(static_cast<double>(x) * scale, &whole);
    if (mode == 1) {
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
    return static_cast<int32_t>(std::min<int64_t>(isqrt64(sq), INT32_MAX));
}

int32_t Misc::int_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
    return static_cast<int32_t>(std::min<int64_t>(isqrt64(dx * dx + dy * dy), INT32_MAX));
}

int32_t Misc::square_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    int64_t dx = std::abs(static_cast<int64_t>(x1) - x2);
    int64_t dy = std::abs(static_cast<int64_t>(y1) - y2);
    return static_cast<int32_t>(std::max(dx, dy));
}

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
    if ((c - 1) / 2 < r)
        ++q;
    return static_cast<uint32_t>(q);
}

int32_t Misc::mul_div_signed(int32_t a, int32_t b, int32_t c)
{
    auto mag = [](int32_t v) {
        return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
    };
    uint32_t q = mul_div_round(mag(a), mag(b), mag(c));
    int negatives = (a < 0) + (b < 0) + (c < 0);
    return negatives % 2 ? static_cast<int32_t>(0u - q) : static_cast<int32_t>(q);
}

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

// ---------------------------------------------------------------------------
// Geometry and directions

void Misc::spiral_offset(int32_t n, int32_t w, int32_t h, int32_t* x, int32_t* y)
{
    int32_t d = static_cast<int16_t>(std::min(w, h) + 1);
    if (d < 1)
        d = 1; // no spiral to walk: every step is the centre
    int64_t period = static_cast<int64_t>(d) * d;
    int64_t e = (static_cast<int64_t>(n) - 1) % period;
    if (e < 0)
        e += period;
    e += 1;
    SpiralStep s;
    if (e <= spiral_table_size)
        s = {g_spiral.x[e - 1], g_spiral.y[e - 1]};
    else
        s = spiral_step(e, isqrt64);
    if (x)
        *x = s.x;
    if (y)
        *y = s.y;
}

int32_t Misc::rect_gap(const IntRect& a, const IntRect& b)
{
    int64_t v = 0, hgap = 0;
    if (b.bottom < a.top)
        v = static_cast<int64_t>(a.top) - b.bottom;
    else if (a.bottom < b.top)
        v = static_cast<int64_t>(b.top) - a.bottom;
    if (b.right < a.left)
        hgap = static_cast<int64_t>(a.left) - b.right;
    else if (a.right < b.left)
        hgap = static_cast<int64_t>(b.left) - a.right;
    return static_cast<int32_t>(std::min<int64_t>(std::max(v, hgap), INT32_MAX));
}

void Misc::angle_to_step(int32_t degrees, int32_t* x, int32_t* y)
{
    int32_t a = degrees % 360;
    if (a < 0)
        a += 360;
    int32_t sx = 0, sy = 0;
    if (a >= 45 && a <= 135)
        sx = 1;
    else if (a >= 186 && a <= 353)
        sx = -1;
    if (a >= 96 && a <= 264)
        sy = -1;
    else if (a < 85 || a > 273)
        sy = 1;
    if (x)
        *x = sx;
    if (y)
        *y = sy;
}

int32_t Misc::step_angle(int32_t y, int32_t x)
{
    // Rows y = -1, 0, 1; columns x = -1, 0, 1.
    static const int32_t angles[3][3] = {{225, 270, 315}, {180, 0, 0}, {135, 90, 45}};
    int sy = (y > 0) - (y < 0), sx = (x > 0) - (x < 0);
    return angles[sy + 1][sx + 1];
}

int32_t Misc::direction_gap(int32_t a, int32_t b)
{
    int32_t d = (a - b) % 8;
    if (d < 0)
        d += 8;
    return std::min(d, 8 - d);
}

// ---------------------------------------------------------------------------
// Files, time and memory

bool Misc::file_exists(const char* path)
{
    return plat::file_exists(path);
}

bool Misc::dir_exists(const char* path)
{
    if (!path || !*path)
        return false;
    std::string p(path);
    if (p.back() == '\\' || p.back() == '/')
        p.pop_back();
    if (p.empty())
        return false;
    plat::FindData data;
    plat::FindHandle h = plat::find_first_file(p.c_str(), &data);
    if (!h)
        return false;
    plat::find_close(h);
    return (data.attributes & plat::file_attribute_directory) != 0;
}

int32_t Misc::compare_file_times(const char* a, const char* b)
{
    plat::FileTime ta, tb;
    bool have_a = plat::file_last_write_time(a, &ta);
    bool have_b = plat::file_last_write_time(b, &tb);
    if (have_a && have_b)
        return plat::compare_file_time(ta, tb);
    if (have_a)
        return 2;
    if (have_b)
        return -2;
    return 0;
}

void Misc::file_name_part(char* dst, size_t dst_size, const char* path)
{
    if (!path)
        path = "";
    const char* name = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/')
            name = p + 1;
    }
    size_t len = std::min(std::strlen(name), static_cast<size_t>(plat::max_path));
    put_text(dst, dst_size, name, len);
}

void Misc::change_extension(char* dst, size_t dst_size, const char* name, const char* extension)
{
    if (!dst || dst_size == 0)
        return;
    if (!name)
        name = "";
    if (!extension)
        extension = "";
    const char* dot = std::strchr(name, '.');
    std::string out = dot ? std::string(name, dot + 1) : std::string();
    out += extension;
    put_text(dst, dst_size, out.data(), out.size());
}

uint64_t Misc::free_phys_memory()
{
    return plat::free_phys_memory();
}

uint32_t Misc::get_ticks()
{
    return plat::get_tick_count();
}

void Misc::wait(float seconds)
{
    if (!(seconds > 0))
        return;
    double ms = static_cast<double>(seconds) * 1000.0;
    uint32_t span = ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(ms);
    uint32_t start = plat::get_tick_count();
    while (plat::get_tick_count() - start < span)
        std::this_thread::yield();
}

void Misc::fill16(void* p, uint16_t value, int32_t n)
{
    auto* out = static_cast<unsigned char*>(p);
    for (int32_t i = 0; i < n; ++i)
        std::memcpy(out + 2 * static_cast<size_t>(i), &value, 2);
}

void Misc::fill_except(void* base, int byte, int32_t length, int count, const FillRange* ranges)
{
    if (!base || length <= 0)
        return;
    uintptr_t start = reinterpret_cast<uintptr_t>(base);
    uintptr_t end = start + static_cast<uintptr_t>(length);
    // Ranges cut to the area, lowest first: what lies between them is filled,
    // and nothing outside base .. base + length is ever written.
    std::vector<std::pair<uintptr_t, uintptr_t>> keep_out;
    for (int i = 0; i < count && ranges; ++i) {
        if (ranges[i].length <= 0)
            continue;
        uintptr_t a = reinterpret_cast<uintptr_t>(ranges[i].address);
        uintptr_t b = a + static_cast<uintptr_t>(ranges[i].length);
        a = std::max(a, start);
        b = std::min(b, end);
        if (a < b)
            keep_out.emplace_back(a, b);
    }
    std::sort(keep_out.begin(), keep_out.end());
    auto* bytes = static_cast<unsigned char*>(base);
    uintptr_t at = start;
    for (const auto& [a, b] : keep_out) {
        if (a > at)
            std::memset(bytes + (at - start), byte, a - at);
        at = std::max(at, b);
    }
    if (at < end)
        std::memset(bytes + (at - start), byte, end - at);
}

void Misc::set_bit(uint32_t* word, int i)
{
    if (word && i >= 0 && i < 32)
        *word |= 1u << i;
}

// ---------------------------------------------------------------------------
// Plain arrays

void Misc::array_remove(void* array, int32_t n, int32_t s, int32_t i)
{
    if (!array || i < 1 || i > n || s <= 0)
        return;
    auto* base = static_cast<unsigned char*>(array);
    size_t size = static_cast<size_t>(s);
    std::memmove(base + (i - 1) * size, base + i * size, (n - i) * size);
}

void* Misc::array_insert(void* array, int32_t n, int32_t s, int32_t i, const void* element)
{
    if (!array || i < 1 || i > n + 1 || s <= 0)
        return nullptr;
    auto* base = static_cast<unsigned char*>(array);
    size_t size = static_cast<size_t>(s);
    unsigned char* at = base + (i - 1) * size;
    if (i <= n)
        std::memmove(at + size, at, (n - i + 1) * size);
    if (element)
        std::memcpy(at, element, size);
    else
        std::memset(at, 0, size);
    return at;
}

int32_t Misc::binary_search(const void* key, const void* array, int32_t n, int32_t s,
                            CompareFn compare, int32_t* position)
{
    auto* base = static_cast<const unsigned char*>(array);
    auto cmp = [&](int32_t i) { return compare(key, base + (i - 1) * static_cast<size_t>(s)); };

    if (n < 1 || cmp(1) < 0) {
        if (position)
            *position = 1;
        return 0;
    }
    if (cmp(n) > 0) {
        if (position)
            *position = n + 1;
        return 0;
    }
    if (position) {
        int32_t lo = 1, hi = n;
        while (hi - lo > 1) {
            int32_t m = lo + (hi - lo) / 2;
            if (cmp(m) < 0)
                hi = m;
            else
                lo = m;
        }
        *position = cmp(hi) == 0 ? hi + 1 : lo + 1;
    }
    int32_t lo = 1, hi = n;
    while (hi - lo > 1) {
        int32_t m = lo + (hi - lo) / 2;
        if (cmp(m) <= 0)
            hi = m;
        else
            lo = m;
    }
    if (cmp(lo) == 0)
        return lo;
    if (cmp(hi) == 0)
        return hi;
    return 0;
}

int32_t Misc::equal_range(const void* key, const void* array, int32_t n, int32_t s,
                          CompareFn compare, int32_t* last)
{
    int32_t position = 0;
    int32_t first = binary_search(key, array, n, s, compare, &position);
    if (last)
        *last = first ? position - 1 : 0;
    return first;
}
