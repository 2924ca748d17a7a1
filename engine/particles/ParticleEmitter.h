#pragma once

#include "engine/particles/Particle.h"
#include "engine/scene/ChangeMark.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace engine {

// Emits sprites from its object's world position: a burst at the start of each round and/or a
// continuous rate, each particle with a random lifetime, speed, direction and spin, pulled by
// gravity, its size and colour blended from start to end over its life (an end colour with
// alpha 0 fades it out). Rounds last `duration` seconds and repeat when `loop` is set.
// Deterministic when `seed` is 0 or more: every Play from rest and every Restart replays the
// same particles for the same frame times.
//
// Template properties (units: reference units, seconds, degrees; ranges are [min, max]):
//   sprite, playOnStart (true), loop (false), duration (1), burst (0), rate (0 per second),
//   maxParticles (200), lifetime ([1, 1]), speed ([100, 100]), angle ([0, 360]; 0 points right,
//   90 up), radius (0: emission from a disc), gravity ([0, 0], y down), startSize (32),
//   endSize (32), startColor ("#FFFFFF"), endColor ("#FFFFFF"), startRotation ([0, 0]),
//   spin ([0, 0]), seed (-1: from the application's random source).
// Drawn in hierarchy order with its object: each particle's sprite fitted into a square of its
// size, centred on it, turned by its rotation and tinted by its colour; no sprite: a plain square.
class ParticleEmitter : public Component, public Graphic {
public:
    // Starts emitting (a new round, with its burst) unless it already emits.
    void Play();
    // Stops emitting; live particles finish their lives, unless `clear`.
    void Stop(bool clear = false);
    // Clears every particle and plays from the start (reseeded when seeded).
    void Restart();
    void Clear()
    {
        if (!mParticles.empty())
            MarkChanged();
        mParticles.clear();
    }
    // Emits `count` particles now (up to maxParticles alive).
    void Emit(int count);

    bool IsEmitting() const { return mEmitting; }
    // Emitting, or particles still alive.
    bool IsAlive() const { return mEmitting || !mParticles.empty(); }

    // What the renderer draws, in this order, with this sprite key.
    const std::vector<Particle>& Particles() const { return mParticles; }
    const std::string& Sprite() const { return mSprite; }

    void Draw(Painter& painter) override;

    // Advances the simulation by dt seconds (OnFrame calls it).
    void Simulate(float dt);

    // Bound by the registry; set before Play when made in code.
    std::string mSprite;
    bool mPlayOnStart = true;
    bool mLoop = false;
    float mDuration = 1.f;
    int mBurst = 0;
    float mRate = 0.f;
    int mMaxParticles = 200;
    Vec2 mLifetime{1.f, 1.f};
    Vec2 mSpeed{100.f, 100.f};
    Vec2 mAngle{0.f, 360.f};
    float mRadius = 0.f;
    Vec2 mGravity{};
    float mStartSize = 32.f;
    float mEndSize = 32.f;
    Color mStartColor;
    Color mEndColor;
    Vec2 mStartRotation{};
    Vec2 mSpin{};
    int mSeed = -1;

protected:
    void OnStart() override;
    void OnFrame(float dt) override;

private:
    void StartRound();
    void Reseed();
    float Random(Vec2 range);
    void Age(Particle& p, float dt) const;

    std::vector<Particle> mParticles;
    std::mt19937 mRandom{0};
    bool mEmitting = false;
    float mRoundTime = 0.f;
    float mPending = 0.f; // fractional particles owed by the rate
};

} // namespace engine
