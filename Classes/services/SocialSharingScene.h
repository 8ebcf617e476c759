#pragma once

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

/// The choice of social network, pushed over the main menu: each network
/// stores its number under "social" and pushes the actions screen. Only the
/// networks the social service can post to are offered.
class SocialSharingScene : public engine::Layer {
  public:
    /// Values stored under "social".
    static constexpr int kFacebook = 1;
    static constexpr int kTwitter = 2;
    static constexpr int kGoogle = 3;

    /// A scene holding a new instance.
    static engine::Scene* scene();
    bool init() override;
    const char* className() const override { return "SocialSharingScene"; }

    /// Facebook: "social" = 1, then the actions screen.
    void tryPostOnFB();
    /// Twitter: "social" = 2, then the actions screen.
    void trySendATweet();
    /// Google+: "social" = 3, then the actions screen.
    void trySendgplus();
    /// Back to the main menu beneath.
    void firstscene();

  private:
    static void choose(int network);
};
