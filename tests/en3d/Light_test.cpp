// Lights on the null device: their start values, the D3DLIGHT9 record they
// build, the ambient sum, the device slots, copies and their shadow
// references, and the device state a destroyed light leaves behind.
#include "NullSys3DFixture.h"

#include "en/GameSettings.h"
#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/Light.h"
#include "en3d/Math3D.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"

#include <memory>
#include <vector>

namespace {

// The vector owns the lights and the tests hold plain pointers to them, valid until TearDown().
// Each Light is allocated on its own, so it keeps its address when the vector grows; the ambient
// list and sys3d.light_slots are checked below by that address.
class Lights : public NullSys3DTest
{
protected:
    std::vector<std::unique_ptr<Light>> lights;

    Light* make(uint32_t type)
    {
        lights.push_back(std::make_unique<Light>());
        lights.back()->set_type(type);
        return lights.back().get();
    }

    void TearDown() override
    {
        // The lights must go before the base fixture is torn down: destroying one that is on
        // clears its device slot or rewrites the ambient state, and both need the device.
        lights.clear();
        NullSys3DTest::TearDown();
    }

    // Reads back what the device holds, not the light's own d3d record, so a test can tell a
    // record that was only built from one that was also sent.
    D3DLIGHT9 device_light(int slot)
    {
        D3DLIGHT9 l{};
        dev->GetLight(static_cast<uint32_t>(slot), &l);
        return l;
    }
    bool device_enabled(int slot)
    {
        bool on = false;
        dev->GetLightEnable(static_cast<uint32_t>(slot), &on);
        return on;
    }
};

TEST_F(Lights, SetTypeGivesTheStartValues)
{
    for (uint32_t t = 1; t <= 4; ++t) {
        SCOPED_TRACE(t);
        Light* l = make(t);
        EXPECT_EQ(l->type, t);
        // Types 3 and 4, which build the spot and point records, get a frame that can hang from a
        // parent. Types 1 and 2 have none.
        EXPECT_EQ(l->frame != nullptr, t >= 3);
        EXPECT_EQ(l->shadow_level, t == 2 ? 1 : 0);
        EXPECT_FLOAT_EQ(l->pitch, 1.5707964f);
        EXPECT_FLOAT_EQ(l->theta, 1.5707964f);
        EXPECT_FLOAT_EQ(l->range, 10000.0f);
        EXPECT_FLOAT_EQ(l->base_range, 10000.0f);
        EXPECT_FLOAT_EQ(l->intensity, 1.0f);
        EXPECT_EQ(color_to_argb(l->colour), 0xFFF0F0F0u);
        EXPECT_FLOAT_EQ(l->attenuation0, 1.0f);
        EXPECT_FLOAT_EQ(l->attenuation1, 1.0f);
        EXPECT_FLOAT_EQ(l->attenuation2, 0.0f);
        EXPECT_EQ(l->enabled, 1);
        // A new light starts dirty so that its first update() builds the record. Slot -1 means
        // that it holds no device slot.
        EXPECT_EQ(l->dirty, 1u);
        EXPECT_EQ(l->slot, -1);
        EXPECT_EQ(l->on, 0);
    }
}

TEST_F(Lights, UpdateBuildsTheRecordOnceAndAgainAfterAChange)
{
    struct Case
    {
        uint32_t type;
        D3DLIGHTTYPE d3d_type;
        bool ambient_lit, diffuse_lit;
    };
    const Case cases[] = {{1, D3DLIGHT_DIRECTIONAL, true, false},
                          {2, D3DLIGHT_DIRECTIONAL, false, true},
                          {3, D3DLIGHT_SPOT, false, true},
                          {4, D3DLIGHT_POINT, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Light* l = make(c.type);
        // Each channel is divided by 255 and scaled by the intensity: 255 gives 0.5 and 51 gives
        // 0.2 * 0.5 = 0.1. Alpha is not scaled and stays at 1.
        l->colour = Color{255, 51, 0, 255};
        l->intensity = 0.5f;
        l->range = 123.0f;
        EXPECT_EQ(l->update(), 1);
        EXPECT_EQ(l->update(), 0);
        EXPECT_EQ(l->d3d.Type, c.d3d_type);
        // Type 1 shines through Ambient and the others through Diffuse; the colour that is not
        // used must be black, or the light would count twice.
        const D3DCOLORVALUE& lit = c.ambient_lit ? l->d3d.Ambient : l->d3d.Diffuse;
        const D3DCOLORVALUE& dark = c.ambient_lit ? l->d3d.Diffuse : l->d3d.Ambient;
        EXPECT_NEAR(lit.r, 0.5f, 1e-6);
        EXPECT_NEAR(lit.g, 0.1f, 1e-6);
        EXPECT_EQ(lit.b, 0.0f);
        EXPECT_NEAR(lit.a, 1.0f, 1e-6);
        EXPECT_EQ(dark.r + dark.g + dark.b, 0.0f);
        EXPECT_NEAR(dark.a, 1.0f, 1e-6); // black is opaque
        EXPECT_FLOAT_EQ(l->d3d.Range, 123.0f);
        EXPECT_FLOAT_EQ(l->d3d.Falloff, 1.0f);
        // A direct write to a field is followed by mark_dirty(), since update() had already
        // cleared the flag. It returns 1 when it rebuilt the record and 0 when nothing had
        // changed.
        l->position = D3DVECTOR{1.0f, 2.0f, 3.0f};
        l->mark_dirty();
        EXPECT_EQ(l->update(), 1);
        EXPECT_FLOAT_EQ(l->d3d.Position.x, 1.0f);
        EXPECT_FLOAT_EQ(l->d3d.Position.z, 3.0f);
        EXPECT_EQ(l->dirty, 0u);
    }
}

TEST_F(Lights, AFramedLightFollowsItsParentFrame)
{
    Light* l = make(Light::type_point);
    Frame parent;
    parent.local = matrix_identity();
    parent.local._41 = 10.0f;
    parent.dirty = 1;
    l->frame->set_parent(&parent);
    l->update();
    EXPECT_FLOAT_EQ(l->d3d.Position.x, 10.0f);
    EXPECT_EQ(l->update(), 0);
    // Nobody marks the light itself this time. The dirty parent alone makes update() rebuild the
    // record, with the position taken from the parent's fourth row.
    parent.local._41 = -4.0f;
    parent.dirty = 1;
    EXPECT_EQ(l->update(), 1);
    EXPECT_FLOAT_EQ(l->d3d.Position.x, -4.0f);
    // The parent is a local, while the light lives on until TearDown(), so its frame must let go
    // of the parent before this scope ends.
    l->frame->detach();
}

TEST_F(Lights, AmbientLightsSumIntoTheDeviceAmbientColour)
{
    EXPECT_EQ(color_to_argb(Light::ambient_colour()), 0xFF000000u);
    Light* a[3];
    for (Light*& l : a) {
        l = make(Light::type_ambient);
        l->colour = Color{200, 0, 0, 255};
        l->turn_on();
    }
    EXPECT_EQ(rs(D3DRS_AMBIENT), 0xFFFF0000u); // capped at 255
    EXPECT_EQ(Light::ambient_count(), 3);

    // Writing the colour sends nothing by itself. The new value reaches the device when a[1] is
    // turned off and the list is summed again, giving 0xD2, 0x14 and 0x1E. The list also closes
    // up, so a[2] moves from index 2 to 1.
    a[0]->colour = Color{10, 20, 30, 255};
    a[1]->turn_off();
    EXPECT_EQ(Light::ambient_count(), 2);
    EXPECT_EQ(Light::ambient_light(0), a[0]);
    EXPECT_EQ(Light::ambient_light(1), a[2]);
    EXPECT_EQ(rs(D3DRS_AMBIENT), 0xFFD2141Eu); // 10 + 200, 20, 30

    // A light that is not in the list still rewrites the sum.
    a[0]->turn_off();
    a[2]->turn_off();
    dev->SetRenderState(D3DRS_AMBIENT, 0x12345678u);
    Light* stray = make(Light::type_ambient);
    // Setting the flag by hand makes the light claim to be on without having a place in the list.
    // The value planted in the render state above shows whether turn_off() writes it again.
    stray->on = 1;
    stray->turn_off();
    EXPECT_EQ(rs(D3DRS_AMBIENT), 0xFF000000u);
    EXPECT_EQ(stray->on, 0);
}

TEST_F(Lights, ASeventeenthAmbientLightStaysOff)
{
    for (int i = 0; i < Light::max_ambient; ++i)
        make(Light::type_ambient)->turn_on();
    Light* extra = make(Light::type_ambient);
    extra->turn_on();
    // A full list is no error: turn_on() just leaves the light off, so a caller has to look at on
    // to learn the outcome.
    EXPECT_EQ(extra->on, 0);
    EXPECT_EQ(Light::ambient_count(), Light::max_ambient);
    // A place freed lets it in.
    lights[0]->turn_off();
    extra->turn_on();
    EXPECT_EQ(extra->on, 1);
    // The freed place was the first, yet the new light comes last: the others move down by one and
    // it is added at the end.
    EXPECT_EQ(Light::ambient_light(Light::max_ambient - 1), extra);
}

TEST_F(Lights, OtherLightsTakeTheEightDeviceSlots)
{
    Light* l[9];
    for (int i = 0; i < 9; ++i) {
        l[i] = make(i % 2 ? Light::type_point : Light::type_directional);
        l[i]->turn_on();
    }
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l[i]->on, 1);
        EXPECT_EQ(l[i]->slot, i);
        EXPECT_EQ(sys3d.light_slots[i], l[i]);
        EXPECT_TRUE(device_enabled(i));
    }
    EXPECT_EQ(l[8]->on, 0);
    EXPECT_EQ(l[8]->slot, -1);

