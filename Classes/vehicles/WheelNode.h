#pragma once

// The wheel nodes of the vehicles, named as the vehicles name them;
// they are one wheel with a row each, differing only in their picture.

#include "vehicles/VehicleRig.h"

/// What sets one wheel class apart from another.
struct WheelRow {
    const char* className;
    /// Frame name in the scene atlas.
    const char* picture;
};

/// One row per wheel class, in the order of the classes below.
inline constexpr WheelRow kWheelRows[] = {
    {"WheelNode", "Race Car Wheel.png"},   {"WheelNode1", "Car Wheel.png"},
    {"WheelNode2", "Jeep Wheel.png"},      {"WheelNode3", "Taxi Wheel.png"},
    {"WheelNode4", "Ambulance Wheel.png"}, {"WheelNode5", "Limo Wheel.png"},
    {"WheelNode6", "Tractor Wheel2.png"},  {"WheelNode7", "Tractor Wheel1.png"},
};

/// A wheel class over kWheelRows[Row], with its own actionWithBody.
template <class Self, int Row>
class NamedWheel : public NamedBodyNode<Self, WheelRig> {
  public:
    const char* className() const override { return kWheelRows[Row].className; }

  protected:
    NamedWheel() : NamedBodyNode<Self, WheelRig>(kWheelRows[Row].picture) {}
};

/// Race Car.
class WheelNode : public NamedWheel<WheelNode, 0> {};
/// Car.
class WheelNode1 : public NamedWheel<WheelNode1, 1> {};
/// Jeep.
class WheelNode2 : public NamedWheel<WheelNode2, 2> {};
/// Taxi.
class WheelNode3 : public NamedWheel<WheelNode3, 3> {};
/// Ambulance.
class WheelNode4 : public NamedWheel<WheelNode4, 4> {};
/// Limo.
class WheelNode5 : public NamedWheel<WheelNode5, 5> {};
/// Tractor, front wheel (wheel 2).
class WheelNode6 : public NamedWheel<WheelNode6, 6> {};
/// Tractor, rear wheel (wheel 1).
class WheelNode7 : public NamedWheel<WheelNode7, 7> {};
