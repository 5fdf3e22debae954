#include "grounds/TrafficSys.h"

TrafficSys traffic_sys;

void TrafficSys::clear()
{
    car_roads.clear();
    walk_roads.clear();
    vehicles.clear();
}
