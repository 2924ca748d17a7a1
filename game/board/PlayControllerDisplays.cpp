// The board view's texts and badges: the earnings, the best buy, the cars on the track, the
// speed-up, the recycle hint.
#include "game/board/PlayController.h"

#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/board/PlayService.h"
#include "game/data/GameConfig.h"
#include "game/data/Texts.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/MathEx.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Vornhal {

void PlayController::SetText(engine::Label* label, const std::string& text)
{
    // UpdateSpeedup comes here every frame while its text changes once a second, so equal texts
    // are not set again. A missing label only loses its display.
    if (label != nullptr && label->Text() != text)
        label->SetText(text);
}

void PlayController::OnCarUpdate()
{
    // Same doubling as PlayService::TotalEarnSpeed, which is what gets paid; the two have to
    // change together. A single speed of 120 shows as 240 during a speed-up.
    const double speed = Board().SingleEarnSpeed() * (Board().IsAccelerationRunning() ? 2 : 1);
    SetText(totalEarnSpeed, MathEx::FormatDouble(speed, 3) + Tr("/秒"));
}

void PlayController::OnUpdatePrice()
{
    const int level = Board().OptimalLevel();
    SetText(optimalLevel, Tr("Lv.") + std::to_string(level));
    // The cast cuts the fraction before formatting, so a price of 1234.9 is formatted from 1234.
    SetText(optimalCost, MathEx::FormatLong(static_cast<std::int64_t>(Board().CurrentPrice()), 3));
    if (optimalCar != nullptr)
        optimalCar->SetSprite(ResourceManager::GetCarSprite(level));
}

void PlayController::OnUpdateEffectiveValue()
{
    // Cars on the track against the limit, such as "3/10"; the model refuses a further car once
    // both numbers are equal.
    SetText(effectiveValue, std::to_string(Board().EffectiveCount()) + "/" +
                                std::to_string(GameConfig::Instance().MaxEffectiveAmount));
    OnCarUpdate();
}

void PlayController::UpdateSpeedup()
{
    const float rest = Board().AccelerationRest();
    if (rest > 0) {
        // The effect and the badge are switched only when the state changes; without the flag Play
        // would be called anew each frame.
        if (!mSpeedupShown) {
            mSpeedupShown = true;
            if (speedupEffect != nullptr) {
                speedupEffect->Object().SetActive(true);
                speedupEffect->Play();
            }
            if (inSpeedup != nullptr)
                inSpeedup->SetActive(true);
            OnCarUpdate();
        }
        // Whole seconds, cut and not rounded: 59.7 reads 59 and the last second reads 0.
        SetText(speedupCount, std::to_string(static_cast<std::int64_t>(rest)));
    } else if (mSpeedupShown) {
        mSpeedupShown = false;
        if (speedupEffect != nullptr) {
            speedupEffect->Stop(true);
            speedupEffect->Object().SetActive(false);
        }
        if (inSpeedup != nullptr)
            inSpeedup->SetActive(false);
        OnCarUpdate();
    }
}

void PlayController::UpdateRecycleHint()
{
    if (recycleHint == nullptr)
        return;
    // Checked every frame: boxes, merges, jumps and the track all change the answer, and twelve
    // places are cheap to look at.
    const bool show = mStarted && selectedItem == nullptr && Board().NeedsRecycle();
    if (recycleHint->ActiveSelf() != show)
        recycleHint->SetActive(show);
}

std::string PlayController::DisplayText(const char* name) const
{
    const std::pair<const char*, engine::Label*> labels[] = {
        {"totalEarnSpeed", totalEarnSpeed}, {"optimalLevel", optimalLevel},   {"optimalCost", optimalCost},
        {"effectiveValue", effectiveValue}, {"recycleValue", recycleValue}, {"speedupCount", speedupCount},
    };
    for (const auto& [key, label] : labels)
        if (std::string_view(key) == name)
            return label != nullptr ? label->Text() : "";
    return "";
}

} // namespace Vornhal
