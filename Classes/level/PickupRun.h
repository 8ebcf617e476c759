#pragma once

// What a pickup may do to the run it lies in: take its own body out after the
// physics step and refill one meter. The game layer implements it.

class b2Body;

class PickupRun {
  public:
    /// Queues body for destruction after the next physics step.
    virtual void removeB2Body(b2Body* body) = 0;
    /// Refills a meter by amount; it stops at 0 (full).
    virtual void fuelbarplus(float amount) = 0;
    virtual void waterbarplus(float amount) = 0;
    virtual void tyrebarplus(float amount) = 0;

  protected:
    ~PickupRun() = default;
};
