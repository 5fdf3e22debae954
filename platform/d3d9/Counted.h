// Reference counting of the back ends' objects. An object made as a part of
// another (a texture's levels, a device's back buffer) forwards its count to
// that owner and lives as long as it does; any other object is freed when
// its count reaches 0.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdint>

template <class Base> class Counted : public Base
{
public:
    using Base::Base;
    uint32_t AddRef() override
    {
        if (owner_)
            return owner_->AddRef();
        return ++refs_;
    }
    uint32_t Release() override
    {
        if (owner_)
            return owner_->Release();
        const uint32_t left = drop_ref();
        if (left == 0)
            delete this;
        return left;
    }
    // The object's own count (an owned part's is its owner's).
    uint32_t ref_count() const { return refs_; }

protected:
    // One reference less without freeing; never below 0.
    uint32_t drop_ref() { return refs_ == 0 ? 0 : --refs_; }
    IUnknown* owner_ = nullptr;

private:
    uint32_t refs_ = 1;
};
