// The dynamic vertex buffers (one per engine vertex format) and the one
// index buffer: writes append while there is room and restart with a
// discard when full; draw calls count from the last write. Also the frame
// statistics and the draw log.
#include "en3d/Sys3D.h"

#include "ilib/Dynarr.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Misc.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int no_last_format = 127;

template <class T> void release(T*& object)
{
    if (object) {
        object->Release();
        object = nullptr;
    }
}

} // namespace

void Sys3D::create_dynamic_buffers()
{
    for (int f = 0; f < vertex_format_count; ++f) {
        const VertexFormatInfo& info = vertex_format_info(f);
        uint32_t usage = vertex_buffer_usage;
        uint32_t fvf = info.fvf;
        if (f == 5)
            fvf = 0;
        if (f == 6)
            usage |= D3DUSAGE_POINTS;
        vertex_buffers[f] = nullptr;
        HRESULT hr = device->CreateVertexBuffer(dynamic_vertex_count * info.stride, usage, fvf,
                                                D3DPOOL_DEFAULT, &vertex_buffers[f], nullptr);
        if (FAILED(hr) || !vertex_buffers[f])
            error_handler.fatal("Cannot create vertex buffer (%s)", d3d_error_text(hr));
        vertex_fill[f] = 0;
    }
    index_buffer = nullptr;
    HRESULT hr =
        device->CreateIndexBuffer(dynamic_index_count * 2, index_buffer_usage,
                                  index_buffer_format(), D3DPOOL_DEFAULT, &index_buffer, nullptr);
    if (FAILED(hr) || !index_buffer)
        error_handler.fatal("Cannot create index buffer (%s)", d3d_error_text(hr));
    index_fill = 0;
    last_vertex_buffer = nullptr;
    last_vertex_format = no_last_format;
}

void Sys3D::release_dynamic_buffers()
{
    release(index_buffer);
    for (IDirect3DVertexBuffer9*& vb : vertex_buffers)
        release(vb);
    last_vertex_buffer = nullptr;
}

void* Sys3D::lock_vertices(int format, uint32_t n)
{
    const VertexFormatInfo& info = vertex_format_info(format);
    format = info.format;
    uint32_t stride = info.stride;
    IDirect3DVertexBuffer9* vb = vertex_buffers[format];
    uint32_t& f = vertex_fill[format];
    void* data = nullptr;
    HRESULT hr = D3DERR_INVALIDCALL;
    // No buffer (after a reset that failed) ends as a failed lock does.
    if (vb && f != 0 && f + n <= dynamic_vertex_count) {
        hr = vb->Lock(f * stride, n * stride, &data, D3DLOCK_NOOVERWRITE);
    } else if (vb) {
        f = 0;
        hr = vb->Lock(0, n * stride, &data, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK);
    }
    if (FAILED(hr) || !data)
        error_handler.fatal("Cannot lock vertex buffer (%s)", d3d_error_text(hr));
    last_base_vertex = f;
    f += n;
    last_vertex_buffer = vb;
    last_vertex_format = format;
    last_stride = stride;
    last_vertex_count = n;
    return data;
}

uint32_t Sys3D::unlock_vertices()
{
    last_vertex_buffer->Unlock();
    device->SetStreamSource(0, last_vertex_buffer, 0, last_stride);
    device->SetIndices(index_buffer);
    request_vertex_format(last_vertex_format);
    return last_base_vertex;
}

void* Sys3D::lock_indices(uint32_t n)
{
    uint32_t& f = index_fill;
    void* data = nullptr;
    HRESULT hr = D3DERR_INVALIDCALL;
    if (index_buffer && f != 0 && f + n <= dynamic_index_count) {
        hr = index_buffer->Lock(f * 2, n * 2, &data, D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK);
    } else if (index_buffer) {
        f = 0;
        hr = index_buffer->Lock(0, n * 2, &data, D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK);
    }
    if (FAILED(hr) || !data)
        error_handler.fatal("Cannot lock index buffer (%s)", d3d_error_text(hr));
    last_first_index = f;
    f += n;
    last_index_count = n;
    return data;
}

uint32_t Sys3D::unlock_indices()
{
    index_buffer->Unlock();
    device->SetIndices(index_buffer);
    return last_first_index;
}

