// A fixture that puts a null device under the global Sys3D with the draw
// state at its start values, and reads back what the device was sent.
#pragma once

#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"
#include "en/GameSys.h"
#include "en3d/Sys3D.h"
#include "support/NullSys3D.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

class NullSys3DTest : public ::testing::Test
{
protected:
    IDirect3D9* d3d = nullptr;
    IDirect3DDevice9* dev = nullptr;

    void SetUp() override
    {
        clear_draw_fields();
        NullSys3D::Options options;
        options.adjust_caps = [this](D3DCAPS9& caps) { adjust_caps(caps); };
        env_ = std::make_unique<NullSys3D>(options);
        ASSERT_TRUE(env_->ok());
        d3d = env_->d3d;
        dev = env_->dev;
    }

    void TearDown() override
    {
        sys3d.release_all_targets();
        clear_draw_fields();
        env_.reset();
        dev = nullptr;
        d3d = nullptr;
    }

    // What a test wants the device to report before it is made.
    virtual void adjust_caps(D3DCAPS9&) {}

    // The global keeps its values between tests of one process.
    static void clear_draw_fields()
    {
        sys3d.vshader = nullptr;
        sys3d.pshader = nullptr;
        sys3d.reset_draw_state();
        game_sys.total_game_time = 0;
        game_sys.total_real_time = 0;
    }

    NullDeviceStats& stats() { return *null_device_stats(dev); }
    void reset_stats() { null_device_reset_stats(dev); }
    uint32_t state_sends()
    {
        return stats().render_state_sends + stats().stage_state_sends + stats().sampler_state_sends;
    }

    // What the device holds now.
    uint32_t rs(D3DRENDERSTATETYPE state)
    {
        uint32_t v = 0;
        dev->GetRenderState(state, &v);
        return v;
    }
    uint32_t tss(uint32_t stage, D3DTEXTURESTAGESTATETYPE state)
    {
        uint32_t v = 0;
        dev->GetTextureStageState(stage, state, &v);
        return v;
    }
    uint32_t samp(uint32_t stage, D3DSAMPLERSTATETYPE state)
    {
        uint32_t v = 0;
        dev->GetSamplerState(stage, state, &v);
        return v;
    }
    D3DMATRIX transform(D3DTRANSFORMSTATETYPE state)
    {
        D3DMATRIX m{};
        dev->GetTransform(state, &m);
        return m;
    }

private:
    std::unique_ptr<NullSys3D> env_;
};
