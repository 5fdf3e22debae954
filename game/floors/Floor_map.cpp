// A floor in the minimap's picture: one 32-bit pixel per cell, grid row 0
// at the picture's bottom, by the first rule a cell meets; and the dots of
// the cells with units on them.
//
// The minimap draws a whole floor whenever its cells change and the dots
// every frame, so both passes run as wide as the processor allows. The
// vector passes gather from each cell's bytes one word whose highest set
// bit tells the first rule that holds:
//   bits 24, 25 and 27, 28   lift door and door marks
//   bits 16 and 18 .. 23     a wall kind (by a lookup), area and room walls
//   bits 11, 12              items blocking the cell
//   bits 9 and 8             a pool basin, another pool state (by a lookup)
//   bits 1, 2                a pathway state of 2 and above
// and a cell whose word is 0 keeps its pixel. Cells are read in memory
// order; which picture row a grid row goes to is all the order shows.
#include "floors/Floor.h"

#include <algorithm>
#include <array>
#include <cstddef>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define TAVRIN_MAP_X86 1
#include <immintrin.h>
#endif

namespace {

constexpr uint32_t door_colour = 0xFF0000FFu;
constexpr uint32_t wall_colour = 0xFF808080u;
constexpr uint32_t item_colour = 0xFF0000FFu;
constexpr uint32_t basin_colour = 0xFF00FFFFu;
constexpr uint32_t pool_colour = 0xFF008000u;
constexpr uint32_t path_colour = 0xFF000080u;
constexpr uint32_t unit_colour = 0xFFFF0000u;

constexpr size_t cell_bytes = sizeof(FloorGridCell);

bool has(const FloorGridCell& c, FloorGridCell::Field f)
{
    return (c.b[f.byte] & f.mask()) != 0;
}

// The rules in their order.
uint32_t cell_colour(const FloorGridCell& c, uint32_t pixel)
{
    if (has(c, FloorGridCell::door) || has(c, FloorGridCell::lift_door))
        return door_colour;
    if (c.is_wall() || c.is_window())
        return wall_colour;
    if (has(c, FloorGridCell::item_block))
        return item_colour;
    const uint8_t pool = c.get(FloorGridCell::pool);
    if (pool == FloorGridCell::pool_basin)
        return basin_colour;
    if (pool > FloorGridCell::pool_basin)
        return pool_colour;
    if (c.get(FloorGridCell::path) > 1)
        return path_colour;
    return pixel;
}

uint32_t dot_colour(const FloorGridCell& c, uint32_t pixel)
{
    return has(c, FloorGridCell::units) ? unit_colour : pixel;
}

// The grid and the picture of a pass: grid row y goes to picture row
// (height - 1 - y).
struct Picture
{
    const FloorGridCell* cells;
    int32_t width, height;
    uint32_t* pixels;
    int32_t pitch;

    uint32_t* out(int32_t y) const
    {
        return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                           static_cast<ptrdiff_t>(height - 1 - y) * pitch);
    }
    // Row y for a vector pass: its bytes, its pixels and the cells that
    // blocks of that many cells take whole, each reading reach bytes from
    // its first cell, all inside the grid.
    struct Row
    {
        const uint8_t* bytes;
        uint32_t* out;
        int32_t whole;
        const uint8_t* at(int32_t x) const { return bytes + cell_bytes * static_cast<size_t>(x); }
    };
    Row row(int32_t y, int32_t block, size_t reach) const
    {
        const auto* end =
            reinterpret_cast<const uint8_t*>(cells + static_cast<ptrdiff_t>(width) * height);
        Row r{reinterpret_cast<const uint8_t*>(cells + static_cast<ptrdiff_t>(y) * width), out(y),
              width - width % block};
        while (r.whole > 0 && end - r.at(r.whole - block) < static_cast<ptrdiff_t>(reach))
            r.whole -= block;
        return r;
    }
    // Cells x .. width - 1 of row y one at a time.
    void finish(int32_t y, int32_t x, uint32_t (*fn)(const FloorGridCell&, uint32_t)) const
    {
        const FloorGridCell* c = cells + static_cast<ptrdiff_t>(y) * width;
        uint32_t* o = out(y);
        for (; x < width; ++x)
            o[x] = fn(c[x], o[x]);
    }
};

using Pass = void (*)(Picture p);

void map_plain(Picture p)
{
    for (int32_t y = 0; y < p.height; ++y)
        p.finish(y, 0, &cell_colour);
}

void dots_plain(Picture p)
{
    for (int32_t y = 0; y < p.height; ++y)
        p.finish(y, 0, &dot_colour);
}

#ifdef TAVRIN_MAP_X86

