#include "engine/runtime/MenuFocus.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderQueue.h"
#include "engine/runtime/KeyDispatcher.h"

namespace engine {

namespace {
// The frame is a light band edged in a dark one, so it shows on every
// background colour of the screens.
constexpr Color4B kFrameEdgeColor{30, 34, 60, 255};
constexpr float kEdgeMargin = 5, kEdgeWidth = 4;
constexpr float kBandMargin = 4, kBandWidth = 2;
// Sideways distance counts this much more than distance ahead when choosing
// the next item in a direction, so the focus keeps to its row or column.
constexpr float kSidewaysWeight = 2;
// An item must be at least this far ahead to count as lying in a direction.
constexpr float kAhead = 1;

bool menuTakesFocus(const Menu& menu) {
    return menu.isRunning() && menu.isEnabled() && menu.isShown();
}

Vec2 centreOf(const MenuItem& item) {
    const Size s = item.getContentSize();
    return item.convertToWorldSpace({s.width / 2, s.height / 2});
}
}  // namespace

MenuFocus* MenuFocus::create(const std::vector<Menu*>& menus) {
    return createInitialized<MenuFocus>(
        [&](MenuFocus& focus) { return focus.initWithMenus(menus); });
}

bool MenuFocus::init() {
    return initWithMenus({});
}

bool MenuFocus::initWithMenus(const std::vector<Menu*>& menus) {
    menus_.reserve(std::max<std::size_t>(menus.size(), 4));
    for (Menu* menu : menus)
        addMenu(menu);
    return true;
}

void MenuFocus::addMenu(Menu* menu) {
    if (!menu)
        return;
    if (std::none_of(menus_.begin(), menus_.end(), [menu](const auto& m) { return m == menu; }))
        menus_.emplace_back(menu);
}

void MenuFocus::removeMenu(Menu* menu) {
    std::erase_if(menus_, [menu](const auto& m) { return m == menu; });
}

bool MenuFocus::isFocusable(const MenuItem* item) const {
    if (!item || !item->isVisible() || !item->isEnabled())
        return false;
    const auto* menu = dynamic_cast<const Menu*>(item->getParent());
    if (!menu || !menuTakesFocus(*menu))
        return false;
    return std::any_of(menus_.begin(), menus_.end(), [menu](const auto& m) { return m == menu; });
}

template <class F>
void MenuFocus::forEachFocusable(F f) const {
    int serial = 0;
    for (const auto& menu : menus_) {
        const bool takes = menuTakesFocus(*menu);
        for (Node* child : menu->getChildren()) {
            ++serial;
            auto* item = dynamic_cast<MenuItem*>(child);
            if (takes && item && item->isVisible() && item->isEnabled())
                f(item, Place{centreOf(*item), serial});
        }
    }
}

MenuFocus::Place MenuFocus::placeOf(const MenuItem* item) const {
    int serial = 0;
    for (const auto& menu : menus_) {
        for (const Node* child : menu->getChildren()) {
            ++serial;
            if (child == item)
                return {centreOf(*item), serial};
        }
    }
    return {centreOf(*item), serial + 1};
}

bool MenuFocus::readsBefore(const Place& a, const Place& b) {
    if (std::fabs(a.centre.y - b.centre.y) > kRowSlack)
        return a.centre.y > b.centre.y;  // rows top to bottom
    if (a.centre.x != b.centre.x)
        return a.centre.x < b.centre.x;  // left to right within a row
    return a.serial < b.serial;
}

// --- lifecycle and drawing -----------------------------------------------------

void MenuFocus::onEnter() {
    Node::onEnter();
    // A screen entered again (a pushed one popped off it) starts from its
    // first item, not from the button that led away, which might quit.
    focused_ = nullptr;
    pressedSinceEnter_.reset();
    getContext().keyDispatcher->addHandler(this, keyPriority_, nullptr);
}

void MenuFocus::onExit() {
    getContext().keyDispatcher->removeHandler(this);
    shift_ = false;
    Node::onExit();
}

void MenuFocus::visit(RenderQueue& queue, const AffineTransform& parentToWorld,
                      float parentOpacity) {
    // Drawn frames run even while the director is paused (pause screens), so
    // this is where a vanished item hands the focus on.
    validate();
    Node::visit(queue, parentToWorld, parentOpacity);
}

namespace {
/// A rectangular ring of a width drawn margin points outside r.
void drawRing(RenderQueue& queue, const Rect& r, float margin, float width, Color4B color) {
    const float x0 = r.minX() - margin, x1 = r.maxX() + margin;
    const float y0 = r.minY() - margin, y1 = r.maxY() + margin;
    const float w = width;
    const Vec2 bars[4][4] = {
        {{x0, y0}, {x1, y0}, {x1, y0 + w}, {x0, y0 + w}},                  // bottom
        {{x0, y1 - w}, {x1, y1 - w}, {x1, y1}, {x0, y1}},                  // top
        {{x0, y0 + w}, {x0 + w, y0 + w}, {x0 + w, y1 - w}, {x0, y1 - w}},  // left
        {{x1 - w, y0 + w}, {x1, y0 + w}, {x1, y1 - w}, {x1 - w, y1 - w}},  // right
    };
    for (const auto& bar : bars)
        queue.addColorQuad(bar, color);
}

Color4B faded(Color4B color, float opacity) {
    color.a = static_cast<std::uint8_t>(std::lround(color.a * opacity));
    return color;
}
}  // namespace

void MenuFocus::draw(RenderQueue& queue, const AffineTransform&, float opacity) {
    if (!shown_ || !focused_)
        return;
    const Rect r = focused_->nodeToWorldTransform().applyRect(focused_->hitRect());
    drawRing(queue, r, kEdgeMargin, kEdgeWidth, faded(kFrameEdgeColor, opacity));
    drawRing(queue, r, kBandMargin, kBandWidth, faded(kFrameColor, opacity));
}

// --- moving the focus ----------------------------------------------------------

void MenuFocus::focus(MenuItem* item) {
    focused_ = item;
    if (item)
        focusedPlace_ = placeOf(item);
}

void MenuFocus::validate() {
    if (!shown_)
        return;
    if (focused_ && isFocusable(focused_)) {
        focusedPlace_ = placeOf(focused_);
        return;
    }
    if (focused_) {
        moveInReadingOrder(false);
        return;
    }
    if (isFocusable(initial_)) {
        focus(initial_);
        return;
    }
    MenuItem* first = nullptr;
    forEachFocusable([&first](MenuItem* item, const Place&) {
        if (!first)
            first = item;
    });
    focus(first);
}

void MenuFocus::moveInReadingOrder(bool backwards) {
    const Place from = focusedPlace_;
    MenuItem* best = nullptr;  // the nearest item past the focus
    Place bestPlace;
    MenuItem* wrap = nullptr;  // the item to wrap round to
    Place wrapPlace;
    forEachFocusable([&](MenuItem* item, const Place& p) {
        const bool past = backwards ? readsBefore(p, from) : readsBefore(from, p);
        const auto nearer = [&](const Place& other) {
            return backwards ? readsBefore(other, p) : readsBefore(p, other);
        };
        if (past && (!best || nearer(bestPlace))) {
            best = item;
            bestPlace = p;
        }
        if (!wrap || nearer(wrapPlace)) {
            wrap = item;
            wrapPlace = p;
        }
    });
    focus(best ? best : wrap);
}

void MenuFocus::moveInDirection(Vec2 direction) {
    const Vec2 from = focusedPlace_.centre;
    MenuItem* ahead = nullptr;  // nearest item in the direction
    float aheadScore = 0;
    MenuItem* wrap = nullptr;  // farthest item the other way, to wrap round to
    float wrapScore = 0;
    forEachFocusable([&](MenuItem* item, const Place& p) {
        if (item == focused_.get())
            return;
        const Vec2 delta = p.centre - from;
        const float along = delta.dot(direction);
        const float sideways = std::fabs(delta.cross(direction));
        const float score = along + kSidewaysWeight * sideways;
        if (along > kAhead && (!ahead || score < aheadScore)) {
            ahead = item;
            aheadScore = score;
        } else if (along < -kAhead && (!wrap || score < wrapScore)) {
            wrap = item;
            wrapScore = score;
        }
    });
    if (MenuItem* next = ahead ? ahead : wrap)
        focus(next);
}

void MenuFocus::pressFocused() {
    // As a finger would: down on the item, up on it, then its target. The
    // target may remove the item, so it is held until the press is over.
    RefPtr<MenuItem> item = focused_;
    item->selected();
    item->unselected();
    item->activate();
}

// --- keys ----------------------------------------------------------------------

bool MenuFocus::run(Command command) {
    if (!shown_) {
        // The first key only shows where the focus is.
        shown_ = true;
        validate();
        if (!focused_)
            shown_ = false;
        return shown_;
    }
    validate();
    if (!focused_)
        return false;
    switch (command) {
        case Command::Left:
            if (!focused_->stepBy(-1))
                moveInDirection({-1, 0});
            break;
        case Command::Right:
            if (!focused_->stepBy(1))
                moveInDirection({1, 0});
            break;
        case Command::Up:
            moveInDirection({0, 1});
            break;
        case Command::Down:
            moveInDirection({0, -1});
            break;
        case Command::Next:
            moveInReadingOrder(false);
            break;
        case Command::Previous:
            moveInReadingOrder(true);
            break;
        case Command::Press:
            pressFocused();
            break;
    }
    return true;
}

bool MenuFocus::pressedHere(Key key, bool repeat) {
    const auto index = static_cast<std::size_t>(key);
    if (index >= pressedSinceEnter_.size())
        return false;
    if (!repeat)
        pressedSinceEnter_.set(index);
    return pressedSinceEnter_.test(index);
}

std::optional<MenuFocus::Command> MenuFocus::commandOf(Key key, bool shift) {
    switch (key) {
        case Key::Left:
            return Command::Left;
        case Key::Right:
            return Command::Right;
        case Key::Up:
            return Command::Up;
        case Key::Down:
            return Command::Down;
        case Key::Tab:
            return shift ? Command::Previous : Command::Next;
        case Key::Enter:
        case Key::Space:
            return Command::Press;
        default:
            return std::nullopt;
    }
}

std::optional<MenuFocus::Command> MenuFocus::commandOf(PadButton button) {
    switch (button) {
        case PadButton::DpadLeft:
            return Command::Left;
        case PadButton::DpadRight:
            return Command::Right;
        case PadButton::DpadUp:
            return Command::Up;
        case PadButton::DpadDown:
            return Command::Down;
        case PadButton::A:
            return Command::Press;
        default:
            return std::nullopt;
    }
}

bool MenuFocus::walksWith(Key key) {
    return commandOf(key, false).has_value();
}

bool MenuFocus::walksWith(PadButton button) {
    return commandOf(button).has_value();
}

bool MenuFocus::keyPressed(Key key, bool repeat) {
    if (!pressedHere(key, repeat))
        return false;
    if (key == Key::LeftShift || key == Key::RightShift) {
        shift_ = true;
        return false;
    }
    const std::optional<Command> command = commandOf(key, shift_);
    if (!command)
        return false;
    // A held key presses once.
    if (*command == Command::Press && repeat)
        return shown_ && isFocusable(focused_);
    return run(*command);
}

bool MenuFocus::keyReleased(Key key) {
    if (key == Key::LeftShift || key == Key::RightShift)
        shift_ = false;
    return false;
}

bool MenuFocus::padPressed(PadButton button) {
    const std::optional<Command> command = commandOf(button);
    return command && run(*command);
}

}  // namespace engine
