#pragma once

#include <vector>

namespace engine {

class Ref;

/// Holds the one reference of freshly created objects until the end of the frame.
class AutoreleasePool {
  public:
    static AutoreleasePool& instance();

    void add(Ref* obj);
    /// Releases every object added since the last drain (objects added while
    /// draining are released too).
    void drain();
    bool contains(const Ref* obj) const;
    std::size_t size() const { return objects_.size(); }

  private:
    AutoreleasePool();
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

}  // namespace engine
