/*
 * Sorts the words of a particle script into kinds and reads values from them. add_token() stores
 * each word with its kind and line, and a cursor then moves over the tokens, which are numbered
 * from 1. The read methods check the kind at the cursor, take the value and step to the next
 * token. On a mismatch they return false through fail(), which keeps the first message, so reads
 * can be chained with && and the error looked up once at the end.
 */
#include "enfx/ParticleScript.h"

#include "ilib/Misc.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

ParticleScript particle_script;

namespace {

struct Keyword
{
    const char* symbol;
    int32_t kind;
};

// The keyword table sorted without regard to case, with the range of
// entries of each first letter.
struct KeywordIndex
{
    std::vector<Keyword> table;
    int32_t first[26];
    int32_t last[26]; // one past

    KeywordIndex()
    {
        using P = ParticleScript;
        // Symbols that do not begin with a letter fall in no letter range, so classify()
        // recognises them in its switch instead.
        table = {
            {"=", P::kind_equals},
            {",", P::kind_comma},
            {"(", P::kind_open_paren},
            {")", P::kind_close_paren},
            {"{", P::kind_open_brace},
            {"}", P::kind_close_brace},
            {"PARTICLESYSTEM", P::kind_particle_system},
            {"EVENTSEQUENCE", P::kind_event_sequence},
            {"RANDOM", P::kind_random},
            {"XYZ", P::kind_xyz},
            {"RGBA", P::kind_rgba},
            {"TEXTURE", P::kind_texture},
            {"MODEL", P::kind_model},
            {"FADE", P::kind_fade},
            {"SO", P::kind_so},
            {"AT", P::kind_at},
            {"INITIAL", P::kind_initial},
            {"FINAL", P::kind_final},
            {"POSITION", P::kind_position},
            {"COLOROP", P::kind_color_op},
            {"ALPHAOP", P::kind_alpha_op},
            {"VELOCITY", P::kind_vector_event},
            {"COLOR", P::kind_color_event},
        };
        // These words share one kind, so the kind alone does not tell LIFETIME from LOOP; the
        // token's text does.
        for (const char* k :
             {"LIFETIME", "EMITRATE", "NUMPARTICLES", "LOOP", "TIMEDELAY", "SOURCEBLENDING",
              "DESTBLENDING", "FOLLOWCAMERA", "SELFROTATION", "SELFROTSPEED", "HAS_ROTATION",
              "ISSMO", "TEXTURENUMBER", "TEXTUREPERIOD", "RCHANGE", "ORIR", "ROTATION_SPEED"})
            table.push_back({k, P::kind_numeric_property});
        for (const char* k : {"SPAWNDIR", "EMITRADIUS", "GRAVITY", "ORIENTATION", "SELFROTAXIS",
                              "ROTATION_CENTER", "ROTATION_AXIS", "OFFSET"})
            table.push_back({k, P::kind_vector_property});
        for (const char* k : {"EVENTTIMER", "SIZE", "COLORRED", "COLORGREEN", "COLORBLUE",
                              "COLORALPHA", "VELOCITYX", "VELOCITYY", "VELOCITYZ"})
            table.push_back({k, P::kind_scalar_event});
        // Sorting puts words with the same first letter next to each other and allows the binary
        // search in classify(). Both use the same comparison, which has to stay so.
        std::sort(table.begin(), table.end(), [](const Keyword& a, const Keyword& b) {
            return Misc::compare_nocase(a.symbol, b.symbol) < 0;
        });
        for (int l = 0; l < 26; ++l) {
            // A letter without keywords keeps first and last equal, an empty range in which the
            // search finds nothing. X, with XYZ alone, gets a range of one entry.
            first[l] = last[l] = 0;
            for (int32_t i = 0; i < int32_t(table.size()); ++i) {
                if (std::toupper(static_cast<unsigned char>(table[i].symbol[0])) != 'A' + l)
                    continue;
                if (first[l] == last[l])
                    first[l] = i;
                last[l] = i + 1;
            }
        }
    }
};

const KeywordIndex& keywords()
{
    // The table is built at the first call and then shared by all later ones.
    static const KeywordIndex index;
    return index;
}

bool starts_nocase(const char* text, const char* prefix)
{
    // The prefix must be given in capitals, as only the text is converted. A text shorter than the
    // prefix fails at its terminating zero, so nothing beyond it is read.
    for (; *prefix; ++prefix, ++text)
        if (std::toupper(static_cast<unsigned char>(*text)) != *prefix)
            return false;
    return true;
}

} // namespace

ParticleScript::ParticleScript() : tokens_(sizeof(EventSystemToken), 300, 2000) {}

