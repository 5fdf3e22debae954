// A device that hands every call on to another one and writes down each call
// that sets state or draws, with its values: matrices and materials by their
// numbers, objects (buffers, textures, shaders) by the order in which the
// log first met them, so that two logs of the same draws of different but
// equal objects read the same.
#pragma once

#include "d3d9/D3D9.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Sits between the code under test and a real device: each override passes its arguments on
// unchanged and returns what the inner device answers. The overrides that record first build one
// line of text from the call's name and arguments and hand it to note(), which appends it to the
// log while recording is on. Pointers to structures and constants become hex dumps of what they
// point to, and object pointers become numbers kept in a map, so no address gets into the text.
// Logs are meant to be compared as plain strings, so changing the wording or order of an entry
// changes every comparison against stored text.
class CallRecordingDevice final : public IDirect3DDevice9
{
public:
    // Keeps the bare pointer without taking a reference, and the forwarding calls use it without a
    // check. The device passed in must be non-null and outlive this object.
    explicit CallRecordingDevice(IDirect3DDevice9* inner) : inner_(inner) {}

    // One entry per recorded call, in call order. An entry is made even when a call sets the value
    // already in force, so the log shows the calls made and not just the changes of state.
    std::vector<std::string> log;
    // Switches only the appending of entries: with false, calls still reach the inner device.
    // clear() leaves it as it is.
    bool recording = true;

    // Starts a new log; objects are numbered from the start again.
    void clear()
    {
        log.clear();
        // Goes together with emptying the log. If the numbers were kept after a first log that
        // used #1 to #3, a second run with new but equal objects would start at #4 and its text
        // would differ.
        names_.clear();
    }

    HRESULT QueryInterface(const IID& iid, void** out) override
    {
        // The request is answered by the inner device, so calls made through an interface it gives
        // out do not pass through this log.
        return inner_->QueryInterface(iid, out);
    }
    // The recorder lives on the test's stack: references are the inner device's.
    uint32_t AddRef() override { return 1; }
    // A constant that never reaches 0 and deletes nothing; pairs of AddRef and Release made on the
    // recorder leave the inner device's own count untouched.
    uint32_t Release() override { return 1; }

