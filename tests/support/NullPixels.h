// Turns the null device's pixel work on for as long as it lives: a test that
// reads what clears and StretchRect copies leave in a null device's surfaces
// holds one; the switch is put back as it was. Also the read of one texel.
#pragma once

#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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

// The texel at (x, y) of a surface of 32-bit texels, through a read-only lock.
inline uint32_t texel32(IDirect3DSurface9* s, int x, int y)
{
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(s->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    uint32_t v = 0;
    if (lr.pBits) {
        std::memcpy(&v, static_cast<const uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, 4);
        s->UnlockRect();
    }
    return v;
}
