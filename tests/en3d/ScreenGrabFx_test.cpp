// The screen grab on the null device: its square texture and quad, the
// private view's set-up and switch, what a draw copies and queues, and
// what release and the texture setters give back.
#include "NullSys3DFixture.h"

#include "en3d/Camera.h"
#include "en3d/Plane.h"
#include "en3d/PlaneMaterial.h"
#include "en3d/PlaneVertex.h"
#include "en3d/ScreenGrabFx.h"
#include "en3d/Texture.h"
#include "en3d/TextureMgr.h"
#include "support/RecordingServices.h"

#include <algorithm>

namespace {

// Fixture that joins the null device with a recorder of the 2D layer's calls. A grab gets no view
// until a test points services.ui2d.effect_view at the camera declared here.
class ScreenGrab : public NullSys3DTest
{
protected:
    RecordingServices services;
    Camera view;

    // Counts the log entries equal to the given name. The tests never empty the log, so a count
    // covers the test from its start, set-up included.
    size_t count(const char* call) const
    {
        return static_cast<size_t>(
            std::count(services.log.calls.begin(), services.log.calls.end(), call));
    }
};

TEST_F(ScreenGrab, SetupMakesASquareTextureAndAQuadOfTheGrabbedSize)
{
    ScreenGrabFx grab;
    // A width of -1 marks a grab that was never set up.
    EXPECT_EQ(grab.width, -1);
    grab.setup(800, 600);
    ASSERT_EQ(grab.ready, 1);
    EXPECT_EQ(grab.view, nullptr); // no 2D layer here
    EXPECT_EQ(grab.width, 800);
    EXPECT_EQ(grab.height, 600);
    ASSERT_NE(grab.grab_tex, nullptr);
    EXPECT_EQ(grab.grab_tex->kind, Texture::kind_target);
    EXPECT_EQ(grab.grab_tex->width, 800);
    // The side of the square comes from the width: 800 x 600 gives 800 x 800, with the picture
    // filling the upper 600 rows.
    EXPECT_EQ(grab.grab_tex->height, 800);

    ASSERT_TRUE(grab.quad.built());
    const Plane* p = grab.quad.geometry;
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->vertex_count, 4);
    ASSERT_EQ(p->primitive_count, 2);
    const auto* v = static_cast<const PlaneVertex4*>(p->vertex_array(4));
    // Direct3D 9 puts pixel centres on whole coordinates, so the quad is moved by half a pixel to
    // lay texels exactly on pixels: 0 - 0.5 and 800 - 0.5 = 799.5.
    EXPECT_FLOAT_EQ(v[0].pos.x, -0.5f);
    EXPECT_FLOAT_EQ(v[0].pos.y, -0.5f);
    EXPECT_FLOAT_EQ(v[2].pos.x, 799.5f);
    EXPECT_FLOAT_EQ(v[2].pos.y, 599.5f);
    EXPECT_FLOAT_EQ(v[2].u, 1.0f);
    // The picture fills 600 of the texture's 800 rows, so v ends at 600 / 800 = 0.75 while u runs
    // to 1.
    EXPECT_FLOAT_EQ(v[2].v, 0.75f);
    EXPECT_FLOAT_EQ(v[3].v, 0.75f);
    EXPECT_EQ(v[1].color, 0xFFF0F0F0u);
    // The actor's copy, the plane that draws, holds the material.
    ASSERT_NE(grab.quad.material(0), nullptr);
    // Read through the reference, these are the settings the quad is drawn with, so a change to
    // the set-up's material has to be repeated here.
    const PlaneMaterial& m = *grab.quad.material(0);
    EXPECT_EQ(m.pass, 1);
    EXPECT_EQ(m.blend_mode, 3);
    EXPECT_EQ(m.shading_kind, 0x10022);
    EXPECT_EQ(m.filter_group, 1);
    EXPECT_EQ(m.options, 2);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(m.textures[s], grab.grab_tex);

    // Ready: another size changes nothing.
    Texture* tex = grab.grab_tex;
    // The second call must return early. Building again would leave the quad's four slots and the
    // first texture's references to be given back first.
    grab.setup(320, 200);
    EXPECT_EQ(grab.grab_tex, tex);
    EXPECT_EQ(grab.width, 800);
    EXPECT_EQ(count("ui2d.effect_view_create"), 1u);
}

TEST_F(ScreenGrab, TheViewDrawsOnTheDefaultTargetAndCarriesTheSwitch)
{
    // This has to come before setup, which asks the services for the view and stores it.
    services.ui2d.effect_view = &view;
    ScreenGrabFx grab;
    grab.setup(640, 480);
    ASSERT_EQ(grab.view, &view);
    EXPECT_EQ(view.left, 0);
    EXPECT_EQ(view.top, 0);
    // The edges are inclusive, so 640 x 480 ends at 639 and 479.
    EXPECT_EQ(view.right, 639);
    EXPECT_EQ(view.bottom, 479);
    EXPECT_EQ(view.clear_target, 1);
    EXPECT_EQ(view.clear_depth, 0);
    EXPECT_EQ(view.background.a, 255);
    EXPECT_EQ(view.background.r, 0);

    EXPECT_FALSE(grab.is_active());
    // The switch value is kept in the view's extra_flags, and is_active reports whether it is
    // nonzero.
    grab.set_switch(0x40);
    EXPECT_TRUE(grab.is_active());
    EXPECT_EQ(view.extra_flags, 0x40u);
    grab.set_switch(0);
    EXPECT_FALSE(grab.is_active());
    EXPECT_EQ(view.extra_flags, 0u);
    // Switching off is not a release: the texture stays for the next time the grab is switched on.
    EXPECT_NE(grab.grab_tex, nullptr);

    grab.release();
    EXPECT_EQ(grab.view, nullptr);
    EXPECT_EQ(count("ui2d.effect_view_destroy"), 1u);
}