int32_t ParticleScript::classify(const char* text)
{
    // The character functions need a value in the range of unsigned char; a plain char above 127
    // could be negative.
    unsigned char first = static_cast<unsigned char>(text[0]);
    // Only the first character decides, so a number has to begin with a digit or a minus. 0.5 is a
    // number, but .5 becomes kind_other.
    if (std::isdigit(first))
        return kind_number;
    if (std::isalpha(first)) {
        const KeywordIndex& k = keywords();
        int letter = std::toupper(first) - 'A';
        auto begin = k.table.begin() + k.first[letter];
        auto end = k.table.begin() + k.last[letter];
        auto it = std::lower_bound(begin, end, text, [](const Keyword& e, const char* t) {
            return Misc::compare_nocase(e.symbol, t) < 0;
        });
        if (it != end && Misc::compare_nocase(it->symbol, text) == 0)
            return it->kind;
        // Tried after the exact search, so that COLOR and COLOROP keep their own kinds. Any word
        // with this prefix passes here, and read_color_op() refuses unknown ones.
        if (starts_nocase(text, "COLOR_"))
            return kind_color_op_mode;
        if (starts_nocase(text, "ALPHA_"))
            return kind_alpha_op_mode;
        return kind_other;
    }
    switch (first) {
    case '"':
        return kind_string;
    case '(':
        return kind_open_paren;
    case ')':
        return kind_close_paren;
    case ',':
        return kind_comma;
    case '-':
        return kind_number;
    case '=':
        return kind_equals;
    case '{':
        return kind_open_brace;
    case '}':
        return kind_close_brace;
    default:
        return kind_other;
    }
}

