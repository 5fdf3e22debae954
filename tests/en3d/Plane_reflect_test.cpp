// Plane reflections on the null device: the mirror taken from the plane,
// the mirrored camera, the reflection's view, projection and clip plane,
// the shared depth buffer, the texture matrix, and the device put back as it
// was on every way out; the stencil mirror's order of states and draws.
#include "en3d/Frame.h"
#include "en3d/Plane.h"

#include "NullSys3DFixture.h"
#include "PlaneTestPlanes.h"
#include "d3dx9/D3DX9Math.h"
#include "en3d/TextureMgr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace plane_test;

namespace {

// Filled from two sides: record_render adds "scene", and in PlaneMirrorTest the null device adds
// its calls. One list for both is what lets a test check the order between them.
std::vector<std::string> events;

// Must give exactly the text the null device logs, since the tests compare whole strings.
std::string rs_event(D3DRENDERSTATETYPE state, uint32_t value)
{
    return "SetRenderState " + std::to_string(state) + " " + std::to_string(value);
}

// What the scene's render saw of the device and of the mirrored camera.
struct Seen
{
    int renders = 0;
    bool stencil_setup = false; // the mirror took the main camera's fog
    CameraView view{};
    std::vector<D3DXPLANE> added_planes;
    // -1 stands for no device clip plane enabled, which a test expects when the device has none.
    int clip_slot = -1;
    D3DXPLANE clip_world{}, clip_shader{};
    // The start values here and below differ from what a reflection should produce, so a state
    // that was never recorded can't pass for a correct one.
    int32_t limits[2] = {-1, -1};
    bool filter_at_render = false;
    float height_at_render = 0.0f;
    bool fog_at_render = true, option_at_render = true;
    int32_t mirrored_at_render = 0;
    // This and the depth surface each hold a reference from the device's getter. Call release_seen
    // before comparing reference counts or overwriting the whole struct with a new Seen, or the
    // references are lost.
    IDirect3DSurface9* target_at_render = nullptr;
    IDirect3DSurface9* depth_at_render = nullptr;
    D3DMATRIX view_at_render{}, projection_at_render{};
    D3DMATRIX cached_view_at_render{};
    NullClearRecord clear_at_render{};
};
Seen seen;

// The main camera and its scene; the test sets their fields.
TestView test_view;
RecordingCamera* const camera = &test_view.camera;
// These references let the tests write the camera's fields directly. They are bound after
// test_view, which has to stay defined above them because the initialisers use it.
int32_t& fog_on = test_view.camera.fog_enabled;
// The main camera's frame holds the world matrix the test gives it; its
// matrices stay as set while nothing marks them dirty.
D3DMATRIX& camera_world = (test_view.camera.frame = new Frame)->world;
D3DMATRIX& camera_view = test_view.camera.device_view;
D3DMATRIX& camera_projection = test_view.camera.device_projection;
CameraView& main_view = test_view.camera.view;
float& projection_distance = test_view.camera.projection_distance;
// A copy of the fixture's device for record_render, which is static and has no fixture object to
// ask.
IDirect3DDevice9* null_dev = nullptr;

bool option_bit4()
{
    return test_view.scene.get_option_bit4();
}

D3DMATRIX identity()
{
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
}

// The world matrix of a camera at pos looking along look (z up).
D3DMATRIX looking(D3DVECTOR pos, D3DVECTOR look)
{
    // The look vector must have unit length: it is used as it stands, and up is derived from it.
    // Only right is normalised.
    D3DXVECTOR3 at(look), up(0, 0, 1), right;
    // Near the vertical, look and the z axis are almost parallel and their cross product almost
    // zero, so y serves as up instead. For look = (0, 0, -1) this gives right = (-1, 0, 0) and up
    // = (0, 1, 0).
    if (std::fabs(look.z) > 0.9f) {
        up = D3DXVECTOR3(0, 1, 0);
    }
    D3DXVec3Cross(&right, &up, &at);
    D3DXVec3Normalize(&right, &right);
    D3DXVec3Cross(&up, &at, &right);
    D3DMATRIX m = identity();
    // Direct3D multiplies row vectors, so the axes and the position are the rows of the matrix.
    m._11 = right.x, m._12 = right.y, m._13 = right.z;
    m._21 = up.x, m._22 = up.y, m._23 = up.z;
    m._31 = at.x, m._32 = at.y, m._33 = at.z;
    m._41 = pos.x, m._42 = pos.y, m._43 = pos.z;
    return m;
}

void expect_matrix(const D3DMATRIX& got, const D3DMATRIX& want, float eps = 1e-5f)
{
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(got.m[i][j], want.m[i][j], eps) << "element _" << i + 1 << j + 1;
        }
    }
}

