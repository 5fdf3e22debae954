#include "en3d/AnimKey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr float pi = 3.14159265358979f;

D3DXQUATERNION about_z(float angle)
{
    return {0, 0, std::sin(angle / 2), std::cos(angle / 2)};
}

AnimKey key(float time, D3DXQUATERNION q = {0, 0, 0, 1}, D3DVECTOR t = {0, 0, 0})
{
    AnimKey k;
    k.set(time, q, t);
    return k;
}

void expect_quat(const D3DXQUATERNION& q, const D3DXQUATERNION& want, float tol = 1e-5f)
{
    EXPECT_NEAR(q.x, want.x, tol);
    EXPECT_NEAR(q.y, want.y, tol);
    EXPECT_NEAR(q.z, want.z, tol);
    EXPECT_NEAR(q.w, want.w, tol);
}

TEST(AnimKey, MatrixRoundTripKeepsRotationAndTranslation)
{
    const D3DXQUATERNION rotations[] = {
        {0, 0, 0, 1},
        about_z(pi / 2),
        {std::sin(pi / 6), 0, 0, std::cos(pi / 6)},
        {0.5f, 0.5f, 0.5f, 0.5f},
    };
    for (const D3DXQUATERNION& q : rotations) {
        SCOPED_TRACE(q.w);
        const AnimKey k = key(7, q, {1, -2, 3});
        D3DMATRIX m;
        k.to_matrix(m);
        EXPECT_FLOAT_EQ(m._41, 1);
        EXPECT_FLOAT_EQ(m._42, -2);
        EXPECT_FLOAT_EQ(m._43, 3);
        EXPECT_FLOAT_EQ(m._44, 1);
        AnimKey back;
        back.set_from_matrix(9, m);
        EXPECT_EQ(back.time, 9);
        // q and -q are one rotation: compare the matrices.
        D3DMATRIX again;
        back.to_matrix(again);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(again.m[r][c], m.m[r][c], 1e-5f) << r << c;
    }
    // Row vectors: a quarter turn about z takes (1, 0, 0) to (0, 1, 0).
    D3DMATRIX m;
    key(0, about_z(pi / 2)).to_matrix(m);
    EXPECT_NEAR(m._11, 0, 1e-6f);
    EXPECT_NEAR(m._12, 1, 1e-6f);
}

TEST(AnimKey, InterpolationTakesTheShortArc)
{
    const AnimKey a = key(100, about_z(0), {0, 0, 0});
    const AnimKey b = key(200, about_z(pi / 2), {2, 4, -6});
    struct Case
    {
        float f;
        float angle;
    } cases[] = {{0, 0}, {0.25f, pi / 8}, {0.5f, pi / 4}, {1, pi / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.f);
        const AnimKey k = AnimKey::interpolate(a, b, c.f);
        EXPECT_FLOAT_EQ(k.time, 100 + 100 * c.f);
        expect_quat(k.rotation, about_z(c.angle));
        EXPECT_FLOAT_EQ(k.translation.x, 2 * c.f);
        EXPECT_FLOAT_EQ(k.translation.z, -6 * c.f);
    }
    // -b is the same rotation as b: the way there is the short one, not the
    // three-quarter turn.
    AnimKey negated = b;
    negated.rotation = {-b.rotation.x, -b.rotation.y, -b.rotation.z, -b.rotation.w};
    expect_quat(AnimKey::interpolate(a, negated, 0.5f).rotation, about_z(pi / 4));
    // 300 degrees the long way is 60 degrees back the short way.
    const AnimKey far = key(0, about_z(5 * pi / 3));
    const AnimKey half = AnimKey::interpolate(a, far, 0.5f);
    D3DMATRIX m;
    half.to_matrix(m);
    EXPECT_NEAR(m._11, std::cos(-pi / 6), 1e-5f);
    EXPECT_NEAR(m._12, std::sin(-pi / 6), 1e-5f);

    const ColourKey c = ColourKey::interpolate({0, 0, 1, 0.5f}, {10, 1, 0, 0.5f}, 0.25f);
    EXPECT_FLOAT_EQ(c.time, 2.5f);
    EXPECT_FLOAT_EQ(c.red, 0.25f);
    EXPECT_FLOAT_EQ(c.green, 0.75f);
    EXPECT_FLOAT_EQ(c.blue, 0.5f);
    const AlphaKey al = AlphaKey::interpolate({0, 1}, {4, 0}, 0.75f);
    EXPECT_FLOAT_EQ(al.time, 3);
    EXPECT_FLOAT_EQ(al.alpha, 0.25f);
}

// The keys around t as a plain scan finds them: the last key at or before t
// and the next one.
struct Expected
{
    int k0, k1; // -1 none
    float f;
};
Expected scan(const std::vector<AnimKey>& keys, float t)
{
    const int n = int(keys.size());
    if (n == 0)
        return {-1, -1, 0};
    if (n == 1 || t <= keys[0].time)
        return {0, -1, 0};
    if (t >= keys[size_t(n - 1)].time)
        return {n - 1, -1, 0};
    int i = 0;
    while (keys[size_t(i + 1)].time < t)
        ++i;
    const float a = keys[size_t(i)].time, b = keys[size_t(i + 1)].time;
    return {i, i + 1, (t - a) / (b - a)};
}

