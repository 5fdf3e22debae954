// Turns the null device's pixel work on for as long as it lives: a test that
// reads what clears and StretchRect copies leave in a null device's surfaces
// holds one; the switch is put back as it was.
#pragma once

#include "d3d9/NullDevice.h"

class NullPixels
{
public:
    NullPixels() : was_(null_device_pixel_work()) { null_device_set_pixel_work(true); }
    ~NullPixels() { null_device_set_pixel_work(was_); }
    NullPixels(const NullPixels&) = delete;
    NullPixels& operator=(const NullPixels&) = delete;

private:
    bool was_;
};
