#include "frontend/FrameRateCounter.h"

#include <cmath>
#include <cstdio>

#include "engine/runtime/Director.h"

FrameRateCounter* FrameRateCounter::create() {
    return engine::createAutoreleased<FrameRateCounter>();
}

bool FrameRateCounter::init() {
    if (!initWithString("", "MainFont.fnt"))
        return false;
    reserve(16);
    setAnchorPoint({0.5f, 0});
    setPosition(kPosition);
    setScale(kScale);
    return true;
}

void FrameRateCounter::visit(engine::RenderQueue& queue,
                             const engine::AffineTransform& parentToWorld, float parentOpacity) {
    const int rate =
        static_cast<int>(std::lround(engine::Director::getInstance()->getFramesPerSecond()));
    if (rate != shown_) {
        shown_ = rate;
        char text[16];
        std::snprintf(text, sizeof text, "%d fps", rate);
        setString(text);
    }
    LabelBMFont::visit(queue, parentToWorld, parentOpacity);
}
