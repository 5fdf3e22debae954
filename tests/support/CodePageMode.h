// Puts the code page into one of its four modes for a test.
#pragma once

#include "ilib/CodePage.h"

#include <cstdint>

// Mode 1 on code page 932; the other modes through a refused code page.
inline void use_mode(uint32_t mode)
{
    code_page.reset();
    if (mode == 1)
        set_code_page(nullptr, 932, 1, "");
    else
        set_code_page(nullptr, 1, mode, "81-9f,e0-fc");
}
