// Dialog object kind 12: a column graph, one column per value standing on a
// zero line (up for values >= 0, down below 0), each a nine-piece frame of
// the positive or the negative bitmap set. The columns are laid out when
// values or limits are set, not when the object moves.
#pragma once

#include "en2d/DialogDesc.h"
#include "en2d/DialogObject.h"

class DialogBarGraph : public DialogObject
{
public:
    static constexpr int32_t kind_bar_graph = 12;
    static constexpr float default_low = 3.4028235e38f;
    static constexpr float default_high = 1.1754944e-38f;

    DialogFrameImage** bars = nullptr;  // owned, value_count frames
    const char* positive_set = nullptr; // pooled
    const char* negative_set = nullptr; // pooled
    DialogDescExtra::Border positive_border;
    DialogDescExtra::Border negative_border;
    float* values = nullptr; // owned, value_count elements
    uint32_t value_count = 0;
    float low = default_low;
    float high = default_high;

    DialogBarGraph();
    ~DialogBarGraph() override;

    // Frees the data; set names and borders stay.
    void reset() override;
    void set_desc(const DialogDesc& desc) override;
    void get_desc(DialogDesc& desc) const override;
    void draw() override;

    // value i := array[(i + start) mod count], then the columns are laid out.
    void set_values(const float* array, uint32_t count, uint32_t start);
    void set_limits(float lo, float hi);
    void set_value_count(uint32_t count);
    void layout_bars();
    // The scale the columns are laid out on.
    void range(float& lo, float& hi) const;
};
