#pragma once

// What the HUD needs of the run it sits over: the meters and score it shows,
// the vehicle it measures and lends the pad to, the vehicle's best run, the
// end-of-run bookkeeping and the way to the next run. The game layer
// implements it.

class BodyNode;
struct RunStatus;

namespace engine {
class Scene;
}

class HUDRun {
  public:
    /// The meters, the run score and the token balance.
    virtual const RunStatus& runStatus() const = 0;
    /// The run's vehicle, or null once its body is gone.
    virtual BodyNode* vehicle() const = 0;
    /// The vehicle number 1 to vehicleCount() this run drives.
    virtual int drivenVehicle() const = 0;
    /// The world number it is driven in, 1 (the city) to worldCount().
    virtual int drivenWorld() const = 0;
    /// The best distance of this vehicle in this world on this level, -1
    /// without a best run.
    virtual int bestRunDistance() const = 0;
    /// The best run's total (distance and spin bonus), -1 without a best run.
    virtual int bestRunTotal() const = 0;
    /// A recording drives this run instead of the player.
    virtual bool isWatched() const = 0;
    /// Shows or hides the best run's ghost, when the run has one.
    virtual void showGhost(bool shown) = 0;
    /// Banks a played run's points and stores the balance.
    virtual void increaseScore(int points) = 0;
    /// A watched run's total: shown, banked nowhere.
    virtual void setRunScore(int total) = 0;
    /// Offers the run's recording, with the figures it ended with, as the
    /// vehicle's best.
    virtual void offerBestRun() = 0;
    /// The result covers the game layer, so it need not be drawn.
    virtual void hideGame() = 0;
    /// A fresh game scene for the next run.
    virtual engine::Scene* nextRunScene() const = 0;
    /// Watching ends: the runs from the vehicle selection are the player's.
    virtual void stopWatching() = 0;

  protected:
    ~HUDRun() = default;
};
