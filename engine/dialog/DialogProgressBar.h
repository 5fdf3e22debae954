// Dialog object kind 8: a value between limits shown as a bar that grows
// from the bottom-left corner (right for x, up for y); pressing and
// dragging inside sets the value. The bar is a plain dialog object of its
// own with its own images. An axis with an empty range is always full.
#pragma once

#include "dialog/DialogRanged.h"

class DialogProgress : public DialogRanged
{
public:
    static constexpr int32_t kind_progress = 8;

    DialogObject bar;

    DialogProgress();
    ~DialogProgress() override;

    void create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right) override;
    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    void get_desc(DialogDesc& desc) const override;
    bool on_mouse_move(const KeyStateEvent& e) override;
    bool on_mouse_down(const KeyStateEvent& e) override;
    void relayout() override;

    // Each setter ends with update_bar, which clamps the value.
    void set_value(float x, float y);
    void set_limits(float min_x, float min_y, float max_x, float max_y);
    void set_all(float x, float y, float min_x, float min_y, float max_x, float max_y);
    DialogObject& get_bar() { return bar; }
    const DialogObject& get_bar() const { return bar; }

    void update_bar();
    void value_from_bar();

protected:
    DialogObject& part() override { return bar; }
    const DialogObject& part() const override { return bar; }
};
