// Actor appearance: alpha channels and their product, translucency and the
// fade, shading switches, material groups, texture effects through the
// effect services, UV animations and part values.
#include "ActorTestKit.h"
#include "en/services/EffectServices.h"
#include "en3d/TextureMgr.h"
#include "support/RecordingServices.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace actor_test;

namespace {

// Builds actors from small definitions, changes their look through the setters and reads the
// outcome straight from the tint, materials and flags of the actor's own plane. A definition's
// plane is prepared before the actor is built, because building copies it; later it serves as the
// reference that a switched-off look returns to. The fade cases set the game_sys clock by hand, so
// every alpha follows from a base, a speed and a time. The texture effect case differs in that it
// writes to the definition as well, and it depends on a service installed for its duration.
class ActorLookTest : public ActorTest
{};

TEST_F(ActorLookTest, ChannelsMultiply)
{
    Actor& a = actor(def());
    const struct
    {
        uint8_t c0, c1, c2;
        // The channels multiply as fractions of 255: 128 * 128 / 255 is 64.25 and gives 64, 10 *
        // 128 / 255 is 5.02 and gives 5. One channel at 0 hides the actor whatever the others
        // hold.
        uint32_t alpha;
    } cases[] = {{128, 255, 255, 128}, {128, 128, 255, 64}, {255, 255, 0, 0}, {10, 255, 128, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.c0) << " " << int(c.c1) << " " << int(c.c2));
        a.set_alpha(c.c0, 0);
        a.set_alpha(c.c1, 1);
        a.set_alpha(c.c2, 7); // any other channel is channel 2
        EXPECT_EQ(a.alpha_override, 1);
        EXPECT_EQ(a.main_plane->tint >> 24, c.alpha);
        EXPECT_EQ(a.main_plane->materials[0].pass, 2);
        // All three go back to 255 so that the next case starts without an override. Writing
        // channel 2 here also undoes the value that went in under number 7.
        a.set_alpha(255, 0);
        a.set_alpha(255, 1);
        a.set_alpha(255, 2);
    }
}

TEST_F(ActorLookTest, AllChannelsBackAtOpaqueRestoreTheDefinitionsMaterials)
{
    ActorDef* d = def(2);
    // This has to be set before the actor is built, as the actor's materials are copies. The
    // unusual value 20 shows that the way back reads the definition: translucency turns it into
    // 21, and a fixed opaque default would not bring 20 back.
    d->model->plane->materials[1].blend_mode = 20;
    Actor& a = actor(d);
    a.set_alpha(100, 0);
    EXPECT_EQ(a.main_plane->materials[1].blend_mode, 21);
    a.set_alpha(255, 0);
    EXPECT_EQ(a.alpha_override, 0);
    EXPECT_EQ(a.main_plane->materials[0].pass, 1);
    EXPECT_EQ(a.main_plane->materials[1].blend_mode, 20);
    EXPECT_EQ(a.main_plane->opaque, 1);
    EXPECT_EQ(a.main_plane->tint >> 24, 0xFFu);
}

TEST_F(ActorLookTest, TranslucencyCoversEveryPlaneAndLevel)
{
    ActorDef* d = def(2);
    // The level is added to the definition's plane first, so that the actor's copy comes with a
    // level of its own to tint.
    d->model->plane->copy_as_lod(1, nullptr);
    Actor& a = actor(d);
    Plane* lod = a.main_plane->lod_planes[0];
    ASSERT_NE(lod, nullptr);
    a.set_translucent(1, 0x80FF0000u);
    EXPECT_EQ(a.main_plane->tint, 0x80FF0000u);
    EXPECT_EQ(lod->tint, 0x80FF0000u);
    EXPECT_EQ(a.main_plane->materials[0].blend_mode, 10);
    // Only the bits under 0xF00 are compared; the other option bits are left open.
    EXPECT_EQ(a.main_plane->materials[0].options & 0xF00, 0x100);
    EXPECT_EQ(a.main_plane->opaque, 0);
    a.set_translucent(0, 0);
    EXPECT_EQ(a.main_plane->tint, 0xFFFFFFFFu);
    EXPECT_EQ(a.main_plane->materials[0].pass, 1);
    EXPECT_EQ(a.main_plane->opaque, 1);
    EXPECT_EQ(d->model->plane->materials[0].pass, 1); // the definition is untouched
}