    l[3]->turn_off();
    EXPECT_FALSE(device_enabled(3));
    EXPECT_EQ(sys3d.light_slots[3], nullptr);
    EXPECT_EQ(l[3]->slot, -1);
    l[8]->turn_on();
    EXPECT_EQ(l[8]->slot, 3);
    // Slot 3 held a point light, as odd indexes do, and l[8] is directional. The changed type
    // proves that the new owner's record was sent to the device.
    EXPECT_EQ(device_light(3).Type, D3DLIGHT_DIRECTIONAL);
}

TEST_F(Lights, TurningOnALightThatIsOnOnlyRefreshesItsRecord)
{
    Light* l = make(Light::type_directional);
    l->turn_on();
    ASSERT_EQ(l->on, 1);
    l->range = 55.0f;
    l->mark_dirty();
    // The count is reset after the first turn_on(), so it covers the second one alone. That call
    // brings l->d3d up to date with range 55, but the device keeps the old range and gets no state
    // change.
    reset_stats();
    const D3DLIGHT9 before = device_light(l->slot);
    l->turn_on();
    EXPECT_FLOAT_EQ(l->d3d.Range, 55.0f);
    EXPECT_FLOAT_EQ(device_light(l->slot).Range, before.Range);
    EXPECT_EQ(state_sends(), 0u);
}

