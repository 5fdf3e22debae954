// The land tool's firm cursor, as the land's fit test reports to it: the
// placement state (2 too small a land, 4 occupied, 5 not available, 6 not
// facing a street, 7 fits) and the help text of the firm row. The build
// mode fills the rest of the cursor.
#pragma once

#include <cstdint>

class CObjectAddFirm
{
public:
    int32_t state = 0;

    void place_help_text(int32_t firm_row) { (void)firm_row; }
};

// The firm cursor the land tool shows; none while it shows none.
inline CObjectAddFirm* add_firm_cursor = nullptr;