TEST_F(ActorLookTest, FadeOutHoldsAtZeroFadeInEndsOpaque)
{
    Actor& a = actor(def());
    game_sys.total_real_time = 1000;
    // Speed is alpha per second and time is in milliseconds, so alpha is base + speed * elapsed /
    // 1000. After 500 ms that is 255 - 510 * 0.5 = 0.
    a.fade_speed = -510;
    a.fade_base_alpha = 255;
    a.fade_start = 1000;
    game_sys.total_real_time = 1500;
    a.fade_step();
    EXPECT_EQ(a.translucent, 1);
    EXPECT_EQ(a.main_plane->tint >> 24, 0u);
    // Two seconds in, the sum is 255 - 1020 = -765, which must be held at 0 and not wrap round in
    // the tint's top byte. The speed stays set, so a faded-out actor remains in its fade and stays
    // invisible.
    game_sys.total_real_time = 3000;
    a.fade_step();
    EXPECT_EQ(a.main_plane->tint >> 24, 0u);
    EXPECT_NE(a.fade_speed, 0.0f);

    a.fade_speed = 255;
    a.fade_base_alpha = 0;
    a.fade_start = 3000;
    game_sys.total_real_time = 3000 + 1000;
    a.fade_step();
    EXPECT_EQ(a.main_plane->tint >> 24, 255u); // still fading at 255
    EXPECT_EQ(a.translucent, 1);
    // The fade ends only once the sum passes 255: at 1000 ms it is exactly 255 and still running,
    // at 1004 ms it is 256.02. Ending clears the speed and gives the opaque materials back.
    game_sys.total_real_time = 3000 + 1004;
    a.fade_step();
    EXPECT_EQ(a.fade_speed, 0.0f);
    EXPECT_EQ(a.translucent, 0);
    EXPECT_EQ(a.main_plane->tint, 0xFFFFFFFFu);
}

TEST_F(ActorLookTest, RenderRunsTheFade)
{
    Actor& a = actor(def());
    game_sys.total_real_time = 100;
    a.fade_speed = -1000;
    a.fade_base_alpha = 255;
    a.fade_start = 0;
    a.render(camera, 1);
    // 100 ms at -1000 per second takes 100 off the base: 255 - 100 = 155. No fade_step call is
    // made here, so the value can only come from render.
    EXPECT_EQ(a.main_plane->tint >> 24, 155u);
}

TEST_F(ActorLookTest, AltShadingOnOffOn)
{
    ActorDef* d = def(4);
    const int32_t kinds[] = {38, 39, 5, 38};
    for (int i = 0; i < 4; ++i) {
        d->model->plane->materials[i].shading_kind = kinds[i];
    }
    Actor& a = actor(d);
    a.set_alt_shading(1);
    const int32_t on[] = {39, 39, 21, 39};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.main_plane->materials[i].shading_kind, on[i]) << i;
    }
    a.set_alt_shading(0);
    // Switching off does not simply copy the definition: the second material was defined as 39 and
    // still comes out as 38, while the third returns from 21 to its own 5.
    const int32_t off[] = {38, 38, 5, 38};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.main_plane->materials[i].shading_kind, off[i]) << i;
    }
    a.set_alt_shading(1);
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(a.main_plane->materials[i].shading_kind, 39) << i;
    }
}

TEST_F(ActorLookTest, MarkedShadingFollowsTheDefinitionsMarks)
{
    ActorDef* d = def(2);
    d->model->plane->materials[0].material_flags |= PlaneMaterial::flag_marked;
    d->model->plane->materials[0].shading_kind = 3;
    // The unmarked material gets a kind of its own, so a switch that ignored the mark would show
    // up as a change from 4.
    d->model->plane->materials[1].shading_kind = 4;
    Actor& a = actor(d);
    a.set_marked_shading(1);
    EXPECT_EQ(a.main_plane->materials[0].shading_kind, 20);
    EXPECT_EQ(a.main_plane->materials[1].shading_kind, 4);
    a.set_marked_shading(0);
    EXPECT_EQ(a.main_plane->materials[0].shading_kind, 3);
}

