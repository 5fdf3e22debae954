// The gl device: presentation, targets, copies and the state it keeps.
// Draws and their GL state are in Device_gl_draw.cpp.
#include "d3d9/gl/DeviceGl.h"

#include "d3d9/PixelConvert.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace d3d9gl {

// Sets up and resets the device's GL objects, draws the offscreen back buffer into the window,
// creates and copies resources, and records the bindings and states that draws read. The one-time
// GL objects are built first, and a reset then makes the back buffer storage and puts the state at
// its defaults, which a later reset repeats. State setters mostly make no GL calls: they store a
// value and raise a dirty flag or step a revision counter for the next draw or clear to act on.
// Code that binds another framebuffer or changes GL state directly marks the cached picture of GL
// as stale, and GL work needs the context to be current on the calling thread.
std::atomic<bool> back_buffer_drawn{true};

namespace {

// Makes one triangle from gl_VertexID alone, without a vertex buffer: its corners (-1,-1), (3,-1)
// and (-1,3) cover the whole clip square. uv.y is flipped because the window is drawn with a
// lower-left origin while the back buffer's rows run top-down: the window's top edge, y = 1, gives
// uv.y = 0, the first row.
const char* present_vs = R"(#version 330 core
out vec2 uv;
void main()
{
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    uv = vec2((p.x + 1.0) * 0.5, (1.0 - p.y) * 0.5);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The back buffer through the gamma ramp (three 256-entry tables).
const char* present_fs = R"(#version 330 core
uniform sampler2D u_src;
uniform sampler2D u_ramp;
in vec2 uv;
out vec4 o_color;
void main()
{
    ivec3 i = ivec3(floor(clamp(texture(u_src, uv).rgb, 0.0, 1.0) * 255.0 + 0.5));
    o_color = vec4(texelFetch(u_ramp, ivec2(i.r, 0), 0).r, texelFetch(u_ramp, ivec2(i.g, 0), 0).g,
                   texelFetch(u_ramp, ivec2(i.b, 0), 0).b, 1.0);
}
)";

// Decides the attachment point of a depth surface, the blit mask in StretchRect and whether Clear
// accepts the stencil flag. A stencil format that is not listed here is handled as depth only in
// all of these.
bool has_stencil(D3DFORMAT f)
{
    return f == D3DFMT_D24S8 || f == D3DFMT_D24X4S4;
}

} // namespace

// Records its arguments and fills the capabilities, with no GL call, so the device can be used
// only once start has returned true. The device takes over the context, which the destructor
// deletes; the window is only borrowed.
GlDevice::GlDevice(GlDirect3D* d3d, SDL_Window* window, void* context, plat::WindowHandle hwnd,
                   uint32_t adapter, uint32_t behavior)
    : Counted<DeviceState>({adapter, D3DDEVTYPE_HAL, hwnd, behavior},
                           {.world_matrices = d3d9_max_world_matrices,
                            .last_light = 63,
                            .directional_range_checked = false}),
      d3d_(d3d), window_(window), context_(context), hwnd_(hwnd)
{
    // Held until the end of the destructor, so d3d_ stays valid for GetDirect3D and GetDisplayMode
    // for as long as the device lives.
    d3d_->AddRef();
    GlDirect3D::fill_caps(caps_);
}

// The order matters: GL objects go while the context is still current, then the context, then the
// reference on the Direct3D object, whose release may be its last.
GlDevice::~GlDevice()
{
    make_current();
    // Cleared by hand because member destructors run only after this body, when the context is
    // already gone and the programs could no longer be deleted through it.
    cache_.clear();
    shader_cache_.clear();
    delete back_buffer_;
    // Nulled right after the delete: forget falls back on back_buffer_ when another target goes
    // away, and must not pick up a freed surface.
    back_buffer_ = nullptr;
    delete auto_depth_;
    auto_depth_ = nullptr;
    if (fbo_)
        gl.DeleteFramebuffers(1, &fbo_);
    if (read_fbo_)
        gl.DeleteFramebuffers(1, &read_fbo_);
    if (draw_fbo_)
        gl.DeleteFramebuffers(1, &draw_fbo_);
    if (vao_)
        gl.DeleteVertexArrays(1, &vao_);
    if (present_vao_)
        gl.DeleteVertexArrays(1, &present_vao_);
    if (up_buffer_)
        gl.DeleteBuffers(1, &up_buffer_);
    // The sampler names are generated in a single call, so the first one tells whether there are
    // any to delete. The checks around it serve a device whose start never ran or returned early.
    if (samplers_[0])
        gl.DeleteSamplers(d3d9_max_texture_stages, samplers_);
    if (present_program_)
        gl.DeleteProgram(present_program_);
    if (ramp_tex_)
        gl.DeleteTextures(1, &ramp_tex_);
    if (cursor_) {
        // The default cursor is put in place first, so the one being freed is no longer the active
        // one.
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
    }
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    d3d_->Release();
}

