// Cost of one action pass over many busy nodes, and proof that a steady pass
// (no action added) allocates nothing.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/AllocCounter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Node.h"

using namespace engine;

// Every node runs a looping sequence with a call-back (cycles restart inside
// the measured frames) and a second, plain looping action.
static void BM_ActionPass(benchmark::State& state) {
    Director* director = Director::getInstance();
    ActionManager& actions = *director->getActionManager();
    std::vector<RefPtr<Node>> nodes;
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        RefPtr<Node> node = Node::create();
        node->onEnter();
        node->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.2f, {10, 0}), ScaleTo::create(0.1f, 1.2f),
                              CallFunc::create([&calls] { ++calls; }), Blink::create(0.2f, 2),
                              FadeTo::create(0.1f, 100), DelayTime::create(0.05f)})));
        node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        nodes.push_back(node);
    }
    AutoreleasePool::instance().drain();
    actions.update(1.0f / 60);

    const std::uint64_t allocsBefore = allocationCount();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        actions.update(1.0f / 60);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount() - allocsBefore) / static_cast<double>(frames);
    state.counters["callbacks_per_frame"] =
        static_cast<double>(calls) / static_cast<double>(frames + 1);
    director->reset();
}
BENCHMARK(BM_ActionPass)->Arg(200);
