// The 2D layer's services without the dialog system: its dialog operations
// answer as if no dialog existed, so tests of the 2D layer install it.
#pragma once

#include "en2d/Ui2dServices2d.h"

class Ui2dServices2dOnly : public Ui2dServices2d
{
public:
    void layer_reset() override {}
    bool dialog_query_root() override { return false; }
    void dialog_process() override {}
    int dialog_res_sets_load() override { return 1; }
    void dialog_res_sets_free() override {}
    int dialog_load_descs() override { return 1; }
    void dialog_clear() override {}
    bool dialog_root_left_held() override { return false; }
    void dialog_bring_to_front(uint32_t) override {}
};