// SDL keeps the current context per thread, so the comparison notices a caller on another thread,
// while the usual call costs a lookup and no context switch.
void GlDevice::make_current()
{
    if (SDL_GL_GetCurrentContext() != context_)
        SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

// Called once after construction. Reset comes last because it relies on the current context and
// the cached-state bookkeeping set up here. On success pp gets back the values that were filled
// in, such as the real back buffer size; on failure it is left alone, and the objects made so far
// wait for the destructor.
bool GlDevice::start(D3DPRESENT_PARAMETERS& pp)
{
    make_current();
    // Matches Direct3D's top-left origin and 0..1 depth. draw_window switches to a lower-left
    // origin for the window and after_window returns to this setting, so both places must change
    // together.
    gl.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // Direct3D takes the colour of a flat-shaded primitive from its first vertex, whereas GL uses
    // the last one by default.
    gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    // Lets the vertex shader set the point size through gl_PointSize; without it GL would use one
    // fixed size for all points.
    gl.Enable(GL_PROGRAM_POINT_SIZE);
    gl.Enable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    gl.GenFramebuffers(1, &fbo_);
    gl.GenFramebuffers(1, &read_fbo_);
    gl.GenFramebuffers(1, &draw_fbo_);
    gl.GenVertexArrays(1, &vao_);
    gl.GenVertexArrays(1, &present_vao_);
    gl.GenBuffers(1, &up_buffer_);
    // Sampler object i belongs to texture unit i for the life of the device, so a sampler change
    // only has to send parameters. draw_window takes units 0 and 1 off for a moment, and
    // after_window puts them back.
    gl.GenSamplers(d3d9_max_texture_stages, samplers_);
    for (uint32_t i = 0; i < d3d9_max_texture_stages; ++i)
        gl.BindSampler(i, samplers_[i]);
    // A core profile needs a vertex array object bound for attribute setup and draws. vao_ serves
    // all drawing except the present pass, which has an empty one of its own.
    gl.BindVertexArray(vao_);
    // Values of attributes a vertex format leaves out.
    gl.VertexAttrib4f(attrib_diffuse, 1, 1, 1, 1);
    // These values belong to the context and not to the vertex array object, so setting them once
    // is enough. A missing diffuse colour reads as white and a missing specular colour as zero.
    gl.VertexAttrib4f(attrib_specular, 0, 0, 0, 0);
    gl.VertexAttrib4f(attrib_normal, 0, 0, 0, 0);
    gl.VertexAttrib4f(attrib_psize, 1, 0, 0, 1);
    for (GLuint i = 0; i < 8; ++i)
        gl.VertexAttrib4f(attrib_texcoord0 + i, 0, 0, 0, 1);
    // Either extension brings the same sampler parameter. Without one of them, sending it would be
    // a GL error, so the flag has to be checked first.
    anisotropy_ = SDL_GL_ExtensionSupported("GL_EXT_texture_filter_anisotropic") ||
                  SDL_GL_ExtensionSupported("GL_ARB_texture_filter_anisotropic");
    present_program_ = link_program(present_vs, present_fs);
    if (!present_program_)
        return false;
    // Uniform1i writes to the program in use, hence the bind. The unit numbers, 0 for the back
    // buffer and 1 for the ramp, must agree with the units draw_window binds, and as they stay the
    // same they are set only here.
    gl.UseProgram(present_program_);
    gl.Uniform1i(gl.GetUniformLocation(present_program_, "u_src"), 0);
    gl.Uniform1i(gl.GetUniformLocation(present_program_, "u_ramp"), 1);
    gl.GenTextures(1, &ramp_tex_);
    gl.BindTexture(GL_TEXTURE_2D, ramp_tex_);
    // The ramp is a lookup table read by texelFetch, so it has a single level and is not filtered.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Only storage is made here, one 16-bit entry per channel and input value. ramp_dirty_ starts
    // as true, so the first draw_window fills the table before it is read.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGB16, 256, 1, 0, GL_RGB, GL_UNSIGNED_SHORT, nullptr);
    // GL errors stay recorded until asked for, so a failure in earlier setup calls can surface
    // here as well as one from the ramp texture.
    if (gl.GetError() != GL_NO_ERROR)
        return false;
    D3DPRESENT_PARAMETERS p = pp;
    if (Reset(&p) != D3D_OK)
        return false;
    pp = p;
    return true;
}

// Fills the gaps in pp_ and gives the back buffer, and the automatic depth surface if asked for,
// storage of that size. The surface objects are kept across resets and only get a new description
// and new storage, so pointers to them stay good. The caller frees the old storage beforehand and,
// after a failure, whatever was already made.
bool GlDevice::make_back_buffer()
{
    if (pp_.BackBufferFormat == D3DFMT_UNKNOWN)
        pp_.BackBufferFormat = D3DFMT_X8R8G8B8;
    // One missing dimension replaces both: 800 by 0 in a 1024 by 768 window gives 1024 by 768, not
    // 800 by 768. A window that reports no size gives 640 by 480.
    if (pp_.BackBufferWidth == 0 || pp_.BackBufferHeight == 0) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        pp_.BackBufferWidth = w > 0 ? uint32_t(w) : 640;
        pp_.BackBufferHeight = h > 0 ? uint32_t(h) : 480;
    }
    if (pp_.BackBufferWidth > caps_.MaxTextureWidth ||
        pp_.BackBufferHeight > caps_.MaxTextureHeight)
        return false;
    // Direct3D reads a count of 0 as 1. GetBackBuffer compares its index with this value, so
    // without the change even index 0 would be refused.
    if (pp_.BackBufferCount == 0)
        pp_.BackBufferCount = 1;
    const D3DSURFACE_DESC bd{pp_.BackBufferFormat, D3DRTYPE_SURFACE,    D3DUSAGE_RENDERTARGET,
                             D3DPOOL_DEFAULT,      D3DMULTISAMPLE_NONE, 0,
                             pp_.BackBufferWidth,  pp_.BackBufferHeight};
    if (!back_buffer_)
        back_buffer_ = new GlSurface(this, this, GlSurface::colour_target, bd);
    // Set before create_storage, which takes no arguments and so has only the surface's own fields
    // to go by. A reused surface would otherwise keep its earlier size and format.
    back_buffer_->desc = bd;
    if (!back_buffer_->create_storage())
        return false;
    // draw_window may scale the picture to the window, and it unbinds the sampler objects for
    // that, so the filter set on the texture itself is the one that counts.
    gl.BindTexture(GL_TEXTURE_2D, back_buffer_->tex);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (pp_.EnableAutoDepthStencil) {
        const D3DSURFACE_DESC dd{pp_.AutoDepthStencilFormat, D3DRTYPE_SURFACE,
                                 D3DUSAGE_DEPTHSTENCIL,      D3DPOOL_DEFAULT,
                                 D3DMULTISAMPLE_NONE,        0,
                                 pp_.BackBufferWidth,        pp_.BackBufferHeight};
        if (!auto_depth_)
            auto_depth_ = new GlSurface(this, this, GlSurface::depth_target, dd);
        auto_depth_->desc = dd;
        if (!auto_depth_->create_storage())
            return false;
    }
    return true;
}

// Gives up only the GL storage; the surface objects stay for the next make_back_buffer to reuse.
void GlDevice::free_back_buffer()
{
    if (back_buffer_)
        back_buffer_->destroy_storage();
    if (auto_depth_)
        auto_depth_->destroy_storage();
}

// Runs once the back buffer has been made, because the target, the depth surface and the viewport
// are taken from it. Bound objects are dropped without a Release, as the device never took a
// reference on them.
void GlDevice::set_defaults()
{
    reset_states(pp_.EnableAutoDepthStencil);
    std::fill(std::begin(textures_), std::end(textures_), nullptr);
    std::fill(std::begin(level_chain_), std::end(level_chain_), false);
    fvf_ = 0;
    decl_ = nullptr;
    stream_ = nullptr;
    stream_offset_ = stream_stride_ = 0;
    indices_ = nullptr;
    vs_ = nullptr;
    ps_ = nullptr;
    std::memset(vs_f_, 0, sizeof vs_f_);
    std::memset(vs_i_, 0, sizeof vs_i_);
    std::memset(vs_b_, 0, sizeof vs_b_);
    std::memset(ps_f_, 0, sizeof ps_f_);
    // Counts the zeroed constants as a change, so that draws do not go on with values uploaded
    // before the reset.
    ++constant_revision_;
    target_ = back_buffer_;
    depth_ = auto_depth_;
    reset_viewport_to_target();
    for (bool& d : sampler_dirty_)
        d = true;
    key_dirty_ = layout_dirty_ = fbo_dirty_ = true;
    // The counters are stepped and not set back to a start value: a number remembered from before
    // the reset must not happen to match again.
    for (uint32_t& r : revision_)
        ++r;
    invalidate_gl_state();
}

// Forgets what GL is believed to hold without changing GL itself. 0 can stand for "unknown" for
// the program and the vertex buffer, since GL never generates that name for a real one. For a
// texture unit or an offset 0 is an ordinary value, so those use ~0u. fbo_dirty_ is not touched
// here: callers that bind another framebuffer set it themselves.
void GlDevice::invalidate_gl_state()
{
    gl_state_known_ = false;
    sent_viewport_known_ = false;
    used_program_ = 0;
    bound_vb_ = 0;
    bound_offset_ = ~0u;
    for (GLuint& t : bound_tex_)
        t = ~0u;
}

D3DVIEWPORT9 GlDevice::target_viewport() const
{
    // With no target the viewport is one pixel and not empty, so its width and height stay usable
    // as divisors.
    if (!target_)
        return D3DVIEWPORT9{0, 0, 1, 1, 0.0f, 1.0f};
    return D3DVIEWPORT9{0, 0, target_->desc.Width, target_->desc.Height, 0.0f, 1.0f};
}

