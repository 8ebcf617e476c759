/*
 * Boils the recorded frames down to medians, a 99th percentile, means and maxima. times() first
 * picks the frames that count and copies their figures out for the helpers, while the allocation
 * and draw call figures are taken over all recorded frames. Where there is nothing to measure the
 * result is 0.
 */
#include "engine/runtime/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The value below which fraction q of the values lie (nearest rank).
template <class T>
double quantileOf(std::vector<T> v, double q) {
    if (v.empty())
        return 0;
    // Four values with q 0.5 give rank 2 and index 1: the lower of the two middle values, not
    // their average.
    const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size())));
    const std::size_t k = std::min(v.size() - 1, rank > 0 ? rank - 1 : 0);
    auto at = v.begin() + static_cast<std::ptrdiff_t>(k);
    // Reorders the values, which is why v is a copy: the recorded vectors must keep their frame
    // order.
    std::nth_element(v.begin(), at, v.end());
    return static_cast<double>(*at);
}

double meanOf(const std::vector<float>& v) {
    double sum = 0;
    for (const float x : v)
        sum += x;
    return v.empty() ? 0 : sum / static_cast<double>(v.size());
}

}  // namespace

void FrameStats::reserve(std::size_t frames) {
    workMs.reserve(frames);
    presentMs.reserve(frames);
    apartMs.reserve(frames);
    cpuMs.reserve(frames);
    wallMs.reserve(frames);
    playing.reserve(frames);
    allocations.reserve(frames);
    drawCalls.reserve(frames);
}

void FrameStats::clear() {
    // Clearing keeps the reserved room, so recording can start again without allocating.
    workMs.clear();
    presentMs.clear();
    apartMs.clear();
    cpuMs.clear();
    wallMs.clear();
    playing.clear();
    allocations.clear();
    drawCalls.clear();
    framesWithAllocations = 0;
    firstFrameSeconds = 0;
}

FrameStats::Times FrameStats::times() const {
    // With no frame marked as playing, all frames count.
    const bool anyPlaying = std::find(playing.begin(), playing.end(), 1) != playing.end();
    std::vector<float> work, present, apart, cpu, wall;
    for (std::size_t i = 0; i < workMs.size(); ++i) {
        if (anyPlaying && !(i < playing.size() && playing[i]))
            continue;
        work.push_back(workMs[i]);
        present.push_back(i < presentMs.size() ? presentMs[i] : 0);
        apart.push_back(i < apartMs.size() ? apartMs[i] : 0);
        // A missing CPU or wall figure is left out rather than taken as 0, which would pull the
        // result down.
        if (i < cpuMs.size())
            cpu.push_back(cpuMs[i]);
        if (i < wallMs.size())
            wall.push_back(wallMs[i]);
    }
    Times t;
    t.workMedianMs = quantileOf(work, 0.5);
    t.workP99Ms = quantileOf(work, 0.99);
    t.workMaxMs = work.empty() ? 0 : *std::max_element(work.begin(), work.end());
    t.presentMedianMs = quantileOf(present, 0.5);
    t.apartMeanMs = meanOf(apart);
    t.cpuMeanMs = meanOf(cpu);
    t.frameToFrameMedianMs = quantileOf(wall, 0.5);
    return t;
}

double FrameStats::medianAllocations() const {
    return quantileOf(allocations, 0.5);
}

double FrameStats::medianDrawCalls() const {
    return quantileOf(drawCalls, 0.5);
}

int FrameStats::maxDrawCalls() const {
    return drawCalls.empty() ? 0 : *std::max_element(drawCalls.begin(), drawCalls.end());
}

}  // namespace engine
