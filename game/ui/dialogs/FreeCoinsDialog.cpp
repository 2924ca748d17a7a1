/*
 * Shows an amount of coins and pays it once a rewarded video has been watched. OnPop takes the
 * amount from the arguments into rewardValue, fills the labels and starts the delayed close
 * button. OnClickDouble hands the amount to the video's callback, which pays, closes the dialog if
 * it still shows and plays the coin effect.
 */
#include "game/ui/dialogs/FreeCoinsDialog.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/foundation/MathEx.h"
#include "game/services/ItemService.h"
#include "game/ui/dialogs/DialogSteps.h"
#include "game/ui/dialogs/RewardEffects.h"
#include "game/ui/dialogs/RewardedVideo.h"

#include <cmath>
#include <cstdint>

namespace Vornhal {

void FreeCoinsDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<FreeCoinsDialog>(registry, "FreeCoinsDialog");
}

void FreeCoinsDialog::OnDialogCreated()
{
    textReward = Require<engine::Label>("Frame/Reward/textReward");
    textTotal = Require<engine::Label>("Frame/Total/textTotal");
    nativeView = RequireChild("Frame/nativeView");
    buttonClose = RequireChild("Frame/buttonClose");
    if (auto* button = Require<engine::Button>("Frame/buttonDouble"))
        button->AddClickListener([this] { OnClickDouble(); });
}

void FreeCoinsDialog::OnPop(const DialogArgs& args)
{
    const auto* amount = DialogArg<double>(args, 0);
    // A missing, NaN, infinite or non-positive amount becomes 0, which also keeps NaN and infinity
    // out of the integer cast below.
    rewardValue = amount != nullptr && std::isfinite(*amount) && *amount > 0 ? *amount : 0;
    const ItemService* wallet = ItemService::Instance();
    if (textTotal != nullptr)
        textTotal->SetText(MathEx::FormatLong(static_cast<std::int64_t>(wallet != nullptr ? wallet->Coins() : 0), 3));
    // The cast drops the fraction for display only: 1250.7 shows as 1250, while rewardValue keeps
    // 1250.7 for the payment.
    if (textReward != nullptr)
        textReward->SetText(std::to_string(static_cast<std::int64_t>(rewardValue)));
    StartRoutine(DialogSteps::ShowLater(buttonClose, CLOSE_DELAY));
}

void FreeCoinsDialog::ShowClose()
{
    if (buttonClose != nullptr)
        buttonClose->SetActive(true);
}

void FreeCoinsDialog::OnClickDouble()
{
    // `value` is a copy made at the click, so popping the dialog again with another amount during
    // the video does not change what is paid.
    RewardedVideo::Show(*this, [this, value = rewardValue] {
        if (ItemService* wallet = ItemService::Instance())
            wallet->AddReward(MoneyType::Coin, value, SOURCE, true, -1);
        // The video was watched: it pays even if the dialog went meanwhile.
        DialogSteps::HideIfShowing(*this);
        RewardEffects::PlayCoins();
    });
}

} // namespace Vornhal
