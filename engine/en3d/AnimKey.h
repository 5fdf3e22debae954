// The keys of skeletal and material animation and their tracks: a bone key
// (time, rotation quaternion, translation), colour and alpha keys, the
// search for the keys around a time (with a per-bone cursor for the common
// case of time moving forward a little) and the removal of keys that
// interpolation reproduces. Times are milliseconds; keys are in time order.
#pragma once

#include "d3d9/D3D9Types.h"
#include "d3dx9/D3DX9Math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct AnimKey
{
    float time;
    D3DXQUATERNION rotation;
    D3DVECTOR translation;

    void set(float t, const D3DXQUATERNION& q, const D3DVECTOR& v);
    // The rotation of m's upper 3 x 3 and its fourth row.
    void set_from_matrix(float t, const D3DMATRIX& m);
    // Times and translations linearly, rotations along the shorter arc.
    static AnimKey interpolate(const AnimKey& a, const AnimKey& b, float f);
    D3DMATRIX& to_matrix(D3DMATRIX& out) const;
};
static_assert(sizeof(AnimKey) == 32);

struct ColourKey
{
    float time, red, green, blue; // 0..1

    static ColourKey interpolate(const ColourKey& a, const ColourKey& b, float f);
};
static_assert(sizeof(ColourKey) == 16);

struct AlphaKey
{
    float time, alpha; // 0..1

    static AlphaKey interpolate(const AlphaKey& a, const AlphaKey& b, float f);
};
static_assert(sizeof(AlphaKey) == 8);

template <class Key> struct KeyTrack
{
    std::vector<Key> keys;

    int32_t count() const { return static_cast<int32_t>(keys.size()); }
    // n more keys after the present ones; the old count, where they go.
    int32_t grow(int32_t n)
    {
        const int32_t old = count();
        keys.resize(keys.size() + static_cast<size_t>(n));
        return old;
    }
    void free()
    {
        keys.clear();
        keys.shrink_to_fit();
    }
    // k0 the key at or before t, k1 the one after it (null outside the keys
    // or at an end) and the fraction between them.
    float keys_at(float t, const Key*& k0, const Key*& k1) const;
};

struct AnimTrack : KeyTrack<AnimKey>
{
    using KeyTrack<AnimKey>::keys_at;
    // The same search starting from the cursor (the key found last time, -1
    // none), which it updates.
    float keys_at(float t, const AnimKey*& k0, const AnimKey*& k1, int32_t& cursor) const;
    // Drops keys that interpolation between the kept ones reproduces within
    // the tolerances, looking at most window ms ahead.
    void reduce(float window, float rotation_tolerance, float translation_tolerance);
};

using ColourTrack = KeyTrack<ColourKey>;
using AlphaTrack = KeyTrack<AlphaKey>;

extern template struct KeyTrack<ColourKey>;
extern template struct KeyTrack<AlphaKey>;
extern template struct KeyTrack<AnimKey>;
