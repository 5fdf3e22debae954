/*
 * Gathers vertex ranges during a frame and draws them grouped by state, so that lights, flags and
 * materials change less often. Callers turn lights, light sets and materials into slot numbers,
 * fill the key, select a list, find or add a batch and append ranges to it; flush then walks the
 * sorted batches of all lists for one pass. begin_frame empties the ranges but keeps their chains,
 * and end_frame drops what has gone unused for several frames. The range pools are shared by all
 * batchers, and ages are measured with the frame counter in sys3d.
 */
#include "en3d/Reorder.h"

#include "en3d/Camera.h"
#include "en3d/Frame.h"
#include "en3d/Light.h"
#include "en3d/Math3D.h"
#include "en3d/Plane_draw.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "en3d/VShader.h"
#include "en3d/VecMath.h"
#include "en3d/VertexFormat.h"
#include "ilib/ErrorHandler.h"

#include <algorithm>
#include <cstring>

namespace {

// The range pools every batcher shares while at least one exists.
struct RangePools
{
    // Batchers that have called acquire_pools and not yet released; at zero nothing more is kept
    // in the pools.
    int users = 0;
    std::vector<Reorder::PlainRange*> plain;
    std::vector<Reorder::IndexedRange*> indexed;

    template <class R> R* take(std::vector<R*>& pool)
    {
        if (pool.empty()) {
            return new R{};
        }
        R* r = pool.back();
        pool.pop_back();
        *r = R{};
        return r;
    }
    template <class R> void give(std::vector<R*>& pool, R* r)
    {
        // A range is kept for reuse while a batcher is registered and the pool is below its limit;
        // otherwise it is deleted.
        if (users > 0 && static_cast<int>(pool.size()) < Reorder::pool_limit) {
            pool.push_back(r);
        } else {
            delete r;
        }
    }
    void clear()
    {
        for (auto* r : plain) {
            delete r;
        }
        for (auto* r : indexed) {
            delete r;
        }
        plain.clear();
        indexed.clear();
    }
};
RangePools pools;

int32_t frame_now()
{
    return static_cast<int32_t>(sys3d.frame_count);
}

// Orders keys by their bytes in memory, not by numeric value: on a little-endian machine a field
// of 256 sorts before one of 1. That is enough for searching and for bringing equal keys together.
// Any padding in the key would count as well.
int key_compare(const Reorder::BatchKey& a, const Reorder::BatchKey& b)
{
    return std::memcmp(&a, &b, sizeof a);
}

void free_ranges(Reorder::Batch& b)
{
    for (Reorder::PlainRange* r = b.first_plain; r;) {
        // Read before the range is given back, since that may delete it.
        Reorder::PlainRange* next = r->next;
        pools.give(pools.plain, r);
        r = next;
    }
    for (Reorder::IndexedRange* r = b.first_indexed; r;) {
        Reorder::IndexedRange* next = r->next;
        pools.give(pools.indexed, r);
        r = next;
    }
    b.first_plain = b.current_plain = nullptr;
    b.first_indexed = b.current_indexed = nullptr;
}

// The next range of a chain: reused from the last frame, else from the pool.
template <class R> R* next_range(R*& first, R*& current, std::vector<R*>& pool)
{
    // After begin_frame current is null, so the first call returns the head of the old chain and
    // later calls step along it. Past its end a new range is linked on, so the chain grows to the
    // largest number of ranges needed.
    R* r = current ? current->next : first;
    if (!r) {
        r = pools.take(pool);
        if (current) {
            current->next = r;
        } else {
            first = r;
        }
    }
    current = r;
    return r;
}

// The slot hint first, then from the last entry down.
template <class C, class Same> int32_t find_slot(std::vector<C>& cache, int32_t hint, Same same)
{
    // Slots count from 1, so slot n is entry n - 1 and 0 means none. A caller that passes last
    // frame's slot usually avoids the search.
    if (hint >= 1 && hint <= static_cast<int32_t>(cache.size()) &&
        same(cache[static_cast<std::size_t>(hint - 1)])) {
        // Every hit renews the entry's age, which keeps end_frame from giving its slot up.
        cache[static_cast<std::size_t>(hint - 1)].last_used = frame_now();
        return hint;
    }
    for (std::size_t i = cache.size(); i-- > 0;) {
        if (cache[i].slot != 0 && same(cache[i])) {
            cache[i].last_used = frame_now();
            return cache[i].slot;
        }
    }
    return 0;
}

// ---- drawing of the ranges

constexpr int bone_group = 24;

// Keeps the copy in sys3d, the device and the vertex shader in step; without the stale mark the
// shader would go on using values from the former matrix.
void set_world(const D3DMATRIX& m)
{
    Sys3D& s = sys3d;
    s.world_matrix = m;
    s.world_matrix_state = 2;
    s.set_transform(D3DTS_WORLD, m);
    vshader_mark_stale(VShader::stale_world);
}

// Format 7 is skinned by the vertex shader: three transposed rows a bone,
// from register 13 on; the others take the range's frame as world.
void range_transform(int format, Frame* frames, int32_t bones)
{
    if (format != 7) {
        if (frames) {
            // The frame is brought up to date before its world matrix is read. The bone matrices
            // further down are read as they stand.
            frames[0].update(true);
            set_world(frames[0].world);
        } else {
            set_world(matrix_identity());
        }
        return;
    }
    if (!frames || !vshader_current()) {
        return;
    }
    float rows[bone_group * 12];
    // Sends at most 24 bones a call, the size of the local array. With 30 bones the first call
    // passes 72 rows at offset 0, the second 18 rows at offset 72.
    for (int32_t first = 0; first < bones; first += bone_group) {
        const int32_t n = std::min<int32_t>(bones - first, bone_group);
        for (int32_t i = 0; i < n; ++i) {
            D3DMATRIX t = frames[first + i].world;
            // Transposing moves the translation into the fourth value of each row, so the first
            // three rows, 12 floats, hold the whole transform and the constant last row can be
            // left out.
            vecmath::matrix_transpose(t);
            std::memcpy(&rows[i * 12], &t.m[0][0], 12 * sizeof(float));
        }
        sys3d.vshader->set_constants(13, first * 3, n * 3, rows);
    }
}

// On failure the user sees an error box and the caller skips the draw.
bool set_stream(IDirect3DVertexBuffer9* vb, int format)
{
    const HRESULT hr = sys3d.device->SetStreamSource(0, vb, 0, vertex_format_info(format).stride);
    if (FAILED(hr)) {
        error_handler.error_box("Cannot set vertex buffer (%s)", d3d_error_text(hr));
        return false;
    }
    return true;
}

bool set_indices(IDirect3DIndexBuffer9* ib)
{
    const HRESULT hr = sys3d.device->SetIndices(ib);
    if (FAILED(hr)) {
        error_handler.error_box("Cannot set index buffer (%s)", d3d_error_text(hr));
        return false;
    }
    return true;
}

// Called after draws from device buffers; ranges held in memory are drawn through sys3d and not
// counted here.
void count_primitives(int type, int32_t n)
{
    if (type == 4 || type == 5) {
        sys3d.stats_frame[0] += static_cast<uint32_t>(n);
    }
}

// True when a draw call was made.
bool draw_range(const Reorder::PlainRange& r, int format, int type)
{
    // Device buffers are drawn in place from first_vertex. Vertices in memory are copied first,
    // just the range itself, so that draw starts at 0.
    Sys3D& s = sys3d;
    range_transform(format, r.frames, r.bone_count);
    if (r.vertex_buffer) {
        if (!set_stream(r.vertex_buffer, format)) {
            return false;
        }
        s.device->DrawPrimitive(d3d_primitive_type(type), static_cast<uint32_t>(r.first_vertex),
                                static_cast<uint32_t>(r.primitives));
        count_primitives(type, r.primitives);
        return true;
    }
    if (!r.vertices) {
        return false;
    }
    const auto* base = static_cast<const uint8_t*>(r.vertices) +
                       static_cast<std::size_t>(r.first_vertex) * vertex_format_info(format).stride;
    s.write_vertices(format, base, static_cast<uint32_t>(r.vertex_count));
    s.draw_primitives(type, 0, static_cast<uint32_t>(r.primitives));
    return true;
}

bool draw_range(const Reorder::IndexedRange& r, int format, int type)
{
    Sys3D& s = sys3d;
    range_transform(format, r.frames, r.bone_count);
    // Both buffers are needed for a direct draw; otherwise the range must have both arrays in
    // memory, or nothing is drawn.
    if (r.vertex_buffer && r.index_buffer) {
        if (!set_stream(r.vertex_buffer, format) || !set_indices(r.index_buffer)) {
            return false;
        }
        s.device->DrawIndexedPrimitive(
            d3d_primitive_type(type), 0, static_cast<uint32_t>(r.low_vertex),
            static_cast<uint32_t>(r.vertex_count), static_cast<uint32_t>(r.first_index),
            static_cast<uint32_t>(r.primitives));
        count_primitives(type, r.primitives);
        return true;
    }
    if (!r.vertices || !r.indices || r.vertex_count <= 0) {
        return false;
    }
    // With low_vertex 100 and vertex_count 40, vertices 100 to 139 are copied to the front. Index
    // 105 must then become 5, which is why -100 goes along with the indices.
    const auto* base = static_cast<const uint8_t*>(r.vertices) +
                       static_cast<std::size_t>(r.low_vertex) * vertex_format_info(format).stride;
    s.write_vertices(format, base, static_cast<uint32_t>(r.vertex_count));
    // Rebased so that the lowest index is the first written vertex.
    s.write_indices(r.indices + r.first_index, static_cast<uint32_t>(r.index_count),
                    static_cast<uint32_t>(-r.low_vertex));
    s.draw_indexed(type, 0, static_cast<uint32_t>(r.primitives));
    return true;
}

} // namespace

