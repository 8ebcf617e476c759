#pragma once

// Where the HUD, its pause and help panels and its result panel place their
// parts: one table for the three files the HUD is written in.

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace hud_layout {

using engine::Vec2;

constexpr const char* kFont = "MainFont.fnt";

// The bar over the run.
constexpr Vec2 kPadPosition{74, 74};
constexpr Vec2 kReplayPosition{440, 280};
constexpr Vec2 kPausePosition{40, 280};
constexpr Vec2 kTimerIconPosition{120, 285};
constexpr Vec2 kTimerLabelPosition{121, 280};
constexpr float kTimerLabelScale = 0.65f;
constexpr int kTimerLabelZ = 10;
constexpr int kGaugeZ = 1;
constexpr int kGaugeTag = 1;
constexpr Vec2 kSpinLabelPosition{240, 160};
constexpr int kSpinLabelZ = 100;
constexpr float kSpinLabelTime = 0.4f;
// The announcement grows to this scale while it fades.
constexpr float kSpinLabelGrowth = 1.2f;
// Escape and Start are seen before the pad's key bindings and the menu focus.
constexpr int kBackKeyPriority = -20;

// The pause and result panels, in the middle of the screen.
constexpr Vec2 kPanelPosition{240, 160};
constexpr int kPanelZ = 50;

// The pause and help panels.
constexpr int kHelpMenuZ = 10;
constexpr int kHelpPageZ = 5;
constexpr int kSoundOn = 0;
constexpr int kSoundOff = 1;
constexpr Vec2 kGhostSwitchPosition{240, 100};
// In the panel's top right corner, beside its title: the row below is
// captioned by the panel's picture.
constexpr Vec2 kPauseOptionsPosition{374, 262};
constexpr float kGhostSwitchScale = 0.6f;
constexpr engine::Color3B kGhostSwitchColour{40, 44, 70};

// The result panel.
constexpr int kCoverZ = 41;
constexpr int kResultMenuZ = 55;
constexpr int kResultLabelZ = 51;
constexpr float kResultLabelX = 400;
constexpr float kResultLabelY[] = {220, 170, 115, 60};
constexpr engine::Color4B kCoverColour{248, 109, 109, 255};
constexpr int kSpinPoints = 100;
constexpr float kHomeFadeSeconds = 1.0f;
// Under the result rows, on the result panel.
constexpr Vec2 kRaceYourBestPosition{334, 27};
constexpr float kRaceYourBestScale = 0.75f;
// The world's name, between the trophy's words and the buttons.
constexpr Vec2 kResultWorldPosition{110, 96};
constexpr float kResultWorldScale = 0.5f;
constexpr engine::Color3B kResultWorldColour{40, 44, 70};

}  // namespace hud_layout
