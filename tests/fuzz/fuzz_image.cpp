// Image files (BMP, TGA, DDS, JPEG) loaded from the install folder into
// textures of a device that draws nothing, as the texture manager loads
// them: as a plain texture with its own size and format, and as a cube.
// A few bytes of run-length data may rightly stand for a 4096-texel side,
// and a cube's side is the image's longer one: such textures take seconds to
// build under the sanitizers, so a large image is only decoded and the time
// goes to finding faults.
#include "FuzzSupport.h"

#include "d3dx9/D3DX9TexLoad.h"
#include "d3dx9/ImageDecode.h"
#include "support/NullSys3D.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static NullSys3D device;
    if (!device.dev)
        std::abort();
    plat::DecodedImage image;
    std::string error;
    if (!plat::decode_image(data, size, image, error) || std::max(image.width, image.height) > 512)
        return 0;
    const std::string path = fuzz::put("TEXTURES/FUZZ.IMG", data, size);
    IDirect3DTexture9* texture = nullptr;
    if (D3DXCreateTextureFromFileExA(device.dev, path.c_str(), 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                     D3DPOOL_MANAGED, 0, 0, 0, nullptr, nullptr,
                                     &texture) == D3D_OK &&
        texture)
        texture->Release();
    IDirect3DCubeTexture9* cube = nullptr;
    if (D3DXCreateCubeTextureFromFileA(device.dev, path.c_str(), &cube) == D3D_OK && cube)
        cube->Release();
    return 0;
}
