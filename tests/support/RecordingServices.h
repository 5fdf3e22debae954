// Stand-ins for the services the engine's 3D code asks of later systems:
// every answer is a field or a function the test sets, installed for the
// holder's life (the null ones come back afterwards).
#pragma once

#include "en/services/EffectServices.h"
#include "en/services/MenuServices.h"
#include "en/services/Ui2dServices.h"

#include "d3dx9/D3DX9Math.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class RecordingEffectServices final : public EffectServices
{
public:
    struct UvRow
    {
        int material, stage;
        int32_t value;
    };

    // Texture-effect and texture-control records, 1-based.
    std::vector<TextureEffect> effects;
    std::vector<TextureControl> controls;
    std::function<float(uint32_t, int, int)> wave_u, wave_v;
    std::function<int32_t(uint32_t, int, int)> wave_alpha;
    std::function<int(int, int)> stage_count;
    std::function<int32_t(int, int, int)> frame_count;
    std::function<const char*(int, int, int)> base_name;
    std::function<float(int, int, int, int)> frame_duration;
    std::function<int(int, int)> is_shown;
    // UV-animation entries by name (numbered from 1 in the order added).
    std::vector<std::pair<std::string, std::vector<UvRow>>> uv_entries;
    std::vector<std::string> uv_names_asked;

    RecordingEffectServices() { install_effect_services(this); }
    ~RecordingEffectServices() override { install_effect_services(nullptr); }
    RecordingEffectServices(const RecordingEffectServices&) = delete;
    RecordingEffectServices& operator=(const RecordingEffectServices&) = delete;

    const TextureEffect* texture_effect(uint32_t n) override
    {
        return n >= 1 && n <= effects.size() ? &effects[n - 1] : nullptr;
    }
    float eval_wave_table1(uint32_t t, int v, int s) override
    {
        return wave_u ? wave_u(t, v, s) : 0;
    }
    float eval_wave_table2(uint32_t t, int v, int s) override
    {
        return wave_v ? wave_v(t, v, s) : 0;
    }
    int32_t eval_wave_table3(uint32_t t, int v, int s) override
    {
        return wave_alpha ? wave_alpha(t, v, s) : 0;
    }
    int effect_stage_count(int e, int sub) override
    {
        return stage_count ? stage_count(e, sub) : 0;
    }
    int32_t effect_frame_count(int e, int sub, int s) override
    {
        return frame_count ? frame_count(e, sub, s) : 0;
    }
    const char* effect_base_name(int e, int sub, int s) override
    {
        return base_name ? base_name(e, sub, s) : nullptr;
    }
    float effect_frame_duration(int e, int sub, int s, int f) override
    {
        return frame_duration ? frame_duration(e, sub, s, f) : 0.0f;
    }
    const TextureControl* texture_control(uint32_t n) override
    {
        return n >= 1 && n <= controls.size() ? &controls[n - 1] : nullptr;
    }
    int texture_control_is_shown(int record, int effect) override
    {
        return is_shown ? is_shown(record, effect) : 1;
    }
    int uv_animation_find(const char* name, int) override
    {
        uv_names_asked.emplace_back(name);
        for (size_t i = 0; i < uv_entries.size(); ++i) {
            if (uv_entries[i].first == name)
                return static_cast<int>(i + 1);
        }
        return 0;
    }
    int uv_animation_row_count(int entry) override
    {
        return entry >= 1 && static_cast<size_t>(entry) <= uv_entries.size()
                   ? static_cast<int>(uv_entries[static_cast<size_t>(entry) - 1].second.size())
                   : 0;
    }
    void uv_animation_row(int entry, int row, int& material, int& stage, int32_t& value) override
    {
        material = stage = value = 0;
        if (row < 0 || row >= uv_animation_row_count(entry))
            return;
        const UvRow& r =
            uv_entries[static_cast<size_t>(entry) - 1].second[static_cast<size_t>(row)];
        material = r.material;
        stage = r.stage;
        value = r.value;
    }
};

class RecordingUi2dServices final : public Ui2dServices
{
public:
    D3DXMATRIX projection, view;

    RecordingUi2dServices()
    {
        D3DXMatrixIdentity(&projection);
        D3DXMatrixIdentity(&view);
        install_ui2d_services(this);
    }
    ~RecordingUi2dServices() override { install_ui2d_services(nullptr); }
    RecordingUi2dServices(const RecordingUi2dServices&) = delete;
    RecordingUi2dServices& operator=(const RecordingUi2dServices&) = delete;

    D3DMATRIX view2d_projection_matrix() override { return projection; }
    D3DMATRIX view2d_view_matrix() override { return view; }
};

class RecordingMenuServices final : public MenuServices
{
public:
    bool tangent_switch = false;

    RecordingMenuServices() { install_menu_services(this); }
    ~RecordingMenuServices() override { install_menu_services(nullptr); }
    RecordingMenuServices(const RecordingMenuServices&) = delete;
    RecordingMenuServices& operator=(const RecordingMenuServices&) = delete;

    bool debug_tangent_switch() override { return tangent_switch; }
};
