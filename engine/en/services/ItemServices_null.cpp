/*
 * Forwards to one replaceable item service, borrowed from its installer; the default ignores light
 * switching, and nullptr restores it.
 */
#include "en/services/ItemServices.h"

namespace {

class NullItemServices final : public ItemServices
{
public:
    void items_switch_lights(uint8_t) override {}
};

NullItemServices null_item;
ItemServices* installed_item = &null_item;

} // namespace

ItemServices& item_services()
{
    return *installed_item;
}

void install_item_services(ItemServices* s)
{
    installed_item = s ? s : &null_item;
}