Reorder::Reorder() = default;

Reorder::~Reorder()
{
    release();
}

// Registers this batcher once; further calls just report the number of users.
int Reorder::acquire_pools()
{
    if (pooled) {
        return pools.users;
    }
    if (pools.users == 0) {
        pools.clear();
    }
    pooled = true;
    return ++pools.users;
}

// Ranges are given back while this batcher still counts as a user, so others can reuse them. Can
// be called repeatedly, as the destructor does after an explicit release.
void Reorder::release()
{
    for (List& l : lists) {
        for (Batch& b : l.batches) {
            free_ranges(b);
        }
    }
    lists.clear();
    for (CachedMaterial& m : material_cache) {
        // Entries without a slot had their textures released when end_frame gave them up.
        if (m.slot) {
            m.material.release_textures();
        }
    }
    material_cache.clear();
    for (CachedLight& l : light_cache) {
        delete l.light;
    }
    light_cache.clear();
    light_set_cache.clear();
    current_batch_index = -1;
    // The flag keeps a second call from lowering the shared count again.
    if (pooled) {
        pooled = false;
        if (--pools.users == 0) {
            pools.clear();
        }
    }
}

// Zeroes the counts but leaves ranges linked to their batches. flush skips zero counts, so chain
// ends not refilled this frame are not drawn, and next_range starts again at each head.
void Reorder::begin_frame()
{
    current_batch_index = -1;
    for (List& l : lists) {
        for (Batch& b : l.batches) {
            for (PlainRange* r = b.first_plain; r; r = r->next) {
                r->vertex_count = r->primitives = 0;
            }
            for (IndexedRange* r = b.first_indexed; r; r = r->next) {
                r->vertex_count = r->index_count = r->primitives = 0;
            }
            b.current_plain = nullptr;
            b.current_indexed = nullptr;
        }
    }
}

