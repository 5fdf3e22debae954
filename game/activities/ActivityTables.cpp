/*
 * Reads the activity tables from fixed-width text rows and answers look-ups by activity code.
 * open() brings in the hour and age tables before the activity rows; parse_row() cuts the columns,
 * and link_row2() ties an activity to its rows in the other two. time_weight() and age_weight()
 * follow those links for the draw in choose_activity(). The free functions translate codes, ages
 * and purpose words by fixed rules and need no loaded table.
 */
#include "activities/ActivityTables.h"

#include "ilib/Misc.h"
#include "ilib/Transl.h"

#include <cctype>
#include <cstring>

ActivityRes activity_res;

namespace {

template <size_t N> void mapped_copy(char (&dst)[N], const char* row, int n)
{
    Misc::field_copy(dst, row, n);
    map_high_chars(dst, static_cast<int32_t>(std::strlen(dst)));
}

int16_t field_int16(const char* row, int n)
{
    return static_cast<int16_t>(misc.field_to_int(row, n));
}

} // namespace

int32_t activity_purpose_code(const char* word)
{
    // The position plus one is the purpose number, so the order is binding: ANY must stay 12,
    // which parse_row() and activity_serves_customer() test for.
    static const char* const words[12] = {"BUSINESS", "SIGHT",    "SHOPCAKE", "SHOPJEW",
                                          "SHOPARTS", "SHOPELEC", "TPARK",    "CASINO",
                                          "RESORT",   "FITNESS",  "BEAUTY",   "ANY"};
    size_t n = std::strlen(word);
    // Table fields are padded with blanks. After trimming, the whole word must match in either
    // case: "shopjew " gives 4, while an empty or unknown word gives 0.
    while (n > 0 && word[n - 1] == ' ')
        --n;
    for (int32_t i = 0; i < 12; ++i) {
        const char* w = words[i];
        if (std::strlen(w) != n)
            continue;
        size_t k = 0;
        // The cast keeps characters above 127 from reaching toupper as negative values, which is
        // undefined.
        while (k < n && std::toupper(static_cast<unsigned char>(word[k])) == w[k])
            ++k;
        if (k == n)
            return i + 1;
    }
    return 0;
}

// The result indexes the seven age weights. Upper limits are inclusive: 34 gives band 3 and 35
// gives band 4.
int32_t activity_age_band(int32_t age)
{
    if (age <= 5)
        return 0;
    if (age <= 11)
        return 1;
    if (age <= 19)
        return 2;
    if (age <= 34)
        return 3;
    if (age <= 49)
        return 4;
    if (age <= 64)
        return 5;
    return 6; // the oldest band also takes those above 80
}

int32_t activity_room_kind(int32_t code)
{
    switch (code) {
    case 30:
    case 41:
    case 57:
        return code == 57 ? 32 : 6;
    case 35:
        return 2;
    case 37:
        return 4;
    case 38:
        return 9;
    case 42:
        return 5;
    case 43:
        return 26;
    case 44:
        return 24;
    case 48:
        return 10;
    case 49:
        return 7;
    case 50:
        return 11;
    case 51:
        return 12;
    case 52:
        return 13;
    case 53:
        return 14;
    case 54:
        return 8;
    case 58:
        return 3;
    default:
        return 0;
    }
}

int32_t activity_script_for_code(int32_t code)
{
    // choose_activity() takes 0 to mean that no script limits repeating the code.
    switch (code) {
    case 26:
        return 61;
    case 30:
        return 70;
    case 35:
        return 12;
    case 37:
        return 13;
    case 38:
        return 41;
    case 41:
        return 71;
    case 42:
        return 44;
    case 43:
        return 51;
    case 44:
        return 11;
    case 45:
        return 18;
    case 47:
        return 16;
    case 48:
        return 15;
    case 49:
        return 14;
    case 50:
        return 56;
    case 51:
        return 57;
    case 52:
        return 58;
    case 53:
        return 59;
    case 54:
        return 65;
    case 55:
        return 62;
    case 56:
        return 60;
    case 57:
        return 74;
    case 58:
        return 77;
    default:
        return 0;
    }
}

void ActiTimeRes::parse_row(const char* row, ActiTimeRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    // Three characters per hour follow the 32-character name, so hour 5 is read at offset 47.
    for (int32_t h = 0; h < 24; ++h)
        r.weights[h] = field_int16(row + 32 + 3 * h, 3);
}

void ActiAgeRes::parse_row(const char* row, ActiAgeRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    for (int32_t b = 0; b < 7; ++b)
        r.weights[b] = field_int16(row + 32 + 3 * b, 3);
}

void ActivityRes::parse_row(const char* row, ActivityRow& r)
{
    Misc::field_copy(r.head.name, row, 32);
    mapped_copy(r.display_name, row + 32, 32);
    mapped_copy(r.favourite, row + 64, 32);
    r.hours = static_cast<uint8_t>(misc.field_to_int(row + 96, 2));
    r.listed = row[98] == 'Y' ? 1 : 0;
    // Keeps the low byte as a signed value: 200 becomes -56.
    r.row_value = static_cast<int8_t>(misc.field_to_int(row + 99, 4) & 0xff);
    // Five words of 8 characters fill offsets 103 to 142, directly before the field read next; the
    // ninth byte of the buffer is for the terminator.
    for (int32_t k = 0; k < 5; ++k) {
        char word[9];
        Misc::field_copy(word, row + 103 + 8 * k, 8);
        r.purposes[k] = static_cast<int16_t>(activity_purpose_code(word));
    }
    char any[9];
    Misc::field_copy(any, row + 143, 8);
    r.any = activity_purpose_code(any) == 12 ? -1 : 0;
    r.unused1 = field_int16(row + 151, 3);
    r.unused2 = field_int16(row + 154, 3);
}

void ActivityRes::link_row2(ActivityRow& r)
{
    // Activity n uses row n of both weight tables, so the three tables must list the activities in
    // the same order.
    r.time_row = r.head.number;
    r.age_row = r.head.number;
}

void ActivityRes::open()
{
    // A second call must not open the two sub-tables again.
    if (loaded)
        return;
    open_sub(acti_time);
    open_sub(acti_age);
    ObjectResSet::open();
}

void ActivityRes::unload()
{
    drop_sub(acti_age);
    drop_sub(acti_time);
    ObjectResSet::unload();
}

ActivityRes::~ActivityRes()
{
    // Virtual dispatch in a destructor does not reach a derived class, so the call names its
    // target. It also runs after an explicit unload().
    ActivityRes::unload();
}

int32_t ActivityRes::time_weight(int32_t code, int32_t hour) const
{
    const ActivityRow* r = row(code);
    const ActiTimeRow* t = r && acti_time ? acti_time->row(r->time_row) : nullptr;
    // A missing row, an unopened table or an hour outside 0..23 gives 0, which choose_activity()
    // treats as ruling the code out.
    return t && hour >= 0 && hour < 24 ? t->weights[hour] : 0;
}

int32_t ActivityRes::age_weight(int32_t code, int32_t band) const
{
    const ActivityRow* r = row(code);
    const ActiAgeRow* a = r && acti_age ? acti_age->row(r->age_row) : nullptr;
    return a && band >= 0 && band < bands ? a->weights[band] : 0;
}
