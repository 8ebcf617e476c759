#pragma once

// Runs of a watched recording kept standing at fixed points, so that a seek
// runs only the steps from the nearest one before it. Each is the recording's
// run made afresh on a context of its own (engine::StandbyContext) and driven
// a few steps at a time in the frames the player watches in, unseen and
// unheard; taken by a seek it becomes the shown run. A run the theatre shows
// is never kept: what one run does never reaches another.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {
class StandbyContext;
}
class HUD;
class HUDRun;
class RunTape;

class KeptRuns {
  public:
    /// At most kMostKept, evenly spaced, but no closer than kClosestSeconds
    /// (a seek key's step) nor further apart than kFurthestSeconds.
    static constexpr std::size_t kMostKept = 12;
    static constexpr double kClosestSeconds = 5;
    static constexpr double kFurthestSeconds = 60;
    /// Steps a frame drives them (about 2 ms), a new run counted as kNewRunSteps.
    static constexpr std::uint32_t kStepsPerFrame = 400;
    static constexpr std::uint32_t kNewRunSteps = 100;

    /// Runs of a recording of length steps.
    explicit KeptRuns(std::uint32_t length);
    ~KeptRuns();
    KeptRuns(const KeptRuns&) = delete;
    KeptRuns& operator=(const KeptRuns&) = delete;

    /// An idle frame's share of the building: runs made by game's
    /// nextRunScene, driven towards their points. A frame that builds makes
    /// new objects.
    void build(const HUDRun& game);

    struct Kept {
        engine::RefPtr<engine::Scene> scene;
        std::uint32_t at = 0;
        engine::StandbyContext* standby = nullptr;
    };
    /// A kept run taken and then not shown after all (another seek came
    /// first) leaves, as a dropped one does.
    static void dismiss(Kept& kept);
    /// Takes out the kept run standing furthest on after from and before
    /// target (so at least the step that lands is run and seen); its scene
    /// null when there is none.
    Kept take(std::uint32_t from, std::uint32_t target);
    /// The steps between kept runs.
    std::uint32_t interval() const { return interval_; }
    /// Every run is kept at its point (or could not be).
    bool ready() const;

  private:
    struct Slot {
        explicit Slot(std::uint32_t point) : goal(point) {}
        std::uint32_t goal;
        engine::RefPtr<engine::Scene> scene;
        engine::StandbyContext* standby = nullptr;
        const HUD* hud = nullptr;
        const RunTape* tape = nullptr;
        /// The run could not stand there (it ended before): never again.
        bool lost = false;
    };
    static void drop(Slot& slot);
    /// Steps done; false when the run can no longer be kept.
    bool drive(Slot& slot, std::uint32_t steps);
    static std::uint32_t at(const Slot& slot);

    std::uint32_t interval_;
    std::vector<Slot> slots_;
};
