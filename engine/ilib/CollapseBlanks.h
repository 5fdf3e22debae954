// Squeezes runs of blanks between words to single blanks, in place.
#pragma once

// Blanks before the first word and after the last are kept. Returns the
// number of blanks removed; the scan covers at most length characters and
// stops at the terminator.
int collapse_blanks(char* text, int length);
