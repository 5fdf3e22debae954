#include "en/services/TableServices.h"

namespace {

class NullTableServices final : public TableServices
{
public:
    void create_registry() override {}
    void register_unit_animations(int) override {}
    void load_level(int) override {}
    void unload() override {}
};

NullTableServices null_services;
TableServices* installed = &null_services;

} // namespace

TableServices& table_services()
{
    return *installed;
}

void install_table_services(TableServices* services)
{
    installed = services ? services : &null_services;
}
