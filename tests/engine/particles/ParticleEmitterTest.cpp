/*
 * Steps particle emitters by a fixed 0.1 s and checks how many particles live and where they are.
 * Emitters are built from JSON through the application's templates, as real content would be.
 * Apart from the last test, playOnStart is off, and Play and Simulate are called by hand so that a
 * test decides each step; the last one lets RunFrame do both.
 */
#include "engine/app/Application.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/TemplateFactory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

constexpr float kFrame = 0.1f;

class ParticleEmitterTest : public ::testing::Test {
protected:
    ParticleEmitter& Make(const char* properties)
    {
        nlohmann::json component = nlohmann::json::parse(properties);
        component["type"] = "ParticleEmitter";
        auto result = app.Templates().InstantiateNode({{"name", "Effect"}, {"components", {component}}}, "test");
        EXPECT_TRUE(result.report.Ok());
        // Anchoring to the parent's origin makes the anchored position the world position too, so
        // particles are born at (100, 200).
        result.root->Transform().SetAnchors({0, 0}, {0, 0});
        result.root->Transform().SetAnchoredPosition({100, 200});
        return *result.root->GetComponent<ParticleEmitter>();
    }
    // Each count is taken after its step, so entry 0 shows the state at 0.1 s, not at the start.
    // Some tests call this only to advance time and ignore the result.
    std::vector<std::size_t> CountsOver(ParticleEmitter& emitter, int frames)
    {
        std::vector<std::size_t> counts;
        for (int i = 0; i < frames; ++i) {
            emitter.Simulate(kFrame);
            counts.push_back(emitter.Particles().size());
        }
        return counts;
    }

    Application app;
};

TEST_F(ParticleEmitterTest, BurstEmitsAllAtOnceAndExpiresAfterItsLifetime)
{
    auto& e = Make(R"({"playOnStart": false, "burst": 12, "lifetime": [0.3, 0.3], "duration": 0.2})");
    EXPECT_TRUE(e.Particles().empty());
    e.Play();
    EXPECT_EQ(e.Particles().size(), 12u);
    // With a lifetime of 0.3 s the burst survives the steps to 0.1 and 0.2 s and is gone at the
    // third. The round of 0.2 s is over by then too.
    EXPECT_EQ(CountsOver(e, 4), (std::vector<std::size_t>{12, 12, 0, 0}));
    EXPECT_FALSE(e.IsEmitting()) << "one round, no loop";
    EXPECT_FALSE(e.IsAlive());
}

TEST_F(ParticleEmitterTest, ContinuousRateSettlesAtRateTimesLifetime)
{
    auto& e = Make(R"({"playOnStart": false, "rate": 20, "lifetime": [0.5, 0.5], "loop": true, "duration": 2})");
    e.Play();
    // Each step adds 20 * 0.1 = 2 particles. From entry 5 on, as many expire as are born, which
    // holds the count at 20 * 0.5 = 10. Entry 4 falls right on the first expiry and is not
    // checked.
    const auto counts = CountsOver(e, 30);
    EXPECT_EQ(counts[0], 2u);
    EXPECT_EQ(counts[1], 4u);
    for (std::size_t i = 5; i < counts.size(); ++i)
        EXPECT_EQ(counts[i], 10u) << "frame " << i << ": 20 a second living 0.5 s";
    e.Stop();
    EXPECT_EQ(CountsOver(e, 6).back(), 0u) << "stopped: the live ones finish";
}

TEST_F(ParticleEmitterTest, LoopingRoundsRepeatTheirBurstAndMaxParticlesCaps)
{
    auto& e = Make(R"({"playOnStart": false, "burst": 5, "loop": true, "duration": 0.5, "lifetime": [10, 10],
                       "maxParticles": 12})");
    e.Play();
    // A round lasts five steps, so the second burst shows in the fifth entry and the third in the
    // tenth. That one would make 15, so just two of its five fit under the cap. The 10 s lifetime
    // keeps expiry out of the picture.
    EXPECT_EQ(CountsOver(e, 12), (std::vector<std::size_t>{5, 5, 5, 5, 10, 10, 10, 10, 10, 12, 12, 12}));
}

TEST_F(ParticleEmitterTest, MotionGravitySizeAndFadeFollowTheSettings)
{
    auto& e = Make(R"({"playOnStart": false, "burst": 1, "lifetime": [1, 1], "speed": [100, 100], "angle": [90, 90],
                       "gravity": [0, 200], "startSize": 10, "endSize": 30, "startColor": "#FF0000",
                       "endColor": "#FF000000", "spin": [90, 90]})");
    e.Play();
    ASSERT_EQ(e.Particles().size(), 1u);
    EXPECT_EQ(e.Particles()[0].position, (Vec2{100, 200})) << "born at the object's world position";
    for (int i = 0; i < 5; ++i)
        e.Simulate(kFrame);
    // Half the lifetime has passed, so size is midway between 10 and 30, alpha midway between 255
    // and 0, and the spin of 90 degrees a second has turned it by 45. Smaller y is up. Gravity
    // changes the velocity before the move: the steps run at -80, -60, -40, -20 and 0, which adds
    // up to -20, while moving first would give -30.
    const Particle& p = e.Particles().at(0);
    EXPECT_NEAR(p.position.x, 100.f, 1e-3f);
    // Up at 100/s, slowed by gravity 200/s^2 in five steps: -50 + 200 * 0.01 * (1+2+3+4+5).
    EXPECT_NEAR(p.position.y, 200.f - 50.f + 30.f, 1e-3f);
    EXPECT_NEAR(p.size, 20.f, 1e-4f);
    EXPECT_EQ(p.color.a, 128);
    EXPECT_NEAR(p.rotation, 45.f, 1e-3f);
}

TEST_F(ParticleEmitterTest, SeededEmittersAreRepeatableAndRestartReplays)
{
    const char* settings = R"({"playOnStart": false, "burst": 8, "speed": [10, 300], "angle": [0, 360],
                               "lifetime": [0.5, 2], "seed": 42})";
    auto& a = Make(settings);
    auto& b = Make(settings);
    a.Play();
    b.Play();
    // Three steps make 0.3 s, less than the shortest lifetime of 0.5 s, so nothing expires and
    // index 0 stays the same particle throughout.
    CountsOver(a, 3);
    CountsOver(b, 3);
    ASSERT_EQ(a.Particles().size(), b.Particles().size());
    for (std::size_t i = 0; i < a.Particles().size(); ++i)
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
    const Vec2 first = a.Particles()[0].position;

    // Restart must also take the random sequence back to the seed, otherwise the new burst would
    // fly along other paths.
    a.Restart();
    EXPECT_EQ(a.Particles().size(), 8u) << "cleared and burst again";
    CountsOver(a, 3);
    EXPECT_EQ(a.Particles()[0].position, first) << "the same particles again";
}

TEST_F(ParticleEmitterTest, PlaysOnStartAndStepsWithTheFrames)
{
    auto& e = Make(R"({"burst": 3, "lifetime": [0.25, 0.25], "duration": 0.1, "sprite": "spark"})");
    EXPECT_EQ(e.Sprite(), "spark");
    app.RunFrame(kFrame);
    EXPECT_TRUE(e.IsAlive());
    EXPECT_EQ(e.Particles().size(), 3u);
    // Two more frames bring the age to 0.3 s, past the 0.25 s lifetime. This works out only if the
    // first frame both starts the emitter and steps it.
    app.RunFrame(kFrame);
    app.RunFrame(kFrame);
    EXPECT_FALSE(e.IsAlive());
}

} // namespace
} // namespace engine
