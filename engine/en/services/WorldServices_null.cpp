/*
 * Holds the pointer behind world_services(); it starts at a file-local null object and returns to
 * it on nullptr, so callers get a usable reference without checking for a supplier.
 */
#include "en/services/WorldServices.h"

namespace {

class NullWorldServices final : public WorldServices
{
public:
    void view_input_update() override {}
    int32_t viewed_floor() override { return 0; }
    void view_update(int32_t) override {}
    bool view_camera_position(float*) override { return false; }
    int32_t current_view() override { return 0; }
};

NullWorldServices null_services;
WorldServices* installed = &null_services;

} // namespace

WorldServices& world_services()
{
    return *installed;
}

void install_world_services(WorldServices* services)
{
    installed = services ? services : &null_services;
}