uint32_t refs(IUnknown* p)
{
    // Release returns the count after its decrement, so the pair reads the current count and
    // leaves it unchanged.
    p->AddRef();
    return p->Release();
}

// Sets up a device state with recognisable values, a main camera and a render target, and lets the
// scene's render be recorded while a reflection is under way. Tests then compare what was seen
// during the render with what the device holds afterwards.
class PlaneReflectTest : public NullSys3DTest
{
protected:
    // Owns the planes that the helpers hand out by reference. Each plane is on the heap, so those
    // references stay valid as the vector grows.
    std::vector<std::unique_ptr<Plane>> planes;
    IDirect3DTexture9* target = nullptr;
    IDirect3DSurface9* back = nullptr;
    IDirect3DSurface9* depth = nullptr;
    // Off the origin on purpose: setting a render target in Direct3D 9 resets the viewport to the
    // whole surface, so a reflection that didn't put this one back would be noticed.
    const D3DVIEWPORT9 viewport{8, 16, 320, 200, 0.0f, 1.0f};

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        reset_plane_globals();
        seen = Seen{};
        events.clear();
        fog_on = 1;
        test_view.scene.set_option_bit4(true);
        projection_distance = 1.0f;
        null_dev = dev;
        sys3d.restore_head = sys3d.restore_tail = nullptr;
        sys3d.vertex_buffer_usage = sys3d.index_buffer_usage = D3DUSAGE_WRITEONLY;
        sys3d.stencil_bits = 8;
        sys3d.user_clip_planes = 6;
        // The default camera is 5 above the origin and looks straight down at the mirrors. The
        // device view below is a separate setting and stays the identity, which keeps the expected
        // matrices simple.
        camera_world = looking({0, 0, 5}, {0, 0, -1});
        camera_view = identity();
        D3DXMATRIX p;
        D3DXMatrixPerspectiveFovLH(&p, 0.8f, 1.25f, 1.0f, 1000.0f);
        camera_projection = p;
        main_view = {0, {2, 3, 4}, 0.5f, 0.25f, 0.125f, 100.0f, 1.0f, 1.0f};
        test_view.scene.on_render = record_render;

