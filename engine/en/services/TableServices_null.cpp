#include "en/services/TableServices.h"

namespace {

class NullTableServices final : public TableServices
{
public:
    int32_t texture_count() override { return 0; }
    int32_t texture_kind(int32_t) override { return -1; }
    int32_t room_type_count() override { return 0; }
};

NullTableServices null_table;
TableServices* installed_table = &null_table;

} // namespace

TableServices& table_services()
{
    return *installed_table;
}

void install_table_services(TableServices* s)
{
    installed_table = s ? s : &null_table;
}
