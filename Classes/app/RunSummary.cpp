#include "app/RunSummary.h"

#include <cstdio>

#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

}  // namespace

std::string runSummaryJson(const Application& app) {
    const Director* d = Director::getInstance();
    const FrameStats& stats = app.stats();
    const Scene* scene = d->getRunningScene();
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\": %llu, \"seconds\": %.3f, \"scene\": %s, "
                  "\"draw_calls_per_frame\": %g, \"draw_calls_max\": %d, "
                  "\"ms_per_frame\": %.3f, \"allocs_per_frame_median\": %g, "
                  "\"frames_with_allocs\": %llu}",
                  static_cast<unsigned long long>(d->getTotalFrames()), d->getGameTime(),
                  jsonString(scene ? scene->screenName() : "none").c_str(), stats.medianDrawCalls(),
                  stats.maxDrawCalls(), stats.medianWorkMs(), stats.medianAllocations(),
                  static_cast<unsigned long long>(stats.framesWithAllocations));
    return buf;
}