// The colour of the word's highest set bit by its leading zeros.
alignas(64) constexpr std::array<uint32_t, 32> colour_by_zeros = [] {
    std::array<uint32_t, 32> t{};
    for (int32_t zeros = 0; zeros < 32; ++zeros) {
        const int32_t bit = 31 - zeros;
        t[static_cast<size_t>(zeros)] = bit >= 24   ? door_colour
                                        : bit >= 16 ? wall_colour
                                        : bit >= 11 ? item_colour
                                        : bit == 9  ? basin_colour
                                        : bit == 8  ? pool_colour
                                                    : path_colour;
    }
    return t;
}();

// The word's bytes from the cell's: b6 b1 b1 b2 under word_mask_a and
// b3 b3 under word_mask_b; b0 (the kind) and b5 (the pool state) go to the
// lookups.
constexpr std::array<uint8_t, 4> word_bytes_a = {6, 1, 1, 2};
constexpr std::array<uint8_t, 4> word_bytes_b = {0, 5, 3, 3};
constexpr uint32_t word_mask_a = 0x18E01806u;
constexpr uint32_t word_mask_b = 0x031C0000u;
// Wall kinds 1 and 4..11 shifted left by the kind reach bit 16.
constexpr uint32_t wall_kinds_at_16 = 0x9FE0u;
constexpr uint32_t wall_kind_bit = 0x10000u;
// Pool state (b5 >> 4 with the spare bit above it) to the basin and pool
// bits of byte 1; the shuffles look each 16-byte lane up in its own copy.
alignas(64) constexpr std::array<int8_t, 64> pool_bits = [] {
    std::array<int8_t, 64> t{};
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = (i & 7) == 2 ? 2 : (i & 7) > 2 ? 1 : 0;
    return t;
}();
constexpr uint32_t pool_bits_mask = 0x300u;
// The thresholds of the word's bit groups, from the path's up.
constexpr std::array<uint32_t, 6> group_starts = {0x2u,   0x100u,   0x200u,
                                                  0x800u, 0x10000u, 0x1000000u};

// Byte indexes for 16 cells of 7 bytes: cell c's bytes picked into bytes 4c .. 4c + 3.
constexpr std::array<uint8_t, 64> pick16(const std::array<uint8_t, 4>& bytes)
{
    std::array<uint8_t, 64> p{};
    for (size_t c = 0; c < 16; ++c)
        for (size_t k = 0; k < 4; ++k)
            p[4 * c + k] = static_cast<uint8_t>(cell_bytes * c + bytes[k]);
    return p;
}
alignas(64) constexpr std::array<uint8_t, 64> pick_a16 = pick16(word_bytes_a);
alignas(64) constexpr std::array<uint8_t, 64> pick_b16 = pick16(word_bytes_b);
alignas(64) constexpr std::array<uint8_t, 64> pick_units16 = pick16({4, 4, 4, 4});

// Shuffles for two 16-byte loads of two cells each (cells 0, 1 at bytes 0
// and 7), the first into dwords 0 and 1, the second into 2 and 3, in both
// halves; -1 writes 0.
constexpr std::array<int8_t, 32> pick_pairs(const std::array<uint8_t, 4>& bytes, bool second,
                                            int32_t used = 4)
{
    std::array<int8_t, 32> p{};
    for (size_t half = 0; half < 2; ++half)
        for (size_t d = 0; d < 4; ++d)
            for (size_t k = 0; k < 4; ++k) {
                const bool mine = second ? d >= 2 : d < 2;
                p[16 * half + 4 * d + k] =
                    mine && static_cast<int32_t>(k) < used
                        ? static_cast<int8_t>(cell_bytes * (d % 2) + bytes[k])
                        : int8_t{-1};
            }
    return p;
}
alignas(32) constexpr std::array<int8_t, 32> pick_a8_first = pick_pairs(word_bytes_a, false);
alignas(32) constexpr std::array<int8_t, 32> pick_a8_second = pick_pairs(word_bytes_a, true);
alignas(32) constexpr std::array<int8_t, 32> pick_b8_first = pick_pairs(word_bytes_b, false);
alignas(32) constexpr std::array<int8_t, 32> pick_b8_second = pick_pairs(word_bytes_b, true);
alignas(32) constexpr std::array<int8_t, 32> pick_units8_first = pick_pairs({4, 0, 0, 0}, false, 1);
alignas(32) constexpr std::array<int8_t, 32> pick_units8_second = pick_pairs({4, 0, 0, 0}, true, 1);
alignas(32) constexpr std::array<uint32_t, 8> colours8 = {
    0, path_colour, pool_colour, basin_colour, item_colour, wall_colour, door_colour, 0};

#define TAVRIN_AVX512 __attribute__((target("avx512f,avx512bw,avx512vbmi,avx512cd")))
#define TAVRIN_AVX2 __attribute__((target("avx2")))

