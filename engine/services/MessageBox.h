#pragma once

#include <string>

namespace engine {

/// Logs the message and shows it in the backend's native dialog (recorded when
/// headless); without a backend it is only logged. May block until closed.
void showMessageBox(const std::string& message, const std::string& title);

}  // namespace engine
