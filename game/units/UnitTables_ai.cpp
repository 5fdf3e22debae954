// The behaviour statement table "ai": each row a named list of statements,
// a line of conditions and a line of weighted reactions each, read from its
// text and kept as cache blocks.
#include "units/UnitTables.h"

#include "tables/SaveBlock.h"
#include "tables/TextureRes.h"

#include "ilib/File.h"
#include "ilib/Filetxt.h"
#include "ilib/Misc.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The tokens of a line: runs up to ')', ']', a blank, ':' or the line end,
// with '(' and '[' dropped; an empty token ends the list.
class LineTokens
{
public:
    // Keeps only the pointer, so the text must outlive the tokens.
    explicit LineTokens(const char* line) : cursor_(line) {}

    // The next token; empty at the end of the list.
    const std::string& next()
    {
        // One string serves all calls: each next() overwrites the token returned before, so
        // callers must finish with a token before asking for another. "[ATTACK:50][FLEE:50]" gives
        // ATTACK, 50, FLEE, 50 and then an empty token.
        token_.clear();
        if (ended_)
            return token_;
        for (;; ++cursor_) {
            const char c = *cursor_;
            if (c == 0 || c == ')' || c == ']' || c == ' ' || c == ':' || c == '\r' || c == '\n')
                break;
            if (c != '(' && c != '[')
                token_.push_back(c);
        }
        // The cursor never steps over a line end, and the token that ran up to it is still
        // returned; the call after that gives the empty one. Any other separator is skipped, so
        // two side by side make an empty token and end the list as well.
        if (*cursor_ == 0 || *cursor_ == '\r' || *cursor_ == '\n')
            ended_ = true;
        else
            ++cursor_;
        if (token_.empty())
            ended_ = true;
        return token_;
    }

private:
    const char* cursor_;
    std::string token_;
    bool ended_ = false;
};

bool is(const std::string& token, const char* word)
{
    return Misc::compare_nocase(token.c_str(), word) == 0;
}

// The code is the word's place in the list plus one, 0 for an unknown word. parse_conditions
// relies on 2 to 5 being the comparisons, and the codes go into the cache blocks, so reordering
// the words changes what existing blocks mean.
int32_t test_of(const std::string& t)
{
    static const char* const tests[] = {"TRUE", "<", "<=", ">", ">=", "IS_IDLE"};
    for (int32_t i = 0; i < 6; ++i)
        if (is(t, tests[i]))
            return i + 1;
    return 0;
}

int32_t reaction_of(const std::string& t)
{
    static const char* const reactions[] = {"ATTACK", "FLEE", "SKILL", "ITEM", "BACK_SPAWN_POINT"};
    for (int32_t i = 0; i < 5; ++i)
        if (is(t, reactions[i]))
            return i + 1;
    return 0;
}

// Kinds 1 and 2 name a quantity and leave the value 0; kind 0 is a plain number, so "50" gives
// kind 0, value 50. Text that is no number also ends as kind 0 with value 0.
void operand(const std::string& t, int32_t& kind, int32_t& value)
{
    kind = is(t, "HP") ? 1 : is(t, "HP_PER") ? 2 : 0;
    value = kind == 0 ? std::atoi(t.c_str()) : 0;
}

// The rest of the line at the cursor, as it stands; the cursor goes past
// its end. A line longer than the limit is refused.
std::string take_line(ObjectRes& table, Filetxt& text)
{
    std::string line;
    char* c = text.cursor;
    if (!c)
        return line;
    // Only '\r' or the end mark stops the line; a '\n' is skipped when it follows the '\r'. The
    // end mark is not passed, so further calls there return empty lines.
    while (*c != '\r' && *c != Filetxt::end_mark)
        line.push_back(*c++);
    if (*c == '\r' && *++c == '\n')
        ++c;
    text.cursor = c;
    if (line.size() > size_t(BehaviourStatementRow::max_line))
        table.report("A line exceeds %d characters.", BehaviourStatementRow::max_line);
    return line;
}

} // namespace

std::vector<BehaviourCondition> BehaviourStatementRes::parse_conditions(const char* line)
{
    std::vector<BehaviourCondition> out;
    LineTokens tokens(line);
    // t points at the reader's own token, which the operand reads overwrite; the test is therefore
    // taken from it first. Comparisons use up three tokens, other tests one: "[< HP 50]" becomes
    // test 2 with kind 1 and the plain value 50.
    for (const std::string* t = &tokens.next(); !t->empty(); t = &tokens.next()) {
        BehaviourCondition c{};
        c.test = test_of(*t);
        if (c.test >= 2 && c.test <= 5) {
            operand(tokens.next(), c.kind1, c.value1);
            operand(tokens.next(), c.kind2, c.value2);
        }
        out.push_back(c);
    }
    return out;
}

