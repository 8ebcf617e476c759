#pragma once

#include "engine/runtime/Application.h"
#include "engine/scene/Scene.h"

/// The application object: fixes the screen geometry, loads what every scene
/// shares (atlases, sound effects) and runs the first scene.
class GameApplication : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override;
    /// A playing run pauses: the player comes back to the pause screen.
    void applicationDidLoseFocus() override;
    /// Vehicle 1 to 7: start with a run of it instead of the front end; 0: the front end.
    void setPlayVehicle(int number) { playVehicle_ = number; }
    /// True: the built-in driver plays the run that --play starts.
    void setAutopilot(bool on) { autopilot_ = on; }
    /// True: start at the main menu instead of the logo screens.
    void setSkipIntro(bool skip) { skipIntro_ = skip; }

    /// Atlases in the order they are loaded.
    static constexpr const char* kAtlases[] = {"Buttons.plist", "Scene-1.plist", "Scene.plist",
                                               "platforms.plist"};
    /// Sound effects in the order they are preloaded.
    static constexpr const char* kEffects[] = {"Wining.wav",      "Truck-Start.wav",
                                               "pickup_star.wav", "Truck-Accelerate.wav",
                                               "Truck-Brake.wav", "Tolvane.wav"};

  private:
    void setUpScreen();
    void loadSharedAssets();
    engine::Scene* firstScene();

    int playVehicle_ = 0;
    bool autopilot_ = false;
    bool skipIntro_ = false;
};
