/*
 * Turns elapsed time into a texture shift and puts it on one Direct3D texture stage.
 * TexTran::apply subtracts the start time from the game clock, matrix_at wraps the result for
 * looping axes and asks each axis's curve for a value, and those values become the translation
 * part of the stage's texture matrix. Curves hold no running state, so the same time gives the
 * same value however often they are asked. TexTran::remove switches the stage's transform off
 * again.
 */
#include "en3d/TexTran.h"

#include "en/GameSys.h"
#include "en3d/Math3D.h"
#include "en3d/Sys3D.h"
#include "ilib/Mem.h"

#include <cmath>

namespace {

const char* const source = "engine-source\\en3d\\textran0";
constexpr float two_pi = 6.2831855f;

// Loops wrap only past the duration: t equal to it still gives the end value.
uint32_t wrap_time(uint32_t t, const TexTranCurve* curve, uint8_t loop)
{
    // With a duration of 1000, 1000 stays 1000, 1001 becomes 1 and 2000 becomes 0. The test for a
    // zero duration also keeps the modulo from dividing by zero.
    if (curve->duration > 0 && t > curve->duration && loop)
        return t % curve->duration;
    return t;
}

} // namespace

float TexTranConst::evaluate(uint32_t) const
{
    return base_value + value;
}

TexTranLinear::TexTranLinear(float base_value, float start, float end, uint32_t duration)
    : TexTranCurve(base_value, duration), start(start), end(end),
      // A curve of no duration has no slope; it stays at its start.
      slope(duration ? (end - start) / static_cast<float>(duration) : 0.0f)
{}

float TexTranLinear::evaluate(uint32_t t) const
{
    // Time is clamped first, so the value never runs past end. From 0 to 2 over 1000 ms the slope
    // is 0.002: t 250 gives 0.5, and t 5000 gives 2.
    return base_value + start + static_cast<float>(clamp_time(t)) * slope;
}

TexTranSine::TexTranSine(float base_value, float cycles, float amplitude, uint32_t duration,
                         int32_t phase_offset)
    : TexTranCurve(base_value, duration), cycles(cycles), amplitude(amplitude),
      // No duration gives no phase and no rate instead of a division by zero.
      phase(duration ? two_pi * static_cast<float>(phase_offset) / static_cast<float>(duration)
                     : 0.0f)
{}

float TexTranSine::evaluate(uint32_t t) const
{
    if (duration == 0)
        return base_value + amplitude * std::sin(phase);
    // With one cycle over 1000 ms and an offset of 250, phase is a quarter turn, so t 0 already
    // gives the full amplitude.
    float angle =
        static_cast<float>(clamp_time(t)) * cycles * two_pi / static_cast<float>(duration) + phase;
    return base_value + amplitude * std::sin(angle);
}

TexTranCompose::~TexTranCompose()
{
    if (curves)
        mem.del(curves, source, __LINE__);
    curves = nullptr;
    count = 0;
}

void TexTranCompose::add_curve(TexTranCurve* curve)
{
    uint32_t bytes = static_cast<uint32_t>((count + 1) * sizeof(TexTranCurve*));
    curves = static_cast<TexTranCurve**>(mem.resize(curves, bytes, source, __LINE__));
    curves[count++] = curve;
    // A null curve takes a slot but no time. The total is summed here only, so a member's duration
    // must be final before it is added.
    if (curve)
        duration += curve->duration;
}

float TexTranCompose::evaluate(uint32_t t) const
{
    // With members of 100 and 200 ms, t 150 leaves 50 for the second, while t 100 still gives the
    // end of the first. A member of zero duration can therefore answer only if no time is left
    // when it is reached, which happens only at t 0.
    uint32_t left = clamp_time(t);
    for (int32_t i = 0; i < count; ++i) {
        const TexTranCurve* member = curves[i];
        if (!member)
            continue;
        if (left <= member->duration)
            return member->evaluate(left);
        left -= member->duration;
    }
    return 0.0f;
}

D3DMATRIX TexTran::matrix_at(uint32_t t) const
{
    D3DMATRIX m = matrix_identity();
    if (u_curve) {
        t = wrap_time(t, u_curve, u_loop);
        // Direct3D extends a 2D coordinate to (u, v, 1), so the third row is what gets added to
        // it.
        m._31 = u_curve->evaluate(t);
    }
    // The V curve sees the time as the U curve's wrap left it.
    if (v_curve) {
        t = wrap_time(t, v_curve, v_loop);
        m._32 = v_curve->evaluate(t);
    }
    return m;
}

void TexTran::apply(int stage, uint32_t start_time) const
{
    // Direct3D 9 has eight texture matrices, D3DTS_TEXTURE0 to D3DTS_TEXTURE7.
    if (stage < 0 || stage > 7)
        return;
    uint32_t t = game_sys.total_game_time - start_time;
    D3DMATRIX m = matrix_at(t);
    sys3d.set_samp_addressu(stage, static_cast<int32_t>(u_address));
    sys3d.set_samp_addressv(stage, static_cast<int32_t>(v_address));
    if (sys3d.device)
        sys3d.device->SetTransform(
            static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + static_cast<uint32_t>(stage)), &m);
    // Without this flag the stage ignores its texture matrix.
    sys3d.set_tss_texturetransformflags(stage, D3DTTFF_COUNT2);
}

void TexTran::remove(int stage) const
{
    if (stage < 0 || stage > 7)
        return;
    if (u_curve)
        sys3d.set_samp_addressu(stage, D3DTADDRESS_WRAP);
    if (v_curve)
        sys3d.set_samp_addressv(stage, D3DTADDRESS_WRAP);
    sys3d.set_tss_texturetransformflags(stage, D3DTTFF_DISABLE);
    // The identity goes back too, so that enabling the transform later does not bring up an old
    // shift.
    D3DMATRIX m = matrix_identity();
    if (sys3d.device)
        sys3d.device->SetTransform(
            static_cast<D3DTRANSFORMSTATETYPE>(D3DTS_TEXTURE0 + static_cast<uint32_t>(stage)), &m);
}
