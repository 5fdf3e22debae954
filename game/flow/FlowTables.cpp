/*
 * Cuts fixed-width text rows into packed records for the end-condition, goal, award and message
 * tables, and averages ratings by firm type. Message rows also have their words turned into
 * numeric codes. Message titles stay outside the records, in vectors that title() fills on request
 * and unload() empties.
 */
#include "flow/FlowTables.h"

#include "tables/FirmDefTables.h"
#include "tables/SaveBlock.h"

#include "en2d/DialogResSets.h"
#include "ilib/Misc.h"

#include <cstdio>
#include <string>

EndConRes end_con_res;
MessageRes message_res;
GoalRes goal_res;
AwardRes award_res;
ScenarioRes scenario_res;
SandboxRes sandbox_res;

void EndConRes::parse_row(const char* row, EndConRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    Misc::field_copy(r.short_text, row + 32, EndConRow::short_size);
    Misc::field_copy(r.long_text, row + 96, EndConRow::long_size);
    Misc::field_copy(r.value_format, row + 224, EndConRow::format_size);
}

void GoalRes::parse_row(const char* row, GoalRecord& r)
{
    Misc::field_copy(r.head.name, row, 32);
}

void AwardRes::parse_row(const char* row, AwardRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    // Row and record offsets differ: text1 comes from character 32 but lies at byte 35, behind the
    // longer record header.
    Misc::field_copy(r.text1, row + 32, AwardRow::text_size);
    Misc::field_copy(r.text2, row + 32 + AwardRow::text_size, AwardRow::text_size);
    Misc::field_copy(r.text3, row + 32 + 2 * AwardRow::text_size, AwardRow::text_size);
}

// ---- "message"

namespace {

// The word of a field, without trailing blanks.
std::string word_at(const char* row, int32_t at, int32_t width)
{
    // Callers pass a width of 8; a wider field must still fit here with its NUL, which ends the
    // returned string.
    char w[16];
    Misc::field_copy(w, row + at, width);
    return w;
}

bool same_word(const char* a, const char* b)
{
    return Misc::compare_nocase(a, b) == 0;
}

} // namespace

void MessageRes::unload()
{
    RecordTable::unload();
    titles_.clear();
    looked_up_.clear();
}

int16_t MessageRes::parse_kind(const char* word)
{
    if (same_word(word, "NEWS"))
        return MessageRow::kind_news;
    return same_word(word, "ADVICE") ? MessageRow::kind_advice : 0;
}

int16_t MessageRes::parse_scope(const char* word)
{
    if (same_word(word, "ALL"))
        return MessageRow::scope_all;
    return same_word(word, "FIRM") ? MessageRow::scope_firm : 0;
}

int16_t MessageRes::parse_delay(const char* word)
{
    if (same_word(word, "IMME"))
        return MessageRow::delay_immediate;
    if (same_word(word, "WEEK"))
        return MessageRow::delay_week;
    return same_word(word, "MONTH") ? MessageRow::delay_month : 0;
}

int16_t MessageRes::parse_period(const char* word, int16_t& period)
{
    struct Code
    {
        const char* word;
        int16_t code, days;
    };
    static constexpr Code codes[] = {{"IMME", MessageRow::period_immediate, 0},
                                     {"WEEK", MessageRow::period_week, 7},
                                     {"BIWEEK", MessageRow::period_biweek, 14},
                                     {"MONTH", MessageRow::period_month, 30}};
    // "BIWEEK" gives code 3 and 14 days. "IMME" and an unknown word both give 0 days, so only the
    // code (1 or 0) tells them apart.
    for (const Code& c : codes)
        if (same_word(word, c.word)) {
            period = c.days;
            return c.code;
        }
    period = 0;
    return 0;
}

void MessageRes::parse_row(const char* row, MessageRow& r)
{
    r.kind = parse_kind(word_at(row, 0, 8).c_str());
    r.scope = parse_scope(word_at(row, 12, 8).c_str());
    r.delay_code = parse_delay(word_at(row, 20, 8).c_str());
    // The record is packed and its period lies at odd offset 45, so parse_period's reference is
    // bound to this local instead.
    int16_t period = 0;
    r.period_code = parse_period(word_at(row, 28, 8).c_str(), period);
    r.period = period;
    r.value1 = static_cast<int16_t>(misc.field_to_int(row + 36, 4));
    r.value2 = static_cast<int16_t>(misc.field_to_int(row + 40, 4));
    r.title = 0;
}

bool MessageRes::io_row(File& file, MessageRow& r, bool writing)
{
    if (writing) {
        // The slot is zeroed in a copy, leaving the loaded record untouched.
        MessageRow image = r;
        image.title = 0;
        return SaveBlock::write(file, &image, sizeof image) != 0;
    }
    if (!SaveBlock::read_exact(file, &r, sizeof r))
        return false;
    r.title = 0;
    return true;
}

const char* MessageRes::title(int32_t n)
{
    if (!row(n))
        return nullptr;
    const auto at = static_cast<size_t>(n);
    // Both vectors grow together, up to the number asked for. Growing may move the strings, so a
    // pointer returned earlier must not be kept across calls.
    if (titles_.size() <= at) {
        titles_.resize(at + 1);
        looked_up_.resize(at + 1, 0);
    }
    // A copy: the text sets are read again when the display mode changes.
    if (!looked_up_[at]) {
        // Room for the longest int: "-2147483648" and its NUL.
        char key[12];
        std::snprintf(key, sizeof key, "%d", static_cast<int>(n));
        TextCollection::Entry* e = nullptr;
        const bool found = dialog_res_sets.texts.find("MESSAGE", key, e) && e && e->text;
        titles_[at] = found ? e->text : "";
        // A miss is remembered too, so it isn't searched again. A text that is found but empty
        // yields "", not null.
        looked_up_[at] = found ? 2 : 1;
    }
    return looked_up_[at] == 2 ? titles_[at].c_str() : nullptr;
}

// ---- the firm kinds' weights

float firm_kind_weighted_average(const float* values, int32_t firm_row, int32_t category)
{
    const FirmDefRow* r = firm_res.row(firm_row);
    const FirmTypeRow* t = r && firm_res.firm_type
                               ? firm_res.firm_type->row(static_cast<int32_t>(r->firm_type))
                               : nullptr;
    // weight_sum only gates the calculation; the divisor is summed below from the weights really
    // used.
    if (!values || !t || t->weight_sum == 0)
        return 0.0f;
    constexpr float no_value = -5000.0f;
    double sum = 0.0, weights = 0.0;
    for (int32_t i = 0; i < FirmTypeRow::categories; ++i) {
        // Indices are zero-based: category 3 takes 2, 14 and 17. A negative category or one above
        // 14 takes just 14 and 17.
        const bool selected =
            category == 0 || i == 14 || i == 17 || (category <= 14 && i == category - 1);
        if (!selected || values[i] == no_value)
            continue;
        sum += static_cast<double>(values[i]) * t->weights[i];
        weights += t->weights[i];
    }
    // A left-out value drops its weight as well: 60 at weight 2 and 90 at weight 1 give 210 / 3 =
    // 70, whatever is missing. With nothing left, the test avoids dividing by zero.
    return weights > 0.0 ? static_cast<float>(sum / weights) : 0.0f;
}
