/*
 * Shows the offline coins owed and pays them from OnHide, so that collecting and doubling share
 * one payment path. The video's callback only raises rewardRate and hides the dialog; OnHide then
 * hands the rate to the player service. OnPop displays the debt without changing it.
 */
#include "game/ui/dialogs/OfflineDialog.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/data/Texts.h"
#include "game/display/DialogManager.h"
#include "game/foundation/MathEx.h"
#include "game/services/ItemService.h"
#include "game/services/MissionService.h"
#include "game/services/PlayerService.h"
#include "game/ui/dialogs/RewardEffects.h"
#include "game/ui/dialogs/RewardedVideo.h"

namespace Vornhal {

void OfflineDialog::Register(engine::ComponentRegistry& registry)
{
    Dialog::Register<OfflineDialog>(registry, "OfflineDialog");
}

void OfflineDialog::OnDialogCreated()
{
    textEarn = Require<engine::Label>("Frame/Earn/textEarn");
    if (auto* button = Require<engine::Button>("Frame/buttonDouble"))
        button->AddClickListener([this] { OnClickDouble(); });
    if (auto* button = Require<engine::Button>("Frame/buttonCollect"))
        button->AddClickListener([this] { Hide(); });
}

void OfflineDialog::OnPop(const DialogArgs&)
{
    const PlayerService* player = PlayerService::Instance();
    const std::int64_t earn = player != nullptr ? player->mOfflineEarn : 0;
    if (textEarn != nullptr)
        textEarn->SetText(TrFormat("Coins x{0}", MathEx::FormatLong(earn, 3)));
}

void OfflineDialog::OnClickDouble()
{
    RewardedVideo::Show(*this, [this] {
        // Without this test a video that ends after the close could leave rewardRate at 2 for the
        // next pop, whose plain collect would then pay double.
        const DialogManager* manager = DialogManager::Find();
        if (manager == nullptr || !manager->IsShowing(dialogID))
            return; // already closed and paid
        // Must be set before Hide, because OnHide reads the rate.
        rewardRate = 2;
        if (MissionService* missions = MissionService::Instance())
            missions->CountDailyOnce(DailyType::EarnVideoTimes);
        Hide();
    });
}

void OfflineDialog::OnHide()
{
    PlayerService* player = PlayerService::Instance();
    if (player == nullptr || ItemService::Instance() == nullptr)
        return;
    // The rate is taken and put back to 1 before paying, so that one doubled close does not carry
    // over to the next.
    const int rate = rewardRate;
    rewardRate = 1;
    // Paid once: a later close (or a second pop) finds nothing owed.
    if (player->PayOfflineEarn(rate))
        RewardEffects::PlayCoins();
}

} // namespace Vornhal