void Reorder::end_frame()
{
    const int32_t now = frame_now();
    for (List& l : lists) {
        auto stale = [&](Batch& b) {
            // A batch last used in frame 10 survives frame 13 and goes in frame 14. The caches
            // below keep to the same age.
            if (now - b.last_used >= 4) {
                // The ranges must go first: the batch holds the pointers to its chain, and they
                // are lost once it is erased.
                free_ranges(b);
                return true;
            }
            return false;
        };
        l.batches.erase(std::remove_if(l.batches.begin(), l.batches.end(), stale), l.batches.end());
    }
    // Stale cache entries give their slot up; the slots of the others stay.
    for (CachedMaterial& m : material_cache) {
        // The entry itself stays in the vector. Erasing it would shift those behind it, and the
        // slot numbers held in batch keys and light sets would then name the wrong entries.
        if (m.slot && now - m.last_used > 3) {
            m.material.release_textures();
            m.slot = 0;
        }
    }
    for (CachedLightSet& s : light_set_cache) {
        if (s.slot && now - s.last_used > 3) {
            s.slot = 0;
        }
    }
    for (CachedLight& l : light_cache) {
        if (l.slot && now - l.last_used > 3) {
            delete l.light;
            // Cleared so that the light search, flush and release do not touch the deleted light.
            l.light = nullptr;
            l.slot = 0;
        }
    }
    // Erasing has moved batches, so the old index may name another one.
    current_batch_index = -1;
}

