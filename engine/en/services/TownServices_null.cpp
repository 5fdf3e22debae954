/*
 * Forwards town frame steps to the installed services; by default the steps do nothing and
 * current_town() reports 0, meaning no town is current.
 */
#include "en/services/TownServices.h"

namespace {

class NullTownServices final : public TownServices
{
public:
    void frame_step() override {}
    void frame_customers() override {}
    int32_t current_town() override { return 0; }
};

NullTownServices null_services;
TownServices* installed = &null_services;

} // namespace

TownServices& town_services()
{
    return *installed;
}

void install_town_services(TownServices* services)
{
    installed = services ? services : &null_services;
}
