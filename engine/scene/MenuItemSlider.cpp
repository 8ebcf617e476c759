#include "engine/scene/MenuItemSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

MenuItemSlider* MenuItemSlider::create(Node* track, Sprite* fill, Node* knob, Node* heldKnob,
                                       ValueChanged changed) {
    return createInitialized<MenuItemSlider>([&](MenuItemSlider& slider) {
        return slider.initWithPictures(track, fill, knob, heldKnob, std::move(changed));
    });
}

bool MenuItemSlider::initWithPictures(Node* track, Sprite* fill, Node* knob, Node* heldKnob,
                                      ValueChanged changed) {
    if (!MenuItem::init())
        return false;
    if (!track || !knob) {
        log("slider without a track or a knob picture: it shows nothing there");
        track = track ? track : Node::create();
        knob = knob ? knob : Node::create();
    }
    changed_ = std::move(changed);
    track_ = track;
    knob_ = knob;
    heldKnob_ = heldKnob;
    const Size trackSize = track->getContentSize();
    const Size knobSize = knob->getContentSize();
    trackWidth_ = trackSize.width;
    knobWidth_ = knobSize.width;
    // Wide enough for the knob at either end, so it can be grabbed there.
    const float height = std::max(trackSize.height, knobSize.height);
    setContentSize({trackWidth_ + knobWidth_, height});
    const Vec2 middle{knobWidth_ / 2 + trackWidth_ / 2, height / 2};
    track->setAnchorPoint({0.5f, 0.5f});
    track->setPosition(middle);
    addChild(track);
    if (fill) {
        fill_ = ProgressTimer::create(fill);
        fill_->setType(ProgressTimerType::Bar);
        fill_->setMidpoint({0, 0.5f});
        fill_->setBarChangeRate({1, 0});
        fill_->setPosition(middle);
        addChild(fill_);
    }
    for (Node* k : {knob, heldKnob}) {
        if (!k)
            continue;
        k->setAnchorPoint({0.5f, 0.5f});
        addChild(k);
    }
    place();
    return true;
}

void MenuItemSlider::setRange(float minimum, float maximum, float step) {
    if (!(minimum < maximum) || !(step > 0) || step > maximum - minimum) {
        softAssert(false, "MenuItemSlider: range refused");
        return;
    }
    minimum_ = minimum;
    maximum_ = maximum;
    step_ = step;
    value_ = snapped(value_);
    place();
}

float MenuItemSlider::snapped(float value) const {
    if (std::isnan(value))
        return minimum_;
    const float steps = std::round((std::clamp(value, minimum_, maximum_) - minimum_) / step_);
    return std::min(minimum_ + steps * step_, maximum_);
}

void MenuItemSlider::setValue(float value) {
    value_ = snapped(value);
    place();
}

void MenuItemSlider::change(float value) {
    const float next = snapped(value);
    if (next == value_)
        return;
    value_ = next;
    place();
    if (changed_) {
        // The call may drop the last other reference to the slider.
        RefPtr<MenuItemSlider> keep(this);
        changed_(value_);
    }
}

void MenuItemSlider::fingerAt(Vec2 location) {
    if (!isEnabled() || trackWidth_ <= 0)
        return;
    const float along = (convertToNodeSpace(location).x - trackLeft()) / trackWidth_;
    change(minimum_ + std::clamp(along, 0.0f, 1.0f) * (maximum_ - minimum_));
}

bool MenuItemSlider::stepBy(int steps) {
    if (!isEnabled())
        return false;
    change(value_ + static_cast<float>(steps) * step_);
    return true;
}

void MenuItemSlider::selected() {
    MenuItem::selected();
    place();
}

void MenuItemSlider::unselected() {
    MenuItem::unselected();
    place();
}

void MenuItemSlider::place() {
    const float fraction = (value_ - minimum_) / (maximum_ - minimum_);
    const Vec2 at{trackLeft() + fraction * trackWidth_, getContentSize().height / 2};
    const bool held = isSelected() && heldKnob_;
    for (Node* k : {knob_, heldKnob_}) {
        if (!k)
            continue;
        k->setPosition(at);
        k->setVisible(k == (held ? heldKnob_ : knob_));
    }
    if (fill_)
        fill_->setPercentage(fraction * 100);
}

}  // namespace engine
