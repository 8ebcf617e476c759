#pragma once

// The wheel nodes of the seven vehicles, named as the vehicles name them;
// they differ only in their picture.

#include "vehicles/VehicleRig.h"

/// A wheel class with its own actionWithBody.
template <class Self>
class NamedWheel : public WheelRig {
  public:
    /// Autoreleased; null when initialisation fails.
    static Self* actionWithBody(b2Body* body, HelloWorld* game) {
        return createWithBody<Self>(body, game);
    }

  protected:
    using WheelRig::WheelRig;
};

/// Race Car.
class WheelNode : public NamedWheel<WheelNode> {
  public:
    WheelNode() : NamedWheel("Race Car Wheel.png") {}
    const char* className() const override { return "WheelNode"; }
};

/// Car.
class WheelNode1 : public NamedWheel<WheelNode1> {
  public:
    WheelNode1() : NamedWheel("Car Wheel.png") {}
    const char* className() const override { return "WheelNode1"; }
};

/// Jeep.
class WheelNode2 : public NamedWheel<WheelNode2> {
  public:
    WheelNode2() : NamedWheel("Jeep Wheel.png") {}
    const char* className() const override { return "WheelNode2"; }
};

/// Taxi.
class WheelNode3 : public NamedWheel<WheelNode3> {
  public:
    WheelNode3() : NamedWheel("Taxi Wheel.png") {}
    const char* className() const override { return "WheelNode3"; }
};

/// Ambulance.
class WheelNode4 : public NamedWheel<WheelNode4> {
  public:
    WheelNode4() : NamedWheel("Ambulance Wheel.png") {}
    const char* className() const override { return "WheelNode4"; }
};

/// Limo.
class WheelNode5 : public NamedWheel<WheelNode5> {
  public:
    WheelNode5() : NamedWheel("Limo Wheel.png") {}
    const char* className() const override { return "WheelNode5"; }
};

/// Tractor, front wheel (wheel 2).
class WheelNode6 : public NamedWheel<WheelNode6> {
  public:
    WheelNode6() : NamedWheel("Tractor Wheel2.png") {}
    const char* className() const override { return "WheelNode6"; }
};

/// Tractor, rear wheel (wheel 1).
class WheelNode7 : public NamedWheel<WheelNode7> {
  public:
    WheelNode7() : NamedWheel("Tractor Wheel1.png") {}
    const char* className() const override { return "WheelNode7"; }
};
