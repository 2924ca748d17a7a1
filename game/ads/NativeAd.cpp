/*
 * Fills in a native-ad view and holds its skip button back for a few seconds. OnCreated looks up
 * the parts once; enabling the view restarts the countdown and asks the ads manager for an ad, and
 * OnFrame runs the countdown down. The holder hears of a loaded ad through OnLoaded and of the end
 * through OnSkip, which both the button and the ad request can call.
 */
#include "game/ads/NativeAd.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ads/AdsManager.h"
#include "game/data/Texts.h"

#include <spdlog/spdlog.h>

#include <string>

namespace Vornhal {

namespace {

template <class T>
T* Part(const engine::Component& view, const char* name)
{
    engine::GameObject* object = view.FindChild(name);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

} // namespace

void NativeAd::OnCreated()
{
    main = Part<engine::Image>(*this, "main");
    icon = Part<engine::Image>(*this, "icon");
    head = Part<engine::Label>(*this, "head");
    body = Part<engine::Label>(*this, "body");
    install = Part<engine::Label>(*this, "install");
    skipText = Part<engine::Label>(*this, "skipText");
    toucher = FindChild("toucher");
    skipButton = Part<engine::Button>(*this, "skipButton");
    if (skipButton != nullptr)
        skipButton->AddClickListener([this] { Skip(); });
}

void NativeAd::OnEnabled()
{
    // Without a countdown text no countdown starts, and the button is left as it is.
    if (skipText != nullptr) {
        skipCount = SKIP_SECONDS;
        skipText->SetText(TrFormat("{0}s", static_cast<int>(SKIP_SECONDS)));
        if (skipButton != nullptr)
            skipButton->SetInteractable(false);
    }
    AdsManager* manager = AdsManager::Instance();
    if (manager == nullptr)
        return;
    StartRoutine(manager->GetNative(
        this,
        [this] {
            spdlog::info("Showing a native ad");
            if (OnLoaded)
                OnLoaded();
            nativeAdLoaded = true;
        },
        [this] {
            if (OnSkip)
                OnSkip();
        }));
}

void NativeAd::OnFrame(float dt)
{
    // True for the initial -1 and for a finished countdown, so the Skip text is set once per
    // countdown.
    if (skipCount <= 0)
        return;
    skipCount -= dt;
    if (skipCount > 0) {
        // The cast cuts off the fraction: 4.9 seconds left shows 4s, and the last second shows 0s.
        if (skipText != nullptr)
            skipText->SetText(TrFormat("{0}s", static_cast<int>(skipCount)));
        return;
    }
    if (skipText != nullptr)
        skipText->SetText(Tr("Skip"));
    if (skipButton != nullptr)
        skipButton->SetInteractable(true);
}

void NativeAd::Skip()
{
    Object().SetActive(false);
    if (OnSkip)
        OnSkip();
}

} // namespace Vornhal