    // The queries from here on leave no entry, so code that reads state more or less often still
    // yields the same log.
    HRESULT TestCooperativeLevel() override { return inner_->TestCooperativeLevel(); }
    uint32_t GetAvailableTextureMem() override { return inner_->GetAvailableTextureMem(); }
    HRESULT GetDirect3D(IDirect3D9** out) override { return inner_->GetDirect3D(out); }
    HRESULT GetDeviceCaps(D3DCAPS9* caps) override { return inner_->GetDeviceCaps(caps); }
    HRESULT GetDisplayMode(uint32_t c, D3DDISPLAYMODE* m) override
    {
        return inner_->GetDisplayMode(c, m);
    }
    HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* p) override
    {
        return inner_->GetCreationParameters(p);
    }
    HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override
    {
        // Written before the call is forwarded, as in the other recorded calls, so the entry
        // stands even if the inner device then fails. The result is not part of the log.
        note("Reset");
        return inner_->Reset(pp);
    }
    HRESULT Present(const RECT* s, const RECT* d, plat::WindowHandle w, const void* r) override
    {
        note("Present");
        return inner_->Present(s, d, w, r);
    }
    HRESULT GetBackBuffer(uint32_t c, uint32_t i, D3DBACKBUFFER_TYPE t,
                          IDirect3DSurface9** out) override
    {
        return inner_->GetBackBuffer(c, i, t, out);
    }
    void SetGammaRamp(uint32_t c, uint32_t f, const D3DGAMMARAMP* r) override
    {
        note("SetGammaRamp");
        inner_->SetGammaRamp(c, f, r);
    }
    void GetGammaRamp(uint32_t c, D3DGAMMARAMP* r) override { inner_->GetGammaRamp(c, r); }
    HRESULT SetCursorProperties(uint32_t x, uint32_t y, IDirect3DSurface9* s) override
    {
        // The three cursor calls are passed on without an entry.
        return inner_->SetCursorProperties(x, y, s);
    }
    void SetCursorPosition(int32_t x, int32_t y, uint32_t f) override
    {
        inner_->SetCursorPosition(x, y, f);
    }
    bool ShowCursor(bool s) override { return inner_->ShowCursor(s); }

    HRESULT CreateTexture(uint32_t w, uint32_t h, uint32_t l, uint32_t u, D3DFORMAT f, D3DPOOL p,
                          IDirect3DTexture9** out, void* s) override
    {
        // Creation is not logged and gives the object no number. It gets one when a recorded call
        // first names it, so creating the same objects in another order does not change the log.
        // The inner device's object goes to the caller unwrapped and can be handed straight back
        // to it later.
        return inner_->CreateTexture(w, h, l, u, f, p, out, s);
    }
    HRESULT CreateCubeTexture(uint32_t e, uint32_t l, uint32_t u, D3DFORMAT f, D3DPOOL p,
                              IDirect3DCubeTexture9** out, void* s) override
    {
        return inner_->CreateCubeTexture(e, l, u, f, p, out, s);
    }
    HRESULT CreateVertexBuffer(uint32_t n, uint32_t u, uint32_t fvf, D3DPOOL p,
                               IDirect3DVertexBuffer9** out, void* s) override
    {
        return inner_->CreateVertexBuffer(n, u, fvf, p, out, s);
    }
    HRESULT CreateIndexBuffer(uint32_t n, uint32_t u, D3DFORMAT f, D3DPOOL p,
                              IDirect3DIndexBuffer9** out, void* s) override
    {
        return inner_->CreateIndexBuffer(n, u, f, p, out, s);
    }
    HRESULT CreateRenderTarget(uint32_t w, uint32_t h, D3DFORMAT f, D3DMULTISAMPLE_TYPE m,
                               uint32_t q, bool l, IDirect3DSurface9** out, void* s) override
    {
        return inner_->CreateRenderTarget(w, h, f, m, q, l, out, s);
    }
    HRESULT CreateDepthStencilSurface(uint32_t w, uint32_t h, D3DFORMAT f, D3DMULTISAMPLE_TYPE m,
                                      uint32_t q, bool d, IDirect3DSurface9** out, void* s) override
    {
        return inner_->CreateDepthStencilSurface(w, h, f, m, q, d, out, s);
    }
    HRESULT CreateOffscreenPlainSurface(uint32_t w, uint32_t h, D3DFORMAT f, D3DPOOL p,
                                        IDirect3DSurface9** out, void* s) override
    {
        return inner_->CreateOffscreenPlainSurface(w, h, f, p, out, s);
    }
    HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* e,
                                    IDirect3DVertexDeclaration9** out) override
    {
        return inner_->CreateVertexDeclaration(e, out);
    }
    HRESULT CreateVertexShader(const uint32_t* f, IDirect3DVertexShader9** out) override
    {
        return inner_->CreateVertexShader(f, out);
    }
    HRESULT CreatePixelShader(const uint32_t* f, IDirect3DPixelShader9** out) override
    {
        return inner_->CreatePixelShader(f, out);
    }

    HRESULT GetRenderTargetData(IDirect3DSurface9* rt, IDirect3DSurface9* dst) override
    {
        return inner_->GetRenderTargetData(rt, dst);
    }
    HRESULT StretchRect(IDirect3DSurface9* s, const RECT* sr, IDirect3DSurface9* d, const RECT* dr,
                        D3DTEXTUREFILTERTYPE f) override
    {
        // The entry holds the two surfaces only; copies that differ just in rectangles or filter
        // read the same.
        note("StretchRect " + name(s) + " " + name(d));
        return inner_->StretchRect(s, sr, d, dr, f);
    }
    HRESULT ColorFill(IDirect3DSurface9* s, const RECT* r, D3DCOLOR c) override
    {
        // The colour is written as one decimal number: opaque white, 0xFFFFFFFF, reads 4294967295.
        note("ColorFill " + name(s) + " " + num(c));
        return inner_->ColorFill(s, r, c);
    }

    HRESULT SetRenderTarget(uint32_t i, IDirect3DSurface9* s) override
    {
        note("SetRenderTarget " + num(i) + " " + name(s));
        return inner_->SetRenderTarget(i, s);
    }
    HRESULT GetRenderTarget(uint32_t i, IDirect3DSurface9** out) override
    {
        return inner_->GetRenderTarget(i, out);
    }
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* s) override
    {
        note("SetDepthStencilSurface " + name(s));
        return inner_->SetDepthStencilSurface(s);
    }
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** out) override
    {
        return inner_->GetDepthStencilSurface(out);
    }

    HRESULT BeginScene() override
    {
        note("BeginScene");
        return inner_->BeginScene();
    }
    HRESULT EndScene() override
    {
        note("EndScene");
        return inner_->EndScene();
    }
    HRESULT Clear(uint32_t n, const D3DRECT* r, uint32_t f, D3DCOLOR c, float z,
                  uint32_t s) override
    {
        // The depth is dumped by its bytes, since num() would cut it to a whole number: on a
        // little-endian machine 1.0f reads 0000803f. The rectangles and their count are left out.
        note("Clear " + num(f) + " " + num(c) + " " + bytes(&z, sizeof z) + " " + num(s));
        return inner_->Clear(n, r, f, c, z, s);
    }

    HRESULT SetTransform(D3DTRANSFORMSTATETYPE t, const D3DMATRIX* m) override
    {
        // A matrix of 16 floats gives 128 hex digits. The comparison is therefore exact to the
        // bit, and 0.0f and -0.0f count as different. A null pointer is logged as such and still
        // passed on.
        note("SetTransform " + num(t) + " " + (m ? bytes(m, sizeof *m) : "null"));
        return inner_->SetTransform(t, m);
    }
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE t, D3DMATRIX* m) override
    {
        return inner_->GetTransform(t, m);
    }
    HRESULT SetViewport(const D3DVIEWPORT9* v) override
    {
        note("SetViewport " + (v ? bytes(v, sizeof *v) : "null"));
        return inner_->SetViewport(v);
    }
    HRESULT GetViewport(D3DVIEWPORT9* v) override { return inner_->GetViewport(v); }
    HRESULT SetMaterial(const D3DMATERIAL9* m) override
    {
        note("SetMaterial " + (m ? bytes(m, sizeof *m) : "null"));
        return inner_->SetMaterial(m);
    }
    HRESULT GetMaterial(D3DMATERIAL9* m) override { return inner_->GetMaterial(m); }
    HRESULT SetLight(uint32_t i, const D3DLIGHT9* l) override
    {
        // The whole structure is dumped, so a difference in a field that the light's type does not
        // use also shows in the log.
        note("SetLight " + num(i) + " " + (l ? bytes(l, sizeof *l) : "null"));
        return inner_->SetLight(i, l);
    }
    HRESULT GetLight(uint32_t i, D3DLIGHT9* l) override { return inner_->GetLight(i, l); }
    HRESULT LightEnable(uint32_t i, bool e) override
    {
        // The flag becomes 1 or 0.
        note("LightEnable " + num(i) + " " + num(e));
        return inner_->LightEnable(i, e);
    }
    HRESULT GetLightEnable(uint32_t i, bool* e) override { return inner_->GetLightEnable(i, e); }
    HRESULT SetClipPlane(uint32_t i, const float* p) override
    {
        // The pointer leads to the first of the plane's four coefficients, so the size is given as
        // four floats; the size of what it points to would cover just one.
        note("SetClipPlane " + num(i) + " " + (p ? bytes(p, 4 * sizeof *p) : "null"));
        return inner_->SetClipPlane(i, p);
    }
    HRESULT GetClipPlane(uint32_t i, float* p) override { return inner_->GetClipPlane(i, p); }
    HRESULT SetRenderState(D3DRENDERSTATETYPE s, uint32_t v) override
    {
        // Direct3D takes float-valued states as their bit pattern in an integer, so 1.0f passed
        // that way reads 1065353216 here.
        note("SetRenderState " + num(s) + " " + num(v));
        return inner_->SetRenderState(s, v);
    }
    HRESULT GetRenderState(D3DRENDERSTATETYPE s, uint32_t* v) override
    {
        return inner_->GetRenderState(s, v);
    }
    HRESULT SetTextureStageState(uint32_t st, D3DTEXTURESTAGESTATETYPE t, uint32_t v) override
    {
        note("SetTextureStageState " + num(st) + " " + num(t) + " " + num(v));
        return inner_->SetTextureStageState(st, t, v);
    }
    HRESULT GetTextureStageState(uint32_t st, D3DTEXTURESTAGESTATETYPE t, uint32_t* v) override
    {
        return inner_->GetTextureStageState(st, t, v);
    }
    HRESULT SetSamplerState(uint32_t s, D3DSAMPLERSTATETYPE t, uint32_t v) override
    {
        note("SetSamplerState " + num(s) + " " + num(t) + " " + num(v));
        return inner_->SetSamplerState(s, t, v);
    }
    HRESULT GetSamplerState(uint32_t s, D3DSAMPLERSTATETYPE t, uint32_t* v) override
    {
        return inner_->GetSamplerState(s, t, v);
    }
    HRESULT SetTexture(uint32_t s, IDirect3DBaseTexture9* t) override
    {
        // Unbinding a stage with null reads "none" and uses up no number.
        note("SetTexture " + num(s) + " " + name(t));
        return inner_->SetTexture(s, t);
    }
    HRESULT GetTexture(uint32_t s, IDirect3DBaseTexture9** out) override
    {
        return inner_->GetTexture(s, out);
    }

    HRESULT SetFVF(uint32_t f) override
    {
        note("SetFVF " + num(f));
        return inner_->SetFVF(f);
    }
    HRESULT GetFVF(uint32_t* f) override { return inner_->GetFVF(f); }
    HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* d) override
    {
        note("SetVertexDeclaration " + name(d));
        return inner_->SetVertexDeclaration(d);
    }
    HRESULT GetVertexDeclaration(IDirect3DVertexDeclaration9** out) override
    {
        return inner_->GetVertexDeclaration(out);
    }
    HRESULT SetStreamSource(uint32_t s, IDirect3DVertexBuffer9* vb, uint32_t o,
                            uint32_t stride) override
    {
        // The buffer appears by number only; what is in it is not part of the log.
        note("SetStreamSource " + num(s) + " " + name(vb) + " " + num(o) + " " + num(stride));
        return inner_->SetStreamSource(s, vb, o, stride);
    }
    HRESULT GetStreamSource(uint32_t s, IDirect3DVertexBuffer9** out, uint32_t* o,
                            uint32_t* stride) override
    {
        return inner_->GetStreamSource(s, out, o, stride);
    }
    HRESULT SetIndices(IDirect3DIndexBuffer9* ib) override
    {
        note("SetIndices " + name(ib));
        return inner_->SetIndices(ib);
    }
    HRESULT GetIndices(IDirect3DIndexBuffer9** out) override { return inner_->GetIndices(out); }
    HRESULT SetVertexShader(IDirect3DVertexShader9* s) override
    {
        note("SetVertexShader " + name(s));
        return inner_->SetVertexShader(s);
    }
    HRESULT GetVertexShader(IDirect3DVertexShader9** out) override
    {
        return inner_->GetVertexShader(out);
    }
    HRESULT SetPixelShader(IDirect3DPixelShader9* s) override
    {
        note("SetPixelShader " + name(s));
        return inner_->SetPixelShader(s);
    }
    HRESULT GetPixelShader(IDirect3DPixelShader9** out) override
    {
        return inner_->GetPixelShader(out);
    }
    HRESULT SetVertexShaderConstantF(uint32_t s, const float* d, uint32_t n) override
    {
        // A float register is four values of 4 bytes, hence 16 bytes for each of the n registers.
        // The count is not written itself but follows from the dump: 32 hex digits a register, 64
        // for n = 2.
        constants("SetVertexShaderConstantF", s, d, 16 * n);
        return inner_->SetVertexShaderConstantF(s, d, n);
    }
    HRESULT SetVertexShaderConstantI(uint32_t s, const int32_t* d, uint32_t n) override
    {
        constants("SetVertexShaderConstantI", s, d, 16 * n);
        return inner_->SetVertexShaderConstantI(s, d, n);
    }
    HRESULT SetVertexShaderConstantB(uint32_t s, const int32_t* d, uint32_t n) override
    {
        // A boolean register is a single 4-byte value, unlike the four-part float and integer
        // ones, so reading 16 bytes each would run past the caller's array.
        constants("SetVertexShaderConstantB", s, d, 4 * n);
        return inner_->SetVertexShaderConstantB(s, d, n);
    }
    HRESULT SetPixelShaderConstantF(uint32_t s, const float* d, uint32_t n) override
    {
        constants("SetPixelShaderConstantF", s, d, 16 * n);
        return inner_->SetPixelShaderConstantF(s, d, n);
    }
    HRESULT SetPixelShaderConstantI(uint32_t s, const int32_t* d, uint32_t n) override
    {
        constants("SetPixelShaderConstantI", s, d, 16 * n);
        return inner_->SetPixelShaderConstantI(s, d, n);
    }
    HRESULT SetPixelShaderConstantB(uint32_t s, const int32_t* d, uint32_t n) override
    {
        constants("SetPixelShaderConstantB", s, d, 4 * n);
        return inner_->SetPixelShaderConstantB(s, d, n);
    }

    HRESULT DrawPrimitive(D3DPRIMITIVETYPE t, uint32_t first, uint32_t n) override
    {
        note("DrawPrimitive " + num(t) + " " + num(first) + " " + num(n));
        return inner_->DrawPrimitive(t, first, n);
    }
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE t, int32_t base, uint32_t low, uint32_t count,
                                 uint32_t start, uint32_t n) override
    {
        // The base index is signed and may be negative. The cast writes it as its unsigned
        // counterpart, so -1 reads 4294967295, which still tells different bases apart.
        note("DrawIndexedPrimitive " + num(t) + " " + num(uint32_t(base)) + " " + num(low) + " " +
             num(count) + " " + num(start) + " " + num(n));
        return inner_->DrawIndexedPrimitive(t, base, low, count, start, n);
    }
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE t, uint32_t n, const void* v, uint32_t stride) override
    {
        // Only the type, count and stride are logged. The vertices behind the pointer are not, so
        // draws of different vertices can give equal entries.
        note("DrawPrimitiveUP " + num(t) + " " + num(n) + " " + num(stride));
        return inner_->DrawPrimitiveUP(t, n, v, stride);
    }

