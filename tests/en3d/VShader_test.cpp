// The vertex-shader builder on the null device: which draw states need a
// shader, the fragment lists it links, the table's reuse and in-place
// rebuilds, and the constants it writes. Shaders are linked for real from
// the demo pack's fragment archive.
#include "NullSys3DFixture.h"
#include "en3d/Camera.h"
#include "en3d/Light.h"
#include "en3d/Math3D.h"
#include "en3d/Scene.h"
#include "en3d/VShader.h"
#include "en3d/VertexFormat.h"
#include "ilib/ErrorHandler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// A file-scope count outlives each test, so the test that uses it sets it to 0 first.
int boxes = 0;
void count_box()
{
    ++boxes;
}

// The fixture puts a builder over the null device and gives the tests two ways in. The key and
// names helpers show which fragments a state would list, while get goes through get_shader and
// returns the linked entry. Constants are then read back from the null device with reg. SetUp and
// TearDown mirror each other, because the builder, the sys3d fields and the working directory are
// seen by more than one test.
class VShaderTest : public NullSys3DTest
{
protected:
    // sys3d.vshader holds a plain pointer to this object, so that pointer has to be cleared before
    // the builder is destroyed.
    std::unique_ptr<VShader> vs;
    std::filesystem::path saved_dir;
    // The lights made by add_light are owned here as raw pointers. TearDown releases and deletes
    // them, so a test must not delete one itself.
    std::vector<Light*> lights;

    void SetUp() override
    {
        NullSys3DTest::SetUp();
        saved_dir = std::filesystem::current_path();
        // The working directory belongs to the whole process, so it is saved first and put back in
        // TearDown. It changes before any shader is built, since the fragment archive lies in the
        // demo pack.
        std::filesystem::current_path(TAVRIN_DEMO_PACK_DIR);
        // The versions have to be in sys3d before the builder is constructed, because its
        // constructor sizes the bone and light kinds by vs_major.
        sys3d.vs_major =
            static_cast<int32_t>(D3DSHADER_VERSION_MAJOR(sys3d.caps.VertexShaderVersion));
        sys3d.ps_major =
            static_cast<int32_t>(D3DSHADER_VERSION_MAJOR(sys3d.caps.PixelShaderVersion));
        sys3d.user_clip_planes = 6;
        vs = std::make_unique<VShader>();
        sys3d.vshader = vs.get();
        // Lighting on and specular off is the baseline that every expected list in this fixture
        // assumes. A test that wants another state must set it before asking for a key or a
        // shader.
        sys3d.set_rs_lighting(1);
        sys3d.set_rs_specularenable(0);
        dev->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
        dev->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2);
        dev->SetRenderState(D3DRS_COLORVERTEX, 1);
    }

    void TearDown() override
    {
        // The lights go first, while the device and the builder still exist.
        for (Light* l : lights) {
            l->release();
            delete l;
        }
        lights.clear();
        sys3d.vshader = nullptr;
        vs.reset();
        std::filesystem::current_path(saved_dir);
        // The base teardown runs last, after the builder has let go of the shaders it created on
        // the device.
        NullSys3DTest::TearDown();
    }

    // Type, position and range are filled in before update, and only then is the light turned on.
    // The pointer returned is valid until TearDown. Lights on at the time of a key or get call
    // take part in the choice of shader, so add them before it.
    Light* add_light(uint32_t type, D3DVECTOR position = {0, 0, 0})
    {
        auto* l = new Light;
        l->set_type(type);
        l->position = position;
        l->range = 1000.0f;
        l->update();
        l->turn_on();
        lights.push_back(l);
        return l;
    }

    // A key as get_shader makes it, with the light fields filled.
    VShaderRecord key(uint8_t format, uint32_t features, uint32_t mode = 1)
    {
        // Fields not set below start at zero, so a key differs from another only by what the test
        // asked for.
        VShaderRecord k{};
        k.format = &vertex_format_info(format);
        k.features = features;
        k.fog_stage = 2;
        k.shading_mode = mode;
        for (int s = 0; s < draw_stage_count; ++s) {
            // Each stage takes the set of its own number, which needs no copying fragment.
            // StagesTakingAnotherSet changes this for stage 2 after the key is made.
            k.tex_index[s] = static_cast<uint32_t>(s);
        }
        // The key is passed by reference, and find_shader writes the light fields into it from the
        // lights and render states of the moment.
        vs->find_shader(k);
        return k;
    }

    // Returns the fragment list as strings, in link order. They are copied because both local
    // arrays end with this call.
    std::vector<std::string> names(const VShaderRecord& r)
    {
        const char* list[VShader::list_room];
        char built[draw_stage_count * 2][128];
        const int n = vs->build_names(r, list, built);
        // The list ends with a null after its n names, so list_room must leave space for one more
        // entry than the longest list.
        EXPECT_EQ(list[n], nullptr);
        return std::vector<std::string>(list, list + n);
    }

    // Resets the stage state on every call, so nothing from an earlier draw leaks into the key.
    // The result is null when the state needs no shader or when nothing could be linked.
    const VShaderEntry* get(uint8_t format, uint32_t features, uint32_t mode = 1)
    {
        for (int s = 0; s < draw_stage_count; ++s) {
            sys3d.stage_state[s].v[ss_texcoordindex] = static_cast<uint32_t>(s);
            sys3d.stage_state[s].v[ss_texturetransformflags] = 0;
        }
        return vs->get_shader(format, 0, mode, 0, features, sys3d.stage_state);
    }

    // Takes an absolute register number, normally a base from the record's registers plus an
    // offset. A base of -1 would turn into a huge index in the cast, so tests check that the base
    // is at least 0 first.
    const std::array<float, 4>& reg(int r) const
    {
        return null_device_vertex_constants(dev)->floats[static_cast<size_t>(r)];
    }
};

