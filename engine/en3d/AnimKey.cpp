/*
 * Finds the keys around a time, blends between them and thins out tracks. One search serves every
 * key type: it gives the key at or before the time, the one after it and the fraction between
 * them, which the interpolate functions take as their weight. Keys must be in ascending order of
 * time, as both the search and the reduction rely on it. AnimTrack can pass a cursor that
 * remembers the last place found, which makes steadily advancing times cheap. The reduction uses
 * the same interpolation to decide which keys can be dropped.
 */
#include "en3d/AnimKey.h"

#include "en3d/VecMath.h"

#include <algorithm>
#include <cmath>

namespace {

// (t - a) / (b - a); keys that share a time give 0.
float fraction(float t, float a, float b)
{
    return b != a ? (t - a) / (b - a) : 0.0f;
}

// A probe position from a computed value, kept in lo..hi - 1 (a time that
// is not a number probes lo).
int32_t probe_at(double v, int32_t lo, int32_t hi)
{
    // Written as a negated test because every comparison with NaN is false; such a value must not
    // reach the cast below.
    if (!(v >= lo)) {
        return lo;
    }
    // The upper limit is hi - 1 because the probe also looks at the key after the one it is given.
    if (v >= hi - 1) {
        return hi - 1;
    }
    return static_cast<int32_t>(v);
}

// The search shared by every track kind; cursor null for the plain search.
template <class Key>
float search(const std::vector<Key>& keys, float t, const Key*& k0, const Key*& k1, int32_t* cursor)
{
    const int32_t count = static_cast<int32_t>(keys.size());
    // A null k1 tells the caller to use k0 alone; for an empty track k0 is null as well.
    k1 = nullptr;
    if (count <= 1) {
        k0 = count ? &keys[0] : nullptr;
        if (cursor) {
            *cursor = 0;
        }
        return 0.0f;
    }
    int32_t lo = 0, hi = count - 1;
    // Tries up to four keys on either side of the last place first. With the cursor at 10 in a
    // long track, keys 10 to 14 are tried for a later time and 6 to 10 for an earlier one. A
    // cursor out of range is ignored.
    if (cursor && *cursor >= 0 && *cursor < count) {
        const int32_t c = *cursor;
        bool holds = false;
        if (keys[size_t(c)].time <= t) {
            lo = c;
            const int32_t u = std::min(c + 4, count - 1);
            if (t <= keys[size_t(u)].time) {
                hi = u;
                holds = true;
            }
        } else {
            hi = c;
            const int32_t d = std::max(c - 4, 0);
            if (keys[size_t(d)].time <= t) {
                lo = d;
                holds = true;
            }
        }
        if (holds) {
            // Stops at the first key whose successor is not before t. With times 0, 10, 20 and t =
            // 20 from key 0, it stops at key 1 and gives the fraction 1 towards key 2.
            while (lo < hi && keys[size_t(lo + 1)].time < t) {
                ++lo;
            }
            k0 = &keys[size_t(lo)];
            *cursor = lo;
            if (lo < hi) {
                k1 = &keys[size_t(lo + 1)];
                return fraction(t, k0->time, k1->time);
            }
            return 0.0f;
        }
    }
    // When the window missed, the cursor has still ruled out one side, so the full search covers
    // only the rest.
    float a = keys[size_t(lo)].time, b = keys[size_t(hi)].time;
    const auto at_end = [&](int32_t i) {
        k0 = &keys[size_t(i)];
        if (cursor) {
            *cursor = i;
        }
        return 0.0f;
    };
    // Times before the first key or after the last are held at that end key, without
    // extrapolation.
    if (t <= a) {
        return at_end(lo);
    }
    if (t >= b) {
        return at_end(hi);
    }
    int32_t m = lo;
    // 1 bracketed (the result is set), 0 narrowed.
    const auto probe = [&](int32_t at) {
        // Keeps t between the times of lo and hi: a miss moves one end past the probed pair, and a
        // and b follow so that they stay the times of lo and hi.
        m = at;
        if (t < keys[size_t(m)].time) {
            hi = m;
            b = keys[size_t(m)].time;
            return false;
        }
        if (t > keys[size_t(m + 1)].time) {
            lo = m + 1;
            a = keys[size_t(lo)].time;
            return false;
        }
        return true;
    };
    while (hi - lo > 1) {
        // Guesses the place in proportion to the time, which is quick for evenly spaced keys: with
        // keys 0 to 10 at times 0 to 100, t = 37 gives 3.7 and probes key 3.
        bool found = probe(probe_at((double(t) - a) / (double(b) - a) * (hi - lo) + lo, lo, hi));
        if (!found && hi - lo > 1) {
            const double tm = keys[size_t(m)].time, tm1 = keys[size_t(m + 1)].time;
            // The second guess uses the spacing of the pair just probed. Two keys with the same
            // time give no spacing, and -1 makes the range test below reject the guess.
            const double g = tm1 != tm ? (t - tm) / (tm1 - tm) + m : -1.0;
            if (g >= lo && g < hi) {
                found = probe(probe_at(g, lo, hi));
            }
        }
        if (!found && hi - lo > 1) {
            // Halving the range bounds the number of rounds when uneven spacing misleads both
            // guesses.
            found = probe(probe_at((lo + hi) / 2.0, lo, hi));
        }
        if (found) {
            k0 = &keys[size_t(m)];
            k1 = &keys[size_t(m + 1)];
            if (cursor) {
                *cursor = m;
            }
            return fraction(t, k0->time, k1->time);
        }
    }
    k0 = &keys[size_t(lo)];
    if (cursor) {
        *cursor = lo;
    }
    if (lo == hi) {
        return 0.0f;
    }
    k1 = &keys[size_t(hi)];
    return fraction(t, a, b);
}

// q and -q are the same rotation, so the components may match with either sign, but it must be the
// same sign for all four.
bool rotation_close(const D3DXQUATERNION& a, const D3DXQUATERNION& b, float q)
{
    const bool same = std::fabs(a.x - b.x) <= q && std::fabs(a.y - b.y) <= q &&
                      std::fabs(a.z - b.z) <= q && std::fabs(a.w - b.w) <= q;
    const bool negated = std::fabs(a.x + b.x) <= q && std::fabs(a.y + b.y) <= q &&
                         std::fabs(a.z + b.z) <= q && std::fabs(a.w + b.w) <= q;
    return same || negated;
}

} // namespace

