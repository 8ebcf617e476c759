// The social-profile and core event handlers: each event's log line, and the
// notifications the screens listen for.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/runtime/NotificationCenter.h"
#include "services/CoreEventHandler.h"
#include "services/ProfileEventHandler.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

TEST(ProfileEventHandlerLog, EveryEventHasItsLine) {
    ProfileEventHandler h;
    RefPtr<SocialUserProfile> profile(
        createAutoreleased<SocialUserProfile>(SocialProvider::Twitter, "7", "Ada", "Byron"));
    const auto tw = SocialProvider::Twitter;
    const auto story = SocialActionType::UpdateStory;
    struct Case {
        std::function<void()> event;
        Names lines;
    };
    const std::vector<Case> cases = {
        {[&] { h.onProfileInitialized(); },
         {"ProfileEventHandler >>> Profile module has initialized"}},
        {[&] { h.onUserRatingEvent(); }, {"ProfileEventHandler >>> Market rating page has opened"}},
        {[&] { h.onLoginStarted(tw, "p"); },
         {"ProfileEventHandler >>> Login to twitter has started (p)"}},
        {[&] { h.onLoginFinished(profile, "p"); }, {"ProfileEventHandler >>> onLoginFinished (p)"}},
        {[&] { h.onLoginFailed(tw, "no", "p"); },
         {"ProfileEventHandler >>> Login to twitter has failed: no (p)"}},
        {[&] { h.onLoginCancelledEvent(tw, "p"); },
         {"ProfileEventHandler >>> Login to twitter has cancelled (p)"}},
        {[&] { h.onLogoutStarted(tw); },
         {"ProfileEventHandler >>> Logout from twitter has started"}},
        {[&] { h.onLogoutFinished(tw); },
         {"ProfileEventHandler >>> Logout from twitter has finished"}},
        {[&] { h.onLogoutFailed(tw, "no"); },
         {"ProfileEventHandler >>> Logout from twitter has failed: no"}},
        {[&] { h.onUserProfileUpdatedEvent(profile); },
         {"ProfileEventHandler >>> onUserProfileUpdatedEvent"}},
        {[&] { h.onSocialActionStartedEvent(tw, story, "p"); },
         {"ProfileEventHandler >>> Social action UPDATE_STORY on twitter has started (p)"}},
        {[&] { h.onSocialActionFinishedEvent(tw, SocialActionType::UpdateStatus, "p"); },
         {"ProfileEventHandler >>> Social action UPDATE_STATUS on twitter has finished (p)"}},
        {[&] { h.onSocialActionFailedEvent(tw, story, "no", "p"); },
         {"ProfileEventHandler >>> Social action UPDATE_STORY on twitter has FAILED: no (p)"}},
        {[&] { h.onGetContactsStarted(tw, "p"); },
         {"ProfileEventHandler >>> Get contacts from twitter has started (p)"}},
        {[&] {
             h.onGetContactsFinished(tw, {profile, profile}, "p");
         },
         {"ProfileEventHandler >>> Get contacts from twitter has finished (p)",
          "ProfileEventHandler >>> CONTACT Ada Byron",
          "ProfileEventHandler >>> CONTACT Ada Byron"}},
        {[&] { h.onGetContactsFailed(tw, "no", "p"); },
         {"ProfileEventHandler >>> Get contacts from twitter has FAILED: no (p)"}},
        {[&] { h.onGetFeedStarted(tw, "p"); },
         {"ProfileEventHandler >>> Get feed from twitter has started (p)"}},
        {[&] {
             h.onGetFeedFinished(tw, {"one", "two"}, "p");
         },
         {"ProfileEventHandler >>> Get feed from twitter has finished (p)",
          "ProfileEventHandler >>> FEED one", "ProfileEventHandler >>> FEED two"}},
        {[&] { h.onGetFeedFailed(tw, "no", "p"); },
         {"ProfileEventHandler >>> Get feed from twitter has FAILED: no (p)"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        c.event();
        EXPECT_EQ(log.lines(), c.lines);
    }
}

TEST(ProfileEventHandlerLog, ThreeEventsPostTheirNotifications) {
    ProfileEventHandler h;
    RefPtr<SocialUserProfile> profile(
        createAutoreleased<SocialUserProfile>(SocialProvider::Google, "7", "Ada", "Byron"));
    std::vector<std::pair<std::string, Ref*>> posted;
    int tag = 0;
    for (const char* name :
         {kLoginFinishedNotification, kLogoutFinishedNotification, kProfileUpdatedNotification}) {
        NotificationCenter::getInstance()->addObserver(
            &tag, name, [&posted, name](Ref* object) { posted.emplace_back(name, object); });
    }
    h.onLoginFinished(profile, "");
    h.onLogoutFinished(SocialProvider::Google);
    h.onUserProfileUpdatedEvent(profile);
    h.onLoginStarted(SocialProvider::Google, "");
    NotificationCenter::getInstance()->removeAllObservers(&tag);
    ASSERT_EQ(posted.size(), 3u);
    EXPECT_EQ(posted[0],
              std::make_pair(std::string(kLoginFinishedNotification), (Ref*)profile.get()));
    EXPECT_EQ(posted[1], std::make_pair(std::string(kLogoutFinishedNotification), (Ref*)nullptr));
    EXPECT_EQ(posted[2],
              std::make_pair(std::string(kProfileUpdatedNotification), (Ref*)profile.get()));
}

TEST(CoreEventHandlerLog, EveryEventHasItsLine) {
    CoreEventHandler h;
    LogCapture log;
    h.onRewardGivenEvent("Gold");
    h.onRewardTakenEvent("Gold");
    h.onCustomEvent("jump", {});
    EXPECT_EQ(log.lines(), (Names{"CoreEventHandler >>> Reward Gold was given",
                                  "CoreEventHandler >>> Reward Gold was taken",
                                  "CoreEventHandler >>> Custom event received jump"}));
}

}  // namespace
