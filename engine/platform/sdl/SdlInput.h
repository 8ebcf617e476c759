#pragma once

// Turns SDL events into engine input events: the left mouse button as touch 0,
// fingers as touches 1 and up, keys by scancode, game-controller buttons and
// triggers, typed text, and the window events the engine cares about. Locations go through
// the show-all mapping into design points.

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include <array>
#include <vector>

#include "engine/platform/InputEvent.h"
#include "engine/platform/ShowAll.h"

namespace engine {

/// The engine key at a keyboard position; Key::Unknown for keys it has no name for.
Key keyFromScancode(SDL_Scancode scancode);

/// The engine button for an SDL controller button; false for buttons it has no
/// name for (paddles, touchpad, misc).
bool padButtonFromSdl(SDL_GameControllerButton button, PadButton& out);

class SdlInput {
  public:
    /// Touch ids of fingers start here (the mouse is touch 0).
    static constexpr int kFirstFingerId = 1;
    static constexpr int kMaxFingers = 10;
    /// Trigger axis values (0..32767) at which a trigger counts as pressed and
    /// released again; the gap keeps a trigger held near half travel from chattering.
    static constexpr int kTriggerPress = 16384;
    static constexpr int kTriggerRelease = 12288;

    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Opens every game controller already connected.
    void openControllers();
    void closeControllers();
    std::size_t controllerCount() const { return pads_.size(); }

    /// The mapping for the events that follow: the show-all viewport of the
    /// drawable, and the drawable and window sizes (they differ on high-DPI
    /// screens, where mouse coordinates are in window units).
    void setMapping(const ShowAllViewport& viewport, Size drawablePixels, Size windowUnits);

    /// Appends the engine events for one SDL event (often none).
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    /// Ends every touch in progress as cancelled (focus lost: its release may never come).
    void cancelTouches(std::vector<InputEvent>& out);

  private:
    struct Pad {
        SDL_GameController* controller;
        SDL_JoystickID id;
        std::array<bool, 2> triggerDown;  // left, right
    };

    void translateMouse(const SDL_Event& event, std::vector<InputEvent>& out);
    void translateFinger(const SDL_Event& event, std::vector<InputEvent>& out);
    void translateKey(const SDL_KeyboardEvent& key, std::vector<InputEvent>& out);
    void translateWindow(const SDL_WindowEvent& window, std::vector<InputEvent>& out);
    void translateTrigger(const SDL_ControllerAxisEvent& axis, std::vector<InputEvent>& out);
    void openController(int deviceIndex);
    void closeController(SDL_JoystickID id);
    Vec2 fromWindow(float x, float y) const;
    Vec2 fromNormalized(float x, float y) const;
    static void addTouch(InputEvent::Type type, int id, Vec2 location,
                         std::vector<InputEvent>& out);

    ShowAllViewport viewport_;
    Size drawable_{960, 640};
    Size window_{960, 640};
    bool mouseDown_ = false;
    Vec2 mouseLocation_;
    std::array<SDL_FingerID, kMaxFingers> fingerIds_{};
    std::array<bool, kMaxFingers> fingerActive_{};
    std::array<Vec2, kMaxFingers> fingerLocations_{};
    std::vector<Pad> pads_;
};

}  // namespace engine