TEST_F(Lights, IsEnabledByTypeFrameAndForcing)
{
    struct Case
    {
        uint32_t type;
        bool drop_frame;
        uint8_t enabled, forced, forced_value;
        bool expected;
    };
    // The rows fix which setting wins. With enabled at 0 the light is off even when forced to 1;
    // otherwise forced makes forced_value decide, even for a missing frame or the unknown type 9.
    // Unforced, types 3 and 4 need their frame.
    const Case cases[] = {
        {1, false, 1, 0, 0, true},  {2, false, 1, 0, 0, true},  {3, false, 1, 0, 0, true},
        {4, false, 1, 0, 0, true},  {3, true, 1, 0, 0, false},  {4, true, 1, 0, 0, false},
        {4, true, 1, 1, 1, true},   {9, false, 1, 1, 1, true},  {9, false, 1, 0, 0, false},
        {2, false, 1, 1, 0, false}, {2, false, 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.drop_frame << int(c.forced));
        Light* l = make(c.type);
        if (c.drop_frame) {
            delete l->frame;
            // The pointer is cleared at once, so that neither is_enabled() nor the light's
            // destruction meets the deleted frame.
            l->frame = nullptr;
        }
        l->enabled = c.enabled;
        l->forced = c.forced;
        l->forced_value = c.forced_value;
        EXPECT_EQ(l->is_enabled(), c.expected);
    }
}

