#include "build/LandEdit.h"

void LandEdit::set_tool(int32_t t)
{
    if (t >= 0 && t < tool_count)
        tool = t;
}