// Reads pairs of a reaction and its weight, then scales the weights to shares of 1: 30 and 10
// become 0.75 and 0.25. A missing weight counts as 0.
std::vector<BehaviourAction> BehaviourStatementRes::parse_actions(const char* line)
{
    std::vector<BehaviourAction> out;
    LineTokens tokens(line);
    float sum = 0.0f;
    for (const std::string* t = &tokens.next(); !t->empty(); t = &tokens.next()) {
        BehaviourAction a{};
        a.reaction = reaction_of(*t);
        a.weight = std::strtof(tokens.next().c_str(), nullptr);
        sum += a.weight;
        out.push_back(a);
    }
    // With a sum of 0 the weights stay as read, which avoids a division by zero.
    if (sum > 0.0f)
        for (BehaviourAction& a : out)
            a.weight /= sum;
    return out;
}

void BehaviourStatementRes::unload()
{
    RecordTable::unload();
    statements_.clear();
}

// Each statement takes two whole lines and two integers. The lists live in statements_ under the
// row's number; the row itself carries just their count.
void BehaviourStatementRes::parse_row(Filetxt& text, BehaviourStatementRow& r)
{
    read_string(text, r.head.name, name_size);
    const int32_t n =
        read_bounded_count(text, "StatementCount", BehaviourStatementRow::max_statements);
    std::vector<BehaviourStatement>& list = words_of(statements_, r.head.number);
    list.assign(static_cast<size_t>(n), BehaviourStatement{});
    for (BehaviourStatement& s : list) {
        // The number reads before this stop within their line, so without this call its remainder
        // would be taken for the condition line.
        take_line(*this, text); // the end of the line before
        s.conditions = parse_conditions(take_line(*this, text).c_str());
        s.actions = parse_actions(take_line(*this, text).c_str());
        s.value1 = read_int_plain(text);
        s.value2 = read_int_plain(text);
    }
    r.statement_count = n;
    r.statements = 0;
}

// A block holds the row, then one image per statement with its list sizes, then each statement's
// conditions followed by its actions. Writing and reading must keep this same order, since the
// sizes in the images tell how much to read next.
bool BehaviourStatementRes::io_row(File& file, BehaviourStatementRow& r, bool writing)
{
    if (writing) {
        const std::vector<BehaviourStatement>& list = words_of(statements_, r.head.number);
        BehaviourStatementRow image = r;
        // The count comes from the list itself, so it always agrees with the images written after
        // it.
        image.statement_count = static_cast<int32_t>(list.size());
        image.statements = 0;
        std::vector<BehaviourStatementImage> images;
        for (const BehaviourStatement& s : list)
            images.push_back({static_cast<int32_t>(s.conditions.size()), 0,
                              static_cast<int32_t>(s.actions.size()), 0, s.value1, s.value2});
        if (!SaveBlock::write(file, &image, sizeof image) ||
            !SaveBlock::write_array(file, images.data(), image.statement_count,
                                    sizeof(BehaviourStatementImage)))
            return false;
        for (const BehaviourStatement& s : list)
            if (!SaveBlock::write_array(file, s.conditions.data(), int32_t(s.conditions.size()),
                                        sizeof(BehaviourCondition)) ||
                !SaveBlock::write_array(file, s.actions.data(), int32_t(s.actions.size()),
                                        sizeof(BehaviourAction)))
                return false;
        return true;
    }
    // The count is checked before it sizes any read.
    if (!SaveBlock::read_exact(file, &r, sizeof r) || r.statement_count < 0 ||
        r.statement_count > BehaviourStatementRow::max_statements)
        return false;
    r.statements = 0;
    std::vector<BehaviourStatementImage> images;
    if (!SaveBlock::read_list(*this, file, r.statement_count, images))
        return false;
    // Filled aside and moved into statements_ once everything has been read, so a block that
    // breaks off leaves the kept list as it was, though r has been overwritten by then.
    std::vector<BehaviourStatement> list(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        if (!SaveBlock::read_list(*this, file, images[i].condition_count, list[i].conditions) ||
            !SaveBlock::read_list(*this, file, images[i].action_count, list[i].actions))
            return false;
        list[i].value1 = images[i].value1;
        list[i].value2 = images[i].value2;
    }
    words_of(statements_, r.head.number) = std::move(list);
    return true;
}

// n is the row's number and i counts from 0; anything out of range gives null. The pointer goes
// into the kept list, so it holds only until the row is read again or the table unloaded.
const BehaviourStatement* BehaviourStatementRes::statement(int32_t n, int32_t i) const
{
    const BehaviourStatementRow* r = row(n);
    if (!r || static_cast<size_t>(n) >= statements_.size() || i < 0 ||
        static_cast<size_t>(i) >= statements_[size_t(n)].size())
        return nullptr;
    return &statements_[size_t(n)][size_t(i)];
}
