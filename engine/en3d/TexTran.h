// UV animations: curves of time (milliseconds) that scroll the texture
// coordinates of one texture stage, and the per-stage animation that puts
// a U and a V curve on a stage as a texture matrix.
//
// The UV-animation resource makes and owns every curve and animation; an
// animation does not own its curves and a compose curve does not own its
// members (it frees only its list).
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

class TexTranCurve
{
public:
    TexTranCurve(float base_value, uint32_t duration) : base_value(base_value), duration(duration)
    {}
    virtual ~TexTranCurve() = default;
    TexTranCurve(const TexTranCurve&) = delete;
    TexTranCurve& operator=(const TexTranCurve&) = delete;

    // The curve's value at t milliseconds.
    virtual float evaluate(uint32_t t) const = 0;

    float base_value;
    uint32_t duration;

protected:
    // Every curve holds its end value past its duration.
    uint32_t clamp_time(uint32_t t) const { return t < duration ? t : duration; }
};

// "CONST" (duration 0) and "CONST2".
class TexTranConst : public TexTranCurve
{
public:
    TexTranConst(float base_value, float value, uint32_t duration = 0)
        : TexTranCurve(base_value, duration), value(value)
    {}
    float evaluate(uint32_t t) const override;

    float value;
};

// "LINEAR": from start to end over the duration.
class TexTranLinear : public TexTranCurve
{
public:
    TexTranLinear(float base_value, float start, float end, uint32_t duration);
    float evaluate(uint32_t t) const override;

    float start, end;
    float slope; // per millisecond
};

// "SIN": cycles whole turns over the duration, phase from an offset in ms.
class TexTranSine : public TexTranCurve
{
public:
    TexTranSine(float base_value, float cycles, float amplitude, uint32_t duration,
                int32_t phase_offset);
    float evaluate(uint32_t t) const override;

    float cycles, amplitude;
    float phase; // radians
};

// "COS": a sine a quarter of its duration ahead.
class TexTranCosine : public TexTranSine
{
public:
    TexTranCosine(float base_value, float cycles, float amplitude, uint32_t duration,
                  int32_t phase_offset)
        : TexTranSine(base_value, cycles, amplitude, duration,
                      phase_offset + static_cast<int32_t>(duration / 4))
    {}
};

// "COMPOSE": member curves one after another.
class TexTranCompose : public TexTranCurve
{
public:
    TexTranCompose() : TexTranCurve(0.0f, 0) {}
    ~TexTranCompose() override;
    float evaluate(uint32_t t) const override;

    // Appends a curve (not owned) and adds its duration.
    void add_curve(TexTranCurve* curve);

    TexTranCurve** curves = nullptr;
    int32_t count = 0;
};

// The animation of one texture stage.
class TexTran
{
public:
    TexTranCurve* u_curve = nullptr; // null: that axis stays still
    TexTranCurve* v_curve = nullptr;
    uint8_t u_loop = 1;
    uint8_t v_loop = 1;
    uint32_t u_address = D3DTADDRESS_WRAP;
    uint32_t v_address = D3DTADDRESS_WRAP;

    // Puts the transform of (game time - start_time) on the stage.
    void apply(int stage, uint32_t start_time) const;
    // Takes it off again.
    void remove(int stage) const;

    // The matrix of time t since the start (loops applied).
    D3DMATRIX matrix_at(uint32_t t) const;
};