// 16 cells (112 bytes) from two 64-byte loads.
constexpr size_t reach16 = 128;

TAVRIN_AVX512 __m512i words16(const uint8_t* p, __m512i pick_a, __m512i pick_b)
{
    const __m512i lo = _mm512_loadu_si512(p);
    const __m512i hi = _mm512_loadu_si512(p + 64);
    const __m512i a = _mm512_permutex2var_epi8(lo, pick_a, hi);
    const __m512i b = _mm512_permutex2var_epi8(lo, pick_b, hi);
    // (a & mask a) | (b & mask b), then the wall kind and the pool bits.
    __m512i w = _mm512_ternarylogic_epi32(a, _mm512_and_si512(b, _mm512_set1_epi32(word_mask_b)),
                                          _mm512_set1_epi32(word_mask_a), 0xEC);
    const __m512i kind = _mm512_and_si512(b, _mm512_set1_epi32(0xFF));
    // The zero-masked shift: GCC 12 warns on the plain one's undefined source.
    w = _mm512_ternarylogic_epi32(
        w, _mm512_maskz_sllv_epi32(0xFFFF, _mm512_set1_epi32(wall_kinds_at_16), kind),
        _mm512_set1_epi32(wall_kind_bit), 0xF8);
    const __m512i pool_lut = _mm512_load_si512(pool_bits.data());
    const __m512i pool = _mm512_shuffle_epi8(pool_lut, _mm512_srli_epi16(b, 4));
    return _mm512_ternarylogic_epi32(w, pool, _mm512_set1_epi32(pool_bits_mask), 0xF8);
}

TAVRIN_AVX512 void map_avx512(Picture p)
{
    const __m512i pick_a = _mm512_load_si512(pick_a16.data());
    const __m512i pick_b = _mm512_load_si512(pick_b16.data());
    const __m512i colours_lo = _mm512_load_si512(colour_by_zeros.data());
    const __m512i colours_hi = _mm512_load_si512(colour_by_zeros.data() + 16);
    for (int32_t y = 0; y < p.height; ++y) {
        const Picture::Row r = p.row(y, 16, reach16);
        for (int32_t x = 0; x < r.whole; x += 16) {
            const __m512i w = words16(r.at(x), pick_a, pick_b);
            // A masked store of no pixel still costs: open floor skips it.
            if (const __mmask16 k = _mm512_test_epi32_mask(w, w))
                _mm512_mask_storeu_epi32(
                    r.out + x, k,
                    _mm512_permutex2var_epi32(colours_lo, _mm512_lzcnt_epi32(w), colours_hi));
        }
        p.finish(y, r.whole, &cell_colour);
    }
}

TAVRIN_AVX512 void dots_avx512(Picture p)
{
    const __m512i pick = _mm512_load_si512(pick_units16.data());
    const __m512i units = _mm512_set1_epi32(FloorGridCell::units.mask());
    const __m512i dot = _mm512_set1_epi32(static_cast<int32_t>(unit_colour));
    for (int32_t y = 0; y < p.height; ++y) {
        const Picture::Row r = p.row(y, 16, reach16);
        for (int32_t x = 0; x < r.whole; x += 16) {
            const uint8_t* at = r.at(x);
            const __m512i b4 =
                _mm512_permutex2var_epi8(_mm512_loadu_si512(at), pick, _mm512_loadu_si512(at + 64));
            // Most blocks have no units.
            if (const __mmask16 k = _mm512_test_epi32_mask(b4, units))
                _mm512_mask_storeu_epi32(r.out + x, k, dot);
        }
        p.finish(y, r.whole, &dot_colour);
    }
}

// 8 cells: two cells a 16-byte load at 0, 14, 28 and 42.
constexpr size_t reach8 = 58;

TAVRIN_AVX2 __m256i pair_loads(const uint8_t* p, size_t first, size_t second)
{
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + first))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + second)), 1);
}

TAVRIN_AVX2 __m256i pick8(__m256i first, __m256i second, const std::array<int8_t, 32>& pick_first,
                          const std::array<int8_t, 32>& pick_second)
{
    return _mm256_or_si256(
        _mm256_shuffle_epi8(first,
                            _mm256_load_si256(reinterpret_cast<const __m256i*>(pick_first.data()))),
        _mm256_shuffle_epi8(
            second, _mm256_load_si256(reinterpret_cast<const __m256i*>(pick_second.data()))));
}

