#include "app/HeadlessReplay.h"

#include <memory>
#include <string>
#include <utility>

#include "app/GameApplication.h"
#include "engine/platform/BackendFactory.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EngineLifecycle.h"
#include "engine/scene/Scene.h"
#include "hud/HUD.h"
#include "hud/ReplayTheatre.h"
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

HeadlessReplayer::HeadlessReplayer() {
    engine::startEngine();
    backend_ = engine::createHeadlessBackend();
    engine::BackendConfig config;
    config.mute = true;
    backendReady_ = backend_->init(config);
    app_ = std::make_unique<GameApplication>();
    app_->setWatching(true);
    // Nothing is fetched: the run is all there is.
    app_->setPromotionUrl(std::string());
}

HeadlessReplayer::~HeadlessReplayer() {
    if (backendReady_)
        app_->shutDown(*backend_);
}

bool HeadlessReplayer::ended() const {
    return failed_ || engine::Director::getInstance()->hasEnded();
}

RunFigures HeadlessReplayer::replay(std::shared_ptr<const RunRecording> recording) {
    if (!recording || !backendReady_ || ended())
        return {};
    const std::shared_ptr<const RunRecording> before = HelloWorld::getWatchedRecording();
    HelloWorld::setWatchedRecording(recording);
    // Played to its end unseen: nobody seeks.
    const bool keeps = ReplayTheatre::keepsRunsForSeeks();
    ReplayTheatre::setKeepsRunsForSeeks(false);
    engine::Director* director = engine::Director::getInstance();
    engine::Application::RunOptions run;
    run.until = [&] { return playedToTheEnd(*recording); };
    int code = 0;
    if (!launched_) {
        // The game starts with this run as its first scene.
        launched_ = true;
        code = app_->run(*backend_, run);
        failed_ = code != 0;
    } else {
        director->replaceScene(HelloWorld::scene());
        code = app_->runFrames(*backend_, run);
    }
    RunFigures figures = code == 0 ? playedFigures() : RunFigures{};
    // The finished run is let go now rather than kept until the next comes:
    // the next starts from an empty scene, as the first started from none,
    // and unpaused (the result pauses the director), as the game's own next
    // run does.
    if (!ended()) {
        director->resume();
        director->replaceScene(engine::Scene::create());
        engine::Application::RunOptions oneFrame;
        oneFrame.maxFrames = 1;
        app_->runFrames(*backend_, oneFrame);
    }
    HelloWorld::setWatchedRecording(before);
    ReplayTheatre::setKeepsRunsForSeeks(keeps);
    return figures;
}
