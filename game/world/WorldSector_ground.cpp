// The ground's entry points, neutral until the ground code defines them.
#include "world/WorldSector.h"

void SectorGroundDelete::operator()(SectorGround*) const {}
void WorldSector::load_ground(Reslx&) {}
void WorldSector::free_ground_build_data() {}
void WorldSector::free_ground() {}
