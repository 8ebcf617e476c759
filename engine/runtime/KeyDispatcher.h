#pragma once

// Keyboard and game-controller buttons for handlers sorted by priority (lower
// first). A handler that returns true consumes the event; later handlers do
// not see it.

#include <string_view>
#include <vector>

#include "engine/platform/InputEvent.h"

namespace engine {

class Ref;

class KeyHandler {
  public:
    virtual ~KeyHandler() = default;
    virtual bool keyPressed(Key, bool /*repeat*/) { return false; }
    virtual bool keyReleased(Key) { return false; }
    virtual bool padPressed(PadButton) { return false; }
    virtual bool padReleased(PadButton) { return false; }
    /// Text typed while text input is on: whole UTF-8 code points.
    virtual bool textEntered(std::string_view /*utf8*/) { return false; }
};

class KeyDispatcher {
  public:
    KeyDispatcher();

    /// owner (may be null) is retained while the handler is registered.
    void addHandler(KeyHandler* handler, int priority, Ref* owner);
    void removeHandler(KeyHandler* handler);
    void removeAllHandlers();
    bool hasHandler(const KeyHandler* handler) const;
    /// Hands every handler over to to, in order (a scene built on a context
    /// of its own takes the keys once it is shown).
    void moveHandlersTo(KeyDispatcher& to);

    /// True when a handler consumed the event.
    bool dispatch(const InputEvent& event);

  private:
    struct Entry {
        KeyHandler* handler;
        int priority;
        Ref* owner;
        bool removed;
    };
    void purge();

    std::vector<Entry> entries_;
    int dispatching_ = 0;
    bool needsPurge_ = false;
};

}  // namespace engine
