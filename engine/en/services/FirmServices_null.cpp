/*
 * Routes firm calls to one replaceable object; by default both polls report no work and no firm
 * has a type or hotel name.
 */
#include "en/services/FirmServices.h"

namespace {

class NullFirmServices final : public FirmServices
{
public:
    bool server_poll(uint32_t) override { return false; }
    bool client_poll(uint32_t) override { return false; }
    bool client_restart_requested() override { return false; }
    void client_close() override {}
    void client_set_host(const char*) override {}
    void update_ratings() override {}
    int32_t firm_type(int32_t) override { return 0; }
    const char* current_hotel_name() override { return nullptr; }
};

NullFirmServices null_services;
FirmServices* installed = &null_services;

} // namespace

FirmServices& firm_services()
{
    return *installed;
}

// Nothing is deleted on replacement, so the installed object stays the caller's and must live
// until another is installed.
void install_firm_services(FirmServices* services)
{
    installed = services ? services : &null_services;
}
