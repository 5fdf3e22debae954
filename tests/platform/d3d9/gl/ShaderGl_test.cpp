// Shaders on the gl back end under Mesa: small programs drawn into a float
// target and read back against values worked out by hand, the pairing with
// the generated fixed-function stages, constants, and what is refused.
// Every test skips (never fails) where no OpenGL context exists.
#include "d3d9/Backends.h"
#include "d3d9/D3D9.h"
#include "d3d9/gl/GlHooks.h"
#include "platform/d3d9/ShaderStream.h"
#include "platform/d3d9/gl/GlTestVideo.h"
#include "platform/d3d9/gl/ShippedShaders.h"
#include "support/PresentParams.h"
#include "window/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace shs;

namespace {

// The window's back buffer is 64 x 64 and serves the lit-scene comparison. The float target is 8 x
// 8, so the texel read back is (4, 4), well away from the edges.
constexpr uint32_t back_size = 64;
constexpr uint32_t target_size = 8;
// The expected result where rcp, rsq or log meets a zero; expect_near4 compares it exactly.
constexpr float inf = std::numeric_limits<float>::infinity();

using Vec4 = std::array<float, 4>;

// The layout must agree with quad_elements: the position takes bytes 0 to 11 and the four
// coordinates bytes 12 to 27. Its size is also the stride handed to DrawPrimitiveUP.
struct QuadVertex
{
    float x, y, z;
    float t[4];
};

// Offset 12 skips the three position floats. The position has no w of its own, so the input
// register is filled with w = 1, and x and y are then clip-space positions as they stand. The
// entry with stream 0xFF ends the list.
const D3DVERTEXELEMENT9 quad_elements[] = {
    {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
    {0, 12, D3DDECLTYPE_FLOAT4, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 0},
    {0xFF, 0, D3DDECLTYPE_UNUSED, D3DDECLMETHOD_DEFAULT, 0, 0},
};

// Constants every program of the tables may read.
const float pixel_constants[][4] = {
    {-2, 0.5f, 3, 0},         // c0
    {3, -1, 0.25f, 4},        // c1
    {0.1f, 0.2f, 0.3f, 0.4f}, // c2
    {0, 0, 0, 0},             // c3
    {0, -1.25f, 2.75f, 0.5f}, // c4
    {-1, 0, 1, -0.0f},        // c5
    {3, 0, 4, 10},            // c6
    {9, 9, 9, 9},             // c7, defined in the program instead
};

// Loads the registers that the vertex program tables read: c0, c3, c10 to c15, c20 to c23 and
// c255. The expected values in both vertex tables are worked out from these numbers, so a change
// here must be carried into them.
void set_vertex_constants(IDirect3DDevice9* dev)
{
    const float c[][4] = {
        {0.5f, 0, 0, 0}, // c0: where a read clamped below the file lands
    };
    dev->SetVertexShaderConstantF(0, &c[0][0], 1);
    // Programs that add things up start by copying c3 into r0, so it has to be zero.
    const float zero[4] = {0, 0, 0, 0};
    dev->SetVertexShaderConstantF(3, zero, 1);
    const float scratch[][4] = {
        {1.6f, 1000, -1000, 0}, // c10: address values
        {0.5f, 0.25f, 0, 2},    // c11: lit, facing the light
        {-0.5f, 0.25f, 0, 2},   // c12: lit, facing away
        {1, 2, 3, 4},           // c13
        {2, 2, 2, 2},           // c14
        {2.5f, 8, 0, 0},        // c15
    };
    dev->SetVertexShaderConstantF(10, &scratch[0][0], 6);
    // Each row has one non-zero component, in a channel of its own, so a sum of rows shows which
    // registers were read and how often: c20 + c21 + c22 gives (1, 2, 3, 0). As a matrix the rows
    // scale x, y, z and w by 1, 2, 3 and 4.
    const float rows[][4] = {{1, 0, 0, 0}, {0, 2, 0, 0}, {0, 0, 3, 0}, {0, 0, 0, 4}};
    dev->SetVertexShaderConstantF(20, &rows[0][0], 4); // c20..c23
    // c255 is the last float register, where a relative read past the end is expected to land. Its
    // 7 sits in w, apart from what the other two reads of that case add.
    const float last[4] = {0, 0, 0, 7};
    dev->SetVertexShaderConstantF(255, last, 1);
}

// Gives each test a fresh window, Direct3D object and device, with helpers that create shaders,
// targets and textures. Objects passed through own() live until TearDown, so a test may leave
// early through an ASSERT without releasing them.
class GlShaderTest : public ::testing::Test
{
protected:
    // A skip or a fatal failure here keeps the test body from running, but TearDown still runs, so
    // whatever was made up to that point has to be recorded in the members.
    void SetUp() override
    {
        const std::string why =
            open_gl_test_window("d3d9 gl shader test", int(back_size), int(back_size), hwnd_, d3d_);
        if (!why.empty())
            GTEST_SKIP() << why;
        pp_ = test_present_params(back_size, back_size, hwnd_);
        if (FAILED(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, hwnd_, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &pp_, &dev_)))
            GTEST_SKIP() << "no OpenGL context for the gl device";
        ASSERT_EQ(dev_->CreateVertexDeclaration(quad_elements, &decl_), D3D_OK);
        // With culling and depth testing off, neither the winding nor the z of 0.5 can remove the
        // quad. Lighting is off for the draws that use a generated vertex stage; the tests that
        // want it turn it on themselves.
        dev_->SetRenderState(D3DRS_LIGHTING, 0);
        dev_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        dev_->SetRenderState(D3DRS_ZENABLE, 0);
    }

    // Lets go in dependency order: bindings first, then the objects, then the device. The device's
    // last Release must return 0, so a device reference that is still held somewhere fails the
    // test here.
    void TearDown() override
    {
        // dev_ is null when SetUp skipped before or during device creation.
        if (dev_) {
            dev_->SetVertexShader(nullptr);
            dev_->SetPixelShader(nullptr);
            dev_->SetRenderTarget(0, nullptr);
        }
        for (IUnknown* o : owned_)
            o->Release();
        if (decl_)
            decl_->Release();
        // Without a device the call returns 0, so a skipped test passes this check too.
        EXPECT_EQ(close_gl_test_window(hwnd_, d3d_, dev_), 0u);
    }

    // Takes over the caller's reference and hands the same pointer back, so it can wrap a creation
    // call. Null is passed through unrecorded. An object given to own() must not be released by
    // the test as well, since TearDown does it.
    template <class T> T* own(T* o)
    {
        if (o)
            owned_.push_back(o);
        return o;
    }

    // Runs the stream through mojoshader_check before the device sees it, so a mistake in a test
    // program shows up apart from a failure of the back end. Both checks are non-fatal and null
    // can come back, which is why callers that go on to use the shader assert on it.
    IDirect3DVertexShader9* vertex_shader(const std::vector<uint32_t>& t)
    {
        EXPECT_EQ(mojoshader_check(t), "");
        IDirect3DVertexShader9* s = nullptr;
        EXPECT_EQ(dev_->CreateVertexShader(t.data(), &s), D3D_OK);
        return own(s);
    }
    // The pixel counterpart of vertex_shader. Tests that expect a refusal call the device
    // directly, because this helper reports anything but D3D_OK as a failure.
    IDirect3DPixelShader9* pixel_shader(const std::vector<uint32_t>& t)
    {
        EXPECT_EQ(mojoshader_check(t), "");
        IDirect3DPixelShader9* s = nullptr;
        EXPECT_EQ(dev_->CreatePixelShader(t.data(), &s), D3D_OK);
        return own(s);
    }

    // vs_2_0 that hands the position and texture coordinate 0 on.
    IDirect3DVertexShader9* pass_through()
    {
        // Built on the first call and reused for the rest of the test; the reference in owned_
        // keeps the cached pointer valid. Repeated calls therefore bind the same shader object.
        if (!pass_)
            pass_ =
                vertex_shader(Stream(vs20)
                                  .dcl(dcl_usage_token(D3DDECLUSAGE_POSITION, 0), D(reg_input, 0))
                                  .dcl(dcl_usage_token(D3DDECLUSAGE_TEXCOORD, 0), D(reg_input, 1))
                                  .op(op_mov, {D(reg_rastout, rastout_position), S(reg_input, 0)})
                                  .op(op_mov, {D(reg_texcrdout, 0), S(reg_input, 1)})
                                  .done());
        return pass_;
    }
    // ps_2_0 that writes t0.
    IDirect3DPixelShader9* show_t0()
    {
        if (!show_)
            show_ = pixel_shader(Stream(ps20)
                                     .dcl(0x80000000u, D(reg_texture, 0))
                                     .op(op_mov, {D(reg_colorout, 0), S(reg_texture, 0)})
                                     .done());
        return show_;
    }

    // A float render target of its own, cleared to mid grey and bound.
    IDirect3DSurface9* float_target()
    {
        // The texture and its surface are made once per test. Later calls just bind the surface
        // again and clear it, so loops call this before each draw to wipe the result of the case
        // before.
        if (!target_) {
            IDirect3DTexture9* t = nullptr;
            EXPECT_EQ(dev_->CreateTexture(target_size, target_size, 1, D3DUSAGE_RENDERTARGET,
                                          D3DFMT_A32B32G32R32F, D3DPOOL_DEFAULT, &t, nullptr),
                      D3D_OK);
            // Creation failed and has been reported; callers assert on the null.
            if (!t)
                return nullptr;
            own(t);
            t->GetSurfaceLevel(0, &target_);
            own(target_);
        }
        dev_->SetRenderTarget(0, target_);
        // The clear gives 128/255, about 0.50196, in all four channels. Even where 0.5 is
        // expected, that is off by about 0.002 and outside the 1e-4 tolerance of expect_near4, so
        // a quad that was not drawn is noticed.
        dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x80808080, 1.0f, 0);
        return target_;
    }

