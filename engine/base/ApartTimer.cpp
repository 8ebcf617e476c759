/*
 * Sums scope times into one total as timers are destroyed. Nested timers count their shared time
 * twice.
 */
#include "engine/base/ApartTimer.h"

namespace engine {

namespace {
double gApartSeconds = 0;
}

ApartTimer::~ApartTimer() {
    gApartSeconds +=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

double ApartTimer::take() {
    const double s = gApartSeconds;
    gApartSeconds = 0;
    return s;
}

}  // namespace engine
