/*
 * Builds the prefixed control names that the line lists look their children up by, and turns an
 * entry count into a list number or a row count.
 */
#include "menu/i_linelists.h"

#include <cstdio>

namespace line_lists {

const char* const list_words[list_kinds] = {"One", "Two", "Three", "Four", "Five", "Many"};
const char* const line_words[max_lines] = {"FirstLine", "SecondLine", "ThirdLine", "FourthLine",
                                           "FifthLine"};

const char* name_of(char* out, size_t size, const char* prefix, const char* suffix)
{
    std::snprintf(out, size, "%s%s", prefix ? prefix : "", suffix ? suffix : "");
    return out;
}

uint32_t child(uint32_t control, const char* prefix, const char* suffix)
{
    if (!control)
        return 0;
    char name[128];
    return Menu::find_in(control, name_of(name, sizeof name, prefix, suffix));
}

int list_for_count(int32_t n)
{
    if (n <= 3)
        return 0;
    // Rounds up to whole lines: 7 entries give 6 / 3 = 2, the list of three lines.
    if (n <= 15)
        return (n - 1) / columns;
    return list_kinds - 1;
}

int32_t lines_for_count(int32_t n)
{
    return n <= 0 ? 0 : (n - 1) / columns + 1;
}

} // namespace line_lists
