#include "d3dx9/D3DX9Shader.h"

HRESULT D3DXCreateBuffer(uint32_t, ID3DXBuffer** out)
{
    if (out)
        *out = nullptr;
    return E_OUTOFMEMORY;
}

HRESULT D3DXAssembleShader(const char*, uint32_t, const D3DXMACRO*, ID3DXInclude*, uint32_t,
                           ID3DXBuffer** shader, ID3DXBuffer** errors)
{
    if (shader)
        *shader = nullptr;
    if (errors)
        *errors = nullptr;
    return D3DERR_INVALIDCALL;
}

HRESULT D3DXGetShaderConstantTable(const uint32_t*, ID3DXConstantTable** out)
{
    if (out)
        *out = nullptr;
    return D3DERR_INVALIDCALL;
}

HRESULT D3DXGetShaderConstantTableSized(const uint32_t*, uint32_t, ID3DXConstantTable** out)
{
    if (out)
        *out = nullptr;
    return D3DERR_INVALIDCALL;
}

uint32_t D3DXGetShaderSize(const uint32_t*)
{
    return 0;
}

uint32_t D3DXGetShaderVersion(const uint32_t*)
{
    return 0;
}

HRESULT D3DXGatherFragments(const char*, uint32_t, const D3DXMACRO*, ID3DXInclude*, uint32_t,
                            ID3DXBuffer** fragments, ID3DXBuffer** errors)
{
    if (fragments)
        *fragments = nullptr;
    if (errors)
        *errors = nullptr;
    return D3DERR_INVALIDCALL;
}

HRESULT D3DXCreateFragmentLinker(IDirect3DDevice9*, uint32_t, ID3DXFragmentLinker** out)
{
    if (out)
        *out = nullptr;
    return D3DERR_INVALIDCALL;
}

HRESULT D3DXDeclaratorFromFVF(uint32_t, D3DVERTEXELEMENT9 declaration[MAX_FVF_DECL_SIZE])
{
    if (declaration)
        declaration[0] = D3DDECL_END();
    return D3DERR_INVALIDCALL;
}
