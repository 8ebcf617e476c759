#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "services/SocialProfileService.h"

/// The actions on the chosen network: log in, post a message or a story, log
/// out. Logged out it offers Login; logged in, the two posts and Logout; Home
/// is always there, like on every screen pushed over another (the session
/// stays the service's). The state changes only when the service reports a
/// finished login or logout.
class SocialSharingDetailScene : public engine::Layer {
  public:
    /// The status posted by Post Message.
    static constexpr const char* kStatusMessage = "I like the game Velkaro!, try it";
    /// Message and name of the story.
    static constexpr const char* kStoryMessage = "The story of Velkaro";
    static constexpr const char* kStoryCaption = "Velkaro Story";
    static constexpr const char* kStoryDescription =
        "Velkaro is a simple and very intuitive game for all age group. Car Jumping game with "
        "different types of Ramp placed at random position to create more fun. More fun is to "
        "spin the car while jumping for extreme challenge and additional score. Gaining points "
        "will help to unlock different types of vehicles and have different driving experiance.";

    /// A scene holding a new instance for the network stored under "social".
    static engine::Scene* scene();
    bool init() override;
    ~SocialSharingDetailScene() override;
    const char* className() const override { return "SocialSharingDetailScene"; }

    void login();
    /// Posts kStatusMessage as the status.
    void postmessage();
    /// Posts the story, with the portfolio page as link and the story picture.
    void poststory();
    void logout();
    /// Back to the network choice beneath.
    void firstscene();
    /// Observers of the finished login and logout.
    void onLoginFinished(engine::Ref* profile);
    void onLogoutFinished(engine::Ref* object);

    /// The network the actions go to.
    SocialProvider provider = SocialProvider::Facebook;
    engine::MenuItemSprite* loginItem = nullptr;
    engine::MenuItemSprite* postMessageItem = nullptr;
    engine::MenuItemSprite* postStoryItem = nullptr;
    engine::MenuItemSprite* logoutItem = nullptr;
    engine::MenuItemSprite* homeItem = nullptr;

  private:
    void showLoggedIn(bool loggedIn);
};
