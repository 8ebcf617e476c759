#pragma once

// Figures of the frames a program ran, for --summary and the benchmarks. A
// frame's own work is input, update, building the draw queue and submitting
// it; the wait in the present, the pacing and work timed apart (ApartTimer)
// are kept out of it and recorded beside it.

#include <cstdint>
#include <vector>

namespace engine {

struct FrameStats {
    std::vector<float> workMs;          // per frame: the frame's own work
    std::vector<float> presentMs;       // per frame: the wait in the present
    std::vector<float> apartMs;         // per frame: work timed apart
    std::vector<float> cpuMs;           // per frame: process CPU, all threads, to the next frame
    std::vector<float> wallMs;          // per frame: wall time to the next frame
    std::vector<std::uint8_t> playing;  // per frame: 1 when a run was playing
    std::vector<std::uint32_t> allocations;  // per frame: heap allocations
    std::vector<std::uint16_t> drawCalls;    // per frame
    std::uint64_t framesWithAllocations = 0;

    /// The time figures over the frames in which a run was playing, or over
    /// every frame when none was.
    struct Times {
        double workMedianMs = 0;
        double workP99Ms = 0;
        double workMaxMs = 0;
        double presentMedianMs = 0;
        double apartMeanMs = 0;
        double cpuMeanMs = 0;
        double frameToFrameMedianMs = 0;
    };
    /// Seconds from the program's start to the end of its first frame; 0 before it.
    double firstFrameSeconds = 0;

    void reserve(std::size_t frames);
    void clear();
    Times times() const;
    double medianAllocations() const;
    double medianDrawCalls() const;
    int maxDrawCalls() const;
};

}  // namespace engine