    // The texel of a float target at its centre.
    Vec4 centre(IDirect3DSurface9* rt)
    {
        // Copies the target into a system-memory surface of the same size and format, as
        // GetRenderTargetData requires, and reads one texel from it. It therefore suits the target
        // from float_target(), not one of another format.
        IDirect3DSurface9* mem = nullptr;
        // NaN compares unequal to everything, so if a step of the readback fails, the caller's
        // comparison fails as well instead of passing by chance.
        Vec4 v = {NAN, NAN, NAN, NAN};
        if (FAILED(dev_->CreateOffscreenPlainSurface(target_size, target_size, D3DFMT_A32B32G32R32F,
                                                     D3DPOOL_SYSTEMMEM, &mem, nullptr)))
            return v;
        D3DLOCKED_RECT lr{};
        if (dev_->GetRenderTargetData(rt, mem) == D3D_OK &&
            mem->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            // Rows are Pitch bytes apart, which may be more than 8 * 16 = 128. Texel (4, 4) starts
            // at 4 * Pitch + 64, and its 16 bytes are four floats with red first.
            const auto* row = static_cast<const uint8_t*>(lr.pBits) + (target_size / 2) * lr.Pitch;
            std::memcpy(v.data(), row + (target_size / 2) * 16, 16);
            mem->UnlockRect();
        }
        mem->Release();
        return v;
    }

    // A full-target quad whose texture coordinate 0 is t everywhere.
    void draw_quad(const Vec4& t = {0, 0, 0, 1})
    {
        // A strip of top left, top right, bottom left and bottom right, spanning -1 to 1 in clip
        // space. All four corners carry the same t, so interpolation leaves it unchanged and the
        // centre texel stands for the whole quad.
        const QuadVertex v[4] = {{-1, 1, 0.5f, {t[0], t[1], t[2], t[3]}},
                                 {1, 1, 0.5f, {t[0], t[1], t[2], t[3]}},
                                 {-1, -1, 0.5f, {t[0], t[1], t[2], t[3]}},
                                 {1, -1, 0.5f, {t[0], t[1], t[2], t[3]}}};
        // Set again on each call because some tests bind an FVF or a declaration of their own in
        // between.
        dev_->SetVertexDeclaration(decl_);
        // A fatal failure in this helper returns from draw_quad but not from the test that called
        // it.
        ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(QuadVertex)), D3D_OK);
    }

    IDirect3DTexture9* texture(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb)
    {
        // Makes a one-level managed texture. argb has to hold w * h words, top row first: in a 2 x
        // 2 texture the second row begins at word 2.
        IDirect3DTexture9* t = nullptr;
        EXPECT_EQ(dev_->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t, nullptr),
                  D3D_OK);
        if (!t)
            return nullptr;
        D3DLOCKED_RECT lr{};
        if (t->LockRect(0, &lr, nullptr, 0) == D3D_OK) {
            // Copied row by row because the locked rows may be further apart than w * 4 bytes.
            for (uint32_t y = 0; y < h; ++y)
                std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, &argb[y * w], w * 4);
            t->UnlockRect(0);
        }
        return own(t);
    }

    // The pointers start as null so that TearDown can tell how far SetUp got.
    plat::WindowHandle hwnd_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    IDirect3DDevice9* dev_ = nullptr;
    D3DPRESENT_PARAMETERS pp_{};
    // Released by TearDown itself rather than through owned_.
    IDirect3DVertexDeclaration9* decl_ = nullptr;
    // target_, pass_ and show_ are caches filled on first use. Their references are held by
    // owned_, so they must not be released through these members.
    IDirect3DSurface9* target_ = nullptr;
    IDirect3DVertexShader9* pass_ = nullptr;
    IDirect3DPixelShader9* show_ = nullptr;
    // One reference per entry, released in TearDown before the device. The same object may appear
    // twice only if two references were taken.
    std::vector<IUnknown*> owned_;
};

void expect_near4(const Vec4& got, const Vec4& want)
{
    // The tolerance grows with the expected value: it is 1e-4 near zero and about 0.0011 at 100.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // An infinity needs an exact comparison, because the difference of two equal infinities is
        // NaN and EXPECT_NEAR would fail on it.
        if (std::isinf(want[i])) {
            EXPECT_EQ(got[i], want[i]);
        } else {
            EXPECT_NEAR(got[i], want[i], 1e-4f + 1e-5f * std::fabs(want[i]));
        }
    }
}

// One row of a program table: a body that is placed between a common head and tail, and the texel
// it should produce. Results travel through r0 because the tail copies r0 to the output.
struct ProgramCase
{
    const char* what;
    std::function<void(Stream&)> body; // leaves its result in r0
    Vec4 want;
    // Texture coordinate 0 of the quad. The pixel table passes it to draw_quad; the vertex table
    // draws with the default.
    Vec4 t0 = {0, 0, 0, 1};
    // Runs after the shader is created and before the draw, for device state that one case needs.
    // The state stays set for the cases after it.
    std::function<void(IDirect3DDevice9*)> setup = nullptr;
    bool own_tail = false; // the body writes the outputs and ends itself
};

// Destination token for r0. The mask leaves the unnamed components as they were, which lets one
// case gather several scalar results in one register.
uint32_t r0(uint8_t mask = mask_all, uint8_t mods = 0)
{
    return D(reg_temp, 0, mask, mods);
}
// Source token for a float constant. Scalar instructions are given rep(n), which repeats component
// n: c(0, rep(3)) reads c0.w.
uint32_t c(uint32_t n, uint8_t swz = swizzle_identity, SrcMod mod = srcmod_none)
{
    return S(reg_const, n, swz, mod);
}

