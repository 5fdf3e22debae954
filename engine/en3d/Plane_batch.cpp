// Draw batching: instead of drawing its runs of one material at once, a
// plane hands them to the batching object, which groups the runs of many
// planes by list, vertex format, material and primitive type. The batch
// slots keep, per material, its handle in the batching object's material
// list, so that the next frame finds it with a single check.
#include "en3d/Plane.h"

#include "en3d/Actor.h"
#include "en3d/Plane_draw.h"
#include "en3d/Reorder.h"
#include "ilib/Mem.h"

#include <cstring>

namespace {

// A run as the draw walks them, with the vertex range that the batches
// take: a material's own range, or the empty range (low at or above end)
// that lets the batch compute it from the indices.
struct BatchRun
{
    Plane::Run run;
    int32_t low, end;
};

BatchRun batch_run_at(const Plane& p, int32_t s)
{
    BatchRun r{p.run_at(s), 0, 0};
    const int32_t m = r.run.material;
    if (p.primitive_count <= 1 || p.material_count <= 1) {
        r.low = 0;
        r.end = p.vertex_count;
    } else if (p.material_vertex_ranges && m < p.material_count) {
        r.low = p.material_vertex_ranges[m * 2];
        r.end = p.material_vertex_ranges[m * 2 + 1] + 1;
    } else {
        r.low = p.vertex_count;
        r.end = 1;
    }
    return r;
}

} // namespace

void Plane::queue_batches(Reorder* reorder, Camera* camera, int pass)
{
    if (pass == 2 && opaque == 1) {
        return;
    }
    if (Plane* lod = lod_for(camera)) {
        lod->queue_batches(reorder, camera, pass);
        return;
    }
    create_buffers();
    refresh_tangents(pass);
    if (!has_material_kind(pass)) {
        return;
    }
    if (pass == 1 && reflection_mode == 1) {
        reflection_step();
    }

    Frame* batch_frames = world_space ? nullptr : frames;
    const int32_t batch_frame_count = world_space ? 0 : frame_count;

    int list = frame_mode;
    if (frame_mode == 4 && actor) {
        const int bones = actor->get_bone_count();
        if (bones > 0) {
            list = bones + 11;
        }
    }
    reorder->select_list(list);
    Reorder::BatchKey* key = &reorder->batch_key();
    key->vertex_format = static_cast<uint8_t>(vertex_format);

    if (!batch_slots_valid || (material_count > 4 && !batch_slots)) {
        if (material_count > 4) {
            if (!batch_slots) {
                batch_slots = static_cast<int32_t*>(
                    MEM_GET(static_cast<uint32_t>(material_capacity) * sizeof(int32_t)));
            }
            std::memset(batch_slots, 0, static_cast<size_t>(material_count) * sizeof(int32_t));
        } else {
            std::memset(batch_slots_inline, 0, sizeof batch_slots_inline);
        }
        batch_slots_valid = 1;
    }
    int32_t* slots = material_count > 4 ? batch_slots : batch_slots_inline;

    const void* records = get_vertex();
    const auto* index_list = reinterpret_cast<const uint16_t*>(indices);
    plane_draw::DefaultMaterial fallback; // released at the end of the call
    int32_t fallback_handle = 0;

    for (int32_t s = 0; s < primitive_count;) {
        const BatchRun br = batch_run_at(*this, s);
        const Plane::Run& run = br.run;
        s = run.end;
        const bool own = run.material < material_count;
        const PlaneMaterial& material = own ? materials[run.material] : fallback.get();
        if (!plane_draw::in_pass(material, pass)) {
            continue;
        }
        if (own) {
            slots[run.material] = reorder->find_or_add_material(slots[run.material], material);
            key->material = slots[run.material];
        } else {
            fallback_handle = reorder->find_or_add_material(fallback_handle, material);
            key->material = fallback_handle;
        }
        key->feature_flags = shading_flags(camera);

        if (!dynamic) {
            key->primitive_type = 4;
            reorder->find_or_add_batch(0);
            reorder->add_indexed_range(vertex_buffer, vertex_count, br.low, br.end, index_buffer,
                                       3 * run.start, 3 * run.end, run.end - run.start,
                                       batch_frames, batch_frame_count);
        } else if (!has_lines) {
            key->primitive_type = 4;
            reorder->find_or_add_batch(0);
            reorder->add_triangle_range(records, vertex_count, br.low, br.end, index_list,
                                        3 * run.start, 3 * run.end, run.end - run.start,
                                        batch_frames, batch_frame_count);
        } else {
            // Sub-runs of one primitive type; points and lines go one by one.
            for (int32_t a = run.start; a < run.end;) {
                const int type = primitive_type(a);
                int32_t b = a + 1;
                while (b < run.end && primitive_type(b) == type) {
                    ++b;
                }
                key->primitive_type = static_cast<uint32_t>(type);
                reorder->find_or_add_batch(0);
                if (type == 1) {
                    for (int32_t n = a; n < b; ++n) {
                        const int32_t v = indices[n].a;
                        reorder->add_vertex_range(records, vertex_count, v, v + 1, 1, batch_frames,
                                                  batch_frame_count);
                    }
                } else if (type == 2) {
                    for (int32_t n = a; n < b; ++n) {
                        reorder->add_triangle_range(records, vertex_count, vertex_count, 1,
                                                    index_list, 3 * n, 3 * n + 2, 1, batch_frames,
                                                    batch_frame_count);
                    }
                } else {
                    reorder->add_triangle_range(records, vertex_count, br.low, br.end, index_list,
                                                3 * a, 3 * b, b - a, batch_frames,
                                                batch_frame_count);
                }
                a = b;
            }
        }
    }
}
