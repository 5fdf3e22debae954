// The global utility object: fixed-width text fields, number and money
// texts, the game's one random generator, rounding, integer geometry, file
// and folder tests, and helpers for plain arrays.
//
// Texts returned by the number operations live in a static buffer of each
// operation, overwritten by its next call. Operations that write into a
// destination take its size and never write past it; the array forms deduce
// the size. Positions are 1-based where said. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

struct Guid
{
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];
};
static_assert(sizeof(Guid) == 16, "a GUID is 16 bytes");

struct IntRect
{
    int32_t left, top, right, bottom;
};

// One range that fill_except leaves alone.
struct FillRange
{
    const void* address;
    int32_t length;
};

class Misc
{
public:
    static constexpr int field_max = 120;
    static constexpr int spiral_table_size = 900;

    // Compares the key with one element: negative, zero or positive.
    using CompareFn = int (*)(const void* key, const void* element);

    constexpr Misc() = default;

    // Fixed-width fields: a field ends early at a NUL.

    // min(n, 120) characters without trailing blanks, in the scratch buffer.
    char* field_copy_trim(const char* src, int n);
    // The first n characters of src without trailing blanks.
    static void field_copy(char* dst, size_t dst_size, const char* src, int n);
    template <size_t N> static void field_copy(char (&dst)[N], const char* src, int n)
    {
        field_copy(dst, N, src, n);
    }
    // The integer or real number written in min(n, 120) characters.
    int32_t field_to_int(const char* src, int n);
    float field_to_float(const char* src, int n);
    // n (-1: the rest of the text) minus the trailing, or leading, blanks of
    // the n characters from the 1-based position.
    static int field_length(const char* text, int position, int n);
    static int field_length_lead(const char* text, int position, int n);
    // Up to n characters (below 0: all) of src from the 1-based position; 1.
    static int mid(char* dst, size_t dst_size, const char* src, int position, int n);
    template <size_t N> static int mid(char (&dst)[N], const char* src, int position, int n)
    {
        return mid(dst, N, src, position, n);
    }
    // 1-based position of c at or after position and not after limit (-1: no
    // limit); 0 when absent.
    static int find_char(const char* text, char c, int position, int limit);
    // 1-based position of part at or after position, ending within the first
    // length characters (-1: the whole text); 0 when absent.
    static int find_text(const char* text, const char* part, int position, int length);
    // The first n characters; a word cut in two at the end is dropped with
    // the blank before it.
    static void cut_at_word(char* dst, size_t dst_size, const char* src, int n);
    template <size_t N> static void cut_at_word(char (&dst)[N], const char* src, int n)
    {
        cut_at_word(dst, N, src, n);
    }

    // Plain texts: "blank" is the space character.
    static char* trim_right(char* text);
    static char* trim_left(char* text);
    static char* first_word(char* text);
    static void copy_trim_right(char* dst, size_t dst_size, const char* src);
    static void copy_trim_left(char* dst, size_t dst_size, const char* src);
    static void copy_first_word(char* dst, size_t dst_size, const char* src);
    static void blanks(char* dst, size_t dst_size, int n);
    template <size_t N> static void copy_trim_right(char (&dst)[N], const char* src)
    {
        copy_trim_right(dst, N, src);
    }
    template <size_t N> static void copy_trim_left(char (&dst)[N], const char* src)
    {
        copy_trim_left(dst, N, src);
    }
    template <size_t N> static void copy_first_word(char (&dst)[N], const char* src)
    {
        copy_first_word(dst, N, src);
    }
    template <size_t N> static void blanks(char (&dst)[N], int n) { blanks(dst, N, n); }
    // True when the first n characters (0: the whole text) are blanks.
    static bool is_blank(const char* text, int n);
    // Pads with blanks to width and ends the text there; the padding starts
    // at the first c when c is not 0 and occurs (c is overwritten), else at
    // the end. text holds text_size bytes.
    static void pad(char* text, size_t text_size, int width, char c);
    template <size_t N> static void pad(char (&text)[N], int width, char c)
    {
        pad(text, N, width, c);
    }
    static char upper_char(char c);
    static char lower_char(char c);
    static bool is_name_char(char c);
    // key is a prefix of text, followed there by the end or a blank.
    static bool field_equals(const char* text, const char* key);
    static bool text_equals(const char* a, const char* b);
    static bool text_equals_nocase(const char* a, const char* b);
    // Order of two texts with ASCII letters folded to lower case, as unsigned
    // bytes: negative, zero or positive.
    static int32_t compare_nocase(const char* a, const char* b);
    // compare_nocase over at most the first n characters.
    static int32_t compare_nocase_n(const char* a, const char* b, size_t n);
    // n: characters to hash, -1 the whole text.
    static int32_t text_hash(const char* text, int n);

    // Numbers to text.

    // Style 0, 1: grouped by three with ","; 2 with "$"; 3 with "%"; 4 not
    // grouped; negative values in parentheses, but styles 5 and 6 put "-"
    // in front, and 6 puts "+" in front of the others.
    static const char* int_to_text(int32_t value, int style);
    // Two decimals only below 1000 in magnitude; styles as int_to_text's 2, 3.
    static const char* money_to_text(double value, int style);
    static const char* int_text(int32_t value);
    static const char* guid_to_text(const Guid& guid);
    static const char* ordinal_text(int32_t value);
    // "I" to "X" for 1 to 10; empty otherwise.
    static const char* roman_text(int n);