// Direct3D sets the viewport back to the full surface whenever the render target changes. The two
// counters are the ones on_viewport steps, because this path writes viewport_ directly and does
// not go through that hook.
void GlDevice::reset_viewport_to_target()
{
    viewport_ = target_viewport();
    ++revision_[ug_transform];
    ++revision_[ug_fog];
}

HRESULT GlDevice::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (iid == IID_IUnknown) {
        *out = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

uint32_t GlDevice::GetAvailableTextureMem()
{
    // A fixed figure of 512 MB, since core GL has no query for free texture memory.
    return 512u * 1024u * 1024u;
}

HRESULT GlDevice::GetDirect3D(IDirect3D9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = d3d_;
    d3d_->AddRef();
    return D3D_OK;
}

HRESULT GlDevice::GetDisplayMode(uint32_t swap_chain, D3DDISPLAYMODE* mode)
{
    if (swap_chain != 0 || !mode)
        return D3DERR_INVALIDCALL;
    // A windowed device reports the desktop's mode. In full screen the back buffer size is
    // reported, because Reset leaves the monitor in its desktop mode and scales the picture
    // instead. A refresh rate of 0 means "default" and is given as 60.
    if (pp_.Windowed)
        return d3d_->GetAdapterDisplayMode(0, mode);
    *mode = D3DDISPLAYMODE{pp_.BackBufferWidth, pp_.BackBufferHeight,
                           pp_.FullScreen_RefreshRateInHz ? pp_.FullScreen_RefreshRateInHz : 60,
                           D3DFMT_X8R8G8B8};
    return D3D_OK;
}

// The two early returns leave the device as it was. Past them the old storage is gone, so if
// make_back_buffer fails the back buffer has no texture and Present returns D3DERR_INVALIDCALL
// until a later Reset succeeds. set_defaults must follow make_back_buffer, and *pp is written only
// at the end.
HRESULT GlDevice::Reset(D3DPRESENT_PARAMETERS* pp)
{
    if (!pp)
        return D3DERR_INVALIDCALL;
    if (pp->MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_NOTAVAILABLE;
    make_current();
    // Freed before the new storage is made, so the old and the new size need not fit into video
    // memory together.
    free_back_buffer();
    pp_ = *pp;
    if (!pp_.hDeviceWindow)
        pp_.hDeviceWindow = hwnd_;
    if (!make_back_buffer()) {
        free_back_buffer();
        return D3DERR_INVALIDCALL;
    }
    // The desktop variant keeps the monitor's mode, so a full-screen back buffer may differ in
    // size from the window; draw_window fits it in.
    SDL_SetWindowFullscreen(window_, pp_.Windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Immediate presentation turns the wait off; every other interval, longer ones included, waits
    // for one refresh.
    SDL_GL_SetSwapInterval(pp_.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    set_defaults();
    forced_level = 0;
    *pp = pp_;
    return D3D_OK;
}

// Draws into the window's framebuffer but does not swap, so read_window can still read the result.
// After true the context is left in the state of this pass, with another origin, vertex array and
// sampler bindings, and the caller must run after_window before anything else draws. After false
// none of that was changed.
bool GlDevice::draw_window(int& dw, int& dh)
{
    if (!back_buffer_ || !back_buffer_->tex)
        return false;
    make_current();
    // The drawable size is in pixels, which on high-density displays differs from the window size
    // that SetCursorPosition works with.
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (dw <= 0 || dh <= 0)
        return false;
    // The three separate tables are interleaved into one RGB row, entry i starting at rgb[i * 3].
    // This happens only after the ramp has changed.
    if (ramp_dirty_) {
        uint16_t rgb[256 * 3];
        for (int i = 0; i < 256; ++i) {
            rgb[i * 3] = gamma_.red[i];
            rgb[i * 3 + 1] = gamma_.green[i];
            rgb[i * 3 + 2] = gamma_.blue[i];
        }
        gl.BindTexture(GL_TEXTURE_2D, ramp_tex_);
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGB, GL_UNSIGNED_SHORT, rgb);
        ramp_dirty_ = false;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.ClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    // The state of the last draw is still in force here: a scissor rectangle would cut the picture
    // and a wireframe polygon mode would reduce it to lines. after_window marks the cached state
    // unknown, so the next draw sends its own again.
    gl.Disable(GL_BLEND);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_STENCIL_TEST);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.PolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    // Keep the back buffer's aspect inside the window.
    const double sx = double(dw) / pp_.BackBufferWidth, sy = double(dh) / pp_.BackBufferHeight;
    // The smaller scale makes the whole picture fit. For 640 by 480 in a 1920 by 1080 drawable sx
    // is 3 and sy is 2.25, so the picture is 1440 by 1080 with a bar of 240 pixels on either side.
    const double s = std::min(sx, sy);
    const int w = int(pp_.BackBufferWidth * s), h = int(pp_.BackBufferHeight * s);
    // Only bars beside the picture need the black: the picture covers the rest.
    if (w != dw || h != dh) {
        gl.Viewport(0, 0, dw, dh);
        gl.ClearColor(0, 0, 0, 1);
        gl.Clear(GL_COLOR_BUFFER_BIT);
    }
    gl.Viewport((dw - w) / 2, (dh - h) / 2, w, h);
    gl.UseProgram(present_program_);
    gl.ActiveTexture(GL_TEXTURE0);
    // A bound sampler object overrides the texture's own parameters, so the game's settings for
    // stage 0 would otherwise decide how the back buffer is filtered.
    gl.BindSampler(0, 0);
    gl.BindTexture(GL_TEXTURE_2D, back_buffer_->tex);
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindSampler(1, 0);
    gl.BindTexture(GL_TEXTURE_2D, ramp_tex_);
    gl.BindVertexArray(present_vao_);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    return true;
}

// Puts back what later draws take for granted and do not send again: the vertex array, the two
// sampler objects and the origin. Everything else is only marked unknown, so draws and clears send
// it when they need it.
void GlDevice::after_window()
{
    gl.BindVertexArray(vao_);
    gl.BindSampler(0, samplers_[0]);
    gl.BindSampler(1, samplers_[1]);
    gl.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    fbo_dirty_ = true;
    invalidate_gl_state();
}

// The rectangles and the window override are ignored: the whole back buffer goes to the device's
// own window. A window without area, or back buffer drawing switched off, skips the swap and still
// counts as success.
HRESULT GlDevice::Present(const RECT*, const RECT*, plat::WindowHandle, const void*)
{
    if (!back_buffer_ || !back_buffer_->tex)
        return D3DERR_INVALIDCALL;
    int dw = 0, dh = 0;
    if (back_buffer_drawn && draw_window(dw, dh)) {
        SDL_GL_SwapWindow(window_);
        after_window();
    }
    return D3D_OK;
}

// Takes the same path as Present, then reads the pixels where Present would swap. px is resized to
// w * h.
bool GlDevice::read_window(std::vector<uint32_t>& px, int& w, int& h)
{
    if (!draw_window(w, h))
        return false;
    std::vector<uint32_t> up(size_t(w) * h);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
    gl.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, up.data());
    // The window's rows run bottom-up.
    px.resize(up.size());
    // Row y comes from row h - 1 - y, so with h = 3 the first row is read from row 2. The mask
    // drops the alpha byte and leaves 0x00RRGGBB.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * w + x] = up[size_t(h - 1 - y) * w + x] & 0xFFFFFF;
    after_window();
    return true;
}

HRESULT GlDevice::GetBackBuffer(uint32_t swap_chain, uint32_t index, D3DBACKBUFFER_TYPE,
                                IDirect3DSurface9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // There is one surface whatever the count says, so every index below BackBufferCount returns
    // the same one.
    if (swap_chain != 0 || index >= pp_.BackBufferCount || !back_buffer_)
        return D3DERR_INVALIDCALL;
    *out = back_buffer_;
    back_buffer_->AddRef();
    return D3D_OK;
}

HRESULT GlDevice::SetCursorProperties(uint32_t hot_x, uint32_t hot_y, IDirect3DSurface9* image)
{
    auto* s = static_cast<GlSurface*>(image);
    // SDL builds the cursor from memory, so the image must have a CPU copy, and the hot spot has
    // to lie inside it.
    if (!s || s->desc.Format != D3DFMT_A8R8G8B8 || !s->cpu || hot_x >= s->desc.Width ||
        hot_y >= s->desc.Height)
        return D3DERR_INVALIDCALL;
    // The image becomes the window's cursor (A8R8G8B8 is SDL's ARGB8888).
    SDL_Surface* img = SDL_CreateRGBSurfaceWithFormatFrom(
        s->cpu->bytes.data(), int(s->desc.Width), int(s->desc.Height), 32,
        int(d3d9_format_pitch(s->desc.Format, s->desc.Width)), SDL_PIXELFORMAT_ARGB8888);
    // From here on SDL failures are not reported: the previous cursor stays and the call succeeds.
    if (!img)
        return D3D_OK;
    SDL_Cursor* c = SDL_CreateColorCursor(img, int(hot_x), int(hot_y));
    // img only wraps the surface's bytes, so freeing it leaves them alone, and the cursor has its
    // own copy of the picture by now.
    SDL_FreeSurface(img);
    if (c) {
        // The new cursor becomes active before the old one is freed, so the active cursor is not
        // the one being freed.
        SDL_SetCursor(c);
        if (cursor_)
            SDL_FreeCursor(static_cast<SDL_Cursor*>(cursor_));
        cursor_ = c;
    }
    return D3D_OK;
}

// The window's cursor is the system pointer. In full screen the game moves
// its position by the mouse's moves, so the pointer is put there, onto the
// back buffer as the window shows it, for the cursor to stand where the
// game's clicks land. A window's cursor follows the mouse by itself.
void GlDevice::SetCursorPosition(int32_t x, int32_t y, uint32_t)
{
    // The focus test keeps the pointer from being pulled away while the user works in another
    // window. The zero checks protect the divisions below.
    if (pp_.Windowed || !window_ || SDL_GetKeyboardFocus() != window_ || pp_.BackBufferWidth == 0 ||
        pp_.BackBufferHeight == 0)
        return;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // The same fit as in draw_window, but in window units, which SDL's mouse calls use. With a 640
    // by 480 back buffer in a 1920 by 1080 window s is 2.25, and (320, 240) becomes 240 + 720 =
    // 960 and 0 + 540 = 540, the middle of the window.
    const double s = std::min(double(ww) / pp_.BackBufferWidth, double(wh) / pp_.BackBufferHeight);
    const int px = int((ww - pp_.BackBufferWidth * s) / 2 + x * s);
    const int py = int((wh - pp_.BackBufferHeight * s) / 2 + y * s);
    int cx = 0, cy = 0;
    SDL_GetMouseState(&cx, &cy);
    // A warp makes SDL report mouse motion, so none is sent when the pointer already stands there.
    if (cx != px || cy != py)
        SDL_WarpMouseInWindow(window_, px, py);
}

void GlDevice::on_show_cursor(bool show)
{
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

// ---------------------------------------------------------------------------
// Resources

HRESULT GlDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage,
                                D3DFORMAT fmt, D3DPOOL pool, IDirect3DTexture9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    const GlFormat* g = gl_format(fmt);
    if (shared || !g || width == 0 || height == 0 || width > caps_.MaxTextureWidth ||
        height > caps_.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    // Surfaces the GPU writes to live in the default pool only.
    const bool target = usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL);
    if (target && pool != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    // Depth usage and a depth format must come together; either one without the other is refused.
    if (((usage & D3DUSAGE_DEPTHSTENCIL) != 0) != g->depth)
        return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && !g->renderable)
        return D3DERR_NOTAVAILABLE;
    auto* t = new GlTexture(this);
    // Counted before build runs, so the texture goes away under the same conditions whether it is
    // released below or later by the caller.
    AddRef();
    if (!t->build(this, static_cast<IDirect3DTexture9*>(t), false, width, height, levels, usage,
                  fmt, pool)) {
        t->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = t;
    return D3D_OK;
}

HRESULT GlDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, D3DFORMAT fmt,
                                    D3DPOOL pool, IDirect3DCubeTexture9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    const GlFormat* g = gl_format(fmt);
    // Cube maps take no depth formats here, by format or by usage. The single edge length serves
    // as both width and height.
    if (shared || !g || g->depth || edge == 0 || edge > caps_.MaxTextureWidth ||
        (usage & D3DUSAGE_DEPTHSTENCIL))
        return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && (pool != D3DPOOL_DEFAULT || !g->renderable))
        return D3DERR_INVALIDCALL;
    auto* t = new GlCubeTexture(this);
    AddRef();
    if (!t->build(this, static_cast<IDirect3DCubeTexture9*>(t), true, edge, edge, levels, usage,
                  fmt, pool)) {
        t->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = t;
    return D3D_OK;
}

HRESULT GlDevice::CreateVertexBuffer(uint32_t length, uint32_t usage, uint32_t fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (shared || length == 0)
        return D3DERR_INVALIDCALL;
    // build makes a GL buffer, so the context has to be current first.
    make_current();
    auto* vb =
        new GlVertexBuffer(this, D3DVERTEXBUFFER_DESC{D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER,
                                                      usage, pool, length, fvf});
    AddRef();
    if (!vb->build(length)) {
        vb->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = vb;
    return D3D_OK;
}

HRESULT GlDevice::CreateIndexBuffer(uint32_t length, uint32_t usage, D3DFORMAT fmt, D3DPOOL pool,
                                    IDirect3DIndexBuffer9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // Only 16-bit and 32-bit indices exist, and an empty buffer is refused.
    if (shared || length == 0 || (fmt != D3DFMT_INDEX16 && fmt != D3DFMT_INDEX32))
        return D3DERR_INVALIDCALL;
    make_current();
    auto* ib = new GlIndexBuffer(
        this, D3DINDEXBUFFER_DESC{fmt, D3DRTYPE_INDEXBUFFER, usage, pool, length});
    AddRef();
    if (!ib->build(length)) {
        ib->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = ib;
    return D3D_OK;
}

HRESULT GlDevice::CreateRenderTarget(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                     D3DMULTISAMPLE_TYPE ms, uint32_t, bool,
                                     IDirect3DSurface9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    const GlFormat* g = gl_format(fmt);
    if (shared || !g || !g->renderable || g->depth || width == 0 || height == 0 ||
        width > caps_.MaxTextureWidth || height > caps_.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    // A different code from the argument errors above, so a caller can tell that the request was
    // valid but multisampling is not offered.
    if (ms != D3DMULTISAMPLE_NONE)
        return D3DERR_NOTAVAILABLE;
    auto* s =
        new GlSurface(this, nullptr, GlSurface::colour_target,
                      D3DSURFACE_DESC{fmt, D3DRTYPE_SURFACE, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT,
                                      D3DMULTISAMPLE_NONE, 0, width, height});
    if (!s->create_storage()) {
        s->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = s;
    return D3D_OK;
}

HRESULT GlDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                            D3DMULTISAMPLE_TYPE ms, uint32_t, bool,
                                            IDirect3DSurface9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    const GlFormat* g = gl_format(fmt);
    if (shared || !g || !g->depth || width == 0 || height == 0 || width > caps_.MaxTextureWidth ||
        height > caps_.MaxTextureHeight)
        return D3DERR_INVALIDCALL;
    if (ms != D3DMULTISAMPLE_NONE)
        return D3DERR_NOTAVAILABLE;
    auto* s =
        new GlSurface(this, nullptr, GlSurface::depth_target,
                      D3DSURFACE_DESC{fmt, D3DRTYPE_SURFACE, D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT,
                                      D3DMULTISAMPLE_NONE, 0, width, height});
    if (!s->create_storage()) {
        s->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *out = s;
    return D3D_OK;
}

HRESULT GlDevice::CreateOffscreenPlainSurface(uint32_t width, uint32_t height, D3DFORMAT fmt,
                                              D3DPOOL pool, IDirect3DSurface9** out, void* shared)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    // gl_format is not asked here: any format whose level size is known will do, because the
    // surface lives in memory. Copies that need GL check the format for themselves, as
    // readable_texture does.
    if (shared || width == 0 || height == 0 || width > caps_.MaxTextureWidth ||
        height > caps_.MaxTextureHeight || pool == D3DPOOL_MANAGED ||
        d3d9_format_level_size(fmt, width, height) == 0)
        return D3DERR_INVALIDCALL;
    auto* s = new GlSurface(
        this, nullptr, GlSurface::plain,
        D3DSURFACE_DESC{fmt, D3DRTYPE_SURFACE, 0, pool, D3DMULTISAMPLE_NONE, 0, width, height});
    s->create_storage();
    *out = s;
    return D3D_OK;
}

HRESULT GlDevice::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                          IDirect3DVertexDeclaration9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (!elements)
        return D3DERR_INVALIDCALL;
    uint32_t n = 0;
    // Counts the elements before the end marker, whose Stream is 0xFF. The bound ends the scan of
    // a list without a marker after MAXD3DDECLLENGTH + 1 elements. The marker is passed on too:
    // three elements give n = 3 and a count of 4.
    while (n <= MAXD3DDECLLENGTH && elements[n].Stream != 0xFF)
        ++n;
    if (n > MAXD3DDECLLENGTH)
        return D3DERR_INVALIDCALL;
    *out = new GlVertexDeclaration(this, elements, n + 1);
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Copies

bool GlDevice::attach(GLuint fbo, GLenum point, GlSurface* s)
{
    // The copy framebuffers are reused for colour and depth surfaces, so whatever the last copy
    // attached is taken off first. A leftover of another kind or size could make the framebuffer
    // incomplete or be copied along. With a null surface this detaching is all that happens.
    gl.BindFramebuffer(point, fbo);
    gl.FramebufferTexture2D(point, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbuffer(point, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (!s)
        return true;
    const GlFormat* g = gl_format(s->desc.Format);
    if (!g)
        return false;
    const GLenum at = !g->depth                     ? GL_COLOR_ATTACHMENT0
                      : has_stencil(s->desc.Format) ? GL_DEPTH_STENCIL_ATTACHMENT
                                                    : GL_DEPTH_ATTACHMENT;
    if (s->rb)
        gl.FramebufferRenderbuffer(point, at, GL_RENDERBUFFER, s->rb);
    else if (s->tex)
        gl.FramebufferTexture2D(point, at, s->tex_target, s->tex, GLint(s->level));
    else
        return false;
    // GL decides whether it can use this combination. On false the caller must not copy, and the
    // framebuffer stays bound.
    return gl.CheckFramebufferStatus(point) == GL_FRAMEBUFFER_COMPLETE;
}

GLuint GlDevice::readable_texture(GlSurface* s, GLuint& temp)
{
    // Returns the surface's own texture when it has one, with temp at 0. Otherwise it uploads the
    // CPU copy into a new texture, which is also put in temp and which the caller must delete. A
    // result of 0 means there is nothing to read, and then temp is 0 as well.
    temp = 0;
    if (s->tex)
        return s->tex;
    const GlFormat* g = gl_format(s->desc.Format);
    if (!s->cpu || !g || g->depth)
        return 0;
    // Memory-only surfaces go through a texture of their own for the copy.
    gl.GenTextures(1, &temp);
    gl.BindTexture(GL_TEXTURE_2D, temp);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Rows are taken as packed without padding. With GL's default alignment of 4, a row of three
    // 16-bit texels would be read as 8 bytes and not 6, and the image would skew.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (g->compressed) {
        gl.CompressedTexImage2D(GL_TEXTURE_2D, 0, g->internal, GLsizei(s->desc.Width),
                                GLsizei(s->desc.Height), 0, GLsizei(s->cpu->bytes.size()),
                                s->cpu->bytes.data());
    } else if (g->alpha_only) {
        // A8 lives in GL as RGBA with colour 0, so each byte is widened to four: 0x80 becomes 0,
        // 0, 0, 0x80.
        std::vector<uint8_t> rgba(s->cpu->bytes.size() * 4, 0);
        for (size_t i = 0; i < s->cpu->bytes.size(); ++i)
            rgba[i * 4 + 3] = s->cpu->bytes[i];
        gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(g->internal), GLsizei(s->desc.Width),
                      GLsizei(s->desc.Height), 0, g->format, g->type, rgba.data());
    } else {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GLint(g->internal), GLsizei(s->desc.Width),
                      GLsizei(s->desc.Height), 0, g->format, g->type, s->cpu->bytes.data());
    }
    return temp;
}

HRESULT GlDevice::GetRenderTargetData(IDirect3DSurface9* render_target, IDirect3DSurface9* dst)
{
    auto* src = static_cast<GlSurface*>(render_target);
    auto* d = static_cast<GlSurface*>(dst);
    // The call neither scales nor converts, so size and format must match exactly. The source
    // needs a texture to read from and the destination a CPU copy to fill.
    if (!src || !d || !d->cpu || !src->tex || src->desc.Width != d->desc.Width ||
        src->desc.Height != d->desc.Height || src->desc.Format != d->desc.Format)
        return D3DERR_INVALIDCALL;
    const GlFormat* g = gl_format(src->desc.Format);
    if (!g || g->compressed || g->depth)
        return D3DERR_INVALIDCALL;
    make_current();
    if (!attach(read_fbo_, GL_READ_FRAMEBUFFER, src))
        return D3DERR_INVALIDCALL;
    gl.ReadBuffer(GL_COLOR_ATTACHMENT0);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const GLsizei w = GLsizei(src->desc.Width), h = GLsizei(src->desc.Height);
    // The reverse of the widening in readable_texture: four bytes per texel are read and only the
    // alpha is kept.
    if (g->alpha_only) {
        std::vector<uint8_t> rgba(size_t(w) * h * 4);
        gl.ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        for (size_t i = 0, n = size_t(w) * h; i < n; ++i)
            d->cpu->bytes[i] = rgba[i * 4 + 3];
    } else {
        // Written straight into the CPU copy without turning the rows over, since offscreen
        // surfaces are stored top-down.
        gl.ReadPixels(0, 0, w, h, g->format, g->type, d->cpu->bytes.data());
    }
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    fbo_dirty_ = true;
    return D3D_OK;
}

HRESULT GlDevice::StretchRect(IDirect3DSurface9* src_s, const RECT* src_rect,
                              IDirect3DSurface9* dst_s, const RECT* dst_rect,
                              D3DTEXTUREFILTERTYPE filter)
{
    auto* src = static_cast<GlSurface*>(src_s);
    auto* dst = static_cast<GlSurface*>(dst_s);
    // The destination must have GL storage, while a source that lives only in memory is staged
    // below. Copying a surface onto itself is refused.
    if (!src || !dst || src == dst || dst->desc.Pool != D3DPOOL_DEFAULT || (!dst->tex && !dst->rb))
        return D3DERR_INVALIDCALL;
    const GlFormat* sg = gl_format(src->desc.Format);
    const GlFormat* dg = gl_format(dst->desc.Format);
    if (!sg || !dg || sg->depth != dg->depth || dg->compressed)
        return D3DERR_INVALIDCALL;
    // A rectangle must lie fully on the surface and have a positive size, so empty and mirrored
    // ones are refused and not clipped.
    auto inside = [](const RECT& r, const D3DSURFACE_DESC& d) {
        return r.left >= 0 && r.top >= 0 && r.right <= int32_t(d.Width) &&
               r.bottom <= int32_t(d.Height) && r.left < r.right && r.top < r.bottom;
    };
    const RECT sr =
        src_rect ? *src_rect : RECT{0, 0, int32_t(src->desc.Width), int32_t(src->desc.Height)};
    const RECT dr =
        dst_rect ? *dst_rect : RECT{0, 0, int32_t(dst->desc.Width), int32_t(dst->desc.Height)};
    if (!inside(sr, src->desc) || !inside(dr, dst->desc))
        return D3DERR_INVALIDCALL;
    make_current();
    GLuint temp = 0;
    GlSurface* read = src;
    // A temporary surface with the source's description, so attach can treat a memory-only source
    // like any other. It is used only when the source has neither a texture nor a renderbuffer.
    GlSurface staged(this, this, GlSurface::colour_target, src->desc);
    if (!src->tex && !src->rb) {
        staged.tex = readable_texture(src, temp);
        staged.tex_target = GL_TEXTURE_2D;
        if (!staged.tex)
            return D3DERR_INVALIDCALL;
        read = &staged;
    }
    HRESULT hr = D3D_OK;
    if (attach(read_fbo_, GL_READ_FRAMEBUFFER, read) &&
        attach(draw_fbo_, GL_DRAW_FRAMEBUFFER, dst)) {
        // The scissor test also cuts blits, and the last draw or clear may have left it on.
        gl.Disable(GL_SCISSOR_TEST);
        const bool scaled =
            sr.right - sr.left != dr.right - dr.left || sr.bottom - sr.top != dr.bottom - dr.top;
        // Stencil is copied only if both formats have it; a blit from D24S8 to a format without
        // stencil moves depth alone.
        const GLbitfield mask =
            sg->depth ? (has_stencil(src->desc.Format) && has_stencil(dst->desc.Format)
                             ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                             : GL_DEPTH_BUFFER_BIT)
                      : GL_COLOR_BUFFER_BIT;
        // Depth is copied one to one or not at all. For colour, linear filtering is used only when
        // the sizes differ, since at equal size it would give the same texels.
        if (sg->depth && scaled)
            hr = D3DERR_INVALIDCALL;
        else
            gl.BlitFramebuffer(
                sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom, mask,
                filter == D3DTEXF_LINEAR && scaled && !sg->depth ? GL_LINEAR : GL_NEAREST);
    } else {
        hr = D3DERR_INVALIDCALL;
    }
    // The staged surface owns no storage of its own.
    staged.tex = 0;
    if (temp)
        gl.DeleteTextures(1, &temp);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    fbo_dirty_ = true;
    invalidate_gl_state();
    return hr;
}

HRESULT GlDevice::ColorFill(IDirect3DSurface9* surface, const RECT* rect, D3DCOLOR color)
{
    auto* s = static_cast<GlSurface*>(surface);
    if (!s || s->locked)
        return D3DERR_INVALIDCALL;
    const RECT r = rect ? *rect : RECT{0, 0, int32_t(s->desc.Width), int32_t(s->desc.Height)};
    if (r.left < 0 || r.top < 0 || r.right > int32_t(s->desc.Width) ||
        r.bottom > int32_t(s->desc.Height) || r.left >= r.right || r.top >= r.bottom)
        return D3DERR_INVALIDCALL;
    const D3DFORMAT fmt = s->desc.Format;
    const GlFormat* g = gl_format(fmt);
    if (!d3d9_pixel_convertible(fmt)) {
        // Formats without a texel conversion (floating point and the like)
        // are cleared by GL.
        if (!s->tex || !g || g->depth || g->compressed)
            return D3DERR_INVALIDCALL;
        make_current();
        if (!attach(draw_fbo_, GL_DRAW_FRAMEBUFFER, s))
            return D3DERR_INVALIDCALL;
        // A GL clear ignores the viewport but obeys the scissor rectangle and the colour mask, so
        // the first confines the fill and the second has to be open.
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                      (color & 0xFF) / 255.0f, (color >> 24) / 255.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT);
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        fbo_dirty_ = true;
        invalidate_gl_state();
        return D3D_OK;
    }
    // The texels are converted here as on the null device, so both back ends
    // hold the same bits, in formats GL cannot render to as well.
    const uint32_t bytes = d3d9_texel_bytes(fmt);
    // Where a CPU copy exists it is filled first, and for a texture level the whole level is then
    // sent on, which keeps both copies alike. Texel (x, y) starts at y * pitch + x * bytes.
    if (s->cpu) {
        const uint32_t pitch = d3d9_format_pitch(fmt, s->desc.Width);
        for (int32_t y = r.top; y < r.bottom; ++y)
            for (int32_t x = r.left; x < r.right; ++x)
                d3d9_write_argb(fmt, s->cpu->bytes.data() + size_t(y) * pitch + size_t(x) * bytes,
                                color);
        if (s->container)
            s->container->upload(s->face, s->level);
        return D3D_OK;
    }
    if (!s->tex || !g)
        return D3DERR_INVALIDCALL;
    const size_t count = size_t(r.right - r.left) * size_t(r.bottom - r.top);
    // The block holds just the rectangle, row after row without padding, which is why the upload
    // below uses an alignment of 1. An alpha-only format needs four bytes per texel in GL.
    std::vector<uint8_t> texels(count * (g->alpha_only ? 4 : bytes), 0);
    for (size_t i = 0; i < count; ++i) {
        if (g->alpha_only)
            texels[i * 4 + 3] = uint8_t(color >> 24);
        else
            d3d9_write_argb(fmt, &texels[i * bytes], color);
    }
    make_current();
    // A cube map is bound through its own target, whereas the upload call names the single face
    // held in tex_target.
    gl.BindTexture(s->container ? s->container->target : GLenum(GL_TEXTURE_2D), s->tex);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexSubImage2D(s->tex_target, GLint(s->level), r.left, r.top, r.right - r.left,
                     r.bottom - r.top, g->format, g->type, texels.data());
    // The bind above replaced the texture on whichever unit was active, so the remembered bindings
    // no longer hold.
    invalidate_gl_state();
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Targets and frame

HRESULT GlDevice::SetRenderTarget(uint32_t index, IDirect3DSurface9* surface)
{
    auto* s = static_cast<GlSurface*>(surface);
    // Clearing a slot the device does not have succeeds, since nothing is bound there; only
    // setting a surface in it is an error. Slot 0 itself cannot be emptied.
    if (index >= caps_.NumSimultaneousRTs)
        return surface ? D3DERR_INVALIDCALL : D3D_OK;
    if (!s || !s->tex || !(s->desc.Usage & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;
    target_ = s;
    fbo_dirty_ = true;
    reset_viewport_to_target();
    return D3D_OK;
}

HRESULT GlDevice::GetRenderTarget(uint32_t index, IDirect3DSurface9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    if (index >= caps_.NumSimultaneousRTs || !target_)
        return index == 0 ? D3DERR_NOTFOUND : D3DERR_INVALIDCALL;
    *out = target_;
    target_->AddRef();
    return D3D_OK;
}

HRESULT GlDevice::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    auto* s = static_cast<GlSurface*>(surface);
    if (s && !(s->desc.Usage & D3DUSAGE_DEPTHSTENCIL))
        return D3DERR_INVALIDCALL;
    depth_ = s;
    fbo_dirty_ = true;
    return D3D_OK;
}

HRESULT GlDevice::GetDepthStencilSurface(IDirect3DSurface9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = depth_;
    if (!depth_)
        return D3DERR_NOTFOUND;
    depth_->AddRef();
    return D3D_OK;
}

bool GlDevice::target_drawn() const
{
    // Only back buffer drawing can be left out. Other targets may be sampled or read back later,
    // so drawing into them always takes place.
    return target_ != back_buffer_ || back_buffer_drawn;
}

void GlDevice::bind_target_framebuffer()
{
    if (!fbo_dirty_) // copies and presents mark it dirty when they bind another
        return;
    // Old attachments are dropped before the new ones go on, so a depth surface that was unset
    // does not linger.
    gl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (target_ && target_->tex)
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target_->tex_target,
                                target_->tex, GLint(target_->level));
    if (depth_) {
        const GLenum at =
            has_stencil(depth_->desc.Format) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        if (depth_->rb)
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, at, GL_RENDERBUFFER, depth_->rb);
        else if (depth_->tex)
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, at, depth_->tex_target, depth_->tex,
                                    GLint(depth_->level));
    }
    // With no colour target GL must be told not to expect a colour output.
    gl.DrawBuffer(target_ ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    fbo_dirty_ = false;
    // The new target may have another size, so the viewport has to be sent again even if its
    // numbers are the same.
    sent_viewport_known_ = false;
}

HRESULT GlDevice::Clear(uint32_t count, const D3DRECT* rects, uint32_t flags, D3DCOLOR color,
                        float z, uint32_t stencil)
{
    // All checks come before any GL change: asking for depth or stencil without such a buffer
    // fails the whole call, colour included.
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth_)
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_STENCIL) && !has_stencil(depth_->desc.Format))
        return D3DERR_INVALIDCALL;
    if (count && !rects)
        return D3DERR_INVALIDCALL;
    make_current();
    bind_target_framebuffer();
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        // GL applies the colour, depth and stencil write masks to clears, which Direct3D does not,
        // so each mask is opened before its buffer is cleared.
        gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        gl.ClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                      (color & 0xFF) / 255.0f, (color >> 24) / 255.0f);
    }
    if (flags & D3DCLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        gl.DepthMask(GL_TRUE);
        gl.ClearDepthf(std::clamp(z, 0.0f, 1.0f));
    }
    if (flags & D3DCLEAR_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        gl.StencilMask(0xFFFFFFFF);
        gl.ClearStencil(GLint(stencil));
    }
    // Placed ahead of the early return because the masks have already been changed by then.
    invalidate_gl_state();
    if (!mask || !target_drawn())
        return D3D_OK;
    // The viewport bounds every clear; rectangles cut it further.
    const RECT vp{int32_t(viewport_.X), int32_t(viewport_.Y),
                  int32_t(viewport_.X + viewport_.Width), int32_t(viewport_.Y + viewport_.Height)};
    gl.Enable(GL_SCISSOR_TEST);
    // Cuts a rectangle to the viewport. With a viewport from 100 to 300 on both axes, a rectangle
    // from 0 to 150 clears only 100 to 150. If nothing is left it is skipped, since a negative
    // width or height is an error for GL.
    auto clear_rect = [&](RECT r) {
        r.left = std::max(r.left, vp.left);
        r.top = std::max(r.top, vp.top);
        r.right = std::min(r.right, vp.right);
        r.bottom = std::min(r.bottom, vp.bottom);
        if (r.left >= r.right || r.top >= r.bottom)
            return;
        gl.Scissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
        gl.Clear(mask);
    };
    if (count == 0)
        clear_rect(vp);
    for (uint32_t i = 0; i < count; ++i)
        clear_rect(RECT{rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2});
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Fixed-function state

