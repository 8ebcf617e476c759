#include "engine/runtime/StandbyContext.h"

#include <memory>
#include <vector>

#include "engine/runtime/Director.h"
#include "engine/runtime/FixedStep.h"

namespace engine {

StandbyContext& StandbyContext::acquire() {
    // Never destroyed: see above.
    static auto* pool = new std::vector<std::unique_ptr<StandbyContext>>();
    for (const auto& standby : *pool) {
        if (standby->context_.liveNodes == 0) {
            standby->reset();
            return *standby;
        }
    }
    pool->push_back(std::unique_ptr<StandbyContext>(new StandbyContext()));
    pool->back()->reset();
    return *pool->back();
}

void StandbyContext::stop() {
    scheduler_.unscheduleAll();
    actions_.removeAllActions();
    touches_.removeAllHandlers();
    keys_.removeAllHandlers();
}

void StandbyContext::reset() {
    stop();
    context_ = Director::getInstance()->getContext();
    context_.scheduler = &scheduler_;
    context_.actionManager = &actions_;
    context_.touchDispatcher = &touches_;
    context_.keyDispatcher = &keys_;
    context_.stepsUnseen = true;
    context_.liveNodes = 0;
}

void StandbyContext::step() {
    const CurrentContext current(context_);
    scheduler_.update(FixedStep::kStep);
    actions_.update(FixedStep::kStep);
}

}  // namespace engine
