#include "en/services/MenuServices.h"

namespace {

class NullMenuServices final : public MenuServices
{
public:
    bool debug_tangent_switch() override { return false; }
};

NullMenuServices null_menu_services;
MenuServices* installed = &null_menu_services;

} // namespace

MenuServices& menu_services()
{
    return *installed;
}

void install_menu_services(MenuServices* s)
{
    installed = s ? s : &null_menu_services;
}
