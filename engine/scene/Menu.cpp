#include "engine/scene/Menu.h"

#include "engine/runtime/Director.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createInitialized<Menu>([&](Menu& menu) { return menu.initWithArray(items); });
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init())
        return false;
    const Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setTouchPriority(TouchDispatcher::kMenuPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    for (MenuItem* item : items)
        addChild(item);
    return true;
}

bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return true;
}

MenuItem* Menu::itemAt(Vec2 location) {
    if (!enabled_ || !isShown())
        return nullptr;
    sortChildrenIfNeeded();
    const auto& children = getChildren();
    // Topmost first: the last drawn is the one the finger sees.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled())
            continue;
        if (item->hitRect().containsPoint(item->convertToNodeSpace(location)))
            return item;
    }
    return nullptr;
}

bool Menu::touchBegan(const Touch& touch) {
    if (trackedTouch_ != kNoTouch || !isRunning())
        return false;
    MenuItem* item = itemAt(touch.location);
    if (!item)
        return false;
    tracked_ = item;
    trackedTouch_ = touch.id;
    item->selected();
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (touch.id != trackedTouch_)
        return;
    const bool over = itemAt(touch.location) == tracked_.get();
    if (over && !tracked_->isSelected())
        tracked_->selected();
    else if (!over && tracked_->isSelected())
        tracked_->unselected();
}

void Menu::touchEnded(const Touch& touch) {
    if (touch.id != trackedTouch_)
        return;
    // The target may remove this menu (a screen clearing its panel): both the
    // menu and the item stay alive until the press is over.
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item = tracked_;
    stopTracking();
    if (itemAt(touch.location) == item.get())
        item->activate();
}

void Menu::touchCancelled(const Touch& touch) {
    if (touch.id == trackedTouch_)
        stopTracking();
}

void Menu::onExit() {
    stopTracking();
    Layer::onExit();
}

void Menu::stopTracking() {
    if (tracked_ && tracked_->isSelected())
        tracked_->unselected();
    tracked_.reset();
    trackedTouch_ = kNoTouch;
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    sortChildrenIfNeeded();
    const auto& children = getChildren();
    float height = -padding;
    for (const Node* child : children)
        height += child->getContentSize().height * child->getScaleY() + padding;
    float top = height / 2;
    for (Node* child : children) {
        const float h = child->getContentSize().height * child->getScaleY();
        child->setPosition(0, top - h / 2);
        top -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    sortChildrenIfNeeded();
    const auto& children = getChildren();
    float width = -padding;
    for (const Node* child : children)
        width += child->getContentSize().width * child->getScaleX() + padding;
    float left = -width / 2;
    for (Node* child : children) {
        const float w = child->getContentSize().width * child->getScaleX();
        child->setPosition(left + w / 2, 0);
        left += w + padding;
    }
}

}  // namespace engine
