/*
 * Hands out one replaceable floor service; the default reports no current floor and owner 0.
 */
#include "en/services/FloorServices.h"

namespace {

class NullFloorServices final : public FloorServices
{
public:
    bool has_current_floor() override { return false; }
    void floor_rebuild_light() override {}
    void floor_mark_refresh() override {}
    int32_t floor_owner(int32_t) override { return 0; }
};

NullFloorServices null_floor;
FloorServices* installed_floor = &null_floor;

} // namespace

FloorServices& floor_services()
{
    return *installed_floor;
}

// Takes no ownership: s must stay alive until it is replaced.
void install_floor_services(FloorServices* s)
{
    installed_floor = s ? s : &null_floor;
}
