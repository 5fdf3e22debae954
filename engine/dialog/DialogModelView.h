// A 3D model inside a dialog: the view owns an actor with the model and
// animation definitions it loaded for it, centres it on the dialog object's
// rectangle (plus an offset) and enters it into the 2D view for the frame.
#pragma once

#include <cstdint>

class Actor;

class DialogActorView
{
public:
    Actor* actor = nullptr; // owned, with its definitions
    int16_t rect[4] = {};   // x1, y1, x2, y2
    uint32_t align_copy = 0;
    float position[3] = {}; // from the rectangle's centre; z: the depth
    float direction[3] = {};
    float scale = 0.0f;

    DialogActorView() = default;
    ~DialogActorView() { destroy(); }
    DialogActorView(const DialogActorView&) = delete;
    DialogActorView& operator=(const DialogActorView&) = delete;

    // The actor goes with its animation and model definitions.
    void destroy();
    // Replaces the actor: model from "MODEL\", animation (when named) from
    // "ANIM\". Without a model name there is no actor.
    void set_model(const char* model_name, const char* anim_name);
    void set_rect(uint32_t top_left, uint32_t bottom_right, uint32_t align_word);
    void set_position(float x, float y, float z);
    void set_direction(float x, float y, float z);
    void set_scale(float s);
    // Places the actor: the rectangle's centre in the 2D view's centred
    // coordinates plus the offset.
    void update();
    // The actor joins the 2D view's models of the frame.
    void add_to_scene();
};
