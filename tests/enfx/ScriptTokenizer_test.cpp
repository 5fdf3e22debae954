/*
 * Checks how two script tokenizers cut text into words, classify them and report errors. The
 * particle tests run text through the one global particle_script and compare copies of its tokens,
 * while a fixture catches message boxes in a list and clears the shared state again. The
 * event-script tests use a tokenizer of their own and also drive its readers, which move a cursor
 * over the tokens. In both, tokens are numbered from 1, and a text must be tokenized before its
 * tokens are read.
 */
#include "enfx/ParticleScript.h"
#include "enfx/ScriptTokenizer.h"

#include "win32/MsgBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PS = ParticleScript;

// The text is copied into a string because the tokenizer's tokens are dropped at the next clear.
// The default comparison lets whole token lists be compared in one check.
struct Tok
{
    std::string text;
    int32_t kind;
    int32_t line;
    bool operator==(const Tok&) const = default;
};

// The test library finds this operator when a comparison fails and prints the tokens in the form
// used by the tables below.
std::ostream& operator<<(std::ostream& os, const Tok& t)
{
    return os << "{\"" << t.text << "\", " << t.kind << ", " << t.line << "}";
}

std::vector<Tok> particle_tokens(const std::string& text)
{
    // The tokenizer is global, so whatever an earlier test left must go before new text is read.
    particle_script.clear_tokens();
    particle_script.tokenize(text.c_str());
    std::vector<Tok> out;
    for (int32_t i = 1; i <= particle_script.count(); ++i) {
        const EventSystemToken* t = particle_script.token(i);
        out.push_back({t->text, t->kind, t->line});
    }
    return out;
}

std::vector<std::string> boxes;

// Stands in for the message box: it keeps the text and gives the default answer for the style, so
// that the tokenizer carries on without waiting for a user.
int record_box(const char* text, const char*, uint32_t style)
{
    boxes.emplace_back(text);
    return plat::default_answer(style);
}

class ScriptTokenizerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        boxes.clear();
        plat::set_box_answer_hook(record_box);
    }
    void TearDown() override
    {
        // The hook and the tokens outlive a single test, so both are reset for whichever test
        // comes next.
        plat::set_box_answer_hook(nullptr);
        particle_script.clear_tokens();
    }
};

