#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Texture.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"

namespace engine {
namespace {

class ParticleSystemTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        frames(1);  // the scene is entered, so a system added now runs at once
        fire = Texture::create(9, 64, 64, "fire");
    }

    static RenderQueue drawn(Node* node) {
        RenderQueue q;
        node->visit(q, AffineTransform::identity(), 1.0f);
        return q;
    }
    /// Centre of each particle's quad.
    static std::vector<Vec2> centres(const RenderQueue& q) {
        std::vector<Vec2> out;
        // Each particle adds four vertices in order round its quad, so vertices i and i + 2 are
        // opposite corners and their midpoint is the centre.
        for (std::size_t i = 0; i + 3 < q.vertices().size(); i += 4)
            out.push_back((q.vertices()[i].position + q.vertices()[i + 2].position) / 2);
        return out;
    }

    /// Emits 60 particles a second for half a second; each lives 10 s.
    ParticleSystem* addHalfSecondBurst() {
        ParticleSystemDef def;
        def.duration = 0.5f;
        def.emissionRate = 60;
        def.life = 10;
        ParticleSystem* system = ParticleSystem::create(def);
        scene->addChild(system);
        return system;
    }

    Scene* scene = nullptr;
    RefPtr<Texture> fire;
};

TEST_F(ParticleSystemTest, SmokeEmitsIntoOneDrawCall) {
    ParticleSmoke* smoke = ParticleSmoke::create();
    smoke->setTexture(fire);
    smoke->setPosition(200, 100);
    scene->addChild(smoke, 10);
    EXPECT_TRUE(smoke->isActive());
    EXPECT_EQ(smoke->getParticleCount(), 0u);

    frames(60);
    // About one second at the preset's rate, none old enough to die yet.
    EXPECT_NEAR(smoke->getParticleCount(), smoke->def().emissionRate, 1.0);
    const RenderQueue q = drawn(scene);
    ASSERT_EQ(q.drawCalls(), 1);
    EXPECT_EQ(q.batches()[0].texture, fire->handle());
    // Two triangles a quad make six indices a particle; all particles share one texture and blend
    // mode, which keeps them in one batch.
    EXPECT_EQ(q.batches()[0].indexCount, smoke->getParticleCount() * 6);
    EXPECT_EQ(q.batches()[0].blend, BlendMode::Alpha);
}

TEST_F(ParticleSystemTest, SmokeRisesGreyAndTranslucent) {
    ParticleSmoke* smoke = ParticleSmoke::create();
    smoke->setPosition(200, 100);
    scene->addChild(smoke);
    frames(90);
    const RenderQueue q = drawn(scene);
    ASSERT_FALSE(q.vertices().empty());
    // Born within a few points of the emitter, then rising.
    float sum = 0;
    for (Vec2 c : centres(q)) {
        // No particle may be below the lowest possible birth height, while the mean checked after
        // the loop must have climbed more than 10 points above the emitter.
        EXPECT_GT(c.y, 100 - smoke->def().positionVar.y);
        sum += c.y;
    }
    EXPECT_GT(sum / centres(q).size(), 110);
    // Grey here means neighbouring channels less than 48 apart, with red kept away from both black
    // and white.
    for (const Vertex& v : q.vertices()) {
        EXPECT_LT(std::abs(v.color.r - v.color.g), 48);
        EXPECT_LT(std::abs(v.color.g - v.color.b), 48);
        EXPECT_GT(v.color.r, 60);
        EXPECT_LT(v.color.r, 230);
        EXPECT_LT(v.color.a, 255);
    }
}

TEST_F(ParticleSystemTest, PoolBoundsTheLiveParticles) {
    ParticleSystemDef def;
    def.totalParticles = 10;
    def.emissionRate = 1000;
    def.life = 5;
    ParticleSystem* system = ParticleSystem::create(def);
    scene->addChild(system);
    // Half a second at 1000 a second would give about 500 births, and with a life of 5 none has
    // died, so only the pool size holds the count at 10.
    frames(30);
    EXPECT_EQ(system->getParticleCount(), 10u);
    EXPECT_EQ(drawn(system).indices().size(), 60u);

    // An oversized request is cut down to kMaxParticles when the system is created, not refused.
    def.totalParticles = 1u << 30;
    EXPECT_EQ(ParticleSystem::create(def)->getTotalParticles(), ParticleSystem::kMaxParticles);
}

