/*
 * Routes save-game error texts to the installed services; with the null object in place, a text
 * passed to set_last_error() is dropped.
 */
#include "en/services/SaveServices.h"

namespace {

class NullSaveServices final : public SaveServices
{
public:
    void set_last_error(const char*) override {}
};

NullSaveServices null_services;
SaveServices* installed = &null_services;

} // namespace

SaveServices& save_services()
{
    return *installed;
}

void install_save_services(SaveServices* services)
{
    installed = services ? services : &null_services;
}