uint32_t Sys3D::write_vertices(int format, const void* source, uint32_t n)
{
    void* data = lock_vertices(format, n);
    std::memcpy(data, source, static_cast<size_t>(n) * last_stride);
    return unlock_vertices();
}

uint32_t Sys3D::write_indices(const uint16_t* source, uint32_t n, uint32_t base)
{
    auto* data = static_cast<uint16_t*>(lock_indices(n));
    if (base == 0) {
        std::memcpy(data, source, static_cast<size_t>(n) * 2);
    } else {
        for (uint32_t i = 0; i < n; ++i)
            data[i] = static_cast<uint16_t>(source[i] + base);
    }
    return unlock_indices();
}

void Sys3D::draw_primitives(int type, uint32_t start, uint32_t count)
{
    device->DrawPrimitive(d3d_primitive_type(type), start + last_base_vertex, count);
    if (type == 4 || type == 5)
        stats_frame[0] += count;
}

void Sys3D::draw_indexed(int type, uint32_t start, uint32_t count)
{
    device->DrawIndexedPrimitive(d3d_primitive_type(type), static_cast<int32_t>(last_base_vertex),
                                 0, last_vertex_count, start + last_first_index, count);
    if (type == 4 || type == 5)
        stats_frame[0] += count;
}

// ---- Frame statistics

void Sys3D::init_frame_stats()
{
    std::memset(stats_frame, 0, sizeof stats_frame);
    std::memset(stats_last, 0, sizeof stats_last);
    std::memset(stats_sum, 0, sizeof stats_sum);
    std::memset(stats_average, 0, sizeof stats_average);
    stats_frames = 0;
    if (!draw_log_prev)
        draw_log_prev = new Dynarr(sizeof(DrawLogEntry), 30);
    if (!draw_log_cur)
        draw_log_cur = new Dynarr(sizeof(DrawLogEntry), 30);
    draw_log_prev->clear(0);
    draw_log_cur->clear(0);
}

void Sys3D::reset_frame_stats()
{
    std::memset(stats_frame, 0, sizeof stats_frame);
    if (draw_log_cur)
        draw_log_cur->clear(0);
}

void Sys3D::end_frame_stats()
{
    for (int i = 0; i < stat_count; ++i) {
        stats_last[i] = stats_frame[i];
        stats_sum[i] += stats_frame[i];
    }
    ++stats_frames;
    uint32_t now = Misc::get_ticks();
    if (now - stats_time >= 3000) {
        for (int i = 0; i < stat_count; ++i) {
            stats_average[i] = stats_sum[i] / stats_frames;
            stats_sum[i] = 0;
        }
        stats_frames = 0;
        stats_time = now;
    }
    if (draw_log_cur && draw_log_prev) {
        draw_log_prev->clear(0);
        Dynarr* t = draw_log_prev;
        draw_log_prev = draw_log_cur;
        draw_log_cur = t;
    }
}

void Sys3D::log_set_texture(const char* name)
{
    if (!draw_log_cur)
        return;
    DrawLogEntry e{};
    e.kind = 1;
    const char* text = !name ? "NULL" : !name[0] ? "(unnamed)" : name;
    std::snprintf(e.name, sizeof e.name, "%s", text);
    draw_log_cur->add(&e);
}

void Sys3D::log_draw(int32_t value)
{
    if (!draw_log_cur)
        return;
    DrawLogEntry e{};
    e.kind = 2;
    e.value = value;
    draw_log_cur->add(&e);
}

void Sys3D::write_draw_log(const char* file_name)
{
    if (!draw_log_prev)
        return;
    File file;
    file.create(file_name, 1, 0);
    char line[96];
    for (int32_t i = 1; i <= draw_log_prev->count(); ++i) {
        const auto* e = static_cast<const DrawLogEntry*>(draw_log_prev->element(i));
        int n = 0;
        if (e->kind == 1)
            n = std::snprintf(line, sizeof line, "SetTexture :%s\r\n", e->name);
        else if (e->kind == 2)
            n = std::snprintf(line, sizeof line, "DrawPrimitive :%d\r\n\r\n", e->value);
        if (n > 0)
            file.write(line, n);
    }
    file.close();
}