bool GlDevice::viewport_fits(const D3DVIEWPORT9& vp) const
{
    if (vp.Width == 0 || vp.Height == 0)
        return false;
    // The sums are 64-bit so they cannot wrap: X = 0xFFFFFFFF with a width of 2 would come to 1 in
    // 32 bits and pass.
    return !target_ || (uint64_t(vp.X) + vp.Width <= target_->desc.Width &&
                        uint64_t(vp.Y) + vp.Height <= target_->desc.Height);
}

void GlDevice::on_transform(D3DTRANSFORMSTATETYPE state)
{
    if (state >= D3DTS_TEXTURE0 && state <= D3DTS_TEXTURE7) {
        ++revision_[ug_texture];
        return;
    }
    // The view matrix counts as an input to the lights group as well, so that step must not
    // replace the transform one below.
    if (state == D3DTS_VIEW)
        ++revision_[ug_lights];
    ++revision_[ug_transform];
}

void GlDevice::on_viewport()
{
    ++revision_[ug_transform];
    ++revision_[ug_fog];
}

void GlDevice::on_material()
{
    ++revision_[ug_lights];
}

void GlDevice::on_light(uint32_t index)
{
    // A light that is off has no effect on drawing, so editing it costs nothing; on_light_enable
    // marks the change once it is switched on.
    if (lights_.at(index).enabled) {
        key_dirty_ = true;
        ++revision_[ug_lights];
    }
}