int32_t ParticleScript::to_int(float v)
{
    if (std::isnan(v))
        return 0;
    // Converting a float outside the integer range is undefined, so such values are held at the
    // limits. The constant rounds to 2147483648 as a float, so the first value that does not fit
    // is already caught.
    if (v >= 2147483647.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(v);
}

int32_t ParticleScript::add_token(const char* text, int32_t line)
{
    // Empty text is not stored and gives 0, which is no valid token number.
    if (!text || !*text)
        return 0;
    EventSystemToken t{text, classify(text), line};
    return tokens_.add(&t);
}

void ParticleScript::clear_tokens()
{
    tokens_.clear(0);
    cursor_ = 0;
    ScriptTokenizer::clear_tokens();
}

const EventSystemToken* ParticleScript::token(int32_t n) const
{
    return static_cast<const EventSystemToken*>(tokens_.element(n));
}

void ParticleScript::set_cursor(int32_t n)
{
    // A position outside 1 to count() becomes 0, from which advance() goes to the first token.
    cursor_ = n >= 1 && n <= count() ? n : 0;
}

int32_t ParticleScript::current_kind() const
{
    const EventSystemToken* t = current();
    return t ? t->kind : 0;
}

bool ParticleScript::advance()
{
    // The cursor cannot pass the last token. With 5 tokens, a read that consumes the fifth fails,
    // so a value needs some token after it.
    if (cursor_ < count()) {
        ++cursor_;
        return true;
    }
    return fail("Unexpected end-of-file.");
}

bool ParticleScript::fail(const char* message)
{
    // The first error stays until clear_error(), since later ones are mostly its consequences. The
    // result is false even when the message is dropped, so callers can return it directly.
    if (!failed_) {
        // The message goes through "%s" because it may hold script text, in which a percent sign
        // must not act as a format. Longer messages are cut to the buffer.
        std::snprintf(error_, sizeof error_, "%s", message ? message : "");
        failed_ = true;
    }
    return false;
}

bool ParticleScript::fail_unexpected(const char* text, const char* where)
{
    char message[message_size];
    std::snprintf(message, sizeof message, "Unexpected \"%s\" in %s!", text ? text : "", where);
    return fail(message);
}

void ParticleScript::clear_error()
{
    failed_ = false;
    error_[0] = 0;
}

bool ParticleScript::expect(int32_t kind, const char* message)
{
    // On a mismatch the cursor stays on the offending token; on a match it moves past it.
    if (current_kind() != kind)
        return fail(message);
    return advance();
}

bool ParticleScript::read_number(float& out, const char* message)
{
    if (current_kind() != kind_number)
        return fail(message);
    // The value is stored before the step forward, so it is already set if that step fails at the
    // end of the tokens.
    out = static_cast<float>(std::atof(current()->text));
    return advance();
}

bool ParticleScript::read_range(FloatRange& out)
{
    if (current_kind() == kind_number) {
        float v = 0.0f;
        // The message can stay empty because the kind was just checked; the one failure left is
        // running out of tokens, which has its own message.
        if (!read_number(v, ""))
            return false;
        out = {v, v};
        return true;
    }
    if (current_kind() != kind_random)
        return fail("Expecting either Random(...) or a number value.");
    // The numbers go to a local range first, so a broken Random(...) leaves the caller's value as
    // it was. A plain 5 gives 5 to 5, and Random(1, 3) gives 1 to 3.
    FloatRange r{};
    if (!advance() || !expect(kind_open_paren, "Expecting opening paren after Random keyword.") ||
        !read_number(r.min, "Expecting first number within Random(...).") ||
        !expect(kind_comma, "Expecting comma within Random(...).") ||
        !read_number(r.max, "Expecting second number within Random(...).") ||
        !expect(kind_close_paren, "Missing close paren on Random(...)."))
        return false;
    out = r;
    return true;
}

bool ParticleScript::read_vector_range(VectorRange& out)
{
    FloatRange c[3];
    if (!expect(kind_xyz, "Expecting XYZ(...)!") ||
        !expect(kind_open_paren, "Expecting ( after XYZ!"))
        return false;
    for (int i = 0; i < 3; ++i) {
        if (i > 0 && !expect(kind_comma, "Vector components must be seperated by a comma."))
            return false;
        if (!read_range(c[i]))
            return false;
    }
    if (!expect(kind_close_paren, "Expecting ) to close vector."))
        return false;
    // Each component has its own range: XYZ(1, Random(2, 4), 0) gives a minimum of (1, 2, 0) and a
    // maximum of (1, 4, 0). The result is written only once the closing paren has been read.
    out.min = {c[0].min, c[1].min, c[2].min};
    out.max = {c[0].max, c[1].max, c[2].max};
    return true;
}

bool ParticleScript::read_color_range(ColorRange& out)
{
    FloatRange c[4];
    if (!expect(kind_rgba, "Expecting RGBA(...)!") ||
        !expect(kind_open_paren, "Expecting ( after RGBA!"))
        return false;
    for (int i = 0; i < 4; ++i) {
        if (i > 0 && !expect(kind_comma, "Color components must be seperated by a comma."))
            return false;
        if (!read_range(c[i]))
            return false;
    }
    if (!expect(kind_close_paren, "Expecting ) to close vector."))
        return false;
    for (int i = 0; i < 4; ++i) {
        // Low byte of the truncated value, as for one channel's events.
        out.min[i] = static_cast<uint8_t>(to_int(c[i].min));
        // Values wrap instead of stopping at the ends: 255.9 gives 255, 300 gives 44 and -1 gives
        // 255.
        out.max[i] = static_cast<uint8_t>(to_int(c[i].max));
    }
    return true;
}

bool ParticleScript::read_time(FloatRange& time, uint8_t& fade, float lifetime_max)
{
    // Cleared first, so a time without the modifier never keeps the flag of an earlier one.
    fade = 0;
    if (current_kind() == kind_fade) {
        if (!advance())
            return false;
        if (current_kind() != kind_so)
            return fail("Expecting \"so\" after \"fade\".");
        if (!advance())
            return false;
        fade = 1;
    }
    switch (current_kind()) {
    // With a longest lifetime of 3, "fade so at Random(1, 2)" gives 1 to 2 with fade set, "final"
    // gives 3 to 3 and "initial" 0 to 0. Only "at" is followed by a value; the other two are
    // complete in themselves.
    case kind_at:
        return advance() && read_range(time);
    case kind_initial:
        if (fade)
            return fail("Cannot use \"fade so\" modifier on \"initial\" times.");
        time = {0.0f, 0.0f};
        return advance();
    case kind_final:
        time = {lifetime_max, lifetime_max};
        return advance();
    default:
        return fail(
            "Expected time specifier: \"[fade so] at\", \"initial\", or \"[fade so] final\"");
    }
}

namespace {

struct OpMode
{
    const char* name;
    int32_t value;
};

} // namespace

static bool read_op(ParticleScript& s, int32_t kind, const OpMode (&modes)[3],
                    const char* expecting, const char* invalid, int32_t& out)
{
    // A word of another kind gets the expecting message, while one with the right prefix but an
    // unknown name, such as COLOR_ABC, gets the invalid one. In both cases out is unchanged.
    if (s.current_kind() != kind)
        return s.fail(expecting);
    for (const OpMode& m : modes) {
        if (Misc::compare_nocase(s.current()->text, m.name) == 0) {
            out = m.value;
            return s.advance();
        }
    }
    return s.fail(invalid);
}

bool ParticleScript::read_color_op(int32_t& out)
{
    static const OpMode modes[3] = {
        {"COLOR_MODULATE", 0}, {"COLOR_VERTEX", 1}, {"COLOR_TEXTURE", 2}};
    return read_op(*this, kind_color_op_mode, modes,
                   "Expecting color op mode (COLOR_MODULATE, COLOR_VERTEX or COLOR_TEXTURE).",
                   "Invalid color op mode!", out);
}

bool ParticleScript::read_alpha_op(int32_t& out)
{
    // These values share no bits with the colour modes 0, 1 and 2, so one of each can be held in a
    // single number: 2 and 16 make 18.
    static const OpMode modes[3] = {
        {"ALPHA_MODULATE", 0}, {"ALPHA_VERTEX", 16}, {"ALPHA_TEXTURE", 32}};
    return read_op(*this, kind_alpha_op_mode, modes,
                   "Expecting alpha op mode (ALPHA_MODULATE, ALPHA_VERTEX or ALPHA_TEXTURE).",
                   "Invalid alpha op mode!", out);
}
