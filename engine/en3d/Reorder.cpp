#include "en3d/Reorder.h"

#include "en3d/Camera.h"
#include "en3d/Light.h"
#include "en3d/Scene.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"

#include <algorithm>
#include <cstring>

namespace {

// The range pools every batcher shares while at least one exists.
struct RangePools
{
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

int key_compare(const Reorder::BatchKey& a, const Reorder::BatchKey& b)
{
    return std::memcmp(&a, &b, sizeof a);
}

void free_ranges(Reorder::Batch& b)
{
    for (Reorder::PlainRange* r = b.first_plain; r;) {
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
    if (hint >= 1 && hint <= static_cast<int32_t>(cache.size()) &&
        same(cache[static_cast<std::size_t>(hint - 1)])) {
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

} // namespace

Reorder::Reorder() = default;

Reorder::~Reorder()
{
    release();
}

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

void Reorder::release()
{
    for (List& l : lists) {
        for (Batch& b : l.batches) {
            free_ranges(b);
        }
    }
    lists.clear();
    for (CachedMaterial& m : material_cache) {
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
    if (pooled) {
        pooled = false;
        if (--pools.users == 0) {
            pools.clear();
        }
    }
}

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
            if (now - b.last_used >= 4) {
                free_ranges(b);
                return true;
            }
            return false;
        };
        l.batches.erase(std::remove_if(l.batches.begin(), l.batches.end(), stale), l.batches.end());
    }
    // Stale cache entries give their slot up; the slots of the others stay.
    for (CachedMaterial& m : material_cache) {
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
            l.light = nullptr;
            l.slot = 0;
        }
    }
    current_batch_index = -1;
}

int32_t Reorder::find_or_add_light(int32_t hint, const Light& light)
{
    if (int32_t s = find_slot(light_cache, hint, [&](const CachedLight& c) {
            return c.light && c.light->same_settings(light);
        })) {
        return s;
    }
    auto* copy = new Light;
    copy->copy(light);
    for (CachedLight& c : light_cache) {
        if (!c.slot) {
            c = {static_cast<int32_t>(&c - light_cache.data()) + 1, frame_now(), copy};
            return c.slot;
        }
    }
    light_cache.push_back({static_cast<int32_t>(light_cache.size()) + 1, frame_now(), copy});
    return light_cache.back().slot;
}

int32_t Reorder::find_or_add_light_set(int32_t hint, const SceneSector& sector)
{
    CachedLightSet want{};
    want.count = std::min(static_cast<int32_t>(sector.light_batch_slots.size()), max_set_lights);
    for (int32_t i = 0; i < want.count; ++i) {
        want.lights[i] = sector.light_batch_slots[static_cast<std::size_t>(i)];
    }
    want.ignores_scene_lights = sector.ignores_scene_lights;
    auto same = [&](const CachedLightSet& c) {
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

void Reorder::select_list(int list)
{
    list = std::max(list, 0);
    if (list >= static_cast<int>(lists.size())) {
        lists.resize(static_cast<std::size_t>(list) + 1);
    }
    current = list;
    current_batch_index = -1;
}

void Reorder::find_or_add_batch(int force_new)
{
    if (lists.empty()) {
        select_list(0);
    }
    std::vector<Batch>& batches = lists[static_cast<std::size_t>(current)].batches;
    auto it = std::lower_bound(
        batches.begin(), batches.end(), key,
        [](const Batch& b, const BatchKey& k) { return key_compare(b.key, k) < 0; });
    if (force_new || it == batches.end() || key_compare(it->key, key) != 0) {
        if (force_new) {
            it = std::upper_bound(
                batches.begin(), batches.end(), key,
                [](const BatchKey& k, const Batch& b) { return key_compare(k, b.key) < 0; });
        }
        Batch b{};
        b.key = key;
        it = batches.insert(it, b);
    }
    it->last_used = frame_now();
    current_batch_index = static_cast<int32_t>(it - batches.begin());
}

const Reorder::Batch* Reorder::current_batch() const
{
    if (current_batch_index < 0 || lists.empty()) {
        return nullptr;
    }
    return &lists[static_cast<std::size_t>(current)]
                .batches[static_cast<std::size_t>(current_batch_index)];
}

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

void Reorder::add_buffer_range(IDirect3DVertexBuffer9* vertices, int32_t vertex_count,
                               int32_t first_vertex, int32_t end_vertex, int32_t primitives,
                               Frame* frames, int32_t bone_count)
{
    add_vertex_range(nullptr, vertex_count, first_vertex, end_vertex, primitives, frames,
                     bone_count);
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
    if (high < low) {
        low = vertex_count;
        high = 0;
        for (int32_t i = start; i < end; ++i) {
            low = std::min<int32_t>(low, indices[i]);
            high = std::max<int32_t>(high, indices[i]);
        }
        high += 1;
    }
    Batch& b = lists[static_cast<std::size_t>(current)]
                   .batches[static_cast<std::size_t>(current_batch_index)];
    IndexedRange* r = next_range(b.first_indexed, b.current_indexed, pools.indexed);
    IndexedRange* keep = r->next;
    *r = {high - low, low,     vertices,   nullptr, end - start, start,
          indices,    nullptr, primitives, frames,  bone_count,  keep};
}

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

void Reorder::flush(Scene* scene, Camera* camera, int pass)
{
    stats = FlushStats{};
    const int32_t now = frame_now();
    for (List& l : lists) {
        l.cursor = 0;
    }
    const Batch* previous = nullptr;
    const CachedLightSet* lit = nullptr;
    auto lights_of = [&](const CachedLightSet* set, bool on) {
        if (!set) {
            return;
        }
        for (int32_t i = 0; i < set->count; ++i) {
            const int32_t s = set->lights[i];
            if (s >= 1 && s <= static_cast<int32_t>(light_cache.size())) {
                Light* l = light_cache[static_cast<std::size_t>(s - 1)].light;
                if (l && on && l->is_enabled()) {
                    l->turn_on();
                } else if (l && !on) {
                    l->turn_off();
                }
            }
        }
    };
    for (;;) {
        int32_t smallest = 0;
        bool any = false;
        for (const List& l : lists) {
            if (l.cursor < static_cast<int32_t>(l.batches.size())) {
                const int32_t s = l.batches[static_cast<std::size_t>(l.cursor)].key.light_set;
                if (!any || s < smallest) {
                    smallest = s;
                    any = true;
                }
            }
        }
        if (!any) {
            break;
        }
        for (List& l : lists) {
            while (l.cursor < static_cast<int32_t>(l.batches.size()) &&
                   l.batches[static_cast<std::size_t>(l.cursor)].key.light_set <= smallest) {
                const Batch& b = l.batches[static_cast<std::size_t>(l.cursor++)];
                const int32_t m = b.key.material;
                const CachedMaterial* mat =
                    m >= 1 && m <= static_cast<int32_t>(material_cache.size())
                        ? &material_cache[static_cast<std::size_t>(m - 1)]
                        : nullptr;
                if (b.last_used != now || !mat || mat->material.pass != pass) {
                    continue;
                }
                if (!previous || previous->key.light_set != b.key.light_set) {
                    lights_of(lit, false);
                    const int32_t s = b.key.light_set;
                    lit = s >= 1 && s <= static_cast<int32_t>(light_set_cache.size())
                              ? &light_set_cache[static_cast<std::size_t>(s - 1)]
                              : nullptr;
                    lights_of(lit, true);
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
                    sys3d.set_shading_flags((camera ? camera->get_shading_flags() : 0u) |
                                            b.key.feature_flags);
                    ++stats.flag_changes;
                }
                if (!previous || previous->key.material != b.key.material) {
                    sys3d.set_blend_mode(static_cast<uint32_t>(mat->material.blend_mode));
                    sys3d.set_shading_mode(static_cast<uint32_t>(mat->material.shading_kind));
                    sys3d.set_filter_group(static_cast<uint32_t>(mat->material.filter_group));
                    sys3d.set_material_flags(mat->material.material_flags);
                    ++stats.material_changes;
                }
                for (const PlainRange* r = b.first_plain; r; r = r->next) {
                    stats.draws += r->vertex_count > 0;
                }
                for (const IndexedRange* r = b.first_indexed; r; r = r->next) {
                    stats.draws += r->index_count > 0;
                }
                ++stats.batches;
                previous = &b;
            }
        }
    }
    lights_of(lit, false);
}

int Reorder::pool_users()
{
    return pools.users;
}

int Reorder::pooled_plain_ranges()
{
    return static_cast<int>(pools.plain.size());
}

int Reorder::pooled_indexed_ranges()
{
    return static_cast<int>(pools.indexed.size());
}
