#pragma once

#include <vector>

#include <box2d/box2d.h>

#include "engine/render/RenderQueue.h"
#include "engine/scene/Node.h"

class HelloWorld;

/// The physics debug view: every shape and joint of the game layer's world
/// drawn over its sprites, 40 pixels to the metre, in the layer's own
/// coordinates so that it scrolls with the camera.
class PhysicsDebugNode : public engine::Node {
  public:
    /// Tag and z of the view on the game layer: above every body sprite.
    static constexpr int kTag = 0xDEB;
    static constexpr int kZOrder = 1000;

    /// Autoreleased; null without a world. The world must outlive the node.
    static PhysicsDebugNode* create(b2World* world);
    using engine::Node::init;
    bool init(b2World* world);
    const char* className() const override { return "PhysicsDebugNode"; }

    /// The view attached to game, or null.
    static PhysicsDebugNode* attachedTo(const HelloWorld* game);
    /// Attaches the view to game or takes it away; true when it is now shown.
    static bool toggle(HelloWorld* game);
    /// Attaches the view to game unless it already has one.
    static void attach(HelloWorld* game);

    void draw(engine::RenderQueue& queue, const engine::AffineTransform& toWorld,
              float opacity) override;

  private:
    class Drawer : public b2Draw {
      public:
        void begin(engine::RenderQueue& queue, const engine::AffineTransform& toWorld,
                   float opacity);

        void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
        void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount,
                              const b2Color& color) override;
        void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
        void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                             const b2Color& color) override;
        void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
        void DrawTransform(const b2Transform& xf) override;
        void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

      private:
        engine::Color4B colour(const b2Color& c, float alpha) const;
        engine::Vec2 toScreen(const b2Vec2& p) const;
        void line(const b2Vec2& a, const b2Vec2& b, engine::Color4B c);
        void outline(const b2Vec2* vertices, int32 count, const b2Color& color);
        void fill(const b2Vec2* vertices, int32 count, const b2Color& color);
        void circleOutline(const b2Vec2& centre, float radius, const b2Color& color, bool filled);

        engine::RenderQueue* queue_ = nullptr;
        engine::AffineTransform toWorld_;
        float opacity_ = 1;
        // Half the line width in metres, one design point across on screen.
        float halfWidth_ = 0;
        std::vector<engine::Vertex> vertices_;
        std::vector<int> indices_;
        std::vector<b2Vec2> ring_;
    };

    b2World* world_ = nullptr;
    Drawer drawer_;
};
