// Until the device layer installs its own: no device, no surface, no counts.
#include "en/DeviceHooks.h"

namespace {

void nothing() {}
int32_t no_device()
{
    return 0;
}
bool no_surface()
{
    return false;
}
void no_counts(int32_t out[DeviceHooks::frame_count_number])
{
    for (int i = 0; i < DeviceHooks::frame_count_number; ++i)
        out[i] = 0;
}

constexpr DeviceHooks no_device_hooks = {no_device, no_surface, nothing,  nothing,
                                         nothing,   nothing,    no_counts};

} // namespace

DeviceHooks device_hooks = no_device_hooks;

void reset_device_hooks()
{
    device_hooks = no_device_hooks;
}
