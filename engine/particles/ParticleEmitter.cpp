#include "engine/particles/ParticleEmitter.h"

#include "engine/app/Application.h"
#include "engine/app/RandomSource.h"
#include "engine/render/Painter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ChangeMark.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// The difference is taken in float so that fading down works: 255 to 0 at t = 0.5 gives 127.5,
// rounded to 128. t must lie in 0..1 for the result to fit a byte.
std::uint8_t Blend(std::uint8_t a, std::uint8_t b, float t)
{
    return static_cast<std::uint8_t>(std::lround(a + (static_cast<float>(b) - a) * t));
}

Color Blend(Color a, Color b, float t)
{
    return {Blend(a.r, b.r, t), Blend(a.g, b.g, t), Blend(a.b, b.b, t), Blend(a.a, b.a, t)};
}

} // namespace

void ParticleEmitter::OnStart()
{
    if (mPlayOnStart && !mEmitting)
        Play();
}

void ParticleEmitter::OnFrame(float dt)
{
    if (mEmitting || !mParticles.empty())
        MarkChanged(); // particles move, are born or die
    Simulate(dt);
}

void ParticleEmitter::Reseed()
{
    // The application's generator is drawn from only for a negative seed, so a seeded emitter
    // leaves that shared sequence untouched.
    const auto seed = mSeed >= 0 ? static_cast<std::uint32_t>(mSeed)
                                 : static_cast<std::uint32_t>(App().Random().Engine()());
    mRandom.seed(seed);
}

// Maps u in [0, 1) onto the range: {100, 200} with u = 0.25 gives 125. A number is consumed even
// when both ends are equal.
float ParticleEmitter::Random(Vec2 range)
{
    // 24 random bits: the same numbers on every standard library.
    const float u = static_cast<float>(mRandom() >> 8) * (1.f / 16777216.f);
    return range.x + (range.y - range.x) * u;
}

void ParticleEmitter::Play()
{
    if (mEmitting)
        return;
    if (mParticles.empty())
        Reseed(); // from rest: a seeded emitter replays the same particles
    mEmitting = true;
    // Drops the fraction left by an earlier run, which would otherwise shift the first particle of
    // the new one.
    mPending = 0.f;
    StartRound();
}

void ParticleEmitter::Stop(bool clear)
{
    mEmitting = false;
    if (clear)
        Clear();
}

void ParticleEmitter::Restart()
{
    // Stop must come first: Play returns early while emitting and reseeds only when no particles
    // are left.
    Stop(true);
    Play();
}

void ParticleEmitter::StartRound()
{
    // mPending is left alone here, so the rate's fraction carries over from one looping round to
    // the next.
    mRoundTime = 0.f;
    Emit(mBurst);
}

void ParticleEmitter::Emit(int count)
{
    const Vec2 origin = Object().Transform().WorldPosition();
    for (int i = 0; i < count && static_cast<int>(mParticles.size()) < mMaxParticles; ++i) {
        Particle p;
        constexpr float kDegrees = std::numbers::pi_v<float> / 180.f;
        if (mRadius > 0.f) {
            const float a = Random({0.f, 360.f}) * kDegrees;
            const float r = mRadius * std::sqrt(Random({0.f, 1.f}));
            p.position = origin + Vec2{std::cos(a) * r, -std::sin(a) * r};
        } else {
            p.position = origin;
        }
        const float direction = Random(mAngle) * kDegrees;
        const float speed = Random(mSpeed);
        // y points down on the canvas: 90 degrees is up the screen.
        p.velocity = Vec2{std::cos(direction), -std::sin(direction)} * speed;
        p.lifetime = std::max(Random(mLifetime), 1e-3f);
        p.rotation = Random(mStartRotation);
        p.spin = Random(mSpin);
        p.size = mStartSize;
        p.color = mStartColor;
        mParticles.push_back(p);
        MarkChanged();
    }
}

