#pragma once

// The desktop program's answers to the host calls: its own leaderboards and
// achievements with simple screens, the testing-group e-mail through the mail
// program, and no banner to hide.

#include <functional>
#include <string>

#include "services/DesktopGameServices.h"
#include "services/NativeCalls.h"

class DesktopNativeCalls : public NativeCalls {
  public:
    /// Environment variable with the testing group's address; it wins over
    /// the settings file.
    static constexpr const char* kEmailVariable = "VELKARO_TESTING_GROUP_EMAIL";
    /// Settings file in the writable folder, and its key for the address.
    static constexpr const char* kSettingsFile = "services.plist";
    static constexpr const char* kEmailKey = "testingGroupEmail";
    /// Rows shown on the leaderboard screen.
    static constexpr std::size_t kShownScores = 8;

    /// The instance the game uses on the desktop.
    static DesktopNativeCalls& shared();

    /// Keeps its data at servicesPath ("" for the default file).
    explicit DesktopNativeCalls(std::string servicesPath = "");

    void callVoid(const std::string& className, const std::string& method,
                  const std::string& signature, std::span<const engine::JniArg> args) override;
    std::optional<bool> callBool(const std::string& className, const std::string& method,
                                 const std::string& signature) override;

    /// Only with the testing group's address set.
    bool canSendEMail() override { return !testingGroupAddress().empty(); }

    DesktopGameServices& services() { return services_; }
    /// Gives the date stamped on submitted scores ("YYYY-MM-DD"; today's by default).
    void setClock(std::function<std::string()> today) { today_ = std::move(today); }

    /// The testing group's address from kEmailVariable or the settings file;
    /// "" when neither has one.
    static std::string testingGroupAddress();

  private:
    void sendEMail();
    void showPopup(std::span<const engine::JniArg> args);

    DesktopGameServices services_;
    std::function<std::string()> today_;
    int selectedAchievement_ = -1;
    int selectedLeaderboard_ = 0;
};
