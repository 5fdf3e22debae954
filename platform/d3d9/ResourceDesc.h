// What the back ends' resources hand out the same way: their descriptions
// and the elements of a vertex declaration.
#pragma once

#include "d3d9/D3D9.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// The answer of every GetDesc: a copy of the kept description.
template <class Desc> HRESULT d3d9_hand_out_desc(const Desc& desc, Desc* out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = desc;
    return D3D_OK;
}

// The elements, end marker included, and their count; out may be null to
// ask for the count alone.
inline HRESULT d3d9_hand_out_declaration(const std::vector<D3DVERTEXELEMENT9>& elements,
                                         D3DVERTEXELEMENT9* out, uint32_t* count)
{
    if (!count)
        return D3DERR_INVALIDCALL;
    if (out)
        std::copy(elements.begin(), elements.end(), out);
    *count = uint32_t(elements.size());
    return D3D_OK;
}
