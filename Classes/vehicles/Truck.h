#pragma once

// The vehicles, by the names the game and the level files use. Each is
// the one rig with its own row of constants (VehicleSpecs.cpp).

#include "vehicles/VehicleRig.h"

/// A vehicle class over row Number − 1 of the table, with its own actionWithBody
/// (the chassis body and the game layer).
template <class Self, int Number>
class NamedVehicle : public NamedBodyNode<Self, VehicleRig> {
  protected:
    NamedVehicle() : NamedBodyNode<Self, VehicleRig>(vehicleSpec(Number)) {}
};

/// Vehicle 1, Race Car.
class Truck : public NamedVehicle<Truck, 1> {};
/// Vehicle 2, Car.
class Truck1 : public NamedVehicle<Truck1, 2> {};
/// Vehicle 3, Jeep.
class Truck2 : public NamedVehicle<Truck2, 3> {};
/// Vehicle 4, Taxi.
class Truck3 : public NamedVehicle<Truck3, 4> {};
/// Vehicle 5, Ambulance.
class Truck4 : public NamedVehicle<Truck4, 5> {};
/// Vehicle 6, Limo.
class Truck5 : public NamedVehicle<Truck5, 6> {};
/// Vehicle 7, Tractor.
class Truck6 : public NamedVehicle<Truck6, 7> {};
