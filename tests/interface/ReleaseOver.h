// One frame's input with the left button released over a control: the
// release set on the control's object while process() runs, taken back
// after it.
#pragma once

#include "en2d/DialogObject.h"
#include "menu/i_menu.h"

#include <gtest/gtest.h>

#include <cstdint>

template <class Process> void release_over(uint32_t control, Process process)
{
    DialogObject* o = Menu::object_of(control);
    ASSERT_NE(o, nullptr);
    o->buttons[0] = DialogObject::bits_released;
    process();
    o->buttons[0] = 0;
}