using Names = std::vector<std::string>;

TEST_F(VShaderTest, WhichDrawsNeedAShader)
{
    struct Case
    {
        uint8_t format;
        uint32_t features;
        bool needs;
    };
    // Format 1 needs a shader for ten of these bits taken one at a time, but not for 0x0002,
    // 0x0010 or 0x8000. Format 7 needs one even with no bits set. Bit 0x10000 overrules all of
    // that: 0x17b4d is that bit plus exactly the ten that need a shader, and the answer is still
    // no.
    const Case cases[] = {
        {1, 0x0000, false},  {1, 0x0002, false},  {1, 0x0001, true},  {1, 0x0004, true},
        {1, 0x0008, true},   {1, 0x0040, true},   {1, 0x0100, true},  {1, 0x0200, true},
        {1, 0x0800, true},   {1, 0x1000, true},   {1, 0x2000, true},  {1, 0x4000, true},
        {1, 0x0010, false},  {1, 0x8000, false},  {7, 0x0000, true},  {7, 0x0002, true},
        {7, 0x10000, false}, {1, 0x17b4d, false}, {5, 0x10001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.format) << " " << std::hex << c.features);
        EXPECT_EQ(VShader::needs_shader(c.format, c.features), c.needs);
        // The predicate and the full path must agree: get_shader returns null just where
        // needs_shader says no, and links a real shader for every other row.
        EXPECT_EQ(get(c.format, c.features) != nullptr, c.needs);
    }
}

