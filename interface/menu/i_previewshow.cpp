#include "menu/i_previewshow.h"

#include "build/PreviewObject.h"
#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "en3d/Texture.h"
#include "items/ItemDef.h"
#include "items/ItemSet.h"
#include "items/ItemTables.h"
#include "menu/i_menu.h"
#include "units/Unit.h"

#include <algorithm>
#include <memory>

namespace preview_show {

namespace {

constexpr float cell = 32.0f;
constexpr int32_t inset = 5;

float clamped(float r)
{
    return std::clamp(r * 100.0f, 150.0f, 600.0f);
}

} // namespace

bool rect(uint32_t control, int32_t out[4])
{
    if (!Menu::screen_rect(control, out[0], out[1], out[2], out[3]))
        return false;
    out[0] += inset;
    out[1] += inset;
    out[2] -= inset;
    out[3] -= inset;
    return true;
}

float item_height(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    return d ? d->box[5] : 0.0f;
}

float item_reach(int32_t def)
{
    const ItemDef* d = item_res.row(def);
    if (!d)
        return 0.0f;
    return clamped(std::max({d->extent_x(0, 1.0f), d->extent_y(0, 1.0f), d->box[5] / cell}));
}

float set_reach(int32_t set)
{
    const ItemSetRow* s = item_set_res.row(set);
    if (!s)
        return 0.0f;
    float r = static_cast<float>(
        std::max(item_set_res.width_for_dir(set, 0.0f), item_set_res.height_for_dir(set, 0.0f)));
    if (const ItemSetMember* m = s->member(0))
        r = std::max(r, item_height(m->def) / cell);
    return clamped(r);
}

void turn(PreviewObject& preview, uint32_t control)
{
    CameraView v{};
    preview.get_camera_state(v);
    v.heading += static_cast<float>(game_sys.frame_real_time) * turn_per_ms;
    preview.set_camera_state(v);
    preview.draw();
    if (DialogObject* o = Menu::object_of(control))
        o->set_picture(0, preview.get_texture());
}

void turn_unit(std::unique_ptr<PreviewObjectUnit>& preview, const Unit& u, uint32_t control,
               const UnitView& view)
{
    if (preview && (preview->unit_type != u.unit_type || !preview->same_clothes_as(u)))
        preview.reset();
    int32_t r[4];
    if (!preview && rect(control, r)) {
        preview = std::make_unique<PreviewObjectUnit>();
        preview->setup(r[0], r[1], r[2], r[3], u.unit_type, &u);
        CameraView v{};
        preview->get_camera_state(v);
        v.focus.z = view.height;
        v.heading = view.heading;
        v.pitch = view.pitch;
        v.distance = view.distance;
        preview->set_camera_state(v);
    }
    if (preview)
        turn(*preview, control);
}

} // namespace preview_show
