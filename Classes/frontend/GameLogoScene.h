#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {
class HttpClient;
class HttpResponse;
class Menu;
class Sprite;
}  // namespace engine

/// The title screen: the game's title for three seconds, then the promotion
/// picture with Yes and No when one is configured and downloads, else straight
/// on to the main menu. While the picture is on its way (at most
/// kPictureSeconds), and made skippable (the desktop) during the three seconds
/// too, any key, click, touch or controller button goes on to the main menu.
class GameLogoScene : public engine::Layer {
  public:
    /// How long the title is shown before the download, in seconds.
    static constexpr float kShowTime = 3.0f;
    /// Limit of the picture's whole transfer, as for the configuration.
    static constexpr long kPictureSeconds = 5;
    /// The request's tag and the saved picture's name in the cache folder.
    static constexpr const char* kPictureFile = "img.png";

    /// A scene holding a new instance.
    static engine::Scene* scene();
    /// The same, skippable during the title's three seconds.
    static engine::Scene* skippableScene();
    bool init() override;
    const char* className() const override { return "GameLogoScene"; }

    /// The timed start of the download.
    void backCallback(float dt);
    /// Fetches the configured promotion picture, or goes on to the main menu
    /// when none is configured.
    void downLoadImage();
    /// The picture's response: saved and shown with Yes and No, or the main
    /// menu when there is none, it failed or it is no picture.
    void onImageDownLoaded(engine::HttpClient* client, engine::HttpResponse* response);
    /// Yes: the promotion popup when it has a title, else the main menu.
    void Taketo();
    /// No: the main menu.
    void Exit();

    /// True from the picture's request until its answer or a skip.
    bool isWaitingForPicture() const { return waiting_; }

    bool touchBegan(const engine::Touch& touch) override;
    bool keyPressed(engine::Key key, bool repeat) override;
    bool padPressed(engine::PadButton button) override;

    /// The promotion picture; null until it is shown.
    engine::Sprite* promotionPicture() const { return picture_; }
    /// Yes and No; null until the picture is shown.
    engine::Menu* answerMenu() const { return answers_; }

  private:
    void toMenu();
    void showPicture();
    void setWaiting(bool waiting);
    /// Takes input while a press can go on to the menu.
    void listenForSkip();
    bool skipWait();

    engine::Sprite* picture_ = nullptr;
    engine::Menu* answers_ = nullptr;
    bool skippable_ = false;
    bool waiting_ = false;
    bool leaving_ = false;  // the menu is on its way; a late answer is dropped
};
