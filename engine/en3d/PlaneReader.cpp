#include "en3d/PlaneReader.h"

#include "d3dx9/D3DX9TexLoad.h"
#include "en3d/Sys3D.h"
#include "en3d/TextureMgr.h"

#include <cstring>
#include <vector>

bool PlaneReader::colour(uint32_t& out)
{
    float c[3];
    if (!take(c, sizeof c)) {
        return false;
    }
    out = 0xFF000000u | colour_byte(c[0]) << 16 | colour_byte(c[1]) << 8 | colour_byte(c[2]);
    return true;
}

bool read_texture_entry(PlaneReader& r, int async_textures, Texture*& out)
{
    out = nullptr;
    char name[21] = {};
    int32_t embedded = 0;
    if (!r.take(name, 20) || !r.int32(embedded) || embedded > r.left()) {
        return false;
    }
    if (char* dot = std::strrchr(name, '.')) {
        *dot = 0;
    }
    if (Texture* t = texture_mgr.find(name)) {
        texture_mgr.add_ref(t);
        out = t;
        return embedded <= 0 || r.skip(embedded);
    }
    if (embedded <= 0) {
        // "#3D#" in a name marks a cube texture.
        out = texture_mgr.load(name, std::strstr(name, "#3D#") ? 2 : 1, async_textures, 0);
        return true;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(embedded));
    if (!r.take(bytes.data(), embedded)) {
        return false;
    }
    IDirect3DTexture9* object = nullptr;
    if (!sys3d.device ||
        FAILED(D3DXCreateTextureFromFileInMemory(sys3d.device, bytes.data(),
                                                 static_cast<uint32_t>(embedded), &object)) ||
        !object) {
        return true;
    }
    TextureBasic* t = texture_mgr.create_basic();
    t->adopt(object, Texture::kind_plain);
    object->Release();
    t->set_name(name);
    out = t;
    return true;
}