// Builds one ps_2_0 program per case, draws it over the target and compares the centre texel. The
// vertex side is the same pass-through throughout, so a wrong value points at the pixel program or
// its constants.
TEST_F(GlShaderTest, PixelProgramsComputeAsTheShaderModelSays)
{
    const std::vector<ProgramCase> cases = {
        {"mad",
         [](Stream& s) {
             // Component by component: -2 * 3 + 0.1 = -5.9, 0.5 * -1 + 0.2 = -0.3, 3 * 0.25 + 0.3
             // = 1.05 and 0 * 4 + 0.4 = 0.4.
             s.op(op_mad, {r0(), c(0), c(1), c(2)});
         },
         {-5.9f, -0.3f, 1.05f, 0.4f}},
        {"swizzle",
         [](Stream& s) {
             s.op(op_mov, {r0(), c(0, swizzle(3, 2, 1, 0))});
         },
         {0, 3, 0.5f, -2}},
        {"write mask",
         [](Stream& s) {
             // The second mov touches y and w alone, so x and z keep 0.1 and 0.3 from c2.
             s.op(op_mov, {r0(), c(2)}).op(op_mov, {r0(mask_y | mask_w), c(1)});
         },
         {0.1f, -1, 0.3f, 4}},
        {"negate and absolute value",
         [](Stream& s) {
             // -c0 + |c1|: 2 + 3 = 5, -0.5 + 1 = 0.5, -3 + 0.25 = -2.75, 0 + 4 = 4.
             s.op(op_add,
                  {r0(), c(0, swizzle_identity, srcmod_neg), c(1, swizzle_identity, srcmod_abs)});
         },
         {5, 0.5f, -2.75f, 4}},
        {"saturate",
         [](Stream& s) {
             s.op(op_mov, {r0(mask_all, resmod_saturate), c(0)});
         },
         {0, 0.5f, 1, 0}},
        {"rcp and rsq of 0 and of a negative",
         [](Stream& s) {
             // c0.w is 0 and c0.x is -2. The reciprocal of 0 is infinity, and rsq works on the
             // absolute value, so -2 gives 1 / sqrt(2) rather than NaN.
             s.op(op_rcp, {r0(mask_x), c(0, rep(3))})
                 .op(op_rcp, {r0(mask_y), c(0, rep(0))})
                 .op(op_rsq, {r0(mask_z), c(0, rep(0))})
                 .op(op_rsq, {r0(mask_w), c(0, rep(3))});
         },
         {inf, -0.5f, 0.70710678f, inf}},
        {"log and pow of |x|, and of 0",
         [](Stream& s) {
             // log and pow take the absolute value of their first operand: log2(2) = 1 and 2 to
             // the power 3 = 8, both from -2. A zero gives -infinity for log and 0 for pow.
             s.op(op_log, {r0(mask_x), c(0, rep(0))})
                 .op(op_log, {r0(mask_y), c(0, rep(3))})
                 .op(op_pow, {r0(mask_z), c(0, rep(0)), c(1, rep(0))})
                 .op(op_pow, {r0(mask_w), c(0, rep(3)), c(1, rep(0))});
         },
         {1, -inf, 8, 0}},
        {"exp and frc",
         [](Stream& s) {
             // 2 to the power 4 is 16. frc is v - floor(v), so -1.25 gives -1.25 + 2 = 0.75 and
             // not -0.25.
             s.op(op_exp, {r0(mask_x), c(1, rep(3))})
                 .op(op_frc, {r0(mask_y | mask_z | mask_w), c(4)});
         },
         {16, 0.75f, 0.75f, 0.5f}},
        {"cmp against 0, negative zero included",
         [](Stream& s) {
             // The choice is per component on c5 >= 0. Just x, at -1, takes c2; the 0 in y and the
             // negative zero in w both count as non-negative and take c1.
             s.op(op_cmp, {r0(), c(5), c(1), c(2)});
         },
         {0.1f, -1, 0.25f, 4}},
        {"lrp",
         [](Stream& s) {
             // c2 * (c1 - c0) + c0. For x that is 0.1 * 5 - 2 = -1.5, and for z it is 0.3 * -2.75
             // + 3 = 2.175. Swapping the last two operands would change the result.
             s.op(op_lrp, {r0(), c(2), c(1), c(0)});
         },
         {-1.5f, 0.2f, 2.175f, 1.6f}},
        {"dp2add, dp3 and dp4",
         [](Stream& s) {
             // dp2add: -6 - 0.5 + 0.4 = -6.1. dp3: -6 - 0.5 + 0.75 = -5.75. dp4 of c1 and c2: 0.3
             // - 0.2 + 0.075 + 1.6 = 1.775, written to both z and w.
             s.op(op_dp2add, {r0(mask_x), c(0), c(1), c(2, rep(3))})
                 .op(op_dp3, {r0(mask_y), c(0), c(1)})
                 .op(op_dp4, {r0(mask_z | mask_w), c(1), c(2)});
         },
         {-6.1f, -5.75f, 1.775f, 1.775f}},
        {"nrm",
         [](Stream& s) {
             // (3, 0, 4) has length 5, giving 0.6, 0 and 0.8. The mask leaves out w, which keeps
             // the 0.4 of the mov before it; the 10 in c6.w must not enter the length.
             s.op(op_mov, {r0(), c(2)}).op(op_nrm, {r0(mask_x | mask_y | mask_z), c(6)});
         },
         {0.6f, 0, 0.8f, 0.4f}},
        {"min and max",
         [](Stream& s) {
             s.op(op_min, {r0(mask_x | mask_y), c(0), c(1)})
                 .op(op_max, {r0(mask_z | mask_w), c(0), c(1)});
         },
         {-2, -1, 3, 4}},
        {"def wins over the set constant",
         [](Stream& s) {
             // The device holds 9s in c7. The def inside the program has to hide them while that
             // program runs.
             s.def(7, 1, 2, 3, 4).op(op_mov, {r0(), c(7)});
         },
         {1, 2, 3, 4}},
        {"sincos",
         [](Stream& s) {
             // x receives the cosine and y the sine of 0.5. The two further constant operands
             // belong to the ps_2_0 form of the instruction; the expected values do not depend on
             // what c1 and c2 hold. The mov first clears z and w, which sincos leaves alone.
             s.op(op_mov, {r0(), c(3)})
                 .op(op_sincos, {r0(mask_x | mask_y), c(4, rep(3)), c(1), c(2)});
         },
         {0.87758256f, 0.47942554f, 0, 0}},
        {"texture coordinates reach the program",
         [](Stream& s) {
             // -3 and 100 show that coordinates arrive without being clamped to 0..1.
             s.op(op_mov, {r0(), S(reg_texture, 0)});
         },
         {0.25f, -3, 100, 1},
         {0.25f, -3, 100, 1}},
    };
    IDirect3DSurface9* rt = float_target();
    ASSERT_NE(rt, nullptr);
    // Set once before the loop: constants belong to the device, not to a shader, and so outlast
    // the change of program in each case.
    dev_->SetPixelShaderConstantF(0, &pixel_constants[0][0], 8);
    dev_->SetVertexShader(pass_through());
    for (const ProgramCase& pc : cases) {
        SCOPED_TRACE(pc.what);
        Stream s(ps20);
        s.dcl(0x80000000u, D(reg_texture, 0));
        pc.body(s);
        s.op(op_mov, {D(reg_colorout, 0), S(reg_temp, 0)});
        IDirect3DPixelShader9* ps = pixel_shader(s.done());
        ASSERT_NE(ps, nullptr);
        dev_->SetPixelShader(ps);
        float_target();
        draw_quad(pc.t0);
        expect_near4(centre(rt), pc.want);
    }
}

// The vertex program's r0 leaves as texture coordinate 0 and show_t0 writes it to the float
// target. The tested part does not depend on the vertex, so the four corners agree and
// interpolation keeps the value.
TEST_F(GlShaderTest, VertexProgramsComputeAsTheShaderModelSays)
{
    // The value is captured by copy because the returned function runs later, from the case loop,
    // when the parameter is gone.
    const auto bool0 = [](int32_t b) {
        return [b](IDirect3DDevice9* dev) { dev->SetVertexShaderConstantB(0, &b, 1); };
    };
    // A relative operand takes two tokens: the constant register with its relative flag set, then
    // the register that supplies the index, with one component repeated over the swizzle.
    const auto relative = [](uint32_t n, RegType through, unsigned comp) {
        return std::vector<uint32_t>{src_token(reg_const, n, swizzle_identity, srcmod_none, true),
                                     src_token(through, 0, rep(comp))};
    };
    // Writes an instruction whose operands may take more than one token. The length in the
    // instruction token counts parameter tokens, address tokens included: the add in the loop case
    // has a destination, r0, c[20] and aL, so 4.
    auto op_rel = [&](Stream& s, uint16_t opcode, uint32_t dst, std::vector<uint32_t> a,
                      std::vector<uint32_t> b = {}) {
        std::vector<uint32_t> params = {dst};
        params.insert(params.end(), a.begin(), a.end());
        params.insert(params.end(), b.begin(), b.end());
        s.raw(instruction_token(opcode, uint32_t(params.size())));
        for (uint32_t p : params)
            s.raw(p);
    };
    const std::vector<ProgramCase> cases = {
        {"loop over aL reads c[aL + 20]",
         [&](Stream& s) {
             // i0 = (3, 0, 1, 0) means three passes, aL starting at 0 and rising by 1. The reads
             // are c20, c21 and c22, which add up to (1, 2, 3, 0).
             s.defi(0, 3, 0, 1, 0)
                 .op(op_mov, {r0(), c(3)})
                 .op(op_loop, {S(reg_loop, 0), S(reg_constint, 0)});
             op_rel(s, op_add, r0(), {S(reg_temp, 0)}, relative(20, reg_loop, 0));
             s.op(op_endloop, {});
         },
         {1, 2, 3, 0}},
        {"rep counts an integer constant set through the device",
         [](Stream& s) {
             // i1 is not defined in the program, so the count of 2 has to come from the device:
             // twice c21 is (0, 4, 0, 0).
             s.op(op_mov, {r0(), c(3)})
                 .op(op_rep, {S(reg_constint, 1)})
                 .op(op_add, {r0(), S(reg_temp, 0), c(21)})
                 .op(op_endrep, {});
         },
         {0, 4, 0, 0},
         {0, 0, 0, 1},
         [](IDirect3DDevice9* dev) {
             const int32_t i1[4] = {2, 0, 0, 0};
             dev->SetVertexShaderConstantI(1, i1, 1);
         }},
        {"mova rounds, and reads outside the file are clamped to it",
         [&](Stream& s) {
             // 1.6 rounds to 2, giving c22. 1020 is held at c255 and -980 at c0. The three reads
             // add up to (0.5, 0, 3, 7), each contributing a different channel.
             s.op(op_mova, {D(reg_addr, 0, mask_x | mask_y | mask_z), c(10)});
             op_rel(s, op_mov, r0(), relative(20, reg_addr, 0));                   // c22
             op_rel(s, op_add, r0(), {S(reg_temp, 0)}, relative(20, reg_addr, 1)); // c255
             op_rel(s, op_add, r0(), {S(reg_temp, 0)}, relative(20, reg_addr, 2)); // c0
         },
         {0.5f, 0, 3, 7}},
        {"if on a true boolean",
         [](Stream& s) {
             // The branches load different rows, so the result tells which one ran: c20 for true,
             // c21 for false.
             s.op(op_if, {S(reg_constbool, 0)})
                 .op(op_mov, {r0(), c(20)})
                 .op(op_else, {})
                 .op(op_mov, {r0(), c(21)})
                 .op(op_endif, {});
         },
         {1, 0, 0, 0},
         {0, 0, 0, 1},
         bool0(1)},
        {"if on a false boolean",
         [](Stream& s) {
             s.op(op_if, {S(reg_constbool, 0)})
                 .op(op_mov, {r0(), c(20)})
                 .op(op_else, {})
                 .op(op_mov, {r0(), c(21)})
                 .op(op_endif, {});
         },
         {0, 2, 0, 0},
         {0, 0, 0, 1},
         bool0(0)},
        {"lit facing the light",
         [](Stream& s) {
             // c11 holds N.L = 0.5, N.H = 0.25 and the power 2 in w, so diffuse is 0.5 and
             // specular is 0.25 squared, 0.0625.
             s.op(op_lit, {r0(), c(11)});
         },
         {1, 0.5f, 0.0625f, 1}},
        {"lit facing away",
         [](Stream& s) {
             // With N.L at -0.5 both terms must be 0, although N.H is still positive.
             s.op(op_lit, {r0(), c(12)});
         },
         {1, 0, 0, 1}},
        {"slt and sge",
         [](Stream& s) {
             // 1 < 2 gives 1 and 2 < 2 gives 0; 3 >= 2 and 4 >= 2 both give 1.
             s.op(op_slt, {r0(mask_x | mask_y), c(13), c(14)})
                 .op(op_sge, {r0(mask_z | mask_w), c(13), c(14)});
         },
         {1, 0, 1, 1}},
        {"dst",
         [](Stream& s) {
             // The result is 1, then y times y = 4, then z of the first operand = 3 and w of the
             // second = 2.
             s.op(op_dst, {r0(), c(13), c(14)});
         },
         {1, 4, 3, 2}},
        {"m4x4",
         [](Stream& s) {
             // Names c20 but reads c20 to c23, one dot product per row: 1 * 1, 2 * 2, 3 * 3, 4 *
             // 4.
             s.op(op_m4x4, {r0(), c(13), c(20)});
         },
         {1, 4, 9, 16}},
        {"call into a subroutine",
         [](Stream& s) {
             // Subroutines stand after the ret of the main program, so the common tail cannot be
             // appended behind this body. The case writes its outputs itself, after the call has
             // added c22 to r0, and sets own_tail.
             s.op(op_mov, {r0(), c(3)})
                 .op(op_call, {S(reg_label, 0)})
                 .op(op_mov, {D(reg_rastout, rastout_position), S(reg_input, 0)})
                 .op(op_mov, {D(reg_texcrdout, 0), S(reg_temp, 0)})
                 .op(op_ret, {})
                 .op(op_label, {S(reg_label, 0)})
                 .op(op_add, {r0(), S(reg_temp, 0), c(22)})
                 .op(op_ret, {});
         },
         {0, 0, 3, 0},
         {0, 0, 0, 1},
         nullptr,
         true},
    };
    IDirect3DSurface9* rt = float_target();
    ASSERT_NE(rt, nullptr);
    set_vertex_constants(dev_);
    dev_->SetPixelShader(show_t0());
    for (const ProgramCase& pc : cases) {
        SCOPED_TRACE(pc.what);
        Stream s(vs20);
        // Describes c as one range of 256 registers from c0, which covers the places the relative
        // reads can reach, c255 included.
        s.raw_words(constant_table(vs20, {{"c", 0, 256}}));
        s.dcl(dcl_usage_token(D3DDECLUSAGE_POSITION, 0), D(reg_input, 0));
        pc.body(s);
        if (!pc.own_tail) {
            s.op(op_mov, {D(reg_rastout, rastout_position), S(reg_input, 0)});
            s.op(op_mov, {D(reg_texcrdout, 0), S(reg_temp, 0)});
        }
        IDirect3DVertexShader9* vs = vertex_shader(s.done());
        ASSERT_NE(vs, nullptr);
        // Must come before the draw, which is when the device's integer and boolean constants take
        // effect.
        if (pc.setup)
            pc.setup(dev_);
        dev_->SetVertexShader(vs);
        float_target();
        draw_quad();
        expect_near4(centre(rt), pc.want);
    }
}

