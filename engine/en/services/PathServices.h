// What the shell asks of path finding: the navigation-mesh slot table's
// start and stop.
// The supplier installs its own in install_services(); until then the null
// one answers (none, 0, false).
#pragma once

class PathServices
{
public:
    virtual ~PathServices() = default;

    virtual void navmesh_init_table() = 0;
    virtual void navmesh_free_table() = 0;
};

// The installed one; the null one by default.
PathServices& path_services();
// nullptr puts the null one back.
void install_path_services(PathServices* services);
