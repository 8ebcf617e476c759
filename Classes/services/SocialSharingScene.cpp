#include "services/SocialSharingScene.h"

#include <vector>

#include "app/SettingsKeys.h"
#include "engine/resources/Settings.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/SceneWithLayer.h"
#include "frontend/FrameButton.h"
#include "frontend/FrontEndInput.h"
#include "frontend/MenuPalette.h"
#include "services/SocialProfileService.h"
#include "services/SocialSharingDetailScene.h"

using namespace engine;

namespace {
// The networks' row spans the design width.
constexpr float kRowWidth = 480;
}  // namespace

Scene* SocialSharingScene::scene() {
    return sceneWithLayer<SocialSharingScene>();
}

bool SocialSharingScene::init() {
    Layer::init();
    addChild(paletteBackground(kMenuPalette, 3), -10);

    struct Network {
        SocialProvider provider;
        const char* frame;
        void (SocialSharingScene::*choose)();
    };
    const Network networks[] = {
        {SocialProvider::Facebook, "Facebook", &SocialSharingScene::tryPostOnFB},
        {SocialProvider::Twitter, "Twitter", &SocialSharingScene::trySendATweet},
        {SocialProvider::Google, "Googleplus", &SocialSharingScene::trySendgplus},
    };
    // Only the networks a post can reach in this build, spread across the row.
    std::vector<const Network*> shown;
    for (const Network& network : networks) {
        if (SocialProfileService::shared().canPost(network.provider))
            shown.push_back(&network);
    }
    std::vector<MenuItem*> items;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const float x =
            kRowWidth * static_cast<float>(i + 1) / static_cast<float>(shown.size() + 1);
        items.push_back(
            frameButton(shown[i]->frame, {x, 160},
                        [this, choose = shown[i]->choose](Ref*) { (this->*choose)(); }));
    }
    MenuItem* home = frameButton("Home", {50, 50}, [this](Ref*) { firstscene(); });
    items.push_back(home);
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu, 1);
    addFrontEndInput(this, {menu}, items.front(), [this] { firstscene(); });
    return true;
}

// The number must be stored before the next scene is built, because that scene's init() reads it
// to pick its provider. Pressing Twitter stores 2, which the actions screen turns into
// SocialProvider::Twitter; pushing first would leave it with the previous choice.
void SocialSharingScene::choose(int network) {
    Settings::getInstance().setIntegerForKey(settings_keys::kSocial, network);
    Settings::getInstance().flush();
    Director::getInstance()->pushScene(SocialSharingDetailScene::scene());
}

void SocialSharingScene::tryPostOnFB() {
    choose(kFacebook);
}

void SocialSharingScene::trySendATweet() {
    choose(kTwitter);
}

void SocialSharingScene::trySendgplus() {
    choose(kGoogle);
}

void SocialSharingScene::firstscene() {
    popScreen(this);
}
