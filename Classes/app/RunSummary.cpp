#include "app/RunSummary.h"

#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "engine/base/JsonText.h"
#include "engine/resources/SaveReport.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "hud/HUD.h"
#include "hud/ReplayTheatre.h"
#include "replay/RunTape.h"
#include "scene/HelloWorld.h"

using namespace engine;

namespace {

long peakRssKb() {
    // ru_maxrss is a high-water mark: it does not fall when memory is given back. Linux counts it
    // in kilobytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The run's figures, when the running screen is the game.
std::string runFigures(const Scene* scene) {
    const HelloWorld* game = scene ? scene->getChildOfType<HelloWorld>() : nullptr;
    if (!game)
        return "";
    const RunFigures f = figuresOf(*game);
    // A watched run says where it was left and at what speed.
    char watched[96] = "";
    if (const ReplayTheatre* theatre =
            game->hud ? game->hud->getChildOfType<ReplayTheatre>() : nullptr)
        std::snprintf(
            watched, sizeof watched, ", \"position_s\": %.3f, \"speed\": %g, \"paused\": %s",
            theatre->positionSeconds(), theatre->speed(), theatre->isHeld() ? "true" : "false");
    // One level per kind of the upgrade table, in its order.
    std::string upgrades;
    for (const std::uint8_t level : game->upgrades)
        upgrades += (upgrades.empty() ? "" : ", ") + std::to_string(level);
    char buf[448];
    std::snprintf(buf, sizeof buf,
                  ", \"vehicle\": %d, \"world\": %d, \"upgrades\": [%s], "
                  "\"seed\": %u, \"distance\": %d, \"spins\": %d, \"total\": %d, "
                  "\"tokens\": %d, \"state\": \"%s\"%s",
                  f.vehicle, f.world, upgrades.c_str(), game->runSeed, f.distance, f.spins, f.total,
                  game->run.tokenBalance, f.state.c_str(), watched);
    return buf;
}

}  // namespace

std::string runSummaryJson(const Application& app, const std::string& extraFields) {
    const Director* d = Director::getInstance();
    const FrameStats& stats = app.stats();
    const FrameStats::Times times = stats.times();
    const Scene* scene = d->getRunningScene();
    char buf[1024];
    std::snprintf(buf, sizeof buf,
                  "{\"frames\": %llu, \"seconds\": %.3f, \"scene\": %s, "
                  "\"draw_calls_per_frame\": %g, \"draw_calls_max\": %d, "
                  "\"ms_per_frame\": %.3f, \"ms_per_frame_p99\": %.3f, "
                  "\"ms_per_frame_max\": %.3f, \"present_ms\": %.3f, "
                  "\"cpu_ms_per_frame\": %.3f, \"autopilot_ms_per_frame\": %.3f, "
                  "\"frame_to_frame_ms\": %.3f, \"first_frame_s\": %.3f, \"peak_rss_kb\": %ld, "
                  "\"allocs_per_frame_median\": %g, \"frames_with_allocs\": %llu, "
                  "\"saved\": %s%s%s}",
                  static_cast<unsigned long long>(d->getTotalFrames()), d->getGameTime(),
                  jsonQuoted(scene ? scene->screenName() : "none").c_str(), stats.medianDrawCalls(),
                  stats.maxDrawCalls(), times.workMedianMs, times.workP99Ms, times.workMaxMs,
                  times.presentMedianMs, times.cpuMeanMs, times.apartMeanMs,
                  times.frameToFrameMedianMs, stats.firstFrameSeconds, peakRssKb(),
                  stats.medianAllocations(),
                  static_cast<unsigned long long>(stats.framesWithAllocations),
                  SaveReport::getInstance().allSaved() ? "true" : "false",
                  runFigures(scene).c_str(), extraFields.c_str());
    return buf;
}
