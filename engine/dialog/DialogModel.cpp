/*
 * Hands a description's model, animation, offset, direction and scale to the actor view, which
 * places its actor again at each setter, while draw enters that actor into the 2D view for one
 * frame.
 */
#include "dialog/DialogModel.h"

#include "dialog/DialogParts.h"
#include "en2d/DialogDesc.h"

DialogModel::DialogModel()
{
    kind = kind_model;
}

DialogModel::~DialogModel()
{
    view.destroy();
}

void DialogModel::reset()
{
    view.destroy();
    DialogObject::reset();
}

void DialogModel::set_desc(const DialogDesc& desc)
{
    DialogObject::set_desc(desc);
    view.set_model(desc.actorModel, desc.actorAnim);
    view.set_position(desc.actorPos[0], desc.actorPos[1], desc.actorPos[2]);
    view.set_direction(desc.actorDir[0], desc.actorDir[1], desc.actorDir[2]);
    view.set_scale(desc.actorScale);
}

void DialogModel::get_desc(DialogDesc&) const {}

void DialogModel::draw()
{
    if (!is_shown())
        return;
    DialogObject::draw();
    view.add_to_scene();
}

void DialogModel::relayout()
{
    // The view centres the actor on its own copy of the rectangle, which is refreshed here.
    DialogObject::relayout();
    view.set_rect(dialog_parts::pack(rect.x1, rect.y1), dialog_parts::pack(rect.x2, rect.y2),
                  align);
}