void GlDevice::on_light_enable(uint32_t index, bool previous)
{
    // Switching a light to the state it already has leaves the key alone and saves a rebuild.
    if (lights_.at(index).enabled != previous) {
        key_dirty_ = true;
        ++revision_[ug_lights];
    }
}

void GlDevice::on_clip_plane(uint32_t)
{
    ++revision_[ug_transform];
}

void GlDevice::on_render_state(D3DRENDERSTATETYPE state, uint32_t previous)
{
    if (rs_[state] == previous)
        return;
    // Sorts a state by what it affects. The first group has a part in choosing the program, so the
    // key must be built again; the next groups only change uniform values and step the counter of
    // their group. States in neither, such as blending, are left for the draw to compare. A state
    // that starts to influence the program or a uniform must be added here, or draws keep using
    // the old one.
    switch (state) {
    case D3DRS_LIGHTING:
    case D3DRS_SPECULARENABLE:
    case D3DRS_LOCALVIEWER:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_COLORVERTEX:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE:
    case D3DRS_FOGENABLE:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_RANGEFOGENABLE:
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_CLIPPLANEENABLE:
    case D3DRS_SHADEMODE:
    case D3DRS_POINTSPRITEENABLE:
    case D3DRS_POINTSCALEENABLE:
        key_dirty_ = true;
        break;
    case D3DRS_AMBIENT:
        ++revision_[ug_lights];
        break;
    case D3DRS_TEXTUREFACTOR:
        ++revision_[ug_texture];
        break;
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY:
    case D3DRS_ALPHAREF:
    case D3DRS_POINTSIZE:
    case D3DRS_POINTSIZE_MIN:
    case D3DRS_POINTSIZE_MAX:
    case D3DRS_POINTSCALE_A:
    case D3DRS_POINTSCALE_B:
    case D3DRS_POINTSCALE_C:
        ++revision_[ug_fog];
        break;
    default:
        break;
    }
}

