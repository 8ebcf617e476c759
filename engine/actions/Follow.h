#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

/// A camera: moves its target (normally a layer) so that the followed node, a
/// child of that layer, stays at the centre of the design area. With a boundary (in the layer's
/// coordinates) the view never shows anything outside it; along an axis where the boundary is
/// smaller than the view, the boundary is centred instead. Finishes when the followed node leaves
/// the running scene.
class Follow : public Action {
  public:
    /// An empty boundary (zero width or height) means none. Ends at once
    /// (logged) when followed is null. The followed node is retained.
    static Follow* create(Node* followed, Rect boundary = {});
    void step(float dt) override;
    bool isDone() const override;

  private:
    Follow() = default;
    ~Follow() override;
    bool init(Node* followed, Rect boundary);
    template <class T, class... Args>
    friend T* createAutoreleased(Args&&...);

    RefPtr<Node> followed_;
    Rect boundary_;
    bool bounded_ = false;
    Size view_;
};

}  // namespace engine
