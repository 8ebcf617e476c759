// Which pickups a vehicle part collects. The pickup classes join the game
// separately; until then a vehicle collects nothing.

#include "vehicles/Heromain.h"
#include "vehicles/VehicleRig.h"

void Heromain::updateCollisions() {}

void VehicleRig::updateCollisions() {}
