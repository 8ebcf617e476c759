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

}  // namespace engine
