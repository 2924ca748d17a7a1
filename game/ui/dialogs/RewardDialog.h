#pragma once

#include "game/data/Types.h"
#include "game/display/Dialog.h"

#include <string>

namespace engine {
class ComponentRegistry;
class GameObject;
class Image;
class Label;
} // namespace engine

namespace Vornhal {

// Shows a reward that ItemService.AddReward has already credited and offers to double it for a
// rewarded video. Popped with [MoneyType, amount (double), source (string)]. The close button
// shows after CLOSE_DELAY seconds, so that the offer is seen first; closing emits "HideReward"
// and plays the coins' or diamonds' fly-in.
class RewardDialog : public Dialog {
public:
    static constexpr float CLOSE_DELAY = 2; // seconds
    static constexpr const char* DOUBLE_SUFFIX = "_Double";

    static void Register(engine::ComponentRegistry& registry);

    void Hide() override;
    void OnClickDouble();
    void ShowClose();

    MoneyType RewardType() const { return rewardType; }
    double RewardValue() const { return rewardValue; }
    const std::string& Source() const { return source; }

protected:
    void OnDialogCreated() override;
    void OnPop(const DialogArgs& args) override;
    void OnHide() override;

private:
    engine::Image* iconReward = nullptr;
    engine::Image* iconReward1 = nullptr;
    engine::Image* bannerReward = nullptr;
    engine::Label* textReward = nullptr;
    engine::Label* textTitle = nullptr;
    engine::Label* textTotal = nullptr;
    engine::Label* textRewardCash = nullptr;
    engine::Label* textTotalCash = nullptr;
    engine::GameObject* cashCurrent = nullptr;
    engine::GameObject* cashTotal = nullptr;
    engine::GameObject* buttonClose = nullptr;

    MoneyType rewardType = MoneyType::Coin;
    double rewardValue = 0;
    std::string source;
};

} // namespace Vornhal
