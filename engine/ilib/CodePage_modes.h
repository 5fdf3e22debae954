// The four columns of the code-page operation table (modes 0 to 3), and the
// start-up state built from column 0. For CodePage.cpp only.
#pragma once

#include "ilib/CodePage.h"

extern const CodePageOps code_page_mode_ops[4];

// ASCII case of one character value; other values are returned unchanged.
constexpr uint32_t ascii_lower(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}
constexpr uint32_t ascii_upper(uint32_t c)
{
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
}