TEST_F(VShaderTest, FragmentListsOfDrawStates)
{
    add_light(Light::type_directional);
    Camera camera;
    // The camera lives on the stack and the builder outlives the test body, so the pointer is
    // cleared at the end of the test.
    vs->camera = &camera;
    // The comparison covers order as well as content. The colours are cleared before a light adds
    // to them, the normal reaches eye space before the light uses it, and the colour writes follow
    // the last addition.
    const Names lit_fog = {"transform_and_write_position",
                           "write_stage_specular_coordinates",
                           "clear_diffuse_color",
                           "clear_specular_color",
                           "calculate_objectspace_position",
                           "calculate_objectspace_normal",
                           "transform_normal_to_eyespace",
                           "create_normalized_eye_to_vertex",
                           "add_directional_light",
                           "calculate_world_ambient_with_material",
                           "write_diffuse_color_with_vertex_diffuse",
                           "write_specular_color",
                           "calculate_linear_normal_fog_factor",
                           "write_d3d_fog_factor"};
    EXPECT_EQ(names(key(1, 0x1000 | 0x0002)), lit_fog);

    const Names render_pass = {"transform_and_write_proj_light",
                               "transform_and_write_object_normal",
                               "clear_smpick4",
                               "generate_rcp_proj_light",
                               "compute_depth_and_write_smpick4_x",
                               "sub_slope_depth_bias_smpick4_x",
                               "write_smpick4",
                               "write_proj_light"};
    EXPECT_EQ(names(key(1, 0x2000)), render_pass);
    // Mode 0 has none of the bits 0x33: the pass also passes set 0 on.
    Names mode0 = render_pass;
    mode0.insert(mode0.begin() + 1, "write_default_texture_coordinate_0");
    EXPECT_EQ(names(key(1, 0x2000, 0)), mode0);
    // Depth-texture maps take their depth from the target, not the shader.
    camera.depth_shadow_mode = 1;
    // Of the eight names in render_pass only the first and the last remain. The six between them,
    // which write the object normal and work out the depth, drop out.
    EXPECT_EQ(names(key(1, 0x2000)), (Names{"transform_and_write_proj_light", "write_proj_light"}));
    vs->camera = nullptr;
}

TEST_F(VShaderTest, StagesTakingAnotherSet)
{
    struct Case
    {
        uint32_t index, transform;
        Names stage2;
    };
    // Stage 2 copies set 0 when its index is 0, through a transform if one is set. The third row
    // also has 0 in its low word, but the flag above it asks for generated coordinates, so no copy
    // may appear. Index 2 is the stage's own set, and 0xFFFFFFFF gives no fragment either.
    const Case cases[] = {
        {0, 0, {"write_custom_texture_coordinate_2_from_0"}},
        {0, D3DTTFF_COUNT2, {"write_custom_transformed_texture_coordinate_2_from_0"}},
        {0 | D3DTSS_TCI_CAMERASPACENORMAL, 0, {}},
        {2, 0, {}},
        {0xFFFFFFFFu, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        VShaderRecord k = key(4, 0x0100);
        k.tex_index[2] = c.index;
        k.tex_transform[2] = c.transform;
        Names want = {"transform_and_write_position"};
        want.insert(want.end(), c.stage2.begin(), c.stage2.end());
        // The stage 2 copy comes before the default write of set 0. No light is on and format 4
        // has no normal, so the list ends by passing the vertex colours through, without light
        // code.
        want.insert(want.end(), {"write_default_texture_coordinate_0", "write_vertex_diffuse_color",
                                 "write_vertex_specular_color"});
        EXPECT_EQ(names(k), want);
    }
}

TEST_F(VShaderTest, LinkedShadersAreReusedAndRebuiltInPlace)
{
    add_light(Light::type_directional);
    const VShaderEntry* a = get(1, 0x1002, 1);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->shader, nullptr);
    EXPECT_NE(a->declaration, nullptr);
    const VShaderRecord& r = *vs->current;
    // The current record is the returned entry itself and not a copy, so the addresses match.
    EXPECT_EQ(&r, a);
    EXPECT_GE(r.registers[vk_worldviewproj], 0);
    EXPECT_GE(r.registers[vk_account_directional_light], 0);
    // A register of -1 marks a constant kind that the linked shader does not use.
    EXPECT_EQ(r.registers[vk_hardware_bone_matrix], -1);
    EXPECT_EQ(vs->builds, 1u);

    // The same state, and another shading mode, reuse the record.
    EXPECT_EQ(get(1, 0x1002, 1), a);
    EXPECT_EQ(get(1, 0x1002, 2), a);
    EXPECT_EQ(vs->builds, 1u);
    // Cube-map modes never borrow another mode's record.
    const VShaderEntry* cube = get(1, 0x1002, 14);
    // This is the second build and the second record, which makes the counts below differ: a later
    // rebuild raises builds to 3 but leaves count at 2.
    ASSERT_NE(cube, nullptr);
    EXPECT_NE(cube, a);
    EXPECT_EQ(vs->count, 2);

    // A point light the record lacks rebuilds it in its slot.
    const int32_t identity = a->identity;
    Light* point = add_light(Light::type_point, {10, 0, 0});
    const VShaderEntry* b = get(1, 0x1002, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(vs->current->position, 0);
    EXPECT_EQ(vs->shaders[0], b);
    EXPECT_NE(b->identity, identity);
    EXPECT_EQ(vs->count, 2);
    EXPECT_EQ(vs->builds, 3u);
    // With the point light off the record that has one still serves.
    point->turn_off();
    EXPECT_EQ(get(1, 0x1002, 1), b);
    EXPECT_EQ(vs->builds, 3u);
}

TEST_F(VShaderTest, EveryShadowAndSkinListLinks)
{
    add_light(Light::type_directional);
    add_light(Light::type_point, {5, 5, 5});
    Camera camera;
    vs->camera = &camera;
    struct Case
    {
        uint8_t format;
        uint32_t features;
        uint32_t mode;
    };
    // Each row has a bit or a format that needs a shader, so a null can only mean that its
    // fragments did not link. The two lights keep directional and point code in play for the lit
    // rows. What the lists contain is checked in FragmentListsOfDrawStates.
    const Case cases[] = {{1, 0x2000, 1}, {1, 0x4000, 1}, {1, 0x4002, 0},  {7, 0x0000, 1},
                          {7, 0x2000, 1}, {7, 0x4000, 1}, {7, 0x0000, 15}, {8, 0x4000, 1},
                          {8, 0x2000, 1}, {5, 0x0001, 1}, {1, 0x0040, 1},  {1, 0x0800, 27},
                          {1, 0x0004, 1}, {1, 0x0008, 1}, {4, 0x0200, 1},  {2, 0x1000, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.format) << " " << std::hex << c.features << " "
                                        << std::dec << c.mode);
        EXPECT_NE(get(c.format, c.features, c.mode), nullptr);
    }
    camera.depth_shadow_mode = 1;
    // The first row's features again, this time with the depth-texture setting and another shading
    // mode.
    EXPECT_NE(get(1, 0x2000, 3), nullptr);
    vs->camera = nullptr;
}