void AnimKey::set(float t, const D3DXQUATERNION& q, const D3DVECTOR& v)
{
    time = t;
    rotation = q;
    translation = v;
}

// The quaternion holds rotation only, so scale or shear in the matrix cannot be kept. The
// translation comes from the fourth row, as Direct3D uses row vectors.
void AnimKey::set_from_matrix(float t, const D3DMATRIX& m)
{
    const D3DXMATRIX copy(m);
    time = t;
    D3DXQuaternionRotationMatrix(&rotation, &copy);
    translation = {m._41, m._42, m._43};
}

// The time is blended too: f = 0.25 between times 0 and 8 gives a key at time 2.
AnimKey AnimKey::interpolate(const AnimKey& a, const AnimKey& b, float f)
{
    AnimKey k;
    const float g = 1.0f - f;
    k.time = g * a.time + f * b.time;
    D3DXQuaternionSlerp(&k.rotation, &a.rotation, &b.rotation, f);
    k.translation = {g * a.translation.x + f * b.translation.x,
                     g * a.translation.y + f * b.translation.y,
                     g * a.translation.z + f * b.translation.z};
    return k;
}

D3DMATRIX& AnimKey::to_matrix(D3DMATRIX& out) const
{
    D3DXMATRIX m;
    D3DXMatrixRotationQuaternion(&m, &rotation);
    out = m;
    vecmath::matrix_multiply_translation(out, translation);
    return out;
}

ColourKey ColourKey::interpolate(const ColourKey& a, const ColourKey& b, float f)
{
    const float g = 1.0f - f;
    return {g * a.time + f * b.time, g * a.red + f * b.red, g * a.green + f * b.green,
            g * a.blue + f * b.blue};
}

AlphaKey AlphaKey::interpolate(const AlphaKey& a, const AlphaKey& b, float f)
{
    const float g = 1.0f - f;
    return {g * a.time + f * b.time, g * a.alpha + f * b.alpha};
}

template <class Key> float KeyTrack<Key>::keys_at(float t, const Key*& k0, const Key*& k1) const
{
    return search(keys, t, k0, k1, nullptr);
}

// The member templates are defined in this source file, so each key type needs its instantiation
// here; without it, users of keys_at would not link.
template struct KeyTrack<ColourKey>;
template struct KeyTrack<AlphaKey>;
template struct KeyTrack<AnimKey>;

// The cursor belongs to the caller, so several users can follow the same constant track, each at
// its own place.
float AnimTrack::keys_at(float t, const AnimKey*& k0, const AnimKey*& k1, int32_t& cursor) const
{
    return search(keys, t, k0, k1, &cursor);
}

// From each kept key it reaches for the farthest key inside the window and steps back until the
// keys between fit the interpolation. Five keys at times 0 to 4 on a straight line with a window
// of 3.5 leave 0, 3 and 4. The first and last keys are kept.
void AnimTrack::reduce(float window, float rotation_tolerance, float translation_tolerance)
{
    const int32_t n = count();
    int32_t out = 0, i = 0;
    while (i < n) {
        if (out != i) {
            keys[size_t(out)] = keys[size_t(i)];
        }
        // keys[out] now holds key i; the keys between i and e are compared
        // against the originals, which lie after out.
        const AnimKey first = keys[size_t(out)];
        ++out;
        int32_t e = i;
        while (e + 1 < n && keys[size_t(e + 1)].time < first.time + window) {
            ++e;
        }
        // At e = i + 1 there is nothing between the two keys to drop, so the search ends there.
        while (e > i + 1) {
            bool all = true;
            const AnimKey& last = keys[size_t(e)];
            for (int32_t k = i + 1; k < e && all; ++k) {
                const AnimKey& key = keys[size_t(k)];
                const AnimKey in =
                    AnimKey::interpolate(first, last, fraction(key.time, first.time, last.time));
                all = rotation_close(in.rotation, key.rotation, rotation_tolerance) &&
                      std::fabs(in.translation.x - key.translation.x) <= translation_tolerance &&
                      std::fabs(in.translation.y - key.translation.y) <= translation_tolerance &&
                      std::fabs(in.translation.z - key.translation.z) <= translation_tolerance;
            }
            if (all) {
                break;
            }
            --e;
        }
        // The key reached is the next one to keep. If not even the next key lies inside the
        // window, e is still i, and i + 1 keeps the loop moving.
        i = e > i ? e : i + 1;
    }
    if (out > 0 && out < n) {
        keys.resize(size_t(out));
        keys.shrink_to_fit();
    }
}