TAVRIN_AVX2 void map_avx2(Picture p)
{
    const __m256i mask_a = _mm256_set1_epi32(word_mask_a);
    const __m256i mask_b = _mm256_set1_epi32(word_mask_b);
    const __m256i kinds = _mm256_set1_epi32(wall_kinds_at_16);
    const __m256i kind_bit = _mm256_set1_epi32(wall_kind_bit);
    const __m256i byte = _mm256_set1_epi32(0xFF);
    const __m256i pool_lut = _mm256_load_si256(reinterpret_cast<const __m256i*>(pool_bits.data()));
    const __m256i pool_mask = _mm256_set1_epi32(pool_bits_mask);
    const __m256i colours = _mm256_load_si256(reinterpret_cast<const __m256i*>(colours8.data()));
    const __m256i zero = _mm256_setzero_si256();
    for (int32_t y = 0; y < p.height; ++y) {
        const Picture::Row r = p.row(y, 8, reach8);
        for (int32_t x = 0; x < r.whole; x += 8) {
            const uint8_t* at = r.at(x);
            const __m256i first = pair_loads(at, 0, 28);
            const __m256i second = pair_loads(at, 14, 42);
            const __m256i a = pick8(first, second, pick_a8_first, pick_a8_second);
            const __m256i b = pick8(first, second, pick_b8_first, pick_b8_second);
            __m256i w = _mm256_or_si256(_mm256_and_si256(a, mask_a), _mm256_and_si256(b, mask_b));
            const __m256i kind = _mm256_sllv_epi32(kinds, _mm256_and_si256(b, byte));
            w = _mm256_or_si256(w, _mm256_and_si256(kind, kind_bit));
            const __m256i pool = _mm256_shuffle_epi8(pool_lut, _mm256_srli_epi16(b, 4));
            w = _mm256_or_si256(w, _mm256_and_si256(pool, pool_mask));
            // The number of group starts the word reaches picks the colour.
            __m256i group = zero;
            for (uint32_t start : group_starts)
                group = _mm256_sub_epi32(
                    group,
                    _mm256_cmpgt_epi32(w, _mm256_set1_epi32(static_cast<int32_t>(start - 1))));
            const __m256i colour = _mm256_permutevar8x32_epi32(colours, group);
            const __m256i keep = _mm256_cmpeq_epi32(w, zero);
            __m256i* to = reinterpret_cast<__m256i*>(r.out + x);
            _mm256_storeu_si256(to, _mm256_blendv_epi8(colour, _mm256_loadu_si256(to), keep));
        }
        p.finish(y, r.whole, &cell_colour);
    }
}

TAVRIN_AVX2 void dots_avx2(Picture p)
{
    const __m256i units = _mm256_set1_epi32(FloorGridCell::units.mask());
    const __m256i dot = _mm256_set1_epi32(static_cast<int32_t>(unit_colour));
    const __m256i zero = _mm256_setzero_si256();
    for (int32_t y = 0; y < p.height; ++y) {
        const Picture::Row r = p.row(y, 8, reach8);
        for (int32_t x = 0; x < r.whole; x += 8) {
            const uint8_t* at = r.at(x);
            const __m256i b4 = _mm256_and_si256(pick8(pair_loads(at, 0, 28), pair_loads(at, 14, 42),
                                                      pick_units8_first, pick_units8_second),
                                                units);
            if (_mm256_testz_si256(b4, b4))
                continue;
            __m256i* to = reinterpret_cast<__m256i*>(r.out + x);
            _mm256_storeu_si256(
                to, _mm256_blendv_epi8(dot, _mm256_loadu_si256(to), _mm256_cmpeq_epi32(b4, zero)));
        }
        p.finish(y, r.whole, &dot_colour);
    }
}

int32_t detect_vectors()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512cd"))
        return Floor::map_avx512;
    if (__builtin_cpu_supports("avx2"))
        return Floor::map_avx2;
    return Floor::map_plain;
}

#else

int32_t detect_vectors()
{
    return Floor::map_plain;
}

#endif

int32_t processor_vectors()
{
    static const int32_t widest = detect_vectors();
    return widest;
}

struct Passes
{
    Pass map;
    Pass dots;
};

Passes passes()
{
    switch (std::min(Floor::map_vectors, processor_vectors())) {
#ifdef TAVRIN_MAP_X86
    case Floor::map_avx512:
        return {&map_avx512, &dots_avx512};
    case Floor::map_avx2:
        return {&map_avx2, &dots_avx2};
#endif
    default:
        return {&map_plain, &dots_plain};
    }
}

} // namespace

int32_t Floor::map_vectors = processor_vectors();

void Floor::draw_map(uint32_t* picture, int32_t pitch) const
{
    if (picture && cells)
        passes().map(Picture{cells, width, height, picture, pitch});
}

void Floor::draw_unit_dots(uint32_t* picture, int32_t pitch) const
{
    if (picture && cells)
        passes().dots(Picture{cells, width, height, picture, pitch});
}
