#include "en3d/PShader.h"

const PShaderEntry* PShader::get_shader(uint8_t, uint32_t, uint32_t, uint32_t)
{
    return nullptr;
}

void PShader::set_params(const PShaderEntry*, bool) {}

void PShader::release_all() {}
