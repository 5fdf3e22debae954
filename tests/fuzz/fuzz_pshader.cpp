// A pixel-shader file as the pixel-shader manager reads it: loaded for a
// plain category (its constant table) and for an HDR pass (its parameter
// table bound by name), given its constants, then released.
#include "FuzzSupport.h"

#include "en3d/HdrFx.h"
#include "en3d/PShader.h"
#include "en3d/Sys3D.h"
#include "support/NullSys3D.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::set_up();
    static NullSys3D* env = [] {
        std::filesystem::create_directories(fuzz::root_dir() + "/SHADER");
        NullSys3D::Options o;
        o.adjust_caps = [](D3DCAPS9& caps) { caps.PixelShaderVersion = 0xFFFF0200u; };
        return new NullSys3D(o);
    }();
    if (!env->ok())
        return 0;
    fuzz::put("SHADER/blend4.pso", data, size);
    fuzz::put("SHADER/hdr-tonemapping.pso", data, size);
    fuzz::guarded([] {
        PShader ps;
        if (const PShaderEntry* e = ps.get_shader(1, 0, 35, 0))
            ps.set_params(e, true);
        hdr_fx.pass = 10;
        if (const PShaderEntry* e = ps.get_shader(4, 40, 45, 0x8000))
            ps.set_params(e, false);
        hdr_fx.pass = 0;
        ps.release_all();
    });
    return 0;
}