// Returns the slot of a light with the same settings, adding one if needed. The hint is the slot
// the caller got before, or 0.
int32_t Reorder::find_or_add_light(int32_t hint, const Light& light)
{
    if (int32_t s = find_slot(light_cache, hint, [&](const CachedLight& c) {
            return c.light && c.light->same_settings(light);
        })) {
        return s;
    }
    // The cache owns this copy, so the caller's light may change or go away before flush.
    auto* copy = new Light;
    copy->copy(light);
    for (CachedLight& c : light_cache) {
        if (!c.slot) {
            // Takes over a slot given up earlier before the vector grows. The slot follows from
            // the position: the third entry is slot 3.
            c = {static_cast<int32_t>(&c - light_cache.data()) + 1, frame_now(), copy};
            return c.slot;
        }
    }
    light_cache.push_back({static_cast<int32_t>(light_cache.size()) + 1, frame_now(), copy});
    return light_cache.back().slot;
}

// Describes a sector's lighting by its light slots and its ignore flag, so sectors lit alike share
// one slot and flush need not switch lights between them.
int32_t Reorder::find_or_add_light_set(int32_t hint, const SceneSector& sector)
{
    CachedLightSet want{};
    // Lights beyond max_set_lights are left out of the set.
    want.count = std::min(static_cast<int32_t>(sector.light_batch_slots.size()), max_set_lights);
    for (int32_t i = 0; i < want.count; ++i) {
        want.lights[i] = sector.light_batch_slots[static_cast<std::size_t>(i)];
    }
    want.ignores_scene_lights = sector.ignores_scene_lights;
    auto same = [&](const CachedLightSet& c) {
        // The order of the lights counts: slots 1, 2 and slots 2, 1 make two sets.
        return c.count == want.count && c.ignores_scene_lights == want.ignores_scene_lights &&
               std::equal(want.lights, want.lights + want.count, c.lights);
    };
    if (int32_t s = find_slot(light_set_cache, hint, same)) {
        return s;
    }
    want.last_used = frame_now();
    for (CachedLightSet& c : light_set_cache) {
        if (!c.slot) {
            want.slot = static_cast<int32_t>(&c - light_set_cache.data()) + 1;
            c = want;
            return c.slot;
        }
    }
    want.slot = static_cast<int32_t>(light_set_cache.size()) + 1;
    light_set_cache.push_back(want);
    return want.slot;
}

// On a miss the material is stored by copy, so a later edit by the caller leads to another entry
// and leaves batches already queued as they were.
int32_t Reorder::find_or_add_material(int32_t hint, const PlaneMaterial& material)
{
    if (int32_t s = find_slot(material_cache, hint, [&](const CachedMaterial& c) {
            return c.material.equals(material);
        })) {
        return s;
    }
    CachedMaterial entry{};
    entry.last_used = frame_now();
    entry.material.init();
    entry.material.copy(material);
    for (CachedMaterial& c : material_cache) {
        if (!c.slot) {
            entry.slot = static_cast<int32_t>(&c - material_cache.data()) + 1;
            c = entry;
            return c.slot;
        }
    }
    entry.slot = static_cast<int32_t>(material_cache.size()) + 1;
    material_cache.push_back(entry);
    return entry.slot;
}

// Negative numbers select list 0, and missing lists up to the number asked for are created empty.
void Reorder::select_list(int list)
{
    list = std::max(list, 0);
    if (list >= static_cast<int>(lists.size())) {
        lists.resize(static_cast<std::size_t>(list) + 1);
    }
    current = list;
    // No batch is current after a switch, so ranges added before the next find_or_add_batch are
    // dropped rather than put into a batch of the new list by chance.
    current_batch_index = -1;
}

