#include "app/HeadlessReplay.h"

#include <memory>
#include <string>
#include <utility>

#include "app/GameApplication.h"
#include "engine/platform/BackendFactory.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineLifecycle.h"
#include "hud/HUD.h"
#include "replay/RunTape.h"
#include "scene/HelloWorld.h"

bool playedToTheEnd(const RunRecording& recording) {
    const HelloWorld* game = HelloWorld::ofRunningScene();
    if (!game || !game->tape)
        return false;
    return (game->hud && game->hud->runState() == HUD::RunState::GameOver) ||
           game->tape->stepsDone() > recording.steps;
}

RunFigures playedFigures() {
    const HelloWorld* game = HelloWorld::ofRunningScene();
    return game ? figuresOf(*game) : RunFigures{};
}

RunFigures replayHeadless(std::shared_ptr<const RunRecording> recording) {
    if (!recording)
        return {};
    const std::shared_ptr<const RunRecording> before = HelloWorld::getWatchedRecording();
    HelloWorld::setWatchedRecording(recording);
    engine::startEngine();
    std::unique_ptr<engine::Backend> backend = engine::createHeadlessBackend();
    engine::BackendConfig config;
    config.mute = true;
    RunFigures figures;
    if (backend->init(config)) {
        GameApplication app;
        app.setWatching(true);
        // Nothing is fetched: the run is all there is.
        app.setPromotionUrl(std::string());
        engine::Application::RunOptions run;
        run.afterFrame = [&](std::uint64_t) {
            if (playedToTheEnd(*recording))
                engine::Director::getInstance()->end();
        };
        if (app.run(*backend, run) == 0)
            figures = playedFigures();
        app.shutDown(*backend);
    }
    HelloWorld::setWatchedRecording(before);
    return figures;
}