    // The random generator: seed = seed x 22695477 + 1; r = bits 16..30.

    int32_t random(int32_t n);                  // 0..n-1
    int32_t random15();                         // r
    int32_t random_step();                      // the new seed
    float random_unit();                        // 0 up to below 1
    float random_unit_closed();                 // 0 to 1
    int32_t random_range(int32_t a, int32_t b); // a..b
    float random_frange(float a, float b);
    uint32_t get_seed() const { return seed_; }
    void set_seed(uint32_t s) { seed_ = s; }
    void randomize();
    // A threshold of 1..100 that add_chance's running sum must pass.
    int32_t start_chance();
    bool add_chance(int32_t n);

    void set_flag() { flag_ = 1; }
    void clear_flag() { flag_ = 0; }
    bool flag_set() const { return flag_ != 0; }

    // Rounding, clamping and integer arithmetic.

    static int32_t round(double x); // halves away from zero
    // Mode 1 down, 2 up, else to nearest with exact halves towards zero.
    static float round_to_decimals(float x, int n, int mode);
    static float round_cents(float x);
    static double round_double(double x, int n);
    static int32_t clamp(int32_t v, int32_t lo, int32_t hi);
    static double clamp_double(double v, double lo, double hi);
    static int32_t isqrt(int32_t n);
    static int32_t int_length(int32_t x, int32_t y);
    static int32_t int_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    static int32_t square_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // a x b / c through a 64-bit product, truncated; c must not be 0.
    static int32_t mul_div(int32_t a, int32_t b, int32_t c);
    static uint32_t mul_div_unsigned(uint32_t a, uint32_t b, uint32_t c);
    // Rounded to nearest, halves up.
    static uint32_t mul_div_round(uint32_t a, uint32_t b, uint32_t c);
    static int32_t mul_div_signed(int32_t a, int32_t b, int32_t c);
    static bool nearly_equal(double a, double b, double t);

    // Geometry and directions.

    // Step n of the square spiral around the origin, repeating after
    // (min(w, h) + 1)^2 steps.
    static void spiral_offset(int32_t n, int32_t w, int32_t h, int32_t* x, int32_t* y);
    // The larger of the vertical and horizontal gaps (0 where they overlap).
    static int32_t rect_gap(const IntRect& a, const IntRect& b);
    static void angle_to_step(int32_t degrees, int32_t* x, int32_t* y);
    static int32_t step_angle(int32_t y, int32_t x);
    static int32_t direction_gap(int32_t a, int32_t b);

    // Files, time and memory.

    static bool file_exists(const char* path);
    static bool dir_exists(const char* path);
    // -1, 0, 1 by last-write time; 2 only a exists, -2 only b, 0 neither.
    static int32_t compare_file_times(const char* a, const char* b);
    // A name that stays one file or folder name where it is joined to a
    // path: not empty, no "..", "\\", "/" or ":".
    static bool is_plain_name(const char* name);
    // The part after the last "\" or "/", at most 260 characters.
    static void file_name_part(char* dst, size_t dst_size, const char* path);
    template <size_t N> static void file_name_part(char (&dst)[N], const char* path)
    {
        file_name_part(dst, N, path);
    }
    // name up to and with its first ".", then the extension (no ".": the
    // extension alone).
    static void change_extension(char* dst, size_t dst_size, const char* name,
                                 const char* extension);
    template <size_t N>
    static void change_extension(char (&dst)[N], const char* name, const char* extension)
    {
        change_extension(dst, N, name, extension);
    }
    static uint64_t free_phys_memory();
    static uint32_t get_ticks();
    // Busy-waits on the millisecond tick.
    static void wait(float seconds);
    static void fill16(void* p, uint16_t value, int32_t n);
    // Fills base .. base + length with byte, except the given ranges.
    static void fill_except(void* base, int byte, int32_t length, int count,
                            const FillRange* ranges);
    static void set_bit(uint32_t* word, int i);

    // Plain arrays of n elements of s bytes, positions 1-based.

    static void array_remove(void* array, int32_t n, int32_t s, int32_t i);
    // Opens a gap at i (1..n + 1) and copies the element in (zeros for
    // null); the element's address, null for a position out of range.
    static void* array_insert(void* array, int32_t n, int32_t s, int32_t i, const void* element);
    // The first element equal to the key, or 0; position (when not null)
    // gets where the key would be inserted, behind any equal elements.
    static int32_t binary_search(const void* key, const void* array, int32_t n, int32_t s,
                                 CompareFn compare, int32_t* position);
    // The first element equal to the key and, in last, the last; 0 and 0.
    static int32_t equal_range(const void* key, const void* array, int32_t n, int32_t s,
                               CompareFn compare, int32_t* last);

private:
    char scratch_[field_max + 1] = {};
    uint8_t flag_ = 0;
    uint32_t seed_ = 0;
    int32_t chance_threshold_ = 0;
    int32_t chance_sum_ = 0;

    uint32_t next_r();
};

extern Misc misc;
