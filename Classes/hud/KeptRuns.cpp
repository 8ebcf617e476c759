#include "hud/KeptRuns.h"

#include <algorithm>
#include <utility>

#include "engine/base/EngineContext.h"
#include "engine/runtime/FixedStep.h"
#include "engine/runtime/StandbyContext.h"
#include "engine/services/AudioEngine.h"
#include "hud/HUD.h"
#include "hud/HUDRun.h"
#include "replay/RunTape.h"

namespace {

std::uint32_t spacing(std::uint32_t length) {
    const auto even = static_cast<std::uint32_t>(length / (KeptRuns::kMostKept + 1));
    return std::clamp(even, engine::FixedStep::stepsIn(KeptRuns::kClosestSeconds),
                      engine::FixedStep::stepsIn(KeptRuns::kFurthestSeconds));
}

}  // namespace

KeptRuns::KeptRuns(std::uint32_t length) : interval_(spacing(length)) {
    for (std::uint32_t goal = interval_; goal < length && slots_.size() < kMostKept;
         goal += interval_)
        slots_.emplace_back(goal);
}

KeptRuns::~KeptRuns() {
    for (Slot& slot : slots_)
        drop(slot);
}

std::uint32_t KeptRuns::at(const Slot& slot) {
    return slot.tape ? slot.tape->stepsDone() : 0;
}

void KeptRuns::dismiss(Kept& kept) {
    if (!kept.scene)
        return;
    // Entered when it was made, it leaves as the director leaves a scene.
    kept.scene->onExitTransitionDidStart();
    kept.scene->onExit();
    kept.scene->cleanup();
    kept.standby->stop();
    kept = {};
}

void KeptRuns::drop(Slot& slot) {
    Kept kept{std::move(slot.scene), 0, slot.standby};
    dismiss(kept);
    slot = Slot(slot.goal);
}

bool KeptRuns::drive(Slot& slot, std::uint32_t steps) {
    // A run that ends (or starts to) before its point is not kept: its end
    // would reach the director.
    for (std::uint32_t i = 0; i < steps; ++i) {
        if (slot.hud->runState() != HUD::RunState::Playing)
            return false;
        slot.standby->step();
    }
    return slot.hud->runState() == HUD::RunState::Playing;
}

void KeptRuns::build(const HUDRun& game) {
    const auto next = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) {
        return !s.lost && (!s.scene || at(s) < s.goal);
    });
    if (next == slots_.end())
        return;
    Slot& slot = *next;
    // A kept run's steps play no sound.
    const engine::AudioSilence silence;
    std::uint32_t budget = kStepsPerFrame;
    if (!slot.scene) {
        slot.standby = &engine::StandbyContext::acquire();
        const engine::CurrentContext current(slot.standby->context());
        slot.scene = engine::RefPtr<engine::Scene>(game.nextRunScene());
        slot.hud = slot.scene ? slot.scene->getChildOfType<HUD>() : nullptr;
        slot.tape = slot.hud ? slot.hud->getChildOfType<RunTape>() : nullptr;
        if (!slot.tape) {
            slot = Slot(slot.goal);
            slot.lost = true;
            return;
        }
        // Entered as the director enters a scene it shows.
        slot.scene->onEnter();
        slot.scene->onEnterTransitionDidFinish();
        budget -= kNewRunSteps;
    }
    if (!drive(slot, std::min(budget, slot.goal - at(slot)))) {
        drop(slot);
        slot.lost = true;
    }
}

KeptRuns::Kept KeptRuns::take(std::uint32_t from, std::uint32_t target) {
    Slot* best = nullptr;
    for (Slot& slot : slots_) {
        const std::uint32_t stands = at(slot);
        if (slot.scene && stands > from && stands < target && (!best || stands > at(*best)))
            best = &slot;
    }
    if (!best)
        return {};
    Kept kept{best->scene, at(*best), best->standby};
    *best = Slot(best->goal);
    return kept;
}

bool KeptRuns::ready() const {
    return std::all_of(slots_.begin(), slots_.end(),
                       [](const Slot& s) { return s.lost || (s.scene && at(s) == s.goal); });
}
