#pragma once

#include <functional>

namespace engine {
class Component;
}

namespace Vornhal {

// The rewarded video behind every "watch to get" button of the dialogs.
class RewardedVideo {
public:
    RewardedVideo() = delete;

    // Shows a video through the ads manager (which tells the player when none is ready) and runs
    // `onReward` only when it was watched to the end and `owner` still lives; otherwise nothing.
    static void Show(engine::Component& owner, std::function<void()> onReward);
};

} // namespace Vornhal
