#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"
#include "services/CoreEventHandler.h"
#include "services/ProfileEventHandler.h"
#include "services/ServiceSettings.h"

/// The application object: fixes the screen geometry, loads what every scene
/// shares (atlases, sound effects) and runs the first scene.
class GameApplication : public engine::Application {
  public:
    /// Unregisters the event handlers from their dispatchers.
    ~GameApplication() override;
    bool applicationDidFinishLaunching() override;
    /// A playing run pauses: the player comes back to the pause screen.
    void applicationDidLoseFocus() override;
    /// A run's HUD is up and playing.
    bool isPlayingFrame() const override;
    /// Vehicle 1 to vehicleCount(): start with a run of it instead of the front end; 0: the front
    /// end.
    void setPlayVehicle(int number) { playVehicle_ = number; }
    /// The world of that run (0: the city).
    void setPlayWorld(int number) { playWorld_ = number; }
    /// True: start with a run that plays HelloWorld's watched recording.
    void setWatching(bool watching) { watching_ = watching; }
    /// True: the built-in driver plays every run, from --play or the menus.
    void setAutopilot(bool on);
    /// True: start at the main menu instead of the logo screens.
    void setSkipIntro(bool skip) { skipIntro_ = skip; }
    /// Looks up the game's files in its "hd" folder, where its art is, and
    /// keeps the options of the stored settings apart from the progress
    /// (settings_keys::isOption); called before anything the game reads is
    /// looked up.
    static void useGameFolders();
    /// Gives the screens that show another folder's their part of it: the
    /// Rankings screen the world board's view.
    static void wireScreens();
    /// Takes the data folder for this game (DataFolderLock) before anything of
    /// the progress is read; start-up takes it again (the same lock) and tells
    /// the player when another game holds it. False then: nothing is saved.
    static bool holdDataFolder();
    /// Starts decoding the atlases (and with withRunBackgrounds a run's
    /// backgrounds) on worker threads, so that they decode while the window and
    /// renderer are made; call it before the backend starts.
    static void prefetchSharedAssets(bool withRunBackgrounds);
    /// The promotion endpoint for this run instead of the setting ("" for none).
    void setPromotionUrl(std::optional<std::string> url) { promotionUrl_ = std::move(url); }
    /// The world board's address for this run instead of the setting.
    void setBoardUrl(std::optional<std::string> url) { boardUrl_ = std::move(url); }

    /// Address of the promotion configuration, set during start-up.
    std::string promotionConfigUrl;
    /// Handlers of the social-profile and core events, registered at start-up.
    std::unique_ptr<ProfileEventHandler> profileHandler = std::make_unique<ProfileEventHandler>();
    std::unique_ptr<CoreEventHandler> coreHandler = std::make_unique<CoreEventHandler>();

    /// Largest promotion picture the title screen accepts.
    static constexpr std::size_t kMaxPromotionPictureBytes = 2u << 20;
    /// Atlases in the order they are loaded. The logo screen shows its first
    /// frame once the first is in; the others arrive while it runs.
    static constexpr const char* kAtlases[] = {"Buttons.plist", "Scene-1.plist", "Scene.plist",
                                               "platforms.plist"};
    /// Sound effects in the order they are preloaded.
    static constexpr const char* kEffects[] = {"Wining.wav",      "Truck-Start.wav",
                                               "pickup_star.wav", "Truck-Accelerate.wav",
                                               "Truck-Brake.wav", "Tolvane.wav"};

  private:
    void wireServices(const ServiceSettings& settings);
    void startAdsAndPromotion(const ServiceSettings& settings);
    void setUpScreen();
    /// False, with a line naming each file, when a file the game cannot run
    /// without is missing (StartupFiles.h): start-up then stops.
    bool checkStartupFiles();
    /// The player hears of a settings file that could not be used, of a
    /// data folder another game holds, and of every save that fails later.
    void tellAboutSaves();
    void loadSharedAssets();
    /// The stored volumes and the frame rate counter.
    void applyOptions();
    bool firstSceneIsLogo() const;
    engine::Scene* firstScene();

    int playVehicle_ = 0;
    int playWorld_ = 0;
    bool watching_ = false;
    bool skipIntro_ = false;
    std::optional<std::string> promotionUrl_;
    std::optional<std::string> boardUrl_;
};