// In version 1.1 instruction tokens carry no length, hence the 0 and false handed to op() and the
// raw tokens in the bodies. The address register is also loaded with a plain mov here, and a
// relative read has no token of its own for the index.
TEST_F(GlShaderTest, Vs11KeepsItsOwnAddressAndPartialPrecisionRules)
{
    struct Case
    {
        const char* what;
        std::vector<uint32_t> body;
        Vec4 want;
    };
    // A mov token without a length. In the first case it starts the second instruction, mov r0,
    // c[a0.x + 20].
    const uint32_t pos = instruction_token(op_mov, 0);
    // With a0 = 1 the read is c21; rounding as mova does would give c22. expp of 2.5 gives 2 to
    // the floor, 4, the fraction 0.5, the full 2 to the 2.5 = 5.656854, and 1. logp of 8 gives the
    // exponent 3, the mantissa 1, the logarithm 3, and 1.
    const std::vector<Case> cases = {
        // mov to a0 truncates towards -inf (1.6 -> 1); no address token follows.
        {"mov a0 floors",
         {instruction_token(op_mov, 0), D(reg_addr, 0, mask_x), c(10, rep(0)), pos, r0(),
          src_token(reg_const, 20, swizzle_identity, srcmod_none, true)},
         {0, 2, 0, 0}},
        {"expp", {instruction_token(op_expp, 0), r0(), c(15, rep(0))}, {4, 0.5f, 5.656854f, 1}},
        {"logp", {instruction_token(op_logp, 0), r0(), c(15, rep(1))}, {3, 1, 3, 1}},
    };
    IDirect3DSurface9* rt = float_target();
    ASSERT_NE(rt, nullptr);
    set_vertex_constants(dev_);
    dev_->SetPixelShader(show_t0());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Stream s(vs11);
        s.raw_words(constant_table(vs11, {{"c", 0, 256}}));
        s.op(op_dcl, {dcl_usage_token(D3DDECLUSAGE_POSITION, 0), D(reg_input, 0)}, 0, false);
        s.op(op_mov, {D(reg_rastout, rastout_position), S(reg_input, 0)}, 0, false);
        for (uint32_t t : k.body)
            s.raw(t);
        s.op(op_mov, {D(reg_texcrdout, 0), S(reg_temp, 0)}, 0, false);
        IDirect3DVertexShader9* vs = vertex_shader(s.done());
        ASSERT_NE(vs, nullptr);
        dev_->SetVertexShader(vs);
        float_target();
        draw_quad();
        expect_near4(centre(rt), k.want);
    }
}

TEST_F(GlShaderTest, TexturesAreSampledLoadedProjectedAndKilled)
{
    // 2 x 2, point sampled: red, green on top; blue, white below.
    IDirect3DTexture9* tex = texture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
    ASSERT_NE(tex, nullptr);
    IDirect3DCubeTexture9* cube = nullptr;
    ASSERT_EQ(dev_->CreateCubeTexture(1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &cube, nullptr),
              D3D_OK);
    own(cube);
    // Face 0 is positive x and alone has a colour: 0x33, 0x66 and 0x99 are 0.2, 0.4 and 0.6. The
    // other faces are black, so a lookup on a wrong face is noticed.
    const uint32_t faces[6] = {0xFF336699, 0xFF000000, 0xFF000000,
                               0xFF000000, 0xFF000000, 0xFF000000};
    for (uint32_t f = 0; f < 6; ++f) {
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(cube->LockRect(D3DCUBEMAP_FACES(f), 0, &lr, nullptr, 0), D3D_OK);
        std::memcpy(lr.pBits, &faces[f], 4);
        cube->UnlockRect(D3DCUBEMAP_FACES(f), 0);
    }
    // Point sampling without mip levels returns a texel's exact colour, so the expected values
    // need no blending of neighbours.
    dev_->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    dev_->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    dev_->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);

    struct Case
    {
        const char* what;
        SamplerType kind;
        // The control bits of the texld instruction; 0xFF is this table's own mark for a texkill
        // case and is not passed on as controls.
        uint8_t controls;
        Vec4 t0;
        Vec4 want;
    };
    const float grey = 128.0f / 255.0f; // the clear colour: the pixel was killed
    // (0.25, 0.75) lies in the lower left texel, blue. (1.5, 0.5) divided by 2 is (0.75, 0.25),
    // the upper right texel, green; without the division another texel could be hit. The cube
    // direction (1, 0.1, 0.1) has x as its largest axis and so picks face 0.
    const std::vector<Case> cases = {
        {"texld", sampler_2d, 0, {0.25f, 0.75f, 0, 1}, {0, 0, 1, 1}},
        {"texldp divides by w", sampler_2d, texld_project, {1.5f, 0.5f, 0, 2}, {0, 1, 0, 1}},
        // 1/0 is clamped to a far texel centre: the read stays a read.
        {"texldp with w 0", sampler_2d, texld_project, {0.25f, 0.25f, 0, 0}, {1, 0, 0, 1}},
        {"texld from a cube", sampler_cube, 0, {1, 0.1f, 0.1f, 1}, {0.2f, 0.4f, 0.6f, 1}},
        {"texkill on a negative coordinate",
         sampler_2d,
         0xFF,
         {0.25f, -0.25f, 0, 1},
         {grey, grey, grey, grey}},
        {"texkill passes non-negative ones", sampler_2d, 0xFF, {0.25f, 0.25f, 0, 1}, {1, 0, 0, 1}},
    };
    IDirect3DSurface9* rt = float_target();
    ASSERT_NE(rt, nullptr);
    dev_->SetVertexShader(pass_through());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Stream s(ps20);
        s.dcl(0x80000000u, D(reg_texture, 0));
        s.dcl(dcl_sampler_token(k.kind), D(reg_sampler, 0));
        // texkill drops the pixel if a coordinate is negative, so the clear colour stays. The
        // sample still follows, with plain controls.
        if (k.controls == 0xFF)
            s.op(op_texkill, {D(reg_texture, 0)});
        s.op(op_tex, {r0(), S(reg_texture, 0), S(reg_sampler, 0)},
             k.controls == 0xFF ? 0 : k.controls);
        s.op(op_mov, {D(reg_colorout, 0), S(reg_temp, 0)});
        IDirect3DPixelShader9* ps = pixel_shader(s.done());
        ASSERT_NE(ps, nullptr);
        dev_->SetPixelShader(ps);
        // The two texture types share just a base class, so one side is cast for the conditional
        // expression to have a type.
        dev_->SetTexture(0,
                         k.kind == sampler_cube ? static_cast<IDirect3DBaseTexture9*>(cube) : tex);
        float_target();
        draw_quad(k.t0);
        const Vec4 got = centre(rt);
        // The texels have 8 bits per channel, so one step of 1/255 is allowed instead of the
        // tighter float tolerance.
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(got[i], k.want[i], 1.0f / 255.0f) << i;
    }
    // TearDown unbinds shaders and the target but not textures, so the binding is dropped here
    // before the textures are released.
    dev_->SetTexture(0, nullptr);
}

