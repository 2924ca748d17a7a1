/*
 * Plays a simulated ad on a timer and reports its reward and its end through callbacks. Open
 * resets the state and shows the view, OnFrame advances the clock and may pay the reward, and
 * Close hides the view and calls onClosed. The close button, the timed endings and an Open over a
 * running ad all go through Close, whose open flag limits onClosed to one call per Open.
 */
#include "platform/ads/SimAdScreen.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A decided outcome closes the video this long after its end (Reward) or its start (Skip).
constexpr double kDecidedCloseDelay = 0.5;

// Gives null when the child or its component is missing; the callers test for that before use.
template <class T>
T* Part(const engine::Component& owner, const char* path)
{
    engine::GameObject* object = owner.FindChild(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
}

} // namespace

void SimAdScreen::OnCreated()
{
    mCountdown = Part<engine::Label>(*this, "textCountdown");
    mNetwork = Part<engine::Label>(*this, "textNetwork");
    mTitle = Part<engine::Label>(*this, "Card/textTitle");
    mBody = Part<engine::Label>(*this, "Card/textBody");
    mFill = Part<engine::Image>(*this, "Card/progressBar/Fill");
    mCar = FindChild("Card/car");
    if (auto* button = Part<engine::Button>(*this, "buttonClose"))
        button->AddClickListener([this] { Close(); });
}

void SimAdScreen::Open(Kind kind, const std::string& network, double length, NextVideo outcome,
                       std::function<void()> onRewarded, std::function<void()> onClosed)
{
    // The earlier ad is ended properly, so its onClosed runs before its callbacks are overwritten.
    if (mOpen)
        Close();
    mKind = kind;
    mOutcome = outcome;
    mLength = length;
    mElapsed = 0;
    mRewardGiven = false;
    mOnRewarded = std::move(onRewarded);
    mOnClosed = std::move(onClosed);
    mOpen = true;
    const bool video = kind == Kind::Video;
    if (mNetwork != nullptr)
        mNetwork->SetText(network + (video ? " · Rewarded video" : " · Ad"));
    if (mTitle != nullptr)
        mTitle->SetText(video ? "Turbo Garage" : "Parking Rush");
    if (mBody != nullptr)
        mBody->SetText(video ? "Tune your ride and win every street race!"
                             : "Fit every car in the lot before the timer ends.");
    Object().SetActive(true);
    // Draws the new ad's countdown and bar at once, so the values of the previous ad do not linger
    // until the next frame.
    Refresh();
}

void SimAdScreen::Close()
{
    if (!mOpen)
        return;
    // Cleared before the handler runs, so an Open made from it does not try to close this ad
    // again.
    mOpen = false;
    Object().SetActive(false);
    mOnRewarded = nullptr;
    // Taken first: the handler may open the next ad at once.
    auto closed = std::move(mOnClosed);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly. This must
    // precede the call, or it would wipe the callback of an ad opened by the handler.
    mOnClosed = nullptr;
    if (closed)
        closed();
}

double SimAdScreen::Remaining() const
{
    return std::max(0.0, mLength - mElapsed);
}

void SimAdScreen::OnFrame(float dt)
{
    if (!mOpen)
        return;
    mElapsed += dt;
    if (mKind == Kind::Video && !mRewardGiven && mElapsed >= mLength) {
        // Set before the callback, so the reward is paid once even though later frames also pass
        // the length test.
        mRewardGiven = true;
        // A copy is called because the handler may call Close, which clears mOnRewarded while it
        // would still be running.
        if (auto rewarded = mOnRewarded)
            rewarded();
    }
    Refresh();
    // For a 30 s video, Reward closes on the first frame at or past 30.5 s and Skip at or past 0.5
    // s. A video with another outcome stays open until Close is called.
    const bool decidedEnd = (mOutcome == NextVideo::Reward && mRewardGiven && mElapsed >= mLength + kDecidedCloseDelay) ||
                            (mOutcome == NextVideo::Skip && mElapsed >= kDecidedCloseDelay);
    if (decidedEnd || (mKind == Kind::Interstitial && mElapsed >= mLength))
        Close();
}

void SimAdScreen::Refresh()
{
    // Rounded up, so 4.2 s left shows as 5 and zero appears only when the length is reached.
    const int secondsLeft = static_cast<int>(std::ceil(Remaining()));
    if (mCountdown != nullptr) {
        if (mKind == Kind::Interstitial)
            mCountdown->SetText("Closes in " + std::to_string(secondsLeft) + "s");
        else if (mRewardGiven)
            mCountdown->SetText("Reward earned");
        else
            mCountdown->SetText("Reward in " + std::to_string(secondsLeft) + "s");
    }
    // A length of zero shows a full bar instead of dividing by it.
    if (mFill != nullptr)
        mFill->SetFillAmount(mLength > 0 ? static_cast<float>(std::min(1.0, mElapsed / mLength)) : 1.f);
    // x runs from -130 up to 770 and wraps: at 5 s, 1100 modulo 900 is 200, which gives 70.
    if (mCar != nullptr) {
        // The car drives across the card and comes round again, with a little bounce.
        const double x = std::fmod(mElapsed * 220.0, 900.0) - 130.0;
        // The absolute sine lies between 0 and 1, so y stays between 424 and 430.
        const double y = 430.0 - std::abs(std::sin(mElapsed * 9.0)) * 6.0;
        mCar->Transform().SetAnchoredPosition({static_cast<float>(x), static_cast<float>(y)});
    }
}

} // namespace platform
