// The dialog system's side of the 2D services: the dialog manager and its
// resource sets, on top of the 2D layer's operations.
#pragma once

#include "en2d/Ui2dServices2d.h"

class Ui2dServicesDialog : public Ui2dServices2d
{
public:
    // The frame's dialog draw: from layer 10 down, the root group.
    void layer_reset() override;
    bool dialog_query_root() override;
    void dialog_process() override;
    int dialog_res_sets_load() override;
    void dialog_res_sets_free() override;
    int dialog_load_descs() override;
    void dialog_clear() override;
    bool dialog_root_left_held() override;
    void dialog_bring_to_front(uint32_t id) override;
};

// The one the shell installs.
extern Ui2dServicesDialog ui2d_services_dialog;
