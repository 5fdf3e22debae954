// A texture: one Direct3D texture object wrapped for the rest of the engine.
// The base class holds what every texture has (the base interface that draw
// code binds, the reference count and cache age that the texture manager
// keeps, name, size, level count, cached alpha facts, a pending background
// read); the five kinds differ in how their object is made and in what they
// do around a device reset. Only the texture manager creates and deletes
// textures (TextureMgr.h).
#pragma once

#include "d3d9/D3D9.h"
#include "en3d/Sys3D.h"

#include <cstdint>

class AsyncFile;
class TextureMgr;

class Texture
{
public:
    static constexpr int name_size = 64;

    // Kind codes.
    enum : int32_t
    {
        kind_plain = 1,
        kind_cube = 2, // also a bump map converted from an image
        kind_bump_empty = 3,
        kind_target = 4,
        kind_depth = 5,
    };

    IDirect3DBaseTexture9* base; // one reference held; null without an object
    int32_t kind;
    int32_t refs;
    int32_t age;
    TextureMgr* owner;
    char name[name_size + 1];
    int32_t width, height;
    // While a background load is pending: the level count asked for it.
    int32_t levels;
    int32_t alpha_kind_cache; // -1 not computed
    int32_t alpha_bits_cache; // -1 not computed
    AsyncFile* pending;       // owned
    int32_t urgency;          // load passes for which the pending load is urgent

    Texture();
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Bytes of all levels (all faces).
    virtual int32_t memory_size() { return 0; }
    // -1 not computed yet (a load is pending), -2 cannot tell, 0 opaque, 1
    // at least one see-through texel.
    virtual int32_t alpha_kind() { return alpha_kind_cache; }
    // Bits of alpha the format carries; -1 for formats that do not say.
    virtual int32_t alpha_bits() { return 8; }

    // Stores the interface (adding a reference), size, levels and kind, and
    // forgets the alpha facts.
    void set_base(IDirect3DBaseTexture9* interface, int32_t w, int32_t h, int32_t level_count,
                  int32_t kind_code);
    // Tells the owner first (it keeps its lists sorted by name), then keeps
    // at most 64 characters.
    void set_name(const char* text);

    bool is_ready() const;
    int ready() const { return is_ready() ? 1 : 0; }
    bool is_loading() const;
    // Makes a pending load urgent for two passes and moves it up the queue.
    void hurry(int32_t priority);

protected:
    // The shared steps of the alpha queries for kinds with a 2D level 0.
    int32_t alpha_kind_2d(IDirect3DTexture9* texture);
    int32_t alpha_bits_of(D3DFORMAT format, bool desc_ok);
    // Steps 1 to 3 of both alpha queries: true with *out set when answered.
    bool alpha_early(int32_t cache, int32_t* out, bool desc_ok);
    void release_base();
};

class TextureBasic : public Texture
{
public:
    IDirect3DTexture9* texture = nullptr;

    ~TextureBasic() override;
    int32_t memory_size() override;
    int32_t alpha_kind() override;
    int32_t alpha_bits() override;

    bool create(int32_t w, int32_t h, int32_t level_count, int engine_format, D3DPOOL pool);
    bool adopt(IDirect3DTexture9* object, int32_t kind_code);
};

class TextureCube : public Texture
{
public:
    IDirect3DCubeTexture9* texture = nullptr;

    ~TextureCube() override;
    int32_t memory_size() override;
    int32_t alpha_kind() override;
    int32_t alpha_bits() override;

    bool create(int32_t edge, int32_t level_count);
    bool adopt(IDirect3DCubeTexture9* object, int32_t kind_code);
};

class TextureBump : public Texture
{
public:
    IDirect3DTexture9* texture = nullptr;

    ~TextureBump() override;
    int32_t memory_size() override;
    int32_t alpha_kind() override;
    int32_t alpha_bits() override;

    bool create(int32_t w, int32_t h, int32_t level_count, int engine_format);
    bool adopt(IDirect3DTexture9* object, int32_t kind_code);

    // A V8U8 du/dv map of a height image (first byte of each texel), the
    // same size and level count (at most max_levels when not 0), each level
    // scaled by its bump factor unless scaled is off; *out stays null when
    // the source cannot be read that way or the map cannot be created.
    static void make_bump_map(IDirect3DTexture9* heights, IDirect3DTexture9** out,
                              uint32_t max_levels = 0, bool scaled = true);
    static float bump_factor(uint32_t level);
};

class TextureTarget : public Texture
{
public:
    IDirect3DTexture9* texture = nullptr;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    DeviceRestorer restorer{};

    ~TextureTarget() override;
    int32_t memory_size() override;
    int32_t alpha_kind() override;
    int32_t alpha_bits() override;

    // code: a target-format code 0 to 10 (0 the back buffer's format).
    bool create(int32_t w, int32_t h, int32_t level_count, int32_t code);
    bool adopt(IDirect3DTexture9* object, int32_t kind_code);
    bool recreate();

    static D3DFORMAT format_of_code(int32_t code);
    static int32_t code_of_format(D3DFORMAT f);
    static void on_device(void* user, int phase, int32_t value);

private:
    void register_restorer();
};

class TextureDepth : public Texture
{
public:
    IDirect3DTexture9* texture = nullptr;
    D3DFORMAT format = D3DFMT_UNKNOWN;
    DeviceRestorer restorer{};

    ~TextureDepth() override;
    int32_t memory_size() override;
    int32_t alpha_kind() override;
    int32_t alpha_bits() override;

    // f 0: the device's automatic depth-stencil format.
    bool create(int32_t w, int32_t h, int32_t level_count, D3DFORMAT f);
    bool create_coded(int32_t w, int32_t h, int32_t level_count, int32_t code);
    bool adopt(IDirect3DTexture9* object, int32_t kind_code);
    bool recreate();

    static void on_device(void* user, int phase, int32_t value);

private:
    void register_restorer();
};
