/*
 * Creates the one-shot actions and applies their effect in update. The init methods store what
 * create was given and return true even for an empty function, so a call-back without one is still
 * a usable action that does nothing. CallFuncN also takes hold of its node at the start, passes it
 * to the function in update and lets go of it in stop.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

// --- CallFunc ---------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>(nullptr, std::move(fn));
}

CallFunc* CallFunc::create(Ref* target, std::function<void()> fn) {
    return createAutoreleased<CallFunc>(target, std::move(fn));
}

bool CallFunc::init(Ref* target, std::function<void()> fn) {
    if (!fn)
        log("CallFunc: needs a function; it calls nothing");
    callee_ = target;
    fn_ = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw std::bad_function_call.
    if (fn_)
        fn_();
}

// --- CallFuncN --------------------------------------------------------------------

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createAutoreleased<CallFuncN>(nullptr, std::move(fn));
}

CallFuncN* CallFuncN::create(Ref* target, std::function<void(Node*)> fn) {
    return createAutoreleased<CallFuncN>(target, std::move(fn));
}

bool CallFuncN::init(Ref* target, std::function<void(Node*)> fn) {
    if (!fn)
        log("CallFuncN: needs a function; it calls nothing");
    callee_ = target;
    fn_ = std::move(fn);
    return true;
}

CallFuncN::~CallFuncN() = default;

void CallFuncN::startWithTarget(Node* target) {
    ActionInstant::startWithTarget(target);
    argument_ = target;
}

void CallFuncN::update(float) {
    if (fn_)
        fn_(argument_.get());
}

void CallFuncN::stop() {
    // Lets the node go here, so that a stopped action someone still holds does not keep it alive.
    argument_.reset();
    ActionInstant::stop();
}

// --- RemoveSelf, Show, Hide, Place -----------------------------------------------

RemoveSelf* RemoveSelf::create() {
    return createAutoreleased<RemoveSelf>();
}

void RemoveSelf::update(float) {
    target_->removeFromParentAndCleanup(true);
}

template <bool Visible>
void SetVisible<Visible>::update(float) {
    target_->setVisible(Visible);
}

// update is defined in this file, not in the header, so both versions must be instantiated here or
// Show and Hide would not link.
template class SetVisible<true>;
template class SetVisible<false>;

Place* Place::create(Vec2 position) {
    return createAutoreleased<Place>(position);
}

bool Place::init(Vec2 position) {
    position_ = position;
    return true;
}

void Place::update(float) {
    target_->setPosition(position_);
}

}  // namespace engine
