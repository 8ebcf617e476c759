/*
 * After each frame, afterFrame reads the running scene and gathers three figures: runs replayed,
 * body readings that were not finite, and one early memory reading. summaryFields formats them
 * later and adds the peak and current memory as read at that moment.
 */
#include "app/SoakWatch.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/runtime/Director.h"
#include "hud/HUD.h"
#include "scene/HelloWorld.h"

namespace {

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 where there is none.
long statusKb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kb = 0;
    const std::size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        // The colon must follow at once, so a longer field name that starts alike does not match.
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

}  // namespace

void SoakWatch::afterFrame() {
    if (HelloWorld* game = HelloWorld::ofRunningScene(); game && game->getWorld()) {
        for (const b2Body* b = game->getWorld()->GetBodyList(); b; b = b->GetNext()) {
            const b2Vec2 p = b->GetPosition();
            // The || chain adds at most 1 per body per frame, so one body that stays bad for 60
            // frames counts 60.
            nanPositions_ +=
                !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(b->GetAngle());
        }
    }
    if (HUD* hud = HUD::ofRunningScene(); hud && hud->runState() == HUD::RunState::GameOver) {
        hud->replay(nullptr);
        ++replays_;
    }
    // Zero means not noted yet: the first non-zero reading is kept, and a reading of 0 is tried
    // again next frame.
    if (rssEarlyKb_ == 0 && engine::Director::getInstance()->getGameTime() >= kWarmUpSeconds) {
        rssEarlyKb_ = statusKb("VmRSS");
    }
}

std::string SoakWatch::summaryFields() const {
    char buf[200];
    std::snprintf(buf, sizeof buf,
                  ", \"replays\": %d, \"nan_positions\": %llu, \"rss_early_kb\": %ld, "
                  "\"rss_peak_kb\": %ld, \"rss_end_kb\": %ld",
                  replays_, static_cast<unsigned long long>(nanPositions_), rssEarlyKb_,
                  statusKb("VmHWM"), statusKb("VmRSS"));
    return buf;
}