TEST_F(ParticleSystemTest, StopEmitsNoMoreAndOldParticlesDie) {
    ParticleSmoke* smoke = ParticleSmoke::create();
    scene->addChild(smoke);
    frames(60);
    smoke->stopSystem();
    EXPECT_FALSE(smoke->isActive());
    unsigned last = smoke->getParticleCount();
    ASSERT_GT(last, 0u);
    // The oldest age a particle can reach. Waiting that long plus two frames of slack must empty
    // the system.
    const float longestLife = smoke->def().life + smoke->def().lifeVar;
    for (int i = 0; i < static_cast<int>(longestLife * 60) + 2; ++i) {
        frames(1);
        // The count may only fall once emission has stopped; a rise would mean a late birth.
        EXPECT_LE(smoke->getParticleCount(), last);
        last = smoke->getParticleCount();
    }
    EXPECT_EQ(smoke->getParticleCount(), 0u);
    EXPECT_TRUE(drawn(smoke).vertices().empty());
    EXPECT_TRUE(smoke->getParent() == scene);  // a stopped system stays in the scene

    smoke->resetSystem();
    EXPECT_TRUE(smoke->isActive());
    frames(10);
    EXPECT_GT(smoke->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ResetRemovesLiveParticlesAndDurationEnds) {
    ParticleSystem* system = addHalfSecondBurst();
    frames(20);
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0u);
    frames(60);
    EXPECT_FALSE(system->isActive());
    EXPECT_NEAR(system->getParticleCount(), 30.0, 1.0);
}

// Steps no frame shows (a seek's) move and emit no particle, but count
// towards the system's duration: after them it has only what the last, seen,
// step emitted, and has stopped when it would have.
TEST_F(ParticleSystemTest, UnseenStepsDropTheParticlesAndKeepTheTime) {
    struct Case {
        const char* name;
        std::uint32_t stepsAhead;
        bool active;
    };
    const Case cases[] = {
        {"within the duration", 20, true},
        {"past the duration", 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* system = addHalfSecondBurst();
        frames(5);
        const unsigned seen = system->getParticleCount();
        ASSERT_GT(seen, 0u);
        director()->stepAhead(c.stepsAhead);
        frames(1);
        EXPECT_EQ(system->isActive(), c.active);
        EXPECT_LE(system->getParticleCount(), c.active ? 2u : 0u);
        system->removeFromParentAndCleanup(true);
    }
}

TEST_F(ParticleSystemTest, ParticlesStayWhereTheyWereBorn) {
    ParticleSystemDef def;
    def.speed = 0;
    // At exactly 60 a second, rounding could leave a frame just short of a birth. 61 gives about
    // 1.02 a frame, so two frames give two particles.
    def.emissionRate = 61;  // one a frame
    def.life = 10;
    ParticleSystem* system = ParticleSystem::create(def);
    system->setPosition(50, 50);
    system->setSourcePosition({5, 0});
    scene->addChild(system);
    frames(1);
    // Only the second particle is born at the new place: 50 + 5 = 55 for the first, 300 + 5 = 305
    // for the second.
    system->setPosition(300, 50);
    frames(1);
    const std::vector<Vec2> c = centres(drawn(scene));
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0], Vec2(55, 50));
    EXPECT_EQ(c[1], Vec2(305, 50));
}

TEST_F(ParticleSystemTest, SameSeedSameSmoke) {
    auto run = [this](std::uint32_t seed) {
        ParticleSystemDef def = ParticleSmoke::definition();
        def.seed = seed;
        ParticleSystem* system = ParticleSystem::create(def);
        scene->addChild(system);
        frames(45);
        const RenderQueue q = drawn(system);
        // Each run removes its system, so the next one starts without it; the queue already holds
        // the vertices.
        scene->removeChild(system);
        return centres(q);
    };
    std::srand(1);
    const std::vector<Vec2> a = run(7);
    std::srand(99);  // the C library's generator is the game's, not ours
    EXPECT_EQ(run(7), a);
    // A different seed has to change the picture, or the equality above would prove nothing.
    EXPECT_NE(run(8), a);
}

}  // namespace
}  // namespace engine
