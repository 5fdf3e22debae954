// Compiled programs as the pixel-shader manager loads them: the constant
// table read from the tokens, every constant described and written through
// each setter into a null device; and the same bytes as assembly text.
#include "d3d9/Backends.h"
#include "d3dx9/D3DX9Shader.h"
#include "support/PresentParams.h"

#include <cstring>
#include <vector>

namespace {

// One null device serves the whole run. It is made on the first call, which comes only once a
// constant table has been accepted, so inputs without one don't pay for it.
IDirect3DDevice9* device()
{
    static IDirect3DDevice9* dev = [] {
        IDirect3D9* d3d = d3d9_create_null();
        IDirect3DDevice9* d = nullptr;
        D3DPRESENT_PARAMETERS pp = test_present_params(640, 480);
        d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &d);
        return d;
    }();
    return dev;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The extra zero token keeps the vector non-empty, so data() can be passed on even for tiny
    // inputs. With 10 bytes there are 3 tokens: two copied, one zero; the size handed over is 8
    // and the last 2 bytes are dropped.
    std::vector<uint32_t> tokens(size / 4 + 1, 0);
    if (size >= 4)
        std::memcpy(tokens.data(), data, size / 4 * 4);
    ID3DXConstantTable* t = nullptr;
    if (D3DXGetShaderConstantTableSized(tokens.data(), static_cast<uint32_t>(size / 4 * 4), &t) ==
        D3D_OK) {
        IDirect3DDevice9* dev = device();
        D3DXCONSTANTTABLE_DESC td{};
        t->GetDesc(&td);
        t->SetDefaults(dev);
        // The counts below span this array exactly: 64 floats, 16 vectors of 4 or 4 matrices of
        // 16. Raising one of them without enlarging the array would read past its end.
        static const float values[64] = {1, 2, 3, 4};
        static const int32_t ints[64] = {1, 0, 1, 0};
        for (uint32_t i = 0; i < td.Constants && i < 64; ++i) {
            D3DXHANDLE h = t->GetConstant(nullptr, i);
            D3DXCONSTANT_DESC d{};
            uint32_t n = 1;
            t->GetConstantDesc(h, &d, &n);
            t->GetConstantByName(nullptr, d.Name);
            t->GetSamplerIndex(h);
            t->GetConstantElement(h, 1);
            t->SetFloatArray(dev, h, values, 64);
            t->SetIntArray(dev, h, ints, 64);
            t->SetBoolArray(dev, h, ints, 64);
            t->SetVectorArray(dev, h, values, 16);
            t->SetMatrixArray(dev, h, values, 4);
            t->SetMatrixTranspose(dev, h, values);
            t->SetValue(dev, h, values, sizeof values);
        }
        t->Release();
    }
    ID3DXBuffer* shader = nullptr;
    ID3DXBuffer* errors = nullptr;
    // The text goes in with its length, as the input has no terminator. Either buffer may come
    // back, so each is released on its own test.
    D3DXAssembleShader(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size), nullptr,
                       nullptr, 0, &shader, &errors);
    if (shader)
        shader->Release();
    if (errors)
        errors->Release();
    return 0;
}
