#pragma once

// The one seam between the game's service wrappers and the Android host:
// static Java methods called by class, name and JNI signature. On Android (a
// Java VM kept at library load) the calls go through JNI; the desktop program
// answers the same method names itself, so the wrappers above are the same
// code on both.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/services/JniHelper.h"

/// The host's activity class, which answers the leaderboard, achievement,
/// e-mail and banner calls.
inline constexpr const char* kActivityClass = "com/tolvanegames/velkarogame/Velkaro";

class NativeCalls {
  public:
    virtual ~NativeCalls() = default;

    /// Calls a static void method; a missing class or method is skipped silently.
    virtual void callVoid(const std::string& className, const std::string& method,
                          const std::string& signature, std::span<const engine::JniArg> args) = 0;
    /// Calls a static boolean method without arguments; nothing when it is missing.
    virtual std::optional<bool> callBool(const std::string& className, const std::string& method,
                                         const std::string& signature) = 0;

    /// callVoid on the activity class with args given as ints, bools or strings.
    template <class... Args>
    void callStaticVoid(const std::string& method, const std::string& signature, Args&&... args) {
        callStaticVoidOn(kActivityClass, method, signature, std::forward<Args>(args)...);
    }
    /// callVoid on another class of the host.
    template <class... Args>
    void callStaticVoidOn(const std::string& className, const std::string& method,
                          const std::string& signature, Args&&... args) {
        const std::array<engine::JniArg, sizeof...(Args)> list{
            engine::JniArg(std::forward<Args>(args))...};
        callVoid(className, method, signature, list);
    }
    /// Whether the host can compose the testing group's e-mail ("sendEMail").
    virtual bool canSendEMail() { return true; }
    /// callBool on the activity class.
    std::optional<bool> callStaticBool(const std::string& method, const std::string& signature) {
        return callBool(kActivityClass, method, signature);
    }

    /// JNI when a Java VM is kept, else the desktop answers; chosen per call.
    static NativeCalls& platform();
};