// Makes the batch for the present key current, creating it in sorted position when it is missing
// or when force_new is set.
void Reorder::find_or_add_batch(int force_new)
{
    if (lists.empty()) {
        select_list(0);
    }
    std::vector<Batch>& batches = lists[static_cast<std::size_t>(current)].batches;
    // Finds the first batch whose key is not below the wanted one. Among equal keys an unforced
    // call thus lands on the first.
    auto it = std::lower_bound(
        batches.begin(), batches.end(), key,
        [](const Batch& b, const BatchKey& k) { return key_compare(b.key, k) < 0; });
    if (force_new || it == batches.end() || key_compare(it->key, key) != 0) {
        if (force_new) {
            // A forced batch goes behind all equal keys: with keys A, A, C a new A gets index 2.
            // Batches of equal key are therefore drawn in the order they were added.
            it = std::upper_bound(
                batches.begin(), batches.end(), key,
                [](const BatchKey& k, const Batch& b) { return key_compare(k, b.key) < 0; });
        }
        Batch b{};
        b.key = key;
        // Inserting can move every batch, which is why an index and not a pointer is remembered.
        it = batches.insert(it, b);
    }
    // flush draws batches stamped with the present frame, and end_frame measures their age from
    // here.
    it->last_used = frame_now();
    current_batch_index = static_cast<int32_t>(it - batches.begin());
}

// Null when no batch is current. The pointer holds until the next batch is added or the list is
// cleaned up.
const Reorder::Batch* Reorder::current_batch() const
{
    if (current_batch_index < 0 || lists.empty()) {
        return nullptr;
    }
    return &lists[static_cast<std::size_t>(current)]
                .batches[static_cast<std::size_t>(current_batch_index)];
}

// Records pointers, not data: the vertices and frames must stay alive and unchanged until flush
// has drawn them. Without a current batch the range is silently dropped.
void Reorder::add_vertex_range(const void* vertices, int32_t, int32_t first_vertex,
                               int32_t end_vertex, int32_t primitives, Frame* frames,
                               int32_t bone_count)
{
    if (current_batch_index < 0) {
        return;
    }
    Batch& b = lists[static_cast<std::size_t>(current)]
                   .batches[static_cast<std::size_t>(current_batch_index)];
    PlainRange* r = next_range(b.first_plain, b.current_plain, pools.plain);
    // The assignment below overwrites the whole record; without the saved link the rest of the
    // reused chain would be lost.
    PlainRange* keep = r->next;
    *r = {end_vertex - first_vertex,
          first_vertex,
          vertices,
          nullptr,
          primitives,
          frames,
          bone_count,
          keep};
}

// Records the range with no vertices in memory and then adds the buffer, which draw_range looks at
// first. No reference is taken, so the caller keeps the buffer alive until flush.
void Reorder::add_buffer_range(IDirect3DVertexBuffer9* vertices, int32_t vertex_count,
                               int32_t first_vertex, int32_t end_vertex, int32_t primitives,
                               Frame* frames, int32_t bone_count)
{
    add_vertex_range(nullptr, vertex_count, first_vertex, end_vertex, primitives, frames,
                     bone_count);
    // The same test under which add_vertex_range drops the range; without a batch there is no
    // current_plain to write to.
    if (current_batch_index >= 0) {
        const Batch& b = lists[static_cast<std::size_t>(current)]
                             .batches[static_cast<std::size_t>(current_batch_index)];
        b.current_plain->vertex_buffer = vertices;
    }
}

void Reorder::add_triangle_range(const void* vertices, int32_t vertex_count, int32_t low,
                                 int32_t high, const uint16_t* indices, int32_t start, int32_t end,
                                 int32_t primitives, Frame* frames, int32_t bone_count)
{
    if (current_batch_index < 0) {
        return;
    }
    // high below low means the bounds are unknown and are taken from the indices. Indices 7, 4, 9
    // give low 4 and high 10, thus 6 vertices. If start equals end the index count is 0 and flush
    // skips the range.
    if (high < low) {
        low = vertex_count;
        high = 0;
        for (int32_t i = start; i < end; ++i) {
            low = std::min<int32_t>(low, indices[i]);
            high = std::max<int32_t>(high, indices[i]);
        }
        // high is one past the largest index, so high - low is a count.
        high += 1;
    }
    Batch& b = lists[static_cast<std::size_t>(current)]
                   .batches[static_cast<std::size_t>(current_batch_index)];
    IndexedRange* r = next_range(b.first_indexed, b.current_indexed, pools.indexed);
    IndexedRange* keep = r->next;
    *r = {high - low, low,     vertices,   nullptr, end - start, start,
          indices,    nullptr, primitives, frames,  bone_count,  keep};
}