// Covers both mixed pairings: a generated vertex stage feeding a translated pixel program, then a
// translated vertex program feeding a generated pixel stage. Colour and coordinates have to meet
// at the same interpolators in both.
TEST_F(GlShaderTest, TranslatedStagesPairWithGeneratedOnes)
{
    IDirect3DSurface9* rt = float_target();
    ASSERT_NE(rt, nullptr);
    // Generated vertex stage (pre-transformed, diffuse and one coordinate set)
    // before a pixel program that reads v0 and t0.
    struct ScreenVertex
    {
        float x, y, z, rhw;
        D3DCOLOR diffuse;
        float u, v;
    };
    // Pre-transformed positions are in pixels, so 0 to 8 covers the target.
    const float e = float(target_size);
    const ScreenVertex sv[4] = {{0, 0, 0.5f, 1, 0xFF336699, 0.25f, 0.5f},
                                {e, 0, 0.5f, 1, 0xFF336699, 0.25f, 0.5f},
                                {0, e, 0.5f, 1, 0xFF336699, 0.25f, 0.5f},
                                {e, e, 0.5f, 1, 0xFF336699, 0.25f, 0.5f}};
    // Red and green come from the diffuse colour in v0, 0x33 and 0x66 or 0.2 and 0.4. The swizzle
    // (0, 1, 0, 1) brings the coordinate's x and y into z and w, giving 0.25 and 0.5.
    IDirect3DPixelShader9* ps =
        pixel_shader(Stream(ps20)
                         .dcl(0x80000000u, D(reg_input, 0))
                         .dcl(0x80000000u, D(reg_texture, 0))
                         .op(op_mov, {r0(mask_x | mask_y), S(reg_input, 0)})
                         .op(op_mov, {r0(mask_z | mask_w), S(reg_texture, 0, swizzle(0, 1, 0, 1))})
                         .op(op_mov, {D(reg_colorout, 0), S(reg_temp, 0)})
                         .done());
    dev_->SetPixelShader(ps);
    // No vertex shader is bound in this test so far, so the FVF selects the generated stage. Its
    // fields must follow the order of ScreenVertex.
    dev_->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, sv, sizeof(ScreenVertex)), D3D_OK);
    expect_near4(centre(rt), {0.2f, 0.4f, 0.25f, 0.5f});

    // A vertex program before the generated pixel stage: oD0 is the diffuse.
    dev_->SetPixelShader(nullptr);
    IDirect3DVertexShader9* vs =
        vertex_shader(Stream(vs20)
                          .dcl(dcl_usage_token(D3DDECLUSAGE_POSITION, 0), D(reg_input, 0))
                          .op(op_mov, {D(reg_rastout, rastout_position), S(reg_input, 0)})
                          .op(op_mov, {D(reg_attrout, 0), c(2)})
                          .done());
    const float c2[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    dev_->SetVertexShaderConstantF(2, c2, 1);
    dev_->SetVertexShader(vs);
    // Stage 0 passes the diffuse colour and alpha on unchanged, so the target shows exactly what
    // the program wrote to oD0.
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    dev_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    float_target();
    // draw_quad binds its own declaration again, which replaces the FVF of the first half.
    draw_quad();
    expect_near4(centre(rt), {0.1f, 0.2f, 0.3f, 0.4f});
}

// Counts linked programs around draws to show which state changes make the back end build another
// one. Comparing counts keeps the test free of how many programs exist to begin with.
TEST_F(GlShaderTest, OnePairKeepsOneProgramAcrossFixedFunctionState)
{
    ASSERT_NE(float_target(), nullptr);
    dev_->SetVertexShader(pass_through());
    dev_->SetPixelShader(show_t0());
    draw_quad();
    // Read after a draw, so the program for this pair is already counted.
    const size_t programs = d3d9_gl_program_count(dev_);
    // States only the generated stages read change nothing for this pair.
    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Direction = {0, 0, 1};
    dev_->SetLight(0, &light);
    dev_->LightEnable(0, true);
    dev_->SetRenderState(D3DRS_LIGHTING, 1);
    dev_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
    dev_->SetRenderState(D3DRS_SPECULARENABLE, 1);
    draw_quad();
    EXPECT_EQ(d3d9_gl_program_count(dev_), programs);
    // Alpha test is the device's own, and changes the pixel stage.
    dev_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    dev_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    // The pair is the same, so exactly one more program is expected: the same shaders with the
    // alpha test added.
    draw_quad();
    EXPECT_EQ(d3d9_gl_program_count(dev_), programs + 1);
}

