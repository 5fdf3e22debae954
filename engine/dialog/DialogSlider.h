// Dialog object kind 7: a track with a thumb, in one or both axes. It keeps
// a value between limits and a page (the thumb's size in value units),
// derives the thumb from them and the value back from a moved thumb. An
// axis with an empty range keeps a full-length thumb and its value at min.
#pragma once

#include "dialog/DialogRanged.h"

class DialogSlider : public DialogRanged
{
public:
    static constexpr int32_t kind_slider = 7;

    DialogObject thumb_part;
    float page[2] = {};

    DialogSlider();
    ~DialogSlider() override;

    void create(const DialogDesc& desc, uint32_t top_left, uint32_t bottom_right) override;
    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    void get_desc(DialogDesc& desc) const override;
    bool on_mouse_move(const KeyStateEvent& e) override;
    bool on_mouse_down(const KeyStateEvent& e) override;
    void relayout() override;

    void get_page(float& x, float& y) const;
    // Each setter stores what it is given and lays the thumb out, which
    // clamps the numbers.
    void set_value(float x, float y);
    void set_page(float x, float y);
    void set_limits(float min_x, float min_y, float max_x, float max_y);
    void set_all(float vx, float vy, float px, float py, float min_x, float min_y, float max_x,
                 float max_y);
    DialogObject& thumb() { return thumb_part; }
    const DialogObject& thumb() const { return thumb_part; }

    void layout_thumb();
    void value_from_thumb();

protected:
    DialogObject& part() override { return thumb_part; }
    const DialogObject& part() const override { return thumb_part; }

private:
    // Limits and page corrected, and the thumb's size.
    void thumb_size(int32_t& tw, int32_t& th);
};