TEST_F(ScriptTokenizerTest, CutsWordsBreaksStringsAndComments)
{
    struct Case
    {
        const char* text;
        std::vector<Tok> tokens;
    };
    // The kind of a number is decided by its first character: a lone - counts as a number, while
    // .5 does not. A quote always opens a string, so in the case with a string broken over two
    // lines the closing quote starts a second string, which ends with the text.
    const Case cases[] = {
        {"Random(1,2)",
         {{"Random", PS::kind_random, 1},
          {"(", PS::kind_open_paren, 1},
          {"1", PS::kind_number, 1},
          {",", PS::kind_comma, 1},
          {"2", PS::kind_number, 1},
          {")", PS::kind_close_paren, 1}}},
        // A word right before // is kept; the rest of the line goes.
        {"Size// = 3 }\nfinal", {{"Size", PS::kind_scalar_event, 1}, {"final", PS::kind_final, 2}}},
        {"// all comment\n  // more", {}},
        {"((", {{"(", PS::kind_open_paren, 1}, {"(", PS::kind_open_paren, 1}}},
        {" \t\r\n \n", {}},
        // An unclosed string ends at its line break, which it keeps.
        {"\"open\nnext", {{"\"open\n", PS::kind_string, 1}, {"next", PS::kind_other, 2}}},
        {"a\"b c\"d",
         {{"a", PS::kind_other, 1}, {"\"b c\"", PS::kind_string, 1}, {"d", PS::kind_other, 1}}},
        {"a{b}c:d/e",
         {{"a", PS::kind_other, 1},
          {"{", PS::kind_open_brace, 1},
          {"b", PS::kind_other, 1},
          {"}", PS::kind_close_brace, 1},
          {"c", PS::kind_other, 1},
          {":", PS::kind_other, 1},
          {"d", PS::kind_other, 1},
          {"/", PS::kind_other, 1},
          {"e", PS::kind_other, 1}}},
        // Lines count line feeds; a token's line is its last character's.
        {"\r\n\r\nx\n\n\"s\ny\"",
         {{"x", PS::kind_other, 3},
          {"\"s\n", PS::kind_string, 5},
          {"y", PS::kind_other, 6},
          {"\"", PS::kind_string, 6}}},
        {"-1.5 - .5 1e3",
         {{"-1.5", PS::kind_number, 1},
          {"-", PS::kind_number, 1},
          {".5", PS::kind_other, 1},
          {"1e3", PS::kind_number, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(particle_tokens(c.text), c.tokens);
    }
    // An unclosed string or an odd character is not worth a box; both pass silently.
    EXPECT_TRUE(boxes.empty());
}

// Keywords must match as whole words, so sizes and _size are not size. The op modes are the
// exception: color_ followed by anything is one, whereas colorx lacks the underscore and ColorOp
// is a keyword of its own.
TEST_F(ScriptTokenizerTest, ClassifiesEveryKeywordWithoutRegardToCase)
{
    struct Case
    {
        const char* text;
        int32_t kind;
    };
    const Case cases[] = {
        {"=", PS::kind_equals},
        {"}", PS::kind_close_brace},
        {"\"x\"", PS::kind_string},
        {"particlesystem", PS::kind_particle_system},
        {"EventSequence", PS::kind_event_sequence},
        {"rAnDoM", PS::kind_random},
        {"xyz", PS::kind_xyz},
        {"Rgba", PS::kind_rgba},
        {"texture", PS::kind_texture},
        {"MODEL", PS::kind_model},
        {"fade", PS::kind_fade},
        {"so", PS::kind_so},
        {"At", PS::kind_at},
        {"initial", PS::kind_initial},
        {"FINAL", PS::kind_final},
        {"position", PS::kind_position},
        {"LifeTime", PS::kind_numeric_property},
        {"has_rotation", PS::kind_numeric_property},
        {"rotation_speed", PS::kind_numeric_property},
        {"orir", PS::kind_numeric_property},
        {"IsSmo", PS::kind_numeric_property},
        {"DestBlending", PS::kind_numeric_property},
        {"spawndir", PS::kind_vector_property},
        {"Rotation_Center", PS::kind_vector_property},
        {"offset", PS::kind_vector_property},
        {"ColorOp", PS::kind_color_op},
        {"alphaop", PS::kind_alpha_op},
        {"EventTimer", PS::kind_scalar_event},
        {"ColorAlpha", PS::kind_scalar_event},
        {"COLORALPHA", PS::kind_scalar_event},
        {"velocityz", PS::kind_scalar_event},
        {"Velocity", PS::kind_vector_event},
        {"color", PS::kind_color_event},
        // Op-mode words are recognised by their start only.
        {"color_foo", PS::kind_color_op_mode},
        {"COLOR_MODULATE", PS::kind_color_op_mode},
        {"Alpha_", PS::kind_alpha_op_mode},
        {"colorx", PS::kind_other},
        {"sizes", PS::kind_other},
        {"zzz", PS::kind_other},
        {"_size", PS::kind_other},
        {"#", PS::kind_other},
        {"7up", PS::kind_number},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PS::classify(c.text), c.kind);
    }
}

TEST_F(ScriptTokenizerTest, AnOverlongWordIsReportedOnceInOneBoxAndCut)
{
    // The leading blanks are longer than the 255 characters a box may hold, so the excerpt of the
    // original text has to be cut for the check below to pass.
    const std::string script_head(300, ' ');
    const std::string word(3000, 'w');
    const auto tokens = particle_tokens(script_head + word + " next " + std::string(2100, 'v'));
    // A word loses what does not fit, but scanning goes on to its end; otherwise the rest of the
    // 3000 letters would turn up as further tokens.
    ASSERT_EQ(tokens.size(), 3u);
    EXPECT_EQ(tokens[0].text, std::string(ScriptTokenizer::buffer_size - 1, 'w'));
    EXPECT_EQ(tokens[1].text, "next");
    EXPECT_EQ(tokens[2].text.size(), size_t(ScriptTokenizer::buffer_size - 1));
    // One report per word; each box names the limit and fits the handler.
    ASSERT_EQ(boxes.size(), 2u);
    for (const std::string& b : boxes) {
        EXPECT_LE(b.size(), 255u);
        // rfind with position 0 can match at the start only, so this tests for a prefix.
        EXPECT_EQ(b.rfind("Tokenize Error\nLength:2048 MaxLength:2048\nOriginalText:", 0), 0u) << b;
        EXPECT_NE(b.find("\nToken String:"), std::string::npos);
    }
    EXPECT_NE(boxes[0].find("Token String:www"), std::string::npos);
    // The second box shows the second word, so the report is armed again after each word.
    EXPECT_NE(boxes[1].find("Token String:vvv"), std::string::npos);
}

TEST_F(ScriptTokenizerTest, AnOverlongStringKeepsItsFirst2048Characters)
{
    const std::string body(3000, 's');
    const auto tokens = particle_tokens("\"" + body + "\" after");
    ASSERT_EQ(tokens.size(), 2u);
    // The opening quote counts towards the limit, which leaves buffer_size - 1 characters of the
    // body; the closing quote is lost. That is one character more than an overlong word keeps, and
    // no box is shown. The rest is skipped up to the closing quote, so the next token is the word
    // after it.
    EXPECT_EQ(tokens[0].text, "\"" + body.substr(0, ScriptTokenizer::buffer_size - 1));
    EXPECT_EQ(tokens[1].text, "after");
    EXPECT_TRUE(boxes.empty());
}

TEST_F(ScriptTokenizerTest, ClearingKeepsNothingOfTheLastText)
{
    particle_tokens("one two three");
    const auto tokens = particle_tokens("four");
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].text, "four");
    // Tokenizing does not move the cursor: 0 is the place before the first token.
    EXPECT_EQ(particle_script.cursor(), 0);
}

// ---- the event-script tokenizer