        // Larger than the 128 x 128 target on both sides, so the default setup needs no new depth
        // buffer.
        sys3d.create_depth_buffer(256, 256);
        ASSERT_NE(sys3d.depth_buffer.object, nullptr);
        ASSERT_EQ(dev->CreateTexture(128, 128, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                     D3DPOOL_DEFAULT, &target, nullptr),
                  D3D_OK);
        ASSERT_EQ(dev->GetRenderTarget(0, &back), D3D_OK);
        ASSERT_EQ(dev->GetDepthStencilSurface(&depth), D3D_OK);
        ASSERT_EQ(dev->SetViewport(&viewport), D3D_OK);
        // Set through sys3d so that its cached matrices agree with the device before a reflection
        // starts.
        sys3d.set_transform(D3DTS_VIEW, camera_view);
        sys3d.set_transform(D3DTS_PROJECTION, camera_projection);
        // Comes last, so that the calls made by the setup itself are not counted.
        reset_stats();
    }

    void TearDown() override
    {
        // The planes go while the device and sys3d are still there for their destructors.
        planes.clear();
        // The pointers can still be null when an assertion ended SetUp early.
        if (target) {
            target->Release();
        }
        if (back) {
            back->Release();
        }
        if (depth) {
            depth->Release();
        }
        sys3d.device = dev;
        sys3d.restore_head = sys3d.restore_tail = nullptr;
        sys3d.stencil_bits = 0;
        sys3d.user_clip_planes = 0;
        NullSys3DTest::TearDown();
        test_view.scene.on_render = nullptr;
        test_view.scene.renders = 0;
        reset_plane_globals();
        texture_mgr.free();
    }

    // The scene's render for the mirrored camera.
    static void record_render(Camera* c)
    {
        // The scene must be rendered with a camera of the reflection's own; the main camera is not
        // to be altered for it.
        EXPECT_NE(c, camera);
        ++seen.renders;
        events.push_back("scene");
        seen.stencil_setup = c->fog_enabled != 0;
        seen.view = c->view;
        seen.added_planes.assign(c->clip_planes, c->clip_planes + c->clip_plane_count);
        seen.clip_slot = -1;
        // Runs from the highest slot down, so if several clip planes are enabled the lowest one is
        // what remains recorded.
        for (int i = Camera::max_clip_planes - 1; i >= 0; --i) {
            if (c->device_clip_mask & (1 << i)) {
                seen.clip_slot = i;
                seen.clip_world = c->device_clip_world[i];
                seen.clip_shader = c->device_clip_shader[i];
            }
        }
        seen.limits[0] = c->level_limits[0];
        seen.limits[1] = c->level_limits[1];
        seen.filter_at_render = c->level_filter != 0;
        seen.height_at_render = c->reference_height;
        seen.fog_at_render = fog_on != 0;
        seen.option_at_render = option_bit4();
        seen.mirrored_at_render = sys3d.mirrored;
        // Gives back what an earlier render left here, because the getters below overwrite the
        // pointers with new references.
        if (seen.target_at_render) {
            seen.target_at_render->Release();
        }
        if (seen.depth_at_render) {
            seen.depth_at_render->Release();
        }
        null_dev->GetRenderTarget(0, &seen.target_at_render);
        null_dev->GetDepthStencilSurface(&seen.depth_at_render);
        null_dev->GetTransform(D3DTS_VIEW, &seen.view_at_render);
        null_dev->GetTransform(D3DTS_PROJECTION, &seen.projection_at_render);
        seen.cached_view_at_render = sys3d.view_matrix;
        // Taken during the render, so it holds the clear that came before the scene.
        seen.clear_at_render = null_device_stats(null_dev)->last_clear;
    }

    // One triangle (a, b, c) in format f, material 0; unindexed.
    Plane& mirror_plane(int f, D3DVECTOR a, D3DVECTOR b, D3DVECTOR c)
    {
        Plane* p = make_plane(f, 3, 1, 1);
        const D3DVECTOR corners[3] = {a, b, c};
        for (int i = 0; i < 3; ++i) {
            // Only the position at the start of the vertex is written, which lets the same code
            // serve the different formats.
            std::memcpy(vertex_at(*p, i), &corners[i], sizeof corners[i]);
        }
        p->set_triangle(0, 0, 0, 1, 2);
        // The corners count as they stand, without the frame's matrix.
        p->world_space = 1;
        planes.emplace_back(p);
        return *p;
    }
    // In this corner order the cross product of the two edges points to +z, so the mirror faces up
    // and a camera at a greater z is in front of it.
    Plane& floor_at(float z) { return mirror_plane(1, {0, 0, z}, {1, 0, z}, {0, 1, z}); }

    void release_seen()
    {
        if (seen.target_at_render) {
            seen.target_at_render->Release();
            // Nulled so that neither record_render nor a second call here releases the surface
            // again.
            seen.target_at_render = nullptr;
        }
        if (seen.depth_at_render) {
            seen.depth_at_render->Release();
            seen.depth_at_render = nullptr;
        }
    }

    // The device as the test set it up.
    void expect_device_untouched()
    {
        // The getters add a reference to each surface, so both are released again below; otherwise
        // this check would upset the reference counts that some tests compare.
        IDirect3DSurface9* rt = nullptr;
        IDirect3DSurface9* ds = nullptr;
        dev->GetRenderTarget(0, &rt);
        dev->GetDepthStencilSurface(&ds);
        EXPECT_EQ(rt, back);
        EXPECT_EQ(ds, depth);
        if (rt) {
            rt->Release();
        }
        if (ds) {
            ds->Release();
        }
        D3DVIEWPORT9 vp{};
        dev->GetViewport(&vp);
        EXPECT_EQ(vp.X, viewport.X);
        EXPECT_EQ(vp.Y, viewport.Y);
        EXPECT_EQ(vp.Width, viewport.Width);
        EXPECT_EQ(vp.Height, viewport.Height);
        // Compares with the camera's current matrices. A test that changes one of them must also
        // set it on the device, or this fails without any fault in the reflection.
        expect_matrix(transform(D3DTS_VIEW), camera_view);
        expect_matrix(transform(D3DTS_PROJECTION), camera_projection);
        EXPECT_EQ(fog_on, 1);
        EXPECT_TRUE(option_bit4());
        EXPECT_EQ(sys3d.mirrored, 0);
    }
};