void ParticleEmitter::Age(Particle& p, float dt) const
{
    p.age += dt;
    // Velocity changes before position, so this frame's gravity already counts in the move: from
    // rest, gravity 100 and dt 0.1 give speed 10 and a step of 1.
    p.velocity = p.velocity + mGravity * dt;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.spin * dt;
    const float t = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    p.size = mStartSize + (mEndSize - mStartSize) * t;
    p.color = Blend(mStartColor, mEndColor, t);
}

void ParticleEmitter::Simulate(float dt)
{
    // Ageing and removal come before emission, so expired particles free room under the cap and
    // those born below start at age 0.
    dt = std::max(dt, 0.f);
    for (Particle& p : mParticles)
        Age(p, dt);
    // Stable: draw order stays birth order.
    std::erase_if(mParticles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!mEmitting)
        return;

    float left = dt;
    // Bounded: a very short looping round cannot spin a long frame into thousands of rounds.
    for (int rounds = 0; mEmitting && rounds < 100; ++rounds) {
        const float step = std::min(left, std::max(mDuration - mRoundTime, 0.f));
        mRoundTime += step;
        left -= step;
        // Whole particles are emitted and the fraction is kept: rate 30 over 0.05 s adds 1.5, so
        // one is due and 0.5 waits.
        mPending += mRate * step;
        const int due = static_cast<int>(mPending);
        mPending -= static_cast<float>(due);
        Emit(due);
        // An unfinished round means the frame's time is used up.
        if (mRoundTime < mDuration)
            break;
        // A duration of zero or less ends after one pass even when looping; its burst has already
        // come from StartRound.
        if (!mLoop || mDuration <= 0.f) {
            mEmitting = false;
            break;
        }
        StartRound(); // the rest of this frame belongs to the next round
        if (left <= 0.f)
            break;
    }
}

void ParticleEmitter::Draw(Painter& painter)
{
    if (mParticles.empty())
        return;
    TextureCache& textures = painter.Textures();
    Texture texture = textures.White();
    Rect uv{0.25f, 0.25f, 0.5f, 0.5f};
    Vec2 aspect{1.f, 1.f}; // the sprite's shape fitted into a unit square
    if (!mSprite.empty()) {
        const auto natural = textures.NaturalSize(mSprite);
        if (!natural || natural->x <= 0.f || natural->y <= 0.f)
            return;
        const float longest = std::max(natural->x, natural->y);
        // A 64 x 32 sprite gives {1, 0.5}, so its longer side spans the particle's size.
        aspect = {natural->x / longest, natural->y / longest};
        // One raster for the whole emitter, at its largest size, so that growing or shrinking
        // particles do not make a texture per size.
        const float side = std::max({mStartSize, mEndSize, 1.f}) * painter.Scale();
        texture = textures.Sprite(mSprite, std::max(1, static_cast<int>(std::ceil(side * aspect.x))),
                                  std::max(1, static_cast<int>(std::ceil(side * aspect.y))));
        if (!texture)
            return;
        uv = {0.f, 0.f, 1.f, 1.f};
    }
    for (const Particle& p : mParticles) {
        if (p.color.a == 0 || p.size <= 0.f)
            continue;
        const Vec2 extent = aspect * p.size;
        const Rect local{-extent.x * 0.5f, -extent.y * 0.5f, extent.x, extent.y};
        // Half a square's diagonal is about 0.707 of its side, so 0.75 leaves a small margin.
        const float reach = p.size * 0.75f; // covers the square at any rotation
        if (painter.Clipped({p.position.x - reach, p.position.y - reach, reach * 2.f, reach * 2.f}))
            continue;
        // The local rectangle is centred on the origin, which makes the particle turn about its
        // own centre.
        painter.DrawQuad(texture, Affine2::Compose(p.position, p.rotation, {1.f, 1.f}), local, uv, p.color);
    }
}

} // namespace engine