TEST_F(ScreenGrab, DrawCopiesTheTargetAndQueuesTheQuad)
{
    services.ui2d.effect_view = &view;
    ScreenGrabFx grab;
    grab.setup(800, 600);
    grab.set_switch(1);
    // The counters are cleared after setup, so the one stretch below belongs to the draw.
    reset_stats();
    grab.draw();
    grab.after_draw();
    EXPECT_EQ(stats().stretch_rects, 1u);
    EXPECT_EQ(count("ui2d.effect_view_add_model"), 1u);
    EXPECT_EQ(count("ui2d.effect_view_is_ready"), 1u);
    EXPECT_EQ(count("ui2d.effect_view_begin_frame"), 0u); // the view is not ready
    // The draw leaves the surface references as it found them.
    const int32_t refs = grab.grab_tex->refs;
    // A draw that fetched a surface and did not release it would raise the count with each frame;
    // the second draw shows that it stays level.
    grab.draw();
    EXPECT_EQ(grab.grab_tex->refs, refs);
}

TEST_F(ScreenGrab, ReleaseGivesEverythingBackAndIsHarmlessTwice)
{
    // A release without any setup must find nothing to give back and leave ready at 0.
    ScreenGrabFx never;
    never.release();
    EXPECT_EQ(never.ready, 0);

    ScreenGrabFx grab;
    grab.setup(64, 48);
    Texture* tex = grab.grab_tex;
    // The extra reference keeps the texture alive through the release, so that its count can still
    // be read afterwards.
    texture_mgr.add_ref(tex);
    const int32_t held = tex->refs;
    grab.release();
    EXPECT_EQ(grab.ready, 0);
    EXPECT_EQ(grab.grab_tex, nullptr);
    EXPECT_FALSE(grab.quad.built());
    EXPECT_EQ(grab.quad.geometry, nullptr);
    // The grab's own and the quad's four slot references are gone.
    EXPECT_EQ(tex->refs, held - 5);
    grab.release();
    // Hands back the reference the test took above, after the last read of the count.
    texture_mgr.release(tex);

    // Set up again after a release.
    grab.setup(32, 32);
    EXPECT_EQ(grab.ready, 1);
}

TEST_F(ScreenGrab, TextureSettersTakeOverTheCallersReference)
{
    ScreenGrabFx grab;
    grab.setup(64, 64);
    TextureTarget* mine = texture_mgr.create_target();
    ASSERT_TRUE(mine->create(16, 16, 1, 0));
    // The setter takes over the reference from create_target, so without this second one the
    // grab's release could delete the texture while the test still uses it.
    texture_mgr.add_ref(mine); // the test's own look
    grab.set_texture(mine);
    EXPECT_EQ(grab.grab_tex, mine);
    EXPECT_EQ(grab.width, 64); // sizes are left alone
    // The quad's material has to follow the new texture, or the quad would go on drawing the old
    // one; slot 2 is looked at as a sample.
    EXPECT_EQ(grab.quad.material(0)->textures[2], mine);

    // A second aux texture gives the first one back.
    TextureTarget* first = texture_mgr.create_target();
    TextureTarget* second = texture_mgr.create_target();
    // Keeps the first texture readable after the second setter call has dropped the grab's
    // reference to it.
    texture_mgr.add_ref(first);
    const int32_t first_refs = first->refs;
    grab.set_aux_texture(first);
    grab.set_aux_texture(second);
    // Taking the texture over adds no reference, so replacing it leaves exactly one fewer than
    // before.
    EXPECT_EQ(first->refs, first_refs - 1);
    EXPECT_EQ(grab.aux_tex, second);
    texture_mgr.release(first);

    grab.create_aux_texture(32, 24);
    EXPECT_EQ(grab.aux_width, 32);
    EXPECT_EQ(grab.aux_height, 24);
    ASSERT_NE(grab.aux_tex, nullptr);
    // The aux texture is square as well: 32 x 24 is made 32 x 32, while aux_height keeps the 24
    // asked for.
    EXPECT_EQ(grab.aux_tex->height, 32);
    grab.release();
    texture_mgr.release(mine);
}

TEST_F(ScreenGrab, ClearFillsTheTextureBlackAndPutsTheTargetBack)
{
    ScreenGrabFx grab;
    grab.setup(64, 64);
    IDirect3DSurface9* before = nullptr;
    // GetRenderTarget adds a reference to the surface it returns, which is why both pointers are
    // released at the end, if not null.
    dev->GetRenderTarget(0, &before);
    reset_stats();
    grab.clear_texture();
    EXPECT_EQ(stats().clears, 1u);
    EXPECT_EQ(stats().last_clear.flags, uint32_t{D3DCLEAR_TARGET});
    EXPECT_EQ(stats().last_clear.color, 0xFF000000u);
    // The clear must hit another surface than the one bound before, otherwise it would wipe the
    // frame's own target.
    EXPECT_NE(stats().last_clear.render_target, before);
    IDirect3DSurface9* after = nullptr;
    dev->GetRenderTarget(0, &after);
    EXPECT_EQ(after, before);
    if (after)
        after->Release();
    if (before)
        before->Release();
    // Without an aux texture nothing is cleared.
    grab.clear_aux_texture();
    // Still the one clear counted above, as the counters were not reset in between.
    EXPECT_EQ(stats().clears, 1u);
}

} // namespace
