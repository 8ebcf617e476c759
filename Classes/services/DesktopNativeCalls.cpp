/*
 * Answers the game's host calls on the desktop by comparing class, method and signature as text
 * and running the matching local action. Achievements and leaderboards work in two steps: one call
 * stores a selection, and a later call unlocks, submits to or shows what was selected. Scores and
 * achievements go to the DesktopGameServices member, screens are pushed on the Director, and links
 * go to the system through openUrl.
 */
#include "services/DesktopNativeCalls.h"

#include <cstdlib>
#include <ctime>
#include <vector>

#include "engine/base/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PlistReader.h"
#include "engine/runtime/Director.h"
#include "engine/services/OpenUrl.h"
#include "services/DesktopAchievementsScene.h"
#include "services/DesktopLeaderboardScene.h"
#include "services/DesktopPopupDialog.h"
#include "services/PopupBridge.h"

namespace {

// Formats the local calendar day. The text takes 10 characters and a terminator, so it fits the
// 16-byte buffer.
std::string localDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// Gives 0 unless there is exactly one argument and it holds an int; an argument of another type is
// not converted.
int intArg(std::span<const engine::JniArg> args) {
    const int* n = args.size() == 1 ? std::get_if<int>(&args[0]) : nullptr;
    return n ? *n : 0;
}

}  // namespace

DesktopNativeCalls& DesktopNativeCalls::shared() {
    static DesktopNativeCalls instance;
    return instance;
}

DesktopNativeCalls::DesktopNativeCalls(std::string servicesPath)
    : services_(std::move(servicesPath)), today_(localDate) {}

void DesktopNativeCalls::callVoid(const std::string& className, const std::string& method,
                                  const std::string& signature,
                                  std::span<const engine::JniArg> args) {
    // Like a Java method that is not there, anything unknown is skipped.
    if (className == kPopupBridgeClass) {
        if (method == "showPopup" && signature == kShowPopupSignature)
            showPopup(args);
        return;
    }
    if (className != kActivityClass)
        return;
    engine::Director* director = engine::Director::getInstance();
    if (method == "openAchievement" && signature == "(I)V") {
        // Only remembers the choice. Until the first such call it is -1, which unlock refuses as
        // out of range, so updateAchievement alone records nothing.
        selectedAchievement_ = intArg(args);
    } else if (method == "updateAchievement" && signature == "()V") {
        services_.unlock(selectedAchievement_);
    } else if (method == "showAchievements" && signature == "()V") {
        director->pushScene(DesktopAchievementsScene::scene(services_));
    } else if (method == "openLeaderboard" && signature == "(I)V") {
        selectedLeaderboard_ = intArg(args);
    } else if (method == "openLeaderboardUI" && signature == "()V") {
        // The scene gets its own list of at most kShownScores entries, whereas the achievements
        // scene above is handed the services object itself.
        director->pushScene(DesktopLeaderboardScene::scene(
            services_.topScores(selectedLeaderboard_, kShownScores)));
    } else if (method == "submitScoreToLeaderboard" && signature == "(I)V") {
        // The clock is asked at each submission, so a game left running past midnight stamps the
        // new day.
        services_.submit(selectedLeaderboard_, intArg(args), today_());
    } else if (method == "sendEMail" && signature == "()V") {
        sendEMail();
    }
}

std::optional<bool> DesktopNativeCalls::callBool(const std::string& className,
                                                 const std::string& method,
                                                 const std::string& signature) {
    if (className == kActivityClass && method == "isGPGSupported" && signature == "()Z")
        return true;
    // No value means that the call is not known here, which a caller can tell apart from an answer
    // of false.
    return std::nullopt;
}

std::string DesktopNativeCalls::testingGroupAddress() {
    // A variable that is set but empty counts as missing, so the settings file is still consulted.
    if (const char* fromEnv = std::getenv(kEmailVariable); fromEnv && *fromEnv)
        return fromEnv;
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + kSettingsFile;
    if (!engine::FileUtils::getInstance().isFileExist(path))
        return {};
    return engine::readPlistFile(path)[kEmailKey].asString();
}

void DesktopNativeCalls::sendEMail() {
    const std::string address = testingGroupAddress();
    if (address.empty()) {
        engine::log("Testing group: no address set (%s or %s in the data folder)", kEmailVariable,
                    kSettingsFile);
        return;
    }
    engine::openUrl("mailto:" + address);
}

void DesktopNativeCalls::showPopup(std::span<const engine::JniArg> args) {
    // title, message, cancel text, OK text, link.
    std::vector<std::string> texts;
    for (const engine::JniArg& arg : args) {
        if (const std::string* text = std::get_if<std::string>(&arg))
            texts.push_back(*text);
    }
    // Arguments that are not strings were dropped above, so four strings and an int count as 4 and
    // show nothing. The check also guards the fixed indices.
    if (texts.size() == 5)
        DesktopPopupDialog::show(texts[0], texts[1], texts[2], texts[3], texts[4]);
}