TEST_F(VShaderTest, DestroyAndFreeLeaveAnEmptyTable)
{
    // The second pass refills the table that destroy emptied, so it also shows that the builder
    // works again after destroy. The get after the loop shows the same for free_shaders.
    for (const bool free : {false, true}) {
        SCOPED_TRACE(free);
        ASSERT_NE(get(7, 0), nullptr);
        ASSERT_NE(get(1, 0x0100), nullptr);
        EXPECT_EQ(vs->count, 2);
        if (free) {
            vs->free_shaders();
        } else {
            vs->destroy();
        }
        EXPECT_EQ(vs->count, 0);
        EXPECT_EQ(vs->shaders, nullptr);
        EXPECT_EQ(vs->linker, nullptr);
        EXPECT_FALSE(vs->has_current());
    }
    // Built again on demand, from a fresh linker.
    EXPECT_NE(get(7, 0), nullptr);
    EXPECT_EQ(vs->count, 1);
}

TEST_F(VShaderTest, ConstantWritesAreCutToTheKind)
{
    ASSERT_NE(get(7, 0), nullptr);
    const int base = vs->current->registers[vk_hardware_bone_matrix];
    ASSERT_GE(base, 0);
    std::vector<float> data(16);
    // The values run from 1 to 16, so a register's content tells which source float reached it.
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<float>(i + 1);
    }
    // The bone kind spans 120 registers here. Four from offset 118 would reach 121, so only 118
    // and 119 are written: they take 1 to 4 and 5 to 8, and register 120 keeps its 0.
    vs->set_constants(vk_hardware_bone_matrix, 118, 4, data.data());
    EXPECT_EQ(reg(base + 118)[0], 1.0f);
    EXPECT_EQ(reg(base + 119)[3], 8.0f);
    EXPECT_EQ(reg(base + 120)[0], 0.0f);
    // Starting right at the end leaves nothing to write. Without the cut, 9 would land in the
    // register after the bones.
    vs->set_constants(vk_hardware_bone_matrix, 120, 4, data.data() + 8);
    EXPECT_EQ(reg(base + 120)[0], 0.0f);
    // A kind the shader does not use writes nothing.
    EXPECT_EQ(vs->current->registers[vk_sun_color], -1);
    vs->set_constants(vk_sun_color, 0, 1, data.data());
}

