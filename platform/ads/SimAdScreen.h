#pragma once

#include "engine/scene/Component.h"
#include "platform/ads/SimAdStage.h"

#include <functional>
#include <string>

namespace engine {
class Image;
class Label;
} // namespace engine

namespace platform {

// The full-screen ad view: a short animated ad with its countdown, a progress bar and a close
// button, over a backdrop that takes every touch. A video pays its reward once it has played to
// the end; closing earlier pays nothing. An interstitial closes itself after its length.
class SimAdScreen final : public engine::Component {
public:
    enum class Kind { Video, Interstitial };

    void Open(Kind kind, const std::string& network, double length, NextVideo outcome,
              std::function<void()> onRewarded, std::function<void()> onClosed);
    // The close button: ends the ad now (a video not yet played to the end pays nothing).
    void Close();
    bool IsOpen() const { return mOpen; }
    Kind GetKind() const { return mKind; }
    double Remaining() const;
    bool RewardGiven() const { return mRewardGiven; }

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;

private:
    void Refresh();

    engine::Label* mCountdown = nullptr;
    engine::Label* mNetwork = nullptr;
    engine::Label* mTitle = nullptr;
    engine::Label* mBody = nullptr;
    engine::Image* mFill = nullptr;
    engine::GameObject* mCar = nullptr;
    Kind mKind = Kind::Video;
    NextVideo mOutcome = NextVideo::Watch;
    double mLength = 0;
    double mElapsed = 0;
    bool mOpen = false;
    bool mRewardGiven = false;
    std::function<void()> mOnRewarded;
    std::function<void()> mOnClosed;
};

} // namespace platform