void GlDevice::on_stage_state(uint32_t stage, D3DTEXTURESTAGESTATETYPE type, uint32_t previous)
{
    if (tss_[stage][type] == previous)
        return;
    // The default runs the other way from on_render_state: only types known to be plain values
    // avoid the key, so an unlisted type costs a rebuild and does not go unnoticed.
    switch (type) {
    case D3DTSS_BUMPENVMAT00:
    case D3DTSS_BUMPENVMAT01:
    case D3DTSS_BUMPENVMAT10:
    case D3DTSS_BUMPENVMAT11:
    case D3DTSS_BUMPENVLSCALE:
    case D3DTSS_BUMPENVLOFFSET:
    case D3DTSS_CONSTANT:
        ++revision_[ug_texture];
        break;
    default:
        key_dirty_ = true;
        break;
    }
}

void GlDevice::on_sampler_state(uint32_t sampler, D3DSAMPLERSTATETYPE)
{
    // Samplers past the texture stages have no dirty flag, so the check also guards the array
    // bound.
    if (sampler < d3d9_max_texture_stages)
        sampler_dirty_[sampler] = true;
}

HRESULT GlDevice::SetTexture(uint32_t stage, IDirect3DBaseTexture9* texture)
{
    if (stage >= d3d9_max_samplers)
        return D3DERR_INVALIDCALL;
    // Identity is judged by the pointer alone. This relies on forget clearing the slot of a dying
    // texture: a new one allocated at the same address would otherwise look unchanged.
    if (textures_[stage] != texture) {
        textures_[stage] = texture;
        key_dirty_ = true;
        // Anisotropy is sent only for textures with more than one level, so going from a one-level
        // texture to one with a chain, or back, needs the sampler sent again even though no
        // sampler state changed.
        const bool chain = texture && texture->GetLevelCount() > 1;
        if (stage < d3d9_max_texture_stages && chain != level_chain_[stage]) {
            level_chain_[stage] = chain;
            sampler_dirty_[stage] = true;
        }
    }
    return D3D_OK;
}