TEST_F(VShaderTest, PerDrawConstants)
{
    ASSERT_NE(get(1, 0x0040), nullptr);
    VShaderRecord& r = *vs->current;
    ASSERT_GE(r.registers[vk_f_hg], 0);
    ASSERT_GE(r.registers[vk_constant_values], 0);
    ScatterParams s;
    s.init();
    vs->set_scatter_params(s);
    vs->update_constants(r);
    const auto& f = reg(r.registers[vk_f_hg]);
    // These are 1 - g*g, 1 + g*g and 2*g for g = 0.8, with 0 in the last place.
    EXPECT_FLOAT_EQ(f[0], 0.36f);
    EXPECT_FLOAT_EQ(f[1], 1.64f);
    EXPECT_FLOAT_EQ(f[2], 1.6f);
    EXPECT_FLOAT_EQ(f[3], 0.0f);
    const auto& k = reg(r.registers[vk_constant_values]);
    EXPECT_EQ(k, (std::array<float, 4>{0.0f, 0.5f, 1.0f, 1.442695f}));
    EXPECT_EQ(vs->dirty & VShader::stale_scatter, 0u);

    // Scattering goes again only after the next hand-over.
    s.v[22] = 0.5f;
    // Assigning the field directly does not mark it stale, so the next update leaves the register
    // at 0.36. Only set_scatter_params sets the bit that update_constants clears; after it, g =
    // 0.5 gives 1 - 0.25 = 0.75.
    vs->scatter = s;
    vs->update_constants(r);
    EXPECT_FLOAT_EQ(reg(r.registers[vk_f_hg])[0], 0.36f);
    vs->set_scatter_params(s);
    vs->update_constants(r);
    EXPECT_FLOAT_EQ(reg(r.registers[vk_f_hg])[0], 0.75f);
}

TEST_F(VShaderTest, PointLightsNearestFirstTiesBySlot)
{
    // With an identity world matrix the object sits at the origin, and light positions are the
    // same in object and world space.
    sys3d.world_matrix = matrix_identity();
    // The distances are 10, 10 and 5 in the order added. The third light therefore comes first,
    // and the tie between the other two goes to the one added earlier, which gives y = 5, x = -10,
    // x = 10 in successive registers.
    add_light(Light::type_point, {-10, 0, 0});
    add_light(Light::type_point, {10, 0, 0});
    add_light(Light::type_point, {0, 5, 0});
    ASSERT_NE(get(1, 0x1000), nullptr);
    VShaderRecord& r = *vs->current;
    vs->update_constants(r);
    const int p = r.registers[vk_point_light_position];
    ASSERT_GE(p, 0);
    EXPECT_EQ(reg(p)[1], 5.0f);
    EXPECT_EQ(reg(p + 1)[0], -10.0f);
    EXPECT_EQ(reg(p + 2)[0], 10.0f);
    const int count = r.registers[vk_account_point_light];
    ASSERT_GE(count, 0);
    // The light count is an integer constant, so it is read from ints and not through reg.
    EXPECT_EQ(null_device_vertex_constants(dev)->ints[static_cast<size_t>(count)][0], 3);

    // No light on: the record with point code serves, with a count of 0
    // and the first attenuation cleared.
    for (Light* l : lights) {
        l->turn_off();
    }
    // Because the same record comes back, the register numbers read above still hold for the
    // checks below.
    ASSERT_EQ(get(1, 0x1000), &r);
    vs->update_constants(r);
    EXPECT_EQ(null_device_vertex_constants(dev)->ints[static_cast<size_t>(count)][0], 0);
    EXPECT_EQ(reg(r.registers[vk_point_light_attenuation]), (std::array<float, 4>{0, 0, 0, 0}));
}

