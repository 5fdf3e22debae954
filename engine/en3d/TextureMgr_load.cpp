// Loading named images: the directory lookup, the six readers (plain, cube
// and bump, each from a loose file or an archive member, at once or in the
// background) and the rule that picks the level count.
#include "en3d/TextureMgr.h"

#include "d3dx9/D3DX9TexLoad.h"
#include "en3d/TexDir.h"
#include "ilib/AsyncFile.h"
#include "ilib/ErrorHandler.h"
#include "ilib/File.h"
#include "ilib/Reslx.h"

#include <cstring>

namespace {

// Levels for an image read: ex says whether the extended call is made.
struct Levels
{
    bool ex;
    uint32_t count;
};

// head: the first bytes of the data (at least 32 to be taken as DDS).
Levels choose_levels(int32_t mip_levels, const uint8_t* head, size_t head_len)
{
    if (mip_levels != 0)
        return {true, static_cast<uint32_t>(mip_levels)};
    if (head && head_len >= 32 && std::memcmp(head, "DDS ", 4) == 0) {
        const uint32_t stored = static_cast<uint32_t>(head[28]) | (uint32_t(head[29]) << 8) |
                                (uint32_t(head[30]) << 16) | (uint32_t(head[31]) << 24);
        return {true, stored ? stored : 1u};
    }
    return {false, 0};
}

Levels levels_of_file(int32_t mip_levels, const char* path)
{
    if (mip_levels != 0)
        return choose_levels(mip_levels, nullptr, 0);
    uint8_t head[32] = {};
    File f;
    f.open(path, 1, 0);
    const int32_t size = f.size();
    size_t got = 0;
    if (size >= 32 && f.read(head, 32))
        got = 32;
    f.close();
    return choose_levels(mip_levels, head, got);
}

// path null: from data.
HRESULT read_plain(const char* path, const uint8_t* data, uint32_t size, Levels lv,
                   IDirect3DTexture9** out)
{
    IDirect3DDevice9* dev = sys3d.device;
    if (path) {
        if (lv.ex)
            return D3DXCreateTextureFromFileExA(dev, path, D3DX_DEFAULT, D3DX_DEFAULT, lv.count, 0,
                                                D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, out);
        return D3DXCreateTextureFromFileA(dev, path, out);
    }
    if (lv.ex)
        return D3DXCreateTextureFromFileInMemoryEx(
            dev, data, size, D3DX_DEFAULT, D3DX_DEFAULT, lv.count, 0, D3DFMT_UNKNOWN,
            D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, out);
    return D3DXCreateTextureFromFileInMemory(dev, data, size, out);
}

HRESULT read_cube(const char* path, const uint8_t* data, uint32_t size, Levels lv,
                  IDirect3DCubeTexture9** out)
{
    IDirect3DDevice9* dev = sys3d.device;
    if (path) {
        if (lv.ex)
            return D3DXCreateCubeTextureFromFileExA(dev, path, D3DX_DEFAULT, lv.count, 0,
                                                    D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                    D3DX_DEFAULT, 0, nullptr, nullptr, out);
        return D3DXCreateCubeTextureFromFileA(dev, path, out);
    }
    if (lv.ex)
        return D3DXCreateCubeTextureFromFileInMemoryEx(
            dev, data, size, D3DX_DEFAULT, lv.count, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
            D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, out);
    return D3DXCreateCubeTextureFromFileInMemory(dev, data, size, out);
}

// Reads the image into the texture of its kind; false when Direct3D
// refused it. A bump map whose V8U8 map cannot be made keeps no object.
bool read_into(Texture* texture, int32_t kind, const char* path, const uint8_t* data, uint32_t size,
               Levels lv)
{
    if (kind == TextureMgr::load_cube) {
        IDirect3DCubeTexture9* cube = nullptr;
        if (FAILED(read_cube(path, data, size, lv, &cube)) || !cube)
            return false;
        static_cast<TextureCube*>(texture)->adopt(cube, Texture::kind_cube);
        cube->Release();
        return true;
    }
    IDirect3DTexture9* t = nullptr;
    if (FAILED(read_plain(path, data, size, lv, &t)) || !t)
        return false;
    if (kind == TextureMgr::load_plain) {
        static_cast<TextureBasic*>(texture)->adopt(t, Texture::kind_plain);
    } else {
        IDirect3DTexture9* map = nullptr;
        TextureBump::make_bump_map(t, &map);
        if (map) {
            static_cast<TextureBump*>(texture)->adopt(map, Texture::kind_cube);
            map->Release();
        }
    }
    t->Release();
    return true;
}

void loaded(void* user, uint8_t* data, int32_t size, int32_t kind)
{
    auto* texture = static_cast<Texture*>(user);
    if (size > 0 && data) {
        const Levels lv = choose_levels(texture->levels, data, static_cast<size_t>(size));
        read_into(texture, kind, nullptr, data, static_cast<uint32_t>(size), lv);
    }
    // A failed read or a refused image leaves the texture without an
    // object; nothing is shown.
    if (texture->owner)
        texture->owner->release(texture); // the loading reference
}

} // namespace

