// Seam: the date and clock texts take their words from the basic texts
// ("RESOURCE\T_BASIC.TXR", BasicTexts::date_text, date_text_alt, day_word,
// am, pm). Until the text resources are built these give empty texts.
#include "Date.h"

namespace {

const char* basic_date_text(int32_t, int32_t, int32_t, int32_t)
{
    return "";
}

const char* basic_day_word(int32_t, int32_t)
{
    return "";
}

const char* basic_am()
{
    return "";
}

const char* basic_pm()
{
    return "";
}

} // namespace

DateWords date_words = {basic_date_text, basic_day_word, basic_am, basic_pm};
