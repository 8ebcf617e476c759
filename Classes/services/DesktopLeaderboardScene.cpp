/*
 * Builds the leaderboard as rows of text in three columns on the shared desktop screen, taking
 * each rank from the entry's place in the vector, so the caller must pass the scores best first.
 */
#include "services/DesktopLeaderboardScene.h"

#include <string>

#include "engine/scene/SceneWithLayer.h"

using namespace engine;

namespace {
constexpr Color3B kText{255, 255, 255};
constexpr Color3B kBest{255, 226, 90};
}  // namespace

Scene* DesktopLeaderboardScene::scene(const std::vector<ScoreEntry>& scores) {
    return sceneWithLayer<DesktopLeaderboardScene>(scores);
}

bool DesktopLeaderboardScene::init(const std::vector<ScoreEntry>& scores) {
    if (!initWithTitle("Leaderboard"))
        return false;
    if (scores.empty())
        addRow("No scores yet: finish a run!", 120, kFirstRowY, kText);
    // Rows run downwards by kRowStep: with 8 scores the last one lands at 236 - 7 * 26 = 54.
    float y = kFirstRowY;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const Color3B colour = i == 0 ? kBest : kText;
        addRow(std::to_string(i + 1) + ".", 110, y, colour);
        addRow(std::to_string(scores[i].score), 160, y, colour);
        addRow(scores[i].date, 280, y, colour);
        y -= kRowStep;
    }
    return true;
}
