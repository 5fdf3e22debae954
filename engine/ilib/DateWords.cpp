// The date and clock texts take their words from the basic texts.
#include "ilib/Date.h"
#include "ilib/TxtRes.h"

namespace {

const char* basic_date_text(int32_t form, int32_t day, int32_t month, int32_t year)
{
    // "DATE" text 2 when form is set, else text 1.
    return form ? basic_texts.date_text(day, month, year)
                : basic_texts.date_text_alt(day, month, year);
}

const char* basic_day_word(int32_t weekday, int32_t flag)
{
    return basic_texts.day_word(weekday, flag);
}

const char* basic_am()
{
    return basic_texts.am();
}

const char* basic_pm()
{
    return basic_texts.pm();
}

} // namespace

DateWords date_words = {basic_date_text, basic_day_word, basic_am, basic_pm};
