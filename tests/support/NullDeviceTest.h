// A test on a windowed 640 x 480 device of the null back end, made before
// each test; after it, the device and then the Direct3D object are let go
// and must hold no reference more.
#pragma once

#include "d3d9/Backends.h"
#include "support/PresentParams.h"

#include <gtest/gtest.h>

class NullDeviceTest : public testing::Test
{
protected:
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* dev = nullptr;

    void SetUp() override
    {
        d3d = d3d9_create_null();
        D3DPRESENT_PARAMETERS pp = test_present_params(640, 480);
        ASSERT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                    &pp, &dev),
                  D3D_OK);
    }
    void TearDown() override
    {
        if (dev) {
            EXPECT_EQ(dev->Release(), 0u);
        }
        if (d3d) {
            EXPECT_EQ(d3d->Release(), 0u);
        }
    }
};
