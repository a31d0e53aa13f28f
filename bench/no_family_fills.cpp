// For a family with no fills of its own in bench/<isa>/: the floor is the portable fills.
#include "bench/floor_fills.h"

std::vector<Workload> FamilyFloorFills() { return {}; }
std::vector<Workload> FamilyNativeFloorFills() { return {}; }