private:
    // Not owned: nothing here releases it.
    IDirect3DDevice9* inner_;
    // From an object's address to its number. Entries are removed only by clear(), all at once,
    // which is what keeps the map's size plus one a number not yet in use. No reference is held on
    // the objects.
    std::map<const void*, int> names_;

    void note(std::string entry)
    {
        // The one place where the switch is tested. The entry's text has been built by then, so
        // objects named while recording is off still take numbers, and the next new one in the log
        // continues after them.
        if (recording)
            log.push_back(std::move(entry));
    }
    static std::string num(uint32_t v) { return std::to_string(v); }
    void constants(const char* call, uint32_t start, const void* data, size_t size)
    {
        // The size is in bytes and is worked out by the caller; with a null pointer nothing is
        // read.
        note(std::string(call) + " " + num(start) + " " + (data ? bytes(data, size) : "null"));
    }
    static std::string bytes(const void* p, size_t n)
    {
        std::string s;
        // Two digits and the terminating zero. Reading the memory as unsigned bytes keeps each
        // value within 00 to ff, so it fits.
        char hex[3];
        for (size_t i = 0; i < n; ++i) {
            std::snprintf(hex, sizeof hex, "%02x", static_cast<const uint8_t*>(p)[i]);
            s += hex;
        }
        return s;
    }
    std::string name(const void* p)
    {
        if (!p)
            return "none";
        // The size is read before the insertion, so the first object gets 1 and the second 2. For
        // an address already in the map emplace changes nothing and returns the existing entry, so
        // the first object met again is still #1.
        auto [at, added] = names_.emplace(p, int(names_.size()) + 1);
        return "#" + std::to_string(at->second);
    }
};