// The same pose, whether t on a key comes back as that key or as the end
// of the pair before it.
void expect_same_pose(const AnimTrack& tr, float t, const AnimKey* k0, const AnimKey* k1, float f)
{
    const Expected e = scan(tr.keys, t);
    ASSERT_NE(k0, nullptr);
    const auto time_of = [](const AnimKey* a, const AnimKey* b, float g) {
        return b ? (1 - g) * a->time + g * b->time : a->time;
    };
    const float want = e.k1 >= 0 ? time_of(&tr.keys[size_t(e.k0)], &tr.keys[size_t(e.k1)], e.f)
                                 : tr.keys[size_t(e.k0)].time;
    EXPECT_NEAR(time_of(k0, k1, f), want, 1e-3f);
    EXPECT_GE(f, 0.0f);
    EXPECT_LE(f, 1.0f);
    if (k1) {
        EXPECT_EQ(k1, k0 + 1);
        EXPECT_LE(k0->time, t);
        EXPECT_GE(k1->time, t);
    }
}

TEST(AnimTrack, KeysAtFindsTheBracketingPairFromAnyCursor)
{
    AnimTrack even, uneven;
    for (int i = 0; i <= 100; ++i)
        even.keys.push_back(key(float(i * 10)));
    for (int i = 0; i < 60; ++i)
        uneven.keys.push_back(key(float(i * i) * 0.5f + float(i)));
    for (const AnimTrack* tr : {&even, &uneven}) {
        const float last = tr->keys.back().time;
        const float times[] = {-5, 0, 0.5f, 10, 15, 333.3f, last - 0.01f, last, last + 1};
        const int32_t cursors[] = {-1, 0, 3, 30, 59, 10000, -7};
        for (float t : times) {
            for (int32_t c0 : cursors) {
                SCOPED_TRACE(testing::Message() << "t " << t << " cursor " << c0);
                int32_t cursor = c0;
                const AnimKey* k0 = nullptr;
                const AnimKey* k1 = nullptr;
                const float f = tr->keys_at(t, k0, k1, cursor);
                expect_same_pose(*tr, t, k0, k1, f);
                EXPECT_EQ(cursor, int32_t(k0 - tr->keys.data()));
                // Time moving on a little from there uses the cursor it left.
                const float later = t + 7;
                const float g = tr->keys_at(later, k0, k1, cursor);
                expect_same_pose(*tr, later, k0, k1, g);
                const AnimKey* p0 = nullptr;
                const AnimKey* p1 = nullptr;
                const float h = tr->keys_at(later, p0, p1);
                expect_same_pose(*tr, later, p0, p1, h);
            }
        }
    }
}

TEST(AnimTrack, KeysAtEdgesShortTracksAndSharedTimes)
{
    AnimTrack none, one, shared;
    one.keys = {key(50)};
    shared.keys = {key(0), key(10), key(10), key(10), key(20)};
    const AnimKey* k0 = nullptr;
    const AnimKey* k1 = nullptr;
    int32_t cursor = 5;
    EXPECT_EQ(none.keys_at(3, k0, k1, cursor), 0.0f);
    EXPECT_EQ(k0, nullptr);
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(one.keys_at(3, k0, k1, cursor), 0.0f);
    EXPECT_EQ(k0, &one.keys[0]);
    EXPECT_EQ(k1, nullptr);
    // Keys that share a time never divide by zero.
    for (int32_t c : {-1, 0, 1, 2, 3, 4}) {
        for (float t : {9.0f, 10.0f, 11.0f}) {
            SCOPED_TRACE(testing::Message() << c << " " << t);
            cursor = c;
            const float f = shared.keys_at(t, k0, k1, cursor);
            EXPECT_TRUE(std::isfinite(f));
            expect_same_pose(shared, t, k0, k1, f);
        }
    }
    // A time that is not a number still finds a key inside the track.
    cursor = -1;
    shared.keys_at(std::nanf(""), k0, k1, cursor);
    ASSERT_NE(k0, nullptr);
    EXPECT_GE(k0, shared.keys.data());
    EXPECT_LT(k0, shared.keys.data() + shared.keys.size());
}

TEST(AnimTrack, ReduceDropsWhatInterpolationReproduces)
{
    // A straight move with a constant turn, keys every 50 ms: within the
    // 250.1 ms window only every fifth key is needed.
    AnimTrack line;
    for (int i = 0; i <= 20; ++i)
        line.keys.push_back(key(float(i * 50), about_z(0.3f), {float(i), 0, 0}));
    line.reduce(250.1f, 0.003f, 0.03f);
    ASSERT_EQ(line.count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(line.keys[size_t(i)].time, float(i * 250));

    // A key whose quaternion is negated is the same rotation; a key off the
    // line stays, with its neighbours.
    AnimTrack bump;
    for (int i = 0; i <= 6; ++i)
        bump.keys.push_back(key(float(i * 10), about_z(0.3f), {0, 0, 0}));
    D3DXQUATERNION& q = bump.keys[2].rotation;
    q = {-q.x, -q.y, -q.z, -q.w};
    bump.keys[4].translation.y = 1.0f;
    bump.reduce(1000, 0.003f, 0.03f);
    std::vector<float> kept;
    for (const AnimKey& k : bump.keys)
        kept.push_back(k.time);
    EXPECT_EQ(kept, (std::vector<float>{0, 30, 40, 50, 60}));

    AnimTrack tiny;
    tiny.keys = {key(0), key(1)};
    tiny.reduce(250.1f, 0.003f, 0.03f);
    EXPECT_EQ(tiny.count(), 2);
}

} // namespace
