// Vertex and pixel shaders of the gl back end: objects that keep their
// validated tokens, the Set/Get calls, and the constant registers.
#include "d3d9/gl/DeviceGl.h"

#include <cstring>

namespace d3d9gl {

namespace {

// Answers for IID_IUnknown alone, adding a reference for the caller. For any other interface *out
// is set to null, so a caller that ignores the result holds no stale pointer.
template <class T> HRESULT query_shader(T* self, const IID& iid, void** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    if (iid == IID_IUnknown) {
        *out = self;
        self->AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

// Works in two steps: with null data it reports the byte size, otherwise it copies the tokens. A
// stream of 10 tokens reports 40; a later call with *size of 36 is refused with nothing copied and
// *size unchanged, while a larger buffer gets 40 bytes and has *size lowered to 40.
HRESULT hand_out_function(const GlShaderCode& code, void* data, uint32_t* size)
{
    if (!size)
        return D3DERR_INVALIDCALL;
    const uint32_t bytes = uint32_t(code.tokens.size() * 4);
    if (!data) {
        *size = bytes;
        return D3D_OK;
    }
    if (*size < bytes)
        return D3DERR_INVALIDCALL;
    std::memcpy(data, code.tokens.data(), bytes);
    *size = bytes;
    return D3D_OK;
}

// Writes count registers of width values from start; refused when any of
// them lies past the file.
template <class T>
HRESULT set_registers(T* file, uint32_t file_size, uint32_t width, uint32_t start, const T* data,
                      uint32_t count)
{
    if (!data && count)
        return D3DERR_INVALIDCALL;
    // Compares by subtraction because start + count could wrap around in 32 bits. With a file of
    // 256, start 250 and count 10, 10 exceeds the 6 registers left, so the call is refused before
    // anything is written. Start 256 with count 0 passes.
    if (start > file_size || count > file_size - start)
        return D3DERR_INVALIDCALL;
    // Null data is accepted when count is 0, and memcpy must not be given a null pointer even for
    // zero bytes.
    if (count)
        std::memcpy(file + size_t(start) * width, data, size_t(count) * width * sizeof(T));
    return D3D_OK;
}

} // namespace

GlVertexShader::GlVertexShader(GlDevice* d, GlShaderCode c) : dev(d), code(std::move(c))
{
    // This reference is held until the destructor, so dev stays valid for the whole life of the
    // shader.
    dev->AddRef();
}

GlVertexShader::~GlVertexShader()
{
    // Must come before Release: forget works on the device and reads this shader's serial, and
    // Release may drop the last reference to the device.
    dev->forget(this);
    dev->Release();
}

HRESULT GlVertexShader::QueryInterface(const IID& iid, void** out)
{
    return query_shader(this, iid, out);
}

HRESULT GlVertexShader::GetDevice(IDirect3DDevice9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = dev;
    dev->AddRef();
    return D3D_OK;
}

HRESULT GlVertexShader::GetFunction(void* data, uint32_t* size)
{
    return hand_out_function(code, data, size);
}

GlPixelShader::GlPixelShader(GlDevice* d, GlShaderCode c) : dev(d), code(std::move(c))
{
    dev->AddRef();
}

GlPixelShader::~GlPixelShader()
{
    // Same order as for the vertex shader: the device has to be alive while it drops what refers
    // to this object.
    dev->forget(this);
    dev->Release();
}

HRESULT GlPixelShader::QueryInterface(const IID& iid, void** out)
{
    return query_shader(this, iid, out);
}

HRESULT GlPixelShader::GetDevice(IDirect3DDevice9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = dev;
    dev->AddRef();
    return D3D_OK;
}

HRESULT GlPixelShader::GetFunction(void* data, uint32_t* size)
{
    return hand_out_function(code, data, size);
}

// Fills code only in stages, so after a false return its contents must not be used; both callers
// discard it. A serial is taken only once every check has passed.
bool GlDevice::make_shader(const uint32_t* function, d3d9sh::Stage stage, GlShaderCode& code)
{
    if (!function)
        return false;
    std::string error;
    if (!d3d9sh::read_shader(function, d3d9sh::max_stream_tokens, code.program, &error)) {
        std::fprintf(stderr, "d3d9 gl: shader refused: %s\n", error.c_str());
        return false;
    }
    // A valid stream of the other stage is refused too, for instance a pixel stream given to
    // CreateVertexShader.
    if (code.program.stage != stage)
        return false;
    // The translation is checked now, so that a stream the device cannot
    // run is refused at creation rather than at every draw.
    GlslStageInfo info;
    if (glsl_translate(code.program, GlslStageKey{}, info, &error).empty()) {
        std::fprintf(stderr, "d3d9 gl: shader refused: %s\n", error.c_str());
        return false;
    }
    // The tokens are copied, so the caller may free its array after creation, and GetFunction can
    // return them unchanged.
    code.tokens.assign(function, function + code.program.token_count);
    code.serial = next_shader_serial_++;
    return true;
}

HRESULT GlDevice::CreateVertexShader(const uint32_t* function, IDirect3DVertexShader9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    GlShaderCode code;
    if (!make_shader(function, d3d9sh::Stage::vertex, code))
        return D3DERR_INVALIDCALL;
    *out = new GlVertexShader(this, std::move(code));
    return D3D_OK;
}

HRESULT GlDevice::CreatePixelShader(const uint32_t* function, IDirect3DPixelShader9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = nullptr;
    GlShaderCode code;
    if (!make_shader(function, d3d9sh::Stage::pixel, code))
        return D3DERR_INVALIDCALL;
    *out = new GlPixelShader(this, std::move(code));
    return D3D_OK;
}

// The binding takes no reference. Instead the shader's destructor calls forget, which clears vs_,
// so the pointer cannot outlive the object. Null unbinds, and a shader made by another device is
// refused.
HRESULT GlDevice::SetVertexShader(IDirect3DVertexShader9* shader)
{
    auto* s = static_cast<GlVertexShader*>(shader);
    if (s && s->dev != this)
        return D3DERR_INVALIDCALL;
    // Setting the shader already bound leaves the key clean and avoids needless work at the next
    // draw.
    if (s != vs_) {
        vs_ = s;
        key_dirty_ = true;
    }
    return D3D_OK;
}

HRESULT GlDevice::GetVertexShader(IDirect3DVertexShader9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = vs_;
    // The caller receives its own reference and must release it. With nothing bound, *out is null
    // and the call still succeeds.
    if (vs_)
        vs_->AddRef();
    return D3D_OK;
}

// Follows the same rule as SetVertexShader: a bound pixel shader is not referenced, and its
// destructor unbinds it.
HRESULT GlDevice::SetPixelShader(IDirect3DPixelShader9* shader)
{
    auto* s = static_cast<GlPixelShader*>(shader);
    if (s && s->dev != this)
        return D3DERR_INVALIDCALL;
    if (s != ps_) {
        ps_ = s;
        key_dirty_ = true;
    }
    return D3D_OK;
}

HRESULT GlDevice::GetPixelShader(IDirect3DPixelShader9** out)
{
    if (!out)
        return D3DERR_INVALIDCALL;
    *out = ps_;
    if (ps_)
        ps_->AddRef();
    return D3D_OK;
}

HRESULT GlDevice::SetVertexShaderConstantF(uint32_t start, const float* data, uint32_t count)
{
    const HRESULT hr = set_registers(&vs_f_[0][0], 256, 4, start, data, count);
    // Adds 1 on success and 0 on refusal. A changed revision makes upload_shader_constants send
    // the registers again to each program that is used afterwards.
    constant_revision_ += hr == D3D_OK;
    return hr;
}

HRESULT GlDevice::SetVertexShaderConstantI(uint32_t start, const int32_t* data, uint32_t count)
{
    const HRESULT hr = set_registers(&vs_i_[0][0], 16, 4, start, data, count);
    constant_revision_ += hr == D3D_OK;
    return hr;
}

HRESULT GlDevice::SetVertexShaderConstantB(uint32_t start, const int32_t* data, uint32_t count)
{
    // Width is 1 here because a bool register is a single integer, whereas float and int registers
    // have four components.
    const HRESULT hr = set_registers(vs_b_, 16, 1, start, data, count);
    constant_revision_ += hr == D3D_OK;
    return hr;
}

HRESULT GlDevice::SetPixelShaderConstantF(uint32_t start, const float* data, uint32_t count)
{
    const HRESULT hr = set_registers(&ps_f_[0][0], 32, 4, start, data, count);
    constant_revision_ += hr == D3D_OK;
    return hr;
}

HRESULT GlDevice::SetPixelShaderConstantI(uint32_t start, const int32_t* data, uint32_t count)
{
    return set_registers(&ps_i_[0][0], 16, 4, start, data, count);
}

HRESULT GlDevice::SetPixelShaderConstantB(uint32_t start, const int32_t* data, uint32_t count)
{
    return set_registers(ps_b_, 16, 1, start, data, count);
}

// Each program remembers the revision it last received, so switching between programs resends
// nothing while the constants stay the same. The glUniform calls write to the program in use, so p
// must be the current one.
void GlDevice::upload_shader_constants(FfProgram& p)
{
    if (p.constant_revision == constant_revision_)
        return;
    p.constant_revision = constant_revision_;
    // A negative location means the linked program has no such uniform. Only the leading registers
    // the shader reads are sent: a count of 20 uploads c0 to c19.
    if (p.vs_c >= 0 && p.vs_float_count)
        gl.Uniform4fv(p.vs_c, GLsizei(p.vs_float_count), &vs_f_[0][0]);
    if (p.vs_i >= 0)
        gl.Uniform4iv(p.vs_i, 16, &vs_i_[0][0]);
    if (p.vs_b >= 0)
        gl.Uniform1iv(p.vs_b, 16, vs_b_);
    if (p.ps_c >= 0 && p.ps_float_count)
        gl.Uniform4fv(p.ps_c, GLsizei(p.ps_float_count), &ps_f_[0][0]);
}

// Called from the shader's destructor, while its code is still intact. It removes the binding, the
// current program and the cached programs that depend on this shader.
void GlDevice::forget(GlVertexShader* vs)
{
    if (vs_ == vs) {
        vs_ = nullptr;
        key_dirty_ = true;
    }
    // program_ may point at a program the cache is about to drop, so it is cleared first, even
    // when the shader itself is no longer bound.
    if (program_vs_serial_ == vs->code.serial) {
        program_ = nullptr;
        program_vs_serial_ = 0;
    }
    // GL calls act on the current context, so this device's context is selected before the cache
    // gives up its programs.
    make_current();
    shader_cache_.forget(vs->code.serial);
}

void GlDevice::forget(GlPixelShader* ps)
{
    if (ps_ == ps) {
        ps_ = nullptr;
        key_dirty_ = true;
    }
    // Tested apart from the binding, since the last program used can still be built from a pixel
    // shader that was unbound after the draw.
    if (program_ps_serial_ == ps->code.serial) {
        program_ = nullptr;
        program_ps_serial_ = 0;
    }
    make_current();
    shader_cache_.forget(ps->code.serial);
}

} // namespace d3d9gl