void TextureMgr::on_plain_loaded(void* texture, uint8_t* data, int32_t size)
{
    loaded(texture, data, size, load_plain);
}

void TextureMgr::on_cube_loaded(void* texture, uint8_t* data, int32_t size)
{
    loaded(texture, data, size, load_cube);
}

void TextureMgr::on_bump_loaded(void* texture, uint8_t* data, int32_t size)
{
    loaded(texture, data, size, load_bump);
}

Texture* TextureMgr::load(const char* name, int32_t kind, int asynchronous, int search)
{
    if (!name)
        return nullptr;
    if (Texture* found = find(name)) {
        add_ref(found);
        return found;
    }
    if (kind != load_plain && kind != load_cube && kind != load_bump)
        return nullptr;
    int32_t member = 0;
    Reslx* archive = nullptr;
    const char* where = tex_dir.find(name, &member, &archive, search != 0);
    if (!where)
        return nullptr;
    if (!archive)
        member = 0;

    Texture* texture = nullptr;
    switch (kind) {
    case load_plain:
        texture = create_basic();
        break;
    case load_cube:
        texture = create_cube();
        break;
    default:
        texture = create_bump();
        break;
    }
    texture->set_name(name);

    if (asynchronous) {
        start_async(texture, kind, archive ? nullptr : where, archive, member);
        return texture;
    }
    const bool read = archive ? read_member(texture, kind, archive, member, where)
                              : read_file(texture, kind, where);
    if (read)
        return texture;
    // A damaged file is reported and the texture counts as missing; the
    // next load of the name tries the file again.
    const int32_t kept = keep;
    keep = 0;
    release(texture);
    keep = kept;
    return nullptr;
}

bool TextureMgr::read_file(Texture* texture, int32_t kind, const char* path)
{
    const Levels lv = levels_of_file(mip_levels, path);
    if (read_into(texture, kind, path, nullptr, 0, lv))
        return true;
    error_handler.error_box("Cannot read texture %s (%s)", path, plat::d3dx_last_load_error());
    return false;
}

bool TextureMgr::read_member(Texture* texture, int32_t kind, Reslx* archive, int32_t member,
                             const char* archive_name)
{
    const int32_t size = archive->size_of(member);
    const uint8_t* data = archive->read_entry(member);
    if (data && size > 0) {
        const Levels lv = choose_levels(mip_levels, data, static_cast<size_t>(size));
        if (read_into(texture, kind, nullptr, data, static_cast<uint32_t>(size), lv))
            return true;
    }
    error_handler.error_box("Cannot read texture %s in %s (%s)", texture->name,
                            archive_name ? archive_name : "", plat::d3dx_last_load_error());
    return false;
}

void TextureMgr::start_async(Texture* texture, int32_t kind, const char* path, Reslx* archive,
                             int32_t member)
{
    texture->levels = mip_levels; // kept for the completion
    auto* read = new AsyncFile();
    texture->pending = read;
    bool opened = true;
    if (archive)
        opened = read->file_open_from_res_index(archive, member);
    else
        read->open(path, kind == load_plain ? 1 : 0); // cube and bump files must exist
    read->set_priority(110);
    insert_loading(texture);
    add_ref(texture);
    AsyncFile::Callback done = kind == load_plain  ? &TextureMgr::on_plain_loaded
                               : kind == load_cube ? &TextureMgr::on_cube_loaded
                                                   : &TextureMgr::on_bump_loaded;
    if (opened) {
        read->read(nullptr, 0, -1, done, texture);
    } else {
        // A member the archive does not have: a read that failed.
        read->callback = done;
        read->user_data = texture;
        read->complete(AsyncFile::error_other);
    }
}