// The rule checked is that start and start + count both stay within the register file: 256 float
// registers for vertex programs, 32 for pixel programs, 16 for integers and for booleans.
TEST_F(GlShaderTest, ConstantWritesPastTheFileAreRefusedAndChangeNothing)
{
    const float f[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int32_t i[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case
    {
        const char* what;
        std::function<HRESULT()> call;
        HRESULT want;
    };
    // Writing nothing at 256 ends just at the limit and is accepted, while 257 already starts past
    // it. For the huge count, 1 + 0xFFFFFFFF wraps to 0 in 32 bits, so the limit cannot be tested
    // with a plain 32-bit sum. The 17 booleans exceed what i holds, so that call must be refused
    // before the data is read.
    const std::vector<Case> cases = {
        {"vertex float, last register", [&] { return dev_->SetVertexShaderConstantF(255, f, 1); },
         D3D_OK},
        {"vertex float, one past", [&] { return dev_->SetVertexShaderConstantF(255, f, 2); },
         D3DERR_INVALIDCALL},
        {"vertex float, none at the end", [&] { return dev_->SetVertexShaderConstantF(256, f, 0); },
         D3D_OK},
        {"vertex float, start past", [&] { return dev_->SetVertexShaderConstantF(257, f, 0); },
         D3DERR_INVALIDCALL},
        {"vertex float, huge count",
         [&] { return dev_->SetVertexShaderConstantF(1, f, 0xFFFFFFFF); }, D3DERR_INVALIDCALL},
        {"vertex int", [&] { return dev_->SetVertexShaderConstantI(15, i, 2); },
         D3DERR_INVALIDCALL},
        {"vertex bool", [&] { return dev_->SetVertexShaderConstantB(15, i, 2); },
         D3DERR_INVALIDCALL},
        {"pixel float, last register", [&] { return dev_->SetPixelShaderConstantF(31, f, 1); },
         D3D_OK},
        {"pixel float, one past", [&] { return dev_->SetPixelShaderConstantF(31, f, 2); },
         D3DERR_INVALIDCALL},
        {"pixel int", [&] { return dev_->SetPixelShaderConstantI(16, i, 1); }, D3DERR_INVALIDCALL},
        {"pixel bool", [&] { return dev_->SetPixelShaderConstantB(0, i, 17); }, D3DERR_INVALIDCALL},
        {"no data", [&] { return dev_->SetVertexShaderConstantF(0, nullptr, 1); },
         D3DERR_INVALIDCALL},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.call(), k.want);
    }
    // The refused write left c31 as the accepted one made it.
    IDirect3DSurface9* rt = float_target();
    ASSERT_NE(rt, nullptr);
    // c31 itself is in range but the second register is not. The write has to be refused as a
    // whole, so c31 still holds the 1, 2, 3, 4 of the accepted call and no -1.
    const float other[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(dev_->SetPixelShaderConstantF(31, other, 2), D3DERR_INVALIDCALL);
    dev_->SetVertexShader(pass_through());
    dev_->SetPixelShader(pixel_shader(Stream(ps20).op(op_mov, {D(reg_colorout, 0), c(31)}).done()));
    draw_quad();
    expect_near4(centre(rt), {1, 2, 3, 4});
}

// Checks refusals at creation, with the output pointer cleared, and then that an accepted stream
// can be read back. Streams go straight to the device because the fixture's helpers expect
// success.
TEST_F(GlShaderTest, CreationRefusesStreamsTheDeviceCannotRun)
{
    const std::vector<uint32_t> pixel = Stream(ps20).op(op_mov, {D(reg_colorout, 0), c(0)}).done();
    const std::vector<uint32_t> vertex = Stream(vs20).op(op_mov, {D(reg_rastout, 0), c(0)}).done();
    // Float constants end at c255, so c300 has no register behind it.
    const std::vector<uint32_t> bad_register =
        Stream(vs20).op(op_mov, {D(reg_rastout, 0), c(300)}).done();
    const std::vector<uint32_t> high_sampler =
        Stream(ps20).dcl(dcl_sampler_token(sampler_2d), D(reg_sampler, 9)).done();
    // Reads v3 without a dcl, so no vertex element could be matched to it.
    const std::vector<uint32_t> undeclared_input =
        Stream(vs20).op(op_mov, {D(reg_rastout, 0), S(reg_input, 3)}).done();
    // A pointer value that is not null, so that finding null afterwards proves the refused call
    // wrote it.
    IDirect3DVertexShader9* vs = reinterpret_cast<IDirect3DVertexShader9*>(1);
    IDirect3DPixelShader9* ps = reinterpret_cast<IDirect3DPixelShader9*>(1);
    EXPECT_EQ(dev_->CreateVertexShader(pixel.data(), &vs), D3DERR_INVALIDCALL);
    EXPECT_EQ(vs, nullptr);
    EXPECT_EQ(dev_->CreatePixelShader(vertex.data(), &ps), D3DERR_INVALIDCALL);
    EXPECT_EQ(ps, nullptr);
    for (const std::vector<uint32_t>* t : {&bad_register, &undeclared_input}) {
        // Set again for each stream, because the null left by the call before would hide a missing
        // write.
        vs = reinterpret_cast<IDirect3DVertexShader9*>(1);
        EXPECT_EQ(dev_->CreateVertexShader(t->data(), &vs), D3DERR_INVALIDCALL);
        EXPECT_EQ(vs, nullptr);
    }
    EXPECT_EQ(dev_->CreatePixelShader(high_sampler.data(), &ps), D3DERR_INVALIDCALL);
    EXPECT_EQ(dev_->CreatePixelShader(nullptr, &ps), D3DERR_INVALIDCALL);

    // An accepted stream comes back as created, up to its end token.
    std::vector<uint32_t> with_tail = vertex;
    // CreateVertexShader is given no length, so the device has to find the end token itself. The
    // extra word after it must not be kept.
    with_tail.push_back(0x12345678);
    ASSERT_EQ(dev_->CreateVertexShader(with_tail.data(), &vs), D3D_OK);
    own(vs);
    uint32_t bytes = 0;
    // With a null buffer the call reports the size in bytes; the second call then fills a buffer
    // of that size.
    ASSERT_EQ(vs->GetFunction(nullptr, &bytes), D3D_OK);
    EXPECT_EQ(bytes, vertex.size() * 4);
    std::vector<uint32_t> back(vertex.size());
    ASSERT_EQ(vs->GetFunction(back.data(), &bytes), D3D_OK);
    EXPECT_EQ(back, vertex);
    IDirect3DVertexShader9* got = nullptr;
    dev_->SetVertexShader(vs);
    ASSERT_EQ(dev_->GetVertexShader(&got), D3D_OK);
    EXPECT_EQ(got, vs);
    // GetVertexShader adds a reference for the caller; left unreleased it would keep the shader
    // alive past TearDown.
    got->Release();
}

// Draws twice with opposite half-spaces to show both outcomes at the centre texel. The plane is
// applied to the program's output position as it stands, with no transform set.
TEST_F(GlShaderTest, ClipPlanesUnderAVertexProgramAreInClipSpace)
{
    IDirect3DSurface9* rt = float_target();
    ASSERT_NE(rt, nullptr);
    dev_->SetVertexShader(pass_through());
    dev_->SetPixelShader(show_t0());
    // Keeps x >= 0.5 of clip space: the centre (x = 0) is cut away.
    const float plane[4] = {1, 0, 0, -0.5f};
    dev_->SetClipPlane(0, plane);
    // A bit mask: bit 0 enables plane 0.
    dev_->SetRenderState(D3DRS_CLIPPLANEENABLE, 1);
    draw_quad({1, 1, 1, 1});
    const float grey = 128.0f / 255.0f;
    expect_near4(centre(rt), {grey, grey, grey, grey});
    // At the centre, -0 + 0.5 is positive, so the texel is kept; with the first plane it was 0 -
    // 0.5.
    const float keep[4] = {-1, 0, 0, 0.5f};
    dev_->SetClipPlane(0, keep);
    float_target();
    draw_quad({1, 1, 1, 1});
    expect_near4(centre(rt), {1, 1, 1, 1});
}

// The shipped programs are many, and each links twice: they are taken in
// shards, each its own test, that run side by side.
constexpr int shipped_shards = 8;
// Inherits the whole fixture and adds a shard number, so a shard gets its own window and device.
class GlShippedShaderTest : public GlShaderTest, public ::testing::WithParamInterface<int>
{};

// Starts at the shard number and steps by the shard count: shard 3 takes programs 3, 11, 19 and so
// on. Over the eight shards each program is visited once.
TEST_P(GlShippedShaderTest, EveryShippedProgramIsValidAndLinks)
{
    // The environment variable wins over the directory compiled in through the macro of the same
    // name.
    const char* env = std::getenv("TAVRIN_SHADER_DATA_DIR");
    const std::filesystem::path dir = env ? env : TAVRIN_SHADER_DATA_DIR;
    std::string errors;
    const std::vector<ShippedShader> programs = shipped_shaders(dir, errors);
    // Checked before the skip, so errors met while gathering the sources are reported even if no
    // program came out.
    EXPECT_EQ(errors, "");
    if (programs.empty())
        GTEST_SKIP() << "no shader sources under " << dir;
    ASSERT_NE(float_target(), nullptr);
    for (size_t i = static_cast<size_t>(GetParam()); i < programs.size(); i += shipped_shards) {
        const ShippedShader& sh = programs[i];
        SCOPED_TRACE(sh.name);
        // A fragment linked alone may read temporaries that others write.
        const std::string mojo = mojoshader_check(sh.tokens);
        // The one tolerated message is a read of an unwritten temporary in a vertex program. Pixel
        // programs must pass with no message.
        if (!sh.vertex || mojo.find("used uninitialized") == std::string::npos) {
            EXPECT_EQ(mojo, "");
        }
        // Each with a translated and with a generated other stage.
        for (bool generated : {false, true}) {
            if (sh.vertex) {
                IDirect3DVertexShader9* vs = nullptr;
                ASSERT_EQ(dev_->CreateVertexShader(sh.tokens.data(), &vs), D3D_OK);
                dev_->SetVertexShader(vs);
                dev_->SetPixelShader(generated ? nullptr : show_t0());
                // No pixels are compared. The draw makes the device pair the two stages, and the
                // check inside draw_quad reports a pair that cannot be drawn.
                draw_quad();
                // Unbound and released inside the loop instead of through own(), so the shaders of
                // a shard do not pile up until TearDown.
                dev_->SetVertexShader(nullptr);
                vs->Release();
            } else {
                IDirect3DPixelShader9* ps = nullptr;
                ASSERT_EQ(dev_->CreatePixelShader(sh.tokens.data(), &ps), D3D_OK);
                dev_->SetPixelShader(ps);
                dev_->SetVertexShader(generated ? nullptr : pass_through());
                draw_quad();
                dev_->SetPixelShader(nullptr);
                ps->Release();
            }
        }
    }
}
// Range leaves out its end, so the shards are 0 to 7, matching the step in the loop.
INSTANTIATE_TEST_SUITE_P(Shards, GlShippedShaderTest, ::testing::Range(0, shipped_shards));

} // namespace

namespace {

// The product a * b for row vectors, as Direct3D uses them: a is applied first, then b.
D3DMATRIX mat_mul(const D3DMATRIX& a, const D3DMATRIX& b)
{
    D3DMATRIX r{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r.m[i][j] += a.m[i][k] * b.m[k][j];
    return r;
}

// Compares the generated vertex lighting with the same formula written as a program. No pixel
// shader is bound for either draw, so the pixel stage is the generated one both times and
// differences come from the vertex side.
TEST_F(GlShaderTest, ALitSceneThroughAVertexProgramMatchesTheFixedPath)
{
    // A bumped grid lit by one directional light, drawn once by the generated
    // stages and once by a vs_2_0 lighting program over the same vertices.
    struct LitVertex
    {
        float x, y, z, nx, ny, nz;
    };
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_NORMAL, 0},
        {0xFF, 0, D3DDECLTYPE_UNUSED, D3DDECLMETHOD_DEFAULT, 0, 0},
    };
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(dev_->CreateVertexDeclaration(elements, &decl), D3D_OK);
    own(decl);
    // 9 x 9 points make 64 cells, 128 triangles and 384 vertices.
    constexpr int n = 9;
    // Maps indices 0 to 8 onto -1.2 to 1.2, with 4 at the middle. The normals are made up from
    // waves rather than taken from the surface, so the shading varies. They are scaled to length 1
    // here because the vertex program does not normalise.
    auto vertex = [](int i, int j) {
        const float x = -1.2f + 2.4f * float(i) / (n - 1), y = -1.2f + 2.4f * float(j) / (n - 1);
        const float nx = std::sin(3 * x) * 0.9f, ny = std::cos(2 * y) * 0.7f;
        const float len = std::sqrt(nx * nx + ny * ny + 1);
        return LitVertex{x, y, 0.3f * x * y, nx / len, ny / len, -1 / len};
    };
    std::vector<LitVertex> tris;
    // Two triangles per cell along a shared diagonal; the pairs are the corner offsets from the
    // cell's first point.
    for (int i = 0; i + 1 < n; ++i)
        for (int j = 0; j + 1 < n; ++j)
            for (auto [a, b] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}})
                tris.push_back(vertex(i + a, j + b));

    D3DMATRIX world{}, view{}, proj{};
    const float co = std::cos(0.3f), si = std::sin(0.3f);
    // A pure rotation about z by 0.3 radians, so normals stay at length 1 after the world
    // transform.
    world._11 = co, world._12 = si, world._21 = -si, world._22 = co, world._33 = 1, world._44 = 1;
    view._11 = view._22 = view._33 = view._44 = 1;
    view._43 = 3;
    const float zn = 1, zf = 10, ys = 1 / std::tan(0.5f);
    // Maps z = 1 to 0 and z = 10 to 10 / 10 = 1 after the division by w, which is the view depth
    // through _34. The view matrix moves the grid to a depth around 3, inside that range.
    proj._11 = ys, proj._22 = ys, proj._33 = zf / (zf - zn), proj._34 = 1;
    proj._43 = -zn * zf / (zf - zn);
    dev_->SetTransform(D3DTS_WORLD, &world);
    dev_->SetTransform(D3DTS_VIEW, &view);
    dev_->SetTransform(D3DTS_PROJECTION, &proj);

    D3DLIGHT9 light{};
    light.Type = D3DLIGHT_DIRECTIONAL;
    const float dir[3] = {0.3f, -0.4f, 1}, dlen = std::sqrt(0.09f + 0.16f + 1);
    light.Direction = {dir[0] / dlen, dir[1] / dlen, dir[2] / dlen};
    light.Diffuse = {0.8f, 0.7f, 0.6f, 1};
    light.Ambient = {0.1f, 0.05f, 0.0f, 1};
    D3DMATERIAL9 mat{};
    mat.Diffuse = {0.9f, 1, 0.8f, 1};
    mat.Ambient = {0.5f, 0.5f, 0.5f, 1};
    mat.Emissive = {0.02f, 0, 0.05f, 0};
    // The same ambient as D3DRS_AMBIENT below, 0x20 or 32/255 per channel. The program's constants
    // are built from this copy, so the two must change together.
    const float global[3] = {0x20 / 255.0f, 0x20 / 255.0f, 0x20 / 255.0f};
    dev_->SetLight(0, &light);
    dev_->LightEnable(0, true);
    dev_->SetMaterial(&mat);
    dev_->SetRenderState(D3DRS_AMBIENT, 0x00202020);
    dev_->SetRenderState(D3DRS_LIGHTING, 1);

    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(dev_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    own(back);
    // Draws the grid with whatever stages are bound and returns the back buffer's pixels. If the
    // readback fails the pixels stay 0, which the checks on spread or on the largest difference
    // then catch.
    auto draw = [&] {
        dev_->SetRenderTarget(0, back);
        // The background, 0x000040, is also the key by which covered pixels are told from empty
        // ones below.
        dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000040, 1.0f, 0);
        dev_->SetVertexDeclaration(decl);
        EXPECT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(tris.size() / 3), tris.data(),
                                        sizeof(LitVertex)),
                  D3D_OK);
        std::vector<uint32_t> px(back_size * back_size);
        IDirect3DSurface9* mem = nullptr;
        dev_->CreateOffscreenPlainSurface(back_size, back_size, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                          &mem, nullptr);
        D3DLOCKED_RECT lr{};
        if (mem && dev_->GetRenderTargetData(back, mem) == D3D_OK &&
            mem->LockRect(&lr, nullptr, D3DLOCK_READONLY) == D3D_OK) {
            for (uint32_t y = 0; y < back_size; ++y)
                std::memcpy(&px[y * back_size], static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch,
                            back_size * 4);
            mem->UnlockRect();
        }
        if (mem)
            mem->Release();
        return px;
    };
    // Must come before the vertex shader is bound; this is the reference picture.
    const std::vector<uint32_t> fixed = draw();

    // The program: position through world-view-projection, the normal
    // through the world, N.L against the light's reversed direction.
    const D3DMATRIX wvp = mat_mul(mat_mul(world, view), proj);
    // Register layout: c0 to c3 world-view-projection, c4 to c6 world for normals, c7 the
    // direction to the light, c8 diffuse, c9 the constant part, c10 zero.
    float k[11][4] = {};
    for (int i = 0; i < 4; ++i)
        for (int r = 0; r < 4; ++r)
            k[i][r] = wvp.m[r][i];
    for (int i = 0; i < 3; ++i)
        for (int r = 0; r < 3; ++r)
            k[4 + i][r] = world.m[r][i];
    for (int i = 0; i < 3; ++i)
        k[7][i] = -dir[i] / dlen;
    const float ld[3] = {light.Diffuse.r, light.Diffuse.g, light.Diffuse.b};
    const float md[3] = {mat.Diffuse.r, mat.Diffuse.g, mat.Diffuse.b};
    const float la[3] = {light.Ambient.r, light.Ambient.g, light.Ambient.b};
    const float ma[3] = {mat.Ambient.r, mat.Ambient.g, mat.Ambient.b};
    const float me[3] = {mat.Emissive.r, mat.Emissive.g, mat.Emissive.b};
    // c8 is light times material diffuse: red is 0.8 * 0.9 = 0.72. c9 is emissive plus material
    // ambient times the sum of both ambients: red is 0.02 + 0.5 * (0.1255 + 0.1), about 0.133.
    for (int i = 0; i < 3; ++i) {
        k[8][i] = ld[i] * md[i];
        k[9][i] = me[i] + ma[i] * (global[i] + la[i]);
    }
    // c8.w is 0, so the final mad leaves the material's alpha in the output.
    k[9][3] = mat.Diffuse.a;
    dev_->SetVertexShaderConstantF(0, &k[0][0], 11);
    // The max against c10.x, which is 0, keeps normals turned away from the light from subtracting
    // light. The colour is then max(N.L, 0) * c8 + c9.
    IDirect3DVertexShader9* vs = vertex_shader(
        Stream(vs20)
            .dcl(dcl_usage_token(D3DDECLUSAGE_POSITION, 0), D(reg_input, 0))
            .dcl(dcl_usage_token(D3DDECLUSAGE_NORMAL, 0), D(reg_input, 1))
            .op(op_m4x4, {D(reg_rastout, rastout_position), S(reg_input, 0), c(0)})
            .op(op_m3x3, {D(reg_temp, 0, mask_x | mask_y | mask_z), S(reg_input, 1), c(4)})
            .op(op_dp3, {D(reg_temp, 1, mask_x), S(reg_temp, 0), c(7)})
            .op(op_max, {D(reg_temp, 1, mask_x), S(reg_temp, 1, rep(0)), c(10, rep(0))})
            .op(op_mad, {D(reg_attrout, 0), S(reg_temp, 1, rep(0)), c(8), c(9)})
            .done());
    ASSERT_NE(vs, nullptr);
    dev_->SetVertexShader(vs);
    const std::vector<uint32_t> programmed = draw();
    dev_->SetVertexShader(nullptr);

    int covered = 0, worst = 0, lo = 255, hi = 0;
    for (size_t i = 0; i < fixed.size(); ++i) {
        // The top byte is masked off because it carries no colour in X8R8G8B8.
        if ((fixed[i] & 0xFFFFFF) != 0x000040)
            ++covered;
        // Blue, green and red in turn; worst ends as the largest difference in a channel over the
        // whole picture, background included.
        for (int sh : {0, 8, 16}) {
            const int a = int(fixed[i] >> sh & 0xFF), b = int(programmed[i] >> sh & 0xFF);
            worst = std::max(worst, std::abs(a - b));
        }
        const int g = int(fixed[i] >> 8 & 0xFF);
        if ((fixed[i] & 0xFFFFFF) != 0x000040) {
            lo = std::min(lo, g);
            hi = std::max(hi, g);
        }
    }
    // The first two checks guard against a hollow match: two empty or evenly coloured pictures
    // would agree as well. The last allows 2 steps of 255 for rounding between the two ways of
    // computing.
    EXPECT_GT(covered, int(fixed.size() / 2)); // the grid fills most of the view
    EXPECT_GT(hi - lo, 40);                    // and its shading varies
    EXPECT_LE(worst, 2);
}

} // namespace