TEST_F(Lights, ADestroyedLightLeavesNoSlotOrListEntry)
{
    Light* keep = make(Light::type_ambient);
    keep->colour = Color{10, 10, 10, 255};
    keep->turn_on();
    {
        Light amb;
        amb.set_type(Light::type_ambient);
        amb.colour = Color{100, 0, 0, 255};
        amb.turn_on();
        Light point;
        point.set_type(Light::type_point);
        point.turn_on();
        ASSERT_EQ(point.slot, 0);
        // Red is 10 + 100 = 110, or 0x6E. When the scope ends, both lights are destroyed while on,
        // and the sum must fall back to the 10, 10, 10 of keep.
        ASSERT_EQ(rs(D3DRS_AMBIENT), 0xFF6E0A0Au);
    }
    EXPECT_EQ(Light::ambient_count(), 1);
    EXPECT_EQ(Light::ambient_light(0), keep);
    EXPECT_EQ(rs(D3DRS_AMBIENT), 0xFF0A0A0Au);
    EXPECT_EQ(sys3d.light_slots[0], nullptr);
    EXPECT_FALSE(device_enabled(0));
    // The freed slot is handed out again.
    Light* next = make(Light::type_spot);
    next->turn_on();
    EXPECT_EQ(next->slot, 0);
}

TEST_F(Lights, ACopyMatchesItsSourceAndNeverReleasesItsShadowMaps)
{
    Light* src = make(Light::type_point);
    src->colour = Color{1, 2, 3, 4};
    src->position = D3DVECTOR{5.0f, 6.0f, 7.0f};
    ASSERT_TRUE(src->create_shadow_map(64, 1));
    ASSERT_TRUE(src->create_shadow_map2(64, 1));
    Texture* map = src->shadow_map;
    // Taken before any copy exists. The count must be the same after the copy has released the
    // map, copied it again and been destroyed, or src would lose its map early or never free it.
    const int32_t refs = map->refs;
    {
        Light copy;
        copy.copy(*src);
        EXPECT_TRUE(copy.same_settings(*src));
        EXPECT_TRUE(src->same_settings(copy));
        EXPECT_EQ(copy.shadow_map, map);
        EXPECT_EQ(copy.dirty, 1u);
        ASSERT_NE(copy.frame, nullptr);
        EXPECT_EQ(copy.frame->callback, nullptr);
        copy.release_shadow_map();
        EXPECT_EQ(copy.shadow_map, nullptr);
        copy.copy(*src);
        copy.colour.r = 9;
        EXPECT_FALSE(copy.same_settings(*src));
    }
    EXPECT_EQ(map->refs, refs);
    EXPECT_EQ(src->shadow_map, map);
    // One call lets go of both maps, the second one included.
    src->release_shadow_map();
    EXPECT_EQ(src->shadow_map, nullptr);
    EXPECT_EQ(src->shadow_map2, nullptr);

    // A frameless source drops the copy's frame.
    Light* dir = make(Light::type_directional);
    Light copy;
    // The spot type gives the copy a frame first, so the null checked below comes from copy() and
    // not from a light that never had one.
    copy.set_type(Light::type_spot);
    copy.copy(*dir);
    EXPECT_EQ(copy.frame, nullptr);
    EXPECT_EQ(copy.type, uint32_t{Light::type_directional});
    EXPECT_TRUE(copy.same_settings(*dir));
}

TEST_F(Lights, ShadowSkippedByLevelDetailAndTheCamerasSwitch)
{
    GameConfigRecord& c = game_settings.cfg;
    // The settings are global and shared with other tests, so they are put back at the end. The
    // loop uses EXPECT and not ASSERT, which would return early and skip that.
    const GameConfigRecord saved = c;
    struct Case
    {
        int32_t level, detail, light_level;
        bool skipped;
        uint8_t no_shadows = 0;
    };
    // A light's level must lie from 1 up to the detail value: with detail 20, level 20 still casts
    // and 21 is skipped. Effect level 0 or the camera's switch skips a light that would otherwise
    // pass.
    const Case cases[] = {{3, 20, 1, false},   {3, 20, 20, false},  {3, 20, 21, true},
                          {3, 20, 0, true},    {0, 20, 1, true},    {1, 10, 10, false},
                          {3, 20, 1, true, 1}, {1, 10, 10, true, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.level << " " << k.detail << " " << k.light_level << " "
                                        << int(k.no_shadows));
        c.effect_level = k.level;
        c.effect_a = k.detail;
        Camera camera;
        camera.no_shadows = k.no_shadows;
        Light* l = make(Light::type_directional);
        l->shadow_level = k.light_level;
        EXPECT_EQ(l->shadow_skipped(&camera), k.skipped);
    }
    c = saved;
}

} // namespace
