// Plane device buffers: the static vertex and 16-bit index buffer of a
// plane, refilled when its vertices or primitives change and re-created
// through the restore list after a device reset; binding them (or copying a
// dynamic plane into the device's dynamic buffers) before a draw.
#include "en3d/Plane.h"

#include "ilib/ErrorHandler.h"

#include <cstring>

namespace {

template <class T> void release_com(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

// Every buffer of a plane is static: the dynamic bit of the device's usage
// word belongs to its own ring buffers.
uint32_t static_usage(uint32_t usage)
{
    return usage & ~D3DUSAGE_DYNAMIC;
}

void fill_buffer(IDirect3DVertexBuffer9* vb, const void* data, uint32_t size)
{
    void* out = nullptr;
    const HRESULT hr = vb->Lock(0, size, &out, D3DLOCK_NOSYSLOCK);
    if (FAILED(hr) || !out) {
        error_handler.fatal("Cannot lock vertex buffer (%s)", d3d_error_text(hr));
    }
    std::memcpy(out, data, size);
    vb->Unlock();
}

void fill_buffer(IDirect3DIndexBuffer9* ib, const void* data, uint32_t size)
{
    void* out = nullptr;
    const HRESULT hr = ib->Lock(0, size, &out, D3DLOCK_NOSYSLOCK);
    if (FAILED(hr) || !out) {
        error_handler.fatal("Cannot lock index buffer (%s)", d3d_error_text(hr));
    }
    std::memcpy(out, data, size);
    ib->Unlock();
}

} // namespace

int Plane::create_buffers()
{
    if (frames) {
        Frame* list = adjust_frames_linked && compensation_frames ? compensation_frames : frames;
        for (int i = 0; i < frame_count; ++i) {
            list[i].update(true);
        }
    }
    if (shares_source) {
        return 0;
    }
    const bool geometry_changed = (dirty & (changed_vertices | changed_primitives)) != 0;
    const bool missing = !dynamic && (!vertex_buffer || !index_buffer);
    if (!geometry_changed && !missing) {
        return 0;
    }
    update_alpha_flag();
    if (!dynamic) {
        IDirect3DDevice9* dev = sys3d.device;

        // An empty plane gets no buffer: a device refuses one of no length.
        const void* vdata = vertex_array(vertex_format);
        const VertexFormatInfo& info = vertex_format_info(vertex_format);
        const uint32_t vsize =
            vdata && vertex_count > 0 ? static_cast<uint32_t>(vertex_count) * info.stride : 0;
        // Each buffer is written when its own array changed or it is new:
        // moved vertices (a skinned plane's, every frame) leave the kept
        // index buffer as it is.
        bool refill_vertices = (dirty & changed_vertices) != 0;
        if (vertex_buffer) {
            D3DVERTEXBUFFER_DESC desc{};
            if (FAILED(vertex_buffer->GetDesc(&desc)) || desc.Size < vsize ||
                desc.Format != D3DFMT_VERTEXDATA) {
                release_com(vertex_buffer);
            }
        }
        if (!vertex_buffer && vsize > 0) {
            uint32_t usage = static_usage(sys3d.vertex_buffer_usage);
            if (vertex_format == 6) {
                usage |= D3DUSAGE_POINTS;
            }
            // Format 5 goes through a vertex declaration.
            const uint32_t fvf = vertex_format == 5 ? 0 : info.fvf;
            const HRESULT hr = dev->CreateVertexBuffer(vsize, usage, fvf, D3DPOOL_DEFAULT,
                                                       &vertex_buffer, nullptr);
            if (FAILED(hr) || !vertex_buffer) {
                error_handler.fatal("Cannot create vertex buffer (%s)", d3d_error_text(hr));
            }
            sys3d.add_restorer(&restorer);
            refill_vertices = true;
        }
        if (vertex_buffer && vsize > 0 && refill_vertices) {
            fill_buffer(vertex_buffer, vdata, vsize);
        }

        const uint32_t isize =
            indices && primitive_count > 0 ? static_cast<uint32_t>(primitive_count) * 6 : 0;
        bool refill_indices = (dirty & changed_primitives) != 0;
        if (index_buffer) {
            D3DINDEXBUFFER_DESC desc{};
            if (FAILED(index_buffer->GetDesc(&desc)) || desc.Size < isize ||
                desc.Format != D3DFMT_INDEX16) {
                release_com(index_buffer);
            }
        }
        if (!index_buffer && isize > 0) {
            const HRESULT hr =
                dev->CreateIndexBuffer(isize, static_usage(sys3d.index_buffer_usage),
                                       D3DFMT_INDEX16, D3DPOOL_DEFAULT, &index_buffer, nullptr);
            if (FAILED(hr) || !index_buffer) {
                error_handler.fatal("Cannot create index buffer (%s)", d3d_error_text(hr));
            }
            sys3d.add_restorer(&restorer);
            refill_indices = true;
        }
        if (index_buffer && isize > 0 && refill_indices) {
            fill_buffer(index_buffer, indices, isize);
        }
    }
    dirty = 0;
    return 1;
}

void Plane::on_device_restore(void* user, int phase, int32_t)
{
    auto* p = static_cast<Plane*>(user);
    if (!p) {
        return;
    }
    if (phase == 0) {
        release_com(p->vertex_buffer);
        release_com(p->index_buffer);
    } else if (phase == 1 && !p->shares_source) {
        p->create_buffers();
    }
}

void Plane::bind_buffers()
{
    if (!dynamic) {
        if (shares_source && source) {
            bool took = false;
            if (!vertex_buffer && source->vertex_buffer) {
                vertex_buffer = source->vertex_buffer;
                vertex_buffer->AddRef();
                took = true;
            }
            if (!index_buffer && source->index_buffer) {
                index_buffer = source->index_buffer;
                index_buffer->AddRef();
                took = true;
            }
            // A reference kept through a reset would keep the device from
            // resetting: the clone gives it up in the restore list's phase 0.
            if (took) {
                sys3d.add_restorer(&restorer);
            }
        }
        IDirect3DDevice9* dev = sys3d.device;
        HRESULT hr =
            dev->SetStreamSource(0, vertex_buffer, 0, vertex_format_info(vertex_format).stride);
        if (FAILED(hr)) {
            error_handler.fatal("Cannot set vertex buffer (%s)", d3d_error_text(hr));
        }
        hr = dev->SetIndices(index_buffer);
        if (FAILED(hr)) {
            error_handler.fatal("Cannot set index buffer (%s)", d3d_error_text(hr));
        }
        sys3d.request_vertex_format(vertex_format);
        return;
    }
    const Plane& g = geometry();
    const void* vdata = g.vertex_array(g.vertex_format);
    if (vdata && g.vertex_count > 0) {
        sys3d.write_vertices(vertex_format, vdata, static_cast<uint32_t>(g.vertex_count));
    }
    if (g.indices && g.primitive_count > 0) {
        sys3d.write_indices(reinterpret_cast<const uint16_t*>(g.indices),
                            static_cast<uint32_t>(g.primitive_count) * 3, 0);
    }
}
