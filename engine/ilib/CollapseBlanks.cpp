/*
 * Scans forward and closes a run of blanks between words by sliding the rest of the text left.
 */
#include "ilib/CollapseBlanks.h"

#include <cstring>

int collapse_blanks(char* text, int length)
{
    if (!text || length <= 0 || !text[0])
        return 0;
    int removed = 0;
    bool in_text = false; // a word has started
    int i = 0;
    while (i < length && text[i]) {
        if (text[i] != ' ') {
            in_text = true;
            ++i;
            continue;
        }
        if (!in_text) {
            ++i;
            continue;
        }
        int end = i;
        while (text[end] == ' ')
            ++end;
        if (!text[end])
            break; // blanks at the end stay
        int run = end - i;
        if (run >= 2) {
            // The blank at i stays and the terminator moves along: in "a   b" i is 1 and end is 4,
            // so "b" lands at 2 and removed grows by 2.
            std::memmove(text + i + 1, text + end, std::strlen(text + end) + 1);
            length = static_cast<int>(std::strlen(text));
            removed += run - 1;
        }
        i = i + 1;
    }
    return removed;
}
