// Shader token streams: the input as little-endian tokens read whole, cut
// short and with the version replaced by each accepted one; what the reader
// accepts is also translated into both GLSL stages' text (no GL needed).
#include "d3d9/ShaderTokens.h"
#include "d3d9/gl/ShaderGlsl.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

void read_and_translate(const std::vector<uint32_t>& t, size_t n)
{
    d3d9sh::ShaderProgram p;
    std::string error;
    if (!d3d9sh::read_shader(t.data(), n, p, &error))
        return;
    d3d9gl::GlslStageInfo info;
    for (uint8_t fog : {0, 1, 2}) {
        d3d9gl::GlslStageKey key;
        key.fog = fog;
        key.fog_mode = 3;
        key.alpha_func = 5;
        key.clip_mask = 0x21;
        key.flat = fog == 2;
        d3d9gl::glsl_translate(p, key, info, &error);
    }
    uint32_t offset = 0, bytes = 0;
    d3d9sh::find_constant_table(t.data(), n, offset, bytes);
    for (const d3d9sh::Instruction& ins : p.instructions)
        d3d9sh::disassemble(ins, p.stage);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint32_t> t(size / 4);
    if (!t.empty())
        std::memcpy(t.data(), data, t.size() * 4);
    read_and_translate(t, t.size());
    if (t.size() > 1)
        read_and_translate(t, t.size() / 2);
    if (!t.empty()) {
        for (uint32_t v : {d3d9sh::version_token(d3d9sh::Stage::vertex, 1, 1),
                           d3d9sh::version_token(d3d9sh::Stage::vertex, 2, 0),
                           d3d9sh::version_token(d3d9sh::Stage::pixel, 2, 0)}) {
            t[0] = v;
            read_and_translate(t, t.size());
        }
    }
    return 0;
}
