/*
 * Shows the building of one firm as a turning model. The firm number is only stored when set;
 * update() resolves it to a firm, then to its definition row, and builds or replaces the preview
 * to match, while process() handles the close button. The window must be visible for either to
 * act.
 */
#include "detail/i_firmdetail.h"

#include "en/GameSys.h"
#include "en2d/DialogObject.h"
#include "en3d/Texture.h"
#include "firms/Firm.h"
#include "firms/FirmList.h"
#include "flow/Tutorial.h"
#include "items/ItemDef.h"
#include "items/ItemTables.h"
#include "menu/i_previewshow.h"
#include "tables/FirmDefTables.h"

#include <algorithm>

bool FirmDetail::create(uint32_t parent)
{
    release();
    if (!create_layout_dialog("FirmDetail", parent)) {
        release();
        return false;
    }
    model_show = find_layout_control("FirmDetail_ModelShow");
    close_button = find_layout_control("FirmDetail_CloseButton");
    return true;
}

void FirmDetail::release()
{
    preview.reset();
    model_show = close_button = 0;
    // create() also runs through here, so a firm number set before create() is lost and must be
    // set again.
    firm = 0;
    Menu::release();
}

void FirmDetail::show()
{
    if (tutorial.page_open() && !tutorial.bytes.allow_firm_detail)
        return;
    Menu::show();
}

void FirmDetail::update()
{
    if (!is_visible())
        return;
    const Firm* f = firm ? firm_list.get(firm) : nullptr;
    const FirmDefRow* row = f ? firm_res.row(f->firm_row) : nullptr;
    if (!row)
        return;
    const int32_t key = row->head.number;
    // Compared by definition number, not by firm: two firms of the same definition share one
    // preview, and its turn carries on.
    if (preview && preview->firm_type != key)
        preview.reset();
    int32_t r[4];
    if (!preview && preview_show::rect(model_show, r)) {
        preview = std::make_unique<PreviewObjectFirm>();
        preview->setup(r[0], r[1], r[2], r[3], key);
        const ItemDef* building = item_res.row(static_cast<int32_t>(row->base));
        const float w = building ? building->box[3] : 0.0f;
        const float d = building ? building->box[4] : 0.0f;
        const float h = building ? building->box[5] : 0.0f;
        CameraView v{};
        preview->get_camera_state(v);
        // Aims at half the building's height and stands off by twice its largest side: a box of
        // 10, 20 and 8 gives a focus height of 4 and a distance of 40.
        v.focus.z = h / 2.0f;
        v.distance = 2.0f * std::max({w, d, h});
        v.heading = yaw;
        v.pitch = pitch;
        preview->set_camera_state(v);
    }
    if (!preview)
        return;
    preview_show::turn(*preview, model_show);
}

void FirmDetail::process()
{
    if (is_visible() && clicked(close_button))
        hide();
}
