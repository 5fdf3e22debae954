#include "UnitPaths.h"

#include "enpath/DetourPlanner.h"
#include "enpath/GridPath.h"
#include "units/Unit.h"

namespace unit_test {

void free_unit_paths()
{
    Unit::shared_path().clear();
    DetourPlanner::free();
}

} // namespace unit_test