TEST_F(ActorLookTest, GroupsSwitchOnlyWithTheCapability)
{
    ActorDef* plain = def(1);
    Actor& a = actor(plain);
    a.switch_group_a(1, Actor::all_parts);
    EXPECT_EQ(a.group_a_on, 0);
    a.switch_group_b(1);
    EXPECT_EQ(a.group_b_on, 0);

    ActorDef* d = def(2);
    d->model->plane->flags2 |= 0x03; // both groups
    d->model->plane->materials[0].material_flags |= PlaneMaterial::flag_glow_pass;
    d->model->plane->materials[1].material_flags |= PlaneMaterial::flag_light_map;
    d->model->plane->materials[1].tint = 0x80102030u;
    Actor& b = actor(d);
    // Group A is already on after the build, with no switch call, because the plane carries the
    // bit for it.
    EXPECT_EQ(b.group_a_on, 1);
    b.switch_group_a(0, Actor::all_parts);
    EXPECT_EQ(b.group_a_on, 0);
    EXPECT_EQ(b.group_a_state(Actor::all_parts), 0);
    EXPECT_EQ(b.main_plane->changed, 1);
    b.set_group_b_level(0x40);
    // The level goes into red, green and blue alike and leaves the alpha byte: 0x80102030 becomes
    // 0x80404040. The group A alpha below does the reverse, changing the top byte of the glow pass
    // material only.
    EXPECT_EQ(b.main_plane->materials[1].tint, 0x80404040u);
    b.set_group_a_alpha(0x11);
    EXPECT_EQ(b.main_plane->materials[0].tint >> 24, 0x11u);
    EXPECT_EQ(b.main_plane->materials[1].tint >> 24, 0x80u);
}

TEST_F(ActorLookTest, RestoreOpaqueReappliesTheGroupStates)
{
    ActorDef* d = def(2);
    d->model->plane->flags2 |= 0x02;
    d->model->plane->materials[1].material_flags |= PlaneMaterial::flag_light_map;
    Actor& a = actor(d);
    a.switch_group_b(1);
    a.set_group_b_level(0x20);
    a.set_alpha(10, 0);
    // Returning to opaque brings the definition's materials back, which know nothing of the level
    // set above. The group state has to be applied again afterwards, or the light map material
    // would lose its 0x202020.
    a.set_alpha(255, 0);
    EXPECT_EQ(a.alpha_override, 0);
    EXPECT_EQ(a.group_b_on, 1);
    EXPECT_EQ(a.group_b_level, 0x20);
    EXPECT_EQ(a.main_plane->materials[1].tint & 0xFFFFFF, 0x202020u);
}

TEST_F(ActorLookTest, PartTintUsesTheDecidingSwitch)
{
    ActorDef* d = def();
    Actor& m = multi({d, d});
    m.set_part_tint(1, 2, 3, 4, Actor::all_parts); // no switch set: opaque
    EXPECT_EQ(m.translucent, 0);
    EXPECT_EQ(m.part_planes[0]->tint, 0xFFFFFFFFu);
    // The switch is set for part 1 alone and only that part changes its shading, yet it is enough
    // to let a tint for all parts through to part 0 as well.
    m.set_part_tint_shading(1, 1);
    EXPECT_EQ(m.part_planes[1]->materials[0].shading_kind, 38);
    EXPECT_NE(m.part_planes[0]->materials[0].shading_kind, 38);
    m.set_part_tint(1, 2, 3, 4, Actor::all_parts);
    EXPECT_EQ(m.translucent, 1);
    // The arguments are red, green, blue, alpha, while the tint keeps alpha in the top byte: 1, 2,
    // 3, 4 becomes 0x04010203.
    EXPECT_EQ(m.part_planes[0]->tint, 0x04010203u); // every plane
    m.set_part_tint(9, 9, 9, 9, 11);                // no such part: nothing
    EXPECT_EQ(m.part_planes[0]->tint, 0x04010203u);
    m.set_part_tint_shading(0, Actor::all_parts);
    EXPECT_EQ(m.part_planes[1]->materials[0].shading_kind,
              d->model->plane->materials[0].shading_kind);
}

