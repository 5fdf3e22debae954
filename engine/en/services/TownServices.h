// What the shell asks of the grounds, towns and traffic: the towns' frame
// steps of the fast-forward step.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

#include <cstdint>

class TownServices
{
public:
    virtual ~TownServices() = default;

    // Every town's frame step.
    virtual void frame_step() = 0;
    // Every town's customer frame step.
    virtual void frame_customers() = 0;
    // Record number of the current town; 0 when no town is current.
    virtual int32_t current_town() = 0;
};

// The installed one; the null one by default.
TownServices& town_services();
// nullptr puts the null one back.
void install_town_services(TownServices* services);
