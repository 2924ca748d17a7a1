#pragma once

#include "engine/scene/Component.h"

#include <functional>

namespace engine {
class Button;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

// A native-ad panel: picture, icon, headline, body and call to action filled by the network, and
// a skip button that becomes usable after a 5-second countdown. Parts are found by their names
// below the view (main, icon, head, body, install, skipText, toucher, skipButton); any may be absent.
class NativeAd final : public engine::Component {
public:
    static constexpr float SKIP_SECONDS = 5;

    engine::Image* main = nullptr;
    engine::Image* icon = nullptr;
    engine::Label* head = nullptr;
    engine::Label* body = nullptr;
    engine::Label* install = nullptr;
    engine::Label* skipText = nullptr;
    engine::GameObject* toucher = nullptr;
    engine::Button* skipButton = nullptr;
    float skipCount = -1;          // seconds left until the skip button works; -1: no countdown
    std::function<void()> OnSkip;  // set by the holder
    std::function<void()> OnLoaded;
    bool nativeAdLoaded = false;

    // The skip button: hides the view and tells the holder.
    void Skip();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnFrame(float dt) override;
};

} // namespace Vornhal
