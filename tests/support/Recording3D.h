// Stand-ins for the 3D objects the plane code draws through: a camera and a
// scene that count and report the steps that act on the device, a batching
// object and shader managers that record what they are handed. Fields of
// the real classes are set by the test itself.
#pragma once

#include "en3d/Camera.h"
#include "en3d/PShader.h"
#include "en3d/Reorder.h"
#include "en3d/Scene.h"
#include "en3d/VShader.h"

#include <functional>
#include <vector>

class RecordingScene final : public Scene
{
public:
    int renders = 0;
    std::function<void(Camera*)> on_render;

    void render(Camera* camera) override
    {
        ++renders;
        if (on_render)
            on_render(camera);
    }
};

class RecordingCamera final : public Camera
{
public:
    int fog_applied = 0, fog_disabled = 0, clip_applies = 0;
    int32_t last_fog_value = -2;
    // Runs in each apply_clip_planes, right before the draw call of a run.
    std::function<void()> on_clip_planes;

    void apply_fog(int32_t value) override
    {
        ++fog_applied;
        last_fog_value = value;
    }
    void disable_fog() override { ++fog_disabled; }
    void apply_clip_planes() override
    {
        ++clip_applies;
        if (on_clip_planes)
            on_clip_planes();
    }
};

class RecordingReorder final : public Reorder
{
public:
    struct Call
    {
        enum Kind
        {
            list,
            material,
            batch,
            indexed,
            triangles,
            vertices
        } kind;
        int32_t value = 0; // list number, the handle passed in, or the batch flags
        BatchKey key{};
        const void* vertex_source = nullptr; // buffer or records
        const void* index_source = nullptr;  // buffer or index array
        int32_t vertex_count = 0, first_vertex = 0, end_vertex = 0;
        int32_t first_index = 0, end_index = 0, count = 0;
        Frame* frames = nullptr;
        int32_t frame_count = 0;
    };
    std::vector<Call> calls;
    // The handle find_or_add_material answers (the handle given without one).
    std::function<int32_t(int32_t, const PlaneMaterial&)> material_handle;

    void select_list(int n) override { calls.push_back({Call::list, n}); }
    int32_t find_or_add_material(int32_t handle, const PlaneMaterial& m) override
    {
        calls.push_back({Call::material, handle, key});
        return material_handle ? material_handle(handle, m) : handle;
    }
    void find_or_add_batch(int flags) override { calls.push_back({Call::batch, flags, key}); }
    void add_indexed_range(IDirect3DVertexBuffer9* vb, int32_t nv, int32_t first, int32_t end,
                           IDirect3DIndexBuffer9* ib, int32_t fi, int32_t ei, int32_t n, Frame* f,
                           int32_t fc) override
    {
        calls.push_back({Call::indexed, 0, key, vb, ib, nv, first, end, fi, ei, n, f, fc});
    }
    void add_triangle_range(const void* v, int32_t nv, int32_t first, int32_t end,
                            const uint16_t* idx, int32_t fi, int32_t ei, int32_t n, Frame* f,
                            int32_t fc) override
    {
        calls.push_back({Call::triangles, 0, key, v, idx, nv, first, end, fi, ei, n, f, fc});
    }
    void add_vertex_range(const void* v, int32_t nv, int32_t first, int32_t end, int32_t n,
                          Frame* f, int32_t fc) override
    {
        calls.push_back({Call::vertices, 0, key, v, nullptr, nv, first, end, 0, 0, n, f, fc});
    }

    std::vector<Call> of_kind(Call::Kind k) const
    {
        std::vector<Call> out;
        for (const Call& c : calls) {
            if (c.kind == k)
                out.push_back(c);
        }
        return out;
    }
};

class RecordingVShader final : public VShader
{
public:
    struct Constants
    {
        int kind, first, count;
        std::vector<float> data;
    };
    // What tests make current (has_current) and read back.
    VShaderRecord record{};
    std::vector<Constants> constants;
    // The entry get_shader answers (none without it).
    std::function<const VShaderEntry*(uint8_t vertex_format)> entry;
    int light_constant_sets = 0, destroys = 0;

    const VShaderEntry* get_shader(uint8_t format, uint32_t, uint32_t, uint32_t, uint32_t,
                                   const StageRecord[draw_stage_count]) override
    {
        return entry ? entry(format) : nullptr;
    }
    void set_light_constants(const VShaderEntry*) override { ++light_constant_sets; }
    void set_constants(int kind, int first, int count, const float* data) override
    {
        constants.push_back({kind, first, count, std::vector<float>(data, data + count * 4)});
    }
    void destroy() override { ++destroys; }
};

class RecordingPShader final : public PShader
{
public:
    std::function<const PShaderEntry*()> entry;
    std::vector<bool> tints; // per set_params
    int release_alls = 0;

    const PShaderEntry* get_shader(uint8_t, uint32_t, uint32_t, uint32_t) override
    {
        return entry ? entry() : nullptr;
    }
    void set_params(const PShaderEntry*, bool tint) override { tints.push_back(tint); }
    void release_all() override { ++release_alls; }
};
