#pragma once

// What the built-in driver needs of the run: the vehicle to drive and the
// phase in which the pad counts. The game layer implements it.

class BodyNode;
struct RunStatus;

class AutopilotRun {
  public:
    /// The run's vehicle, or null once it is gone.
    virtual BodyNode* vehicle() const = 0;
    virtual const RunStatus& runStatus() const = 0;

  protected:
    ~AutopilotRun() = default;
};
