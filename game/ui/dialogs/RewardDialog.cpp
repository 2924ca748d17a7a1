/*
 * Presents a reward that is already in the wallet and can credit the same amount once more for a
 * watched video. OnPop stores type, amount and source from its arguments, fills the views from
 * them and the wallet, and starts the delayed close button. OnClickDouble works on a copy of those
 * three values. Closing goes through Hide, which tells the listeners, and OnHide, which picks the
 * effect.
 */
#include "game/ui/dialogs/RewardDialog.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/util/NumberText.h"
#include "game/data/GameConfig.h"
#include "game/data/Texts.h"
#include "game/display/ResourceManager.h"
#include "game/foundation/MathEx.h"
#include "game/foundation/NoticeEvent.h"
#include "game/foundation/NotificationCenter.h"
#include "game/services/ItemService.h"
#include "game/ui/dialogs/DialogSteps.h"
#include "game/ui/dialogs/RewardEffects.h"
#include "game/ui/dialogs/RewardedVideo.h"

#include <fmt/format.h>

#include <cstdint>

namespace Vornhal {

void RewardDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<RewardDialog>(registry, "RewardDialog");
}

void RewardDialog::OnDialogCreated()
{
    bannerReward = Require<engine::Image>("Frame/bannerReward");
    iconReward = Require<engine::Image>("Frame/Reward/iconReward");
    textReward = Require<engine::Label>("Frame/Reward/textReward");
    cashCurrent = RequireChild("Frame/cashCurrent");
    textRewardCash = Require<engine::Label>("Frame/cashCurrent/textRewardCash");
    textTitle = Require<engine::Label>("Frame/Total/textTitle");
    iconReward1 = Require<engine::Image>("Frame/Total/iconReward1");
    textTotal = Require<engine::Label>("Frame/Total/textTotal");
    cashTotal = RequireChild("Frame/cashTotal");
    textTotalCash = Require<engine::Label>("Frame/cashTotal/textTotalCash");
    buttonClose = RequireChild("Frame/buttonClose");
    if (auto* button = Require<engine::Button>("Frame/buttonDouble"))
        button->AddClickListener([this] { OnClickDouble(); });
}

void RewardDialog::OnPop(const DialogArgs& args)
{
    // A missing argument falls back to coins, an amount of 0 or an empty source, so a pop without
    // arguments still overwrites what the last one left.
    const auto* type = DialogArg<MoneyType>(args, 0);
    const auto* amount = DialogArg<double>(args, 1);
    const auto* label = DialogArg<std::string>(args, 2);
    rewardType = type != nullptr ? *type : MoneyType::Coin;
    rewardValue = amount != nullptr ? *amount : 0;
    source = label != nullptr ? *label : std::string();

    if (iconReward != nullptr)
        iconReward->SetSprite(ResourceManager::GetMoneyIcon(rewardType));
    if (iconReward1 != nullptr)
        iconReward1->SetSprite(ResourceManager::GetMoneyIcon(rewardType));
    if (bannerReward != nullptr)
        bannerReward->SetSprite(ResourceManager::GetMoneyBanner(rewardType));
    const bool diamond = rewardType == MoneyType::Diamond;
    if (textTitle != nullptr)
        textTitle->SetText(TrFormat("My {0}: ", Tr(diamond ? "Diamonds" : "Coins")));
    const ItemService* wallet = ItemService::Instance();
    // The reward was credited before the pop, so this balance already includes it; without a
    // wallet the total reads 0.
    const double diamonds = wallet != nullptr ? wallet->Diamonds() : 0;
    const double total = rewardType == MoneyType::Coin ? (wallet != nullptr ? wallet->Coins() : 0) : diamonds;
    if (textTotal != nullptr)
        textTotal->SetText(MathEx::FormatLong(static_cast<std::int64_t>(total), 3));
    if (textReward != nullptr)
        textReward->SetText(engine::FormatGeneral(rewardValue));

    if (cashCurrent != nullptr)
        cashCurrent->SetActive(diamond);
    if (cashTotal != nullptr)
        cashTotal->SetActive(diamond);
    // Only diamonds have a cash value, so the two cash rows are filled just when they are shown.
    // The rate is diamonds per dollar: at a rate of 1000, a reward of 50 reads 50≈$0.050.
    if (diamond) {
        const double rate = GameConfig::Instance().MoneyToDiamondRate;
        if (textRewardCash != nullptr)
            textRewardCash->SetText(fmt::format("{0}≈${1:.3f}", engine::FormatGeneral(rewardValue), rewardValue / rate));
        if (textTotalCash != nullptr)
            textTotalCash->SetText(fmt::format("${0:.3f}", diamonds / rate));
    }

    // Started on each pop, so the offer gets its delay every time the dialog opens, not just the
    // first.
    StartRoutine(DialogSteps::ShowLater(buttonClose, CLOSE_DELAY));
}

void RewardDialog::ShowClose()
{
    if (buttonClose != nullptr)
        buttonClose->SetActive(true);
}

void RewardDialog::OnClickDouble()
{
    // The offer on screen now is the one doubled, whatever opens later.
    RewardedVideo::Show(*this, [this, type = rewardType, value = rewardValue, label = source] {
        // This adds the full amount a second time instead of setting a doubled total: 50 already
        // credited plus 50 here makes 100. The suffix keeps the two credits apart by source, so
        // "Gift" is followed by "Gift_Double".
        if (ItemService* wallet = ItemService::Instance())
            wallet->AddReward(type, value, label + DOUBLE_SUFFIX, true, -1);
        // The video was watched: it pays even if the dialog went meanwhile.
        DialogSteps::HideIfShowing(*this);
    });
}

void RewardDialog::Hide()
{
    Dialog::Hide();
    // Sent after the base class has done its hiding, and from Hide itself, so the close after a
    // doubled reward sends it too. The lucky wheel waits for this notice before it scrolls again.
    if (NotificationCenter* notices = NotificationCenter::Instance())
        notices->Emit(NoticeEvent::HideReward);
}

void RewardDialog::OnHide()
{
    // Money types other than these two close without an effect.
    if (rewardType == MoneyType::Diamond)
        RewardEffects::PlayDiamonds();
    else if (rewardType == MoneyType::Coin)
        RewardEffects::PlayCoins();
}

} // namespace Vornhal