TEST_F(VShaderTest, MissingDot3LightIsReportedOnce)
{
    // The hook sits on the global error handler, so it is removed again before the results are
    // checked.
    error_handler.before_box = count_box;
    boxes = 0;
    ASSERT_NE(get(5, 0x0001), nullptr);
    // No light was added, so the first update finds none for dot3 and raises the box. The second
    // meets the same state and must stay quiet, or a box would come with every draw.
    vs->update_constants(*vs->current);
    vs->update_constants(*vs->current);
    error_handler.before_box = nullptr;
    EXPECT_EQ(boxes, 1);
    // A light in the dot3 slot fills the dot3 constants instead: the
    // direction towards the light.
    Light* sun = add_light(Light::type_directional);
    // The field holds a slot number and not a pointer. It is read when the constants are written,
    // so the same linked shader serves and no new get is needed.
    vs->dot3_light = sun->slot;
    vs->update_constants(*vs->current);
    const int d = vs->current->registers[vk_dot3_light_direction];
    ASSERT_GE(d, 0);
    EXPECT_FLOAT_EQ(reg(d)[0], -sun->d3d.Direction.x);
    EXPECT_FLOAT_EQ(reg(d)[1], -sun->d3d.Direction.y);
    EXPECT_FLOAT_EQ(reg(d)[2], -sun->d3d.Direction.z);
}

// This test makes its own environment instead of using the fixture, because the caps have to be
// changed before the device exists.
TEST(VShaderVersion1, NarrowsBoneAndLightKinds)
{
    NullSys3D::Options options;
    options.adjust_caps = [](D3DCAPS9& caps) {
        caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
        caps.MaxVertexShaderConst = 96;
    };
    NullSys3D env(options);
    ASSERT_TRUE(env.ok());
    sys3d.vs_major = 1;
    {
        VShader v1;
        // Each bone takes three registers: 26 bones make the 78 checked below, which fits in the
        // 96 constants the caps allow. With 40 bones it would be 120.
        EXPECT_EQ(v1.bone_count, 26);
        EXPECT_EQ(sys3d.max_bones, 26);
        EXPECT_EQ(vshader_kinds[vk_hardware_bone_matrix].count, 78);
        EXPECT_EQ(vshader_kinds[vk_point_light_position].count, 1);
        EXPECT_EQ(vshader_kinds[vk_spot_light_falloff].count, 1);
        EXPECT_EQ(vshader_kinds[vk_dot3_light_direction].count, 2);
        // Skinned keys lose specular and spot code.
        sys3d.set_rs_lighting(1);
        sys3d.set_rs_specularenable(1);
        VShaderRecord k{};
        k.format = &vertex_format_info(7);
        // Specular is on in the render state, yet the key for format 7 comes back with it off
        // while lighting stays on.
        v1.find_shader(k);
        EXPECT_EQ(k.lit, 1);
        EXPECT_EQ(k.specular, 0);
        // No 1.x archive ships: nothing links and the draw goes fixed-function.
        StageRecord stages[draw_stage_count]{};
        EXPECT_EQ(v1.get_shader(7, 0, 1, 0, 0, stages), nullptr);
    }
    sys3d.vs_major = 2;
    // The kinds table is shared by all builders, so constructing this one has to widen again what
    // v1 narrowed. The caps still report version 1.1, which shows that vs_major decides. v1 is
    // already gone by then, as its block has ended.
    VShader v2;
    EXPECT_EQ(v2.bone_count, 40);
    EXPECT_EQ(vshader_kinds[vk_hardware_bone_matrix].count, 120);
    EXPECT_EQ(vshader_kinds[vk_point_light_position].count, 8);
}

} // namespace
