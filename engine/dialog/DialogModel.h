// Dialog object kind 5: a 3D model, optionally animated, shown inside the
// object's rectangle through its model view. The view and its actor go
// with the object (and with its reset).
#pragma once

#include "dialog/DialogModelView.h"
#include "en2d/DialogObject.h"

class DialogModel : public DialogObject
{
public:
    static constexpr int32_t kind_model = 5;

    DialogActorView view;

    DialogModel();
    ~DialogModel() override;

    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    // Writes nothing: a model object has no description to give back.
    void get_desc(DialogDesc& desc) const override;
    void draw() override;
    void relayout() override;

    void set_model(const char* model_name, const char* anim_name)
    {
        view.set_model(model_name, anim_name);
    }
    void set_position(float x, float y, float z) { view.set_position(x, y, z); }
    void set_direction(float x, float y, float z) { view.set_direction(x, y, z); }
    void set_scale(float s) { view.set_scale(s); }
};
