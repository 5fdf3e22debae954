// Defaults of the seams: they do nothing until the systems above the shell
// install their own.
#include "en/GameHooks.h"

namespace {

// Real functions in the slots let a caller invoke a hook without testing the pointer first.
void nothing() {}
void no_text(const char*) {}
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
    // Writes all 11 entries, so the caller may pass an uninitialised array.
    for (int i = 0; i < DeviceHooks::frame_count_number; ++i)
        out[i] = 0;
}
int32_t no_rows(const char*)
{
    return 0;
}
const char* no_row(const char*, int32_t)
{
    return nullptr;
}

} // namespace

// The initialisers follow member order; a new hook needs its default both here and in
// reset_seams(), or its pointer is null.
GameHooks game_hooks = {nothing, nothing, nothing, nothing};
SaveHooks save_hooks = {no_text};
LightHooks light_hooks = {nothing};
DeviceHooks device_hooks = {no_device, no_surface, nothing, nothing, nothing, nothing, no_counts};
TableHooks table_hooks = {no_rows, no_row};

void reset_seams()
{
    game_hooks = {nothing, nothing, nothing, nothing};
    save_hooks = {no_text};
    light_hooks = {nothing};
    device_hooks = {no_device, no_surface, nothing, nothing, nothing, nothing, no_counts};
    table_hooks = {no_rows, no_row};
}
