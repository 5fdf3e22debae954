// Plane construction and lifecycle: init and free, clones and copy on
// write, growth of the arrays, primitives and change bits.
#include "en3d/Plane.h"

#include "en3d/Math3D.h"
#include "en3d/SceneSector.h"
#include "en3d/Sys3D.h"
#include "ilib/Mem.h"

#include <cstring>

namespace {

// Takes the pointer by reference and empties it, so a second call on the same field does nothing.
template <class T> void release_com(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Formats outside 1 to 9 have stride 0, which makes copy sizes zero and lets get_vertex report
// that there is no array.
uint32_t stride_of(int format)
{
    return format >= 1 && format <= 9 ? vertex_format_info(format).stride : 0;
}

} // namespace

Plane::Plane(int8_t format, int8_t dynamic_flag)
{
    // Must come first, since it wipes the whole object, including anything member initializers
    // have set.
    zero_fields();
    vertex_format = format;
    dynamic = dynamic_flag;
    opaque = 255;
    restorer.init(nullptr, this, 0);
}

void Plane::zero_fields()
{
    // Every member starts as raw zero bytes, so a field with another default has to be assigned
    // after this call. The geometry version is the exception and gets a fresh number at once.
    std::memset(static_cast<void*>(this), 0, sizeof *this);
    touch_geometry();
}

void Plane::touch_geometry()
{
    // One counter serves all planes, so a version number is not handed out twice, even to
    // different planes. The first is 1, which leaves 0 unused.
    static uint64_t last_version = 0;
    geometry_version = ++last_version;
}

// Copies the format without allocating for it, so it belongs before init, which sizes the vertex
// array by the format. Opacity is reset to 255, not taken from p.
void Plane::take_flags_of(const Plane& p, uint8_t flag_mask)
{
    vertex_format = p.vertex_format;
    dynamic = p.dynamic;
    opaque = 255;
    flags = static_cast<uint8_t>(p.flags & flag_mask);
    flags2 = static_cast<uint8_t>(p.flags2 & 0x03);
    restorer.init(nullptr, this, 0);
}

// The result has the parent's format and selected flags but no geometry, frames or materials. It
// is not linked to the parent here; the caller owns it and has to attach it.
Plane* Plane::lod_copy(const Plane& parent)
{
    Plane* p = new Plane(parent.vertex_format, parent.dynamic);
    p->take_flags_of(parent, 0x04 | 0x08 | 0x10 | 0x20 | 0x80);
    p->uv_animation = parent.uv_animation;
    return p;
}

// Geometry and frames come from the original plane, materials from s itself. With share set, the
// clone holds no vertex or index arrays: it takes references on the device buffers and reads the
// original through source until unshare copies the arrays. The original must therefore still exist
// at that time. The caller owns the result.
Plane* Plane::clone(const Plane& s, int8_t share)
{
    // Cloning a clone goes back to its original, so source links are not chained: if B came from
    // A, a clone of B also has A as its source.
    const Plane& p = s.source ? *s.source : s;
    Plane* c = new Plane(p.vertex_format, p.dynamic);
    c->take_flags_of(p, 0xFC);
    // A plane without frames is treated as empty, and its clone gets the flags only, with source
    // left null.
    if (!p.frames) {
        return c;
    }
    if (!share) {
        // init resets the clone and gives several fields defaults, so the copies of fields and
        // arrays have to follow it.
        c->init(p.vertex_count, p.primitive_count, p.material_count, p.frame_count);
        const void* from = p.vertex_array(p.vertex_format);
        void* to = c->vertex_array(c->vertex_format);
        if (from && to && p.vertex_count > 0) {
            std::memcpy(to, from, static_cast<size_t>(p.vertex_count) * stride_of(p.vertex_format));
        }
    } else {
        // Zero counts allocate no vertex or primitive arrays, because the capacity of 0 already
        // suffices and the spare is added only on growth.
        c->init(0, 0, p.material_count, p.frame_count);
    }
    c->min_setting_a = p.min_setting_a;
    c->min_setting_b = p.min_setting_b;
    c->world_space = p.world_space;
    c->uv_animation = p.uv_animation;
    if (!share && p.primitive_count > 0) {
        // Six bytes per primitive are three 16-bit vertex numbers; the material number beside them
        // takes two.
        std::memcpy(c->indices, p.indices, static_cast<size_t>(p.primitive_count) * 6);
        std::memcpy(c->primitive_materials, p.primitive_materials,
                    static_cast<size_t>(p.primitive_count) * 2);
    }
    c->has_lines = p.has_lines;
    c->use_strips = p.use_strips;
    c->has_strips = p.has_strips;
    if (p.has_strips && !share) {
        c->strip_info = p.strip_info;
        mem_free(c->strip_lengths);
        c->strip_lengths = static_cast<uint16_t*>(
            MEM_GET_CLEAR(static_cast<uint32_t>(c->material_capacity * 2 + 2)));
        if (p.strip_lengths) {
            std::memcpy(c->strip_lengths, p.strip_lengths,
                        static_cast<size_t>(p.material_count) * 2);
        }
        c->strip_index_capacity = p.strip_index_capacity;
        c->strip_index_count = p.strip_index_count;
        if (p.strip_indices && p.strip_index_capacity > 0) {
            c->strip_indices =
                mem_copy(p.strip_indices, p.strip_index_count, p.strip_index_capacity);
        }
    }
    // The materials are the clone's source's, which may differ from P's.
    if (s.material_count > c->material_count) {
        // Runs after the strip lengths were allocated, and add_materials then extends those too,
        // with length 0 for each new material.
        c->add_materials(s.material_count - c->material_count);
    }
    for (int32_t i = 0; i < s.material_count; ++i) {
        c->materials[i].copy(s.materials[i]);
    }
    if (c->owns_frames) {
        const int n = c->frame_count;
        for (int i = 0; i < n; ++i) {
            c->frames[i].local = p.frames[i].local;
            c->frames[i].dirty = 1;
            c->frames[i].update(true);
            // Linked bone adjustments come along with their switch: an
            // unlinked clone of a linked hierarchy would link its frames
            // into themselves on its first bone setter.
            if (p.adjust_frames && p.compensation_frames) {
                c->adjust_frames[i].local = p.adjust_frames[i].local;
                c->adjust_frames[i].inherit_mode = p.adjust_frames[i].inherit_mode;
                c->compensation_frames[i].local = p.compensation_frames[i].local;
                c->compensation_frames[i].inherit_mode = p.compensation_frames[i].inherit_mode;
            }
        }
        c->adjust_frames_linked = p.adjust_frames_linked;
        // Turns a link into an array position so that it can be rebuilt inside the clone: a parent
        // at p.frames + 3 becomes c->frames + 3. A null link, a missing array or a frame outside
        // the array gives -1.
        auto index_in = [n](const Frame* f, const Frame* arr) -> int {
            if (!arr || !f || f < arr || f >= arr + n) {
                return -1;
            }
            return static_cast<int>(f - arr);
        };
        // A second pass, so that the local transforms of all frames are in place before any are
        // linked.
        for (int i = 0; i < n; ++i) {
            Frame* parent = p.frames[i].parent;
            int j = index_in(parent, p.frames);
            int k = index_in(parent, p.adjust_frames);
            if (j >= 0) {
                parent = &c->frames[j];
            } else if (k >= 0) {
                parent = &c->adjust_frames[k];
            }
            // A parent found in neither array is passed on unchanged, so a hierarchy hanging from
            // an outside frame has its clone hang from the same one.
            c->frames[i].set_parent(parent);
            c->frames[i].dirty = 1;
            c->frames[i].update(true);
            if (p.adjust_frames) {
                j = index_in(p.adjust_frames[i].parent, p.compensation_frames);
                // Unlike the main frames, adjustment and compensation frames are linked only when
                // the parent lies in the expected array; an outside parent is not carried over.
                if (j >= 0) {
                    c->adjust_frames[i].set_parent(&c->compensation_frames[j]);
                    c->adjust_frames[i].dirty = 1;
                    c->adjust_frames[i].update(true);
                }
            }
            if (p.compensation_frames) {
                j = index_in(p.compensation_frames[i].parent, p.frames);
                if (j >= 0) {
                    c->compensation_frames[i].set_parent(&c->frames[j]);
                    c->compensation_frames[i].dirty = 1;
                    c->compensation_frames[i].update(true);
                }
            }
        }
    }
    c->frame_mode = p.frame_mode;
    c->actor = p.actor;
    // Has to precede the copies of material_ends and material_vertex_ranges, because a full mask
    // frees both. It also sets changed, which is overwritten below with the original's value.
    c->invalidate(0xFFFFFFFF);
    if (!share && p.material_ends) {
        c->material_ends = mem_copy(p.material_ends, p.material_count, p.material_count);
    }
    if (!share && p.material_vertex_ranges) {
        c->material_vertex_ranges =
            mem_copy(p.material_vertex_ranges, p.material_count * 2, p.material_count * 2);
    }
    // Batch slots are not copied, and the cleared flag marks the clone's as not valid.
    c->batch_slots_valid = 0;
    c->changed = p.changed;
    // Detail levels count from 1 while their slots count from 0. Each level is cloned with the
    // same share mode.
    for (int i = 1; i <= max_lod; ++i) {
        if (p.lod_planes[i - 1]) {
            Plane* l = clone(*p.lod_planes[i - 1], share);
            c->copy_as_lod(i, l);
            l->copy_header(*c);
        }
    }
    c->lod_radius = p.lod_radius;
    c->lod_count = p.lod_count;
    if (p.skinned_plane_link) {
        Plane* k = clone(*p.skinned_plane_link, share);
        c->set_skinned_plane(k);
        k->copy_header(*c);
    }
    c->reflection_mode = p.reflection_mode;
    if (share) {
        c->vertex_buffer = p.vertex_buffer;
        c->index_buffer = p.index_buffer;
        if (c->vertex_buffer) {
            // Each sharing plane holds its own reference, which free_all or unshare gives back
            // through release_com.
            c->vertex_buffer->AddRef();
        }
        if (c->index_buffer) {
            c->index_buffer->AddRef();
        }
        // The restorer is registered only when there is a device buffer. Its callback was set by
        // init.
        if (c->vertex_buffer || c->index_buffer) {
            sys3d.add_restorer(&c->restorer);
        }
    }
    // Set last, because init clears source through free_all. A full clone records its original
    // too; only shares_source tells the two kinds apart.
    c->source = const_cast<Plane*>(&p);
    c->shares_source = static_cast<uint8_t>(share ? 1 : 0);
    return c;
}

// Starts from an emptied plane, so it can be called again on one in use. With frame_n 0 the plane
// owns no frames and borrows those of its detail-level owner, if it has one.
void Plane::init(int32_t vertex_n, int32_t primitive_n, int32_t material_n, int32_t frame_n)
{
    free_all();
    if (frame_n != 0) {
        owns_frames = 1;
        // The count is cut to eight bits, so a hierarchy can have at most 255 frames.
        frame_count = static_cast<uint8_t>(frame_n);
        frames = new Frame[frame_count];
        adjust_frames = new Frame[frame_count];
        compensation_frames = new Frame[frame_count];
        for (int i = 0; i < frame_count; ++i) {
            frames[i].set_callback(this, frame_callback);
            adjust_frames[i].set_callback(this, frame_callback);
            compensation_frames[i].set_callback(this, frame_callback);
            adjust_frames[i].inherit_mode = 1;
            compensation_frames[i].inherit_mode = 2;
        }
    } else {
        owns_frames = 0;
        if (lod_owner) {
            frame_count = lod_owner->frame_count;
            // Borrowed pointers: owns_frames stays 0, so free_frames forgets them without
            // deleting. They must be dropped before the owner frees its arrays.
            frames = lod_owner->frames;
        }
    }
    restorer.init(on_device_restore, this, 0);
    // The spare leaves room for later additions: 10 vertices give a capacity of 41, while 0
    // vertices allocate nothing.
    add_vertices(vertex_n, 31);
    add_triangles(primitive_n, 7);
    add_materials(material_n);
    reflection_mode = 0;
    tint = 0xFFFFFFFF;
    min_setting_a = min_setting_b = 0;
    levels[0] = 1;
    levels[1] = 0;
    part_values[0] = 1;
    part_values[1] = 0;
}

// Empties the plane but keeps its format, flags and detail-level links, so init can refill it.
// Detail planes are emptied too but not deleted; release does that.
void Plane::free_all()
{
    touch_geometry();
    source = nullptr;
    shares_source = 0;
    for (int i = max_lod - 1; i >= 0; --i) {
        if (lod_planes[i]) {
            lod_planes[i]->free_all();
        }
    }
    lod_count = 0;
    mem_free(batch_slots);
    batch_slots_valid = 0;
    mem_free(material_vertex_ranges);
    mem_free(material_ends);
    release_com(index_buffer);
    release_com(vertex_buffer);
    // Textures are released while the material array still exists, since the array itself is freed
    // as plain memory.
    for (int32_t i = material_count - 1; i >= 0; --i) {
        materials[i].release_textures();
    }
    mem_free(materials);
    mem_free(texture_matrices);
    mem_free(texture_matrix_stages);
    material_capacity = material_count = 0;
    for (void*& v : vertices) {
        mem_free(v);
    }
    vertex_count = vertex_capacity = 0;
    mem_free(indices);
    mem_free(primitive_materials);
    primitive_count = primitive_capacity = 0;
    strip_info = 0;
    strip_index_count = 0;
    mem_free(strip_lengths);
    mem_free(strip_indices);
    strip_index_capacity = 0;
    use_strips = has_strips = 0;
    if (restorer.owner) {
        sys3d.remove_restorer(&restorer);
    }
    restorer.clear_owner();
    // Must run before frame_count is cleared, because the unlinking loop uses the count.
    free_frames();
    frame_count = 0;
    mem_free(shadow_data);
    if (skinned_plane_link) {
        Plane* k = skinned_plane_link;
        // The link is emptied before the delete, so nothing reached from the deletion finds the
        // dying plane through this one.
        skinned_plane_link = nullptr;
        delete k;
    }
    if (untextured_copy_link) {
        Plane* u = untextured_copy_link;
        untextured_copy_link = nullptr;
        delete u;
    }
    link_back = nullptr;
    if (in_sector && sector) {
        sector->remove_plane(this);
    }
    in_sector = 0;
    uv_animation = 0;
}

// Goes further than free_all by cutting the detail-level links in both directions: it deletes the
// planes below this one and removes this one from its owner.
void Plane::release()
{
    free_all();
    for (int i = 0; i < max_lod; ++i) {
        Plane* l = lod_planes[i];
        if (l) {
            lod_planes[i] = nullptr;
            // Cleared before the delete, so the detail plane has no way back into this plane's
            // slots while it goes away.
            l->lod_owner = nullptr;
            delete l;
        }
    }
    lod_count = 0;
    if (lod_owner) {
        // The owner's slot becomes null but its lod_count is not lowered, so code walking the
        // slots has to test each one, as set_owner does.
        for (Plane*& slot : lod_owner->lod_planes) {
            if (slot == this) {
                slot = nullptr;
            }
        }
        lod_owner = nullptr;
    }
}

void Plane::free_frames()
{
    if (owns_frames) {
        // Nothing outside may keep a link into the arrays once they are gone.
        Frame* arrays[3] = {frames, adjust_frames, compensation_frames};
        for (Frame* arr : arrays) {
            for (int i = 0; arr && i < frame_count; ++i) {
                arr[i].set_parent(nullptr);
                // Children may belong to other objects; they survive without a parent. The loop
                // ends because set_parent takes each child off the list, so first_child moves on.
                while (arr[i].first_child) {
                    arr[i].first_child->set_parent(nullptr);
                }
            }
        }
        delete[] frames;
        delete[] adjust_frames;
        delete[] compensation_frames;
    }
    frames = adjust_frames = compensation_frames = nullptr;
    owns_frames = 0;
    adjust_frames_linked = 0;
}

// Resets the counts but keeps capacities, arrays and frames for a refill, where free_all gives the
// memory back.
void Plane::clear()
{
    source = nullptr;
    shares_source = 0;
    primitive_count = 0;
    has_lines = 0;
    // The strips go with the geometry: an emptied plane has none (their
    // arrays are kept for a refill).
    clear_strips(false);
    vertex_count = 0;
    for (int32_t i = 0; i < material_count; ++i) {
        materials[i].release_textures();
    }
    material_count = 0;
    batch_slots_valid = 0;
    invalidate(0xFFFFFFFF);
}

// Ends sharing by copying the original's geometry into arrays of this plane. Returns 1 only when a
// copy was made; 0 means that the plane was not sharing or had no original with frames. Materials
// need no copy, since a shared clone has its own from the start.
int Plane::unshare()
{
    if (!shares_source) {
        return 0;
    }
    release_com(vertex_buffer);
    release_com(index_buffer);
    if (restorer.owner) {
        sys3d.remove_restorer(&restorer);
    }
    // Must be cleared before the add calls below, which call unshare themselves while the flag is
    // set and would recurse.
    shares_source = 0;
    const Plane* s = source;
    if (!s || !s->frames) {
        return 0;
    }
    // No spare is asked for, so the arrays fit the original's counts. The returned index is where
    // the copy starts.
    const int32_t first_vertex = add_vertices(s->vertex_count, 0);
    const int32_t first_primitive = add_triangles(s->primitive_count, 0);
    void* to = vertex_array(vertex_format);
    const void* from = s->vertex_array(s->vertex_format);
    // A block copy is valid only when both sides have the same vertex layout, so differing formats
    // skip it.
    if (to && from && s->vertex_format == vertex_format && s->vertex_count > 0) {
        std::memcpy(static_cast<uint8_t*>(to) +
                        static_cast<size_t>(first_vertex) * stride_of(vertex_format),
                    from, static_cast<size_t>(s->vertex_count) * stride_of(vertex_format));
    }
    if (s->primitive_count > 0) {
        std::memcpy(indices + first_primitive, s->indices,
                    static_cast<size_t>(s->primitive_count) * 6);
        std::memcpy(primitive_materials + first_primitive, s->primitive_materials,
                    static_cast<size_t>(s->primitive_count) * 2);
    }
    if (has_strips) {
        strip_info = s->strip_info;
        mem_free(strip_lengths);
        strip_lengths =
            static_cast<uint16_t*>(MEM_GET_CLEAR(static_cast<uint32_t>(material_capacity * 2 + 2)));
        if (s->strip_lengths) {
            // The two planes may have grown to different material capacities, so the smaller one
            // limits the copy.
            const int32_t n =
                s->material_capacity < material_capacity ? s->material_capacity : material_capacity;
            std::memcpy(strip_lengths, s->strip_lengths, static_cast<size_t>(n) * 2);
        }
        mem_free(strip_indices);
        strip_index_capacity = s->strip_index_capacity;
        strip_index_count = s->strip_index_count;
        if (s->strip_indices && s->strip_index_capacity > 0) {
            strip_indices =
                mem_copy(s->strip_indices, s->strip_index_count, s->strip_index_capacity);
        }
    }
    // Comes before the two tables are copied because it frees them, and before changed takes the
    // original's value because it sets that to 1.
    invalidate(0xFFFFFFFF);
    if (s->material_ends) {
        material_ends = mem_copy(s->material_ends, s->material_count, s->material_count);
    }
    if (s->material_vertex_ranges) {
        material_vertex_ranges =
            mem_copy(s->material_vertex_ranges, s->material_count * 2, s->material_count * 2);
    }
    changed = s->changed;
    return 1;
}

// Returns the index of the first new material. The arrays indexed by material grow together, so
// one capacity holds for all of them.
int32_t Plane::add_materials(int32_t n)
{
    const int32_t old = material_count;
    if (material_capacity < material_count + n) {
        // One extra entry is reserved: going from 3 to 5 materials gives a capacity of 6.
        material_capacity = material_count + n + 1;
        materials = mem_resize(materials, material_capacity);
        texture_matrices = mem_resize(texture_matrices, material_capacity);
        texture_matrix_stages = mem_resize(texture_matrix_stages, material_capacity);
        if (batch_slots) {
            batch_slots = mem_resize(batch_slots, material_capacity);
        }
        // Kept arrays grow too, also while the plane has no strips: a strip
        // added later indexes them by material.
        if (strip_lengths) {
            strip_lengths = mem_resize(strip_lengths, material_capacity);
        }
    }
    // Up to four batch slots live inside the object. When the count passes four, the inline values
    // move to the allocated array: going from 3 to 5 keeps slots 0 to 2 and the loop below zeroes
    // 3 and 4.
    if (batch_slots_valid && old <= 4 && old + n > 4) {
        if (!batch_slots) {
            batch_slots = mem_resize(batch_slots, material_capacity);
        }
        std::memcpy(batch_slots, batch_slots_inline, sizeof batch_slots_inline);
    }
    material_count = old + n;
    for (int32_t i = old; i < material_count; ++i) {
        materials[i].init();
        texture_matrices[i] = matrix_identity();
        texture_matrix_stages[i] = -1;
        if (batch_slots_valid) {
            if (material_count > 4) {
                batch_slots[i] = 0;
            } else {
                batch_slots_inline[i] = 0;
            }
        }
        if (strip_lengths) {
            strip_lengths[i] = 0;
        }
    }
    return old;
}

// Returns the index of the first new vertex. The spare is added only when the array has to grow.
int32_t Plane::add_vertices(int32_t n, int32_t spare)
{
    // Unsharing first puts the original's vertices in front of the new ones. Adding 4 to a shared
    // clone of a 100-vertex plane returns 100 and leaves a count of 104.
    if (shares_source && vertex_capacity < vertex_count + n) {
        unshare();
    }
    touch_geometry();
    // Read after unshare, which may have raised the count from zero.
    const int32_t old = vertex_count;
    if (vertex_capacity < vertex_count + n) {
        vertex_capacity = vertex_count + n + spare;
        // Only the array of the current format is resized. A format outside 1 to 9 still counts
        // vertices but has no storage for them.
        if (vertex_format >= 1 && vertex_format <= 9) {
            void*& arr = vertices[vertex_format - 1];
            arr =
                MEM_RESIZE(arr, static_cast<uint32_t>(vertex_capacity) * stride_of(vertex_format));
        }
    }
    vertex_count = old + n;
    return old;
}

// Works like add_vertices; vertex numbers and material numbers are resized together because both
// are indexed by primitive.
int32_t Plane::add_triangles(int32_t n, int32_t spare)
{
    if (shares_source && primitive_capacity < primitive_count + n) {
        unshare();
    }
    touch_geometry();
    const int32_t old = primitive_count;
    if (primitive_capacity < primitive_count + n) {
        primitive_capacity = primitive_count + n + spare;
        indices = mem_resize(indices, primitive_capacity);
        primitive_materials = mem_resize(primitive_materials, primitive_capacity);
    }
    primitive_count = old + n;
    return old;
}

void* Plane::get_vertex(int32_t* stride) const
{
    // Reads through geometry() and takes the format from the same plane, so stride and array
    // belong together. The result is null with stride 0 when the format has no array.
    const Plane* p = &geometry();
    const uint32_t s = stride_of(p->vertex_format);
    if (stride) {
        *stride = static_cast<int32_t>(s);
    }
    return s ? p->vertex_array(p->vertex_format) : nullptr;
}

// n must lie below the primitive count and is not checked. The geometry version moves on, but
// dirty bits and the per-material tables are left to invalidate.
void Plane::set_triangle(int32_t n, uint16_t material, uint16_t a, uint16_t b, uint16_t c)
{
    // A shared clone has no index arrays of its own, so they must be created before the writes
    // below.
    unshare();
    touch_geometry();
    primitive_materials[n] = material;
    indices[n] = {a, b, c};
}

// A line is stored as a triangle whose third vertex is no_vertex, the mark that primitive_type
// looks for. has_lines then stays set until clear, even if the primitive is overwritten with a
// triangle.
void Plane::set_line(int32_t n, uint16_t material, uint16_t a, uint16_t b)
{
    set_triangle(n, material, a, b, no_vertex);
    has_lines = 1;
}

void Plane::set_point(int32_t n, uint16_t material, uint16_t a)
{
    set_triangle(n, material, a, no_vertex, no_vertex);
    has_lines = 1;
}

// Adds the bits to dirty without removing earlier ones and returns the lowest three bits of the
// mask: 0xFFFFFFFF returns 7, while 0x08 returns 0 and leaves changed as it was.
uint32_t Plane::invalidate(uint32_t mask)
{
    dirty |= mask;
    if (mask & (changed_vertices | changed_primitives))
        touch_geometry();
    // Both tables are derived from the primitives, so a change to those makes them stale and they
    // are dropped.
    if (mask & changed_primitives) {
        mem_free(material_ends);
        mem_free(material_vertex_ranges);
    }
    if (mask & 7) {
        changed = 1;
    }
    return mask & 7;
}

// The owner reaches the planes in this one's own slots by direct assignment, so it does not go on
// to any links those planes have.
void Plane::set_owner(Actor* owner)
{
    actor = owner;
    if (lod_count) {
        for (Plane* l : lod_planes) {
            if (l) {
                l->actor = owner;
            }
        }
    }
}

int Plane::primitive_type(int32_t n) const
{
    const PlanePrimitive& p = indices[n];
    // The third vertex is tested first: a real one means a triangle (4). Otherwise the second
    // tells a line (2) from a point (1), matching what set_line and set_point store.
    if (p.c != no_vertex) {
        return 4;
    }
    return p.b != no_vertex ? 2 : 1;
}
