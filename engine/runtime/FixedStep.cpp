#include "engine/runtime/FixedStep.h"

#include <cmath>

namespace engine {

int FixedStep::advance(double dt, int maxSteps) {
    const double step = kStep;
    if (!(dt > 0) || !std::isfinite(dt))
        return 0;
    owed_ += dt;
    const double due = std::floor(owed_ / step + kSnap);
    if (due > maxSteps) {
        owed_ = 0;
        return maxSteps;
    }
    owed_ -= due * step;
    return static_cast<int>(due);
}

std::uint32_t FixedStep::stepsIn(double seconds) {
    return static_cast<std::uint32_t>(std::lround(seconds / kStep));
}

}  // namespace engine