TEST_F(ActorLookTest, CelShadingIsForMultiPartActorsOnly)
{
    ActorDef* d = def(2);
    Actor& single = actor(d);
    const int32_t before = single.main_plane->materials[0].shading_kind;
    single.set_cel_shading(1);
    EXPECT_EQ(single.main_plane->materials[0].shading_kind, before);
    Actor& m = multi({d});
    m.set_cel_shading(0);
    EXPECT_EQ(m.part_planes[0]->flags & 0x20, 0);
    // The kind reads 30 even with the argument 0; what the argument decides is bit 0x20 of the
    // plane's flags.
    EXPECT_EQ(m.part_planes[0]->materials[1].shading_kind, 30);
    m.set_cel_shading(1);
    EXPECT_EQ(m.part_planes[0]->flags & 0x20, 0x20);
}

TEST_F(ActorLookTest, TextureEffectWritesTheActorsAndTheDefinitionsMaterials)
{
    TextureEffect effect{};
    effect.variants[1].material = 2;
    effect.variants[1].stage_count = 2;
    std::strcpy(effect.variants[1].textures[0], "fx_a");
    std::strcpy(effect.variants[1].textures[1], "fx_b");
    ServiceLog log;
    RecordingEffectServices effects{log, effect_services()};
    effects.effects.assign(3, TextureEffect{});
    // Effect numbers count from 1, so effect 3 is entry 2 here. The variant's material number does
    // too: 2 means materials[1], which is why materials[0] must stay as it was.
    effects.effects[2] = effect;
    install_effect_services(&effects);

    ActorDef* d = def(3);
    Actor& a = actor(d);
    a.set_texture_effect(3, Actor::all_parts);
    EXPECT_EQ(a.texture_effect, 3);
    // Adds up to 0x1010003, with the effect number in the lowest bits.
    const int32_t mode = 0x1000000 + 3 + (1 << 16);
    EXPECT_EQ(a.main_plane->materials[1].shading_kind, mode);
    EXPECT_EQ(d->model->plane->materials[1].shading_kind, mode);
    EXPECT_EQ(a.main_plane->materials[1].textures[0], d->model->plane->materials[1].textures[0]);
    EXPECT_NE(a.main_plane->materials[0].shading_kind, mode);
    EXPECT_EQ(a.main_plane->materials[1].options & 0x100, 0x100);
    // 0 leaves the effect on the materials.
    a.set_texture_effect(0, Actor::all_parts);
    EXPECT_EQ(a.main_plane->materials[1].shading_kind, mode);
    a.set_texture_control(7); // an effect was set before: taken
    EXPECT_EQ(a.texture_control, 0);
    a.set_texture_effect(3, Actor::all_parts);
    a.set_texture_control(7);
    EXPECT_EQ(a.main_plane->texture_control_set, 7);
    // The control also reaches materials[2], which the effect itself does not name.
    EXPECT_EQ(d->model->plane->materials[2].texture_control, 7);
    // The recording service lives on this function's stack, so it must be uninstalled before it
    // goes out of scope.
    install_effect_services(nullptr);
}

TEST_F(ActorLookTest, UvAnimationByNameNeedsARecord)
{
    ActorDef* d = def();
    Actor& a = actor(d);
    // A value set by hand, so that both an untouched plane and a reset to the definition can be
    // told apart.
    a.main_plane->uv_animation = 5;
    a.set_uv_animation_by_name("walk"); // no record: untouched
    EXPECT_EQ(a.main_plane->uv_animation, 5);
    a.reset_uv_animation();
    EXPECT_EQ(a.main_plane->uv_animation, d->model->plane->uv_animation);
    a.set_uv_animation(9, Actor::all_parts);
    EXPECT_EQ(a.get_uv_animation(0), 9);
    EXPECT_EQ(a.main_plane->changed, 1);
}

TEST_F(ActorLookTest, PartValueWithoutPartPlaneZeroDoesNothing)
{
    ActorDef* d = def();
    Actor& m = multi({nullptr, d});
    ASSERT_EQ(m.part_planes[0], nullptr);
    const int32_t before = m.part_planes[1]->part_values[0];
    m.set_part_value(0, 5, true); // no part plane 0: nothing to mark
    EXPECT_EQ(m.part_planes[1]->part_values[0], before);
    Actor& s = actor(d);
    // Nothing is expected after this call beyond its return; slot 1 below shows that a valid slot
    // of a single actor is written on its main plane.
    s.set_part_value(2, 5, false); // no such slot
    s.set_part_value(1, 5, false);
    EXPECT_EQ(s.main_plane->part_values[1], 5);
}

} // namespace