HRESULT GlDevice::GetTexture(uint32_t stage, IDirect3DBaseTexture9** out)
{
    if (!out || stage >= d3d9_max_samplers)
        return D3DERR_INVALIDCALL;
    *out = textures_[stage];
    if (*out)
        (*out)->AddRef();
    return D3D_OK;
}

HRESULT GlDevice::SetFVF(uint32_t fvf)
{
    if (fvf != 0 && d3d9_fvf_stride(fvf) == 0)
        return D3DERR_INVALIDCALL;
    // A vertex format and a declaration replace each other. Setting the current FVF again still
    // counts as a change if a declaration was bound in between.
    if (fvf_ != fvf || decl_) {
        fvf_ = fvf;
        decl_ = nullptr;
        layout_dirty_ = true;
    }
    return D3D_OK;
}

HRESULT GlDevice::SetVertexDeclaration(IDirect3DVertexDeclaration9* decl)
{
    auto* d = static_cast<GlVertexDeclaration*>(decl);
    // Passing null while no declaration is bound changes nothing, so an FVF in use stays in force.
    if (d != decl_) {
        decl_ = d;
        fvf_ = 0;
        layout_dirty_ = true;
    }
    return D3D_OK;
}

HRESULT GlDevice::GetVertexDeclaration(IDirect3DVertexDeclaration9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = decl_;
    if (decl_)
        decl_->AddRef();
    return D3D_OK;
}

