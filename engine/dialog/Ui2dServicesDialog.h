// The dialog system's side of the 2D services: the dialog manager and its
// resource sets, on top of the 2D layer's operations.
#pragma once

#include "en2d/Ui2dServices2d.h"

class Ui2dServicesDialog : public Ui2dServices2d
{
public:
    bool dialog_root_left_held() override;
    void dialog_bring_to_front(uint32_t id) override;
};

// The one the shell installs.
extern Ui2dServicesDialog ui2d_services_dialog;
