#include "en/services/PathServices.h"

namespace {

class NullPathServices final : public PathServices
{
public:
    void navmesh_init_table() override {}
    void navmesh_free_table() override {}
};

NullPathServices null_services;
PathServices* installed = &null_services;

} // namespace

PathServices& path_services()
{
    return *installed;
}

void install_path_services(PathServices* services)
{
    installed = services ? services : &null_services;
}