HRESULT GlDevice::SetStreamSource(uint32_t stream, IDirect3DVertexBuffer9* vb, uint32_t offset,
                                  uint32_t stride)
{
    if (stream >= caps_.MaxStreams)
        return D3DERR_INVALIDCALL;
    // No dirty flag is raised: bound_vb_, bound_offset_ and bound_stride_ record what GL was
    // given, against which a draw can compare these values.
    stream_ = static_cast<GlVertexBuffer*>(vb);
    stream_offset_ = offset;
    stream_stride_ = stride;
    return D3D_OK;
}

HRESULT GlDevice::GetStreamSource(uint32_t stream, IDirect3DVertexBuffer9** out, uint32_t* offset,
                                  uint32_t* stride)
{
    if (!out || !offset || !stride || stream >= caps_.MaxStreams)
        return D3DERR_INVALIDCALL;
    *out = stream_;
    if (stream_)
        stream_->AddRef();
    *offset = stream_offset_;
    *stride = stream_stride_;
    return D3D_OK;
}

HRESULT GlDevice::SetIndices(IDirect3DIndexBuffer9* ib)
{
    indices_ = static_cast<GlIndexBuffer*>(ib);
    return D3D_OK;
}

HRESULT GlDevice::GetIndices(IDirect3DIndexBuffer9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = indices_;
    if (indices_)
        indices_->AddRef();
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Resources going away

void GlDevice::forget(GlSurface* s)
{
    if (target_ == s) {
        // The back buffer steps in for a target that goes away, so rendering keeps somewhere to
        // go. Only when the back buffer itself goes is there no target.
        target_ = s == back_buffer_ ? nullptr : back_buffer_;
        fbo_dirty_ = true;
    }
    if (depth_ == s) {
        depth_ = nullptr;
        fbo_dirty_ = true;
    }
}

void GlDevice::forget(IDirect3DBaseTexture9* t)
{
    // The same texture may be bound to several stages, so the loop does not stop at the first
    // match.
    for (auto& bound : textures_) {
        if (bound == t) {
            bound = nullptr;
            key_dirty_ = true;
        }
    }
    // GL may give a deleted texture's name to the next one created. A remembered name would then
    // match and the bind would be skipped, so all of them are forgotten.
    for (GLuint& b : bound_tex_)
        b = ~0u;
}

void GlDevice::forget(GlVertexBuffer* vb)
{
    if (stream_ == vb)
        stream_ = nullptr;
    // Cleared even if this buffer is not the current stream: GL may still have it bound from an
    // earlier draw, and its name can be reused.
    bound_vb_ = 0;
    bound_offset_ = ~0u;
}

void GlDevice::forget(GlIndexBuffer* ib)
{
    if (indices_ == ib)
        indices_ = nullptr;
}

void GlDevice::forget(GlVertexDeclaration* d)
{
    if (decl_ == d) {
        decl_ = nullptr;
        layout_dirty_ = true;
    }
}

} // namespace d3d9gl
