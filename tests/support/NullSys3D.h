// A null device under the global Sys3D, for tests and benchmarks that draw
// through the engine with no display. The draw state starts at its start
// values; the device goes away with the holder.
#pragma once

#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"
#include "en3d/Sys3D.h"
#include "support/PresentParams.h"

#include <functional>

class NullSys3D
{
public:
    struct Options
    {
        uint32_t width = 640;
        uint32_t height = 480;
        bool dynamic_buffers = false;
        // What the device reports, changed before the device is made.
        std::function<void(D3DCAPS9&)> adjust_caps;
    };

    NullSys3D() : NullSys3D(Options{}) {}
    explicit NullSys3D(const Options& options) : dynamic_(options.dynamic_buffers)
    {
        d3d9_force_backend(D3D9Backend::null);
        d3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (!d3d)
            return;
        if (options.adjust_caps)
            options.adjust_caps(*null_d3d9_caps(d3d));
        D3DPRESENT_PARAMETERS pp = test_present_params(options.width, options.height);
        if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp,
                              &dev) != D3D_OK) {
            dev = nullptr;
            return;
        }
        sys3d.device = dev;
        dev->GetDeviceCaps(&sys3d.caps);
        sys3d.present_params = pp;
        sys3d.depth_format = D3DFMT_D24S8;
        sys3d.init_filter_table();
        sys3d.init_draw_state();
        if (dynamic_)
            sys3d.create_dynamic_buffers();
        null_device_reset_stats(dev);
    }

    ~NullSys3D()
    {
        if (dev && dynamic_)
            sys3d.release_dynamic_buffers();
        if (dev)
            sys3d.device = nullptr;
        if (dev)
            dev->Release();
        if (d3d)
            d3d->Release();
        d3d9_force_backend(D3D9Backend::automatic);
    }

    NullSys3D(const NullSys3D&) = delete;
    NullSys3D& operator=(const NullSys3D&) = delete;

    bool ok() const { return dev != nullptr; }

    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* dev = nullptr;

private:
    bool dynamic_;
};
