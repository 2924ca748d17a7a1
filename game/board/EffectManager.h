#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class ComponentRegistry;
class GameObject;
class ParticleEmitter;
} // namespace engine

namespace Vornhal {

// The reward animations of the main scene: bursts of coins or diamonds that scatter round the
// screen's centre and fly one by one into the wallet's icon, the pool of earn labels of the
// track's laps, and the repeating lips effect. It owns no game state: callers credit the wallet
// first. Type "EffectManager".
//
// Properties: minR, maxR (scatter distance from the centre), moveDuration (lips flight),
// coinIcon, diamondIcons (scene paths of the wallet icons; the first shown one is the target).
// Its node's "Effects" child is lifted above the whole screen when the scene starts.
class EffectManager : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Seconds: scatter, pause before the flight, between two pieces, flight, earn label shown.
    static constexpr float SCATTER_TIME = 0.5f;
    static constexpr float GATHER_WAIT = 0.8f;
    static constexpr float PIECE_GAP = 0.05f;
    static constexpr float FLIGHT_TIME = 0.5f;
    static constexpr float LABEL_TIME = 0.5f;
    static constexpr float LIPS_PAUSE = 10.f;

    static void Register(engine::ComponentRegistry& registry);
    // The effect manager of the loaded scene, or none.
    static EffectManager* Instance();

    void PlayCoinsEffect(Callback callback = {});
    engine::Routine RunCoinsEffect(Callback callback = {});
    void PlayDiamondsEffect(Callback callback = {});
    engine::Routine RunDiamondsEffect(Callback callback = {});
    // Shows the first hidden earn label with `earn`; nothing when every label shows.
    void PlayRunningEarnEffect(const std::string& earn);
    void PlayLipsEffect();
    engine::Routine RunLipsEffect();

    engine::GameObject* coinsRoot = nullptr;
    engine::GameObject* diamondsRoot = nullptr;
    engine::GameObject* runningRoot = nullptr;
    engine::GameObject* lipsStart = nullptr;
    engine::GameObject* lipsSprite = nullptr;
    engine::ParticleEmitter* lipsParticles = nullptr;
    float minR = 0.2f;
    float maxR = 1.f;
    float moveDuration = 2.f;
    std::string coinIconPath;
    std::vector<std::string> diamondIconPaths;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine RunBurst(engine::GameObject* root, engine::GameObject* icon, const char* sound, Callback callback);
    engine::GameObject* CoinIcon() const;
    engine::GameObject* DiamondIcon() const;

    static inline engine::Handle<EffectManager> sInstance;
};

} // namespace Vornhal
