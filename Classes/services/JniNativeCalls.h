#pragma once

#include "services/NativeCalls.h"

/// Calls into the Java host through the engine's JNI helper. Without a kept
/// Java VM every call is skipped and callBool answers nothing.
class JniNativeCalls : public NativeCalls {
  public:
    void callVoid(const std::string& className, const std::string& method,
                  const std::string& signature, std::span<const engine::JniArg> args) override;
    std::optional<bool> callBool(const std::string& className, const std::string& method,
                                 const std::string& signature) override;
};
