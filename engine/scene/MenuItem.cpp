/*
 * Keeps a button's enabled and selected flags and its target, and shows that state on screen. Menu
 * drives an item through selected, unselected and activate. The overrides of selected, unselected
 * and setEnabled call the base version first, so the flags are up to date when the picture is
 * refreshed. The sprite item holds its images as children and makes one visible, while the toggle
 * attaches one sub-item at a time and swaps it before its target is called.
 */
#include "engine/scene/MenuItem.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/AudioEngine.h"

namespace engine {

// --- MenuItem ------------------------------------------------------------------

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool MenuItem::initWithCallback(Callback callback) {
    callback_ = std::move(callback);
    return MenuItem::init();
}

void MenuItem::selected() {
    selected_ = true;
}

void MenuItem::unselected() {
    selected_ = false;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_)
        return;
    // The target may drop the last other reference to this item (a screen
    // that clears its menu); keep it alive until the call returns.
    RefPtr<MenuItem> keep(this);
    if (!pressSound().empty())
        AudioEngine::getInstance()->playEffect(pressSound());
    callback_(this);
}

std::string& MenuItem::pressSound() {
    static std::string name;
    return name;
}

void MenuItem::setEnabled(bool enabled) {
    enabled_ = enabled;
}

// --- MenuItemSprite ------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       Callback callback) {
    return createInitialized<MenuItemSprite>([&](MenuItemSprite& item) {
        return item.initWithImages(normal, selected, disabled, std::move(callback));
    });
}

MenuItemSprite* MenuItemSprite::createWithFrameNames(const std::string& normalFrame,
                                                     const std::string& selectedFrame,
                                                     Callback callback) {
    return create(Sprite::createWithSpriteFrameName(normalFrame),
                  Sprite::createWithSpriteFrameName(selectedFrame), std::move(callback));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled,
                                    Callback callback) {
    if (!normal) {
        log("menu item without a normal image: it shows nothing");
        // An empty sprite stands in so that the size and visibility code below can use the normal
        // image without a null check.
        normal = Sprite::create();
    }
    if (!initWithCallback(std::move(callback)))
        return false;
    normalImage_ = normal;
    selectedImage_ = selected;
    disabledImage_ = disabled;
    adopt(normal);
    adopt(selected);
    adopt(disabled);
    // The touch area is taken once from the normal image, so a larger selected image does not
    // widen it.
    setContentSize(normal->getContentSize());
    showImages();
    return true;
}

void MenuItemSprite::adopt(Node* image) {
    if (!image)
        return;
    // Images fill the item from its bottom-left corner.
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image);
}

// Starts from the normal image and replaces it only when the state has an image of its own. A
// disabled item without a disabled image shows the normal one, even if it is still flagged as
// selected.
void MenuItemSprite::showImages() {
    Node* shown = normalImage_;
    if (!isEnabled() && disabledImage_)
        shown = disabledImage_;
    else if (isEnabled() && isSelected() && selectedImage_)
        shown = selectedImage_;
    for (Node* image : {normalImage_, selectedImage_, disabledImage_}) {
        if (image)
            image->setVisible(image == shown);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

// --- MenuItemToggle ------------------------------------------------------------

MenuItemToggle* MenuItemToggle::createWithCallbackAndItems(Callback callback,
                                                           const std::vector<MenuItem*>& items) {
    return createInitialized<MenuItemToggle>([&](MenuItemToggle& toggle) {
        return toggle.initWithCallbackAndItems(std::move(callback), items);
    });
}

bool MenuItemToggle::initWithCallbackAndItems(Callback callback,
                                              const std::vector<MenuItem*>& items) {
    if (!initWithCallback(std::move(callback)))
        return false;
    items_.reserve(items.size());
    for (MenuItem* item : items)
        addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) {
        softAssert(false, "MenuItemToggle: sub-item is null");
        return;
    }
    // This reference keeps a sub-item alive while it is not attached as a child.
    items_.emplace_back(item);
    if (items_.size() == 1)
        setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size()) {
        softAssert(false, "MenuItemToggle: selected index out of range");
        return;
    }
    // For the very first sub-item selectedItem() is already the new item, not yet a child, hence
    // the parent check. Passing false leaves the old sub-item's actions and schedules in place for
    // when it is shown again.
    if (MenuItem* old = selectedItem(); old && old->getParent() == this)
        removeChild(old, false);
    index_ = index;
    MenuItem* item = items_[index_];
    const Size size = item->getContentSize();
    setContentSize(size);
    item->setPosition(size.width / 2, size.height / 2);
    addChild(item);
    // The sub-item may have been swapped out in the other state, so the toggle's own flag decides
    // how it looks now.
    isSelected() ? item->selected() : item->unselected();
}

MenuItem* MenuItemToggle::selectedItem() const {
    return index_ < items_.size() ? items_[index_].get() : nullptr;
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem())
        item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem())
        item->unselected();
}

void MenuItemToggle::activate() {
    // Checked here as well as in the base, which would refuse only after the index had moved.
    if (!isEnabled())
        return;
    // With three sub-items, index 2 becomes (2 + 1) % 3 = 0. The empty check avoids a modulo by
    // zero.
    if (!items_.empty())
        setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Detached sub-items are updated too, so that one shown later already has the right look.
    for (auto& item : items_)
        item->setEnabled(enabled);
}

}  // namespace engine
