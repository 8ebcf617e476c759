#include "engine/scene/Menu.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createInitialized<Menu>([&](Menu& menu) { return menu.initWithArray(items); });
}

bool Menu::init() {
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    Layer::init();
    const Size win = getContext().winSize;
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
    // Children are stored in the order they were added until a sort runs, so a touch that arrives
    // before the next draw would otherwise test them in the wrong order.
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
    if (item->followsFinger())
        item->fingerAt(touch.location);
    return true;
}

void Menu::touchMoved(const Touch& touch) {
    if (touch.id != trackedTouch_)
        return;
    if (tracked_->followsFinger()) {
        tracked_->fingerAt(touch.location);
        return;
    }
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
    if (item->followsFinger()) {
        item->fingerAt(touch.location);
        stopTracking();
        return;
    }
    stopTracking();
    if (itemAt(touch.location) == item.get())
        item->activate();
}

void Menu::touchCancelled(const Touch& touch) {
    if (touch.id == trackedTouch_)
        stopTracking();
}

void Menu::onExit() {
    // A menu that left in mid-press would otherwise keep the old touch id, and touchBegan would
    // refuse new touches after it is entered again.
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
    alignItems(padding, true);
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    alignItems(padding, false);
}

void Menu::alignItems(float padding, bool vertical) {
    sortChildrenIfNeeded();
    const auto& children = getChildren();
    // Along the axis, in drawing order: top down, or left to right.
    const auto extent = [vertical](const Node* child) {
        const Size s = child->getContentSize();
        return vertical ? s.height * child->getScaleY() : s.width * child->getScaleX();
    };
    const float direction = vertical ? -1.0f : 1.0f;
    // Starts one padding short because n items have n - 1 gaps. Three items 40 high with padding 5
    // give -5 + 3 * 45 = 130, so the top edge is at 65 and the centres fall at 45, 0 and -45.
    float total = -padding;
    for (const Node* child : children)
        total += extent(child) + padding;
    float edge = -direction * total / 2;
    for (Node* child : children) {
        const float e = extent(child);
        const float centre = edge + direction * e / 2;
        vertical ? child->setPosition(0, centre) : child->setPosition(centre, 0);
        edge += direction * (e + padding);
    }
}

}  // namespace engine
