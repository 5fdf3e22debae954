// The particle-script tokenizer and the value readers the compiler and the
// event tracks read through. One global instance serves every compile; it is
// emptied at the start of each. Readers start at the current token, leave the
// cursor on the token after the value and keep the first error's message:
// once one has failed the compile stops.
#pragma once

#include "enfx/ScriptTokenizer.h"

#include <cstdint>

// A number written plainly (min = max) or as Random(min, max); min may
// exceed max.
struct FloatRange
{
    float min;
    float max;
};

// Three ranges, their minimums in min and their maximums in max.
struct VectorRange
{
    D3DVECTOR min;
    D3DVECTOR max;
};

// Colours in memory order red, green, blue, alpha.
struct ColorRange
{
    uint8_t min[4];
    uint8_t max[4];
};

class ParticleScript : public ScriptTokenizer
{
public:
    enum Kind : int32_t
    {
        kind_number = 1,
        kind_equals = 2,
        kind_comma = 3,
        kind_open_paren = 4,
        kind_close_paren = 5,
        kind_open_brace = 6,
        kind_close_brace = 7,
        kind_string = 8,
        kind_particle_system = 9,
        kind_event_sequence = 10,
        kind_random = 11,
        kind_xyz = 12,
        kind_rgba = 13,
        kind_texture = 14,
        kind_model = 15,
        kind_fade = 16,
        kind_so = 17,
        kind_at = 18,
        kind_initial = 19,
        kind_final = 20,
        kind_color_op_mode = 21, // any word beginning with COLOR_
        kind_alpha_op_mode = 22, // any word beginning with ALPHA_
        kind_position = 23,
        kind_numeric_property = 24,
        kind_vector_property = 25,
        kind_color_op = 26,
        kind_alpha_op = 27,
        kind_scalar_event = 28,
        kind_vector_event = 29,
        kind_color_event = 30,
        kind_other = 31,
    };

    // Longest message kept.
    static constexpr int32_t message_size = 256;

    ParticleScript();

    int32_t add_token(const char* text, int32_t line) override;
    void clear_tokens() override;
    static int32_t classify(const char* text);
    // A number cut toward zero into 32 bits (out of range: the nearest
    // end, not a number: 0), as the compiler stores numbers in fields.
    static int32_t to_int(float v);

    int32_t count() const { return tokens_.count(); }
    // Token n (1-based), or none.
    const EventSystemToken* token(int32_t n) const;
    int32_t cursor() const { return cursor_; }
    void set_cursor(int32_t n);
    // The token at the cursor, or none.
    const EventSystemToken* current() const { return token(cursor()); }
    int32_t current_kind() const;
    // Moves one token on; "Unexpected end-of-file." when there is no next one.
    bool advance();

    // Keeps the first message; always false.
    bool fail(const char* message);
    // "Unexpected \"<text>\" in <where>!"
    bool fail_unexpected(const char* text, const char* where);
    bool failed() const { return failed_; }
    const char* error() const { return error_; }
    void clear_error();

    bool read_range(FloatRange& out);
    bool read_vector_range(VectorRange& out);
    bool read_color_range(ColorRange& out);
    // [fade so] at <number value>, initial, or [fade so] final (which is
    // lifetime_max). fade is set for a fade target.
    bool read_time(FloatRange& time, uint8_t& fade, float lifetime_max);
    // 0 modulate, 1 vertex, 2 texture.
    bool read_color_op(int32_t& out);
    // 0 modulate, 16 vertex, 32 texture.
    bool read_alpha_op(int32_t& out);

private:
    // A plain number token's value, advancing past it.
    bool read_number(float& out, const char* message);
    bool expect(int32_t kind, const char* message);

    Dynarr tokens_;
    int32_t cursor_ = 0;
    bool failed_ = false;
    char error_[message_size] = {};
};

extern ParticleScript particle_script;