namespace {

// Feeds packed vertex formats into input register v3 and shows them through texture coordinate 0.
// The register number has nothing to do with the element's place in the declaration; usage and
// index alone tie them together.
TEST_F(GlShaderTest, DeclarationsFeedColoursAndShortsByUsage)
{
    // A D3DCOLOR colour reads as (r, g, b, a); SHORT2 as (x, y, 0, 1).
    struct PackedVertex
    {
        // The colour sits at byte 12 and the shorts at 16, as the declaration says.
        float x, y, z;
        D3DCOLOR colour;
        int16_t s[2];
    };
    const D3DVERTEXELEMENT9 elements[] = {
        {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0},
        {0, 12, D3DDECLTYPE_D3DCOLOR, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_COLOR, 0},
        {0, 16, D3DDECLTYPE_SHORT2, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_TEXCOORD, 2},
        {0xFF, 0, D3DDECLTYPE_UNUSED, D3DDECLMETHOD_DEFAULT, 0, 0},
    };
    IDirect3DVertexDeclaration9* decl = nullptr;
    ASSERT_EQ(dev_->CreateVertexDeclaration(elements, &decl), D3D_OK);
    own(decl);
    // 0x80FF4000 is alpha 0x80, red 0xFF, green 0x40, blue 0. Red and blue differ, so swapped
    // channels would be noticed.
    const PackedVertex v[4] = {{-1, 1, 0.5f, 0x80FF4000, {-3, 300}},
                               {1, 1, 0.5f, 0x80FF4000, {-3, 300}},
                               {-1, -1, 0.5f, 0x80FF4000, {-3, 300}},
                               {1, -1, 0.5f, 0x80FF4000, {-3, 300}}};
    IDirect3DSurface9* rt = float_target();
    ASSERT_NE(rt, nullptr);
    dev_->SetPixelShader(show_t0());
    struct Case
    {
        const char* what;
        uint32_t usage, index;
        Vec4 want;
    };
    // The colour is scaled to 0..1, giving 1, 64/255, 0 and 128/255. The shorts are not scaled, so
    // -3 and 300 arrive whole, and z and w are filled with 0 and 1.
    const Case cases[] = {
        {"D3DCOLOR", D3DDECLUSAGE_COLOR, 0, {1, 64.0f / 255.0f, 0, 128.0f / 255.0f}},
        {"SHORT2", D3DDECLUSAGE_TEXCOORD, 2, {-3, 300, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        IDirect3DVertexShader9* vs =
            vertex_shader(Stream(vs20)
                              .dcl(dcl_usage_token(D3DDECLUSAGE_POSITION, 0), D(reg_input, 0))
                              .dcl(dcl_usage_token(k.usage, k.index), D(reg_input, 3))
                              .op(op_mov, {D(reg_rastout, rastout_position), S(reg_input, 0)})
                              .op(op_mov, {D(reg_texcrdout, 0), S(reg_input, 3)})
                              .done());
        ASSERT_NE(vs, nullptr);
        dev_->SetVertexShader(vs);
        dev_->SetVertexDeclaration(decl);
        float_target();
        ASSERT_EQ(dev_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(PackedVertex)), D3D_OK);
        expect_near4(centre(rt), k.want);
    }
}

} // namespace

namespace {

// Widens a 16-bit float with 5 exponent and 10 mantissa bits by rebuilding the bits of a 32-bit
// one. For example 0x3400 has exponent 13 and mantissa 0; 13 + 112 = 125 gives 0.25.
float half_to_float(uint16_t h)
{
    const uint32_t sign = uint32_t(h >> 15) << 31, exp = (h >> 10) & 0x1F, man = h & 0x3FF;
    uint32_t bits;
    // Zero and the subnormals have no implied leading 1: their value is the mantissa times 2 to
    // the power -24, and the sign is applied apart so that negative zero survives.
    if (exp == 0)
        return (h >> 15 ? -1.0f : 1.0f) * std::ldexp(float(man), -24);
    // Infinity and NaN keep the top exponent; the mantissa is carried over so that a NaN stays
    // one.
    if (exp == 31)
        bits = sign | 0x7F800000u | (man << 13);
    else
        bits = sign | ((exp + 112) << 23) | (man << 13);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Writes one constant colour into targets of five formats and decodes the centre texel from its
// raw bytes, since centre() reads just the four-float format.
TEST_F(GlShaderTest, ShadersDrawIntoFloatAndTwoChannelTargets)
{
    struct Case
    {
        D3DFORMAT format;
        uint32_t bytes; // of a texel
        int channels;
    };
    const Case cases[] = {
        {D3DFMT_A16B16G16R16F, 8, 4}, {D3DFMT_G16R16F, 4, 2},        {D3DFMT_G32R32F, 8, 2},
        {D3DFMT_G16R16, 4, 2},        {D3DFMT_A32B32G32R32F, 16, 4},
    };
    // The negative value and 1000 show that float targets do not clamp. The four values fit a
    // 16-bit float exactly. None is 0, because the tolerance below is a share of the value.
    const float value[4] = {0.25f, -1.5f, 1000.0f, 0.125f};
    dev_->SetPixelShaderConstantF(0, value, 1);
    dev_->SetVertexShader(pass_through());
    dev_->SetPixelShader(pixel_shader(Stream(ps20).op(op_mov, {D(reg_colorout, 0), c(0)}).done()));
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.format));
        EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET,
                                          D3DRTYPE_TEXTURE, k.format),
                  D3D_OK);
        IDirect3DTexture9* t = nullptr;
        ASSERT_EQ(dev_->CreateTexture(target_size, target_size, 1, D3DUSAGE_RENDERTARGET, k.format,
                                      D3DPOOL_DEFAULT, &t, nullptr),
                  D3D_OK);
        own(t);
        IDirect3DSurface9* rt = nullptr;
        t->GetSurfaceLevel(0, &rt);
        own(rt);
        dev_->SetRenderTarget(0, rt);
        dev_->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        draw_quad();
        IDirect3DSurface9* mem = nullptr;
        // Must have the target's own format for GetRenderTargetData.
        ASSERT_EQ(dev_->CreateOffscreenPlainSurface(target_size, target_size, k.format,
                                                    D3DPOOL_SYSTEMMEM, &mem, nullptr),
                  D3D_OK);
        own(mem);
        ASSERT_EQ(dev_->GetRenderTargetData(rt, mem), D3D_OK);
        D3DLOCKED_RECT lr{};
        ASSERT_EQ(mem->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
        // Texel (4, 4): four rows down by Pitch, then four texels across at this format's size.
        const uint8_t* p = static_cast<const uint8_t*>(lr.pBits) + (target_size / 2) * lr.Pitch +
                           (target_size / 2) * k.bytes;
        for (int i = 0; i < k.channels; ++i) {
            SCOPED_TRACE(i);
            // Bytes per channel, 2 or 4: 8 / 4 = 2 for A16B16G16R16F and 8 / 2 = 4 for G32R32F.
            const uint32_t size = k.bytes / uint32_t(k.channels);
            float got;
            // Comes before the size test because G16R16 also has 2-byte channels, but they are
            // whole numbers scaled by 65535, not half floats. Such a target clamps, so 0.25 stays
            // and -1.5 becomes 0.
            if (k.format == D3DFMT_G16R16) {
                uint16_t u;
                std::memcpy(&u, p + i * size, 2);
                got = float(u) / 65535.0f;
                EXPECT_NEAR(got, std::clamp(value[i], 0.0f, 1.0f), 1.0f / 65535.0f);
                continue;
            }
            if (size == 2) {
                uint16_t h;
                std::memcpy(&h, p + i * size, 2);
                got = half_to_float(h);
            } else {
                std::memcpy(&got, p + i * size, 4);
            }
            // One part in a thousand: 1 at 1000 and 0.0015 at -1.5.
            EXPECT_NEAR(got, value[i], std::fabs(value[i]) / 1000.0f);
        }
        mem->UnlockRect();
    }
    // The depth-texture probe stays unavailable: shadows take the G16R16 path.
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_TEXTURE, D3DFMT_D24X8),
              D3DERR_NOTAVAILABLE);
    // The same depth format has to remain usable as a plain surface.
    EXPECT_EQ(d3d_->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL,
                                      D3DRTYPE_SURFACE, D3DFMT_D24X8),
              D3D_OK);
}

// Blends a constant colour onto the clear colour, 128/255 or about 0.50196. Red at 0.25 and blue
// at 0.5 lose to the target, while green at 0.75 and alpha at 1 win.
TEST_F(GlShaderTest, BlendOpMaxKeepsTheLargerOfProgramAndTarget)
{
    IDirect3DSurface9* rt = float_target(); // mid grey
    ASSERT_NE(rt, nullptr);
    const float value[4] = {0.25f, 0.75f, 0.5f, 1};
    dev_->SetPixelShaderConstantF(0, value, 1);
    dev_->SetVertexShader(pass_through());
    dev_->SetPixelShader(pixel_shader(Stream(ps20).op(op_mov, {D(reg_colorout, 0), c(0)}).done()));
    dev_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    dev_->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_MAX);
    // MAX compares the two colours without using the factors. If they were added instead, red
    // would come out near 0.752 and the check would fail.
    dev_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    dev_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    draw_quad();
    const float grey = 128.0f / 255.0f;
    // Blue is the close case: the target exceeds 0.5 by about 0.002, still well beyond the
    // tolerance, so the larger value has to be the one kept.
    expect_near4(centre(rt), {grey, 0.75f, grey, 1});
}

} // namespace
