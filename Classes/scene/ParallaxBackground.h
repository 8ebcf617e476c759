#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

/// An endless horizontal strip of distant scenery: one 640-pixel picture used
/// as two tiles that leapfrog each other as the strip's origin scrolls.
class ParallaxStrip : public engine::Node {
  public:
    /// Width of the strip's picture in pixels.
    static constexpr float kTileWidth = 640.0f;
    /// The city's pictures of the nearest, middle and farthest strip.
    static constexpr const char* kPictures[] = {"Distant City-1.png", "Distant City-2.png",
                                                "Distant City-3.png"};

    using engine::Node::init;
    bool init(const char* picture);
    /// Places the tiles when the strip's origin moved in world coordinates,
    /// in steps that are seen.
    void update(float dt) override;
    /// And before it is drawn: the steps of a seek run with no frame drawn,
    /// so the parallax has not moved the strip by then.
    void visit(engine::RenderQueue& queue, const engine::AffineTransform& parentToWorld,
               float parentOpacity) override;
    const char* className() const override { return "ParallaxStrip"; }

    engine::Sprite* tileA = nullptr;
    engine::Sprite* tileB = nullptr;
    /// The strip's origin in world coordinates (pixels) when the tiles were last placed.
    engine::Vec2 lastOrigin;
};

/// The nearest strip: the city's "Distant City-1.png", or its world's.
class ParallaxBackground : public ParallaxStrip {
  public:
    /// Autoreleased; null when the strip cannot be made.
    static ParallaxBackground* actionWithBody(const char* picture = kPictures[0]);
    bool initWithBody(const char* picture) { return init(picture); }
};

/// The middle strip: the city's "Distant City-2.png", or its world's.
class ParallaxBackground1 : public ParallaxStrip {
  public:
    /// Autoreleased; null when the strip cannot be made.
    static ParallaxBackground1* actionWithBody(const char* picture = kPictures[1]);
    bool initWithBody(const char* picture) { return init(picture); }
};

/// The farthest strip: the city's "Distant City-3.png", or its world's.
class ParallaxBackground2 : public ParallaxStrip {
  public:
    /// Autoreleased; null when the strip cannot be made.
    static ParallaxBackground2* actionWithBody(const char* picture = kPictures[2]);
    bool initWithBody(const char* picture) { return init(picture); }
};