std::vector<std::pair<std::string, int32_t>> event_tokens(EventScriptTokenizer& t, const char* text)
{
    // The tokenizer belongs to the caller, who can go on to look at its errors and cursor after
    // the tokens are copied out.
    t.clear_tokens();
    t.tokenize(text);
    std::vector<std::pair<std::string, int32_t>> out;
    for (int32_t i = 1; i <= t.count(); ++i)
        out.emplace_back(t.token(i)->text, t.token(i)->kind);
    return out;
}

// Unlike in the particle script, a string's text comes without its quotes. Numbers are split into
// integers and floats, a dot inside a name makes it kind_other, and <= stays one token.
TEST(EventScriptTokenizer, ClassifiesKeywordsNumbersStringsAndNames)
{
    EventScriptTokenizer t;
    using K = EventScriptTokenizer;
    const std::vector<std::pair<std::string, int32_t>> expected = {
        {"EventSystem", 10},
        {"{", K::kind_open_brace},
        {"speaker", 18},
        {"=", K::kind_equals},
        {"name_1", K::kind_identifier},
        {"a.b", K::kind_other},
        {"12", K::kind_integer},
        {"-3.5", K::kind_float},
        {"-", -49},
        {"hello world", K::kind_string},
        {"<=", -43},
        {"_x", K::kind_identifier},
        {"}", K::kind_close_brace},
    };
    EXPECT_EQ(
        event_tokens(t, "EventSystem { speaker = name_1 a.b 12 -3.5 - \"hello world\" <= _x }"),
        expected);
    EXPECT_FALSE(t.failed());
}

TEST(EventScriptTokenizer, AnUnclosedStringIsTheError)
{
    EventScriptTokenizer t;
    event_tokens(t, "ID \"no end\nWAIT");
    ASSERT_TRUE(t.failed());
    ASSERT_NE(t.bad_token(), nullptr);
    // bad_token points into the token list itself, so it must not be used after the tokens are
    // cleared.
    EXPECT_EQ(t.bad_token(), t.token(2));
    EXPECT_EQ(t.bad_token()->kind, EventScriptTokenizer::kind_string);
    EXPECT_STREQ(t.bad_token()->text, "no end\n");
    // The error does not stop the scan: ID, the broken string and WAIT are all there.
    EXPECT_EQ(t.count(), 3);
}

TEST(EventScriptTokenizer, ReadersTakeNumbersAndVectors)
{
    EventScriptTokenizer t;
    event_tokens(t, "7 2.5 XYZ(1, 2.5, -3) end");
    // The readers take the token at the cursor and then step past it, so the cursor must be on the
    // first token before the first read.
    t.set_cursor(1);
    int32_t i = 0;
    float f = 0.0f;
    D3DVECTOR v{};
    ASSERT_TRUE(t.read_int(i));
    ASSERT_TRUE(t.read_float(f));
    // The vector reader returns the token after the closing parenthesis, or null on failure. Its
    // components may be written as integers, as 1 and -3 are here, although read_float on its own
    // refuses an integer.
    const EventSystemToken* after = t.read_vector(v);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(i, 7);
    EXPECT_FLOAT_EQ(f, 2.5f);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 2.5f);
    EXPECT_FLOAT_EQ(v.z, -3.0f);
    EXPECT_STREQ(after->text, "end");
    EXPECT_EQ(t.peek(), after);
    // The cursor stood on the last token, so stepping on finds nothing and sets the error.
    EXPECT_EQ(t.next(), nullptr);
    EXPECT_STREQ(t.error(), "Unexpected end-of-file.");
}

TEST(EventScriptTokenizer, ReadersReportWhatTheyExpected)
{
    struct Case
    {
        const char* text;
        int reader; // 0 int, 1 float, 2 vector
        const char* message;
    };
    // A reader also fails when no token follows the value, as the two end-of-file rows show. The
    // other texts therefore end in x, so that the error reported is the one meant.
    const Case cases[] = {
        {"2.5 x", 0, "Expecting int."},
        {"2 x", 1, "Expecting float."},
        {"7", 0, "Unexpected end-of-file."},
        {"VECTOR(1,2,3) x", 2, "Expecting XYZ(...)!"},
        {"XYZ 1,2,3) x", 2, "Expecting ( after XYZ!"},
        {"XYZ(1 2,3) x", 2, "Vector components must be seperated by a comma."},
        {"XYZ(1,2,3,4) x", 2, "Expecting ) to close vector."},
        {"XYZ(1,two,3) x", 2, "Expecting float."},
        {"XYZ(1,2,3)", 2, "Unexpected end-of-file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new tokenizer for each row keeps an earlier message from being taken for this one's.
        EventScriptTokenizer t;
        event_tokens(t, c.text);
        t.set_cursor(1);
        int32_t i = 0;
        float f = 0.0f;
        D3DVECTOR v{};
        bool ok = c.reader == 0   ? t.read_int(i)
                  : c.reader == 1 ? t.read_float(f)
                                  : t.read_vector(v) != nullptr;
        EXPECT_FALSE(ok);
        EXPECT_STREQ(t.error(), c.message);
    }
}

} // namespace
