/*
 * Plays the main scene's reward effects as routines over nodes that already stand in the scene.
 * The coin and diamond bursts differ only in root, icon and sound and share one routine, which
 * scatters the root's children, sends them to the icon one after another and then runs the
 * caller's callback. Earn labels come from a pool where a hidden child counts as free, and a timer
 * hides each again. The nodes are looked up at creation, before an effect can start from them. The
 * Play calls return without waiting for the end, while a caller's own routine can await the Run
 * variants.
 */
#include "game/board/EffectManager.h"

#include "engine/anim/Animator.h"
#include "engine/app/Application.h"
#include "engine/app/RandomSource.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/routine/Waits.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "game/data/Types.h"
#include "game/board/ScreenLayer.h"
#include "game/foundation/TimmerManager.h"
#include "game/services/AudioManager.h"

#include <cmath>
#include <numbers>

namespace Vornhal {

namespace {

// Without an AudioManager the effects simply run on in silence.
void PlaySound(AudioId id)
{
    if (auto* audio = AudioManager::Instance())
        audio->PlaySFX(id, false, 0.5f);
}

} // namespace

void EffectManager::Register(engine::ComponentRegistry& registry)
{
    registry.Register<EffectManager>("EffectManager")
        .Bind("minR", &EffectManager::minR)
        .Bind("maxR", &EffectManager::maxR)
        .Bind("moveDuration", &EffectManager::moveDuration)
        .Bind("coinIcon", &EffectManager::coinIconPath)
        .Bind("diamondIcons", &EffectManager::diamondIconPaths);
}

EffectManager* EffectManager::Instance() { return sInstance.Get(); }

void EffectManager::OnCreated()
{
    sInstance = this;
    coinsRoot = RequireChild("Effects/coinsRoot");
    diamondsRoot = RequireChild("Effects/diamondsRoot");
    runningRoot = RequireChild("PlayPanel/Track/runningEarn");
    lipsStart = RequireChild("Effects/lipsStart");
    lipsSprite = RequireChild("Effects/lipsTarget/lipsSprite");
    lipsParticles = Require<engine::ParticleEmitter>("Effects/lipsTarget/lipsParticles");
}

void EffectManager::OnStart()
{
    // The bursts fly over the wallet at the top: their layer goes above everything else.
    if (engine::GameObject* effects = FindChild("Effects"))
        ScreenLayer::LiftAboveScene(*effects);
}

void EffectManager::OnDestroyed()
{
    // Clears the handle only when it still points here, so a manager created before this one goes
    // away stays reachable through Instance().
    if (sInstance.Get() == this)
        sInstance = nullptr;
}

engine::GameObject* EffectManager::CoinIcon() const
{
    // Looked up again for each burst, so it finds the icon as the tree stands then. Without an
    // icon the pieces gather at the centre.
    return coinIconPath.empty() ? nullptr : Object().Tree().FindByPath(coinIconPath);
}

engine::GameObject* EffectManager::DiamondIcon() const
{
    // List order decides among several shown icons. An icon that is active itself but sits under a
    // hidden parent is passed over.
    for (const auto& path : diamondIconPaths)
        if (engine::GameObject* icon = Object().Tree().FindByPath(path); icon != nullptr && icon->ActiveInHierarchy())
            return icon;
    return nullptr;
}

void EffectManager::PlayCoinsEffect(Callback callback) { StartRoutine(RunCoinsEffect(std::move(callback))); }

void EffectManager::PlayDiamondsEffect(Callback callback) { StartRoutine(RunDiamondsEffect(std::move(callback))); }

engine::Routine EffectManager::RunCoinsEffect(Callback callback)
{
    return RunBurst(coinsRoot, CoinIcon(), "Coin", std::move(callback));
}

engine::Routine EffectManager::RunDiamondsEffect(Callback callback)
{
    return RunBurst(diamondsRoot, DiamondIcon(), "Diamond", std::move(callback));
}

// The run's length depends on the number of pieces: with 10 of them the callback comes after about
// 0.8 + 10 * 0.05 + 0.5 = 1.8 seconds.
engine::Routine EffectManager::RunBurst(engine::GameObject* root, engine::GameObject* icon, const char* sound,
                                        Callback callback)
{
    // With no root there is nothing to animate, but the callback still runs, at once, so a caller
    // that continues from it is not left hanging.
    if (root == nullptr) {
        if (callback)
            callback();
        co_return;
    }
    // string_view compares the characters; comparing the bare pointers would compare addresses.
    // Names other than "Diamond" get the coin sound.
    const AudioId soundId = std::string_view(sound) == "Diamond" ? AudioId::Diamond : AudioId::Coin;
    // Kept as a handle because the routine is suspended several times below and the icon may be
    // gone by the time a piece takes off.
    engine::Handle<engine::GameObject> target = icon;
    root->SetActive(true);
    const engine::Vec2 centre = root->Transform().WorldPosition();
    auto& random = App().Random();
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        engine::GameObject& piece = root->Child(i);
        // The last burst left the pieces at the icon, so each is put back to its anchor before it
        // scatters.
        piece.Transform().SetAnchoredPosition({0, 0});
        // A random direction and distance give the scatter point: an angle of pi / 2 with a
        // distance of 1 lands at about (0, 1) from the centre.
        const float angle = random.Range(0.f, 2.f * std::numbers::pi_v<float>);
        const float distance = random.Range(minR, maxR);
        engine::RunTween(piece, engine::MoveTo(piece, centre + engine::Vec2{distance * std::cos(angle),
                                                                             distance * std::sin(angle)},
                                               SCATTER_TIME));
    }
    // Longer than the scatter of 0.5 seconds, so the pieces rest for 0.3 seconds before the first
    // one leaves.
    co_await engine::WaitSeconds(GATHER_WAIT);
    for (std::size_t i = 0; i < root->ChildCount(); ++i) {
        co_await engine::WaitSeconds(PIECE_GAP);
        engine::GameObject& piece = root->Child(i);
        // Read anew for each piece, so later pieces follow an icon that has moved since the burst
        // began.
        const engine::Vec2 goal = target.Get() != nullptr ? target.Get()->Transform().WorldPosition() : centre;
        engine::RunTween(piece, engine::MoveTo(piece, goal, FLIGHT_TIME));
        PlaySound(soundId);
    }
    // The last piece has only just started; hiding the root before its flight ends would cut it
    // off.
    co_await engine::WaitSeconds(FLIGHT_TIME);
    root->SetActive(false);
    if (callback)
        callback();
}