TEST_F(PlaneReflectTest, CameraAboveOrOnTheMirrorRendersBehindItDoesNot)
{
    struct Case
    {
        float z;
        bool renders;
    } const cases[] = {{5.0f, true}, {0.0f, true}, {-5.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        seen = Seen{};
        reset_stats();
        camera_world = looking({0, 0, c.z}, {0, 0, -1});
        Plane& p = floor_at(0.0f);
        // Small distinct values to be found again as the mirrored camera's level limits.
        p.part_values[0] = 0;
        p.part_values[1] = 1;
        IDirect3DSurface9* const depth_buffer = sys3d.depth_buffer.object;
        // Taken before the reflection, so that a surface reference kept or released once too often
        // shows up afterwards.
        const uint32_t back_refs = refs(back), depth_refs = refs(depth), target_refs = refs(target);
        D3DMATRIX m = identity();
        // A marker that no identity matrix contains, to show that a refused reflection doesn't
        // write to the out matrix.
        m._11 = 42.0f;
        D3DMATRIX texture_matrix = m;
        EXPECT_EQ(p.render_reflection(0, camera, target, texture_matrix), c.renders);
        expect_device_untouched();
        EXPECT_EQ(sys3d.depth_buffer.object, depth_buffer);
        auto expect_references_back = [&] {
            EXPECT_EQ(refs(back), back_refs);
            EXPECT_EQ(refs(depth), depth_refs);
            EXPECT_EQ(refs(target), target_refs);
        };
        if (!c.renders) {
            expect_references_back();
            EXPECT_EQ(seen.renders, 0);
            EXPECT_EQ(stats().render_target_sets, 0u);
            EXPECT_EQ(stats().clears, 0u);
            EXPECT_EQ(stats().scenes, 0u);
            EXPECT_EQ(texture_matrix._11, 42.0f) << "the out matrix is left alone";
            continue;
        }
        EXPECT_EQ(seen.renders, 1);
        EXPECT_FALSE(seen.stencil_setup);
        // Into the target's first surface with the reflection depth buffer.
        IDirect3DSurface9* level0 = nullptr;
        target->GetSurfaceLevel(0, &level0);
        EXPECT_EQ(seen.target_at_render, level0);
        level0->Release();
        EXPECT_EQ(seen.depth_at_render, depth_buffer);
        // The recorder's own references have to go first, or the counts would be one too high.
        release_seen();
        expect_references_back();
        EXPECT_EQ(seen.clear_at_render.flags,
                  D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
        EXPECT_EQ(seen.clear_at_render.color, 0xFF000000u);
        EXPECT_EQ(seen.clear_at_render.z, 1.0f);
        EXPECT_EQ(seen.clear_at_render.stencil, 0u);
        // The mirrored camera: the point reflected, looking up out of the mirror.
        EXPECT_EQ(seen.view.kind, 0);
        EXPECT_FLOAT_EQ(seen.view.focus.x, 2.0f);
        EXPECT_FLOAT_EQ(seen.view.focus.y, 3.0f);
        EXPECT_FLOAT_EQ(seen.view.focus.z, -4.0f);
        // Minus half pi: the main camera looks straight down, so its reflection looks straight up.
        EXPECT_FLOAT_EQ(seen.view.pitch, -1.5707963f);
        EXPECT_EQ(seen.view.roll, 0.0f);
        EXPECT_EQ(seen.view.distance, 100.0f);
        // The view reflected through z = 0, the projection unchanged.
        D3DMATRIX want = identity();
        // The main view is the identity, so the mirrored view is the bare reflection z' = -z.
        want._33 = -1.0f;
        expect_matrix(seen.view_at_render, want);
        expect_matrix(seen.cached_view_at_render, want);
        expect_matrix(seen.projection_at_render, camera_projection);
        // Clip plane 0 just above the mirror, and the mirror itself added.
        EXPECT_EQ(seen.clip_slot, 0);
        EXPECT_FLOAT_EQ(seen.clip_world.c, 1.0f);
        // The small offset belongs to the device clip plane only: a point on the mirror gives
        // 0.0001 there, while the plane added to the camera passes exactly through z = 0.
        EXPECT_FLOAT_EQ(seen.clip_world.d, 0.0001f);
        EXPECT_EQ(seen.clip_shader.d, seen.clip_world.d) << "no vertex shaders: world space";
        ASSERT_EQ(seen.added_planes.size(), 1u);
        EXPECT_FLOAT_EQ(seen.added_planes[0].c, 1.0f);
        EXPECT_EQ(seen.added_planes[0].d, 0.0f);
        // Filtered by the plane's part values, fog and option off, mirrored culling.
        EXPECT_EQ(seen.limits[0], 0);
        EXPECT_EQ(seen.limits[1], 1);
        EXPECT_TRUE(seen.filter_at_render);
        EXPECT_EQ(seen.height_at_render, 0.0f);
        EXPECT_FALSE(seen.fog_at_render);
        EXPECT_FALSE(seen.option_at_render);
        // A reflection reverses the winding of triangles, so culling has to be reversed along with
        // it.
        EXPECT_EQ(seen.mirrored_at_render, 1);
        EXPECT_EQ(stats().scenes, 1u);
    }
}

TEST_F(PlaneReflectTest, MirrorComesFromTheMaterialsRangeLaidFlatInWorldSpace)
{
    // Material 1's range starts at triangle 2; its first corner sets the height.
    Plane* p = make_plane(1, 9, 3, 2);
    planes.emplace_back(p);
    // The triangles lie at heights 9, 8 and, for material 1, at the tilted 2, 3, 4. Any corner or
    // triangle taken wrongly thus gives a different mirror height.
    const D3DVECTOR corners[9] = {{0, 0, 9}, {1, 0, 9}, {0, 1, 9}, {0, 0, 8}, {1, 0, 8},
                                  {0, 1, 8}, {0, 0, 2}, {1, 0, 3}, {0, 1, 4}};
    for (int i = 0; i < 9; ++i) {
        std::memcpy(vertex_at(*p, i), &corners[i], sizeof corners[i]);
    }
    p->set_triangle(0, 0, 0, 1, 2);
    p->set_triangle(1, 0, 3, 4, 5);
    p->set_triangle(2, 1, 6, 7, 8);
    p->sort_by_material(true);
    // Not in world space: frame 0 lifts it by 1.
    p->frames[0].local._43 = 1.0f;
    // Marks the changed local matrix, so that the frame's world matrix is worked out anew.
    p->frames[0].dirty = 1;
    D3DMATRIX tm;
    ASSERT_TRUE(p->render_reflection(1, camera, target, tm));
    // The first corner's height 2 plus the frame's lift of 1. The heights 3 and 4 of the other
    // corners are ignored, so the mirror is level: z - 3 = 0.
    EXPECT_EQ(seen.height_at_render, 3.0f);
    EXPECT_FLOAT_EQ(seen.added_planes[0].d, -3.0f);
    release_seen();
    // A material past the count, or one without a triangle, reflects nothing.
    EXPECT_FALSE(p->render_reflection(2, camera, target, tm));
    EXPECT_FALSE(p->render_reflection(-1, camera, target, tm));
    // Corners on one line give no mirror.
    Plane& line = mirror_plane(1, {0, 0, 0}, {1, 1, 0}, {2, 2, 0});
    EXPECT_FALSE(line.render_reflection(0, camera, target, tm));
    // Still the one render of the first call; the three refused ones added none.
    EXPECT_EQ(seen.renders, 1);
    expect_device_untouched();
}

TEST_F(PlaneReflectTest, OnlyFormatsWithPositionsAndNormalsOrColoursReflect)
{
    // Formats 3, 6 and 7 must be refused; the other six reflect. Each turn makes its own plane,
    // and release_seen does nothing where no render took place.
    for (int f = 1; f <= 9; ++f) {
        SCOPED_TRACE(f);
        Plane& p = mirror_plane(f, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        D3DMATRIX tm;
        const bool want = f != 3 && f != 6 && f != 7;
        EXPECT_EQ(p.render_reflection(0, camera, target, tm), want);
        release_seen();
    }
    expect_device_untouched();
}

TEST_F(PlaneReflectTest, DepthBufferGrowsToTheTargetKeepingItsLargerSide)
{
    // The buffer is now wide but low while the target is narrow and tall: 256 x 64 against 128 x
    // 256. Each side takes the larger value, giving 256 x 256, where the target's size alone would
    // shrink the width.
    sys3d.release_depth_buffer();
    sys3d.create_depth_buffer(256, 64);
    IDirect3DTexture9* tall = nullptr;
    ASSERT_EQ(dev->CreateTexture(128, 256, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8,
                                 D3DPOOL_DEFAULT, &tall, nullptr),
              D3D_OK);
    Plane& p = floor_at(0.0f);
    D3DMATRIX tm;
    EXPECT_TRUE(p.render_reflection(0, camera, tall, tm));
    EXPECT_EQ(sys3d.depth_buffer.width, 256);
    EXPECT_EQ(sys3d.depth_buffer.height, 256);
    D3DSURFACE_DESC desc{};
    sys3d.depth_buffer.object->GetDesc(&desc);
    EXPECT_EQ(desc.Width, 256u);
    EXPECT_EQ(desc.Height, 256u);
    EXPECT_EQ(seen.depth_at_render, sys3d.depth_buffer.object);
    release_seen();
    // Large enough: kept as it is.
    IDirect3DSurface9* kept = sys3d.depth_buffer.object;
    EXPECT_TRUE(p.render_reflection(0, camera, target, tm));
    EXPECT_EQ(sys3d.depth_buffer.object, kept);
    release_seen();
    tall->Release();
    expect_device_untouched();
}

TEST_F(PlaneReflectTest, TextureMatrixMapsClipSpaceToTexels)
{
    // With an identity projection the result is the texture mapping alone, u = 0.5 + 0.5x and v =
    // 0.5 - 0.5y. The corner (1, 1) thus maps to (1, 0), since v grows downwards.
    camera_projection = identity();
    sys3d.set_transform(D3DTS_PROJECTION, camera_projection);
    Plane& p = floor_at(0.0f);
    D3DMATRIX tm;
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    const D3DXMATRIX t(tm);
    struct Case
    {
        float x, y, u, v;
    } const cases[] = {{0, 0, 0.5f, 0.5f}, {1, 1, 1, 0}, {-1, -1, 0, 1}, {1, -1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const D3DXVECTOR3 clip(c.x, c.y, 0.5f);
        D3DXVECTOR3 uv;
        D3DXVec3TransformCoord(&uv, &clip, &t);
        EXPECT_FLOAT_EQ(uv.x, c.u);
        EXPECT_FLOAT_EQ(uv.y, c.v);
    }
    // With a real projection: the projection first, then the same mapping.
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovLH(&proj, 0.8f, 1.25f, 1.0f, 1000.0f);
    camera_projection = proj;
    sys3d.set_transform(D3DTS_PROJECTION, camera_projection);
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    D3DXMATRIX to_texels;
    D3DXMatrixIdentity(&to_texels);
    to_texels._11 = 0.5f, to_texels._22 = -0.5f, to_texels._41 = 0.5f, to_texels._42 = 0.5f;
    // With row vectors the left matrix acts first, so the order of the product matters.
    expect_matrix(tm, proj * to_texels);
}

TEST_F(PlaneReflectTest, WithoutClipPlanesTheMirrorBecomesTheNearPlane)
{
    sys3d.user_clip_planes = 0;
    projection_distance = 4.0f;
    Plane& p = floor_at(2.0f);
    D3DMATRIX tm;
    // Looking down: the reflected direction leaves the mirror, the projection is oblique.
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    EXPECT_EQ(seen.clip_slot, -1) << "no device clip plane";
    D3DMATRIX view = identity();
    view._33 = -1.0f;
    // Reflection through z = 2 is z' = 4 - z, hence the 4 in the translation row.
    view._43 = 4.0f;
    expect_matrix(seen.view_at_render, view);
    // (a, b, c, d) = (0, 0, 1, -2): q = 2, s = 4 / (4 - 2).
    D3DMATRIX want = camera_projection;
    // The third column is s times the plane: 2 * (0, 0, 1, -2) = (0, 0, 2, -4). A view depth of 2,
    // on the mirror, gives 2 * 2 - 4 = 0, the near limit; a depth of 4, the projection distance,
    // gives (8 - 4) / 4 = 1.
    want._13 = 0.0f, want._23 = 0.0f, want._33 = 2.0f, want._43 = -4.0f;
    want._14 = 0.0f, want._24 = 0.0f, want._34 = 1.0f, want._44 = 0.0f;
    expect_matrix(seen.projection_at_render, want);
    D3DXMATRIX to_texels;
    D3DXMatrixIdentity(&to_texels);
    to_texels._11 = 0.5f, to_texels._22 = -0.5f, to_texels._41 = 0.5f, to_texels._42 = 0.5f;
    expect_matrix(tm, D3DXMATRIX(want) * to_texels);
    expect_device_untouched();

    // Looking up from above: the reflection points into the mirror, plain projection.
    camera_world = looking({0, 0, 5}, {0, 0, 1});
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    // Only the camera's world matrix changed, and the device view is set apart from it, so the
    // same mirrored view is expected as before.
    expect_matrix(seen.view_at_render, view);
    expect_matrix(seen.projection_at_render, camera_projection);
    EXPECT_NEAR(seen.view.pitch, 1.5707963f, 1e-6f);
}

TEST_F(PlaneReflectTest, ShaderClipPlaneIsInTheReflectionsClipSpace)
{
    RecordingVShader vshader;
    vshader.current = &vshader.record;
    // Starts from zero, so the bits found after the pass were set by it.
    vshader.dirty = 0;
    sys3d.vshader = &vshader;
    Plane& p = floor_at(0.0f);
    D3DMATRIX tm;
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    // The shader object is local to this test, so sys3d must let go of it before it ends.
    sys3d.vshader = nullptr;
    // The shader's view and projection constants are stale after the pass.
    EXPECT_EQ(vshader.dirty, 0xC0u);
    // Through the mirrored view (z negated) the offset plane is (0, 0, -1, 0.0001).
    const D3DMATRIX& P = camera_projection;
    const float d = 0.0001f;
    EXPECT_FLOAT_EQ(seen.clip_world.d, d);
    EXPECT_EQ(seen.clip_shader.a, 0.0f);
    EXPECT_EQ(seen.clip_shader.b, 0.0f);
    // Clip z is P._33 * z + P._43 and clip w is z. For c * clip z + d' * clip w to equal -z + d, c
    // must be d / P._43 and d' must be -1 - c * P._33, which are the two values checked here.
    EXPECT_NEAR(seen.clip_shader.c, d / P._43, 1e-9f);
    EXPECT_NEAR(seen.clip_shader.d, -1.0f - (d / P._43) * P._33, 1e-6f);
}

TEST_F(PlaneReflectTest, FailuresLeaveTheDeviceAsItWas)
{
    Plane& p = floor_at(0.0f);
    const uint32_t back_refs = refs(back), depth_refs = refs(depth), target_refs = refs(target);
    D3DMATRIX tm;

    // Begin-scene fails (a scene is already open).
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    reset_stats();
    EXPECT_FALSE(p.render_reflection(0, camera, target, tm));
    EXPECT_EQ(seen.renders, 0);
    // The zero counts fix the order: the scene has to be begun before any target is set or
    // cleared, so that this failure has nothing to undo.
    EXPECT_EQ(stats().render_target_sets, 0u);
    EXPECT_EQ(stats().depth_stencil_sets, 0u);
    EXPECT_EQ(stats().clears, 0u);
    expect_device_untouched();
    ASSERT_EQ(dev->EndScene(), D3D_OK);

    // A texture that cannot be a render target.
    IDirect3DTexture9* plain = nullptr;
    // Made without render-target usage, so this failure comes later than the one above, when the
    // scene has already been begun.
    ASSERT_EQ(dev->CreateTexture(64, 64, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, &plain, nullptr),
              D3D_OK);
    EXPECT_FALSE(p.render_reflection(0, camera, plain, tm));
    // Only the test's own reference is left, so the surface fetched from the texture was given
    // back on the failing path too.
    EXPECT_EQ(refs(plain), 1u);
    plain->Release();
    EXPECT_EQ(seen.renders, 0);
    expect_device_untouched();
    // The device can begin a scene again: the failed call closed its own.
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    ASSERT_EQ(dev->EndScene(), D3D_OK);

    // No target.
    EXPECT_FALSE(p.render_reflection(0, camera, nullptr, tm));
    EXPECT_EQ(refs(back), back_refs);
    EXPECT_EQ(refs(depth), depth_refs);
    EXPECT_EQ(refs(target), target_refs);
    expect_device_untouched();
}

TEST_F(PlaneReflectTest, ClearWithoutStencilBitsLeavesTheStencilOut)
{
    // Direct3D rejects a clear that asks for stencil when the depth buffer has none, and then
    // clears nothing, so the flag has to follow the stencil bits.
    sys3d.stencil_bits = 0;
    Plane& p = floor_at(0.0f);
    D3DMATRIX tm;
    ASSERT_TRUE(p.render_reflection(0, camera, target, tm));
    release_seen();
    EXPECT_EQ(seen.clear_at_render.flags, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER);
}

// ---- the stencil mirror

class PlaneMirrorTest : public PlaneReflectTest
{
protected:
    void SetUp() override
    {
        PlaneReflectTest::SetUp();
        // Logging starts after the base setup, and the list is emptied, so the log holds only what
        // the test itself causes.
        null_device_log_calls(dev, &events);
        events.clear();
    }
    void TearDown() override
    {
        // Stops the log first, before the base teardown releases its objects on the device.
        null_device_log_calls(dev, nullptr);
        PlaneReflectTest::TearDown();
    }

    // An alpha-blended floor at z = 0 (material 0, triangle 0) and a mirror
    // at z = 1 (material 1, blend mode 26, triangle 1), stored unindexed.
    Plane& mirror_room()
    {
        Plane* p = make_plane(1, 6, 2, 2);
        planes.emplace_back(p);
        const D3DVECTOR corners[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
        for (int i = 0; i < 6; ++i) {
            std::memcpy(vertex_at(*p, i), &corners[i], sizeof corners[i]);
        }
        p->set_triangle(0, 0, 0, 1, 2);
        p->set_triangle(1, 1, 3, 4, 5);
        // Pass 2 is the alpha-blended pass, so the floor is drawn after the mirror although its
        // material and triangle come first.
        p->materials[0].pass = 2;
        // Blend mode 26 is what render_mirror looks for to find the mirror's material.
        p->materials[1].blend_mode = 26;
        p->sort_by_material(true);
        return *p;
    }

    // Whether want occurs in the log in this order (other calls between).
    static ::testing::AssertionResult in_order(const std::vector<std::string>& want)
    {
        size_t at = 0;
        for (const std::string& w : want) {
            // Skips events that were not asked for. Each match is then consumed by the increment
            // below, so a string wanted twice must also occur twice in the log.
            while (at < events.size() && events[at] != w) {
                ++at;
            }
            if (at == events.size()) {
                return ::testing::AssertionFailure() << "missing or out of order: " << w;
            }
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
};

TEST_F(PlaneMirrorTest, StencilMarksTheMirrorThenTheMirroredSceneFillsIt)
{
    Plane& p = mirror_room();
    // The draws are told apart by their number in the log: 3 is where the corners of the mirror,
    // triangle 1, begin and 0 where those of the floor begin.
    p.render_mirror(camera);
    const std::string stencil = std::to_string(D3DCLEAR_STENCIL);
    const std::string zbuffer = std::to_string(D3DCLEAR_ZBUFFER);
    EXPECT_TRUE(in_order({
        "BeginScene",
        "Clear " + stencil,
        rs_event(D3DRS_STENCILENABLE, 1),
        rs_event(D3DRS_STENCILREF, 1),
        rs_event(D3DRS_STENCILFAIL, D3DSTENCILOP_KEEP),
        rs_event(D3DRS_STENCILZFAIL, D3DSTENCILOP_KEEP),
        rs_event(D3DRS_STENCILFUNC, D3DCMP_ALWAYS),
        rs_event(D3DRS_STENCILPASS, D3DSTENCILOP_REPLACE),
        rs_event(D3DRS_COLORWRITEENABLE, 0),
        "DrawIndexedPrimitive 3", // pass 1: the mirror
        "DrawIndexedPrimitive 0", // pass 2: the alpha-blended floor
        rs_event(D3DRS_COLORWRITEENABLE, 0xF),
        rs_event(D3DRS_STENCILFUNC, D3DCMP_EQUAL),
        rs_event(D3DRS_STENCILPASS, D3DSTENCILOP_KEEP),
        "SetTransform " + std::to_string(D3DTS_VIEW),
        "Clear " + zbuffer,
        rs_event(D3DRS_CULLMODE, D3DCULL_CCW),
        "scene",
        rs_event(D3DRS_CULLMODE, D3DCULL_CW),
        "SetTransform " + std::to_string(D3DTS_VIEW),
        rs_event(D3DRS_STENCILENABLE, 0),
        "EndScene",
    }));
    // No colour is written while the stencil is marked.
    bool colour_off = false;
    // Follows the colour write mask through the log and checks every draw against its state at
    // that point. The recorded scene draws nothing itself, so the draws seen are the ones that
    // mark the stencil.
    for (const std::string& e : events) {
        if (e == rs_event(D3DRS_COLORWRITEENABLE, 0)) {
            colour_off = true;
        } else if (e == rs_event(D3DRS_COLORWRITEENABLE, 0xF)) {
            colour_off = false;
        } else if (e.rfind("Draw", 0) == 0) {
            EXPECT_TRUE(colour_off) << e;
        }
    }
    // The mirrored view (through z = 1) for the scene, then the main view again.
    D3DMATRIX mirrored = identity();
    mirrored._33 = -1.0f;
    // Reflection through z = 1 is z' = 2 - z. It also takes the camera's focus from z = 4 to -2,
    // as checked below.
    mirrored._43 = 2.0f;
    expect_matrix(seen.view_at_render, mirrored);
    expect_matrix(seen.cached_view_at_render, mirrored);
    expect_matrix(transform(D3DTS_VIEW), camera_view);
    // The device and the copy cached in sys3d must both be back, or later code relying on the
    // cached view would disagree with the device.
    expect_matrix(sys3d.view_matrix, camera_view);
    // The mirrored camera: set up with fog, clipped by the mirror, filtered at its height.
    EXPECT_TRUE(seen.stencil_setup);
    EXPECT_FLOAT_EQ(seen.view.focus.z, -2.0f);
    ASSERT_EQ(seen.added_planes.size(), 1u);
    EXPECT_FLOAT_EQ(seen.added_planes[0].d, -1.0f);
    EXPECT_TRUE(seen.filter_at_render);
    EXPECT_EQ(seen.height_at_render, 1.0f);
    release_seen();
    EXPECT_EQ(rs(D3DRS_STENCILENABLE), 0u);
    EXPECT_EQ(rs(D3DRS_CULLMODE), uint32_t(D3DCULL_CW));
}

TEST_F(PlaneMirrorTest, NothingWithoutAMirrorStencilOrScene)
{
    Plane& p = mirror_room();
    // Begin-scene fails: nothing after it (the mirror camera's fog switches
    // the device fog off as it is made).
    ASSERT_EQ(dev->BeginScene(), D3D_OK);
    events.clear();
    p.render_mirror(camera);
    // The log must match exactly here, not just in order, so that any state set or cleared after
    // the failed begin is caught.
    EXPECT_TRUE(events == (std::vector<std::string>{rs_event(D3DRS_FOGENABLE, 0), "BeginScene"}))
        << testing::PrintToString(events);
    ASSERT_EQ(dev->EndScene(), D3D_OK);

    // No stencil bits, or no material of blend mode 26: nothing at all.
    seen = Seen{};
    events.clear();
    sys3d.stencil_bits = 0;
    p.render_mirror(camera);
    sys3d.stencil_bits = 8;
    p.materials[1].blend_mode = 0;
    p.render_mirror(camera);
    // A mirror triangle past the stored vertices.
    p.materials[1].blend_mode = 26;
    // The mirror triangle uses vertices 3 to 5, so with a count of 5 its last corner is just out
    // of range. The true count is put back below, before the plane is destroyed.
    p.vertex_count = 5;
    p.render_mirror(camera);
    p.vertex_count = 6;
    // Covers the three calls together. A scene render would be noticed too, as it adds its own
    // entry to the log.
    EXPECT_TRUE(events.empty());
}

} // namespace
