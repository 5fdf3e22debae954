// Dialog object kind 6: maps the pointer over its rectangle to a point of a
// value rectangle and keeps that point at the last press and release of
// each mouse button. It can never be dragged or resized.
#pragma once

#include "en2d/DialogObject.h"

class DialogTrace : public DialogObject
{
public:
    static constexpr int32_t kind_trace = 6;

    struct PointF2
    {
        float x = 0.0f, y = 0.0f;
    };

    PointF2 point;
    PointF2 release_points[3];
    PointF2 press_points[3];
    float range[4] = {0.0f, 0.0f, 1.0f, 1.0f}; // min x, min y, max x, max y

    DialogTrace();
    ~DialogTrace() override;

    void create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right) override;
    void reset() override;
    void draw() override;
    bool on_mouse_move(const KeyStateEvent& e) override;
    bool on_mouse_down(const KeyStateEvent& e) override;
    bool on_mouse_up(const KeyStateEvent& e) override;

    void get_point(float& x, float& y) const;
    // Buttons 0..2; (0, 0) for any other number.
    void get_press_point(int button, float& x, float& y) const;
    void get_release_point(int button, float& x, float& y) const;
    void get_range(float& min_x, float& min_y, float& max_x, float& max_y) const;
    // Stored as given.
    void set_range(float min_x, float min_y, float max_x, float max_y);

private:
    void track(const KeyStateEvent& e);
};
