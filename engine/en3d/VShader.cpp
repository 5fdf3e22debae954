#include "en3d/VShader.h"

#include "en3d/Sys3D.h"

const VShaderEntry* VShader::get_shader(uint8_t, uint32_t, uint32_t, uint32_t, uint32_t,
                                        const StageRecord[draw_stage_count])
{
    return nullptr;
}

void VShader::set_light_constants(const VShaderEntry*) {}

void VShader::set_constants(int, int, int, const float*) {}

void VShader::destroy() {}

void VShader::mark_stale(uint32_t bits)
{
    if (current_record) {
        current_record->stale |= bits;
    }
}

void VShader::set_material_scale(float scale)
{
    if (current_record) {
        current_record->material_scale = scale;
    }
}

void vshader_mark_stale(uint32_t bits)
{
    if (sys3d.vshader) {
        sys3d.vshader->mark_stale(bits);
    }
}

bool vshader_current()
{
    return sys3d.vshader && sys3d.vshader->has_current();
}
