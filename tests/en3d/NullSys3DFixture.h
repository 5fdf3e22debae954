// A fixture that puts a null device under the global Sys3D with the draw
// state at its start values, and reads back what the device was sent.
#pragma once

#include "d3d9/D3D9.h"
#include "d3d9/NullDevice.h"
#include "en/GameSys.h"
#include "en3d/DrawStateSeams.h"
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
        draw_state_seams::reset_all();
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
        draw_state_seams::reset_all();
    }

    // What a test wants the device to report before it is made.
    virtual void adjust_caps(D3DCAPS9&) {}

    // The global keeps its values between tests of one process.
    static void clear_draw_fields()
    {
        Sys3D& s = sys3d;
        s.vshader = nullptr;
        s.pshader = nullptr;
        s.per_pixel_lighting = 0;
        s.ps_major = 0;
        std::memset(&s.view_matrix, 0, sizeof s.view_matrix);
        s.blend_override_applied = s.blend_override_pending = 0;
        s.state_changed = 0;
        s.planar_reflection = s.plane_reflection = 0;
        s.fog_stage_applied = s.fog_stage_pending = 0;
        s.tint_stage_applied = s.tint_stage_pending = 0;
        s.mirrored = 0;
        s.colour_write_off = 0;
        s.vs_switches = s.ps_switches = 0;
        for (int i = 0; i < draw_stage_count; ++i) {
            s.light_slots[i] = nullptr;
            s.ttf_override[i] = 0;
            s.anim_applied[i] = s.anim_pending[i] = nullptr;
        }
        s.light_slots_used = 0;
        s.anim_start_time = 0;
        s.depth_buffer = {};
        s.shadow_texture = {};
        s.shadow_depth_buffer = {};
        s.brightness = 0.0f;
        s.contrast = 1.0f;
        s.gamma = 1.0f;
        s.colour_offsets[0] = s.colour_offsets[1] = s.colour_offsets[2] = 0;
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