// Unlike add_triangle_range this does not search the indices, which lie in a device buffer: high
// below low stands for all vertex_count vertices from 0.
void Reorder::add_indexed_range(IDirect3DVertexBuffer9* vertices, int32_t vertex_count, int32_t low,
                                int32_t high, IDirect3DIndexBuffer9* indices, int32_t start,
                                int32_t end, int32_t primitives, Frame* frames, int32_t bone_count)
{
    if (current_batch_index < 0) {
        return;
    }
    Batch& b = lists[static_cast<std::size_t>(current)]
                   .batches[static_cast<std::size_t>(current_batch_index)];
    IndexedRange* r = next_range(b.first_indexed, b.current_indexed, pools.indexed);
    IndexedRange* keep = r->next;
    *r = {high >= low ? high - low : vertex_count,
          high >= low ? low : 0,
          nullptr,
          vertices,
          end - start,
          start,
          nullptr,
          indices,
          primitives,
          frames,
          bone_count,
          keep};
}

// Draws this frame's batches whose material belongs to the given pass, merging the lists by light
// set. The batches are left in place, so it can be called again for another pass.
void Reorder::flush(Scene* scene, Camera* camera, int pass)
{
    stats = FlushStats{};
    Sys3D& s = sys3d;
    const int32_t now = frame_now();
    for (List& l : lists) {
        // A former pass has left the cursors at the ends of the lists.
        l.cursor = 0;
    }
    if (s.device) {
        set_world(matrix_identity());
    }
    // The last batch that passed the filters; state is set only where its key differs from the
    // next one's. Skipped batches must not count, since their state was never set.
    const Batch* previous = nullptr;
    const CachedLightSet* lit = nullptr;
    // Turning on respects is_enabled, turning off does not, so a light disabled in the meantime is
    // still switched off. Slots out of range or without a light are passed over.
    auto lights_of = [&](const CachedLightSet* set, bool on) {
        if (!set) {
            return;
        }
        for (int32_t i = 0; i < set->count; ++i) {
            const int32_t n = set->lights[i];
            if (n >= 1 && n <= static_cast<int32_t>(light_cache.size())) {
                Light* l = light_cache[static_cast<std::size_t>(n - 1)].light;
                if (l && on && l->is_enabled()) {
                    l->turn_on();
                } else if (l && !on) {
                    l->turn_off();
                }
            }
        }
    };
    for (;;) {
        // Each round takes the lowest light set waiting at any cursor. With sets 1, 3 in one list
        // and 2, 3 in another, the order is 1, 2, 3, 3, and set 3 is switched on once for both
        // lists.
        int32_t smallest = 0;
        bool any = false;
        for (const List& l : lists) {
            if (l.cursor < static_cast<int32_t>(l.batches.size())) {
                const int32_t n = l.batches[static_cast<std::size_t>(l.cursor)].key.light_set;
                if (!any || n < smallest) {
                    smallest = n;
                    any = true;
                }
            }
        }
        if (!any) {
            break;
        }
        for (List& l : lists) {
            // Lower values are accepted too, because byte order need not be numeric order and a
            // smaller number can follow a larger one.
            while (l.cursor < static_cast<int32_t>(l.batches.size()) &&
                   l.batches[static_cast<std::size_t>(l.cursor)].key.light_set <= smallest) {
                const Batch& b = l.batches[static_cast<std::size_t>(l.cursor++)];
                const int32_t m = b.key.material;
                const CachedMaterial* mat =
                    m >= 1 && m <= static_cast<int32_t>(material_cache.size())
                        ? &material_cache[static_cast<std::size_t>(m - 1)]
                        : nullptr;
                // Left over from an earlier frame, without a valid material, or meant for another
                // pass. The cursor has already moved on, so the loop cannot stall here.
                if (b.last_used != now || !mat || mat->material.pass != pass) {
                    continue;
                }
                if (!previous || previous->key.light_set != b.key.light_set) {
                    // The old set goes off before the new one comes on; the other way round, a
                    // light in both sets would end up off.
                    lights_of(lit, false);
                    const int32_t n = b.key.light_set;
                    lit = n >= 1 && n <= static_cast<int32_t>(light_set_cache.size())
                              ? &light_set_cache[static_cast<std::size_t>(n - 1)]
                              : nullptr;
                    lights_of(lit, true);
                    // The scene remembers whether its lights are suspended, so they are switched
                    // just when that changes, and the state carries over to the next flush.
                    if (scene && lit && lit->ignores_scene_lights != scene->lights_suspended) {
                        if (lit->ignores_scene_lights) {
                            scene->suspend_lights();
                        } else {
                            scene->reset_lights();
                        }
                        scene->lights_suspended = lit->ignores_scene_lights;
                    }
                    ++stats.light_set_changes;
                }
                if (!previous || previous->key.feature_flags != b.key.feature_flags) {
                    // The camera's flags are added to every batch; without a camera the batch's
                    // own flags stand alone.
                    s.set_shading_flags((camera ? camera->get_shading_flags() : 0u) |
                                        b.key.feature_flags);
                    ++stats.flag_changes;
                }
                const bool new_material = !previous || previous->key.material != b.key.material;
                if (new_material) {
                    const PlaneMaterial& pm = mat->material;
                    plane_draw::set_d3d_material(pm);
                    plane_draw::set_stage_textures(pm);
                    s.set_blend_mode(static_cast<uint32_t>(pm.blend_mode));
                    s.set_shading_mode(static_cast<uint32_t>(pm.shading_kind));
                    s.set_texture_control(
                        static_cast<uint32_t>(static_cast<uint16_t>(pm.texture_control)));
                    s.set_filter_group(static_cast<uint32_t>(pm.filter_group));
                    s.set_material_flags(static_cast<uint32_t>(pm.options));
                    ++stats.material_changes;
                }
                previous = &b;
                ++stats.batches;
                // Without a device the state changes and batches are still counted, but nothing is
                // drawn.
                if (!s.device) {
                    continue;
                }
                const int format = b.key.vertex_format;
                const int type = static_cast<int>(b.key.primitive_type);
                bool applied = false;
                // Once a batch, right before its first draw.
                auto apply = [&] {
                    // Both loops below call this before each draw; the flag lets the work through
                    // once. A batch with nothing but empty ranges never gets here.
                    if (applied) {
                        return;
                    }
                    applied = true;
                    // The format is requested before apply_states, so that it is part of what gets
                    // applied.
                    s.request_vertex_format(format);
                    s.apply_states();
                    if (vshader_current()) {
                        s.vshader->set_material_scale(1.0f);
                    }
                    if (new_material && camera) {
                        const uint32_t f = s.applied.feature_flags;
                        if ((f & (0x0E | dff_fog_off)) && !(f & dff_shadow_render)) {
                            camera->apply_fog(s.fog_stage_applied);
                        } else {
                            camera->disable_fog();
                        }
                    }
                };
                // Walks the whole chain rather than stopping at the first empty range, as a filled
                // one may follow it.
                for (const PlainRange* r = b.first_plain; r; r = r->next) {
                    if (r->vertex_count > 0) {
                        apply();
                        // draw_range returns true for a draw made, which adds one; failed or empty
                        // ranges add nothing.
                        stats.draws += draw_range(*r, format, type);
                    }
                }
                for (const IndexedRange* r = b.first_indexed; r; r = r->next) {
                    if (r->index_count > 0) {
                        apply();
                        stats.draws += draw_range(*r, format, type);
                    }
                }
            }
        }
    }
    // Switches off the last set, which no later batch has replaced, so its lights do not shine on
    // what is drawn next.
    lights_of(lit, false);
}

int Reorder::pool_users()
{
    return pools.users;
}

// Counts idle ranges waiting for reuse, not those linked to batches.
int Reorder::pooled_plain_ranges()
{
    return static_cast<int>(pools.plain.size());
}

int Reorder::pooled_indexed_ranges()
{
    return static_cast<int>(pools.indexed.size());
}