void EffectManager::PlayRunningEarnEffect(const std::string& earn)
{
    if (runningRoot == nullptr)
        return;
    for (std::size_t i = 0; i < runningRoot->ChildCount(); ++i) {
        engine::GameObject& label = runningRoot->Child(i);
        // A label still on screen is left alone. When the loop finds no hidden one, this earning
        // goes unshown.
        if (label.ActiveSelf())
            continue;
        label.SetActive(true);
        if (auto* animator = label.GetComponent<engine::Animator>())
            animator->Play("Earn");
        if (label.ChildCount() > 0)
            if (auto* text = label.Child(0).GetComponent<engine::Label>())
                text->SetText(earn);
        // The timer holds a handle, not the pointer, since the label may be destroyed before the
        // delay is over.
        engine::Handle<engine::GameObject> shown = &label;
        if (auto* timers = TimmerManager::Instance())
            timers->CallDelay(LABEL_TIME, [shown] {
                if (engine::GameObject* node = shown.Get())
                    node->SetActive(false);
            });
        return;
    }
}

void EffectManager::PlayLipsEffect() { StartRoutine(RunLipsEffect()); }

engine::Routine EffectManager::RunLipsEffect()
{
    if (lipsSprite == nullptr || lipsStart == nullptr)
        co_return;
    // The loop has no exit of its own. The pause comes first, so with a moveDuration of 2 one
    // round takes about 12 seconds.
    while (true) {
        co_await engine::WaitSeconds(LIPS_PAUSE);
        lipsSprite->SetActive(true);
        // Set in world space to start at lipsStart; the tween then runs to anchored position zero,
        // the sprite's own anchor under lipsTarget.
        lipsSprite->Transform().SetWorldPosition(lipsStart->Transform().WorldPosition());
        lipsSprite->Transform().SetScale(0.2f);
        engine::RunTween(*lipsSprite, engine::Parallel(engine::MoveAnchoredTo(*lipsSprite, {0, 0}, moveDuration),
                                                       engine::ScaleTo(*lipsSprite, 1.f, moveDuration)));
        // Waits exactly as long as both tweens run, so the sprite vanishes on arrival and the
        // particles take over there.
        co_await engine::WaitSeconds(moveDuration);
        lipsSprite->SetActive(false);
        if (lipsParticles != nullptr) {
            lipsParticles->Object().SetActive(true);
            lipsParticles->Restart();
        }
    }
}

} // namespace Vornhal
