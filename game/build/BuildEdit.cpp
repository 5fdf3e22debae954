/*
 * Switches the floor editor's mode and the land editor's tool, keeping the old value when the new
 * one is out of range.
 */
#include "build/FloorEdit.h"
#include "build/LandEdit.h"

void FloorEdit::set_mode(int32_t m)
{
    if (m >= 0 && m < mode_count)
        mode = m;
}

void LandEdit::set_tool(int32_t t)
{
    if (t >= 0 && t < tool_count)
        tool = t;
}
